/*
 * Keeps the lists of fault codes allowed for a stock item, and the OKOD family "STARZKOD" those
 * codes belong to. The free functions hold the rules and work on any connection; the form calls
 * two of them from its dataset hooks, before a row is posted or deleted. The form also keeps a
 * one-row query on the code table in step with the current record, which feeds the description
 * shown beside the code.
 */
#include "stock/stokarzkod.h"

#include "core/db/database.h"
#include "core/db/transaction.h"
#include "core/deleteguard.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/openform.h"

#include <QRegularExpression>

namespace vx {

// Returns early when the code is known; otherwise the user is warned before Abort() is called.
// dSetBeforePost runs this, so the check comes ahead of the write.
void stokArzKodKontrol(Database& db, const QString& arzKod)
{
    const bool var =
        db.scalar(QStringLiteral("select count(*) from OKOD where FALAN='STARZKOD' and OKOD=:OKOD"), {{QStringLiteral("OKOD"), arzKod}})
            .toInt()
        > 0;
    if (var) return;
    u4Uyari(QStringLiteral("Arıza kodu tanımlı değil"));
    Abort();
}

// Neither the item nor the list is looked at: a code carried in STARZKOD3 of some slip also blocks
// its deletion from another item's first list.
void stokArzKodSilmeKontrol(Database& db, const QString& arzKod)
{
    for (const char* column : {"STARZKOD1", "STARZKOD2", "STARZKOD3"})
        if (referencedBy(db, QStringLiteral("ARZ"), QLatin1String(column), arzKod)) {
            u4Uyari(QStringLiteral("Arıza kodu kullanılmış silemezsiniz"));
            Abort();
        }
}

// Repeats within kodlar are harmless, as the second insert finds the row of the first. For the
// lines "A1", blank, "A1" and "B2", with B2 already in the list, the answer is 1.
int stokArzKodlariEkle(Database& db, const QString& stokKod, const QString& falan, const QString& kodlar)
{
    int eklenen = 0;
    Transaction t(db);
    // The two-character break stands first in the pattern, so it is taken as one separator.
    for (const QString& satir : kodlar.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (satir.trimmed().isEmpty()) continue;
        const Params p{{QStringLiteral("STOKKOD"), stokKod}, {QStringLiteral("FALAN"), falan}, {QStringLiteral("KOD"), satir}};
        eklenen += db.exec(QStringLiteral("insert into STOKARZKOD (STOKKOD, STARZKOD, FALAN) select :STOKKOD, :KOD, :FALAN "
                                          "where not exists (select 1 from STOKARZKOD where STOKKOD=:STOKKOD and "
                                          "FALAN=:FALAN and STARZKOD=:KOD)"),
                           p);
        // Runs even when the list already had the code, so a code missing from the family is added
        // too; additions here don't count towards the result.
        db.exec(QStringLiteral("insert into OKOD (USTOKOD, FALAN, OKOD) select '', 'STARZKOD', :KOD "
                               "where not exists (select 1 from OKOD where FALAN='STARZKOD' and OKOD=:KOD)"),
                {{QStringLiteral("KOD"), satir}});
    }
    t.commit();
    return eklenen;
}

const FormDeclaration& Tfstokarzkod::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfstokarzkod"),
                                   .table = QStringLiteral("STOKARZKOD"),
                                   .screen = QStringLiteral("0416"),
                                   .caption = QStringLiteral("Stok Arıza Kodları")};
    return d;
}

Tfstokarzkod::Tfstokarzkod(QWidget* parent) : TfBaseFormDBM(parent), qryArzKod(nullptr)
{
    takeDeclaration(declaration());
}

void Tfstokarzkod::MasterShow()
{
    // The connection must be settled first, because the lookup query and the field building below
    // both use it.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    qryArzKod.Connection = Baglanti;
    qryArzKod.SQL = QStringLiteral("select * from OKOD where FALAN='STARZKOD' and OKOD=:STARZKOD");
    if (dSet.fieldCount() == 0 && Baglanti) u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    // The check keeps a second call from adding the lookup field twice. It matches STARZKOD with
    // OKOD in qryArzKod and shows ACIKLAMA, so it depends on that query holding the current code.
    if (!dSet.FindField(QStringLiteral("XACIKLAMA"))) {
        Field& f = dSet.addLookupField(QStringLiteral("XACIKLAMA"), u'V', 30, QStringLiteral("STARZKOD"), &qryArzKod,
                                       QStringLiteral("OKOD"), QStringLiteral("ACIKLAMA"));
        f.DisplayLabel = QStringLiteral("Arıza Kod Açıklaması");
        f.ReadOnly = true;
    }
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    dSet.FieldByName(QStringLiteral("STARZKOD")).OnChange = [this](Field&) { arzKodOku(); };
    // Changes of a single field are passed over here, as the STARZKOD handler above reloads the
    // description itself.
    dSource.OnDataChange = [this](DataSource&, const Field* f) {
        if (!f) arzKodOku();
    };
    // The handlers were attached after the base MasterShow, so the record current by now has to be
    // read directly.
    arzKodOku();
}

// The query is closed and reopened because its parameter changes with the code. While dSet is
// closed its field isn't read and an empty code is bound.
void Tfstokarzkod::arzKodOku()
{
    qryArzKod.Close();
    qryArzKod.Parameters = {{QStringLiteral("STARZKOD"),
                             dSet.Active() ? dSet.FieldByName(QStringLiteral("STARZKOD")).asString() : QString()}};
    qryArzKod.Open();
}

// Filling both fields keeps a new row inside the filter with which stokarzkodAc opened the form.
void Tfstokarzkod::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("STOKKOD")).setValue(StokKod);
    dSet.FieldByName(QStringLiteral("FALAN")).setValue(Falan);
}

void Tfstokarzkod::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    stokArzKodKontrol(*Baglanti, dSet.FieldByName(QStringLiteral("STARZKOD")).asString());
}

void Tfstokarzkod::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
    arzKodOku();
}

void Tfstokarzkod::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    // A row still being inserted isn't stored yet, so dropping it needs no usage check.
    if (dSet.State() == DataSetState::Insert) return;
    stokArzKodSilmeKontrol(*Baglanti, dSet.FieldByName(QStringLiteral("STARZKOD")).asString());
}

Tfstokarzkod* stokarzkodAc(const QString& StokKod, const QString& Falan)
{
    // The same item and list go into the filter and into the form's members; if they differed, new
    // rows would fall outside the rows shown.
    const FormOptions o{.filtre = QStringLiteral("STOKKOD=:STOKKOD and FALAN=:FALAN"),
                        .parametreler = {{QStringLiteral("STOKKOD"), StokKod}, {QStringLiteral("FALAN"), Falan}}};
    return openForm<Tfstokarzkod>(o, [&](Tfstokarzkod& f) {
        f.StokKod = StokKod;
        f.Falan = Falan;
    });
}

} // namespace vx
