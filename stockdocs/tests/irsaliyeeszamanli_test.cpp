// Waybills saved and invoiced by two workstations at once, each in its own process on its
// own connection. The test binary runs itself as the child that works.
#include "core/ui/dialoghost.h"
#include "stockdocs/tests/irsaliyebelgesi.h"
#include "testing/childconnection.h"
#include "testing/scripteddialoghost.h"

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

const char kHazir[] = "VX-IRS-HAZIR";
const char kSonuc[] = "VX-IRS-SONUC:";

QString ortam(const char* ad)
{
    return qEnvironmentVariable(ad);
}

} // namespace

// The child: VX_IR_IS "fatura" invoices waybill VX_IR_FISNO, "yeni" saves a new two-line
// sales waybill; both wait for the file VX_IR_BASLA first. Run only by the tests below.
TEST(IrsaliyeCocuk, DISABLED_Calisir)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_IR");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, ortam("VX_IR_KULLANICI"), QDate(2024, 3, 15));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().DonemBaslangic = day(2024, 1, 1);
    session().DonemBitis = day(2024, 12, 31);
    registerStockDocsForms();
    vx::testing::ScriptedDialogHost host;

    const bool fatura = ortam("VX_IR_IS") == QLatin1String("fatura");
    Tfirsaliye* f = fatura ? irsaliyeAc("Satış", false, false, "FISNO=" + ortam("VX_IR_FISNO"), "1", nullptr)
                           : irsaliyeAc("Satış", true, false, QString(), QString(), nullptr);
    ASSERT_TRUE(f);
    if (fatura) {
        f->btncancel->click();
    } else {
        f->IcGuncelleme = true;
        f->irsm.FieldByName("KODU").setValue("C1");
        f->IcGuncelleme = false;
        for (int i = 0; i < 2; ++i) {
            f->stokhar.Append();
            f->IcGuncelleme = true;
            for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                     {"STOKKOD", "S1"}, {"MIKTAR", 1}, {"BIRIM", "ADET"}, {"BCARPAN", 1}, {"FIYAT", 10}, {"DOVKUR", 1}})
                f->stokhar.FieldByName(a).setValue(v);
            f->IcGuncelleme = false;
            f->stokhar.Post();
        }
    }
    host.clear();
    std::fputs(kHazir, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    const QString basla = ortam("VX_IR_BASLA");
    while (!QFile::exists(basla)) QThread::msleep(2);
    QString sonuc;
    if (fatura) {
        host.answer(mrYes);
        bool ok = false;
        try {
            ok = f->FaturaGecis1Click();
        } catch (const SilentAbort&) {
        }
        sonuc = ok ? QStringLiteral("Done") : host.texts().join(" | ");
        host.dropAnswers();
    } else {
        f->btnpost->click();
        sonuc = f->lastSave() == RecordCycle::Result::Done
                    ? QStringLiteral("Done ") + QString::number(f->irsm.FieldByName("FISNO").asFloat(), 'f', 0)
                    : host.texts().join(" | ");
    }
    sonuc.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::printf("%s%s\n", kSonuc, sonuc.toUtf8().constData());
    std::fflush(stdout);
    delete f;
}

namespace {

class IrsaliyeEszamanli : public vxtest_irsaliye::IrsaliyeBelgesi {
public:
    QProcess* cocuk(const QString& is, const QString& kullanici, const QString& basla)
    {
        auto* p = new QProcess;
        cocuklar.emplace_back(p);
        const ConnectionInfo& ci = firm.info();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        vx::testing::putConnection(env, "VX_IR", ci);
        env.insert("VX_IR_IS", is);
        env.insert("VX_IR_FISNO", "500");
        env.insert("VX_IR_KULLANICI", kullanici);
        env.insert("VX_IR_BASLA", basla);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=IrsaliyeCocuk.DISABLED_Calisir"});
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
    // Two workstations doing `is` at the same moment; their results, sorted.
    QStringList ikisiBirden(const QString& is)
    {
        QTemporaryDir dir;
        const QString basla = dir.filePath("basla");
        QProcess* a = cocuk(is, "99", basla);
        QProcess* b = cocuk(is, "98", basla);
        QByteArray ca, cb;
        bekle(*a, kHazir, ca);
        bekle(*b, kHazir, cb);
        QFile(basla).open(QIODevice::WriteOnly);
        EXPECT_TRUE(a->waitForFinished(60000)); // no deadlock
        EXPECT_TRUE(b->waitForFinished(60000));
        ca += a->readAllStandardOutput();
        cb += b->readAllStandardOutput();
        QStringList out{sonuc(ca), sonuc(cb)};
        out.sort();
        return out;
    }
    std::vector<std::unique_ptr<QProcess>> cocuklar;
};

} // namespace

TEST_F(IrsaliyeEszamanli, TwoUsersInvoicingOneWaybillAtOnceMakeOneInvoice)
{
    const int faturalar = count("STKFIS");
    const QStringList r = ikisiBirden("fatura");
    EXPECT_EQ(r.count("Done"), 1) << r.join(" || ").toStdString();
    EXPECT_EQ(count("STKFIS"), faturalar + 1);
    EXPECT_EQ(count("CARIHAR"), 1);
    const double fat = value("SELECT FATFISNO FROM IRSM WHERE FISNO=500").toDouble();
    EXPECT_GT(fat, 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=500 AND FISNO=:F", {{"F", fat}}).toInt(), 2);
}

TEST_F(IrsaliyeEszamanli, WaybillsSavedAtOnceGetDistinctNumbers)
{
    const QStringList r = ikisiBirden("yeni");
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith("Done ") && r[1].startsWith("Done ")) << r.join(" || ").toStdString();
    EXPECT_NE(r[0], r[1]);
    EXPECT_EQ(count("IRSM"), 3);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM IRSM").toInt(), 3);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR").toInt(), count("STOKHAR"));
}
