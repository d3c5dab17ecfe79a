// The customers who did not renew on the engine of the run: which ending contracts are listed,
// the dates asked for, open contracts in red, the double click to the contract.
#include "crm/tests/crmraporfirmasi.h"

#include "crm/btakiprpr.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "testing/formopening.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace vx;
using namespace vxtest_crmrapor;

namespace {

class YenilemeyenMusteriler : public CrmRaporFirmasi {
public:
    YenilemeyenMusteriler()
    {
        for (const char* k : {"A", "B", "C", "D", "E"}) kart(k, (QByteArray("Müşteri ") + k).constData());
        // The range is 1 January to 31 March 2024.
        sozlesme(1, "A", "B", day(2023, 2, 10), day(2024, 2, 10));
        sozlesme(2, "A", "B", day(2024, 2, 11), day(2025, 2, 10)); // renewed after the range start
        sozlesme(3, "B", "B", day(2023, 1, 5), day(2024, 1, 5), "H");
        sozlesme(4, "B", "B", day(2023, 3, 1), day(2024, 3, 1));   // B: two ending contracts, no renewal
        sozlesme(5, "C", "B", day(2023, 3, 1), day(2024, 3, 31));
        sozlesme(6, "C", "B", day(2023, 12, 1), day(2024, 12, 1)); // renewed before the range start
        sozlesme(7, "D", "B", day(2024, 1, 5), day(2024, 3, 1));   // starts and ends in the range
        sozlesme(8, "E", "K", day(2023, 1, 1), day(2024, 2, 1));   // a rental contract
        sozlesme(9, "B", "B", day(2022, 1, 1), day(2023, 12, 31)); // ended before the range
        // A contract without a customer that starts in the range: it must not empty the list.
        insert("BTAKIPM", {{"BTAKIPMNO", 10}, {"KB", "K"}, {"BASTAR", day(2024, 2, 1)}, {"BITTAR", day(2025, 2, 1)}});
    }
    ~YenilemeyenMusteriler() override { vx::testing::deleteWindows<Tfbtakiprpr>(); }
    void sozlesme(double no, const char* kodu, const char* kb, const QDateTime& bas, const QDateTime& bit,
                  const char* kapali = "E")
    {
        insert("BTAKIPM", {{"BTAKIPMNO", no}, {"KODU", kodu}, {"KB", kb}, {"BASTAR", bas}, {"BITTAR", bit}, {"KAPALI", kapali}});
    }
};

TEST_F(YenilemeyenMusteriler, OnlyLapsedMaintenanceContractsAreListed)
{
    const struct {
        const char* name;
        QDate bas, bit;
        QStringList numaralar;
    } cases[] = {
        {"the first quarter", QDate(2024, 1, 1), QDate(2024, 3, 31), {"3", "4", "5"}},
        {"the last day of the range", QDate(2024, 3, 31), QDate(2024, 3, 31), {"5"}},
        {"a range whose start follows the renewals", QDate(2025, 3, 1), QDate(2025, 3, 31), {}},
    };
    for (const auto& c : cases) {
        DataSet d;
        loadRows(d, db(), btakipRprSorgusu(c.bas, c.bit), {"BTAKIPMNO"});
        EXPECT_EQ(sutun(d, "BTAKIPMNO"), c.numaralar) << c.name;
    }
}

TEST_F(YenilemeyenMusteriler, TheWindowAsksForBothDatesAndPaintsOpenContractsRed)
{
    Tfbtakiprpr* f = btakiprprAc();
    f->show();
    EXPECT_EQ(f->windowTitle(), "Sözleşme Yenilemeyen Müşteriler ");
    EXPECT_EQ(f->aDateEdit1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->aDateEdit2->date(), QDate(2024, 3, 31));
    EXPECT_FALSE(f->tbRapor1->isEnabled());

    f->aDateEdit2->setDate(QDate());
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{"Tarih giriniz"});
    EXPECT_FALSE(f->listeSayfasinda());

    dialogs.clear();
    f->aDateEdit2->setFocus();
    QTest::keyClicks(f->aDateEdit2, "31.03.2024");
    QTest::keyClick(f->aDateEdit2, Qt::Key_Return);
    if (!f->listeSayfasinda()) QTest::mouseClick(f->tbListe, Qt::LeftButton);
    ASSERT_TRUE(f->listeSayfasinda()) << texts().toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << texts().toStdString();
    EXPECT_EQ(sutun(f->sonuc, "BTAKIPMNO"), (QStringList{"3", "4", "5"}));
    EXPECT_EQ(sutun(f->sonuc, "XFIRMA"), (QStringList{"Müşteri B", "Müşteri B", "Müşteri C"}));
    EXPECT_EQ(f->lblKayit->text(), "Kayıt Sayısı : 3");
    EXPECT_TRUE(f->tbRapor1->isEnabled());
    EXPECT_EQ(f->tbCikis->text(), "Geri");

    // Contract 3 is still open: white on red; the others keep the grid's colours.
    ASSERT_GE(f->cxGrid1->columnOf("KAPALI"), 0);
    const auto acik = f->cxGrid1->rowColors(0);
    ASSERT_TRUE(acik.has_value());
    EXPECT_EQ(acik->background, QColor(Qt::red));
    EXPECT_EQ(acik->text, QColor(Qt::white));
    EXPECT_FALSE(f->cxGrid1->rowColors(1).has_value());

    QString filtre, tur, gizle;
    {
        ScopedFormOpener ac(QStringLiteral("Tfbtakip"), [&](const FormOptions& o) -> QWidget* {
            filtre = vx::testing::boundFilter(o);
            tur = o.ek.value("Tur").toString();
            gizle = o.liste;
            return nullptr;
        });
        f->sonuc.Last();
        emit f->cxGrid1->activated();
    }
    EXPECT_EQ(QStringList({filtre, tur, gizle}), (QStringList{"BTAKIPMNO=:BTAKIPMNO [5]", "B", "1"}));

    QPointer<Tfbtakiprpr> kalan(f);
    QTest::keyClick(f->cxGrid1, Qt::Key_Escape);
    EXPECT_FALSE(f->listeSayfasinda());
    EXPECT_EQ(f->tbCikis->text(), "Çıkış");
    QTest::mouseClick(f->tbCikis, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kalan.isNull());
}

} // namespace
