/*
 * Drives the training form, the training planner and three reports against a test database, and
 * checks the stored rows, the dialogs shown and the printed text. Most tests store trainings with
 * training() or start a new one through open(), then change the form's datasets and call post().
 * Participants and topics added with participant() and topic() are held in the form's own datasets
 * and reach the tables only when the training itself is saved. That is why the tests compare table
 * contents before and after a save, a refusal or a cancel.
 */
#include "organiser/egitim.h"
#include "organiser/egitimk.h"
#include "organiser/tests/ofisfixture.h"

#include "core/raporyazdir.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "reporting/mrs.h"
#include "reporting/tests/pdftext.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using namespace vx::testing;

namespace {

// Said when a training has no participant line; topics alone do not satisfy the rule.
const QString kHareketYok = QStringLiteral("Hareket girilmemiş");

class EgitimkTest : public OfisTest {
protected:
    EgitimkTest()
    {
        // These codes are the ones the lookups can find; P9 and C9, used further down, are absent
        // on purpose.
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ali Usta"}, {"CKP", "K"}});
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Ayşe Işık"}, {"CKP", "K"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Acar Ticaret"}});
    }
    Tfegitimk* open(const QString& tip, bool yeni)
    {
        // The filter is SQL text. COALESCE counts a training with no kind as P, so such a row
        // appears in the personnel list. The kind is joined in unquoted, so pass only the fixed
        // codes.
        return keep(egitimkAc(false, yeni, QStringLiteral("COALESCE(EGITIMTIP,'P')='") + tip + QStringLiteral("' "), tip));
    }
    // A stored training with its participants and topics.
    void training(int fisno, const char* tip, const QStringList& pkodlari, const QStringList& konular)
    {
        // A stored participant gets its code as its name too, so tests on these rows look for "P1"
        // and not "Ali Usta".
        insert("EGITIMK", {{"FISNO", fisno}, {"TARIH", day(2024, 3, 1)}, {"EGITIMTIP", tip}, {"EGITMEN1", "Usta Eğitim"}});
        for (const QString& p : pkodlari)
            insert("EGITIMKH", {{"REFNO", ++ref}, {"FISNO", fisno}, {"PKODU", p}, {"ADSOYAD", p}});
        // Topics draw from the same counter as participants: training(9, "P", {"P2"}, {"Eski
        // konu"}) stores participant 101 and topic 102.
        for (const QString& k : konular) insert("EGITIMKN", {{"REFNO", ++ref}, {"FISNO", fisno}, {"KONU", k}});
    }
    static void participant(Tfegitimk& f, const char* field, const QString& kod, const QString& gorev = QString())
    {
        // A line still being edited is posted first, so the new line starts from a settled
        // dataset. Setting the code fills in the name and can throw for an unknown code, which
        // would leave the appended line open.
        if (f.egitimkh.State() != DataSetState::Browse) f.egitimkh.Post();
        f.egitimkh.Append();
        f.egitimkh.FieldByName(QLatin1String(field)).setValue(kod);
        if (!gorev.isEmpty()) f.egitimkh.FieldByName("ACIKLAMA").setValue(gorev);
        f.egitimkh.Post();
    }
    static void topic(Tfegitimk& f, const QString& konu)
    {
        if (f.egitimkn.State() != DataSetState::Browse) f.egitimkn.Post();
        f.egitimkn.Append();
        f.egitimkn.FieldByName("KONU").setValue(konu);
        f.egitimkn.Post();
    }
    QStringList topics(int fisno)
    {
        // REFNO order shows the topics in the order they were numbered.
        return rows("SELECT KONU FROM EGITIMKN WHERE FISNO=:F ORDER BY REFNO", {{"F", fisno}});
    }
    // Raised before use, so the first number is 101. Tests that give their own low numbers, such
    // as 1, 2 or 50, stay clear of it.
    int ref = 100;
};

TEST_F(EgitimkTest, ANewTrainingTakesItsNumberDateAndKind)
{
    // The stored training is of kind K, yet the first new one, of kind P, must get 7: both kinds
    // share one number series.
    insert("EGITIMK", {{"FISNO", 6}, {"EGITIMTIP", "K"}});
    struct Case {
        const char* tip;
        const char* caption;
    } cases[] = {{"P", "Personel Eğitimleri"}, {"K", "Katılımcı Eğitimleri"}};
    double fisno = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        Tfegitimk* f = open(c.tip, true);
        ASSERT_EQ(f->egitimk.State(), DataSetState::Insert);
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_EQ(f->ModulKodu, "M_EGITIMPERS");
        // The second form expects 8 although the first was never saved, so a number is used up
        // when the form opens and not when it is saved.
        EXPECT_EQ(f->egitimk.FieldByName("FISNO").asFloat(), ++fisno);
        EXPECT_EQ(f->egitimk.FieldByName("TARIH").asDateTime(), day(2024, 3, 15));
        EXPECT_EQ(f->egitimk.FieldByName("EGITIMTIP").asString(), c.tip);
    }
    // An empty kind takes the participant caption, whereas the list filter counts a row without a
    // kind as personnel.
    EXPECT_EQ(egitimkBaslik(""), "Katılımcı Eğitimleri");
}

// The name comes from the personnel card or the account, by the kind's code column.
TEST_F(EgitimkTest, AParticipantsNameComesFromItsCode)
{
    struct Case {
        const char* tip;
        const char* field;
        const char* kod;
        const char* adsoyad;
    } cases[] = {
        {"P", "PKODU", "P1", "Ali Usta"},
        {"P", "PKODU", "P2", "Ayşe Işık"},
        {"K", "KODU", "C1", "Acar Ticaret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        Tfegitimk* f = open(c.tip, true);
        participant(*f, c.field, c.kod);
        EXPECT_EQ(f->egitimkh.FieldByName("ADSOYAD").asString(), c.adsoyad);
        // The line carries the training's number before the training is stored, which ties the two
        // together at the save.
        EXPECT_EQ(f->egitimkh.FieldByName("FISNO").value(), f->egitimk.FieldByName("FISNO").value());
        // A known code fills the name without asking anything.
        EXPECT_EQ(dialogs.texts(), QStringList());
    }
}

TEST_F(EgitimkTest, AnUnknownCodeIsOfferedAndWhenRefusedRejected)
{
    struct Case {
        const char* tip;
        const char* field;
        const char* kod;
    } cases[] = {{"P", "PKODU", "P9"}, {"K", "KODU", "C9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        Tfegitimk* f = open(c.tip, true);
        f->egitimkh.Append();
        dialogs.clear();
        // The answer is queued first, because the question opens inside setValue.
        dialogs.answer(mrNo);
        // Refusing the new card aborts the assignment by exception, and the checks after it show
        // that neither code nor name stays behind.
        EXPECT_THROW(f->egitimkh.FieldByName(c.field).setValue(QString::fromUtf8(c.kod)), SilentAbort);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.kod) + "\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
        EXPECT_EQ(f->egitimkh.FieldByName(c.field).asString(), "");
        EXPECT_EQ(f->egitimkh.FieldByName("ADSOYAD").asString(), "");
    }
}

// The participant grid shows the kind's code column, and that column opens its lookup.
TEST_F(EgitimkTest, TheParticipantGridFollowsTheKind)
{
    struct Case {
        const char* tip;
        const char* shown;
        const char* hidden;
    } cases[] = {{"P", "PKODU", "KODU"}, {"K", "KODU", "PKODU"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        Tfegitimk* f = open(c.tip, true);
        const int col = f->cxGrid1->columnOf(QString::fromUtf8(c.shown));
        // Must stop the test here, since a negative index means the column is not in the grid and
        // the next check uses it.
        ASSERT_GE(col, 0);
        EXPECT_TRUE(f->cxGrid1->hasColumnButton(col));
        EXPECT_LT(f->cxGrid1->columnOf(QString::fromUtf8(c.hidden)), 0);
        for (const char* other : {"ADSOYAD", "ACIKLAMA"}) EXPECT_GE(f->cxGrid1->columnOf(QString::fromUtf8(other)), 0);
    }
}

// Each rule stops the save before the next one is looked at, and nothing is written.
TEST_F(EgitimkTest, TheSaveRulesRunInTheirOrder)
{
    // Makes the trainer a required field through the field table, before the form opens. NOTNULL
    // is a word of the SQL dialects, so the column name has to be quoted.
    db().exec("UPDATE YSAHA SET " + db().dialect().quoteIdent("NOTNULL") + "='E' WHERE DOSYA='EGITIMK' AND SADI='EGITMEN1'");
    Tfegitimk* f = open("P", true);
    // A topic is present from the start, so the third step shows that it does not stand in for a
    // participant.
    topic(*f, "Yangın güvenliği");
    // At the start all three rules are broken at once: wrong period, no trainer, no participant.
    // Each fix repairs one and leaves the later ones broken, so the message shows which rule was
    // looked at first.
    struct Step {
        const char* name;
        std::function<void()> fix; // what makes the next rule the first to fail
        QStringList said;
    } steps[] = {
        {"outside the period", [] {}, {kDonemDisi, kFailed}},
        {"required field", [&] { f->egitimk.FieldByName("TARIH").setValue(day(2024, 3, 20)); },
         {"Eğitimi Veren alanı boş geçilemez", kFailed}},
        {"no participant", [&] { f->egitimk.FieldByName("EGITMEN1").setValue(QStringLiteral("İSG Uzmanı")); },
         {kHareketYok, kFailed}},
        {"saved", [&] { participant(*f, "PKODU", "P1", "Teknisyen"); }, {}},
    };
    // Has to be set before the loop, because the first step changes nothing and relies on this
    // date being outside the period.
    f->egitimk.FieldByName("TARIH").setValue(day(2023, 12, 1));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.fix();
        EXPECT_EQ(post(*f), s.said);
        // Only a save without any message may leave rows, and then in all three tables.
        const bool saved = s.said.isEmpty();
        EXPECT_EQ(count("EGITIMK"), saved ? 1 : 0);
        EXPECT_EQ(count("EGITIMKH"), saved ? 1 : 0);
        EXPECT_EQ(count("EGITIMKN"), saved ? 1 : 0);
    }
    // The number is still 1 after three refused saves, so trying again on the same form does not
    // take a new one.
    EXPECT_EQ(rows("SELECT H.FISNO, H.PKODU, H.ADSOYAD, H.ACIKLAMA, K.EGITIMTIP FROM EGITIMKH H "
                   "JOIN EGITIMK K ON K.FISNO=H.FISNO"),
              QStringList{"1|P1|Ali Usta|Teknisyen|P"});
    EXPECT_EQ(topics(1), QStringList{"Yangın güvenliği"});
}

// A participant that cannot be written takes the training and its topics with it.
TEST_F(EgitimkTest, TopicsAndParticipantsAreWrittenWithTheTrainingOrNotAtAll)
{
    // Its participant gets REFNO 101, the number the second new line is given below to make the
    // insert fail.
    training(9, "P", {"P2"}, {"Eski konu"});
    Tfegitimk* f = open("P", true);
    f->egitimk.FieldByName("EGITMEN1").setValue(QStringLiteral("Kurum"));
    topic(*f, "İlk yardım");
    participant(*f, "PKODU", "P1");
    participant(*f, "PKODU", "P2");
    // The second line's number is already taken by a stored participant.
    f->egitimkh.Edit();
    f->egitimkh.FieldByName("REFNO").setValue(101);
    f->egitimkh.Post();
    const QStringList said = post(*f);
    ASSERT_FALSE(said.isEmpty());
    // Only the start is compared, since the rest of the message depends on the failure.
    EXPECT_TRUE(said.first().startsWith(kFailed)) << said.join(" / ").toStdString();
    EXPECT_EQ(count("EGITIMK"), 1);
    // P1, whose number was free, must be missing too: one bad line undoes the header, the topic
    // and the good line.
    EXPECT_EQ(rows("SELECT FISNO, PKODU FROM EGITIMKH"), QStringList{"9|P2"});
    EXPECT_EQ(rows("SELECT FISNO, KONU FROM EGITIMKN"), QStringList{"9|Eski konu"});

    // The form still holds all its lines after the failure, so correcting the number is enough to
    // save again.
    f->egitimkh.Edit();
    f->egitimkh.FieldByName("REFNO").setValue(150);
    f->egitimkh.Post();
    EXPECT_EQ(post(*f), QStringList());
    // The new training is 10, one above the stored 9, with both participants under it.
    EXPECT_EQ(rows("SELECT FISNO, PKODU FROM EGITIMKH ORDER BY FISNO, PKODU"), (QStringList{"9|P2", "10|P1", "10|P2"}));
    EXPECT_EQ(topics(10), QStringList{"İlk yardım"});
}

TEST_F(EgitimkTest, TopicsAreEditedOnlyWithTheTrainingAndReloadedAfterACancel)
{
    training(1, "P", {"P1"}, {"Konu A", "Konu B"});
    training(2, "P", {"P2"}, {"Konu C"});
    Tfegitimk* f = open("P", false);
    f->DBGrid1DblClick();
    // The steps below count on the first listed row being training 1.
    ASSERT_EQ(f->egitimk.FieldByName("FISNO").asInteger(), 1);
    EXPECT_EQ(f->egitimkn.RecordCount(), 2);
    // The double click may leave the form editing, so it is brought back to browse before the
    // button is checked.
    if (f->egitimk.State() != DataSetState::Browse) f->btncancelClick();
    EXPECT_FALSE(f->KonuSatirIptal->isEnabled());

    f->btneditClick();
    ASSERT_EQ(f->egitimk.State(), DataSetState::Edit);
    EXPECT_TRUE(f->KonuSatirIptal->isEnabled());
    topic(*f, "Konu D");
    // The delete button takes the current topic, and after topic() that is the new one; without
    // this step "Konu D" would go instead of "Konu A".
    f->egitimkn.First();
    f->KonuSatirIptalClick(); // "Konu A", at once
    // Two stored, one added, one deleted: two again.
    EXPECT_EQ(f->egitimkn.RecordCount(), 2);
    f->btncancelClick();
    // Neither the deletion nor the new topic had reached the table.
    EXPECT_EQ(topics(1), (QStringList{"Konu A", "Konu B"}));
    f->DBGrid1DblClick();
    EXPECT_EQ(f->egitimkn.RecordCount(), 2);
    // The count is two with or without the reload, so only the name shows that "Konu A" is back.
    EXPECT_EQ(f->egitimkn.FieldByName("KONU").asString(), "Konu A");

    // The same edits saved: the topics written back as they stand.
    f->btneditClick();
    topic(*f, "Konu D");
    f->egitimkn.First();
    f->KonuSatirIptalClick();
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(topics(1), (QStringList{"Konu B", "Konu D"}));
    // Writing back the topics of training 1 must not touch those of another training.
    EXPECT_EQ(topics(2), QStringList{"Konu C"});
}

TEST_F(EgitimkTest, DeletingATrainingTakesItsLinesAndKeepsItsDocuments)
{
    training(1, "P", {"P1", "P2"}, {"Konu A", "Konu B"});
    training(2, "P", {"P2"}, {"Konu C"});
    // The document points at the training about to be deleted, and its link is expected to stay.
    insert("BELGE", {{"DOCNO", 1}, {"EGITIMNO", 1}});
    Tfegitimk* f = open("P", false);
    f->DBGrid1DblClick();
    ASSERT_EQ(f->egitimk.FieldByName("FISNO").asInteger(), 1);
    if (f->egitimk.State() != DataSetState::Browse) f->btncancelClick();
    // Drops messages from opening and cancelling, so that only the delete question is compared.
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptalClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu kaydı silmek istediğinizden emin misiniz?"});
    EXPECT_EQ(rows("SELECT FISNO FROM EGITIMK"), QStringList{"2"});
    // Training 1 had two participants and both must go; the single row left belongs to training 2.
    EXPECT_EQ(rows("SELECT FISNO FROM EGITIMKH"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT FISNO FROM EGITIMKN"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT EGITIMNO FROM BELGE"), QStringList{"1"});
}

TEST_F(EgitimkTest, EachKindListsOnlyItsOwnTrainings)
{
    training(1, "P", {"P1"}, {});
    training(2, "K", {}, {});
    // Has no kind at all, so it is the second row of the P list and is missing from K.
    insert("EGITIMK", {{"FISNO", 3}});
    struct Case {
        const char* tip;
        int rows;
    } cases[] = {{"P", 2}, {"K", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        Tfegitimk* f = open(c.tip, false);
        ASSERT_TRUE(f->qry);
        EXPECT_EQ(f->qry->RecordCount(), c.rows);
    }
}

TEST_F(EgitimkTest, APlannedTrainingRunsFromAndToTheSessionDate)
{
    TfEgitim* f = keep(egitimAc());
    EXPECT_EQ(f->windowTitle(), "Eğitim Planlama");
    f->btnyeniClick();
    // Both dates start on the session date, which gives a plan of one day until the user changes
    // it.
    EXPECT_EQ(f->dSet.FieldByName("TARIH").asDateTime(), day(2024, 3, 15));
    EXPECT_EQ(f->dSet.FieldByName("TARIH2").asDateTime(), day(2024, 3, 15));
    f->dSet.FieldByName("ACIKLAMA").setValue(QStringLiteral("Forklift eğitimi"));
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(rows("SELECT REFNO, ACIKLAMA FROM EGITIM"), QStringList{"1|Forklift eğitimi"});
}

// The attendance form printed to PDF and read back: the training's data, its topics and
// the numbered participants with an empty signature column.
TEST_F(EgitimkTest, TheAttendanceFormPrintsTheTrainingTopicsAndParticipants)
{
    // The PDF is read back with an external program, so the test is skipped where that program is
    // missing.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    insert("SERVIS", {{"FIRMAADI", "Vorta Bilişim"}});
    // Stored without participants, because training() would write codes as names and the form is
    // checked for real names and duties.
    training(1, "P", {}, {"Yangın söndürme", "Tahliye planı"});
    insert("EGITIMKH", {{"REFNO", 1}, {"FISNO", 1}, {"PKODU", "P1"}, {"ADSOYAD", "Ali Usta"}, {"ACIKLAMA", "Teknisyen"}});
    insert("EGITIMKH", {{"REFNO", 2}, {"FISNO", 1}, {"PKODU", "P2"}, {"ADSOYAD", "Ayşe Işık"}, {"ACIKLAMA", "Muhasebe"}});
    db().exec("UPDATE EGITIMK SET EGITIMALAN='Servis Ekibi', EGITIMSURE=4 WHERE FISNO=1");
    QTemporaryDir tmp;
    const QString file = tmp.filePath("katilim.pdf");
    QString name;
    // The callback writes to name and printed by reference; both are declared before engine, so
    // they outlive it.
    int printed = 0;
    auto engine = printIntoPdf(file, [&](const RaporYazdirIstegi& r) {
        ++printed;
        name = r.RaporAdi;
    });
    Tfegitimk* f = open("P", false);
    f->DBGrid1DblClick();
    if (f->egitimk.State() != DataSetState::Browse) f->btncancelClick();
    // Leaves the cursor on the last participant, so the check for both lines fails if printing
    // starts from the current row.
    f->egitimkh.Last();
    f->EgitimKatilimFormu1->trigger();
    ASSERT_EQ(printed, 1);
    EXPECT_EQ(dialogs.texts(), QStringList());
    // The two spaces before "Formu" belong to the report's name and must match exactly.
    EXPECT_EQ(name, "Eğitim Katılım  Formu");
    const QString text = pdfText(file);
    for (const char* s : {"EĞİTİM KATILIM FORMU", "01.03.2024", "Eğitimi Veren Kişi / Kuruluş", "Usta Eğitim",
                          "Eğitim Alan Kişi / Kuruluş", "Servis Ekibi", "Eğitim Süresi", "Eğitim Konusu / Konuları",
                          "Yangın söndürme", "Tahliye planı", "EĞİTİM KATILIMCI LİSTESİ", "Katılımcı Adı Soyadı",
                          "Görevi", "İmzası", "Vorta Bilişim"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Both participants, numbered in order.
    static const QRegularExpression first(QStringLiteral("\\b1\\s+Ali Usta\\s+Teknisyen"));
    // The gaps are matched loosely because column spacing varies in extracted text, and \b keeps
    // the 2 from matching the end of a longer number such as 12.
    static const QRegularExpression second(QStringLiteral("\\b2\\s+Ayşe Işık\\s+Muhasebe"));
    EXPECT_TRUE(first.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(second.match(text).hasMatch()) << text.toStdString();
}

// The participant lists of the two kinds and the trip list, from their menu's report codes.
TEST_F(EgitimkTest, TheTrainingAndTripReportsListTheirRows)
{
    // The reports run from their delivered definitions, so these rows must be in place before a
    // report is opened.
    copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('R_EGITIMPERSL','R_EGITIMMUSL','R_SEYAHATL')");
    training(1, "P", {"P1", "P2"}, {});
    training(2, "K", {}, {});
    // Added by hand because training() fills only PKODU, while a participant of kind K is known by
    // KODU.
    insert("EGITIMKH", {{"REFNO", 50}, {"FISNO", 2}, {"KODU", "C1"}, {"ADSOYAD", "Acar Ticaret"}});
    // The trip stores only the code C1, so the expected "Acar Ticaret" has to come from the
    // account card.
    insert("SEYAHAT", {{"REFNO", 1}, {"KODU", "C1"}, {"BASTARIH", day(2024, 3, 1)}, {"GIDILENYER", "Bursa"}});
    struct Case {
        const char* code;
        const char* module;
        int rows;
        const char* shows; // a text of the first row
    } cases[] = {
        {"R_EGITIMPERSL", "M_EGITIMPERSL", 2, "P1"},
        {"R_EGITIMMUSL", "M_EGITIMMUSL", 1, "Acar Ticaret"},
        {"R_SEYAHATL", "M_SEYAHATL", 1, "Acar Ticaret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Tfmrs* f = keep(mrsshwAc(c.code, c.module));
        ASSERT_TRUE(f);
        f->tbListeClick();
        ASSERT_TRUE(f->qSorgu);
        EXPECT_EQ(f->qSorgu->RecordCount(), c.rows);
        QStringList first;
        // Collects the whole first row, so the check does not depend on where the report puts the
        // column.
        for (int col = 0; col < f->cxGrid1->model()->columnCount(); ++col) first << f->cxGrid1->model()->cellText(0, col);
        EXPECT_TRUE(first.contains(QString::fromUtf8(c.shows))) << first.join(" | ").toStdString();
    }
}

} // namespace
