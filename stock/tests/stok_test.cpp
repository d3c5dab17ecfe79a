/*
 * Drives the stock card form through its buttons, menu handlers and data sets, then checks what
 * the user was told and what reached the tables. A test inserts its cards and parameters first,
 * opens a form, changes fields through the data set or by typed keys, and posts, deletes, copies
 * or exports. The captured dialog texts are usually compared as a whole list, so an extra, missing
 * or reordered message fails too. That log is shared by all steps of a test: it is cleared just
 * before the action under check, and prepared answers are queued after the clearing. Refusals are
 * checked twice, by their message and by the rows that must not have changed.
 */
#include "stock/tests/stokfixture.h"

#include "framework/formregistry.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "stock/stokkart.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// Closes the message list of a refused save, after the reason itself. A missing required field is
// the exception: the form then shows the field message alone.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kDeleteFailed = QStringLiteral("İptal işlemi tamamlanamadı");
// The question asked before any delete check runs, so it comes first even when the delete is then
// refused.
const QString kDelete = QStringLiteral("Kayıt silinecek?");

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class StokKartTest : public vx::testing::StokTest {};

// --- Stock types and a new card -----------------------------------------------------

TEST_F(StokKartTest, EachStockTypeHasItsCaptionListScreenAndModule)
{
    // One card of each type, so the list of every case shows what its filter lets through. The
    // empty type lists H1 and M1 but leaves out the package P1.
    card("M1", "M");
    card("H1", "H");
    card("P1", "P");
    struct Case {
        const char* tip;
        const char* caption;
        const char* screen;
        const char* module;
        QStringList listed;
        const char* combo;
        bool package;
    } cases[] = {
        {"M", "Malzeme Kartları", "0400", "M_STOK_KARTLARI", {"M1"}, "Malzeme", false},
        {"H", "Hizmet Kartları", "0398", "M_STOK_HIZMET", {"H1"}, "Hizmet", false},
        {"P", "Paket Kartları", "0400", "M_PAKET_KARTLARI", {"P1"}, "Paket", true},
        {"", "Stok Kartları", "0400", "M_STOK_KARTLARI", {"H1", "M1"}, "Malzeme", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        Tfstok* f = open(c.tip);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_EQ(f->EkranKodu, c.screen);
        EXPECT_EQ(f->ModulKodu, c.module);
        QStringList listed;
        // The codes are collected by walking the query to its end and are sorted before the
        // comparison, so the order in which the query returns them does not matter.
        for (f->qry->First(); !f->qry->Eof(); f->qry->Next()) listed << f->qry->FieldByName("STOKKOD").asString();
        listed.sort();
        EXPECT_EQ(listed, c.listed);
        // The package page and the alternatives page exclude each other, and the copy command goes
        // with the alternatives: a package has the first and neither of the others.
        EXPECT_EQ(f->pageShown(f->tsPaket), c.package);
        EXPECT_EQ(f->pageShown(f->tsAlternatif), !c.package);
        EXPECT_EQ(f->KopyasnOlutur1->isVisible(), !c.package);
        // The type combo offers only the type the form was opened for. The empty type offers
        // "Malzeme", which agrees with the "M" that a new card gets in that form.
        auto* combo = qobject_cast<DBComboBox*>(u4EkranKontrolBul(f->GirisPaneli, "STOKTIPI"));
        ASSERT_TRUE(combo);
        ASSERT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->itemText(0), c.combo);
        f->close();
    }
}

// A new card is filled as soon as btnyeni is pressed, before anything is typed, so the values are
// read from the data set in insert state. Nothing is posted; each round cancels and closes, so the
// three types do not affect one another.
TEST_F(StokKartTest, NewCardTakesItsDefaultsFromTheTypeAndParameters)
{
    // The Y1 expected on the new card comes from this row. Both the row and the parameter are in
    // place before the first form opens.
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "Y1"}});
    param("YETKIKODUOTM", "E");
    for (const char* tip : {"", "H", "P"}) {
        SCOPED_TRACE(tip);
        Tfstok* f = open(tip);
        f->btnyeni->click();
        const auto v = [&](const char* field) { return f->stok.FieldByName(field).asString(); };
        // The empty type is not stored as empty: it becomes "M", while "H" and "P" are taken as
        // given.
        EXPECT_EQ(v("STOKTIPI"), QString(tip).isEmpty() ? "M" : tip);
        for (const char* c : {"MALPCNS", "SATPCNS", "GIRPCNS"}) EXPECT_EQ(v(c), "TL") << c;
        EXPECT_EQ(v("SATFIYAT"), "0");
        EXPECT_EQ(v("GIRFIYAT"), "0");
        EXPECT_EQ(v("FIREDEPO"), "FIRE");
        EXPECT_EQ(v("KDV"), "18");
        EXPECT_EQ(v("BIRIM"), "ADET");
        EXPECT_EQ(v("WEBYAYIN"), "H");
        EXPECT_EQ(v("YETKIKODU"), "Y1");
        EXPECT_TRUE(f->Temp2.IsEmpty());
        f->btncancel->click();
        f->close();
    }
}

// On a new firm the loss depot has no default: its edit is marked as required, takes a
// typed code, and a save without it names the field.
TEST_F(StokKartTest, TheLossDepotIsMarkedRequiredTakesTypingAndIsNamedWhenMissing)
{
    // Takes away the default that gives a new card the depot FIRE in the test above, so the field
    // starts empty and the required check has something to find.
    param("STK_FIREDEPO", "");
    Tfstok* f = open("M");
    // The window has to be really shown: a child widget reports isVisible only when its parents
    // are visible, and the focus and key steps below work on the shown edits.
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    f->btnyeni->click();
    auto* depo = qobject_cast<QLineEdit*>(u4EkranKontrolBul(f->GirisPaneli, "FIREDEPO"));
    ASSERT_TRUE(depo);
    EXPECT_TRUE(depo->isEnabled());
    EXPECT_FALSE(depo->isReadOnly());
    QWidget* isaret = depo->findChild<QWidget*>(kZorunluIsaret);
    ASSERT_TRUE(isaret) << "a required field carries the mark";
    EXPECT_TRUE(isaret->isVisible());
    EXPECT_GE(isaret->height(), 6);
    // The colour is read from the painted result and not from a property, one pixel in from the
    // left edge and at half height, so the strip's border does not decide the outcome.
    const QImage strip = isaret->grab().toImage();
    EXPECT_EQ(strip.pixelColor(1, strip.height() / 2), QColor(0xC6, 0x28, 0x28)) << "red, whatever the edit's colour";
    QWidget* adi = u4EkranKontrolBul(f->GirisPaneli, "CINSI");
    ASSERT_TRUE(adi);
    EXPECT_FALSE(adi->findChild<QWidget*>(kZorunluIsaret)) << "an optional one does not";

    auto* kod = qobject_cast<QLineEdit*>(u4EkranKontrolBul(f->GirisPaneli, "STOKKOD"));
    ASSERT_TRUE(kod);
    kod->setFocus();
    QTest::keyClicks(kod, "N7");
    QTest::keyClick(kod, Qt::Key_Tab);
    dialogs.clear();
    f->btnpost->click();
    // The required check stops before the save itself, hence one message without kFailed. The card
    // stays in insert state with N7 still in it, and that same record is completed and saved
    // below.
    EXPECT_EQ(dialogs.texts(), QStringList{"Eksik bilgi girdiniz (Fire Depo)"});
    EXPECT_EQ(f->stok.State(), DataSetState::Insert);

    // Tab takes the focus out of the edit, and the data set is read right after it. This proves
    // that typed text reaches the field and does not merely stand in the edit.
    depo->setFocus();
    QTest::keyClicks(depo, "FIRE");
    QTest::keyClick(depo, Qt::Key_Tab);
    EXPECT_EQ(f->stok.FieldByName("FIREDEPO").asString(), "FIRE");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(value("SELECT FIREDEPO FROM STOK WHERE STOKKOD='N7'").toString(), "FIRE");
}

// The duplicate check belongs to the assignment of STOKKOD, not to the save: no post takes place
// here. The refused assignment makes runGuarded return false, and the field keeps its former empty
// value.
TEST_F(StokKartTest, ATakenCodeIsRefusedAsItIsTyped)
{
    card("M1", "M");
    Tfstok* f = open("M");
    f->btnyeni->click();
    dialogs.clear();
    EXPECT_FALSE(runGuarded([&] { set(*f, "STOKKOD", "M1"); }));
    EXPECT_EQ(dialogs.texts(), QStringList{"M1\r\n\r\n Kod mevcut"});
    EXPECT_EQ(f->stok.FieldByName("STOKKOD").asString(), "");
}

// --- Save ---------------------------------------------------------------------------

TEST_F(StokKartTest, SaveRefusalsComeInOrderAndLeaveNothingBehind)
{
    card("A1", "M");
    card("PK", "P");
    // 153.01 hangs under 153, which makes 153 a parent account. The case with 153 is refused for
    // that reason, while 153.01 is accepted in the save at the end.
    insert("MHHESAPPLAN", {{"HESAPKODU", "153"}, {"USTHESAPKODU", "153"}, {"ANAHESAPKODU", "153"}});
    insert("MHHESAPPLAN", {{"HESAPKODU", "153.01"}, {"USTHESAPKODU", "153"}, {"ANAHESAPKODU", "153"}});
    insert("MHMASRAF", {{"MASMERKOD", "MM1"}});
    card("S1", "M", {{"SAPKODU", "SAP-9"}});
    struct Case {
        const char* name;
        Params values;
        QStringList messages;
    } cases[] = {
        // The screen's own required field is the card base's check: it stops before the save.
        {"no loss depot", {{"FIREDEPO", ""}}, {}},
        {"blank currency", {{"SATPCNS", "  "}}, {"Eksik bilgi girdiniz (Satış P.Cinsi)"}},
        {"blank loss depot and currency", {{"FIREDEPO", " "}, {"GIRPCNS", ""}}, {"Eksik bilgi girdiniz (Fire Depo, Alış P.Cinsi)"}},
        {"its own alternative", {{"STOKKODA2", "N1"}}, {"Bir stok kartı kendisinin alternatifi olamaz"}},
        {"same alternatives", {{"STOKKODA1", "A1"}, {"STOKKODA3", "A1"}}, {"Alternatif stok kodları aynı olamaz"}},
        {"second and third alike", {{"STOKKODA2", "A1"}, {"STOKKODA3", "A1"}}, {"Alternatif stok kodları aynı olamaz"}},
        {"unknown alternative", {{"STOKKODA1", "YOK"}}, {"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"unknown account", {{"MUHKODUS", "999"}}, {"999\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"not a posting account", {{"MUHKODUA", "153"}}, {"Alt seviye hesap kodu giriniz\r\n153"}},
        {"unknown cost centre", {{"MASMERKODIV", "MM9"}}, {"MM9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"catalogue code of another card",
         {{"SAPKODU", "SAP-9"}},
         {"\"SAP-9\" kodu \"S1\" stok kartında mevcut\r\nDevam etmek istiyor musunuz?"}},
    };
    // One form serves all cases. A refused save leaves it in insert state, so every round ends
    // with a cancel; otherwise the values of one case would carry over into the next.
    Tfstok* f = open("M");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList shown = saveNew(*f, "N1", c.values);
        // An empty message list marks the required-field case, which expects its single message
        // and no kFailed. All other cases expect their own messages followed by kFailed. The SAP-9
        // question has no queued answer here and ends as a refusal; with mrYes queued below, the
        // same question lets the card through.
        EXPECT_EQ(shown, c.messages.isEmpty() ? QStringList{"Eksik bilgi girdiniz (Fire Depo)"} : QStringList(c.messages) << kFailed);
        EXPECT_EQ(f->stok.State(), DataSetState::Insert);
        // Neither the card nor its base unit may be left after a refusal, so both tables are
        // checked.
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOK WHERE STOKKOD='N1'").toInt(), 0);
        EXPECT_EQ(count("STOKBIRIM"), 0);
        f->btncancel->click();
    }
    // The same card with every code right saves, and with it its base unit.
    dialogs.answer(mrYes);
    EXPECT_EQ(saveNew(*f, "N1",
                      {{"STOKKODA1", "A1"}, {"MUHKODUA", "153.01"}, {"MASMERKODA", "MM1"}, {"SAPKODU", "SAP-9"}}),
              QStringList{"\"SAP-9\" kodu \"S1\" stok kartında mevcut\r\nDevam etmek istiyor musunuz?"});
    EXPECT_EQ(rows("SELECT STOKKOD, STOKKODA1, MUHKODUA, COALESCE(AKTAR2,'') FROM STOK WHERE STOKKOD='N1'"),
              QStringList{"N1|A1|153.01|"});
    // The form reads unit, factor, parent unit. A base unit has factor 1 and an empty parent.
    EXPECT_EQ(units("N1"), QStringList{"ADET|1|"});
}

// The base unit is held twice, in BIRIM of the card and in the STOKBIRIM row with factor 1 and no
// parent. Saving has to keep the two in step, and other units name the base unit as their parent,
// so a rename must reach them as well.
TEST_F(StokKartTest, BaseUnitIsCreatedRenamedOrRefused)
{
    card("K1", "M");
    unit("K1", "ADET", 1);
    unit("K1", "KOLI", 12, "ADET");
    card("K2", "M");
    Tfstok* f = open("M");

    // Renaming onto an existing unit is refused, and nothing changes.
    show(*f, "K1");
    // KOLI is already a unit of K1 with factor 12. Taking it as the base name would give the card
    // two rows of that name, so the save is refused and the card keeps ADET as well.
    dialogs.clear();
    set(*f, "BIRIM", "KOLI");
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Belirtilen birim kullanılmış", kFailed}));
    EXPECT_EQ(units("K1"), (QStringList{"ADET|1|", "KOLI|12|ADET"}));
    EXPECT_EQ(value("SELECT BIRIM FROM STOK WHERE STOKKOD='K1'").toString(), "ADET");
    f->btncancel->click();

    // ADET → KUTU renames the base row and re-points KOLI.
    show(*f, "K1");
    dialogs.clear();
    set(*f, "BIRIM", "KUTU");
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(units("K1"), (QStringList{"KUTU|1|", "KOLI|12|KUTU"}));

    // A card without units gets its base row.
    show(*f, "K2");
    // Nothing on K2 was edited: posting alone is enough to add the row that is missing.
    f->btnpost->click();
    EXPECT_EQ(units("K2"), QStringList{"ADET|1|"});
}

// --- Delete -------------------------------------------------------------------------

TEST_F(StokKartTest, DeleteRefusalsComeInOrderThenTheCascadeAndAudit)
{
    card("D1", "M");
    card("PK", "P");
    struct Use {
        const char* table;
        Params row;
        const char* message;
    } uses[] = {
        {"STOKHAR", {{"REFNO", 1}, {"STOKKOD", "D1"}}, "Stok hareket kayıtları var!"},
        {"STOKPAKET", {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "D1"}, {"MIKTAR", 1}}, "Stok Paket elamanı !"},
        {"TEKHAR", {{"REFNO", 1}, {"FISNO", 1}, {"STOKKOD", "D1"}}, "Teklif hareket kayıtları var!"},
        {"SIPH", {{"SIPHNO", 1}, {"SIPNO", 1}, {"STOKKOD", "D1"}}, "Sipariş hareket kayıtları var!"},
        {"SAYIM", {{"REFNO", 1}, {"STOKKOD", "D1"}}, "Sayım hareket kayıtları var!"},
    };
    // All five uses exist from the start, so each attempt shows which check comes first. The first
    // attempt names only the stock movement although four other uses are there too; the order of
    // this table is therefore the order of the checks.
    for (const Use& u : uses) insert(u.table, u.row);
    unit("D1", "ADET", 1);
    insert("STOKBARKOD", {{"STBARKOD", "869001"}, {"STOKKOD", "D1"}});
    // D1 is the package here and PK its item. Such a row does not block the delete and goes with
    // the card, unlike the row above where D1 is an item of PK.
    insert("STOKPAKET", {{"STOKKOD", "D1"}, {"ALTSTOKKOD", "PK"}, {"MIKTAR", 1}});
    insert("STOKALT", {{"STOKKOD", "D1"}, {"ALTSTOKKOD", "PK"}});
    insert("STOKF", {{"STOKFNO", 1}, {"STOKKOD", "D1"}, {"FCINS", "S"}, {"FIYAT", 5}});
    insert("STOKARZKOD", {{"STOKKOD", "D1"}, {"FALAN", "STARZKOD1"}, {"STARZKOD", "Z1"}});

    Tfstok* f = open("M");
    // Each use refuses in its turn; removing it shows the next.
    for (const Use& u : uses) {
        SCOPED_TRACE(u.table);
        show(*f, "D1");
        dialogs.clear();
        dialogs.answer(mrYes);
        runGuarded([&] { f->btniptalClick(); });
        EXPECT_EQ(dialogs.texts(), (QStringList{kDelete, u.message, kDeleteFailed}));
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOK WHERE STOKKOD='D1'").toInt(), 1);
        EXPECT_EQ(count("STOKBIRIM"), 1);
        // The blocking package row holds D1 in ALTSTOKKOD. Deleting by STOKKOD would remove D1's
        // own item row instead, leave the blocking one in place and repeat the same refusal.
        const QString column = QString(u.table) == "STOKPAKET" ? "ALTSTOKKOD" : "STOKKOD";
        db().exec(QString("DELETE FROM %1 WHERE %2='D1'").arg(u.table, column));
        f->btnCikis->click();
    }
    show(*f, "D1");
    dialogs.clear();
    dialogs.answer(mrYes);
    EXPECT_TRUE(runGuarded([&] { f->btniptalClick(); }));
    EXPECT_EQ(dialogs.texts(), QStringList{kDelete});
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOK WHERE STOKKOD='D1'").toInt(), 0);
    for (const char* t : {"STOKBIRIM", "STOKBARKOD", "STOKALT"}) EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOKPAKET WHERE STOKKOD='D1'").toInt(), 0);
    // Dated prices and fault codes stay.
    EXPECT_EQ(count("STOKF"), 1);
    EXPECT_EQ(count("STOKARZKOD"), 1);
    // Exactly one audit row: the five refused attempts before it must not have written any.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, BILGI FROM LOGBILGI"), QStringList{"STOK|D|Stok Kod: D1,Cinsi: Ürün D1"});
}

// --- Package items ------------------------------------------------------------------

TEST_F(StokKartTest, PackageSharesFollowQuantitiesAndPrices)
{
    card("C1", "M", {{"SATFIYAT", 10}, {"GIRFIYAT", 4}});
    card("C2", "M", {{"SATFIYAT", 30}, {"GIRFIYAT", 6}});
    card("C0", "M");
    Tfstok* f = open("P");
    f->btnyeni->click();
    set(*f, "STOKKOD", "PK1");
    component(*f, "C1", 2);
    component(*f, "C2", 1);
    // Computes each item's part of the package total as quantity × price / total. Sales: 2 × 10 +
    // 1 × 30 = 50, so C1 has 20 / 50 = 0.4 and C2 has 30 / 50 = 0.6. Purchase: 2 × 4 + 1 × 6 = 14,
    // so C1 has 8 / 14.
    f->PaketOranlari();
    std::vector<std::pair<double, double>> shares;
    for (f->Temp2.First(); !f->Temp2.Eof(); f->Temp2.Next())
        shares.emplace_back(f->Temp2.FieldByName("ORAN").asFloat(), f->Temp2.FieldByName("ALISORAN").asFloat());
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_DOUBLE_EQ(shares[0].first, 0.4);
    EXPECT_DOUBLE_EQ(shares[1].first, 0.6);
    EXPECT_DOUBLE_EQ(shares[0].second, 8.0 / 14.0);
    EXPECT_EQ(f->lblToplamFiyat->text(), "Toplam Fiyat: 50");
    EXPECT_EQ(f->lblToplamAlisFiyat->text(), "Toplam Alış Fiyatı: 14");
    // The loop above left Temp2 on its last row, so this reads the name of C2.
    EXPECT_EQ(f->Temp2.FieldByName("STOKADI").asString(), "Ürün C2");

    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // FIYAT is the price of one unit, not of the line: C1 is stored with 10 although its quantity
    // is 2.
    EXPECT_EQ(rows("SELECT ALTSTOKKOD, MIKTAR, FIYAT, ORAN FROM STOKPAKET WHERE STOKKOD='PK1' ORDER BY ALTSTOKKOD"),
              (QStringList{"C1|2|10|0.4", "C2|1|30|0.6"}));

    // All prices 0: every share 0.
    Tfstok* g = open("P");
    // With no prices the total is 0, and the share must come out as 0 and not as the result of a
    // division by zero. This card is never posted; its repeated item and its quantity 0 would both
    // be refused, as the next test shows.
    g->btnyeni->click();
    set(*g, "STOKKOD", "PK2");
    component(*g, "C0", 3);
    component(*g, "C0", 0); // a second row, only for the sums
    g->PaketOranlari();
    for (g->Temp2.First(); !g->Temp2.Eof(); g->Temp2.Next()) EXPECT_EQ(g->Temp2.FieldByName("ORAN").asFloat(), 0);
    EXPECT_EQ(g->lblToplamFiyat->text(), "Toplam Fiyat: 0");
}

// The item checks run before anything is kept: after each refusal the component, unit and card
// tables are all still without a row for PK1.
TEST_F(StokKartTest, PackageChecksRefuseTheSaveAndWriteNoRows)
{
    card("C1", "M", {{"SATFIYAT", 10}});
    card("C2", "M", {{"SATFIYAT", 30}});
    card("PX", "P");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> rows;
        QStringList messages;
    } cases[] = {
        {"a package inside", {{"C1", 1}, {"PX", 1}}, {"Paket stok elemanı bir paket kodu olamaz"}},
        {"the same item twice", {{"C1", 1}, {"C2", 1}, {"C1", 2}}, {"Paket stok elemanlarında aynı stok kodu iki defa kullanılmış"}},
        {"quantity 0", {{"C1", 0}}, {"Paket stoklarında miktar 0 girilmiş"}},
        // Every failing check of the first bad row warns; later rows are not looked at.
        {"two faults on one row", {{"PX", 0}, {"C1", 0}},
         {"Paket stok elemanı bir paket kodu olamaz", "Paket stoklarında miktar 0 girilmiş"}},
    };
    Tfstok* f = open("P");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->btnyeni->click();
        set(*f, "STOKKOD", "PK1");
        for (const auto& [kod, miktar] : c.rows) component(*f, kod, miktar);
        dialogs.clear();
        f->btnpost->click();
        EXPECT_EQ(dialogs.texts(), QStringList(c.messages) << kFailed);
        EXPECT_EQ(count("STOKPAKET"), 0);
        EXPECT_EQ(count("STOKBIRIM"), 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOK WHERE STOKKOD='PK1'").toInt(), 0);
        // Cancelling must also drop the component rows. If the PX row of the first case stayed,
        // the next case would report a package inside and not the repeated item.
        f->btncancel->click();
    }
}

TEST_F(StokKartTest, AFailedCardWriteTakesBackItsUnitsAndComponents)
{
    card("C1", "M");
    card("C2", "M");
    card("PK", "P");
    insert("STOKPAKET", {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "C1"}, {"MIKTAR", 1}});
    Tfstok* f = open("P");
    show(*f, "PK");
    set(*f, "CINSI", "Yeni ad");
    component(*f, "C2", 2);
    // Another user renames the card meanwhile: the card's own write is refused after the
    // units and components were written in the same transaction.
    db().exec("UPDATE STOK SET CINSI='Başka ad' WHERE STOKKOD='PK'");
    dialogs.clear();
    f->btnpost->click();
    // Two messages are expected, but only the closing one is compared; the text of the refused
    // write itself is left open.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().last(), kFailed);
    // Only the old component C1 is there. C2 was added in the form before the save, so its absence
    // shows that the component write was undone together with the unit row.
    EXPECT_EQ(rows("SELECT ALTSTOKKOD, MIKTAR FROM STOKPAKET"), QStringList{"C1|1"});
    EXPECT_EQ(count("STOKBIRIM"), 0);
    EXPECT_EQ(value("SELECT CINSI FROM STOK WHERE STOKKOD='PK'").toString(), "Başka ad");
}

TEST_F(StokKartTest, DeletingTheLastComponentLeavesNoRows)
{
    card("C1", "M");
    card("PK", "P");
    insert("STOKPAKET", {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "C1"}, {"MIKTAR", 1}});
    Tfstok* f = open("P");
    show(*f, "PK");
    // Makes sure the component was loaded first, so that the deletion below has a row to act on.
    ASSERT_EQ(f->Temp2.RecordCount(), 1);
    dialogs.answer(mrYes);
    f->paketSatirIptal();
    // value(0) returns an empty string when no dialog was shown, so a missing question fails the
    // comparison and does not read past the end of the list.
    EXPECT_EQ(dialogs.texts().value(0), "Satır iptal edecek misiniz?");
    f->btnpost->click();
    EXPECT_EQ(count("STOKPAKET"), 0);
}

TEST_F(StokKartTest, AnUnknownComponentIsRefusedWhenTyped)
{
    Tfstok* f = open("P");
    f->btnyeni->click();
    set(*f, "STOKKOD", "PK1");
    f->Temp2.Append();
    dialogs.clear();
    // As with a taken card code, the refusal happens while the field is assigned and leaves it
    // empty, so the unknown code never stands in the row.
    EXPECT_FALSE(runGuarded([&] { f->Temp2.FieldByName("ALTSTOKKOD").setValue("YOK"); }));
    EXPECT_EQ(dialogs.texts(), QStringList{"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(f->Temp2.FieldByName("ALTSTOKKOD").asString(), "");
}

// --- Copy ---------------------------------------------------------------------------

TEST_F(StokKartTest, CopyTakesTheListedColumnsAndOpensASecondForm)
{
    // Every group of columns has a value that would be noticed in the copy. Type, name, brand,
    // OK1, detail text and sales currency are carried over; both prices turn to 0, and account,
    // alternative and catalogue code stay empty.
    card("SRC", "M", {{"SATFIYAT", 12.5}, {"SATPCNS", "EUR"}, {"GIRFIYAT", 3}, {"MARKA", "ACME"}, {"OK1", "X"},
                      {"STOKDETAY", "uzun"}, {"MUHKODUA", "153.01"}, {"STOKKODA1", "A"}, {"SAPKODU", "SAP"}});
    unit("SRC", "ADET", 1);
    card("TAKEN", "M");
    Tfstok* f = open("M");
    show(*f, "SRC");
    // The second code has 31 characters, one above the limit of 30. The blank one has no message:
    // the copy ends silently after the confirmation.
    struct Case {
        const char* code;
        const char* message;
    } refusals[] = {{"TAKEN", "Stokkod mevcut."}, {"1234567890123456789012345678901", "Stokkod 30 karakteri geçemez."},
                    {"   ", nullptr}};
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.code);
        dialogs.clear();
        dialogs.answer(mrYes);
        dialogs.answerInput(c.code);
        f->KopyasnOlutur1Click();
        QStringList expected{"Kopyasını oluşturmak istediğinize emin misiniz?"};
        if (c.message) expected << c.message;
        EXPECT_EQ(dialogs.texts(), expected);
        // Still only SRC and TAKEN, so no refusal has created a card.
        EXPECT_EQ(count("STOK"), 2);
    }
    dialogs.clear();
    dialogs.answer(mrYes);
    dialogs.answerInput("COPY");
    f->KopyasnOlutur1Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kopyasını oluşturmak istediğinize emin misiniz?",
                                            "Kopyalama işlemi tamamlanmıştır."}));
    EXPECT_EQ(rows("SELECT STOKTIPI, CINSI, MARKA, OK1, STOKDETAY, SATFIYAT, SATPCNS, GIRFIYAT, "
                   "COALESCE(MUHKODUA,''), COALESCE(STOKKODA1,''), COALESCE(SAPKODU,'') FROM STOK WHERE STOKKOD='COPY'"),
              QStringList{"M|Ürün SRC|ACME|X|uzun|0|EUR|0|||"});
    // The units of SRC are not copied. The copy gets its base row when it is first posted, as a
    // card without units does.
    EXPECT_EQ(units("COPY"), QStringList{});
    // The copy opens in a card of its own with the list hidden.
    Tfstok* second = newWindow<Tfstok>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->stokKod(), "COPY");
    EXPECT_FALSE(second->PageControl1->isTabVisible(second->PageControl1->indexOf(second->TabSheet2)));
}

TEST_F(StokKartTest, CopyOfAChangedCardAsksToSaveFirst)
{
    card("SRC", "M");
    Tfstok* f = open("M");
    show(*f, "SRC");
    set(*f, "CINSI", "değişti");
    dialogs.clear();
    // The unsaved change is found before anything else is asked: neither the confirmation nor the
    // input for the new code appears, so no answer has to be queued.
    f->KopyasnOlutur1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
}

// --- Rights and pages ---------------------------------------------------------------

TEST_F(StokKartTest, PriceRightsHidePagesCommandsAndPackageColumns)
{
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Beş"}});
    // Only the sales price right is denied, and for the module that a package form carries. The
    // purchase page, command, columns and label act as the counterpart: they must stay, which
    // shows that the two rights are applied separately.
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_PAKET_KARTLARI"}, {"YETKIKODU", "STOK_SFIYAT"}, {"YETKI", "H"}});
    scope.user("5");
    Tfstok* f = open("P");
    EXPECT_FALSE(f->pageShown(f->tsSatisFiyat));
    EXPECT_TRUE(f->pageShown(f->tsAlisFiyat));
    EXPECT_FALSE(f->mSatisFiyat->isVisible());
    EXPECT_TRUE(f->mAlisFiyat->isVisible());
    QStringList columns;
    for (const GridColumnDef& c : f->gridPaket->gridDef().columns) columns << c.fieldName.toUpper();
    EXPECT_FALSE(columns.contains("FIYAT"));
    EXPECT_FALSE(columns.contains("ORAN"));
    EXPECT_TRUE(columns.contains("ALISFIYAT"));
    EXPECT_TRUE(columns.contains("ALISORAN"));
    // isHidden reports an explicit hide even while the window is not shown, when isVisible would
    // be false for both labels and prove nothing.
    EXPECT_TRUE(f->lblToplamFiyat->isHidden());
    EXPECT_FALSE(f->lblToplamAlisFiyat->isHidden());
}

TEST_F(StokKartTest, ReadOnlyPagesLoadTheCardsRows)
{
    card("R1", "M");
    unit("R1", "ADET", 1);
    unit("R1", "KOLI", 12, "ADET");
    // The two price rows differ in FCINS and so land on different pages: "S" with 5 on the sales
    // page, "A" with 3 on the purchase page.
    insert("STOKF", {{"STOKFNO", 1}, {"STOKKOD", "R1"}, {"FCINS", "S"}, {"FIYAT", 5}, {"TARIH", "2024-03-01 00:00:00"}});
    insert("STOKF", {{"STOKFNO", 2}, {"STOKKOD", "R1"}, {"FCINS", "A"}, {"FIYAT", 3}, {"TARIH", "2024-03-01 00:00:00"}});
    insert("STOKBARKOD", {{"STBARKOD", "869001"}, {"STOKKOD", "R1"}});
    Tfstok* f = open("M");
    show(*f, "R1");
    f->PageGiris->setCurrentWidget(f->tsBirim);
    ASSERT_TRUE(f->birimler->hasRow());
    EXPECT_EQ(f->birimler->data->RecordCount(), 2);
    f->PageGiris->setCurrentWidget(f->tsSatisFiyat);
    ASSERT_TRUE(f->satisFiyatlari->hasRow());
    EXPECT_EQ(f->satisFiyatlari->text("FIYAT"), "5");
    // The purchase list is read while the sales page is the current one, so it has to be filled
    // without its own page being selected.
    EXPECT_EQ(f->alisFiyatlari->text("FIYAT"), "3");
    f->PageGiris->setCurrentWidget(f->tsBarkod);
    EXPECT_EQ(f->barkodlar->text("STBARKOD"), "869001");
}

TEST_F(StokKartTest, AlternativesShowTheirNames)
{
    card("A1", "M", {{"CINSI", "Birinci"}});
    card("A2", "M", {{"CINSI", "İkinci"}});
    card("R1", "M", {{"STOKKODA1", "A1"}});
    Tfstok* f = openCard("R1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->stok.FieldByName("STOKKODA1ADI").asString(), "Birinci");
    EXPECT_EQ(f->stok.FieldByName("STOKKODA2ADI").asString(), "");
    set(*f, "STOKKODA2", "A2");
    // The name follows the code at once, without a post. An alternative that is not set has an
    // empty name, as the check before the change shows.
    EXPECT_EQ(f->stok.FieldByName("STOKKODA2ADI").asString(), "İkinci");
}

// --- Openers ------------------------------------------------------------------------

TEST_F(StokKartTest, MenuQuickNewAndAMissingTypedCodeOpenTheCard)
{
    card("R1", "M");
    // The report drill-down: one card, list hidden, the code bound.
    openDeclaredForm("Tfstok", {.filtre = "STOKKOD=:STOKKOD", .parametreler = {{"STOKKOD", "R1"}}, .liste = "1",
                                .ek = {{"StokTipi", "M"}}});
    Tfstok* shown = newWindow<Tfstok>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->stokKod(), "R1");

    // The lookup path for a code that is not there: a new card with the code.
    YeniKodKaydiAc("STOK", QString(), "NEW-1", QString());
    Tfstok* fresh = newWindow<Tfstok>();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->stok.State(), DataSetState::Insert);
    EXPECT_EQ(fresh->stok.FieldByName("STOKKOD").asString(), "NEW-1");
    // The call passed no stock type, and the new card still gets "M", as in a form opened with the
    // empty type.
    EXPECT_EQ(fresh->stok.FieldByName("STOKTIPI").asString(), "M");

    // The quick "Yeni" menu's material card: new-record mode, no list.
    openDeclaredForm("Tfstok", {.yeni = true, .ek = {{"StokTipi", "M"}}});
    Tfstok* quick = newWindow<Tfstok>();
    ASSERT_TRUE(quick);
    EXPECT_TRUE(quick->YeniKayitModu);
    EXPECT_EQ(quick->stok.State(), DataSetState::Insert);
    EXPECT_EQ(quick->stok.FieldByName("STOKTIPI").asString(), "M");
    EXPECT_EQ(quick->windowTitle(), "Malzeme Kartları");
}

TEST_F(StokKartTest, TextOutputWritesTheCardIntoItsFolderUnderASafeName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    param("TEKTXTPATH", dir.path());
    param("TEKTXTTIP", "Boşluk");
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'F_STOKTXT'");
    card("A/B", "M", {{"CINSI", "Kablo"}});
    Tfstok* f = openCard("A/B");
    ASSERT_TRUE(f);
    // Unsaved changes first.
    set(*f, "CINSI", "Değişti");
    dialogs.clear();
    f->mTxtDokumClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
    f->btncancelClick();
    // The cancel has dropped the changed name. Edit then opens the record again without altering
    // it, so the second export shows that an open edit alone does not count as unsaved; only a
    // real change does.
    if (f->stok.State() == DataSetState::Browse) f->stok.Edit();
    dialogs.clear();
    f->mTxtDokumClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Döküm tamamlanmıştır"});
    // Exactly one entry may exist. A slash taken literally would have asked for a folder named A,
    // and the listing includes folders, so that would show here too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"A_B.txt"});
    QFile out(dir.filePath("A_B.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString line = QString::fromLatin1(out.readAll());
    EXPECT_TRUE(line.startsWith("A/B")) << line.toStdString();
    EXPECT_TRUE(line.contains("Kablo")) << line.toStdString();
}

// Slash, backslash and colon each become an underscore, and so do two dots at the start. For
// "../../etc/x" the separators give ".._.._etc_x", then the leading dots give "___.._etc_x"; the
// later dots stay, since without separators they no longer lead out of the folder. The literal
// "C:\\x" holds one backslash, hence two underscores.
TEST_F(StokKartTest, TextFileNameStaysInsideItsFolder)
{
    struct Case {
        const char* code;
        const char* file;
    } cases[] = {{"A-1", "A-1.txt"}, {"A/B", "A_B.txt"}, {"../../etc/x", "___.._etc_x.txt"}, {"..", "__.txt"},
                 {"C:\\x", "C__x.txt"}};
    for (const Case& c : cases) EXPECT_EQ(stokTxtDosyaAdi(c.code), c.file) << c.code;
}

} // namespace

TEST_F(StokKartTest, StokDurumOpensTheStatusOfTheCardWithoutItsCardButton)
{
    card("S1", "M");
    QStringList status;
    // Stands in for the status form and records the options it is opened with. Returning nullptr
    // means no window is created, so the test sees only the request: the card's code and the flag
    // KartGizle, which must arrive as 1.
    ScopedFormOpener spy("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod, gizle = o.ek.value("KartGizle").toString();
        status << kod + u'|' + gizle;
        return nullptr;
    });
    Tfstok* f = openCard("S1");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->mStokDurum->isEnabled());
    EXPECT_EQ(f->mStokDurum->shortcut(), QKeySequence(Qt::Key_F8));
    f->mStokDurum->trigger();
    EXPECT_EQ(status, QStringList{"S1|1"});
}
