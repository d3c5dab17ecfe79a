// Material requirements planning: the run's arithmetic as a table of cases, the planning
// window's lists, options and need lists read back from PDF, two planners at once.
#include "stock/tests/uretimplanfixture.h"

#include "core/raporyazdir.h"
#include "core/ui/dialoghost.h"
#include "reporting/tests/pdftext.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

using namespace vxtest_uretim;

namespace {

// Formats with up to 12 significant digits and no trailing zeros, so 20.0 reads "20" and 2.5 reads
// "2.5". The expected rows can then be written as plain text, and rounding noise in the last
// binary digits does not show.
QString sayi(double v)
{
    return QString::number(v, 'g', 12);
}

// Joins the eight columns with a bar in the order given at PlanDurumu::beklenen. An empty column
// still keeps its place, as the missing name in "H1|P||4|0|0|-4|". Rows stay in the order the plan
// returned them, so comparing the lists checks that order as well.
QStringList satirlar(const std::vector<IhtiyacSatiri>& sonuc)
{
    QStringList out;
    for (const IhtiyacSatiri& s : sonuc)
        out << QStringList{s.RSTOKKOD, s.STOKKOD, s.CINSI, sayi(s.ADET), sayi(s.BAKIYE), sayi(s.YOLDAMIK), sayi(s.IHTIYAC),
                           s.USTKOD}
                   .join(u'|');
    return out;
}

// One row of the table: kur writes cards, recipes and purchase orders through the fixture, then
// emirler and secenek go straight to hesapla(). The work orders exist in memory alone, so a case
// needs no EMIR rows.
struct PlanDurumu {
    const char* ad;
    std::function<void(UretimPlanTest&)> kur;
    std::vector<IhtiyacIsEmri> emirler;
    IhtiyacSecenekleri secenek;
    QStringList beklenen; // RSTOKKOD|STOKKOD|CINSI|ADET|BAKIYE|YOLDAMIK|IHTIYAC|USTKOD
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of PlanDurumu. Without it a failing case would be shown as a dump of the
// object's bytes.
void PrintTo(const PlanDurumu& d, std::ostream* os)
{
    *os << d.ad;
}

// Builds a work order from recipe code, product code and quantity. The date stays invalid and the
// last member 0, as the cases depend on neither.
IhtiyacIsEmri isEmri(const char* recete, const char* urun, double miktar)
{
    return {QString::fromUtf8(recete), QString::fromUtf8(urun), QDateTime(), miktar, 0};
}

// Both codes have 22 characters and differ in the last one, so a key cut at 20 characters would
// merge them. They must stand above kDurumlar: its initializer reads them, and objects of one
// source file are built in the order of their definitions.
const QString kUzun1 = QStringLiteral("MALZEME-UZUN-KOD-00001"), kUzun2 = QStringLiteral("MALZEME-UZUN-KOD-00002");

// IHTIYAC is stock plus goods on order minus the need, and a surplus is given as 0. A shortage is
// therefore negative: 10 × 2 = 20 needed against 15 in stock gives -5.
const PlanDurumu kDurumlar[] = {
    {"tek seviye: 10 × 2 gerekir, 15 stok",
     [](UretimPlanTest& t) {
         t.malzeme("M", 15);
         t.recete(1, "R1", "P", {{"M", 2}});
     },
     {isEmri("R1", "P", 10)},
     {},
     {"M|P|Malzeme M|20|15|0|-5|"}},
    {"iki iş emri aynı malzemeyi kullanır, stok bir kez sayılır",
     [](UretimPlanTest& t) {
         // The needs add up to 10 × 2 + 5 × 3 = 35, and the 15 in stock come off that sum once,
         // leaving -20. Netting each order by itself would give -5 and 0. The single row names the
         // product of the first order, P1.
         t.malzeme("M", 15);
         t.recete(1, "R1", "P1", {{"M", 2}});
         t.recete(2, "R2", "P2", {{"M", 3}});
     },
     {isEmri("R1", "P1", 10), isEmri("R2", "P2", 5)},
     {},
     {"M|P1|Malzeme M|35|15|0|-20|"}},
    {"parti miktarı 50, iş emri 50: çarpan 1",
     [](UretimPlanTest& t) {
         // Recipe quantities are for a whole lot: an order of 50 over a lot of 50 is a factor of
         // 1, so 2 of M are needed and not 100.
         t.malzeme("M", 0);
         t.recete(1, "R1", "P", {{"M", 2}}, 50);
     },
     {isEmri("R1", "P", 50)},
     {},
     {"M|P|Malzeme M|2|0|0|-2|"}},
    {"açık siparişler: kısmen teslim, taban birimde, dönemli; 0 ihtiyaç listelenir",
     [](UretimPlanTest& t) {
         // Of the five orders just the first counts. The delivered 6 is already in the base unit:
         // 3 × 12 - 6 = 30 still to come. Against a need of 20 that leaves 10 over, which is
         // reported as 0 and listed because sifirIhtiyacListele is set.
         t.malzeme("M", 0);
         t.birim("M", "KOLI", 12);
         t.siparis(21, 2, "Verilen", "M", 3, "K", 6, "KOLI", "D1"); // 36 − 6 delivered
         t.siparis(22, 2, "Verilen", "M", 100, "E", 0, "ADET", "D1"); // closed
         t.siparis(23, 3, "Alınan", "M", 50, "H", 0, "ADET", "D1");  // a customer order
         t.siparis(24, 2, "Verilen", "M", 5, "H", 8, "ADET", "D1");  // over-delivered: nothing to come
         t.siparis(25, 4, "Verilen", "M", 10, "H", 0, "ADET", "D2"); // another period
         t.recete(1, "R1", "P", {{"M", 2}});
     },
     {isEmri("R1", "P", 10)},
     {.sifirIhtiyacListele = true, .acikSiparisEkle = true, .donem = "D1"},
     {"M|P|Malzeme M|20|0|30|0|"}},
    {"açık siparişler ihtiyacı karşılar, 0 ihtiyaç listelenmez",
     [](UretimPlanTest& t) {
         // 30 on order cover the need of 20, and sifirIhtiyacListele keeps its default here, so
         // the row is dropped and the result is an empty list.
         t.malzeme("M", 0);
         t.siparis(21, 2, "Verilen", "M", 30);
         t.recete(1, "R1", "P", {{"M", 2}});
     },
     {isEmri("R1", "P", 10)},
     {.acikSiparisEkle = true},
     {}},
    {"açık siparişler sayılmaz",
     [](UretimPlanTest& t) {
         // The same data as the case before without acikSiparisEkle: YOLDAMIK stays 0 and the
         // whole 20 are missing, which shows that the option decides and not the presence of the
         // order.
         t.malzeme("M", 0);
         t.siparis(21, 2, "Verilen", "M", 30);
         t.recete(1, "R1", "P", {{"M", 2}});
     },
     {isEmri("R1", "P", 10)},
     {},
     {"M|P|Malzeme M|20|0|0|-20|"}},
    {"eksi stok 0 sayılır",
     [](UretimPlanTest& t) {
         // A negative balance must not raise the need: the result is -20 and not -23, and BAKIYE
         // itself is shown as 0.
         t.malzeme("M", -3);
         t.recete(1, "R1", "P", {{"M", 2}});
     },
     {isEmri("R1", "P", 10)},
     {},
     {"M|P|Malzeme M|20|0|0|-20|"}},
    {"malzeme olmayan bileşen: adı boş, stoğu 0",
     [](UretimPlanTest& t) {
         // The card exists with 5 in stock but is of type "H", so neither its name nor its stock
         // is used. Had the stock counted, 4 needed against 5 would have been no need at all.
         t.malzeme("H1", 5, "H");
         t.recete(1, "R1", "P", {{"H1", 1}});
     },
     {isEmri("R1", "P", 4)},
     {},
     {"H1|P||4|0|0|-4|"}},
    {"iki seviye: yarı mamul YM aynı çarpanla açılır, stoğu partiyle düşülür",
     [](UretimPlanTest& t) {
         // Y needs 20 and has 4. M gets 10 directly from RP and 16 through Y: 20 for the run less
         // the 4 already used up in Y's stock, which is two lots of 2 with 2 M each. That makes
         // 26, less 10 in stock. USTKOD "YM" marks Y as a part with a recipe of its own.
         t.malzeme("Y", 4);
         t.malzeme("M", 10);
         t.recete(1, "RP", "P", {{"Y", 2}, {"M", 1}});
         t.recete(2, "RY", "Y", {{"M", 2}}, 2);
     },
     {isEmri("RP", "P", 10)},
     {},
     {"Y|P|Malzeme Y|20|4|0|-16|YM", "M|P|Malzeme M|26|10|0|-16|"}},
    {"20 karakterden uzun kodlar ve adlar ayrı kalır",
     [](UretimPlanTest& t) {
         // Each material keeps its own row and its full name. The expected list has the higher
         // code first although the recipe names them the other way round, so the order of the rows
         // matters here.
         t.malzeme(kUzun1, 0, "M", {}, "Uzun adlı birinci malzeme kartı");
         t.malzeme(kUzun2, 0, "M", {}, "Uzun adlı ikinci malzeme kartı");
         t.recete(1, "R1", "P", {{kUzun1, 1}, {kUzun2, 1}});
     },
     {isEmri("R1", "P", 3)},
     {},
     {kUzun2 + "|P|Uzun adlı ikinci malzeme kartı|3|0|0|-3|", kUzun1 + "|P|Uzun adlı birinci malzeme kartı|3|0|0|-3|"}},
};

// Joins the planning fixture with GoogleTest's parameter interface, so that each case gets its own
// fixture object, and GetParam() is available in the test body.
class PlanHesabi : public UretimPlanTest, public ::testing::WithParamInterface<PlanDurumu> {};

class MalzemeIhtiyacTest : public UretimPlanTest {
public:
    // The window with its open work orders.
    Tfmalzihtlist* pencere()
    {
        // FormShow() is called by hand because the tests do not show the window, and it is what
        // fills the lists. The caller gets a plain pointer to a window without a parent.
        auto* f = new Tfmalzihtlist;
        f->FormShow();
        return f;
    }
    // Reads the rows by index instead of stepping through the data set. The tests call First() and
    // then a command that works on the current row, so a helper that moved the cursor would change
    // what they move.
    QStringList liste(const DataSet& d)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r)
            out << d.rowValue(r, d.FieldByName("RECETEKOD")).toString() + u'|'
                       + sayi(d.rowValue(r, d.FieldByName("UREFNO")).toDouble());
        return out;
    }
};

} // namespace

TEST_P(PlanHesabi, GivesTheNeedsOfTheCase)
{
    const PlanDurumu& d = GetParam();
    // The case has to write its data before hesapla() runs, since the plan works from the cards,
    // recipes and orders in the database.
    d.kur(*this);
    MalzemeIhtiyacPlani plan(db());
    EXPECT_EQ(satirlar(plan.hesapla(d.emirler, d.secenek)), d.beklenen);
}

// GoogleTest allows just letters, digits and underscores in a parameter name, so the readable
// Turkish titles cannot serve. The index is used, as in "durum0", which means that inserting a
// case in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Durumlar, PlanHesabi, ::testing::ValuesIn(kDurumlar),
                         [](const ::testing::TestParamInfo<PlanDurumu>& i) { return "durum" + std::to_string(i.index); });

// A contains B and B contains A, so opening the recipes would go on without end. The run has to
// notice the return to A, name it in a message and leave with SilentAbort.
TEST_F(MalzemeIhtiyacTest, ARecipeThatContainsItselfStopsTheRun)
{
    malzeme("M", 0);
    recete(1, "RA", "A", {{"B", 1}, {"M", 1}});
    recete(2, "RB", "B", {{"A", 1}});
    emir(1, "RA", "A", 1);
    Tfmalzihtlist* f = pencere();
    f->IsEmriAktar();
    std::vector<RaporYazdirIstegi> basilan;
    // The handler stays in place as long as the object print lives. It collects the print
    // requests, so that an empty list after the failed run proves that no report was handed over.
    auto print = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { basilan.push_back(r); });
    dialogs.clear();
    EXPECT_THROW(f->ListeClick(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Hatalı reçete :   A"});
    EXPECT_TRUE(basilan.empty());
    // A semi-finished part met in two branches is no cycle.
    MalzemeIhtiyacPlani plan(db());
    // C needs D and E, and D needs E again. For 2 of C, E is needed 2 times directly and 2 times
    // through D, which makes 4 in one row. A check that stopped at any part already met would
    // wrongly refuse this. No cards exist for these codes, hence the empty names.
    recete(3, "RC", "C", {{"D", 1}, {"E", 1}});
    recete(4, "RD", "D", {{"E", 1}});
    EXPECT_EQ(satirlar(plan.hesapla({isEmri("RC", "C", 2)}, {})), (QStringList{"E|C||4|0|0|-4|", "D|C||2|0|0|-2|YM"}));
}

// Each planner works over its own connection and their steps are interleaved on purpose. Working
// figures kept in a place both can reach would mix, and either result would then show the other's
// product or quantity.
TEST_F(MalzemeIhtiyacTest, TwoPlannersAtOnceEachKeepTheirOwnFigures)
{
    malzeme("M", 15);
    recete(1, "R1", "P1", {{"M", 2}});
    recete(2, "R2", "P2", {{"M", 3}});
    auto ikinci = firm.connect();
    MalzemeIhtiyacPlani a(db()), b(*ikinci);
    // The steps are called singly here instead of through hesapla(): prepare, name the product of
    // the order, add the needs of its recipe, then net the semi-finished parts before the result
    // is read.
    a.hazirla({});
    b.hazirla({});
    a.emirUrunu("P1");
    a.ReceteIhtiyacEkle("P1", 10);
    b.emirUrunu("P2");
    b.ReceteIhtiyacEkle("P2", 2);
    a.yariMamulNetle();
    b.yariMamulNetle();
    EXPECT_EQ(satirlar(a.sonuc()), QStringList{"M|P1|Malzeme M|20|15|0|-5|"});
    // 2 × 3 = 6 are needed and 15 are in stock, so the need is 0. The row is still there, because
    // sonuc() is read without the filter that hesapla() applies to zero needs.
    EXPECT_EQ(satirlar(b.sonuc()), QStringList{"M|P2|Malzeme M|6|15|0|0|"});
    EXPECT_EQ(count("RECH"), 2);
}

TEST_F(MalzemeIhtiyacTest, WorkOrdersMoveBetweenTheListsAndTheButtonsFollow)
{
    emir(1, "R2", "P", 5);
    emir(2, "R1", "P", 3);
    // The order marked "E" must appear in neither list. The others come sorted by recipe code, so
    // order 2 with R1 stands before order 1 with R2.
    emir(3, "R1", "P", 4, "E");
    Tfmalzihtlist* f = pencere();
    EXPECT_EQ(liste(f->emirler), (QStringList{"R1|2", "R2|1"}));
    EXPECT_TRUE(liste(f->secilenler).isEmpty());
    // Four digits for the buttons move one, move all, take back one and clear all. "1100" means
    // there is something to move and nothing chosen yet, and "0011" the opposite.
    const auto durum = [f] {
        return QString("%1%2%3%4")
            .arg(int(f->btnAktar->isEnabled()))
            .arg(int(f->btnTumunuAktar->isEnabled()))
            .arg(int(f->btnGeriAl->isEnabled()))
            .arg(int(f->btnTumunuSil->isEnabled()));
    };
    EXPECT_EQ(durum(), "1100");
    dialogs.clear();
    f->ListeClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Malzeme / İhtiyaç Hesaplanacak İş Emirlerini Seçiniz."});
    // Moves the current row, which is the first one after loading: R1|2.
    f->IsEmriAktar();
    EXPECT_EQ(liste(f->emirler), QStringList{"R2|1"});
    EXPECT_EQ(liste(f->secilenler), QStringList{"R1|2"});
    EXPECT_EQ(durum(), "1111");
    f->TumunuAktarClick();
    EXPECT_EQ(liste(f->secilenler), (QStringList{"R1|2", "R2|1"}));
    EXPECT_EQ(durum(), "0011");
    // Taking back works on the current row of the chosen list, so the cursor is set first. Without
    // it the row returned would depend on where the last move left the cursor.
    f->secilenler.First();
    f->IsEmriGeriAl();
    EXPECT_EQ(liste(f->emirler), QStringList{"R1|2"});
    f->TumunuSilClick();
    EXPECT_EQ(liste(f->emirler), (QStringList{"R1|2", "R2|1"}));
    EXPECT_EQ(durum(), "1100");

    // "İş Emri Aç" opens that work order alone.
    f->emirler.First();
    f->IsEmriAcClick(f->emirler);
    Tfemir* e = nullptr;
    // The command hands back no pointer, so the form is looked for among all widgets of the
    // application. That also finds one embedded in another window, which a search of the top-level
    // windows would miss.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<Tfemir*>(w)) e = x;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->dSet.RecordCount(), 1);
    EXPECT_EQ(e->dSet.FieldByName("UREFNO").asFloat(), 2);

    // "Reçete Aç" opens the order's recipe alone.
    insert("RECM", {{"RREFNOM", 1}, {"RECETEKOD", "R1"}});
    // A second recipe is needed here: with R1 alone in the table a record count of 1 would prove
    // nothing about the filter.
    insert("RECM", {{"RREFNOM", 2}, {"RECETEKOD", "R2"}});
    f->emirler.First();
    f->ReceteAcClick(f->emirler);
    Tfrecete* r = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<Tfrecete*>(w)) r = x;
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->qry);
    EXPECT_EQ(r->qry->RecordCount(), 1);
    EXPECT_EQ(r->recm.FieldByName("RECETEKOD").asString(), "R1");
}

// User 99 sees the commands without any rights row, while user 5 has a right to the recipe module
// alone. The work order commands must therefore vanish for 5 and the recipe commands stay for
// both.
TEST_F(MalzemeIhtiyacTest, TheOpenCommandsFollowTheModuleRights)
{
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Planlamacı"}});
    insert("YETKI", {{"KNO", "5"}, {"MODUL", "M_DERI_ISLEM_RECETE"}, {"YETKI", "E"}});
    for (const char* kullanici : {"99", "5"}) {
        SCOPED_TRACE(kullanici);
        // The user is switched before the window is made, and each pass builds a new one, so the
        // commands are set up under the rights of that user.
        scope.user(kullanici);
        Tfmalzihtlist* f = pencere();
        const bool yonetici = QString(kullanici) == "99";
        EXPECT_EQ(f->IsEmriAc1->isVisible(), yonetici);
        EXPECT_EQ(f->IsEmriAc2->isVisible(), yonetici);
        EXPECT_TRUE(f->ReceteAc1->isVisible());
        EXPECT_TRUE(f->ReceteAc2->isVisible());
        delete f;
    }
}

TEST_F(MalzemeIhtiyacTest, TheNeedListsReadBackFromPdf)
{
    // M1 belongs to supplier S2 and the other two to S1, so grouping by supplier gives another
    // order than sorting by material. The needs for 10 pieces are 20 against 15, 10 against 0 and
    // 10 against 100.
    malzeme("M1", 15, "M", "S2");
    malzeme("M2", 0, "M", "S1");
    malzeme("M3", 100, "M", "S1");
    recete(1, "R1", "P", {{"M1", 2}, {"M2", 1}, {"M3", 1}});
    emir(1, "R1", "P", 10);
    Tfmalzihtlist* f = pencere();
    f->TumunuAktarClick();
    QTemporaryDir tmp;
    std::vector<RaporYazdirIstegi> istekler;
    // Prints one report into a file and returns its text lines. The print object has to outlive
    // ListeClick(), since it redirects the output; the request itself is kept in istekler for the
    // checks on design and parameters.
    const auto bas = [&](const QString& ad) {
        const QString pdf = tmp.filePath(ad);
        auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { istekler.push_back(r); });
        dialogs.clear();
        f->ListeClick();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
        return vx::testing::pdfLines(pdf);
    };

    // The need list, materials without a need left out.
    QStringList l = bas("ihtiyac.pdf");
    // An ASSERT, since the lines below index into the list and would read past its end if nothing
    // had been printed.
    ASSERT_EQ(istekler.size(), 1u);
    EXPECT_EQ(istekler[0].DizaynKodu, "malzemeihtiyac2");
    ASSERT_EQ(istekler[0].Parametreler.size(), 1);
    EXPECT_EQ(istekler[0].Parametreler[0].Ad, "BAKIYE");
    EXPECT_EQ(istekler[0].Parametreler[0].Deger, QVariant(0));
    QString text = l.join('\n');
    EXPECT_TRUE(l.contains("Malzeme İhtiyaç Listesi")) << text.toStdString();
    // The figures are need, stock, on order and shortage, printed with a decimal comma. The
    // shortage appears as a positive number here, whereas the plan keeps it as -10.
    EXPECT_TRUE(l.contains("M2 Malzeme M2 U-M2 10,00 0,00 0,00 10,00")) << text.toStdString();
    EXPECT_TRUE(l.contains("M1 Malzeme M1 U-M1 20,00 15,00 0,00 5,00")) << text.toStdString();
    EXPECT_FALSE(text.contains("M3")) << text.toStdString();
    EXPECT_FALSE(text.contains("İhtiyacı olmayan")) << text.toStdString();
    EXPECT_TRUE(text.contains("Listelenen kayıt sayısı : 2")) << text.toStdString();

    // The order list by supplier, with the zero needs.
    f->rbSifirEvet->setChecked(true);
    f->rbListeEvet->setChecked(true);
    l = bas("siparis.pdf");
    ASSERT_EQ(istekler.size(), 2u);
    EXPECT_EQ(istekler[1].DizaynKodu, "malzemeihtiyac");
    EXPECT_EQ(istekler[1].Parametreler[0].Deger, QVariant(1));
    text = l.join('\n');
    EXPECT_TRUE(l.contains("Malzeme Sipariş Listesi")) << text.toStdString();
    EXPECT_TRUE(text.contains("İhtiyacı olmayan malzemeler de listelenmiştir")) << text.toStdString();
    // indexOf() gives the position of a printed line, or -1 when it is absent. With S1 found and
    // S2 behind it, M3 has to lie between the two headings and M1 after the second, which proves
    // the grouping. A missing M3 or M1 would fail too, as -1 is below s1.
    const qsizetype s1 = l.indexOf("Satıcı Kodu : S1"), s2 = l.indexOf("Satıcı Kodu : S2");
    ASSERT_GE(s1, 0) << text.toStdString();
    ASSERT_GT(s2, s1) << text.toStdString();
    const qsizetype m1 = l.indexOf("M1 Malzeme M1 U-M1 20,00 15,00 0,00 5,00");
    const qsizetype m3 = l.indexOf("M3 Malzeme M3 U-M3 10,00 100,00 0,00 0,00");
    EXPECT_GT(m3, s1) << text.toStdString();
    EXPECT_LT(m3, s2) << text.toStdString();
    EXPECT_GT(m1, s2) << text.toStdString();
    EXPECT_TRUE(text.contains("Listelenen kayıt sayısı : 3")) << text.toStdString();
}
