// The document base: one document shown alone, the save's checks, the delete's sequence,
// the header's display lookups and the operations menu, on a payment plan declared as a document.
#include "framework/formopen.h"
#include "framework/openform.h"
#include "framework/guarded.h"
#include "framework/mastdet2.h"
#include "framework/tests/documentforms.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"

#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "testing/statementcounter.h"
#include "testing/testfirm.h"

#include <QAction>
#include <QMenu>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

// These texts are compared whole with what the dialog host recorded, so a change of a single
// letter in the framework's messages has to be made here too. More than one test uses them.
const QString kBulunamadi = QStringLiteral("Kayıt bulunamadı");
const QString kTamamlanamadi = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kSilinsinMi = QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?");
const QString kLinkler = QStringLiteral("Döküman/Belge linkleri silinsin mi?");
const QString kDonemDisi = QStringLiteral("Dönem dışı, işlem yapamazsınız");

// The plan as a document: its number ODMFISNO, its links BELGE.AFIS, its log "SERODEME".
class Tfplanbelge : public vxtest::Tfodemeplan<Tfmastdet2> {
public:
    // Everything the tests see of the document goes through this declaration: the number's column
    // gives the log its "OLDODMFISNO=1", AFIS finds the rows of BELGE belonging to the plan, and
    // the log name becomes DOSYA in LOGBILGI.
    explicit Tfplanbelge(QWidget* parent = nullptr) : Tfodemeplan(parent)
    {
        belge = {.tablo = QStringLiteral("ODEMEPLNM"), .anahtar = QStringLiteral("ODMFISNO"),
                 .belgeSutunu = QStringLiteral("AFIS"), .silmeLogu = QStringLiteral("SERODEME")};
    }
    // Zero asks for no single document, and the whole list is shown. It has to be set before
    // MasterShow, which is where it is read.
    double GosterNo = 0;
    // Decides what a number without a document leaves behind: false keeps the list as it was, true
    // filters it all the same, to no rows, and hides it.
    bool bulunmasaDa = false;
    QStringList adimlar; // the hooks as they ran
    // Taken inside the check, because the state after the click could not tell whether the line
    // was posted before or after the check ran.
    QString kontrolSatirDurumu;
    void MasterShow() override
    {
        // The number is chosen before the base shows the form, so the list opens already narrowed
        // to it. The warning comes last, when the opened list can tell whether the document was
        // there.
        tekBelgeSec(GosterNo, bulunmasaDa);
        Tfodemeplan::MasterShow();
        tekBelgeYoksaUyar();
    }

protected:
    void belgeKontrolu() override
    {
        // Noted before the refusal below, so a refused save leaves its "kontrol" in the list as
        // well.
        adimlar << "kontrol";
        kontrolSatirDurumu = ODEMEPLNH.State() == DataSetState::Browse ? "yazıldı" : "düzende";
        // RED is the one note that refuses the save. The warning has to come before Abort(), which
        // leaves the method at once and brings no reason of its own.
        if (ODEMEPLNM.FieldByName("ACIKLAMA").asString() == QLatin1String("RED")) {
            u4Uyari(QStringLiteral("Açıklama RED olamaz"));
            Abort();
        }
    }
    void kontrolReddedildi() override { adimlar << "reddedildi"; }
    // The delete's hooks only note their names. A delete that goes through leaves "kontroller",
    // "sorular", "öncesi", "sil"; one refused for its period leaves "kontroller", "silme
    // reddedildi".
    void silmeKontrolleri() override { adimlar << "kontroller"; }
    void silmeSorulari() override { adimlar << "sorular"; }
    void silmeReddedildi() override { adimlar << "silme reddedildi"; }
    void silmeOncesi() override { adimlar << "öncesi"; }
    // Takes the plan's lines only. The header row goes in the base's part of the delete, and the
    // test counts both tables to see that the two parts ran. The number comes as a parameter, so
    // the method does not depend on the header's current row.
    void belgeyiSil(Database& db, double no) override
    {
        adimlar << "sil";
        db.exec("DELETE FROM ODEMEPLNH WHERE ODMFISNO = :N", {{"N", no}});
    }
    // This text is stored as BILGI in the delete's log row, for example "Açk: Plan". It is read
    // from the header's field, so the header must still stand on the plan when it is asked for.
    QString silmeBilgisi() const override { return "Açk: " + ODEMEPLNM.FieldByName("ACIKLAMA").asString(); }
};

// The plan with its account's name beside the account code, and its operations menu.
class Tfaramaliplan : public Tfplanbelge {
public:
    explicit Tfaramaliplan(QWidget* parent = nullptr) : Tfplanbelge(parent)
    {
        // The lookup's :KODU is filled from the header's field of the same name. The display field
        // FIRMA then takes the FIRMA of the row in kart whose KODU equals the header's. Both
        // entries point at the member kart, which lives as long as the form.
        belge.aramalar = {{&kart, QStringLiteral("select KODU,FIRMA from KART where KODU=:KODU")}};
        belge.adlar = {{"FIRMA", "Firma", 150, "KODU", &kart, "KODU", "FIRMA"}};
    }
    QueryDataSet kart{nullptr};
    // The answer given to baslikAramalariOkunur. While it is false a changed code leaves the old
    // name standing, and the test turns it to and fro to see that the change is not forgotten.
    bool hazir = true;
    QAction* Kapat1 = nullptr;
    QAction* Yazdir1 = nullptr;
    int kapatildi = 0;
    using TfBelgeFormu::baslikAramalariniYenile;
    void MasterShow() override
    {
        // The connection and the table's own fields come first, because the lookups add their
        // display field to the same dataset, and all of it has to stand before the base shows the
        // plan.
        ODEMEPLNM.Connection = dbDeri().DBConn.get();
        u4AlanlariYapBag(ODEMEPLNM.TableName, ODEMEPLNM, *ODEMEPLNM.Connection);
        baslikAramalariniKur();
        Tfplanbelge::MasterShow();
        // Two ways lead to a refresh: a changed code through the field, and another record through
        // the source. Neither forces a read, so a refresh with unchanged codes costs no statement.
        ODEMEPLNM.FieldByName("KODU").OnChange = [this](Field&) { baslikAramalariniYenile(); };
        dSource.OnDataChange = [this](DataSource&, const Field* f) {
            // A null field means the record as a whole changed. A single field's change is left
            // out here, since KODU has its own handler above.
            if (!f) baslikAramalariniYenile();
        };
        // Each entry gives the pointer that receives its action, the object name, the text, the
        // key, the handler and the sub-right. A null pointer, as for Ekstre1, means the action is
        // reached by its object name only.
        islemleriEkle({{&Kapat1, "Kapat1", "Planı Kapat", QKeySequence(Qt::Key_F9), [this] { ++kapatildi; }},
                       {&Yazdir1, "Yazdir1", "Plan Yazdır", {}, {}, QStringLiteral("PLAN_YAZDIR")},
                       {nullptr, "Ekstre1", "Ekstre"}});
    }

protected:
    bool baslikAramalariOkunur() const override { return hazir; }
};

// The plan whose own entries go before those the menu holds already.
class Tfonislemliplan : public Tfaramaliplan {
public:
    using Tfaramaliplan::Tfaramaliplan;
    QAction* Onay1 = nullptr;
    int onaylandi = 0;
    void MasterShow() override
    {
        // The inherited entries must be in the menu first, otherwise there would be nothing for
        // the new ones to be put before.
        Tfaramaliplan::MasterShow();
        // The empty entry in the middle becomes a separator, so the menu begins with "Planı
        // Onayla", a line and "Plan Raporu", in the order written here.
        islemleriOneEkle({{&Onay1, "Onay1", "Planı Onayla", QKeySequence(Qt::Key_F6), [this] { ++onaylandi; }},
                          {}, {nullptr, "Rapor1", "Plan Raporu"}});
    }
};

// The plan with the base's declarations: its table and a list of cards connected by the base,
// whole numbers, its height, change handlers on header and lines, the record's change.
class Tftanimliplan : public Tfaramaliplan {
public:
    explicit Tftanimliplan(QWidget* parent = nullptr) : Tfaramaliplan(parent)
    {
        // Declared here instead of being connected by hand: verileriBagla later gives each dataset
        // the form's connection. The table is declared with its key column.
        belge.tablolar = {{&ODEMEPLNM, "ODEMEPLNM", {"ODMFISNO"}}};
        // The false on the second query means connected and given its SQL, but left closed. The
        // test looks for exactly that: its SQL is set while Active() says no.
        belge.sorgular = {{&kartlar, QStringLiteral("select KODU,FIRMA from KART order by KODU")},
                          {&kapali, QStringLiteral("select KODU from KART where 1=2"), false}};
        belge.tamSayiEditleri = {"ODMFISNO"};
        // Ends up as the minimum height of pnlArzGirisZemin, which is where the test reads it
        // back.
        belge.baslikBoyu = 180;
        belge.satirBoyu = 240;
        // The note's handler runs before the lookups (Sonra), and its last flag keeps it from
        // running while lines are worked on. The code's entry has no handler at all: a change of
        // KODU only has the lookups read.
        belge.baslikDegisimleri = {
            {{"ACIKLAMA"}, [this](Field& f) { adimlar << "açıklama " + f.asString(); }, AramaOkuma::Sonra, true},
            {{"KODU"}, {}, AramaOkuma::Once}};
        belge.satirDegisimleri = {{{"TUTAR"}, [this](Field&) { adimlar << "tutar"; }}};
    }
    QueryDataSet kartlar{nullptr}, kapali{nullptr};
    // Counts changes of the record shown. Setting a field must leave it alone; moving to another
    // plan must raise it.
    int kayitDegisti = 0;
    using TfBelgeFormu::alanDegisimleri;
    using TfBelgeFormu::isaretiYanina;
    using TfBelgeFormu::listeRenkleri;
    using TfBelgeFormu::satirSekli;
    // Goes past Tfaramaliplan's MasterShow straight to Tfplanbelge's, because the declarations do
    // its wiring. The parent's menu entries and change handlers are therefore not set up, and its
    // Kapat1 and Yazdir1 stay null in this form.
    void MasterShow() override
    {
        // The order matters: the datasets need their connection before the lists can open, and the
        // lookups' display fields must be in the header before the plan is shown.
        verileriBagla();
        sorgulariAc();
        baslikAramalariniKur();
        Tfplanbelge::MasterShow();
        kayitDegisince([this] { ++kayitDegisti; });
        islemleriEkle({{}, {nullptr, "Kapat1", "Planı Kapat"}});
    }
};

// The plan whose save also writes a copy of its lines itself (plan 9, numbered from 90) and
// closes once the save commits.
class Tfkopyaliplan : public Tftanimliplan {
public:
    using Tftanimliplan::Tftanimliplan;
    using TfBelgeFormu::baslikDegeri;
    using TfBelgeFormu::baslikMetni;
    using TfBelgeFormu::baslikSayisi;
    using TfBelgeFormu::satirAramalari;
    using TfBelgeFormu::satiriKaydet;

protected:
    void dSetAfterPost() override
    {
        // The base runs first, so the copy is added after its own work on the lines. Everything
        // here belongs to the save that is still going on.
        Tftanimliplan::dSetAfterPost();
        // The function is called once for each line, with its place counted from 0, and overrides
        // two of the copied values: the lines of plan 1 come out as 90 and 91 under plan 9. It
        // must call exec itself, or no row is written.
        satirlariEkle("ODEMEPLNH", ODEMEPLNH, [](Query& q, int satir) {
            q.bind("ODMREFNO", 90 + satir);
            q.bind("ODMFISNO", 9);
            q.exec();
        });
        // Only asks for the close; the form goes once the save has committed, so a save that fails
        // does not take the user's entries with it.
        kayitlaKapanir();
    }
};

// The rows of `sql`, their values joined by "|", numbers as numbers.
QStringList satirlariOku(Database& db, const QString& sql)
{
    // Made for short comparisons. A value that reads as a number is written as one, so 300.0
    // becomes "300" and a code such as "000" would become "0". QString::number keeps six
    // significant digits, so larger values would not compare exactly.
    QStringList satirlar;
    Query q(db, sql);
    q.exec();
    while (q.next()) {
        QStringList degerler;
        for (int i = 0; i < q.columnCount(); ++i) {
            bool sayi = false;
            const double d = q.value(i).toDouble(&sayi);
            // Text is trimmed because a column may hand back its value padded with blanks; the
            // expected strings are written without them.
            degerler << (sayi ? QString::number(d) : q.value(i).toString().trimmed());
        }
        satirlar << degerler.join(u'|');
    }
    return satirlar;
}

// The plan whose lines are written afresh at every save: the dearest first, each told its place;
// read again after a cancel and a delete.
class Tfyenidenyazanplan : public Tfplanbelge {
public:
    explicit Tfyenidenyazanplan(QWidget* parent = nullptr) : Tfplanbelge(parent)
    {
        // Both functions are kept by the form and run later, during its own save, cancel and
        // delete, so capturing this is enough. The second only leaves a mark, by which the test
        // sees when a reading was asked for.
        belge.satirlariYaz = [this] { yaz(); };
        belge.satirlariOku = [this] { adimlar << "satırlar okundu"; };
    }
    using TfBelgeFormu::kaydedilmis;
    using TfBelgeFormu::koduDenetle;
    using TfBelgeFormu::satirKoduSec;

private:
    void yaz()
    {
        // The lines are sorted by `once`, numbered from the counter and passed to `doldur` with
        // their place from 0. With amounts 100, 300 and 200 the rows come out as 300 L0, 200 L1,
        // 100 L2. The comparison is a strict one, as a sort needs: equal amounts must not each
        // claim to come first.
        satirlariYenidenYaz(ODEMEPLNH,
                            {.tablo = QStringLiteral("ODEMEPLNH"),
                             .anahtar = QStringLiteral("ODMFISNO"),
                             .no = ODEMEPLNM.FieldByName("ODMFISNO").value(),
                             .sayac = QStringLiteral("ODMPLNHREFNO"),
                             .refAlan = QStringLiteral("ODMREFNO"),
                             .once = [](const QVariantMap& a,
                                        const QVariantMap& b) { return a["TUTAR"].toDouble() > b["TUTAR"].toDouble(); },
                             .doldur = [](QVariantMap& s, int n) { s["DOVKOD"] = QStringLiteral("L%1").arg(n); }});
    }
};

// Each test begins with two plans, 1 and 2, each with two lines of 100 and one link. Keeping a
// second plan beside the one worked on is what shows that a save or delete touches only its own
// rows.
class BelgeFormuTest : public vxtest::DocumentFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        openFirm(planTables() << "BELGE" << "KART");
        planDesign();
        for (int no : {1, 2}) {
            exec("INSERT INTO ODEMEPLNM (ODMFISNO, TARIH, ACIKLAMA) VALUES (:N, :T, :A)",
                 {{"N", no}, {"T", QDate(2026, 1, no)}, {"A", no == 1 ? "Birinci" : "İkinci"}});
            // The line numbers tell their plan: plan 1 has 11 and 12, plan 2 has 21 and 22. Later
            // expectations, such as the greatest number being 22, rest on this.
            for (int i = 1; i <= 2; ++i)
                exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, DOVKOD, TUTAR) VALUES (:R, :N, :V, 'TL', 100)",
                     {{"R", no * 10 + i}, {"N", no}, {"V", QDate(2026, 1, 31)}});
            exec("INSERT INTO BELGE (DOCNO, DOCNAME, AFIS) VALUES (:N, 'plan.pdf', :N)", {{"N", no}});
        }
        // The open period is the year 2026, and the plans above are dated inside it. The delete
        // test uses a date in 2025 to fall outside.
        session().DonemBaslangic = QDateTime(QDate(2026, 1, 1), QTime());
        session().DonemBitis = QDateTime(QDate(2026, 12, 31), QTime());
    }
    void TearDown() override
    {
        // The form goes before the firm it works on is taken down. A test that has already deleted
        // its form leaves the pointer null, and deleting null does nothing.
        delete form.data();
        FirmFormTest::TearDown();
    }
    // The setup runs between making the form and showing it, since the number, the fixed filter
    // and similar settings are read by MasterShow. Set later they would have no effect on the
    // list.
    Tfplanbelge* open(std::function<void(Tfplanbelge&)> setup = {})
    {
        auto* f = openMdiForm<Tfplanbelge>(nullptr);
        form = f;
        if (setup) setup(*f);
        f->MasterShow();
        f->resize(760, 520);
        f->show();
        return f;
    }
    // The list's row of `no` opened with a double click, as the user opens it.
    void openRow(double no)
    {
        // A failed ASSERT returns from this helper only; the test that called it goes on with its
        // next line. That is also why the helper returns void.
        ASSERT_TRUE(form->qry->Locate("ODMFISNO", no));
        vx::runGuarded([this] { form->DBGrid1DblClick(); });
        ASSERT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    }
    void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Finds the entry panel's control by the name of its field. The result is null when there is
    // none or it is not a line edit, so callers that type into it assert it first.
    QLineEdit* edit(const char* field) { return qobject_cast<QLineEdit*>(u4EkranKontrolBul(form->GirisPaneli, field)); }
    // A guarded pointer, because a form may close and destroy itself during a test; it then reads
    // as null instead of pointing at freed memory.
    QPointer<Tfplanbelge> form;
};

} // namespace

TEST_F(BelgeFormuTest, OneDocumentByNumberWithinTheFixedFilter)
{
    struct Durum {
        const char* ad;
        double no;
        QString sabitFiltre;
        bool bulunmasaDa;
        QStringList mesajlar;
        int listede; // rows the list holds
        bool listeGizli;
    };
    // The counts need care: in the third case the list holds one row, but that is plan 2, left by
    // the fixed filter, and not the document asked for. Plan 1 is not shown past the filter even
    // though its number exists.
    const QList<Durum> durumlar{
        {"there", 2, {}, false, {}, 1, true},
        {"not there", 9, {}, false, {kBulunamadi}, 2, false},
        {"outside the form's filter", 1, "ACIKLAMA <> 'Birinci'", false, {kBulunamadi}, 1, false},
        {"not there, filtered anyway", 9, {}, true, {kBulunamadi}, 0, true},
        {"no number: the list", 0, {}, false, {}, 2, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        host->clear();
        Tfplanbelge* f = open([&](Tfplanbelge& x) {
            x.GosterNo = d.no;
            x.SabitFiltre = d.sabitFiltre;
            x.bulunmasaDa = d.bulunmasaDa;
        });
        EXPECT_EQ(host->texts(), d.mesajlar);
        EXPECT_EQ(f->qry->RecordCount(), d.listede);
        EXPECT_EQ(f->ListeGizle == QLatin1String("1"), d.listeGizli);
        // One row alone would also be true of the filtered case, where the list stays open. Only
        // together with the hidden list does it mean that the single document was found and shown
        // with its two lines.
        if (d.listede == 1 && d.listeGizli) {
            EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
            EXPECT_EQ(f->ODEMEPLNM.FieldByName("ODMFISNO").asFloat(), d.no);
            EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 2);
        }
        delete form.data();
    }
}

// The plan declared as a document: its menu code lists the plans of one description, bound;
// the declaration's open routine shows the number it is given alone.
TEST_F(BelgeFormuTest, ADeclaredDocumentOpensByNameAndFromItsMenuCodeWithTheirOptions)
{
    // The menu opening carries its condition and its value apart: :ACIKLAMA is bound to "İkinci",
    // which leaves plan 2 in the list. Opening the same form by name uses none of this.
    const FormDeclaration plan{.formClass = QStringLiteral("Tfplanbelge"),
                               .table = QStringLiteral("ODEMEPLNM"),
                               .menuOpenings = {{QStringLiteral("990101"), QStringLiteral("M_ODM"),
                                                 {.filtre = QStringLiteral("ACIKLAMA=:ACIKLAMA"),
                                                  .parametreler = {{QStringLiteral("ACIKLAMA"),
                                                                    QStringLiteral("İkinci")}}}}}};
    // The outer function keeps its own copy of the declaration, since it may be called after this
    // scope's variables are of no use to it. The inner one refers to the options, so it has to run
    // before openForm returns.
    declareForm(DeclaredForm{plan, [plan](const FormOptions& o) -> QWidget* {
                                 return openForm<Tfplanbelge>(plan, o, [&](Tfplanbelge& f) { f.GosterNo = o.no; });
                             }});
    const DeclaredForm* d = formOfMenuCode(QStringLiteral("990101"));
    // The same address is expected, not merely equal contents: the menu code and the class name
    // must lead to one declaration.
    ASSERT_EQ(d, declaredForm(QStringLiteral("Tfplanbelge")));
    EXPECT_EQ(formOfMenuCode(QStringLiteral("990102")), nullptr);
    const MenuOpening* m = menuOpening(*d, QStringLiteral("990101"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->module, "M_ODM");
    EXPECT_EQ(openDeclaredForm(QStringLiteral("Tfplanbelgeyok"), {}), nullptr);

    struct Durum {
        const char* ad;
        FormOptions secenek;
        QStringList listede;
        bool listeGizli;
    };
    // The first case passes on the options stored with the menu opening, the second passes empty
    // ones and lists both plans, the third gives a number, which ends in GosterNo and hides the
    // list.
    const QList<Durum> durumlar{
        {"its menu code", m->options, {"2"}, false},
        {"by name", {}, {"1", "2"}, false},
        {"one by number", {.no = 1}, {"1"}, true},
    };
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.ad);
        host->clear();
        // The opener returns a plain widget. A null result, or a form of another class, leaves the
        // pointer null and stops the test at the next line.
        form = dynamic_cast<Tfplanbelge*>(openDeclaredForm(QStringLiteral("Tfplanbelge"), c.secenek));
        ASSERT_TRUE(form);
        EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join(u'|').toStdString();
        QStringList listede;
        for (form->qry->First(); !form->qry->Eof(); form->qry->Next())
            listede << QString::number(form->qry->FieldByName("ODMFISNO").asFloat());
        // The order of the list is not what is tested here, so the numbers are sorted before they
        // are compared.
        listede.sort();
        EXPECT_EQ(listede, c.listede);
        EXPECT_EQ(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->TabSheet2)), !c.listeGizli);
        if (c.listeGizli) {
            EXPECT_EQ(form->ODEMEPLNM.FieldByName("ODMFISNO").asFloat(), c.secenek.no);
        }
        delete form.data();
    }
}

TEST_F(BelgeFormuTest, TheSaveChecksRefuseWithTheirTextAfterTheLineIsPosted)
{
    Tfplanbelge* f = open();
    openRow(1);
    QLineEdit* e = edit("ACIKLAMA");
    ASSERT_TRUE(e);
    e->selectAll();
    QTest::keyClicks(e, "RED");
    // A line left in edit: posted before the checks read the lines.
    f->ODEMEPLNH.First();
    // The line is deliberately left unposted with 250 in it. The save has to post it itself, and
    // the check then sees the dataset in Browse, which is recorded as "yazıldı".
    f->ODEMEPLNH.Edit();
    f->ODEMEPLNH.FieldByName("TUTAR").setValue(250);
    host->clear();
    click(f->btnpost);
    // Two texts, from two places: the check gives its own reason, and the base adds that the save
    // was not completed. The flag changed further down takes away only the second.
    EXPECT_EQ(host->texts(), (QStringList{"Açıklama RED olamaz", kTamamlanamadi}));
    EXPECT_EQ(f->adimlar, (QStringList{"kontrol", "reddedildi"}));
    EXPECT_EQ(f->kontrolSatirDurumu, "yazıldı");
    // Nothing of the refused save may reach the table, and the header has to stay in edit, so that
    // the user can mend the note and press save again without retyping.
    EXPECT_EQ(db().scalar("SELECT ACIKLAMA FROM ODEMEPLNM WHERE ODMFISNO = 1").toString(), "Birinci");
    EXPECT_EQ(f->ODEMEPLNM.State(), DataSetState::Edit);

    // Without the failure text when the document says so.
    f->belge.kontrolReddiBildirilir = false;
    host->clear();
    click(f->btnpost);
    EXPECT_EQ(host->texts(), QStringList{"Açıklama RED olamaz"});

    // Mended: saved, the line with it.
    e->selectAll();
    QTest::keyClicks(e, "Tamam");
    host->clear();
    // Cleared so that only the steps of the successful save are compared: one check and no
    // refusal.
    f->adimlar.clear();
    click(f->btnpost);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(f->adimlar, QStringList{"kontrol"});
    EXPECT_EQ(db().scalar("SELECT ACIKLAMA FROM ODEMEPLNM WHERE ODMFISNO = 1").toString(), "Tamam");
    // The amount typed before the two refusals is stored by the save that finally passes, so a
    // refusal does not lose the posted line.
    EXPECT_EQ(db().scalar("SELECT TUTAR FROM ODEMEPLNH WHERE ODMREFNO = 11").toDouble(), 250.0);
}

// Each case builds one plan with one line and one link, answers the questions in advance and
// presses delete. The texts, the hooks that ran and the rows left are then compared together.
TEST_F(BelgeFormuTest, TheDeleteAsksForTheLinksAndLogs)
{
    struct Durum {
        const char* ad;
        double no;
        QDate tarih; // the document's date; outside the period refuses
        QList<int> cevaplar;
        QStringList mesajlar;
        QStringList adimlar;
        bool silindi;
        bool linklerSilindi;
    };
    // The full order when nothing refuses. The document's own checks come before its questions,
    // and only after both does anything get deleted.
    const QStringList tumu{"kontroller", "sorular", "öncesi", "sil"};
    // The number of answers follows how far the delete gets. Outside the period it stops after the
    // first confirmation, before the links are asked about, so one answer is enough. Without the
    // confirmation no hook runs at all.
    const QList<Durum> durumlar{
        {"links kept", 1, {}, {mrYes, mrNo}, {kSilinsinMi, kLinkler}, tumu, true, false},
        {"links deleted", 2, {}, {mrYes, mrYes}, {kSilinsinMi, kLinkler}, tumu, true, true},
        {"outside the period", 1, QDate(2025, 6, 1), {mrYes}, {kSilinsinMi, kDonemDisi},
         {"kontroller", "silme reddedildi"}, false, false},
        {"not confirmed", 1, {}, {mrNo}, {kSilinsinMi}, {}, false, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Every case starts from empty tables, because the one before may have deleted its rows,
        // kept them or written a log row.
        exec("DELETE FROM ODEMEPLNM");
        exec("DELETE FROM ODEMEPLNH");
        exec("DELETE FROM BELGE");
        exec("DELETE FROM LOGBILGI");
        // A case without a date of its own gets 1 March 2026, inside the period; only the refused
        // case brings one from outside.
        exec("INSERT INTO ODEMEPLNM (ODMFISNO, TARIH, ACIKLAMA) VALUES (:N, :T, 'Plan')",
             {{"N", d.no}, {"T", d.tarih.isValid() ? d.tarih : QDate(2026, 3, 1)}});
        exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, DOVKOD, TUTAR) VALUES (1, :N, :V, 'TL', 5)",
             {{"N", d.no}, {"V", QDate(2026, 3, 31)}});
        exec("INSERT INTO BELGE (DOCNO, DOCNAME, AFIS) VALUES (1, 'plan.pdf', :N)", {{"N", d.no}});
        Tfplanbelge* f = open();
        openRow(d.no);
        host->clear();
        // The answers are queued before the click, in the order the questions come: the
        // confirmation first, then the links.
        for (int c : d.cevaplar) host->answer(c);
        click(f->btniptal);
        EXPECT_EQ(host->texts(), d.mesajlar);
        EXPECT_EQ(f->adimlar, d.adimlar);
        EXPECT_EQ(count("ODEMEPLNM"), d.silindi ? 0 : 1);
        EXPECT_EQ(count("ODEMEPLNH"), d.silindi ? 0 : 1);
        // The links have their own expectation: the plan can be gone while its link row stays, as
        // in the first case, where the second answer is no.
        EXPECT_EQ(count("BELGE"), d.linklerSilindi ? 0 : 1);
        // Written without decimals, because the log holds the number as plain text,
        // "OLDODMFISNO=1".
        const QString no = QString::number(d.no, 'f', 0);
        EXPECT_EQ(count("LOGBILGI", "DOSYA = 'SERODEME' AND TIP = 'D'"), d.silindi ? 1 : 0);
        if (d.silindi) {
            EXPECT_EQ(db().scalar("SELECT XWHERE FROM LOGBILGI WHERE DOSYA = 'SERODEME'").toString(), "OLDODMFISNO=" + no);
            EXPECT_EQ(db().scalar("SELECT BILGI FROM LOGBILGI WHERE DOSYA = 'SERODEME'").toString(), "Açk: Plan");
        }
        delete form.data();
    }
}

TEST_F(BelgeFormuTest, TheHeadersNamesBesideItsCodesAreReadAgainWhenACodeChanges)
{
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Birinci Firma')");
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C2', 'İkinci Firma')");
    exec("UPDATE ODEMEPLNM SET KODU = 'C1'");
    auto* f = openMdiForm<Tfaramaliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    // A label bound to the display field, made after the form is shown. It shows whether a
    // refreshed name reaches the controls and not only the dataset.
    auto* ad = new DBText(f->GirisPaneli);
    ad->setDataSource(&f->dSource);
    ad->setDataField("FIRMA");
    openRow(1);
    const Field& firma = f->ODEMEPLNM.FieldByName("FIRMA");
    EXPECT_EQ(firma.DisplayLabel, "Firma");
    EXPECT_EQ(firma.asString(), "Birinci Firma");
    EXPECT_EQ(ad->text(), "Birinci Firma");

    const QString okuma = QStringLiteral("select KODU,FIRMA from KART");
    // Started after the row was opened, so the read made for showing the plan is not counted and
    // the counts below begin at nothing.
    vx::testing::StatementCounter sayac;
    f->ODEMEPLNM.Edit();
    f->ODEMEPLNM.FieldByName("KODU").setValue("C2");
    // One change of code, one read: the two handlers the form sets must not lead to two statements
    // for the same code.
    EXPECT_EQ(sayac.count(okuma), 1);
    EXPECT_EQ(ad->text(), "İkinci Firma");
    // The same codes: nothing read; asked for anew: read.
    f->baslikAramalariniYenile();
    EXPECT_EQ(sayac.count(okuma), 1);
    f->baslikAramalariniYenile(true);
    EXPECT_EQ(sayac.count(okuma), 2);
    // Not while the document says no; the changed code is read once it says yes.
    f->hazir = false;
    f->ODEMEPLNM.FieldByName("KODU").setValue("C1");
    EXPECT_EQ(sayac.count(okuma), 2);
    EXPECT_EQ(ad->text(), "İkinci Firma");
    f->hazir = true;
    f->baslikAramalariniYenile();
    EXPECT_EQ(sayac.count(okuma), 3);
    EXPECT_EQ(ad->text(), "Birinci Firma");
    // A code with no card: no name.
    f->ODEMEPLNM.FieldByName("KODU").setValue("C9");
    EXPECT_EQ(ad->text(), "");
}

TEST_F(BelgeFormuTest, TheDeclaredOperationsMenuHasItsEntriesInOrderWithTheirKeysAndRights)
{
    // The row refuses this user the sub-right named by the print entry. The right and the user
    // have to be in place before MasterShow, where the menu is built.
    exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', 'M_ODM', 'PLAN_YAZDIR', 'H')");
    scope->user("7");
    auto* f = openMdiForm<Tfaramaliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    QStringList girdiler;
    for (QAction* a : f->ppMenu->actions()) girdiler << a->text();
    // The menu may hold entries of its own before these, so only the last three are compared; the
    // size is asserted first to keep the cut within the list.
    ASSERT_GE(girdiler.size(), 3);
    EXPECT_EQ(girdiler.mid(girdiler.size() - 3), (QStringList{"Planı Kapat", "Plan Yazdır", "Ekstre"}));
    ASSERT_TRUE(f->Kapat1);
    ASSERT_TRUE(f->Yazdir1);
    // The pointer filled by the declaration and the child found by object name must be the same
    // action.
    EXPECT_EQ(f->Kapat1, f->findChild<QAction*>("Kapat1"));
    EXPECT_EQ(f->Kapat1->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(f->Kapat1->isVisible());
    // Without its sub-right the entry is hidden.
    EXPECT_FALSE(f->Yazdir1->isVisible());
    EXPECT_TRUE(f->findChild<QAction*>("Ekstre1"));
    // The menu's button on the entry panel, the entry's handler on its shortcut's action.
    EXPECT_EQ(f->btnDropDown->parentWidget(), f->GirisPaneli);
    EXPECT_FALSE(f->btnDropDown->isHidden());
    f->Kapat1->trigger();
    EXPECT_EQ(f->kapatildi, 1);
}

TEST_F(BelgeFormuTest, EntriesAddedFirstStandBeforeTheMenusOwnInTheirOrder)
{
    auto* f = openMdiForm<Tfonislemliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    QStringList girdiler;
    // A separator has no text to compare, so it is written as "-", which lets its place in the
    // order be checked too.
    for (QAction* a : f->ppMenu->actions()) girdiler << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Before the entries added earlier, and those still in their order after them.
    ASSERT_GE(girdiler.size(), 6);
    EXPECT_EQ(girdiler.mid(0, 3), (QStringList{"Planı Onayla", "-", "Plan Raporu"}));
    EXPECT_EQ(girdiler.mid(girdiler.size() - 3), (QStringList{"Planı Kapat", "Plan Yazdır", "Ekstre"}));
    ASSERT_TRUE(f->Onay1);
    EXPECT_EQ(f->Onay1->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_FALSE(f->btnDropDown->isHidden());
    f->Onay1->trigger();
    EXPECT_EQ(f->onaylandi, 1);
}

TEST_F(BelgeFormuTest, TheDeclaredTablesAndListsAreConnectedAndShownAsDeclared)
{
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Birinci Firma')");
    auto* f = openMdiForm<Tftanimliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    EXPECT_EQ(f->Baglanti, &db());
    // None of these was connected by hand in the form, so the shared connection can only have come
    // from the declarations, for the closed query as well.
    for (const DataSet* d : std::initializer_list<const DataSet*>{&f->ODEMEPLNM, &f->kartlar, &f->kapali})
        EXPECT_EQ(d->Connection, &db());
    EXPECT_EQ(f->ODEMEPLNM.FieldByName("ODMFISNO").DisplayFormat, "0");
    // Opened when declared so, in order.
    ASSERT_TRUE(f->kartlar.Active());
    EXPECT_EQ(f->kartlar.FieldByName("FIRMA").asString(), "Birinci Firma");
    EXPECT_FALSE(f->kapali.Active());
    EXPECT_EQ(f->kapali.SQL, "select KODU from KART where 1=2");
    EXPECT_EQ(f->pnlArzGirisZemin->minimumHeight(), 180);
    // The menu's separator before the entry.
    const QList<QAction*> girdiler = f->ppMenu->actions();
    // Here only the last two places are looked at: the form adds an empty entry and then one with
    // a text, and the empty one must show as a separator.
    ASSERT_GE(girdiler.size(), 2);
    EXPECT_TRUE(girdiler[girdiler.size() - 2]->isSeparator());
    EXPECT_EQ(girdiler.last()->text(), "Planı Kapat");
}

TEST_F(BelgeFormuTest, TheDeclaredChangeHandlersReadTheLookupsInTheirOrderAndWaitWhileLinesAreWorkedOn)
{
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Birinci Firma')");
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C2', 'İkinci Firma')");
    exec("UPDATE ODEMEPLNM SET KODU = 'C1'");
    auto* f = openMdiForm<Tftanimliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    // Showing the form may already have counted some changes, so only the growth is tested, not a
    // fixed number.
    const int once = f->kayitDegisti;
    openRow(2);
    EXPECT_GT(f->kayitDegisti, once); // another record shown
    const int gosterildi = f->kayitDegisti;
    // The "where" tells the header's lookup from the list of cards, which reads the same columns
    // but orders them. Without it the two could be counted together.
    const QString okuma = QStringLiteral("select KODU,FIRMA from KART where");
    vx::testing::StatementCounter sayac;
    f->ODEMEPLNM.Edit();
    f->ODEMEPLNM.FieldByName("KODU").setValue("C2");
    // The entry for KODU has no handler of its own; the read seen here comes from the
    // declaration's order alone.
    EXPECT_EQ(sayac.count(okuma), 1);
    EXPECT_EQ(f->ODEMEPLNM.FieldByName("FIRMA").asString(), "İkinci Firma");
    // The handler, then the lookups (not read again: none of their codes changed).
    f->ODEMEPLNM.FieldByName("ACIKLAMA").setValue("Yeni");
    EXPECT_EQ(f->adimlar, QStringList{"açıklama Yeni"});
    EXPECT_EQ(sayac.count(okuma), 1);
    EXPECT_EQ(f->kayitDegisti, gosterildi); // a field's change is not another record
    // While the lines are worked on the guarded handler waits.
    f->SatirIsleniyor = true;
    f->ODEMEPLNM.FieldByName("ACIKLAMA").setValue("Bekler");
    f->SatirIsleniyor = false;
    EXPECT_EQ(f->adimlar, QStringList{"açıklama Yeni"});
    // The lines' handler; one wired later replaces the declared one.
    f->ODEMEPLNH.First();
    f->ODEMEPLNH.Edit();
    f->ODEMEPLNH.FieldByName("TUTAR").setValue(7);
    EXPECT_EQ(f->adimlar, (QStringList{"açıklama Yeni", "tutar"}));
    // The new handler takes the place of the declared one for the same field. The amount then
    // leaves "sonra" as the last step, where an added handler could have left "tutar" there.
    f->alanDegisimleri(f->ODEMEPLNH, {{{"TUTAR"}, [f](Field&) { f->adimlar << "sonra"; }}});
    f->ODEMEPLNH.FieldByName("TUTAR").setValue(8);
    EXPECT_EQ(f->adimlar.last(), "sonra");
}

TEST_F(BelgeFormuTest, TheListIsColouredByTheFirstRuleARowHolds)
{
    auto* f = openMdiForm<Tftanimliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    // The colours of the list's row of a plan, by its note.
    const auto renkler = [f](const QString& aciklama) -> std::optional<RowColors> {
        const int c = f->DBGrid1->columnOf("ACIKLAMA");
        for (int r = 0; r < f->DBGrid1->model()->rowCount(); ++r)
            if (f->DBGrid1->model()->index(r, c).data().toString() == aciklama) return f->DBGrid1->rowColors(r);
        ADD_FAILURE() << "no row " << aciklama.toStdString();
        return std::nullopt;
    };
    struct Durum {
        const char* ad;
        QList<ListeRengi> kurallar;
        std::optional<QColor> birinci, ikinci; // the rows' backgrounds
    };
    // In the first case İkinci fits both rules and takes red from the first, while Birinci falls
    // through to blue because 1 is above 0. In the second, Birinci is caught by the colourless
    // rule and does not go on to blue. In the third a note is no number above 0, so nothing is
    // coloured.
    const QList<Durum> durumlar{
        {"by value, then by a number above 0",
         {{"ACIKLAMA", Qt::red, Qt::white, "İkinci"}, {"ODMFISNO", Qt::blue, Qt::white, nullptr}},
         QColor(Qt::blue),
         QColor(Qt::red)},
        {"a rule without a colour leaves its rows",
         {{"ACIKLAMA", QColor(), Qt::white, "Birinci"}, {"ODMFISNO", Qt::blue, Qt::white, nullptr}},
         std::nullopt,
         QColor(Qt::blue)},
        {"no rule holds", {{"ACIKLAMA", Qt::red}}, std::nullopt, std::nullopt},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each call replaces the rules set before: the last case expects no colour although the
        // earlier ones coloured both rows.
        f->listeRenkleri(d.kurallar);
        const std::optional<RowColors> b = renkler("Birinci"), i = renkler("İkinci");
        EXPECT_EQ(b ? std::optional<QColor>(b->background) : std::nullopt, d.birinci);
        EXPECT_EQ(i ? std::optional<QColor>(i->background) : std::nullopt, d.ikinci);
    }
}

TEST_F(BelgeFormuTest, TheLinesTakeTheirListLayoutAndAMarkStandsBesideItsEdit)
{
    // The row marked M heads the layout and the one marked C is its single column, so a grid that
    // took the layout is known by having one column.
    listColumn(20, "L_PLANSATIR", "M", "Satırlar", "", "", 0);
    listColumn(21, "L_PLANSATIR", "C", "Tutar", "F", "TUTAR", 80);
    auto* f = openMdiForm<Tftanimliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    const int oncekiSutunlar = f->DBGrid2->model()->columnCount();
    // No such layout: the grid keeps its columns.
    f->satirSekli(*f->DBGrid2, "L_PLANSATIRYOK");
    EXPECT_EQ(f->DBGrid2->model()->columnCount(), oncekiSutunlar);
    f->satirSekli(*f->DBGrid2, "L_PLANSATIR");
    EXPECT_EQ(f->DBGrid2->model()->columnCount(), 1);
    EXPECT_EQ(f->DBGrid2->columnOf("TUTAR"), 0);

    QLineEdit* not_ = edit("ACIKLAMA");
    ASSERT_TRUE(not_);
    auto* isaret = new QLabel(QStringLiteral("KAPALI"), f);
    // The mark is made as a child of the form and has to move to the edit's own parent, since
    // positions are measured within the parent. It then stands 5 pixels past the edit's right
    // side, at the same height.
    f->isaretiYanina(isaret, "ACIKLAMA", 5);
    EXPECT_EQ(isaret->parentWidget(), not_->parentWidget());
    EXPECT_EQ(isaret->pos(), QPoint(not_->x() + not_->width() + 5, not_->y()));
}

namespace {

// The plan with its links kept in memory while it edits: read with the plan, written back
// whole by its save.
class Tfbellekliplan : public Tfplanbelge {
public:
    explicit Tfbellekliplan(QWidget* parent = nullptr) : Tfplanbelge(parent)
    {
        // Only kept here and run at later readings, when m_belgeler exists. During the
        // constructor's member setup nothing may call it.
        satirlarYenilenir([this] { bellekSatirlariniOku(m_belgeler); });
    }
    DataSet belgeler;
    bool yukleniyor = false;
    void MasterShow() override
    {
        // The dataset in memory needs its fields and has to be open before the plan is shown,
        // since showing a record is what reads the links into it.
        u4AlanlariYapBag(QStringLiteral("BELGE"), belgeler, *dbDeri().DBConn);
        belgeler.Open();
        Tfplanbelge::MasterShow();
    }

protected:
    void dSetBeforePost() override
    {
        Tfplanbelge::dSetBeforePost();
        // The base's part comes first; then the stored links of the plan are deleted and those in
        // memory inserted, within the same save as the header.
        bellekSatirlariniYaz(m_belgeler);
    }

private:
    // Declared after belgeler and yukleniyor, so both exist when it is built from them. Reading
    // and deleting take :ODMFISNO from the header. The insert takes AFIS from the header too,
    // which is why a new link needs no plan number of its own.
    const BellekSatirlari m_belgeler{
        belgeler, QStringLiteral("select * from BELGE where AFIS=:ODMFISNO order by DOCNO"),
        QStringLiteral("delete from BELGE where AFIS=:ODMFISNO"),
        [this](const QVariantMap& s) {
            dbDeri().DBConn->exec(
                QStringLiteral("insert into BELGE (DOCNO, DOCNAME, AFIS) values (:D, :A, :F)"),
                {{"D", s.value("DOCNO")}, {"A", s.value("DOCNAME")}, {"F", ODEMEPLNM.FieldByName("ODMFISNO").value()}});
        },
        yukleniyor};
};

} // namespace

TEST_F(BelgeFormuTest, LinesKeptInMemoryAreReadWithTheRecordAndWrittenBackWholeByTheSave)
{
    auto* f = openMdiForm<Tfbellekliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    // Reads each row by its place, without moving the dataset, so looking at the links does not
    // post or disturb a line being typed.
    const auto adlar = [f] {
        QStringList a;
        for (int r = 0; r < f->belgeler.RecordCount(); ++r)
            a << f->belgeler.rowValue(r, f->belgeler.FieldByName("DOCNAME")).toString();
        return a;
    };
    const auto kayitli = [this](int afis) {
        QStringList a;
        Query q(db(), QStringLiteral("select DOCNAME from BELGE where AFIS=:F order by DOCNO"));
        q.bind("F", afis);
        q.exec();
        while (q.next()) a << q.value("DOCNAME").toString();
        return a;
    };
    // Opening a row of the list reads its lines.
    openRow(1);
    EXPECT_EQ(adlar(), QStringList{"plan.pdf"});

    // The one being typed is posted with the save; the stored rows give way to those in memory.
    click(f->btnedit);
    f->belgeler.Append();
    f->belgeler.FieldByName("DOCNO").setValue(7);
    f->belgeler.FieldByName("DOCNAME").setValue("ek.pdf");
    f->belgeler.Post();
    f->belgeler.First();
    // The appended link is posted by hand, but this change to the first one is left open, so the
    // save is what has to post it.
    f->belgeler.Edit();
    f->belgeler.FieldByName("DOCNAME").setValue("plan2.pdf");
    host->clear();
    click(f->btnpost);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    // Both names are ordered by DOCNO, 1 and then 7. The old "plan.pdf" is gone because the plan's
    // rows were deleted before the ones in memory went in.
    EXPECT_EQ(kayitli(1), (QStringList{"plan2.pdf", "ek.pdf"}));
    EXPECT_EQ(kayitli(2), QStringList{"plan.pdf"});
    EXPECT_FALSE(f->yukleniyor);

    // Given up: the lines as stored again.
    click(f->btnedit);
    f->belgeler.Append();
    f->belgeler.FieldByName("DOCNO").setValue(8);
    f->belgeler.FieldByName("DOCNAME").setValue("vazgeç.pdf");
    f->belgeler.Post();
    // Makes sure the third link really was in memory; otherwise the two found after the cancel
    // would prove nothing.
    ASSERT_EQ(f->belgeler.RecordCount(), 3);
    click(f->btncancel);
    EXPECT_EQ(adlar(), (QStringList{"plan2.pdf", "ek.pdf"}));
}

TEST_F(BelgeFormuTest, TheHeadersValuesTheLinesLookupsAndTheLinesWrittenByTheDocumentBeforeItCloses)
{
    auto* f = openMdiForm<Tfkopyaliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    openRow(1);
    EXPECT_EQ(f->baslikMetni("ACIKLAMA"), "Birinci");
    EXPECT_EQ(f->baslikSayisi("ODMFISNO"), 1.0);
    f->ODEMEPLNM.Edit();
    // Sets the field of the header, which has been put into edit just before, and the bound edit
    // on the panel follows.
    f->baslikDegeri("ACIKLAMA", "Kopyalı");
    EXPECT_EQ(edit("ACIKLAMA")->text(), "Kopyalı");

    // A lookup on a column the grid shows.
    QStringList sorulan;
    // Takes the place of the list window: it notes what was asked for and hands the text back
    // unchanged, so the cell keeps its value.
    f->DBGrid2->setLookupOpener([&](const ColumnLookup& l, DataSet&, const QString& metin) {
        sorulan << l.table + '.' + l.keyField + ' ' + l.filter;
        return metin;
    });
    const int tutar = f->DBGrid2->columnOf("TUTAR");
    ASSERT_GE(tutar, 0);
    EXPECT_FALSE(f->DBGrid2->hasColumnButton(tutar));
    // The second lookup names a column the grid does not have. It must be passed over without
    // harm, and the first must still get its button.
    f->satirAramalari(*f->DBGrid2, {{"TUTAR", "DOVIZ", "DOVKOD", "DOVKOD<>''"}, {"YOKSUTUN", "KART", "KODU"}});
    EXPECT_TRUE(f->DBGrid2->hasColumnButton(tutar));
    // F6 in the column lists the table asked for.
    f->DBGrid2->view()->setCurrentIndex(f->DBGrid2->view()->model()->index(0, tutar));
    // Stands for the key pressed in the cell; true means the current column had a lookup to open.
    EXPECT_TRUE(f->DBGrid2->cellButtonKey());
    EXPECT_EQ(sorulan, QStringList{"DOVIZ.DOVKOD DOVKOD<>''"});

    // The line being typed is posted; the save writes the header, its lines and their copy.
    f->ODEMEPLNH.First();
    f->ODEMEPLNH.Edit();
    f->ODEMEPLNH.FieldByName("TUTAR").setValue(300);
    f->satiriKaydet();
    EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Browse);
    host->clear();
    click(f->btnpost);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(db().scalar("SELECT ACIKLAMA FROM ODEMEPLNM WHERE ODMFISNO = 1").toString(), "Kopyalı");
    // The copy holds both lines: 300 typed here and the untouched 100 make 400, and the lowest
    // number is 90 because the places are counted from 0.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO = 9").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT SUM(TUTAR) FROM ODEMEPLNH WHERE ODMFISNO = 9").toDouble(), 400.0);
    EXPECT_EQ(db().scalar("SELECT MIN(ODMREFNO) FROM ODEMEPLNH WHERE ODMFISNO = 9").toInt(), 90);
    // Once the save has committed, the form closes.
    QCoreApplication::processEvents();
    EXPECT_TRUE(!form || !form->isVisible());
}

TEST_F(BelgeFormuTest, TheLinesAreWrittenAfreshInTheirOrderNumberedFromOneBlock)
{
    auto* f = openMdiForm<Tfyenidenyazanplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    openRow(1);
    click(f->btnedit);
    // The last line is number 12 with 100. It becomes 300 and a new line of 200 joins it, so the
    // order by amount differs from the order in the grid.
    f->ODEMEPLNH.Last();
    f->ODEMEPLNH.Edit();
    f->ODEMEPLNH.FieldByName("TUTAR").setValue(300);
    f->ODEMEPLNH.Post();
    f->ODEMEPLNH.Append();
    f->ODEMEPLNH.FieldByName("VADE").setValue(QDateTime(QDate(2026, 2, 28), QTime()));
    f->ODEMEPLNH.FieldByName("TUTAR").setValue(200);
    f->ODEMEPLNH.Post();
    host->clear();
    click(f->btnpost);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    const QStringList satirlar =
        satirlariOku(db(), "SELECT ODMREFNO, TUTAR, DOVKOD FROM ODEMEPLNH WHERE ODMFISNO = 1 ORDER BY ODMREFNO");
    ASSERT_EQ(satirlar.size(), 3);
    // One block of the counter, rising with the order; the other plan's lines stay.
    const double ilk = satirlar[0].section('|', 0, 0).toDouble();
    EXPECT_GT(ilk, 22);
    EXPECT_EQ(satirlar, (QStringList{QStringLiteral("%1|300|L0").arg(ilk), QStringLiteral("%1|200|L1").arg(ilk + 1),
                                     QStringLiteral("%1|100|L2").arg(ilk + 2)}));
    EXPECT_EQ(satirlariOku(db(), "SELECT ODMREFNO FROM ODEMEPLNH WHERE ODMFISNO = 2 ORDER BY ODMREFNO"),
              (QStringList{"21", "22"}));
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 3);
    // The dataset has to match the table after the save. Changes still pending would be written a
    // second time by the next one.
    EXPECT_FALSE(f->ODEMEPLNH.UpdatesPending());
    // Read again after a cancel, not after the save.
    EXPECT_EQ(f->adimlar, QStringList{"kontrol"});
    click(f->btnedit);
    click(f->btncancel);
    EXPECT_EQ(f->adimlar, (QStringList{"kontrol", "satırlar okundu"}));
}

TEST_F(BelgeFormuTest, ACodeIsCheckedInItsTableAndALinesCodeIsPickedFromItsList)
{
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Birinci Cari')");
    auto* f = openMdiForm<Tfyenidenyazanplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    // Not while the plan is being edited.
    host->clear();
    // Asked while the plan is only shown, it answers yes and says nothing; in edit it warns and
    // answers no.
    EXPECT_TRUE(f->kaydedilmis());
    openRow(1);
    // The opened row may already be in edit, and the button is pressed only when it is not.
    if (f->ODEMEPLNM.State() == DataSetState::Browse) click(f->btnedit);
    EXPECT_FALSE(f->kaydedilmis());
    EXPECT_EQ(host->texts(), QStringList{"Önce kaydetmelisiniz"});

    // A blank code and one that is there pass; one that is not is offered as a new record.
    host->clear();
    EXPECT_NO_THROW(Tfyenidenyazanplan::koduDenetle("KART", "KODU", "  "));
    EXPECT_NO_THROW(Tfyenidenyazanplan::koduDenetle("KART", "KODU", "C1"));
    // Answers no to the offer of a new record. The check then ends in an exception without a text
    // of its own, which stops whatever called it.
    host->answer(mrNo);
    EXPECT_THROW(Tfyenidenyazanplan::koduDenetle("KART", "KODU", "YOK"), SilentAbort);
    EXPECT_EQ(host->texts(), QStringList{"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});

    // The list's choice goes into the line, taken into edit; nothing chosen leaves it.
    QString mod, secim = QStringLiteral("320");
    // Replaces the chart's list for as long as `liste` lives. It keeps the mode it was given,
    // returns the code through the last argument, and says false when the code is empty, as if the
    // user had closed the list.
    auto liste = hesapPlaniListeSeam().scoped([&](const QString& m, Database&, QString& out) {
        mod = m;
        out = secim;
        return !secim.isEmpty();
    });
    f->ODEMEPLNH.First();
    EXPECT_TRUE(Tfyenidenyazanplan::satirKoduSec(f->ODEMEPLNH, "DOVKOD", "MHHESAPPLAN", QString(), "2"));
    EXPECT_EQ(mod, "2");
    EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Edit);
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("DOVKOD").asString(), "320");
    f->ODEMEPLNH.Post();
    secim.clear();
    // With nothing chosen the line must not even go into edit, so the state is tested as well as
    // the code.
    EXPECT_FALSE(Tfyenidenyazanplan::satirKoduSec(f->ODEMEPLNH, "DOVKOD", "MHHESAPPLAN"));
    EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Browse);
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("DOVKOD").asString(), "320");
}

namespace {

// The plan whose delete also takes the cards named as its description, its notes ("PLAN~<no>")
// and its approval requests.
class Tfsilinenliplan : public Tfplanbelge {
public:
    explicit Tfsilinenliplan(QWidget* parent = nullptr) : Tfplanbelge(parent)
    {
        // The parameter is named after a header field and filled from it, so deleting plan 1 takes
        // the cards whose FIRMA is "Birinci".
        belge.silinenler = {QStringLiteral("DELETE FROM KART WHERE FIRMA=:ACIKLAMA")};
        // The plan's number is added to this to give the whole key, "PLAN~1" for plan 1. It is
        // matched in full, so "PLAN~10" is left alone.
        belge.notOneki = QStringLiteral("PLAN~");
        belge.onayIstekleriSilinir = true;
    }
};

} // namespace

TEST_F(BelgeFormuTest, WhatIsDeclaredToGoWithTheDocumentGoesInItsDeleteAndOnlyThat)
{
    firm->createTables({"NOTYAZ", "KAYITONAY"});
    // The other rows here are there to be missed: the card and note of plan 2, a note key that
    // merely begins like plan 1's, and an approval request with the same condition but for another
    // table.
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('K1', 'Birinci'), ('K2', 'İkinci')");
    exec("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('PLAN~1', '000', 'a'), ('PLAN~2', '000', 'b'), "
         "('PLAN~10', '000', 'c')");
    exec("INSERT INTO KAYITONAY (REFNO, DOSYA, XWHERE) VALUES (1, 'ODEMEPLNM', 'ODMFISNO=1'), "
         "(2, 'ODEMEPLNM', 'ODMFISNO=2'), (3, 'TEKLIF', 'ODMFISNO=1')");
    // The refused delete comes first because it must leave all rows in place, and the confirmed
    // one then works on the same data.
    for (const bool evet : {false, true}) {
        SCOPED_TRACE(evet ? "confirmed" : "not confirmed");
        auto* f = openMdiForm<Tfsilinenliplan>(nullptr);
        form = f;
        f->MasterShow();
        f->resize(760, 520);
        f->show();
        openRow(1);
        host->clear();
        host->answer(evet ? mrYes : mrNo);
        // The question about the links comes only after the confirmation, so a second answer is
        // queued only in that case.
        if (evet) host->answer(mrNo);
        click(f->btniptal);
        EXPECT_EQ(host->texts(), evet ? QStringList({kSilinsinMi, kLinkler}) : QStringList{kSilinsinMi});
        EXPECT_EQ(count("ODEMEPLNM", "ODMFISNO = 1"), evet ? 0 : 1);
        EXPECT_EQ(count("KART"), evet ? 1 : 2);
        EXPECT_EQ(count("KART", "KODU = 'K2'"), 1);
        EXPECT_EQ(count("NOTYAZ"), evet ? 2 : 3);
        EXPECT_EQ(count("NOTYAZ", "YAZIKODU = 'PLAN~1'"), evet ? 0 : 1);
        EXPECT_EQ(count("KAYITONAY"), evet ? 2 : 3);
        EXPECT_EQ(count("KAYITONAY", "REFNO = 1"), evet ? 0 : 1);
        delete form.data();
    }
}

namespace {

// The plan whose account name is read-only, whose lines show their card's name beside their
// code, and whose lines' DOVKOD column picks its code from the chart in the plan's list mode.
class Tfsatirkodluplan : public Tfplanbelge {
public:
    explicit Tfsatirkodluplan(QWidget* parent = nullptr) : Tfplanbelge(parent)
    {
        belge.aramalar = {{&kart, QStringLiteral("select KODU,FIRMA from KART where KODU=:KODU")}};
        // The true in the first entry makes the header's name read-only. The second entry names
        // the lines as its dataset, so KARTADI stands in each line and is found by the line's
        // DOVKOD among the cards in kartlar.
        belge.adlar = {{"FIRMA", "Firma", 150, "KODU", &kart, "KODU", "FIRMA", u'V', nullptr, true},
                       {"KARTADI", "Kart Adı", 60, "DOVKOD", &kartlar, "KODU", "FIRMA", u'V', nullptr, false, &ODEMEPLNH}};
    }
    QueryDataSet kart{nullptr}, kartlar{nullptr};
    // Asked for at the click and not when the button is set up, so a plan can change its list mode
    // while it is open.
    QString mod = QStringLiteral("2");
    void MasterShow() override
    {
        Database& db = *dbDeri().DBConn;
        ODEMEPLNM.Connection = &db;
        // Both tables need their own fields before the lookups are set up, since one display field
        // goes into the header and the other into the lines. kartlar is opened with all cards, as
        // the lines' names are found in it without a parameter.
        u4AlanlariYapBag(ODEMEPLNM.TableName, ODEMEPLNM, db);
        u4AlanlariYapBag(ODEMEPLNH.TableName, ODEMEPLNH, db);
        kartlar.Connection = &db;
        kartlar.SQL = QStringLiteral("select KODU,FIRMA from KART");
        kartlar.Open();
        baslikAramalariniKur();
        Tfplanbelge::MasterShow();
        satirKoduDugmesi(*DBGrid2, ODEMEPLNH, QStringLiteral("DOVKOD"), QStringLiteral("MHHESAPPLAN"),
                         [this] { return mod; });
    }
};

} // namespace

TEST_F(BelgeFormuTest, NamesStandBesideTheLinesCodesAndALineCodesButtonPicksItWhileTheGridIsTypedInto)
{
    // The cards bear the codes used in the lines' DOVKOD, TL and later 320, so the name beside
    // each can be told apart.
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('TL', 'Türk Lirası')");
    exec("INSERT INTO KART (KODU, FIRMA) VALUES ('320', 'Satıcılar')");
    auto* f = openMdiForm<Tfsatirkodluplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    openRow(1);
    // The header's name is not typed into; the line's, beside its code, reads the line's card.
    EXPECT_TRUE(f->ODEMEPLNM.FieldByName("FIRMA").ReadOnly);
    const Field& ad = f->ODEMEPLNH.FieldByName("KARTADI");
    EXPECT_FALSE(ad.ReadOnly);
    EXPECT_EQ(ad.DisplayLabel, "Kart Adı");
    EXPECT_EQ(ad.asString(), "Türk Lirası");

    QStringList modlar;
    auto liste = hesapPlaniListeSeam().scoped([&](const QString& m, Database&, QString& out) {
        modlar << m;
        out = QStringLiteral("320");
        return true;
    });
    QAbstractItemView* v = f->DBGrid2->view();
    const int dovkod = f->DBGrid2->columnOf("DOVKOD");
    ASSERT_GE(dovkod, 0);
    const auto f6 = [&] {
        // The current row can be below zero when the grid has no record to point at; the first row
        // is taken then.
        v->setCurrentIndex(v->model()->index(std::max(0, f->DBGrid2->recordRow()), dovkod));
        QTest::keyClick(v, Qt::Key_F6);
    };
    // Browsing: the list does not open.
    if (f->ODEMEPLNM.State() != DataSetState::Browse) click(f->btncancel);
    ASSERT_EQ(f->ODEMEPLNM.State(), DataSetState::Browse);
    f6();
    EXPECT_TRUE(modlar.isEmpty());
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("DOVKOD").asString(), "TL");
    // Editing: the list in the mode the plan gives at the click; the choice goes into the line.
    if (f->ODEMEPLNM.State() == DataSetState::Browse) click(f->btnedit);
    // Changed after the button was set up, to show that the mode of the moment is used: the list
    // gets "1", not the "2" the form began with.
    f->mod = QStringLiteral("1");
    f6();
    EXPECT_EQ(modlar, QStringList{"1"});
    EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Edit);
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("DOVKOD").asString(), "320");
    EXPECT_EQ(ad.asString(), "Satıcılar");
}

TEST_F(BelgeFormuTest, TheLinesSourceLetsGoOfTheLinesBeforeTheyAreDestroyed)
{
    // As a document holds them: the source outlives the lines, the member is declared after them.
    DataSource kaynak;
    DataSet* gorulen = nullptr;
    {
        DataSet satirlar;
        satirlar.addField("TUTAR", u'F');
        satirlar.Open();
        kaynak.setDataSet(&satirlar);
        // Declared after the lines, so it is destroyed before them and clears the source while
        // they still exist. Declared the other way round, the source would for a time hold the
        // address of destroyed lines.
        const SatirKaynagiBirakilir birakilir{kaynak};
        gorulen = kaynak.dataSet();
        EXPECT_EQ(gorulen, &satirlar);
    }
    EXPECT_EQ(kaynak.dataSet(), nullptr);
}

namespace {

// The plan whose lines are read at its own steps, not at each move of the plan, and whose
// lines' grid keeps the columns it has.
class Tfkendiokuyanplan : public Tfplanbelge {
public:
    explicit Tfkendiokuyanplan(QWidget* parent = nullptr) : Tfplanbelge(parent)
    {
        // The lines are still tied to the header by its number, which a new line takes over. Only
        // the automatic parts are turned off: they are not read when the plan moves, and the grid
        // does not take their list layout.
        declareDetail(ODEMEPLNH, DetailDeclaration{.table = QStringLiteral("ODEMEPLNH"),
                                                   .link = {{"ODMFISNO", "ODMFISNO"}},
                                                   .followsHeader = false,
                                                   .shapesGrid = false});
    }
};

} // namespace

TEST_F(BelgeFormuTest, LinesReadAtTheDocumentsStepsKeepItsGridAndTakeTheHeadersNumber)
{
    // This layout goes by the lines' table name, so a grid shaped from it would be left with one
    // column. The test needs it to exist in order to see that it is not used.
    listColumn(20, "L_ODEMEPLNH", "M", "Satırlar", "", "", 0);
    listColumn(21, "L_ODEMEPLNH", "C", "Tutar", "F", "TUTAR", 80);
    auto* f = openMdiForm<Tfkendiokuyanplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    // Not the lines' layout of one column: the grid keeps its own.
    EXPECT_GT(f->DBGrid2->model()->columnCount(), 1);
    openRow(1);
    EXPECT_FALSE(f->ODEMEPLNH.Active() && !f->ODEMEPLNH.IsEmpty());
    const auto satirlar = [f] {
        QStringList s;
        for (f->ODEMEPLNH.First(); !f->ODEMEPLNH.Eof(); f->ODEMEPLNH.Next())
            s << f->ODEMEPLNH.FieldByName("ODMREFNO").asString() + u'|' + f->ODEMEPLNH.FieldByName("ODMFISNO").asString();
        return s;
    };
    f->declaredDetail()->refresh();
    EXPECT_EQ(satirlar(), (QStringList{"11|1", "12|1"}));
    // Another plan shown: its lines once the document reads them.
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    openRow(2);
    // The header already stands on plan 2 while the lines are still plan 1's. They change only at
    // refresh(), which the form using this has to call itself.
    EXPECT_EQ(satirlar(), (QStringList{"11|1", "12|1"}));
    f->declaredDetail()->refresh();
    EXPECT_EQ(satirlar(), (QStringList{"21|2", "22|2"}));
    // A new line takes the plan's number; the save writes it with the plan.
    click(f->btnedit);
    vxtest::addLine(f->ODEMEPLNH, 23, 50);
    host->clear();
    click(f->btnpost);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(satirlariOku(db(), "SELECT ODMREFNO, ODMFISNO, TUTAR FROM ODEMEPLNH WHERE ODMREFNO > 20 ORDER BY ODMREFNO"),
              (QStringList{"21|2|100", "22|2|100", "23|2|50"}));
}

namespace {

// The plan with its links kept in memory, each written as the row it declares: the plan's
// account from the header, a number of the counter, the name as text, its title from the
// name in capitals, the complaint number whole. A plan without links is refused.
class Tfsatireklenenplan : public Tfbellekliplan {
public:
    using Tfbellekliplan::Tfbellekliplan;

protected:
    void saveQuestions() override
    {
        Tfbellekliplan::saveQuestions();
        // Refuses the save while there is no link in memory. It stands among the questions, before
        // the stored links are deleted, so a refused save leaves the table as it was.
        girilenSatirlar(m_satirlar);
    }
    // In place of the plan's own writing of its links.
    void dSetBeforePost() override
    {
        // Calls Tfplanbelge's step and not the parent's, which would write the links in its own
        // way as well.
        Tfplanbelge::dSetBeforePost();
        bellekSatirlariniYaz(m_satirlar);
    }

private:
    // Each name in the lists says where a value comes from: KODU from the header, AFIS and
    // DOCTITLE from the line, DOCNO from the counter. The title is not typed; `donustur` puts it
    // into the line's values, from the name in capitals, before they are written.
    const BellekSatirlari m_satirlar{
        belgeler, QStringLiteral("select * from BELGE where AFIS=:ODMFISNO order by DOCNO"),
        QStringLiteral("delete from BELGE where AFIS=:ODMFISNO"),
        satirEkler({.tablo = QStringLiteral("BELGE"),
                    .baslikAlanlari = {"KODU"},
                    .alanlar = {"AFIS", "DOCTITLE"},
                    .metinler = {"DOCNAME"},
                    .tamSayilar = {"TICKETNO"},
                    .sayac = QStringLiteral("BELGEDOCNO"),
                    .refAlan = QStringLiteral("DOCNO"),
                    .donustur =
                        [](QVariantMap& s) { s[QStringLiteral("DOCTITLE")] = s.value("DOCNAME").toString().toUpper(); }}),
        yukleniyor};
};

} // namespace

TEST_F(BelgeFormuTest, LinesKeptInMemoryAreWrittenAsTheRowsTheyDeclare)
{
    auto* f = openMdiForm<Tfsatireklenenplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    openRow(1);
    ASSERT_EQ(f->belgeler.RecordCount(), 1);
    // Without lines the save is refused, the link as stored.
    click(f->btnedit);
    f->belgeler.Delete();
    host->clear();
    click(f->btnpost);
    // Only one text here, unlike a refusal by belgeKontrolu, which is followed by the one saying
    // the save was not completed.
    EXPECT_EQ(host->texts(), QStringList{"Hareket girilmemiş"});
    EXPECT_EQ(satirlariOku(db(), "SELECT DOCNO, DOCNAME FROM BELGE WHERE AFIS = 1"), QStringList{"1|plan.pdf"});
    click(f->btncancel);
    ASSERT_EQ(f->belgeler.RecordCount(), 1);

    // The one being typed is posted with the save.
    click(f->btnedit);
    f->ODEMEPLNM.FieldByName("KODU").setValue("C1");
    f->belgeler.Append();
    // Set by hand because this form takes AFIS from the line itself, where its parent took it from
    // the header.
    f->belgeler.FieldByName("AFIS").setValue(1);
    f->belgeler.FieldByName("DOCNAME").setValue("ek.pdf");
    f->belgeler.FieldByName("TICKETNO").setValue(12);
    host->clear();
    click(f->btnpost);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    const QStringList satirlar = satirlariOku(
        db(), "SELECT DOCNO, KODU, AFIS, DOCNAME, DOCTITLE, TICKETNO FROM BELGE WHERE AFIS = 1 ORDER BY DOCNO");
    ASSERT_EQ(satirlar.size(), 2);
    // Each under a number of its own; a blank count is written as 0.
    const double ilk = satirlar[0].section('|', 0, 0).toDouble();
    // The link stored as 1 is written again as a new row and takes a new number too; the link of
    // plan 2 keeps its 2.
    EXPECT_NE(ilk, 1);
    EXPECT_EQ(satirlar, (QStringList{QStringLiteral("%1|C1|1|plan.pdf|PLAN.PDF|0").arg(ilk),
                                     QStringLiteral("%1|C1|1|ek.pdf|EK.PDF|12").arg(ilk + 1)}));
    EXPECT_EQ(satirlariOku(db(), "SELECT DOCNO, DOCNAME FROM BELGE WHERE AFIS = 2"), QStringList{"2|plan.pdf"});
}

namespace {

// The plan whose lines are written in bulk, its save refused without lines.
class Tftopluplan : public Tfplanbelge {
public:
    explicit Tftopluplan(QWidget* parent = nullptr) : Tfplanbelge(parent)
    {
        // After the writing the lines are walked in memory and their numbers noted. The rows go in
        // by one statement, so the dataset has to be given the new numbers as well, and this is
        // where the test sees it.
        belge.satirlariYaz = [this] {
            satirlariYenidenYaz(ODEMEPLNH, {.tablo = QStringLiteral("ODEMEPLNH"),
                                            .anahtar = QStringLiteral("ODMFISNO"),
                                            .no = ODEMEPLNM.FieldByName("ODMFISNO").value(),
                                            .sayac = QStringLiteral("ODMPLNHREFNO"),
                                            .refAlan = QStringLiteral("ODMREFNO"),
                                            .topluYazilir = true});
            for (int r = 0; r < ODEMEPLNH.RecordCount(); ++r)
                bellekte << ODEMEPLNH.rowValue(r, ODEMEPLNH.FieldByName("ODMREFNO")).toString();
        };
    }
    QStringList bellekte; // the lines' numbers in memory once written

protected:
    void belgeKontrolu() override { hareketGirilmeli(ODEMEPLNH); }
};

class TopluPlanTest : public BelgeFormuTest {
protected:
    // The plan shown with its first row opened (`kopyasiz`: its delete keeps no revision copy).
    Tftopluplan* ac(bool kopyasiz = false)
    {
        auto* f = openMdiForm<Tftopluplan>(nullptr);
        // Set before MasterShow, like the form's other declarations. A copy is kept unless the
        // caller says otherwise.
        f->belge.silinenKopyalanir = !kopyasiz;
        form = f;
        f->MasterShow();
        f->show();
        openRow(1);
        return f;
    }
};

} // namespace

TEST_F(TopluPlanTest, LinesWrittenInBulkTakeNumbersDrawnBeforeTheOldOnesGoInOneInsert)
{
    // The plan's own line holds the greatest number: drawn after the delete, it would come again.
    exec("UPDATE ODEMEPLNH SET ODMREFNO = 90 WHERE ODMREFNO = 12");
    Tftopluplan* f = ac();
    click(f->btnedit);
    // The last line is the one renumbered to 90. Changing its amount to 200 lets the test tell the
    // two apart after they are numbered afresh.
    f->ODEMEPLNH.Last();
    f->ODEMEPLNH.Edit();
    f->ODEMEPLNH.FieldByName("TUTAR").setValue(200);
    f->ODEMEPLNH.Post();
    host->clear();
    vx::testing::StatementCounter yazilan;
    click(f->btnpost);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    int eklemeler = 0;
    // Only inserts that name the lines' table are counted, so the header's and any log's
    // statements do not matter. Two lines in one insert is what bulk writing means here.
    for (const QString& st : yazilan.statements())
        if (st.trimmed().startsWith("insert", Qt::CaseInsensitive) && st.contains("ODEMEPLNH", Qt::CaseInsensitive)) ++eklemeler;
    EXPECT_EQ(eklemeler, 1) << yazilan.statements().join('\n').toStdString();
    // The greatest number was 90, so the block is 91 and 92, in the order the lines had.
    EXPECT_EQ(satirlariOku(db(), "SELECT ODMREFNO, TUTAR FROM ODEMEPLNH WHERE ODMFISNO = 1 ORDER BY ODMREFNO"),
              (QStringList{"91|100", "92|200"}));
    EXPECT_EQ(f->bellekte, (QStringList{"91", "92"}));
    EXPECT_EQ(satirlariOku(db(), "SELECT ODMREFNO FROM ODEMEPLNH WHERE ODMFISNO = 2 ORDER BY ODMREFNO"),
              (QStringList{"21", "22"}));
}

TEST_F(TopluPlanTest, ASaveWithoutLinesIsRefusedAndTheDeleteKeepsARevisionCopyUnlessTold)
{
    // The copies go to a table made from the plan's own schema, ODEMEPLNM_LOG. Keeping them also
    // has to be switched on for the table in YDOSYAL, or the first case below would count none.
    createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "ODEMEPLNM")));
    exec("UPDATE YDOSYAL SET LOGDOSYA = 'E' WHERE DOSYA = 'ODEMEPLNM'");
    Tftopluplan* f = ac();
    click(f->btnedit);
    while (!f->ODEMEPLNH.IsEmpty()) f->ODEMEPLNH.Delete();
    host->clear();
    click(f->btnpost);
    // The refusal comes from belgeKontrolu, so the base adds its own text after the reason. Both
    // lines are still stored, although they were deleted in memory.
    EXPECT_EQ(host->texts(), (QStringList{"Hareket girilmemiş", kTamamlanamadi}));
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 2);
    click(f->btncancel);
    delete form.data();

    struct Durum {
        bool kopyasiz;
        int kopyalar;
    };
    // The same delete is run twice, and only the form's setting differs: one copy when it is left
    // as it is, none when it is told not to keep any.
    for (const Durum d : {Durum{false, 1}, Durum{true, 0}}) {
        SCOPED_TRACE(d.kopyasiz);
        exec("DELETE FROM ODEMEPLNM_LOG");
        // Puts plan 1 back in the same state for each round, since the round before has deleted
        // it.
        exec("DELETE FROM ODEMEPLNM WHERE ODMFISNO = 1");
        exec("INSERT INTO ODEMEPLNM (ODMFISNO, TARIH, ACIKLAMA) VALUES (1, :T, 'Birinci')", {{"T", QDate(2026, 1, 1)}});
        Tftopluplan* g = ac(d.kopyasiz);
        host->clear();
        host->answer(mrYes);
        host->answer(mrNo);
        click(g->btniptal);
        EXPECT_EQ(host->texts(), (QStringList{kSilinsinMi, kLinkler}));
        EXPECT_EQ(count("ODEMEPLNM", "ODMFISNO = 1"), 0);
        EXPECT_EQ(count("ODEMEPLNM_LOG"), d.kopyalar);
        delete form.data();
    }
}

namespace {

// The plan that reads and sets its current line's values by name, and checks a code within a
// condition.
class Tfsatirliplan : public Tfplanbelge {
public:
    using Tfplanbelge::Tfplanbelge;
    using TfBelgeFormu::satirDegeri;
    using TfBelgeFormu::satirMetni;
    using TfBelgeFormu::satirSayiDegeri;
};

} // namespace

TEST_F(BelgeFormuTest, ACodeIsCheckedWithinItsConditionAndTheCurrentLineIsReadAndSetByName)
{
    // The two cards differ in CKP, so C2 exists in the table but not within the condition CKP =
    // 'K'.
    exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Birinci Cari', 'K'), ('C2', 'İkinci Cari', 'S')");
    // A blank code passes unread; one outside the condition is missing and offered as a new record.
    host->clear();
    // Only the last check, C2 within the condition, asks anything; the same code without a
    // condition is found. Where koduDenetle throws, this one returns false and leaves the next
    // step to its caller.
    EXPECT_TRUE(TfBelgeFormu::kodVarMi("KART", "KODU", "  ", "CKP=:CKP", "K"));
    EXPECT_TRUE(TfBelgeFormu::kodVarMi("KART", "KODU", "C1", "CKP=:CKP", "K"));
    EXPECT_TRUE(TfBelgeFormu::kodVarMi("KART", "KODU", "C2"));
    EXPECT_TRUE(host->texts().isEmpty());
    host->answer(mrNo);
    EXPECT_FALSE(TfBelgeFormu::kodVarMi("KART", "KODU", "C2", "CKP=:CKP", "K"));
    EXPECT_EQ(host->texts(), QStringList{"C2\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});

    auto* f = openMdiForm<Tfsatirliplan>(nullptr);
    form = f;
    f->MasterShow();
    f->show();
    openRow(1);
    f->ODEMEPLNH.Last();
    EXPECT_EQ(f->satirSayiDegeri("ODMREFNO"), 12);
    EXPECT_EQ(f->satirMetni("DOVKOD"), "TL");
    if (f->ODEMEPLNM.State() == DataSetState::Browse) click(f->btnedit);
    f->ODEMEPLNH.Edit();
    f->satirDegeri("TUTAR", 75);
    host->clear();
    click(f->btnpost);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(satirlariOku(db(), "SELECT ODMREFNO, DOVKOD, TUTAR FROM ODEMEPLNH WHERE ODMFISNO = 1 ORDER BY ODMREFNO"),
              (QStringList{"11|TL|100", "12|TL|75"}));
}
