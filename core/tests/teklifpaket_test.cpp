#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "core/tests/conversionfixture.h"
#include "core/u4teklifpaket.h"

using namespace vx;
using vx::testing::day;

namespace {

class QuotationPackageTest : public vx::testing::ConversionTest {
protected:
    // The installed functions hold references to a form that is local to the test body and is gone
    // by now, so the seams must not keep them for the next test.
    void TearDown() override
    {
        formOpenerSeam().reset();
        formObjectSeam().reset();
    }

    // The quotation form as it stands in for the real one: header and line tables with
    // the fields of TEKLIF and TEKHAR, opened on a new record.
    struct StandIn : QObject, QuotationFormAccess {
        DataSet teklif, tekhar;
        QStringList calls;
        QuotationForm quotationForm() override { return QuotationForm{&teklif, &tekhar}; }
    };
    void installForm(StandIn& form)
    {
        for (const auto& [d, table] : {std::pair<DataSet*, const char*>{&form.teklif, "TEKLIF"}, {&form.tekhar, "TEKHAR"}}) {
            for (const FieldDef& f : readFieldDefs(db(), table)) d->addField(f.name, f.type(), f.width);
            d->Open();
        }
        // Only the header gets a new record; the line table stays empty for the code under test to
        // fill.
        form.teklif.Append();
        // What the opener hands back only stands for the opened form: the object seam reads it.
        QWidget* const opened = reinterpret_cast<QWidget*>(&form);
        // Each opening is noted as one text with its options, so a test can check in one
        // comparison both that the form was opened once and how.
        formOpenerSeam().install([&form, opened](const QString& formClass, const FormOptions& o) -> QWidget* {
            form.calls << QStringLiteral("%1 %2 %3 '%4' '%5' '%6' %7 %8 [%9]")
                              .arg(formClass)
                              .arg(o.sorgu)
                              .arg(o.yeni)
                              .arg(o.filtre, o.liste, o.kod)
                              .arg(o.owner ? "owner" : "none", o.tur, o.ek.keys().join(u','));
            return opened;
        });
        // Any widget other than the one the opener returned gives no form.
        formObjectSeam().install([&form, opened](QWidget* w) -> QObject* { return w == opened ? &form : nullptr; });
    }
    // Rows count from 0 here, while RecNo() counts from 1.
    QVariant lineValue(const DataSet& d, int row, const char* field)
    {
        return d.rowValue(row, d.FieldByName(QLatin1String(field)));
    }
};

} // namespace

TEST_F(QuotationPackageTest, ComponentsShareThePackageLineByTheirShares)
{
    // STOKTIPI decides what is a package: S1 has a component row too, but with type S it must not
    // be opened.
    fill("STOK", {{"STOKKOD", "P1"}, {"STOKTIPI", "P"}});
    fill("STOK", {{"STOKKOD", "S1"}, {"STOKTIPI", "S"}});
    // MIKTAR is the quantity per package and ORAN the share of the money. For 2 packages A1 gets 2
    // * 3 = 6 pieces and 200 * 0.25 = 50 of TUTAR. A2 has quantity 0 and must not lead to a
    // division by zero.
    fill("STOKPAKET", {{"STOKKOD", "P1"}, {"ALTSTOKKOD", "A1"}, {"MIKTAR", 3.0}, {"ORAN", 0.25}});
    fill("STOKPAKET", {{"STOKKOD", "P1"}, {"ALTSTOKKOD", "A2"}, {"MIKTAR", 0.0}, {"ORAN", 0.75}});
    fill("STOKPAKET", {{"STOKKOD", "S1"}, {"ALTSTOKKOD", "A3"}, {"MIKTAR", 1.0}, {"ORAN", 1.0}});
    fill("TEKHAR", {{"REFNO", 1}, {"FISNO", 5}, {"STOKKOD", "P1"}, {"MIKTAR", 2.0}, {"FIYAT", 100.0}, {"NETFIYAT", 90.0},
                    {"NETFIYATD", 3.0}, {"TUTAR", 200.0}, {"TUTARTL", 200.0}, {"INDIRIM", 20.0}, {"INDIRIMD", 0.5},
                    {"NETTUTAR", 180.0}, {"NETTUTARD", 6.0}});
    fill("TEKHAR", {{"REFNO", 2}, {"FISNO", 5}, {"STOKKOD", "S1"}});
    fill("TEKHAR", {{"REFNO", 3}, {"FISNO", 6}, {"STOKKOD", "P1"}});
    // Taken before the call, to show later that the package line itself is not changed and to
    // compare the copied fields.
    const Row before = row("TEKHAR", "REFNO", 1);

    {
        Transaction t(db());
        u4TeklifPaketAc(5);
        t.commit();
    }
    const QList<Row> parts = rows("TEKHAR", "REFNOK=1", "REFNO");
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(count("TEKHAR"), 5) << "no lines for a product that is no package, nor for another quotation";
    // The unit price is the share divided by the quantity per package: 100 * 0.25 / 3 is about
    // 8.33, and 6 of those give the 50 in TUTAR. REFNO goes on after the highest one in the table,
    // 3.
    expectValues(parts[0], {{"REFNO", 4.0}, {"FISNO", 5.0}, {"STOKKOD", "A1"}, {"MIKTAR", 6.0},
                            {"FIYAT", 100 * 0.25 / 3}, {"NETFIYAT", 90 * 0.25 / 3}, {"NETFIYATD", 3 * 0.25 / 3},
                            {"TUTAR", 50.0}, {"TUTARTL", 50.0}, {"INDIRIM", 5.0}, {"INDIRIMD", 0.125},
                            {"NETTUTAR", 45.0}, {"NETTUTARD", 1.5}, {"MAHAL", {}}, {"TEKGRUP", {}}, {"PRJNO", {}}});
    expectCopied(parts[0], before, {"FISTURU", "TARIH", "BIRIM", "DOVKOD", "KDV", "ISKONTO", "ISKONTO2", "ISKONTO3",
                                    "OZELKOD", "FOZELKOD", "ACIKLAMA", "MD", "KDVDAH", "FATTAR", "SIPTAR", "TESLIMTAR",
                                    "ODEMETAR"});
    // A component without a quantity keeps its share of the amounts and no unit price.
    expectValues(parts[1], {{"STOKKOD", "A2"}, {"MIKTAR", 0.0}, {"FIYAT", 0.0}, {"NETFIYAT", 0.0}, {"NETFIYATD", 0.0},
                            {"TUTAR", 150.0}, {"NETTUTARD", 4.5}});
    const Row after = row("TEKHAR", "REFNO", 1);
    EXPECT_EQ(after.values, before.values) << "the package line stays as it was";
    // The counter has to end on the last number given out, 5, or the next line would get a number
    // already in use.
    EXPECT_EQ(counter("TEKHARREFNO"), 5);

    // A quotation without packages gets nothing.
    u4TeklifPaketAc(7);
    EXPECT_EQ(count("TEKHAR"), 5);
}

TEST_F(QuotationPackageTest, MergedQuotationTakesEveryListedQuotationsLines)
{
    // Quotation 1 has its own document number and revision fields, so the test can tell that these
    // are reset and not copied with the header.
    fill("TEKLIF", {{"FISNO", 1}, {"TEKLIFKONU", "Bina A"}, {"KODU", "C1"}, {"EVRAKNO", "T-1"}, {"REVIZYON", "E"},
                    {"REVNO", "2"}});
    fill("TEKLIF", {{"FISNO", 2}, {"TEKLIFKONU", "Bina B"}, {"KODU", "C2"}});
    fill("TEKHAR", {{"REFNO", 11}, {"REFNOK", 0}, {"FISNO", 1}, {"STOKKOD", "S11"}, {"MAHAL", "Salon"}});
    fill("TEKHAR", {{"REFNO", 12}, {"REFNOK", 0}, {"FISNO", 1}, {"STOKKOD", "S12"}, {"MAHAL", "O'Brien"}});
    fill("TEKHAR", {{"REFNO", 21}, {"REFNOK", 0}, {"FISNO", 2}, {"STOKKOD", "S21"}, {"MAHAL", "Mutfak"}});
    // A package component made by a save: the new quotation's save makes it again.
    fill("TEKHAR", {{"REFNO", 13}, {"FISNO", 1}, {"STOKKOD", "PARCA"}, {"REFNOK", 12}});
    StandIn form;
    installForm(form);

    // The list sets the order of the lines, so those of quotation 2 come first, while the last
    // argument names the quotation that supplies the header.
    u4YeniTeklifOlustur({"2", "1"}, {}, nullptr, true, 1);
    ASSERT_EQ(form.calls, QStringList{"Tfteklif 0 1 '' '' '' none Verilen []"});
    EXPECT_TRUE(dialogs.texts().isEmpty());
    const Row header = row("TEKLIF", "FISNO", 1);
    for (const char* c : {"KODU", "TEKLIFKONU", "GENTOP", "TESLIMTAR", "HAZIRLAYAN"}) {
        SCOPED_TRACE(c);
        // The form's value is converted to the column's type first, so that a difference in type
        // alone does not fail the comparison.
        EXPECT_EQ(Row::as(form.teklif.FieldByName(c).value(), header.defs.value(c)), header[c]);
    }
    // The number and date stay empty, and the document number and revision fields start afresh
    // despite the T-1, E and 2 of the source.
    EXPECT_TRUE(form.teklif.FieldByName("FISNO").isNull());
    EXPECT_TRUE(form.teklif.FieldByName("TARIH").isNull());
    EXPECT_EQ(form.teklif.FieldByName("EVRAKNO").asString(), "-");
    EXPECT_EQ(form.teklif.FieldByName("REVIZYON").asString(), "H");
    EXPECT_EQ(form.teklif.FieldByName("REVNO").asString(), "");

    ASSERT_EQ(form.tekhar.RecordCount(), 3);
    EXPECT_EQ(form.tekhar.RecNo(), 1);
    // When merging, the location of a line becomes the subject of its quotation, so Salon turns
    // into Bina A.
    const struct {
        const char* stok;
        const char* mahal;
    } want[] = {{"S21", "Bina B"}, {"S11", "Bina A"}, {"S12", "Bina A"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lineValue(form.tekhar, i, "STOKKOD").toString(), want[i].stok);
        EXPECT_EQ(lineValue(form.tekhar, i, "MAHAL").toString(), want[i].mahal);
    }
    EXPECT_EQ(lineValue(form.tekhar, 1, "NETTUTARD").toDouble(), row("TEKHAR", "REFNO", 11)["NETTUTARD"].toDouble());
    EXPECT_EQ(count("TEKLIF"), 2) << "the form saves the new quotation";
}

TEST_F(QuotationPackageTest, SplitQuotationTakesTheChosenLocations)
{
    fill("TEKLIF", {{"FISNO", 1}, {"TEKLIFKONU", "Bina A"}});
    fill("TEKHAR", {{"REFNO", 11}, {"REFNOK", 0}, {"FISNO", 1}, {"STOKKOD", "S11"}, {"MAHAL", "Salon"}});
    fill("TEKHAR", {{"REFNO", 12}, {"REFNOK", 0}, {"FISNO", 1}, {"STOKKOD", "S12"}, {"MAHAL", "O'Brien"}});
    fill("TEKHAR", {{"REFNO", 13}, {"REFNOK", 0}, {"FISNO", 1}, {"STOKKOD", "S13"}, {"MAHAL", "Mutfak"}});
    StandIn form;
    installForm(form);
    // Locations match regardless of case, so "salon" finds Salon, and the quote in O'Brien must
    // not break the selection. Lines keep their source order, not that of the list, and without
    // merging they keep their own location.
    u4YeniTeklifOlustur({"1"}, {"O'Brien", "salon"}, nullptr, false, 1);
    ASSERT_EQ(form.tekhar.RecordCount(), 2);
    EXPECT_EQ(lineValue(form.tekhar, 0, "MAHAL").toString(), "Salon");
    EXPECT_EQ(lineValue(form.tekhar, 1, "MAHAL").toString(), "O'Brien");
}

TEST_F(QuotationPackageTest, NewQuotationRefusals)
{
    fill("TEKLIF", {{"FISNO", 1}});
    // No form is installed yet, so opening fails and the user gets a message.
    u4YeniTeklifOlustur({"1"}, {}, nullptr, false, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{"Yeni teklif oluşturulamadı"}) << "no quotation form";

    StandIn form;
    installForm(form);
    dialogs.clear();
    // Quotation 9 does not exist. The header is looked up before the form is opened, so no empty
    // form is left on the screen.
    u4YeniTeklifOlustur({"1"}, {}, nullptr, false, 9);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Üst bilgilerin alınacağı teklif silinmiş, lütfen yeni bir teklif seçiniz."});
    EXPECT_TRUE(form.calls.isEmpty());
}
