// The order operations: the operations list with its approvals and marks, the order's
// conversions through the real waybill and stock-document forms, the transfer window, the
// counter orders and the operation steps, on the engine of the run.
#include "testing/openedfiles.h"
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/transaction.h"
#include "framework/formregistry.h"
#include "core/u4fiyat.h"
#include "core/u4kilit.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/groupmodel.h"
#include "framework/formseams.h"
#include "framework/tests/xlsxread.h"
#include "framework/unboundedits.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "orders/siphtakip.h"
#include "orders/siphtakip2.h"
#include "orders/siphtakip3.h"
#include "orders/siphtakip4.h"
#include "reporting/tests/pdftext.h"
#include "stockdocs/tests/irsaliyebelgesi.h"
#include "testing/formopening.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTime>

using namespace vx;
using vx::testing::day;

namespace {

// The approval text that opens an order to marking and to the waybill and invoice conversions.
// Orders set up with another text, such as "Onay Bekliyor", are there to be refused or filtered
// out.
const QString kSevk = QStringLiteral("Sevkedilebilir");

// Catches the files handed to the desktop to open.
using AcilanDosyalar = vx::testing::OpenedFiles;

// Finds a window that a menu action opened without handing back a pointer. It returns the first
// match among the top-level widgets, or null if there is none. With two windows of one type open,
// either could come back, so a test deletes the old one before it triggers the action again.
template <class F>
F* acikPencere()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<F*>(w)) return f;
    return nullptr;
}

// Seeds one approved received order, 600, and gives the tests helpers to add orders, lines and
// stock movements. Two forms are held: liste, the operations list, and sip, the order form. The
// helpers write straight to the tables, so a form that is already open shows such a change only
// after it loads again.
class SiphTakip : public vxtest_irsaliye::IrsaliyeBelgesi {
public:
    // The base fixture brings the firm, its database, the session and the dialog recorder. This
    // constructor adds the tables and layouts of the order forms, then the account T1, the item S2
    // and order 600. The tests rely on these exact numbers, so a change here shifts many of the
    // expected sums below.
    SiphTakip()
    {
        firm.createTables({"SIPTAKIPH", "SIPTISLEM", "STOKHAR_ARZ", "GORUSMELER", "BELGE", "NOTYAZ", "RENK"});
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0099','0100','0101','0102','0104')");
        // The list takes its columns from these layout rows. L_SIPDET3 is the layout of the
        // operations list: tests delete rows of it to see columns disappear.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER','L_SIPDET3','L_SIPDET4',"
                                       "'L_SIPDET5')");
        const auto sysdef = vx::testing::openSysdef();
        for (const char* t : {"SIPM", "SIPH"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        // Two decimals for quantities, which is why the footers below read "917,00" and not "917".
        session().MiktarOndalik = 2;
        registerOrdersForms();
        insert("KART", {{"KODU", "T1"}, {"FIRMA", "Tedarikçi AŞ"}, {"CKP", "K"}});
        // The group MONTAJ ties this item to the steps that tests insert with ISLEMTIPI MONTAJ. S2
        // has the single unit ADET with factor 1.
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"SATFIYAT", 10},
                        {"SATPCNS", "TL"}, {"UGRUBU", "MONTAJ"}});
        insert("STOKBIRIM", {{"STOKKOD", "S2"}, {"BIRIM", "ADET"}, {"BCARPAN", 1}});
        // The fixture's stock lines (an invoice and a waybill of S1, 5 out) stay out of the sums below.
        db().exec("DELETE FROM STOKHAR");
        siparis(600, "Alınan", "AL-6", kSevk);
        satir(6001, 600, "S1", 10, 100);
        satir(6002, 600, "S2", 4, 10);
        satir(6003, 600, "S1", 3, 100);
    }
    // Transfer windows are opened from the list, so they are closed before the list is deleted.
    // The two pointers are null when the form is already gone or was not opened, and deleting null
    // does nothing.
    ~SiphTakip() override
    {
        windows.close<Tfsiphtakip2>();
        delete liste.data();
        delete sip.data();
    }

    // Writes an order header without the order form and so without its rules. SEVKNO and FATNO
    // matter later: "SV-1" becomes the EVRAKNO of the waybill and "FT-1" that of the invoice.
    // SIPALAN and ACIKLAMA turn up in the text of the service slip.
    void siparis(double no, const char* tur, const char* evrak, const QString& onay, const char* kodu = "C1")
    {
        insert("SIPM", {{"SIPNO", no}, {"FISTURU", tur}, {"EVRAKNO", evrak}, {"KODU", kodu}, {"TARIH", day(2024, 3, 1)},
                        {"TERMINTAR", day(2024, 3, 20)}, {"FVADE", day(2024, 4, 1)}, {"SEVKTAR", day(2024, 3, 10)},
                        {"KAPALI", "H"}, {"SIPONAY", onay}, {"DOVKOD", "TL"}, {"GENTOP", 0}, {"ACIKLAMA", "Mart"},
                        {"SIPALAN", "P1"}, {"SEVKNO", "SV-1"}, {"FATNO", "FT-1"}, {"ODEMESEKLI", "Peşin"}});
    }
    // Writes one order line. SIRANO takes the line's own number, so lines sort in the order of
    // their numbers. KODU is C1 for given orders too, so tests that look at the supplier's account
    // set it to T1 afterwards.
    void satir(double no, double sipno, const char* stok, double miktar, double fiyat, const char* tur = "Alınan",
               const char* kapali = "H", const char* durum = "S")
    {
        insert("SIPH", {{"SIPHNO", no}, {"SIPNO", sipno}, {"SIRANO", no}, {"STOKKOD", stok}, {"MIKTAR", miktar},
                        {"BIRIM", "ADET"}, {"FIYAT", fiyat}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18},
                        {"KDVDAH", "H"}, {"DURUM", durum}, {"KAPALI", kapali}, {"REZERVE", "H"}, {"TESLIMEDILEN", 0},
                        {"VERILEN", 0}, {"NETFIYATD", fiyat}, {"NETTUTARD", miktar * fiyat}, {"FISTURU", tur},
                        {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}});
    }
    // Books one stock movement of an item. The balance counts quantity times carpan, so 2 with a
    // factor of 5 weighs 10. The caller picks refno and has to keep it different for each movement
    // in a test.
    void hareket(double refno, const char* stok, const char* gc, double miktar, const char* depo = "D1",
                 double carpan = 1)
    {
        insert("STOKHAR", {{"REFNO", refno}, {"FISNO", 900}, {"STOKKOD", stok}, {"GC", gc}, {"MIKTAR", miktar},
                           {"BCARPAN", carpan}, {"DEPOKOD", depo}, {"REFNOK", 0}, {"FISTURU", "Alış"}});
    }
    // The operations list of a kind, opened as the menu does.
    void listeAc(const QString& tur = "Alınan", double sipno = 0)
    {
        // The previous list goes first, so reopening inside a test leaves no second list behind.
        // The assertion below ends this helper alone and not the calling test.
        delete liste.data();
        liste = siphtakipAc(nullptr, tur, sipno);
        ASSERT_TRUE(liste);
    }
    // Picks one of the five choices and then lists again. Tests that fill in filter edits call
    // this afterwards, since the edits are read when the list is read.
    void secim(int s)
    {
        liste->cmbOnay->setCurrentIndex(s);
        liste->BitBtn3Click();
    }
    // The list's column for each row, "SIPHNO:value".
    // Sayi: a sum column, whose empty sum reads 0 (a column of empty values has no number type
    // on SQLite).
    QStringList sutun(const char* alan, bool sayi = false)
    {
        QStringList out;
        DataSet& d = *liste->liste();
        const Field& no = d.FieldByName("SIPHNO");
        const Field& f = d.FieldByName(QLatin1String(alan));
        for (int r = 0; r < d.RecordCount(); ++r) {
            const QVariant v = d.rowValue(r, f);
            out << QString::number(d.rowValue(r, no).toDouble()) + u':'
                       + (sayi || f.isNumeric() ? QString::number(v.toDouble()) : v.toString());
        }
        return out;
    }
    // Moves the list to a line and returns false when the current choice or filter does not show
    // it. The menu actions work on the current row, so tests assert the result before they trigger
    // one.
    bool satiraGit(double siphno) { return liste->liste()->Locate("SIPHNO", siphno); }
    // Toggles the mark on a line: a second call takes it away again. For a line whose order is not
    // approved the list shows a message and the mark stays off.
    void isaretle(double siphno)
    {
        ASSERT_TRUE(satiraGit(siphno));
        liste->TmpSec();
    }
    // Order 600 alone, saved with the quantities to deliver, in browse.
    void teslimEdilecek(const QList<double>& verilen, double sipno = 600)
    {
        // Opens the order afresh, so changes made directly in the tables since the last opening
        // are read. The conversions refuse an order that is still being edited, which is why this
        // helper saves and then checks for browse state.
        delete sip.data();
        sip = siparisAc(false, false, false, sipno, QString(), nullptr, 0, QString(), false);
        ASSERT_TRUE(sip);
        // The edit button is pressed only from browse; a form that opens in another state is left
        // as it is.
        if (sip->sipm.State() == DataSetState::Browse) sip->btnedit->click();
        DataSet& s = sip->siph;
        int i = 0;
        // The index runs along with the rows, so the list holds quantities in line order. Rows
        // beyond its end get 0, because value(i) returns a default double there: {1} would give 1,
        // 0, 0.
        for (s.First(); !s.Eof(); s.Next(), ++i) {
            s.Edit();
            s.FieldByName("VERILEN").setValue(verilen.value(i));
            s.Post();
        }
        sip->btnpost->click();
        // On failure the recorded messages are printed, since they carry the reason the form gave
        // for refusing the save.
        ASSERT_EQ(sip->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
        ASSERT_EQ(sip->sipm.State(), DataSetState::Browse);
        dialogs.clear();
    }
    // Guarded pointers, because a form can be destroyed by something other than the fixture. They
    // turn null then, and the deletes in the destructor and the helpers stay harmless.
    QPointer<Tfsiphtakip> liste;
    QPointer<Tfsiparis> sip;
};

// --- The operations list ------------------------------------------------------------------------

TEST_F(SiphTakip, TheLineStateTextFollowsTheClosedMarkAndTheState)
{
    struct Durum {
        const char *kapali, *durum, *metin;
    };
    // The two marks decide the text together. With state D, an open and a closed line read the
    // same, while K turns it into a partial delivery. With state Y, E means handed to the carrier
    // and H or K a partial delivery. K with S, and two empty marks, give an empty text rather than
    // a default.
    const Durum durumlar[] = {{"H", "S", "Sipariş onay bekliyor"},   {"E", "S", "Sipariş onaylanmadı"},
                              {"H", "D", "Sipariş sevkiyatı onaylandı"}, {"E", "D", "Sipariş sevkiyatı onaylandı"},
                              {"E", "Y", "Sipariş kargoya verildi"}, {"H", "Y", "Kısmi teslimat"},
                              {"K", "Y", "Kısmi teslimat"},          {"K", "D", "Kısmi teslimat"},
                              {"K", "S", ""},                        {"", "", ""}};
    // Clears the lines of order 600, so the rows of the list match the table above one to one,
    // numbered from 7001.
    db().exec("DELETE FROM SIPH");
    QStringList beklenen;
    double no = 7001;
    for (const Durum& d : durumlar) {
        satir(no, 600, "S1", 1, 1, "Alınan", d.kapali, d.durum);
        beklenen << QString::number(no) + u':' + QString::fromUtf8(d.metin);
        ++no;
    }
    listeAc();
    // Choice 4 is needed because the list opens on the open lines, which would drop the rows
    // marked "E".
    secim(4);
    EXPECT_EQ(sutun("SDURUM"), beklenen);
}

// Follows three figures of S1. The balance is in minus out over the movements, 20 - 3 + 2 x 5 =
// 27. The reserved quantity is what is still open on reserved lines. XKULBAKIYE is the first less
// the second.
TEST_F(SiphTakip, BalanceAndReservationCountWithAndWithoutADepotFilter)
{
    hareket(1, "S1", "G", 20, "D1");
    hareket(2, "S1", "C", 3, "D1");
    hareket(3, "S1", "G", 2, "D2", 5); // 10 in D2 by its unit factor
    hareket(4, "S1", "X", 7, "D1");    // neither in nor out
    // Reserved: open received lines marked "E"; closed ones, lines without a closed mark
    // and given orders do not count.
    siparis(700, "Alınan", "AL-7", kSevk);
    satir(7001, 700, "S1", 6, 1);
    db().exec("UPDATE SIPH SET REZERVE='E', TESLIMEDILEN=2 WHERE SIPHNO=7001");
    satir(7002, 700, "S1", 50, 1, "Alınan", "E");
    satir(7003, 700, "S1", 40, 1);
    db().exec("UPDATE SIPH SET REZERVE='E' WHERE SIPHNO IN (7002, 7003)");
    db().exec("UPDATE SIPH SET KAPALI=NULL WHERE SIPHNO=7003");
    siparis(800, "Verilen", "VR-8", kSevk);
    satir(8001, 800, "S1", 30, 1, "Verilen");
    db().exec("UPDATE SIPH SET REZERVE='E' WHERE SIPHNO=8001");
    db().exec("UPDATE SIPH SET REZERVE='E' WHERE SIPHNO=6003"); // 3 more of S1

    listeAc();
    liste->edtStokKod->setText("S1");
    secim(4);
    // The balance belongs to the item, so each line of S1 carries the same 27. The movement marked
    // "X" leaves it untouched.
    EXPECT_EQ(sutun("XSTOKBAKIYE"), (QStringList{"6001:27", "6003:27", "7001:27", "7002:27", "7003:27"}));
    EXPECT_EQ(sutun("XTOPREZERVE"), (QStringList{"6001:7", "6003:7", "7001:7", "7002:7", "7003:7"}));
    // 27 in stock less 7 reserved leaves 20.
    EXPECT_EQ(sutun("XKULBAKIYE"), (QStringList{"6001:20", "6003:20", "7001:20", "7002:20", "7003:20"}));
    EXPECT_EQ(sutun("KALAN"), (QStringList{"6001:10", "6003:3", "7001:4", "7002:50", "7003:40"}));
    // The depot limits the balance only; a balance below the reservations goes negative.
    liste->edtDepoKod->setText("D2");
    secim(0);
    EXPECT_EQ(sutun("XSTOKBAKIYE"), (QStringList{"6001:10", "6003:10", "7001:10", "7003:10"}));
    EXPECT_EQ(sutun("XKULBAKIYE"), (QStringList{"6001:3", "6003:3", "7001:3", "7003:3"}));
    liste->edtDepoKod->setText("D9");
    secim(0);
    EXPECT_EQ(sutun("XSTOKBAKIYE"), (QStringList{"6001:0", "6003:0", "7001:0", "7003:0"}));
    // D9 has no movements, so its balance is 0 and not empty, and 0 - 7 gives -7.
    EXPECT_EQ(sutun("XKULBAKIYE"), (QStringList{"6001:-7", "6003:-7", "7001:-7", "7003:-7"}));
}

// Guards the reading in chunks. If the item sums, counter quantities or last steps were fetched
// for the first chunk alone, the lines further down would show empty values.
TEST_F(SiphTakip, EveryChunkOfALongListCarriesItsOwnSumsAndTheTotalsCoverAllLines)
{
    // 450 more lines of order 601, S1 and S2 by turns, read in chunks of 200: the sums of a
    // line come with its chunk, the count and the footers from all of them.
    siparis(601, "Alınan", "AL-601", kSevk);
    {
        // One transaction around the 450 inserts, so they are committed together rather than one
        // by one. An odd i gives S1 and an even i gives S2, 2 pieces each.
        Transaction t(db());
        for (int i = 1; i <= 450; ++i) satir(601000 + i, 601, i % 2 ? "S1" : "S2", 2, 1);
        t.commit();
    }
    hareket(1, "S1", "G", 20, "D1");
    hareket(2, "S2", "G", 7, "D2");
    db().exec("UPDATE SIPH SET REZERVE='E' WHERE SIPHNO IN (6001, 601450)"); // 10 and 2 of S1 and S2
    siparis(800, "Verilen", "VR-8", kSevk, "T1");
    satir(8001, 800, "S1", 3, 1, "Verilen");
    db().exec("UPDATE SIPH SET KSIPHNO=601449 WHERE SIPHNO=8001");
    insert("SIPTAKIPH", {{"REFNO", 1}, {"SIPNO", 601}, {"SIPHNO", 601301}, {"ISLEMSIRA", 1}, {"ISLEMADI", "Keşif"},
                         {"ISLEMYZD", 40}, {"KAPALI", "H"}});
    listeAc();
    // 3 lines of order 600 and 450 of order 601. The caption shows the full count, whatever part
    // of the list has been read.
    EXPECT_EQ(liste->lblKayitSayisi->text(), "Kayıt sayısı : 453");
    const QStringList bakiye = sutun("XSTOKBAKIYE"), rezerve = sutun("XTOPREZERVE"), karsi = sutun("KSMIKTAR", true),
                      islem = sutun("SONISLEM");
    ASSERT_EQ(bakiye.size(), 453);
    // Rows 0-2 are order 600; row 3 + k is line 601001 + k.
    for (const int r : {0, 1, 3, 4, 202, 203, 402, 403, 452}) {
        // The middle line of order 600 is S2. After that the lines alternate, starting with S1 at
        // row 3. Row 402 is offset 399, an odd one, so it is S2; row 403 is S1.
        const bool s1 = r < 3 ? r != 1 : (r - 3) % 2 == 0;
        EXPECT_EQ(bakiye[r].section(u':', 1), s1 ? "20" : "7") << r;
        EXPECT_EQ(rezerve[r].section(u':', 1), s1 ? "10" : "2") << r;
    }
    EXPECT_EQ(karsi[451], "601449:3");
    EXPECT_EQ(karsi[450], "601448:0");
    EXPECT_EQ(islem[303], "601301:Keşif");
    EXPECT_EQ(islem[304], "601302:");
    // The footers: 17 of order 600 and 900 of order 601.
    const auto alt = [&](const char* alan) { return liste->grid->footerText(liste->grid->columnOf(alan)); };
    EXPECT_EQ(alt("MIKTAR"), "917,00");
    // Equal to the ordered sum because none of these lines has a delivery yet.
    EXPECT_EQ(alt("KALAN"), "917,00");
    // The depot filter holds on every chunk.
    liste->edtDepoKod->setText("D2");
    secim(0);
    const QStringList d2 = sutun("XSTOKBAKIYE");
    ASSERT_EQ(d2.size(), 453);
    // Row 402 is S2, whose 7 pieces lie in D2. Row 403 is S1, whose stock lies in D1, so under
    // this filter it has nothing.
    EXPECT_EQ(d2[402].section(u':', 1), "7");
    EXPECT_EQ(d2[403].section(u':', 1), "0");
}

TEST_F(SiphTakip, TheFiveChoicesListTheirOrdersUnderTheirCaptions)
{
    siparis(610, "Alınan", "AL-61", "Onay Bekliyor");
    satir(6101, 610, "S1", 1, 1);
    satir(6102, 610, "S1", 1, 1, "Alınan", "E");
    siparis(620, "Alınan", "AL-62", "Sevkedilemez");
    satir(6201, 620, "S1", 1, 1);
    siparis(630, "Alınan", "AL-63", "Yeni Kayıt");
    satir(6301, 630, "S1", 1, 1, "Alınan", "E");
    siparis(640, "Verilen", "VR-64", kSevk);
    satir(6401, 640, "S1", 1, 1, "Verilen");
    // A line with no closed mark at all must still be listed as open, so 6003 is expected under
    // choice 0.
    db().exec("UPDATE SIPH SET KAPALI=NULL WHERE SIPHNO=6003");
    struct Secim {
        int secim;
        const char* sekme;
        QStringList satirlar;
    };
    const Secim secimler[] = {
        {0, "Tüm Açık Siparişler", {"6001", "6002", "6003", "6101", "6201"}},
        {1, "Onay Beleyen Siparişler", {"6101", "6102"}},
        {2, "Onaylanmayan Siparişler", {"6201"}},
        {3, "Onaylanan Siparişler", {"6001", "6002", "6003"}},
        {4, "Tüm Siparişler", {"6001", "6002", "6003", "6101", "6102", "6201", "6301"}},
    };
    listeAc();
    EXPECT_EQ(liste->windowTitle(), "Alınan Sipariş İşlemleri");
    EXPECT_EQ(liste->cmbOnay->itemText(1), "Onay Bekleyen Siparişler");
    for (const Secim& s : secimler) {
        secim(s.secim);
        QStringList nolar;
        for (const QString& c : sutun("SIPHNO")) nolar << c.section(u':', 0, 0);
        EXPECT_EQ(nolar, s.satirlar) << s.secim;
        EXPECT_EQ(liste->PageControl1->tabText(0), QString::fromUtf8(s.sekme));
        EXPECT_EQ(liste->lblKayitSayisi->text(), "Kayıt sayısı : " + QString::number(s.satirlar.size()));
    }
    // Filters, each bound: the account, the order's number, a date range and one order.
    liste->edtEvrakNo->setText("AL-61");
    secim(4);
    EXPECT_EQ(sutun("SIPEVRAKNO"), (QStringList{"6101:AL-61", "6102:AL-61"}));
    // Placed into the statement as text, this would match any order. As a bound value it is
    // compared with the order numbers and finds none.
    liste->edtEvrakNo->setText("x' OR '1'='1");
    secim(4);
    EXPECT_EQ(sutun("SIPHNO"), QStringList{});
    liste->edtEvrakNo->clear();
    // The line's date carries a time, 16:30. With the same day in both date edits it must still be
    // found, so the end of the range has to take in the whole day.
    db().exec("UPDATE SIPH SET TARIH=:T WHERE SIPHNO=6201", {{"T", QDateTime(QDate(2024, 3, 5), QTime(16, 30))}});
    liste->edtTarih1->setDate(QDate(2024, 3, 5));
    liste->edtTarih2->setDate(QDate(2024, 3, 5));
    secim(4);
    EXPECT_EQ(sutun("SIPNO"), QStringList{"6201:620"});
    // Opened from one order: its open lines alone.
    listeAc("Alınan", 610);
    EXPECT_EQ(sutun("SIPHNO"), QStringList{"6101:6101"});
    listeAc("Verilen");
    EXPECT_EQ(sutun("SIPHNO"), QStringList{"6401:6401"});
}

// Grouping needs the whole list, not the chunks read so far, or the counts in the group headers
// would grow while scrolling.
TEST_F(SiphTakip, TheListGroupsByADroppedColumnOverAllItsLines)
{
    siparis(610, "Alınan", "AL-61", kSevk);
    satir(6101, 610, "S1", 1, 1);
    satir(6102, 610, "S2", 2, 10);
    listeAc();
    secim(4);
    DataGrid* g = liste->grid;
    // A header dragged onto the group panel: the list reads its statement whole, grouped.
    QMimeData mime;
    // The drag carries the index of the column as decimal text under the grid's own format. This
    // is what the group panel reads when a header is dropped on it.
    mime.setData("application/x-vx-gridcolumn", QByteArray::number(g->columnOf("SIPEVRAKNO")));
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
    // The event is handed straight to the panel, with no real dragging. The cast is there because
    // event() is public in QObject and protected in QWidget; the call is virtual, so it still
    // reaches the panel's own handling.
    static_cast<QObject*>(g->groupPanel())->event(&drop);
    ASSERT_EQ(g->groupField(), "SIPEVRAKNO");
    const QList<GroupModel::Group>& got = g->groupModel()->groups();
    // Two groups in the order of their values: AL-6 with its 3 lines, then AL-61 with 2.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].value.toString(), "AL-6");
    EXPECT_EQ(got[0].count, 3);
    EXPECT_EQ(got[1].value.toString(), "AL-61");
    EXPECT_EQ(got[1].count, 2);
    EXPECT_TRUE(g->groupModel()->index(1, 0).data().toString().contains("AL-61 (2 kayıt)"))
        << g->groupModel()->index(1, 0).data().toString().toStdString();
}

// Marks live in the list's dataset and not in the order tables. They decide which lines the
// transfer window takes over.
TEST_F(SiphTakip, OnlyLinesOfApprovedOrdersAreMarkedAndAReloadClearsTheMarks)
{
    siparis(610, "Alınan", "AL-61", "Onay Bekliyor");
    satir(6101, 610, "S1", 1, 1);
    siparis(630, "Alınan", "AL-63", "Yeni Kayıt");
    satir(6301, 630, "S1", 1, 1);
    listeAc();
    // Two different states are tried, waiting and new, because the rule asks for the approved text
    // and does not merely exclude the waiting one.
    for (double no : {6101.0, 6301.0}) {
        dialogs.clear();
        isaretle(no);
        EXPECT_EQ(dialogs.texts(), QStringList{"Sipariş onaylı değil"});
    }
    isaretle(6003);
    isaretle(6001);
    EXPECT_EQ(sutun("SEC"), (QStringList{"6001:E", "6002:H", "6003:E", "6101:H", "6301:H"}));
    // The marked lines come back in the order of the list: 6003 was marked first and still stands
    // second.
    EXPECT_EQ(liste->isaretliSatirlar(), (QList<double>{6001, 6003}));
    isaretle(6003); // again: the mark goes
    EXPECT_EQ(liste->isaretliSatirlar(), QList<double>{6001});
    // Space on the grid marks too.
    ASSERT_TRUE(satiraGit(6002));
    // The key handler returns true to say that it used the key. It marks the current row, so the
    // list is placed on 6002 first.
    EXPECT_TRUE(liste->cxGrid_SiphDBTableView1KeyDown(Qt::Key_Space));
    EXPECT_EQ(liste->isaretliSatirlar(), (QList<double>{6001, 6002}));
    liste->BitBtn3Click();
    EXPECT_EQ(liste->isaretliSatirlar(), QList<double>{});
    EXPECT_EQ(count("SIPH"), 5); // nothing written
}

// Each kind has its own module, M_SIPARIS_TAK21 for received and M_SIPARIS_TAK22 for given orders,
// and the approval right is looked up per module. A refused right hides the action, so the test
// compares the visible menu.
TEST_F(SiphTakip, TheMenuFollowsTheKindAndTheRights)
{
    scope.user("5");
    insert("YETKI", {{"KNO", "5"}, {"MODUL", "M_SIPARIS_TAK21"}, {"YETKI", "E"}});
    insert("YETKI", {{"KNO", "5"}, {"MODUL", "M_SIP_ESKIA"}, {"YETKI", "E"}});
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_SIPARIS_TAK21"}, {"YETKIKODU", "SIP_ONAY"}, {"YETKI", "E"}});
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_SIP_ESKIA"}, {"YETKIKODU", "INS"}, {"YETKI", "E"}});
    // Refused sub-rights: the waybills and the approval of given orders.
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_IRSALIYE"}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_SIPARIS_TAK22"}, {"YETKIKODU", "SIP_ONAY"}, {"YETKI", "H"}});
    // Collects the visible actions in menu order with their shortcuts and skips separators, so an
    // action that moves or loses its key fails the comparison as well.
    const auto gorunen = [this] {
        QStringList out;
        for (QAction* a : liste->ppMenu->actions())
            if (!a->isSeparator() && a->isVisible()) out << a->text() + (a->shortcut().isEmpty() ? "" : " " + a->shortcut().toString());
        return out;
    };
    listeAc("Alınan");
    EXPECT_EQ(gorunen(), (QStringList{"Sipariş Onay F3", "Sipariş Red", "Verilen Sipariş Oluştur", "Karşı Sipariş Listesi",
                                      "Sipariş Fişi F9", "Cari Kart F5", "Stok Bilgi F8", "Sipariş İşlem Takibi"}));
    // For user 5 the given orders lose approval and rejection through SIP_ONAY and the purchase
    // waybill through the refused insert right of M_IRSALIYE. What remains are the actions that
    // open forms.
    listeAc("Verilen");
    EXPECT_EQ(gorunen(), (QStringList{"Sipariş Fişi F9", "Cari Kart F5", "Stok Bilgi F8", "Sipariş İşlem Takibi"}));
    scope.user("99");
    listeAc("Verilen");
    // User 99 has no refusals in this test and sees the full menu of given orders. The counter
    // order actions are missing here because they belong to received orders.
    EXPECT_EQ(gorunen(), (QStringList{"Sipariş Onay F3", "Sipariş Red", "Alış İrsaliyesi Oluştur", "Sipariş Fişi F9",
                                      "Cari Kart F5", "Stok Bilgi F8", "Sipariş İşlem Takibi"}));
}

// The approval changes the order header, so it covers the order's other lines too. The notice is
// sent after an approval and not after a rejection, and both leave the list on the row where the
// user was.
TEST_F(SiphTakip, ApproveAndRejectChangeWaitingOrdersAndTheApprovalIsMailed)
{
    param("SIPONAYMAIL", "E");
    param("SIPONAYMAILADR", "satis@firma.com");
    insert("PERS", {{"PKODU", "P99"}, {"KNO", "99"}, {"ADSOYAD", "Ayşe Yılmaz"}, {"EMAIL1", "ayse@firma.com"}});
    QStringList mails;
    // Stands in for the mail window: it records what the window would be opened with and returns
    // null, so nothing is shown or sent.
    ScopedFormOpener composer(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList adresler = o.ek.value("Adresler").toStringList();
        const QString konu = o.ek.value("Konu").toString();
        const double sipno = o.ek.value("SipNo").toDouble();
        // The notice goes after the commit: the approval is there for every reader.
        mails << adresler.join(';') + u'|' + QString::number(sipno) + u'|' + konu + u'|'
                     + value("SELECT SIPONAY FROM SIPM WHERE SIPNO=:N", {{"N", sipno}}).toString();
        return nullptr;
    });
    siparis(610, "Alınan", "AL-61", "Onay Bekliyor");
    satir(6101, 610, "S1", 1, 1);
    satir(6102, 610, "S2", 1, 1);
    siparis(620, "Alınan", "AL-62", "Onay Bekliyor");
    satir(6201, 620, "S1", 1, 1);
    listeAc();
    // Not waiting: refused.
    ASSERT_TRUE(satiraGit(6001));
    // Order 600 is approved already, so approving and rejecting each give the same message, and
    // neither changes it.
    dialogs.clear();
    liste->SipariOnay1->trigger();
    liste->SipariRed1->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Sipariş onay bekliyor konumunda değil",
                                            "Sipariş onay bekliyor konumunda değil"}));
    // Approve: the whole order, the notice, back on the same row.
    ASSERT_TRUE(satiraGit(6102));
    // The row number is kept from before the approval. The list shows the new state afterwards,
    // and the user must find the same line current.
    const int satir6102 = liste->liste()->RecNo();
    dialogs.clear();
    liste->SipariOnay1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(rows("SELECT SIPNO, SIPONAY FROM SIPM ORDER BY SIPNO"),
              (QStringList{"600|Sevkedilebilir", "610|Sevkedilebilir", "620|Onay Bekliyor"}));
    EXPECT_EQ(mails, QStringList{"satis@firma.com|610|(Onaylanan sipariş) EvrNo:AL-61  Müş.:Deneme Ltd Açık.:Mart|"
                                 "Sevkedilebilir"});
    EXPECT_EQ(liste->liste()->RecNo(), satir6102);
    EXPECT_EQ(liste->satirDegeri("SIPONAY"), kSevk);
    // The order is locked while its state is changed. A lock left behind would block the next
    // user, so the lock table has to be empty again.
    EXPECT_EQ(count("YKILIT"), 0);
    // Reject: no notice.
    ASSERT_TRUE(satiraGit(6201));
    liste->SipariRed1->trigger();
    EXPECT_EQ(value("SELECT SIPONAY FROM SIPM WHERE SIPNO=620").toString(), "Sevkedilemez");
    // Still the one mail of the approval above.
    EXPECT_EQ(mails.size(), 1);
}

// Two guards are checked in turn: the record lock of another user, and the state found in the
// database at the moment of writing.
TEST_F(SiphTakip, AnOrderAnotherUserEditsIsNeitherApprovedNorRejected)
{
    siparis(610, "Alınan", "AL-61", "Onay Bekliyor");
    satir(6101, 610, "S1", 1, 1);
    // A second connection, so that the lock is held by another session. tryRecordLock returns an
    // empty text when it got the lock.
    auto other = firm.connect();
    ASSERT_EQ(tryRecordLock(*other, "SIPM", "610", "8", day(2024, 3, 15)), QString());
    listeAc();
    ASSERT_TRUE(satiraGit(6101));
    dialogs.clear();
    liste->SipariOnay1->trigger();
    liste->SipariRed1->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8",
                                            "Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 8"}));
    EXPECT_EQ(value("SELECT SIPONAY FROM SIPM WHERE SIPNO=610").toString(), "Onay Bekliyor");
    // Answered by the other user meanwhile: refused by the state written, nothing changed.
    other->exec("DELETE FROM YKILIT");
    other->exec("UPDATE SIPM SET SIPONAY='Sevkedilemez' WHERE SIPNO=610");
    dialogs.clear();
    // The list has not been read again and still shows the order as waiting. The refusal therefore
    // has to come from the stored state, or this approval would overwrite the other user's answer.
    liste->SipariOnay1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Sipariş onay bekliyor konumunda değil"});
    EXPECT_EQ(value("SELECT SIPONAY FROM SIPM WHERE SIPNO=610").toString(), "Sevkedilemez");
    // The lock is given back on the refused path as well.
    EXPECT_EQ(count("YKILIT"), 0);
}

// The openers take the order number, the account and the item from the current row. A layout can
// leave those columns out, so the order and account openers name the missing column instead of
// opening something wrong.
TEST_F(SiphTakip, TheOrderAccountAndStockOpenersNeedTheirColumns)
{
    QStringList acilan;
    ScopedFormOpener siparisler("Tfsiparis", [&](const FormOptions& o) -> QWidget* {
        acilan << QStringLiteral("sipariş %1 %2 %3").arg(o.yeni).arg(o.no).arg(o.tur);
        return nullptr;
    });
    // Records the card type, the bound filter and whether the card opens with its list mode set to
    // "1", which the text shows as "gizli".
    ScopedFormOpener kartlar(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        acilan << "kart " + o.ek.value("kartTipi").toString() + " " + vx::testing::boundFilter(o)
                      + (o.liste == "1" ? " gizli" : "");
        return nullptr;
    });
    ScopedFormOpener stoklar("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod;
        acilan << "stok " + kod;
        return nullptr;
    });
    listeAc();
    ASSERT_TRUE(satiraGit(6002));
    liste->SipariBilgileri1->trigger();
    liste->CariKart2->trigger();
    liste->StokKart1->trigger();
    EXPECT_EQ(acilan, (QStringList{"sipariş 0 600 Alınan", "kart K KODU=:KODU [C1] gizli", "stok S2"}));
    // A layout without the columns.
    db().exec("DELETE FROM YRAPHARM WHERE RKODU='L_SIPDET3' AND SAHA IN ('SIPNO','KODU')");
    // The list has to be opened again for the changed layout to apply. SIPNO and KODU are gone
    // from it, and the messages name exactly these two.
    listeAc();
    dialogs.clear();
    liste->SipariBilgileri1->trigger();
    liste->CariKart2->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Liste dizaynından SIPNO alanını ekleyiniz",
                                            "Liste dizaynından KODU alanını ekleyiniz"}));
}

// Runs the three toolbar commands on the same open list. The designer comes last because it
// removes a column that the earlier checks could otherwise meet.
TEST_F(SiphTakip, TheListPrintsGoesToExcelWithTheRightAndTakesItsNewDesign)
{
    scope.user("5");
    insert("YETKI", {{"KNO", "5"}, {"MODUL", "M_TNM_LISTDIZ"}, {"YETKI", "E"}});
    listeAc();
    // "Rapor": the grid as a report under the list's title, every line on it.
    QTemporaryDir tmp;
    QStringList basliklar;
    // Takes the place of the print window. The handler builds the report from the design and data
    // it receives and writes a PDF, so the test can read the text that would be printed.
    auto yazici = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        basliklar << r.RaporAdi;
        ASSERT_TRUE(r.Dizayn.has_value());
        ReportEngine e(*r.Dizayn, r.Veriler, r.Parametreler);
        e.build();
        e.writePdf(tmp.filePath("liste.pdf"));
    });
    liste->tbtnrapor->click();
    ASSERT_EQ(basliklar, QStringList{"Sipariş Takibi"});
    // The field titles, order number, item names and the count line must all be in the PDF text,
    // which shows that the lines themselves were printed and not just the header.
    const QString metin = vx::testing::pdfText(tmp.filePath("liste.pdf"), false);
    for (const char* beklenen : {"Sipariş Takibi", "Evrak No", "Teslim Edilen", "AL-6", "Somun", "Vida",
                                 "Listelenen kayıt sayısı : 3"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();

    // "Excel": refused without the right, else the list's workbook opened.
    AcilanDosyalar acilan;
    // The workbook is written to this folder under the user's code plus "Sheet1.xlsx". With the
    // temporary folder here, it disappears at the end of the test.
    session().GenelKlasor = tmp.path();
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    dialogs.clear();
    liste->ToolButton7->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    EXPECT_TRUE(acilan.paths.isEmpty());
    // With no row for the right the export is allowed again: it is the explicit "H" that refuses
    // it.
    db().exec("DELETE FROM YETKIH");
    liste->ToolButton7->click();
    const QString yol = QDir(session().GenelKlasor).filePath(session().KullaniciKodu + "Sheet1.xlsx");
    ASSERT_EQ(acilan.paths, QStringList{yol});
    const auto x = vx::testing::readXlsx(yol);
    ASSERT_TRUE(x.ok);
    QString evrak, stok;
    // The columns are found by their headings in row 1, since their letters depend on the layout.
    // The search covers A to Z.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString k(QChar::fromLatin1(c));
        if (x.text(k + "1") == "Evrak No") evrak = k;
        if (x.text(k + "1") == "Stok Kodu") stok = k;
    }
    ASSERT_FALSE(evrak.isEmpty());
    ASSERT_FALSE(stok.isEmpty());
    // Row 5 is empty: three lines below the heading and nothing after them.
    EXPECT_EQ(QStringList({x.text(evrak + "2"), x.text(evrak + "3"), x.text(evrak + "4"), x.text(evrak + "5")}),
              QStringList({"AL-6", "AL-6", "AL-6", ""}));
    EXPECT_EQ(QStringList({x.text(stok + "2"), x.text(stok + "3"), x.text(stok + "4")}), QStringList({"S1", "S2", "S1"}));
    QFile::remove(yol);

    // "Liste Dizaynı": the designer of the list's layout; the grid follows what it saved.
    QStringList dizayn;
    // Stands in for the layout designer. It checks what the list passes on and then removes a
    // column from the layout, as a user's saved change would.
    auto tasarim = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget* sahip, const QString& baslik, const QString& kod, const QString& no, const QString& grup) {
            dizayn << QString::number(sahip == liste.data()) << baslik << kod << no << grup;
            db().exec("DELETE FROM YRAPHARM WHERE RKODU='L_SIPDET3' AND SAHA='XSTOKBAKIYE'");
        });
    ASSERT_GE(liste->grid->columnOf("XSTOKBAKIYE"), 0);
    liste->ToolButton5->click();
    EXPECT_EQ(dizayn, (QStringList{"1", "Sipariş Takibi", "L_SIPDET3", "01", "L"}));
    // columnOf returns a negative number for a column that is not there. SIPEVRAKNO is checked
    // too, so an empty grid would not pass.
    EXPECT_LT(liste->grid->columnOf("XSTOKBAKIYE"), 0);
    EXPECT_GE(liste->grid->columnOf("SIPEVRAKNO"), 0);
}

// Goes through the modal step window, from the menu action to the new values in the list, while
// the test further down drives that window directly.
TEST_F(SiphTakip, TheStepsOfALineOpenFromTheListWhichShowsTheStepAfter)
{
    insert("SIPTISLEM", {{"ISLEMTIPI", "MONTAJ"}, {"ISLEMSIRA", 1}, {"ISLEMADI", "Keşif"}, {"ISLEMYZD", 10}});
    insert("SIPTISLEM", {{"ISLEMTIPI", "MONTAJ"}, {"ISLEMSIRA", 2}, {"ISLEMADI", "Teslim"}, {"ISLEMYZD", 30}});
    listeAc();
    ASSERT_TRUE(satiraGit(6002));
    QStringList gorulen;
    // This handler runs while the modal window is open, inside the trigger call below. It takes
    // the place of the user: it selects step 2, adds it and ends the window with the returned
    // value.
    dialogs.onModal("Tfsiphtakip3", [&] {
        auto* f = acikPencere<Tfsiphtakip3>();
        if (!f) return 0;
        gorulen << f->windowTitle() + "|" + QString::number(f->yapilacak()->RecordCount());
        f->yapilacak()->Locate("ISLEMSIRA", 2);
        f->btnEkleClick();
        return 1;
    });
    liste->Sipari1->trigger();
    EXPECT_EQ(gorulen, QStringList{"S2|2"});
    EXPECT_EQ(rows("SELECT SIPNO, SIPHNO, ISLEMSIRA FROM SIPTAKIPH"), QStringList{"600|6002|2"});
    EXPECT_EQ(sutun("SONISLEM"), (QStringList{"6001:", "6002:Teslim", "6003:"}));
    EXPECT_EQ(sutun("ISLEMYZD", true), (QStringList{"6001:0", "6002:30", "6003:0"}));
}

TEST_F(SiphTakip, TheCounterOrderListOpensFromALineAndOpensItsOrderAccountAndItem)
{
    siparis(800, "Verilen", "VR-8", kSevk, "T1");
    satir(8001, 800, "S2", 3, 1, "Verilen");
    // KSIPHNO names the received line for which this supplier line was made. The account is set to
    // T1 so that the account card opened below can be told from that of the customer C1.
    db().exec("UPDATE SIPH SET KSIPHNO=6002, KODU='T1' WHERE SIPHNO=8001");
    listeAc();
    ASSERT_TRUE(satiraGit(6002));
    liste->KarsilananSip1->trigger();
    QPointer<Tfsiphtakip4> k = acikPencere<Tfsiphtakip4>();
    ASSERT_TRUE(k);
    ASSERT_EQ(k->liste()->RecordCount(), 1);
    EXPECT_EQ(k->liste()->FieldByName("SIPHNO").asFloat(), 8001);
    EXPECT_EQ(k->liste()->FieldByName("XSTOKADI").asString(), "Somun");
    QStringList acilan;
    ScopedFormOpener siparisler("Tfsiparis", [&](const FormOptions& o) -> QWidget* {
        acilan << QString::number(o.no) + o.tur;
        return nullptr;
    });
    ScopedFormOpener kartlar(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        acilan << "kart " + o.ek.value("kartTipi").toString() + " " + vx::testing::boundFilter(o)
                      + (o.liste == "1" ? " gizli" : "");
        return nullptr;
    });
    ScopedFormOpener stoklar("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod;
        acilan << "stok " + kod;
        return nullptr;
    });
    k->SipariBilgileri1->trigger();
    k->CariKart2->trigger();
    k->StokKart1->trigger();
    EXPECT_EQ(acilan, (QStringList{"800Verilen", "kart K KODU=:KODU [T1] gizli", "stok S2"}));
    // A line without counter orders opens an empty list.
    ASSERT_TRUE(satiraGit(6001));
    // The first window has to go before the action runs again, or the search might return it and
    // the empty list would not be the one checked.
    delete k.data();
    liste->KarsilananSip1->trigger();
    k = acikPencere<Tfsiphtakip4>();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->liste()->RecordCount(), 0);
    delete k.data();
}

// --- Conversions --------------------------------------------------------------------------------

TEST_F(SiphTakip, EachKindBecomesAWaybillOfItsKindWithOneLinePerLineToDeliver)
{
    struct Tur {
        const char *siparis, *irsaliye;
    };
    // Sales turn into an outgoing document and purchases into an incoming one. The consignment
    // kinds cross over in the same way: "verilen" becomes "giriş" and "alınan" becomes "çıkış".
    const Tur turler[] = {{"Alınan", "Satış"},
                          {"Verilen", "Alış"},
                          {"Konsinye verilen", "Konsinye giriş"},
                          {"Konsinye alınan", "Konsinye çıkış"}};
    for (const Tur& t : turler) {
        SCOPED_TRACE(t.siparis);
        // Each pass starts with no waybills and no deliveries. Otherwise the 3 pieces delivered in
        // the pass before would add up and the row checks would find two waybills.
        db().exec("DELETE FROM STOKHAR");
        db().exec("DELETE FROM IRSM");
        db().exec("UPDATE SIPM SET FISTURU=:T", {{"T", t.siparis}});
        db().exec("UPDATE SIPH SET FISTURU=:T, TESLIMEDILEN=0, KAPALI='H'", {{"T", t.siparis}});
        // Only the middle line has a quantity to deliver, so the waybill must have one line and
        // skip the other two.
        teslimEdilecek({0, 3, 0});
        dialogs.clear();
        EXPECT_TRUE(sip->IrsaliyeGecis1Click()) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.texts().value(0), "Dikkat\r\n\r\nOluşan irsaliyeyi kaydetmeden çıkmayınız");
        // The waybill's own number comes from the order's SEVKNO, and its SIPNO column holds the
        // order's EVRAKNO, AL-6, not the internal number 600.
        EXPECT_EQ(rows("SELECT FISTURU, KODU, EVRAKNO, SIPNO FROM IRSM"),
                  QStringList{QString::fromUtf8(t.irsaliye) + "|C1|SV-1|AL-6"});
        EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, SIPHNO, DEPOKOD FROM STOKHAR WHERE IFISNO>0"),
                  QStringList{"S2|3|6002|D1"});
        // The order shows the delivery and nothing left to deliver.
        QStringList satirlar;
        // The open form must already show the delivery. The statement below then checks that the
        // table holds the same, so a later save of the order cannot bring the old quantities back.
        for (sip->siph.First(); !sip->siph.Eof(); sip->siph.Next())
            satirlar << QString::number(sip->siph.FieldByName("TESLIMEDILEN").asFloat()) + "/"
                            + QString::number(sip->siph.FieldByName("VERILEN").asFloat());
        EXPECT_EQ(satirlar, (QStringList{"0/0", "3/0", "0/0"}));
        EXPECT_EQ(rows("SELECT COALESCE(VERILEN,0) FROM SIPH ORDER BY SIPHNO"), (QStringList{"0", "0", "0"}));
        delete sip.data();
    }
}

// When an item is entered by hand, the waybill form offers its last price. Lines that come from an
// order must keep what was agreed there, so the stored prices of 999 and 55 USD are set as bait.
TEST_F(SiphTakip, TheWaybillLinesKeepTheOrdersUnitsPricesAndFactorsWhateverTheLastPrices)
{
    // S1 has last prices (the account's in a unit spelled otherwise, and a general one), S2 none.
    insert("STOKF", {{"STOKFNO", 1}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"KODU", "C1"}, {"BIRIM", "Koli"},
                     {"FIYAT", 999}, {"DOVKOD", "USD"}, {"ACIKLAMA", "Eski fiyat"}, {"TARIH", day(2024, 1, 5)}});
    insert("STOKF", {{"STOKFNO", 2}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"BIRIM", "ADET"}, {"FIYAT", 55},
                     {"DOVKOD", "USD"}, {"TARIH", day(2024, 1, 6)}});
    db().exec("UPDATE SIPH SET BIRIM='KOLI', ACIKLAMA='Birinci' WHERE SIPHNO=6001");
    // The unit the last price gives the account's KOLI (its own spelling, where the engine matches it).
    double fiyat = -1;
    QString dov, birim, aciklama;
    u4SonFiyat("C1", "S1", "KOLI", "Satış", fiyat, dov, birim, aciklama);
    // Whether "KOLI" finds the stored "Koli" depends on how the database compares letters. The
    // price stays at -1 when nothing was found, and the expected unit is chosen by that, so the
    // test holds on each engine.
    const QString koli = fiyat == -1 ? QStringLiteral("KOLI") : birim;
    teslimEdilecek({2, 4, 3});
    EXPECT_TRUE(sip->IrsaliyeGecis1Click()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT SIPHNO, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, DOVKOD, KDV, COALESCE(ACIKLAMA,'') FROM STOKHAR "
                   "WHERE IFISNO>0 ORDER BY SIPHNO"),
              (QStringList{"6001|S1|" + koli + "|12|2|100|TL|18|Birinci", "6002|S2|ADET|1|4|10|TL|18|",
                           "6003|S1|ADET|1|3|100|TL|18|"}));
    EXPECT_EQ(rows("SELECT SIPHNO, TESLIMEDILEN, VERILEN FROM SIPH ORDER BY SIPHNO"),
              (QStringList{"6001|24|0", "6002|4|0", "6003|3|0"}));
    // Each line drew a number of its own.
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR WHERE IFISNO>0"), QStringList{"3"});

    // A unit the item does not have is asked about and the run stops there (the handler's
    // silent abort); nothing is saved and the quantities to deliver stay.
    delete sip.data();
    // Clears the waybill made above and keeps the fixture's own, number 500.
    db().exec("DELETE FROM STOKHAR WHERE IFISNO>0 AND IFISNO<>500");
    db().exec("DELETE FROM IRSM WHERE FISNO<>500");
    db().exec("UPDATE SIPH SET BIRIM='PAKET', TESLIMEDILEN=0 WHERE SIPHNO=6002");
    teslimEdilecek({0, 4, 0});
    // SilentAbort ends a handler without a message of its own; the question about the unknown unit
    // has been shown by then. The caller sees an exception here and not a false result.
    EXPECT_THROW(sip->IrsaliyeGecis1Click(), SilentAbort);
    EXPECT_TRUE(dialogs.texts().contains("PAKET\r\n\r\n Kod bulunamadı. Yeni Kayıt?")) << dialogs.texts().join(" | ").toStdString();
    // The one waybill left is the fixture's, so the aborted run saved none.
    EXPECT_EQ(count("IRSM"), 1);
    EXPECT_EQ(rows("SELECT VERILEN FROM SIPH ORDER BY SIPHNO"), (QStringList{"0", "4", "0"}));
}

// The invoice follows the same path as the waybill. Its number comes from the order's FATNO, and
// its lines are found by FISNO where waybill lines have IFISNO.
TEST_F(SiphTakip, EachKindBecomesAnInvoiceOfItsCodeAndKey)
{
    struct Tur {
        const char *siparis, *kod, *fisturu;
    };
    const Tur turler[] = {{"Alınan", "04", "Satış"},
                          {"Verilen", "03", "Alış"},
                          {"Konsinye verilen", "09", "Konsinye giriş"},
                          {"Konsinye alınan", "10", "Konsinye çıkış"}};
    for (const Tur& t : turler) {
        SCOPED_TRACE(t.siparis);
        db().exec("DELETE FROM STOKHAR");
        db().exec("DELETE FROM STKFIS");
        // An invoice also belongs to the account movements, so these are cleared along with the
        // invoices and stock lines before each kind.
        db().exec("DELETE FROM CARIHAR");
        db().exec("UPDATE SIPM SET FISTURU=:T", {{"T", t.siparis}});
        db().exec("UPDATE SIPH SET FISTURU=:T, TESLIMEDILEN=0, KAPALI='H'", {{"T", t.siparis}});
        // The first and third lines are to be delivered, the second is skipped. Both are S1 and
        // must stay two invoice lines, each with its own order line number.
        teslimEdilecek({2, 0, 1});
        dialogs.clear();
        EXPECT_TRUE(sip->FaturaGecis1Click()) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.texts().value(0), "Dikkat\r\n\r\nOluşan faturayı kaydetmeden çıkmayınız");
        EXPECT_EQ(rows("SELECT FISTURU, KODU, EVRAKNO FROM STKFIS"), QStringList{QString::fromUtf8(t.fisturu) + "|C1|FT-1"});
        EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, SIPHNO FROM STOKHAR WHERE FISNO>0 ORDER BY SIPHNO"),
                  (QStringList{"S1|2|6001", "S1|1|6003"}));
        EXPECT_EQ(rows("SELECT COALESCE(TESLIMEDILEN,0), COALESCE(VERILEN,0) FROM SIPH ORDER BY SIPHNO"),
                  (QStringList{"2|0", "0|0", "1|0"}));
        delete sip.data();
    }
}

// Goes through the refusals from the order's own state: unsaved, nothing to deliver, not approved.
// The last part opens the operations list for this order.
TEST_F(SiphTakip, AConversionNeedsASavedApprovedOrderWithQuantitiesToDeliver)
{
    delete sip.data();
    sip = siparisAc(false, false, false, 600, QString(), nullptr, 0, QString(), false);
    ASSERT_TRUE(sip);
    if (sip->sipm.State() == DataSetState::Browse) sip->btnedit->click();
    dialogs.clear();
    EXPECT_FALSE(sip->IrsaliyeGecis1Click());
    EXPECT_FALSE(sip->FaturaGecis1Click());
    sip->KopyasiniOlustur1Click();
    sip->VerilenSiparisOlustur1Click();
    // One message for each of the four commands. All of them read the saved order, so none may run
    // while it is being edited.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Önce kaydetmelisiniz", "Önce kaydetmelisiniz", "Önce kaydetmelisiniz",
                                            "Önce kaydetmelisiniz"}));
    sip->btncancel->click();
    dialogs.clear();
    EXPECT_FALSE(sip->IrsaliyeGecis1Click());
    EXPECT_EQ(dialogs.texts(), QStringList{"Teslim edilecek sipariş bulunamadı"});
    teslimEdilecek({1, 0, 0});
    db().exec("UPDATE SIPM SET SIPONAY='Onay Bekliyor'");
    // The approval was changed behind the form's back, so the order is loaded again to make the
    // form see it.
    sip->cycle().load({600.0});
    dialogs.clear();
    EXPECT_FALSE(sip->FaturaGecis1Click());
    EXPECT_EQ(dialogs.texts(), QStringList{"Sipariş onaylanmamış"});
    EXPECT_EQ(count("IRSM") + count("STKFIS"), 2); // the fixture's waybill and invoice only
    // "Verilen Sipariş Oluştur": the operations list of this order's open lines.
    db().exec("UPDATE SIPH SET KAPALI='E' WHERE SIPHNO=6003");
    sip->VerilenSiparisOlustur1Click();
    QPointer<Tfsiphtakip> acilan;
    // The list opened by the command is not held by the fixture. It is looked up among the windows
    // and deleted at the end of the test, since the destructor would not reach it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<Tfsiphtakip*>(w)) acilan = t;
    ASSERT_TRUE(acilan);
    EXPECT_EQ(acilan->windowTitle(), "Alınan Sipariş İşlemleri");
    EXPECT_EQ(acilan->SipNo, 600);
    EXPECT_EQ(acilan->liste()->RecordCount(), 2);
    delete acilan.data();
}

// Each conversion and the copy need the insert right of what they make: refused as its form
// refuses a new record, before the order's warnings, with nothing written.
TEST_F(SiphTakip, EachConversionNeedsTheInsertRightOfWhatItMakes)
{
    struct Durum {
        const char* modul;
        std::function<void(Tfsiparis&)> komut;
    };
    // The modules differ from command to command. The three conversions run through their menu
    // actions, the copy through its handler.
    const QList<Durum> durumlar{
        {"M_IRSALIYE", [](Tfsiparis& f) { f.IrsaliyeGecis1->trigger(); }},
        {"M_FAT_SATIS", [](Tfsiparis& f) { f.FaturaGecis1->trigger(); }},
        {"M_SRV_SFISI", [](Tfsiparis& f) { f.ServisFisiGecis1->trigger(); }},
        {"M_SIP_ESKI", [](Tfsiparis& f) { f.KopyasiniOlustur1Click(); }},
    };
    // A saved, approved order with a quantity to deliver: nothing but the missing right can stop
    // the commands.
    teslimEdilecek({1, 0, 0});
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.modul);
        // Removes the refusal of the previous round, so each command is stopped by its own
        // module's right.
        db().exec("DELETE FROM YETKIH");
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", d.modul}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
        scope.user("7");
        dialogs.clear();
        d.komut(*sip);
        scope.user("99");
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
        EXPECT_EQ(count("IRSM") + count("STKFIS"), 2); // the fixture's waybill and invoice only
        // The one record is order 600 itself: neither a copy nor a service slip was made.
        EXPECT_EQ(count("SIPM") + count("ARZ"), 1);
        EXPECT_EQ(rows("SELECT VERILEN FROM SIPH ORDER BY SIPHNO"), (QStringList{"1", "0", "0"}));
    }
}

// The quantities to deliver may be cleared only once the target document is saved. Clearing them
// earlier would lose the user's entries whenever the waybill is refused.
TEST_F(SiphTakip, ATargetItsOwnRulesRefuseKeepsTheQuantitiesToDeliver)
{
    teslimEdilecek({4, 0, 0});
    // The waybill's date (the working day) falls after the period: its save refuses.
    session().DonemBitis = day(2024, 3, 10);
    dialogs.clear();
    EXPECT_FALSE(sip->IrsaliyeGecis1Click());
    // The usual warning comes first, then the waybill's own refusal, then the notice that saving
    // failed. The command returns false although the waybill form was opened.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Dikkat\r\n\r\nOluşan irsaliyeyi kaydetmeden çıkmayınız",
                                            "Dönem dışı, işlem yapamazsınız", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(count("IRSM"), 1);
    EXPECT_EQ(rows("SELECT VERILEN FROM SIPH ORDER BY SIPHNO"), (QStringList{"4", "0", "0"}));
    sip->siph.First();
    EXPECT_EQ(sip->siph.FieldByName("VERILEN").asFloat(), 4);
    // The user gives the refused waybill up and closes it: the order keeps what was to deliver.
    QPointer<Tfirsaliye> irs;
    // The refused waybill is still open with its unsaved data, so the user could correct it. The
    // test finds it and cancels it instead.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* i = qobject_cast<Tfirsaliye*>(w)) irs = i;
    ASSERT_TRUE(irs);
    irs->btncancel->click();
    irs->close();
    // Closing may destroy the form or merely hide it; either is accepted.
    EXPECT_TRUE(irs.isNull() || irs->isHidden());
    EXPECT_EQ(rows("SELECT VERILEN FROM SIPH ORDER BY SIPHNO"), (QStringList{"4", "0", "0"}));
    sip->siph.First();
    EXPECT_EQ(sip->siph.FieldByName("VERILEN").asFloat(), 4);
    EXPECT_EQ(count("IRSM"), 1);
}

// The slip is tied to the order by SIPREFNO. A second click finds the existing slip and opens it
// again instead of making another.
TEST_F(SiphTakip, TheServiceSlipIsMadeOnceWithOneMaterialLinePerOrderLine)
{
    param("ARTKOD", "A");
    param("SIPARISEKIPNO", "-3");
    param("STK_DEPO", "D2");
    QStringList acilan;
    ScopedFormOpener slip(QStringLiteral("Tfarz_b"), [&](const FormOptions& o) -> QWidget* {
        const bool yeni = o.yeni;
        const QString filtre = vx::testing::boundFilter(o);
        const bool sorgu = o.sorgu;
        const QString liste = o.liste;
        acilan << QStringLiteral("%1 %2 %3 %4").arg(yeni).arg(filtre).arg(sorgu).arg(liste);
        return nullptr;
    });
    teslimEdilecek({2, 0, 1});
    sip->ServisFisiGecis1Click();
    sip->ServisFisiGecis1Click();
    ASSERT_EQ(count("ARZ"), 1);
    const QString afis = value("SELECT AFIS FROM ARZ").toString();
    // Both clicks open the same record by its AFIS, as an existing one and not as a new one.
    EXPECT_EQ(acilan, (QStringList{"0 AFIS=:AFIS [" + afis + "] 0 1", "0 AFIS=:AFIS [" + afis + "] 0 1"}));
    EXPECT_EQ(rows("SELECT KODU, ISLAH, EKIPNO, SIPREFNO, ACIL, ODENDI, DOVKOD, BARIZ FROM ARZ"),
              QStringList{"C1|A|0|600|H|H|TL|Sipariş No: AL-6 M.Temsilcisi: P1 Açıklama: Mart"});
    // Unlike the waybill, the slip also takes lines with nothing to deliver: S2 is there with
    // quantity 0. The depot comes from the STK_DEPO parameter.
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, DEPOKOD, GARANTI, BCARPAN FROM STOKHAR_ARZ ORDER BY REFNO"),
              (QStringList{"S1|2|D2|H|1", "S2|0|D2|H|1", "S1|1|D2|H|1"}));
}

// Header and lines have to be written in one transaction. Otherwise a slip without materials would
// remain, and the next click would open it as the order's slip.
TEST_F(SiphTakip, AFailingServiceSlipLeavesNothing)
{
    // A line table the slip cannot write: the slip header goes with it.
    db().exec("DROP TABLE STOKHAR_ARZ");
    teslimEdilecek({1, 0, 0});
    dialogs.clear();
    // Any exception will do, since its type is not the point; what counts is that no header is
    // left.
    EXPECT_ANY_THROW(sip->ServisFisiGecis1Click());
    EXPECT_EQ(count("ARZ"), 0);
}

// The copy starts over as a new order: its approval comes from the SIPONAY parameter and not from
// the approved original.
TEST_F(SiphTakip, TheCopyHasNewNumbersAndTheKindsDefaultApproval)
{
    param("SIPONAY", "Yeni Kayıt");
    // A part delivery on the original, which must not reduce the copy: its first line is still
    // expected with the full 10.
    db().exec("UPDATE SIPH SET TESLIMEDILEN=3 WHERE SIPHNO=6001");
    teslimEdilecek({0, 0, 0});
    dialogs.clear();
    // The first answer is no and nothing may be written. The question then comes a second time,
    // and the closing message appears once.
    dialogs.answer(mrNo);
    sip->KopyasiniOlustur1Click();
    EXPECT_EQ(count("SIPM"), 1);
    dialogs.answer(mrYes);
    sip->KopyasiniOlustur1Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Sipariş kopyasını oluşturmak istediğinize emin misiniz?",
                                            "Sipariş kopyasını oluşturmak istediğinize emin misiniz?",
                                            "İşlem tamamlanmıştır"}));
    ASSERT_EQ(count("SIPM"), 2);
    const double yeni = value("SELECT MAX(SIPNO) FROM SIPM").toDouble();
    EXPECT_NE(yeni, 600);
    EXPECT_EQ(value("SELECT SIPONAY FROM SIPM WHERE SIPNO=:N", {{"N", yeni}}).toString(), "Yeni Kayıt");
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR FROM SIPH WHERE SIPNO=:N ORDER BY SIRANO", {{"N", yeni}}),
              (QStringList{"S1|10", "S2|4", "S1|3"}));
    // The lines need numbers of their own, because deliveries, steps and supplier orders refer to
    // a line by SIPHNO.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SIPH WHERE SIPNO=:N AND SIPHNO IN (6001,6002,6003)", {{"N", yeni}}).toInt(), 0);
}

// --- The transfer window ------------------------------------------------------------------------

TEST_F(SiphTakip, TheCoverageRuleProposesWhatNeitherStockNorSupplierOrdersCover)
{
    struct Durum {
        double acik, bakiye, karsi, oneri;
    };
    // The proposal is the open quantity less stock and supplier orders, and cover beyond the need
    // gives 0. A negative balance counts as no stock: 10 with -5 and 2 gives 8, not 13. A negative
    // open quantity without any cover comes back unchanged.
    const Durum durumlar[] = {{10, 0, 0, 10}, {10, 4, 0, 6},  {10, 4, 3, 3}, {10, 7, 3, 0}, {10, 20, 0, 0},
                              {10, -5, 2, 8}, {10, 0, 10, 0}, {0, 5, 0, 0},  {-2, 0, 0, -2}};
    for (const Durum& d : durumlar)
        EXPECT_EQ(siparisKarsilanmayan(d.acik, d.bakiye, d.karsi), d.oneri) << d.acik << " " << d.bakiye << " " << d.karsi;

    // Through the window: stock 4 of S1, 3 already ordered from a supplier for line 6001.
    hareket(1, "S1", "G", 4);
    siparis(800, "Verilen", "VR-8", kSevk, "T1");
    satir(8001, 800, "S1", 3, 1, "Verilen");
    db().exec("UPDATE SIPH SET KSIPHNO=6001 WHERE SIPHNO=8001");
    db().exec("UPDATE SIPH SET TESLIMEDILEN=1 WHERE SIPHNO=6003");
    listeAc();
    // Marked out of order on purpose: the window must list the lines as the list does, not as they
    // were clicked.
    isaretle(6003);
    isaretle(6001);
    isaretle(6002);
    auto* w = siphtakip2Ac(liste, 0, "Verilen Sipariş Oluştur");
    QStringList oneri;
    for (int r = 0; r < w->satirlar.RecordCount(); ++r)
        oneri << w->satirlar.rowValue(r, w->satirlar.FieldByName("SIPHNO")).toString() + ":"
                     + w->satirlar.rowValue(r, w->satirlar.FieldByName("MIKTAR2")).toString();
    // In the list's order: 6001 10 - (3 + 4), 6002 4 - 0, 6003 2 - 4 covered.
    EXPECT_EQ(oneri, (QStringList{"6001:3", "6002:4", "6003:0"}));
    delete w;
    // Modes 1 and 2 make waybills. Goods on the way out or in are not weighed against stock, so
    // the whole open quantity is proposed: 10, 4 and 3 - 1 = 2.
    for (int mod : {1, 2}) {
        auto* t = siphtakip2Ac(liste, mod, "x");
        QStringList acik;
        for (int r = 0; r < t->satirlar.RecordCount(); ++r)
            acik << t->satirlar.rowValue(r, t->satirlar.FieldByName("MIKTAR2")).toString();
        EXPECT_EQ(acik, (QStringList{"10", "4", "2"})) << mod;
        delete t;
    }
}

// Walks through the window's checks in the order they are made: marked lines, date, account,
// existing account, at least one quantity. Then it makes the order and follows it back to the
// list.
TEST_F(SiphTakip, TheTransferWindowWarnsAndMakesACounterOrderForTheCustomer)
{
    hareket(1, "S1", "G", 100);
    listeAc();
    // Nothing marked: an empty window whose save does nothing.
    auto* w = siphtakip2Ac(liste, 0, "Verilen Sipariş Oluştur");
    EXPECT_EQ(w->satirlar.RecordCount(), 0);
    dialogs.clear();
    w->PngBitBtn1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    delete w;
    isaretle(6001); // covered by the stock: 0
    isaretle(6002);
    w = siphtakip2Ac(liste, 0, "Verilen Sipariş Oluştur");
    EXPECT_EQ(w->windowTitle(), "Verilen Sipariş Oluştur");
    // The window starts with the working day of the session, not with today's date.
    EXPECT_EQ(w->edtTarih->date(), QDate(2024, 3, 15));
    w->edtTarih->setDate(QDate());
    dialogs.clear();
    w->PngBitBtn1Click();
    w->edtTarih->setDate(QDate(2024, 3, 18));
    w->PngBitBtn1Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Tarih giriniz", "C.H. Kodu giriniz"}));
    w->edtKodu->setText("T9");
    dialogs.clear();
    // The answer no to the offer of a new account leaves the window open and makes no order.
    dialogs.answer(mrNo);
    w->PngBitBtn1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"T9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    w->edtKodu->setText("T1");
    // Every quantity 0: "Miktar giriniz".
    DataSet& s = w->satirlar;
    s.Locate("SIPHNO", 6002.0);
    s.Edit();
    s.FieldByName("MIKTAR2").setValue(0);
    s.Post();
    dialogs.clear();
    w->PngBitBtn1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Miktar giriniz"});
    s.Edit();
    s.FieldByName("MIKTAR2").setValue(2.5);
    s.Post();
    dialogs.clear();
    w->PngBitBtn1Click();
    // The window keeps a pointer to the order form it opened, which stays null while a check
    // refuses.
    QPointer<Tfsiparis> hedef = w->OlusanSiparis;
    ASSERT_TRUE(hedef) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(hedef->sipm.FieldByName("FISTURU").asString(), "Verilen");
    EXPECT_EQ(hedef->sipm.FieldByName("KODU").asString(), "T1");
    EXPECT_TRUE(hedef->sipm.FieldByName("TAKIPREFNO").asString().startsWith("T1_"));
    EXPECT_EQ(hedef->sipm.FieldByName("TARIH").asDateTime(), day(2024, 3, 18));
    QStringList satirlar;
    for (hedef->siph.First(); !hedef->siph.Eof(); hedef->siph.Next())
        satirlar << hedef->siph.FieldByName("STOKKOD").asString() + "|" + hedef->siph.FieldByName("MIKTAR").asString() + "|"
                        + hedef->siph.FieldByName("KSIPHNO").asString() + "|" + hedef->siph.FieldByName("KULLANICI").asString();
    // The line with 0 is left out. The remaining one points back to the received line through
    // KSIPHNO, and KULLANICI holds C1, the customer the goods are for.
    EXPECT_EQ(satirlar, QStringList{"S2|2.5|6002|C1"});
    EXPECT_EQ(count("SIPM"), 1); // open, not saved
    hedef->btnpost->click();
    ASSERT_EQ(hedef->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // Closing the window reloads the list: the counter order shows on the line.
    w->close();
    EXPECT_EQ(sutun("KSMIKTAR", true), (QStringList{"6001:0", "6002:2.5", "6003:0"}));
    // Reading the list again has dropped the marks, so the same lines are not ordered twice by
    // mistake.
    EXPECT_EQ(liste->isaretliSatirlar(), QList<double>{});
    delete hedef.data();
}

// A waybill is saved by the window itself, while the counter order above is left open for the user
// to save.
TEST_F(SiphTakip, AWaybillFromMarkedLinesIsSavedWithTheirLineNumbers)
{
    listeAc();
    isaretle(6002);
    isaretle(6003);
    auto* w = siphtakip2Ac(liste, 1, "Satış İrsaliyesi Oluştur");
    w->edtKodu->setText("C1");
    dialogs.clear();
    w->PngBitBtn1Click();
    ASSERT_TRUE(w->OlusanIrsaliye);
    EXPECT_EQ(w->OlusanIrsaliye->lastSave(), RecordCycle::Result::Done);
    EXPECT_EQ(rows("SELECT FISTURU, KODU FROM IRSM WHERE FISNO<>500"), QStringList{"Satış|C1"})
        << dialogs.texts().join(" | ").toStdString();
    // The link to the order line must be on each stock line, as the delivery is counted by it. The
    // quantities are the full open 4 and 3.
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, SIPHNO, DEPOKOD FROM STOKHAR WHERE IFISNO>0 ORDER BY SIPHNO"),
              (QStringList{"S2|4|6002|D1", "S1|3|6003|D1"}));
    // The waybill form and the window are not held by the fixture, so the test deletes both.
    delete w->OlusanIrsaliye.data();
    delete w;
}

// Mode 2 makes an incoming document for the supplier. Discount and tax rate differ between the two
// lines, so values taken from the item card or from the other line would show up in the totals.
TEST_F(SiphTakip, APurchaseWaybillFromGivenOrderLinesCarriesTheirPricesDiscountsAndTaxes)
{
    siparis(800, "Verilen", "VR-8", kSevk, "T1");
    satir(8001, 800, "S1", 3, 100, "Verilen");
    satir(8002, 800, "S2", 4, 10, "Verilen");
    db().exec("UPDATE SIPH SET ISKONTO=10 WHERE SIPHNO=8001");
    db().exec("UPDATE SIPH SET KDV=8 WHERE SIPHNO=8002");
    listeAc("Verilen");
    isaretle(8001);
    isaretle(8002);
    auto* w = siphtakip2Ac(liste, 2, "Alış İrsaliyesi Oluştur");
    EXPECT_EQ(w->windowTitle(), "Alış İrsaliyesi Oluştur");
    // The whole open quantity is proposed; one of them typed lower.
    DataSet& s = w->satirlar;
    ASSERT_TRUE(s.Locate("SIPHNO", 8002.0));
    EXPECT_EQ(s.FieldByName("MIKTAR2").asFloat(), 4);
    s.Edit();
    s.FieldByName("MIKTAR2").setValue(2);
    s.Post();
    w->edtKodu->setText("T1");
    dialogs.clear();
    w->PngBitBtn1Click();
    ASSERT_TRUE(w->OlusanIrsaliye) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(w->OlusanIrsaliye->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT FISTURU, GC, KODU FROM IRSM WHERE FISNO<>500"), QStringList{"Alış|G|T1"});
    // 3 x 100 less 10 % at 18 % tax; 2 x 10 at 8 %.
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, FIYAT, ISKONTO, KDV, SIPHNO FROM STOKHAR WHERE IFISNO>0 ORDER BY SIPHNO"),
              (QStringList{"S1|3|100|10|18|8001", "S2|2|10|0|8|8002"}));
    EXPECT_EQ(rows("SELECT ARATUTAR, KDVTOP, GENTOP FROM IRSM WHERE FISNO<>500"), QStringList{"290|50.2|340.2"});
    delete w->OlusanIrsaliye.data();
    delete w;
}

// --- Counter orders and steps -------------------------------------------------------------------

TEST_F(SiphTakip, TheCounterOrderListShowsTheLinesMadeForALine)
{
    siparis(800, "Verilen", "VR-8", kSevk, "T1");
    satir(8001, 800, "S1", 3, 1, "Verilen");
    // A line of the same supplier order without KSIPHNO, which must not be listed.
    satir(8002, 800, "S2", 1, 1, "Verilen");
    db().exec("UPDATE SIPH SET KSIPHNO=6001, KODU='T1' WHERE SIPHNO=8001");
    auto* k = siphtakip4Ac("6001");
    EXPECT_EQ(k->windowTitle(), "Karşı Siparişler");
    DataSet& d = *k->liste();
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName("SIPHNO").asFloat(), 8001);
    // The firm's name belongs to the account of the supplier line, T1, and not to the customer of
    // the received order.
    EXPECT_EQ(d.FieldByName("XFIRMA").asString(), "Tedarikçi AŞ");
    EXPECT_EQ(d.FieldByName("SIPEVRAKNO").asString(), "VR-8");
    QStringList acilan;
    ScopedFormOpener siparisler("Tfsiparis", [&](const FormOptions& o) -> QWidget* {
        acilan << QString::number(o.no) + o.tur;
        return nullptr;
    });
    k->SipariBilgileri1->trigger();
    EXPECT_EQ(acilan, QStringList{"800Verilen"});
    delete k;
}

// The window splits the steps of one type into those still to do and those recorded for the line.
// Adding and taking back move a step between the two lists by writing and deleting its SIPTAKIPH
// record.
TEST_F(SiphTakip, OnlyUndoneStepsAreOfferedAndARemovedStepIsOfferedAgain)
{
    // Longer than the 50 characters that are kept of a step's name, so the name has to be cut when
    // the step is recorded.
    const QString uzun = QString(60, u'x');
    insert("SIPTISLEM", {{"ISLEMTIPI", "MONTAJ"}, {"ISLEMSIRA", 1}, {"ISLEMADI", "Keşif"}, {"ISLEMYZD", 10}});
    insert("SIPTISLEM", {{"ISLEMTIPI", "MONTAJ"}, {"ISLEMSIRA", 2}, {"ISLEMADI", uzun}, {"ISLEMYZD", 60}});
    insert("SIPTISLEM", {{"ISLEMTIPI", "MONTAJ"}, {"ISLEMSIRA", 3}, {"ISLEMADI", "Teslim"}, {"ISLEMYZD", 30}});
    // A step of another type with a number that MONTAJ has too. It must not be offered here.
    insert("SIPTISLEM", {{"ISLEMTIPI", "BOYA"}, {"ISLEMSIRA", 1}, {"ISLEMADI", "Astar"}, {"ISLEMYZD", 50}});
    const auto sira = [](QueryDataSet* d) {
        QStringList out;
        for (int r = 0; r < d->RecordCount(); ++r) out << d->rowValue(r, d->FieldByName("ISLEMSIRA")).toString();
        return out;
    };
    Tfsiphtakip3 f("MONTAJ", "S2", 6002, 600);
    EXPECT_EQ(f.windowTitle(), "S2");
    EXPECT_EQ(sira(f.yapilacak()), (QStringList{"1", "2", "3"}));
    f.yapilacak()->Locate("ISLEMSIRA", 2);
    // The time is taken before the click and compared with the stored one below, as is the time
    // after it. The minute may change in between, so either is accepted.
    const QTime once = QTime::currentTime();
    f.btnEkleClick();
    f.yapilacak()->Locate("ISLEMSIRA", 3);
    f.btnEkleClick();
    EXPECT_EQ(sira(f.yapilacak()), QStringList{"1"});
    EXPECT_EQ(sira(f.yapilan()), (QStringList{"2", "3"}));
    const QStringList kayit = rows("SELECT SIPNO, SIPHNO, ISLEMSIRA, ISLEMADI, ISLEMYZD, KAPALI, SAAT FROM SIPTAKIPH "
                                   "ORDER BY ISLEMSIRA");
    ASSERT_EQ(kayit.size(), 2);
    EXPECT_EQ(kayit[0].section(u'|', 0, 5), "600|6002|2|" + QString(50, u'x') + "|60|H");
    const QString saat = kayit[0].section(u'|', 6);
    EXPECT_TRUE(saat == once.toString("HH:mm") || saat == QTime::currentTime().toString("HH:mm")) << saat.toStdString();
    // The date is the session's working day, whereas the time comes from the clock.
    EXPECT_EQ(value("SELECT TARIH FROM SIPTAKIPH WHERE ISLEMSIRA=2").toDateTime(), day(2024, 3, 15));
    // The list shows the last step and the sum of the shares.
    listeAc();
    secim(4);
    EXPECT_EQ(sutun("SONISLEM"), (QStringList{"6001:", "6002:Teslim", "6003:"}));
    // The shares of the two recorded steps, 60 + 30. The step still to do does not count.
    EXPECT_EQ(sutun("ISLEMYZD", true), (QStringList{"6001:0", "6002:90", "6003:0"}));
    // Taken back: offered again.
    f.yapilan()->Locate("ISLEMSIRA", 2);
    f.btnCikarClick();
    EXPECT_EQ(sira(f.yapilacak()), (QStringList{"1", "2"}));
    EXPECT_EQ(sira(f.yapilan()), QStringList{"3"});
    // Another line of the same type still has all of them.
    Tfsiphtakip3 g("MONTAJ", "S1", 6001, 600);
    // Recorded steps belong to the order line and not to the type, so what was done on 6002 takes
    // nothing away from 6001.
    EXPECT_EQ(sira(g.yapilacak()), (QStringList{"1", "2", "3"}));
}

} // namespace

