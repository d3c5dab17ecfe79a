#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vx {

class Database;
class DataGrid;
class DataSet;
class MasterDetailLink;
class TableDataSet;

// A detail as its header declares it: the table, the line columns that hold the header's
// fields ({{"ODMFISNO", "ODMFISNO"}}), whether its rows go with the header, and columns
// never shown in its grid.
struct DetailDeclaration {
    using Link = std::vector<std::pair<QString, QString>>; // (line column, header field)
    QString table{};
    Link link{};
    bool deletedWithHeader = true;
    QStringList hiddenColumns{};
    // Lines the document reads at its own steps (refresh), not at each move of the header;
    // a document that shapes the lines' grid itself.
    bool followsHeader = true;
    bool shapesGrid = true;
};

// The link of a line table to its master as the dictionary states it; empty without one.
DetailDeclaration::Link dictionaryLink(const QString& lineTable);

// The detail's rows of one header, deleted on `db`; `headerValue` gives the header's
// value of a field the link names.
void deleteDetailRows(Database& db, const DetailDeclaration& detail,
                      const std::function<QVariant(const QString& headerField)>& headerValue);

// A line table declared on its header. From the declaration alone: the lines' filter and
// the link that keeps them on the header's row, the header's values in every new line,
// the lines deleted with their header (inside the delete's transaction), and a line grid
// with the layout "L_<lines>" and the lookups the dictionary gives the lines' columns.
class DeclaredDetail {
public:
    using Link = DetailDeclaration::Link;

    // The link of the lines' table as the dictionary states it (its link columns to its master).
    DeclaredDetail(DataSet& header, TableDataSet& lines);
    DeclaredDetail(DataSet& header, TableDataSet& lines, Link link);
    DeclaredDetail(DataSet& header, TableDataSet& lines, DetailDeclaration declaration);
    ~DeclaredDetail();

    TableDataSet& lines() const { return m_lines; }
    const Link& link() const { return m_decl.link; }
    const DetailDeclaration& declaration() const { return m_decl; }

    // Before the header opens: the lines on `db` with their dictionary fields (when they
    // have none), filtered by the link, and the dictionary's defaults and the header's values
    // put into a new line ahead of the lines' own OnNewRecord. Once per detail.
    void prepare(Database& db);
    // Once the header is open: the lines follow its row.
    void follow();
    // The lines of the header's row read again.
    void refresh();
    // The lines of the header's row, deleted on the lines' connection.
    void deleteLines();
    // The layout "L_<lines>" without the hidden columns, and the dictionary's column
    // lookups, on a grid of the lines.
    void shapeGrid(DataGrid& grid);

private:
    DataSet& m_header;
    TableDataSet& m_lines;
    DetailDeclaration m_decl;
    bool m_prepared = false;
    std::unique_ptr<MasterDetailLink> m_follow;
};

// The side grids of a card: declared details of the card's record, each shown read-only
// in a grid of its own and kept on the record as it is shown, given up or saved.
class SideGrids {
public:
    explicit SideGrids(DataSet& header);
    ~SideGrids();

    void add(DataGrid& grid, TableDataSet& rows, const DetailDeclaration& declaration);
    // Once the header is open: fields, filter, layout and lookups, then each follows it.
    void show(Database& db);
    // Read again (a side form changed the rows); all, or those of one set.
    void refresh();
    void refresh(TableDataSet& rows);

private:
    DataSet& m_header;
    std::vector<std::pair<DataGrid*, std::unique_ptr<DeclaredDetail>>> m_details;
};

} // namespace vx
