// The commission record: the invoice read into it, the brackets, the shares and the save checks,
// on the engine of the run.
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "quotations/primtakibi.h"
#include "quotations/registerforms.h"

#include <QPointer>
#include <QToolButton>

using namespace vx;

// Being inline, this may be defined alike in several test files of one program without clashing at
// link time.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The general message follows the one that names the reason, and the tests compare both in that
// order.
const QString kTamamlanamadi = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kPersonelYok = QStringLiteral("Prim uygulanacak personel belirlenmemiş.");
const QString kPrimVar = QStringLiteral("Bu faturaya daha önce prim uygulanmış. Farklı bir satura seçiniz.");

// The fixture provides one seller, one customer, two products, the commission parameters and
// invoice 500. The tests write fields of an open record and read back what the form calculated,
// mostly without saving.
class PrimTest : public vx::testing::BusinessTest {
public:
    PrimTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "PERS", "KART", "STOK", "DOVIZ",
                        "KUR", "STKFIS", "STOKHAR", "PRIMTAKIBI"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('1390')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_PRIMTAKIBI')");
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("L");
        session().DovizKodlari[1] = QStringLiteral("D");
        registerQuotationsForms();
        // The first four are the rates for rising discount, the next four the factors for rising
        // payment time, and the last two the percentages of the two sellers. One factor is written
        // with a decimal comma and the others with a point, since both forms must be read as
        // numbers.
        const std::pair<const char*, const char*> parametreler[] = {
            {"PARSATINDIRIM1", "10"}, {"PARSATINDIRIM2", "8"}, {"PARSATINDIRIM3", "6"}, {"PARSATINDIRIM4", "4"},
            {"PARVADE1", "1"},        {"PARVADE2", "0,8"},     {"PARVADE3", "0.5"},     {"PARVADE4", "0.2"},
            {"PARSAT1", "60"},        {"PARSAT2", "30"}};
        for (const auto& [k, v] : parametreler) param(QString::fromLatin1(k), QString::fromLatin1(v));
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"DURUM", "Aktif"}, {"YETKILI", "Ali Veli"},
                        {"BOLGEKOD", "EGE"}, {"ADRES", "Liman Cad. 5"}});
        insert("STOK", {{"STOKKOD", "S1"}, {"SATFIYAT", 300}, {"SATPCNS", "L"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"SATFIYAT", 10}, {"SATPCNS", "D"}});
        // This rate is older than the invoice and differs from the 25 that a later test adds for
        // the sale date. A list total of 600 + 10 x 20 = 800 instead of 850 would show that the
        // wrong one was taken.
        insert("KUR", {{"DOVKOD", "D"}, {"TARIH", vx::testing::day(2024, 2, 20)}, {"SATIS", 20}});
        fatura(500, 1000, 0);
    }
    ~PrimTest() override { delete form.data(); }

    // The row rate goes to the first line alone, and the second keeps 0; one line with a rate is
    // enough for the invoice to be treated as one in foreign currency. Line numbers come from the
    // invoice number, 5001 and 5002 for 500, so invoices do not collide.
    void fatura(double no, double aratutar, double satirKuru)
    {
        insert("STKFIS", {{"FISNO", no}, {"FISTURU", "Satış"}, {"KODU", "C1"}, {"PKODU", "P1"},
                          {"TARIH", vx::testing::day(2024, 3, 1)}, {"ARATUTAR", aratutar}});
        insert("STOKHAR", {{"REFNO", no * 10 + 1}, {"FISNO", no}, {"STOKKOD", "S1"}, {"MIKTAR", 2}, {"DOVKUR", satirKuru}});
        insert("STOKHAR", {{"REFNO", no * 10 + 2}, {"FISNO", no}, {"STOKKOD", "S2"}, {"MIKTAR", 1}, {"DOVKUR", 0}});
    }
    // With true as the second argument the form opens directly on a new record. The last test
    // passes false to reach a stored one.
    void yeni()
    {
        delete form.data();
        form = primtakibiAc(false, true, QString());
        ASSERT_TRUE(form);
        ASSERT_EQ(form->dSet.State(), DataSetState::Insert);
    }
    // Setting a field is what makes the form calculate, so the order in which a test writes its
    // fields matters.
    void yaz(const char* alan, const QVariant& v) { form->dSet.FieldByName(QLatin1String(alan)).setValue(v); }
    QString oku(const char* alan) const
    {
        const Field& f = form->dSet.FieldByName(QLatin1String(alan));
        // Dates are written in a fixed format, so the comparison does not depend on how the field
        // itself would print them.
        return f.DataType == u'D' ? f.asDateTime().toString(QStringLiteral("yyyy-MM-dd")) : f.asString();
    }
    double sayi(const char* alan) const { return form->dSet.FieldByName(QLatin1String(alan)).asFloat(); }
    QPointer<Tfprimtakibi> form;
};

TEST_F(PrimTest, TheBracketsAtTheirEdgesAndTheShares)
{
    // The commission is net amount x rate / 100 x factor: 880 x 10 / 100 x 0.8 = 70.4. With a
    // second seller it is split into 60 percent (42.24) and 30 percent (21.12), so the shares do
    // not add up to the whole. Without one, the first seller gets all of it. A time of 30 days
    // still has factor 1 while 30.5 has 0.8, and a discount of exactly 50 still earns the last
    // rate.
    const struct {
        double liste, fatura, gun;
        const char* satici2;
        double indirim, ik, vk, prim, pay1, pay2;
    } durumlar[] = {
        {1000, 850, 30, "", 15, 8, 1, 68, 68, 0},
        {1000, 880, 30.5, "Can", 12, 10, 0.8, 70.4, 42.24, 21.12},
        {1000, 800, 60, "", 20, 8, 0.8, 51.2, 51.2, 0},
        {1000, 710, 120, "", 29, 6, 0.5, 21.3, 21.3, 0},
        {1000, 500, 121, "Can", 50, 4, 0.2, 4, 2.4, 1.2},
        {1000, 400, 10, "", 60, 0, 1, 0, 0, 0},          // above 50 %: nothing
        {1000, 1100, -3, "", -10, 10, 1, 110, 110, 0},   // above the list price; earned before the sale
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.fatura);
        yeni();
        // The invoice number must come first, because entering it fills the seller and the amounts
        // and would overwrite what is typed afterwards.
        yaz("FATNO", 999); // no such invoice: empty values and zero amounts
        EXPECT_EQ(oku("SATICI"), "");
        EXPECT_EQ(sayi("FATURATUTARTL"), 0);
        yaz("LISTESATTUTARTL", d.liste);
        yaz("SATICI2", QString::fromUtf8(d.satici2));
        const QDateTime sat = vx::testing::day(2024, 3, 1);
        yaz("SATTARIH", sat);
        // Half days are needed for the bracket edge, so the time is added in milliseconds. 30.5
        // days are 2,635,200,000 of them, more than a 32-bit integer holds.
        yaz("HAKEDISTARIH", sat.addMSecs(qint64(d.gun * 86400000.0)));
        yaz("FATURATUTARTL", d.fatura);
        // Payment earned before the sale counts as zero days, so -3 falls into the first time
        // bracket.
        EXPECT_NEAR(sayi("VADE"), std::max(0.0, d.gun), 1e-9);
        EXPECT_NEAR(sayi("INDIRIMORAN"), d.indirim, 1e-9);
        EXPECT_EQ(sayi("INDIRIMKSAY"), d.ik);
        EXPECT_EQ(sayi("VADEKSAY"), d.vk);
        EXPECT_NEAR(sayi("TOPLAMPRIMTUTAR"), d.prim, 1e-9);
        EXPECT_NEAR(sayi("SATICIPRIM1"), d.pay1, 1e-9);
        EXPECT_NEAR(sayi("SATICIPRIM2"), d.pay2, 1e-9);
    }
}

TEST_F(PrimTest, CostsAndPromotionComeOffAndABracketThatIsNoNumberCountsAsZero)
{
    yeni();
    yaz("FATNO", 999);
    yaz("LISTESATTUTARTL", 1000);
    yaz("FATURATUTARTL", 1000);
    yaz("SATKOMTUTAR", 50);
    yaz("PROMOSYON", 100);
    // 1000 - 50 - 100 = 850 is 15 percent below the list price, which leads to the rate of 8 and
    // to 850 x 8 / 100 = 68.
    EXPECT_EQ(sayi("NETSATTUTAR"), 850);
    EXPECT_NEAR(sayi("TOPLAMPRIMTUTAR"), 68, 1e-9);
    param(QStringLiteral("PARSATINDIRIM2"), QStringLiteral("yüzde sekiz"));
    // Changing a parameter does not touch the open record; writing a field does the recalculation.
    // The discount becomes 15.1 percent and stays in the second bracket, whose rate is now
    // unreadable.
    yaz("PROMOSYON", 101);
    EXPECT_EQ(sayi("INDIRIMKSAY"), 0);
    EXPECT_EQ(sayi("TOPLAMPRIMTUTAR"), 0);
    param(QStringLiteral("PARSATINDIRIM2"), QStringLiteral("8"));
    param(QStringLiteral("PARVADE1"), QString()); // missing
    // Back to 100, again to recalculate: the rate is valid once more, and this time the empty time
    // factor brings the commission to zero.
    yaz("PROMOSYON", 100);
    EXPECT_EQ(sayi("VADEKSAY"), 0);
    EXPECT_EQ(sayi("TOPLAMPRIMTUTAR"), 0);
}

TEST_F(PrimTest, TheInvoiceIsReadIntoTheRecord)
{
    fatura(501, 1000, 20); // a line in a foreign currency
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"SATIS", 25}});
    const struct {
        const char* birinci; // the first currency, the invoice's
        double fatno;
        // For D the invoice amount of 1000 is foreign and becomes 1000 x 25 = 25000, whereas with
        // a row rate it is already local and gives 1000 / 25 = 40. The list is 610 in D, or 15250
        // local. For E the stored rate stays 0 although the amounts are calculated as with 1.
        double kur, tl, doviz, listeTl, listeDoviz;
    } durumlar[] = {
        // Local: list 2 x 300 + 1 x 10 at the rate of 25.
        {"L", 500, 0, 1000, 1000, 850, 0},
        // The invoice currency "D" at 25 on the sale date; the list in that currency.
        {"D", 500, 25, 25000, 1000, 25 * (2 * 300.0 + 10), 2 * 300.0 + 10},
        // Foreign-currency lines: the amount is local.
        {"D", 501, 25, 1000, 40, 25 * (2 * 300.0 + 10), 2 * 300.0 + 10},
        // No rate of the invoice currency on the sale date: the working rate is 1.
        {"E", 500, 0, 1000, 1000, 2 * 300.0 + 10 * 25, 2 * 300.0 + 10 * 25},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.birinci) + " " + std::to_string(int(d.fatno)));
        // The first currency must be set before the record is opened and the invoice read, since
        // it decides how the amounts are taken.
        session().DovizKodlari[0] = QString::fromLatin1(d.birinci);
        yeni();
        yaz("FATNO", d.fatno);
        EXPECT_EQ(oku("KODU"), "C1");
        EXPECT_EQ(oku("SATICI"), "Ayşe Yılmaz");
        EXPECT_EQ(oku("DURUM"), "Aktif");
        EXPECT_EQ(oku("YETKILI"), "Ali Veli");
        EXPECT_EQ(oku("BOLGEKODU"), "EGE");
        EXPECT_EQ(oku("TESLIMATADRES"), "Liman Cad. 5");
        EXPECT_EQ(oku("SATTARIH"), "2024-03-01");
        EXPECT_EQ(oku("FATURADOVKOD"), QString::fromLatin1(d.birinci));
        EXPECT_EQ(sayi("FATDOVKUR"), d.kur);
        EXPECT_NEAR(sayi("FATURATUTARTL"), d.tl, 1e-9);
        EXPECT_NEAR(sayi("FATURATUTARD"), d.doviz, 1e-9);
        EXPECT_NEAR(sayi("LISTESATTUTARTL"), d.listeTl, 1e-9);
        EXPECT_NEAR(sayi("LISTESATTUTARD"), d.listeDoviz, 1e-9);
        // No costs or promotion are entered, so the net amount equals the local invoice amount.
        EXPECT_NEAR(sayi("NETSATTUTAR"), d.tl, 1e-9);
    }
    // A rate typed later turns the invoice-currency amounts into local ones.
    yaz("FATDOVKUR", 2);
    // The record is still that of the last case, with E as currency: 1000 x 2 and 850 x 2.
    EXPECT_NEAR(sayi("FATURATUTARTL"), 2000, 1e-9);
    EXPECT_NEAR(sayi("LISTESATTUTARTL"), 2 * (2 * 300.0 + 10 * 25), 1e-9);
}

TEST_F(PrimTest, TheTwoRefusalsAndARecordEditedAgain)
{
    yeni();
    const double refno = sayi("REFNO");
    EXPECT_GT(refno, 0);
    yaz("FATNO", 500);
    // Blanks must count as no seller, just like an empty field.
    yaz("SATICI", QStringLiteral("  "));
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{kPersonelYok, kTamamlanamadi}));
    EXPECT_EQ(count("PRIMTAKIBI"), 0);
    EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
    // The refused record is still open in Insert, so it can be corrected and saved without
    // starting again, and it keeps the number it received at the beginning.
    yaz("SATICI", QStringLiteral("Ayşe Yılmaz"));
    form->btnpost->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT REFNO, FATNO, SATICI FROM PRIMTAKIBI")),
              QStringList{QStringLiteral("%1|500|Ayşe Yılmaz").arg(refno)});

    dialogs.clear();
    yeni();
    EXPECT_GT(sayi("REFNO"), refno);
    yaz("FATNO", 500);
    form->btnpost->click();
    // The seller is filled from the invoice this time, so the sole reason to refuse is that
    // invoice 500 already has a commission.
    EXPECT_EQ(dialogs.texts(), (QStringList{kPrimVar, kTamamlanamadi}));
    EXPECT_EQ(count("PRIMTAKIBI"), 1);

    // The stored record of that invoice saves again.
    dialogs.clear();
    delete form.data();
    form = primtakibiAc(false, false, QString());
    ASSERT_TRUE(form);
    // The row is chosen in the grid before the edit button is used. The check for an earlier
    // commission must not count the record being edited, or it could never be saved again.
    form->DBGrid1->view()->setCurrentIndex(form->DBGrid1->model()->index(0, 0));
    form->btnedit->click();
    ASSERT_EQ(form->dSet.State(), DataSetState::Edit);
    yaz("ODENDI", QStringLiteral("E"));
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT FATNO, ODENDI FROM PRIMTAKIBI")), QStringList{"500|E"});
    // Paid rows are green with white text.
    const std::optional<RowColors> c = form->DBGrid1->rowColors(0);
    // The colours are optional, so their presence is asserted before they are read.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->background, QColor(Qt::green));
    EXPECT_EQ(c->text, QColor(Qt::white));
}

} // namespace
