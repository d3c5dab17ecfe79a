/*
 * Checks the stock valuations against figures worked out by hand: the periodic FIFO inventory, the
 * profit and loss list and the balance or inventory list. Tests write movement lines through the
 * fixture, call the calculation directly and compare its rows; the FIFO figures are also held
 * against the database function FIFO_OrtFiyat. Other tests run the forms over the same
 * calculations, with the seams for printing, Excel, design and form opening replaced by recorders,
 * or read back a real PDF or sheet. The second fixture builds on the first and adds a fixed set of
 * S1 lines, so most of its expected figures come from those.
 */
#include "stock/stok_karzarar.h"
#include "stock/stokbakiyesor.h"
#include "stock/stokbakiye_fifo.h"

#include "core/dataset/dataset.h"
#include "framework/formregistry.h"
#include "testing/formopening.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/tests/xlsxread.h"
#include "framework/xlsxdump.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "stock/tests/stokharfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class StokDegerlemeTest : public vx::testing::StokHareketTest {
protected:
    StokDegerlemeTest()
    {
        // The report rows that the forms name by code: L_STOKFIFO is what the FIFO form hands to
        // the designer, stokenvanter what the inventory form prints.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_STOKFIFO', 'L_STOKKARZARAR', 'stokbakiyelistesi', 'stokenvanter')");
    }

    // An entry of kind "Alış" at a unit price, or an exit, of item S1 unless given.
    void alis(double refno, const QDateTime& at, double miktar, double fiyat, const Params& more = {})
    {
        // The line total is derived from the price, so the two agree: 10 at 5 gives 50. Further
        // fields are appended after these two.
        Params p{{"NETFIYATD", fiyat}, {"NETTUTARD", miktar * fiyat}};
        p.insert(p.end(), more.begin(), more.end());
        hareket(refno, "S1", at, "G", miktar, 1, p);
    }
    void satis(double refno, const QDateTime& at, double miktar, const Params& more = {})
    {
        hareket(refno, "S1", at, "C", miktar, 1, more);
    }
    // A request for whole days, valued in TL, with no filter set.
    static FifoEnvanterIstegi donem(const QDate& a, const QDate& b)
    {
        FifoEnvanterIstegi r;
        r.tarih1 = a;
        r.tarih2 = b;
        r.doviz = "TL";
        return r;
    }
    // Asks the database for its own FIFO figure. As the tests use it, kind "D" gives the value of
    // the stock left at t, and kind "C" the cost of the exits between bas and bit.
    double fifoOrtFiyat(const QString& kod, const QDateTime& t, const char* tur, const QDateTime& bas, const QDateTime& bit)
    {
        return db().scalar("SELECT FIFO_OrtFiyat(:S, :T, 'F', '', 0, :D, :B, :E, '', '', 'TL')",
                           {{"S", kod}, {"T", t}, {"D", tur}, {"B", bas}, {"E", bit}})
            .toDouble();
    }
    static QStringList codes(const std::vector<FifoEnvanterSatiri>& v)
    {
        QStringList out;
        for (const auto& r : v) out << r.stokKod;
        return out;
    }
};

// Traces one item through three months. January takes in 10 at 5 and 10 at 7, which is 120.
// February's 15 exits use up the 10 at 5 and 5 of the 7s, costing 85 and leaving 5 at 7, or 35.
// March adds 5 at 8; its 6 exits take those 5 at 7 and one at 8, costing 43 and leaving 4 at 8, or
// 32.
TEST_F(StokDegerlemeTest, PeriodicInventoryFollowsFifoMonthByMonth)
{
    card("S1");
    alis(1, day(2024, 1, 5), 10, 5);
    alis(2, day(2024, 1, 20), 10, 7);
    satis(3, day(2024, 2, 10), 15);
    // At the very start of March: it belongs to March, not to March's opening.
    alis(4, day(2024, 3, 1), 5, 8);
    // Late on the last day, so it counts only if the to-date covers its whole day.
    satis(5, QDateTime(QDate(2024, 3, 31), QTime(23, 30)), 6);
    const struct {
        QDate a, b;
        double acilis, acilisDeger, giris, girisTutar, cikis, cikisMaliyet, kapanis, kapanisDeger;
    } months[] = {
        {QDate(2024, 1, 1), QDate(2024, 1, 31), 0, 0, 20, 120, 0, 0, 20, 120},
        {QDate(2024, 2, 1), QDate(2024, 2, 29), 20, 120, 0, 0, 15, 85, 5, 35},
        {QDate(2024, 3, 1), QDate(2024, 3, 31), 5, 35, 5, 40, 6, 43, 4, 32},
    };
    // Each month is calculated on its own from the full movement history, so its opening has to
    // equal the closing of the month before.
    for (const auto& m : months) {
        SCOPED_TRACE(m.a.toString().toStdString());
        const auto rows = stokFifoEnvanter(db(), donem(m.a, m.b), 2);
        ASSERT_EQ(rows.size(), 1u);
        const FifoEnvanterSatiri& r = rows[0];
        EXPECT_DOUBLE_EQ(r.acilisMiktar, m.acilis);
        EXPECT_DOUBLE_EQ(r.acilisDeger, m.acilisDeger);
        EXPECT_DOUBLE_EQ(r.giris, m.giris);
        EXPECT_DOUBLE_EQ(r.girisTutar, m.girisTutar);
        // Without entries the average price is 0, not a division by zero; the exit price below
        // follows the same rule.
        EXPECT_DOUBLE_EQ(r.girisFiyat, m.giris > 0 ? m.girisTutar / m.giris : 0);
        EXPECT_DOUBLE_EQ(r.cikis, m.cikis);
        EXPECT_DOUBLE_EQ(r.cikisMaliyet, m.cikisMaliyet);
        EXPECT_DOUBLE_EQ(r.cikisFiyat, m.cikis > 0 ? m.cikisMaliyet / m.cikis : 0);
        EXPECT_DOUBLE_EQ(r.kapanisMiktar, m.kapanis);
        EXPECT_DOUBLE_EQ(r.kapanisDeger, m.kapanisDeger);
        // The database function agrees on the period's exits and on the closing value.
        const QDateTime bas = m.a.startOfDay(), bit = QDateTime(m.b, QTime(23, 59, 59));
        // The exits are bounded by the period, while the closing value depends on the moment bit,
        // so the next call passes bas for both bounds.
        EXPECT_NEAR(r.cikisMaliyet, fifoOrtFiyat("S1", bit, "C", bas, bit), 1e-9);
        EXPECT_NEAR(r.kapanisDeger, fifoOrtFiyat("S1", bit, "D", bas, bas), 1e-9);
    }
    // The function's value at the from-date itself would count March's first entry twice.
    EXPECT_NEAR(fifoOrtFiyat("S1", day(2024, 3, 1), "D", day(2024, 3, 1), day(2024, 3, 1)), 75, 1e-9);
}

TEST_F(StokDegerlemeTest, PeriodicInventoryLeavesOutEmptyCardsAndTransfersAndCountsBaseUnits)
{
    // A1 and A2 sort first and have nothing in the period; S3's opening is 3.
    for (const char* k : {"A1", "A2", "S1", "S3", "S4"}) card(k);
    // In and out before the period: the opening is 0 and the card has nothing to show.
    hareket(1, "A1", day(2023, 12, 1), "G", 5, 1, {{"NETFIYATD", 1}});
    hareket(2, "A1", day(2023, 12, 2), "C", 5, 1);
    // An opening of 0.001 is too small to list the card, so the test for an empty card cannot be
    // an exact comparison with 0.
    hareket(3, "A2", day(2023, 12, 3), "G", 0.001, 1, {{"NETFIYATD", 1}});
    // No movement in the period, but an opening of 3 at 2, worth 6, is enough to keep the card in
    // the list.
    hareket(4, "S3", day(2023, 12, 4), "G", 3, 1, {{"NETFIYATD", 2}, {"NETTUTARD", 6}});
    // Two boxes of 12 at 120 a box: 24 units at 10.
    hareket(5, "S1", day(2024, 1, 10), "G", 2, 12, {{"NETFIYATD", 120}, {"NETTUTARD", 240}});
    // A transfer line out of depot 01: left out without a depot, counted with it.
    hareket(6, "S1", day(2024, 1, 11), "C", 4, 1, {{"DEPOKODK", "02"}, {"FISTURU", "Depo Transfer"}});
    // In dollars at 30.
    rate("USD", day(2024, 1, 1), 30);
    // The amounts are turned into TL: 2 at 10 dollars at a rate of 30 is 600. The exit of one unit
    // then costs 300 and leaves 300.
    hareket(7, "S4", day(2024, 1, 12), "G", 2, 1, {{"NETFIYATD", 10}, {"NETTUTARD", 20}, {"DOVKOD", "USD"}});
    hareket(8, "S4", day(2024, 1, 13), "C", 1, 1);

    const auto rows = stokFifoEnvanter(db(), donem(QDate(2024, 1, 1), QDate(2024, 12, 31)), 2);
    ASSERT_EQ(codes(rows), QStringList({"S1", "S3", "S4"}));
    EXPECT_DOUBLE_EQ(rows[0].giris, 24);
    EXPECT_DOUBLE_EQ(rows[0].girisTutar, 240);
    EXPECT_DOUBLE_EQ(rows[0].girisFiyat, 10);
    // The transfer of 4 does not show here, since the request names no depot.
    EXPECT_DOUBLE_EQ(rows[0].cikis, 0);
    EXPECT_DOUBLE_EQ(rows[0].kapanisMiktar, 24);
    EXPECT_DOUBLE_EQ(rows[1].acilisMiktar, 3);
    EXPECT_DOUBLE_EQ(rows[1].acilisDeger, 6);
    EXPECT_DOUBLE_EQ(rows[1].giris, 0);
    EXPECT_DOUBLE_EQ(rows[2].girisTutar, 600);
    EXPECT_DOUBLE_EQ(rows[2].cikisMaliyet, 300);
    EXPECT_DOUBLE_EQ(rows[2].kapanisDeger, 300);

    FifoEnvanterIstegi depo = donem(QDate(2024, 1, 1), QDate(2024, 12, 31));
    // Seen from depot 01 the transfer is a real exit: 24 in, 4 out, 20 left.
    depo.suzgec.depo = "01";
    // A range with equal ends picks a single item.
    depo.suzgec.stokKod1 = depo.suzgec.stokKod2 = "S1";
    const auto d = stokFifoEnvanter(db(), depo, 2);
    ASSERT_EQ(codes(d), QStringList{"S1"});
    EXPECT_DOUBLE_EQ(d[0].cikis, 4);
    EXPECT_DOUBLE_EQ(d[0].kapanisMiktar, 20);

    // Ordered by name, and the special-code range of the lines.
    db().exec("UPDATE STOK SET CINSI = 'Aaa' WHERE STOKKOD = 'S4'");
    FifoEnvanterIstegi ad = donem(QDate(2024, 1, 1), QDate(2024, 12, 31));
    ad.adSirali = true;
    // The new name puts S4 ahead of S1 and S3, though its code is the last.
    EXPECT_EQ(codes(stokFifoEnvanter(db(), ad, 2)), QStringList({"S4", "S1", "S3"}));
    db().exec("UPDATE STOKHAR SET OZELKOD = 'K1' WHERE REFNO = 7");
    ad.suzgec.hOzelKod1 = "K1";
    EXPECT_EQ(codes(stokFifoEnvanter(db(), ad, 2)), QStringList{"S4"});
}

TEST_F(StokDegerlemeTest, PeriodicInventoryFormRefusesListsAndGoesBack)
{
    card("S1");
    alis(1, day(2024, 1, 5), 10, 5);
    TfStokBakiye_Fifo* f = keep(StokBakiye_FifoAc());
    EXPECT_EQ(f->windowTitle(), "Dönemsel Stok Envanter (FIFO)");
    EXPECT_EQ(f->edTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->edTarih2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(f->edDoviz->text(), "TL");
    // Printing and Excel stay disabled until there is a list to work on.
    EXPECT_FALSE(f->tbRapor1->isEnabled());
    EXPECT_FALSE(f->tbExcel->isEnabled());
    EXPECT_EQ(f->cxGrid1->gridDef().columns.size(), 20);

    // Each row spoils one field and leaves the other valid. The empty text parses to an invalid
    // QDate, which stands for a missing date, and a single space has to count as a blank currency.
    const struct {
        const char* tarih1;
        const char* doviz;
        const char* says;
    } refusals[] = {{"", "TL", "Dönem tarihi giriniz"},
                    {"01.01.2024", " ", "Rapor para cinsi belirtilmemiş"},
                    {"01.01.2024", "EUR", "Belirtilen döviz kodu bulunamadı"}};
    for (const auto& r : refusals) {
        // A refusal still leaves the form on the list page, only without rows. The list button is
        // disabled there and a click on it would do nothing, so each round goes back first.
        f->tbCikisClick();
        f->edTarih1->setDate(QDate::fromString(r.tarih1, "dd.MM.yyyy"));
        f->edDoviz->setText(r.doviz);
        dialogs.clear();
        f->tbListe->click();
        EXPECT_EQ(dialogs.texts(), QStringList{r.says});
        EXPECT_TRUE(f->listeSayfasinda());
        EXPECT_EQ(f->sonuc.RecordCount(), 0);
    }
    f->tbCikisClick();
    // Typed in small letters on purpose: the code must be found all the same and written back to
    // the field as "TL".
    f->edDoviz->setText("tl");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the form itself, where Enter has to do the work of the list button.
    QApplication::sendEvent(f, &enter);
    EXPECT_TRUE(f->listeSayfasinda());
    EXPECT_EQ(f->edDoviz->text(), "TL");
    EXPECT_EQ(f->tbCikis->text(), "Geri");
    EXPECT_TRUE(f->tbRapor1->isEnabled());
    EXPECT_FALSE(f->tbListe->isEnabled());
    ASSERT_EQ(f->sonuc.RecordCount(), 1);
    // With 10 bought at 5 and nothing sold, the entry amount and the closing value are both 50.
    EXPECT_EQ(f->sonuc.FieldByName("XDIGTUTAR").asFloat(), 50);
    EXPECT_EQ(f->sonuc.FieldByName("XDSBTUTAR").asFloat(), 50);
    EXPECT_EQ(f->lblKayit->text(), "Kayıt Sayısı : 1");
    EXPECT_EQ(f->windowTitle(), "Dönemsel Stok Envanter (FIFO)   (01.01.2024 00:00:00 - 31.12.2024 23:59:59)");

    // The row opens the stock status; the list prints under the caption; Excel and the layout.
    QStringList opened, printed, designs;
    QList<DataGrid*> exported;
    // The scoped recorders stand in for the real windows while they live, so they must stay in
    // named variables until the clicks below are done.
    ScopedFormOpener s1("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod;
        opened << kod;
        return nullptr;
    });
    auto s2 = formSeams().DBGridYazdir.scoped([&](DataGrid* g, const QString& t, const QString&) {
        printed << t + u'|' + QString::number(g->dataSet()->RecordCount());
    });
    auto s3 = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { exported << g; });
    auto s4 = formSeams().Tfrapharm_lst.scoped([&](QWidget*, const QString& c, const QString& k, const QString& n,
                                                   const QString& g) { designs << c + u'|' + k + u'|' + n + u'|' + g; });
    // Emitted by hand in place of a double click or Enter on the row.
    emit f->cxGrid1->activated();
    f->tbRapor1->click();
    f->tbExcel->click();
    f->tbDizayn->click();
    EXPECT_EQ(opened, QStringList{"S1"});
    EXPECT_EQ(printed, QStringList{f->windowTitle() + "|1"});
    EXPECT_EQ(exported, QList<DataGrid*>{f->cxGrid1});
    EXPECT_EQ(designs, QStringList{f->windowTitle() + "|L_STOKFIFO|01|L"});

    // Esc goes back to the query page, then closes the window.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f, &esc);
    EXPECT_FALSE(f->listeSayfasinda());
    EXPECT_EQ(f->tbCikis->text(), "     Çıkış     ");
    // Closing may delete the form, so it is watched through a QPointer, which turns null by
    // itself; the raw pointer could not be read afterwards.
    QPointer<TfStokBakiye_Fifo> alive(f);
    QApplication::sendEvent(f, &esc);
    // No event loop runs here, so a deletion requested with deleteLater has to be delivered by
    // hand. The check below accepts a deleted form as well as a hidden one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || alive->isHidden());
}

// Runs the same sales of S1, 5 units for 200, through each costing method. Only the cost and the
// profit may change between methods; the quantities, amounts and tax must stay the same.
TEST_F(StokDegerlemeTest, ProfitAndLossByTheThreeCostingMethods)
{
    card("S1", {{"GIRFIYAT", 12}, {"GIRPCNS", "USD"}, {"SGRUP1", "G1"}});
    card("S2");
    rate("USD", day(2024, 1, 1), 30);
    // Two rates inside the period show which one prices the card: the expected cost uses the later
    // 35, not 30.
    rate("USD", day(2024, 6, 1), 35);
    const Params fatura{{"KAYNAK", "F"}};
    // Two boxes of 5 for 100, and 10 more after the end date for 300.
    hareket(1, "S1", day(2024, 1, 10), "G", 2, 5, {{"KAYNAK", "F"}, {"TUTARTL", 100}, {"NETTUTAR", 100}});
    // Bought after the end date, so it may move the overall average but neither the date-checked
    // one nor the listed purchases.
    hareket(2, "S1", day(2025, 1, 10), "G", 10, 1, {{"KAYNAK", "F"}, {"TUTARTL", 300}, {"NETTUTAR", 300}});
    hareket(3, "S1", day(2024, 3, 10), "C", 5, 1, {{"KAYNAK", "F"}, {"NETTUTAR", 200}, {"KDV", 18}});
    // Not an invoice line: not counted.
    hareket(4, "S1", day(2024, 3, 11), "C", 7, 1, {{"KAYNAK", "I"}, {"NETTUTAR", 999}});
    // Sold, never bought.
    hareket(5, "S2", day(2024, 4, 1), "C", 3, 1, {{"KAYNAK", "F"}, {"NETTUTAR", 90}, {"KDV", 10}});
    KarZararIstegi r;
    r.tarih1 = QDate(2024, 1, 1);
    r.tarih2 = QDate(2024, 12, 31);
    // Over all purchases the average is 400 / 20 = 20 and the cost 100. Up to the end date it is
    // 100 / 10 = 10 and the cost 50. By the card it is 12 dollars at 35, so 5 units cost 2100 and
    // the profit is negative, 200 - 2100 = -1900.
    const struct {
        KarZararMaliyet m;
        double maliyet;
    } methods[] = {{KarZararMaliyet::OrtalamaTamami, 5 * 400.0 / 20},
                   {KarZararMaliyet::OrtalamaTarihKontrol, 5 * 100.0 / 10},
                   {KarZararMaliyet::KartAlisFiyati, 5 * 12 * 35.0}};
    for (const auto& m : methods) {
        r.maliyet = m.m;
        const auto rows = stokKarZarar(db(), r);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].stokKod, "S1");
        EXPECT_EQ(rows[0].sgrup1, "G1");
        EXPECT_DOUBLE_EQ(rows[0].alisTutar, 100);
        EXPECT_DOUBLE_EQ(rows[0].alisMiktar, 10);
        EXPECT_DOUBLE_EQ(rows[0].satisTutar, 200);
        EXPECT_DOUBLE_EQ(rows[0].satisMiktar, 5);
        // Tax is worked from the sale amount: 18 percent of 200 is 36.
        EXPECT_DOUBLE_EQ(rows[0].vergi, 36);
        EXPECT_DOUBLE_EQ(rows[0].satMaliyet, m.maliyet);
        EXPECT_DOUBLE_EQ(rows[0].kar, 200 - m.maliyet);
        // With no purchase and no card price there is no cost, so the whole sale of 90 counts as
        // profit.
        EXPECT_DOUBLE_EQ(rows[1].satMaliyet, 0);
        EXPECT_DOUBLE_EQ(rows[1].kar, 90);
        EXPECT_DOUBLE_EQ(rows[1].vergi, 9);
    }
    // The filters: the item range and the group.
    r.stokKod1 = "S2";
    EXPECT_EQ(stokKarZarar(db(), r).size(), 1u);
    // Cleared before the group is set, since the two filters together would match nothing: S2 is
    // not in G1.
    r.stokKod1.clear();
    r.grup = "G1";
    EXPECT_EQ(stokKarZarar(db(), r).size(), 1u);
}

TEST_F(StokDegerlemeTest, ProfitAndLossFormRefusesWithoutDatesAndPrintsUnderItsTitle)
{
    card("S1");
    // A sale without any purchase, so the profit expected further down is the full 50.
    hareket(1, "S1", day(2024, 2, 1), "C", 1, 1, {{"KAYNAK", "F"}, {"NETTUTAR", 50}});
    Tfstok_karzarar* f = keep(stok_karzararAc());
    EXPECT_EQ(f->windowTitle(), "Stok Kar Zarar Listesi");
    EXPECT_EQ(f->edTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->edTarih2->date(), QDate(2024, 3, 15));
    EXPECT_EQ(f->cbMaliyet->currentText(), "Ortalama (Tamamı)");
    EXPECT_EQ(f->cbMaliyet->itemText(1), "Ortalama (Tarih Kontrol) ");
    EXPECT_EQ(f->tbExcel->text(), "Excel Dökümü");

    // A null date must stop the list. Unlike the FIFO form, this one stays on its query page after
    // a refusal.
    f->edTarih2->setDate(QDate());
    dialogs.clear();
    f->tbListe->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Başlangıç ve bitiş tarihlerini giriniz"});
    EXPECT_FALSE(f->listeSayfasinda());

    f->edTarih2->setDate(QDate(2024, 3, 15));
    f->tbListe->click();
    ASSERT_TRUE(f->listeSayfasinda());
    ASSERT_EQ(f->sonuc.RecordCount(), 1);
    EXPECT_EQ(f->sonuc.FieldByName("KAR").asFloat(), 50);

    QStringList printed, cards;
    auto s1 = formSeams().DBGridYazdir.scoped([&](DataGrid*, const QString& t, const QString&) { printed << t; });
    ScopedFormOpener s2("Tfstok", [&](const FormOptions& o) -> QWidget* {
        // Flattens the request into one text, so that the filter, its bound value, the list and
        // the card type are compared together.
        cards << o.filtre + u'|' + vx::testing::boundValues(o) + u'|' + o.liste + u'|' + o.ek.value("StokTipi").toString();
        return nullptr;
    });
    // The print button asks for a title. The typed one becomes the caption, while cancelling, as
    // the second click does, must print nothing; hence one entry after two clicks.
    dialogs.answerInput("Şubat Kârı");
    f->tbRapor1->click();
    dialogs.cancelInput();
    f->tbRapor1->click();
    EXPECT_EQ(printed, QStringList{"Şubat Kârı"});
    emit f->cxGrid1->activated();
    EXPECT_EQ(cards, QStringList{"STOKKOD=:STOKKOD|STOKKOD=S1|1|M"});

    // "Excel Dökümü" hands over the list as it stands; the written sheet reads back.
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("karzarar.xlsx");
    // The seam receives only the grid. Writing the sheet here lets the test read back real cells
    // instead of just noting the call.
    auto s3 = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { writeGridXlsx(*g, xlsx, "Sheet1"); });
    f->tbExcel->click();
    const auto x = vx::testing::readXlsx(xlsx);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Stok Kodu");
    EXPECT_EQ(x.text("A2"), "S1");
    EXPECT_EQ(x.text("J1"), "Kar/Zarar");
    EXPECT_DOUBLE_EQ(x.text("J2").toDouble(), 50);
    // The cell has to be stored as a number and not as text, or a spreadsheet could not add it up.
    EXPECT_EQ(x.typeOf.value("J2"), "n");
}

// S1 with two units: 2 boxes of 12 at 120 a box, 6 single at 11, a return received of 2 and
// 10 sold; the card's prices 10 and 15, VAT 20 on every line.
class StokBakiyeTest : public StokDegerlemeTest {
protected:
    // In base units the lines bring in 24 + 6 + 2 = 32 and take out 10, leaving 22. The entries
    // are worth 240 + 66 + 30 = 336 and the sale 200. The tests below build on these sums, so
    // changing a line here changes their expected figures.
    StokBakiyeTest()
    {
        card("S1", {{"GIRFIYAT", 10}, {"SATFIYAT", 15}, {"GIRPCNS", "TL"}, {"SATPCNS", "TL"}, {"KDV", 20}});
        hareket(1, "S1", day(2024, 1, 5), "G", 2, 12, {{"NETFIYATD", 120}, {"NETTUTARD", 240}, {"KDV", 20}});
        hareket(2, "S1", day(2024, 1, 6), "G", 6, 1, {{"NETFIYATD", 11}, {"NETTUTARD", 66}, {"KDV", 20}});
        hareket(3, "S1", day(2024, 1, 7), "G", 2, 1,
                {{"FISTURU", "İade alınan"}, {"NETFIYATD", 15}, {"NETTUTARD", 30}, {"KDV", 20}});
        hareket(4, "S1", day(2024, 1, 8), "C", 10, 1, {{"NETFIYATD", 20}, {"NETTUTARD", 200}, {"KDV", 20}});
    }
    // The flag chooses between the inventory, which values what is left, and the balance list,
    // which totals entries and exits.
    static StokBakiyeIstegi istek(bool envanter, BakiyeMaliyet m)
    {
        StokBakiyeIstegi r;
        r.suzgec.arasinda = true;
        r.envanter = envanter;
        r.maliyet = m;
        r.doviz = "TL";
        return r;
    }
    // Passes a fixed date, so that the figures do not depend on the day the test is run.
    std::vector<StokBakiyeSatiri> run(const StokBakiyeIstegi& r) { return stokBakiyeHesapla(db(), r, day(2024, 3, 15), 2); }
    // Hides the base class's function of the same name, which takes FIFO rows; here the code sits
    // inside the card part of the row.
    static QStringList codes(const std::vector<StokBakiyeSatiri>& v)
    {
        QStringList out;
        for (const auto& r : v) out << r.kart.stokKod;
        return out;
    }
};

TEST_F(StokBakiyeTest, EachValuationSourceCountsBaseUnits)
{
    // The balance list: the card's prices per base unit, or the lines' values.
    auto kart = run(istek(false, BakiyeMaliyet::Kart));
    ASSERT_EQ(kart.size(), 1u);
    EXPECT_DOUBLE_EQ(kart[0].gMiktar, 32);
    EXPECT_DOUBLE_EQ(kart[0].cMiktar, 10);
    // The entries are valued at the card's purchase price, 32 x 10, and the exits at its sales
    // price, 10 x 15.
    EXPECT_DOUBLE_EQ(kart[0].girTop, 320);
    EXPECT_DOUBLE_EQ(kart[0].cikTop, 150);
    auto satirDegeri = run(istek(false, BakiyeMaliyet::Hareket));
    // From the lines themselves the totals are 336 and 200, the return received included.
    EXPECT_DOUBLE_EQ(satirDegeri[0].girTop, 336);
    EXPECT_DOUBLE_EQ(satirDegeri[0].cikTop, 200);

    // The inventory by the card: 10 a unit.
    auto e = run(istek(true, BakiyeMaliyet::Kart));
    EXPECT_DOUBLE_EQ(e[0].birimDeger, 10);
    // 22 left at the card's 10; the 10 sold cost the same 10 each.
    EXPECT_DOUBLE_EQ(e[0].bakiyeTutar(), 220);
    EXPECT_DOUBLE_EQ(e[0].satMaliyet, 100);
    // By the average: the return received is left out of the amount and the quantity.
    e = run(istek(true, BakiyeMaliyet::Hareket));
    // 240 + 66 = 306 over 24 + 6 = 30 units gives 10.2 a unit, so the 10 sold cost 102. The
    // balance itself still counts the returned 2.
    EXPECT_DOUBLE_EQ(e[0].birimFiyat, 306);
    EXPECT_DOUBLE_EQ(e[0].bakMik, 30);
    EXPECT_DOUBLE_EQ(e[0].birimDeger, 10.2);
    EXPECT_DOUBLE_EQ(e[0].satMaliyet, 102);
    EXPECT_DOUBLE_EQ(e[0].cikTop, 200);
    StokBakiyeIstegi haric = istek(true, BakiyeMaliyet::Hareket);
    haric.kdvHaric = true;
    e = run(haric);
    // Taking out 20 percent VAT turns 306 into 255, or 8.5 a unit. The card's own price is reduced
    // in the same way.
    EXPECT_DOUBLE_EQ(e[0].birimDeger, 306 / 1.2 / 30);
    EXPECT_DOUBLE_EQ(e[0].kart.girFiyat, 10 / 1.2);
    // By FIFO, without dates: at the day after the last movement, the exits since the first.
    e = run(istek(true, BakiyeMaliyet::Fifo));
    // FIFO does count the return. The 10 sold come from the first 24 at 10 and cost 100; what is
    // left is 14 at 10, 6 at 11 and 2 at 15, together 236.
    EXPECT_DOUBLE_EQ(e[0].birimFiyat, 236);
    EXPECT_DOUBLE_EQ(e[0].birimFiyatCik, 100);
    EXPECT_DOUBLE_EQ(e[0].birimDeger, 236.0 / 22);
    // Compared with a tolerance, because 236 / 22 has no exact value and multiplying it back by 22
    // may miss 236 slightly.
    EXPECT_NEAR(e[0].bakiyeTutar(), 236, 1e-9);
    EXPECT_DOUBLE_EQ(e[0].satMaliyet, 100);
    // Asks the database for the same two figures. T serves both as the valuation moment and as the
    // end of the exits, here the day after the last movement on 8 January.
    const auto fn = [this](const char* tur, const QDateTime& t, const QDateTime& b) {
        return db().scalar("SELECT FIFO_OrtFiyat('S1', :T, 'F', '', 0, :D, :B, :T, '', '', 'TL')",
                           {{"T", t}, {"D", tur}, {"B", b}})
            .toDouble();
    };
    EXPECT_NEAR(e[0].birimFiyat, fn("D", day(2024, 1, 9), day(2024, 1, 5)), 1e-9);
    EXPECT_NEAR(e[0].birimFiyatCik, fn("C", day(2024, 1, 9), day(2024, 1, 5)), 1e-9);

    // A card whose balance is 0 values nothing.
    hareket(5, "S1", day(2024, 1, 9), "C", 22, 1);
    StokBakiyeIstegi sifir = istek(true, BakiyeMaliyet::Fifo);
    // Without this the card, now at 0, would not be listed and e[0] would read past the end.
    sifir.bakiyesizler = true;
    e = run(sifir);
    EXPECT_DOUBLE_EQ(e[0].bakiye(), 0);
    EXPECT_DOUBLE_EQ(e[0].bakiyeTutar(), 0);
}

TEST_F(StokBakiyeTest, FiltersTransfersGuaranteeZeroBalancesCriticalLevelsAndOpenRanges)
{
    // A transfer line counts only under its depot; a guarantee exchange only where asked.
    hareket(5, "S1", day(2024, 1, 9), "C", 4, 1, {{"DEPOKODK", "02"}});
    hareket(6, "S1", day(2024, 1, 10), "G", 1, 1, {{"GARANTI", "E"}});
    // Together the cards cover each kind of balance: S1 positive, S2 exactly 0, S3 at -2 and S4 at
    // 3, under its critical level of 50.
    card("S2");
    hareket(7, "S2", day(2024, 1, 5), "G", 5, 1);
    hareket(8, "S2", day(2024, 1, 6), "C", 5, 1);
    card("S3");
    hareket(9, "S3", day(2024, 1, 6), "C", 2, 1);
    card("S4", {{"KRTSTOK", 50}});
    hareket(10, "S4", day(2024, 1, 6), "G", 3, 1);

    StokBakiyeIstegi r = istek(false, BakiyeMaliyet::Kart);
    auto rows = run(r);
    ASSERT_EQ(codes(rows), QStringList({"S1", "S3", "S4"}));
    // S1 has 33 in and 10 out, with the transfer of 4 left aside; naming depot 01 below brings it
    // in and gives 19.
    EXPECT_DOUBLE_EQ(rows[0].bakiye(), 23);
    r.suzgec.depo = "01";
    EXPECT_DOUBLE_EQ(run(r)[0].bakiye(), 19);
    r.suzgec.depo.clear();
    r.garanti = "E";
    EXPECT_EQ(codes(run(r)), QStringList{"S1"});
    EXPECT_DOUBLE_EQ(run(r)[0].bakiye(), 1);
    r.garanti = "H";
    EXPECT_DOUBLE_EQ(run(r)[0].bakiye(), 22);
    // The same request is used throughout, so each filter is reset before the next is tried.
    r.garanti.clear();

    // "Bakiyesizler" "E" lists S2, whose entries and exits cancel out.
    r.bakiyesizler = true;
    EXPECT_EQ(codes(run(r)), QStringList({"S1", "S2", "S3", "S4"}));
    r.bakiyesizler = false;
    // "Kritik Stok": S3 without a level only for its negative balance, S4 under its 50.
    r.kritik = true;
    EXPECT_EQ(codes(run(r)), QStringList({"S3", "S4"}));
    r.kritik = false;

    // Open-ended ranges: from S2 up, and up to S3 from nothing.
    r.suzgec.stokKod1 = "S2";
    // S2 lies inside the range but stays out for its balance of 0.
    EXPECT_EQ(codes(run(r)), QStringList({"S3", "S4"}));
    r.suzgec.stokKod1.clear();
    r.suzgec.stokKod2 = "S3";
    EXPECT_EQ(codes(run(r)), QStringList({"S1", "S3"}));
    // Dates: the to-date counts its whole day.
    r.suzgec.stokKod2.clear();
    hareket(11, "S4", QDateTime(QDate(2024, 1, 20), QTime(23, 30)), "G", 7, 1);
    // One day as both ends. The movement at 23:30 is counted, S4's earlier entry of 3 is not, and
    // S1 and S3 have no line on that day.
    r.tarih1 = QDate(2024, 1, 20);
    r.tarih2 = QDate(2024, 1, 20);
    rows = run(r);
    ASSERT_EQ(codes(rows), QStringList{"S4"});
    EXPECT_DOUBLE_EQ(rows[0].gMiktar, 7);
}

TEST_F(StokBakiyeTest, TheFormRefusesThenPrintsTheInventoryWithItsTypedValues)
{
    // The same form class serves both lists: true opens the inventory, false the balance list,
    // which has no FIFO choice and hides the box for leaving out VAT.
    TfStokBakiyeSor* f = keep(StokBakiyeSorAc(true));
    EXPECT_EQ(f->windowTitle(), "Stok Envanter");
    EXPECT_EQ(f->cbMaliyet->count(), 3);
    EXPECT_EQ(f->cbMaliyet->itemText(2), "Stok Hareket(FIFO)");
    EXPECT_FALSE(f->cbKritik->isEnabled());
    EXPECT_EQ(f->cbBakiyesiz->currentText(), "H");
    EXPECT_FALSE(f->cbKdvHaric->isHidden());
    TfStokBakiyeSor* liste = keep(StokBakiyeSorAc(false));
    EXPECT_EQ(liste->windowTitle(), "Stok Bakiye Listesi");
    EXPECT_EQ(liste->cbMaliyet->count(), 2);
    EXPECT_TRUE(liste->cbKdvHaric->isHidden());
    EXPECT_FALSE(liste->cbKurTarihi->isEnabled());

    QList<RaporYazdirIstegi> printed;
    // Records the print request instead of running it, so the report code and parameters can be
    // checked without any output.
    auto spy = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { printed << r; });
    // A blank and an unknown currency each raise one message and print nothing. The dialogs are
    // cleared every round, so the text checked after the loop belongs to EUR.
    for (const char* doviz : {" ", "EUR"}) {
        f->edDoviz->setText(doviz);
        dialogs.clear();
        f->ToolButton3->click();
        EXPECT_EQ(dialogs.texts().size(), 1);
    }
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen döviz kodu bulunamadı"});
    EXPECT_TRUE(printed.isEmpty());
    f->edDoviz->setText("tl");
    // Index 2 is the FIFO choice checked above, and it reaches the report as CTUR=F.
    f->cbMaliyet->setCurrentIndex(2);
    f->cbSatMaliyet->setChecked(true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // On this form Enter has to start the printing.
    QApplication::sendEvent(f, &enter);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].DizaynKodu, "stokenvanter");
    QStringList values;
    for (const auto& p : printed[0].Parametreler) values << p.Ad + u'=' + p.Deger.toString();
    // Compared as a whole list, so the order of the parameters counts too. The title carries the
    // currency's name, not the code that was typed.
    EXPECT_EQ(values, QStringList({"BASLIK=Stok Envanter (Türk Lirası)", "CTUR=F", "SATFIYAT=true"}));
    EXPECT_EQ(f->rapor()->RecordCount(), 1);
    EXPECT_NEAR(f->rapor()->FieldByName("BFIYAT").asFloat(), 236.0 / 22, 1e-9);
    EXPECT_EQ(f->rapor()->FieldByName("SATMALIYET").asFloat(), 100);
}

TEST_F(StokBakiyeTest, TheInventoryAndTheBalanceListReadBack)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("envanter.pdf");
    {
        auto print = vx::testing::printIntoPdf(pdf);
        TfStokBakiyeSor* f = keep(StokBakiyeSorAc(true));
        // Valued by the average of the lines, so the page must show 10,20 a unit and 22 x 10,20 =
        // 224,40.
        f->cbMaliyet->setCurrentIndex(1);
        f->ToolButton3->click();
        EXPECT_EQ(dialogs.texts(), QStringList());
    }
    QString text = vx::testing::pdfLines(pdf).join(u'\n');
    // Figures are searched for as printed, with a decimal comma.
    for (const char* s : {"Stok Envanter (Türk Lirası)", "S. Kodu", "Birim Fiyat", "Bakiye Tutar", "S1", "Ürün S1", "32,00",
                          "22,00", "10,20", "224,40", "Listelenen Kayıt Sayısı : 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The cost of goods sold only when asked for.
    EXPECT_FALSE(text.contains(QString::fromUtf8("Sat. Mal. Maliyeti"))) << text.toStdString();

    const QString pdf2 = dir.filePath("bakiye.pdf");
    {
        auto print = vx::testing::printIntoPdf(pdf2);
        TfStokBakiyeSor* g = keep(StokBakiyeSorAc(false));
        g->cbMaliyet->setCurrentIndex(1);
        g->ToolButton3->click();
    }
    text = vx::testing::pdfLines(pdf2).join(u'\n');
    // This list prints exits less entries as the balance amount: 200 - 336 = -136.
    for (const char* s : {"Stok Bakiye Listesi (Türk Lirası)", "Gir. Toplam", "Çık Toplam", "Bakiye Toplam", "336,00",
                          "200,00", "-136,00", "Listelenen Kayıt : 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(StokBakiyeTest, LinesSpeltInSmallLettersCountWithTheirCard)
{
    // The item code, the direction and the kind compare without case, as the database does,
    // with and without card conditions.
    hareket(5, "s1", day(2024, 1, 9), "g", 3, 1, {{"FISTURU", "alış"}, {"NETTUTARD", 33}, {"NETTUTAR", 33}});
    // Run with and without a card condition, since the small-letter line must be found either way.
    for (const bool kartKosulu : {false, true}) {
        SCOPED_TRACE(kartKosulu);
        StokBakiyeIstegi r = istek(false, BakiyeMaliyet::Hareket);
        if (kartKosulu) r.suzgec.stokKod1 = "S1";
        const auto rows = run(r);
        ASSERT_EQ(codes(rows), QStringList{"S1"});
        // The line spelt "s1" joins the card: 32 + 3 = 35 units and 336 + 33 = 369.
        EXPECT_DOUBLE_EQ(rows[0].gMiktar, 35);
        EXPECT_DOUBLE_EQ(rows[0].girTop, 369);
    }
    KarZararIstegi k;
    k.tarih1 = QDate(2024, 1, 1);
    k.tarih2 = QDate(2024, 12, 31);
    const auto kz = stokKarZarar(db(), k);
    ASSERT_EQ(kz.size(), 1u);
    // Either spelling may stand for the group, so the case is evened out before comparing.
    EXPECT_EQ(kz[0].stokKod.toUpper(), "S1");
    EXPECT_DOUBLE_EQ(kz[0].alisMiktar, 35);
    EXPECT_DOUBLE_EQ(kz[0].alisTutar, 33);
    EXPECT_DOUBLE_EQ(kz[0].satisMiktar, 10);
}

TEST_F(StokBakiyeTest, LineValuesInEachCurrencyAddUpWithAndWithoutRates)
{
    // Lines in a currency with rates (spelt twice), in the report's, in one without rates and
    // without a currency; valued in TL (no rates) and in USD (rates).
    card("S2", {{"GIRPCNS", "TL"}});
    rate("USD", day(2024, 1, 1), 30);
    hareket(11, "S2", day(2024, 1, 10), "G", 1, 1, {{"NETTUTARD", 10}, {"DOVKOD", "USD"}});
    hareket(12, "S2", day(2024, 1, 11), "G", 2, 1, {{"NETTUTARD", 5}, {"DOVKOD", "usd"}});
    hareket(13, "S2", day(2024, 1, 12), "G", 1, 1, {{"NETTUTARD", 7}, {"DOVKOD", "TL"}});
    // A null currency counts as TL: the 4 is added as it stands.
    hareket(14, "S2", day(2024, 1, 13), "C", 1, 1, {{"NETTUTARD", 4}, {"DOVKOD", QVariant()}});
    // EUR has no rate here, and the expected sums take its 2 one to one, like an amount in TL.
    hareket(15, "S2", day(2024, 1, 14), "C", 1, 1, {{"NETTUTARD", 2}, {"DOVKOD", "EUR"}});
    // In TL the entries are 10 x 30 + 5 x 30 + 7 = 457 and the exits 4 + 2 = 6. In dollars the 10
    // and 5 stay as they are and only the TL amounts are divided by 30. The last case also spells
    // the report currency in small letters.
    struct Case {
        const char* doviz;
        bool kartKosulu;
        double girTop, cikTop;
    };
    const Case cases[] = {
        {"TL", false, 300 + 150 + 7, 4 + 2},
        {"TL", true, 300 + 150 + 7, 4 + 2},
        {"USD", false, 10 + 5 + 7 / 30.0, (4 + 2) / 30.0},
        {"usd", true, 10 + 5 + 7 / 30.0, (4 + 2) / 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.doviz) + (c.kartKosulu ? " card" : ""));
        StokBakiyeIstegi r = istek(false, BakiyeMaliyet::Hareket);
        r.doviz = c.doviz;
        if (c.kartKosulu) r.suzgec.stokKod1 = "S2";
        const auto rows = run(r);
        // Looked up by code, because S1 comes first in the list when there is no card condition.
        const auto s2 = std::find_if(rows.begin(), rows.end(), [](const StokBakiyeSatiri& x) { return x.kart.stokKod == "S2"; });
        ASSERT_NE(s2, rows.end());
        EXPECT_EQ(codes(rows), c.kartKosulu ? QStringList{"S2"} : (QStringList{"S1", "S2"}));
        EXPECT_DOUBLE_EQ(s2->gMiktar, 4);
        EXPECT_DOUBLE_EQ(s2->cMiktar, 2);
        EXPECT_NEAR(s2->girTop, c.girTop, 1e-9);
        EXPECT_NEAR(s2->cikTop, c.cikTop, 1e-9);
        if (!c.kartKosulu) {
            EXPECT_DOUBLE_EQ(rows[0].gMiktar, 32);
            // The conversion has to reach the other card as well: S1's 336 TL becomes 11.2
            // dollars.
            EXPECT_NEAR(rows[0].girTop, QString(c.doviz) == "TL" ? 336 : 336 / 30.0, 1e-9);
        }
    }
}

} // namespace
