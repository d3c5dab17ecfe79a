// The order form through its opener and handlers, on the engine of the run.
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "framework/accountcardowner.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "orders/siparisteslimat.h"
#include "testing/formcleanup.h"
#include "testing/linekeys.h"
#include "framework/formregistry.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <stdexcept>

using namespace vx;
using vx::testing::day;

// Failures print the texts themselves.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The line a refused save adds after its own reason; the tests below compare the whole list of
// texts, so its place at the end counts.
const QString kTamamlanamadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

class Siparis : public vx::testing::BusinessTest {
public:
    Siparis()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "KARTADRES", "STOK", "STOKBIRIM", "STOKF", "STOKRAF", "STOKBARKOD", "DEPO", "DOVIZ", "KUR",
                        "PERS", "TEKPROJE", "TEKNIKT", "ARZ", "SIPM", "SIPH", "SIPTAKIPH", "STOKHAR", "STKFIS",
                        "BELGE", "NOTYAZ", "RENK", "SERVIS", "GORUSMELER", "CARIHAR"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0099','0100','0101','0102','0104')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER')");
        const auto sysdef = vx::testing::openSysdef();
        // Creates the revision tables of header and lines; the tests read the header's as
        // SIPM_LOG. One test drops that table again to make a save fail halfway.
        for (const char* t : {"SIPM", "SIPH"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("USD");
        session().TutarOndalik = 2;
        session().MiktarOndalik = 2;
        registerOrdersForms();
        param("KDV", "18");
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        insert("DOVIZ", {{"DOVKOD", "USD"}, {"DOVADI", "Dolar"}});
        // VALOR 30 gives a new order its due date 30 days on, and CISK 5 comes back as the line
        // discount when the item column is left.
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"VALOR", 30}, {"CISK", 5}});
        // B001 and B012 are information fields of the item card. S1 has both filled and S2 has
        // neither, so the test that shows them beside the lines sees both cases.
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"SATFIYAT", 100},
                        {"SATPCNS", "TL"}, {"B001", "Paslanmaz"}, {"B012", "Kutu 100"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"SATFIYAT", 10},
                        {"SATPCNS", "TL"}});
        insert("STOKBARKOD", {{"STBARKOD", "8690001"}, {"STOKKOD", "S1"}});
        insert("STOKBARKOD", {{"STBARKOD", "8690002"}, {"STOKKOD", "S2"}});
        // The stored order of most tests: 10 at 100 and 4 at 10. Its lines come to 1040, yet
        // GENTOP is stored as 0, which the delete test sees in its log text.
        siparis(500, "Alınan", "SE-1", "Sevkedilebilir");
        satir(5001, 500, "S1", 10, 100);
        satir(5002, 500, "S2", 4, 10);
    }
    // The forms the test opened go while the firm is there.
    ~Siparis() override
    {
        // The pointer turns null when a form has already deleted itself, and deleting null does
        // nothing. This body runs before the base class is taken down, so the forms can still
        // reach the database.
        delete form.data();
        windows.close<TfBaseFormDBM>();
    }
    using BusinessTest::db;
    using BusinessTest::param;

    // Inserts an order header directly, past the form and its checks. The account, the dates and
    // the zero total are the same for each order; a test that needs others updates the row
    // afterwards.
    void siparis(double no, const char* tur, const char* evrak, const char* onay)
    {
        insert("SIPM", {{"SIPNO", no}, {"FISTURU", tur}, {"EVRAKNO", evrak}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)},
                        {"TERMINTAR", day(2024, 3, 20)}, {"KAPALI", "H"}, {"SIPONAY", onay}, {"DOVKOD", "TL"},
                        {"GENTOP", 0}, {"ACIKLAMA", "Mart siparişi"}, {"ODEMESEKLI", "Peşin"}});
    }
    // Inserts an order line directly. The number serves as both SIPHNO and SIRANO, so lines sort
    // in the order of their numbers, and the net amount is quantity times price with no discount.
    void satir(double no, double sipno, const char* stok, double miktar, double fiyat)
    {
        insert("SIPH", {{"SIPHNO", no}, {"SIPNO", sipno}, {"SIRANO", no}, {"STOKKOD", stok}, {"MIKTAR", miktar},
                        {"BIRIM", "ADET"}, {"FIYAT", fiyat}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18},
                        {"KDVDAH", "H"}, {"DURUM", "S"}, {"KAPALI", "H"}, {"REZERVE", "H"}, {"TESLIMEDILEN", 0},
                        {"VERILEN", 0}, {"NETFIYATD", fiyat}, {"NETTUTARD", miktar * fiyat}, {"FISTURU", "Alınan"},
                        {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}});
    }
    // Inserts a stock movement that counts as a delivery of the order line siphno. The item is S1
    // whatever the line holds, since the link is the line number and not the item. The delivered
    // amount is miktar times carpan; a refnok other than 0 marks a sub-line, which is not counted.
    void stokhar(double refno, double siphno, double miktar, double carpan = 1, double refnok = 0)
    {
        insert("STOKHAR", {{"REFNO", refno}, {"FISNO", 900}, {"SIPHNO", siphno}, {"STOKKOD", "S1"}, {"MIKTAR", miktar},
                           {"BCARPAN", carpan}, {"REFNOK", refnok}, {"FISTURU", "Satış"}});
    }
    // Order 500 alone, in edit.
    void ac(double no = 500)
    {
        // Opens the stored order and makes sure it is in edit; the button is pressed only when the
        // opener has not already put it there. A failed ASSERT here ends this helper and not the
        // test that called it.
        form = siparisAc(false, false, false, no, QString(), nullptr, 0, QString(), false);
        ASSERT_TRUE(form);
        if (form->sipm.State() != DataSetState::Edit) form->btnedit->click();
        ASSERT_EQ(form->sipm.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    }
    // A new order of the kind in new-record mode.
    void yeni(const QString& tur = QStringLiteral("Alınan"), const QString& kodu = QStringLiteral("C1"))
    {
        // Opens the form in new-record mode. The state is asserted at once, with the dialog texts
        // in the message, because the tests write to the header right after this call.
        form = siparisAc(true, false, false, 0, kodu, nullptr, 0, tur, false);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->sipm.State(), DataSetState::Insert) << dialogs.texts().join(" | ").toStdString();
    }
    // Adds a line through the data set, so that the form's defaults and line rules run. Just the
    // item and quantity are given; the price, 100 for S1 and 10 for S2, is filled by the form.
    void satirEkle(const char* stok, double miktar)
    {
        DataSet& s = form->siph;
        s.Append();
        s.FieldByName("STOKKOD").setValue(stok);
        s.FieldByName("MIKTAR").setValue(miktar);
        s.Post();
    }
    // Gives each line as the named fields joined with a bar, in the order of the data set, an
    // empty field as an empty part. It walks to the end and leaves the cursor there, so a test
    // that goes on with a certain line has to move to it again.
    QStringList satirlar(const char* alanlar)
    {
        QStringList out;
        DataSet& s = form->siph;
        const QStringList a = QString::fromLatin1(alanlar).split(u',');
        for (s.First(); !s.Eof(); s.Next()) {
            QStringList c;
            for (const QString& f : a) c << s.FieldByName(f).asString();
            out << c.join(u'|');
        }
        return out;
    }
    vx::testing::OpenedWindows windows;
    // A guarded pointer, because a form may be gone after it is closed; one test asks for just
    // that with isNull.
    QPointer<Tfsiparis> form;
};

// --- Opening and defaults ------------------------------------------------------------------------

struct Tur {
    // What one kind of order is expected to open with. The received and the given kinds share
    // screens and parameters in pairs, which is why the last two fields repeat in the table.
    const char *kind, *title, *module, *screen, *approvalParam;
    const char* ekipParam;
};

// Opens the form through the query dialog once for each of the four kinds and checks what depends
// on the kind, then presses the new button and checks the defaults of the new header. The
// parameters are set before the loop, so the kinds can differ only by which parameter they read.
TEST_F(Siparis, EachKindOpensWithItsCaptionRightsScreenAndNewRecordDefaults)
{
    const Tur cases[] = {
        {"Alınan", "Alınan Siparişler", "M_SIP_ESKI", "0099", "SIPONAY", "SEVKALINANSIP"},
        {"Verilen", "Verilen Siparişler", "M_SIP_ESKIA", "0100", "SIPONAYV", "SEVKVERILENSIP"},
        {"Konsinye alınan", "Konsinye Alınan Siparişler", "M_SIP_ESKIA1", "0099", "SIPONAY", "SEVKALINANSIP"},
        {"Konsinye verilen", "Konsinye Verilen Siparişler", "M_SIP_ESKIA2", "0100", "SIPONAYV", "SEVKVERILENSIP"},
    };
    param("SIPONAY", "Yeni Kayıt");
    param("SIPONAYV", "Sevkedilebilir");
    param("SIPDURUM", "Açık");
    param("SEVKYENIKOD", "N");
    param("SEVKALINANSIP", "3");
    // The blanks are part of the check: the new order is expected to hold "7".
    param("SEVKVERILENSIP", " 7 ");
    param("YETKIKODUOTM", "E");
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "Y2"}});
    // The user has two codes, inserted with Y2 first. The new order is expected to take Y1, so the
    // result does not follow the order of insertion.
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "Y1"}});
    for (const Tur& c : cases) {
        SCOPED_TRACE(c.kind);
        QStringList asked;
        // Stands in for the query dialog: it notes what was asked, clears the condition and
        // returns true as if accepted. It holds as long as the object lives, here one turn of the
        // loop, so the opener must be called within it.
        auto screen = queryScreenSeam().scoped([&](const QString& table, const QString& caption, QString& w, QString&) {
            asked << table + u':' + caption;
            w.clear();
            return true;
        });
        form = siparisAc(false, true, false, 0, QString(), nullptr, 0, c.kind, false);
        ASSERT_TRUE(form);
        EXPECT_EQ(asked, QStringList{QStringLiteral("SIPM:") + c.title + " Sorgu Ekranı"});
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->ModulKodu, c.module);
        EXPECT_EQ(form->EkranKodu, c.screen);
        // The fixed filter keeps the form to its own kind of order, whatever the query dialog
        // gives.
        EXPECT_EQ(form->SabitFiltre, QStringLiteral("FISTURU='") + c.kind + "'");
        form->btnyeni->click();
        DataSet& m = form->sipm;
        ASSERT_EQ(m.State(), DataSetState::Insert);
        EXPECT_EQ(m.FieldByName("FISTURU").asString(), c.kind);
        EXPECT_GT(m.FieldByName("SIPNO").asFloat(), 0);
        // The working date of the fixture, 15 March 2024, and not the date of the computer.
        EXPECT_EQ(m.FieldByName("TARIH").asDateTime(), day(2024, 3, 15));
        EXPECT_EQ(m.FieldByName("TERMINTAR").asDateTime(), day(2024, 3, 15));
        EXPECT_EQ(m.FieldByName("KAPALI").asString(), "H");
        EXPECT_EQ(m.FieldByName("FKDV").asInteger(), 18);
        EXPECT_EQ(m.FieldByName("DOVKOD").asString(), "TL");
        EXPECT_EQ(m.FieldByName("ISLAH").asString(), "N");
        // One side is made a QString so that the texts are compared; two plain character pointers
        // would compare addresses.
        EXPECT_EQ(m.FieldByName("EKIPNO").asString(), QString(c.ekipParam) == "SEVKALINANSIP" ? "3" : "7");
        EXPECT_EQ(m.FieldByName("SIPONAY").asString(),
                  QString(c.approvalParam) == "SIPONAY" ? "Yeni Kayıt" : "Sevkedilebilir");
        EXPECT_EQ(m.FieldByName("SIPDURUM").asString(), "Açık");
        EXPECT_EQ(m.FieldByName("YETKIKODU").asString(), "Y1");
        // "Onay Talebi" only where the kind's orders wait for approval.
        EXPECT_EQ(form->btnOnayTalebi->isVisibleTo(form), QString(c.approvalParam) == "SIPONAY");
        // The new order is given up and its form deleted before the next kind opens, so no turn
        // starts with an unsaved record from the one before.
        form->btncancel->click();
        delete form.data();
    }
    // A cancelled query dialog opens nothing.
    auto cancel = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return false; });
    EXPECT_EQ(siparisAc(false, true, false, 0, QString(), nullptr, 0, "Alınan", false), nullptr);
}

TEST_F(Siparis, ANewOrderTakesTheAccountAndItsDueDateAndANewLineItsDefaults)
{
    // Set away from the usual "H", so the line's "E" below must have come from the parameter.
    param("KDVDAHEH", "E");
    yeni();
    DataSet& m = form->sipm;
    EXPECT_EQ(m.FieldByName("KODU").asString(), "C1");
    // 15 March plus 30 days: 16 days reach the end of the month and 14 more give 14 April.
    EXPECT_EQ(m.FieldByName("FVADE").asDateTime(), day(2024, 4, 14)); // TARIH + VALOR 30
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    DataSet& s = form->siph;
    s.Append();
    EXPECT_GT(s.FieldByName("SIPHNO").asFloat(), 0);
    // The sequence starts as the line's own number, so a new line sorts after the ones numbered
    // before it until lines are moved.
    EXPECT_EQ(s.FieldByName("SIRANO").asFloat(), s.FieldByName("SIPHNO").asFloat());
    EXPECT_EQ(s.FieldByName("SIPNO").asFloat(), m.FieldByName("SIPNO").asFloat());
    EXPECT_EQ(s.FieldByName("TERMINTAR").asDateTime(), day(2024, 3, 15));
    EXPECT_EQ(s.FieldByName("MIKTAR").asFloat(), 1);
    EXPECT_EQ(s.FieldByName("DURUM").asString(), "S");
    for (const char* a : {"KAPALI", "REZERVE"}) EXPECT_EQ(s.FieldByName(a).asString(), "H") << a;
    EXPECT_EQ(s.FieldByName("KDVDAH").asString(), "E");
    EXPECT_EQ(s.FieldByName("KDV").asInteger(), 18);
    EXPECT_EQ(s.FieldByName("MD").asString(), "M");
    // Drops the line without posting it, so the rules for a missing item do not run.
    s.Cancel();
    // An account without payment days: the working date.
    insert("KART", {{"KODU", "C2"}, {"FIRMA", "Nakit"}});
    // The due date is emptied first, so the value checked below cannot be left over from the first
    // account.
    m.FieldByName("FVADE").setValue(QVariant());
    m.FieldByName("KODU").setValue("C2");
    EXPECT_EQ(m.FieldByName("FVADE").asDateTime(), day(2024, 3, 15));
}

// --- Save ----------------------------------------------------------------------------------------

struct Ret {
    // One refused save: arrange spoils the open order, texts are the reasons expected in their
    // order, and failureText says whether the closing failure line follows them.
    const char* name;
    std::function<void(Siparis&)> arrange;
    QStringList texts;
    bool failureText = true; // the order's own refusals end with the save's failure text
};

// Each turn opens order 500 fresh, spoils one thing, presses save and checks that the texts match,
// that the form stays in edit and that header, lines and revision table are as before. At the end
// come two refusals that need a new order.
TEST_F(Siparis, EverySaveRefusalSaysWhyThenTheFailureAndWritesNothing)
{
    // Set up for two of the cases: the account has system SYS-1, so SYS-9 is unknown, and order
    // 501 already uses the number SE-2.
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "SYS-1"}});
    siparis(501, "Alınan", "SE-2", "Sevkedilebilir");
    // Makes a step that sets one header field. The inner function copies the name and the value,
    // because it runs long after this call has returned.
    const auto baslik = [](const char* a, const QVariant& v) {
        return [=](Siparis& t) { t.form->sipm.FieldByName(a).setValue(v); };
    };
    // The same for the first line. The line is left in edit without a Post, so the save meets a
    // line that is still being changed.
    const auto satirda = [](const char* a, const QVariant& v) {
        return [=](Siparis& t) {
            t.form->siph.First();
            t.form->siph.Edit();
            t.form->siph.FieldByName(a).setValue(v);
        };
    };
    // The wrong value sits just past its limit where there is one: 11 given of 10 ordered, or the
    // last day of the year before the period. The required-column case sets its parameter after
    // the form is open, so it counts only if the save reads it anew.
    const Ret cases[] = {
        // The screen's required fields are the base form's check, before the order's own.
        {"account", baslik("KODU", ""), {"Eksik bilgi girdiniz (Cari Kodu)"}, false},
        {"period", baslik("TARIH", day(2023, 12, 31)), {"Dönem dışı, işlem yapamazsınız"}},
        {"kind", baslik("FISTURU", "Bilinmez"), {"Hatalı evrak türü"}},
        {"closed state",
         baslik("KAPALI", "x"),
         {"Sipariş durumunu\r\n\r\nlütfen \"E\" , \"H\" , \"K\" (Kısmi Sevkiyat) giriniz"}},
        {"document number", baslik("EVRAKNO", "SE-2"), {"Aynı evrak no mevcut"}},
        {"system", baslik("SISNO", "SYS-9"), {"Belirtilen sistem mevcut değil"}},
        {"too much given", satirda("VERILEN", 11), {"Teslim edilen miktar sipariş miktarını geçiyor"}},
        {"blank required column",
         [](Siparis& t) { t.param("SIPHNOTNULL", "ACIKLAMA"); },
         {"\"Açıklama\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."}},
        {"no status", satirda("DURUM", "X"), {"Durum bilgisini yanlış girdiniz!"}},
        {"risk limit",
         [](Siparis& t) {
             // A limit of 100 against a header total of 1000. The account is changed after the
             // form is open, so the save has to read the limit from the table.
             t.db().exec("UPDATE KART SET RISKLIMITI=100, RISKSIPISLEM='2' WHERE KODU='C1'");
             t.form->sipm.FieldByName("GENTOP").setValue(1000);
         },
         {"Bakiye risk limitini aştı. Kayıt yapamazsınız."}},
    };
    for (const Ret& c : cases) {
        SCOPED_TRACE(c.name);
        ac();
        c.arrange(*this);
        // Cleared after the change was made, so the list holds only what the save itself says.
        dialogs.clear();
        form->btnpost->click();
        QStringList want = c.texts;
        if (c.failureText) want << kTamamlanamadi;
        EXPECT_EQ(dialogs.texts(), want);
        EXPECT_NE(form->lastSave(), RecordCycle::Result::Done);
        // A refusal must not throw the user's input away: the order is still in edit and can be
        // mended.
        EXPECT_EQ(form->sipm.State(), DataSetState::Edit);
        // Four header fields that the cases try to change. COALESCE turns a null system into an
        // empty text, so the row compares the same whichever is stored.
        EXPECT_EQ(rows("SELECT FISTURU, KAPALI, EVRAKNO, COALESCE(SISNO,'') FROM SIPM WHERE SIPNO=500"),
                  QStringList{"Alınan|H|SE-1|"});
        EXPECT_EQ(rows("SELECT SIPHNO, VERILEN, DURUM FROM SIPH WHERE SIPNO=500 ORDER BY SIPHNO"),
                  (QStringList{"5001|0|S", "5002|0|S"}));
        EXPECT_EQ(count("SIPM_LOG"), 0);
        form->btncancel->click();
        // The parameter and the risk fields outlive the form, so they are put back here; otherwise
        // the next case would be refused for the wrong reason.
        param("SIPHNOTNULL", "");
        db().exec("UPDATE KART SET RISKLIMITI=0, RISKSIPISLEM='0'");
        delete form.data();
    }
    // The shipment block stops a new received order before anything else.
    db().exec("UPDATE KART SET SEVKENGEL='E' WHERE KODU='C1'");
    yeni();
    satirEkle("S1", 1);
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Müşterinin sevk engeli vardır, devam edemezsiniz.", kTamamlanamadi}));
    form->btncancel->click();
    delete form.data();
    db().exec("UPDATE KART SET SEVKENGEL='H'");
    // An order without lines.
    yeni();
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Hareket girilmemiş", kTamamlanamadi}));
    // Orders 500 and 501 alone: neither of the two refused new orders left a header behind.
    EXPECT_EQ(count("SIPM"), 2);
}

TEST_F(Siparis, AMissingShelfIsOfferedBeforeTheTransactionAndABlankOnePasses)
{
    // The first half saves a line with a blank shelf, which must pass. The second half gives the
    // line a shelf code that no table row has and expects the save to offer a new record for it.
    ac();
    form->siph.First();
    form->siph.Edit();
    form->siph.FieldByName("RAFKODU").setValue(QString());
    form->siph.Post();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    form->btnedit->click();
    {
        // The typed code is refused at once after its offer; the stored line has it (another
        // user's form) and the save offers it again.
        db().exec("UPDATE SIPH SET RAFKODU='R9' WHERE SIPHNO=5001");
        // Reads the lines again, so R9 reaches the data set without passing through the field's
        // own check. That leaves the save as the place where the code is looked up.
        form->detay_refresh();
    }
    dialogs.clear();
    // Answers the offer of a new record with no. Answers are queued before the click, since the
    // dialog comes up while the click is still running.
    dialogs.answer(mrNo);
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"R9\r\n\r\n Kod bulunamadı. Yeni Kayıt?", kTamamlanamadi}));
    EXPECT_NE(form->lastSave(), RecordCycle::Result::Done);
}

// Saves a new order with two lines and then reads each place the save should have written: header,
// lines, revision copy and the form's last order number. The lock table must be empty afterwards.
TEST_F(Siparis, TheSaveWritesHeaderLinesTotalsAndRevisionCopyInOneGo)
{
    yeni();
    form->sipm.FieldByName("EVRAKNO").setValue("YN-1");
    satirEkle("S1", 2);
    satirEkle("S2", 5);
    const double sipno = form->sipm.FieldByName("SIPNO").asFloat();
    dialogs.clear();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    const Params p{{"N", sipno}};
    // The total is 2 x 100 plus 5 x 10, so 250, and with 18 percent tax 295. TAKIPREFNO is turned
    // into 1 or 0 because the test cares only that it is filled.
    EXPECT_EQ(rows("SELECT FISTURU, KODU, EVRAKNO, GENTOP, CASE WHEN TAKIPREFNO IS NULL THEN 0 ELSE 1 END FROM SIPM "
                   "WHERE SIPNO=:N", p),
              QStringList{"Alınan|C1|YN-1|295|1"});
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, FIYAT, TUTAR, FISTURU, KODU, MD FROM SIPH WHERE SIPNO=:N ORDER BY SIRANO", p),
              (QStringList{"S1|2|100|200|Alınan|C1|M", "S2|5|10|50|Alınan|C1|M"}));
    // One copy marked "I" for the insert; a second row here would mean that the header was logged
    // twice.
    EXPECT_EQ(rows("SELECT LOGTIP FROM SIPM_LOG"), QStringList{"I"});
    EXPECT_EQ(form->SonSipNo, sipno);
    EXPECT_EQ(count("YKILIT"), 0);
}

// The same order with its lines typed into the grid with the keys.
TEST_F(Siparis, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    yeni();
    form->resize(1000, 600);
    // The line is typed with key presses, so the form is given a size and shown before the grid is
    // used.
    form->show();
    DataGrid& g = *form->DBGrid2;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "2"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S2"}, {"MIKTAR", "5"}}));
    // Two typed lines and no third: moving on from the last cell must not leave an empty line
    // behind, which the save would have to judge.
    EXPECT_EQ(g.model()->rowCount(), 2);
    const double sipno = form->sipm.FieldByName("SIPNO").asFloat();
    dialogs.clear();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, FIYAT, TUTAR FROM SIPH WHERE SIPNO=:N ORDER BY SIRANO", {{"N", sipno}}),
              (QStringList{"S1|2|100|200", "S2|5|10|50"}));
}

TEST_F(Siparis, ALockedSaveRollsTheLinesBackWithTheHeader)
{
    ac();
    // A third line, not yet in the table, gives the save something to write before it fails at the
    // header.
    satirEkle("S2", 1);
    // The header cannot be written: the lines applied before it go back too.
    db().exec("DROP TABLE SIPM_LOG");
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{kTamamlanamadi});
    // Still 5001 and 5002. A count of 3 would mean that the new line had stayed although its
    // header was not saved.
    EXPECT_EQ(count("SIPH"), 2);
}

// --- Delete --------------------------------------------------------------------------------------

TEST_F(Siparis, DeletingAsksAboutTheDocumentsBeforeItsTransaction)
{
    // Runs the delete twice, once removing the document links and once keeping them. Everything
    // else must come out the same for both answers.
    for (const int answer : {mrYes, mrNo}) {
        SCOPED_TRACE(answer);
        // The first turn deletes the order, so each turn builds its own again with the same
        // numbers.
        db().exec("DELETE FROM SIPM");
        db().exec("DELETE FROM SIPH");
        siparis(500, "Alınan", "SE-1", "Sevkedilebilir");
        satir(5001, 500, "S1", 10, 100);
        insert("BELGE", {{"DOCNO", 1}, {"SIPNO", 500}, {"KODU", "C1"}});
        insert("SIPTAKIPH", {{"REFNO", 1}, {"SIPNO", 500}, {"SIPHNO", 5001}});
        // Notes have no order column; they are found by a key made of a word, a tilde and the
        // order number.
        insert("NOTYAZ", {{"YAZIKODU", "SIPARIS~500"}, {"NOTNO", "000"}, {"YAZI", "not"}});
        insert("ARZ", {{"AFIS", 77}, {"SIPREFNO", 500}, {"AKTAR", "E"}});
        form = siparisAc(false, false, false, 500, QString(), nullptr, 0, QString(), false);
        ASSERT_TRUE(form);
        dialogs.clear();
        // Answers are used in the order they are queued: the first agrees to the delete, the
        // second is the one under test.
        dialogs.answer(mrYes);
        dialogs.answer(answer);
        form->btniptal->click();
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{"Bu kaydı silmek istediğinizden emin misiniz?", "Döküman/Belge linkleri silinsin mi?"}));
        EXPECT_EQ(count("SIPM"), 0);
        EXPECT_EQ(count("SIPH"), 0);
        EXPECT_EQ(count("SIPTAKIPH"), 0);
        EXPECT_EQ(count("NOTYAZ"), 0);
        EXPECT_EQ(count("BELGE"), answer == mrYes ? 0 : 1);
        // The ARZ row outlives the order. It is only released: the order number goes back to 0 and
        // AKTAR is emptied.
        EXPECT_EQ(rows("SELECT SIPREFNO, COALESCE(AKTAR,'') FROM ARZ"), QStringList{"0|"});
        // The log keeps the account, the date as day.month.year and the total, which is 0 because
        // the inserted header has none.
        EXPECT_EQ(rows("SELECT BILGI FROM LOGBILGI"),
                  QStringList{"Müş.Kod: C1,Tarih: 01.03.2024,Tutar: 0"});
        // These rows are not covered by the deletes at the top of the loop, so they are cleared
        // here for the second turn.
        db().exec("DELETE FROM LOGBILGI");
        db().exec("DELETE FROM BELGE");
        db().exec("DELETE FROM ARZ");
        delete form.data();
    }
}

// --- Delivered quantities ------------------------------------------------------------------------

TEST_F(Siparis, TheReloadCountsTheStockLinesOfEachOrderLine)
{
    // Leftover quantities to give, which opening the order is expected to set back to 0.
    db().exec("UPDATE SIPH SET VERILEN=3");
    stokhar(1, 5001, 2, 3);    // 6 in base units
    stokhar(2, 5001, 1);       // and one more
    stokhar(3, 5001, 5, 1, 1); // a set's sub-line does not count
    form = siparisAc(false, false, false, 500, QString(), nullptr, 0, QString(), false);
    ASSERT_TRUE(form);
    // A line without movements has no delivered value: its rest is its quantity.
    EXPECT_EQ(satirlar("SIPHNO,TESLIMEDILEN,VERILEN,KALAN"), (QStringList{"5001|7|0|3", "5002||0|4"}));
    // The reload also writes the counts to the table, not just to the form. Nothing was saved by
    // hand at this point.
    EXPECT_EQ(rows("SELECT SIPHNO, COALESCE(TESLIMEDILEN,0), VERILEN FROM SIPH ORDER BY SIPHNO"),
              (QStringList{"5001|7|0", "5002|0|0"}));
    // Ten ordered, six delivered: five more cannot be given, four can.
    db().exec("DELETE FROM STOKHAR");
    stokhar(1, 5001, 6);
    // The movements were changed behind the form, so the lines are read again before the limit is
    // tried.
    form->detay_refresh();
    form->btnedit->click();
    form->siph.First();
    form->siph.Edit();
    form->siph.FieldByName("VERILEN").setValue(5);
    form->siph.Post();
    dialogs.clear();
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Teslim edilen miktar sipariş miktarını geçiyor", kTamamlanamadi}));
    // The refused save left the order in edit, so the quantity can be lowered and saved in the
    // same session: 6 + 4 = 10 is the last value allowed, as 6 + 5 = 11 was one too many.
    form->siph.First();
    form->siph.Edit();
    form->siph.FieldByName("VERILEN").setValue(4);
    form->siph.Post();
    form->btnpost->click();
    EXPECT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
}

// --- Approval ------------------------------------------------------------------------------------

TEST_F(Siparis, TheApprovalRequestSetsTheStateAndMailsTheApprovers)
{
    // The quantity and price are chosen for the mail's number format: 1234.5 x 99.5 = 122832.75
    // needs both the thousands point and the decimal comma.
    siparis(600, "Alınan", "AL-6", "Yeni Kayıt");
    satir(6001, 600, "S1", 1234.5, 99.5);
    db().exec("UPDATE SIPM SET ARATUTAR=122832.75, SIPACIK='Acil teslim' WHERE SIPNO=600");
    param("SIPONAY", "Yeni Kayıt");
    param("SIPONAYMAIL", "E");
    insert("PERS", {{"PKODU", "P99"}, {"KNO", "99"}, {"ADSOYAD", "Ayşe Yılmaz"}, {"EMAIL1", "ayse@firma.com"}});
    insert("PERS", {{"PKODU", "P5"}, {"KNO", "5"}, {"EMAIL1", "onay@firma.com"}});
    insert("PERS", {{"PKODU", "P6"}, {"KNO", "6"}, {"EMAIL1", "yetkisiz@firma.com"}});
    // Both users have the right to the module, but only user 5 has the approval right below it set
    // to "E". The mail must therefore go to one address and not to two.
    for (const char* kno : {"5", "6"}) insert("YETKI", {{"KNO", kno}, {"MODUL", "M_SIPARIS_TAK21"}, {"YETKI", "E"}});
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_SIPARIS_TAK21"}, {"YETKIKODU", "SIP_ONAY"}, {"YETKI", "E"}});
    insert("YETKIH", {{"KNO", "6"}, {"MODUL", "M_SIPARIS_TAK21"}, {"YETKIKODU", "SIP_ONAY"}, {"YETKI", "H"}});
    QStringList mails;
    // Takes the place of the mail window: it notes what the window would have been opened with and
    // returns no window. Each mail adds two entries, the heading data and then the body, so a list
    // of 2 is one mail and 4 is two.
    ScopedFormOpener composer(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList kodlar = o.ek.value("Kodlar").toStringList();
        const QStringList adlar = o.ek.value("Adlar").toStringList();
        const QStringList adresler = o.ek.value("Adresler").toStringList();
        const QString konu = o.ek.value("Konu").toString();
        const QString govde = o.ek.value("Govde").toString();
        const double sipno = o.ek.value("SipNo").toDouble();
        mails << kodlar.join(';') + u'|' + adlar.join(';') + u'|' + adresler.join(';') + u'|'
                     + QString::number(sipno) + u'|' + konu << govde;
        return nullptr;
    });
    // Another user holds the order: it shows in browse mode, and the request is refused
    // with the holder's code, nothing changed.
    auto other = firm.connect();
    // An empty answer means that the lock was taken. It is taken on a second connection under user
    // code 8, so to the form it belongs to somebody else.
    ASSERT_EQ(tryRecordLock(*other, "SIPM", "600", "8", day(2024, 3, 15)), QString());
    form = siparisAc(false, false, false, 600, QString(), nullptr, 0, QString(), false);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->sipm.State(), DataSetState::Browse);
    EXPECT_TRUE(form->btnOnayTalebi->isVisibleTo(form));
    dialogs.clear();
    form->btnOnayTalebi->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8"});
    EXPECT_EQ(value("SELECT SIPONAY FROM SIPM WHERE SIPNO=600").toString(), "Yeni Kayıt");
    other->exec("DELETE FROM YKILIT");

    dialogs.clear();
    form->btnOnayTalebi->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(value("SELECT SIPONAY FROM SIPM WHERE SIPNO=600").toString(), "Onay Bekliyor");
    EXPECT_EQ(form->sipm.FieldByName("SIPONAY").asString(), "Onay Bekliyor");
    // The request changes the stored order without edit mode; no lock of its own may stay behind.
    EXPECT_EQ(count("YKILIT"), 0);
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0], "C1|Deneme Ltd|onay@firma.com|600|(Onay bekleyen sipariş) EvrNo:AL-6  Müş.:Deneme Ltd "
                        "Açık.:Mart siparişi");
    // The body is compared as a whole because its columns are padded with blanks: texts to the
    // left, numbers to the right. A change of one width moves the heading, the rules and the total
    // line together.
    const QString body = QStringLiteral(
        "\r\n\r\n"
        "Ref.No     : 600\r\n"
        "Müş.Kodu   : C1\r\n"
        "Müş.Ünvanı : Deneme Ltd\r\n"
        "Tarih      : 01.03.2024\r\n"
        "Evrak No   : AL-6\r\n"
        "Açıklama   : Mart siparişi\r\n"
        "Ödeme Şekli: Peşin\r\n"
        "\r\n"
        "Stok Kodu       Cinsi                          Miktar   Birim  Fiyat      Tutar      P.Cinsi\r\n"
        "--------------- ------------------------------ -------- ------ ---------- ---------- -------\r\n"
        "S1              Vida                           1.234,50 ADET        99,50 122.832,75 TL     \r\n"
        "--------------- ------------------------------ -------- ------ ---------- ---------- -------\r\n"
        "\r\n"
        "                                                            Toplam Tutar: 122.832,75 TL\r\n"
        "\r\n"
        "Acil teslim\r\n"
        "\r\n"
        "Saygılarımla\r\n"
        "\r\n"
        "Ayşe Yılmaz");
    EXPECT_EQ(mails[1].toStdString(), body.toStdString());
    // Twice: the state is not new any more.
    dialogs.clear();
    form->btnOnayTalebi->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Sipariş onay durum yeni kayıt değil"});
    // While the header is edited.
    form->btnedit->click();
    dialogs.clear();
    form->btnOnayTalebi->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    form->btncancel->click();
    EXPECT_EQ(mails.size(), 2);

    // The approved notice goes to the parameter's addresses; none set is said.
    db().exec("UPDATE SIPM SET SIPONAY='Sevkedilebilir' WHERE SIPNO=600");
    dialogs.clear();
    // The last argument, 1, asks for the notice of an approved order. It is called directly here,
    // not through the form, and still needs SIPONAYMAIL to be "E".
    SiparisOnayMail(nullptr, 600, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{"Parametrelerden onaylanan sipariş için mail giriniz. Onay bilgi için "
                                           "e-mail gönderilemedi."});
    param("SIPONAYMAILADR", "a@x.com; b@x.com");
    SiparisOnayMail(nullptr, 600, 1);
    ASSERT_EQ(mails.size(), 4);
    // The parameter holds two addresses parted by a semicolon and a blank; the blank must be gone
    // in what the mail window receives.
    EXPECT_TRUE(mails[2].startsWith("C1|Deneme Ltd|a@x.com;b@x.com|600|(Onaylanan sipariş) EvrNo:AL-6"))
        << mails[2].toStdString();
    // Without mails by parameter: nothing is sent.
    param("SIPONAYMAIL", "H");
    SiparisOnayMail(nullptr, 600, 1);
    EXPECT_EQ(mails.size(), 4);
}

TEST_F(Siparis, DeliverAndReserveAllWaitForTheApproval)
{
    db().exec("UPDATE SIPM SET SIPONAY='Onay Bekliyor'");
    // 4 of the 10 on the first line are already delivered, so delivering everything later means 6
    // there and not 10.
    stokhar(1, 5001, 4);
    ac();
    dialogs.clear();
    // Each of the two actions must refuse by itself, which gives the same text twice and leaves
    // the lines as they were.
    form->HepsiniTeslimEt1->trigger();
    form->HepsiniRezerveEt1->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Sipariş onaylanmamış", "Sipariş onaylanmamış"}));
    EXPECT_EQ(satirlar("VERILEN,REZERVE"), (QStringList{"0|H", "0|H"}));
    form->btncancel->click();
    db().exec("UPDATE SIPM SET SIPONAY='Sevkedilebilir'");
    // The approval state was changed in the table, so the order is opened again in order to read
    // it.
    ac();
    form->HepsiniTeslimEt1->trigger();
    form->HepsiniRezerveEt1->trigger();
    // The quantity to give is what is left, 10 - 4 = 6 and 4 - 0 = 4, and each line is marked as
    // reserved.
    EXPECT_EQ(satirlar("VERILEN,REZERVE"), (QStringList{"6|E", "4|E"}));
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // Only the reserve mark is compared here, to see that it has reached the table.
    EXPECT_EQ(rows("SELECT REZERVE FROM SIPH ORDER BY SIPHNO"), (QStringList{"E", "E"}));
}

// --- Lines ---------------------------------------------------------------------------------------

TEST_F(Siparis, TheLineRulesRefuseOrMendWhatIsTyped)
{
    // Two kinds of wrong input. A missing item, a zero quantity and a wrong status stop the post
    // with an exception; a wrong closed or reserve mark is reported, set to "H" and the post goes
    // on.
    ac();
    DataSet& s = form->siph;
    s.Append();
    dialogs.clear();
    s.FieldByName("STOKKOD").setValue(QString());
    EXPECT_THROW(s.Post(), SilentAbort);
    // The refused post leaves the line open, so each value is mended on the same line and the next
    // rule is reached.
    s.FieldByName("STOKKOD").setValue("S2");
    s.FieldByName("MIKTAR").setValue(0);
    EXPECT_THROW(s.Post(), SilentAbort);
    s.FieldByName("MIKTAR").setValue(2);
    s.FieldByName("DURUM").setValue("Q");
    EXPECT_THROW(s.Post(), SilentAbort);
    s.FieldByName("DURUM").setValue("Y");
    s.FieldByName("KAPALI").setValue("z");
    s.FieldByName("REZERVE").setValue("x");
    s.Post();
    // One list for the four posts above; the last two texts come from the single post that
    // succeeds.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Stok kodu alanı boş geçilemez", "Miktar alanı boş geçilemez",
                                            "Durum bilgisini yanlış girdiniz!",
                                            "Kapalı alanında hatalı bilgi girişi.\r\n\r\nLütfen \"E\" , \"H\" , \"K\" "
                                            "(Kısmi Sevkiyat) giriniz",
                                            "Rezerve alanında hatalı bilgi girişi.\r\n\r\nLütfen \"E\" veya \"H\" giriniz."}));
    EXPECT_EQ(s.FieldByName("KAPALI").asString(), "H");
    EXPECT_EQ(s.FieldByName("REZERVE").asString(), "H");
    // A code that does not exist is refused after its offer and the field keeps its value.
    s.Edit();
    dialogs.clear();
    dialogs.answer(mrNo);
    // Refused when the value is set, not when the line is posted, so this line can still be posted
    // afterwards.
    EXPECT_THROW(s.FieldByName("RENKKOD").setValue("MAVI"), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"MAVI\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    insert("RENK", {{"RENKKOD", "MAVI"}, {"RENKADI", "Mavi"}});
    s.FieldByName("RENKKOD").setValue("MAVI");
    EXPECT_EQ(s.FieldByName("RENKKOD").asString(), "MAVI");
    s.Post();
}

TEST_F(Siparis, TheItemColumnFillsThePriceDiscountsAndAVatInclusivePriceIsDividedOnce)
{
    ac();
    DataSet& s = form->siph;
    s.Append();
    s.FieldByName("STOKKOD").setValue("S1");
    // Plays the user leaving the item column. It fills unit, price, currency and discount and
    // posts the line, which is why the test calls Edit again before it changes a field.
    form->DBGrid2ColExit("STOKKOD");
    EXPECT_EQ(s.State(), DataSetState::Browse);
    EXPECT_EQ(s.FieldByName("BIRIM").asString(), "ADET");
    EXPECT_EQ(s.FieldByName("FIYAT").asFloat(), 100);
    EXPECT_EQ(s.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(s.FieldByName("ISKONTO").asFloat(), 5);
    // "H" to "E": divided once; leaving again with "E" does not divide again.
    form->DBGrid2ColEnter("KDVDAH");
    s.Edit();
    s.FieldByName("KDVDAH").setValue("e");
    form->DBGrid2ColExit("KDVDAH");
    EXPECT_EQ(s.FieldByName("KDVDAH").asString(), "E");
    // 100 / 1.18 is about 84.746. A second division would give about 71.82, far outside the
    // tolerance, so the same check after the next visit proves that none took place.
    EXPECT_NEAR(s.FieldByName("FIYAT").asFloat(), 100 / 1.18, 1e-3); // to the unit-price decimals
    form->DBGrid2ColEnter("KDVDAH");
    form->DBGrid2ColExit("KDVDAH");
    EXPECT_NEAR(s.FieldByName("FIYAT").asFloat(), 100 / 1.18, 1e-3);
    s.Edit();
    s.FieldByName("KDVDAH").setValue("X");
    dialogs.clear();
    // The wrong letter is stopped when the column is left, and the line stays in edit, so the
    // right one can be set and posted below.
    EXPECT_THROW(form->DBGrid2ColExit("KDVDAH"), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen E(Evet) veya H(Hayır) giriniz"});
    s.FieldByName("KDVDAH").setValue("E");
    s.Post();
    // The totals follow the lines.
    EXPECT_GT(form->sipm.FieldByName("GENTOP").asFloat(), 0);
}

TEST_F(Siparis, ADocumentPrefixIsCompletedFromTheMask)
{
    param("SIPEVRFMT", "SP000");
    ac();
    DataSet& m = form->sipm;
    m.FieldByName("EVRAKNO").setValue("A-");
    const QString a = m.FieldByName("EVRAKNO").asString();
    // Just the prefix and the fact that something follows it are checked; the digits depend on the
    // numbering. A lone dash, tried next, must not stay at the front of the number.
    EXPECT_TRUE(a.startsWith("A-") && a.size() > 2) << a.toStdString();
    m.FieldByName("EVRAKNO").setValue("-");
    EXPECT_FALSE(m.FieldByName("EVRAKNO").asString().startsWith("-")) << m.FieldByName("EVRAKNO").asString().toStdString();
}

TEST_F(Siparis, AnotherFormAddsLinesAndTheLinesMove)
{
    ac();
    // Hides the fixture's function of the same name inside this test. It calls the form as another
    // form would: one set of values for the header and one for the line.
    const auto satir = [&](const char* evrak, const QDateTime& tarih, const char* stok, const char* barkod,
                           const char* kullanici, double miktar, double ksiphno) {
        return form->SatirEkleSiparis({{{"FISTURU", "Alınan"}, {"EVRAKNO", evrak}, {"TARIH", tarih}, {"KODU", "C1"}},
                                       {{"STOKKOD", stok}, {"STBARKOD", barkod}, {"KULLANICI", kullanici},
                                        {"MIKTAR", miktar}, {"KSIPHNO", ksiphno}}});
    };
    // The header values agree with the order's own here, so only a line is added.
    EXPECT_TRUE(satir("SE-1", day(2024, 3, 1), "S2", "8690002", "C1", 3, 5001));
    EXPECT_EQ(form->sipm.FieldByName("ADRESKOD").asString(), "");
    // The caller gave no price; the 10 comes from item S2. Barcode and source line number are kept
    // as given.
    EXPECT_EQ(satirlar("STOKKOD,MIKTAR,STBARKOD,KSIPHNO,FIYAT"),
              (QStringList{"S1|10|||100", "S2|4|||10", "S2|3|8690002|5001|10"}));
    form->sipHesapla(nullptr);
    // The header changes where the caller's values differ; a blank address clears it.
    form->sipm.FieldByName("ADRESKOD").setValue("A1");
    // Number and date now differ, so the header takes them over. The call names no address, which
    // counts as a blank one and clears the A1 set just before.
    satir("SE-9", day(2024, 3, 2), "S1", "", "", 1, 0);
    EXPECT_EQ(form->sipm.FieldByName("EVRAKNO").asString(), "SE-9");
    EXPECT_EQ(form->sipm.FieldByName("ADRESKOD").asString(), "");
    EXPECT_EQ(form->sipm.FieldByName("TARIH").asDateTime(), day(2024, 3, 2));

    // Moves: the first up changes nothing; down and up swap the order.
    const QStringList once = satirlar("STOKKOD,MIKTAR");
    // The walk above left the cursor at the end, so the first line has to be chosen again before
    // it is moved.
    form->siph.First();
    form->KayitTasi(-1);
    EXPECT_EQ(satirlar("STOKKOD,MIKTAR"), once);
    form->siph.First();
    form->KayitTasi(1);
    EXPECT_EQ(form->siph.FieldByName("STOKKOD").asString(), "S1");
    // The cursor goes with the moved line and not with its old place, so a second move would carry
    // the same line further.
    EXPECT_EQ(form->siph.RecNo(), 2);
    EXPECT_EQ(satirlar("STOKKOD,MIKTAR"), (QStringList{"S2|4", "S1|10", "S2|3", "S1|1"}));
    form->siph.Last();
    // The last line cannot go further down; the order must stay as it is, like the first line
    // moved up.
    form->KayitTasi(1);
    EXPECT_EQ(satirlar("STOKKOD,MIKTAR"), (QStringList{"S2|4", "S1|10", "S2|3", "S1|1"}));
    form->siph.Last();
    form->KayitTasi(-1);
    EXPECT_EQ(form->siph.RecNo(), 3);
    EXPECT_EQ(satirlar("STOKKOD,MIKTAR"), (QStringList{"S2|4", "S1|10", "S1|1", "S2|3"}));
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // Reading by SIRANO shows that the moves were saved as new sequence values and did not only
    // change the view.
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR FROM SIPH WHERE SIPNO=500 ORDER BY SIRANO"),
              (QStringList{"S2|4", "S1|10", "S1|1", "S2|3"}));
}

// An opener that notes which call it receives when the form closes. It is a widget as well,
// because the opener is handed over as one. The order form must survive the exception thrown on
// purpose.
struct Sahip : QWidget, SevkiyatSahibi {
    QStringList calls;
    void YeniKayit_Refresh(double SipNo) override { calls << QStringLiteral("yeni %1").arg(SipNo); }
    void Kayit_Refresh(double Goster, double Son) override
    {
        calls << QStringLiteral("kayit %1 %2").arg(Goster).arg(Son);
        throw std::runtime_error("the board failed"); // never keeps the order open
    }
};

// An opener with the lists of an account card. Only the order list is counted; the interface needs
// the other functions to exist, so they are empty.
struct KartSahibi : QWidget, AccountCardLists {
    int siparisler = 0;
    void gorusmeler_refresh() override {}
    void adresler_refresh() override {}
    void digertelefon_refresh() override {}
    void kisit_refresh() override {}
    void teklif_refresh() override {}
    void siparis_refresh() override { ++siparisler; }
    void sikayet_refresh() override {}
};

TEST_F(Siparis, ClosingHandsTheOrderBackToItsOpenerAndADocumentClosingReloadsTheLines)
{
    Sahip pano;
    form = siparisAc(false, false, false, 500, QString(), &pano, 0, QString(), false);
    ASSERT_TRUE(form);
    // A waybill or invoice opened from the order closed: the deliveries are read again.
    stokhar(1, 5002, 3);
    // Called through the interface, the way a document form would report its closing, without
    // opening a real document.
    static_cast<BelgeSahibi*>(form.data())->belgeKapandi(0, true);
    // The 3 delivered of line S2 were inserted after the order was opened, so they show that the
    // lines were read again: 4 - 3 = 1 is left.
    EXPECT_EQ(satirlar("STOKKOD,TESLIMEDILEN,KALAN"), (QStringList{"S1||10", "S2|3|1"}));
    // The item card's information fields stand beside its lines.
    EXPECT_EQ(satirlar("STOKKOD,STOKADI,B001,B012"), (QStringList{"S1|Vida|Paslanmaz|Kutu 100", "S2|Somun||"}));
    EXPECT_EQ(form->siph.FieldByName("B012").DisplayLabel, "Bilgi 12");
    form->btnpost->click();
    form->close();
    // A closed form may be deleted at once or just hidden; the test accepts both.
    EXPECT_TRUE(form.isNull() || form->isHidden());
    // One call with the order number twice. A stored order reports as a changed record, not as a
    // new one.
    EXPECT_EQ(pano.calls, QStringList{"kayit 500 500"});

    KartSahibi kart;
    form = siparisAc(true, false, false, 0, "C1", &kart, 0, "Alınan", false);
    ASSERT_TRUE(form);
    // The new order is not saved, yet the card is still told to read its order list again.
    dialogs.answer(mrNo); // not saved
    form->close();
    EXPECT_EQ(kart.siparisler, 1);

    // An order that is not there.
    dialogs.clear();
    // The opener returns a form even when the number is not found, and the text tells the user; a
    // caller cannot take a form as proof that the order exists.
    form = siparisAc(false, false, false, 999, QString(), nullptr, 0, QString(), false);
    ASSERT_TRUE(form);
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt bulunamadı"});
}

// --- Users ---------------------------------------------------------------------------------------

TEST_F(Siparis, TwoUsersGetDistinctNumbersAndASecondEditorTheLockMessage)
{
    yeni();
    satirEkle("S1", 1);
    auto other = firm.connect();
    // The other workstation draws its order and line numbers while this one is open.
    const double sipno2 = u4NumaraAlBag("SIPNO", "SIPM", "SIPNO", *other);
    const double siphno2 = u4NumaraAlBag("SIPHNO", "SIPH", "SIPHNO", *other);
    EXPECT_NE(sipno2, form->sipm.FieldByName("SIPNO").asFloat());
    form->siph.First();
    EXPECT_NE(siphno2, form->siph.FieldByName("SIPHNO").asFloat());
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // The first order's form goes before the next one is opened, so the lock counts below concern
    // order 500 alone.
    delete form.data();

    ASSERT_EQ(tryRecordLock(*other, "SIPM", "500", "8", day(2024, 3, 15)), QString());
    dialogs.clear();
    form = siparisAc(false, false, false, 500, QString(), nullptr, 0, QString(), false);
    ASSERT_TRUE(form);
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8"});
    EXPECT_EQ(form->sipm.State(), DataSetState::Browse);
    // Ends the other user's lock, so the edit that follows can take its own.
    other->exec("DELETE FROM YKILIT");
    // Taken on edit, released on cancel and on save.
    form->btnedit->click();
    EXPECT_EQ(count("YKILIT"), 1);
    form->btncancel->click();
    EXPECT_EQ(count("YKILIT"), 0);
    form->btnedit->click();
    form->btnpost->click();
    EXPECT_EQ(count("YKILIT"), 0);
    form->btnedit->click();
    // The third way out of edit: closing the form without save or cancel must free the order too.
    form->close();
    EXPECT_EQ(count("YKILIT"), 0);
}

// --- Barcode delivery ----------------------------------------------------------------------------

struct Sayim {
    // One action in the barcode dialog: what is typed, which button is pressed, the texts expected
    // and the state of each row afterwards. kodKalan is what should still stand in the code box.
    const char* name;
    const char* barkod;
    const char* kod;
    const char* miktar;
    char mode; // 'A' add, 'E' remove
    QStringList texts;
    QStringList rows; // STOKKOD|VERILEN|ONAY|STBARKOD, every row
    const char* kodKalan = "";
};

TEST_F(Siparis, TheBarcodeDialogCountsRemovesAndMarksEachLine)
{
    stokhar(1, 5001, 4); // delivered before
    satir(5003, 500, "S1", 2, 100); // the same stock again: counts go to its first line
    form = siparisAc(false, false, false, 500, QString(), nullptr, 0, QString(), false);
    ASSERT_TRUE(form);
    const Sayim cases[] = {
        {"scan", "8690001", "", "6", 'A', {}, {"S1|6|E|8690001", "S2|0||", "S1|0||"}},
        {"scan past the order", "8690001", "", "1", 'A', {}, {"S1|7|H|8690001", "S2|0||", "S1|0||"}},
        {"remove", "8690001", "", "2", 'E', {}, {"S1|5||8690001", "S2|0||", "S1|0||"}},
        {"remove below zero stops", "", "S2", "0.5", 'E', {}, {"S1|5||8690001", "S2|0||", "S1|0||"}},
        {"by code, any case", "", "s2", "1.5", 'A', {}, {"S1|5||8690001", "S2|1.5||", "S1|0||"}},
        {"unknown barcode, no code", "999", "", "1", 'A', {}, {"S1|5||8690001", "S2|1.5||", "S1|0||"}},
        {"unknown code", "", "S9", "1", 'A', {"Barkod ile ilgili stok kodu bulunamadı"},
         {"S1|5||8690001", "S2|1.5||", "S1|0||"}},
        {"nothing typed", "", "", "1", 'A', {"Barkod ve miktar giriniz"}, {"S1|5||8690001", "S2|1.5||", "S1|0||"}},
        {"no quantity", "8690001", "", "0", 'A', {"Barkod ve miktar giriniz"}, {"S1|5||8690001", "S2|1.5||", "S1|0||"}},
        {"too big", "", "S2", "1000000", 'A', {}, {"S1|5||8690001", "S2|1.5||", "S1|0||"}, "S2"},
    };
    Tfsiparis_teslimat d(form->siph);
    // Loads the rows into the dialog's own memory table; it is called by hand because the dialog
    // is not run as a modal window here.
    d.FormShow();
    EXPECT_EQ(d.MemoryRows.RecordCount(), 3);
    EXPECT_EQ(d.MemoryRows.FieldByName("CINSI").asString(), "Vida");
    for (const Sayim& c : cases) {
        SCOPED_TRACE(c.name);
        d.Edit1->setText(c.barkod);
        d.Edit2->setText(c.kod);
        d.aCalcEdit2->setText(c.miktar);
        dialogs.clear();
        if (c.mode == 'A') d.Button1->click();
        else d.Button2->click();
        EXPECT_EQ(dialogs.texts(), c.texts);
        QStringList got;
        DataSet& m = d.MemoryRows;
        // The rows are read by number, so the current row of the dialog is not moved between two
        // cases.
        for (int r = 0; r < m.RecordCount(); ++r)
            got << QStringList{m.rowValue(r, m.FieldByName("STOKKOD")).toString(),
                               m.rowValue(r, m.FieldByName("VERILEN")).toString(),
                               m.rowValue(r, m.FieldByName("ONAY")).toString(),
                               m.rowValue(r, m.FieldByName("STBARKOD")).toString()}
                       .join(u'|');
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(d.Edit2->text(), c.kodKalan);
        // After a count the quantity box goes back to 1 for the next scan. The two cases named
        // here are refused without a text, so an empty text list alone does not tell that
        // something was counted.
        if (c.texts.isEmpty() && QString(c.name) != "too big" && QString(c.name) != "unknown barcode, no code") {
            EXPECT_EQ(d.aCalcEdit2->text(), "1");
        }
    }
    // Accepting: incomplete lines ask; an exceeded one blocks.
    dialogs.clear();
    dialogs.answer(mrNo);
    d.BitBtn2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Onaylanmayan sipariş var. Devam edecek misiniz"});
    // The answer was no, so the dialog has not been accepted and its result is still 0.
    EXPECT_EQ(d.result(), 0);
    d.Edit1->setText("8690001");
    d.aCalcEdit2->setText("2");
    // The quantity goes from 5 to 7, so the line changes from incomplete to exceeded. An
    // incomplete line may be accepted after a question; an exceeded one stops with no question.
    d.Button1->click(); // 4 + 7 of 10
    dialogs.clear();
    d.BitBtn2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Onaylanmayan sipariş var. Devam edemezsiniz."});
    // Closing without accepting asks.
    dialogs.clear();
    dialogs.answer(mrNo);
    // False means that the dialog stays open, so the counted quantities are not lost by a mistaken
    // close.
    EXPECT_FALSE(d.FormClose());
    EXPECT_EQ(dialogs.texts(), QStringList{"Çıkmak istediğinize emin misiniz?"});
    // The rule behind the marks, given ordered, delivered before and given now: equal to the order
    // is "E", above it "H" and below it empty.
    EXPECT_EQ(teslimatOnayi(10, 4, 6), "E");
    EXPECT_EQ(teslimatOnayi(10, 4, 7), "H");
    EXPECT_EQ(teslimatOnayi(10, 4, 5), "");
    // ONAY shows a tick for a complete line, a cross for an exceeded one, nothing else.
    const int onay = d.cxGrid1->columnOf("ONAY");
    ASSERT_GE(onay, 0);
    EXPECT_FALSE(d.cxGrid1->columnImage(onay, "E").isNull());
    EXPECT_FALSE(d.cxGrid1->columnImage(onay, "H").isNull());
    EXPECT_TRUE(d.cxGrid1->columnImage(onay, "").isNull());
}

TEST_F(Siparis, AcceptedDeliveryFillsTheLinesToGive)
{
    ac();
    // Takes the order out of edit first, so that the edit state checked below can only come from
    // the delivery action.
    form->btnpost->click();
    // Runs in place of the modal loop while the action waits for the dialog. The global pointer
    // gives the dialog the form has opened, and the returned value is its result.
    dialogs.onModal("Tfsiparis_teslimat", [] {
        Tfsiparis_teslimat& d = *fsiparis_teslimat;
        d.Edit1->setText("8690002");
        d.aCalcEdit2->setText("3");
        d.Button1->click();
        d.BitBtn2->click();
        return int(mrOk);
    });
    // 3 of 4 are given for S2 and nothing for S1, so the accept asks about incomplete lines. The
    // handler runs only at the trigger below, so this answer is ready in time.
    dialogs.answer(mrYes); // incomplete lines: go on
    form->SiparisTeslimat1->trigger();
    EXPECT_EQ(form->sipm.State(), DataSetState::Edit);
    // The counts arrive as quantities to give in the open order; they are not saved until the user
    // saves it.
    EXPECT_EQ(satirlar("STOKKOD,VERILEN"), (QStringList{"S1|0", "S2|3"}));
}

} // namespace
