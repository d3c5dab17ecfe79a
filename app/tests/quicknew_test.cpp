/*
 * Checks which form a quick-new kind or a menu code opens, and with which options, without showing
 * a form. A stub takes the place of the form's open routine, writes the options it received as one
 * line of text and returns no widget; the test then compares the text. Stubs are put in either by
 * ScopedFormOpener or by OpenedAs, which swaps the open routine in a form's declaration and puts
 * the old one back when it goes out of scope. Quick-new kinds run through yeniKayitAcSeam, menu
 * codes through the action findMenuCode returns.
 */
#include "app/menukodlari.h"
#include "app/quicknew.h"
#include "core/session.h"
#include "core/u4teklifpaket.h"
#include "core/seam.h"
#include "testing/formopening.h"
#include "framework/ppyeni.h"

#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// How a document was asked to open: kind, screen, new record, query dialog, number shown
// alone, fixed filter and its caller.
QString opening(const FormOptions& o, const QWidget* owner)
{
    // An empty screen leaves two spaces in a row, as in "Verilen  yeni=1", and the expected texts
    // depend on that. The last word is "owner" for the expected widget, "other" for a different
    // one and "none" for null.
    return QStringLiteral("%1 %2 yeni=%3 sorgu=%4 no=%5 [%6] %7")
        .arg(o.tur, o.ekran)
        .arg(int(o.yeni))
        .arg(int(o.sorgu))
        .arg(o.no)
        .arg(o.filtre)
        .arg(o.owner == owner ? "owner" : o.owner ? "other" : "none");
}

// While it lives, a declared document opens nothing and records how it was asked to open.
class OpenedAs {
public:
    // Keeps a reference to calls and the bare owner pointer inside the stub, so both must outlive
    // this object. In the tests they are declared before it and so destroyed after it.
    OpenedAs(const char* formClass, QStringList& calls, const QWidget* owner)
    {
        menuCodes(); // the menu declares the documents it opens
        const DeclaredForm* d = declaredForm(QString::fromLatin1(formClass));
        EXPECT_NE(d, nullptr) << formClass;
        // A constructor cannot use the ASSERT macros, so a missing declaration is reported by the
        // EXPECT above and left here, with m_saved still empty.
        if (!d) return;
        // Copied by value before the stub is declared, because the destructor needs the original
        // open routine again.
        m_saved = *d;
        DeclaredForm stub = m_saved;
        stub.open = [&calls, owner](const FormOptions& o) -> QWidget* {
            calls << opening(o, owner);
            return nullptr;
        };
        declareForm(stub);
    }
    ~OpenedAs()
    {
        // An empty open routine means the constructor found no declaration, so there is nothing to
        // put back.
        if (m_saved.open) declareForm(m_saved);
    }
    // A copy would declare the saved form a second time, possibly while the other object's stub
    // should still be in place.
    OpenedAs(const OpenedAs&) = delete;
    OpenedAs& operator=(const OpenedAs&) = delete;

private:
    DeclaredForm m_saved;
};

class QuickNew : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset goes before the registration, so a test starts from fresh seams plus what
        // registerQuickNew sets up.
        resetSeams();
        registerQuickNew();
    }
    void TearDown() override { resetSeams(); }
    // One log shared by the stubs of a test, so its order is the order in which the forms were
    // opened.
    QStringList opened;
    // How the stock card was asked to open: query dialog, new record, filter, list, code, type.
    std::function<QWidget*(const FormOptions&)> stokStub()
    {
        // Captures the fixture itself, so the stub must not be called after the test has ended.
        return [this](const FormOptions& o) -> QWidget* {
            opened << QStringLiteral("stok %1 %2 [%3] [%4] [%5] %6")
                          .arg(int(o.sorgu))
                          .arg(int(o.yeni))
                          .arg(o.filtre, o.liste, o.kod, o.ek.value("StokTipi").toString());
            return nullptr;
        };
    }
};

TEST_F(QuickNew, EachKindOpensItsFormOnANewRecordOnceItsModuleIsThere)
{
    // Before the two forms have an opener, their kinds count as not built and asking for one opens
    // nothing. Once the openers exist the same calls go through.
    QWidget owner;
    EXPECT_FALSE(quickNewBuilt("70"));
    EXPECT_FALSE(quickNewBuilt("15"));
    yeniKayitAcSeam()("70", &owner);
    EXPECT_TRUE(opened.isEmpty());

    ScopedFormOpener stok("Tfstok", stokStub());
    ScopedFormOpener arz(QStringLiteral("Tfarz_b"), [&](const FormOptions& o) -> QWidget* {
        const bool yeni = o.yeni;
        const QString filtre = vx::testing::boundFilter(o);
        const bool sorgu = o.sorgu;
        const QString liste = o.liste;
        const QString modul = o.ek.value("ModulKodu").toString();
        const double talep = o.ek.value("TalepNo").toDouble();
        QWidget* sahip = o.owner;
        const QString cari = o.kod;
        opened << QStringLiteral("arz_b %1 [%2] %3 [%4] [%5] %6 %7 [%8]")
                      .arg(int(yeni))
                      .arg(filtre)
                      .arg(int(sorgu))
                      .arg(liste, modul)
                      .arg(talep)
                      .arg(sahip == &owner ? "owner" : "other")
                      .arg(cari);
        return nullptr;
    });
    EXPECT_TRUE(quickNewBuilt("70"));
    EXPECT_TRUE(quickNewBuilt("15"));
    EXPECT_FALSE(quickNewBuilt("20")); // the quotation's module adds its own kind
    yeniKayitAcSeam()("70", &owner);
    yeniKayitAcSeam()("15", &owner);
    yeniKayitAcSeam()("20", &owner);
    // Kind "20" adds no line, since its form has no opener here. "stok 0 1 [] [] [] M" reads: no
    // query dialog, new record, empty filter, list and code, StokTipi M.
    EXPECT_EQ(opened, (QStringList{"stok 0 1 [] [] [] M", "arz_b 1 [] 0 [] [] 0 owner []"}));
}

// "20": a new sales quotation, the owner its caller.
TEST_F(QuickNew, QuotationKindOpensANewSalesQuotation)
{
    QWidget owner;
    // Logs into the fixture's own list. Its constructor runs menuCodes, after which kind "20"
    // counts as built.
    const OpenedAs teklif("Tfteklif", opened, &owner);
    EXPECT_TRUE(quickNewBuilt("20"));
    yeniKayitAcSeam()("20", &owner);
    EXPECT_EQ(opened, QStringList{"Verilen  yeni=1 sorgu=0 no=0 [] owner"});
}

TEST_F(QuickNew, StockMenuCodesOpenTheCardsOfTheirTypeThroughTheQueryDialog)
{
    menuCodes(); // the menu declares the card with its codes
    ScopedFormOpener stok("Tfstok", stokStub());
    for (const char* code : {"090301", "090302", "090303"}) {
        const MenuCode* c = findMenuCode(code);
        // Stops the test on a missing code, because the next steps would call through a null
        // pointer.
        ASSERT_TRUE(c && c->action) << code;
        // Compares addresses: the menu code must lead to the very declaration found under the
        // form's name, not to an equal copy.
        EXPECT_EQ(formOfMenuCode(code), declaredForm("Tfstok"));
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
    // Asked before the stub exists, whose constructor runs menuCodes and declares the form. The
    // same question after the loop gives true.
    EXPECT_FALSE(quickNewBuilt("60"));
    const OpenedAs stub("Turetimhar", calls, &owner);
    struct Code {
        const char *code, *module, *call;
    };
    const Code codes[] = {{"0701", "M_FAT_ALIS", "03 0050 yeni=0 sorgu=1 no=0 []"},
                          {"0702", "M_FAT_SATIS", "04 0050 yeni=0 sorgu=1 no=0 []"},
                          {"0703", "M_FAT_IADEAL", "07 0050 yeni=0 sorgu=1 no=0 []"},
                          {"0704", "M_FAT_IADEVER", "08 0050 yeni=0 sorgu=1 no=0 []"},
                          {"0705", "M_FAT_KONSGIR", "09 0050 yeni=0 sorgu=1 no=0 []"},
                          {"0706", "M_KONSCIK", "10 0050 yeni=0 sorgu=1 no=0 []"},
                          {"0403", "M_URETIM_FISLERI", "01 0051 yeni=0 sorgu=1 no=0 []"},
                          {"0405", "M_MALZEME_SARF_FISI", "05 0052 yeni=0 sorgu=1 no=0 []"},
                          {"0911", "M_DEPO_TRANSFER", "14 0048 yeni=0 sorgu=1 no=0 []"},
                          {"0912", "M_RAF_TRANSFER", "15 0044 yeni=0 sorgu=1 no=0 []"},
                          {"0915", "M_SAYIM_FISLERI", "13 0059 yeni=0 sorgu=1 no=0 []"}};
    for (const Code& c : codes) {
        SCOPED_TRACE(c.code);
        const MenuCode* m = findMenuCode(c.code);
        ASSERT_TRUE(m && m->action);
        EXPECT_EQ(m->module, c.module);
        // Emptied for the next code, so the size of 1 below proves that this action opened exactly
        // one form.
        calls.clear();
        m->action();
        ASSERT_EQ(calls.size(), 1);
        // Only the beginning is compared, as the text goes on with the owner, which the table
        // leaves open.
        EXPECT_TRUE(calls.first().startsWith(QString::fromLatin1(c.call))) << calls.first().toStdString();
    }
    EXPECT_TRUE(quickNewBuilt("60"));
    calls.clear();
    yeniKayitAcSeam()("60", &owner);
    // The reverse of the menu's call for the same kind 04 on screen 0050: a new record and no
    // query dialog.
    EXPECT_EQ(calls, QStringList{"04 0050 yeni=1 sorgu=0 no=0 [] owner"});
}

// The waybill codes open the form of their kind through the query dialog; the quick "Yeni"
// sales waybill opens a new "Satış" waybill without it.
TEST_F(QuickNew, WaybillCodesOpenTheirKindAndTheQuickNewASalesWaybill)
{
    QStringList calls;
    QWidget owner;
    EXPECT_FALSE(quickNewBuilt("50"));
    const OpenedAs stub("Tfirsaliye", calls, &owner);
    struct Code {
        const char *code, *module, *call;
    };
    // The kind is a Turkish word here and the screen is empty, hence the two spaces before "yeni".
    const Code codes[] = {{"0801", "M_IRS_ALIS", "Alış  yeni=0 sorgu=1 no=0 []"},
                          {"0802", "M_IRS_SATIS", "Satış  yeni=0 sorgu=1 no=0 []"},
                          {"0803", "M_IRS_IADEAL", "İade alınan  yeni=0 sorgu=1 no=0 []"},
                          {"0804", "M_IRS_IADEVER", "İade verilen  yeni=0 sorgu=1 no=0 []"},
                          {"0805", "M_IRS_KONSGIR", "Konsinye giriş  yeni=0 sorgu=1 no=0 []"},
                          {"0806", "M_IRS_KONSCIK", "Konsinye çıkış  yeni=0 sorgu=1 no=0 []"}};
    for (const Code& c : codes) {
        SCOPED_TRACE(c.code);
        const MenuCode* m = findMenuCode(c.code);
        ASSERT_TRUE(m && m->action);
        EXPECT_EQ(m->module, c.module);
        calls.clear();
        m->action();
        ASSERT_EQ(calls.size(), 1);
        // Read as UTF-8, since letters such as the "ş" in "Satış" would come out wrong as Latin-1.
        EXPECT_TRUE(calls.first().startsWith(QString::fromUtf8(c.call))) << calls.first().toStdString();
    }
    EXPECT_TRUE(quickNewBuilt("50"));
    calls.clear();
    yeniKayitAcSeam()("50", &owner);
    EXPECT_EQ(calls, QStringList{"Satış  yeni=1 sorgu=0 no=0 [] owner"});
}

} // namespace
