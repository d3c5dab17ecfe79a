#pragma once
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace vx {

class Database;
class DataGrid;
class DataSet;
class MasterDetailLink;
class TableDataSet;

// A line table declared on its header by the line columns that hold the header's fields
// ({{"ODMFISNO", "ODMFISNO"}}). From that alone: the lines' filter and the link that
// keeps them on the header's row, the header's values in every new line, the lines
// deleted with their header (inside the delete's transaction), and a line grid with the
// layout "L_<lines>" and the lookups the dictionary gives the lines' columns.
class DeclaredDetail {
public:
    using Link = std::vector<std::pair<QString, QString>>; // (line column, header field)

    DeclaredDetail(DataSet& header, TableDataSet& lines, Link link);
    ~DeclaredDetail();

    TableDataSet& lines() const { return m_lines; }
    const Link& link() const { return m_link; }

    // Before the header opens: the lines on `db` with their dictionary fields (when they
    // have none), filtered by the link, and the header's values put into a new line ahead
    // of the lines' own OnNewRecord.
    void prepare(Database& db);
    // Once the header is open: the lines follow its row.
    void follow();
    // The lines of the header's row, deleted on the lines' connection.
    void deleteLines();
    // The layout "L_<lines>" and the dictionary's column lookups on a grid of the lines.
    void shapeGrid(DataGrid& grid);

private:
    DataSet& m_header;
    TableDataSet& m_lines;
    Link m_link;
    std::unique_ptr<MasterDetailLink> m_follow;
};

} // namespace vx
