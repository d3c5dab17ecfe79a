// Saves pictures of the journal, numbering and subsidiary-ledger dialogs and the first page
// of a printed journal over a scratch firm: ledger_shots defterler OUTDIR.
#include "core/sistemtablolari.h"
#include "core/db/database.h"
#include "framework/vxapplication.h"
#include "ledger/mhkebirkasa.h"
#include "ledger/mhmuavindefteri.h"
#include "ledger/mhyevmiyedefteri.h"
#include "ledger/mhyevmiyenover.h"
#include "ledger/registerforms.h"
#include "reporting/reportengine.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include "framework/unboundedits.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>

#include <functional>

namespace {

using namespace vx;

// The tables come first, then the delivered report and view rows, then u4ViewlariOlustur(), and
// only after these the session, the entries and the dialogs that read them.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "YVIEW", "MHHESAPPLAN",
                       "MHMASRAF", "MHFISH", "MHFISM", "DOVIZ", "STKFISTIP", "SERVIS"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU LIKE 'R_MUH_%' OR RKODU = 'R_DEFTERI_KEBIR'");
    testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    u4ViewlariOlustur(db);
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES ('54', 'Mahsup Fişi')");
    // Code, main account and name. The second value fills both the main and the parent account, so
    // a main account such as 100 is its own parent, and 100.01 hangs under 100.
    const char* const accounts[][3] = {{"100", "100", "KASA"}, {"100.01", "100", "TL KASASI"}, {"120", "120", "ALICILAR"},
                                       {"120.01", "120", "YURT İÇİ ALICILAR"}, {"320", "320", "SATICILAR"},
                                       {"320.01", "320", "YURT İÇİ SATICILAR"}, {"600", "600", "YURT İÇİ SATIŞLAR"},
                                       {"600.01", "600", "MAL SATIŞLARI"}};
    for (const auto& a : accounts)
        db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, ANAHESAPKODU, USTHESAPKODU, HESAPADI) VALUES (:K, :A, :A, :N)",
                {{"K", QString::fromUtf8(a[0])}, {"A", QString::fromUtf8(a[1])}, {"N", QString::fromUtf8(a[2])}});
    for (int i = 0; i < 30; ++i) {
        // Spreads the vouchers over the year: i = 0 gives 1 January, 11 gives 12 December and 12
        // gives 13 January. The day never passes 27, so the date is valid in February too. Journal
        // numbers follow i and therefore not the dates.
        const QDateTime t(QDate(2026, 1 + i % 12, 1 + i % 27), QTime(0, 0));
        db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, YEVMIYENO, EVRAKNO) VALUES (:F, '54', :T, :Y, :E)",
                {{"F", i + 1}, {"T", t}, {"Y", i + 1}, {"E", QStringLiteral("M%1").arg(i + 1, 5, 10, QLatin1Char('0'))}});
        // Every voucher balances: the debit of 1180 + 10i equals the credits of 1000 + 10i and
        // 180. For i = 3 that is 1210 against 1030 and 180. Keep this when changing amounts, or
        // the totals of the books will differ.
        const struct { const char* k; double b, a; } lines[] = {{"120.01", 1180.0 + i * 10, 0}, {"600.01", 0, 1000.0 + i * 10},
                                                                {"320.01", 0, 180}};
        int s = 0;
        for (const auto& l : lines) {
            // Counts from 1 within the voucher and also makes the line's REFNO: voucher 2 gets 21,
            // 22 and 23. That stays unique for up to nine lines a voucher.
            ++s;
            db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, SATIRNO, BA, HESAPKODU, ACIKLAMA, BORCTL, ALACAKTL) "
                    "VALUES (:R, :F, '54', :T, :S, :B, :K, :A, :BT, :AT)",
                    {{"R", (i + 1) * 10 + s}, {"F", i + 1}, {"T", t}, {"S", s}, {"B", l.b > 0 ? 0 : 1}, {"K", l.k},
                     {"A", QStringLiteral("Satış faturası %1").arg(i + 1)}, {"BT", l.b}, {"AT", l.a}});
        }
    }

    // Each report goes into its PDF and its first pages into pictures.
    const auto pdfIle = [&](const QString& ad, int sayfa, const std::function<void()>& bas) {
        const QString pdf = out + "/ledger-" + ad + ".pdf";
        // While undo lives, each print request is copied and turned into a PDF under the given
        // name, whatever output the dialog chose. The redirect ends when the lambda returns, so
        // bas() has to print before that.
        auto undo = raporYazdirSeam().scoped([pdf](const RaporYazdirIstegi& r) {
            RaporYazdirIstegi p = r;
            p.Cikti = RaporCikti::Pdf;
            p.Dosya = pdf;
            raporYazdir(p);
        });
        bas();
        // Runs after the printing, as it reads the finished PDF. The call waits until pdftoppm has
        // ended; the tool must be on the search path. It writes pages 1 to sayfa at 80 dots per
        // inch.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QString::number(sayfa), pdf, out + "/ledger-" + ad + "-page"});
    };
    auto* y = new TfmhYevmiyeDefteri_Sorgu;
    testing::shoot(y, out + "/ledger-yevmiye-dialog.png");
    // Set after the picture, so the dialog is shown as it opens while the printed journal uses the
    // changed value.
    y->aCalcEdit1->setValue(5);
    pdfIle(QStringLiteral("yevmiye"), 2, [y] { y->BitBtn1Click(); });
    // Only its picture is taken; the numbering itself is not run, so the vouchers keep the journal
    // numbers given above.
    auto* n = new TfmhYevmiyeNo_Ver;
    testing::shoot(n, out + "/ledger-yevmiyeno-dialog.png");
    auto* m = new TfmhMuavinDefteri_Sorgu;
    // Set before the picture, unlike Edit2, which is filled afterwards and affects just the
    // printed report.
    m->HesapKodu = QStringLiteral("120.01");
    testing::shoot(m, out + "/ledger-muavin-dialog.png");
    m->Edit2->setText(QStringLiteral("600.01"));
    pdfIle(QStringLiteral("muavin"), 1, [m] { m->BitBtn1Click(); });
    // Printed as it opens, with nothing filled in.
    auto* k = new TfmhKebirDefteri_Sorgu;
    testing::shoot(k, out + "/ledger-kebir-dialog.png");
    pdfIle(QStringLiteral("kebir"), 1, [k] { k->BitBtn1Click(); });
    // Has to be stored before the dialog is made, so that it can already find it. 120.01 is used
    // because each voucher has a line on it, while the cash accounts 100 and 100.01 have no
    // entries here.
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'MUH_KASAKODU', '120.01')");
    auto* c = new TfmhKasaDefteri_Sorgu;
    testing::shoot(c, out + "/ledger-kasa-dialog.png");
    c->Edit1->setText(QStringLiteral("120.01"));
    pdfIle(QStringLiteral("kasa"), 1, [c] { c->BitBtn1Click(); });
    return 0;
}

// The name is the one given on the command line of ledger_shots. The anonymous namespace lets
// other pages use the same names shotPage and registered without a clash.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("defterler", shotPage);

} // namespace
