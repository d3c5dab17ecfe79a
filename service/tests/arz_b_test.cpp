/*
 * Drives the service slip window through its life: opening, saving, editing by two users, listing,
 * deleting and closing. arz_bAc opens either a new slip or stored ones by condition; tests set
 * fields and press the form's own buttons, then compare the dataset, the tables and the texts of
 * the dialogs. What a save or delete sets off outside the slip goes through the ArzEtkileri
 * interface, for which the fixture installs a recorder, so calls, arguments and order can be
 * compared as strings. New slips for C1/S1 go through saveNew, while slip writes rows straight to
 * the table as the starting state.
 */
#include "service/arz_b.h"
#include "service/altsistemler.h"

#include "core/sistembakim.h"
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/u4genel.h"
#include "framework/datagrid.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "service/arzetki.h"
#include "service/registerforms.h"
#include "service/systemcardowner.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

using namespace vx;

namespace {

// The question contains the customer's code, so it fits only slips of C1, the customer that
// saveNew enters.
const QString kOpen = QStringLiteral("\"C1\"\r\nkoduna ait açık bir servis fişi var\r\nDevam etmek istiyor musunuz?");
// The common ending of the invoice and dispatch note questions asked on deletion.
const QString kDevam = QStringLiteral("\r\n\r\nDevam etmek istiyor musunuz?");

QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}
// Both times of a slip lie on the same fixed day, so they differ by their clock values alone:
// 12:30 less 10:00 is 2:30.
QDateTime saat(int h, int m)
{
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

// Records every effect with its arguments, in order.
struct KayitliEtkiler : ArzEtkileri {
    QStringList calls;
    // Makes arz_omur_isle throw after noting its call, so that a test can break a save in the
    // middle.
    bool refuseReading = false;
    void arz_omur_kontrol(Database&, const ArzEtkiFisi& f) override
    {
        calls << QStringLiteral("omurKontrol(%1,%2,%3,%4)").arg(f.Afis).arg(f.Kodu, f.SisNo).arg(f.Num1);
    }
    std::optional<double> arz_bBakimSec(Database&, const ArzEtkiFisi& f) override
    {
        calls << QStringLiteral("bakimSec(%1,%2)").arg(f.Afis).arg(f.Islah);
        // No value is chosen. The save goes on all the same, as the later bakimKapat entry in the
        // expected calls shows.
        return std::nullopt;
    }
    void arz_omur_isle(Database&, const ArzEtkiFisi& f) override
    {
        calls << QStringLiteral("omurIsle(%1,%2,%3,%4)").arg(f.Afis).arg(f.Kodu, f.SisNo).arg(f.Num1);
        if (refuseReading) throw std::runtime_error("reading refused");
    }
    void arz_bTekniktGuncelle(Database&, const QString& k, const QString& s, const QString& i,
                              const QDateTime& g) override
    {
        calls << QStringLiteral("tekniktGuncelle(%1,%2,%3,%4)").arg(k, s, i, g.date().toString(Qt::ISODate));
    }
    void arz_bPeriyotGuncelle(Database&, const QString& k, const QString& s) override
    {
        calls << QStringLiteral("periyotGuncelle(%1,%2)").arg(k, s);
    }
    void arz_bBakimKapat(Database&, double a, std::optional<double>) override
    {
        // The optional second argument is not recorded, so the expected strings say nothing about
        // it.
        calls << QStringLiteral("bakimKapat(%1)").arg(a);
    }
    void arz_bTekniktTarihGuncelle(Database&, const QString& k, const QString& s) override
    {
        calls << QStringLiteral("tekniktTarihGuncelle(%1,%2)").arg(k, s);
    }
    void arz_omur_sil(Database&, const ArzEtkiFisi& f) override { calls << QStringLiteral("omurSil(%1)").arg(f.Afis); }
};

// A board that takes the slip's close.
class Pano : public QWidget, public ArzKapanisSahibi {
public:
    QStringList calls;
    // The call is noted before the exception is thrown. A test can thus see both that the board
    // was told and that its failure did not get out of the closing form.
    bool fail = false;
    void arzKapandi(bool yeni, const QString& filtre, double son) override
    {
        calls << QStringLiteral("%1|%2|%3").arg(yeni ? "yeni" : "kayit", filtre).arg(son);
        if (fail) throw std::runtime_error("board gone");
    }
};

// Sets up two customers with one system each: C1 with S1 (KOMBI1, ACIL "E", warranty until 1
// January 2025) and C2 with S7 (KOMBI2, ACIL "H"). The tests tell by these differences whose data
// reached a slip. User 99 is the default user; tests of rights or locks switch to another one.
class ArzTest : public vx::testing::BusinessTest {
protected:
    ArzTest()
        : BusinessTest(vx::testing::serviceTables()
                       + QStringList{"ARZ_T", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "ARZ_OH", "STKFIS", "IRSM",
                                     "NOTYAZ", "STOKARZKOD", "SERPRIMKOD", "CARIHAR"})
    {
        vx::testing::copyServiceDesigns(db());
        // Derived from the schema of ARZ itself, so no separate column list has to be kept in step
        // here.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "ARZ")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0027','0036')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_ARZ'");
        scope.user("99");
        registerServiceForms();
        registerCodeTableForms();
        // The handler installed before is kept so that the destructor can put it back.
        old = installArzEtkileri(&etki);
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}, {"ACIL", "E"}, {"ACIKLAMA", "Borçlu"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "İkinci A.Ş."}, {"ACIL", "H"}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"STOKKOD", "KOMBI1"}, {"SERINO", "SN1"},
                           {"GBITTAR", day(2025, 1, 1)}});
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S7"}, {"STOKKOD", "KOMBI2"}, {"SERINO", "SN7"}});
        // A save stops at a state or fault code that is not in OKOD, so the codes that tests save
        // successfully must stand here. AMissingCodeOffersANewRecordAndStopsTheSave relies on ZZ
        // and Q being absent.
        for (const auto& [falan, okod] : {std::pair{"ISLAH", "A"}, {"ISLAH", "B"}, {"ISLAH", "T"}, {"ISLAH", "K"},
                                          {"ARZKOD", "AR1"}})
            insert("OKOD", {{"FALAN", falan}, {"OKOD", okod}});
        param("ARTKOD", "A");
        param("BEKKOD", "B");
        param("BITKOD", "T");
    }
    ~ArzTest() override
    {
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        // Restored once the windows are gone, so they still had a handler while being destroyed,
        // and before the member etki dies, so that no pointer to it stays installed.
        installArzEtkileri(old);
        resetSeams();
    }
    // Brings the arguments that tests vary to the front. The third argument of arz_bAc, which asks
    // for the query dialog, is fixed at false.
    Tfarz_b* open(bool yeni, const QString& filtre = {}, const QString& liste = {}, const QString& bariz = {},
                  const QString& kodu = {}, QWidget* sahip = nullptr, double talep = 0)
    {
        Tfarz_b* f = arz_bAc(yeni, filtre, false, bariz, kodu, sahip, talep, QString(), liste);
        if (f) opened << f;
        return f;
    }
    static void set(Tfarz_b& f, const QString& field, const QVariant& v) { f.dSet.FieldByName(field).setValue(v); }
    // A new slip for C1/S1 with the values, saved; the messages shown.
    QStringList saveNew(Tfarz_b& f, const std::vector<std::pair<QString, QVariant>>& values)
    {
        // Removes the texts of earlier steps, so the result holds only what this save showed.
        // Answers queued before the call survive: the missing code test queues mrYes first and
        // still gets it used.
        dialogs.clear();
        // A form from open(true) is already in insert state and keeps its slip number; the button
        // is needed only after an earlier save. After a refused save the same slip is simply
        // carried on.
        if (f.dSet.State() != DataSetState::Insert) f.btnyeni->click();
        set(f, "KODU", "C1");
        set(f, "SISNO", "S1");
        // Applied after the customer and system, in the given order, so a test may replace those
        // two as well.
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    void slip(double afis, const Params& more = {})
    {
        // Writes straight to ARZ, past the form, so no check, effect or log entry arises. A name
        // in more that is already among the defaults replaces its value, and other names are
        // added: {"ISLAH", "A"} turns the closed state "K" into "A", while FATREFNO becomes a
        // further column. Appending without the search would list ISLAH twice in the insert.
        Params p{{"AFIS", afis}, {"KODU", "C1"}, {"SISNO", "S1"}, {"ISLAH", "K"}, {"BTARIH", day(2024, 3, 1)}};
        for (const auto& [name, v] : more) {
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& x) { return x.first == name; });
            if (it != p.end()) it->second = v;
            else p.emplace_back(name, v);
        }
        insert("ARZ", p);
    }

    KayitliEtkiler etki;
    ArzEtkileri* old = nullptr;
    QList<QPointer<QWidget>> opened;
};

// --- Open modes -------------------------------------------------------------------------

TEST_F(ArzTest, NewSlipWithCustomerFaultAndRequest)
{
    insert("ARZ_T", {{"ATALEPNO", 12}, {"KODU", "C2"}, {"SISNO", "S7"}, {"ACIKLAMA", "Kombi su akıtıyor"}});
    // With 0 there is no daily limit, and the appointment date is then filled with the session's
    // date, as checked below.
    param("GUNMAXSER", "0");
    Tfarz_b* f = open(true, {}, {}, "Ses yapıyor", "C1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->ModulKodu, "M_SRV_SFISI");
    EXPECT_EQ(f->EkranKodu, "0027");
    // The number is there as soon as the form opens, before any save.
    EXPECT_GT(f->dSet.FieldByName("AFIS").asFloat(), 0);
    EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(f->dSet.FieldByName("BARIZ").asString(), "Ses yapıyor");
    EXPECT_EQ(f->dSet.FieldByName("ACIL").asString(), "E"); // the customer's
    EXPECT_EQ(f->dSet.FieldByName("ISLAH").asString(), "A");
    EXPECT_EQ(f->dSet.FieldByName("MERKEZKAYIT").asString(), "X");
    EXPECT_EQ(f->dSet.FieldByName("HSR1").asString(), "H");
    EXPECT_EQ(f->dSet.FieldByName("DGM6").asString(), "H");
    EXPECT_EQ(f->dSet.FieldByName("RTARIH").asDateTime(), session().OturumTarihi);
    EXPECT_EQ(f->dSet.FieldByName("FIRMA").asString(), "Birinci Ltd.");
    EXPECT_TRUE(f->YeniFis);

    // Only request number 12 is passed. Customer, system and fault text come from its ARZ_T row,
    // and KOMBI2 from the card of C2/S7, to which the request leads.
    Tfarz_b* r = open(true, {}, {}, {}, {}, nullptr, 12);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dSet.FieldByName("ATALEPNO").asFloat(), 12);
    EXPECT_EQ(r->dSet.FieldByName("KODU").asString(), "C2");
    EXPECT_EQ(r->dSet.FieldByName("SISNO").asString(), "S7");
    EXPECT_EQ(r->dSet.FieldByName("STOKKOD").asString(), "KOMBI2");
    EXPECT_EQ(r->dSet.FieldByName("BARIZ").asString(), "Kombi su akıtıyor");
}

TEST_F(ArzTest, AppointmentDateOnlyWithoutADailyLimitAndTheLimitWarns)
{
    param("GUNMAXSER", "3");
    // Four slips on 20 March against a limit of 3, so a further appointment on that day is over it
    // while 21 March is free. They belong to C2, so saving for C1 later brings no question about
    // an open slip.
    for (int i = 1; i <= 4; ++i) slip(100 + i, {{"KODU", "C2"}, {"ISLAH", "A"}, {"RTARIH", day(2024, 3, 20)}});
    Tfarz_b* f = open(true);
    ASSERT_TRUE(f);
    // With a limit in force no date is suggested; the user has to pick one.
    EXPECT_TRUE(f->dSet.FieldByName("RTARIH").isNull());
    dialogs.clear();
    set(*f, "RTARIH", day(2024, 3, 21));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    set(*f, "RTARIH", day(2024, 3, 20));
    EXPECT_EQ(dialogs.texts(), QStringList{"Randevu verilen servis miktarı limiti aşıldı"});
    // The limit warns when the date is entered. The save itself raises nothing more and goes
    // through.
    EXPECT_EQ(saveNew(*f, {}), QStringList{});
    EXPECT_EQ(value("select count(*) from ARZ where KODU='C1'").toInt(), 1);

    param("GUNMAXSER", "çok"); // not a number: no limit
    Tfarz_b* g = open(true);
    EXPECT_EQ(g->dSet.FieldByName("RTARIH").asDateTime(), session().OturumTarihi);
}

TEST_F(ArzTest, OneSlipByConditionWithItsIcons)
{
    // The slip's date, 1 June 2024, falls within the contract below (1 January to 31 December
    // 2024) and before the warranty end of S1 on 1 January 2025. The note is tied to the slip by
    // the key "AF~5".
    slip(5, {{"BTARIH", day(2024, 6, 1)}});
    insert("NOTYAZ", {{"YAZIKODU", "AF~5"}, {"NOTNO", "000"}});
    insert("BTAKIPM", {{"BTAKIPMNO", 1}, {"KODU", "C1"}, {"BASTAR", day(2024, 1, 1)}, {"BITTAR", day(2024, 12, 31)}});
    insert("BTAKIPMGH", {{"BTAKIPMGHNO", 1}, {"BTAKIPMNO", 1}, {"KODU", "C1"}, {"SISNO", "S1"}});
    Tfarz_b* f = open(false, arzKosulu(5), "1");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet2)));
    EXPECT_EQ(f->dSet.FieldByName("AFIS").asFloat(), 5);
    auto* fisNo = qobject_cast<QLineEdit*>(u4EkranKontrolBul(f->GirisPaneli, "AFIS"));
    ASSERT_TRUE(fisNo);
    EXPECT_EQ(fisNo->text(), "5"); // a slip number, not an amount
    EXPECT_FALSE(f->imgNot->isHidden());
    EXPECT_FALSE(f->imgSozlesme->isHidden());
    EXPECT_FALSE(f->imgGarantili->isHidden());
    EXPECT_TRUE(f->imgGarantisiz->isHidden());
}

// "Son.Num" is the newest positive reading of the slip's system, and follows a change of system.
TEST_F(ArzTest, TheLatestPositiveReadingOfTheSlipsSystem)
{
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"STOKKOD", "KOMBI2"}, {"MARKA", "Baca"}});
    // Reading 2 is the newest for S1, but it is 0 and is passed over. Reading 3 is positive but
    // older than reading 1, so S1 gives 500. Reading 4 belongs to S2 and gives 900 once the system
    // changes.
    const struct {
        int fisno;
        QDateTime tarih;
        const char* sisno;
        int num1;
    } readings[] = {{1, day(2024, 1, 1), "S1", 500}, {2, day(2024, 2, 1), "S1", 0}, {3, day(2023, 12, 1), "S1", 400},
                    {4, day(2024, 3, 1), "S2", 900}};
    for (const auto& r : readings) {
        insert("NUMARATORM", {{"FISNO", r.fisno}, {"KODU", "C1"}, {"TARIH", r.tarih}});
        insert("NUMARATORH", {{"REFNO", r.fisno}, {"FISNO", r.fisno}, {"SISNO", r.sisno}, {"NUM1", r.num1}});
    }
    slip(50, {{"ISLAH", "A"}});
    Tfarz_b* f = open(false, arzKosulu(50), "1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dSet.FieldByName("NUMSON2").asInteger(), 500);
    // A stored slip may already be in edit state when it opens, so the button is pressed only if
    // it is not.
    if (f->dSet.State() != DataSetState::Edit) f->btnedit->click();
    set(*f, "SISNO", "S2");
    EXPECT_EQ(f->dSet.FieldByName("NUMSON2").asInteger(), 900);
    EXPECT_EQ(f->dSet.FieldByName("MARKA").asString(), "Baca");
    f->btnpost->click();
    // The reading must also survive the save, which may load the row afresh.
    EXPECT_EQ(f->dSet.FieldByName("NUMSON2").asInteger(), 900);
    EXPECT_EQ(value("select SISNO from ARZ where AFIS=50").toString(), "S2");
}

TEST_F(ArzTest, CancelledQueryDialogOpensNothing)
{
    // Takes the place of the query dialog, false standing for a cancelled one. undo has to live
    // until the end of the test, because the replacement lasts only as long as it does.
    auto undo = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return false; });
    EXPECT_EQ(arz_bAc(false, {}, true, {}, {}, nullptr, 0, {}, {}), nullptr);
    EXPECT_EQ(vx::testing::lastWindow<Tfarz_b>(), nullptr);
}

TEST_F(ArzTest, ByNameOpensTheSlipWithItsOptions)
{
    slip(8);
    // Opening by name returns no window here, so the form is looked up afterwards and added to the
    // teardown list by hand.
    openDeclaredForm(QStringLiteral("Tfarz_b"), {.filtre = arzKosulu(8), .liste = QStringLiteral("1")});
    Tfarz_b* f = vx::testing::lastWindow<Tfarz_b>();
    ASSERT_TRUE(f);
    opened << f;
    EXPECT_EQ(f->dSet.FieldByName("AFIS").asFloat(), 8);
}

// --- Save ---------------------------------------------------------------------------------

TEST_F(ArzTest, SaveChecksInOrderWithTheirTexts)
{
    // Both listed fields are empty when the closing case runs, yet only "Sonuç" is reported: the
    // check stops at the first empty field in the order of the parameter.
    param("ARZNOTNULL", "NETICE;TEKN");
    insert("SERPRIMKOD", {{"PRIMKOD", "P1"}});
    // X1 is allowed for KOMBI1 as STARZKOD1 only. The same code entered in STARZKOD2 is refused,
    // which shows that the field counts as well as the code.
    insert("STOKARZKOD", {{"STOKKOD", "KOMBI1"}, {"STARZKOD", "X1"}, {"FALAN", "STARZKOD1"}});
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QVariant>> values;
        QStringList texts;
        bool saved;
    } cases[] = {
        {"times", {{"VSAAT", saat(12, 30)}, {"ASAAT", saat(10, 0)}}, {"Ayrılış saatini kontrol ediniz"}, false},
        {"closing without visit date", {{"ISLAH", "K"}}, {"Gidilen tarih girilmemiş"}, false},
        {"closing with empty result",
         {{"ISLAH", "K"}, {"GTARIH", day(2024, 3, 14)}},
         {"\"Sonuç\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."},
         false},
        {"bonus without technician", {{"PRIMKOD", "P1"}}, {"Prim uygulanacak giden teknisyen girilmemiş."}, false},
        {"product fault code 2 not on the product",
         {{"STARZKOD2", "X1"}},
         {"Arıza kodları ürün kartında tanmlı değil"},
         false},
        {"product fault code 1 on the product", {{"STARZKOD1", "X1"}}, {}, true},
        {"open state without visit date", {{"ISLAH", "B"}}, {}, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A slip saved by an earlier case would bring up the open slip question in the next one
        // and spoil its count.
        db().exec("delete from ARZ");
        Tfarz_b* f = open(true);
        ASSERT_TRUE(f);
        EXPECT_EQ(saveNew(*f, c.values), c.texts);
        EXPECT_EQ(count("ARZ"), c.saved ? 1 : 0);
        // A refused save leaves the form in insert state with the slip still in it; a successful
        // one leaves that state.
        EXPECT_EQ(f->dSet.State() == DataSetState::Insert, !c.saved);
        delete f;
    }
}

TEST_F(ArzTest, UnknownArznotnullNameIsRefusedByName)
{
    // NETICE is filled in below, so the check passes it and reaches the second name, which is no
    // field of the slip. The message has to contain that name, and nothing may be stored.
    param("ARZNOTNULL", "NETICE;YOKALAN");
    Tfarz_b* f = open(true);
    const QStringList t = saveNew(*f, {{"ISLAH", "K"}, {"GTARIH", day(2024, 3, 14)}, {"NETICE", "Tamam"}});
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\"YOKALAN\"")) << t[0].toStdString();
    EXPECT_EQ(count("ARZ"), 0);
}

TEST_F(ArzTest, ClosingNeedsTheClosingRight)
{
    scope.user("7");
    // The value "H" denies user 7 the right ARZ_ISKAPAT in this module.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_SRV_SFISI"}, {"YETKIKODU", "ARZ_ISKAPAT"}, {"YETKI", "H"}});
    Tfarz_b* f = open(true);
    ASSERT_TRUE(f);
    EXPECT_EQ(saveNew(*f, {{"ISLAH", "K"}, {"GTARIH", day(2024, 3, 14)}}), QStringList{"Bu bölüm için yetkiniz yok"});
    EXPECT_EQ(count("ARZ"), 0);
    // The same slip is carried on with its state changed to "A". It is saved now, so the right is
    // asked for closing only and not for every save.
    EXPECT_EQ(saveNew(*f, {{"ISLAH", "A"}}), QStringList{});
    EXPECT_EQ(count("ARZ"), 1);
}

TEST_F(ArzTest, OpenSlipQuestionAnsweredNoWritesNothing)
{
    slip(1, {{"ISLAH", "B"}});
    Tfarz_b* f = open(true);
    dialogs.answer(mrNo);
    EXPECT_EQ(saveNew(*f, {}), QStringList{kOpen});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    EXPECT_EQ(count("ARZ"), 1);
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    // The question comes before the effects, so a "no" leaves the recorder empty as well as the
    // table.
    EXPECT_TRUE(etki.calls.isEmpty());
    dialogs.answer(mrYes);
    // The refused slip is still in the form; pressing the button again with "yes" queued writes it
    // as the second row.
    f->btnpost->click();
    EXPECT_EQ(count("ARZ"), 2);
    // A closed slip of the customer asks nothing.
    db().exec("update ARZ set ISLAH='K'");
    Tfarz_b* g = open(true);
    EXPECT_EQ(saveNew(*g, {}), QStringList{});
}

TEST_F(ArzTest, SaveWritesTheRowWithItsFillsAndRunsTheEffectsInOrder)
{
    Tfarz_b* f = open(true);
    ASSERT_TRUE(f);
    const double afis = f->dSet.FieldByName("AFIS").asFloat();
    // DOVKOD is emptied on purpose, to see the save fill it with the session's first currency
    // code.
    EXPECT_EQ(saveNew(*f, {{"ISLAH", "K"}, {"GTARIH", day(2024, 3, 14)}, {"EKIPNO", 4}, {"VSAAT", saat(10, 0)},
                           {"ASAAT", saat(12, 30)}, {"NUM1", 1500}, {"DOVKOD", ""}}),
              QStringList{});
    const QStringList row = rows("select CALSAAT, EKIPNO, STOKKOD, ESKIKODU, ESKISISNO, SECURKEY from ARZ");
    ASSERT_EQ(row.size(), 1);
    const QStringList c = row[0].split('|');
    // 12:30 less 10:00. Only the time is searched for, since the text may carry a date too.
    EXPECT_TRUE(c[0].contains("02:30")) << c[0].toStdString();
    // Team 4 was entered, but a closing slip is stored with 0. The last lines of this test show
    // that an open state keeps it.
    EXPECT_EQ(c[1].toDouble(), 0);
    EXPECT_EQ(c[2], "KOMBI1");
    EXPECT_EQ(c[3], "C1");
    EXPECT_EQ(c[4], "S1");
    const int key = c[5].toInt();
    EXPECT_TRUE(key >= 0 && key <= 999998);
    EXPECT_EQ(value("select DOVKOD from ARZ").toString(), session().DovizKodlari[0]);
    const QString a = QString::number(afis);
    // The order is part of what is tested: the check of the reading and the maintenance choice
    // come first, then the reading is processed, and last the system card, its period and the
    // maintenance are updated. The reading 1500 and the visit date 14 March travel along as
    // arguments.
    EXPECT_EQ(etki.calls, (QStringList{"omurKontrol(" + a + ",C1,S1,1500)", "bakimSec(" + a + ",K)",
                                       "omurIsle(" + a + ",C1,S1,1500)", "tekniktGuncelle(C1,S1,K,2024-03-14)",
                                       "periyotGuncelle(C1,S1)", "bakimKapat(" + a + ")"}));
    EXPECT_EQ(f->SonKayitAfis, afis);
    // A new slip leaves exactly one log row, marked "I".
    EXPECT_EQ(value("select count(*) from ARZ_LOG where LOGTIP='I'").toInt(), 1);

    // An open state keeps the team.
    Tfarz_b* g = open(true);
    saveNew(*g, {{"ISLAH", "A"}, {"EKIPNO", 4}});
    EXPECT_EQ(value("select EKIPNO from ARZ where ISLAH='A'").toDouble(), 4);
}

TEST_F(ArzTest, WorkingTimeIsTheSpanAsATimeOfDay)
{
    EXPECT_EQ(arzCalismaSuresi(saat(10, 0), saat(12, 30)).time(), QTime(2, 30));
    Tfarz_b* f = open(true);
    set(*f, "VSAAT", saat(10, 0));
    set(*f, "ASAAT", saat(12, 30));
    // The form fills in CALSAAT as soon as both times are set; no save has run at this point.
    EXPECT_EQ(f->dSet.FieldByName("CALSAAT").asDateTime().time(), QTime(2, 30));
}

TEST_F(ArzTest, FailureInsideTheSaveLeavesTheStoredSlipAsItWas)
{
    slip(3, {{"ISLAH", "A"}, {"NETICE", "eski"}});
    Tfarz_b* f = open(false, arzKosulu(3), "1");
    ASSERT_TRUE(f);
    f->btnedit->click();
    set(*f, "NETICE", "yeni");
    set(*f, "NUM1", 10);
    // The exception comes out of arz_omur_isle, in the middle of the save. Slip and log must then
    // look untouched, and the form stays in edit state with the user's entries.
    etki.refuseReading = true;
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts().value(0), "Kayıt işlemi tamamlanamadı");
    EXPECT_EQ(value("select NETICE from ARZ where AFIS=3").toString(), "eski");
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(value("select count(*) from ARZ_LOG").toInt(), 0);
}

TEST_F(ArzTest, EditRefusedWhileTheInvoiceIsOpen)
{
    slip(4);
    Tfarz_b* f = open(false, arzKosulu(4), "1");
    // The edit button must be pressed from outside edit state, otherwise the state checked at the
    // end would prove nothing.
    if (f->dSet.State() == DataSetState::Edit) f->btncancel->click();
    // Set by hand in place of a real invoice screen opened from the slip.
    f->FaturaAcik = true;
    dialogs.clear();
    f->btnedit->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce faturadan çıkmalısınız"});
    EXPECT_NE(f->dSet.State(), DataSetState::Edit);
}

TEST_F(ArzTest, TwoUsersGetDistinctNumbers)
{
    // Neither slip is saved when the numbers are compared, so a number worked out from the highest
    // stored slip would come out the same for both.
    Tfarz_b* a = open(true);
    Tfarz_b* b = open(true);
    EXPECT_NE(a->dSet.FieldByName("AFIS").asFloat(), b->dSet.FieldByName("AFIS").asFloat());
}

// A second user works on a connection of its own, as on another workstation.
TEST_F(ArzTest, TwoUsersOnTheirOwnConnectionsGetDistinctSlipsAndTheSecondEditorTheLockMessage)
{
    const std::unique_ptr<Database> other = firm.connect();
    // Runs the work with the second connection and user 8, then returns to user 99. The swap
    // object lives inside the lambda, so the first connection is current again once the call ends.
    auto asSecond = [&](const std::function<void()>& work) {
        ConnectionSwap swap(other.get());
        scope.user("8");
        work();
        scope.user("99");
    };
    Tfarz_b* a = open(true);
    Tfarz_b* b = nullptr;
    asSecond([&] { b = open(true); });
    ASSERT_TRUE(a && b);
    // The form keeps the connection it was opened on, even after the swap has ended.
    EXPECT_EQ(b->Baglanti, other.get());
    dialogs.answer(mrYes); // the second one asks about the first one's open slip
    EXPECT_EQ(saveNew(*a, {}), QStringList{});
    asSecond([&] { saveNew(*b, {}); });
    // Sorted by number, a's slip comes first because its form was opened first. Both rows have to
    // be there, so neither save overwrote the other.
    EXPECT_EQ(rows("select AFIS, KODU from ARZ order by AFIS"),
              (QStringList{QStringLiteral("%1|C1").arg(a->dSet.FieldByName("AFIS").asFloat()),
                           QStringLiteral("%1|C1").arg(b->dSet.FieldByName("AFIS").asFloat())}));
    EXPECT_NE(a->dSet.FieldByName("AFIS").asFloat(), b->dSet.FieldByName("AFIS").asFloat());

    // The first user edits slip 40; the second gets the holder's code and stays out.
    slip(40, {{"ISLAH", "A"}});
    Tfarz_b* first = open(false, arzKosulu(40), "1");
    ASSERT_TRUE(first);
    if (first->dSet.State() != DataSetState::Edit) first->btnedit->click();
    ASSERT_EQ(first->dSet.State(), DataSetState::Edit);
    asSecond([&] {
        Tfarz_b* second = open(false, arzKosulu(40), "1");
        ASSERT_TRUE(second);
        // If the window opened in edit state, that is left first, so the message below comes from
        // a fresh press of the button.
        if (second->dSet.State() == DataSetState::Edit) second->btncancel->click();
        dialogs.clear();
        second->btnedit->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 99"});
        EXPECT_NE(second->dSet.State(), DataSetState::Edit);
    });
    // Once the first one saves, the second may edit.
    set(*first, "NETICE", "Bakıldı");
    dialogs.clear();
    first->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(value("select NETICE from ARZ where AFIS=40").toString(), "Bakıldı");
    asSecond([&] {
        Tfarz_b* second = open(false, arzKosulu(40), "1");
        // The second user may already be in edit state on opening, now that the first has
        // finished; either way the state below must be reached.
        if (second->dSet.State() != DataSetState::Edit) second->btnedit->click();
        EXPECT_EQ(second->dSet.State(), DataSetState::Edit);
        second->btncancel->click();
    });
}

// "Serino Ara" (Alt+F6) lists the systems of every customer and puts the chosen card's
// customer and system into the slip.
TEST_F(ArzTest, SerinoAraPutsTheChosenSystemOfAnyCustomerIntoTheSlip)
{
    // With this list type the search goes through klasikListeSeam, which the test answers in place
    // of the user.
    param("U4LISTTIP_TEKN", "Standart");
    slip(31, {{"ISLAH", "A"}});
    QList<ListeAcIstegi> asked;
    QString answer;
    // An empty answer stands for a cancelled list. Otherwise the chosen row comes back as one text
    // in the order of ReturnFields, such as "C2;S7;SN7".
    auto list = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& result) {
        asked << r;
        if (answer.isEmpty()) return false;
        result = answer;
        return true;
    });
    // In the second case S7 exists only under C2, so the pair C1/S7 leads to no card and the slip
    // stays as it is. The case that saves has to come last, because the others expect slip 31
    // still to be C1/S1.
    struct Case {
        const char* name;
        QString answer;
        QString kodu, sisno;
        bool edits;
    } cases[] = {
        {"cancelled", {}, "C1", "S1", false},
        {"a card that is not there", "C1;S7;SN7", "C1", "S1", false},
        {"another customer's system", "C2;S7;SN7", "C2", "S7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tfarz_b* f = open(false, arzKosulu(31), "1");
        ASSERT_TRUE(f);
        // Starting from browse state shows that choosing a system is what puts the slip into edit
        // state, and that a cancelled or unknown choice does not.
        if (f->dSet.State() != DataSetState::Browse) f->btncancel->click();
        answer = c.answer;
        asked.clear();
        f->show();
        QApplication::setActiveWindow(f);
        // The key is sent to a shown and active window, as Qt handles shortcuts only for an active
        // one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_F6, Qt::AltModifier);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].Table, "TEKNIKT");
        // An empty filter is what lets the list run over all customers; a condition on KODU would
        // hide S7 from a slip of C1.
        EXPECT_EQ(asked[0].Filter, "");
        EXPECT_EQ(asked[0].KeyField, "SISNO");
        EXPECT_EQ(asked[0].ReturnFields, "KODU;SISNO;SERINO");
        EXPECT_EQ(asked[0].StartText, "S1");
        EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), c.kodu);
        EXPECT_EQ(f->dSet.FieldByName("SISNO").asString(), c.sisno);
        EXPECT_EQ(f->dSet.State() == DataSetState::Edit, c.edits);
        if (c.edits) {
            EXPECT_EQ(f->dSet.FieldByName("FIRMA").asString(), "İkinci A.Ş.");
            f->btnpost->click();
            // The stored product follows the new system: KOMBI2 is the STOKKOD of C2/S7.
            EXPECT_EQ(rows("select KODU, SISNO, STOKKOD from ARZ where AFIS=31"), QStringList{"C2|S7|KOMBI2"});
        }
        delete f;
    }
}

// A fault or state code that is not in its table offers a new code and stops the save,
// whatever the answer.
TEST_F(ArzTest, AMissingCodeOffersANewRecordAndStopsTheSave)
{
    // Inside this test the name stands for the codes offered; the fixture's window list of the
    // same name is still filled by open.
    QStringList opened;
    auto newCode = newCodeRecordSeam().scoped(
        [&](const QString& t, const QString& cond, const QString& codes, const QString&, QWidget*) {
            opened << t + "|" + cond + "|" + codes;
        });
    // Each offer is noted as table, condition and code. OKOD serves several fields and needs its
    // FALAN condition, whereas SERPRIMKOD has none, so the middle part of "SERPRIMKOD||P9" is
    // empty.
    struct Case {
        const char* name;
        const char* field;
        const char* code;
        int answer;
        QString question;
        QStringList offered;
    } cases[] = {
        {"fault code, Hayır", "ARZKOD", "ZZ", mrNo, "ZZ\r\n\r\n Kod bulunamadı. Yeni Kayıt?", {}},
        {"fault code, Evet", "ARZKOD", "ZZ", mrYes, "ZZ\r\n\r\n Kod bulunamadı. Yeni Kayıt?",
         {"OKOD|FALAN='ARZKOD'|ZZ"}},
        {"state, Evet", "ISLAH", "Q", mrYes, "Q\r\n\r\n Kod bulunamadı. Yeni Kayıt?", {"OKOD|FALAN='ISLAH'|Q"}},
        {"bonus code, Evet", "PRIMKOD", "P9", mrYes, "P9\r\n\r\n Kod bulunamadı. Yeni Kayıt?", {"SERPRIMKOD||P9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        Tfarz_b* f = open(true);
        ASSERT_TRUE(f);
        dialogs.clear();
        dialogs.answer(c.answer);
        std::vector<std::pair<QString, QVariant>> values{{c.field, c.code}};
        // These extra values keep other checks from speaking first: a bonus code without a
        // technician is refused with its own text, and so can be a state without a visit date.
        if (QString(c.field) == "PRIMKOD") values.emplace_back("TEKN", "T1");
        if (QString(c.field) == "ISLAH") values.emplace_back("GTARIH", day(2024, 3, 14));
        EXPECT_EQ(saveNew(*f, values), QStringList{c.question});
        EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
        EXPECT_EQ(opened, c.offered);
        EXPECT_EQ(count("ARZ"), 0);
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
        delete f;
    }
}

// The customer's risk limit: a warning lets the slip be saved, a stop keeps it out.
TEST_F(ArzTest, TheRiskLimitWarnsOrStops)
{
    // A debt of 500, set against a limit of 100 in the cases below.
    insert("CARIHAR", {{"CREFNO", 1}, {"KODU", "C1"}, {"BA", "B"}, {"TUTARTL", 500}});
    // RISKSERISLEM decides what happens over the limit: 0 says nothing, 1 warns and saves, 2
    // refuses.
    struct Case {
        const char* islem;
        QStringList texts;
        bool saved;
    } cases[] = {
        {"0", {}, true},
        {"1", {"Bakiye risk limitini aştı"}, true},
        {"2", {"Bakiye risk limitini aştı. Kayıt yapamazsınız."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.islem);
        db().exec("delete from ARZ");
        db().exec("update KART set RISKLIMITI=100, RISKSERISLEM=:I where KODU='C1'", {{"I", c.islem}});
        Tfarz_b* f = open(true);
        ASSERT_TRUE(f);
        EXPECT_EQ(saveNew(*f, {}), c.texts);
        EXPECT_EQ(count("ARZ"), c.saved ? 1 : 0);
        delete f;
    }
    // Within the limit nothing is said.
    db().exec("delete from ARZ");
    // RISKSERISLEM is still "2" from the last case. The debt of 500 is below 600 now, so even the
    // strictest setting stays silent and the slip is saved.
    db().exec("update KART set RISKLIMITI=600 where KODU='C1'");
    Tfarz_b* f = open(true);
    EXPECT_EQ(saveNew(*f, {}), QStringList{});
    EXPECT_EQ(count("ARZ"), 1);
}

// --- List -------------------------------------------------------------------------------

// Invoiced slips are maroon with white text; the numbers are shown whole.
TEST_F(ArzTest, InvoicedSlipsAreMaroonInTheList)
{
    // Three kinds of slip: 21 has no invoice number, 22 has number 70 and 23 has 0. Only 22 counts
    // as invoiced, as 0 is treated like an empty field.
    slip(21);
    slip(22, {{"FATREFNO", 70}});
    slip(23, {{"FATREFNO", 0}});
    Tfarz_b* f = open(false);
    ASSERT_TRUE(f);
    f->resize(900, 500);
    f->show();
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    QCoreApplication::processEvents();
    DataGrid& g = *f->DBGrid1;
    ASSERT_EQ(g.model()->rowCount(), 3);
    const int fis = g.columnOf("AFIS");
    EXPECT_EQ(g.model()->index(0, fis).data().toString(), "21");
    EXPECT_EQ(g.model()->index(1, g.columnOf("FATREFNO")).data().toString(), "70");
    const QColor maroon(128, 0, 0);
    for (int row = 0; row < 3; ++row) {
        const QString afis = g.model()->index(row, fis).data().toString(); // slip numbers are whole numbers
        SCOPED_TRACE(afis.toStdString());
        // No value means that the row keeps the grid's ordinary colours.
        const std::optional<RowColors> c = g.rowColors(row);
        if (afis == "22") {
            ASSERT_TRUE(c.has_value());
            EXPECT_EQ(c->background, maroon);
            EXPECT_EQ(c->text, QColor(Qt::white));
        } else {
            EXPECT_FALSE(c.has_value());
        }
        // What the user sees, off the selected row.
        if (row == f->qry->RecNo() - 1) continue;
        // Grabs the painted grid, because the colours reported by rowColors do not prove that they
        // are drawn. The current row was skipped above, as its selection colour would cover them;
        // RecNo counts from 1 and row from 0.
        const QImage img = g.view()->viewport()->grab().toImage();
        const int y = g.view()->rowViewportPosition(row) + g.view()->rowHeight(row) / 2;
        // Two pixels inside the left edge of the cell and at half its height, to hit the
        // background and not a digit.
        const int x = g.view()->columnViewportPosition(fis) + 2;
        EXPECT_EQ(QColor(img.pixel(x, y)) == maroon, afis == "22");
    }
}

// --- Delete -------------------------------------------------------------------------------

TEST_F(ArzTest, DeleteAsksTwiceUnlinksAndRemovesWhatHangsOnTheSlip)
{
    // The slip carries an invoice and a dispatch note, each of which brings a question of its own
    // after the general one, and a row in every table cleared below.
    slip(9, {{"FATREFNO", 70}, {"IREFNO", 80}, {"GTARIH", day(2024, 3, 10)}});
    insert("STKFIS", {{"FISNO", 70}, {"FISTURU", "F"}, {"AFIS", 9}});
    insert("IRSM", {{"FISNO", 80}, {"AFIS", 9}});
    insert("NOTYAZ", {{"YAZIKODU", "AF~9"}, {"NOTNO", "000"}});
    insert("STOKHAR_ARZ", {{"REFNO", 1}, {"AFIS", 9}});
    insert("STOKHAR_ARZO", {{"REFNO", 1}, {"AFIS", 9}});
    insert("ARZ_ISLEM", {{"REFNO", 1}, {"AFIS", 9}});
    insert("ARZ_OH", {{"REFNO", 1}, {"AFIS", 9}});
    insert("BELGE", {{"DOCNO", 1}, {"AFIS", 9}});
    Tfarz_b* f = open(false, arzKosulu(9), "1");
    ASSERT_TRUE(f);

    // Hayır to the invoice question keeps everything.
    dialogs.clear();
    dialogs.answer(mrYes);
    // "Yes" to the deletion and "no" to the invoice: the third question is not reached and the
    // slip stays.
    dialogs.answer(mrNo);
    f->btniptal->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek?", "Bu fişe ait fatura var." + kDevam}));
    EXPECT_EQ(count("ARZ"), 1);

    dialogs.clear();
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek?", "Bu fişe ait fatura var." + kDevam,
                                            "Bu fişe ait irsaliye var." + kDevam}));
    EXPECT_EQ(count("ARZ"), 0);
    EXPECT_EQ(value("select AFIS from STKFIS").toDouble(), 0);
    EXPECT_EQ(value("select AFIS from IRSM").toDouble(), 0);
    for (const char* t : {"NOTYAZ", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "ARZ_OH", "BELGE"})
        EXPECT_EQ(count(t), 0) << t;
    // The log entry preserves the customer, the slip date and the visit date, which can no longer
    // be read from ARZ. The slip date of 1 March is the default of slip.
    EXPECT_EQ(value("select BILGI from LOGBILGI where XWHERE='OLDAFIS=9'").toString(),
              ",Müş.K: C1,B.Tarih: 01.03.2024,G.Tarih: 10.03.2024");
    // The reading is removed before the dates and the period of the system are worked out again,
    // so neither can still build on the deleted slip.
    EXPECT_EQ(etki.calls, (QStringList{"omurSil(9)", "tekniktTarihGuncelle(C1,S1)",
                                       "periyotGuncelle(C1,S1)"}));
}

// --- Close --------------------------------------------------------------------------------

TEST_F(ArzTest, CloseHandsBackToTheBoardAndIgnoresItsFailure)
{
    Pano pano;
    Tfarz_b* f = open(true, {}, {}, {}, {}, &pano);
    ASSERT_TRUE(f);
    // Read before closing, after which the form should no longer be used.
    const double afis = f->dSet.FieldByName("AFIS").asFloat();
    saveNew(*f, {});
    // Switched on only after the save, so the closing step is the one that meets the failure. An
    // exception escaping from close would fail the test.
    pano.fail = true;
    f->close();
    // The middle part is empty because no filter was passed to open; the last is the number of the
    // slip just saved.
    EXPECT_EQ(pano.calls, QStringList{QStringLiteral("yeni||%1").arg(afis)});
}

TEST_F(ArzTest, SistemlerOpensThePickerOfTheSlipsCustomer)
{
    slip(9);
    // Gives S1 a sub-system, so that the picker has something to show on both levels.
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1B"}, {"USTSISNO", "S1"}});
    Tfarz_b* f = open(false, arzKosulu(9), "1");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Sistemler1->isVisible());
    EXPECT_EQ(f->Sistemler1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    dialogs.clear();
    f->Sistemler1->trigger();
    Tfaltsistemler* p = vx::testing::lastWindow<Tfaltsistemler>();
    ASSERT_TRUE(p);
    opened << p;
    EXPECT_EQ(p->Kodu, "C1");
    // S1B has a parent and so does not count at the top level. S1 is the only row there, and the
    // lower list shows S1B under it.
    EXPECT_EQ(p->qry.RecordCount(), 1);
    EXPECT_EQ(p->qAltListe.FieldByName("SISNO").asString(), "S1B");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

} // namespace
