// The opportunity's print, Excel and Word outputs through their own routines, each file
// read back.
#include "core/formoptions.h"
#include "core/worddocument.h"
#include "core/installsettings.h"
#include "crm/tests/firsatdeneme.h"
#include "framework/tests/xlsxread.h"
#include "framework/xlsxdump.h"
#include "messaging/docxdocument.h"
#include "messaging/tests/docxfile.h"
#include "messaging/worddokum.h"
#include "reporting/printsor.h"
#include "reporting/tests/dokumdata.h"
#include "reporting/tests/pdftext.h"
#include "reporting/tests/workbookfile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vx;
using namespace vx::testing;

namespace {

class FirsatDokum : public FirsatFormTest {
public:
    FirsatDokum()
    {
        // The base fixture's list has no SERVIS, so the company's own record needs its table
        // created here before the insert.
        firm.createTables({"SERVIS"});
        insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
        docs = dir.filePath("docs");
        sablon = dir.filePath("sablon");
        QDir().mkpath(docs);
        QDir().mkpath(sablon);
        param("DOCPATH", docs);
        param("SABLONPATH", sablon);
        // The written documents take their name from this field: EVRAKNO "FR-0001" becomes
        // FR-0001.xlsx or FR-0001.docx.
        param("TEKDOCFMT", "EVRAKNO");
        // The lines add up to 1100, which would be 1298 with 18 percent VAT. The outputs are
        // expected to show 1180, so they must take the stored header total and not compute one.
        db().exec("update FIRSAT set GENTOP=1180 where FISNO=800");
        InstallSettings::setPath(dir.filePath("vx5.conf"));
    }
    // The settings path outlives the fixture, so it is taken back before the temporary directory
    // it points into is removed.
    ~FirsatDokum() override { InstallSettings::setPath(QString()); }
    // Adds one row of a stored form and hides the base fixture's satir, which adds opportunity
    // lines. YATAY is the row and DIKEY the column: 4 and 1 land in cell A4. SECTIP "M" marks the
    // form's heading row; DOKTIP "H" repeats for the opportunity's lines, "S" follows them, and an
    // empty one is placed once.
    void satir(const char* rkodu, const char* sectip, const char* doktip, const char* dosya, const char* saha,
               int yatay, int dikey, int boy, const Params& ek = {})
    {
        // The running number keeps RAPHARNO unique within a test; it starts again at 1 because
        // each test gets a new fixture.
        Params p{{"RAPHARNO", ++no}, {"RKODU", rkodu}, {"RAPNO", "01"}, {"SECTIP", sectip}, {"SECDIZ", "F"},
                 {"DOSYA", dosya}, {"SAHA", QString::fromUtf8(saha)}, {"YATAY", yatay}, {"DIKEY", dikey},
                 {"BOY", boy}, {"DOKTIP", doktip}};
        for (const auto& e : ek) p.push_back(e);
        insert("YRAPHAR", p);
    }
    // The document chooser keeps the name the form gave; the output way is the screen.
    void belgeSec()
    {
        // Both handlers must be in place before the output action is triggered, as the chooser
        // opens while that action runs.
        chooseDocument(dialogs, QString(), "E");
        dialogs.onModal("Tfbelgesec", [] {
            fbelgesec->FormShow();
            fbelgesec->ToolButton3Click();
            return fbelgesec->result();
        });
    }
    // Sorted by DOCNO, so the fixture's teklif.pdf comes before a document added by the test.
    QString belge() { return rows("select DOCNAME from BELGE where FIRSATNO=800 order by DOCNO").join(u','); }
    QTemporaryDir dir;
    QString docs, sablon;
    int no = 0;
};

// "Sat.Firsat Yazdır": the stored form "F_TEK1" on the PDF printer; the opportunity's
// header, its account and both lines on the page.
TEST_F(FirsatDokum, ThePrintedFormShowsTheHeaderTheAccountAndTheLines)
{
    const QString pdf = dir.filePath("firsat.pdf");
    // YAZPRNNAME holds the path of the PDF, which is where the test looks for the printed file
    // afterwards.
    satir("F_TEK1", "M", "", "", "", 0, 0, 0,
          {{"DEFRAP", "E"}, {"SADI", "Fırsat"}, {"XTOP", 0}, {"XLEFT", 0}, {"XHEIGHT", 30}, {"XWIDTH", 0},
           {"YCINS", "D"}, {"YAZTIP", "W"}, {"YAZPRNNAME", pdf}, {"YAZFONTNAME", "DejaVu Sans Mono"}, {"YAZFONTSIZE", 7}});
    // The field text is an expression: the quoted part is printed as it stands and the value of
    // EVRAKNO is joined to it.
    satir("F_TEK1", "", "", "FIRSAT", "'Fırsat No: '+EVRAKNO", 1, 1, 0);
    satir("F_TEK1", "", "", "KART", "FIRMA", 2, 1, 40);
    // The table name is in small letters here, yet the row of SERVIS is expected on the page.
    satir("F_TEK1", "", "", "servis", "FIRMAADI", 2, 50, 30);
    satir("F_TEK1", "", "H", "FIRSATH", "STOKKOD", 5, 1, 8);
    satir("F_TEK1", "", "H", "FIRSATH", "MIKTAR", 5, 10, 8);
    satir("F_TEK1", "", "H", "FIRSATH", "TUTAR", 5, 20, 10, {{"GETDEC", 2}});
    satir("F_TEK1", "", "S", "FIRSAT", "'Toplam: '+GENTOP", 20, 1, 20, {{"GETDEC", 2}});
    dialogs.onModal("Tfprintsor", [] {
        fprintsor->btnYazici->click();
        return int(mrOk);
    });
    // The answers are used up in the order they are queued, so these two must stay in the order in
    // which the messages appear.
    dialogs.answer(mrYes); // Yazıcı hazır mı?
    dialogs.answer(mrOk);  // Döküm tamamlanmıştır
    ac();
    form->SatFirsatYazdir1->trigger();
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.texts().join(" | ").toStdString();
    // Columns are padded with blanks on the page; simplified() reduces each run to one space, so a
    // line can be compared as "S1 10 1.000,00".
    const QString metin = pdfText(pdf).simplified();
    for (const char* s : {"Fırsat No: FR-0001", "Deneme Ltd", "Vorta Ltd.", "S1 10 1.000,00", "S2 2 100,00",
                          "Toplam: 1.180,00"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(s))) << s << "\n" << metin.toStdString();
}

// A changed header or line is not printed until saved; the entry page's edit alone is no
// change.
TEST_F(FirsatDokum, AChangedOpportunityIsNotPrintedUntilSaved)
{
    const QString pdf = dir.filePath("firsat.pdf");
    satir("F_TEK1", "M", "", "", "", 0, 0, 0,
          {{"DEFRAP", "E"}, {"SADI", "Fırsat"}, {"XTOP", 0}, {"XLEFT", 0}, {"XHEIGHT", 30}, {"XWIDTH", 0},
           {"YCINS", "D"}, {"YAZTIP", "W"}, {"YAZPRNNAME", pdf}});
    satir("F_TEK1", "", "", "FIRSAT", "EVRAKNO", 1, 1, 0);
    struct Durum {
        const char* ad;
        std::function<void(FirsatDokum&)> degistir;
    };
    // The header case sets its field without calling Edit because the opened form already stands
    // in Edit. The line case needs its own Edit and Post, so a posted line still counts as unsaved
    // until the opportunity is saved.
    const Durum durumlar[] = {
        {"header", [](FirsatDokum& t) { t.form->firsat.FieldByName("EVRAKNO").setValue("FR-9"); }},
        {"line",
         [](FirsatDokum& t) {
             t.form->firsath.Edit();
             t.form->firsath.FieldByName("MIKTAR").setValue(3);
             t.form->firsath.Post();
         }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Reopening drops the previous case's change, so the refusal in each round comes from that
        // round's change alone.
        ac();
        d.degistir(*this);
        dialogs.clear();
        form->SatFirsatYazdir1->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
        EXPECT_FALSE(QFile::exists(pdf));
        // The refusal neither saves nor cancels: the user's change stays open in the form.
        EXPECT_EQ(form->firsat.State(), DataSetState::Edit);
    }
}

// "Excel Dökümü": the template "TEKXLSSABLON" filled by "F_TEKXLS", the workbook read back
// by its cells and kept as the opportunity's document.
TEST_F(FirsatDokum, TheExcelWorkbookHoldsTheHeaderAndOneRowPerLine)
{
    param("TEKXLSSABLON", "firsat.xlsx");
    // The template fills rows 1 to 3, with the column titles in the third, so the lines start at
    // row 4.
    ASSERT_TRUE(writeBook(sablon + "/firsat.xlsx", {BookSheet{"Fırsat", {{"Fırsat"}, {}, {"Kod", "Miktar", "Tutar"}}}}));
    satir("F_TEKXLS", "M", "", "", "", 0, 0, 0, {{"DEFRAP", "E"}, {"SADI", "Excel"}, {"XTOP", 0}, {"XLEFT", 0}});
    satir("F_TEKXLS", "", "", "FIRSAT", "EVRAKNO", 1, 2, 0);
    satir("F_TEKXLS", "", "", "KART", "FIRMA", 2, 2, 0);
    satir("F_TEKXLS", "", "H", "FIRSATH", "STOKKOD", 4, 1, 0);
    satir("F_TEKXLS", "", "H", "FIRSATH", "MIKTAR", 4, 2, 0);
    satir("F_TEKXLS", "", "H", "FIRSATH", "TUTAR", 4, 3, 0);
    // The total is defined at row 5, but the two lines take rows 4 and 5 and push it down to row
    // 6, where C6 is expected to hold 1180.
    satir("F_TEKXLS", "", "S", "FIRSAT", "GENTOP", 5, 3, 0);
    QStringList acilan;
    // The seam records the path instead of opening the workbook. The returned object must live
    // until the action has run, since the replacement ends with it.
    auto goster = xlsxOpenSeam().scoped([&](const QString& yol) { acilan << yol; });
    belgeSec();
    ac();
    form->ExcelDokumu1->trigger();
    ASSERT_EQ(acilan.size(), 1) << dialogs.texts().join(" | ").toStdString() << belge().toStdString();
    EXPECT_EQ(QFileInfo(acilan[0]).fileName(), "FR-0001.xlsx");
    const XlsxRead x = readXlsx(acilan[0]);
    ASSERT_TRUE(x.ok);
    // Cells hold plain numbers, "1000" and "1180", unlike the printed form with its "1.000,00".
    const QList<std::pair<const char*, const char*>> beklenen = {
        {"A1", "Fırsat"}, {"B1", "FR-0001"}, {"B2", "Deneme Ltd"}, {"A3", "Kod"}, {"A4", "S1"}, {"B4", "10"},
        {"C4", "1000"},   {"A5", "S2"},      {"B5", "2"},          {"C5", "100"}, {"C6", "1180"}};
    for (const auto& [hucre, metin] : beklenen) EXPECT_EQ(x.text(QLatin1String(hucre)), QString::fromUtf8(metin)) << hucre;
    EXPECT_EQ(belge(), "teklif.pdf,FR-0001.xlsx");
}

// "Word Dökümü": the template "TEKDOCSABLON" with the header's bookmark and a table row per
// line, read back from the written document, kept as the opportunity's document.
TEST_F(FirsatDokum, TheWordDocumentFillsTheBookmarksAndATableRowPerLine)
{
    param("TEKDOCSABLON", "firsat.docx");
    // Bookmarks are named table__field. The second table row carries firsath__ names as plain text
    // and serves as the pattern that is repeated for the lines.
    writeDocx(sablon + "/firsat.docx",
              wPara(wRun("Fırsat: ") + wBookmark(1, "firsat__EVRAKNO", wRun("x")))
                  + wPara(wBookmark(2, "kart__FIRMA", wRun("y")))
                  + wTable({{wPara(wRun("Kod")), wPara(wRun("Miktar"))},
                            {wPara(wRun("firsath__STOKKOD")), wPara(wRun("firsath__MIKTAR"))}}));
    // Connects the real Word routine for this test; without it the action would depend on whatever
    // the seam holds by default.
    auto word = WordDokumAlSeam().scoped(&WordDokumAl);
    QStringList acilan;
    // The finished Word document is handed over through the same seam as a workbook.
    auto goster = xlsxOpenSeam().scoped([&](const QString& yol) { acilan << yol; });
    belgeSec();
    ac();
    form->WordDokumu1->trigger();
    ASSERT_EQ(acilan.size(), 1) << dialogs.texts().join(" | ").toStdString() << belge().toStdString();
    EXPECT_EQ(QFileInfo(acilan[0]).fileName(), "FR-0001.docx");
    DocxDocument doc(acilan[0]);
    const QList<QDomElement> ps = docxChildren(doc.body(), "w:p");
    ASSERT_GE(ps.size(), 2);
    // The bookmark's "x" is replaced while the text in front of it stays.
    EXPECT_EQ(docxParagraphText(ps[0]), "Fırsat: FR-0001");
    EXPECT_EQ(docxParagraphText(ps[1]), "Deneme Ltd");
    const QList<QDomElement> tablolar = docxChildren(doc.body(), "w:tbl");
    ASSERT_EQ(tablolar.size(), 1);
    // The pattern row itself is gone: the title row is followed by one row per line, with
    // quantities at two decimals.
    EXPECT_EQ(docxTableTexts(tablolar[0]), (QList<QStringList>{{"Kod", "Miktar"}, {"S1", "10,00"}, {"S2", "2,00"}}));
    EXPECT_EQ(belge(), "teklif.pdf,FR-0001.docx");
}

} // namespace
