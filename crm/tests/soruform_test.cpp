// The question form and the answer sheet through their handlers, on the engine of the run.
#include "core/tests/businessfixture.h"
#include "testing/formopening.h"
#include "crm/registerforms.h"
#include "crm/soruform.h"
#include "testing/linekeys.h"
#include "crm/soruformm.h"
#include "reporting/tests/pdftext.h"
#include "framework/datagrid.h"
#include "framework/u4ekranyap.h"
#include "core/ui/dialoghost.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QComboBox>
#include <QTest>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;

namespace {

// The sizes of the pictures in a PDF ("80x40"), by pdfimages.
QStringList pdfImages(const QString& pdf)
{
    // Needs the pdfimages program on the path. If it cannot run, the output and so the result are
    // empty, just as for a PDF without pictures; the check for "80x40" after a logo is added is
    // what shows that the tool works.
    QProcess p;
    p.start("pdfimages", {"-list", pdf});
    p.waitForFinished();
    QStringList sizes;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) { // two heading lines
        const QStringList c = lines[i].simplified().split(u' ');
        // The third column is the type and the next two are width and height, so a row with "image
        // 80 40" gives "80x40". Rows of another type, such as the mask of a transparent picture,
        // are left out.
        if (c.size() > 4 && c[2] == "image") sizes << c[3] + u'x' + c[4];
    }
    return sizes;
}

class SurveyForms : public vx::testing::BusinessTest {
public:
    SurveyForms()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "KART", "SORUFORM", "SORUFORH",
                        "SORUFORMM", "SORUFORMH", "ANKETPRJM", "ARZ", "SERVIS"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0953', '0954', '0955', '0027')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU LIKE 'L_SORUFOR%'");
        scope.user("99");
        registerCrmForms();
        insert("SORUFORM", {{"FORMNO", "F1"}, {"ACIKLAMA", "Memnuniyet"}, {"ANKETMI", "E"}, {"AKTIF", "E"}});
        // Options and scores are parallel lists split at the semicolon: in question 2 "İyi" is the
        // second option and scores 5. The best scores of the three questions are 5, 10 and 4, and
        // the percentages in the tests rest on their sum of 19.
        question("F1", 1, "Ekip zamanında geldi mi?", "Evet;Hayır", "5;0");
        question("F1", 2, "Hizmetten memnun musunuz?", "Çok İyi;İyi;Kötü", "10;5;0");
        question("F1", 3, "Fiyat", "Uygun;Pahalı", "4;1");
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}});
    }
    ~SurveyForms() override
    {
        // Both members are QPointers, so a window already deleted reads as null and the delete
        // does nothing. The windows go here, before the base class is torn down.
        delete form.data();
        delete sheet.data();
    }
    void question(const char* form, int no, const char* text, const char* options, const char* scores,
                  const char* active = "E")
    {
        insert("SORUFORH", {{"FORMNO", form}, {"SIRANO", no}, {"SORU", text}, {"ACIKLAMA", options},
                            {"PUAN", scores}, {"AKTIF", active}});
    }
    // Writes the sheet past the form, with unanswered lines that score 0. The caller names the
    // lines, so a sheet can be set up with or without a given question; project 0 stands for a
    // sheet without a project.
    void storedSheet(double no, const char* formNo, std::initializer_list<int> lines, double project = 0)
    {
        insert("SORUFORMM", {{"ANKETNO", no}, {"FORMNO", formNo}, {"ANKETMI", "E"}, {"KODU", "C1"},
                             {"TARIH", vx::testing::day(2024, 3, 10)}, {"ANKPRJMNO", project}});
        for (int s : lines) insert("SORUFORMH", {{"ANKETNO", no}, {"SIRANO", s}, {"PUANM", 0}, {"PUANS", 0}});
    }
    QStringList lineNos(double no)
    {
        return rows("SELECT SIRANO FROM SORUFORMH WHERE ANKETNO=:A ORDER BY SIRANO", {{"A", no}});
    }
    // The question form on F1, in edit.
    void editForm()
    {
        // The ASSERT macros need a function that returns void, so the form is left in a member and
        // not returned. A failure ends this helper alone and the calling test goes on.
        form = SoruformAc({.filtre = "FORMNO='F1'"});
        ASSERT_TRUE(form);
        form->qry->Refresh();
        // The record is found in the list and opened by the double click handler before Edit is
        // pressed, the path a user takes.
        ASSERT_TRUE(form->qry->Locate("FORMNO", "F1"));
        form->DBGrid1DblClick();
        form->btnedit->click();
        ASSERT_EQ(form->soruform.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    }
    QPointer<TfSoruform> form;
    QPointer<TfSoruformM> sheet;
};

TEST_F(SurveyForms, SavingTheQuestionFormReshapesEverySheet)
{
    // Two sheets, to show that the save reaches all sheets of the form and not just the first one
    // found.
    storedSheet(100, "F1", {1, 2, 3});
    storedSheet(101, "F1", {1, 2, 3});
    editForm();
    DataSet& q = form->soruforh;
    ASSERT_TRUE(q.Locate("SIRANO", 3));
    dialogs.clear();
    form->SpeedButton1Click(); // "Satır iptal": no sheet has answered it
    EXPECT_EQ(dialogs.texts(), QStringList{});
    q.Append();
    // AKTIF is filled by the append itself. The test does not set it, and an inactive question
    // would not appear in new sheets.
    EXPECT_EQ(q.FieldByName("AKTIF").asString(), "E");
    q.FieldByName("SIRANO").setValue(7);
    q.FieldByName("SORU").setValue("Tavsiye eder misiniz?");
    q.FieldByName("ACIKLAMA").setValue("Evet;Hayır");
    q.FieldByName("PUAN").setValue("3;0");
    q.Post();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT FORMNO, SIRANO FROM SORUFORH ORDER BY SIRANO"), QStringList({"F1|1", "F1|2", "F1|7"}));
    EXPECT_EQ(lineNos(100), QStringList({"1", "2", "7"}));
    EXPECT_EQ(lineNos(101), QStringList({"1", "2", "7"}));
}

TEST_F(SurveyForms, AFormWithoutQuestionsAndTheGuardsAreRefusedWithTheirTexts)
{
    storedSheet(100, "F1", {1, 2, 3});
    // One answer in one sheet is enough to lock question 1. Question 2 has a line in the same
    // sheet but no answer, so its number stays editable further down.
    db().exec("UPDATE SORUFORMH SET ACIKM='Evet' WHERE ANKETNO=100 AND SIRANO=1");
    editForm();
    DataSet& q = form->soruforh;
    ASSERT_TRUE(q.Locate("SIRANO", 1));
    // The lines of the sheets refer to a question by this number, so changing it on an answered
    // question would part the answer from its text.
    EXPECT_TRUE(q.FieldByName("SIRANO").ReadOnly);
    dialogs.clear();
    form->SpeedButton1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu soru 1 adet ankette doldurulmuş.\r\n\r\nİptal edemezsiniz."});
    EXPECT_EQ(count("SORUFORH"), 3);
    dialogs.clear();
    QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    // The key combination meets the same guard as the button. The handler returns true for it,
    // which marks the key as dealt with.
    EXPECT_TRUE(form->DBGrid2KeyDown(&ctrlDel));
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu soru 1 adet ankette doldurulmuş.\r\n\r\nİptal edemezsiniz."});
    ASSERT_TRUE(q.Locate("SIRANO", 2));
    EXPECT_FALSE(q.FieldByName("SIRANO").ReadOnly);
    // The copy while editing.
    dialogs.clear();
    form->Kopyasnolutur1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    form->btncancel->click();
    // The delete of a form used by a sheet.
    dialogs.clear();
    // "Yes" is queued so that the refusal has to come from the check on use and not from the
    // confirmation. Form and questions are both counted afterwards, since a partial delete would
    // leave one without the other.
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_TRUE(dialogs.texts().contains("Bu soru formu 1 adet ankette kullanılmış.\r\n\r\nİptal edemezsiniz."))
        << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(count("SORUFORM"), 1);
    EXPECT_EQ(count("SORUFORH"), 3);
}

TEST_F(SurveyForms, CopyOntoANewAndOntoAnExistingCode)
{
    editForm();
    // Leaves edit first, because the copy is refused while the form is being edited.
    form->btncancel->click();
    dialogs.clear();
    // Two dialogs come one after the other, first the confirmation and then the input for the new
    // code; both answers have to be queued before the call.
    dialogs.answer(mrYes);
    dialogs.answerInput("F2");
    form->Kopyasnolutur1Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Kopyasını oluşturmak istediğinize emin misiniz?", "İşlem tamamlanmıştır"}));
    EXPECT_EQ(rows("SELECT FORMNO, ACIKLAMA, AKTIF FROM SORUFORM ORDER BY FORMNO"),
              QStringList({"F1|Memnuniyet|E", "F2|Memnuniyet|E"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM SORUFORH WHERE FORMNO='F2'").toInt(), 3);
    // Onto the code that exists now: refused, nothing copied twice.
    dialogs.clear();
    dialogs.answer(mrYes);
    dialogs.answerInput("F2");
    form->Kopyasnolutur1Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Kopyasını oluşturmak istediğinize emin misiniz?",
                                            "Bu form kodu kullanılıyor: F2\r\nKopya oluşturulmadı."}));
    // Still three questions under F2. A copy that went ahead in spite of the message would have
    // made six.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SORUFORH WHERE FORMNO='F2'").toInt(), 3);
    // Each copy opened a second window on its code.
    QList<QPointer<TfSoruform>> others;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TfSoruform*>(w); f && f != form) others << f;
    ASSERT_EQ(others.size(), 1); // the refused copy opens nothing
    for (auto& f : others) {
        // The code is passed as a bound parameter and not written into the filter text, so a quote
        // in a form code cannot break the condition.
        EXPECT_EQ(vx::testing::boundFilter({.filtre = f->SabitFiltre, .parametreler = f->SabitParametreler}),
                  "FORMNO=:FORMNO [F2]");
        // The fixture deletes just the windows held in form and sheet. A window opened by the copy
        // is in neither, so it is deleted here.
        delete f.data();
    }
}

// --- answer sheets -----------------------------------------------------------------

class SurveySheet : public SurveyForms {
public:
    // Opens a new sheet on form F1 for account C1. With survey false it is an inspection sheet,
    // whose head is stored with ANKETMI "H".
    void newSheet(bool survey = true)
    {
        sheet = SoruformMAc(false, true, anketFiltresi(survey), nullptr, survey, "1", 0, 0, "F1", "C1", {});
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->soruformm.State(), DataSetState::Insert) << dialogs.texts().join(" | ").toStdString();
    }
    DataSet& lines() { return sheet->soruformh; }
    // Posting the line is what turns the text into its option, scores it and renews the totals, so
    // the checks can read them straight after this call. The field is ACIKM, or ACIKS for the
    // second answer of an inspection sheet.
    void answer(int no, const char* text, const char* field = "ACIKM")
    {
        ASSERT_TRUE(lines().Locate("SIRANO", no));
        lines().Edit();
        lines().FieldByName(field).setValue(QString::fromUtf8(text));
        lines().Post();
    }
};

TEST_F(SurveySheet, LinesComeFromTheFormAndTheScoresAreTotalled)
{
    question("F1", 4, "Pasif soru", "A;B", "1;0", "H");
    newSheet();
    ASSERT_EQ(lines().RecordCount(), 3); // the active questions only
    EXPECT_EQ(lines().FieldByName("XSORU").asString(), "Ekip zamanında geldi mi?");
    // No line is added by hand.
    EXPECT_THROW(lines().Append(), SilentAbort);
    EXPECT_NE(lines().State(), DataSetState::Insert);
    EXPECT_FALSE(sheet->SatirIptal->isVisibleTo(sheet));
    // Capitals do not matter: "evet" is stored as the option "Evet" and scores 5.
    answer(1, "evet");
    EXPECT_EQ(lines().FieldByName("ACIKM").asString(), "Evet");
    EXPECT_DOUBLE_EQ(lines().FieldByName("PUANM").asFloat(), 5);
    // Maxima so far 5; then 10 and 4.
    answer(2, "1");
    answer(3, "Pahalı");
    // 5 for "Evet", 10 for "Çok İyi" and 1 for "Pahalı" make 16.
    EXPECT_DOUBLE_EQ(sheet->soruformm.FieldByName("PUANTOPM").asFloat(), 16);
    EXPECT_DOUBLE_EQ(sheet->soruformm.FieldByName("PUANYUZDEM").asFloat(), 84.21); // 16 of 19
    // Emptying an answer takes its question out of the maximum as well as out of the total. 16 of
    // 19 becomes 11 of 14, because the 5 of question 1 leaves both sides; an unanswered question
    // does not lower the percentage.
    answer(1, "");
    EXPECT_DOUBLE_EQ(sheet->soruformm.FieldByName("PUANYUZDEM").asFloat(), 78.57); // 11 of 14
    // A wrong answer stays in edit with its message.
    dialogs.clear();
    ASSERT_TRUE(lines().Locate("SIRANO", 3));
    lines().Edit();
    lines().FieldByName("ACIKM").setValue("Belki");
    // The exception keeps the line from being posted, so the wrong text stays in the cell for
    // correction. The cancel below brings back "Pahalı", and with it the total of 11 that is
    // saved.
    EXPECT_ANY_THROW(lines().Post());
    EXPECT_EQ(dialogs.texts(), QStringList{"Puanlamaya hatalı bilgi girdiniz"});
    EXPECT_EQ(lines().State(), DataSetState::Edit);
    lines().Cancel();
    dialogs.clear();
    sheet->btnpost->click();
    ASSERT_EQ(sheet->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    const double no = sheet->soruformm.FieldByName("ANKETNO").asFloat();
    EXPECT_EQ(rows("SELECT FORMNO, ANKETMI, KODU, PUANTOPM, PUANYUZDEM FROM SORUFORMM WHERE ANKETNO=:A", {{"A", no}}),
              QStringList{"F1|E|C1|11|78.57"});
    // The emptied line is stored too, without an answer and with score 0, so a sheet keeps one
    // line per question.
    EXPECT_EQ(rows("SELECT SIRANO, ACIKM, PUANM FROM SORUFORMH WHERE ANKETNO=:A ORDER BY SIRANO", {{"A", no}}),
              QStringList({"1||0", "2|Çok İyi|10", "3|Pahalı|1"}));
}

TEST_F(SurveySheet, LeavingTheAnswerColumnTurnsANumberIntoItsOption)
{
    newSheet();
    ASSERT_TRUE(lines().Locate("SIRANO", 2));
    const int acikm = sheet->DBGrid2->columnOf("ACIKM");
    ASSERT_GE(acikm, 0);
    auto* view = sheet->DBGrid2->view();
    view->setCurrentIndex(view->model()->index(view->currentIndex().row(), acikm));
    lines().Edit();
    lines().FieldByName("ACIKM").setValue("2");
    // The row stays the same and just the column changes, so the conversion is tied to leaving the
    // cell and not to posting the line. "2" is the second option, "İyi".
    view->setCurrentIndex(view->model()->index(view->currentIndex().row(), sheet->DBGrid2->columnOf("ACIKLAMA")));
    EXPECT_EQ(lines().FieldByName("ACIKM").asString(), "İyi");
}

// Through the grid's own widgets: the answer cell's pick list follows the line, an option chosen
// in it or a number typed into it becomes the answer, and the line is scored.
TEST_F(SurveySheet, TheAnswerCellPicksFromTheLinesOptionsOrTakesATypedNumber)
{
    newSheet();
    sheet->resize(1100, 700);
    // Shown for real, because focus, key presses and the cell editor are tested here, and these
    // need a visible view.
    sheet->show();
    DataGrid* grid = sheet->DBGrid2;
    QAbstractItemView* view = grid->view();
    const int acikm = grid->columnOf("ACIKM");
    ASSERT_GE(acikm, 0);
    EXPECT_TRUE(grid->hasColumnChoices(acikm));
    // Makes the answer cell of the row current and opens its editor with F2, as a user would. Null
    // comes back when no editor opened or when it is not a pick list.
    const auto open = [&](int row) {
        view->setCurrentIndex(view->model()->index(row, acikm));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        return qobject_cast<QComboBox*>(grid->cellEditor());
    };
    const auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    // Question 2: its three options; "İyi" chosen in the open list, Enter takes it.
    QComboBox* c = open(1);
    EXPECT_EQ(lines().FieldByName("SIRANO").asInteger(), 2);
    // The list belongs to the current line and is renewed when the line changes. Rows count from
    // 0, so row 1 is question 2 with its three options.
    EXPECT_EQ(sheet->SecimListesi, QStringList({"Çok İyi", "İyi", "Kötü"}));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(items(c), QStringList({"Çok İyi", "İyi", "Kötü"}));
    c->showPopup();
    QAbstractItemView* list = c->view();
    // The click goes to the centre of the second entry as the popup has laid it out, so the choice
    // passes through the list's own mouse handling.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_NE(view->currentIndex().column(), acikm); // Enter went on to the next column
    // Question 1: its own two options; a typed "2" becomes "Hayır" when the column is left.
    c = open(0);
    ASSERT_NE(c, nullptr) << dialogs.texts().join(" | ").toStdString(); // the cell stayed current through the line's save
    EXPECT_EQ(lines().FieldByName("SIRANO").asInteger(), 1);
    EXPECT_EQ(items(c), QStringList({"Evet", "Hayır"}));
    // Moving to another row posted question 2, so its 5 for "İyi" is already in the total although
    // nobody called Post.
    EXPECT_DOUBLE_EQ(sheet->soruformm.FieldByName("PUANTOPM").asFloat(), 5); // question 2 was posted on leaving it
    // The old text is selected first so that the typed digit replaces it and is not added to it.
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "2");
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(lines().FieldByName("ACIKM").asString(), "Hayır");
    // The last question: Down goes through the open list instead of stopping at the last line.
    c = open(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(items(c), QStringList({"Uygun", "Pahalı"}));
    // Without the open list, Down would move the grid to another line. Here one press goes from
    // "Uygun" to "Pahalı" and the line stays current.
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(c->currentText(), "Pahalı");
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(sheet->soruformm.FieldByName("PUANTOPM").asFloat(), 5); // question 1's "Hayır" scored 0
    // Question 1 again: a number typed straight into the cell opens the list with it.
    view->setCurrentIndex(view->model()->index(0, acikm));
    // The digit opens the editor and is also its first character, so it must not be lost. After
    // Enter, "1" turns into the first option, "Evet".
    QTest::keyClick(view, Qt::Key_1);
    c = qobject_cast<QComboBox*>(grid->cellEditor());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->currentText(), "1");
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(lines().FieldByName("ACIKM").asString(), "Evet");
    // The last line has not been left, so it is posted by hand; otherwise its new score would be
    // missing from the total.
    lines().Post();
    EXPECT_EQ(rows("SELECT SIRANO, ACIKM, PUANM FROM SORUFORMH WHERE ANKETNO=:A ORDER BY SIRANO",
                   {{"A", sheet->soruformm.FieldByName("ANKETNO").asFloat()}}),
              QStringList());                     // nothing saved before the sheet is
    EXPECT_DOUBLE_EQ(sheet->soruformm.FieldByName("PUANTOPM").asFloat(), 11); // 5 + 5 + 1
    dialogs.clear();
    sheet->btnpost->click();
    ASSERT_EQ(sheet->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT SIRANO, ACIKM, PUANM FROM SORUFORMH WHERE ANKETNO=:A ORDER BY SIRANO",
                   {{"A", sheet->soruformm.FieldByName("ANKETNO").asFloat()}}),
              QStringList({"1|Evet|5", "2|İyi|5", "3|Pahalı|1"}));
}

TEST_F(SurveySheet, AnInspectionSheetScoresBothAnswers)
{
    newSheet(false);
    // Both answer columns pick from the line's options.
    EXPECT_TRUE(sheet->DBGrid2->hasColumnChoices(sheet->DBGrid2->columnOf("ACIKS")));
    EXPECT_TRUE(sheet->DBGrid2->hasColumnChoices(sheet->DBGrid2->columnOf("ACIKM")));
    // "2" is turned into "Pahalı" here too, so the second answer column follows the same rules as
    // the first.
    answer(3, "2", "ACIKS");
    EXPECT_EQ(lines().FieldByName("ACIKS").asString(), "Pahalı");
    EXPECT_DOUBLE_EQ(lines().FieldByName("PUANS").asFloat(), 1);
    EXPECT_DOUBLE_EQ(sheet->soruformm.FieldByName("PUANTOPS").asFloat(), 1);
    // The two answers are totalled apart: ACIKS brings PUANTOPS to 1 while ACIKM is empty
    // throughout. With nothing answered the percentage is 0, and no division by an empty maximum
    // takes place.
    EXPECT_DOUBLE_EQ(sheet->soruformm.FieldByName("PUANYUZDEM").asFloat(), 0);
    sheet->soruformm.FieldByName("YSKODU").setValue("C1");
    dialogs.clear();
    sheet->btnpost->click();
    ASSERT_EQ(sheet->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(value("SELECT ANKETMI FROM SORUFORMM").toString(), "H");
}

TEST_F(SurveySheet, TheFormCodeOfASavedSheetAndACompletedProjectAreFrozen)
{
    // F2 exists, is active and has a question, so the refusal below cannot come from an unknown or
    // empty form.
    insert("SORUFORM", {{"FORMNO", "F2"}, {"ACIKLAMA", "Diğer"}, {"AKTIF", "E"}});
    question("F2", 1, "Başka", "Evet;Hayır", "1;0");
    storedSheet(500, "F1", {1, 2, 3});
    insert("ANKETPRJM", {{"ANKPRJMNO", 9}, {"TAMAMLANDI", "E"}});
    storedSheet(501, "F1", {1, 2, 3}, 9);
    sheet = SoruformMAc(false, false, "ANKETNO=500", nullptr, true, "1", 0, 0, {}, {}, {});
    ASSERT_TRUE(sheet);
    sheet->btnedit->click();
    ASSERT_EQ(sheet->soruformm.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    dialogs.clear();
    // The exception comes from the write to the field itself, before any save. The old code and
    // the three lines stay, because replacing the lines would throw away stored answers.
    EXPECT_ANY_THROW(sheet->soruformm.FieldByName("FORMNO").setValue("F2"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Cevapları kaydedilmiş bir anketin form kodu değiştirilemez."});
    EXPECT_EQ(sheet->soruformm.FieldByName("FORMNO").asString(), "F1");
    EXPECT_EQ(lines().RecordCount(), 3);
    sheet->btncancel->click();
    // QPointer does not own the window, so the first sheet is deleted before the member is pointed
    // at the second one; otherwise the fixture could no longer reach it.
    delete sheet.data();
    sheet = SoruformMAc(false, false, "ANKETNO=501", nullptr, true, "1", 0, 0, {}, {}, {});
    ASSERT_TRUE(sheet);
    dialogs.clear();
    // Sheet 501 belongs to project 9, which is marked as completed. The refusal comes as Edit is
    // pressed, before any field can be changed.
    sheet->btnedit->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu anketin bağlı olduğu anket projesi tamamlanmış.\r\n Düzeltme işlemi yapamazsınız."});
    EXPECT_NE(sheet->soruformm.State(), DataSetState::Edit);
}

TEST_F(SurveySheet, TheSlipPageShowsTheSheetsSlipReadOnly)
{
    insert("ARZ", {{"AFIS", 7001}, {"KODU", "C1"}, {"BARIZ", "Cihaz çalışmıyor"}});
    // The slip's run-time screen "0027" is delivered with the service slip: its complaint shows.
    sheet = SoruformMAc(false, true, anketFiltresi(true), nullptr, true, "1", 7001, 0, "F1", "C1", {});
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->TabServisFisi);
    EXPECT_EQ(sheet->PageGiris->tabText(1), "Servis Fişi");
    EXPECT_TRUE(sheet->PageGiris->isTabVisible(1));
    EXPECT_EQ(sheet->arz.FieldByName("BARIZ").asString(), "Cihaz çalışmıyor");
    // The whole page is disabled, so the fields of the slip can be read here but not changed.
    EXPECT_FALSE(sheet->TabServisFisi->isEnabled());
    // The control is looked up by its field name because the page is built at run time from the
    // delivered screen, so the class has no member for it.
    auto* bariz = qobject_cast<QLineEdit*>(u4EkranKontrolBul(sheet->TabServisFisi, "BARIZ"));
    ASSERT_TRUE(bariz);
    EXPECT_EQ(bariz->text(), "Cihaz çalışmıyor");
    // No slip: only the first page.
    sheet->soruformm.FieldByName("AFIS").setValue(0);
    // Writing 0 hides the page at once, without a save, so the page follows the field and not just
    // the way the sheet was opened.
    EXPECT_FALSE(sheet->PageGiris->isTabVisible(1));
}

TEST_F(SurveySheet, TheBlankFormPrintsEachQuestionWithItsFirstFiveOptions)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='anketformu'");
    // Six options, one more than the print takes. "Arkadaş" is the fifth and must appear, "Diğer"
    // the sixth and must not.
    question("F1", 5, "Hangi kanaldan duydunuz?", "TV;Radyo;Gazete;İnternet;Arkadaş;Diğer", "1");
    db().exec("UPDATE KART SET YETKILI='Ali Veli' WHERE KODU='C1'");
    newSheet();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("anket.pdf");
    // The returned object is kept in a variable so that printing goes to the file for as long as
    // it lives.
    const auto print = vx::testing::printIntoPdf(pdf);
    sheet->AnketDkm1Click();
    const QString text = vx::testing::pdfText(pdf, false);
    for (const char* s : {"Memnuniyet", "Tüketici Anket Formu", "Deneme Ltd", "Ali Veli", "1 - Ekip zamanında geldi mi?",
                          "Çok İyi", "5 - Hangi kanaldan duydunuz?", "İnternet", "Arkadaş"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Diğer")) << text.toStdString(); // the sixth option is dropped
    EXPECT_EQ(pdfImages(pdf), QStringList{}); // a firm without a logo
    // The firm's logo is printed in the heading.
    QImage logo(80, 40, QImage::Format_RGB32);
    logo.fill(QColor(0, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture is built in memory at a size of its own, 80 by 40, and stored as PNG bytes in
    // the firm's record. Finding exactly this size in the PDF shows that the logo was embedded and
    // that it is this picture.
    logo.save(&buffer, "PNG");
    insert("SERVIS", {{"FIRMAADI", "Vorta Servis"}, {"FIRLOGO", png}});
    const QString withLogo = dir.filePath("anket-logo.pdf");
    const auto print2 = vx::testing::printIntoPdf(withLogo);
    sheet->AnketDkm1Click();
    EXPECT_EQ(pdfImages(withLogo), QStringList{"80x40"});
    EXPECT_TRUE(vx::testing::pdfText(withLogo, false).contains("Deneme Ltd"));
}

// The questions are linked to their form by the dictionary's link of SORUFORH (FORMNO): the
// grid shows only the form's own, and a question typed into it with the keys is the form's.
TEST_F(SurveyForms, TheQuestionGridIsLinkedToItsFormByTheDictionary)
{
    insert("SORUFORM", {{"FORMNO", "F2"}, {"ACIKLAMA", "Başka"}, {"ANKETMI", "E"}, {"AKTIF", "E"}});
    // F2 has a question with the same number 1 as F1, so a grid that was not limited to its form
    // would show four rows and not three.
    question("F2", 1, "Başka soru", "Evet;Hayır", "1;0");
    editForm();
    form->resize(1000, 600);
    form->show();
    DataGrid& g = *form->DBGrid2;
    EXPECT_EQ(g.model()->rowCount(), 3);
    ASSERT_TRUE(vx::testing::typeLine(g, {{"SIRANO", "9"}, {"SORU", "Yeni soru"}, {"ACIKLAMA", "Evet;Hayır"},
                                          {"PUAN", "1;0"}}));
    // The form code was not among the typed fields; the link fills it when the line is added.
    EXPECT_EQ(form->soruforh.FieldByName("FORMNO").asString(), "F1");
    dialogs.clear();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT FORMNO, SIRANO FROM SORUFORH WHERE SORU='Yeni soru'"), QStringList{"F1|9"});
    EXPECT_EQ(rows("SELECT FORMNO FROM SORUFORH WHERE FORMNO='F2'"), QStringList{"F2"});
}

// A question typed into the form's grid with the keys after Insert goes into every sheet.
TEST_F(SurveyForms, AQuestionTypedIntoTheGridWithTheKeysIsSaved)
{
    storedSheet(100, "F1", {1, 2, 3});
    editForm();
    form->resize(1000, 600);
    form->show();
    DataGrid& g = *form->DBGrid2;
    // The count before typing is kept, so the check below does not depend on how many questions
    // the fixture sets up.
    const int shown = g.model()->rowCount();
    ASSERT_TRUE(vx::testing::typeLine(g, {{"SIRANO", "7"}, {"SORU", "Tavsiye eder misiniz?"}, {"ACIKLAMA", "Evet;Hayır"},
                                          {"PUAN", "3;0"}}));
    // A second line right after the first shows that a new one can be started while the line just
    // typed is not yet saved to the table.
    ASSERT_TRUE(vx::testing::typeLine(g, {{"SIRANO", "8"}, {"SORU", "Tekrar çağırır mısınız?"}, {"ACIKLAMA", "Evet;Hayır"},
                                          {"PUAN", "2;0"}}));
    EXPECT_EQ(g.model()->rowCount(), shown + 2);
    dialogs.clear();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // AKTIF was not typed, so the "E" in both rows is the default of a new line and shows that it
    // also applies to lines entered with the keys.
    EXPECT_EQ(rows("SELECT SIRANO, SORU, ACIKLAMA, PUAN, AKTIF FROM SORUFORH WHERE SIRANO > 3 ORDER BY SIRANO"),
              (QStringList{"7|Tavsiye eder misiniz?|Evet;Hayır|3;0|E", "8|Tekrar çağırır mısınız?|Evet;Hayır|2;0|E"}));
    EXPECT_EQ(lineNos(100), QStringList({"1", "2", "3", "7", "8"}));
}

} // namespace
