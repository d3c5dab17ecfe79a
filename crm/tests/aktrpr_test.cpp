// The activity analysis and the activity report on the engine of the run: their conditions,
// the pivot's fields, the list and its pages worked by keys, the printed design.
#include "crm/tests/crmraporfirmasi.h"

#include "core/cubeseam.h"
#include "crm/aktanalizsor.h"
#include "crm/aktrpr.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "testing/formopening.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using namespace vxtest_crmrapor;

namespace {

// The conditions are tested on the queries alone, through analiz and rapor; the forms are opened
// only where keys, buttons or printing matter. The four activities differ in account, day, state,
// person and channel, so each filter picks its own set.
class AktiviteRaporlari : public CrmRaporFirmasi {
public:
    AktiviteRaporlari()
    {
        kart("C1", "Anadolu Ltd");
        kart("C2", "Boğaziçi AŞ");
        kart("C3", "Çukurova Koop");
        insert("OKOD", {{"FALAN", "AKTISLAH"}, {"OKOD", "Y"}, {"ACIKLAMA", "Yeni"}});
        insert("OKOD", {{"FALAN", "AKTISLAH"}, {"OKOD", "B"}, {"ACIKLAMA", "Bitti"}});
        // 4 has a state that is no "AKTISLAH" code; 2 is stored with its time of day.
        aktivite(1, "C1", day(2024, 2, 10), {{"ISLAH", "Y"}, {"AKTIVITE", "ZİYARET"}, {"HANGI_YOLLA", "TELEFON"},
                                             {"GORUSEN", "P1"}, {"PAZDURUM", "SICAK"}, {"ACIKLAMA", "Fiyat konuşuldu"}});
        aktivite(2, "C2", QDateTime(QDate(2024, 3, 15), QTime(14, 30)),
                 {{"ISLAH", "B"}, {"AKTIVITE", "TELEFON"}, {"HANGI_YOLLA", "TELEFON"}, {"GORUSEN", "P2"},
                  {"GORUSDETAY", "Teklif istendi"}});
        // The one activity outside 2024 and the only one of C3, so a range of dates or of codes
        // can leave it out.
        aktivite(3, "C3", day(2023, 12, 31), {{"ISLAH", "Y"}, {"AKTIVITE", "ZİYARET"}, {"HANGI_YOLLA", "ZİYARET"}});
        // Shares its account with activity 2 and its person with activity 1; its state sets it
        // apart from both.
        aktivite(4, "C2", day(2024, 3, 1), {{"ISLAH", "X"}, {"AKTIVITE", "ZİYARET"}, {"GORUSEN", "P1"}});
    }
    // Removes forms that a test left open, for instance after a failed ASSERT.
    ~AktiviteRaporlari() override
    {
        vx::testing::deleteWindows<Tfaktanalizsor>();
        vx::testing::deleteWindows<TfAktRpr>();
    }
    // Sorted here, so the tests compare which activities are found and not their order. The
    // numbers have one digit, so sorting them as text is enough.
    QStringList analiz(const AktAnalizIstegi& r)
    {
        DataSet d;
        loadRows(d, db(), aktAnalizSorgusu(r), {"GORUSNO"});
        QStringList no = sutun(d, "GORUSNO");
        no.sort();
        return no;
    }
    // Left in the order of the query, because newest first is part of what is tested.
    QStringList rapor(const AktRprIstegi& r)
    {
        DataSet d;
        loadRows(d, db(), aktRprSorgusu(r), {"GORUSNO"});
        return sutun(d, "GORUSNO");
    }
    TfAktRpr* raporAc()
    {
        TfAktRpr* f = aktrprAc();
        f->show();
        // Key and focus handling need an active window, which show() alone doesn't guarantee.
        QApplication::setActiveWindow(f);
        return f;
    }
};

TEST_F(AktiviteRaporlari, TheAnalysisCountsOnlyActivitiesOfAFollowUpState)
{
    // A null date means no limit on that side.
    const QDate yok;
    // Activity 4 is missing from every expected list, even where its account and day fit, because
    // its state X is no code. With C2 as the first code, 2 and 3 remain; 2, stored at 14:30 on 15
    // March, is in up to the 15th and out up to the 14th.
    const struct {
        const char* name;
        AktAnalizIstegi istek;
        QStringList numaralar;
    } cases[] = {
        {"nothing given", {}, {"1", "2", "3"}},
        {"the first code alone: it and every later one", {"C2", "", yok, yok}, {"2", "3"}},
        {"a code range", {"C1", "C2", yok, yok}, {"1", "2"}},
        {"the from-date alone", {"", "", QDate(2024, 1, 1), yok}, {"1", "2"}},
        {"the to-date takes in its whole day", {"", "", yok, QDate(2024, 3, 15)}, {"1", "2", "3"}},
        {"the day before leaves it out", {"", "", yok, QDate(2024, 3, 14)}, {"1", "3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(analiz(c.istek), c.numaralar) << c.name;
}

TEST_F(AktiviteRaporlari, TheAnalysisOpensTheCubeOnTheYearOfTheWorkingDate)
{
    auto* f = new Tfaktanalizsor;
    f->MasterShow();
    f->show();
    EXPECT_EQ(f->edTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->edTarih2->date(), QDate(2024, 12, 31));
    QString baslik;
    QStringList alanlar;
    QList<TDimGroup> yerler;
    QList<TDimSumType> roller;
    DataSet* veri = nullptr;
    // The handler replaces the cube as long as kup lives. It writes to the locals above, which are
    // declared first and so outlive it.
    auto kup = cubeAnalizAcSeam().scoped([&](DataSet* d, const QString& c, const QStringList& a, const QStringList&,
                                             const QList<TDimSumType>& r, const QList<TDimGroup>& g,
                                             const QList<TFunctionTipleri>&, QWidget*) {
        veri = d;
        baslik = c;
        alanlar = a;
        roller = r;
        yerler = g;
    });
    QTest::keyClick(f, Qt::Key_Return);
    // ASSERT, since veri is dereferenced further down.
    ASSERT_TRUE(veri);
    EXPECT_EQ(baslik, "Aktivite Analizi Raporu");
    EXPECT_EQ(alanlar, (QStringList{"KODU", "GORUSEN", "AKTIVITE", "TAKIPKODU", "HANGI_YOLLA", "GORUSNO"}));
    // Matches alanlar by position: AKTIVITE makes the columns, HANGI_YOLLA and GORUSNO the rows,
    // the others are page fields.
    EXPECT_EQ(yerler, (QList<TDimGroup>{dgPage, dgPage, dgCol, dgPage, dgRow, dgRow}));
    EXPECT_EQ(roller.last(), dsSummary);
    QStringList takip = sutun(*veri, "TAKIPKODU");
    takip.sort();
    // Within 2024 only activities 1 (Y) and 2 (B) have a known state, and each shows its code
    // joined with the description.
    EXPECT_EQ(takip, (QStringList{"B - Bitti", "Y - Yeni"}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << texts().toStdString();

    // A range with nothing in it: the message, no cube.
    veri = nullptr;
    // C9 sorts after every account, so even a first code taken as an open range finds nothing.
    f->edKod1->setText("C9");
    f->ToolButton3->click();
    EXPECT_EQ(veri, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"Şartlara uygun kayıt bulunamadı"});
    QPointer<Tfaktanalizsor> acik(f);
    QTest::keyClick(f, Qt::Key_Escape);
    // A deferred delete waits for the event loop, which doesn't run here; without this call the
    // window would still exist at the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(acik.isNull());
}

TEST_F(AktiviteRaporlari, TheReportListsByEveryGivenFilterNewestFirst)
{
    // Each request starts as a copy of the empty one, so it differs only in the filters set on it.
    AktRprIstegi hepsi;
    AktRprIstegi ilkKod = hepsi;
    ilkKod.Kod1 = "C2";
    AktRprIstegi sonGun = hepsi;
    sonGun.Tarih1 = QDate(2024, 3, 1);
    sonGun.Tarih2 = QDate(2024, 3, 15);
    AktRprIstegi kisi = hepsi;
    kisi.Gorusen = "P1";
    kisi.Aktivite = "ZİYARET";
    AktRprIstegi takip = hepsi;
    takip.Islah = "X";
    AktRprIstegi kanal = hepsi;
    kanal.HangiYolla = "TELEFON";
    kanal.PazDurum = "SICAK";
    // Unlike the analysis, the report keeps activity 4. P1 with ZİYARET gives 4 of 1 March before
    // 1 of 10 February; TELEFON alone would give 1 and 2, and SICAK leaves 1.
    const struct {
        const char* name;
        AktRprIstegi istek;
        QStringList numaralar;
    } cases[] = {
        {"nothing given: every activity, a state outside \"AKTISLAH\" too", hepsi, {"2", "4", "1", "3"}},
        {"the first code alone", ilkKod, {"2", "4", "3"}},
        {"the last day with its stored time", sonGun, {"2", "4"}},
        {"person and activity code", kisi, {"4", "1"}},
        {"the follow-up state", takip, {"4"}},
        {"channel and marketing state", kanal, {"1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(rapor(c.istek), c.numaralar) << c.name;
}

// The list worked by keys: typed filters, Enter to the list, Esc back and Esc out.
TEST_F(AktiviteRaporlari, TheReportIsWorkedByKeys)
{
    TfAktRpr* f = raporAc();
    EXPECT_EQ(f->windowTitle(), "Aktivite Rapor");
    // Both print buttons are off until there is a list to print.
    EXPECT_FALSE(f->tbRapor1->isEnabled());
    EXPECT_FALSE(f->tbRapor2->isEnabled());
    EXPECT_EQ(f->tbRapor1->text(), "Rapor (Liste)");
    f->edKod1->setFocus();
    QTest::keyClicks(f->edKod1, "C2");
    QTest::keyClicks(f->edGorusen, "P1");
    QTest::keyClick(f->edGorusen, Qt::Key_Return);
    ASSERT_TRUE(f->listeSayfasinda()) << texts().toStdString();
    // C2 has activities 2 and 4, and only 4 is P1's; C3 also falls in the open code range, but its
    // activity has no person.
    EXPECT_EQ(sutun(f->sonuc, "GORUSNO"), QStringList{"4"});
    EXPECT_EQ(sutun(f->sonuc, "XFIRMA"), QStringList{"Boğaziçi AŞ"});
    EXPECT_EQ(f->lblKayit->text(), "Kayıt Sayısı : 1");
    EXPECT_TRUE(f->tbRapor1->isEnabled());
    EXPECT_TRUE(f->tbRapor2->isEnabled());
    EXPECT_FALSE(f->tbListe->isEnabled());
    EXPECT_EQ(f->tbCikis->text(), "Geri");
    EXPECT_GE(f->cxGrid1->columnOf("XFIRMA"), 0);

    // A double click opens that activity alone.
    QString filtre, secenek;
    {
        // Takes the place of the activity form for this block. It returns null, so no form opens
        // and only the options passed are looked at.
        ScopedFormOpener ac(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
            const QString s = vx::testing::boundFilter(o);
            QWidget* sahip = o.owner;
            const QString l = o.liste;
            filtre = s;
            secenek = l;
            EXPECT_EQ(sahip, f);
            return nullptr;
        });
        // The grid's signal is emitted directly instead of simulating the mouse.
        emit f->cxGrid1->activated();
    }
    EXPECT_EQ(filtre, "GORUSNO=:GORUSNO [4]");
    EXPECT_EQ(secenek, "1");

    // On the list page Esc goes back to the filters; the form closes only from there.
    QTest::keyClick(f->cxGrid1, Qt::Key_Escape);
    EXPECT_FALSE(f->listeSayfasinda());
    EXPECT_EQ(f->tbCikis->text(), "Çıkış");
    EXPECT_FALSE(f->tbRapor2->isEnabled());
    EXPECT_TRUE(f->tbListe->isEnabled());
    f->edKod1->clear();
    f->edGorusen->clear();
    QTest::mouseClick(f->tbListe, Qt::LeftButton);
    // With both filters cleared all four activities are listed, the one in state X included.
    EXPECT_EQ(f->lblKayit->text(), "Kayıt Sayısı : 4");

    // The list's layout designer under its caption and layout.
    QStringList dizayn;
    {
        auto d = formSeams().Tfrapharm_lst.scoped(
            [&](QWidget*, const QString& c, const QString& r, const QString& n, const QString& s) { dizayn = {c, r, n, s}; });
        f->tbDizayn->click();
    }
    EXPECT_EQ(dizayn, (QStringList{"Aktivite Raporu", "L_GORUSMELER2", "01", "L"}));
    // A user without the right is told so and the designer stays shut.
    scope.user("7");
    // Emptied so that an empty list afterwards proves the designer was not called.
    dizayn.clear();
    {
        auto d = formSeams().Tfrapharm_lst.scoped(
            [&](QWidget*, const QString& c, const QString& r, const QString& n, const QString& s) { dizayn = {c, r, n, s}; });
        f->tbDizayn->click();
    }
    EXPECT_TRUE(dizayn.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    scope.user("99");
    QPointer<TfAktRpr> acik(f);
    // Two Esc keys: the first leaves the list, the second closes the form.
    QTest::keyClick(f->cxGrid1, Qt::Key_Escape);
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(acik.isNull());
}

// The design prints the listed activities with their descriptions; the date memo shows both
// dates joined by " - " only when both are set.
TEST_F(AktiviteRaporlari, TheDesignedReportPrintsTheListWithTheDates)
{
    TfAktRpr* f = raporAc();
    f->edTarih1->setDate(QDate(2024, 2, 1));
    f->edTarih2->setDate(QDate(2024, 3, 15));
    f->tbListe->click();
    // 1 February to 15 March takes in activities 1, 4 and 2.
    ASSERT_EQ(f->sonuc.RecordCount(), 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("aktivite.pdf");
    RaporYazdirIstegi alinan;
    {
        // Printing goes to the file while into lives; the callback keeps a copy of the request for
        // the checks after the block.
        const auto into = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { alinan = r; });
        f->tbRapor2->click();
    }
    EXPECT_EQ(alinan.DizaynKodu, "aktivite_listesi");
    ASSERT_EQ(alinan.Veriler.size(), 1);
    EXPECT_EQ(alinan.Veriler[0].Ad, "frxDB1");
    const QString text = vx::testing::pdfLines(pdf).join(u'\n');
    for (const char* s : {"AKTİVİTE LİSTESİ", "01.02.2024 - 15.03.2024", "Sayfa No: 1 / 1", "Tarih", "Firma Ünvanı",
                          "Paz.Durumu", "Boğaziçi AŞ", "Anadolu Ltd", "Fiyat konuşuldu", "Teklif istendi",
                          "Listelenen Kayıt: 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Çukurova has only activity 3, of 31 December 2023, before the range.
    EXPECT_FALSE(text.contains("Çukurova")) << text.toStdString();

    // One date alone: no date memo.
    QTest::keyClick(f->cxGrid1, Qt::Key_Escape);
    // The from-date stays, so the same three activities are listed and only the date memo can
    // differ.
    f->edTarih2->setDate(QDate());
    f->tbListe->click();
    {
        const auto into = vx::testing::printIntoPdf(pdf);
        f->tbRapor2->click();
    }
    const QString tek = vx::testing::pdfLines(pdf).join(u'\n');
    EXPECT_TRUE(tek.contains("Listelenen Kayıt: 3")) << tek.toStdString();
    // Looks for either half of the joined text, so a memo with just one date filled in would be
    // noticed too.
    EXPECT_FALSE(tek.contains(" - 15.03.2024")) << tek.toStdString();
    EXPECT_FALSE(tek.contains("01.02.2024 -")) << tek.toStdString();
}

} // namespace
