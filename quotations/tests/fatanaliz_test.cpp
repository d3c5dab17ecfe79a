// The invoice analysis and list over the stock documents, and the customer turnover ranking:
// each filter alone, the month rows, the currency totals, the ranking's count and joins, and
// what the printed reports show.
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "quotations/caricirosira.h"
#include "quotations/fatanaliz.h"
#include "reporting/tests/pdftext.h"
#include "stock/stokanalizformu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

// GoogleTest finds this overload through the namespace of its argument, which for QString is the
// global one, so it has to stand outside the unnamed namespace below. Without it a failed
// comparison would print strings as lists of characters.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

// Seven stock documents and two account cards serve the whole suite. The expected totals are
// worked out from these rows, so changing one amount, date or account shifts figures in several
// tests.
class FatAnalizTest : public vx::testing::BusinessTest {
public:
    FatAnalizTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN",
                        "KULLANH", "KULLANHK", "OKOD", "KART", "STKFIS", "DOVIZ", "SERVIS"})
    {
        vx::testing::copyDeliveredRows(
            db(), "YRAPHARM", "RKODU IN ('R_FAT_FATANALIZ','R_FAT_FATLISTESI','L_CARICIROSIRA')");
        // The position matters: totals come back by index, so the TL sum is read from Doviz[0] and
        // the D sum from Doviz[1]. Code X of document 6 is not in the list.
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("D");
        session().DovizKodlari[2] = QStringLiteral("E");
        session().DovizKodlari[3] = QStringLiteral("S");
        session().TutarOndalik = 2;
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Birinci Ltd"}, {"OZELKOD1", "A"}, {"SEHIR", "İSTANBUL"}, {"SEMT", "Kadıköy"},
                        {"BOLGEKOD", "B1"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "İkinci AŞ"}, {"OZELKOD1", "B"}, {"SEHIR", "ANKARA"}});
        // C3 and C9 have no card.
        fis(1, "Satış", "C", day(2024, 1, 10), "F001", "C1", "TL", 18, 18, 100, 118, 118);
        fis(2, "Alış", "G", day(2024, 1, 20), "F002", "C2", "TL", 18, 9, 50, 59, 59);
        fis(3, "Satış", "C", day(2024, 2, 5), "F003", "C1", "D", 8, 8, 100, 108, 10);
        fis(4, "İade alınan", "G", day(2024, 2, 15), "F004", "C3", "TL", 18, 3.6, 20, 23.6, 23.6);
        fis(5, "İade verilen", "C", day(2023, 1, 25), "F005", "C2", "TL", 0, 0, 30, 30, 30);
        fis(6, "Satış", "C", day(2024, 3, 1), "F006", "C1", "X", 0, 0, 40, 40, 40);
        // Half past eleven at night: an end date of 20 February finds this document only if the
        // filter reaches to the end of that day.
        fis(7, "Satış", "C", day(2024, 2, 20, 23, 30), "F007", "C9", "TL", 0, 0, 300, 300, 300);
        // Only documents 1 and 2 get a dispatch date; the other five have none and drop out once a
        // dispatch bound is set.
        db().exec("UPDATE STKFIS SET SEVKTAR=:T, OZELKOD='X1' WHERE FISNO=1", {{"T", day(2024, 1, 11)}});
        db().exec("UPDATE STKFIS SET SEVKTAR=:T, OK1='K1', OK2='M2' WHERE FISNO=2", {{"T", day(2024, 1, 25)}});
    }
    // Deletes the forms before the base fixture goes. A QPointer turns null when its form is
    // already gone, and deleting null does nothing.
    ~FatAnalizTest() override
    {
        delete analiz.data();
        delete sira.data();
    }
    static QDateTime day(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi)); }
    // The last three amounts go to ARATUTAR, GENTOP and GENTOPC. For document 3 they are 100, 108
    // and 10, which shows which column a sum was taken from.
    void fis(double no, const char* tur, const char* gc, const QDateTime& tarih, const char* evrak, const char* kodu,
             const char* dov, double fkdv, double kdv, double ara, double gen, double genc)
    {
        insert("STKFIS", {{"FISNO", no}, {"FISTURU", tur}, {"GC", gc}, {"TARIH", tarih}, {"EVRAKNO", evrak}, {"KODU", kodu},
                          {"DOVKOD", dov}, {"FKDV", fkdv}, {"KDVTOP", kdv}, {"ARATUTAR", ara}, {"GENTOP", gen},
                          {"GENTOPC", genc}});
    }
    // Returns the numbers in row order, so a comparison checks the sorting along with the
    // selection.
    QStringList evraklar(const FatAnalizFiltre& f)
    {
        DataSet d;
        fatListYukle(d, db(), f, session().DovizKodlari);
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, d.FieldByName("EVRAKNO")).toString();
        return out;
    }
    // Doubles pass through QString::number with its default six significant digits, so binary
    // rounding in a difference such as 8 - 3.6 still reads 4.4. A null text comes out as an empty
    // cell.
    static QStringList satirlar(DataSet& d, const char* alanlar)
    {
        QStringList out;
        const QStringList a = QString::fromLatin1(alanlar).split(u',');
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList c;
            for (const QString& f : a) {
                const QVariant v = d.rowValue(r, d.FieldByName(f));
                c << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << c.join(u'|');
        }
        return out;
    }
    QPointer<TfFatAnaliz> analiz;
    QPointer<Tfcaricirosira> sira;
};

// Each filter of the panel alone, on the list of documents by date.
TEST_F(FatAnalizTest, EachFilterAloneSelectsItsDocuments)
{
    struct Case {
        const char* name;
        std::function<void(FatAnalizFiltre&)> set;
        QStringList expected;
    };
    const QStringList hepsi{"F005", "F001", "F002", "F003", "F004", "F007", "F006"};
    // A bound left unset keeps its side open. Kodu1 = C2 alone lets through F005 and F002 of C2,
    // F004 of C3 and F007 of C9; Ok21 = M alone finds F002, whose OK2 is M2. Taken as a real rate,
    // "0" would leave only F005, F007 and F006.
    const Case cases[] = {
        {"none", [](FatAnalizFiltre&) {}, hepsi},
        {"date, end only (its whole day)", [](FatAnalizFiltre& f) { f.Tarih2 = QDate(2024, 2, 20); },
         {"F005", "F001", "F002", "F003", "F004", "F007"}},
        {"date, start only", [](FatAnalizFiltre& f) { f.Tarih1 = QDate(2024, 2, 15); }, {"F004", "F007", "F006"}},
        {"date, both", [](FatAnalizFiltre& f) { f.Tarih1 = QDate(2024, 1, 1); f.Tarih2 = QDate(2024, 1, 31); },
         {"F001", "F002"}},
        {"dispatch date, end only", [](FatAnalizFiltre& f) { f.SevkTarih2 = QDate(2024, 1, 20); }, {"F001"}},
        {"document number, upper blank", [](FatAnalizFiltre& f) { f.EvrakNo1 = "F004"; }, {"F005", "F004", "F007", "F006"}},
        {"document number, lower blank", [](FatAnalizFiltre& f) { f.EvrakNo2 = "F002"; }, {"F001", "F002"}},
        {"special code 1", [](FatAnalizFiltre& f) { f.Ok11 = "K1"; f.Ok12 = "K1"; }, {"F002"}},
        {"special code 2", [](FatAnalizFiltre& f) { f.Ok21 = "M"; }, {"F002"}},
        {"account, upper blank", [](FatAnalizFiltre& f) { f.Kodu1 = "C2"; }, {"F005", "F002", "F004", "F007"}},
        {"account special code 1", [](FatAnalizFiltre& f) { f.OzelKod11 = "A"; f.OzelKod12 = "A"; },
         {"F001", "F003", "F006"}},
        {"a blank account special code joins the card: accounts without one drop out",
         [](FatAnalizFiltre& f) { f.OzelKod21 = " "; }, {"F005", "F001", "F002", "F003", "F006"}},
        {"movement special code", [](FatAnalizFiltre& f) { f.FatOzelKod1 = "X1"; f.FatOzelKod2 = "X1"; }, {"F001"}},
        {"currency", [](FatAnalizFiltre& f) { f.ParaCinsi = "D"; }, {"F003"}},
        {"kind", [](FatAnalizFiltre& f) { f.FaturaCinsi = "Satış"; }, {"F001", "F003", "F007", "F006"}},
        {"VAT rate 0 filters nothing", [](FatAnalizFiltre& f) { f.KdvOrani = "0"; }, hepsi},
        {"VAT rate 18", [](FatAnalizFiltre& f) { f.KdvOrani = "18"; }, {"F001", "F002", "F004"}},
        {"VAT rate 8", [](FatAnalizFiltre& f) { f.KdvOrani = "8"; }, {"F003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FatAnalizFiltre f;
        c.set(f);
        EXPECT_EQ(evraklar(f), c.expected);
    }
}

// One row per month number, the same month of two years folded; purchases, sales, returns
// and VAT apart; "Kdv Hariç" sums the subtotals.
TEST_F(FatAnalizTest, AnalysisFoldsTheMonthsAndSplitsTheAmounts)
{
    const char* alanlar = "AY,GKDV,CKDV,FKDV,GTOP,GITOP,CTOP,CITOP,FTOP";
    DataSet d;
    FatAnalizFiltre f;
    fatAnalizYukle(d, db(), f);
    // January by hand: F002 gives incoming VAT 9 and purchases 59, F001 gives outgoing VAT 18 and
    // sales 118, and F005 is the return of 30. FKDV is 18 - 9 = 9 and FTOP is 118 - 59 = 59, so
    // the return stays out of the difference. February sales are 108 + 300 = 408.
    EXPECT_EQ(satirlar(d, alanlar), (QStringList{"01-Ocak|9|18|9|59|0|118|30|59", "02-Şubat|3.6|8|4.4|0|23.6|408|0|408",
                                                 "03-Mart|0|0|0|0|0|40|0|40"}));
    // Subtotals replace the totals: January sales fall from 118 to 100 and February sales from 408
    // to 100 + 300 = 400, while the VAT columns stay as they were.
    f.KdvHaric = true;
    fatAnalizYukle(d, db(), f);
    EXPECT_EQ(satirlar(d, alanlar), (QStringList{"01-Ocak|9|18|9|50|0|100|30|50", "02-Şubat|3.6|8|4.4|0|20|400|0|400",
                                                 "03-Mart|0|0|0|0|0|40|0|40"}));
    // KdvHaric is still set, but F006 is 40 with or without VAT. One row after the third load into
    // the same dataset shows that loading replaces the earlier rows.
    f.Tarih1 = QDate(2024, 3, 1);
    fatAnalizYukle(d, db(), f);
    EXPECT_EQ(satirlar(d, "AY,CTOP"), QStringList{"03-Mart|40"});
}

// The incoming documents' amounts negated; GENTOPC summed per configured currency, a
// document of another currency only in the other sums.
TEST_F(FatAnalizTest, ListSignsTheAmountsAndTotalsPerCurrency)
{
    DataSet d;
    const FatListToplam t = fatListYukle(d, db(), FatAnalizFiltre{}, session().DovizKodlari);
    // F005 is a return with GC C and stays positive, while F004 is a return with GC G and turns
    // negative in ARATUTAR and GENTOPC. ALISFAT and SATISFAT carry the subtotal without a sign, in
    // one column or the other.
    EXPECT_EQ(satirlar(d, "EVRAKNO,FIRMA,ALISFAT,SATISFAT,ARATUTAR,GENTOPC"),
              (QStringList{"F005|İkinci AŞ|0|30|30|30", "F001|Birinci Ltd|0|100|100|118", "F002|İkinci AŞ|50|0|-50|-59",
                           "F003|Birinci Ltd|0|100|100|10", "F004||20|0|-20|-23.6", "F007||0|300|300|300",
                           "F006|Birinci Ltd|0|40|40|40"}));
    // The five TL documents give 30 + 118 - 59 - 23.6 + 300 = 365.4 from GENTOPC. F003 adds 10 to
    // D, and the 40 of F006 goes to no currency.
    EXPECT_NEAR(t.Doviz[0], 365.4, 1e-9);
    EXPECT_NEAR(t.Doviz[1], 10, 1e-9);
    EXPECT_EQ(t.Doviz[2], 0);
    EXPECT_EQ(t.Doviz[3], 0);
    // VAT is added without a sign: 18 + 9 + 8 + 3.6 = 38.6.
    EXPECT_NEAR(t.Kdv, 38.6, 1e-9);
    EXPECT_NEAR(t.Alis, 70, 1e-9);
    EXPECT_NEAR(t.Satis, 570, 1e-9);
    EXPECT_NEAR(t.AraTutar, 500, 1e-9);
}

// The two menu kinds on one form: captions, the kind drop-down only in the list, the
// default year, and the printed reports with the chart, the date range and the totals.
TEST_F(FatAnalizTest, TheFormPrintsTheAnalysisWithItsChartAndTheListWithItsTotals)
{
    analiz = FatAnalizAc("A");
    EXPECT_EQ(analiz->windowTitle(), "Fatura Analizi");
    EXPECT_TRUE(analiz->cmbFaturaCinsi->isHidden());
    ASSERT_TRUE(analiz->lblFaturaCinsi);
    EXPECT_TRUE(analiz->lblFaturaCinsi->isHidden());
    const int yil = QDate::currentDate().year();
    EXPECT_EQ(analiz->edTarih1->date(), QDate(yil, 1, 1));
    EXPECT_EQ(analiz->edTarih2->date(), QDate(yil, 12, 31));

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("analiz.pdf");
    RaporYazdirIstegi gorulen;
    // Filled inside the callback, because the request refers to its datasets by pointer and these
    // need not outlive the print.
    QByteArray grafik;
    {
        auto undo = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
            gorulen = r;
            for (const RaporVeri& v : r.Veriler)
                if (v.Ad == "frxDBGrafik") grafik = v.Veri->rowValue(0, 0).toByteArray();
        });
        analiz->edTarih1->setDate(QDate(2024, 1, 1));
        analiz->edTarih2->setDate(QDate(2024, 12, 31));
        analiz->ToolButton3->click();
    }
    EXPECT_EQ(gorulen.DizaynKodu, "R_FAT_FATANALIZ");
    EXPECT_TRUE(grafik.startsWith("\x89PNG")) << "the chart is a picture in the report";
    QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    EXPECT_TRUE(metin.contains("FATURA ANALİZ")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("Tarih Aralığı : 01.01.2024 - 31.12.2024")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("02-Şubat")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("408,00")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("01-Ocak")) << metin.toStdString();
    // Deleting clears the QPointer before it takes the list form. Overwriting it directly would
    // leave the first form out of reach of the fixture's destructor.
    delete analiz.data();

    analiz = FatAnalizAc("L");
    EXPECT_EQ(analiz->windowTitle(), "Fatura Listesi");
    EXPECT_FALSE(analiz->cmbFaturaCinsi->isHidden());
    // With no start date, sales up to 29 February are F001, F003 and F007. That makes 118 + 300 =
    // 418 in TL, 10 in D, a sales sum of 100 + 100 + 300 = 500 and three records.
    analiz->edTarih1->setDate(QDate());
    analiz->edTarih2->setDate(QDate(2024, 2, 29));
    analiz->cmbFaturaCinsi->setCurrentText("Satış");
    const QString pdf2 = tmp.filePath("liste.pdf");
    {
        auto undo = vx::testing::printIntoPdf(pdf2, [&](const RaporYazdirIstegi& r) { gorulen = r; });
        analiz->ToolButton3Click();
    }
    EXPECT_EQ(gorulen.DizaynKodu, "R_FAT_FATLISTESI");
    QHash<QString, QString> p;
    for (const RaporParametre& r : gorulen.Parametreler) p.insert(r.Ad, r.Deger.toString());
    EXPECT_EQ(p.value("DOVKOD1"), "TL");
    EXPECT_EQ(p.value("DOVTOP1"), "418,00");
    EXPECT_EQ(p.value("DOVTOP2"), "10,00");
    EXPECT_EQ(p.value("SATISTOPLAM"), "500,00");
    EXPECT_EQ(p.value("TARIHARALIGI"), "Tarih Aralığı :  / 29.02.2024");
    metin = vx::testing::pdfLines(pdf2).join(u'\n');
    EXPECT_TRUE(metin.contains("Fatura Listesi")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("F007")) << metin.toStdString();
    EXPECT_FALSE(metin.contains("F002")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("418,00")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("Kayıt Sayısı : 3")) << metin.toStdString();
}

// The first n accounts by total, an account without a card with empty name and place; the
// kind, the dates and the place conditions.
TEST_F(FatAnalizTest, RankingListsTheFirstNAccountsByTotal)
{
    struct Case {
        const char* name;
        std::function<void(CiroSiraIstegi&)> set;
        QStringList expected;
    };
    // The ranking adds GENTOP: C1 has 118 + 108 + 40 = 266, where GENTOPC would give 168. Up to 10
    // February both F006 and F007 fall away, which leaves C1 with 118 + 108 = 226. A city or
    // region condition drops C9, which has no card to match.
    const Case cases[] = {
        {"sales", [](CiroSiraIstegi&) {}, {"C9||||300", "C1|Birinci Ltd|İSTANBUL|Kadıköy|266"}},
        {"n = 1", [](CiroSiraIstegi& r) { r.Sayi = "1"; }, {"C9||||300"}},
        {"purchases", [](CiroSiraIstegi& r) { r.Tur = "Alış"; }, {"C2|İkinci AŞ|ANKARA||59"}},
        {"to-date", [](CiroSiraIstegi& r) { r.Tarih2 = QDate(2024, 2, 10); }, {"C1|Birinci Ltd|İSTANBUL|Kadıköy|226"}},
        {"city", [](CiroSiraIstegi& r) { r.Sehir = "İSTANBUL"; }, {"C1|Birinci Ltd|İSTANBUL|Kadıköy|266"}},
        {"district", [](CiroSiraIstegi& r) { r.Semt = "Moda"; }, {}},
        {"region", [](CiroSiraIstegi& r) { r.Bolge = "B1"; }, {"C1|Birinci Ltd|İSTANBUL|Kadıköy|266"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CiroSiraIstegi r;
        r.Sayi = "20";
        c.set(r);
        DataSet d;
        loadRows(d, db(), ciroSiraSorgusu(r), {"GENTOP"});
        EXPECT_EQ(satirlar(d, "KODU,FIRMA,SEHIR,SEMT,GENTOP"), c.expected);
    }
    CiroSiraIstegi bos;
    // A blank count is rejected while the query is being built, so it cannot turn into an
    // unlimited ranking.
    bos.Sayi = "";
    EXPECT_THROW(ciroSiraSorgusu(bos), std::exception);
}

// 25 accounts and n = 20 on the form: 20 rows largest first; "Geri" back; the print under the
// typed title, a quote kept; the export asks for no right.
TEST_F(FatAnalizTest, RankingFormListsPrintsAndExports)
{
    // Accounts K01 to K25 get totals of 1001 to 1025. The start date set below keeps out the seven
    // fixture documents, the latest of which is dated 1 March.
    for (int i = 1; i <= 25; ++i)
        fis(100 + i, "Satış", "C", day(2024, 4, 1), "R", qPrintable(QStringLiteral("K%1").arg(i, 2, 10, QChar(u'0'))), "TL",
            0, 0, i, 1000 + i, 1000 + i);
    sira = caricirosiraAc();
    EXPECT_EQ(sira->windowTitle(), "Müşteri Ciro Sıralamsı");
    EXPECT_EQ(sira->edSayi->text(), "20");
    EXPECT_FALSE(sira->tbRapor1->isEnabled());
    EXPECT_FALSE(sira->tbExcel->isEnabled());
    EXPECT_EQ(sira->tbExcel->text(), "Excel Dökümü");
    sira->edTarih1->setDate(QDate(2024, 4, 1));
    sira->tbListe->click();
    EXPECT_TRUE(sira->listeSayfasinda());
    EXPECT_EQ(sira->tbCikis->text(), "Geri");
    EXPECT_FALSE(sira->tbListe->isEnabled());
    // Ends the test on a wrong count, since rows 0 and 19 are read next. Counting down from K25,
    // row 19 is K06, and K01 to K05 are cut off.
    ASSERT_EQ(sira->sonuc.RecordCount(), 20);
    EXPECT_EQ(sira->sonuc.rowValue(0, sira->sonuc.FieldByName("KODU")).toString(), "K25");
    EXPECT_EQ(sira->sonuc.rowValue(19, sira->sonuc.FieldByName("KODU")).toString(), "K06");
    QStringList basliklar;
    for (const GridColumnDef& c : sira->cxGrid1->gridDef().columns) basliklar << c.caption;
    EXPECT_EQ(basliklar, (QStringList{"Cari Kod", "Firma", "Şehir", "Semt", "Bölge Kodu", "Toplam Tutar"}));

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("sira.pdf");
    {
        auto undo = vx::testing::printIntoPdf(pdf);
        // The answer has to be waiting before the click, which asks for the title while it runs.
        dialogs.answerInput(QStringLiteral("En iyi \"yirmi\" müşteri"));
        sira->tbRapor1->click();
    }
    const QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    EXPECT_TRUE(metin.contains("En iyi \"yirmi\" müşteri")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("K25")) << metin.toStdString();

    // Counts only calls that pass this form's own grid, so a result of 1 also shows that the right
    // grid was handed over.
    int disari = 0;
    auto undo = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { disari += g == sira->cxGrid1; });
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    // Drops the dialogs recorded during the print, so that the check below sees only what the
    // export shows.
    dialogs.clear();
    sira->tbExcel->click();
    EXPECT_EQ(disari, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();

    sira->tbCikis->click();
    EXPECT_FALSE(sira->listeSayfasinda());
    EXPECT_EQ(sira->tbCikis->text(), "Çıkış");
}

} // namespace
