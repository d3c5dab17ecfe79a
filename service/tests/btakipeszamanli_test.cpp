// Service contracts saved by two workstations at once, each in its own process on its own
// connection. The test binary runs itself as the child that works.
#include "service/btakip.h"

#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/childworkstations.h"
#include "testing/scripteddialoghost.h"

#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

const char kHazir[] = "VX-BT-HAZIR";
const char kSonuc[] = "VX-BT-SONUC:";
constexpr double kSozlesme = 500; // the contract both workstations change

QString ortam(const char* ad)
{
    return qEnvironmentVariable(ad);
}

} // namespace

// The child: VX_BT_IS "yeni" saves a new contract of C1 covering S1 and S2 with twelve
// visits; "ziyaret" adds one visit (day VX_BT_GUN of June) to contract 500. Both prepare the
// form, say they are ready, wait for the file VX_BT_BASLA and then save. Run only by the tests below.
TEST(BtakipCocuk, DISABLED_Calisir)
{
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_BT");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, ortam("VX_BT_KULLANICI"), QDate(2024, 3, 15));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().DonemBaslangic = day(2024, 1, 1);
    session().DonemBitis = day(2024, 12, 31);
    registerServiceForms();
    vx::testing::ScriptedDialogHost host;

    const bool yeni = ortam("VX_BT_IS") == QLatin1String("yeni");
    Tfbtakip* f = yeni ? btakipAc(false, QString(), QStringLiteral("B"))
                       : btakipAc(false, QStringLiteral("BTAKIPMNO=%1").arg(kSozlesme), QStringLiteral("B"),
                                  QStringLiteral("1"));
    ASSERT_TRUE(f);
    if (yeni) {
        f->btnyeni->click();
        f->btakipm.FieldByName("KODU").setValue("C1");
        f->btakipm.FieldByName("BASTAR").setValue(day(2024, 1, 1));
        f->btakipm.FieldByName("BITTAR").setValue(day(2024, 12, 31));
        for (const char* s : {"S1", "S2"}) {
            f->tmpSistem.Append();
            f->tmpSistem.FieldByName("SISNO").setValue(s);
            f->tmpSistem.Post();
        }
        for (int m = 1; m <= 6; ++m)
            for (const char* s : {"S1", "S2"}) {
                f->btakiph.Append();
                f->btakiph.FieldByName("BAKTAR").setValue(day(2024, m, 10));
                f->btakiph.FieldByName("SISNO").setValue(s);
                f->btakiph.Post();
            }
    }
    host.clear();
    vx::testing::sayReady(kHazir);
    vx::testing::waitForStart(ortam("VX_BT_BASLA"));
    QString sonuc;
    if (!yeni) {
        if (f->btakipm.State() == DataSetState::Browse) f->btnedit->click();
        if (f->btakipm.State() == DataSetState::Browse) {
            sonuc = host.texts().join(" | ");
        } else {
            f->btakiph.Append();
            f->btakiph.FieldByName("BAKTAR").setValue(day(2024, 6, ortam("VX_BT_GUN").toInt()));
            f->btakiph.FieldByName("SISNO").setValue("S1");
            f->btakiph.Post();
        }
    }
    if (sonuc.isEmpty()) {
        host.answer(mrYes); // any warning that lets the save go on
        f->btnpost->click();
        host.dropAnswers();
        sonuc = f->lastSave() == RecordCycle::Result::Done
                    ? QStringLiteral("Done ") + QString::number(f->btakipm.FieldByName("BTAKIPMNO").asFloat(), 'f', 0)
                    : host.texts().join(" | ");
    }
    vx::testing::sayResult(kSonuc, sonuc);
    delete f;
}

namespace {

class BtakipEszamanli : public vx::testing::BusinessTest {
protected:
    BtakipEszamanli() : BusinessTest(vx::testing::serviceTables() + QStringList{"GORUSMELER", "UYARI", "ODEMEPLNM",
                                                                               "ODEMEPLNH", "STKFIS", "SERVIS"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0900','0901','0902')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_BTAKIPM','L_BTAKIPH','L_BTAKIPMGH')");
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}});
        for (const char* s : {"S1", "S2"}) insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", s}});
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "TL"}});
        param("SISBAKKOD", "SOZ");
        insert("BTAKIPM", {{"BTAKIPMNO", kSozlesme}, {"KODU", "C1"}, {"KB", "B"}, {"BASTAR", day(2024, 1, 1)},
                           {"BITTAR", day(2024, 12, 31)}, {"KAPALI", "H"}});
        for (int i = 1; i <= 2; ++i) {
            const QString s = QStringLiteral("S%1").arg(i);
            insert("BTAKIPMGH", {{"BTAKIPMGHNO", i}, {"BTAKIPMNO", kSozlesme}, {"KODU", "C1"}, {"SISNO", s}});
            insert("BTAKIPH", {{"BTAKIPHNO", i}, {"BTAKIPMNO", kSozlesme}, {"SISNO", s}, {"BAKTAR", day(2024, i, 5)},
                               {"AFIS", 0}, {"KAPALI", "H"}});
        }
    }

    // Two workstations doing `is` at the same moment; their results, user 99's first.
    QStringList ikisiBirden(const QString& is)
    {
        vx::testing::ChildWorkstations w("VX_BT", "BtakipCocuk.DISABLED_Calisir", kHazir, kSonuc);
        w.start(firm.info(), {{"IS", is}, {"KULLANICI", "99"}, {"GUN", "11"}});
        w.start(firm.info(), {{"IS", is}, {"KULLANICI", "98"}, {"GUN", "22"}});
        return w.runTogether();
    }
    int distinct(const char* column, const char* table)
    {
        return value(QStringLiteral("select count(distinct %1) from %2").arg(column, table)).toInt();
    }
    // The visits of a contract, "dd.MM SISNO", by date.
    QStringList ziyaretler(double no)
    {
        QStringList out;
        Query q(db(), "select BAKTAR, SISNO from BTAKIPH where BTAKIPMNO=:N order by BAKTAR, SISNO");
        q.bind("N", no);
        q.exec();
        while (q.next()) {
            const QVariant t = q.value(0);
            const QDateTime d = t.typeId() == QMetaType::QDateTime ? t.toDateTime() : parseDateText(t.toString());
            out << d.toString("dd.MM") + u' ' + q.text("SISNO");
        }
        return out;
    }
};

} // namespace

TEST_F(BtakipEszamanli, TwoContractsSavedAtOnceGetDistinctNumbersAndEachItsOwnRows)
{
    const QStringList r = ikisiBirden("yeni");
    ASSERT_EQ(r.size(), 2);
    ASSERT_TRUE(r[0].startsWith("Done ") && r[1].startsWith("Done ")) << r.join(" || ").toStdString();
    EXPECT_NE(r[0], r[1]);
    EXPECT_EQ(count("BTAKIPM"), 3);
    for (const QString& s : r) {
        const double no = s.mid(5).toDouble();
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(ziyaretler(no).size(), 12);
        EXPECT_EQ(ziyaretler(no).count("10.03 S2"), 1);
        EXPECT_EQ(value("select count(*) from BTAKIPMGH where BTAKIPMNO=:N", {{"N", no}}).toInt(), 2);
    }
    EXPECT_EQ(count("BTAKIPH"), 2 + 24);
    EXPECT_EQ(distinct("BTAKIPHNO", "BTAKIPH"), count("BTAKIPH"));
    EXPECT_EQ(count("BTAKIPMGH"), 2 + 4);
    EXPECT_EQ(distinct("BTAKIPMGHNO", "BTAKIPMGH"), count("BTAKIPMGH"));
}

// Both open contract 500 before either edits it; then both add a visit and save at once.
// Whoever saves keeps the visits already there and adds exactly his own one; one that cannot
// edit is told so and writes nothing.
TEST_F(BtakipEszamanli, TwoUsersAddingAVisitToOneContractAtOnceLoseAndDoubleNothing)
{
    const QStringList r = ikisiBirden("ziyaret");
    ASSERT_EQ(r.size(), 2);
    const bool ilk = r[0].startsWith("Done"), ikinci = r[1].startsWith("Done");
    EXPECT_TRUE(ilk || ikinci) << r.join(" || ").toStdString();
    // The one that cannot save is told why: the other holds the contract, or has changed it meanwhile.
    for (const QString& s : r)
        if (!s.startsWith("Done")) {
            EXPECT_TRUE(s.contains("Kullanıcı kodu") || s.contains("başka bir kullanıcı tarafından değiştirilmiş"))
                << s.toStdString();
        }
    QStringList beklenen{"05.01 S1", "05.02 S2"};
    if (ilk) beklenen << "11.06 S1";
    if (ikinci) beklenen << "22.06 S1";
    EXPECT_EQ(ziyaretler(kSozlesme), beklenen) << r.join(" || ").toStdString();
    EXPECT_EQ(distinct("BTAKIPHNO", "BTAKIPH"), count("BTAKIPH"));
    EXPECT_EQ(rows("select SISNO from BTAKIPMGH where BTAKIPMNO=500 order by SISNO"), (QStringList{"S1", "S2"}));
    EXPECT_EQ(distinct("BTAKIPMGHNO", "BTAKIPMGH"), count("BTAKIPMGH"));
    EXPECT_EQ(count("BTAKIPM"), 1);
}
