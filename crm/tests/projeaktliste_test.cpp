// The project activity list through its handlers, on the engine of the run: the projects of
// the condition with their account, the activities under the cursor, the report's title.
#include "crm/tests/projefirmasi.h"

#include "admin/raporyazdir.h"
#include "core/u4genel.h"
#include "crm/projeaktliste.h"
#include "crm/tekproje.h"
#include "framework/datagrid.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;
using namespace vxtest_proje;

namespace {

class AktiviteListesi : public ProjeFirmasi {
public:
    AktiviteListesi()
    {
        proje(1, "Birinci");
        proje(2, "İkinci");
        proje(3, "Üçüncü");
        const struct {
            double no, prj;
            const char* gorusen;
            QDateTime tarih;
        } akt[] = {{40, 1, "P1", day(2024, 3, 1)}, {41, 1, "", day(2024, 3, 5)}, {42, 2, "P1", day(2024, 3, 2)},
                   {43, 0, "P1", day(2024, 3, 2)}};
        for (const auto& a : akt)
            insert("GORUSMELER",
                   {{"GORUSNO", a.no}, {"PRJNO", a.prj}, {"KODU", "C1"}, {"GORUSEN", a.gorusen}, {"TARIH", a.tarih}});
    }
    ~AktiviteListesi() override { vx::testing::deleteWindows<TfProjeAktListe>(); }
    TfProjeAktListe* ac(const QString& kosul, bool kabul = true)
    {
        auto ekran = queryScreenSeam().scoped([&](const QString&, const QString&, QString& where, QString&) {
            where = kosul;
            return kabul;
        });
        return ProjeAktListeAc();
    }
    static QStringList numaralar(DataSet& d, const char* alan)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) out << QString::number(d.rowValue(r, d.FieldByName(alan)).toDouble());
        return out;
    }
};

TEST_F(AktiviteListesi, ProjectsAndTheActivitiesOfTheOneUnderTheCursor)
{
    EXPECT_EQ(ac(QString(), false), nullptr);
    TfProjeAktListe* f = ac(QStringLiteral("PRJNO<3"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Proje Aktivite Listesi");
    EXPECT_EQ(f->lblKayitSay->text(), "Kayıt Sayısı : 2");
    EXPECT_EQ(f->projeler.FieldByName("FIRMA_ISMI").asString(), "Deneme Ltd");
    EXPECT_EQ(f->projeler.FieldByName("XFIRMA").asString(), "Deneme Ltd");
    const struct {
        double prj;
        QStringList aktiviteler;
    } cases[] = {{1, {"41", "40"}}, {2, {"42"}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(f->projeler.Locate("PRJNO", c.prj));
        EXPECT_EQ(numaralar(f->aktiviteler, "GORUSNO"), c.aktiviteler) << c.prj;
    }
    ASSERT_TRUE(f->projeler.Locate("PRJNO", 2));
    EXPECT_EQ(f->aktiviteler.FieldByName("ADSOYAD").asString(), "Ayşe Yılmaz");

    // "Sorgula" cancelled keeps the list; accepted it replaces the condition.
    {
        auto ekran = queryScreenSeam().scoped([](const QString&, const QString& c, QString& where, QString&) {
            EXPECT_TRUE(c.startsWith("Proje"));
            where = QStringLiteral("PRJNO=3");
            return false;
        });
        f->btnSorgula->click();
    }
    EXPECT_EQ(f->projeler.RecordCount(), 2);
    {
        auto ekran = queryScreenSeam().scoped([](const QString&, const QString&, QString& where, QString&) {
            where = QStringLiteral("PRJNO=3");
            return true;
        });
        f->btnSorgula->click();
    }
    EXPECT_EQ(f->lblKayitSay->text(), "Kayıt Sayısı : 1");
    EXPECT_EQ(f->aktiviteler.RecordCount(), 0); // a project without activities
}

// The typed title reaches the report as a value, a quote in it as it was typed.
TEST_F(AktiviteListesi, TheReportTakesTheTypedTitleAsAValue)
{
    TfProjeAktListe* f = ac(QString());
    ASSERT_TRUE(f);
    RaporYazdirIstegi alinan;
    auto rapor = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { alinan = r; });
    dialogs.answerInput(QStringLiteral("Ali'nin projeleri"));
    f->btnRapor->click();
    EXPECT_EQ(dialogs.shown().first().caption, "Rapor");
    EXPECT_EQ(alinan.DizaynKodu, "projeaktivitelistesi");
    ASSERT_EQ(alinan.Parametreler.size(), 1);
    EXPECT_EQ(alinan.Parametreler[0].Deger.toString(), "Ali'nin projeleri");
    ASSERT_EQ(alinan.Veriler.size(), 2);
}

TEST_F(AktiviteListesi, ADoubleClickOpensTheProjectAlone)
{
    TfProjeAktListe* f = ac(QString());
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->projeler.Locate("PRJNO", 2));
    f->projeAc();
    Tftekproje* k = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<Tftekproje*>(w)) k = x;
    ASSERT_TRUE(k);
    EXPECT_EQ(k->tekproje.FieldByName("PRJKOD").asString(), "İkinci");
    EXPECT_FALSE(k->TabSheet2->isVisibleTo(k) && k->PageControl1->indexOf(k->TabSheet2) >= 0 &&
                 k->PageControl1->isTabVisible(k->PageControl1->indexOf(k->TabSheet2)));
}

} // namespace
