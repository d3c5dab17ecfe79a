// The cheque and note slip through its opener and handlers, on the engine of the run.
#include "finance/cek.h"
#include "finance/cekbordro.h"
#include "finance/tests/financefixture.h"

#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "framework/formregistry.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "reporting/ekryaz.h"
#include "reporting/printsor.h"
#include "testing/linekeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <latch>
#include <thread>
#include <vector>

using namespace vx;
using vx::testing::day;

namespace {

using Values = std::vector<std::pair<QString, QVariant>>;

// Second text a save reports when the write itself is refused, after the reason. The refusals
// listed in EveryRefusalOfTheSaveInItsOrderWritesNothing answer with their own text alone.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");

// Drives one slip at a time the way a user does: yeni opens it, satir and its two shortcuts add
// lines, kaydet presses the save button and hands back the dialog texts, and the tests then read
// the tables with SQL. The open form, the dialog recorder and the database are shared by these
// helpers, so yeni must come before the line helpers, and anything needed from a saved slip must
// be read before the next yeni replaces the form.
class CekTest : public vx::testing::FinanceTest {
public:
    CekTest()
    {
        // Rows the forms and the print expect to find: the form's own settings and the two report
        // designs. The print test reads text laid out by these designs.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0550'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_CEKB', 'F_CEK1')");
        const auto sysdef = vx::testing::openSysdef();
        // The revision table takes its columns from the delivered definition of CEKB. Saves and
        // deletes leave their copies there, and the tests read them back as CEKB_LOG.
        createTable(db(), revisionSchema(readTableSchema(*sysdef, "CEKB")));
        firm.createTables({"SERVIS"});
        // This user may post to the cash box without a KULLANHK row, so kind 56 saves in the
        // general tests. KindFiftySixNeedsTheCashBoxRight switches to another user to meet the
        // check.
        scope.user("99");
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Alıcı Ltd"}, {"CKP", "K"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Satıcı AŞ"}, {"CKP", "K"}});
        insert("BANKA", {{"BKODU", "B1"}, {"BADI", "Ziraat"}, {"HESAPNO", "TR01"}, {"DOVKOD", "TL"}});
        insert("BANKA", {{"BKODU", "B2"}, {"BADI", "Garanti"}, {"HESAPNO", "TR02"}, {"DOVKOD", "TL"}});
        // The bank in currency D exists to be refused: the slips here are in TL unless a test says
        // otherwise, so naming BD gives the differing-currency text.
        insert("BANKA", {{"BKODU", "BD"}, {"BADI", "Dolar hesabı"}, {"DOVKOD", "D"}});
        insert("KASAM", {{"KASAKOD", "KASA"}, {"KASAADI", "Merkez kasa"}});
        // The expense code really exists, so the refusal in the "expense code" case is about
        // giving one at all and not about an unknown code.
        insert("KASAMASRAF", {{"MASKOD", "M1"}});
    }
    // The form goes before the base class tears down what it works on, because a derived
    // destructor's body runs ahead of the base destructors. Deleting a null pointer does nothing,
    // so a test may have closed the form already.
    ~CekTest() override { delete form.data(); }

    // A new slip of the kind with its header values.
    Tfcek* yeni(const QString& kind, const Values& header = {})
    {
        // Discards the previous slip, saved or not, which lets a test call yeni in a loop. The
        // QPointer turns null by itself when the form is destroyed.
        delete form.data();
        dialogs.clear();
        form = cekAc({.yeni = true, .tur = kind});
        EXPECT_TRUE(form);
        EXPECT_EQ(form->cekb.State(), DataSetState::Insert);
        // Values go in the order given, after the form has filled its own defaults, so a header
        // value named here replaces the default.
        for (const auto& [f, v] : header) form->cekb.FieldByName(f).setValue(v);
        return form;
    }
    void satir(const Values& values)
    {
        // Fields are set in the order given and setting one can change others: BKODU brings the
        // bank's name, account and currency. A value that must win over the bank card's has to
        // come after BKODU, or be set in a later edit.
        DataSet& h = form->cekh;
        h.Append();
        for (const auto& [f, v] : values) h.FieldByName(f).setValue(v);
        h.Post();
    }
    // A customer's cheque of 1000 due on the day.
    void musteriCeki(double tutar = 1000, const QDateTime& vade = day(2024, 4, 15), const char* no = "C-1")
    {
        // FIRCEK is left out on purpose; a new line starts as "H", a customer's cheque. With the
        // default due date the cheque falls 31 days after the usual slip date of 15 March 2024.
        satir({{"BORCLU", "Borçlu A"}, {"BANKA", "Akbank"}, {"CEKNO", no}, {"TUTAR", tutar}, {"VADE", vade}});
    }
    // The firm's own cheque on bank B1.
    void firmaCeki(double tutar = 500)
    {
        // The bank is given by code only; its name, account number and currency come from card B1.
        // The due date of 1 May 2024 lies 47 days after 15 March.
        satir({{"FIRCEK", "E"}, {"BKODU", "B1"}, {"CEKNO", "F-1"}, {"TUTAR", tutar}, {"VADE", day(2024, 5, 1)}});
    }
    QStringList kaydet()
    {
        // Texts left by earlier steps are dropped, so the answer holds just what this save said.
        // An empty list is how the tests recognise a save that went through.
        dialogs.clear();
        form->btnpost->click();
        return dialogs.texts();
    }
    // The number belongs to the slip now in the form. Keep it in a variable before calling yeni or
    // deleting the form.
    double borefno() { return form->cekb.FieldByName("BOREFNO").asFloat(); }
    // Saves a kind "51" slip of account C1 with customer cheques; answers its number.
    double giris(std::initializer_list<double> tutarlar, const char* kodu = "C1")
    {
        yeni("51", {{"KODU", kodu}});
        int i = 0;
        // Cheques are numbered C-1, C-2 and so on in the order of the amounts. The temporary byte
        // array lives until the whole call ends, so the pointer stays valid inside musteriCeki.
        for (double t : tutarlar) musteriCeki(t, day(2024, 4, 15), QString("C-%1").arg(++i).toUtf8().constData());
        EXPECT_EQ(kaydet(), QStringList{});
        return borefno();
    }
    QList<double> kartlar(double slip)
    {
        QList<double> out;
        // Ordering by movement number gives the cards in the order the lines were written, so
        // index 0 is the first amount passed to giris.
        for (const QString& r : rows("SELECT EREFNO FROM CEKH WHERE BOREFNO=:B ORDER BY EHREFNO", {{"B", slip}}))
            out << r.toDouble();
        return out;
    }
    QString sonDurum(double erefno)
    {
        // A cheque's place is the status of its newest movement; older movements stay as history.
        // After an entry and an endorsement the rows are PO then CI, and this answers CI.
        return value("SELECT DURUM FROM CEKH WHERE EREFNO=:E ORDER BY EHREFNO DESC LIMIT 1", {{"E", erefno}}).toString();
    }
    // Guarded pointer: it reads null once the form is gone, which is why the tests can write
    // "delete form.data()" at any point and assign a new form afterwards.
    QPointer<Tfcek> form;
};

// --- Kinds ---------------------------------------------------------------------------------

struct Kind {
    const char* kind;
    // Status code expected in CEKH.DURUM after the save, and the answer of BordroTuruKodAdi(1).
    const char* code;
    const char* title;
    const char* party; // "K" account C1, "B" bank B1, "" none
    const char* target; // "CARIHAR", "BANKAH", "KASAH" or none
    // Letter expected in the BA column of the posting; null for the kinds that post nothing.
    const char* ba;
    // Expected HESTUR of a bank posting. It is empty wherever the target is not BANKAH, and the
    // test does not read it there.
    const char* hestur;
};

// Half of these kinds post money: six to CARIHAR, two to BANKAH and one to KASAH. The other nine
// just move the cheque to a new status. Kinds 57 and 65 share the bank target but differ in both
// side and HESTUR, so neither can be derived from the target table.
const Kind kKinds[] = {
    {"51", "PO", "Giriş", "K", "CARIHAR", "A", ""},
    {"52", "CI", "Cari hesaba çıkış", "K", "CARIHAR", "B", ""},
    {"53", "TK", "Banka tahsile çıkış", "B", nullptr, nullptr, ""},
    {"54", "TM", "Banka teminata çıkış", "B", nullptr, nullptr, ""},
    {"55", "MI", "Müşteriye iade", "K", "CARIHAR", "B", ""},
    {"56", "PT", "Portföyden tahsil", "", "KASAH", "A", ""},
    {"57", "BT", "Bankada tahsil", "B", "BANKAH", "B", "BCHS"},
    {"58", "PK", "Portföyde karşılıksız", "", nullptr, nullptr, ""},
    {"59", "BK", "Bankada karşılıksız", "B", nullptr, nullptr, ""},
    {"60", "MP", "Müşteriden port.iade", "K", "CARIHAR", "A", ""},
    {"61", "BP", "Bankadan port.iade", "B", nullptr, nullptr, ""},
    {"62", "MK", "Müşteriden karşıl.iade", "K", "CARIHAR", "A", ""},
    {"63", "KA", "Tahsil edilemiyor", "", nullptr, nullptr, ""},
    {"64", "FI", "Müşteriden iade", "K", "CARIHAR", "A", ""},
    {"65", "FT", "Bankada.Müşteri tahsil", "B", "BANKAH", "A", "ACHS"},
    {"66", "KT", "Kasa çek tahsili", "", nullptr, nullptr, ""},
    {"67", "KO", "Kasa firma çeki ödemesi", "", nullptr, nullptr, ""},
    {"68", "CT", "Ciroda tahsil", "", nullptr, nullptr, ""},
};

TEST_F(CekTest, EachKindWritesItsStatusAndItsOnePostingWithSideLinkAndDescription)
{
    // Grows across the loop because the tables are not emptied between kinds. It ends at 9, one
    // for each kind that has a target.
    int posted = 0;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.kind);
        Values header{{"ACIKLAMA", "deneme"}, {"EVRAK", "E-9"}};
        // The party is an empty string and not null where there is none, so reading its first
        // character is valid and matches neither letter.
        if (*k.party == 'K') header.push_back({"KODU", "C1"});
        if (*k.party == 'B') header.push_back({"BKODU", "B1"});
        yeni(k.kind, header);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(k.title));
        EXPECT_EQ(form->BordroTuruKodAdi(1), QLatin1String(k.code));
        // A new cheque: a customer's on the entry kind, the firm's own on every other.
        if (QLatin1String(k.kind) == QLatin1String("51")) musteriCeki(1000);
        else firmaCeki(1000);
        ASSERT_EQ(kaydet(), QStringList{});
        const double no = borefno();
        const QList<double> cards = kartlar(no);
        ASSERT_EQ(cards.size(), 1);
        EXPECT_EQ(sonDurum(cards[0]), QLatin1String(k.code));
        // The common tail of the three descriptions. For slip 12 of kind 57 it reads "No: 12,
        // Bankada tahsil deneme"; account and bank postings put "Bordro " before it, the cash box
        // "B.". The cast to qint64 keeps a large number from being printed with an exponent.
        const QString aciklama = QStringLiteral("No: %1, %2 deneme").arg(qint64(no)).arg(QString::fromUtf8(k.title));
        const double crefno = form->cekb.FieldByName("CREFNO").asFloat();
        const double brefno = form->cekb.FieldByName("BREFNO").asFloat();
        const double krefno = form->cekb.FieldByName("KREFNO").asFloat();
        const QString target = k.target ? QString::fromLatin1(k.target) : QString();
        // Checks both directions: the link to the kind's own target must be set, and the links to
        // the other two tables must stay empty.
        EXPECT_EQ(crefno > 0, target == QLatin1String("CARIHAR"));
        EXPECT_EQ(brefno > 0, target == QLatin1String("BANKAH"));
        EXPECT_EQ(krefno > 0, target == QLatin1String("KASAH"));
        if (target == QLatin1String("CARIHAR")) {
            EXPECT_EQ(rows("SELECT KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CEVRAK, CACIKLAMA FROM CARIHAR WHERE CREFNO=:N",
                           {{"N", crefno}}),
                      QStringList{QStringLiteral("C1|%1|1000|1000|TL|C|E|E-9|Bordro %2").arg(k.ba, aciklama)});
        }
        if (target == QLatin1String("BANKAH")) {
            EXPECT_EQ(rows("SELECT BKODU, BA, HESTUR, TUTAR, DOVKOD, KA, ISLEMTUR, EVRAK, ACIKLAMA, BHREFNO FROM BANKAH "
                           "WHERE BREFNO=:N",
                           {{"N", brefno}}),
                      QStringList{QStringLiteral("B1|%1|%2|1000|TL|E|%3|E-9|Bordro %4|0").arg(k.ba, k.hestur, k.kind, aciklama)});
        }
        if (target == QLatin1String("KASAH")) {
            EXPECT_EQ(rows("SELECT KASAKOD, BA, TUTAR, DOVKOD, ICINSI, ISLEMTUR, KA, CEVRAK, CACIKLAMA, CREFNO, BREFNO FROM KASAH "
                           "WHERE KREFNO=:N",
                           {{"N", krefno}}),
                      QStringList{QStringLiteral("KASA|A|1000|TL|C|56|E|E-9|B.%1|0|0").arg(aciklama)});
        }
        // Nothing posted anywhere else.
        if (!target.isEmpty()) ++posted;
        // The sum over the three tables catches a second posting in the right table as well as a
        // stray one in a wrong table.
        EXPECT_EQ(count("CARIHAR") + count("BANKAH") + count("KASAH"), posted);
    }
    // An unknown kind names its fault and has no title.
    yeni("51");
    // One past the last kind in the table, set on the open form directly so that only the lookup
    // of code and title is exercised.
    form->BordroTuru = QStringLiteral("69");
    dialogs.clear();
    EXPECT_EQ(form->BordroTuruKodAdi(2), QString());
    EXPECT_EQ(dialogs.texts(), QStringList{"Çek durum problemi..."});
    EXPECT_EQ(dialogs.lastCaption(), "Hata");
}

TEST_F(CekTest, ThePartyLabelAndEditFollowTheKind)
{
    const struct {
        const char* kind;
        const char* label; // none: hidden
        const char* field;
        const char* table;
        const char* filter;
    } cases[] = {
        {"51", "C.H.Kodu", "KODU", "KART", "CKP='K' or CKP='B'"},
        {"57", "Banka Kodu", "BKODU", "BANKA", ""},
        {"56", nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        yeni(c.kind);
        const auto edit = form->GirisPaneli->findChildren<TQDXDBComEdit5*>();
        TQDXDBComEdit5* party = nullptr;
        // The panel holds several edits of this type, so the party edit is found by the field it
        // is bound to. It exists and stays bound for kind 56 too, where it is hidden and not
        // removed.
        for (TQDXDBComEdit5* e : edit)
            if (e->dataField() == QLatin1String("KODU") || e->dataField() == QLatin1String("BKODU")) party = e;
        ASSERT_TRUE(party);
        // isHidden reports an explicit hide whatever the state of the parent window, whereas
        // isVisible would also depend on the window being shown.
        EXPECT_EQ(party->isHidden(), c.label == nullptr);
        if (!c.label) continue;
        EXPECT_EQ(party->dataField(), QLatin1String(c.field));
        EXPECT_EQ(party->XlTable, QLatin1String(c.table));
        EXPECT_EQ(party->XlFilter, QLatin1String(c.filter));
        EXPECT_TRUE(party->isEnabled());
        // The "Fi." column and the series entry belong to the entry kind only.
        const int fi = form->DBGrid2->columnOf("FIRCEK");
        // The FIRCEK column is hidden on kind 51 and shown on the others, while the series entry
        // in the next check works the other way round.
        EXPECT_EQ(form->DBGrid2->view()->isColumnHidden(fi), QLatin1String(c.kind) == QLatin1String("51"));
        EXPECT_EQ(form->SiracekOlustur->isVisible(), QLatin1String(c.kind) == QLatin1String("51"));
    }
}

// --- The save's refusals, in their order --------------------------------------------------

TEST_F(CekTest, EveryRefusalOfTheSaveInItsOrderWritesNothing)
{
    // Stored directly, since it stands for a slip that was never typed in. The blanks around the
    // word show that it is still recognised with spaces at its ends. It is also the one CEKB row
    // that the count in the loop below expects.
    insert("CEKB", {{"BOREFNO", 900}, {"ISLEMTUR", "51"}, {"TARIH", day(2024, 1, 2)}, {"ACIKLAMA", " DEVİR "}});
    struct Case {
        const char* name;
        const char* kind;
        Values header;
        // Adds the lines once yeni has opened the slip and set the header; it gets the fixture so
        // that it can also reach the form.
        std::function<void(CekTest&)> lines;
        QStringList texts;
    };
    const auto one = [](CekTest& t) { t.musteriCeki(); };
    const auto own = [](CekTest& t) { t.firmaCeki(); };
    // Every case breaks one rule and is otherwise filled in far enough to reach it. The save stops
    // at the first broken rule, so a single text is expected; a second text would mean the checks
    // had carried on.
    const std::vector<Case> cases = {
        {"period", "51", {{"KODU", "C1"}, {"TARIH", day(2023, 12, 31)}}, one,
         {"Dönem dışı, işlem yapamazsınız"}},
        {"account", "52", {}, own, {"Müşteri kodu girilmemiş"}},
        {"unknown account", "52", {{"KODU", "YOK"}}, own, {"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"bank", "53", {}, own, {"Banka kodu girilmemiş"}},
        {"bank currency", "57", {{"BKODU", "BD"}}, own, {"Banka kartı para birimi farklı"}},
        {"expense code", "51", {{"KODU", "C1"}, {"MASKOD", "M1"}}, one, {"Masraf kodu girmeyiniz"}},
        {"project", "51", {{"KODU", "C1"}, {"PRJNO", 77}}, one, {"Proje no bulunamadı"}},
        {"no lines", "51", {{"KODU", "C1"}}, [](CekTest&) {}, {"Kayıt girilmemiş"}},
        {"amount", "51", {{"KODU", "C1"}}, [](CekTest& t) { t.musteriCeki(0); }, {"Tutar girilmemiş"}},
        {"line currency", "51", {{"KODU", "C1"}},
         [](CekTest& t) { t.satir({{"DOVKOD", "D"}, {"TUTAR", 5}, {"VADE", day(2024, 4, 1)}}); },
         {"Bordro para cinsinden farklı çek satırı var"}},
        {"own or customer", "51", {{"KODU", "C1"}},
         [](CekTest& t) { t.satir({{"FIRCEK", ""}, {"TUTAR", 5}, {"VADE", day(2024, 4, 1)}}); },
         {"Firma/müşteri çeki belirli değil"}},
        {"own cheque's bank", "52", {{"KODU", "C1"}},
         [](CekTest& t) { t.satir({{"FIRCEK", "E"}, {"TUTAR", 5}, {"VADE", day(2024, 4, 1)}}); }, {"Banka kodu girilmemiş"}},
        {"own cheque's bank currency", "52", {{"KODU", "C1"}},
         [](CekTest& t) {
             t.satir({{"FIRCEK", "E"}, {"BKODU", "BD"}, {"TUTAR", 5}, {"VADE", day(2024, 4, 1)}});
             // Bank BD has turned the line's currency to D, which by itself clashes with the TL
             // slip. Putting TL back leaves the bank card's own currency as the one thing wrong,
             // so this rule is met and not the line currency rule.
             t.form->cekh.Edit();
             t.form->cekh.FieldByName("DOVKOD").setValue("TL"); // the bank set the line's currency
             t.form->cekh.Post();
         },
         {"Banka kartı para birimi farklı"}},
        {"due date", "51", {{"KODU", "C1"}},
         [](CekTest& t) { t.satir({{"TUTAR", 5}, {"VADE", QVariant()}}); }, {"Vade tarihi girilmemiş"}},
        {"customer cheque not in the portfolio", "53", {{"BKODU", "B1"}}, one, {"Pörtföyde olmayan çek girilmiş"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yeni(c.kind, c.header);
        c.lines(*this);
        dialogs.answer(mrNo); // a missing code's new-card offer is declined
        EXPECT_EQ(kaydet(), c.texts);
        // A refused slip stays open for input with its values, so the user can correct it and save
        // again.
        EXPECT_EQ(form->cekb.State(), DataSetState::Insert);
        EXPECT_EQ(count("CEKB"), 1);
        EXPECT_EQ(count("CEKH") + count("CEKM") + count("CARIHAR") + count("BANKAH") + count("KASAH"), 0);
    }
    // A carry-over slip is refused before anything else about it.
    delete form.data();
    dialogs.clear();
    form = cekAc(byField("BOREFNO", 900));
    ASSERT_TRUE(form);
    form->qry->First();
    // The double click on the list row loads that slip and puts it in edit state. Nothing is
    // changed before the save, so the refusal can come only from the slip being a carry-over.
    form->DBGrid1DblClick();
    ASSERT_EQ(form->cekb.State(), DataSetState::Edit);
    EXPECT_EQ(kaydet(), QStringList{"Devir bordrosu düzeltmeyiniz"});
}

TEST_F(CekTest, KindFiftySixNeedsTheCashBoxRight)
{
    // This user has no KULLANHK row for KASA yet. The slip names no cash box itself; the posting
    // goes to KASA.
    scope.user("7");
    yeni("56");
    firmaCeki();
    EXPECT_EQ(kaydet(), QStringList{"Bu kasa kodu için yetkiniz yoktur"});
    EXPECT_EQ(count("CEKH") + count("KASAH"), 0);
    insert("KULLANHK", {{"KNO", "7"}, {"KASAKOD", "KASA"}});
    // The same open slip is saved again without reopening it: the right is looked up at each save,
    // and the first refusal left nothing behind that blocks the second.
    EXPECT_EQ(kaydet(), QStringList{});
    EXPECT_EQ(count("KASAH"), 1);
}

// --- Totals --------------------------------------------------------------------------------

TEST_F(CekTest, TotalsAndWeightedDaysCutTowardZero)
{
    // The days are the sum of amount times days over the sum of amounts, cut toward zero. Two
    // lines of 1000 at 10 and 31 days give 41000 / 2000 = 20.5, hence 20. With -100 / 300 the
    // result is 0, where rounding down would give -1. When the amounts cancel out there is no
    // division: 1000 - 3100 leaves -2100.
    const struct {
        const char* name;
        std::vector<std::pair<double, int>> lines; // amount, days after the slip date
        int vadegun;
        double tutar;
    } cases[] = {
        {"two of 1000 at 10 and 31 days", {{1000, 10}, {1000, 31}}, 20, 2000},
        {"one line", {{250, 7}}, 7, 250},
        {"weighted toward the larger", {{900, 30}, {100, 0}}, 27, 1000},
        {"zero-sum slip: the weighted sum itself", {{100, 10}, {-100, 31}}, -2100, 0},
        {"negative fraction cut toward zero", {{100, -1}, {200, 0}}, 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CekBordro b;
        b.TARIH = day(2024, 3, 15);
        for (const auto& [t, d] : c.lines) {
            CekSatiri s;
            s.TUTAR = t;
            s.DOVKOD = "TL";
            s.VADE = day(2024, 3, 15).addDays(d);
            b.satirlar << s;
        }
        bordroToplamla(b, "TL", 2);
        EXPECT_EQ(b.VADEGUN, c.vadegun);
        EXPECT_EQ(b.TUTAR, c.tutar);
        // The lines leave TUTARTL unset; as they are in TL, the local total must still equal the
        // total.
        EXPECT_EQ(b.TUTARTL, c.tutar);
        EXPECT_EQ(b.ADET, int(c.lines.size()));
        // The average due date is the slip date plus the cut days, so a negative count lands
        // before the slip date.
        EXPECT_EQ(b.VADETAR, day(2024, 3, 15).addDays(c.vadegun));
    }
    // Through the form: the slip stores what its lines give.
    yeni("51", {{"KODU", "C1"}});
    // The first case again through the form: 25 March and 15 April are 10 and 31 days after the
    // slip's default date of 15 March, which gives 20 days and 4 April. The account posting must
    // carry the same date.
    musteriCeki(1000, day(2024, 3, 25));
    musteriCeki(1000, day(2024, 4, 15));
    ASSERT_EQ(kaydet(), QStringList{});
    EXPECT_EQ(rows("SELECT ADET, VADEGUN, TUTAR, TUTARTL FROM CEKB WHERE BOREFNO=:B", {{"B", borefno()}}),
              QStringList{"2|20|2000|2000"});
    EXPECT_EQ(value("SELECT VADETAR FROM CEKB WHERE BOREFNO=:B", {{"B", borefno()}}).toDateTime().date(), QDate(2024, 4, 4));
    EXPECT_EQ(value("SELECT CVADE FROM CARIHAR WHERE CREFNO=:C", {{"C", form->cekb.FieldByName("CREFNO").asFloat()}})
                  .toDateTime()
                  .date(),
              QDate(2024, 4, 4));
}

TEST_F(CekTest, AForeignLineTakesTheRateOfItsDueDateAndKeepsATypedLocalAmountWithoutOne)
{
    insert("DOVIZ", {{"DOVKOD", "D"}, {"DOVADI", "Dolar"}});
    // The two rates differ so that the test can tell which is used: 10 x 30.125 = 301.25 shows it
    // is SATIS; ALIS would give 300.
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 4, 15)}, {"SATIS", 30.125}, {"ALIS", 30}});
    yeni("51", {{"KODU", "C1"}, {"DOVKOD", "D"}});
    satir({{"DOVKOD", "D"}, {"TUTAR", 10}, {"VADE", day(2024, 4, 15)}});
    form->cekh.Edit();
    // Leaving the currency column is what looks up the rate, so the posted line is put back into
    // edit and the handler called as the grid would call it.
    form->DBGrid2ColExit("DOVKOD");
    EXPECT_EQ(form->cekh.FieldByName("DOVKUR").asFloat(), 30.125);
    EXPECT_EQ(form->cekh.FieldByName("TUTARTL").asFloat(), 301.25);
    // A due date without a rate row: the rate stays 0 and the local amount as typed.
    satir({{"DOVKOD", "D"}, {"TUTAR", 10}, {"TUTARTL", 290}, {"VADE", day(2024, 4, 16)}});
    form->cekh.Edit();
    form->DBGrid2ColExit("DOVKOD");
    EXPECT_EQ(form->cekh.FieldByName("DOVKUR").asFloat(), 0);
    // With no rate, multiplying would wipe the amount to 0; the typed 290 has to survive.
    EXPECT_EQ(form->cekh.FieldByName("TUTARTL").asFloat(), 290);
    // The header follows the lines before any save: 301.25 + 290 = 591.25.
    EXPECT_EQ(form->cekb.FieldByName("TUTARTL").asFloat(), 591.25);
    EXPECT_EQ(form->cekb.FieldByName("TUTAR").asFloat(), 20);
}

TEST_F(CekTest, LineFieldRules)
{
    yeni("52", {{"KODU", "C1"}});
    DataSet& h = form->cekh;
    h.Append();
    EXPECT_EQ(h.FieldByName("FIRCEK").asString(), "H");
    EXPECT_EQ(h.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(h.FieldByName("VADE").asDateTime(), day(2024, 3, 15));
    h.FieldByName("FIRCEK").setValue("e");
    // A small letter is accepted and stored as a capital.
    EXPECT_EQ(h.FieldByName("FIRCEK").asString(), "E");
    dialogs.clear();
    // A wrong letter shows its message and then throws, so the assignment never completes and the
    // field keeps its earlier "E". The unknown bank code below behaves the same way.
    EXPECT_THROW(h.FieldByName("FIRCEK").setValue("X"), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Firma çeki alanına \"E\",\"H\" giriniz veya boş geçiniz"});
    EXPECT_EQ(h.FieldByName("FIRCEK").asString(), "E");
    // A bank code brings the bank card's name, branch, account and currency.
    h.FieldByName("BKODU").setValue("B2");
    EXPECT_EQ(h.FieldByName("BANKA").asString() + u'|' + h.FieldByName("HESAPNO").asString() + u'|'
                  + h.FieldByName("DOVKOD").asString(),
              "Garanti|TR02|TL");
    dialogs.clear();
    dialogs.answer(mrNo);
    EXPECT_THROW(h.FieldByName("BKODU").setValue("XX"), SilentAbort);
    EXPECT_EQ(h.FieldByName("BKODU").asString(), "B2");
    // Typed keys reach the bank column only on the firm's own cheque.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // The handler answers true when it swallows the key. The same key on BKODU passes for "E" and
    // is swallowed for "H", while other columns stay open to typing.
    EXPECT_FALSE(form->DBGrid2KeyPress("BKODU", &key));
    h.FieldByName("FIRCEK").setValue("H");
    EXPECT_TRUE(form->DBGrid2KeyPress("BKODU", &key));
    EXPECT_FALSE(form->DBGrid2KeyPress("BORCLU", &key));
}

// An entry slip whose cheques are typed into the grid with the keys.
TEST_F(CekTest, ChequesTypedIntoTheGridWithTheKeysAreSaved)
{
    yeni("51", {{"KODU", "C1"}});
    form->resize(1000, 600);
    // The window has to be shown and large enough for the grid to take keys and open its cell
    // editors.
    form->show();
    DataGrid& g = *form->DBGrid2;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"BORCLU", "Borçlu A"}, {"BANKA", "Akbank"}, {"CEKNO", "C-1"}, {"TUTAR", "1000"}}));
    // The bank code takes no typing on a customer's cheque.
    ASSERT_TRUE(vx::testing::tabToCell(g, "BKODU"));
    // No editor may open for the swallowed key; an open one would let the user type a bank code
    // that belongs only to the firm's own cheques.
    QTest::keyClick(g.view(), Qt::Key_X);
    EXPECT_EQ(g.cellEditor(), nullptr);
    // The amount is typed with a decimal comma and must reach the table as 250.5, making the
    // slip's total 1250.5.
    ASSERT_TRUE(vx::testing::typeLine(g, {{"BORCLU", "Borçlu B"}, {"BANKA", "Yapı"}, {"CEKNO", "C-2"}, {"TUTAR", "250,5"}}));
    vx::testing::shotWhenAsked(*form, "typed-cheque-slip");
    EXPECT_EQ(kaydet(), QStringList{});
    // The card CEKM holds what the cheque is, the movement CEKH where it stands, so a typed line
    // is complete only when both rows exist and join.
    EXPECT_EQ(rows("SELECT M.BORCLU, M.BANKA, M.CEKNO, M.TUTAR, H.DURUM FROM CEKH H JOIN CEKM M ON M.EREFNO=H.EREFNO "
                   "WHERE H.BOREFNO=:B ORDER BY M.CEKNO",
                   {{"B", borefno()}}),
              (QStringList{"Borçlu A|Akbank|C-1|1000|PO", "Borçlu B|Yapı|C-2|250.5|PO"}));
    EXPECT_DOUBLE_EQ(value("SELECT TUTAR FROM CEKB WHERE BOREFNO=:B", {{"B", borefno()}}).toDouble(), 1250.5);
}

TEST_F(CekTest, ALongDescriptionIsCutForEachTarget)
{
    const QString uzun(300, u'x');
    // The limit covers the whole text, prefix included: 255 characters for account and bank
    // postings, 50 for the cash box, whose shorter form the last argument selects.
    const QString hesap = cekHareketAciklamasi(12, "57", uzun, false);
    EXPECT_EQ(hesap.size(), 255);
    EXPECT_TRUE(hesap.startsWith("Bordro No: 12, Bankada tahsil xxx"));
    const QString kasa = cekHareketAciklamasi(12, "56", uzun, true);
    EXPECT_EQ(kasa.size(), 50);
    EXPECT_TRUE(kasa.startsWith("B.No: 12, Portföyden tahsil xxx"));
    for (const char* kind : {"51", "57", "56"}) {
        SCOPED_TRACE(kind);
        yeni(kind, {{"KODU", QLatin1String(kind) == QLatin1String("51") ? "C1" : ""},
                    {"BKODU", QLatin1String(kind) == QLatin1String("57") ? "B1" : ""},
                    {"ACIKLAMA", uzun}});
        if (QLatin1String(kind) == QLatin1String("51")) musteriCeki();
        else firmaCeki();
        ASSERT_EQ(kaydet(), QStringList{});
    }
    // No condition is needed: the three slips post to three different tables, so each holds a
    // single row.
    EXPECT_EQ(value("SELECT CACIKLAMA FROM CARIHAR").toString().size(), 255);
    EXPECT_EQ(value("SELECT ACIKLAMA FROM BANKAH").toString().size(), 255);
    EXPECT_EQ(value("SELECT CACIKLAMA FROM KASAH").toString().size(), 50);
}

// --- Re-save -------------------------------------------------------------------------------

TEST_F(CekTest, AReSavedSlipKeepsOnePostingPerTargetAndItsMovementNumbers)
{
    yeni("52", {{"KODU", "C1"}});
    firmaCeki(400);
    firmaCeki(600);
    ASSERT_EQ(kaydet(), QStringList{});
    const double no = borefno();
    const double crefno = form->cekb.FieldByName("CREFNO").asFloat();
    // Taken before the second save so that the movement number of the surviving line can be
    // compared, not just its content.
    const QStringList hareketler = rows("SELECT EHREFNO, EREFNO, DURUM FROM CEKH ORDER BY EHREFNO");
    ASSERT_EQ(hareketler.size(), 2);
    // Edit again: the description changes, one line goes.
    form->btnedit->click();
    ASSERT_EQ(form->cekb.State(), DataSetState::Edit);
    form->cekb.FieldByName("ACIKLAMA").setValue("ikinci");
    // The cursor goes to the line of 600, so the line of 400 is the one whose movement must keep
    // its number.
    form->cekh.Last();
    form->SatirIptal->click();
    ASSERT_EQ(kaydet(), QStringList{});
    // The posting is rewritten under its old number, with the amount dropping from 1000 to 400. A
    // new number would break links to the movement and could leave the old row behind.
    EXPECT_EQ(form->cekb.FieldByName("CREFNO").asFloat(), crefno);
    EXPECT_EQ(rows("SELECT CREFNO, TUTAR, CACIKLAMA FROM CARIHAR"),
              QStringList{QStringLiteral("%1|400|Bordro No: %2, Cari hesaba çıkış ikinci").arg(qint64(crefno)).arg(qint64(no))});
    EXPECT_EQ(rows("SELECT EHREFNO, EREFNO, DURUM FROM CEKH ORDER BY EHREFNO"), QStringList{hareketler[0]});
    // The card of the line taken off has no movement left and is gone.
    EXPECT_EQ(count("CEKM"), 1);
    // Saved twice: the insert copy once, the update copy once.
    EXPECT_EQ(rows("SELECT LOGTIP FROM CEKB_LOG ORDER BY LOGREFNO"), (QStringList{"I", "U"}));
    EXPECT_EQ(form->cekh.RecordCount(), 1);
}

// --- Moving cheques ------------------------------------------------------------------------

TEST_F(CekTest, AnEndorsementMovesAPortfolioChequeAndLocksTheEntrySlipsParty)
{
    const double entry = giris({1000, 2000});
    const QList<double> cards = kartlar(entry);
    yeni("52", {{"KODU", "C2"}});
    // Adds a cheque already in the portfolio by its card number. The line refers to the existing
    // card, whereas firmaCeki below creates a new one.
    form->addCardLine(cards[0]);
    firmaCeki(300);
    ASSERT_EQ(kaydet(), QStringList{});
    const double endorsement = borefno();
    EXPECT_EQ(sonDurum(cards[0]), "CI");
    EXPECT_EQ(sonDurum(cards[1]), "PO");
    // The endorsement posts the sum of the moved and the new cheque, 1000 + 300 = 1300, in one
    // row; the entry's row of 3000 is untouched.
    EXPECT_EQ(rows("SELECT KODU, BA, TUTAR FROM CARIHAR ORDER BY CREFNO"), (QStringList{"C1|A|3000", "C2|B|1300"}));
    // The entry slip now shows its party locked and the moved line's money read-only.
    delete form.data();
    form = cekAc(byField("BOREFNO", qint64(entry)));
    form->qry->First();
    form->DBGrid1DblClick();
    ASSERT_EQ(form->cekb.State(), DataSetState::Edit);
    QWidget* party = nullptr;
    for (auto* e : form->GirisPaneli->findChildren<TQDXDBComEdit5*>())
        if (e->dataField() == QLatin1String("KODU")) party = e;
    ASSERT_TRUE(party);
    // One moved cheque is enough to lock the party for the whole slip, although the second cheque
    // is still in the portfolio.
    EXPECT_FALSE(party->isEnabled());
    EXPECT_EQ(form->windowTitle(), "Giriş");
    EXPECT_TRUE(form->btnyeni->isHidden());
    form->cekh.First();
    EXPECT_EQ(form->cekh.FieldByName("EREFNO").asFloat(), cards[0]);
    // The read-only flag follows the current line, so it has to be tested again after each move of
    // the cursor.
    EXPECT_TRUE(form->cekh.FieldByName("TUTAR").ReadOnly);
    form->cekh.Next();
    EXPECT_FALSE(form->cekh.FieldByName("TUTAR").ReadOnly);
    // The moved line cannot be taken off; the other can.
    form->cekh.First();
    dialogs.clear();
    form->SatirIptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Çek işlem görmüş, iptal edilemez"});
    EXPECT_EQ(form->cekh.RecordCount(), 2);
    form->btncancel->click();
    EXPECT_GT(endorsement, entry);
}

TEST_F(CekTest, APickedChequeMovedByAnotherSlipSinceIsRefusedAndNothingIsWritten)
{
    const double entry = giris({1000});
    const double card = kartlar(entry)[0];
    yeni("52", {{"KODU", "C2"}});
    form->addCardLine(card);
    // Meanwhile another slip sends the cheque to the bank.
    {
        // Plays the other user by calling the write functions directly. The block ends the
        // transaction before the form's save starts its own.
        Transaction t(db());
        CekBordro b;
        b.BOREFNO = 500;
        b.ISLEMTUR = "53";
        b.TARIH = day(2024, 3, 15);
        b.BKODU = "B1";
        b.DOVKOD = "TL";
        CekSatiri s;
        s.EREFNO = card;
        s.TUTAR = 1000;
        s.DOVKOD = "TL";
        s.FIRCEK = "H";
        s.VADE = day(2024, 4, 15);
        b.satirlar << s;
        cekBordroYaz(db(), b, true, "TL", 2);
        // cekBordroYaz writes the lines and postings but not the slip's header row, so the test
        // adds it before committing.
        insert("CEKB", {{"BOREFNO", 500}, {"ISLEMTUR", "53"}, {"BKODU", "B1"}, {"TARIH", day(2024, 3, 15)}});
        t.commit();
    }
    // Counted after the other slip's commit and before the form's save, so any difference is the
    // refused save's doing.
    const int cards = count("CEKM"), moves = count("CEKH"), accounts = count("CARIHAR");
    EXPECT_EQ(kaydet(), (QStringList{cekYeriDegistiMesaji(card), kFailed}));
    EXPECT_EQ(count("CEKM"), cards);
    EXPECT_EQ(count("CEKH"), moves);
    EXPECT_EQ(count("CARIHAR"), accounts);
    EXPECT_EQ(count("CEKB"), 2);
    EXPECT_EQ(sonDurum(card), "TK");
}

TEST_F(CekTest, TwoUsersSavingOnePortfolioChequeAtOnceMoveItOnce)
{
    const double entry = giris({1000});
    const double card = kartlar(entry)[0];
    delete form.data();
    QString refused[2];
    // Failures are carried out of the threads as text and checked after the join, in the test's
    // own thread.
    std::string errors[2];
    bool saved[2] = {false, false};
    // Holds each thread until both have connected and filled their slip, so that the two
    // transactions overlap as closely as possible.
    std::latch ready(2);
    std::vector<std::thread> threads;
    for (int u = 0; u < 2; ++u) {
        threads.emplace_back([&, u]() {
            try {
                // Each thread has a connection of its own; the two transactions could not compete
                // on a shared one.
                auto conn = firm.connect();
                CekBordro b;
                b.BOREFNO = 700 + u;
                b.ISLEMTUR = "52";
                b.TARIH = day(2024, 3, 15);
                b.KODU = u == 0 ? "C1" : "C2";
                b.DOVKOD = "TL";
                CekSatiri s;
                s.EREFNO = card;
                s.TUTAR = 1000;
                s.DOVKOD = "TL";
                s.FIRCEK = "H";
                s.VADE = day(2024, 4, 15);
                b.satirlar << s;
                ready.arrive_and_wait();
                Transaction t(*conn);
                try {
                    cekBordroYaz(*conn, b, true, "TL", 2);
                    // The header comes after cekBordroYaz because that call supplies CREFNO, the
                    // number of the account posting it made.
                    conn->exec("INSERT INTO CEKB (BOREFNO, ISLEMTUR, KODU, TARIH, CREFNO) VALUES (:B, '52', :K, :T, :C)",
                               {{"B", b.BOREFNO}, {"K", b.KODU}, {"T", b.TARIH}, {"C", b.CREFNO}});
                    cekBordroYazildi(*conn, b, false, {});
                    t.commit();
                    saved[u] = true;
                } catch (const SaveRefused& r) {
                    // Leaving the inner block without a commit drops the loser's transaction, so
                    // none of its rows may show in the counts below.
                    refused[u] = r.text();
                }
            } catch (const std::exception& e) {
                errors[u] = e.what();
            }
        });
    }
    for (auto& t : threads) t.join();
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");
    // Exactly one must win, but which one depends on timing, so the later checks take the winner
    // from the flags.
    ASSERT_NE(saved[0], saved[1]);
    const int loser = saved[0] ? 1 : 0;
    EXPECT_EQ(refused[loser], cekYeriDegistiMesaji(card));
    EXPECT_EQ(count("CEKB"), 2); // the entry and the winner
    EXPECT_EQ(rows("SELECT DURUM FROM CEKH ORDER BY EHREFNO"), (QStringList{"PO", "CI"}));
    EXPECT_EQ(rows("SELECT KODU, BA FROM CARIHAR ORDER BY CREFNO"),
              (QStringList{"C1|A", QStringLiteral("%1|B").arg(saved[0] ? "C1" : "C2")}));
}

// --- Deletes -------------------------------------------------------------------------------

TEST_F(CekTest, DeletingAnUnmovedEntrySlipRemovesItsCardsMovementsAndPosting)
{
    const double entry = giris({1000, 500});
    ASSERT_EQ(count("CEKM"), 2);
    dialogs.clear();
    dialogs.answer(mrYes);
    // giris leaves the saved slip open in the form, so the delete button acts on it without
    // reopening.
    form->btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu kaydı silmek istediğinizden emin misiniz?"});
    EXPECT_EQ(count("CEKB") + count("CEKH") + count("CEKM") + count("CARIHAR"), 0);
    EXPECT_EQ(rows("SELECT LOGTIP FROM CEKB_LOG ORDER BY LOGREFNO"), (QStringList{"I", "D"}));
    EXPECT_EQ(rows("SELECT TIP, XWHERE FROM LOGBILGI WHERE DOSYA='CEKB'"),
              QStringList{QStringLiteral("D|OLDBOREFNO=%1").arg(qint64(entry))});
    EXPECT_TRUE(value("SELECT BILGI FROM LOGBILGI").toString().startsWith(",Müş.K: C1,Ban.K: ,Tarih: 15.03.2024,Tutar: "));
    // The record lock must be released along with the slip; a lock left behind would refer to a
    // slip that no longer exists.
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(CekTest, DeletingAnEndorsementRestoresThePortfolioAndRemovesTheOwnChequeItIssued)
{
    const double entry = giris({1000});
    const double card = kartlar(entry)[0];
    yeni("52", {{"KODU", "C2"}});
    form->addCardLine(card);
    firmaCeki(300);
    ASSERT_EQ(kaydet(), QStringList{});
    ASSERT_EQ(count("CEKM"), 2);
    dialogs.clear();
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(count("CEKB"), 1);
    EXPECT_EQ(sonDurum(card), "PO");
    // The two cards part ways: the picked one was issued by the entry slip and falls back to it,
    // while the firm's own cheque had its sole movement here and goes with the slip.
    EXPECT_EQ(rows("SELECT EREFNO FROM CEKM"), QStringList{QString::number(qint64(card))});
    EXPECT_EQ(rows("SELECT KODU, BA FROM CARIHAR"), QStringList{"C1|A"});
}

TEST_F(CekTest, ASlipWhoseChequeMovedLaterCannotBeDeletedAndNothingChanges)
{
    const double entry = giris({1000});
    const double card = kartlar(entry)[0];
    yeni("53", {{"BKODU", "B1"}});
    form->addCardLine(card);
    ASSERT_EQ(kaydet(), QStringList{});
    delete form.data();
    form = cekAc(byField("BOREFNO", qint64(entry)));
    form->qry->First();
    form->DBGrid1DblClick();
    ASSERT_EQ(form->cekb.State(), DataSetState::Edit);
    // Full rows are kept, not just a count, so that a delete that removed and rewrote movements
    // would be noticed.
    const QStringList before = rows("SELECT EHREFNO, EREFNO, BOREFNO, DURUM FROM CEKH ORDER BY EHREFNO");
    dialogs.clear();
    dialogs.answer(mrYes);
    form->btniptal->click();
    // The question is asked first and the check for later movements runs after the yes, so both
    // texts appear.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Bu kaydı silmek istediğinizden emin misiniz?", "Çek işlem görmüş, iptal edilemez"}));
    EXPECT_EQ(rows("SELECT EHREFNO, EREFNO, BOREFNO, DURUM FROM CEKH ORDER BY EHREFNO"), before);
    EXPECT_EQ(count("CEKB"), 2);
    // One row, from the entry: kind 53 posts no money.
    EXPECT_EQ(count("CARIHAR"), 1);
    EXPECT_EQ(count("CEKB_LOG"), 2); // the two inserts, no delete copy
    form->btncancel->click();
    EXPECT_EQ(count("YKILIT"), 0);
}

// --- Opening -------------------------------------------------------------------------------

TEST_F(CekTest, TheSlipListAndTheOpenersByAccountMovementAndSlipNumber)
{
    const double entry = giris({1000});
    const double crefno = form->cekb.FieldByName("CREFNO").asFloat();
    delete form.data();
    dialogs.clear();
    // The account movement list opens the slip that posted the movement.
    openDeclaredForm("Tfcek", {.filtre = "CREFNO=:CREFNO", .parametreler = {{"CREFNO", crefno}}});
    form = shown<Tfcek>();
    ASSERT_TRUE(form);
    EXPECT_EQ(dialogs.texts(), QStringList{});
    ASSERT_EQ(form->qry->RecordCount(), 1);
    EXPECT_EQ(form->qry->FieldByName("BOREFNO").asFloat(), entry);
    EXPECT_EQ(form->ModulKodu, "M_CEK_ESKI_BORDRO");
    form->DBGrid1DblClick();
    EXPECT_EQ(form->windowTitle(), "Giriş");
    EXPECT_EQ(form->cekh.RecordCount(), 1);
    delete form.data();
    // A number that no slip has opens the form with an empty list and not an error.
    openDeclaredForm("Tfcek", {.filtre = "BOREFNO=:BOREFNO", .parametreler = {{"BOREFNO", entry + 1}}});
    form = shown<Tfcek>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->qry->RecordCount(), 0);
}

// --- Printing ------------------------------------------------------------------------------

TEST_F(CekTest, TheSlipPrintsAndOpensItsDesignWithItsPartyByKind)
{
    const double entry = giris({1000});
    const double card = kartlar(entry)[0];
    yeni("52", {{"KODU", "C2"}, {"EVRAK", "CR-41"}});
    form->addCardLine(card);
    firmaCeki(300);
    ASSERT_EQ(kaydet(), QStringList{});
    EXPECT_EQ(form->BordroYazdir1->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(form->BordroDizayn1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    QString printed;
    // These handlers take the user's place in the modal windows: the first picks output "E" and
    // confirms, the second runs when the text preview opens.
    dialogs.onModal("Tfprintsor", [] {
        fprintsor->Secim = QStringLiteral("E");
        return int(mrOk);
    });
    dialogs.onModal("Tfekryaz", [&] {
        // The text is copied while the preview exists. Collapsing the blanks makes the checks
        // below independent of column padding.
        printed = fekryaz->Memo1->toPlainText().simplified();
        return int(mrOk);
    });
    dialogs.clear();
    form->BordroYazdir1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_TRUE(printed.contains(QStringLiteral("ÇEK/SENET BORDROSU %1").arg(qint64(borefno())))) << printed.toStdString();
    EXPECT_TRUE(printed.contains("C2 Satıcı AŞ")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("C-1")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("F-1")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("CR-41")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Adet : 2")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Toplam: 1.300,00 TL")) << printed.toStdString();
    // 1000 due in 31 days and 300 due in 47 days give 45100 / 1300 = 34.69, cut to 34 days after
    // 15 March.
    EXPECT_TRUE(printed.contains("Ort.Vade : 18.04.2024")) << printed.toStdString();
    // The design list gets the lines, the slip and the account; a bank kind the bank.
    std::vector<RaporListesiArgs> asked;
    // Replaces the design list for as long as "list" lives and records what the form asks for. The
    // vector is declared first so that it outlives the callback that refers to it.
    auto list = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) { asked.push_back(a); });
    form->BordroDizayn1->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].RKodu, "F_CEK1");
    EXPECT_EQ(asked[0].SecDiz, "F");
    EXPECT_EQ(asked[0].DetayData, &form->cekh);
    EXPECT_EQ(asked[0].MasterData, &form->cekb);
    EXPECT_EQ(asked[0].CariData, &form->kart);
    EXPECT_EQ(asked[0].KeyField, "KODU");
    EXPECT_EQ(asked[0].CariKod, "C2");
    yeni("57", {{"BKODU", "B2"}});
    // The slip is still unsaved here, so the design list takes the bank and its code from the open
    // form.
    form->BordroDizayn1->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].CariData, &form->banka);
    EXPECT_EQ(asked[1].KeyField, "BKODU");
    EXPECT_EQ(asked[1].CariKod, "B2");
    // Kinds without a party print nothing and open no design.
    yeni("63");
    form->BordroDizayn1->trigger();
    dialogs.clear();
    form->BordroYazdir1->trigger();
    // Still the two earlier requests: the kind without a party returns before reaching the design
    // list, and the print ends without a message.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

} // namespace
