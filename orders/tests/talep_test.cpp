// Requests: the entry of a new request, the single-row edit, and the request board with its
// approvals, cancelled quantities and conversions through the real target forms, on the
// engine of the run.
#include "core/dataset/dataset.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "orders/siparis.h"
#include "orders/talepgiris.h"
#include "orders/talepyonetim.h"
#include "orders/tests/talepfixture.h"
#include "testing/linekeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

using namespace vx;
using vx::testing::day;

namespace {

// Each refused save in the tables below ends with this message, after the one that names the
// reason.
const QString kKayitOlmadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

// Holds the two entry forms through QPointer, so a form that has already destroyed itself reads as
// null and deleting it again does nothing.
class TalepGirisTest : public vxtest_talep::TalepFirmasi {
public:
    // Runs before the members and the base fixture are torn down, so the forms go while what the
    // base holds is still there.
    ~TalepGirisTest() override
    {
        delete giris.data();
        delete tek.data();
    }
    // Opens a fresh entry form and drops the one before, which lets a test call it once per case.
    // The asserts leave this helper alone: after a failure here the calling test still goes on.
    void ac()
    {
        delete giris.data();
        giris = talepgirisAc(true, false, QString(), QStringLiteral("1"), nullptr);
        ASSERT_TRUE(giris);
        ASSERT_EQ(giris->talepm.State(), DataSetState::Insert);
    }
    // Sets a field of the request's header and leaves it unposted; the save has to take it from
    // there.
    void bas(const char* alan, const QVariant& v) { giris->talepm.FieldByName(QLatin1String(alan)).setValue(v); }
    // A line as typed: the product through the column's rule, then the other cells.
    void satir(const char* stok, double miktar, const char* garanti = "H")
    {
        DataSet& t = giris->talep;
        // The form opens with one line already in Insert, so the first call fills that line and
        // later calls append their own.
        if (t.State() == DataSetState::Browse) t.Append();
        giris->edtcolumn_exit(QStringLiteral("STOKKOD"), QString::fromLatin1(stok));
        // If the product's rule left the line posted, it has to be reopened before the other cells
        // can be written.
        if (t.State() == DataSetState::Browse) t.Edit();
        t.FieldByName("MIKTAR").setValue(miktar);
        t.FieldByName("GARANTI").setValue(QString::fromLatin1(garanti));
        t.Post();
    }
    // Saves through the button and returns the texts shown by this save alone. An empty list means
    // that nothing was asked or refused.
    QStringList kaydet()
    {
        dialogs.clear();
        giris->btnpost->click();
        return dialogs.texts();
    }
    // Queues a No for the next question, so it is called before the save that asks. The answer has
    // to outlast the clear() in kaydet, which is expected to drop the shown texts and not the
    // queued answers.
    void hayir() { dialogs.answer(mrNo); }
    QPointer<Tftalepgiris> giris;
    QPointer<Tftalepgiristek> tek;
};

TEST_F(TalepGirisTest, ANewRequestStartsWithTheUsersPersonTheParameterAndOneLine)
{
    ac();
    EXPECT_EQ(giris->talepm.FieldByName("TALEPEDEN").asString(), "P99");
    EXPECT_EQ(giris->talepm.FieldByName("TALEPONAY").asString(), "Öneri");
    EXPECT_EQ(giris->talepm.FieldByName("KARSILAMATURU").asString(), "T");
    EXPECT_EQ(giris->talepm.FieldByName("TARIH").asDateTime(), day(2024, 3, 5));
    // The first line is already open for typing, with its defaults and a number, before anything
    // is entered.
    ASSERT_EQ(giris->talep.State(), DataSetState::Insert);
    EXPECT_EQ(giris->talep.FieldByName("GARANTI").asString(), "H");
    EXPECT_EQ(giris->talep.FieldByName("KAPALI").asString(), "H");
    // This number serves the screen; the three-line test below shows that the saved rows get
    // others.
    EXPECT_GT(giris->talep.FieldByName("REFNO").asFloat(), 0);
}

TEST_F(TalepGirisTest, AProductTypedInTheGridTakesItsUnitAndNameFromTheCard)
{
    ac();
    DataSetModel* m = giris->cxGrid1->model();
    DataSet& t = giris->talep;
    // As the grid writes a typed cell: the value into the line, then the cell's rule.
    const auto yaz = [&](const QString& kod) {
        // On the first call the line is still in Insert and needs no Edit. The cell's rule posts
        // it, so the second call finds Browse and edits the same line again.
        if (t.State() == DataSetState::Browse) t.Edit();
        t.FieldByName("STOKKOD").setValue(kod);
        ASSERT_TRUE(m->OnCellEdited);
        m->OnCellEdited(t.FieldByName("STOKKOD"));
    };
    yaz(QStringLiteral("S2"));
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_EQ(t.FieldByName("BIRIM").asString(), "KOLI");
    EXPECT_EQ(t.FieldByName("STOKADI").asString(), "Somun");
    // The name must reach the grid's own text too, not just the dataset behind it.
    EXPECT_EQ(m->cellText(0, giris->cxGrid1->columnOf("STOKADI")), "Somun");
    // An unknown code is offered as a new card; answered no, it stays for the save to refuse.
    dialogs.answer(mrNo);
    // Drops the texts of the first product; the No queued above stays for the question that the
    // next call raises.
    dialogs.clear();
    yaz(QStringLiteral("YOK"));
    EXPECT_EQ(dialogs.texts(), QStringList{"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
}

TEST_F(TalepGirisTest, AThreeLineRequestIsSavedAsThreeRowsUnderOneReferenceWithFreshNumbers)
{
    // onEk is the start expected of the shared TAKIPREFNO: the account code and an underscore, or
    // TALEP_ when the request has no account.
    struct Durum {
        const char* name;
        const char* kodu;
        const char* onEk;
    };
    const Durum durumlar[] = {{"with an account", "C1", "C1_"}, {"without an account", "", "TALEP_"}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.name);
        // Both tables are emptied for each case, since the counts, the MIN and the row order below
        // look at the whole table.
        db().exec("DELETE FROM TALEP");
        db().exec("DELETE FROM TALEP_LOG");
        ac();
        bas("KODU", d.kodu);
        bas("ACIKLAMA", "Atölye ihtiyacı");
        bas("DEPOKOD", "D1");
        bas("KARSILAMATURU", "S");
        satir("S1", 4);
        satir("S2", 2);
        // The same product a second time has to stay a line of its own: S1 with 4 and S1 with 1
        // are not merged into 5.
        satir("S1", 1);
        // The numbers on the screen are taken before the save, to be compared with the stored ones
        // after it.
        QList<double> ekrandaki;
        for (int r = 0; r < giris->talep.RecordCount(); ++r)
            ekrandaki << giris->talep.rowValue(r, giris->talep.FieldByName("REFNO")).toDouble();
        // The unit came from the card with the product.
        EXPECT_EQ(giris->talep.rowValue(1, giris->talep.FieldByName("BIRIM")).toString(), "KOLI");
        EXPECT_EQ(kaydet(), QStringList());
        const QStringList kayitlar = rows(
            "SELECT KODU, TALEPEDEN, STOKKOD, MIKTAR, BIRIM, DEPOKOD, KARSILAMATURU, TALEPONAY, KAPALI, GARANTI, "
            "ACIKLAMA, TARIH FROM TALEP ORDER BY REFNO");
        const QString kod = QString::fromLatin1(d.kodu);
        // The tail that all three rows share. The date comes last and the rows are compared by
        // their start, so a time part after the day does not matter.
        const QString son = "|S|Öneri|H|H|Atölye ihtiyacı|" + day(2024, 3, 5).toString("yyyy-MM-dd");
        ASSERT_EQ(kayitlar.size(), 3);
        EXPECT_TRUE(kayitlar[0].startsWith(kod + "|P99|S1|4|ADET|D1" + son)) << kayitlar[0].toStdString();
        EXPECT_TRUE(kayitlar[1].startsWith(kod + "|P99|S2|2|KOLI|D1" + son)) << kayitlar[1].toStdString();
        EXPECT_TRUE(kayitlar[2].startsWith(kod + "|P99|S1|1|ADET|D1" + son)) << kayitlar[2].toStdString();
        // One distinct TAKIPREFNO over the three rows is what binds them into one request.
        EXPECT_EQ(value("SELECT COUNT(DISTINCT TAKIPREFNO) FROM TALEP").toInt(), 1);
        EXPECT_TRUE(value("SELECT MIN(TAKIPREFNO) FROM TALEP").toString().startsWith(QString::fromLatin1(d.onEk)));
        const QStringList nolar = rows("SELECT REFNO FROM TALEP ORDER BY REFNO");
        // Three rows with three different numbers; a set would shrink if two of them were equal.
        EXPECT_EQ(QSet<QString>(nolar.begin(), nolar.end()).size(), 3);
        // None of the numbers seen on the screen may be stored: the save draws new ones.
        for (double n : ekrandaki) EXPECT_FALSE(nolar.contains(QString::number(n))) << n;
        // The log gets one insert entry for each saved row, not one for the request.
        EXPECT_EQ(rows("SELECT LOGTIP FROM TALEP_LOG ORDER BY LOGREFNO"), (QStringList{"I", "I", "I"}));
    }
}

// A request whose lines are typed into the grid with the keys.
TEST_F(TalepGirisTest, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    // The header is set directly and just the lines go through the keys, so a failure points to
    // the grid's typing.
    ac();
    giris->resize(1000, 600);
    giris->show();
    bas("KODU", "C1");
    bas("ACIKLAMA", "Atölye ihtiyacı");
    bas("DEPOKOD", "D1");
    DataGrid& g = *giris->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "4"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S2"}, {"MIKTAR", "2"}}));
    // Two typed lines give exactly two rows: the line the form opened with takes S1, and no blank
    // one is left behind S2.
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_EQ(kaydet(), QStringList());
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, BIRIM FROM TALEP ORDER BY STOKKOD"), (QStringList{"S1|4|ADET", "S2|2|KOLI"}));
}

TEST_F(TalepGirisTest, EachRefusalOfTheSaveComesInItsOrderAndWritesNothing)
{
    // hazirla brings a fresh form into the state to be refused; mesajlar lists the texts expected,
    // in the order they are shown.
    struct Durum {
        const char* name;
        std::function<void(TalepGirisTest&)> hazirla;
        QStringList mesajlar;
    };
    // The texts are compared as whole lists, so an extra question or a changed order fails as
    // well. The case without lines first cancels the line the form opens with, then clears the
    // rest, because that open line would otherwise still be there.
    const Durum durumlar[] = {
        {"date outside the period", [](TalepGirisTest& t) { t.bas("TARIH", day(2023, 12, 31)); t.satir("S1", 1); },
         {"Dönem dışı, işlem yapamazsınız", kKayitOlmadi}},
        {"no lines", [](TalepGirisTest& t) { t.giris->talep.Cancel(); t.giris->talep.clearRows(); },
         {"Hareket girilmemiş", kKayitOlmadi}},
        {"unknown product", [](TalepGirisTest& t) {
             t.satir("S1", 1);
             t.giris->talep.Edit();
             // With the handler removed, the unknown code goes into the line without the column's
             // rule running. The question expected below therefore comes from the save and not
             // from the typing.
             t.giris->talep.FieldByName("STOKKOD").OnChange = nullptr;
             t.giris->talep.FieldByName("STOKKOD").setValue("YOK");
             t.giris->talep.Post();
             t.hayir();
         },
         {"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?", kKayitOlmadi}},
        {"unknown system", [](TalepGirisTest& t) {
             t.bas("KODU", "C1");
             t.satir("S1", 1);
             t.giris->talep.Edit();
             // The product here is a known one, so the question about SYS-9 is the first thing the
             // save stops at.
             t.giris->talep.FieldByName("SISNO").setValue("SYS-9");
             t.giris->talep.Post();
             t.hayir();
         },
         {"SYS-9\r\n\r\n Kod bulunamadı. Yeni Kayıt?", kKayitOlmadi}},
        {"guarantee in lower case", [](TalepGirisTest& t) { t.satir("S1", 1, "e"); },
         {"Garanti için \"E\" veya \"H\"  giriniz", kKayitOlmadi}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.name);
        // A new form for each case, so that a bad date or a removed handler does not reach the
        // next one.
        ac();
        d.hazirla(*this);
        EXPECT_EQ(kaydet(), d.mesajlar);
        EXPECT_EQ(count("TALEP"), 0);
        EXPECT_EQ(count("TALEP_LOG"), 0);
        // After a refusal the header is still in Insert, so the user can correct the entry and
        // save again.
        EXPECT_EQ(giris->talepm.State(), DataSetState::Insert);
    }
}

TEST_F(TalepGirisTest, ALineMovesUpAndDownAndNotPastEitherEnd)
{
    ac();
    satir("S1", 1);
    satir("S2", 2);
    satir("S1", 3);
    // The quantities 1, 2 and 3 stand for the lines themselves, so their order on the screen shows
    // which line moved.
    const auto sira = [this] {
        QStringList out;
        DataSet& t = giris->talep;
        for (int r = 0; r < t.RecordCount(); ++r)
            out << QString::number(t.rowValue(r, t.FieldByName("MIKTAR")).toDouble());
        return out;
    };
    // The line numbers by position, compared before and after a move.
    const auto nolar = [this] {
        QList<double> out;
        DataSet& t = giris->talep;
        for (int r = 0; r < t.RecordCount(); ++r) out << t.rowValue(r, t.FieldByName("REFNO")).toDouble();
        return out;
    };
    const QList<double> ilk = nolar();
    // setRecNo counts from 1, while rowValue in the helpers above counts from 0. A step of -1
    // moves the line up and 1 moves it down; at either end the order must stay as it was.
    giris->talep.setRecNo(1);
    giris->SatirTasi(-1);
    EXPECT_EQ(sira(), (QStringList{"1", "2", "3"}));
    giris->talep.setRecNo(3);
    giris->SatirTasi(1);
    EXPECT_EQ(sira(), (QStringList{"1", "2", "3"}));
    giris->talep.setRecNo(3);
    // The third line goes above the second, so 1, 2, 3 becomes 1, 3, 2.
    giris->sbYukari->click();
    EXPECT_EQ(sira(), (QStringList{"1", "3", "2"}));
    // The cursor follows the moved line from place 3 to place 2. The button for moving down relies
    // on this below, as it takes the same line back without a new selection.
    EXPECT_EQ(giris->talep.RecNo(), 2);
    // The numbers stay in their places: the lines are in number order still.
    EXPECT_EQ(nolar(), ilk);
    giris->sbAsagi->click();
    EXPECT_EQ(sira(), (QStringList{"1", "2", "3"}));
}

// The request is for 10. The save refuses a met and cancelled total above that, and sets the state
// from the quantities where they decide it.
TEST_F(TalepGirisTest, TheSingleRowEditKeepsTheQuantitiesWithinTheRequest)
{
    // gosterilen is the state put into the form before the save, and kapali is the one the save
    // must leave in the table.
    struct Durum {
        const char* name;
        double karsilanan, iptal;
        const char* tur;
        const char* depo;
        const char* depoK;
        const char* gosterilen;
        QStringList mesajlar;
        const char* kapali; // as stored after the save (empty: unchanged)
    };
    // With 4 of 10 met, the H shown is overruled by K. With 6 met and 4 cancelled the total is
    // exactly 10, and the state shown is kept, be it H or E. A blank state with no quantities
    // becomes H. With 8 and 4 the total is 12, which is over 10 and is refused. A transfer (D)
    // also needs both depots filled.
    const Durum durumlar[] = {
        {"partly met", 4, 0, "T", "", "", "H", {}, "K"},
        {"met and cancelled in full keeps the state shown", 6, 4, "T", "", "", "H", {}, "H"},
        {"closed as shown", 6, 4, "T", "", "", "E", {}, "E"},
        {"blank state", 0, 0, "T", "", "", "", {}, "H"},
        {"more than requested", 8, 4, "T", "", "", "H",
         {"Karşılanan ve iptal edilen miktarların toplamı sipariş miktarından fazladır", kKayitOlmadi}, ""},
        {"transfer with one depot", 0, 0, "D", "D1", "", "H",
         {"Depo Kodu ve Karşılanan Depo Kodu alanlarını doldurunuz.", kKayitOlmadi}, ""},
        {"transfer with both depots", 0, 0, "D", "D1", "D2", "H", {}, "H"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.name);
        db().exec("DELETE FROM TALEP");
        db().exec("DELETE FROM TALEP_LOG");
        // The row starts with the state X, which no case expects from a save. An X found
        // afterwards therefore proves that the row was not written.
        talep(501, "S1", 10, {{"KAPALI", "X"}});
        delete tek.data();
        tek = talepgiristekAc("REFNO=501", nullptr);
        ASSERT_TRUE(tek);
        // isHidden tells whether the button itself was hidden; it does not depend on the form
        // being on the screen, as isVisible would.
        EXPECT_TRUE(tek->btnyeni->isHidden());
        // Works whether the form opens in Browse or already in edit.
        if (tek->dSet.State() == DataSetState::Browse) tek->btnedit->click();
        DataSet& r = tek->dSet;
        r.FieldByName("KARSILANAN").setValue(d.karsilanan);
        r.FieldByName("IPTALEDILEN").setValue(d.iptal);
        r.FieldByName("KARSILAMATURU").setValue(QString::fromLatin1(d.tur));
        r.FieldByName("DEPOKOD").setValue(QString::fromLatin1(d.depo));
        r.FieldByName("DEPOKODK").setValue(QString::fromLatin1(d.depoK));
        r.FieldByName("KAPALI").setValue(QString::fromLatin1(d.gosterilen));
        dialogs.clear();
        tek->btnpost->click();
        EXPECT_EQ(dialogs.texts(), d.mesajlar);
        if (d.mesajlar.isEmpty()) {
            EXPECT_EQ(talepSatiri(501, "KAPALI, KARSILANAN, IPTALEDILEN"),
                      QString::fromLatin1(d.kapali) + "|" + QString::number(d.karsilanan) + "|" + QString::number(d.iptal));
            // The log keeps the row as it was before the change, so it shows X and not the new
            // state.
            EXPECT_EQ(rows("SELECT LOGTIP, KAPALI FROM TALEP_LOG"), QStringList{"U|X"});
        } else {
            // A refused save leaves the old state and both quantities at 0, and writes no log
            // entry.
            EXPECT_EQ(talepSatiri(501, "KAPALI, KARSILANAN, IPTALEDILEN"), "X|0|0");
            EXPECT_EQ(count("TALEP_LOG"), 0);
        }
    }
}

// --- The board --------------------------------------------------------------------------------

class TalepYonetimTest : public vxtest_talep::TalepFirmasi {
public:
    // Three open requests and one closed one, dated so that newest first gives 101, 102, 103.
    // Request 102 asks for 6 with 2 met and 1 cancelled, which leaves 3. Request 103 belongs to
    // another account and is still a proposal, and 104 is met in full.
    TalepYonetimTest()
    {
        talep(101, "S1", 10, {{"TARIH", day(2024, 3, 3)}});
        talep(102, "S2", 6, {{"TARIH", day(2024, 3, 2)}, {"KARSILANAN", 2}, {"IPTALEDILEN", 1}, {"KAPALI", "K"},
                            {"BIRIM", "KOLI"}, {"DEPOKOD", ""}, {"DEPOKODK", "D2"}});
        talep(103, "S1", 5, {{"TARIH", day(2024, 3, 1)}, {"KODU", "T1"}, {"TALEPONAY", "Öneri"}});
        talep(104, "S1", 3, {{"TARIH", day(2024, 2, 1)}, {"KARSILANAN", 3}, {"KAPALI", "E"}});
        // These movements give the balances that the board tests expect: S1 has 20 in and 4 out,
        // so 16; S2 has 2 in with a multiplier of 6, so 12.
        hareket(1, "S1", "G", 20);
        hareket(2, "S1", "C", 4);
        hareket(3, "S2", "G", 2, 6);
    }
    ~TalepYonetimTest() override
    {
        // The opened documents go first, then the board they were opened from.
        formlariKapat();
        delete pano.data();
    }
    // The document forms the conversions opened (each once, a form inside another goes with it).
    static void formlariKapat()
    {
        // The forms are gathered before any is deleted. When an outer form takes an inner one with
        // it, the inner pointer turns null and its own delete does nothing.
        QList<QPointer<QWidget>> formlar;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<TfBaseFormDBM*>(w)) formlar << w;
        for (const QPointer<QWidget>& w : formlar) delete w.data();
    }
    // Opens a new board in place of the old one. Data and parameters that a case needs are set
    // before this call, so that the board reads them as it opens.
    void ac(const FormOptions& o = {})
    {
        delete pano.data();
        pano = talepyonetimAc(o);
        ASSERT_TRUE(pano);
    }
    // A column of every listed row, "REFNO:value".
    QStringList sutun(const char* alan)
    {
        // Numbers are formatted from double, so a whole quantity reads as 7 whatever type the
        // engine returned. An empty numeric cell reads as 0.
        QStringList out;
        DataSet& d = *pano->taleplist();
        const Field& no = d.FieldByName("REFNO");
        const Field& f = d.FieldByName(QLatin1String(alan));
        for (int r = 0; r < d.RecordCount(); ++r) {
            const QVariant v = d.rowValue(r, f);
            out << QString::number(d.rowValue(r, no).toDouble()) + u':'
                       + (f.isNumeric() ? QString::number(v.toDouble()) : v.toString());
        }
        return out;
    }
    // Makes the request the current row, which the board's single-row actions work on. It fails if
    // the request is not in the view shown, as with a closed one under the open filter.
    void git(double refno) { ASSERT_TRUE(pano->taleplist()->Locate("REFNO", refno)); }
    // Switches the tick of one request: the first call sets it and a second call takes it off.
    void sec(double refno)
    {
        git(refno);
        pano->SecDegistir();
    }
    // The numbers of the ticked rows, in the order of the list and not in the order of ticking.
    QStringList secililer()
    {
        QStringList out;
        for (const QString& s : sutun("SEC"))
            if (s.endsWith(":E")) out << s.section(u':', 0, 0);
        return out;
    }
    // A date column as its day, on either engine.
    static QString gun(const char* alan)
    {
        // The first ten characters of the date as text, such as 2024-03-05. A NULL date stays NULL
        // through the cast, so an unset date can still be told apart.
        return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(30)),1,10)").arg(QLatin1String(alan));
    }
    QPointer<Tftalepyonetim> pano;
};

TEST_F(TalepYonetimTest, TheListShowsTheComputedColumnsOfTheOpenRequestsNewestFirst)
{
    // Two order lines for request 101: 4 and 3 ordered give 7, and 1 and 2 delivered give 3. The
    // other requests have no orders and must show 0.
    insert("SIPH", {{"SIPHNO", 1}, {"SIPNO", 1}, {"STOKKOD", "S1"}, {"MIKTAR", 4}, {"TESLIMEDILEN", 1}, {"TALEPNO", 101}});
    insert("SIPH", {{"SIPHNO", 2}, {"SIPNO", 1}, {"STOKKOD", "S1"}, {"MIKTAR", 3}, {"TESLIMEDILEN", 2}, {"TALEPNO", 101}});
    ac();
    EXPECT_EQ(sutun("REFNO"), (QStringList{"101:101", "102:102", "103:103"}));
    EXPECT_EQ(sutun("XSTOKBAKIYE"), (QStringList{"101:16", "102:12", "103:16"}));
    // What remains is the quantity less the met and the cancelled part; for 102 that is 6 - 2 - 1
    // = 3.
    EXPECT_EQ(sutun("KALAN"), (QStringList{"101:10", "102:3", "103:5"}));
    EXPECT_EQ(sutun("TDURUM"), (QStringList{"101:Açık", "102:Kısmi teslimat", "103:Açık"}));
    EXPECT_EQ(sutun("SIPARISEDILEN"), (QStringList{"101:7", "102:0", "103:0"}));
    EXPECT_EQ(sutun("SIPARISTESLIM"), (QStringList{"101:3", "102:0", "103:0"}));
    EXPECT_EQ(sutun("XFIRMA"), (QStringList{"101:Deneme Ltd", "102:Deneme Ltd", "103:Tedarikçi AŞ"}));
    EXPECT_EQ(sutun("XSTOKADI"), (QStringList{"101:Vida", "102:Somun", "103:Vida"}));
    EXPECT_EQ(sutun("KARSILAMATURU"), (QStringList{"101:Talep", "102:Talep", "103:Talep"}));
    // The label counts open and closed requests together, although the view lists just the open
    // ones.
    EXPECT_EQ(pano->lblDurum->text(), "Açık talep sayısı : 3   Kapalı talep sayısı : 1");
    EXPECT_EQ(pano->PageControl1->tabText(0), "Açık Talepler");

    // Choosing the filter reads the list again at once; no refresh is pressed.
    pano->cmbFiltre->setCurrentIndex(1);
    EXPECT_EQ(sutun("TDURUM"), QStringList{"104:Kapalı"});
    EXPECT_EQ(pano->PageControl1->tabText(0), "Tamamlanmış Talepler");
    // The approval and the cancelled quantity's addition are for open requests only.
    EXPECT_FALSE(pano->TalepOnay1->isVisible());
    EXPECT_FALSE(pano->IptalEkle1->isVisible());
    EXPECT_TRUE(pano->IptalSifirla1->isVisible());
}

// A list longer than a chunk: the rows read later carry their own sums, and the count is
// the whole list's.
TEST_F(TalepYonetimTest, RowsPastTheFirstChunkCarryTheirOwnSums)
{
    // The expected values begin with the fixture's three requests, whose dates put them ahead of
    // the rows added below.
    QStringList edilen{"101:0", "102:0", "103:0"}, bakiye{"101:16", "102:12", "103:16"};
    // Five requests more than a chunk, so the list surely runs past the first one.
    for (int i = 1; i <= kTalepParca + 5; ++i) {
        const double no = 200 + i;
        // Each request is a minute older than the one before, so newest first keeps them in the
        // order of i. The product alternates, which makes the balance change from row to row.
        talep(no, i % 2 ? "S1" : "S2", 10, {{"TARIH", day(2023, 12, 1).addSecs(-60 * i)}});
        // Request 200 + i has exactly i ordered. No two added rows share a sum, so one attached to
        // the wrong row shows up: 201 must give 1 and a balance of 16, 202 must give 2 and 12.
        insert("SIPH", {{"SIPHNO", no}, {"SIPNO", 1}, {"STOKKOD", "S1"}, {"MIKTAR", i}, {"TESLIMEDILEN", 0}, {"TALEPNO", no}});
        edilen << QStringLiteral("%1:%2").arg(no).arg(i);
        bakiye << QStringLiteral("%1:%2").arg(no).arg(i % 2 ? 16 : 12);
    }
    ac();
    // The added kTalepParca + 5 rows and the fixture's 3 open ones; the closed 104 is not counted.
    EXPECT_EQ(pano->taleplist()->RecordCount(), kTalepParca + 8);
    EXPECT_EQ(sutun("SIPARISEDILEN"), edilen);
    EXPECT_EQ(sutun("XSTOKBAKIYE"), bakiye);
}

TEST_F(TalepYonetimTest, ACallersFilterNarrowsTheListButNotTheCounts)
{
    // The filter names a parameter and its value travels beside it. The list narrows to account
    // T1, while the label still counts all requests.
    ac({.filtre = "KODU=:KODU", .parametreler = {{"KODU", "T1"}}});
    EXPECT_EQ(sutun("REFNO"), QStringList{"103:103"});
    EXPECT_EQ(pano->lblDurum->text(), "Açık talep sayısı : 3   Kapalı talep sayısı : 1");
    // The ticks are read again under the caller's filter on a refresh.
    sec(103);
    pano->btnYenile->click();
    EXPECT_EQ(secililer(), QStringList{"103"});
    EXPECT_EQ(sutun("REFNO"), QStringList{"103:103"});
    // A quote in the account code stays a value.
    ac({.filtre = "KODU=:KODU", .parametreler = {{"KODU", "T1' OR '1'='1"}}});
    // Taken as a value, the whole text is an account code that no request has, so the list is
    // empty.
    EXPECT_EQ(sutun("REFNO"), QStringList());
}

TEST_F(TalepYonetimTest, TicksStayAfterARefreshAnApprovalAndAQuantityChange)
{
    ac();
    sec(101);
    sec(103);
    EXPECT_EQ(secililer(), (QStringList{"101", "103"}));
    pano->btnYenile->click();
    EXPECT_EQ(secililer(), (QStringList{"101", "103"}));
    git(103);
    // The approval acts on the current row, 103, although 101 is ticked as well. Both ticks must
    // outlast the reading that follows.
    pano->TalepOnay1Click();
    EXPECT_EQ(secililer(), (QStringList{"101", "103"}));
    git(101);
    // 2 of 10 cancelled leaves 101 partly open (K), so it stays in the open view and can keep its
    // tick.
    dialogs.answerInput("2");
    pano->IptalEkle1Click();
    EXPECT_EQ(talepSatiri(101, "IPTALEDILEN, KAPALI"), "2|K");
    EXPECT_EQ(secililer(), (QStringList{"101", "103"}));
    // A second tick takes it off.
    sec(101);
    EXPECT_EQ(secililer(), QStringList{"103"});
}

TEST_F(TalepYonetimTest, ARequestEnteredFromTheBoardAndAnEditedOneShowOnTheBoardOnceTheirFormsClose)
{
    ac();
    pano->TalepGirisiClick();
    Tftalepgiris* giris = nullptr;
    // The board does not hand back the form it opens, so it is looked up among the application's
    // widgets.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<Tftalepgiris*>(w)) giris = g;
    ASSERT_TRUE(giris);
    // The entry form knows the board as its owner; the board's new reading after the save is
    // checked below.
    EXPECT_EQ(giris->OwnerForm, pano.data());
    giris->edtcolumn_exit(QStringLiteral("STOKKOD"), QStringLiteral("S2"));
    giris->talep.FieldByName("MIKTAR").setValue(7);
    giris->talep.Post();
    dialogs.clear();
    giris->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    // Lets the events left by the save and the closing run before the board is looked at.
    QApplication::processEvents();
    // The save chooses the number itself, so the new request is found as the highest one stored.
    const double yeni = value("SELECT MAX(REFNO) FROM TALEP").toDouble();
    EXPECT_TRUE(pano->taleplist()->Locate("REFNO", yeni)) << "the board was not read again";
    EXPECT_EQ(pano->lblDurum->text(), "Açık talep sayısı : 4   Kapalı talep sayısı : 1");

    // Now the other way in: the current row is opened in the single-row form.
    git(103);
    pano->satirAc();
    Tftalepgiristek* tek = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<Tftalepgiristek*>(w)) tek = t;
    ASSERT_TRUE(tek);
    if (tek->dSet.State() == DataSetState::Browse) tek->btnedit->click();
    // All 5 of 103's quantity is cancelled. With nothing left over, the state shown is the one
    // stored, so the E set next closes the request and takes it out of the open view.
    tek->dSet.FieldByName("IPTALEDILEN").setValue(5);
    tek->dSet.FieldByName("KAPALI").setValue("E");
    tek->btnpost->click();
    tek->close();
    QApplication::processEvents();
    EXPECT_FALSE(pano->taleplist()->Locate("REFNO", 103));
}

TEST_F(TalepYonetimTest, TheApprovalTogglesBetweenProposalAndApprovedWithItsApprover)
{
    ac();
    git(103);
    pano->TalepOnay1Click();
    EXPECT_EQ(talepSatiri(103, "TALEPONAY, ONAYLAYAN, " + gun("ONAYTARIH")),
              "Onaylandı|P99|" + day(2024, 3, 5).toString("yyyy-MM-dd"));
    // The current row is set again, since the approval may have read the list anew.
    git(103);
    pano->TalepOnay1Click();
    // Taking the approval back clears its trace: the approver becomes an empty text and the date
    // becomes NULL.
    EXPECT_EQ(talepSatiri(103, "TALEPONAY, ONAYLAYAN, " + gun("ONAYTARIH")), "Öneri||NULL");
    // Each log entry holds the state before its change, so the first shows the proposal and the
    // second the approval.
    EXPECT_EQ(rows("SELECT LOGTIP, TALEPONAY FROM TALEP_LOG ORDER BY LOGREFNO"), (QStringList{"U|Öneri", "U|Onaylandı"}));
}

TEST_F(TalepYonetimTest, CancelledQuantitiesAreAddedAndResetWithTheirStatesAndReceivers)
{
    // cevaplar are the answers in the order the questions come, and kopya is the number of log
    // entries the case must leave.
    struct Durum {
        const char* name;
        double refno;
        bool sifirla;
        QList<std::pair<int, QString>> cevaplar; // 0 input, 1 yes, 2 no, 3 cancelled input
        QStringList mesajlar;
        QString sonuc; // IPTALEDILEN|KARSILANAN|KAPALI|TESLIMEDEN|TESLIMALAN|TESLIMTAR as stored
        int kopya;
    };
    const QString bugun = day(2024, 3, 5).toString("yyyy-MM-dd");
    // Request 102 has 6 asked, 2 met and 1 cancelled. Adding 3 makes 4 cancelled and 6 in all,
    // which closes it, so the receiver is asked for and stored with the giver and the day. Adding
    // 4 would make 7 and is refused. A blank receiver is asked for again, and cancelling that
    // question drops the whole change. The reset of 102 leaves K, because 2 are still met.
    const Durum durumlar[] = {
        {"a part", 101, false, {{0, "3"}}, {}, "3|0|K|NULL|NULL|NULL", 1},
        {"a decimal comma", 101, false, {{0, "2,5"}}, {}, "2.5|0|K|NULL|NULL|NULL", 1},
        {"the rest, with the receiver", 102, false, {{0, "3"}, {0, "P7"}}, {}, "4|2|E|P99|P7|" + bugun, 1},
        {"the rest, receiver left blank", 102, false, {{0, "3"}, {0, ""}, {3, ""}}, {"Lütfen bilgi giriniz", "İşlem iptal edildi"},
         "1|2|K|NULL|NULL|NULL", 0},
        {"the rest, receiver question cancelled", 101, false, {{0, "10"}, {3, ""}}, {"İşlem iptal edildi"},
         "0|0|H|NULL|NULL|NULL", 0},
        {"too much", 102, false, {{0, "4"}},
         {"Karşılanan ve iptal edilen miktarların toplamı sipariş miktarından fazladır"}, "1|2|K|NULL|NULL|NULL", 0},
        {"not a number", 101, false, {{0, "abc"}}, {"Lütfen \"0\"dan büyük değer giriniz"}, "0|0|H|NULL|NULL|NULL", 0},
        {"the question cancelled", 101, false, {{3, ""}}, {}, "0|0|H|NULL|NULL|NULL", 0},
        {"a proposal", 103, false, {}, {"Talep onaylanmamıştır"}, "0|0|H|NULL|NULL|NULL", 0},
        {"reset with a met quantity", 102, true, {{1, ""}}, {"İptal edilen miktarı sıfırlamak istediğinize emin misiniz?"},
         "0|2|K|NULL|NULL|NULL", 1},
        {"reset answered no", 102, true, {{2, ""}}, {"İptal edilen miktarı sıfırlamak istediğinize emin misiniz?"},
         "1|2|K|NULL|NULL|NULL", 0},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.name);
        // The cases change the same rows, so each one starts by putting them back. KARSILANAN of
        // 101 and 103 needs no reset, as none of the cases changes it.
        db().exec("UPDATE TALEP SET IPTALEDILEN=0, KAPALI='H', TESLIMEDEN=NULL, TESLIMALAN=NULL, TESLIMTAR=NULL "
                  "WHERE REFNO IN (101, 103)");
        db().exec("UPDATE TALEP SET IPTALEDILEN=1, KARSILANAN=2, KAPALI='K', TESLIMEDEN=NULL, TESLIMALAN=NULL, "
                  "TESLIMTAR=NULL WHERE REFNO=102");
        db().exec("DELETE FROM TALEP_LOG");
        // Opened after the updates, so the board shows the rows as just reset.
        ac();
        git(d.refno);
        // All answers are queued before the click, because the questions come one after another
        // inside the one call.
        for (const auto& [tur, deger] : d.cevaplar) {
            if (tur == 0) dialogs.answerInput(deger);
            else if (tur == 1) dialogs.answer(mrYes);
            else if (tur == 2) dialogs.answer(mrNo);
            else dialogs.cancelInput();
        }
        dialogs.clear();
        if (d.sifirla) pano->IptalSifirla1Click();
        else pano->IptalEkle1Click();
        QStringList mesajlar;
        // Input questions are recorded among the shown dialogs too; just the messages are compared
        // with the expected list.
        for (const auto& s : dialogs.shown())
            if (s.kind == QLatin1String("message")) mesajlar << s.text;
        EXPECT_EQ(mesajlar, d.mesajlar);
        EXPECT_EQ(talepSatiri(d.refno, "IPTALEDILEN, KARSILANAN, KAPALI, TESLIMEDEN, TESLIMALAN, " + gun("TESLIMTAR")), d.sonuc);
        EXPECT_EQ(count("TALEP_LOG"), d.kopya);
        // No answer may be left over: that proves each expected question was really asked.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        // If the check above fails, the leftover answers must not reach the questions of the next
        // case.
        dialogs.dropAnswers();
    }
}

TEST_F(TalepYonetimTest, ResettingAClosedRequestReopensIt)
{
    ac();
    // Request 104 is closed and listed just in this view; git would not find it among the open
    // ones.
    pano->cmbFiltre->setCurrentIndex(1);
    git(104);
    dialogs.answer(mrYes);
    pano->IptalSifirla1Click();
    // 3 of 3 are met and stay so, which is why the request comes back as partly met (K) and not as
    // H. It was the one closed request, so the closed view is empty afterwards.
    EXPECT_EQ(talepSatiri(104, "KAPALI, IPTALEDILEN"), "K|0");
    EXPECT_EQ(sutun("REFNO"), QStringList());
}

TEST_F(TalepYonetimTest, OutputsAndConversionsRefuseAnEmptyMixedOrUnapprovedSelection)
{
    // An approved request with another supply type than 101, for the mixed selection.
    talep(105, "S1", 2, {{"KARSILAMATURU", "D"}});
    ac();
    dialogs.clear();
    // Nothing is ticked yet, so the conversion and the print both stop with the same message.
    pano->SiparisOlustur1Click();
    pano->YaziciDokumu1Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Önce kayıt seçmelisiniz", "Önce kayıt seçmelisiniz"}));
    sec(101);
    sec(105);
    dialogs.clear();
    pano->SiparisOlustur1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Farklı karşılama türlerini birlikte kullanamazsınız"});
    // This second call takes the tick off 105. With the proposal 103 beside 101 the supply types
    // agree again, and the missing approval is what stops the transfer.
    sec(105);
    sec(103);
    dialogs.clear();
    pano->DepoTransfer1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"\"Onaylanmış Talepler\" seçilmeli"});
    EXPECT_EQ(count("STKFIS"), 1); // the fixture's invoice alone
}

// Each conversion needs the insert right of the document it opens, asked before the form opens.
TEST_F(TalepYonetimTest, EachConversionNeedsTheInsertRightOfWhatItMakes)
{
    // gecis is the board's handler for the conversion, and modul is the module whose insert right
    // it must ask for.
    struct Durum {
        const char *modul, *karsilama;
        void (Tftalepyonetim::*gecis)();
    };
    const Durum durumlar[] = {{"M_SIP_ESKIA", "S", &Tftalepyonetim::SiparisOlustur1Click},
                              {"M_TEKLIF_ALINAN", "S", &Tftalepyonetim::TeklifOlustur1Click},
                              {"M_DEPO_TRANSFER", "D", &Tftalepyonetim::DepoTransfer1Click},
                              {"M_FAT_SATIS", "F", &Tftalepyonetim::DepoTeslimFatura1Click},
                              {"M_IRSALIYE", "F", &Tftalepyonetim::DepoTeslimIrsaliye1Click}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.modul);
        // The requests get the supply type listed for the conversion, so the missing right is the
        // one refusal to expect.
        db().exec("UPDATE TALEP SET KARSILAMATURU=:K WHERE REFNO IN (101, 102)", {{"K", d.karsilama}});
        // The table is emptied first, so that just the module under test is barred and a refusal
        // left from an earlier case cannot pass for this one.
        db().exec("DELETE FROM YETKIH");
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", d.modul}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
        ac();
        sec(101);
        sec(102);
        // User 7 is in place for the click alone; the board is opened and ticked before, and the
        // user is switched again right after.
        scope.user("7");
        dialogs.clear();
        (pano->*d.gecis)();
        scope.user("99");
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
        // The message is not enough: no document form may exist, not even a hidden one, and
        // allWidgets lists those as well.
        for (QWidget* w : QApplication::allWidgets()) {
            EXPECT_FALSE(qobject_cast<TfBaseFormDBM*>(w)) << w->metaObject()->className();
            EXPECT_FALSE(qobject_cast<Tfsiparis*>(w));
        }
    }
}

TEST_F(TalepYonetimTest, AGivenOrderTakesTheRemainingQuantitiesWithTheirRequestNumbers)
{
    // Cancelled in full yet still open, so it can be ticked but has nothing left to order.
    talep(106, "S2", 10, {{"IPTALEDILEN", 10}, {"TARIH", day(2024, 2, 20)}});
    ac();
    // Ticked with 102 ahead of 101 on purpose, so that the order of the lines below can be told
    // from the order of ticking.
    sec(102);
    sec(101);
    sec(106);
    pano->SiparisOlustur1Click();
    Tfsiparis* sip = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* s = qobject_cast<Tfsiparis*>(w)) sip = s;
    ASSERT_TRUE(sip) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(sip->SiparisTuru, "Verilen");
    EXPECT_EQ(sip->sipm.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(sip->sipm.FieldByName("TARIH").asDateTime(), day(2024, 3, 5));
    QStringList satirlar;
    for (int r = 0; r < sip->siph.RecordCount(); ++r) {
        // Reads one cell of the current line as text.
        const auto v = [&](const char* a) { return sip->siph.rowValue(r, sip->siph.FieldByName(a)).toString(); };
        satirlar << v("STOKKOD") + "|" + v("MIKTAR") + "|" + v("BIRIM") + "|" + v("TALEPNO");
    }
    // List order; the fully cancelled request gives no line.
    EXPECT_EQ(satirlar, (QStringList{"S1|10|ADET|101", "S2|3|KOLI|102"}));
    dialogs.clear();
    sip->btnpost->click();
    // On a failure the texts shown by the save are printed, as they tell what refused it.
    EXPECT_EQ(sip->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, TALEPNO FROM SIPH ORDER BY TALEPNO"), (QStringList{"S1|10|101", "S2|3|102"}));
    // The order leaves the requests as they were.
    EXPECT_EQ(talepSatiri(101, "KARSILANAN, KAPALI"), "0|H");
}

TEST_F(TalepYonetimTest, ATransferTakesTheParameterDepotAndItsSaveMeetsTheRequests)
{
    // The requests name the receiving depot but no sending one, so the latter has to come from the
    // STK_DEPO parameter set below.
    db().exec("UPDATE TALEP SET KARSILAMATURU='D', DEPOKOD=NULL, DEPOKODK='D2' WHERE REFNO IN (101, 102)");
    param("STK_DEPO", "D1");
    ac();
    sec(102);
    sec(101);
    pano->DepoTransfer1Click();
    Turetimhar* fis = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<Turetimhar*>(w)) fis = f;
    ASSERT_TRUE(fis) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(fis->FisTuruKodu, "14");
    EXPECT_EQ(fis->stkfis.FieldByName("DEPOKOD").asString(), "D1");
    EXPECT_EQ(fis->stkfis.FieldByName("DEPOKODK").asString(), "D2");
    QStringList satirlar;
    for (int r = 0; r < fis->stokharu.RecordCount(); ++r) {
        const auto v = [&](const char* a) { return fis->stokharu.rowValue(r, fis->stokharu.FieldByName(a)).toString(); };
        satirlar << v("STOKKOD") + "|" + v("MIKTAR") + "|" + v("BIRIM") + "|" + v("BCARPAN") + "|" + v("TALEPNO");
    }
    // The lines carry what remains, 10 and 3, each with its unit's multiplier and the number of
    // its request. The save finds the requests to meet through that number.
    EXPECT_EQ(satirlar, (QStringList{"S1|10|ADET|1|101", "S2|3|KOLI|6|102"}));
    dialogs.clear();
    fis->btnpost->click();
    ASSERT_EQ(fis->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // 10 of 10 delivered closes the request.
    EXPECT_EQ(talepSatiri(101, "KARSILANAN, KAPALI"), "10|E");
    // 3 boxes of 6 (18 pieces) meet 3 of the 6 boxes asked, 1 cancelled: partly met.
    EXPECT_EQ(talepSatiri(102, "KARSILANAN, KAPALI"), "3|K");
    // Closing the document reads the board again: the met request left the open view.
    fis->close();
    // Pending events run first, so the list checked next is the one read after the closing.
    QApplication::processEvents();
    EXPECT_EQ(sutun("REFNO"), (QStringList{"102:102", "103:103"}));
}

TEST_F(TalepYonetimTest, DeliveriesOnAnInvoiceAndAWaybillGoOutOfTheFirstRequestsAccount)
{
    // Both requests move to account T1 and to the supply type for deliveries.
    db().exec("UPDATE TALEP SET KARSILAMATURU='F', KODU='T1' WHERE REFNO IN (101, 102)");
    // Just the first request names D2, so that depot in the document's header must come from it.
    db().exec("UPDATE TALEP SET DEPOKOD='D2' WHERE REFNO=101");
    struct Durum {
        const char* name;
        std::function<void(Tftalepyonetim&)> gecis;
    };
    const Durum durumlar[] = {{"invoice", [](Tftalepyonetim& p) { p.DepoTeslimFatura1Click(); }},
                              {"waybill", [](Tftalepyonetim& p) { p.DepoTeslimIrsaliye1Click(); }}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.name);
        ac();
        sec(101);
        sec(102);
        d.gecis(*pano);
        // The invoice and the waybill open forms of different types. These pointers take the
        // header and the lines from whichever one is found, so the checks below serve both. They
        // point into the form and are valid until it is closed.
        DataSet* baslik = nullptr;
        DataSet* satir = nullptr;
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* f = qobject_cast<Turetimhar*>(w)) {
                baslik = &f->stkfis;
                satir = &f->stokharu;
            }
            if (auto* i = qobject_cast<Tfirsaliye*>(w)) {
                baslik = &i->irsm;
                satir = &i->stokhar;
            }
        }
        ASSERT_TRUE(baslik) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(baslik->FieldByName("KODU").asString(), "T1");
        EXPECT_EQ(baslik->FieldByName("DEPOKOD").asString(), "D2");
        EXPECT_EQ(baslik->FieldByName("GC").asString(), "C");
        QStringList satirlar;
        for (int r = 0; r < satir->RecordCount(); ++r) {
            const auto v = [&](const char* a) { return satir->rowValue(r, satir->FieldByName(a)).toString(); };
            satirlar << v("STOKKOD") + "|" + v("MIKTAR") + "|" + v("GC") + "|" + v("TALEPNO");
        }
        // The remaining 10 and 3 go out (C), each with its request's number. Neither document is
        // saved, so the same requests can serve both cases.
        EXPECT_EQ(satirlar, (QStringList{"S1|10|C|101", "S2|3|C|102"}));
        // Closed before the next case, whose search would otherwise come upon this form as well.
        formlariKapat();
    }
}

} // namespace
