// Saves pictures of the account cards and the rates grid over a scratch firm:
// accounts_shots OUTDIR.
#include "accounts/carikart2.h"
#include "accounts/kur.h"
#include "accounts/registerforms.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QApplication>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>

using namespace vx;

namespace {

void shoot(QWidget* w, const QString& path, QSize size = QSize(1100, 760))
{
    w->resize(size);
    w->move(20, 20);
    w->show();
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "KART",
                       "SEMT", "SEHIR", "KOY", "CARIHAR", "DOVIZ", "KUR", "DONEM"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "1=1");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_KART', 'L_KUR')");
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEHIR, SEMT, ULKE, TELEFON, CEPTEL, EMAIL, VDAIRE, VNUMARA, "
            "CISK, RISKLIMITI, RECINSUSER) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.', 'Ostim OSB 1234. Cad. No: 5', "
            "'ANKARA', 'YENİMAHALLE', 'TÜRKİYE', '0312 385 10 10', '0532 111 22 33', 'info@anadolumakina.com.tr', "
            "'Ostim', '0680012345', 5, 250000, '99')");
    db.exec("INSERT INTO KART (KODU, CKP, USTKODU, FIRMA, GOREVI, TELEFON, CEPTEL, EMAIL) VALUES ('Y-001', 'Y', "
            "'120-001', 'Ayşe Yılmaz', 'Satın Alma Müdürü', '0312 385 10 11', '0533 444 55 66', 'ayse@anadolumakina.com.tr')");
    db.exec("INSERT INTO KART (KODU, CKP, USTKODU, FIRMA, GOREVI, TELEFON) VALUES ('Y-002', 'Y', '120-001', "
            "'Mehmet Demir', 'Muhasebe', '0312 385 10 12')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerAccountsForms();

    Tfcarikart2* k = carikart2Ac("K", false, 0, true, "KODU='120-001'", true, {}, {}, nullptr);
    shoot(k, out + "/accounts-kart-K-bilgi.png");
    k->PageGiris->setCurrentWidget(k->tsDiger);
    shoot(k, out + "/accounts-kart-K-diger.png");
    k->PageGiris->setCurrentWidget(k->tsRisk);
    shoot(k, out + "/accounts-kart-K-risk.png");
    Tfcarikart2* y = carikart2Ac("Y", false, 0, true, "KODU='Y-001'", true, {}, {}, nullptr);
    shoot(y, out + "/accounts-kart-Y-bilgi.png");
    y->PageGiris->setCurrentWidget(y->tsAdres);
    shoot(y, out + "/accounts-kart-Y-adres.png");

    for (const char* k : {"USD", "EUR", "GBP"}) db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES (:K)", {{"K", k}});
    const std::tuple<const char*, int, double> rates[] = {{"USD", 17, 34.1052}, {"EUR", 17, 35.8821}, {"GBP", 17, 42.9035},
                                                          {"USD", 18, 34.2218}, {"EUR", 18, 35.9410}, {"GBP", 18, 43.0102},
                                                          {"USD", 19, 34.3005}, {"EUR", 19, 36.0125}};
    for (const auto& [k, d, r] : rates)
        db.exec("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:K, :T, :A, :S)",
                {{"K", k}, {"T", QDateTime(QDate(2026, 12, d), QTime())}, {"A", r}, {"S", r * 1.004}});
    Tfkur* kur = kurAc();
    shoot(kur, out + "/accounts-kur.png", QSize(520, 360));
    return 0;
}
