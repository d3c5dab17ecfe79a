/*
 * Tests the business checks that run before a record is saved or a document goes on: balances,
 * risk limit, stock, floor price, ledger voucher, batch, black list, shipment block, bank currency
 * and contact code. Most tests insert a few rows, then walk a table of cases that sets the
 * parameter choosing the mode, clears the dialogs, calls the check and compares both its result
 * and the message shown. The two must be read together, since a warning shows a message and still
 * lets the operation pass. The contact code tests add a recording form opener to see which card
 * would be opened.
 */
#include "core/formoptions.h"
#include "core/u4kontrol.h"
#include "core/tests/businessfixture.h"

#include <optional>

using namespace vx;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The constructor names the tables these tests use; a check that reads a further table needs it
// added there.
class ChecksTest : public vx::testing::BusinessTest {
protected:
    ChecksTest()
        : BusinessTest({"KART", "CARIHAR", "STOK", "STOKHAR", "MHFISM", "TEKNIKT_KLST", "PERS", "BANKA", "KUR"})
    {
    }

    // BA "A" is a credit and "B" a debit; amounts are positive and the letter gives the sign.
    void movement(double refno, const QString& kodu, const QString& ba, double amount)
    {
        insert("CARIHAR", {{"CREFNO", refno}, {"KODU", kodu}, {"BA", ba}, {"TUTARTL", amount}});
    }
    // GC "G" brings stock in and "C" takes it out. The base quantity is qty times factor, so 5
    // with factor 10 counts as 50. A shelf left out is stored as NULL.
    void line(double refno, const QString& stok, const QString& gc, double qty, double factor, const QString& depot,
              const QVariant& shelf = QVariant(), const QString& lot = QString(), const QString& kind = "Satış",
              const QDate& date = QDate(2024, 3, 1))
    {
        insert("STOKHAR", {{"REFNO", refno},      {"STOKKOD", stok}, {"GC", gc},      {"MIKTAR", qty},
                           {"BCARPAN", factor},  {"DEPOKOD", depot}, {"RAFKODU", shelf}, {"LOTNO", lot},
                           {"FISTURU", kind},    {"TARIH", QDateTime(date, QTime(0, 0))}});
    }
    // The only message shown, or nothing.
    std::optional<QString> shownMessage()
    {
        const QStringList t = dialogs.texts();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_LE(t.size(), 1) << t.join(" | ").toStdString();
        if (t.isEmpty()) return std::nullopt;
        return t.first();
    }
};

TEST_F(ChecksTest, AccountBalanceIsCreditMinusDebit)
{
    movement(1, "C1", "A", 100);
    movement(2, "C1", "A", 50);
    movement(3, "C1", "B", 30);
    movement(4, "C2", "B", 70);
    // 100 + 50 - 30 = 120. An account with debits only is negative, and one without movements is
    // 0.
    EXPECT_DOUBLE_EQ(u4CariBakiye("C1"), 120);
    EXPECT_DOUBLE_EQ(u4CariBakiye("C2"), -70);
    EXPECT_DOUBLE_EQ(u4CariBakiye("C3"), 0);
    EXPECT_DOUBLE_EQ(u4CariBakiye("  "), 0);
}

TEST_F(ChecksTest, RiskLimitWarnsOrBlocksByTheActionOfTheKind)
{
    const QString over = "Bakiye risk limitini aştı";
    const QString refused = "Bakiye risk limitini aştı. Kayıt yapamazsınız.";
    // Debits raise the risk, the opposite sign of u4CariBakiye. Debit 50 plus amount 60 is 110,
    // over the limit of 100, while 50 plus 50 only reaches it and passes. A limit of 0 is a real
    // limit and not "unlimited": amount 1 already exceeds it. Action "1" warns and lets the record
    // pass, "2" refuses it.
    struct Case {
        const char* name;
        const char* kind;
        // Each kind reads its own column: D RISKDIGISLEM, S RISKSIPISLEM, A RISKSERISLEM, T
        // RISKTEKISLEM, I RISKIRSISLEM. An action in another kind's column has no effect.
        const char* column; // the column that holds the action; the others stay blank
        const char* action;
        double limit, debit, amount;
        const char* code;
        bool verdict;
        std::optional<QString> message;
    } cases[] = {
        {"warn, exceeded", "D", "RISKDIGISLEM", "1", 100, 50, 60, "C1", true, over},
        {"block, exceeded", "D", "RISKDIGISLEM", "2", 100, 50, 60, "C1", false, refused},
        {"block, within the limit", "D", "RISKDIGISLEM", "2", 100, 50, 50, "C1", true, std::nullopt},
        {"limit 0, no movements, any amount", "S", "RISKSIPISLEM", "2", 0, 0, 1, "C1", false, refused},
        {"service slip with amount 0", "A", "RISKSERISLEM", "2", 0, 0, 0, "C1", true, std::nullopt},
        {"quotation", "T", "RISKTEKISLEM", "2", 0, 10, 0, "C1", false, refused},
        {"waybill", "I", "RISKIRSISLEM", "1", 0, 10, 0, "C1", true, over},
        {"action of another kind", "S", "RISKDIGISLEM", "2", 0, 10, 5, "C1", true, std::nullopt},
        {"no action", "D", "RISKDIGISLEM", "", 0, 10, 5, "C1", true, std::nullopt},
        {"unknown kind", "X", "RISKDIGISLEM", "2", 0, 10, 5, "C1", true, std::nullopt},
        {"blank account", "D", "RISKDIGISLEM", "2", 0, 10, 5, "  ", true, std::nullopt},
        {"account without a card", "D", "RISKDIGISLEM", "2", 0, 10, 5, "C9", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Card and movement differ from case to case, so the rows of the previous case must go
        // first.
        db().exec("DELETE FROM KART");
        db().exec("DELETE FROM CARIHAR");
        dialogs.clear();
        insert("KART", {{"KODU", "C1"}, {"RISKLIMITI", c.limit}, {c.column, c.action}});
        // With debit 0 no row is written, which also covers an account that has no movements at
        // all.
        if (c.debit) movement(1, "C1", "B", c.debit);
        EXPECT_EQ(u4RiskKontrol(c.kind, c.code, c.amount), c.verdict);
        EXPECT_EQ(shownMessage(), c.message);
        if (c.message) { EXPECT_EQ(dialogs.lastCaption(), "Uyarı"); }
    }
}

TEST_F(ChecksTest, StockBalanceByModeDepotAndShelf)
{
    insert("STOK", {{"STOKKOD", "S1"}, {"KRTSTOK", 5}});
    // STOKTIPI "H" exempts the product, so even 1000 out of nothing passes silently.
    insert("STOK", {{"STOKKOD", "H1"}, {"STOKTIPI", "H"}});
    // Depot D1 without a shelf has 10 - 2 = 8 on hand. The 100 in D2 and the 50 on shelf R1 do not
    // count towards it.
    line(1, "S1", "G", 10, 1, "D1");
    line(2, "S1", "C", 2, 1, "D1"); // the line being edited in some cases
    line(3, "S1", "G", 100, 1, "D2");
    line(4, "S1", "G", 5, 10, "D1", "R1");
    // The texts differ in their line breaks: the warning has a blank line after the code, the
    // refusal has none.
    const QString critical = "Stok Kod: S1" + kCrLf + kCrLf + " kritik stok seviyesi altında.";
    const QString warned = "Stok Kod: S1" + kCrLf + kCrLf + "Eksi bakiye veriyor.";
    const QString blocked = "Stok Kod: S1" + kCrLf + "Eksi bakiye veriyor.";
    // Each mode stands for one of three parameters, switched on in the loop below.
    enum Mode { None, Block, Warn, Critical };
    // From 8 on hand, taking 3 leaves 5, which equals KRTSTOK and is silent. Taking 4 leaves 4,
    // below the critical level: a message, but allowed even in block mode. Taking 9 leaves -1,
    // which block mode refuses and the other two modes only report. Quantity 2 with factor 5 takes
    // 10 and is refused as well.
    struct Case {
        const char* name;
        Mode mode;
        const char* stok;
        const char* gc;
        const char* depot;
        const char* shelf;
        double excluded, qty, factor;
        // Adds a closing sentence to the refusal in block mode; the warning text stays the same
        // with it.
        bool stopped;
        bool verdict;
        std::optional<QString> message;
    } cases[] = {
        {"no mode: no check", None, "S1", "C", "D1", "", 0, 100, 1, false, true, std::nullopt},
        {"stays at the critical level", Block, "S1", "C", "D1", "", 0, 3, 1, false, true, std::nullopt},
        {"below the critical level, block mode", Block, "S1", "C", "D1", "", 0, 4, 1, false, true, critical},
        {"below the critical level, warn mode", Warn, "S1", "C", "D1", "", 0, 4, 1, false, true, critical},
        {"below the critical level, critical-only mode", Critical, "S1", "C", "D1", "", 0, 4, 1, false, true, critical},
        {"negative, block mode", Block, "S1", "C", "D1", "", 0, 9, 1, false, false, blocked},
        {"negative, block mode, operation stopped", Block, "S1", "C", "D1", "", 0, 9, 1, true, false,
         blocked + kCrLf + "İşlem tamamlanamadı."},
        {"negative, warn mode", Warn, "S1", "C", "D1", "", 0, 9, 1, true, true, warned},
        {"negative, critical-only mode", Critical, "S1", "C", "D1", "", 0, 9, 1, false, true, warned},
        {"the edited line does not count against itself", Block, "S1", "C", "D1", "", 2, 9, 1, false, true, critical},
        {"quantity times unit factor", Block, "S1", "C", "D1", "", 0, 2, 5, false, false, blocked},
        {"the shelf's own lines (base units)", Block, "S1", "C", "D1", "R1", 0, 50, 1, false, true, critical},
        {"beyond the shelf's lines", Block, "S1", "C", "D1", "R1", 0, 51, 1, false, false, blocked},
        {"a depot without lines", Block, "S1", "C", "D3", "", 0, 1, 1, false, false, blocked},
        {"an entry passes", Block, "S1", "G", "D1", "", 0, 1000, 1, false, true, std::nullopt},
        {"a product without stock keeping passes", Block, "H1", "C", "D1", "", 0, 1000, 1, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parameters outlive a case, so all three are written each time, or the mode of the
        // previous case would still be on.
        param("STK_BAKIYE_KONT", c.mode == Block ? "E" : "H");
        param("STK_BAKIYE_UYAR", c.mode == Warn ? "E" : "");
        param("STK_ASGARI", c.mode == Critical ? "E" : "");
        dialogs.clear();
        EXPECT_EQ(u4StokBakiyeKontrol(c.stok, c.depot, c.shelf, c.excluded, c.qty, c.factor, c.gc, c.stopped), c.verdict);
        EXPECT_EQ(shownMessage(), c.message);
    }
}

TEST_F(ChecksTest, StockBalanceBlockModeWinsOverWarnMode)
{
    insert("STOK", {{"STOKKOD", "S1"}});
    param("STK_BAKIYE_KONT", "E");
    param("STK_BAKIYE_UYAR", "E");
    // Without any lines, taking 1 leaves -1. Warn mode alone would return true here.
    EXPECT_FALSE(u4StokBakiyeKontrol("S1", "D1", "", 0, 1, 1, "C", false));
}

TEST_F(ChecksTest, FloorPriceInTheDocumentLocalOrAThirdCurrency)
{
    // Makes TL the local currency, the one priceTl is given in.
    param("DOVKOD1", "TL");
    // The only rate is dated 1 March and the check runs for 5 March, so the latest earlier rate
    // has to be found.
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}, {"SATIS", 30}});
    insert("STOK", {{"STOKKOD", "P1"}, {"DIPFIYAT", 100}, {"SATPCNS", "TL"}});
    // At the rate of 30 this floor of 10 D is worth 300 TL.
    insert("STOK", {{"STOKKOD", "P2"}, {"DIPFIYAT", 10}, {"SATPCNS", "D"}});
    insert("STOK", {{"STOKKOD", "P0"}, {"DIPFIYAT", 0}, {"SATPCNS", "TL"}});
    const QString warn = "Kullanıcıyı uyar", stop = "İşlemi durdur";
    // The floor's currency decides which price counts. For P2 in a D document priceDoc is
    // compared, so 9 is refused although priceTl is 1000, and 11 passes with priceTl 0. In an E
    // document the floor is converted to 300 TL and priceTl is compared: 290 is refused, 310
    // passes. A price equal to the floor passes.
    struct Case {
        const char* name;
        QString mode;
        const char* stok;
        const char* currency;
        const char* gc;
        double priceTl, priceDoc;
        bool verdict;
        // Kept apart from verdict because warn mode shows the same text as stop mode but returns
        // true.
        bool message;
    } cases[] = {
        {"no check", "", "P1", "TL", "C", 90, 90, true, false},
        {"warn below the floor", warn, "P1", "TL", "C", 90, 90, true, true},
        {"stop below the floor", stop, "P1", "TL", "C", 90, 90, false, true},
        {"at the floor", stop, "P1", "TL", "C", 100, 100, true, false},
        {"other document currency: local price compared", stop, "P1", "E", "C", 90, 3, false, true},
        {"floor in the document currency", stop, "P2", "D", "C", 1000, 9, false, true},
        {"above the floor in the document currency", stop, "P2", "D", "C", 0, 11, true, false},
        {"floor in a third currency, converted", stop, "P2", "E", "C", 290, 8, false, true},
        {"above the converted floor", stop, "P2", "E", "C", 310, 8, true, false},
        {"floor 0 never triggers", stop, "P0", "TL", "C", 0, 0, true, false},
        {"an entry passes", stop, "P1", "TL", "G", 1, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        param("STK_DIPFIYAT_KO", c.mode);
        dialogs.clear();
        EXPECT_EQ(u4DipFiyatKontrol(c.stok, c.currency, c.gc, c.priceTl, c.priceDoc, 0, QDateTime(QDate(2024, 3, 5), QTime(0, 0))),
                  c.verdict);
        EXPECT_EQ(shownMessage(), c.message ? std::optional<QString>(QString("Stok Kod: ") + c.stok + kCrLf
                                                                     + " İlgili fiyat dip fiyatın altındadır")
                                            : std::nullopt);
    }
}

TEST_F(ChecksTest, PostedLedgerVoucher)
{
    // Voucher 7 is in the ledger and 8 is not, so 8 passes even in the mode that stops.
    insert("MHFISM", {{"FISNO", 7}});
    struct Case {
        QString mode;
        double voucher;
        bool verdict, message;
    } cases[] = {
        {"", 7, true, false},
        {"Kullanıcıyı uyar", 7, true, true},
        {"İşlemi durdur", 7, false, true},
        {"İşlemi durdur", 8, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + " " + std::to_string(c.voucher));
        param("MUH_ENT_KONT", c.mode);
        dialogs.clear();
        EXPECT_EQ(u4MuhFisKontrol("STOKHAR", c.voucher), c.verdict);
        EXPECT_EQ(shownMessage(), c.message ? std::optional<QString>("Muhasebe fiş kaydı vardır") : std::nullopt);
    }
}

TEST_F(ChecksTest, BatchEntryAndBatchBalance)
{
    // Batch A1 of L1 has 10 - 4 = 6 up to 5 March and 10 - 4 - 3 = 3 up to 10 March.
    line(10, "L1", "G", 10, 1, "D1", {}, "A1", "Alış", QDate(2024, 3, 1));
    line(11, "L1", "C", 4, 1, "D1", {}, "A1", "Satış", QDate(2024, 3, 2));
    line(12, "L1", "C", 3, 1, "D1", {}, "A1", "Satış", QDate(2024, 3, 10));
    // For L1, batch B1 only has an issue. Its one entry belongs to L2 and must not be accepted for
    // L1.
    line(13, "L1", "C", 1, 1, "D1", {}, "B1", "Satış", QDate(2024, 3, 2));
    line(14, "L2", "G", 10, 1, "D1", {}, "B1", "Alış", QDate(2024, 3, 1)); // another product's batch
    const QString noEntry = "B1 nolu lot stok hareketlerde girişi bulunamadı";
    const QString short_ = "A1 nolu lot için yeterli stok bakiyesi yoktur";
    // "Lot kontrol" asks only whether the batch ever came in, so quantity 100 passes against a
    // balance of 6. "Lot bakiye" compares quantities: on 5 March 6 is covered and 7 is not, and on
    // 10 March 4 exceeds the 3 left.
    struct Case {
        const char* name;
        const char* mode;
        const char* kind;
        const char* lot;
        QDate date;
        double qty, refno;
        bool verdict;
        std::optional<QString> message;
    } cases[] = {
        {"entry found", "Lot kontrol", "Satış", "A1", {2024, 3, 5}, 100, 0, true, std::nullopt},
        {"no entry of this product", "Lot kontrol", "Satış", "B1", {2024, 3, 5}, 1, 0, false, noEntry},
        {"a purchase brings the batch in", "Lot kontrol", "Alış", "B1", {2024, 3, 5}, 1, 0, true, std::nullopt},
        {"blank batch", "Lot bakiye", "Satış", "  ", {2024, 3, 5}, 100, 0, true, std::nullopt},
        {"balance covers", "Lot bakiye", "Satış", "A1", {2024, 3, 5}, 6, 0, true, std::nullopt},
        {"balance short", "Lot bakiye", "Satış", "A1", {2024, 3, 5}, 7, 0, false, short_},
        {"later lines count up to the date", "Lot bakiye", "Satış", "A1", {2024, 3, 10}, 4, 0, false, short_},
        {"the edited line does not count against itself", "Lot bakiye", "Satış", "A1", {2024, 3, 10}, 6, 12, true,
         std::nullopt},
        {"no mode", "", "Satış", "B1", {2024, 3, 5}, 100, 0, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        param("STK_LOTKNT", c.mode);
        dialogs.clear();
        EXPECT_EQ(u4LotKontrol(c.kind, c.lot, "L1", QDateTime(c.date, QTime(0, 0)), c.qty, c.refno), c.verdict);
        EXPECT_EQ(shownMessage(), c.message);
    }
}

TEST_F(ChecksTest, BlackListedSerialNumber)
{
    insert("TEKNIKT_KLST", {{"SERINO", "SN-1"}, {"ACIKLAMA", "Çalıntı"}});
    // Here true means the number is listed, so the caller has to stop on true, the reverse of the
    // checks above.
    EXPECT_TRUE(u4KaraListeKontrol("SN-1"));
    EXPECT_EQ(dialogs.texts(), QStringList{"SN-1 seri no \"KARA LİSTE\"'de mevcut !!!\r\n\r\nÇalıntı"});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    dialogs.clear();
    EXPECT_FALSE(u4KaraListeKontrol("SN-2"));
    // A blank serial number counts as not listed and shows nothing.
    EXPECT_FALSE(u4KaraListeKontrol(" "));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ChecksTest, ShipmentBlockWithAndWithoutTheRightToOverride)
{
    insert("KART", {{"KODU", "K1"}, {"SEVKENGEL", "E"}});
    insert("KART", {{"KODU", "K2"}, {"SEVKENGEL", "H"}});
    // The right to override belongs to the personnel card whose KNO is the session user's code,
    // not to PKODU. User 9 has no card and is treated like user 8, who lacks the right.
    insert("PERS", {{"PKODU", "P7"}, {"KNO", "7"}, {"SEVKENGELONAY", "E"}});
    insert("PERS", {{"PKODU", "P8"}, {"KNO", "8"}, {"SEVKENGELONAY", "H"}});
    const QString question = "Müşterinin sevk engeli vardır.\r\nDevam etmek istediğinize emin misiniz?";
    const QString refusal = "Müşterinin sevk engeli vardır, devam edemezsiniz.";
    struct Case {
        const char* name;
        const char* user;
        const char* account;
        int answer; // 0: none queued
        // True means the shipment must not go on. It is also true when a user with the right
        // answers Hayır.
        bool stop;
        std::optional<QString> message;
        // The button value recorded by the dialog host, which tells the question from the plain
        // refusal. It is not a count: the question, with its two answers, has 1.
        int buttons;
    } cases[] = {
        {"no block", "7", "K2", 0, false, std::nullopt, 0},
        {"override answered Evet", "7", "K1", mrYes, false, question, 1},
        {"override answered Hayır", "7", "K1", mrNo, true, question, 1},
        {"no right to override", "8", "K1", 0, true, refusal, 2},
        {"user without personnel card", "9", "K1", 0, true, refusal, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope.user(c.user);
        dialogs.clear();
        // Queued before the call, because the check asks its question and reads the answer within
        // that call.
        if (c.answer) dialogs.answer(c.answer);
        EXPECT_EQ(u4SevkEngelKontrol(c.account), c.stop);
        EXPECT_EQ(shownMessage(), c.message);
        if (c.message) {
            EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
            EXPECT_EQ(dialogs.shown().last().buttons, c.buttons);
        }
    }
}

TEST_F(ChecksTest, BankAccountCurrency)
{
    insert("BANKA", {{"BKODU", "B1"}, {"DOVKOD", "D"}});
    // A blank bank, a blank currency and an unknown bank all fail with the same message as a real
    // mismatch, so the text does not tell the cause.
    struct Case {
        const char* bank;
        const char* currency;
        bool verdict;
    } cases[] = {{"B1", "D", true}, {"B1", "E", false}, {"", "D", false}, {"B1", " ", false}, {"B2", "D", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bank) + "/" + c.currency);
        dialogs.clear();
        EXPECT_EQ(u4BankaDovizKontrol(c.bank, c.currency), c.verdict);
        EXPECT_EQ(shownMessage(), c.verdict ? std::nullopt : std::optional<QString>("Banka kartı para birimi farklı"));
        if (!c.verdict) { EXPECT_EQ(dialogs.lastCaption(), "Uyarı"); }
    }
}

// Adds an account K1 with its contact Y1, and an opener that notes what it is asked to open
// instead of showing a form.
class ContactCodeTest : public ChecksTest {
protected:
    void SetUp() override
    {
        insert("KART", {{"KODU", "K1"}});
        insert("KART", {{"KODU", "Y1"}, {"USTKODU", "K1"}});
    }
    // The installed opener captures this fixture, so leaving it in place would let a later test
    // call into a destroyed object.
    void TearDown() override { formOpenerSeam().reset(); }
    // Called by the test itself and not from SetUp, because one test needs the state with no
    // opener installed.
    void registerCard()
    {
        // Flattens the options into strings, so that a whole request can be compared with one
        // list. The positions must match the expected row in the case table.
        formOpenerSeam().install([this](const QString& formClass, const FormOptions& o) -> QWidget* {
            opened << QStringList{formClass,
                                  o.ek.value("kartTipi").toString(),
                                  o.sorgu ? "query" : "-",
                                  o.yeni ? "new" : "-",
                                  o.ek.value("ckpFiltre").toBool() ? "kind" : "-",
                                  o.filtre,
                                  o.liste == "1" ? "hidden" : "-",
                                  o.kod,
                                  o.ek.value("ustKod").toString()};
            openedOwner = o.owner;
            // No widget is created, so the code under test has to cope with a null result.
            return nullptr;
        });
    }
    // The callback counts how often the check sends the focus back to the edit.
    YetkiliKodEdit edit(const QString& text, const QString& owner)
    {
        return YetkiliKodEdit{"KART", "USTKODU=:KODU", text, owner, [this] { ++focused; }};
    }
    QList<QStringList> opened;
    QWidget* openedOwner = nullptr;
    int focused = 0;
};

TEST_F(ContactCodeTest, UnknownCodeOffersANewContactCardOfTheOwningAccount)
{
    registerCard();
    // An invented address that may only be passed on and compared; reading through it would crash.
    auto* const owner = reinterpret_cast<QWidget*>(0x1234);
    const QString question = "Y9\r\n\r\nKod bulunamadı. Yeni Kayıt?";
    // Y1 is found under K1, so nothing is asked. Y9 is not: Hayır ends there, while Evet opens a
    // new card with code Y9 and parent K1. With a blank owning account there is no parent to
    // attach to, so after Evet a second message appears, the focus returns to the edit and no card
    // is opened.
    struct Case {
        const char* name;
        YetkiliKodEdit e;
        int answer;
        QStringList texts;
        QList<QStringList> opened;
        int focused;
    } cases[] = {
        {"no lookup table", {"", "USTKODU=:KODU", "Y9", "K1", {}}, 0, {}, {}, 0},
        {"no text", {"KART", "USTKODU=:KODU", " ", "K1", {}}, 0, {}, {}, 0},
        {"a contact of the owning account", edit("Y1", "K1"), 0, {}, {}, 0},
        {"new code, answered Hayır", edit("Y9", "K1"), mrNo, {question}, {}, 0},
        {"new code, answered Evet", edit("Y9", "K1"), mrYes, {question},
         {{"Tfcarikart2", "Y", "-", "new", "-", "", "-", "Y9", "K1"}}, 0},
        {"new code of an unsaved account", edit("Y9", " "), mrYes, {question, "Kişi kodu girilmemiş"}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // opened and focused gather across calls, so they are reset to show this case alone.
        opened.clear();
        focused = 0;
        if (c.answer) dialogs.answer(c.answer);
        u4YetkiliKodKontrol(c.e, "0001", owner);
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(focused, c.focused);
        // openedOwner is not reset between cases, so it is meaningful only when this case opened a
        // card.
        if (!c.opened.isEmpty()) { EXPECT_EQ(openedOwner, owner); }
    }
    // Another account's contact is not one of this account's.
    dialogs.clear();
    dialogs.answer(mrNo);
    u4YetkiliKodKontrol(edit("Y1", "K2"), "0001", nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"Y1\r\n\r\nKod bulunamadı. Yeni Kayıt?"});
}

TEST_F(ContactCodeTest, WithoutTheAccountCardTheNewRecordPathEndsSilently)
{
    dialogs.answer(mrYes);
    u4YetkiliKodKontrol(edit("Y9", "K1"), "0001", nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"Y9\r\n\r\nKod bulunamadı. Yeni Kayıt?"});
    // Proves that the question really took the queued Evet, so the silence comes from the
    // new-record path and not from a refusal.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(ContactCodeTest, AnyLookupEditWithTheLookupMembersCanBeChecked)
{
    // Any type with XlTable, XlFilter, text() and setFocus() will do; no common base class is
    // needed. The names must stay exactly so, since this overload finds the members by name.
    struct Edit {
        QString XlTable = "KART", XlFilter = "USTKODU=:KODU", typed = "Y9";
        int focus = 0;
        QString text() const { return typed; }
        void setFocus() { ++focus; }
    } e;
    dialogs.answer(mrYes);
    // The owning account is a separate argument here, as the edit has no member for it.
    u4YetkiliKodKontrol(e, "", "0001", nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList({"Y9\r\n\r\nKod bulunamadı. Yeni Kayıt?", "Kişi kodu girilmemiş"}));
    // The edit must be taken by reference: setFocus() on a copy would leave this count at 0.
    EXPECT_EQ(e.focus, 1);
}

} // namespace
