// Saves pictures of the technician planner's day view with three technicians and of its list
// form: fieldteams_shots ekiptakipplan <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/ekiptakipplan.h"
#include "fieldteams/ekiptakipplanlst.h"
#include "fieldteams/registerforms.h"
#include "framework/scheduler.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDir>
#include <QToolButton>

namespace {

using namespace vx;

namespace {

// Seeds four technicians and five appointments for a single day, then pictures the planner on that
// day and the list its first tool button opens. ShotHost answers questions without a user, so
// neither form can stop the run. The planner draws on rows, on the user's saved technician choices
// and on the session, so all of these are set up before it is opened. The list window is not
// returned by the click and is looked up among the top-level widgets.
class ShotHost : public DialogHost {
public:
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    int modal(const QString&, const std::function<int()>&) override { return mrCancel; }
};

} // namespace

// The order matters: the tables must exist before rows are copied or inserted, and the session
// must be open before user parameters are written.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "PARL2", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YKILIT", "YRAPHAR", "YRAPHARM", "YETKI",
                       "YETKIH", "KULLAN", "KULLANH", "NOLAR", "OKOD", "PERS", "KART", "ARZ", "EKIPM", "GORUSMELER",
                       "AKTSTEP"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_ARZISPLAN','L_GORUS_ISPLAN')");
    const QDate gun(2026, 12, 21);
    vx::testing::SessionScope scope(db, QStringLiteral("99"), gun);
    ShotHost host;
    setDialogHost(&host);
    registerFieldteamsForms();
    // These state codes are the ones used in the slips' ISLAH column: A and B for four of them and
    // "*" for slip 1004.
    for (const char* p : {"ARTKOD=A", "BEKKOD=B", "BITKOD=*"}) {
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    for (const char* k : {"AHMET", "ALİ", "MEHMET", "VELİ"}) {
        db.exec("INSERT INTO PERS (PKODU, ADSOYAD, SELEMAN) VALUES (:K, :K, 'E')", {{"K", QString::fromUtf8(k)}});
        // Saves a ticked choice for three of the four people, leaving VELİ as a technician who
        // exists but is not chosen. The call names no database, so it has to run inside the
        // session scope.
        if (QString::fromUtf8(k) != QStringLiteral("VELİ")) u4KulParamYaz("ETP_CHKBX", QString::fromUtf8(k), QString::fromUtf8(k));
    }
    db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, TEKN, TEKN2) VALUES (1, 'Merkez', 'AHMET', 'MEHMET')");
    // The four numbers are start hour and minute, then end hour and minute. Nobody is booked twice
    // at once: AHMET has 09:00 to 10:30 and 13:30 to 15:00. Slip 1001 names two technicians, so
    // one appointment concerns both AHMET and MEHMET.
    const struct {
        int no;
        const char *kodu, *firma, *islah, *tekn, *tekn2, *ariza;
        int h1, m1, h2, m2;
    } fisler[] = {{1001, "120.01", "Deniz Isı Ltd", "A", "AHMET", "MEHMET", "Kombi su akıtıyor", 9, 0, 10, 30},
                  {1002, "120.07", "Ege Yapı AŞ", "B", "ALİ", "", "Klima soğutmuyor", 11, 0, 12, 0},
                  {1003, "120.11", "Mavi Otel", "A", "AHMET", "", "Yıllık bakım", 13, 30, 15, 0},
                  {1004, "120.15", "Kuzey Market", "*", "MEHMET", "", "Arıza kontrolü", 15, 30, 16, 30},
                  {1005, "120.21", "Güneş Eczanesi", "A", "ALİ", "", "Montaj", 14, 0, 17, 0}};
    // A customer is inserted along with each slip, so the customer codes in the table above must
    // not repeat.
    for (const auto& f : fisler) {
        db.exec("INSERT INTO KART (KODU, FIRMA) VALUES (:K, :F)", {{"K", f.kodu}, {"F", QString::fromUtf8(f.firma)}});
        // The day goes into RTARIH at midnight and the hours go separately into RSAAT and RSAAT2;
        // slip 1001 stores 09:00 and 10:30 there.
        db.exec("INSERT INTO ARZ (AFIS, KODU, ISLAH, RTARIH, RSAAT, RSAAT2, TEKN, TEKN2, BARIZ) VALUES (:N, :K, :I, :T, :S1, "
                ":S2, :T1, :T2, :B)",
                {{"N", f.no}, {"K", f.kodu}, {"I", f.islah}, {"T", QDateTime(gun, QTime(0, 0))},
                 {"S1", timeValue(QTime(f.h1, f.m1))}, {"S2", timeValue(QTime(f.h2, f.m2))},
                 {"T1", QString::fromUtf8(f.tekn)}, {"T2", QString::fromUtf8(f.tekn2)},
                 {"B", QString::fromUtf8(f.ariza)}});
    }

    TfEkipTakipPlan* plan = EkipTakipPlanAc(nullptr, QStringLiteral("E"));
    // Moves the calendar explicitly to the day that holds the appointments, so the picture does
    // not rest on the form's opening date.
    plan->cxScheduler1->setDate(gun);
    vx::testing::shoot(plan, QDir(folder).filePath(QStringLiteral("ekiptakipplan.png")), QSize(1200, 1120));
    // The list of the day's appointments of the three technicians.
    plan->ToolButton1->click();
    // The cast skips the planner and other windows, so just the list form is saved.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfEkipTakipPlanLst*>(w))
            vx::testing::shoot(l, QDir(folder).filePath(QStringLiteral("ekiptakipplanlst.png")), QSize(1000, 420));
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("ekiptakipplan", shotPage);

} // namespace
