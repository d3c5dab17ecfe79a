// The reminder run of two program instances of one user, and of a second user, at the same
// moment, each in its own process on its own connection.
#include "organiser/animsatici3.h"
#include "organiser/tests/animsaticifixture.h"
#include "testing/childconnection.h"
#include "testing/childrun.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace vx;

namespace {

const char kHazir[] = "VX-UYARI-HAZIR";
const char kSonuc[] = "VX-UYARI-SONUC:";

} // namespace

// The child: waits for the file VX_UY_BASLA, then runs the generator for VX_UY_KULLANICI.
TEST(AnimsaticiCocuk, DISABLED_Calisir)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_UY");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::sayReady(kHazir);
    vx::testing::waitForStart(qEnvironmentVariable("VX_UY_BASLA"));
    const UyariSonucu s = uyariCalistir(baglanti, qEnvironmentVariable("VX_UY_KULLANICI"), QDate(2024, 3, 15));
    vx::testing::sayResult(kSonuc, QString::number(s.Yazilan) + u' ' + s.Hatalar.join(QStringLiteral(" | ")));
}

namespace {

class AnimsaticiAyniAnda : public vxtest_uyari::AnimsaticiFirmasi {
protected:
    AnimsaticiAyniAnda()
    {
        parametreler();
        veriler();
    }
};

TEST_F(AnimsaticiAyniAnda, TwoInstancesOfOneUserWriteEachReminderOnce)
{
    QTemporaryDir dir;
    const QString basla = dir.filePath("basla");
    const auto cocuk = [&](const char* kullanici) {
        return std::make_unique<vx::testing::ChildRun>(
            "AnimsaticiCocuk.DISABLED_Calisir", "VX_UY", firm.info(),
            QList<std::pair<QString, QString>>{{"VX_UY_KULLANICI", kullanici}, {"VX_UY_BASLA", basla}});
    };
    auto a = cocuk("7");
    auto b = cocuk("7");
    auto c = cocuk("8"); // another user of the route group
    ASSERT_TRUE(a->waitFor(kHazir));
    ASSERT_TRUE(b->waitFor(kHazir));
    ASSERT_TRUE(c->waitFor(kHazir));
    QFile(basla).open(QIODevice::WriteOnly);
    EXPECT_TRUE(a->finish());
    EXPECT_TRUE(b->finish());
    EXPECT_TRUE(c->finish());
    for (auto* r : {a.get(), b.get(), c.get()}) EXPECT_TRUE(r->after(kSonuc).endsWith(' ')) << r->after(kSonuc).toStdString();

    // No reminder twice, and user 7 has every one that is not a route's.
    EXPECT_EQ(rows("SELECT KNO, GRUP, ACIKLAMA, COUNT(*) FROM UYARI GROUP BY KNO, GRUP, ACIKLAMA HAVING COUNT(*) > 1"),
              QStringList());
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM UYARI").toInt(), count("UYARI"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE KNO = '7' AND GRUP <> 'SAT'").toInt(), 24);
    // The route slots went to one of the two users, each once.
    EXPECT_EQ(rows("SELECT KODU, REFFNO, COUNT(*) FROM UYARI WHERE REFFTUR = 'BOLGEKODU' GROUP BY KODU, REFFNO "
                   "ORDER BY KODU, REFFNO"),
              (QStringList{"B1|1|1", "B1|2|1", "B3|1|1", "B3|2|1"}));
    const int yazilan = a->after(kSonuc).toInt() + b->after(kSonuc).toInt() + c->after(kSonuc).toInt();
    EXPECT_EQ(yazilan, count("UYARI") - 1); // the row of the visit closed since is gone
}

} // namespace
