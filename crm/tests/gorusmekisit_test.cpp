// The activity restrictions of an account, opened as the account card opens them, on the
// engine of the run.
#include "accounts/carikart2.h"
#include "accounts/registerforms.h"
#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/u4genel.h"
#include "core/tests/businessfixture.h"
#include "testing/formcleanup.h"
#include "core/ui/dialoghost.h"
#include "crm/gorusmekisit.h"
#include "crm/registerforms.h"
#include "framework/accountcardowner.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// Opens the activity restrictions of an account directly, by name and from a real account card,
// and checks which rows are listed, how a new one is saved and what happens in the caller when the
// form closes. The first fixture fills one restriction for C1 and two for O'NEIL, and most tests
// reach the form through gorusmekisitAc with a filter, an owner and an account code. Small caller
// widgets stand for the card where only the refresh on closing matters; the second fixture builds
// the tables the real card needs and follows one restriction from its button to its list.
class Restrictions : public vx::testing::BusinessTest {
public:
    Restrictions()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "GORUSMEKISIT"})
    {
        // The delivered screen rows copied here are those of screen 0141, the code the opened form
        // reports as its EkranKodu.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0141'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_GORUSMEKISIT'");
        scope.user("99");
        // Opening by name looks the form up in the registry, so the registration has to come
        // before any test calls openDeclaredForm.
        registerCrmForms();
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu"}});
        // The apostrophe would end a text literal early if the code were pasted into the SQL, so
        // every test that lists this account's rows also proves that the code travels as a bound
        // value.
        insert("KART", {{"KODU", "O'NEIL"}, {"FIRMA", "O'Neil Ltd"}});
        for (const char* a : {"TELEFON", "ZİYARET", "MAIL"})
            insert("OKOD", {{"FALAN", "AKTIVITE"}, {"OKOD", a}, {"ACIKLAMA", a}});
        insert("GORUSMEKISIT", {{"KODU", "C1"}, {"AKTIVITE", "TELEFON"}});
        insert("GORUSMEKISIT", {{"KODU", "O'NEIL"}, {"AKTIVITE", "TELEFON"}});
        insert("GORUSMEKISIT", {{"KODU", "O'NEIL"}, {"AKTIVITE", "ZİYARET"}});
    }
    ~Restrictions() override
    {
        // Several tests leave their form open. This body runs before the base destructor, so those
        // windows are deleted while the base part of the fixture still exists.
        resetSeams();
        vx::testing::deleteWindows<TfBaseFormDBM>();
    }
    // Reads the list query by row index, in the order the query delivers, so expectations on more
    // than one row depend on that order too.
    static QStringList listed(TfBaseFormDBM* f, const char* field)
    {
        QStringList out;
        for (int r = 0; r < f->qry->RecordCount(); ++r) out << f->qry->rowValue(r, f->qry->FieldByName(field)).toString();
        return out;
    }
};

// The code goes into the filter as a bound value, after the caller's own condition.
TEST_F(Restrictions, TheCustomerCodeIsAppendedToTheFixedFilterBound)
{
    // A filter that is empty or only blanks gets no AND, yet its blanks are kept: two blanks and
    // the appended " KODU=:KODU" make three in front of the name. An empty account code adds
    // neither a condition nor a parameter.
    const struct {
        const char* filter;
        const char* code;
        const char* expected;
    } cases[] = {
        {"", "C1", " KODU=:KODU"},
        {"", "O'NEIL", " KODU=:KODU"},
        {"AKTIVITE='TELEFON'", "O'NEIL", "AKTIVITE='TELEFON' AND KODU=:KODU"},
        {"  ", "C1", "   KODU=:KODU"},
        {"AKTIVITE='TELEFON'", "", "AKTIVITE='TELEFON'"},
    };
    for (const auto& c : cases) {
        FormOptions o{.filtre = QString::fromUtf8(c.filter)};
        gorusmekisitFiltre(o, QString::fromUtf8(c.code));
        EXPECT_EQ(o.filtre, QString::fromUtf8(c.expected)) << c.filter << " + " << c.code;
        // The first character tells whether there is a code at all; without one the parameter list
        // has to stay empty, or a value would be bound to a name the filter does not contain.
        const Params bound = *c.code ? Params{{"KODU", QString::fromUtf8(c.code)}} : Params{};
        EXPECT_EQ(o.parametreler, bound) << c.code;
    }
}

// From a card the list holds that card's rows only, a quote in the code included; one row
// opened by its activity shows alone on the entry page.
TEST_F(Restrictions, OpenedFromACardTheListShowsThatAccountsRestrictions)
{
    Tfgorusmekisit* f = gorusmekisitAc(false, false, QString(), nullptr, QString(), "O'NEIL", "metin");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Aktivite Kısıt");
    EXPECT_EQ(f->EkranKodu, "0141");
    EXPECT_EQ(listed(f, "AKTIVITE"), (QStringList{"TELEFON", "ZİYARET"}));
    EXPECT_EQ(f->Metin, "metin");
    delete f;

    // The "1" asks for the entry page with the single row. The activity filter alone could also
    // match other accounts; the code passed beside it is joined to it, so the row found is the one
    // of O'NEIL.
    f = gorusmekisitAc(false, false, "AKTIVITE='ZİYARET'", nullptr, "1", "O'NEIL", QString());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
    EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), "O'NEIL");
    EXPECT_EQ(f->dSet.FieldByName("AKTIVITE").asString(), "ZİYARET");
    EXPECT_EQ(listed(f, "AKTIVITE"), QStringList{"ZİYARET"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
}

// By name as the card opens one of its rows: the bound activity and the card's account, the row
// alone on the entry page; the owner is the card.
TEST_F(Restrictions, ByNameTheBoundActivityOfTheCardsAccountShowsAlone)
{
    QWidget card;
    auto* f = qobject_cast<Tfgorusmekisit*>(openDeclaredForm(
        QStringLiteral("Tfgorusmekisit"), {.filtre = QStringLiteral("AKTIVITE=:AKTIVITE"),
                                           .parametreler = {{QStringLiteral("AKTIVITE"), QStringLiteral("ZİYARET")}},
                                           .liste = QStringLiteral("1"),
                                           .kod = QStringLiteral("O'NEIL"),
                                           .owner = &card}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
    EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), "O'NEIL");
    EXPECT_EQ(f->dSet.FieldByName("AKTIVITE").asString(), "ZİYARET");
    EXPECT_EQ(listed(f, "AKTIVITE"), QStringList{"ZİYARET"});
    EXPECT_EQ(f->Sahip.data(), &card);
    // The owner is a local widget, so the form is deleted first, while the card it points to is
    // still alive.
    delete f;
}

// The query screen first: cancelled it opens nothing; its condition joins the card's.
TEST_F(Restrictions, TheQueryScreenComesFirst)
{
    QStringList asked;
    bool accept = false;
    // The condition is written even when the answer is a refusal, which shows that the return
    // value alone decides. Because accept is captured by reference, the same replacement serves
    // the cancelled and the accepted call.
    auto screen = queryScreenSeam().scoped([&](const QString& table, const QString& caption, QString& where, QString&) {
        asked << table + u'|' + caption;
        where = QStringLiteral("AKTIVITE='ZİYARET'");
        return accept;
    });
    EXPECT_EQ(gorusmekisitAc(true, false, QString(), nullptr, QString(), "O'NEIL", QString()), nullptr);
    EXPECT_EQ(asked, QStringList{"GORUSMEKISIT|Kısıt Bilgileri Sorgu Ekranı"});
    accept = true;
    Tfgorusmekisit* f = gorusmekisitAc(true, false, QString(), nullptr, QString(), "O'NEIL", QString());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->SorguModu);
    // O'NEIL has two restrictions and the screen's condition leaves one of them, so both
    // conditions were applied together.
    EXPECT_EQ(listed(f, "AKTIVITE"), QStringList{"ZİYARET"});
}

TEST_F(Restrictions, ANewRestrictionBelongsToTheCallersAccount)
{
    // The second argument asks for a new record: the form opens in insert with the account already
    // filled in, and only the activity is left to enter.
    Tfgorusmekisit* f = gorusmekisitAc(false, true, QString(), nullptr, QString(), "O'NEIL", QString());
    ASSERT_TRUE(f);
    ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), "O'NEIL");
    f->dSet.FieldByName("AKTIVITE").setValue("MAIL");
    f->btnpost->click();
    EXPECT_EQ(rows("SELECT AKTIVITE FROM GORUSMEKISIT WHERE KODU='O''NEIL' ORDER BY AKTIVITE"),
              (QStringList{"MAIL", "TELEFON", "ZİYARET"}));
    // The same pair again is the key's "Kod Mevcut".
    dialogs.clear();
    // The new entry is given no account here either. That it collides with the saved MAIL row
    // shows that the form filled in O'NEIL again; the count stays at the two original rows and the
    // one added.
    f->btnyeni->click();
    f->dSet.FieldByName("AKTIVITE").setValue("MAIL");
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().contains("Kod Mevcut")) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM GORUSMEKISIT WHERE KODU='O''NEIL'").toInt(), 3);
    // Leaves the refused entry, so the form is not in the middle of an insert when the fixture
    // deletes it.
    f->btncancel->click();
}

// A caller that is an account card reloads its list when the form closes; its failure
// does not keep the form open.
class CardLists : public QWidget, public AccountCardLists {
public:
    int kisit = 0;
    bool fail = false;
    void gorusmeler_refresh() override {}
    void adresler_refresh() override {}
    void digertelefon_refresh() override {}
    void kisit_refresh() override
    {
        // Counted before the throw, so the failing run too can prove that the refresh was called
        // exactly once.
        ++kisit;
        if (fail) throw DbError("liste okunamadı");
    }
    void teklif_refresh() override {}
    void siparis_refresh() override {}
    void sikayet_refresh() override {}
};

TEST_F(Restrictions, ClosingRefreshesTheCallingCardsListAndIgnoresItsErrors)
{
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing list" : "list");
        // A fresh card for each run starts the count at 0; the check before closing then shows
        // that opening the form refreshes nothing.
        CardLists card;
        card.fail = fail;
        QPointer<Tfgorusmekisit> f = gorusmekisitAc(false, false, QString(), &card, QString(), "C1", QString());
        ASSERT_TRUE(f);
        EXPECT_EQ(card.kisit, 0);
        f->close();
        // No event loop runs in the test, so the deferred deletion that follows the close has to
        // be delivered by hand before the pointer can be seen to be null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(card.kisit, 1);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    }
    // Another caller is left alone.
    QWidget other;
    // A plain widget does not implement the card's list interface, so the close must find nothing
    // to call and still go through.
    QPointer<Tfgorusmekisit> f = gorusmekisitAc(false, false, QString(), &other, QString(), "C1", QString());
    ASSERT_TRUE(f);
    f->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

// The real account card: its "new restriction" opens the form through the seam, and the
// saved row is on the card's list once the form closes.
class CardRestrictions : public vx::testing::BusinessTest {
public:
    CardRestrictions()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "SEMT", "SEHIR",
                        "KOY", "KARTISK", "MHMASRAF", "CARIHAR", "TEKNIKT", "ARZ", "BTAKIPM", "BTAKIPMGH", "TEKLIF",
                        "FIRSAT", "SIPM", "SIKAYET", "GORUSMELER", "GORUSMEKISIT", "BELGE", "NOTYAZ", "KARTSEKTOR",
                        "KARTPAZURUN", "KARTSORU", "PAZPRJH", "KARTTELEFON", "KARTADRES"})
    {
        // The card needs a revision table beside KART; its layout is derived from the delivered
        // definition of KART, so the two keep matching columns.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "KART")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0300', '0299', '0140', '1440', '0141')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "1=1");
        scope.user("99");
        // The card, the code tables and the restriction form come from three separate
        // registrations, and all are made before the card is opened.
        registerAccountsForms();
        registerCodeTableForms();
        registerCrmForms();
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu"}});
        insert("OKOD", {{"FALAN", "AKTIVITE"}, {"OKOD", "ZİYARET"}, {"ACIKLAMA", "Ziyaret"}});
    }
    ~CardRestrictions() override
    {
        resetSeams();
        vx::testing::deleteWindows<TfBaseFormDBM>();
    }
};

TEST_F(CardRestrictions, TheCardsListShowsTheSavedRestrictionWhenTheFormCloses)
{
    Tfcarikart2* card = carikart2Ac(oneRecord("KODU", "C1", {.ek = {{"kartTipi", "K"}}}));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->kisit && card->kisit->data);
    EXPECT_EQ(card->kisit->data->RecordCount(), 0);
    card->sbKisitYeniClick();
    Tfgorusmekisit* f = nullptr;
    // The button's handler returns nothing, so the form it opened is looked for among the
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* k = qobject_cast<Tfgorusmekisit*>(w)) f = k;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), "C1");
    f->dSet.FieldByName("AKTIVITE").setValue("ZİYARET");
    f->btnpost->click();
    EXPECT_EQ(card->kisit->data->RecordCount(), 0); // not before the form closes
    // The list is checked straight after this call with no events delivered in between, so the
    // refresh must happen within the close itself and not with the later deletion of the form.
    f->close();
    ASSERT_EQ(card->kisit->data->RecordCount(), 1);
    EXPECT_EQ(card->kisit->data->FieldByName("AKTIVITE").asString(), "ZİYARET");
}

} // namespace
