/*
 * Tests the form and report layout designers and the design list against YRAPHAR, where a layout
 * is the set of rows that share a code and a number. SECTIP tells the rows apart: M is the header,
 * S a criterion, B and O belong to a printed design, and blank or NULL is a cell or column. A test
 * seeds rows, drives an editor or a scripted modal window, and reads the table back as text.
 * Handlers and answers are queued before the call that opens the window, since the handler runs
 * inside that call; some handlers register the next window's handler themselves.
 */
#include "reporting/rapharm_frm.h"
#include "reporting/rapharm_maslis.h"
#include "reporting/rapharm_rap.h"

#include "core/tests/businessfixture.h"
#include "core/u4liste.h"
#include "framework/baseformdbmd.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/fu4list.h"
#include "framework/dbcontrols.h"
#include "reporting/layoutrows.h"
#include "reporting/mrs.h"
#include "reporting/belgesec.h"
#include "reporting/printsor.h"
#include "reporting/registerforms.h"
#include "reporting/tests/mrslayout.h"
#include "reporting/tests/xlsxtemplatefile.h"
#include "framework/tests/xlsxread.h"
#include "framework/u4coklusecenek.h"
#include "framework/xlsxdump.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QFontDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace dizayntest {
// A quotation form by the class name the document chooser knows.
class Tfteklif : public QWidget {
    Q_OBJECT
};
} // namespace dizayntest

using namespace vx;

namespace {

// Layouts of a few codes in a firm; the administrator unless a test says otherwise.
class DizaynTest : public vx::testing::BusinessTest {
protected:
    // YRAPHAR holds the layouts, YRAPHARM the delivered ones that are copied on first use, and
    // NOLAR the counter that numbers new rows. Saving a report layout fails without NOLAR, which
    // one test below uses on purpose.
    DizaynTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR", "YRAPHARM", "KULLANH", "OKOD",
                        "YETKIH", "STOK", "SERVIS", "KART", "CARIHAR", "BELGE", "TEKLIF", "KULLAN"})
    {
        scope.user("99");
    }
    void TearDown() override { resetSeams(); }

    // One YRAPHAR row; sectip may be a null QVariant.
    void row(const QString& code, const QString& rapno, const QVariant& sectip, const QString& secdiz, Params more = {})
    {
        // The number grows with each call, so insertion order is also the RAPHARNO order in which
        // layout() lists the rows.
        Params p{{"RAPHARNO", ++no}, {"PRJKOD", "Vortanix5"}, {"RKODU", code}, {"RAPNO", rapno}, {"SECTIP", sectip},
                 {"SECDIZ", secdiz}};
        for (auto& m : more) p.push_back(m);
        insert("YRAPHAR", p);
    }
    // The rows of a layout as "SECTIP|SAHA|BOY", in number order.
    QStringList layout(const QString& code, const QString& rapno)
    {
        // COALESCE keeps a NULL kind apart from an empty one: the same column reads
        // "NULL|STOKADI|200" when stored with NULL and "|STOKADI|200" when stored with an empty
        // string.
        return rows("SELECT COALESCE(SECTIP,'NULL'), COALESCE(SAHA,''), COALESCE(BOY,0) FROM YRAPHAR "
                    "WHERE RKODU=:R AND RAPNO=:N ORDER BY RAPHARNO",
                    {{"R", code}, {"N", rapno}});
    }
    // The condition is pasted into the statement as SQL text; the default one selects the whole
    // table.
    QStringList numbers(const QString& where = "1=1") { return rows("SELECT RAPHARNO FROM YRAPHAR WHERE " + where); }
    // A document layout of two cells and a criterion row.
    void formLayout(const QString& rapno, const QString& code = "F_FAT1")
    {
        // One call adds four rows: this header, two cells and a criterion. Tests count on that,
        // expecting two cells in the editor and four rows in the table. Number 01 gets the default
        // mark "E", other numbers get none.
        row(code, rapno, "M", "F", {{"SADI", "Fatura " + rapno}, {"XHEIGHT", 12}, {"XWIDTH", 0}, {"XLEFT", 0},
                                    {"XTOP", 0}, {"YCINS", "D"}, {"YAZTIP", "D"}, {"DEFRAP", rapno == "01" ? "E" : ""}});
        row(code, rapno, "", "F", {{"DOSYA", "STKFIS"}, {"SAHA", "'Fatura '+FISNO"}, {"YATAY", 1}, {"DIKEY", 1}});
        row(code, rapno, "", "F", {{"DOSYA", "STKFIS"}, {"SAHA", "KODU"}, {"YATAY", 2}, {"DIKEY", 1}, {"BOY", 10}});
        row(code, rapno, "S", "F", {{"SAHA", "FISNO"}});
    }
    // The last number row() has given out; a test compares it with the number the program assigns
    // to a new header.
    int no = 0;
};

// --- the form-layout designer ---------------------------------------------------------

TEST_F(DizaynTest, FormHeaderIsSavedOnlyWithAFreeNumberAndAPrintableHeight)
{
    formLayout("01");
    FormLayoutEditor d(db());
    d.RaporKodu = "F_FAT1";
    d.ac("01");
    EXPECT_EQ(d.rapharm.State(), DataSetState::Edit);
    EXPECT_EQ(d.raphard.RecordCount(), 2);
    // yeni() proposes number 01 although it is taken, which leads to the first refusal below. The
    // XLEFT of 5 is a default of the new header, since the stored layout has 0.
    d.yeni();
    EXPECT_EQ(d.rapharm.FieldByName("RAPNO").asString(), "01");
    EXPECT_EQ(d.rapharm.FieldByName("XLEFT").asInteger(), 5);
    EXPECT_EQ(d.rapharm.FieldByName("YCINS").asString(), "D");
    EXPECT_EQ(d.rapharm.FieldByName("YAZTIP").asString(), "D");

    struct Case {
        const char* rapno;
        int height;
        const char* message;
    } cases[] = {{"01", 66, "Yazmış olduğunuz Master bilgiler mevcut"},
                 {"02", 0, "Yükseklik 1 ile 255 arasında olmalıdır"},
                 {"02", 256, "Yükseklik 1 ile 255 arasında olmalıdır"},
                 {" ", 66, "Master bilgileri boş geçilemez"}};
    // Heights 0 and 256 lie just outside the range of 1 to 255, and a number made of one blank
    // counts as empty. A refused header stays in Insert, so the next case goes on with the same
    // record.
    for (const Case& c : cases) {
        dialogs.clear();
        d.rapharm.FieldByName("RAPNO").setValue(c.rapno);
        d.rapharm.FieldByName("XHEIGHT").setValue(c.height);
        EXPECT_THROW(d.kaydet(), SilentAbort) << c.rapno << " " << c.height;
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(d.rapharm.State(), DataSetState::Insert);
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RAPNO<>'01'").toInt(), 0);

    d.rapharm.FieldByName("RAPNO").setValue("02");
    d.rapharm.FieldByName("XHEIGHT").setValue(66);
    dialogs.clear();
    d.kaydet();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(rows("SELECT SECTIP, SECDIZ, PRJKOD, XHEIGHT, XLEFT, YCINS FROM YRAPHAR WHERE RAPNO='02'"),
              QStringList{"M|F|Vortanix5|66|5|D"});
    // row() used the numbers 1 to 4 for the first layout, so a new number above `no` cannot clash
    // with them.
    EXPECT_GT(value("SELECT RAPHARNO FROM YRAPHAR WHERE RAPNO='02'").toInt(), no);
    // The new header's cells can be added now.
    EXPECT_TRUE(d.raphard.Active());
    // The cells now belong to 02, which has none yet; the two cells of 01 must not show up here.
    EXPECT_EQ(d.raphard.RecordCount(), 0);
}

TEST_F(DizaynTest, FormCellsFollowTheAmountInWordsRule)
{
    formLayout("01");
    FormLayoutEditor d(db());
    d.RaporKodu = "F_FAT1";
    d.ac("01");
    // The rule covers text starting with the capital letters "PARAYAZ(": it needs a closing
    // bracket and a filled DOSYA. The first case lacks DOSYA, the second the bracket. PARAYAZYTL,
    // the lower-case spelling and a plain field pass with DOSYA empty.
    struct Case {
        const char* saha;
        const char* dosya;
        bool saved;
    } cases[] = {{"PARAYAZ(GENTOPC)", "", false},        {"PARAYAZ(GENTOPC", "STKFIS", false},
                 {"PARAYAZ(GENTOPC)", "STKFIS", true},   {"PARAYAZYTL(GENTOPC)", "", true},
                 {"parayaz(GENTOPC)", "", true},         {"FISNO", "", true}};
    // Starts at the two cells formLayout() wrote; the count below goes up just for the cases that
    // are stored.
    int saved = 2;
    for (const Case& c : cases) {
        dialogs.clear();
        d.raphard.Append();
        d.raphard.FieldByName("SAHA").setValue(c.saha);
        d.raphard.FieldByName("DOSYA").setValue(c.dosya);
        d.raphard.FieldByName("YATAY").setValue(9);
        if (c.saved) {
            d.raphard.Post();
            ++saved;
            EXPECT_EQ(dialogs.texts(), QStringList{}) << c.saha;
        } else {
            EXPECT_THROW(d.raphard.Post(), SilentAbort) << c.saha;
            EXPECT_EQ(dialogs.texts(), QStringList{"PARAYAZ kuralı : PARAYAZ( AlanAdı )  ve  DOSYA alanı dolu olmalıdır"});
            // The refused cell is still pending in Insert, so it is cancelled before the next
            // round appends a new one.
            EXPECT_EQ(d.raphard.State(), DataSetState::Insert);
            d.raphard.Cancel();
        }
        // New cells are stored with an empty SECTIP, so this count leaves out the header (M) and
        // the criterion (S).
        EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RAPNO='01' AND SECTIP=''").toInt(), saved) << c.saha;
    }
    // Every written cell has a number of its own and the layout's code, number and group.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT RAPHARNO) FROM YRAPHAR").toInt(), value("SELECT COUNT(*) FROM YRAPHAR").toInt());
    EXPECT_EQ(rows("SELECT DISTINCT RKODU, SECDIZ, PRJKOD FROM YRAPHAR WHERE SECTIP=''"), QStringList{"F_FAT1|F|Vortanix5"});

    // A cell needs a header number.
    d.yeni();
    d.rapharm.FieldByName("RAPNO").setValue("");
    // Reopens the cells for the header's blank number; the refusal then comes at Append, before a
    // cell can be typed.
    d.hucreleriAc();
    dialogs.clear();
    EXPECT_THROW(d.raphard.Append(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen Master bilgilerini boş geçmeyiniz"});
}

TEST_F(DizaynTest, DeletingAFormLayoutTakesItsOwnRowsOnly)
{
    formLayout("01");
    formLayout("02");
    formLayout("01", "F_IRS1");
    // A cell whose kind is NULL has to go as well. In SQL a comparison with NULL is not true, so a
    // delete that merely compares SECTIP with its known values would leave this row behind.
    row("F_FAT1", "01", QVariant(), "F", {{"SAHA", "NULLTIP"}});
    FormLayoutEditor d(db());
    d.RaporKodu = "F_FAT1";
    d.ac("01");
    d.sil();
    EXPECT_EQ(layout("F_FAT1", "01"), QStringList{});
    EXPECT_EQ(layout("F_FAT1", "02").size(), 4);
    // The same number under another code is a different layout, so the code has to be part of the
    // delete condition.
    EXPECT_EQ(layout("F_IRS1", "01").size(), 4);
}

// The window: closing without "&Kaydet" keeps the stored header; the font comes from the dialog.
TEST_F(DizaynTest, FormDesignerWindowKeepsUnsavedChangesOutAndTakesTheChosenFont)
{
    formLayout("01");
    {
        Tfrapharm_frm f;
        f.RaporKodu = "F_FAT1";
        f.RaporNo = "01";
        f.FormShow();
        EXPECT_TRUE(f.btnpost->isEnabled());
        EXPECT_FALSE(f.btnedit->isEnabled());
        EXPECT_TRUE(f.dbedtNo->isReadOnly());
        EXPECT_EQ(f.dbedtBaslik->text(), "Fatura 01");
        EXPECT_EQ(f.cbYaziBoyutu->currentText(), "Dar");
        // This and the font and printer chosen below stay in the dataset: the window is closed
        // without a click on btnpost.
        f.dizayn.rapharm.FieldByName("XHEIGHT").setValue(40);
        dialogs.onModal("TFontDialog", [&f] {
            f.FontDialog1->setCurrentFont(QFont("DejaVu Sans Mono", 9));
            return int(mrOk);
        });
        // FontSec opens the font dialog, runs the handler above and copies the accepted font's
        // name and size into the header.
        f.FontSec();
        EXPECT_EQ(f.dizayn.rapharm.FieldByName("YAZFONTNAME").asString(), "DejaVu Sans Mono");
        EXPECT_EQ(f.dizayn.rapharm.FieldByName("YAZFONTSIZE").asInteger(), 9);
        f.cbYazici->setCurrentText("/dev/lp0");
        EXPECT_EQ(f.dizayn.rapharm.FieldByName("YAZPRNNAME").asString(), "/dev/lp0");
        f.FormClose();
    }
    // "12||" is the height from formLayout() with no font and no printer, so none of the three
    // changes reached the table.
    EXPECT_EQ(rows("SELECT XHEIGHT, COALESCE(YAZFONTNAME,''), COALESCE(YAZPRNNAME,'') FROM YRAPHAR WHERE SECTIP='M'"),
              QStringList{"12||"});

    Tfrapharm_frm f;
    f.RaporKodu = "F_FAT1";
    f.RaporNo = "01";
    f.FormShow();
    // The same change as in the first window, this time followed by the save button, so the stored
    // height goes from 12 to 40.
    f.dizayn.rapharm.FieldByName("XHEIGHT").setValue(40);
    f.btnpost->click();
    EXPECT_EQ(value("SELECT XHEIGHT FROM YRAPHAR WHERE SECTIP='M'").toInt(), 40);
    EXPECT_TRUE(f.btnedit->isEnabled());
    // "GECFAT" names the owner's lines; without a document form it stays as written.
    EXPECT_EQ(f.sahaTablosu("gecfat"), "gecfat");
    // Blanks around a table name are cut off.
    EXPECT_EQ(f.sahaTablosu(" STOK "), "STOK");
    // Deleting asks twice; a no to the second keeps the layout.
    dialogs.answer(mrYes);
    // Answers are used in the order they are queued: yes to the first question, no to the second.
    dialogs.answer(mrNo);
    f.btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Bu dizaynı silmek istediğinizden emin misiniz?",
                                            "Eğer bu dizaynı silerseniz bir daha form bastıramayabilirsiniz. Devam?"}));
    EXPECT_EQ(layout("F_FAT1", "01").size(), 4);
    f.FormClose();
}

// The cell lookups: tables of the dictionary, fields of the cell's table, "GECFAT" the lines of
// the owner document form.
TEST_F(DizaynTest, FormCellLookupsOfferTablesAndTheFieldsOfTheCellsTable)
{
    formLayout("01");
    TfBaseFormDBMD owner;
    // The test does not open this dataset; the lookup needs the name of its table.
    TableDataSet lines(&db(), "CARIHAR");
    // dSourceh of the owner form is where "GECFAT" finds the document lines, here CARIHAR.
    owner.dSourceh.setDataSet(&lines);
    Tfrapharm_frm f;
    f.RaporKodu = "F_FAT1";
    f.RaporNo = "01";
    f.SahipForm = &owner;
    f.FormShow();
    EXPECT_EQ(f.sahaTablosu("GecFat"), "CARIHAR");
    QStringList offered;
    // Prepares the next lookup window. The handler runs after pick() has returned, so it captures
    // both pointers by value; `offered` is captured by reference and refilled, so it holds the
    // choices of the latest lookup. ToolButton3Click takes the located row.
    const auto pick = [&](const char* field, const char* value) {
        dialogs.onModal("Tfu4list", [&offered, field, value] {
            DataSet& q = fu4list->qry();
            offered.clear();
            for (q.First(); !q.Eof(); q.Next()) offered << q.FieldByName(QLatin1String(field)).asString();
            q.Locate(QLatin1String(field), QString::fromUtf8(value));
            fu4list->ToolButton3Click();
            return int(mrOk);
        });
    };
    DataSet& c = f.dizayn.raphard;
    // The first cell is the one formLayout() placed at YATAY 1; the final query finds it by that
    // value.
    c.First();
    pick("DOSYA", "KART");
    f.DosyaSec();
    EXPECT_TRUE(offered.contains("STOK"));
    EXPECT_EQ(c.FieldByName("DOSYA").asString(), "KART");
    pick("SADI", "FIRMA");
    f.SahaSec();
    // The cell's table is KART at this point, so KODU is offered, while HTARIH, a field of
    // CARIHAR, is not.
    EXPECT_TRUE(offered.contains("KODU"));
    EXPECT_FALSE(offered.contains("HTARIH"));
    EXPECT_EQ(c.FieldByName("SAHA").asString(), "FIRMA");
    // Switching the cell to the owner's lines must change the offered fields too: CREFNO of
    // CARIHAR appears and FIRMA of KART goes.
    c.FieldByName("DOSYA").setValue("GECFAT");
    pick("SADI", "HTARIH");
    f.SahaSec();
    EXPECT_TRUE(offered.contains("CREFNO"));
    EXPECT_FALSE(offered.contains("FIRMA"));
    c.Post();
    // The word "GECFAT" itself is stored, not the table it stood for, so the layout stays tied to
    // whatever lines its owner form has.
    EXPECT_EQ(rows("SELECT DOSYA, SAHA FROM YRAPHAR WHERE YATAY=1"), QStringList{"GECFAT|HTARIH"});
    f.FormClose();
}

// --- the report layout designer -------------------------------------------------------

class RaporDizaynTest : public DizaynTest {
protected:
    void SetUp() override
    {
        // The layout has two columns, one with an empty kind and one with NULL, and a criterion,
        // besides its header and the two printed design rows. Number 02 has just a header and
        // shows whether a save or delete reaches too far.
        row("R_STOK_LISTE", "01", "M", "R", {{"SADI", "Stok Listesi"}, {"DEFRAP", "E"}});
        row("R_STOK_LISTE", "01", "", "R", {{"DOSYA", "STOK"}, {"SAHA", "STOKKOD"}, {"SADI", "Kod"}, {"BOY", 90}});
        row("R_STOK_LISTE", "01", QVariant(), "R", {{"DOSYA", "STOK"}, {"SAHA", "STOKADI"}, {"SADI", "Ad"}, {"BOY", 200}});
        row("R_STOK_LISTE", "01", "S", "R", {{"DOSYA", "STOK"}, {"SAHA", "STOKKOD"}, {"SADI", "Kod"}, {"BOY", 100}});
        // A printed design's band and object stay whatever the designer saves.
        row("R_STOK_LISTE", "01", "B", "R", {{"SADI", "PageHeader1"}});
        row("R_STOK_LISTE", "01", "O", "R", {{"SADI", "Memo1"}});
        row("R_STOK_LISTE", "02", "M", "R", {{"SADI", "İkinci"}});
        d.RaporKodu = "R_STOK_LISTE";
    }
    // Base classes are constructed before members, so db() is ready here. The rows come later in
    // SetUp and are read when a test calls oku().
    ReportLayoutEditor d{db()};
};

TEST_F(RaporDizaynTest, SavingReplacesColumnsAndCriteriaWithNewNumbersAndKeepsThePrintedDesign)
{
    d.oku("01");
    ASSERT_EQ(d.rapor.RecordCount(), 2); // the NULL kind counts as a column
    ASSERT_EQ(d.sorgu.RecordCount(), 1);
    // The numbers of the column and criterion rows before the save; COALESCE brings in the row
    // whose kind is NULL.
    const QStringList before = numbers("COALESCE(SECTIP,'') IN ('', 'S')");
    // The header is updated in place, so its number must be the same after the save, unlike those
    // of the columns and criteria.
    const QString header = value("SELECT RAPHARNO FROM YRAPHAR WHERE RAPNO='01' AND SECTIP='M'").toString();
    d.rapor.Append();
    d.rapor.FieldByName("DOSYA").setValue("STOK");
    d.rapor.FieldByName("SAHA").setValue("BIRIM");
    d.rapor.FieldByName("BOY").setValue(300);
    d.rapor.Post();
    d.sorgu.Append();
    EXPECT_EQ(d.sorgu.FieldByName("SECTIP").asString(), "S");
    EXPECT_EQ(d.sorgu.FieldByName("BOY").asInteger(), 150);
    d.sorgu.FieldByName("DOSYA").setValue("STOK");
    d.sorgu.FieldByName("SAHA").setValue("STOKADI");
    // A criterion's width of 300 ends up as 150, while the stored 100 is left alone and the column
    // above keeps its 300.
    d.sorgu.FieldByName("BOY").setValue(300);
    d.sorgu.Post();
    d.header.Edit();
    d.header.FieldByName("SADI").setValue("Stoklar");
    d.kaydet();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The header and the printed design rows keep their old, lower numbers and so come first.
    // Columns and then criteria were deleted and inserted again with higher numbers.
    EXPECT_EQ(layout("R_STOK_LISTE", "01"), QStringList({"M||0", "B||0", "O||0", "|STOKKOD|90", "|STOKADI|200",
                                                         "|BIRIM|300", "S|STOKKOD|100", "S|STOKADI|150"}));
    for (const QString& n : numbers("COALESCE(SECTIP,'') IN ('', 'S')")) EXPECT_FALSE(before.contains(n)) << n.toStdString();
    EXPECT_EQ(value("SELECT COUNT(DISTINCT RAPHARNO) FROM YRAPHAR").toInt(), count("YRAPHAR"));
    EXPECT_EQ(value("SELECT RAPHARNO FROM YRAPHAR WHERE RAPNO='01' AND SECTIP='M'").toString(), header);
    EXPECT_EQ(value("SELECT SADI FROM YRAPHAR WHERE RAPNO='01' AND SECTIP='M'").toString(), "Stoklar");
    // The column read with a NULL kind is written back with an empty one.
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE SECTIP IS NULL").toInt(), 0);
    EXPECT_EQ(layout("R_STOK_LISTE", "02"), QStringList{"M||0"});
}

TEST_F(RaporDizaynTest, FieldChangesFillTheCaptionAndKeepTotalsToTheirLetters)
{
    const QString caption = value("SELECT SACIK FROM YSAHA WHERE DOSYA='STOK' AND SADI='STOKKOD'").toString();
    // With an empty dictionary caption, the comparison below could hold without the caption having
    // been filled in.
    ASSERT_FALSE(caption.isEmpty());
    d.oku("01");
    // The last column is STOKADI with the caption "Ad", so changing its field to STOKKOD has to
    // replace a caption that was already there.
    d.rapor.Last();
    d.rapor.Edit();
    d.rapor.FieldByName("SAHA").setValue("STOKKOD");
    EXPECT_EQ(d.rapor.FieldByName("SADI").asString(), caption);
    // Small letters become capitals, an unknown letter such as "q" turns into "T", and an empty
    // total stays empty.
    const std::pair<const char*, const char*> totals[] = {{"a", "A"}, {"t", "T"}, {"o", "O"}, {"X", "X"},
                                                          {"q", "T"}, {"", ""}};
    for (const auto& [typed, stored] : totals) {
        d.rapor.FieldByName("TOPLAM").setValue(typed);
        EXPECT_EQ(d.rapor.FieldByName("TOPLAM").asString(), stored) << typed;
    }
    d.rapor.Cancel();
    // The rule also cuts blanks around the letter, so " o " gives "O".
    EXPECT_EQ(ReportLayoutEditor::toplamKurali(" o "), "O");
}

TEST_F(RaporDizaynTest, RefusalsWriteNothing)
{
    const QStringList old = layout("R_STOK_LISTE", "01");
    // User 7 has the authority A1; yeni() puts the user's authority into the new header.
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "A1"}});
    scope.user("7");
    d.yeni();
    EXPECT_EQ(d.header.FieldByName("YETKIKODU").asString(), "A1");
    EXPECT_EQ(d.header.FieldByName("DEFRAP").asString(), "E");
    EXPECT_EQ(d.header.FieldByName("SECDIZ").asString(), "R");
    EXPECT_EQ(d.header.FieldByName("YAZFONTNAME").asString(), "Courier New");
    EXPECT_EQ(d.header.FieldByName("YAZFONTSIZE").asInteger(), 10);
    EXPECT_EQ(d.header.FieldByName("YAZSATIRARA").asInteger(), 12);
    // No row before a number.
    EXPECT_THROW(d.rapor.Append(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen Master bilgilerini boş geçmeyiniz"});

    // The cases fail on a missing number, on an authority other than the user's A1, and on a
    // number that already exists.
    struct Case {
        const char* rapno;
        const char* yetki;
        const char* message;
    } cases[] = {{"", "A1", "Master bilgileri boş geçilemez"},
                 {"03", "B2", "Bu işlemi yapmaya yetkiniz yoktur"},
                 {"01", "A1", "Yazmış olduğunuz Master bilgileri zaten mevcut"}};
    for (const Case& c : cases) {
        dialogs.clear();
        d.header.FieldByName("RAPNO").setValue(c.rapno);
        d.header.FieldByName("YETKIKODU").setValue(c.yetki);
        // A column is added in the last case, so a save that wrongly went through would change the
        // stored layout. With an empty number, Append itself would be refused.
        if (QString(c.rapno) == "01") {
            d.rapor.Append();
            d.rapor.FieldByName("SAHA").setValue("BIRIM");
            d.rapor.Post();
        }
        EXPECT_THROW(d.kaydet(), SilentAbort) << c.message;
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(layout("R_STOK_LISTE", "01"), old);
        EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RAPNO='03'").toInt(), 0);
    }
}

TEST_F(RaporDizaynTest, AFailureHalfwayKeepsTheOldLayout)
{
    const QStringList old = layout("R_STOK_LISTE", "01");
    d.oku("01");
    d.rapor.First();
    // The delete stays in the dataset until kaydet(): the removed column is part of `old`, which
    // must match the table at the end.
    d.rapor.Delete();
    // The counter table is gone: the rows are deleted, then the first insert cannot be numbered.
    db().exec("DROP TABLE NOLAR");
    // The exception type is left open, because this failure is not one of the refusals that end in
    // SilentAbort.
    EXPECT_ANY_THROW(d.kaydet());
    // Getting the old rows back needs the deletes and inserts to share one transaction. The NULL
    // kind in `old` shows that the original row returns, not a rewritten copy.
    EXPECT_EQ(layout("R_STOK_LISTE", "01"), old);
}

TEST_F(RaporDizaynTest, DeletingTakesTheLayoutsColumnsCriteriaAndHeader)
{
    d.oku("01");
    d.sil();
    // The design's B and O rows outlive the layout's header; the column whose kind is NULL is gone
    // with the other one.
    EXPECT_EQ(layout("R_STOK_LISTE", "01"), QStringList({"B||0", "O||0"}));
    EXPECT_EQ(layout("R_STOK_LISTE", "02"), QStringList{"M||0"});
}

TEST_F(RaporDizaynTest, TablesComeFromTheReportCodesConfiguration)
{
    d.RaporKodu = "R_ARIZALIS";
    QStringList tables;
    Query q(db(), d.tabloSecimSql());
    q.exec();
    while (q.next()) tables << q.value(0).toString();
    // The order is compared as well: the list keeps the sequence of the configuration and is not
    // sorted by name.
    EXPECT_EQ(tables, QStringList({"ARZ", "KART", "TEKNIKT", "TEKPROJE", "STOK", "PERS"}));
    d.RaporKodu = "R_YOK";
    // A code with no configured tables gives an empty statement, so a caller has to check for that
    // before running it.
    EXPECT_EQ(d.tabloSecimSql(), QString());
}

// The window: the table lookup lists the report code's tables, a row edit puts the header
// into edit, Ctrl+Del asks before a row goes.
TEST_F(RaporDizaynTest, TheDesignerWindow)
{
    Tfrapharm_rap f;
    f.RaporKodu = "R_STOK_LISTE";
    f.RaporNo = "01";
    f.FormShow();
    EXPECT_EQ(f.edtKodu->text(), "R_STOK_LISTE");
    EXPECT_EQ(f.dbedtBaslik->text(), "Stok Listesi");
    // Unlike the form designer, which opens in edit, this window opens with saving disabled until
    // something changes.
    EXPECT_FALSE(f.btnpost->isEnabled());
    EXPECT_TRUE(f.dbedtNo->isReadOnly());
    EXPECT_EQ(f.lblToplam->text(), "T = ( A: Adet , O : Ortalama, T : Toplam)");
    QStringList offered;
    dialogs.onModal("Tfu4list", [&offered] {
        DataSet& q = fu4list->qry();
        for (q.First(); !q.Eof(); q.Next()) offered << q.FieldByName("DOSYA").asString();
        // The walk above leaves the dataset past its last row, so it goes back to the first before
        // the choice is taken.
        q.First();
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    f.dizayn.rapor.First();
    f.DosyaSec(f.gridRapor);
    EXPECT_EQ(offered, QStringList{"STOK"});
    // Taking the table counts as a row edit, so saving is now possible.
    EXPECT_TRUE(f.btnpost->isEnabled());
    EXPECT_FALSE(f.btnedit->isEnabled());
    // The first Ctrl+Del is answered with no and both columns stay; the second, answered with yes,
    // leaves one.
    dialogs.answer(mrNo);
    QTest::keyClick(&f, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{"Satır iptal edecek misiniz?"});
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    EXPECT_EQ(f.dizayn.rapor.RecordCount(), 2);
    dialogs.answer(mrYes);
    QTest::keyClick(&f, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.dizayn.rapor.RecordCount(), 1);
    f.btnpost->click();
    // The deleted column leaves the table with this save; COALESCE counts a column whether its
    // kind is empty or NULL.
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RAPNO='01' AND COALESCE(SECTIP,'')=''").toInt(), 1);
    EXPECT_FALSE(f.btnpost->isEnabled());
    // "İp&tal" asks once, then the layout goes and the window closes.
    dialogs.answer(mrYes);
    f.btniptal->click();
    EXPECT_EQ(dialogs.lastText(), "Bu kaydı silmek istediğinizden emin misiniz?");
    EXPECT_EQ(layout("R_STOK_LISTE", "01"), QStringList({"B||0", "O||0"}));
}

// --- the design list ------------------------------------------------------------------

class DizaynListesiTest : public DizaynTest {
protected:
    void SetUp() override { registerReportingForms(); }
    // Shows the list for the code and group; `inside` runs while it is up.
    void showList(const QString& code, const QString& group, const std::function<void(Tfrapharm_maslis&)>& inside,
                  QWidget* owner = nullptr, int cikti = 0, DataSet* cari = nullptr)
    {
        // The handler takes its surroundings by reference, which works because it runs while
        // rapharm_maslisAc below has not yet returned.
        bool shown = false;
        dialogs.onModal("Tfrapharm_maslis", [&] {
            shown = true;
            inside(*frapharm_maslis);
            return int(mrOk);
        });
        // Without an account dataset of its own, a test gets the fixture's empty one; the account
        // code handed over is K1 either way.
        rapharm_maslisAc(code, group, &lines, &head, cari ? cari : &accounts, "KODU", "K1", owner, cikti, "", "", 0, false);
        // Guards the expectations in `inside`: if the list did not open, they would not run and
        // the test would pass unnoticed.
        EXPECT_TRUE(shown);
    }
    // The print dialog answers "Mail"; each mail body the print hands over lands in `bodies`.
    auto printIntoMail(QStringList& bodies)
    {
        // Set directly instead of through a click, "M" sends the print on to the mail form.
        dialogs.onModal("Tfprintsor", [] {
            fprintsor->Secim = "M";
            return int(mrOk);
        });
        // Stands in for the mail form while the returned object lives, so the caller has to keep
        // it until the print is done, and `bodies` must live as long. It records the body and
        // returns no window.
        return std::make_unique<ScopedFormOpener>(QStringLiteral("Tfmailsend"),
                                                  [&bodies](const FormOptions& o) -> QWidget* {
                                                      bodies << o.ek.value("Govde").toString();
                                                      return nullptr;
                                                  });
    }
    static QStringList shownRows(Tfrapharm_maslis& f)
    {
        QStringList out;
        DataSet& d = *f.raphar_mlist;
        // The buttons and F5 act on the current row, so the walk remembers its position and puts
        // it back; a check must not change which layout a test acts on.
        const int at = d.RecNo();
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName("XDEF").asString() + u'|' + d.FieldByName("SADI").asString() + u'|'
                       + d.FieldByName("RAPNO").asString();
        d.setRecNo(at);
        return out;
    }
    MemDataSet lines, head, accounts;
    // Stays closed until a test has inserted its KART rows and opens it.
    TableDataSet kart{&firm.db(), "KART"};
};

TEST_F(DizaynListesiTest, F5LeavesOneDefault)
{
    formLayout("01");
    formLayout("02");
    showList("F_FAT1", "F", [&](Tfrapharm_maslis& f) {
        EXPECT_EQ(f.windowTitle(), "Rapor Listesi");
        EXPECT_EQ(f.StatusBar1->text(), "  F5 - Def.Rapor");
        EXPECT_EQ(shownRows(f), QStringList({"✓|Fatura 01|01", "|Fatura 02|02"}));
        // The cursor goes to layout 02. The mark then moves there from 01, and the cursor has to
        // stay on 02.
        f.raphar_mlist->Last();
        f.DefRaporYap();
        EXPECT_EQ(shownRows(f), QStringList({"|Fatura 01|01", "✓|Fatura 02|02"}));
        EXPECT_EQ(f.secili("RAPNO"), "02");
    });
    // The mark sits on the header row alone, so one row in the table carries it after the change.
    EXPECT_EQ(rows("SELECT RAPNO, SECTIP FROM YRAPHAR WHERE DEFRAP='E'"), QStringList{"02|M"});
}

TEST_F(DizaynListesiTest, CopyGetsNewNumbersAndNoDefaultMark)
{
    formLayout("01");
    const QStringList before = numbers();
    showList("F_FAT1", "F", [&](Tfrapharm_maslis& f) {
        // "5" is too short and "ab" is not a number, so each brings the message and a new
        // question; "07" is accepted. That makes two messages for three answers.
        dialogs.answerInput("5");
        dialogs.answerInput("ab");
        dialogs.answerInput("07");
        f.btnFarkliKaydet->click();
        const QString twoDigits = "Lütfen 2 haneli sayı giriniz\r\n\r\nÖrneğin; 02, 08, 25, 99";
        EXPECT_EQ(dialogs.texts(), QStringList({twoDigits, twoDigits}));
        EXPECT_EQ(shownRows(f), QStringList({"✓|Fatura 01|01", "|Fatura 01|07"}));
        // The list moves to the copy after making it.
        EXPECT_EQ(f.secili("RAPNO"), "07");
        // A number the code has is refused; a cancel copies nothing.
        dialogs.clear();
        // Back to the original layout, so that the next copy again starts from 01.
        f.raphar_mlist->First();
        dialogs.answerInput("07");
        f.btnFarkliKaydet->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen rapor no mevcut\r\n\r\nLütfen başka bir rapor no belirtiniz"});
        dialogs.cancelInput();
        f.btnFarkliKaydet->click();
    });
    // The copy has the same kinds, fields and widths in the same order, the criterion row
    // included.
    EXPECT_EQ(layout("F_FAT1", "07"), layout("F_FAT1", "01"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM YRAPHAR WHERE RAPNO='07' AND COALESCE(DEFRAP,'')<>''").toInt(), 0);
    for (const QString& n : numbers("RAPNO='07'")) EXPECT_FALSE(before.contains(n)) << n.toStdString();
    EXPECT_EQ(value("SELECT COUNT(DISTINCT RAPHARNO) FROM YRAPHAR").toInt(), count("YRAPHAR"));
}

TEST_F(DizaynListesiTest, FirstUseCopiesTheDeliveredLayoutsAndTheRightsFilterHidesOthers)
{
    insert("YRAPHARM", {{"RAPHARNO", 1}, {"RKODU", "F_TEST"}, {"RAPNO", "01"}, {"SECTIP", "M"}, {"SECDIZ", "F"},
                        {"SADI", "Teslim"}, {"DEFRAP", "E"}});
    insert("YRAPHARM", {{"RAPHARNO", 2}, {"RKODU", "F_TEST"}, {"RAPNO", "01"}, {"SECTIP", ""}, {"SECDIZ", "F"},
                        {"SAHA", "FISNO"}});
    // YRAPHAR has no layout for this code yet, so opening the list first copies the two delivered
    // rows.
    showList("F_TEST", "F", [&](Tfrapharm_maslis& f) { EXPECT_EQ(shownRows(f), QStringList{"✓|Teslim|01"}); });
    EXPECT_EQ(count("YRAPHAR"), 2);

    // A layout of another authority is hidden; the code has layouts, so nothing is copied again.
    db().exec("UPDATE YRAPHAR SET YETKIKODU='B2'");
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "A1"}});
    scope.user("7");
    showList("F_TEST", "F", [&](Tfrapharm_maslis& f) { EXPECT_EQ(shownRows(f), QStringList{}); });
    // The check for existing layouts has to look past the rights filter: the list is empty for
    // user 7, yet the count stays at two.
    EXPECT_EQ(count("YRAPHAR"), 2);
}

TEST_F(DizaynListesiTest, FormOutputKindZeroPrintsTheChosenLayoutAndStaysOpen)
{
    formLayout("01");
    row("F_FAT1", "02", "M", "F", {{"SADI", "Kısa"}, {"XHEIGHT", 2}, {"YCINS", "D"}, {"YAZTIP", "D"}});
    row("F_FAT1", "02", "", "F", {{"DOSYA", "KART"}, {"SAHA", "FIRMA"}, {"YATAY", 1}, {"DIKEY", 1}, {"BOY", 20}});
    row("F_FAT1", "02", "", "F", {{"DOSYA", ""}, {"SAHA", "'Kısa sayfa'"}, {"YATAY", 2}, {"DIKEY", 3}});
    // K0 comes first on purpose: if the print did not move the account dataset to K1, the page
    // would show "Başka".
    insert("KART", {{"KODU", "K0"}, {"FIRMA", "Başka"}});
    insert("KART", {{"KODU", "K1"}, {"FIRMA", "Alfa Ltd."}});
    kart.Open();
    QStringList bodies;
    auto undo = printIntoMail(bodies);
    showList(
        "F_FAT1", "F",
        [&](Tfrapharm_maslis& f) {
            f.raphar_mlist->Locate("RAPNO", "02");
            f.cxGrid1DblClick();
            EXPECT_EQ(f.result(), 0); // not closed
        },
        nullptr, 0, &kart);
    ASSERT_EQ(bodies.size(), 1);
    // The account dataset is found under its table's name, at the account code.
    EXPECT_EQ(bodies[0].split("\r\n").mid(0, 2), QStringList({"Alfa Ltd.", "  Kısa sayfa"}));
}

// The account handed over as a query (as the account movement form does) is named for the
// table it reads: its cells print from the design list as from the form's own print.
TEST_F(DizaynListesiTest, AnAccountHandedAsAQueryPrintsItsCells)
{
    row("F_CAR1", "01", "M", "F", {{"SADI", "Cari"}, {"DEFRAP", "E"}, {"XHEIGHT", 2}, {"YCINS", "D"}, {"YAZTIP", "D"}});
    row("F_CAR1", "01", "", "F", {{"DOSYA", ""}, {"SAHA", "'Ünvanı :'"}, {"YATAY", 1}, {"DIKEY", 1}});
    // The caption fills columns 1 to 8, column 9 stays blank and the name starts at 10, which
    // gives "Ünvanı : Alfa Ltd.".
    row("F_CAR1", "01", "", "F", {{"DOSYA", "KART"}, {"SAHA", "FIRMA"}, {"YATAY", 1}, {"DIKEY", 10}, {"BOY", 20}});
    insert("KART", {{"KODU", "K0"}, {"FIRMA", "Başka"}});
    insert("KART", {{"KODU", "K1"}, {"FIRMA", "Alfa Ltd."}});
    // The dataset is a statement rather than a table, so the name KART that the cell refers to has
    // to be taken from what the query reads.
    QueryDataSet hesap(&db(), "select KODU,FIRMA from KART where KODU=:KODU");
    hesap.Parameters = {{"KODU", "K1"}};
    hesap.Open();
    QStringList bodies;
    auto undo = printIntoMail(bodies);
    showList(
        "F_CAR1", "F",
        [&](Tfrapharm_maslis& f) {
            f.raphar_mlist->Locate("RAPNO", "01");
            f.cxGrid1DblClick();
        },
        nullptr, 0, &hesap);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].split("\r\n").value(0), "Ünvanı : Alfa Ltd.");
}

// Output kind 3: the chosen layout's text file, with the detail lines flag; the list stays.
TEST_F(DizaynListesiTest, FormOutputKindThreeWritesTheTextFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    param("TEKTXTPATH", dir.path());
    param("TEKTXTTIP", "Boşluk");
    row("F_STOKTXT", "01", "M", "F", {{"SADI", "Txt"}, {"DEFRAP", "E"}});
    row("F_STOKTXT", "01", "", "F", {{"DOSYA", "STOK"}, {"SAHA", "STOKKOD"}, {"YATAY", 1}, {"DIKEY", 1}});
    row("F_STOKTXT", "02", "M", "F", {{"SADI", "Txt iki"}});
    // Layout 02 differs from 01 just in its column, 3 instead of 1. The two blanks before "ST-01"
    // in the file show that the chosen layout was used, not the default.
    row("F_STOKTXT", "02", "", "F", {{"DOSYA", "STOK"}, {"SAHA", "STOKKOD"}, {"YATAY", 1}, {"DIKEY", 3}});
    insert("STOK", {{"STOKKOD", "ST-01"}});
    TableDataSet stok(&db(), "STOK");
    stok.Open();
    bool shown = false;
    // showList() has no argument for a file name and passes its own datasets, so this test
    // registers the handler and opens the list itself.
    dialogs.onModal("Tfrapharm_maslis", [&] {
        shown = true;
        Tfrapharm_maslis& f = *frapharm_maslis;
        EXPECT_EQ(f.CiktiTuru, 3);
        EXPECT_EQ(f.BelgeAdi, "ST-01.txt");
        f.raphar_mlist->Locate("RAPNO", "02");
        f.cxGrid1DblClick();
        EXPECT_EQ(f.result(), 0);
        return int(mrOk);
    });
    // The stock dataset serves as both the lines and the head, and there is no account.
    rapharm_maslisAc("F_STOKTXT", "F", &stok, &stok, nullptr, "", "", nullptr, 3, "ST-01.txt", "", 0, false);
    EXPECT_TRUE(shown);
    QFile file(dir.filePath("ST-01.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("  ST-01\r\n"));
}

// Output kind 1: the document chooser names the workbook, the quotation template is filled
// with the chosen layout's cells and shown.
TEST_F(DizaynListesiTest, FormOutputKindOneFillsTheWorkbook)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString docs = dir.filePath("docs"), templates = dir.filePath("sablon");
    // The template folder is made here; the documents folder is not, so the export has to create
    // it.
    QDir().mkpath(templates);
    param("DOCPATH", docs);
    param("SABLONPATH", templates);
    param("TEKXLSSABLON", "teklif.xlsx");
    ASSERT_TRUE(vx::testing::writeQuotationTemplate(templates + "/teklif.xlsx"));
    row("F_TEKXLS", "01", "M", "F", {{"SADI", "Excel"}, {"DEFRAP", "E"}, {"XTOP", 0}, {"XLEFT", 0}});
    // YATAY 1 and DIKEY 2 mean row 1, second column, which is cell B1 of the workbook.
    row("F_TEKXLS", "01", "", "F", {{"DOSYA", "TEKLIF"}, {"SAHA", "TEKLIFKONU"}, {"YATAY", 1}, {"DIKEY", 2}, {"DOKTIP", ""}});
    insert("TEKLIF", {{"FISNO", 7}, {"KODU", "K1"}, {"TEKLIFKONU", "Kazan dairesi"}});
    TableDataSet teklif(&db(), "TEKLIF");
    teklif.Open();
    // Q_OBJECT gives this class a meta-object name of its own; without it the owner would report
    // itself as a plain QWidget.
    dizayntest::Tfteklif quotation;
    QStringList opened;
    // Replaces the opening of the workbook for this test: the path is recorded and no program
    // starts.
    auto undo = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });
    dialogs.onModal("Tfbelgesec", [] {
        // The name is typed without an extension; the finished file is "Teklif 7.xlsx".
        fbelgesec->Edit1->setText("Teklif 7");
        fbelgesec->FormShow();
        fbelgesec->ToolButton3Click();
        return fbelgesec->result();
    });
    dialogs.onModal("Tfu4CokluSecenek", [] {
        // Finds the open choice window among the application's top-level widgets and answers "E";
        // if there is none, the handler reports a rejection.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfu4CokluSecenek*>(w)) {
                d->Secilen = "E";
                return int(QDialog::Accepted);
            }
        return int(QDialog::Rejected);
    });
    showList(
        "F_TEKXLS", "F", [&](Tfrapharm_maslis& f) { f.cxGrid1DblClick(); }, &quotation, 1, &teklif);
    const QString file = docs + "/Teklif 7.xlsx";
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_EQ(vx::testing::readXlsx(file).cells.value("B1"), "Kazan dairesi");
}

TEST_F(DizaynListesiTest, EditingNeedsTheDesignRightOfItsGroup)
{
    formLayout("01");
    // The value "H" denies user 7 the form design right.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_FORMDIZAYN"}, {"YETKI", "H"}});
    scope.user("7");
    showList("F_FAT1", "F", [&](Tfrapharm_maslis& f) {
        f.btnDuzelt->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    });
    // The message alone does not prove the refusal; the designer must also be missing from the
    // windows that were shown.
    for (const auto& s : dialogs.shown()) EXPECT_NE(s.text, "Tfrapharm_frm");

    // With the right the designer opens on the current layout and the list shows its change.
    scope.user("99");
    showList("F_FAT1", "F", [&](Tfrapharm_maslis& f) {
        // Registered while the list is up, since the designer opens from the list's own button.
        dialogs.onModal("Tfrapharm_frm", [&] {
            Tfrapharm_frm& d = *frapharm_frm;
            EXPECT_EQ(d.edtKodu->text(), "F_FAT1");
            // The list hands its own line dataset and account code on to the designer.
            EXPECT_EQ(d.DetayVeri, &lines);
            EXPECT_EQ(d.CariKod, "K1");
            d.dizayn.rapharm.FieldByName("SADI").setValue("Yeni Fatura");
            d.btnpost->click();
            return int(mrOk);
        });
        f.btnDuzelt->click();
        // The list has read the table again after the designer closed, so the saved title appears
        // without reopening it.
        EXPECT_EQ(shownRows(f), QStringList{"✓|Yeni Fatura|01"});
    });
}

// "Rapor Dizaynı" of the report window: the chosen layout becomes the window's and its page
// is built from it; "Düzelt" there opens the report designer.
TEST_F(DizaynListesiTest, ReportGroupChoosesTheLayoutOfTheWindowThatOpenedIt)
{
    // The running number is passed to both writeLayout calls, which write two layouts under the
    // same code.
    int next = 100;
    vx::testing::writeLayout(db(), next, "R_CARI_HAREKET_MRS", {{"M", "Birinci", ""}, {"S", "Cari Kod", "KODU"},
                                                              {"", "Kodu", "KODU"}});
    vx::testing::writeLayout(db(), next, "R_CARI_HAREKET_MRS",
                             {{"M", "İkinci", ""}, {"S", "Tutar", "TUTARTL"}, {"", "Tutar", "TUTARTL"}}, "02", "");
    // The QPointer turns null if the window is destroyed on the way, which keeps the delete at the
    // end valid.
    QPointer<Tfmrs> w = mrsshwAc("R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->RaporNo, "01");
    bool shown = false, designer = false;
    dialogs.onModal("Tfrapharm_maslis", [&] {
        shown = true;
        Tfrapharm_maslis& f = *frapharm_maslis;
        EXPECT_EQ(f.SahipForm, w.data());
        // The result goes into a flag checked after the list has closed, so a designer that did
        // not open fails the test too.
        dialogs.onModal("Tfrapharm_rap", [&] {
            designer = frapharm_rap->dizayn.sorgu.RecordCount() == 1
                       && frapharm_rap->dizayn.header.FieldByName("SADI").asString() == "Birinci";
            return int(mrOk);
        });
        f.btnDuzelt->click();
        // Moves from the layout just edited to 02, so the title and page below can come from
        // nothing but this choice.
        f.raphar_mlist->Locate("RAPNO", "02");
        f.cxGrid1DblClick();
        // For a report window the choice closes the list with Accepted, unlike the form outputs of
        // kind 0 and 3, which leave it open.
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        return int(mrOk);
    });
    w->RaporDizayn1Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(designer);
    EXPECT_EQ(w->RaporNo, "02");
    EXPECT_EQ(w->windowTitle(), "İkinci");
    QStringList labels;
    for (QLabel* l : w->TabSheet1->findChildren<QLabel*>())
        if (!l->isHidden()) labels << l->text();
    EXPECT_EQ(labels, QStringList{"Tutar"});
    delete w.data();
}

} // namespace

#include "rapharm_dizayn_test.moc"
