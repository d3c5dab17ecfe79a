/*
 * Pins how a dotted code splits into levels and what the rest of the ledger draws from them. The
 * first test exercises the two string functions alone. The LevelViews tests then fill a chart
 * through the fixture and follow the levels from the stored columns, through the view's ANA, ARA
 * and ALT marks, to the posting check and the picker that accept or refuse an account. Dialog
 * texts pile up in the shared fixture, so the table-driven loops clear them before a case.
 */
#include "admin/mhhesaplist.h"
#include "core/u4genel.h"
#include "ledger/tests/ledgerfixture.h"

#include <QLineEdit>
#include <QComboBox>

using namespace vx;

namespace {

TEST(CodeLevels, ParentAndMainCodeOfADottedCode)
{
    // The parent is cut at the last dot and the main code at the first, so "120..5" gives "120."
    // and "120". Without a dot the code is its own parent and main; with a leading dot both are
    // empty.
    const struct {
        const char *code, *parent, *main;
    } cases[] = {{"120", "120", "120"},           {"120.01", "120", "120"}, {"120.01.005", "120.01", "120"},
                 {"120.", "120", "120"},          {"120..5", "120.", "120"}, {".5", "", ""},
                 {"GENEL.URETIM", "GENEL", "GENEL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(parentCode(c.code), c.parent);
        EXPECT_EQ(mainCode(c.code), c.main);
    }
}

class LevelViews : public vx::testing::LedgerTest {};

TEST_F(LevelViews, EachCodeIsMarkedMainIntermediateOrPosting)
{
    // 120 is ANA without ALT because other rows name it as parent, while 100 names only itself and
    // so still counts as a posting account. "120." is a separate code below 120 with nothing under
    // it, hence ALT.
    accounts({"100", "120", "120.01", "120.01.005", "120.01.006", "120.", "320", "320.01"});
    costCentres({"GENEL", "GENEL.01", "GENEL.01.A", "GENEL.", "URETIM"});
    // code | parent | main | ANA | ARA | ALT
    EXPECT_EQ(rows("SELECT HESAPKODU, USTHESAPKODU, ANAHESAPKODU, ANA, ARA, ALT FROM MHHESAPPLANVIEW ORDER BY HESAPKODU"),
              (QStringList{"100|100|100|X||X", // a main account without sub-accounts can take lines
                           "120|120|120|X||", "120.|120|120|||X", "120.01|120|120||X|", "120.01.005|120.01|120|||X",
                           "120.01.006|120.01|120|||X", "320|320|320|X||", "320.01|320|320|||X"}));
    EXPECT_EQ(rows("SELECT MASMERKOD, USTMASKODU, ANAMASKODU, ANA, ARA, ALT FROM MHMASRAFVIEW ORDER BY MASMERKOD"),
              (QStringList{"GENEL|GENEL|GENEL|X||", "GENEL.|GENEL|GENEL|||X", "GENEL.01|GENEL|GENEL||X|",
                           "GENEL.01.A|GENEL.01|GENEL|||X", "URETIM|URETIM|URETIM|X||X"}));
    // Every column of the table is in the view.
    EXPECT_EQ(value("SELECT HESAPADI FROM MHHESAPPLANVIEW WHERE HESAPKODU='120.01'").toString(), "120.01 hesabı");
}

TEST_F(LevelViews, TheUpgradeFillsOnlyRowsWithoutLevelsAndTheSeedKeepsThem)
{
    accounts({"120", "120.01"});
    // A row written without its levels by an older program.
    insert("MHHESAPPLAN", {{"HESAPKODU", "120.01.001"}, {"HESAPADI", "Müşteri"}});
    // X is a marker no calculation would give: if the fill recomputed existing levels, this parent
    // would come back as 120.
    db().exec("UPDATE MHHESAPPLAN SET USTHESAPKODU='X' WHERE HESAPKODU='120'");
    mhHesapPlaniDoldur(); // the upgrade's step: the chart has rows, so only the levels are filled
    EXPECT_EQ(rows("SELECT HESAPKODU, USTHESAPKODU, ANAHESAPKODU FROM MHHESAPPLAN ORDER BY HESAPKODU"),
              (QStringList{"120|X|120", "120.01|120|120", "120.01.001|120.01|120"}));
    // With the table emptied, the same call now takes its other path and seeds the chart, levels
    // included.
    db().exec("DELETE FROM MHHESAPPLAN");
    mhHesapPlaniDoldur();
    EXPECT_EQ(rows("SELECT HESAPKODU, USTHESAPKODU, ANAHESAPKODU, ANA, ALT FROM MHHESAPPLANVIEW WHERE HESAPKODU='100'"),
              QStringList{"100|100|100|X|X"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHHESAPPLAN WHERE USTHESAPKODU IS NULL OR ANAHESAPKODU IS NULL").toInt(), 0);
}

TEST_F(LevelViews, PostingAccountCheckReadsTheView)
{
    accounts({"100", "120", "120.01", "120.01.005", "120."});
    // An unknown code such as 999 is refused with the same text as an account that has
    // sub-accounts, whereas an empty code passes silently.
    const struct {
        const char* code;
        bool posting;
    } cases[] = {{"100", true}, {"120", false}, {"120.01", false}, {"120.01.005", true}, {"120.", true},
                 {"999", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.clear();
        EXPECT_EQ(u4HesapKodKontrol(c.code, true), c.posting);
        EXPECT_EQ(dialogs.texts(), c.posting ? QStringList{}
                                             : QStringList{"Alt seviye hesap kodu giriniz\r\n" + QString(c.code)});
    }
}

TEST_F(LevelViews, ThePickerModesOnTheView)
{
    accounts({"100", "100.01", "100.01.001", "120", "120.01", "120.01.001", "120.01.002"});
    db().exec("UPDATE MHHESAPPLAN SET AKTIF='E'");
    db().exec("UPDATE MHHESAPPLAN SET HESAPADI='Merkez Kasa' WHERE HESAPKODU='100.01.001'");
    db().exec("UPDATE MHHESAPPLAN SET HESAPADI='Yurt İçi' WHERE HESAPKODU='120.01'");
    // Makes 100 the cash account, which splits the chart for the modes: "0" takes posting accounts
    // under it, "1" posting accounts outside it, "2" either kind, and the empty mode takes even
    // 120.
    param("MUH_KASAKODU", "100");
    const struct {
        const char* mode;
        bool byName;
        const char* account;
        const char* refusal; // empty: accepted
    } cases[] = {
        {"0", false, "100.01.001", ""},
        {"0", false, "120.01.001", "Lütfen kasa hesabı seçiniz"},
        {"0", false, "100.01", "Lütfen alt hesap seçiniz"},
        {"1", false, "100.01.001", "Lütfen kasa hesabı seçmeyiniz"},
        {"1", true, "Merkez Kasa", "Lütfen kasa hesabı seçmeyiniz"},
        {"1", false, "120.01.002", ""},
        {"2", true, "Yurt İçi", "Lütfen alt hesap seçiniz"},
        {"2", false, "120", "Lütfen alt hesap seçiniz"},
        {"2", false, "120.01.001", ""},
        {"", false, "120", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.account);
        dialogs.clear();
        // A fresh picker per case keeps a search by name from carrying over into the next row.
        TfmhHesapList f(c.mode, db());
        if (c.byName) {
            f.indfields->setCurrentIndex(1);
            f.indfieldsSelect();
        }
        // In a by-name row this is the account's name, so the refusal shows that the name was
        // resolved: "Merkez Kasa" leads to 100.01.001, which mode "1" rejects as cash.
        f.aramatext->setText(QString::fromUtf8(c.account));
        const bool ok = f.Button_OKClick();
        const QString refusal = QString::fromUtf8(c.refusal);
        EXPECT_EQ(ok, refusal.isEmpty());
        EXPECT_EQ(dialogs.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (ok && !c.byName) { EXPECT_EQ(f.Sonuc, QString::fromUtf8(c.account)); }
    }
}

} // namespace
