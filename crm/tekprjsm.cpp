/*
 * Puts a time sheet on screen with an editable grid of its lines, and adds line numbering, code
 * lookups and save checks to the base document form. The constructor registers both tables and the
 * line handlers; MasterShow adds the lookup column and binds the grid. The Yukleniyor flag is
 * shared by the load and write steps: while it is on, the line handlers ignore changes made by the
 * program. On a save, saveQuestions posts the open line, belgeKontrolu checks the lines and
 * writeDetail gives them the sheet's date before the base writes them.
 */
#include "crm/tekprjsm.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/u4ekranyap.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
#include "orders/satirortak.h"
#include "service/bellektablosu.h"

#include <QScopedValueRollback>
#include <QSplitter>

namespace vx {

namespace {

const QString kPRJSMNO = QStringLiteral("PRJSMNO");

// Describes one coded column of the lines: its field, the table and key that hold its codes, and
// an extra condition where that table needs one.
struct KodAlani {
    const char* alan;
    const char* tablo;
    const char* anahtar;
    const char* kosul;
};
// belgeKontrolu picks entries 0 and 2 by position, so a new entry belongs at the end.
const KodAlani kKodlar[] = {{"PKODU", "PERS", "PKODU", ""},
                            {"PRJNO", "TEKPROJE", "PRJNO", ""},
                            {"PRJISLEMKODU", "OKOD", "OKOD", "FALAN='PRJISLEMKODU'"}};

// The code exists in its table (a blank one passes); a missing one offers its new record.
bool kodVar(const KodAlani& k, const QString& kod)
{
    // The blank test comes first, so an empty code costs no lookup.
    return kod.trimmed().isEmpty()
        || kodMevcut(QLatin1String(k.tablo), QLatin1String(k.anahtar), kod, QLatin1String(k.kosul));
}

// Gives a numeric code as plain digits, 17.0 as "17", and a null as an empty text.
QString sayiMetni(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 0);
}

} // namespace

const FormDeclaration& TfTekPrjsm::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfTekPrjsm"),
                                   .table = QStringLiteral("TEKPRJSM"),
                                   .module = QStringLiteral("M_TEKPRJSM"),
                                   .screen = QStringLiteral("0665"),
                                   .caption = QStringLiteral("Proje Çalışma Süreleri"),
                                   .returnField = kPRJSMNO,
                                   .menuCodes = {QStringLiteral("1503")}};
    return d;
}

TfTekPrjsm::TfTekPrjsm(QWidget* parent)
    : Tfmastdet2i(parent), tekprjsm(nullptr, QStringLiteral("TEKPRJSM")), tekprjsh(nullptr, QStringLiteral("TEKPRJSH")),
      projeler(nullptr, QStringLiteral("select PRJNO,PRJKOD from TEKPROJE"))
{
    takeDeclaration(declaration());
    useLiveMaster(tekprjsm);
    belge = {.tablo = QStringLiteral("TEKPRJSM"),
             .anahtar = kPRJSMNO,
             .kontrolReddiBildirilir = false,
             .tablolar = {{&tekprjsm, "TEKPRJSM", {"PRJSMNO", "PRJSHNO", "PRJNO"}},
                          {&tekprjsh, "TEKPRJSH", {"PRJSMNO", "PRJSHNO", "PRJNO"}}},
             .sorgular = {{&projeler, {}, false}},
             .tamSayiEditleri = {"PRJSMNO"},
             .silinenKopyalanir = false};
    // The lines of the sheet on screen read again after a cancel and a delete, and as a stored
    // sheet is shown.
    satirlarYenilenir([this] { satirYukle(); });
    declareDetail(tekprjsh);
    tekprjsh.OrderBy = QStringLiteral("PRJSHNO");
    tekprjsh.OnNewRecord = [this](DataSet& d) {
        // No number is drawn for a row that is added while the lines are being loaded.
        if (Yukleniyor) return;
        d.FieldByName(QStringLiteral("PRJSHNO"))
            .setValue(u4NumaraAlBag(QStringLiteral("TEKPRJSHNO"), QStringLiteral("TEKPRJSH"), QStringLiteral("PRJSHNO"),
                                    *tekprjsm.Connection));
        // The session date is a starting value; writeDetail replaces it with the sheet's date on a
        // save.
        d.FieldByName(QStringLiteral("TARIH")).setValue(session().OturumTarihi);
    };
    const auto degisti = [this](DataSet&) {
        if (!Yukleniyor) m_satirDegisti = true;
    };
    tekprjsh.AfterPost = degisti;
    tekprjsh.AfterDelete = degisti;
}

TfTekPrjsm::~TfTekPrjsm()
{
    // The data sets are members and are destroyed before QWidget deletes its child widgets, so the
    // grid must let go of them here.
    cxGrid1->setDataSet(nullptr);
    dSourceh.setDataSet(nullptr);
}

void TfTekPrjsm::MasterShow()
{
    Database& db = verileriBagla();
    // PRJKOD doubles as the mark that this setup has run: a second call finds the field and
    // neither adds it nor sets the handlers again.
    if (!tekprjsh.FindField(QStringLiteral("PRJKOD"))) {
        projeler.Open();
        Field& ad = tekprjsh.addLookupField(QStringLiteral("PRJKOD"), u'V', 100, QStringLiteral("PRJNO"), &projeler,
                                            QStringLiteral("PRJNO"), QStringLiteral("PRJKOD"));
        ad.DisplayLabel = QStringLiteral("Proje Adı");
        ad.ReadOnly = true;
        // A typed code is checked at once; it stays either way, the save checks again.
        for (const KodAlani& k : kKodlar)
            if (Field* f = tekprjsh.FindField(QLatin1String(k.alan)))
                f->OnChange = [this, k](Field& x) {
                    if (Yukleniyor) return;
                    // PRJNO is a numeric field, so it is turned into whole digits first; the test
                    // for "0" and the lookup both work on that text.
                    const QString kod = x.isNull() ? QString()
                                                   : (x.DataType == u'F' ? sayiMetni(x.value()) : x.asString());
                    if (kod == QLatin1String("0")) return;
                    kodVar(k, kod);
                };
    }
    Tfmastdet2i::MasterShow();
    GirisPaneli->setMinimumHeight(110);
    Splitter1->setSizes({110, 400});
    GridDef kolonlar;
    QString baslik, alanlar;
    u4cxListeSahaYapBag(&kolonlar, nullptr, QStringLiteral("L_TEKPRJSH"), baslik, alanlar, db);
    // An empty layout is not applied, so the grid keeps the columns it has.
    if (!kolonlar.columns.isEmpty()) cxGrid1->setGridDef(kolonlar);
    cxGrid1->setDataSet(&tekprjsh);
    for (const KodAlani& k : kKodlar)
        if (cxGrid1->columnOf(QLatin1String(k.alan)) >= 0)
            cxGrid1->setColumnButton(QLatin1String(k.alan), [this, k] { kodButonu(QLatin1String(k.alan)); });
    if (ListeGizle == QLatin1String("1")) satirYukle();
}

void TfTekPrjsm::kodButonu(const QString& Alan)
{
    if (!cxGrid1->model()->Editable) return;
    for (const KodAlani& k : kKodlar) {
        if (Alan != QLatin1String(k.alan)) continue;
        Field& f = tekprjsh.FieldByName(Alan);
        QString sonuc;
        u4listAc(QLatin1String(k.tablo), QLatin1String(k.kosul), QLatin1String(k.anahtar), QLatin1String(k.anahtar),
                 QString(), QString(), &tekprjsh, f.asString(), QString(), QString(), sonuc);
        // An empty result leaves the line as it was, without opening it for editing.
        if (sonuc.trimmed().isEmpty()) return;
        // The field can be set just while a row is being edited or added. An empty grid has no row
        // to edit, so one is appended.
        if (tekprjsh.State() == DataSetState::Browse) tekprjsh.IsEmpty() ? tekprjsh.Append() : tekprjsh.Edit();
        f.setValue(sonuc);
    }
}

// Reads the lines again with the handlers silenced, and then clears the changed mark. The flag
// goes back to its earlier value on the way out, even when the read throws.
void TfTekPrjsm::satirYukle()
{
    QScopedValueRollback yukleniyor(Yukleniyor, true);
    // A half-typed line is given up first, so it cannot be posted into the lines read next.
    if (duzenleniyor(tekprjsh)) tekprjsh.Cancel();
    declaredDetail()->refresh();
    m_satirDegisti = false;
}

void TfTekPrjsm::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    // The number is set before satirYukle, so the lines are read for the new sheet and not for the
    // one shown before.
    tekprjsm.FieldByName(kPRJSMNO).setValue(
        u4NumaraAlBag(QStringLiteral("TEKPRJSMNO"), QStringLiteral("TEKPRJSM"), kPRJSMNO, *tekprjsm.Connection));
    satirYukle();
    // The first line is added after satirYukle has switched the flag off again; otherwise it would
    // get neither number nor date.
    tekprjsh.Append();
}

bool TfTekPrjsm::unsavedChanges()
{
    // A line still being typed counts as a change, although AfterPost has not marked it yet.
    if (duzenleniyor(tekprjsh)) return true;
    return Tfmastdet2i::unsavedChanges() || m_satirDegisti;
}

// The line being typed is posted quietly, before the base's checks.
void TfTekPrjsm::saveQuestions()
{
    // The open cell goes into its field before the row is posted; in the other order the last
    // typed value would be left out.
    cxGrid1->commitEditor();
    bekleyenSatiriKaydet(tekprjsh, Yukleniyor);
    Tfmastdet2i::saveQuestions();
}

// Every check of the save runs before its transaction: a missing code offers its new record.
void TfTekPrjsm::belgeKontrolu()
{
    // The period of the sheet's date is checked before the lines, and each failed check ends the
    // save at once.
    if (!u4DonemKontrol(tekprjsm.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    const std::vector<QVariantMap> satirlar = bellekSatirlari(tekprjsh);
    if (satirlar.empty()) reddet(QStringLiteral("Hareket girilmemiş"));
    for (const QVariantMap& s : satirlar) {
        if (!kodVar(kKodlar[0], s.value(QStringLiteral("PKODU")).toString())) Abort();
        // The project has its own check by number, so the PRJNO entry of kKodlar is not used here.
        if (!u4ProjeNoKontrol(s.value(QStringLiteral("PRJNO")).toDouble())) Abort();
        if (!kodVar(kKodlar[2], s.value(QStringLiteral("PRJISLEMKODU")).toString())) Abort();
    }
}

void TfTekPrjsm::writeDetail()
{
    {
        // With the flag on, these posts do not mark the lines as changed by the user. The block
        // ends before the base call, which restores the flag.
        QScopedValueRollback yaziliyor(Yukleniyor, true);
        const QVariant tarih = tekprjsm.FieldByName(QStringLiteral("TARIH")).value();
        Field& satirTarihi = tekprjsh.FieldByName(QStringLiteral("TARIH"));
        const int satir = tekprjsh.RecNo();
        for (int r = 1; r <= tekprjsh.RecordCount(); ++r) {
            tekprjsh.setRecNo(r);
            // The sheet's date is brought to the line field's own form before comparing, so a line
            // that already has it is not edited.
            if (satirTarihi.value() == satirTarihi.normalize(tarih)) continue;
            tekprjsh.Edit();
            satirTarihi.setValue(tarih);
            tekprjsh.Post();
        }
        // The loop moves through all rows, so the user's row is restored afterwards, if there was
        // one.
        if (satir > 0) tekprjsh.setRecNo(satir);
    }
    Tfmastdet2i::writeDetail();
    // A committed save leaves nothing unsaved; a failed one keeps the lines as typed.
    tekprjsm.Connection->afterCommit([this] { m_satirDegisti = false; });
}

// The second flag and the owner have no name here because neither is passed on to openForm.
TfTekPrjsm* TekPrjsmAc(bool YeniKayitModu, bool, const QString& SabitFiltre, QWidget*, const QString& ListeGizle)
{
    return openForm<TfTekPrjsm>({.yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle});
}

} // namespace vx
