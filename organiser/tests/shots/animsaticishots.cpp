// Saves pictures of three reminder pop-ups (on the screen, 5 px apart, and one alone) and of
// the reminder entry card over a scratch firm: organiser_shots animsatici OUTDIR.
#include "organiser/animsatici.h"
#include "organiser/registerforms.h"
#include "core/dmderi.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

namespace {

using namespace vx;

namespace {

// Waits without blocking: the local event loop keeps delivering paint and timer events, which a
// plain sleep would hold up.
void bekle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "PERS", "UYARI"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ = '0121'");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_UYARI'");
    // The index ties these texts to the groups below and to REFNO i + 1, so both arrays must keep
    // three entries for the loops that follow.
    const char* metinler[] = {"120-001 22.12.2026 tarihinde bakım sözünüz var",
                              "Pörtföy de 21.12.2026 vadeli çekiniz var. (12.500)",
                              "(Görev) 120-001 Yıllık bakım teklifini hazırla"};
    const char* gruplar[] = {"Bakım", "Çek", "Görev"};
    for (int i = 0; i < 3; ++i)
        db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, SAAT2, ACIKLAMA, GRUP, OKUNDU) VALUES "
                "(:N, '99', '2026-12-19 00:00:00', '1899-12-30 09:00:00', '1899-12-30 09:00:00', :A, :G, 'H')",
                {{"N", i + 1}, {"A", QString::fromUtf8(metinler[i])}, {"G", QString::fromUtf8(gruplar[i])}});
    testing::ScriptedDialogHost dialogs;
    // Comes before the forms are opened, since the calls below take the session's date from
    // session().
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    registerOrganiserForms();

    QList<Tfanimsatici_msg*> p;
    // The offsets are 0, 5 and 10, and the last argument repeats the REFNO of the matching UYARI
    // row.
    for (int i = 0; i < 3; ++i) p << animsatici_msgAc(QString::fromUtf8(metinler[i]), i * 5, i + 1);
    // Gives the pop-ups half a second to appear and paint before they are captured.
    bekle(500);
    p.first()->grab().save(out + "/organiser-uyari-popup.png");
    // The three on the screen, the last on top.
    const QRect alan = p.first()->frameGeometry().united(p.last()->frameGeometry()).adjusted(-20, -20, 20, 20);
    // Takes the pixels from the screen itself, because grabbing one widget would not show how the
    // windows overlap. The first and last pop-ups are the two ends of the row, so their united
    // frames, widened by 20 pixels, also cover the middle one.
    QGuiApplication::primaryScreen()->grabWindow(0, alan.x(), alan.y(), alan.width(), alan.height())
        .save(out + "/organiser-uyari-popuplar.png");
    for (auto* x : p) x->close();

    // The final argument picks the page shown: 0 here for the list, 1 in the next call for the
    // entry card.
    Tfanimsatici_m* liste = animsatici_2Ac(false, QString(), nullptr, 0, QString(), session().OturumTarihi, 0);
    testing::shoot(liste, out + "/organiser-animsatici-liste.png", QSize(1000, 560));
    Tfanimsatici_m* kart = animsatici_2Ac(false, QString(), nullptr, 0, QString(), session().OturumTarihi, 1);
    testing::shoot(kart, out + "/organiser-animsatici-kart.png", QSize(1000, 560));
    // With true in front, the form opens on a new reminder prefilled with the text, group and date
    // passed in, so this picture does not depend on the stored rows.
    Tfanimsatici_m* yeni = animsatici_2Ac(true, QStringLiteral("(120-001) Cihaz çalışırken ses yapıyor"), nullptr, 31,
                                          QStringLiteral("Kalite"), QDateTime(QDate(2026, 12, 23), QTime(0, 0)), 0);
    testing::shoot(yeni, out + "/organiser-animsatici-yeni.png", QSize(1000, 560));
    return 0;
}

// Initialising this constant is what makes the page known by its name; the value itself is not
// used.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("animsatici", shotPage);

} // namespace
