// Saves pictures of a BS form on both its pages with fetched lines, the reconciliation letter's
// dialog and its preview, over a scratch firm: ledger_shots babs OUTDIR.
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "ledger/babsform.h"
#include "ledger/mhmutabakatformu.h"
#include "ledger/registerforms.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using namespace vx;

// Fills the firm, then works the form and the dialog through their own buttons and actions, taking
// pictures on the way. Returns 2 when no output directory is given.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::ScriptedDialogHost host;
    QTemporaryDir home;
    // Points the program's home at a temporary directory. home is declared before firm, so it is
    // destroyed after it and the directory lasts as long as the firm does.
    qputenv("VX5_HOME", home.path().toUtf8());
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "KART", "STKFIS", "SERVIS",
                       "EBEYANNAMEM", "EBEYANNAMEH"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('1396', '1397')");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_EBEYANNAMEM', 'L_BEYANH', 'R_MUTABAKATFORMU')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerLedgerForms();
    // The documents below lie on both sides of 5000: C001's three sales of 4000.60 pass it only
    // when added up, to 12001.80, while C003's single 3100 stays under it.
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('MUHASEBE', 'FORMBALIMIT', '5000')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('MUHASEBE', 'SERIKODU1', 'F')");
    db.exec("INSERT INTO SERVIS (FIRMAADI, FVERDAIRE, FVERNO, FIREMAIL, FIRTEL, FIRFAX, TICSICILNO) VALUES "
            "('Vorta Yazılım Ltd. Şti.', 'Kadıköy', '1234567890', 'info@vorta.com.tr', '2165551234', '2165551235', '98765')");
    // The tax numbers come in three shapes, with blanks, as plain digits and with country letters,
    // so the pictures show how each is handled.
    const char* const cards[][4] = {{"C001", "Anadolu Gıda A.Ş.", "Türkiye", "111 222 3334"},
                                    {"C002", "Boğaziçi İnşaat Ltd.", "Türkiye", "2223334445"},
                                    {"C003", "Çınar Mobilya", "Türkiye", "3334445556"},
                                    {"C004", "Müller GmbH", "Almanya", "DE4445556"}};
    for (const auto& c : cards)
        db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ULKE, VNUMARA, ADRES, SEMT, SEHIR, TELEFON, EMAIL, VDAIRE) VALUES "
                "(:K, 'K', :F, :U, :V, 'Bağdat Cad. 12', 'Kadıköy', 'İSTANBUL', '2163334455', 'muhasebe@ornek.com', 'Göztepe')",
                {{"K", QString::fromUtf8(c[0])}, {"F", QString::fromUtf8(c[1])}, {"U", QString::fromUtf8(c[2])},
                 {"V", QString::fromUtf8(c[3])}});
    int fis = 0;
    // The running number gives both FISNO and the document number, so the first call writes 1 and
    // F1. The total is the net amount plus 20 percent: 8250 becomes 9900.
    const auto doc = [&](const char* kodu, int day, const char* tur, double tutar) {
        ++fis;
        db.exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO, TARIH, ARATUTAR, GENTOP) VALUES (:N, :T, :K, :E, :D, :A, :G)",
                {{"N", fis}, {"T", QString::fromUtf8(tur)}, {"K", QString::fromUtf8(kodu)}, {"E", QStringLiteral("F%1").arg(fis)},
                 {"D", QDateTime(QDate(2026, 11, day), QTime(10, 0))}, {"A", tutar}, {"G", tutar * 1.2}});
    };
    doc("C001", 3, "Satış", 4000.60);
    doc("C001", 9, "Satış", 4000.60);
    doc("C001", 17, "Satış", 4000.60);
    doc("C002", 5, "Satış", 8250.00);
    doc("C002", 6, "İade Verilen", 1200.00);
    doc("C003", 12, "Satış", 3100.00);
    doc("C004", 21, "Satış", 15400.75);
    // The one purchase among the documents, for a card that also has sales in the same month.
    doc("C001", 22, "Alış", 2500.00);

    Tfbabsform* f = babsformAc(false, false, QStringLiteral("BS"), QString(), QString(), QString());
    f->btnyeni->click();
    // Year and month must match the documents above, which are all dated November 2026, or there
    // would be nothing to fetch.
    f->dSet.FieldByName("YIL").setValue(2026);
    f->dSet.FieldByName("AY").setValue("Kasim");
    f->dSet.FieldByName("BDSOYAD").setValue("Öztürk");
    f->dSet.FieldByName("BDAD").setValue("Ayşe");
    f->dSet.FieldByName("BDTEL").setValue("2165550000");
    // The header is posted before the lines are fetched, and the form is posted once more after
    // the last picture, before it is deleted.
    f->btnpost->click();
    f->VeriAl1->trigger();
    f->PageGiris->setCurrentWidget(f->TabGiris1);
    testing::shoot(f, out + "/ledger-bs-formu-genel.png", QSize(980, 640));
    f->PageGiris->setCurrentWidget(f->tsDuzenleme);
    testing::shoot(f, out + "/ledger-bs-formu-duzenleme.png", QSize(980, 640));
    f->PageGiris->setCurrentWidget(f->tsSatirlar);
    testing::shoot(f, out + "/ledger-bs-formu-satirlar.png", QSize(980, 640));
    f->btnpost->click();
    // The form is made on the heap and freed by hand while the firm's database is still there.
    delete f;

    Tfmhmutabakatformu d;
    // Called directly because the dialog is not opened through its usual path. The dates and the
    // card are set after it, so they are what the picture shows.
    d.FormShow();
    d.aDateEdit1->setDate(QDate(2026, 11, 1));
    d.aDateEdit2->setDate(QDate(2026, 11, 30));
    d.Edtkart->setText(QStringLiteral("C001"));
    testing::shoot(&d, out + "/ledger-mutabakat-formu.png");
    // Sends print requests on to the report engine for as long as engine lives; it has to be in
    // place before the button is clicked.
    auto engine = raporYazdirSeam().scoped([](const RaporYazdirIstegi& r) { raporYazdir(r); });
    // Answers the preview while the click below is still running, since a modal window would
    // otherwise wait for a user. It finds the window by object name among the top-level widgets,
    // takes its picture, hides it and returns mrCancel. It must be set before the click.
    host.onModal("RaporOnizleme", [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("RaporOnizleme")) {
                testing::shoot(top, out + "/ledger-mutabakat-onizleme.png", QSize(900, 1000));
                top->hide();
            }
        return int(mrCancel);
    });
    d.BitBtn2->click();
    host.clear();
    host.dropAnswers();
    return 0;
}

// The initialiser runs while the program starts up and enters the page under its name; the
// variable exists only to make that call happen.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("babs", shotPage);

} // namespace
