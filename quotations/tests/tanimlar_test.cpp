// The sales definition tables on their single-table forms, on the engine of the run.
#include "core/dmderi.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "framework/u4ekranyap.h"
#include "quotations/registerforms.h"
#include "quotations/tanimlar.h"

#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

// Opens the definition forms through their own openers and works them by button clicks and field
// writes, comparing the dialogs shown and the rows stored. The fixture keeps the open form in a
// guarded pointer, so a test can delete it and open another, and its destructor removes the last
// one. Records are typed through the form's dataset between the New or Edit button and the Post
// button. The QString printer stands in the global namespace, where QString itself lives, so that
// GoogleTest finds it and prints readable text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Follows the specific message whenever a check refuses the record, so a refused save shows two
// texts, in this order.
const QString kTamamlanamadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

class Tanimlar : public vx::testing::BusinessTest {
public:
    Tanimlar()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "KARTISK", "KARTISKV", "TEKLIFNOT",
                        "ALTTEKTANIM", "SIPTISLEM"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0312','0311','0155','1395','0103')");
        vx::testing::copyDeliveredRows(
            db(), "YRAPHARM", "RKODU IN ('L_KARTISK','L_KARTISKV','L_TEKLIFNOT','L_ALTTEKTANIM','L_SIPTISLEM')");
        scope.user("99");
        registerQuotationsForms();
    }
    ~Tanimlar() override { delete form.data(); }
    // Writes to the current record of the form's dataset, so the tests call it after btnyeni or
    // btnedit has put a record in edit.
    void yaz(const char* alan, const QVariant& v) { form->dSet.FieldByName(QLatin1String(alan)).setValue(v); }
    QPointer<TfBaseFormDBM> form;
};

TEST_F(Tanimlar, EachFormNamesItsTableScreenAndModule)
{
    // The openers differ in their parameters, so each case wraps its call in a lambda and the loop
    // can treat them alike.
    struct Durum {
        std::function<TfBaseFormDBM*()> ac;
        const char *tablo, *ekran, *modul, *baslik;
    };
    const Durum durumlar[] = {
        {[] { return kartiskAc(false, false, {}, {}); }, "KARTISK", "0312", "M_TNM_KARTISK", "İskonto Oranları"},
        {[] { return kartiskvAc(false, false, {}, {}); }, "KARTISKV", "0311", "M_TNM_VADEISK", "Vade Bazlı İskonto Oranları"},
        {[] { return teklifnotAc(); }, "TEKLIFNOT", "0155", "M_TEKLIFNOT", "Teklif Açıklama"},
        {[] { return alttektanimAc(false, false, {}); }, "ALTTEKTANIM", "1395", "M_TNM_ALTTEKTANIM",
         "Alternatif Teklim Tanımları"},
        {[] { return siptislemAc(false, false, {}, {}, {}); }, "SIPTISLEM", "0103", "M_SIPTISLEM",
         "Sipariş Üretim Takibi İşlem Kodları"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.tablo);
        form = d.ac();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->DosyaAdi, d.tablo);
        EXPECT_EQ(form->EkranKodu, d.ekran);
        EXPECT_EQ(form->ModulKodu, d.modul);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(d.baslik));
        // Opened without a preset code, a form starts on TabSheet2; with one it starts on
        // TabSheet1, as the preset test shows.
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
        delete form.data();
    }
    // Checked after the loop, so a message from any of the five openings fails the test.
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(Tanimlar, ADiscountRateOutsideZeroToNinetyNineIsRefused)
{
    struct Oran {
        double oran;
        bool kabul;
    };
    // Both ends are accepted. 99.5 shows that the upper limit is 99 itself and not anything below
    // 100.
    const Oran oranlar[] = {{0, true}, {99, true}, {99.5, false}, {-1, false}};
    form = kartiskAc(false, false, {}, {});
    int n = 0;
    for (const Oran& o : oranlar) {
        SCOPED_TRACE(o.oran);
        dialogs.clear();
        form->btnyeni->click();
        // A new code for each round, K1 to K4, lets the queries below find this round's record and
        // no earlier one.
        yaz("BISKONTO", QStringLiteral("K%1").arg(++n));
        yaz("ISKORAN", o.oran);
        form->btnpost->click();
        if (o.kabul) {
            EXPECT_EQ(dialogs.texts(), QStringList());
            EXPECT_EQ(value("select ISKORAN from KARTISK where BISKONTO=:B", {{"B", QStringLiteral("K%1").arg(n)}}).toDouble(),
                      o.oran);
        } else {
            EXPECT_EQ(dialogs.texts(), (QStringList{"İskonto oranlarını düzeltiniz", kTamamlanamadi}));
            // The record stays in edit with what was typed; nothing is written.
            EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
            EXPECT_EQ(form->dSet.FieldByName("ISKORAN").asFloat(), o.oran);
            EXPECT_EQ(value("select count(*) from KARTISK where BISKONTO=:B", {{"B", QStringLiteral("K%1").arg(n)}}).toInt(), 0);
            // The refused record is still being inserted; cancelling it lets the next round begin
            // with a new one.
            form->btncancel->click();
        }
    }
}

TEST_F(Tanimlar, AHeadingIsNumberedByItsCounterAndANewOneNeedsAFreePosition)
{
    // This heading supplies both conditions of the test: its number 5 makes the next one 6, and
    // its position 1 is the one the new heading first asks for.
    insert("ALTTEKTANIM", {{"REFNO", 5}, {"SIRANO", 1}, {"BASLIK", "Ana teklif"}});
    form = alttektanimAc(false, false, {});
    form->btnyeni->click();
    EXPECT_EQ(form->dSet.FieldByName("REFNO").asFloat(), 6);
    yaz("SIRANO", 1);
    yaz("BASLIK", "İkinci");
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Bu sırada bulunan başlık var. Başka bir sıra veriniz.", kTamamlanamadi}));
    EXPECT_EQ(count("ALTTEKTANIM"), 1);
    dialogs.clear();
    // The refused record is still open, so changing the position and posting again is enough; it
    // keeps the number 6 it got at the start.
    yaz("SIRANO", 2);
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(rows("select REFNO,SIRANO,BASLIK from ALTTEKTANIM order by REFNO"),
              (QStringList{"5|1|Ana teklif", "6|2|İkinci"}));
    // An existing heading keeps its position when it is edited.
    delete form.data();
    form = alttektanimAc(false, false, QStringLiteral("REFNO=5"));
    form->DBGrid1DblClick();
    form->btnedit->click();
    ASSERT_EQ(form->dSet.FieldByName("SIRANO").asInteger(), 1);
    // The position stays 1, which this very record occupies. The check for a free position must
    // not count the record being edited, or no heading could be changed without moving it.
    yaz("BASLIK", "Ana teklif (yeni)");
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(value("select BASLIK from ALTTEKTANIM where REFNO=5").toString(), "Ana teklif (yeni)")
        << form->dSet.FieldByName("REFNO").asFloat();
}

TEST_F(Tanimlar, APresetCodeStartsANewRecordWithIt)
{
    // The preset code is the last argument; the form goes straight into a new record holding it,
    // without a click on btnyeni.
    form = siptislemAc(false, false, {}, {}, QStringLiteral("KAYNAK"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(form->dSet.FieldByName("ISLEMTIPI").asString(), "KAYNAK");
    form->btncancel->click();
    delete form.data();
    form = kartiskAc(false, false, {}, QStringLiteral("BAYI"));
    EXPECT_EQ(form->dSet.FieldByName("BISKONTO").asString(), "BAYI");
}

TEST_F(Tanimlar, TheNoteTextFillsTheEntryPanel)
{
    auto* f = teklifnotAc();
    form = f;
    f->resize(900, 600);
    // The window is never shown in this test, so the resize handler is called directly.
    f->FormResize();
    QWidget* yazi = u4EkranKontrolBul(f->GirisPaneli, QStringLiteral("YAZI"));
    ASSERT_TRUE(yazi);
    EXPECT_EQ(yazi->width(), f->GirisPaneli->width() - 2);
    EXPECT_EQ(yazi->height(), f->GirisPaneli->height() - 40);
}

} // namespace
