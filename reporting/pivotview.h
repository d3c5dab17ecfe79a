#pragma once
// The cube as a table for Qt's views and for the printed, drawn and written copies: header
// rows with the column members, header columns with the row members, then the values.
#include "reporting/pivotcube.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QWidget>

class QComboBox;
class QFormLayout;
class QListWidget;
class QPainter;
class QPagedPaintDevice;

namespace vx {

// Total cells and labels are painted in this colour (red F2, green EB, blue B5).
inline const QColor kPivotTotalColor{0xF2, 0xEB, 0xB5};

class PivotTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { Corner, Header, TotalHeader, Data, Total };
    explicit PivotTableModel(const PivotCube& cube, QObject* parent = nullptr);
    // After the cube was built again.
    void refresh();

    int headerRows() const;
    int headerColumns() const;
    Kind kind(int row, int column) const;
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const PivotCube& m_cube;
};

// The table drawn page by page (header rows on every page, narrowed to the page width);
// a title over the first page. The number of pages.
int paintPivotTable(const PivotTableModel& model, QPainter& painter, const QRectF& page, const QString& title,
                    QPagedPaintDevice* device = nullptr);
// The whole table as one picture.
QImage pivotTableImage(const PivotTableModel& model, const QString& title);
// The table as an HTML page; every text escaped.
QString pivotTableHtml(const PivotTableModel& model, const QString& title);

// The four areas of the cube, for dragging dimensions between them, with the page members
// to show and the functions of each summary.
class PivotAreaEditor : public QWidget {
    Q_OBJECT
public:
    explicit PivotAreaEditor(PivotCube& cube, QWidget* parent = nullptr);
    // Fills the lists from the cube (after loading an arrangement).
    void reload();
    // Reads the lists into the cube and announces the change.
    void applyLists();
    QListWidget* list(TDimGroup g) const { return m_lists[g]; }
    QListWidget* summaryList() const { return m_summaries; }
    QListWidget* functionList() const { return m_functions; }
    QComboBox* subFunction() const { return m_sub; }
    QComboBox* pageCombo(const QString& field) const;

signals:
    void changed();

private:
    void listChanged();
    void summaryChosen();
    void functionsChanged();
    void rebuildPages();

    PivotCube& m_cube;
    QListWidget* m_lists[4];
    QListWidget* m_summaries;
    QListWidget* m_functions;
    QComboBox* m_sub;
    QFormLayout* m_pages;
    QWidget* m_pageBox;
    bool m_loading = false;
    bool m_pendingApply = false;
};

} // namespace vx
