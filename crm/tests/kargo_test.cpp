// Shipment tracking and its revision copies, on the engine of the run.
#include "core/dataset/dbdataset.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "crm/kargo.h"
#include "crm/registerforms.h"
#include "framework/datagrid.h"
#include "reporting/mrs.h"
#include "testing/formcleanup.h"

#include <QToolButton>

using namespace vx;

namespace {

// Runs the shipment window Kargo Takibi and its report against a test database and checks what
// reaches the KARGO and KARGO_LOG tables. The constructor sets up the tables, the delivered layout
// rows, the user and the registered forms before a test opens a window through kargoAc(). The
// tests then drive the window as a user would, through its fields, buttons and double click, and
// compare the stored rows. Dialog answers and the query screen are scripted beforehand, because
// the window asks for them while a click or an opening call is still running.
class Kargo : public vx::testing::BusinessTest {
public:
    Kargo()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KART", "KARGO"})
    {
        // The base list creates KARGO but not its revision table, so that one is derived here from
        // the KARGO definition; kopyalar() reads it as KARGO_LOG.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "KARGO")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0986'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_KARGO'");
        scope.user("99");
        registerCrmForms();
    }
    // Tests leave their windows open. A derived destructor runs before its base, so the windows go
    // while the base fixture still stands.
    ~Kargo() override { vx::testing::deleteWindows<TfBaseFormDBM>(); }
    QStringList kopyalar()
    {
        // Ordering by LOGREFNO makes the list comparable as a sequence; each entry reads like
        // "U|7|ilk" for type, shipment number and text.
        return rows("SELECT LOGTIP, REFNO, ACIKLAMA FROM KARGO_LOG ORDER BY LOGREFNO");
    }
};

// A new shipment takes its defaults; saved it leaves an "I" copy, each later save a "U" copy
// of the version before the change, the delete a "D" copy.
TEST_F(Kargo, EveryChangeLeavesItsRevisionCopy)
{
    TfKargo* f = kargoAc({.yeni = true, .ek = {{"Deger", "deger"}}});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Kargo Takibi");
    EXPECT_EQ(f->Deger, "deger");
    ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
    // The number is already there in Insert state, before any save, and the later expectations are
    // built from it.
    const double no = f->dSet.FieldByName("REFNO").asFloat();
    EXPECT_GT(no, 0);
    const struct {
        const char* field;
        const char* expected;
    } varsayilan[] = {{"FISTURU", "Gönderilen Kargo"}, {"ODEME", "Peşin Ödeme"}, {"KAPALI", "H"}, {"ODENDIMI", "H"}};
    for (const auto& v : varsayilan) EXPECT_EQ(f->dSet.FieldByName(v.field).asString(), v.expected) << v.field;
    EXPECT_EQ(f->dSet.FieldByName("TARIH").asDateTime().date(), session().OturumTarihi.date());

    f->dSet.FieldByName("ACIKLAMA").setValue("ilk");
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    // QString::number on a double keeps six significant digits, so the text matches the stored
    // number up to 999999; 1234567 would become "1.23457e+06".
    const QString n = QString::number(no);
    EXPECT_EQ(rows("SELECT REFNO, FISTURU, ODEME, KAPALI, ODENDIMI, ACIKLAMA FROM KARGO"),
              QStringList{n + "|Gönderilen Kargo|Peşin Ödeme|H|H|ilk"});
    EXPECT_EQ(kopyalar(), QStringList{"I|" + n + "|ilk"});

    for (const char* metin : {"ikinci", "üçüncü"}) {
        f->btnedit->click();
        f->dSet.FieldByName("ACIKLAMA").setValue(metin);
        f->btnpost->click();
        ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    }
    // Saving "ikinci" logs "ilk" and saving "üçüncü" logs "ikinci", so the current text is not in
    // the log yet. "ilk" appears twice, once from the insert and once as the version before the
    // first change.
    EXPECT_EQ(kopyalar(), (QStringList{"I|" + n + "|ilk", "U|" + n + "|ilk", "U|" + n + "|ikinci"}));

    // The answer has to be queued before the click, since the delete question is asked inside it.
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(dialogs.lastText(), "Kayıt silinecek?");
    EXPECT_EQ(count("KARGO"), 0);
    // The D copy holds "üçüncü", the last saved version, which no earlier copy had recorded.
    EXPECT_EQ(kopyalar(),
              (QStringList{"I|" + n + "|ilk", "U|" + n + "|ilk", "U|" + n + "|ikinci", "D|" + n + "|üçüncü"}));
}

// A save that fails leaves no copy behind.
TEST_F(Kargo, AFailedSaveLeavesNoCopy)
{
    insert("KARGO", {{"REFNO", 5}, {"FISTURU", "Gelen Kargo"}, {"ACIKLAMA", "eski"}});
    TfKargo* f = kargoAc({.filtre = "REFNO=:REFNO", .parametreler = {{"REFNO", 5}}});
    ASSERT_TRUE(f);
    f->DBGrid1DblClick();
    ASSERT_EQ(f->dSet.State(), DataSetState::Edit);
    f->dSet.FieldByName("ACIKLAMA").setValue("yeni");
    // Another user's delete meanwhile: the save is refused and rolled back whole.
    db().exec("DELETE FROM KARGO WHERE REFNO=5");
    f->btnpost->click();
    EXPECT_NE(f->lastSave(), RecordCycle::Result::Done);
    EXPECT_EQ(count("KARGO_LOG"), 0);
    // Still 0: the refused save did not put the deleted row back.
    EXPECT_EQ(count("KARGO"), 0);
}

// From the menu the query screen comes first; cancelled, nothing opens.
TEST_F(Kargo, TheQueryScreenComesFirst)
{
    insert("KARGO", {{"REFNO", 1}, {"FISTURU", "Gelen Kargo"}});
    insert("KARGO", {{"REFNO", 2}, {"FISTURU", "Gönderilen Kargo"}});
    QStringList asked;
    bool accept = false;
    // The lambda captures `accept` by reference, so changing it later changes the answer without
    // installing a new handler. It fills `where` even when it refuses, which shows that the return
    // value decides whether the window opens.
    auto screen = queryScreenSeam().scoped([&](const QString& table, const QString& caption, QString& where, QString&) {
        asked << table + u'|' + caption;
        where = QStringLiteral("FISTURU='Gelen Kargo'");
        return accept;
    });
    EXPECT_EQ(kargoAc({.sorgu = true}), nullptr);
    EXPECT_EQ(asked, QStringList{"KARGO|Kargo Takibi Sorgu Ekranı"});
    accept = true;
    TfKargo* f = kargoAc({.sorgu = true});
    ASSERT_TRUE(f);
    // The filter from the query screen leaves shipment 1 of the two.
    ASSERT_EQ(f->qry->RecordCount(), 1);
    EXPECT_EQ(f->qry->rowValue(0, f->qry->FieldByName("REFNO")).toInt(), 1);
}

// The shipment list (menu "301705") shows the shipments saved here with their firms.
TEST_F(Kargo, TheShipmentReportListsTheSavedShipments)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'R_KARGO_MRS'");
    insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu Ltd"}});
    // The second shipment has an empty firm code. It must still be listed, so the report may not
    // drop shipments without a matching KART row.
    for (const char* kodu : {"C1", ""}) {
        TfKargo* f = kargoAc({.yeni = true});
        ASSERT_TRUE(f);
        f->dSet.FieldByName("KODU").setValue(QString::fromLatin1(kodu));
        f->btnpost->click();
        ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
        delete f;
    }
    std::unique_ptr<Tfmrs> r(mrsshwAc("R_KARGO_MRS", "M_KARGO_MRS"));
    ASSERT_TRUE(r);
    r->tbListeClick();
    ASSERT_EQ(r->qSorgu->RecordCount(), 2);
    QStringList firmalar;
    // Searching all cells keeps the check independent of the column order in the layout. One hit
    // over both rows means that the firm name appears for C1 and not for the shipment without a
    // code.
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < r->cxGrid1->model()->columnCount(); ++c)
            if (r->cxGrid1->model()->cellText(row, c) == "Anadolu Ltd") firmalar << "Anadolu Ltd";
    EXPECT_EQ(firmalar, QStringList{"Anadolu Ltd"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
}

} // namespace
