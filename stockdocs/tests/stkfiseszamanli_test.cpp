// Stock-document saves in other processes, each on its own connection as another
// workstation would save: two users at once, and a save killed half-way (SIGKILL). The
// test binary runs itself as the child that saves.
#include "core/ui/dialoghost.h"
#include "stockdocs/tests/stokbelgesi.h"
#include "testing/childconnection.h"
#include "testing/scripteddialoghost.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace vx;
using vx::testing::day;

namespace {

using namespace vxtest_stokbelgesi;

constexpr int kSatir = 50;
const char kDurdu[] = "VX-STKFIS-DURDU";
const char kHazir[] = "VX-STKFIS-HAZIR";
const char kSonuc[] = "VX-STKFIS-SONUC:";

[[noreturn]] void oldurulmeyiBekle()
{
    std::fputs(kDurdu, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    ::alarm(120); // an orphaned child does not stay
    for (;;) ::pause();
}

QString ortam(const char* ad)
{
    return qEnvironmentVariable(ad);
}

} // namespace

// The child: a new sales invoice of VX_SF_SATIR lines of VX_SF_MIKTAR units of S1, number
// VX_SF_EVRAK, paid in cash, saved through the form; VX_SF_NOKTA names where it stops to be
// killed, VX_SF_BASLA a file it waits for before the save. Run only by the tests below.
TEST(StokFisCocuk, DISABLED_FaturaKaydeder)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_SF");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, "99", QDate(2024, 3, 15));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().DonemBaslangic = day(2024, 1, 1);
    session().DonemBitis = day(2024, 12, 31);
    registerStockDocsForms();
    vx::testing::ScriptedDialogHost host;

    Turetimhar* f = furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->stkfis.State(), DataSetState::Insert);
    f->IcGuncelleme = true;
    for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"KODU", "C1"}, {"EVRAKNO", ortam("VX_SF_EVRAK")}, {"DEPOKOD", "D1"}, {"TARIH", day(2024, 3, 15)},
             {"KAPALIFAT", "E"}, {"KASAKOD", "K1"}, {"ACIKLAMA", "Eşzamanlı"}})
        f->stkfis.FieldByName(a).setValue(v);
    f->IcGuncelleme = false;
    const int satir = qEnvironmentVariableIntValue("VX_SF_SATIR");
    for (int i = 0; i < satir; ++i) {
        f->stokharu.Append(); // the line's REFNO is drawn here
        f->IcGuncelleme = true;
        for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"SIRANO", i + 1}, {"STOKKOD", "S1"}, {"MIKTAR", qEnvironmentVariableIntValue("VX_SF_MIKTAR")},
                 {"BIRIM", "ADET"}, {"BCARPAN", 1}, {"FIYAT", 10}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18}})
            f->stokharu.FieldByName(a).setValue(v);
        f->stokharu.Post();
        f->IcGuncelleme = false;
    }
    const QString nokta = ortam("VX_SF_NOKTA");
    int hazirlanan = 0;
    f->stokharu.AfterPost = [&](DataSet&) {
        if (nokta == QLatin1String("hazirlik") && ++hazirlanan == satir / 2) oldurulmeyiBekle();
    };
    // The lookups are read again after every write but the header row's.
    f->kart.AfterOpen = [&](DataSet&) {
        if (nokta == QLatin1String("basliksiz")) oldurulmeyiBekle();
        if (nokta == QLatin1String("kaydedildi")) baglanti.afterCommit([] { oldurulmeyiBekle(); });
    };
    if (const QString basla = ortam("VX_SF_BASLA"); !basla.isEmpty()) {
        std::fputs(kHazir, stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        while (!QFile::exists(basla)) QThread::msleep(2);
    }
    f->btnpost->click();
    QString sonuc = f->lastSave() == RecordCycle::Result::Done ? QStringLiteral("Done") : host.texts().join(" | ");
    sonuc.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::printf("%s%s\n", kSonuc, sonuc.toUtf8().constData());
    std::fflush(stdout);
    host.dropAnswers();
    f->btncancel->click();
    delete f;
}

namespace {

class StokFisEszamanli : public StokBelgesi {
public:
    StokFisEszamanli()
    {
        // 4 units of S1 in D1 before the invoices.
        belge(90, "Alış", "A-90", "C1");
        db().exec("UPDATE STKFIS SET GC='G' WHERE FISNO=90");
        insert("STOKHAR", {{"REFNO", 901}, {"FISNO", 90}, {"REFNOK", 0}, {"FISTURU", "Alış"}, {"GC", "G"}, {"STOKKOD", "S1"},
                           {"DEPOKOD", "D1"}, {"MIKTAR", 4}, {"BCARPAN", 1}});
        db().exec("DELETE FROM STOKHAR WHERE FISNO=100");
        db().exec("DELETE FROM STKFIS WHERE FISNO=100");
    }
    QProcess* cocuk(const QString& evrak, int satir, int miktar, const QString& nokta, const QString& basla)
    {
        auto* p = new QProcess;
        cocuklar.emplace_back(p);
        const ConnectionInfo& ci = firm.info();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        vx::testing::putConnection(env, "VX_SF", ci);
        env.insert("VX_SF_EVRAK", evrak);
        env.insert("VX_SF_SATIR", QString::number(satir));
        env.insert("VX_SF_MIKTAR", QString::number(miktar));
        env.insert("VX_SF_NOKTA", nokta);
        env.insert("VX_SF_BASLA", basla);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=StokFisCocuk.DISABLED_FaturaKaydeder"});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    // Reads the child's output until it holds `isaret` (or the child ends).
    static QByteArray bekle(QProcess& p, const char* isaret, QByteArray& cikti)
    {
        while (!cikti.contains(isaret) && p.state() == QProcess::Running) {
            p.waitForReadyRead(60000);
            cikti += p.readAllStandardOutput();
        }
        cikti += p.readAllStandardOutput();
        return cikti;
    }
    static QString sonuc(const QByteArray& cikti)
    {
        const int i = cikti.indexOf(kSonuc);
        if (i < 0) return QString::fromUtf8(cikti);
        const int j = cikti.indexOf('\n', i);
        return QString::fromUtf8(cikti.mid(i + int(sizeof(kSonuc)) - 1, j - i - int(sizeof(kSonuc)) + 1));
    }
    // Two invoices saved at the same moment by two workstations; their results.
    QStringList ikisiBirden(const QString& evrak1, const QString& evrak2, int miktar)
    {
        QTemporaryDir dir;
        const QString basla = dir.filePath("basla");
        QProcess* a = cocuk(evrak1, 2, miktar, QString(), basla);
        QProcess* b = cocuk(evrak2, 2, miktar, QString(), basla);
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

TEST_F(StokFisEszamanli, TwoUsersDrawDistinctNumbersAndNeverStoreOneNumberTwice)
{
    EXPECT_EQ(ikisiBirden("E-1", "E-2", 1), QStringList({"Done", "Done"}));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM STKFIS WHERE EVRAKNO IN ('E-1','E-2')").toInt(), 2);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR").toInt(), count("STOKHAR"));
    EXPECT_EQ(count("STOKHAR"), 5);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT CREFNO) FROM CARIHAR").toInt(), 4);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT KREFNO) FROM KASAH").toInt(), 2);

    const QStringList ayni = ikisiBirden("E-3", "E-3", 1);
    EXPECT_EQ(ayni.size(), 2);
    EXPECT_EQ(ayni.count("Done"), 1) << ayni.join(" || ").toStdString();
    EXPECT_TRUE(ayni.join("").contains("Aynı evrak no mevcut")) << ayni.join(" || ").toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO='E-3'").toInt(), 1);
}

TEST_F(StokFisEszamanli, TwoSalesThatFitTheBlockingBalanceOnlyAloneAreNotBothSaved)
{
    param("STK_BAKIYE_KONT", "E");
    // 3 in stock; each invoice takes 2.
    db().exec("UPDATE STOKHAR SET MIKTAR=3 WHERE REFNO=901");
    const QStringList r = ikisiBirden("B-1", "B-2", 1);
    EXPECT_EQ(r.count("Done"), 1) << r.join(" || ").toStdString();
    EXPECT_TRUE(r.join("").contains("Eksi bakiye veriyor.")) << r.join(" || ").toStdString();
    EXPECT_EQ(value("SELECT COALESCE(SUM(CASE GC WHEN 'G' THEN MIKTAR ELSE -MIKTAR END),0) FROM STOKHAR "
                    "WHERE STOKKOD='S1' AND DEPOKOD='D1'")
                  .toDouble(),
              1);
}

TEST_F(StokFisEszamanli, AKilledSaveLeavesTheWholeDocumentWithItsPostingsOrNoneOfIt)
{
    struct Nokta {
        const char* ad;
        bool kaydedildi;
    };
    const Nokta noktalar[] = {{"hazirlik", false}, {"basliksiz", false}, {"kaydedildi", true}};
    int n = 0;
    for (const Nokta& k : noktalar) {
        SCOPED_TRACE(k.ad);
        const QString evrak = QStringLiteral("K-%1").arg(++n);
        const int satirlar = count("STOKHAR"), cari = count("CARIHAR"), kasa = count("KASAH");
        QProcess* p = cocuk(evrak, kSatir, 1, k.ad, QString());
        QByteArray cikti;
        bekle(*p, kDurdu, cikti);
        ASSERT_TRUE(cikti.contains(kDurdu)) << cikti.toStdString() << p->readAllStandardError().toStdString();
        p->kill(); // SIGKILL
        ASSERT_TRUE(p->waitForFinished());
        EXPECT_EQ(p->exitStatus(), QProcess::CrashExit);

        std::unique_ptr<Database> sonra = firm.connect();
        const int baslik = sonra->scalar("SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO=:E", {{"E", evrak}}).toInt();
        const int yeniSatir = sonra->scalar("SELECT COUNT(*) FROM STOKHAR").toInt() - satirlar;
        const int yeniCari = sonra->scalar("SELECT COUNT(*) FROM CARIHAR").toInt() - cari;
        const int yeniKasa = sonra->scalar("SELECT COUNT(*) FROM KASAH").toInt() - kasa;
        if (k.kaydedildi) {
            EXPECT_EQ(baslik, 1);
            EXPECT_EQ(yeniSatir, kSatir);
            EXPECT_EQ(yeniCari, 2);
            EXPECT_EQ(yeniKasa, 1);
        } else {
            EXPECT_EQ(baslik + yeniSatir + yeniCari + yeniKasa, 0);
            // Nothing of the dead save holds the next user back.
            EXPECT_EQ(sonra->exec("UPDATE STOK SET CINSI='Vida' WHERE STOKKOD='S1'"), 1);
        }
    }
}
