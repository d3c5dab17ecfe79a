// The order tracking by customer and product: both row sources, the warehouse columns, the
// "Genel" balances with and without the report date, the "Ayrıntılı" month columns across a
// year change, and the grid's captions, colours and visibility boxes.
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "quotations/siptakip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

class SipTakipTest : public vx::testing::BusinessTest {
public:
    SipTakipTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN",
                        "KULLANH", "KULLANHK", "OKOD", "KART", "STOK", "STOKHAR", "DEPO", "SIPM", "SIPH"})
    {
        insert("DEPO", {{"DEPOKOD", "D1"}, {"YER", "M"}});
        insert("DEPO", {{"DEPOKOD", "D2"}});
        insert("DEPO", {{"DEPOKOD", "DI"}, {"YER", "I"}});
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"OK1", "U1"}, {"OK2", "o2"}, {"SGRUP1", "G1"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"SGRUP1", "G2"}});
        insert("STOK", {{"STOKKOD", "S3"}, {"CINSI", "Pul"}, {"SGRUP1", "G1"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Bir"}, {"GRKOD", "GA"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "İki"}, {"GRKOD", "GB"}});
        // S1: 70 in D1, 5 in the internal DI; S2: 2 boxes of 12 in D2.
        hareket(1, "S1", "D1", "G", 100, 1);
        hareket(2, "S1", "D1", "C", 30, 1);
        hareket(3, "S1", "DI", "G", 5, 1);
        hareket(4, "S2", "D2", "G", 2, 12);
        siparis(1, "Alınan", "C1", "H");
        satir(11, 1, "S1", 10, 4, day(2024, 3, 10));
        satir(12, 1, "S2", 5, QVariant(), day(2024, 4, 5));
        // The account has no card: no column, the quantity still in the balances.
        siparis(2, "Alınan", "C9", "H");
        satir(21, 2, "S1", 7, 0, day(2024, 3, 20));
        // A given order due after the year change, with a closed line in March.
        siparis(3, "Verilen", "C2", "H");
        satir(31, 3, "S1", 20, 0, day(2025, 1, 15));
        satir(32, 3, "S2", 3, 0, day(2024, 3, 5), "E");
        // A closed received order with an open line.
        siparis(4, "Alınan", "C1", "E");
        satir(41, 4, "S1", 9, 0, day(2024, 3, 12));
        // No due date: a month from its date, no column.
        siparis(5, "Alınan", "C2", "H");
        satir(51, 5, "S2", 4, 0, QVariant(), "H", day(2024, 5, 2));
        // Before the report date.
        siparis(6, "Alınan", "C1", "H");
        satir(61, 6, "S1", 2, 0, day(2024, 2, 10), "H", day(2024, 2, 1));
    }
    ~SipTakipTest() override { delete form.data(); }
    void hareket(double no, const char* stok, const char* depo, const char* gc, double miktar, double carpan)
    {
        insert("STOKHAR", {{"REFNO", no}, {"STOKKOD", stok}, {"DEPOKOD", depo}, {"GC", gc}, {"MIKTAR", miktar},
                           {"BCARPAN", carpan}, {"FISNO", 0}, {"TARIH", day(2024, 1, 2)}});
    }
    void siparis(double no, const char* tur, const char* kodu, const char* kapali)
    {
        insert("SIPM", {{"SIPNO", no}, {"FISTURU", tur}, {"KODU", kodu}, {"KAPALI", kapali}});
    }
    void satir(double no, double sipno, const char* stok, double miktar, const QVariant& teslim, const QVariant& termin,
               const char* kapali = "H", const QDateTime& tarih = day(2024, 3, 1))
    {
        const QString tur = value("SELECT FISTURU FROM SIPM WHERE SIPNO=:N", {{"N", sipno}}).toString();
        const QString kodu = value("SELECT KODU FROM SIPM WHERE SIPNO=:N", {{"N", sipno}}).toString();
        insert("SIPH", {{"SIPHNO", no}, {"SIPNO", sipno}, {"FISTURU", tur}, {"KODU", kodu}, {"STOKKOD", stok},
                        {"MIKTAR", miktar}, {"TESLIMEDILEN", teslim}, {"TERMINTAR", termin}, {"KAPALI", kapali},
                        {"TARIH", tarih}});
    }
    // The result: one "caption=value" list a row, empty cells left out; the card columns only
    // when asked.
    static QStringList tablo(DataSet& d, const QList<SipTakipSutun>& s, bool kart = false)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList c;
            for (int i = 0; i < s.size(); ++i) {
                if (!kart && i > 0 && i < 10) continue;
                const QVariant v = d.rowValue(r, i);
                if (v.isNull()) continue;
                c << s[i].Baslik + u'=' + (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << c.join(u' ');
        }
        return out;
    }
    static QStringList basliklar(const QList<SipTakipSutun>& s, int from = 10)
    {
        QStringList out;
        for (int i = from; i < s.size(); ++i) out << s[i].Etiket + s[i].Baslik;
        return out;
    }
    QPointer<Tfsiptakip> form;
};

// Rows from the order lines (each item once) or from every card; the warehouse balances
// without the internal one; the open orders and the projected balance.
TEST_F(SipTakipTest, GeneralBalancesWithAndWithoutTheReportDate)
{
    struct Case {
        const char* name;
        std::function<void(SipTakipIstegi&)> set;
        QStringList expected;
    };
    const Case cases[] = {
        {"report date, order lines",
         [](SipTakipIstegi&) {},
         {"STOKKOD=S1 D1=70 D2=0 Alınan Sipariş=22 Verilen Siprariş=20 Bakiye=73",
          "STOKKOD=S2 D1=0 D2=24 Alınan Sipariş=5 Bakiye=19"}},
        {"every card",
         [](SipTakipIstegi& r) { r.SipGorenler = false; },
         {"STOKKOD=S1 D1=70 D2=0 Alınan Sipariş=22 Verilen Siprariş=20 Bakiye=73",
          "STOKKOD=S2 D1=0 D2=24 Alınan Sipariş=5 Bakiye=19", "STOKKOD=S3 D1=0 D2=0 Bakiye=0"}},
        {"no report date: every line, the balance every dated one",
         [](SipTakipIstegi& r) { r.RaporTarihi = QDate(); },
         {"STOKKOD=S1 D1=70 D2=0 Alınan Sipariş=24 Verilen Siprariş=20 Bakiye=71",
          "STOKKOD=S2 D1=0 D2=24 Alınan Sipariş=9 Bakiye=19"}},
        {"one customer: the orders only",
         [](SipTakipIstegi& r) { r.CariKodu = "C1"; },
         {"STOKKOD=S1 D1=70 D2=0 Alınan Sipariş=15 Bakiye=73", "STOKKOD=S2 D1=0 D2=24 Alınan Sipariş=5 Bakiye=19"}},
        {"customer group",
         [](SipTakipIstegi& r) { r.CariGrup = "GB"; },
         {"STOKKOD=S1 D1=70 D2=0 Verilen Siprariş=20 Bakiye=73", "STOKKOD=S2 D1=0 D2=24 Bakiye=19"}},
        {"item", [](SipTakipIstegi& r) { r.StokKodu = "S2"; }, {"STOKKOD=S2 D1=0 D2=24 Alınan Sipariş=5 Bakiye=19"}},
        {"item group, every card",
         [](SipTakipIstegi& r) { r.StokGrup = "G1"; r.SipGorenler = false; },
         {"STOKKOD=S1 D1=70 D2=0 Alınan Sipariş=22 Verilen Siprariş=20 Bakiye=73", "STOKKOD=S3 D1=0 D2=0 Bakiye=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SipTakipIstegi r;
        r.RaporTarihi = QDate(2024, 3, 1);
        c.set(r);
        SipTakipVerisi d;
        const auto s = sipTakipListele(db(), r, d);
        EXPECT_EQ(basliklar(s), (QStringList{"DEPD1", "DEPD2", "ALSAlınan Sipariş", "VESVerilen Siprariş", "~~~Bakiye"}));
        EXPECT_EQ(tablo(d, s), c.expected);
    }
}

// Per month of the lines (due date, else line date): one column per open received order of a
// carded account and per open given line's order, then the month-end balance; captions carry
// no year; a closed header, an account without a card, a closed given line and an undated
// line give no column but count where they are open and dated.
TEST_F(SipTakipTest, DetailedMonthsAcrossAYearChange)
{
    SipTakipIstegi r;
    r.RaporTarihi = QDate(2024, 3, 1);
    r.Ayrintili = true;
    SipTakipVerisi d;
    const auto s = sipTakipListele(db(), r, d);
    EXPECT_EQ(basliklar(s), (QStringList{"DEPD1", "DEPD2", "ALSC1-N0=1", "~~~MART", "ALSC1-N0=1", "~~~NISAN", "~~~MAYIS",
                                         "VESC2-N0=3", "~~~OCAK"}));
    EXPECT_EQ(tablo(d, s), (QStringList{"STOKKOD=S1 D1=70 D2=0 C1-N0=1=6 MART=51 NISAN=51 MAYIS=51 C2-N0=3=20 OCAK=71",
                                        "STOKKOD=S2 D1=0 D2=24 MART=24 C1-N0=1=5 NISAN=19 MAYIS=19 OCAK=19"}));
    // Two columns of one caption are two fields.
    EXPECT_NE(s[12].Alan, s[14].Alan);

    // Without the date the line dated before it brings its month.
    r.RaporTarihi = QDate();
    const auto t = sipTakipListele(db(), r, d);
    EXPECT_EQ(basliklar(t).mid(2, 2), (QStringList{"ALSC1-N0=6", "~~~ŞUBAT"}));
}

// More open orders in one month than a statement could hold columns: one column each.
TEST_F(SipTakipTest, MoreOrdersThanAStatementHoldsColumns)
{
    db().exec("DELETE FROM SIPH");
    db().exec("DELETE FROM SIPM");
    constexpr int kAdet = 2100;
    {
        Transaction tx(db());
        for (int i = 1; i <= kAdet; ++i) {
            siparis(1000 + i, "Alınan", "C1", "H");
            insert("SIPH", {{"SIPHNO", 1000 + i}, {"SIPNO", 1000 + i}, {"FISTURU", "Alınan"}, {"KODU", "C1"},
                            {"STOKKOD", i % 2 ? "S1" : "S2"}, {"MIKTAR", 1}, {"TERMINTAR", day(2024, 3, 20)}, {"KAPALI", "H"},
                            {"TARIH", day(2024, 3, 1)}});
        }
        tx.commit();
    }
    SipTakipIstegi r;
    r.RaporTarihi = QDate(2024, 3, 1);
    r.Ayrintili = true;
    SipTakipVerisi d;
    const auto s = sipTakipListele(db(), r, d);
    ASSERT_EQ(s.size(), 10 + 2 + kAdet + 1);
    EXPECT_EQ(s[12].Baslik, "C1-N0=1001");
    EXPECT_EQ(d.rowValue(0, 12).toDouble(), 1);
    EXPECT_TRUE(d.rowValue(1, 12).isNull());
    EXPECT_EQ(d.rowValue(1, 13).toDouble(), 1);
    // March's end: 75 less 1,050 for S1, 24 less 1,050 for S2.
    EXPECT_EQ(d.rowValue(0, s.size() - 1).toDouble(), 75 - kAdet / 2);
    EXPECT_EQ(d.rowValue(1, s.size() - 1).toDouble(), 24 - kAdet / 2);
}

// With no order lines the detailed layout has the item, card and warehouse columns only, and
// rows only when every card is listed.
TEST_F(SipTakipTest, NoOrderLinesLeaveTheItemAndWarehouseColumns)
{
    db().exec("DELETE FROM SIPH");
    SipTakipIstegi r;
    r.Ayrintili = true;
    SipTakipVerisi d;
    auto s = sipTakipListele(db(), r, d);
    EXPECT_EQ(basliklar(s, 0), (QStringList{"aaaSTOKKOD", "aaaCINSI", "aaaUYERI", "ok2ÖKod2", "ok3Kod3", "ok4ÖKod4",
                                            "sg1SGrup1", "tg0TGrup0", "tg1TGrup1", "tg2TGrup2", "DEPD1", "DEPD2"}));
    EXPECT_EQ(d.RecordCount(), 0);
    r.SipGorenler = false;
    s = sipTakipListele(db(), r, d);
    EXPECT_EQ(tablo(d, s, true), (QStringList{"STOKKOD=S1 CINSI=Vida UYERI=U1 ÖKod2=o2 SGrup1=G1 D1=70 D2=0",
                                              "STOKKOD=S2 CINSI=Somun SGrup1=G2 D1=0 D2=24",
                                              "STOKKOD=S3 CINSI=Pul SGrup1=G1 D1=0 D2=0"}));
}

// The form from its menu code: the report date defaults to the month's first day; "Liste"
// builds the grid with the captions and colours of the tags; the boxes hide columns whose
// values stay computed; "Geri" and the Excel right.
TEST_F(SipTakipTest, TheFormShowsColouredColumnsAndHidesByTheBoxes)
{
    form = siptakipAc();
    EXPECT_EQ(form->windowTitle(), "Müşteri ve Ürün Bazlı Sipariş Takibi");
    EXPECT_EQ(form->edRaporTarihi->date(), QDate(2024, 3, 1));
    EXPECT_EQ(form->cmbRaporTuru->currentText(), "Genel");
    EXPECT_TRUE(form->chkSipGoren->isChecked());
    EXPECT_FALSE(form->chkStokKart->isChecked());
    EXPECT_FALSE(form->tbExcel->isEnabled());
    form->cmbRaporTuru->setCurrentText("Ayrıntılı");
    form->chkAlinan->setChecked(false);
    form->tbListe->click();
    EXPECT_TRUE(form->listeSayfasinda());
    EXPECT_EQ(form->tbCikis->text(), "Geri");
    EXPECT_TRUE(form->tbExcel->isEnabled());
    QTableView* v = form->cxGrid1->view();
    const int als = form->cxGrid1->columnOf(form->sutunlar[12].Alan);
    ASSERT_GE(als, 0);
    EXPECT_EQ(form->cxGrid1->model()->headerData(als, Qt::Horizontal).toString(), "C1-N0=1");
    EXPECT_TRUE(v->isColumnHidden(als));
    EXPECT_TRUE(v->isColumnHidden(form->cxGrid1->columnOf(form->sutunlar[3].Alan))) << "the card columns";
    EXPECT_FALSE(v->isColumnHidden(form->cxGrid1->columnOf(form->sutunlar[13].Alan)));
    EXPECT_EQ(form->veri.rowValue(0, als).toDouble(), 6) << "a hidden column is still computed";
    EXPECT_EQ(sipTakipRengi("ALS"), QColor(Qt::yellow));
    EXPECT_EQ(sipTakipRengi("DEP"), QColor(Qt::red));
    EXPECT_EQ(sipTakipRengi("~~~"), QColor(0xFF, 0x00, 0xFF));
    EXPECT_EQ(sipTakipRengi("aaa"), QColor(0xC0, 0xDC, 0xC0));

    // Without the Excel right its message and nothing exported.
    int disari = 0;
    auto undo = formSeams().cxGridExcelAc.scoped([&](DataGrid*) { ++disari; });
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    dialogs.clear();
    form->tbExcel->click();
    EXPECT_EQ(disari, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    db().exec("DELETE FROM YETKIH");
    form->tbExcel->click();
    EXPECT_EQ(disari, 1);

    form->tbCikis->click();
    EXPECT_FALSE(form->listeSayfasinda());
    EXPECT_EQ(form->tbCikis->text(), "Çıkış");
}

} // namespace
