// The save and delete of a stock document through the form: the checks in their order,
// the postings, the counter lines, the cascade of a delete and the installed-system cards.
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "stockdocs/sistemkarti.h"
#include "stockdocs/tests/stokbelgesi.h"

#include <QToolButton>

#include <functional>

using namespace vx;
using vx::testing::day;

namespace {

using namespace vxtest_stokbelgesi;

// Saves, edits and deletes documents by clicking the form's buttons, then compares the dialog
// texts, the form's state and the stored rows. Tests put records straight into the tables, open
// them with ac(), change columns with bas() or satirDegistir() and save with kaydet() or
// kaydedildi(). A save ends in one of three ways: Refused by a check, Failed while writing, or
// Done. After the first two the tables must be as before and the form must still hold the user's
// values.
const QString kKayitOlmadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

// Adds to the shared document fixture the steps a user takes on the form and text snapshots of
// what a save writes. Form and scripted dialogs are shared state, so opening and saving both clear
// the dialog texts collected so far.
class StokFisKayit : public StokBelgesi {
public:
    // Opens document `fisno` of kind `kind` in edit.
    void ac(double fisno, const QString& kind = "04", const QString& ekran = "0050")
    {
        delete form.data();
        form = furetimharAc(kind, ekran, false, fisno, QString(), false, nullptr);
        ASSERT_TRUE(form);
        // The other steps rely on the form being in edit; if it is not, the dialog texts say why.
        ASSERT_EQ(form->stkfis.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
        // The document's currency: the grand total in it is the account's amount.
        if (form->stkfis.FieldByName("DOVKOD").asString().trimmed().isEmpty()) bas("DOVKOD", "TL");
        dialogs.clear();
    }
    // Sets a header column without the typing rules.
    void bas(const char* alan, const QVariant& v)
    {
        // The flag is always lowered at the end, not put back to its former value, so a call
        // inside a block that raised it leaves it down.
        form->IcGuncelleme = true;
        form->stkfis.FieldByName(alan).setValue(v);
        form->IcGuncelleme = false;
    }
    // Sets a column of line `n` (from 0) as the form itself would, without the line rules.
    void satirDegistir(int n, const char* alan, const QVariant& v)
    {
        DataSet& s = form->stokharu;
        form->IcGuncelleme = true;
        s.setRecNo(n + 1);
        s.Edit();
        s.FieldByName(alan).setValue(v);
        s.Post();
        form->IcGuncelleme = false;
    }
    // Clears the dialogs first, so that texts() afterwards holds only what this save showed. It
    // returns the result unchecked, for tests that expect a refusal or a failure.
    RecordCycle::Result kaydet()
    {
        dialogs.clear();
        form->btnpost->click();
        return form->lastSave();
    }
    // For saves that must succeed. It is void because ASSERT_EQ needs that, and a failure ends
    // only this helper: the calling test goes on.
    void kaydedildi()
    {
        ASSERT_EQ(kaydet(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    }
    // One text per account row, joined with " / ". Sorting by ICINSI puts the invoice's row, F,
    // before the cash payment's row, N; rows of the same ICINSI follow their CREFNO.
    QString cari(const char* kolonlar = "KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, FISNO, CEVRAK, CACIKLAMA, KA, KASAKOD")
    {
        return rows(QStringLiteral("SELECT %1 FROM CARIHAR ORDER BY ICINSI, CREFNO").arg(QLatin1String(kolonlar))).join(" / ");
    }
    // Everything a save writes besides the header, as text.
    QString yazilanlar()
    {
        // The stored lines in full and the posting tables as counts. It is compared before and
        // after a save that must write nothing, so the header is left out and checked separately
        // where it matters.
        return rows("SELECT REFNO, FISNO, STOKKOD, MIKTAR, COALESCE(REFNOK,0) FROM STOKHAR ORDER BY REFNO").join(",")
               + " #" + QString::number(count("CARIHAR")) + QString::number(count("KASAH")) + QString::number(count("BANKAH"))
               + QString::number(count("STOKHAR_SNO")) + QString::number(count("TEKNIKT"));
    }
};

// --- Refusals --------------------------------------------------------------------------------------

struct Ret {
    const char* name;
    // Run after the document is open in edit, so that it can spoil the form, the parameters or the
    // tables just before the save.
    std::function<void()> hazirla;
    // May hold %1, which the test fills with a field's label once a form is open.
    QString mesaj;
};

// Each case spoils one thing in the same good document. Two dialogs are expected in a fixed order:
// the reason, then the general text that the save failed. Exactly these two also shows that no
// second check spoke up.
TEST_F(StokFisKayit, EachRefusalShowsItsTextThenTheSaveFailedAndWritesNothing)
{
    // Gives the number EVR-2 an owner, which the "evrak no" case then tries to use again.
    belge(300, "Satış", "EVR-2", "C1");
    satir(3001, 300, "S1", 1, 10);
    // Taken once before the cases: none of them may change it, so it holds for all.
    const QString once = yazilanlar();
    const Ret cases[] = {
        {"kapalı", [this] { bas("KAPALI", "E"); }, "Fiş kapalıdır"},
        {"dönem dışı", [this] { bas("TARIH", day(2023, 12, 31)); }, "Dönem dışı, işlem yapamazsınız"},
        {"peşin kasasız",
         [this] {
             // Marked as paid with a bank code but no cash code: the bank code does not take the
             // place of the cash code.
             bas("KAPALIFAT", "E");
             bas("BKODU", "B01");
         },
         "Kasa kodu giriniz"},
        {"kasa veresiye", [this] { bas("KASAKOD", "K1"); }, "Kasa kodu girmeyiniz"},
        {"tür yok", [this] { db().exec("DELETE FROM STKFISTIP WHERE FISNO='04'"); },
         "Fiş türünü düzeltiniz"},
        {"MD boş", [this] { bas("MD", ""); }, "Eksik bilgi girdiniz"},
        {"cari boş",
         [this] {
             form->IcGuncelleme = true;
             bas("KODU", "");
             form->IcGuncelleme = false;
         },
         "Eksik bilgi girdiniz"},
        {"evrak no", [this] { bas("EVRAKNO", "EVR-2"); }, "Aynı evrak no mevcut"},
        {"satır eksik", [this] { satirDegistir(1, "MIKTAR", 0); }, "Stok hareket bilgilerinde eksik var"},
        {"prim", [this] { satirDegistir(0, "PRIMORAN", 101); }, "Prim oran bilgisini düzeltiniz"},
        {"boş geçilemez",
         [this] { param("FATHNOTNULL", "YOKBOYLE;PKODU"); },
         "\"" + QStringLiteral("%1") + "\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."},
        {"satırsız",
         [this] {
             // Raised around the whole loop, so that the lines are deleted without the form's own
             // rules reacting.
             form->IcGuncelleme = true;
             while (!form->stokharu.IsEmpty()) form->stokharu.Delete();
             form->IcGuncelleme = false;
         },
         "Hareket girilmemiş"},
    };
    for (const Ret& c : cases) {
        SCOPED_TRACE(c.name);
        ac(100);
        c.hazirla();
        QString mesaj = c.mesaj;
        // The list in the "boş geçilemez" case also names YOKBOYLE. The expected text names only
        // PKODU, so the other entry must give no message of its own.
        if (mesaj.contains("%1")) mesaj = mesaj.arg(form->stokharu.FieldByName("PKODU").DisplayLabel);
        EXPECT_EQ(kaydet(), RecordCycle::Result::Refused);
        EXPECT_EQ(dialogs.texts(), QStringList({mesaj, kKayitOlmadi}));
        // The user must be able to correct the document and save again.
        EXPECT_EQ(form->stkfis.State(), DataSetState::Edit);
        EXPECT_EQ(yazilanlar(), once);
        // Read from the table, so it shows that the spoiled header value stayed in the form.
        EXPECT_EQ(rows("SELECT KAPALI, MD, KODU, EVRAKNO, COALESCE(KASAKOD,'') FROM STKFIS WHERE FISNO=100"),
                  QStringList{"H|M|C1|EVR-1|"});
        // Puts back what a case may have changed, in the same way after each one. The document
        // type is deleted before it is inserted, because only one case removed it and the others
        // would otherwise get it twice.
        form->btncancel->click();
        param("FATHNOTNULL", "");
        db().exec("DELETE FROM STKFISTIP WHERE FISNO='04'");
        insert("STKFISTIP", {{"FISNO", "04"}, {"FISKOD", "Satış"}});
    }
}

// The price check does not stop this document before the writing begins, so the result is Failed
// and not Refused. What has been written by then must be rolled back.
TEST_F(StokFisKayit, APaidInvoiceWithoutAGrandTotalIsRefusedInsideTheSave)
{
    ac(100);
    // With both prices at 0 the grand total is 0, while the payment marks are complete and pass
    // the checks.
    satirDegistir(0, "FIYAT", 0);
    satirDegistir(1, "FIYAT", 0);
    bas("KAPALIFAT", "E");
    bas("KASAKOD", "K1");
    const QString once = yazilanlar();
    EXPECT_EQ(kaydet(), RecordCycle::Result::Failed);
    EXPECT_EQ(dialogs.texts(), QStringList({"Kapalı fatura işaretlenmiş fakat genel toplam girilmemiş", kKayitOlmadi}));
    EXPECT_EQ(form->stkfis.State(), DataSetState::Edit);
    EXPECT_EQ(yazilanlar(), once);
}

// A new purchase is given a number that is already taken, so the write of the header fails in the
// database. Message, state and tables must then look as if the save had never begun.
TEST_F(StokFisKayit, AHeaderThatCannotBeWrittenSaysSoAndLeavesNothing)
{
    const QString once = yazilanlar();
    delete form.data();
    form = furetimharAc("03", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->stkfis.State(), DataSetState::Insert);
    EXPECT_TRUE(form->YeniFis);
    EXPECT_EQ(form->stkfis.FieldByName("FISTURU").asString(), "Alış");
    EXPECT_EQ(form->stkfis.FieldByName("KAPALIFAT").asString(), "H");
    // The number of the sales invoice: a number is unique over all kinds.
    bas("FISNO", 100);
    bas("KODU", "C1");
    bas("DEPOKOD", "D1");
    bas("EVRAKNO", "A-9");
    bas("TARIH", day(2024, 3, 5));
    form->stokharu.Append();
    form->IcGuncelleme = true;
    // The line is complete, so the save gets past the line checks and reaches the header write.
    for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"STOKKOD", "S1"}, {"MIKTAR", 1}, {"BIRIM", "ADET"}, {"BCARPAN", 1}, {"FIYAT", 10}, {"DOVKOD", "TL"}, {"DOVKUR", 1}})
        form->stokharu.FieldByName(a).setValue(v);
    form->stokharu.Post();
    form->IcGuncelleme = false;
    EXPECT_EQ(kaydet(), RecordCycle::Result::Failed);
    EXPECT_EQ(dialogs.texts(), QStringList({"Master fiş kaydınız işlenemedi", kKayitOlmadi}));
    // Still Insert: the document stays a new one and can be saved under another number.
    EXPECT_EQ(form->stkfis.State(), DataSetState::Insert);
    EXPECT_EQ(yazilanlar(), once);
    // Only the sales invoice 100 of the fixture is stored.
    EXPECT_EQ(count("STKFIS"), 1);
}

// --- Postings ----------------------------------------------------------------------------------------

struct Tur {
    // An empty ba marks a kind that must post no account row.
    const char *kod, *adi, *ba; // the account's side: debit when the goods left
};

// Runs the same document through each listed kind and compares the whole account row, so a column
// filled differently for one kind shows up under that kind's trace.
TEST_F(StokFisKayit, EachTradeKindPostsOneAccountRowAndInternalUseNone)
{
    const Tur turler[] = {{"03", "Alış", "A"},          {"04", "Satış", "B"},          {"07", "İade alınan", "A"},
                          {"08", "İade verilen", "B"},  {"09", "Konsinye giriş", "A"}, {"10", "Konsinye çıkış", "B"},
                          {"05", "İç sarf", ""}};
    int fisno = 400;
    for (const Tur& t : turler) {
        SCOPED_TRACE(t.adi);
        ++fisno;
        belge(fisno, t.adi, qPrintable("E-" + QString::number(fisno)), "C1");
        satir(fisno * 10, fisno, "S1", 2, 50);
        // Internal use is opened through its own screen, the trade kinds through the invoice
        // screen.
        ac(fisno, t.kod, qstrcmp(t.kod, "05") == 0 ? "0052" : "0050");
        // The blanks at both ends must not reach the account row, where the text follows the name
        // of the kind in brackets.
        bas("ACIKLAMA", " Peşin satış ");
        bas("FVADE", day(2024, 3, 31));
        bas("OZELKOD", "OK");
        kaydedildi();
        const double gentop = value("SELECT GENTOP FROM STKFIS WHERE FISNO=:F", {{"F", fisno}}).toDouble();
        if (!*t.ba) {
            // Holds because the rows of the kinds before it were deleted at the end of their
            // rounds.
            EXPECT_EQ(count("CARIHAR"), 0);
            continue;
        }
        // 2 × 50 = 100, and with 18 % tax 118.
        EXPECT_EQ(gentop, 118);
        EXPECT_EQ(cari("KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, FISNO, OZELKOD, CEVRAK, CACIKLAMA, KA, PRJNO, KASAKOD"),
                  QStringLiteral("C1|%1|118|118|TL|F|%2|OK|E-%2|(%3) Peşin satış|F|0|").arg(t.ba).arg(fisno).arg(t.adi));
        // The posting takes its date and its due date from the header, so both pairs are compared
        // as stored.
        EXPECT_EQ(rows("SELECT HTARIH, CVADE FROM CARIHAR"), rows("SELECT TARIH, FVADE FROM STKFIS WHERE FISNO=:F", {{"F", fisno}}));
        // The query in cari() has no filter, so each kind must start from an empty table.
        db().exec("DELETE FROM CARIHAR");
    }
}

// Follows one invoice through every form of payment. Each save builds the postings again from the
// header, so the rows of the former payment must disappear and the header's references must point
// to the new ones.
TEST_F(StokFisKayit, PaidInCashByBankUnmarkedAndSavedTwice)
{
    ac(100);
    bas("ACIKLAMA", "Peşin");
    kaydedildi();
    // (2 × 50 + 1 × 30) × 1.18
    EXPECT_EQ(cari(), "C1|B|153.4|153.4|TL|F|100|EVR-1|(Satış) Peşin|F|");
    // Kept to show further down that the next save deletes this row and writes another.
    const QString ilk = value("SELECT CREFNO FROM CARIHAR").toString();

    // Cash: a second row on the other side, and the cash movement that refers to it.
    form->btnedit->click();
    bas("KAPALIFAT", "E");
    bas("KASAKOD", "K1");
    kaydedildi();
    EXPECT_EQ(cari(), "C1|B|153.4|153.4|TL|F|100|EVR-1|(Satış) Peşin|F|K1 / C1|A|153.4|153.4|TL|N|100|EVR-1|(Kapalı Fatura - "
                      "Satış) Peşin|F|K1");
    // The header keeps the number of the payment's account row, and the cash row carries the same
    // number. That link ties the three tables together.
    const double kap = value("SELECT KAPCREFNO FROM STKFIS WHERE FISNO=100").toDouble();
    EXPECT_GT(kap, 0);
    EXPECT_EQ(value("SELECT CREFNO FROM CARIHAR WHERE ICINSI='N'").toDouble(), kap);
    EXPECT_NE(value("SELECT CREFNO FROM CARIHAR WHERE ICINSI='F'").toString(), ilk); // rebuilt, not kept
    EXPECT_EQ(rows("SELECT KASAKOD, KA, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, CEVRAK, CREFNO FROM KASAH"),
              QStringList{QStringLiteral("K1|C|C1|A|153.4|153.4|TL|N|EVR-1|%1").arg(kap)});

    // Saved again: replaced, not added.
    form->btnedit->click();
    kaydedildi();
    EXPECT_EQ(count("CARIHAR"), 2);
    EXPECT_EQ(count("KASAH"), 1);
    // The payment row is written anew under a new number, and the header has to follow it.
    EXPECT_NE(value("SELECT KAPCREFNO FROM STKFIS WHERE FISNO=100").toDouble(), kap);

    // By bank: the bank pair instead of the cash rows.
    form->btnedit->click();
    // The cash code K1 stays on the header; the bank code alone turns the payment from cash to
    // bank.
    bas("BKODU", "B01");
    kaydedildi();
    EXPECT_EQ(count("KASAH"), 0);
    // The reference to the cash payment goes back to 0 and the one to the bank row takes over.
    EXPECT_EQ(rows("SELECT KAPCREFNO, KAPBREFNO, BKODU FROM STKFIS WHERE FISNO=100"),
              QStringList{"0|" + value("SELECT BREFNO FROM BANKAH").toString() + "|B01"});
    EXPECT_EQ(rows("SELECT BKODU, HESTUR, TUTAR, ISLEMTUR, EVRAK, BA FROM BANKAH"), QStringList{"B01|BCHS|153.4|35|EVR-1|B"});
    // In the bank case both rows have ICINSI F, so CREFNO decides the order. The payment row has
    // FISNO 0 and is tied to the bank row only by BREFNO.
    EXPECT_EQ(cari("BA, ICINSI, FISNO, KA, BREFNO"),
              "B|F|100|F|0 / A|F|0|B|" + value("SELECT BREFNO FROM BANKAH").toString());

    // Unmarked: the payment rows go and the header's marks are cleared.
    form->btnedit->click();
    bas("KAPALIFAT", "H");
    // An unpaid document must not keep a cash code; the save would be refused with "Kasa kodu
    // girmeyiniz".
    bas("KASAKOD", "");
    kaydedildi();
    EXPECT_EQ(count("BANKAH"), 0);
    EXPECT_EQ(count("KASAH"), 0);
    EXPECT_EQ(cari("BA, ICINSI"), "B|F");
    EXPECT_EQ(rows("SELECT KAPALIFAT, KAPCREFNO, KAPBREFNO, COALESCE(BKODU,'') FROM STKFIS WHERE FISNO=100"),
              QStringList{"H|0|0|"});
}

// A failure in the cash posting must undo the lines, the account rows and the header together.
TEST_F(StokFisKayit, AFailingCashPostingRollsTheWholeDocumentBack)
{
    ac(100);
    // Saved once unpaid, so that there is an account row whose number can be compared afterwards.
    kaydedildi();
    const QString once = rows("SELECT CREFNO, BA FROM CARIHAR").join(",");
    const QStringList satirlar = rows("SELECT REFNO, MIKTAR, TUTARTL FROM STOKHAR ORDER BY REFNO");
    form->btnedit->click();
    bas("KAPALIFAT", "E");
    bas("KASAKOD", "K1");
    // A changed quantity makes sure that the save also has a line to undo.
    satirDegistir(0, "MIKTAR", 5);
    // Without its table the cash row cannot be written, although every check on the document
    // passes.
    db().exec("DROP TABLE KASAH");
    EXPECT_EQ(kaydet(), RecordCycle::Result::Failed);
    // A database error gets only the general text, not a reason of its own.
    EXPECT_EQ(dialogs.texts(), QStringList{kKayitOlmadi});
    EXPECT_EQ(form->stkfis.State(), DataSetState::Edit);
    EXPECT_EQ(form->stkfis.FieldByName("KAPALIFAT").asString(), "E"); // the user's values stay
    // The same CREFNO shows that the old row is back, not a new one with equal values.
    EXPECT_EQ(rows("SELECT CREFNO, BA FROM CARIHAR").join(","), once);
    EXPECT_EQ(rows("SELECT REFNO, MIKTAR, TUTARTL FROM STOKHAR ORDER BY REFNO"), satirlar);
    EXPECT_EQ(rows("SELECT KAPALIFAT, KAPCREFNO FROM STKFIS WHERE FISNO=100"), QStringList{"H|0"});
}

// For every line of a transfer the save writes a counter line that enters the goods in the other
// depot. These lines are made again at each save, with copies of the serials, and must not pile
// up.
TEST_F(StokFisKayit, ATransfersCounterLinesCarryTheirSerialsAndAreRebuilt)
{
    belge(500, "Depo Transfer", "", "");
    // The depot that receives the goods.
    db().exec("UPDATE STKFIS SET DEPOKODK='D2' WHERE FISNO=500");
    for (int i = 1; i <= 3; ++i) {
        satir(5000 + i, 500, "S1", 1, 10);
        db().exec("UPDATE STOKHAR SET FISTURU='Depo Transfer', ACIKLAMA=:A WHERE REFNO=:R",
                  {{"A", QStringLiteral(" satır %1").arg(i)}, {"R", 5000 + i}});
        insert("STOKHAR_SNO", {{"STHARREFNO", 5000 + i}, {"SERINO", QStringLiteral("SN-%1").arg(i)}});
    }
    ac(500, "14", "0048");
    // The second round saves the document again and must give the same rows as the first.
    for (int kez = 1; kez <= 2; ++kez) {
        SCOPED_TRACE(kez);
        kaydedildi();
        // REFNOK holds the REFNO of the line a counter line belongs to, and is 0 on ordinary
        // lines. The two depots change places, and the description loses its outer blanks behind
        // the added text.
        EXPECT_EQ(rows("SELECT REFNOK, DEPOKOD, DEPOKODK, GC, ACIKLAMA, FISNO FROM STOKHAR WHERE REFNOK<>0 ORDER BY REFNOK"),
                  QStringList({"5001|D2|D1|G|D2 Giriş fişi satır 1|500", "5002|D2|D1|G|D2 Giriş fişi satır 2|500",
                               "5003|D2|D1|G|D2 Giriş fişi satır 3|500"}));
        EXPECT_EQ(rows("SELECT H.REFNOK, S.SERINO FROM STOKHAR_SNO S JOIN STOKHAR H ON H.REFNO=S.STHARREFNO "
                       "WHERE H.REFNOK<>0 ORDER BY H.REFNOK"),
                  QStringList({"5001|SN-1", "5002|SN-2", "5003|SN-3"}));
        // Three serials on the transfer's own lines and three copies on the counter lines: 6 after
        // either round.
        EXPECT_EQ(count("STOKHAR_SNO"), 6);
        EXPECT_EQ(form->stokharu.RecordCount(), 3); // counter lines are not shown
        // Takes the form back to edit, which the next round's save needs.
        form->btnedit->click();
    }
}

// Lines of one item must be added up before they are compared with the stock, and lines already
// stored for this document must not be counted a second time.
TEST_F(StokFisKayit, TheBlockModeBalanceCountsTheDocumentsEarlierLinesOfTheItem)
{
    param("STK_BAKIYE_KONT", "E");
    belge(600, "Alış", "A-1", "C1");
    db().exec("UPDATE STKFIS SET GC='G' WHERE FISNO=600");
    satir(6001, 600, "S1", 2, 10);
    db().exec("UPDATE STOKHAR SET GC='G', FISTURU='Alış', DEPOKOD='D1' WHERE REFNO=6001");
    db().exec("UPDATE STOKHAR SET DEPOKOD='D1' WHERE FISNO=100");
    // 2 in stock; the invoice's lines 2 and 1 pass each alone, not together.
    ac(100);
    // 2 in stock, 2 + 1 = 3 wanted: refused, and the text names the item.
    EXPECT_EQ(kaydet(), RecordCycle::Result::Refused);
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Stok Kod: S1\r\nEksi bakiye veriyor.\r\nİşlem tamamlanamadı.", kKayitOlmadi}));
    // 2 + 0.5 = 2.5 is still more than 2, so a smaller second line does not help either.
    satirDegistir(1, "MIKTAR", 0.5);
    EXPECT_EQ(kaydet(), RecordCycle::Result::Refused);
    // Now the stock is 3; the test puts the second line's 0.5 beside the first line's 2, which
    // fits.
    db().exec("UPDATE STOKHAR SET MIKTAR=3 WHERE REFNO=6001");
    kaydedildi(); // the lines stored before count only once
    form->btnedit->click();
    // Saving again must pass as well. If the stored lines counted beside the same lines on the
    // form, 2.5 + 2.5 = 5 would exceed the 3 in stock.
    kaydedildi();
}

// The cost of the goods used up is spread over the quantity produced. The receipt's price is
// replaced, although the receipt belongs to another document than the one saved.
TEST_F(StokFisKayit, AProductionConsumptionRepricesTheReceiptFromItsAmounts)
{
    param("UREGIRMALIYET", "E");
    belge(700, "Üretim işlem", "", "");
    db().exec("UPDATE STKFIS SET GC='C', GCOLD='C', UREFNO=7 WHERE FISNO=700");
    satir(7001, 700, "S1", 2, 50);
    satir(7002, 700, "S1", 1, 30);
    db().exec("UPDATE STOKHAR SET FISTURU='Üretim işlem', UREFNO=7 WHERE FISNO=700");
    // Starts with a price of 1, which must be overwritten. Its rate of 2 differs from 1, so that
    // amounts in the line's currency and in TL can be told apart.
    insert("STOKHAR", {{"REFNO", 7100}, {"FISNO", 701}, {"REFNOK", 0}, {"UREFNO", 7}, {"GC", "G"}, {"STOKKOD", "S1"},
                       {"MIKTAR", 4}, {"BCARPAN", 1}, {"DOVKOD", "TL"}, {"DOVKUR", 2}, {"FIYAT", 1}});
    ac(700, "01", "0051");
    kaydedildi();
    // (2 × 50 + 1 × 30) / 4
    EXPECT_EQ(rows("SELECT FIYAT, TUTAR, TUTARTL, NETFIYAT, NETFIYATD, NETTUTAR, NETTUTARD FROM STOKHAR WHERE REFNO=7100"),
              QStringList{"32.5|130|260|65|32.5|260|130"});
}

// --- Delete ---------------------------------------------------------------------------------------------

TEST_F(StokFisKayit, DeletingReleasesWaybillsPlanSourceAndPaymentsAndLeavesAnAuditRow)
{
    // Two waybills point to the invoice; both must be released by the delete.
    insert("IRSM", {{"FISNO", 77}, {"FATFISNO", 100}});
    insert("IRSM", {{"FISNO", 78}, {"FATFISNO", 100}});
    // This line came from waybill 77, as its IFISNO says. Unlike the invoice's own lines it must
    // survive the delete.
    insert("STOKHAR", {{"REFNO", 1005}, {"FISNO", 100}, {"IFISNO", 77}, {"REFNOK", 0}, {"STOKKOD", "S1"}, {"MIKTAR", 1},
                       {"BCARPAN", 1}, {"DOVKOD", "TL"}, {"DOVKUR", 1}});
    insert("ODEMEPLNM", {{"ODMFISNO", 5}, {"FATNO", 100}});
    insert("ODEMEPLNH", {{"ODMREFNO", 51}, {"ODMFISNO", 5}, {"VADE", day(2024, 4, 1)}, {"DOVKOD", "TL"}});
    // Belongs to another plan, 6, and shows that only the invoice's own instalments are removed.
    insert("ODEMEPLNH", {{"ODMREFNO", 61}, {"ODMFISNO", 6}, {"VADE", day(2024, 4, 1)}, {"DOVKOD", "TL"}});
    belge(90, "Satış", "EVR-0", "C1");
    db().exec("UPDATE STKFIS SET KAPALI='E' WHERE FISNO=90");
    // Names document 90 as the source of the invoice. It was closed above and has to be opened
    // again when the invoice goes.
    db().exec("UPDATE STKFIS SET OFISNO=90 WHERE FISNO=100");
    ac(100);
    // Saved as paid, so that the delete has account and cash rows to remove.
    bas("KAPALIFAT", "E");
    bas("KASAKOD", "K1");
    kaydedildi();
    ASSERT_EQ(count("KASAH"), 1);
    ASSERT_EQ(count("CARIHAR"), 2);
    form->btncancel->click();

    // Refused at the waybill question: nothing changes, the lock goes.
    dialogs.answer(mrYes);
    dialogs.answer(mrNo);
    form->btniptal->click();
    // Only 77 is named, the waybill from which a line came; 78 is linked by its header alone.
    EXPECT_EQ(dialogs.texts(), QStringList({"Bu kaydı silmek istediğinizden emin misiniz?",
                                            "Faturanın irsaliyesi vardır. Devam edecek misiniz?\r\n\r\nİrs.Ref.No: 77"}));
    EXPECT_EQ(count("STKFIS"), 2);
    // The record lock taken for the delete must also go when the user says no, or the document
    // would stay locked.
    EXPECT_EQ(count("YKILIT"), 0);

    dialogs.clear();
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(dialogs.texts().size(), 2);
    // Only the source document is left, and it is open again.
    EXPECT_EQ(rows("SELECT FISNO, KAPALI FROM STKFIS"), QStringList{"90|H"});
    EXPECT_EQ(rows("SELECT FISNO, FATFISNO FROM IRSM ORDER BY FISNO"), QStringList({"77|0", "78|0"}));
    EXPECT_EQ(rows("SELECT REFNO, FISNO, IFISNO FROM STOKHAR"), QStringList{"1005|0|77"});
    EXPECT_EQ(count("ODEMEPLNM"), 0);
    EXPECT_EQ(rows("SELECT ODMREFNO FROM ODEMEPLNH"), QStringList{"61"});
    EXPECT_EQ(count("CARIHAR"), 0);
    EXPECT_EQ(count("KASAH"), 0);
    // The audit row keeps the kind, date and customer as text, since the document itself can no
    // longer be read.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{"SERFATURA|D|OLDFISNO=100|STKFIS FişTür: Satış,Tarih: 01.03.2024,Müş.K: C1"});
    EXPECT_EQ(rows("SELECT FISNO, LOGTIP FROM STKFIS_LOG WHERE LOGTIP='D'"), QStringList{"100|D"});
    EXPECT_EQ(count("YKILIT"), 0);
}

// --- Installed-system cards -----------------------------------------------------------------------------

TEST_F(StokFisKayit, SoldSerialsBecomeSystemCardsUnderEitherMethod)
{
    insert("KART", {{"KODU", "C2"}, {"FIRMA", "Öteki"}});
    db().exec("UPDATE KART SET ADRES='Cad. 1', SEHIR='İzmir', BOLGEKOD='B3', BAYI='BY' WHERE KODU='C1'");
    db().exec("UPDATE STOK SET SGRUP1='KAZAN', MARKA='MRK', UKODU='UK', UALTKODU='UA' WHERE STOKKOD='S1'");
    // Customer C1 has the system numbers 01 and 03, which leaves a gap at 02 for the first method
    // to fill.
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "01"}, {"SERINO", "ESKI-1"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "03"}, {"SERINO", "ESKI-3"}});
    insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "01"}, {"SERINO", "BAŞKA"}});
    db().exec("UPDATE STOKHAR SET MIKTAR=3, MODEL='M1', URUN='U1', BATARYA='7Ah', AKUADET=2, AKUGUC='12V' WHERE REFNO=1001");
    for (const char* s : {"A-1", "A-2", "A-3"}) insert("STOKHAR_SNO", {{"STHARREFNO", 1001}, {"SERINO", s}});
    insert("STOKHAR_SNO", {{"STHARREFNO", 1002}, {"SERINO", "BAŞKA"}});
    // A 29 February, chosen for the warranty date checked below.
    db().exec("UPDATE STKFIS SET SEVKTAR=:S WHERE FISNO=100", {{"S", day(2024, 2, 29)}});

    param("SISAKTAR", "1.Yöntem");
    ac(100);
    kaydedildi();
    // The three new serials take 02, 04 and 05, and their model and battery data come from the
    // invoice line. The old cards stay untouched, and BAŞKA gets no card for C1 because C2 already
    // has one.
    EXPECT_EQ(rows("SELECT SISNO, SERINO, MOD, UKODU, KAPASITE, AKUADET, AKUGUC, FATNO, ADRES1, SEHIR, ALANKOD, BAYI "
                   "FROM TEKNIKT WHERE KODU='C1' ORDER BY SISNO"),
              QStringList({"01|ESKI-1|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL",
                           "02|A-1|M1|U1|7Ah|2|12V|EVR-1|Cad. 1|İzmir|B3|BY",
                           "03|ESKI-3|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL",
                           "04|A-2|M1|U1|7Ah|2|12V|EVR-1|Cad. 1|İzmir|B3|BY", "05|A-3|M1|U1|7Ah|2|12V|EVR-1|Cad. 1|İzmir|B3|BY"}));
    // Two years from the shipment on 29 February 2024; 2026 has no such day, so the 28th is used.
    EXPECT_EQ(value("SELECT GBITTAR FROM TEKNIKT WHERE SERINO='A-1'").toDateTime().date(), QDate(2026, 2, 28));
    EXPECT_EQ(value("SELECT FATTAR FROM TEKNIKT WHERE SERINO='A-1'").toDateTime().date(), QDate(2024, 3, 1));
    // Saved again: no second card.
    form->btnedit->click();
    kaydedildi();
    // Three cards from before and three new ones; a serial that has a card is passed over.
    EXPECT_EQ(count("TEKNIKT"), 6);

    param("SISAKTAR", "2.Yöntem");
    db().exec("DELETE FROM TEKNIKT WHERE SERINO LIKE 'A-%'");
    // With the card of C2 gone, BAŞKA is free and must now get a card for C1 as well.
    db().exec("DELETE FROM TEKNIKT WHERE SISNO='01' AND KODU='C2'");
    form->btnedit->click();
    kaydedildi();
    // The second method uses the serial itself as the system number and takes group, brand and
    // model from the stock card, not from the line: UA and UK here, where the first method gave M1
    // and U1.
    EXPECT_EQ(rows("SELECT SISNO, SERINO, SISTEM, MARKA, MOD, UKODU FROM TEKNIKT WHERE KODU='C1' AND SISNO<>'01' AND "
                   "SISNO<>'03' ORDER BY SISNO"),
              QStringList({"A-1|A-1|KAZAN|MRK|UA|UK", "A-2|A-2|KAZAN|MRK|UA|UK", "A-3|A-3|KAZAN|MRK|UA|UK",
                           "BAŞKA|BAŞKA|KAZAN|MRK|UA|UK"}));
}

// The parameter and the serial are in place, so the empty shipment date alone keeps the card from
// being written.
TEST_F(StokFisKayit, NoCardsWithoutAShipmentDateOrForAnotherKind)
{
    param("SISAKTAR", "1.Yöntem");
    insert("STOKHAR_SNO", {{"STHARREFNO", 1002}, {"SERINO", "X-1"}});
    db().exec("UPDATE STKFIS SET SEVKTAR=NULL WHERE FISNO=100");
    ac(100);
    kaydedildi();
    EXPECT_EQ(count("TEKNIKT"), 0);
    // An ordinary date keeps its day and month two years on, even with a 29 February in between.
    EXPECT_EQ(garantiBitisTarihi(day(2023, 3, 1)), day(2025, 3, 1));
}

} // namespace
