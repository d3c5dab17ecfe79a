// The quotation's conversions into an order, a waybill, an invoice and a service slip, the
// copy, the split by location, the payment plan and lines added by other forms, on the
// engine of the run.
#include "core/ui/dialoghost.h"
#include "quotations/teklifgecis.h"
#include "quotations/tests/teklifdeneme.h"

#include "framework/u4ekranyap.h"
#include "testing/formopening.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include "framework/formregistry.h"
#include "testing/formopening.h"
#include <QMenu>
#include <QTest>
#include <QPushButton>

using namespace vx;
using vx::testing::day;

namespace {

// What the conversion opened: the opener and its arguments as one text.
struct Acilanlar {
    // One text per opened form, in the order of the calls. It is declared before the openers
    // because their lambdas append to it: members are built in this order and destroyed in
    // reverse, so the list outlives them.
    QStringList kayit;
    // The lambda captures this, so it writes into the list of the very object it was built in; a
    // copied or moved Acilanlar would go on writing to the old one.
    ScopedFormOpener siparis{"Tfsiparis", [this](const FormOptions& o) -> QWidget* {
                                 // The two flags print as 0 or 1, so an order shown for order
                                 // number 5 with no new record and no query reads "sipariş 0 0 5
                                 // Alınan".
                                 kayit << QStringLiteral("sipariş %1 %2 %3 %4").arg(o.yeni).arg(o.sorgu).arg(o.no).arg(o.tur);
                                 // No window is built; the caller gets null and the recorded text
                                 // is the whole result of the opening.
                                 return nullptr;
                             }};
    ScopedFormOpener fatura{"Turetimhar", [this](const FormOptions& o) -> QWidget* {
                                // The kind and the screen fill the first two places together, the
                                // later calls the next lowest ones. An empty filter leaves two
                                // spaces in a row, as in "fatura 04 0050 0 5  0", and the expected
                                // texts below count on it.
                                kayit << QStringLiteral("fatura %1 %2 %3 %4 %5 %6")
                                             .arg(o.tur, o.ekran)
                                             .arg(o.yeni)
                                             .arg(o.no)
                                             .arg(o.filtre)
                                             .arg(o.sorgu);
                                return nullptr;
                            }};
    ScopedFormOpener irsaliye{"Tfirsaliye", [this](const FormOptions& o) -> QWidget* {
                                  // The fourth place joins the filter text and its bound values,
                                  // so "FISNO=:FISNO FISNO=5" shows both the condition and the
                                  // document it was bound to. The last place is the list flag.
                                  kayit << QStringLiteral("irsaliye %1 %2 %3 %4 %5")
                                               .arg(o.tur)
                                               .arg(o.yeni)
                                               .arg(o.sorgu)
                                               .arg(o.filtre + u' ' + vx::testing::boundValues(o), o.liste);
                                  return nullptr;
                              }};
    ScopedFormOpener servis{QStringLiteral("Tfarz_b"), [this](const FormOptions& o) -> QWidget* {
            const bool yeni = o.yeni;
            // The bound value is part of this text, as in "AFIS=:AFIS [5]", which lets a test tell
            // a slip found again from a newly made one.
            const QString filtre = vx::testing::boundFilter(o);
            const bool sorgu = o.sorgu;
            const QString liste = o.liste;
            kayit << QStringLiteral("servis %1 %2 %3 %4").arg(yeni).arg(filtre).arg(sorgu).arg(liste);
            return nullptr;
        }};
    ScopedFormOpener plan{QStringLiteral("Tfodemepln2"), [this](const FormOptions& o) -> QWidget* {
                              // The plan's own arguments travel in the extra map. A key that was
                              // not set does not fail here: it reads as an empty text or as 0, so
                              // it shows up as a difference in the recorded text.
                              const QVariantMap& e = o.ek;
                              // The brackets make an empty filter and an empty document number
                              // visible as []. The date is added after the last place, without its
                              // time.
                              kayit << QStringLiteral("plan %1 %2 [%3] %4 %5 %6 %7 %8 [%9] ")
                                               .arg(o.yeni)
                                               .arg(o.sorgu)
                                               .arg(o.filtre, e.value("BagAlan").toString())
                                               .arg(e.value("BagNo").toDouble())
                                               .arg(e.value("Tutar").toDouble())
                                               .arg(o.kod, e.value("FisTuru").toString(), e.value("EvrakNo").toString())
                                           + e.value("Tarih").toDateTime().date().toString(Qt::ISODate);
                              return nullptr;
                          }};
};

// Puts quotation 700 into a state from which the conversions can succeed, and swaps the forms they
// open for recorders. A test shows the quotation with goster, queues answers in dialogs, runs a
// command, then compares the messages, the tables and acilan. Tests of a refusal first take away
// one of the conditions set up here.
class TeklifGecis : public TeklifFormTest {
public:
    TeklifGecis()
    {
        firm.createTables({"SIPM", "SIPH", "STKFIS", "STOKHAR", "CARIHAR", "IRSM", "STOKHAR_ARZ", "DEPO"});
        // The period has to hold the date of the documents being made; the refusal test moves it
        // to 2025 to get the message about the period.
        session().DonemBaslangic = day(2024, 1, 1);
        session().DonemBitis = day(2024, 12, 31);
        // These three parameters come back in the results: D1 as the warehouse of waybill, invoice
        // and service lines, AK and 4 as ISLAH and EKIPNO of the service slip.
        param("STK_DEPO", "D1");
        param("ARTKOD", "AK");
        param("TEKLIFEKIPNO", "4");
        // The quotation starts accepted and dated, which the order requires. The preparer, the
        // subject and the description reappear in the text of the service slip, and 1680 as the
        // total of the order, the waybill and the invoice and as the amount of the payment plan.
        db().exec("update TEKLIF set TEKKABUL='E', KABULTAR=:T, HAZIRLAYAN='P1', TEKLIFKONU='Vida seti', "
                  "ACIKLAMA='Acil', GENTOP=1680, GENTOPC=1680 where FISNO=700",
                  {{"T", day(2024, 3, 2)}});
    }
    ~TeklifGecis() override
    {
        // The forms a conversion opened before the dialog that opened them.
        pencereler.close<Tfteklif>(form.data());
        pencereler.close<TfTeklifAyir>();
    }
    // The quotation shown alone, not in edit.
    void goster(const QString& tur = QStringLiteral("Verilen"))
    {
        ac(700, tur);
        // The form may open in edit, and a quotation in edit is refused with "Önce
        // kaydetmelisiniz", so the edit is cancelled before a test runs its command.
        if (form->teklif.State() == DataSetState::Edit) form->btncancel->click();
        // A fatal assertion leaves just this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_EQ(form->teklif.State(), DataSetState::Browse);
    }
    // Adds up the headers of orders, invoices, waybills and service slips, so 0 means that none of
    // the four was written. Lines and account postings are not in the sum.
    int belgeler() { return count("SIPM") + count("STKFIS") + count("IRSM") + count("ARZ"); }
    // A member is destroyed after the destructor's body has run, so the recorders are still in
    // place while the windows are being closed there.
    Acilanlar acilan;
};

// --- Order, waybill, invoice ----------------------------------------------------------------

// Each refusal says its text, in the order the checks run, and writes nothing.
TEST_F(TeklifGecis, EachConversionRefusesInItsOrderAndWritesNothing)
{
    // Selects which of the three conversions a case runs; the loop below turns it into the call.
    enum Gecis { Siparis, Irsaliye, Fatura };
    struct Durum {
        const char* ad;
        Gecis gecis;
        // Runs before the form is opened, so the form loads the data or the period as changed
        // here.
        std::function<void()> hazirla;
        // Answers to the questions in the order they are asked. It is empty where the refusal must
        // come before any question.
        QList<int> cevaplar;
        // The complete list of messages, questions included; one more or one fewer fails the case.
        QStringList metinler;
    };
    const QString onaysiz = QStringLiteral("Teklif onaylanmamış");
    const QString kaydet = QStringLiteral("Önce kaydetmelisiniz");
    const auto reddedildi = [this] { db().exec("update TEKLIF set ONAYKODU='Onaylanmadı' where FISNO=700"); };
    // This change needs an open form, so it cannot be a hazirla step: those run before goster
    // opens one.
    const auto degisti = [this] {
        form->btnedit->click();
        form->teklif.FieldByName("ACIKLAMA").setValue("değişti");
    };
    const auto engelli = [this] { db().exec("update KART set SEVKENGEL='E' where KODU='C1'"); };
    const QString engel = QStringLiteral("Müşterinin sevk engeli vardır, devam edemezsiniz.");
    // The message lists fix the order of the checks. The blocked order has no question in its
    // list, so its block is tested before the question, while the period of the invoice is looked
    // at after the yes.
    const QList<Durum> durumlar{
        {"rejected order", Siparis, reddedildi, {}, {onaysiz}},
        {"rejected waybill", Irsaliye, reddedildi, {}, {onaysiz}},
        {"rejected invoice", Fatura, reddedildi, {}, {onaysiz}},
        {"unsaved order", Siparis, [] {}, {}, {kaydet}},
        {"unsaved invoice", Fatura, [] {}, {}, {kaydet}},
        {"blocked order", Siparis, engelli, {}, {engel}},
        // The waybill asks first, then looks at the block.
        {"blocked waybill", Irsaliye, engelli, {mrYes}, {"İrsaliyeleştirmek istediğinize emin misiniz?", engel}},
        {"not accepted", Siparis, [this] { db().exec("update TEKLIF set TEKKABUL=NULL where FISNO=700"); }, {},
         {"Teklif kabul bilgisini ve tarihini giriniz"}},
        {"no acceptance date", Siparis, [this] { db().exec("update TEKLIF set KABULTAR=NULL where FISNO=700"); }, {},
         {"Teklif kabul bilgisini ve tarihini giriniz"}},
        {"order declined", Siparis, [] {}, {mrNo}, {"Sipariş geçiş işlemine devam edecek misiniz?"}},
        {"waybill declined", Irsaliye, [] {}, {mrNo}, {"İrsaliyeleştirmek istediğinize emin misiniz?"}},
        {"invoice declined", Fatura, [] {}, {mrNo}, {"Faturalaştırmak istediğinize emin misiniz"}},
        {"out of the period", Fatura,
         [] {
             // The period belongs to the session and outlives the form, so the start of the loop
             // sets it back for the next case.
             session().DonemBaslangic = day(2025, 1, 1);
             session().DonemBitis = day(2025, 12, 31);
         },
         {mrYes}, {"Faturalaştırmak istediğinize emin misiniz", "Dönem dışı, işlem yapamazsınız"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Puts back whatever a case may have changed in the quotation; the lines after it do the
        // same for the customer's block and the period. A new case that changes another field
        // needs its reset here too, or it leaks into the cases after it.
        db().exec("update TEKLIF set ONAYKODU='Yeni Kayıt', TEKKABUL='E', KABULTAR=:T where FISNO=700",
                  {{"T", day(2024, 3, 2)}});
        db().exec("update KART set SEVKENGEL='H' where KODU='C1'");
        session().DonemBaslangic = day(2024, 1, 1);
        session().DonemBitis = day(2024, 12, 31);
        d.hazirla();
        goster();
        // The case's name decides this step, so a case renamed to lose or gain the prefix
        // "unsaved" also changes what it tests.
        if (QString::fromLatin1(d.ad).startsWith("unsaved")) degisti();
        // Messages from opening the form are dropped, so the comparison sees those of the
        // conversion alone.
        dialogs.clear();
        for (int c : d.cevaplar) dialogs.answer(c);
        const bool sonuc = d.gecis == Siparis ? form->SipariseGecis1Click()
                           : d.gecis == Irsaliye ? form->IrsaliyeGecis1Click()
                                                 : form->FaturaGecis1Click();
        EXPECT_FALSE(sonuc);
        EXPECT_EQ(dialogs.texts(), d.metinler);
        EXPECT_EQ(belgeler(), 0);
        EXPECT_TRUE(acilan.kayit.isEmpty());
        // The unsaved cases are still in edit at this point; cancelling drops their change before
        // the form goes.
        if (form->teklif.State() != DataSetState::Browse) form->btncancel->click();
        delete form.data();
    }
}

// Each conversion and the copy need the insert right of what they make: refused as its form
// refuses a new record, before any question, with nothing written.
TEST_F(TeklifGecis, EachConversionNeedsTheInsertRightOfWhatItMakes)
{
    // The module whose insert right is denied, and the command that must then be refused.
    struct Durum {
        const char* modul;
        std::function<void(Tfteklif&)> komut;
    };
    // M_SRV_SFISI stands twice, once for the command that looks for an existing slip and once for
    // the one that makes a new one. The trace shows the module alone, so a failure in either
    // carries the same label.
    const QList<Durum> durumlar{
        {"M_SIP_ESKI", [](Tfteklif& f) { f.SipariseGecis1Click(); }},
        {"M_IRSALIYE", [](Tfteklif& f) { f.IrsaliyeGecis1->trigger(); }},
        {"M_FAT_SATIS", [](Tfteklif& f) { f.FaturaGecis1->trigger(); }},
        {"M_SRV_SFISI", [](Tfteklif& f) { f.ServisFisiGecis1->trigger(); }},
        {"M_SRV_SFISI", [](Tfteklif& f) { f.YeniServisFisi1->trigger(); }},
        {"M_TEKLIF", [](Tfteklif& f) { f.KopyasiniOlustur1->trigger(); }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.modul);
        // Takes away the denial of the previous pass, so that one right at a time is withheld.
        db().exec("delete from YETKIH");
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", d.modul}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
        goster();
        // The user changes after the form is open: the denied right must stop the command itself,
        // not the opening of the quotation.
        scope.user("7");
        dialogs.clear();
        d.komut(*form);
        // The user is changed back before the checks, so the next pass opens its form as someone
        // other than the denied user.
        scope.user("99");
        // A single message proves that no confirmation was asked before the refusal.
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
        EXPECT_EQ(belgeler(), 0);
        EXPECT_EQ(count("CARIHAR"), 0);
        // The quotation itself is the one row, so the refused copy added none.
        EXPECT_EQ(count("TEKLIF"), 1);
        EXPECT_TRUE(acilan.kayit.isEmpty());
        delete form.data();
    }
}

// An accepted quotation becomes an order with each package once; the order opens alone with
// its own kind, also from a form opened without a kind; the prospect becomes a customer once.
TEST_F(TeklifGecis, AnAcceptedQuotationBecomesAnOrderAndItsProspectACustomerOnce)
{
    // P marks the customer's card as a prospect; the conversion must turn it into K.
    db().exec("update KART set CKP='P' where KODU='C1'");
    // The form gets no kind, so the "Alınan" expected from the opener cannot have come from the
    // opening argument.
    goster(QString());
    dialogs.answer(mrYes);
    // A refusal gives its reason in a dialog, so the messages are printed when the conversion
    // fails.
    ASSERT_TRUE(form->SipariseGecis1Click()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList({"Sipariş geçiş işlemine devam edecek misiniz?", "Aday/Cari geçiş işlemi yapıldı"}));
    // The order is found by its link to the quotation. Without one the value reads as 0 and the
    // next assertion stops the test.
    const double sipno = value("select SIPNO from SIPM where TEKREFNO=700").toDouble();
    ASSERT_GT(sipno, 0);
    EXPECT_EQ(acilan.kayit, QStringList{QStringLiteral("sipariş 0 0 %1 Alınan").arg(sipno)});
    // Each main line once, the package as its own line; the component stays on the quotation.
    EXPECT_EQ(rows("select STOKKOD, MIKTAR, TUTAR from SIPH where SIPNO=:N order by SIRANO", {{"N", sipno}}),
              (QStringList{"S1|10|1000", "PK|1|400", "S2|2|100"}));
    // REFNOK is 0 on main lines, which keeps the package's components out of the sum. Both sides
    // come to 1000 + 400 + 100 = 1500.
    EXPECT_EQ(value("select SUM(TUTAR) from SIPH where SIPNO=:N", {{"N", sipno}}).toDouble(),
              value("select SUM(TUTAR) from TEKHAR where FISNO=700 and REFNOK=0").toDouble());
    EXPECT_EQ(value("select GENTOP from SIPM where SIPNO=:N", {{"N", sipno}}).toDouble(), 1680);
    EXPECT_EQ(value("select CKP from KART where KODU='C1'").toString(), "K");
    // The date of the change of card is 15 March, not the acceptance date of 2 March.
    EXPECT_EQ(value("select RECGECTAR from KART where KODU='C1'").toDateTime().date(), QDate(2024, 3, 15));

    // Again: the existing order is a warning only, no prospect message, the date kept.
    db().exec("update KART set RECGECTAR=:T where KODU='C1'", {{"T", day(2024, 3, 1)}});
    dialogs.clear();
    // Answers are used up in order: the first closes the warning about the existing order, the
    // second agrees to the conversion.
    dialogs.answer(mrOk);
    dialogs.answer(mrYes);
    ASSERT_TRUE(form->SipariseGecis1Click()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList({"Bu teklife ait bir sipariş var", "Sipariş geçiş işlemine devam edecek misiniz?"}));
    EXPECT_EQ(count("SIPM"), 2);
    // The date was moved to 1 March before the second run, so a repeated change of card would show
    // as 15 March again.
    EXPECT_EQ(value("select RECGECTAR from KART where KODU='C1'").toDateTime().date(), QDate(2024, 3, 1));
}

// A quotation of a new firm is accepted on its entry page: the box and the date are typed
// there, and the order is made from the labelled menu, the right-click menu and F7.
TEST_F(TeklifGecis, TheAcceptanceIsTypedOnTheEntryPageAndTheOrderMadeFromItsMenus)
{
    db().exec("update TEKLIF set TEKKABUL='H', KABULTAR=NULL where FISNO=700");
    goster();
    form->show();
    // The clicks, the keys and the visibility checks that follow need a window that is really on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    // The control is looked up by its field name on the header panel. The cast gives null if the
    // field is drawn as something other than a check box, and the assertion after it reports that.
    auto* kabul = qobject_cast<QCheckBox*>(u4EkranKontrolBul(form->GirisPaneli, QStringLiteral("TEKKABUL")));
    QWidget* tarih = u4EkranKontrolBul(form->GirisPaneli, QStringLiteral("KABULTAR"));
    ASSERT_TRUE(kabul && tarih) << "the acceptance fields are on the header screen";
    ASSERT_TRUE(u4EkranKontrolBul(form->GirisPaneli, QStringLiteral("KABULEDEN")));
    EXPECT_FALSE(tarih->isEnabled()) << "the date waits for the box";

    // F7 before the acceptance: the Part's refusal.
    dialogs.clear();
    QTest::keyClick(form->GirisPaneli, Qt::Key_F7);
    EXPECT_EQ(dialogs.texts(), QStringList{"Teklif kabul bilgisini ve tarihini giriniz"});

    form->btnedit->click();
    // The click goes near the left edge, on the box itself. A check box can be wider than its
    // label, and a click in the empty middle would not toggle it.
    QTest::mouseClick(kabul, Qt::LeftButton, {}, QPoint(8, kabul->height() / 2));
    ASSERT_TRUE(kabul->isChecked());
    ASSERT_TRUE(tarih->isEnabled());
    tarih->setFocus();
    // Selects what the date field already holds, so the typed date replaces it instead of being
    // added to it.
    QTest::keyClick(tarih, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tarih, "02.03.2024");
    // Tab leaves the field as a user would, so the typed text is finished before the save.
    QTest::keyClick(tarih, Qt::Key_Tab);
    dialogs.clear();
    form->btnpost->click();
    ASSERT_EQ(form->teklif.State(), DataSetState::Browse) << dialogs.texts().join(" | ").toStdString();
    // Read from the table, not from the form, so this shows that the save reached the database.
    EXPECT_EQ(value("select TEKKABUL from TEKLIF where FISNO=700").toString(), "E");
    EXPECT_EQ(value("select KABULTAR from TEKLIF where FISNO=700").toDateTime().date(), QDate(2024, 3, 2));

    // The menu button says what it is.
    EXPECT_EQ(form->btnDropDown->text(), QStringLiteral("İşlemler"));
    EXPECT_TRUE(form->btnDropDown->isVisible());

    // A right click on the header opens the commands; "Siparişe Geçiş" is clicked there.
    const QPoint at(300, 40);
    QContextMenuEvent sag(QContextMenuEvent::Mouse, at, form->GirisPaneli->mapToGlobal(at));
    // The event is delivered before sendEvent returns, and the menu must not block there: the test
    // goes on to look for the open menu and click in it.
    QApplication::sendEvent(form->GirisPaneli, &sag);
    ASSERT_TRUE(form->ppMenu->isVisible());
    QAction* siparis = form->findChild<QAction*>(QStringLiteral("SipariseGecis1"));
    ASSERT_TRUE(siparis);
    dialogs.clear();
    dialogs.answer(mrYes);
    // The click lands on the place the menu gives to this action, so the item has to be present in
    // the menu, not merely exist on the form.
    QTest::mouseClick(form->ppMenu, Qt::LeftButton, {}, form->ppMenu->actionGeometry(siparis).center());
    EXPECT_EQ(dialogs.texts(), QStringList{"Sipariş geçiş işlemine devam edecek misiniz?"});
    EXPECT_EQ(count("SIPM"), 1);

    // And F7 again, now that the quotation is accepted.
    dialogs.clear();
    dialogs.answer(mrOk);
    dialogs.answer(mrYes);
    QTest::keyClick(form->GirisPaneli, Qt::Key_F7);
    EXPECT_EQ(dialogs.texts(), QStringList({"Bu teklife ait bir sipariş var", "Sipariş geçiş işlemine devam edecek misiniz?"}));
    EXPECT_EQ(count("SIPM"), 2);
    // Both orders, the one from the menu and the one from F7, point back to quotation 700.
    EXPECT_EQ(rows("select distinct TEKREFNO from SIPM"), QStringList{"700"});
}

// The waybill and the invoice take each package once, open their forms on the new
// document, and only the invoice posts to the account.
TEST_F(TeklifGecis, WaybillAndInvoiceTakeEachPackageOnceAndOpenTheirForms)
{
    // baslik is the header table, satir the column that ties a STOKHAR line to that header: IFISNO
    // for a waybill, FISNO for an invoice. The kind of the quotation picks the invoice kind, 04
    // for "Verilen" and 03 for "Alınan". The %1 in acilan takes the new document's number.
    const struct {
        bool fatura;
        const char* tur;
        const char* baslik;
        const char* satir;
        const char* acilan;
    } durumlar[] = {{false, "Verilen", "IRSM", "IFISNO", "irsaliye Satış 0 0 FISNO=:FISNO FISNO=%1 1"},
                    {true, "Verilen", "STKFIS", "FISNO", "fatura 04 0050 0 %1  0"},
                    {true, "Alınan", "STKFIS", "FISNO", "fatura 03 0050 0 %1  0"}};
    db().exec("update KART set CKP='P' where KODU='C1'");
    int faturalar = 0;
    for (const auto& d : durumlar) {
        SCOPED_TRACE((QString::fromLatin1(d.baslik) + QString::fromUtf8(d.tur)).toStdString());
        // The stored kind and the kind the form is opened with are kept the same.
        db().exec("update TEKLIF set FISTURU=:T where FISNO=700", {{"T", QString::fromUtf8(d.tur)}});
        goster(QString::fromUtf8(d.tur));
        dialogs.clear();
        acilan.kayit.clear();
        dialogs.answer(mrYes);
        ASSERT_TRUE(d.fatura ? form->FaturaGecis1Click() : form->IrsaliyeGecis1Click())
            << dialogs.texts().join(" | ").toStdString();
        // The header just written has the highest number in its table, which matters for the third
        // case, where STKFIS already holds the second case's invoice.
        const double no = value(QStringLiteral("select MAX(FISNO) from %1").arg(d.baslik)).toDouble();
        EXPECT_EQ(acilan.kayit, QStringList{QString::fromUtf8(d.acilan).arg(no)});
        EXPECT_EQ(rows(QStringLiteral("select STOKKOD, MIKTAR, TUTAR, DEPOKOD from STOKHAR where %1=:N order by SIRANO").arg(d.satir),
                       {{"N", no}}),
                  (QStringList{"S1|10|1000|D1", "PK|1|400|D1", "S2|2|100|D1"}));
        EXPECT_EQ(value(QStringLiteral("select GENTOP from %1 where FISNO=:N").arg(d.baslik), {{"N", no}}).toDouble(), 1680);
        if (d.fatura) ++faturalar;
        // The expected count goes 0, 1, 2: the waybill adds no posting and the two invoices one
        // each.
        EXPECT_EQ(count("CARIHAR"), faturalar);
        delete form.data();
    }
    // dialogs was cleared at the start of the pass, so these are the messages of the last
    // conversion.
    EXPECT_EQ(dialogs.texts().filter("Aday/Cari").size(), 0) << "the first conversion said it";
    EXPECT_EQ(value("select CKP from KART where KODU='C1'").toString(), "K");
}

// --- Service slip --------------------------------------------------------------------------

TEST_F(TeklifGecis, TheServiceSlipIsFoundAgainOrMadeAnewWithOneMaterialLinePerMainLine)
{
    goster();
    // With false an existing slip of the quotation is looked for first; there is none yet, so this
    // call makes one.
    form->ServisFisi(false);
    const double afis = value("select MAX(AFIS) from ARZ").toDouble();
    ASSERT_GT(afis, 0);
    // BARIZ is put together from the document number, the preparer, the subject and the
    // description of the quotation.
    EXPECT_EQ(rows("select TEKREFNO, KODU, BARIZ, ISLAH, EKIPNO, ACIL, ODENDI from ARZ"),
              QStringList{"700|C1|Teklif No: TK-1 M.Temsilcisi: P1 Teklif Konusu: Vida seti Açıklama: Acil|AK|4|H|H"});
    // The lines carry quantity and warehouse but price and amount 0, and the package stands as one
    // line without its components.
    EXPECT_EQ(rows("select STOKKOD, MIKTAR, FIYAT, TUTAR, DEPOKOD, REFNOK from STOKHAR_ARZ where AFIS=:A order by REFNO",
                   {{"A", afis}}),
              (QStringList{"S1|10|0|0|D1|0", "PK|1|0|0|D1|0", "S2|2|0|0|D1|0"}));
    EXPECT_EQ(acilan.kayit, QStringList{QStringLiteral("servis 0 AFIS=:AFIS [%1] 0 1").arg(afis)});

    // Found again: nothing new.
    form->ServisFisi(false);
    EXPECT_EQ(count("ARZ"), 1);
    EXPECT_EQ(acilan.kayit.last(), QStringLiteral("servis 0 AFIS=:AFIS [%1] 0 1").arg(afis));
    // "Yeni Servis Fişi" always makes one.
    form->ServisFisi(true);
    EXPECT_EQ(count("ARZ"), 2);
    // Two slips with three main lines each give six; the call that found the first slip again
    // added none.
    EXPECT_EQ(count("STOKHAR_ARZ"), 6);
    // Each of the three calls opened the form, also the one that made nothing.
    EXPECT_EQ(acilan.kayit.size(), 3);
}

// The slip's line table is dropped, so the work fails when it gets to the lines. No header may
// remain and no transaction may stay open.
TEST_F(TeklifGecis, AFailingServiceSlipLeavesNothing)
{
    goster();
    db().exec("DROP TABLE STOKHAR_ARZ");
    // The function is called directly, not through the form, so the exception arrives here.
    EXPECT_ANY_THROW(teklifServisFisi(700, true));
    EXPECT_EQ(count("ARZ"), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(acilan.kayit.isEmpty());
}

// --- Copy, split, payment plan ------------------------------------------------------------

// A quotation another user has deleted meanwhile gives no copy, and the command says why.
TEST_F(TeklifGecis, NoCopyIsMadeOfAQuotationDeletedMeanwhile)
{
    goster();
    // The rows go behind the open form, which still shows the quotation; the copy must notice that
    // they are gone when it runs.
    db().exec("delete from TEKHAR where FISNO=700");
    db().exec("delete from TEKLIF where FISNO=700");
    dialogs.answer(mrYes);
    form->KopyasiniOlustur1->trigger();
    const QStringList metinler = dialogs.texts();
    // Fatal, because the next lines read both entries by index.
    ASSERT_EQ(metinler.size(), 2) << metinler.join(" | ").toStdString();
    EXPECT_EQ(metinler[0], "Kopyasını oluşturmak istediğinize emin misiniz?");
    EXPECT_TRUE(metinler[1].contains("Kopyalanacak kayıt bulunamadı")) << metinler[1].toStdString();
    EXPECT_FALSE(metinler.contains("İşlem tamamlanmıştır"));
    EXPECT_EQ(count("TEKLIF"), 0);
    EXPECT_EQ(count("TEKHAR"), 0);
}

TEST_F(TeklifGecis, TheCopyKeepsTheDocumentNumberAndOpensInANewForm)
{
    goster();
    // A no to the question leaves the quotation as the single row.
    dialogs.answer(mrNo);
    form->KopyasiniOlustur1Click();
    EXPECT_EQ(count("TEKLIF"), 1);
    dialogs.clear();
    dialogs.answer(mrYes);
    form->KopyasiniOlustur1Click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Kopyasını oluşturmak istediğinize emin misiniz?", "İşlem tamamlanmıştır"}));
    const double yeni = value("select MAX(FISNO) from TEKLIF").toDouble();
    ASSERT_NE(yeni, 700);
    EXPECT_EQ(rows("select EVRAKNO, REVIZYON from TEKLIF where FISNO=:N", {{"N", yeni}}), QStringList{"TK-1|H"});
    // The main lines come first and the components after them in order of REFNO, so S1 and S2
    // appear a second time as parts of the new package.
    EXPECT_EQ(rows("select STOKKOD from TEKHAR where FISNO=:N order by REFNO", {{"N", yeni}}),
              (QStringList{"S1", "PK", "S2", "S1", "S2"}))
        << "three lines and the package's two components made again";
    // The form under test is passed in so that the copy's window is the one returned.
    Tfteklif* kopya = pencereler.last<Tfteklif>(form.data());
    ASSERT_TRUE(kopya);
    EXPECT_EQ(kopya->fisNo(), yeni);
    EXPECT_EQ(kopya->TeklifTuru, "Verilen");
}

TEST_F(TeklifGecis, SplittingTakesTheTickedLocationsTheEmptyOneIncluded)
{
    // The lines cover four cases: a named location, an empty text, no value at all, and a second
    // name that is not going to be ticked.
    db().exec("update TEKHAR set MAHAL='A' where REFNO=7001");
    db().exec("update TEKHAR set MAHAL='' where REFNO=7002");
    db().exec("update TEKHAR set MAHAL=NULL where REFNO=7003");
    satir(7005, 700, "S2", 5, 10);
    db().exec("update TEKHAR set MAHAL='B' where REFNO=7005");
    goster();
    form->KonumaGoreAyir1Click();
    TfTeklifAyir* d = pencereler.last<TfTeklifAyir>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Konuma Göre Ayır [ 700 , TK-1 ]");
    QStringList ogeler;
    for (int i = 0; i < d->chkKonumlar->count(); ++i) ogeler << d->chkKonumlar->item(i)->text();
    // The empty text and the null location share a single entry, which comes first.
    EXPECT_EQ(ogeler, (QStringList{"", "A", "B"}));
    EXPECT_EQ(d->chkKonumlar->currentRow(), 0);

    // Nothing is ticked yet, so the split is refused and the dialog stays usable.
    d->btnAyir->click();
    EXPECT_EQ(dialogs.lastText(), "En az 1 konum seçmelisiniz");
    d->btnTumunuSec->click();
    EXPECT_EQ(d->secilenler(), (QStringList{"", "A", "B"}));
    d->btnSecimKaldir->click();
    EXPECT_TRUE(d->secilenler().isEmpty());

    // Item 0 is the empty location and item 1 is A; B stays unticked.
    d->chkKonumlar->item(0)->setCheckState(Qt::Checked);
    d->chkKonumlar->item(1)->setCheckState(Qt::Checked);
    d->btnAyir->click();
    Tfteklif* yeni = pencereler.last<Tfteklif>(form.data());
    ASSERT_TRUE(yeni);
    // The split opens an unsaved new quotation; nothing is stored until the user posts it.
    EXPECT_EQ(yeni->teklif.State(), DataSetState::Insert);
    // "-" draws the next number behind the mask.
    EXPECT_EQ(yeni->teklif.FieldByName("EVRAKNO").asString(), "2");
    QStringList stoklar;
    for (int r = 0; r < yeni->tekhar.RecordCount(); ++r) stoklar << yeni->tekhar.rowValue(r, yeni->tekhar.FieldByName("STOKKOD")).toString();
    EXPECT_EQ(stoklar, (QStringList{"S1", "PK", "S2"})) << "A, the empty and the missing location; not B, no component";
    EXPECT_TRUE(d->isVisible()) << "the dialog stays for further splits";
}

TEST_F(TeklifGecis, TheSplitAndTheCopyWaitForTheSave)
{
    goster();
    form->btnedit->click();
    form->teklif.FieldByName("ACIKLAMA").setValue("değişti");
    form->KonumaGoreAyir1Click();
    form->KopyasiniOlustur1Click();
    // One refusal for each command, and no question from the copy.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Önce kaydetmelisiniz", "Önce kaydetmelisiniz"}));
    EXPECT_TRUE(pencereler.opened<TfTeklifAyir>().isEmpty());
    EXPECT_EQ(count("TEKLIF"), 1);
    form->btncancel->click();
}

TEST_F(TeklifGecis, ThePaymentPlanOpensForTheQuotationsAmountAccountKindAndDate)
{
    goster();
    form->OdemePlani1Click();
    // In order: new, no query, empty filter, the link TEKLIFNO with 700, the amount, the account,
    // the kind, no document number and the quotation's date. A given quotation plans a sale; the
    // received one below plans a purchase, "Alış".
    EXPECT_EQ(acilan.kayit, QStringList{"plan 1 0 [] TEKLIFNO 700 1680 C1 Satış [] 2024-03-01"});
    delete form.data();
    db().exec("update TEKLIF set FISTURU='Alınan' where FISNO=700");
    goster(QStringLiteral("Alınan"));
    form->OdemePlani1Click();
    EXPECT_EQ(acilan.kayit.last(), "plan 1 0 [] TEKLIFNO 700 1680 C1 Alış [] 2024-03-01");
    // A quotation being entered has no plan yet.
    form->btnyeni->click();
    form->OdemePlani1Click();
    // Still the two openings from before: the command did nothing for the quotation being entered.
    EXPECT_EQ(acilan.kayit.size(), 2);
    form->btncancel->click();
}

// --- A line from another form ------------------------------------------------------------------

TEST_F(TeklifGecis, ALineFromAnotherFormAlignsTheHeaderAndKeepsTheGivenPrice)
{
    // The unit rule would find this sales price.
    insert("STOKF", {{"STOKFNO", 1}, {"STOKKOD", "S2"}, {"FCINS", "S"}, {"KODU", "C1"}, {"BIRIM", "ADET"}, {"FIYAT", 77},
                     {"DOVKOD", "TL"}, {"TARIH", day(2024, 1, 1)}});
    goster();
    form->btnedit->click();
    // Taken from the header itself, so the date handed in is equal to it to the last part of the
    // time.
    const QDateTime tarih = form->teklif.FieldByName("TARIH").asDateTime();
    // The same account and date leave the header as it is.
    const auto satir = [&](const char* evrak, const char* stok, const char* aciklama, double miktar, double fiyat,
                           double gorus) {
        // The first map is the header of the sending document, the second its line.
        return form->SatirEkleTeklif({{{"FISTURU", "Verilen"}, {"EVRAKNO", evrak}, {"TARIH", tarih}, {"KODU", "C1"},
                                       {"GORUSNO", gorus}},
                                      {{"STOKKOD", stok}, {"ACIKLAMA", aciklama}, {"BIRIM", "ADET"}, {"MIKTAR", miktar},
                                       {"FIYAT", fiyat}}});
    };
    ASSERT_TRUE(satir("TK-1", "S2", "Somun seti", 3, 12.5, 0));
    EXPECT_EQ(form->teklif.FieldByName("EVRAKNO").asString(), "TK-1");
    EXPECT_EQ(form->teklif.FieldByName("TARIH").asDateTime(), tarih);
    DataSet& s = form->tekhar;
    s.Last();
    EXPECT_EQ(s.FieldByName("STOKKOD").asString(), "S2");
    EXPECT_EQ(s.FieldByName("MIKTAR").asFloat(), 3);
    EXPECT_EQ(s.FieldByName("FIYAT").asFloat(), 12.5) << "the given price wins over the unit's price";
    // 3 × 12.5 = 37.5; the stored price of 77 would have given 231.
    EXPECT_EQ(s.FieldByName("TUTAR").asFloat(), 37.5);
    // A different document number and activity are taken.
    ASSERT_TRUE(satir("TK-9", "S1", "Vida", 1, 2, 55));
    EXPECT_EQ(form->teklif.FieldByName("EVRAKNO").asString(), "TK-9");
    EXPECT_EQ(form->teklif.FieldByName("GORUSNO").asFloat(), 55);
    // The added lines and the changed header are dropped with the edit, so none of it is saved.
    form->btncancel->click();
}

} // namespace
