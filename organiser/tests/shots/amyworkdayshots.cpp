// Saves pictures of the daily work centre on today's reminders and of its calendar's week
// view with two users over a scratch firm: organiser_shots amyworkday OUTDIR.
#include "organiser/amyworkday.h"
#include "organiser/registerforms.h"
#include "organiser/tests/workdaytables.h"
#include "framework/scheduler.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

using namespace vx;

// Returns 2 without an output directory, 1 when the form does not open and 0 after the last
// picture. The directory is read from argv[1], so the page's name must already be gone from the
// arguments.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables(QStringList{"PARL"} + testing::workdayTables());
    Database& db = firm.db();
    testing::copyWorkdayLayouts(db);
    db.exec("INSERT INTO KULLAN (KNO) VALUES ('99')");
    db.exec("INSERT INTO KULLAN (KNO) VALUES ('12')");
    // User 99, who is also the session's user, gets one row for himself and one for user 12, so
    // that the calendar has two users to show.
    db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD, PARDATA) VALUES ('99', 'GIT_CHKBX', '99', '99')");
    db.exec("INSERT INTO PARL2 (KNO, PARGRP, PARKOD, PARDATA) VALUES ('99', 'GIT_CHKBX', '12', '12')");
    struct U {
        // Times are plain HH:MM, because the insert wraps them as "1899-12-30 %1:00"; "09:00"
        // becomes "1899-12-30 09:00:00", a time on a fixed base day.
        const char *grup, *metin, *saat, *saat2, *kno, *tarih;
    };
    // The dates lie from 21 to 23 December 2026, a Monday to a Wednesday, so they share one week
    // with the session date. Moving one side without the other would empty the pictures.
    const U uyarilar[] = {
        {"Bakım", "120-001 22.12.2026 tarihinde bakım sözünüz var", "09:00", "09:00", "99", "2026-12-21"},
        {"Çek", "Portföyde 21.12.2026 vadeli çekiniz var. (12.500)", "09:00", "09:00", "99", "2026-12-21"},
        {"Görev", "(Görev) 120-001 Yıllık bakım teklifini hazırla", "09:00", "09:00", "99", "2026-12-21"},
        {"Doğum Günü", "Ahmet Yılmaz (Anadolu Ltd) doğum günü", "09:00", "09:00", "99", "2026-12-21"},
        {"Takvim", "Anadolu Ltd ziyareti", "10:00", "11:30", "99", "2026-12-21"},
        {"Takvim", "Haftalık satış toplantısı", "14:00", "15:00", "99", "2026-12-22"},
        {"Takvim", "Servis kontrolü", "09:30", "10:30", "12", "2026-12-21"},
        {"Takvim", "Teklif sunumu", "13:00", "14:30", "12", "2026-12-23"},
    };
    // Raised before use, so the reminders are numbered 1 to 8 in the order of the table.
    int no = 0;
    for (const U& u : uyarilar)
        db.exec("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, SAAT2, ACIKLAMA, GRUP, OKUNDU) VALUES "
                "(:N, :K, :T, :S, :S2, :A, :G, 'H')",
                {{"N", ++no}, {"K", u.kno}, {"T", QString::fromLatin1(u.tarih) + " 00:00:00"},
                 {"S", QStringLiteral("1899-12-30 %1:00").arg(u.saat)}, {"S2", QStringLiteral("1899-12-30 %1:00").arg(u.saat2)},
                 {"A", QString::fromUtf8(u.metin)}, {"G", QString::fromUtf8(u.grup)}});
    db.exec("INSERT INTO ISTAKIP (REFNO, GALAN, GOREV) VALUES (1, 'P99', 'Teklif hazırla')");
    testing::ScriptedDialogHost dialogs;
    // Fixing the session date keeps "today" the same on every run, whatever the machine's clock
    // says.
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 21));
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    registerOrganiserForms();

    Tfamyworkday* f = amyworkdayAc();
    if (!f) return 1;
    testing::shoot(f, out + "/organiser-amyworkday-bugun.png", QSize(1200, 640));
    // Switches the open form to its calendar node; the second argument carries the view as an int.
    f->dugumSec(Tfamyworkday::dTakvim, int(Scheduler::View::Week));
    testing::shoot(f, out + "/organiser-amyworkday-takvim-hafta.png", QSize(1400, 700));
    // Scrolled to the morning and to the week's middle: the day and user captions stay on top.
    f->resize(1000, 560);
    // Lets the new size reach the layout first. A scroll bar clamps setValue to its current range,
    // so scrolling earlier could stop short.
    QApplication::processEvents();
    // At 40 pixels an hour, 9 * 40 = 360 brings nine o'clock to the top.
    f->takvim->canvas()->verticalScrollBar()->setValue(9 * 40); // from 09:00
    f->takvim->canvas()->horizontalScrollBar()->setValue(180);
    testing::shoot(f, out + "/organiser-amyworkday-takvim-kaydirilmis.png", QSize(1000, 560));
    f->dugumSec(Tfamyworkday::dTakvim, int(Scheduler::View::Month));
    testing::shoot(f, out + "/organiser-amyworkday-takvim-ay.png", QSize(1400, 800));
    return 0;
}

// The variable exists so that its initialiser runs before main and adds the page; nothing reads
// it.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("amyworkday", shotPage);

} // namespace
