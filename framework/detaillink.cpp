/*
 * Ties line tables to a header through pairs of line column and header field, which become the
 * lines' filter, the values of each new line and the condition of the delete. A DeclaredDetail
 * must be prepared before it follows, because the filter's parameters are what the header's values
 * go into. SideGrids takes several details through the same steps, each with its own grid. Header,
 * line datasets and grids are held by reference or pointer, so they must outlive these objects.
 */
#include "framework/detaillink.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/db/database.h"
#include "core/dict/columnrules.h"
#include "core/dict/tabledef.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/dictionaryrules.h"
#include "framework/u4listac.h"

namespace vx {

// A link of ODMFISNO to ODMFISNO with header value 17 deletes the lines where ODMFISNO = 17;
// several pairs are joined with AND. The link needs at least one pair, since the WHERE clause is
// made of nothing else.
void deleteDetailRows(Database& db, const DetailDeclaration& detail,
                      const std::function<QVariant(const QString& headerField)>& headerValue)
{
    QStringList terms;
    Params values;
    for (const auto& [column, headerField] : detail.link) {
        terms << db.dialect().quoteIdent(column) + QStringLiteral("=:") + column;
        values.emplace_back(column, headerValue(headerField));
    }
    db.exec(QStringLiteral("DELETE FROM ") + db.dialect().quoteIdent(detail.table) + QStringLiteral(" WHERE ")
                + terms.join(QStringLiteral(" AND ")),
            values);
}

DetailDeclaration::Link dictionaryLink(const QString& lineTable)
{
    const TableRules& r = tableRules(lineTable);
    DetailDeclaration::Link link;
    // Columns and master keys are paired by position; a key list that is too short gives an empty
    // header field, not an access out of range.
    for (qsizetype i = 0; i < r.link.size(); ++i) link.emplace_back(r.link[i], r.masterKey.value(i));
    return link;
}

DeclaredDetail::DeclaredDetail(DataSet& header, TableDataSet& lines)
    : DeclaredDetail(header, lines, dictionaryLink(lines.TableName))
{
}

DeclaredDetail::DeclaredDetail(DataSet& header, TableDataSet& lines, Link link)
    : DeclaredDetail(header, lines, DetailDeclaration{.table = lines.TableName, .link = std::move(link)})
{
}

DeclaredDetail::DeclaredDetail(DataSet& header, TableDataSet& lines, DetailDeclaration declaration)
    : m_header(header), m_lines(lines), m_decl(std::move(declaration))
{
    if (m_decl.table.isEmpty()) m_decl.table = lines.TableName;
}

DeclaredDetail::~DeclaredDetail() = default;

void DeclaredDetail::prepare(Database& db)
{
    // A connection the lines already have wins over `db`, and it must be set before the fields are
    // built from it.
    if (!m_lines.Connection) m_lines.Connection = &db;
    // A second pass would wrap the OnNewRecord installed below in itself and apply everything
    // twice.
    if (m_prepared) return;
    m_prepared = true;
    if (m_lines.fieldCount() == 0) u4AlanlariYapBag(m_lines.TableName, m_lines, *m_lines.Connection);
    QStringList terms;
    for (const auto& [column, headerField] : m_decl.link) {
        terms << column + QStringLiteral(" = :") + column;
        // Null until the header's value is bound; in SQL a comparison with null matches no row.
        m_lines.setParam(column, QVariant());
    }
    m_lines.Filter = terms.join(QStringLiteral(" AND "));
    auto own = std::move(m_lines.OnNewRecord);
    // The order sets who wins: header values overwrite dictionary defaults, and the lines' own
    // handler, coming last, can change both. The handler keeps `this`, so the detail must live as
    // long as the lines can get new records.
    m_lines.OnNewRecord = [this, own = std::move(own)](DataSet& d) {
        applyColumnDefaults(d, m_decl.table);
        for (const auto& [column, headerField] : m_decl.link)
            d.FieldByName(column).setValue(m_header.FieldByName(headerField).value());
        if (own) own(d);
    };
}

void DeclaredDetail::follow()
{
    if (!m_decl.followsHeader) return;
    MasterDetailLink::Binding binding;
    for (const auto& [column, headerField] : m_decl.link) binding.emplace_back(column, headerField);
    m_follow = std::make_unique<MasterDetailLink>(m_header, m_lines, std::move(binding));
}

void DeclaredDetail::refresh()
{
    if (!m_decl.followsHeader) {
        // The header's values bound as they stand, the lines read once.
        for (const auto& [column, headerField] : m_decl.link)
            m_lines.setParam(column, m_header.Active() && !m_header.IsEmpty() ? m_header.FieldByName(headerField).value()
                                                                               : QVariant());
        // Closed and opened again so that the lines are read with the values just bound; without a
        // header row these are null.
        m_lines.Close();
        m_lines.Open();
        return;
    }
    // Does nothing until follow has made the link.
    if (m_follow && m_header.Active()) m_follow->refresh();
}

void DeclaredDetail::deleteLines()
{
    deleteDetailRows(*m_lines.Connection, m_decl,
                     [this](const QString& headerField) { return m_header.FieldByName(headerField).value(); });
}

void DeclaredDetail::shapeGrid(DataGrid& grid)
{
    if (!m_decl.shapesGrid) return;
    Database& db = *m_lines.Connection;
    GridDef shape;
    QString title, columns;
    u4ListeSahaYapBag(&shape, QStringLiteral("L_") + m_lines.TableName, title, columns, db);
    const auto hidden = [this](const QString& name) {
        return m_decl.hiddenColumns.contains(name, Qt::CaseInsensitive);
    };
    shape.columns.removeIf([&](const GridColumnDef& c) { return hidden(c.fieldName); });
    // The field's own flag is set as well, because a layout without columns is not handed to the
    // grid.
    for (const QString& name : m_decl.hiddenColumns)
        if (Field* f = m_lines.FindField(name)) f->Visible = false;
    if (!shape.columns.isEmpty()) grid.setGridDef(shape);
    grid.setLookupOpener(listColumnLookup);
    // A lookup needs both its table and its field in the dictionary; hidden columns get none.
    for (const FieldDef& f : readFieldDefs(db, m_lines.TableName))
        if (!f.lookupTable.isEmpty() && !f.lookupField.isEmpty() && !hidden(f.name))
            grid.setColumnLookup(f.name, f.lookupTable, f.lookupField, f.lookupFilter);
}

SideGrids::SideGrids(DataSet& header) : m_header(header) {}

SideGrids::~SideGrids()
{
    // The grids let go of the lines before the details are destroyed.
    for (auto& [grid, detail] : m_details) grid->setDataSet(nullptr);
}

void SideGrids::add(DataGrid& grid, TableDataSet& rows, const DetailDeclaration& declaration)
{
    m_details.emplace_back(&grid, std::make_unique<DeclaredDetail>(m_header, rows, declaration));
}

void SideGrids::show(Database& db)
{
    for (auto& [grid, detail] : m_details) {
        detail->prepare(db);
        detail->shapeGrid(*grid);
        // The grid gets its layout before the lines, and the header link comes last, once the grid
        // is attached.
        grid->setDataSet(&detail->lines());
        detail->follow();
    }
}

void SideGrids::refresh()
{
    for (auto& [grid, detail] : m_details) detail->refresh();
}

void SideGrids::refresh(TableDataSet& rows)
{
    // Compares addresses, so it has to be the very dataset given to add; another one changes
    // nothing.
    for (auto& [grid, detail] : m_details)
        if (&detail->lines() == &rows) detail->refresh();
}

} // namespace vx
