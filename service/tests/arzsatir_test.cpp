/*
 * Tests that drive the Tfarz_b form the way a user would and compare its fields, its dialogs and
 * the stored rows. A test puts rows in the tables, opens a slip by its AFIS, changes the slip in
 * dSet or its lines in stokhar (used materials), stokhararzo (suggested materials) and islemler
 * (operations), then often saves and queries the tables. Stored lines go in before open() when the
 * form should show them at once. Answers for a question are queued before the step that asks it.
 * Values that must stay exactly as given are written while DetayYukleniyor is raised.
 */
#include "service/tests/arzsatirfixture.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;
using namespace vxtest_arzsatir;

namespace {

// --- New lines, the line post ----------------------------------------------------------------

TEST_F(ArzSatirTest, NewLinesTakeTheSlipsSystemDatesAndTheDefaults)
{
    Tfarz_b* f = open(10);
    // ASSERT rather than EXPECT, because f is dereferenced from here on and a null form must end
    // the test.
    ASSERT_TRUE(f);
    // The slip opens already in edit, which is why the tests add lines without clicking btnedit
    // first.
    ASSERT_EQ(f->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(f->PageControl2->tabText(0), "Kull.Malzemeler");
    EXPECT_EQ(f->PageControl2->tabText(1), "Önerilen Malzeme");
    EXPECT_TRUE(f->stokhar.IsEmpty());
    EXPECT_EQ(f->stok.SQL, "select STOKKOD,CINSI,OK1 from STOK where 1=2"); // no lines: no stock read

    f->stokhar.Append();
    // Kept to compare with the next line's number: the first line is cancelled further down, yet
    // its number must not come back.
    const double ilk = num(f->stokhar, "REFNO");
    EXPECT_GT(ilk, 0);
    EXPECT_EQ(num(f->stokhar, "AFIS"), 10);
    EXPECT_EQ(str(f->stokhar, "SISNO"), "S1");
    // The slip carries two dates. A used line takes 10 March, while the suggested line and the
    // operation below take 1 March.
    EXPECT_EQ(f->stokhar.FieldByName("TARIH").asDateTime(), day(2024, 3, 10)); // GTARIH
    EXPECT_EQ(num(f->stokhar, "MIKTAR"), 1);
    EXPECT_EQ(num(f->stokhar, "BCARPAN"), 1);
    EXPECT_EQ(num(f->stokhar, "FIYAT"), 0);
    EXPECT_EQ(num(f->stokhar, "KDV"), 18);
    EXPECT_EQ(str(f->stokhar, "DEPOKOD"), "D1");
    EXPECT_EQ(str(f->stokhar, "DOVKOD"), "TL");
    EXPECT_EQ(str(f->stokhar, "GARANTI"), "H");
    EXPECT_EQ(num(f->stokhar, "REFNOK"), 0);
    EXPECT_EQ(str(f->stokhar, "BIRIM"), "");
    // The line post asks for the dictionary's required fields.
    set(f->stokhar, "REFNO", QVariant());
    dialogs.clear();
    // With REFNO emptied, the post shows its message and then throws SilentAbort, so a caller has
    // to expect both. The Cancel that follows drops the refused line before the next Append.
    EXPECT_THROW(f->stokhar.Post(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Ref.No alanı boş geçilemez"});
    f->stokhar.Cancel();

    f->stokhar.Append();
    EXPECT_GT(num(f->stokhar, "REFNO"), ilk); // drawn as the line starts
    f->stokhar.Cancel();

    f->stokhararzo.Append();
    EXPECT_EQ(f->stokhararzo.FieldByName("TARIH").asDateTime(), day(2024, 3, 1)); // BTARIH
    EXPECT_EQ(str(f->stokhararzo, "SISNO"), "S1");
    EXPECT_EQ(str(f->stokhararzo, "DEPOKOD"), "D1");
    f->stokhararzo.Cancel();

    f->islemler.Append();
    EXPECT_GT(num(f->islemler, "REFNO"), 0);
    EXPECT_EQ(num(f->islemler, "AFIS"), 10);
    EXPECT_EQ(f->islemler.FieldByName("TARIH").asDateTime(), day(2024, 3, 1));
}

// --- Stock code, last price, the VAT-included column ----------------------------------------

TEST_F(ArzSatirTest, TheLastPriceOfTheStockCodeWithVatIncluded)
{
    Tfarz_b* f = open(11);
    ASSERT_TRUE(f);
    // KDVDAH is set before the stock code because the price filled in by the code depends on it.
    // The card price 118 includes 18 percent VAT: "E" gives 118 / 1.18 = 100, "H" keeps 118.
    for (const char* kdvdah : {"E", "H"}) {
        SCOPED_TRACE(kdvdah);
        f->stokhar.Append();
        set(f->stokhar, "KDVDAH", kdvdah);
        set(f->stokhar, "STOKKOD", "ST1"); // card: VAT 18, price 118
        // Compared with a tolerance because the 100 is the result of a floating-point division.
        EXPECT_NEAR(num(f->stokhar, "FIYAT"), QString(kdvdah) == "E" ? 100 : 118, 1e-9);
        EXPECT_EQ(num(f->stokhar, "KDV"), 18);
        EXPECT_EQ(str(f->stokhar, "BIRIM"), "AD");
        EXPECT_EQ(str(f->stokhar, "DOVKOD"), "TL");
        EXPECT_EQ(str(f->stokhar, "STOKADI"), "Filtre");
        EXPECT_EQ(str(f->stokhar, "STOKOK1"), "F");
        f->stokhar.Post();
    }
    // Both posted lines carry ST1, so the stock query binds each distinct code once rather than
    // one parameter per line.
    EXPECT_EQ(f->stok.Parameters.size(), 1u); // one bound code for both lines

    // Leaving KDVDAH: upper-cased, checked, divides once when it turns to "E".
    struct Case {
        // before and typed are the KDVDAH values on either side of the edit, price and stored are
        // what the line must hold after leaving the column, and texts are the messages expected on
        // the way.
        const char* name;
        const char* before;
        const char* typed;
        double price;
        const char* stored;
        QStringList texts;
    } cases[] = {
        {"E to E", "E", "E", 100, "E", {}},
        {"H to E", "H", "E", 100, "E", {}},
        {"lower-case e", "H", "e", 100, "E", {}},
        {"H to H", "H", "H", 118, "H", {}},
        {"another letter", "H", "X", 118, "X", {"Lütfen E(Evet) veya H(Hayır) giriniz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the first line, so each one first puts back its own starting flag and
        // price.
        f->stokhar.First();
        f->stokhar.Edit();
        {
            // Under the flag the pair stays as written: 100 goes with "E" and 118 with "H".
            // Without it, changing KDVDAH or FIYAT could set off the form's own calculation before
            // the case begins.
            QScopedValueRollback y(f->DetayYukleniyor, true);
            set(f->stokhar, "KDVDAH", c.before);
            set(f->stokhar, "FIYAT", QString(c.before) == "E" ? 100 : 118);
        }
        f->stokhar.Post();
        // The column is entered before the new letter is typed, as in the grid. The result depends
        // on the value held before: "E" to "E" leaves 100 alone, while "H" to "E" turns 118 into
        // 100.
        f->grdColEnter(f->stokhar, "KDVDAH");
        f->stokhar.Edit();
        set(f->stokhar, "KDVDAH", c.typed);
        dialogs.clear();
        // A wrong letter is reported and then aborts the exit with SilentAbort, but "X" stays in
        // the field and the price stays 118.
        if (c.texts.isEmpty()) f->grdColExit(f->stokhar, "KDVDAH");
        else EXPECT_THROW(f->grdColExit(f->stokhar, "KDVDAH"), SilentAbort);
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_NEAR(num(f->stokhar, "FIYAT"), c.price, 1e-9);
        EXPECT_EQ(str(f->stokhar, "KDVDAH"), c.stored);
        // An exit may leave the line in edit or may have posted it, so the cancel is conditional.
        if (duzenleniyor(f->stokhar)) f->stokhar.Cancel();
    }
}

// Leaving a column in the grid is what completes a line: the exit fills the gaps from the stock
// card, posts the line and brings the slip's totals up to date.
TEST_F(ArzSatirTest, LeavingTheStockCodeFillsUnitPriceCurrencyAndRateAndTheTotalsFollow)
{
    Tfarz_b* f = open(12);
    ASSERT_TRUE(f);
    f->stokhar.Append();
    set(f->stokhar, "STOKKOD", "ST2");
    {
        // Clears unit and price and puts the currency back to TL, so that the values checked below
        // can have come from the column exit alone and not from setting the stock code.
        QScopedValueRollback y(f->DetayYukleniyor, true);
        set(f->stokhar, "BIRIM", "");
        set(f->stokhar, "FIYAT", 0);
        set(f->stokhar, "DOVKOD", "TL");
    }
    f->grdColExit(f->stokhar, "STOKKOD");
    EXPECT_EQ(f->stokhar.State(), DataSetState::Browse); // posted
    EXPECT_EQ(str(f->stokhar, "BIRIM"), "KG");
    EXPECT_EQ(num(f->stokhar, "FIYAT"), 50);
    EXPECT_EQ(str(f->stokhar, "DOVKOD"), "D");
    EXPECT_EQ(num(f->stokhar, "DOVKUR"), 30); // the day's selling rate on the line's date
    EXPECT_EQ(str(f->stokhar, "DOVADI"), "Dolar");

    f->stokhar.Edit();
    set(f->stokhar, "MIKTAR", 2);
    f->grdColExit(f->stokhar, "MIKTAR");
    // 2 x 50 = 100 in the line's own currency, and 100 x 30 = 3000 in TL. The slip's totals are in
    // TL: VAT of 240 is 8 percent of 3000, and 3000 + 240 = 3240.
    EXPECT_EQ(num(f->stokhar, "TUTAR"), 100);
    EXPECT_EQ(num(f->stokhar, "TUTARTL"), 3000);
    EXPECT_EQ(num(f->dSet, "TOPTUTAR"), 3000);
    EXPECT_EQ(num(f->dSet, "KDVTOP"), 240);
    EXPECT_EQ(num(f->dSet, "GENTOP"), 3240);

    // A currency without a rate takes the day's on leaving it.
    f->stokhar.Edit();
    {
        // A rate of 0 counts as no rate. It is written under the flag so that it is still 0 when
        // the column is left.
        QScopedValueRollback y(f->DetayYukleniyor, true);
        set(f->stokhar, "DOVKUR", 0);
    }
    f->grdColExit(f->stokhar, "DOVKOD");
    EXPECT_EQ(num(f->stokhar, "DOVKUR"), 30);
}

// --- Lookups ------------------------------------------------------------------------------

TEST_F(ArzSatirTest, LookupsOfTheLinesAskTheirTablesAndWriteTheChoice)
{
    // Both list settings are in place before the form opens; the lookups below are expected to
    // arrive at the classic list.
    param("U4LISTTIP", "Standart");
    param("U4LISTTIP_TEKN", "Standart");
    Tfarz_b* f = open(13);
    ASSERT_TRUE(f);
    QList<ListeAcIstegi> asked;
    // Replaces the list window while this object lives: it records each request and returns true
    // with "K1", as if the user had picked that row.
    auto list = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& result) {
        asked << r;
        result = QStringLiteral("K1");
        return true;
    });
    f->stokhar.Append();
    set(f->stokhar, "STOKKOD", "ST1");
    f->stokhar.Post();
    f->islemler.Append();
    f->islemler.Post();
    // One row per lookup column with the request it must make. slipParams tells where the filter's
    // parameters are read: SISNO is filtered by the customer code of the slip, so the caller is
    // dSet, while the unit is filtered by STOKKOD of the line itself.
    struct Case {
        DataSet* lines;
        const char* column;
        const char* table;
        const char* filter;
        const char* key;
        bool slipParams;
    } cases[] = {
        {&f->stokhar, "STOKKOD", "STOK", "", "STOKKOD", false},
        {&f->stokhar, "DOVKOD", "DOVIZ", "", "DOVKOD", false},
        {&f->stokhar, "BIRIM", "STOKBIRIM", "STOKKOD=:STOKKOD", "BIRIM", false},
        {&f->stokhar, "OZELKOD", "OKOD", "falan='STHAR'", "OKOD", false},
        {&f->stokhararzo, "KALITEKOD", "OKOD", "falan='KALITE'", "OKOD", false},
        {&f->stokhar, "RAFKODU", "STOKRAF", "", "RAFKODU", false},
        {&f->stokhar, "SISNO", "TEKNIKT", "KODU=:KODU", "SISNO", true},
        {&f->islemler, "TEKN", "PERS", "", "PKODU", false},
        {&f->islemler, "DURUM", "OKOD", "falan='ISLEMDURUM'", "OKOD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        asked.clear();
        // No suggested line was added above, so the KALITEKOD case has to create one before its
        // lookup has a row to write to.
        if (c.lines->IsEmpty()) {
            c.lines->Append();
            c.lines->Post();
        }
        // "K1" may be unknown to the table behind the column, and the form then asks whether to
        // create it. The answer is No, and it is dropped again after the click because a lookup
        // that asks nothing would leave it to the next case.
        dialogs.dropAnswers();
        dialogs.answer(mrNo); // the code check of the chosen value
        f->grdEditButtonClick(*c.lines, c.column);
        dialogs.dropAnswers();
        // Must hold before asked[0] is read: one click makes one request.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].Table, c.table);
        EXPECT_EQ(asked[0].Filter, c.filter);
        EXPECT_EQ(asked[0].KeyField, c.key);
        EXPECT_EQ(asked[0].CallerDataSet, c.slipParams ? &f->dSet : c.lines);
        // Answering No to the code question does not undo the choice; the picked value stays in
        // the column.
        EXPECT_EQ(str(*c.lines, c.column), "K1");
        if (duzenleniyor(*c.lines)) c.lines->Cancel();
    }
}

// --- Row delete, read-only -----------------------------------------------------------------

TEST_F(ArzSatirTest, SatirIptalRemovesTheCurrentLineOfItsOwnGridOnly)
{
    // The arguments are the table, the REFNO and the AFIS, followed by fields that differ from the
    // fixture's defaults.
    line("STOKHAR_ARZ", 1, 14);
    line("STOKHAR_ARZ", 2, 14, {{"STOKKOD", "ST2"}});
    line("STOKHAR_ARZO", 3, 14);
    insert("ARZ_ISLEM", {{"REFNO", 4}, {"AFIS", 14}, {"TEKN", "T1"}});
    insert("ARZ_ISLEM", {{"REFNO", 5}, {"AFIS", 14}, {"TEKN", "T2"}});
    Tfarz_b* f = open(14);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->stokhar.RecordCount(), 2);
    ASSERT_EQ(f->islemler.RecordCount(), 2);
    // Moves to the T2 operation, so that the check for T1 below shows that the current row was
    // removed and not simply the first.
    f->islemler.setRecNo(2);

    dialogs.clear();
    // The first click is answered No and must leave both rows; the second is answered Yes. Two
    // dialogs in total prove that the question comes back on each click.
    dialogs.answer(mrNo);
    f->btnIslemIptal->click();
    EXPECT_EQ(f->islemler.RecordCount(), 2);
    dialogs.answer(mrYes);
    f->btnIslemIptal->click();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text, "Satır iptal edecek misiniz?");
    EXPECT_EQ(dialogs.shown()[1].caption, "Dikkat");
    ASSERT_EQ(f->islemler.RecordCount(), 1);
    EXPECT_EQ(str(f->islemler, "TEKN"), "T1");
    EXPECT_EQ(f->stokhar.RecordCount(), 2);
    EXPECT_EQ(f->stokhararzo.RecordCount(), 1);

    // Ctrl+Del in a material grid.
    f->stokhar.setRecNo(2);
    dialogs.answer(mrYes);
    // The key goes to the grid's view, since that is the widget that has to turn Ctrl+Del into the
    // delete of the current line.
    QTest::keyClick(f->grdStokhar->view(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(f->stokhar.RecordCount(), 1);
    EXPECT_EQ(str(f->stokhar, "STOKKOD"), "ST1");
    EXPECT_EQ(f->stokhararzo.RecordCount(), 1);
    // No answer is left over, which shows that the key asked the same question as the button.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);

    // Saved, the slip keeps only what is left.
    EXPECT_EQ(save(*f), QStringList{});
    EXPECT_EQ(rows("select STOKKOD from STOKHAR_ARZ where AFIS=14"), QStringList{"ST1"});
    EXPECT_EQ(rows("select TEKN from ARZ_ISLEM where AFIS=14"), QStringList{"T1"});
    EXPECT_EQ(count("STOKHAR_ARZO"), 1);
}

// Editing of the lines follows the state of the slip: open in edit the grids accept input, after
// cancel they do not, and btnedit opens them again.
TEST_F(ArzSatirTest, TheGridsAreReadOnlyWhileTheSlipIsOnlyViewed)
{
    line("STOKHAR_ARZO", 3, 15);
    Tfarz_b* f = open(15);
    ASSERT_TRUE(f);
    for (DataGrid* g : {f->grdStokhar, f->grdStokhararzo, f->grdIslemler}) EXPECT_TRUE(g->model()->Editable);
    f->btncancel->click();
    ASSERT_EQ(f->dSet.State(), DataSetState::Browse);
    for (DataGrid* g : {f->grdStokhar, f->grdStokhararzo, f->grdIslemler}) EXPECT_FALSE(g->model()->Editable);
    for (QToolButton* b : {f->btnStokharIptal, f->btnOnerilenIptal, f->btnIslemIptal}) EXPECT_FALSE(b->isEnabled());
    // Neither the delete nor a lookup changes a suggested line.
    dialogs.clear();
    // Called directly because the disabled button cannot deliver a click, so the method's own
    // check is what gets tested. No answer is queued: the refusal must come before the question.
    f->SatirIptal(f->stokhararzo);
    QTest::keyClick(f->grdStokhararzo->view(), Qt::Key_Delete, Qt::ControlModifier);
    f->grdEditButtonClick(f->stokhararzo, "STOKKOD");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(f->stokhararzo.RecordCount(), 1);
    EXPECT_EQ(f->stokhararzo.State(), DataSetState::Browse);
    f->btnedit->click();
    EXPECT_TRUE(f->grdStokhararzo->model()->Editable);
}

// --- Save ---------------------------------------------------------------------------------

TEST_F(ArzSatirTest, IncompleteLinesStopTheSaveAndNothingIsWritten)
{
    // Each case starts from a line with the valid code ST1 and overwrites the fields in values;
    // suggested selects which of the two material tables gets the line.
    struct Case {
        const char* name;
        bool suggested;
        Params values;
        QStringList texts;
    } cases[] = {
        {"used quantity 0", false, {{"MIKTAR", 0}}, {"Stok hareket bilgilerinde eksik var"}},
        {"used without currency", false, {{"DOVKOD", ""}}, {"Stok hareket bilgilerinde eksik var"}},
        {"suggested without stock code", true, {{"STOKKOD", ""}}, {"Önerilen malzeme bilgilerinde eksik var"}},
        {"unknown stock code", false, {{"STOKKOD", "YOK"}}, {"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"unknown shelf", true, {{"RAFKODU", "R9"}}, {"R9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
    };
    // Every case has a slip of its own, 21 to 25, so the stored "eski" it compares with cannot
    // come from an earlier case.
    double afis = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++afis;
        Tfarz_b* f = open(afis, {{"NETICE", "eski"}});
        ASSERT_TRUE(f);
        set(f->dSet, "NETICE", "yeni");
        DataSet& d = c.suggested ? f->stokhararzo : f->stokhar;
        d.Append();
        {
            QScopedValueRollback y(f->DetayYukleniyor, true);
            set(d, "STOKKOD", "ST1");
            for (const auto& [name, v] : c.values) d.FieldByName(name).setValue(v);
        }
        // Posting accepts the incomplete line. These rules are checked at the save, not at the
        // line post.
        d.Post();
        // Meant for the two unknown-code cases, where No refuses the new record and with it the
        // save. dropAnswers below removes it where it was not used.
        dialogs.answer(mrNo);
        EXPECT_EQ(save(*f), c.texts);
        dialogs.dropAnswers();
        EXPECT_EQ(f->lastSave(), RecordCycle::Result::Refused);
        // The slip's own change must be held back together with the lines, so NETICE is still
        // "eski" in the table although the screen holds "yeni".
        EXPECT_EQ(value("select NETICE from ARZ where AFIS=:A", {{"A", afis}}).toString(), "eski");
        EXPECT_EQ(count("STOKHAR_ARZ") + count("STOKHAR_ARZO"), 0);
        EXPECT_EQ(d.RecordCount(), 1); // the line stays as entered
        EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    }
}

// A save gives the lines new REFNO values, so a number read before a save must not be used to find
// a line after it.
TEST_F(ArzSatirTest, EverySaveRenumbersTheLinesAndPutsThemOnTheDepot)
{
    line("STOKHAR_ARZ", 1, 30);
    line("STOKHAR_ARZ", 2, 30, {{"STOKKOD", "ST2"}, {"SISNO", "S2"}});
    line("STOKHAR_ARZO", 3, 30, {{"SISNO", "S2"}});
    insert("ARZ_ISLEM", {{"REFNO", 4}, {"AFIS", 30}, {"TEKN", "T1"}, {"SAAT1", "09:30"}});
    Tfarz_b* f = open(30, {{"SISNO", "S1"}});
    ASSERT_TRUE(f);
    ASSERT_EQ(f->stokhar.RecordCount(), 2);
    // The numbers each table held before the coming save, in the order used lines, suggested
    // lines, operations. It starts with the inserted ones and is replaced after each round.
    QStringList once[3] = {{"1", "2"}, {"3"}, {"4"}};
    // The second round saves lines that the form has already renumbered itself, with no change in
    // between, and they must get new numbers again.
    for (int tur = 0; tur < 2; ++tur) {
        SCOPED_TRACE(tur);
        if (f->dSet.State() != DataSetState::Edit) f->btnedit->click();
        ASSERT_EQ(save(*f), QStringList{});
        ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done);
        const QStringList kullanilan = rows("select REFNO from STOKHAR_ARZ where AFIS=30 order by REFNO");
        const QStringList onerilen = rows("select REFNO from STOKHAR_ARZO where AFIS=30");
        const QStringList islem = rows("select REFNO from ARZ_ISLEM where AFIS=30");
        ASSERT_EQ(kullanilan.size(), 2);
        ASSERT_EQ(onerilen.size(), 1);
        ASSERT_EQ(islem.size(), 1);
        const QStringList simdi[3] = {kullanilan, onerilen, islem};
        for (int t = 0; t < 3; ++t) {
            for (const QString& r : simdi[t]) EXPECT_FALSE(once[t].contains(r)) << r.toStdString();
            once[t] = simdi[t];
        }
        // Used lines keep their system and take the visit date and the system's model; suggested
        // lines take the slip's system and its date; all on STK_DEPO, source "A".
        EXPECT_EQ(rows("select STOKKOD, SISNO, DEPOKOD, KAYNAK, MODEL, KODU from STOKHAR_ARZ order by STOKKOD"),
                  (QStringList{"ST1|S1|D1|A|M24|C1", "ST2|S2|D1|A|M24|C1"}));
        EXPECT_EQ(value("select count(*) from STOKHAR_ARZ where TARIH=:T", {{"T", day(2024, 3, 10)}}).toInt(), 2);
        EXPECT_EQ(rows("select SISNO, DEPOKOD, KAYNAK from STOKHAR_ARZO"), QStringList{"S1|D1|A"});
        EXPECT_EQ(value("select count(*) from STOKHAR_ARZO where TARIH=:T", {{"T", day(2024, 3, 1)}}).toInt(), 1);
        EXPECT_EQ(rows("select TEKN, SAAT1 from ARZ_ISLEM"), QStringList{"T1|09:30"});
        // The screen shows the stored lines with their new numbers.
        EXPECT_EQ(f->stokhar.RecordCount(), 2);
        QStringList ekranda;
        for (int r = 0; r < f->stokhar.RecordCount(); ++r)
            ekranda << QString::number(qint64(f->stokhar.rowValue(r, f->stokhar.FieldByName("REFNO")).toDouble()));
        // Both lists are sorted as text before the comparison, because the query's order can
        // differ from it: as numbers 9 comes before 10, as text "10" comes before "9".
        ekranda.sort();
        QStringList beklenen = kullanilan;
        beklenen.sort();
        EXPECT_EQ(ekranda, beklenen);
    }
}

// The slip's totals have one source at a time; used and suggested lines are never added together.
TEST_F(ArzSatirTest, TheTotalsComeFromTheUsedLinesWhenThereAreAnyElseFromTheSuggested)
{
    // 2 x 10 = 20, VAT of 18 percent is 3.6, and 20 + 3.6 = 23.6. With no used line yet, these
    // become the slip's totals.
    line("STOKHAR_ARZO", 3, 40, {{"MIKTAR", 2}, {"FIYAT", 10}, {"KDV", 18}});
    Tfarz_b* f = open(40);
    ASSERT_TRUE(f);
    ASSERT_EQ(save(*f), QStringList{});
    EXPECT_EQ(rows("select TOPTUTAR, KDVTOP, GENTOP from ARZ where AFIS=40"), QStringList{"20|3.6|23.6"});

    f->btnedit->click();
    f->stokhar.Append();
    {
        // The flag keeps the price and VAT of the ST1 card out, so the line is worth 1 x 5 with no
        // VAT.
        QScopedValueRollback y(f->DetayYukleniyor, true);
        set(f->stokhar, "STOKKOD", "ST1");
        set(f->stokhar, "FIYAT", 5);
        set(f->stokhar, "KDV", 0);
    }
    f->stokhar.Post();
    ASSERT_EQ(save(*f), QStringList{});
    // One used line is enough to switch the source: the totals become 5, 0 and 5, although the
    // suggested line is still stored with its 20, as the last check shows.
    EXPECT_EQ(rows("select TOPTUTAR, KDVTOP, GENTOP from ARZ where AFIS=40"), QStringList{"5|0|5"});
    EXPECT_EQ(value("select TUTAR from STOKHAR_ARZ").toDouble(), 5);
    EXPECT_EQ(value("select TUTAR from STOKHAR_ARZO").toDouble(), 20);
}

// A failure late in the save has to undo the writing of the lines and still leave the user's
// entries on the screen, ready for another attempt.
TEST_F(ArzSatirTest, AFailedSaveLeavesTheStoredLinesAndTheScreensLines)
{
    line("STOKHAR_ARZ", 5, 50);
    Tfarz_b* f = open(50);
    ASSERT_TRUE(f);
    f->stokhar.Edit();
    set(f->stokhar, "MIKTAR", 3);
    f->stokhar.Post();
    f->stokhar.Append();
    {
        QScopedValueRollback y(f->DetayYukleniyor, true);
        set(f->stokhar, "STOKKOD", "ST2");
    }
    f->stokhar.Post();
    // The save fails after the old lines have been replaced, so the rows checked below survive
    // only if the whole save is undone.
    etki.fail = true; // after the lines are written
    const QStringList texts = save(*f);
    EXPECT_EQ(texts.value(0), "Kayıt işlemi tamamlanamadı");
    EXPECT_EQ(f->lastSave(), RecordCycle::Result::Failed);
    // The row is as inserted: its old number 5, quantity 1 and depot X9, not the edited 3.
    EXPECT_EQ(rows("select REFNO, MIKTAR, DEPOKOD from STOKHAR_ARZ"), QStringList{"5|1|X9"});
    ASSERT_EQ(f->stokhar.RecordCount(), 2);
    EXPECT_EQ(f->stokhar.rowValue(0, f->stokhar.FieldByName("MIKTAR")).toDouble(), 3);
    // A successful save would move the line to another depot. After the failure the screen line
    // must still show X9, next to the user's quantity of 3.
    EXPECT_EQ(f->stokhar.rowValue(0, f->stokhar.FieldByName("DEPOKOD")).toString(), "X9");
    EXPECT_EQ(f->stokhar.rowValue(1, f->stokhar.FieldByName("STOKKOD")).toString(), "ST2");
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);

    etki.fail = false;
    // The same form is saved again without entering anything anew, which shows that the failed
    // attempt left its lines fit to be written.
    ASSERT_EQ(save(*f), QStringList{});
    EXPECT_EQ(rows("select STOKKOD, MIKTAR from STOKHAR_ARZ order by STOKKOD"), (QStringList{"ST1|3", "ST2|1"}));
}

// --- The documents made from the slip -------------------------------------------------------

TEST_F(ArzSatirTest, AClosingStockDocumentReloadsTheLinesAndTheSlipKeepsItsNumber)
{
    Tfarz_b* f = open(60);
    ASSERT_TRUE(f);
    // Puts the form in the state it has while an invoice form is open; belgeKapandi is what must
    // clear the flag.
    f->FaturaAcik = true;
    // What the invoice form wrote while it was open.
    line("STOKHAR_ARZ", 7, 60);
    db().exec("update ARZ set FATREFNO=77 where AFIS=60");
    // Stands for the document form reporting that it has closed; the call goes through the
    // BelgeSahibi base, with the slip's AFIS.
    static_cast<BelgeSahibi*>(f)->belgeKapandi(60, true);
    EXPECT_FALSE(f->FaturaAcik);
    EXPECT_EQ(f->stokhar.RecordCount(), 1);
    EXPECT_EQ(num(f->dSet, "FATREFNO"), 77);
    // The slip was opened before 77 was written to the table. Had the form not taken the number
    // over, this save could put the old value back.
    ASSERT_EQ(save(*f), QStringList{});
    EXPECT_EQ(value("select FATREFNO from ARZ where AFIS=60").toDouble(), 77);
}

// The commands are checked by what they pass on: openers registered under the form names note
// their options and return nullptr, so no window appears.
TEST_F(ArzSatirTest, CommandsOfTheLines)
{
    line("STOKHAR_ARZ", 1, 70, {{"STOKKOD", "ST2"}});
    Tfarz_b* f = open(70);
    ASSERT_TRUE(f);
    QStringList calls;
    ScopedFormOpener kart("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString k = o.kod, g = o.ek.value("KartGizle").toString();
        calls << "stok " + k + '|' + g;
        return nullptr;
    });
    const ScopedFormOpener barkod("Tffatbarkodgirisi", [&](const FormOptions& o) -> QWidget* {
        // The comparisons are written as 1 or 0. The bar code form must get the slip's own data
        // sets, not copies, so the pointers themselves are compared.
        calls << QStringLiteral("barkod %1 %2 %3 %4").arg(o.owner == f).arg(optionDataset(o, "Lines") == &f->stokhar)
                     .arg(optionDataset(o, "Header") == &f->dSet).arg(o.tur);
        return nullptr;
    });
    auto oner = Arz_OnerilenLstAcSeam().scoped([&](const QString& k, const QString& s) { calls << "oneri " + k + ' ' + s; });
    f->StokKart1->trigger();
    f->BarkodGirisi1->trigger();
    f->OnerilenMalzemeler1->trigger();
    // The part after "ST2|" is empty because the stock card is opened without KartGizle.
    EXPECT_EQ(calls, (QStringList{"stok ST2|", "barkod 1 1 1 99", "oneri C1 S1"}));
    EXPECT_EQ(f->StokKart1->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(f->BarkodGirisi1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
}

// --- Requests of the used materials ---------------------------------------------------------

TEST_F(ArzSatirTest, RequestsAreMadeOnceForTheUsedMaterialsAndTheBoardOpensEachTime)
{
    // One entry per opening of the board: the filter, then each parameter as name=value, then "|",
    // followed by "sorgu" if the form is opened as a query.
    QStringList pano;
    ScopedFormOpener board("Tftalepyonetim", [&](const FormOptions& o) -> QWidget* {
        QString f = o.filtre;
        for (const auto& [ad, deger] : o.parametreler) f += u' ' + ad + u'=' + deger.toString();
        pano << f + (o.sorgu ? "|sorgu" : "|");
        return nullptr;
    });
    param("TALEPONAY", "Öneri");
    line("STOKHAR_ARZ", 501, 20, {{"STOKKOD", "ST1"}, {"MIKTAR", 2}, {"BIRIM", "AD"}, {"DEPOKOD", "D1"}, {"GARANTI", "E"}});
    // No depot is given here and GARANTI is empty. The request is expected to take the line's
    // default depot X9 and to store the empty GARANTI as "H".
    line("STOKHAR_ARZ", 502, 20, {{"STOKKOD", "ST2"}, {"MIKTAR", 3}, {"BIRIM", "KG"}, {"GARANTI", ""}});
    Tfarz_b* f = open(20, {{"BARIZ", "Su kaçırıyor"}, {"YETKIKODU", "Y1"}});
    ASSERT_TRUE(f);
    dialogs.clear();
    f->TalepOlustur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"2 adet talep oluşturuldu"});
    EXPECT_EQ(rows("select STOKKOD, MIKTAR, BIRIM, DEPOKOD, GARANTI, KARSILAMATURU, KARSILANAN, IPTALEDILEN, KAPALI, "
                   "KODU, SISNO, AFIS, ACIKLAMA, YETKIKODU, TALEPONAY from TALEP order by STOKKOD"),
              (QStringList{"ST1|2|AD|D1|E|T|0|0|H|C1|S1|20|Su kaçırıyor|Y1|Öneri",
                           "ST2|3|KG|X9|H|T|0|0|H|C1|S1|20|Su kaçırıyor|Y1|Öneri"}));
    // All requests of one run share a TAKIPREFNO that starts with the customer code, while each
    // has its own REFNO.
    const QStringList takip = rows("select distinct TAKIPREFNO from TALEP");
    ASSERT_EQ(takip.size(), 1);
    EXPECT_TRUE(takip[0].startsWith("C1_")) << takip[0].toStdString();
    EXPECT_EQ(rows("select count(distinct REFNO) from TALEP"), QStringList{"2"});
    EXPECT_EQ(rows("select count(*) from TALEP where TARIH=ISTENENTARIH and TARIH is not null"), QStringList{"2"});
    // The slip has its requests: none more, no count, the board all the same.
    dialogs.clear();
    f->TalepOlustur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(count("TALEP"), 2);
    // Both triggers opened the board without a filter, the second one although it created nothing.
    EXPECT_EQ(pano, (QStringList{"|", "|"}));
    // The requests of the customer's system.
    pano.clear();
    f->TalepIzle1->trigger();
    EXPECT_EQ(pano, QStringList{"KODU=:KODU and SISNO=:SISNO KODU=C1 SISNO=S1|"});
}

TEST_F(ArzSatirTest, ASlipWithoutLinesCountsNoneAndAFailedRequestWritesNothing)
{
    QStringList pano;
    ScopedFormOpener board("Tftalepyonetim", [&](const FormOptions& o) -> QWidget* {
        pano << o.filtre;
        return nullptr;
    });
    Tfarz_b* bos = open(21);
    ASSERT_TRUE(bos);
    dialogs.clear();
    bos->TalepOlustur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"0 adet talep oluşturuldu"});
    EXPECT_EQ(count("TALEP"), 0);
    // The second line's request is refused by the database: neither is kept, nothing is said.
    db().exec("create unique index UX_TALEP_STOKKOD on TALEP (STOKKOD)");
    // Both lines carry ST1, so the first request fits the unique index and the second breaks it. A
    // count of 0 then means that the first was undone as well.
    line("STOKHAR_ARZ", 511, 22, {{"STOKKOD", "ST1"}});
    line("STOKHAR_ARZ", 512, 22, {{"STOKKOD", "ST1"}});
    Tfarz_b* f = open(22);
    ASSERT_TRUE(f);
    dialogs.clear();
    f->TalepOlustur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(count("TALEP"), 0);
    // One opening for the empty slip and one for the failed run: the board comes up in both cases.
    EXPECT_EQ(pano, (QStringList{"", ""}));
    // Without a customer the requests are not looked for.
    f->dSet.FieldByName("KODU").setValue(QString());
    f->TalepIzle1->trigger();
    // Still the two openings from before, so the command did not open the board for a slip with an
    // empty KODU.
    EXPECT_EQ(pano.size(), 2);
}

// --- The copy and the side commands ----------------------------------------------------------

TEST_F(ArzSatirTest, TheCopyOfAStoredSlipOpensAloneAndAnEditedSlipMustBeSavedFirst)
{
    line("STOKHAR_ARZ", 601, 30, {{"STOKKOD", "ST1"}, {"MIKTAR", 4}});
    Tfarz_b* f = open(30, {{"BARIZ", "Ses yapıyor"}});
    ASSERT_TRUE(f);
    // A changed slip is not copied.
    set(f->dSet, "BARIZ", "Ses yapıyor, ısınıyor");
    dialogs.clear();
    f->KopyasiniOlustur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    EXPECT_EQ(count("ARZ"), 1);
    f->dSet.Cancel();
    // Shown as stored (the entry page's unchanged edit is given up): the copy is made and opened.
    f->btnedit->click();
    // Remembers the windows that exist before the copy, since the form opens the new slip itself
    // and returns no pointer to it.
    const QWidgetList onceki = QApplication::topLevelWidgets();
    const QSet<QWidget*> once(onceki.cbegin(), onceki.cend());
    dialogs.clear();
    f->KopyasiniOlustur1->trigger();
    // Slip 30 is the one other row in ARZ, so whatever else is found must be the copy.
    const QString yeni = rows("select AFIS from ARZ where AFIS<>30").value(0);
    ASSERT_FALSE(yeni.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"İşlem tamamlanmıştır.Yeni fiş no: " + yeni});
    EXPECT_EQ(rows("select KODU, SISNO, BARIZ from ARZ where AFIS=" + yeni), QStringList{"C1|S1|Ses yapıyor"});
    Tfarz_b* kopya = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!once.contains(w))
            if (auto* a = qobject_cast<Tfarz_b*>(w)) kopya = a;
    ASSERT_TRUE(kopya);
    // This form did not come from open(), so the test adds it to opened itself.
    opened << kopya;
    EXPECT_EQ(kopya->dSet.FieldByName("AFIS").asString(), yeni);
}

// Each side command builds its own options from the slip, the customer card and the technician
// card; the recorded strings show which value ends up where.
TEST_F(ArzSatirTest, TheSideCommandsHandTheSlipsCustomerTechnicianAndFaultOn)
{
    // The blanks around the mobile number, and around the fault text below, are deliberate: they
    // show which commands trim the values.
    db().exec("update KART set TELEFON='0212 555', CEPTEL=' 0532 111 ', ADRES='Cami Sk. 3', SEMT='Kadıköy' where KODU='C1'");
    db().exec("update PERS set CEPTEL='0533 222' where PKODU='T1'");
    Tfarz_b* f = open(31, {{"BARIZ", " Su kaçırıyor "}, {"TEKN", "T1"}});
    ASSERT_TRUE(f);
    QStringList calls;
    ScopedFormOpener sms(QStringLiteral("Tfsendsms"), [&](const FormOptions& o) -> QWidget* {
        const QStringList kod = o.ek.value("Kodlar").toStringList();
        const QStringList no = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        const QString mesaj = o.ek.value("Mesaj").toString();
        QWidget* sahip = o.owner;
        const bool hemen = o.ek.value("Hemen").toBool();
        calls << QStringLiteral("sms %1 %2 [%3] %4 %5 %6").arg(kod.join(","), no.join(","), tip, mesaj).arg(sahip == f).arg(hemen);
        return nullptr;
    });
    ScopedFormOpener aktivite(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const bool sorgu = o.sorgu;
        const bool yeniKayit = o.yeni;
        const QString aciklama = o.ek.value("Aciklama").toString();
        QWidget* sahip = o.owner;
        const QString kod = o.kod;
        calls << QStringLiteral("aktivite %1 %2 %3 %4 %5").arg(sorgu).arg(yeniKayit).arg(aciklama, kod).arg(sahip == f);
        return nullptr;
    });
    ScopedFormOpener ekstre(QStringLiteral("Tfsorcekstre"), [&](const FormOptions& o) -> QWidget* {
        calls << "ekstre " + o.kod;
        return nullptr;
    });
    f->TeknisyeneSms1->trigger();
    f->MusteriyeSms1->trigger();
    f->YeniAktivite1->trigger();
    // Another user without a YETKI row. The first trigger must do nothing; after the row is added
    // the same open form obeys it, so the right is looked up at each trigger and not kept.
    scope.user("7");
    f->Ekstre1->trigger(); // no right: nothing, no message
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_CARI_EKSTRE"}, {"YETKI", "E"}});
    f->Ekstre1->trigger();
    // The messages carry the fault text trimmed, whereas the activity keeps its outer blanks,
    // hence the two spaces before "C1". The card type "K" goes with the customer's message and is
    // empty for the technician's. The closing 1 and 0 of a message line are the owner check and
    // Hemen.
    EXPECT_EQ(calls, (QStringList{"sms T1 0533 222 [] /C1/0212 555/0532 111/Cami Sk. 3 Kadıköy/Su kaçırıyor 1 0",
                                  "sms C1 0532 111 [K] Su kaçırıyor 1 0",
                                  "aktivite 0 1 Servis Fiş No:31\r\nServis Nedeni: Su kaçırıyor  C1 1",
                                  "ekstre C1"}));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
