// Work orders saved at the same moment by two workstations, each a process of its own on its
// own connection (the test binary runs itself as the child that saves).
#include "stock/tests/uretimfixture.h"

#include "core/ui/dialoghost.h"
#include "testing/childconnection.h"
#include "testing/scripteddialoghost.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace vxtest_uretim;

namespace {

const char kHazir[] = "VX-EMIR-HAZIR";
const char kSonuc[] = "VX-EMIR-SONUC:";

QString ortam(const char* ad)
{
    return qEnvironmentVariable(ad);
}

} // namespace

// The child: a new work order of recipe R5 for 5 units with consumption, receipt and sub work
// orders, number VX_EM_EVRAK, saved through the form once the file VX_EM_BASLA exists.
TEST(EmirCocuk, DISABLED_IsEmriKaydeder)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_EM");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, "99", QDate(2024, 3, 15));
    scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    session().DovizKodlari[0] = QStringLiteral("TL");
    registerStockForms();
    vx::testing::ScriptedDialogHost host;
    Tfemir* f = emirAc(false, true, QString(), QStringLiteral("R5"), QString(), QString(), QString());
    ASSERT_TRUE(f);
    for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"TARIH", UretimTest::kTarih}, {"MIKTAR", 5}, {"DEPOKOD", "URT"}, {"EVRAKNO", ortam("VX_EM_EVRAK")},
             {"KULLANISLE", "E"}, {"URETISLE", "E"}, {"ALTEMIRISLE", "E"}})
        f->dSet.FieldByName(a).setValue(v);
    std::fputs(kHazir, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    const QString basla = ortam("VX_EM_BASLA");
    while (!QFile::exists(basla)) QThread::msleep(2);
    f->btnpost->click();
    QString sonuc = f->lastSave() == RecordCycle::Result::Done ? QStringLiteral("Done") : host.texts().join(" | ");
    sonuc.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::printf("%s%s\n", kSonuc, sonuc.toUtf8().constData());
    std::fflush(stdout);
    delete f;
}

namespace {

class EmirEszamanli : public UretimTest {
public:
    QProcess* cocuk(const QString& evrak, const QString& basla)
    {
        auto* p = new QProcess;
        cocuklar.emplace_back(p);
        const ConnectionInfo& ci = firm.info();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        vx::testing::putConnection(env, "VX_EM", ci);
        env.insert("VX_EM_EVRAK", evrak);
        env.insert("VX_EM_BASLA", basla);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=EmirCocuk.DISABLED_IsEmriKaydeder"});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    static void bekle(QProcess& p, QByteArray& cikti)
    {
        while (!cikti.contains(kHazir) && p.state() == QProcess::Running) {
            p.waitForReadyRead(60000);
            cikti += p.readAllStandardOutput();
        }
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

TEST_F(EmirEszamanli, TwoUsersDrawDistinctNumbersForWorkOrdersVouchersAndLines)
{
    kart("A", "ADET", 1, "TL");
    birim("A", "ADET", 1);
    recete(5, "R5", "P", {{"K1", 2}, {"A", 1}});
    recete(6, "RA", "A", {{"K2", 1}});
    QTemporaryDir dir;
    const QString basla = dir.filePath("basla");
    QProcess* a = cocuk("E-1", basla);
    QProcess* b = cocuk("E-2", basla);
    QByteArray ca, cb;
    bekle(*a, ca);
    bekle(*b, cb);
    QFile(basla).open(QIODevice::WriteOnly);
    EXPECT_TRUE(a->waitForFinished(60000)); // no deadlock
    EXPECT_TRUE(b->waitForFinished(60000));
    ca += a->readAllStandardOutput();
    cb += b->readAllStandardOutput();
    EXPECT_EQ(sonuc(ca), "Done") << ca.toStdString();
    EXPECT_EQ(sonuc(cb), "Done") << cb.toStdString();
    // Two work orders and a sub work order each; two consumption and two receipt vouchers.
    EXPECT_EQ(rows("SELECT EVRAKNO FROM EMIR ORDER BY EVRAKNO"), (QStringList{"E-1", "E-1-1", "E-2", "E-2-1"}));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT UREFNO) FROM EMIR").toInt(), 4);
    EXPECT_EQ(count("STKFIS"), 4);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM STKFIS").toInt(), 4);
    EXPECT_EQ(count("STOKHAR"), 6);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR").toInt(), 6);
}
