// The shipment tracking board through its handlers, on the engine of the run.
#include "core/raporyazdir.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4kilit.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "orders/registerforms.h"
#include "orders/sevkiyattakip.h"
#include "reporting/tests/pdftext.h"
#include "testing/boardtest.h"
#include "testing/formcleanup.h"
#include "testing/statementcounter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

// Runs the shipment board on seeded orders: a test opens the board, calls its handlers directly
// and compares the rows of the columns with the stored SIPM rows. A column shows either a numbered
// step, by EKIPNO, or a state, by ISLAH for orders without a step. The layout, sort field and date
// chosen are kept in a text file in a temporary folder. PrintTo makes failed QString comparisons
// readable; it stands outside the anonymous namespace because the test library finds it through
// QString's own namespace, the global one.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Where the seeded orders start: 500 and 501 in step 1, 505 in step 2, 502 in state column 10 and
// 503 in state column 11. An empty EKIPNO (502) and a null one (503) both count as no step. 505 is
// finished but still has a step, so it shows there. 504 appears nowhere, because its ISLAH "X" is
// no state of the board.
class SevkiyatTakip : public vx::testing::BusinessTest {
public:
    SevkiyatTakip()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "KARTADRES", "STOK", "STOKBIRIM", "STOKF", "STOKRAF", "STOKBARKOD", "DEPO", "DOVIZ", "KUR",
                        "PERS", "TEKPROJE", "TEKNIKT", "ARZ", "SIPM", "SIPH", "SIPTAKIPH", "STOKHAR", "STKFIS",
                        "BELGE", "NOTYAZ", "RENK", "SERVIS", "GORUSMELER", "CARIHAR", "SEVKSTEP", "SEVKSTEPEKR",
                        "SEVKSTEPH"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0099','0100','0101','0102','0104')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER')");
        const auto sysdef = vx::testing::openSysdef();
        for (const char* t : {"SIPM", "SIPH"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        scope.user("99");
        // The board's choice file lies in this folder, so it has to be set before a board is
        // opened.
        session().SistemKlasoru = home.path();
        registerOrdersForms();
        // These three codes are the ISLAH values of steps 10, 11 and 12 below; the match makes
        // those steps state columns.
        param("SEVKYENIKOD", "A");
        param("SEVKBEKKOD", "B");
        param("SEVKBITKOD", "*");
        param("SEVKEKIPSURE", "0");
        param("SEVKTASIDUYAR", "10");
        // Colour numbers carry red in the lowest byte: 255 is pure red and 65280 (0x00FF00) pure
        // green, as the painting test expects.
        param("SEVKACILRENK", "255");
        param("SEVKBITISRENK", "65280");
        param("SEVKBTNFONTCOL", "0");
        asama(1, "Grup 1", "");
        asama(2, "Grup 2", "");
        asama(10, "Sevkiyatlar", "A");
        asama(11, "Bekleyenler", "B");
        asama(12, "Bitenler", "*");
        asama(13, "Detay Bilgi", "", "E");
        // Step 12 gets no place here on purpose: the build has to add it to the layout by itself.
        ekran("Ana", 1, 10, 10, "X");
        ekran("Ana", 2, 170, 10, "X");
        ekran("Ana", 10, 330, 10, "X");
        ekran("Ana", 11, 490, 10, "X");
        ekran("Ana", 13, 10, 230, "X");
        ekran("Ana", 99, 10, 10, "X"); // a step that is gone
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}});
        insert("KART", {{"KODU", "NAK"}, {"FIRMA", "Nakliyat AŞ"}, {"ADRES", "Liman Cad. 5"}, {"SEMT", "Konak"},
                        {"SEHIR", "İzmir"}, {"TELEFON", "0232 111"}});
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Kombi"}, {"ACIKLAMA", "Duvar tipi"}});
        siparis(500, "C1", "1", "A", QDateTime(QDate(2024, 3, 20), QTime(0, 0)), 1);
        siparis(501, "C2", "1", "B", QDateTime(), 2);
        siparis(502, "C3", "", "A", QDateTime(), 0);
        siparis(503, "C4", QVariant(), "B", QDateTime(), 0);
        siparis(504, "C5", "2", "X", QDateTime(), 0); // no state of the board
        // The time of day is there so that filtering and counting by day must ignore it.
        siparis(505, "C6", "2", "*", QDateTime(QDate(2024, 3, 21), QTime(14, 30)), 1);
        insert("SIPH", {{"SIPHNO", 1}, {"SIPNO", 500}, {"STOKKOD", "S1"}, {"MIKTAR", 3}, {"TESLIMEDILEN", 1},
                        {"ACIKLAMA", "Montaj"}});
        // Of these four card lines only the first two may show. The table name "kart" is accepted
        // in small letters, the third SAHA is no field of the dictionary, and the fourth names a
        // table that is neither the order nor its account.
        insert("SEVKSTEPH", {{"EKIPMHNO", 1}, {"DOSYA", "SIPM"}, {"SAHA", "EVRAKNO"}, {"ACIKLAMA", "Evrak"}});
        insert("SEVKSTEPH", {{"EKIPMHNO", 2}, {"DOSYA", "kart"}, {"SAHA", "FIRMA"}, {"ACIKLAMA", "Firma"}});
        insert("SEVKSTEPH", {{"EKIPMHNO", 3}, {"DOSYA", "SIPM"}, {"SAHA", "EVRAKNO FROM KART --"}, {"ACIKLAMA", "Kötü"}});
        insert("SEVKSTEPH", {{"EKIPMHNO", 4}, {"DOSYA", "STOK"}, {"SAHA", "CINSI"}, {"ACIKLAMA", "Başka"}});
        // The first line holds the layout and the sort field; the empty second line stands for
        // every date.
        secim(QStringLiteral("Ana;ISSIRANO\n"));
    }
    ~SevkiyatTakip() override
    {
        delete board.data();
        windows.close<TfSevkiyatTakip>(); // a board closed and opened again
    }

    // An empty islah makes a numbered step, a filled one a state column, and detay "E" the card.
    // BTNRENK 16776957 is 0xFFFEFD, which read with red lowest gives the row colour FD, FE, FF
    // used in the tests.
    void asama(double no, const char* ad, const char* islah, const char* detay = "H")
    {
        insert("SEVKSTEP", {{"EKIPNO", no}, {"EKIPADI", QString::fromUtf8(ad)}, {"ISLAH", QString::fromUtf8(islah)},
                            {"DETAY", detay}, {"EKIPRENK", 8404992}, {"BTNRENK", 16776957}});
    }
    // Places a step in a named layout, all at 150 by 200. "X" in AKTIF shows the step; a step with
    // it empty belongs to the layout but has no panel.
    void ekran(const char* ad, double no, int sol, int ust, const char* aktif)
    {
        insert("SEVKSTEPEKR", {{"EKRSETNAME", ad}, {"EKIPNO", no}, {"NWIDTH", 150}, {"NHEIGHT", 200}, {"NLEFT", sol},
                               {"NTOP", ust}, {"AKTIF", aktif}});
    }
    // ekip is a QVariant so that both an empty text and a null can be stored. An invalid date is
    // stored as null.
    void siparis(double no, const char* kodu, const QVariant& ekip, const char* islah, const QDateTime& sevk, int sira)
    {
        insert("SIPM", {{"SIPNO", no}, {"KODU", kodu}, {"FISTURU", "Alınan"}, {"EVRAKNO", QStringLiteral("E-%1").arg(no)},
                        {"EKIPNO", ekip}, {"ISLAH", islah}, {"SEVKTAR", sevk.isValid() ? QVariant(sevk) : QVariant()},
                        {"ISSIRANO", sira}, {"ACIL", "H"}, {"TARIH", day(2024, 3, 1)}, {"NAKLFIRMA", "NAK"}});
    }
    // The name begins with the user code 99 set in the constructor, so the file belongs to that
    // user.
    QString secimYolu() const { return QDir(home.path()).filePath(QStringLiteral("99DefEkrSevkT.txt")); }
    void secim(const QString& metin) { vx::testing::writeChoiceFile(secimYolu(), metin); }
    QString secimDosyasi() { return vx::testing::readChoiceFile(secimYolu()); }
    void ac()
    {
        board = SevkiyatTakipAc();
        ASSERT_TRUE(board);
        board->resize(1000, 700);
    }
    // Null when the step has no panel in the layout, which tests also use to check that a step is
    // hidden.
    TVortaEkip5* kol(double no) { return board->kolon(no); }
    // The account codes a column shows, top to bottom.
    QStringList kodlar(double no) { return vx::testing::columnValues(board, no, "KODU"); }
    void sec(double kolon, double no) { vx::testing::chooseRow(board, kolon, "SIPNO", no); }
    void birak(double kaynak, double hedef, double no) { vx::testing::dropRow(board, kaynak, hedef, "SIPNO", no); }
    // Gives the stored order as text with bars: 0 EKIPNO, 1 ISLAH, 2 ISSIRANO, 3 SEVKTAR, 4 ACIL.
    // Tests pick parts by these positions, so the column order must stay. A null EKIPNO reads "-"
    // and an empty one "", and a missing order gives an empty text.
    QString siparisSatiri(double no)
    {
        const QStringList r = rows("SELECT COALESCE(EKIPNO,'-'), ISLAH, ISSIRANO, SEVKTAR, ACIL FROM SIPM WHERE SIPNO=:N",
                                   {{"N", no}});
        return r.isEmpty() ? QString() : r.front();
    }
    // Only the day is compared. A null date gives an empty text.
    QString sevkTarihi(double no) { return value("SELECT SEVKTAR FROM SIPM WHERE SIPNO=:N", {{"N", no}}).toDateTime().toString("yyyy-MM-dd"); }

    QTemporaryDir home;
    vx::testing::OpenedWindows windows;
    QPointer<TfSevkiyatTakip> board;
};

TEST_F(SevkiyatTakip, TheBuildAlignsTheLayoutAndShowsItsStepsStatesAndCard)
{
    ac();
    EXPECT_EQ(board->windowTitle(), QStringLiteral("Sevkiyat Takip Ekranı"));
    EXPECT_EQ(board->ekranAdi(), QStringLiteral("Ana"));
    EXPECT_EQ(board->tbOrder->text(), QStringLiteral("İş Sıra No"));
    EXPECT_EQ(board->tarihSecimi(), QStringLiteral("< Tamamı >"));
    // The gone step left the layout; the new one came in at the default place, not shown.
    EXPECT_EQ(rows("SELECT EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, COALESCE(AKTIF,'') FROM SEVKSTEPEKR WHERE "
                   "EKRSETNAME='Ana' AND EKIPNO IN (12, 99)"),
              (QStringList{"12|150|200|200|200|"}));
    // Step 12 is in the layout now but has no panel, since it was added without being shown.
    QStringList adlar;
    for (EkipPaneli* p : board->paneller()) adlar << p->objectName();
    EXPECT_EQ(adlar, (QStringList{"N_1", "N_2", "N_10", "N_11", "N_13"}));
    EXPECT_EQ(kol(2)->geometry(), QRect(170, 10, 150, 200));
    EXPECT_EQ(kol(1)->EkipCaption(), QStringLiteral("Grup 1"));
    // A state column reports step 0, because its orders have no step; EkipCompNo still tells which
    // column it is.
    EXPECT_EQ(kol(10)->EkipNo(), 0);
    EXPECT_EQ(kol(10)->EkipCompNo(), 10);
    EXPECT_EQ(kol(1)->EkipNo(), 1);
    EXPECT_EQ(kodlar(1), (QStringList{"C1", "C2"}));
    EXPECT_EQ(kodlar(2), (QStringList{"C6"}));
    EXPECT_EQ(kodlar(10), (QStringList{"C3"}));
    EXPECT_EQ(kodlar(11), (QStringList{"C4"}));
    EXPECT_EQ(kol(1)->durumMetni(0), QStringLiteral("2"));
    // The card: the fields the dictionary knows, the order's lines docked under them.
    ASSERT_TRUE(board->Detay);
    EXPECT_TRUE(board->Detay->EkipMasDet());
    // The card follows the row under the column's cursor, here order 500, the first by job number.
    board->VortaEkipDataSetAfterScroll(kol(1)->EkipQuery);
    EXPECT_EQ(board->Detay->satirlar(), (QStringList{"Evrak : E-500", "Firma : Deneme Ltd"}));
    DataSet& l = board->Detay->EkipListQuery;
    ASSERT_EQ(l.RecordCount(), 1);
    EXPECT_EQ(l.FieldByName("STOKKOD").asString(), QStringLiteral("S1"));
    // Ordered 3 less delivered 1.
    EXPECT_EQ(l.FieldByName("KALAN").asFloat(), 2);
    EXPECT_EQ(board->Detay->EkipGrid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Stok Kodu"));
}

TEST_F(SevkiyatTakip, DropsWriteTheTargetsStepOrStateAndTheChosenDate)
{
    // A drop on a step writes EKIPNO and leaves ISLAH alone; a drop on a state empties EKIPNO and
    // writes the state's code. The shipment date changes only when a date is chosen: 502 then gets
    // 2024-03-21, while 500 keeps its own date on the way to a state. In each case the dropped
    // order becomes number 1 of its new column.
    struct Case {
        const char* name;
        double kaynak, hedef, sipno;
        const char* tarih; // the date filter; empty for all
        const char* satir;  // EKIPNO|ISLAH|ISSIRANO after the drop and renumbering
        const char* sevk;
    } cases[] = {
        {"to a step", 10, 2, 502, "", "2|A|1", ""},
        {"to a step with a date", 10, 2, 502, "21.03.2024", "2|A|1", "2024-03-21"},
        {"to a state", 1, 11, 500, "", "|B|1", "2024-03-20"},
        {"a step to a step keeps the state", 1, 2, 501, "", "2|B|1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the three orders are put back before each of them.
        db().exec("UPDATE SIPM SET EKIPNO='', ISLAH='A', ISSIRANO=0, SEVKTAR=NULL WHERE SIPNO=502");
        db().exec("UPDATE SIPM SET EKIPNO='1', ISLAH='A', ISSIRANO=1, SEVKTAR=:T WHERE SIPNO=500",
                  {{"T", day(2024, 3, 20)}});
        db().exec("UPDATE SIPM SET EKIPNO='1', ISLAH='B', ISSIRANO=2, SEVKTAR=NULL WHERE SIPNO=501");
        ac();
        if (*c.tarih) board->PopupRandevuClick(QString::fromLatin1(c.tarih));
        birak(c.kaynak, c.hedef, c.sipno);
        const QStringList s = siparisSatiri(c.sipno).split('|');
        EXPECT_EQ(QStringList(s.mid(0, 3)).join('|'), QString::fromLatin1(c.satir));
        EXPECT_EQ(sevkTarihi(c.sipno), QString::fromLatin1(c.sevk));
        // The target must hold the order and the source must have lost it without a further
        // refresh.
        EXPECT_EQ(kol(c.hedef)->EkipQuery.Locate("SIPNO", c.sipno), true);
        EXPECT_EQ(kol(c.kaynak)->EkipQuery.Locate("SIPNO", c.sipno), false);
        // The lock taken for the move must be released by the time the drop returns.
        EXPECT_EQ(count("YKILIT"), 0);
        // Deleting sends no close event, so the choices are not saved and the date of the second
        // case does not hide order 500 in the third.
        delete board.data();
    }
}

TEST_F(SevkiyatTakip, ADroppedOrderComesFirstAndTheOthersShiftWritingOnlyWhatChanged)
{
    ac();
    // Order 501 goes from number 2 to 1 and pushes 505 from 1 to 2.
    birak(1, 2, 501);
    // Under the job order the dropped one is number 1 of its new column.
    EXPECT_EQ(kodlar(2), (QStringList{"C2", "C6"}));
    EXPECT_EQ(rows("SELECT SIPNO, ISSIRANO FROM SIPM WHERE EKIPNO='2' AND ISLAH<>'X' ORDER BY ISSIRANO"),
              (QStringList{"501|1", "505|2"}));
    // A refresh with nothing to change writes nothing.
    vx::testing::StatementCounter n;
    // The counter was made after the drop, so it sees the statements of these two refreshes alone.
    board->EkipAc2();
    board->EkipTakipTimerTimer();
    // Counted in capital and small letters, since statements of both spellings may be sent.
    const int yazan = n.count("UPDATE") + n.count("INSERT") + n.count("DELETE") + n.count("update ") + n.count("insert ")
                      + n.count("delete ");
    EXPECT_EQ(yazan, 0) << n.statements().join("\n").toStdString();
    // Shows that the refreshes did read the database, so the zero above does not come from doing
    // nothing.
    EXPECT_GT(n.count("SELECT"), 0);
}

// ToolButton5 moves the current order down and ToolButton6 up. A move changes ISSIRANO, which
// would not be visible under another sort, so it is refused there and the number stays as it was.
TEST_F(SevkiyatTakip, MovesInsideAColumnNeedTheJobOrderAndStopAtTheEnds)
{
    ac();
    board->OrderSelect("Sip.No", "SIPNO");
    sec(1, 500);
    board->ToolButton5Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Sıralama iş sıra no'ya göre olmalı"));
    EXPECT_EQ(siparisSatiri(500).section('|', 2, 2), QStringLiteral("1"));
    board->OrderSelect("İş Sıra No", "ISSIRANO");
    // The new sort loads the rows again, so the order is chosen anew before it is moved.
    sec(1, 500);
    board->ToolButton5Click(); // down
    EXPECT_EQ(kodlar(1), (QStringList{"C2", "C1"}));
    EXPECT_EQ(kol(1)->EkipQuery.FieldByName("SIPNO").asFloat(), 500); // the cursor follows
    board->ToolButton5Click(); // already last
    EXPECT_EQ(kodlar(1), (QStringList{"C2", "C1"}));
    board->ToolButton6Click(); // up
    EXPECT_EQ(kodlar(1), (QStringList{"C1", "C2"}));
    board->ToolButton6Click(); // already first
    EXPECT_EQ(kodlar(1), (QStringList{"C1", "C2"}));
}

TEST_F(SevkiyatTakip, UrgentTogglesAndPaintsTheRow)
{
    ac();
    sec(1, 501);
    // The menu sets its tick from the current order each time it opens, so it is opened again
    // after the toggle.
    board->EkipMenuPopup();
    EXPECT_TRUE(board->Acil1->isVisible());
    EXPECT_FALSE(board->Acil1->isChecked());
    board->Acil1Click();
    EXPECT_EQ(siparisSatiri(501).section('|', 4, 4), QStringLiteral("E"));
    board->EkipMenuPopup();
    EXPECT_TRUE(board->Acil1->isChecked());
    TVortaEkip5* p = kol(1);
    // Record numbers start at 1 and grid rows at 0. The column has two rows, so 1 - r501 below is
    // the row of order 500.
    const int r501 = p->EkipQuery.RecNo() - 1;
    // Moves the cursor off the urgent order, because the current row can have a colour of its own
    // that would cover the red.
    ASSERT_TRUE(p->EkipQuery.Locate("SIPNO", 500));
    EXPECT_EQ(p->EkipGrid->rowColors(r501)->background, QColor(255, 0, 0));
    // The current row is sky blue while its grid has the focus.
    EXPECT_EQ(p->EkipGrid->rowColors(1 - r501)->background,
              p->EkipGrid->view()->hasFocus() ? QColor(166, 202, 240) : QColor(0xFD, 0xFE, 0xFF)); // BTNRENK 16776957
    // The toggle works on the current order, so the cursor goes back to 501 first.
    p->EkipQuery.Locate("SIPNO", 501);
    // Order 505 has the finished state "*" and takes the finished colour even though it stands in
    // a step column.
    EXPECT_EQ(kol(2)->EkipGrid->rowColors(0)->background, QColor(0, 255, 0));          // finished
    board->Acil1Click();
    EXPECT_EQ(siparisSatiri(501).section('|', 4, 4), QStringLiteral("H"));
}

TEST_F(SevkiyatTakip, MissingColourParametersLeaveTheColumnsOwnColours)
{
    param("SEVKACILRENK", "");
    // No number can be read from this text, so it must count like a missing colour: the finished
    // order in step 2 keeps the column's own BTNRENK.
    param("SEVKBITISRENK", "yeşil");
    param("SEVKTASIDUYAR", "x");
    ac();
    // The text "x" gives no number, so the value 10 here is the fallback and not the parameter.
    EXPECT_EQ(board->TasiDuyar, 10);
    EXPECT_EQ(kol(2)->EkipGrid->rowColors(0)->background, QColor(0xFD, 0xFE, 0xFF));
}

// User 8 holds order 501 over a second connection. Each way of changing it (drop, urgent mark,
// moving its neighbour, renumbering) must leave it as stored.
TEST_F(SevkiyatTakip, AnOrderAnotherUserEditsIsNotMovedAndKeepsItsNumber)
{
    ac();
    auto other = firm.connect();
    // An empty result means that the lock was granted.
    ASSERT_TRUE(tryRecordLock(*other, "SIPM", "501", "8", session().OturumTarihi).isEmpty());
    birak(1, 2, 501);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8"));
    EXPECT_EQ(siparisSatiri(501).section('|', 0, 2), QStringLiteral("1|B|2"));
    sec(1, 501);
    board->Acil1Click();
    EXPECT_EQ(siparisSatiri(501).section('|', 4, 4), QStringLiteral("H"));
    sec(1, 500);
    // Moving 500 down would exchange numbers with the locked 501, so 500 has to stay where it is
    // too.
    board->ToolButton5Click();
    EXPECT_EQ(siparisSatiri(500).section('|', 2, 2), QStringLiteral("1"));
    // Renumbering passes the locked order by.
    db().exec("UPDATE SIPM SET ISSIRANO=7 WHERE SIPNO IN (500, 501)");
    // Both orders have number 7 now. 500 gets its proper 1; 501 would become 2 but keeps 7 because
    // of the lock.
    board->EkipAc2();
    EXPECT_EQ(rows("SELECT SIPNO, ISSIRANO FROM SIPM WHERE SIPNO IN (500, 501) ORDER BY SIPNO"),
              (QStringList{"500|1", "501|7"}));
    // Our own lock rows are gone after each refusal.
    EXPECT_EQ(rows("SELECT KNO FROM YKILIT"), (QStringList{"8"}));
}

TEST_F(SevkiyatTakip, TwoBoardsOnTwoConnectionsSeeEachOthersDropsAtTheirNextRefresh)
{
    ac();
    auto baglanti = firm.connect();
    QPointer<TfSevkiyatTakip> ikinci = new TfSevkiyatTakip;
    // The connection is handed over before the board is shown, so that its columns are read over
    // it.
    ikinci->Baglanti = baglanti.get();
    ikinci->show();
    ASSERT_TRUE(ikinci->kolon(2));
    // The second board drops order 500 on step 2; the first sees it at its next tick.
    ikinci->odakla(ikinci->kolon(1));
    ASSERT_TRUE(ikinci->kolon(1)->EkipQuery.Locate("SIPNO", 500));
    // The dragged text is the order number; the two grids tell the target and the source.
    ikinci->VortaEkipDragDrop(ikinci->kolon(2)->EkipGrid, ikinci->kolon(1)->EkipGrid, QStringLiteral("500"));
    // The first board still shows its old rows, since nothing but its own refresh tells it about
    // the other's drop.
    EXPECT_EQ(kodlar(2), (QStringList{"C6"}));
    board->EkipTakipTimerTimer();
    EXPECT_EQ(kodlar(2), (QStringList{"C1", "C6"}));
    // And back the other way.
    birak(2, 10, 505);
    ikinci->EkipAc2();
    // The helper kodlar reads the fixture's board, so the codes of the second one are collected
    // here by hand.
    QStringList durum;
    for (int i = 0; i < ikinci->kolon(10)->EkipQuery.RecordCount(); ++i)
        durum << ikinci->kolon(10)->EkipQuery.rowValue(i, ikinci->kolon(10)->EkipQuery.FieldByName("KODU")).toString();
    EXPECT_EQ(durum, (QStringList{"C6", "C3"}));
    // The board works on baglanti, so it must be gone before that connection is released at the
    // end of the test.
    delete ikinci.data();
}

TEST_F(SevkiyatTakip, TheCalculatorItemFollowsTheInstallationSetting)
{
    const QString conf = QDir(home.path()).filePath(QStringLiteral("vx5.conf"));
    InstallSettings::setPath(conf);
    struct Case {
        const char* program;
        bool shown;
        const char* message;
    } cases[] = {{"", false, ""}, {"vx5-olmayan-hesap-makinasi", true, "Hesap makinası başlatılamadı: vx5-olmayan-hesap-makinasi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        {
            // The inner block ends the settings object, which writes the file before the board
            // reads it.
            QSettings s(conf, QSettings::IniFormat);
            s.setValue(QStringLiteral("Programs/Calculator"), QString::fromLatin1(c.program));
        }
        dialogs.clear();
        ac();
        // With no program set the item is hidden, and calling its handler anyway says nothing. A
        // program that cannot be started shows the item and reports the name that was tried.
        EXPECT_EQ(board->HesapMakinas1->isVisible(), c.shown);
        EXPECT_FALSE(board->StdEkran1->isVisible());
        board->HesapMakinas1Click();
        EXPECT_EQ(dialogs.texts().join(""), QString::fromUtf8(c.message));
        delete board.data();
    }
    // The path outlives this test, so it is reset for the tests that follow.
    InstallSettings::setPath(QString());
}

TEST_F(SevkiyatTakip, TheTimerSkipsWhileBusy)
{
    ac();
    // Changed behind the board's back, so the column shows it only after a refresh that really
    // ran.
    db().exec("UPDATE SIPM SET EKIPNO='2' WHERE SIPNO=500");
    board->Mesgul = true;
    board->EkipTakipTimerTimer();
    EXPECT_EQ(kodlar(2), (QStringList{"C6"}));
    board->Mesgul = false;
    board->EkipTakipTimerTimer();
    EXPECT_EQ(kodlar(2), (QStringList{"C1", "C6"}));
}

TEST_F(SevkiyatTakip, TheSearchFocusesTheColumnHoldingTheCode)
{
    ac();
    // Small letters find the code C4, while the text kept for the next search stays as it was
    // typed.
    dialogs.answerInput("c4");
    board->ServisFiiAra1Click();
    EXPECT_EQ(board->aktifKolon(), kol(11));
    EXPECT_EQ(kol(11)->EkipQuery.FieldByName("KODU").asString(), QStringLiteral("C4"));
    EXPECT_EQ(board->AramaMetni, QStringLiteral("c4"));
    dialogs.answerInput("ZZ");
    board->ServisFiiAra1Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Aradığınız kod bulunamadı"));
    // A cancelled question ends the search silently, without the message for an unknown code.
    dialogs.cancelInput();
    dialogs.clear();
    board->ServisFiiAra1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

TEST_F(SevkiyatTakip, ATypedDigitOrStateFocusesItsColumn)
{
    // A digit picks the step of that number, 0 picks column 10, the first state column, and a
    // letter picks the state with that code in either case.
    ac();
    struct Case {
        const char* key;
        double kolon;
    } cases[] = {{"2", 2}, {"0", 10}, {"b", 11}, {"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        board->FormKeyPress(QString::fromLatin1(c.key));
        EXPECT_EQ(board->aktifKolon(), kol(c.kolon));
    }
    // No column answers to 7, so the focus stays where the last case left it.
    board->FormKeyPress("7");
    EXPECT_EQ(board->aktifKolon(), kol(1));
}

// Ctrl moves and Shift sizes by 10 pixels within a margin of 3 on a surface of 800 by 600. Moving
// up from 5 stops at 3, and moving right from 645 stops at 647, as 647 + 150 = 797. Growing past
// the lower margin shifts the panel up: height 198 becomes 208 and the top goes to 389, as 389 +
// 208 = 597. A panel already at the left margin is cut instead: 3 + 794 = 797.
TEST_F(SevkiyatTakip, ArrowKeysMoveAndSizeThePanelInsideTheSurface)
{
    ac();
    board->EkipZemin->resize(800, 600);
    TVortaEkip5* p = kol(2);
    QWidget* grid = p->EkipGrid->view();
    struct Case {
        int key;
        Qt::KeyboardModifiers mod;
        QRect before, after;
    } cases[] = {
        {Qt::Key_Down, Qt::ControlModifier, {170, 10, 150, 200}, {170, 20, 150, 200}},
        {Qt::Key_Left, Qt::ControlModifier, {170, 10, 150, 200}, {160, 10, 150, 200}},
        {Qt::Key_Up, Qt::ControlModifier, {170, 5, 150, 200}, {170, 3, 150, 200}},
        {Qt::Key_Right, Qt::ControlModifier, {645, 10, 150, 200}, {647, 10, 150, 200}},
        {Qt::Key_Right, Qt::ShiftModifier, {170, 10, 150, 200}, {170, 10, 160, 200}},
        {Qt::Key_Down, Qt::ShiftModifier, {170, 10, 150, 200}, {170, 10, 150, 210}},
        {Qt::Key_Down, Qt::ShiftModifier, {170, 400, 150, 198}, {170, 389, 150, 208}},
        {Qt::Key_Right, Qt::ShiftModifier, {3, 10, 792, 200}, {3, 10, 794, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.y());
        p->setGeometry(c.before);
        EXPECT_TRUE(board->FormKeyDown(grid, c.key, c.mod));
        EXPECT_EQ(p->geometry(), c.after);
    }
    // False hands the key back to the usual handling. That goes for other keys and for arrows
    // pressed outside a column's grid, such as on a button.
    EXPECT_FALSE(board->FormKeyDown(grid, Qt::Key_A, Qt::NoModifier));
    EXPECT_FALSE(board->FormKeyDown(board->tbCikis, Qt::Key_Up, Qt::ControlModifier));
    // Without a modifier the arrow goes to the next column shown: from step 2 that is column 10.
    EXPECT_TRUE(board->FormKeyDown(grid, Qt::Key_Right, Qt::NoModifier));
    EXPECT_EQ(board->aktifKolon(), kol(10));
}

TEST_F(SevkiyatTakip, LayoutsAreSavedWholeAndDeletedAfterTheQuestion)
{
    ac();
    // The new layout must take the panel's present place, not the one stored under "Ana".
    kol(1)->setGeometry(20, 30, 180, 220);
    dialogs.answerInput("Yeni");
    board->tbKaydetClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Kayıt tamam"));
    EXPECT_EQ(board->ekranAdi(), QStringLiteral("Yeni"));
    EXPECT_EQ(rows("SELECT EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, COALESCE(AKTIF,'') FROM SEVKSTEPEKR WHERE "
                   "EKRSETNAME='Yeni' ORDER BY EKIPNO"),
              (QStringList{"1|180|220|20|30|X", "2|150|200|170|10|X", "10|150|200|330|10|X", "11|150|200|490|10|X",
                           "12|150|200|200|200|", "13|150|200|10|230|X"}));
    EXPECT_EQ(board->PopupEkran->actions().size(), 2);
    // A name longer than the column is refused before anything is written.
    dialogs.answerInput("Çok uzun bir ekran adı");
    board->tbKaydetClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Ekran düzeni adı en çok 12 karakter olabilir"));
    dialogs.cancelInput();
    board->tbKaydetClick();
    // Two layouts of six steps each; the hidden step 12 is saved along with the others.
    EXPECT_EQ(count("SEVKSTEPEKR"), 12);
    dialogs.answer(mrNo);
    board->ToolButton7Click();
    EXPECT_EQ(count("SEVKSTEPEKR"), 12);
    dialogs.answer(mrYes);
    board->ToolButton7Click();
    EXPECT_EQ(dialogs.lastCaption(), QStringLiteral("Ekran Sil"));
    // The six rows left are those of "Ana". No other layout is chosen in place of the deleted one,
    // so the board is empty.
    EXPECT_EQ(count("SEVKSTEPEKR"), 6);
    EXPECT_TRUE(board->ekranAdi().isEmpty());
    EXPECT_TRUE(board->paneller().isEmpty());
    board->EkranDose1Click(); // without a layout: nothing
    // Neither tiling nor the stage dialog has anything to work on without a layout; both must
    // return quietly.
    board->AsamaSec();
    EXPECT_EQ(board->PopupEkran->actions().size(), 1);
}

TEST_F(SevkiyatTakip, TheChoiceFileIsWrittenAtCloseAndReadBack)
{
    ac();
    board->OrderSelect("C.H.Kodu", "KODU");
    board->PopupRandevuClick("21.03.2024");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(board, &esc); // Escape closes like "Çıkış"
    // The file keeps the date as year-month-day, while the menu and tarihSecimi use
    // day.month.year.
    EXPECT_EQ(secimDosyasi(), QStringLiteral("Ana;KODU\n2024-03-21\n"));
    ac();
    EXPECT_EQ(board->tbOrder->text(), QStringLiteral("C.H.Kodu"));
    EXPECT_EQ(board->tarihSecimi(), QStringLiteral("21.03.2024"));
    // 505 is due on the 21st at 14:30 and matches the day. In step 1, 500 is due on the 20th and
    // 501 has no date, so that column is empty.
    EXPECT_EQ(kodlar(2), (QStringList{"C6"}));
    EXPECT_EQ(kodlar(1), QStringList{});
    // Deleted and not closed, so the old choices are not written over the text put into the file
    // next.
    delete board.data();
    // No ";" and no second line: the layout alone, sorted by order number, every date.
    secim(QStringLiteral("Ana"));
    ac();
    EXPECT_EQ(board->ekranAdi(), QStringLiteral("Ana"));
    EXPECT_EQ(board->siraAlani(), QStringLiteral("SIPNO"));
    EXPECT_EQ(board->tbOrder->text(), QStringLiteral("Sip.No"));
    EXPECT_EQ(board->tarihSecimi(), QStringLiteral("< Tamamı >"));
    delete board.data();
    // An unknown sort field falls back to the order number instead of reaching the query.
    secim(QStringLiteral("Ana;BOGUS\n\n"));
    ac();
    EXPECT_EQ(board->siraAlani(), QStringLiteral("SIPNO"));
}

// The 20th counts order 500; the 21st counts 501 and 505 despite their different times. The 22nd
// has no entry, because 502 stands in no step and 504 has a state the board does not show.
TEST_F(SevkiyatTakip, TheDateMenuCountsTheStepsOrdersByDay)
{
    db().exec("UPDATE SIPM SET SEVKTAR=:T WHERE SIPNO=501", {{"T", QDateTime(QDate(2024, 3, 21), QTime(9, 0))}});
    db().exec("UPDATE SIPM SET SEVKTAR=:T WHERE SIPNO IN (502, 504)", {{"T", day(2024, 3, 22)}});
    ac();
    QStringList menu;
    for (QAction* a : board->PopupRandevu->actions()) menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, (QStringList{"< Tamamı >", "-", "(    1 )  20.03.2024 Çarşamba", "(    2 )  21.03.2024 Perşembe"}));
    board->PopupRandevuClick("21.03.2024");
    EXPECT_EQ(kodlar(1), (QStringList{"C2"}));
    EXPECT_EQ(kodlar(10), (QStringList{"C3"})); // state columns take no date
    board->PopupRandevuPopup();
    // Position 3 is the 21st: every date comes first, then the separator, then the 20th.
    EXPECT_TRUE(board->PopupRandevu->actions().at(3)->isChecked());
    EXPECT_FALSE(board->PopupRandevu->actions().at(0)->isChecked());
}

// Five panels make a row of three and a row of two, with a margin of 5 around them. At 1010 by 610
// there are 1000 by 600 to share: 1000 / 3 gives 333 wide and 1000 / 2 gives 500, each 300 high.
// The lefts of the first row are 5, 338 and 671; the pixel left over stays free.
TEST_F(SevkiyatTakip, TilingFillsTheSurfaceRowByRow)
{
    ac();
    struct Case {
        int w, h;
        QList<QRect> beklenen;
    } cases[] = {
        {1010, 610, {{5, 5, 333, 300}, {338, 5, 333, 300}, {671, 5, 333, 300}, {5, 305, 500, 300}, {505, 305, 500, 300}}},
        {610, 410, {{5, 5, 200, 200}, {205, 5, 200, 200}, {405, 5, 200, 200}, {5, 205, 300, 200}, {305, 205, 300, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        board->EkipZemin->resize(c.w, c.h);
        board->EkranDose1Click();
        QList<QRect> g;
        for (EkipPaneli* p : board->paneller()) g << p->geometry();
        EXPECT_EQ(g, c.beklenen);
    }
}

TEST_F(SevkiyatTakip, TheStageDialogAddsAndRemovesStepsAndSavesTheirColours)
{
    ac();
    // The function runs while the dialog is open, in place of the user, and its return value
    // becomes the dialog's result.
    dialogs.onModal("TfSevkStepList", [&] {
        auto* d = board->findChild<TfSevkStepList*>();
        EXPECT_TRUE(d);
        // An ASSERT cannot be used in a function that returns a value, so a missing dialog is left
        // by hand.
        if (!d) return int(mrCancel);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Sevkiyat Aşamaları"));
        QStringList isaret;
        for (int i = 0; i < d->satirSayisi(); ++i) isaret << (d->isaretli(i) ? "X" : "");
        // The rows are steps 1, 2, 10, 11, 12 and 13. Only step 12 is unmarked, as it has no panel
        // yet.
        EXPECT_EQ(isaret, (QStringList{"X", "X", "X", "X", "", "X"}));
        d->Grid->setCurrentCell(4, 2); // "Bitenler" on
        d->isaretDegistir();
        d->Grid->setCurrentCell(1, 2); // "Grup 2" off, renamed and coloured
        d->isaretDegistir();
        EXPECT_TRUE(d->btnListe->isEnabled());
        d->edBaslik->setText("Depo");
        // Setting the text from code does not send this signal, and the edit is taken over only
        // when it arrives.
        emit d->edBaslik->editingFinished();
        // The dot separates thousands: the value is stored as 1234.
        d->edEkipRenk->setText("1.234");
        emit d->edEkipRenk->editingFinished();
        d->Grid->setCurrentCell(2, 2);
        EXPECT_FALSE(d->btnListe->isEnabled()); // a state column
        d->KaydetClick();
        return int(mrOk);
    });
    board->tbEkipListClick();
    // Taking the mark away hides the step in the layout; its row in SEVKSTEP stays and even gets
    // the new name.
    EXPECT_FALSE(kol(2));
    ASSERT_TRUE(kol(12));
    // The default place that the build gave to step 12.
    EXPECT_EQ(kol(12)->geometry(), QRect(200, 200, 150, 200));
    EXPECT_EQ(kol(12)->isVisible(), true);
    EXPECT_EQ(rows("SELECT EKIPADI, EKIPRENK FROM SEVKSTEP WHERE EKIPNO=2"), (QStringList{"Depo|1234"}));
    // Cancelled: the step table keeps its rows.
    dialogs.onModal("TfSevkStepList", [&] {
        auto* d = board->findChild<TfSevkStepList*>();
        d->Grid->setCurrentCell(0, 2);
        d->edBaslik->setText("Hiç");
        // The edit is taken over in the dialog, yet it must be lost when the result is mrCancel.
        emit d->edBaslik->editingFinished();
        return int(mrCancel);
    });
    board->AsamaSec();
    EXPECT_EQ(rows("SELECT EKIPADI FROM SEVKSTEP WHERE EKIPNO=1"), (QStringList{"Grup 1"}));
    EXPECT_TRUE(kol(1));
}

TEST_F(SevkiyatTakip, TheShipmentListPrintsTheStepsOrdersWithTheirLinesAndCarrier)
{
    ac();
    QStringList satirlar;
    QString baslik, dizayn;
    // Catches the print request before anything is printed and reads its design, its first
    // parameter and its rows.
    auto kapsam = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        dizayn = r.DizaynKodu;
        baslik = r.Parametreler.value(0).Deger.toString();
        DataSet* d = r.Veriler.value(0).Veri;
        for (d->First(); !d->Eof(); d->Next())
            satirlar << QStringList{d->FieldByName("SIPNO").asString(), d->FieldByName("STOKKOD").asString(),
                                    d->FieldByName("CINSI").asString(), d->FieldByName("NAKLSEHIR").asString(),
                                    d->FieldByName("ACIKLAMA2").asString()}
                            .join('|');
    });
    board->IsDokumu1Click(1, "Grup 1");
    EXPECT_EQ(dizayn, QStringLiteral("R_SEVKIYATLISTESI"));
    EXPECT_EQ(baslik, QStringLiteral("Grup 1 Sevkiyat Listesi"));
    // Order 501 stands in the same step but has no lines, so it adds no row. The city comes from
    // the carrier's card NAK, and ACIKLAMA2 is the stock card's description, not the line's own
    // "Montaj".
    EXPECT_EQ(satirlar, (QStringList{"500|S1|Kombi|İzmir|Duvar tipi"}));
}

TEST_F(SevkiyatTakip, TheShipmentListPrintsFromItsDeliveredDesign)
{
    // The test above stops at the request; here the list is really laid out, so its design rows
    // are needed too.
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='R_SEVKIYATLISTESI'");
    ac();
    const QString pdf = QDir(home.path()).filePath(QStringLiteral("liste.pdf"));
    auto kapsam = vx::testing::printIntoPdf(pdf);
    board->IsDokumu1Click(1, "Grup 1");
    const QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    // Headings and data are both looked for, so a field missing from the design shows up as well.
    // "Konak / İzmir" is put together from the carrier's SEMT and SEHIR.
    for (const char* beklenen : {"Grup 1 Sevkiyat Listesi", "Sip. Veren :", "C1", "Sipariş No :", "500", "Nakl. Firma :",
                                 "NAK", "Liman Cad. 5", "Konak / İzmir", "0232 111", "Stok Kodu", "Stok Adı", "Miktar",
                                 "Açıklama", "S1", "Kombi", "Montaj", "Başarılar Dileriz"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();
}

TEST_F(SevkiyatTakip, TheOrderFormsHandBacksRefreshTheColumnsThatHoldTheOrder)
{
    ac();
    // A new order saved from the board: the first column of its state.
    siparis(600, "N1", "", "B", QDateTime(), 0);
    // The order is in no column yet, so its column has to be found from the stored state "B".
    board->YeniKayit_Refresh(600);
    EXPECT_EQ(kodlar(11), (QStringList{"N1", "C4"}));
    // Zero means that no order was saved; nothing may happen.
    board->YeniKayit_Refresh(0);
    // The order shown was saved into another state: its column and the state's column.
    db().exec("UPDATE SIPM SET ISLAH='B' WHERE SIPNO=502");
    // The first number is the order that was shown and the second the one saved. The order leaves
    // column 10 and comes up in 11, so both columns have to be read again.
    board->Kayit_Refresh(502, 502);
    EXPECT_EQ(kodlar(10), QStringList{});
    EXPECT_EQ(kodlar(11), (QStringList{"C3", "N1", "C4"}));
    // Nothing saved: the holding column alone.
    db().exec("UPDATE SIPM SET KODU='C1X' WHERE SIPNO=500");
    // With 0 as the saved order only the column holding 500 is read again, which is enough to show
    // its changed account.
    board->Kayit_Refresh(500, 0);
    EXPECT_EQ(kodlar(1), (QStringList{"C1X", "C2"}));
}

TEST_F(SevkiyatTakip, ADoubleClickOpensTheOrderAndItsCloseRefreshesTheColumn)
{
    ac();
    sec(1, 500);
    board->VortaEkipDblClick(kol(1)->EkipGrid);
    // The order form opens as a window of its own and is not handed back, so it is searched for
    // among the top-level windows.
    Tfsiparis* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<Tfsiparis*>(w)) f = s;
    ASSERT_TRUE(f) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(f->CagiranForm, board.data());
    EXPECT_EQ(f->GosterilecekSipNo, 500);
    // Changed directly in the database, so the new code can reach the column only through the
    // refresh at the form's close.
    db().exec("UPDATE SIPM SET KODU='C9' WHERE SIPNO=500");
    f->close();
    // Lets work queued by the close run before the column is read.
    QApplication::processEvents();
    EXPECT_EQ(kodlar(1), (QStringList{"C9", "C2"}));
}

} // namespace
