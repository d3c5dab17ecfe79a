// Saves pictures of the manager dashboard, the daily and overall cash report forms with a
// daily cash preview, the cost-centre panel and a monthly cost-centre chart over a scratch
// firm: finance_shots cashreports OUTDIR.
#include "finance/masrafbaksor.h"
#include "finance/registerforms.h"
#include "finance/sorgkasa.h"
#include "finance/sorgunkasa.h"
#include "finance/yonetici_konsolu.h"
#include "core/session.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QProcess>
#include <QSpinBox>

namespace {

using namespace vx;

namespace {

// Prints what the form hands the report engine into a PDF and a picture of its first page.
void printed(const QString& out, const QString& name, const std::function<void()>& run)
{
    // The copy changes only the output kind and the target file, so the form's own layout and data
    // go through to raporYazdir as requested. The hook is held by the local pdf and must stay in
    // scope while run() prints. The file name is fixed, so run() should print a single report: a
    // second one would go to the same file.
    auto pdf = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        RaporYazdirIstegi p = r;
        p.Cikti = RaporCikti::Pdf;
        p.Dosya = out + "/" + name + ".pdf";
        raporYazdir(p);
    });
    run();
    // execute waits for pdftoppm to finish, so the picture exists before the next step. With
    // -singlefile the result is exactly name.png, without a page number added, and -f 1 starts at
    // the first page. The tool must be on the search path.
    QProcess::execute("pdftoppm", {"-png", "-r", "70", "-f", "1", "-singlefile", out + "/" + name + ".pdf", out + "/" + name});
}

} // namespace

// Builds the scratch firm, fixes the session, then opens one form after another and saves its
// picture. The order matters: the forms read the tables and the session, so both must be filled
// before the first form opens. Returns 0 at the end and 2 when the output directory is missing.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Declared before everything that uses its database. Locals are destroyed in reverse order, so
    // the session scope and the stack forms below go first and the firm last.
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD", "YRAPHAR",
                       "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "PARL", "OKOD", "KART", "DOVIZ", "KUR",
                       "KASAH", "KASAM", "KASAMASRAF", "BANKA", "BANKAH", "CARIHAR", "CEKB", "CEKM", "CEKH", "STKFIS", "SIPM",
                       "TEKLIF", "KKM", "KRM", "KRH", "ODEMEPLNH", "GORUSMELER", "ARZ"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YRAPHARM", "1=1");
    // Builds a moment in 2026 from month, day and hour: d(12, 17, 9) is 17 December 09:00, and
    // d(12, 1) is midnight on 1 December.
    const auto d = [](int m, int g, int h = 0) { return QDateTime(QDate(2026, m, g), QTime(h, 0)); };
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('MERKEZ', 'Merkez Kasa')");
    // The first account is stamped on the session's day, 18 December, and the second three days
    // earlier, so a view of today and a view of the month have different rows to find.
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP, RECINSTAR) VALUES ('ANK01', 'Anadolu Yapı A.Ş.', 'K', :A), "
            "('IZM02', 'Ege Tekstil Ltd.', 'P', :B)",
            {{"A", d(12, 18, 15)}, {"B", d(12, 15)}});
    // Rows 2 to 4 lie on 17 December, the date given to the daily report below. Row 1 is earlier
    // and rows 5 and 6 are later, so there is data on both sides of that day. Both currencies
    // occur with both BA values.
    const std::tuple<int, QDateTime, const char*, double, const char*, const char*, const char*, const char*> kasa[] = {
        {1, d(12, 1), "A", 25000, "TL", "", "Açılış", "AC-1"},
        {2, d(12, 17, 9), "A", 12000, "TL", "ANK01", "Hakediş tahsilatı", "TH-17"},
        {3, d(12, 17, 11), "B", 1850, "TL", "", "Kırtasiye", "GD-4"},
        {4, d(12, 17, 14), "A", 600, "EUR", "IZM02", "Döviz tahsilat", "TH-18"},
        {5, d(12, 18, 10), "B", 4200, "TL", "", "Yemek gideri", "GD-5"},
        {6, d(12, 18, 16), "B", 150, "EUR", "", "Kargo", "GD-6"}};
    // TUTARTL is derived here: a EUR amount is multiplied by 35, so 600 becomes 21000 and 150
    // becomes 5250, while TL amounts stay as they are. Only the B rows carry a cost centre. The
    // descriptions hold Turkish letters and need fromUtf8; the codes are plain ASCII.
    for (const auto& [no, t, ba, tutar, dov, kodu, aciklama, evrak] : kasa)
        db.exec("INSERT INTO KASAH (KREFNO, KASAKOD, KA, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KODU, CACIKLAMA, CEVRAK, "
                "MASKOD) VALUES (:N, 'MERKEZ', 'K', :T, :B, :U, :L, :D, 'N', :K, :A, :E, :M)",
                {{"N", no}, {"T", t}, {"B", QLatin1String(ba)}, {"U", tutar},
                 {"L", QLatin1String(dov) == QLatin1String("EUR") ? tutar * 35 : tutar}, {"D", QLatin1String(dov)},
                 {"K", QLatin1String(kodu)}, {"A", QString::fromUtf8(aciklama)}, {"E", QLatin1String(evrak)},
                 {"M", QLatin1String(ba) == QLatin1String("B") ? QStringLiteral("GEN.OFIS") : QString()}});
    // GEN.OFIS hangs under GEN through USTMASKOD, and PAZ stands alone at the top. No row is
    // booked on GEN itself, so any figure for it has to come from its child.
    db.exec("INSERT INTO KASAMASRAF (MASKOD, MASADI, USTMASKOD) VALUES ('GEN', 'Genel Yönetim', ''), "
            "('GEN.OFIS', 'Ofis Giderleri', 'GEN'), ('PAZ', 'Pazarlama', '')");
    // One movement on the 10th of each month, with amounts that jump about so the monthly chart is
    // not flat: month 1 gives 1000 + 350 * 2 = 1700, month 2 gives 2400 and month 5 gives 1000.
    // Months 3, 6, 9 and 12 go to PAZ, the others to GEN.OFIS.
    for (int m = 1; m <= 12; ++m)
        db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, KA, ICINSI, TUTAR, TUTARTL, DOVKOD, MASKOD) VALUES "
                "(:N, :T, 'ANK01', 'B', 'C', 'F', :U, :U, 'TL', :M)",
                {{"N", m}, {"T", d(m, 10)}, {"U", 1000.0 + 350 * ((m * 7) % 5)}, {"M", m % 3 ? "GEN.OFIS" : "PAZ"}});
    // Number 20 keeps clear of the 1 to 12 used by the loop. This row has the opposite BA and no
    // MASKOD, so it belongs to no cost centre.
    db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, KA, ICINSI, TUTAR, TUTARTL, DOVKOD) VALUES "
            "(20, :T, 'ANK01', 'A', 'C', 'N', 8000, 8000, 'TL')",
            {{"T", d(12, 16)}});
    db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('GARANTI', 'Garanti Ostim', 'B', 'TL'), "
            "('KK01', 'Şirket Kartı', 'K', 'TL')");
    db.exec("INSERT INTO BANKAH (BREFNO, BKODU, TARIH, BA, TUTAR, TUTARTL, DOVKOD, HESTUR) VALUES "
            "(1, 'GARANTI', :A, 'B', 142000, 142000, 'TL', 'BCHS'), (2, 'GARANTI', :B, 'A', 38500, 38500, 'TL', 'ACHS'), "
            "(3, 'KK01', :B, 'A', 2500, 2500, 'TL', 'AKRK')",
            {{"A", d(11, 2)}, {"B", d(12, 2)}});
    // The sales slips leave gaps, for instance in March and May, and number 6 falls on the
    // session's day. The last row has another FISTURU, which gives the console a second kind of
    // slip.
    const std::tuple<int, const char*, QDateTime, double> fis[] = {
        {1, "Satış", d(1, 20), 182000.4}, {2, "Satış", d(2, 14), 96500}, {3, "Satış", d(4, 3), 210300},
        {4, "Satış", d(6, 9), 150000},    {5, "Satış", d(9, 1), 99000},  {6, "Satış", d(12, 18, 11), 134200},
        {7, "Alış", d(12, 17), 45000}};
    // FISTURU holds letters outside Latin-1, so it must be decoded with fromUtf8; QLatin1String
    // would turn each byte into a character of its own and the text would no longer match.
    for (const auto& [no, tur, t, tutar] : fis)
        db.exec("INSERT INTO STKFIS (FISNO, FISTURU, TARIH, ARATUTAR) VALUES (:N, :F, :T, :U)",
                {{"N", no}, {"F", QString::fromUtf8(tur)}, {"T", t}, {"U", tutar}});
    db.exec("INSERT INTO SIPM (SIPNO, KODU, FISTURU, TARIH, ARATUTAR) VALUES (1, 'ANK01', 'Alınan', :T, 56000)", {{"T", d(12, 16)}});
    // The two offers share a date but have opposite TAKIPTE and TEKKABUL values, so a count on
    // either flag finds exactly one.
    db.exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, TARIH, ARATUTAR, TAKIPTE, TEKKABUL) VALUES "
            "(1, 'ANK01', 'Verilen', :T, 74000, 'E', 'H'), (2, 'IZM02', 'Verilen', :T, 21000, 'H', 'E')",
            {{"T", d(12, 15)}});
    db.exec("INSERT INTO GORUSMELER (GORUSNO, TARIH, ISLAH) VALUES (1, :A, 'A'), (2, :B, 'T')", {{"A", d(10, 1)}, {"B", d(12, 18)}});
    db.exec("INSERT INTO ARZ (AFIS, GTARIH, ISLAH) VALUES (1, :A, 'B'), (2, :B, 'K')", {{"A", d(12, 1)}, {"B", d(12, 16)}});
    // The session day is fixed at 18 December 2026 to agree with the seeded dates instead of
    // following the clock.
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 18));
    session().OturumTarihi = QDateTime(QDate(2026, 12, 18), QTime(0, 0));
    const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
    // The loop bound must equal the length of codes. The order counts too, because the currencies
    // are stored by index and TL takes place 0.
    for (int i = 0; i < 4; ++i) session().DovizKodlari[i] = QString::fromLatin1(codes[i]);
    session().TutarOndalik = 2;
    // The EUR rate differs on purpose from the 35 used for the stored TUTARTL values: 600 EUR is
    // 21960 at this rate but 21000 in the cash rows.
    db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :T, 34.9), ('EUR', :T, 36.6)", {{"T", d(12, 18)}});
    testing::ScriptedDialogHost dialogs;
    registerFinanceForms();

    Tfyonetici_konsolu* konsol = yonetici_konsoluAc();
    testing::shoot(konsol, out + "/yonetici-konsolu-bugun.png", QSize(1100, 780));
    // The same console is pictured twice, and this click is what makes the second picture differ
    // from the first, so it has to stay between the two shots.
    konsol->PngBitBtn3Click();
    testing::shoot(konsol, out + "/yonetici-konsolu-ay.png", QSize(1100, 780));

    auto* gunluk = new Tfsorgunkasa;
    gunluk->FormShow();
    // The inputs are set after FormShow, so nothing it fills in can replace them, and before the
    // print click, which has to see them.
    gunluk->KasaKod->setText("MERKEZ");
    gunluk->Tarih1->setDate(QDate(2026, 12, 17));
    testing::shoot(gunluk, out + "/gunluk-kasa-form.png");
    printed(out, "gunluk-kasa-onizleme", [&] { gunluk->ToolButton3Click(); });

    auto* genel = new Tfsorgkasa;
    // This form gets no inputs of its own: it is pictured and printed with whatever FormShow
    // leaves in it.
    genel->FormShow();
    testing::shoot(genel, out + "/genel-kasa-form.png");
    printed(out, "genel-kasa-onizleme", [&] { genel->ToolButton3Click(); });

    Tfmasrafbaksor bakiye;
    // One class serves all three cost-centre reports and Tur selects which. It is set before
    // FormShow so that the form already knows its variant when it prepares itself.
    bakiye.Tur = "Bakiye";
    bakiye.FormShow();
    testing::shoot(&bakiye, out + "/masraf-bakiye-panel.png");
    printed(out, "masraf-bakiye", [&] { bakiye.ToolButton3Click(); });
    bakiye.hide();
    Tfmasrafbaksor grafik;
    grafik.Tur = "AylikGrafik";
    grafik.FormShow();
    testing::shoot(&grafik, out + "/masraf-grafik-panel.png");
    printed(out, "masraf-grafik", [&] { grafik.ToolButton3Click(); });
    grafik.hide();
    Tfmasrafbaksor aylik;
    aylik.Tur = "AylikBakiye";
    // This variant is only printed; its panel is not pictured, so there is no shoot call and
    // nothing to hide.
    aylik.FormShow();
    printed(out, "masraf-aylik", [&] { aylik.ToolButton3Click(); });
    return 0;
}

// The initialiser runs at program start and enters the page under its command word. The variable
// exists only for that side effect, hence maybe_unused.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("cashreports", shotPage);

} // namespace
