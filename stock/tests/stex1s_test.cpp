#include "stock/stex1s.h"

#include "core/raporyazdir.h"
#include "core/dmderi.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "stock/tests/stokharfixture.h"

#include <QGroupBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class Stex1sTest : public vx::testing::StokHareketTest {
protected:
    Stex1sTest()
    {
        card("S1", {{"SGRUP1", "G1"}});
        card("S2", {{"SGRUP1", "G2"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu Ltd"}});
        insert("STKFIS", {{"FISNO", 1}, {"FISTURU", "Alış"}, {"EVRAKNO", "A-001"}});
        insert("IRSM", {{"FISNO", 5}, {"EVRAKNO", "IRS-5"}});
        // Before the year: the opening.
        hareket(1, "S1", day(2023, 12, 20), "G", 2, 12, {{"NETFIYATD", 120}, {"NETTUTARD", 240}, {"KODU", "C1"}});
        hareket(2, "S1", day(2023, 12, 21), "C", 4, 1, {{"DEPOKOD", "02"}});
        hareket(3, "S1", day(2023, 12, 22), "G", 3, 1, {{"FISNO", 0}, {"KAYNAK", "S"}}); // movement form: no document
        // The year.
        hareket(4, "S1", day(2024, 1, 1), "G", 10, 1, {{"NETFIYATD", 14}, {"NETTUTARD", 140}, {"RAFKODU", "R1"}});
        hareket(5, "S1", day(2024, 1, 1), "G", 10, 1,
                {{"NETFIYATD", 1}, {"NETTUTARD", 10}, {"DOVKOD", "USD"}, {"IFISNO", 5}, {"FISNO", 0}});
        hareket(6, "S1", QDateTime(QDate(2024, 6, 1), QTime(9, 0)), "C", 25, 1, {{"NETTUTARD", 500}, {"RAFKODU", "R1"}});
        hareket(7, "S1", QDateTime(QDate(2024, 12, 31), QTime(23, 30)), "C", 1, 1, {{"NETTUTARD", 30}});
        hareket(8, "S1", day(2025, 1, 1), "C", 1, 1); // after the range
        hareket(9, "S2", day(2024, 2, 1), "G", 1, 1, {{"NETTUTARD", 7}, {"NETFIYATD", 7}});
        rate("USD", day(2024, 1, 1), 30);
    }
    Tfstex1s* open(const QString& kod, bool fin) { return keep(stex1sAc(kod, fin)); }
    StokEkstreIstegi year(bool fin = false, bool fifo = false)
    {
        StokEkstreIstegi r;
        r.tarih1 = QDate(2024, 1, 1);
        r.tarih2 = QDate(2024, 12, 31);
        r.doviz = "TL";
        r.finansal = fin;
        r.fifo = fifo;
        return r;
    }
    QStringList run(const StokEkstreIstegi& r, const QStringList& columns)
    {
        DataSet d;
        stokEkstreSatirlari(db(), r, d);
        QStringList out;
        for (int i = 0; i < d.RecordCount(); ++i) {
            QStringList cells;
            for (const QString& c : columns) {
                const Field& f = d.FieldByName(c);
                const QVariant v = d.rowValue(i, f);
                if (!f.isNumeric()) cells << v.toString();
                else cells << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'g', 10));
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(Stex1sTest, RowsOpeningAndRunningBalanceWithAndWithoutFilters)
{
    const QStringList cols{"STOKKOD", "REFNO", "GC", "MIKTAR", "DEVIR", "BAKIYE", "EVRAKNO", "CFIRMA", "DEPOKOD"};
    // Every depot: the opening counts every line before the year (24 - 4 + 3), the from-date's
    // lines are listed, and the late line of the to-date is in; the next year's is not.
    EXPECT_EQ(run(year(), cols), QStringList({"S1|4|G|10|23|33|||01", "S1|5|G|10|23|43|IRS-5||01",
                                              "S1|6|C|25|23|18|||01", "S1|7|C|1|23|17|||01", "S2|9|G|1|0|1|||01"}));
    // Depot 01: the exit of depot 02 is out of the opening too.
    StokEkstreIstegi d = year();
    d.depo = "01";
    d.stokKod1 = d.stokKod2 = "S1";
    EXPECT_EQ(run(d, {"REFNO", "DEVIR", "BAKIYE"}), QStringList({"4|27|37", "5|27|47", "6|27|22", "7|27|21"}));
    // Shelf R1.
    d.raf = "R1";
    EXPECT_EQ(run(d, {"REFNO", "DEVIR", "BAKIYE"}), QStringList({"4|0|10", "6|0|-15"}));
    // Groups and a from-date of its own: a card with lines only inside has no opening.
    StokEkstreIstegi g = year();
    g.grup1 = g.grup2 = "G2";
    EXPECT_EQ(run(g, {"STOKKOD", "DEVIR", "BAKIYE"}), QStringList{"S2|0|1"});
    // The document numbers: the stock document's, else the waybill's; the account's name.
    DataSet rows;
    StokEkstreIstegi all = year();
    all.tarih1 = QDate(2023, 1, 1);
    stokEkstreSatirlari(db(), all, rows);
    ASSERT_TRUE(rows.Locate("REFNO", 1.0));
    EXPECT_EQ(rows.FieldByName("EVRAKNO").asString(), "A-001");
    EXPECT_EQ(rows.FieldByName("CFIRMA").asString(), "Anadolu Ltd");
    EXPECT_EQ(rows.FieldByName("MIKTAR").asFloat(), 24);
    // The amounts in the report currency.
    ASSERT_TRUE(rows.Locate("REFNO", 5.0));
    EXPECT_EQ(rows.FieldByName("TUTARD").asFloat(), 300);
    ASSERT_TRUE(rows.Locate("REFNO", 4.0));
    EXPECT_EQ(rows.FieldByName("TUTARD").asFloat(), 140);
}

TEST_F(Stex1sTest, CostsByRunningAverageAndByFifo)
{
    StokEkstreIstegi r = year(true, false);
    r.stokKod1 = r.stokKod2 = "S1";
    // Cost entries are the invoiced purchases: line 1 (24 units, 240) before the year,
    // line 4 (10 at 14); the waybill line 5 has no document and is no cost entry.
    // Opening value: (24 - 4) × 240 / 24 = 200.
    EXPECT_EQ(run(r, {"REFNO", "MALIYET", "BAKIYETUT", "MALIYETTUTAR", "BAKIYETUTARI"}),
              QStringList({"4|" + QString::number(380.0 / 34, 'g', 10) + "|200|0|340",
                           "5|" + QString::number(380.0 / 34, 'g', 10) + "|200|0|640",
                           "6|" + QString::number(380.0 / 34, 'g', 10) + "|200|" + QString::number(25 * 380.0 / 34, 'g', 10)
                               + "|" + QString::number(640 - 25 * 380.0 / 34, 'g', 10),
                           "7|" + QString::number(380.0 / 34, 'g', 10) + "|200|" + QString::number(380.0 / 34, 'g', 10)
                               + "|" + QString::number(640 - 26 * 380.0 / 34, 'g', 10)}));

    // FIFO: 4 went out of the 24 at 10 before the year; 25 more use the other 20 at 10, the
    // 3 of the movement form's purchase without a price and 2 at 14. The opening value is
    // that of what lay before the year, as the opening quantity is.
    r.fifo = true;
    EXPECT_EQ(run(r, {"REFNO", "MALIYET", "BIRIMMALIYET", "BAKIYETUT", "BAKIYETUTARI"}),
              QStringList({"4|0|0|200|340", "5|0|0|200|640", "6|228|9.12|200|412", "7|14|14|200|398"}));
}

TEST_F(Stex1sTest, TheThreeMessagesAndTheFilterPanel)
{
    QList<RaporYazdirIstegi> printed;
    auto spy = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { printed << r; });
    Tfstex1s* f = open("S1", false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stok Ekstre");
    EXPECT_EQ(f->edStokKod1->text(), "S1");
    EXPECT_EQ(f->edStokKod2->text(), "S1");
    EXPECT_EQ(f->edTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->edTarih2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(f->edDoviz->text(), "TL");
    EXPECT_TRUE(f->rgMaliyet->isHidden());
    EXPECT_EQ(f->ToolButton3->text(), "     &Liste    ");

    const struct {
        const char* doviz;
        const char* kod;
        const char* message;
    } cases[] = {
        {"  ", "S1", "Rapor para cinsi belirtilmemiş"},
        {"EUR", "S1", "Belirtilen döviz kodu bulunamadı"},
        {"TL", "YOK", "Şartlara uygun kayıt bulunamadı"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        f->edDoviz->setText(c.doviz);
        f->edStokKod1->setText(c.kod);
        f->edStokKod2->setText(c.kod);
        f->ToolButton3->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    }
    EXPECT_TRUE(printed.isEmpty());

    // A lower-case currency is taken upper-cased; the request carries typed values.
    dialogs.clear();
    f->edDoviz->setText("usd");
    f->edStokKod1->setText("S1");
    f->edStokKod2->setText("S1");
    f->edRaf->setText("R1");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f, &enter);
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(f->edDoviz->text(), "USD");
    EXPECT_EQ(printed[0].DizaynKodu, "StokEkstre");
    QStringList params;
    for (const RaporParametre& p : printed[0].Parametreler) params << p.Ad + u'=' + p.Deger.toString();
    EXPECT_EQ(params, QStringList({"BASLIK=Stok Ekstre Listesi (USD)", "TARIHARALIGI=01.01.2024 - 31.12.2024", "RAFKODU=R1"}));

    // The financial variant shows the cost type and picks its design by it.
    Tfstex1s* g = open(QString(), true);
    EXPECT_EQ(g->windowTitle(), "Stok Ekstre (Finansal)");
    EXPECT_FALSE(g->rgMaliyet->isHidden());
    EXPECT_TRUE(g->rbOrtalama->isChecked());
    EXPECT_EQ(g->edStokKod1->text(), "");
    g->ToolButton3->click();
    g->rbFifo->setChecked(true);
    g->ToolButton3->click();
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[1].DizaynKodu, "StokEkstreORT");
    EXPECT_EQ(printed[2].DizaynKodu, "StokEkstreFIFO");
    EXPECT_EQ(printed[2].Parametreler[0].Deger.toString(), "Finansal Stok Ekstresi(TL)");
}

TEST_F(Stex1sTest, ThePreviewReadsBack)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ekstre.pdf");
    auto print = vx::testing::printIntoPdf(pdf);
    Tfstex1s* f = open("S1", true);
    f->rbFifo->setChecked(true);
    f->ToolButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    const QStringList lines = vx::testing::pdfLines(pdf);
    const QString text = lines.join(u'\n');
    for (const char* s : {"Finansal Stok Ekstresi(TL)", "01.01.2024 - 31.12.2024", "Stok Kodu / Stok Adı : S1 / Ürün S1",
                          "Devir", "23,00", "Gir. Miktar", "Çık. Miktar", "Birim Maliyet", "Bakiye Tutar", "228,00",
                          "Listelenen Kayıt : 4"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

} // namespace

namespace {

// The words of the first page with their boxes, as poppler reads them back.
struct PdfWord {
    QString text;
    double x1, y1, x2;
};
QList<PdfWord> pdfWords(const QString& pdf)
{
    QList<PdfWord> out;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    const QString html = vx::testing::pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        out << PdfWord{w.captured(4), w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble()};
    }
    return out;
}

// The plain statement as printed: the item line has the page's width, the opening ("Devir")
// stands over the balance column, and no text runs into the next one.
TEST_F(Stex1sTest, ThePlainStatementKeepsItsTextsApart)
{
    dbDeri().DBConn->exec(QStringLiteral("UPDATE STOK SET CINSI = 'Galvanizli Çelik Bağlantı Elemanı M12 x 80 Tam Diş' "
                                         "WHERE STOKKOD = 'S1'"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ekstre.pdf");
    auto print = vx::testing::printIntoPdf(pdf);
    Tfstex1s* f = open("S1", false);
    QTest::mouseClick(f->ToolButton3, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList());
    const QStringList lines = vx::testing::pdfLines(pdf);
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QString::fromUtf8("Stok Kodu / Stok Adı : S1 / Galvanizli Çelik Bağlantı Elemanı M12 x 80 Tam Diş")))
        << text.toStdString();
    EXPECT_TRUE(lines.contains(QString::fromUtf8("Depo Kod : 01 Raf Kodu : Devir 23,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Tarih C.H. Kodu Firma Evrak No Gir. Miktar Çık. Miktar Bakiye Açıklama")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("01.06.2024 09:00 0,00 25,00 18,00")) << text.toStdString(); // date and time whole
    const QList<PdfWord> words = pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    // On each line every word ends before the next begins; the opening ends where "Bakiye" does.
    double devirEnd = 0, bakiyeEnd = 0;
    for (int i = 0; i < words.size(); ++i) {
        if (words[i].text == "23,00" && devirEnd == 0) devirEnd = words[i].x2;
        if (words[i].text == "Bakiye") bakiyeEnd = words[i].x2;
        if (i + 1 < words.size() && qAbs(words[i + 1].y1 - words[i].y1) < 1 && words[i + 1].x1 > words[i].x1) {
            EXPECT_LT(words[i].x2, words[i + 1].x1 + 0.5) << words[i].text.toStdString() << " runs into " << words[i + 1].text.toStdString();
        }
    }
    EXPECT_NEAR(devirEnd, bakiyeEnd, 2);
}

} // namespace
