/*
 * Checks what layout expressions print for a given document, and the text helpers beneath them.
 * The fixture builds a document in memory, adds the database rows that some words look up, and
 * keeps the data sets in sets and the page numbers and totals in st. printed() then passes a
 * single cell through parsing, evaluation and placement on a five-line page and returns the first
 * row, so the expected strings include alignment and cutting. The last tests call the word wrap
 * and number formatting functions directly, without a fixture.
 */
#include "reporting/layoutexpr.h"

#include "core/dataset/dataset.h"
#include "core/tests/businessfixture.h"
#include "core/u4yazi.h"
#include "reporting/formyazici.h"
#include "reporting/layout.h"
#include "reporting/pagecells.h"

#include <QRegularExpression>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

// A document held in memory: two lines, its header record, and the firm's rows that the
// vocabulary reads from the database.
class LayoutVocabulary : public vx::testing::BusinessTest {
protected:
    LayoutVocabulary() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "CARIHAR", "KUR", "STOK", "STOKHAR_SNO", "NOTYAZ", "ARZ"}) {}

    void SetUp() override
    {
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("USD");
        session().DovizKodlari[2] = QStringLiteral("EUR");

        lines.addField(QStringLiteral("STOKKOD"), u'V', 30);
        lines.addField(QStringLiteral("ACIKLAMA"), u'V', 60);
        lines.addField(QStringLiteral("MIKTAR"), u'F');
        lines.addField(QStringLiteral("FIYAT"), u'F');
        lines.addField(QStringLiteral("DOVKUR"), u'F');
        lines.addField(QStringLiteral("TUTARTL"), u'F');
        lines.addField(QStringLiteral("SIFIR"), u'F');
        lines.addField(QStringLiteral("BUYUK"), u'F');
        lines.addField(QStringLiteral("ADET"), u'I');
        lines.addField(QStringLiteral("REFNO"), u'F');
        lines.addField(QStringLiteral("STOKACIK"), u'T');
        lines.Open();
        // Rich text: \'e7 is ç in code page 1254 and each \par ends a line. Stripped, it reads
        // "Paslanmaz çelik vida" and "8 mm", and positions count in that plain text: character 11
        // is the ç. The second document line holds plain text in the same field.
        const char* rtf = "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Paslanmaz \\'e7elik vida\\par 8 mm\\par}";
        // Values follow the order of addField. From them the cases derive 12 × 1,18 = 14,16 for
        // CARP, 900 / 12 = 75 for mbirfiyat and BOLDB, 900 / 30 = 30 for BOLDBKUR and 12 + 2,5 =
        // 14,5 for TOPLA. REFNO 501 links the line to its serial numbers.
        addLine({"ST-01", "Vida M8 galvaniz", 12.0, 2.5, 30.0, 900.0, 0.0, 1234567.891, 3, 501.0, rtf});
        addLine({"O'NEIL", "Somun", 1.0, 4.0, 0.0, 4.0, 0.0, 0.0, 1, 502.0, "düz açıklama"});
        lines.First();

        head.addField(QStringLiteral("KODU"), u'V', 20);
        head.addField(QStringLiteral("FISNO"), u'V', 20);
        head.addField(QStringLiteral("TARIH"), u'D');
        head.addField(QStringLiteral("GENTOPC"), u'F');
        head.addField(QStringLiteral("ARATUTAR"), u'F');
        head.addField(QStringLiteral("GC"), u'C', 1);
        head.addField(QStringLiteral("ONAY"), u'V', 1);
        head.addField(QStringLiteral("SIFIR"), u'F');
        head.addField(QStringLiteral("BOSLUKLU"), u'V', 20);
        head.addField(QStringLiteral("SISNO"), u'V', 30);
        head.addField(QStringLiteral("BTARIH"), u'D');
        head.addField(QStringLiteral("AFIS"), u'F');
        head.addField(QStringLiteral("ACIKLAMA"), u'V', 60);
        head.Open();
        head.Append();
        // One value per field, in the order of the addField calls above; inserting a field in the
        // middle means inserting its value at the same place.
        const QVariantList hv{"K1", "A-17", day(2026, 12, 10), 1250.75, 100.0, "G", "E", 0.0, "  orta  ", "S1",
                              day(2026, 12, 10), 77.0, "Yıllık bakım ve kontrol hizmeti"};
        for (int i = 0; i < hv.size(); ++i) head.field(i).setValue(hv[i]);
        head.Post();

        // Just STKFIS is registered by name. The cases also reach the lines as GECFAT and the
        // header as SERFATURA, while an unknown name prints blank.
        sets.detail = &lines;
        sets.add(QStringLiteral("STKFIS"), &head);

        // The account stands at 1000 - 300 = 700 on side A, which SBAKIYE prints. OBAKIYE sets the
        // slip's 1250,75 against it and gives 550,75 on side B; OBAKIYE2 comes out 100 lower, the
        // amount of ARATUTAR.
        insert("CARIHAR", {{"CREFNO", 1}, {"KODU", "K1"}, {"BA", "A"}, {"TUTARTL", 1000.0}});
        insert("CARIHAR", {{"CREFNO", 2}, {"KODU", "K1"}, {"BA", "B"}, {"TUTARTL", 300.0}});
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2026, 12, 10)}, {"SATIS", 32.1234}});
        insert("KUR", {{"DOVKOD", "EUR"}, {"TARIH", day(2026, 12, 10)}, {"SATIS", 35.5}});
        insert("STOK", {{"STOKKOD", "ST-01"}, {"CINSI", "Paslanmaz Vida"}});
        insert("STOK", {{"STOKKOD", "O'NEIL"}, {"CINSI", "Tırnaklı Somun"}});
        // Stored in reverse, since SERINO must list SN-1 first: "SN-1,SN-2,", where characters 6
        // to 9 are SN-2.
        insert("STOKHAR_SNO", {{"STHARREFNO", 501.0}, {"SERINO", "SN-2"}});
        insert("STOKHAR_SNO", {{"STHARREFNO", 501.0}, {"SERINO", "SN-1"}});
        insert("STOKHAR_SNO", {{"STHARREFNO", 502.0}, {"SERINO", "SN-9"}});
        // The key joins AF~ to the slip's AFIS, 77. NOTNO starts at 000 while ARZNOT counts from
        // 1, so ARZNOT(2) reads 001.
        insert("NOTYAZ", {{"YAZIKODU", "AF~77"}, {"NOTNO", "000"}, {"YAZI", "birinci satır"}});
        insert("NOTYAZ", {{"YAZIKODU", "AF~77"}, {"NOTNO", "001"}, {"YAZI", "ikinci satır"}});
        insert("NOTYAZ", {{"YAZIKODU", "AF~78"}, {"NOTNO", "000"}, {"YAZI", "başka fiş"}});
        // Earlier visits of the same system, one of another system and the slip itself.
        insert("ARZ", {{"AFIS", 70.0}, {"KODU", "K1"}, {"SISNO", "S1"}, {"GTARIH", day(2026, 10, 1)}, {"TEKN", "ALİ"}});
        insert("ARZ", {{"AFIS", 75.0}, {"KODU", "K1"}, {"SISNO", "S1"}, {"GTARIH", day(2026, 11, 15)}, {"TEKN", "VELİ"},
                       {"BARIZ", "Kağıt sıkışıyor"}});
        insert("ARZ", {{"AFIS", 76.0}, {"KODU", "K1"}, {"SISNO", "S2"}, {"GTARIH", day(2026, 11, 30)}, {"TEKN", "CAN"}});
        // The slip's own row is dated a day before BTARIH, so a choice by date alone would pick
        // EMRE. The expected answer is VELİ from 15.11, since the later visit of 30.11 belongs to
        // system S2.
        insert("ARZ", {{"AFIS", 77.0}, {"KODU", "K1"}, {"SISNO", "S1"}, {"GTARIH", day(2026, 12, 9)}, {"TEKN", "EMRE"}});

        st.detail = &lines;
        st.master = &head;
        st.detSira = 1;
        // A middle page, so that both carry-over names print; on page 1 or 3 one of them would
        // stay blank.
        st.page = 2;
        st.pageCount = 3;
        st.runningTotal = 1500;
        st.pageStartTotal = 900;
        // ISKY and ISKT count these from 1: ISKY(1) is 10, ISKT(2) is 4,5, and a number outside
        // the list prints blank.
        st.discountRates = {10, 5};
        st.discountSums = {90, 4.5};
    }

    void addLine(const QVariantList& v)
    {
        lines.Append();
        for (int i = 0; i < v.size(); ++i) lines.field(i).setValue(v[i]);
        lines.Post();
    }

    // What one cell prints on line 1 of a page, from column 1.
    QString printed(const char* doktip, const char* saha, const char* dosya, int boy, int getdec)
    {
        // Builds by hand a layout with one cell on a page of five lines. BOY is the width, GETDEC
        // the decimals, DIKEY the column and YATAY the line.
        Layout l;
        l.header.XHEIGHT = 5;
        LayoutCell c;
        c.DOKTIP = QString::fromLatin1(doktip);
        c.kind = cellKindOf(c.DOKTIP);
        c.SAHA = QString::fromUtf8(saha);
        c.DOSYA = QString::fromLatin1(dosya);
        c.BOY = boy;
        c.GETDEC = getdec;
        c.DIKEY = 1;
        TFormYazici page;
        page.SayfaBoyu = 5;
        PageCells cells(l, sets, page);
        // A detail cell is parsed as one expression, while others are split at plus signs first.
        // That is why a quoted literal works in a header cell but counts as a missing field in a
        // detail cell.
        if (c.kind == CellKind::Detail) {
            c.YATAY = 1;
            cells.lineOffset = 0; // the record's first line
            c.parts << LayoutExpr::parse(c.SAHA);
            cells.placeDetailCell(c, st);
        } else {
            // A footer floats by the page's offset: 1 brings it back to its own line.
            c.YATAY = 1;
            cells.lineOffset = 1;
            c.parts = LayoutExpr::parseParts(c.SAHA);
            // A copy, so that moving a footer to the last page leaves st as the test set it.
            PageState s = st;
            if (footersOnLastPage && c.kind == CellKind::Footer) s.page = s.pageCount;
            cells.placeOtherCell(c, s);
        }
        QStringList rows;
        // Trimmed rows lose their trailing blanks: xbariz with width 6 cuts "Kağıt sıkışıyor" to
        // "Kağıt " and the case expects "Kağıt".
        page.SatirlariAl(rows, true);
        return rows.value(0);
    }

    // sets and st hold the addresses of lines and head, so they are declared after them and
    // destroyed before them.
    MemDataSet lines;
    MemDataSet head;
    NamedDataSets sets;
    PageState st;
    // When true, printed() shows a footer as if the last page were reached; otherwise st.page
    // decides.
    bool footersOnLastPage = false;
};

// Gives the wording that the amount function f itself produces, so the cases prove which function
// a word calls, not how the amount is spelled.
QString words(void (*f)(QString&, double, bool), double v)
{
    QString s;
    f(s, v, true);
    return s;
}

} // namespace

TEST_F(LayoutVocabulary, EveryWordPrintsWhatTheCellAsks)
{
    struct Case {
        const char* doktip;
        const char* saha;
        const char* dosya;
        int boy, getdec;
        QString expected;
    };
    const QList<Case> cases = {
        // Detail cells
        {"H", "DETSIRA", "GECFAT", 3, 0, "  1"},
        {"H", "DETSAYI", "GECFAT", 0, 0, "2"},
        {"H", "CARP(MIKTAR;1,18)", "GECFAT", 8, 2, "   14,16"},
        {"H", "CARPDB(MIKTAR;FIYAT)", "GECFAT", 0, 2, "30,00"},
        {"H", "BOLDB(TUTARTL;MIKTAR)", "GECFAT", 0, 2, "75,00"},
        {"H", "BOLDB(TUTARTL;SIFIR)", "GECFAT", 10, 2, ""},
        {"H", "BOLDBKUR(TUTARTL)", "GECFAT", 0, 2, "30,00"},
        {"H", "TOPLA(MIKTAR;FIYAT)", "GECFAT", 0, 1, "14,5"},
        {"H", "SUBSTR(ACIKLAMA,6,2)", "GECFAT", 0, 0, "M8"},
        {"H", "substr( ACIKLAMA , 1 , 4 )", "GECFAT", 0, 0, "Vida"},
        {"H", "SUBSTR(STOKACIK,11,5)", "GECFAT", 0, 0, "çelik"},
        {"H", "XSUBSTR(ACIKLAMA,1,10)", "GECFAT", 0, 0, "Vida M8"},
        {"H", "XSUBSTR(ACIKLAMA,2,10)", "GECFAT", 0, 0, "galvaniz"},
        {"H", "XSUBSTR(ACIKLAMA,6,10)", "GECFAT", 0, 0, ""},
        {"H", "XSUBSTR(STOKACIK,2,12)", "GECFAT", 0, 0, "çelik vida 8"},
        {"H", "BSUBSTR(STOKACIK,1,30)", "GECFAT", 0, 0, "Paslanmaz çelik vida"},
        {"H", "BSUBSTR(STOKACIK,2,30)", "GECFAT", 0, 0, "8 mm"},
        {"H", "BSUBSTR(STOKACIK,3,30)", "GECFAT", 0, 0, ""},
        {"H", "SERINO(1,20)", "GECFAT", 0, 0, "SN-1,SN-2,"},
        {"H", "SERINO(6,4)", "GECFAT", 0, 0, "SN-2"},
        {"H", "SAHABUL(STOK,CINSI)", "GECFAT", 0, 0, "Paslanmaz Vida"},
        {"H", "SAHABUL(STOKYOK,CINSI)", "GECFAT", 0, 0, ""},
        {"H", "SAHABUL(STOK,YOKALAN)", "GECFAT", 0, 0, ""},
        {"H", "SAHABUL(STOK,CINSI FROM STOK --)", "GECFAT", 0, 0, ""},
        {"H", "mbirfiyat", "GECFAT", 8, 2, "   75,00"},
        {"H", "MIKTAR", "GECFAT", 6, 2, " 12,00"},
        {"H", "ADET", "GECFAT", 4, 0, "   3"},
        {"H", "ACIKLAMA", "GECFAT", 4, 0, "Vida"},
        {"H", "ACIKLAMA", "gecfat", 0, 0, "Vida M8 galvaniz"},
        {"H", "ACIKLAMA", "YOKTABLO", 0, 0, ""},
        // Numbers that do not fit BOY print as its width of "#", never cut.
        {"H", "BUYUK", "GECFAT", 8, 2, "########"},
        {"H", "BUYUK", "GECFAT", 12, 2, "1.234.567,89"},
        {"H", "BUYUK", "GECFAT", 0, 0, "1.234.568"},
        {"H", "BUYUK", "GECFAT", 14, 3, " 1.234.567,891"},
        // Header cells
        {"", "'Fatura No: '+FISNO", "STKFIS", 0, 0, "Fatura No: A-17"},
        {"", "\"Çift tırnak\"", "", 0, 0, "Çift tırnak"},
        {"", "'Kod:'+KODU+'/'+FISNO", "STKFIS", 0, 0, "Kod:K1/A-17"},
        // A "+" inside a quoted literal is the literal's.
        {"", "'A+B: '+FISNO", "STKFIS", 0, 0, "A+B: A-17"},
        {"", "\"1+1=\"+'+'+KODU", "STKFIS", 0, 0, "1+1=+K1"},
        {"", "FISNO", "SERFATURA", 0, 0, "A-17"},
        {"", "FISNO", "YOKTABLO", 0, 0, ""},
        {"", "IFX(ONAY,E)", "STKFIS", 0, 0, "X"},
        {"", "IFX(ONAY,H)", "STKFIS", 0, 0, ""},
        {"", "IFNOTNULL(GENTOPC,'Var')", "STKFIS", 0, 0, "Var"},
        {"", "IFNOTNULL(SIFIR,'Var')", "STKFIS", 0, 0, ""},
        {"", "IFNOTNULL(GENTOPC,ARATUTAR)", "STKFIS", 8, 2, "  100,00"},
        {"", "ALLTRIM(BOSLUKLU)+'|'", "STKFIS", 0, 0, "orta|"},
        {"", "PARAYAZ(GENTOPC)", "STKFIS", 0, 0, "BİNİKİYÜZELLİ"},
        {"", "PARAYAZTL(GENTOPC)", "STKFIS", 0, 0, words(u4TutarYaziylaTl, 1250.75)},
        {"", "PARAYAZEURO(GENTOPC)", "STKFIS", 0, 0, words(u4TutarYaziylaEuro, 1250.75)},
        {"", "PARAYAZDOLAR(GENTOPC)", "STKFIS", 0, 0, words(u4TutarYaziylaDolar, 1250.75)},
        {"", "DETSAYI", "", 0, 0, "2"},
        {"", "CARP(GENTOPC;2)", "STKFIS", 0, 2, "2.501,50"},
        {"", "GENTOPC", "STKFIS", 10, 2, "  1.250,75"},
        {"", "TARIH", "STKFIS", 0, 0, "10.12.2026"},
        {"", "SUBSTR(FISNO,1,1)", "STKFIS", 0, 0, "A"},
        {"", "XSUBSTR(ACIKLAMA,2,12)", "STKFIS", 0, 0, "ve kontrol"},
        {"", "SAHABUL(STOK,CINSI)", "", 0, 0, "Paslanmaz Vida"},
        {"", "OBAKIYE", "", 20, 2, "       (B) 550,75 TL"},
        {"", "OBAKIYE2", "", 20, 2, "       (B) 450,75 TL"},
        {"", "SBAKIYE", "", 16, 2, "   (A) 700,00 TL"},
        {"", "SBAKIYE", "", 13, 2, ""},
        {"", "USDKUR", "", 10, 4, "32,1234"},
        {"", "EUROKUR", "", 10, 2, "35,50"},
        {"", "ARZNOT(2)", "", 0, 0, "ikinci satır"},
        {"", "ARZNOT(0)", "", 0, 0, ""},
        {"", "ARZNOT(3)", "", 0, 0, ""},
        {"", "xtekn", "STKFIS", 0, 0, "VELİ"},
        {"", "xgtarih", "STKFIS", 0, 0, "15.11.2026"},
        {"", "xbariz", "STKFIS", 6, 0, "Kağıt"},
        {"", "ISKY(1)+'%'", "", 0, 0, "10%"},
        {"", "ISKY(3)", "", 0, 0, ""},
        {"", "ISKT(2)", "", 10, 2, "4,50"},
        {"", "ISKT(0)", "", 10, 2, ""},
        {"", "NAKLI_ALTYEKUN", "", 30, 2, ""},
        // Footer cells: no balances, no slip notes; "D" and "E" are the rates.
        {"S", "FISNO", "STKFIS", 0, 0, "A-17"},
        {"S", "OBAKIYE", "", 20, 2, ""},
        {"S", "SBAKIYE", "", 20, 2, ""},
        {"S", "ARZNOT(1)", "", 0, 0, ""},
        {"S", "D", "", 0, 4, "32,1234"},
        {"S", "E", "", 0, 2, "35,50"},
        {"S", "'Toplam: '+GENTOPC", "STKFIS", 10, 2, "Toplam:   1.250,75"},
        // Carry-over cells: only the two carry-over names, on a middle page both.
        {"N", "NAKLI_ALTYEKUN", "", 30, 2, "ARA TOPLAM   :        1.500,00"},
        {"N", "NAKLI_USTYEKUN", "", 30, 2, "NAKLİ YEKÜN  :          900,00"},
        {"N", "NAKLI_ALTYEKUN", "", 18, 2, "ARA TOPLAM   : ###"},
        {"N", "FISNO", "STKFIS", 0, 0, ""},
        // Other cell kinds print nothing.
        {"X", "FISNO", "STKFIS", 0, 0, ""},
    };
    // st is on page 2 of 3, where the footer cases would print nothing.
    footersOnLastPage = true;
    for (const Case& c : cases)
        EXPECT_EQ(printed(c.doktip, c.saha, c.dosya, c.boy, c.getdec), c.expected) << c.doktip << " " << c.saha << " " << c.boy;
}

// The earlier visits are those of the slip's system however its number is cased, Turkish
// letters included, on both engines.
TEST_F(LayoutVocabulary, TheEarlierVisitsFindTheSystemWithoutRegardToCase)
{
    // The dotted İ pairs with i in Turkish, which plain ASCII folding would miss; the slip asks
    // with both spellings. S9 has no visits and must print blank.
    insert("ARZ", {{"AFIS", 60.0}, {"KODU", "K1"}, {"SISNO", "İZ-1"}, {"GTARIH", day(2026, 9, 1)}, {"TEKN", "ZEKİ"}});
    const struct {
        const char *sisno, *tekn;
    } durumlar[] = {{"s1", "VELİ"}, {"iz-1", "ZEKİ"}, {"İZ-1", "ZEKİ"}, {"S9", ""}};
    for (const auto& d : durumlar) {
        head.Edit();
        head.FieldByName("SISNO").setValue(QString::fromUtf8(d.sisno));
        head.Post();
        EXPECT_EQ(printed("", "xtekn", "STKFIS", 0, 0), QString::fromUtf8(d.tekn)) << d.sisno;
    }
}

TEST_F(LayoutVocabulary, LookupValuesAreBoundAndTheClockIsHoursAndMinutes)
{
    // The second line's stock code holds a quote; its name is still found.
    lines.Next();
    // Joined into the query text, the quote in O'NEIL would end the literal early.
    EXPECT_EQ(printed("H", "SAHABUL(STOK,CINSI)", "GECFAT", 0, 0), QStringLiteral("Tırnaklı Somun"));
    EXPECT_EQ(printed("H", "SERINO(1,20)", "GECFAT", 0, 0), QStringLiteral("SN-9,"));
    EXPECT_EQ(printed("H", "mbirfiyat", "GECFAT", 0, 2), QStringLiteral("4,00"));
    // DOVKUR is 0 on this line, and the amount comes back undivided; BOLDB with a zero divisor
    // prints blank instead.
    EXPECT_EQ(printed("H", "BOLDBKUR(TUTARTL)", "GECFAT", 0, 2), QStringLiteral("4,00"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
                    .match(printed("", "SAATNOW", "", 0, 0))
                    .hasMatch());
}

TEST_F(LayoutVocabulary, CarryOverNamesNeedMoreThanOnePage)
{
    st.page = 1;
    st.pageCount = 1;
    EXPECT_EQ(printed("N", "NAKLI_ALTYEKUN", "", 30, 2), QString());
    EXPECT_EQ(printed("N", "NAKLI_USTYEKUN", "", 30, 2), QString());
    st.pageCount = 3;
    EXPECT_EQ(printed("N", "NAKLI_USTYEKUN", "", 30, 2), QString()); // none on the first page
    EXPECT_FALSE(printed("N", "NAKLI_ALTYEKUN", "", 30, 2).isEmpty());
    st.page = 3;
    EXPECT_EQ(printed("N", "NAKLI_ALTYEKUN", "", 30, 2), QString()); // none on the last page
    // A footer prints only on the last page.
    EXPECT_EQ(printed("S", "FISNO", "STKFIS", 0, 0), QStringLiteral("A-17"));
    // footersOnLastPage stays false in this test, so the footer follows st.page.
    st.page = 2;
    EXPECT_EQ(printed("S", "FISNO", "STKFIS", 0, 0), QString());
}

TEST_F(LayoutVocabulary, MissingFieldsAndBadNumbersStopWithTheirError)
{
    struct Case {
        const char* doktip;
        const char* saha;
        const char* error;
    } cases[] = {
        {"H", "YOKALAN", "Alan bulunamadı: YOKALAN"},
        {"H", "'literal'", "Alan bulunamadı: 'literal'"},
        {"H", "CARP(MIKTAR;bir)", "'bir' geçerli bir sayı değil."},
        {"H", "SUBSTR(ACIKLAMA,x,2)", "'x' geçerli bir tamsayı değil."},
        {"", "ISKY(a)", "'a' geçerli bir tamsayı değil."},
        {"", "YOKALAN", "Alan bulunamadı: YOKALAN"},
    };
    for (const Case& c : cases) {
        try {
            // The data set must be one that is found, because a cell with an unknown DOSYA prints
            // blank instead of raising. The empty kind of a header cell makes *c.doktip the
            // terminating zero, which selects STKFIS.
            printed(c.doktip, c.saha, *c.doktip == 'H' ? "GECFAT" : "STKFIS", 0, 0);
            ADD_FAILURE() << c.saha;
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.error)) << c.saha;
        }
    }
}

TEST(WordWrap, CutWordsMoveToTheNextLine)
{
    struct Case {
        const char* text;
        int line, width;
        const char* expected;
    } cases[] = {
        {"Vida M8 galvaniz", 1, 10, "Vida M8"},
        {"Vida M8 galvaniz", 2, 10, "galvaniz"},
        {"Vida M8 galvaniz", 3, 10, ""},
        {"aaaa bbbb cccc", 1, 5, "aaaa "},     // the cut falls on a blank: nothing moves
        {"aaaa bbbb cccc", 2, 5, "bbbb "},
        {"abcdefghijkl", 1, 5, "abcde"},      // a segment without a blank keeps its word
        {"abcdefghijkl", 2, 5, "fghij"},
        {"bir iki üç dört beş altı yedi", 2, 6, "iki üç"},
        {"bir iki üç dört beş altı yedi", 3, 6, "dört"},
        {"bir iki üç dört beş altı yedi", 5, 6, "yedi"},
        {"bir iki üç dört beş altı yedi sekiz", 5, 6, "yedi "}, // text past five lines never prints
        {"bir iki üç dört beş altı yedi sekiz", 4, 6, "beş altı"}, // a line that took a word is longer
        {"kısa", 0, 10, ""},
        {"kısa", 6, 10, ""},
        {"kısa", 1, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xsubstrLine(QString::fromUtf8(c.text), c.line, c.width), QString::fromUtf8(c.expected))
            << c.text << " " << c.line;
}

TEST(WordWrap, RichTextLinesKeepTheirLineFeedInFront)
{
    // Lines break between CR and LF, so each line but the first starts with LF and each but the
    // last ends in CR.
    const QString t = QStringLiteral("birinci\r\nikinci satır\r\nüçüncü");
    EXPECT_EQ(bsubstrLine(t, 1, 40), QStringLiteral("birinci\r"));
    EXPECT_EQ(bsubstrLine(t, 2, 40), QStringLiteral("\nikinci satır\r"));
    // The leading LF counts towards the width: 4 leaves room for three letters.
    EXPECT_EQ(bsubstrLine(t, 2, 4), QStringLiteral("\niki"));
    EXPECT_EQ(bsubstrLine(t, 3, 40), QStringLiteral("\nüçüncü"));
    EXPECT_EQ(bsubstrLine(t, 4, 40), QString());
}

TEST(CellText, NumbersAlignAndTextsAreCut)
{
    // -0.001 rounds to zero and must lose its sign. 1.005 is stored slightly below that value as a
    // double, yet must round up to 1,01. 123.456 takes 7 places with its separator, so width 5
    // fills with #. NumberLeft drops the padding but keeps the overflow mark.
    struct Case {
        CellValue value;
        int boy, getdec;
        const char* expected;
    } cases[] = {
        {{CellValue::Number, {}, 1234.5}, 10, 2, "  1.234,50"},
        {{CellValue::Number, {}, -1234.5}, 0, 2, "-1.234,50"},
        {{CellValue::Number, {}, -0.001}, 6, 2, "  0,00"},
        {{CellValue::Number, {}, 1.005}, 0, 2, "1,01"},
        {{CellValue::Number, {}, 123456}, 5, 0, "#####"},
        {{CellValue::NumberLeft, {}, 12.5}, 8, 2, "12,50"},
        {{CellValue::NumberLeft, {}, 123456.5}, 8, 2, "########"},
        {{CellValue::Text, QStringLiteral("satır\r\nbir"), 0}, 0, 0, "satır bir"},
        {{CellValue::Text, QStringLiteral("uzun bir metin"), 0}, 4, 0, "uzun"},
        {{CellValue::Nothing, QStringLiteral("x"), 0}, 4, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cellText(c.value, c.boy, c.getdec), QString::fromUtf8(c.expected)) << c.expected;
}
