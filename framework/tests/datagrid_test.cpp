// The one grid over a list from the database (windowed) and over rows in memory.
#include "fixture.h"

#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/u4popup.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <cstring>
#include <stdexcept>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTreeView>

using namespace vx;

namespace {

struct Musteri {
    const char* kodu;
    const char* adi;
    const char* sehir;
    double tutar;
    int adet;
};

// Names with the Turkish dotted and dotless i, upper and lower.
const Musteri kRows[] = {
    {"M001", "ılgaz Tekstil", "İstanbul", 1250.5, 3},
    {"M002", "Işık Yapı", "Ankara", 980, 1},
    {"M003", "iğneada Balık", "İzmir", 15000.25, 7},
    {"M004", "İnci Gıda", "İstanbul", 300, 2},
    {"M005", "Ozan Mobilya", "Bursa", 4400, 4},
    {"M006", "O'Brien Ltd", "İzmir", 120.75, 1},
    {"M007", "Çağ Otomotiv", "Ankara", 7800, 5},
    {"M008", "Şahin Kırtasiye", "Bursa", 65.4, 9},
    {"M009", "Ege Un", nullptr, 2000, 2},
    {"M010", "Acar Ltd", "İstanbul", 550, 6},
    {"M011", "Deniz Ltd", "Ankara", 0, 0},
    {"M012", "Umut Elektrik", "İstanbul", 330.3, 3},
};

QStringList g_warnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << msg;
}

class DataGridTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        firm = std::make_unique<vx::testing::TempFirm>();
        TableSchema t;
        t.name = "GRIDT";
        t.columns = {{"KODU", u'V', 10, true}, {"ADI", u'V', 40}, {"SEHIR", u'V', 20}, {"TUTAR", u'F'}, {"ADET", u'I'},
                     {"TARIH", u'D'}};
        t.indexes = {{"PK_GRIDT", IndexSchema::Primary, {{"KODU", false}}}};
        createTable(db(), t);
        for (const Musteri& m : kRows)
            db().exec("INSERT INTO GRIDT (KODU, ADI, SEHIR, TUTAR, ADET, TARIH) VALUES (:K, :A, :S, :T, :N, :D)",
                {{"K", m.kodu}, {"A", m.adi}, {"S", m.sehir ? QVariant(QString::fromUtf8(m.sehir)) : QVariant()},
                 {"T", m.tutar}, {"N", m.adet}, {"D", QDateTime(QDate(2025, 3, 14), QTime(0, 0))}});
    }
    void TearDown() override
    {
        firm.reset();
        FrameworkTest::TearDown();
    }
    Database& db() { return firm->db(); }

    std::unique_ptr<TableDataSet> list(bool windowed = true, const QString& order = "KODU")
    {
        auto d = std::make_unique<TableDataSet>(&db(), "GRIDT");
        d->Windowed = windowed;
        d->PageSize = 4;
        d->OrderBy = order;
        return d;
    }
    static GridDef shape()
    {
        GridDef s;
        auto col = [](const char* caption, const char* field, bool total = false) {
            GridColumnDef c;
            c.caption = QString::fromUtf8(caption);
            c.fieldName = field;
            c.totalled = total;
            return c;
        };
        s.columns = {col("Kodu", "KODU"), col("Adı", "ADI"), col("Şehir", "SEHIR"), col("Tutar", "TUTAR", true),
                     col("Adet", "ADET", true), col("Tarih", "TARIH")};
        return s;
    }
    // Rows in memory with the same values.
    static void fill(DataSet& m)
    {
        m.addField("KODU", u'V', 10);
        m.addField("ADI", u'V', 40);
        m.addField("SEHIR", u'V', 20);
        m.addField("TUTAR", u'F');
        m.addField("ADET", u'I');
        m.addField("TARIH", u'D');
        m.KeyFields = QStringList{"KODU"};
        m.Open();
        for (const Musteri& r : kRows)
            m.appendRow({QString(r.kodu), QString::fromUtf8(r.adi), r.sehir ? QVariant(QString::fromUtf8(r.sehir)) : QVariant(), r.tutar,
                         qlonglong(r.adet), QDateTime(QDate(2025, 3, 14), QTime(0, 0))});
        m.First();
    }
    QVariant scalar(const QString& sql, const Params& p = {})
    {
        Query q(db(), sql);
        q.bind(p);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    // The turns of the event loop a windowed list's count waits for (it follows the first page).
    static void settle(DataGrid& g)
    {
        for (int i = 0; i < 10 && !g.model()->countExact(); ++i) QCoreApplication::processEvents();
    }
    // The grid with the test's columns over the dataset, its count come.
    static void show(DataGrid& g, DataSet& d)
    {
        g.setGridDef(shape());
        g.setDataSet(&d);
        settle(g);
    }
    // The same with every column 160 wide: wider than a small window.
    static void showWide(DataGrid& g, DataSet& d)
    {
        GridDef wide = shape();
        for (GridColumnDef& c : wide.columns) c.width = 160;
        g.setGridDef(wide);
        g.setDataSet(&d);
        settle(g);
    }
    QStringList column(DataGrid& g, int c)
    {
        settle(g);
        QStringList out;
        for (int r = 0; r < g.model()->rowCount(); ++r) out << g.model()->index(r, c).data().toString();
        return out;
    }

    std::unique_ptr<vx::testing::TempFirm> firm;
};

} // namespace

TEST_F(DataGridTest, CellsAreFormattedTheTurkishWayAndAlignedByType)
{
    auto d = list();
    d->Open();
    DataGrid g;
    show(g, *d);
    ASSERT_EQ(g.model()->rowCount(), 12);
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Adı");
    EXPECT_EQ(g.model()->index(0, 1).data().toString(), "ılgaz Tekstil");
    EXPECT_EQ(g.model()->index(0, 3).data().toString(), "1.250,50");
    EXPECT_EQ(g.model()->index(2, 3).data().toString(), "15.000,25");
    EXPECT_EQ(g.model()->index(0, 4).data().toString(), "3");
    EXPECT_EQ(g.model()->index(0, 5).data().toString(), "14.03.2025");
    EXPECT_EQ(g.model()->index(8, 2).data().toString(), "");
    EXPECT_EQ(g.model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    EXPECT_EQ(g.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
    d->FieldByName("TUTAR").DisplayFormat = ",0.000";
    EXPECT_EQ(g.model()->index(0, 3).data().toString(), "1.250,500");
}

// A layout width too narrow for its caption ("Dönem Ko", "V Da") widens on the screen to the
// bold caption with the header's padding and margins, in a list and in a line grid alike; a
// wide one stays as given. The printed list keeps the layout's width, or the user's.
TEST_F(DataGridTest, AColumnIsNeverNarrowerThanItsCaptionOnTheScreen)
{
    auto d = list();
    d->Open();
    for (const bool lines : {false, true}) {
        SCOPED_TRACE(lines ? "line grid" : "list");
        DataGrid g;
        GridDef narrow = shape();
        narrow.columns[1].caption = "Dönem Kodu";
        narrow.columns[1].width = 30;
        narrow.columns[2].width = 300;
        g.setGridDef(narrow);
        g.setDataSet(d.get());
        g.setEditable(lines);
        settle(g);
        g.resize(800, 300);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QHeaderView* h = g.view()->horizontalHeader();
        QFont bold = h->font();
        bold.setBold(true);
        // The header's padding (4 either side) and border, and the style's margins.
        const int room = 2 * 4 + 1 + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        EXPECT_GE(h->sectionSize(1), QFontMetrics(bold).horizontalAdvance("Dönem Kodu") + room);
        EXPECT_EQ(h->sectionSize(2), 300);
        EXPECT_EQ(g.printWidth(1), 30);
        EXPECT_EQ(g.printWidth(2), 300);
        // A width the user drags is the one printed.
        h->resizeSection(1, 140);
        EXPECT_EQ(g.printWidth(1), 140);
    }
}

TEST_F(DataGridTest, QtModelTesterStaysGreenWhileRowsComeGoAndAreResorted)
{
    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(collect);
    for (bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "windowed" : "in memory");
        auto d = list(windowed);
        d->Open();
        const int rows = d->RecordCount(); // the rows the earlier pass left
        DataGrid g;
        show(g, *d);
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        d->Append();
        d->FieldByName("KODU").setValue("M100");
        d->FieldByName("ADI").setValue("Yeni Müşteri");
        d->Post();
        d->setRecNo(2);
        d->Delete();
        ASSERT_TRUE(g.sortBy("ADI", true));
        d->First();
        d->Delete();
        ASSERT_TRUE(g.sortBy("TUTAR"));
        settle(g);
        EXPECT_EQ(g.model()->rowCount(), d->RecordCount());
        EXPECT_EQ(g.model()->rowCount(), rows - 1);
        d->Close();
        EXPECT_EQ(g.model()->rowCount(), 0);
    }
    // Rows in memory, sorted where they are.
    DataSet m;
    fill(m);
    DataGrid g;
    show(g, m);
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(g.sortBy("ADI"));
    EXPECT_EQ(column(g, 1).first(), "Acar Ltd");
    EXPECT_EQ(column(g, 1).last(), "Umut Elektrik"); // Turkish order: ... Ş, U
    m.Append();
    m.FieldByName("KODU").setValue("M200");
    m.Post();
    EXPECT_EQ(g.model()->rowCount(), 13);
    qInstallMessageHandler(before);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}

TEST_F(DataGridTest, AHeaderClickSortsByARequeryAndKeepsTheRecord)
{
    auto d = list();
    d->Open();
    DataGrid g;
    show(g, *d);
    g.resize(900, 400);
    g.show();
    d->Locate("KODU", "M005");
    QHeaderView* h = g.view()->horizontalHeader();
    auto click = [&](int section) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    };
    click(3);
    EXPECT_EQ(d->OrderBy, "TUTAR");
    EXPECT_EQ(g.sortField(), "TUTAR");
    EXPECT_EQ(g.model()->sortColumn(), 3);
    EXPECT_EQ(g.model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), colorOfRef(session().TemaRenkleri.LISTEINDEX));
    EXPECT_FALSE(g.model()->index(0, 2).data(Qt::BackgroundRole).isValid());
    // The order the database gives, and the cursor still on the same record.
    EXPECT_EQ(g.model()->index(0, 0).data().toString(), scalar("SELECT KODU FROM GRIDT ORDER BY TUTAR, KODU LIMIT 1").toString());
    EXPECT_EQ(d->FieldByName("KODU").asString(), "M005");
    EXPECT_EQ(g.view()->currentIndex().row(), d->RecNo() - 1);
    click(3);
    EXPECT_EQ(d->OrderBy, "TUTAR DESC");
    EXPECT_EQ(g.model()->index(0, 0).data().toString(), "M003");
    settle(g);
    EXPECT_EQ(g.model()->index(11, 0).data().toString(), "M011");
    // A computed column of a windowed list gives no order: nothing changes.
    d->Close();
    d->ColumnExpressions["XSEHIRSAY"] = "(select count(*) from GRIDT X where X.SEHIR=GRIDT.SEHIR) as XSEHIRSAY";
    d->Open();
    GridDef s = shape();
    GridColumnDef x;
    x.caption = "Aynı şehirde";
    x.fieldName = "XSEHIRSAY";
    s.columns << x;
    g.setGridDef(s);
    EXPECT_EQ(g.model()->index(0, 6).data().toString(), "2"); // M003 in İzmir
    EXPECT_FALSE(g.sortBy("XSEHIRSAY"));
    EXPECT_EQ(d->OrderBy, "TUTAR DESC");
}

TEST_F(DataGridTest, GroupRowsCountAndSumAsTheDatabaseDoes)
{
    for (int pass = 0; pass < 3; ++pass) {
        const bool windowed = pass != 1;
        SCOPED_TRACE(pass == 0 ? "windowed" : pass == 1 ? "in memory" : "windowed, groups from an index");
        if (pass == 2) db().exec("CREATE INDEX I_GRIDT_SEHIR ON GRIDT (SEHIR)");
        auto d = list(windowed);
        d->Open();
        DataGrid g;
        show(g, *d);
        EXPECT_EQ(g.findChild<QLabel*>("grupBaslik")->text(), "İlgili kolona göre guruplama yapmak için kolon başlığını sürükleyin");
        // A header dropped on the panel groups by its column.
        QMimeData mime;
        mime.setData("application/x-vx-gridcolumn", "2");
        QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
        static_cast<QObject*>(g.groupPanel())->event(&drop);
        ASSERT_EQ(g.groupField(), "SEHIR");
        EXPECT_EQ(g.groupView()->isVisibleTo(&g), true);

        Query q(db(), "SELECT SEHIR, COUNT(*), SUM(TUTAR), SUM(ADET) FROM GRIDT GROUP BY SEHIR");
        q.exec();
        int groups = 0;
        const QList<GroupModel::Group>& got = g.groupModel()->groups();
        while (q.next()) {
            ++groups;
            auto it = std::find_if(got.begin(), got.end(), [&](const GroupModel::Group& x) { return sameValue(x.value, q.value(0)); });
            ASSERT_NE(it, got.end()) << q.value(0).toString().toStdString();
            EXPECT_EQ(it->count, q.value(1).toLongLong());
            EXPECT_DOUBLE_EQ(it->sums.value(0).toDouble(), q.value(2).toDouble());
            EXPECT_DOUBLE_EQ(it->sums.value(1).toDouble(), q.value(3).toDouble());
        }
        ASSERT_EQ(got.size(), groups);
        // NULL first, then the Turkish order; the group row says it all.
        EXPECT_TRUE(got[0].value.isNull());
        const int istanbul = int(std::find_if(got.begin(), got.end(), [](auto& x) { return x.value.toString() == "İstanbul"; }) - got.begin());
        EXPECT_EQ(g.groupModel()->index(istanbul, 0).data().toString(),
            "Şehir : İstanbul (4 kayıt)    Tutar: 2.430,80    Adet: 14");
        // The records of an expanded group.
        const QModelIndex gi = g.groupModel()->index(istanbul, 0);
        ASSERT_EQ(g.groupModel()->rowCount(gi), 4);
        g.groupView()->expand(gi);
        QStringList kodlar;
        for (int r = 0; r < 4; ++r) kodlar << g.groupModel()->index(r, 0, gi).data().toString();
        EXPECT_EQ(kodlar, QStringList({"M001", "M004", "M010", "M012"}));
        EXPECT_EQ(g.groupModel()->index(0, 3, gi).data().toString(), "1.250,50");
        // Groups follow the list's filter.
        g.setFilterConditions({{"TUTAR", FilterOp::Buyuk, "500"}});
        EXPECT_EQ(g.groupModel()->index(istanbul, 0).data().toString(), "Şehir : İstanbul (2 kayıt)    Tutar: 1.800,50    Adet: 9");
        g.groupBy(QString());
        EXPECT_TRUE(g.groupField().isEmpty());
        EXPECT_TRUE(g.view()->isVisibleTo(&g));
    }
}

// Levels: the cities, under each its quantities, under those the records; over a windowed
// table, rows in memory and a statement, with the same counts, sums and records.
TEST_F(DataGridTest, GroupsNestByLevelsWithTheirCountsSumsAndRecords)
{
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass == 0 ? "windowed table" : pass == 1 ? "in memory" : "statement");
        std::unique_ptr<DataSet> d;
        if (pass == 0) d = list();
        else if (pass == 1) d = std::make_unique<DataSet>();
        else d = std::make_unique<QueryDataSet>(&db(), "SELECT KODU, ADI, SEHIR, TUTAR, ADET, TARIH FROM GRIDT ORDER BY KODU");
        if (pass == 1) fill(*d);
        else d->Open();
        DataGrid g;
        show(g, *d);
        // A second header dropped on the panel adds a level under the first.
        ASSERT_TRUE(g.groupBy("SEHIR"));
        QMimeData mime;
        mime.setData("application/x-vx-gridcolumn", "4");
        QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
        static_cast<QObject*>(g.groupPanel())->event(&drop);
        ASSERT_EQ(g.groupFields(), (QStringList{"SEHIR", "ADET"}));
        EXPECT_EQ(g.findChild<QLabel*>("grupBaslik")->text(), "Guruplama: Şehir › Adet");
        GroupModel* m = g.groupModel();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
        int ist = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->groups()[r].value.toString() == "İstanbul") ist = r;
        ASSERT_GE(ist, 0);
        const QModelIndex city = m->index(ist, 0);
        EXPECT_EQ(city.data().toString(), "Şehir : İstanbul (4 kayıt)    Tutar: 2.430,80    Adet: 14");
        ASSERT_EQ(m->rowCount(city), 3);
        QStringList subs;
        for (int r = 0; r < 3; ++r) subs << m->index(r, 0, city).data().toString();
        EXPECT_EQ(subs, (QStringList{"Adet : 2 (1 kayıt)    Tutar: 300,00    Adet: 2", "Adet : 3 (2 kayıt)    Tutar: 1.580,80    Adet: 6",
                                     "Adet : 6 (1 kayıt)    Tutar: 550,00    Adet: 6"}));
        EXPECT_TRUE(g.groupView()->isFirstColumnSpanned(1, city));
        EXPECT_TRUE(g.groupView()->header()->isSectionHidden(4));
        const QModelIndex three = m->index(1, 0, city);
        EXPECT_TRUE(m->isGroup(three));
        EXPECT_EQ(m->groupPath(three), (QVariantList{QString("İstanbul"), 3}));
        ASSERT_EQ(m->rowCount(three), 2);
        g.groupView()->expand(city);
        g.groupView()->expand(three);
        QStringList records;
        for (int r = 0; r < 2; ++r) {
            const QModelIndex rec = m->index(r, 0, three);
            EXPECT_FALSE(m->isGroup(rec));
            EXPECT_EQ(m->rowCount(rec), 0);
            records << rec.data().toString() + u'|' + m->recordValue(rec, "ADI").toString();
        }
        EXPECT_EQ(records, (QStringList{"M001|ılgaz Tekstil", "M012|Umut Elektrik"}));
        // Collapsed and opened again, the records are read again.
        g.groupView()->collapse(city);
        EXPECT_EQ(m->index(1, 0, three).data().toString(), "M012");
        // The row without a city has its own group and level.
        int nullRow = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->groups()[r].value.isNull()) nullRow = r;
        ASSERT_GE(nullRow, 0);
        const QModelIndex none = m->index(nullRow, 0);
        EXPECT_TRUE(m->groupPath(none).value(0).isNull());
        ASSERT_EQ(m->rowCount(none), 1);
        EXPECT_EQ(m->index(0, 0, m->index(0, 0, none)).data().toString(), "M009");
        // The same level again changes nothing; ending the grouping ends every level.
        EXPECT_TRUE(g.addGroupLevel("ADET"));
        EXPECT_EQ(g.groupFields(), (QStringList{"SEHIR", "ADET"}));
        g.groupBy(QString());
        EXPECT_TRUE(g.groupFields().isEmpty());
        EXPECT_TRUE(g.view()->isVisibleTo(&g));
    }
}

TEST_F(DataGridTest, FooterTotalsComeFromOneAggregateAndFollowChanges)
{
    auto d = list();
    d->Open();
    DataGrid g;
    show(g, *d);
    EXPECT_TRUE(g.footerVisible());
    EXPECT_DOUBLE_EQ(g.footerTotals().value(3).toDouble(), scalar("SELECT SUM(TUTAR) FROM GRIDT").toDouble());
    EXPECT_EQ(g.footerText(3), "32.797,20");
    EXPECT_EQ(g.footerText(4), "43");
    EXPECT_EQ(g.footerText(1), "");
    d->Append();
    d->FieldByName("KODU").setValue("M300");
    d->FieldByName("TUTAR").setValue(0.8);
    d->FieldByName("ADET").setValue(7);
    d->Post();
    EXPECT_EQ(g.footerText(3), "32.798,00");
    EXPECT_EQ(g.footerText(4), "50");
    // A total with the decimals the layout gives.
    GridDef s = shape();
    s.columns[3].totalDecimals = 0;
    g.setGridDef(s);
    EXPECT_EQ(g.footerText(3), "32.798");
    g.setFilterConditions({{"SEHIR", FilterOp::Esit, "Ankara"}});
    EXPECT_EQ(g.footerText(3), "8.780");
}

TEST_F(DataGridTest, IncrementalSearchFollowsTurkishCaseThroughTheCountedPosition)
{
    for (bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "windowed" : "in memory");
        auto d = list(windowed, "ADI");
        d->Open();
        DataGrid g;
        show(g, *d);
        g.sortBy("ADI");
        struct Case {
            const char* typed;
            const char* found; // KODU, or null: the cursor stays
        } cases[] = {
            {"i", "M003"},     // i is İ: iğneada before İnci
            {"İn", "M004"},
            {"ı", "M001"},     // ı is I: ılgaz before Işık
            {"IŞ", "M002"},
            {"o'b", "M006"},
            {"şah", "M008"},
            {"xyz", nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            d->First();
            const QString before = d->FieldByName("KODU").asString();
            EXPECT_EQ(g.kayara(QString::fromUtf8(c.typed)), c.found != nullptr);
            EXPECT_EQ(d->FieldByName("KODU").asString(), c.found ? QString(c.found) : before);
            EXPECT_EQ(g.view()->currentIndex().row(), d->RecNo() - 1);
        }
        // Typing into the grid searches; a letter that finds nothing is not taken.
        g.show();
        g.view()->setFocus();
        auto type = [&](const QString& text) {
            for (QChar ch : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(g.view(), &press);
            }
        };
        type(QString::fromUtf8("çağ"));
        EXPECT_EQ(g.searchText(), "çağ");
        EXPECT_EQ(d->FieldByName("KODU").asString(), "M007");
        type("q");
        EXPECT_EQ(g.searchText(), "çağ");
        QTest::keyClick(g.view(), Qt::Key_Backspace);
        EXPECT_EQ(g.searchText(), "ça");
    }
}

TEST_F(DataGridTest, FilterRowOperatorsNarrowTheListWithBoundValues)
{
    EXPECT_EQ(filterOperatorNames().mid(0, 5), QStringList({"Eşit", "Eşit değil", "Büyük", "Büyük veya eşit", "Küçük"}));
    struct Case {
        FilterOp op;
        const char* field;
        const char* value;
        QStringList kodlar;
    } cases[] = {
        {FilterOp::Esit, "SEHIR", "Ankara", {"M002", "M007", "M011"}},
        {FilterOp::EsitDegil, "SEHIR", "İstanbul", {"M002", "M003", "M005", "M006", "M007", "M008", "M009", "M011"}},
        {FilterOp::Buyuk, "TUTAR", "4.400", {"M003", "M007"}},
        {FilterOp::KucukEsit, "TUTAR", "120,75", {"M006", "M008", "M011"}},
        {FilterOp::Icerir, "ADI", "ltd", {"M006", "M010", "M011"}},
        {FilterOp::IleBaslar, "ADI", "o'", {"M006"}},
        {FilterOp::IleBiter, "ADI", "LIK", {"M003"}}, // the Turkish upper case of "lık"
        {FilterOp::Icermez, "ADI", "ı", {"M005", "M006", "M007", "M009", "M010", "M011", "M012"}},
        {FilterOp::Icerir, "ADI", "%", {}},
        {FilterOp::Bos, "SEHIR", "", {"M009"}},
        {FilterOp::Esit, "TARIH", "14.03.2025", {"M001", "M002", "M003", "M004", "M005", "M006", "M007", "M008", "M009", "M010", "M011", "M012"}},
        {FilterOp::Buyuk, "ADET", "6", {"M003", "M008"}},
        // Numbers as the user means them: groups of three are thousands, a lone "." the decimal point.
        {FilterOp::Buyuk, "TUTAR", "1.250", {"M001", "M003", "M005", "M007", "M009"}},
        {FilterOp::KucukEsit, "TUTAR", "65.4", {"M008", "M011"}},
        {FilterOp::Icerir, "ADI", "_", {}},
    };
    for (int kind = 0; kind < 3; ++kind) {
        const bool windowed = kind == 0;
        std::unique_ptr<DataSet> d;
        if (kind < 2) {
            d = list(windowed);
            d->Open();
        } else {
            d = std::make_unique<DataSet>(); // filtered in memory
            fill(*d);
        }
        DataGrid g;
        show(g, *d);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(kind) + " " + filterOperatorName(c.op).toStdString() + " " + c.value);
            g.setFilterConditions({{c.field, c.op, QString::fromUtf8(c.value)}});
            EXPECT_EQ(column(g, 0), c.kodlar);
            if (auto* t = dynamic_cast<TableDataSet*>(d.get()); t && filterTakesValue(c.op)) {
                EXPECT_TRUE(t->Filter.contains(":VX_F0")) << t->Filter.toStdString();
            }
            if (auto* t = dynamic_cast<TableDataSet*>(d.get()); t && strchr(c.value, '\'')) {
                EXPECT_FALSE(t->Filter.contains(QString::fromUtf8(c.value))) << t->Filter.toStdString();
            }
        }
        // Two conditions together, then none: the whole list again.
        g.setFilterConditions({{"SEHIR", FilterOp::Esit, "İstanbul"}, {"TUTAR", FilterOp::BuyukEsit, "550"}});
        EXPECT_EQ(column(g, 0), QStringList({"M001", "M010"}));
        // A value that is no number is refused, and the list stays as it was.
        host->clear();
        EXPECT_THROW(g.setFilterConditions({{"TUTAR", FilterOp::Buyuk, "12x"}}), SilentAbort);
        EXPECT_EQ(host->lastText(), "Tutar için geçersiz değer: 12x");
        EXPECT_EQ(column(g, 0), QStringList({"M001", "M010"}));
        // Beyond an integer column, not a number, dots that are no groups, a text operator on a number.
        const FilterCondition refused[] = {{"ADET", FilterOp::Buyuk, "1e20"}, {"ADET", FilterOp::Kucuk, "-1e20"},
                                           {"TUTAR", FilterOp::Esit, "inf"}, {"TUTAR", FilterOp::Esit, "nan"},
                                           {"TUTAR", FilterOp::Buyuk, "1.2.3"}, {"ADET", FilterOp::Buyuk, "5,5"}};
        for (const FilterCondition& c : refused) {
            host->clear();
            EXPECT_THROW(g.setFilterConditions({c}), SilentAbort) << c.value.toStdString();
            EXPECT_EQ(host->lastText(), QString(c.fieldName == "ADET" ? "Adet" : "Tutar") + " için geçersiz değer: " + c.value);
            EXPECT_EQ(column(g, 0), QStringList({"M001", "M010"}));
        }
        for (FilterOp op : {FilterOp::Icerir, FilterOp::Icermez, FilterOp::IleBaslar, FilterOp::IleBiter}) {
            host->clear();
            EXPECT_THROW(g.setFilterConditions({{"TUTAR", op, "5"}}), SilentAbort);
            EXPECT_EQ(host->lastText(), "\"" + filterOperatorName(op) + "\" yalnız metin alanlarında kullanılabilir: Tutar");
        }
        g.setFilterConditions({});
        settle(g);
        EXPECT_EQ(g.model()->rowCount(), 12);
    }
}

TEST_F(DataGridTest, AnEmptyListSaysSo)
{
    auto d = list();
    d->Filter = "1=0";
    d->Open();
    DataGrid g;
    show(g, *d);
    g.resize(700, 300);
    g.show();
    ASSERT_EQ(g.model()->rowCount(), 0);
    EXPECT_EQ(DataGrid::emptyText(), "<Gösterilecek herhangi bir veri bulunmuyor>");
    // Text is drawn where the first rows would stand; a list with rows shows none there.
    auto inked = [&] {
        const QImage img = g.view()->viewport()->grab().toImage();
        int dark = 0;
        for (int y = 10; y < 40 && y < img.height(); ++y)
            for (int x = img.width() / 2 - 120; x < img.width() / 2 + 120; ++x)
                if (qGray(img.pixel(x, y)) < 200) ++dark;
        return dark;
    };
    EXPECT_GT(inked(), 50);
    d->Close();
    d->Filter = "KODU = 'M011'"; // a row whose centre cells are blank
    d->Open();
    GridDef s;
    s.columns = {shape().columns[0]};
    s.columns[0].width = 60;
    g.setGridDef(s);
    EXPECT_EQ(inked(), 0);
}

TEST_F(DataGridTest, TheCurrentRowFollowsTheDataSetBothWays)
{
    auto d = list();
    int scrolls = 0;
    d->AfterScroll = [&](DataSet&) { ++scrolls; };
    d->Open();
    DataGrid g;
    show(g, *d);
    g.resize(700, 200);
    g.show();
    // The main window's wheel rule finds the grid's table over its rows.
    EXPECT_EQ(plainDataGridOf(g.view()->viewport()), g.view());
    int moved = 0;
    QObject::connect(&g, &DataGrid::currentRecordChanged, [&](int) { ++moved; });
    d->setRecNo(7);
    EXPECT_EQ(g.view()->currentIndex().row(), 6);
    scrolls = 0;
    g.view()->setCurrentIndex(g.model()->index(9, 1));
    EXPECT_EQ(d->RecNo(), 10);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(moved, 1);
    // Keys move the cursor: Ctrl+End to the last record, which the view shows.
    g.view()->setFocus();
    QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(d->RecNo(), 12);
    EXPECT_EQ(d->FieldByName("KODU").asString(), "M012");
    QTest::keyClick(g.view(), Qt::Key_Up);
    EXPECT_EQ(d->RecNo(), 11);
    // A record that cannot be left keeps the view on it.
    d->BeforePost = [](DataSet&) { throw std::runtime_error("Tutar eksi olamaz"); };
    d->Edit();
    d->FieldByName("TUTAR").setValue(-1);
    g.view()->setCurrentIndex(g.model()->index(2, 1));
    EXPECT_EQ(d->RecNo(), 11);
    EXPECT_EQ(g.view()->currentIndex().row(), 10);
    EXPECT_EQ(host->lastText(), "Tutar eksi olamaz");
    d->BeforePost = nullptr;
    d->Cancel();
}

TEST_F(DataGridTest, EditedCellsGoIntoTheCurrentRecord)
{
    auto d = list(false);
    d->Open();
    DataGrid g;
    show(g, *d);
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsEditable);
    g.setEditable(true);
    ASSERT_TRUE(g.model()->setData(g.model()->index(3, 1), "İnci Gıda A.Ş."));
    EXPECT_EQ(d->RecNo(), 4);
    EXPECT_EQ(d->State(), DataSetState::Edit);
    d->Post();
    EXPECT_EQ(scalar("SELECT ADI FROM GRIDT WHERE KODU='M004'").toString(), "İnci Gıda A.Ş.");
    EXPECT_EQ(g.model()->index(3, 1).data().toString(), "İnci Gıda A.Ş.");
}

TEST_F(DataGridTest, ALookupColumnOpensThroughItsOpenerAndWritesTheChosenKey)
{
    DataSet d;
    fill(d);
    DataGrid g;
    show(g, d);
    g.setEditable(true);
    // Without an opener the grid cannot list anything: the lookup is refused, not a dead button.
    EXPECT_THROW(g.setColumnLookup("SEHIR", "SEHIRLER", "SEHIRADI"), std::logic_error);
    EXPECT_FALSE(g.hasColumnButton(g.columnOf("SEHIR")));

    QList<QStringList> asked;
    QString answer;
    g.setLookupOpener([&](const ColumnLookup& l, DataSet& lines, const QString& text) {
        asked << QStringList{l.table, l.keyField, l.filter, text, lines.FieldByName("KODU").asString()};
        return answer.isNull() ? text : answer;
    });
    g.setColumnLookup("SEHIR", "SEHIRLER", "SEHIRADI", "ULKE='TR'");
    ASSERT_TRUE(g.hasColumnButton(g.columnOf("SEHIR")));

    // Cancelled: the line stays as it was and is not put into edit.
    g.view()->setCurrentIndex(g.model()->index(1, g.columnOf("SEHIR")));
    ASSERT_TRUE(g.cellButtonKey());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], (QStringList{"SEHIRLER", "SEHIRADI", "ULKE='TR'", "Ankara", "M002"}));
    EXPECT_EQ(d.State(), DataSetState::Browse);
    EXPECT_EQ(d.FieldByName("SEHIR").asString(), "Ankara");

    // Chosen: the key goes into the line of the current row.
    answer = "Bursa";
    g.view()->setCurrentIndex(g.model()->index(3, g.columnOf("SEHIR")));
    ASSERT_TRUE(g.cellButtonKey());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1][3], "İstanbul");
    EXPECT_EQ(asked[1][4], "M004");
    EXPECT_EQ(d.State(), DataSetState::Edit);
    EXPECT_EQ(d.FieldByName("KODU").asString(), "M004");
    EXPECT_EQ(d.FieldByName("SEHIR").asString(), "Bursa");
}

TEST_F(DataGridTest, AGridWithoutItsOwnOpenerUsesTheDefaultLookupList)
{
    DataSet d;
    fill(d);
    DataGrid g;
    show(g, d);
    g.setEditable(true);
    QStringList asked;
    DataGrid::setDefaultLookupOpener([&](const ColumnLookup& l, DataSet&, const QString& text) {
        asked << l.table << text;
        return QStringLiteral("Bursa");
    });
    g.setColumnLookup("SEHIR", "SEHIRLER", "SEHIRADI");
    DataGrid::setDefaultLookupOpener({});
    g.view()->setCurrentIndex(g.model()->index(1, g.columnOf("SEHIR")));
    ASSERT_TRUE(g.cellButtonKey());
    EXPECT_EQ(asked, (QStringList{"SEHIRLER", "Ankara"}));
    EXPECT_EQ(d.FieldByName("SEHIR").asString(), "Bursa");
}

TEST_F(DataGridTest, GridSearchFindsWhatTheGridShows)
{
    DataSet m;
    fill(m);
    DataGrid g;
    show(g, m);
    EXPECT_TRUE(u4GridAra(g, "ege", "ADI", false, false));
    EXPECT_EQ(m.FieldByName("KODU").asString(), "M009");
    EXPECT_TRUE(u4GridAra(g, "1.250,50", "", true, false));
    EXPECT_EQ(m.FieldByName("KODU").asString(), "M001");
    EXPECT_TRUE(u4GridAra(g, "ltd", "", true, true));
    EXPECT_EQ(m.FieldByName("KODU").asString(), "M006");
    EXPECT_FALSE(u4GridAra(g, "yok", "ADI", false, false));
}

TEST_F(DataGridTest, RowsAboveAFoundRecordAreTheListsOwn)
{
    auto d = list(true, "ADI");
    d->Open();
    DataGrid g;
    show(g, *d);
    g.sortBy("ADI");
    ASSERT_TRUE(g.kayara("iğ"));
    // The screen is drawn from above the found record: rows read back from it.
    QStringList want;
    Query q(db(), "SELECT KODU FROM GRIDT ORDER BY ADI, KODU");
    q.exec();
    while (q.next()) want << q.value(0).toString();
    EXPECT_EQ(g.model()->index(5, 0).data().toString(), want[5]);
    EXPECT_EQ(g.model()->index(4, 0).data().toString(), want[4]);
    settle(g);
    EXPECT_EQ(g.model()->index(10, 0).data().toString(), want[10]);
    EXPECT_EQ(column(g, 0), want);
}

// The list is painted in the theme's list colour: its rows and the space below them, in the
// plain view and in the grouped one, whether the layout names the colour or not.
TEST_F(DataGridTest, TheListIsPaintedInTheThemesListColour)
{
    struct Restore {
        unsigned was = session().TemaRenkleri.LISTEZEMIN;
        ~Restore() { session().TemaRenkleri.LISTEZEMIN = was; }
    } restore;
    session().TemaRenkleri.LISTEZEMIN = 0xC0FFC0; // a pale green, nowhere a default
    const QColor zemin = colorOfRef(session().TemaRenkleri.LISTEZEMIN);
    auto d = list(false);
    d->Open();
    const auto pixelAt = [](QWidget* v, int y, int x) { return QColor(v->grab().toImage().pixel(x, y)); };
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "layout colour" : "no layout colour");
        DataGrid g;
        GridDef s = shape();
        if (named) s.color = session().TemaRenkleri.LISTEZEMIN;
        g.setGridDef(s);
        g.setDataSet(d.get());
        g.resize(700, 400);
        g.show();
        QCoreApplication::processEvents();
        QWidget* plain = g.view()->viewport();
        const int rowHeight = g.view()->rowHeight(0);
        const int x = g.view()->columnViewportPosition(2) + 3; // past the sorted column
        // Below the rows, and in an unselected row.
        EXPECT_EQ(pixelAt(plain, plain->height() - 5, plain->width() - 5).name(), zemin.name());
        EXPECT_EQ(pixelAt(plain, rowHeight * 2 + rowHeight / 2, x).name(), zemin.name());
        // The rows between are a shade of the same colour, not the style's grey.
        const QColor between = pixelAt(plain, rowHeight * 3 + rowHeight / 2, x);
        EXPECT_NEAR(between.hslHue(), zemin.hslHue(), 3) << between.name().toStdString();
        EXPECT_GT(between.hslSaturation(), 0);
        g.groupBy("SEHIR");
        QCoreApplication::processEvents();
        auto* tree = g.findChild<QTreeView*>("grupGorunum");
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());
        EXPECT_EQ(pixelAt(tree->viewport(), tree->viewport()->height() - 5, tree->viewport()->width() - 5).name(), zemin.name());
    }
}

// The filter row is reached from the header's menu and from Ctrl+F, on the column the user is
// in; the filter in force is said above the list and taken off in one click.
TEST_F(DataGridTest, TheFilterRowOpensFromTheHeaderMenuAndCtrlF)
{
    auto d = list();
    d->Open();
    DataGrid g;
    show(g, *d);
    g.resize(900, 400);
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    auto* row = g.findChild<QWidget*>("suzgecSatiri");
    auto* value = row->findChild<QLineEdit*>();
    auto* field = row->findChild<QComboBox*>();
    auto* off = g.findChild<QToolButton*>("suzgecKaldir");
    ASSERT_TRUE(row && value && field && off);
    EXPECT_FALSE(g.filterRowVisible());
    EXPECT_FALSE(g.filterBar()->isVisibleTo(&g));

    {
        std::unique_ptr<QMenu> menu(g.headerMenu(2));
        auto* open = menu->findChild<QAction*>("mnuSuzgecSatiri");
        auto* remove = menu->findChild<QAction*>("mnuSuzgecKaldir");
        ASSERT_TRUE(open && remove);
        EXPECT_EQ(open->text(), "Süzgeç Satırı");
        EXPECT_FALSE(open->isChecked());
        EXPECT_FALSE(remove->isEnabled()) << "nothing to take off";
        open->trigger();
    }
    EXPECT_TRUE(g.filterRowVisible());
    EXPECT_EQ(field->currentData().toString(), "SEHIR");
    EXPECT_EQ(QApplication::focusWidget(), value);
    QTest::keyClicks(value, "Ankara");
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(column(g, 0), QStringList({"M002", "M007", "M011"}));
    // Closed, the row leaves the filter in force, and says so.
    g.setFilterRowVisible(false);
    EXPECT_TRUE(g.filterBar()->isVisibleTo(&g));
    EXPECT_EQ(g.findChild<QLabel*>("suzgecMetni")->text(), "Süzgeç: Şehir Eşit \"Ankara\"");
    {
        std::unique_ptr<QMenu> menu(g.headerMenu(0));
        EXPECT_TRUE(menu->findChild<QAction*>("mnuSuzgecKaldir")->isEnabled());
    }
    QTest::mouseClick(off, Qt::LeftButton);
    settle(g);
    EXPECT_EQ(g.model()->rowCount(), 12);
    EXPECT_FALSE(g.filterBar()->isVisibleTo(&g));
    EXPECT_TRUE(g.filterConditions().isEmpty());

    // Ctrl+F in the list opens the row on the current column.
    g.view()->setFocus();
    g.view()->setCurrentIndex(g.model()->index(1, 1));
    QTest::keyClick(g.view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(g.filterRowVisible());
    EXPECT_EQ(field->currentData().toString(), "ADI");
    EXPECT_EQ(QApplication::focusWidget(), value);
}

// A right click on a column's caption, in the table and in the grouped view, opens the
// column's menu for the column under the pointer.
TEST_F(DataGridTest, ARightClickOnEitherHeaderOpensThatColumnsMenu)
{
    auto d = list();
    d->Open();
    DataGrid g;
    show(g, *d);
    g.resize(900, 400);
    g.show();
    QCoreApplication::processEvents();
    const auto menuAt = [&g](QHeaderView* h, int column) {
        const QPoint at(h->sectionViewportPosition(column) + 5, h->height() / 2);
        emit h->customContextMenuRequested(at);
        QStringList texts;
        const QList<QMenu*> menus = g.findChildren<QMenu*>("baslikMenusu", Qt::FindDirectChildrenOnly);
        if (menus.size() != 1) return QStringList{QString::number(menus.size()) + " menus"};
        for (QAction* a : menus[0]->actions())
            if (!a->isSeparator()) texts << a->text();
        delete menus[0];
        return texts;
    };
    EXPECT_EQ(menuAt(g.view()->horizontalHeader(), 2),
              QStringList({"Süzgeç Satırı", "Süzgeci Kaldır", "\"Şehir\" Kolonuna Göre Grupla"}));
    ASSERT_TRUE(g.groupBy("SEHIR"));
    QCoreApplication::processEvents();
    EXPECT_EQ(menuAt(g.groupView()->header(), 1),
              QStringList({"Süzgeç Satırı", "Süzgeci Kaldır", "\"Adı\" Kolonuna Göre Grupla", "Guruplamayı Kaldır"}));
}

// Ctrl+End and Ctrl+Home go to the last and first record without leaving the column; a
// re-query leaves the list scrolled sideways where it was.
TEST_F(DataGridTest, KeysAndRequeriesKeepTheColumnInView)
{
    auto d = list();
    d->Open();
    DataGrid g;
    showWide(g, *d);
    g.resize(300, 300);
    g.show();
    g.view()->setFocus();
    g.view()->setCurrentIndex(g.model()->index(0, 2));
    QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.view()->currentIndex().row(), 11);
    EXPECT_EQ(g.view()->currentIndex().column(), 2);
    EXPECT_EQ(d->FieldByName("KODU").asString(), "M012");
    QTest::keyClick(g.view(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g.view()->currentIndex().row(), 0);
    EXPECT_EQ(g.view()->currentIndex().column(), 2);

    QScrollBar* h = g.view()->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 200);
    h->setValue(200);
    d->Refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(h->value(), 200);
    g.sortBy("ADI");
    QCoreApplication::processEvents();
    EXPECT_EQ(h->value(), 200);
}

// Both scroll bars of a wide, long list look as the style draws them, at the start and
// scrolled along: what they show follows the slider, not the first picture kept.
TEST_F(DataGridTest, ScrollBarsLookAsTheStyleDrawsThemWhereverTheSliderIs)
{
    auto d = list();
    d->Open();
    DataGrid g;
    showWide(g, *d);
    g.resize(320, 160);
    g.show();
    QCoreApplication::processEvents();
    // The bar as it is painted, and as the style paints it with no picture in between.
    const auto looks = [](QScrollBar* bar) {
        const QImage kept = bar->grab().toImage();
        std::vector<QObject*> pictures;
        for (QObject* o : bar->children())
            if (!o->isWidgetType() && o->metaObject() == &QObject::staticMetaObject) pictures.push_back(o);
        for (QObject* o : pictures) bar->removeEventFilter(o);
        const QImage drawn = bar->grab().toImage();
        for (QObject* o : pictures) bar->installEventFilter(o);
        return std::pair{kept, drawn};
    };
    for (QScrollBar* bar : {g.view()->horizontalScrollBar(), g.view()->verticalScrollBar()}) {
        SCOPED_TRACE(bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical");
        ASSERT_TRUE(bar->isVisible());
        ASSERT_GT(bar->maximum(), 0);
        const auto [keptStart, drawnStart] = looks(bar);
        EXPECT_EQ(keptStart, drawnStart);
        bar->setValue(bar->maximum());
        const auto [keptEnd, drawnEnd] = looks(bar);
        EXPECT_EQ(keptEnd, drawnEnd);
        EXPECT_NE(keptEnd, keptStart);
    }
}

// Group captions take the whole row, whichever column the list is grouped by.
TEST_F(DataGridTest, GroupCaptionsAreNotCutToTheFirstColumn)
{
    auto d = list();
    d->Open();
    DataGrid g;
    show(g, *d);
    g.resize(900, 400);
    g.show();
    for (const char* field : {"SEHIR", "KODU"}) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(g.groupBy(field));
        QCoreApplication::processEvents();
        QTreeView* tree = g.groupView();
        const QModelIndex first = g.groupModel()->index(0, 0);
        EXPECT_FALSE(tree->header()->isSectionHidden(0));
        EXPECT_TRUE(tree->isFirstColumnSpanned(0, {}));
        EXPECT_GT(tree->visualRect(first).width(), tree->header()->sectionSize(0));
        EXPECT_FALSE(g.groupModel()->data(first).toString().isEmpty());
        g.groupBy(QString());
    }
}

// Count, average and a footer-text hook, in the footer and in every group's row: over a
// windowed table, rows in memory and a statement, each from the database's aggregates.
TEST_F(DataGridTest, CountAverageAndHookedFootersInTheFooterAndTheGroups)
{
    const auto summaries = [] {
        GridDef s = shape();
        s.columns[2].totalled = true; // Şehir: how many rows have one
        s.columns[2].summary = Aggregate::Count;
        s.columns[4].summary = Aggregate::Average;
        s.columns[4].totalDecimals = 2;
        return s;
    };
    // The hook on the date column: the amount per row with a city, of the same footer.
    QList<int> hookedGroups;
    const FooterTextHook perCity = [&](const FooterCell& c) {
        hookedGroups << c.group;
        const qint64 n = c.values.value("SEHIR").toLongLong();
        return n > 0 ? DataSetModel::displayText(c.values.value("TUTAR").toDouble() / double(n), u'F', ",0.00") : QString();
    };
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass == 0 ? "windowed table" : pass == 1 ? "in memory" : "statement");
        std::unique_ptr<DataSet> d;
        if (pass == 0) d = list();
        else if (pass == 1) d = std::make_unique<DataSet>();
        else {
            auto q = std::make_unique<QueryDataSet>(&db(), "SELECT KODU, ADI, SEHIR, TUTAR, ADET, TARIH FROM GRIDT ORDER BY KODU");
            q->ChunkSize = 4;
            d = std::move(q);
        }
        if (pass == 1) fill(*d);
        else d->Open();
        DataGrid g;
        g.setGridDef(summaries());
        g.setDataSet(d.get());
        g.setFooterTextHook("TARIH", perCity);
        EXPECT_TRUE(g.hasFooterCell(5));
        EXPECT_FALSE(g.hasFooterCell(1));
        const qint64 before = db().statementsSent();
        EXPECT_EQ(g.footerText(2), "11"); // the row without a city is not counted
        if (pass != 1) {
            // One aggregate for every footer cell (a statement's own list on PostgreSQL inside its
            // read-only transaction).
            EXPECT_EQ(db().statementsSent() - before, pass == 2 && db().engine() == Engine::PostgreSQL ? 3 : 1);
        }
        EXPECT_EQ(g.footerText(3), "32.797,20");
        EXPECT_EQ(g.footerText(4), "3,58"); // 43 / 12
        EXPECT_EQ(g.footerText(5), "2.981,56");
        EXPECT_EQ(g.footerText(1), "");
        if (pass == 2) {
            // The statement's count came with the aggregate.
            const qint64 at = db().statementsSent();
            EXPECT_EQ(d->RecordCount(), 12);
            EXPECT_EQ(db().statementsSent(), at);
        }
        EXPECT_EQ(hookedGroups.value(0), -1);

        const qint64 grouping = db().statementsSent();
        ASSERT_TRUE(g.groupBy("SEHIR"));
        const QList<GroupModel::Group>& got = g.groupModel()->groups();
        if (pass == 2) {
            EXPECT_EQ(db().statementsSent() - grouping, 1); // one GROUP BY over the statement
        }
        const auto row = [&](const QString& city) {
            for (int i = 0; i < got.size(); ++i)
                if (city.isEmpty() ? got[i].value.isNull() : got[i].value.toString() == city) return i;
            return -1;
        };
        const int ist = row("İstanbul"), none = row(QString());
        ASSERT_GE(ist, 0);
        ASSERT_GE(none, 0);
        EXPECT_EQ(g.groupFooterText(ist, 2), "4");
        EXPECT_EQ(g.groupFooterText(ist, 4), "3,50");
        EXPECT_EQ(g.groupFooterText(ist, 5), "607,70");
        EXPECT_EQ(g.groupModel()->index(ist, 0).data().toString(),
                  "Şehir : İstanbul (4 kayıt)    Şehir: 4    Tutar: 2.430,80    Adet: 3,50    Tarih: 607,70");
        // The group without a city: no count, so the hook leaves its cell empty.
        EXPECT_EQ(g.groupModel()->index(none, 0).data().toString(), "Şehir : (boş) (1 kayıt)    Şehir: 0    Tutar: 2.000,00    Adet: 2,00");
        EXPECT_TRUE(hookedGroups.contains(ist));
        // A hidden column stays out of the group's row.
        g.view()->setColumnHidden(4, true);
        EXPECT_EQ(g.groupModel()->index(ist, 0).data().toString(),
                  "Şehir : İstanbul (4 kayıt)    Şehir: 4    Tutar: 2.430,80    Tarih: 607,70");
        // The records of an expanded group are the statement's own.
        const QModelIndex gi = g.groupModel()->index(ist, 0);
        ASSERT_EQ(g.groupModel()->rowCount(gi), 4);
        QStringList kodlar;
        for (int r = 0; r < 4; ++r) kodlar << g.groupModel()->index(r, 0, gi).data().toString();
        EXPECT_EQ(kodlar, QStringList({"M001", "M004", "M010", "M012"}));
        const QModelIndex ni = g.groupModel()->index(none, 0);
        ASSERT_EQ(g.groupModel()->rowCount(ni), 1);
        EXPECT_EQ(g.groupModel()->index(0, 0, ni).data().toString(), "M009");
        // Taking the hook off: the column has no footer cell any more.
        g.setFooterTextHook("TARIH", nullptr);
        EXPECT_EQ(g.groupFooterText(ist, 5), "");
        hookedGroups.clear();
    }
}

// A pick list per row: the cell editor is a combo with the row's items; an item chosen in its
// list or a value typed goes into the record.
TEST_F(DataGridTest, APickListGivesEachRowItsOwnChoicesAndTakesWhatIsChosenOrTyped)
{
    DataSet d;
    fill(d);
    DataGrid g;
    show(g, d);
    g.setEditable(true);
    QList<int> asked;
    g.setColumnChoices("SEHIR", [&](int row, const QString& field) {
        asked << row;
        EXPECT_EQ(field, "SEHIR");
        return row == 1 ? QStringList{"Ankara", "Eskişehir", "Konya"} : QStringList{"İzmir", "Manisa"};
    });
    EXPECT_TRUE(g.hasColumnChoices(2));
    EXPECT_FALSE(g.hasColumnChoices(1));
    g.resize(900, 400);
    g.show();
    QAbstractItemView* view = g.view();
    const auto editorAt = [&](int row) {
        view->setCurrentIndex(view->model()->index(row, 2));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        return qobject_cast<QComboBox*>(g.cellEditor());
    };
    // Row 2: its own items, the cell's value shown; an item chosen in the open list.
    QComboBox* c = editorAt(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(asked, QList<int>{1});
    EXPECT_EQ(d.RecNo(), 2);
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    EXPECT_EQ(items, QStringList({"Ankara", "Eskişehir", "Konya"}));
    EXPECT_EQ(c->currentText(), "Ankara");
    c->showPopup();
    QAbstractItemView* list = c->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(c->currentText(), "Eskişehir");
    QTest::keyClick(c, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor closes on the next turn
    EXPECT_EQ(g.cellEditor(), nullptr);
    EXPECT_EQ(d.FieldByName("SEHIR").asString(), "Eskişehir");
    d.Post();
    EXPECT_EQ(view->model()->index(1, 2).data().toString(), "Eskişehir");
    // Row 5: other items; Down goes through them, and a value not in the list may be typed.
    c = editorAt(4);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->itemText(1), "Manisa");
    EXPECT_EQ(c->currentText(), "Bursa"); // the cell's value, not in the list
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(c->currentText(), "Manisa");
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), "Bolu");
    QTest::keyClick(c, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.FieldByName("SEHIR").asString(), "Bolu");
    d.Post();
    // Without the list the column edits as text again.
    g.setColumnChoices("SEHIR", nullptr);
    view->setCurrentIndex(view->model()->index(0, 2));
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_NE(qobject_cast<QLineEdit*>(g.cellEditor()), nullptr);
}

// A row-colour hook paints whole rows from their values, also from a field no column shows,
// on a windowed list and on rows in memory; the colours follow the rows through a re-sort.
TEST_F(DataGridTest, ARowColourHookPaintsTheRowsItPicks)
{
    const QColor maroon(128, 0, 0);
    int calls = 0;
    const RowColorHook hook = [&](const RowValues& r) -> std::optional<RowColors> {
        ++calls;
        if (r.value("ADET").toInt() >= 5) return RowColors{maroon, Qt::white}; // ADET is not shown
        if (r.value("YOK").isValid()) return RowColors{Qt::green, Qt::green};  // a missing field reads null
        return std::nullopt;
    };
    GridDef s = shape();
    s.columns.removeAt(4); // no ADET column
    const auto pixels = [](DataGrid& g, int row) {
        QWidget* v = g.view()->viewport();
        const QImage img = v->grab().toImage();
        const int y = g.view()->rowViewportPosition(row);
        const int h = g.view()->rowHeight(row);
        QSet<QRgb> out;
        for (int yy = y + 1; yy < y + h - 1; ++yy)
            for (int x = g.view()->columnViewportPosition(1); x < g.view()->columnViewportPosition(2); ++x) out << img.pixel(x, yy);
        return out;
    };
    const auto kodu = [](DataGrid& g, int row) { return g.model()->index(row, 0).data().toString(); };
    const QSet<QString> many = {"M003", "M007", "M008", "M010"}; // ADET >= 5

    auto windowed = list();
    MemDataSet mem;
    fill(mem);
    for (DataSet* d : {static_cast<DataSet*>(windowed.get()), static_cast<DataSet*>(&mem)}) {
        SCOPED_TRACE(d == &mem ? "memory" : "windowed");
        if (!d->Active()) d->Open();
        d->First();
        DataGrid g;
        g.setGridDef(s);
        g.setDataSet(d);
        settle(g);
        g.resize(900, 500);
        g.show();
        g.setRowColorHook(hook);
        for (bool resorted : {false, true}) {
            SCOPED_TRACE(resorted ? "after a re-sort" : "first order");
            if (resorted) {
                ASSERT_TRUE(g.sortBy("ADI", true));
                settle(g);
                d->First();
            }
            QCoreApplication::processEvents();
            calls = 0;
            for (int row = 1; row < g.model()->rowCount(); ++row) { // row 0 is the current one, selected
                SCOPED_TRACE(kodu(g, row).toStdString());
                const QSet<QRgb> px = pixels(g, row);
                const std::optional<RowColors> c = g.rowColors(row);
                if (many.contains(kodu(g, row))) {
                    ASSERT_TRUE(c.has_value());
                    EXPECT_EQ(c->background, maroon);
                    EXPECT_TRUE(px.contains(maroon.rgb()));
                    EXPECT_TRUE(px.contains(QColor(Qt::white).rgb())); // the text
                } else {
                    EXPECT_FALSE(c.has_value());
                    EXPECT_FALSE(px.contains(maroon.rgb()));
                }
            }
            EXPECT_GT(calls, 0);
        }
        // The selected row keeps the selection's colours.
        const int cur = d->RecNo() - 1;
        g.view()->selectRow(cur);
        QCoreApplication::processEvents();
        if (many.contains(kodu(g, cur))) { EXPECT_FALSE(pixels(g, cur).contains(maroon.rgb())); }
        // Without the hook the rows are the grid's own again.
        g.setRowColorHook(nullptr);
        QCoreApplication::processEvents();
        EXPECT_FALSE(g.hasRowColorHook());
        for (int row = 0; row < g.model()->rowCount(); ++row) {
            EXPECT_FALSE(g.rowColors(row).has_value());
            EXPECT_FALSE(pixels(g, row).contains(maroon.rgb())) << kodu(g, row).toStdString();
        }
    }
}

// A picture column draws the picture of a value it knows (the program's image, else the
// style's icon), centred or before the text; other values keep their text.
TEST_F(DataGridTest, APictureColumnDrawsTheImagesOfTheValuesItKnows)
{
    const QList<QPixmap> was = imgResim16();
    struct Restore {
        QList<QPixmap> images;
        ~Restore() { imgResim16() = images; }
    } restore{was};
    MemDataSet d;
    fill(d);
    DataGrid g;
    show(g, d);
    g.resize(900, 500);
    g.show();
    const QHash<QString, ColumnImage> map = {{"Ankara", {1, QStyle::SP_DialogApplyButton}},
                                             {"Bursa", {-1, QStyle::SP_DialogCancelButton}}};
    imgResim16().clear();
    g.setColumnImages("SEHIR", map);
    // No program images yet: the style's icons.
    EXPECT_EQ(g.columnImage(2, "Ankara").toImage(),
              g.style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16).toImage());
    EXPECT_TRUE(g.columnImage(2, "İzmir").isNull());
    EXPECT_TRUE(g.columnImage(1, "Ankara").isNull()); // another column

    QPixmap red(16, 16);
    red.fill(QColor(255, 0, 0));
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    imgResim16() = {blank, red};
    const QColor textColour = g.view()->palette().color(QPalette::Text);
    const auto cell = [&](int row) {
        QCoreApplication::processEvents();
        const QImage img = g.view()->viewport()->grab().toImage();
        const QRect r = g.view()->visualRect(g.view()->model()->index(row, 2));
        struct Seen {
            int redX = -1;
            bool text = false;
        } s;
        for (int y = r.top() + 1; y < r.bottom(); ++y)
            for (int x = r.left() + 1; x < r.right(); ++x) {
                const QColor c(img.pixel(x, y));
                if (c == QColor(255, 0, 0) && s.redX < 0) s.redX = x - r.left();
                if (qAbs(c.red() - textColour.red()) + qAbs(c.green() - textColour.green()) + qAbs(c.blue() - textColour.blue()) < 60)
                    s.text = true;
            }
        return std::pair{s, r.width()};
    };
    g.view()->setCurrentIndex(g.view()->model()->index(0, 0));
    // Row 2 "Ankara": the picture centred, no text; row 3 "İzmir": its text, no picture.
    auto [ankara, w] = cell(1);
    EXPECT_GT(ankara.redX, w / 2 - 12);
    EXPECT_LT(ankara.redX, w / 2 + 4);
    EXPECT_FALSE(ankara.text);
    auto [izmir, w2] = cell(2);
    EXPECT_LT(izmir.redX, 0);
    EXPECT_TRUE(izmir.text);
    // With the text: the picture at the left, the text after it.
    g.setColumnImages("SEHIR", map, true);
    auto [both, w3] = cell(1);
    EXPECT_GE(both.redX, 0);
    EXPECT_LT(both.redX, 8);
    EXPECT_TRUE(both.text);
    // Taken off: the text again.
    g.setColumnImages("SEHIR", {});
    auto [plain, w4] = cell(1);
    EXPECT_LT(plain.redX, 0);
    EXPECT_TRUE(plain.text);
}
