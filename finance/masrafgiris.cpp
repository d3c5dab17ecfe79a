/*
 * Saves expense entries as MASRAFH rows through two forms: one takes a document of several lines,
 * the other edits a single line that is still new. In the document form the header is not stored
 * itself; saving checks the lines, copies the header's values onto them and then inserts them one
 * by one under fresh REFNO numbers. In the single-line form the form's own record is the row. Both
 * plug into the save steps of their base form, refuse by throwing, and ask the owner board to read
 * its list again once they close.
 */
#include "finance/masrafgiris.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"
#include "finance/masraf.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/openform.h"

#include <QCloseEvent>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolButton>

namespace vx {

namespace {

const QString kTable = QStringLiteral("MASRAFH");

// Field-change checks of an expense line: a blank code passes; a missing one is offered as
// a new record and, still missing, refuses the change.
void lineCodeCheck(DataSet& d, const char* field, const QString& table, const QString& key,
                   const QString& condition = QString(), const QString& value = QString())
{
    // The handler keeps copies of table, key, condition and value, because it runs at later edits,
    // when the references passed in here may be gone.
    d.FieldByName(QLatin1String(field)).OnValidate = [table, key, condition, value](Field& f) {
        if (!TfBelgeFormu::kodVarMi(table, key, f.asString(), condition, value)) Abort();
    };
}

// Refusals of the save show their message, then the save's failure text.
template <class F>
void refusedSave(F&& checks)
{
    // Only SilentAbort gets the extra text; other errors pass through unchanged. The rethrow is
    // needed: without it the caller would take the checks as passed and go on saving.
    try {
        checks();
    } catch (const SilentAbort&) {
        u4Uyari(QStringLiteral("Kayıt işlemi tamamlanamadı"));
        throw;
    }
}

// Row condition for the log. The detour over qint64 keeps large numbers in plain digits: 1234567
// gives REFNO=1234567, or REFNO='1234567' when quoted, while a double printed directly would
// become 1.23457e+06.
QString refnoWhere(double refno, bool quoted)
{
    const QString n = QString::number(qint64(refno));
    return QStringLiteral("REFNO=") + (quoted ? u'\'' + n + u'\'' : n);
}

} // namespace

const FormDeclaration& TfMasrafGiris::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfMasrafGiris"),
                                   .table = kTable,
                                   .module = QStringLiteral("M_MASRAFYONET"),
                                   .screen = QStringLiteral("1404"),
                                   .caption = QStringLiteral("Masraf Girişi")};
    return d;
}

// masraf is a reference to the base form's dSet, so header code here and record code in the base
// work on the same data.
TfMasrafGiris::TfMasrafGiris(QWidget* parent) : Tfmastdet2i(parent), masraf(dSet)
{
    takeDeclaration(declaration());
    // Not a declared detail: the header is no table of its own; its values go onto every
    // line and each line is saved as its own MASRAFH row (SatirlariKaydet).
    masrafh.OnNewRecord = [this](DataSet&) {
        if (!Yukleniyor) masrafhNewRecord();
    };
}

void TfMasrafGiris::MasterShow()
{
    Database& db = dbDeri().connection();
    // The field count shows whether the line set was built before; a second call then adds no
    // duplicate fields and does not reopen the lines.
    if (masrafh.fieldCount() == 0) {
        u4AlanlariYapBag(kTable, masrafh, db);
        // The lookup field below receives a raw pointer to this set, so it is kept in a member and
        // not in a local variable.
        kasamasraf = std::make_unique<QueryDataSet>(&db, QStringLiteral("select MASKOD,MASADI from KASAMASRAF"));
        kasamasraf->Open();
        Field& ad = masrafh.addLookupField(QStringLiteral("MASADI"), u'V', 100, QStringLiteral("MASKOD"), kasamasraf.get(),
                                           QStringLiteral("MASKOD"), QStringLiteral("MASADI"));
        ad.DisplayLabel = QStringLiteral("Mas.Adı");
        // Runs after the lookup field was added, so that one is covered too. Lines may stay
        // incomplete while typing; masrafSatirKontrol looks at them when the document is saved.
        for (int i = 0; i < masrafh.fieldCount(); ++i) masrafh.field(i).Required = false;
        masrafh.FieldByName(QStringLiteral("PRJNO")).DisplayFormat = QStringLiteral("0");
        lineCodeCheck(masrafh, "MASKOD", QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"));
        lineCodeCheck(masrafh, "DOVKOD", QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"));
        // The condition is the same one the BKODU lookup below uses, so the list offers just what
        // this check accepts. Change both together.
        lineCodeCheck(masrafh, "BKODU", QStringLiteral("BANKA"), QStringLiteral("BKODU"), QStringLiteral("BK='K'"));
        lineCodeCheck(masrafh, "KODU", QStringLiteral("KART"), QStringLiteral("KODU"));
        lineCodeCheck(masrafh, "MSOKOD1", QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN=:FALAN"),
                      QStringLiteral("MSOKOD1"));
        masrafh.FieldByName(QStringLiteral("TUTAR")).OnChange = [this](Field&) { masrafTutarDegisti(masrafh); };
        masrafh.Open();
    }
    // The line set has to be ready before this call: if the base starts a new record,
    // dSetNewRecord appends a line and fills its fields.
    Tfmastdet2i::MasterShow();
    // The header borrows the MASRAFH fields, but values that belong to a line, such as MASKOD, are
    // not copied from it, so they must not be required there.
    for (int i = 0; i < dSet.fieldCount(); ++i) dSet.field(i).Required = false;
    satirSekli(*cxGrid1, QStringLiteral("L_MASRAFGIRIS"));
    satirAramalari(*cxGrid1, {{"MASKOD", "KASAMASRAF", "MASKOD"},
                              {"DOVKOD", "DOVIZ", "DOVKOD"},
                              {"BKODU", "BANKA", "BKODU", "BK='K'"},
                              {"KODU", "KART", "KODU"},
                              {"ODEMESEKLI", "OKOD", "OKOD", "falan='ODEMESEKLI'"},
                              {"MSOKOD1", "OKOD", "OKOD", "falan='MSOKOD1'"}});
    yetkiKoduListesi();
    btnedit->hide();
}

void TfMasrafGiris::adjustPolicy(RecordCyclePolicy& p)
{
    // The base fills the policy first; called last, it could put back what is cleared below.
    Tfmastdet2i::adjustPolicy(p);
    // The header is no row of its own: nothing to lock, copy or find taken.
    p.keyFields.clear();
    p.locks = false;
    p.revisionCopy = false;
    p.deleter = nullptr;
}

// Starts an empty document. The order matters: the header is filled first, then old lines are
// dropped, and the Append at the end runs masrafhNewRecord, which reads the header's date.
void TfMasrafGiris::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    m_yeni = true;
    QString pkodu;
    u4PersKodu(pkodu);
    masraf.FieldByName(QStringLiteral("PKODU")).setValue(pkodu);
    masraf.FieldByName(QStringLiteral("MASONAYKOD")).setValue(masrafdurum::YeniKayit);
    // A line still in edit is given up before the rows go, so that the Append below starts from
    // Browse with no half-typed values.
    if (masrafh.State() != DataSetState::Browse) masrafh.Cancel();
    masrafh.clearRows();
    masrafh.Append();
}

void TfMasrafGiris::masrafhNewRecord()
{
    // This is just a starting value: dSetBeforePost copies FTARIH to the lines but not HTARIH, so
    // a line may keep a date of its own.
    masrafh.FieldByName(QStringLiteral("HTARIH")).setValue(masraf.FieldByName(QStringLiteral("FTARIH")).value());
    masrafh.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
    masrafh.FieldByName(QStringLiteral("ODEMESEKLI")).setValue(QStringLiteral("Nakit"));
}

void TfMasrafGiris::saveQuestions()
{
    Tfmastdet2i::saveQuestions();
    // Brings the line being typed into the rows, so the empty test and the loop below see it too.
    if (masrafh.State() != DataSetState::Browse) masrafh.Post();
    refusedSave([this] {
        if (!u4DonemKontrol(masraf.FieldByName(QStringLiteral("FTARIH")).asDateTime())) Abort();
        QString kendi;
        u4PersKodu(kendi);
        // Without the approval right a user may enter expenses under their own personnel code
        // only.
        if (!u4AltYetkiKontrol(QStringLiteral("M_MASRAFYONET"), QStringLiteral("M_MASRAF_A1ONAY"), false)
            && masraf.FieldByName(QStringLiteral("PKODU")).asString() != kendi)
            refuseSave(QStringLiteral("Farklı personele masraf girmeyiniz"));
        if (masrafh.IsEmpty()) refuseSave(QStringLiteral("Hareket girilmemiş"));
        // Record numbers start at 1. The check works on the current row, hence setRecNo; a refusal
        // leaves the cursor on the line that caused it.
        for (int r = 1; r <= masrafh.RecordCount(); ++r) {
            masrafh.setRecNo(r);
            masrafSatirKontrol(masrafh, true, true);
        }
    });
}

void TfMasrafGiris::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    Field& takip = masraf.FieldByName(QStringLiteral("TAKIPREFNO"));
    // Taken only while blank, so a number already on the header survives another save attempt. The
    // loop below puts the same number on each line, which ties the document together.
    if (takip.asString().trimmed().isEmpty()) takip.setValue(u4TakipRefNo(kTable));
    const bool yeni = YeniKayitModu || m_yeni;
    masrafh.DisableControls();
    // Gives the controls back even when a check inside the loop throws.
    const auto restore = qScopeGuard([this] { masrafh.EnableControls(); });
    for (int r = 1; r <= masrafh.RecordCount(); ++r) {
        masrafh.setRecNo(r);
        masrafh.Edit();
        for (const char* f : {"PKODU", "FTARIH", "TAKIPREFNO", "MASONAYKOD", "ACIKLAMA"})
            masrafh.FieldByName(QLatin1String(f)).setValue(masraf.FieldByName(QLatin1String(f)).value());
        // TUTAR's OnChange ran this while typing; it runs again now that the line carries the
        // header's final values.
        masrafTutarDegisti(masrafh);
        // Values below 1 become 1: 0 or -2 is stored as 1, while 3 stays 3.
        if (masrafh.FieldByName(QStringLiteral("TAKSIT")).asInteger() < 1)
            masrafh.FieldByName(QStringLiteral("TAKSIT")).setValue(1);
        masrafDamga(masrafh, yeni);
        masrafh.Post();
        u4BosAlanKontrol(masrafh);
    }
}

// The header is no row of its own: its post writes the lines.
void TfMasrafGiris::KayitYaz()
{
    SatirlariKaydet();
}

void TfMasrafGiris::SatirlariKaydet()
{
    // This method is public, so it settles an open line itself instead of counting on
    // saveQuestions.
    if (masrafh.State() != DataSetState::Browse) masrafh.Post();
    Database& db = *Baglanti;
    // The callback completes the insert of one line: it draws a REFNO, binds it, executes and then
    // logs. If exec throws, no log entry is written for that number.
    satirlariEkle(kTable, masrafh, [&db](Query& ekle, int) {
        const double refno = u4NumaraAlBag(QStringLiteral("MASRAFREFNO"), kTable, QStringLiteral("REFNO"), db);
        ekle.bind(QStringLiteral("REFNO"), refno);
        ekle.exec();
        u4LogKaydet(kTable, refnoWhere(refno, false), QString(), QStringLiteral("I"));
    });
}

void TfMasrafGiris::dSetAfterPost()
{
    Tfmastdet2i::dSetAfterPost();
    kayitlaKapanir(); // masrafAfterPost: the document is written, the form closes
}

// The base decides first whether the form may close; if it refuses, the open line stays as it is.
// OwnerForm is a QPointer and turns null when the board is gone, in which case the refresh does
// nothing.
void TfMasrafGiris::closeEvent(QCloseEvent* e)
{
    Tfmastdet2i::closeEvent(e);
    if (e->isAccepted()) {
        if (masrafh.State() != DataSetState::Browse) masrafh.Cancel();
        masrafSahibiniYenile(OwnerForm);
    }
}

// --- one line --------------------------------------------------------------------------

const FormDeclaration& TfMasrafGirisTek::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfMasrafGirisTek"),
                                   .table = kTable,
                                   .module = QStringLiteral("M_MASRAFYONET"),
                                   .screen = QStringLiteral("1403"),
                                   .caption = QStringLiteral("Masraf")};
    return d;
}

TfMasrafGirisTek::TfMasrafGirisTek(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void TfMasrafGirisTek::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    dSet.FieldByName(QStringLiteral("TUTAR")).OnChange = [this](Field&) { masrafTutarDegisti(dSet); };
    wholeNumberEdits(*this, {"REFNO", "PRJNO"});
    btnyeni->hide();
}

// Only a line that is still new may change; the board may be older than the line.
static void stillNew(double refno)
{
    // Reads the status from the table and not from dSet, whose copy is as old as the moment the
    // form loaded it.
    const QString durum = dbDeri().connection()
                              .scalar(QStringLiteral("SELECT MASONAYKOD FROM MASRAFH WHERE REFNO=:REFNO"),
                                      {{QStringLiteral("REFNO"), refno}})
                              .toString();
    if (durum != masrafdurum::YeniKayit) refuseSave(QStringLiteral("Masraf yeni kayıt konumunda değil"));
}

void TfMasrafGirisTek::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    refusedSave([this] {
        // A line being inserted has no stored row to ask about, so the status is tested for edits
        // only.
        if (dSet.State() == DataSetState::Edit) stillNew(dSet.FieldByName(QStringLiteral("REFNO")).asFloat());
        masrafSatirKontrol(dSet, false, false);
    });
}

void TfMasrafGirisTek::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    const bool yeni = YeniKayitModu || dSet.State() == DataSetState::Insert;
    masrafDamga(dSet, yeni);
    if (!yeni) u4LogKaydet(kTable, refnoWhere(dSet.FieldByName(QStringLiteral("REFNO")).asFloat(), true), QString(), QStringLiteral("U"));
}

void TfMasrafGirisTek::deleteQuestions()
{
    TfBaseFormDBM::deleteQuestions();
    // Throws to stop the deletion. It runs outside refusedSave because the text added there speaks
    // of saving.
    stillNew(dSet.FieldByName(QStringLiteral("REFNO")).asFloat());
}

void TfMasrafGirisTek::closeEvent(QCloseEvent* e)
{
    TfBaseFormDBM::closeEvent(e);
    if (e->isAccepted()) masrafSahibiniYenile(OwnerForm);
}

TfMasrafGiris* MasrafGirsAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Owner,
                            const QString& ListeGizle)
{
    // The callback stores the opener in OwnerForm, which closeEvent later hands to
    // masrafSahibiniYenile.
    return openForm<TfMasrafGiris>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Owner},
        [Owner](TfMasrafGiris& f) { f.OwnerForm = Owner; });
}

TfMasrafGirisTek* MasrafGirisTekAc(const QString& SabitFiltre, QWidget* Owner)
{
    return openForm<TfMasrafGirisTek>({.filtre = SabitFiltre, .liste = QStringLiteral("1"), .owner = Owner},
                                      [Owner](TfMasrafGirisTek& f) { f.OwnerForm = Owner; });
}

void declareMasrafGiris()
{
    // The factories turn FormOptions into arguments of the open functions. The second one passes
    // just the filter and the owner, so yeni, sorgu and liste have no effect on the single-line
    // form.
    declareForm(DeclaredForm{TfMasrafGiris::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 return MasrafGirsAc(o.yeni, o.sorgu, o.filtre, o.owner, o.liste);
                             },
                             {}});
    declareForm(DeclaredForm{TfMasrafGirisTek::declaration(),
                             [](const FormOptions& o) -> QWidget* { return MasrafGirisTekAc(o.filtre, o.owner); }, {}});
}

} // namespace vx
