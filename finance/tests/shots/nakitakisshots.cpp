// Saves pictures of the cash-flow list (options and the daily page with a red row), the
// weekly detail print, the estimated-income form with its automatic-creation dialog and the
// payment-plan follow-up over a scratch firm: finance_shots nakitakis OUTDIR.
#include "finance/nakitakislst.h"
#include "finance/odemepln2list.h"
#include "finance/odemepln_haftalik.h"
#include "finance/registerforms.h"
#include "finance/tahminigelirgider.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QProcess>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace vx;

// Returns 2 without an output directory, otherwise 0. The rows are written first, then the session
// is set, and the forms are opened last, because they show what they find in both.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "PARL", "PARL2", "OKOD",
                       "KART", "DOVIZ", "KUR", "KASAH", "KASAM", "BANKA", "BANKAH", "CARIHAR", "CARIHARGG", "CEKM", "CEKH",
                       "STKFIS", "KKM", "KKH", "KRM", "KRH", "ODEMEPLNM", "ODEMEPLNH"});
    Database& db = firm.db();
    // Here YITML is limited to the rows of one XOBJ, while YRAPHARM is copied whole.
    testing::copyDeliveredRows(db, "YITML", "XOBJ='1405'");
    testing::copyDeliveredRows(db, "YRAPHARM", "1=1");
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL'), ('EUR')");
    db.exec("INSERT INTO KART (KODU, FIRMA, ADRES, SEMT, TELEFON) VALUES ('ANK01', 'Anadolu Yapı A.Ş.', 'Atatürk Bulvarı 12', "
            "'Çankaya', '0312 444 10 10'), ('IZM02', 'Ege Tekstil Ltd.', 'Kordon 5', 'Alsancak', '0232 555 20 20')");
    db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('GARANTI', 'Garanti Ostim', 'B', 'TL')");
    // Midnight of a day in 2026, given as month and day: d(12, 21) is 21 December 2026, 00:00.
    const auto d = [](int m, int g) { return QDateTime(QDate(2026, m, g), QTime(0, 0)); };
    // Both cash rows share the one bound date. Together with the bank row below they come to 18500
    // - 4200 + 42000 = 56300, which the first expected expense, 65000 on 21 December, exceeds by
    // 8700.
    db.exec("INSERT INTO KASAH (KREFNO, KASAKOD, KA, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI) VALUES "
            "(1, 'KASA', 'K', :D, 'A', 18500, 18500, 'TL', 'N'), (2, 'KASA', 'K', :D, 'B', 4200, 4200, 'TL', 'N')",
            {{"D", d(12, 1)}});
    db.exec("INSERT INTO BANKAH (BREFNO, BKODU, TARIH, BA, TUTAR, TUTARTL, DOVKOD, HESTUR) VALUES "
            "(1, 'GARANTI', :D, 'B', 42000, 42000, 'TL', 'ACHS')",
            {{"D", d(12, 2)}});
    // Expected movements, 'A' for income and 'B' for expense, dated after the working day of 19
    // December. Three of them name no account, so the list also has rows with an empty KODU.
    const std::tuple<int, QDateTime, const char*, double, const char*, const char*> rows[] = {
        {1, d(12, 21), "B", 65000, "", "Maaş ödemeleri"}, {2, d(12, 22), "A", 12000, "ANK01", "Hakediş tahsilatı"},
        {3, d(12, 24), "B", 9500, "", "Kira"},           {4, d(12, 26), "A", 30000, "IZM02", "Peşin satış"},
        {5, d(12, 27), "A", 7500, "", "Hurda satışı"},   {6, d(12, 31), "B", 14000, "", "SGK primi"}};
    for (const auto& [no, t, ba, tutar, kodu, aciklama] : rows)
        db.exec("INSERT INTO CARIHARGG (REFNO, TARIH, KODU, BA, DOVKOD, TUTAR, TUTARTL, ACIKLAMA) VALUES (:N, :T, :K, :B, "
                "'TL', :U, :U, :A)",
                {{"N", no}, {"T", t}, {"K", QLatin1String(kodu)}, {"B", QLatin1String(ba)}, {"U", tutar},
                 {"A", QString::fromUtf8(aciklama)}});
    db.exec("INSERT INTO ODEMEPLNM (ODMFISNO, KODU, FATNO, EVRAKNO, ACIKLAMA) VALUES (1, 'ANK01', 101, 'FTR-2026-101', "
            "'Proje hakedişi'), (2, 'IZM02', 0, '', 'Kumaş siparişi')");
    // Plan 1 has two instalments in TL and plan 2 one in EUR. VADE and TAHSILTARIH share a
    // parameter, so the two dates are equal on each row, and all three fall before the working
    // day. Only the first instalment carries a group.
    db.exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, TUTAR, DOVKOD, OTURU, TAHSILTARIH, FISTURU, TAHGRUBU) VALUES "
            "(11, 1, :A, 25000, 'TL', 'N', :A, 'Satış', 'BOLGE1'), (12, 1, :B, 25000, 'TL', 'C', :B, 'Satış', NULL), "
            "(13, 2, :C, 4000, 'EUR', 'N', :C, 'Satış', NULL)",
            {{"A", d(11, 30)}, {"B", d(12, 10)}, {"C", d(12, 15)}});
    db.exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('TAHGRUBU', 'BOLGE1'), ('TAHGRUBU', 'BOLGE2')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    // The session's own date is set to the same day as the scope's, at midnight.
    session().OturumTarihi = QDateTime(QDate(2026, 12, 19), QTime(0, 0));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    testing::ScriptedDialogHost dialogs;
    registerFinanceForms();

    TfNakitAkisLst* list = NakitAkisLstAc();
    testing::shoot(list, out + "/nakitakis-secenekler.png", QSize(1100, 560));
    // The list is run before the daily and weekly pages are photographed and before its gunluk is
    // handed to the weekly detail form below.
    list->tbListeClick();
    testing::shoot(list, out + "/nakitakis-gunluk.png", QSize(1100, 560));
    // Page indexes count from zero, so this is the third page.
    list->PageControl1->setCurrentIndex(2);
    testing::shoot(list, out + "/nakitakis-haftalik.png", QSize(1100, 400));

    Tfodemepln_haftalik* hafta = odemepln_haftalikAc(list->gunluk);
    testing::shoot(hafta, out + "/haftalik-detay-form.png");
    // A Wednesday. The calendar week around it, 21 to 27 December, holds five of the six expected
    // movements; the one of 31 December lies outside.
    hafta->Tarih->setDate(QDate(2026, 12, 23));
    {
        // Turns the print started by ToolButton3Click into a PDF: the request is copied because it
        // is const, then given PDF output and a file name. The redirection ends with this block,
        // after the click and before the PDF is converted.
        auto pdf = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
            RaporYazdirIstegi p = r;
            p.Cikti = RaporCikti::Pdf;
            p.Dosya = out + "/haftalik-detay.pdf";
            raporYazdir(p);
        });
        hafta->ToolButton3Click();
    }
    QProcess::execute("pdftoppm", {"-png", "-r", "70", "-singlefile", out + "/haftalik-detay.pdf", out + "/haftalik-detay"});

    Tftahminigelirgider* gelir = tahminigelirgiderAc({.ek = {{"tur", "A"}}});
    testing::shoot(gelir, out + "/tahmini-gelir-liste.png", QSize(900, 480));
    // The list has to stand on the row before the double-click handler opens it for entry; the
    // automatic creation further down then works on this saved row.
    gelir->qry->Locate("REFNO", 2);
    runGuarded([&] { gelir->DBGrid1DblClick(); });
    testing::shoot(gelir, out + "/tahmini-gelir-giris.png", QSize(900, 480));
    // Photographs the dialog through its global pointer while it is open. No button is clicked;
    // the handler just hands back 2 as the dialog's result.
    dialogs.onModal("Tftahminigelirgideroto", [&] {
        testing::shoot(ftahminigelirgideroto, out + "/tahmini-gelir-oto.png");
        return 2;
    });
    gelir->otomatikolustur->trigger();

    Tfodemepln2List* takip = odemepln2ListAc();
    // Moves the start date back to 1 January, well ahead of the earliest instalment on 30
    // November, before the list is run.
    takip->edTah1->setDate(QDate(2026, 1, 1));
    testing::shoot(takip, out + "/odemepln2list-sorgu.png", QSize(1100, 520));
    takip->tbListeClick();
    testing::shoot(takip, out + "/odemepln2list-liste.png", QSize(1100, 520));
    return 0;
}

// Registered during static initialization, so the page can be picked by name without being called
// from here.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("nakitakis", shotPage);

} // namespace
