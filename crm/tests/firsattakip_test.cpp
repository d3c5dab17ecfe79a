// The opportunity follow-up list: its query, its lists, its report and its jumps.
#include "core/raporyazdir.h"
#include "core/u4genel.h"
#include "crm/firsattakip.h"
#include "crm/tests/firsatdeneme.h"
#include "framework/datagrid.h"
#include "testing/formopening.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

using namespace vx;
using vx::testing::day;

namespace {

// Opens the follow-up list over three opportunities and checks what it shows, what it hands to its
// report and what a double click opens. The constructor adds 801 and 802 beside the base fixture's
// 800 and gives each its own currency and total. The helper ac answers the query screen and keeps
// the opened form in takip, on which the tests then work. Query screen, report and activity form
// are replaced by recording lambdas, so each must be in place before the call or click that
// reaches it.
class FirsatTakip : public FirsatFormTest {
public:
    FirsatTakip()
    {
        firsat(801, "FR-0002", "C1");
        firsat(802, "FR-0003", "C2");
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "İkinci AŞ"}});
        const std::pair<double, const char*> tutarlar[] = {{800, "TL"}, {801, "USD"}, {802, "CHF"}};
        // The total is the number plus a half, so 800 carries 800.5 and a sum in the report can be
        // traced to the one opportunity behind it.
        for (const auto& [no, dov] : tutarlar)
            db().exec("update FIRSAT set GENTOP=:G, DOVKOD=:D where FISNO=:F", {{"G", no + 0.5}, {"D", dov}, {"F", no}});
    }
    ~FirsatTakip() override { delete takip.data(); }
    void ac(const QString& kosul, const QString& top = QString())
    {
        // The replacement lives until ac returns and so answers the opening only; a later click on
        // Sorgula needs one of its own. Returning true accepts the screen with the condition and
        // the limit written through the two references.
        auto ekran = queryScreenSeam().scoped([&](const QString& t, const QString& c, QString& w, QString& tp) {
            sorulan << t + u':' + c;
            w = kosul;
            tp = top;
            return true;
        });
        takip = FirsatTakipAc();
        ASSERT_TRUE(takip);
    }
    QStringList sutun(DataSet& d, const char* alan)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, d.FieldByName(QLatin1String(alan))).toString();
        return out;
    }
    QStringList sorulan;
    QPointer<TfFirsatTakip> takip;
};

TEST_F(FirsatTakip, TheConditionAndTheRowLimitChooseTheOpportunities)
{
    struct Durum {
        const char *kosul, *top;
        QStringList fisler;
        const char* sayi;
    };
    const Durum durumlar[] = {
        {"", "", {"800", "801", "802"}, "Kayıt Sayısı : 3"},
        {"KODU='C1'", "", {"800", "801"}, "Kayıt Sayısı : 2"},
        {"", "1", {"800"}, "Kayıt Sayısı : 1"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.kosul);
        // takip holds one form at a time, so the form of the previous case goes before the next is
        // opened; on the first pass the pointer is null and the delete does nothing.
        delete takip.data();
        ac(QString::fromUtf8(d.kosul), QString::fromLatin1(d.top));
        QStringList fisler;
        // Going through double and back gives "800" whatever number type the engine delivers, and
        // the sort makes the comparison independent of the list's order.
        for (const QString& f : sutun(takip->qry, "FISNO")) fisler << QString::number(f.toDouble());
        fisler.sort();
        EXPECT_EQ(fisler, d.fisler);
        EXPECT_EQ(takip->lblKayit->text(), d.sayi);
    }
    EXPECT_TRUE(sorulan.value(0).startsWith(QStringLiteral("FIRSAT:Satış Fırsatları/Aktivite Takip")));
    // The account's name beside the opportunity; the current one's lines and activities.
    takip->qry.First();
    // The last case left the list limited to one row, so the current opportunity is 800 of account
    // C1.
    EXPECT_EQ(takip->qry.FieldByName("FIRMA_ISMI").asString(), "Deneme Ltd");
    EXPECT_EQ(sutun(takip->qryFirsath, "STOKKOD"), (QStringList{"S1", "S2"}));
    EXPECT_EQ(takip->qryGorusme.RecordCount(), 1);
    // "Sorgula" asks again; a cancel keeps the list.
    {
        // The inner block ends this refusal before the next answer is installed. The list must
        // still hold the single row it had.
        auto vazgec = queryScreenSeam().scoped([](const QString&, const QString& c, QString&, QString&) {
            EXPECT_TRUE(c.startsWith(QStringLiteral("Fırsat"))) << c.toStdString();
            return false;
        });
        takip->tbSorgula->click();
    }
    EXPECT_EQ(takip->qry.RecordCount(), 1);
    // Clearing the limit as well leaves the condition alone to decide: of the three opportunities
    // only 802 belongs to C2.
    auto yeni = queryScreenSeam().scoped([](const QString&, const QString&, QString& w, QString& t) {
        w = QStringLiteral("KODU='C2'");
        t.clear();
        return true;
    });
    takip->tbSorgula->click();
    EXPECT_EQ(sutun(takip->qry, "EVRAKNO"), QStringList{"FR-0003"});
}

TEST_F(FirsatTakip, TheReportSumsEachOfTheFourCurrenciesAndOrdersByTheGridsColumns)
{
    // One opportunity for each reported currency now exists, with 802 turned into 1000 GBP and 803
    // adding 7 EUR. The 99 CHF of 804 are in the list but must not show up in any of the four
    // sums.
    db().exec("update FIRSAT set DOVKOD='GBP', GENTOP=1000 where FISNO=802");
    insert("FIRSAT", {{"FISNO", 803}, {"EVRAKNO", "FR-4"}, {"KODU", "C1"}, {"DOVKOD", "EUR"}, {"GENTOP", 7},
                      {"TARIH", day(2024, 3, 1)}});
    insert("FIRSAT", {{"FISNO", 804}, {"EVRAKNO", "FR-5"}, {"KODU", "C1"}, {"DOVKOD", "CHF"}, {"GENTOP", 99},
                      {"TARIH", day(2024, 3, 1)}});
    ac(QString());
    std::optional<RaporYazdirIstegi> istek;
    QStringList fisler;
    // The rows are read inside the call, in the order the report would print them.
    auto rapor = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        istek = r;
        for (int i = 0; i < r.Veriler[0].Veri->RecordCount(); ++i)
            fisler << QString::number(r.Veriler[0].Veri->rowValue(i, r.Veriler[0].Veri->FieldByName("FISNO")).toDouble());
    });
    dialogs.answerInput(QStringLiteral("Haftalık Takip"));
    takip->tbRapor->click();
    ASSERT_TRUE(istek);
    EXPECT_EQ(istek->DizaynKodu, "firsattakiplistesi");
    QMap<QString, QString> p;
    for (const RaporParametre& x : istek->Parametreler) p[x.Ad] = x.Deger.toString();
    EXPECT_EQ(p.value("baslikk"), "Haftalık Takip");
    EXPECT_EQ(p.value("dovkod1") + p.value("dovkod2") + p.value("dovkod3") + p.value("dovkod4"), "TLUSDEURGBP");
    // The sums arrive as text with a decimal comma and a point for thousands, so 1000 becomes
    // "1.000,00".
    EXPECT_EQ(p.value("nbakl"), "800,50");
    EXPECT_EQ(p.value("nbakd"), "801,50");
    EXPECT_EQ(p.value("nbake"), "7,00");
    EXPECT_EQ(p.value("nbakm"), "1.000,00");
    // Unsorted columns order descending: FISNO first in the delivered layout.
    EXPECT_EQ(fisler.value(0), "804");
    EXPECT_TRUE(takip->siralama().startsWith(QStringLiteral(" order by FISNO DESC, "))) << takip->siralama().toStdString();
}

TEST_F(FirsatTakip, DoubleClicksOpenTheOpportunityAndTheActivity)
{
    insert("FIRSAT", {{"FISNO", 0}, {"EVRAKNO", "SIFIR"}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}});
    QStringList acilan;
    // Returning null keeps the real activity form from opening; what is recorded is the filter
    // with its bound value, the opportunity, the list flag and the account code.
    ScopedFormOpener akt(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const QString w = vx::testing::boundFilter(o);
        const double firsatNo = o.ek.value("FirsatNo").toDouble();
        const QString liste = o.liste;
        const QString kodu = o.kod;
        acilan << w + u'|' + QString::number(firsatNo) + u'|' + liste + u'|' + kodu;
        return nullptr;
    });
    ac(QStringLiteral("FISNO IN (0,800)"));
    const int once = int(QApplication::allWidgets().size());
    takip->qry.First();
    // The list holds two rows, so the wanted one is either first or last, whichever way it is
    // sorted.
    if (takip->qry.FieldByName("FISNO").asFloat() != 0) takip->qry.Last();
    ASSERT_EQ(takip->qry.FieldByName("FISNO").asFloat(), 0);
    takip->grdFirsatDblClick();
    EXPECT_EQ(int(QApplication::allWidgets().size()), once); // number 0 opens nothing
    takip->qry.First();
    if (takip->qry.FieldByName("FISNO").asFloat() != 800) takip->qry.Last();
    takip->grdFirsatDblClick();
    QPointer<Tffirsat> acik;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<Tffirsat*>(w)) acik = f;
    ASSERT_TRUE(acik);
    EXPECT_EQ(acik->SabitFiltre, "FISNO=800");
    EXPECT_EQ(acik->ListeGizle, "1");
    delete acik.data();
    takip->grdAktiviteDblClick();
    EXPECT_EQ(acilan, QStringList{"GORUSNO=:GORUSNO [1]|800|1|C1"});
}

} // namespace
