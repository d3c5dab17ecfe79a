// The service contract: visit generation, the save's checks, the system cards' contract dates,
// the delete, and the contract's outputs.
#include "service/btakip.h"

#include "accounts/odemepln2.h"
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/worddocument.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "core/u4genel.h"
#include "accounts/sublist.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "reporting/formyazdir.h"
#include "reporting/printsor.h"
#include "service/arz_b.h"
#include "reporting/tests/pdftext.h"
#include "service/btakipoto.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "service/tests/printers.h"
#include "testing/formcleanup.h"

#include <QHeaderView>
#include <QTableView>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include "testing/linekeys.h"
#include "testing/formopening.h"

#include <stdexcept>

using namespace vx;
using vx::testing::day;

namespace {

// A test gets its form from yeni(), goster() or open(), fills it through sistem() and ziyaret(),
// and saves with kaydet(), which returns the messages. These helpers write into the form's
// datasets, so their rows reach the database with the save; rows(), value() and count() then read
// the database itself. Tests that need a stored contract start with kayitli().
class BtakipTest : public vx::testing::BusinessTest {
protected:
    BtakipTest()
        : BusinessTest(vx::testing::serviceTables() + QStringList{"GORUSMELER", "UYARI", "ODEMEPLNM", "ODEMEPLNH",
                                                                  "ODEMESEKLI", "STKFIS", "SERVIS"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0900','0901','0902','0066')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_BTAKIPM','L_BTAKIPH','L_BTAKIPMGH','L_GORUSMELER','F_BAK1',"
                                       "'R_BAKIMTAKIPLIST','L_ODEMEPLNM','L_ODEMEPLNH')");
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("TL");
        registerServiceForms();
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}, {"EMAIL", "bir@ornek.com"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "İkinci A.Ş."}});
        // The systems of C1 differ in number and MOD, so a test can see which card a covered row
        // was filled from. S9 below belongs to C2 and serves as the system that C1 may not use.
        for (const char* s : {"S1", "S2", "S3"})
            insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", s}, {"MARKA", "Baca"}, {"MOD", QStringLiteral("M-") + s}});
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S9"}});
        for (const char* c : {"TL", "USD"}) insert("DOVIZ", {{"DOVKOD", c}, {"DOVADI", c}});
        // These two codes are what the save writes into DURUM of the system cards: SOZ for a
        // system the contract covers, UCR for one without a contract. The expectations on
        // sistemDurumu() rest on them.
        param("SISBAKKOD", "SOZ");
        param("SISUCRKOD", "UCR");
    }
    ~BtakipTest() override
    {
        // The windows go first, while the seams a test may have set are still in place;
        // resetSeams() comes after them.
        vx::testing::deleteWindows<Tfbtakip>();
        vx::testing::deleteWindows<Tfodemepln2>();
        resetSeams();
    }

    Tfbtakip* open(const QString& tur = "B", const QString& filtre = {}, const QString& liste = {})
    {
        Tfbtakip* f = btakipAc(false, filtre, tur, liste);
        EXPECT_TRUE(f);
        return f;
    }
    // A new contract of the customer over the period, on the entry page.
    Tfbtakip* yeni(const QString& kodu = "C1", const QDateTime& bas = day(2024, 1, 15),
                   const QDateTime& bit = day(2024, 7, 15), const QString& tur = "B")
    {
        Tfbtakip* f = open(tur);
        f->btnyeni->click();
        EXPECT_EQ(f->btakipm.State(), DataSetState::Insert);
        set(*f, "KODU", kodu);
        set(*f, "BASTAR", bas);
        set(*f, "BITTAR", bit);
        return f;
    }
    // One contract opened alone, on its entry page.
    Tfbtakip* goster(double no, bool duzenle = true)
    {
        // The list argument "1" opens the contract alone on its entry page. The edit button is
        // clicked just when the form is still browsing, and duzenle = false leaves the contract in
        // view for tests that print it.
        Tfbtakip* f = open("B", QStringLiteral("BTAKIPMNO=%1").arg(no), "1");
        if (duzenle && f->btakipm.State() == DataSetState::Browse) f->btnedit->click();
        return f;
    }
    static void set(Tfbtakip& f, const char* field, const QVariant& v)
    {
        f.btakipm.FieldByName(QLatin1String(field)).setValue(v);
    }
    static void sistem(Tfbtakip& f, const QString& sisno, double tutar = 0)
    {
        f.tmpSistem.Append();
        f.tmpSistem.FieldByName("SISNO").setValue(sisno);
        // A zero amount leaves TUTAR untouched, as if the user had not typed in that column.
        if (tutar != 0) f.tmpSistem.FieldByName("TUTAR").setValue(tutar);
        f.tmpSistem.Post();
    }
    static void ziyaret(Tfbtakip& f, const QDateTime& t, const QString& sisno = {})
    {
        f.btakiph.Append();
        f.btakiph.FieldByName("BAKTAR").setValue(t);
        // The default empty SISNO makes a visit that is tied to no system.
        f.btakiph.FieldByName("SISNO").setValue(sisno);
        f.btakiph.Post();
    }
    // The save; the messages it showed.
    QStringList kaydet(Tfbtakip& f)
    {
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    // The generator with a period, unit and choice; the messages shown.
    QStringList uret(Tfbtakip& f, const QString& peryot, const QString& birim, bool tum, const QString& sisno = {})
    {
        // Clearing removes the messages shown so far but not the answers queued: tests queue mrYes
        // before they call this and the question still receives it.
        dialogs.clear();
        // The handler has to be in place before the menu entry is called, because that call runs
        // the dialog and comes back only when the dialog is finished. The result is read after the
        // OK click, so input the dialog refuses is passed on with the dialog's own result.
        dialogs.onModal("Tfbtakipoto", [=] {
            fbtakipoto->Edit3->setText(peryot);
            fbtakipoto->Edit4->setText(birim);
            (tum ? fbtakipoto->rbTumSistemler : fbtakipoto->rbTekSistem)->setChecked(true);
            fbtakipoto->edtSisNo->setText(sisno);
            fbtakipoto->btnTamamClick();
            return fbtakipoto->result();
        });
        f.OtomatikBakim1Click();
        return dialogs.texts();
    }
    // The visits in hand, "dd.MM.yyyy SISNO" in their order.
    static QStringList ziyaretler(Tfbtakip& f)
    {
        QStringList out;
        DataSet& d = f.btakiph;
        // Rows are read by index, so the current row of the form stays where it was. A visit
        // without a system would end in a blank, which trimmed() takes off: "15.01.2024 " becomes
        // "15.01.2024".
        for (int r = 0; r < d.RecordCount(); ++r)
            out << (d.rowValue(r, d.FieldByName("BAKTAR")).toDateTime().toString("dd.MM.yyyy") + u' '
                    + d.rowValue(r, d.FieldByName("SISNO")).toString())
                       .trimmed();
        return out;
    }
    // The customer's system cards, "SISNO|SOZBAST|SOZBITT|DURUM", the dates as days.
    QStringList sistemDurumu(const QString& kodu = "C1")
    {
        Query q(db(), "select SISNO, SOZBAST, SOZBITT, DURUM from TEKNIKT where KODU=:K order by SISNO");
        q.bind("K", kodu);
        q.exec();
        QStringList out;
        // NULL is spelled out so that a date that was cleared cannot be mistaken for an empty
        // text.
        const auto tarih = [](const QVariant& v) { return v.isNull() ? QString("NULL") : v.toDateTime().toString("dd.MM.yyyy"); };
        while (q.next())
            out << QStringList{q.text("SISNO"), tarih(q.value("SOZBAST")), tarih(q.value("SOZBITT")),
                               q.value("DURUM").isNull() ? QString("NULL") : q.text("DURUM")}
                       .join(u'|');
        return out;
    }
    static QString gun(int y, int m, int d) { return QDate(y, m, d).toString("dd.MM.yyyy"); }
    // A saved contract of C1 over 2024 covering S1 and S2 with a visit each; its number.
    double kayitli(const QDateTime& bas = day(2024, 1, 1), const QDateTime& bit = day(2024, 12, 31))
    {
        // The period has to contain 1 March and 1 April 2024, the dates of the two visits. Both
        // visits belong to covered systems, so the save is expected to show no message at all. The
        // form is deleted afterwards, and a later goster() reads the contract back from the
        // database.
        Tfbtakip* f = yeni("C1", bas, bit);
        sistem(*f, "S1", 100);
        sistem(*f, "S2", 50);
        ziyaret(*f, day(2024, 3, 1), "S1");
        ziyaret(*f, day(2024, 4, 1), "S2");
        EXPECT_EQ(kaydet(*f), QStringList{});
        const double no = f->btakipm.FieldByName("BTAKIPMNO").asFloat();
        delete f;
        return no;
    }
    // A trigger that fails every update of TEKNIKT (the last step of the save and the delete).
    void tekniktBozuk(bool on)
    {
        // Call this with true only after the contract is stored, since the save in kayitli()
        // updates TEKNIKT too. Because the trigger hits the last step, the earlier writes have
        // already been made when it fires, which is what makes it a test of the rollback.
        QSqlQuery raw(db().handle());
        // PostgreSQL needs a separate function for the trigger, and the trigger must be dropped
        // before the function it depends on. The other branch uses the SQLite form, where
        // RAISE(ABORT) sits in the trigger body.
        if (db().engine() == Engine::PostgreSQL) {
            if (on) {
                ASSERT_TRUE(raw.exec("CREATE FUNCTION teknikt_bozuk() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'bozuk'; "
                                     "END $$ LANGUAGE plpgsql"))
                    << raw.lastError().text().toStdString();
                ASSERT_TRUE(raw.exec("CREATE TRIGGER teknikt_bozuk BEFORE UPDATE ON TEKNIKT FOR EACH ROW EXECUTE FUNCTION "
                                     "teknikt_bozuk()"));
            } else {
                ASSERT_TRUE(raw.exec("DROP TRIGGER teknikt_bozuk ON TEKNIKT"));
                ASSERT_TRUE(raw.exec("DROP FUNCTION teknikt_bozuk()"));
            }
        } else if (on) {
            ASSERT_TRUE(raw.exec("CREATE TRIGGER teknikt_bozuk BEFORE UPDATE ON TEKNIKT BEGIN SELECT RAISE(ABORT, 'bozuk'); END"))
                << raw.lastError().text().toStdString();
        } else {
            ASSERT_TRUE(raw.exec("DROP TRIGGER teknikt_bozuk"));
        }
    }
    // The four tables a save or a delete changes, as text.
    QStringList dortTablo()
    {
        // Two snapshots compare equal only if the listed columns are the same row by row. The
        // record numbers are part of them, so rows deleted and written again under new numbers
        // would show as a change.
        QStringList out;
        out << rows("select BTAKIPMNO, KODU, BASTAR, BITTAR, TUTAR, KAPALI from BTAKIPM order by BTAKIPMNO");
        out << rows("select BTAKIPMGHNO, BTAKIPMNO, KODU, SISNO, TUTAR from BTAKIPMGH order by BTAKIPMGHNO");
        out << rows("select BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR from BTAKIPH order by BTAKIPHNO");
        out << sistemDurumu();
        return out;
    }
};

// --- Visit generation -------------------------------------------------------------------

TEST(BakimTarihleri, DatesFromTheStartUntilTheEnd)
{
    // In the 31 January case each date is counted from the start and not from the date before it:
    // two months after 31 January is 31 March, while one month after 29 February would be 29
    // March. The end is exclusive: from 1 January in steps of 10 days, 21 January is dropped when
    // it is the end date, yet 31 January is kept when the end is 1 February.
    const struct {
        const char* name;
        QDateTime bas, bit;
        int peryot;
        char birim;
        QStringList dates;
    } cases[] = {
        {"15 January to 15 July monthly", day(2024, 1, 15), day(2024, 7, 15), 1, 'A',
         {"15.01.2024", "15.02.2024", "15.03.2024", "15.04.2024", "15.05.2024", "15.06.2024"}},
        {"31 January monthly: month ends, counted from the start", day(2024, 1, 31), day(2024, 6, 1), 1, 'A',
         {"31.01.2024", "29.02.2024", "31.03.2024", "30.04.2024", "31.05.2024"}},
        {"every two months", day(2023, 12, 31), day(2024, 7, 1), 2, 'A', {"31.12.2023", "29.02.2024", "30.04.2024", "30.06.2024"}},
        {"every 10 days", day(2024, 1, 1), day(2024, 2, 1), 10, 'G', {"01.01.2024", "11.01.2024", "21.01.2024", "31.01.2024"}},
        {"the end date gets none", day(2024, 1, 1), day(2024, 1, 21), 10, 'G', {"01.01.2024", "11.01.2024"}},
        {"unit in lower case", day(2024, 1, 1), day(2024, 3, 1), 1, 'a', {"01.01.2024", "01.02.2024"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        for (const QDateTime& t : bakimTarihleri(c.bas, c.bit, c.peryot, QChar(c.birim))) got << t.toString("dd.MM.yyyy");
        EXPECT_EQ(got, c.dates);
    }
}

// The generator on the form: one system, all systems (also those not saved yet), none covered.
TEST_F(BtakipTest, GeneratorAddsVisitsOfOneOrAllSystems)
{
    // The contract of yeni() runs from 15 January to 15 July 2024. A step of three months gives 15
    // January and 15 April, and 15 July falls away as the end date. A step of 60 days gives 15
    // January, 15 March, 14 May and 13 July, because 2024 has a 29 February. For all systems the
    // visits follow the order in which the systems were entered, S2 before S1 here.
    const struct {
        const char* name;
        QStringList sistemler;
        QStringList onceki; // visits in hand before
        QString peryot, birim;
        bool tum;
        QString sisno;
        QStringList texts, visits;
    } cases[] = {
        {"one system beside the visits in hand", {"S1"}, {"S2"}, "1", "A", false, "S1", {},
         {"01.02.2024 S2", "15.01.2024 S1", "15.02.2024 S1", "15.03.2024 S1", "15.04.2024 S1", "15.05.2024 S1",
          "15.06.2024 S1"}},
        {"one system left blank: visits tied to none", {}, {}, "2", "A", false, "", {},
         {"15.01.2024", "15.03.2024", "15.05.2024"}},
        {"all systems replace the visits, in the systems' order", {"S2", "S1"}, {"S3"}, "3", "A", true, "",
         {"Mevcut satırlar silinip sözleşme kapsamındaki tüm sistemler eklenecektir. Emin misiniz?"},
         {"15.01.2024 S2", "15.04.2024 S2", "15.01.2024 S1", "15.04.2024 S1"}},
        {"all systems without covered systems: none left", {}, {"S3"}, "1", "A", true, "",
         {"Mevcut satırlar silinip sözleşme kapsamındaki tüm sistemler eklenecektir. Emin misiniz?"}, {}},
        {"days", {}, {}, "60", "G", false, "S3", {}, {"15.01.2024 S3", "15.03.2024 S3", "14.05.2024 S3", "13.07.2024 S3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tfbtakip* f = yeni();
        for (const QString& s : c.sistemler) sistem(*f, s);
        for (const QString& s : c.onceki) ziyaret(*f, day(2024, 2, 1), s);
        // Just the choice of all systems asks a question, because it deletes the visits in hand.
        // An answer queued for the other cases would be left over for a later dialog.
        if (c.tum) dialogs.answer(mrYes);
        EXPECT_EQ(uret(*f, c.peryot, c.birim, c.tum, c.sisno), c.texts);
        EXPECT_EQ(ziyaretler(*f), c.visits);
        // Nothing is written until the contract is saved.
        EXPECT_EQ(count("BTAKIPH"), 0);
        delete f;
    }
}

// A visit that cannot be added ends its system with the date named; the next system goes on.
TEST_F(BtakipTest, AVisitThatCannotBeAddedEndsItsSystem)
{
    Tfbtakip* f = yeni("C1", day(2024, 1, 1), day(2024, 4, 1));
    sistem(*f, "S1");
    sistem(*f, "S2");
    // The second visit of S1 is refused by its row rule.
    f->btakiph.BeforePost = [](DataSet& d) {
        if (d.FieldByName("SISNO").asString() == "S1" && d.FieldByName("BAKTAR").asDateTime() == day(2024, 2, 1))
            throw std::runtime_error("refused");
    };
    dialogs.answer(mrYes);
    const QStringList texts = uret(*f, "1", "A", true);
    // Text 0 is the question about replacing the visits, so the refusal is text 1. The wording of
    // the exception is not shown; the message names the date instead.
    EXPECT_EQ(texts.value(1), "01.02.2024 bakım tarihi önceden tanımlanmış");
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(ziyaretler(*f), (QStringList{"01.01.2024 S1", "01.01.2024 S2", "01.02.2024 S2", "01.03.2024 S2"}));
}

TEST_F(BtakipTest, GeneratorChecksItsInput)
{
    // open() with a click on the new button is used in place of yeni(), because yeni() would fill
    // in the dates whose absence is checked first.
    Tfbtakip* f = open();
    f->btnyeni->click();
    set(*f, "KODU", "C1");
    EXPECT_EQ(uret(*f, "1", "A", false), QStringList{"Başlangıç ve/veya bitiş tarihi girilmemiş"});
    set(*f, "BASTAR", day(2024, 5, 1));
    set(*f, "BITTAR", day(2024, 5, 1));
    // Equal dates are refused as well: the end has to be later than the start, not just not
    // earlier.
    EXPECT_EQ(uret(*f, "1", "A", false), QStringList{"Bitiş tarihi başlangıç tarihinden büyük olmalıdır"});
    set(*f, "BITTAR", day(2024, 9, 1));
    const QString okunamadi =
        "Lütfen girdiğiniz bilgileri kontrol ediniz.\r\n\r\nHatalı bilgi girilmiş veya boş geçilmiş hane var.";
    // "0" can be read as a number but lies outside 1 to 99, so it gets the message about the
    // range. An empty text and "x" cannot be read and share the general message. None of the four
    // may leave a visit behind.
    const struct {
        QString peryot, birim;
        QString text;
    } refused[] = {
        {"0", "A", "Lütfen peryodu 1 ile 99 arasında giriniz"},
        {"", "A", okunamadi},
        {"x", "A", okunamadi},
        {"3", "B", "Lütfen Ay/Gün hanesine 'A' veya 'G' giriniz"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text.toStdString());
        EXPECT_EQ(uret(*f, r.peryot, r.birim, false, "S1"), QStringList{r.text});
        EXPECT_EQ(f->btakiph.RecordCount(), 0);
    }
    // "Tüm Sistemler İçin" answered no: the dialog stays and nothing changes.
    ziyaret(*f, day(2024, 6, 1), "S1");
    // The answer no belongs to the question raised by the OK click. The dialog has not been
    // accepted by then, so its result is still Rejected, and the visit of 1 June survives.
    dialogs.answer(mrNo);
    dialogs.onModal("Tfbtakipoto", [&] {
        fbtakipoto->rbTumSistemler->setChecked(true);
        EXPECT_FALSE(fbtakipoto->edtSisNo->isEnabled());
        fbtakipoto->btnTamamClick();
        EXPECT_EQ(fbtakipoto->result(), int(QDialog::Rejected));
        EXPECT_EQ(fbtakipoto->Label6->text(), "01.05.2024");
        EXPECT_EQ(fbtakipoto->Label8->text(), "01.09.2024");
        return int(QDialog::Rejected);
    });
    f->OtomatikBakim1Click();
    EXPECT_EQ(ziyaretler(*f), QStringList{"01.06.2024 S1"});

    // Leaving the fields.
    Tfbtakipoto d(f->btakiph, f->tmpSistem, "C1");
    // "4,4" is cut to the whole number 4. An empty field may be left, since the empty period is
    // refused later by the OK click, whereas "a" holds the user in the field.
    d.Edit3->setText("4,4");
    EXPECT_TRUE(d.Edit3Exit());
    EXPECT_EQ(d.Edit3->text(), "4");
    d.Edit3->setText("");
    EXPECT_TRUE(d.Edit3Exit());
    EXPECT_EQ(d.Edit3->text(), "");
    dialogs.clear();
    d.Edit3->setText("a");
    EXPECT_FALSE(d.Edit3Exit());
    d.Edit4->setText("g");
    EXPECT_TRUE(d.Edit4Exit());
    EXPECT_EQ(d.Edit4->text(), "G");
    d.Edit4->setText("x");
    EXPECT_FALSE(d.Edit4Exit());
    EXPECT_EQ(dialogs.texts(), (QStringList{"Hatalı giriş işlemi yapıldı.", "Lütfen 'A' veya 'G' giriniz"}));
    // Two characters match the upper limit of 99.
    EXPECT_EQ(d.Edit3->maxLength(), 2);
}

// --- Save -------------------------------------------------------------------------------

TEST_F(BtakipTest, NewContractTakesItsDefaults)
{
    // YETKIKODUOTM set to E makes a new contract take the YETKIKODU of the current user. User 7
    // therefore gets a KULLANH row with Y1, the code Y1 in OKOD, and the right to the module, all
    // before the form is opened.
    param("YETKIKODUOTM", "E");
    scope.user("7");
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
    insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "Y1"}});
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_SRV_BTAKIP"}, {"YETKI", "E"}});
    Tfbtakip* f = yeni("C1", day(2024, 1, 1), day(2024, 12, 31), "K");
    ASSERT_TRUE(f);
    const DataSet& m = f->btakipm;
    EXPECT_GT(m.FieldByName("BTAKIPMNO").asFloat(), 0);
    for (const char* h : {"OTELE", "OTELEBAS", "OTELESURE", "KAPALI", "FIREHES"}) EXPECT_EQ(m.FieldByName(h).asString(), "H") << h;
    EXPECT_EQ(m.FieldByName("GARSURE").asString(), "A");
    EXPECT_EQ(m.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(m.FieldByName("KB").asString(), "K");
    EXPECT_EQ(m.FieldByName("DURUM").asString(), "SOZ");
    EXPECT_EQ(m.FieldByName("YETKIKODU").asString(), "Y1");
    EXPECT_EQ(m.FieldByName("FIRMA").asString(), "Birinci Ltd.");
    EXPECT_EQ(f->windowTitle(), "Kiralık Sözleşmeleri");
    // A rental contract shows its two pages.
    EXPECT_TRUE(f->PageGiris->isTabVisible(f->PageGiris->indexOf(f->TabKopya)));
    EXPECT_TRUE(f->PageGiris->isTabVisible(f->PageGiris->indexOf(f->TabAksesuar)));
    sistem(*f, "S1");
    EXPECT_EQ(f->tmpSistem.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(f->tmpSistem.FieldByName("MARKA").asString(), "Baca");
    ziyaret(*f, day(2024, 2, 1), "S1");
    // The next visit starts in the visits grid's first column.
    QAbstractItemView* v = f->DBGrid2->view();
    // The cursor is put on SISNO on purpose. If it already stood on BAKTAR, the checks after
    // Append() would pass without the form having moved it.
    const int sis = f->DBGrid2->columnOf("SISNO");
    ASSERT_GE(sis, 0);
    v->setCurrentIndex(v->model()->index(0, sis));
    f->btakiph.Append();
    ASSERT_TRUE(v->currentIndex().isValid());
    EXPECT_EQ(f->DBGrid2->model()->fieldOf(v->currentIndex().column())->FieldName, "BAKTAR");
    // The model's column number and the position on screen are separate things, so the header is
    // asked whether the column is also the leftmost one.
    EXPECT_EQ(f->DBGrid2->view()->horizontalHeader()->visualIndex(v->currentIndex().column()), 0);
    // The appended line is given up, which leaves the single visit of S1 for the save and no blank
    // row to be checked or written.
    f->btakiph.Cancel();
    EXPECT_EQ(kaydet(*f), QStringList{});
    EXPECT_EQ(rows("select KB, YETKIKODU from BTAKIPM"), QStringList{"K|Y1"});
}

TEST_F(BtakipTest, MaintenanceContractsHideTheRentalPages)
{
    Tfbtakip* f = yeni();
    EXPECT_EQ(f->windowTitle(), "Bakım Sözleşmeleri");
    EXPECT_FALSE(f->PageGiris->isTabVisible(f->PageGiris->indexOf(f->TabKopya)));
    EXPECT_FALSE(f->PageGiris->isTabVisible(f->PageGiris->indexOf(f->TabAksesuar)));
    EXPECT_EQ(f->PageGiris->tabText(f->PageGiris->indexOf(f->TabKapsam)), "Sözleşme Kapsamı");
    EXPECT_EQ(f->PageGiris->tabText(f->PageGiris->indexOf(f->TabAktivite)), "Aktivite");
    EXPECT_EQ(f->PageGiris->tabText(f->PageGiris->indexOf(f->TabDokYonet)), "Döküman Yönetimi");
    EXPECT_EQ(f->ModulKodu, "M_SRV_BTAKIP");
    EXPECT_EQ(f->EkranKodu, "0900");
}

// The checks in their order with their texts; the warnings let the save go on.
TEST_F(BtakipTest, SaveChecksAndWarningsInOrder)
{
    // Kept in one variable because the loop also compares with it to pick the cases in which the
    // cursor must move to the date column.
    const QString disinda = "Bakım tarihleri arasında sözleşme tarih aralığının dışında olan tarih(ler) var";
    // Both ends of the period are allowed for a visit entered by hand: 1 January and 31 December
    // pass, while 31 December 2023 and 1 January 2025 stop the save. This is wider than the
    // generator, which gives the end date no visit. Missing visits and uncovered systems are
    // warnings, so saved is true there; for uncovered systems one message appears, naming S3, the
    // first in row order.
    const struct {
        const char* name;
        QDateTime bas, bit;
        QStringList sistemler;
        std::vector<std::pair<QDateTime, QString>> visits;
        QStringList texts;
        bool saved;
    } cases[] = {
        {"end not after start", day(2024, 5, 1), day(2024, 5, 1), {"S1"}, {{day(2024, 5, 1), "S1"}},
         {"Bitiş tarihi başlangıç tarihinden büyük olmalıdır"}, false},
        {"no visits: a warning only", day(2024, 1, 1), day(2024, 12, 31), {"S1"}, {}, {"Bakımlar girilmemiş"}, true},
        {"a visit on the start and one on the end", day(2024, 1, 1), day(2024, 12, 31), {"S1"},
         {{day(2024, 1, 1), "S1"}, {day(2024, 12, 31), "S1"}}, {}, true},
        {"a day before the start", day(2024, 1, 1), day(2024, 12, 31), {"S1"}, {{day(2023, 12, 31), "S1"}}, {disinda}, false},
        {"a day after the end", day(2024, 1, 1), day(2024, 12, 31), {"S1"}, {{day(2025, 1, 1), "S1"}}, {disinda}, false},
        {"two rows of one system", day(2024, 1, 1), day(2024, 12, 31), {"S1", "S2", "S1"}, {{day(2024, 2, 1), "S1"}},
         {"Aynı sistem numarası kullanılmış S1"}, false},
        {"uncovered visits: the first named, the save goes on", day(2024, 1, 1), day(2024, 12, 31), {"S1"},
         {{day(2024, 2, 1), "S1"}, {day(2024, 3, 1), "S3"}, {day(2024, 4, 1), "S2"}, {day(2024, 5, 1), ""}},
         {"S3 nolu sistem bakım kapsamında değildir"}, true},
        {"warnings one after the other", day(2024, 1, 1), day(2024, 12, 31), {}, {}, {"Bakımlar girilmemiş"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below run over whole tables, so what an earlier case saved has to be gone
        // before the next one starts.
        db().exec("delete from BTAKIPM");
        db().exec("delete from BTAKIPMGH");
        db().exec("delete from BTAKIPH");
        Tfbtakip* f = yeni("C1", c.bas, c.bit);
        for (const QString& s : c.sistemler) {
            f->tmpSistem.Append();
            f->tmpSistem.FieldByName("SISNO").setValue(s);
            f->tmpSistem.Post();
        }
        for (const auto& [t, s] : c.visits) ziyaret(*f, t, s);
        EXPECT_EQ(kaydet(*f), c.texts);
        EXPECT_EQ(count("BTAKIPM"), c.saved ? 1 : 0);
        // A refused save must leave no visits behind either, and a save that passes with a warning
        // must write all the visits of the case, those of uncovered systems included.
        EXPECT_EQ(count("BTAKIPH"), c.saved ? int(c.visits.size()) : 0);
        EXPECT_EQ(f->lastSave() == RecordCycle::Result::Done, c.saved);
        if (c.texts.value(0) == disinda) { EXPECT_EQ(f->DBGrid2->view()->currentIndex().column(), f->DBGrid2->columnOf("BAKTAR")); }
        delete f;
    }
}

TEST_F(BtakipTest, ASystemNotOfTheCustomerIsRefusedInTheGridAndOnSave)
{
    Tfbtakip* f = yeni();
    f->tmpSistem.Append();
    dialogs.clear();
    // S9 exists, but on a card of C2. The assignment shows the message and throws, so the value is
    // refused while it is being entered, before the row is posted. The line is then still open and
    // has to be cancelled.
    EXPECT_ANY_THROW(f->tmpSistem.FieldByName("SISNO").setValue("S9"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen sistem mevcut değil"});
    f->tmpSistem.Cancel();
    // A card removed meanwhile: the save offers the new card and stops.
    sistem(*f, "S3");
    // The card is deleted behind the form after S3 was accepted in the grid, so the check made on
    // entry no longer protects the save. The save looks the code up again.
    db().exec("delete from TEKNIKT where SISNO='S3'");
    dialogs.answer(mrNo);
    // The warning about missing visits comes first and does not stop the save; the unknown code
    // does, once the offer of a new card is declined.
    EXPECT_EQ(kaydet(*f), (QStringList{"Bakımlar girilmemiş", "S3\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}));
    EXPECT_EQ(count("BTAKIPM"), 0);
}

TEST_F(BtakipTest, CoveredSystemsAreRewrittenWithNewNumbersAndSorted)
{
    Tfbtakip* f = yeni("C1", day(2024, 1, 1), day(2024, 12, 31));
    // S2 is entered before S1, so the order S1, S2 seen after reopening must come from sorting and
    // not from the order of entry.
    sistem(*f, "S2", 50);
    sistem(*f, "S1", 100);
    ziyaret(*f, day(2024, 2, 1), "S1");
    EXPECT_EQ(kaydet(*f), QStringList{});
    const double no = f->btakipm.FieldByName("BTAKIPMNO").asFloat();
    const QStringList first = rows("select BTAKIPMGHNO from BTAKIPMGH order by BTAKIPMGHNO");
    ASSERT_EQ(first.size(), 2);
    delete f;
    // Both columns are filled directly in the database so that the next save has something to
    // clear. The check further down accepts NULL as well as an empty text.
    db().exec("update BTAKIPM set AKTAR='X', AKTAR2='Y'");
    f = goster(no);
    // Sorted by system number.
    ASSERT_EQ(f->tmpSistem.RecordCount(), 2);
    EXPECT_EQ(f->tmpSistem.rowValue(0, f->tmpSistem.FieldByName("SISNO")).toString(), "S1");
    EXPECT_EQ(f->tmpSistem.rowValue(0, f->tmpSistem.FieldByName("MOD")).toString(), "M-S1");
    EXPECT_EQ(f->btakiph.RecordCount(), 1);
    set(*f, "TUTAR", 150);
    EXPECT_EQ(kaydet(*f), QStringList{});
    const QStringList second = rows("select BTAKIPMGHNO from BTAKIPMGH order by BTAKIPMGHNO");
    ASSERT_EQ(second.size(), 2);
    // The smallest new number is compared with the largest old one, so this holds only if both
    // rows were inserted again. Code that keeps a BTAKIPMGHNO across a save would point at a row
    // that is gone.
    EXPECT_GT(second[0].toDouble(), first[1].toDouble());
    EXPECT_EQ(rows("select SISNO, TUTAR, DOVKOD from BTAKIPMGH order by SISNO"), (QStringList{"S1|100|TL", "S2|50|TL"}));
    EXPECT_EQ(value("select count(*) from BTAKIPM where COALESCE(AKTAR,'')='' and COALESCE(AKTAR2,'')=''").toInt(), 1);
    // Ctrl+Del asks while the contract is edited; no keeps the row.
    dialogs.clear();
    // After the save the form is no longer editing, so the call neither asks nor deletes. The
    // click on the edit button is what makes the next two calls ask.
    f->SistemSil();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    f->btnedit->click();
    dialogs.answer(mrNo);
    f->SistemSil();
    EXPECT_EQ(f->tmpSistem.RecordCount(), 2);
    dialogs.answer(mrYes);
    f->SistemSil();
    EXPECT_EQ(dialogs.lastText(), "Satır iptal edecek misiniz?");
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    EXPECT_EQ(f->tmpSistem.RecordCount(), 1);
    // Row S1 was the one deleted, but its visit of 1 February is still there. That visit is now
    // uncovered, which gives the warning, and the save still goes through with S2 alone.
    EXPECT_EQ(kaydet(*f), QStringList{"S1 nolu sistem bakım kapsamında değildir"});
    EXPECT_EQ(rows("select SISNO from BTAKIPMGH"), QStringList{"S2"});
}

// The system cards take the contract's dates and state after a save and lose them after a delete.
TEST_F(BtakipTest, SystemCardsFollowTheSaveAndTheDelete)
{
    EXPECT_EQ(sistemDurumu(), (QStringList{"S1|NULL|NULL|NULL", "S2|NULL|NULL|NULL", "S3|NULL|NULL|NULL"}));
    const double no = kayitli(day(2024, 1, 1), day(2030, 12, 31));
    // S3 is not in the contract, yet its DURUM changes from NULL to UCR. The save updates the
    // customer's cards as a whole, not just those of the covered systems.
    EXPECT_EQ(sistemDurumu(), (QStringList{"S1|" + gun(2024, 1, 1) + "|" + gun(2030, 12, 31) + "|SOZ",
                                           "S2|" + gun(2024, 1, 1) + "|" + gun(2030, 12, 31) + "|SOZ", "S3|NULL|NULL|UCR"}));
    Tfbtakip* f = goster(no);
    // Answers are used up in the order they were queued, so the order of these two lines must
    // follow the order in which the form asks.
    dialogs.answer(mrYes); // the delete
    dialogs.answer(mrNo);  // the links
    f->btniptal->click();
    EXPECT_EQ(count("BTAKIPM"), 0);
    EXPECT_EQ(sistemDurumu(), (QStringList{"S1|NULL|NULL|UCR", "S2|NULL|NULL|UCR", "S3|NULL|NULL|UCR"}));
}

// A contract moved to another customer: the old customer's systems lose it.
TEST_F(BtakipTest, ACustomerChangedRefreshesBothCustomersSystems)
{
    const double no = kayitli();
    EXPECT_EQ(sistemDurumu().value(0), "S1|01.01.2024|31.12.2024|SOZ");
    Tfbtakip* f = goster(no);
    set(*f, "KODU", "C2");
    // S1 and S2 are cards of C1 and would not be valid for C2, so the covered rows and the visits
    // are both emptied before S9 goes in.
    while (!f->tmpSistem.IsEmpty()) {
        f->tmpSistem.First();
        f->tmpSistem.Delete();
    }
    sistem(*f, "S9");
    f->btakiph.First();
    while (!f->btakiph.IsEmpty()) f->btakiph.Delete();
    ziyaret(*f, day(2024, 5, 1), "S9");
    EXPECT_EQ(kaydet(*f), QStringList{});
    // C1 has no contract left, so its cards lose dates and state although the saved record no
    // longer names that customer. The save therefore has to remember the customer the contract had
    // before.
    EXPECT_EQ(sistemDurumu("C1"), (QStringList{"S1|NULL|NULL|UCR", "S2|NULL|NULL|UCR", "S3|NULL|NULL|UCR"}));
    EXPECT_EQ(sistemDurumu("C2"), QStringList{"S9|01.01.2024|31.12.2024|SOZ"});
}

// A failure inside the save leaves the contract, its systems, its visits and the cards as they were.
TEST_F(BtakipTest, AFailureMidSaveLeavesAllFourTables)
{
    const double no = kayitli();
    // Taken after the contract is stored and before the form is touched, so it is the state that
    // the rollback has to restore.
    const QStringList before = dortTablo();
    Tfbtakip* f = goster(no);
    set(*f, "TUTAR", 999);
    sistem(*f, "S3", 5);
    ziyaret(*f, day(2024, 9, 1), "S3");
    tekniktBozuk(true);
    const QStringList texts = kaydet(*f);
    ASSERT_FALSE(texts.isEmpty());
    // The closing message is the part that is pinned. Messages before it may hold the database's
    // own error text, which differs between engines.
    EXPECT_EQ(texts.last(), "Kayıt işlemi tamamlanamadı");
    EXPECT_EQ(f->lastSave(), RecordCycle::Result::Failed);
    EXPECT_EQ(dortTablo(), before);
    // Still editing, nothing lost: saved once the fault is gone.
    EXPECT_EQ(f->btakipm.State(), DataSetState::Edit);
    EXPECT_EQ(f->tmpSistem.RecordCount(), 3);
    EXPECT_EQ(f->btakiph.RecordCount(), 3);
    tekniktBozuk(false);
    EXPECT_EQ(kaydet(*f), QStringList{});
    // The two stored rows and the new one for S3 make three in each table, so the retry neither
    // lost nor doubled a row.
    EXPECT_EQ(count("BTAKIPMGH"), 3);
    EXPECT_EQ(count("BTAKIPH"), 3);
    EXPECT_EQ(value("select DURUM from TEKNIKT where SISNO='S3'").toString(), "SOZ");
}

// --- Delete -----------------------------------------------------------------------------

TEST_F(BtakipTest, DeleteTakesRemindersVisitsSystemsPlanAndAsksAboutLinks)
{
    // Both passes work on the same tables, and what the first leaves stays there. The numbers of
    // the inserted rows are therefore derived from the contract number, and the checks select by
    // it.
    for (const int links : {int(mrYes), int(mrNo)}) {
        SCOPED_TRACE(links == mrYes ? "links deleted" : "links kept");
        const double no = kayitli();
        const QVariant ziyaret = value("select min(BTAKIPHNO) from BTAKIPH where BTAKIPMNO=:N", {{"N", no}});
        insert("UYARI", {{"REFNO", no * 10}, {"KNO", "99"}, {"BTAKIPHNO", ziyaret}});
        // This reminder belongs to visit 777, which is not one of the contract's, and so it must
        // survive the delete. Line no + 100 of plan no + 50 below plays the same part for the
        // payment plans.
        insert("UYARI", {{"REFNO", no * 10 + 1}, {"KNO", "99"}, {"BTAKIPHNO", 777}});
        insert("BELGE", {{"DOCNO", no}, {"BTAKIPMNO", no}, {"KODU", "C1"}});
        insert("ODEMEPLNM", {{"ODMFISNO", no}, {"BAKIMNO", no}, {"KODU", "C1"}});
        // The amount is there for the log entry checked at the end, which records the customer and
        // the amount of the deleted contract.
        db().exec("update BTAKIPM set TUTAR=1250 where BTAKIPMNO=:N", {{"N", no}});
        insert("ODEMEPLNH", {{"ODMREFNO", no}, {"ODMFISNO", no}, {"VADE", day(2024, 2, 1)}, {"DOVKOD", "TL"}});
        insert("ODEMEPLNH", {{"ODMREFNO", no + 100}, {"ODMFISNO", no + 50}, {"VADE", day(2024, 2, 1)}, {"DOVKOD", "TL"}});
        // A second plan of the contract: its lines go too.
        insert("ODEMEPLNM", {{"ODMFISNO", no + 1000}, {"BAKIMNO", no}, {"KODU", "C1"}});
        insert("ODEMEPLNH", {{"ODMREFNO", no + 1000}, {"ODMFISNO", no + 1000}, {"VADE", day(2024, 2, 1)}, {"DOVKOD", "TL"}});
        Tfbtakip* f = goster(no);
        dialogs.clear();
        dialogs.answer(mrYes);
        dialogs.answer(links);
        f->btniptal->click();
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{"Bu kaydı silmek istediğinizden emin misiniz?", "Döküman/Belge linkleri silinsin mi?"}));
        EXPECT_EQ(dialogs.shown().value(1).caption, "Dikkat");
        EXPECT_EQ(value("select count(*) from BTAKIPM where BTAKIPMNO=:N", {{"N", no}}).toInt(), 0);
        EXPECT_EQ(value("select count(*) from BTAKIPH where BTAKIPMNO=:N", {{"N", no}}).toInt(), 0);
        EXPECT_EQ(value("select count(*) from BTAKIPMGH where BTAKIPMNO=:N", {{"N", no}}).toInt(), 0);
        EXPECT_EQ(rows("select BTAKIPHNO from UYARI where REFNO>=:A and REFNO<=:B", {{"A", no * 10}, {"B", no * 10 + 1}}),
                  QStringList{"777"});
        EXPECT_EQ(value("select count(*) from BELGE where BTAKIPMNO=:N", {{"N", no}}).toInt(), links == mrYes ? 0 : 1);
        EXPECT_EQ(value("select count(*) from ODEMEPLNM where BAKIMNO=:N", {{"N", no}}).toInt(), 0);
        // Three plans are asked for: the contract's two and the foreign one. Only the foreign line
        // may come back, which shows that the delete reached the lines of both plans and not just
        // those of the first.
        EXPECT_EQ(rows("select ODMREFNO from ODEMEPLNH where ODMFISNO in (:A,:B,:C)", {{"A", no}, {"B", no + 50}, {"C", no + 1000}}),
                  QStringList{QString::number(no + 100)});
        EXPECT_EQ(value("select BILGI from LOGBILGI where DOSYA='BTAKIPM' and XWHERE=:W", {{"W", QStringLiteral("OLDBTAKIPMNO=%1").arg(no)}})
                      .toString()
                      .toStdString(),
                  "Müş.Kod: C1,Tutar: 1250");
        delete f;
    }
}

TEST_F(BtakipTest, AFailedDeleteKeepsEverything)
{
    const double no = kayitli();
    // The payment plan is outside the four tables of the snapshot, so it is counted separately
    // below.
    insert("ODEMEPLNM", {{"ODMFISNO", 1}, {"BAKIMNO", no}, {"KODU", "C1"}});
    const QStringList before = dortTablo();
    Tfbtakip* f = goster(no);
    tekniktBozuk(true);
    // Both questions are answered yes, so the delete goes as far as the system cards, where the
    // trigger makes it fail. What was removed before that point, the payment plan included, has to
    // come back.
    dialogs.answer(mrYes);
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(dortTablo(), before);
    EXPECT_EQ(count("ODEMEPLNM"), 1);
    // The trigger is taken off again so that later updates of TEKNIKT can succeed; on PostgreSQL
    // this drops its function as well.
    tekniktBozuk(false);
}

// --- Two users --------------------------------------------------------------------------

TEST_F(BtakipTest, TwoContractsSavedAtOnceGetDistinctNumbers)
{
    // Both forms are opened and filled before either is saved, so the two contracts are in hand at
    // once. They are then saved in the opposite order to their opening.
    Tfbtakip* a = yeni("C1", day(2024, 1, 1), day(2024, 12, 31));
    Tfbtakip* b = yeni("C2", day(2024, 1, 1), day(2024, 12, 31));
    sistem(*a, "S1");
    sistem(*b, "S9");
    ziyaret(*a, day(2024, 2, 1), "S1");
    ziyaret(*b, day(2024, 2, 1), "S9");
    // Steps of six months from 1 January to 31 December give 1 January and 1 July. With the visit
    // entered by hand this makes three for each contract and six in all, which the counts below
    // expect.
    uret(*b, "6", "A", false, "S9");
    uret(*a, "6", "A", false, "S1");
    EXPECT_EQ(kaydet(*b), QStringList{});
    EXPECT_EQ(kaydet(*a), QStringList{});
    EXPECT_EQ(value("select count(distinct BTAKIPMNO) from BTAKIPM").toInt(), 2);
    EXPECT_EQ(value("select count(distinct BTAKIPMGHNO) from BTAKIPMGH").toInt(), 2);
    EXPECT_EQ(count("BTAKIPH"), 6);
    EXPECT_EQ(value("select count(distinct BTAKIPHNO) from BTAKIPH").toInt(), 6);
    // Distinct numbers alone would not show a visit attached to the wrong contract; the join
    // checks that three belong to the contract of C2.
    EXPECT_EQ(value("select count(*) from BTAKIPH H join BTAKIPM M on M.BTAKIPMNO=H.BTAKIPMNO where M.KODU='C2'").toInt(), 3);
}

// --- The menu ---------------------------------------------------------------------------

TEST_F(BtakipTest, PaymentPlanOpensTheContractsPlanOrANewOne)
{
    // Makes the payment plan form known, so that the menu entry can open it by name.
    declareOdemepln2();
    const double no = kayitli();
    db().exec("update BTAKIPM set TUTAR=1200 where BTAKIPMNO=:N", {{"N", no}});
    Tfbtakip* f = goster(no);
    // Nothing for a new contract.
    Tfbtakip* n = yeni();
    n->OdemePlani1Click();
    EXPECT_EQ(vx::testing::lastWindow<Tfodemepln2>(), nullptr);
    f->OdemePlani1Click();
    Tfodemepln2* p = vx::testing::lastWindow<Tfodemepln2>();
    ASSERT_TRUE(p);
    // With no plan stored, the form starts a new one, filled from the contract: its number,
    // customer, amount and start date.
    EXPECT_EQ(p->ODEMEPLNM.State(), DataSetState::Insert);
    EXPECT_EQ(p->ODEMEPLNM.FieldByName("BAKIMNO").asFloat(), no);
    EXPECT_EQ(p->ODEMEPLNM.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(p->ODEMEPLNM.FieldByName("TUTAR").asFloat(), 1200);
    EXPECT_EQ(p->ODEMEPLNM.FieldByName("FISTURU").asString(), "Satış");
    EXPECT_EQ(p->ODEMEPLNM.FieldByName("TARIH").asDateTime(), day(2024, 1, 1));
    // Deleted so that lastWindow() below finds the form opened by the second call and not this
    // one.
    delete p;
    insert("ODEMEPLNM", {{"ODMFISNO", 41}, {"BAKIMNO", no}, {"KODU", "C1"}, {"TARIH", day(2024, 1, 1)}});
    f->OdemePlani1Click();
    p = vx::testing::lastWindow<Tfodemepln2>();
    ASSERT_TRUE(p);
    EXPECT_NE(p->ODEMEPLNM.State(), DataSetState::Insert);
    EXPECT_EQ(p->ODEMEPLNM.FieldByName("ODMFISNO").asFloat(), 41);
}

TEST_F(BtakipTest, MenuEntriesWithTheirKeysAndCallers)
{
    const double no = kayitli();
    Tfbtakip* f = goster(no);
    const struct {
        QAction* a;
        const char* caption;
        QKeySequence key;
    } entries[] = {
        {f->SozlYazdir1, "Sözl.Yazdır", QKeySequence(Qt::Key_F4)},
        {f->SozlDizayn1, "Sözl.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {f->CariKart1, "Cari Kart", QKeySequence(Qt::Key_F5)},
        {f->Ekstre1, "&Ekstre", QKeySequence(Qt::ALT | Qt::Key_F5)},
        {f->OtomatikBakim1, "Otomatik Bakım Oluştur", QKeySequence(Qt::Key_F7)},
        {f->ServisFisi1, "Servis Fişi", QKeySequence(Qt::Key_F8)},
        {f->BakimTakipRaporu1, "Bakım Takip Raporu", QKeySequence(Qt::Key_F9)},
        {f->WordDokumu1, "Word Dökümü", QKeySequence(Qt::Key_F12)},
        {f->OdemePlani1, "Ödeme Planı", QKeySequence(Qt::SHIFT | Qt::Key_F9)},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(e.a->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(e.a->shortcut(), e.key) << e.caption;
    }
    // The openers and the seam below write their arguments into this list, and the openers return
    // no window. The whole sequence is then compared at once, so the order of the triggers matters
    // as well as their arguments.
    QStringList calls;
    ScopedFormOpener kart(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("kart %1 %2 %3 %4")
                     .arg(o.ek.value("kartTipi").toString(), vx::testing::boundFilter(o))
                     .arg(o.liste == "1")
                     .arg(o.owner == f);
        return nullptr;
    });
    ScopedFormOpener ekstre(QStringLiteral("Tfsorcekstre"), [&](const FormOptions& o) -> QWidget* {
        calls << "ekstre " + o.kod;
        return nullptr;
    });
    auto word = WordDokumAlSeam().scoped([&](DataSet* m, DataSet* d, DataSet* c, const QString& key, const QString& kod,
                                             const QString& ad, const QVariant& belge, double, QWidget* sahip,
                                             const NamedDataSetList*, const QString&, bool, const QString& mail) {
        // The flags check that the contract arrives in a dataset of its own, standing on the same
        // number, while the visits are handed over as the form's own dataset.
        calls << QStringLiteral("word %1 %2 %3 %4 %5 %6 %7")
                     .arg(m && m != &f->btakipm && m->FieldByName("BTAKIPMNO").asFloat() == no)
                     .arg(d == &f->btakiph)
                     .arg(c && c->FieldByName("FIRMA").asString() == "Birinci Ltd.")
                     .arg(key, kod, ad, mail)
              << QStringLiteral("%1 %2").arg(belge.toDouble()).arg(sahip == f);
    });
    ScopedFormOpener aktivite(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const bool yeni = o.yeni;
        const QString filtre = vx::testing::boundFilter(o);
        QWidget* sahip = o.owner;
        const double soz = o.ek.value("BtakipmNo").toDouble();
        const QString liste = o.liste;
        const QString kod = o.kod;
        calls << QStringLiteral("aktivite %1 [%2] %3 [%4] %5 %6").arg(yeni).arg(filtre, kod, liste).arg(soz).arg(sahip == f);
        return nullptr;
    });
    f->CariKart1->trigger();
    // User 7 has no right to the statement, so the first trigger must leave no entry in calls.
    // After the YETKI row is added the same action goes through, which gives the single "ekstre
    // C1" in the expected list.
    scope.user("7");
    f->Ekstre1->trigger(); // no right: nothing, no message
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_CARI_EKSTRE"}, {"YETKI", "E"}});
    f->Ekstre1->trigger();
    scope.user("99");
    f->WordDokumu1->trigger();
    f->sbAktiviteEkle->click();
    // Activities 12 and 13 belong to this contract and 14 to the next number, so the refreshed
    // list must hold two rows although the customer is the same in all three.
    insert("GORUSMELER", {{"GORUSNO", 12}, {"KODU", "C1"}, {"BTAKIPMNO", no}, {"TARIH", day(2024, 2, 1)}});
    insert("GORUSMELER", {{"GORUSNO", 13}, {"KODU", "C1"}, {"BTAKIPMNO", no}, {"TARIH", day(2024, 3, 1)}});
    insert("GORUSMELER", {{"GORUSNO", 14}, {"KODU", "C1"}, {"BTAKIPMNO", no + 1}, {"TARIH", day(2024, 3, 1)}});
    static_cast<AktiviteSahibi*>(f)->Aktivite_Refresh();
    ASSERT_TRUE(f->gorusmeler->data);
    ASSERT_EQ(f->gorusmeler->data->RecordCount(), 2);
    EXPECT_EQ(f->gorusmeler->text("GORUSNO").toDouble(), 13); // newest first
    f->DBGrid4DblClick();
    const QString n = QString::number(no);
    // The two activity calls differ: the add button passes the customer and the contract number
    // with yeni set, while the double click passes a filter on GORUSNO 13 and the list argument
    // "1". The two blanks before [1] are the empty customer code.
    EXPECT_EQ(calls,
              (QStringList{"kart K KODU=:KODU [C1] 1 1", "ekstre C1", "word 1 1 1 KODU C1 C1 bir@ornek.com", n + " 1",
                           "aktivite 1 [] C1 [] " + n + " 1", "aktivite 0 [GORUSNO=:GORUSNO [13]]  [1] 0 1"}));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(BtakipTest, ServiceSlipOfTheVisitOpensAloneWhenItExists)
{
    const double no = kayitli();
    // The number is written into the visit before any slip with it exists, so the first call must
    // find nothing and open no window.
    db().exec("update BTAKIPH set AFIS=55 where BAKTAR=:T", {{"T", day(2024, 3, 1)}});
    Tfbtakip* f = goster(no);
    f->btakiph.First();
    EXPECT_EQ(f->btakiph.FieldByName("AFIS").asFloat(), 55);
    f->ServisFisi1Click(); // no such slip: nothing
    EXPECT_EQ(vx::testing::lastWindow<Tfarz_b>(), nullptr);
    insert("ARZ", {{"AFIS", 55}, {"KODU", "C1"}, {"SISNO", "S1"}, {"BTARIH", day(2024, 3, 1)}});
    // The slip form needs its own delivered rows, which the fixture of this class does not copy.
    vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0027','0036')");
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_ARZ'");
    f->ServisFisi1Click();
    Tfarz_b* s = vx::testing::lastWindow<Tfarz_b>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->dSet.FieldByName("AFIS").asFloat(), 55);
    EXPECT_FALSE(s->PageControl1->isTabVisible(s->PageControl1->indexOf(s->TabSheet2)));
    // The class destructor deletes contract and payment plan windows but not slip forms, so this
    // one has to be deleted here.
    delete s;
}

// The maintenance report lists the customer's slips of the contract period, grouped by system.
TEST_F(BtakipTest, MaintenanceReportRowsAndItsPrint)
{
    const double no = kayitli(day(2024, 1, 1), day(2024, 6, 30));
    insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", "K"}, {"ACIKLAMA", "Kapandı"}});
    // The contract ends on 30 June. Slip 3, at 15:00 on that day, must still count, so the upper
    // limit has to cover the whole last day and not stop at midnight. Slip 4 is one day late, slip
    // 5 belongs to another customer, and slip 6 lies exactly on the start.
    const struct {
        int afis;
        const char* kodu;
        const char* sisno;
        QDateTime gtarih;
        const char* bariz;
    } slips[] = {{1, "C1", "S2", day(2024, 2, 1), "Ses"},        {2, "C1", "S1", day(2024, 3, 1), "Su akıtıyor"},
                 {3, "C1", "S1", QDateTime(QDate(2024, 6, 30), QTime(15, 0)), "Son gün"},
                 {4, "C1", "S1", day(2024, 7, 1), "Dönem dışı"}, {5, "C2", "S9", day(2024, 3, 1), "Başka müşteri"},
                 {6, "C1", "S1", day(2024, 1, 1), "İlk gün"}};
    for (const auto& s : slips)
        insert("ARZ", {{"AFIS", s.afis}, {"KODU", s.kodu}, {"SISNO", s.sisno}, {"GTARIH", s.gtarih},
                       {"BTARIH", s.gtarih}, {"BARIZ", s.bariz}, {"ISLAH", "K"}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("bakim.pdf");
    QStringList seen;
    // The callback walks the report's rows to record them and then goes back to the first one,
    // because the print reads the same dataset.
    auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
        seen << r.RaporAdi + "|" + r.DizaynKodu;
        DataSet* d = r.Veriler.value(0).Veri;
        for (d->First(); !d->Eof(); d->Next())
            seen << d->FieldByName("SISNO").asString() + " " + d->FieldByName("AFIS").asString() + " "
                        + d->FieldByName("ISLAH").asString();
        d->First();
    });
    Tfbtakip* f = goster(no);
    set(*f, "TUTAR", 5); // being edited: refused
    dialogs.clear();
    f->BakimTakipRaporu1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    EXPECT_TRUE(seen.isEmpty());
    f->btncancel->click();
    f->BakimTakipRaporu1Click();
    // The rows come by system and within a system by date: S1 has 1 January, 1 March and 30 June,
    // then S2 follows although its slip has the lowest number. The state appears as its
    // description from OKOD, not as the code K.
    EXPECT_EQ(seen, (QStringList{"bakimtakiplist|R_BAKIMTAKIPLIST", "S1 6 Kapandı", "S1 2 Kapandı", "S1 3 Kapandı",
                                 "S2 1 Kapandı"}));
    const QString text = vx::testing::pdfLines(pdf).join('\n');
    for (const char* want : {"BAKIM TAKİP LİSTESİ", "Müşteri : C1 Sistem No : S1 Marka : Baca Model : M-S1",
                             "Sistem No : S2", "01.03.2024 2 Su akıtıyor 01.03.2024 Kapandı", "Son gün"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // The BARIZ texts are different for each slip, so their absence from the page shows that slips
    // 4 and 5 were left out.
    EXPECT_FALSE(text.contains("Dönem dışı"));
    EXPECT_FALSE(text.contains("Başka müşteri"));
}

// The printed contract from its delivered layout, read back from the printer's PDF.
TEST_F(BtakipTest, PrintedContractReadsBack)
{
    insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
    const double no = kayitli(day(2024, 1, 1), day(2024, 12, 31));
    db().exec("update BTAKIPM set TUTAR=1500, EKMADDE1='Yedek parça dahildir' where BTAKIPMNO=:N", {{"N", no}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sozlesme.pdf");
    // The delivered layout is pointed at the PDF path as its printer, so the print goes through
    // the normal route and ends in a file that can be read back.
    db().exec("update YRAPHARM set YAZTIP='W', YAZPRNNAME=:P, YAZFONTNAME='DejaVu Sans Mono', YAZFONTSIZE=8 "
              "where RKODU='F_BAK1' and SECTIP='M'",
              {{"P", pdf}});
    Tfbtakip* f = goster(no, false);
    // The handler stands in for the user in the print dialog by choosing the printer button; the
    // next question, whether the printer is ready, takes the queued yes.
    dialogs.onModal("Tfprintsor", [] {
        fprintsor->btnYazici->click();
        return int(mrOk);
    });
    dialogs.answer(mrYes); // the printer is ready
    dialogs.clear();
    f->SozlYazdir1->trigger();
    EXPECT_EQ(dialogs.texts().join('|').toStdString(), "Yazıcı hazır mı?|Döküm tamamlanmıştır");
    // simplified() turns runs of blanks and line breaks into single blanks, so the phrases below
    // match however the columns are spaced. The text is read before the second attempt to print,
    // so it comes from the first print.
    const QString text = vx::testing::pdfText(pdf).simplified();
    // Unsaved changes are not printed.
    set(*f, "TUTAR", 1);
    dialogs.clear();
    f->SozlYazdir1->trigger();
    EXPECT_EQ(dialogs.texts().join('|').toStdString(), "Önce kaydetmelisiniz.");
    for (const char* want : {"BAKIM SÖZLEŞMESİ", "Vorta Ltd.", "Müşteri : C1 Birinci Ltd.", "Başlangıç : 01.01.2024",
                             "Bitiş : 31.12.2024", "Tutar : 1.500,00 TL", "Yedek parça dahildir", "1 01.03.2024 S1",
                             "2 01.04.2024 S2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

TEST_F(BtakipTest, OpenRoutineConditionsAndTheQueryScreen)
{
    kayitli();
    db().exec("update BTAKIPM set KB='B'");
    insert("BTAKIPM", {{"BTAKIPMNO", 900}, {"KODU", "C2"}, {"KB", "K"}, {"BASTAR", day(2024, 1, 1)}, {"BITTAR", day(2024, 5, 1)},
                       {"KAPALI", "E"}});
    QString caption;
    // Returning false acts as leaving the query screen without a choice, so btakipAc gives back no
    // form. The seam also catches the caption, which follows the kind of contract.
    auto undo = queryScreenSeam().scoped([&](const QString&, const QString& c, QString&, QString&) {
        caption = c;
        return false;
    });
    EXPECT_EQ(btakipAc(true, {}, "K"), nullptr);
    EXPECT_EQ(caption, "Kiralık Sözleşmeleri Sorgu Ekranı");
    Tfbtakip* k = open("K", "KODU='C2'");
    // The caller's filter and the one on KB are joined with AND; without a caller's filter just
    // the KB part remains. The blanks are part of the compared text.
    EXPECT_EQ(k->SabitFiltre, "KODU='C2' AND KB='K' ");
    EXPECT_EQ(k->qry->RecordCount(), 1); // a closed contract stays in the list
    Tfbtakip* b = open("B");
    EXPECT_EQ(b->SabitFiltre, " KB='B' ");
    EXPECT_EQ(b->qry->RecordCount(), 1);
    EXPECT_EQ(b->Tur, "B");
}

// A contract's covered systems and its visits typed into their grids with the keys: Insert
// adds a line to each.
TEST_F(BtakipTest, SystemsAndVisitsTypedIntoTheGridsWithTheKeysAreSaved)
{
    Tfbtakip* f = yeni("C1", day(2024, 1, 1), day(2024, 12, 31));
    ASSERT_TRUE(f);
    f->resize(1100, 700);
    // The form is sized and shown because the lines are typed with keys, which need a visible grid
    // to receive them. For the same reason the page holding each grid is made current before
    // typing into it.
    f->show();
    f->PageGiris->setCurrentWidget(f->TabKapsam);
    DataGrid& sistemler = *f->DBGrid3;
    ASSERT_TRUE(vx::testing::typeLine(sistemler, {{"SISNO", "S1"}, {"TUTAR", "100"}}));
    ASSERT_TRUE(vx::testing::typeLine(sistemler, {{"SISNO", "S2"}, {"TUTAR", "50"}}));
    // Two lines typed must give two rows, so Insert leaves no blank line behind in the grid.
    EXPECT_EQ(sistemler.model()->rowCount(), 2);
    f->PageGiris->setCurrentIndex(0);
    DataGrid& ziyaretler = *f->DBGrid2;
    ASSERT_TRUE(vx::testing::typeLine(ziyaretler, {{"BAKTAR", "01.02.2024"}, {"SISNO", "S1"}}));
    ASSERT_TRUE(vx::testing::typeLine(ziyaretler, {{"BAKTAR", "01.03.2024"}, {"SISNO", "S2"}}));
    EXPECT_EQ(kaydet(*f), QStringList{});
    // DOVKOD was not typed; TL is the default a covered system gets when its line is added.
    EXPECT_EQ(rows("select SISNO, TUTAR, DOVKOD from BTAKIPMGH order by SISNO"), (QStringList{"S1|100|TL", "S2|50|TL"}));
    QStringList visits;
    // Cuts the stored date to its first ten characters, which drops the time of day, and puts the
    // system back behind it, giving 2024-02-01|S1.
    for (const QString& r : rows("select BAKTAR, SISNO from BTAKIPH order by BAKTAR")) visits << r.left(10) + r.mid(r.indexOf('|'));
    EXPECT_EQ(visits, (QStringList{"2024-02-01|S1", "2024-03-01|S2"}));
}

} // namespace
