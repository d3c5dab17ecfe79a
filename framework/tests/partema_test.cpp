#include "framework/dblookupedit.h"
#include "framework/partema.h"
#include "framework/tests/fixture.h"

#include "core/session.h"
#include "core/u4tema.h"
#include "testing/sessionscope.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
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
