/*
 * Holds the two kinds of list that sit on a page of a card. SubList shows the result of a
 * statement read-only and makes a new data set at each load. EditedList keeps a card's rows in a
 * memory data set, checks typed codes and writes everything back by deleting and inserting. In
 * both, the page owns the grid and the list owns the data, so the grid is detached before the data
 * is replaced or destroyed.
 */
#include "accounts/sublist.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"

#include <QAbstractItemView>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QWidget>

namespace vx {

namespace {

// Uses the page's vertical layout when there is one, so the grid goes below what the page already
// holds. The page becomes the grid's parent and deletes it.
DataGrid* pageGrid(QWidget* page, const char* name)
{
    auto* l = qobject_cast<QVBoxLayout*>(page->layout());
    if (!l) {
        l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
    }
    auto* g = new DataGrid(page);
    g->setObjectName(QLatin1String(name));
    g->groupPanel()->hide();
    l->addWidget(g, 1);
    return g;
}

} // namespace

SubList::SubList(QWidget* page, const char* gridName) : grid(pageGrid(page, gridName))
{
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// The grid may outlive the list and must not keep a pointer to its data. The grid has to exist at
// this point, so the list must go before its page.
SubList::~SubList()
{
    grid->setDataSet(nullptr);
}

void SubList::setColumns(const GridDef& columns)
{
    grid->setGridDef(columns);
}

void SubList::setLayout(const QString& RKodu, Database& db, const QString& Tablo)
{
    GridDef shape;
    QString baslik, alanlar;
    // The title and field texts are filled as well but not used here; only the shape goes to the
    // grid.
    u4ListeSahaYapBag(&shape, RKodu, baslik, alanlar, db, Tablo);
    grid->setGridDef(shape);
}

// The old data set is detached first because the assignment below destroys it. Chunk size, field
// types and parameters are set before Open(), and the grid gets the data only after that. If
// Open() throws, the grid is left without a data set.
void SubList::load(Database& db, const QString& table, const QString& sql, const Params& params)
{
    grid->setDataSet(nullptr);
    if (!db.tableExists(table)) { // a firm without the subsystem's tables
        data.reset();
        return;
    }
    data = std::make_unique<QueryDataSet>(&db, sql);
    data->ChunkSize = ChunkSize;
    u4AlanlariYapBag(table, *data, db); // types and formats of the table's own columns
    data->Parameters = params;
    data->Open();
    grid->setDataSet(data.get());
}

void SubList::clear()
{
    grid->setDataSet(nullptr);
    data.reset();
}

bool SubList::hasRow() const
{
    // The order matters: data is null before the first load, after clear() and when the table is
    // missing.
    return data && data->Active() && !data->IsEmpty();
}

QVariant SubList::value(const char* field) const
{
    // No row and an unknown field both give an invalid QVariant, which text() turns into an empty
    // string.
    if (!hasRow()) return {};
    const Field* f = data->FindField(QLatin1String(field));
    return f ? f->value() : QVariant();
}

// Sets the format on the fields of the present data set. load() makes a new one, so this has to be
// called after each load.
void SubList::showTimes()
{
    if (!data) return;
    for (int i = 0; i < data->fieldCount(); ++i) {
        Field& f = data->field(i);
        if (f.DataType == u'D' && f.FieldName.contains(QLatin1String("SAAT"), Qt::CaseInsensitive))
            f.DisplayFormat = QStringLiteral("hh:mm");
    }
}

void SubList::onOpen(std::function<void()> open)
{
    // Each call adds one more connection; a second handler runs besides the first and does not
    // replace it.
    QObject::connect(grid, &DataGrid::activated, grid, guarded([this, open = std::move(open)] {
                         if (hasRow()) open();
                     }));
}

EditedList::EditedList(QWidget* page, const char* gridName, const QString& table_)
    : table(table_), grid(pageGrid(page, gridName))
{
}

EditedList::~EditedList()
{
    grid->setDataSet(nullptr);
}

void EditedList::prepare(Database& db, const QString& RKodu)
{
    // The fields are defined once, by whichever of prepare() and load() comes first. A count that
    // stays at zero means the table is missing.
    if (data.fieldCount() == 0) u4AlanlariYapBag(table, data, db);
    GridDef shape;
    QString baslik, alanlar;
    u4ListeSahaYapBag(&shape, RKodu, baslik, alanlar, db);
    grid->setGridDef(shape);
    grid->setEditable(true);
}

// Closes and reopens the memory data set, then copies the stored rows into it by field name. With
// no fields the data set stays closed, and write() then does nothing.
void EditedList::load(Database& db, const QString& kodu)
{
    grid->setDataSet(nullptr);
    if (data.fieldCount() == 0) u4AlanlariYapBag(table, data, db);
    data.Close();
    if (data.fieldCount() == 0) return; // a firm without the table
    data.Open();
    {
        m_loading = true;
        // Resets the flag also when the query throws; otherwise typed codes would no longer be
        // checked.
        const auto done = qScopeGuard([this] { m_loading = false; });
        const auto quiet = data.suspendEvents();
        Query q(db, QStringLiteral("select * from ") + table + QStringLiteral(" where KODU=:KODU"));
        q.bind(QStringLiteral("KODU"), kodu);
        q.exec();
        while (q.next()) {
            data.Append();
            for (int i = 0; i < data.fieldCount(); ++i) {
                Field& f = data.field(i);
                const QVariant v = q.value(f.FieldName);
                // An invalid value is skipped, and the field stays as Append() left it.
                if (v.isValid()) f.setValue(v);
            }
            data.Post();
        }
    }
    data.First();
    grid->setDataSet(&data);
}

void EditedList::lookup(const QString& field, const QString& family, std::function<void()> chosen)
{
    // The fields come from prepare() or load(), so one of them must run first; until then this
    // returns without setting anything up.
    if (!data.FindField(field)) return;
    // The family becomes part of the filter text, so it must not contain a quote. The check of
    // typed codes passes it separately.
    const QString filter = QStringLiteral("falan=") + u'\'' + family + u'\'';
    grid->setColumnButton(field, [this, field, filter, chosen] {
        Field& f = data.FieldByName(field);
        const QString before = f.asString();
        QString result = before;
        u4listAc(QStringLiteral("OKOD"), filter, QStringLiteral("OKOD"), QStringLiteral("OKOD"), QString(), QString(),
                 &data, before, QString(), QString(), result);
        // An unchanged code does not put the row into edit state, and chosen() is not called.
        if (result == before) return;
        if (data.State() == DataSetState::Browse) data.Edit();
        f.setValue(result);
        if (chosen) chosen();
    });
    data.FieldByName(field).OnValidate = [this, family](Field& f) {
        // Stored codes are taken as they are, even if the family no longer has them; only later
        // changes are checked.
        if (m_loading) return;
        QString sonuc;
        u4KodKontrol(QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN=:FALAN"), family, QString(),
                     QStringLiteral("0"), f.asString(), sonuc);
        if (sonuc == QLatin1String("0")) Abort();
    };
}

// A data set that was never opened returns at once, before the delete, so stored rows are not lost
// for a list that was not loaded. KODU comes from the argument for each row, so it must not be
// among the columns.
void EditedList::write(Database& db, const QString& kodu, const QStringList& columns,
                       const std::function<bool(const DataSet&)>& keep)
{
    if (!data.Active()) return;
    // Takes in the row still being edited, which would otherwise miss its last changes.
    if (data.State() == DataSetState::Edit || data.State() == DataSetState::Insert) data.Post();
    db.exec(QStringLiteral("delete from ") + table + QStringLiteral(" where KODU=:KODU"), {{QStringLiteral("KODU"), kodu}});
    for (int row = 0; row < data.RecordCount(); ++row) {
        data.setRecNo(row + 1);
        // A row refused by keep stays in memory, but its stored copy has already been deleted
        // above.
        if (keep && !keep(data)) continue;
        QStringList names{QStringLiteral("KODU")}, marks{QStringLiteral(":KODU")};
        Params params{{QStringLiteral("KODU"), kodu}};
        for (const QString& c : columns) {
            const Field& f = data.FieldByName(c);
            // A date goes only when it is set; every other value as text.
            if (f.DataType == u'D') {
                // The column is left out of the statement altogether. With columns A and B, where
                // B is an unset date, the insert reads (KODU,A) values (:KODU,:A).
                if (f.isNull()) continue;
                params.emplace_back(c, f.value());
            } else {
                params.emplace_back(c, f.asString());
            }
            names << c;
            marks << u':' + c;
        }
        db.exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(u',')
                    + QStringLiteral(") values (") + marks.join(u',') + u')',
                params);
    }
    // The loop moved the current row, so the list goes back to its start.
    data.First();
}

void EditedList::deleteRow()
{
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // The stored row goes at the next write(), which inserts only what is left in memory.
    if (data.Active() && !data.IsEmpty()) data.Delete();
}

} // namespace vx
