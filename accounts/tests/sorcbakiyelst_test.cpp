// The balance list: its query and balance conditions, the two pages, categories and notes
// saved under the cards' locks with their revision copies, the prints, the row actions and
// the search.
#include "accounts/sorcbakiyelst.h"

#include "core/dataset/dataset.h"
#include "core/db/schema.h"
#include "testing/formopening.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4kilit.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "framework/formregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

// Kept in the global namespace, where GoogleTest's lookup by argument type finds it for QString;
// inside the unnamed namespace it would be passed over.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kSoru = QStringLiteral("Kaydetmeden çıkmak istiyormusunuz");

// D1 a debit of 100, D2 a credit of 200, D3 a debit of 0.004, D4 a debit of 0.01, D5 even
// over all, a debit of 40 among the movements due in February.
class BalanceListTest : public vx::testing::BusinessTest {
protected:
    // Lays down five cards and nine movements whose balances sit just on either side of the limits
    // the tests check. No card is given a category or a note, so whatever a test later finds in
    // TAHRENK or TAHACIKLAMA was written by the form.
    BalanceListTest()
        : BusinessTest({"KART", "CARIHAR", "YRAPHARM", "YRAPHAR", "OKOD", "YSAHA", "YDOSYAL", "LOGBILGI", "YKILIT", "YETKIH",
                        "KULLAN", "NOLAR"})
    {
        // KART_LOG is not among the tables named above; its layout is derived from that of KART.
        // The save writes its revision copies there, so it would fail without this table.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "KART")));
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('R_CARIBAKIYE2','R_CARIBAKIYE3')");
        session().TutarOndalik = 2;
        const char* const cards[][3] = {{"D1", "Anadolu", "0212"}, {"D2", "Başkent", "0312"}, {"D3", "Çukurova", ""},
                                        {"D4", "Derya", ""}, {"D5", "Ege Başkent", ""}};
        for (const auto& c : cards) insert("KART", {{"KODU", c[0]}, {"FIRMA", QString::fromUtf8(c[1])}, {"TELEFON", c[2]}});
        move(1, "D1", "B", 100);
        move(2, "D2", "A", 250);
        move(3, "D2", "B", 50);
        move(4, "D3", "B", 10.004);
        move(5, "D3", "A", 10);
        // In binary floating point 5.01 - 5 comes out slightly below 0.01, yet D4 has to pass as a
        // balance of 0.01. This row therefore catches a comparison made without rounding.
        move(6, "D4", "B", 5.01);
        move(7, "D4", "A", 5);
        move(8, "D5", "B", 40, QDate(2024, 2, 10));
        move(9, "D5", "A", 40, QDate(2024, 5, 1));
    }
    // The movement number doubles as the day in January, so each movement has its own date.
    // Without a vade CVADE stays null, and a filter on due dates passes over the movement.
    void move(int crefno, const char* kodu, const char* ba, double tl, const QDate& vade = {})
    {
        insert("CARIHAR", {{"CREFNO", crefno}, {"KODU", kodu}, {"HTARIH", day(2024, 1, crefno)}, {"BA", ba}, {"DOVKOD", "TL"},
                           {"TUTAR", tl}, {"TUTARTL", tl},
                           {"CVADE", vade.isValid() ? QVariant(QDateTime(vade, QTime(0, 0))) : QVariant()}});
    }
    // Gives the codes in the order of the rows, so the comparisons check the sorting as well.
    static QStringList codes(DataSet& r)
    {
        QStringList out;
        for (int i = 0; i < r.RecordCount(); ++i) out << r.rowValue(i, r.FieldByName("KODU")).toString();
        return out;
    }
    // One text per card with the columns joined by "|", where a null reads as NULL; this tells a
    // null apart from an empty text.
    QStringList cards() { return rows("SELECT KODU, TAHRENK, TAHACIKLAMA FROM KART ORDER BY KODU"); }
    // Opens the form on its query page. The caller owns it and deletes it.
    Tfsorcbakiyelst* open()
    {
        auto* f = new Tfsorcbakiyelst;
        f->mastershow();
        return f;
    }
    QTemporaryDir tmp;
};

} // namespace

// Runs loadBalanceList without the form. The default query has no dates, so it takes in all nine
// movements, and D5 comes out even.
TEST_F(BalanceListTest, TheBalanceConditionsAndTheOrder)
{
    const auto with = [](auto set) {
        BalanceQuery q;
        set(q);
        return q;
    };
    // BorcBakiye sorts by the debit balance alone. A credit account has 0 in that column, so with
    // zeros kept D2 and D5 tie behind D3's 0.004 and follow by code. With side "A" the zero of D5
    // is kept but D3's small debit is not. For the due dates in February only D5's debit of 40
    // counts, its credit in May does not, so D5 is listed with a balance. In the name search D5
    // matches as well but is left out as even.
    const struct {
        const char* what;
        BalanceQuery q;
        BalanceListOrder order;
        QStringList rows;
    } cases[] = {
        {"balances of at least 0.01, largest debit first", {}, BalanceListOrder::BorcBakiye, {"D1", "D4", "D2"}},
        {"zero balances kept", with([](auto& q) { q.bakiyesiz = "E"; }), BalanceListOrder::BorcBakiye,
         {"D1", "D4", "D3", "D2", "D5"}},
        {"debit balances", with([](auto& q) { q.side = "B"; }), BalanceListOrder::BorcBakiye, {"D1", "D4"}},
        {"credit and zero balances", with([](auto& q) { q.side = "A"; q.bakiyesiz = "E"; }), BalanceListOrder::CariKodu,
         {"D2", "D5"}},
        {"another side text adds nothing", with([](auto& q) { q.side = "X"; }), BalanceListOrder::CariKodu, {"D1", "D2", "D4"}},
        {"at least 150", with([](auto& q) { q.minimum = -150; }), BalanceListOrder::BorcBakiye, {"D2"}},
        {"by code", {}, BalanceListOrder::CariKodu, {"D1", "D2", "D4"}},
        {"the movements due in February", with([](auto& q) { q.vadeFrom = QDate(2024, 2, 1); q.vadeTo = QDate(2024, 2, 29); }),
         BalanceListOrder::BorcBakiye, {"D5"}},
        {"a free condition on the name", with([](auto& q) { q.free[0] = {"FIRMA", "İÇİNDE", "başkent"}; }),
         BalanceListOrder::CariKodu, {"D2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataSet r;
        loadBalanceList(db(), c.q, c.order, r);
        EXPECT_EQ(codes(r), c.rows);
    }
    DataSet r;
    loadBalanceList(db(), {}, BalanceListOrder::CariKodu, r);
    // Makes D2 the current row, which is the one FieldByName reads from below.
    ASSERT_TRUE(r.Locate("KODU", "D2"));
    EXPECT_EQ(r.FieldByName("BTUTARTL").asFloat(), 50);
    EXPECT_EQ(r.FieldByName("ATUTARTL").asFloat(), 250);
    // 250 credit less 50 debit leaves 200 on the credit side. The debit side is then 0 and not
    // -200, so a row has a balance in one of the two columns.
    EXPECT_EQ(r.FieldByName("ABAKIYE").asFloat(), 200);
    EXPECT_EQ(r.FieldByName("BBAKIYE").asFloat(), 0);
    // A blank marks an untouched row; setting a category turns it to "E".
    EXPECT_EQ(r.FieldByName("DEGISTI").asString(), " ");
}

// The pages and buttons; a change dropped by "Geri" answered Evet, kept on Hayır; "Kaydet"
// writes every changed card with its revision copy, and again on a second save.
TEST_F(BalanceListTest, CategoriesAndNotesAreKeptDroppedOrSaved)
{
    // Goes through the form's whole cycle: query page, list, a change that is first kept and then
    // dropped, two changes that are saved, a repeated save, and back without a question.
    Tfsorcbakiyelst* f = open();
    EXPECT_EQ(f->Pages->currentWidget(), f->tsSorgu);
    // There are no rows yet to print, export or save, so these buttons wait for the list.
    for (QToolButton* b : {f->btnRapor, f->btnRapor2, f->btnExcel, f->btnKaydet}) EXPECT_FALSE(b->isEnabled());
    f->btnListe->click();
    EXPECT_EQ(f->Pages->currentWidget(), f->tsListe);
    EXPECT_EQ(f->btnCikis->text(), "Geri");
    EXPECT_FALSE(f->btnListe->isEnabled());
    EXPECT_TRUE(f->btnKaydet->isEnabled());
    EXPECT_EQ(f->lblKayitSayisi->text(), "Kayıt Sayısı : 3");

    f->setKategori("2");
    // Answers are lined up before the click, because the question is asked and answered while the
    // click is still running.
    dialogs.answer(mrNo);
    f->btnCikis->click();
    EXPECT_EQ(dialogs.lastText(), kSoru);
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    EXPECT_EQ(f->Pages->currentWidget(), f->tsListe);
    dialogs.answer(mrYes);
    f->btnCikis->click();
    EXPECT_EQ(f->Pages->currentWidget(), f->tsSorgu);
    EXPECT_EQ(f->btnCikis->text(), "Çıkış");
    // The dropped category had lived in the list's rows and had not reached the table.
    EXPECT_EQ(value("SELECT COUNT(*) FROM KART WHERE TAHRENK IS NOT NULL"), 0);

    // Loads the list afresh from the table, so the dropped category does not come back.
    f->btnListe->click();
    // setKategori and notGir work on the current row, so the row has to be found first.
    ASSERT_TRUE(f->rows().Locate("KODU", "D2"));
    f->setKategori("1");
    // The apostrophe checks that the note arrives in the card unchanged, without ending a quoted
    // text on the way.
    dialogs.answerInput("Aradım, 15'inde ödeyecek");
    f->notGir();
    EXPECT_EQ(f->memNot->toPlainText(), "Aradım, 15'inde ödeyecek");
    ASSERT_TRUE(f->rows().Locate("KODU", "D4"));
    f->setKategori("6");
    EXPECT_EQ(f->rows().FieldByName("DEGISTI").asString(), "E");
    f->btnKaydet->click();
    EXPECT_FALSE(f->Degisti) << dialogs.texts().join("\n").toStdString();
    // D4 was given a category but no note, and its note has to stay null rather than become an
    // empty text.
    EXPECT_EQ(cards(), (QStringList{"D1|NULL|NULL", "D2|1|Aradım, 15'inde ödeyecek", "D3|NULL|NULL", "D4|6|NULL",
                                    "D5|NULL|NULL"}));
    // One copy for each changed card, marked U; the untouched cards get none.
    EXPECT_EQ(rows("SELECT KODU, LOGTIP FROM KART_LOG ORDER BY KODU"), (QStringList{"D2|U", "D4|U"}));
    // The save locks the cards it writes and has to release them all once it is done.
    EXPECT_EQ(count("YKILIT"), 0);
    f->btnKaydet->click();
    // The second click finds nothing new, yet writes both cards again: 2 + 2 = 4 copies. Degisti
    // is false by then, so it does not hold back a save.
    EXPECT_EQ(count("KART_LOG"), 4);
    // Saved: "Geri" asks nothing.
    dialogs.clear();
    f->btnCikis->click();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(f->Pages->currentWidget(), f->tsSorgu);
    delete f;
}

// A card the other user holds stops the save before anything is written; the list keeps its
// changes and this user's own locks are given back.
TEST_F(BalanceListTest, ACardLockedByAnotherUserIsRefused)
{
    // A second connection plays the other user. tryRecordLock answers with an empty text when it
    // got the lock, so the setup is sure to hold D2 under user 8.
    auto other = firm.connect();
    ASSERT_TRUE(tryRecordLock(*other, "KART", "D2", "8", session().OturumTarihi).isEmpty());
    Tfsorcbakiyelst* f = open();
    f->btnListe->click();
    ASSERT_TRUE(f->rows().Locate("KODU", "D1"));
    // D1 is free, and so could be locked by the save before D2 turns out to be held. The test
    // needs both to show that no part of the save remains.
    f->setKategori("3");
    ASSERT_TRUE(f->rows().Locate("KODU", "D2"));
    f->setKategori("4");
    f->btnKaydet->click();
    EXPECT_EQ(dialogs.lastText(), "Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8");
    // The changes are still marked as unsaved, so the user can try again once the card is free.
    EXPECT_TRUE(f->Degisti);
    EXPECT_EQ(value("SELECT COUNT(*) FROM KART WHERE TAHRENK IS NOT NULL"), 0);
    EXPECT_EQ(count("KART_LOG"), 0);
    // The remaining lock belongs to user 8. A lock taken on D1 for this save must not be left
    // behind, or it would block other users.
    EXPECT_EQ(rows("SELECT DOSYA, KNO FROM YKILIT"), QStringList{"KART|8"});
    delete f;
}

TEST_F(BalanceListTest, RowActionsSearchAndOutputs)
{
    // Records each call in order. It is declared before the openers and hooks that refer to it, so
    // it outlives them.
    QStringList calls;
    // Takes the place of the real statement form and returns no widget, so the test sees the
    // request without a window being opened.
    ScopedFormOpener e(QStringLiteral("Tfsorcekstre"), [&](const FormOptions& o) -> QWidget* {
        calls << "ekstre " + o.kod;
        return nullptr;
    });
    ScopedFormOpener k(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        // Writes the options into one line: card type, filter with its bound value, and two flags
        // as 1 or 0. The filter is expected as KODU=:KODU with D4 bound to it, not with the code
        // written into the text.
        calls << QStringLiteral("kart %1 %2 %3 %4")
                     .arg(o.ek.value("kartTipi").toString(), vx::testing::boundFilter(o))
                     .arg(o.liste == "1")
                     .arg(o.owner != nullptr);
        return nullptr;
    });
    // The hooks are held in locals so that they stay in place until the test ends.
    auto h = balanceListActions().carihar2.scoped([&](const QString& k) { calls << "hareket " + k; });
    auto t = balanceListActions().cariTahSor.scoped([&](const QString& tip, const QString& k) { calls << tip + " " + k; });
    int exported = 0;
    // Counts the exports instead of passing the grid on to Excel.
    auto x = formSeams().cxGridExcelAc.scoped([&](DataGrid*) { ++exported; });

    Tfsorcbakiyelst* f = open();
    f->ComboBox1->setCurrentIndex(1);
    f->btnListe->click();
    // Setting the text starts the search at once, and it ignores case: "başkent" finds Başkent.
    f->aramatext->setText("başkent");
    EXPECT_EQ(f->rows().FieldByName("KODU").asString(), "D2");
    f->btnSonrakiniBul->click();
    EXPECT_EQ(f->rows().FieldByName("KODU").asString(), "D2"); // D5 "Ege Başkent" is not listed
    // Moves on to D4, the row that the actions below are expected to pass on.
    f->aramatext->setText("Derya");
    f->cariEkstre();
    f->cariKart();
    f->cariHareketler();
    f->ayrintiliListe("T");
    f->ayrintiliListe("O");
    EXPECT_EQ(calls, (QStringList{"ekstre D4", "kart K KODU=:KODU [D4] 1 1", "hareket D4", "T D4", "O D4"}));

    f->btnExcel->click();
    EXPECT_EQ(exported, 1);
    // Denies user 7 the export with an "H". The row is added after an export that went through, so
    // the right has to be looked up on each click and not kept from the first.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    f->btnExcel->click();
    EXPECT_EQ(exported, 1);
    EXPECT_EQ(dialogs.lastText(), "Bu bölüm için yetkiniz yok");

    // Both print buttons are run over the same rows; they differ in the design and in the columns
    // it prints.
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        const QString file = tmp.filePath(second ? "b3.pdf" : "b2.pdf");
        QString design, data;
        // Made anew in each round, because each print goes to its own file and fills this round's
        // design and data.
        auto capture = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) {
            design = r.DizaynKodu;
            // value(0) gives an empty entry when the request has no data, so the test would fail
            // on the name instead of reading past the end.
            data = r.Veriler.value(0).Ad;
        });
        (second ? f->btnRapor2 : f->btnRapor)->click();
        EXPECT_EQ(design, second ? "R_CARIBAKIYE3" : "R_CARIBAKIYE2");
        EXPECT_EQ(data, "frxDB1");
        const QString text = vx::testing::pdfLines(file).join('\n');
        // The totals cover D1, D2 and D4. Debits are 100 + 50 + 5.01 = 155.01 and credits 250 + 5
        // = 255; the balances add up to 100 + 0.01 = 100.01 debit and 200 credit.
        const QStringList want = second ? QStringList{"Firma Telefon Cep Tel. Bakiye Borç Bakiye Alacak Kategori",
                                                      "D2 Başkent 0312 0,00 200,00", "100,01 200,00", "Kayıt Sayısı : 3"}
                                        : QStringList{"Firma Telefon Borç Alacak Bakiye Borç Bakiye Alacak",
                                                      "D1 Anadolu 0212 100,00 0,00 100,00 0,00",
                                                      "155,01 255,00 100,01 200,00", "Kayıt Sayısı : 3"};
        for (const QString& w : want) EXPECT_TRUE(text.contains(w)) << w.toStdString() << "\n" << text.toStdString();
    }
    // A row without a code opens nothing.
    calls.clear();
    // Blanks the code in the loaded row only. A single space has to count as no code, so the
    // actions must look at the trimmed text.
    f->rows().Edit();
    f->rows().FieldByName("KODU").setValue(" ");
    f->rows().Post();
    f->cariEkstre();
    f->ayrintiliListe("T");
    EXPECT_TRUE(calls.isEmpty());
    delete f;
}
