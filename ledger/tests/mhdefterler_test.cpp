/*
 * Tests the printed books of the ledger: journal, subsidiary ledger, general ledger and cash book,
 * along with the numbering of journal entries. The fixture writes vouchers into MHFISM and MHFISH;
 * the reading functions turn them into a head set, qryHes, and a line set, qryFis, which
 * satirlar() flattens to text. Other tests operate the query dialogs, capture the print request
 * and read the resulting PDF. Most figures concern the year 2026, with lines before it to be
 * carried forward and one late on its last day to check the end of the range.
 */
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "framework/datasetmodel.h"
#include "framework/unboundedits.h"
#include "ledger/mhkebirkasa.h"
#include "ledger/mhmuavindefteri.h"
#include "ledger/mhyevmiyedefteri.h"
#include "ledger/mhyevmiyenover.h"
#include "ledger/tests/ledgerfixture.h"
#include "reporting/tests/pdftext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;

namespace {

// One line of a test voucher. The data sets one of the two amounts and leaves the other at zero.
struct Kalem {
    const char* hesap;
    double borc, alacak;
};

// Holds the helpers that write vouchers and read the books. fis() writes a voucher with several
// lines; hat() writes a voucher with a single line, which suits the books that are followed line
// by line.
class Defterler : public vx::testing::LedgerTest {
public:
    Defterler()
    {
        firm.createTables({"STKFISTIP", "MHFISM"});
        // The print layouts are read from this table, so the PDF tests need these rows.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU LIKE 'R_MUH_%' OR RKODU = 'R_DEFTERI_KEBIR'");
        // Type 55 is the special voucher. The journal and the general ledger leave it out, the
        // subsidiary ledger includes it, and the numbering counts it too.
        for (auto [no, ad] : {std::pair{"51", "Açılış Fişi"}, {"54", "Mahsup Fişi"}, {"55", "Özel Fiş"}})
            insert("STKFISTIP", {{"FISNO", no}, {"FISKOD", ad}});
        // Accounts with a dot take the postings; the part before the dot is the main account under
        // which the books group them.
        accounts({"100", "100.01", "120", "120.01", "120.02", "320", "320.01", "600", "600.01"});
    }
    // A voucher with its lines in order (SATIRNO 1, 2 ...); the side follows the amount.
    void fis(int fisno, const char* tur, const QDateTime& tarih, std::initializer_list<Kalem> kalemler, double yevmiye = 0,
             const char* evrak = "")
    {
        // The head holds the type, date and journal number, and a journal number of 0 means that
        // none has been given yet.
        insert("MHFISM", {{"FISNO", fisno}, {"FISTURU", tur}, {"TARIH", tarih}, {"YEVMIYENO", yevmiye}, {"EVRAKNO", evrak}});
        int satir = 0;
        for (const Kalem& k : kalemler) {
            ++satir;
            insert("MHFISH", {{"REFNO", fisno * 100 + satir}, {"FISNO", fisno}, {"FISTURU", tur}, {"TARIH", tarih},
                              {"SATIRNO", satir}, {"BA", k.borc > 0 ? 0 : 1}, {"HESAPKODU", k.hesap},
                              {"BORCTL", k.borc}, {"ALACAKTL", k.alacak}, {"BORC", k.borc}, {"ALACAK", k.alacak}});
        }
    }
    // A moment in 2026. The hour serves to place a voucher late on a day, where a range that ends
    // at midnight would miss it.
    static QDateTime gun(int ay, int g, int saat = 0) { return QDateTime(QDate(2026, ay, g), QTime(saat, 0)); }
    // The year's vouchers: one before the range, a special one, three in it (the last on the last day late).
    void yil()
    {
        // Before the range and of an ordinary type, so its 40 on each side is what the books carry
        // forward.
        fis(1, "54", QDateTime(QDate(2025, 12, 31), QTime(10, 0)), {{"600.01", 40, 0}, {"100.01", 0, 40}});
        fis(2, "55", gun(1, 5), {{"600.01", 1000, 0}, {"100.01", 0, 1000}});
        fis(3, "55", QDateTime(QDate(2025, 6, 1), QTime(0, 0)), {{"600.01", 7, 0}, {"100.01", 0, 7}});
        // Debits of 100 + 50 + 25 meet a credit of 175. The voucher has a higher number than the
        // next one but an earlier date, which separates ordering by date from ordering by number.
        fis(5, "54", gun(3, 10),
            {{"100.01", 100, 0}, {"120.01", 50, 0}, {"120.02", 25, 0}, {"320.01", 0, 175}}, 0, "E-5");
        fis(4, "54", gun(3, 12), {{"600.01", 10, 0}, {"320.01", 0, 10}}, 12, "E-4");
        // At 23:00 on the last day of the range, and it must be included.
        fis(6, "51", gun(12, 31, 23), {{"100.01", 5, 0}, {"600.01", 0, 5}});
    }
    YevmiyeDefteri yevmiye(bool ust, int sayfa = 1)
    {
        // The defaults match the whole year 2026. ust asks for summary rows per main account,
        // sayfa is the number of the first page.
        YevmiyeSecim s;
        s.Bas = QDate(2026, 1, 1);
        s.Bit = QDate(2026, 12, 31);
        s.UstHesap = ust;
        s.Sayfa = sayfa;
        return yevmiyeDefteriOku(db(), s, raporDizayniOku(db(), QString::fromLatin1(kYevmiyeDefteriDizayn)));
    }
    // One "a|b|..." line a row of the named fields.
    static QStringList satirlar(DataSet& d, const QStringList& alanlar)
    {
        // Numeric fields go through QString::number, which drops trailing zeros, so 100.0 reads
        // 100, and an empty numeric field reads 0. Its default of six significant digits limits
        // this helper to small amounts: 1234567 would come out in exponent form.
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList c;
            for (const QString& a : alanlar) {
                const Field& f = d.FieldByName(a);
                const QVariant v = d.rowValue(r, f);
                c << (f.isNumeric() ? QString::number(v.toDouble()) : v.toString());
            }
            out << c.join(u'|');
        }
        return out;
    }
    // A line of its own voucher (the subsidiary ledger reads lines one by one).
    void hat(int refno, const char* hesap, const QDateTime& tarih, double borc, double alacak, const char* dov = "TL",
             const char* tur = "54")
    {
        // Voucher, line and document share one number: hat(3, ...) makes voucher 3 with line
        // reference 3 and document E3. Both amount columns hold the same figure even when the
        // currency is USD.
        insert("MHFISM", {{"FISNO", refno}, {"FISTURU", tur}, {"TARIH", tarih}, {"EVRAKNO", QStringLiteral("E%1").arg(refno)}});
        insert("MHFISH", {{"REFNO", refno}, {"FISNO", refno}, {"FISTURU", tur}, {"TARIH", tarih}, {"SATIRNO", 1},
                          {"BA", borc > 0 ? 0 : 1}, {"HESAPKODU", hesap}, {"DOVKOD", dov}, {"BORC", borc}, {"ALACAK", alacak},
                          {"BORCTL", borc}, {"ALACAKTL", alacak}});
    }
    // Data for the subsidiary ledger. 100.01 has an earlier line and two in 2026, 120.01 only an
    // earlier one, 320.01 only one in the range. The line of 600.01 lies after the range, so that
    // account is absent from the expected results.
    void muavinFisleri()
    {
        // Three accounts get a special code; the others have none and so fall outside a filter on
        // it.
        for (auto [k, o] : {std::pair{"100.01", "A"}, {"120.01", "B"}, {"320.01", "C"}})
            db().exec(QStringLiteral("UPDATE MHHESAPPLAN SET OZELKOD=:O WHERE HESAPKODU=:K"), {{"O", o}, {"K", k}});
        hat(1, "100.01", QDateTime(QDate(2025, 12, 1), QTime(0, 0)), 30, 0);
        hat(2, "100.01", gun(1, 10), 100, 0);
        hat(3, "100.01", gun(12, 31, 23), 0, 20, "USD", "55");
        hat(4, "120.01", QDateTime(QDate(2025, 3, 1), QTime(0, 0)), 15, 0, "USD");
        hat(5, "320.01", gun(12, 31, 10), 0, 50);
        hat(6, "600.01", QDateTime(QDate(2027, 1, 2), QTime(0, 0)), 9, 0);
    }
    MuavinDefteri muavin(const char* hBas, const char* hBit, const char* oBas, const char* oBit, const char* dov)
    {
        // The dates are fixed to 2026 and the remaining arguments are the filters. An empty
        // argument leaves its filter out, as the first case of the filter test shows.
        MuavinSecim s;
        s.Bas = QDate(2026, 1, 1);
        s.Bit = QDate(2026, 12, 31);
        s.HesapBas = QLatin1String(hBas);
        s.HesapBit = QLatin1String(hBit);
        s.OzelKodBas = QLatin1String(oBas);
        s.OzelKodBit = QLatin1String(oBit);
        s.DovKod = QLatin1String(dov);
        return muavinDefteriOku(db(), s);
    }
    QStringList yevmiyeNolari() { return rows(QStringLiteral("SELECT FISNO, YEVMIYENO FROM MHFISM ORDER BY FISNO")); }
};

TEST_F(Defterler, JournalEntriesAndSummaryRowsInTheMainAccountMode)
{
    yil();
    // With summary rows switched on.
    YevmiyeDefteri d = yevmiye(true);
    // By date: voucher 5 before voucher 4; the special vouchers and the one before the range stay out.
    EXPECT_EQ(satirlar(*d.qryHes, {"FISNO", "FISKOD", "YEVMIYENO", "EVRAKNO"}),
              (QStringList{"5|Mahsup Fişi|0|E-5", "4|Mahsup Fişi|12|E-4", "6|Açılış Fişi|0|"}));
    EXPECT_EQ(satirlar(*d.qryFis, {"FISNO", "SATIRNO", "XHESAPKODU", "ANA", "BORCTL", "ALACAKTL"}),
              (QStringList{"5|1|100|X|100|0", "5|1|100.01| |100|0", "5|2|120|X|75|0", "5|2|120.01| |50|0",
                           "5|3|120.02| |25|0", "5|4|  320|X|0|175", "5|4|  320.01| |0|175",
                           "4|1|600|X|10|0", "4|1|600.01| |10|0", "4|2|  320|X|0|10", "4|2|  320.01| |0|10",
                           "6|1|100|X|5|0", "6|1|100.01| |5|0", "6|2|  600|X|0|5", "6|2|  600.01| |0|5"}));
    // Carried forward: the line before the range, not the special voucher before it.
    EXPECT_DOUBLE_EQ(d.BakBorc, 40);
    // Voucher 3 also lies before the range, but its 7 is missing here because of its type.
    EXPECT_DOUBLE_EQ(d.BakAlacak, 40);
    // The page bands' figures count the summary rows only; the grand total sits on the first row.
    EXPECT_EQ(satirlar(*d.qryFis, {"DEVBORC", "TOPBORC", "TOPALACAK"}).first(), QStringLiteral("40|230|230"));
    // The totals run from the carried 40 through the summary rows: 40 + 100 + 75 + 10 + 5 = 230 on
    // the debit side, 40 + 175 + 10 + 5 = 230 on the credit side. Counting the detail lines as
    // well would double the year's part.
    EXPECT_EQ(satirlar(*d.qryFis, {"DEVBORC", "DEVALACAK"}).last(), QStringLiteral("230|230"));
    // Voucher 5 takes up seven rows, so index 7 is the first row of voucher 4, the one with number
    // 12. Vouchers without a number get no such text.
    EXPECT_EQ(satirlar(*d.qryFis, {"MADDE"}).mid(7, 1), QStringList{"Madde No : 12"});
    EXPECT_EQ(satirlar(*d.qryFis, {"MADDE"}).first(), QString());
}

TEST_F(Defterler, JournalLinesWithoutSummaryRowsAndTheFirstPageNumber)
{
    yil();
    YevmiyeDefteri d = yevmiye(false, 5);
    // The same lines without the X rows, and the first page number repeated on each row.
    EXPECT_EQ(satirlar(*d.qryFis, {"FISNO", "XHESAPKODU", "ANA", "BORCTL", "ALACAKTL", "SAYFA"}),
              (QStringList{"5|100.01| |100|0|5", "5|120.01| |50|0|5", "5|120.02| |25|0|5", "5|320.01| |0|175|5",
                           "4|600.01| |10|0|5", "4|320.01| |0|10|5", "6|100.01| |5|0|5", "6|600.01| |0|5|5"}));
    // Without summary rows the detail lines are counted instead, and the total of 230 is the same
    // as in the other mode.
    EXPECT_EQ(satirlar(*d.qryFis, {"TOPBORC", "TOPALACAK"}).first(), QStringLiteral("230|230"));
    // A first page number of zero or less is replaced by 1.
    for (int sayfa : {0, -3})
        EXPECT_EQ(satirlar(*yevmiye(false, sayfa).qryFis, {"SAYFA"}).first(), QStringLiteral("1")) << sayfa;
}

TEST_F(Defterler, JournalWithoutEarlierLinesCarriesNothing)
{
    fis(5, "54", gun(3, 10), {{"100.01", 100, 0}, {"320.01", 0, 100}});
    YevmiyeDefteri d = yevmiye(true);
    // Nothing lies before the range, and the carried amounts must then be zero.
    EXPECT_DOUBLE_EQ(d.BakBorc, 0);
    EXPECT_DOUBLE_EQ(d.BakAlacak, 0);
    EXPECT_EQ(satirlar(*d.qryFis, {"DEVBORC", "DEVALACAK"}).first(), QStringLiteral("0|0"));
}

TEST_F(Defterler, JournalLinesTakeTheirVoucherHeadWhateverItsDate)
{
    // Voucher 7's head is dated before the range, its lines inside it; voucher 8's lines have no head.
    fis(7, "54", gun(2, 1), {{"100.01", 30, 0}, {"320.01", 0, 30}}, 21, "E-7");
    // Moves only the head out of the range. The date of the lines decides, so the voucher still
    // appears, with the number and document of its head.
    db().exec(QStringLiteral("UPDATE MHFISM SET TARIH=:T WHERE FISNO=7"), {{"T", QDateTime(QDate(2025, 12, 20), QTime(0, 0))}});
    fis(8, "54", gun(2, 2), {{"100.01", 9, 0}, {"320.01", 0, 9}});
    // Lines without a head drop out of both sets, and the total below stays at 30 without their 9.
    db().exec(QStringLiteral("DELETE FROM MHFISM WHERE FISNO=8"));
    YevmiyeDefteri d = yevmiye(false);
    EXPECT_EQ(satirlar(*d.qryHes, {"FISNO", "YEVMIYENO", "EVRAKNO"}), QStringList{"7|21|E-7"});
    EXPECT_EQ(satirlar(*d.qryFis, {"FISNO", "XHESAPKODU", "YEVMIYENO", "EVRAKNO", "MADDE"}),
              (QStringList{"7|100.01|21|E-7|Madde No : 21", "7|320.01|21|E-7|Madde No : 21"}));
    EXPECT_EQ(satirlar(*d.qryFis, {"TOPBORC", "TOPALACAK"}).first(), QStringLiteral("30|30"));
}

TEST(DefterTutarlari, AmountsPrintAsTheGridShowsThem)
{
    // Where no text is given, only the agreement with the grid is tested. Those are rounding cases
    // such as 1.005, which a double cannot hold exactly, and a small negative amount that rounds
    // to zero.
    const std::pair<double, const char*> cases[] = {
        {0.01, "0,01"},          {0.125, nullptr},         {1.005, nullptr},     {2.675, nullptr},
        {999.994, "999,99"},      {999.995, nullptr},       {1000, "1.000,00"},   {1234.5, "1.234,50"},
        {1234567.891, "1.234.567,89"}, {-1234.5, "-1.234,50"}, {-0.001, nullptr}, {123456789012.37, "123.456.789.012,37"},
        {1e15 + 0.5, nullptr}};
    for (const auto& [v, beklenen] : cases) {
        const QString metin = defterTutarMetni(v);
        // The expected text comes from the grid's own formatter, so the book and the screen cannot
        // drift apart unnoticed.
        EXPECT_EQ(metin, DataSetModel::displayText(v, u'F', QStringLiteral(",0.00"))) << v;
        if (beklenen) EXPECT_EQ(metin, QString::fromLatin1(beklenen)) << v;
    }
    // The sign is not printed but chooses the suffix: a negative balance takes the second one, for
    // credit.
    EXPECT_EQ(defterBakiyeMetni(-25.5, QStringLiteral(" B"), QStringLiteral(" A")), QStringLiteral("25,50 A"));
    // The suffix depends on the rounded amount: 0.004 prints as zero and gets none.
    EXPECT_EQ(defterBakiyeMetni(0.004, QStringLiteral(" B"), QStringLiteral(" A")), QStringLiteral("0,00"));
}

TEST_F(Defterler, JournalPdfCarriesThePageTotalsFromPageToPage)
{
    fis(1, "54", QDateTime(QDate(2025, 12, 31), QTime(10, 0)), {{"600.01", 40, 0}, {"100.01", 0, 40}});
    // Enough entries for three pages.
    for (int i = 0; i < 40; ++i)
        fis(10 + i, "54", gun(2, 1 + i % 20), {{"100.01", 10 + i, 0}, {"120.01", 1, 0}, {"320.01", 0, 11 + i}}, 100 + i);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("yevmiye.pdf"));
    RaporYazdirIstegi seen;
    // Sends the print into the file and keeps a copy of the request in seen. The returned object
    // has to stay alive as long as the test prints.
    auto pdf = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) { seen = r; });
    auto* f = new TfmhYevmiyeDefteri_Sorgu;
    f->show();
    f->aDateEdit1->setDate(QDate(2026, 1, 1));
    f->aDateEdit2->setDate(QDate(2026, 12, 31));
    f->aCalcEdit1->setValue(5);
    f->BitBtn1->click();
    ASSERT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(seen.DizaynKodu, QStringLiteral("R_MUH_YEVMIYE_DEFTER"));
    QStringList parametreler;
    for (const RaporParametre& p : seen.Parametreler) parametreler << p.Ad + u'=' + p.Deger.toString();
    // The carried totals reach the layout as parameters, together with the mode and the first page
    // number entered above.
    EXPECT_EQ(parametreler, (QStringList{"aust=1", "fisbasim=0", "bakborc=40", "bakal=40", "tarihbasim=1", "sayfano=5"}));
    // The PDF's text has a form feed after each page, which is where it is cut into pages.
    const QStringList pages = vx::testing::pdfText(file).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    // Finds the first line that contains the label and returns it from the label onwards, so text
    // printed further left does not disturb the comparison. White space is reduced to single
    // blanks. A missing label gives an empty string.
    const auto line = [](const QString& page, const QString& start) {
        for (const QString& l : page.split(u'\n')) {
            const QString t = l.simplified();
            if (const qsizetype at = t.indexOf(start); at >= 0) return t.mid(at);
        }
        return QString();
    };
    EXPECT_TRUE(pages[0].contains(QStringLiteral("YEVMİYE DEFTERİ")));
    // Page numbering starts with the number typed in the dialog and goes on from there.
    EXPECT_EQ(line(pages[0], QStringLiteral("Sayfa")), QStringLiteral("Sayfa : 5"));
    EXPECT_EQ(line(pages[1], QStringLiteral("Sayfa")), QStringLiteral("Sayfa : 6"));
    EXPECT_EQ(line(pages[0], QStringLiteral("Devir")), QStringLiteral("Devir : 40,00 40,00"));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Madde No : 100")));
    // Each page's closing total is the next page's carried-forward total.
    for (int p = 0; p + 1 < pages.size(); ++p) {
        // Cutting off the two different labels leaves the bare amounts, which can then be compared
        // across the page break.
        const QString toplam = line(pages[p], QStringLiteral("Toplam")).mid(QStringLiteral("Toplam :").size());
        const QString devir = line(pages[p + 1], QStringLiteral("Devir")).mid(QStringLiteral("Devir :").size());
        EXPECT_FALSE(toplam.isEmpty());
        EXPECT_EQ(toplam, devir) << p;
    }
    // The last page closes with the grand total: 40 carried + the year's debits.
    double borc = 40;
    // Each entry has 10 + i on 100.01 and 1 on 120.01, so 11 + i in debits. Forty of them make 440
    // + 780 = 1,220, and with the 40 carried the book closes at 1.260,00 on both sides.
    for (int i = 0; i < 40; ++i) borc += 11 + i;
    EXPECT_EQ(line(pages.last(), QStringLiteral("Toplam")),
              QStringLiteral("Toplam : %1 %1").arg(QLocale(QLocale::Turkish).toString(borc, 'f', 2)));
    delete f;
}

TEST_F(Defterler, NumberingGivesConsecutiveNumbersByDateThenVoucher)
{
    yil();
    // Range 2026: vouchers 2 (55, 5 Jan), 5 (10 Mar), 4 (12 Mar), 6 (31 Dec late); 1 and 3 lie outside.
    insert("MHFISM", {{"FISNO", 7}, {"FISTURU", "54"}, {"TARIH", gun(3, 10)}, {"YEVMIYENO", 0}});
    // Voucher 7 has the same date as voucher 5, so the number decides between them: 2, 5, 7, 4 and
    // 6 become 20 to 24. The old number 12 of voucher 4 is overwritten, and the special voucher 2
    // is numbered too.
    ASSERT_EQ(yevmiyeNoVer(db(), QDate(2026, 1, 1), QDate(2026, 12, 31), 20), YevmiyeNoSonucu::Tamam);
    EXPECT_EQ(yevmiyeNolari(), (QStringList{"1|0", "2|20", "3|0", "4|23", "5|21", "6|24", "7|22"}));
    const SonYevmiye s = sonYevmiyeOku(db());
    EXPECT_EQ(s.No, 24);
    // The highest number is returned with the date of its voucher, here without the time of 23:00.
    EXPECT_EQ(s.Tarih, QDate(2026, 12, 31));
}

TEST_F(Defterler, NumberingRefusalsAndEmptyRange)
{
    struct Durum {
        const char* ad;
        QDate bas, bit;
        double ilk;
        YevmiyeNoSonucu sonuc;
    };
    // Held numbers are 8 on 2 January and 12 on 12 March; the voucher of 10 March has none.
    // Starting at 11 up to 11 March would give out 11 and 12, and 12 belongs to a voucher outside
    // the range, hence the refusal. Starting at 10 ends at 11 and goes through. The first number
    // is refused even when its holder lies inside the range.
    const Durum durumlar[] = {
        {"empty range completes", QDate(2027, 1, 1), QDate(2027, 12, 31), 50, YevmiyeNoSonucu::Tamam},
        {"first number held inside the range", QDate(2026, 1, 1), QDate(2026, 12, 31), 12, YevmiyeNoSonucu::Mevcut},
        {"first number held outside the range", QDate(2026, 3, 1), QDate(2026, 3, 11), 8, YevmiyeNoSonucu::Mevcut},
        {"a later number of the run held outside", QDate(2026, 1, 1), QDate(2026, 3, 11), 11, YevmiyeNoSonucu::Mevcut},
        {"run ending below the held number", QDate(2026, 1, 1), QDate(2026, 3, 11), 10, YevmiyeNoSonucu::Tamam},
    };
    for (const Durum& d : durumlar) {
        // Each case starts from the same three vouchers, since a completed run changes their
        // numbers.
        db().exec(QStringLiteral("DELETE FROM MHFISM"));
        db().exec(QStringLiteral("DELETE FROM MHFISH"));
        fis(1, "54", gun(1, 2), {{"100.01", 1, 0}}, 8);
        fis(4, "54", gun(3, 12), {{"100.01", 1, 0}}, 12);
        fis(5, "54", gun(3, 10), {{"100.01", 1, 0}});
        const QStringList once = yevmiyeNolari();
        EXPECT_EQ(yevmiyeNoVer(db(), d.bas, d.bit, d.ilk), d.sonuc) << d.ad;
        // A refused run must not have renumbered anything.
        if (d.sonuc == YevmiyeNoSonucu::Mevcut) EXPECT_EQ(yevmiyeNolari(), once) << d.ad;
    }
    // Reads the outcome of the last case in the table, so that case has to remain the last one.
    EXPECT_EQ(yevmiyeNolari(), (QStringList{"1|10", "4|12", "5|11"}));
}

TEST_F(Defterler, NumberingDialogAsksFirstAndAFailureLeavesEveryNumber)
{
    fis(1, "54", gun(1, 2), {{"100.01", 1, 0}});
    fis(2, "54", gun(1, 3), {{"100.01", 1, 0}});
    fis(3, "54", gun(1, 4), {{"100.01", 1, 0}}, 2);
    TfmhYevmiyeNo_Ver f;
    f.show();
    // The dialog proposes the next number: the highest is 2, so 3 is offered, with the date of the
    // voucher that holds 2.
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("2"));
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("3"));
    EXPECT_EQ(f.aDateEdit3->date(), QDate(2026, 1, 4));
    f.aDateEdit1->setDate(QDate(2026, 1, 1));
    f.aDateEdit2->setDate(QDate(2026, 1, 31));
    // Answers are queued before the click, because the question is asked while click() is running.
    dialogs.answer(mrNo);
    f.BitBtn1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Devam edecek misiniz?"});
    const QStringList once{"1|0", "2|0", "3|2"};
    EXPECT_EQ(yevmiyeNolari(), once);

    // The second voucher's update fails (a number the third still holds, refused by an
    // index of the test's own): the first keeps its old number too.
    db().exec(QStringLiteral("CREATE UNIQUE INDEX UX_YEVMIYE ON MHFISM (YEVMIYENO) WHERE YEVMIYENO > 0"));
    dialogs.clear();
    // Starting at 1, voucher 1 would take 1 and voucher 2 would take 2, which voucher 3 still
    // holds. A number held inside the range is checked only for the first voucher, so this run
    // gets as far as the updates and fails on the second.
    f.Edit2->setText(QStringLiteral("1"));
    dialogs.answer(mrYes);
    // The second answer closes the message that reports the outcome.
    dialogs.answer(mrOk);
    f.BitBtn1->click();
    ASSERT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join(u'/').toStdString();
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Devam edecek misiniz?"));
    // The server's wording differs by engine, so the test only rules out the success message.
    EXPECT_NE(dialogs.texts().value(1), QStringLiteral("Yevmiye numaralama işlemi tamamlanmıştır"));
    // The first update had gone through, and the unchanged list shows that it was undone with the
    // failed one.
    EXPECT_EQ(yevmiyeNolari(), once);

    // Held first number: refused with the message, nothing written.
    dialogs.clear();
    // Number 2 is now the first of the run, so the check before any update catches it.
    f.Edit2->setText(QStringLiteral("2"));
    dialogs.answer(mrYes);
    dialogs.answer(mrOk);
    f.BitBtn1->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Devam edecek misiniz?", "Yevmiye no mevcuttur"}));
    EXPECT_EQ(yevmiyeNolari(), once);
}

TEST_F(Defterler, NumberingDialogCompletes)
{
    fis(1, "54", gun(1, 2), {{"100.01", 1, 0}});
    fis(2, "55", gun(1, 3), {{"100.01", 1, 0}});
    TfmhYevmiyeNo_Ver f;
    f.show();
    // No voucher has a number yet, so the proposal starts at 1.
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("1"));
    f.aDateEdit1->setDate(QDate(2026, 1, 1));
    f.aDateEdit2->setDate(QDate(2026, 1, 31));
    dialogs.answer(mrYes);
    dialogs.answer(mrOk);
    f.BitBtn1->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Devam edecek misiniz?", "Yevmiye numaralama işlemi tamamlanmıştır"}));
    // Voucher 2 is of the special type and receives its number like the other.
    EXPECT_EQ(yevmiyeNolari(), (QStringList{"1|1", "2|2"}));
    // The fields are not read again after a run.
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("0"));
}

TEST_F(Defterler, SubsidiaryLedgerFiltersEachAloneAndTogether)
{
    muavinFisleri();
    struct Durum {
        const char *ad, *hBas, *hBit, *oBas, *oBit, *dov;
        QStringList hesaplar;
    };
    // Account, balance, debit and credit before the range. 320.01 has nothing earlier and is
    // listed with zeros because of its line in the range.
    const QStringList hepsi{"100.01|30|30|0", "120.01|15|15|0", "320.01|0|0|0"};
    // Codes are compared as text, so a lower bound of 320 includes 320.01. Under the currency
    // filter 320.01 disappears, having only a TL line, while 100.01 keeps its carried 30 although
    // that line is in TL: the filter does not reduce the carried balance.
    const Durum durumlar[] = {
        {"no filter", "", "", "", "", "", hepsi},
        {"account range", "120.01", "320.01", "", "", "", {"120.01|15|15|0", "320.01|0|0|0"}},
        {"account from only", "320", "", "", "", "", {"320.01|0|0|0"}},
        {"account to only", "", "120.01", "", "", "", {"100.01|30|30|0", "120.01|15|15|0"}},
        {"special code range", "", "", "B", "C", "", {"120.01|15|15|0", "320.01|0|0|0"}},
        {"special code from only", "", "", "B", "", "", {"120.01|15|15|0", "320.01|0|0|0"}},
        {"special code to only", "", "", "", "A", "", {"100.01|30|30|0"}},
        {"currency", "", "", "", "", "USD", {"100.01|30|30|0", "120.01|15|15|0"}},
        {"all together", "100", "120.99", "A", "B", "USD", {"100.01|30|30|0", "120.01|15|15|0"}},
    };
    for (const Durum& d : durumlar) {
        MuavinDefteri m = muavin(d.hBas, d.hBit, d.oBas, d.oBit, d.dov);
        EXPECT_EQ(satirlar(*m.qryHes, {"HESAPKODU", "BAKIYE", "BAKBORC", "BAKAL"}), d.hesaplar) << d.ad;
    }
    // The lines: the last day's late line in (a special voucher too), the filtered currency only.
    EXPECT_EQ(satirlar(*muavin("", "", "", "", "").qryFis, {"HESAPKODU", "EVRAKNO", "BORCMETNI", "ALACAKMETNI", "BAKIYEMETNI"}),
              (QStringList{"100.01|E2|100,00|0,00|130,00 (B)", "100.01|E3|0,00|20,00|110,00 (B)", "120.01||||",
                           "320.01|E5|0,00|50,00|50,00 (A)"}));
    // Only the dollar line E3 remains: 30 carried less 20 leaves 10, and the 100 of E2 is left
    // out. 120.01 has no line in the range and keeps one row with its carried balance alone.
    MuavinDefteri usd = muavin("", "", "", "", "USD");
    EXPECT_EQ(satirlar(*usd.qryFis, {"HESAPKODU", "EVRAKNO", "DEVBAKIYE", "BAKIYEMETNI", "TOPBORC", "TOPALACAK"}),
              (QStringList{"100.01|E3|30,00 (B)|10,00 (B)|30,00|20,00", "120.01||15,00 (B)||15,00|0,00"}));
}

TEST_F(Defterler, SubsidiaryLedgerPrintsTheFirmNameWithItsApostrophe)
{
    firm.createTables({"SERVIS"});
    // The apostrophe would end a quoted text early if the name were pasted into an expression, so
    // it has to come through to the print unchanged.
    insert("SERVIS", {{"FIRMAADI", "Ali'nin Gıda Ltd."}});
    muavinFisleri();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("muavin.pdf"));
    RaporYazdirIstegi seen;
    auto pdf = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) { seen = r; });
    TfmhMuavinDefteri_Sorgu f;
    // Set before show(), which fills the account fields from it.
    f.HesapKodu = QStringLiteral("100.01");
    f.show();
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("100.01"));
    f.Edit1->setText(QStringLiteral("100"));
    // Typing the first account copies it into the last one. The test therefore empties the second
    // field afterwards to get a range without an upper end.
    EXPECT_EQ(f.Edit2->text(), QStringLiteral("100"));
    f.Edit2->clear();
    f.aDateEdit1->setDate(QDate(2026, 1, 1));
    f.aDateEdit2->setDate(QDate(2026, 12, 31));
    f.BitBtn1->click();
    ASSERT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(seen.DizaynKodu, QStringLiteral("R_MUH_MUAVIN_DEFTERTL"));
    QStringList parametreler;
    for (const RaporParametre& p : seen.Parametreler) parametreler << p.Ad + u'=' + p.Deger.toString();
    EXPECT_EQ(parametreler, (QStringList{"sayfa=FALSE", "bastarih=01.01.2026", "bittarih=31.12.2026", "firma_adi=Ali'nin Gıda Ltd."}));
    const QStringList lines = vx::testing::pdfLines(file);
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Ali'nin Gıda Ltd."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("MUAVİN DEFTER")));
    EXPECT_TRUE(text.contains(QStringLiteral("Devreden Bakiye 30,00 0,00 30,00 (B)"))) << text.toStdString();
    // The total includes the carried amount: 30 + 100 = 130 in debits, 20 in credits, 110 left.
    EXPECT_TRUE(text.contains(QStringLiteral("Toplam 130,00 20,00 110,00 (B)"))) << text.toStdString();
    // The account with only earlier lines prints its head but no line, and is not counted.
    EXPECT_TRUE(text.contains(QStringLiteral("Listelenen kayıt : 3"))) << text.toStdString();
}

TEST_F(Defterler, GeneralLedgerBookRunningBalancesAndTotals)
{
    yil();
    // A main account without any line, which the book must still list.
    accounts({"700"});
    // A line with zero on both sides. It gets its own row and leaves the balance as it was.
    insert("MHFISH", {{"REFNO", 403}, {"FISNO", 4}, {"FISTURU", "54"}, {"TARIH", gun(3, 12)}, {"SATIRNO", 3}, {"BA", 1},
                      {"HESAPKODU", "320.01"}, {"BORCTL", 0}, {"ALACAKTL", 0}});
    KebirDefteri k = kebirDefteriOku(db(), QDate(2026, 1, 1), QDate(2026, 12, 31));
    // Only ordinary vouchers are carried forward, so 100 and 600 show the 40 of voucher 1 and not
    // the 7 of the special voucher 3.
    EXPECT_EQ(satirlar(*k.qryHes, {"HESAPKODU", "BAKBORC", "BAKAL"}),
              (QStringList{"100|0|40", "120|0|0", "320|0|0", "600|40|0", "700|0|0"}));
    // For 100 the balance starts at 40 credit, turns to 60 debit after 100 and ends at 65 after 5.
    // The totals of 105 and 40 include the carried amount and are repeated on each row of the
    // account. 700 has one row without line amounts.
    EXPECT_EQ(satirlar(*k.qryFis, {"HESAPKODU", "DEVBAKIYE", "BORCMETNI", "ALACAKMETNI", "BAKIYEMETNI", "TOPBORC", "TOPALACAK",
                                   "TOPBAKIYE"}),
              (QStringList{"100|40,00 A|100,00|0,00|60,00 B|105,00|40,00|65,00 B",
                           "100|40,00 A|5,00|0,00|65,00 B|105,00|40,00|65,00 B",
                           "120|0,00|50,00|0,00|50,00 B|75,00|0,00|75,00 B", "120|0,00|25,00|0,00|75,00 B|75,00|0,00|75,00 B",
                           "320|0,00|0,00|175,00|175,00 A|0,00|185,00|185,00 A",
                           "320|0,00|0,00|10,00|185,00 A|0,00|185,00|185,00 A",
                           "320|0,00|0,00|0,00|185,00 A|0,00|185,00|185,00 A",
                           "600|40,00 B|10,00|0,00|50,00 B|50,00|5,00|45,00 B",
                           "600|40,00 B|0,00|5,00|45,00 B|50,00|5,00|45,00 B", "700|0,00||||0,00|0,00|0,00"}));
    // Sums of the account totals: 105 + 75 + 50 = 230 in debits, 40 + 185 + 5 = 230 in credits.
    EXPECT_EQ(satirlar(*k.qryFis, {"GENBORC", "GENALACAK", "GENBAKIYE"}).first(), QStringLiteral("230,00|230,00|0,00"));
}

TEST_F(Defterler, GeneralLedgerBookPdfShowsEachMainAccountAndTheGrandTotal)
{
    yil();
    accounts({"700"});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kebir.pdf"));
    auto pdf = vx::testing::printIntoPdf(file);
    TfmhKebirDefteri_Sorgu f;
    f.show();
    f.aDateEdit1->setDate(QDate(2026, 1, 1));
    f.aDateEdit2->setDate(QDate(2026, 12, 31));
    f.BitBtn1->click();
    ASSERT_EQ(dialogs.texts(), QStringList{});
    const QString text = vx::testing::pdfLines(file).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("DEFTER-İ KEBİR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Başlangıç Tarihi : 01.01.2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Hesap Kodu : 700"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Toplam 105,00 40,00 65,00 B"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DEFTER-İ KEBİR GENEL TOPLAM 230,00 230,00 0,00"))) << text.toStdString();
}

TEST_F(Defterler, CashBookScopeDaysBalanceRowAndRefusals)
{
    accounts({"100.02", "100.03"});
    // The parameter names one cash account, but the scope is its main account: the dialog opens
    // with 100 and accepts other accounts below it.
    param("MUH_KASAKODU", "100.01");
    hat(1, "100.01", QDateTime(QDate(2025, 12, 1), QTime(0, 0)), 30, 0);
    hat(2, "100.01", gun(1, 10), 100, 0);
    hat(3, "100.01", gun(1, 10, 18), 0, 20, "USD");
    hat(4, "100.01", gun(2, 1), 0, 5);
    hat(5, "100.02", gun(1, 10), 7, 0);
    hat(6, "100.02", gun(1, 11), 9, 0, "TL", "55");
    // A main account takes in its sub-accounts, here 100.01 and 100.02.
    KasaDefteri ana = kasaDefteriOku(db(), QStringLiteral("100"), QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_TRUE(ana.Detay);
    // One head for each day and account that has lines. On 1 February 100.01 starts with 30 + 100
    // = 130 in debits and 20 in credits. There is none for 11 January, whose only line belongs to
    // a special voucher.
    EXPECT_EQ(satirlar(*ana.qryHes, {"HESAPKODU", "BAKB", "BAKA"}), (QStringList{"100.01|30|0", "100.02|0|0", "100.01|130|20"}));
    EXPECT_EQ(satirlar(*ana.qryFis, {"GUN", "HESAPKODU", "DEVBAKIYE", "BORCMETNI", "ALACAKMETNI", "BAKIYEMETNI"}),
              (QStringList{"10.01.2026|100.01|30,00 (B)|100,00|0,00|130,00 (B)",
                           "10.01.2026|100.01|30,00 (B)|0,00|20,00|110,00 (B)", "10.01.2026|100.02|0,00|7,00|0,00|7,00 (B)",
                           "01.02.2026|100.01|110,00 (B)|0,00|5,00|105,00 (B)"}));
    KasaDefteri alt = kasaDefteriOku(db(), QStringLiteral("100.02"), QDate(2026, 1, 1), QDate(2026, 12, 31));
    EXPECT_EQ(satirlar(*alt.qryHes, {"HESAPKODU", "BAKB"}), QStringList{"100.02|0"});
    // No day row: the one balance row of the code before the last day's end.
    KasaDefteri bos = kasaDefteriOku(db(), QStringLiteral("100.01"), QDate(2027, 1, 1), QDate(2027, 12, 31));
    EXPECT_FALSE(bos.Detay);
    // The row covers the lines up to the end of the range: 30 + 100 in debits, 20 + 5 in credits,
    // which leaves the 105 shown below.
    EXPECT_EQ(satirlar(*bos.qryHes, {"HESAPKODU", "BAKB", "BAKA"}), QStringList{"100.01|130|25"});
    EXPECT_EQ(satirlar(*bos.qryFis, {"DEVBAKIYE", "BAKIYEMETNI"}), QStringList{"105,00 (B)|"});

    struct Durum {
        const char* kod;
        QString mesaj;
    };
    // Nothing chosen, an account that is not a cash account, and one under the right main account
    // that the chart does not contain. Each has its own message.
    const Durum durumlar[] = {{"  ", "Lütfen hesap kodu seçiniz"},
                              {"120.01", "Lütfen kasa hesabı seçiniz"},
                              {"100.99", "100.99 hesap kodu hesap planında bulunamadı"}};
    TfmhKasaDefteri_Sorgu f;
    f.show();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("100"));
    int printed = 0;
    // Replaces printing with a counter, so the test can tell a refusal from a print without
    // producing a file.
    auto stub = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { ++printed; });
    for (const Durum& d : durumlar) {
        dialogs.clear();
        f.Edit1->setText(QLatin1String(d.kod));
        f.BitBtn1->click();
        EXPECT_EQ(dialogs.texts(), QStringList{d.mesaj}) << d.kod;
    }
    EXPECT_EQ(printed, 0);
    dialogs.clear();
    // In the chart but without any line: this is not an error, and the book is printed.
    f.Edit1->setText(QStringLiteral("100.03"));
    f.BitBtn1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(printed, 1);
}

TEST_F(Defterler, CashBookPdfShowsTheDaysCarriedForwardAndTheBalanceRow)
{
    param("MUH_KASAKODU", "100.01");
    hat(1, "100.01", QDateTime(QDate(2025, 12, 1), QTime(0, 0)), 30, 0);
    hat(2, "100.01", gun(1, 10), 100, 0);
    hat(3, "100.01", gun(2, 1), 0, 5);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kasa.pdf"));
    RaporYazdirIstegi seen;
    auto pdf = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) { seen = r; });
    TfmhKasaDefteri_Sorgu f;
    f.show();
    f.Edit1->setText(QStringLiteral("100.01"));
    f.aDateEdit1->setDate(QDate(2026, 1, 1));
    f.aDateEdit2->setDate(QDate(2026, 12, 31));
    f.BitBtn1->click();
    ASSERT_EQ(dialogs.texts(), QStringList{});
    QStringList parametreler;
    for (const RaporParametre& p : seen.Parametreler) parametreler << p.Ad + u'=' + p.Deger.toString();
    // detay tells the layout whether there are day rows to print.
    EXPECT_EQ(parametreler.mid(0, 2), (QStringList{"sayfa=FALSE", "detay=true"}));
    QString text = vx::testing::pdfLines(file).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("KASA DEFTERİ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Devreden Tutar 30,00 0,00 30,00 (B)"))) << text.toStdString();
    // The second day opens with the closing balance of the first, 30 + 100. The payment of 5 then
    // leaves the 125 checked next.
    EXPECT_TRUE(text.contains(QStringLiteral("Devreden Tutar 130,00 0,00 130,00 (B)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("125,00 (B)"))) << text.toStdString();

    // A year without lines: the balance row alone.
    f.aDateEdit1->setDate(QDate(2027, 1, 1));
    f.aDateEdit2->setDate(QDate(2027, 12, 31));
    // Prints into the same file again and replaces the request kept in seen.
    f.BitBtn1->click();
    EXPECT_EQ(parametreler.size(), 4);
    // Until here the list still holds the parameters of the first print.
    parametreler.clear();
    for (const RaporParametre& p : seen.Parametreler) parametreler << p.Ad + u'=' + p.Deger.toString();
    EXPECT_EQ(parametreler.value(1), QStringLiteral("detay=false"));
    text = vx::testing::pdfLines(file).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Devreden Tutar 130,00 5,00 125,00 (B)"))) << text.toStdString();
}

// The words of a printed PDF with the top of each, in points.
QList<std::pair<QString, double>> pdfWords(const QString& file)
{
    QList<std::pair<QString, double>> out;
    // Captures the top edge and the text of a word element in the box listing of pdftotext. The
    // text stays as written there, with characters such as & still escaped.
    static const QRegularExpression word(QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\"[^>]*>([^<]*)</word>"));
    // The last argument sends the listing to standard output instead of a file.
    const QString html = vx::testing::pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.push_back({m.captured(2), m.captured(1).toDouble()});
    }
    return out;
}

// Returns the first exact match in the listing's order. Positions count from the top of each page,
// so two results can only be subtracted when both words are on the same page. A missing word marks
// the test as failed and gives 0, which lets the rest run on.
double wordTop(const QList<std::pair<QString, double>>& words, const QString& w)
{
    for (const auto& [text, top] : words)
        if (text == w) return top;
    ADD_FAILURE() << w.toStdString() << " not printed";
    return 0;
}

// Each book with "ChkRapSayfa" on starts every main account / account / day on a page of its
// own (the first on the first page); off, they run on.
TEST_F(Defterler, BooksStartEachAccountOrDayOnANewPageWhenAsked)
{
    firm.createTables({"SERVIS"});
    yil();
    param("MUH_KASAKODU", "100.01");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("defter.pdf"));
    auto pdf = vx::testing::printIntoPdf(file);
    // Generic because the three dialogs are separate classes that merely share the names of their
    // date fields.
    const auto bas = [](auto& f) {
        f.aDateEdit1->setDate(QDate(2026, 1, 1));
        f.aDateEdit2->setDate(QDate(2026, 12, 31));
    };
    TfmhKebirDefteri_Sorgu kebir;
    kebir.show();
    bas(kebir);
    TfmhKasaDefteri_Sorgu kasa;
    kasa.show();
    bas(kasa);
    kasa.Edit1->setText(QStringLiteral("100.01"));
    TfmhMuavinDefteri_Sorgu muavin;
    muavin.show();
    bas(muavin);
    // What one book needs for the loop: the switch, the print button, a text to count and the
    // heads to expect.
    struct Defter {
        const char* ad;
        QCheckBox* sayfa;
        QToolButton* tamam;
        QString baslik;   // printed once per account or day
        QStringList ilk;  // the heads in print order
    };
    // The cash book has two days because 100.01 is used by vouchers 5 and 6 in the range; voucher
    // 2 is special and does not count.
    const Defter defterler[] = {
        {"kebir", kebir.ChkRapSayfa, kebir.BitBtn1, QStringLiteral("Hesap Kodu :"),
         {"Hesap Kodu : 100", "Hesap Kodu : 120", "Hesap Kodu : 320", "Hesap Kodu : 600"}},
        {"kasa", kasa.ChkRapSayfa, kasa.BitBtn1, QStringLiteral("Devreden Tutar"),
         {"10.03.2026", "31.12.2026"}},
        {"muavin", muavin.ChkRapSayfa, muavin.BitBtn1, QStringLiteral("Devreden Bakiye"),
         {"Hesap Kodu : 100.01", "Hesap Kodu : 120.01", "Hesap Kodu : 120.02", "Hesap Kodu : 320.01", "Hesap Kodu : 600.01"}},
    };
    for (const Defter& d : defterler) {
        // The file is overwritten by each print, so it is read before the next one starts.
        for (bool ayri : {true, false}) {
            d.sayfa->setChecked(ayri);
            dialogs.clear();
            d.tamam->click();
            ASSERT_EQ(dialogs.texts(), QStringList{}) << d.ad;
            const QStringList pages = vx::testing::pdfText(file).split(u'\f', Qt::SkipEmptyParts);
            const QString hepsi = pages.join(u'\n');
            for (const QString& h : d.ilk) EXPECT_TRUE(hepsi.contains(h)) << d.ad << ' ' << h.toStdString();
            if (ayri) {
                // Must hold before the loop below, which uses the page number as index into the
                // list of heads.
                ASSERT_EQ(pages.size(), d.ilk.size()) << d.ad << '\n' << hepsi.toStdString();
                for (qsizetype i = 0; i < pages.size(); ++i) {
                    // Counting the heading catches two accounts on one page, which a search for
                    // the expected head alone would not.
                    EXPECT_EQ(pages[i].count(d.baslik), 1) << d.ad << " page " << i + 1;
                    EXPECT_TRUE(pages[i].contains(d.ilk[i])) << d.ad << " page " << i + 1 << '\n' << pages[i].toStdString();
                }
            } else {
                // The data is small enough for one page, so a second page would mean that a break
                // was still made.
                EXPECT_EQ(pages.size(), 1) << d.ad;
                EXPECT_EQ(hepsi.count(d.baslik), d.ilk.size()) << d.ad;
            }
        }
    }
}

// Without day rows the cash book prints the balance row alone: no empty line under it, and
// no line counted.
TEST_F(Defterler, CashBookBalanceRowAloneHasNoEmptyLineUnderIt)
{
    param("MUH_KASAKODU", "100.01");
    hat(1, "100.01", QDateTime(QDate(2025, 12, 1), QTime(0, 0)), 30, 0);
    hat(2, "100.01", gun(2, 1), 0, 5);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kasa.pdf"));
    auto pdf = vx::testing::printIntoPdf(file);
    TfmhKasaDefteri_Sorgu f;
    f.show();
    f.Edit1->setText(QStringLiteral("100.01"));
    // Prints the cash book for one year and returns its words. The second call overwrites the file
    // of the first, so the text read at the end belongs to 2027.
    const auto aralik = [&](int yil) {
        f.aDateEdit1->setDate(QDate(yil, 1, 1));
        f.aDateEdit2->setDate(QDate(yil, 12, 31));
        f.BitBtn1->click();
        return pdfWords(file);
    };
    // The summary's line starts 26 units under the end of the last band above it: with one
    // line under the day row 62 − 42 + 16 + 26 units, without it 62 − 42 + 26 (at 0.75 pt a unit).
    const auto gap = [](const QList<std::pair<QString, double>>& w) {
        // Both words are found by their first occurrence, which suffices because each year prints
        // a single carried-forward row.
        return wordTop(w, QStringLiteral("Listelenen")) - wordTop(w, QStringLiteral("Devreden"));
    };
    const QList<std::pair<QString, double>> gunlu = aralik(2026);
    // 62 units at 0.75 point make 46.5 points.
    EXPECT_NEAR(gap(gunlu), (62 - 42 + 16 + 26) * 0.75, 1.0);
    const QList<std::pair<QString, double>> bakiye = aralik(2027);
    // Without the line it is 46 units or 34.5 points. The two cases lie 12 points apart, so a
    // tolerance of 1 cannot mix them up.
    EXPECT_NEAR(gap(bakiye), (62 - 42 + 26) * 0.75, 1.0);
    const QString text = vx::testing::pdfLines(file).join(u'\n');
    // The February payment lies before 2027 and is part of the carried amount: 30 less 5 leaves
    // 25.
    EXPECT_TRUE(text.contains(QStringLiteral("Devreden Tutar 30,00 5,00 25,00 (B)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Listelenen Kayıt : 0"))) << text.toStdString();
}

} // namespace
