#include "admin/firma.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "framework/dbcontrols.h"
#include "core/tests/businessfixture.h"

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

class FirmaTest : public vx::testing::BusinessTest {
protected:
    FirmaTest() : BusinessTest({"SERVIS"}) { scope.user("99"); }
    ~FirmaTest() override
    {
        if (form) form->close();
        delete form.data();
    }
    void open()
    {
        form = new Tffirma;
        form->show();
    }
    Field& field(const char* name) { return form->table().FieldByName(QString::fromLatin1(name)); }
    QString stored(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM SERVIS").arg(QLatin1String(column))).toString();
    }
    // Kaydet, Vazgeç, Düzelt.
    QList<bool> buttons() const
    {
        return {form->btnKaydet->isEnabled(), form->btnVazgec->isEnabled(), form->btnDuzelt->isEnabled()};
    }
    QImage logo()
    {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        return img;
    }

    QPointer<Tffirma> form;
};

TEST_F(FirmaTest, AnEmptyTableStartsWithANewRecord)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Firma Bilgileri");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(form->table().State(), DataSetState::Insert);
    EXPECT_EQ(buttons(), (QList<bool>{true, true, false}));
    field("FIRMAADI").setValue("Vorta Ltd.");
    form->btnKaydet->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(stored("FIRMAADI"), "Vorta Ltd.");
    EXPECT_EQ(buttons(), (QList<bool>{false, false, true}));
}

TEST_F(FirmaTest, EditingStartsOnlyWithDuzelt)
{
    db().exec("INSERT INTO SERVIS (FIRMAADI, SEHIR) VALUES ('Vorta', 'Ankara')");
    open();
    EXPECT_EQ(form->table().State(), DataSetState::Browse);
    EXPECT_EQ(buttons(), (QList<bool>{false, false, true}));
    auto* sehir = form->findChild<DBEdit*>("SEHIR");
    ASSERT_NE(sehir, nullptr);
    EXPECT_EQ(sehir->text(), "Ankara");
    // Typing does not start editing by itself.
    EXPECT_FALSE(form->dsServis.Edit());
    form->btnDuzelt->click();
    EXPECT_EQ(buttons(), (QList<bool>{true, true, false}));
    field("SEHIR").setValue("İzmir");
    form->btnVazgec->click();
    EXPECT_EQ(sehir->text(), "Ankara");
    form->btnDuzelt->click();
    field("SEHIR").setValue("Bursa");
    form->btnKaydet->click();
    EXPECT_EQ(stored("SEHIR"), "Bursa");
    // Closing while editing drops the change without a question.
    form->btnDuzelt->click();
    field("SEHIR").setValue("Konya");
    form->close();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(stored("SEHIR"), "Bursa");
    EXPECT_FALSE(dbDeri().servis().Active());
}

TEST_F(FirmaTest, TheLogoThroughTheClipboard)
{
    db().exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta')");
    open();
    QApplication::clipboard()->setImage(logo());
    // Browsing: paste and clear change nothing.
    form->mYapistir->trigger();
    form->mTemizle->trigger();
    EXPECT_TRUE(form->FIRLOGO->picture().isNull());
    form->btnDuzelt->click();
    form->mYapistir->trigger();
    form->btnKaydet->click();
    const QByteArray png = db().scalar("SELECT FIRLOGO FROM SERVIS").toByteArray();
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png).pixelColor(0, 0), QColor(Qt::red));
    // Copy leaves the picture; cut takes it away.
    QApplication::clipboard()->clear();
    form->mKopyala->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(8, 6));
    form->btnDuzelt->click();
    QApplication::clipboard()->clear();
    form->mKes->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(8, 6));
    form->btnKaydet->click();
    EXPECT_TRUE(db().scalar("SELECT FIRLOGO FROM SERVIS").isNull());
}

} // namespace
