/*
 * Drives the dialog that edits the address held in a dataset, checking what it writes back and how
 * its keys behave. The fixture leaves an in-memory record in edit state; each test registers a
 * handler for the modal form, then calls fbasadrsorAc, which runs that handler while the dialog is
 * open. Handlers must therefore be in place before the call, and the nested lookup's before the
 * click or key that opens it. The tests then read the dataset, which is back in browse state
 * whether the dialog was accepted or rejected.
 */
#include "reporting/fbasadrsor.h"

#include "core/dataset/dataset.h"
#include "core/tests/businessfixture.h"
#include "framework/fu4list.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

// gtest finds this by argument-dependent lookup, so it has to sit in QString's own global
// namespace; failures then show readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

class AddressChange : public vx::testing::BusinessTest {
protected:
    AddressChange() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "SEMT", "SEHIR"}) {}

    void SetUp() override
    {
        // The apostrophe in the second city would end a quoted SQL literal early if the district
        // lookup pasted the name in unescaped.
        for (const char* c : {"İSTANBUL", "KIR'ŞEHİR"}) insert("SEHIR", {{"SEHIR", QString::fromUtf8(c)}});
        const char* districts[][2] = {{"Kadıköy", "İSTANBUL"}, {"Üsküdar", "İSTANBUL"}, {"Kaman", "KIR'ŞEHİR"},
                                      {"Mucur", "KIR'ŞEHİR"}};
        for (const auto& d : districts) insert("SEMT", {{"SEMT", QString::fromUtf8(d[0])}, {"SEHIR", QString::fromUtf8(d[1])}});
        for (const char* f : {"FIRMA", "ADRES", "SEMT", "SEHIR", "VDAIRE", "VNUMARA"}) adr.addField(QLatin1String(f), u'V', 60);
        adr.Open();
        adr.Edit();
        const QVariantList v{"Özgür İnşaat", "Çamlıca Mah.\nGüneş Sok.", "Üsküdar", "İSTANBUL", "Üsküdar", "222"};
        // Values go in by position, so their order must match the addField calls above.
        for (int i = 0; i < v.size(); ++i) adr.field(i).setValue(v[i]);
        adr.Post();
        // The Post before this stores the values a cancelled dialog falls back to; this second
        // Edit hands the tests a record open for change.
        adr.Edit();
    }
    // The rows the lookup offers; picks the one named, or cancels for none.
    void answerLookup(QStringList& offered, const char* pick)
    {
        // offered is held by reference and refilled when the lookup runs, so the caller's list
        // must outlive it. pick is matched on the district name alone, and the button click then
        // takes the located row.
        dialogs.onModal("Tfu4list", [&offered, pick] {
            DataSet& q = fu4list->qry();
            offered.clear();
            for (q.First(); !q.Eof(); q.Next()) offered << q.FieldByName(QStringLiteral("SEMT")).asString() +
                                                                 QStringLiteral("/") + q.FieldByName(QStringLiteral("SEHIR")).asString();
            if (!pick) return int(mrCancel);
            q.Locate(QStringLiteral("SEMT"), QString::fromUtf8(pick));
            fu4list->ToolButton3Click();
            return int(mrOk);
        });
    }
    MemDataSet adr;
};

} // namespace

TEST_F(AddressChange, DistrictsAreThoseOfTheCityShownEvenWithAQuote)
{
    QStringList offered;
    dialogs.onModal("Tffbasadrsor", [&] {
        Tffbasadrsor& f = *ffbasadrsor;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Adres Değişikliği"));
        EXPECT_EQ(f.edtADRES->toPlainText(), QStringLiteral("Çamlıca Mah.\nGüneş Sok."));
        answerLookup(offered, nullptr);
        f.btnSEMTClick();
        EXPECT_EQ(offered, QStringList({"Kadıköy/İSTANBUL", "Üsküdar/İSTANBUL"}));
        EXPECT_EQ(f.edtSEMT->text(), QStringLiteral("Üsküdar")); // cancelled: unchanged
        // The city changed first narrows the districts; F6 opens the lookup too.
        f.edtSEHIR->setText(QStringLiteral("KIR'ŞEHİR"));
        answerLookup(offered, "Mucur");
        QTest::keyClick(f.edtSEMT, Qt::Key_F6);
        EXPECT_EQ(offered, QStringList({"Kaman/KIR'ŞEHİR", "Mucur/KIR'ŞEHİR"}));
        EXPECT_EQ(f.edtSEMT->text(), QStringLiteral("Mucur"));
        f.edtVNUMARA->setText(QStringLiteral("333"));
        // Enter in the memo closes with OK instead of a new line.
        f.show();
        QTest::keyClick(f.edtADRES, Qt::Key_Return);
        EXPECT_EQ(f.edtADRES->toPlainText(), QStringLiteral("Çamlıca Mah.\nGüneş Sok."));
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        return f.result();
    });
    fbasadrsorAc(adr);
    EXPECT_EQ(adr.State(), DataSetState::Browse);
    EXPECT_EQ(adr.FieldByName("SEMT").asString(), "Mucur");
    EXPECT_EQ(adr.FieldByName("SEHIR").asString(), "KIR'ŞEHİR");
    EXPECT_EQ(adr.FieldByName("VNUMARA").asString(), "333");
}

TEST_F(AddressChange, EscapeCancelsEvenFromTheMemo)
{
    dialogs.onModal("Tffbasadrsor", [&] {
        Tffbasadrsor& f = *ffbasadrsor;
        f.edtFIRMA->setText(QStringLiteral("Değişmeyecek"));
        f.show();
        QTest::keyClick(f.edtADRES, Qt::Key_Escape);
        EXPECT_EQ(f.result(), int(QDialog::Rejected));
        return f.result();
    });
    fbasadrsorAc(adr);
    EXPECT_EQ(adr.State(), DataSetState::Browse);
    EXPECT_EQ(adr.FieldByName("FIRMA").asString(), "Özgür İnşaat");
}
