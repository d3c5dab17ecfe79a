// The request board's purchase quotation: the ticked, approved requests become the lines of a
// new purchase quotation on the real quotation form, on the engine of the run.
#include "orders/talepyonetim.h"
#include "quotations/tests/teklifdeneme.h"

#include <QApplication>
#include <QComboBox>

using namespace vx;

namespace {

// Drives the request board from a ticked request to the purchase quotation it creates. The
// constructor stores two approved requests of account C1 and fixes the session date. The test
// ticks request 101, runs the board's command, then looks for the resulting quotation form among
// the application's widgets and reads its header and lines from the in-memory datasets.
class TalepTeklifTest : public TeklifFormTest {
public:
    TalepTeklifTest()
    {
        firm.createTables({"TALEP", "SIPH", "STOKHAR"});
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_TALEPYONETIM'");
        session().OturumTarihi = vx::testing::day(2024, 3, 5);
        talep(101, "S1", 10, 10, "Acil");
        talep(102, "S2", 4, 0, "");
    }
    ~TalepTeklifTest() override
    {
        // The forms are gathered before the first delete, as guarded pointers: should one form's
        // deletion take another with it, that pointer turns null and deleting it does nothing.
        QList<QPointer<QWidget>> formlar;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<Tfteklif*>(w)) formlar << w;
        for (const QPointer<QWidget>& w : formlar) delete w.data();
        delete pano.data();
    }
    void talep(double refno, const char* stok, double miktar, double iptal, const char* aciklama)
    {
        // KAPALI follows from the quantities: request 101 has 10 of 10 cancelled and is stored
        // "E", request 102 has 0 of 4 and stays "H".
        insert("TALEP", {{"REFNO", refno}, {"TARIH", vx::testing::day(2024, 3, 1)}, {"KODU", "C1"}, {"STOKKOD", stok},
                         {"MIKTAR", miktar}, {"BIRIM", "ADET"}, {"IPTALEDILEN", iptal}, {"KARSILANAN", 0},
                         {"KAPALI", iptal >= miktar ? "E" : "H"}, {"KARSILAMATURU", "S"}, {"TALEPONAY", "Onaylandı"},
                         {"ACIKLAMA", aciklama}});
    }
    QPointer<Tftalepyonetim> pano;
};

TEST_F(TalepTeklifTest, APurchaseQuotationTakesEveryTickedRequestWithItsFullQuantity)
{
    pano = talepyonetimAc(QString(), false);
    ASSERT_TRUE(pano);
    // The fully cancelled request is a completed one.
    pano->cmbFiltre->setCurrentIndex(1);
    ASSERT_TRUE(pano->taleplist()->Locate("REFNO", 101));
    pano->SecDegistir();
    dialogs.clear();
    pano->TeklifOlustur1Click();
    Tfteklif* t = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<Tfteklif*>(w)) t = f;
    ASSERT_TRUE(t) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(t->TeklifTuru, "Alınan");
    EXPECT_EQ(t->teklif.FieldByName("FISTURU").asString(), "Alınan");
    EXPECT_EQ(t->teklif.FieldByName("KODU").asString(), "C1");
    // The quotation is dated with the session's day, 5 March, not with the request's own 1 March.
    EXPECT_EQ(t->teklif.FieldByName("TARIH").asDateTime(), vx::testing::day(2024, 3, 5));
    QStringList satirlar;
    for (int r = 0; r < t->tekhar.RecordCount(); ++r) {
        const auto v = [&](const char* a) { return t->tekhar.rowValue(r, t->tekhar.FieldByName(a)).toString(); };
        satirlar << v("STOKKOD") + "|" + v("MIKTAR") + "|" + v("FIYAT") + "|" + v("ACIKLAMA");
    }
    // Request 102 was not ticked and gives no line. The quantity is the requested 10, although the
    // same 10 stand as cancelled.
    EXPECT_EQ(satirlar, QStringList{"S1|10|0|Acil"});
}

} // namespace
