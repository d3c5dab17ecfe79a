// Activities with products created by two workstations at once, each in its own process on
// its own connection. The test binary runs itself as the child that works.
#include "crm/tests/aktivitefirmasi.h"
#include "testing/childconnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace vx;
using vx::testing::day;

namespace {

const char kHazir[] = "VX-AKT-HAZIR";
const char kSonuc[] = "VX-AKT-SONUC:";

QString ortam(const char* ad)
{
    return qEnvironmentVariable(ad);
}

} // namespace

// The child: waits for the file VX_AK_BASLA, then opens a new activity of C1, adds three
// products and saves. Run only by the test below.
TEST(AktiviteCocuk, DISABLED_Calisir)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_AK");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, ortam("VX_AK_KULLANICI"), QDate(2024, 3, 15));
    session().DonemBaslangic = day(2024, 1, 1);
    session().DonemBitis = day(2024, 12, 31);
    registerCrmForms();
    vx::testing::ScriptedDialogHost host;
    std::fputs(kHazir, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    const QString basla = ortam("VX_AK_BASLA");
    while (!QFile::exists(basla)) QThread::msleep(2);
    QString sonuc;
    Tfgorusmeler* f = gorusmelerAc(false, true, QString(), 0, QString(), QString(), QString(), nullptr, 0, 0, 0, 0, 0,
                                   0, QString(), QStringLiteral("C1"));
    if (!f) {
        sonuc = host.texts().join(" | ");
    } else {
        for (const char* kod : {"S1", "S2", "S1"}) {
            f->promosyon.Append();
            f->promosyon.FieldByName("URUN").setValue(QString::fromLatin1(kod));
            f->promosyon.Post();
        }
        f->btnpost->click();
        sonuc = f->lastSave() == RecordCycle::Result::Done
                    ? QStringLiteral("Done ") + QString::number(f->gorusmeler.FieldByName("GORUSNO").asFloat(), 'f', 0)
                    : host.texts().join(" | ");
        delete f;
    }
    sonuc.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::printf("%s%s\n", kSonuc, sonuc.toUtf8().constData());
    std::fflush(stdout);
}

namespace {

class AktiviteAyniAnda : public vxtest_aktivite::AktiviteFirmasi {
public:
    QProcess* cocuk(const QString& kullanici, const QString& basla)
    {
        auto* p = new QProcess;
        cocuklar.emplace_back(p);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        vx::testing::putConnection(env, "VX_AK", firm.info());
        env.insert("VX_AK_KULLANICI", kullanici);
        env.insert("VX_AK_BASLA", basla);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=AktiviteCocuk.DISABLED_Calisir"});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    static void bekle(QProcess& p, const char* isaret, QByteArray& cikti)
    {
        while (!cikti.contains(isaret) && p.state() == QProcess::Running) {
            p.waitForReadyRead(60000);
            cikti += p.readAllStandardOutput();
        }
        cikti += p.readAllStandardOutput();
    }
    static QString sonuc(const QByteArray& cikti)
    {
        const int i = cikti.indexOf(kSonuc);
        if (i < 0) return QString::fromUtf8(cikti);
        const int j = cikti.indexOf('\n', i);
        return QString::fromUtf8(cikti.mid(i + int(sizeof(kSonuc)) - 1, j - i - int(sizeof(kSonuc)) + 1));
    }
    std::vector<std::unique_ptr<QProcess>> cocuklar;
};

} // namespace

TEST_F(AktiviteAyniAnda, TwoUsersCreatingActivitiesWithProductsGetDistinctNumbers)
{
    for (const char* y : {"INS", "UPD"})
        insert("YETKIH", {{"KNO", "98"}, {"MODUL", "M_PZR_AKTBILGI"}, {"YETKIKODU", y}, {"YETKI", "E"}});
    QTemporaryDir dir;
    const QString basla = dir.filePath("basla");
    QProcess* a = cocuk("99", basla);
    QProcess* b = cocuk("98", basla);
    QByteArray ca, cb;
    bekle(*a, kHazir, ca);
    bekle(*b, kHazir, cb);
    QFile(basla).open(QIODevice::WriteOnly);
    EXPECT_TRUE(a->waitForFinished(60000)); // no deadlock
    EXPECT_TRUE(b->waitForFinished(60000));
    ca += a->readAllStandardOutput();
    cb += b->readAllStandardOutput();
    QStringList r{sonuc(ca), sonuc(cb)};
    r.sort();
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith("Done ") && r[1].startsWith("Done ")) << r.join(" || ").toStdString();
    EXPECT_NE(r[0], r[1]);
    EXPECT_EQ(count("GORUSMELER"), 3);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT GORUSNO) FROM GORUSMELER").toInt(), 3);
    EXPECT_EQ(count("STOKHAR_PRM"), 2 + 6);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR_PRM").toInt(), 8);
    for (const QString& s : r) {
        const double no = s.mid(5).toDouble();
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR_PRM WHERE PRMREFNO=:N", {{"N", no}}).toInt(), 3) << s.toStdString();
    }
}
