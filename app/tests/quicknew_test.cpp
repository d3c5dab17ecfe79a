#include "app/menukodlari.h"
#include "app/quicknew.h"
#include "core/openroutines.h"
#include "core/session.h"
#include "core/u4teklifpaket.h"
#include "core/seam.h"
#include "framework/ppyeni.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace vx;

namespace {

class QuickNew : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSeams();
        registerQuickNew();
    }
    void TearDown() override { resetSeams(); }
    QStringList opened;
    Seam<StokAcFn>::Scoped stokStub()
    {
        return stokAcSeam().scoped([this](bool sorgu, int mod, const QString& filtre, const QString& liste,
                                          const QString& kod, const QString& tip) {
            opened << QStringLiteral("stok %1 %2 [%3] [%4] [%5] %6")
                          .arg(int(sorgu))
                          .arg(mod)
                          .arg(filtre, liste, kod, tip);
        });
    }
};

TEST_F(QuickNew, EachKindOpensItsFormOnANewRecordOnceItsModuleIsThere)
{
    QWidget owner;
    EXPECT_FALSE(quickNewBuilt("70"));
    EXPECT_FALSE(quickNewBuilt("15"));
    yeniKayitAcSeam()("70", &owner);
    EXPECT_TRUE(opened.isEmpty());

    auto stok = stokStub();
    auto arz = arz_bAcSeam().scoped([&](bool yeni, const QString& filtre, bool sorgu, const QString& liste,
                                        const QString& modul, double talep, QWidget* sahip, const QString&,
                                        const QString& cari, const QString&, int, int) {
        opened << QStringLiteral("arz_b %1 [%2] %3 [%4] [%5] %6 %7 [%8]")
                      .arg(int(yeni))
                      .arg(filtre)
                      .arg(int(sorgu))
                      .arg(liste, modul)
                      .arg(talep)
                      .arg(sahip == &owner ? "owner" : "other")
                      .arg(cari);
    });
    EXPECT_TRUE(quickNewBuilt("70"));
    EXPECT_TRUE(quickNewBuilt("15"));
    EXPECT_FALSE(quickNewBuilt("20")); // the quotation's module adds its own kind
    yeniKayitAcSeam()("70", &owner);
    yeniKayitAcSeam()("15", &owner);
    yeniKayitAcSeam()("20", &owner);
    EXPECT_EQ(opened, (QStringList{"stok 0 1 [] [] [] M", "arz_b 1 [] 0 [] [] 0 owner []"}));
}

// "20": a new sales quotation on the working date, the owner its caller.
TEST_F(QuickNew, QuotationKindOpensANewSalesQuotation)
{
    QWidget owner;
    auto teklif = teklifAcSeam().scoped([&](bool sorgu, bool yeni, const QString& filtre, double prj, const QString& liste,
                                            const QString& kod, const QDateTime& tarih, QWidget* sahip,
                                            const QString& tur) {
        opened << QStringLiteral("teklif %1 %2 [%3] %4 [%5] [%6] %7 %8 %9")
                      .arg(int(sorgu))
                      .arg(int(yeni))
                      .arg(filtre)
                      .arg(prj)
                      .arg(liste, kod)
                      .arg(tarih == session().OturumTarihi ? "today" : "other")
                      .arg(sahip == &owner ? "owner" : "other")
                      .arg(tur);
        return QuotationForm{};
    });
    EXPECT_TRUE(quickNewBuilt("20"));
    yeniKayitAcSeam()("20", &owner);
    EXPECT_EQ(opened, QStringList{"teklif 0 1 [] 0 [] [] today owner Verilen"});
}

TEST_F(QuickNew, StockMenuCodesOpenTheCardsOfTheirTypeThroughTheQueryDialog)
{
    auto stok = stokStub();
    for (const char* code : {"090301", "090302", "090303"}) {
        const MenuCode* c = findMenuCode(code);
        ASSERT_TRUE(c && c->action) << code;
        EXPECT_EQ(c->formClass, "Tfstok");
        c->action();
    }
    EXPECT_EQ(findMenuCode("090301")->module, "M_STOK_KARTLARI");
    EXPECT_EQ(findMenuCode("090302")->module, "M_STOK_HIZMET");
    EXPECT_EQ(findMenuCode("090303")->module, "M_PAKET_KARTLARI");
    EXPECT_EQ(opened, (QStringList{"stok 1 0 [] [] [] M", "stok 1 0 [] [] [] H", "stok 1 0 [] [] [] P"}));
}

} // namespace

namespace {

// The stock-document codes and the quick "Yeni" sales invoice open the form of their kind,
// screen and right through its open routine.
TEST_F(QuickNew, StockDocumentCodesOpenTheirKindOnItsScreen)
{
    QStringList calls;
    QWidget owner;
    EXPECT_FALSE(quickNewBuilt("60"));
    auto stub = furetimharAcSeam().scoped([&](const QString& tur, const QString& ekran, bool yeni, double fisno,
                                              const QString& filtre, bool sorgu, bool, QWidget* sahip) {
        calls << QStringLiteral("%1 %2 %3 %4 [%5] %6 %7")
                     .arg(tur, ekran)
                     .arg(int(yeni))
                     .arg(fisno)
                     .arg(filtre)
                     .arg(int(sorgu))
                     .arg(sahip == &owner ? "owner" : sahip ? "menu" : "none");
    });
    struct Code {
        const char *code, *module, *call;
    };
    const Code codes[] = {{"0701", "M_FAT_ALIS", "03 0050 0 0 [] 1"},
                          {"0702", "M_FAT_SATIS", "04 0050 0 0 [] 1"},
                          {"0703", "M_FAT_IADEAL", "07 0050 0 0 [] 1"},
                          {"0704", "M_FAT_IADEVER", "08 0050 0 0 [] 1"},
                          {"0705", "M_FAT_KONSGIR", "09 0050 0 0 [] 1"},
                          {"0706", "M_KONSCIK", "10 0050 0 0 [] 1"},
                          {"0403", "M_URETIM_FISLERI", "01 0051 0 0 [] 1"},
                          {"0405", "M_MALZEME_SARF_FISI", "05 0052 0 0 [] 1"},
                          {"0911", "M_DEPO_TRANSFER", "14 0048 0 0 [] 1"},
                          {"0912", "M_RAF_TRANSFER", "15 0044 0 0 [] 1"},
                          {"0915", "M_SAYIM_FISLERI", "13 0059 0 0 [] 1"}};
    for (const Code& c : codes) {
        SCOPED_TRACE(c.code);
        const MenuCode* m = findMenuCode(c.code);
        ASSERT_TRUE(m && m->action);
        EXPECT_EQ(m->module, c.module);
        calls.clear();
        m->action();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls.first().startsWith(QString::fromLatin1(c.call))) << calls.first().toStdString();
    }
    EXPECT_TRUE(quickNewBuilt("60"));
    calls.clear();
    yeniKayitAcSeam()("60", &owner);
    EXPECT_EQ(calls, QStringList{"04 0050 1 0 [] 0 owner"});
}

// The waybill codes open the form of their kind through the query dialog; the quick "Yeni"
// sales waybill opens a new "Satış" waybill without it.
TEST_F(QuickNew, WaybillCodesOpenTheirKindAndTheQuickNewASalesWaybill)
{
    QStringList calls;
    QWidget owner;
    EXPECT_FALSE(quickNewBuilt("50"));
    auto stub = irsaliyeAcSeam().scoped([&](const QString& tur, bool yeni, bool sorgu, const QString& filtre,
                                            const QString& gizle, QWidget* sahip) -> QWidget* {
        calls << QStringLiteral("%1 %2 %3 [%4] [%5] %6")
                     .arg(tur)
                     .arg(int(yeni))
                     .arg(int(sorgu))
                     .arg(filtre, gizle)
                     .arg(sahip == &owner ? "owner" : sahip ? "menu" : "none");
        return nullptr;
    });
    struct Code {
        const char *code, *module, *call;
    };
    const Code codes[] = {{"0801", "M_IRS_ALIS", "Alış 0 1 [] []"},
                          {"0802", "M_IRS_SATIS", "Satış 0 1 [] []"},
                          {"0803", "M_IRS_IADEAL", "İade alınan 0 1 [] []"},
                          {"0804", "M_IRS_IADEVER", "İade verilen 0 1 [] []"},
                          {"0805", "M_IRS_KONSGIR", "Konsinye giriş 0 1 [] []"},
                          {"0806", "M_IRS_KONSCIK", "Konsinye çıkış 0 1 [] []"}};
    for (const Code& c : codes) {
        SCOPED_TRACE(c.code);
        const MenuCode* m = findMenuCode(c.code);
        ASSERT_TRUE(m && m->action);
        EXPECT_EQ(m->module, c.module);
        calls.clear();
        m->action();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls.first().startsWith(QString::fromUtf8(c.call))) << calls.first().toStdString();
    }
    EXPECT_TRUE(quickNewBuilt("50"));
    calls.clear();
    yeniKayitAcSeam()("50", &owner);
    EXPECT_EQ(calls, QStringList{"Satış 1 0 [] [] owner"});
}

} // namespace
