// Shows a list grid over sample accounts for a screenshot: framework_shots grid OUT.png [grouped|filtered|menu|kodgrup].
// Grouped: by city, one group open, footer totals. Filtered: the filter row and the sort colour.
// Menu: a filter in force with the row closed, and the header's menu open. Kodgrup: grouped
// by the first column, whose captions must not be cut to its width.
#include "core/dataset/dbdataset.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "framework/datagrid.h"
#include "framework/vxapplication.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>

#include <cmath>
#include <QPixmap>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Fills a throwaway firm with 240 made-up accounts, shows them in a DataGrid and saves a picture
// to argv[1] before the event loop ends. Without an output path it returns 2. A mode other than
// grouped, kodgrup or menu, even a misspelled one, gives the filtered view.
int shotPage(int argc, char** argv)
{
    vx::VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString mode = argc < 3 ? QStringLiteral("grouped") : QString::fromLocal8Bit(argv[2]);
    const bool grouped = mode == QLatin1String("grouped") || mode == QLatin1String("kodgrup");
    QApplication::setStyle(QStringLiteral("Fusion"));

    vx::testing::TempFirm firm;
    vx::Database& db = firm.db();
    vx::TableSchema t;
    t.name = "CARILISTE";
    t.columns = {{"KODU", u'V', 12, true}, {"FIRMA", u'V', 50}, {"SEHIR", u'V', 20}, {"TELEFON", u'V', 20},
                 {"TARIH", u'D'}, {"BORC", u'F'}, {"ALACAK", u'F'}, {"BAKIYE", u'F'}};
    t.indexes = {{"PK_CARILISTE", vx::IndexSchema::Primary, {{"KODU", false}}}};
    vx::createTable(db, t);
    // A first name returns after 18 rows but with another line of trade: row 0 pairs Akdeniz with
    // kind 0, row 18 with kind (1 + 18) % 8 = 3.
    const char* first[] = {"Akdeniz", "Anadolu", "Başak", "Çınar", "Doğu", "Ege", "Güneş", "Işıklar", "İnci", "Karadeniz",
                           "Marmara", "Özgür", "Pınar", "Sedef", "Şimşek", "Toros", "Uğur", "Yıldız"};
    const char* kind[] = {"Gıda San. ve Tic. A.Ş.", "İnşaat Ltd. Şti.", "Tekstil A.Ş.", "Otomotiv Ltd. Şti.", "Kırtasiye",
                          "Elektrik Malz. Ltd.", "Mobilya San. A.Ş.", "Lojistik Hizm. A.Ş."};
    const char* city[] = {"Adana", "Ankara", "Antalya", "Bursa", "İstanbul", "İzmir", "Kayseri", "Konya", "Samsun", "Trabzon"};
    const char* area[] = {"0322", "0312", "0242", "0224", "0212", "0232", "0352", "0332", "0362", "0462"};
    {
        // One transaction covers all 240 inserts, and its block ends before the dataset opens on
        // the table.
        vx::Transaction tx(db);
        for (int i = 0; i < 240; ++i) {
            // Spreads the accounts over the ten cities without a plain cycle: i = 13 gives (91 +
            // 1) % 10 = 2. The same index picks city, area code and the middle part of KODU, so
            // the three agree in each row.
            const int c = (i * 7 + i / 13) % 10;
            // Row 1 gets 7919 / 3 rounded to 2639.67, plus 150, so 2789.67. Its alacak is 34729 /
            // 4 = 8682.25, which leaves a balance of -5892.58; the sample needs both signs for the
            // balance filter to have an effect.
            const double borc = std::round(((i * 7919) % 90000) / 3.0 * 100) / 100 + 150;
            const double alacak = ((i * 104729) % 70000) / 4.0;
            // The running number i + 1 keeps KODU unique, as the primary key demands: i = 13
            // becomes 120.03.0014, 11 of the 12 characters allowed.
            db.exec("INSERT INTO CARILISTE (KODU, FIRMA, SEHIR, TELEFON, TARIH, BORC, ALACAK, BAKIYE) "
                    "VALUES (:K, :F, :S, :T, :D, :B, :A, :BK)",
                {{"K", QString("120.%1.%2").arg(c + 1, 2, 10, QChar('0')).arg(i + 1, 4, 10, QChar('0'))},
                 {"F", QString::fromUtf8(first[i % 18]) + u' ' + QString::fromUtf8(kind[(i / 18 + i) % 8])},
                 {"S", QString::fromUtf8(city[c])},
                 {"T", QString("(%1) %2 %3 %4").arg(area[c]).arg(200 + i % 700).arg(10 + i % 89).arg(10 + (i * 3) % 89)},
                 {"D", QDateTime(QDate(2026, 1, 1).addDays((i * 37) % 350), QTime(0, 0))},
                 {"B", borc}, {"A", alacak}, {"BK", borc - alacak}});
        }
        tx.commit();
    }

    vx::TableDataSet d(&db, "CARILISTE");
    d.Windowed = true;
    d.OrderBy = "FIRMA";
    d.Open();

    // Declared after the firm and the dataset, so the window and the grid it owns are destroyed
    // first, while what they read still exists.
    QWidget w;
    w.setWindowTitle(QStringLiteral("Cari Kartlar"));
    auto* lay = new QVBoxLayout(&w);
    lay->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(QStringLiteral("Cari Kartlar Listesi"), &w);
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 3);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: #053a9e; padding: 2px 2px 6px 2px;"));
    lay->addWidget(title);
    auto* g = new vx::DataGrid(&w);
    lay->addWidget(g, 1);

    vx::GridDef shape;
    // The order of these calls fixes the column numbers that the bands and the header menu use
    // further down.
    auto col = [&](const char* caption, const char* field, int width, bool total = false) {
        vx::GridColumnDef c;
        c.caption = QString::fromUtf8(caption);
        c.fieldName = field;
        c.width = width;
        c.totalled = total;
        if (total) c.totalFormat = ",0.00";
        shape.columns << c;
    };
    col("Cari Kodu", "KODU", 110);
    col("Firma Ünvanı", "FIRMA", 290);
    col("Şehir", "SEHIR", 90);
    col("Telefon", "TELEFON", 130);
    col("Son İşlem", "TARIH", 90);
    col("Borç", "BORC", 120, true);
    col("Alacak", "ALACAK", 120, true);
    col("Bakiye", "BAKIYE", 120, true);
    g->setGridDef(shape);
    g->setDataSet(&d);
    g->sortBy("FIRMA");
    // The bands cover columns 0 to 4 and 5 to 7, together the eight columns defined above; a new
    // column means new spans here.
    if (!grouped) {
        g->setFilterRowVisible(true);
        g->setBands({{QStringLiteral("Cari"), 0, 5}, {QStringLiteral("Hesap Durumu"), 5, 3}});
    }
    w.resize(1240, 760);
    w.move(20, 20);
    w.show();
    // Lets the show and resize events run first, so that grouping and the header position below
    // work on a grid already laid out.
    QApplication::processEvents();
    if (mode == QLatin1String("kodgrup")) {
        g->groupBy("KODU");
    } else if (grouped) {
        g->groupBy("SEHIR");
        // A row number among the groups, not a key: Adana, Ankara, Antalya and Bursa come before
        // it. A change to the city list moves it.
        const int istanbul = 4;
        g->groupView()->expand(g->groupModel()->index(istanbul, 0));
        g->groupView()->setCurrentIndex(g->groupModel()->index(2, 0, g->groupModel()->index(istanbul, 0)));
    } else {
        g->setFilterConditions({{"BAKIYE", vx::FilterOp::Buyuk, "0"}});
        g->kayara(QStringLiteral("Işık"));
        if (mode == QLatin1String("menu")) {
            g->setFilterRowVisible(false);
            QHeaderView* h = g->view()->horizontalHeader();
            QMenu* m = g->headerMenu(2);
            // popup returns at once, where exec would block before the timer below is set. The
            // point is just under the header of column 2, in screen coordinates.
            m->popup(h->mapToGlobal(QPoint(h->sectionViewportPosition(2) + 20, h->height())));
        }
    }
    // The delay gives the window time to paint. An open menu is a window of its own, which
    // w.grab() would leave out, so that mode takes the whole screen. Capturing locals by reference
    // works because app.exec() keeps this function running until quit.
    QTimer::singleShot(600, [&] {
        if (mode == QLatin1String("menu")) QGuiApplication::primaryScreen()->grabWindow(0).save(out);
        else w.grab().save(out);
        app.quit();
    });
    return app.exec();
}

// Runs as a static initialiser, so the page is registered before main starts; the value itself is
// not read.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("grid", shotPage);

} // namespace
