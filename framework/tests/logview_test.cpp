/*
 * The tests drive the history viewer over a temporary firm whose log tables are filled by hand. A
 * viewer is opened through LogViewMAc, which asks the query dialog, here a seam answered from
 * dialogWhere and cancelDialog. show() then goes from the list to one record, after which dSet
 * holds the row and, when a detail table was given, dSetH holds its lines. Log rows have to be
 * inserted before the viewer opens, and viewers and forms are deleted before the session and the
 * firm they read from.
 */
#include "framework/baseformdbm.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/logview.h"
#include "framework/tests/fixture.h"
#include "framework/u4ekranyap.h"

#include "core/db/schema.h"
#include "core/u4genel.h"
#include "core/u4teklifrevizyon.h"
#include "core/ui/dialoghost.h"
#include "testing/sessionscope.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

class Tfdepoform : public TfBaseFormDBM {
public:
    using TfBaseFormDBM::TfBaseFormDBM;
    // The three codes have to be set before the base MasterShow runs. 9001 is also the XOBJ that
    // screenItem() writes, which ties this form to the screen rows of the fixture.
    void MasterShow() override
    {
        DosyaAdi = QStringLiteral("DEPO");
        ModulKodu = QStringLiteral("M_DEPO");
        EkranKodu = QStringLiteral("9001");
        TfBaseFormDBM::MasterShow();
    }
};

class LogViewTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "DEPO", "YITML",
                            "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN"});
        // The history table is derived from the delivered DEPO definition, so its columns follow
        // that table without being repeated here.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "DEPO")));
        exec("UPDATE YDOSYAL SET LOGDOSYA = 'E' WHERE DOSYA = 'DEPO'");
        // The history table's dictionary: its six columns and the depot's, as the install writes them.
        const std::pair<const char*, const char*> fixed[] = {{"LOGREFNO", "F"}, {"LOGREFNOUST", "F"}, {"LOGUSER", "V"},
                                                             {"LOGTARIH", "D"}, {"LOGTIP", "V"}, {"LOGACIK", "T"}};
        int sira = 1;
        for (const auto& [name, tip] : fixed)
            exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) VALUES ('Vortanix5', 'DEPO_LOG', :S, "
                 ":N, :N, :T, 10)",
                 {{"S", sira++}, {"N", QString::fromLatin1(name)}, {"T", QString::fromLatin1(tip)}});
        // The six fixed columns took SIRA 1 to 6, so the depot's own columns move up by six: its
        // first, SIRA 1, becomes 7 and no number is used twice.
        exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) SELECT PRJKOD, 'DEPO_LOG', SIRA+6, SADI, "
             "SACIK, TIP, BOY FROM YSAHA WHERE DOSYA = 'DEPO'");
        scope = std::make_unique<vx::testing::SessionScope>(db(), "99");
        screenItem("0000", "", "", "'Depolar', 'DEPO', 20, 20, 500, 300");
        screenItem("0001", "dbedit", "DEPOKOD", "NULL, NULL, 90, 10, 120, 21");
        screenItem("0002", "dbedit", "DEPOADI", "NULL, NULL, 90, 40, 200, 21");
        screenItem("0003", "label", "DEPOADI", "'Depo Adı', NULL, 10, 40, 70, 17");
        // ESKIALAN has no column in the history table. The label is here so that a test can see it
        // dropped while the DEPOADI label stays.
        screenItem("0004", "label", "ESKIALAN", "'Eski Alan', NULL, 10, 70, 70, 17");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D01', 'Merkez')");
        // The doubled quote is SQL escaping: the stored code is D0'2, which later has to survive
        // being put into a condition.
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D0''2', 'Şube')");
        // Header rows 1..4, and two lines of row 2 (the table is its own detail here).
        logRow(1, 0, "I", "D01", "Merkez ilk");
        logRow(2, 0, "U", "D01", "Merkez eski");
        logRow(3, 0, "R", "D01", "Revizyon");
        logRow(4, 0, "U", "D0'2", "Şube eski");
        logRow(5, 2, "U", "L1", "Satır 1");
        logRow(6, 2, "U", "L2", "Satır 2");
        // Stands in for the query dialog. It writes the test's condition into where, clears the
        // row limit in top, and returns false when the dialog counts as cancelled. The lambda
        // reads the members at call time, so a test can change them between two openings.
        queryScreenSeam() = [this](const QString& table, const QString&, QString& where, QString& top) {
            calls << table;
            where = dialogWhere;
            top.clear();
            return !cancelDialog;
        };
        installLogView();
    }
    void TearDown() override
    {
        // The viewer may have been opened for the form, so it goes first. Both are QPointers: one
        // that has already been destroyed reads as null, and deleting null does nothing. Session
        // and firm follow, because the widgets hold datasets on that database.
        delete viewer.data();
        delete form.data();
        scope.reset();
        FrameworkTest::TearDown();
        firm.reset();
    }
    Database& db() { return firm->db(); }
    void exec(const QString& sql, const Params& p = {}) { db().exec(sql, p); }
    int count(const QString& table, const QString& where = "1=1")
    {
        return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    }
    // rest is spliced into the statement as SQL, not bound. It has to hold exactly six values,
    // from XOBJNAME to XHEIGHT, with text already in quotes.
    void screenItem(const char* xitm, const char* xtyp, const char* field, const char* rest)
    {
        exec(QStringLiteral("INSERT INTO YITML (PRJKOD, XOBJ, XITM, XTYP, XTAB, XITMGET, XOBJNAME, XTABLE, XLEFT, "
                            "XTOP, XWIDTH, XHEIGHT) VALUES ('Vortanix4', '9001', :I, :T, 1, :G, %1)")
                 .arg(QLatin1String(rest)),
             {{"I", xitm}, {"T", xtyp}, {"G", QString::fromLatin1(field)}});
    }
    // ust is 0 for a header row, or the LOGREFNO of the header that a line belongs to. ref is also
    // used as the day in March 2026, so it has to stay between 1 and 31.
    void logRow(int ref, int ust, const char* tip, const char* kod, const char* ad)
    {
        exec("INSERT INTO DEPO_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, LOGACIK, DEPOKOD, DEPOADI) "
             "VALUES (:R, :U, 'ALI', :T, :P, 'not', :K, :A)",
             {{"R", ref}, {"U", ust}, {"T", QDateTime(QDate(2026, 3, ref), QTime(10, 0))}, {"P", QString::fromLatin1(tip)},
              {"K", QString::fromUtf8(kod)}, {"A", QString::fromUtf8(ad)}});
    }
    // Returns null when the query dialog was cancelled. The previous pointer is overwritten
    // without a delete, so a test that opens a second viewer has to delete the first one itself.
    TfLogViewM* open(const QString& where, const QString& detail = QString())
    {
        viewer = LogViewMAc("Kayıt Geçmişi (Depolar)", "DEPO_LOG", detail, "9001", where, nullptr);
        return viewer;
    }
    // Walks the list to its end, so the current record moves and show() has to locate its row
    // again. The values are sorted as text, which means the tests compare the set of rows and not
    // the order of the list.
    QStringList listed(const char* field)
    {
        QStringList out;
        for (viewer->qry->First(); !viewer->qry->Eof(); viewer->qry->Next())
            out << viewer->qry->FieldByName(field).asString();
        out.sort();
        return out;
    }
    // A failed ASSERT leaves this helper but not the test that called it, so the calling test runs
    // on after a failure here.
    void show(int ref)
    {
        ASSERT_TRUE(viewer->qry->Locate("LOGREFNO", ref));
        viewer->DBGrid1DblClick();
        ASSERT_EQ(viewer->PageControl1->currentWidget(), viewer->TabSheet1);
    }
    // Reads dSet, the dataset of the record page. It follows show(), not the list's current row.
    QString shown(const char* field) { return viewer->dSet.FieldByName(field).asString(); }

    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
    QPointer<TfLogViewM> viewer;
    QPointer<Tfdepoform> form;
    QString dialogWhere;
    bool cancelDialog = false;
};

} // namespace

TEST_F(LogViewTest, TheBaseFormsItemOpensTheRecordsHistoryByItsQuotedKey)
{
    // The seam takes Owner before Where and EkranKodu, while LogViewMAc takes EkranKodu, Where,
    // Owner. Where and EkranKodu are both strings, so a swap would compile and use the condition
    // as a screen code.
    formSeams().LogViewMAc = [this](const QString& Caption, const QString& Table, const QString& DetailTable,
                                    QWidget* Owner, const QString& Where, const QString& EkranKodu) {
        calls << Where;
        viewer = LogViewMAc(Caption, Table, DetailTable, EkranKodu, Where, Owner);
    };
    form = openMdiForm<Tfdepoform>(nullptr);
    form->MasterShow();
    // The record is opened from the grid and cancelled again first, so the history is asked for
    // from a form that has been in use, with D0'2 still its current record.
    ASSERT_TRUE(form->qry->Locate("DEPOKOD", "D0'2"));
    form->DBGrid1DblClick();
    form->btncancel->click();
    form->mKayitGecmisiClick();
    ASSERT_NE(viewer, nullptr);
    // The first entry is the condition built by the form and the second is the table named by the
    // query dialog seam, which also fixes their order. The key is a quoted identifier and the
    // quote inside the value is doubled.
    EXPECT_EQ(calls, (QStringList{"LOGTIP<>'R' and " + db().dialect().quoteIdent("DEPOKOD") + "='D0''2'", "DEPO_LOG"}));
    EXPECT_EQ(viewer->windowTitle(), "Kayıt Geçmişi (" + form->windowTitle() + ")");
    EXPECT_EQ(viewer->CagiranForm, form.data());
    EXPECT_EQ(listed("LOGREFNO"), QStringList{"4"}); // the quote in the code does not break out
}

TEST_F(LogViewTest, ListAndRecordWithoutLines)
{
    cancelDialog = true;
    EXPECT_EQ(open("LOGTIP<>'R' and DEPOKOD='D01'"), nullptr); // cancelled: nothing opens
    cancelDialog = false;
    // All six seeded rows carry ALI, so this condition removes nothing. The list of 1 and 2 comes
    // from the caller's condition: row 3 is an R, row 4 is another depot, and rows 5 and 6 have
    // the codes L1 and L2.
    dialogWhere = "LOGUSER='ALI'";
    ASSERT_NE(open("LOGTIP<>'R' and DEPOKOD='D01'"), nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Kayıt Geçmişi (Depolar)");
    EXPECT_EQ(listed("LOGREFNO"), (QStringList{"1", "2"})); // the revision stays out
    EXPECT_EQ(viewer->AnahtarAlanlar, QStringList{"LOGREFNO"});
    EXPECT_FALSE(viewer->DetayVar);
    EXPECT_TRUE(viewer->pnlDetay->isHidden());
    for (QToolButton* b : {viewer->btnyeni, viewer->btniptal, viewer->btnedit, viewer->btnpost, viewer->btncancel})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    show(2);
    EXPECT_EQ(viewer->dSet.State(), DataSetState::Browse);
    EXPECT_EQ(shown("DEPOADI"), "Merkez eski");
    EXPECT_EQ(shown("LOGUSER"), "ALI");
    EXPECT_EQ(shown("LOGTIP"), "U");
    EXPECT_EQ(viewer->PageGiris->currentWidget(), viewer->TabGiris1);
    EXPECT_EQ(viewer->PageGiris->tabText(1), "Geçmiş Bilgisi");
    EXPECT_EQ(viewer->findChild<QLineEdit*>("edt_LOGUSER")->text(), "ALI");
    EXPECT_FALSE(viewer->mYerDegistir->isVisible());
    // Labels: the one of a history column stays, the one of a field the history lacks goes.
    const QString prefix = viewer->GirisPaneli->objectName() + "_N_";
    // A label's object name is the panel's name, then _N_, then the XITM of its screen row, so
    // 0003 is the DEPOADI label and 0004 the ESKIALAN one.
    EXPECT_NE(viewer->GirisPaneli->findChild<QLabel*>(prefix + "0003"), nullptr);
    EXPECT_EQ(viewer->GirisPaneli->findChild<QLabel*>(prefix + "0004"), nullptr);
    EXPECT_EQ(count("YKILIT"), 0); // showing history takes no lock
}

TEST_F(LogViewTest, EditsAreRefusedSilently)
{
    open("LOGTIP<>'R'");
    show(2);
    QLineEdit* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(viewer->GirisPaneli, "DEPOADI"));
    ASSERT_NE(e, nullptr);
    // Editing is tried by two routes: a direct Edit() here, and typing into the bound control
    // below. Both have to leave the dataset in Browse.
    vx::runGuarded([&] { viewer->dSet.Edit(); });
    EXPECT_EQ(viewer->dSet.State(), DataSetState::Browse);
    e->setText("Değişti");
    // setText() does not emit textEdited, so the signal is sent by hand to imitate a keystroke.
    Q_EMIT e->textEdited("Değişti");
    EXPECT_EQ(viewer->dSet.State(), DataSetState::Browse);
    EXPECT_TRUE(host->shown().isEmpty()); // no message
    viewer->close();
    // Checked after close(), so that a save made while closing would be caught as well.
    EXPECT_EQ(count("DEPO_LOG", "DEPOADI='Merkez eski'"), 1);
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(LogViewTest, RecordWithLinesListsTheLinesOfTheShownRow)
{
    // Headers and lines share DEPO_LOG here. LOGREFNOUST=0 keeps the lines out of the list, and
    // naming the same table as detail brings them back under their header.
    open("LOGTIP<>'R' and LOGREFNOUST=0", "DEPO_LOG");
    EXPECT_TRUE(viewer->DetayVar);
    EXPECT_FALSE(viewer->pnlDetay->isHidden());
    show(2);
    ASSERT_NE(viewer->dSetH, nullptr);
    QStringList lines;
    for (viewer->dSetH->First(); !viewer->dSetH->Eof(); viewer->dSetH->Next())
        lines << viewer->dSetH->FieldByName("DEPOADI").asString();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"Satır 1", "Satır 2"}));
    EXPECT_EQ(viewer->DBGridH->dataSet(), viewer->dSetH.get());
    // On the record page this button goes back to the list and leaves the viewer open, since
    // show() is used on it again. Row 1 has no lines, so a count of 0 proves that the two lines of
    // row 2 were not kept.
    viewer->btnCikis->click();
    show(1);
    EXPECT_EQ(viewer->dSetH->RecordCount(), 0);
}

// An account movement's history names both accounts and the project from their own codes.
TEST_F(LogViewTest, AccountMovementShowsTheNamesOfItsCodes)
{
    firm->createTables({"CARIHAR", "KART", "TEKPROJE"});
    TableSchema log = revisionSchema(readTableSchema(*vx::testing::openSysdef(), "CARIHAR"));
    // The first six columns are the history's own and keep their rule. The copied ones lose NOT
    // NULL, because the row inserted below fills just a few of them.
    for (int i = 6; i < log.columns.size(); ++i) log.columns[i].notNull = false;
    createTable(db(), log);
    const std::pair<const char*, const char*> fixed[] = {{"LOGREFNO", "F"}, {"LOGREFNOUST", "F"}, {"LOGUSER", "V"},
                                                         {"LOGTARIH", "D"}, {"LOGTIP", "V"}, {"LOGACIK", "T"}};
    int sira = 1;
    for (const auto& [name, tip] : fixed)
        exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) VALUES ('Vortanix5', 'CARIHAR_LOG', :S, "
             ":N, :N, :T, 10)",
             {{"S", sira++}, {"N", QString::fromLatin1(name)}, {"T", QString::fromLatin1(tip)}});
    exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) SELECT PRJKOD, 'CARIHAR_LOG', SIRA+6, SADI, "
         "SACIK, TIP, BOY FROM YSAHA WHERE DOSYA = 'CARIHAR'");
    // Emptied so that the two accounts inserted next are the ones a name can come from.
    exec("DELETE FROM KART");
    for (const char* k : {"C1|Birinci Ltd", "C2|İkinci AŞ"}) {
        const QStringList p = QString::fromUtf8(k).split(u'|');
        exec("INSERT INTO KART (KODU, FIRMA) VALUES (:K, :F)", {{"K", p[0]}, {"F", p[1]}});
    }
    exec("INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (5, 'Köprü')");
    // The two account codes differ on purpose: if FIRMA and KHFIRMA were looked up from the same
    // code, one of the names would be wrong.
    exec("INSERT INTO CARIHAR_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, CREFNO, KODU, KHKODU, PRJNO) "
         "VALUES (1, 0, 'ALI', :T, 'U', 77, 'C1', 'C2', 5)",
         {{"T", QDateTime(QDate(2026, 3, 1), QTime(9, 0))}});
    viewer = LogViewMAc("Cari Hareketler", "CARIHAR_LOG", "", "", "LOGTIP<>'R'", nullptr);
    ASSERT_NE(viewer, nullptr);
    show(1);
    // The insert gave no value for these three fields. Two are found in KART, by KODU and by
    // KHKODU, and the third in TEKPROJE by PRJNO 5.
    EXPECT_EQ(shown("FIRMA"), "Birinci Ltd");
    EXPECT_EQ(shown("KHFIRMA"), "İkinci AŞ");
    EXPECT_EQ(shown("PRJKOD"), "Köprü");
    EXPECT_EQ(viewer->dSet.FieldByName("KHFIRMA").caption(), "Kar.H.Firma");
}

namespace {

// The quotation form as the viewer's swap sees it.
class TeklifStandIn : public QWidget, public TeklifRevizyonFormu {
public:
    // Counts the yenile() calls, so the swap test can tell that the calling form was refreshed
    // exactly once.
    int refreshed = 0;
    bool acik() const override { return true; }
    bool duzenleniyor() const override { return false; }
    double fisNo() const override { return 1; }
    void yenile() override { ++refreshed; }
};

// The quotation's tables and their history tables with the dictionary rows the install writes.
void quotationHistoryTables(vx::testing::TempFirm& firm)
{
    firm.createTables({"TEKLIF", "TEKHAR", "STOK", "STOKPAKET", "PERS", "KART", "OKOD", "KARTISKV", "PARL"});
    Database& db = firm.db();
    for (const char* t : {"TEKLIF", "TEKHAR"}) {
        TableSchema log = revisionSchema(readTableSchema(*vx::testing::openSysdef(), t));
        // As with the account movements, the columns after the first six may stay empty, so a test
        // can insert a short history row.
        for (int i = 6; i < log.columns.size(); ++i) log.columns[i].notNull = false;
        createTable(db, log);
        const QString name = QString::fromLatin1(t) + "_LOG";
        int sira = 1;
        for (const char* f : {"LOGREFNO", "LOGREFNOUST", "LOGUSER", "LOGTARIH", "LOGTIP", "LOGACIK"})
            db.exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) VALUES ('Vortanix5', :D, :S, :N, :N, "
                    "'V', 10)",
                    {{"D", name}, {"S", sira++}, {"N", QString::fromLatin1(f)}});
        // The table's own dictionary rows follow the six fixed ones, again with SIRA moved up by
        // six.
        db.exec("INSERT INTO YSAHA (PRJKOD, DOSYA, SIRA, SADI, SACIK, TIP, BOY) SELECT PRJKOD, :D, SIRA+6, SADI, SACIK, "
                "TIP, BOY FROM YSAHA WHERE DOSYA = :B",
                {{"D", name}, {"B", QString::fromLatin1(t)}});
    }
    db.exec("DELETE FROM KART");
}

} // namespace

// "Kayıt Geçmişi" of a quotation shows its history on the quotation's own screen, whose edits
// include the customer's name (a looked-up field of the history row).
TEST_F(LogViewTest, QuotationHistoryOpensOnTheQuotationsScreenWithTheCustomersName)
{
    quotationHistoryTables(*firm);
    vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0156','0157','0158')");
    // No TEKLIF row is inserted: the history row and the customer are enough for the viewer to
    // show the record.
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Birinci Ltd')");
    exec("INSERT INTO TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, FISNO, KODU, EVRAKNO) "
         "VALUES (9002, 0, '7', :T, 'U', 1, 'C1', 'T-1')",
         {{"T", QDateTime(QDate(2026, 3, 1), QTime(9, 0))}});
    viewer = LogViewMAc("Kayıt Geçmişi (Satış Teklifleri)", "TEKLIF_LOG", QString(), "0157", "LOGTIP<>'R'", nullptr);
    ASSERT_NE(viewer, nullptr) << host->texts().join(" | ").toStdString();
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join(" | ").toStdString();
    show(9002);
    EXPECT_EQ(shown("FIRMA"), "Birinci Ltd");
    EXPECT_EQ(shown("EVRAKNO"), "T-1");
    // The contact's name is not kept in the history: its label is there and blank.
    const auto texts = viewer->GirisPaneli->findChildren<DBText*>();
    const auto named = [&](const char* end) {
        for (DBText* t : texts)
            if (t->objectName().endsWith(QLatin1String(end))) return t->text();
        // A missing label answers (yok) and not an empty text. The check on _GADI below can
        // therefore tell a blank label from one that was never built.
        return QStringLiteral("(yok)");
    };
    EXPECT_EQ(named("_FIRMA"), "Birinci Ltd");
    EXPECT_EQ(named("_GADI"), "");
}

TEST_F(LogViewTest, QuotationRevisionsOfferTheSwapAndItRunsThroughTheCallingForm)
{
    quotationHistoryTables(*firm);
    exec("INSERT INTO TEKLIF (FISNO, KODU) VALUES (1, 'C1')");
    exec("INSERT INTO TEKHAR (REFNO, FISNO, STOKKOD) VALUES (11, 1, 'A')");
    const QDateTime when(QDate(2026, 3, 1), QTime(9, 0));
    exec("INSERT INTO TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, FISNO, KODU) VALUES (9001, 0, '7', :T, 'R', 1, 'ESKI')",
         {{"T", when}});
    exec("INSERT INTO TEKLIF_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, FISNO, KODU) VALUES (9002, 0, '7', :T, 'U', 1, 'C0')",
         {{"T", when}});
    // LOGREFNOUST 9001 ties this line to the revision header. It lives in TEKHAR_LOG, unlike the
    // depot's lines, which share the header's table.
    exec("INSERT INTO TEKHAR_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, REFNO, FISNO, STOKKOD, REFNOK) "
         "VALUES (9003, 9001, '7', :T, 'R', 21, 1, 'ESKI', 0)",
         {{"T", when}});
    TeklifStandIn teklif;
    viewer = LogViewMAc("Revizyona Uğramış Teklifler", "TEKLIF_LOG", "TEKHAR_LOG", "", "FISNO=1", &teklif);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PageGiris->tabText(1), "İndirimler");
    EXPECT_EQ(viewer->PageGiris->tabText(2), "Sevkiyat");
    show(9002);
    EXPECT_FALSE(viewer->mYerDegistir->isVisible()); // not a revision
    viewer->btnCikis->click();
    show(9001);
    EXPECT_TRUE(viewer->mYerDegistir->isVisible());
    EXPECT_TRUE(viewer->mKopyala->isVisible());
    EXPECT_EQ(viewer->dSetH->RecordCount(), 1);
    // The answer has to be in place before the click, because the swap asks for a text while it
    // runs.
    host->answerInput("Geri alındı");
    viewer->mYerDegistirClick();
    // The revision has become the live quotation, header and line alike, and its history header
    // 9001 is gone.
    EXPECT_EQ(db().scalar("SELECT KODU FROM TEKLIF WHERE FISNO=1").toString(), "ESKI");
    EXPECT_EQ(db().scalar("SELECT STOKKOD FROM TEKHAR WHERE FISNO=1").toString(), "ESKI");
    EXPECT_EQ(count("TEKLIF_LOG", "LOGREFNO=9001"), 0);
    EXPECT_EQ(teklif.refreshed, 1);
    EXPECT_EQ(host->texts().last(), "İşlem tamamlanmıştır");
    delete viewer.data(); // before the stand-in goes
}

// On "Geçmiş Bilgisi" the menu button sits beside the edits, over none of them.
TEST_F(LogViewTest, MenuButtonCoversNoEditOfTheHistoryPage)
{
    ASSERT_NE(open("LOGTIP<>'R' and DEPOKOD='D01'"), nullptr);
    // This shows the viewer widget itself, while show(2) on the next line is the fixture's helper.
    // Without it isVisible() would be false for the button, since a child counts as visible only
    // when its parents are.
    viewer->show();
    show(2);
    // The page has to be current and its events handled before any geometry is read, or the
    // positions could be those from before the layout.
    viewer->PageGiris->setCurrentWidget(viewer->TabGecmis);
    QCoreApplication::processEvents();
    QToolButton* b = viewer->btnDropDown;
    ASSERT_EQ(b->parentWidget(), viewer->TabGecmis);
    ASSERT_TRUE(b->isVisible());
    const QList<QWidget*> controls = viewer->TabGecmis->findChildren<QWidget*>(QRegularExpression("^edt_"), Qt::FindDirectChildrenOnly);
    // A fixed count keeps the loop below from passing on an empty list. Direct children share the
    // button's parent, so their rectangles are in the same coordinates and can be compared.
    ASSERT_EQ(controls.size(), 5);
    for (QWidget* w : controls) EXPECT_FALSE(w->geometry().intersects(b->geometry())) << w->objectName().toStdString();
    EXPECT_LE(b->geometry().right(), viewer->TabGecmis->width());
}
