/*
 * Runs WordDokumAl on a bookmarked .docx template and in-memory datasets, then opens the written
 * document to check its text, tables, pictures and registration. The fixture builds the database
 * rows, folders, template and datasets, and replaces the fax form, the mail form and the file
 * opener with recorders that append to one shared list. A test first calls choose to set the
 * answers for the dialogs, then output to produce the document, and then compares the file, the
 * BELGE rows, the dialog texts and that list. Template changes and parameter overrides must come
 * before output.
 */
#include "messaging/worddokum.h"

#include "core/dataset/dataset.h"
#include "core/worddocument.h"
#include "core/tests/businessfixture.h"
#include "framework/u4coklusecenek.h"
#include "framework/xlsxdump.h"
#include "messaging/docxdocument.h"
#include "messaging/tests/docxfile.h"
#include "messaging/tests/libreofficetext.h"
#include "reporting/belgesec.h"
#include "reporting/formyazdir.h"
#include "reporting/tests/dokumdata.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QTemporaryDir>

#include <optional>

namespace vxtest {

// The quotation form as the chooser knows it, naming its header and lines as its layouts do;
// a label of it is a component that is no dataset.
class Tfteklif : public QWidget, public vx::PrintDataSetsOwner {
    Q_OBJECT
public:
    // The label is a child of the form, so it can be found by object name and is deleted with the
    // form. The bookmark etiket__TEXT in the failure test depends on this name. Q_OBJECT in a .cpp
    // file is also why the .moc include stands at the end.
    Tfteklif()
    {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("etiket"));
    }
    // Hands out plain pointers: the form owns none of these datasets, so they must outlive it.
    QList<std::pair<QString, vx::DataSet*>> printDataSets() override { return named; }
    QList<std::pair<QString, vx::DataSet*>> named;
};

} // namespace vxtest

using namespace vx;
using namespace vx::testing;

namespace {

// The first blank after \b0 only ends the control word, the second is text, so the memo reads
// "Kalın düz", a new line, "ikinci". Bold covers just the first word, which gives the tests two
// runs with different formats to tell apart.
const char* const kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b Kal\\'fdn\\b0  d\\'fcz\\par ikinci}";

// A quotation of three lines with its account, a template with bookmarks and four detail
// tables (one-row block, two-row block, pictures, an empty dataset), the document folder.
class WordTest : public BusinessTest {
protected:
    WordTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "SERVIS", "BELGE", "NOLAR", "TEKLIF", "KULLAN", "KART"})
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // This folder and the template folder lie in the temporary directory, so a run leaves
        // nothing behind once the fixture is gone.
        docs = dir.filePath(QStringLiteral("docs"));
        templates = dir.filePath(QStringLiteral("sablon"));
        QDir().mkpath(templates);
        // mkpath also creates docs itself, so the document folder exists before the first output.
        QDir().mkpath(docs + QStringLiteral("/stok"));
        param("DOCPATH", docs);
        param("SABLONPATH", templates);
        param("TEKDOCSABLON", "teklif.docx");
        // The prefix goes in front of the running number of a detail row, so 1 becomes "No:1".
        param("TEKDETSATIR", "No:");
        // With "E" a memo keeps its own run formats; PlainMemoAndBareNumbers empties the parameter
        // and expects one unformatted run.
        param("TEKSTOKACIKFRMT", "E");
        // The subject in this row is what the mail composer must receive.
        insert("TEKLIF", {{"FISNO", 7}, {"KODU", "K2"}, {"TEKLIFKONU", "Kazan dairesi teklifi"}});
        // Name and fax number here are the ones expected by the fax case with key field KODU.
        insert("KART", {{"KODU", "K2"}, {"FIRMA", "Özgür İnşaat"}, {"FAX", "02125550000"}});

        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(docs + QStringLiteral("/stok/st1.jpg"), "JPG"));
        // This picture really exists at the place ../../gizli.jpg leads to from docs/stok. A
        // missing picture for ST-3 therefore shows that the name was refused, not that the file
        // could not be found.
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("gizli.jpg")), "JPG"));
        // ST-1 has a picture in its own folder, while ST-2 gets no row at all, which is the case
        // of a line without a picture. Both rows inserted here carry a STOKKOD, which keeps them
        // out of belge().
        insert("BELGE", {{"DOCNO", 901}, {"STOKKOD", "ST-1"}, {"DOCNAME", "st1.jpg"}, {"DOCPATH", docs + "/stok"}});
        // A name that climbs out of its folder is not read.
        insert("BELGE", {{"DOCNO", 902}, {"STOKKOD", "ST-3"}, {"DOCNAME", "../../gizli.jpg"}, {"DOCPATH", docs + "/stok"}});

        head.addField(QStringLiteral("FISNO"), u'F');
        // The display format decides the written text: 1234.5 comes out as "1.234,50". MIKTAR
        // below has no format and its 1.5 stays "1.5".
        head.addField(QStringLiteral("GENTOP"), u'F').DisplayFormat = QStringLiteral(",0.00");
        head.addField(QStringLiteral("ACIKLAMA"), u'T');
        head.Open();
        // Values follow the order of the addField calls. The RTF text is pure ASCII with escapes,
        // so fromLatin1 loses nothing.
        head.appendRow({7.0, 1234.5, QString::fromLatin1(kRtf)});

        lines.addField(QStringLiteral("STOKKOD"), u'V', 30);
        lines.addField(QStringLiteral("CINSI"), u'V', 60);
        lines.addField(QStringLiteral("MIKTAR"), u'F');
        lines.Open();
        lines.appendRow({QStringLiteral("ST-1"), QStringLiteral("Kazan"), 2.0});
        lines.appendRow({QStringLiteral("ST-2"), QStringLiteral("Boru"), 1.5});
        lines.appendRow({QStringLiteral("ST-3"), QStringLiteral("Vana"), 10.0});
        // Leaves the cursor on the last record. The tables must still start with ST-1, so the
        // filling may not rely on where the caller left the dataset.
        lines.Last();

        // Open but without records, for the detail table that has nothing to repeat.
        empty.addField(QStringLiteral("ALAN"), u'V', 10);
        empty.Open();

        twoAccounts(accounts);
        // These names are the part before "__" in a placeholder: teklif__GENTOP is read from head,
        // tekhar__STOKKOD from lines. The names kart and bos reach the call through the extra list
        // instead of the form.
        form.named = {{QStringLiteral("teklif"), &head}, {QStringLiteral("tekhar"), &lines}};
        extra = {{QStringLiteral("kart"), &accounts}, {QStringLiteral("bos"), &empty}};

        // Must be written before output; tests that need another template overwrite this same
        // file, since TEKDOCSABLON names it.
        writeDocx(templates + QStringLiteral("/teklif.docx"), body());

        // Stands in for the fax form: it notes the passed options as one line and returns no
        // widget, so no window opens.
        faxes.emplace(QStringLiteral("Tfsendfax"), [this](const FormOptions& o) -> QWidget* {
            const QStringList k = o.ek.value("Kodlar").toStringList();
            const QStringList a = o.ek.value("Adlar").toStringList();
            const QStringList n = o.ek.value("Numaralar").toStringList();
            const QString belge = o.ek.value("Belge").toString();
            QWidget* sahip = o.owner;
            // The last field tells whether the form was passed on as owner; a "?" there makes the
            // comparison fail.
            sent << QStringLiteral("fax:%1|%2|%3|%4|%5")
                        .arg(k.join(u','), a.join(u','), n.join(u','), belge, sahip == &form ? "teklif" : "?");
            return nullptr;
        });
        mails.emplace(QStringLiteral("Tfmailsend"), [this](const FormOptions& o) -> QWidget* {
            const QStringList k = o.ek.value("Kodlar").toStringList();
            const QStringList a = o.ek.value("Adlar").toStringList();
            const QStringList adresler = o.ek.value("Adresler").toStringList();
            const QString konu = o.ek.value("Konu").toString();
            QWidget* sahip = o.owner;
            const QString ek = o.ek.value("EkDosya").toString();
            // An option that was not passed reads as false here, so "sonra" stands both for a
            // missing Hemen and for one set to false.
            const bool hemen = o.ek.value("Hemen").toBool();
            sent << QStringLiteral("mail:%1|%2|%3|%4|%5|%6|%7")
                        .arg(k.join(u','), a.join(u','), adresler.join(u','), konu, ek,
                             sahip == &form ? "teklif" : "?", hemen ? "hemen" : "sonra");
            return nullptr;
        });
        // Records the path instead of starting a program for the finished document.
        opens.emplace(xlsxOpenSeam(), [this](const QString& p) { sent << QStringLiteral("open:") + p; });
    }

    // The first six paragraphs are addressed by position in the tests, so extra content goes in
    // behind them and before the first table. Outside the tables placeholders are bookmarks,
    // inside them they are plain text of the form dataset__FIELD.
    static QString body(const QString& more = QString())
    {
        // Two clearly different fonts for two placeholders in one cell, so that a format carried
        // over from one to the other is noticed.
        const QString bold = QStringLiteral("<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:b/>");
        const QString italic = QStringLiteral("<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\"/><w:i/>");
        // The account name is wanted twice, and as bookmark names must be unique in a document,
        // the second one carries the suffix __2; its changed letter case checks the lookup too.
        // "Sabit" has no dataset part and yok names nothing known: both keep their text and lose
        // only the bookmark.
        return wPara(wRun("Firma: ") + wBookmark(1, "kart__UNVAN", wRun("xxx")))
               + wPara(wBookmark(2, "KART__unvan__2", wRun("yyy")))
               + wPara(wRun("Toplam: ") + wBookmark(3, "teklif__GENTOP", wRun("0")))
               + wPara(wBookmark(4, "Sabit", wRun("Sabit metin kalır")))
               + wPara(wBookmark(5, "yok__ALAN", wRun("Eşleşmeyen")))
               + wPara(wRun("Açıklama:") + wBookmark(6, "teklif__ACIKLAMA", wRun("memo"))) + more
               + wTable({{wPara(wRun("Sıra")), wPara(wRun("Kod")), wPara(wRun("Miktar"))},
                         {wPara(wRun("tekhar__DETSIRA")),
                          wPara(wRun("tekhar__STOKKOD", bold) + wRun(";") + wRun("tekhar__CINSI", italic)),
                          wPara(wRun("tekhar__MIKTAR"))}})
               + wPara(QString())
               + wTable({{wPara(wRun("İki satır")), wPara(QString())},
                         {wPara(wRun("tekhar__DETSIRA")), wPara(wRun("tekhar__STOKKOD"))},
                         {wPara(wRun("tekhar__DETSIRA")), wPara(wRun("Sabit"))}})
               + wPara(QString()) + wTable({{wPara(wRun("Resim"))}, {wPara(wRun("tekhar__TEKRESIM"))}})
               + wPara(QString()) + wTable({{wPara(wRun("Boş"))}, {wPara(wRun("bos__ALAN"))}});
    }

    // The way key picks what happens to the saved document: "E" shows it, "M" mails it, "F" faxes
    // it. Tests in which the run stops before that point pass nullptr.
    void choose(const QString& name, const char* wayKey = "E") { vx::testing::chooseDocument(dialogs, name, wayKey); }
    // Without an account a null pointer is passed, as the SIPNO case does. The code is given as
    // "k2" although the record holds "K2". The 7 and 0 are the values expected back as TEKLIFNO
    // and PRJNO.
    void output(const QString& keyField = QStringLiteral("KODU"), bool withAccount = true)
    {
        WordDokumAl(&head, &lines, withAccount ? &accounts : nullptr, keyField, QStringLiteral("k2"), QStringLiteral("öneri"), 7, 0, &form,
                    &extra, QString(), false, QStringLiteral("alici@ornek.com"));
    }
    QString docFile(const QString& name) const { return docs + u'/' + name; }
    // The condition on STOKKOD leaves out the picture rows from SetUp, so only registered
    // quotations are listed.
    QStringList belge() { return rows("SELECT DOCNAME, TEKLIFNO, PRJNO FROM BELGE WHERE STOKKOD IS NULL ORDER BY DOCNO"); }
    // Hidden files are included so that a forgotten temporary file shows up. Folders are not
    // listed, which keeps stok out of the result.
    QStringList leftovers() const
    {
        return QDir(docs).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Declared first and so destroyed last, after the members that work with files in it.
    QTemporaryDir dir;
    QString docs, templates;
    // The datasets stand before form and extra, which hold pointers to them, and are therefore
    // destroyed later than both.
    MemDataSet head, lines, accounts, empty;
    vxtest::Tfteklif form;
    NamedDataSetList extra;
    // Stands before the recorders that write to it, so it is still alive while they are being
    // taken down.
    QStringList sent;
    std::optional<ScopedFormOpener> faxes;
    std::optional<ScopedFormOpener> mails;
    std::optional<Seam<void(const QString&)>::Scoped> opens;
};

// Bookmarks filled from the form's datasets and the extra ones (letter case aside) and all
// removed; the detail tables grown per record with their numbers, fonts and pictures; the
// document registered and shown. Read back from the file and through LibreOffice.
TEST_F(WordTest, QuotationFillsBookmarksAndDetailTables)
{
    choose(QStringLiteral("Teklif 7"));
    output();
    // An unexpected message box is the likeliest sign of a failed run, so its text is printed with
    // the failure.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();

    const QString file = docFile(QStringLiteral("Teklif 7.docx"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(sent, QStringList{QStringLiteral("open:") + file});
    EXPECT_EQ(belge(), QStringList{"Teklif 7.docx|7|0"});
    // Exactly one file may be in the folder; a working copy left beside the document would fail
    // here.
    EXPECT_EQ(leftovers(), QStringList{"Teklif 7.docx"});
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("KODU")).asString(), "K2") << "the account stays on its record";

    DocxDocument doc(file);
    const QDomElement root = doc.document().documentElement();
    EXPECT_EQ(root.elementsByTagName(QStringLiteral("w:bookmarkStart")).count(), 0);
    EXPECT_EQ(root.elementsByTagName(QStringLiteral("w:bookmarkEnd")).count(), 0);
    // Only direct children of the body count, so paragraphs inside table cells do not shift the
    // positions used below.
    const QList<QDomElement> ps = docxChildren(doc.body(), "w:p");
    ASSERT_GE(ps.size(), 6);
    const QStringList texts = {docxParagraphText(ps[0]), docxParagraphText(ps[1]), docxParagraphText(ps[2]),
                               docxParagraphText(ps[3]), docxParagraphText(ps[4]), docxParagraphText(ps[5])};
    EXPECT_EQ(texts, (QStringList{"Firma: Özgür İnşaat", "Özgür İnşaat", "Toplam: 1.234,50", "Sabit metin kalır",
                                  "Eşleşmeyen", "Açıklama:Kalın düz\nikinci"}));
    // The memo's runs keep their formats.
    const QDomNodeList memoRuns = ps[5].elementsByTagName(QStringLiteral("w:r"));
    // One run for the label "Açıklama:", one for the bold word and one for the rest, whose line
    // break stays inside the same paragraph.
    ASSERT_EQ(memoRuns.count(), 3);
    EXPECT_FALSE(memoRuns.at(1).firstChildElement("w:rPr").firstChildElement("w:b").isNull());
    EXPECT_EQ(memoRuns.at(1).firstChildElement("w:rPr").firstChildElement("w:rFonts").attribute("w:ascii"), "Arial");
    EXPECT_TRUE(memoRuns.at(2).firstChildElement("w:rPr").firstChildElement("w:b").isNull());

    const QList<QDomElement> tables = docxChildren(doc.body(), "w:tbl");
    ASSERT_EQ(tables.size(), 4);
    // The ";" between two placeholders splits the cell into two paragraphs, shown here with "|".
    // The number is the row's place in the table less the block height: ST-1 lands in row 2 and
    // the block has one row, giving 1.
    EXPECT_EQ(docxTableTexts(tables[0]), (QList<QStringList>{{"Sıra", "Kod", "Miktar"},
                                                              {"No:1", "ST-1|Kazan", "2"},
                                                              {"No:2", "ST-2|Boru", "1.5"},
                                                              {"No:3", "ST-3|Vana", "10"}}));
    // A two-row block: target row minus two.
    EXPECT_EQ(docxTableTexts(tables[1]), (QList<QStringList>{{"İki satır", ""},
                                                              {"No:0", "ST-1"},
                                                              {"No:1", "Sabit"},
                                                              {"No:2", "ST-2"},
                                                              {"No:3", "Sabit"},
                                                              {"No:4", "ST-3"},
                                                              {"No:5", "Sabit"}}));
    // The items of one cell each in its placeholder's font, on every record.
    for (int r = 1; r <= 3; ++r) {
        // Row 0 is the heading, so the three records are rows 1 to 3; cell 1 is the column with
        // the two placeholders.
        const QDomElement tc = docxChildren(docxChildren(tables[0], "w:tr")[r], "w:tc")[1];
        const QList<QDomElement> cellPs = docxChildren(tc, "w:p");
        ASSERT_EQ(cellPs.size(), 2) << r;
        const QDomElement first = cellPs[0].elementsByTagName("w:r").at(0).firstChildElement("w:rPr");
        const QDomElement second = cellPs[1].elementsByTagName("w:r").at(0).firstChildElement("w:rPr");
        EXPECT_EQ(first.firstChildElement("w:rFonts").attribute("w:ascii"), "Arial") << r;
        EXPECT_FALSE(first.firstChildElement("w:b").isNull()) << r;
        EXPECT_EQ(second.firstChildElement("w:rFonts").attribute("w:ascii"), "Courier New") << r;
        EXPECT_FALSE(second.firstChildElement("w:i").isNull()) << r;
        EXPECT_TRUE(second.firstChildElement("w:b").isNull()) << r;
    }
    // The first line's picture, inline in its cell; none for a line without one or with a
    // name that leaves its folder.
    QList<int> pictures;
    const QList<QDomElement> pictureRows = docxChildren(tables[2], "w:tr");
    ASSERT_EQ(pictureRows.size(), 4);
    for (const QDomElement& tr : pictureRows) pictures << tr.elementsByTagName("w:drawing").count();
    // Heading, ST-1 with its picture, ST-2 without a BELGE row, ST-3 with the name that leaves its
    // folder.
    EXPECT_EQ(pictures, (QList<int>{0, 1, 0, 0}));
    // An inline picture needs several parts that agree: the id in the drawing must appear in the
    // relationships, the image must be stored in the package, and its extension must be declared
    // in the content types. Each is checked in turn.
    const QString embed =
        pictureRows[1].elementsByTagName("a:blip").at(0).toElement().attribute(QStringLiteral("r:embed"));
    const QString rels = QString::fromUtf8(doc.part(QStringLiteral("word/_rels/document.xml.rels")));
    EXPECT_TRUE(rels.contains(QStringLiteral("Id=\"%1\"").arg(embed)) && rels.contains("media/vximage1.jpg")) << rels.toStdString();
    EXPECT_FALSE(doc.part(QStringLiteral("word/media/vximage1.jpg")).isEmpty());
    EXPECT_TRUE(QString::fromUtf8(doc.part(QStringLiteral("[Content_Types].xml"))).contains("Extension=\"jpg\""));
    // No records: the block stays once, emptied.
    EXPECT_EQ(docxTableTexts(tables[3]), (QList<QStringList>{{"Boş"}, {""}}));

    const QString text = libreOfficeText(file, dir);
    for (const char* want : {"Firma: Özgür İnşaat", "Toplam: 1.234,50", "Sabit metin kalır", "No:3", "ST-3", "Vana",
                             "Kalın düz", "ikinci"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // Visible text of the template contains "__" only in placeholders, so any that is left was not
    // filled.
    EXPECT_FALSE(text.contains(QStringLiteral("__"))) << text.toStdString();
}

// The same template as a word processor saves it (LibreOffice: a table grid, its own runs
// and styles): every bookmark filled, the detail tables grown, read back by LibreOffice.
TEST_F(WordTest, ATemplateSavedByAWordProcessorIsFilledAlike)
{
    const QString tpl = templates + QStringLiteral("/teklif.docx");
    // Replaces the template in place, so the run below reads the word processor's version under
    // the same name.
    ASSERT_TRUE(libreOfficeResave(tpl, dir));
    {
        // The inner block closes this reader before output works on the same file. The table grid
        // is the mark by which the resaved file is recognised; without this check the test could
        // pass on the unchanged template.
        DocxDocument saved(tpl);
        ASSERT_GT(saved.document().documentElement().elementsByTagName(QStringLiteral("w:tblGrid")).count(), 0)
            << "not the word processor's own file";
    }
    choose(QStringLiteral("Teklif 7"));
    output();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    const QString file = docFile(QStringLiteral("Teklif 7.docx"));
    ASSERT_TRUE(QFile::exists(file));
    DocxDocument doc(file);
    EXPECT_EQ(doc.document().documentElement().elementsByTagName(QStringLiteral("w:bookmarkStart")).count(), 0);
    const QList<QDomElement> tables = docxChildren(doc.body(), "w:tbl");
    ASSERT_EQ(tables.size(), 4);
    EXPECT_EQ(docxTableTexts(tables[0]), (QList<QStringList>{{"Sıra", "Kod", "Miktar"},
                                                              {"No:1", "ST-1|Kazan", "2"},
                                                              {"No:2", "ST-2|Boru", "1.5"},
                                                              {"No:3", "ST-3|Vana", "10"}}));
    EXPECT_EQ(docxChildren(tables[2], "w:tr").size(), 4);

    const QString text = libreOfficeText(file, dir);
    // "No:5" can only come from the two-row block, whose three records give six rows numbered 0 to
    // 5.
    for (const char* want : {"Firma: Özgür İnşaat", "Toplam: 1.234,50", "Sabit metin kalır", "No:3", "ST-3", "Vana",
                             "Kalın düz", "ikinci", "No:5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("__"))) << text.toStdString();
}

// Detail tables that stand inside the cell of a layout table and inside a text box grow
// like those of the body, in the template as written and as a word processor saves it
// again (LibreOffice's own structure); every copy a text box holds is filled.
TEST_F(WordTest, TablesInsideTablesAndTextBoxesAreFilled)
{
    const QString detail = wTable({{wPara(wRun("Kod"))}, {wPara(wRun("tekhar__STOKKOD") + wRun(";") + wRun("tekhar__MIKTAR"))}});
    // The empty paragraph after the inner table is required: a table cell must end with a
    // paragraph, not with a table.
    const QString nested = wTable({{wPara(wRun("Düzen")), wPara(wRun("Sağ"))},
                                   {wPara(wRun("Kalemler:")) + detail + wPara(QString()), wPara(wRun("Boş hücre"))}});
    const QString boxed = wTextBox(wPara(wRun("Kutu")) + wTable({{wPara(wRun("Sıra")), wPara(wRun("Adı"))},
                                                                 {wPara(wRun("tekhar__DETSIRA")), wPara(wRun("tekhar__CINSI"))}})
                                   + wPara(QString()));
    const QString tpl = templates + QStringLiteral("/teklif.docx");
    for (const bool resaved : {false, true}) {
        SCOPED_TRACE(resaved ? "saved by LibreOffice" : "as written");
        // Written anew on each pass, so the second one resaves a fresh template.
        writeDocx(tpl, wPara(wRun("Başlık")) + nested + wPara(QString()) + boxed);
        if (resaved) {
            ASSERT_TRUE(libreOfficeResave(tpl, dir));
        }
        // A different name per pass keeps the second run from meeting the first document and
        // asking whether to overwrite it.
        const QString name = resaved ? QStringLiteral("Kutulu 2") : QStringLiteral("Kutulu 1");
        choose(name);
        output();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        const QString file = docFile(name + QStringLiteral(".docx"));
        ASSERT_TRUE(QFile::exists(file));
        // When the variable names a folder, a copy of the result is kept there for viewing; the
        // checks do not depend on it.
        if (const QString shots = qEnvironmentVariable("VX_SHOT_DIR"); !shots.isEmpty()) QFile::copy(file, shots + u'/' + name + ".docx");
        DocxDocument doc(file);
        // Searches at every depth and in document order, unlike docxChildren. The layout table
        // starts with "Düzen" and is filtered out, so the nested table comes first and the text
        // box copies follow.
        const QDomNodeList all = doc.document().elementsByTagName(QStringLiteral("w:tbl"));
        QList<QList<QStringList>> grown;
        for (int i = 0; i < all.count(); ++i) {
            const QList<QStringList> t = docxTableTexts(all.at(i).toElement());
            if (t.value(0).value(0) == "Kod" || t.value(0).value(0) == "Sıra") grown << t;
        }
        const QList<QStringList> codes = {{"Kod"}, {"ST-1|2"}, {"ST-2|1.5"}, {"ST-3|10"}};
        const QList<QStringList> names = {{"Sıra", "Adı"}, {"No:1", "Kazan"}, {"No:2", "Boru"}, {"No:3", "Vana"}};
        // One nested table and at least one from the text box; the number of text box copies may
        // differ between the two passes, so only a lower bound is set.
        ASSERT_GE(grown.size(), 2);
        EXPECT_EQ(grown.first(), codes) << "the table in the layout table's cell";
        for (qsizetype i = 1; i < grown.size(); ++i) EXPECT_EQ(grown[i], names) << "a copy of the text box";

        // Narrow cells wrap their words on paper: compared without blanks.
        const QString text = libreOfficePrintedText(file, dir);
        const QString packed = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const char* want : {"Kalemler:", "ST-3", "Boşhücre", "Kutu", "No:3", "Vana"})
            EXPECT_TRUE(packed.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("__"))) << text.toStdString();
    }
}

// Plain memo runs without TEKSTOKACIKFRMT, and the running number without a prefix.
TEST_F(WordTest, PlainMemoAndBareNumbers)
{
    // Overrides the values from SetUp, which works because they are set before output runs.
    param("TEKSTOKACIKFRMT", "");
    param("TEKDETSATIR", "");
    choose(QStringLiteral("Teklif 7"));
    output();
    DocxDocument doc(docFile(QStringLiteral("Teklif 7.docx")));
    const QList<QDomElement> ps = docxChildren(doc.body(), "w:p");
    const QDomNodeList memoRuns = ps[5].elementsByTagName(QStringLiteral("w:r"));
    // The label and a single run for the whole memo: the text is unchanged, line break included,
    // but bold and font are gone.
    ASSERT_EQ(memoRuns.count(), 2);
    EXPECT_EQ(docxParagraphText(ps[5]), "Açıklama:Kalın düz\nikinci");
    EXPECT_TRUE(memoRuns.at(1).firstChildElement("w:rPr").isNull());
    const QList<QDomElement> tables = docxChildren(doc.body(), "w:tbl");
    QStringList numbers;
    for (const QStringList& r : docxTableTexts(tables[1])) numbers << r[0];
    EXPECT_EQ(numbers, (QStringList{"İki satır", "0", "1", "2", "3", "4", "5"}));
}

// "Mail" and "Fax": the composers get the saved document; the quotation's subject; for the
// key field KODU the account's name and fax number.
TEST_F(WordTest, MailAndFaxWays)
{
    const QString file = docFile(QStringLiteral("Teklif 7.docx"));
    // The wanted text follows the field order of the recorders: codes, names, addresses or
    // numbers, then for mail the subject, then file and owner. Mail gets the address given to
    // output but no code or name.
    struct Case {
        const char* way;
        const char* keyField;
        QString want;
    } cases[] = {
        {"M", "KODU", "mail:||alici@ornek.com|Kazan dairesi teklifi|" + file + "|teklif|sonra"},
        {"F", "KODU", "fax:K2|Özgür İnşaat|02125550000|" + file + "|teklif"},
        {"F", "SIPNO", "fax:|||" + file + "|teklif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.way) + " " + c.keyField);
        sent.clear();
        // Removing the file avoids the overwrite question on the second and third pass. Its BELGE
        // row stays, which is what the check after the loop relies on.
        QFile::remove(file);
        choose(QStringLiteral("Teklif 7"), c.way);
        output(QLatin1String(c.keyField), QLatin1String(c.keyField) == QLatin1String("KODU"));
        // Exactly one entry, so mailing or faxing does not also open the document.
        EXPECT_EQ(sent, QStringList{c.want});
        EXPECT_TRUE(QFile::exists(file));
    }
    // Three runs under one name must leave one row, not three.
    EXPECT_EQ(belge(), QStringList{"Teklif 7.docx|7|0"}) << "registered once";
}

// Refusals and failures: nothing half-filled stays on disk or registered.
TEST_F(WordTest, RefusalsAndFailuresLeaveNothing)
{
    // The record being edited.
    head.Edit();
    // No choice is set beforehand, since the refusal has to come before the document chooser.
    output();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    // Ends the edit state; otherwise the following cases would stop at the same refusal.
    head.Cancel();

    // A missing template.
    dialogs.clear();
    // The template is only moved aside and put back below, so the later cases find it again.
    QFile::rename(templates + "/teklif.docx", templates + "/eski.docx");
    choose(QStringLiteral("Teklif 7"), nullptr);
    output();
    EXPECT_EQ(dialogs.texts(), QStringList{templates + "/teklif.docx dosyası bulunamadı"});
    QFile::rename(templates + "/eski.docx", templates + "/teklif.docx");

    // A placeholder naming a component that is no dataset.
    dialogs.clear();
    // Unlike yok__ALAN, which matches nothing and is left alone, etiket is found on the form as a
    // label, and that is an error. The id 9 stays clear of the ids 1 to 6 used in body.
    writeDocx(templates + QStringLiteral("/teklif.docx"), body(wPara(wBookmark(9, "etiket__TEXT", wRun("x")))));
    choose(QStringLiteral("Teklif 7"), nullptr);
    output();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("İşlem sırasında bir hata oluştu\r\n\r\n'etiket' bir veri kümesi değil")});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    // The template was found and the run failed while filling it, so neither a finished file nor a
    // working copy may remain.
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u',').toStdString();
    EXPECT_TRUE(belge().isEmpty());

    // An existing document the user keeps.
    dialogs.clear();
    QFile old(docFile(QStringLiteral("Teklif 7.docx")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    // Closing writes the bytes to disk before output looks for the file.
    old.close();
    choose(QStringLiteral("Teklif 7"), nullptr);
    // Set after the choice of the name, in the order in which the two questions come up.
    dialogs.answer(mrNo);
    output();
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen dosya mevcut. Üzerine yazmak istediğinize emin misiniz?"});
    QFile kept(docFile(QStringLiteral("Teklif 7.docx")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old content is no real document, just four bytes, so any write to the file would be
    // noticed.
    EXPECT_EQ(kept.readAll(), "eski");
    EXPECT_EQ(leftovers(), QStringList{"Teklif 7.docx"});
    // The list is not cleared in this test, so this covers all four cases: nothing was opened,
    // mailed or faxed.
    EXPECT_TRUE(sent.isEmpty());
}

} // namespace

#include "worddokum_test.moc"
