// Saves pictures of the work centre's calendar during "Gönder / Al": the progress bar half
// way through, and the question about an event whose note is gone, over a scratch firm and a
// scratch local store: organiser_shots takvimsync OUTDIR.
#include "organiser/amyworkday.h"
#include "organiser/calendarstore.h"
#include "organiser/registerforms.h"
#include "organiser/tests/workdaytables.h"
#include "core/ui/dialoghost.h"
#include "framework/scheduler.h"
#include "framework/u4fmsgform.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {

using namespace vx;

namespace {

// Waits while still handling events, through a local loop that the timer ends. A plain sleep would
// block painting, and a window just shown would be missing from the screen picture.
void bekle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows each question as the program does, takes the pictures at the first one, answers "Hayır".
class ResimliSorular : public DialogHost {
public:
    // The form is only borrowed: it serves as parent of each message box and as the subject of the
    // pictures, so it must outlive this host.
    ResimliSorular(QWidget* form, QString out) : m_form(form), m_out(std::move(out)) {}
    int message(const QString& text, const QString& caption, int kind) override
    {
        // The box is shown without being run modally, so the call comes back by itself after 400
        // ms and no one has to press a button.
        Tfu4fmsg dlg(text, caption, kind, m_form);
        dlg.show();
        bekle(400);
        // Only the first question is pictured; the counter keeps later ones from overwriting the
        // files.
        if (m_sayi++ == 0) {
            // Rendering the form alone gives the bar without the box. The box is a window of its
            // own, so the second picture is cut from the screen, around both frames with 10 pixels
            // to spare on each side.
            m_form->grab().save(m_out + "/organiser-takvim-gonderal-ilerleme.png");
            const QRect alan = m_form->frameGeometry().united(dlg.frameGeometry()).adjusted(-10, -10, 10, 10);
            QGuiApplication::primaryScreen()
                ->grabWindow(0, alan.x(), alan.y(), alan.width(), alan.height())
                .save(m_out + "/organiser-takvim-gonderal-soru.png");
        }
        dlg.close();
        return mrNo;
    }
    // Input prompts and modal dialogs are cancelled at once, so none can hold up the unattended
    // run.
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    int modal(const QString&, const std::function<int()>&) override { return mrCancel; }

private:
    QWidget* m_form;
    QString m_out;
    int m_sayi = 0;
};

} // namespace

// Prepares a calendar already half exchanged: nine notes, five of them with events, and one event
// without a note. Then it runs the exchange from the window between two pictures. Returns 2
// without an output folder and 1 when the window does not open.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir home;
    // Set before the default calendar path is asked for below, so the store lies in the temporary
    // folder and not in the user's own. The Mail folder has to be there as well, since without it
    // the exchange does not run.
    qputenv("VX5_HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Mail"));
    testing::TempFirm firm;
    firm.createTables(QStringList{"PARL"} + testing::workdayTables());
    Database& db = firm.db();
    testing::copyWorkdayLayouts(db);
    db.exec("INSERT INTO KULLAN (KNO) VALUES ('99')");
    db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD, PARDATA) VALUES ('99', 'GIT_CHKBX', '99', '99')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('ILETISIM', 'MAILYONTEM', 'Outlook')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('ILETISIM', 'MAILSYNCMASTER', 'Vorta BYS')");
    const char* notlar[] = {"Anadolu Ltd ziyareti", "Haftalık satış toplantısı", "Servis kontrolü", "Teklif sunumu",
                            "Bakım planı gözden geçirme", "Yıl sonu sayımı", "Çağrı merkezi eğitimi", "Fuar hazırlığı",
                            "İhale dosyası"};
    IcalTakvim takvim(IcalTakvim::varsayilanDosya());
    // The notes run over five days from Monday 21 December and over four starting hours, 90
    // minutes each. For i = 7 the day is 21 + 2, the 23rd, and the hour 9 + 3 * 2, so 15:00 to
    // 16:30.
    for (int i = 0; i < 9; ++i) {
        const QDate gun = QDate(2026, 12, 21).addDays(i % 5);
        const QTime bas(9 + i % 4 * 2, 0);
        db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, SAAT2, ACIKLAMA, GRUP, OKUNDU) VALUES "
                "(:N, '99', :T, :S, :S2, :A, 'Takvim', 'H')",
                {{"N", i + 1}, {"T", QDateTime(gun, QTime(0, 0))}, {"S", QDateTime(QDate(1899, 12, 30), bas)},
                 {"S2", QDateTime(QDate(1899, 12, 30), bas.addSecs(5400))}, {"A", QString::fromUtf8(notlar[i])}});
        // Notes 6 to 9 stay without an OUTLOOKID and are what the exchange still has to send.
        if (i >= 5) continue;
        // The first five were sent before.
        TakvimOlayi e;
        e.refno = QString::number(i + 1);
        e.ozet = QString::fromUtf8(notlar[i]);
        e.baslangic = QDateTime(gun, bas);
        e.bitis = e.baslangic.addSecs(5400);
        e.hatirlat = true;
        e.hatirlatDakika = 15;
        const QString uid = takvim.olustur(e);
        // The link is kept on both sides: the event carries the note's REFNO, and the note the
        // event's id. With only one of them the pair would not count as sent.
        db.exec("UPDATE UYARI SET OUTLOOKID=:U WHERE REFNO=:N", {{"U", uid}, {"N", i + 1}});
        if (i == 2) {
            // A note deleted in the program: its event is an orphan.
            TakvimOlayi o = e;
            // No note has number 50, which is what makes the exchange ask about this event.
            o.refno = QStringLiteral("50");
            o.ozet = QStringLiteral("Bayi toplantısı");
            o.baslangic = QDateTime(QDate(2026, 12, 24), QTime(15, 0));
            o.bitis = o.baslangic.addSecs(3600);
            takvim.olustur(o);
        }
    }
    // The events reach the calendar file here, in time for the window's own run to find them.
    takvim.kaydet();

    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 21));
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    registerOrganiserForms();
    Tfamyworkday* f = amyworkdayAc();
    if (!f) return 1;
    f->dugumSec(Tfamyworkday::dTakvim, int(Scheduler::View::Week));
    testing::shoot(f, out + "/organiser-takvim-gonderal-once.png", QSize(1300, 680));
    ResimliSorular sorular(f, out);
    // The host is a local object, so the global pointer is cleared again right after the run and
    // does not outlive it.
    setDialogHost(&sorular);
    f->GnderAl1Click();
    setDialogHost(nullptr);
    testing::shoot(f, out + "/organiser-takvim-gonderal-sonra.png", QSize(1300, 680));
    return 0;
}

// The name given here is the one that picks this page on the command line.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("takvimsync", shotPage);

} // namespace
