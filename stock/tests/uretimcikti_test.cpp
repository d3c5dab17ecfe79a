// The documents of production: a work order's Word output and a recipe's Excel output, filled
// from the forms' datasets and read back through LibreOffice; the work order's print layout.
#include "stock/tests/uretimfixture.h"

#include "core/worddocument.h"
#include "framework/xlsxdump.h"
#include "messaging/tests/docxfile.h"
#include "messaging/tests/libreofficetext.h"
#include "messaging/worddokum.h"
#include "reporting/formyazdir.h"
#include "reporting/tests/dokumdata.h"
#include "reporting/tests/libreofficecsv.h"
#include "reporting/tests/workbookfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

using namespace vxtest_uretim;

namespace {

// Gives a test a temporary folder for templates and finished documents, recipe 5 to print, and a
// list of the files the outputs asked to open. The tests read the results back from those recorded
// paths.
class UretimCiktiTest : public UretimTest {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        docs = dir.filePath(QStringLiteral("docs"));
        templates = dir.filePath(QStringLiteral("sablon"));
        QDir().mkpath(templates);
        QDir().mkpath(docs);
        // Both folders are made above, before the parameters point the outputs at them.
        param("DOCPATH", docs);
        param("SABLONPATH", templates);
        insert("SERVIS", {{"FIRMAADI", "Deneme Üretim A.Ş."}});
        // One P takes 2 K1 and 3 K2, so the work order for 4 P in the first test has to show 4 x 2
        // = 8 and 4 x 3 = 12.
        recete(5, "R5", "P", {{"K1", 2}, {"K2", 3}});
        // Opening a result is replaced by recording its path, so a click brings no document up on
        // the screen. The Word output passes through the same seam: its test reads opened[0] too.
        opens.emplace(xlsxOpenSeam(), [this](const QString& p) { opened << p; });
    }
    QTemporaryDir dir;
    QString docs, templates;
    QStringList opened;
    // Declared last, so it is destroyed first: the hook captures this object and must be gone
    // before opened and dir are. It is optional because the hook is set in SetUp, not at
    // construction.
    std::optional<Seam<void(const QString&)>::Scoped> opens;
};

} // namespace

TEST_F(UretimCiktiTest, TheWorkOrdersWordOutputOpensInLibreOffice)
{
    param("EMRDOCSABLON", "emir.docx");
    // Bookmarks and the cells of the second table row are named dataset, two underscores, field.
    // The runs x and y are placeholders, and the expected text has W9 and P in their place. The
    // single qryRecete row has to yield both components, K1 and K2.
    vx::testing::writeDocx(templates + "/emir.docx",
                           vx::testing::wPara(vx::testing::wRun("İş emri: ")
                                              + vx::testing::wBookmark(1, "EMIR__EVRAKNO", vx::testing::wRun("x")))
                               + vx::testing::wPara(vx::testing::wRun("Ürün: ")
                                                    + vx::testing::wBookmark(2, "EMIR__STOKKOD", vx::testing::wRun("y")))
                               + vx::testing::wTable({{vx::testing::wPara(vx::testing::wRun("Kod")),
                                                       vx::testing::wPara(vx::testing::wRun("Miktar"))},
                                                      {vx::testing::wPara(vx::testing::wRun("qryRecete__RSTOKKOD")),
                                                       vx::testing::wPara(vx::testing::wRun("qryRecete__XEMIRADET"))}}));
    insert("EMIR", {{"UREFNO", 9}, {"TARIH", kTarih}, {"RECETEKOD", "R5"}, {"RREFNOM", 5}, {"STOKKOD", "P"},
                    {"MIKTAR", 4}, {"BIRIM", "ADET"}, {"DEPOKOD", "URT"}, {"EVRAKNO", "W9"}, {"URUNCEK", "H"},
                    {"KULLANISLE", "H"}, {"URETISLE", "H"}, {"ALTEMIRISLE", "H"}, {"KAPALI", "H"}});
    auto word = WordDokumAlSeam().scoped(WordDokumAl);
    Tfemir* f = emirAc(false, false, QString(), QString(), "UREFNO=9", "1", QString());
    ASSERT_TRUE(f);
    // An unsaved work order is not output.
    f->btnedit->click();
    dialogs.clear();
    f->WordDokumuClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    // Giving up the edit ends the state in which the output was refused.
    f->btncancel->click();

    vx::testing::chooseDocument(dialogs, "isemri");
    dialogs.clear();
    f->WordDokumuClick();
    // An assert, because opened[0] is read next and needs an entry. On failure the dialog texts
    // show what the form said instead of producing a file.
    ASSERT_EQ(opened.size(), 1) << dialogs.texts().join('\n').toStdString();
    const QString text = libreOfficeText(opened[0], dir);
    for (const char* v : {"İş emri: W9", "Ürün: P", "K1", "K2", "8", "12"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(v))) << v << "\n" << text.toStdString();
    // Registered as a document of the work order.
    EXPECT_EQ(rows("SELECT EMIRNO, DOCNAME FROM BELGE"), QStringList{"9|isemri.docx"});
}

TEST_F(UretimCiktiTest, TheRecipesExcelOutputOpensInLibreOffice)
{
    param("RECXLSSABLON", "recete.xlsx");
    ASSERT_TRUE(vx::testing::writeBook(templates + "/recete.xlsx", {{"Reçete", {{"Firma"}, {"Reçete"}}}}));
    Tfrecete* f = receteAc(false, false, "RREFNOM=5", QString(), "1");
    ASSERT_TRUE(f);
    // The entry page edits the recipe: the output waits until it is given up or saved.
    dialogs.clear();
    f->ExcelDokumuClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
    f->btncancel->click();
    vx::testing::chooseDocument(dialogs, "recete-R5");
    dialogs.clear();
    f->ExcelDokumuClick();
    ASSERT_EQ(opened.size(), 1) << dialogs.texts().join('\n').toStdString();
    QStringList cells;
    for (const QStringList& line : libreOfficeCsv(opened[0], dir)) cells << line;
    // On a string list, contains compares whole cells, so 3 has to fill a cell by itself; the Word
    // test looks for parts of one long text. The firm's name comes from the SERVIS row, Ürün P and
    // Ürün K1 from the CINSI of the stock cards.
    for (const char* v : {"Deneme Üretim A.Ş.", "Üretim Reçetesi", "R5", "P", "Ürün P", "K1", "Ürün K1", "K2", "3"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(v))) << v << "\n" << cells.join('|').toStdString();
}
