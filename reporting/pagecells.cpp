/*
 * Writes a layout's cells as text onto one page, each at its own row and column shifted by the
 * header's XTOP and XLEFT. The detail cells move lineOffset on as the records are placed, and the
 * footer cells read it to float below them, so placeOthers has to run after placeRecord and
 * endRecords. Text made only of spaces is not written.
 */
#include "reporting/pagecells.h"

#include "reporting/formyazici.h"

namespace vx {

namespace {

bool isBlank(const QString& s)
{
    for (const QChar c : s)
        if (c != u' ') return false;
    return true;
}

} // namespace

void PageCells::write(int row, int column, const QString& text)
{
    if (isBlank(text)) return;
    m_page.Yaz(row, column, text);
}

void PageCells::placeRecord(const PageState& st)
{
    ++lineOffset;
    for (const LayoutCell& c : m_layout.detail) placeDetailCell(c, st);
}

void PageCells::endRecords()
{
    if (m_layout.detailOneLine()) ++lineOffset;
}

void PageCells::placeOthers(const PageState& st)
{
    for (const LayoutCell& c : m_layout.others) placeOtherCell(c, st);
}

void PageCells::placeDetailCell(const LayoutCell& cell, const PageState& st)
{
    if (cell.YATAY <= 0) return;
    if (firstLine == 0) firstLine = cell.YATAY;
    const int row = cell.YATAY + lineOffset + m_layout.header.XTOP;
    const int column = cell.DIKEY + m_layout.header.XLEFT;
    if (cell.SAHA.trimmed().isEmpty() || cell.parts.isEmpty()) return;
    DataSet* set = m_sets.find(cell.DOSYA, false);
    if (!set) return;
    write(row, column, cellText(cell.parts.first().evaluate(CellKind::Detail, cell, set, st), cell.BOY, cell.GETDEC));
    // The test reads the whole row, so text left there by an earlier cell counts too. With the
    // first line at 5 and XTOP 0, a cell at 6 fills row 6 for the first record and the next record
    // starts at row 7.
    if (cell.YATAY != firstLine && !isBlank(m_page.Satirlar[row - 1])) ++lineOffset;
}

void PageCells::placeOtherCell(const LayoutCell& cell, const PageState& st)
{
    if (cell.YATAY < 1) return;
    const LayoutHeader& h = m_layout.header;
    int column = cell.DIKEY;
    for (const LayoutExpr& part : cell.parts) {
        if (part.op() != LayoutExpr::Empty) {
            int row = cell.YATAY + h.XTOP;
            if (part.isPreviousVisit()) {
                // Printed at its own place, whatever the cell's kind.
                write(row, column + h.XLEFT, cellText(part.evaluate(CellKind::Header, cell, nullptr, st), cell.BOY, 0));
            } else {
                const bool needsSet = part.needsDataSet(cell.kind);
                DataSet* set = needsSet ? m_sets.find(cell.DOSYA, true) : nullptr;
                if (!needsSet || set) {
                    CellKind kind = cell.kind;
                    if (kind == CellKind::Footer) {
                        // Three one-line records and endRecords() bring the offset to 3, so with
                        // XTOP 0 a footer at 20 prints at 22; a single record leaves it at 20.
                        if (st.page == st.pageCount) row += lineOffset - 1;
                        else kind = CellKind::None;
                    }
                    write(row, column + h.XLEFT, cellText(part.evaluate(kind, cell, set, st), cell.BOY, cell.GETDEC));
                }
            }
        }
        column += int(m_page.SonYazi.size());
    }
}

} // namespace vx
