#include "reporting/exceldokum.h"

#include "core/dataset/dbdataset.h"
#include "core/tests/businessfixture.h"
#include "framework/tests/xlsxread.h"
#include "framework/u4coklusecenek.h"
#include "framework/xlsxdump.h"
#include "reporting/belgesec.h"
#include "reporting/formyazdir.h"
#include "reporting/layout.h"
#include "reporting/tests/dokumdata.h"
#include "reporting/tests/libreofficecsv.h"
#include "reporting/tests/xlsxtemplatefile.h"
#include "reporting/xlsxtemplate.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <optional>

// Declared in the global namespace, where googletest's lookup for QString finds it; failures then
// show the text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vxtest {

// Calling forms by the class names the chooser knows.
class Tfteklif : public QWidget {
    Q_OBJECT
};
// Q_OBJECT gives the class its own run-time name; without it the meta-object would report plain
// QWidget. Because the class is declared in a .cpp, the generated .moc has to be included at the
// end.
class Tfsiparis : public QWidget {
    Q_OBJECT
};

} // namespace vxtest

using namespace vx;

namespace {

// A firm with its document and template folders, a quotation of three lines in two
// locations with its account, and a quotation template.
class ExcelTest : public vx::testing::BusinessTest {
protected:
    // The listed tables include those the tests fill or read: designs, firm, stock, orders and the
    // document register.
    ExcelTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "SERVIS", "STOK", "BELGE",
                        "NOLAR", "TEKLIF", "KULLAN", "STOKHAR", "SIPH"})
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only the template folder is created below. The document folder does not exist yet, so
        // the first output has to make it.
        docs = dir.filePath(QStringLiteral("docs"));
        templates = dir.filePath(QStringLiteral("sablon"));
        QDir().mkpath(templates);
        param("DOCPATH", docs);
        param("SABLONPATH", templates);
        param("TEKXLSSABLON", "teklif.xlsx");
        // Named here, but the file itself is not written; a test that prints from the order form
        // copies it first.
        param("SIPXLSSABLON", "siparis.xlsx");
        ASSERT_TRUE(vx::testing::writeQuotationTemplate(templates + QStringLiteral("/teklif.xlsx")));
        insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
        // TEKLIFKONU of quotation 7 is what the mail test expects as subject.
        insert("TEKLIF", {{"FISNO", 7}, {"KODU", "K2"}, {"TEKLIFKONU", "Kazan dairesi teklifi"}});

        lines.addField(QStringLiteral("STOKKOD"), u'V', 30);
        lines.addField(QStringLiteral("MAHAL"), u'V', 30);
        lines.addField(QStringLiteral("NETTUTAR"), u'F');
        lines.addField(QStringLiteral("FIYAT"), u'F');
        lines.addField(QStringLiteral("DOVKUR"), u'F');
        lines.addField(QStringLiteral("STOKACIK"), u'T');
        lines.Open();
        // "Kazan" and "kazan" differ only in case and must fall into one group. The exchange rates
        // 30, 0 and 1 cover a foreign price, a missing rate and local money.
        lines.appendRow({QStringLiteral("ST-1"), QStringLiteral("Kazan"), 100.0, 10.0, 30.0, QString()});
        lines.appendRow({QStringLiteral("ST-2"), QStringLiteral("kazan"), 50.0, 12.5, 0.0, QString()});
        lines.appendRow({QStringLiteral("ST-3"), QStringLiteral("Çatı"), 30.0, 2.0, 1.0, QString()});
        // The cursor is left on the last line on purpose: an output that does not start from the
        // first record would lose lines.
        lines.Last();

        head.addField(QStringLiteral("FISNO"), u'F');
        head.addField(QStringLiteral("KODU"), u'V', 20);
        head.addField(QStringLiteral("GENTOP"), u'F');
        head.addField(QStringLiteral("ISKONTO"), u'F');
        head.Open();
        // GENTOP is the sum of the three lines, 100 + 50 + 30. The zero discount is the case in
        // which IFNOTNULL must write nothing.
        head.appendRow({7.0, QStringLiteral("K2"), 180.0, 0.0});

        // The cursor stands on K1 while the document belongs to K2, so the output has to find the
        // account by its code.
        vx::testing::twoAccounts(accounts);

        // The calling form decides the default template and the mail subject; the names in
        // dataSets are those a design cell gives as DOSYA.
        owner.form = &quotation;
        owner.dataSets = {{QStringLiteral("tekhar"), &lines}, {QStringLiteral("teklif"), &head},
                          {QStringLiteral("kart"), &accounts}};
        // The openers are held in optionals because they can only be installed here, with `this`
        // captured; they are undone when the fixture is destroyed.
        faxes.emplace(QStringLiteral("Tfsendfax"), [this](const FormOptions& o) -> QWidget* {
            const QString belge = o.ek.value("Belge").toString();
            sent << QStringLiteral("fax:") + belge;
            return nullptr;
        });
        mails.emplace(QStringLiteral("Tfmailsend"), [this](const FormOptions& o) -> QWidget* {
            const QStringList adresler = o.ek.value("Adresler").toStringList();
            const QString konu = o.ek.value("Konu").toString();
            QWidget* sahip = o.owner;
            const QString ek = o.ek.value("EkDosya").toString();
            // Notes address, subject, attachment and whether the quotation form was passed as
            // owner, in one line that can be compared whole.
            sent << QStringLiteral("mail:%1|%2|%3|%4").arg(adresler.join(u','), konu, ek, sahip == &quotation ? "teklif" : "?");
            return nullptr;
        });
        opens.emplace(xlsxOpenSeam(), [this](const QString& p) { sent << QStringLiteral("open:") + p; });
    }

    // Writes the design's head row. xtop and xleft move its cells down and to the right.
    void header(int xtop = 0, int xleft = 0, const char* code = "F_TEKXLS")
    {
        insert("YRAPHAR", {{"RAPHARNO", ++no}, {"RKODU", code}, {"RAPNO", "01"}, {"SECTIP", "M"}, {"SECDIZ", "F"},
                           {"DEFRAP", "E"}, {"SADI", "Excel"}, {"XTOP", xtop}, {"XLEFT", xleft}});
    }
    // Writes one design cell: yatay is the row and dikey the column, so 1, 2 is B1. doktip is
    // empty for a single value, "H" for a value repeated per line, "I" for the last subtotal and
    // "S" for the summary.
    void cell(const char* doktip, const char* dosya, const char* saha, int yatay, int dikey, int boy = 0,
              const char* code = "F_TEKXLS")
    {
        insert("YRAPHAR", {{"RAPHARNO", ++no}, {"RKODU", code}, {"RAPNO", "01"}, {"SECTIP", ""}, {"SECDIZ", "F"},
                           {"DOSYA", dosya}, {"SAHA", QString::fromUtf8(saha)}, {"YATAY", yatay}, {"DIKEY", dikey},
                           {"BOY", boy}, {"DOKTIP", doktip}});
    }
    void choose(const QString& name, const char* wayKey = "E") { vx::testing::chooseDocument(dialogs, name, wayKey); }
    void output()
    {
        // The account code comes in lower case although the record has "K2", and the design number
        // is empty, which leaves the choice to the default design.
        ExcelDokumAl(QStringLiteral("F_TEKXLS"), QString(), &lines, &head, &accounts, QStringLiteral("KODU"),
                     QStringLiteral("k2"), QStringLiteral("öneri"), 7, 0, &owner, QStringLiteral("alici@ornek.com"));
    }
    QString docFile(const QString& name) const { return docs + u'/' + name; }
    // One text per registered document, its columns joined with '|'. COALESCE turns a missing
    // PKODU into an empty end.
    QStringList belge() { return rows("SELECT DOCNAME, TEKLIFNO, PRJNO, COALESCE(PKODU,'') FROM BELGE ORDER BY DOCNO"); }

    // Declared first and so destroyed last, after the objects that use its files; the openers at
    // the end go first, before `sent`, to which they write.
    QTemporaryDir dir;
    QString docs, templates;
    MemDataSet lines, head, accounts;
    vxtest::Tfteklif quotation;
    PrintOwner owner;
    QStringList sent;
    int no = 0;
    std::optional<ScopedFormOpener> faxes;
    std::optional<ScopedFormOpener> mails;
    std::optional<Seam<void(const QString&)>::Scoped> opens;
};

// The quotation's lines grouped by location (letter case aside) with their subtotals in the
// highest detail column, the last one by the "I" cell, the summary below the grown area,
// header functions, and the template's lower part moved down; read back by address and by
// LibreOffice; registered as the quotation's document after it was written; shown.
TEST_F(ExcelTest, QuotationFillsGroupsSubtotalsAndSummary)
{
    header();
    cell("", "teklif", "FISNO", 1, 2);
    cell("", "kart", "UNVAN", 2, 2);
    cell("", "teklif", "PARAYAZ(GENTOP)", 2, 4);
    // ISKONTO is 0, so the cell is left alone and D1 keeps the template's "boş"; PARAYAZ of the
    // same zero still writes "Sıfır".
    cell("", "teklif", "IFNOTNULL(ISKONTO,'İskontolu')", 1, 4);
    cell("", "teklif", "PARAYAZ(ISKONTO)", 1, 3);
    // Row 4, column 1: a literal, a field and a lookup joined without blanks, which gives "Teklif
    // 7Vorta Ltd.".
    cell("", "teklif", "'Teklif '+FISNO+SAHABUL(SERVIS,FIRMAADI)", 4, 1);
    // DETSIRA counts sheet rows from the first detail row, group headings and subtotals included:
    // rows 7, 8 and 12 show 2, 3 and 7.
    cell("H", "tekhar", "DETSIRA", 6, 2);
    cell("H", "tekhar", "STOKKOD", 6, 3);
    cell("H", "tekhar", "NETTUTAR", 6, 4);
    cell("I", "tekhar", "NETTUTAR", 6, 4);
    // Designed for row 7; the detail area grows by seven rows, so the sum lands in D14.
    cell("S", "teklif", "GENTOP", 7, 4);
    choose(QStringLiteral("Teklif 7"));
    output();

    const QString file = docFile(QStringLiteral("Teklif 7.xlsx"));
    ASSERT_TRUE(QFile::exists(file));
    // The way "E" only opens the file; a mail or fax would add an entry here.
    EXPECT_EQ(sent, QStringList{QStringLiteral("open:") + file});
    EXPECT_EQ(belge(), QStringList{"Teklif 7.xlsx|7|0|"});
    // The output looked up K2 but must give the caller's account cursor back on K1. The lines, in
    // contrast, end on their first record.
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("KODU")).asString(), "K1");
    EXPECT_EQ(lines.RecNo(), 1);

    const vx::testing::XlsxRead x = vx::testing::readXlsx(file);
    // The Kazan group takes rows 6 to 9: heading, two lines, subtotal 100 + 50 = 150. Row 10 stays
    // blank, the Çatı group takes rows 11 to 13 and the summary row 14.
    const QList<std::pair<const char*, const char*>> want = {
        {"B1", "7"},         {"C1", "Sıfır"},     {"D1", "boş"},       {"B2", "Özgür İnşaat"}, {"D2", "YÜZSEKSEN"},
        {"A4", "Teklif 7Vorta Ltd."},
        {"A6", "Kazan"},     {"B7", "2"},         {"C7", "ST-1"},         {"D7", "100"},
        {"B8", "3"},         {"C8", "ST-2"},      {"D8", "50"},           {"D9", "150"},
        {"A11", "Çatı"},     {"B12", "7"},        {"C12", "ST-3"},        {"D12", "30"},
        {"A13", "Toplam"},   {"D13", "30"},       {"D14", "180"},         {"A15", "Son satır"},
        {"A3", "Açıklama satırı"}};
    for (const auto& [ref, text] : want) EXPECT_EQ(x.text(QLatin1String(ref)), QString::fromUtf8(text)) << ref;
    // Subtotals and amounts must be numeric cells, otherwise formulas on them would fail.
    EXPECT_EQ(x.typeOf.value("D9"), "n");
    EXPECT_EQ(x.typeOf.value("D7"), "n");
    EXPECT_TRUE(x.text("A10").isEmpty() && x.text("D10").isEmpty());
    XlsxTemplate t(file);
    // The merge above the detail area stays where it was, the one below has moved down with its
    // row.
    EXPECT_EQ(t.mergedCells(), (QStringList{"A3:D3", "A15:D15"}));
    // The formula has to follow the cell it refers to; LibreOffice then calculates 30 × 2 = 60 in
    // E15.
    EXPECT_EQ(t.formula(15, 5), "D13*2");

    const QList<QStringList> csv = libreOfficeCsv(file, dir);
    ASSERT_GE(csv.size(), 15);
    // Rows and columns count from 0 here, so csv[6] is sheet row 7.
    EXPECT_EQ(csv[6], (QStringList{"", "2", "ST-1", "100", ""}));
    EXPECT_EQ(csv[8].value(3), "150");
    EXPECT_EQ(csv[10].value(0), "Çatı");
    EXPECT_EQ(csv[12], (QStringList{"Toplam", "", "", "30", ""}));
    EXPECT_EQ(csv[13].value(3), "180");
    EXPECT_EQ(csv[14].value(4), "60");
}

// One detail cell at row 10 and three records: rows 10 to 12 hold them, the template's row
// 10 stands at 13 and a summary designed at row 11 lands there; XTOP and XLEFT move a
// cell of row 1, column 1 to B3; GECFAT's unit prices in local money need no insertion.
TEST_F(ExcelTest, RowShiftOffsetsAndUnitPrices)
{
    // The lines are offered as "satir" instead of "tekhar", which switches the grouping by
    // location off.
    owner.dataSets = {{QStringLiteral("satir"), &lines}, {QStringLiteral("teklif"), &head}};
    // Two rows down and one column right apply to each cell of this design: FISNO at 1, 1 goes to
    // B3 and STOKKOD at 8, 1 to B10.
    header(2, 1);
    cell("", "teklif", "FISNO", 1, 1);
    cell("H", "satir", "STOKKOD", 8, 1);
    // Arguments are separated by a semicolon and the factor has a decimal comma. The second line
    // gives 50 × 0,5 = 25 in D11.
    cell("H", "satir", "CARP(NETTUTAR;0,5)", 8, 3);
    cell("S", "teklif", "GENTOP", 9, 1);
    // Row 16, column 4 becomes E18 with the offsets. The three detail rows inserted above then
    // push the prices to E21.
    cell("", "GECFAT", "mbirfiyat", 16, 4);
    choose(QStringLiteral("kaydir"));
    output();
    const vx::testing::XlsxRead x = vx::testing::readXlsx(docFile(QStringLiteral("kaydir.xlsx")));
    EXPECT_EQ(x.text("B3"), "7");
    EXPECT_EQ(x.text("B10"), "ST-1");
    EXPECT_EQ(x.text("B12"), "ST-3");
    EXPECT_EQ(x.text("D11"), "25");
    EXPECT_EQ(x.text("B13"), "180");
    // No grouping for a detail dataset that is not the quotation lines.
    EXPECT_TRUE(x.text("A10").isEmpty());
    // Written at rows 18 to 20 before the detail rows went in above them.
    EXPECT_EQ(x.text("E21"), "300");
    EXPECT_EQ(x.text("E22"), "12.5");
    EXPECT_EQ(x.text("E23"), "2");
}

// A memo of the lines as rich text: formats kept with TEKSTOKACIKFRMT "E", wrapped, the row
// made higher; the stock card's description through XSTOKDETAY; balances from STOKGRBAKIYE.
TEST_F(ExcelTest, RichTextAndStockTerms)
{
    auto sys = vx::testing::openSysdef();
    // The view is built from the delivered definition, so the balances are calculated by the same
    // statement a firm's database has.
    db().exec(QStringLiteral("CREATE VIEW STOKGRBAKIYE AS ") +
              sys->scalar("SELECT VIEWKOMUT FROM YVIEW WHERE VIEWADI='STOKGRBAKIYE'").toString());
    // Ten in and two out leave a balance of 8.
    insert("STOKHAR", {{"REFNO", 1}, {"STOKKOD", "ST-1"}, {"GC", "G"}, {"MIKTAR", 10}, {"BCARPAN", 1}});
    insert("STOKHAR", {{"REFNO", 2}, {"STOKKOD", "ST-1"}, {"GC", "C"}, {"MIKTAR", 2}, {"BCARPAN", 1}});
    // Reserved and partly delivered: 3 ordered less 1 delivered leaves 2 as reserved.
    insert("SIPH", {{"SIPHNO", 1}, {"SIPNO", 1}, {"STOKKOD", "ST-1"}, {"FISTURU", "Alınan"}, {"MIKTAR", 3},
                    {"TESLIMEDILEN", 1}, {"REZERVE", "E"}});
    // Not reserved, so its 4 are expected as waiting orders; the next row's 5 are on order from a
    // supplier.
    insert("SIPH", {{"SIPHNO", 2}, {"SIPNO", 2}, {"STOKKOD", "ST-1"}, {"FISTURU", "Alınan"}, {"MIKTAR", 4}});
    insert("SIPH", {{"SIPHNO", 3}, {"SIPNO", 3}, {"STOKKOD", "ST-1"}, {"FISTURU", "Verilen"}, {"MIKTAR", 5}});
    // A closed order: its 9 must not appear in any of the balances.
    insert("SIPH", {{"SIPHNO", 4}, {"SIPNO", 4}, {"STOKKOD", "ST-1"}, {"FISTURU", "Alınan"}, {"MIKTAR", 9}, {"KAPALI", "E"}});
    insert("STOK", {{"STOKKOD", "ST-1"}, {"CINSI", "Kazan"},
                    {"STOKDETAY", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 D\\'fc\\'f0\\'fcm\\par}"}});
    param("TEKSTOKACIKFRMT", "E");
    // SetUp left the cursor on the last line; the rich text belongs to the first one, whose stock
    // has the movements.
    lines.First();
    lines.Edit();
    lines.FieldByName(QStringLiteral("STOKACIK"))
        .setValue(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                 "\\f0\\fs24\\b Kal\\'fdn\\par\\b0\\cf1\\i k\\'fdrm\\'fdz\\'fd\\par}"));
    lines.Post();
    lines.Last();
    lines.Edit();
    // Seventy characters of plain text in the third record, which is written to row 4.
    lines.FieldByName(QStringLiteral("STOKACIK")).setValue(QStringLiteral("uzun açıklama ").repeated(5));
    lines.Post();
    owner.dataSets = {{QStringLiteral("satir"), &lines}, {QStringLiteral("teklif"), &head}};
    header();
    cell("H", "satir", "STOKACIK", 2, 1);
    cell("H", "satir", "XSTOKDETAY", 2, 2);
    // Each term gets its own column from C to G, so the five balances can be read from one row.
    for (const auto& [term, col] : std::initializer_list<std::pair<const char*, int>>{
             {"XGRBAKIYE", 3}, {"XGRREZERVE", 4}, {"XGRSIPVER", 5}, {"XGRBEKLSIP", 6}, {"XGRKULBAKIYE", 7}})
        cell("H", "satir", term, 2, col);
    choose(QStringLiteral("zengin"));
    output();

    const QString file = docFile(QStringLiteral("zengin.xlsx"));
    XlsxTemplate t(file);
    const QList<RtfRun> runs = t.runs(2, 1);
    // The format changes once, after the first paragraph, so two runs are expected and the line
    // break stays with the first.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].text, "Kalın\n");
    EXPECT_TRUE(runs[0].bold);
    // RTF gives sizes in half points, so \fs24 is 12 points.
    EXPECT_EQ(runs[0].size, 12);
    EXPECT_EQ(runs[1].text, "kırmızı");
    EXPECT_EQ(runs[1].colour, 0xFF0000);
    EXPECT_TRUE(runs[1].italic);
    EXPECT_TRUE(t.wraps(2, 1));
    // Two lines × 12 points × 1,3 line spacing + 10 gives 41,2.
    EXPECT_DOUBLE_EQ(t.rowHeight(2), 2 * 12 * 1.3 + 10); // two lines of 12 points in a column of 14
    // A line longer than its column wraps: the stock description's row of line 3 grows.
    EXPECT_GT(t.rowHeight(4), t.rowHeight(3));
    // The card's description arrives as plain text with its Turkish letters, without RTF codes.
    EXPECT_EQ(t.text(2, 2), "Düğüm");
    const QStringList balances = {t.text(2, 3), t.text(2, 4), t.text(2, 5), t.text(2, 6), t.text(2, 7)};
    // In column order: balance 8, reserved 2, on order 5, waiting 4, and a last value equal to 8 −
    // 2 − 4.
    EXPECT_EQ(balances, (QStringList{"8", "2", "5", "4", "2"}));
    EXPECT_EQ(t.text(3, 3), "0"); // ST-2 has no movements

    const QList<QStringList> csv = libreOfficeCsv(file, dir);
    ASSERT_GE(csv.size(), 2);
    EXPECT_EQ(csv[1].value(0), "Kalın\nkırmızı");
    EXPECT_EQ(csv[1].value(2), "8");
}

// The output ways: mail with the quotation's subject and the file attached, fax with the
// file, a cancelled choice neither (the file stays, registered).
TEST_F(ExcelTest, MailFaxAndCancelledWay)
{
    header();
    cell("", "teklif", "FISNO", 1, 2);
    // The %1 in the expected text takes the file's path. An empty way stands for the cancelled
    // choice and expects no entry.
    for (const auto& [way, expected] : std::initializer_list<std::pair<const char*, QString>>{
             {"M", QStringLiteral("mail:alici@ornek.com|Kazan dairesi teklifi|%1|teklif")},
             {"F", QStringLiteral("fax:%1")},
             {"", QString()}}) {
        sent.clear();
        // A new name for each way; a repeated one would bring up the question about overwriting.
        const QString name = QStringLiteral("yol%1").arg(QLatin1String(way));
        choose(name, way);
        output();
        const QString file = docFile(name + QStringLiteral(".xlsx"));
        EXPECT_TRUE(QFile::exists(file)) << way;
        EXPECT_EQ(sent, expected.isEmpty() ? QStringList{} : QStringList{expected.arg(file)}) << way;
    }
    // All three files are registered, the one with the cancelled way included.
    EXPECT_EQ(count("BELGE"), 3);

    // From any other form the subject stays empty.
    vxtest::Tfsiparis order;
    owner.form = &order;
    // The order form takes its template from SIPXLSSABLON, so that file has to exist before the
    // output.
    ASSERT_TRUE(QFile::copy(templates + QStringLiteral("/teklif.xlsx"), templates + QStringLiteral("/siparis.xlsx")));
    sent.clear();
    choose(QStringLiteral("siparisten"), "M");
    output();
    // The subject between the bars is empty, and "?" shows that the owner is not the quotation
    // form.
    EXPECT_EQ(sent, QStringList{QStringLiteral("mail:alici@ornek.com||%1|?").arg(docFile(QStringLiteral("siparisten.xlsx")))});
}

// A fill that fails, a missing design, a missing or old template and a cancelled chooser
// leave neither a file nor a row; an existing file is kept when the user says no or the
// fill fails after yes.
TEST_F(ExcelTest, FailuresLeaveNoFileAndNoRow)
{
    header();
    // No dataset has this field, so the fill throws after the chooser has been answered. The
    // output way is not scripted, as the output never gets that far.
    cell("", "teklif", "YOKALAN", 1, 1);
    choose(QStringLiteral("bozuk"), nullptr);
    EXPECT_ANY_THROW(output());
    EXPECT_FALSE(QFile::exists(docFile(QStringLiteral("bozuk.xlsx"))));
    EXPECT_EQ(count("BELGE"), 0);
    // Hidden files are listed too, so a half-written temporary file would also be noticed.
    EXPECT_TRUE(QDir(docs).entryList(QDir::Files | QDir::Hidden).isEmpty());

    QDir().mkpath(docs);
    QFile old(docFile(QStringLiteral("eski.xlsx")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("önceki");
    old.close();
    // "No" has to return quietly, "Yes" has to reach the failing fill. In both cases the old
    // content must still be there, so the file may only be replaced once the fill has succeeded.
    for (int answer : {int(mrNo), int(mrYes)}) {
        choose(QStringLiteral("eski"), nullptr);
        dialogs.answer(answer);
        if (answer == mrYes) EXPECT_ANY_THROW(output());
        else output();
        QFile f(docFile(QStringLiteral("eski.xlsx")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), "önceki");
        EXPECT_TRUE(dialogs.texts().contains("Belirtilen dosya mevcut. Üzerine yazmak istediğinize emin misiniz?"));
    }
    EXPECT_EQ(count("BELGE"), 0);

    // Removes the failing cell together with the design; the header() below then gives a design
    // without cells for the template checks.
    db().exec(QStringLiteral("DELETE FROM YRAPHAR"));
    // The message lists are compared as a whole, so the earlier messages have to go first.
    dialogs.clear();
    choose(QStringLiteral("tasarimsiz"), nullptr);
    output();
    EXPECT_EQ(dialogs.texts(), QStringList{"Mevcut dizayn yok"});

    header();
    dialogs.clear();
    param("TEKXLSSABLON", "yok.xlsx");
    choose(QStringLiteral("sablonsuz"), nullptr);
    output();
    EXPECT_EQ(dialogs.texts(), QStringList{templates + QStringLiteral("/yok.xlsx dosyası bulunamadı")});

    dialogs.clear();
    QFile xls(templates + QStringLiteral("/eski.xls"));
    ASSERT_TRUE(xls.open(QIODevice::WriteOnly));
    // Four bytes of an old ".xls" are written; the output must recognise the format and say so
    // instead of trying to fill it.
    xls.write(QByteArray("\xD0\xCF\x11\xE0", 4));
    xls.close();
    param("TEKXLSSABLON", "eski.xls");
    choose(QStringLiteral("eskisablon"), nullptr);
    output();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains("eski Excel biçiminde")) << dialogs.texts().first().toStdString();

    dialogs.clear();
    // The content is a proper workbook and only the extension differs, so the refusal comes from
    // the name.
    ASSERT_TRUE(QFile::copy(templates + QStringLiteral("/teklif.xlsx"), templates + QStringLiteral("/makro.xlsm")));
    param("TEKXLSSABLON", "makro.xlsm");
    choose(QStringLiteral("makrolu"), nullptr);
    output();
    EXPECT_EQ(dialogs.texts(), QStringList{templates + QStringLiteral("/makro.xlsm bir Excel çalışma kitabı (.xlsx) değil.")});

    dialogs.clear();
    param("TEKXLSSABLON", "teklif.xlsx");
    param("DOCPATH", "");
    choose(QStringLiteral("klasorsuz"), nullptr);
    output();
    EXPECT_EQ(dialogs.texts(), QStringList{"Parametrelerdeki belgelerin saklanacağı alan belirtilmemiş"});
    // Restored so that the cancelled chooser below is the only reason for having no output.
    param("DOCPATH", docs);

    // Cancelling is no error: no message, no file, no row.
    dialogs.onModal("Tfbelgesec", [] { return int(QDialog::Rejected); });
    dialogs.clear();
    output();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(count("BELGE"), 0);
    // Of all the attempts only the file written by the test itself may remain.
    EXPECT_EQ(QDir(docs).entryList(QDir::Files | QDir::Hidden), QStringList{"eski.xlsx"});
    EXPECT_TRUE(sent.isEmpty());
}

// --- the chooser ----------------------------------------------------------------------

class BelgesecTest : public ExcelTest {
protected:
    // Runs the form's show handler without a visible window; it prepares the dialog and has to
    // come after its inputs are set.
    void show(Tfbelgesec& d) { d.FormShow(); }
};

// One name as typed and as it should be stored for a kind of document.
struct NameCase {
    const char* kind;
    const char* typed;
    const char* stored;
};

// Names get the kind's extension unless they have it in any case; "fr3" gives ".pdf";
// characters that cannot name a file become blanks; the path lies in the quotation's folder.
TEST_F(BelgesecTest, NamesAndPaths)
{
    // A folder of its own for quotations below DOCPATH, expected in each path.
    param("DOCFOLDTEKLIF", "teklifler");
    // In the last case the two slashes and the colon each become a blank, so ".." is just part of
    // the name and no step up to another folder.
    const NameCase cases[] = {{"xlsx", "Öneri", "Öneri.xlsx"},
                              {"xlsx", "Öneri.XLSX", "Öneri.XLSX"},
                              {"docx", "Mektup", "Mektup.docx"},
                              {"fr3", "Teklif", "Teklif.pdf"},
                              {"xlsx", "../a:b/c", ".. a b c.xlsx"}};
    for (const NameCase& c : cases) {
        Tfbelgesec d;
        d.Sahip = &quotation;
        d.Uzanti = QLatin1String(c.kind);
        d.BelgeNo = 7;
        show(d);
        d.Edit1->setText(QString::fromUtf8(c.typed));
        d.ToolButton3Click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.DosyaYolu, docs + QStringLiteral("/teklifler/") + QString::fromUtf8(c.stored)) << c.typed;
    }
    EXPECT_EQ(count("BELGE"), 0); // nothing is registered before the file is written

    Tfbelgesec empty;
    empty.Sahip = &quotation;
    show(empty);
    empty.Edit1->setText(QStringLiteral("   "));
    empty.ToolButton3Click();
    // A blank name is accepted with an empty path, so a caller has to look at DosyaYolu and not at
    // the result alone.
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_TRUE(empty.DosyaYolu.isEmpty());
}

// Enter runs "Tamam", Esc cancels.
TEST_F(BelgesecTest, EnterAndEscape)
{
    for (const auto& [key, result] : {std::pair{Qt::Key_Return, int(QDialog::Accepted)}, std::pair{Qt::Key_Escape, int(QDialog::Rejected)}}) {
        Tfbelgesec d;
        d.Sahip = &quotation;
        d.BelgeNo = 7;
        show(d);
        d.Edit1->setText(QStringLiteral("tuşla"));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The key goes straight to the dialog, so the test needs neither a visible window nor the
        // focus.
        QCoreApplication::sendEvent(&d, &press);
        EXPECT_EQ(d.result(), result) << key;
        // The path is filled exactly when the dialog is accepted; Esc leaves it empty although a
        // name was typed.
        EXPECT_EQ(d.DosyaYolu.isEmpty(), result != QDialog::Accepted) << key;
    }
}

// Default templates and link fields by calling form, the materials flag above all, and a
// template's own name refused as document name.
TEST_F(BelgesecTest, DefaultTemplatesLinksAndTemplateNames)
{
    param("SABLONPATHMAL", dir.filePath(QStringLiteral("malzeme")));
    param("TEKDOCSABLON", "teklif.docx");
    vxtest::Tfsiparis order;
    // The caller is given either as a form or, with a null form, by class name alone.
    struct Case {
        QWidget* form;
        const char* sinif;
        const char* kind;
        bool materials;
        QString hint;
    };
    // An order has no Word template set here, so its hint is empty. With the materials flag even
    // the order form gets the quotation's file name, from the materials folder. Most of these
    // files do not exist; only the path is determined.
    const Case cases[] = {
        {&quotation, "", "xlsx", false, templates + "/teklif.xlsx"},
        {&quotation, "", "docx", false, templates + "/teklif.docx"},
        {&order, "", "xlsx", false, templates + "/siparis.xlsx"},
        {&order, "", "docx", false, QString()},
        {&order, "", "xlsx", true, dir.filePath("malzeme") + "/teklif.xlsx"},
        {nullptr, "Tfcarikartser", "docx", false, templates + "/raparz.docx"},
        {nullptr, "Tfbilinmeyen", "xlsx", false, QString()},
    };
    for (const Case& c : cases) {
        Tfbelgesec d;
        d.Sahip = c.form;
        d.SahipSinif = QLatin1String(c.sinif);
        d.Uzanti = QLatin1String(c.kind);
        d.TeklifMalzeme = c.materials;
        show(d);
        EXPECT_EQ(d.SablonYolu(), c.hint) << c.sinif << c.kind;
        // The label shows the file name alone, the full path stays in SablonYolu.
        EXPECT_EQ(d.lblSablon->text(), c.hint.isEmpty() ? QStringLiteral("Şablon Adı :")
                                                         : QStringLiteral("Şablon Adı : ") + QFileInfo(c.hint).fileName());
    }

    Tfbelgesec d;
    d.Sahip = &quotation;
    show(d);
    EXPECT_EQ(d.Sablonlar.size(), 36);
    // Matches "teklif.xlsx" without its extension and in other letter case, and still has to be
    // refused so that a document is not confused with a template.
    d.Edit1->setText(QStringLiteral("TEKLIF"));
    d.ToolButton3Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Dosya adı olarak bir şablon adı belirtilmiş"});
    EXPECT_NE(d.result(), QDialog::Accepted);

    // The materials flag links the document to TEKLIFMALNO.
    Tfbelgesec m;
    m.Sahip = &order;
    m.TeklifMalzeme = true;
    m.BelgeNo = 12;
    show(m);
    m.Edit1->setText(QStringLiteral("malzeme listesi"));
    m.ToolButton3Click();
    // The temporary QFile creates an empty file and closes it at once, in place of the written
    // document that Kaydet is to register.
    QFile(m.DosyaYolu).open(QIODevice::WriteOnly);
    ASSERT_TRUE(m.Kaydet());
    // The extension comes from the chooser's default kind, since Uzanti was not set.
    EXPECT_EQ(rows("SELECT DOCNAME, TEKLIFMALNO FROM BELGE"), QStringList{"malzeme listesi.xlsx|12"});
}

// The list shows the record's documents; one chosen from it is not registered again; "Dosya
// Sil" removes the row only; "Şablon Seç" takes the chosen template.
TEST_F(BelgesecTest, DocumentListChooseDeleteAndTemplatePick)
{
    QDir().mkpath(docs);
    insert("BELGE", {{"DOCNO", 1}, {"DOCNAME", "Eski Teklif.xlsx"}, {"DOCTITLE", "ilk"}, {"TEKLIFNO", 7}});
    // Belongs to quotation 8 and must not show up in the list of quotation 7.
    insert("BELGE", {{"DOCNO", 2}, {"DOCNAME", "Başka.xlsx"}, {"TEKLIFNO", 8}});
    QFile(docFile("Eski Teklif.xlsx")).open(QIODevice::WriteOnly);

    Tfbelgesec d;
    d.Sahip = &quotation;
    d.BelgeNo = 7;
    show(d);
    ASSERT_EQ(d.gridModel->rowCount(), 1);
    EXPECT_EQ(d.gridModel->headerData(1, Qt::Horizontal).toString(), "Açıklama");
    // The double click works on the current row, so a row is selected first; its document name
    // then goes into the edit field.
    d.DBGrid1->setCurrentIndex(d.gridModel->index(0, 0));
    d.DBGrid1DblClick();
    EXPECT_EQ(d.Edit1->text(), "Eski Teklif.xlsx");
    // The same name in other case and without extension: the path follows the typing, but Kaydet
    // must recognise the registered document and add no second row.
    d.Edit1->setText(QStringLiteral("eski teklif"));
    d.ToolButton3Click();
    EXPECT_EQ(d.DosyaYolu, docFile("eski teklif.xlsx"));
    EXPECT_TRUE(d.Kaydet());
    EXPECT_EQ(count("BELGE"), 2);

    // Replaces the file dialog while `pick` lives. It also checks that the dialog would start at
    // the current template and offer only the chooser's kind.
    auto pick = sablonSecSeam().scoped([this](QWidget*, const QString& start, const QString& filter) {
        EXPECT_EQ(start, templates + "/teklif.xlsx");
        EXPECT_EQ(filter, "Excel Dosyaları (*.xlsx)");
        return dir.filePath("diger.xlsx");
    });
    d.SpeedButton1Click();
    EXPECT_EQ(d.SablonYolu(), dir.filePath("diger.xlsx"));
    EXPECT_EQ(d.lblSablon->text(), "Şablon Adı : diger.xlsx");

    // "No" must leave both rows. After "Yes" only quotation 8's row remains and the list is empty.
    dialogs.answer(mrNo);
    d.DosyaSil1Click();
    EXPECT_EQ(count("BELGE"), 2);
    dialogs.answer(mrYes);
    d.DosyaSil1Click();
    EXPECT_EQ(dialogs.lastText(), "Dosyayı listeden silmek istediğinize emin misiniz");
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    EXPECT_EQ(rows("SELECT DOCNO FROM BELGE"), QStringList{"2"});
    EXPECT_EQ(d.gridModel->rowCount(), 0);
    EXPECT_TRUE(QFile::exists(docFile("Eski Teklif.xlsx")));
}

} // namespace

#include "exceldokum_test.moc"
