/*
 * Tests the list layout designer against a test database, first ListeDizayni on its own and then
 * the Tfrapharm_lst window built on it. A layout is stored in YRAPHAR as one header row with
 * SECTIP 'M' plus its column rows, and starts as a copy of the delivered rows in YRAPHARM. The
 * tests of the class mostly follow one order: set RaporKodu and DizaynGrubu, call hazirla() to
 * copy, oku() or yeni() to fill the header and rows datasets, edit them, then kaydet(). Results
 * are read back with SQL, and refusals are recognised by the texts the scripted dialogs collected.
 */
#include "reporting/rapharm_lst.h"

#include "core/db/schema.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "reporting/registerforms.h"
#include "core/tests/businessfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

using namespace vx;

namespace {

class ListeDizayniTest : public vx::testing::BusinessTest {
protected:
    // YRAPHAR is in the table list but gets no rows here, so a test begins without any layout of
    // its own and has to call hazirla() or insert one.
    ListeDizayniTest() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR", "YRAPHARM", "STOKHAR", "CARIHAR",
                                       "BANKAH", "CEKB", "KKM", "STKFIS"})
    {
        // Only these codes have delivered rows. L_FATDET is not among them, which is why the
        // window test inserts its layout by hand.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_CARIHAR2', 'L_CARIHAR') OR RKODU LIKE 'L_MHENT%'");
        scope.user("99");
    }
    // Gives the fields of a stored layout in column order, without the header. COALESCE matters
    // because a NULL SECTIP compared with 'M' yields NULL, and the row would silently drop out.
    QStringList columns(const QString& code, const QString& no = "01")
    {
        return rows("SELECT SAHA FROM YRAPHAR WHERE RKODU=:R AND RAPNO=:N AND COALESCE(SECTIP,'')<>'M' ORDER BY RAPHARNO",
                    {{"R", code}, {"N", no}});
    }
    // Changes only the dataset; YRAPHAR sees the row when kaydet() runs. The field name doubles as
    // the caption.
    static void addRow(ListeDizayni& d, const QString& saha)
    {
        d.rows.Append();
        d.rows.FieldByName("SAHA").setValue(saha);
        d.rows.FieldByName("SADI").setValue(saha);
        d.rows.Post();
    }
};

TEST_F(ListeDizayniTest, TheFirstUseCopiesTheDeliveredLayout)
{
    // Starting from zero proves that the rows counted below come from hazirla().
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR").toInt(), 0);
    ListeDizayni d(db());
    d.RaporKodu = "L_CARIHAR2";
    d.DizaynGrubu = "L";
    d.hazirla();
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU='L_CARIHAR2'").toInt(),
              value("SELECT COUNT(*) FROM YRAPHARM WHERE RKODU='L_CARIHAR2'").toInt());
    d.oku("01");
    EXPECT_EQ(d.header.FieldByName("SADI").asString(), "Cari Hareketler");
    // The header row goes to d.header and is not counted in d.rows, so the size matches columns(),
    // which leaves out 'M' as well.
    EXPECT_EQ(d.rows.RecordCount(), columns("L_CARIHAR2").size());
    EXPECT_EQ(d.rows.FieldByName("SAHA").asString(), "HTARIH");
    // A second use copies nothing more.
    d.hazirla();
    // A repeated copy would leave two header rows for the code.
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU='L_CARIHAR2' AND SECTIP='M'").toInt(), 1);
}

// The rows are replaced and the header written in one go; every row gets a new number.
TEST_F(ListeDizayniTest, SavingReplacesTheRowsAndTheListShowsThem)
{
    ListeDizayni d(db());
    d.RaporKodu = "L_CARIHAR";
    d.DizaynGrubu = "L";
    d.hazirla();
    d.oku("01");
    // The old numbers have to be read before kaydet(), since afterwards those rows no longer exist
    // to compare with.
    const QStringList before = rows("SELECT RAPHARNO FROM YRAPHAR WHERE SECTIP<>'M'");
    d.rows.First();
    d.rows.Delete(); // CREFNO
    addRow(d, "KHKODU");
    d.header.Edit();
    d.header.FieldByName("SADI").setValue("Hareketlerim");
    d.kaydet();
    // The delivered order begins CREFNO, HTARIH. With the first row deleted and KHKODU appended,
    // the saved list must run from HTARIH to KHKODU.
    const QStringList after = columns("L_CARIHAR");
    EXPECT_EQ(after.first(), "HTARIH");
    EXPECT_EQ(after.last(), "KHKODU");
    EXPECT_FALSE(after.contains("CREFNO"));
    for (const QString& n : rows("SELECT RAPHARNO FROM YRAPHAR WHERE SECTIP<>'M'")) EXPECT_FALSE(before.contains(n)) << n.toStdString();
    // Equal counts mean that no number is used twice, the header row included.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT RAPHARNO) FROM YRAPHAR").toInt(), value("SELECT COUNT(*) FROM YRAPHAR").toInt());
    EXPECT_EQ(rows("SELECT SADI FROM YRAPHAR WHERE RKODU='L_CARIHAR' AND SECTIP='M'"), QStringList{"Hareketlerim"});

    // The list of a base form reads the new layout.
    GridDef shape;
    QString baslik, alanlar;
    // Fills the grid definition and the title from the stored layout. u4GridKolonNo answers -1 for
    // a field without a column, which is how the deleted CREFNO is checked.
    u4ListeSahaYapBag(&shape, "L_CARIHAR", baslik, alanlar, db());
    EXPECT_EQ(baslik, "Hareketlerim");
    EXPECT_EQ(shape.columns.last().fieldName, "KHKODU");
    EXPECT_EQ(u4GridKolonNo(shape, "CREFNO"), -1);
}

// kaydet() removes the old rows before it inserts the new ones, so the old layout survives an
// error only if the delete is undone together with the rest.
TEST_F(ListeDizayniTest, AFailureHalfwayKeepsTheOldLayout)
{
    ListeDizayni d(db());
    d.RaporKodu = "L_CARIHAR2";
    d.DizaynGrubu = "L";
    d.hazirla();
    d.oku("01");
    const QStringList old = columns("L_CARIHAR2");
    // The extra row makes the edited layout differ from the stored one; without it, a save that
    // went through would look the same as one taken back.
    addRow(d, "KHKODU");
    // The counter table is gone: the rows are deleted, then the first insert cannot be numbered.
    db().exec("DROP TABLE NOLAR");
    EXPECT_ANY_THROW(d.kaydet());
    EXPECT_EQ(columns("L_CARIHAR2"), old);
}

// One designer object passes through three refusals and then a good save. Each step builds on the
// state left by the one before, so the steps cannot be reordered.
TEST_F(ListeDizayniTest, RefusalsBeforeAnyRowIsWritten)
{
    ListeDizayni d(db());
    d.RaporKodu = "L_CARIHAR2";
    d.DizaynGrubu = "L";
    d.hazirla();
    const QStringList old = columns("L_CARIHAR2");
    // yeni() proposes number "01", which the copied layout already has. That makes the first save
    // fail on the existing header.
    d.yeni();
    EXPECT_EQ(d.header.FieldByName("RAPNO").asString(), "01");
    EXPECT_EQ(d.header.FieldByName("PRJKOD").asString(), "Vortanix5");
    EXPECT_EQ(d.header.FieldByName("SECTIP").asString(), "M");
    EXPECT_EQ(d.header.FieldByName("YCINS").asString(), "D");
    addRow(d, "KODU");
    EXPECT_THROW(d.kaydet(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Master bilgiler mevcut"});
    EXPECT_EQ(columns("L_CARIHAR2"), old);

    dialogs.clear();
    d.header.FieldByName("RAPNO").setValue("");
    EXPECT_THROW(d.kaydet(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Master bilgileri boş geçilemez"});

    // A column that is no field of the table is refused.
    dialogs.clear();
    d.header.FieldByName("RAPNO").setValue("02");
    // SAHA must name a field of the table that sahaTablosu() gives for the code, here CARIHAR; an
    // SQL expression is not one. Only the number of messages is checked, not the wording.
    addRow(d, "(select SIFRE from KULLAN) as X");
    EXPECT_THROW(d.kaydet(), SilentAbort);
    EXPECT_EQ(dialogs.texts().size(), 1);
    // Counts header rows too, so the check must have come before the header was written.
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RAPNO='02'").toInt(), 0);

    // Without it the new layout "02" is saved beside "01".
    d.rows.Last();
    d.rows.Delete();
    dialogs.clear();
    d.kaydet();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(columns("L_CARIHAR2", "02"), QStringList{"KODU"});
    EXPECT_EQ(columns("L_CARIHAR2"), old);
}

// The table is not always the code without "L_": invoice and delivery lines share STOKHAR,
// L_CARIHAR2 loses its digit and L_KARTYETKILI leads to KART.
TEST_F(ListeDizayniTest, TheFieldTableOfACode)
{
    EXPECT_EQ(ListeDizayni::sahaTablosu("L_FATDET"), "STOKHAR");
    EXPECT_EQ(ListeDizayni::sahaTablosu("L_IRSDET"), "STOKHAR");
    EXPECT_EQ(ListeDizayni::sahaTablosu("L_SIPDET"), "SIPH");
    EXPECT_EQ(ListeDizayni::sahaTablosu("L_CARIHAR2"), "CARIHAR");
    EXPECT_EQ(ListeDizayni::sahaTablosu("L_KARTYETKILI"), "KART");
    EXPECT_EQ(ListeDizayni::sahaTablosu("L_STOK"), "STOK");
}

// A column saved into a listing of the integration screen is a field of the source table it
// lists: saved without a refusal, and the listing shows it.
TEST_F(ListeDizayniTest, AnIntegrationListingTakesTheFieldsOfItsSourceTable)
{
    // Two codes share CEKB, and L_MHENTFAT leads to STKFIS, so the table cannot be read off the
    // code's ending.
    const struct {
        const char *kod, *tablo;
    } durumlar[] = {{"L_MHENTCARI", "CARIHAR"}, {"L_MHENTBANKA", "BANKAH"}, {"L_MHENTCEKB", "CEKB"},
                    {"L_MHENTKKM", "KKM"},       {"L_MHENTFAT", "STKFIS"},    {"L_MHENTSENB", "CEKB"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.kod);
        EXPECT_EQ(ListeDizayni::sahaTablosu(d.kod), d.tablo);
        ListeDizayni l(db());
        l.RaporKodu = d.kod;
        l.DizaynGrubu = "L";
        l.hazirla();
        l.oku("01");
        // OZELKOD has to be a field of all the tables listed above, otherwise kaydet() would
        // refuse it.
        addRow(l, "OZELKOD");
        dialogs.clear();
        EXPECT_NO_THROW(l.kaydet());
        EXPECT_EQ(dialogs.texts(), QStringList{});
        EXPECT_EQ(columns(d.kod).value(columns(d.kod).size() - 1), "OZELKOD");
        GridDef shape;
        QString baslik, alanlar;
        // The source table is passed explicitly here, while the L_CARIHAR call above leaves that
        // argument out.
        u4ListeSahaYapBag(&shape, d.kod, baslik, alanlar, db(), d.tablo);
        EXPECT_NE(u4GridKolonNo(shape, "OZELKOD"), -1);
    }
}

// The designer's window: a field picked in "L_FATDET" takes its caption from STOKHAR, a
// total is "X" or nothing, deleting the layout takes every row of it.
TEST_F(ListeDizayniTest, TheDesignerWindow)
{
    insert("YRAPHAR", {{"RAPHARNO", 1}, {"PRJKOD", "Vortanix5"}, {"RKODU", "L_FATDET"}, {"RAPNO", "01"}, {"SECTIP", "M"},
                       {"SECDIZ", "L"}, {"SADI", "Fatura Satırları"}});
    insert("YRAPHAR", {{"RAPHARNO", 2}, {"PRJKOD", "Vortanix5"}, {"RKODU", "L_FATDET"}, {"RAPNO", "01"}, {"SECTIP", ""},
                       {"SECDIZ", "L"}, {"SAHA", "STOKKOD"}, {"SADI", "Stok"}});
    // A row with SECTIP 'S' is not the header, so the window shows it in the grid with the
    // ordinary column: two records from three stored rows.
    insert("YRAPHAR", {{"RAPHARNO", 3}, {"PRJKOD", "Vortanix5"}, {"RKODU", "L_FATDET"}, {"RAPNO", "01"}, {"SECTIP", "S"},
                       {"SECDIZ", "L"}, {"SAHA", "FISNO"}});
    const QString miktar = value("SELECT SACIK FROM YSAHA WHERE DOSYA='STOKHAR' AND SADI='MIKTAR'").toString();
    // An empty caption would make the later comparison with SADI meaningless.
    ASSERT_FALSE(miktar.isEmpty());
    // The checks sit in a callback that might not run at all; this flag proves that it did.
    bool shown = false;
    dialogs.onModal("Tfrapharm_lst", [&] {
        auto* f = qobject_cast<Tfrapharm_lst*>(QApplication::activeModalWidget());
        // The active modal widget need not be the designer, so the top-level windows are searched
        // as well and a match there wins.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<Tfrapharm_lst*>(w)) f = x;
        if (!f) return 0;
        shown = true;
        EXPECT_EQ(f->windowTitle(), "Fatura Satır Dizaynı");
        EXPECT_EQ(f->edtKodu->text(), "L_FATDET");
        EXPECT_EQ(f->edtBaslik->text(), "Fatura Satırları");
        EXPECT_TRUE(f->edtNo->isReadOnly());
        EXPECT_EQ(f->dizayn.rows.RecordCount(), 2);
        DataSet& r = f->dizayn.rows;
        r.First();
        r.Edit();
        EXPECT_TRUE(f->btnpost->isEnabled()); // the row's edit puts the header into edit
        // Setting SAHA looks up the caption in YSAHA and overwrites SADI.
        r.FieldByName("SAHA").setValue("MIKTAR");
        EXPECT_EQ(r.FieldByName("SADI").asString(), miktar);
        r.FieldByName("TOPLAM").setValue("E");
        EXPECT_EQ(r.FieldByName("TOPLAM").asString(), "X");
        r.Post();
        // The new row takes SECDIZ and RAPNO from the open layout. Cancel drops it again, so the
        // count returns to 2.
        f->btnSatirEkle->click();
        EXPECT_EQ(r.State(), DataSetState::Insert);
        EXPECT_EQ(r.FieldByName("SECDIZ").asString(), "L");
        EXPECT_EQ(r.FieldByName("RAPNO").asString(), "01");
        r.Cancel();
        EXPECT_EQ(r.RecordCount(), 2);
        f->btnpost->click();
        EXPECT_EQ(dialogs.texts(), QStringList{});
        // The answer must be queued before the click, because the question is asked while click()
        // is still running.
        dialogs.answer(mrYes);
        f->btniptal->click();
        return 0;
    });
    rapharm_lstAc(nullptr, "Fatura Satır Dizaynı", "L_FATDET", "01", "L");
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt silinecek ?"});
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    // The header, the column and the 'S' row must all be gone.
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RKODU='L_FATDET'").toInt(), 0);
}

TEST_F(ListeDizayniTest, TheBaseFormsSeamOpensTheDesigner)
{
    // Puts the real window behind formSeams(). resetSeams() at the end takes it out again so that
    // other tests are not affected.
    registerReportingForms();
    bool shown = false;
    dialogs.onModal("Tfrapharm_lst", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tfrapharm_lst*>(w)) {
                shown = f->RaporKodu == "L_CARIHAR2" && f->dizayn.rows.RecordCount() > 0;
                // "Satır Ekle" on an empty grid adds nothing.
                f->dizayn.rows.Close();
                // Reopening leaves the dataset empty but does not touch YRAPHAR; the second
                // opening below finds its rows again.
                f->dizayn.rows.Open();
                f->btnSatirEkle->click();
                EXPECT_EQ(f->dizayn.rows.RecordCount(), 0);
            }
        return 0;
    });
    formSeams().Tfrapharm_lst(nullptr, "Cari Hareket", "L_CARIHAR2", "01", "L");
    EXPECT_TRUE(shown);
    // Without a number (the record history list) the layout the lists use is shown.
    shown = false;
    // The flag is cleared first, otherwise the result of the first opening would satisfy the last
    // check.
    formSeams().Tfrapharm_lst(nullptr, "Cari Hareket", "L_CARIHAR2", QString(), "L");
    EXPECT_TRUE(shown);
    resetSeams();
}

} // namespace
