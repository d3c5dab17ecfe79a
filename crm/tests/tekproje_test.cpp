// The project card through its handlers, on the engine of the run: a new project and its
// steps saved together, the checks of project and step, the delete guards and what a delete
// takes with it, the detail lists, the summary's figures and the chart of the steps.
#include "crm/tests/projefirmasi.h"

#include "core/sistemtablolari.h"
#include "core/u4teklifpaket.h"
#include "crm/tekproje.h"
#include "crm/teklif_richedit.h"
#include "crm/tekprojegantt.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;
using namespace vxtest_proje;

namespace {

class ProjeKarti : public ProjeFirmasi {
public:
    // Project 1 alone on the entry page, as the planning grid and the activity list open it.
    Tftekproje* bir()
    {
        Tftekproje* f = tekprojeAc(false, false, QStringLiteral("PRJNO='1'"), nullptr, QStringLiteral("1"));
        EXPECT_TRUE(f);
        return f;
    }
    static void adimEkle(Tftekproje* f, const char* aciklama, const QDateTime& bas, const QDateTime& bit)
    {
        f->adimlar.Append();
        f->adimlar.FieldByName("ACIKLAMA").setValue(aciklama);
        f->adimlar.FieldByName("TAHBASTAR").setValue(bas);
        f->adimlar.FieldByName("TAHBITTAR").setValue(bit);
        f->adimlar.Post();
    }
    RecordCycle::Result kaydet(Tftekproje* f)
    {
        dialogs.clear();
        f->btnpost->click();
        return f->lastSave();
    }
    static void duzenle(Tftekproje* f)
    {
        if (f->tekproje.State() == DataSetState::Browse) f->btnedit->click();
        ASSERT_EQ(f->tekproje.State(), DataSetState::Edit);
    }
};

TEST_F(ProjeKarti, ANewProjectIsSavedWithItsStepsAndItsDayCounts)
{
    Tftekproje* f = tekprojeAc(false, true, QString(), nullptr, QString());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Proje");
    EXPECT_EQ(f->EkranKodu, "0661");
    EXPECT_EQ(f->ModulKodu, "M_TEKLIF_PROJE");
    ASSERT_EQ(f->tekproje.State(), DataSetState::Insert);
    const double no = f->prjNo();
    EXPECT_GT(no, 0);
    EXPECT_EQ(f->tekproje.FieldByName("ACIL").asString(), "H");
    EXPECT_EQ(f->tekproje.FieldByName("KAPALI").asString(), "H");
    EXPECT_EQ(f->tekproje.FieldByName("ISYUZDE").asInteger(), 0);
    EXPECT_FALSE(f->btnYeniTeklif->isEnabled());
    EXPECT_TRUE(f->btnSatirIptal->isEnabled());
    f->tekproje.FieldByName("PRJKOD").setValue("Depo kurulumu");
    f->tekproje.FieldByName("KODU").setValue("C1");
    f->tekproje.FieldByName("TAHBASTAR").setValue(day(2024, 3, 1));
    f->tekproje.FieldByName("TAHBITTAR").setValue(day(2024, 3, 11));
    f->tekproje.FieldByName("BASTAR").setValue(day(2024, 3, 4));
    f->tekproje.FieldByName("BITTAR").setValue(day(2024, 3, 6));
    adimEkle(f, "Keşif", day(2024, 3, 1), day(2024, 3, 2));
    adimEkle(f, "Montaj", day(2024, 3, 3), day(2024, 3, 9));
    // A new step starts on the working date at 0 %.
    f->adimlar.Append();
    EXPECT_EQ(f->adimlar.FieldByName("TAHBASTAR").asDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(f->adimlar.FieldByName("ISYUZDE").asInteger(), 0);
    EXPECT_EQ(f->adimlar.FieldByName("PRJNO").asFloat(), no);
    f->adimlar.Cancel();
    // Nothing reaches the database before the save.
    EXPECT_EQ(count("TEKPROJEH"), 0);
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(rows("SELECT PRJKOD, KODU, TAHGUN, GUN, ACIL, KAPALI, ISYUZDE FROM TEKPROJE WHERE PRJNO=:N", {{"N", no}}),
              QStringList{"Depo kurulumu|C1|10|2|H|H|0"});
    EXPECT_EQ(rows("SELECT ACIKLAMA FROM TEKPROJEH WHERE PRJNO=:N ORDER BY TAHBASTAR", {{"N", no}}),
              (QStringList{"Keşif", "Montaj"}));
    EXPECT_EQ(f->DBGrid2->dataSet()->RecordCount(), 2);
}

// A step the database refuses takes the project's save with it; nothing of either stays.
TEST_F(ProjeKarti, StepsAreSavedWithTheProjectOrNotAtAll)
{
    proje(1, "Mevcut");
    adim(500, 9, "Başka projenin adımı", day(2024, 1, 1), day(2024, 1, 2));
    Tftekproje* f = tekprojeAc(false, true, QString(), nullptr, QString());
    ASSERT_TRUE(f);
    const double no = f->prjNo();
    f->tekproje.FieldByName("PRJKOD").setValue("Yeni");
    adimEkle(f, "İlk", day(2024, 3, 1), day(2024, 3, 2));
    f->adimlar.Append();
    f->adimlar.FieldByName("REFNO").setValue(500); // taken
    f->adimlar.FieldByName("ACIKLAMA").setValue("Çakışan");
    f->adimlar.Post();
    EXPECT_NE(kaydet(f), RecordCycle::Result::Done);
    EXPECT_TRUE(dialogs.texts().contains("Kayıt işlemi tamamlanamadı")) << texts().toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM TEKPROJE WHERE PRJNO=:N", {{"N", no}}).toInt(), 0);
    EXPECT_EQ(rows("SELECT REFNO, PRJNO FROM TEKPROJEH"), QStringList{"500|9"});
    // The steps stay on the card, still to be saved.
    EXPECT_EQ(f->adimlar.RecordCount(), 2);
    EXPECT_TRUE(f->adimlar.UpdatesPending());

    // Changed and removed steps of a stored project go with its next save.
    delete f;
    adim(10, 1, "Eski", day(2024, 2, 1), day(2024, 2, 3));
    adim(11, 1, "Silinecek", day(2024, 2, 4), day(2024, 2, 5));
    f = bir();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->adimlar.RecordCount(), 2);
    duzenle(f);
    ASSERT_TRUE(f->adimlar.Locate("REFNO", 10));
    f->adimlar.Edit();
    f->adimlar.FieldByName("ISYUZDE").setValue(40);
    f->adimlar.Post();
    ASSERT_TRUE(f->adimlar.Locate("REFNO", 11));
    dialogs.answer(mrYes);
    f->btnSatirIptal->click();
    EXPECT_EQ(dialogs.lastText(), "Satır iptal edecek misiniz?");
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    EXPECT_EQ(rows("SELECT REFNO FROM TEKPROJEH WHERE PRJNO=1 ORDER BY REFNO"), (QStringList{"10", "11"}));
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(rows("SELECT REFNO, ISYUZDE FROM TEKPROJEH WHERE PRJNO=1"), QStringList{"10|40"});
}

TEST_F(ProjeKarti, PercentagesAndTheDoneMarkAreChecked)
{
    proje(1, "Kontrol");
    adim(10, 1, "Adım", day(2024, 2, 1), day(2024, 2, 3));
    Tftekproje* f = bir();
    ASSERT_TRUE(f);
    duzenle(f);
    const struct {
        int deger;
        bool kabul;
    } yuzdeler[] = {{0, true}, {100, true}, {55, true}, {101, false}, {-1, false}};
    for (const auto& c : yuzdeler) {
        for (DataSet* d : {static_cast<DataSet*>(&f->tekproje), static_cast<DataSet*>(&f->adimlar)}) {
            SCOPED_TRACE(c.deger);
            dialogs.clear();
            if (d->State() == DataSetState::Browse) d->Edit();
            const int once = d->FieldByName("ISYUZDE").asInteger();
            bool reddedildi = false;
            try {
                d->FieldByName("ISYUZDE").setValue(c.deger);
            } catch (const SilentAbort&) {
                reddedildi = true;
            }
            EXPECT_EQ(reddedildi, !c.kabul);
            EXPECT_EQ(d->FieldByName("ISYUZDE").asInteger(), c.kabul ? c.deger : once);
            EXPECT_EQ(dialogs.texts(), c.kabul ? QStringList() : QStringList{"Lütfen 0-100 arasında bir değer giriniz"});
        }
    }
    f->adimlar.Post();

    // The done mark: "x" is stored as "X"; any other letter is refused on the steps tab.
    f->PageDetay->setCurrentWidget(f->tsAktivite);
    f->adimlar.Edit();
    f->adimlar.FieldByName("BITTI").setValue("Y");
    dialogs.clear();
    EXPECT_THROW(f->adimlar.Post(), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen bitti mi alanına \"X\" giriniz veya boş geçiniz"});
    EXPECT_EQ(f->PageDetay->currentWidget(), f->tsAdimlar);
    EXPECT_EQ(f->adimlar.State(), DataSetState::Edit);
    f->adimlar.FieldByName("BITTI").setValue("x");
    f->adimlar.Post();
    // A state code that does not exist is offered as a new code and refused; a known one and a blank pass.
    f->adimlar.Edit();
    dialogs.answer(mrNo);
    EXPECT_THROW(f->adimlar.FieldByName("DURUMKOD").setValue("YOK"), SilentAbort);
    EXPECT_TRUE(dialogs.lastText().endsWith("Kod bulunamadı. Yeni Kayıt?")) << texts().toStdString();
    f->adimlar.FieldByName("DURUMKOD").setValue("DEVAM");
    f->adimlar.FieldByName("ILGILI").setValue("P1");
    f->adimlar.Post();
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(rows("SELECT BITTI, DURUMKOD, ILGILI, ISYUZDE FROM TEKPROJEH WHERE REFNO=10"),
              QStringList{"X|DEVAM|P1|55"});
    EXPECT_EQ(rows("SELECT ISYUZDE FROM TEKPROJE WHERE PRJNO=1"), QStringList{"55"});
}

// The delete's guards, its unlinking and its cleaning find a project's rows by an index led by
// the project number (the plan by number and day).
TEST_F(ProjeKarti, TheTablesTheDeleteReadsByProjectNumberAreIndexedOnIt)
{
    for (const char* t : {"CARIHAR", "KASAH", "BANKAH", "KKM", "CEKB", "EMIR", "STOKHAR", "ARZ", "TEKHAR", "SIPH",
                          "TEKPROJEH", "TEKPRJSH", "TEKPRJPLN"}) {
        bool var = false;
        for (const Database::IndexInfo& i : db().indexes(QString::fromLatin1(t)))
            var = var || (!i.columns.isEmpty() && i.columns.first().compare("PRJNO", Qt::CaseInsensitive) == 0);
        EXPECT_TRUE(var) << t;
    }
}

// Each table that carries the number refuses the delete with its own text and leaves
// everything in place; a project whose number stands only on quotation and order lines goes,
// with its steps, plan and hours, and those lines keep their rows with number 0.
TEST_F(ProjeKarti, TheDeleteGuardsRefuseOneByOneAndTheDeleteUnlinksTheLines)
{
    const struct {
        const char* tablo;
        Params satir;
        const char* metin;
    } cases[] = {
        {"CARIHAR", {{"CREFNO", 1}, {"KODU", "C1"}}, "Cari hareket kayıtları var!"},
        {"KASAH", {{"KREFNO", 1}}, "Kasa hareket kayıtları var!"},
        {"BANKAH", {{"BREFNO", 1}}, "Banka hareket kayıtları var!"},
        {"KKM", {{"REFNO", 1}}, "Kredi hareket kayıtları var!"},
        {"CEKB", {{"BOREFNO", 1}}, "Çek hareket kayıtları var!"},
        {"EMIR", {{"UREFNO", 1}}, "Üretim işemri hareket kayıtları var!"},
        {"STOKHAR", {{"REFNO", 1}, {"STOKKOD", "S1"}}, "Stok hareket kayıtları var!"},
        {"ARZ", {{"AFIS", 1}}, "Servis fiş kayıtları var!"},
    };
    proje(1, "Korunan");
    adim(10, 1, "Adım", day(2024, 2, 1), day(2024, 2, 3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tablo);
        Params p = c.satir;
        p.emplace_back("PRJNO", 1);
        insert(c.tablo, p);
        Tftekproje* f = bir();
        ASSERT_TRUE(f);
        dialogs.clear();
        f->btniptal->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.metin)});
        EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
        EXPECT_EQ(count("TEKPROJE"), 1);
        EXPECT_EQ(count("TEKPROJEH"), 1);
        db().exec(QStringLiteral("DELETE FROM ") + c.tablo);
        delete f;
    }
    plan(1, day(2024, 2, 1), 2);
    saat(70, 1, 4);
    saat(71, 2, 3);
    insert("TEKHAR", {{"REFNO", 1}, {"FISNO", 5}, {"PRJNO", 1}, {"STOKKOD", "S1"}});
    insert("SIPH", {{"SIPHNO", 1}, {"SIPNO", 6}, {"PRJNO", 1}, {"STOKKOD", "S1"}});
    insert("SIPH", {{"SIPHNO", 2}, {"SIPNO", 6}, {"PRJNO", 2}, {"STOKKOD", "S1"}});
    Tftekproje* f = bir();
    ASSERT_TRUE(f);
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(count("TEKPROJE"), 0) << texts().toStdString();
    EXPECT_EQ(count("TEKPROJEH"), 0);
    EXPECT_EQ(count("TEKPRJPLN"), 0);
    EXPECT_EQ(rows("SELECT PRJSHNO FROM TEKPRJSH"), QStringList{"71"});
    EXPECT_EQ(rows("SELECT REFNO, PRJNO FROM TEKHAR"), QStringList{"1|0"});
    EXPECT_EQ(rows("SELECT SIPHNO, PRJNO FROM SIPH ORDER BY SIPHNO"), (QStringList{"1|0", "2|2"}));
}

// The detail tabs list what carries the number: quotations through their lines, open
// orders by kind, activities newest first; a quotation closed from the card refreshes it.
TEST_F(ProjeKarti, TheDetailListsFollowTheProject)
{
    proje(1, "Listeli");
    insert("TEKLIF", {{"FISNO", 5}, {"FISTURU", "Verilen"}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}});
    insert("TEKHAR", {{"REFNO", 1}, {"FISNO", 5}, {"PRJNO", 1}});
    insert("TEKHAR", {{"REFNO", 2}, {"FISNO", 5}, {"PRJNO", 1}});
    insert("SIPH", {{"SIPHNO", 1}, {"SIPNO", 6}, {"PRJNO", 1}, {"FISTURU", "Alınan"}, {"KAPALI", "H"}, {"STOKKOD", "S1"}});
    insert("SIPH", {{"SIPHNO", 2}, {"SIPNO", 7}, {"PRJNO", 1}, {"FISTURU", "Alınan"}, {"KAPALI", "E"}, {"STOKKOD", "S1"}});
    insert("SIPH", {{"SIPHNO", 3}, {"SIPNO", 8}, {"PRJNO", 1}, {"FISTURU", "Verilen"}, {"STOKKOD", "S1"}});
    insert("GORUSMELER", {{"GORUSNO", 40}, {"PRJNO", 1}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)}});
    insert("GORUSMELER", {{"GORUSNO", 41}, {"PRJNO", 1}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 5)}});
    insert("GORUSMELER", {{"GORUSNO", 42}, {"PRJNO", 2}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 5)}});
    Tftekproje* f = bir();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tekproje.FieldByName("FIRMA").asString(), "Deneme Ltd");
    EXPECT_EQ(f->teklifler.RecordCount(), 1);
    EXPECT_EQ(f->alinanSip.RecordCount(), 1);
    EXPECT_EQ(f->alinanSip.FieldByName("SIPNO").asInteger(), 6);
    EXPECT_EQ(f->verilenSip.RecordCount(), 1);
    EXPECT_EQ(f->aktiviteler.RecordCount(), 2);
    EXPECT_EQ(f->aktiviteler.FieldByName("GORUSNO").asInteger(), 41);
    // A quotation form closing finds the card as the owner of a quotation list.
    insert("TEKLIF", {{"FISNO", 9}, {"FISTURU", "Verilen"}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 9)}});
    insert("TEKHAR", {{"REFNO", 3}, {"FISNO", 9}, {"PRJNO", 1}});
    QWidget* const kart = f;
    QuotationListOwner* const sahip = dynamic_cast<QuotationListOwner*>(kart);
    ASSERT_TRUE(sahip);
    sahip->teklif_refresh();
    EXPECT_EQ(f->teklifler.RecordCount(), 2);
    EXPECT_EQ(f->teklifler.FieldByName("FISNO").asInteger(), 9);
    // The project reports' condition comes from the stored number.
    EXPECT_EQ(f->projeKosulu(), "PRJNO='1'");
    EXPECT_EQ(f->projeKosulu("TEKPRJSH.PRJNO"), "TEKPRJSH.PRJNO='1'");
}

// A step's description is a note icon in its cell; a step without one (or only blanks) shows
// an empty cell.
TEST_F(ProjeKarti, TheStepGridShowsTheDescriptionAsAnIcon)
{
    proje(1, "Açıklamalı");
    adim(11, 1, "Keşif", day(2024, 3, 1), day(2024, 3, 2));
    adim(12, 1, "Montaj", day(2024, 3, 3), day(2024, 3, 4));
    adim(13, 1, "Teslim", day(2024, 3, 5), day(2024, 3, 6));
    db().exec("UPDATE TEKPROJEH SET ACIKLAMA2=:A WHERE REFNO=11", {{"A", "Saha ölçüsü alınacak.\r\nİki kişi."}});
    db().exec("UPDATE TEKPROJEH SET ACIKLAMA2='   ' WHERE REFNO=13");
    Tftekproje* f = bir();
    ASSERT_TRUE(f);
    DataGrid& g = *f->DBGrid2;
    const int aciklama2 = g.columnOf("ACIKLAMA2"), aciklama = g.columnOf("ACIKLAMA"), refno = g.columnOf("REFNO");
    ASSERT_GE(aciklama2, 0);
    QHash<double, bool> ikon;
    for (int r = 0; r < g.model()->rowCount(); ++r) {
        const auto metin = [&](int c) { return g.model()->index(r, c).data(Qt::DisplayRole).toString(); };
        ikon.insert(g.model()->index(r, refno).data(Qt::EditRole).toDouble(),
                    !g.columnImage(aciklama2, metin(aciklama2)).isNull());
        EXPECT_TRUE(g.columnImage(aciklama, metin(aciklama)).isNull());
    }
    EXPECT_EQ(ikon, (QHash<double, bool>{{11, true}, {12, false}, {13, false}}));

    // While the card is edited the other cells take typing, the description only through its
    // editor, which a double click on the cell opens.
    duzenle(f);
    const QModelIndex hucre = g.model()->index(0, aciklama2);
    EXPECT_TRUE(g.model()->flags(g.model()->index(0, aciklama)) & Qt::ItemIsEditable);
    EXPECT_FALSE(g.model()->flags(hucre) & Qt::ItemIsEditable);
    emit g.view()->doubleClicked(hucre);
    QList<Tfteklif_RichEdit*> acik;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<Tfteklif_RichEdit*>(w)) acik << e;
    ASSERT_EQ(acik.size(), 1);
    EXPECT_EQ(acik[0]->AlanAdi, "ACIKLAMA2");
    EXPECT_TRUE(acik[0]->MemoModu);
    vx::testing::deleteWindows<Tfteklif_RichEdit>();
}

TEST_F(ProjeKarti, TheStartTabFollowsTheParameter)
{
    proje(1, "Sekmeli");
    const struct {
        const char* deger;
        bool aktivite;
    } cases[] = {{"", false}, {"Proje Adımları", false}, {"Aktivite", true}, {"Başka", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deger);
        param("PRJDETAY", QString::fromUtf8(c.deger));
        Tftekproje* f = tekprojeAc(false, false, QString(), nullptr, QString());
        ASSERT_TRUE(f);
        f->DBGrid1DblClick();
        EXPECT_EQ(f->PageDetay->currentWidget(), c.aktivite ? f->tsAktivite : f->tsAdimlar);
        delete f;
    }
}

// The summary: estimate, hours worked and planned hours (9 a person-day); none gives 0.
TEST_F(ProjeKarti, TheSummaryAddsUpHoursAndPlan)
{
    proje(1, "Özetli", "H", 120);
    proje(2, "Boş", "H", 40);
    saat(1, 1, 6);
    saat(2, 1, 2.5);
    plan(1, day(2024, 3, 1), 2);
    plan(1, day(2024, 3, 2), 3);
    const struct {
        double prj;
        const char* satir1;
        const char* satir2;
    } cases[] = {{1, "120|Tahmini Çal. Süresi|120|Tahmini Çal. Süresi", "8.5|Toplam Çal. Süresi|45|Planlanan Süre"},
                 {2, "40|Tahmini Çal. Süresi|40|Tahmini Çal. Süresi", "0|Toplam Çal. Süresi|0|Planlanan Süre"}};
    for (const auto& c : cases) {
        DataSet t;
        projeOzetTablosu(projeOzetOku(db(), c.prj), t);
        ASSERT_EQ(t.RecordCount(), 2);
        QStringList satirlar;
        for (int r = 0; r < 2; ++r) {
            QStringList hucre;
            for (int i = 0; i < t.fieldCount(); ++i) hucre << t.rowValue(r, i).toString();
            satirlar << hucre.join(u'|');
        }
        EXPECT_EQ(satirlar, (QStringList{c.satir1, c.satir2})) << c.prj;
    }
}

// The chart draws one bar per dated step, by start; it follows the card's steps and goes with the card.
TEST_F(ProjeKarti, TheGanttChartFollowsTheStepsAndClosesWithTheCard)
{
    proje(1, "Grafikli");
    adim(10, 1, "Montaj", day(2024, 3, 5), day(2024, 3, 9));
    adim(11, 1, "Keşif", day(2024, 3, 1), day(2024, 3, 2));
    adim(12, 1, "Tarihsiz", QDateTime(), QDateTime());
    Tftekproje* f = bir();
    ASSERT_TRUE(f);
    f->btnGantt->click();
    QPointer<TfGanttGrafik> g = f->gantt;
    ASSERT_TRUE(g);
    ASSERT_EQ(g->cubuklar().size(), 2);
    EXPECT_EQ(g->cubuklar()[0].Baslik, "Keşif");
    EXPECT_EQ(g->cubuklar()[1].Bit, QDate(2024, 3, 9));
    duzenle(f);
    adimEkle(f, "Teslim", day(2024, 3, 10), day(2024, 3, 10));
    EXPECT_EQ(g->cubuklar().size(), 3);
    // Zoom and pan by a tenth of the span; "Normal boyut" undoes both.
    const auto [x0, x1] = g->yatayEksen();
    EXPECT_FALSE(g->btnNormal->isEnabled());
    g->btnSag->click();
    EXPECT_DOUBLE_EQ(g->yatayEksen().first, x0 + (x1 - x0) / 10);
    EXPECT_TRUE(g->btnNormal->isEnabled());
    g->btnYakin->click();
    EXPECT_DOUBLE_EQ(g->olcek(), 1.2);
    g->btnNormal->click();
    EXPECT_DOUBLE_EQ(g->olcek(), 1);
    EXPECT_EQ(g->yatayEksen(), std::make_pair(x0, x1));
    EXPECT_FALSE(g->btnNormal->isEnabled());
    dialogs.answer(mrNo);
    g->btnYazdir->click();
    EXPECT_EQ(dialogs.lastText(), "Yazıcı hazır mı?");
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    f->btncancel->click();
    f->close();
    delete f;
    EXPECT_FALSE(g);
}

// The expense listing reads the view of the project's account movements and its cash-box
// movements (the cash box's own, KA='K'), debit and credit apart; nothing is built at run time.
TEST_F(ProjeKarti, TheExpenseViewListsAccountAndCashMovementsOfTheProject)
{
    vx::testing::copyDeliveredRows(db(), "YVIEW", "VIEWADI='TEKPROJEMASRAF'");
    u4ViewlariOlustur(db());
    insert("CARIHAR", {{"CREFNO", 1}, {"KODU", "C1"}, {"PRJNO", 1}, {"BA", "B"}, {"TUTAR", 100}, {"HTARIH", day(2024, 3, 1)}});
    insert("CARIHAR", {{"CREFNO", 2}, {"KODU", "C1"}, {"PRJNO", 1}, {"BA", "A"}, {"TUTAR", 40}, {"HTARIH", day(2024, 3, 2)}});
    insert("CARIHAR", {{"CREFNO", 3}, {"KODU", "C1"}, {"PRJNO", 2}, {"BA", "B"}, {"TUTAR", 9}, {"HTARIH", day(2024, 3, 2)}});
    insert("CARIHAR", {{"CREFNO", 4}, {"KODU", "C1"}, {"PRJNO", 0}, {"BA", "B"}, {"TUTAR", 9}, {"HTARIH", day(2024, 3, 2)}});
    insert("KASAH", {{"KREFNO", 7}, {"KA", "K"}, {"PRJNO", 1}, {"BA", "A"}, {"TUTAR", 25}, {"HTARIH", day(2024, 3, 3)}});
    insert("KASAH", {{"KREFNO", 8}, {"KA", "C"}, {"PRJNO", 1}, {"BA", "A"}, {"TUTAR", 5}, {"HTARIH", day(2024, 3, 4)}});
    EXPECT_EQ(rows("SELECT KAYNAK, CREFNO, BORC, ALACAK FROM TEKPROJEMASRAF WHERE TEKPROJEMASRAF.PRJNO='1' ORDER BY HTARIH"),
              (QStringList{"Cari Hareket|1|100|0", "Cari Hareket|2|0|40", "Kasa Hareket|7|0|25"}));
    // Its fields stay in the dictionary for the report queries.
    auto sys = vx::testing::openSysdef();
    EXPECT_EQ(sys->scalar("SELECT COUNT(*) FROM YSAHA WHERE DOSYA='TEKPROJEMASRAF'").toInt(), 12);
    EXPECT_EQ(sys->scalar("SELECT DPAR FROM YDOSYAL WHERE DOSYA='TEKPROJEMASRAF'").toString(), "VIEW");
}

TEST_F(ProjeKarti, OpensByNameOnTheBoundProject)
{
    proje(1, "Açılan");
    proje(2, "Başka");
    openDeclaredForm(QStringLiteral("Tftekproje"), {.filtre = QStringLiteral("PRJNO=:PRJNO"),
                                                   .parametreler = {{QStringLiteral("PRJNO"), 1}},
                                                   .liste = QStringLiteral("1")});
    QList<Tftekproje*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* k = qobject_cast<Tftekproje*>(w)) forms << k;
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms.front()->tekproje.FieldByName("PRJKOD").asString(), "Açılan");
}

} // namespace
