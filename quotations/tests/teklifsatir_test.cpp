// Typing a quotation's lines: the grid's rules, the lookups, the stock texts, removing all
// lines, and the merge screen; on the engine of the run.
#include "framework/formregistry.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "orders/teklifstoksecim.h"
#include "quotations/teklifbirlestir.h"
#include "quotations/tests/teklifdeneme.h"
#include "testing/listeistegi.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>

using namespace vx;
using vx::testing::day;

namespace {

// The base fixture supplies the form and the tables. This one adds what typing into the lines
// needs: a second unit and card texts for S2, plus helpers that act on the current line of tekhar.
// A test changes rows and parameters first, opens the form with ac(), enters edit mode with
// duzenle(), positions on a line and only then types.
class TeklifSatir : public TeklifFormTest {
public:
    TeklifSatir()
    {
        param("U4LISTTIP", "Standart");
        insert("STOKBIRIM", {{"STOKKOD", "S2"}, {"BIRIM", "KOLI"}, {"BCARPAN", 10}});
        // The three texts differ from one another, so an expected value also tells which card
        // column was copied: STOKDETAY gives "Uzun somun", ACIKLAMA "M8" and CINSI2 "Nut".
        db().exec("update STOK set KDV=8, STOKDETAY='Uzun somun', ACIKLAMA='M8', CINSI2='Nut', TEKGRUP1='G2' "
                  "where STOKKOD='S2'");
    }
    // The value typed into the current line's cell of a column.
    void yaz(const char* alan, const QVariant& v)
    {
        DataGrid* g = form->cxGrid1;
        const int c = g->columnOf(QString::fromLatin1(alan));
        // A failing ASSERT returns from this helper alone and the calling test runs on, so its
        // later checks may fail as well. The streamed column name tells which cell was meant.
        ASSERT_GE(c, 0) << alan;
        // RecNo counts from 1 and model rows from 0, hence the minus one. Writing through the
        // grid's model instead of the field is what sets off the column's rule; setting the
        // dataset field directly, as one test does for ISKONTO2, prepares a value without typing
        // it.
        ASSERT_TRUE(g->model()->setData(g->model()->index(form->tekhar.RecNo() - 1, c), v, Qt::EditRole)) << alan;
    }
    // Reads the line the dataset stands on, so a test that moved with First or Locate reads the
    // same line yaz wrote to.
    QString sat(const char* alan) { return form->tekhar.FieldByName(QString::fromLatin1(alan)).asString(); }
    void fiyat(double no, const char* kodu, const char* fcins, const char* birim, double f, const char* dov)
    {
        // Stock code, date and text are fixed. Two prices made here for one account and unit
        // therefore differ by kind, amount and currency but not by date, and a test that expects
        // one of them is testing the kind.
        insert("STOKF", {{"STOKFNO", no}, {"STOKKOD", "S2"}, {"FCINS", fcins}, {"KODU", kodu}, {"BIRIM", birim},
                         {"FIYAT", f}, {"DOVKOD", dov}, {"TARIH", day(2024, 1, 1)}, {"ACIKLAMA", "liste"}});
    }
};

// For each case both cards are rewritten, a new form is opened and S2 is typed over the S1 line,
// whose rate is 18. Account "0" with card 1 gives 18 and not 1: once the account holds a value,
// the stock card is not asked, even if that value cannot be used.
TEST_F(TeklifSatir, AStockCodeTakesItsVatByTheAccountFirstAndTheStockTexts)
{
    param("TEKHARSTOKACIK", "STOKDETAY");
    // The column name is given in lower case on purpose; the text of CINSI2 must still arrive in
    // STOKACIK2.
    param("TEKHARSTOKACIK2", "cinsi2");
    const struct {
        const char* hesap;
        int stok; // -1: none
        int beklenen;
    } durumlar[] = {
        {"8", 1, 8},       // the account's rate
        {"0", 1, 18},      // an account rate of 0 leaves the line's
        {"x", 1, 18},      // so does one that is no whole number
        {nullptr, 1, 1},   // no account rate: the card's
        {nullptr, -1, 18}, // neither: the line's stays
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(QString("%1/%2").arg(QString::fromLatin1(d.hesap)).arg(d.stok).toStdString());
        // An invalid QVariant is bound as NULL, which is how a missing rate differs from "0" in
        // this table of cases. The stock card's -1 becomes NULL in the same way.
        db().exec("update KART set KDV=:K where KODU='C1'", {{"K", d.hesap ? QVariant(QString(d.hesap)) : QVariant()}});
        db().exec("update STOK set KDV=:K where STOKKOD='S2'", {{"K", d.stok >= 0 ? QVariant(d.stok) : QVariant()}});
        ac();
        duzenle();
        form->tekhar.First(); // S1, rate 18
        yaz("STOKKOD", "S2");
        EXPECT_EQ(form->tekhar.FieldByName("KDV").asInteger(), d.beklenen);
        EXPECT_EQ(sat("STOKACIK"), "Uzun somun");
        EXPECT_EQ(sat("STOKACIK2"), "Nut");
        EXPECT_EQ(sat("STOKADI"), "Somun");
        // The case ends with its form, so the next pass types into an untouched line from a newly
        // opened one. The guarded pointer turns null by itself.
        delete form.data();
    }
}

// The line keeps its quantity of 10, so the sales price of 77 gives an amount of 770. The
// discounts of 5, 4 and 2 stand on the line but do not lower TUTAR, and neither does the change of
// currency from TL to D.
TEST_F(TeklifSatir, AStockCodeTakesTheLastPriceItsGroupAndTheAccountsDiscounts)
{
    db().exec("update KART set CISK=5, CISK2=0, CISK3=2 where KODU='C1'");
    // Both prices are valid for the same account, unit and day. Which one is taken depends on the
    // kind of the quotation alone: S for the form opened first, A for the purchase quotation
    // further down.
    fiyat(1, "C1", "S", "ADET", 77, "D");
    fiyat(2, "C1", "A", "ADET", 33, "TL");
    ac();
    duzenle();
    form->tekhar.First();
    form->tekhar.Edit();
    // A discount the user already gave. It is posted before the stock code is typed, so that the
    // rule finds a value other than 0 in the line.
    form->tekhar.FieldByName("ISKONTO2").setValue(4);
    form->tekhar.Post();
    yaz("STOKKOD", "S2");
    // The rule writes several fields after the typed one; the line must be posted again by the end
    // and not stay in edit.
    EXPECT_EQ(form->tekhar.State(), DataSetState::Browse);
    EXPECT_EQ(sat("FIYAT"), "77");
    EXPECT_EQ(sat("DOVKOD"), "D");
    EXPECT_EQ(sat("ACIKLAMA"), "liste");
    EXPECT_EQ(sat("TEKGRUP1"), "G2");
    // Only discounts left at 0 take the account's.
    EXPECT_EQ(sat("ISKONTO"), "5");
    // The account's CISK2 is 0, so a rule that copied blindly would show 0 here instead of 4.
    EXPECT_EQ(sat("ISKONTO2"), "4");
    EXPECT_EQ(sat("ISKONTO3"), "2");
    // The amount and the totals follow.
    EXPECT_DOUBLE_EQ(form->tekhar.FieldByName("TUTAR").asFloat(), 770);
    EXPECT_GT(form->teklif.FieldByName("TOPTUTAR").asFloat(), 0);

    // A purchase quotation looks up the purchase price.
    delete form.data();
    // A second quotation of the other kind with a single S1 line, so the line typed into is the
    // current one without a First call. The two prices stored above are used again: 33 is now the
    // expected one.
    teklif(702, "Alınan", "A-1");
    satir(7201, 702, "S1", 1, 10);
    ac(702, "Alınan");
    duzenle();
    yaz("STOKKOD", "S2");
    EXPECT_EQ(sat("FIYAT"), "33");
}

// With no kind given, the two rules fall on different sides. The code finds the A price for ADET,
// 33; the unit finds the S price for KOLI, 500. The amount is 10 x 500 = 5000, so the factor of 10
// in STOKBIRIM is not multiplied in on top of the quantity.
TEST_F(TeklifSatir, AKindLessFormLooksUpPurchasePricesForACodeAndSalesPricesForAUnit)
{
    fiyat(1, "C1", "S", "KOLI", 500, "TL");
    fiyat(2, "C1", "A", "ADET", 33, "TL");
    ac(700, QString());
    duzenle();
    form->tekhar.First();
    yaz("STOKKOD", "S2");
    EXPECT_EQ(sat("FIYAT"), "33");
    yaz("BIRIM", "KOLI");
    EXPECT_EQ(sat("FIYAT"), "500");
    // The price found must not bring its own unit back over the typed one.
    EXPECT_EQ(sat("BIRIM"), "KOLI");
    EXPECT_DOUBLE_EQ(form->tekhar.FieldByName("TUTAR").asFloat(), 5000);
}

TEST_F(TeklifSatir, TheLookupButtonsListTheirTablesAndRunTheColumnsRule)
{
    fiyat(1, "C1", "S", "KOLI", 500, "TL");
    QStringList sorulan;
    QString cevap;
    // Takes the place of the list window while the variable lives: it notes what was asked and
    // hands back the prepared answer. An empty answer returns false, which stands for a list left
    // without a choice. The captured strings are declared before it and so outlive it.
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        sorulan << r.Table + u':' + r.Filter + u':' + r.KeyField + u':' + r.StartText;
        sonuc = cevap;
        return !cevap.isEmpty();
    });
    ac();
    duzenle();
    ASSERT_TRUE(form->tekhar.Locate("STOKKOD", "S2"));
    cevap = "KOLI";
    // The call returns whether something was chosen. The chosen unit goes through the same rule as
    // a typed one, which is why the price changes too.
    EXPECT_TRUE(form->SatirAramaAc("BIRIM"));
    EXPECT_EQ(sat("BIRIM"), "KOLI");
    EXPECT_EQ(sat("FIYAT"), "500"); // the unit's price
    cevap = "SALON";
    EXPECT_TRUE(form->SatirAramaAc("MAHAL"));
    EXPECT_EQ(sat("MAHAL"), "SALON");
    // Nothing chosen: the call returns false and the currency must stay as it was.
    cevap.clear();
    EXPECT_FALSE(form->SatirAramaAc("DOVKOD"));
    EXPECT_EQ(sat("DOVKOD"), "TL");
    // The last part is the text the list starts from, the cell's value before the choice: ADET
    // although the line ends with KOLI, and nothing for the empty MAHAL. Units are limited to the
    // line's stock, while currencies have no filter.
    EXPECT_EQ(sorulan, (QStringList{"STOKBIRIM:STOKKOD='S2':BIRIM:ADET", "OKOD:FALAN='TEKHARMAHAL':OKOD:",
                                     "DOVIZ::DOVKOD:TL"}));
}

// The first argument names the target, STOKACIK or STOKACIK2, and the second the card column: 1 is
// ACIKLAMA, 2 STOKDETAY, 3 CINSI2. The second call into STOKACIK leaves "M8" alone, so a text is
// replaced and not appended.
TEST_F(TeklifSatir, TheStockTextButtonsCopyTheCardsTexts)
{
    ac();
    duzenle();
    ASSERT_TRUE(form->tekhar.Locate("STOKKOD", "S2"));
    EXPECT_TRUE(form->btnAciklamaEkle->isEnabled());
    form->StokAciklamaEkle(1, 2);
    EXPECT_EQ(sat("STOKACIK"), "Uzun somun");
    form->StokAciklamaEkle(1, 1);
    EXPECT_EQ(sat("STOKACIK"), "M8");
    form->StokAciklamaEkle(2, 3);
    EXPECT_EQ(sat("STOKACIK2"), "Nut");
    form->btncancel->click();
    // The button follows the edit mode: cancelling the edit disables it again.
    EXPECT_FALSE(form->btnAciklamaEkle->isEnabled());
}

TEST_F(TeklifSatir, DeletingAllLinesStoresTheTotalsOfTheEmptyQuotation)
{
    // Totals other than 0 are stored beforehand; otherwise the zeros at the end would prove
    // nothing.
    db().exec("update TEKLIF set TOPTUTAR=1500, ARATUTAR=1500, KDVTOP=270, GENTOP=1770 where FISNO=700");
    ac();
    duzenle();
    dialogs.clear();
    // Still in edit mode, so the command only asks for a save and goes no further. The edit is
    // then cancelled to let the next two calls reach the question.
    form->KalemleriSil1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce Kaydetmelisiniz"});
    form->btncancel->click();
    dialogs.clear();
    dialogs.answer(mrNo);
    form->KalemleriSil1Click();
    // The count covers the whole table, component rows included, so a partial removal would show
    // as well.
    EXPECT_EQ(count("TEKHAR"), 4);
    dialogs.clear();
    dialogs.answer(mrYes);
    form->KalemleriSil1Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Teklif kalemlerini silmek istediğinize emin misiniz?", "Teklif kalemleri silindi."}));
    EXPECT_EQ(count("TEKHAR"), 0);
    EXPECT_EQ(rows("select TOPTUTAR,ARATUTAR,KDVTOP,GENTOP from TEKLIF where FISNO=700"), QStringList{"0|0|0|0"});
    EXPECT_TRUE(form->tekhar.IsEmpty());
    // The lock taken for the removal must be gone, or the quotation would stay closed to others.
    EXPECT_EQ(count("YKILIT"), 0);
}

// --- Commands and header rules ----------------------------------------------------------------

TEST_F(TeklifSatir, TheProductPickerAddsALinePerQuantityInGroupOrderAndCikisAddsNone)
{
    param("TEKHARSTOKACIK", "STOKDETAY");
    // The groups run against the order of the codes and of the entries below: S2 is in A and S1 in
    // B, so S2 must come first. The KOLI unit on the card shows that a picked line takes the
    // card's unit.
    db().exec("update STOK set SGRUP1='B' where STOKKOD='S1'");
    db().exec("update STOK set SGRUP1='A', BIRIM='KOLI' where STOKKOD='S2'");
    const struct {
        const char* ad;
        bool aktar;
        QStringList eklenen; // STOKKOD|MIKTAR|BIRIM|STOKACIK
    } durumlar[] = {
        {"Çıkış", false, {}},
        {"Aktar", true, {"S2|3|KOLI|Uzun somun", "S1|1.5|ADET|"}},
    };
    // The case without lines has to run first. The other one saves two lines into quotation 700,
    // and the list of old lines expected below is the same fixed one for both.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ac();
        duzenle();
        const QStringList once = satirlar("STOKKOD,MIKTAR,BIRIM,STOKACIK");
        // The handler runs while the picker is open and its return value ends the modal call, so
        // it has to be registered before the menu item is triggered.
        dialogs.onModal("TfTeklifStokSecim", [&] {
            fTeklifStokSecim->MiktarYaz("S1", 1.5);
            fTeklifStokSecim->MiktarYaz("PK", 0); // no line
            fTeklifStokSecim->MiktarYaz("S2", 5);
            fTeklifStokSecim->MiktarYaz("S2", 3); // the last quantity counts
            (d.aktar ? fTeklifStokSecim->btnAktar : fTeklifStokSecim->btnCikis)->click();
            return fTeklifStokSecim->result();
        });
        ASSERT_TRUE(form->UrunSecimi1->isEnabled());
        form->UrunSecimi1->trigger();
        EXPECT_EQ(satirlar("STOKKOD,MIKTAR,BIRIM,STOKACIK"), once + d.eklenen) << dialogs.texts().join(" | ").toStdString();
        form->btnpost->click();
        ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
        // What lands: the old lines and the picked ones, in line order.
        QStringList yazilan = QStringList{"S1|10|ADET", "PK|1|ADET", "S2|2|ADET"};
        // Cuts the text column off, as the query below does not read it: "S2|3|KOLI|Uzun somun"
        // becomes "S2|3|KOLI".
        for (const QString& e : d.eklenen) yazilan << e.section(u'|', 0, 2);
        // REFNOK=0 leaves out the component rows of a package, which are saved under their package
        // line and were not picked by the user.
        EXPECT_EQ(rows("select STOKKOD,MIKTAR,BIRIM from TEKHAR where FISNO=700 and REFNOK=0 order by REFNO"), yazilan);
        delete form.data();
    }
}

TEST_F(TeklifSatir, TheStockPricePickNeedsItsRightAndTakesTheChosenSalesPrice)
{
    fiyat(51, "C1", "S", "ADET", 42, "D");
    fiyat(52, "C1", "A", "ADET", 11, "TL");
    // The row with YETKI 'H' takes the price right from user 7. User 99, who opens the form, is
    // not touched by it.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_STOK_KARTLARI"}, {"YETKIKODU", "STOK_SFIYAT"}, {"YETKI", "H"}});
    QStringList istenen;
    QString cevap;
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        // The filter has a parameter, so its bound value is written behind it in brackets;
        // otherwise a wrong stock code would go unnoticed.
        istenen << r.Table + u'|' + vx::testing::filtreMetni(r) + u'|' + r.KeyField + u'|' + r.ReturnFields;
        sonuc = cevap;
        return !cevap.isEmpty();
    });
    const struct {
        const char* ad;
        bool hakYok;
        const char* cevap;
        int listeler;          // lists opened
        QString fiyat, dovkod; // the line after the pick
        QStringList mesajlar;
    } durumlar[] = {
        {"without the right", true, "51", 0, "50", "TL", {"Bu bölüm için yetkiniz yok"}},
        {"nothing chosen", false, "", 1, "50", "TL", {}},
        {"a sales price chosen", false, "51", 1, "42", "D", {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        istenen.clear();
        cevap = QString::fromLatin1(d.cevap);
        ac();
        duzenle();
        ASSERT_TRUE(form->tekhar.Locate("STOKKOD", "S2"));
        dialogs.clear();
        // The user without the right works on the same form.
        if (d.hakYok) scope.user("7");
        form->StokFiyatBilgi1->trigger();
        // The user is set back right after the trigger, so the checks and the cancel run as the
        // one who opened the form.
        scope.user("99");
        // In the first case an answer is waiting all the same. A count of 0 shows that the right
        // is checked before the list opens and not after the choice.
        EXPECT_EQ(istenen.size(), d.listeler);
        if (d.listeler) {
            EXPECT_EQ(istenen[0], "STOKF|STOKKOD=:STOKKOD and FCINS='S' [S2]|KODU|STOKFNO");
        }
        EXPECT_EQ(sat("FIYAT"), d.fiyat);
        EXPECT_EQ(sat("DOVKOD"), d.dovkod);
        // The grid's rule for the price: the line's amount follows.
        EXPECT_DOUBLE_EQ(form->tekhar.FieldByName("TUTAR").asFloat(), 2 * sat("FIYAT").toDouble());
        EXPECT_EQ(dialogs.texts().filter("yetkiniz"), d.mesajlar);
        // The picked price is dropped here, so the next case again starts from the stored 50 TL.
        form->btncancel->click();
        delete form.data();
    }
}

TEST_F(TeklifSatir, TheFreeTextButtonsListTheirFamilyAndPutTheChosenTextIntoTheHeader)
{
    QStringList istenen;
    QString cevap;
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        istenen << r.Table + u'|' + r.Filter + u'|' + r.ReturnFields;
        sonuc = cevap;
        return !cevap.isEmpty();
    });
    ac();
    // The boxes must work from browse mode, so an edit that opening may have started is cancelled
    // first. The check for the Edit state after the loop relies on this.
    if (form->teklif.State() == DataSetState::Edit) form->btncancel->click();
    ASSERT_EQ(form->teklif.State(), DataSetState::Browse);
    // Field 8 is asked twice: first without a choice, which must leave it empty, then with a text.
    const struct {
        int no;
        const char* cevap;
        const char* sonra; // the field afterwards
    } durumlar[] = {{1, "Teslim fabrikadan", "Teslim fabrikadan"}, {8, "", ""}, {8, "Fiyatlara KDV dahil değildir", "Fiyatlara KDV dahil değildir"}};
    for (const auto& d : durumlar) {
        const QString alan = QStringLiteral("TEKACIK%1").arg(d.no);
        SCOPED_TRACE(alan.toStdString() + " " + d.cevap);
        auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(form->tsDiger, alan));
        ASSERT_TRUE(e);
        istenen.clear();
        cevap = QString::fromUtf8(d.cevap);
        e->button()->click();
        EXPECT_EQ(istenen, QStringList{"OKOD|FALAN='" + alan + "'|ACIKLAMA"});
        EXPECT_EQ(form->teklif.FieldByName(alan).asString(), QString::fromUtf8(d.sonra));
        // A text of his own is no code: leaving the edit checks nothing.
        dialogs.clear();
        // The event is sent directly, so the check on leaving runs without the window having the
        // real keyboard focus.
        QFocusEvent cikis(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &cikis);
        EXPECT_EQ(dialogs.texts(), QStringList());
    }
    EXPECT_EQ(form->teklif.State(), DataSetState::Edit);
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("select TEKACIK1,TEKACIK8 from TEKLIF where FISNO=700"),
              QStringList{"Teslim fabrikadan|Fiyatlara KDV dahil değildir"});
}

TEST_F(TeklifSatir, ClickedHeaderBoxesApplyTheirRulesAndAnUnknownContactOffersANewCard)
{
    // Both are contacts, but Y1 hangs under C1, the quotation's account, and Y9 under C9. An
    // existing code is thus not enough; it must belong to the account.
    insert("KART", {{"KODU", "Y1"}, {"FIRMA", "Ali Veli"}, {"USTKODU", "C1"}, {"CKP", "Y"}});
    insert("KART", {{"KODU", "Y9"}, {"FIRMA", "Başka"}, {"USTKODU", "C9"}, {"CKP", "Y"}});
    QStringList acilan;
    // Catches the request for the card and returns no window. The noted text holds the card kind,
    // the new flag, the code, the parent account and whether the quotation form is the owner.
    ScopedFormOpener kart(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        acilan << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(o.ek.value("kartTipi").toString())
                      .arg(int(o.yeni))
                      .arg(o.kod, o.ek.value("ustKod").toString(), o.owner == form.data() ? "form" : "other");
        return nullptr;
    });
    ac();
    duzenle();
    // Dealer routing
    auto* bayi = qobject_cast<QCheckBox*>(u4EkranKontrolBul(form->tsSevkiyat, "BAYIYONL"));
    QWidget* bayiKodu = u4EkranKontrolBul(form->tsSevkiyat, "BAYIKODU");
    ASSERT_TRUE(bayi && bayiKodu);
    EXPECT_FALSE(bayiKodu->isEnabled());
    bayi->click();
    EXPECT_EQ(form->teklif.FieldByName("BAYIYONL").asString(), "E");
    EXPECT_TRUE(bayiKodu->isEnabled());
    bayi->click();
    EXPECT_FALSE(bayiKodu->isEnabled());
    // A follow-up box clicked: the others go off at once.
    auto* kabul = qobject_cast<QCheckBox*>(u4EkranKontrolBul(form->GirisPaneli, "TEKKABUL"));
    ASSERT_TRUE(kabul);
    // The other box must be on beforehand, or its going off could not be seen.
    ASSERT_EQ(form->teklif.FieldByName("TAKIPTE").asString(), "E");
    kabul->click();
    EXPECT_EQ(form->teklif.FieldByName("TEKKABUL").asString(), "E");
    EXPECT_EQ(form->teklif.FieldByName("TAKIPTE").asString(), "H");

    // The contact: one of the account's passes; another's or an unknown code offers a new card.
    auto* yetkili = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(form->GirisPaneli, "GORUSULEN"));
    ASSERT_TRUE(yetkili);
    const struct {
        const char* kod;
        int cevap; // -1: no question
        QStringList acilan;
    } durumlar[] = {
        {"Y1", -1, {}},
        {"Y9", mrNo, {}},
        {"YENI", mrYes, {"Y 1 YENI C1 form"}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.kod);
        acilan.clear();
        dialogs.clear();
        // An answer is given only where a question is expected; in the Y1 case the empty list of
        // texts shows that none was asked.
        if (d.cevap >= 0) dialogs.answer(d.cevap);
        yetkili->setText(QString::fromLatin1(d.kod));
        QFocusEvent cikis(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(yetkili, &cikis);
        EXPECT_EQ(dialogs.texts(), d.cevap >= 0 ? QStringList{QString::fromLatin1(d.kod) + "\r\n\r\nKod bulunamadı. Yeni Kayıt?"}
                                                : QStringList());
        EXPECT_EQ(acilan, d.acilan);
        // The typed code stays in the field in all three cases, also after No and when the card
        // was only offered.
        EXPECT_EQ(form->teklif.FieldByName("GORUSULEN").asString(), d.kod);
    }
}

// --- Merge -----------------------------------------------------------------------------------------

class TeklifBirlestir : public TeklifSatir {
public:
    // Quotations 700 and 701 get different subjects because the merged lines carry them in MAHAL.
    // The screen is never shown here, so FormShow is called by hand, after the rows are in place.
    TeklifBirlestir()
    {
        db().exec("update TEKLIF set TEKLIFKONU='Bina A' where FISNO=700");
        teklif(701, "Verilen", "TK-2");
        db().exec("update TEKLIF set TEKLIFKONU='Bina B', KODU='C1' where FISNO=701");
        satir(7101, 701, "S2", 3, 20);
        ekran.FormShow();
    }
    ~TeklifBirlestir() override
    {
        // Quotation windows opened by a merge are closed while the screen and the list replacement
        // still exist, as the members are destroyed after this body.
        pencereler.close<Tfteklif>();
    }
    // Adds a quotation the way a user does: the answer is set first, then the add button opens the
    // replaced list and receives it.
    void ekle(const char* no)
    {
        cevap = QString::fromLatin1(no);
        ekran.sbTeklifEkleClick();
    }
    QStringList listede()
    {
        QStringList out;
        // Rows are read by their index and not by stepping through them, so a test can check the
        // screen's current row afterwards.
        for (int r = 0; r < ekran.liste.RecordCount(); ++r)
            out << QString::number(ekran.liste.rowValue(r, ekran.liste.FieldByName("FISNO")).toDouble());
        return out;
    }
    QString cevap;
    Seam<bool(const ListeAcIstegi&, Database&, QString&)>::Scoped liste =
        klasikListeSeam().scoped([this](const ListeAcIstegi&, Database&, QString& sonuc) {
            sonuc = cevap;
            return !cevap.isEmpty();
        });
    TfTeklifBirlestir ekran;
};

// UstTeklifNo is -1 while there is no header. The first quotation added becomes it and later ones
// do not change that; F5 moves it, and removing the header row hands it to the first row left. A
// repeated number is refused but brings the grid to its row.
TEST_F(TeklifBirlestir, TheListKeepsEachQuotationOnceAndTheHeaderMovesOnRemoval)
{
    EXPECT_EQ(ekran.UstTeklifNo, -1);
    ekle("701");
    EXPECT_EQ(ekran.UstTeklifNo, 701); // the first one added
    ekle("700");
    EXPECT_EQ(ekran.UstTeklifNo, 701);
    dialogs.clear();
    ekle("701");
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirttiğiniz teklif zaten eklenmiş"});
    EXPECT_EQ(listede(), (QStringList{"701", "700"}));
    EXPECT_EQ(ekran.liste.FieldByName("FISNO").asFloat(), 701); // the grid on it
    // F5 on another row moves the mark.
    ASSERT_TRUE(ekran.liste.Locate("FISNO", 700));
    EXPECT_TRUE(ekran.grdBirlestirDBTVKeyDown(Qt::Key_F5));
    EXPECT_EQ(ekran.UstTeklifNo, 700);
    // Quotation 700 was added second and so stands in row 1. The mark must be on it and gone from
    // row 0.
    EXPECT_TRUE(ekran.grdBirlestir->rowColors(1).has_value());
    EXPECT_FALSE(ekran.grdBirlestir->rowColors(0).has_value());
    // Removing the header makes the first remaining row the header.
    ASSERT_TRUE(ekran.liste.Locate("FISNO", 700));
    dialogs.answer(mrYes);
    EXPECT_TRUE(ekran.grdBirlestirDBTVKeyDown(Qt::Key_Delete));
    EXPECT_EQ(listede(), QStringList{"701"});
    EXPECT_EQ(ekran.UstTeklifNo, 701);
    // Fewer than two: nothing is merged.
    dialogs.clear();
    ekran.ToolButton3Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"En az 2 teklif belirtmelisiniz"});
    // The last one out: no header; one added again is the header.
    dialogs.answer(mrYes);
    ekran.sbTeklifCikarClick();
    EXPECT_EQ(ekran.UstTeklifNo, -1);
    EXPECT_TRUE(listede().isEmpty());
    // F6 adds as the side button does.
    cevap = "700";
    EXPECT_TRUE(ekran.FormKeyDown(Qt::Key_F6));
    EXPECT_EQ(ekran.UstTeklifNo, 700);
}

TEST_F(TeklifBirlestir, MergingCopiesTheLinesInListOrderWithoutComponentsAndTheSaveMakesThemOnce)
{
    // The header quotation was approved; the merged one starts where every new one does.
    param("TEKONAY", "Yeni Kayıt");
    db().exec("update TEKLIF set ONAYKODU='Onaylandı' where FISNO=701");
    // The list order is 700, 701, while 701 is made the header below. Line order and header data
    // can then be told apart: the lines start with 700's and the subject is that of 701.
    ekle("700");
    ekle("701");
    ASSERT_TRUE(ekran.liste.Locate("FISNO", 701));
    ekran.sbDefMasterClick();
    ekran.ToolButton3Click();
    Tfteklif* yeni = nullptr;
    // The merge may leave more than one quotation window open; the new one is recognised by its
    // insert state.
    for (Tfteklif* t : pencereler.opened<Tfteklif>())
        if (t->teklif.State() == DataSetState::Insert) yeni = t;
    ASSERT_TRUE(yeni) << dialogs.texts().join(" | ").toStdString();
    // The helpers of the fixture read through form, so it has to point at the merged quotation
    // from here on.
    form = yeni;
    EXPECT_EQ(form->teklif.FieldByName("EVRAKNO").asString().right(1), "3"); // "-" drew the next number
    EXPECT_EQ(form->teklif.FieldByName("TEKLIFKONU").asString(), "Bina B");
    EXPECT_EQ(form->teklif.FieldByName("ONAYKODU").asString(), "Yeni Kayıt");
    // Before the save the package stands here without its components. MAHAL names the quotation a
    // line came from.
    EXPECT_EQ(satirlar("STOKKOD,MAHAL"), (QStringList{"S1|Bina A", "PK|Bina A", "S2|Bina A", "S2|Bina B"}));
    EXPECT_EQ(ekran.SeciliTeklifler, (QStringList{"700", "701"}));

    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    const double no = form->teklif.FieldByName("FISNO").asFloat();
    EXPECT_EQ(value("select ONAYKODU from TEKLIF where FISNO=:F", {{"F", no}}).toString(), "Yeni Kayıt");
    EXPECT_EQ(rows("select STOKKOD from TEKHAR where FISNO=:F and REFNOK=0 order by REFNO", {{"F", no}}),
              (QStringList{"S1", "PK", "S2", "S2"}));
    // Each component of the package once, under the package line.
    EXPECT_EQ(rows("select H.STOKKOD from TEKHAR H join TEKHAR P on P.REFNO=H.REFNOK where H.FISNO=:F and "
                   "P.STOKKOD='PK' order by H.STOKKOD",
                   {{"F", no}}),
              (QStringList{"S1", "S2"}));
    const double kaynak = value("select SUM(TUTAR) from TEKHAR where FISNO in (700,701) and REFNOK=0").toDouble();
    EXPECT_DOUBLE_EQ(value("select TOPTUTAR from TEKLIF where FISNO=:F", {{"F", no}}).toDouble(), kaynak);
    // Pins the source sum itself: 1500 from quotation 700 and 3 x 20 = 60 from 701. Without it,
    // two sums of 0 would also pass as equal.
    EXPECT_DOUBLE_EQ(kaynak, 1560);
}

} // namespace
