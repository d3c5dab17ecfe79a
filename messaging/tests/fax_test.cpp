#include "core/db/schema.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "messaging/faxbackend.h"
#include "messaging/faxcenter.h"
#include "messaging/docbilgi.h"
#include "messaging/registerforms.h"
#include "messaging/sendfax.h"
#include "testing/shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace vx;

namespace {

// ---- The dial rule and the control line, without a firm.

TEST(FaxDial, TheOwnCodeTheCitysOtherCodeAndOtherCities)
{
    struct Case {
        const char *number, *area, *expected;
    };
    // The last two arguments of the call are the in-city prefix "9" and the out-of-city prefix
    // "0". "0216 555 11 22" loses 0216 and gets the 9; "12345" is one character too long to pass
    // unchanged and matches no city code, so it gets the 0.
    const Case cases[] = {
        {"0216 555 11 22", "0216", "9555 11 22"},   // own code: dropped, in-city prefix
        {"02165551122", "0216", "95551122"},
        {"0212 444 00 00", "0216", "90212 444 00 00"}, // the city's other code: in-city before the whole
        {"0216 444 00 00", "0212", "90216 444 00 00"},
        {"0312 444 00 00", "0216", "00312 444 00 00"}, // another city: out-of-city prefix
        {"12345", "0216", "012345"},
        {"1234", "0216", "1234"},                    // four characters or fewer: unchanged
        {"  0312 444  ", "", "0312 444"},            // no own code: trimmed only
        {"   ", "0216", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(faxDialString(c.number, c.area, "9", "0"), c.expected);
    }
    // The control form drops blanks, brackets and dashes but keeps digits, "+", "," and "w".
    EXPECT_EQ(faxControlDial("9555 11 22"), "95551122");
    EXPECT_EQ(faxControlDial("+90 (216) 555-11-22,,w12"), "+902165551122,,w12");
    // Nothing behind the line break is a character the control form keeps, so the bare number
    // remains.
    EXPECT_EQ(faxControlDial("5551122\r\n::a=../../x.pdf"), "5551122");
    EXPECT_EQ(faxRefText(57), "57");
}

// ---- The composer and the centre on a firm, with the fax folder of a temporary directory.

const QString kUser = QStringLiteral("7");

// Each test gets a fresh firm whose settings select the folder-based GFIFAX server. The dial
// parameters turn C1's number into 95551122 and C2's into 002329990000. Tests change single
// parameters afterwards, before they open a window.
class Fax : public vx::testing::BusinessTest {
protected:
    Fax()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YRAPHAR", "YRAPHARM", "KULLAN",
                        "PERS", "KART", "OKOD", "GORUSMELER", "BELGE", "FAXSRV"})
    {
        // The revision table is derived from the schema of GORUSMELER, so both have to be there
        // before a fax writes its activity.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "GORUSMELER")));
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_KART_MAILMERGE'");
        scope.user(kUser, "Ali Yılmaz");
        // The trailing slash matters: tests append file names to this path directly.
        session().MailTempKlasoru = temp.filePath("MailTemp/7/");
        registerMessagingForms();
        QDir().mkpath(folder());
        param("FAXSERVERTIP", "GFIFAX");
        param("PAZFAXPATH", folder());
        param("TELBOLGEKOD", "0216");
        param("TELSEHIRICI", "9");
        param("TELSEHIRDISI", "0");
        param("AKTFAXKOD", "T");
        param("IRTFAXKOD", "FAX");
        // The name holds <, > and & so that the template test can see them escaped.
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deniz <Gıda> & Tic."}, {"FAX", "0216 555 11 22"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Ege Makina"}, {"FAX", "0232 999 00 00"}});
        // Links the user to person P7, the code expected in the activity's GORUSEN.
        insert("PERS", {{"PKODU", "P7"}, {"ADSOYAD", "Ali Yılmaz"}, {"KNO", kUser}});
        // Another user's fax holds number 56: this user's next is 57.
        insert("FAXSRV", {{"REFNO", 56}, {"KNO", "8"}, {"DURUM", 0}});
        document = file("teklif.pdf", "%PDF-1.4 teklif");
    }
    ~Fax() override
    {
        // Deleting one window may take others with it.
        QList<QPointer<QWidget>> open;
        // The windows are collected first, as QPointers: one that dies along with another turns
        // null, and deleting null does nothing. This body runs before temp and the base class are
        // destroyed, so the windows close while the folder and database still exist.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "fsendfax" || w->objectName() == "fFaxCenter") open << w;
        for (const QPointer<QWidget>& w : open) delete w.data();
    }
    QString folder() const { return temp.filePath("faks"); }
    // Writes beside the fax folder, not into it, so faxFiles shows nothing but what sending put
    // there. The file is flushed and closed when f goes out of scope.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = temp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QByteArray read(const QString& name) const
    {
        QFile f(QDir(folder()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    bool exists(const QString& name) const { return QFile::exists(QDir(folder()).filePath(name)); }
    // Lists plain files only, sorted by name; a directory named f57.txt does not appear.
    QStringList faxFiles() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    Tfsendfax* composer(const QStringList& codes, const QStringList& numbers, const QString& doc,
                        const QString& activity = "TEKLIF")
    {
        QStringList names;
        for (const QString& c : codes) names << c + " Ltd.";
        // The 3, 4 and 5 come back in the activity as TEKLIFNO, PAZPRJMNO and SIPNO. Names are
        // made from the codes, so both lists have the same length.
        return sendfaxAc(codes, names, numbers, "K", doc, activity, 3, 4, 5, nullptr);
    }
    // The fax server answers the control files in the folder.
    void serverAnswers()
    {
        // A failing ASSERT leaves this helper but not the test that called it; the test is marked
        // failed and runs on.
        QProcess p;
        p.start("sh", {VX_FAX_SERVER_SCRIPT, folder()});
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // The caller deletes the window; after a test that stopped early, the fixture's destructor
    // does it.
    TfFaxCenter* centre()
    {
        auto* f = new TfFaxCenter;
        f->mastershow();
        return f;
    }
    static QStringList listed(TfFaxCenter* f)
    {
        QStringList out;
        DataSet& d = f->qry;
        // Reads by row number, without stepping the dataset as First and Next would. A fax that
        // has no answer yet has an empty state, as in "57|0216 555 11 22|".
        for (int r = 0; r < d.RecordCount(); ++r)
            out << d.rowValue(r, d.FieldByName("REFNO")).toString() + "|" + d.rowValue(r, d.FieldByName("FAX")).toString()
                       + "|" + d.rowValue(r, d.FieldByName("DURUMADI")).toString();
        return out;
    }
    QTemporaryDir temp;
    QString document;
};

// The first usable number of a code wins: C1 keeps 111 and loses 222, and C2 drops out because its
// number is blank. The empty code is treated like any other, so 333 stays and 444 goes.
TEST_F(Fax, OneRecipientPerAccountCodeAndBlankNumbersDropped)
{
    Tfsendfax* f = composer({"C1", "C1", "C2", "", ""}, {"111", "222", "  ", "333", "444"}, document);
    EXPECT_EQ(f->tmpRecipient.RecNo(), 1) << "it ends on the first row";
    QStringList rows;
    for (f->tmpRecipient.First(); !f->tmpRecipient.Eof(); f->tmpRecipient.Next())
        rows << f->tmpRecipient.FieldByName("MUSKOD").asString() + "|" + f->tmpRecipient.FieldByName("FAXNUMBER").asString()
                    + "|" + f->tmpRecipient.FieldByName("KARTTIP").asString();
    EXPECT_EQ(rows, (QStringList{"C1|111|K", "|333|K"})) << "blank codes collapse into one recipient";
    EXPECT_EQ(f->edtSendDoc->text(), document);
    EXPECT_FALSE(f->GroupBox1->isEnabled()) << "no cover page at first";
    f->chkCoverPage->setChecked(true);
    EXPECT_TRUE(f->GroupBox1->isEnabled());
}

// By name the composer takes its recipients, document, activity and numbers from the options.
TEST_F(Fax, ByNameTheOptionsFillTheComposer)
{
    QWidget sahip;
    // The options take the place of sendfaxAc's arguments. C2's number is a single blank, so C1 is
    // the one recipient left.
    auto* f = qobject_cast<Tfsendfax*>(openDeclaredForm(
        QStringLiteral("Tfsendfax"), {.owner = &sahip,
                                      .ek = {{QStringLiteral("Kodlar"), QStringList{"C1", "C2"}},
                                             {QStringLiteral("Adlar"), QStringList{"Deniz", "Ege"}},
                                             {QStringLiteral("Numaralar"), QStringList{"111", " "}},
                                             {QStringLiteral("KartTip"), QStringLiteral("K")},
                                             {QStringLiteral("Belge"), document},
                                             {QStringLiteral("Aktivite"), QStringLiteral("TEKLIF")},
                                             {QStringLiteral("TeklifNo"), 3},
                                             {QStringLiteral("SipNo"), 5}}}));
    ASSERT_TRUE(f);
    QStringList rows;
    for (f->tmpRecipient.First(); !f->tmpRecipient.Eof(); f->tmpRecipient.Next())
        rows << f->tmpRecipient.FieldByName("MUSKOD").asString() + "|" + f->tmpRecipient.FieldByName("FAXNUMBER").asString()
                    + "|" + f->tmpRecipient.FieldByName("KARTTIP").asString();
    EXPECT_EQ(rows, QStringList{"C1|111|K"});
    EXPECT_EQ(f->edtSendDoc->text(), document);
    EXPECT_EQ(f->edtAktivite->text(), "TEKLIF");
    EXPECT_EQ(f->TeklifNo + f->SipNo, 8);
    EXPECT_EQ(f->Owner, &sahip);
    // Deleted here because sahip, its owner, is a local that goes at the end of this test.
    delete f;
}

// Traces one fax through everything it leaves behind. The control file holds the dialled form
// 95551122, while FAXSRV keeps the number as typed and the path of the original document, not of
// the copy.
TEST_F(Fax, TheDropWritesTheCopyAndThreeControlLinesThenTheRowsOfTheFax)
{
    Tfsendfax* f = composer({"C1"}, {"0216 555 11 22"}, document);
    f->edtCoverPageSubject->setText("Teklif");
    f->ToolButton1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"İşlem tamamlanmıştır"});
    EXPECT_EQ(faxFiles(), (QStringList{"f57.pdf", "f57.txt"}));
    EXPECT_EQ(read("f57.pdf"), "%PDF-1.4 teklif");
    EXPECT_EQ(read("f57.txt"), "::95551122\r\n::p=h\r\n::a=f57.pdf\r\n");
    EXPECT_EQ(rows("SELECT REFNO, KNO, DOCNAME, KODU, FAX, DURUM FROM FAXSRV WHERE KNO = :K", {{"K", kUser}}),
              QStringList{"57|7|" + document + "|C1|0216 555 11 22|0"});
    // The fax row points to its activity by GORUSNO; the next query checks that the same number is
    // on the activity row. Having no filter, it also proves that a single activity was written.
    const double gorusNo = value("SELECT GORUSNO FROM FAXSRV WHERE REFNO = 57").toDouble();
    EXPECT_GT(gorusNo, 0);
    EXPECT_EQ(rows("SELECT GORUSNO, KODU, ISLAH, AKTIVITE, HANGI_YOLLA, GORUSEN, ACIKLAMA, TEKLIFNO, PAZPRJMNO, SIPNO "
                   "FROM GORUSMELER"),
              QStringList{QString::number(gorusNo) + "|C1|T|TEKLIF|FAX|P7|Konu: Teklif|3|4|5"});
    // BASSAAT is checked just for being filled, while TARIH must equal the day exactly.
    EXPECT_EQ(value("SELECT COUNT(*) FROM GORUSMELER WHERE BASSAAT IS NOT NULL AND TARIH = :T",
                    {{"T", vx::testing::day(2024, 3, 15)}})
                  .toInt(),
              1);
    EXPECT_EQ(count("GORUSMELER_LOG"), 1);
    EXPECT_EQ(count("BELGE"), 0) << "no stored document chosen";
}

// The number is filtered character by character, not cut at the line break. After 0216 is replaced
// by 9, the digits 555 and the "w" of "passwd" survive, giving 9555w; the colons and line breaks
// that would start a new control line are gone.
TEST_F(Fax, ANumberHoldingLineBreaksCannotAddControlLines)
{
    Tfsendfax* f = composer({"C1"}, {"0216 555\r\n::a=/etc/passwd\r\n::p=l"}, document);
    f->ToolButton1->click();
    const QList<QByteArray> lines = read("f57.txt").split('\n');
    // Three lines, each ended by \r\n, split into three parts that keep their \r plus an empty
    // fourth.
    ASSERT_EQ(lines.size(), 4) << read("f57.txt").toStdString();
    EXPECT_EQ(lines[0], "::9555w\r");
    EXPECT_EQ(lines[1], "::p=h\r");
    EXPECT_EQ(lines[2], "::a=f57.pdf\r");
}

// A failed copy or control file does not stop the run: the warning comes first, then the usual
// closing message. The fax is still logged, with DURUM 2, but gets no activity.
TEST_F(Fax, AFailedDropIsLoggedAsFailedWithoutItsActivity)
{
    struct Case {
        std::function<void()> prepare;
        QString warning;
        QStringList files;
    };
    // The first case puts the fax folder below a plain file, where no folder can exist, so the
    // copy fails. In the second, a directory already bears the control file's name; the document
    // is copied before that file is opened, so f57.pdf stays behind. The order counts, as the
    // directory remains once made.
    const QList<Case> cases = {
        {[&] { param("PAZFAXPATH", document + "/faks"); }, "\"" + document + "\" dosyası faks dizinine kopyalanamıyor",
         {}},
        {[&] {
             param("PAZFAXPATH", folder());
             QDir().mkpath(QDir(folder()).filePath("f57.txt"));
         },
         "Dosya oluşturulamıyor", {"f57.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        c.prepare();
        Tfsendfax* f = composer({"C1"}, {"0216 555 11 22"}, document);
        f->ToolButton1->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{c.warning, "İşlem tamamlanmıştır"}));
        EXPECT_EQ(faxFiles(), c.files);
        EXPECT_EQ(rows("SELECT REFNO, DURUM FROM FAXSRV WHERE KNO = :K", {{"K", kUser}}), QStringList{"57|2"});
        EXPECT_EQ(count("GORUSMELER"), 0);
        // The row is removed and the counter set back to 56, so that the next case gets number 57
        // again, the one its blocking directory is named after.
        db().exec("DELETE FROM FAXSRV WHERE REFNO = 57");
        db().exec("UPDATE NOLAR SET FLAGNO = 56 WHERE FLAG = 'FAXSRVREFNO'");
        dialogs.clear();
    }
}

// Each refusal must come before a number is logged or a file written, and must leave the composer
// open. The cases break one thing at a time: the document, the cover page or the server kind.
TEST_F(Fax, RefusalsBeforeAnythingIsSentOrLogged)
{
    const QString cover = file("kapak.cov", "cov");
    struct Case {
        QString kind, doc;
        bool coverPage;
        QString warning;
    };
    const QList<Case> cases = {
        {"GFIFAX", temp.filePath("yok.pdf"), false, "Gönderilecek dosya bulunamadı"},
        {"GFIFAX", document, true, "Kapak sayfası bulunamadı"},
        {"XFAX", document, false, "Faks sunucusuna bağlantı sağlanamadı"},
        {"", document, false, "Faks sunucusuna bağlantı sağlanamadı"},
        {"MSFAX", document, false, "Faks sunucusuna bağlantı sağlanamadı"},
        {"WINFAX", document, false, "FaxServer bağlantısı sağlanamadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind + " " + c.warning).toStdString());
        param("FAXSERVERTIP", c.kind);
        // A QPointer, because the check below asks whether the window survived the click; a plain
        // pointer could not tell.
        QPointer<Tfsendfax> f = composer({"C1"}, {"0216 555 11 22"}, c.doc);
        f->chkCoverPage->setChecked(c.coverPage);
        // This file does not exist, which matters just in the case that ticks the cover page; the
        // others pass over the name.
        f->edtCoverPageName->setText(temp.filePath("yok.cov"));
        f->ToolButton1->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.warning});
        EXPECT_TRUE(f) << "the composer stays";
        EXPECT_EQ(rows("SELECT REFNO FROM FAXSRV WHERE KNO = :K", {{"K", kUser}}), QStringList{});
        EXPECT_TRUE(faxFiles().isEmpty());
        dialogs.clear();
        delete f.data();
    }
    // The loop ended on WINFAX, so the kind is set again. Document and cover page both exist now,
    // which leaves the empty folder parameter as the reason to refuse.
    param("FAXSERVERTIP", "GFIFAX");
    param("PAZFAXPATH", "");
    Tfsendfax* f = composer({"C1"}, {"0216 555 11 22"}, document);
    f->chkCoverPage->setChecked(true);
    f->edtCoverPageName->setText(cover);
    f->ToolButton1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Parametrelerdeki \"Faks Sunucusu Dizini\" girilmemiş"});
    // The one row is number 56, the other user's fax from the fixture.
    EXPECT_EQ(count("FAXSRV"), 1);
}

// The merged values come from the KART record of the recipient's code, not from the name given to
// the composer: C1 yields "Deniz <Gıda> & Tic." and not "C1 Ltd.". Each recipient gets a merged
// file of its own, and that file is what is sent.
TEST_F(Fax, ATemplateIsMergedPerRecipientWithItsValuesEscaped)
{
    const QString tpl = file("sablon.htm", "<p>Sayın «FIRMA» («KODU»)</p>");
    // The first merge is expected under the plain name and the second as tmphtm1.htm, so the plain
    // name has to be free.
    QFile::remove(session().MailTempKlasoru + "tmphtm.htm");
    Tfsendfax* f = composer({"C1", "C2"}, {"0216 555 11 22", "0232 999 00 00"}, QString());
    f->edtSablonAfterDialog(tpl);
    EXPECT_EQ(f->edtSendDoc->text(), tpl);
    f->ToolButton1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"İşlem tamamlanmıştır"});
    QFile a(session().MailTempKlasoru + "tmphtm.htm"), b(session().MailTempKlasoru + "tmphtm1.htm");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(a.readAll()), "<p>Sayın Deniz &lt;Gıda&gt; &amp; Tic. (C1)</p>");
    EXPECT_EQ(QString::fromUtf8(b.readAll()), "<p>Sayın Ege Makina (C2)</p>");
    EXPECT_EQ(read("f57.htm"), QString("<p>Sayın Deniz &lt;Gıda&gt; &amp; Tic. (C1)</p>").toUtf8());
    // C2's number is from another city: prefix 0 before 0232 999 00 00, blanks dropped, makes
    // 002329990000.
    EXPECT_EQ(read("f58.txt"), "::002329990000\r\n::p=h\r\n::a=f58.htm\r\n");
    f = composer({"C1"}, {"1"}, QString());
    f->edtSablonAfterDialog(tpl);
    f->edtSablonAfterDialog(QString());
    EXPECT_TRUE(f->edtSendDoc->text().isEmpty()) << "emptying the template clears the document";
}

// Both faxes wait in the outbox until the server has answered and the centre is refreshed. Then 57
// moves to the sent box, while 58 stays in the outbox as failed.
TEST_F(Fax, TheCentreShowsSentAndFailedFaxesAfterTheServerAnswered)
{
    Tfsendfax* f = composer({"C1", "C2"}, {"0216 555 11 22", "0232 999 00 00"}, document);
    f->ToolButton1->click();
    dialogs.clear();
    TfFaxCenter* c = centre();
    EXPECT_EQ(c->windowTitle(), "Faks [ GFIFAX ]");
    EXPECT_EQ(c->boxItem(TfFaxCenter::BoxInbox), nullptr) << "received faxes are the Windows fax service's";
    EXPECT_EQ(listed(c), (QStringList{"57|0216 555 11 22|", "58|0232 999 00 00|"}));
    EXPECT_EQ(c->StatusBar1->currentMessage(), "Kayıt Sayısı : 2");

    serverAnswers();
    c->tbGonderAl->click();
    EXPECT_EQ(listed(c), QStringList{"58|0232 999 00 00|Gönderilemedi"}) << "a failed fax stays in the outbox";
    c->selectBox(TfFaxCenter::BoxSent);
    EXPECT_EQ(listed(c), QStringList{"57|0216 555 11 22|"});
    EXPECT_EQ(rows("SELECT REFNO, DURUM FROM FAXSRV WHERE KNO = :K ORDER BY REFNO", {{"K", kUser}}),
              (QStringList{"57|1", "58|2"}));
    EXPECT_FALSE(exists("f57.ok")) << "the answer is taken once";
    EXPECT_TRUE(exists("f58.err"));
    // A second refresh no longer finds f57.ok and must leave the state at 1.
    c->tbGonderAl->click();
    EXPECT_EQ(rows("SELECT DURUM FROM FAXSRV WHERE REFNO = 57"), QStringList{"1"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("; ").toStdString();
    delete c;
}

// Opening the centre already takes in the server's answers, so 57 has left the outbox and 58 is
// its first row. Deleting the failed 58 removes its activity and files too; deleting the sent 57
// leaves its activity in place.
TEST_F(Fax, DeletingMarkedFaxesTakesTheUnsentOnesActivitiesAndFiles)
{
    Tfsendfax* f = composer({"C1", "C2"}, {"0216 555 11 22", "0232 999 00 00"}, document);
    f->ToolButton1->click();
    serverAnswers();
    dialogs.clear();
    TfFaxCenter* c = centre();
    // Marking: all, then none, then one by one.
    c->tbDeleteSignAll->click();
    c->tbDeleteSignAll->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM FAXSRV").toInt(), 3);
    // The question comes up even with nothing marked, so an answer has to be ready; this is the
    // first of the four questions counted at the end.
    dialogs.answer(mrYes);
    c->tbDeleteAll->click();
    EXPECT_EQ(count("FAXSRV"), 3) << "nothing was marked";
    c->qry.First();
    c->toggleMark();
    dialogs.answer(mrNo);
    c->tbDeleteAll->click();
    EXPECT_EQ(count("FAXSRV"), 3) << "\"Hayır\" keeps them";
    dialogs.answer(mrYes);
    c->tbDeleteAll->click();
    EXPECT_EQ(rows("SELECT REFNO FROM FAXSRV WHERE KNO = :K", {{"K", kUser}}), QStringList{"57"});
    EXPECT_EQ(rows("SELECT KODU FROM GORUSMELER"), QStringList{"C1"}) << "the failed fax took its activity";
    EXPECT_FALSE(exists("f58.err"));
    EXPECT_FALSE(exists("f58.txt"));

    c->selectBox(TfFaxCenter::BoxSent);
    c->tbDeleteSignAll->click();
    dialogs.answer(mrYes);
    c->tbDeleteAll->click();
    EXPECT_EQ(rows("SELECT REFNO FROM FAXSRV WHERE KNO = :K", {{"K", kUser}}), QStringList{});
    EXPECT_EQ(rows("SELECT KODU FROM GORUSMELER"), QStringList{"C1"}) << "a sent fax keeps its activity";
    EXPECT_EQ(dialogs.texts(), QStringList(4, "Seçili fakslar silinecektir emin misiniz?"));
    delete c;
}

TEST_F(Fax, AFailedDeleteIsShownAndTheNextFaxFollows)
{
    Tfsendfax* f = composer({"C1", "C2"}, {"0216 555 11 22", "0232 444 00 00"}, document);
    f->ToolButton1->click();
    dialogs.clear();
    // Without an activity number, deleting 58 has no need of the activity tables. With those
    // dropped below, 57 fails and 58 still goes through, which shows that one failure does not end
    // the run.
    db().exec("UPDATE FAXSRV SET GORUSNO = 0 WHERE REFNO = 58");
    TfFaxCenter* c = centre();
    db().exec("DROP TABLE GORUSMELER_LOG");
    db().exec("DROP TABLE GORUSMELER");
    c->tbDeleteSignAll->click();
    dialogs.answer(mrYes);
    c->tbDeleteAll->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Seçili fakslar silinecektir emin misiniz?", "İptal işlemi tamamlanamadı (Ref.No: 57)"}));
    EXPECT_EQ(rows("SELECT REFNO FROM FAXSRV WHERE KNO = :K", {{"K", kUser}}), QStringList{"57"});
    // The files of a fax go only if its row could be deleted: f57.txt stays with its row, f58.txt
    // is gone.
    EXPECT_TRUE(exists("f57.txt")) << "a fax that stays is not taken back";
    EXPECT_FALSE(exists("f58.txt"));
    delete c;
}

// With no folder set, a refresh shows no message and leaves the waiting fax alone. With MSFAX and
// no service to reach, opening the centre and choosing the inbox each give their own warning, and
// DURUM stays 0.
TEST_F(Fax, RefreshWithoutTheFolderAndTheWindowsFaxServiceInbox)
{
    param("PAZFAXPATH", "");
    insert("FAXSRV", {{"REFNO", 60}, {"KNO", kUser}, {"DURUM", 0}, {"FAX", "1"}});
    TfFaxCenter* c = centre();
    c->tbGonderAl->click();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(listed(c), QStringList{"60|1|"});
    delete c;

    param("FAXSERVERTIP", "MSFAX");
    c = centre();
    EXPECT_EQ(dialogs.texts(), QStringList{"Faks sunucusuna bağlantı sağlanamadı"}) << "the states cannot be read";
    ASSERT_NE(c->boxItem(TfFaxCenter::BoxInbox), nullptr);
    EXPECT_EQ(c->boxItem(TfFaxCenter::BoxInbox)->text(0), "Gelen Kutusu");
    dialogs.clear();
    c->selectBox(TfFaxCenter::BoxInbox);
    EXPECT_EQ(dialogs.texts(), QStringList{"FaxServer bağlantısı sağlanamadı"});
    EXPECT_TRUE(c->gridHeaders->isHidden());
    EXPECT_EQ(rows("SELECT DURUM FROM FAXSRV WHERE REFNO = 60"), QStringList{"0"});
    delete c;
}

// The Windows fax service as a server that holds two received faxes.
class ReceivingServer : public FaxBackend {
public:
    QString kind() const override { return "MSFAX"; }
    bool connect(bool) override { return true; }
    bool send(const FaxJob&) override { return true; }
    // Leaves the states alone and reports no error, so the centre opens without a warning.
    void refreshStates(Database&, const QString&) override {}
    void remove(double) override {}
    bool hasInbox() const override { return true; }
    bool receivedFaxes(QList<ReceivedFax>& faxes) override
    {
        // In order: number, sender's TSID, time, pages and size in KB. The size 1536 is there to
        // show the thousands point, "1.536,0 KB".
        faxes = {{"41", "+90 216 555 11 22", QDateTime(QDate(2024, 3, 14), QTime(9, 5)), 2, 12.5},
                 {"42", "VORTA", QDateTime(QDate(2024, 3, 15), QTime(16, 40)), 1, 1536}};
        return true;
    }
};

TEST_F(Fax, TheInboxListsTheReceivedFaxesAndASavedOneGetsAFileName)
{
    param("FAXSERVERTIP", "MSFAX");
    // Has to be in place before the centre is opened, and undo has to live as long as the backend
    // is needed. The factory ignores the kind it is asked for.
    auto undo = faxBackendSeam().scoped([](const QString&) -> std::unique_ptr<FaxBackend> {
        return std::make_unique<ReceivingServer>();
    });
    TfFaxCenter* c = centre();
    c->selectBox(TfFaxCenter::BoxInbox);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("; ").toStdString();
    QStringList got;
    DataSet& d = c->tmpHeaders;
    for (d.First(); !d.Eof(); d.Next())
        got << d.FieldByName("REFNO").asString() + "|" + d.FieldByName("TSID").asString() + "|"
                   + d.FieldByName("SAYFA").asString() + "|" + d.FieldByName("BOYUT").displayText();
    EXPECT_EQ(got, (QStringList{"41|+90 216 555 11 22|2|12,5 KB", "42|VORTA|1|1.536,0 KB"}));
    EXPECT_EQ(c->StatusBar1->currentMessage(), "Kayıt Sayısı : 2");
    EXPECT_TRUE(c->gridHeaders->isHidden());
    EXPECT_EQ(receivedFaxFileName("41", QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7))), "41_20240315_090507.tiff");
    delete c;
}

// A receiving server that copies a fax as a small file.
class CopyingServer : public ReceivingServer {
public:
    // Answers false when the target cannot be opened; the rest of the server is inherited.
    bool copyReceived(const QString& id, const QString& path) override
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write("II*\0fax " + id.toLatin1());
        return true;
    }
};

TEST_F(Fax, ASavedReceivedFaxIsFiledAsADocumentOfTheAccount)
{
    QTemporaryDir docs;
    param("FAXSERVERTIP", "MSFAX");
    param("DOCPATH", docs.path());
    // The blanks around the name are deliberate: the folder on disk and DOCSPECFOLD must both read
    // "Faks".
    param("DOCFOLDFAX", " Faks ");
    auto undo = faxBackendSeam().scoped([](const QString&) -> std::unique_ptr<FaxBackend> {
        return std::make_unique<CopyingServer>();
    });
    TfFaxCenter* c = centre();
    EXPECT_FALSE(c->faxkaydet->isEnabled()) << "only the inbox saves";
    c->selectBox(TfFaxCenter::BoxInbox);
    ASSERT_TRUE(c->faxkaydet->isEnabled());
    // Moves to fax 42, the number the saved file's name must begin with.
    c->tmpHeaders.Last();
    // Cancelled: nothing is written.
    dialogs.onModal("Tfdocbilgi", [] {
        fdocbilgi->tbCikisClick();
        return fdocbilgi->result();
    });
    c->faxkaydet->click();
    EXPECT_EQ(count("BELGE"), 0);
    // After cancelling, the folder may exist, but it must be empty.
    EXPECT_FALSE(QDir(docs.filePath("Faks")).exists() && !QDir(docs.filePath("Faks")).isEmpty());
    // Answers the document window the second time: Edit1 ends up as the account code KODU and
    // Edit3 as DOCTITLE.
    dialogs.onModal("Tfdocbilgi", [] {
        fdocbilgi->Edit1->setText("C1");
        fdocbilgi->Edit3->setText("Sipariş faksı");
        fdocbilgi->tbGonderAlClick();
        return fdocbilgi->result();
    });
    c->faxkaydet->click();
    const QStringList files = QDir(docs.filePath("Faks")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // The pattern fixes the number and the shape of date and time, not their values.
    EXPECT_TRUE(QRegularExpression("^42_\\d{8}_\\d{6}\\.tiff$").match(files[0]).hasMatch()) << files[0].toStdString();
    EXPECT_EQ(rows("SELECT DOCNAME, DOCTITLE, DOCSPECFOLD, KODU FROM BELGE"),
              QStringList{files[0] + "|Sipariş faksı|Faks|C1"});
    delete c;
}

// Takes pictures for people to look at and is skipped unless VX_SHOT_DIR names a folder.
TEST_F(Fax, Screens)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "VX_SHOT_DIR not set";
    Tfsendfax* f = composer({"C1", "C2"}, {"0216 555 11 22", "0232 999 00 00"}, document);
    f->edtCoverPageSubject->setText("Fiyat teklifi");
    f->chkCoverPage->setChecked(true);
    vx::testing::shoot(f, dir + "/fax-composer.png");
    // The cover page was ticked for the picture alone; with no cover file named, sending would be
    // refused.
    f->chkCoverPage->setChecked(false);
    f->ToolButton1->click();
    composer({"C1"}, {"0216 444 33 22"}, document)->ToolButton1->click();
    serverAnswers();
    // Sent after the server's round, so the outbox picture has a fax still waiting beside the
    // answered ones.
    composer({"C2"}, {"0232 444 00 00"}, document)->ToolButton1->click();
    TfFaxCenter* c = centre();
    c->qry.First();
    c->toggleMark();
    vx::testing::shoot(c, dir + "/fax-centre.png");
    c->selectBox(TfFaxCenter::BoxSent);
    vx::testing::shoot(c, dir + "/fax-centre-sent.png");
    delete c;
}

} // namespace
