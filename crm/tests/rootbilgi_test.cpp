// Sales regions and their route records with the promoted products, on the engine of the run.
#include "accounts/carikart2.h"
#include "admin/registerforms.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "crm/registerforms.h"
#include "crm/rootbilgi.h"
#include "crm/rootbolge.h"
#include "accounts/sublist.h"
#include "framework/aktivitesahibi.h"
#include "testing/formopening.h"
#include "framework/u4ekranyap.h"
#include "testing/formcleanup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class Rotalar : public vx::testing::BusinessTest {
public:
    Rotalar()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "PERS", "STOK",
                        "ROOT_BOLGE", "ROOTM", "STOKHAR_PRM", "GORUSMELER"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('1368', '1369')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_ROOT_BOLGE', 'L_ROOTM', 'L_STOKHAR_PRM')");
        scope.user("99");
        registerCrmForms();
        for (const char* s : {"S1", "S2", "S3"}) insert("STOK", {{"STOKKOD", s}, {"CINSI", s}});
        insert("ROOT_BOLGE", {{"BOLGEKODU", "R1"}, {"ACIKLAMA", "Ege"}});
        insert("ROOT_BOLGE", {{"BOLGEKODU", "R2"}, {"ACIKLAMA", "Marmara"}});
        insert("ROOTM", {{"REFNO", 10}, {"BOLGEKODU", "R1"}, {"ISLAH", "A"}, {"ACIKLAMA", "İzmir turu"}});
        urun(101, 10, "S1", 1, "X");
        urun(102, 10, "S2", 2, "X");
        urun(103, 10, "S3", 3, "X");
        // An activity's product: never a route's row.
        insert("STOKHAR_PRM", {{"REFNO", 501}, {"PRMREFNO", 50}, {"URUN", "S1"}, {"ADET", 7}});
    }
    ~Rotalar() override
    {
        resetSeams();
        vx::testing::deleteWindows<TfBaseFormDBM>();
    }
    void urun(int refno, int root, const char* kod, double adet, const char* prm = "")
    {
        insert("STOKHAR_PRM",
               {{"REFNO", refno}, {"PRMREFNO", 0}, {"URUN", kod}, {"ADET", adet}, {"PRM", prm}, {"ROOTREFNO", root}});
    }
    QStringList urunler(int root)
    {
        return rows(QStringLiteral("SELECT REFNO, URUN, ADET, PRMREFNO, PRM FROM STOKHAR_PRM WHERE ROOTREFNO=%1 ORDER BY "
                                   "REFNO")
                        .arg(root));
    }
    static QStringList liste(const DataSet* d, const char* field)
    {
        QStringList out;
        if (!d) return out;
        for (int r = 0; r < d->RecordCount(); ++r) out << d->rowValue(r, d->FieldByName(field)).toString();
        return out;
    }
    Tfrootbilgi* rota10() { return rootbilgiAc({.filtre = "REFNO=:REFNO", .parametreler = {{"REFNO", 10}}, .kod = "10"}); }
    static void adet(Tfrootbilgi* f, double refno, double adet)
    {
        ASSERT_TRUE(f->urunler.Locate("REFNO", refno));
        f->urunler.Edit();
        f->urunler.FieldByName("ADET").setValue(adet);
        f->urunler.Post();
    }
    void sil(Tfrootbilgi* f, double refno)
    {
        ASSERT_TRUE(f->urunler.Locate("REFNO", refno));
        dialogs.answer(mrYes);
        f->urunSil();
        EXPECT_EQ(dialogs.lastText(), "Satır iptal edecek misiniz?");
    }
    static double ekle(Tfrootbilgi* f, const char* kod, double adet)
    {
        f->urunler.Append();
        f->urunler.FieldByName("URUN").setValue(kod);
        f->urunler.FieldByName("ADET").setValue(adet);
        const double no = f->urunler.FieldByName("REFNO").asFloat();
        f->urunler.Post();
        return no;
    }
    template <class F>
    static F* acik()
    {
        F* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F*>(w); f && f->isVisible()) found = f;
        return found;
    }
};

// Opened from a region's list the route shows its entry page with its number as route key;
// its products are read into memory.
TEST_F(Rotalar, ARouteOpensOnItsEntryPageWithItsProducts)
{
    Tfrootbilgi* f = rota10();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Rota Bilgileri");
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
    EXPECT_EQ(f->dSet.FieldByName("ROOTKODU").asString(), "10");
    EXPECT_EQ(liste(&f->urunler, "URUN"), (QStringList{"S1", "S2", "S3"}));
    EXPECT_EQ(f->PageDetay->currentWidget(), f->tsGorusmeler);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
}

// Saved twice with rows changed, removed and added: the removed row is gone from the table,
// the others are updated in place (their column the form does not hold stays), nothing twice.
TEST_F(Rotalar, SavingTwiceUpdatesTheRowsInPlaceAndDeletesTheRemovedOne)
{
    Tfrootbilgi* f = rota10();
    ASSERT_TRUE(f);
    adet(f, 101, 5);
    sil(f, 102);
    const double yeni = ekle(f, "S2", 4);
    EXPECT_GT(yeni, 501);
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    const QString y = QString::number(yeni);
    EXPECT_EQ(urunler(10), (QStringList{"101|S1|5|0|X", "103|S3|3|0|X", y + "|S2|4|0|NULL"}));
    EXPECT_EQ(value("SELECT ROOTKODU FROM ROOTM WHERE REFNO=10").toString(), "10");

    f->btnedit->click();
    adet(f, yeni, 6);
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(urunler(10), (QStringList{"101|S1|5|0|X", "103|S3|3|0|X", y + "|S2|6|0|NULL"}));
    // The next load shows what was saved; the activity's product was never touched.
    f->stokharrefresh();
    EXPECT_EQ(liste(&f->urunler, "URUN"), (QStringList{"S1", "S3", "S2"}));
    EXPECT_EQ(rows("SELECT REFNO, ADET, PRMREFNO FROM STOKHAR_PRM WHERE ROOTREFNO IS NULL"), QStringList{"501|7|50"});
}

// A product row that cannot be written fails the whole save: the route and its rows stay as
// they were; the rows on screen are kept, and the save goes through once the row is right.
TEST_F(Rotalar, AFailingProductRowLeavesTheRouteAndItsRowsAsTheyWere)
{
    Tfrootbilgi* f = rota10();
    ASSERT_TRUE(f);
    f->dSet.FieldByName("ACIKLAMA").setValue("Değişti");
    adet(f, 101, 9);
    sil(f, 102);
    ekle(f, "S2", 1);
    // The number of a row the table holds already, for an activity.
    f->urunler.Edit();
    f->urunler.FieldByName("REFNO").setValue(501);
    f->urunler.Post();
    const QStringList once = urunler(10);
    f->btnpost->click();
    EXPECT_EQ(f->lastSave(), RecordCycle::Result::Failed);
    EXPECT_EQ(dialogs.lastText(), "Kayıt işlemi tamamlanamadı");
    EXPECT_EQ(value("SELECT ACIKLAMA FROM ROOTM WHERE REFNO=10").toString(), "İzmir turu");
    EXPECT_EQ(urunler(10), once);
    EXPECT_EQ(rows("SELECT REFNO, ADET, PRMREFNO FROM STOKHAR_PRM WHERE ROOTREFNO IS NULL"), QStringList{"501|7|50"});
    EXPECT_EQ(liste(&f->urunler, "REFNO"), (QStringList{"101", "103", "501"}));

    f->urunler.Locate("REFNO", 501);
    f->urunler.Edit();
    f->urunler.FieldByName("REFNO").setValue(900);
    f->urunler.Post();
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(value("SELECT ACIKLAMA FROM ROOTM WHERE REFNO=10").toString(), "Değişti");
    EXPECT_EQ(urunler(10), (QStringList{"101|S1|9|0|X", "103|S3|3|0|X", "900|S2|1|0|NULL"}));
}

// A product code must exist in the stock cards.
TEST_F(Rotalar, AnUnknownProductCodeIsRefused)
{
    Tfrootbilgi* f = rota10();
    ASSERT_TRUE(f);
    f->urunler.Append();
    dialogs.answer(mrNo); // no new stock card
    EXPECT_THROW(f->urunler.FieldByName("URUN").setValue("YOK"), SilentAbort);
    EXPECT_TRUE(dialogs.lastText().contains("Kod bulunamadı")) << dialogs.lastText().toStdString();
    f->urunler.Cancel();
}

// The route lists its activities but those of kind "S", newest first, within the user's
// authority codes.
TEST_F(Rotalar, TheActivitiesOfTheRouteLeaveOutKindS)
{
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_ROOT"}, {"YETKI", "E"}});
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
    const struct {
        int no;
        int root;
        const char* tur;
        const char* yetki;
        int gun;
    } aktiviteler[] = {{1, 10, "S", "", 5}, {2, 10, "", "", 3}, {3, 10, "A", "Y1", 4},
                       {4, 11, "", "", 6}, {5, 10, "A", "Y2", 7}, {6, 10, nullptr, nullptr, 2}};
    for (const auto& a : aktiviteler)
        insert("GORUSMELER", {{"GORUSNO", a.no},
                              {"KODU", "C1"},
                              {"TARIH", day(2024, 3, a.gun)},
                              {"ROOT_REFNO", a.root},
                              {"AKTTUR", a.tur ? QVariant(QString::fromLatin1(a.tur)) : QVariant()},
                              {"YETKIKODU", a.yetki ? QVariant(QString::fromLatin1(a.yetki)) : QVariant()},
                              {"BASSAAT", QDateTime(QDate(1899, 12, 30), QTime(9, 30))}});
    Tfrootbilgi* f = rota10();
    ASSERT_TRUE(f);
    EXPECT_EQ(liste(f->gorusmeler->data.get(), "GORUSNO"), (QStringList{"5", "3", "2", "6"}));
    EXPECT_EQ(f->gorusmeler->data->FieldByName("BASSAAT").DisplayFormat, "hh:mm");

    scope.user("7");
    // The activity form hands back through the route's refresh.
    static_cast<RotaAktiviteSahibi*>(f)->Aktivite_Refresh();
    EXPECT_EQ(liste(f->gorusmeler->data.get(), "GORUSNO"), (QStringList{"3", "2", "6"}));
}

// "Yeni Aktivite" opens the activity form for a new activity of the route; a double click
// opens one activity alone; a route being inserted has no activities yet.
TEST_F(Rotalar, NewActivityAndTheDoubleClickOpenTheActivityForm)
{
    insert("GORUSMELER", {{"GORUSNO", 2}, {"KODU", "C'1"}, {"TARIH", day(2024, 3, 2)}, {"ROOT_REFNO", 10}});
    QStringList calls;
    ScopedFormOpener seam(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
            const bool sorgu = o.sorgu;
            const bool yeni = o.yeni;
            const QString filtre = vx::testing::boundFilter(o);
            const double root = o.ek.value("RootNo").toDouble();
            QWidget* sahip = o.owner;
            const QString liste = o.liste;
            const QString kod = o.kod;
            calls << QStringLiteral("%1 %2 [%3] %4 %5 [%6] %7")
                         .arg(int(sorgu))
                         .arg(int(yeni))
                         .arg(filtre)
                         .arg(root)
                         .arg(liste, kod)
                         .arg(qobject_cast<Tfrootbilgi*>(sahip) ? "rota" : "-");
            return nullptr;
    });
    Tfrootbilgi* f = rota10();
    ASSERT_TRUE(f);
    f->btnAktivite->click();
    f->GorusmeAc();
    EXPECT_EQ(calls, (QStringList{"0 1 [] 10  [] rota", "0 0 [GORUSNO=:GORUSNO [2]] 0 1 [C'1] rota"}));

    calls.clear();
    Tfrootbilgi* g = rootbilgiAc({.yeni = true, .ek = {{"BolgeKodu", "R1"}, {"CagiranAdi", "rootbolge"}}});
    ASSERT_TRUE(g);
    ASSERT_EQ(g->dSet.State(), DataSetState::Insert);
    g->btnAktivite->click();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(" / ").toStdString();
}

// A new route of the region form: the region, a number from the counter, state "A"; saved,
// the region's route list shows it once the route form leaves by "Çıkış".
TEST_F(Rotalar, TheRegionsRouteListIsReadAgainAfterCikis)
{
    Tfrootbolge* b = rootbolgeAc({.filtre = "BOLGEKODU=:BOLGEKODU", .parametreler = {{"BOLGEKODU", "R1"}}});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->windowTitle(), "Bölge Rotaları");
    b->DBGrid1DblClick();
    ASSERT_EQ(b->PageControl1->currentWidget(), b->TabSheet1);
    ASSERT_TRUE(b->rootlar->data);
    EXPECT_EQ(liste(b->rootlar->data.get(), "REFNO"), QStringList{"10"});

    b->btnEkle->click();
    Tfrootbilgi* f = acik<Tfrootbilgi>();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("BOLGEKODU").asString(), "R1");
    EXPECT_EQ(f->dSet.FieldByName("ISLAH").asString(), "A");
    const double no = f->dSet.FieldByName("REFNO").asFloat();
    EXPECT_GT(no, 10);
    EXPECT_EQ(f->urunler.RecordCount(), 0);
    ekle(f, "S1", 2);
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(urunler(int(no)).size(), 1);
    EXPECT_EQ(liste(b->rootlar->data.get(), "REFNO"), QStringList{"10"});
    QPointer<Tfrootbilgi> kapanan = f;
    f->btnCikis->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kapanan.isNull());
    EXPECT_EQ(liste(b->rootlar->data.get(), "REFNO"), (QStringList{"10", QString::number(no)}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
}

// A double click on a route of the region opens it with its number as route key; while the
// region itself is new, the add button opens nothing.
TEST_F(Rotalar, TheRegionOpensItsRoutesAndAddsNoneWhileNew)
{
    Tfrootbolge* b = rootbolgeAc({.filtre = "BOLGEKODU=:BOLGEKODU", .parametreler = {{"BOLGEKODU", "R1"}}});
    ASSERT_TRUE(b);
    b->DBGrid1DblClick();
    b->DBGrid2DblClick();
    Tfrootbilgi* f = acik<Tfrootbilgi>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->SabitFiltre, "REFNO=:REFNO");
    ASSERT_EQ(f->SabitParametreler.size(), 1u);
    EXPECT_EQ(f->SabitParametreler[0].first, "REFNO");
    EXPECT_EQ(f->SabitParametreler[0].second.toLongLong(), 10);
    EXPECT_EQ(f->dSet.FieldByName("ROOTKODU").asString(), "10");
    delete f;

    Tfrootbolge* yeni = rootbolgeAc({.yeni = true});
    ASSERT_TRUE(yeni);
    yeni->btnEkle->click();
    EXPECT_EQ(acik<Tfrootbilgi>(), nullptr);
}

// Opened by name with a bound condition (a reminder's region), the form lists that region alone.
TEST_F(Rotalar, ByNameABoundConditionListsThatRegionAlone)
{
    insert("ROOT_BOLGE", {{"BOLGEKODU", "R'3"}, {"ACIKLAMA", "Akdeniz"}});
    auto* b = qobject_cast<Tfrootbolge*>(openDeclaredForm(
        QStringLiteral("Tfrootbolge"),
        {.filtre = QStringLiteral("BOLGEKODU=:BOLGEKODU"), .parametreler = {{QStringLiteral("BOLGEKODU"), "R'3"}}}));
    ASSERT_TRUE(b);
    EXPECT_EQ(liste(b->qry, "BOLGEKODU"), QStringList{"R'3"});
    EXPECT_EQ(liste(b->qry, "ACIKLAMA"), QStringList{"Akdeniz"});
}

// From the menu the query flag lists every region without asking for a condition.
TEST_F(Rotalar, TheQueryFlagListsEveryRegionWithoutTheQueryScreen)
{
    int asked = 0;
    auto screen = queryScreenSeam().scoped([&](const QString&, const QString&, QString&, QString&) {
        ++asked;
        return false;
    });
    Tfrootbolge* b = rootbolgeAc({.sorgu = true});
    ASSERT_TRUE(b);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(liste(b->qry, "BOLGEKODU"), (QStringList{"R1", "R2"}));
    Tfrootbilgi* f = rootbilgiAc({.sorgu = true});
    ASSERT_TRUE(f);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(liste(f->qry, "REFNO"), QStringList{"10"});
}

// The representative's numbers take the session's telephone mask.
TEST_F(Rotalar, TheRepresentativesNumbersTakeTheTelephoneMask)
{
    session().TelefonFormati = QStringLiteral("(999) 999 99 99;1;_");
    Tfrootbolge* b = rootbolgeAc({.yeni = true});
    ASSERT_TRUE(b);
    for (const char* tel : {"TEMTEL", "TEMCEP"}) {
        auto* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(b->GirisPaneli, QLatin1String(tel)));
        ASSERT_TRUE(e) << tel;
        EXPECT_EQ(e->inputMask(), telefonMaskesi(session().TelefonFormati)) << tel;
        EXPECT_FALSE(e->inputMask().isEmpty());
    }
}

// A region code that does not exist offers a new region with the code typed.
TEST_F(Rotalar, AnUnknownRegionCodeOpensANewRegionWithTheCode)
{
    registerCodeTableForms();
    dialogs.answer(mrYes);
    QString sonuc;
    u4KodKontrol("ROOT_BOLGE", "BOLGEKODU", QString(), QString(), QString(), "0", "B9", sonuc);
    EXPECT_EQ(dialogs.texts(), QStringList{"B9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    Tfrootbolge* b = acik<Tfrootbolge>();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(b->dSet.FieldByName("BOLGEKODU").asString(), "B9");
    b->dSet.FieldByName("ACIKLAMA").setValue("Yeni bölge");
    b->btnpost->click();
    ASSERT_EQ(b->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(rows("SELECT BOLGEKODU, ACIKLAMA FROM ROOT_BOLGE WHERE BOLGEKODU='B9'"), QStringList{"B9|Yeni bölge"});
}

} // namespace
