// The account movement report: its rows, running balances and totals, its filters and its print.
#include "accounts/carihareketlistesi.h"
#include "accounts/sorchareket.h"

#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "framework/u4coklusecenek.h"
#include "testing/scripteddialoghost.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace vx;
using vx::testing::day;

// Lets gtest print a QString as readable text in failure messages. It stays in the global
// namespace, where QString is declared, because gtest finds it by argument-dependent lookup;
// inside the unnamed namespace below it would not be found that way.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Three accounts, movements in TL, USD and a fifth currency (CHF) over two months, two on
// one day; one at the evening of the last day of March.
class MovementReportTest : public vx::testing::BusinessTest {
protected:
    MovementReportTest() : BusinessTest({"KART", "CARIHAR", "YRAPHARM", "YRAPHAR", "OKOD"})
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'R_CARIHAREKETLISTESI'");
        Session& s = session();
        const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
        // CHF is left out of these four on purpose of the tests: movement 5 then has a currency
        // with no slot of its own.
        for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = QLatin1String(codes[i]);
        s.TutarOndalik = 2;
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu"}, {"OZELKOD1", "A"}, {"GRKOD", "G1"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Başkent"}, {"OZELKOD1", "B"}, {"GRKOD", "G2"}});
        insert("KART", {{"KODU", "C3"}, {"FIRMA", "Çukurova"}, {"OZELKOD1", "B"}, {"GRKOD", "G3"}});
        move(1, "C1", day(2024, 3, 1), "B", "TL", 100, "N", "X");
        move(2, "C2", day(2024, 3, 2), "A", "TL", 30, "F");
        move(3, "C1", day(2024, 3, 2), "B", "USD", 10, "N", "X", 300);
        move(4, "C3", day(2024, 3, 5), "A", "USD", 4, "D", "", 120);
        move(5, "C2", day(2024, 3, 6), "B", "CHF", 7, "N", "", 250);
        move(6, "C3", QDateTime(QDate(2024, 3, 31), QTime(18, 30)), "A", "TL", 50, "F");
        move(7, "C1", day(2024, 4, 2), "A", "TL", 20, "N");
    }
    // Writes one movement; BA "B" is a debit and "A" a credit. A negative `tl` means that the
    // local amount equals `tutar`, which suits TL rows, while foreign rows pass both, such as 10
    // USD worth 300. CEVRAK and CACIKLAMA are built from the number, so a row can be recognised in
    // the printed text as "Hareket 5".
    void move(double crefno, const char* kodu, const QDateTime& date, const char* ba, const char* dov, double tutar,
              const char* icinsi, const char* ozel = "", double tl = -1)
    {
        insert("CARIHAR", {{"CREFNO", crefno}, {"KODU", kodu}, {"HTARIH", date}, {"BA", ba}, {"DOVKOD", dov}, {"TUTAR", tutar},
                           {"TUTARTL", tl < 0 ? tutar : tl}, {"ICINSI", icinsi}, {"OZELKOD", ozel},
                           {"CEVRAK", "E" + QString::number(crefno)}, {"CACIKLAMA", "Hareket " + QString::number(crefno)}});
    }
    // "crefno:balance" of every row in its order.
    static QStringList balances(const MovementList& l)
    {
        // The rows are not sorted here, since a running balance has meaning only in the list's own
        // order.
        QStringList out;
        DataSet& r = l.rows();
        for (int i = 0; i < r.RecordCount(); ++i)
            out << QStringLiteral("%1:%2").arg(r.rowValue(i, r.FieldByName("CREFNO")).toInt())
                       .arg(r.rowValue(i, r.FieldByName("BAKIYE")).toDouble());
        return out;
    }
    static QStringList crefnos(const MovementList& l)
    {
        QStringList out;
        DataSet& r = l.rows();
        for (int i = 0; i < r.RecordCount(); ++i) out << QString::number(r.rowValue(i, r.FieldByName("CREFNO")).toInt());
        return out;
    }
    // Holds the printed PDF and is removed together with the fixture.
    QTemporaryDir tmp;
};

} // namespace

// One running balance per currency over the whole list, not restarted per account; a fifth
// currency shows none and adds to no currency total, but to the local-currency total.
TEST_F(MovementReportTest, OneRunningBalancePerCurrencyAcrossAccounts)
{
    // Empty options apply no filter. Credits add and debits subtract: TL runs -100, -70, then -20
    // at row 6 and 0 at row 7, across accounts C1, C2 and C3. USD runs -10 and -6 in between
    // without disturbing it, and the CHF row shows 0.
    const MovementList l(db(), {});
    EXPECT_EQ(balances(l), (QStringList{"1:-100", "2:-70", "3:-10", "4:-6", "5:0", "6:-20", "7:0"}));
    DataSet& r = l.rows();
    EXPECT_EQ(r.rowValue(0, r.FieldByName("BORC")).toDouble(), 100);
    EXPECT_EQ(r.rowValue(0, r.FieldByName("ALACAK")).toDouble(), 0);
    EXPECT_EQ(r.rowValue(1, r.FieldByName("ALACAK")).toDouble(), 30);
    DataSet& t = l.totals();
    // The totals have four numbered slots, and a currency without movements keeps its slot with
    // zeros. GBP is expected in slot 3 and EUR in slot 4, unlike the order in the session, so a
    // slot must be identified by its XDOVKOD and not by the session index. TL credits are 30 + 50
    // + 20 = 100 against a debit of 100.
    const struct {
        const char* kod;
        double borc, alacak, bakiye;
    } want[] = {{"TL", 100, 100, 0}, {"USD", 10, 4, -6}, {"GBP", 0, 0, 0}, {"EUR", 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        SCOPED_TRACE(want[i].kod);
        EXPECT_EQ(t.FieldByName("XDOVKOD" + n).asString(), want[i].kod);
        EXPECT_EQ(t.FieldByName("XBORC" + n).asFloat(), want[i].borc);
        EXPECT_EQ(t.FieldByName("XALACAK" + n).asFloat(), want[i].alacak);
        EXPECT_EQ(t.FieldByName("XBAKIYE" + n).asFloat(), want[i].bakiye);
    }
    // Credits minus debits of TUTARTL: 30 + 120 + 50 + 20 - 100 - 300 - 250.
    EXPECT_EQ(t.FieldByName("XTUTARTL").asFloat(), -430);
}

TEST_F(MovementReportTest, RangesWithOneOrBothEndsAndTheKind)
{
    // Starts from default options, so each case restricts only the fields it sets and the other
    // ends stay open.
    const auto with = [](auto set) {
        MovementListOptions o;
        set(o);
        return o;
    };
    // The account's special code comes from KART and the movement's from CARIHAR, so B selects by
    // account while X selects rows 1 and 3 directly. "Up to G2" takes accounts C1 and C2, hence 1,
    // 3, 7 and 2, 5. The quoted code in the last case has to be compared as plain text: it sorts
    // after C1 and before C2, which gives the same rows as starting from C2.
    const struct {
        const char* what;
        MovementListOptions o;
        QStringList rows;
    } cases[] = {
        {"from a date on", with([](auto& o) { o.from = QDate(2024, 3, 5); }), {"4", "5", "6", "7"}},
        {"up to a date, its evening included", with([](auto& o) { o.to = QDate(2024, 3, 31); }), {"1", "2", "3", "4", "5", "6"}},
        {"a day", with([](auto& o) { o.from = o.to = QDate(2024, 3, 2); }), {"2", "3"}},
        {"accounts C2 to C3", with([](auto& o) { o.koduFrom = "C2"; o.koduTo = "C3"; }), {"2", "4", "5", "6"}},
        {"accounts from C2", with([](auto& o) { o.koduFrom = "C2"; }), {"2", "4", "5", "6"}},
        {"accounts up to C1", with([](auto& o) { o.koduTo = "C1"; }), {"1", "3", "7"}},
        {"the account's special code B", with([](auto& o) { o.ozelFrom = o.ozelTo = "B"; }), {"2", "4", "5", "6"}},
        {"the movement's special code X", with([](auto& o) { o.chOzelFrom = "X"; o.chOzelTo = "X"; }), {"1", "3"}},
        {"groups up to G2", with([](auto& o) { o.grupTo = "G2"; }), {"1", "2", "3", "5", "7"}},
        {"kind F exactly", with([](auto& o) { o.icinsi = "F"; }), {"2", "6"}},
        {"a code that tries to break out", with([](auto& o) { o.koduFrom = "C1' OR '1'='1"; }), {"2", "4", "5", "6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row order is compared too, not just which rows are present.
        EXPECT_EQ(crefnos(MovementList(db(), c.o)), c.rows);
    }
}

// "&Liste" on the form previews the delivered design with the rows, the currency totals and
// the count.
TEST_F(MovementReportTest, TheFormPrintsTheDeliveredDesign)
{
    const QString file = tmp.filePath("hareket.pdf");
    // Filled only by the print handler, so the later comparison also fails if no print request was
    // made.
    QString design;
    auto capture = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) {
        design = r.DizaynKodu;
        EXPECT_EQ(r.Cikti, RaporCikti::Onizleme);
    });
    auto* f = new Tfsorchareket;
    // March alone leaves out movement 7 of 2 April but keeps movement 6, at 18:30 on the last day.
    f->aDateEdit1->setDate(QDate(2024, 3, 1));
    f->aDateEdit2->setDate(QDate(2024, 3, 31));
    f->btnListe->click();
    delete f;
    EXPECT_EQ(design, "R_CARIHAREKETLISTESI");
    const QStringList lines = vx::testing::pdfLines(file);
    const QString text = lines.join('\n');
    // Over these six rows TL credits are 30 + 50 = 80 against 100, giving -20, and the local total
    // is 200 - 650 = -450. The CHF row has no currency total but is still printed, which "Hareket
    // 5" checks.
    for (const char* want : {"Cari Hareket Listesi", "Tarih Müş. Kodu Evrak İşl. Açıklama Borç Alacak Bakiye P Tl. Tutar",
                             "Listelenen Kayıt :6", "Tl. Tutar : -450,00", "TL 100,00 80,00 -20,00",
                             "USD 10,00 4,00 -6,00", "Hareket 5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Hareket 7"));
}

// The "..." of "İşlem" offers the three kinds; the one chosen lists only its movements.
TEST_F(MovementReportTest, TheKindButtonOffersTheKinds)
{
    vx::testing::ScriptedDialogHost dialogs;
    QStringList offered;
    // Registered before the click, because the callback plays the user's part while the dialog is
    // modal. It finds the dialog among the top-level widgets, notes its button captions, sets the
    // choice and returns Accepted.
    dialogs.onModal("Tfu4CokluSecenek", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfu4CokluSecenek*>(w)) {
                for (QPushButton* b : d->Dugmeler) offered << b->text();
                d->Secilen = "F";
            }
        return int(QDialog::Accepted);
    });
    auto* f = new Tfsorchareket;
    f->show();
    QTest::mouseClick(f->Edit7->button(), Qt::LeftButton);
    EXPECT_EQ(offered, QStringList({"N - Nakit", "F - Fatura", "D - Virman"}));
    // The field receives the bare code, not the caption "F - Fatura".
    EXPECT_EQ(f->Edit7->text(), "F");
    // The list is built from the form's own options, so this also checks that the chosen code
    // travels from the field into the query. The options are read before the form is deleted.
    const MovementList list(db(), f->options());
    EXPECT_EQ(crefnos(list), QStringList({"2", "6"}));
    delete f;
}
