/*
 * Exercises the service request form on a small test database: the query screen asked before it
 * opens, the numbering and dating of new requests, the refusals outside the working period, and
 * the service slip started from a request. Tests drive the real form through its buttons and
 * dataset and then look at the tables and at the messages collected by dialogs. The slip form
 * opens for real as well, but with effects that do nothing, which the constructor installs and the
 * destructor replaces with the earlier ones.
 */
#include "service/arz_t.h"

#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "service/arz_b.h"
#include "service/arzetki.h"
#include "service/registerforms.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"

#include <QAction>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// Effects of a slip that do nothing: the slip is only opened here.
struct SessizEtkiler : ArzEtkileri {};

class ArzTalepTest : public vx::testing::BusinessTest {
protected:
    ArzTalepTest()
        : BusinessTest(vx::testing::serviceTables()
                       + QStringList{"ARZ_T", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "ARZ_OH", "NOTYAZ", "CARIHAR"})
    {
        vx::testing::copyServiceDesigns(db());
        // The schema of this table is computed from the ARZ definition, so it is created here and
        // not through the list of names handed to BusinessTest.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "ARZ")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0131','0027','0036')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_ARZ_T','L_ARZ')");
        scope.user("99");
        registerServiceForms();
        registerCodeTableForms();
        // The destructor puts the previous effects back before etki, a member, is destroyed;
        // otherwise the installed pointer would be left dangling.
        old = installArzEtkileri(&etki);
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "İkinci A.Ş."}});
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S7"}, {"STOKKOD", "KOMBI2"}});
        insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", "A"}});
        param("ARTKOD", "A");
    }
    ~ArzTalepTest() override
    {
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        // Catches slips the action opened that a stopped test had not yet put into opened. Each
        // delete takes effect at once, so the next lookup finds another slip or null.
        for (Tfarz_b* s = vx::testing::lastWindow<Tfarz_b>(); s; s = vx::testing::lastWindow<Tfarz_b>()) delete s;
        installArzEtkileri(old);
        resetSeams();
    }
    Tfarz_t* open(const QString& filtre = {})
    {
        Tfarz_t* f = arz_tAc({.filtre = filtre});
        if (f) opened << f;
        return f;
    }
    // Requests are written straight to the table, past the form's own checks, which lets a test
    // store one dated outside the period. Customer, system and text are fixed to C2, S7 and one
    // sentence.
    void talep(double no, const char* kapali, const QDateTime& tarih = vx::testing::day(2024, 3, 10))
    {
        insert("ARZ_T", {{"ATALEPNO", no}, {"TARIH", tarih}, {"KAPALI", kapali}, {"KODU", "C2"}, {"SISNO", "S7"},
                         {"ACIKLAMA", "Kombi su akıtıyor"}});
    }
    QStringList listed(Tfarz_t& f)
    {
        QStringList out;
        for (int r = 0; r < f.qry->RecordCount(); ++r)
            out << QString::number(f.qry->rowValue(r, f.qry->FieldByName("ATALEPNO")).toInt());
        return out;
    }

    SessizEtkiler etki;
    ArzEtkileri* old = nullptr;
    QList<QPointer<QWidget>> opened;
};

TEST_F(ArzTalepTest, TheMenuAsksFirstAndTheBoardListsOnlyOpenRequests)
{
    talep(1, "H");
    talep(2, "E");
    {
        // Returning false stands for a cancelled query screen, after which arz_tAc opens nothing.
        // The block ends this replacement before the next one is set.
        auto cancel = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return false; });
        EXPECT_EQ(arz_tAc({.sorgu = true}), nullptr);
    }
    QString sorulan;
    // Accepts without touching the two text references, so no condition is added and both
    // requests, the closed one too, are listed.
    auto query = queryScreenSeam().scoped([&](const QString& t, const QString& c, QString&, QString&) {
        sorulan = t + "|" + c;
        return true;
    });
    Tfarz_t* menu = arz_tAc({.sorgu = true});
    ASSERT_TRUE(menu);
    opened << menu;
    EXPECT_EQ(sorulan, QStringLiteral("ARZ_T|Servis Talep Formu Sorgu Ekranı"));
    EXPECT_EQ(menu->windowTitle(), "Servis Talep Formu");
    EXPECT_EQ(menu->EkranKodu, "0131");
    EXPECT_EQ(menu->ModulKodu, "M_SRV_TALEPFORM");
    EXPECT_EQ(listed(*menu), (QStringList{"1", "2"}));
    Tfarz_t* board = open("KAPALI<>'E'");
    ASSERT_TRUE(board);
    EXPECT_EQ(listed(*board), QStringList{"1"});
    // The menu code opens the same form.
    const DeclaredForm* d = formOfMenuCode("0202");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tfarz_t");
    EXPECT_TRUE(d->declaration.queryFirst);
}

TEST_F(ArzTalepTest, ANewRequestIsNumberedDatedTheWorkingDayAndOpen)
{
    // Gives the numbering something to continue from: with 40 stored, the new request gets 41.
    talep(40, "H");
    Tfarz_t* f = open();
    ASSERT_TRUE(f);
    f->btnyeni->click();
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("ATALEPNO").asFloat(), 41);
    EXPECT_EQ(f->dSet.FieldByName("TARIH").asDateTime(), session().OturumTarihi);
    EXPECT_EQ(f->dSet.FieldByName("KAPALI").asString(), "H");
    f->dSet.FieldByName("KODU").setValue("C1");
    f->dSet.FieldByName("ACIKLAMA").setValue("Petek ısınmıyor");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(rows("select ATALEPNO, KODU, KAPALI, ACIKLAMA from ARZ_T where ATALEPNO=41"),
              QStringList{"41|C1|H|Petek ısınmıyor"});
    EXPECT_EQ(value("select TARIH from ARZ_T where ATALEPNO=41").toDateTime().date(), session().OturumTarihi.date());
}

TEST_F(ArzTalepTest, SaveAndDeleteOutsideThePeriodAreRefused)
{
    const QString donemDisi = QStringLiteral("Dönem dışı, işlem yapamazsınız");
    scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    talep(5, "H", vx::testing::day(2023, 12, 28));
    Tfarz_t* f = open();
    ASSERT_TRUE(f);
    // A new request dated before the period.
    f->btnyeni->click();
    // Two days before the period opens on 1 January 2024. The refused save leaves the dataset in
    // Insert, so it has to be cancelled before a stored request is opened.
    f->dSet.FieldByName("TARIH").setValue(vx::testing::day(2023, 12, 30));
    f->dSet.FieldByName("KODU").setValue("C1");
    dialogs.clear();
    f->btnpost->click();
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_EQ(dialogs.texts().first(), donemDisi);
    EXPECT_EQ(count("ARZ_T"), 1);
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    f->btncancel->click();
    // The stored request of last year stays.
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    ASSERT_TRUE(f->qry->Locate("ATALEPNO", 5));
    f->DBGrid1DblClick();
    dialogs.clear();
    // Deletion may ask first, so a yes is queued; dropAnswers then clears it in case the refusal
    // came before the question and left it unused.
    dialogs.answer(mrYes);
    f->btniptal->click();
    dialogs.dropAnswers();
    EXPECT_TRUE(dialogs.texts().contains(donemDisi)) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(count("ARZ_T"), 1);
    EXPECT_EQ(value("select count(*) from YKILIT").toInt(), 0) << "the lock is given back";
}

TEST_F(ArzTalepTest, AnUnsavedRequestOpensNoSlip)
{
    talep(7, "H");
    Tfarz_t* f = open();
    ASSERT_TRUE(f);
    // The order matters: the second pass begins by cancelling the new request that the first one
    // left open, then changes stored request 7 without saving it.
    for (bool yeni : {true, false}) {
        SCOPED_TRACE(yeni ? "new" : "changed");
        if (yeni) {
            f->btnyeni->click();
        } else {
            f->btncancel->click();
            f->PageControl1->setCurrentWidget(f->TabSheet2);
            ASSERT_TRUE(f->qry->Locate("ATALEPNO", 7));
            f->DBGrid1DblClick();
            f->dSet.FieldByName("ACIKLAMA").setValue("Değişti");
        }
        dialogs.clear();
        f->ServisFiiA1->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
        EXPECT_EQ(vx::testing::lastWindow<Tfarz_b>(), nullptr);
    }
}

TEST_F(ArzTalepTest, ASlipFromTheSavedRequestCarriesItsCustomerSystemAndText)
{
    talep(12, "H");
    struct Case {
        const char* name;
        bool empty;
        double talepNo;
        const char *kodu, *sisno, *bariz;
    } cases[] = {
        {"from the saved request", false, 12, "C2", "S7", "Kombi su akıtıyor"},
        {"from an empty list", true, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No request has KAPALI X, so the list is empty; the slip then opens with ATALEPNO 0 and
        // blank customer, system and text, and not with the refusal for unsaved requests.
        Tfarz_t* f = open(c.empty ? QStringLiteral("KAPALI='X'") : QString());
        ASSERT_TRUE(f);
        // On the entry page of the request (an edit without changes), or on the empty list.
        if (!c.empty) f->DBGrid1DblClick();
        dialogs.clear();
        f->ServisFiiA1->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList());
        Tfarz_b* s = vx::testing::lastWindow<Tfarz_b>();
        ASSERT_TRUE(s);
        opened << s;
        EXPECT_EQ(s->dSet.State(), DataSetState::Insert);
        EXPECT_EQ(s->CagiranForm.data(), f);
        EXPECT_EQ(s->dSet.FieldByName("ATALEPNO").asFloat(), c.talepNo);
        EXPECT_EQ(s->dSet.FieldByName("KODU").asString(), c.kodu);
        EXPECT_EQ(s->dSet.FieldByName("SISNO").asString(), c.sisno);
        EXPECT_EQ(s->dSet.FieldByName("BARIZ").asString(), c.bariz);
        // Must go before the next pass, where lastWindow has to find the new slip; its QPointer in
        // opened turns null.
        delete s;
    }
    // Nothing closes the request.
    EXPECT_EQ(value("select KAPALI from ARZ_T where ATALEPNO=12").toString(), "H");
}

} // namespace
