/*
 * Drives the movement list form of one account against a seeded database, from its query page
 * through its results to the documents behind the rows. The fixture registers the forms and
 * inserts card C1; tests that need movements write them to CARIHAR before opening the form, then
 * work its buttons and read back its dataset, columns or state. Where a click would open another
 * form, replaced openers or a seam note the arguments, which are then compared as text. Forms
 * still open at the end of a test are deleted by the fixture, so a later search over all widgets
 * cannot find them.
 */
#include "accounts/carikart2_carihar2.h"
#include "accounts/cariharekr.h"
#include "accounts/registerforms.h"

#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "testing/formopening.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "testing/printers.h"
#include "core/tests/businessfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// Midnight is the default hour; a test names another only where the time of day decides whether a
// row falls inside the date range.
QDateTime at(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

class Carihar2Test : public vx::testing::BusinessTest {
protected:
    // Every table the tests insert into is named here, as are the two that delivered rows are
    // copied into below.
    Carihar2Test()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "CARIHAR", "KASAH", "KASAM", "STKFIS", "DOVIZ"})
    {
        // '0061' is the screen code the double-click test expects in EkranKodu, and L_CARIHAR2 the
        // layout code passed to the list designer.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0061'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_CARIHAR2', 'L_CARIHAR')");
        scope.user("99");
        registerAccountsForms();
        registerCodeTableForms();
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu"}});
    }
    ~Carihar2Test() override
    {
        resetSeams();
        // Pointers are gathered first and guarded, since deleting one form may take another in the
        // list with it. Its QPointer is then null and the second delete is skipped.
        QList<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<Tfcarikart2_carihar2*>(w) || qobject_cast<Tfcariharekr*>(w)) forms << w;
        for (const QPointer<QWidget>& w : forms)
            if (w) delete w.data();
    }
    // Inserts one CARIHAR row from defaults that `more` can override. A name already among the
    // defaults has its value replaced, so the column is not given twice; any other name is
    // appended. With {{"DOVKOD", "USD"}} the TL default becomes USD, while {{"CFISNO", 8}} adds a
    // column.
    void movement(double crefno, const QString& kodu, const QDateTime& tarih, const QString& ka,
                  const Params& more = {})
    {
        Params p{{"CREFNO", crefno}, {"KODU", kodu}, {"HTARIH", tarih}, {"KA", ka}, {"DOVKOD", "TL"},
                 {"TUTAR", 1},       {"TUTARTL", 1},  {"BA", "B"}};
        for (const auto& [k, v] : more) {
            bool replaced = false;
            for (auto& [name, value] : p)
                if (name == k) value = v, replaced = true;
            if (!replaced) p.emplace_back(k, v);
        }
        insert("CARIHAR", p);
    }
    // The numbers are sorted as text, so comparisons ignore the order of the list itself. Text
    // order matches numeric order only while the numbers have equal length, as the single digits
    // used here do.
    static QStringList listed(Tfcarikart2_carihar2& f)
    {
        QStringList out;
        DataSet& d = *f.carihar;
        for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, d.FieldByName("CREFNO")).toString();
        out.sort();
        return out;
    }
};

TEST_F(Carihar2Test, TheListIncludesBothEndDaysAndItsFilters)
{
    // Rows 1 and 6 lie just outside the year, at 23:00 the evening before and at midnight the day
    // after. Row 5 is at 15:00 on the last day, so it is lost if the upper bound is compared as
    // midnight of that day. Row 7 belongs to another account.
    movement(1, "C1", at(2023, 12, 31, 23), "C");
    movement(2, "C1", at(2024, 1, 1), "C");
    movement(3, "C1", at(2024, 6, 1), "F", {{"DOVKOD", "USD"}});
    movement(4, "C1", at(2024, 12, 31), "B");
    movement(5, "C1", at(2024, 12, 31, 15), "C", {{"CFISNO", 8}});
    movement(6, "C1", at(2025, 1, 1), "C");
    movement(7, "C2", at(2024, 6, 1), "C");
    Tfcarikart2_carihar2* f = carikart2_carihar2Ac("C1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Cari Hareketler");
    // The test sets no dates: this range is the form's own, and the movements above are placed
    // around its ends.
    EXPECT_EQ(f->aDateEdit1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->aDateEdit2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(f->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(f->ComboBox1->count(), 5);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->tsSorgu);
    EXPECT_GE(f->cxGrid1DBTableView1->columnOf("CACIKLAMA"), 0);

    struct Case {
        int kind;
        const char* currency;
        QStringList rows;
    };
    // Index -1 means no kind filter. Index 4 selects KA "C", which leaves 2 and 5, because 1 and 6
    // fail on the date and 7 on the account; 0 selects "F" and 1 selects "B". Index 2 matches no
    // row, yet the list page must still appear.
    const Case cases[] = {{-1, "", {"2", "3", "4", "5"}},
                          {4, "", {"2", "5"}},
                          {0, "", {"3"}},
                          {1, "", {"4"}},
                          {-1, "USD", {"3"}},
                          {2, "", {}}};
    // One form serves all the cases. The list button is disabled on the list page and a click on a
    // disabled button does nothing, so each pass has to go back to the query page before the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        f->ComboBox1->setCurrentIndex(c.kind);
        f->Edit4->setText(QString::fromLatin1(c.currency));
        f->tbListe->click();
        EXPECT_EQ(f->PageControl1->currentWidget(), f->tsListe);
        EXPECT_FALSE(f->tbListe->isEnabled());
        EXPECT_EQ(f->tbCikis->text(), "Geri");
        EXPECT_EQ(listed(*f), c.rows);
        f->tbCikis->click();
        EXPECT_EQ(f->PageControl1->currentWidget(), f->tsSorgu);
        EXPECT_TRUE(f->tbListe->isEnabled());
    }
    QPointer<Tfcarikart2_carihar2> alive(f);
    // On the query page the same button closes the form instead of going back. Deferred deletions
    // are then delivered explicitly, as processEvents alone does not run them here, and the
    // QPointer turns null once the form is gone.
    f->tbCikis->click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

// A double click opens the document the movement came from, with the arguments each
// form is given; "S", an invoice without a document and an unknown document kind open nothing.
TEST_F(Carihar2Test, ADoubleClickOpensTheSourceOfTheMovement)
{
    // Each reference number is different, so a key taken from the wrong column would show in the
    // recorded text. Dates rise with CREFNO, which puts movement 10 in record 1 and movement 18 in
    // record 9.
    movement(10, "C1", at(2024, 2, 1), "E");
    movement(11, "C1", at(2024, 2, 2), "C", {{"CFISNO", 44}});
    movement(12, "C1", at(2024, 2, 3), "B", {{"BREFNO", 55}});
    movement(13, "C1", at(2024, 2, 4), "F", {{"FISNO", 66}});
    movement(14, "C1", at(2024, 2, 5), "F", {{"FISNO", 67}});
    movement(15, "C1", at(2024, 2, 6), "F", {{"FISNO", 0}});
    movement(16, "C1", at(2024, 2, 7), "K", {{"KREFNO", 77}});
    movement(17, "C1", at(2024, 2, 8), "S");
    movement(18, "C1", at(2024, 2, 9), "C");
    insert("STKFIS", {{"FISNO", 66}, {"FISTURU", "İade alınan"}});
    insert("STKFIS", {{"FISNO", 67}, {"FISTURU", "Sayım"}});
    QStringList calls;
    // Wraps a formatter as a form opener. The formatter is captured by value because it must
    // outlive this call, while `calls` is shared by reference. Returning nullptr means that no
    // window is made.
    const auto opener = [&](std::function<QString(const FormOptions&)> f) {
        return [&calls, f](const FormOptions& o) -> QWidget* {
            calls << f(o);
            return nullptr;
        };
    };
    ScopedFormOpener cek("Tfcek", opener([](const FormOptions& o) {
        return QStringLiteral("cek %1 %2 %3 %4").arg(o.yeni).arg(o.tur, o.filtre, vx::testing::boundValues(o));
    }));
    ScopedFormOpener fis("Tfcaritopluhareket", opener([](const FormOptions& o) {
        return QStringLiteral("carifis %1 %2 %3 %4 %5")
            .arg(o.yeni)
            .arg(o.sorgu)
            .arg(o.filtre, vx::testing::boundValues(o))
            .arg(o.owner != nullptr);
    }));
    ScopedFormOpener bnk("Tfbnkh01", opener([](const FormOptions& o) {
        return QStringLiteral("banka %1 %2 %3")
            .arg(o.ek.value("KrediKartiModu").toInt())
            .arg(o.filtre, vx::testing::boundValues(o));
    }));
    ScopedFormOpener stk("Turetimhar", opener([](const FormOptions& o) {
        return QStringLiteral("stok %1 %2 %3 %4").arg(o.tur, o.ekran).arg(o.yeni).arg(o.no);
    }));
    ScopedFormOpener kk("Tfkredik", opener([](const FormOptions& o) {
        return QStringLiteral("kredi %1 %2 %3 %4").arg(o.yeni).arg(o.sorgu).arg(o.filtre, vx::testing::boundValues(o));
    }));
    Tfcarikart2_carihar2* f = carikart2_carihar2Ac("C1");
    f->tbListe->click();
    ASSERT_EQ(f->carihar->RecordCount(), 9);
    // Records 1 to 8 go to the replaced openers or open nothing. Record 9 is left for later
    // because it opens a real form.
    for (int r = 1; r <= 8; ++r) {
        f->carihar->setRecNo(r);
        emit f->cxGrid1DBTableView1->activated();
    }
    // Eight activations give five calls: movements 14, 15 and 17 add none. Movement 13 shows the
    // lookup at work: FISNO 66 is "İade alınan" in STKFIS, hence kind 07. The double space after
    // "cek 0" is an empty `tur`.
    EXPECT_EQ(calls, (QStringList{"cek 0  CREFNO=:CREFNO CREFNO=10", "carifis 0 0 CFISNO=:CFISNO CFISNO=44 1",
                                  "banka 0 BREFNO=:BREFNO BREFNO=55", "stok 07 0050 0 66", "kredi 0 0 REFNO=:REFNO REFNO=77"}));
    // A single movement opens in the movement form, on that movement alone.
    f->carihar->setRecNo(9);
    // Movement 18 has KA "C" like movement 11 but no CFISNO, and that difference sends it to the
    // movement form rather than the voucher. The form is not handed back, so it is searched for
    // among all widgets.
    emit f->cxGrid1DBTableView1->activated();
    Tfcariharekr* h = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<Tfcariharekr*>(w)) h = x;
    ASSERT_TRUE(h);
    EXPECT_EQ(h->EkranKodu, "0061");
    EXPECT_EQ(h->ModulKodu, "M_CARI_HAREKET");
    EXPECT_EQ(h->SabitFiltre, "CREFNO=:CREFNO");
    EXPECT_EQ(h->SabitParametreler, (Params{{"CREFNO", 18}}));
    EXPECT_EQ(h->qry->RecordCount(), 1);
}

TEST_F(Carihar2Test, TheStockDocumentKinds)
{
    // An unknown name and an empty one both give an empty kind, which is why the "Sayım" document
    // above opens nothing.
    const std::pair<const char*, const char*> kinds[] = {{"Alış", "03"},           {"Satış", "04"},
                                                         {"İade alınan", "07"},    {"İade verilen", "08"},
                                                         {"Konsinye giriş", "09"}, {"Konsinye çıkış", "10"},
                                                         {"Sayım", ""},            {"", ""}};
    for (const auto& [name, kind] : kinds) EXPECT_EQ(stokFisTuru(QString::fromUtf8(name)), kind) << name;
}

// A column designed into the movement list is a field of CARIHAR, the table the list reads,
// though the layout's code names none: it shows, and nothing is reported left out.
TEST_F(Carihar2Test, ADesignedColumnOfTheMovementsShows)
{
    int no = 0;
    // Adds one design line with its own RAPHARNO. The "M" line carries the heading and no field; a
    // "C" line names its field in SAHA, so only the two "C" lines are expected as grid columns.
    const auto row = [&](const char* sectip, const char* sadi, const char* saha) {
        insert("YRAPHAR", {{"RAPHARNO", ++no}, {"RKODU", "L_CARIHAR2"}, {"RAPNO", "01"}, {"SECTIP", sectip},
                           {"SECDIZ", "L"}, {"DEFRAP", "E"}, {"SADI", sadi}, {"SAHA", saha}, {"BOY", 80}});
    };
    row("M", "Cari Hareketler", "");
    row("C", "Tarih", "HTARIH");
    row("C", "Özel Kod", "OZELKOD");
    movement(1, "C1", at(2024, 3, 1), "K", {{"OZELKOD", "PROJE-7"}});
    // Cleared so that only messages raised while opening the form are counted.
    dialogs.clear();
    Tfcarikart2_carihar2* f = carikart2_carihar2Ac("C1");
    ASSERT_TRUE(f);
    QStringList columns;
    for (const GridColumnDef& c : f->cxGrid1DBTableView1->gridDef().columns) columns << c.fieldName;
    EXPECT_EQ(columns, (QStringList{"HTARIH", "OZELKOD"}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

TEST_F(Carihar2Test, TheListLayoutNeedsItsRight)
{
    QStringList opened;
    // Stands in for the layout designer and records its arguments, with a mark when an owner is
    // passed.
    auto designer = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget* owner, const QString& caption, const QString& code, const QString& no, const QString& group) {
            opened << QStringList{caption, code, no, group}.join(u'|') + (owner ? "|owner" : "");
        });
    insert("KULLAN", {{"KNO", "7"}, {"ADI", "Ayşe"}});
    scope.user("7");
    Tfcarikart2_carihar2* f = carikart2_carihar2Ac("C1");
    f->tbListeDizayni->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    EXPECT_EQ(opened, QStringList{});
    // The right is granted while the form is already open, and the second click on that same form
    // succeeds. It must therefore be looked up at each click, not remembered from opening or from
    // the refusal.
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_TNM_LISTDIZ"}, {"YETKI", "E"}});
    f->tbListeDizayni->click();
    EXPECT_EQ(opened, QStringList{"Cari Hareket|L_CARIHAR2|01|L|owner"});
}

} // namespace
