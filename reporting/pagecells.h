#pragma once
#include "reporting/layout.h"

namespace vx {

class TFormYazici;

// Places a layout's cells on a page, the way every page of a document is composed: the
// detail cells once per record, then the header, carry-over and footer cells.
class PageCells {
public:
    PageCells(const Layout& layout, const LayoutDataSets& sets, TFormYazici& page)
        : m_layout(layout), m_sets(sets), m_page(page)
    {
    }

    // Line offset of the page (-1 at its start; each record adds one) and the YATAY of the
    // first detail cell met (0 until then).
    int lineOffset = -1;
    int firstLine = 0;

    // A new page: the offset and the first-line mark start again.
    void startPage()
    {
        lineOffset = -1;
        firstLine = 0;
    }
    // One detail record: the offset moves to its first line, then each detail cell is
    // placed; a cell of a later line that carries text pushes the rest one line down.
    void placeRecord(const PageState& st);
    // After the records: a layout whose detail cells share one line takes one more.
    void endRecords();
    // The header, carry-over and footer cells; footers float by the offset on the last page.
    void placeOthers(const PageState& st);

    void placeDetailCell(const LayoutCell& cell, const PageState& st);
    void placeOtherCell(const LayoutCell& cell, const PageState& st);

private:
    void write(int row, int column, const QString& text);

    const Layout& m_layout;
    const LayoutDataSets& m_sets;
    TFormYazici& m_page;
};

} // namespace vx
