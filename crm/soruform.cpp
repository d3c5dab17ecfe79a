/*
 * Edits a question form with its questions and protects questions that sheets have already
 * answered. doldurulmus() is the shared test: scrolling uses it to lock the question number, and
 * both ways of deleting a line use it to refuse. A save first puts the header's code on the lines,
 * then brings the existing sheets into line with the questions. Deleting the whole form is refused
 * while a sheet uses it, and a copy under a new code is made directly in the database.
 */
#include "crm/soruform.h"

#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "crm/soruformkurallari.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "service/bellektablosu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace vx {

namespace {

// Trimmed, so that padding in the field does not reach the queries that compare FORMNO.
QString formKodu(const DataSet& d)
{
    return d.FieldByName(QStringLiteral("FORMNO")).asString().trimmed();
}

} // namespace

const FormDeclaration& TfSoruform::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfSoruform"),
                                   .table = QStringLiteral("SORUFORM"),
                                   .module = QStringLiteral("M_KALITE_SORUFORM"),
                                   .screen = QStringLiteral("0953"),
                                   .caption = QStringLiteral("Soru Giriş Formu"),
                                   .returnField = QStringLiteral("FORMNO"),
                                   .queryFirst = true};
    return d;
}

TfSoruform::TfSoruform(QWidget* parent)
    : Tfmastdet2(parent), soruform(nullptr, QStringLiteral("SORUFORM")), soruforh(nullptr, QStringLiteral("SORUFORH"))
{
    takeDeclaration(declaration());
    useLiveMaster(soruform);
    belge.tablolar = {{&soruform, "SORUFORM"}};
    declareDetail(soruforh);
    soruforh.OrderBy = QStringLiteral("SIRANO");
    // The lock on SIRANO depends on the current line, so it is worked out again at each scroll.
    soruforh.AfterScroll = [this](DataSet&) { soruforhAfterScroll(); };
}

// soruforh is a member of this class and is destroyed before the base class part that holds
// dSourceh, so the source must let go of it here.
TfSoruform::~TfSoruform()
{
    dSourceh.setDataSet(nullptr);
}

void TfSoruform::MasterShow()
{
    verileriBagla();
    Tfmastdet2::MasterShow();
    islemleriEkle(ppMenu, {{&Kopyasnolutur1, "Kopyasnolutur1", "Kopyasını oluştur", QKeySequence(Qt::Key_F3),
                            [this] { Kopyasnolutur1Click(); }}});
}

int TfSoruform::doldurulmus() const
{
    // Zero means that nothing stands in the way. A header still being inserted, a missing line, a
    // blank code or a null number all give zero without a query.
    if (!soruforh.Active() || soruforh.IsEmpty() || soruform.State() == DataSetState::Insert) return 0;
    const QString kod = formKodu(soruform);
    const Field& sira = soruforh.FieldByName(QStringLiteral("SIRANO"));
    if (kod.isEmpty() || sira.isNull()) return 0;
    return soruDoldurulmaSayisi(*soruform.Connection, kod, sira.asInteger());
}

void TfSoruform::soruforhAfterScroll()
{
    if (!soruforh.Active()) return;
    // ReadOnly belongs to the field and not to the line, so it must be switched off again when the
    // cursor reaches an unanswered question. A changed SIRANO would part the question from the
    // sheet lines that refer to it by number.
    soruforh.FieldByName(QStringLiteral("SIRANO")).ReadOnly = doldurulmus() > 0;
}

void TfSoruform::SpeedButton1Click()
{
    if (const int n = doldurulmus(); n > 0) {
        u4Uyari(soruDoldurulmaMesaji(n));
        return;
    }
    Tfmastdet2::SpeedButton1Click();
}

bool TfSoruform::DBGrid2KeyDown(QKeyEvent* e)
{
    // Ctrl+Delete needs the same guard as SpeedButton1Click. Returning here keeps the key from the
    // base's handler.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
        if (const int n = doldurulmus(); n > 0) {
            u4Uyari(soruDoldurulmaMesaji(n));
            return true;
        }
    }
    return Tfmastdet2::DBGrid2KeyDown(e);
}

void TfSoruform::dSetBeforePost()
{
    Tfmastdet2::dSetBeforePost();
    hareketGirilmeli(soruforh);
    // Every question carries the header's code.
    const QVariant kod = soruform.FieldByName(QStringLiteral("FORMNO")).value();
    // The loop moves the cursor, so the user's line is remembered and restored at the end.
    const DataSet::Bookmark at = soruforh.GetBookmark();
    const KontrollerKapali kapali(soruforh);
    for (soruforh.First(); !soruforh.Eof(); soruforh.Next()) {
        // Lines that already carry the code are passed over, so they are not edited and posted for
        // nothing.
        if (soruforh.FieldByName(QStringLiteral("FORMNO")).value() == kod) continue;
        soruforh.Edit();
        soruforh.FieldByName(QStringLiteral("FORMNO")).setValue(kod);
        soruforh.Post();
    }
    soruforh.GotoBookmark(at);
}

void TfSoruform::dSetAfterPost()
{
    // The questions are written by the base, then every sheet of the form follows them,
    // all in the save's transaction.
    Tfmastdet2::dSetAfterPost();
    soruformSayfalariniYenile(*soruform.Connection, formKodu(soruform));
}

void TfSoruform::deleteQuestions()
{
    Tfmastdet2::deleteQuestions();
    // Counted after the base's own questions; Abort then stops the delete before the form's sheets
    // lose their questions.
    if (const int n = soruformAnketSayisi(*soruform.Connection, formKodu(soruform)); n > 0) {
        u4Uyari(soruformKullanimMesaji(n));
        Abort();
    }
}

void TfSoruform::Kopyasnolutur1Click()
{
    // soruformKopyala copies the rows as they stand in the database, so changes not yet saved
    // would be absent from the copy.
    if (!kaydedilmis()) return;
    if (!soruform.Active() || soruform.IsEmpty()) return;
    if (u4Mesaj(QStringLiteral("Kopyasını oluşturmak istediğinize emin misiniz?"), QStringLiteral("Soru"), 1) != mrYes)
        return;
    QString deger, kod;
    u4InputBox(QStringLiteral("Form Kodu"), QStringLiteral("Form kodu"), deger, false, true, kod);
    kod = kod.trimmed();
    // A blank code ends the command without a message and without a copy.
    if (kod.isEmpty()) return;
    if (!soruformKopyala(*soruform.Connection, formKodu(soruform), kod)) {
        u4Uyari(QStringLiteral("Bu form kodu kullanılıyor: ") + kod + QStringLiteral("\r\nKopya oluşturulmadı."));
        return;
    }
    u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
    if (listTabVisible()) requeryList(false);
    // The copy opens by its new code, passed as a parameter and not joined into the filter text.
    SoruformAc({.filtre = QStringLiteral("FORMNO=:FORMNO"), .parametreler = {{QStringLiteral("FORMNO"), kod}}});
}

TfSoruform* SoruformAc(const FormOptions& Options)
{
    return openForm<TfSoruform>(Options);
}

} // namespace vx
