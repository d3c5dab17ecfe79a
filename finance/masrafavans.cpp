/*
 * Edits work advances in MASRAFAVANS on the shared database form. A new record first takes its
 * number and the local currency, is checked in saveQuestions, then stamped and logged around the
 * post. YeniKayit is set with the new record and cleared after commit or on the next edit, and the
 * post handlers read it to tell an insert from a change. Closing refreshes the owner form.
 */
#include "finance/masrafavans.h"

#include "core/session.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"
#include "finance/masraf.h"
#include "finance/masrafgiris.h"
#include "framework/openform.h"

#include <QCloseEvent>

namespace vx {

namespace {

const QString kTable = QStringLiteral("MASRAFAVANS");

QString refnoWhere(const DataSet& d, bool quoted)
{
    // REFNO is read as a floating number and made whole first, so 12 gives REFNO=12 or REFNO='12'
    // without decimals.
    const QString n = QString::number(qint64(d.FieldByName(QStringLiteral("REFNO")).asFloat()));
    return QStringLiteral("REFNO=") + (quoted ? u'\'' + n + u'\'' : n);
}

} // namespace

const FormDeclaration& TfMasrafAvans::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfMasrafAvans"),
                                   .table = kTable,
                                   .module = QStringLiteral("M_MASRAFAVANS"),
                                   .screen = QStringLiteral("1402"),
                                   .caption = QStringLiteral("İş Avansı"),
                                   .returnField = QStringLiteral("REFNO"),
                                   .queryFirst = true};
    return d;
}

TfMasrafAvans::TfMasrafAvans(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void TfMasrafAvans::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    // With the local currency chosen, a new TUTAR is copied to TUTARTL at once.
    dSet.FieldByName(QStringLiteral("TUTAR")).OnChange = [this](Field&) { masrafTutarDegisti(dSet); };
    wholeNumberEdits(*this, {"REFNO"});
}

void TfMasrafAvans::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    const auto set = [this](const char* f, const QVariant& v) { dSet.FieldByName(QLatin1String(f)).setValue(v); };
    set("REFNO", u4NumaraAl(QStringLiteral("MAVANSREFNO"), kTable, QStringLiteral("REFNO")));
    set("DOVKOD", session().DovizKodlari[0]);
    YeniKayit = true;
}

void TfMasrafAvans::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    // The check has shown its own message; this adds that the save failed, and the rethrow passes
    // the abort on to the caller.
    try {
        masrafAvansKontrol(dSet);
    } catch (const SilentAbort&) {
        u4Uyari(QStringLiteral("Kayıt işlemi tamamlanamadı"));
        throw;
    }
}

void TfMasrafAvans::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // Any of the three signs is enough to make the record new. A change is logged here; an insert
    // waits for dSetAfterPost, when its row exists.
    const bool yeni = YeniKayitModu || YeniKayit || dSet.State() == DataSetState::Insert;
    masrafDamga(dSet, yeni);
    if (!yeni) u4LogKaydet(kTable, refnoWhere(dSet, true), QString(), QStringLiteral("U"));
}

void TfMasrafAvans::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost(); // the row is written here
    if (YeniKayit) u4LogKaydet(kTable, refnoWhere(dSet, false), QString(), QStringLiteral("I"));
    // The flag falls after the commit, so a save that is rolled back still counts as new when
    // retried. QPointer covers a form destroyed before then.
    Baglanti->afterCommit([self = QPointer<TfMasrafAvans>(this)] {
        if (self) self->YeniKayit = false;
    });
}

void TfMasrafAvans::dSetBeforeEdit()
{
    TfBaseFormDBM::dSetBeforeEdit();
    YeniKayit = false;
}

void TfMasrafAvans::closeEvent(QCloseEvent* e)
{
    TfBaseFormDBM::closeEvent(e);
    // A close refused by the base leaves the owner alone.
    if (e->isAccepted()) masrafSahibiniYenile(OwnerForm);
}

TfMasrafAvans* MasrafAvansAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Owner,
                             const QString& ListeGizle)
{
    return openForm<TfMasrafAvans>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle, .owner = Owner},
        [Owner](TfMasrafAvans& f) { f.OwnerForm = Owner; });
}

void declareMasrafAvans()
{
    // The menu's list through the query-filter screen.
    FormDeclaration d = TfMasrafAvans::declaration();
    d.menuOpenings = {{QStringLiteral("1802"), QStringLiteral("M_MASRAFAVANS"), {.sorgu = true}}};
    declareForm(DeclaredForm{d,
                             [](const FormOptions& o) -> QWidget* {
                                 return MasrafAvansAc(o.yeni, o.sorgu, o.filtre, o.owner, o.liste);
                             },
                             {}});
}

} // namespace vx
