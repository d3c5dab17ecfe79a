// The consignment goods list: balances and movements by each filter, in base units, and the
// form's query, result and back steps.
#include "core/db/dialect.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "stockdocs/stokkonsinye.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

class Konsinye : public vx::testing::BusinessTest {
public:
    Konsinye() : BusinessTest({"STOKHAR", "STOK", "KART", "OKOD"})
    {
        session().MiktarOndalik = 2;
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"SGRUP1", "G1"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"SGRUP1", "G2"}});
        // C1/S1: 10 out, 4.5 back.
        satir(1, "Konsinye çıkış", "C", "C1", "S1", 10, "ADET", 1, day(2024, 3, 1));
        satir(2, "Konsinye giriş", "G", "C1", "S1", 4.5, "ADET", 1, day(2024, 3, 5));
        // C1/S2 in two units: a parcel of 12 and 6 pieces out, 2 pieces back.
        satir(3, "Konsinye çıkış", "C", "C1", "S2", 1, "KOLI", 12, day(2024, 3, 2));
        satir(4, "Konsinye çıkış", "C", "C1", "S2", 6, "ADET", 1, day(2024, 3, 3));
        satir(5, "Konsinye giriş", "G", "C1", "S2", 2, "ADET", 1, day(2024, 3, 4));
        // C2/S1: only back, a negative balance.
        satir(6, "Konsinye giriş", "G", "C2", "S1", 3, "ADET", 1, day(2024, 3, 6));
        // Not consignment.
        satir(7, "Satış", "C", "C1", "S1", 50, "ADET", 1, day(2024, 3, 7));
    }
    void satir(double refno, const char* tur, const char* gc, const char* kodu, const char* stok, double miktar,
               const char* birim, double carpan, const QDateTime& tarih)
    {
        insert("STOKHAR", {{"REFNO", refno}, {"FISTURU", tur}, {"GC", gc}, {"KODU", kodu}, {"STOKKOD", stok},
                           {"MIKTAR", miktar}, {"BIRIM", birim}, {"BCARPAN", carpan}, {"TARIH", tarih}});
    }
    // The rows as text; the date column as day and month.
    QStringList calistir(const KonsinyeSorgusu& s, int tarihSutunu = -1)
    {
        QStringList out;
        Query q(db(), s.sql);
        q.bind(s.params);
        q.exec();
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.columnCount(); ++i) {
                const QVariant v = q.value(i);
                if (i == tarihSutunu) r << parseDateText(v.toString()).toString("dd.MM");
                else if (v.userType() == QMetaType::QString) r << v.toString();
                else r << QString::number(v.toDouble());
            }
            out << r.join(u'|');
        }
        return out;
    }
};

TEST_F(Konsinye, BalancesCountBaseUnitsPerItemAndAccountUnderEachFilter)
{
    const struct {
        KonsinyeFiltre f;
        QStringList beklenen;
    } kCases[] = {
        {{}, {"S1|C1|10|4.5|5.5", "S1|C2|0|3|-3", "S2|C1|18|2|16"}},
        {{"C1", "", ""}, {"S1|C1|10|4.5|5.5", "S2|C1|18|2|16"}},
        {{"", "S1", ""}, {"S1|C1|10|4.5|5.5", "S1|C2|0|3|-3"}},
        {{"", "", "G2"}, {"S2|C1|18|2|16"}},
        {{" C2 ", "S1", "G1"}, {"S1|C2|0|3|-3"}},
        {{"C2", "S2", ""}, {}},
        {{"  ", " ", ""}, {"S1|C1|10|4.5|5.5", "S1|C2|0|3|-3", "S2|C1|18|2|16"}},
    };
    for (const auto& c : kCases) {
        const KonsinyeSorgusu s = konsinyeBakiyeSorgusu(c.f);
        EXPECT_EQ(calistir(s), c.beklenen) << c.f.cariKodu.toStdString() << "/" << c.f.stokKodu.toStdString() << "/"
                                           << c.f.grupKodu.toStdString();
        // Typed values are bound, never written into the statement.
        EXPECT_FALSE(s.sql.contains(u'"'));
        EXPECT_FALSE(s.sql.contains(QStringLiteral("C2")));
    }
}

TEST_F(Konsinye, MovementsListEachConsignmentLineAsEntered)
{
    EXPECT_EQ(calistir(konsinyeHareketSorgusu({"C1", "", ""}), 2),
              QStringList({"C1|S1|01.03|Konsinye çıkış|10|ADET", "C1|S1|05.03|Konsinye giriş|4.5|ADET",
                           "C1|S2|02.03|Konsinye çıkış|1|KOLI", "C1|S2|03.03|Konsinye çıkış|6|ADET",
                           "C1|S2|04.03|Konsinye giriş|2|ADET"}));
    EXPECT_EQ(calistir(konsinyeHareketSorgusu({"", "", "G1"}), 2),
              QStringList({"C1|S1|01.03|Konsinye çıkış|10|ADET", "C1|S1|05.03|Konsinye giriş|4.5|ADET",
                           "C2|S1|06.03|Konsinye giriş|3|ADET"}));
    // An account code with a quote is a value like any other.
    EXPECT_TRUE(calistir(konsinyeHareketSorgusu({"C1' or '1'='1", "", ""})).isEmpty());
}

TEST_F(Konsinye, TheQueryPageComesFirstThenTheResultsAndBack)
{
    EXPECT_EQ(konsinyeMiktarBicimi(2), ",0.##");
    EXPECT_EQ(konsinyeMiktarBicimi(0), ",0.");
    QStringList yazilan;
    auto liste = formSeams().DBGridYazdir.scoped([&](DataGrid* g, const QString& baslik, const QString&) {
        yazilan << g->objectName() + u'|' + baslik;
    });
    QPointer<TfStokKonsinye> f = StokKonsinyeAc("C1", "");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Konsinye Ürünler Listesi");
    EXPECT_TRUE(f->sorguSayfasinda());
    EXPECT_FALSE(f->PageControl1->isTabVisible(1));
    EXPECT_FALSE(f->PageControl1->isTabVisible(2));
    EXPECT_FALSE(f->btnRapor->isEnabled());
    EXPECT_EQ(f->btnCikis->text(), "Çıkış");

    f->btnListe->click();
    EXPECT_EQ(f->PageControl1->currentWidget(), f->tsBakiye);
    EXPECT_FALSE(f->PageControl1->isTabVisible(0));
    EXPECT_TRUE(f->PageControl1->isTabVisible(2));
    EXPECT_EQ(f->btnCikis->text(), "Geri");
    EXPECT_TRUE(f->btnRapor->isEnabled());
    EXPECT_FALSE(f->btnListe->isEnabled());
    ASSERT_EQ(f->bakiye()->RecordCount(), 2);
    EXPECT_EQ(f->hareket()->RecordCount(), 5);
    EXPECT_EQ(f->grdListe->model()->index(0, f->grdListe->columnOf("TARIH")).data().toString(), "01.03.2024");
    // The footers sum the three quantities in the quantity format.
    const auto altToplam = [&](const char* alan) { return f->grdBakiye->footerText(f->grdBakiye->columnOf(alan)); };
    EXPECT_EQ(altToplam("CMIKTAR"), "28");
    EXPECT_EQ(altToplam("GMIKTAR"), "6,5");
    EXPECT_EQ(altToplam("BAKIYE"), "21,5");
    f->btnRapor->click();
    EXPECT_EQ(yazilan, QStringList{"grdBakiye|Konsinye Ürünler Listesi"});

    // Back, a new filter, the list again.
    f->btnCikis->click();
    EXPECT_TRUE(f->sorguSayfasinda());
    EXPECT_EQ(f->btnCikis->text(), "Çıkış");
    EXPECT_TRUE(f->btnListe->isEnabled());
    f->edtCariKodu->setText("");
    f->edtStokKodu->setText("S1");
    f->btnListe->click();
    EXPECT_EQ(f->bakiye()->RecordCount(), 2);
    EXPECT_EQ(f->hareket()->RecordCount(), 3);
    f->btnCikis->click();
    f->btnCikis->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

} // namespace
