// Price requests: numbering, the save's refusals, the lines written again at each save, the
// delete with its question and the last price of a line, on the engine of the run.
#include "core/dataset/dataset.h"
#include "framework/datagrid.h"
#include "framework/u4listac.h"
#include "orders/fiyattalep.h"
#include "orders/tests/talepfixture.h"
#include "testing/linekeys.h"

#include <QPointer>

using namespace vx;
using vx::testing::day;

namespace {

// Drives the price request form through its buttons and datasets, then reads the tables back with
// SQL, so both the dialogs and the stored rows are checked. The fixture seeds request 70 with one
// line; a test opens it with ac or starts a new one with yeni, fills the header through bas and
// the lines through satir, and saves with kaydet. The dialog texts of a save are compared as one
// whole list. The text here closes that list after the reason whenever a save is refused.
const QString kKayitOlmadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

class FiyatTalepTest : public vxtest_talep::TalepFirmasi {
public:
    // F-000007 matters beyond its own row: the next generated number is expected to be 000008, and
    // the duplicate check is provoked by typing the same text into another request.
    FiyatTalepTest()
    {
        param("FTAEVRCHRSAY", "6");
        insert("FIYATTALEP", {{"FISNO", 70}, {"EVRAKNO", "F-000007"}, {"TARIH", day(2024, 3, 1)}, {"KODU", "C1"}});
        insert("FIYATTALEPH", {{"REFNO", 701}, {"FISNO", 70}, {"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"FIYAT", 5},
                               {"DOVKOD", "TL"}});
    }
    // The pointer is null once the form has been destroyed elsewhere, and deleting null does
    // nothing.
    ~FiyatTalepTest() override { delete form.data(); }
    // The old form goes first, so one form at a time works on the tables. An ASSERT in here leaves
    // the helper alone; the calling test goes on with its next statement.
    void yeni()
    {
        delete form.data();
        form = fiyattalepAc(false, true, QString(), QStringLiteral("1"));
        ASSERT_TRUE(form);
        ASSERT_EQ(form->fiyattalep.State(), DataSetState::Insert);
    }
    void ac(double fisno)
    {
        delete form.data();
        form = fiyattalepAc(false, false, "FISNO=" + QString::number(fisno), QStringLiteral("1"));
        ASSERT_TRUE(form);
        // Fields can be set only while the header is being edited. The button is pressed from
        // Browse alone, so a form that opens in edit state is left as it is.
        if (form->fiyattalep.State() == DataSetState::Browse) form->btnedit->click();
    }
    void bas(const char* alan, const QVariant& v) { form->fiyattalep.FieldByName(QLatin1String(alan)).setValue(v); }
    // Fills the line already being typed if there is one, as after yeni, and appends a line
    // otherwise. The stock code goes through the column's exit handler and not straight into the
    // field, so the values that depend on the code are filled in as well.
    void satir(const char* stok)
    {
        DataSet& h = form->fiyattaleph;
        if (h.State() == DataSetState::Browse) h.Append();
        form->edtcolumn_exit(QStringLiteral("STOKKOD"), QString::fromLatin1(stok));
        form->edtcolumn_exit(QStringLiteral("STOKKOD"), QString::fromLatin1(stok));
        // Posted here only if the handler left the line open.
        if (h.State() != DataSetState::Browse) h.Post();
    }
    // The earlier texts are dropped first, so the result holds the dialogs of this save alone. An
    // empty list means the save went through without a word.
    QStringList kaydet()
    {
        dialogs.clear();
        form->btnpost->click();
        return dialogs.texts();
    }
    QPointer<Tffiyattalep> form;
};

// A dash asks for a number only as the last character: "A-" keeps its prefix and becomes A-000008,
// while "B-12" stays as typed. The count goes on from F-000007 whatever the prefix is.
TEST_F(FiyatTalepTest, ATrailingDashTakesTheNextGeneratedNumber)
{
    const struct {
        const char *yazilan, *sonuc;
    } durumlar[] = {{"-", "000008"}, {"A-", "A-000008"}, {"B12", "B12"}, {"B-12", "B-12"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.yazilan);
        yeni();
        // Setting the field is enough to get the number; no save is involved.
        bas("EVRAKNO", d.yazilan);
        EXPECT_EQ(form->fiyattalep.FieldByName("EVRAKNO").asString(), d.sonuc);
    }
}

TEST_F(FiyatTalepTest, ANewRequestIsSavedWithItsLinesAndTheSaveRefusesInItsOrder)
{
    yeni();
    EXPECT_EQ(form->fiyattalep.FieldByName("HAZIRLAYAN").asString(), "P99");
    // A new request opens with a line already being typed. Its defaults are read here, before that
    // line is cancelled below.
    EXPECT_EQ(form->fiyattaleph.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(form->fiyattaleph.FieldByName("FIYAT").asFloat(), 0);
    // The number is given before the save, which lets the test find the stored rows by it later.
    const double fisno = form->fiyattalep.FieldByName("FISNO").asFloat();
    EXPECT_GT(fisno, 0);
    // Without an account, then without lines, then with a number another request has.
    form->fiyattaleph.Cancel();
    // Both the account and the lines are missing now, yet only the account is reported: the first
    // failed check ends the save.
    EXPECT_EQ(kaydet(), (QStringList{"Eksik bilgi girdiniz", kKayitOlmadi}));
    bas("KODU", "C1");
    EXPECT_EQ(kaydet(), (QStringList{"Hareket girilmemiş", kKayitOlmadi}));
    // The pending line was cancelled above, so this appends a new one.
    satir("S1");
    bas("EVRAKNO", "F-000007");
    EXPECT_EQ(kaydet(), (QStringList{"Aynı evrak no mevcut", kKayitOlmadi}));
    // The three refusals wrote nothing; the one row is the seeded request 70.
    EXPECT_EQ(count("FIYATTALEP"), 1);
    bas("EVRAKNO", "F-000008");
    EXPECT_EQ(kaydet(), QStringList());
    EXPECT_EQ(rows("SELECT EVRAKNO, KODU, HAZIRLAYAN FROM FIYATTALEP WHERE FISNO=:F", {{"F", fisno}}),
              QStringList{"F-000008|C1|P99"});
    EXPECT_EQ(rows("SELECT STOKKOD, BIRIM, DOVKOD FROM FIYATTALEPH WHERE FISNO=:F", {{"F", fisno}}),
              QStringList{"S1|ADET|TL"});
    // One entry for the whole test: the refused saves left no trace in the log either.
    EXPECT_EQ(rows("SELECT LOGTIP FROM FIYATTALEP_LOG"), QStringList{"I"});
}

// A price request whose lines are typed into the grid with the keys.
TEST_F(FiyatTalepTest, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    yeni();
    form->resize(1000, 600);
    form->show();
    bas("KODU", "C1");
    const double fisno = form->fiyattalep.FieldByName("FISNO").asFloat();
    DataGrid& g = *form->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S1"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S2"}}));
    // Two rows mean that the first typed line used the one the new request opened with, and that
    // no empty line was left under the last one.
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_EQ(kaydet(), QStringList());
    EXPECT_EQ(rows("SELECT STOKKOD, DOVKOD FROM FIYATTALEPH WHERE FISNO=:F ORDER BY STOKKOD", {{"F", fisno}}),
              (QStringList{"S1|TL", "S2|TL"}));
}

TEST_F(FiyatTalepTest, AHeaderRowTheDatabaseRefusesIsReportedAndWritesNothing)
{
    // Every check passes; the database refuses the header row itself.
    db().exec("create unique index UX_FIYATTALEP_KODU on FIYATTALEP (KODU)");
    yeni();
    const double fisno = form->fiyattalep.FieldByName("FISNO").asFloat();
    // Request 70 already has C1, so the unique index refuses this header although the form's own
    // checks accept it.
    bas("KODU", "C1");
    satir("S1");
    // An unused number, so the duplicate check does not stop the save before it reaches the
    // database.
    bas("EVRAKNO", "F-000009");
    EXPECT_EQ(kaydet(), (QStringList{"Master fiş kaydınız işlenemedi", kKayitOlmadi}));
    EXPECT_EQ(count("FIYATTALEP"), 1);
    // The lines depend on the header, so none may be stored under the new number once the header
    // has failed.
    EXPECT_EQ(rows("SELECT REFNO FROM FIYATTALEPH WHERE FISNO=:F", {{"F", fisno}}), QStringList());
    EXPECT_EQ(rows("SELECT LOGTIP FROM FIYATTALEP_LOG"), QStringList());
    // A refusal of the checks does not claim the header failed.
    bas("KODU", QString());
    EXPECT_EQ(kaydet(), (QStringList{"Eksik bilgi girdiniz", kKayitOlmadi}));
}

TEST_F(FiyatTalepTest, EverySaveWritesTheLinesAgainUnderNewNumbersAndItsOwnNumberPasses)
{
    ac(70);
    // Request 70 is loaded with its S1 line; this makes two.
    satir("S2");
    EXPECT_EQ(kaydet(), QStringList());
    const QStringList ilk = rows("SELECT REFNO FROM FIYATTALEPH WHERE FISNO=70 ORDER BY REFNO");
    ASSERT_EQ(ilk.size(), 2);
    // Even the untouched S1 line loses its old number 701, because a save replaces the stored
    // lines instead of updating them.
    EXPECT_FALSE(ilk.contains("701"));
    // A save may leave the form in Browse, and the second save needs it in edit state again.
    if (form->fiyattalep.State() == DataSetState::Browse) form->btnedit->click();
    EXPECT_EQ(form->fiyattaleph.RecordCount(), 2);
    EXPECT_EQ(kaydet(), QStringList());
    const QStringList ikinci = rows("SELECT REFNO FROM FIYATTALEPH WHERE FISNO=70 ORDER BY REFNO");
    ASSERT_EQ(ikinci.size(), 2);
    for (const QString& n : ikinci) EXPECT_FALSE(ilk.contains(n)) << n.toStdString();
    // New numbers are given in line order, so sorting by REFNO still shows S1 before S2 after two
    // saves.
    EXPECT_EQ(rows("SELECT STOKKOD FROM FIYATTALEPH WHERE FISNO=70 ORDER BY REFNO"), (QStringList{"S1", "S2"}));
    EXPECT_EQ(rows("SELECT LOGTIP FROM FIYATTALEP_LOG ORDER BY LOGREFNO"), (QStringList{"U", "U"}));
}

TEST_F(FiyatTalepTest, TheDeleteTakesTheLinesAndTheDocumentLinksOnlyWhenAsked)
{
    // Both rounds run on one database, so the four tables are emptied and filled again before each
    // answer is tried.
    for (const int cevap : {mrNo, mrYes}) {
        SCOPED_TRACE(cevap == mrYes ? "yes" : "no");
        db().exec("DELETE FROM BELGE");
        db().exec("DELETE FROM FIYATTALEP");
        db().exec("DELETE FROM FIYATTALEPH");
        db().exec("DELETE FROM FIYATTALEP_LOG");
        insert("FIYATTALEP", {{"FISNO", 70}, {"EVRAKNO", "F-000007"}, {"TARIH", day(2024, 3, 1)}, {"KODU", "C1"}});
        insert("FIYATTALEPH", {{"REFNO", 701}, {"FISNO", 70}, {"STOKKOD", "S1"}});
        insert("BELGE", {{"DOCNO", 1}, {"DOCNAME", "teklif.pdf"}, {"KODU", "C1"}, {"FIYATTALEPNO", 70}});
        ac(70);
        // ac leaves the request in edit state; the edit is dropped so that the delete starts from
        // Browse.
        if (form->fiyattalep.State() != DataSetState::Browse) form->btncancelClick();
        dialogs.answer(mrYes); // "Kayıt silinecek?"
        // Answers are used in the order they were queued: the first confirms the delete, this one
        // decides about the document links.
        dialogs.answer(cevap);
        dialogs.clear();
        form->btniptal->click();
        EXPECT_TRUE(dialogs.texts().contains("Döküman/Belge linkleri silinsin mi?")) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(count("FIYATTALEP"), 0);
        EXPECT_EQ(count("FIYATTALEPH"), 0);
        // The request and its lines go in both rounds; the link row stays when the second question
        // is answered with no.
        EXPECT_EQ(count("BELGE"), cevap == mrYes ? 0 : 1);
        EXPECT_EQ(rows("SELECT LOGTIP FROM FIYATTALEP_LOG"), QStringList{"D"});
        // Both queued answers were used up, so neither question was skipped.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }
}

TEST_F(FiyatTalepTest, ALinesPriceIsTheAccountsLastSalesPriceOfItsUnit)
{
    // Three prices compete. The row with FCINS "A" is the newest (3 February) but is passed over,
    // so the ADET price of 2 February wins while the line has no unit. The KOLI price of 1
    // February is older and is taken only when the line's unit asks for it.
    insert("STOKF", {{"STOKFNO", 1}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"KODU", "C1"}, {"BIRIM", "ADET"}, {"FIYAT", 42},
                     {"DOVKOD", "USD"}, {"TARIH", day(2024, 2, 2)}, {"ACIKLAMA", "Özel fiyat"}});
    insert("STOKF", {{"STOKFNO", 2}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"KODU", "C1"}, {"BIRIM", "KOLI"}, {"FIYAT", 480},
                     {"DOVKOD", "TL"}, {"TARIH", day(2024, 2, 1)}, {"ACIKLAMA", "Koli fiyatı"}});
    insert("STOKF", {{"STOKFNO", 3}, {"STOKKOD", "S1"}, {"FCINS", "A"}, {"KODU", "C1"}, {"BIRIM", "ADET"}, {"FIYAT", 1},
                     {"DOVKOD", "TL"}, {"TARIH", day(2024, 2, 3)}});
    yeni();
    bas("KODU", "C1");
    satir("S1");
    DataSet& h = form->fiyattaleph;
    // Without a unit on the line: the newest sales price of the account, with its unit.
    EXPECT_EQ(h.FieldByName("BIRIM").asString(), "ADET");
    EXPECT_EQ(h.FieldByName("FIYAT").asFloat(), 42);
    EXPECT_EQ(h.FieldByName("DOVKOD").asString(), "USD");
    EXPECT_EQ(h.FieldByName("ACIKLAMA").asString(), "Özel fiyat");
    // satir has posted the line, so it must be opened again before its unit can change.
    h.Edit();
    // Changing the unit looks the price up again and replaces price, currency and description
    // together: 42 USD becomes 480 TL.
    h.FieldByName("BIRIM").setValue("KOLI");
    EXPECT_EQ(h.FieldByName("FIYAT").asFloat(), 480);
    EXPECT_EQ(h.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(h.FieldByName("ACIKLAMA").asString(), "Koli fiyatı");
}

TEST_F(FiyatTalepTest, TheOutputFileNameFollowsTheParameterAndStaysInItsFolder)
{
    ac(70);
    const struct {
        // Slashes become spaces and leading dots and spaces are dropped: "../F/7" turns into ".. F
        // 7" and then "F 7". With the account in front the dots no longer lead, which gives "C1..
        // F 7". An empty format falls back to the account code, and ".." leaves nothing, so the
        // name is "belge".
        const char *evrak, *bicim, *ad;
    } durumlar[] = {{"../F/7", "EVRAKNO", "F 7"}, {"../F/7", "KODU+EVRAKNO", "C1.. F 7"}, {"../F/7", "", "C1"},
                    {"..", "EVRAKNO", "belge"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.evrak) + " " + d.bicim);
        bas("EVRAKNO", d.evrak);
        // The parameter changes while the form stays open, so dosyaAdi has to use its present
        // value at each call.
        param("FTADOCFMT", d.bicim);
        EXPECT_EQ(form->dosyaAdi(), d.ad);
    }
    // The contact is a card of its own, tied to account C1 by USTKODU. Choosing it in GORUSULEN
    // supplies both the mail address and the title shown in GGOREVI.
    insert("KART", {{"KODU", "Y1"}, {"USTKODU", "C1"}, {"EMAIL", "yetkili@ornek.com"}, {"GOREVI", "Satın alma"}});
    bas("GORUSULEN", "Y1");
    EXPECT_EQ(form->mailAdresi(), "yetkili@ornek.com");
    EXPECT_EQ(form->fiyattalep.FieldByName("GGOREVI").asString(), "Satın alma");
}

// A code column's button lists its table from the cell's value (the unit within the line's
// item); the choice lands in the line, a cancelled list changes nothing.
TEST_F(FiyatTalepTest, ALineColumnsButtonListsItsTableAndFillsTheLine)
{
    param("U4LISTTIP", "Standart");
    QStringList istenen;
    QString cevap;
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        istenen << r.Table + u'|' + r.Filter + u'|' + r.KeyField + u'|' + r.StartText;
        sonuc = cevap;
        return !cevap.isEmpty();
    });
    const struct {
        // The unit list is limited to the line's stock S1, while the currency list has no filter,
        // hence the two bars side by side. The last parts, ADET and TL, are the cell values of the
        // seeded line.
        const char *alan, *cevap, *istek, *sonuc;
    } durumlar[] = {{"BIRIM", "KOLI", "STOKBIRIM|STOKKOD='S1'|BIRIM|ADET", "KOLI"},
                    {"DOVKOD", "USD", "DOVIZ||DOVKOD|TL", "USD"},
                    {"DOVKOD", "", "DOVIZ||DOVKOD|TL", "TL"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.alan) + "/" + d.cevap);
        ac(70);
        DataGrid& g = *form->cxGrid1;
        const int sutun = g.columnOf(QLatin1String(d.alan));
        ASSERT_GE(sutun, 0);
        ASSERT_TRUE(g.hasColumnButton(sutun));
        istenen.clear();
        cevap = QString::fromLatin1(d.cevap);
        // The button key acts on the current cell, so the cell must be made current first.
        g.view()->setCurrentIndex(g.model()->index(0, sutun));
        ASSERT_TRUE(g.cellButtonKey());
        EXPECT_EQ(istenen, QStringList{QString::fromLatin1(d.istek)});
        EXPECT_EQ(form->fiyattaleph.FieldByName(QLatin1String(d.alan)).asString(), QString::fromLatin1(d.sonuc));
        // Drops the chosen value, so the next round opens the line with its stored ADET and TL
        // again.
        form->btncancel->click();
    }
}

} // namespace
