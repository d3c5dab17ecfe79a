// Complaints (tickets) and their escalations, through the forms' handlers, on the engine of
// the run.
#include "crm/sikayet.h"
#include "core/worddocument.h"
#include "crm/sikayetesk.h"
#include "crm/sikayetkurallari.h"
#include "crm/tests/sikayetfirmasi.h"
#include "accounts/sublist.h"
#include "core/dmderi.h"
#include "framework/accountcardowner.h"
#include "framework/formregistry.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <optional>

using namespace vx;
using namespace vxtest_sikayet;

// googletest finds this overload by argument-dependent lookup, so it sits in the global namespace
// beside QString and outside the unnamed one below. Without it a failed comparison would not print
// the string as readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Looked up with QStringList::contains, which compares whole list entries, so a dialog that merely
// includes this sentence in a longer text does not match.
const QString kKayitOlmadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

class Sikayet : public SikayetFirmasi {
public:
    // Opens the form in insert for the account with a fixed complaint text. The pointer is not
    // deleted by the tests: the fixture's destructor deletes the windows that are left.
    Tfsikayet* yeni(const QString& kodu = "C1", QWidget* sahip = nullptr)
    {
        return sikayetAc(true, QString(), false, 0, 0, QString(), kodu, "Kombi ses yapıyor", sahip);
    }
    // Builds the filter from the number, so 5 becomes "REFNO=5". QString::number on a double keeps
    // six significant digits, so ticket numbers in these tests have to stay below a million to
    // reach the filter in plain digits.
    Tfsikayet* ac(double refno, QWidget* sahip = nullptr)
    {
        return sikayetAc(false, "REFNO=" + QString::number(refno), false, 0, 0, QString(), QString(), QString(), sahip);
    }
    // Writes through the field object of the form's data set, so the form's reactions to a change
    // run as well. The tests on SISNO and ESKEDILEN depend on this to see the dependent fields
    // filled.
    static void set(TfBaseFormDBM* f, const char* field, const QVariant& v) { f->dSet.FieldByName(field).setValue(v); }
    static QString get(TfBaseFormDBM* f, const char* field) { return f->dSet.FieldByName(field).asString(); }
};

TEST(TicketNumber, DayMonthYearTimeAndPersonnelCode)
{
    // The parts are zero padded: 7 March 2026 at 9:05:03 gives 07032026-09:05:03. The code is
    // trimmed, as " P12 " shows, and an empty code still leaves the closing dash.
    const struct {
        QDateTime at;
        const char* pers;
        const char* expected;
    } cases[] = {
        {at(2026, 3, 7, 9, 5, 3), "P1", "07032026-09:05:03-P1"},
        {at(2026, 12, 31, 23, 59, 59), " P12 ", "31122026-23:59:59-P12"},
        {at(2025, 1, 1, 0, 0, 0), "", "01012025-00:00:00-"},
    };
    for (const auto& c : cases) EXPECT_EQ(ticketNumber(c.at, c.pers), c.expected) << c.expected;
}

TEST_F(Sikayet, NewTicketTakesTheCounterTheServerTimeAndTheDefaults)
{
    // The counter row holds the last number given out, so with 40 stored the new ticket has to get
    // 41.
    db().exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('SIKAYET_REFNO', 40)");
    Tfsikayet* f = yeni();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
    const QDateTime tarih = f->dSet.FieldByName("TARIH").asDateTime();
    // The form took its time while opening and the server time is read again here, so the two may
    // differ a little. Five seconds in either direction are accepted.
    EXPECT_LE(qAbs(tarih.secsTo(u4SunucuTarihSaat())), 5);
    // The expected EVRAKNO is computed from the TARIH the form holds and not from the present
    // moment, so a second that passes between opening and checking cannot fail the comparison.
    const std::pair<const char*, QString> expected[] = {
        {"REFNO", "41"},       {"KAPALI", "H"},        {"ALANPKODU", "P1"},          {"KODU", "C1"},
        {"SIKAYET", "Kombi ses yapıyor"}, {"ACYONTEM", "TELEFON"}, {"ACILIYET", "NORMAL"},
        {"MEMANKET", "YAPILMADI"}, {"EVRAKNO", ticketNumber(tarih, "P1")}, {"FIRMA", "Anadolu Isı"}};
    for (const auto& [field, v] : expected) EXPECT_EQ(get(f, field), v) << field;
    EXPECT_FALSE(f->esk->hasRow());
    // No other ticket is stored, so the number shown in the form is free and has to reach the
    // table without a suffix. An empty dialog list shows that the defaults alone are enough for a
    // save.
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(rows("SELECT REFNO, KODU, EVRAKNO, KAPALI, ALANPKODU FROM SIKAYET"),
              QStringList{"41|C1|" + ticketNumber(tarih, "P1") + "|H|P1"});
}

// Another workstation of the same user saves a ticket of the same second first: this one
// keeps a number of its own. Escalation numbers follow the same rule.
TEST_F(Sikayet, TwoTicketsOfOneSecondOnTwoConnectionsGetTwoNumbers)
{
    Tfsikayet* f = yeni();
    ASSERT_TRUE(f);
    const QString number = get(f, "EVRAKNO");
    const double refno = f->dSet.FieldByName("REFNO").asFloat();
    auto other = firm.connect();
    // The key is moved by 100 so that the two rows differ in REFNO and collide in EVRAKNO alone.
    // The insert goes in after the form has composed its number, so the clash can be noticed no
    // earlier than the save.
    other->exec("INSERT INTO SIKAYET (REFNO, EVRAKNO, KODU) VALUES (:R, :E, 'C2')", {{"R", refno + 100}, {"E", number}});
    f->btnpost->click();
    const QString mine = value("SELECT EVRAKNO FROM SIKAYET WHERE REFNO=:R", {{"R", refno}}).toString();
    // The later ticket gets its own REFNO as a suffix: number N with REFNO 1 is stored as N-1. The
    // cast to qint64 prints the number in plain digits whatever its size.
    EXPECT_EQ(mine, number + "-" + QString::number(qint64(refno)));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT EVRAKNO) FROM SIKAYET").toInt(), 2);

    // The rule itself, read on the second connection.
    EXPECT_EQ(uniqueTicketNumber(*other, "SIKAYET", "REFNO", number, 500), number + "-500");
    // A number that is not in the table comes back unchanged; the suffix is added on a clash
    // alone.
    EXPECT_EQ(uniqueTicketNumber(*other, "SIKAYET", "REFNO", "01012020-00:00:00-P9", 500), "01012020-00:00:00-P9");
    // The same number is taken in SIKAYET but not in SIKAYETESK, which is empty here. It comes
    // back without "-7", so uniqueness is checked within the named table.
    EXPECT_EQ(uniqueTicketNumber(*other, "SIKAYETESK", "ESKNO", number, 7), number);
}

// Each code is checked in order, a blank passing; a missing code asks for a new record, and
// "no" stops the save with nothing written.
TEST_F(Sikayet, SaveRefusesCodesThatDoNotExist)
{
    const struct {
        const char *field, *value;
    } cases[] = {{"KODU", "YOK"}, {"SISTEM", "YOK"}, {"STOKKOD", "YOK"}, {"SKOKOD1", "YOK"}, {"SKOKOD2", "YOK"}};
    // Each round opens a fresh form, gives it valid codes and then spoils one of them, so the
    // message can come from that field alone. KODU is not among the valid values set here because
    // yeni() has already filled it with C1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Tfsikayet* f = yeni();
        ASSERT_TRUE(f);
        for (const auto& [field, v] : {std::pair{"SISTEM", "KOMBI"}, {"STOKKOD", "S1"}, {"SKOKOD1", "SES"},
                                       {"SKOKOD2", "GURULTU"}})
            set(f, field, v);
        set(f, c.field, c.value);
        dialogs.clear();
        // The answer is queued before the save, since the question about a new record is asked
        // while the click is still being handled. The clear before it keeps texts of the previous
        // round out of the check.
        dialogs.answer(mrNo);
        f->btnpost->click();
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(dialogs.texts().first(), "YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?");
        EXPECT_EQ(count("SIKAYET"), 0);
        // A refused save leaves the record in insert, so the input can be corrected. The cancel
        // that follows drops it before the next round opens another form.
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
        f->btncancel->click();
    }
    // Blank codes pass.
    Tfsikayet* f = yeni();
    // KODU is left out of this list and keeps C1, so the test claims nothing about a complaint
    // without an account.
    for (const char* field : {"SISTEM", "STOKKOD", "SKOKOD1", "SKOKOD2"}) set(f, field, "");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(count("SIKAYET"), 1);
}

TEST_F(Sikayet, SaveCopiesTheLatestEscalationStateOrLeavesItEmpty)
{
    sikayet(5, "C1", at(2026, 3, 1, 9, 0));
    sikayet(6, "C1", at(2026, 3, 1, 9, 0));
    eskalasyon(1, 5, at(2026, 3, 1, 10, 0), "P1", "P2", "OPEN", "BEKLIYOR");
    eskalasyon(2, 5, at(2026, 3, 2, 10, 0), "P2", "P1", "CLOSE", "COZULDU");
    // Both tickets start with stale values, so the result shows that the save rewrites the two
    // fields. Ticket 5 takes CLOSE and COZULDU from its step of 2 March, and ticket 6, which has
    // no escalation, ends with both empty instead of X and Y.
    db().exec("UPDATE SIKAYET SET SONDURUM='X', SONDURUMDET='Y'");
    // The text is changed in each round to give the save something to write. The state fields are
    // not touched by the test, so whatever they hold afterwards comes from the save itself.
    for (double refno : {5.0, 6.0}) {
        Tfsikayet* f = ac(refno);
        ASSERT_TRUE(f);
        f->btnedit->click();
        set(f, "SIKAYET", "Düzeltildi");
        f->btnpost->click();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    }
    EXPECT_EQ(rows("SELECT REFNO, SONDURUM, SONDURUMDET FROM SIKAYET ORDER BY REFNO"),
              (QStringList{"5|CLOSE|COZULDU", "6||"}));
}

TEST_F(Sikayet, SystemNumberFillsTheSystemFromTheInstalledSystem)
{
    // The installed system belongs to account C1 and carries both SISNO and YETSER. The test
    // therefore fills YETSER first and SISNO second, and looks at SISTEM after the second write.
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S-1"}, {"YETSER", "Y1"}, {"SISTEM", "KOMBI"}});
    Tfsikayet* f = yeni();
    set(f, "YETSER", "Y1");
    set(f, "SISNO", "S-1");
    EXPECT_EQ(get(f, "SISTEM"), "KOMBI");
    set(f, "SISNO", "S-2");
    // An unknown number empties the system. Keeping KOMBI would tie the complaint to a system that
    // does not match its number.
    EXPECT_EQ(get(f, "SISTEM"), "");
}

// The notes, the escalations and the audit row go with the complaint in one transaction; its
// activities and reminders stay, and so do the notes of complaint 50.
TEST_F(Sikayet, DeleteTakesNotesEscalationsAndWritesTheAuditRow)
{
    sikayet(5, "C1", at(2026, 3, 7, 9, 5, 3), "07032026-09:05:03-P1", "Kombi ses yapıyor");
    sikayet(50, "C2", at(2026, 3, 7, 9, 0));
    eskalasyon(1, 5, at(2026, 3, 7, 10, 0), "P1", "P2", "OPEN");
    eskalasyon(2, 50, at(2026, 3, 7, 10, 0), "P1", "P2", "OPEN");
    // The two note keys share the beginning "SK~5", so a delete that matched by prefix would also
    // take the notes of complaint 50. The check on NOTYAZ below would then find no row.
    for (const char* kod : {"SK~5", "SK~50"}) insert("NOTYAZ", {{"YAZIKODU", kod}, {"NOTNO", "000"}, {"YAZI", "not"}});
    insert("GORUSMELER", {{"GORUSNO", 1}, {"KODU", "C1"}, {"SKREFNO", 5}});
    insert("UYARI", {{"REFNO", 1}, {"KNO", "7"}, {"SKREFNO", 5}});

    Tfsikayet* f = ac(5);
    ASSERT_TRUE(f);
    // isVisibleTo tells whether the picture would show if the form did, so the result does not
    // depend on the form being on screen. The stored note SK~5 is what makes it show.
    EXPECT_TRUE(f->imgNot->isVisibleTo(f));
    // One row in each list confirms that the linked records were loaded before the delete, and
    // that escalation 2, which belongs to complaint 50, is not shown here.
    EXPECT_EQ(f->esk->data->RecordCount(), 1);
    EXPECT_EQ(f->gorusmeler->data->RecordCount(), 1);
    EXPECT_EQ(f->uyari->data->RecordCount(), 1);
    dialogs.answer(mrYes);
    f->btniptalClick();
    EXPECT_EQ(rows("SELECT REFNO FROM SIKAYET"), QStringList{"50"});
    EXPECT_EQ(rows("SELECT SKREFNO FROM SIKAYETESK"), QStringList{"50"});
    EXPECT_EQ(rows("SELECT YAZIKODU FROM NOTYAZ"), QStringList{"SK~50"});
    EXPECT_EQ(count("GORUSMELER"), 1);
    EXPECT_EQ(count("UYARI"), 1);
    // The audit row keeps the old key and a summary of account, time and text, because the
    // complaint can no longer be read afterwards. The time is written with its seconds, hence the
    // ticket set up at 9:05:03.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"),
              QStringList{"SIKAYET|D|OLDREFNO=5|M.Kodu: C1,Tarih: 07.03.2026 09:05:03,Şikayet: Kombi ses yapıyor"});
}

TEST_F(Sikayet, DeleteOutOfThePeriodDeletesNothing)
{
    // The fixture's period starts on 1 January 2020, so a ticket of March 2019 lies before it.
    sikayet(5, "C1", at(2019, 3, 7, 9, 0));
    eskalasyon(1, 5, at(2019, 3, 7, 10, 0), "P1", "P2", "OPEN");
    Tfsikayet* f = ac(5);
    ASSERT_TRUE(f);
    // "Yes" is queued so that a confirmation cannot be what stops the delete; the refusal has to
    // come from the period. The counts below also show that no audit row is written for a delete
    // that did not happen.
    dialogs.answer(mrYes);
    f->btniptalClick();
    EXPECT_TRUE(dialogs.texts().contains("Dönem dışı, işlem yapamazsınız")) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(count("SIKAYET"), 1);
    EXPECT_EQ(count("SIKAYETESK"), 1);
    EXPECT_EQ(count("LOGBILGI"), 0);
}

TEST_F(Sikayet, CommandsOfANewComplaintAreRefusedAndOthersOpenWithTheirValues)
{
    struct Call {
        QStringList args;
    };
    // The replaced openers append to this list by reference, so it is declared before them and
    // outlives them. One list for all the commands also records the order in which they ran.
    QStringList calls;
    // Stands in for the reminder form while this object lives. It notes the options it was given
    // and returns null, so no window opens; a bool prints as 1 or 0, and a missing date prints as
    // empty text.
    ScopedFormOpener uyari(QStringLiteral("Tfanimsatici_m"), [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("uyari %1|%2|%3|%4|%5|%6")
                     .arg(o.yeni)
                     .arg(o.ek.value("Aciklama").toString())
                     .arg(o.ek.value("SikayetNo").toDouble())
                     .arg(o.ek.value("Grup").toString(), o.ek.value("Tarih").toDateTime().toString("yyyy-MM-dd HH:mm"))
                     .arg(o.no);
        return nullptr;
    });
    ScopedFormOpener arz(QStringLiteral("Tfarz_b"), [&](const FormOptions& o) -> QWidget* {
        const bool yeni = o.yeni;
        const QString sikayet = o.ek.value("Sikayet").toString();
        const QString kodu = o.kod;
        calls << QStringLiteral("arz %1|%2|%3").arg(yeni).arg(sikayet, kodu);
        return nullptr;
    });
    auto word = WordDokumAlSeam().scoped([&](DataSet*, DataSet*, DataSet*, const QString&, const QString& kodu,
                                             const QString& ad, const QVariant& no, double, QWidget*,
                                             const NamedDataSetList*, const QString&, bool, const QString&) {
        calls << QStringLiteral("word %1|%2|%3").arg(kodu, ad, no.toString());
    });
    Tfsikayet* f = yeni();
    ASSERT_TRUE(f);
    f->WordDokumu1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce Kaydediniz."});
    // The button of an unsaved complaint must open no escalation, since there is no stored ticket
    // for it to belong to. last() searches the visible windows, so null means that none appeared.
    f->btnYeniEskClick();
    EXPECT_FALSE(last<Tfsikayetesk>());
    EXPECT_TRUE(calls.isEmpty());

    sikayet(5, "C1", at(2026, 3, 7, 9, 0));
    insert("UYARI", {{"REFNO", 9}, {"KNO", "7"}, {"SKREFNO", 5}, {"TARIH", at(2026, 3, 8, 0, 0)}});
    Tfsikayet* g = ac(5);
    ASSERT_TRUE(g);
    // The ticket has no TERMINTAR yet, so the reminder is proposed for the complaint's own time,
    // 2026-03-07 09:00.
    g->Animsatici1Click();
    db().exec("UPDATE SIKAYET SET TERMINTAR=:T", {{"T", at(2026, 3, 10, 0, 0)}});
    g->btneditClick();
    set(g, "TERMINTAR", at(2026, 3, 10, 0, 0));
    set(g, "ALANPKODU", "P2");
    // With TERMINTAR filled, the same command proposes 2026-03-10 00:00. The form is still in edit
    // here, and the service slip called next gets P2, which was set but not saved: it takes the
    // value from the open record.
    g->Animsatici1Click();
    g->ServisFisi1Click();
    g->btncancelClick();
    g->WordDokumu1Click();
    g->uyariDblClick();
    // The last entry is the double click on the reminder list: it opens stored reminder 9 with new
    // set to 0 and passes the complaint number, while text, group and date stay empty because the
    // record already has them.
    EXPECT_EQ(calls, (QStringList{"uyari 1|(C1) Kombi ses yapıyor|5|Kalite|2026-03-07 09:00|0",
                                  "uyari 1|(C1) Kombi ses yapıyor|5|Kalite|2026-03-10 00:00|0",
                                  "arz 1|Takip Konusu: Kombi ses yapıyorMesajı Alan: P2|C1", "word C1|C1_Şikayet No=5|5",
                                  "uyari 0||5|||9"}));
}

// The complaint form hands its number back to the form that opened it as it closes.
class Caller : public QWidget, public SikayetSahibi {
public:
    // A list and not a single value, so a second call on closing would appear as a second entry
    // and fail the test.
    QList<double> refreshed;
    void sikayet_refresh(double RefNo) override { refreshed << RefNo; }
};

TEST_F(Sikayet, ClosingRefreshesTheCallersTicketList)
{
    sikayet(5, "C1", at(2026, 3, 7, 9, 0));
    Caller caller;
    // Held in a QPointer because close() may delete the form; the pointer then turns null instead
    // of dangling.
    QPointer<Tfsikayet> f = ac(5, &caller);
    ASSERT_TRUE(f);
    f->close();
    EXPECT_EQ(caller.refreshed, QList<double>{5});
}

// An account card that opened the complaint gets its number back: its list is reloaded on it.
class KartCaller : public QWidget, public AccountCardLists {
public:
    QList<double> shown;
    void gorusmeler_refresh() override {}
    void adresler_refresh() override {}
    void digertelefon_refresh() override {}
    void kisit_refresh() override {}
    void teklif_refresh() override {}
    void siparis_refresh() override {}
    // The marker -1 separates a plain reload from one positioned on a complaint. The expected list
    // holds just 5, so a call of this method on closing would fail the test.
    void sikayet_refresh() override { shown << -1; }
    void sikayetGoster(double RefNo) override { shown << RefNo; }
};

TEST_F(Sikayet, ClosingPositionsTheAccountCardsListOnTheComplaint)
{
    sikayet(5, "C1", at(2026, 3, 7, 9, 0));
    KartCaller caller;
    QPointer<Tfsikayet> f = ac(5, &caller);
    ASSERT_TRUE(f);
    f->close();
    EXPECT_EQ(caller.shown, QList<double>{5});
}

// --- Escalations --------------------------------------------------------------------------

class Eskalasyon : public Sikayet {
public:
    // Stores ticket 5 first, because each test of this fixture works on it, then replaces the mail
    // form with a recorder. The recorder also notes whether a transaction is open at the moment
    // the mail form is asked for.
    Eskalasyon()
    {
        sikayet(5, "C1", at(2026, 3, 7, 9, 0), "07032026-09:00:00-P1");
        posta.emplace(QStringLiteral("Tfmailsend"), [this](const FormOptions& o) -> QWidget* {
            const auto metin = [&o](const char* ad) { return o.ek.value(QLatin1String(ad)).toString(); };
            mails << Mail{o.ek.value("Kodlar").toStringList(),
                          o.ek.value("Adlar").toStringList(),
                          o.ek.value("Adresler").toStringList(),
                          metin("Gonderen"),
                          metin("Konu"),
                          metin("Govde"),
                          db().inTransaction()};
            return nullptr;
        });
    }
    // The three lists run in parallel: entry i of each belongs to the same recipient.
    struct Mail {
        QStringList kodlar, adlar, adresler;
        QString gonderen, konu, govde;
        bool inTransaction;
    };
    QList<Mail> mails;
    // Declared after mails and therefore destroyed before it, so the handler cannot write into a
    // list that is gone. It is optional because it is created in the constructor's body, once the
    // ticket is stored.
    std::optional<ScopedFormOpener> posta;

    // Opens the escalation through the button of the complaint form, so its defaults come from the
    // ticket as they do in use. Null means that the complaint did not open or that no escalation
    // window is visible.
    Tfsikayetesk* yeniEsk()
    {
        Tfsikayet* f = ac(5);
        if (!f) return nullptr;
        f->btnYeniEskClick();
        return last<Tfsikayetesk>();
    }
};

TEST_F(Eskalasyon, NewEscalationDefaultsAndTheStateCopiedToTheTicket)
{
    Tfsikayetesk* e = yeniEsk();
    ASSERT_TRUE(e);
    const QDateTime tarih = e->dSet.FieldByName("TARIH").asDateTime();
    const std::pair<const char*, QString> expected[] = {
        {"SKREFNO", "5"}, {"KODU", "C1"},     {"ESKYAPAN", "P1"}, {"ESKSURE", "10"},
        {"ARAMATEKRAR", "H"}, {"FIRMA", "Anadolu Isı"}, {"ESKYAPANADI", "Ayşe Yılmaz"},
        {"EVRAKNO", ticketNumber(tarih, "P1")}};
    for (const auto& [field, v] : expected) EXPECT_EQ(get(e, field), v) << field;
    set(e, "ESKEDILEN", "P2");
    // Writing the person's code fills the name beside it from PERS, before anything is saved.
    EXPECT_EQ(get(e, "ESKEDILENADI"), "Mehmet Kaya");
    set(e, "DURUM", "OPEN");
    set(e, "DURUMDET", "BEKLIYOR");
    set(e, "ACIKLAMA", "Parça bekleniyor, müşteri cumartesi aranacak");
    set(e, "MAILCC", "servis@firma.com");
    e->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(rows("SELECT SONDURUM, SONDURUMDET FROM SIKAYET WHERE REFNO=5"), QStringList{"OPEN|BEKLIYOR"});

    ASSERT_EQ(mails.size(), 1);
    const Mail m = mails[0];
    const QString esk = value("SELECT EVRAKNO FROM SIKAYETESK").toString();
    EXPECT_EQ(m.gonderen, "op@firma.com");
    // The address of P2 comes first, followed by the one in MAILCC. Account code and firm are
    // repeated for each address, which keeps the three lists the same length.
    EXPECT_EQ(m.adresler, (QStringList{"mehmet@firma.com", "servis@firma.com"}));
    EXPECT_EQ(m.kodlar, (QStringList{"C1", "C1"}));
    EXPECT_EQ(m.adlar, (QStringList{"Anadolu Isı", "Anadolu Isı"}));
    // The subject takes the first 30 characters of the description, so "cumartesi" is cut after
    // "cuma". The body below carries the full text.
    EXPECT_EQ(m.konu, "(Eskalasyon No: " + esk + ") C1 Parça bekleniyor, müşteri cuma");
    EXPECT_EQ(m.govde, "Ticket No: 07032026-09:00:00-P1\r\nEskalasyon No: " + esk
                           + "\r\n\r\nParça bekleniyor, müşteri cumartesi aranacak");
    // The mail form opens after the transaction has ended, so a mail is not composed for a save
    // that may still be rolled back, and no lock is held while the user writes.
    EXPECT_FALSE(m.inTransaction);

    // "İlgiliye Mail Gönder" on the saved escalation composes the same mail again.
    Tfsikayetesk* saved = sikayeteskAc(oneRecord("ESKNO", value("SELECT ESKNO FROM SIKAYETESK").toLongLong(),
                                                     {.ek = {{"CariKod", "C1"}, {"SkRefNo", 5}}}));
    ASSERT_TRUE(saved);
    saved->MailGonder1Click();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[1].konu, m.konu);

    // Without a further address (or a blank one) the mail goes to the person alone.
    for (const char* cc : {"", "  "}) {
        saved->btnedit->click();
        set(saved, "MAILCC", QString::fromLatin1(cc));
        saved->btnpost->click();
        // Counted after the save, because saving an escalation opens a mail of its own. The check
        // that follows then sees just the mail of the command.
        const qsizetype before = mails.size();
        saved->MailGonder1Click();
        ASSERT_EQ(mails.size(), before + 1);
        EXPECT_EQ(mails.back().adresler, QStringList{"mehmet@firma.com"}) << '"' << cc << '"';
        EXPECT_EQ(mails.back().kodlar, QStringList{"C1"});
        EXPECT_EQ(mails.back().adlar, QStringList{"Anadolu Isı"});
    }
}

// Correcting an old escalation rewrites the ticket from the latest one, by the view.
TEST_F(Eskalasyon, CorrectingAnOldStepKeepsTheLatestState)
{
    eskalasyon(1, 5, at(2026, 3, 7, 10, 0), "P1", "P2", "OPEN", "BEKLIYOR");
    eskalasyon(2, 5, at(2026, 3, 8, 10, 0), "P2", "P3", "CLOSE", "COZULDU");
    eskalasyon(3, 5, at(2026, 3, 8, 10, 0), "P3", "P1", "OPEN", "BEKLIYOR"); // same moment, greater number
    // The view is checked by itself first, so that a failure further down points to the form.
    // Steps 2 and 3 share 8 March 10:00, and the tie goes to number 3, which gives OPEN, P3 and
    // P1.
    EXPECT_EQ(rows("SELECT SKREFNO, SONDURUM, SONESKYAPAN, SONESKEDILEN FROM SIKESKDURUMVIEW"),
              QStringList{"5|OPEN|P3|P1"});
    Tfsikayetesk* e = sikayeteskAc(oneRecord("ESKNO", 1, {.ek = {{"CariKod", "C1"}, {"SkRefNo", 5}}}));
    ASSERT_TRUE(e);
    e->btnedit->click();
    set(e, "DURUM", "CLOSE");
    set(e, "DURUMDET", "COZULDU");
    e->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    // Step 1 now reads CLOSE and COZULDU, yet the ticket shows the state of step 3. A save that
    // copied its own record to the ticket would fail here.
    EXPECT_EQ(rows("SELECT SONDURUM, SONDURUMDET FROM SIKAYET"), QStringList{"OPEN|BEKLIYOR"});
    EXPECT_EQ(mails.size(), 1);
}

TEST_F(Eskalasyon, PersonsAndStatesMustExistTheDetailUnderItsState)
{
    const struct {
        const char *field, *value, *message;
    } cases[] = {
        {"ESKYAPAN", "PX", "PX\r\n\r\n Kod bulunamadı. Yeni Kayıt?"},
        {"ESKEDILEN", "PX", "PX\r\n\r\n Kod bulunamadı. Yeni Kayıt?"},
        {"DURUM", "YOK", "YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"},
        {"DURUMDET", "COZULDU", "COZULDU\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}, // a detail of CLOSE under OPEN
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Tfsikayetesk* e = yeniEsk();
        ASSERT_TRUE(e);
        // A valid set first, then one wrong value, so the message belongs to the field under test.
        // ESKYAPAN is not set here since the form fills it with P1.
        for (const auto& [field, v] : {std::pair{"ESKEDILEN", "P2"}, {"DURUM", "OPEN"}, {"DURUMDET", "BEKLIYOR"}})
            set(e, field, v);
        set(e, c.field, c.value);
        dialogs.clear();
        dialogs.answer(mrNo);
        e->btnpost->click();
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(dialogs.texts().first(), c.message);
        EXPECT_EQ(count("SIKAYETESK"), 0);
        EXPECT_TRUE(mails.isEmpty());
        e->btncancel->click();
    }
}

// The ticket's update belongs to the escalation's save: when it fails, nothing is saved and
// no mail opens.
TEST_F(Eskalasyon, AFailingTicketUpdateFailsTheSave)
{
    Tfsikayetesk* e = yeniEsk();
    ASSERT_TRUE(e);
    set(e, "ESKEDILEN", "P2");
    set(e, "DURUM", "OPEN");
    // Renaming the table makes the ticket's update fail while the escalation's own table stays
    // intact. The name is put back before the checks, so they and the cleanup meet the usual
    // tables.
    db().exec("ALTER TABLE SIKAYET RENAME TO SIKAYET_X");
    dialogs.clear();
    e->btnpost->click();
    db().exec("ALTER TABLE SIKAYET_X RENAME TO SIKAYET");
    EXPECT_TRUE(dialogs.texts().contains(kKayitOlmadi)) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(count("SIKAYETESK"), 0);
    EXPECT_TRUE(mails.isEmpty());
    // The form stays in insert with its input, so the user can try the save again.
    EXPECT_EQ(e->dSet.State(), DataSetState::Insert);
}

TEST_F(Eskalasyon, ClosingTheEscalationReloadsTheComplaintsListOnIt)
{
    eskalasyon(1, 5, at(2026, 3, 7, 10, 0), "P1", "P2", "OPEN");
    Tfsikayet* f = ac(5);
    ASSERT_TRUE(f);
    f->btnYeniEskClick();
    Tfsikayetesk* e = last<Tfsikayetesk>();
    ASSERT_TRUE(e);
    set(e, "ESKEDILEN", "P2");
    set(e, "DURUM", "OPEN");
    e->btnpost->click();
    // Read before close(), which may delete the form and its data set.
    const double eskno = e->dSet.FieldByName("ESKNO").asFloat();
    // Saving by itself does not reload the complaint's list: it still shows one row although two
    // are stored. Closing the escalation reloads it and places it on the new record.
    EXPECT_EQ(f->esk->data->RecordCount(), 1);
    e->close();
    ASSERT_EQ(f->esk->data->RecordCount(), 2);
    EXPECT_EQ(f->esk->value("ESKNO").toDouble(), eskno);
}

} // namespace
