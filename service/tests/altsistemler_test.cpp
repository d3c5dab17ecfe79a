/*
 * Exercises the picker that shows a customer's systems in two linked lists, the top-level systems
 * and the sub-systems of the focused one. TEKNIKT rows from the fixture are read by altsistemlerAc
 * into qry and qAltListe, and helpers turn lists and focus into short strings such as "S1:S1A" or
 * "S2/S2A" that the tests compare. The cases go from opening and broken parent links through
 * column choice and searching to adding systems, opening cards and closing. Windows made through
 * open and sonPencere are gathered in one list, from which the destructor deletes those still
 * alive.
 */
#include "service/altsistemler.h"

#include "core/sistembakim.h"
#include "admin/registerforms.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/openform.h"
#include "service/registerforms.h"
#include "service/teknikt.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

const QString kBroken = QStringLiteral("Hatalı sistem bağlantısı var. Bazı sistemler gözükmeyebilir.");

// The three top-level systems of C1 are filled so that each tested column sorts them differently:
// SISNO gives S1, S2, S3, MARKA (Alfa, Beta, Gamma) gives S3, S1, S2 and SERINO (A-100, B-200,
// C-300) gives S2, S3, S1. Changing these values changes the orders and search results expected in
// the tests.
class AltSistemlerTest : public vx::testing::BusinessTest {
protected:
    AltSistemlerTest() : BusinessTest(vx::testing::serviceTables())
    {
        vx::testing::copyServiceDesigns(db());
        scope.user("99");
        registerServiceForms();
        registerCodeTableForms();
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}, {"ADRES", "Atatürk Cad. 5"},
                        {"SEMT", "ÇANKAYA"}, {"SEHIR", "ANKARA"}, {"TELEFON", "0312 555 11 22"}, {"BOLGEKOD", "B1"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "İkinci A.Ş."}});
        insert("KART", {{"KODU", "C3"}, {"CKP", "K"}, {"FIRMA", "Üçüncü Ltd."}});
        insert("SEHIR", {{"SEHIR", "ANKARA"}});
        insert("SEMT", {{"SEHIR", "ANKARA"}, {"SEMT", "ÇANKAYA"}});
        // C1: three systems, two with a sub-system each.
        card("C1", "S1", "", "Beta", "C-300");
        card("C1", "S1A", "S1", "Şahin", "X-100");
        card("C1", "S2", "", "Gamma", "A-100");
        card("C1", "S2A", "S2", "Delta", "Y-200");
        card("C1", "S3", "", "Alfa", "B-200");
        // C2: a sub-system of the same number under its own S1.
        card("C2", "S1", "", "Beta", "Z-1");
        card("C2", "S1A", "S1", "Beta", "Z-2");
    }
    ~AltSistemlerTest() override
    {
        // Some tests delete their windows or close them before the end; the QPointer is null then
        // and the entry is skipped.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }

    // Inserts one TEKNIKT row. An empty ust leaves USTSISNO out of the insert altogether, which
    // makes the system a top-level one. The text is tested through its first character, so ust
    // must point to a string, if only an empty one.
    void card(const char* kodu, const char* sisno, const char* ust, const char* marka, const char* serino)
    {
        Params p{{"KODU", kodu}, {"SISNO", sisno}, {"MARKA", QString::fromUtf8(marka)}, {"SERINO", serino}};
        if (*ust) p.push_back({"USTSISNO", ust});
        insert("TEKNIKT", p);
    }
    Tfaltsistemler* open(const QString& kodu)
    {
        // A blank or unknown customer yields null, which is passed on to the test but not kept for
        // teardown.
        Tfaltsistemler* f = altsistemlerAc(kodu);
        if (f) opened << f;
        return f;
    }
    // The numbers of the top level, in the grid's order.
    static QStringList ustSistemler(Tfaltsistemler& f)
    {
        // Reads by row index, counted from 0, instead of moving the current record, unlike agac.
        QStringList out;
        for (int r = 0; r < f.qry.RecordCount(); ++r) out << f.qry.rowValue(r, f.qry.FieldByName("SISNO")).toString();
        return out;
    }
    // Each top-level system with its sub-systems as the lower grid shows them on its row.
    static QStringList agac(Tfaltsistemler& f)
    {
        QStringList out;
        // setRecNo counts from 1, whereas rowValue below counts from 0. Making a system the
        // current record is what fills qAltListe with its sub-systems, so the inner loop has to
        // come after it. When the loop ends, qry stands on its last row; a test that depends on
        // the focus sets it again afterwards.
        for (int r = 1; r <= f.qry.RecordCount(); ++r) {
            f.qry.setRecNo(r);
            QString line = f.qry.FieldByName("SISNO").asString() + u':';
            QStringList alt;
            for (int i = 0; i < f.qAltListe.RecordCount(); ++i)
                alt << f.qAltListe.rowValue(i, f.qAltListe.FieldByName("SISNO")).toString();
            out << line + alt.join(u',');
        }
        return out;
    }
    // The focused row: "S2" on the top level, "S2/S2A" on a sub-system.
    static QString odak(Tfaltsistemler& f)
    {
        // The first part is taken from qry even when a sub-system has the focus, so "S2/S2A" also
        // tells that the top level moved to the right parent.
        const QString ust = f.qry.FieldByName("SISNO").asString();
        return f.altOdakta() ? ust + u'/' + f.qAltListe.FieldByName("SISNO").asString() : ust;
    }
    static void odakla(Tfaltsistemler& f, const QString& ust, const QString& alt = {})
    {
        // The top level must be placed first, because the lower list holds only the sub-systems of
        // the current system: S2A cannot be located while S1 is current. Clearing the flag at the
        // start makes a call without alt end on the top level. A failed ASSERT leaves this helper
        // only; the calling test goes on.
        f.setAltOdakta(false);
        ASSERT_TRUE(f.qry.Locate("SISNO", ust));
        if (alt.isEmpty()) return;
        ASSERT_TRUE(f.qAltListe.Locate("SISNO", alt));
        f.setAltOdakta(true);
    }
    static void sec(Tfaltsistemler& f, const QString& caption)
    {
        // Changing the index by code does not emit the combo box's activated signal, so the select
        // handler is called directly afterwards. findText gives -1 for an unknown caption, which
        // is reported together with that caption.
        const int i = f.indfields->findText(caption);
        ASSERT_GE(i, 0) << caption.toStdString();
        f.indfields->setCurrentIndex(i);
        f.indfieldsSelect();
    }
    static QStringList basliklar(const GridDef& d)
    {
        QStringList out;
        for (const GridColumnDef& c : d.columns) out << c.fieldName;
        return out;
    }
    template <class T>
    T* sonPencere()
    {
        // The window is registered for teardown as those from open are, even if the test later
        // deletes it itself.
        T* w = vx::testing::lastWindow<T>();
        if (w) opened << w;
        return w;
    }

    QList<QPointer<QWidget>> opened;
};

// --- Opening --------------------------------------------------------------------------

TEST_F(AltSistemlerTest, ShowsTheCustomersTreeFromTheLayout)
{
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    // All parent links of the fixture lead to existing top-level systems, so opening must raise no
    // message.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(f->windowTitle(), "Sistemler");
    EXPECT_TRUE(f->testAttribute(Qt::WA_DeleteOnClose));
    // The layout's columns in both levels; the first column chosen and the top level in its order.
    const QStringList kolonlar{"SISNO", "SISTEM", "MARKA", "MOD", "SERINO", "MONTARIH", "GBITTAR", "DURUM"};
    EXPECT_EQ(basliklar(f->ustKolonlar), kolonlar);
    EXPECT_EQ(basliklar(f->altKolonlar), kolonlar);
    EXPECT_EQ(f->indfields->count(), kolonlar.size());
    EXPECT_EQ(f->indfields->currentText(), "Sis.No");
    // indfields shows the caption and the hidden indfields2 the field name of the same column,
    // here "Sis.No" and "SISNO". Both must point to the same choice.
    EXPECT_EQ(f->indfields2->currentText(), "SISNO");
    EXPECT_FALSE(f->indfields2->isVisibleTo(f));
    EXPECT_EQ(f->TmpGridDBBandedTableView1->model()->headerData(0, Qt::Horizontal).toString(), "Sis.No");
    EXPECT_EQ(agac(*f), (QStringList{"S1:S1A", "S2:S2A", "S3:"}));
    // The two lists pair up by position: KODU with KODU, and USTSISNO below with SISNO above. KODU
    // has to be part of the link because C1 and C2 both have an S1 with an S1A under it.
    EXPECT_EQ(f->DetailKeyFieldNames, "KODU;USTSISNO");
    EXPECT_EQ(f->MasterKeyFieldNames, "KODU;SISNO");
    EXPECT_TRUE(f->aramatext->text().isEmpty());
}

TEST_F(AltSistemlerTest, BrokenParentLinksWarnAndAreShownNowhere)
{
    // A link is sound only if the parent exists and is itself top-level. K9 under S1A would be a
    // third level, since S1A already hangs under S1; it is counted as one broken link and appears
    // in neither list. Under S3 it counts as 0 and shows up as "S3:K9".
    struct Case {
        const char* name;
        const char* ust; // the parent of the extra card
        int broken;
    } cases[] = {{"parent missing", "YOK", 1}, {"parent is a sub-system", "S1A", 1}, {"parent top-level", "S3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card("C1", "K9", c.ust, "Beta", "K-9");
        EXPECT_EQ(altSistemHataliBaglanti(db(), "C1"), c.broken);
        dialogs.clear();
        Tfaltsistemler* f = open("C1");
        ASSERT_TRUE(f);
        EXPECT_EQ(dialogs.texts(), c.broken ? QStringList{kBroken} : QStringList{});
        const QStringList tree = agac(*f);
        const QStringList expected = c.broken ? QStringList{"S1:S1A", "S2:S2A", "S3:"}
                                              : QStringList{"S1:S1A", "S2:S2A", "S3:K9"};
        EXPECT_EQ(tree, expected);
        // Each case inserts K9 anew. A row left behind would still count as broken in the last
        // case, which expects 0.
        db().exec("DELETE FROM TEKNIKT WHERE SISNO='K9'");
        delete f;
    }
    // Another customer's links count for it alone.
    card("C2", "K8", "S9", "Beta", "K-8");
    EXPECT_EQ(altSistemHataliBaglanti(db(), "C1"), 0);
    EXPECT_EQ(altSistemHataliBaglanti(db(), "C2"), 1);
}

// The two refusals differ: a blank code gives null without a word, while an unknown one first asks
// whether a new record is wanted.
TEST_F(AltSistemlerTest, BlankOrUnknownCustomerOpensNothing)
{
    EXPECT_EQ(open("  "), nullptr);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // Queued before the call, since the question is put and answered inside open.
    dialogs.answer(mrNo);
    EXPECT_EQ(open("X9"), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"X9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    // A null result alone would not rule out a window left standing, so the open windows are
    // searched too.
    EXPECT_EQ(vx::testing::lastWindow<Tfaltsistemler>(), nullptr);
}

// --- Search column ----------------------------------------------------------------------

TEST_F(AltSistemlerTest, ChoosingAColumnSortsTheTopLevelAndPutsItFirstInBothLevels)
{
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    // Marka appears twice, the second time after Seri No was in front. The choice must therefore
    // work from an already changed column order and not just from that of the layout.
    struct Case {
        const char* caption;
        const char* field;
        QStringList order;
    } cases[] = {{"Marka", "MARKA", {"S3", "S1", "S2"}},
                 {"Seri No", "SERINO", {"S2", "S3", "S1"}},
                 {"Marka", "MARKA", {"S3", "S1", "S2"}},
                 {"Sis.No", "SISNO", {"S1", "S2", "S3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Text is put in before each choice so that its clearing, expected below, can be seen.
        f->aramatext->setText("S2");
        sec(*f, QString::fromUtf8(c.caption));
        EXPECT_EQ(f->indfields2->currentText(), c.field);
        EXPECT_EQ(basliklar(f->ustKolonlar).value(0), c.field);
        EXPECT_EQ(basliklar(f->altKolonlar).value(0), c.field);
        EXPECT_EQ(f->TmpGridDBBandedTableView1->model()->headerData(0, Qt::Horizontal).toString(),
                  QString::fromUtf8(c.caption));
        EXPECT_EQ(f->TmpGridDBBandedTableViewAlt->model()->headerData(0, Qt::Horizontal).toString(),
                  QString::fromUtf8(c.caption));
        EXPECT_EQ(ustSistemler(*f), c.order);
        EXPECT_TRUE(f->aramatext->text().isEmpty());
        // Still linked.
        f->qry.Locate("SISNO", "S1");
        // One row, not two: C2 has an S1A under its own S1 as well, so a link by system number
        // alone would count both.
        EXPECT_EQ(f->qAltListe.RecordCount(), 1);
        EXPECT_EQ(f->qAltListe.FieldByName("SISNO").asString(), "S1A");
    }
}

// USTSISNO ends in the letters SISNO, so a plain text search would take the key for present.
// "USTSISNO,MARKA" must therefore gain both KODU and SISNO, while "SISNO as SISNO,KODU" names both
// keys as items of their own and comes back unchanged.
TEST_F(AltSistemlerTest, KeyFieldsAreMissingOnlyAsWholeItems)
{
    struct Case {
        const char* list;
        QStringList front; // key fields put in front, in any order
    } cases[] = {{"", {}},
                 {"*", {}},
                 {"KODU,SISNO,MARKA", {}},
                 {"USTSISNO,MARKA", {"KODU", "SISNO"}},
                 {"KODU,USTSISNO", {"SISNO"}},
                 {"SISNO as SISNO,KODU", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const QString list = QString::fromUtf8(c.list);
        const QString result = altSistemSahaListesi(db(), list);
        // A blank list and "*" both come back as "*", so there is no front part to compare.
        if (list.trimmed().isEmpty() || list == "*") {
            EXPECT_EQ(result, "*");
            continue;
        }
        QStringList items = result.split(u',');
        // Cuts the result after as many items as the case expects to be added. For "KODU,USTSISNO"
        // the front is SISNO, and the remainder joined again must equal the list that was passed
        // in, with its order untouched.
        const QStringList front = items.mid(0, c.front.size());
        EXPECT_EQ(QSet<QString>(front.begin(), front.end()), QSet<QString>(c.front.begin(), c.front.end()));
        EXPECT_EQ(items.mid(c.front.size()).join(u','), list);
    }
}

TEST_F(AltSistemlerTest, ALayoutWithTheParentButNotTheNumberStillLinksTheLevels)
{
    // The user's layout lists the parent number in place of the system number.
    db().exec("UPDATE YRAPHARM SET SAHA='USTSISNO', SADI='Üst Sistem' WHERE RKODU='L_TEKNIKT' AND SAHA='SISNO'");
    // No column shows SISNO now, yet agac reads it from both datasets. The query must therefore
    // fetch it in addition to the layout's fields, or the sub-systems would have no number to hang
    // under.
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    EXPECT_EQ(basliklar(f->ustKolonlar).value(0), "USTSISNO");
    QStringList tree = agac(*f);
    tree.sort(); // all top-level systems have the same blank parent to sort by
    EXPECT_EQ(tree, (QStringList{"S1:S1A", "S2:S2A", "S3:"}));
    sec(*f, "Marka");
    // Sorted by brand the order is definite again (Alfa, Beta, Gamma), so the tree is compared as
    // it stands, without sorting the lines.
    EXPECT_EQ(agac(*f), (QStringList{"S3:", "S1:S1A", "S2:S2A"}));
}

// --- Search -------------------------------------------------------------------------------

TEST_F(AltSistemlerTest, SearchWalksEachSystemThenItsSubSystems)
{
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    // All cases run on one form, so a chosen column, and the row order it brings, lasts into the
    // cases below. The walk is system, its sub-systems, next system. With next false it starts on
    // the focused row itself; with next true it starts behind it and wraps. From S2/S2A, "-100" in
    // every column passes S3 (B-200) and S1 (C-300) and stops at S1A (X-100). Coming round to the
    // starting row alone counts as not found.
    struct Case {
        const char* name;
        const char* column; // caption chosen; "" leaves the choice
        bool all;
        const char* fromUst;
        const char* fromAlt;
        const char* text;
        bool next;
        bool found;
        const char* focus;
    } cases[] = {
        {"empty text matches the focused row", "", false, "S2", "", "", false, true, "S2"},
        {"empty text on a sub-system", "", false, "S1", "S1A", "", false, true, "S1/S1A"},
        {"prefix reaches a sub-system", "", false, "S1", "", "s2a", false, true, "S2/S2A"},
        {"prefix starts at the focused row", "", false, "S2", "", "S", false, true, "S2"},
        {"prefix, trimmed", "", false, "S1", "", " S3 ", false, true, "S3"},
        {"next after a system is its sub-system", "", false, "S1", "", "S", true, true, "S1/S1A"},
        {"next wraps to the first match", "", false, "S3", "", "S", true, true, "S1"},
        {"next wraps past the top", "", false, "S2", "S2A", "S1", true, true, "S1"},
        {"single match keeps the focus", "", false, "S3", "", "S3", true, false, "S3"},
        {"nothing found keeps the focus", "", false, "S2", "", "ZZ", false, false, "S2"},
        {"every column contains", "", true, "S1", "", "100", true, true, "S1/S1A"},
        {"every column, next wraps", "", true, "S2", "S2A", "-100", true, true, "S1/S1A"},
        {"every column, inner text", "", true, "S1", "", "-2", false, true, "S2/S2A"},
        {"ş finds Ş", "Marka", false, "S3", "", "ş", false, true, "S1/S1A"},
        {"prefix only in the chosen column", "Marka", false, "S3", "", "100", false, false, "S3"},
        {"other column's prefix", "Seri No", false, "S2", "", "y-", false, true, "S2/S2A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.column) sec(*f, QString::fromUtf8(c.column));
        f->chkFindAll->setChecked(c.all);
        odakla(*f, c.fromUst, c.fromAlt);
        {
            // Changing the text normally starts a search by itself, which could move the focus off
            // the starting row before KayitAra is called. With the signals blocked, the call below
            // is the only search.
            const QSignalBlocker b(f->aramatext);
            f->aramatext->setText(QString::fromUtf8(c.text));
        }
        EXPECT_EQ(f->KayitAra(c.next), c.found);
        EXPECT_EQ(odak(*f), c.focus);
    }
}

// The search compares the text the grid displays, not the stored value: 12 March 2022 is found by
// typing "12.03.2022".
TEST_F(AltSistemlerTest, DatesAreShownAndFoundAsTheGridShowsThem)
{
    db().exec("UPDATE TEKNIKT SET MONTARIH=:T WHERE KODU='C1' AND SISNO='S2A'", {{"T", vx::testing::day(2022, 3, 12)}});
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    odakla(*f, "S2", "S2A");
    DataGrid* g = f->TmpGridDBBandedTableViewAlt;
    const int c = g->columnOf("MONTARIH");
    ASSERT_GE(c, 0);
    // Row 0 is S2A, the only sub-system of S2, which odakla made current.
    EXPECT_EQ(g->model()->cellText(0, c), "12.03.2022");
    odakla(*f, "S1");
    // The search column is still SISNO, so a date can be found only with the box for every column
    // ticked. Setting the text then runs the search, which starts from S1.
    f->chkFindAll->setChecked(true);
    f->aramatext->setText("12.03.2022");
    EXPECT_EQ(odak(*f), "S2/S2A");
}

TEST_F(AltSistemlerTest, SearchFindsTheSubSystemAfterTheLowerGridIsSorted)
{
    // A second sub-system under S1 gives the lower grid an order that can be reversed.
    card("C1", "S1B", "S1", "Beta", "W-1");
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    odakla(*f, "S1");
    ASSERT_TRUE(f->TmpGridDBBandedTableViewAlt->sortBy("SISNO", true));
    EXPECT_EQ(f->qAltListe.rowValue(0, f->qAltListe.FieldByName("SISNO")).toString(), "S1B");
    // After the descending sort S1A stands in the second row of the grid, so a search that kept
    // the earlier row positions would land on S1B.
    f->aramatext->setText("S1A");
    EXPECT_EQ(odak(*f), "S1/S1A");
    f->btnSonrakiniBul->click(); // the only match
    EXPECT_EQ(odak(*f), "S1/S1A");
    f->aramatext->setText("S1");
    f->btnSonrakiniBul->click();
    // From S1A the next match is S1B, although the grid was sorted with S1B on top. Followed in
    // that sorted order, the walk would have left S1 behind and wrapped round to S1 itself.
    EXPECT_EQ(odak(*f), "S1/S1B");
}

TEST_F(AltSistemlerTest, TypingSearchesAndTheKeysMoveTheList)
{
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    f->aramatext->setText("S2");
    EXPECT_EQ(odak(*f), "S2");
    f->aramatext->setText("S2A");
    EXPECT_EQ(odak(*f), "S2/S2A");
    f->aramatext->setText("S");
    // A search while typing starts on the focused row, and S2A begins with "S" too, so shortening
    // the text does not throw the focus back to S1.
    EXPECT_EQ(odak(*f), "S2/S2A");
    // F3 from the edit and from either grid, no modifiers: the next match.
    auto key = [](QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // sendEvent delivers the key before it returns, so the new focus can be read on the very
        // next line.
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(w, &e);
    };
    key(f->aramatext, Qt::Key_F3);
    EXPECT_EQ(odak(*f), "S3");
    // With Shift or Ctrl held, F3 must do nothing. Had either press searched, the focus would have
    // left S3.
    key(f->aramatext, Qt::Key_F3, Qt::ShiftModifier);
    key(f->aramatext, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(odak(*f), "S3");
    key(f->TmpGridDBBandedTableView1->view(), Qt::Key_F3);
    // S3 is the last row in the walk, so the next match for "S" is the first one again, S1.
    EXPECT_EQ(odak(*f), "S1");
    f->btnSonrakiniBul->click();
    EXPECT_EQ(odak(*f), "S1/S1A");
    EXPECT_EQ(f->btnSonrakiniBul->toolTip(), "Sonrakini Bul (F3)");
    // Down and Up from the edit move the top level; the caret goes back to the end.
    odakla(*f, "S1");
    // The caret is put at the start so that its return to the end can be noticed.
    f->aramatext->setCursorPosition(0);
    key(f->aramatext, Qt::Key_Down);
    EXPECT_EQ(f->qry.FieldByName("SISNO").asString(), "S2");
    EXPECT_EQ(f->aramatext->cursorPosition(), f->aramatext->text().size());
    key(f->aramatext, Qt::Key_Up);
    EXPECT_EQ(f->qry.FieldByName("SISNO").asString(), "S1");
    // Moving through the list with the keys leaves the search text as it was.
    EXPECT_EQ(f->aramatext->text(), "S");
    // Every column: the column list is off.
    f->chkFindAll->click();
    // Searching every column makes the choice of one column pointless, so the list is disabled
    // until the box is cleared again.
    EXPECT_FALSE(f->indfields->isEnabled());
    f->chkFindAll->click();
    EXPECT_TRUE(f->indfields->isEnabled());
}

// --- New systems, cards -------------------------------------------------------------------

TEST_F(AltSistemlerTest, NewSystemAndSubSystemOpenAPrefilledCard)
{
    // An address holding ";" or a backslash stays one value; the others stay in their places.
    db().exec("UPDATE KART SET ADRES = :A WHERE KODU = 'C1'", {{"A", QString::fromUtf8("Atatürk Cad. 5; Kat 2\\B")}});
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    struct Case {
        const char* name;
        bool alt;
        const char* ust;
    } cases[] = {{"Sistem Ekle", false, ""}, {"Alt Sistem Ekle", true, "S2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus is on S2 in both cases, but only the sub-system case may take it over as the
        // parent; the plain new system must leave USTSISNO blank.
        odakla(*f, "S2");
        if (c.alt) f->AltSistemEkle1->trigger();
        else f->btnSistemEkle->click();
        Tfteknikt* t = sonPencere<Tfteknikt>();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->dSet.State(), DataSetState::Insert);
        // The fields in the order of the prefill text. If the ";" in the address were taken for a
        // separator, " Kat 2\B" would land in SEMT and every value after it one field too far.
        const std::pair<const char*, const char*> expected[] = {
            {"KODU", "C1"},       {"SISNO", ""},          {"ADRES1", "Atatürk Cad. 5; Kat 2\\B"}, {"SEMT", "ÇANKAYA"},
            {"SEHIR", "ANKARA"},  {"TELEFON", "0312 555 11 22"}, {"ALANKOD", "B1"},    {"USTSISNO", c.ust}};
        for (const auto& [field, v] : expected)
            EXPECT_EQ(t->dSet.FieldByName(field).asString(), QString::fromUtf8(v)) << field;
        EXPECT_EQ(t->CagiranForm.data(), f);
        delete t;
    }
    EXPECT_EQ(f->AltSistemEkle1->text(), "Alt Sistem Ekle");
}

TEST_F(AltSistemlerTest, NoSubSystemPopupOnASubSystemRow)
{
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    odakla(*f, "S1", "S1A");
    EXPECT_FALSE(f->ppUstAcilir());
    f->ppUstPopup(true, QPoint(5, 5));
    EXPECT_FALSE(f->ppUst->isVisible());
    // Nothing else happens between the two answers of ppUstAcilir, so it is this call that turns
    // the refusal into permission and lets the menu appear.
    f->ppUstPopup(false, QPoint(5, 5));
    EXPECT_TRUE(f->ppUstAcilir());
    EXPECT_TRUE(f->ppUst->isVisible());
    f->ppUst->hide();
    // A customer without systems has no row to add under.
    Tfaltsistemler* g = open("C3");
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->ppUstAcilir());
    // Asks for a sub-system directly, not through the menu. With no system to serve as parent, no
    // card may open.
    g->SistemEkle(true);
    EXPECT_EQ(vx::testing::lastWindow<Tfteknikt>(), nullptr);
}

TEST_F(AltSistemlerTest, ASavedSubSystemAppearsOnceItsCardCloses)
{
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    odakla(*f, "S3");
    f->AltSistemEkle1->trigger();
    Tfteknikt* t = sonPencere<Tfteknikt>();
    ASSERT_TRUE(t);
    // Only the number is entered here. The customer, the parent S3 and the address in the stored
    // row below come from the prefill.
    t->dSet.FieldByName("SISNO").setValue("S3A");
    dialogs.clear();
    t->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(rows("SELECT KODU, SISNO, USTSISNO, ADRES1, ALANKOD FROM TEKNIKT WHERE SISNO='S3A'"),
              QStringList{"C1|S3A|S3|Atatürk Cad. 5|B1"});
    // The lists stay as they were until the card closes.
    EXPECT_EQ(agac(*f), (QStringList{"S1:S1A", "S2:S2A", "S3:"}));
    t->close();
    // The lists are read only after pending events have run, so a refresh set off by the closing
    // card has had its turn.
    QApplication::processEvents();
    EXPECT_EQ(agac(*f), (QStringList{"S1:S1A", "S2:S2A", "S3:S3A"}));
}

TEST_F(AltSistemlerTest, DoubleClickOpensTheCardOfEitherLevel)
{
    Tfaltsistemler* f = open("C1");
    ASSERT_TRUE(f);
    struct Case {
        const char* ust;
        const char* alt;
        bool lower;
        const char* sisno;
    } cases[] = {{"S2", "", false, "S2"}, {"S1", "S1A", true, "S1A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sisno);
        odakla(*f, c.ust, c.alt);
        // Emitting the grid's signal stands in for the user's double click on the focused row.
        emit (c.lower ? f->TmpGridDBBandedTableViewAlt : f->TmpGridDBBandedTableView1)->activated();
        Tfteknikt* t = sonPencere<Tfteknikt>();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->dSet.FieldByName("KODU").asString(), "C1");
        EXPECT_EQ(t->dSet.FieldByName("SISNO").asString(), c.sisno);
        EXPECT_FALSE(t->PageControl1->isTabVisible(t->PageControl1->indexOf(t->TabSheet2)));
        EXPECT_EQ(t->CagiranForm.data(), f);
        // Deleted so that the null expected from lastWindow below can only mean that no new card
        // was opened.
        delete t;
    }
    // An empty level opens nothing.
    odakla(*f, "S3");
    emit f->TmpGridDBBandedTableViewAlt->activated();
    EXPECT_EQ(vx::testing::lastWindow<Tfteknikt>(), nullptr);
}

TEST_F(AltSistemlerTest, ExitClosesThePicker)
{
    // A QPointer turns null when its object is destroyed, which is how the test can tell that the
    // window is gone and not merely hidden.
    QPointer<Tfaltsistemler> f = open("C1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->btnCikis->text(), "Çıkış");
    f->btnCikis->click();
    QApplication::processEvents();
    // The window deletes itself on closing by means of a deferred delete. processEvents does not
    // carry those out, so they are sent by type here; otherwise f would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

} // namespace
