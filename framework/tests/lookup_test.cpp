// The lookup dialog (u4listAc) driven inside the scripted dialog host, and the two lookup
// edits over it.
#include "fixture.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/datasource.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/fu4list.h"
#include "framework/u4listac.h"
#include "framework/u4listold.h"
#include "framework/datasetmodel.h"
#include "testing/sessionscope.h"

#include <cstring>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vx;
using vx::testing::SessionScope;

namespace {

// A record being entered with text fields of these values.
void newRecord(MemDataSet& d, const QList<std::pair<const char*, const char*>>& values)
{
    // The fields have to exist before Open(), so this wants a fresh dataset. The record is
    // appended but not posted, which leaves it as a form has it during entry.
    for (const auto& [name, value] : values) d.addField(name, u'V', 20);
    d.Open();
    d.Append();
    for (const auto& [name, value] : values) d.FieldByName(name).setValue(QString::fromUtf8(value));
}

// Fixture for the lookup tests: a firm with five accounts, four list layouts and helpers that
// script the modal dialog. A test first says with whenOpen() what happens inside the dialog, then
// calls u4listAc(), which runs that script and returns. fu4list and fu4listold point to the open
// dialog, so the helpers that read them belong inside the script.
class LookupTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL", "YRAPHAR", "YRAPHARM", "KART", "OKOD", "YOKOD", "TEKNIKT", "KULLANH", "KULLANHK",
            "KASAM", "STOK", "SEMT", "KARTADRES"});
        scope = std::make_unique<SessionScope>(db());
        layout("L_KART", "Cari Kartlar", {{"Cari Kodu", "KODU"}, {"Firma Adı", "FIRMA"}, {"Şehir", "SEHIR"}});
        // An empty title writes no heading row for this layout, so its caption has to come from
        // somewhere else. L_OKOD is the same, and the family caption tests depend on it.
        layout("L_TEKNIKT", "", {{"Sistem No", "SISNO"}, {"Sistem", "SISTEM"}, {"Seri No", "SERINO"}});
        layout("L_KASAM", "Kasalar", {{"Kasa Kodu", "KASAKOD"}, {"Kasa Adı", "KASAADI"}});
        layout("L_OKOD", "", {{"Kod", "OKOD"}, {"Açıklama", "ACIKLAMA"}});
        struct Kart {
            const char *kodu, *firma, *sehir, *ckp, *yetki;
        };
        // The expected lists rest on these rows. Three accounts are in ANKARA and one in İZMİR;
        // YETKIKODU is blank for two, A for one and B for two, which is what the authority tests
        // filter on.
        for (const Kart& k : std::initializer_list<Kart>{{"120.001", "Anadolu Gıda Ltd.", "ANKARA", "K", ""},
                 {"120.002", "Boğaziçi Tekstil A.Ş.", "İSTANBUL", "B", "A"},
                 {"120.003", "O'Brien İthalat", "İZMİR", "S", "B"}, {"120.004", "Çağlar Yapı", "ANKARA", "T", ""},
                 {"320.001", "Abc Kırtasiye", "ANKARA", "K", "B"}})
            insert("KART", {{"KODU", k.kodu}, {"FIRMA", QString::fromUtf8(k.firma)}, {"SEHIR", QString::fromUtf8(k.sehir)},
                               {"CKP", k.ckp}, {"YETKIKODU", k.yetki}});
    }
    void TearDown() override
    {
        // The session works on the firm's database, so it is released before the firm.
        scope.reset();
        FrameworkTest::TearDown();
        firm.reset();
    }

    Database& db() { return firm->db(); }
    // Column names are quoted as identifiers and double as parameter names, while the values are
    // bound. Test data may therefore contain quotes, as O'Brien does, but a column name must also
    // be usable as a parameter name.
    void insert(const QString& table, const Params& values)
    {
        QStringList cols, marks;
        for (const auto& [n, v] : values) {
            cols << db().dialect().quoteIdent(n);
            marks << u':' + n;
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), values);
    }
    void layout(const char* code, const char* title, const QList<std::pair<const char*, const char*>>& columns)
    {
        // Static, so the number runs on through all layouts and tests in the process and RAPHARNO
        // is never repeated. The first layout takes 1 for its heading and 2 to 4 for its three
        // columns.
        static int no = 0;
        if (*title)
            insert("YRAPHARM", {{"RAPHARNO", ++no}, {"PRJKOD", "Vortanix5"}, {"RKODU", code}, {"RAPNO", "01"},
                                   {"SECTIP", "M"}, {"SECDIZ", "L"}, {"DEFRAP", "E"}, {"SADI", QString::fromUtf8(title)}});
        for (const auto& [caption, field] : columns)
            insert("YRAPHARM", {{"RAPHARNO", ++no}, {"PRJKOD", "Vortanix5"}, {"RKODU", code}, {"RAPNO", "01"},
                                   {"SECTIP", "C"}, {"SECDIZ", "L"}, {"SADI", QString::fromUtf8(caption)}, {"SAHA", field},
                                   {"BOY", 120}, {"TIP", "V"}});
    }
    void param(const QString& code, const QString& value)
    {
        // The old value is deleted first, so a test can call this twice for one code, as it does
        // when it switches U4LISTTIP, and leave a single row.
        db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD=:K"), {{QStringLiteral("K"), code}});
        insert("PARL", {{"PARGRP", "GENEL"}, {"PARKOD", code}, {"PARDATA", value}});
    }
    // Rows are added and nothing is cleared, so rights given earlier to the same user in a test
    // stay in force.
    void user(const QString& code, const QStringList& authority, const QStringList& boxes)
    {
        scope->user(code);
        for (const QString& a : authority) insert("KULLANH", {{"KNO", code}, {"YETKIKODU", a}});
        for (const QString& k : boxes) insert("KULLANHK", {{"KNO", code}, {"KASAKOD", k}});
    }

    // The values of one column of every row the open dialog lists.
    static QStringList listed(const QString& field)
    {
        // Reads by row number and does not step through the dataset, so a test can call focused()
        // afterwards and still find the record the dialog had chosen.
        QStringList out;
        DataSet& q = fu4list->qry();
        for (int r = 0; r < q.RecordCount(); ++r) out << q.rowValue(r, q.FieldByName(field)).toString();
        return out;
    }
    // The view counts rows from 0 and RecNo() from 1, hence the difference of one.
    static QString focused(const QString& field)
    {
        // The grid's focused row is the list's current record.
        EXPECT_EQ(fu4list->TmpGrid->view()->currentIndex().row(), fu4list->qry().RecNo() - 1);
        return fu4list->qry().FieldByName(field).asString();
    }
    // Runs `inside` in the open dialog and confirms (or cancels) it.
    void whenOpen(std::function<void()> inside, bool confirm = true)
    {
        // This registers the script, and nothing runs until u4listAc() opens the dialog. A lambda
        // that captures by reference must have its variables alive until then.
        host->onModal(QStringLiteral("Tfu4list"), [inside, confirm] {
            EXPECT_NE(fu4list, nullptr);
            // EXPECT reports a missing dialog but does not stop, and ASSERT cannot be used in a
            // lambda that returns a value, so null is handled here before anything touches the
            // pointer.
            if (!fu4list) return int(mrCancel);
            if (inside) inside();
            confirm ? fu4list->ToolButton3Click() : fu4list->ToolButton4Click();
            // The answer follows the dialog's own result and not the confirm flag. A dialog that
            // did not accept the confirmation is therefore reported as cancelled.
            return fu4list->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        });
    }
    // Like whenOpen, for the classic list.
    void whenClassicOpen(std::function<void()> inside, bool confirm = true)
    {
        host->onModal(QStringLiteral("Tfu4listold"), [inside, confirm] {
            EXPECT_NE(fu4listold, nullptr);
            if (!fu4listold) return int(mrCancel);
            if (inside) inside();
            confirm ? fu4listold->tbTamamClick() : fu4listold->tbCikisClick();
            return fu4listold->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        });
    }
    static QStringList classicListed(const QString& field)
    {
        QStringList out;
        DataSet& q = *fu4listold->qry();
        for (int r = 0; r < q.RecordCount(); ++r) out << q.rowValue(r, q.FieldByName(field)).toString();
        return out;
    }
    int modalsShown(const QString& name) const
    {
        // Counts all openings since the host was last cleared, so the tests compare running
        // totals: a number that has not grown means that no dialog opened.
        int n = 0;
        for (const auto& s : host->shown()) n += s.kind == QLatin1String("modal") && s.text == name;
        return n;
    }

    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<SessionScope> scope;
};

} // namespace

// --- the dialog ------------------------------------------------------------------------

TEST_F(LookupTest, ListsTheLayoutFillsFilterParametersFromTheCallerAndReturnsTheKey)
{
    MemDataSet caller;
    newRecord(caller, {{"SEHIR", "ANKARA"}});

    QString result;
    whenOpen([] {
        EXPECT_EQ(fu4list->windowTitle(), "Cari Kartlar");
        // A table's list is read a window at a time.
        auto* t = dynamic_cast<TableDataSet*>(&fu4list->qry());
        // A failing ASSERT ends this script alone. whenOpen() still confirms the dialog and the
        // test goes on.
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Windowed);
        EXPECT_EQ(fu4list->indfields->itemText(0), "Cari Kodu");
        EXPECT_EQ(fu4list->indfields2->itemText(2), "SEHIR");
        // :SEHIR was filled with ANKARA from the caller's record, which leaves three of the five
        // accounts.
        EXPECT_EQ(listed("KODU"), QStringList({"120.001", "120.004", "320.001"}));
        EXPECT_EQ(focused("KODU"), "120.001");
    });
    // With no return field given, the key field KODU is what comes back. The caption passed here
    // is not used, because the layout has a title of its own.
    u4listAc("KART", "SEHIR=:SEHIR", "", "KODU", "", "", &caller, "", "", "Cari Seçimi", result);
    EXPECT_EQ(result, "120.001");

    // Choosing the firm column re-orders the list by it; a start text positions on it.
    whenOpen([] {
        fu4list->indfields->setCurrentIndex(1);
        // The handler is called by hand, to stand for a user choosing in the box.
        fu4list->indfieldsSelect();
        EXPECT_EQ(fu4list->indfields2->itemText(0), "FIRMA");
        EXPECT_EQ(fu4list->view().columns.first().fieldName, "FIRMA");
        EXPECT_EQ(listed("FIRMA").first(), "Abc Kırtasiye");
        // The lower-case text finds Çağlar Yapı, so the search ignores letter case for Turkish
        // letters too.
        fu4list->aramatext->setText(QStringLiteral("çağ"));
        EXPECT_EQ(focused("KODU"), "120.004");
    });
    // KODU stays the key while FIRMA is asked for, so the result is a name and not a code.
    u4listAc("KART", "SEHIR=:SEHIR", "", "KODU", "FIRMA", "", &caller, "", "", "", result);
    EXPECT_EQ(result, "Çağlar Yapı");
}

TEST_F(LookupTest, StartTextIncrementalSearchAndFindNext)
{
    QString result;
    whenOpen([] {
        EXPECT_EQ(fu4list->aramatext->text(), "120.00");
        EXPECT_EQ(focused("KODU"), "120.001");
        // All accounts from 120.001 to 120.004 begin with the start text, so the next match is
        // simply the next row.
        fu4list->btnSonrakiniBulClick();
        EXPECT_EQ(focused("KODU"), "120.002");
        // Arrows in the search edit move the list and leave the text alone.
        QTest::keyClick(fu4list->aramatext, Qt::Key_Down);
        EXPECT_EQ(focused("KODU"), "120.003");
        QTest::keyClick(fu4list->aramatext, Qt::Key_Up);
        EXPECT_EQ(focused("KODU"), "120.002");
        EXPECT_EQ(fu4list->aramatext->text(), "120.00");
        // In all columns a row matches when any cell contains the text.
        fu4list->chkFindAll->click();
        // The column choice has no meaning while all columns are searched, so the box is switched
        // off.
        EXPECT_FALSE(fu4list->indfields->isEnabled());
        fu4list->aramatext->setText(QStringLiteral("TEKSTİL"));
        EXPECT_EQ(focused("KODU"), "120.002");
        fu4list->aramatext->setText(QStringLiteral("izmir"));
        EXPECT_EQ(focused("KODU"), "120.003");
    });
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "120.00", "", "", result);
    EXPECT_EQ(result, "120.003");
}

TEST_F(LookupTest, CancelAndBlankTableLeaveTheResultAlone)
{
    QString result = QStringLiteral("ESKİ");
    whenOpen(nullptr, false);
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "ESKİ");
    EXPECT_EQ(modalsShown("Tfu4list"), 1);

    // A table name made of blanks counts as none: no dialog opens, so the total stays at 1 and the
    // result keeps its old text.
    u4listAc("  ", "", "", "KODU", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "ESKİ");
    EXPECT_EQ(modalsShown("Tfu4list"), 1);
}

TEST_F(LookupTest, SeveralReturnFieldsAreJoinedAndEmptyPartsSkipped)
{
    const QHash<QString, QVariant> row{{"KODU", ""}, {"SISNO", "S-7"}, {"SERINO", "SN1"}, {"ACIKLAMA", QVariant()}};
    auto value = [&](const QString& f) { return row.value(f); };
    // Names left empty in the shape are skipped. A separator appears once there is text before it,
    // so an empty KODU in front vanishes: KODU;SISNO gives S-7. An empty value in the middle keeps
    // its place: SISNO;ACIKLAMA;SERINO goes from S-7 to S-7; and ends as S-7;;SN1.
    struct Case {
        const char* shape;
        const char* expected;
    } cases[] = {{"SISNO", "S-7"}, {"KODU;SISNO", "S-7"}, {"SISNO;;SERINO", "S-7;SN1"}, {";SERINO;", "SN1"},
        {"SISNO;ACIKLAMA;SERINO", "S-7;;SN1"}, {"ACIKLAMA", ""}};
    for (const Case& c : cases) EXPECT_EQ(listac::sonucMetni(c.shape, value), c.expected) << c.shape;

    insert("TEKNIKT", {{"KODU", "120.001"}, {"SISNO", "1"}, {"SISTEM", "Kombi"}, {"SERINO", "KB-1001"}});
    QString result;
    whenOpen(nullptr);
    // The same joining through the dialog: the values come from the chosen row in the order of the
    // return fields, not in the order of the layout's columns.
    u4listAc("TEKNIKT", "", "SISNO", "KODU", "KODU;SISNO;SERINO", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "120.001;1;KB-1001");

    // A return field the list does not have is refused, not returned empty.
    result = QStringLiteral("ESKİ");
    whenOpen(nullptr);
    EXPECT_THROW(u4listAc("KART", "", "", "KODU", "VDAIRE", "", nullptr, "", "", "", result), DbError);
    EXPECT_EQ(result, "ESKİ");
}

TEST_F(LookupTest, ServerSearchBindsTextWithAQuote)
{
    QString result;
    whenOpen([] {
        fu4list->indfields->setCurrentIndex(1);
        fu4list->indfieldsSelect();
        // A search on the server needs a star at both ends. Until the closing one is typed the
        // timer must not start, or a half-written text would be sent.
        fu4list->aramatext->setText(QStringLiteral("*o'bri"));
        EXPECT_FALSE(fu4list->aramaBekleme->isActive()); // no closing star yet
        fu4list->aramatext->setText(QStringLiteral("*o'bri*"));
        EXPECT_TRUE(fu4list->aramaBekleme->isActive());
        // Called directly so that the test does not have to wait for the timer.
        fu4list->sunucudaAra();
        EXPECT_EQ(listed("KODU"), QStringList({"120.003"}));
        EXPECT_TRUE(fu4list->aramatext->text().isEmpty());
        // Put into the statement as text this would list all accounts. As a bound value it is
        // looked for literally, and no firm name contains it.
        fu4list->aramatext->setText(QStringLiteral("*' or 1=1 --*"));
        fu4list->sunucudaAra();
        EXPECT_EQ(fu4list->qry().RecordCount(), 0);
        // % and _ match themselves, not every name.
        for (const char* wild : {"*%*", "*_*", "*K%T*"}) {
            // K%T would find Kırtasiye if the percent sign still stood for any text, so the zero
            // here shows that it does not.
            fu4list->aramatext->setText(QString::fromUtf8(wild));
            fu4list->sunucudaAra();
            EXPECT_EQ(fu4list->qry().RecordCount(), 0) << wild;
        }
        fu4list->aramatext->setText(QStringLiteral("*KIRT*"));
        fu4list->sunucudaAra();
        EXPECT_EQ(listed("KODU"), QStringList({"320.001"}));
    });
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "320.001");

    const listac::ListeSorgusu s = listac::listeSorgusu(db(), {"KART", "CKP='K'", "", "FIRMA", nullptr}, "FIRMA", "o'bri");
    EXPECT_FALSE(s.sql.contains("o'bri"));
    // The value reaches the statement as a parameter, and the ESCAPE clause is what gives the
    // backslashes in that value their meaning.
    EXPECT_TRUE(s.sql.contains("FIRMA LIKE :VX_ARAMA ESCAPE '\\'"));
    ASSERT_EQ(s.params.size(), 1u);
    EXPECT_EQ(s.params[0].second.toString(), "%o'bri%");
    const listac::ListeSorgusu w = listac::listeSorgusu(db(), {"KART", "", "", "FIRMA", nullptr}, "FIRMA", "50%_x");
    ASSERT_EQ(w.params.size(), 1u);
    // The text 50%_x gets a backslash before each wildcard and a percent sign at either end:
    // %50\%\_x%. In the source each backslash is written twice.
    EXPECT_EQ(w.params[0].second.toString(), "%50\\%\\_x%");
}

TEST_F(LookupTest, AuthorityFilterHoldsOnKartAndOnACashBoxTable)
{
    // User 5 holds authority A and the cash box K1. The two rights act on different tables below.
    user("5", {"A"}, {"K1"});
    QString result;
    // The filter takes CKP K, B or S, which is four accounts, and the authority leaves the blank
    // one and the A one. Without brackets around the caller's condition the last and would bind to
    // CKP='S' alone, and 320.001, a K under authority B, would be listed too.
    whenOpen([] { EXPECT_EQ(listed("KODU"), QStringList({"120.001", "120.002"})); });
    // An "or" in the caller's filter cannot reach past the authority condition.
    u4listAc("KART", "CKP='K' or CKP='B' or CKP='S'", "", "KODU", "", "", nullptr, "", "", "", result);
    EXPECT_TRUE(fu4list == nullptr);

    for (const char* k : {"K1", "K2", "K3"}) insert("KASAM", {{"KASAKOD", k}, {"KASAADI", QString("Kasa ") + k}, {"YETKIKODU", ""}});
    // K4 has an authority the user lacks, and K2 and K3 have none at all. That K1 alone is listed
    // shows that the user's cash boxes count here, not just the authority code.
    insert("KASAM", {{"KASAKOD", "K4"}, {"KASAADI", "Şube Kasası"}, {"YETKIKODU", "B"}});
    whenOpen([] { EXPECT_EQ(listed("KASAKOD"), QStringList({"K1"})); });
    u4listAc("KASAM", "", "", "KASAKOD", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "K1");

    // The administrator sees every row.
    scope->user("99");
    whenOpen([] { EXPECT_EQ(listed("KASAKOD"), QStringList({"K1", "K2", "K3", "K4"})); });
    u4listAc("KASAM", "", "", "KASAKOD", "", "", nullptr, "", "", "", result);
    // For the administrator the caller's filter comes back unchanged, with no brackets and no
    // added condition.
    EXPECT_EQ(listac::yetkiliFiltre(db(), "KART", "CKP='K'"), "CKP='K'");
}

TEST_F(LookupTest, OkodCaptionComesFromTheFamily)
{
    insert("YOKOD", {{"FALAN", "SER_NEDEN"}, {"ACIKLAMA", "Servis Nedenleri"}});
    // The description is a single blank, which has to count as missing. The KAZAN list below
    // therefore falls back on the caption given by the caller.
    insert("YOKOD", {{"FALAN", "KAZAN"}, {"ACIKLAMA", " "}});
    insert("OKOD", {{"FALAN", "SER_NEDEN"}, {"OKOD", "ARIZA"}, {"ACIKLAMA", "Arıza"}});
    insert("OKOD", {{"FALAN", "KAZAN"}, {"OKOD", "AKD"}, {"ACIKLAMA", "Akdeniz"}});
    insert("OKOD", {{"FALAN", "KAZAN"}, {"OKOD", "BRT"}, {"ACIKLAMA", "Baretta"}});
    QString result;
    QString caption;
    whenOpen([&] { caption = fu4list->windowTitle(); });
    // The family is read out of the filter text, and the lower-case falan is accepted. The caption
    // Özel Kod gives way to the family's own description.
    u4listAc("OKOD", "falan='SER_NEDEN'", "", "OKOD", "", "", nullptr, "", "", "Özel Kod", result);
    EXPECT_EQ(caption, "Servis Nedenleri");
    EXPECT_EQ(result, "ARIZA");

    whenOpen([&] {
        caption = fu4list->windowTitle();
        EXPECT_EQ(listed("OKOD"), QStringList({"AKD", "BRT"}));
        // The start text b is matched without regard to case, so the second row is current and BRT
        // is what gets returned.
        EXPECT_EQ(focused("OKOD"), "BRT");
    });
    u4listAc("okod", "FALAN='KAZAN'", "", "OKOD", "", "", nullptr, "b", "", "Kazan Markası", result);
    EXPECT_EQ(caption, "Kazan Markası");
    EXPECT_EQ(result, "BRT");
}

TEST_F(LookupTest, BoundFilterValuesComeBeforeTheCallersFieldsInTheListAndTheCheck)
{
    insert("YOKOD", {{"FALAN", "SER_NEDEN"}, {"ACIKLAMA", "Servis Nedenleri"}});
    insert("OKOD", {{"FALAN", "SER_NEDEN"}, {"OKOD", "ARIZA"}, {"ACIKLAMA", "Arıza"}});
    insert("OKOD", {{"FALAN", "KAZAN"}, {"OKOD", "AKD"}, {"ACIKLAMA", "Akdeniz"}});
    MemDataSet d;
    // The record's FALAN says KAZAN while the bound value below says SER_NEDEN. The two families
    // differ so that the list shows which of them was used.
    newRecord(d, {{"NEDEN", ""}, {"FALAN", "KAZAN"}});
    QString result, caption;
    whenOpen([&] {
        caption = fu4list->windowTitle();
        EXPECT_EQ(listed("OKOD"), QStringList({"ARIZA"}));
    });
    u4listAc({.Table = "OKOD",
              .Filter = "FALAN=:FALAN",
              .KeyField = "OKOD",
              .CallerDataSet = &d,
              .Caption = "Özel Kod",
              .FilterValues = {{"FALAN", "SER_NEDEN"}}},
             result);
    EXPECT_EQ(caption, "Servis Nedenleri");
    EXPECT_EQ(result, "ARIZA");

    // A value with a quote is data, not SQL.
    whenOpen([] { EXPECT_EQ(fu4list->qry().RecordCount(), 0); });
    // No caller dataset is given, so the bound value is the one source for :FALAN. Spliced in as
    // text it would match all rows; bound, it matches none.
    u4listAc({.Table = "OKOD", .Filter = "FALAN=:FALAN", .KeyField = "OKOD", .FilterValues = {{"FALAN", "x' or '1'='1"}}},
             result);

    // Leaving the edit checks the code within the bound family, not the record's.
    DataSource src(&d);
    TQDXDBComEdit5 e;
    e.setDataSource(&src);
    e.setDataField("NEDEN");
    e.XlTable = "OKOD";
    e.XlFilter = "FALAN=:FALAN";
    e.XlDegerler = {{"FALAN", "SER_NEDEN"}};
    e.XlKey = "OKOD";
    // The dialogs opened earlier in this test are already in shown(), so the checks below compare
    // against this number and not against zero.
    const auto asked = host->shown().size();
    d.FieldByName("NEDEN").setValue("ARIZA");
    e.KodKontrolExit();
    EXPECT_EQ(host->shown().size(), asked);
    // AKD does exist, but in the KAZAN family of the record. The question shows that the check
    // searched the bound family SER_NEDEN.
    d.FieldByName("NEDEN").setValue("AKD");
    host->answer(mrNo);
    e.KodKontrolExit();
    ASSERT_EQ(host->shown().size(), asked + 1);
    EXPECT_EQ(host->lastText(), "AKD\r\n\r\n Kod bulunamadı. Yeni Kayıt?");
}

TEST_F(LookupTest, ListTypeParameterAndOwnTablesChooseTheDialog)
{
    QStringList classic;
    // A recorder takes the place of the classic list. Returning true makes its text the result, so
    // KLASİK shows which way a call went.
    klasikListeSeam() = [&](const ListeAcIstegi& r, Database&, QString& out) {
        classic << r.Table;
        out = QStringLiteral("KLASİK");
        return true;
    };
    QString result;
    // The value is compared with its letter case: standart in small letters still opens the
    // general dialog, and Standart below chooses the classic one.
    param("U4LISTTIP", "standart");
    whenOpen(nullptr);
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "120.001");
    EXPECT_TRUE(classic.isEmpty());

    param("U4LISTTIP", "Standart");
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "KLASİK");
    EXPECT_EQ(classic, QStringList({"KART"}));
    // TEKNIKT reads its own parameter.
    EXPECT_EQ(listac::diyalogSec("TEKNIKT"), listac::Diyalog::Genel);
    // U4LISTTIP is already Standart at this point and TEKNIKT was still on the general dialog, so
    // its own parameter is what switches it.
    param("U4LISTTIP_TEKN", "Standart");
    EXPECT_EQ(listac::diyalogSec("TEKNIKT"), listac::Diyalog::Klasik);

    // Not installed, their own dialogs do nothing; installed, they answer the code.
    result = QStringLiteral("ESKİ");
    // No seam is set for these two tables yet. Nothing opens and no error is raised, so the result
    // keeps its old text.
    u4listAc("XSTOKAGAC", "", "", "STOKKOD", "", "", nullptr, "", "", "", result);
    u4listAc("MHHESAPPLAN", "", "", "HESAPKODU", "", "", nullptr, "", "1", "", result);
    EXPECT_EQ(result, "ESKİ");
    QString mode;
    stokAgacListeSeam() = [](Database&, QString& out) { out = QStringLiteral("ST-01"); return true; };
    hesapPlaniListeSeam() = [&](const QString& m, Database&, QString& out) { mode = m; out = QStringLiteral("100.01"); return true; };
    u4listAc("XSTOKAGAC", "", "", "", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "ST-01");
    // For this table the argument that elsewhere names a layout carries a mode, and it reaches the
    // seam as it was given.
    u4listAc("MHHESAPPLAN", "", "", "", "", "", nullptr, "", "2", "", result);
    EXPECT_EQ(result, "100.01");
    EXPECT_EQ(mode, "2");
    // Of all the calls in this test, the first alone opened the general dialog.
    EXPECT_EQ(modalsShown("Tfu4list"), 1);
}

TEST_F(LookupTest, InstalledSystemsListTwoLevelsAndWarnOfBrokenLinks)
{
    struct Sys {
        const char *kodu, *sisno, *ust, *sistem;
    };
    // Account 120.001 has the systems 1 and 2, with 1.1 and 1.2 under 1. The system 9 belongs to
    // another account and must not show up in its list.
    for (const Sys& s : std::initializer_list<Sys>{{"120.001", "1", "", "Kombi"}, {"120.001", "1.1", "1", "Brülör"},
             {"120.001", "1.2", "1", "Pompa"}, {"120.001", "2", "", "Klima"}, {"120.002", "9", "", "Kazan"}})
        insert("TEKNIKT", {{"KODU", s.kodu}, {"SISNO", s.sisno}, {"USTSISNO", s.ust}, {"SISTEM", QString::fromUtf8(s.sistem)}});

    MemDataSet caller;
    newRecord(caller, {{"KODU", "120.001"}});
    QString result;
    whenOpen([] {
        EXPECT_EQ(listed("SISNO"), QStringList({"1", "2"}));
        // isVisibleTo() asks whether the grid would show if the dialog did, so the answer does not
        // depend on the dialog being on the screen.
        EXPECT_TRUE(fu4list->TmpGridAlt->isVisibleTo(fu4list));
        QAbstractItemModel* alt = fu4list->TmpGridAlt->model();
        ASSERT_EQ(alt->rowCount(), 2);
        // The lower grid holds the children of the current system 1. Row 1 is therefore 1.2, and
        // column 1 is its name.
        EXPECT_EQ(alt->index(1, 1).data().toString(), "Pompa");
        fu4list->TmpGridAlt->view()->setCurrentIndex(alt->index(1, 0));
        // With the focus marked as being in the lower grid, confirming returns its row 1.2 and not
        // the system 1 selected above.
        fu4list->setAltOdakta(true);
        // Tab goes from the list to the sub-systems, then to the search line.
        QStringList order;
        // The focus chain is a ring, so the walk needs its own end: all three widgets found, one
        // full lap, or 100 steps at most.
        for (QWidget* w = fu4list->TmpGrid->view(); w && order.size() < 100; w = w->nextInFocusChain()) {
            if (w == fu4list->TmpGrid->view()) order << "list";
            else if (w == fu4list->TmpGridAlt->view()) order << "sub-systems";
            else if (w == fu4list->aramatext) order << "search";
            if (order.size() == 3 || (w != fu4list->TmpGrid->view() && w->nextInFocusChain() == fu4list->TmpGrid->view())) break;
        }
        EXPECT_EQ(order, QStringList({"list", "sub-systems", "search"}));
    });
    u4listAc("TEKNIKT", "KODU=:KODU", "SISNO", "SISNO", "", "", &caller, "", "", "", result);
    EXPECT_EQ(result, "1.2");
    EXPECT_FALSE(host->texts().contains(QString::fromUtf16(listac::kHataliSistemMesaji)));

    // A sub-system under a sub-system, and one whose parent is missing.
    insert("TEKNIKT", {{"KODU", "120.001"}, {"SISNO", "1.1.1"}, {"USTSISNO", "1.1"}, {"SISTEM", "Meme"}});
    insert("TEKNIKT", {{"KODU", "120.002"}, {"SISNO", "9.1"}, {"USTSISNO", "8"}, {"SISTEM", "Fan"}});
    // A null account counts the broken links of all accounts, here one in each. With 120.002
    // given, its own link alone is counted.
    EXPECT_EQ(listac::tekniktHataliBaglanti(db(), QVariant()), 2);
    EXPECT_EQ(listac::tekniktHataliBaglanti(db(), QString("120.002")), 1);
    whenOpen(nullptr);
    u4listAc("TEKNIKT", "KODU=:KODU", "SISNO", "SISNO", "", "", &caller, "", "", "", result);
    EXPECT_EQ(host->texts().count(QString::fromUtf16(listac::kHataliSistemMesaji)), 1);
    // The warning does not stop the choice. Nothing was picked in the lower grid this time, so the
    // first system is returned.
    EXPECT_EQ(result, "1");
}

TEST_F(LookupTest, AParameterWithoutACallerFieldIsRefused)
{
    QString result = QStringLiteral("ESKİ");
    // There is no caller dataset to fill :SEHIR from. No script is registered, because the call
    // has to fail before a dialog opens, and fu4list must not be left pointing at one.
    EXPECT_THROW(u4listAc("KART", "SEHIR=:SEHIR", "", "KODU", "", "", nullptr, "", "", "", result), DbError);
    EXPECT_EQ(result, "ESKİ");
    EXPECT_EQ(modalsShown("Tfu4list"), 0);
    EXPECT_EQ(fu4list, nullptr);
}

// --- the edits ---------------------------------------------------------------------------

TEST_F(LookupTest, ComboEditPutsTheChosenCodeIntoItsText)
{
    insert("OKOD", {{"FALAN", "KAZAN"}, {"OKOD", "AKD"}, {"ACIKLAMA", "Akdeniz"}});
    insert("OKOD", {{"FALAN", "KAZAN"}, {"OKOD", "ALR"}, {"ACIKLAMA", "Alarko"}});
    // ABC also begins with A but belongs to another family, so it would turn up in the list if the
    // edit's filter were lost.
    insert("OKOD", {{"FALAN", "SGRUP"}, {"OKOD", "ABC"}, {"ACIKLAMA", "Başka aile"}});
    TaComboEdit e;
    EXPECT_EQ(e.button()->text(), "...");
    EXPECT_EQ(e.ButtonWidth(), 20);
    e.XlTable = "OKOD";
    e.XlFilter = "FALAN='KAZAN'";
    e.XlKey = "OKOD";
    // The edit's own text becomes the start text of the list, which is why ALR is current and not
    // the first row AKD.
    e.setText("Al");
    whenOpen([] {
        EXPECT_EQ(listed("OKOD"), QStringList({"AKD", "ALR"}));
        EXPECT_EQ(focused("OKOD"), "ALR");
    });
    e.ListeButtonClick();
    EXPECT_EQ(e.text(), "ALR");

    e.setText("A");
    whenOpen(nullptr, false);
    // F6 does the same as the button. The dialog is cancelled, so the typed text stays.
    QTest::keyClick(&e, Qt::Key_F6);
    EXPECT_EQ(e.text(), "A");
    EXPECT_EQ(modalsShown("Tfu4list"), 2);

    // A form's own handler takes the button and F6.
    int own = 0;
    // With a handler set, the built-in lookup is left out entirely: both ways in reach the
    // handler, and the number of dialogs does not change.
    e.OnButtonClick = [&] { ++own; };
    QTest::keyClick(&e, Qt::Key_F6);
    e.button()->click();
    EXPECT_EQ(own, 2);
    EXPECT_EQ(modalsShown("Tfu4list"), 2);
}

TEST_F(LookupTest, ColourEditsStoreTheChosenColourNumber)
{
    TaComboEdit e;
    // This table name leads to the colour dialog and not to a list. Small letters are accepted,
    // and the bound edit further down uses capitals.
    e.XlTable = "xcolor";
    // Red is the lowest byte of the number, so 255 is pure red.
    e.setText("255");
    QColor offered;
    host->onModal("RenkSec", [&] {
        auto* dlg = e.findChild<QColorDialog*>();
        EXPECT_NE(dlg, nullptr);
        // EXPECT does not leave the lambda, so a missing dialog has to be handled before it is
        // used.
        if (!dlg) return int(mrCancel);
        offered = dlg->currentColor();
        dlg->setCurrentColor(QColor(0x10, 0x20, 0x30));
        return int(mrOk);
    });
    e.ListeButtonClick();
    EXPECT_EQ(offered, QColor(255, 0, 0));
    // The bytes turn round on the way back: red 0x10, green 0x20 and blue 0x30 are stored as
    // 0x302010, which is 3153936.
    EXPECT_EQ(e.text(), QString::number(0x302010));
    EXPECT_EQ(e.palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
    // Text and background get the same colour, so the edit looks like a plain patch and the number
    // in it cannot be seen.
    EXPECT_EQ(e.palette().color(QPalette::Text), QColor(0x10, 0x20, 0x30));
    // Not a number: refused, nothing changes.
    e.setText("kırmızı");
    // The unbound edit raises an error on a text that is no number, unlike the bound edit below,
    // which carries on from black.
    EXPECT_THROW(e.ListeButtonClick(), DbError);
    EXPECT_EQ(e.text(), "kırmızı");

    // The bound edit starts a text that is no number at black, and a cancel keeps the colour.
    MemDataSet d;
    newRecord(d, {{"RENK", "yok"}});
    DataSource src(&d);
    TQDXDBComEdit5 b;
    b.XlTable = "XCOLOR";
    b.setDataSource(&src);
    b.setDataField("RENK");
    host->onModal("RenkSec", [&] {
        offered = b.findChild<QColorDialog*>()->currentColor();
        return int(mrCancel);
    });
    b.ListeButtonClick();
    EXPECT_EQ(offered, QColor(0, 0, 0));
    // The field changes even though the dialog was cancelled: the text yok has been replaced by 0,
    // the number for black.
    EXPECT_EQ(d.FieldByName("RENK").asString(), "0");
    EXPECT_EQ(b.text(), "0");
}

// A card that opens on a stored colour shows the colour itself, before any click.
TEST_F(LookupTest, AColourFieldShowsItsColourWhenTheRecordShows)
{
    MemDataSet d;
    newRecord(d, {{"RENK", "255"}}); // red as the database keeps it (0x00BBGGRR)
    DataSource src(&d);
    TQDXDBComEdit5 b;
    b.setDataSource(&src);
    b.setDataField("RENK");
    b.XlTable = "XCOLOR";
    // The field already holds its value when the lookup is wired, so the colour has to be applied
    // here and not just on a later change.
    b.wireLookup();
    EXPECT_EQ(b.palette().color(QPalette::Base), QColor(255, 0, 0));
    // 65280 is 0xFF00, the green byte alone. The edit follows the field without a click.
    d.FieldByName("RENK").setValue("65280");
    EXPECT_EQ(b.palette().color(QPalette::Base), QColor(0, 255, 0));
}

TEST_F(LookupTest, BoundEditFollowsItsFieldAndWritesItsText)
{
    MemDataSet d;
    d.addField("KODU", u'V', 20);
    d.addField("SEHIR", u'V', 15);
    d.Open();
    d.appendRow({"120.001", "ANKARA"});
    d.appendRow({"120.002", "İZMİR"});
    d.First();
    DataSource src(&d);
    TQDXDBComEdit5 e;
    e.setDataSource(&src);
    e.setDataField("KODU");
    EXPECT_EQ(e.text(), "120.001");
    d.Next();
    EXPECT_EQ(e.text(), "120.002");
    // A change made in code shows in the edit at once, and Cancel() brings the stored value back
    // to the edit as well.
    d.Edit();
    d.FieldByName("KODU").setValue("120.009");
    EXPECT_EQ(e.text(), "120.009");
    d.Cancel();
    EXPECT_EQ(e.text(), "120.002");

    // The typed text lands in the field when the record is saved.
    e.setText("320.001");
    // The text was set while the dataset was still in Browse. It has to survive the change to
    // Edit, because Post() is what collects it from the edit.
    d.Edit();
    d.Post();
    EXPECT_EQ(d.FieldByName("KODU").asString(), "320.001");

    // The button and F6 do nothing until the lookup is wired; then the chosen code goes in.
    e.XlTable = "KART";
    e.XlKey = "KODU";
    // The current record has SEHIR İZMİR, so once the lookup works its list holds 120.003 alone.
    e.XlFilter = "SEHIR=:SEHIR";
    QTest::keyClick(&e, Qt::Key_F6);
    EXPECT_EQ(modalsShown("Tfu4list"), 0);
    e.wireLookup();
    e.setText("120.00");
    whenOpen([] { EXPECT_EQ(listed("KODU"), QStringList({"120.003"})); });
    QTest::keyClick(&e, Qt::Key_F6);
    // The lookup put the dataset into Edit by itself. The chosen code is in the field but not
    // posted, so the user can still cancel it.
    EXPECT_EQ(d.State(), DataSetState::Edit);
    EXPECT_EQ(d.FieldByName("KODU").asString(), "120.003");
    EXPECT_EQ(e.text(), "120.003");
}

TEST_F(LookupTest, LeavingTheEditChecksTheCodeAndOffersANewRecord)
{
    QStringList opened;
    // The form holding the edit is handed on as the owner.
    newCodeRecordSeam() = [&](const QString& t, const QString& c, const QString& codes, const QString& extra, QWidget* owner) {
        // One line for each request, as table|filter|codes|extra|owner. An empty owner name would
        // mean that the form was not handed on.
        opened << QStringList{t, c, codes, extra, owner ? owner->objectName() : QString()}.join(u'|');
    };
    insert("OKOD", {{"FALAN", "SEKTORTIP"}, {"OKOD", "GIDA"}, {"ACIKLAMA", "Gıda"}});
    insert("STOK", {{"STOKKOD", "ST-01"}, {"CINSI", "Vida"}});
    MemDataSet d;
    newRecord(d, {{"SEKTOR", ""}, {"FALAN", "SEKTORTIP"}});
    DataSource src(&d);
    QWidget form;
    form.setObjectName("fsektor");
    TQDXDBComEdit5 e(&form);
    e.setDataSource(&src);
    e.setDataField("SEKTOR");
    e.XlTable = "OKOD";
    e.XlFilter = "FALAN=:FALAN";
    e.XlKey = "OKOD";
    e.wireLookup();

    // Empty: no question. Existing: no question.
    e.KodKontrolExit();
    // GIDA exists in the family named by the record's FALAN field, which fills the parameter of
    // the filter.
    d.FieldByName("SEKTOR").setValue("GIDA");
    e.KodKontrolExit();
    EXPECT_TRUE(host->shown().isEmpty());

    // Missing: the question; No keeps the value and opens nothing.
    e.setText("TEKSTIL");
    host->answer(mrNo);
    // Carries the typed text into the field before the check, so the check and the later look at
    // the field both see TEKSTIL.
    e.updateField();
    e.KodKontrolExit();
    ASSERT_EQ(host->shown().size(), 1);
    EXPECT_EQ(host->lastText(), "TEKSTIL\r\n\r\n Kod bulunamadı. Yeni Kayıt?");
    EXPECT_EQ(host->lastCaption(), "Uyarı");
    EXPECT_EQ(host->shown().last().buttons, 1);
    EXPECT_EQ(d.FieldByName("SEKTOR").asString(), "TEKSTIL");
    EXPECT_TRUE(opened.isEmpty());
    // Refused once: leaving again with the same code asks nothing; another code is asked.
    e.KodKontrolExit();
    EXPECT_EQ(host->shown().size(), 1);
    // The refusal is remembered for one code. TEKSTIL2 is a new code, so the question comes again,
    // and this time Yes passes it on.
    e.setText("TEKSTIL2");
    e.updateField();
    host->answer(mrYes);
    e.KodKontrolExit();
    EXPECT_EQ(host->shown().size(), 2);
    // The filter is handed on with its parameter still unfilled, and the extra part stays empty.
    EXPECT_EQ(opened, QStringList({"OKOD|FALAN=:FALAN|TEKSTIL2||fsektor"}));

    // The stock tree checks STOK by STOKKOD and ignores the filter.
    e.XlTable = "XSTOKAGAC";
    // XlKey still says OKOD and XlFilter is still set, yet ST-01 passes without a question.
    e.setText("ST-01");
    e.updateField();
    e.KodKontrolExit();
    e.setText("ST-02");
    e.updateField();
    host->answer(mrYes);
    e.KodKontrolExit();
    // The request names STOK, the table behind the tree, and its filter part is empty.
    EXPECT_EQ(opened.last(), "STOK||ST-02||fsektor");
}

TEST_F(LookupTest, CompositeCodesNeedTheirAccountOrCity)
{
    // These values turn up again in the TEKNIKT code string, which takes the account's address
    // data along with the codes.
    db().exec("UPDATE KART SET ADRES='Atatürk Cad. 12', SEMT='Çankaya', TELEFON='0312 555 10 10', BOLGEKOD='İÇ' WHERE KODU='120.001'");
    QStringList opened;
    newCodeRecordSeam() = [&](const QString& t, const QString&, const QString& codes, const QString&, QWidget*) { opened << t + u'|' + codes; };
    // A case names the field its code string depends on, the message when that field is blank, and
    // the string once it is filled. The order differs: TEKNIKT puts the account before the new
    // code Y1, while KARTADRES and SEMT put Y1 first.
    struct Case {
        const char* table;
        const char* key;
        const char* needed; // the dataset field the code string needs
        const char* refusal;
        const char* codes;
    } cases[] = {
        {"TEKNIKT", "SISNO", "KODU", "Cari Kodu Girilmemiş", "120.001;Y1;Atatürk Cad. 12;Çankaya;ANKARA;0312 555 10 10;İÇ;"},
        {"KARTADRES", "ADRESKOD", "KODU", "Cari kodu girilmemiş", "Y1;120.001"},
        {"SEMT", "SEMT", "SEHIR", "Şehir girilmemiş", "Y1;ANKARA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        MemDataSet d;
        // Both KODU and SEHIR start blank, so the first check in each case has to end in the
        // refusal.
        newRecord(d, {{"YENI", "Y1"}, {"KODU", ""}, {"SEHIR", ""}});
        DataSource src(&d);
        TQDXDBComEdit5 e;
        e.setDataSource(&src);
        e.setDataField("YENI");
        e.XlTable = c.table;
        e.XlKey = c.key;
        // Messages and requests are cleared for each table, so that the checks on the last message
        // cannot pick up the one before.
        host->clear();
        opened.clear();
        host->answer(mrYes);
        e.KodKontrolExit();
        EXPECT_EQ(host->lastText(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(host->lastCaption(), "Uyarı");
        EXPECT_EQ(host->shown().last().buttons, 2);
        EXPECT_TRUE(opened.isEmpty());

        // strcmp() is needed because these are character pointers, and == would compare addresses
        // and not text.
        d.FieldByName(c.needed).setValue(QString::fromUtf8(std::strcmp(c.needed, "KODU") == 0 ? "120.001" : "ANKARA"));
        host->answer(mrYes);
        // The same code is asked about again. A Yes that ended in the refusal does not silence the
        // question, as a No does.
        e.KodKontrolExit();
        EXPECT_EQ(opened, QStringList({QString::fromUtf8(c.table) + u'|' + QString::fromUtf8(c.codes)}));
    }
}

TEST_F(LookupTest, ASelectTextIsListedAsItIsUnderTheLayoutGiven)
{
    QString result;
    QString caption;
    whenOpen([&] {
        caption = fu4list->windowTitle();
        EXPECT_EQ(fu4list->indfields->itemText(1), "Firma Adı");
        // Read in chunks as written: no key columns, order or filter added.
        EXPECT_EQ(dynamic_cast<TableDataSet*>(&fu4list->qry()), nullptr);
        // FIRMA in descending order gives Çağlar, Anadolu, Abc, so the codes appear in the order
        // set by the statement and not in their own.
        EXPECT_EQ(listed("KODU"), QStringList({"120.004", "120.001", "320.001"}));
        fu4list->aramatext->setText("320");
        EXPECT_EQ(focused("KODU"), "320.001");
        // The list is not ordered by KODU, and the search still goes back from the last row to the
        // first.
        fu4list->aramatext->setText("120.004");
        EXPECT_EQ(focused("KODU"), "120.004");
    });
    // The table argument is no plain table name here, so the layout L_KART is given by its code.
    // Its title is used even though a caption is passed.
    u4listAc("KART K,KART X", "", "", "KODU", "KODU;FIRMA", "select KODU, FIRMA, SEHIR from KART where SEHIR='ANKARA' order by FIRMA desc",
        nullptr, "", "L_KART", "Ankara Carileri", result);
    EXPECT_EQ(caption, "Cari Kartlar");
    EXPECT_EQ(result, "120.004;Çağlar Yapı");
}

// --- the classic list ----------------------------------------------------------------------

class ClassicLookupTest : public LookupTest {
protected:
    void SetUp() override
    {
        // The base comes first, because param() needs the database that it creates.
        LookupTest::SetUp();
        // Connects the seam to the real classic list. Together with the parameter below, the same
        // u4listAc() calls now open Tfu4listold.
        klasikListeSeam() = [](const ListeAcIstegi& r, Database& db, QString& out) { return Tfu4listold::listele(r, db, out); };
        param("U4LISTTIP", "Standart");
    }
};

TEST_F(ClassicLookupTest, LocatesAsTypedByTheChosenColumnAndReturnsTheCode)
{
    QString result;
    whenClassicOpen([&] {
        EXPECT_EQ(fu4listold->windowTitle(), "Cari Kartlar");
        EXPECT_EQ(fu4listold->tbTamam->text(), "    Tamam    ");
        EXPECT_EQ(fu4listold->indfields->count(), 3);
        EXPECT_EQ(fu4listold->indfields2->itemText(1), "FIRMA");
        // In code order, on the first row, with the start text located.
        EXPECT_EQ(classicListed("KODU"), QStringList({"120.001", "120.002", "120.003", "120.004", "320.001"}));
        EXPECT_EQ(fu4listold->qry()->FieldByName("KODU").asString(), "120.003");
        // The view counts from 0, so row 2 is the third account, 120.003.
        EXPECT_EQ(fu4listold->tmpgrid->view()->currentIndex().row(), 2);
        // Down in the search edit moves the list and keeps the text.
        QTest::keyClick(fu4listold->aramatext, Qt::Key_Down);
        EXPECT_EQ(fu4listold->qry()->FieldByName("KODU").asString(), "120.004");
        EXPECT_EQ(fu4listold->aramatext->text(), "120.003");
        // The text is matched from the beginning of the code, so 32 goes to 320.001.
        fu4listold->aramatext->setText("32");
        EXPECT_EQ(fu4listold->qry()->FieldByName("KODU").asString(), "320.001");
        // Nothing begins with it: the list stays where it is.
        fu4listold->aramatext->setText("9");
        EXPECT_EQ(fu4listold->qry()->FieldByName("KODU").asString(), "320.001");
    });
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "120.003", "", "", result);
    EXPECT_EQ(result, "320.001");
    EXPECT_EQ(modalsShown("Tfu4listold"), 1);
    EXPECT_EQ(modalsShown("Tfu4list"), 0);

    // By name: that column first in the index colour, the list in name order, the letter
    // case of Turkish ignored; several return fields joined.
    whenClassicOpen([&] {
        fu4listold->indfields->setCurrentIndex(1);
        fu4listold->indfieldsSelect();
        EXPECT_EQ(fu4listold->view().columns.first().fieldName, "FIRMA");
        // The chosen column has been moved to the front, so the sorted column is number 0 although
        // FIRMA is second in the layout.
        EXPECT_EQ(fu4listold->tmpgrid->model()->sortColumn(), 0);
        EXPECT_EQ(classicListed("FIRMA").first(), "Abc Kırtasiye");
        fu4listold->aramatext->setText("çağ");
        EXPECT_EQ(fu4listold->qry()->FieldByName("KODU").asString(), "120.004");
    });
    // The empty name between the two separators is skipped, so the code and the city are joined by
    // one separator.
    u4listAc("KART", "", "", "KODU", "KODU;;SEHIR", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "120.004;ANKARA");

    // Cancel leaves the result alone; a lower-case "standart" is the generic dialog.
    whenClassicOpen(nullptr, false);
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "120.004;ANKARA");
    param("U4LISTTIP", "standart");
    whenOpen(nullptr);
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "120.001");
    // The three are the search by code, the search by name and the cancelled one. The last call
    // went to the general dialog and adds nothing here.
    EXPECT_EQ(modalsShown("Tfu4listold"), 3);
}

TEST_F(ClassicLookupTest, FilterValuesAreBoundAndTheOrderQuoted)
{
    MemDataSet caller;
    newRecord(caller, {{"FIRMA", "O'Brien İthalat"}, {"SEHIR", "ANKARA"}});
    QString result, sql;
    whenClassicOpen([&] {
        // Copied while the dialog is open, because its statement can no longer be asked for once
        // u4listAc() has returned.
        sql = fu4listold->listeSql();
        EXPECT_EQ(classicListed("KODU"), QStringList({"120.003"}));
        ASSERT_EQ(fu4listold->listeParametreleri().size(), 1);
        EXPECT_EQ(fu4listold->listeParametreleri()[0].second.toString(), "O'Brien İthalat");
    });
    u4listAc("KART", "FIRMA=:FIRMA", "", "KODU", "", "", &caller, "", "", "", result);
    EXPECT_EQ(result, "120.003");
    EXPECT_FALSE(sql.contains("O'Brien"));
    // The statement ends with the key as a quoted identifier, while the name searched for appears
    // in the parameters alone.
    EXPECT_TRUE(sql.endsWith("order by " + db().dialect().quoteIdent("KODU"))) << sql.toStdString();
    // Values bound by the caller, without a field of theirs.
    result.clear();
    whenClassicOpen([] { EXPECT_EQ(classicListed("KODU"), QStringList({"120.003"})); });
    u4listAc({.Table = "KART", .Filter = "FIRMA=:FIRMA", .KeyField = "KODU", .FilterValues = {{"FIRMA", "O'Brien İthalat"}}},
             result);
    EXPECT_EQ(result, "120.003");

    // The caller's "or" stays inside its own term under the user's authority.
    user("5", {"A"}, {});
    // As in the general dialog, 320.001 has CKP K but authority B, and it stays out because the
    // caller's condition is kept together as one term.
    whenClassicOpen([] { EXPECT_EQ(classicListed("KODU"), QStringList({"120.001", "120.002"})); });
    u4listAc("KART", "CKP='K' or CKP='B' or CKP='S'", "", "KODU", "", "", nullptr, "", "", "", result);
    // Back to the administrator, so the refusal below is tested without the authority condition.
    scope->user("99");

    // A parameter the caller has no field for is refused; the dialog is gone.
    result = "ESKİ";
    // The caller has the field SEHIR, but the parameter is called IL. Parameters are matched by
    // their own name and not by the column they are compared with.
    EXPECT_THROW(u4listAc("KART", "SEHIR=:IL", "", "KODU", "", "", &caller, "", "", "", result), DbError);
    EXPECT_EQ(result, "ESKİ");
    EXPECT_EQ(fu4listold, nullptr);
}

TEST_F(ClassicLookupTest, OkodListTakesTheFamilyCaption)
{
    insert("YOKOD", {{"FALAN", "STHAR"}, {"ACIKLAMA", "Stok Hareket Tipleri"}});
    insert("OKOD", {{"FALAN", "STHAR"}, {"OKOD", "GRS"}, {"ACIKLAMA", "Giriş"}});
    // AAA belongs to another family and would come before GRS, so it would be the result if the
    // filter were lost.
    insert("OKOD", {{"FALAN", "DIGER"}, {"OKOD", "AAA"}, {"ACIKLAMA", "Başka"}});
    QString result, caption;
    whenClassicOpen([&] {
        caption = fu4listold->windowTitle();
        EXPECT_EQ(classicListed("OKOD"), QStringList({"GRS"}));
    });
    // The caption of the family wins over the one passed in, here as in the general dialog.
    u4listAc("OKOD", "falan='STHAR'", "", "OKOD", "", "", nullptr, "", "", "Özel Kod", result);
    EXPECT_EQ(caption, "Stok Hareket Tipleri");
    EXPECT_EQ(result, "GRS");
}

// A start text shows its record before the list has counted; the count keeps it current
// and on the same screen row, and the rows above it are the list's own.
TEST_F(LookupTest, AStartTextShowsItsRecordBeforeTheCountAndKeepsItAfter)
{
    // More accounts than the first page holds, so the count comes after it.
    Transaction tx(db());
    for (int i = 0; i < 300; ++i)
        insert("KART", {{"KODU", QString("200.%1").arg(i, 3, 10, QChar(u'0'))}, {"FIRMA", QString("Firma %1").arg(i)}, {"CKP", "K"}});
    // Committed before the lookup starts. One transaction for the 300 rows also avoids a commit
    // for each insert.
    tx.commit();
    QString result;
    whenOpen([] {
        DataSet& q = fu4list->qry();
        QTableView* v = fu4list->TmpGrid->view();
        // The count must still be open at this point, or the test would not reach the state it is
        // about.
        EXPECT_FALSE(fu4list->TmpGrid->model()->countExact());
        EXPECT_EQ(focused("KODU"), "200.150");
        // The position in pixels is kept, because the row number may change when the count arrives
        // while the row must not jump on the screen.
        const int screenRow = v->visualRect(v->currentIndex()).top();
        while (!fu4list->TmpGrid->model()->countExact()) QApplication::processEvents();
        // Four accounts begin with 120, and 200.000 to 200.150 are 151 more, so the record is
        // number 155.
        EXPECT_EQ(q.RecNo(), 155);
        EXPECT_EQ(focused("KODU"), "200.150");
        EXPECT_EQ(v->model()->rowCount(), 305);
        // Row 153 counted from 0 is the 154th: four accounts and then 150 codes from 200.000,
        // which ends at 200.149. The row just above the current one is therefore the right one.
        EXPECT_EQ(v->model()->index(153, 0).data().toString(), "200.149");
        EXPECT_EQ(v->visualRect(v->currentIndex()).top(), screenRow);
        const QStringList all = listed("KODU");
        // The join between the old accounts and the new ones is checked for rows left out or
        // listed twice.
        EXPECT_EQ(all.mid(2, 4), QStringList({"120.003", "120.004", "200.000", "200.001"}));
        EXPECT_EQ(all.last(), "320.001");
        fu4list->aramatext->setText(QStringLiteral("120.002")); // counted now: the plain search
        EXPECT_EQ(focused("KODU"), "120.002");
        // The search goes back from record 155 to the second one, and confirming returns that code
        // and not the start text.
        EXPECT_EQ(q.RecNo(), 2);
    });
    u4listAc("KART", "", "", "KODU", "", "", nullptr, "200.150", "", "", result);
    EXPECT_EQ(result, "120.002");
}
