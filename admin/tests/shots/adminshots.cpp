// Shows one tool window for a screenshot:
// admin_shots admin depo|depokart|depolist|depomenu|gecmis|temsilci|hakkinda|vade|ozlusoz|devir|yedek|ozelkod|hesaplist|klasik,
// over a scratch firm with a few rows. Quits after a few seconds.
#include "framework/unboundedits.h"
#include "framework/dblookupedit.h"
#include "admin/backupdb.h"
#include "admin/depo.h"
#include "framework/u4listold.h"
#include "framework/logview.h"
#include "core/db/schema.h"
#include "core/u4genel.h"
#include <QTabWidget>
#include "admin/carikart_temdeg.h"
#include "admin/devir.h"
#include "admin/firmaac.h"
#include "admin/hakkinda.h"
#include "admin/mhhesaplist.h"
#include "admin/ozelkod.h"
#include "core/params.h"
#include "admin/ozlusoz.h"
#include "framework/plainform.h"
#include "admin/sordepodurum.h"
#include "admin/vadehesap.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTimer>

namespace {

using namespace vx;

// Takes the page name from argv[1] and an optional picture file from argv[2]; without a page name
// it returns 2, otherwise the exit code of the event loop. The rows common to the pages are
// written first, then one branch adds what its window needs and builds it. The application object
// has to come before any widget.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString which = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"DEPO", "STOK", "STOKHAR", "OZLUSOZ", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI",
                       "YKILIT", "YITML", "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "YOKOD",
                       "PARL", "BACKUPJOB"});
    Database& db = firm.db();
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MRK', 'Merkez Depo')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('SUB', 'Şube Deposu')");
    const char* items[][2] = {{"VD-100", "Vida M6 x 20"}, {"SM-200", "Somun M6"}, {"PL-300", "Pul 6 mm"},
                              {"CV-400", "Civata M8 x 40"}};
    // Counts on over all items and depots, from 1 to 24, because REFNO numbers the movements of
    // the whole table.
    int refno = 0;
    for (const auto& it : items) {
        db.exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES (:K, :C)", {{"K", it[0]}, {"C", QString::fromUtf8(it[1])}});
        // Each depot gets three movements of the item, the third with C in GC and the others with
        // G. The braced list is evaluated from left to right, so quantity and date already use the
        // raised number: REFNO 7 gives 250 * (7 % 5 + 1) = 750 on 8 March 2025. The remainder by
        // 28 keeps the day valid in any month.
        for (const char* depo : {"MRK", "SUB"})
            for (int i = 0; i < 3; ++i)
                db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH) VALUES"
                        " (:R, :S, :D, :G, :M, 1, :T)",
                        {{"R", ++refno}, {"S", it[0]}, {"D", depo}, {"G", i == 2 ? "C" : "G"},
                         {"M", 250.0 * (refno % 5 + 1)}, {"T", QDateTime(QDate(2025, 3, refno % 28 + 1), QTime(9, 0))}});
    }
    db.exec("INSERT INTO OZLUSOZ (REFNO, ACIKLAMA, SOZSAHIBI) VALUES (1, 'Damlaya damlaya göl olur.', 'Atasözü')");
    // Most windows below are built without a database argument, so the session has to point at the
    // scratch firm before the first of them is made.
    testing::SessionScope scope(db);
    session().TutarOndalik = 2;

    db.exec("INSERT INTO YOKOD (FALAN, GRUP, SIRA, ACIKLAMA, BOY) VALUES ('GSRV', 'S', '00', 'Servis', 0)");
    db.exec("INSERT INTO YOKOD (FALAN, GRUP, SIRA, ACIKLAMA, BOY, USTFALAN) VALUES ('KAZAN', 'S', '01', 'Kazan Tipi', 3, 'MARKA')");
    // Each string holds code and text, split at the bar: "DK|Duvar tipi kombi" becomes OKOD DK
    // with that description. All three go under KAZAN, the group that the ozelkod page opens.
    for (const char* k : {"DK|Duvar tipi kombi", "YT|Yer tipi kazan", "KD|Kondensing kazan"}) {
        const QStringList p = QString::fromUtf8(k).split(u'|');
        db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA, USTOKOD) VALUES ('KAZAN', :K, :A, 'ECA')", {{"K", p[0]}, {"A", p[1]}});
    }
    // The column types come from the connection's dialect, so the statement below is not tied to
    // one database system.
    const auto& dl = db.dialect();
    // Despite its name this is created as an ordinary table, which lets the rows be inserted
    // directly.
    db.exec("CREATE TABLE MHHESAPPLANVIEW (HESAPKODU " + dl.columnType(u'V', 20) + ", HESAPADI " + dl.columnType(u'V', 100)
            + ", AKTIF " + dl.columnType(u'C', 1) + ", ALT " + dl.columnType(u'C', 1) + ")");
    // The parts are code, name and ALT. A closing bar still yields an empty third part, so p[2]
    // exists for every row: "100|Kasa|" splits into "100", "Kasa" and "". Only the accounts with
    // three-part codes carry the X.
    for (const char* a : {"100|Kasa|", "100.01|TL Kasası|", "100.01.001|Merkez Kasa|X", "100.01.002|Şube Kasası|X",
                          "120|Alıcılar|", "120.01|Yurt İçi Alıcılar|", "120.01.001|Müşteri A|X", "320|Satıcılar|",
                          "320.01|Yurt İçi Satıcılar|", "320.01.001|Tedarikçi B|X"}) {
        const QStringList p = QString::fromUtf8(a).split(u'|');
        db.exec("INSERT INTO MHHESAPPLANVIEW (HESAPKODU, HESAPADI, AKTIF, ALT) VALUES (:K, :A, 'E', :L)",
                {{"K", p[0]}, {"A", p[1]}, {"L", p[2]}});
    }
    // Owns whichever window is built. It is declared after the firm and the session scope, so the
    // window is destroyed before either of them.
    std::unique_ptr<QWidget> w;
    if (which == QLatin1String("depo")) {
        auto* f = sordepodurumAc(QString());
        // Calls the button's handler directly, so the picture shows the window after that step and
        // not as it first opens.
        f->ToolButton4Click();
        w.reset(f);
    } else if (which == QLatin1String("depokart")) {
        // The design of the entry page and of the list is copied before depoAc, which opens the
        // window that uses them.
        testing::copyDeliveredRows(db, "YITML", "XOBJ = '0405'");
        testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_DEPO'");
        auto* f = depoAc();
        // The double click opens the row under the cursor, so the depot has to be located first.
        f->qry->Locate("DEPOKOD", "MRK");
        f->DBGrid1DblClick();
        // Detaching the window from any parent makes it a top-level window with the unique_ptr as
        // its only owner. Changing the parent also hides a widget, which the show() near the end
        // makes good.
        f->setParent(nullptr);
        w.reset(f);
    } else if (which == QLatin1String("depolist") || which == QLatin1String("depomenu")) {
        // The list page at the form's own width, or the entry page with "İşlemler" open.
        testing::copyDeliveredRows(db, "YITML", "XOBJ = '0405'");
        testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_DEPO'");
        auto* f = depoAc();
        f->setParent(nullptr);
        f->resize(600, 460);
        if (which == QLatin1String("depomenu")) {
            f->qry->Locate("DEPOKOD", "MRK");
            f->DBGrid1DblClick();
            // The menu is opened from a timer, once the event loop runs and the window is on the
            // screen. 600 ms lies before the 1200 ms at which a picture is saved. With f as
            // context, the call is dropped if the window has gone.
            QTimer::singleShot(600, f, [f] { f->btnDropDownClick(); });
        }
        w.reset(f);
    } else if (which == QLatin1String("gecmis")) {
        // The history viewer of a depot on its "Geçmiş Bilgisi" page.
        testing::copyDeliveredRows(db, "YITML", "XOBJ = '0405'");
        testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_DEPO'");
        // The structure of the history table is derived from the delivered definition of DEPO, so
        // it has to exist before the row is inserted below.
        createTable(db, revisionSchema(readTableSchema(*testing::openSysdef(), "DEPO")));
        // The field descriptions of DEPO are reused for the history table, with SIRA raised by six
        // to leave 1 to 6 for the six LOG fields added next. If that list grows, the offset has to
        // grow with it.
        db.exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) SELECT PRJKOD, 'DEPO_LOG', SIRA+6, SADI, "
                "SACIK, TIP, BOY FROM YSAHA WHERE DOSYA = 'DEPO'");
        int sira = 1;
        for (const char* c : {"LOGREFNO|F", "LOGREFNOUST|F", "LOGUSER|V", "LOGTARIH|D", "LOGTIP|V", "LOGACIK|T"}) {
            const QStringList p = QString::fromLatin1(c).split(u'|');
            db.exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) VALUES ('Vortanix5', 'DEPO_LOG', :S, "
                    ":N, :N, :T, 10)",
                    {{"S", sira++}, {"N", p[0]}, {"T", p[1]}});
        }
        // The entry carries the former name "Merkez", while the depot itself is now "Merkez Depo".
        // Its LOGTIP U passes the filter LOGTIP<>'R' given to the viewer.
        db.exec("INSERT INTO DEPO_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, LOGACIK, DEPOKOD, DEPOADI) "
                "VALUES (1, 0, '99', :T, 'U', 'Ad düzeltildi', 'MRK', 'Merkez')",
                {{"T", QDateTime(QDate(2025, 3, 14), QTime(10, 30))}});
        // Stands in for the query screen: it returns true at once with an empty condition, so no
        // dialog waits for input. It has to be set before the viewer is opened.
        queryScreenSeam() = [](const QString&, const QString&, QString& where, QString& top) {
            where.clear();
            top.clear();
            return true;
        };
        auto* f = LogViewMAc(QStringLiteral("Kayıt Geçmişi (Depo Kart Bilgileri)"), QStringLiteral("DEPO_LOG"), QString(),
                             QStringLiteral("0405"), QStringLiteral("LOGTIP<>'R'"), nullptr);
        f->setParent(nullptr);
        f->resize(560, 420);
        // The entry is opened first and the history page is brought to the front afterwards, so
        // that this page is the one in the picture.
        f->DBGrid1DblClick();
        f->PageGiris->setCurrentWidget(f->TabGecmis);
        w.reset(f);
    } else if (which == QLatin1String("klasik")) {
        testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_DEPO'");
        auto* f = new Tfu4listold(db);
        // The request is handed over before the window is shown. Unlike the depot card, this page
        // copies only the list description and no screen design.
        f->hazirla(ListeAcIstegi{"DEPO", "", "", "DEPOKOD", "", "", nullptr, "S", "", "Depolar"});
        w.reset(f);
    } else if (which == QLatin1String("temsilci")) {
        auto* f = new Tfcarikart_temdeg;
        // The fields are only filled in and the change is not started; KART is not among the
        // tables created above.
        f->Edit1->setText(QStringLiteral("P01"));
        f->Edit2->setText(QStringLiteral("P02"));
        f->edtBolgeKod->setText(QStringLiteral("MARMARA"));
        w.reset(f);
    } else if (which == QLatin1String("hakkinda")) {
        w.reset(new TFhakkinda);
    } else if (which == QLatin1String("vade")) {
        auto* f = new Tfvadehesap;
        // Shown before the fields are set, so whatever the window does on being shown comes first
        // and cannot replace these values. The two dates lie 15 days apart.
        f->show();
        f->aCalcEdit1->setText(QStringLiteral("30"));
        f->aDateEdit3->setDate(QDate(2025, 3, 1));
        f->aDateEdit4->setDate(QDate(2025, 3, 16));
        w.reset(f);
    } else if (which == QLatin1String("devir")) {
        auto* f = new Tfdevir;
        // The values are again set after showing, for the same reason as on the vade page.
        f->show();
        f->edtHedef->setText(QStringLiteral("VORTA2027"));
        f->edtDolar->setValue(32.5);
        f->edtEuro->setValue(35.25);
        w.reset(f);
    } else if (which == QLatin1String("firmaac")) {
        auto* f = new Tffirmaac;
        f->edtFirma->setText(QStringLiteral("VORTA2027"));
        f->edtServerName->setText(QStringLiteral("localhost"));
        w.reset(f);
    } else if (which == QLatin1String("yedek")) {
        auto* f = new TfBackupJob;
        f->MasterShow();
        w.reset(f);
    } else if (which == QLatin1String("ozelkod")) {
        auto* f = new Tfozelkod;
        // The group is set before MasterShow, so it is known when the window is prepared; the
        // double click then opens a row of the list.
        f->Falan = QStringLiteral("KAZAN");
        f->MasterShow();
        f->DBGrid1DblClick();
        w.reset(f);
    } else if (which == QLatin1String("hesaplist")) {
        auto* f = new TfmhHesapList(QStringLiteral("0"), db);
        // Three of the accounts inserted above have codes that begin with 100.01.
        f->aramatext->setText(QStringLiteral("100.01"));
        w.reset(f);
    } else {
        // Any name not matched above ends up here, a mistyped one included. The saying inserted
        // earlier gives this window a text; without one it would close itself.
        w.reset(new Tfozlusoz);
    }
    // The unique_ptr deletes the window, so closing it must not delete it as well. The timer below
    // also still reads w when it fires.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->move(40, 40);
    w->show();
    // With a file name: the window is saved there once painted, then the program ends.
    if (argc > 2) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        // Capturing w by reference is sound because the timer fires inside app.exec(), while this
        // function's variables still exist. The delay gives the window time to be painted.
        QTimer::singleShot(1200, &app, [&w, path] {
            w->grab().save(path);
            QApplication::quit();
        });
    } else {
        QTimer::singleShot(5000, &app, &QApplication::quit);
    }
    return app.exec();
}

// The initialiser runs at program start and enters the page under its name; the variable is there
// only for this effect and is not read.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("admin", shotPage);

} // namespace
