// The purchase list of a work order's recipe: what to order per line, marks kept on the
// recipe for its next work orders, the outputs on the marked lines only.
#include "stock/tests/uretimplanfixture.h"

#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/xlsxdump.h"
#include "reporting/tests/dokumdata.h"
#include "reporting/tests/workbookfile.h"
#include "reporting/xlsxtemplate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <optional>

using namespace vxtest_uretim;

namespace {

// Each test starts from recipe R5 with five lines, a known stock per component, four purchase or
// sales orders and work order 9 for 5 units of P. Recipe line numbers are 501 to 505, so the
// expected lists below depend on the order of the lines in the constructor.
class EmirSiparisTest : public UretimPlanTest {
public:
    EmirSiparisTest()
    {
        // Need 10 of K1 (stock 4), K2 (stock 12), K3 (stock −3), and 1 KOLI of 12 of K1 per unit.
        recete(5, "R5", "P", {{"K1", 2}, {"K2", 2}, {"K3", 2}, {"K1", 1, "KOLI"}, {"K2", 7}});
        // With the mark X the fifth line stays off the list, so its 7 K2 per unit never show up in
        // the expected rows.
        db().exec("UPDATE RECH SET SEC='X' WHERE RREFNO=505");
        giris(1, "K1", 4, "URT");
        giris(2, "K2", 8, "URT");
        giris(3, "K2", 4, "ANA");
        // K3 has no receipt, so this single issue of 3 takes its stock to −3.
        insert("STOKHAR", {{"REFNO", 4}, {"FISNO", 1}, {"FISTURU", "Satış"}, {"GC", "C"}, {"STOKKOD", "K3"},
                           {"MIKTAR", 3}, {"BCARPAN", 1}, {"DEPOKOD", "URT"}, {"TARIH", day(2024, 3, 1)}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Tedarik Ltd."}});
        siparis(21, 2, "Verilen", "K1", 5);
        // Order 22 differs from 21 only in its number and the closing E, which keeps it out of the
        // open orders. Order 23 carries K and is still listed.
        siparis(22, 2, "Verilen", "K1", 5, "E");
        siparis(23, 3, "Alınan", "K1", 2, "K");
        siparis(24, 3, "Alınan", "K2", 2);
        insert("EMIR", {{"UREFNO", 9}, {"TARIH", kTarih}, {"RECETEKOD", "R5"}, {"RREFNOM", 5}, {"STOKKOD", "P"},
                        {"MIKTAR", 5}, {"BIRIM", "ADET"}, {"KODU", "C1"}});
    }
    // The quantity is passed apart from the work order number, and the needs are worked out from
    // it. The defaults match work order 9.
    Tfemirsiparis* pencere(double emirAdet = 5, double urefno = 9) { return emirsiparisAc("R5", urefno, emirAdet); }
    // Rows are read by index rather than by stepping the cursor, because the open orders follow
    // the cursor.
    static QStringList satirlar(const DataSet& d)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList s;
            for (const char* a : {"RREFNO", "SEC", "RSTOKKOD", "XMIKTAR", "XBAKIYE", "XSIPADET"})
                s << d.rowValue(r, d.FieldByName(a)).toString().trimmed();
            out << s.join(u'|');
        }
        return out;
    }
    static QStringList kodlar(const DataSet& d)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, d.FieldByName("RSTOKKOD")).toString();
        return out;
    }
    QStringList isaretli() { return rows("SELECT RREFNO FROM RECH WHERE SEC='E' ORDER BY RREFNO"); }
};

} // namespace

TEST_F(EmirSiparisTest, EachLineShowsWhatToOrderInBaseUnits)
{
    Tfemirsiparis* f = pencere();
    EXPECT_EQ(f->windowTitle(), "Reçeteden Satınalma Siparişi Oluşturma");
    // Short by 6; covered; a negative stock of −3 adds to the need; a KOLI of 12 per unit.
    EXPECT_EQ(satirlar(f->rech), (QStringList{"501||K1|10|4|6", "502||K2|10|12|0", "503||K3|10|-3|13",
                                              "504||K1|60|4|56"}));
    // The open orders of the current component, of every kind.
    QStringList siparisler;
    for (int r = 0; r < f->siparis.RecordCount(); ++r)
        siparisler << f->siparis.rowValue(r, f->siparis.FieldByName("SIPHNO")).toString() + u'|'
                          + f->siparis.rowValue(r, f->siparis.FieldByName("XFIRMA")).toString();
    EXPECT_EQ(siparisler, (QStringList{"21|Tedarik Ltd.", "23|Tedarik Ltd."}));
    // Moving to a K2 line refills the open orders, leaving order 24 alone.
    f->rech.Locate("RREFNO", 502);
    EXPECT_EQ(f->siparis.RecordCount(), 1);
    EXPECT_EQ(f->PageControl1->tabText(0), "Açık Siparişler");
}

TEST_F(EmirSiparisTest, MarksAreKeptOnTheRecipeForItsNextWorkOrders)
{
    Tfemirsiparis* f = pencere();
    f->TumunuSec("E");
    EXPECT_EQ(isaretli(), (QStringList{"501", "502", "503", "504"}));
    EXPECT_EQ(value("SELECT SEC FROM RECH WHERE RREFNO=505").toString(), "X") << "a line not shown keeps its mark";
    // A double click toggles the line; the cursor stays on it.
    f->rech.Locate("RREFNO", 503);
    f->satirIsaretDegistir();
    EXPECT_EQ(isaretli(), (QStringList{"501", "502", "504"}));
    EXPECT_EQ(f->rech.FieldByName("RREFNO").asFloat(), 503);
    f->satirIsaretDegistir();
    EXPECT_EQ(isaretli(), (QStringList{"501", "502", "503", "504"}));
    EXPECT_EQ(f->rech.FieldByName("RREFNO").asFloat(), 503);
    f->rech.Locate("RREFNO", 502);
    // Leaves 502 unmarked, so the second window has both marked and unmarked lines to show.
    f->satirIsaretDegistir();

    // Another work order of the same recipe sees the marks.
    insert("EMIR", {{"UREFNO", 10}, {"RECETEKOD", "R5"}, {"STOKKOD", "P"}, {"MIKTAR", 1}});
    Tfemirsiparis* g = pencere(1, 10);
    EXPECT_EQ(satirlar(g->rech), (QStringList{"501|E|K1|2|4|0", "502||K2|2|12|0", "503|E|K3|2|-3|5",
                                              "504|E|K1|12|4|8"}));
    // An empty mark clears the lines, including those marked through the other window, since both
    // work on the same recipe rows.
    g->TumunuSec(QString());
    EXPECT_TRUE(isaretli().isEmpty());
}

TEST_F(EmirSiparisTest, TheOutputsTakeTheMarkedLinesOnly)
{
    Tfemirsiparis* f = pencere();
    for (double no : {501, 503}) {
        // The toggle acts on the current line, so the cursor has to be placed before each call.
        f->rech.Locate("RREFNO", no);
        f->satirIsaretDegistir();
    }
    QStringList excel, rapor;
    QString baslik;
    // The codes are copied while the output runs, because the form's list is back to four lines
    // once the click returns.
    auto e = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { excel = kodlar(*g->dataSet()); });
    auto r = formSeams().DBGridYazdir.scoped([&](DataGrid* g, const QString& t, const QString&) {
        rapor = kodlar(*g->dataSet());
        baslik = t;
    });
    f->SiparisListeClick();
    EXPECT_EQ(excel, (QStringList{"K1", "K3"}));
    // All lines again afterwards, the open orders following the cursor.
    EXPECT_EQ(f->rech.RecordCount(), 4);
    f->rech.Locate("RREFNO", 502);
    EXPECT_EQ(f->siparis.RecordCount(), 1);

    // The answer is queued before the click, since the title is asked for during it; the text
    // becomes the report's heading.
    dialogs.answerInput("Alınacaklar");
    f->RaporClick();
    EXPECT_EQ(rapor, (QStringList{"K1", "K3"}));
    EXPECT_EQ(baslik, "Alınacaklar");
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The title box offers the caption; cancelled, nothing is printed.
    rapor.clear();
    dialogs.cancelInput();
    // The list was emptied beforehand, so codes left from the previous run cannot hide a print
    // that should not happen.
    f->RaporClick();
    EXPECT_TRUE(rapor.isEmpty());

    // Without marked lines the list is empty.
    f->TumunuSec(QString());
    dialogs.answerInput("Boş");
    f->RaporClick();
    EXPECT_TRUE(rapor.isEmpty());
    // The new heading proves that the report did run with no lines, unlike the cancelled case,
    // where nothing was called.
    EXPECT_EQ(baslik, "Boş");
}

TEST_F(EmirSiparisTest, TheExcelListNeedsItsSubRight)
{
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Satınalma"}});
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    // The user is switched before the window opens, so the form works under user 5, whose
    // YTK_EXCEL row says H.
    scope.user("5");
    Tfemirsiparis* f = pencere();
    bool disa = false;
    auto e = formSeams().cxGridExcelAc.scoped([&](DataGrid*) { disa = true; });
    dialogs.clear();
    f->SiparisListeClick();
    EXPECT_FALSE(disa);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
}

TEST_F(EmirSiparisTest, TheOrderFormFillsTheWorkbookWithTheMarkedLines)
{
    QTemporaryDir dir;
    const QString docs = dir.filePath("docs"), sablon = dir.filePath("sablon");
    QDir().mkpath(docs);
    QDir().mkpath(sablon);
    param("DOCPATH", docs);
    param("SABLONPATH", sablon);
    param("EMRXLSSABLON", "emirsiparis.xlsx");
    insert("SERVIS", {{"FIRMAADI", "Deneme Üretim A.Ş."}});
    // The template holds just one cell, Firma, which the form overwrites with the company name
    // from SERVIS.
    ASSERT_TRUE(vx::testing::writeBook(sablon + "/emirsiparis.xlsx", {{"Sipariş", {{"Firma"}}}}));
    QStringList acilan;
    // Catches the path of the finished workbook, which the test then reads back.
    auto open = xlsxOpenSeam().scoped([&](const QString& p) { acilan << p; });
    Tfemirsiparis* f = pencere();
    // Both lines are K1, which shows that lines of the same component stay separate in the order
    // form.
    for (double no : {501, 504}) {
        f->rech.Locate("RREFNO", no);
        f->satirIsaretDegistir();
    }
    vx::testing::chooseDocument(dialogs, "siparis-R5");
    dialogs.clear();
    f->FormBasimClick();
    ASSERT_EQ(acilan.size(), 1) << dialogs.texts().join('\n').toStdString();
    XlsxTemplate book(acilan[0]);
    EXPECT_EQ(book.text(1, 1), "Deneme Üretim A.Ş.");
    EXPECT_EQ(book.text(2, 1), "Satınalma Sipariş Formu");
    EXPECT_EQ(book.text(4, 2), "P");
    EXPECT_EQ(book.text(4, 3), "Ürün P");
    QStringList kalemler;
    // Four rows are scanned, as many as the list has lines, so an unmarked line written by mistake
    // would appear.
    for (int row = 8; row < 12; ++row)
        if (!book.text(row, 1).isEmpty()) kalemler << book.text(row, 1) + u'|' + book.text(row, 7);
    EXPECT_EQ(kalemler, (QStringList{"K1|6", "K1|56"}));
    EXPECT_EQ(f->rech.RecordCount(), 4);
}

TEST_F(EmirSiparisTest, TheWorkOrderOpensThePurchaseListAndTheOrderTracking)
{
    Tfemir* e = emirAc(false, false, QString(), QString(), "UREFNO=9", "1", QString());
    ASSERT_TRUE(e);
    // A pending edit or insert is dropped so that the menu actions start from a browsed record.
    if (e->dSet.State() != DataSetState::Browse) e->dSet.Cancel();
    e->SatinalmaSiparisi1->trigger();
    Tfemirsiparis* f = nullptr;
    // The action does not return the window it opens, so it is looked up among the application's
    // widgets.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<Tfemirsiparis*>(w)) f = x;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ReceteKod, "R5");
    EXPECT_EQ(f->UrefNo, 9);
    EXPECT_EQ(f->EmirAdet, 5);
    EXPECT_EQ(f->emir.FieldByName("STOKKOD").asString(), "P");
    EXPECT_EQ(f->kart.FieldByName("FIRMA").asString(), "Tedarik Ltd.");

    bool secim = false;
    // The handler is set before the trigger because it runs while the dialog is open; it notes the
    // selection mode and closes without a choice. If the dialog never opened, secim would stay
    // false.
    dialogs.onModal("Tfsiph2uret", [&] {
        secim = fsiph2uret->secimModu();
        return int(QDialog::Rejected);
    });
    e->SiparisTakip1->trigger();
    EXPECT_TRUE(secim);
}
