/*
 * Checks the change of a representative code on customer cards, first through changeRepresentative
 * itself and then through the form that starts it. The fixture fills a scratch KART table, a
 * scripted dialog host gives the answers and records what was shown, and the tests compare the
 * recorded texts and the resulting cards with exact strings. Answers are queued before the call,
 * in the order in which the dialogs come: the question first, then the closing message.
 */
#include "framework/unboundedits.h"
#include "framework/dblookupedit.h"
#include "admin/carikart_temdeg.h"
#include "framework/plainform.h"
#include "admin/representativechange.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// with QString; inside the unnamed namespace below it would not be picked up for failure messages.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

const QString kDone = QStringLiteral("İşlem tamamlanmıştır");
const QString kFailed = QStringLiteral("!!! İşlem tamamlanamadı !!!");
const QString kDifferent = QStringLiteral("Farklı temsilci giriniz");

// The texts are compared exactly, so the two blanks on each side of a code matter: P01 and P09
// give "Temsilci kodu  P01  olan ... temsilci kodu  P09  olarak ...".
QString question(const QString& oldCode, const QString& newCode)
{
    return QStringLiteral("Temsilci kodu  ") + oldCode + QStringLiteral("  olan müşteri kartlarının temsilci kodu  ")
           + newCode + QStringLiteral("  olarak değiştirilecektir. Devam?");
}

// Cards of representatives P01, P02, an empty and a missing one, with region and
// marketing codes; a stock movement of P01 stands for the documents.
class RepresentativeChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"KART", "STOKHAR"});
        Database& db = firm.db();
        // K1, K2 and K6 belong to P01 and differ in the other columns, so each term picks another
        // card: B1 leaves K1, X leaves K2, Z leaves K6. K3 has B1 and X too but belongs to P02,
        // which shows that a term never replaces the match on the old code.
        const char* cards[][6] = {
            // KODU, CKP, TEMSILCI, BOLGEKOD, OZELKODP1, GRKOD3
            {"K1", "A", "P01", "B1", "", ""}, {"K2", "C", "P01", "B2", "X", ""}, {"K3", "C", "P02", "B1", "X", ""},
            {"K4", "C", "", "B1", "", ""},    {"K5", "C", nullptr, "B1", "", ""}, {"K6", "C", "P01", "B2", "", "Z"},
        };
        // A nullptr representative becomes an invalid QVariant and is stored as NULL, while the ""
        // of K4 is stored as an empty string. The case with an empty old code depends on this
        // difference.
        for (const auto& c : cards)
            db.exec("INSERT INTO KART (KODU, CKP, TEMSILCI, BOLGEKOD, OZELKODP1, GRKOD3) VALUES (:K, :C, :T, :B, :P, :G)",
                    {{"K", c[0]}, {"C", c[1]}, {"T", c[2] ? QVariant(QString::fromLatin1(c[2])) : QVariant()},
                     {"B", c[3]}, {"P", c[4]}, {"G", c[5]}});
        db.exec("INSERT INTO STOKHAR (REFNO, KODU, PKODU) VALUES (1, 'K1', 'P01')");
    }

    // "K1=P01 K2=P01 ..." for every card, a missing representative as "-".
    QString cards()
    {
        // The fixed order by KODU is what allows the whole table to be compared with one string.
        Query q(firm.db(), QStringLiteral("SELECT KODU, TEMSILCI FROM KART ORDER BY KODU"));
        q.exec();
        QStringList out;
        while (q.next()) out << q.value(0).toString() + u'=' + (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
        return out.join(u' ');
    }

    // Reads the code on the stock movement, which has to stay P01 whatever happens to the cards.
    QString movementRepresentative()
    {
        return firm.db().scalar(QStringLiteral("SELECT PKODU FROM STOKHAR WHERE REFNO=1")).toString();
    }

    TempFirm firm;
};

TEST_F(RepresentativeChangeTest, OnlyMatchingCardsChangeAndDocumentsStay)
{
    struct Case {
        const char* name;
        RepresentativeChange change;
        QString expected;
    };
    // Sets the two codes only; the narrowing fields keep their defaults, so the plain result
    // touches every card of the old representative.
    const auto change = [](const char* from, const char* to) {
        RepresentativeChange c;
        c.oldCode = QString::fromLatin1(from);
        c.newCode = QString::fromLatin1(to);
        return c;
    };
    RepresentativeChange region = change("P01", "P09");
    region.BOLGEKOD = "B1";
    RepresentativeChange marketing = change("P01", "P09");
    marketing.OZELKODP1 = "X";
    RepresentativeChange group3 = change("P01", "P09");
    group3.GRKOD3 = "Z";
    // The terms are joined with "and": B2 holds for K2 and K6, X for K2 and K3, so only K2
    // changes. Joined with "or", K6 would change as well.
    RepresentativeChange twoTerms = change("P01", "P09");
    twoTerms.BOLGEKOD = "B2";
    twoTerms.OZELKODP1 = "X";
    RepresentativeChange blankTerms = change("P01", "P09");
    blankTerms.BOLGEKOD = "  ";
    blankTerms.GRKOD2 = " ";
    RepresentativeChange noMatch = change("P01", "P09");
    noMatch.OKOD1 = "YOK";
    // In the last case K4 with its empty code changes, while K5 with NULL stays "-".
    const Case cases[] = {
        {"no narrowing, would-be customers included", change("P01", "P09"), "K1=P09 K2=P09 K3=P02 K4= K5=- K6=P09"},
        {"region", region, "K1=P09 K2=P01 K3=P02 K4= K5=- K6=P01"},
        {"marketing code", marketing, "K1=P01 K2=P09 K3=P02 K4= K5=- K6=P01"},
        {"marketing group 3", group3, "K1=P01 K2=P01 K3=P02 K4= K5=- K6=P09"},
        {"two terms", twoTerms, "K1=P01 K2=P09 K3=P02 K4= K5=- K6=P01"},
        {"blank terms do not narrow", blankTerms, "K1=P09 K2=P09 K3=P02 K4= K5=- K6=P09"},
        {"a term no card has", noMatch, "K1=P01 K2=P01 K3=P02 K4= K5=- K6=P01"},
        {"empty old code takes exactly the empty ones", change("", "P09"), "K1=P01 K2=P01 K3=P02 K4=P09 K5=- K6=P01"},
    };
    for (const Case& c : cases) {
        // Each successful case leaves its changes in the table, so the four cards that some case
        // alters are put back first. K3 and K5 need no reset, as no case changes them.
        firm.db().exec("UPDATE KART SET TEMSILCI='P01' WHERE KODU IN ('K1', 'K2', 'K6')");
        firm.db().exec("UPDATE KART SET TEMSILCI='' WHERE KODU='K4'");
        ScriptedDialogHost host;
        host.answer(mrYes);
        host.answer(mrOk);
        EXPECT_TRUE(changeRepresentative(firm.db(), c.change)) << c.name;
        EXPECT_EQ(cards(), c.expected) << c.name;
        // Comparing the whole list also proves that exactly two dialogs came, in this order.
        EXPECT_EQ(host.texts(), (QStringList{question(c.change.oldCode, c.change.newCode), kDone})) << c.name;
        EXPECT_EQ(host.lastCaption(), "Uyarı");
        EXPECT_EQ(movementRepresentative(), "P01") << c.name;
    }
}

TEST_F(RepresentativeChangeTest, RefusalsChangeNothing)
{
    const QString before = cards();
    // The codes are compared without surrounding blanks: "P01" equals " P01 ", and an empty code
    // equals one made of blanks. Both pairs are refused before the question is asked, so one
    // answer is enough.
    for (const auto& [from, to] : {std::pair{"P01", " P01 "}, {"", "  "}}) {
        ScriptedDialogHost host;
        host.answer(mrOk);
        EXPECT_FALSE(changeRepresentative(firm.db(), RepresentativeChange{from, to}));
        EXPECT_EQ(host.texts(), QStringList{kDifferent});
        EXPECT_EQ(host.shown().value(0).caption, "Uyarı");
    }
    {
        // Answering no ends the call without a closing message, so the question is the only text
        // recorded.
        ScriptedDialogHost host;
        host.answer(mrNo);
        EXPECT_FALSE(changeRepresentative(firm.db(), RepresentativeChange{"P01", "P02"}));
        EXPECT_EQ(host.texts(), QStringList{question("P01", "P02")});
    }
    // One comparison at the end covers all three refusals, since none of them may have written
    // anything.
    EXPECT_EQ(cards(), before);
}

TEST(RepresentativeChangeFailure, AFailedStatementSaysSo)
{
    TempFirm firm; // no KART table
    ScriptedDialogHost host;
    // The question comes before the statement is run, so it has to be answered with yes for the
    // failure to be reached.
    host.answer(mrYes);
    host.answer(mrOk);
    EXPECT_FALSE(changeRepresentative(firm.db(), RepresentativeChange{"P01", "P02"}));
    EXPECT_EQ(host.lastText(), kFailed);
    EXPECT_EQ(host.lastCaption(), "Uyarı");
    // A transaction left open after the failure would take in whatever is done next on this
    // connection.
    EXPECT_FALSE(firm.db().inTransaction());
}

TEST_F(RepresentativeChangeTest, TheFormEmptiesBothCodesAfterSuccessAndKeepsTheNarrowing)
{
    // The form is given no database, so the session has to point at the scratch firm before the
    // form is built.
    SessionScope scope(firm.db());
    Tfcarikart_temdeg f;
    EXPECT_EQ(f.windowTitle(), "Müşteri Temsilci Değişimi");
    EXPECT_EQ(f.lblNot->text(), "Not : Temsilci değişim işlemi; müşteri aday ve cari kartları üzeinde uygulanır. "
                                "Fatura, teklif gibi hareketler etkilenmez");
    f.Edit1->setText("P01");
    f.Edit2->setText("P01");
    {
        // The refusal leaves the old code in its field, so only the new one has to be typed again.
        ScriptedDialogHost host;
        host.answer(mrOk);
        f.ToolButton1Click();
        EXPECT_EQ(host.texts(), QStringList{kDifferent});
        EXPECT_EQ(f.Edit1->text(), "P01");
    }
    f.Edit2->setText("P07");
    f.edtBolgeKod->setText("B2");
    ScriptedDialogHost host;
    host.answer(mrYes);
    host.answer(mrOk);
    // Return sent to the form itself starts the change just as the button does, with the same
    // question and closing message.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    EXPECT_EQ(host.texts(), (QStringList{question("P01", "P07"), kDone}));
    // With B2 as the term, K2 and K6 change and K1, which is in B1, keeps P01.
    EXPECT_EQ(cards(), "K1=P01 K2=P07 K3=P02 K4= K5=- K6=P07");
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.Edit2->text().isEmpty());
    EXPECT_EQ(f.edtBolgeKod->text(), "B2");
    // The numbers in the field names and in the filters need not agree: edtPgrKod3 looks up
    // POKOD5.
    EXPECT_EQ(f.edtpOkod1->XlFilter, "falan='POKOD1'");
    EXPECT_EQ(f.edtPgrKod3->XlFilter, "falan='POKOD5'");
}

} // namespace
