// Saves pictures of a list's print preview, of "Etiket Basımı" and of its label preview:
// reporting_shots listprint <folder>. Uses a temporary SQLite firm for the label design.
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/vxapplication.h"
#include "reporting/mrsetiketsor.h"
#include "reporting/reportengine.h"
#include "reporting/ultimdbreport.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using namespace vx;

namespace {

// Answers dialogs in place of the user. A modal request never runs the callback it is given; the
// window is shown, saved as a picture, hidden and reported as cancelled. Message and input
// requests are answered at once without any window.
class ShotHost : public DialogHost {
public:
    explicit ShotHost(QString folder) : m_folder(std::move(folder)) {}
    // File name, without extension, for the next report preview. It starts with the list's name
    // and changes once the label dialog has been pictured.
    QString next = QStringLiteral("liste-onizleme");
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    int modal(const QString& name, const std::function<int()>&) override
    {
        QWidget* w = nullptr;
        if (name == QLatin1String("Tfmrsetiketsor")) {
            w = fmrsetiketsor;
        } else {
            // The preview is looked up by object name among the top-level widgets. There is no
            // early exit, so with several matches the last one is taken.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("RaporOnizleme")) w = top;
        }
        // Without a window there is nothing to grab; the caller sees a cancelled dialog and no
        // picture is saved.
        if (!w) return mrCancel;
        w->show();
        // Lets pending layout and paint events run before the grab. A fixed number of passes ends
        // even if the window keeps posting events.
        for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
        w->grab().save(QDir(m_folder).filePath((name == QLatin1String("Tfmrsetiketsor") ? QStringLiteral("etiket-basimi") : next) +
                                               QStringLiteral(".png")));
        if (name == QLatin1String("Tfmrsetiketsor")) {
            // Must come before the click: a preview opened by the button enters this method again
            // while the outer call is still running, and that inner call reads the name.
            next = QStringLiteral("etiket-onizleme");
            fmrsetiketsor->btnListe->click();
        }
        w->hide();
        return mrCancel;
    }

private:
    QString m_folder;
};

} // namespace

// Installs the dialog host and the print function before anything is printed, then prints a 40-row
// list and opens the label dialog on the same rows.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    ShotHost host(folder);
    setDialogHost(&host);
    // Done ahead of both print calls, so a report asked for through the seam is carried out by
    // raporYazdir.
    raporYazdirSeam().install(raporYazdir);

    qputenv("VX_TEST_ENGINE", "sqlite");
    testing::TempFirm firm;
    firm.createTables({"PARL", "YRAPHARM", "YRAPHAR"});
    testing::copyDeliveredRows(firm.db(), QStringLiteral("YRAPHARM"), QStringLiteral("RKODU='cari_etiket'"));
    testing::SessionScope scope(firm.db());
    QTemporaryDir settings;
    // Points the session's system folder at a temporary directory, which QTemporaryDir removes
    // when the page ends.
    session().SistemKlasoru = settings.path();

    MemDataSet rows;
    for (const char* f : {"KODU", "FIRMA", "YETKILI", "ADRES", "SEMT", "SEHIR", "POSKODU", "TELEFON"})
        rows.addField(QLatin1String(f), u'V', 60);
    rows.addField(QStringLiteral("BAKIYE"), u'F');
    rows.Open();
    const char* names[] = {"Özgür İnşaat Tic. Ltd. Şti.", "Birinci Gıda A.Ş.", "Çağlar Tekstil", "Işık Yapı Malzemeleri",
                           "Üstün Elektrik", "Şahin Otomotiv"};
    // The six names repeat, so C0001 and C0007 share one. The balance steps through the remainders
    // of 37: the second row gets 37 * 125.5 = 4643.50, and no two of the 40 rows are equal.
    for (int i = 0; i < 40; ++i)
        rows.appendRow({QStringLiteral("C%1").arg(i + 1, 4, 10, QLatin1Char('0')), QString::fromUtf8(names[i % 6]),
                        QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Atatürk Cad. No:%1").arg(i + 3), QStringLiteral("Kadıköy"),
                        QStringLiteral("İSTANBUL"), QStringLiteral("34710"), QStringLiteral("0216 555 00 %1").arg(i, 2, 10, QLatin1Char('0')),
                        (i * 37 % 100) * 125.5});
    rows.First();

    DataGrid grid;
    GridDef g;
    // Each fieldName has to match a field added to the rows above. Only BAKIYE is totalled.
    g.columns << GridColumnDef{.caption = "Cari Kodu", .fieldName = "KODU", .width = 80}
              << GridColumnDef{.caption = "Ünvanı", .fieldName = "FIRMA", .width = 220}
              << GridColumnDef{.caption = "Şehir", .fieldName = "SEHIR", .width = 100}
              << GridColumnDef{.caption = "Telefon", .fieldName = "TELEFON", .width = 120}
              << GridColumnDef{.caption = "Bakiye", .fieldName = "BAKIYE", .width = 100, .totalled = true, .totalFormat = ",0.00"};
    grid.setGridDef(g);
    grid.setDataSet(&rows);
    grid.resize(800, 400);
    DBGridYazdir(&grid, QStringLiteral("Cari Listesi"), QStringLiteral("Vorta BYS"));

    mrsetiketsorAc(&rows, QStringLiteral("KART"));
    // The host is a local object, so the global pointer is cleared before it goes out of scope.
    setDialogHost(nullptr);
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("listprint", shotPage);

} // namespace
