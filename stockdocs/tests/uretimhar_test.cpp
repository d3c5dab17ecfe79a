// The stock-document form through its opener and handlers, on the engine of the run.
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "testing/formopening.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "core/sistembakim.h"
#include "core/u4liste.h"
#include "framework/u4listac.h"
#include "stockdocs/belgesahibi.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "stockdocs/tests/stokbelgesi.h"
#include "testing/linekeys.h"

#include <QHeaderView>
#include <QAction>
#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <stdexcept>

using namespace vx;
using vx::testing::day;

namespace {

using namespace vxtest_stokbelgesi;

// --- Opening -------------------------------------------------------------------------------

struct Acilis {
    // The kind and screen go to the opener; the remaining members are what the opened form must
    // show.
    const char *kind, *screen, *title, *module, *print, *printCaption;
    // Stands for both the discounts page and the VAT withholding button, which appear together on
    // the invoice kinds.
    bool pages;
    int headerHeight = 177; // the base form's
    bool vatColumns = true;
};

// Opens each kind through its query screen and compares the form with the row of the table. Each
// form is deleted at the end of its pass, so the next one starts from nothing.
TEST_F(StokBelgesi, EachMenuKindOpensItsListWithItsRightsLayoutAndPrintKey)
{
    const Acilis cases[] = {
        {"03", "0050", "Alış", "M_FAT_ALIS", "F_FAT1", "Fat.Yazdır", true},
        {"04", "0050", "Satış", "M_FAT_SATIS", "F_FAT1", "Fat.Yazdır", true},
        {"07", "0050", "İade alınan", "M_FAT_IADEAL", "F_FAT1", "Fat.Yazdır", true},
        {"08", "0050", "İade verilen", "M_FAT_IADEVER", "F_FAT1", "Fat.Yazdır", true},
        {"09", "0050", "Konsinye giriş", "M_FAT_KONSGIR", "F_FAT1", "Fat.Yazdır", true},
        {"10", "0050", "Konsinye çıkış", "M_KONSCIK", "F_FAT1", "Fat.Yazdır", true},
        {"01", "0051", "Üretim işlem", "M_URETIM_FISLERI", "F_UREISLEM", "Fiş Yazdır", false, 250, false},
        {"05", "0052", "İç sarf", "M_MALZEME_SARF_FISI", "F_SARFFISI", "Fiş Yazdır", false, 180, false},
        {"13", "0059", "Sayım", "M_SAYIM_FISLERI", "F_SAYIM", "Fiş Yazdır", false},
        {"14", "0048", "Depo Transfer", "M_DEPO_TRANSFER", "F_DEPOTRANS", "Fiş Yazdır", false, 180},
        {"15", "0044", "Raf Transfer", "M_RAF_TRANSFER", "F_FAT1", "Fat.Yazdır", false, 180},
    };
    belge(200, "Alış", "A-1", "C1");
    belge(201, "Depo Transfer", "T-1", "");
    for (const Acilis& c : cases) {
        SCOPED_TRACE(c.kind);
        QStringList asked;
        // Stands in for the user at the query screen: no condition, 50 rows, accepted. The 50 must
        // turn up in SorguTop below.
        auto screen = queryScreenSeam().scoped([&](const QString& table, const QString& caption, QString& w, QString& t) {
            asked << table + u':' + caption;
            w.clear();
            t = QStringLiteral("50");
            return true;
        });
        form = furetimharAc(c.kind, c.screen, false, 0, QString(), true, nullptr);
        ASSERT_TRUE(form);
        EXPECT_EQ(asked, QStringList{QStringLiteral("STKFIS:") + c.title + " Sorgu Ekranı"});
        EXPECT_EQ(form->FisTuruAdi, c.title);
        EXPECT_EQ(form->ModulKodu, c.module);
        EXPECT_EQ(form->SorguTop, "50");
        // The kind is a fixed filter of the list, kept apart from the condition typed in the query
        // screen.
        EXPECT_EQ(form->SabitFiltre, QStringLiteral("FISTURU='") + c.title + "'");
        EXPECT_EQ(form->YaziciKodu, c.print);
        EXPECT_EQ(form->FaturaYazdir1->text(), c.printCaption);
        EXPECT_EQ(form->windowTitle(), c.title);
        EXPECT_EQ(form->PageGiris->isTabVisible(form->PageGiris->indexOf(form->tsIndirimler)), c.pages);
        EXPECT_EQ(form->btnKdvTevkifati->isHidden(), !c.pages);
        // The stock count screen is the one without a button for a new document.
        EXPECT_EQ(form->btnyeni->isHidden(), QString(c.screen) == "0059");
        EXPECT_EQ(form->pnlArzGirisZemin->minimumHeight(), c.headerHeight);
        EXPECT_EQ(form->btnAlternatifStok->isHidden(), QString(c.screen) != "0048" && QString(c.screen) != "0051");
        // Not each layout has these columns; where one is missing there is nothing to be hidden.
        for (const char* a : {"KDV", "ISKONTO"})
            if (const int col = form->DBGrid2->columnOf(a); col >= 0) {
                EXPECT_EQ(form->DBGrid2->view()->isColumnHidden(col), !c.vatColumns) << a;
            }
        const QString tur = c.title;
        // The cursor of the list is walked and the kind read from the table, so the check does not
        // depend on the list's own columns.
        for (const QString& no : listFisNo())
            EXPECT_EQ(value("select FISTURU from STKFIS where FISNO=:F", {{"F", no.toDouble()}}).toString(), tur);
        delete form.data();
    }
}

TEST_F(StokBelgesi, ListsOnlyTheKindWithinTheUsersAuthorityAndCashBoxCodes)
{
    // User 7 holds authority code Y1 and cash box K1. So 101 and 103 are listed, 102 with Y2 and
    // 104 with K2 are not, 105 is another kind, and 100 shows because a document without codes is
    // open to the user.
    belge(101, "Satış", "EVR-2", "C1", "Y1", "");
    belge(102, "Satış", "EVR-3", "C1", "Y2", "");
    belge(103, "Satış", "EVR-4", "C1", "", "K1");
    belge(104, "Satış", "EVR-5", "C1", "", "K2");
    belge(105, "Alış", "EVR-6", "C1");
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
    insert("KULLANHK", {{"KNO", "7"}, {"KASAKOD", "K1"}});
    scope.user("7");
    form = furetimharAc("04", "0050", false, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(listFisNo(), QStringList({"100", "101", "103"}));
}

TEST_F(StokBelgesi, CancellingTheQueryDialogOpensNothing)
{
    // False from the query screen means cancelled; the opener then returns null and creates no
    // form to delete.
    auto screen = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return false; });
    EXPECT_EQ(furetimharAc("04", "0050", false, 0, QString(), true, nullptr), nullptr);
}

TEST_F(StokBelgesi, AnUnknownKindOpensWithoutFilterRightsOrKindText)
{
    // With no kind text there is no fixed filter either, so the purchase 300 is listed next to the
    // sale 100.
    belge(300, "Alış", "A-1", "C1");
    form = furetimharAc("02", "0050", false, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->FisTuruAdi, "");
    EXPECT_EQ(form->ModulKodu, "");
    EXPECT_EQ(form->SabitFiltre, "");
    EXPECT_EQ(listFisNo(), QStringList({"100", "300"}));
}

TEST_F(StokBelgesi, OneDocumentShowsAloneAndAnUnknownNumberStaysOnTheList)
{
    faturaAc();
    // Opened for one document, the form hides its list page and the button for a new one.
    EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabSheet2)));
    EXPECT_TRUE(form->btnyeni->isHidden());
    EXPECT_EQ(form->stkfis.FieldByName("FISNO").asFloat(), 100);
    EXPECT_EQ(form->stokharu.RecordCount(), 2);
    // The names are not stored in the document: they come from the item, account and depot cards
    // by their codes.
    EXPECT_EQ(form->stokharu.FieldByName("STOKADI").asString(), "Vida");
    EXPECT_EQ(form->stkfis.FieldByName("FIRMA").asString(), "Deneme Ltd");
    EXPECT_EQ(form->stkfis.FieldByName("DEPOADI").asString(), "Merkez");
    EXPECT_EQ(kilitSayisi(), 1);
    delete form.data();

    dialogs.clear();
    // No document 999 exists. After the message the form stays usable as an ordinary list, with
    // the page and button that a single document hides.
    form = furetimharAc("04", "0050", false, 999, QString(), false, nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt bulunamadı"});
    EXPECT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabSheet2)));
    EXPECT_FALSE(form->btnyeni->isHidden());
}

TEST_F(StokBelgesi, TheServiceSlipsPresetsGoIntoTheNewHeader)
{
    // Built by hand instead of through the opener, because the service values must be set before
    // MasterShow, which starts the new record and copies them into the header.
    auto* f = new Turetimhar;
    form = f;
    f->FisTuruAdi = "Satış";
    f->FisTuruKodu = "04";
    f->EkranKodu = "0050";
    f->YeniKayitModu = true;
    f->ServisFisNo = 12;
    f->ServisTarihi = day(2024, 3, 5);
    f->ServisCariKodu = "C1";
    f->ServisSistemNo = "SYS-9";
    f->MasterShow();
    ASSERT_EQ(f->stkfis.State(), DataSetState::Insert);
    EXPECT_EQ(f->stkfis.FieldByName("AFIS").asFloat(), 12);
    EXPECT_EQ(f->stkfis.FieldByName("KODU").asString(), "C1");
    for (const char* a : {"TARIH", "ITARIH", "SEVKTAR"})
        EXPECT_EQ(f->stkfis.FieldByName(a).asDateTime(), day(2024, 3, 5)) << a;
    EXPECT_EQ(f->stkfis.FieldByName("ACIKLAMA").asString(), "AF:12");
    f->stkfis.FieldByName("FISNO").setValue(500);
    f->stokharu.Append();
    // The system number has no place in the header values checked above; it waits in the form and
    // goes into each line as it is appended.
    EXPECT_EQ(f->stokharu.FieldByName("SISNO").asString(), "SYS-9");
}

// --- Line entry ----------------------------------------------------------------------------

TEST_F(StokBelgesi, ANewLineStartsWithTheHeadersValuesAndTheDefaults)
{
    // This parameter decides the E in KDVDAH below.
    param("KDVDAHEH", "E");
    faturaAc();
    DataSet& s = form->stokharu;
    s.Append();
    // The new number lies above the highest one in the firm, 1002, and also serves as SIRANO,
    // which puts the line last.
    EXPECT_GT(s.FieldByName("REFNO").asFloat(), 1002);
    EXPECT_EQ(s.FieldByName("SIRANO").asFloat(), s.FieldByName("REFNO").asFloat());
    EXPECT_EQ(s.FieldByName("FISNO").asFloat(), 100);
    EXPECT_EQ(s.FieldByName("FISTURU").asString(), "Satış");
    EXPECT_EQ(s.FieldByName("GC").asString(), "C");
    EXPECT_EQ(s.FieldByName("DEPOKOD").asString(), "D1");
    EXPECT_EQ(s.FieldByName("MD").asString(), "M");
    EXPECT_EQ(s.FieldByName("TARIH").asDateTime(), day(2024, 3, 1));
    EXPECT_EQ(s.FieldByName("KDVDAH").asString(), "E");
    // 18 is the default rate from the KDV parameter; no item has been chosen yet.
    EXPECT_EQ(s.FieldByName("KDV").asInteger(), 18);
    EXPECT_EQ(s.FieldByName("MIKTAR").asFloat(), 1);
    EXPECT_EQ(s.FieldByName("BCARPAN").asFloat(), 1);
    EXPECT_EQ(s.FieldByName("DOVKOD").asString(), "TL");
    for (const char* a : {"HASARLI", "GARANTI"}) EXPECT_EQ(s.FieldByName(a).asString(), "H") << a;
    for (const char* a : {"FIYAT", "DOVKUR", "TUTAR", "ISKONTO", "IFISNO", "REFNOK"})
        EXPECT_EQ(s.FieldByName(a).asFloat(), 0) << a;
    // The unit stays empty until an item is chosen, since units belong to the item.
    EXPECT_EQ(s.FieldByName("BIRIM").asString(), "");
}

// Checks the order in which a post tests its line: item, quantity, then unit. Each refusal throws
// SilentAbort, leaves the line in insert and moves the grid to the column at fault, so the same
// line can be corrected and posted again.
TEST_F(StokBelgesi, APostRefusedPutsTheGridOnTheColumn)
{
    faturaAc();
    DataSet& s = form->stokharu;
    // Reads the field through the model from the grid's current cell, so it follows any move of
    // the cursor; null when no field column is current.
    const auto column = [&] { return form->DBGrid2->model()->fieldOf(form->DBGrid2->view()->currentIndex().column()); };
    s.Append();
    EXPECT_THROW(s.Post(), SilentAbort);
    ASSERT_TRUE(column());
    EXPECT_EQ(column()->FieldName, "STOKKOD");
    s.FieldByName("STOKKOD").setValue("S1");
    s.FieldByName("MIKTAR").setValue(0);
    EXPECT_THROW(s.Post(), SilentAbort);
    EXPECT_EQ(column()->FieldName, "MIKTAR");
    s.FieldByName("MIKTAR").setValue(3);
    // A unit the item does not have: the new-record question, then the unit column.
    s.FieldByName("BIRIM").setValue("PAKET");
    dialogs.clear();
    dialogs.answer(mrNo);
    EXPECT_THROW(s.Post(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"PAKET\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(column()->FieldName, "BIRIM");
    EXPECT_EQ(s.State(), DataSetState::Insert);
    s.FieldByName("BIRIM").setValue("KOLI");
    s.Post();
    // The factor is read from the item's unit row: a KOLI holds 12.
    EXPECT_EQ(s.FieldByName("BCARPAN").asFloat(), 12);
    // The next new line starts in the grid's first column.
    EXPECT_EQ(column()->FieldName, "BIRIM");
    s.Append();
    ASSERT_TRUE(column());
    EXPECT_EQ(column()->FieldName, "STOKKOD");
    // The visual index is compared, because a column's place on the screen can differ from its
    // place in the model.
    EXPECT_EQ(form->DBGrid2->view()->horizontalHeader()->visualIndex(form->DBGrid2->view()->currentIndex().column()), 0);
}

// A line column and a code that its own table does not hold.
struct KodDenetimi {
    const char* alan;
    const char* kod;
};

TEST_F(StokBelgesi, EachCheckedColumnAsksForANewRecordAndKeepsItsValue)
{
    // Q1 is a code of the KALITE family only. The same text is therefore refused in OZELKOD and
    // accepted in KALITEKOD.
    insert("OKOD", {{"FALAN", "KALITE"}, {"OKOD", "Q1"}});
    faturaAc();
    DataSet& s = form->stokharu;
    ASSERT_TRUE(s.Locate("REFNO", 1001));
    const KodDenetimi cases[] = {{"STOKKOD", "YOK"}, {"DOVKOD", "EUR"}, {"OZELKOD", "Q1"},  {"KALITEKOD", "Q9"},
                                 {"PKODU", "P9"},    {"MASKOD", "M9"},  {"RAFKODU", "R9"}, {"RAFKODUK", "R8"},
                                 {"PRJNO", "77"},    {"LOTNO", "L9"}};
    s.Edit();
    for (const KodDenetimi& c : cases) {
        SCOPED_TRACE(c.alan);
        Field& f = s.FieldByName(c.alan);
        const QVariant before = f.value();
        dialogs.clear();
        dialogs.answer(mrNo);
        // The check runs inside setValue and throws before the value is taken, so the old one must
        // still be there afterwards. The answer is queued first, because the question is asked
        // during the call.
        EXPECT_THROW(f.setValue(QString::fromUtf8(c.kod)), SilentAbort);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.kod) + "\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
        EXPECT_EQ(f.value(), before);
    }
    // A quality code passes; a special code of another family does not (OZELKOD above).
    dialogs.clear();
    s.FieldByName("KALITEKOD").setValue("Q1");
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The form writing values itself is not checked.
    form->IcGuncelleme = true;
    // EUR was refused a few lines above; with the flag raised it goes in without a question. The
    // flag has to be lowered again or later input would pass unchecked.
    s.FieldByName("DOVKOD").setValue("EUR");
    form->IcGuncelleme = false;
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

TEST_F(StokBelgesi, TheLastPriceFillsTheLineAndAVatInclusivePriceIsDividedOnce)
{
    param("KDVDAHEH", "E");
    param("FATSTACIK", "E");
    faturaAc();
    DataSet& s = form->stokharu;
    s.Append();
    // Setting the item alone fills the line: price, unit, VAT rate, battery data and description
    // come from the card.
    s.FieldByName("STOKKOD").setValue("S1");
    // The card's sale price 118 with 18 % VAT included.
    EXPECT_DOUBLE_EQ(s.FieldByName("FIYAT").asFloat(), 100);
    EXPECT_EQ(s.FieldByName("BIRIM").asString(), "ADET");
    EXPECT_EQ(s.FieldByName("KDV").asInteger(), 18);
    EXPECT_EQ(s.FieldByName("AKUGUC").asString(), "12V");
    EXPECT_EQ(s.FieldByName("AKUADET").asFloat(), 2);
    EXPECT_EQ(s.FieldByName("BATARYA").asString(), "7Ah");
    EXPECT_EQ(s.FieldByName("ACIKLAMA").asString(), "Vida");
    EXPECT_EQ(s.FieldByName("STOKADI").asString(), "Vida");

    // Leaving KDVDAH: H -> E divides 118 once; leaving it again does not.
    s.FieldByName("KDVDAH").setValue("H");
    s.FieldByName("FIYAT").setValue(118);
    s.Post();
    // Enter and exit are called as a pair, as the grid does when the cursor moves through the
    // column, so the exit can tell that H became E.
    form->DBGrid2ColEnter("KDVDAH");
    s.Edit();
    s.FieldByName("KDVDAH").setValue("e");
    form->DBGrid2ColExit("KDVDAH");
    EXPECT_DOUBLE_EQ(s.FieldByName("FIYAT").asFloat(), 100);
    EXPECT_EQ(s.FieldByName("KDVDAH").asString(), "E");
    // Further exits must not divide again: a second division would turn 100 into about 84.75.
    form->DBGrid2ColExit("KDVDAH");
    form->DBGrid2ColEnter("KDVDAH");
    form->DBGrid2ColExit("KDVDAH");
    EXPECT_DOUBLE_EQ(s.FieldByName("FIYAT").asFloat(), 100);
    // Anything but E or H is refused.
    s.Edit();
    // Any text can be set in the field; it is judged when the column is left.
    s.FieldByName("KDVDAH").setValue("X");
    dialogs.clear();
    EXPECT_THROW(form->DBGrid2ColExit("KDVDAH"), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen E(Evet) veya H(Hayır) giriniz"});
}

TEST_F(StokBelgesi, ChangingTheUnitReadsTheLastPriceForThatUnit)
{
    // A price of its own for the parcel, in dollars. The card's 118 TL has no unit and would be
    // the wrong answer here.
    insert("STOKF", {{"STOKFNO", 1}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"BIRIM", "KOLI"}, {"FIYAT", 1200}, {"DOVKOD", "USD"},
                     {"ACIKLAMA", "Koli fiyatı"}, {"TARIH", day(2024, 1, 1)}, {"KODU", ""}});
    faturaAc();
    DataSet& s = form->stokharu;
    ASSERT_TRUE(s.Locate("REFNO", 1001));
    s.Edit();
    // Changing the unit is enough to replace the line's 50 TL by price, currency and description
    // of that price row.
    s.FieldByName("BIRIM").setValue("KOLI");
    EXPECT_EQ(s.FieldByName("FIYAT").asFloat(), 1200);
    EXPECT_EQ(s.FieldByName("DOVKOD").asString(), "USD");
    EXPECT_EQ(s.FieldByName("ACIKLAMA").asString(), "Koli fiyatı");
}

TEST_F(StokBelgesi, InternalUseTakesTheAveragePurchasePrice)
{
    param("SARFORTFIYAT", "E");
    insert("STKFIS", {{"FISNO", 400}, {"FISTURU", "İç sarf"}, {"DEPOKOD", "D1"}, {"TARIH", day(2024, 3, 1)},
                      {"GC", "C"}, {"MD", "M"}, {"OFISNO", 0}, {"AFIS", 0}});
    // The average is weighted by quantity: (100 + 500) / (10 + 30) = 15. The plain average of the
    // two unit prices, 10 and 16.67, would be 13.33. No header 300 is needed, as the lines alone
    // are read.
    for (const auto& [ref, miktar, tutar] : {std::tuple{2001.0, 10.0, 100.0}, std::tuple{2002.0, 30.0, 500.0}})
        insert("STOKHAR", {{"REFNO", ref}, {"FISNO", 300}, {"FISTURU", "Alış"}, {"GC", "G"}, {"STOKKOD", "S1"},
                           {"MIKTAR", miktar}, {"BCARPAN", 1}, {"TUTAR", tutar}, {"DOVKOD", "TL"},
                           {"TARIH", day(2024, 2, 1)}, {"REFNOK", 0}});
    // A waybill line (no document) does not count.
    insert("STOKHAR", {{"REFNO", 2003}, {"FISNO", 0}, {"FISTURU", "Alış"}, {"GC", "G"}, {"STOKKOD", "S1"},
                       {"MIKTAR", 100}, {"BCARPAN", 1}, {"TUTAR", 1}, {"DOVKOD", "TL"}, {"TARIH", day(2024, 2, 1)}});
    form = furetimharAc("05", "0052", false, 400, QString(), false, nullptr);
    ASSERT_TRUE(form);
    DataSet& s = form->stokharu;
    s.Append();
    s.FieldByName("STOKKOD").setValue("S1");
    EXPECT_EQ(s.FieldByName("FIYAT").asFloat(), 0); // no last price on this screen
    // Emptied so that leaving the column has a currency to fill in.
    s.FieldByName("DOVKOD").setValue(QString());
    form->DBGrid2ColExit("STOKKOD");
    EXPECT_DOUBLE_EQ(s.FieldByName("FIYAT").asFloat(), 15);
    EXPECT_EQ(s.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(s.FieldByName("BIRIM").asString(), "ADET");
    // Leaving the item column has also posted the line.
    EXPECT_EQ(s.State(), DataSetState::Browse);
}

TEST_F(StokBelgesi, LeavingTheItemTakesCurrencyDiscountsAndTheNearestRate)
{
    // Three account discounts, one of them zero; the line takes them over only where it has none
    // of its own.
    db().exec("UPDATE KART SET CISK=5, CISK2=10, CISK3=0 WHERE KODU='C1'");
    db().exec("UPDATE STOK SET SATPCNS='USD' WHERE STOKKOD='S1'");
    // No rate entered on the line's date: the one before it.
    insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2024, 2, 28)}, {"SATIS", 30}});
    faturaAc();
    DataSet& s = form->stokharu;
    s.Append();
    form->IcGuncelleme = true; // typed without the last price
    s.FieldByName("STOKKOD").setValue("S1");
    // The currency is emptied and one discount typed: the exit must fill the first and leave the
    // second alone.
    s.FieldByName("DOVKOD").setValue(QString());
    s.FieldByName("ISKONTO2").setValue(3);
    form->IcGuncelleme = false;
    form->DBGrid2ColExit("STOKKOD");
    EXPECT_EQ(s.State(), DataSetState::Browse);
    EXPECT_EQ(s.FieldByName("DOVKOD").asString(), "USD");
    EXPECT_EQ(s.FieldByName("ISKONTO").asFloat(), 5);
    // The typed 3 stays, although the account's second discount is 10.
    EXPECT_EQ(s.FieldByName("ISKONTO2").asFloat(), 3);
    EXPECT_EQ(s.FieldByName("ISKONTO3").asFloat(), 0);
    // The line is dated 1 March and takes the rate of 28 February.
    EXPECT_EQ(s.FieldByName("DOVKUR").asFloat(), 30);
    EXPECT_EQ(s.FieldByName("BIRIM").asString(), "ADET");
}

TEST_F(StokBelgesi, ColumnExitsOfWarrantySystemAndAmount)
{
    // The same kind of system for two accounts, so that SYS-2 exists but not for the invoice's
    // account C1.
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "SYS-1"}});
    insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "SYS-2"}});
    faturaAc();
    DataSet& s = form->stokharu;
    ASSERT_TRUE(s.Locate("REFNO", 1001));
    s.Edit();
    s.FieldByName("GARANTI").setValue(QString());
    // An empty value becomes H, a small e becomes E, and anything else is refused with the line
    // still in edit, so the next value can be set at once.
    form->DBGrid2ColExit("GARANTI");
    EXPECT_EQ(s.FieldByName("GARANTI").asString(), "H");
    s.Edit();
    s.FieldByName("GARANTI").setValue("x");
    dialogs.clear();
    EXPECT_THROW(form->DBGrid2ColExit("GARANTI"), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen E(Evet) veya H(Hayır) giriniz"});
    s.FieldByName("GARANTI").setValue("e");
    form->DBGrid2ColExit("GARANTI");
    EXPECT_EQ(s.FieldByName("GARANTI").asString(), "E");

    s.Edit();
    s.FieldByName("SISNO").setValue("SYS-2"); // another customer's system
    dialogs.clear();
    EXPECT_THROW(form->DBGrid2ColExit("SISNO"), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen sistem mevcut değil"});
    s.FieldByName("SISNO").setValue("SYS-1");
    form->DBGrid2ColExit("SISNO");

    s.FieldByName("MIKTAR").setValue(4);
    s.FieldByName("DOVKUR").setValue(2.5);
    s.FieldByName("TUTAR").setValue(250);
    form->DBGrid2ColExit("TUTAR");
    EXPECT_EQ(s.State(), DataSetState::Browse);
    // The price is worked back from the typed amount: 250 / 4 = 62.5. The rate 2.5 plays no part
    // in it, as price and amount are in the same currency.
    EXPECT_DOUBLE_EQ(s.FieldByName("FIYAT").asFloat(), 62.5);
}

TEST_F(StokBelgesi, TheTotalsFollowTheLines)
{
    faturaAc();
    DataSet& s = form->stokharu;
    ASSERT_TRUE(s.Locate("REFNO", 1001));
    s.Edit();
    s.FieldByName("MIKTAR").setValue(4); // 4 x 50 + 1 x 30
    // Leaving the column carries the change into the header: 230 net, and 230 x 1.18 = 271.4 with
    // VAT.
    form->DBGrid2ColExit("MIKTAR");
    EXPECT_DOUBLE_EQ(form->stkfis.FieldByName("TOPTUTAR").asFloat(), 230);
    EXPECT_DOUBLE_EQ(form->stkfis.FieldByName("GENTOP").asFloat(), 271.4);
    ASSERT_TRUE(s.Locate("REFNO", 1002));
    // A deletion recalculates too, without any column being left: only 4 x 50 remains.
    s.Delete();
    EXPECT_DOUBLE_EQ(form->stkfis.FieldByName("TOPTUTAR").asFloat(), 200);
}

TEST_F(StokBelgesi, TheLookupButtonsListTheirTableAndTakeTheCode)
{
    // The classic list is the one the seam below replaces, so these parameters must select it for
    // the buttons to reach the stub.
    param("U4LISTTIP", "Standart");
    param("U4LISTTIP_TEKN", "Standart");
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "SYS-1"}});
    QStringList asked;
    QString answer;
    // Plays the list window: it notes table, filter and key, then hands over the prepared answer.
    // An empty answer counts as closing the list without a choice.
    auto stub = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& result) {
        asked << r.Table + u':' + r.Filter + u':' + r.KeyField;
        result = answer;
        return !answer.isEmpty();
    });
    faturaAc();
    DataSet& s = form->stokharu;
    ASSERT_TRUE(s.Locate("REFNO", 1001));
    answer = "KOLI";
    form->DBGrid2EditButtonClick("BIRIM");
    EXPECT_EQ(s.FieldByName("BIRIM").asString(), "KOLI");
    answer = "SYS-1";
    form->DBGrid2EditButtonClick("SISNO");
    EXPECT_EQ(s.FieldByName("SISNO").asString(), "SYS-1");
    answer.clear();
    // Nothing was chosen, so the currency keeps its old value.
    form->DBGrid2EditButtonClick("DOVKOD");
    EXPECT_EQ(s.FieldByName("DOVKOD").asString(), "TL");
    // The filters name parameters and not the codes themselves; the currency list has no filter at
    // all.
    EXPECT_EQ(asked, QStringList({"STOKBIRIM:STOKKOD=:STOKKOD:BIRIM", "TEKNIKT:KODU=:KODU:SISNO", "DOVIZ::DOVKOD"}));
}

// --- Header fields ---------------------------------------------------------------------------

TEST_F(StokBelgesi, ASeriesPrefixIsCompletedAndTheDueDateFollowsTheAccount)
{
    // Numbers are compared as numbers and within the kind: 41 is above 9, though "9" sorts after
    // "41" as text, and the purchase's 77 does not count. The next sales number is therefore 42.
    belge(101, "Satış", "FT-41", "C1");
    belge(102, "Satış", "FT-9", "C1");
    belge(103, "Alış", "FT-77", "C1");
    faturaAc();
    Field& evrak = form->stkfis.FieldByName("EVRAKNO");
    evrak.setValue(" FT- ");
    EXPECT_EQ(evrak.asString(), "FT-42");
    // A prefix not used before starts at 1.
    evrak.setValue("GG-");
    EXPECT_EQ(evrak.asString(), "GG-1");

    // Cleared first, so that the due date read below can only come from the account.
    form->stkfis.FieldByName("FVADE").clear();
    form->stkfis.FieldByName("KODU").setValue("C1");
    // C1 has a term of 30 days: 1 March + 30 = 31 March.
    EXPECT_EQ(form->stkfis.FieldByName("FVADE").asDateTime(), day(2024, 3, 31));
    insert("KART", {{"KODU", "C2"}, {"FIRMA", "Peşin Ltd"}});
    form->stkfis.FieldByName("FVADE").clear();
    form->stkfis.FieldByName("KODU").setValue("C2");
    // C2 has no term, and the due date becomes 15 March, not the document's 1 March.
    EXPECT_EQ(form->stkfis.FieldByName("FVADE").asDateTime(), day(2024, 3, 15));
    EXPECT_EQ(form->stkfis.FieldByName("FIRMA").asString(), "Peşin Ltd");
}

// --- Expenses and bank payment -----------------------------------------------------------------

TEST_F(StokBelgesi, ExpenseSharesWithAndWithoutVat)
{
    faturaAc();
    DataSet& b = form->stkfis;
    DataSet& s = form->stokharu;
    struct Durum {
        const char* masrafKdv;
        double masraf1;
    };
    // The same net expense in two ways: 40 entered without VAT, or 47.2 with it, 47.2 / 1.18 = 40.
    // Both must give the same shares.
    for (const Durum& d : {Durum{"H", 40}, Durum{"E", 47.2}}) {
        SCOPED_TRACE(d.masrafKdv);
        param("MASRAFKDV", d.masrafKdv);
        b.FieldByName("MASRAF1").setValue(d.masraf1);
        b.FieldByName("MASRAF2").setValue(0);
        b.FieldByName("TOPTUTAR").setValue(440); // the lines' 400 and the net expense
        QList<double> shares;
        for (const auto& [ref, tl] : {std::pair{1001.0, 100.0}, std::pair{1002.0, 300.0}}) {
            // masrafhesap works on the current line, so the cursor has to stand on it.
            ASSERT_TRUE(s.Locate("REFNO", ref));
            form->IcGuncelleme = true; // the amount is the form's to write
            s.Edit();
            s.FieldByName("TUTARTL").setValue(tl);
            s.Post();
            form->IcGuncelleme = false;
            shares << form->masrafhesap("1") << form->masrafhesap("2");
        }
        // Each line bears its part of the 400: 100 / 400 x 40 = 10 and 300 / 400 x 40 = 30. The
        // second expense is zero and so are its shares.
        EXPECT_EQ(shares, QList<double>({10, 0, 30, 0}));
    }
    b.FieldByName("TOPTUTAR").setValue(0);
    b.FieldByName("MASRAF1").setValue(0);
    // With a total of zero there is nothing to divide by; the share is 0.
    EXPECT_EQ(form->masrafhesap("1"), 0);
}

TEST_F(StokBelgesi, ABankPaymentWritesTwoRowsAndASecondCallReplacesThem)
{
    insert("STKFIS", {{"FISNO", 200}, {"FISTURU", "Alış"}, {"EVRAKNO", "A-1"}, {"KODU", "C1"}, {"DEPOKOD", "D1"},
                      {"TARIH", day(2024, 3, 1)}, {"GC", "G"}, {"MD", "M"}, {"OFISNO", 0}, {"AFIS", 0}});
    struct Durum {
        const char* kind;
        double fisno;
        QStringList bank, account;
    };
    // Sale and purchase mirror each other: the bank row has BA B for the sale and A for the
    // purchase, the account row the opposite letter.
    const Durum cases[] = {
        {"04", 100, {"B01|BCHS|1180|1180|TL|35|F|B|EVR-1"}, {"C1|A|1180|1180|TL|F|EVR-1|(Satış) Peşin|B"}},
        {"03", 200, {"B01|ACHS|1180|1180|TL|36|F|A|A-1"}, {"C1|B|1180|1180|TL|F|A-1|(Alış) Peşin|B"}},
    };
    for (const Durum& c : cases) {
        SCOPED_TRACE(c.kind);
        db().exec("DELETE FROM BANKAH");
        db().exec("DELETE FROM CARIHAR");
        form = furetimharAc(c.kind, "0050", false, c.fisno, QString(), false, nullptr);
        ASSERT_TRUE(form);
        // The payment is written inside the save's transaction.
        const auto banka = [this] {
            Transaction t(db());
            const double brefno = form->bankaharupd();
            t.commit();
            return brefno;
        };
        DataSet& b = form->stkfis;
        b.FieldByName("BKODU").setValue("B01");
        b.FieldByName("GENTOP").setValue(1180);
        b.FieldByName("GENTOPC").setValue(1180);
        // A blank currency must be stored as TL, and the spaces around the description must go.
        b.FieldByName("DOVKOD").setValue("   ");
        b.FieldByName("ACIKLAMA").setValue(" Peşin ");
        b.FieldByName("FVADE").setValue(day(2024, 3, 31));
        const double first = banka();
        EXPECT_GT(first, 0);
        // The header remembers the bank row of the first call; through this number the second call
        // finds the row it has to replace.
        b.FieldByName("KAPBREFNO").setValue(first);
        db().exec("DELETE FROM CARIHAR"); // the account posting deletes its counter row first
        const double second = banka();
        EXPECT_NE(second, first);
        // Format 'f' keeps all digits; the default would round a long number to six.
        EXPECT_EQ(rows("SELECT BREFNO FROM BANKAH"), QStringList{QString::number(second, 'f', 0)});
        EXPECT_EQ(rows("SELECT BKODU, HESTUR, TUTAR, TUTARTL, DOVKOD, ISLEMTUR, KA, BA, EVRAK FROM BANKAH"), c.bank);
        EXPECT_EQ(rows("SELECT KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, CEVRAK, CACIKLAMA, KA FROM CARIHAR"), c.account);
        EXPECT_EQ(value("SELECT BREFNO FROM CARIHAR").toDouble(), second);
        // With no bank account but an old row on record, the call removes that row, writes none
        // and returns 0.
        b.FieldByName("BKODU").setValue(QString());
        b.FieldByName("KAPBREFNO").setValue(second);
        EXPECT_EQ(banka(), 0);
        EXPECT_EQ(count("BANKAH"), 0);
        // Leaves the edit before the form is deleted, so the next case opens without an unfinished
        // change.
        form->btncancel->click();
        delete form.data();
    }
}

// --- Lock and close ------------------------------------------------------------------------------

TEST_F(StokBelgesi, ASecondUserEditingTheDocumentGetsTheLockMessage)
{
    // User 8 takes the lock over a second connection, as another workstation would; an empty text
    // back means it was granted.
    auto other = firm.connect();
    ASSERT_EQ(tryRecordLock(*other, "STKFIS", "100", "8", day(2024, 3, 15)), QString());
    // Opened directly, as faturaAc insists on the edit state, which a locked document does not
    // reach.
    form = furetimharAc("04", "0050", false, 100, QString(), false, nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(dialogs.texts(), QStringList{kKayitKullanimda + "8"});
    EXPECT_EQ(form->stkfis.State(), DataSetState::Browse);
    EXPECT_EQ(form->stokharu.RecordCount(), 2); // the document still shows
    // The lock is removed by the connection that took it; otherwise faturaAc below would be
    // refused as well.
    other->exec("DELETE FROM YKILIT");
    delete form.data();

    // Released on cancel, on close, and taken again by a new edit.
    faturaAc();
    EXPECT_EQ(kilitSayisi(), 1);
    form->btncancel->click();
    EXPECT_EQ(kilitSayisi(), 0);
    // Editing after a cancel takes a new lock, yet the document does not count as a new one.
    form->btnedit->click();
    EXPECT_EQ(kilitSayisi(), 1);
    EXPECT_FALSE(form->YeniFis);
    form->close();
    EXPECT_EQ(kilitSayisi(), 0);
}

// --- Reload, commands, delete ---------------------------------------------------------------------

TEST_F(StokBelgesi, TheReloadReadsTheLinesTheirSerialsAndTheItemNamesBound)
{
    insert("STOKHAR_SNO", {{"STHARREFNO", 1001}, {"SERINO", "SN-1"}});
    insert("STOKHAR_SNO", {{"STHARREFNO", 1001}, {"SERINO", "SN-2"}});
    insert("STOKHAR_SNO", {{"STHARREFNO", 1002}, {"SERINO", "SN-3"}});
    // A counter line of the same document is never shown.
    insert("STOKHAR", {{"REFNO", 1003}, {"FISNO", 100}, {"REFNOK", 1001}, {"STOKKOD", "S1"}, {"MIKTAR", 2}});
    faturaAc();
    EXPECT_EQ(form->stokharu.RecordCount(), 2);
    EXPECT_EQ(form->tmpTopSerino.RecordCount(), 3);
    EXPECT_EQ(form->stok.RecordCount(), 1);
    // Both lines hold S1, so the item is asked for once, with a single bound parameter in place of
    // its code.
    EXPECT_TRUE(form->stok.SQL.endsWith("where STOKKOD in (:S0)")) << form->stok.SQL.toStdString();
    // The local amount is shown, not typed.
    const int c = form->DBGrid2->columnOf("TUTARTL");
    ASSERT_GE(c, 0);
    QAbstractItemDelegate* d = form->DBGrid2->view()->itemDelegateForColumn(c);
    ASSERT_TRUE(d);
    // A delegate that creates no editor makes the cell read-only, even though the field itself can
    // be written by the form.
    EXPECT_EQ(d->createEditor(form->DBGrid2->view(), QStyleOptionViewItem(), form->DBGrid2->model()->index(0, c)), nullptr);
    form->btncancel->click();
    delete form.data();

    belge(300, "Satış", "EVR-9", "C1");
    form = furetimharAc("04", "0050", false, 300, QString(), false, nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->stokharu.RecordCount(), 0);
    // Without lines there are no codes to list, and an empty "in ()" is not valid SQL everywhere;
    // a condition that is never true gives the empty result.
    EXPECT_TRUE(form->stok.SQL.endsWith("where 1=2"));
    EXPECT_EQ(form->stok.RecordCount(), 0);
}

TEST_F(StokBelgesi, TheCommandsOpenTheAccountCardAndTheDesignListOfTheKindsLayout)
{
    QStringList opened;
    // Catches the opening of the account card by its form name and writes its options down in a
    // fixed order: card type, query, new, filter flag, filter with its value, list, owner.
    // Returning null opens no window.
    ScopedFormOpener card(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("%1 %2 %3 %4 [%5] %6 %7")
                      .arg(o.ek.value("kartTipi").toString())
                      .arg(int(o.sorgu))
                      .arg(int(o.yeni))
                      .arg(int(o.ek.value("ckpFiltre").toBool()))
                      .arg(vx::testing::boundFilter(o))
                      .arg(int(o.liste == "1"))
                      .arg(o.owner == form.data() ? "form" : "other");
        return nullptr;
    });
    // The datasets are compared by address: the design list must get the form's own, not copies.
    auto designs = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        opened << a.RKodu + u' ' + a.SecDiz + u' ' + a.CariKod + u' '
                      + (a.DetayData == &form->stokharu && a.MasterData == &form->stkfis && a.CariData == &form->kart
                             ? QStringLiteral("datasets")
                             : QStringLiteral("other"));
    });
    faturaAc();
    form->CariKart1->trigger();
    form->FatDizayn1->trigger();
    EXPECT_EQ(form->FatDizayn1->text(), "Fat.Dizayn");
    // The print goes to the engine, which prints no document being changed.
    dialogs.clear();
    // The invoice is still in edit, so the print is refused with a message.
    form->FaturaYazdir1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
    form->btncancel->click();
    delete form.data();
    // A transfer has no account; hence the empty place between the two spaces in the last expected
    // text.
    belge(201, "Depo Transfer", "T-1", "");
    form = furetimharAc("14", "0048", false, 201, QString(), false, nullptr);
    ASSERT_TRUE(form);
    form->FatDizayn1->trigger();
    EXPECT_EQ(form->FatDizayn1->text(), "Fiş Dizayn");
    EXPECT_EQ(opened,
              QStringList({"K 0 0 0 [KODU=:KODU [C1]] 1 form", "F_FAT1 F C1 datasets", "F_DEPOTRANS F  datasets"}));
}

TEST_F(StokBelgesi, DeletingTheDocumentReleasesItsLockAndKeepsWaybillLines)
{
    // A line of waybill 77 that was invoiced with document 100. It belongs to the waybill, so it
    // must survive the deletion and only lose its FISNO.
    insert("STOKHAR", {{"REFNO", 1005}, {"FISNO", 100}, {"IFISNO", 77}, {"REFNOK", 0}, {"STOKKOD", "S1"}, {"MIKTAR", 1}});
    insert("STOKHAR_SNO", {{"STHARREFNO", 1001}, {"SERINO", "SN-1"}});
    // Records the recalculation that follows the deletion instead of running it.
    QStringList recomputed;
    auto omurlu = arz_omurluHesaplaSeam().scoped(
        [&](const QString& kodu, const QString& sisno) { recomputed << kodu + u'|' + sisno; });
    faturaAc();
    EXPECT_EQ(kilitSayisi(), 1);
    form->SilinenCariKodu = "C1";
    dialogs.clear();
    // Queued before the click, because the question is asked and answered within it.
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu kaydı silmek istediğinizden emin misiniz?"});
    EXPECT_EQ(kilitSayisi(), 0);
    EXPECT_EQ(count("STKFIS"), 0);
    EXPECT_EQ(rows("SELECT REFNO, FISNO, IFISNO FROM STOKHAR"), QStringList{"1005|0|77"});
    EXPECT_EQ(count("STOKHAR_SNO"), 0);
    EXPECT_EQ(recomputed, QStringList{"C1|"});
    // The form itself stays open after the deletion, with no saved number left to report but its
    // owner marked for a refresh.
    ASSERT_TRUE(form);
    EXPECT_EQ(form->KaydedilenFisNo, 0);
    EXPECT_TRUE(form->SahipYenile);
}

// An owner that notes each call and, if `hata` is set, throws afterwards. Because the call is
// recorded first, a test can tell a failing owner from one that was never told.
class KayitliSahip : public QWidget, public BelgeSahibi {
public:
    QList<double> cagrilar;
    QList<bool> yazilanlar;
    bool hata = false;
    void belgeKapandi(double ServisFisNo, bool Yazildi) override
    {
        cagrilar << ServisFisNo;
        yazilanlar << Yazildi;
        if (hata) throw std::runtime_error("sahip yenilenemedi");
    }
};

TEST_F(StokBelgesi, ClosingStampsTheSlipAndTellsTheOwnerWhoseFailureIsIgnored)
{
    // Service slip 12 has no invoice yet; the next statement ties invoice 100 to it.
    insert("ARZ", {{"AFIS", 12}, {"KODU", "C1"}, {"FATREFNO", 0}});
    db().exec("UPDATE STKFIS SET AFIS=12 WHERE FISNO=100");
    for (bool hata : {false, true}) {
        SCOPED_TRACE(hata);
        KayitliSahip sahip;
        sahip.hata = hata;
        form = furetimharAc("04", "0050", false, 100, QString(), false, &sahip);
        ASSERT_TRUE(form);
        form->ServisFisNo = 12;
        // A change to the header, so that the save has something to write.
        form->stkfis.FieldByName("ACIKLAMA").setValue("Servis faturası");
        form->btnpost->click();
        ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(form->KaydedilenFisNo, 100);
        EXPECT_TRUE(form->SahipYenile);
        EXPECT_EQ(kilitSayisi(), 0);
        // Edited once more after the save, so the close has a lock to release.
        form->btnedit->click();
        EXPECT_EQ(kilitSayisi(), 1);
        EXPECT_TRUE(form->close());
        EXPECT_EQ(kilitSayisi(), 0);
        // One call for the save and the close together, carrying the slip's number.
        EXPECT_EQ(sahip.cagrilar, QList<double>{12});
        // The slip is stamped with the invoice's number in both passes, even when the owner
        // throws.
        EXPECT_EQ(value("SELECT FATREFNO FROM ARZ WHERE AFIS=12").toDouble(), 100);
        // Emptied for the second pass, which would otherwise find the stamp of the first.
        db().exec("UPDATE ARZ SET FATREFNO=0");
        // The form goes before its owner, which lives only until the end of this pass.
        delete form.data();
    }
}

TEST_F(StokBelgesi, SavingANewDocumentTakesTheRevisionCopyOnce)
{
    faturaAc();
    form->btncancel->click();
    auto* f = new Turetimhar;
    form = f;
    f->FisTuruAdi = "Satış";
    f->FisTuruKodu = "04";
    f->EkranKodu = "0050";
    f->YeniKayitModu = true;
    f->MasterShow();
    ASSERT_EQ(f->stkfis.State(), DataSetState::Insert);
    f->YeniFis = true; // the new header's defaults come with the save
    for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"FISNO", 600}, {"FISTURU", "Satış"}, {"TARIH", day(2024, 3, 2)}, {"DEPOKOD", "D1"}, {"GC", "C"},
             {"MD", "M"}, {"KODU", "C1"}, {"OFISNO", 0}, {"AFIS", 0}})
        f->stkfis.FieldByName(a).setValue(v);
    // A document is saved with at least one line.
    f->stokharu.Append();
    // The values are written as the form's own, without checks or price lookups, so the price
    // stays 10.
    f->IcGuncelleme = true;
    for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"STOKKOD", "S1"}, {"MIKTAR", 1}, {"BIRIM", "ADET"}, {"BCARPAN", 1}, {"FIYAT", 10}, {"DOVKOD", "TL"}, {"DOVKUR", 1}})
        f->stokharu.FieldByName(a).setValue(v);
    f->stokharu.Post();
    f->IcGuncelleme = false;
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // Exactly one copy, of type I, although header and line were both new.
    EXPECT_EQ(rows("SELECT FISNO, LOGTIP FROM STKFIS_LOG"), QStringList{"600|I"});
    EXPECT_EQ(f->KaydedilenFisNo, 600);
    // A refresh is asked for only where a service slip is behind the document; here none was set.
    EXPECT_FALSE(f->SahipYenile); // not opened for a slip
}

// Kind code, kind text and stock direction of a new invoice: C takes goods out, G brings them in.
struct YazilanBelge {
    const char* kind;
    const char* title;
    const char* gc;
};

// A new purchase or sales invoice whose two lines are typed into the grid with the keys.
TEST_F(StokBelgesi, TwoLinesTypedIntoTheGridAreSavedWithTheDocument)
{
    const YazilanBelge cases[] = {{"04", "Satış", "C"}, {"03", "Alış", "G"}};
    double fisno = 600;
    for (const YazilanBelge& c : cases) {
        SCOPED_TRACE(c.title);
        Turetimhar* f = yeniFatura(c.kind, c.title, c.gc, fisno);
        ASSERT_TRUE(f);
        DataGrid& g = *f->DBGrid2;
        // Entered through the grid's editors, so checks, defaults and price lookups run as for a
        // user; IcGuncelleme stays down.
        ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "3"}, {"BIRIM", "ADET"}, {"FIYAT", "10"}}));
        EXPECT_EQ(f->stokharu.FieldByName("FISNO").asFloat(), fisno); // the header's values in the new line
        // No unit is typed: it must come from the item card. The decimal comma in "100,5" must be
        // stored as 100.5.
        ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "2"}, {"FIYAT", "100,5"}}));
        // Two rows and no third: an empty line left over from the typing would show here.
        EXPECT_EQ(g.model()->rowCount(), 2);
        EXPECT_EQ(g.model()->index(1, g.columnOf("STOKADI")).data().toString(), "Vida");
        vx::testing::shotWhenAsked(*f, "typed-invoice-" + QString::fromLatin1(c.kind));
        dialogs.clear();
        f->btnpost->click();
        ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
        // Read from the table and not from the form. Sorting by quantity puts the line of 3 first,
        // whatever numbers the lines were given.
        EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, GC, DEPOKOD FROM STOKHAR WHERE FISNO = :F ORDER BY MIKTAR DESC",
                       {{"F", fisno}}),
                  (QStringList{QStringLiteral("S1|3|ADET|1|10|%1|D1").arg(c.gc), QStringLiteral("S1|2|ADET|1|100.5|%1|D1").arg(c.gc)}));
        // The first invoice stays in the table, so the second needs a number of its own.
        fisno += 1;
    }
}

} // namespace
