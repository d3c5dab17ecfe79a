/*
 * Changes a key code in its own table, in the fields the dictionary lists as referring to it and,
 * where revisions are kept, in the table's log. KodAktar runs the whole change: it checks the
 * codes, collects the referring fields, asks the user where there is a choice, and then has
 * degistir write everything in one transaction. The questions come before that transaction, so it
 * is never open while the user decides. Tfkodaktar is the dialog in front of it, and kodaktarAc
 * must fill its fields before showing it, because FormShow reads them on the first show.
 */
#include "service/kodaktar.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "framework/toolwindow.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/u4log.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"
#include "reporting/modalform.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfkodaktar* fkodaktar = nullptr;

namespace {

bool ayniKod(const QString& a, const QString& b)
{
    // Serves for codes and for dictionary field names alike, so both are matched by the same
    // Turkish letter rules.
    return turkishCompare(a, b) == 0;
}

bool tabloMu(const QString& dosya, const char* ad)
{
    // The names tested here are plain ASCII, so a case-blind comparison is enough: "kullan "
    // matches KULLAN.
    return dosya.trimmed().compare(QLatin1String(ad), Qt::CaseInsensitive) == 0;
}

// A field of the dictionary whose values are the changed code.
struct Atif {
    QString dosya, sadi;
};

// What the change needs from the dictionary, read and checked before anything is asked.
struct KodDegisimi {
    // The names and the filter are stored trimmed, but the two codes stay as entered, spaces
    // included. `sehir` enters a condition only when `sehirKodlu` is set.
    QString dosya, saha, filtre, eski, yeni, sehir;
    bool sehirKodlu = false;
    QList<Atif> atiflar;
    // When true, the table named `dosya` + "_LOG" takes the new code as well.
    bool revizyonlu = false;

    // key = :param, the kind's condition and the city; every name from the dictionary.
    QString kosul(const Dialect& d, const char* param) const
    {
        // For key KODU, parameter DEGKOD, a filter F and a city code, the result is KODU=:DEGKOD
        // and (F) and SEHIR=:SEHIR, with the key quoted. The brackets keep an "or" inside the
        // filter from letting in rows of another kind. The filter is inserted as SQL text, so it
        // must come from the program.
        QString w = d.quoteIdent(saha) + QStringLiteral("=:") + QLatin1String(param);
        if (!filtre.trimmed().isEmpty()) w += QStringLiteral(" and (") + filtre + u')';
        if (sehirKodlu) w += QStringLiteral(" and SEHIR=:SEHIR");
        return w;
    }
    bool kayitVar(Database& db, const QString& kod) const
    {
        // SEHIR is in the parameter list even when the condition does not name it.
        return db.scalar(QStringLiteral("select count(*) from ") + db.dialect().quoteIdent(dosya)
                             + QStringLiteral(" where ") + kosul(db.dialect(), "DEGKOD"),
                         {{QStringLiteral("DEGKOD"), kod}, {QStringLiteral("SEHIR"), sehir}})
                   .toInt()
               > 0;
    }
};

// Finds the fields whose dictionary entry names this table and key as their source. With a filter,
// DSART has to equal its text, so the caller must write the filter just as the dictionary does. An
// empty list makes KodAktar stop before it writes.
QList<Atif> atifAlanlari(Database& db, const QString& dosya, const QString& saha, const QString& filtre)
{
    // A table without kinds has a key unique on its own: a field that looks up only some of its
    // rows (service firms among the customers) still holds that key, and must follow it.
    const QString sql = filtre.isEmpty()
                            ? QStringLiteral("select DOSYA,SADI,PDOSYA,PSAHA from YSAHA where PDOSYA=:PDOSYA and "
                                             "PSAHA=:PSAHA order by DOSYA, SADI")
                            : QStringLiteral("select DOSYA,SADI,PDOSYA,PSAHA from YSAHA where PDOSYA=:PDOSYA and "
                                             "PSAHA=:PSAHA and DSART=:DSART order by DOSYA, SADI");
    Query q(db, sql);
    q.bind({{QStringLiteral("PDOSYA"), dosya}, {QStringLiteral("PSAHA"), saha}, {QStringLiteral("DSART"), filtre}});
    q.exec();
    // The names are trimmed because they are quoted later, and a trailing space inside the quotes
    // would become part of the name.
    QList<Atif> out;
    while (q.next()) out << Atif{q.text(QStringLiteral("DOSYA")).trimmed(), q.text(QStringLiteral("SADI")).trimmed()};
    return out;
}

// Table and field names reach the statements only when the dictionary knows them.
QString sozlukDenetimi(Database& db, const KodDegisimi& d)
{
    // Both sides of the lookup are put in Turkish upper case, so the spelling of a table name in
    // the dictionary does not matter.
    QSet<QString> tablolar;
    for (const TableInfo& t : readTableList(db)) tablolar.insert(turkishUpper(t.name.trimmed()));
    const auto alanVar = [&db](const QString& tablo, const QString& alan) {
        for (const FieldDef& f : readFieldDefs(db, tablo))
            if (ayniKod(f.name, alan)) return true;
        return false;
    };
    // An empty result means the names are accepted; otherwise it is the warning to show. The
    // changed key is checked by table and field, a reference by its table, as its field name was
    // itself read from the dictionary.
    if (!tablolar.contains(turkishUpper(d.dosya)) || !alanVar(d.dosya, d.saha))
        return QStringLiteral("Sözlükte tanımlı olmayan alan: ") + d.dosya + u'.' + d.saha;
    for (const Atif& a : d.atiflar)
        if (!tablolar.contains(turkishUpper(a.dosya)))
            return QStringLiteral("Sözlükte tanımlı olmayan tablo: ") + a.dosya;
    return QString();
}

// Steps 8 to 12, all or nothing; `eskiVar` tells whether the old record exists.
void degistir(Database& db, const KodDegisimi& d, bool yeniVar, bool eskiVar)
{
    const Dialect& dl = db.dialect();
    const Params kodlar{{QStringLiteral("NEWKOD"), d.yeni}, {QStringLiteral("OLDKOD"), d.eski},
                        {QStringLiteral("SEHIR"), d.sehir}};
    // An exception below leaves this function before commit(), and KodAktar's message that no
    // record was changed depends on that. Each write of the change must therefore stay between
    // this line and the commit.
    Transaction t(db);
    // The new code's record must go before the old one is renamed, or both would hold the same
    // key. To turn A1 into B2 with both present, B2 is deleted and A1 becomes B2. If only B2
    // exists nothing is deleted: the references to A1 move, and the update of the main table finds
    // no row.
    if (yeniVar && eskiVar) {
        // The merge: the new code's record goes, the old one takes its code.
        db.exec(QStringLiteral("delete from ") + dl.quoteIdent(d.dosya) + QStringLiteral(" where ")
                    + d.kosul(dl, "DEGKOD"),
                {{QStringLiteral("DEGKOD"), d.yeni}, {QStringLiteral("SEHIR"), d.sehir}});
        // Rows that hang on the deleted record go with it. Left behind, they would pass to the old
        // record as soon as it takes the code.
        if (tabloMu(d.dosya, "STOK"))
            db.exec(QStringLiteral("delete from STOKBIRIM where STOKKOD=:STOKKOD"), {{QStringLiteral("STOKKOD"), d.yeni}});
        if (tabloMu(d.dosya, "KART")) {
            db.exec(QStringLiteral("delete from KARTSORU where KODU=:KODU"), {{QStringLiteral("KODU"), d.yeni}});
            db.exec(QStringLiteral("delete from PAZPRJH where KODU=:KODU"), {{QStringLiteral("KODU"), d.yeni}});
        }
    }
    // One statement runs for each referring field, so a table with two such fields is updated
    // twice, each time only where that field holds the old code.
    for (const Atif& a : d.atiflar) {
        const QString alan = dl.quoteIdent(a.sadi);
        QString sql = QStringLiteral("update ") + dl.quoteIdent(a.dosya) + QStringLiteral(" set ") + alan
                      + QStringLiteral("=:NEWKOD where ") + alan + QStringLiteral("=:OLDKOD");
        // With city codes the code is unique only together with its city, so other cities' rows
        // stay untouched. The referring table needs a SEHIR column for this.
        if (d.sehirKodlu) sql += QStringLiteral(" and SEHIR=:SEHIR");
        db.exec(sql, kodlar);
    }
    // The same tail serves the table and its log, so both are limited to the same kind and city.
    const QString tablo = QStringLiteral(" set ") + dl.quoteIdent(d.saha) + QStringLiteral("=:NEWKOD where ")
                          + d.kosul(dl, "OLDKOD");
    db.exec(QStringLiteral("update ") + dl.quoteIdent(d.dosya) + tablo, kodlar);
    if (d.revizyonlu) db.exec(QStringLiteral("update ") + dl.quoteIdent(d.dosya + QStringLiteral("_LOG")) + tablo, kodlar);
    // The log entry is written ahead of the commit: if it throws, the code change is not committed
    // either.
    if (tabloMu(d.dosya, "KART") || tabloMu(d.dosya, "PERS"))
        u4LogBilgiEkle(d.dosya, QStringLiteral("K"), d.eski, d.yeni, QString());
    t.commit();
}

bool soruEvet(const QString& metin, const QString& baslik)
{
    // Only mrYes counts as consent; any other result stops the change.
    return u4Mesaj(metin, baslik, 1) == mrYes;
}

} // namespace

int sozlukAlanBoyu(const QString& Dosya, const QString& Saha)
{
    // A result that is not a number becomes 0 through toInt(), and FormShow then sets no length
    // limit.
    return dbDeri()
        .connection()
        .scalar(QStringLiteral("select BOY from YSAHA where DOSYA=:DOSYA and SADI=:SADI"),
                {{QStringLiteral("DOSYA"), Dosya}, {QStringLiteral("SADI"), Saha}})
        .toInt();
}

// Returns true only after the commit; a refused check, a "no" or an error gives false. `Onay`
// governs just the first question and the closing message. The warnings and the questions about a
// missing old code or an existing new one appear even without it.
bool KodAktar(const QString& Dosya, const QString& Saha, const QString& Filtre, const QString& EskiKod,
              const QString& YeniKod, const QString& Sehir, bool SehirKodlu, bool Onay)
{
    if (EskiKod.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Değiştirilecek kodu girin"));
        return false;
    }
    if (YeniKod.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Yeni kodu girin"));
        return false;
    }
    // Compared as the key columns compare: "ş1" and "Ş1" are one code.
    if (ayniKod(EskiKod, YeniKod)) {
        u4Uyari(QStringLiteral("Aynı kodu girdiniz"));
        return false;
    }
    if (tabloMu(Dosya, "KULLAN")) {
        // Both sides are tested, so 99 can neither be renamed nor be taken as a new code; trimming
        // also catches " 99".
        if (EskiKod.trimmed() == QLatin1String("99") || YeniKod.trimmed() == QLatin1String("99")) {
            u4Uyari(QStringLiteral("99 kullanmayınız"));
            return false;
        }
        // Only the new code is tested, and untrimmed, so a leading or trailing blank is refused
        // too. An old code with a blank can still be changed into one without.
        if (YeniKod.contains(u' ')) {
            u4Uyari(QStringLiteral("Boşluk kullanmayınız"));
            return false;
        }
    }
    if (Onay && !soruEvet(QStringLiteral("Devam etmek istediğinize emin misiniz?"), QStringLiteral("Dikkat")))
        return false;

    Database& db = dbDeri().connection();
    KodDegisimi d;
    d.dosya = Dosya.trimmed();
    d.saha = Saha.trimmed();
    d.filtre = Filtre.trimmed();
    d.eski = EskiKod;
    d.yeni = YeniKod;
    d.sehir = Sehir;
    d.sehirKodlu = SehirKodlu;
    d.atiflar = atifAlanlari(db, d.dosya, d.saha, d.filtre);
    // A key that no dictionary field refers to is not changed, even if its own record exists.
    if (d.atiflar.isEmpty()) {
        u4Uyari(QStringLiteral("Kod değiştirme yapılmadı"));
        return false;
    }
    // This must stay ahead of kayitVar and degistir, which build statements from these names.
    if (const QString red = sozlukDenetimi(db, d); !red.isEmpty()) {
        u4Uyari(red);
        return false;
    }
    d.revizyonlu = readTableInfo(db, d.dosya).keepsRevisions;

    // A missing old record does not end the change: after a "yes" the references that still hold
    // the old code are moved.
    const bool eskiVar = d.kayitVar(db, d.eski);
    if (!eskiVar
        && !soruEvet(QStringLiteral("Belirttiğiniz eski kod bulunamadı. Devam edilsin mi?"), QStringLiteral("Uyarı")))
        return false;
    if (tabloMu(d.dosya, "KART")) {
        const Params ikisi{{QStringLiteral("ESKI"), d.eski}, {QStringLiteral("YENI"), d.yeni}};
        // After the change the systems of both accounts stand under one KODU, where SISNO must
        // tell them apart. If the old account has systems 1 and 2 and the new one 2 and 3, the
        // count is 1 and the change is refused; with 3 and 4 it goes on.
        if (db.scalar(QStringLiteral("select count(*) from TEKNIKT A where A.KODU=:ESKI and exists "
                                     "(select 1 from TEKNIKT B where B.KODU=:YENI and B.SISNO=A.SISNO)"),
                      ikisi)
                .toInt()
            > 0) {
            const QChar q = u'"';
            u4Uyari(QStringLiteral("Aynı numaralı sistem kartları var, ") + q + d.yeni + q
                    + QStringLiteral(" kartının sistemlerini ") + q + QStringLiteral("Genel\\Sistem Kart Aktarımı") + q
                    + QStringLiteral(" bölümünden düzeltiniz."));
            return false;
        }
        // The same test for addresses: an ADRESKOD found under both accounts would occur twice
        // under the new code.
        if (db.scalar(QStringLiteral("select count(*) from KARTADRES A where A.KODU=:ESKI and exists "
                                     "(select 1 from KARTADRES B where B.KODU=:YENI and B.ADRESKOD=A.ADRESKOD)"),
                      ikisi)
                .toInt()
            > 0) {
            u4Uyari(QStringLiteral("Aynı adres kodlu kartları var, düzeltiniz") + d.yeni);
            return false;
        }
    }
    // If the old record exists too, a "yes" here agrees to the merge, in which the record now
    // holding the new code is deleted.
    const bool yeniVar = d.kayitVar(db, d.yeni);
    if (yeniVar && !soruEvet(QStringLiteral("Belirttiğiniz yeni kod mevcut. Devam edilsin mi?"), QStringLiteral("Uyarı")))
        return false;

    try {
        degistir(db, d, yeniVar, eskiVar);
    } catch (const SilentAbort&) {
        // SilentAbort ends the change without a message, so it has to be caught before the general
        // handler, which shows one.
        return false;
    } catch (...) {
        u4Uyari(QStringLiteral("Kod değiştirme tamamlanamadı, hiçbir kayıt değiştirilmedi.\r\n\r\n")
                + exceptionMessage(std::current_exception()));
        return false;
    }
    if (Onay) u4Uyari(QStringLiteral("İşlem tamamlanmıştır"));
    return true;
}

Tfkodaktar::Tfkodaktar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fkodaktar"));
    setWindowTitle(QStringLiteral("Kod Değiştir"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = makeEntryToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton2 = addToolButton(ToolBar1, "ToolButton2", QStringLiteral("   &Değiştir   "), 2);
    ToolButton1 = addToolButton(ToolBar1, "ToolButton1", QStringLiteral("Çıkış"), 0);
    layout->addWidget(ToolBar1);

    const auto edit = [this](const char* name) {
        auto* e = new TaComboEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    EdtFirma = edit("EdtFirma");
    Edit1->OnButtonClick = [this] { Edit1ButtonClick(); };
    Edit2->OnButtonClick = [this] { Edit2ButtonClick(); };
    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 10, 12, 12);
    int row = 0;
    addCaptionRow(grid, row, QStringLiteral("Eski Kod"), Edit1);
    addCaptionRow(grid, row, QStringLiteral("Yeni Kod"), Edit2);
    // The label is kept as a member so that FormShow can show or hide it together with the city
    // field.
    lblSehir = new QLabel(QStringLiteral("Şehir"), this);
    lblSehir->setObjectName(QStringLiteral("lblSehir"));
    grid->addWidget(lblSehir, row, 0);
    grid->addWidget(EdtFirma, row, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    setMinimumWidth(360);

    connect(ToolButton2, &QToolButton::clicked, this, guarded([this] { ToolButton2Click(); }));
    // The exit button and Escape both end in accept(), so the dialog's result does not tell
    // whether a code was changed.
    connect(ToolButton1, &QToolButton::clicked, this, guarded([this] { accept(); }));
}

void Tfkodaktar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again. FormShow must run only once, or it
    // would overwrite a typed code with EskiKod.
    if (std::exchange(m_shown, true)) return;
    runGuarded([this] { FormShow(); });
}

void Tfkodaktar::keyPressEvent(QKeyEvent* e)
{
    // QDialog itself would answer Escape with reject(); this gives the same result as the exit
    // button.
    if (e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tfkodaktar::FormShow()
{
    setListColour(*this);
    if (KodDosya.trimmed().isEmpty()) {
        // This runs inside the show event, so the closing is left to the event loop, when the
        // dialog has finished showing.
        QTimer::singleShot(0, this, [this] { accept(); });
        return;
    }
    Edit1->setText(EskiKod);
    // Both fields look up the same table, so an existing code can be picked as the new one, which
    // leads to the merge question.
    for (TaComboEdit* e : {Edit1, Edit2}) {
        e->XlTable = KodDosya;
        e->XlOrder = KodSaha;
        e->XlKey = KodSaha;
        e->XlFilter = KodFiltre;
    }
    setWindowTitle(FormBaslik);
    if (const int n = sozlukAlanBoyu(KodDosya, KodSaha); n > 0) {
        Edit1->setMaxLength(n);
        Edit2->setMaxLength(n);
    }
    lblSehir->setVisible(SehirKodlu);
    EdtFirma->setVisible(SehirKodlu);
    if (SehirKodlu) {
        EdtFirma->XlTable = QStringLiteral("SEHIR");
        EdtFirma->XlOrder = QStringLiteral("SEHIR");
        EdtFirma->XlKey = QStringLiteral("SEHIR");
        EdtFirma->XlFilter.clear();
        // The city's length limit is taken from the dictionary entry of OKOD, not from one of
        // SEHIR.
        if (const int n = sozlukAlanBoyu(QStringLiteral("OKOD"), QStringLiteral("OKOD")); n > 0) EdtFirma->setMaxLength(n);
    }
}

void Tfkodaktar::kodSec(TaComboEdit* edit)
{
    // The filter is rebuilt on each click because the city may have been edited since the last
    // one. The text is quoted, as the filter carries the value itself and not a parameter.
    if (SehirKodlu) edit->XlFilter = QStringLiteral("SEHIR=") + dbDeri().connection().dialect().quoteLiteral(EdtFirma->text());
    QString sonuc;
    u4listAc(edit->XlTable, edit->XlFilter, edit->XlOrder, edit->XlKey, QString(), QString(), nullptr, edit->text(),
             QString(), QString(), sonuc);
    // An empty result leaves the typed code in place.
    if (!sonuc.isEmpty()) edit->setText(sonuc);
}

void Tfkodaktar::Edit1ButtonClick()
{
    kodSec(Edit1);
}

void Tfkodaktar::Edit2ButtonClick()
{
    kodSec(Edit2);
}

bool Tfkodaktar::ToolButton2Click()
{
    // The dialog stays open whatever the result, so the codes can be corrected or another change
    // made.
    return KodAktar(KodDosya, KodSaha, KodFiltre, Edit1->text(), Edit2->text(), EdtFirma->text(), SehirKodlu, true);
}

void kodaktarAc(const FormOptions& Options)
{
    // An option that was not given becomes an empty text; without KodDosya the dialog closes
    // itself right after showing.
    const auto text = [&](const char* name) { return Options.ek.value(QLatin1String(name)).toString(); };
    Tfkodaktar f;
    f.FormBaslik = text("FormBaslik");
    f.KodDosya = text("KodDosya");
    f.KodSaha = text("KodSaha");
    f.KodFiltre = text("KodFiltre");
    f.EskiKod = Options.kod;
    f.SehirKodlu = Options.ek.value(QStringLiteral("SehirKodlu")).toBool();
    // The dialog lives on this stack frame and is destroyed on return, so no pointer to it may be
    // kept after the call.
    showModal(QStringLiteral("Tfkodaktar"), f, fkodaktar);
}

void cariKodDegistirAc(const QString& EskiKod)
{
    // No filter is passed, so all references to KART.KODU follow whatever their DSART, and without
    // SehirKodlu the city row stays hidden.
    kodaktarAc({.kod = EskiKod,
                .ek = {{QStringLiteral("FormBaslik"), QStringLiteral("Cari Kod Değiştirme")},
                       {QStringLiteral("KodDosya"), QStringLiteral("KART")},
                       {QStringLiteral("KodSaha"), QStringLiteral("KODU")}}});
}

void declareKodaktar()
{
    // The dialog has already run and been destroyed when the factory returns, so there is no
    // window to hand over and the result is null.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfkodaktar"), .mdiChild = false},
                             [](const FormOptions& o) -> QWidget* {
                                 kodaktarAc(o);
                                 return nullptr;
                             }});
}

} // namespace vx
