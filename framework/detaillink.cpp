#include "framework/detaillink.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/db/database.h"
#include "core/dict/tabledef.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/u4listac.h"

#include <QStringList>

namespace vx {

DeclaredDetail::DeclaredDetail(DataSet& header, TableDataSet& lines, Link link)
    : m_header(header), m_lines(lines), m_link(std::move(link))
{
}

DeclaredDetail::~DeclaredDetail() = default;

void DeclaredDetail::prepare(Database& db)
{
    if (!m_lines.Connection) m_lines.Connection = &db;
    if (m_lines.fieldCount() == 0) u4AlanlariYapBag(m_lines.TableName, m_lines, *m_lines.Connection);
    QStringList terms;
    for (const auto& [column, headerField] : m_link) {
        terms << column + QStringLiteral(" = :") + column;
        m_lines.setParam(column, QVariant());
    }
    m_lines.Filter = terms.join(QStringLiteral(" AND "));
    auto own = std::move(m_lines.OnNewRecord);
    m_lines.OnNewRecord = [this, own = std::move(own)](DataSet& d) {
        for (const auto& [column, headerField] : m_link)
            d.FieldByName(column).setValue(m_header.FieldByName(headerField).value());
        if (own) own(d);
    };
}

void DeclaredDetail::follow()
{
    MasterDetailLink::Binding binding;
    for (const auto& [column, headerField] : m_link) binding.emplace_back(column, headerField);
    m_follow = std::make_unique<MasterDetailLink>(m_header, m_lines, std::move(binding));
}

void DeclaredDetail::deleteLines()
{
    Database& db = *m_lines.Connection;
    QStringList terms;
    Params values;
    for (const auto& [column, headerField] : m_link) {
        terms << db.dialect().quoteIdent(column) + QStringLiteral("=:") + column;
        values.emplace_back(column, m_header.FieldByName(headerField).value());
    }
    db.exec(QStringLiteral("DELETE FROM ") + db.dialect().quoteIdent(m_lines.TableName) + QStringLiteral(" WHERE ")
                + terms.join(QStringLiteral(" AND ")),
            values);
}

void DeclaredDetail::shapeGrid(DataGrid& grid)
{
    Database& db = *m_lines.Connection;
    GridDef shape;
    QString title, columns;
    u4ListeSahaYapBag(&shape, QStringLiteral("L_") + m_lines.TableName, title, columns, db);
    if (!shape.columns.isEmpty()) grid.setGridDef(shape);
    grid.setLookupOpener(listColumnLookup);
    for (const FieldDef& f : readFieldDefs(db, m_lines.TableName))
        if (!f.lookupTable.isEmpty() && !f.lookupField.isEmpty())
            grid.setColumnLookup(f.name, f.lookupTable, f.lookupField, f.lookupFilter);
}

} // namespace vx
