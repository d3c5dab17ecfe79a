#include "framework/datagrid.h"
#include "ledger/mhfaturagiris.h"
#include "ledger/tests/voucherform.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace vx;

namespace {

// An invoice row as typed: the counter account (default: the new row's own), the amount
// with VAT, the net and the VAT accounts.
struct Fatura {
    const char* hesap;
    double kdvli;
    const char* hesap2;
    const char* hesap3;
};

class InvoiceEntry : public vx::testing::VoucherForm {
protected:
    InvoiceEntry()
    {
        param("KDV", " 18 ");
        accounts({"191", "191.01", "391", "391.01", "770", "770.01"});
    }
    static void typeIn(DataSet& d, const char* field, const QVariant& v)
    {
        if (d.State() == DataSetState::Browse) d.Edit();
        d.FieldByName(QLatin1String(field)).setValue(v);
    }
    static TfmhFaturaGiris* dialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfmhFaturaGiris*>(w)) return d;
        return nullptr;
    }
    // "Fatura Girişi" from the voucher's menu; `fill` types into the dialog, then "Tamam"
    // (or "Çıkış" when `ok` is false).
    void enter(const std::function<void(TfmhFaturaGiris&)>& fill, bool ok = true)
    {
        dialogs.onModal("TfmhFaturaGiris", [fill, ok] {
            TfmhFaturaGiris* d = dialog();
            if (!d) return 0;
            fill(*d);
            (ok ? d->ToolButton1 : d->ToolButton3)->click();
            return d->result();
        });
        form->FaturaGirii1->trigger();
    }
    static void rows(TfmhFaturaGiris& d, const std::vector<Fatura>& faturalar)
    {
        bool ilk = true;
        for (const Fatura& f : faturalar) {
            if (!ilk) d.addInvoiceRow();
            ilk = false;
            if (f.hesap) typeIn(d.fatura, "HESAP", f.hesap);
            typeIn(d.fatura, "KDVTUTAR", f.kdvli);
            typeIn(d.fatura, "HESAP2", f.hesap2);
            typeIn(d.fatura, "HESAP3", f.hesap3);
        }
    }
};

QString row(const DataSet& d)
{
    return QStringLiteral("%1|%2|%3")
        .arg(d.FieldByName("KDVTUTAR").asFloat())
        .arg(d.FieldByName("KDVSTUTAR").asFloat())
        .arg(d.FieldByName("KDVTUTARI").asFloat());
}

// The split of one row as each amount or the rate is typed: gross | net | VAT afterwards.
TEST_F(InvoiceEntry, EachTypedAmountSplitsTheRow)
{
    ASSERT_TRUE(open());
    start("54");
    TfmhFaturaGiris d(*form, "54");
    d.FormShow();
    ASSERT_EQ(d.fatura.RecordCount(), 1); // the first row, shown with its defaults
    EXPECT_EQ(d.fatura.FieldByName("KDV").asFloat(), 18); // the parameter, trimmed
    EXPECT_EQ(d.fatura.FieldByName("HESAP").asString(), ""); // a journal voucher has no cash default

    const struct {
        double rate;
        const char* before; // typed first, when set
        double beforeValue;
        const char* field;
        double typed;
        const char* expected;
        const char* says;
    } cases[] = {
        {18, nullptr, 0, "KDVTUTAR", 118, "118|100|18", nullptr},
        {18, nullptr, 0, "KDVSTUTAR", 100, "118|100|18", nullptr},
        {18, nullptr, 0, "KDVTUTARI", 18, "118|100|18", nullptr},
        {8, nullptr, 0, "KDVTUTAR", 100, "100|92.59|7.41", nullptr},
        {18, "KDVTUTAR", 118, "KDV", 8, "0|0|0", nullptr}, // a rate change clears the row
        {0, nullptr, 0, "KDVTUTAR", 50, "50|50|0", nullptr},
        {0, nullptr, 0, "KDVSTUTAR", 50, "50|50|0", nullptr},
        {0, "KDVTUTAR", 50, "KDVTUTARI", 5, "50|50|0", "KDV oranı 0 iken KDV tutarı girilemez"},
        {-100, nullptr, 0, "KDVTUTAR", 10, "0|0|0", "KDV oranı -100 iken KDV'li tutar girilemez"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " " << c.field << " " << c.typed);
        d.addInvoiceRow();
        typeIn(d.fatura, "KDV", c.rate);
        if (c.before) typeIn(d.fatura, c.before, c.beforeValue);
        dialogs.clear();
        typeIn(d.fatura, c.field, c.typed);
        EXPECT_EQ(row(d.fatura), c.expected);
        EXPECT_EQ(dialogs.texts(), c.says ? QStringList{QString::fromUtf8(c.says)} : QStringList{});
    }
}

// The account columns: a posting-level code of the chart; a cash account only as the
// counter account of a cash voucher; a refusal clears the column typed, not another.
TEST_F(InvoiceEntry, AccountColumnsTakePostingCodesAndKeepCashToTheCounterAccount)
{
    ASSERT_TRUE(open());
    start("52");
    TfmhFaturaGiris d(*form, "52");
    d.FormShow();
    EXPECT_EQ(d.fatura.FieldByName("HESAP").asString(), "100.01");
    EXPECT_EQ(d.cmb_HESAPCustomDlg("HESAP"), "0");
    EXPECT_EQ(d.cmb_HESAPCustomDlg("HESAP2"), "2");
    EXPECT_EQ(d.cmb_HESAPCustomDlg("HESAP3"), "2");
    typeIn(d.fatura, "HESAP2", "600.01");
    typeIn(d.fatura, "HESAP3", "600");
    EXPECT_EQ(dialogs.texts(), QStringList{"Alt seviye hesap kodu giriniz\r\n600"});
    EXPECT_EQ(d.fatura.FieldByName("HESAP3").asString(), "");
    EXPECT_EQ(d.fatura.FieldByName("HESAP2").asString(), "600.01");
    EXPECT_EQ(d.fatura.FieldByName("HESAP").asString(), "100.01");
    dialogs.clear();
    typeIn(d.fatura, "HESAP3", "100.01");
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen kasa hesabı seçmeyiniz"});
    EXPECT_EQ(d.fatura.FieldByName("HESAP3").asString(), "");
    dialogs.clear();
    typeIn(d.fatura, "HESAP", "100.01");
    typeIn(d.fatura, "HESAP3", "391.01");
    EXPECT_EQ(dialogs.texts(), QStringList{});

    // A journal voucher takes any posting account anywhere.
    TfmhFaturaGiris j(*form, "54");
    j.FormShow();
    EXPECT_EQ(j.cmb_HESAPCustomDlg("HESAP"), "2");
    typeIn(j.fatura, "HESAP2", "100.01");
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(j.fatura.FieldByName("HESAP2").asString(), "100.01");
}

// "Tamam" for each voucher type: the cash line of a cash voucher takes the total, then each
// invoice gives its lines; what the voucher held before stays.
TEST_F(InvoiceEntry, OkAppendsTheLinesOfEachVoucherType)
{
    const struct {
        const char* type;
        std::function<void(InvoiceEntry&)> before;
        std::vector<Fatura> invoices;
        QStringList expected;
    } cases[] = {
        {"52", [](InvoiceEntry& t) { t.type("BORC", 50); },
         {{nullptr, 118, "600.01", "391.01"}, {nullptr, 236, "600.01", "391.01"}},
         {"100.01|404|0", "600.01|0|100", "391.01|0|18", "600.01|0|200", "391.01|0|36"}},
        // Without a line the cash line comes from the last invoice's counter account.
        {"52", [](InvoiceEntry& t) { t.lines().Cancel(); }, {{nullptr, 118, "600.01", "391.01"}},
         {"100.01|118|0", "600.01|0|100", "391.01|0|18"}},
        {"53", [](InvoiceEntry& t) { t.type("ALACAK", 10); }, {{nullptr, 118, "770.01", "191.01"}},
         {"100.01|0|128", "770.01|100|0", "191.01|18|0"}},
        {"54",
         [](InvoiceEntry& t) {
             t.type("HESAPKODU", "320.01");
             t.type("ALACAK", 7);
         },
         {{"120.01", 118, "600.01", "391.01"}, {"120.01", 59, "600.01", "391.01"}},
         {"320.01|0|7", "120.01|118|0", "600.01|0|100", "391.01|0|18", "120.01|59|0", "600.01|0|50", "391.01|0|9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        delete form.data();
        ASSERT_TRUE(open());
        start(c.type);
        c.before(*this);
        dialogs.clear();
        enter([&c](TfmhFaturaGiris& d) { rows(d, c.invoices); });
        EXPECT_EQ(dialogs.texts(), QStringList{});
        EXPECT_EQ(screenLines(), c.expected);
    }
}

// Enter in a cell takes the value, posts the row and moves to the next column (after the
// last back to the first); Down on the last row starts the next invoice.
TEST_F(InvoiceEntry, EnterMovesAlongTheRowAndDownStartsTheNextInvoice)
{
    ASSERT_TRUE(open());
    start("54");
    TfmhFaturaGiris d(*form, "54");
    d.FormShow();
    d.show();
    QAbstractItemView* v = d.cxGrid1->view();
    // Types into a cell as the user does and leaves it with Enter.
    const auto enterIn = [&](const char* field, const QString& text) {
        v->setFocus();
        v->setCurrentIndex(v->model()->index(0, d.cxGrid1->columnOf(field)));
        QTest::keyClick(v, Qt::Key_F2);
        QWidget* editor = d.cxGrid1->cellEditor();
        ASSERT_NE(editor, nullptr) << field;
        QWidget* input = editor->focusProxy() ? editor->focusProxy() : editor;
        if (!text.isEmpty()) {
            QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(input, text);
        }
        QTest::keyClick(input, Qt::Key_Return);
    };
    enterIn("KDVTUTAR", "118");
    EXPECT_EQ(d.fatura.State(), DataSetState::Browse);
    EXPECT_EQ(row(d.fatura), "118|100|18");
    EXPECT_EQ(v->currentIndex().column(), d.cxGrid1->columnOf("KDVTUTAR") + 1);
    enterIn("KDVTUTARI", QString());
    EXPECT_EQ(v->currentIndex().column(), 0);
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(d.fatura.RecordCount(), 2);
    EXPECT_EQ(d.fatura.RecNo(), 2);
    EXPECT_EQ(v->model()->rowCount(), 2);
    EXPECT_EQ(d.fatura.FieldByName("KDV").asFloat(), 18);
    EXPECT_EQ(d.fatura.FieldByName("KDVTUTAR").asFloat(), 0);
}

// A saved voucher is taken into edit; its saved form holds the lines; "Çıkış" adds nothing.
TEST_F(InvoiceEntry, TheLinesAreSavedWithTheVoucherAndExitAddsNothing)
{
    ASSERT_TRUE(open());
    start("53");
    enter([](TfmhFaturaGiris& d) { rows(d, {{nullptr, 118, "770.01", "191.01"}}); });
    save();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(stored(), (QStringList{"1|100.01|1|0|118|53", "2|770.01|0|100|0|53", "3|191.01|0|18|0|53"}));

    enter([](TfmhFaturaGiris& d) { rows(d, {{nullptr, 236, "770.01", "191.01"}}); }, false);
    EXPECT_EQ(screenLines(), (QStringList{"100.01|0|118", "770.01|100|0", "191.01|18|0"}));
    // Offered only for cash and journal vouchers.
    form->btncancel->click();
    start("55");
    bool opened = false;
    dialogs.onModal("TfmhFaturaGiris", [&opened] {
        opened = true;
        return 0;
    });
    form->FaturaGirii1->trigger();
    EXPECT_FALSE(opened);
}

} // namespace
