/*
 * Runs TxtDokumAl on small in-memory datasets and checks the bytes of the written file and the
 * texts of the shown messages. The fixture sets the parameters, fills the datasets and names them
 * in the print owner; a test then stores a layout as one header row and its cell rows, and calls
 * one of the two output helpers. The layout has to be in the database before the output is called,
 * since only its code and number are passed.
 */
#include "reporting/txtdokum.h"

#include "core/dataset/dbdataset.h"
#include "core/tests/businessfixture.h"
#include "core/u4crypto.h"
#include "reporting/formyazdir.h"
#include "reporting/tests/dokumdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

using namespace vx;

namespace {

// A file that cannot be opened gives the marker text, so a missing file never compares equal to an
// empty one.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QByteArray expected(const char* name)
{
    // The macro must expand to a string literal, because it is joined with the folder at compile
    // time.
    return fileBytes(QStringLiteral(VX_REPORTING_TEST_DATA "/txtdokum/") + QLatin1String(name));
}

// A stock card and a quotation of three lines with its account among two, the firm record,
// and layouts written by each test.
class TxtDokumTest : public vx::testing::BusinessTest {
protected:
    TxtDokumTest() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "SERVIS", "STOK"}) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        param("TEKTXTPATH", dir.path());
        // Positional mode is the default for the tests; the separator test overwrites this value
        // before its output.
        param("TEKTXTTIP", "Boşluk");
        insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
        // CINSI exists only in this table row, not among the fields of the stok dataset, so the
        // SAHABUL cell cannot be served from the dataset.
        insert("STOK", {{"STOKKOD", "ST-01"}, {"CINSI", "Tablo Adı"}});

        stok.addField(QStringLiteral("STOKKOD"), u'V', 30);
        stok.addField(QStringLiteral("STOKADI"), u'V', 60);
        stok.addField(QStringLiteral("FIYAT"), u'F');
        stok.addField(QStringLiteral("KDV"), u'F');
        stok.addField(QStringLiteral("TARIH"), u'D');
        stok.addField(QStringLiteral("ACIKLAMA"), u'T');
        stok.addField(QStringLiteral("BOSALAN"), u'V', 10);
        stok.Open();
        stok.appendRow({QStringLiteral("ST-01"), QStringLiteral("Çelik Şişe Ğüı"), 12.5, 8.0,
                        QDateTime(QDate(2024, 10, 3), QTime(0, 0)), QStringLiteral("satır1\r\nsatır2"), QString()});

        lines.addField(QStringLiteral("STOKKOD"), u'V', 30);
        lines.addField(QStringLiteral("MIKTAR"), u'F');
        lines.addField(QStringLiteral("FIYAT"), u'F');
        lines.addField(QStringLiteral("ACIK"), u'V', 30);
        lines.Open();
        // ACIK is empty in the first and third rows and filled in the second, so one output meets
        // both cases.
        lines.appendRow({QStringLiteral("ST-1"), 3.0, 10.0, QString()});
        lines.appendRow({QStringLiteral("ST-2"), 2.5, 5.0, QStringLiteral("ölçü")});
        lines.appendRow({QStringLiteral("ST-3"), 0.0, 4.0, QString()});
        // Leaves the detail on its third row: an output that started at the current row instead of
        // the first would lose ST-1 and ST-2.
        lines.Last();

        head.addField(QStringLiteral("FISNO"), u'F');
        head.addField(QStringLiteral("KODU"), u'V', 20);
        head.Open();
        head.appendRow({7.0, QStringLiteral("K2")});

        vx::testing::twoAccounts(accounts);

        // These names are what the cells give in DOSYA. "servis" and "yok" are deliberately not
        // among them.
        owner.dataSets = {{QStringLiteral("qstok"), &stok}, {QStringLiteral("tekhar"), &lines},
                          {QStringLiteral("teklif"), &head}, {QStringLiteral("kart"), &accounts}};
    }

    // Stores the row that makes a design exist. DEFRAP "E" is used for a default design, "H" for
    // one asked for by its number.
    void header(const char* code, const char* rapno = "01", const char* table = "YRAPHAR", const char* defrap = "E")
    {
        insert(QLatin1String(table), {{"RAPHARNO", ++no}, {"RKODU", code}, {"RAPNO", rapno}, {"SECTIP", "M"},
                                      {"SECDIZ", "F"}, {"DEFRAP", defrap}, {"SADI", "Txt"}});
    }
    // Code, table and rapno must match those of the header, or the cell belongs to another design.
    // YATAY is the row and DIKEY the column; in separator mode DIKEY gives the order of the
    // values.
    void cell(const char* dosya, const char* saha, int yatay, int dikey, int boy = 0, int getdec = 0,
              const char* code = "F_STOKTXT", const char* table = "YRAPHAR", const char* rapno = "01")
    {
        insert(QLatin1String(table), {{"RAPHARNO", ++no}, {"RKODU", code}, {"RAPNO", rapno}, {"SECTIP", ""},
                                      {"SECDIZ", "F"}, {"DOSYA", dosya}, {"SAHA", QString::fromUtf8(saha)},
                                      {"YATAY", yatay}, {"DIKEY", dikey}, {"BOY", boy}, {"GETDEC", getdec}});
    }
    // An empty rapno asks for the default design. The stock card serves as both datasets, and no
    // account is passed.
    void stockOutput(const QString& name = QStringLiteral("ST-01.txt"), const QString& rapno = QString(),
                     const QString& code = QStringLiteral("F_STOKTXT"))
    {
        TxtDokumAl(code, rapno, &stok, &stok, nullptr, QString(), QString(), name, &owner, false, true);
    }
    // The account key is passed as "k2" while the head holds "K2", so the lookup meets a
    // difference in case.
    void quotationOutput(bool perLine = true)
    {
        TxtDokumAl(QStringLiteral("F_TEKTXT"), QString(), &lines, &head, &accounts, QStringLiteral("KODU"),
                   QStringLiteral("k2"), QStringLiteral("7_20240315_K2.txt"), &owner, perLine, true);
    }
    QString out(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    MemDataSet stok, lines, head, accounts;
    // Declared after the datasets it points to, and therefore destroyed before them.
    PrintOwner owner;
    // Shared by header and cell, so RAPHARNO is unique within a test and rises in the order of
    // insertion.
    int no = 0;
};

// Positional mode: every function of the cells, columns, lengths, overlaps, line breaks,
// Turkish letters in Windows-1254 and CR LF.
TEST_F(TxtDokumTest, PositionalStockCardEqualsTheExpectedFile)
{
    header("F_STOKTXT");
    cell("qstok", "STOKKOD", 1, 1);
    // The name has 14 letters and BOY is 10: the first ten are "Çelik Şişe", which fill columns 8
    // to 17.
    cell("qstok", "STOKADI", 1, 8, 10);
    cell("qstok", "FIYAT", 1, 20, 0, 2);
    cell("qstok", "TARIHFMT(TARIH)+'/'+XSCALAKDV", 1, 25);
    cell("qstok", "ACIKLAMA", 1, 36);
    cell("qstok", "\"XY\"", 1, 45);
    cell("qstok", "SUBSTR(STOKADI,7,4)", 1, 55);
    cell("qstok", "IFNOTNULLSTR(ACIKLAMA,'var')+IFNOTNULLSTR(BOSALAN,STOKKOD)", 1, 60);
    // Arguments are separated by semicolons, which leaves the comma in 2,5 free to be the decimal
    // sign.
    cell("qstok", "CARP(FIYAT;2,5)+CARPDB(FIYAT;KDV)", 1, 70);
    cell("qstok", "BOLDB(FIYAT;KDV)+' '+TOPLA(FIYAT;KDV;;)", 1, 80);
    cell("qstok", "SAHABUL(stok,CINSI)", 1, 100);
    // A dataset name the owner does not know must neither throw nor show a message: the completion
    // text is the only one expected below.
    cell("yok", "STOKKOD", 1, 110);
    cell("servis", "FIRMAADI", 1, 120);

    stockOutput();
    EXPECT_EQ(fileBytes(out("ST-01.txt")), expected("stok_bosluk.txt"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Döküm tamamlanmıştır"});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
}

// Separator mode, one line per quotation line: DETSIRA counts by ten, empty values keep
// their column except in front of the first, the account is read at the located code and
// the cursors end where they were.
TEST_F(TxtDokumTest, SeparatorQuotationEqualsTheExpectedFile)
{
    param("TEKTXTTIP", "Ayıraç");
    param("TEKTXTSEP", ";");
    header("F_TEKTXT");
    // On the ST-1 line ACIK is empty twice: at 0 it leaves no separator before DETSIRA, while at 6
    // it leaves two in a row before 'son'.
    for (const auto& [dosya, saha, dikey] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"tekhar", "ACIK", 0},
             {"tekhar", "DETSIRA", 1},
             {"tekhar", "STOKKOD", 2},
             {"teklif", "FISNO", 3},
             {"kart", "UNVAN", 4},
             {"tekhar", "CARPDB(MIKTAR;FIYAT)", 5},
             {"tekhar", "ACIK", 6},
             {"tekhar", "'son'", 7}})
        cell(dosya, saha, 1, dikey, 0, 0, "F_TEKTXT");

    quotationOutput();
    EXPECT_EQ(fileBytes(out("7_20240315_K2.txt")), expected("teklif_ayirac.txt"));
    // The output had to move to K2 to read the account, so K1 here proves that it went back.
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("KODU")).asString(), "K1");
    EXPECT_EQ(lines.RecNo(), 1);
    EXPECT_FALSE(dbDeri().servis().Active());
}

TEST_F(TxtDokumTest, EmptyDetailWritesAnEmptyFile)
{
    header("F_TEKTXT");
    cell("tekhar", "STOKKOD", 1, 1, 0, 0, "F_TEKTXT");
    lines.First();
    while (!lines.IsEmpty()) lines.Delete();
    quotationOutput();
    // An empty result means that the file was created with no lines; a file not written would give
    // the marker of fileBytes.
    EXPECT_EQ(fileBytes(out("7_20240315_K2.txt")), QByteArray());
}

// A cell of YATAY 2 moves the line counter on: on a one-line output every later write is
// outside the lines; so is a column below 1 or a text beyond the prepared width.
TEST_F(TxtDokumTest, WritesOutsideTheLinesShowTheRowColumnMessageAndGoOn)
{
    const QString rowColumn = QStringLiteral("Yazıcı için hatalı satır ve/veya sütun bilgisi girildi.");
    header("F_STOKTXT");
    cell("qstok", "'A'", 1, 0);
    // Four letters from kColumns - 2 end at kColumns + 1, one too far, so the whole text is
    // refused. The three letters of 'end' finish exactly on the last column.
    cell("qstok", "'long'", 1, TxtLines::kColumns - 2);
    cell("qstok", "'end'", 1, TxtLines::kColumns - 2);
    // This value still lands on the first line, as the check of the file's start shows; the
    // counter moves on after it, so 'B' is the write that fails.
    cell("qstok", "STOKKOD", 2, 1);
    cell("qstok", "'B'", 3, 1);
    stockOutput();
    // The three row and column messages come from 'A', 'long' and 'B'; the output still completes.
    EXPECT_EQ(dialogs.texts(), (QStringList{rowColumn, rowColumn, rowColumn, "Döküm tamamlanmıştır"}));
    const QByteArray text = fileBytes(out("ST-01.txt"));
    EXPECT_TRUE(text.startsWith("ST-01")) << text.left(20).toStdString();
    EXPECT_TRUE(text.endsWith("end\r\n"));
    EXPECT_EQ(text.size(), TxtLines::kColumns + 2);
}

// Which design is taken: by number only from the firm's table; the default one from the
// firm's table, else the shipped one. No design writes nothing.
TEST_F(TxtDokumTest, DesignIsFoundByNumberOrDefault)
{
    header("F_STOKTXT", "01", "YRAPHARM");
    cell("qstok", "'shipped'", 1, 1, 0, 0, "F_STOKTXT", "YRAPHARM");
    stockOutput(QStringLiteral("a.txt"));
    EXPECT_EQ(fileBytes(out("a.txt")), "shipped\r\n");

    dialogs.clear();
    // Number 01 exists only in the shipped table, which is not searched when a number is given.
    stockOutput(QStringLiteral("b.txt"), QStringLiteral("01"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Mevcut dizayn yok"});
    EXPECT_FALSE(QFile::exists(out("b.txt")));

    header("F_STOKTXT", "02", "YRAPHAR", "H");
    cell("qstok", "'second'", 1, 1, 0, 0, "F_STOKTXT", "YRAPHAR", "02");
    stockOutput(QStringLiteral("c.txt"), QStringLiteral("02"));
    EXPECT_EQ(fileBytes(out("c.txt")), "second\r\n");

    dialogs.clear();
    stockOutput(QStringLiteral("d.txt"), QString(), QStringLiteral("F_YOK"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Mevcut dizayn yok"});
    // Only a.txt and c.txt exist; the two refused outputs did not even leave an empty file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(TxtDokumTest, RefusalsWriteNothing)
{
    header("F_STOKTXT");
    cell("qstok", "STOKKOD", 1, 1);

    stok.Edit();
    stockOutput();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
    // Without this the dataset would stay in edit mode and the next output would stop at the same
    // refusal, before the folder is looked at.
    stok.Cancel();

    dialogs.clear();
    param("TEKTXTPATH", "");
    stockOutput();
    EXPECT_EQ(dialogs.texts(), QStringList{"Parametrelerde belge dizini girilmemiş"});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Without TEKTXTPATH the document folder takes the file.
    QTemporaryDir docs;
    param("DOCPATH", docs.path());
    stockOutput();
    EXPECT_EQ(fileBytes(docs.filePath(QStringLiteral("ST-01.txt"))), "ST-01\r\n");
}

// A value that fails stops the output: an existing file of the name stays as it was; a
// later good output overwrites it without a question.
TEST_F(TxtDokumTest, FailedValueKeepsTheOldFileAndGoodOutputOverwrites)
{
    header("F_STOKTXT");
    cell("qstok", "STOKKOD", 1, 1);
    {
        QFile f(out("ST-01.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    cell("qstok", "YOKALAN", 1, 10);
    // YOKALAN is not a field of the dataset. The STOKKOD cell before it is good, so the old file
    // survives only if nothing is written until every value is known.
    EXPECT_ANY_THROW(stockOutput());
    EXPECT_EQ(fileBytes(out("ST-01.txt")), "old\r\n");

    // Removes the first bad cell, so that the next failure can only come from the argument x.
    db().exec(QStringLiteral("DELETE FROM YRAPHAR WHERE SAHA='YOKALAN'"));
    cell("qstok", "CARP(FIYAT;x)", 1, 10);
    EXPECT_ANY_THROW(stockOutput());
    EXPECT_EQ(fileBytes(out("ST-01.txt")), "old\r\n");

    db().exec(QStringLiteral("DELETE FROM YRAPHAR WHERE SAHA='CARP(FIYAT;x)'"));
    dialogs.clear();
    stockOutput();
    EXPECT_EQ(fileBytes(out("ST-01.txt")), "ST-01\r\n");
    EXPECT_EQ(dialogs.texts(), QStringList{"Döküm tamamlanmıştır"});
}

// A name made from codes cannot leave the folder.
TEST_F(TxtDokumTest, FileNameStaysInTheFolder)
{
    header("F_STOKTXT");
    cell("qstok", "STOKKOD", 1, 1);
    // Both slashes and the colon become spaces while the dots stay, which turns the path into one
    // plain file name.
    stockOutput(QStringLiteral("../../x:y.txt"));
    EXPECT_EQ(fileBytes(out(QStringLiteral(".. .. x y.txt"))), "ST-01\r\n");
    // The name starts with a dot, which counts as hidden on Unix; without QDir::Hidden the file
    // would not be counted there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
