// The sales targets: the header with its seventeen lines, the sums, the actuals from quotations
// and invoices, and the report's filters, on the engine of the run.
#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "framework/datasetmodel.h"
#include "quotations/pers_satanlz.h"
#include "quotations/registerforms.h"
#include "quotations/satanalizsor.h"
#include "reporting/tests/pdftext.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"

using namespace vx;

// GoogleTest finds PrintTo through argument-dependent lookup, so it has to stand in the global
// namespace with QString and not in the anonymous one below. With it, a failed comparison shows
// the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kTamamlanamadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

// Opens the target form on the test database, drives it through its own buttons and fields, and
// offers two ways to read the result: kayitliSatirlar asks the table, ekrandaki asks the form's
// line dataset. A test that compares both can tell a figure that is merely shown from one that was
// stored.
class SatisHedefTest : public vx::testing::BusinessTest {
public:
    SatisHedefTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "PERS", "STOK", "DOVIZ", "KUR",
                        "TEKLIF", "TEKHAR", "STKFIS", "STOKHAR", "PERS_SATANLM", "PERS_SATANLZ"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0084','0085','0086')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_PERS_SATANLM','R_SATANALIZ')");
        scope.user("99");
        // The first test expects TL on a header that was saved without a typed currency. D is the
        // second currency, used for the converted actuals further down.
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("D");
        session().TutarOndalik = 2;
        registerQuotationsForms();
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}});
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Can Demir"}});
        insert("DOVIZ", {{"DOVKOD", "TL"}});
        insert("DOVIZ", {{"DOVKOD", "D"}});
        insert("OKOD", {{"FALAN", "SGRUP"}, {"OKOD", "G1"}});
        insert("OKOD", {{"FALAN", "SGRUP"}, {"OKOD", "G2"}});
        // S1 and S3 share group G1 while S2 stands in G2, so a group target has two products to
        // add up and one to leave out, and a product target on S1 must leave out S3 as well.
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"SGRUP1", "G1"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"SGRUP1", "G2"}});
        insert("STOK", {{"STOKKOD", "S3"}, {"CINSI", "Pul"}, {"SGRUP1", "G1"}});
    }
    // The derived destructor runs before that of the base fixture, so the form goes while the
    // fixture's members still exist. The QPointer yields null if the form is already gone, and
    // deleting null does nothing.
    ~SatisHedefTest() override { delete form.data(); }

    // A new header of the kind saved through the form, left on its entry page.
    void yeniHedef(const QString& tur, const char* pkodu, int yil, const char* urun = "", const char* dovkod = nullptr)
    {
        // A test may call this repeatedly: the former form is dropped, and the new one is left in
        // its place on the header just saved. The ASSERT lines end this helper alone; the calling
        // test carries on after them.
        delete form.data();
        form = pers_satanlzAc(false, tur, QString());
        ASSERT_TRUE(form);
        form->btnyeni->click();
        ASSERT_EQ(form->pers_satanlm.State(), DataSetState::Insert);
        yaz("PKODU", pkodu);
        yaz("YIL", yil);
        // The kind decides which key field receives urun: STOKKOD for M, SGRUP1 for N, none for G.
        // A null dovkod leaves the form's own default currency in place.
        if (tur == QLatin1String("M")) yaz("STOKKOD", urun);
        if (tur == QLatin1String("N")) yaz("SGRUP1", urun);
        if (dovkod) yaz("DOVKOD", dovkod);
        kaydet();
    }
    void yaz(const char* alan, const QVariant& v) { form->pers_satanlm.FieldByName(QLatin1String(alan)).setValue(v); }
    // Saving goes through the post button, so the form's checks run. Return to Browse is the sign
    // of success; otherwise the collected dialog texts appear in the failure message and show why
    // the form refused.
    void kaydet()
    {
        form->btnpost->click();
        ASSERT_EQ(form->pers_satanlm.State(), DataSetState::Browse) << dialogs.texts().join(" | ").toStdString();
    }
    void duzenle()
    {
        form->btnedit->click();
        ASSERT_EQ(form->pers_satanlm.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    }
    // Sets an entered figure of a month line as the grid does.
    void satir(int refno, const char* alan, double v)
    {
        DataSet& s = form->pers_satanlz;
        // Locate moves the cursor of the form's own line dataset, and the edit then applies to
        // that row. Post finishes the line on the screen; it reaches the table for good through a
        // successful kaydet, as the refused-save test shows.
        ASSERT_TRUE(s.Locate(QStringLiteral("REFNO"), refno));
        s.Edit();
        s.FieldByName(QLatin1String(alan)).setValue(v);
        s.Post();
    }
    // Reads the table, not the form. The columns are pasted into the statement while the key is
    // bound. Because of the order by REFNO, index n holds line n + 1: index 0 is the first month
    // and index 16 the total.
    QStringList kayitliSatirlar(const char* alanlar, const char* pkodu = "P1", int yil = 2024)
    {
        return rows(QStringLiteral("SELECT %1 FROM PERS_SATANLZ WHERE PKODU=:P AND YIL=:Y ORDER BY REFNO")
                        .arg(QLatin1String(alanlar)),
                    {{QStringLiteral("P"), pkodu}, {QStringLiteral("Y"), yil}});
    }
    // Searches with rowValue, which takes a row number, so no Locate is needed to reach the line.
    // A missing line gives "?", which fails against any number. An empty figure reads as "0", and
    // twelve significant digits hide rounding noise in the sums.
    QString ekrandaki(int refno, const char* alan)
    {
        DataSet& s = form->pers_satanlz;
        for (int r = 0; r < s.RecordCount(); ++r)
            if (s.rowValue(r, s.FieldByName(QStringLiteral("REFNO"))).toInt() == refno)
                return QString::number(s.rowValue(r, s.FieldByName(QLatin1String(alan))).toDouble(), 'g', 12);
        return QStringLiteral("?");
    }
    QPointer<Tfpers_satanlz> form;
};

TEST_F(SatisHedefTest, ASavedHeaderGetsItsSeventeenLinesOnceAndTakesThemAlongAKeyChange)
{
    yeniHedef(QStringLiteral("G"), "P1", 2024);
    const QStringList adlar = hedefSatirAdlari();
    QStringList beklenen;
    // The last two columns are the product and the group, both empty for kind G, which is why the
    // expected line ends in two separators after the kind.
    for (int i = 0; i < adlar.size(); ++i) beklenen << QStringLiteral("%1|%2|TL|G||").arg(i + 1).arg(adlar[i]);
    EXPECT_EQ(kayitliSatirlar("REFNO, AY, DOVKOD, TUR, STOKKOD, SGRUP1"), beklenen);
    EXPECT_EQ(form->pers_satanlz.RecordCount(), 17);
    EXPECT_EQ(value("SELECT DOVKOD FROM PERS_SATANLM WHERE PKODU='P1'").toString(), "TL");

    // Saving an existing header again must keep its set of lines; a second set would raise the
    // count to 34.
    duzenle();
    satir(1, "HTUTAR", 100);
    kaydet();
    EXPECT_EQ(count("PERS_SATANLZ"), 17);
    EXPECT_EQ(kayitliSatirlar("HTUTAR").value(0), "100");

    // YIL and PKODU tie the lines to their header, so changing them must move all seventeen.
    // Nothing may stay under P1 and 2024, and the figure typed before has to arrive under P2 and
    // 2025.
    duzenle();
    yaz("YIL", 2025);
    yaz("PKODU", "P2");
    kaydet();
    EXPECT_EQ(count("PERS_SATANLZ"), 17);
    EXPECT_TRUE(kayitliSatirlar("REFNO").isEmpty());
    // The first month is the one line with a target, so the total at index 16 is the same 100.
    EXPECT_EQ(kayitliSatirlar("HTUTAR", "P2", 2025).value(0), "100");
    EXPECT_EQ(kayitliSatirlar("HTUTAR", "P2", 2025).value(16), "100"); // the total
    EXPECT_EQ(form->pers_satanlz.RecordCount(), 17);
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(SatisHedefTest, ARefusedHeaderSaveLeavesTheStoredLinesAsTheyWere)
{
    // The order matters: the header of 2025 must exist first, and the form has to be left on that
    // of 2024, which is then given the taken year.
    yeniHedef(QStringLiteral("G"), "P1", 2025);
    yeniHedef(QStringLiteral("G"), "P1", 2024);
    duzenle();
    satir(2, "HTUTAR", 250);
    yaz("YIL", 2025); // the key of the other header
    form->btnpost->click();
    EXPECT_NE(form->pers_satanlm.State(), DataSetState::Browse);
    EXPECT_TRUE(dialogs.texts().contains(kTamamlanamadi)) << dialogs.texts().join(" | ").toStdString();
    // Two headers with seventeen lines each make 34, so the refused save neither removed nor added
    // lines.
    EXPECT_EQ(count("PERS_SATANLZ"), 34);
    EXPECT_EQ(kayitliSatirlar("COALESCE(HTUTAR,0)", "P1", 2024).value(1), "0");
    EXPECT_EQ(kayitliSatirlar("COALESCE(HTUTAR,0)", "P1", 2025).value(1), "0");
    // The typed figure is still on the screen, for the user to save under another key.
    EXPECT_EQ(ekrandaki(2, "HTUTAR"), "250");
}

TEST_F(SatisHedefTest, DifferencesPercentagesQuartersAndTheTotalAreComputed)
{
    yeniHedef(QStringLiteral("G"), "P1", 2024);
    duzenle();
    // The months are picked by quarter: one in the first, three in the second, none in the third
    // and one in the fourth. That covers a sum of one line, a real sum and an empty quarter.
    const struct {
        int refno;
        double h, g, hk, gk;
    } girilen[] = {{1, 0, 500, 10, 5}, {4, 100, 50, 0, 0}, {5, 100, 100, 0, 0}, {6, 100, 150, 0, 0}, {12, 200, 100, 4, 8}};
    for (const auto& s : girilen) {
        satir(s.refno, "HTUTAR", s.h);
        satir(s.refno, "GTUTAR", s.g);
        satir(s.refno, "HKATKI", s.hk);
        satir(s.refno, "GKATKI", s.gk);
    }
    kaydet();
    const QStringList l = kayitliSatirlar("REFNO, HTUTAR, GTUTAR, FTUTAR, YTUTAR, HKATKI, GKATKI, FKATKI, YKATKI");
    ASSERT_EQ(l.size(), 17);
    EXPECT_EQ(l[0], "1|0|500|500|0|10|5|-5|50");   // a zero target: no percentage
    EXPECT_EQ(l[3], "4|100|50|-50|50|0|0|0|0");
    EXPECT_EQ(l[12], "13|0|500|500|0|10|5|-5|50"); // Q1
    EXPECT_EQ(l[13], "14|300|300|0|100|0|0|0|0");  // Q2: 100+100+100 against 50+100+150
    EXPECT_EQ(l[14], "15|0|0|0|0|0|0|0|0");
    EXPECT_EQ(l[15], "16|200|100|-100|50|4|8|4|200");
    // Targets add up to 0+100+100+100+200 = 500 and actuals to 500+50+100+150+100 = 900, hence 400
    // and 180 percent. The percentage comes from the sums, not from the percentages of the lines.
    // The last column is 13 against 14, a periodic fraction, so it is left out of the text
    // comparison and checked with a tolerance below.
    EXPECT_TRUE(l[16].startsWith("17|500|900|400|180|14|13|-1|")) << l[16].toStdString();
    EXPECT_NEAR(value("SELECT YKATKI FROM PERS_SATANLZ WHERE REFNO=17").toDouble(), 13 * 100.0 / 14, 1e-9);
}

TEST_F(SatisHedefTest, ComputedLinesCannotBeTypedIntoNorLinesAddedOrRemoved)
{
    yeniHedef(QStringLiteral("G"), "P1", 2024);
    duzenle();
    DataGrid* grid = form->DBGrid2;
    DataSetModel* m = grid->model();
    const int col = grid->columnOf(QStringLiteral("HTUTAR"));
    ASSERT_GE(col, 0);
    // Writes through the grid's model in the edit role, the way a cell editor hands over its
    // value, so the locks are tested where the user meets them.
    EXPECT_TRUE(m->setData(m->index(0, col), 40, Qt::EditRole)); // a month
    for (int row : {12, 15, 16}) EXPECT_FALSE(m->setData(m->index(row, col), 99, Qt::EditRole)) << row;
    // These columns are locked even on a month row, where HTUTAR accepts input: the name is fixed
    // and the other two are calculated.
    for (const char* ro : {"AY", "FTUTAR", "YTUTAR"})
        EXPECT_FALSE(m->flags(m->index(0, grid->columnOf(QLatin1String(ro)))) & Qt::ItemIsEditable) << ro;
    DataSet& s = form->pers_satanlz;
    // The number of lines is fixed, so both appending and deleting abort. The exception must come
    // without a message, which the empty dialog list at the end of the test confirms.
    EXPECT_THROW(s.Append(), SilentAbort);
    ASSERT_TRUE(s.Locate(QStringLiteral("REFNO"), 3));
    EXPECT_THROW(s.Delete(), SilentAbort);
    kaydet();
    EXPECT_EQ(count("PERS_SATANLZ"), 17);
    EXPECT_EQ(kayitliSatirlar("COALESCE(HTUTAR,0)").value(12), "40"); // Q1 from the month, not typed
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// P1's quotations and invoices of 2024 (and a few that must not count).
class GercekTest : public SatisHedefTest {
public:
    // Each row either counts in a certain case or tests one reason to be left out. Of the
    // quotations, number 3 is received instead of given, 4 belongs to P2, and 5 falls one hour
    // before the year begins. Number 2 is not accepted, so it counts for source T (1000 + 500 =
    // 1500) but not for TS (1000).
    GercekTest()
    {
        teklif(1, "Verilen", "P1", vx::testing::day(2024, 1, 10), 1000, "E");
        teklif(2, "Verilen", "P1", vx::testing::day(2024, 1, 20), 500, "H");
        teklif(3, "Alınan", "P1", vx::testing::day(2024, 2, 1), 700, "E");
        teklif(4, "Verilen", "P2", vx::testing::day(2024, 2, 1), 900, "E");
        teklif(5, "Verilen", "P1", QDateTime(QDate(2023, 12, 31), QTime(23, 0)), 800, "E");
        tekhar(11, 1, "S1", 3, vx::testing::day(2024, 1, 10));
        // This line is dated February although its quotation is from January. Quantities go by the
        // date of the line, so the six pieces belong to month 2 of group G1.
        tekhar(12, 1, "S3", 6, vx::testing::day(2024, 2, 11));
        tekhar(13, 2, "S1", 2, vx::testing::day(2024, 3, 5)); // the line's own month
        tekhar(14, 2, "S2", 7, vx::testing::day(2024, 1, 20));
        // Belongs to the received quotation, so its nine pieces must not show up for S1 or for G1.
        tekhar(15, 3, "S1", 9, vx::testing::day(2024, 2, 1));
        // A return is subtracted: January has 2000 - 300 = 1700 in amount and 5 - 1 = 4 pieces of
        // S1. The purchase in May must not count, neither its amount nor its 30 pieces.
        fatura(10, "Satış", vx::testing::day(2024, 1, 15), 2000, {{"S1", 5}});
        fatura(11, "İade alınan", vx::testing::day(2024, 1, 25), 300, {{"S1", 1}});
        fatura(12, "Satış", vx::testing::day(2024, 4, 2), 400, {{"S3", 4}, {"S2", 8}});
        fatura(13, "Alış", vx::testing::day(2024, 5, 2), 650, {{"S1", 30}});
        // The rate's date lies after the January invoices and before the April one. One rate
        // serves both months: 1700 / 20 = 85 and 400 / 20 = 20.
        insert("KUR", {{"DOVKOD", "D"}, {"TARIH", vx::testing::day(2024, 3, 15)}, {"SATIS", 20}});
    }
    void teklif(double no, const char* tur, const char* p, const QDateTime& t, double gentop, const char* kabul)
    {
        insert("TEKLIF", {{"FISNO", no}, {"FISTURU", tur}, {"KODU", "C1"}, {"HAZIRLAYAN", p}, {"TARIH", t},
                          {"GENTOP", gentop}, {"TEKKABUL", kabul}});
    }
    void tekhar(double no, double fisno, const char* stok, double miktar, const QDateTime& t)
    {
        insert("TEKHAR", {{"REFNO", no}, {"FISNO", fisno}, {"STOKKOD", stok}, {"MIKTAR", miktar}, {"TARIH", t}});
    }
    void fatura(double no, const char* tur, const QDateTime& t, double gentop, std::initializer_list<std::pair<const char*, double>> satirlar)
    {
        insert("STKFIS", {{"FISNO", no}, {"FISTURU", tur}, {"PKODU", "P1"}, {"TARIH", t}, {"GENTOP", gentop}});
        // The count of rows stored so far keeps REFNO unique over all invoices: 1000 for the first
        // line, then 1101, and 1202 and 1203 for the two lines of invoice 12.
        for (const auto& [stok, miktar] : satirlar)
            insert("STOKHAR", {{"REFNO", no * 100 + count("STOKHAR")}, {"FISNO", no}, {"FISTURU", tur}, {"STOKKOD", stok},
                               {"MIKTAR", miktar}, {"TARIH", t}});
    }
};

TEST_F(GercekTest, ActualsOfEachKindFromEachSource)
{
    // For kind G the figures are amounts, for M and N they are quantities. In the group case with
    // invoices, month 4 has 4 and not 12, because the eight pieces of S2 belong to G2.
    const struct {
        const char *tur, *urun, *dovkod, *kaynak;
        std::vector<std::pair<int, double>> aylar; // months with a figure; the rest 0
    } durumlar[] = {
        {"G", "", "TL", "T", {{1, 1500}}},
        {"G", "", "TL", "TS", {{1, 1000}}},
        {"G", "", "TL", "F", {{1, 1700}, {4, 400}}},
        {"G", "", "D", "F", {{1, 85}, {4, 20}}}, // at the working date's rate of 20
        {"M", "S1", nullptr, "T", {{1, 3}, {3, 2}}},
        {"M", "S1", nullptr, "TS", {{1, 3}}},
        {"M", "S1", nullptr, "F", {{1, 4}}}, // five sold, one returned
        {"N", "G1", nullptr, "T", {{1, 3}, {2, 6}, {3, 2}}},
        {"N", "G1", nullptr, "F", {{1, 4}, {4, 4}}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.tur) + " " + (d.dovkod ? d.dovkod : "") + " " + d.kaynak);
        // All cases use the same person and year, so the lines and the header of the previous
        // round must be gone before the same key can be saved again.
        db().exec(QStringLiteral("DELETE FROM PERS_SATANLZ"));
        db().exec(QStringLiteral("DELETE FROM PERS_SATANLM"));
        yeniHedef(QString::fromLatin1(d.tur), "P1", 2024, d.urun, d.dovkod);
        duzenle();
        satir(1, "GTUTAR", 77); // replaced by the actuals
        // Posting first brings the header back to Browse; the calculation then has to put it into
        // Edit by itself, which the state check after it confirms.
        form->btnpost->click();
        // The answer is laid ready before the call because the question is asked inside
        // GercekHesapla.
        dialogs.answer(mrYes);
        form->GercekHesapla(QString::fromLatin1(d.kaynak));
        EXPECT_EQ(form->pers_satanlm.State(), DataSetState::Edit);
        double toplam = 0;
        // Months without an expected figure are checked for 0 too, so an amount that lands in the
        // wrong month fails twice.
        for (int ay = 1; ay <= 12; ++ay) {
            double beklenen = 0;
            for (const auto& [a, v] : d.aylar)
                if (a == ay) beklenen = v;
            toplam += beklenen;
            EXPECT_EQ(ekrandaki(ay, "GTUTAR"), QString::number(beklenen, 'g', 12)) << "month " << ay;
        }
        // The total must follow on the screen before anything is saved; the query after kaydet
        // then checks the stored one.
        EXPECT_EQ(ekrandaki(17, "GTUTAR"), QString::number(toplam, 'g', 12));
        kaydet();
        EXPECT_EQ(value("SELECT GTUTAR FROM PERS_SATANLZ WHERE REFNO=17").toDouble(), toplam);
        EXPECT_EQ(dialogs.texts().filter(QStringLiteral("Devam etmek istiyor musunuz?")).size(), 1);
        // Each round expects exactly one question, so the texts must not pile up from case to
        // case.
        dialogs.clear();
    }
}

TEST_F(GercekTest, ActualsAskFirstAndNeedASavedHeader)
{
    yeniHedef(QStringLiteral("G"), "P1", 2024);
    dialogs.clear();
    // With No, the form must stay in Browse and January must stay at 0, although this person has
    // quotations in that month.
    dialogs.answer(mrNo);
    form->GerHesabTeklif2Click();
    EXPECT_EQ(form->pers_satanlm.State(), DataSetState::Browse);
    EXPECT_EQ(ekrandaki(1, "GTUTAR"), "0");
    // The header is now new and unsaved. The exact list of texts shows that the refusal comes at
    // once, without asking for confirmation first.
    form->btnyeni->click();
    form->GerHesabFatura1Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Devam etmek istiyor musunuz?", "Önce kaydetmelisiniz"}));
}

// The report over seeded lines, as the "Liste" button hands them to the report engine.
class SatAnalizTest : public SatisHedefTest {
public:
    SatAnalizTest()
    {
        const struct {
            const char *p, *stok, *grup, *tur;
            int yil;
        } basliklar[] = {{"P1", "", "G1", "N"}, {"P1", "", "G2", "N"}, {"P2", "", "G1", "N"}, {"P1", "S1", "", "M"},
                         {"P1", "", "", "G"}};
        const QStringList& adlar = hedefSatirAdlari();
        for (const auto& b : basliklar)
            for (int r = 1; r <= 17; ++r)
                insert("PERS_SATANLZ", {{"YIL", 2024}, {"PKODU", b.p}, {"STOKKOD", b.stok}, {"SGRUP1", b.grup},
                                        {"TUR", b.tur}, {"REFNO", r}, {"AY", adlar[r - 1]}, {"HTUTAR", r * 10},
                                        {"GTUTAR", 0}});
    }
    ~SatAnalizTest() override { delete rapor.data(); }
    // The rows the report received, "PKODU|SGRUP1|REFNO".
    QStringList listele()
    {
        QStringList out;
        // The hook has to be set before the click. The rows are read inside it, while the form is
        // handing over its dataset. If the form refuses and sends nothing, the list stays empty,
        // just as for a report without rows.
        auto s = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
            istek = r;
            DataSet* d = r.Veriler.value(0).Veri;
            for (d->First(); !d->Eof(); d->Next())
                out << d->FieldByName(QStringLiteral("PKODU")).asString() + u'|' + d->FieldByName(QStringLiteral("SGRUP1")).asString()
                           + u'|' + QString::number(d->FieldByName(QStringLiteral("REFNO")).asInteger());
        });
        rapor->ToolButton3->click();
        return out;
    }
    QPointer<Tfsatanalizsor> rapor;
    RaporYazdirIstegi istek;
};

TEST_F(SatAnalizTest, CaptionsFollowTheKind)
{
    // The product field belongs to kind M and the group field to N; G shows neither. Amount
    // captions go with G, quantity captions with the other two.
    const struct {
        const char *tur, *baslik, *hedef, *yuzde;
        bool urun, grup;
    } durumlar[] = {{"G", "Tutar Bazlı Satış Hed.Raporu", "Hedef.Tutar", "Ger.Tutar%", false, false},
                    {"M", "Miktar Bazlı Satış Hed.Raporu", "Hedef.Miktar", "Ger.Miktar%", true, false},
                    {"N", "St.Grup Bazlı Satış Hed.Raporu", "Hedef.Miktar", "Ger.Miktar%", false, true}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.tur);
        delete rapor.data();
        rapor = satanalizsorAc(QString::fromLatin1(d.tur));
        EXPECT_EQ(rapor->windowTitle(), QString::fromUtf8(d.baslik));
        EXPECT_EQ(rapor->Label6->text(), QString::fromUtf8(d.hedef));
        EXPECT_EQ(rapor->Label12->text(), QString::fromUtf8(d.yuzde));
        // isVisibleTo asks whether the field would show if the form did, so the check holds for a
        // form that is not on the screen.
        EXPECT_EQ(rapor->Edit6->isVisibleTo(rapor), d.urun);
        EXPECT_EQ(rapor->Edit5->isVisibleTo(rapor), d.grup);
        listele();
        EXPECT_EQ(istek.DizaynKodu, "R_SATANALIZ");
        QStringList params;
        for (const RaporParametre& p : istek.Parametreler) params << p.Ad + u'=' + p.Deger.toString();
        // The lists are compared as a whole, so the order of the parameters counts as well as
        // their names and values.
        EXPECT_EQ(params, (QStringList{QStringLiteral("RAPORBASLIK=") + QString::fromUtf8(d.baslik),
                                       QStringLiteral("HEDEF=") + QString::fromUtf8(d.hedef),
                                       QStringLiteral("GERCEK=") + (d.urun || d.grup ? "Gerçek.Miktar" : "Gerçek.Tutar"),
                                       QStringLiteral("FARK=") + (d.urun || d.grup ? "Fark Miktar" : "Fark Tutar"),
                                       QStringLiteral("YUZDE=") + QString::fromUtf8(d.yuzde)}));
    }
}

TEST_F(SatAnalizTest, TheRangeFiltersAndTheGroupFilter)
{
    rapor = satanalizsorAc(QStringLiteral("N"));
    // Three headings of kind N make 3 x 17 = 51. An upper bound of 0 must mean no limit, since all
    // seeded targets are above zero.
    EXPECT_EQ(listele().size(), 51); // nothing set, calculator bounds of 0: every line of the kind

    rapor->ComboBox1->setCurrentIndex(13); // Q1
    rapor->ComboBox2->setCurrentIndex(17); // Toplam
    QStringList l = listele();
    EXPECT_EQ(l.size(), 15);
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("\\|(1[3-7])$"))).size(), 15);

    // Two headings with G1 remain, one of P1 and one of P2, with five lines each.
    rapor->Edit5->setText(QStringLiteral("G1")); // a later group code is not listed
    l = listele();
    EXPECT_EQ(l.filter(QStringLiteral("|G2|")).size(), 0);
    EXPECT_EQ(l.size(), 10);

    rapor->Edit1->setText(QStringLiteral("P2"));
    EXPECT_EQ(listele(), (QStringList{"P2|G1|13", "P2|G1|14", "P2|G1|15", "P2|G1|16", "P2|G1|17"}));

    rapor->Sinirlar[0][0]->setValue(150); // HTUTAR from 150
    rapor->Sinirlar[0][1]->setValue(160); // to 160
    EXPECT_EQ(listele(), (QStringList{"P2|G1|15", "P2|G1|16"}));

    rapor->Edit3->setText(QStringLiteral("2025"));
    EXPECT_TRUE(listele().isEmpty());
    // A year that is no number brings a message, not a failing query.
    rapor->Edit3->setText(QStringLiteral("20x4"));
    dialogs.clear();
    listele();
    EXPECT_EQ(dialogs.texts(), QStringList{"Yıl için bir sayı giriniz"});
}

TEST_F(SatAnalizTest, TheReportPrintsTheKindsCaptionsAndItsLines)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("satanaliz.pdf"));
    rapor = satanalizsorAc(QStringLiteral("M"));
    rapor->ComboBox1->setCurrentIndex(17);
    // The redirection into the file must be in place before the click and is held in a variable
    // until the text has been read.
    auto pdf = vx::testing::printIntoPdf(file);
    rapor->ToolButton3->click();
    const QString text = vx::testing::pdfLines(file).join(u'\n');
    for (const char* s : {"Miktar Bazlı Satış Hed.Raporu", "Hedef.Miktar", "Gerçek.Miktar", "Fark Miktar", "Ger.Miktar%",
                          "Hedef.Katkı", "Toplam", "170,00", "Kayıt Sayısı : 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The name of January must be missing, as that month lies before the chosen first line.
    EXPECT_FALSE(text.contains(QStringLiteral("Ocak")));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

} // namespace
