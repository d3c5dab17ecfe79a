// Stock-document saves in other processes, each on its own connection as another
// workstation would save: two users at once, and a save killed half-way (SIGKILL). The
// test binary runs itself as the child that saves.
#include "core/ui/dialoghost.h"
#include "stockdocs/tests/stokbelgesi.h"
#include "testing/childworkstations.h"
#include "testing/scripteddialoghost.h"

#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace vx;
using vx::testing::day;

namespace {

using namespace vxtest_stokbelgesi;

// Starts this test binary again as one or two child processes, lets each save an invoice through
// the real form and checks the tables from the parent. Parent and child share only the temporary
// database, the VX_SF environment variables and marker texts in the child's output. For a race
// both children report ready and are then released together; for a kill one child reports where it
// stopped and waits for the signal. The child must therefore put its hooks in place before it
// clicks save.
constexpr int kSatir = 50;
// The three markers are a protocol between the processes: the parent searches the child's output
// for the same constants, so both sides must go on using them.
const char kDurdu[] = "VX-STKFIS-DURDU";
const char kHazir[] = "VX-STKFIS-HAZIR";
const char kSonuc[] = "VX-STKFIS-SONUC:";

// Reports the stop to the parent and then never returns, so whatever the connection holds open at
// this point stays open until the process is killed.
[[noreturn]] void oldurulmeyiBekle()
{
    vx::testing::sayReady(kDurdu);
    ::alarm(120); // an orphaned child does not stay
    // pause() returns after a signal that has a handler, so it is called again in a loop.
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
    // The period has to contain the invoice date, 15 March 2024, or the save is refused as outside
    // the period.
    session().DonemBaslangic = day(2024, 1, 1);
    session().DonemBitis = day(2024, 12, 31);
    registerStockDocsForms();
    vx::testing::ScriptedDialogHost host;

    Turetimhar* f = furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->stkfis.State(), DataSetState::Insert);
    // With the flag up the columns take exactly these values, without the form's typing rules
    // reacting to each one.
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
    // An empty stop name matches none of the hooks below, and the save then runs through.
    const QString nokta = ortam("VX_SF_NOKTA");
    int hazirlanan = 0;
    // Set only after the lines have been entered, so the count covers just the posts the save
    // itself makes. With 50 lines the child stops at the 25th of them.
    f->stokharu.AfterPost = [&](DataSet&) {
        if (nokta == QLatin1String("hazirlik") && ++hazirlanan == satir / 2) oldurulmeyiBekle();
    };
    // The lookups are read again after every write but the header row's.
    f->kart.AfterOpen = [&](DataSet&) {
        // The hook is set after the form has opened, so it first fires during the save: the child
        // stops there with writes made but not committed.
        if (nokta == QLatin1String("basliksiz")) oldurulmeyiBekle();
        // Here the hook only leaves a callback with the connection; the stop comes once the
        // transaction is committed.
        if (nokta == QLatin1String("kaydedildi")) baglanti.afterCommit([] { oldurulmeyiBekle(); });
    };
    // The child reports ready only when everything but the click is done, so the two saves overlap
    // as closely as possible.
    if (const QString basla = ortam("VX_SF_BASLA"); !basla.isEmpty()) {
        vx::testing::sayReady(kHazir);
        vx::testing::waitForStart(basla);
    }
    f->btnpost->click();
    // Either "Done" or the texts of the dialogs, which lets the parent check why a save was
    // refused.
    QString sonuc = f->lastSave() == RecordCycle::Result::Done ? QStringLiteral("Done") : host.texts().join(" | ");
    vx::testing::sayResult(kSonuc, sonuc);
    // Answers still queued are dropped before the cancel, so that it cannot use one meant for the
    // save.
    host.dropAnswers();
    f->btncancel->click();
    delete f;
}

namespace {

// Prepares a small stock that the children draw from, and wraps the two ways of running them:
// together, or alone up to a stop.
class StokFisEszamanli : public StokBelgesi {
public:
    StokFisEszamanli()
    {
        // 4 units of S1 in D1 before the invoices.
        belge(90, "Alış", "A-90", "C1");
        db().exec("UPDATE STKFIS SET GC='G' WHERE FISNO=90");
        insert("STOKHAR", {{"REFNO", 901}, {"FISNO", 90}, {"REFNOK", 0}, {"FISTURU", "Alış"}, {"GC", "G"}, {"STOKKOD", "S1"},
                           {"DEPOKOD", "D1"}, {"MIKTAR", 4}, {"BCARPAN", 1}});
        // The fixture's own document 100 is removed, so that its lines count neither in the
        // balance nor in the row counts below.
        db().exec("DELETE FROM STOKHAR WHERE FISNO=100");
        db().exec("DELETE FROM STKFIS WHERE FISNO=100");
    }
    // The names come without the VX_SF_ prefix. ChildWorkstations is given the prefix, while
    // durdurulan adds it itself.
    static std::vector<std::pair<QString, QString>> degerler(const QString& evrak, int satir, int miktar,
                                                            const QString& nokta)
    {
        return {{"EVRAK", evrak}, {"SATIR", QString::number(satir)}, {"MIKTAR", QString::number(miktar)},
                {"NOKTA", nokta}};
    }
    // Two invoices saved at the same moment by two workstations; their results.
    QStringList ikisiBirden(const QString& evrak1, const QString& evrak2, int miktar)
    {
        vx::testing::ChildWorkstations w("VX_SF", "StokFisCocuk.DISABLED_FaturaKaydeder", kHazir, kSonuc);
        for (const QString& evrak : {evrak1, evrak2}) w.start(firm.info(), degerler(evrak, 2, miktar, QString()));
        QStringList out = w.runTogether();
        // Either child may finish first; sorting makes the list independent of that.
        out.sort();
        return out;
    }
    // One invoice of `satir` lines that stops at `nokta` to be killed.
    std::unique_ptr<vx::testing::ChildRun> durdurulan(const QString& evrak, int satir, const QString& nokta)
    {
        QList<std::pair<QString, QString>> env;
        for (const auto& [ad, deger] : degerler(evrak, satir, 1, nokta)) env.append({"VX_SF_" + ad, deger});
        return std::make_unique<vx::testing::ChildRun>("StokFisCocuk.DISABLED_FaturaKaydeder", "VX_SF", firm.info(), env);
    }
};

} // namespace

// Different document numbers must both be stored, with record numbers that do not collide; the
// same number must be stored once and refused once, whichever child wins.
TEST_F(StokFisEszamanli, TwoUsersDrawDistinctNumbersAndNeverStoreOneNumberTwice)
{
    EXPECT_EQ(ikisiBirden("E-1", "E-2", 1), QStringList({"Done", "Done"}));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM STKFIS WHERE EVRAKNO IN ('E-1','E-2')").toInt(), 2);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR").toInt(), count("STOKHAR"));
    EXPECT_EQ(count("STOKHAR"), 5);
    // A cash invoice writes two account rows and one cash row, so two invoices give 4 and 2.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT CREFNO) FROM CARIHAR").toInt(), 4);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT KREFNO) FROM KASAH").toInt(), 2);

    const QStringList ayni = ikisiBirden("E-3", "E-3", 1);
    EXPECT_EQ(ayni.size(), 2);
    EXPECT_EQ(ayni.count("Done"), 1) << ayni.join(" || ").toStdString();
    EXPECT_TRUE(ayni.join("").contains("Aynı evrak no mevcut")) << ayni.join(" || ").toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO='E-3'").toInt(), 1);
}

// Each sale would pass the balance check if it ran alone. Both would pass if each read the stock
// before the other had written, leaving 3 − 2 − 2 = −1, so check and write must act as one step
// between workstations.
TEST_F(StokFisEszamanli, TwoSalesThatFitTheBlockingBalanceOnlyAloneAreNotBothSaved)
{
    param("STK_BAKIYE_KONT", "E");
    // 3 in stock; each invoice takes 2.
    db().exec("UPDATE STOKHAR SET MIKTAR=3 WHERE REFNO=901");
    // One unit on each of the two lines makes the 2 units an invoice takes.
    const QStringList r = ikisiBirden("B-1", "B-2", 1);
    EXPECT_EQ(r.count("Done"), 1) << r.join(" || ").toStdString();
    EXPECT_TRUE(r.join("").contains("Eksi bakiye veriyor.")) << r.join(" || ").toStdString();
    // Read from the table and not from the children's reports: 3 in, 2 out, 1 left.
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
    // The flag says whether the stop lies after the commit. The first two stops lie before it and
    // must leave nothing; the third must leave all of it.
    const Nokta noktalar[] = {{"hazirlik", false}, {"basliksiz", false}, {"kaydedildi", true}};
    int n = 0;
    for (const Nokta& k : noktalar) {
        SCOPED_TRACE(k.ad);
        const QString evrak = QStringLiteral("K-%1").arg(++n);
        // Counted before each child starts, because the document stored in the "kaydedildi" round
        // stays in the tables.
        const int satirlar = count("STOKHAR"), cari = count("CARIHAR"), kasa = count("KASAH");
        const auto p = durdurulan(evrak, kSatir, k.ad);
        // The kill must wait for the marker; sent earlier, it could hit a child that has not begun
        // to save.
        ASSERT_TRUE(p->waitFor(kDurdu)) << p->output();
        EXPECT_TRUE(p->kill());

        // Read over a new connection, as the next workstation would see the tables.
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
            // The sum is 0 only if header, lines, account rows and cash rows are all absent.
            EXPECT_EQ(baslik + yeniSatir + yeniCari + yeniKasa, 0);
            // Nothing of the dead save holds the next user back.
            EXPECT_EQ(sonra->exec("UPDATE STOK SET CINSI='Vida' WHERE STOKKOD='S1'"), 1);
        }
    }
}
