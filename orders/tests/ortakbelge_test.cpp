// What the order and the quotation share: moving a line, the filter join, the text cut to
// its column, the system of the account and the write under the record's lock, on the
// engine of the run.
#include "core/db/dberror.h"
#include "core/tests/businessfixture.h"
#include "orders/ortakbelge.h"

#include "core/dataset/dataset.h"

using namespace vx;

namespace {

// Checks the helpers the two document forms share, partly on a memory dataset and partly on
// database rows. Each test starts with the lines A=10, B=20 and C=30 built by the constructor.
// Moving a line takes two steps: tasimaHedefi finds the neighbour, then degerleriDegistir
// exchanges the sort values. The tables named in the constructor serve the account check and the
// locked write.
class OrtakBelge : public vx::testing::BusinessTest {
public:
    OrtakBelge() : BusinessTest({"YKILIT", "KART", "TEKNIKT", "SIPM"})
    {
        // The width of 10 is what the text-cutting test measures against.
        satirlar.addField(QStringLiteral("KOD"), u'C', 10);
        satirlar.addField(QStringLiteral("SIRANO"), u'F');
        satirlar.Open();
        for (const auto& [kod, sira] : {std::pair{"A", 10}, std::pair{"B", 20}, std::pair{"C", 30}}) {
            satirlar.Append();
            satirlar.FieldByName(QStringLiteral("KOD")).setValue(QString::fromLatin1(kod));
            satirlar.FieldByName(QStringLiteral("SIRANO")).setValue(sira);
            satirlar.Post();
        }
    }
    // Reads by row index instead of moving the cursor, so a test can still check afterwards where
    // the cursor stands. Row indexes start at 0, record numbers at 1.
    QString siralar()
    {
        QStringList out;
        for (int r = 0; r < satirlar.RecordCount(); ++r)
            out << satirlar.rowValue(r, satirlar.FieldByName(QStringLiteral("KOD"))).toString() + u'='
                       + satirlar.rowValue(r, satirlar.FieldByName(QStringLiteral("SIRANO"))).toString();
        return out.join(u' ');
    }
    DataSet satirlar;
};

// The neighbour a line moves to, none at either end; the two lines exchange their sort
// values, the cursor stays on the moved one.
TEST_F(OrtakBelge, AMovedLineExchangesItsSortValueWithItsNeighbour)
{
    const struct {
        int satir, yon, hedef;
        // Record numbers start at 1, which leaves 0 free to mean that there is no neighbour.
        // Moving record 2 up gives target 1: A takes 20 and B takes 10. The rows themselves stay
        // where they are in memory, so the text still begins with A.
        const char* sonra;
    } durumlar[] = {{1, -1, 0, "A=10 B=20 C=30"},
                    {3, 1, 0, "A=10 B=20 C=30"},
                    {2, -1, 1, "A=20 B=10 C=30"},
                    {2, 1, 3, "A=10 B=30 C=20"}};
    // Sets the sort values back to 10, 20 and 30, so no case builds on the exchange of the one
    // before.
    const auto yeniden = [this] {
        for (int r = 1; r <= 3; ++r) {
            satirlar.setRecNo(r);
            satirlar.Edit();
            satirlar.FieldByName(QStringLiteral("SIRANO")).setValue(r * 10);
            satirlar.Post();
        }
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.sonra);
        yeniden();
        satirlar.setRecNo(d.satir);
        const int hedef = tasimaHedefi(satirlar, d.yon);
        EXPECT_EQ(hedef, d.hedef);
        if (hedef) degerleriDegistir(satirlar, QStringLiteral("SIRANO"), d.satir, hedef);
        EXPECT_EQ(siralar(), QString::fromLatin1(d.sonra));
        EXPECT_EQ(satirlar.RecNo(), d.satir);
    }
    // A line being typed is posted first.
    yeniden();
    satirlar.setRecNo(1);
    satirlar.Edit();
    satirlar.FieldByName(QStringLiteral("KOD")).setValue(QStringLiteral("Z"));
    // Asking for the target posts the pending edit: the state is Browse afterwards and the first
    // line already reads Z=10, although nothing has been exchanged yet.
    EXPECT_EQ(tasimaHedefi(satirlar, 1), 2);
    EXPECT_EQ(satirlar.State(), DataSetState::Browse);
    EXPECT_EQ(siralar(), "Z=10 B=20 C=30");
}

TEST_F(OrtakBelge, ConditionsJoinByAndAndATextIsCutToItsColumn)
{
    QString filtre;
    veEkle(filtre, QString());
    EXPECT_EQ(filtre, "");
    veEkle(filtre, QStringLiteral("KODU=1"));
    // An empty condition between two real ones must not leave a second "and" behind.
    veEkle(filtre, QString());
    veEkle(filtre, QStringLiteral("FISTURU='Alınan'"));
    EXPECT_EQ(filtre, "KODU=1 and FISTURU='Alınan'");
    satirlar.First();
    satirlar.Edit();
    // Thirteen characters go in and the first ten stay.
    kesikYaz(satirlar.FieldByName(QStringLiteral("KOD")), QStringLiteral("0123456789ABC"));
    EXPECT_EQ(satirlar.FieldByName(QStringLiteral("KOD")).asString(), "0123456789");
}

TEST_F(OrtakBelge, TheSystemMustBeOneOfTheAccounts)
{
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S-1"}});
    EXPECT_TRUE(sistemHesabinda(db(), "C1", "S-1"));
    // A blank system passes, since naming one is optional; a filled one must belong to the given
    // account.
    EXPECT_TRUE(sistemHesabinda(db(), "C1", " "));
    EXPECT_FALSE(sistemHesabinda(db(), "C2", "S-1"));
    EXPECT_FALSE(sistemHesabinda(db(), "C1", "S-2"));
}

// The write lands under the record's lock and the lock goes after; a failed write is
// rolled back with its text.
TEST_F(OrtakBelge, TheLockedWriteLandsOnceAndLeavesNoLock)
{
    insert("SIPM", {{"SIPNO", 5}, {"KODU", "C1"}, {"FISTURU", "Alınan"}, {"TARIH", vx::testing::day(2024, 3, 1)},
                    {"SIPONAY", "Yeni Kayıt"}});
    // The header handed over holds nothing but the key, so the record to lock is found from SIPNO
    // 5 alone.
    DataSet baslik;
    baslik.addField(QStringLiteral("SIPNO"), u'F');
    baslik.Open();
    baslik.Append();
    baslik.FieldByName(QStringLiteral("SIPNO")).setValue(5);
    baslik.Post();
    // Reads the stored row anew at each call, so it shows what really reached the database.
    const auto onay = [this] { return value("SELECT SIPONAY FROM SIPM WHERE SIPNO=5").toString(); };
    EXPECT_EQ(kilitliYaz(db(), "SIPM", baslik, "SIPNO",
                         [this] { db().exec("UPDATE SIPM SET SIPONAY='Onay Bekliyor' WHERE SIPNO=5"); }),
              KilitliYazim::Yazildi);
    EXPECT_EQ(onay(), "Onay Bekliyor");
    EXPECT_EQ(value("SELECT COUNT(*) FROM YKILIT").toInt(), 0);
    QString hata;
    EXPECT_EQ(kilitliYaz(db(), "SIPM", baslik, "SIPNO",
                         [this] {
                             // This statement succeeds; the next one names a table that does not
                             // exist. The status must then still be "Onay Bekliyor", which shows
                             // that the first statement was rolled back too.
                             db().exec("UPDATE SIPM SET SIPONAY='Sevkedilebilir' WHERE SIPNO=5");
                             db().exec("UPDATE YOKTABLO SET A=1");
                         },
                         &hata),
              KilitliYazim::Yazilamadi);
    EXPECT_FALSE(hata.isEmpty());
    EXPECT_EQ(onay(), "Onay Bekliyor");
    // The lock has to go after a failure as well, or the order would stay closed to other users.
    EXPECT_EQ(value("SELECT COUNT(*) FROM YKILIT").toInt(), 0);
}

} // namespace
