/*
 * Fills a test database with two customers, their slips, material lines, stock movements and meter
 * readings, then opens the materials list on it and compares rows, ticks, messages and the
 * resulting quotation with fixed values. The fixture's constructor writes the rows the tests
 * share, and open() keeps the windows so that the destructor can delete them before the seams are
 * reset. Expected rows are joined with a bar, with a dash for NULL. The quotation form is replaced
 * by a recorder, so the tests see what is handed over without the real form.
 */
#include "service/arz_onerilen.h"

#include "core/seam.h"
#include "core/session.h"
#include "core/u4teklifpaket.h"
#include "framework/formregistry.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formseams.h"
#include "service/registerforms.h"
#include "service/serviceseams.h"
#include "core/tests/businessfixture.h"
#include "testing/eventually.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QPointer>
#include <QTest>

#include <stdexcept>

using namespace vx;

namespace {

QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}

class OnerilenTest : public vx::testing::BusinessTest {
protected:
    OnerilenTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN",
                        "KART", "STOK", "STOKHAR", "TEKNIKT", "ARZ", "STOKHAR_ARZ", "STOKHAR_ARZO", "NUMARATORM",
                        "NUMARATORH"})
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_STOKHAR_ARZO2'");
        scope.user("99");
        registerServiceForms();
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Birinci Ltd."}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "İkinci A.Ş."}});
        for (const auto& [kod, ad] : {std::pair{"K1", "Filtre"}, {"K2", "Conta"}, {"K3", "Pompa"}})
            insert("STOK", {{"STOKKOD", kod}, {"CINSI", ad}});
        // Receipts of 10 and issues of 4; a movement of another kind counts for nothing.
        const struct {
            int refno;
            const char *gc, *stok;
            double miktar, carpan;
        } hareketler[] = {{1, "G", "K1", 10, 1}, {2, "C", "K1", 4, 1}, {3, "X", "K1", 50, 1}, {4, "G", "K3", 2, 6}};
        // Balances follow from quantity times BCARPAN: K1 has 10 - 4 = 6, with the X movement of
        // 50 left out, K3 has 2 * 6 = 12, and K2 has no movement and shows 0.
        for (const auto& h : hareketler)
            insert("STOKHAR", {{"REFNO", h.refno}, {"GC", h.gc}, {"STOKKOD", h.stok}, {"MIKTAR", h.miktar},
                               {"BCARPAN", h.carpan}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"SISTEM", "KOMBI"}, {"UKODU", "U1"}, {"MARKA", "M1"},
                           {"MOD", "MD1"}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"SISTEM", "KLIMA"}});
        insert("ARZ", {{"AFIS", 10}, {"KODU", "C1"}, {"SISNO", "S1"}, {"BTARIH", day(2024, 2, 1)},
                       {"GTARIH", day(2024, 2, 2)}, {"NUM1", 1500}});
        insert("ARZ", {{"AFIS", 11}, {"KODU", "C1"}, {"SISNO", "S2"}, {"BTARIH", day(2024, 2, 28)},
                       {"GTARIH", day(2024, 3, 1)}});
        insert("ARZ", {{"AFIS", 12}, {"KODU", "C1"}, {"SISNO", "S1"}, {"BTARIH", day(2024, 3, 4)},
                       {"GTARIH", day(2024, 3, 5)}});
        oneri("STOKHAR_ARZO", 1, 10, "S1", day(2024, 2, 2), "K1", 2, 50);
        oneri("STOKHAR_ARZO", 2, 11, "S2", day(2024, 3, 1), "K2", 0, 10);
        oneri("STOKHAR_ARZO", 3, 11, "S2", day(2024, 3, 1), "K3", 1, 700);
        oneri("STOKHAR_ARZ", 1, 12, "S1", day(2024, 3, 5), "K1", 1, 55);
        // Dated 20 February although slip 12 is from March, so the expected order shows that rows
        // sort by the line's own date and not by the slip's.
        oneri("STOKHAR_ARZ", 2, 12, "S1", day(2024, 2, 20), "K2", 3, 12);
        // Belongs to C2 and names slip 99, which has no ARZ row, so it must stay out of C1's lists
        // and show no slip date in C2's.
        insert("STOKHAR_ARZO", {{"REFNO", 9}, {"AFIS", 99}, {"KODU", "C2"}, {"SISNO", "S1"}, {"STOKKOD", "K1"},
                                {"MIKTAR", 1}, {"TARIH", day(2024, 3, 9)}});
        // Two readings of S1 on the visit's day: the higher one shows; a reading of 0 does not count.
        okuma(1, day(2024, 2, 2), "S1", 1200);
        okuma(2, day(2024, 2, 2), "S1", 1250);
        okuma(3, day(2024, 1, 10), "S1", 900);
        okuma(4, day(2024, 3, 1), "S2", 0);
    }
    ~OnerilenTest() override
    {
        // A test may have deleted or closed a window itself; the QPointer is then null, and
        // skipping it avoids a second delete.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }
    // Writes to either table: STOKHAR_ARZO rows appear as Öneri and STOKHAR_ARZ rows as Kullanım.
    // The customer is fixed to C1, and TUTAR is worked out here, such as 2 * 50 = 100.
    void oneri(const char* table, int refno, double afis, const char* sisno, const QDateTime& tarih, const char* stok,
               double miktar, double fiyat)
    {
        insert(table, {{"REFNO", refno}, {"AFIS", afis}, {"KODU", "C1"}, {"SISNO", sisno}, {"TARIH", tarih},
                       {"STOKKOD", stok}, {"MIKTAR", miktar}, {"BIRIM", "ADET"}, {"FIYAT", fiyat},
                       {"TUTAR", miktar * fiyat}});
    }
    void okuma(int fisno, const QDateTime& tarih, const char* sisno, int num)
    {
        insert("NUMARATORM", {{"FISNO", fisno}, {"KODU", "C1"}, {"TARIH", tarih}});
        insert("NUMARATORH", {{"REFNO", fisno}, {"FISNO", fisno}, {"SISNO", sisno}, {"NUM1", num}});
    }
    TfArz_OnerilenLst* open(const QString& sisno)
    {
        TfArz_OnerilenLst* f = Arz_OnerilenLstAc("C1", sisno);
        if (f) opened << f;
        return f;
    }
    // Reads the rows by number through a const reference, in list order. NULL becomes a dash,
    // which keeps it apart from an empty text or 0.
    static QStringList listed(const TfArz_OnerilenLst& f, const QStringList& fields)
    {
        QStringList out;
        const DataSet& d = *f.qry;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList cells;
            for (const QString& c : fields) {
                const QVariant v = d.rowValue(r, d.FieldByName(c));
                // A TARIH column may come back as text and not as a QDateTime, so the column name
                // decides too; both end up as day and month, such as 05.03.
                cells << (v.isNull() ? QStringLiteral("-")
                          : v.typeId() == QMetaType::QDateTime || c.endsWith("TARIH")
                              ? v.toDateTime().toString("dd.MM")
                              : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // HTIP is part of the key because REFNO 1 and 2 occur in both tables. TmpSec works on the
    // current row, so the Locate must come first. A failed ASSERT_TRUE returns from this helper
    // only, and the calling test goes on.
    static void toggle(TfArz_OnerilenLst& f, const char* htip, int refno)
    {
        ASSERT_TRUE(f.qry->Locate("HTIP;REFNO", {QString::fromUtf8(htip), refno}));
        f.TmpSec();
    }

    QList<QPointer<QWidget>> opened;
};

TEST_F(OnerilenTest, SuggestionsAndUsedMaterialsNewestFirstWithTheirCardsBalancesAndReadings)
{
    TfArz_OnerilenLst* f = open(QString());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Önerilen Malzemeler (C1)");
    // Newest line first; of the two lines of 1 March, REFNO 3 comes before REFNO 2. XSTOKADI comes
    // from the stock card and XSTOKBAKIYE from the movements.
    EXPECT_EQ(listed(*f, {"HTIP", "TARIH", "AFIS", "STOKKOD", "XSTOKADI", "XSTOKBAKIYE", "MIKTAR"}),
              (QStringList{"Kullanım|05.03|12|K1|Filtre|6|1", "Öneri|01.03|11|K3|Pompa|12|1",
                           "Öneri|01.03|11|K2|Conta|0|0", "Kullanım|20.02|12|K2|Conta|0|3",
                           "Öneri|02.02|10|K1|Filtre|6|2"}));
    // Only the line on slip 10 shows a reading: its visit day, 2 February, has 1200 and 1250 for
    // S1. Slip 11's visit day has just a reading of 0, and slip 12's has none, so both give NULL.
    EXPECT_EQ(listed(*f, {"XFIRMA", "SISNO", "SISTEM", "UKODU", "MARKA", "MOD", "BTARIH", "NUM1", "NUMSON2"}),
              (QStringList{"Birinci Ltd.|S1|KOMBI|U1|M1|MD1|04.03|-|-", "Birinci Ltd.|S2|KLIMA|-|-|-|28.02|-|-",
                           "Birinci Ltd.|S2|KLIMA|-|-|-|28.02|-|-", "Birinci Ltd.|S1|KOMBI|U1|M1|MD1|04.03|-|-",
                           "Birinci Ltd.|S1|KOMBI|U1|M1|MD1|01.02|1500|1250"}));
    // The grid's first column is the selection, as a tick box.
    ASSERT_FALSE(f->cxGrid1->gridDef().columns.isEmpty());
    EXPECT_EQ(f->cxGrid1->gridDef().columns.first().caption, "Seçim");
    EXPECT_FALSE(f->cxGrid1->model()->Editable);
}

TEST_F(OnerilenTest, ASystemShowsOnlyItsOwnLines)
{
    // S7 is no system of C1: the window still opens, with no rows. S1 mixes both kinds, ordered by
    // date: 5 March, 20 February, 2 February.
    struct Case {
        const char* sisno;
        QStringList refnos;
    } cases[] = {{"S2", {"Öneri 3", "Öneri 2"}}, {"S1", {"Kullanım 1", "Kullanım 2", "Öneri 1"}}, {"S7", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sisno);
        TfArz_OnerilenLst* f = open(QString::fromLatin1(c.sisno));
        ASSERT_TRUE(f);
        QStringList got = listed(*f, {"HTIP", "REFNO"});
        got.replaceInStrings("|", " ");
        EXPECT_EQ(got, c.refnos);
    }
}

TEST_F(OnerilenTest, AnotherCustomersLinesWithAnItemWithoutACardAndASlipWithoutAReading)
{
    // C2's line of K1 on a slip that is not there, and one of K9, which has movements but no card.
    insert("STOKHAR", {{"REFNO", 5}, {"GC", "G"}, {"STOKKOD", "K9"}, {"MIKTAR", 7}, {"BCARPAN", 1}});
    // The visit date is a day on which C1 has readings for its own S1, so a match on system and
    // date without the customer would wrongly show 1250 here.
    insert("ARZ", {{"AFIS", 20}, {"KODU", "C2"}, {"SISNO", "S1"}, {"BTARIH", day(2024, 3, 9)}, {"GTARIH", day(2024, 2, 2)}});
    insert("STOKHAR_ARZ", {{"REFNO", 8}, {"AFIS", 20}, {"KODU", "C2"}, {"SISNO", "S1"}, {"STOKKOD", "K9"}, {"MIKTAR", 1},
                           {"TARIH", day(2024, 3, 10)}});
    // The list is built without a window here. K9 has no stock card, so its name is NULL while its
    // movement still gives 7 * 1 = 7, and SEC starts as H.
    const auto d = arz_onerilenListesi(db(), "C2", QString(), nullptr);
    QStringList got;
    for (int r = 0; r < d->RecordCount(); ++r) {
        QStringList cells;
        for (const char* c : {"HTIP", "XFIRMA", "STOKKOD", "XSTOKADI", "XSTOKBAKIYE", "SISTEM", "BTARIH", "NUMSON2", "SEC"}) {
            const QVariant v = d->rowValue(r, d->FieldByName(QLatin1String(c)));
            cells << (v.isNull() ? QStringLiteral("-") : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("dd.MM") : v.toString());
        }
        got << cells.join(u'|');
    }
    // C1's readings of 2 February are not C2's; C2 has no system card.
    EXPECT_EQ(got, (QStringList{"Kullanım|İkinci A.Ş.|K9|-|7|-|09.03|-|H", "Öneri|İkinci A.Ş.|K1|Filtre|6|-|-|-|H"}));
}

TEST_F(OnerilenTest, TogglingTicksAndUnticksASuggestionOnlyAndCreatesNoTable)
{
    const QStringList tables = db().tableNames();
    TfArz_OnerilenLst* f = open(QString());
    ASSERT_TRUE(f);
    const auto sec = [&] { return listed(*f, {"HTIP", "REFNO", "SEC"}); };
    toggle(*f, "Öneri", 3);
    // RecNo counts from 1 and the model's rows from 0: suggestion 3 is the second row, so RecNo is
    // 2 and the index below is row 1.
    EXPECT_EQ(f->qry->RecNo(), 2) << "the row stays current";
    EXPECT_TRUE(sec().contains("Öneri|3|E"));
    EXPECT_EQ(f->cxGrid1->model()->data(f->cxGrid1->model()->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    toggle(*f, "Öneri", 3);
    EXPECT_TRUE(sec().contains("Öneri|3|H"));
    dialogs.clear();
    // REFNO 1 of the used materials cannot be ticked: the message appears, SEC stays H and
    // Secilenler stays empty, suggestion 3 having been unticked before.
    toggle(*f, "Kullanım", 1);
    EXPECT_EQ(dialogs.texts(), QStringList{"Önerilen seçiniz"});
    EXPECT_TRUE(sec().contains("Kullanım|1|H"));
    EXPECT_TRUE(f->Secilenler.isEmpty());
    // The Space key in the grid toggles too.
    ASSERT_TRUE(f->qry->Locate("HTIP;REFNO", {QStringLiteral("Öneri"), 2}));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(f->cxGrid1->view(), &space);
    EXPECT_TRUE(sec().contains("Öneri|2|E"));
    QApplication::sendEvent(f->cxGrid1->view(), &space);
    EXPECT_TRUE(sec().contains("Öneri|2|H"));
    // A second list of the same customer has a selection of its own.
    toggle(*f, "Öneri", 1);
    TfArz_OnerilenLst* g = open(QString());
    EXPECT_TRUE(listed(*g, {"HTIP", "REFNO", "SEC"}).contains("Öneri|1|H"));
    EXPECT_EQ(db().tableNames(), tables);
    // Deleting the window must neither leave nor drop a table. Its QPointer in opened turns null,
    // so the destructor skips it.
    delete f;
    EXPECT_EQ(db().tableNames(), tables);
}

// The quotation form as the quotations module hands it over, recording the lines.
struct TeklifKaydi : QWidget, QuotationFormAccess {
    QStringList acilis, satirlar;
    int hesap = 0;
    int hataSatiri = 0; // the line that fails, from 1
    QWidget* ac(const FormOptions& o)
    {
        // The four single arg calls fill %1 to %4 and the last call fills %5 to %8 at once. An
        // empty new quotation starts with 0|1||0: sorgu 0, yeni 1, no filter, PrjNo 0.
        acilis << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                      .arg(o.sorgu)
                      .arg(o.yeni)
                      .arg(o.filtre)
                      .arg(o.ek.value("PrjNo").toDouble())
                      .arg(o.liste, o.kod, o.ek.value("Tarih").toDateTime().date().toString(Qt::ISODate), o.tur);
        return this;
    }
    QuotationForm quotationForm() override
    {
        QuotationForm q;
        q.form = this;
        q.SatirEkleTeklif = [this](const ConvertedLine& v) {
            const FieldMap &b = v.header, &l = v.line;
            // satirlar.size() + 1 is the number of the line coming in. The default 0 never
            // matches, since that number starts at 1; with 2, the first line is recorded and the
            // second throws before it is.
            if (satirlar.size() + 1 == hataSatiri) throw std::runtime_error("Stok kartı bulunamadı");
            satirlar << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                            .arg(b.text("FISTURU"), b.text("EVRAKNO"), b.date("TARIH").date().toString(Qt::ISODate),
                                 b.text("KODU"), b.text("ADRESKOD"), l.text("STOKKOD"), l.text("ACIKLAMA"),
                                 l.text("BIRIM"))
                            .arg(l.number("MIKTAR"))
                            .arg(l.number("FIYAT"))
                            .arg(b.number("GORUSNO"));
            return true;
        };
        q.faturaHesapla = [this] { ++hesap; };
        return q;
    }
};

TEST_F(OnerilenTest, TheTickedSuggestionsWithAQuantityBecomeTheLinesOfANewQuotation)
{
    TeklifKaydi kayit;
    // Requests to open Tfteklif land in the recorder. It is declared before the seam, so the seam
    // goes first and cannot call a destroyed recorder.
    const ScopedFormOpener seam("Tfteklif", [&](const FormOptions& o) { return kayit.ac(o); });
    TfArz_OnerilenLst* f = open(QString());
    ASSERT_TRUE(f);
    const QString gun = session().OturumTarihi.date().toString(Qt::ISODate);
    // Nothing ticked: an empty new quotation.
    f->TeklifOlustur1->trigger();
    EXPECT_EQ(kayit.acilis, QStringList{"0|1||0|||" + gun + "|Verilen"});
    EXPECT_TRUE(kayit.satirlar.isEmpty());
    EXPECT_EQ(kayit.hesap, 1);

    // The suggestion of quantity 0 is skipped; the price and quantity come from the stored row.
    for (int r : {1, 2, 3}) toggle(*f, "Öneri", r);
    // Changed after the list was opened with a price of 50; the quotation line must carry 45.
    db().exec("update STOKHAR_ARZO set FIYAT=45 where REFNO=1");
    kayit.acilis.clear();
    kayit.hesap = 0;
    dialogs.clear();
    f->TeklifOlustur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    // Lines follow the list's order and not the order of ticking: K3 of 1 March, then K1 of 2
    // February. K2 is ticked too, but its quantity is 0.
    EXPECT_EQ(kayit.satirlar, (QStringList{"Verilen||" + gun + "|C1||K3|Pompa||1|700|0",
                                           "Verilen||" + gun + "|C1||K1|Filtre||2|45|0"}));
    EXPECT_EQ(kayit.hesap, 1);
    EXPECT_EQ(f->Secilenler.size(), 3) << "the selection stays";
    EXPECT_EQ(value("select FIYAT from STOKHAR_ARZO where REFNO=1").toDouble(), 45) << "nothing is written back";

    // A line that fails: the error is shown, the lines before it stay in the quotation.
    kayit.satirlar.clear();
    kayit.hataSatiri = 2;
    kayit.hesap = 0;
    dialogs.clear();
    f->TeklifOlustur1->trigger();
    EXPECT_EQ(kayit.satirlar.size(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{"Stok kartı bulunamadı"});
    EXPECT_EQ(kayit.hesap, 0);
}

TEST_F(OnerilenTest, TheSlipAndTheSystemCardOpenTheListAndTheButtonsNeedTheirRights)
{
    Arz_OnerilenLstAcSeam()("C1", "S2");
    TfArz_OnerilenLst* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<TfArz_OnerilenLst*>(w)) f = t;
    ASSERT_TRUE(f);
    opened << f;
    EXPECT_EQ(f->SisNo, "S2");
    EXPECT_EQ(f->qry->RecordCount(), 2);
    QString designed;
    auto designer = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget* owner, const QString& caption, const QString& rkodu, const QString& rapno, const QString& secdiz) {
            designed = QStringLiteral("%1|%2|%3|%4").arg(caption, rkodu, rapno, secdiz);
            EXPECT_EQ(owner, f);
        });
    f->btnListDiz->click();
    EXPECT_EQ(designed, "Önerilen Malzemeler|L_STOKHAR_ARZO2|01|L");
    designed.clear();
    scope.user("7");
    // User 99 got through to the designer above; user 7, with an H for YTK_EXCEL, is refused on
    // both buttons with the same message.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    for (QToolButton* b : {f->btnExcel, f->btnListDiz}) {
        SCOPED_TRACE(b->text().toStdString());
        dialogs.clear();
        b->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    }
    EXPECT_TRUE(designed.isEmpty());
}

// Esc in the list leaves the window open; "Çıkış" closes it.
TEST_F(OnerilenTest, EscLeavesTheListOpenAndTheExitButtonClosesIt)
{
    QPointer<TfArz_OnerilenLst> f = open(QString());
    ASSERT_TRUE(f);
    QTest::keyClick(f->cxGrid1->view(), Qt::Key_Escape);
    QTest::keyClick(f.data(), Qt::Key_Escape);
    // Runs deletions already queued with deleteLater, so a window that Esc had closed would be
    // gone by the next line and not just waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f.isNull());
    f->btnCikis->click();
    VX_EXPECT_EVENTUALLY(f.isNull());
}

} // namespace
