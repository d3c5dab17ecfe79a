/*
 * Checks text messaging from its plain rules up to its forms: first the functions that read
 * replies, clean numbers and count messages, then the composer, the accounts form and the delivery
 * report. A test that needs the gateway scripts the peer's answers first, opens the form, clicks
 * its buttons, and then compares dialogs, request bodies and table rows. The answers are used up
 * in the order of the requests, so a script has to follow the form's own sequence, credit queries
 * included. Each form is deleted in the destructor of its test class, while the fixture's database
 * and peer still exist.
 */
#include "testing/printers.h"
#include "core/installsettings.h"
#include "messaging/sendsms.h"
#include "messaging/smshesap.h"
#include "messaging/smsprotokol.h"
#include "messaging/smssor.h"
#include "messaging/tests/smsfixture.h"

#include "core/dataset/dbdataset.h"
#include "framework/unboundedits.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>

using namespace vx;
using vx::test::Answer;

namespace {

// A picture of a form for VX_SHOT_DIR (screenshots under Xvfb); nothing otherwise.
void shot(QWidget* w, const char* name)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    if (dir.isEmpty() || !w) return;
    QWidget* top = w->window();
    // The window has to be shown and the pending events run before the grab, so that layout and
    // painting are done when the picture is taken.
    top->show();
    QApplication::processEvents();
    top->grab().save(dir + "/" + name);
}

// ---- The protocol's rules, without a firm.

TEST(SmsProtocol, ReplyCodesGiveTheirWarnings)
{
    // The reply and the answered flag go in together. An accepted reply yields its id without
    // prefix and blanks, so "ID: 12345 " gives 12345. An empty answer and -1 both count as a
    // connection problem, and a reply outside the known codes is quoted in the warning.
    struct Case {
        QString reply;
        bool answered;
        bool accepted;
        QString id, warning;
    };
    const QList<Case> cases = {
        {"ID: 12345 ", true, true, "12345", ""},
        {"ID:987", true, true, "987", ""},
        {"-1", true, false, "", "Internet bağlantısında sorun var"},
        {"-1", false, false, "", "Internet bağlantısında sorun var"},
        {"", true, false, "", "Internet bağlantısında sorun var"},
        {"01", true, false, "", "Hatalı kullanıcı adı, şifre, bayi kodu"},
        {"02", true, false, "", "Yetersiz kredi"},
        {"06", true, false, "", "Tanımsız Originator bilgisi"},
        {"10", true, false, "", "SMS gönderilemedi"},
        {"11", true, false, "", "Tanımlanamayan hata"},
        {"HATA 99", true, false, "", "SMS gönderilemedi: HATA 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        const SmsGonderimSonucu s = smsGonderimCevabi({c.reply, c.answered});
        EXPECT_EQ(s.Kabul, c.accepted);
        EXPECT_EQ(s.MesajNo, c.id);
        EXPECT_EQ(s.Uyari, c.warning);
    }
}

TEST(SmsProtocol, TextsNumbersCountersAndReportLines)
{
    // The dash stays even when the dealer code is blank; a code is trimmed before it is joined.
    EXPECT_EQ(smsKullaniciAdi("vorta", ""), "vorta-");
    EXPECT_EQ(smsKullaniciAdi("vorta", " B1 "), "vorta-B1");
    // Blanks and the leading zero go, which leaves the ten digits that the number comparisons
    // below rely on.
    EXPECT_EQ(smsNumaraTemizle("0532 123 45 67"), "5321234567");
    EXPECT_EQ(smsMetin("Satır bir\r\nSatır iki"), "Satır bir Satır iki");
    // Day, month, year, hour and minute run together with leading zeros: 5 March 2024, 09:07
    // becomes 050320240907.
    EXPECT_EQ(smsGonderimZamani(QDateTime(QDate(2024, 3, 5), QTime(9, 7))), "050320240907");
    // One message holds 160 characters, but the parts of a longer text hold 153 each: 161
    // characters need two parts with room for 306, and 459 fill three exactly.
    EXPECT_EQ(smsSayac(160).metin(), "160 / 160 (1 mesaj)");
    EXPECT_EQ(smsSayac(161).metin(), "161 / 306 (2 mesaj)");
    EXPECT_EQ(smsSayac(459).metin(), "459 / 459 (3 mesaj)");
    EXPECT_EQ(smsSayac(460).metin(), "460 / 160 (1 mesaj)");

    // The id stands first, the number second and the state last, whatever lies between: the first
    // line has a date there, the second an x, the third nothing. A line with an id alone yields a
    // blank number.
    const QStringList lines = {"4711 905321234567 2024-03-01 2", "4711 5337654321 x 3", "4712 5321234567 1",
                               "4713"};
    EXPECT_EQ(smsRaporDurumu(lines, "4711", "5321234567"), "2") << "a number with the country code matches";
    EXPECT_EQ(smsRaporDurumu(lines, "4711", "5337654321"), "3");
    EXPECT_EQ(smsRaporDurumu(lines, "4712", "5321234567"), "1");
    // Id and number must match on the same line: 4712 and 5337654321 both occur, but not together,
    // so the state stays blank, which is shown as waiting.
    EXPECT_EQ(smsRaporDurumu(lines, "4712", "5337654321"), "");
    EXPECT_EQ(smsRaporSatiri("4713").Numara, "");
    EXPECT_EQ(smsDurumMetni(""), "Beklemede");
    EXPECT_EQ(smsDurumMetni("2"), "İletildi");
    EXPECT_EQ(smsDurumMetni("3"), "İletilemedi");
}

// ---- The composer.

class Composer : public vx::testing::SmsTest {
protected:
    // The QPointer is null once the form is gone, so this delete is harmless for a test that
    // removed the form itself.
    ~Composer() override { delete form.data(); }
    // Opens the composer with names made from the codes, "C1" becoming "C1 Ltd.". The 3, 4 and 5
    // are the offer, project and order numbers that the activity rows must carry later. Kind "K"
    // gets an activity per recipient, "P" none.
    Tfsendsms* open(const QStringList& codes, const QStringList& numbers, const QString& text,
                    const QString& activity = "SMSAKT", const QString& kind = "K")
    {
        QStringList names;
        for (const QString& c : codes) names << c + " Ltd.";
        form = sendsmsAc(codes, names, numbers, kind, activity, text, 3, 4, 5, nullptr, false);
        return form;
    }
    QStringList recipients() const
    {
        QStringList out;
        // This is the form's own dataset, not a copy, so the walk leaves its cursor behind the
        // last row.
        DataSet& d = form->tmpRecipient;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName("MUSKOD").asString() + "|" + d.FieldByName("CEPTEL").asString();
        return out;
    }
    // Builds the exact send request, blanks between the elements included, because the tests
    // compare whole strings. The text is inserted as it is, so a caller passes it already escaped.
    // Without a send time the SDate element is left out altogether, not sent empty.
    static QString sendBody(const QString& text, const QString& numbers, const QString& action = "0",
                            const QString& sdate = "")
    {
        return "<MainmsgBody>  <UserName>vorta-BAYI</UserName>  <PassWord>s&amp;p</PassWord>  <Action>" + action
               + "</Action>  <Mesgbody>" + text + "</Mesgbody>  <Numbers>" + numbers
               + "  </Numbers>  <Originator>VORTA</Originator>" + (sdate.isEmpty() ? "" : "  <SDate>" + sdate + "</SDate>")
               + "</MainmsgBody>";
    }
    // The credit query; its user name is the account's user joined to the trimmed dealer code, and
    // the password s&p appears escaped.
    static constexpr auto kCredit =
        "<MainReportRoot><UserName>vorta-BAYI</UserName><PassWord>s&amp;p</PassWord><Action>4</Action></MainReportRoot>";
    QPointer<Tfsendsms> form;
};

TEST_F(Composer, OneRequestForAllNumbersThenTheRowsOfTheAcceptedRequest)
{
    // With two rows left to send to, the send is the fourth of five requests, so its answer stands
    // fourth. With a single recipient it is the third, as the later scripts show.
    peer({credit(), credit(), credit(), Answer::reply("ID: 4711 "), credit()});
    ASSERT_TRUE(open({"C1", "C2", "C3", "C4", "C5"},
                     {"0532 123 45 67", "5321234567", "905551112233", "0533 765 43 21", ""},
                     "Toplantı 14:00\r\nSalı & <b>"));
    // C2 falls out because the first number, once cleaned, is the same as its own; the first code
    // keeps the number.
    EXPECT_EQ(recipients(), (QStringList{"C1|5321234567", "C4|5337654321"})) << "repeated, foreign and blank dropped";
    // The two lines of the credit reply fill the two fields: 1500 is the credit, the second line
    // the sender's name.
    EXPECT_EQ(form->edtKredi->text(), "1500");
    EXPECT_EQ(form->edtGonderen2->text(), "VORTA BİLİŞİM");
    EXPECT_TRUE(form->tbGonder->isEnabled());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("; ").toStdString();
    shot(form, "sms-composer.png");

    form->tbGonder->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Mesaj gönderimi tamamlanmıştır"});
    const QStringList b = bodies();
    // The count is asserted, not just expected, because the indexing below needs all five bodies.
    ASSERT_EQ(b.size(), 5);
    EXPECT_EQ(b[0], kCredit);
    EXPECT_EQ(b[3], sendBody("Toplantı 14:00 Salı &amp; &lt;b&gt;", "5321234567,5337654321"));
    // The log keeps the text after its line break became a blank but before escaping, and the
    // state stays NULL until a report brings one.
    EXPECT_EQ(rows("SELECT SMSNO, KNO, CEPTEL, SMSTEXT, DURUM FROM SMSH ORDER BY REFNO"),
              (QStringList{"4711|99|5321234567|Toplantı 14:00 Salı & <b>|NULL",
                           "4711|99|5337654321|Toplantı 14:00 Salı & <b>|NULL"}));
    // A message sent at once is logged under the current test day; a scheduled one is logged under
    // its send time instead.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SMSH WHERE TARIH=:T", {{"T", vx::testing::day(2024, 3, 15)}}).toInt(), 2);
    EXPECT_EQ(rows("SELECT KODU, ISLAH, AKTIVITE, HANGI_YOLLA, ACIKLAMA, TEKLIFNO, PAZPRJMNO, SIPNO FROM GORUSMELER "
                   "ORDER BY GORUSNO"),
              (QStringList{"C1|T|SMSAKT|SMS|Toplantı 14:00 Salı & <b>|3|4|5",
                           "C4|T|SMSAKT|SMS|Toplantı 14:00 Salı & <b>|3|4|5"}));
    // Each new activity also leaves one revision copy.
    EXPECT_EQ(count("GORUSMELER_LOG"), 2);
}

TEST_F(Composer, EachRefusalShowsItsWarningAndWritesNothing)
{
    struct Case {
        Answer reply;
        QString warning;
    };
    const QList<Case> cases = {
        {Answer::reply("01"), "Hatalı kullanıcı adı, şifre, bayi kodu"},
        {Answer::reply("02"), "Yetersiz kredi"},
        {Answer::reply("06"), "Tanımsız Originator bilgisi"},
        {Answer::reply("10"), "SMS gönderilemedi"},
        {Answer::reply("11"), "Tanımlanamayan hata"},
        {Answer::reply("-1"), "Internet bağlantısında sorun var"},
        {Answer::reply(""), "Internet bağlantısında sorun var"},
        {Answer::reply("", 500), "Internet bağlantısında sorun var"},
        {Answer::silent(), "Internet bağlantısında sorun var"},
        {Answer::reply("TAMAM"), "SMS gönderilemedi: TAMAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        // A new peer each round starts an empty request list, so index 2 is the send of this
        // round.
        peer({credit(), credit(), c.reply, credit()});
        ASSERT_TRUE(open({"C1"}, {"05321234567"}, "Merhaba"));
        form->tbGonder->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.warning});
        // The request did go out even where the answer is an error or silence; value() gives an
        // empty string instead of failing hard if it did not.
        EXPECT_EQ(bodies().value(2), sendBody("Merhaba", "5321234567"));
        EXPECT_EQ(count("SMSH"), 0);
        EXPECT_EQ(count("GORUSMELER"), 0);
        // Dialogs and form are cleared by hand each round: old texts would spoil the next
        // comparison, and open() overwrites the pointer without deleting the form.
        dialogs.clear();
        delete form.data();
    }
}

TEST_F(Composer, ALongScheduledTextGoesWithAction40AndItsSendTime)
{
    peer({credit(), credit(), Answer::reply("ID: 77"), credit()});
    // The counter works in characters, not bytes: 161 letters ş take 322 bytes in UTF-8 but count
    // as 161, just over one message.
    const QString text(161, u'ş');
    ASSERT_TRUE(open({"P1"}, {"5321234567"}, text, "SMSAKT", "P"));
    EXPECT_EQ(form->Label5->text(), "161 / 306 (2 mesaj)");
    EXPECT_EQ(form->edtMsgCnt->text(), "2");
    // This choice turns the run into a scheduled one; date and time then form both the SDate of
    // the request and the TARIH of the log row.
    form->rdbtnIndTarife->setChecked(true);
    form->edtGDate->setDate(QDate(2024, 3, 5));
    form->edtGTime->setTime(QTime(9, 7));
    form->tbGonder->click();
    EXPECT_EQ(bodies().value(2), sendBody(text, "5321234567", "40", "050320240907"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM SMSH WHERE TARIH=:T AND SMSNO='77'",
                    {{"T", QDateTime(QDate(2024, 3, 5), QTime(9, 7))}}).toInt(), 1);
    EXPECT_EQ(count("GORUSMELER"), 0) << "a personnel recipient gets no activity";
}

TEST_F(Composer, CancellingSendsNothingAndNamesThePosition)
{
    peer({credit()});
    QStringList codes, numbers;
    // The last two digits are padded, so the numbers run from 5321234500 to 5321234509 and none is
    // dropped as a repeat.
    for (int i = 0; i < 10; ++i) {
        codes << QString("C%1").arg(i + 1);
        numbers << QString("53212345%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    ASSERT_TRUE(open(codes, numbers, "Merhaba"));
    int asked = 0;
    // The hook is asked once per position. The fourth question answers yes, and as positions count
    // from 0 the dialog names 3 and the number ending in 03. Nothing has gone out by then, since
    // all numbers share one request after the loop.
    form->IptalEdildi = [&] { return ++asked == 4; };
    form->tbGonder->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kesilen pozisyon 3  5321234503"});
    // Credit queries are allowed here; only a body that starts with MainmsgBody is a send.
    for (const QString& b : bodies()) EXPECT_FALSE(b.startsWith("<MainmsgBody>")) << b.toStdString();
    EXPECT_EQ(count("SMSH"), 0);
}

TEST_F(Composer, PeerDownDisablesSendingAtOnce)
{
    peerDown();
    ASSERT_TRUE(open({"C1"}, {"5321234567"}, "Merhaba"));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Lütfen internet bağlantısını ve kullanıcı bilgilerinizi kontrol ediniz"});
    EXPECT_FALSE(form->tbGonder->isEnabled());
}

TEST_F(Composer, NoCreditStopsTheRun)
{
    // Opening sees credit and leaves the button enabled; the query made on the click gets 0, so no
    // third request follows.
    peer({credit(), Answer::reply("0\r\nVORTA\r\n")});
    ASSERT_TRUE(open({"C1"}, {"5321234567"}, "Merhaba"));
    form->tbGonder->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Hesabınızda kredi kalmamıştır"});
    EXPECT_EQ(bodies().size(), 2);
}

TEST_F(Composer, ATemplateSendsEachRecipientItsOwnText)
{
    // The firm names differ from the "C1 Ltd." that open() passes, which proves that the
    // placeholders are filled from the KART row.
    insert("KART", {{"KODU", "C1"}, {"FIRMA", "Ak Ltd."}, {"CEPTEL", "5321234567"}});
    insert("KART", {{"KODU", "C2"}, {"FIRMA", "Kara A.Ş."}, {"CEPTEL", "5337654321"}});
    // Each recipient has a text of its own and so a request of its own, which puts the sends third
    // and fifth.
    peer({credit(), credit(), Answer::reply("ID: 1"), credit(), Answer::reply("ID: 2"), credit()});
    ASSERT_TRUE(open({"C1", "C2"}, {"5321234567", "5337654321"}, ""));
    QTemporaryDir tmp;
    QFile f(tmp.filePath("sablon.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("Sayın <FIRMA>, kodunuz <KODU>").toUtf8());
    // Closing flushes the text to disk before the form reads the file.
    f.close();
    // Called directly with the path, in place of picking the file in a dialog.
    form->edtSablonAfterDialog(f.fileName());
    form->tbGonder->click();
    const QStringList b = bodies();
    ASSERT_EQ(b.size(), 6);
    EXPECT_EQ(b[2], sendBody("Sayın Ak Ltd., kodunuz C1", "5321234567"));
    EXPECT_EQ(b[4], sendBody("Sayın Kara A.Ş., kodunuz C2", "5337654321"));
    EXPECT_EQ(rows("SELECT SMSNO, CEPTEL FROM SMSH ORDER BY REFNO"), (QStringList{"1|5321234567", "2|5337654321"}));
}

TEST_F(Composer, BlankTextAndReadyTexts)
{
    peer({credit()});
    ASSERT_TRUE(open({"C1"}, {"5321234567"}, ""));
    form->tbGonder->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Mesaj giriniz"});
    dialogs.clear();
    form->SpeedButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Hazır mesaj için mesaj metni girilmemiş"});
    dialogs.clear();
    form->edtMsg->setPlainText("Bayramınız kutlu olsun");
    // The answer has to be queued before the click, because the question comes up while the click
    // is being handled.
    dialogs.answer(mrYes);
    form->SpeedButton3->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Bu mesaj metni hazır mesajlara eklensin mi?",
                                            "Mesaj metni hazır mesajlara eklenmiştir"}));
    EXPECT_EQ(rows("SELECT SMSTEXT FROM SMST"), QStringList{"Bayramınız kutlu olsun"});
}

// ---- The accounts form.

class Accounts : public vx::testing::SmsTest {
protected:
    ~Accounts() override { delete form.data(); }
    QPointer<Tfsmshesap> form;
};

TEST_F(Accounts, ThePasswordIsStoredEncipheredAndOnlyAChangedOneAgain)
{
    form = smshesapAc();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "SMS Hesapları");
    EXPECT_EQ(form->EkranKodu, "0911");
    EXPECT_EQ(form->DosyaAdi, "SMS");
    EXPECT_EQ(form->edtSmsPass->echoMode(), QLineEdit::Password);
    shot(form, "sms-accounts-list.png");
    form->btnyeni->click();
    form->dSet.FieldByName("SMSACCOUNT").setValue("YEDEK");
    form->dSet.FieldByName("SMSUSER").setValue("yedek");
    form->edtSmsPass->setText("gizli&1");
    // setText() clears the modified flag, so it is set by hand as typing would do; the form
    // enciphers only a changed password.
    form->edtSmsPass->setModified(true);
    form->btnpost->click();
    // Read straight from the table, since the form shows the deciphered text.
    const QString stored = value("SELECT SMSPASS FROM SMS WHERE SMSACCOUNT='YEDEK'").toString();
    EXPECT_NE(stored, "gizli&1");
    EXPECT_FALSE(stored.contains("gizli"));
    EXPECT_EQ(InstallSettings::decipher(stored), "gizli&1");
    EXPECT_EQ(form->edtSmsPass->text(), "gizli&1") << "shown deciphered";
    shot(form, "sms-accounts-entry.png");
}

// ---- The delivery report.

class Report : public vx::testing::SmsTest {
protected:
    // Rows 1 and 3 are open, row 2 already has a final state, and row 4 lies a day before the
    // range. Row 3 at 23:30 would be missed if the range ended at the start of its last day.
    Report()
    {
        log(1, "4711", QTime(10, 0), "5321234567", "");
        log(2, "4711", QTime(10, 0), "5337654321", "2");
        log(3, "4712", QTime(23, 30), "5551112233", "");
        log(4, "4700", QTime(9, 0), "5441112233", "1", QDate(2024, 3, 14));
    }
    ~Report() override { delete form.data(); }
    // A blank state is stored as NULL, as the composer leaves it.
    void log(double refno, const QString& id, QTime at, const QString& cep, const QString& state,
             QDate on = QDate(2024, 3, 15))
    {
        insert("SMSH", {{"REFNO", refno}, {"SMSNO", id}, {"TARIH", QDateTime(on, at)}, {"KNO", "99"},
                        {"CEPTEL", cep}, {"SMSTEXT", "Merhaba " + cep},
                        {"DURUM", state.isEmpty() ? QVariant() : QVariant(state)}});
    }
    // Runs pdftotext, which must be installed, and reads its standard output. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString pdfText(const QString& file)
    {
        QProcess text;
        text.start("pdftotext", {"-layout", file, "-"});
        EXPECT_TRUE(text.waitForFinished(30000));
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    QPointer<Tfsmssor> form;
    QTemporaryDir tmp;
};

TEST_F(Report, StatesComeFromTheReportLinesAndTheLogPrints)
{
    // The lines come in another order than the log. The first carries the country code and still
    // matches row 1, and the last reports 3 for row 2, which keeps its 2.
    peer({Answer::reply("4711 905321234567 15.03.2024 2\r\n4712 5551112233 3\r\n4711 5337654321 3\r\n")});
    form = new Tfsmssor;
    // Called by hand because the form is never shown. The test sets no dates, so the 15 March in
    // the request is the form's own default.
    form->FormShow();
    // Output 2 writes the report as a PDF to the path in Dosya.
    form->Cikti = 2;
    form->Dosya = tmp.filePath("sms.pdf");
    form->ToolButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(bodies(), QStringList{"<MainReportRoot><UserName>vorta-BAYI</UserName><PassWord>s&amp;p</PassWord>"
                                    "<Action>2</Action><FDate>2024-03-15</FDate><LDate>2024-03-15</LDate>"
                                    "</MainReportRoot>"});
    EXPECT_EQ(rows("SELECT REFNO, DURUM FROM SMSH ORDER BY REFNO"),
              (QStringList{"1|2", "2|2", "3|3", "4|1"})) << "a final state is not asked again; the last day counts whole";
    const QString pdf = pdfText(form->Dosya);
    EXPECT_TRUE(pdf.contains("Sms İletim Raporu")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("İletildi"));
    EXPECT_TRUE(pdf.contains("İletilemedi"));
    EXPECT_TRUE(pdf.contains("5551112233"));
    EXPECT_FALSE(pdf.contains("5441112233")) << "outside the range";
    EXPECT_TRUE(pdf.contains("Listelenen kayıt sayısı : 3"));
    if (const QString dir = qEnvironmentVariable("VX_SHOT_DIR"); !dir.isEmpty())
        QFile::copy(form->Dosya, dir + "/sms-report.pdf");
}

TEST_F(Report, NoOpenMessageAsksNothingAndTheFilterKeepsItsState)
{
    // With every state final there is nothing left to ask, so no request may reach the peer.
    db().exec("UPDATE SMSH SET DURUM='3'");
    peer({Answer::reply("")});
    form = new Tfsmssor;
    form->FormShow();
    form->Cikti = 2;
    form->Dosya = tmp.filePath("sms.pdf");
    // The button ids follow the states: 3 keeps the three rows of the day, and 2 keeps none, since
    // all were set to 3.
    form->RadioGroup1->button(3)->setChecked(true);
    form->ToolButton3->click();
    EXPECT_TRUE(bodies().isEmpty());
    EXPECT_EQ(form->rapor()->RecordCount(), 3);
    form->RadioGroup1->button(2)->setChecked(true);
    form->ToolButton3->click();
    EXPECT_EQ(form->rapor()->RecordCount(), 0);
}

TEST_F(Report, BothDatesAreNeeded)
{
    form = new Tfsmssor;
    form->FormShow();
    // A null date stands for the emptied field.
    form->aDateEdit2->setDate(QDate());
    form->ToolButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Tarih aralığı belirtilmemiş"});
}

} // namespace
