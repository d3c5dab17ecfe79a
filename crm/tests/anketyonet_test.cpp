// "Anket Yönetimi" through its handlers, on the engine of the run.
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "crm/anketyonet.h"
#include "crm/registerforms.h"
#include "crm/soruformm.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;

namespace {

class SurveyScreen : public vx::testing::BusinessTest {
public:
    SurveyScreen()
        : BusinessTest({"YSAHA", "YRAPHAR", "YRAPHARM", "NOLAR", "KULLAN", "KART", "ARZ", "TEKNIKT", "SORUFORM", "SORUFORH",
                        "SORUFORMM", "SORUFORMH", "ANKETPRJM", "ANKETPRJH", "ANKETPRJKLIST", "PERS", "OKOD", "YETKIH", "YDOSYAL", "YIND", "YINDFIELD", "LOGBILGI", "YKILIT", "YITML", "YITMLKD", "YETKI"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0953', '0954', '0955')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU LIKE 'L_SORUFOR%'");
        registerCrmForms();
        session().SistemKlasoru = dir.path();
        insert("KULLAN", {{"KNO", "7"}, {"ADI", "Anketör"}});
        insert("SORUFORM", {{"FORMNO", "F1"}, {"ACIKLAMA", "Memnuniyet"}, {"ANKETMI", "E"}, {"ANKETADET", 0}});
        insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", "1"}, {"ACIKLAMA", "Tamamlandı"}});
        insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", "A"}, {"ACIKLAMA", "Açık"}});
        insert("PERS", {{"PKODU", "T1"}, {"ADSOYAD", "Ali Usta"}});
        param("ANKETDEGERP", "0.5");
        param("ANKETDEGERQ", "0.5");
        param("ANKETDEGERT", "1.96");
        param("ANKETDEGERD", "0.05");
        for (int i = 1; i <= 4; ++i) {
            const QString kodu = QStringLiteral("M%1").arg(i);
            insert("KART", {{"KODU", kodu}, {"CKP", "A"}});
            insert("ARZ", {{"AFIS", i}, {"KODU", kodu}, {"TEKN", "T1"}, {"GTARIH", vx::testing::day(2009, 12, 10)},
                           {"ISLAH", "1"}});
        }
    }
    ~SurveyScreen() override { delete f.data(); }
    void open(bool servis = false)
    {
        f = anketyonetAc(servis);
        ASSERT_TRUE(f);
    }
    // A project of January 2010 for surveyor 7 through the criteria page.
    void createProject()
    {
        f->tbYeniClick();
        f->edtKno->setText("7");
        f->edtFormNo->setText("F1");
        f->edtYil->setText("2010");
        f->cmbDonem->setCurrentIndex(0);
        f->cmbDonemSelect();
        f->PrjListeClick();
    }
    QTemporaryDir dir;
    QPointer<Tfanketyonet> f;
};

TEST_F(SurveyScreen, OpeningFillsTheListsAndHidesTheServiceCode)
{
    open();
    EXPECT_EQ(f->windowTitle(), "Anket Yönetimi");
    ASSERT_EQ(f->lstDurum->count(), 1);
    EXPECT_EQ(f->lstDurum->item(0)->text(), "1 (Tamamlandı)");
    EXPECT_EQ(f->lstDurum->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(f->cmbIsaret1->itemText(0), "İÇİNDE");
    EXPECT_TRUE(f->edtYsKodu->isHidden());
    EXPECT_FALSE(f->tbYeni->isHidden());
    EXPECT_EQ(f->lblListelenen->text(), "0");
}

TEST_F(SurveyScreen, CreateCompleteAndThePerUserFile)
{
    open();
    createProject();
    ASSERT_EQ(count("ANKETPRJM"), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(f->edtTarih1->date(), QDate(2009, 12, 1));
    EXPECT_EQ(f->edtTarih2->date(), QDate(2009, 12, 31));
    const QString no = value("SELECT ANKPRJMNO FROM ANKETPRJM").toString();
    EXPECT_EQ(f->lblProjeNo->text(), no);
    EXPECT_EQ(f->lblListelenen->text(), "4"); // at least 3, the technician's all 4 at c·r = 3.86
    EXPECT_EQ(f->lblToplam->text(), "4");
    EXPECT_EQ(f->lblYapilan->text(), "0");
    EXPECT_EQ(f->qSorgu.FieldByName("TEKNADI").asString(), "Ali Usta");
    f->qSorgu.Locate("KODU", "M3");
    f->close();
    QFile file(dir.filePath("7DefEkrAnketYonet.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), no);
    EXPECT_EQ(value("SELECT AKTIFKOD FROM ANKETPRJM").toString(), "M3");
    // Opened again: the project and its customer come back.
    open();
    EXPECT_EQ(f->lblProjeNo->text(), no);
    EXPECT_EQ(f->qSorgu.FieldByName("KODU").asString(), "M3");
    dialogs.answer(mrYes);
    f->dxNavBar1TamamlandiClick();
    EXPECT_EQ(value("SELECT TAMAMLANDI FROM ANKETPRJM").toString(), "E");
    EXPECT_EQ(f->lblProjeNo->text(), "");
    EXPECT_TRUE(f->qSorgu.IsEmpty());
}

TEST_F(SurveyScreen, AFileWithoutANumberOpensNothing)
{
    QFile file(dir.filePath("7DefEkrAnketYonet.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("proje\n");
    file.close();
    open();
    EXPECT_EQ(f->lblProjeNo->text(), "");
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

TEST_F(SurveyScreen, ReplacementRefusedForASurveyedCustomer_NonManagersAreStopped)
{
    open();
    createProject();
    const double no = value("SELECT ANKPRJMNO FROM ANKETPRJM").toDouble();
    insert("SORUFORMM", {{"ANKETNO", 1}, {"FORMNO", "F1"}, {"KODU", "M1"}, {"ANKPRJMNO", no}});
    f->grid_refresh();
    f->qSorgu.Locate("KODU", "M1");
    EXPECT_EQ(Tfanketyonet::cxGridcvPeopleCustomDrawCell(f->qSorgu.FieldByName("ANKETCNT").asInteger()).first,
              QColor(Qt::red));
    EXPECT_EQ(f->lblYapilan->text(), "1");
    dialogs.clear();
    f->dxNavBar1DegistirClick();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Belirtilen müşteriye zaten anket yapılmış.\r\nDeğiştirme işlemi yapamazsınız."});
    // A denied sub-right hides the manager commands and refuses them.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_KALITE_ANKETYONET"}, {"YETKIKODU", "ANKPRJYONETICI"}, {"YETKI", "H"}});
    f->close();
    open();
    EXPECT_TRUE(f->tbYeni->isHidden());
    EXPECT_TRUE(f->KaraListe->isHidden());
    dialogs.clear();
    f->tbYeniClick();
    f->tbIptalClick();
    f->PrjListeClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Yetkiniz yok", "Yetkiniz yok", "Yetkiniz yok"}));
    EXPECT_EQ(count("ANKETPRJM"), 1);
}

TEST_F(SurveyScreen, CancelAsksAndDeletesTheProject)
{
    open();
    createProject();
    dialogs.answer(mrNo);
    f->tbIptalClick();
    EXPECT_EQ(count("ANKETPRJM"), 1);
    dialogs.answer(mrYes);
    f->tbIptalClick();
    EXPECT_EQ(dialogs.lastText(), "Bu projeyi silmek istediğinizden emin misiniz?");
    EXPECT_EQ(count("ANKETPRJM") + count("ANKETPRJH"), 0);
    EXPECT_EQ(f->lblProjeNo->text(), "");
}

TEST_F(SurveyScreen, AClosedSheetHandsBackToTheCustomerList)
{
    scope.user("99");
    open();
    createProject();
    const double no = value("SELECT ANKPRJMNO FROM ANKETPRJM").toDouble();
    insert("SORUFORMM", {{"ANKETNO", 1}, {"FORMNO", "F1"}, {"KODU", "M2"}, {"ANKETMI", "E"}, {"ANKPRJMNO", no},
                         {"TARIH", vx::testing::day(2024, 3, 10)}});
    EXPECT_EQ(f->lblYapilan->text(), "0");
    QPointer<TfSoruformM> sheet = SoruformMAc(false, false, "ANKETNO=1", f, true, "1", 0, no, {}, {}, {});
    ASSERT_TRUE(sheet);
    sheet->close();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(f->lblYapilan->text(), "1") << dialogs.texts().join(" | ").toStdString();
    // The screen closed first: the sheet closes without it.
    sheet = SoruformMAc(false, false, "ANKETNO=1", f, true, "1", 0, no, {}, {}, {});
    f->close();
    ASSERT_TRUE(sheet);
    sheet->close();
    EXPECT_FALSE(sheet);
}

} // namespace
