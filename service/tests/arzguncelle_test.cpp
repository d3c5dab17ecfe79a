/*
 * Saves, changes and deletes service slips through the real slip form and checks what this leaves
 * in the other tables: last service dates, commissioning data and period starts on the system
 * cards, contract visits, and meter readings with the values derived from them. Helpers such as
 * slip() and ziyaret() write rows directly, while saveNew(), save() and remove() go through the
 * form and so run the effects. Some tests call the update routines on their own, among them the
 * rebuild over all cards. The last test makes an effect throw, to show that slip and effects share
 * one transaction.
 */
#include "service/arzguncelle.h"

#include "core/sistembakim.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/fu4list.h"
#include "service/arz_b.h"
#include "service/arzetki.h"
#include "service/omurluhesap.h"
#include "service/registerforms.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"

#include <QPointer>
#include <QToolButton>

#include <stdexcept>

using namespace vx;

namespace {

QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}

// Accepts a QDateTime as well as a date that comes back as text. NULL gives an invalid QDate, so
// comparing with QDate() means that no date is stored.
QDate gunOf(const QVariant& v)
{
    if (v.isNull()) return {};
    return (v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString())).date();
}

// The installed effects, with a failure after the visit is closed.
struct BozukEtkiler : ArzEtkileri {
    // Must be set before this object is installed, since the overrides forward through it.
    ArzEtkileri* gercek = nullptr;
    void arz_omur_kontrol(Database& db, const ArzEtkiFisi& f) override { gercek->arz_omur_kontrol(db, f); }
    std::optional<double> arz_bBakimSec(Database& db, const ArzEtkiFisi& f) override
    {
        return gercek->arz_bBakimSec(db, f);
    }
    void arz_omur_isle(Database& db, const ArzEtkiFisi& f) override { gercek->arz_omur_isle(db, f); }
    void arz_omur_sil(Database& db, const ArzEtkiFisi& f) override { gercek->arz_omur_sil(db, f); }
    void arz_bTekniktGuncelle(Database& db, const QString& k, const QString& s, const QString& i,
                              const QDateTime& g) override
    {
        gercek->arz_bTekniktGuncelle(db, k, s, i, g);
    }
    void arz_bPeriyotGuncelle(Database& db, const QString& k, const QString& s) override
    {
        gercek->arz_bPeriyotGuncelle(db, k, s);
    }
    void arz_bBakimKapat(Database& db, double a, std::optional<double> secilen) override
    {
        // The real visit closing runs first and the exception follows, so there are already
        // written rows that the rollback has to undo.
        gercek->arz_bBakimKapat(db, a, secilen);
        throw std::runtime_error("after the effects");
    }
    void arz_bTekniktTarihGuncelle(Database& db, const QString& k, const QString& s) override
    {
        gercek->arz_bTekniktTarihGuncelle(db, k, s);
    }
};

class ArzGuncelleTest : public vx::testing::BusinessTest {
protected:
    ArzGuncelleTest()
        : BusinessTest(vx::testing::serviceTables()
                       + QStringList{"ARZ_T", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "ARZ_OH", "STKFIS", "IRSM",
                                     "NOTYAZ", "STOKARZKOD", "SERPRIMKOD", "CARIHAR", "PERS", "OTAKIPH", "OTAKIPM"})
    {
        vx::testing::copyServiceDesigns(db());
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "ARZ")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0027','0036')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_ARZ','L_TMPBTAKSEC')");
        scope.user("99");
        registerServiceForms();
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}});
        for (const char* s : {"S1", "S2", "S3"}) insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", s}, {"STOKKOD", "KOMBI"}});
        // Links user 99 to employee P7, which is why the registered readings carry P7 as
        // DATAGIREN.
        insert("PERS", {{"PKODU", "P7"}, {"KNO", "99"}});
        for (const char* k : {"A", "B", "T", "K", "BK", "DV", "PR"}) insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", k}});
        // These parameters give the states A, B and T a role. The tests use K, tied to none of
        // them, as a closed state, and A and B as open ones.
        param("ARTKOD", "A");
        param("BEKKOD", "B");
        param("BITKOD", "T");
    }
    ~ArzGuncelleTest() override
    {
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        // A test that ends early may leave its own BozukEtkiler installed, a local that no longer
        // exists; clearing the pointer keeps the next test from using it.
        installArzEtkileri(nullptr);
        resetSeams();
    }

    void slip(double afis, const char* sisno, const QVariant& gtarih, const char* islah = "K",
              const Params& more = {})
    {
        // Written past the form, so no effect runs for these slips until something is saved or
        // rebuilt. A null gtarih is stored as NULL, and more adds further columns.
        Params p{{"AFIS", afis}, {"KODU", "C1"}, {"SISNO", sisno}, {"ISLAH", islah}, {"GTARIH", gtarih},
                 {"BTARIH", day(2024, 1, 2)}};
        p.insert(p.end(), more.begin(), more.end());
        insert("ARZ", p);
    }
    QDate gun(const QString& sql, const Params& p = {}) { return gunOf(value(sql, p)); }
    QDate sgtarih(const char* sisno)
    {
        return gun("select SGTARIH from TEKNIKT where KODU='C1' and SISNO=:S", {{"S", sisno}});
    }

    Tfarz_b* open(double afis = 0)
    {
        // A number above 0 opens that slip through a condition, and 0 starts a new one. An
        // existing slip may open without being editable yet, so btnedit is pressed only when
        // needed.
        Tfarz_b* f = afis > 0 ? arz_bAc(false, arzKosulu(afis), false, {}, {}, nullptr, 0, {}, QStringLiteral("1"))
                              : arz_bAc(true, {}, false, {}, {}, nullptr, 0, {}, {});
        if (f) opened << f;
        if (f && afis > 0 && f->dSet.State() != DataSetState::Edit) f->btnedit->click();
        return f;
    }
    // Saves the slip with the values; the messages shown.
    QStringList save(Tfarz_b& f, const std::vector<std::pair<QString, QVariant>>& values)
    {
        dialogs.clear();
        // A window that is in Browse after an earlier save goes back to Edit here, so one window
        // can be saved several times. A slip still in Insert keeps its state and its entered
        // values.
        if (f.dSet.State() == DataSetState::Browse) f.btnedit->click();
        for (const auto& [field, v] : values) f.dSet.FieldByName(field).setValue(v);
        f.btnpost->click();
        return dialogs.texts();
    }
    // A new slip of C1 and the system, saved; its number.
    double saveNew(const char* sisno, const std::vector<std::pair<QString, QVariant>>& values,
                   QStringList* texts = nullptr)
    {
        Tfarz_b* f = open();
        EXPECT_TRUE(f);
        if (!f) return 0;
        std::vector<std::pair<QString, QVariant>> all{{"KODU", "C1"}, {"SISNO", sisno}};
        all.insert(all.end(), values.begin(), values.end());
        const QStringList t = save(*f, all);
        // With texts given, the caller gets the messages and must judge them; without it, any
        // message fails the test.
        if (texts) *texts = t;
        else EXPECT_EQ(t, QStringList{});
        return f->dSet.FieldByName("AFIS").asFloat();
    }
    void remove(double afis)
    {
        Tfarz_b* f = open(afis);
        ASSERT_TRUE(f);
        dialogs.clear();
        dialogs.answer(mrYes);
        f->btniptal->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt silinecek?"});
        EXPECT_EQ(value("select count(*) from ARZ where AFIS=:A", {{"A", afis}}).toInt(), 0);
    }

    // Contracts and visits.
    void sozlesme(double no, const char* otele, const QVariant& otelebas, const QStringList& sistemler,
                  const QVariant& kapali = QStringLiteral("H"))
    {
        insert("BTAKIPM", {{"BTAKIPMNO", no}, {"KODU", "C1"}, {"BASTAR", day(2024, 1, 1)}, {"BITTAR", day(2024, 12, 31)},
                           {"KAPALI", kapali}, {"OTELE", otele}, {"OTELEBAS", otelebas}});
        // One BTAKIPMGH row per covered system. gh keeps counting over all calls, so the numbers
        // stay unique even when a test adds several contracts.
        for (const QString& s : sistemler)
            insert("BTAKIPMGH", {{"BTAKIPMGHNO", ++gh}, {"BTAKIPMNO", no}, {"KODU", "C1"}, {"SISNO", s}});
    }
    // BAKTAR is the day the visit is due, GITTAR the day it was made, and AFIS the slip that
    // closed it, with 0 for none.
    void ziyaret(double no, double sozlesmeNo, const char* sisno, const QDateTime& baktar, const char* kapali = "H",
                 const QVariant& gittar = QVariant(), double afis = 0)
    {
        insert("BTAKIPH", {{"BTAKIPHNO", no}, {"BTAKIPMNO", sozlesmeNo}, {"SISNO", sisno}, {"BAKTAR", baktar},
                           {"KAPALI", kapali}, {"GITTAR", gittar}, {"AFIS", afis}});
    }
    // The visits as "number:KAPALI:AFIS:GITTAR", in number order.
    QStringList ziyaretler()
    {
        QStringList out;
        Query q(db(), QStringLiteral("select BTAKIPHNO,KAPALI,AFIS,GITTAR from BTAKIPH order by BTAKIPHNO"));
        q.exec();
        // An open visit reads 3:H:0: with nothing after the last colon, because a NULL GITTAR
        // becomes an invalid date and prints as empty.
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toString())
                       .arg(q.value(2).toInt())
                       .arg(gunOf(q.value(3)).toString(QStringLiteral("dd.MM")));
        return out;
    }
    // The reading registered for a slip: "TARIH|DATAGIREN|SISNO|NUM1|NUMA4SB|NUMA3SB|NUMA4R|NUMA3R|FIRE|HESAP".
    QStringList okuma(double afis)
    {
        QStringList out;
        // The left join keeps a header whose lines are gone, so a half-removed reading would show
        // up as NULL fields and not disappear from the result.
        Query q(db(), QStringLiteral("select M.TARIH,M.DATAGIREN,H.SISNO,H.NUM1,H.NUMA4SB,H.NUMA3SB,H.NUMA4R,H.NUMA3R,"
                                     "H.FIRE,H.HESAP from NUMARATORM M left join NUMARATORH H on H.FISNO=M.FISNO "
                                     "where M.AFIS=:A and M.KODU='C1'"));
        q.bind(QStringLiteral("A"), afis);
        q.exec();
        while (q.next()) {
            QStringList c{gunOf(q.value(0)).toString(QStringLiteral("dd.MM"))};
            // NULL is spelled out to tell it from an empty text: the expected rows end in a bar,
            // so HESAP is there as an empty text.
            for (int i = 1; i < q.columnCount(); ++i) c << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << c.join(u'|');
        }
        return out;
    }
    void eskiOkuma(double fisno, const QDateTime& tarih, const char* sisno, int num1, double afis = 0)
    {
        insert("NUMARATORM", {{"FISNO", fisno}, {"KODU", "C1"}, {"TARIH", tarih}, {"AFIS", afis}});
        insert("NUMARATORH", {{"REFNO", fisno}, {"FISNO", fisno}, {"SISNO", sisno}, {"NUM1", num1}});
    }
    int numson2(const char* sisno)
    {
        return value("select NUMSON2 from OTAKIP where KODU='C1' and SISNO=:S", {{"S", sisno}}).toInt();
    }

    double gh = 0;
    QList<QPointer<QWidget>> opened;
};

// --- Service dates -----------------------------------------------------------------------

// The latest dated slip wins over a later save with an earlier date and over an undated slip.
TEST_F(ArzGuncelleTest, TheLastServiceDateIsTheLatestVisitOfTheSystemsSlips)
{
    slip(1, "S1", day(2024, 3, 1));
    slip(2, "S1", day(2024, 6, 15));
    slip(3, "S1", QVariant()); // no visit date: first in a descending order on PostgreSQL
    // The date being saved is 10 May, yet slip 2 of 15 June is the latest of the system's slips,
    // so the save must look at all of them and not just copy its own date.
    saveNew("S1", {{"ISLAH", "K"}, {"GTARIH", day(2024, 5, 10)}});
    EXPECT_EQ(sgtarih("S1"), QDate(2024, 6, 15));

    // The tools' rebuild: a system without slips gets NULL, the others their latest date.
    db().exec("update TEKNIKT set SGTARIH=:T", {{"T", day(2020, 1, 1)}});
    // S3 now has a slip without a date and S2 has none at all; both must lose the 1 January 2020
    // written above, as neither has a visit to show.
    slip(40, "S3", QVariant(), "A");
    sonGidilenTarihDuzenle();
    EXPECT_EQ(sgtarih("S1"), QDate(2024, 6, 15));
    EXPECT_EQ(sgtarih("S2"), QDate());
    EXPECT_EQ(sgtarih("S3"), QDate());
    // The per-system routine the tool's seam runs gives the same.
    db().exec("update TEKNIKT set SGTARIH=:T", {{"T", day(2020, 1, 1)}});
    for (const char* s : {"S1", "S2", "S3"}) arz_bTekniktGuncelleSeam()("C1", s);
    EXPECT_EQ(sgtarih("S1"), QDate(2024, 6, 15));
    EXPECT_EQ(sgtarih("S2"), QDate());
    EXPECT_EQ(sgtarih("S3"), QDate());
    // Nothing differs: the rebuild writes no card.
    EXPECT_EQ(arz_bTekniktTarihleriGuncelle(db()), 0);
}

TEST_F(ArzGuncelleTest, DeletingASlipLeavesTheOtherSlipsDateOrNull)
{
    const double s2 = saveNew("S2", {{"ISLAH", "K"}, {"GTARIH", day(2024, 4, 1)}});
    EXPECT_EQ(sgtarih("S2"), QDate(2024, 4, 1));
    remove(s2);
    EXPECT_EQ(sgtarih("S2"), QDate());

    // Deleting the later slip must bring 1 February back, which works only if the date is taken
    // again from the slips that remain; with none left it becomes NULL.
    const double a = saveNew("S3", {{"ISLAH", "K"}, {"GTARIH", day(2024, 2, 1)}});
    const double b = saveNew("S3", {{"ISLAH", "K"}, {"GTARIH", day(2024, 7, 1)}});
    EXPECT_EQ(sgtarih("S3"), QDate(2024, 7, 1));
    remove(b);
    EXPECT_EQ(sgtarih("S3"), QDate(2024, 2, 1));
    remove(a);
    EXPECT_EQ(sgtarih("S3"), QDate());
}

// The set-based rebuild leaves every card as the routine of one card would, on a mixed fixture.
TEST_F(ArzGuncelleTest, TheRebuildOfAllCardsEqualsTheRoutineOfEachCard)
{
    insert("KART", {{"KODU", "C2"}, {"CKP", "K"}});
    double afis = 100;
    for (int k = 0; k < 2; ++k)
        for (int s = 1; s <= 6; ++s) {
            // Both customers have systems R1 to R6, so a rebuild that matched on SISNO alone would
            // mix them up; their dates differ by a day, the 3rd for C1 and the 4th for C2.
            const QString kodu = k ? QStringLiteral("C2") : QStringLiteral("C1");
            const QString sisno = QStringLiteral("R%1").arg(s);
            // Odd systems start with a stale date in 2021 and even ones with NULL, so both
            // overwriting and filling in are covered.
            insert("TEKNIKT", {{"KODU", kodu}, {"SISNO", sisno}, {"SGTARIH", s % 2 ? QVariant(day(2021, s, 1)) : QVariant()}});
            // s % 4 gives 1, 2, 3, 0, 1 and 2 slips for R1 to R6, so R4 has none. The second slip
            // of a system is undated. For C1, R3 gets 3 April, NULL and 3 June, hence 3 June.
            for (int i = 0; i < s % 4; ++i)
                insert("ARZ", {{"AFIS", ++afis}, {"KODU", kodu}, {"SISNO", sisno}, {"ISLAH", "K"},
                               {"GTARIH", i == 1 ? QVariant() : QVariant(day(2024, 1 + i + s, 3 + k))}});
        }
    auto tarihler = [&] {
        QStringList out;
        Query q(db(), "select KODU, SISNO, SGTARIH from TEKNIKT order by KODU, SISNO");
        q.exec();
        while (q.next()) out << q.text("KODU") + '|' + q.text("SISNO") + '|' + gunOf(q.value(2)).toString(Qt::ISODate);
        return out;
    };
    // Holds the starting dates, which are put back after the card-by-card run so that the rebuild
    // starts from the same state.
    std::vector<std::tuple<QString, QString, QVariant>> kartlar;
    {
        Query q(db(), "select KODU, SISNO, SGTARIH from TEKNIKT");
        q.exec();
        while (q.next()) kartlar.emplace_back(q.text("KODU"), q.text("SISNO"), q.value(2));
    }
    const QStringList once = tarihler();
    for (const auto& [k, s, t] : kartlar) arz_bTekniktTarihGuncelle(db(), k, s);
    const QStringList tekTek = tarihler();
    // If the routine had changed nothing, the later comparison would prove nothing.
    EXPECT_NE(tekTek, once);
    for (const auto& [k, s, t] : kartlar)
        db().exec("update TEKNIKT set SGTARIH=:T where KODU=:K and SISNO=:S", {{"T", t}, {"K", k}, {"S", s}});
    EXPECT_EQ(tarihler(), once);
    EXPECT_GT(arz_bTekniktTarihleriGuncelle(db()), 0);
    EXPECT_EQ(tarihler(), tekTek);
    EXPECT_EQ(arz_bTekniktTarihleriGuncelle(db()), 0);
}

// --- Commissioning and period ------------------------------------------------------------

TEST_F(ArzGuncelleTest, CommissioningByTheStateOfDevkod)
{
    param("YETSER", "Vorta Servis");
    // Both sides are compared without surrounding blanks, so a padded DV still matches. Two blank
    // texts would be equal as well, but an empty DEVKOD means that no state commissions, so
    // nothing is written.
    const struct {
        const char* name;
        const char* devkod;
        const char* islah;
        bool writes;
    } cases[] = {
        {"the commissioning state", "DV", "DV", true},
        {"padded on both sides", " DV ", "DV ", true},
        {"another state", "DV", "K", false},
        {"no commissioning state", "", "K", false},
        {"both blank", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        param("DEVKOD", c.devkod);
        db().exec("update TEKNIKT set IC_TAR=:T, IC_FIR='Eski'", {{"T", day(2019, 1, 1)}});
        arz_bTekniktGuncelle(db(), "C1", "S1", c.islah, day(2024, 5, 10));
        EXPECT_EQ(gun("select IC_TAR from TEKNIKT where SISNO='S1'"), c.writes ? QDate(2024, 5, 10) : QDate(2019, 1, 1));
        EXPECT_EQ(value("select IC_FIR from TEKNIKT where SISNO='S1'").toString(), c.writes ? "Vorta Servis" : "Eski");
    }
    // Through the slip, then the rebuild with DEVKOD empty writes nothing.
    param("DEVKOD", "DV");
    db().exec("update TEKNIKT set IC_TAR=NULL, IC_FIR=NULL");
    saveNew("S2", {{"ISLAH", "DV"}, {"GTARIH", day(2024, 5, 10)}});
    EXPECT_EQ(gun("select IC_TAR from TEKNIKT where SISNO='S2'"), QDate(2024, 5, 10));
    EXPECT_EQ(value("select IC_FIR from TEKNIKT where SISNO='S2'").toString(), "Vorta Servis");
    param("DEVKOD", "");
    saveNew("S3", {{"ISLAH", "DV"}, {"GTARIH", day(2024, 5, 11)}});
    for (const char* s : {"S1", "S2", "S3"}) arz_bTekniktGuncelleSeam()("C1", s);
    sonGidilenTarihDuzenle();
    // S3 was saved in state DV while DEVKOD was empty, and the later runs write nothing either; S2
    // keeps what its own save had written.
    EXPECT_EQ(rows("select SISNO, IC_FIR from TEKNIKT where IC_TAR is not null order by SISNO"),
              QStringList{"S2|Vorta Servis"});
}

TEST_F(ArzGuncelleTest, ThePeriodStartsWithTheLatestSlipInThePeriodicState)
{
    const QDateTime eski = day(2023, 9, 9);
    db().exec("update TEKNIKT set PERBASTAR=:T", {{"T", eski}});
    slip(1, "S1", day(2024, 2, 1), "PR");
    slip(2, "S1", day(2024, 4, 1), "PR");
    slip(3, "S1", day(2024, 6, 1), "K");
    // No periodic state: nothing is written.
    saveNew("S1", {{"ISLAH", "PR"}, {"GTARIH", day(2024, 3, 1)}});
    EXPECT_EQ(gun("select PERBASTAR from TEKNIKT where SISNO='S1'"), eski.date());
    param("SISPERKOD", " PR ");
    // The saved slip is in K, but the date is still taken from all slips of S1 in PR: 1 February,
    // 1 March and 1 April, which gives 1 April. The slip of 1 June does not count, as it is in K.
    saveNew("S1", {{"ISLAH", "K"}, {"GTARIH", day(2024, 3, 2)}});
    EXPECT_EQ(gun("select PERBASTAR from TEKNIKT where SISNO='S1'"), QDate(2024, 4, 1));
    // A system with no slip in that state keeps its date.
    saveNew("S2", {{"ISLAH", "K"}, {"GTARIH", day(2024, 3, 3)}});
    EXPECT_EQ(gun("select PERBASTAR from TEKNIKT where SISNO='S2'"), eski.date());
    // After a delete it follows the slips left.
    remove(2);
    EXPECT_EQ(gun("select PERBASTAR from TEKNIKT where SISNO='S1'"), QDate(2024, 3, 1));
}

// --- Contract visits ------------------------------------------------------------------------

// The automatic choice in both branches, as one table over one contract's four visits.
TEST_F(ArzGuncelleTest, TheVisitChosenAutomatically)
{
    // Without postponing, OTELE H, due dates are not held against the slip's date: on 20 March
    // visit 1 of 15 January is taken when none is done, visit 3 when 1 and 2 are, and visit 4
    // again when all four are. The slip's date still has to fall within the contract year.
    const struct {
        const char* name;
        const char* otele;
        // With OTELE E and OTELEBAS not E, visits due after the slip's date drop out: on 20 March
        // 1 to 3 remain and visit 3 is taken, on 20 February visit 2, on 10 January none. OTELEBAS
        // E switches back to the next one after the latest done, and NULL acts like H.
        QVariant otelebas;
        // GITTAR matters when postponing: visit 3 done on 25 March, after the slip of 20 March,
        // gives visit 2, while done on 18 March it gives visit 3 itself.
        std::vector<std::tuple<const char*, QVariant>> visits; // KAPALI, GITTAR of 1..4 (15.01 .. 15.04)
        QDateTime gtarih;
        int chosen; // 0: none
    } cases[] = {
        {"none done: the earliest", "H", "H", {{"H", {}}, {"H", {}}, {"H", {}}, {"H", {}}}, day(2024, 3, 20), 1},
        {"the next after the latest done", "H", "H", {{"E", {}}, {"E", {}}, {"H", {}}, {"H", {}}}, day(2024, 3, 20), 3},
        {"the latest done is the last", "H", "H", {{"E", {}}, {"E", {}}, {"E", {}}, {"E", {}}}, day(2024, 3, 20), 4},
        {"postponing with OTELEBAS E: as without", "E", "E", {{"E", {}}, {"H", {}}, {"H", {}}, {"H", {}}}, day(2024, 3, 20), 2},
        {"postponing: the latest due not done", "E", "H", {{"E", {}}, {"H", {}}, {"H", {}}, {"H", {}}}, day(2024, 3, 20), 3},
        {"postponing, OTELEBAS NULL", "E", {}, {{"H", {}}, {"H", {}}, {"H", {}}, {"H", {}}}, day(2024, 2, 20), 2},
        {"postponing: done after the slip's date", "E", "H",
         {{"H", {}}, {"H", {}}, {"E", day(2024, 3, 25)}, {"H", {}}}, day(2024, 3, 20), 2},
        {"postponing: done before the slip's date", "E", "H",
         {{"H", {}}, {"H", {}}, {"E", day(2024, 3, 18)}, {"H", {}}}, day(2024, 3, 20), 3},
        {"postponing: nothing due yet", "E", "H", {{"H", {}}, {"H", {}}, {"H", {}}, {"H", {}}}, day(2024, 1, 10), 0},
        {"outside the contract", "H", "H", {{"H", {}}, {"H", {}}, {"H", {}}, {"H", {}}}, day(2025, 1, 10), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("delete from BTAKIPH");
        db().exec("delete from BTAKIPMGH");
        db().exec("delete from BTAKIPM");
        sozlesme(1, c.otele, c.otelebas, {"S1"});
        for (int i = 0; i < 4; ++i)
            ziyaret(i + 1, 1, "S1", day(2024, i + 1, 15), std::get<0>(c.visits[i]), std::get<1>(c.visits[i]));
        const std::optional<double> no = arz_bBakimOtomatik(db(), "C1", "S1", c.gtarih);
        EXPECT_EQ(no.value_or(0), c.chosen);
    }
    // A closed contract, or one not covering the system, has no visit to close.
    db().exec("update BTAKIPM set KAPALI='E'");
    EXPECT_FALSE(arz_bBakimOtomatik(db(), "C1", "S1", day(2024, 3, 20)).has_value());
    db().exec("update BTAKIPM set KAPALI=NULL"); // NULL counts as open here
    EXPECT_TRUE(arz_bBakimOtomatik(db(), "C1", "S1", day(2024, 3, 20)).has_value());
    EXPECT_FALSE(arz_bBakimOtomatik(db(), "C1", "S2", day(2024, 3, 20)).has_value());
}

// A maintenance slip closes the visit due next; saved again it gives it back and closes it again;
// in an open state it only gives it back.
TEST_F(ArzGuncelleTest, AMaintenanceSlipClosesOneVisitAndASecondSaveKeepsExactlyOne)
{
    param("BAKKOD", "BK");
    sozlesme(1, "H", "H", {"S1"});
    ziyaret(1, 1, "S1", day(2024, 1, 15), "E", day(2024, 1, 16), 70);
    ziyaret(2, 1, "S1", day(2024, 2, 15));
    ziyaret(3, 1, "S1", day(2024, 3, 15));
    // Visit 1 is done, so the next one after it is taken: visit 2 of 15 February, closed with the
    // slip's number and its visit date.
    const double afis = saveNew("S1", {{"ISLAH", "BK"}, {"GTARIH", day(2024, 2, 20)}});
    const int a = int(afis);
    EXPECT_EQ(ziyaretler(), (QStringList{"1:E:70:16.01", QStringLiteral("2:E:%1:20.02").arg(a), "3:H:0:"}));

    Tfarz_b* f = open(afis);
    ASSERT_TRUE(f);
    // Visit 2 must be given back before the choice is made again: still counted as done, it would
    // push the choice on to visit 3, and the slip would hold two visits.
    EXPECT_EQ(save(*f, {{"NETICE", "Bakım yapıldı"}}), QStringList{});
    EXPECT_EQ(ziyaretler(), (QStringList{"1:E:70:16.01", QStringLiteral("2:E:%1:20.02").arg(a), "3:H:0:"}));
    EXPECT_EQ(value("select count(*) from BTAKIPH where AFIS=:A", {{"A", afis}}).toInt(), 1);

    EXPECT_EQ(save(*f, {{"ISLAH", "A"}}), QStringList{});
    EXPECT_EQ(ziyaretler(), (QStringList{"1:E:70:16.01", "2:H:0:", "3:H:0:"}));
}

TEST_F(ArzGuncelleTest, WhichSlipsCloseAVisit)
{
    sozlesme(1, "H", "H", {"S1"});
    ziyaret(1, 1, "S1", day(2024, 2, 15));
    // A slip closes a visit in either of two ways: its state equals BAKKOD, even with BAKIMFISI H,
    // or BAKIMFISI is E, BAKIMKAPAT is E and the state is a closed one such as K.
    const struct {
        const char* name;
        const char* bakkod;
        const char* bakimkapat;
        const char* islah;
        const char* bakimfisi;
        bool closes;
    } cases[] = {
        {"the maintenance state", "BK", "", "BK", "H", true},
        {"another closed state", "BK", "", "K", "E", false},
        {"maintenance slip closed, BAKIMKAPAT E", "", "E", "K", "E", true},
        {"maintenance slip in an open state", "", "E", "B", "E", false},
        {"not a maintenance slip", "", "E", "K", "H", false},
        {"BAKIMKAPAT H", "", "H", "K", "E", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("update BTAKIPH set AFIS=0, KAPALI='H', GITTAR=NULL");
        db().exec("delete from ARZ");
        param("BAKKOD", c.bakkod);
        param("BAKIMKAPAT", c.bakimkapat);
        // Handing over texts switches off saveNew's own check for messages, so only the B case
        // below looks at them.
        QStringList texts;
        const double afis = saveNew("S1", {{"ISLAH", c.islah}, {"BAKIMFISI", c.bakimfisi}, {"GTARIH", day(2024, 3, 1)}},
                                    &texts);
        if (QString(c.islah) == "B") { EXPECT_EQ(texts.size(), 0); }
        EXPECT_EQ(value("select AFIS from BTAKIPH").toDouble(), c.closes ? afis : 0);
    }
    // Without a visit date nothing is closed, and nothing is said.
    param("BAKKOD", "BK");
    db().exec("update BTAKIPH set AFIS=0, KAPALI='H', GITTAR=NULL");
    slip(90, "S1", QVariant(), "BK");
    arz_bBakimKapat(db(), 90);
    EXPECT_EQ(ziyaretler(), QStringList{"1:H:0:"});
    // A maintenance slip for which no visit qualifies closes nothing and says nothing.
    db().exec("update BTAKIPM set KAPALI='E'");
    saveNew("S1", {{"ISLAH", "BK"}, {"GTARIH", day(2024, 3, 1)}});
    EXPECT_EQ(ziyaretler(), QStringList{"1:H:0:"});
}

// With two covered systems the user picks the visit, before the save's transaction; a
// cancelled pick falls back to the automatic choice. BAKIMLISTSEC "E" asks for one system too.
TEST_F(ArzGuncelleTest, TheUserPicksTheVisitWhenTheCustomerHasTwoCoveredSystems)
{
    param("BAKKOD", "BK");
    sozlesme(1, "H", "H", {"S1", "S2"});
    ziyaret(1, 1, "S1", day(2024, 2, 15));
    ziyaret(2, 1, "S1", day(2024, 3, 15), "H", QVariant(), 0);
    ziyaret(3, 1, "S2", day(2024, 2, 20));
    db().exec("update BTAKIPH set ACIKLAMA='Mart bakımı' where BTAKIPHNO=2");
    QStringList listed;
    QString caption;
    int pick = 0; // the visit to pick, 0: cancel
    // Runs in place of the modal pick list and notes its caption and rows. It captures by
    // reference, so each save below uses the value pick has at that moment.
    dialogs.onModal("Tfu4list", [&] {
        caption = fu4list->windowTitle();
        DataSet& q = fu4list->qry();
        listed.clear();
        for (q.First(); !q.Eof(); q.Next())
            listed << QString::number(q.FieldByName("BTAKIPHNO").asFloat()) + '|' + q.FieldByName("ACIKLAMA").asString();
        if (!pick) return int(mrCancel);
        EXPECT_TRUE(q.Locate("BTAKIPHNO", pick));
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    // The automatic choice would be visit 1, as none is done; getting visit 2 shows that the pick
    // was used.
    pick = 2;
    const double a = saveNew("S1", {{"ISLAH", "BK"}, {"GTARIH", day(2024, 2, 25)}});
    EXPECT_EQ(caption, "Kapatılacak bakım tarihini seçiniz");
    EXPECT_EQ(listed, (QStringList{"1|", "2|Mart bakımı"})); // the slip's system only, by date
    EXPECT_EQ(value("select BTAKIPHNO from BTAKIPH where AFIS=:A", {{"A", a}}).toInt(), 2);

    pick = 0;
    const double b = saveNew("S2", {{"ISLAH", "BK"}, {"GTARIH", day(2024, 2, 26)}});
    EXPECT_EQ(listed, QStringList{"3|"});
    // Cancelled: the automatic choice among the system's visits (none done: its earliest),
    // not visit 2 of the other system, closed last.
    EXPECT_EQ(value("select BTAKIPHNO from BTAKIPH where AFIS=:A", {{"A", b}}).toInt(), 3);
    EXPECT_EQ(value("select AFIS from BTAKIPH where BTAKIPHNO=2").toDouble(), a);

    // One covered system asks nothing, unless BAKIMLISTSEC is "E".
    db().exec("delete from BTAKIPMGH where SISNO='S2'");
    ziyaret(4, 1, "S1", day(2024, 4, 15));
    listed.clear();
    saveNew("S1", {{"ISLAH", "BK"}, {"GTARIH", day(2024, 2, 27)}});
    EXPECT_TRUE(listed.isEmpty());
    param("BAKIMLISTSEC", "E");
    pick = 1;
    const double c = saveNew("S1", {{"ISLAH", "BK"}, {"GTARIH", day(2024, 2, 28)}});
    // Visit 2 is listed although slip a closed it before: the pick offers closed visits of the
    // system too.
    EXPECT_EQ(listed, (QStringList{"1|", "2|Mart bakımı", "4|"}));
    EXPECT_EQ(value("select BTAKIPHNO from BTAKIPH where AFIS=:A", {{"A", c}}).toInt(), 1);
}

// --- Meter reading ----------------------------------------------------------------------------

TEST_F(ArzGuncelleTest, TheReadingIsRegisteredReplacedAndRemovedWithTheSlip)
{
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S1"}, {"OMURKOD", "TONER"}, {"ORTOMUR", 1000}});
    const double afis = saveNew("S1", {{"ISLAH", "K"}, {"GTARIH", day(2024, 5, 10)}, {"NUM1", 1500}});
    // The reading takes the slip's visit date, employee P7, system and NUM1; the value also lands
    // in NUMA4SB, and the other counters stay 0.
    EXPECT_EQ(okuma(afis), QStringList{"10.05|P7|S1|1500|1500|0|0|0|0|"});
    const double fis1 = value("select FISNO from NUMARATORM where AFIS=:A", {{"A", afis}}).toDouble();
    EXPECT_EQ(numson2("S1"), 1500);

    Tfarz_b* f = open(afis);
    ASSERT_TRUE(f);
    EXPECT_EQ(save(*f, {{"NUM1", 1600}}), QStringList{});
    EXPECT_EQ(okuma(afis), QStringList{"10.05|P7|S1|1600|1600|0|0|0|0|"});
    // Saving again replaces the reading under a new FISNO and does not change the old row. The
    // line count of 1 shows that the old line went too.
    EXPECT_NE(value("select FISNO from NUMARATORM where AFIS=:A", {{"A", afis}}).toDouble(), fis1);
    EXPECT_EQ(count("NUMARATORH"), 1);
    EXPECT_EQ(numson2("S1"), 1600);

    // Back to 0: the reading stays.
    EXPECT_EQ(save(*f, {{"NUM1", 0}}), QStringList{});
    EXPECT_EQ(okuma(afis), QStringList{"10.05|P7|S1|1600|1600|0|0|0|0|"});

    // Moved to another system: the old system's parts lose the reading.
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S2"}, {"OMURKOD", "TONER"}, {"ORTOMUR", 1000}});
    EXPECT_EQ(save(*f, {{"SISNO", "S2"}, {"NUM1", 1700}}), QStringList{});
    EXPECT_EQ(okuma(afis), QStringList{"10.05|P7|S2|1700|1700|0|0|0|0|"});
    EXPECT_EQ(numson2("S2"), 1700);
    // A save that changes the system must recalculate the one it left as well; S1 has no other
    // reading, so it falls to 0.
    EXPECT_EQ(numson2("S1"), 0);
    delete f;

    remove(afis);
    EXPECT_EQ(count("NUMARATORM"), 0);
    EXPECT_EQ(count("NUMARATORH"), 0);
    EXPECT_EQ(numson2("S2"), 0);
}

TEST_F(ArzGuncelleTest, TheReadingsRefusalsStopTheSave)
{
    eskiOkuma(1, day(2024, 4, 1), "S1", 2000);
    eskiOkuma(2, day(2024, 5, 10), "S1", 5000); // the same day: not compared
    // A reading is compared with those of earlier days: 1999 is below the 2000 of 1 April and is
    // refused, while the 5000 of the same day does not matter and an equal 2000 passes.
    const struct {
        const char* name;
        const char* sisno;
        std::vector<std::pair<QString, QVariant>> values;
        QStringList texts;
    } cases[] = {
        {"no system", "", {{"ISLAH", "B"}, {"GTARIH", day(2024, 5, 10)}, {"NUM1", 2500}}, {"Sistem bilgisi girilmemiş"}},
        {"no visit date", "S1", {{"ISLAH", "B"}, {"NUM1", 2500}}, {"Gidilen tarih girilmemiş"}},
        {"lower than an earlier reading", "S1",
         {{"ISLAH", "K"}, {"GTARIH", day(2024, 5, 10)}, {"NUM1", 1999}},
         {"Önceki bir tarihde daha yüksek numaratör girilmiş"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tfarz_b* f = open();
        std::vector<std::pair<QString, QVariant>> all{{"KODU", "C1"}, {"SISNO", c.sisno}};
        all.insert(all.end(), c.values.begin(), c.values.end());
        EXPECT_EQ(save(*f, all), c.texts);
        // A refusal leaves nothing behind: the slip stays in Insert with its values, no ARZ row
        // exists and the two old readings are still the only ones.
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
        EXPECT_EQ(count("ARZ"), 0);
        EXPECT_EQ(count("NUMARATORM"), 2);
        delete f;
    }
    // Equal to the earlier one, and below a reading of the same day: saved.
    const double afis = saveNew("S1", {{"ISLAH", "K"}, {"GTARIH", day(2024, 5, 10)}, {"NUM1", 2000}});
    EXPECT_EQ(okuma(afis), QStringList{"10.05|P7|S1|2000|2000|0|0|0|0|"});
    // The slip's own reading, which the save replaces, does not count against a later date.
    db().exec("delete from NUMARATORH where FISNO=2");
    // The 5000 of 10 May has to go, because for a slip of 12 May it would be an earlier, higher
    // reading and 2500 would be refused.
    db().exec("delete from NUMARATORM where FISNO=2");
    const double b = saveNew("S1", {{"ISLAH", "K"}, {"GTARIH", day(2024, 5, 12)}, {"NUM1", 2500}});
    Tfarz_b* f = open(b);
    // If the slip's own 2500 of 12 May were counted, 2400 on 1 June would be refused.
    EXPECT_EQ(save(*f, {{"GTARIH", day(2024, 6, 1)}, {"NUM1", 2400}}), QStringList{});
    EXPECT_EQ(okuma(b), QStringList{"01.06|P7|S1|2400|2400|0|0|0|0|"});
}

// --- One transaction ---------------------------------------------------------------------------

TEST_F(ArzGuncelleTest, AFailureAfterTheEffectsRollsTheSlipAndEveryEffectBack)
{
    // One state in all three parameters, so that a single save closes a visit, commissions the
    // system and starts its period.
    param("BAKKOD", "BK");
    param("DEVKOD", "BK");
    param("SISPERKOD", "BK");
    sozlesme(1, "H", "H", {"S1"});
    ziyaret(1, 1, "S1", day(2024, 2, 15));
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S1"}, {"OMURKOD", "TONER"}, {"ORTOMUR", 1000}});
    eskiOkuma(1, day(2024, 1, 1), "S1", 100);
    // Brings NUMSON2 to 100 first, so that the value after the rollback can be told from one never
    // calculated.
    arz_omurluHesaplaBag(db(), "C1", "S1");
    const QStringList tekniktOnce = rows("select SGTARIH, IC_TAR, IC_FIR, PERBASTAR from TEKNIKT order by SISNO");
    BozukEtkiler bozuk;
    // Read before the next line, which replaces the installed effects; afterwards gercek would
    // point to bozuk itself and the forwarding would never end.
    bozuk.gercek = &arzEtkileri();
    installArzEtkileri(&bozuk);
    Tfarz_b* f = open();
    EXPECT_EQ(save(*f, {{"KODU", "C1"}, {"SISNO", "S1"}, {"ISLAH", "BK"}, {"GTARIH", day(2024, 3, 1)}, {"NUM1", 900}}),
              QStringList{"Kayıt işlemi tamamlanamadı"});
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(count("ARZ"), 0);
    EXPECT_EQ(rows("select SGTARIH, IC_TAR, IC_FIR, PERBASTAR from TEKNIKT order by SISNO"), tekniktOnce);
    EXPECT_EQ(ziyaretler(), QStringList{"1:H:0:"});
    EXPECT_EQ(count("NUMARATORM"), 1);
    EXPECT_EQ(numson2("S1"), 100);
    // The same save without the failure writes all of them.
    installArzEtkileri(bozuk.gercek);
    // The window still holds the values in Insert, so an empty list of changes is enough to save
    // the same slip again.
    EXPECT_EQ(save(*f, {}), QStringList{});
    const double afis = f->dSet.FieldByName("AFIS").asFloat();
    EXPECT_EQ(sgtarih("S1"), QDate(2024, 3, 1));
    EXPECT_EQ(gun("select PERBASTAR from TEKNIKT where SISNO='S1'"), QDate(2024, 3, 1));
    EXPECT_EQ(ziyaretler(), QStringList{QStringLiteral("1:E:%1:01.03").arg(afis)});
    EXPECT_EQ(numson2("S1"), 900);
}

} // namespace
