// Saves pictures of the trial balance (query, list, preview), the cost-centre status report,
// both monthly summaries and the cost-centre statement over a scratch firm: ledger_shots report OUTDIR.
#include "core/raporyazdir.h"
#include "core/sistemtablolari.h"
#include "core/hesapplani.h"
#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "framework/vxapplication.h"
#include "ledger/masrafdurumrap.h"
#include "ledger/mhhesapozeti.h"
#include "ledger/mhmizann.h"
#include "ledger/registerforms.h"
#include "reporting/reportengine.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

namespace {

using namespace vx;

namespace {

// Answers dialogs without a user: a message gets OK, an input box is refused, and a modal call
// turns into a picture of the report preview. The caller sets next before each print, since
// modal() builds the file name from it.
class ShotHost : public DialogHost {
public:
    explicit ShotHost(QString folder) : m_folder(std::move(folder)) {}
    QString next;
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    int modal(const QString&, const std::function<int()>&) override
    {
        // The preview is found by its object name among the top-level windows, so the title and
        // the callback go unused. If no such window exists, the call returns mrCancel and writes
        // no picture.
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("RaporOnizleme")) w = top;
        if (!w) return mrCancel;
        w->resize(1000, 800);
        w->show();
        // Showing a window only queues its layout and paint events; the repeated passes deliver
        // them before the grab, without a nested event loop that would wait for a user.
        for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
        w->grab().save(QDir(m_folder).filePath(next + QStringLiteral(".png")));
        w->hide();
        return mrCancel;
    }

private:
    QString m_folder;
};

} // namespace

// Returns 2 when no output folder is given and 0 at the end. The folder is argv[1], and it is
// created if it does not exist.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    ShotHost host(out);
    // Only the address is handed over. The host is declared before the firm and the forms on the
    // stack, so it is destroyed after them.
    setDialogHost(&host);
    raporYazdirSeam().install(raporYazdir);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "PARL", "OKOD", "YVIEW", "MHHESAPPLAN",
                       "MHMASRAF", "MHFISH", "MHFISM"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU IN ('L_MHMIZAN', 'R_MUH_MIZAN_RAPORU', 'R_MUH_MASRAF_DURUM', 'R_MUH_MASRAF_EKSTRE')");
    testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    // Runs once the tables exist and the YVIEW rows are copied; voucherShotFirm keeps the same
    // order.
    u4ViewlariOlustur(db);
    // The sample lines run from 1 January to 1 June 2026, so all of them lie before this date and
    // in its year.
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // Dots separate the levels of a code, and each parent has its own row: 100.01.001 comes with
    // 100.01 and 100. Accounts 600 and 770 have no children and take lines directly.
    const char* const accounts[][2] = {{"100", "KASA"}, {"100.01", "TL KASASI"}, {"100.01.001", "MERKEZ KASA"},
                                       {"120", "ALICILAR"}, {"120.01", "YURT İÇİ ALICILAR"},
                                       {"120.01.001", "Anadolu Makina San. A.Ş."}, {"120.01.002", "Ege Tekstil Ltd."},
                                       {"600", "YURT İÇİ SATIŞLAR"}, {"770", "GENEL YÖNETİM GİDERLERİ"}};
    for (const auto& a : accounts)
        db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES (:K, :A)",
                {{"K", QString::fromUtf8(a[0])}, {"A", QString::fromUtf8(a[1])}});
    const char* const centres[][2] = {{"GENEL", "Genel Yönetim"}, {"GENEL.01", "İdari İşler"}, {"URETIM", "Üretim"},
                                      {"URETIM.01", "Kesimhane ve Hazırlık Atölyesi"}, {"URETIM.02", "Montaj"}};
    for (const auto& c : centres)
        db.exec("INSERT INTO MHMASRAF (MASMERKOD, MASMERADI, AKTIF) VALUES (:K, :A, 'E')",
                {{"K", QString::fromUtf8(c[0])}, {"A", QString::fromUtf8(c[1])}});
    // Called after the accounts and the cost centres are inserted and before any form opens.
    mhKodSeviyeleriDoldur();
    // Each line fills one side only. Debits come to 50950 and credits to 25350; the gap of 25600
    // is the opening 25000 plus the last 600, which have no counter line.
    const struct {
        const char* tur;
        int ay, gun;
        const char* hesap;
        const char* masraf;
        double borc, alacak;
        const char* aciklama;
    } lines[] = {{"51", 1, 1, "100.01.001", "", 25000, 0, "Açılış"},
                 {"52", 1, 12, "100.01.001", "", 12000, 0, "Anadolu Makina tahsilat"},
                 {"54", 1, 12, "120.01.001", "", 0, 12000, "Anadolu Makina tahsilat"},
                 {"54", 2, 3, "120.01.002", "", 8400, 0, "Ege Tekstil fatura"},
                 {"54", 2, 3, "600", "", 0, 8400, "Ege Tekstil fatura"},
                 {"53", 3, 15, "770", "GENEL.01", 1750, 0, "Kırtasiye"},
                 {"53", 3, 15, "100.01.001", "", 0, 1750, "Kırtasiye"},
                 {"54", 4, 20, "770", "URETIM.01", 3200, 0, "Bakım onarım"},
                 {"54", 4, 20, "120.01.002", "", 0, 3200, "Bakım onarım"},
                 {"55", 5, 5, "770", "URETIM.02", 600, 0, "Özel gider"}};
    int refno = 0;
    for (const auto& l : lines) {
        // One counter serves as both REFNO and FISNO, so even two halves of a posting become
        // separate vouchers, numbered 1 to 10. The placeholder line below uses 99 and cannot
        // collide with them.
        ++refno;
        db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, HESAPKODU, MASMERKOD, ACIKLAMA, BORCTL, ALACAKTL) "
                "VALUES (:R, :R, :F, :T, :H, :M, :A, :B, :C)",
                {{"R", refno}, {"F", l.tur}, {"T", QDateTime(QDate(2026, l.ay, l.gun), QTime(0, 0))},
                 {"H", QString::fromUtf8(l.hesap)}, {"M", QString::fromUtf8(l.masraf)}, {"A", QString::fromUtf8(l.aciklama)},
                 {"B", l.borc}, {"C", l.alacak}});
    }
    // A line the integration posted to its placeholder: listed, and in the totals line.
    db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, HESAPKODU, ACIKLAMA, BORCTL, ALACAKTL) "
            "VALUES (99, 99, '52', :T, 'XXX', 'Muh.kodu boş', 1250, 0)",
            {{"T", QDateTime(QDate(2026, 6, 1), QTime(0, 0))}});
    registerLedgerForms();

    Tfmhmizann* m = mhMizannAc();
    // Chosen before the first picture, so the query, the list and the preview all work with the
    // same setting.
    m->ComboBox1->setCurrentIndex(3);
    testing::shoot(m, out + "/ledger-mizan-sorgu.png", QSize(900, 560));
    m->tbListeClick();
    testing::shoot(m, out + "/ledger-mizan-liste.png", QSize(900, 560));
    // Has to precede the click, because the host reads the name while the print call is still
    // running.
    host.next = QStringLiteral("ledger-mizan-onizleme");
    m->tbRapor1Click();

    TfMasrafDurumRap d;
    d.FormShow();
    testing::shoot(&d, out + "/ledger-masrafdurum.png", QSize(520, 260));
    host.next = QStringLiteral("ledger-masrafdurum-onizleme");
    d.ToolButton1Click();

    // The lines under 100 are all on 100.01.001: 37000 debit in January and 1750 credit in March.
    TfmhHesapOzeti h(QStringLiteral("100"));
    h.FormShow();
    testing::shoot(&h, out + "/ledger-hesapozeti.png", QSize(640, 470));
    TfMasrafHesapOzeti mo;
    // This form gets its centre through Hesapla instead of the constructor. URETIM has no lines of
    // its own; its sub-centres hold 3200 in April and 600 in May.
    mo.Hesapla(QStringLiteral("URETIM"));
    testing::shoot(&mo, out + "/ledger-masrafozeti.png", QSize(640, 470));

    TfMasrafEkstresi e(QStringLiteral("URETIM"));
    e.FormShow();
    testing::shoot(&e, out + "/ledger-masrafekstre.png", QSize(520, 240));
    host.next = QStringLiteral("ledger-masrafekstre-onizleme");
    e.ToolButton1Click();
    return 0;
}

// The initialiser runs at program start and ties the word report to shotPage. Nothing reads the
// constant, hence the attribute.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("report", shotPage);

} // namespace
