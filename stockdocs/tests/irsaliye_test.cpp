// The waybill form: its openers and defaults, the header rules, the save and delete with
// their refusals, the transfer counterparts, the lines other documents add and invoicing.
#include "core/db/transaction.h"
#include "core/u4kilit.h"
#include "framework/datagrid.h"
#include "stockdocs/belgesahibi.h"
#include "stockdocs/tests/irsaliyebelgesi.h"
#include "testing/linekeys.h"

#include <QApplication>
#include <QLabel>

#include <functional>

using namespace vx;
using vx::testing::day;

namespace {

using namespace vxtest_irsaliye;

// Adds what the invoicing tests need on top of the shared waybill fixture. FaturaGecis1Click
// returns a flag and not the invoice form it opens, so that form has to be searched for among the
// application's widgets.
class Irsaliye : public IrsaliyeBelgesi {
public:
    // The form's invoice form, if one opened.
    Turetimhar* faturaFormu()
    {
        // Returns the first match, and allWidgets has no defined order, so with two invoice forms
        // open the choice would be arbitrary. Tests that open several therefore close them in
        // between.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<Turetimhar*>(w)) return f;
        return nullptr;
    }
    // Deletes until the search finds no more. The delete has to be immediate: after deleteLater
    // the widget would still be found and the loop would not end.
    void faturaFormlariniKapat()
    {
        while (Turetimhar* f = faturaFormu()) delete f;
    }
    // Invoices the waybill shown, answering the question with Yes.
    bool faturalastir()
    {
        // Texts recorded earlier are dropped, so whatever the caller reads afterwards comes from
        // the invoicing itself.
        dialogs.clear();
        dialogs.answer(mrYes);
        return irs->FaturaGecis1Click();
    }
};

// --- Opening and defaults ----------------------------------------------------------------------

TEST_F(Irsaliye, ANewSalesWaybillStartsWithTheSessionDateTheDepotAndTheLocalCurrency)
{
    yeniIrs("Satış");
    const auto b = [this](const char* a) { return irs->irsm.FieldByName(a).asString(); };
    EXPECT_TRUE(irs->YeniFis);
    EXPECT_GT(irs->irsm.FieldByName("FISNO").asFloat(), 0);
    EXPECT_EQ(irs->irsm.FieldByName("TARIH").asDateTime(), session().OturumTarihi);
    EXPECT_EQ(b("DEPOKOD"), "D1");
    EXPECT_EQ(b("DOVKOD"), "TL");
    EXPECT_EQ(b("FISTURU"), "Satış");
    EXPECT_EQ(b("GC"), "C");
    EXPECT_EQ(b("KODU"), "");
    // The due date stays empty until an account is chosen, because it is worked out from that
    // account's payment days.
    EXPECT_TRUE(irs->irsm.FieldByName("FVADE").isNull());
    EXPECT_EQ(irs->irsm.FieldByName("FATFISNO").asFloat(), 0);
    EXPECT_EQ(irs->stokhar.RecordCount(), 0);
    EXPECT_TRUE(irs->FaturaKilidi);
    EXPECT_EQ(irs->ModulKodu, "M_IRSALIYE");

    // A new line takes the header's values and the defaults.
    bas("LOTNO", "L1");
    bas("PKODU", "P1");
    // Both header values have to be set before this call, since the line copies them at the moment
    // it is appended.
    irs->stokhar.Append();
    const auto s = [this](const char* a) { return irs->stokhar.FieldByName(a).asString(); };
    // IFISNO ties the line to its waybill. FISNO stays 0 until an invoice takes the line over, so
    // the two links can be told apart.
    EXPECT_EQ(irs->stokhar.FieldByName("IFISNO").asFloat(), irs->irsm.FieldByName("FISNO").asFloat());
    EXPECT_EQ(irs->stokhar.FieldByName("FISNO").asFloat(), 0);
    EXPECT_GT(irs->stokhar.FieldByName("REFNO").asFloat(), 0);
    EXPECT_EQ(irs->stokhar.FieldByName("MIKTAR").asFloat(), 1);
    EXPECT_EQ(irs->stokhar.FieldByName("BCARPAN").asFloat(), 1);
    EXPECT_EQ(irs->stokhar.FieldByName("KDV").asInteger(), 18);
    EXPECT_EQ(irs->stokhar.FieldByName("FIYAT").asFloat(), 0);
    for (const char* a : {"GARANTI", "HASARLI"}) EXPECT_EQ(s(a), "H") << a;
    EXPECT_EQ(s("GC"), "C");
    EXPECT_EQ(s("DEPOKOD"), "D1");
    EXPECT_EQ(s("LOTNO"), "L1");
    EXPECT_EQ(s("PKODU"), "P1");
    EXPECT_EQ(s("DOVKOD"), "TL");
    EXPECT_EQ(s("MD"), "M");
    // The line has no item yet, so it is dropped and not posted.
    irs->stokhar.Cancel();
}

TEST_F(Irsaliye, TheServiceSlipsWaybillCarriesItsAccountDateAndSlip)
{
    auto* f = new Tfirsaliye;
    irs = f;
    // The kind, the mode and the slip's values all have to be set before MasterShow, which creates
    // the new record from them.
    f->FisTuruAdi = "Satış";
    f->YeniKayitModu = true;
    f->ServisFisNo = 77;
    f->ServisCariKodu = "C1";
    f->ServisTarihi = day(2024, 3, 10);
    f->SabitFiltre = "FISTURU='Satış'";
    f->MasterShow();
    // An ASSERT, because the checks below read the new record and would say nothing if the form
    // had opened on something else.
    ASSERT_EQ(f->irsm.State(), DataSetState::Insert);
    EXPECT_EQ(f->irsm.FieldByName("KODU").asString(), "C1");
    for (const char* a : {"TARIH", "FVADE", "SEVKTAR"}) EXPECT_EQ(f->irsm.FieldByName(a).asDateTime(), day(2024, 3, 10)) << a;
    EXPECT_EQ(f->irsm.FieldByName("AFIS").asFloat(), 77);
}

TEST_F(Irsaliye, AWaybillToShowThatIsNotThereSaysSoAndTheFormCloses)
{
    auto* f = new Tfirsaliye;
    irs = f;
    f->FisTuruAdi = "Satış";
    // No waybill has this number, so MasterShow gives the message and leaves the form hidden
    // instead of opening on an empty record.
    f->GosterFisNo = 999;
    f->SabitFiltre = "FISTURU='Satış'";
    f->MasterShow();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt bulunamadı"});
    EXPECT_FALSE(f->isVisible());

    // The counterpart with a number that exists: no message, and both stored lines are loaded.
    // Without the clear, the text from the first form would still be in the list.
    dialogs.clear();
    auto* g = new Tfirsaliye;
    g->FisTuruAdi = "Satış";
    g->GosterFisNo = 500;
    g->SabitFiltre = "FISTURU='Satış'";
    g->MasterShow();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(g->irsm.FieldByName("FISNO").asFloat(), 500);
    EXPECT_EQ(g->stokhar.RecordCount(), 2);
    // This form was not handed to irs, so the test has to delete it itself.
    delete g;
}

TEST_F(Irsaliye, TheListShowsOnlyTheKindWithinTheCallersCondition)
{
    irsaliye(501, "Alış", "A-1", "C1");
    irsaliye(502, "Satış", "IRS-2", "C1");
    delete irs.data();
    // Of the three stored waybills 501 is of another kind, which leaves 500 and 502 for the list.
    irs = irsaliyeAc("Satış", false, false, QString(), QString(), nullptr);
    ASSERT_TRUE(irs);
    QStringList fisler;
    DataSet& q = *irs->qry;
    for (q.First(); !q.Eof(); q.Next()) fisler << q.FieldByName("FISNO").asString();
    // Sorted because the contents matter here, not the order in which the list returns them.
    fisler.sort();
    EXPECT_EQ(fisler, QStringList({"500", "502"}));
    delete irs.data();
    // The caller's condition is added to the kind: 500 is a sale as well, yet the form has to
    // stand on 502.
    irs = irsaliyeAc("Satış", false, false, "FISNO=502", "1", nullptr);
    ASSERT_TRUE(irs);
    EXPECT_EQ(irs->irsm.FieldByName("FISNO").asFloat(), 502);
}

// --- Header rules -------------------------------------------------------------------------------

TEST_F(Irsaliye, TheAccountSetsAnEmptyDueDateFromItsPaymentDays)
{
    // C2 has no payment days and C3 has a negative number, the two special cases beside C1, which
    // has normal ones.
    insert("KART", {{"KODU", "C2"}, {"FIRMA", "Valörsüz"}});
    insert("KART", {{"KODU", "C3"}, {"FIRMA", "Eksi"}, {"VALOR", -5}});
    yeniIrs();
    // The date must be there before the account, as the due date is counted from it: 5 March plus
    // 30 days is 4 April.
    bas("TARIH", day(2024, 3, 5));
    irs->irsm.FieldByName("KODU").setValue("C1");
    EXPECT_EQ(irs->irsm.FieldByName("FVADE").asDateTime(), day(2024, 4, 4));
    irs->irsm.FieldByName("KODU").setValue("C2"); // a due date already set stays
    EXPECT_EQ(irs->irsm.FieldByName("FVADE").asDateTime(), day(2024, 4, 4));
    // The rule fills an empty due date and leaves a set one alone, so the field is emptied before
    // the next account is tried.
    bas("FVADE", QVariant());
    irs->irsm.FieldByName("KODU").setValue("C2");
    // Without payment days the due date becomes the session's date, not the waybill's own.
    EXPECT_EQ(irs->irsm.FieldByName("FVADE").asDateTime(), session().OturumTarihi);
    bas("FVADE", QVariant());
    irs->irsm.FieldByName("KODU").setValue("C3");
    // Negative payment days leave the field empty and do not produce a date before the waybill's.
    EXPECT_TRUE(irs->irsm.FieldByName("FVADE").isNull());
}

TEST_F(Irsaliye, ADocumentNumberEndingInADashTakesTheNextOfItsKind)
{
    irsaliye(510, "Satış", "A-7", "C1");
    irsaliye(511, "Satış", "A-12", "C1");
    // A higher number under another kind. It must not count, so "A-" continues after 12 with A-13
    // and not with A-41. That 12 beats 7 also shows a comparison by number, since as text "7"
    // would come last.
    irsaliye(512, "Alış", "A-40", "C1");
    yeniIrs();
    Field& evrak = irs->irsm.FieldByName("EVRAKNO");
    evrak.setValue("A-");
    EXPECT_EQ(evrak.asString(), "A-13");
    evrak.setValue("-"); // no prefix: after the highest number behind a "-" of any "Satış" waybill
    EXPECT_EQ(evrak.asString(), "13");
    // Size - 1 nines and a dash fill the column completely. There is no room for another digit, so
    // the text stays as typed instead of being cut off.
    const QString dolu = QString(evrak.Size - 1, u'9') + "-";
    evrak.setValue(dolu);
    EXPECT_EQ(evrak.asString(), dolu);
}

TEST_F(Irsaliye, TheKindSetsTheDirection)
{
    yeniIrs("Alış");
    EXPECT_EQ(irs->irsm.FieldByName("GC").asString(), "G");
    const struct {
        const char* tur;
        const char* gc;
    } cases[] = {{"Satış", "C"},          {"İade alınan", "G"}, {"Üretim işlem", "C"}, {"Numune giriş", "G"},
                 {"Başka bir tür", "G"}, {"Depo Transfer", "C"}, {"Bilinmeyen", "C"}};
    // The kind is changed repeatedly on the same unsaved record, so the direction has to follow
    // each change and not just the first choice.
    for (const auto& c : cases) {
        irs->irsm.FieldByName("FISTURU").setValue(c.tur);
        EXPECT_EQ(irs->irsm.FieldByName("GC").asString(), c.gc) << c.tur;
    }
}

// --- Line rules -----------------------------------------------------------------------------------

TEST_F(Irsaliye, LineRulesCheckTheWaybillsCodesAndFillTheItemName)
{
    // B1 is entered under BOYLER and R1 under BRULOR; the assignments to MODEL and URUN below pass
    // because each finds its code.
    insert("OKOD", {{"FALAN", "BOYLER"}, {"OKOD", "B1"}});
    insert("OKOD", {{"FALAN", "BRULOR"}, {"OKOD", "R1"}});
    // Set before the form is opened. With it on, choosing the item also writes the item's name,
    // "Vida", into ACIKLAMA.
    param("IRSSTACIK", "E");
    irsAc(500);
    irs->stokhar.First();
    irs->stokhar.Edit();
    irs->stokhar.FieldByName("STOKKOD").setValue("S1");
    EXPECT_EQ(irs->stokhar.FieldByName("ACIKLAMA").asString(), "Vida");
    irs->stokhar.FieldByName("MODEL").setValue("B1");
    irs->stokhar.FieldByName("URUN").setValue("R1");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    for (const char* a : {"MODEL", "URUN"}) {
        dialogs.answer(mrNo); // no new card
        // Answering No raises SilentAbort from the assignment itself, so an unknown code is
        // stopped before the line is posted.
        EXPECT_THROW(irs->stokhar.FieldByName(a).setValue("R1-YOK"), SilentAbort) << a;
    }
    // A unit the item does not have is refused at post.
    irs->IcGuncelleme = true;
    // While IcGuncelleme is set the assignment passes without a refusal, so it is Post that meets
    // the unknown unit.
    irs->stokhar.FieldByName("BIRIM").setValue("PAKET");
    irs->IcGuncelleme = false;
    dialogs.answer(mrNo);
    EXPECT_THROW(irs->stokhar.Post(), SilentAbort);
    irs->stokhar.Cancel();
}

TEST_F(Irsaliye, TheQuantityWarningComesOnlyOnASale)
{
    param("STK_BAKIYE_KONT", "E");
    for (const char* tur : {"Satış", "Konsinye çıkış"}) {
        SCOPED_TRACE(tur);
        yeniIrs(tur);
        irs->stokhar.Append();
        // The values go in with IcGuncelleme set, and the recorded texts are cleared before the
        // rule is called. A message counted afterwards can therefore only come from leaving the
        // quantity column.
        irs->IcGuncelleme = true;
        irs->stokhar.FieldByName("STOKKOD").setValue("S1");
        irs->stokhar.FieldByName("BIRIM").setValue("ADET");
        irs->stokhar.FieldByName("MIKTAR").setValue(5);
        irs->IcGuncelleme = false;
        dialogs.clear();
        irs->kurallar.sutundanCikildi("MIKTAR");
        // Both kinds are given the same item and quantity, so the kind alone decides whether the
        // warning appears.
        if (QString(tur) == "Satış") EXPECT_EQ(dialogs.texts().size(), 1);
        else EXPECT_TRUE(dialogs.texts().isEmpty());
        irs->stokhar.Cancel();
    }
}

// --- Save refusals -------------------------------------------------------------------------------

struct Ret {
    const char* name;
    // Run after the waybill has been opened, to spoil one thing in the form or in the database
    // before the save is tried.
    std::function<void()> hazirla;
    // May contain %1 for a column's display label, which can be looked up only when the form is
    // open.
    QString mesaj;
    bool ekranAlani = false; // the base form's check of the screen's required fields: its text alone
};

TEST_F(Irsaliye, EachRefusalShowsItsTextThenTheSaveFailedAndWritesNothing)
{
    // This waybill occupies document number IRS-9, which one of the cases below then tries to use
    // a second time.
    irsaliye(520, "Satış", "IRS-9", "C1");
    // Taken after the setup and compared after each refusal, so a save that writes part of its
    // rows before refusing is noticed.
    const QString once = yazilanlar();
    const Ret cases[] = {
        {"faturalı", [this] { bas("FATFISNO", 100); }, "Bu irsaliye faturalaştırılmış değişiklik yapılamaz"},
        {"dönem dışı", [this] { bas("TARIH", day(2023, 12, 31)); }, "Dönem dışı, işlem yapamazsınız"},
        {"depo boş", [this] { bas("DEPOKOD", ""); }, "Eksik bilgi girdiniz (Depo Kodu)", true},
        {"fiş no sıfır", [this] { bas("FISNO", 0); }, "Eksik bilgi girdiniz"},
        {"cari boş", [this] { bas("KODU", " "); }, "Eksik bilgi girdiniz"},
        {"aynı depo", [this] { bas("DEPOKODK", "D1"); }, "Depo kodları aynı olamaz"},
        {"evrak no", [this] { bas("EVRAKNO", "IRS-9"); }, "Aynı evrak no mevcut"},
        {"tür yok", [this] { db().exec("DELETE FROM STKFISTIP WHERE FISNO='04'"); }, "Fiş türünü düzeltiniz"},
        {"satırsız",
         [this] {
             irs->IcGuncelleme = true;
             while (!irs->stokhar.IsEmpty()) irs->stokhar.Delete();
             irs->IcGuncelleme = false;
         },
         "Hareket girilmemiş"},
        {"para birimi boş", [this] { satirDegistir(1, "DOVKOD", ""); }, "Stok hareket bilgilerinde eksik var"},
        {"miktar sıfır", [this] { satirDegistir(0, "MIKTAR", 0); }, "Stok hareket bilgilerinde eksik var"},
        // The second line's item has no card (the first line's has): the question for it alone.
        {"stok kartı yok", [this] { satirDegistir(1, "STOKKOD", "S9"); }, "S9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"},
        {"proje yok", [this] { satirDegistir(0, "PRJNO", 42); }, "Proje no bulunamadı"},
        {"boş geçilemez", [this] { param("IRSHNOTNULL", "YOKBOYLE;PKODU"); },
         "\"%1\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."},
    };
    for (const Ret& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the waybill again for each case discards what the case before changed in the
        // form.
        irsAc(500);
        c.hazirla();
        QString mesaj = c.mesaj;
        if (mesaj.contains("%1")) mesaj = mesaj.arg(irs->stokhar.FieldByName("PKODU").DisplayLabel);
        EXPECT_EQ(kaydet(), RecordCycle::Result::Refused);
        // Two texts are expected, the reason and then the notice that nothing was saved. The base
        // form's check of required fields shows its reason alone.
        EXPECT_EQ(dialogs.texts(), c.ekranAlani ? QStringList{mesaj} : QStringList({mesaj, kKayitOlmadi}));
        // The form stays in edit, so the user can correct the entry and save again.
        EXPECT_EQ(irs->irsm.State(), DataSetState::Edit);
        EXPECT_EQ(yazilanlar(), once);
        irs->btncancel->click();
        param("IRSHNOTNULL", "");
        // Cancelling undoes changes in the form, not those made in the database. The kind is
        // deleted and inserted again for each case, which works whether or not the case had
        // removed it and cannot leave it there twice.
        db().exec("DELETE FROM STKFISTIP WHERE FISNO='04'");
        insert("STKFISTIP", {{"FISNO", "04"}, {"FISKOD", "Satış"}});
    }
}

TEST_F(Irsaliye, TheBlockModeBalanceCountsTheWaybillsLinesTogetherAndItsOwnStoredLinesNot)
{
    param("STK_BAKIYE_KONT", "E");
    // 4 in stock; the waybill's stored lines (3) are not counted against it.
    insert("STOKHAR", {{"REFNO", 901}, {"FISNO", 90}, {"IFISNO", 0}, {"REFNOK", 0}, {"FISTURU", "Alış"}, {"GC", "G"},
                       {"STOKKOD", "S1"}, {"DEPOKOD", "D1"}, {"MIKTAR", 4}, {"BCARPAN", 1}});
    // The lines of invoice 100 would count in the balance too; without them the stock is exactly
    // the 4 entered above.
    db().exec("DELETE FROM STOKHAR WHERE FISNO=100");
    irsAc(500);
    // The stored lines come to 3, and only 4 are in stock. If the waybill's own lines were counted
    // as already gone, 1 would be left and this save would be refused.
    kaydedildi();
    irsAc(500);
    satirDegistir(1, "MIKTAR", 3); // 2 + 3 > 4, each alone fits
    const QString once = yazilanlar();
    EXPECT_EQ(kaydet(), RecordCycle::Result::Refused);
    // The message holds more than this sentence, so the test looks for the sentence within it.
    EXPECT_TRUE(dialogs.texts().join(" ").contains("Eksi bakiye veriyor.")) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(yazilanlar(), once);
}

// --- What a save writes ----------------------------------------------------------------------------

TEST_F(Irsaliye, ASaveAlignsTheLinesWithTheHeaderAndRecomputesTheTotals)
{
    irsAc(500);
    // Changed in the header alone; after the save the stored line must carry the new date as well.
    bas("TARIH", day(2024, 3, 20));
    bas("LOTNO", "LOT-H");
    insert("STOKLOT", {{"STOKKOD", "S1"}, {"LOTNO", "LOT-H"}});
    insert("STOKLOT", {{"STOKKOD", "S1"}, {"LOTNO", "LOT-S"}});
    // The second line gets a lot of its own. The save passes the header's lot to the line that has
    // none and must leave LOT-S as it is.
    satirDegistir(1, "LOTNO", "LOT-S");
    kaydedildi();
    // FISNO is still 0 in both rows: saving a waybill links its lines through IFISNO and does not
    // make them part of an invoice.
    EXPECT_EQ(rows("SELECT REFNO, IFISNO, FISNO, GC, FISTURU, KODU, DEPOKOD, KAYNAK, LOTNO FROM STOKHAR WHERE IFISNO=500 "
                   "ORDER BY REFNO"),
              QStringList({"5001|500|0|C|Satış|C1|D1|I|LOT-H", "5002|500|0|C|Satış|C1|D1|I|LOT-S"}));
    EXPECT_EQ(value("SELECT TARIH FROM STOKHAR WHERE REFNO=5001").toDateTime().date(), QDate(2024, 3, 20));
    // 2 × 50 + 30 = 130 and 18 % VAT.
    EXPECT_DOUBLE_EQ(value("SELECT GENTOP FROM IRSM WHERE FISNO=500").toDouble(), 153.4);
    EXPECT_FALSE(value("SELECT TAKIPREFNO FROM IRSM WHERE FISNO=500").toString().trimmed().isEmpty());
    EXPECT_EQ(count("CARIHAR"), 0) << "a waybill posts no account movement";
    EXPECT_EQ(irs->KaydedilenFisNo, 500);
    EXPECT_TRUE(irs->SahipYenile);
}

// Lines typed into the waybill's grid with the keys go with it.
TEST_F(Irsaliye, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    irsAc(500);
    irs->resize(1000, 600);
    // The lines are typed with the keyboard, so the grid has to be laid out and on screen before
    // keys are sent to it.
    irs->show();
    DataGrid& g = *irs->DBGrid2;
    // The count is compared as a difference, so the check does not depend on how many rows the
    // grid shows at the start.
    const int shown = g.model()->rowCount();
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "4"}, {"BIRIM", "ADET"}, {"FIYAT", "25"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S1"}, {"MIKTAR", "6"}, {"BIRIM", "ADET"}, {"FIYAT", "10"}}));
    EXPECT_EQ(g.model()->rowCount(), shown + 2);
    kaydedildi();
    // The stored lines have quantities 2 and 1, so 4 and 6 select just the two typed ones. The
    // account code was not typed; the save supplies it from the header.
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, FIYAT, KODU FROM STOKHAR WHERE IFISNO=500 AND MIKTAR IN (4, 6) ORDER BY MIKTAR"),
              (QStringList{"S1|4|25|C1", "S1|6|10|C1"}));
}

TEST_F(Irsaliye, ATransfersCounterpartsWithTheirSerialsStayOneSetAfterASecondSave)
{
    irsaliye(530, "Depo Transfer", "DT-1", "C1", "D2");
    irsSatir(5301, 530, "S1", 2, 0, "Depo Transfer");
    irsSatir(5302, 530, "S1", 1, 0, "Depo Transfer");
    // The serials match the quantities, two for the line of 2 and one for the line of 1, since a
    // mismatch can be refused.
    insert("STOKHAR_SNO", {{"STHARREFNO", 5301}, {"SERINO", "SN-1"}});
    insert("STOKHAR_SNO", {{"STHARREFNO", 5301}, {"SERINO", "SN-2"}});
    insert("STOKHAR_SNO", {{"STHARREFNO", 5302}, {"SERINO", "SN-3"}});
    // The first pass creates the counterpart lines. The second must end with the same set, not
    // with another one added to it.
    for (int tur = 0; tur < 2; ++tur) {
        SCOPED_TRACE(tur);
        irsAc(530, "Depo Transfer");
        kaydedildi();
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=530").toInt(), 4);
        // A counterpart names its source line in REFNOK, has the two depots swapped and runs in
        // the opposite direction, so goods leaving D1 arrive in D2.
        EXPECT_EQ(rows("SELECT REFNOK, DEPOKOD, DEPOKODK, GC, MIKTAR FROM STOKHAR WHERE IFISNO=530 AND REFNOK<>0 "
                       "ORDER BY REFNOK"),
                  QStringList({"5301|D2|D1|G|2", "5302|D2|D1|G|1"}));
        EXPECT_EQ(rows("SELECT H.REFNOK, N.SERINO FROM STOKHAR_SNO N JOIN STOKHAR H ON H.REFNO=N.STHARREFNO "
                       "WHERE H.REFNOK<>0 ORDER BY N.SERINO"),
                  QStringList({"5301|SN-1", "5301|SN-2", "5302|SN-3"}));
        // Three serials on the source lines and the same three on the counterparts; copies left
        // from the first save would push this above 6.
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR_SNO").toInt(), 6);
    }
}

TEST_F(Irsaliye, APurchaseWaybillUpdatesTheItemsPricesByTheParameters)
{
    insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"GIRFIYAT", 7},
                    {"GIRPCNS", "TL"}, {"SATFIYAT", 9}, {"SATPCNS", "TL"}, {"ALISKATSAYI3", "1.5"}});
    insert("STOKBIRIM", {{"STOKKOD", "S2"}, {"BIRIM", "ADET"}, {"BCARPAN", 1}});
    db().exec("UPDATE STOK SET GIRFIYAT=5, ALISKATSAYI3='0' WHERE STOKKOD='S1'");
    irsaliye(540, "Alış", "A-540", "C1");
    irsSatir(5401, 540, "S1", 1, 0, "Alış");
    // S2 is bought at 20, so its purchase price rises from 7 to 20 and its sale price becomes 20 ×
    // 1.5 = 30. The line for S1 has price 0, which must not replace the stored purchase price of
    // 5.
    irsSatir(5402, 540, "S2", 1, 20, "Alış");
    param("AFIYATDEGIRS", "E");
    param("SATFIYATDEGORAN", "E");
    irsAc(540, "Alış");
    kaydedildi();
    EXPECT_EQ(rows("SELECT STOKKOD, GIRFIYAT, GIRPCNS, SATFIYAT FROM STOK ORDER BY STOKKOD"),
              QStringList({"S1|5|TL|118", "S2|20|TL|30"}));
}

// --- Delete ------------------------------------------------------------------------------------------

TEST_F(Irsaliye, AnInvoicedWaybillIsDeletedOnlyOnceItsInvoiceIsGone)
{
    db().exec("UPDATE IRSM SET FATFISNO=100 WHERE FISNO=500");
    // A service slip that points to the waybill; deleting the waybill has to release it again.
    insert("ARZ", {{"AFIS", 60}, {"IREFNO", 500}, {"AKTAR", "E"}});
    irsAc(500);
    dialogs.answer(mrYes);
    irs->btniptal->click();
    // The first text is the delete's own question, answered with Yes, so the refusal is looked for
    // in second place.
    EXPECT_EQ(dialogs.texts().mid(1, 1), QStringList{"İrsaliye faturalaştırılmış iptal edilemez"});
    EXPECT_EQ(count("IRSM"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=500").toInt(), 2);

    // The invoice row is removed while the waybill keeps FATFISNO 100. That the delete now goes
    // through shows it depends on the invoice being there, not on the stored number.
    db().exec("DELETE FROM STKFIS WHERE FISNO=100");
    insert("STOKHAR_SNO", {{"STHARREFNO", 5001}, {"SERINO", "SN-9"}});
    irsAc(500);
    dialogs.answer(mrYes);
    irs->btniptal->click();
    EXPECT_EQ(count("IRSM"), 0) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=500").toInt(), 0);
    EXPECT_EQ(count("STOKHAR_SNO"), 0);
    EXPECT_EQ(rows("SELECT IREFNO, COALESCE(AKTAR,'') FROM ARZ"), QStringList{"0|"});
    // The delete leaves one log row, which identifies the waybill by its old number; the text
    // checked next keeps kind, date and account, since the record itself is gone.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE FROM LOGBILGI"), QStringList{"SERIRSM|D|OLDFISNO=500"});
    EXPECT_EQ(value("SELECT BILGI FROM LOGBILGI").toString(), "FişTür: Satış,Tarih: 01.03.2024,Müş.K: C1");
    // Back to 0 because no saved waybill remains, while SahipYenile still asks the owner to
    // refresh.
    EXPECT_EQ(irs->KaydedilenFisNo, 0);
    EXPECT_TRUE(irs->SahipYenile);
    EXPECT_EQ(count("YKILIT"), 0);
}

// --- Lines from other documents --------------------------------------------------------------------

TEST_F(Irsaliye, SatirEkleIrsaliyeAlignsTheHeaderOnEachCallAndKeepsEachLinesValues)
{
    insert("KART", {{"KODU", "C2"}, {"FIRMA", "İkinci"}});
    insert("TEKPROJE", {{"PRJNO", 3}, {"PRJKOD", "PRJ-3"}});
    yeniIrs();
    // Emptied so that the depot found in the header later can only have come from an added line.
    bas("DEPOKOD", "");
    const QDateTime t = session().OturumTarihi;
    // Builds the header and line values another document would pass. The parameters are what
    // differs between the calls; the rest is fixed, so a difference found later comes from them.
    const auto ekle = [&](const QString& kodu, const QString& evrak, double miktar, double fiyat, double prj,
                          const QString& siphno) {
        const FieldMap baslik{{"FISTURU", "Satış"},   {"GORUSNO", 12},          {"TARIH", t},
                              {"SIPTARIH", day(2024, 3, 1)}, {"FVADE", day(2024, 4, 1)}, {"FTARIH", t},
                              {"SEVKTAR", day(2024, 3, 2)},  {"EVRAKNO", evrak},       {"KODU", kodu},
                              {"ADRESKOD", "AD1"},           {"SIPVEREN", "C2"},       {"TAKIPREFNO", "TK-1"},
                              {"ACIKLAMA", "Sipariş açıklaması"}, {"PKODU", "P1"},     {"ODEMESEKLI", "Peşin"},
                              {"FISACIK", "Uzun"},           {"FKDV", 18},             {"SIPNO", "SIP-" + evrak}};
        const FieldMap satir{{"STOKKOD", "S1"}, {"DEPOKOD", "D2"},    {"STBARKOD", "BRK"}, {"BIRIM", "ADET"},
                             {"DOVKOD", "TL"},  {"BCARPAN", 1},       {"MIKTAR", miktar},  {"FIYAT", fiyat},
                             {"DOVKUR", 1},     {"KDV", 18},          {"ISKONTO", 5},      {"ACIKLAMA", "satır"},
                             {"KDVDAH", "H"},   {"PRJNO", prj},       {"GARANTI", "H"},    {"SIPHNO", siphno}};
        return irs->SatirEkleIrsaliye({baslik, satir});
    };
    EXPECT_TRUE(ekle("C1", "E-1", 2, 40, 0, "71"));
    EXPECT_TRUE(ekle("C2", "E-2", 3, 25, 3, ""));
    const auto b = [this](const char* a) { return irs->irsm.FieldByName(a).asString(); };
    // The second call overwrites the header's account and document number with its own, so the
    // last document added decides them.
    EXPECT_EQ(b("KODU"), "C2");
    EXPECT_EQ(b("EVRAKNO"), "E-2");
    EXPECT_EQ(b("SIPNO"), "SIP-E-2");
    EXPECT_EQ(b("DEPOKOD"), "D2"); // the header had none
    EXPECT_EQ(b("FISACIK"), "Uzun");
    EXPECT_EQ(b("ODEMESEKLI"), "Peşin");
    EXPECT_EQ(irs->irsm.FieldByName("GORUSNO").asFloat(), 12); // the activity that made it
    EXPECT_EQ(irs->irsm.FieldByName("FVADE").asDateTime(), day(2024, 4, 1));
    ASSERT_EQ(irs->stokhar.RecordCount(), 2);
    irs->stokhar.First();
    const auto s = [this](const char* a) { return irs->stokhar.FieldByName(a).asString(); };
    EXPECT_EQ(s("MIKTAR"), "2");
    EXPECT_EQ(s("FIYAT"), "40");
    EXPECT_EQ(s("ISKONTO"), "5");
    EXPECT_EQ(s("SIPHNO"), "71");
    EXPECT_EQ(s("STBARKOD"), "BRK");
    // A project number of 0 means no project, and the line may hold it as 0 or as NULL.
    EXPECT_TRUE(irs->stokhar.FieldByName("PRJNO").isNull() || irs->stokhar.FieldByName("PRJNO").asFloat() == 0);
    irs->stokhar.Next();
    EXPECT_EQ(s("MIKTAR"), "3");
    EXPECT_EQ(s("FIYAT"), "25");
    EXPECT_EQ(s("PRJNO"), "3");
    // Adding lines saves nothing: the waybill is still a new record, and the totals and the save
    // are left to the caller.
    EXPECT_EQ(irs->irsm.State(), DataSetState::Insert);

    // The caller then totals and saves.
    irs->faturaHesapla();
    kaydedildi();
    EXPECT_EQ(rows("SELECT KODU, EVRAKNO, DEPOKOD FROM IRSM WHERE EVRAKNO='E-2'"), QStringList{"C2|E-2|D2"});
    // Both lines are stored under C2, although the first was added for C1, because the save aligns
    // the lines with the header.
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE KODU='C2' AND KAYNAK='I'").toInt(), 2);
}

// --- Invoicing -----------------------------------------------------------------------------------

TEST_F(Irsaliye, InvoicingRefusesATransferAnInvoicedAndAnUnsavedWaybill)
{
    // The kind is an ordinary sale; the second depot, D2, is what makes this a movement between
    // depots.
    irsaliye(550, "Satış", "IRS-55", "C1", "D2");
    irsSatir(5501, 550, "S1", 1, 10);
    const QString once = yazilanlar();
    irsAc(550);
    // Invoicing starts from browse. Left in edit, the form would answer that it must be saved
    // first, and the check meant here would not be reached.
    irs->btncancel->click();
    dialogs.clear();
    EXPECT_FALSE(irs->FaturaGecis1Click());
    EXPECT_EQ(dialogs.texts(), QStringList{"Depolar arası hareket faturalaştırılamaz"});

    irsAc(500);
    EXPECT_FALSE(irs->FaturaGecis1Click()); // shown in edit
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    irs->btncancel->click();
    dialogs.clear();
    // With every other condition met the question is asked, and No has to end it with nothing
    // written.
    dialogs.answer(mrNo);
    EXPECT_FALSE(irs->FaturaGecis1Click());
    EXPECT_EQ(dialogs.texts(), QStringList{"Faturalaştırmak istediğinize emin misiniz"});
    EXPECT_EQ(yazilanlar(), once);

    // Set directly in the database, so the form must be opened again to load the link before it
    // can refuse.
    db().exec("UPDATE IRSM SET FATFISNO=100 WHERE FISNO=500");
    irsAc(500);
    irs->btncancel->click();
    dialogs.clear();
    EXPECT_FALSE(irs->FaturaGecis1Click());
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu irsaliye faturalaştırılmış"});
    EXPECT_EQ(count("STKFIS"), 1);
}

// The invoice needs the insert right of its own kind's form, asked before anything is written.
TEST_F(Irsaliye, InvoicingNeedsTheInsertRightOfTheInvoicesKind)
{
    const struct {
        const char *tur, *modul;
    } cases[] = {{"Satış", "M_FAT_SATIS"}, {"Alış", "M_FAT_ALIS"}};
    double fisno = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tur);
        ++fisno;
        irsaliye(fisno, c.tur, qPrintable("W-" + QString::number(fisno)), "C1");
        irsSatir(fisno * 10 + 1, fisno, "S1", 2, 50, c.tur);
        irsAc(fisno, c.tur);
        // In edit the request would stop at the reminder to save, and the missing right would go
        // untested.
        if (irs->irsm.State() != DataSetState::Browse) irs->btncancel->click();
        const QString once = yazilanlar();
        db().exec("DELETE FROM YETKIH");
        // User 7 is denied inserting in the module of this one invoice kind; the row above clears
        // what the previous case left behind.
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", c.modul}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
        scope.user("7");
        dialogs.clear();
        const bool sonuc = irs->FaturaGecis1Click();
        // The usual user comes back before the first assertion, so the checks and the next case do
        // not run with the restricted one.
        scope.user("99");
        EXPECT_FALSE(sonuc);
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
        EXPECT_EQ(yazilanlar(), once);
        EXPECT_FALSE(faturaFormu());
    }
}

TEST_F(Irsaliye, EachKindBecomesAnInvoiceOfItsCodePostedAsTheInvoicesOwnSave)
{
    // The code expected on the invoice form and the side of the account posting for each kind.
    // Alış posts on side A and Satış on side B, while Numune çıkış becomes an invoice without a
    // posting.
    const struct {
        const char *tur, *kod, *ba; // ba: the account's side, "" for no posting
    } cases[] = {{"Alış", "03", "A"},           {"Satış", "04", "B"},          {"İade alınan", "07", "A"},
                 {"İade verilen", "08", "B"},   {"Konsinye giriş", "09", "A"}, {"Konsinye çıkış", "10", "B"},
                 {"Numune çıkış", "12", ""}};
    double fisno = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tur);
        ++fisno;
        irsaliye(fisno, c.tur, qPrintable("W-" + QString::number(fisno)), "C1");
        // Values the invoice has to take over. F-1 becomes its EVRAKNO, while the waybill's own
        // number, W-601 in the first case, moves to IRSNO.
        db().exec("UPDATE IRSM SET FATURANO='F-1', ACIKLAMA='Teslimat', FVADE=:V WHERE FISNO=:F",
                  {{"V", day(2024, 4, 30)}, {"F", fisno}});
        irsSatir(fisno * 10 + 1, fisno, "S1", 2, 50, c.tur);
        irsAc(fisno, c.tur);
        // Saved first, so that GENTOP is calculated and stored; the posted amount is compared with
        // it below.
        kaydedildi();
        const double gentop = value("SELECT GENTOP FROM IRSM WHERE FISNO=:F", {{"F", fisno}}).toDouble();
        ASSERT_TRUE(faturalastir()) << dialogs.texts().join(" | ").toStdString();
        const double fat = value("SELECT FATFISNO FROM IRSM WHERE FISNO=:F", {{"F", fisno}}).toDouble();
        ASSERT_GT(fat, 0);
        // The link and the lines adopted.
        EXPECT_EQ(rows("SELECT FATURANO FROM IRSM WHERE FISNO=:F", {{"F", fisno}}), QStringList{"F-1"});
        EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=:F AND FISNO=:N", {{"F", fisno}, {"N", fat}}).toInt(), 1);
        EXPECT_EQ(rows("SELECT FISTURU, KODU, IRSNO, EVRAKNO, ACIKLAMA FROM STKFIS WHERE FISNO=:N", {{"N", fat}}),
                  QStringList{QString("%1|C1|W-%2|F-1|Teslimat").arg(c.tur).arg(fisno)});
        // The waybill's date is kept in ITARIH, whereas the invoice itself is dated with the
        // session's date.
        EXPECT_EQ(value("SELECT ITARIH FROM STKFIS WHERE FISNO=:N", {{"N", fat}}).toDateTime().date(), QDate(2024, 3, 1));
        EXPECT_EQ(value("SELECT TARIH FROM STKFIS WHERE FISNO=:N", {{"N", fat}}).toDateTime().date(),
                  session().OturumTarihi.date());
        EXPECT_TRUE(irs->imgFatura->isVisibleTo(irs));
        // The invoice form opens on the kind's own code with the waybill's line.
        Turetimhar* f = faturaFormu();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->FisTuruKodu, c.kod);
        EXPECT_EQ(f->stkfis.FieldByName("FISNO").asFloat(), fat);
        EXPECT_EQ(f->stokharu.RecordCount(), 1);
        // Kept as one string so it can be compared after the invoice has been saved from its own
        // form.
        const QString posting =
            rows("SELECT KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CEVRAK, CACIKLAMA, HTARIH, CVADE FROM CARIHAR "
                 "WHERE FISNO=:N",
                 {{"N", fat}})
                .join(" / ");
        if (*c.ba) {
            EXPECT_TRUE(posting.startsWith(QString("C1|%1|").arg(c.ba))) << posting.toStdString();
            EXPECT_DOUBLE_EQ(value("SELECT TUTARTL FROM CARIHAR WHERE FISNO=:N", {{"N", fat}}).toDouble(), gentop);
        } else {
            EXPECT_EQ(posting, "");
        }
        // The invoice's own save writes the same account row.
        dialogs.clear();
        f->btnpost->click();
        ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
        // Invoicing and the invoice form's save each write the account row. Equal strings mean
        // that both produce the same values, and that the second replaces the row instead of
        // adding one.
        EXPECT_EQ(rows("SELECT KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CEVRAK, CACIKLAMA, HTARIH, CVADE FROM CARIHAR "
                       "WHERE FISNO=:N",
                       {{"N", fat}})
                      .join(" / "),
                  posting);
        // Closed before the next case, because the search for an invoice form could otherwise
        // return this one.
        faturaFormlariniKapat();
        // The invoiced waybill refuses a save.
        irsAc(fisno, c.tur);
        EXPECT_EQ(kaydet(), RecordCycle::Result::Refused);
        EXPECT_EQ(dialogs.texts().value(0), "Bu irsaliye faturalaştırılmış değişiklik yapılamaz");
        irs->btncancel->click();
    }
}

TEST_F(Irsaliye, ARefusedLinkLeavesNoInvoiceNoPostingAndNoCounterStep)
{
    irsAc(500);
    // Saved while the period is still open, so the refusal below belongs to the invoicing and not
    // to the waybill.
    kaydedildi();
    const QString once = yazilanlar();
    // The number counters are recorded too: an attempt that fails must not use up an invoice
    // number.
    const QString sayac = rows("SELECT * FROM NOLAR ORDER BY 1").join(",");
    // The period closes between the waybill's save and its invoicing.
    session().DonemBitis = day(2024, 2, 28);
    EXPECT_FALSE(faturalastir());
    // The question answered with Yes is also among the texts, so the reason is searched for and
    // the list is not compared as a whole.
    EXPECT_TRUE(dialogs.texts().contains("Dönem dışı, işlem yapamazsınız")) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(yazilanlar(), once);
    EXPECT_EQ(rows("SELECT * FROM NOLAR ORDER BY 1").join(","), sayac);
    EXPECT_EQ(irs->irsm.State(), DataSetState::Browse);
    EXPECT_TRUE(irs->FaturaKilidi);
    EXPECT_FALSE(faturaFormu());
    EXPECT_EQ(count("YKILIT"), 0);

    // A refusal inside the link's transaction: a line's serial numbers no longer match its quantity.
    session().DonemBitis = day(2024, 12, 31);
    // One serial for a line with quantity 2. This is noticed later than the period, when the link
    // is already being written, so what was written by then has to be rolled back.
    insert("STOKHAR_SNO", {{"STHARREFNO", 5001}, {"SERINO", "SN-X"}});
    irsAc(500);
    irs->btncancel->click();
    const QString once2 = yazilanlar();
    EXPECT_FALSE(faturalastir());
    EXPECT_TRUE(dialogs.texts().join(" ").contains("seri numarası")) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(yazilanlar(), once2);
    EXPECT_EQ(rows("SELECT * FROM NOLAR ORDER BY 1").join(","), sayac);
    EXPECT_EQ(irs->irsm.State(), DataSetState::Browse);
    // Rolling back the database is not enough; the record shown must also lose the invoice number,
    // or the form would treat the waybill as invoiced.
    EXPECT_EQ(irs->irsm.FieldByName("FATFISNO").asFloat(), 0);
    EXPECT_TRUE(irs->FaturaKilidi);
    EXPECT_FALSE(faturaFormu());
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(Irsaliye, DeletingTheInvoiceReleasesTheWaybillAndItsLines)
{
    irsAc(500);
    kaydedildi();
    ASSERT_TRUE(faturalastir()) << dialogs.texts().join(" | ").toStdString();
    // Read before the delete, since afterwards the waybill no longer says which invoice it
    // belonged to.
    const double fat = value("SELECT FATFISNO FROM IRSM WHERE FISNO=500").toDouble();
    Turetimhar* f = faturaFormu();
    ASSERT_TRUE(f);
    dialogs.clear();
    dialogs.answer(mrYes); // the delete's question
    dialogs.answer(mrYes); // "Faturanın irsaliyesi vardır"
    f->btniptal->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM STKFIS WHERE FISNO=:N", {{"N", fat}}).toInt(), 0)
        << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT FATFISNO FROM IRSM WHERE FISNO=500"), QStringList{"0"});
    // The lines survive the invoice: FISNO returns to 0 and IFISNO still names the waybill, which
    // can then be invoiced again.
    EXPECT_EQ(rows("SELECT REFNO, FISNO FROM STOKHAR WHERE IFISNO=500 ORDER BY REFNO"), QStringList({"5001|0", "5002|0"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM CARIHAR WHERE FISNO=:N", {{"N", fat}}).toInt(), 0);
    faturaFormlariniKapat();
}

// --- Two users -------------------------------------------------------------------------------------

TEST_F(Irsaliye, ASecondEditorGetsTheLockMessageAndTheLockGoesWithSaveCancelAndClose)
{
    auto other = firm.connect();
    // User 8 takes the lock through a separate connection, as another workstation would, before
    // the form is opened.
    ASSERT_EQ(tryRecordLock(*other, "IRSM", "500", "8", day(2024, 3, 15)), QString());
    delete irs.data();
    irs = irsaliyeAc("Satış", false, false, "FISNO=500", "1", nullptr);
    ASSERT_TRUE(irs);
    EXPECT_EQ(dialogs.texts(), QStringList{vxtest_stokbelgesi::kKayitKullanimda + "8"});
    // A locked waybill is still shown with its lines, but in browse, so it can be read and not
    // changed.
    EXPECT_EQ(irs->irsm.State(), DataSetState::Browse);
    EXPECT_EQ(irs->stokhar.RecordCount(), 2);
    // The other user's lock is removed by hand; while it was there the form could not have entered
    // edit.
    other->exec("DELETE FROM YKILIT");

    irsAc(500);
    EXPECT_EQ(kilitSayisi(), 1);
    kaydedildi();
    EXPECT_EQ(kilitSayisi(), 0);
    // Entering edit takes the lock again, so each way out, by saving, cancelling or closing, is
    // tested with a lock that was really held.
    irs->btnedit->click();
    EXPECT_EQ(kilitSayisi(), 1);
    irs->btncancel->click();
    EXPECT_EQ(kilitSayisi(), 0);
    irs->btnedit->click();
    irs->close();
    EXPECT_EQ(kilitSayisi(), 0);
}

TEST_F(Irsaliye, TwoUsersInvoicingOneWaybillMakeOneInvoice)
{
    irsAc(500);
    // The save also gives up the lock, which the second form needs in order to open the same
    // waybill normally.
    kaydedildi();
    // The second user's form shows the waybill not yet invoiced.
    QPointer<Tfirsaliye> ikinci = irsaliyeAc("Satış", false, false, "FISNO=500", "1", nullptr);
    ASSERT_TRUE(ikinci);
    ikinci->btncancel->click();
    ASSERT_TRUE(faturalastir()) << dialogs.texts().join(" | ").toStdString();
    faturaFormlariniKapat();
    const int faturalar = count("STKFIS");
    dialogs.clear();
    // The second form loaded the waybill before it was invoiced, so its own data give no reason to
    // refuse and the question is asked. The refusal after Yes has to come from the state in the
    // database.
    dialogs.answer(mrYes);
    EXPECT_FALSE(ikinci->FaturaGecis1Click());
    EXPECT_TRUE(dialogs.texts().contains("Bu irsaliye faturalaştırılmış")) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(count("STKFIS"), faturalar);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CARIHAR").toInt(), 1);
    EXPECT_FALSE(faturaFormu());
    delete ikinci.data();
}

TEST_F(Irsaliye, WaybillsSavedOneAfterTheOtherGetDistinctNumbers)
{
    QList<double> numaralar;
    for (int i = 0; i < 3; ++i) {
        yeniIrs();
        bas("KODU", "C1");
        satirEkle("S1", 1, 10);
        numaralar << irs->irsm.FieldByName("FISNO").asFloat();
        kaydedildi();
    }
    EXPECT_EQ(value("SELECT COUNT(DISTINCT FISNO) FROM IRSM").toInt(), count("IRSM"));
    // Three new waybills and the one the fixture already holds.
    EXPECT_EQ(count("IRSM"), 4);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR").toInt(), count("STOKHAR"));
}

// --- Close, shipment block, system cards --------------------------------------------------------

class Sahip : public QWidget, public BelgeSahibi {
public:
    QList<double> cagrilar;
    QList<bool> yazilanlar;
    bool hata = false;
    void belgeKapandi(double ServisFisNo, bool Yazildi) override
    {
        cagrilar << ServisFisNo;
        yazilanlar << Yazildi;
        // The arguments are recorded before the exception is thrown, so the test can see that a
        // failing owner was called.
        if (hata) throw std::runtime_error("sahip yenilenemedi");
    }
};

TEST_F(Irsaliye, ClosingHandsTheSavedOrDeletedWaybillToTheSlipAndTellsTheOwner)
{
    insert("ARZ", {{"AFIS", 12}, {"KODU", "C1"}, {"IREFNO", 0}});
    // Saving comes first because the second pass deletes waybill 500, which the first one still
    // needs.
    for (bool sil : {false, true}) {
        SCOPED_TRACE(sil);
        // The form holds a pointer to this owner. It is declared inside the loop and outlives the
        // form, which is deleted at the end of each pass.
        Sahip sahip;
        sahip.hata = sil; // a failing owner refresh is ignored
        auto* f = new Tfirsaliye;
        irs = f;
        f->FisTuruAdi = "Satış";
        f->SahipForm = &sahip;
        f->ServisFisNo = 12;
        f->GosterFisNo = 500;
        f->SabitFiltre = "FISTURU='Satış'";
        f->MasterShow();
        ASSERT_EQ(f->irsm.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
        if (sil) {
            dialogs.answer(mrYes);
            f->btniptal->click();
            ASSERT_EQ(count("IRSM"), 0) << dialogs.texts().join(" | ").toStdString();
        } else {
            kaydedildi();
        }
        EXPECT_TRUE(f->close());
        // The slip receives the number of the saved waybill, and 0 once the waybill is deleted, so
        // it does not point to a missing record.
        EXPECT_EQ(rows("SELECT IREFNO FROM ARZ"), QStringList{sil ? "0" : "500"});
        EXPECT_EQ(sahip.cagrilar, QList<double>{12});
        // True in both passes: a delete counts as a change the owner has to hear about, just as a
        // save does.
        EXPECT_EQ(sahip.yazilanlar, QList<bool>{true});
        delete irs.data();
    }
}

TEST_F(Irsaliye, TheShipmentBlockStopsANewSalesWaybillOnly)
{
    db().exec("UPDATE KART SET SEVKENGEL='E' WHERE KODU='C1'");
    irsAc(500);
    kaydedildi(); // a stored waybill is not asked again
    // The same account on a new waybill. The block is checked here because this one is not stored
    // yet.
    yeniIrs();
    bas("KODU", "C1");
    satirEkle("S1", 1, 10);
    EXPECT_EQ(kaydet(), RecordCycle::Result::Refused);
    EXPECT_EQ(dialogs.texts(), QStringList({"Müşterinin sevk engeli vardır, devam edemezsiniz.", kKayitOlmadi}));
    EXPECT_EQ(count("IRSM"), 1);
}

TEST_F(Irsaliye, ASoldWaybillsSerialsBecomeSystemCardsUnderEitherMethod)
{
    // Invoice number and date differ from the waybill's own, so the result shows which of the two
    // a method copies.
    db().exec("UPDATE IRSM SET SEVKTAR=:S, FATURANO='F-77', FTARIH=:F WHERE FISNO=500",
              {{"S", day(2024, 3, 2)}, {"F", day(2024, 3, 5)}});
    insert("STOKHAR_SNO", {{"STHARREFNO", 5002}, {"SERINO", "SN-1"}});
    param("SISAKTAR", "1.Yöntem");
    irsAc(500);
    kaydedildi();
    // The first method numbers the card 01 and takes the invoice's number and its date, 5 March.
    EXPECT_EQ(rows("SELECT SISNO, SERINO, FATNO FROM TEKNIKT WHERE KODU='C1'"), QStringList{"01|SN-1|F-77"});
    EXPECT_EQ(value("SELECT FATTAR FROM TEKNIKT").toDateTime().date(), QDate(2024, 3, 5));
    // Emptied so the second method starts without a card and what is found afterwards is its own
    // work.
    db().exec("DELETE FROM TEKNIKT");
    param("SISAKTAR", "2.Yöntem");
    irsAc(500);
    kaydedildi();
    // The second method uses the serial itself as the card's number and takes the waybill's
    // number, IRS-1, with its date, 1 March.
    EXPECT_EQ(rows("SELECT SISNO, SERINO, FATNO FROM TEKNIKT WHERE KODU='C1'"), QStringList{"SN-1|SN-1|IRS-1"});
    EXPECT_EQ(value("SELECT FATTAR FROM TEKNIKT").toDateTime().date(), QDate(2024, 3, 1));
}

} // namespace
