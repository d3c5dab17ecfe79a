/*
 * Drives the conversion commands of a service slip against a test database and checks both sides
 * of each result: the rows stored and the window opened. A test usually stores a slip with
 * hazirFis, triggers a menu action through komut, which returns the messages shown, and then
 * compares the document's number in its own table with the reference column kept in ARZ. The
 * constructor must have prepared the tables, delivered layouts, session dates and form
 * registrations before a command runs, because a conversion writes to other modules' tables and
 * opens their forms. The last tests replace the mail, print or designer window with handlers and
 * inspect what reaches them.
 */
#include "service/tests/arzsatirfixture.h"

#include "core/raporyazdir.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "quotations/registerforms.h"
#include "quotations/teklif.h"
#include "reporting/printsor.h"
#include "reporting/rapordizayn.h"
#include "reporting/reportengine.h"
#include "reporting/tests/pdftext.h"
#include "stock/stokfistip.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "testing/formcleanup.h"
#include "framework/formregistry.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vx;
using namespace vxtest_arzsatir;

namespace {

// The slip's firm with the sales documents it converts into: invoices, waybills, orders and
// quotations, their screens, layouts and revision tables.
class ArzGecisTest : public ArzSatirTest {
protected:
    ArzGecisTest()
        : ArzSatirTest({"STOKHAR_SNO", "STOKLOT", "DEPO", "TEKPROJE", "KASAMASRAF", "BANKAH", "SIPM", "SIPH", "SERVIS",
                        "STKFISTIP", "KASAH", "ODEMEPLNM", "ODEMEPLNH", "KASAM", "KARTADRES", "TEKLIF", "TEKHAR",
                        "GORUSMELER", "STOKPAKET", "KARTISK", "KARTISKV", "FIRSAT", "PAZPRJM", "SIPTAKIPH",
                        "STOKBARKOD", "RENK", "UYARI", "MAILMESSAGE", "STOKHAR_PRM", "KARTYETKILI"})
    {
        // Screens and layouts come from the delivered rows, so the tests run on the definitions
        // the program ships with and not on copies written here. A form or layout used by a new
        // test needs its code added to these two lists.
        vx::testing::copyDeliveredRows(db(), "YITML",
                                       "XOBJ IN ('0044','0046','0047','0048','0050','0051','0052','0054','0055','0056',"
                                       "'0057','0059','0099','0100','0101','0102','0104','0151','0152')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_STKFIS','L_FATDET','L_IRSM','L_IRSDET','L_TEKLIF','L_TEKHAR',"
                                       "'L_SIPM','L_SIPDET','R_ARZ_BR1','F_ARZ1')");
        const auto sysdef = vx::testing::openSysdef();
        // The revision tables have no schema of their own to read: each is derived from the schema
        // of its document table, so a column added to the document appears in both.
        for (const char* t : {"STKFIS", "STOKHAR", "IRSM", "TEKLIF", "TEKHAR", "SIPM", "SIPH"})
            createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        // The session period spans the whole of 2024, which takes in the dates used for the slips
        // here. The session date, 12 March, differs from the slip date of 10 March on purpose of
        // comparison: a document dated 10 March cannot have taken its date from the session.
        session().DonemBaslangic = day(2024, 1, 1);
        session().DonemBitis = day(2024, 12, 31);
        session().OturumTarihi = day(2024, 3, 12);
        for (const StokFisTipi& t : stokFisTipleri()) insert("STKFISTIP", {{"FISNO", t.kod}, {"FISKOD", t.fisTuru}});
        insert("DEPO", {{"DEPOKOD", "D1"}, {"DEPOADI", "Merkez"}});
        registerStockDocsForms();
        registerOrdersForms();
        registerQuotationsForms();
    }
    // The windows go first, while the database still exists: a derived destructor runs before the
    // base fixture's members are destroyed, and an open form still holds datasets on that
    // database.
    ~ArzGecisTest() override { vx::testing::deleteWindows<TfBaseFormDBM>(); }

    // Stored slip `afis` with two used lines and a result, shown as stored.
    Tfarz_b* hazirFis(double afis, const Params& more = {})
    {
        line("STOKHAR_ARZ", afis * 10 + 1, afis, {{"STOKKOD", "ST1"}, {"MIKTAR", 2}, {"FIYAT", 50}, {"TUTAR", 100}, {"DEPOKOD", "D1"}});
        line("STOKHAR_ARZ", afis * 10 + 2, afis, {{"STOKKOD", "ST2"}, {"MIKTAR", 1}, {"FIYAT", 30}, {"TUTAR", 30}, {"DEPOKOD", "D1"}});
        Params p{{"NETICE", "Filtre değişti"}, {"BARIZ", "Su kaçırıyor"}};
        // The caller's fields are added to the defaults, which already fill the result and the
        // fault. A test can therefore store a reference number or a null date and still have a
        // slip that is otherwise ready to convert.
        p.insert(p.end(), more.begin(), more.end());
        Tfarz_b* f = open(afis, p);
        if (f) f->btnedit->click(); // the entry page shows the slip as stored
        return f;
    }
    // The messages of one command, joined.
    std::string komut(QAction* a)
    {
        // Messages of earlier commands are dropped first, so the returned text belongs to this
        // trigger alone. An empty result means that the command ran without saying anything, which
        // is how the tests recognise success; two messages come back as "first | second".
        dialogs.clear();
        a->trigger();
        return dialogs.texts().join(" | ").toStdString();
    }
    template <class T>
    T* acilan()
    {
        // Gives null when no window of the type is open, and the refusal tests rely on that to
        // show that nothing was opened.
        return vx::testing::lastWindow<T>();
    }
    // The counter's current value as text. Reading it before and after a failed command shows
    // whether a number was used up.
    QString nolar(const char* flag) { return value("select FLAGNO from NOLAR where FLAG=:F", {{"F", flag}}).toString(); }
};

// --- Invoice ----------------------------------------------------------------------------------

TEST_F(ArzGecisTest, TheInvoiceEntryRefusesInItsOrderAndMakesNothing)
{
    // Each case spoils one field of a slip that is otherwise complete, so the message can only
    // come from that field. The result made of two blanks shows that white space counts as not
    // entered.
    const struct {
        const char* neden;
        Params fis;
        const char* mesaj;
    } durumlar[] = {
        {"waybill", {{"IREFNO", 900}}, "İrsaliyesi oluşturulmuş"},
        {"customer", {{"KODU", ""}}, "Müşteri kodu girilmemiş"},
        {"date", {{"BTARIH", QVariant()}}, "Tarih girilmemiş"},
        {"service date", {{"GTARIH", QVariant()}}, "Servis tarihi girilmemiş"},
        {"result", {{"NETICE", "  "}}, "Sonuç girilmemiş"},
    };
    double afis = 100;
    for (const auto& d : durumlar) {
        Tfarz_b* f = hazirFis(++afis);
        ASSERT_TRUE(f) << d.neden;
        // What the stored slip lacks, as another user left it.
        for (const auto& [alan, deger] : d.fis)
            db().exec("update ARZ set " + alan + "=:V where AFIS=:A", {{"V", deger}, {"A", afis}});
        // The row was changed behind the form's back. Cancelling and reading the record again
        // brings the stored value into the form; without this the command would still see the
        // complete slip.
        f->dSet.Cancel();
        f->KayitOku();
        EXPECT_EQ(komut(f->FaturaGecis1), d.mesaj) << d.neden;
    }
    EXPECT_EQ(count("STKFIS"), 0);
    // An unsaved slip, and one whose invoice form is open.
    Tfarz_b* f = hazirFis(120);
    set(f->dSet, "BARIZ", "Değişti");
    EXPECT_EQ(komut(f->FaturaGecis1), "Önce kaydetmelisiniz");
    f->dSet.Cancel();
    // The flag is set by hand, so the refusal is tested on the flag alone, without an invoice
    // window.
    f->FaturaAcik = true;
    EXPECT_EQ(komut(f->FaturaGecis1), "Fatura ekranı açık");
    EXPECT_EQ(count("STKFIS"), 0);
}

// Each document the slip makes, and its copy, needs the insert right of that document's form;
// the invoice's is its form's own (M_FAT_SATIS), whatever the menu's right says.
TEST_F(ArzGecisTest, EachConversionNeedsTheInsertRightOfWhatItMakes)
{
    // The action is held as a pointer to member because every case opens a form of its own;
    // f->*d.komut picks the action from that form.
    const struct {
        const char* modul;
        QAction* Tfarz_b::*komut;
    } durumlar[] = {
        {"M_FAT_SATIS", &Tfarz_b::FaturaGecis1},     {"M_IRSALIYE", &Tfarz_b::IrsaliyeGecis1},
        {"M_SIP_ESKI", &Tfarz_b::SiparisGecis1},     {"M_TEKLIF", &Tfarz_b::TeklifGecis1},
        {"M_SRV_SFISI", &Tfarz_b::KopyasiniOlustur1},
    };
    double afis = 130;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.modul);
        // Rights of the previous case are removed, so exactly one right is denied at a time. If
        // they stayed, a later command could be refused for the wrong module and the test would
        // still pass.
        db().exec("delete from YETKIH");
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", d.modul}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
        Tfarz_b* f = hazirFis(++afis);
        ASSERT_TRUE(f);
        f->dSet.Cancel();
        // The restricted user is active only while the command runs. The message is kept in a
        // variable so that user 99 is back before the checks and before the next slip is prepared.
        scope.user("7");
        const std::string mesaj = komut(f->*d.komut);
        scope.user("99");
        EXPECT_EQ(mesaj, "Bu bölüm için yetkiniz yok");
        EXPECT_EQ(count("STKFIS") + count("IRSM") + count("SIPM") + count("TEKLIF"), 0);
        // The copy command would add a slip, not a document, so the slips are counted too. After
        // the first case afis is 131 and one slip is expected; after the fifth it is 135 and five
        // are expected, where a copy would make six.
        EXPECT_EQ(value("select count(*) from ARZ").toInt(), int(afis - 130));
        EXPECT_FALSE(acilan<Turetimhar>());
        EXPECT_FALSE(acilan<Tfirsaliye>());
    }
}

TEST_F(ArzGecisTest, TheInvoiceIsMadeOnceStoredInTheSlipAndOpenedAgainAfterItsFormCloses)
{
    Tfarz_b* f = hazirFis(30);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FaturaGecis1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    EXPECT_EQ(komut(f->FaturaGecis1), "");
    const QStringList fatura = rows("select FISNO, AFIS, KODU, FISTURU from STKFIS");
    ASSERT_EQ(fatura.size(), 1);
    // The invoice number comes from a counter, so the test reads it instead of assuming it. The
    // row arrives as fields joined by '|': field 0 is the number, and the rest is compared as one
    // string.
    const QString no = fatura[0].section('|', 0, 0);
    EXPECT_EQ(fatura[0].section('|', 1), "30|C1|Satış");
    EXPECT_EQ(rows("select STOKKOD, MIKTAR from STOKHAR where FISNO=" + no + " order by STOKKOD"),
              (QStringList{"ST1|2", "ST2|1"}));
    // The reference is checked in the table and in the form's dataset. If only the table had it,
    // the open slip would not know its invoice until it was read again.
    EXPECT_EQ(value("select FATREFNO from ARZ where AFIS=30").toString(), no);
    EXPECT_EQ(f->dSet.FieldByName("FATREFNO").asString(), no);
    // A QPointer turns null if the form is destroyed, so closing the window below cannot leave a
    // dangling pointer here.
    QPointer<Turetimhar> belge = acilan<Turetimhar>();
    ASSERT_TRUE(belge);
    EXPECT_EQ(belge->stkfis.FieldByName("FISNO").asString(), no);
    EXPECT_EQ(belge->ServisFisNo, 30);
    EXPECT_EQ(belge->ServisSistemNo, "S1");
    EXPECT_TRUE(f->FaturaAcik);
    // A second one while the form is open is refused; the slip is not edited meanwhile.
    EXPECT_EQ(komut(f->FaturaGecis1), "Fatura ekranı açık");
    // The form closes: the slip is free again and opens the same invoice.
    belge->close();
    // Events posted by the close have to run before the slip is checked, since the test has no
    // event loop of its own.
    QApplication::processEvents();
    EXPECT_FALSE(f->FaturaAcik);
    EXPECT_EQ(komut(f->FaturaGecis1), "");
    // Still one invoice: the second run finds the number stored in the slip and opens that
    // document.
    EXPECT_EQ(count("STKFIS"), 1);
    belge = acilan<Turetimhar>();
    ASSERT_TRUE(belge);
    EXPECT_EQ(belge->stkfis.FieldByName("FISNO").asString(), no);
}

TEST_F(ArzGecisTest, AFailedSlipSaveLeavesNoInvoiceAndNoCounterStep)
{
    Tfarz_b* f = hazirFis(40);
    ASSERT_TRUE(f);
    // Taken before the command, because the number is drawn during the conversion and the failure
    // must give it back.
    const QString sayac = nolar("FISNO");
    // The failure comes at the last step, when invoice, stock lines and account entry would
    // already have been written. The zero counts below therefore show that the whole conversion is
    // undone as one unit.
    etki.fail = true; // the save's last step fails
    EXPECT_EQ(komut(f->FaturaGecis1), "Kayıt işlemi tamamlanamadı");
    EXPECT_EQ(count("STKFIS"), 0);
    EXPECT_EQ(count("CARIHAR"), 0);
    EXPECT_EQ(count("STOKHAR"), 0);
    EXPECT_EQ(nolar("FISNO"), sayac);
    // Reading the reference as a number accepts both null and 0 as "no invoice".
    EXPECT_EQ(value("select FATREFNO from ARZ where AFIS=40").toDouble(), 0);
    EXPECT_FALSE(acilan<Turetimhar>());
    EXPECT_FALSE(f->FaturaAcik);
    // The slip must not stay in edit mode after the failure; the retry below uses the same form
    // without reading it again.
    EXPECT_EQ(f->dSet.State(), DataSetState::Browse);
    // Once the save goes through the invoice is made.
    etki.fail = false;
    EXPECT_EQ(komut(f->FaturaGecis1), "");
    EXPECT_EQ(count("STKFIS"), 1);
}

TEST_F(ArzGecisTest, ASlipWithoutLinesOpensANewInvoiceForItsCustomerAndDate)
{
    Tfarz_b* f = open(50, {{"NETICE", "Bakım yapıldı"}});
    ASSERT_TRUE(f);
    f->btnedit->click();
    EXPECT_EQ(komut(f->FaturaGecis1), "");
    // Nothing is stored yet: the invoice exists only as an unsaved insert in the opened form,
    // filled from the slip.
    EXPECT_EQ(count("STKFIS"), 0);
    Turetimhar* belge = acilan<Turetimhar>();
    ASSERT_TRUE(belge);
    EXPECT_EQ(belge->stkfis.State(), DataSetState::Insert);
    EXPECT_EQ(belge->stkfis.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(belge->stkfis.FieldByName("AFIS").asFloat(), 50);
    EXPECT_EQ(belge->stkfis.FieldByName("TARIH").asDateTime(), day(2024, 3, 10));
}

// --- Waybill, order, quotation -------------------------------------------------------------------

TEST_F(ArzGecisTest, TheWaybillIsMadeOnceAndExcludesAnInvoice)
{
    // The stored reference alone blocks the waybill; no invoice with number 700 is inserted here.
    // The end of the test covers the other direction, so a slip can lead to an invoice or a
    // waybill but not to both.
    Tfarz_b* faturali = hazirFis(61, {{"FATREFNO", 700}});
    ASSERT_TRUE(faturali);
    EXPECT_EQ(komut(faturali->IrsaliyeGecis1), "Faturası oluşturulmuş");
    Tfarz_b* tarihsiz = hazirFis(62, {{"GTARIH", QVariant()}});
    ASSERT_TRUE(tarihsiz);
    EXPECT_EQ(komut(tarihsiz->IrsaliyeGecis1), "Servis tarihi girilmemiş");
    EXPECT_EQ(count("IRSM"), 0);

    Tfarz_b* f = hazirFis(63);
    ASSERT_TRUE(f);
    EXPECT_EQ(komut(f->IrsaliyeGecis1), "");
    const QStringList irs = rows("select FISNO, KODU from IRSM");
    ASSERT_EQ(irs.size(), 1);
    const QString no = irs[0].section('|', 0, 0);
    EXPECT_EQ(irs[0].section('|', 1), "C1");
    // Waybill lines share STOKHAR with invoice lines but are tied to their document by IFISNO,
    // where the invoice test looks them up by FISNO.
    EXPECT_EQ(rows("select STOKKOD, MIKTAR from STOKHAR where IFISNO=" + no + " order by STOKKOD"),
              (QStringList{"ST1|2", "ST2|1"}));
    EXPECT_EQ(value("select IREFNO from ARZ where AFIS=63").toString(), no);
    Tfirsaliye* belge = acilan<Tfirsaliye>();
    ASSERT_TRUE(belge);
    EXPECT_EQ(belge->irsm.FieldByName("FISNO").asString(), no);
    EXPECT_EQ(belge->ServisFisNo, 63);
    EXPECT_FALSE(belge->SahipYenile);
    // Made once: the next time opens it.
    delete belge;
    // The earlier window was deleted, so this run has to find the waybill through the slip's
    // reference. A count that stays at one proves that it was opened and not made again.
    EXPECT_EQ(komut(f->IrsaliyeGecis1), "");
    EXPECT_EQ(count("IRSM"), 1);
    // With its waybill the slip refuses an invoice.
    EXPECT_EQ(komut(f->FaturaGecis1), "İrsaliyesi oluşturulmuş");
}

TEST_F(ArzGecisTest, TheOrderNeedsMaterialsAndADeletedOrderIsMadeAgain)
{
    Tfarz_b* bos = open(70);
    ASSERT_TRUE(bos);
    bos->btnedit->click();
    EXPECT_EQ(komut(bos->SiparisGecis1), "Malzeme giriniz");
    Tfarz_b* f = hazirFis(71);
    ASSERT_TRUE(f);
    EXPECT_EQ(komut(f->SiparisGecis1), "");
    const QString ilk = value("select SIPNO from SIPM").toString();
    ASSERT_FALSE(ilk.isEmpty());
    EXPECT_EQ(value("select SIPREFNO from ARZ where AFIS=71").toString(), ilk);
    EXPECT_EQ(rows("select STOKKOD from SIPH where SIPNO=" + ilk + " order by STOKKOD"), (QStringList{"ST1", "ST2"}));
    Tfsiparis* siparis = acilan<Tfsiparis>();
    ASSERT_TRUE(siparis);
    EXPECT_EQ(siparis->sipm.FieldByName("SIPNO").asString(), ilk);
    EXPECT_EQ(siparis->VarsayilanAfis, 71);
    // Opened again, not made again.
    delete siparis;
    EXPECT_EQ(komut(f->SiparisGecis1), "");
    EXPECT_EQ(count("SIPM"), 1);
    // The order was deleted meanwhile: a new one is made and stored.
    vx::testing::deleteWindows<Tfsiparis>();
    // Only the order is deleted; SIPREFNO in the slip still holds the old number. The command must
    // notice that the number leads nowhere, and not simply trust that it is filled.
    db().exec("delete from SIPH");
    db().exec("delete from SIPM");
    EXPECT_EQ(komut(f->SiparisGecis1), "");
    const QString ikinci = value("select SIPNO from SIPM").toString();
    // The new order takes a new number, and the slip's reference must move to it; otherwise the
    // next run would again look for the deleted order.
    EXPECT_NE(ikinci, ilk);
    EXPECT_EQ(value("select SIPREFNO from ARZ where AFIS=71").toString(), ikinci);
}

TEST_F(ArzGecisTest, TheQuotationCopiesTheStockColumnOfTheParameterIntoItsLines)
{
    db().exec("update STOK set STOKDETAY='Uzun filtre açıklaması' where STOKKOD='ST1'");
    // The parameter names the stock column to copy. Only the first value matches a column and
    // gives text; an empty value, an unknown name and a value containing SQL must all leave the
    // description blank while the quotation is still made.
    const struct {
        const char* parametre;
        QStringList satirlar; // STOKKOD|STOKACIK
    } durumlar[] = {
        {"STOKDETAY", {"ST1|Uzun filtre açıklaması", "ST2|"}},
        {"", {"ST1|", "ST2|"}},
        {"YOKBOYLEALAN", {"ST1|", "ST2|"}},
        {"CINSI;DROP TABLE STOK", {"ST1|", "ST2|"}},
    };
    double afis = 80;
    for (const auto& d : durumlar) {
        param("TEKHARSTOKACIK", d.parametre);
        Tfarz_b* f = hazirFis(++afis);
        ASSERT_TRUE(f);
        EXPECT_EQ(komut(f->TeklifGecis1), "") << d.parametre;
        const QString no = value("select TEKREFNO from ARZ where AFIS=:A", {{"A", afis}}).toString();
        // A missing reference reads as an empty string, which converts to 0, so this stops the
        // case before the number is pasted into the queries below.
        ASSERT_NE(no.toDouble(), 0) << d.parametre;
        // COALESCE makes null and empty text equal, as the test only cares that no description was
        // copied.
        EXPECT_EQ(rows("select STOKKOD, COALESCE(STOKACIK,'') from TEKHAR where FISNO=" + no + " order by STOKKOD"),
                  d.satirlar)
            << d.parametre;
        Tfteklif* teklif = acilan<Tfteklif>();
        ASSERT_TRUE(teklif) << d.parametre;
        EXPECT_EQ(teklif->teklif.FieldByName("FISNO").asString(), no);
        // Opened again, not made again.
        delete teklif;
        EXPECT_EQ(komut(f->TeklifGecis1), "");
        EXPECT_EQ(value("select count(*) from TEKLIF where FISNO=" + no).toInt(), 1);
        // Windows are cleared between cases, so acilan in the next round cannot return the
        // quotation of this one.
        vx::testing::deleteWindows<Tfteklif>();
    }
    // Four cases make four quotations although the command ran eight times. The two stock rows
    // after that show that the last parameter value was never executed as SQL.
    EXPECT_EQ(count("TEKLIF"), 4);
    EXPECT_EQ(count("STOK"), 2);
}

// --- Outputs and the technician's mail ---------------------------------------------------------

TEST_F(ArzGecisTest, TheTechnicianMailNamesTheSlipTheCustomerAndTheDevice)
{
    db().exec("update KART set TELEFON='0212 555', CEPTEL='0532 111', ADRES='Cami Sk. 3', SEMT='Kadıköy', "
              "SEHIR='İstanbul' where KODU='C1'");
    db().exec("update TEKNIKT set SERINO='SN-9', SISTEM='Kombi', UKODU='U1', MARKA='Isı' where SISNO='S1'");
    db().exec("update PERS set EMAIL1='ali@ornek.com' where PKODU='T1'");
    insert("PERS", {{"PKODU", "T2"}, {"ADSOYAD", "Veli Usta"}});
    // This person is tied to user 99, under whom the tests run, and so supplies the signature in
    // the last line of the mail.
    insert("PERS", {{"PKODU", "P9"}, {"ADSOYAD", "Ofis Kullanıcısı"}, {"KNO", "99"}});
    param("ARZMAILADR", "servis@ornek.com");
    Tfarz_b* f = open(90, {{"TEKN", "T1"}, {"TEKN2", "T2"}, {"BARIZ", "Su kaçırıyor"}, {"ARZOKOD1", "OK1"},
                           {"ARZOKOD2", "OK2"}, {"BILDIREN", "Ayşe"}, {"BTARIH", QDateTime(QDate(2024, 3, 1), QTime(9, 30))}});
    ASSERT_TRUE(f);
    QStringList calls;
    // Stands in for the mail composer and returns null, so no window opens. One call adds two
    // entries, a summary and the body, so a size of 2 means the composer was asked for once.
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList kod = o.ek.value("Kodlar").toStringList();
        const QStringList ad = o.ek.value("Adlar").toStringList();
        const QStringList adres = o.ek.value("Adresler").toStringList();
        const QString konu = o.ek.value("Konu").toString();
        const QString govde = o.ek.value("Govde").toString();
        QWidget* sahip = o.owner;
        // The final field is 1 when the slip's form is the owner of the composer.
        calls << kod.join(',') + '|' + ad.join(',') + '|' + adres.join(',') + '|' + konu + '|'
                     + QString::number(sahip == f);
        calls << govde;
        return nullptr;
    });
    f->TeknisyeneMail1->trigger();
    ASSERT_EQ(calls.size(), 2);
    // The mail goes to the first technician only; the second appears in the body. The technician's
    // own address and the one from the parameter arrive as a single entry separated by a
    // semicolon: a list of two would have been joined here with a comma.
    EXPECT_EQ(calls[0], "T1|Ali Usta|ali@ornek.com;servis@ornek.com|Servis Fişi -Birinci Ltd.|1");
    // value() returns an empty string beyond the end of the list, so a body that is too short
    // fails the comparisons instead of crashing the test.
    const QStringList govde = calls[1].split("\r\n");
    EXPECT_EQ(govde.value(0), "Merhaba;");
    EXPECT_EQ(govde.value(4), "Ref.No       : 90");
    EXPECT_EQ(govde.value(5), "Özel Kod     : OK2");
    EXPECT_EQ(govde.value(9), "Telefon      : 0212 555");
    EXPECT_EQ(govde.value(12), "Semt/Şehir   : Kadıköy İstanbul");
    EXPECT_EQ(govde.value(17), "Bildirilen T.: 01.03.2024 09:30:00");
    EXPECT_EQ(govde.value(20), "Cihaz Bilgi. : SN-9 , Kombi , U1 , Isı , M24");
    EXPECT_EQ(govde.value(22), "Teknisyen2   : T2");
    EXPECT_EQ(govde.value(25), "Saygılarımla");
    EXPECT_EQ(govde.value(27), "Ofis Kullanıcısı");
    // Indexes run from 0 to 27. The exact size catches a line added or lost between the positions
    // that are checked.
    EXPECT_EQ(govde.size(), 28);
    // No addresses at all: the composer opens with an empty address.
    db().exec("update PERS set EMAIL1=NULL");
    param("ARZMAILADR", "");
    calls.clear();
    f->TeknisyeneMail1->trigger();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls[0], "T1|Ali Usta||Servis Fişi -Birinci Ltd.|1");
}

// The printed slip from its delivered layout, read back from the printer's PDF.
TEST_F(ArzGecisTest, ThePrintedSlipReadsBack)
{
    insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
    Tfarz_b* f = hazirFis(95, {{"TEKN", "T1"}});
    ASSERT_TRUE(f);
    db().exec("update STOKHAR_ARZ set ACIKLAMA='Filtre' where STOKKOD='ST1'");
    // The description was written straight to the table after the form had loaded its lines, so
    // they are read again before printing.
    f->detay_refresh();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("fis.pdf");
    // The layout's printer name is replaced by a file path, which sends the output to a PDF that
    // the test can read.
    db().exec("update YRAPHARM set YAZTIP='W', YAZPRNNAME=:P, YAZFONTNAME='DejaVu Sans Mono', YAZFONTSIZE=8 "
              "where RKODU='F_ARZ1' and SECTIP='M'",
              {{"P", pdf}});
    // The printer dialog is modal and would block the trigger, so both its handler and the answer
    // to the question after it are set up beforehand.
    dialogs.onModal("Tfprintsor", [] {
        fprintsor->btnYazici->click();
        return int(mrOk);
    });
    dialogs.answer(mrYes); // the printer is ready
    EXPECT_EQ(f->FormBas1->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(komut(f->FormBas1), "Yazıcı hazır mı? | Döküm tamamlanmıştır");
    // Runs of blanks and line breaks become single spaces, so the expected texts do not depend on
    // column padding.
    const QString text = vx::testing::pdfText(pdf).simplified();
    for (const char* want : {"SERVİS FİŞİ", "Vorta Ltd.", "Fiş No : 95", "Müşteri : C1 Birinci Ltd.", "Sistem No : S1",
                             "Teknisyen : T1", "Arıza : Su kaçırıyor", "Sonuç : Filtre değişti", "ST1 Filtre", "ST2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

TEST_F(ArzGecisTest, TheBarcodeFormCarriesTheSlipNumberAsABarcode)
{
    db().exec("update TEKNIKT set SERINO='SN-77', UKODU='U5' where SISNO='S1'");
    db().exec("update TEKNIKT set SERINO=NULL where SISNO='S2'");
    Tfarz_b* f = open(4711);
    ASSERT_TRUE(f);
    QStringList texts;
    QImage image;
    // The handler receives the print request and builds the report itself. The returned handle is
    // kept until the end of the test because both print commands below must reach it.
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        EXPECT_EQ(r.DizaynKodu, "R_ARZ_BR1");
        ReportEngine e(raporDizayniOku(db(), r.DizaynKodu), r.Veriler, r.Parametreler);
        e.build();
        // A failed ASSERT leaves only this lambda, not the test. The image then stays null, and
        // the check after the first print stops the test.
        ASSERT_EQ(e.pages().size(), 1u);
        for (const ReportItem& it : e.pages()[0].items)
            if (it.kind == ReportItem::Text) texts << e.itemText(it);
        // The page is drawn at 300 dots per inch in place of 96, a factor of 3.125, so that the
        // bars are sharp enough to decode. One inch is 72 points, which gives 96 units and then
        // 300 pixels.
        const double scale = 300.0 / 96.0;
        image = QImage((QSizeF(e.pageLayout().fullRectPoints().size()) * (96.0 / 72.0) * scale).toSize(), QImage::Format_RGB32);
        // A new QImage has undefined content, and the barcode needs a clean white background.
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(scale, scale);
        e.paintPage(p, 0);
    });
    f->BarkodluFormBas1->trigger();
    EXPECT_TRUE(texts.contains("Fiş No : 4711")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Seri No : SN-77   Ürün : U5")) << texts.join(" | ").toStdString();
    ASSERT_FALSE(image.isNull());
    // A system without a serial number prints '0'.
    texts.clear();
    f->dSet.Cancel();
    db().exec("update ARZ set SISNO='S2' where AFIS=4711");
    f->KayitOku();
    // This print also replaces the image, but the slip is the same, so the barcode decoded below
    // must still carry 4711.
    f->BarkodluFormBas1->trigger();
    EXPECT_TRUE(texts.contains("Seri No : 0   Ürün : ")) << texts.join(" | ").toStdString();
    // The text checks are already done here, so a machine without the decoder skips only the
    // reading of the barcode.
    if (QStandardPaths::findExecutable("zbarimg").isEmpty()) GTEST_SKIP() << "zbarimg is not installed";
    QTemporaryDir tmp;
    const QString png = tmp.filePath("arz.png");
    ASSERT_TRUE(image.save(png));
    QProcess zbar;
    zbar.start("zbarimg", {"--quiet", "--raw", png});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    // With --raw the tool prints the data without the barcode type in front, leaving only a line
    // end to trim.
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), "4711");
}

// The designer opens on the barcode form's layout; what is saved there is what the form prints.
TEST_F(ArzGecisTest, TheBarcodeFormDesignOpensTheDesignerAndPrintsWhatIsSaved)
{
    Tfarz_b* f = open(4712);
    ASSERT_TRUE(f);
    QAction* a = nullptr;
    // The entry is looked up by the caption a user sees and then compared with the form's member,
    // which ties caption, menu and action together.
    for (QAction* e : f->ppArz->actions())
        if (e->text() == "Barkod Form Dizaynı") a = e;
    ASSERT_TRUE(a);
    EXPECT_EQ(a, f->BarkodFormDizayni1);
    EXPECT_TRUE(a->isVisible());
    bool opened = false;
    dialogs.onModal("fRaporDizayn", [&] {
        opened = true;
        TfRaporDizayn& d = *TfRaporDizayn::shown;
        EXPECT_EQ(d.Kod, "R_ARZ_BR1");
        int memo = -1;
        for (int i = 0; i < d.Ogeler.size(); ++i)
            if (d.Ogeler[i].Ad == "Memo2") memo = i;
        // The lambda returns a value, so ASSERT cannot be used in it. EXPECT records the failure,
        // and the next line leaves before -1 is used as an index.
        EXPECT_GE(memo, 0);
        if (memo < 0) return int(mrCancel);
        d.sec(memo);
        d.ozellikAta("text", "SERVİS FORMU");
        // Saving happens with the button; the dialog then ends with cancel, which must not take
        // the saved change back.
        d.btnKaydet->click();
        return int(mrCancel);
    });
    a->trigger();
    EXPECT_TRUE(opened);
    // Changing a text must not add or drop items, so the layout has the same number of rows in
    // both tables after the save.
    EXPECT_EQ(db().scalar("select count(*) from YRAPHAR where RKODU='R_ARZ_BR1'").toInt(),
              db().scalar("select count(*) from YRAPHARM where RKODU='R_ARZ_BR1'").toInt());
    QStringList texts;
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        // The layout is read from the database at print time, which is how the text saved in the
        // designer gets into this report.
        ReportEngine e(raporDizayniOku(db(), r.DizaynKodu), r.Veriler, r.Parametreler);
        e.build();
        for (const ReportPage& p : e.pages())
            for (const ReportItem& it : p.items)
                if (it.kind == ReportItem::Text) texts << e.itemText(it);
    });
    f->BarkodluFormBas1->trigger();
    EXPECT_TRUE(texts.contains("SERVİS FORMU")) << texts.join(" | ").toStdString();
    // The old title must be gone as well: finding only the new one would also pass if it had been
    // added beside it.
    EXPECT_FALSE(texts.contains("SERVİS FİŞİ"));
}

} // namespace
