/*
 * Exercises u4BelgeAktar(kind, number), which turns a stored document into another one or copies
 * it, and returns the new document's number, or 0 when nothing was made. A typical test fills the
 * source tables, runs a conversion, then reads back source and result to compare three groups of
 * columns: those carried over, those set anew, such as the work date, and those left empty. Lines
 * are found through the column that ties them to their header. Where an invoice arises, its
 * CARIHAR row is checked too. The last test makes conversions fail midway and expects the tables
 * to stay as they were.
 */
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/tests/conversionfixture.h"
#include "core/u4belgeaktar.h"
#include "core/u4numara.h"

using namespace vx;
using vx::testing::day;

namespace {

class DocumentConversionTest : public vx::testing::ConversionTest {
protected:
    // A quotation with lines in dollars, euros, local currency, one without a product and
    // a package component.
    void quotation(double fisno, const char* kind, const char* kodu)
    {
        // The tracking reference is the account code plus "_T", so C1 gives C1_T. That makes a
        // carried reference easy to tell from a newly drawn one. The two rates differ so that a
        // line's rate shows which currency column it came from.
        fill("TEKLIF", {{"FISNO", fisno}, {"FISTURU", kind}, {"KODU", kodu}, {"USDDOVKUR", 30.0}, {"EURODOVKUR", 35.0},
                        {"TAKIPREFNO", QStringLiteral("%1_T").arg(kodu)}, {"DOVKOD", "D"}});
        const struct {
            double refno;
            const char* stok;
            const char* currency;
            double refnok;
        } lines[] = {{fisno * 10 + 1, "S1", "D", 0}, {fisno * 10 + 2, "S2", "E", 0}, {fisno * 10 + 3, " ", "D", 0},
                     {fisno * 10 + 4, "S3", "TL", fisno * 10 + 1}};
        for (const auto& l : lines)
            fill("TEKHAR", {{"REFNO", l.refno}, {"FISNO", fisno}, {"STOKKOD", l.stok}, {"DOVKOD", l.currency},
                            {"REFNOK", l.refnok}});
    }
    // A service slip (or an automatic one) with two material lines.
    void serviceSlip(const char* table, double afis, const char* kodu)
    {
        // The header goes to the given table, but the materials go to STOKHAR_ARZ for both kinds
        // of slip and are tied by AFIS alone. Two slips in one test therefore need different
        // numbers, as with 70 and 80, even when their headers are in different tables.
        fill(table, {{"AFIS", afis}, {"KODU", kodu}, {"DOVKOD", "TL"}});
        for (int i = 1; i <= 2; ++i)
            fill("STOKHAR_ARZ", {{"REFNO", afis * 10 + i}, {"AFIS", afis}, {"STOKKOD", QStringLiteral("M%1").arg(i)}});
    }
    // The rate columns the quotation's lines take by their currency.
    static QList<double> rates() { return {30.0, 35.0, 0.0}; }
};

} // namespace

// Kind 1 swaps the direction of the document: a quotation given becomes an order received, and the
// other way round. The approval text follows the direction of the new order, "Onay" for a received
// one and "OnayV" for a given one.
TEST_F(DocumentConversionTest, QuotationIntoOrder)
{
    const struct {
        const char* quotationKind;
        const char* orderKind;
        const char* approval;
    } cases[] = {{"Verilen", "Alınan", "Onay"}, {"Alınan", "Verilen", "OnayV"}};
    double fisno = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quotationKind);
        quotation(fisno, c.quotationKind, "C1");
        const double sipno = u4BelgeAktar(1, fisno);
        ASSERT_GT(sipno, 0);
        // The source is read after the conversion, so the comparison uses the values as they are
        // stored in the table.
        const Row src = row("TEKLIF", "FISNO", fisno);
        const Row h = row("SIPM", "SIPNO", sipno);
        // The order points back to its quotation through TEKREFNO and keeps the tracking reference
        // C1_T, while EVRAKNO stays empty instead of taking the quotation's. SIPALAN and ACIKLAMA2
        // are filled from source columns with other names, which is why they are not in the list
        // of copied columns.
        expectValues(h, {{"FISTURU", c.orderKind}, {"TEKREFNO", fisno}, {"TARIH", workDate}, {"SEVKTAR", workDate},
                         {"KAPALI", "H"}, {"SIPONAY", c.approval}, {"SIPDURUM", "Kabul edildi"},
                         {"SIPALAN", src["HAZIRLAYAN"]}, {"ACIKLAMA2", src["HAZIRLAYA2"]}, {"ISLAH", "YK"},
                         {"SIPACIK", src["TEKLIFACIK"]}, {"TAKIPREFNO", "C1_T"}, {"OK1", {}}, {"EVRAKNO", {}}});
        expectCopied(h, src, {"KODU", "ODEMESEKLI", "ACIKLAMA", "FKDV", "KKDV", "GENTOPC", "DOVKOD", "KDVTOP_2", "KDV4",
                              "ISKTUTAR3", "ADRESKOD", "SEVKSEKLI", "TESLIMTAR", "AMBALAJ", "TEKACIK8", "SISNO"});
        // Every main line with a product, with its rate by currency; the package component stays behind.
        const QList<Row> lines = rows("SIPH", "SIPNO=:N", "SIPHNO", {{"N", sipno}});
        // Two of the four source lines arrive: the blank product and the component are dropped.
        ASSERT_EQ(lines.size(), 2);
        const double sources[] = {fisno * 10 + 1, fisno * 10 + 2};
        for (int i = 0; i < 2; ++i) {
            const Row s = row("TEKHAR", "REFNO", sources[i]);
            expectValues(lines[i], {{"FISTURU", c.orderKind}, {"TARIH", workDate}, {"DOVKUR", rates()[i]},
                                    {"KAPALI", "H"}, {"DURUM", "S"}, {"KODU", "C1"}, {"SIRANO", sources[i]},
                                    {"TESLIMEDILEN", {}}});
            expectCopied(lines[i], s, {"STOKKOD", "MIKTAR", "BIRIM", "FIYAT", "TUTAR", "DOVKOD", "TUTARTL", "KDV",
                                       "ISKONTO3", "INDIRIM", "INDIRIMD", "NETFIYAT", "NETFIYATD", "NETTUTAR",
                                       "NETTUTARD", "ACIKLAMA", "MD", "KDVDAH", "ADRESKOD", "MODEL", "URUN", "BATARYA",
                                       "AKUGUC", "AKUADET", "SERINO", "STBARKOD", "STOKACIK", "PRJNO"});
        }
        ++fisno;
    }
    // An order posts nothing to the account; only the invoice conversions do.
    EXPECT_EQ(count("CARIHAR"), 0);
}

TEST_F(DocumentConversionTest, QuotationCopyTakesMainLinesAndRebuildsPackages)
{
    fill("STOK", {{"STOKKOD", "P1"}, {"STOKTIPI", "P"}});
    // Each package unit holds 2 of A1, and A1 bears a quarter of the package amount. With 2
    // packages for 200 the component expects 2 x 2 = 4 pieces and 200 x 0.25 = 50.
    fill("STOKPAKET", {{"STOKKOD", "P1"}, {"ALTSTOKKOD", "A1"}, {"MIKTAR", 2.0}, {"ORAN", 0.25}});
    fill("TEKLIF", {{"FISNO", 20}, {"KODU", "C2"}, {"TAKIPREFNO", "C2_T"}, {"REVNO", "3"}});
    fill("TEKHAR", {{"REFNO", 201}, {"FISNO", 20}, {"STOKKOD", "P1"}, {"REFNOK", 0}, {"MIKTAR", 2.0}, {"TUTAR", 200.0}});
    fill("TEKHAR", {{"REFNO", 202}, {"FISNO", 20}, {"STOKKOD", "A1"}, {"REFNOK", 201}});
    fill("TEKHAR", {{"REFNO", 203}, {"FISNO", 20}, {"STOKKOD", "S1"}, {"REFNOK", 0}});
    const double no = u4BelgeAktar(2, 20);
    // The source, 20, is the highest quotation number, and the copy takes the next one.
    EXPECT_EQ(no, 21);
    const Row src = row("TEKLIF", "FISNO", 20);
    const Row h = row("TEKLIF", "FISNO", no);
    // The copy starts its own life: the revision number 3 and MALIYETREV are emptied, the approval
    // code is set again, and the tracking reference is a new one. Its kind, document number and
    // rates are carried over.
    expectValues(h, {{"TARIH", workDate}, {"REVIZYON", "H"}, {"ONAYKODU", "T-ONAY"}, {"KAPALI", "H"}, {"ISLAH", "A"},
                     {"EKIPNO", 0.0}, {"REVNO", {}}, {"MALIYETREV", {}}});
    expectNewTracking(h, "C2");
    expectCopied(h, src, {"KODU", "FISTURU", "OK1", "EVRAKNO", "KABULTAR", "TEKLIFKONU", "ESTEKLIF", "GENTOP", "DOVKOD",
                          "USDDOVKUR", "YENDOVKUR", "OK2", "OK3", "GECERTAR", "COKLUADRES",
                          "QDATE", "VISKONTO", "TEKACIK1", "ACIL", "GENTOP4", "TESLIMSURE"});
    // Ordered by REFNO, the two main lines come first and the component last, because components
    // are written after the main lines.
    const QList<Row> lines = rows("TEKHAR", "FISNO=:N", "REFNO", {{"N", no}});
    ASSERT_EQ(lines.size(), 3) << "two main lines and one fresh component";
    const Row package = row("TEKHAR", "REFNO", 201);
    expectValues(lines[0], {{"FISNO", no}, {"TARIH", workDate}, {"REFNOK", 0.0}});
    expectCopied(lines[0], package, {"STOKKOD", "MIKTAR", "TUTAR", "MAHAL", "TEKGRUP1", "GRPIPECONN", "ODEMETUT",
                                     "FATTAR", "STOKKODOLD", "IHALENO", "DIPTUTAR", "GIRPCNS", "FIRMA"});
    expectCopied(lines[1], row("TEKHAR", "REFNO", 203), {"STOKKOD", "ACIKLAMA"});
    // REFNOK must name the new package line, not 201; otherwise the component would hang on the
    // source quotation.
    expectValues(lines[2], {{"FISNO", no}, {"REFNOK", lines[0]["REFNO"]}, {"STOKKOD", "A1"}, {"MIKTAR", 4.0},
                            {"TUTAR", 50.0}});
}

// Kind 3 makes a live quotation from a stored revision. The number passed is the LOGREFNO of the
// revision, 500, not the quotation's FISNO 20, since one quotation can have several stored
// revisions.
TEST_F(DocumentConversionTest, QuotationFromStoredRevision)
{
    fill("TEKLIF_LOG", {{"LOGREFNO", 500}, {"LOGREFNOUST", 0}, {"LOGTIP", "R"}, {"FISNO", 20}, {"KODU", "C3"}});
    fill("TEKHAR_LOG", {{"LOGREFNO", 501}, {"LOGREFNOUST", 500}, {"REFNO", 1}, {"FISNO", 20}, {"REFNOK", 0}, {"STOKKOD", "S1"}});
    fill("TEKHAR_LOG", {{"LOGREFNO", 502}, {"LOGREFNOUST", 500}, {"REFNO", 2}, {"FISNO", 20}, {"REFNOK", 1}});
    fill("TEKHAR_LOG", {{"LOGREFNO", 503}, {"LOGREFNOUST", 600}, {"REFNO", 3}, {"FISNO", 20}, {"REFNOK", 0}});
    const double no = u4BelgeAktar(3, 500);
    ASSERT_GT(no, 0);
    const Row h = row("TEKLIF", "FISNO", no);
    expectCopied(h, row("TEKLIF_LOG", "LOGREFNO", 500), {"KODU", "FISTURU", "EVRAKNO", "TEKLIFKONU", "GENTOP", "QNO"});
    expectValues(h, {{"TARIH", workDate}, {"REVIZYON", "H"}, {"ONAYKODU", "T-ONAY"}, {"ISLAH", "A"}});
    expectNewTracking(h, "C3");
    const QList<Row> lines = rows("TEKHAR", "FISNO=:N", "REFNO", {{"N", no}});
    ASSERT_EQ(lines.size(), 1);
    expectCopied(lines[0], row("TEKHAR_LOG", "LOGREFNO", 501), {"STOKKOD", "MIKTAR", "NETTUTARD", "MAHAL", "GRQ"});
    expectValues(lines[0], {{"TARIH", workDate}});
}

// Kind 6 maps the four order kinds to waybill kinds. Orders given bring goods in and get GC "G";
// orders received send goods out and get "C". The consignment kinds follow the same rule but keep
// their own names.
TEST_F(DocumentConversionTest, OrderIntoWaybill)
{
    const struct {
        const char* order;
        const char* kind;
        const char* gc;
    } cases[] = {{"Verilen", "Alış", "G"},
                 {"Konsinye verilen", "Konsinye giriş", "G"},
                 {"Konsinye alınan", "Konsinye çıkış", "C"},
                 {"Alınan", "Satış", "C"}};
    double sipno = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        fill("SIPM", {{"SIPNO", sipno}, {"FISTURU", c.order}, {"KODU", "C6"}});
        fill("SIPH", {{"SIPHNO", sipno * 10 + 1}, {"SIPNO", sipno}});
        fill("SIPH", {{"SIPHNO", sipno * 10 + 2}, {"SIPNO", sipno}});
        const double no = u4BelgeAktar(6, sipno);
        ASSERT_GT(no, 0);
        const Row src = row("SIPM", "SIPNO", sipno);
        const Row h = row("IRSM", "FISNO", no);
        // Equal column names do not mean equal contents here. SIPNO of the waybill holds the
        // order's document number, EVRAKNO, and not the order's key, while EVRAKNO of the waybill
        // comes from the order's SEVKNO. FATURANO stays empty, as no invoice exists yet.
        expectValues(h, {{"FISTURU", c.kind}, {"GC", c.gc}, {"TARIH", workDate}, {"FTARIH", workDate},
                         {"EVRAKNO", src["SEVKNO"]}, {"PKODU", src["SIPALAN"]}, {"SIPTARIH", src["TARIH"]},
                         {"SIPNO", src["EVRAKNO"]}, {"DEPOKOD", "D1"}, {"FATURANO", {}}});
        expectCopied(h, src, {"KODU", "FVADE", "SEVKTAR", "ODEMESEKLI", "SIPVEREN", "TAKIPREFNO", "ACIKLAMA", "GENTOP",
                              "ISKTUTAR2", "TEVKDVTUTAR", "TAHKDVPAYDA", "ADRESKOD"});
        const QList<Row> lines = rows("STOKHAR", "IFISNO=:N", "REFNO", {{"N", no}});
        ASSERT_EQ(lines.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // A line of stock movement is tied to a waybill by IFISNO and to an invoice by FISNO.
            // A fresh waybill line has FISNO 0, the state from which kind 7 later ties it to an
            // invoice.
            expectValues(lines[i], {{"FISNO", 0.0}, {"FISTURU", c.kind}, {"GC", c.gc}, {"TARIH", workDate},
                                    {"BCARPAN", 1.0}, {"SIPHNO", 0.0}, {"REFNOK", 0.0}, {"HASARLI", "H"},
                                    {"DEPOKOD", "D1"}, {"CREFNO", {}}});
            expectCopied(lines[i], row("SIPH", "SIPHNO", sipno * 10 + 1 + i),
                         {"STOKKOD", "MIKTAR", "NETFIYAT", "DOVKUR", "KODU", "SERINO", "TALEPNO", "SIRANO", "AYAK",
                          "RENKKOD", "RAFKODU", "PRJNO", "KULLANICI", "AKUADET"});
        }
        ++sipno;
    }
}

// Every trade kind posts its account row as the invoice's own save writes it.
TEST_F(DocumentConversionTest, WaybillIntoInvoiceRepointsItsLinesAndPosts)
{
    // The posting side follows the movement: goods coming in, "G", post as "A", and goods going
    // out, "C", post as "B". Returns and consignments obey the same rule, so the kind's name alone
    // does not decide the side.
    const struct {
        const char* kind;
        const char* gc;
        const char* ba;
    } cases[] = {{"Alış", "G", "A"},           {"Satış", "C", "B"},         {"İade alınan", "G", "A"},
                 {"İade verilen", "C", "B"},   {"Konsinye giriş", "G", "A"}, {"Konsinye çıkış", "C", "B"}};
    double fisno = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The due time is set to ten in the morning so that the posting can be seen to keep the
        // date only: CVADE below is expected at the start of 1 April.
        fill("IRSM", {{"FISNO", fisno}, {"FISTURU", c.kind}, {"GC", c.gc}, {"KODU", "C7"}, {"DOVKOD", "TL"},
                      {"FVADE", QDateTime(QDate(2024, 4, 1), QTime(10, 0))}});
        fill("STOKHAR", {{"REFNO", fisno * 10 + 1}, {"IFISNO", fisno}, {"FISNO", 0}});
        fill("STOKHAR", {{"REFNO", fisno * 10 + 2}, {"IFISNO", fisno}, {"FISNO", 0}});
        // This line belongs to waybill 999. It must keep FISNO 0, which shows that only the
        // converted waybill's own lines are taken over.
        fill("STOKHAR", {{"REFNO", fisno * 10 + 3}, {"IFISNO", 999}, {"FISNO", 0}});
        // Counted before the call, because kind 7 adds no stock lines. It writes the invoice's
        // number into the existing ones, so one line then belongs to both the waybill and the
        // invoice. Copies would count the stock twice.
        const int lines = count("STOKHAR");
        const double no = u4BelgeAktar(7, fisno);
        ASSERT_GT(no, 0);
        const Row src = row("IRSM", "FISNO", fisno);
        const Row h = row("STKFIS", "FISNO", no);
        // The document numbers change places: the waybill's EVRAKNO becomes IRSNO, and its
        // FATURANO becomes the invoice's own EVRAKNO.
        expectValues(h, {{"TARIH", workDate}, {"MD", "M"}, {"KAPALI", "H"}, {"KAPALIFAT", "H"}, {"KAPCREFNO", 0.0},
                         {"IRSNO", src["EVRAKNO"]}, {"ITARIH", src["TARIH"]}, {"EVRAKNO", src["FATURANO"]},
                         {"SIPTAR", src["SIPTARIH"]}, {"FISTURU", c.kind}, {"GC", c.gc}, {"MHFISNO", {}}});
        expectCopied(h, src, {"KODU", "ODEMESEKLI", "PKODU", "SIPVEREN", "SIPNO", "FVADE", "SEVKTAR", "GENTOP",
                              "GENTOPC", "DOVKOD", "ACIKLAMA", "TAKIPREFNO", "KDV3", "TEVKDVPAYDA", "ADRESKOD",
                              "SEVKADR3", "FISACIK", "YETKIKODU", "DEPOKOD"});
        EXPECT_EQ(count("STOKHAR"), lines) << "no lines are written";
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=:W AND FISNO=:F", {{"W", fisno}, {"F", no}}).toInt(), 2);
        EXPECT_EQ(value("SELECT FISNO FROM STOKHAR WHERE REFNO=:R", {{"R", fisno * 10 + 3}}).toDouble(), 0);
        const Row m = row("CARIHAR", "FISNO", no);
        // The names cross over: TUTAR takes GENTOPC and TUTARTL takes GENTOP. The text is the kind
        // in brackets followed by the trimmed explanation, starting "(Satış) " for a sale.
        expectValues(m, {{"BA", c.ba}, {"KODU", "C7"}, {"TUTAR", src["GENTOPC"]}, {"TUTARTL", src["GENTOP"]},
                         {"CVADE", day(2024, 4, 1)}, {"HTARIH", workDate}, {"CEVRAK", h["EVRAKNO"]},
                         {"CACIKLAMA", QStringLiteral("(%1) %2").arg(c.kind, h["ACIKLAMA"].toString().trimmed())}});
        // The rounds add up in one database. Waybill 40 gives 40 - 39 = 1 row and waybill 45 gives
        // 6, so a round that posted twice or not at all would fail here.
        EXPECT_EQ(count("CARIHAR"), int(fisno) - 39) << "one account row per invoice";
        ++fisno;
    }
}

// Kind 8 copies an order into the same table. The approval is set again by the order's direction,
// and AFIS and TEKREFNO are emptied, so the copy does not claim to come from the source's service
// slip or quotation.
TEST_F(DocumentConversionTest, OrderCopy)
{
    const struct {
        const char* kind;
        const char* approval;
    } cases[] = {{"Alınan", "Onay"}, {"Verilen", "OnayV"}};
    double sipno = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fill("SIPM", {{"SIPNO", sipno}, {"FISTURU", c.kind}, {"KODU", "C8"}});
        fill("SIPH", {{"SIPHNO", sipno * 10 + 1}, {"SIPNO", sipno}});
        const double no = u4BelgeAktar(8, sipno);
        const Row src = row("SIPM", "SIPNO", sipno);
        const Row h = row("SIPM", "SIPNO", no);
        expectValues(h, {{"TARIH", workDate}, {"SIPONAY", c.approval}, {"AFIS", {}}, {"TEKREFNO", {}}});
        expectNewTracking(h, "C8");
        expectCopied(h, src, {"EVRAKNO", "KODU", "OK1", "OK2", "FISTURU", "SIPALAN", "DOVKUR", "KDVTOP_2", "TERMINTAR",
                              "FATNO", "ISLAH", "EKIPNO", "SIPDURUM", "SIPACIK", "TEKACIK3", "SEVKNOT", "SEVKSEKLI",
                              "KULLANICI", "GERIALCIH"});
        const QList<Row> lines = rows("SIPH", "SIPNO=:N", "SIPHNO", {{"N", no}});
        ASSERT_EQ(lines.size(), 1);
        expectValues(lines[0], {{"TARIH", workDate}, {"OZELKOD", {}}});
        // Line states such as TESLIMEDILEN, KAPALI and REZERVE are carried as they stand, unlike
        // in a conversion from a quotation, which sets KAPALI and DURUM itself.
        expectCopied(lines[0], row("SIPH", "SIPHNO", sipno * 10 + 1),
                     {"STOKKOD", "TESLIMEDILEN", "VERILEN", "IHRSIPNO", "ISLEMKOD", "DONEM", "DURUM", "REZERVE",
                      "KAPALI", "RAFKODU", "SIRANO", "FISTURU", "KODU"});
        sipno += 10;
    }
}

// Kind 10 copies the header of a service slip without its materials. The totals must then be zero,
// since no line stands behind them, and the currency and GENTOPC are left empty.
TEST_F(DocumentConversionTest, ServiceSlipCopyStartsWithZeroTotals)
{
    serviceSlip("ARZ", 60, "C10");
    const double no = u4BelgeAktar(10, 60);
    EXPECT_EQ(no, 61);
    const Row h = row("ARZ", "AFIS", no);
    expectValues(h, {{"FKDV", 0.0}, {"TOPTUTAR", 0.0}, {"FISKONTO", 0.0}, {"SISKONTO", 0.0}, {"KDVTOP", 0.0},
                     {"GENTOP", 0.0}, {"GENTOPC", {}}, {"DOVKOD", {}}});
    expectCopied(h, row("ARZ", "AFIS", 60), {"KODU", "SISNO", "BTARIH", "GTARIH", "SAAT", "BILDIREN", "BARIZ", "NETICE",
                                             "CHZDURUM", "TEKN2", "RSAAT2", "UCRET", "NUM1", "CALSAAT", "MESAFEKM",
                                             "EVRAK", "BYKODU", "YSKODU"});
    // Both lines are those of slip 60; the copy, 61, has none.
    EXPECT_EQ(count("STOKHAR_ARZ"), 2) << "no material lines";
}

// Two source tables and two targets make four kinds. Slips 70 and 80 are each converted twice,
// first to a waybill and then to an invoice, so a conversion must leave its slip and the materials
// usable for the next one.
TEST_F(DocumentConversionTest, ServiceSlipsIntoWaybillAndInvoice)
{
    serviceSlip("ARZ", 70, "C11");
    serviceSlip("ARZ_OTO", 80, "C17");
    const struct {
        int kind;
        double afis;
        const char* header;
        bool invoice, automatic;
    } cases[] = {{11, 70, "IRSM", false, false},
                 {18, 80, "IRSM", false, true},
                 {12, 70, "STKFIS", true, false},
                 {17, 80, "STKFIS", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const double no = u4BelgeAktar(c.kind, c.afis);
        ASSERT_GT(no, 0);
        const Row src = row(c.automatic ? "ARZ_OTO" : "ARZ", "AFIS", c.afis);
        const Row h = row(c.header, "FISNO", no);
        expectValues(h, {{"FISTURU", "Satış"}, {"GC", "C"}, {"TARIH", workDate}, {"FVADE", workDate},
                         {"SEVKTAR", workDate}, {"DEPOKOD", "D1"}});
        expectCopied(h, src, {"KODU", "GENTOP", "GENTOPC", "FKDV", "TOPTUTAR", "DOVKOD", "FISKONTO"});
        // The two sources differ in what they hold. An automatic slip supplies FISACIK, KKDV and
        // the withholding columns, and its result gets no tracking reference. An ordinary slip
        // supplies KDVFARK, and its result gets a new reference.
        if (c.automatic) {
            expectValues(h, {{"TAKIPREFNO", {}}, {"KDVFARK", {}}});
            expectCopied(h, src, {"FISACIK", "KKDV", "ARATUTAR1", "TAHKDVPAY", "TEVKDVTUTAR"});
        } else {
            expectNewTracking(h, src["KODU"].toString());
            expectCopied(h, src, {"KDVFARK"});
            // What a service slip does not hold starts at zero.
            expectValues(h, {{"KKDV", 0.0}, {"ARATUTAR1", 0.0}, {"TAHKDVPAY", 0.0}});
        }
        if (c.invoice) {
            // An invoice records its slip twice: as the number in AFIS and as text, "AF:70" for
            // slip 70. Waybills have a single blank as ACIKLAMA instead.
            expectValues(h, {{"AFIS", c.afis}, {"ITARIH", workDate}, {"SIPTAR", workDate}, {"MD", "M"}, {"KAPALI", "H"},
                             {"KAPALIFAT", "H"}, {"KAPCREFNO", 0.0}, {"SIPNO", ""},
                             {"ACIKLAMA", QStringLiteral("AF:%1").arg(c.afis)}});
            if (c.automatic) expectCopied(h, src, {"PLAKA"});
            // The due date is the work date here, the same value as the header's FVADE.
            expectValues(row("CARIHAR", "FISNO", no), {{"BA", "B"}, {"KODU", src["KODU"]}, {"CVADE", workDate},
                                                       {"TUTAR", src["GENTOPC"]}, {"TUTARTL", src["GENTOP"]}});
        } else {
            expectValues(h, {{"FTARIH", workDate}, {"ACIKLAMA", " "}});
        }
        // The new number is in FISNO for an invoice and in IFISNO for a waybill, and the other
        // column must be 0. Searching by the wrong one would find no lines.
        const QList<Row> lines = rows("STOKHAR", c.invoice ? "FISNO=:N" : "IFISNO=:N", "REFNO", {{"N", no}});
        ASSERT_EQ(lines.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const Row s = row("STOKHAR_ARZ", "REFNO", c.afis * 10 + 1 + i);
            expectValues(lines[i], {{"REFNOK", 0.0}, {c.invoice ? "IFISNO" : "FISNO", 0.0}, {"FISTURU", "Satış"},
                                    {"GC", "C"}, {"TARIH", workDate}, {"BCARPAN", 1.0}, {"MD", "M"}, {"DEPOKOD", "D1"},
                                    {"NETFIYAT", 0.0}, {"INDIRIMD", 0.0}, {"STBARKOD", ""}});
            expectCopied(lines[i], s, {"STOKKOD", "MIKTAR", "BIRIM", "FIYAT", "TUTAR", "DOVKOD", "TUTARTL", "KDV",
                                       "ISKONTO2", "INDIRIM", "ACIKLAMA", "KDVDAH", "DOVKUR", "KODU", "GARANTI",
                                       "RAFKODU"});
            // The split between empty and blank follows the source: from an automatic slip SERINO
            // stays unset and OZELKOD is copied, while from an ordinary slip SERINO is written as
            // an empty text and OZELKOD stays unset.
            if (c.automatic) {
                expectCopied(lines[i], s, {"OZELKOD"});
                expectValues(lines[i], {{"SERINO", {}}});
            } else {
                expectValues(lines[i], {{"SERINO", ""}, {"OZELKOD", {}}});
            }
        }
    }
    // Four conversions ran, but the waybills of kinds 11 and 18 post nothing.
    EXPECT_EQ(count("CARIHAR"), 2) << "the two invoices";
}

// Kinds 13 and 14 both start from slip 70. The quotation is made twice, once with a team
// configured and once without, and the order follows from the same slip.
TEST_F(DocumentConversionTest, ServiceSlipIntoQuotationAndOrder)
{
    serviceSlip("ARZ", 70, "C13");
    for (const char* team : {"5", ""}) {
        SCOPED_TRACE(team);
        // TEK2SATIS supplies EKIPNO of the new quotation: "5" gives 5 and an empty parameter gives
        // 0.
        param("TEK2SATIS", team);
        const double no = u4BelgeAktar(13, 70);
        const Row h = row("TEKLIF", "FISNO", no);
        expectValues(h, {{"TARIH", workDate}, {"FISTURU", "Verilen"}, {"ISLAH", "T2Y"},
                         {"EKIPNO", QString(team).isEmpty() ? 0.0 : 5.0}, {"ACIKLAMA", " "}, {"REVIZYON", {}}});
        expectNewTracking(h, "C13");
        expectCopied(h, row("ARZ", "AFIS", 70), {"KODU", "GENTOP", "DOVKOD"});
        const QList<Row> lines = rows("TEKHAR", "FISNO=:N", "REFNO", {{"N", no}});
        ASSERT_EQ(lines.size(), 2);
        expectValues(lines[0], {{"REFNOK", 0.0}, {"TARIH", workDate}, {"FISTURU", "Verilen"}, {"MD", "M"},
                                {"NETTUTAR", 0.0}});
        expectCopied(lines[0], row("STOKHAR_ARZ", "REFNO", 701), {"STOKKOD", "MIKTAR", "FIYAT", "INDIRIM", "ACIKLAMA"});
    }

    const double sipno = u4BelgeAktar(14, 70);
    const Row h = row("SIPM", "SIPNO", sipno);
    // An order made from a slip starts as "Yeni", whereas one made from a quotation starts as
    // "Kabul edildi". Its explanation comes from the slip's EVRAK, and the date columns listed
    // here all take the work date.
    expectValues(h, {{"FISTURU", "Alınan"}, {"TARIH", workDate}, {"FVADE", workDate}, {"FATTAR", workDate},
                     {"SEVKTAR", workDate}, {"TERMINTAR", workDate}, {"ISLAH", "A"}, {"KAPALI", "H"}, {"SIPONAY", "Onay"},
                     {"SIPDURUM", "Yeni"}, {"ACIKLAMA", row("ARZ", "AFIS", 70)["EVRAK"]}});
    expectNewTracking(h, "C13");
    const QList<Row> lines = rows("SIPH", "SIPNO=:N", "SIPHNO", {{"N", sipno}});
    ASSERT_EQ(lines.size(), 2);
    expectValues(lines[1], {{"FISTURU", "Alınan"}, {"TARIH", workDate}, {"TERMINTAR", workDate}, {"DURUM", "S"},
                            {"KAPALI", "H"}, {"REZERVE", "H"}, {"MD", "M"}, {"PRJNO", 0.0}});
    expectCopied(lines[1], row("STOKHAR_ARZ", "REFNO", 702), {"STOKKOD", "DOVKUR", "GARANTI", "RAFKODU", "KODU"});
}

// Kind 15 copies an opportunity and kind 16 turns it into a quotation. Both start from number 90,
// and both are held to the same list of line columns.
TEST_F(DocumentConversionTest, OpportunityCopyAndQuotation)
{
    fill("FIRSAT", {{"FISNO", 90}, {"KODU", "C15"}, {"TAKIPREFNO", "C15_T"}});
    fill("FIRSATH", {{"REFNO", 901}, {"FISNO", 90}});
    fill("FIRSATH", {{"REFNO", 902}, {"FISNO", 90}});
    const Row src = row("FIRSAT", "FISNO", 90);
    const QStringList lineColumns{"STOKKOD", "MIKTAR", "NETTUTARD", "STOKACIK", "OZELKOD", "FOZELKOD", "FIRMA",
                                  "FATTAR",  "FATNO",  "ODEMETUT", "ODEMESEKLI", "BATARYA", "SERINO", "STBARKOD"};

    const double copy = u4BelgeAktar(15, 90);
    EXPECT_EQ(copy, 91);
    const Row h = row("FIRSAT", "FISNO", copy);
    expectValues(h, {{"TARIH", workDate}, {"REVIZYON", {}}});
    // A copy is a separate matter and gets a new tracking reference; the quotation further down
    // continues the same one and keeps C15_T.
    expectNewTracking(h, "C15");
    expectCopied(h, src, {"EVRAKNO", "KODU", "OK1", "ACIKLAMA", "TEKKABUL", "KABULEDEN", "FIRSATTIP", "SEKTORTIP",
                          "HAZIRLAYAN", "TEKLIFKONU", "GECERTAR", "PAZDURUM", "OLASILIK", "TESLIMEDILDI", "TAKIPTE",
                          "TAKIPDURUM", "GENTOP", "TESLIMYER", "ODEMESEKLI", "USDDOVKUR", "EURODOVKUR", "ADRESKOD"});
    QList<Row> lines = rows("FIRSATH", "FISNO=:N", "REFNO", {{"N", copy}});
    ASSERT_EQ(lines.size(), 2);
    expectValues(lines[0], {{"TARIH", workDate}, {"PKODU", {}}});
    expectCopied(lines[0], row("FIRSATH", "REFNO", 901), lineColumns);

    const double no = u4BelgeAktar(16, 90);
    const Row q = row("TEKLIF", "FISNO", no);
    // The follow-up state begins afresh: the flags for acceptance, withdrawal, loss to a rival and
    // delivery are "H", their reasons and codes are blank, and TAKIPTE is "E". None of these may
    // come from the opportunity.
    expectValues(q, {{"TARIH", workDate}, {"FISTURU", "Verilen"}, {"TEKKABUL", "H"}, {"TAKIPREFNO", "C15_T"},
                     {"VAZGECILDI", "H"}, {"VAZGECSEBEP", ""}, {"RAKIPSAT", "H"}, {"RAKIPKOD", ""},
                     {"TESLIMEDILDI", "H"}, {"TAKIPTE", "E"}, {"TAKIPDURUM", ""}, {"REVIZYON", "H"}});
    expectCopied(q, src, {"EVRAKNO", "KODU", "OK1", "ACIKLAMA", "HAZIRLAYAN", "TESLIMYER", "ODEMESEKLI", "USDDOVKUR",
                          "ADRESKOD", "GENTOP", "DOVKOD"});
    lines = rows("TEKHAR", "FISNO=:N", "REFNO", {{"N", no}});
    ASSERT_EQ(lines.size(), 2);
    expectValues(lines[1], {{"FISTURU", "Verilen"}, {"TARIH", workDate}});
    expectCopied(lines[1], row("FIRSATH", "REFNO", 902), lineColumns);
}

// Kind 19 needs a new code from the user before it can write. The test goes through a cancelled
// question, a code that exists already and a free code, in that order, on one source recipe.
TEST_F(DocumentConversionTest, RecipeCopyAsksForTheNewCodeFirst)
{
    fill("RECM", {{"RREFNOM", 95}, {"RECETEKOD", "R1"}});
    fill("RECH", {{"RREFNO", 951}, {"RREFNOM", 95}, {"RECETEKOD", "R1"}});
    fill("RECH", {{"RREFNO", 952}, {"RREFNOM", 95}, {"RECETEKOD", "R1"}});

    // Cancelling and giving a taken code both return 0. The counts that follow cover both
    // attempts: still one recipe, and no row in NOLAR, so no number was used up by a question that
    // led nowhere.
    dialogs.cancelInput();
    EXPECT_EQ(u4BelgeAktar(19, 95), 0);
    dialogs.answerInput("r1"); // codes compare without case
    EXPECT_EQ(u4BelgeAktar(19, 95), 0);
    EXPECT_EQ(dialogs.lastText(), "Recete kodu mevcut");
    EXPECT_EQ(count("RECM"), 1);
    EXPECT_EQ(count("NOLAR"), 0);

    dialogs.answerInput("R2");
    const double no = u4BelgeAktar(19, 95);
    ASSERT_GT(no, 0);
    // Checked with ASSERT because last() must not be called on an empty list; the test ends here
    // if no dialog was shown.
    ASSERT_FALSE(dialogs.shown().isEmpty());
    // The input is the last dialog, so no message followed the accepted code.
    EXPECT_EQ(dialogs.shown().last().kind, "input");
    EXPECT_EQ(dialogs.shown().last().text, "Yeni reçete kodu");
    EXPECT_EQ(dialogs.shown().last().caption, "Reçete Kod");
    const Row h = row("RECM", "RREFNOM", no);
    expectValues(h, {{"RECETEKOD", "R2"}});
    expectCopied(h, row("RECM", "RREFNOM", 95),
                 {"STOKKOD", "ISLEM", "ADET", "LTSU", "ACIKLAMA", "AKTIF", "BIRIM", "RECMOKOD1", "RECMOKOD2"});
    const QList<Row> lines = rows("RECH", "RREFNOM=:N", "RREFNO", {{"N", no}});
    ASSERT_EQ(lines.size(), 2);
    // The code is stored on the lines too, so each must carry R2; a line left with R1 would
    // disagree with its header.
    expectValues(lines[0], {{"RECETEKOD", "R2"}, {"SEC", {}}});
    expectCopied(lines[0], row("RECH", "RREFNO", 951),
                 {"STOKKOD", "ISLEM", "RSTOKKOD", "HISLEM", "ADET", "LTSU", "BANYO", "DERECE", "GRLT", "YZDE", "DAKIKA",
                  "BOME", "BASINC", "ACIKLAMA", "AKTIF", "SIRA", "CINSI", "BIRIM", "BCARPAN"});
}

TEST_F(DocumentConversionTest, TheRecipeQuestionWaitsForNoTransaction)
{
    // Answers the question and notes at that moment whether a transaction is open. A question can
    // wait for the user as long as it likes, and an open transaction would hold its locks all that
    // time.
    class Host : public vx::testing::ScriptedDialogHost {
    public:
        explicit Host(Database& db) : m_db(db) {}
        bool input(const QString&, const QString&, QString& value, bool) override
        {
            inTransaction = m_db.inTransaction();
            // The answer goes back through the reference, and returning true means the user
            // accepted it. R9 is free, so the conversion goes on to write the recipe.
            value = QStringLiteral("R9");
            return true;
        }
        // Starts as true so that the test also fails when the question is never asked.
        bool inTransaction = true;

    private:
        Database& m_db;
    } host(db());
    fill("RECM", {{"RREFNOM", 95}, {"RECETEKOD", "R1"}});
    EXPECT_GT(u4BelgeAktar(19, 95), 0);
    EXPECT_FALSE(host.inTransaction);
}

// Kind 20 copies a single training record, which has no lines. Kind 23 copies a ledger voucher
// with its lines and gives it a document number of its own.
TEST_F(DocumentConversionTest, TrainingRecordAndLedgerVoucherCopies)
{
    fill("SEREGITIM", {{"EGNO", 96}});
    const double egno = u4BelgeAktar(20, 96);
    EXPECT_EQ(egno, 97);
    expectCopied(row("SEREGITIM", "EGNO", egno), row("SEREGITIM", "EGNO", 96),
                 {"PKODU", "DERSKODU", "BASTAR", "BITTAR", "EGITMEN", "SURE", "ACIKLAMA", "SINAV", "SINAVSURE",
                  "SINAVPUAN", "EGOKOD"});

    fill("MHFISM", {{"FISNO", 97}, {"EVRAKNO", "000041"}});
    fill("MHFISH", {{"REFNO", 971}, {"FISNO", 97}});
    fill("MHFISH", {{"REFNO", 972}, {"FISNO", 97}});
    // Asked before the conversion: with 000041 stored, the next number ends in 42. The voucher is
    // expected to get this same number, so asking for it must not use it up.
    const QString next = u4MaskeliEvrakNo(QString(), "MHFISM", "EVRAKNO");
    EXPECT_EQ(next.right(2), "42");
    const double no = u4BelgeAktar(23, 97);
    const Row h = row("MHFISM", "FISNO", no);
    expectValues(h, {{"TARIH", workDate}, {"EVRAKNO", next}, {"KAYNAK", "M"}});
    expectCopied(h, row("MHFISM", "FISNO", 97), {"FISTURU", "OZELKOD", "YETKIKODU", "ACIKLAMA", "YEVMIYENO", "DOVKOD",
                                                 "DOVKUR", "TBORCTL", "TALACAKTL", "TBORCTLBAKIYE", "TALACAKTLBAKIYE",
                                                 "KAPALI"});
    const QList<Row> lines = rows("MHFISH", "FISNO=:N", "REFNO", {{"N", no}});
    ASSERT_EQ(lines.size(), 2);
    expectValues(lines[1], {{"TARIH", workDate}});
    expectCopied(lines[1], row("MHFISH", "REFNO", 972), {"FISTURU", "HESAPKODU", "ACIKLAMA", "DOVKOD", "DOVKUR", "BORC",
                                                         "ALACAK", "BORCTL", "ALACAKTL", "BA", "SATIRNO", "MIKTAR",
                                                         "MASMERKOD"});
}

// Kind 21 makes an invoice and kind 22 a waybill. Quotation 10 serves both, so it must still be
// convertible after the first run. The direction is not swapped as it is for orders: "Verilen"
// becomes a sale with GC "C", and "Alınan" a purchase with "G".
TEST_F(DocumentConversionTest, QuotationIntoInvoiceAndWaybill)
{
    quotation(10, "Verilen", "C21");
    quotation(11, "Alınan", "C22");
    // The invoice falls due after the account's payment term, as the invoice form sets it.
    fill("KART", {{"KODU", "C21"}, {"VALOR", 30}});
    fill("KART", {{"KODU", "C22"}, {"VALOR", 0}});
    // Indexed by quotation number minus 10: account C21 has a term of 30 days, C22 of 0, so the
    // second invoice falls due on the work date itself.
    const QDateTime due[] = {workDate.addDays(30), workDate};
    const struct {
        int kind;
        double fisno;
        const char* header;
        const char* fisturu;
        const char* gc;
    } cases[] = {{21, 10, "STKFIS", "Satış", "C"}, {21, 11, "STKFIS", "Alış", "G"}, {22, 10, "IRSM", "Satış", "C"}};
    for (const auto& c : cases) {
        // Kind and number together name the round, for example 2111 for kind 21 on quotation 11.
        SCOPED_TRACE(c.kind * 100 + c.fisno);
        const bool invoice = c.kind == 21;
        const double no = u4BelgeAktar(c.kind, c.fisno);
        ASSERT_GT(no, 0);
        const Row src = row("TEKLIF", "FISNO", c.fisno);
        const Row h = row(c.header, "FISNO", no);
        // Only the invoice has a due date; FVADE of the waybill stays empty.
        expectValues(h, {{"FISTURU", c.fisturu}, {"GC", c.gc}, {"TARIH", workDate}, {"FISACIK", src["TEKLIFACIK"]},
                         {"DEPOKOD", "D1"}, {"FVADE", invoice ? QVariant(due[int(c.fisno) - 10]) : QVariant()}});
        expectCopied(h, src, {"KODU", "EVRAKNO", "TAKIPREFNO", "GENTOP", "ACIKLAMA", "KDV2", "TEVKDVTUTAR", "ADRESKOD",
                              "ODEMESEKLI", "DOVKOD"});
        if (invoice) {
            expectValues(h, {{"ITARIH", workDate}, {"MD", "M"}, {"KAPALI", "H"}, {"KAPALIFAT", "H"}, {"KAPCREFNO", 0.0}});
            // Posted as the invoice's own save posts it.
            expectValues(row("CARIHAR", "FISNO", no),
                         {{"BA", QLatin1String(c.gc) == QLatin1String("C") ? "B" : "A"}, {"KODU", src["KODU"]},
                          {"TUTAR", src["GENTOPC"]}, {"TUTARTL", src["GENTOP"]}, {"HTARIH", workDate},
                          {"CEVRAK", src["EVRAKNO"]}, {"ICINSI", "F"}, {"KA", "F"}, {"CVADE", due[int(c.fisno) - 10]},
                          {"CACIKLAMA", QStringLiteral("(%1) %2").arg(c.fisturu, src["ACIKLAMA"].toString().trimmed())}});
        }
        const QList<Row> lines = rows("STOKHAR", invoice ? "FISNO=:N" : "IFISNO=:N", "REFNO", {{"N", no}});
        // The order conversion drops the line without a product, but this one keeps it, so the
        // same quotation gives 3 lines here and 2 there.
        ASSERT_EQ(lines.size(), 3) << "every main line, lines without a product too; the package component stays behind";
        // The third line is the one without a product. Its currency is dollars, so it takes 30
        // like the first.
        const QList<double> lineRates{30.0, 35.0, 30.0};
        for (int i = 0; i < 3; ++i) {
            const double sourceLine = c.fisno * 10 + 1 + i;
            expectValues(lines[i], {{invoice ? "IFISNO" : "FISNO", 0.0}, {"REFNOK", 0.0}, {"FISTURU", c.fisturu},
                                    {"GC", c.gc}, {"TARIH", workDate}, {"BCARPAN", 1.0}, {"DOVKUR", lineRates[i]},
                                    {"KODU", src["KODU"]}, {"SIRANO", sourceLine}, {"DEPOKOD", "D1"}});
            expectCopied(lines[i], row("TEKHAR", "REFNO", sourceLine),
                         {"STOKKOD", "MIKTAR", "NETTUTARD", "KDVDAH", "ADRESKOD", "STBARKOD", "OZELKOD", "SERINO",
                          "STOKACIK", "PRJNO"});
        }
    }
    // One row for each invoice and none for the waybill.
    EXPECT_EQ(count("CARIHAR"), 2);
}

// These numbers have no conversion behind them: gaps between the kinds used above, the first
// number past them, and a negative one. Each must return 0 before a number is drawn, although a
// quotation 10 exists.
TEST_F(DocumentConversionTest, KindsWithoutConversionDoNothing)
{
    quotation(10, "Verilen", "C1");
    for (int kind : {0, 4, 5, 9, 24, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(u4BelgeAktar(kind, 10), 0);
    }
    EXPECT_EQ(count("NOLAR"), 0);
    EXPECT_EQ(count("TEKLIF"), 1);
}

TEST_F(DocumentConversionTest, AFailureHalfWayLeavesNothingBehind)
{
    quotation(10, "Verilen", "C1");
    // Makes S1 a package, so that copying the quotation has to read STOKPAKET, the table dropped
    // below.
    fill("STOK", {{"STOKKOD", "S1"}, {"STOKTIPI", "P"}});
    // Gives the counters a known start of one row with the value 5. On an empty table SUM would be
    // null, and so would the whole joined text, which would hide a difference.
    db().exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('STOKFIS', 5)");
    // Joins the number of counters with their sum: a new counter changes the first part and a
    // raised one the second, so either way of drawing a number shows.
    const auto counters = [&] {
        return value("SELECT COUNT(*) || '/' || SUM(FLAGNO) FROM NOLAR").toString();
    };
    const QString before = counters();
    const int quotations = count("TEKLIF"), quotationLines = count("TEKHAR");

    // The copy fails on the package lines, after its header and lines.
    db().exec("DROP TABLE STOKPAKET");
    EXPECT_THROW(u4BelgeAktar(2, 10), DbError);
    // The invoice fails on its lines, after its header and account movement.
    db().exec("DROP TABLE STOKHAR");
    EXPECT_THROW(u4BelgeAktar(21, 10), DbError);

    // The exception must not leave a transaction open, or the checks below would see, and later
    // statements would join, the unfinished work.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("TEKLIF"), quotations);
    EXPECT_EQ(count("TEKHAR"), quotationLines);
    EXPECT_EQ(count("STKFIS"), 0);
    EXPECT_EQ(count("CARIHAR"), 0);
    EXPECT_EQ(counters(), before) << "no number was drawn";

    // Inside a caller's save the conversion is a part the caller can still commit without.
    Transaction t(db());
    // The error still reaches the caller, but only the conversion's own writes are undone. The
    // outer transaction stays usable: the invoice header is gone, and the commit goes through.
    EXPECT_THROW(u4BelgeAktar(21, 10), DbError);
    EXPECT_EQ(count("STKFIS"), 0);
    t.commit();
}
