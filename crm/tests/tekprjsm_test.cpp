// The time sheet through its handlers, on the engine of the run: a new sheet and its lines,
// the save's checks in their order, the period, and the lines going with their sheet.
#include "crm/tests/projefirmasi.h"

#include "crm/tekprjsm.h"
#include "framework/datagrid.h"
#include "testing/linekeys.h"

#include <QToolButton>

using namespace vx;
using namespace vxtest_proje;

namespace {

class CalismaSuresi : public ProjeFirmasi {
public:
    CalismaSuresi() { proje(1, "Depo kurulumu"); }
    static void satir(TfTekPrjsm* f, const QVariant& pkodu, const QVariant& prjno, const QVariant& islem, double sure)
    {
        DataSet& d = f->tekprjsh;
        if (d.State() == DataSetState::Browse) d.Append();
        d.FieldByName("PKODU").setValue(pkodu);
        d.FieldByName("PRJNO").setValue(prjno);
        d.FieldByName("PRJISLEMKODU").setValue(islem);
        d.FieldByName("SURE").setValue(sure);
        d.Post();
    }
    RecordCycle::Result kaydet(TfTekPrjsm* f)
    {
        dialogs.clear();
        f->btnpost->click();
        return f->lastSave();
    }
    TfTekPrjsm* yeni()
    {
        TfTekPrjsm* f = TekPrjsmAc(true, false, QString(), nullptr, QString());
        EXPECT_TRUE(f);
        return f;
    }
};

TEST_F(CalismaSuresi, ANewSheetIsSavedWithItsLinesStampedWithItsNumberAndDate)
{
    TfTekPrjsm* f = yeni();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Proje Çalışma Süreleri");
    EXPECT_EQ(f->EkranKodu, "0665");
    EXPECT_EQ(f->ModulKodu, "M_TEKPRJSM");
    ASSERT_EQ(f->tekprjsm.State(), DataSetState::Insert);
    const double no = f->tekprjsm.FieldByName("PRJSMNO").asFloat();
    EXPECT_GT(no, 0);
    EXPECT_EQ(f->tekprjsm.FieldByName("TARIH").asDateTime().date(), QDate(2024, 3, 15));
    // One empty line is waiting, numbered from its counter.
    ASSERT_EQ(f->tekprjsh.State(), DataSetState::Insert);
    const double ilk = f->tekprjsh.FieldByName("PRJSHNO").asFloat();
    EXPECT_GT(ilk, 0);
    satir(f, "P1", 1, "MONTAJ", 4);
    EXPECT_EQ(f->tekprjsh.FieldByName("PRJKOD").asString(), "Depo kurulumu");
    satir(f, "", 0, "", 1.5);
    f->tekprjsm.FieldByName("TARIH").setValue(day(2024, 3, 10));
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(rows("SELECT PRJSHNO - :I, PRJSMNO - :N, PKODU, PRJNO, PRJISLEMKODU, SURE FROM TEKPRJSH ORDER BY PRJSHNO",
                   {{"I", ilk}, {"N", no}}),
              (QStringList{"0|0|P1|1|MONTAJ|4", "1|0||0||1.5"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TEKPRJSH WHERE PRJSMNO=:N AND TARIH=:T", {{"N", no}, {"T", day(2024, 3, 10)}}),
              QStringList{"2"});
    // The lines read back are the ones saved, with the numbers drawn as they were made.
    EXPECT_EQ(f->tekprjsh.RecordCount(), 2);
    f->tekprjsh.First();
    EXPECT_EQ(f->tekprjsh.FieldByName("PRJSHNO").asFloat(), ilk);
}

// The checks run in order; the first that fails stops the save and nothing is written.
TEST_F(CalismaSuresi, TheSaveChecksStopItWithTheirTexts)
{
    const struct {
        const char* ad;
        const char* pkodu;
        double prjno;
        const char* islem;
        bool satirYok;
        QDateTime tarih;
        const char* metin; // the text that ends the last message
    } cases[] = {
        {"no lines", "", 0, "", true, day(2024, 3, 15), "Hareket girilmemiş"},
        {"unknown project", "P1", 99, "MONTAJ", false, day(2024, 3, 15), "Proje no bulunamadı"},
        {"unknown person", "P9", 1, "MONTAJ", false, day(2024, 3, 15), "Kod bulunamadı. Yeni Kayıt?"},
        {"unknown operation", "P1", 1, "SÖKÜM", false, day(2024, 3, 15), "Kod bulunamadı. Yeni Kayıt?"},
        {"outside the period", "P1", 1, "MONTAJ", false, day(2023, 12, 31), "Dönem dışı, işlem yapamazsınız"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        TfTekPrjsm* f = yeni();
        ASSERT_TRUE(f);
        if (c.satirYok) f->tekprjsh.Cancel();
        else {
            dialogs.dropAnswers();
            for (int i = 0; i < 3; ++i) dialogs.answer(mrNo); // the checks as the codes are typed
            satir(f, c.pkodu, c.prjno, c.islem, 2);
            dialogs.dropAnswers();
        }
        f->tekprjsm.FieldByName("TARIH").setValue(c.tarih);
        dialogs.clear();
        dialogs.answer(mrNo);
        f->btnpost->click();
        dialogs.dropAnswers();
        EXPECT_NE(f->lastSave(), RecordCycle::Result::Done);
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_TRUE(dialogs.texts().first().endsWith(QString::fromUtf8(c.metin))) << texts().toStdString();
        EXPECT_EQ(count("TEKPRJSM"), 0);
        EXPECT_EQ(count("TEKPRJSH"), 0);
        EXPECT_EQ(f->tekprjsm.State(), DataSetState::Insert);
        f->btncancel->click();
        delete f;
    }
}

// Saving again replaces the stored lines; a delete takes them, but not outside the period.
TEST_F(CalismaSuresi, LinesAreRewrittenAndDeletedWithTheirSheet)
{
    insert("TEKPRJSM", {{"PRJSMNO", 5}, {"TARIH", day(2024, 3, 1)}});
    saat(51, 1, 3);
    db().exec("UPDATE TEKPRJSH SET PRJSMNO=5");
    insert("TEKPRJSH", {{"PRJSHNO", 52}, {"PRJSMNO", 5}, {"PRJNO", 1}, {"SURE", 2}});
    TfTekPrjsm* f = TekPrjsmAc(false, false, QStringLiteral("PRJSMNO=5"), nullptr, QStringLiteral("1"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->tekprjsh.RecordCount(), 2);
    if (f->tekprjsm.State() == DataSetState::Browse) f->btnedit->click();
    ASSERT_TRUE(f->tekprjsh.Locate("PRJSHNO", 52));
    f->tekprjsh.Delete();
    f->tekprjsh.First();
    f->tekprjsh.Edit();
    f->tekprjsh.FieldByName("SURE").setValue(7);
    f->tekprjsh.Post();
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(rows("SELECT PRJSHNO, SURE FROM TEKPRJSH"), QStringList{"51|7"});

    // Outside the period the sheet stays.
    db().exec("UPDATE TEKPRJSM SET TARIH=:T", {{"T", day(2023, 6, 1)}});
    delete f;
    f = TekPrjsmAc(false, false, QStringLiteral("PRJSMNO=5"), nullptr, QStringLiteral("1"));
    ASSERT_TRUE(f);
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    dialogs.dropAnswers();
    EXPECT_TRUE(dialogs.texts().contains("Dönem dışı, işlem yapamazsınız")) << texts().toStdString();
    EXPECT_EQ(count("TEKPRJSM"), 1);
    EXPECT_EQ(count("TEKPRJSH"), 1);
    delete f;
    db().exec("UPDATE TEKPRJSM SET TARIH=:T", {{"T", day(2024, 6, 1)}});
    f = TekPrjsmAc(false, false, QStringLiteral("PRJSMNO=5"), nullptr, QStringLiteral("1"));
    ASSERT_TRUE(f);
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(count("TEKPRJSM"), 0) << texts().toStdString();
    EXPECT_EQ(count("TEKPRJSH"), 0);
}

// A sheet's lines typed into the grid with the keys: the first into the line the new sheet
// starts with, the second after Insert.
TEST_F(CalismaSuresi, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    TfTekPrjsm* f = yeni();
    ASSERT_TRUE(f);
    f->resize(1000, 600);
    f->show();
    DataGrid& g = *f->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"PKODU", "P1"}, {"PRJNO", "1"}, {"PRJISLEMKODU", "MONTAJ"}, {"SURE", "4"}}));
    EXPECT_EQ(f->tekprjsh.FieldByName("PRJKOD").asString(), "Depo kurulumu");
    ASSERT_TRUE(vx::testing::typeLine(g, {{"PKODU", "P1"}, {"SURE", "1,5"}}));
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(rows("SELECT PKODU, COALESCE(PRJNO, 0), COALESCE(PRJISLEMKODU, ''), SURE FROM TEKPRJSH ORDER BY PRJSHNO"),
              (QStringList{"P1|1|MONTAJ|4", "P1|0||1.5"}));
}

} // namespace
