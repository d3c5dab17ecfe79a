/*
 * Posts purchase, sale and return invoices through the integration run and checks the journal
 * lines, vouchers, back links and warnings it leaves. The fixture's constructor stores items and
 * VAT accounts; invoice() then writes a document header with its lines, run() lists January 2024
 * and posts it, and posted() cuts the written lines down to the fields the cases compare. All of
 * this passes through the database, so clear() has to empty documents and vouchers before a test
 * posts a second set. Source 4 takes purchases and returns received, source 5 sales and returns
 * given.
 */
#include "core/session.h"
#include "ledger/tests/integrationfixture.h"

#include <initializer_list>

using namespace vx;

namespace {

QDateTime at(int m, int d)
{
    return QDateTime(QDate(2024, m, d), QTime(10, 0));
}

// A document line: item, VAT rate, net amount.
struct Line {
    const char* item;
    double vat;
    double net;
};

// Invoices of account C001 (120.01): item S1 with its own accounts for the four kinds, item
// S2 without, taking set 01's rule; VAT accounts by set and rate.
class InvoicePosting : public vx::testing::IntegrationTest {
protected:
    InvoicePosting()
    {
        // The four accounts differ so that an expected line shows which column was read: 153.01
        // for a purchase, 600.01 for a sale, 153.IA for a return received, 610.01 for a return
        // given.
        insert("STOK", {{"STOKKOD", "S1"}, {"MUHKODUA", "153.01"}, {"MASMERKODA", "SA"}, {"MUHKODUS", "600.01"},
                        {"MUHKODUIA", "153.IA"}, {"MUHKODUIV", "610.01"}});
        insert("STOK", {{"STOKKOD", "S2"}});
        double refno = 1;
        // This rule gives S2 an account for purchases, 153.99. A sale of S2 finds none and goes to
        // XXX, which the last test relies on.
        insert("MHENTEGRE", {{"REFNO", refno++}, {"MODULKODU", "01"}, {"AKTIF", "E"}, {"STOKKOD", "S2"},
                             {"STOKKOD2", "S2"}, {"HESAPKODU", "153.99"}, {"MASMERKOD", ""}});
        // Set 70 serves purchases, 71 sales, 72 returns received and 73 returns given. Rate 9 in
        // set 71 is for withholding: 5/10 of 18 is looked up as a rate of 9.
        const std::tuple<const char*, int, const char*, const char*> vats[] = {
            {"70", 8, "191.08", "K8"}, {"70", 18, "191.18", "K18"}, {"71", 18, "391.18", ""}, {"71", 9, "391.09", ""},
            {"71", 8, "391.08", ""},   {"72", 18, "191.I18", ""},   {"73", 18, "391.I18", ""}};
        for (const auto& [set, rate, account, centre] : vats)
            insert("MHENTEGRE", {{"REFNO", refno++}, {"MODULKODU", set}, {"AKTIF", "E"}, {"KDVORAN", rate},
                                 {"HESAPKODU", account}, {"MASMERKOD", centre}});
    }

    // The total includes VAT. The header's VAT is given apart from the lines, so a case can make
    // it differ from what the line rates yield and so bring out a rounding line.
    void invoice(double fisno, const QString& kind, const QDateTime& date, double total, double vat,
                 std::initializer_list<Line> items, const Params& more = {})
    {
        Params p{{"FISNO", fisno}, {"FISTURU", kind},  {"TARIH", date},  {"KODU", "C001"},
                 {"GENTOPC", total}, {"GENTOP", total}, {"KDVTOP", vat},  {"DOVKOD", "TL"},
                 {"ACIKLAMA", "Fatura"}, {"EVRAKNO", QStringLiteral("F%1").arg(fisno)}};
        // Comes after the defaults so that a test can replace one of them, such as the description
        // or the TL currency.
        merge(p, more);
        insert("STKFIS", p);
        for (const Line& l : items)
            insert("STOKHAR", {{"REFNO", ++m_line}, {"FISNO", fisno}, {"STOKKOD", l.item}, {"KDV", l.vat},
                               {"NETTUTAR", l.net}, {"TUTAR", l.net}, {"TUTARTL", l.net}, {"DOVKOD", "TL"}});
    }
    // Keeps the items and link rules of the constructor, and leaves m_line running, so line keys
    // stay unique across the cases of a test.
    void clear()
    {
        for (const char* t : {"MHFISH", "MHFISM", "MHFISM_LOG", "MHFISH_LOG", "STKFIS", "STOKHAR"})
            db().exec(QStringLiteral("DELETE FROM ") + t);
    }
    // The options are set between listing and posting, because the button's handler reads them.
    // Merging is off by default here, which lets the tests see the lines of each document
    // separately.
    std::unique_ptr<IntegrationRun> run(int source, int period = OnGunluk, bool merge = false, bool currency = false)
    {
        auto r = listed(source, QDate(2024, 1, 1), QDate(2024, 1, 31), period);
        r->SatirBirlestir = merge;
        r->DovizGrupla = currency;
        EXPECT_TRUE(r->btnfisolusturClick());
        return r;
    }

    // Raised before use, so the first key is 1001, clear of the small keys that tests insert by
    // hand.
    double m_line = 1000;
};

// "account|side|line number|amount" of the written lines, by number.
QStringList posted(vx::testing::IntegrationTest& t)
{
    QStringList out;
    for (const QString& l : t.lines()) {
        const QStringList c = l.split(u'|');
        // Field 2 is the side: 0 takes the local debit in field 6, otherwise the local credit in
        // field 7. So "54|600.01|1|2|0|3000|0|3000|TL|1" becomes "600.01|1|2|3000".
        out << c[1] + u'|' + c[2] + u'|' + c[3] + u'|' + (c[2] == "0" ? c[6] : c[7]);
    }
    return out;
}

TEST_F(InvoicePosting, EachInvoicePostsItsCustomerGoodsVatAndRounding)
{
    struct Case {
        const char* name;
        int source;
        QString kind;
        double total, vat;
        std::vector<Line> items;
        Params more;
        QStringList lines;
    };
    // Half the VAT is withheld: 1000 at 18 % gives 180, of which 90 is posted, on the account of
    // rate 9.
    const Params withheld{{"TAHKDVPAY", 5}, {"TAHKDVPAYDA", 10}};
    // The lines' VAT is compared with the header's. With withholding, a header VAT of 90 matches
    // the 90 posted, while 180 leaves another 90 for a rounding line. In the last case 10.01 at 18
    // % rounds to 1.8 against 1.804, and the tiny difference still gets its line, with amount 0.
    const Case cases[] = {
        {"a sale of one line", 5, "Satış", 1180, 180, {{"S1", 18, 1000}}, {},
         {"120.01|0|1|1180", "600.01|1|2|1000", "391.18|1|3|180"}},
        {"a purchase of rates 8 and 18: the supplier last", 4, "Alış", 344, 44, {{"S1", 8, 100}, {"S2", 18, 200}}, {},
         {"153.01|0|1|100", "191.08|0|2|8", "153.99|0|3|200", "191.18|0|4|36", "120.01|1|5|344"}},
        {"a return received, its kind in another case", 4, "İade Alınan", 118, 18, {{"S1", 18, 100}}, {},
         {"153.IA|0|1|100", "191.I18|0|2|18", "120.01|1|3|118"}},
        {"a return given", 5, "İade verilen", 118, 18, {{"S1", 18, 100}}, {},
         {"120.01|0|1|118", "610.01|1|2|100", "391.I18|1|3|18"}},
        {"rate 0: no VAT line", 5, "Satış", 100, 0, {{"S1", 0, 100}}, {}, {"120.01|0|1|100", "600.01|1|2|100"}},
        {"withholding 5/10 on the account of rate 9", 5, "Satış", 1090, 90, {{"S1", 18, 1000}}, withheld,
         {"120.01|0|1|1090", "600.01|1|2|1000", "391.09|1|3|90"}},
        {"withholding 5/10 against the whole VAT: a rounding line", 5, "Satış", 1180, 180, {{"S1", 18, 1000}},
         withheld, {"120.01|0|1|1180", "600.01|1|2|1000", "391.09|1|3|90", "391.09|1|4|90"}},
        {"a sale without lines: its VAT on the customer's account", 5, "Satış", 59, 9, {}, {},
         {"120.01|0|1|59", "120.01|1|2|9"}},
        {"a purchase without lines or VAT", 4, "Alış", 50, 0, {}, {}, {"120.01|1|1|50"}},
        {"a difference below half a unit: a line of 0", 5, "Satış", 11.81, 1.804, {{"S1", 18, 10.01}}, {},
         {"120.01|0|1|11.81", "600.01|1|2|10.01", "391.18|1|3|1.8", "391.18|1|4|0"}},
    };
    for (const Case& c : cases) {
        clear();
        // The items go in through the loop below, since a std::vector cannot be passed as the
        // initializer_list that invoice() takes.
        invoice(1, c.kind, at(1, 5), c.total, c.vat, {}, c.more);
        for (const Line& l : c.items)
            insert("STOKHAR", {{"REFNO", ++m_line}, {"FISNO", 1}, {"STOKKOD", l.item}, {"KDV", l.vat},
                               {"NETTUTAR", l.net}, {"DOVKOD", "TL"}});
        auto r = run(c.source);
        EXPECT_EQ(posted(*this), c.lines) << c.name;
        QStringList other;
        // Keeps the kind and everything from the currency on, so each line should reduce to
        // "54|TL|1".
        for (const QString& l : lines()) other << l.section(u'|', 0, 0) + u'|' + l.section(u'|', 8);
        EXPECT_EQ(other, QStringList(c.lines.size(), "54|TL|1")) << c.name << ": journal lines at rate 1";
        // value(0) yields an empty string when no voucher was written, so the case fails here
        // without an out-of-range access.
        EXPECT_EQ(vouchers().value(0).section(u'|', 2, 2), "F") << c.name;
        EXPECT_EQ(value("SELECT MHFISNO FROM STKFIS").toDouble(), value("SELECT FISNO FROM MHFISM").toDouble())
            << c.name;
        EXPECT_TRUE(r->tmpUyari.empty()) << c.name;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(InvoicePosting, CostCentresAndDescriptionsOfTheLines)
{
    // Each line takes its cost centre from where its account came from: SA from the item, K8 from
    // the VAT rule of rate 8, M1 with the customer's account. The description is shared by all
    // three.
    invoice(7, "Alış", at(1, 5), 108, 8, {{"S1", 8, 100}}, {{"ACIKLAMA", "Mal alımı"}});
    run(4);
    EXPECT_EQ(rows("SELECT HESAPKODU, MASMERKOD, ACIKLAMA FROM MHFISH ORDER BY REFNO"),
              (QStringList{"153.01|SA|Fat.Ref:7,Mal alımı", "191.08|K8|Fat.Ref:7,Mal alımı",
                           "120.01|M1|Fat.Ref:7,Mal alımı"}));
}

TEST_F(InvoicePosting, LineNumbersRunOverTheDocumentsOfARun)
{
    invoice(1, "Satış", at(1, 5), 118, 18, {{"S1", 18, 100}});
    invoice(2, "Satış", at(1, 6), 236, 36, {{"S1", 18, 200}});
    auto r = run(5);
    EXPECT_EQ(posted(*this), (QStringList{"120.01|0|1|118", "600.01|1|2|100", "391.18|1|3|18", "120.01|0|4|236",
                                          "600.01|1|5|200", "391.18|1|6|36"}));
    QStringList keys;
    for (const EntFisSatiri& s : r->tmpFish) keys << QString::number(s.REFNO);
    EXPECT_EQ(keys, (QStringList{"1", "2", "3", "4", "5", "6"}));
    // Must stop the test on failure, as the next check indexes the second element.
    ASSERT_EQ(r->tmpFish2.size(), 2u);
    EXPECT_EQ(r->tmpFish2[1].REFNO, 4) << "the second invoice links through its customer line";
    // Merging on: one line an account and side, the totals of both.
    clear();
    invoice(1, "Satış", at(1, 5), 118, 18, {{"S1", 18, 100}});
    invoice(2, "Satış", at(1, 6), 236, 36, {{"S1", 18, 200}});
    run(5, OnGunluk, true);
    // 118 + 236 = 354, 100 + 200 = 300 and 18 + 36 = 54; the three merged lines are numbered from
    // 1.
    EXPECT_EQ(posted(*this), (QStringList{"120.01|0|1|354", "600.01|1|2|300", "391.18|1|3|54"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM STKFIS WHERE MHFISNO=(SELECT MAX(FISNO) FROM MHFISM)").toInt(), 2);
    EXPECT_EQ(count("MHFISM"), 1);
}

TEST_F(InvoicePosting, DailyVouchersAndForeignInvoicesInLocalCurrency)
{
    invoice(1, "Alış", at(1, 5), 118, 18, {{"S1", 18, 100}});
    invoice(2, "İade alınan", at(1, 6), 118, 18, {{"S1", 18, 100}});
    run(4, Gunluk);
    // A daily voucher carries the day of its documents, not the tenth that a ten-day voucher would
    // take.
    EXPECT_EQ(vouchers(), (QStringList{"54|2024-01-05|F|118|118", "54|2024-01-06|F|118|118"}));
    EXPECT_EQ(rows("SELECT FISNO, MHFISNO FROM STKFIS ORDER BY FISNO"), (QStringList{"1|1", "2|2"}));

    // A dollar invoice with currency grouping on: its local amounts at rate 1.
    clear();
    invoice(3, "Satış", at(1, 7), 3540, 540, {}, {{"DOVKOD", "USD"}});
    // Inserted by hand because invoice() writes TL lines with equal amounts. Here 3000 is posted,
    // not the 100 dollars in TUTAR, and VAT is 18 % of 3000, that is 540.
    insert("STOKHAR", {{"REFNO", 1}, {"FISNO", 3}, {"STOKKOD", "S1"}, {"KDV", 18}, {"NETTUTAR", 3000},
                       {"DOVKOD", "USD"}, {"TUTAR", 100}, {"TUTARTL", 3000}});
    run(5, OnGunluk, true, true);
    EXPECT_EQ(lines(), (QStringList{"54|120.01|0|1|3540|0|3540|0|TL|1", "54|600.01|1|2|0|3000|0|3000|TL|1",
                                    "54|391.18|1|3|0|540|0|540|TL|1"}));
}

TEST_F(InvoicePosting, DocumentLinesPostInTheirOrderAndOtherKindsArePassedOver)
{
    // The lines come back in the order of their keys, whatever the order they went in.
    invoice(1, "Satış", at(1, 5), 354, 54, {});
    // Key 20 goes in before key 10, so an unordered read could return S2 first and change the
    // expected line numbers.
    insert("STOKHAR", {{"REFNO", 20}, {"FISNO", 1}, {"STOKKOD", "S2"}, {"KDV", 18}, {"NETTUTAR", 200}});
    insert("STOKHAR", {{"REFNO", 10}, {"FISNO", 1}, {"STOKKOD", "S1"}, {"KDV", 18}, {"NETTUTAR", 100}});
    invoice(2, "Satış", at(1, 6), 118, 18, {{"S1", 18, 100}});
    auto r = listed(5, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // The second document turned into a kind of no invoice after it was listed.
    r->qchM.setRecNo(2);
    r->qchM.Edit();
    r->qchM.FieldByName("FISTURU").setValue(QStringLiteral("Konsinye çıkış"));
    r->qchM.Post();
    r->SatirBirlestir = false;
    ASSERT_TRUE(r->btnfisolusturClick());
    // Only invoice 1 appears. S2's 200 stands on XXX, yet its VAT of 36 still finds the account of
    // rate 18.
    EXPECT_EQ(posted(*this), (QStringList{"120.01|0|1|354", "600.01|1|2|100", "391.18|1|3|18", "XXX|1|4|200",
                                          "391.18|1|5|36"}));
    ASSERT_EQ(r->tmpUyari.size(), 1u) << "S2 has no sales account";
    EXPECT_EQ(r->tmpUyari[0].UYARI, "Muh.kodu boş. Fat.Ref:1,Fatura");
    // The document passed over keeps no voucher number, so it stays unposted.
    EXPECT_EQ(rows("SELECT FISNO, COALESCE(MHFISNO, 0) FROM STKFIS ORDER BY FISNO"), (QStringList{"1|1", "2|0"}));
}

} // namespace
