#include "framework/dblookupedit.h"
#include "framework/partema.h"
#include "framework/tests/fixture.h"

#include "core/session.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"
#include "core/u4tema.h"
#include "testing/sessionscope.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

class PartemaTest : public vxtest::FirmFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        openFirm({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "PARTEMA", "YITML", "YITMLKD",
                  "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN"});
        firm->db().exec("INSERT INTO KULLAN (KNO, ADI, TEMAKOD) VALUES ('99', 'Yönetici', 'MAVI')");
    }
    void TearDown() override
    {
        delete form.data();
        FirmFormTest::TearDown();
    }
    Tfpartema* open()
    {
        partemaAc();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<Tfpartema*>(w)) form = f;
        return form;
    }
    QPointer<Tfpartema> form;
};

} // namespace

TEST_F(PartemaTest, NewThemeDefaultsElementsAndNextLogin)
{
    Tfpartema* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Temalar");
    EXPECT_EQ(f->geometry(), QRect(190, 30, 600, 460)); // its own place and size, kept by MasterShow
    EXPECT_EQ(f->lstEleman->count(), 9);
    f->btnyeni->click();
    // A new theme: white to 0x9E3A05 for the first three elements.
    for (int i = 0; i < 3; ++i) {
        f->lstEleman->setCurrentRow(i);
        EXPECT_FALSE(f->edtRenk2->isHidden()) << i;
        EXPECT_EQ(f->previewColour1(), 0xFFFFFFu) << i;
        EXPECT_EQ(f->previewColour2(), 0x9E3A05u) << i;
    }
    if (const QString dir = qEnvironmentVariable("VX_SHOT_DIR"); !dir.isEmpty()) {
        f->lstEleman->setCurrentRow(0);
        f->show();
        QApplication::processEvents();
        f->grab().save(dir + QStringLiteral("/cardmd-temalar.png"));
    }
    // "Zorunlu Alan Rengi": one colour, the second edit hidden, a flat preview.
    f->lstEleman->setCurrentRow(8);
    EXPECT_EQ(f->grpRenk->title(), "Zorunlu Alan Rengi");
    EXPECT_TRUE(f->edtRenk2->isHidden());
    EXPECT_EQ(f->edtRenk1->dataField(), "NOTNULLFIELD");
    EXPECT_EQ(f->previewColour1(), 0xE0E2E2u);
    EXPECT_EQ(f->previewColour2(), 0xE0E2E2u);

    f->dSet.FieldByName("TEMAKOD").setValue(QStringLiteral("MAVI"));
    f->dSet.FieldByName("MAINMENU").setValue(qint64(0x123456));
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(firm->db().scalar("SELECT MAINMENU FROM PARTEMA WHERE TEMAKOD = 'MAVI'").toLongLong(), 0x123456);
    // The running session keeps its colours; the next login reads the theme.
    EXPECT_NE(session().TemaRenkleri.MAINMENU, 0x123456u);
    u4TemaOku();
    EXPECT_EQ(session().TemaRenkleri.MAINMENU, 0x123456u);
    EXPECT_EQ(session().TemaRenkleri.LISTEINDEX, 0xEFD3C6u);
}

TEST_F(PartemaTest, PreviewFollowsTheThemeRowAndTheTypedColour)
{
    const char* cols = "MENUTBAR1, MENUTBAR2, MENUZEMIN1, MENUZEMIN2, BILGIGIRIS1, BILGIGIRIS2, MAINMENU, LISTEZEMIN, "
                       "LISTEINDEX, LISTECAPTEXT, LISTECAPZEMIN, NOTNULLFIELD";
    for (const auto& [code, top] : {std::pair{"MAVI", 0x9E3A05}, std::pair{"YESIL", 0x00AA00}})
        firm->db().exec(QStringLiteral("INSERT INTO PARTEMA (TEMAKOD, %1) VALUES (:K, 1, 2, 3, 4, 5, 6, :M, 8, 9, 10, 11, 12)")
                            .arg(QLatin1String(cols)),
                        {{"K", code}, {"M", top}});
    Tfpartema* f = open();
    ASSERT_NE(f, nullptr);
    f->resize(600, 460);
    f->show();
    // The strip as the user sees it, and the swatch of the first colour edit.
    auto strip = [f] {
        QApplication::processEvents();
        const QImage img = f->tbGradient->grab().toImage();
        return img.pixelColor(img.width() / 2, img.height() / 2);
    };
    auto openTheme = [f](const char* code) {
        ASSERT_TRUE(f->qry->Locate(QStringLiteral("TEMAKOD"), code));
        vx::runGuarded([f] { f->DBGrid1DblClick(); });
    };
    openTheme("MAVI");
    f->lstEleman->setCurrentRow(3); // "Üst Menü": one flat colour
    EXPECT_EQ(strip(), colorOfRef(0x9E3A05));
    EXPECT_EQ(f->edtRenk1->palette().color(QPalette::Base), colorOfRef(0x9E3A05));

    // Another theme row: the strip and the swatch follow it.
    vx::runGuarded([f] { f->btnCikisClick(); });
    ASSERT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
    openTheme("YESIL");
    EXPECT_EQ(f->dSet.FieldByName("TEMAKOD").asString(), "YESIL");
    EXPECT_EQ(strip(), colorOfRef(0x00AA00));
    EXPECT_EQ(f->edtRenk1->palette().color(QPalette::Base), colorOfRef(0x00AA00));

    // A colour typed in (with the display's thousands points) shows at once.
    f->edtRenk1->setText(QStringLiteral("16.711.680")); // 0xFF0000: blue
    Q_EMIT f->edtRenk1->textEdited(f->edtRenk1->text());
    EXPECT_EQ(strip(), colorOfRef(0xFF0000));
    f->edtRenk1->setText(QStringLiteral("mavi")); // not a number: black
    EXPECT_EQ(strip(), colorOfRef(0));
}
