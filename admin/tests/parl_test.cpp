/*
 * Tests the parameter editor, from the check of a single value to the dialog that edits the PARL
 * table. The check turns typed text into its stored form or returns a refusal. The dialog shows a
 * page for each parameter group, edits a value in place and writes it to the table once it passes
 * the check. Closing the dialog saves a pending edit and then reloads the session from the table.
 * The form tests follow that path by sending Enter, changing rows and reading the table back.
 */
#include "admin/parl.h"

#include "core/session.h"
#include "core/tests/businessfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

#include <ostream>

// GoogleTest finds this printer through the namespace of its argument, so it must stand in the
// global namespace with QString. Failures then show readable text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

const QString kHatali = QStringLiteral("\r\n\r\nHatalı bilgi girdiniz");
const QString kTamsayi = QStringLiteral("\r\n\r\nLütfen tamsayı giriniz");
const QString kSayi = QStringLiteral("\r\n\r\nLütfen sayı giriniz");

// The value is passed in and out: an accepted one is rewritten to its stored form, as "007"
// becomes "7" and "2,50" becomes "2.5", while a refused one stays as typed. Comma and point both
// mark decimals, so "2.500" is 2.5 and not 2500.
TEST(ParlCheck, EachKind)
{
    struct Case {
        const char* tip;
        const char* parpar;
        const char* typed;
        QString refusal;
        const char* stored;
    } cases[] = {
        {"C", " Evet ; Hayır ;Belki", "hayır", {}, "Hayır"},
        {"V", "A;B", "c", kHatali, "c"},
        {"I", "1;2;3", "2", {}, "2"}, // any kind with a list is checked against it
        {"I", "", "", {}, "0"},
        {"I", "", "007", {}, "7"},
        {"I", "", "12a", kTamsayi, "12a"},
        {"R", "", " 255 ", {}, "255"},
        {"R", "", "kırmızı", kTamsayi, "kırmızı"},
        {"F", "", "2,50", {}, "2.5"},
        {"F", "", "2.500", {}, "2.5"},
        {"F", "", "", {}, "0"},
        {"F", "", "0,1", {}, "0.1"},
        {"F", "", "1,2,3", kSayi, "1,2,3"},
        {"V", "", "serbest metin", {}, "serbest metin"},
        {"S", "", "x", {}, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + c.typed);
        QString v = QString::fromUtf8(c.typed);
        // An empty result means accepted. The call must come before the next check, because it
        // changes v.
        EXPECT_EQ(parlDegerKontrol(c.tip, parlSecenekler(QString::fromUtf8(c.parpar)), v), c.refusal);
        EXPECT_EQ(v, QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(parlSecenekler(" Evet ; Hayır "), (QStringList{"Evet", "Hayır"}));
    EXPECT_TRUE(parlSecenekler("  ").isEmpty());
}

// Fills PARL with three groups and edits it through the real dialog. Row numbers in the tests
// follow PARSIRA within GENEL: 0 is CAR_DEC, 1 MESAJ, 2 RENK, 3 ORAN, 4 SURUM and 5 TELFORMAT.
class ParlForm : public vx::testing::BusinessTest {
protected:
    ParlForm() : BusinessTest({"DOVIZ"})
    {
        // Entries with PARSIRA "00" describe the page itself, its caption and hint. They do not
        // appear as rows in its grid.
        par("GENEL", "00", "Genel", "", "Genel ayarlar", "", "");
        par("DOV", "00", "&Döviz", "", "Döviz ayarları", "", "");
        par("ALT", "00", "Belge", "", "", "", "");
        par("GENEL", "01", "Ondalık", "CAR_DEC", "Tutar ondalığı", "I", "");
        par("GENEL", "02", "Mesaj", "MESAJ", "", "C", " E ; H ");
        par("GENEL", "03", "Renk", "RENK", "", "R", "");
        par("GENEL", "04", "Oran", "ORAN", "", "F", "");
        par("GENEL", "05", "Sürüm", "SURUM", "", "S", "");
        par("GENEL", "06", "Telefon", "TELFORMAT", "", "V", "");
        par("DOV", "01", "Döviz 1", "DOVKOD1", "", "V", "");
        par("DOV", "02", "Döviz 2", "DOVKOD2", "", "V", "");
        // par() stores an empty value for each parameter, so the starting values are set
        // afterwards.
        db().exec("UPDATE PARL SET PARDATA = '2' WHERE PARKOD = 'CAR_DEC'");
        db().exec("UPDATE PARL SET PARDATA = 'USD' WHERE PARKOD = 'DOVKOD1'");
        db().exec("UPDATE PARL SET PARDATA = '16711680' WHERE PARKOD = 'RENK'");
        scope.user("99");
    }
    // The guarded pointer is null if the dialog is already gone, so nothing is deleted twice.
    ~ParlForm() override { delete form.data(); }
    void par(const char* grp, const char* sira, const char* adi, const char* kod, const char* det, const char* tip,
             const char* parpar)
    {
        insert("PARL", {{"PARGRP", grp}, {"PARSIRA", sira}, {"PARADI", QString::fromUtf8(adi)},
                        {"PARKOD", *kod ? QString::fromLatin1(kod) : QString::fromLatin1(grp)},
                        {"PARDATADET", QString::fromUtf8(det)}, {"PARTIP", tip}, {"PARPAR", QString::fromUtf8(parpar)}, {"PARDATA", ""}});
    }
    void open()
    {
        form = new Tfparl;
        form->show();
    }
    QTableWidget* grid() { return form->gridbul(); }
    void go(int row)
    {
        grid()->setCurrentCell(row, 1);
    }
    void enter()
    {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Enter goes to the open editor if there is one, otherwise to the grid. The same call
        // therefore first opens an editor and then confirms it.
        QApplication::sendEvent(form->editor() ? form->editor() : grid(), &k);
    }
    QString stored(const char* kod)
    {
        return value("SELECT PARDATA FROM PARL WHERE PARKOD = :K", {{"K", kod}}).toString();
    }
    QPointer<Tfparl> form;
};

TEST_F(ParlForm, PagesByCaptionWithoutAmpersand)
{
    open();
    QStringList tabs, names;
    for (int i = 0; i < form->PageControl1->count(); ++i) {
        tabs << form->PageControl1->tabText(i);
        names << form->PageControl1->widget(i)->objectName();
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    // Belge comes before &Döviz only if the ampersand is ignored, since '&' itself sorts before
    // the letters.
    EXPECT_EQ(tabs, (QStringList{"Belge", "&Döviz", "Genel"}));
    EXPECT_EQ(names, (QStringList{"ALT", "DOV", "GENEL"}));
    form->PageControl1->setCurrentIndex(2);
    ASSERT_EQ(grid()->rowCount(), 6);
    EXPECT_EQ(grid()->item(0, 0)->text(), "Ondalık");
    EXPECT_EQ(grid()->item(0, 1)->text(), "2");
    EXPECT_EQ(form->StatusBar1->currentMessage(), "Tutar ondalığı");
    // The colour row shows a swatch: blue as a COLORREF.
    EXPECT_EQ(grid()->item(2, 1)->background().color(), QColor(Qt::blue));
    // The text has the colour of its background, so the number is hidden behind the swatch.
    // 16711680 is 0xFF0000, and a COLORREF keeps blue in its highest byte.
    EXPECT_EQ(grid()->item(2, 1)->foreground().color(), QColor(Qt::blue));
    form->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->item(0, 1)->text(), "USD");
}

TEST_F(ParlForm, EditingThroughEnterAndTheChecks)
{
    open();
    form->PageControl1->setCurrentIndex(2);
    // A choice: the items trimmed, the letter case of the item stored.
    go(1);
    enter();
    auto* combo = qobject_cast<QComboBox*>(form->editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "E");
    combo->setCurrentText("x");
    enter();
    EXPECT_EQ(dialogs.texts(), QStringList{kHatali});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    // After a refusal the editor stays open and nothing is stored, so the same combo box can be
    // corrected and confirmed again.
    EXPECT_TRUE(form->editing());
    EXPECT_EQ(stored("MESAJ"), "");
    combo->setCurrentText("e");
    enter();
    EXPECT_FALSE(form->editing());
    EXPECT_EQ(stored("MESAJ"), "E");
    // A number typed with a comma is stored with a point.
    go(3);
    enter();
    auto* line = qobject_cast<QLineEdit*>(form->editor());
    ASSERT_NE(line, nullptr);
    line->setText("1,250");
    enter();
    EXPECT_EQ(stored("ORAN"), "1.25");
    // A fixed value cannot be edited.
    go(4);
    enter();
    EXPECT_FALSE(form->editing());
    grid()->cellDoubleClicked(4, 1);
    EXPECT_FALSE(form->editing());
    // A colour through its button.
    go(2);
    enter();
    ASSERT_NE(qobject_cast<QPushButton*>(form->editor()), nullptr);
    // Picks the colour without opening a colour dialog. 255 fills only the lowest byte, which is
    // red in a COLORREF.
    form->renkSec(255);
    enter();
    EXPECT_EQ(stored("RENK"), "255");
    EXPECT_EQ(grid()->item(2, 1)->background().color(), QColor(Qt::red));
    // Moving to another row saves a pending change.
    go(0);
    enter();
    qobject_cast<QLineEdit*>(form->editor())->setText("");
    // Leaving the row confirms the edit as Enter would, and the emptied integer is stored as "0".
    go(5);
    EXPECT_EQ(stored("CAR_DEC"), "0");
}

TEST_F(ParlForm, ClosingReloadsTheValuesInMemory)
{
    open();
    form->PageControl1->setCurrentIndex(2);
    go(0);
    enter();
    qobject_cast<QLineEdit*>(form->editor())->setText("3");
    // Changed directly in the table while the dialog is open, so these values can reach the
    // session only through the reload on closing.
    db().exec("UPDATE PARL SET PARDATA = 'EUR' WHERE PARKOD = 'DOVKOD2'");
    db().exec("UPDATE PARL SET PARDATA = '(999) 999' WHERE PARKOD = 'TELFORMAT'");
    form->accept(); // the pending change is saved first
    EXPECT_EQ(stored("CAR_DEC"), "3");
    EXPECT_EQ(session().TutarOndalik, 3);
    EXPECT_EQ(session().DovizKodlari[1], "EUR");
    EXPECT_EQ(session().TelefonFormati, "(999) 999");
    // Closing also brings the currency table in line with the parameters: USD from DOVKOD1 and EUR
    // from DOVKOD2, beside a blank entry.
    EXPECT_EQ(rows("SELECT DOVKOD FROM DOVIZ ORDER BY DOVKOD"), (QStringList{"", "EUR", "USD"}));
}

TEST_F(ParlForm, ARefusedValueKeepsTheDialogOpen)
{
    open();
    form->PageControl1->setCurrentIndex(2);
    go(0);
    enter();
    qobject_cast<QLineEdit*>(form->editor())->setText("iki");
    form->accept();
    EXPECT_EQ(dialogs.texts(), QStringList{kTamsayi});
    // accept() stops at the refused value, so the user can still correct it, and the table keeps
    // the earlier "2".
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(stored("CAR_DEC"), "2");
}

} // namespace
