#pragma once
// DataGrid: the one grid of every list, lookup and detail-line grid.
//
//     vx::DataGrid* g = new vx::DataGrid(this);
//     g->setGridDef(shape);          // columns of a list layout (u4ListeSahaYap / u4cxListeSahaYap)
//     g->setDataSet(&dSet);          // a TableDataSet (Windowed for lists) or any dataset
//     g->sortBy("KODU");             // re-query in the new order (a header click does the same)
//     g->kayara("ist");              // incremental search in the sort column: the cursor moves
//     g->groupBy("SEHIR");           // group rows with counts and sums (dragging a header to the panel)
//     g->setFilterConditions({{"ADI", vx::FilterOp::Icerir, "ltd"}}); // the filter row, a re-query
//     g->footerTotals();             // totals of the totalled columns, one aggregate query
//     g->setFooterTextHook("SURE", [](const vx::FooterCell& c) { return hhmm(c.value); });
//     g->setColumnChoices("CEVAP", [](int row, const QString&) { return QStringList{"Evet", "Hayır"}; });
//     g->setRowColorHook([](const vx::RowValues& r) -> std::optional<vx::RowColors> {
//         if (r.value("FATREFNO").toDouble() > 0) return vx::RowColors{QColor(128, 0, 0), Qt::white};
//         return std::nullopt;
//     });
//     connect(g, &vx::DataGrid::activated, ...);  // double click or Enter on a record
//
// The current row follows the dataset both ways: the view's row sets RecNo (AfterScroll
// fires), a cursor move scrolls the view. Painting reads only the rows on screen.
// The table view is a PlainDataGrid, so the main window's wheel rule applies to it.
#include "framework/columnlookup.h"
#include "framework/datasetmodel.h"
#include "framework/gridfilter.h"
#include "framework/groupmodel.h"
#include "framework/plaindatagrid.h"

#include "core/u4liste.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <QStyle>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QStackedWidget;
class QTreeView;
class QVBoxLayout;

namespace vx {

class DataGrid;
class TableDataSet;
class Query;

// The table part of a DataGrid: the sort colour, the empty text and typing as search.
class GridView : public PlainDataGrid {
    Q_OBJECT
public:
    explicit GridView(DataGrid* grid);

    // The open cell editor, or null.
    QWidget* cellEditor() const;
    // Its text goes into the record and it closes; false when none was open.
    bool commitCellEditor();
    // Lays the columns out now and scrolls sideways to value (after a re-query).
    void keepHorizontalPosition(int value);
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    DataGrid* m_grid;
    bool m_resetting = false;
};

// One footer cell, for a hook that writes its own text: the grid's footer (group < 0) or
// the footer of a group.
struct FooterCell {
    int column = -1;
    int group = -1;
    QVariant value;                 // the column's summary; null without one
    QString text;                   // what the grid shows without the hook
    QHash<QString, QVariant> values; // the summaries of the same footer, by upper-case field name
};
using FooterTextHook = std::function<QString(const FooterCell&)>;
// One row of the grid's dataset for a row-colour hook: any field of the set by name, read
// without moving the cursor (fields the columns do not show as well).
class RowValues {
public:
    RowValues(const DataSet& d, int row) : m_set(&d), m_row(row) {}
    int row() const { return m_row; } // row of the dataset, from 0
    // Null for a field the dataset lacks.
    QVariant value(const QString& fieldName) const;

private:
    const DataSet* m_set;
    int m_row;
};
// The colours of a whole row; an invalid colour leaves the grid's own.
struct RowColors {
    QColor background;
    QColor text;
};
// Colours for a row, or nullopt for the grid's own.
using RowColorHook = std::function<std::optional<RowColors>(const RowValues&)>;
// The items of a cell's pick list for a row of the dataset (from 0) and a column's field.
using ChoiceList = std::function<QStringList(int row, const QString& fieldName)>;
// A value's picture in a picture column: image `imageIndex` of the program's 16-pixel list,
// or the style's standard icon `fallback` while that list has none.
struct ColumnImage {
    int imageIndex = -1;
    QStyle::StandardPixmap fallback = QStyle::SP_CustomBase;
    QString toolTip{}; // shown when the mouse rests on the picture
};
// The pictures of a yes/no state column: "E" image 2 (a tick), "H" image 10 (a cross).
QHash<QString, ColumnImage> evetHayirResimleri();

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Data and columns
    void setDataSet(DataSet* d);
    DataSet* dataSet() const;
    void setGridDef(const GridDef& shape); // empty: one column per visible field
    const GridDef& gridDef() const { return m_shape; }
    int columnOf(const QString& fieldName) const;
    // The width a printed list gives the column: the one on the screen, or the layout's
    // where the grid only widened the column for its caption.
    int printWidth(int column) const;
    DataSetModel* model() const { return m_model; }
    GridView* view() const { return m_view; }
    // Cells may be edited (detail-line grids); the value goes into the current record.
    void setEditable(bool on);
    // Line entry (the lines of a document): Insert, Down on the last line and typing into an
    // empty grid add a line through `append` (which posts the line being typed and appends
    // one); the new line's first editable cell takes the focus. Enter and Tab go to the next
    // editable cell (Shift+Tab back), Esc drops a new line nothing was typed into, and
    // leaving such a line drops it too. Only while the grid can be edited.
    void setLineEntry(std::function<void()> append);
    bool lineEntry() const { return bool(m_append); }
    // What Insert does; false when the grid takes no lines now.
    bool appendLine();
    // The grid's row of the dataset's current record (the new line's while one is typed);
    // -1 when there is none.
    int recordRow() const;
    // The current line was added and nothing was typed into it yet.
    bool newLineUntouched() const;
    // The focus to the next editable visible column of the line (back: the one before),
    // after the last to the first; the open editor's text goes into the line first.
    void nextEditableCell(bool back = false);
    // Keys typed inside an open cell editor, before the editor sees them; true when the
    // handler used the key. A handler that moves on calls commitEditor() first.
    std::function<bool(QKeyEvent*)> OnEditKeyDown;
    QWidget* cellEditor() const;
    bool commitEditor();
    // A "..." button in the column's cell editor (a lookup column): the button and F6 run
    // the handler, which writes the chosen value into the line.
    void setColumnButton(const QString& fieldName, std::function<void()> onClick);
    bool hasColumnButton(int column) const;
    // A lookup column: the button opens the grid's lookup opener on `table` (started from
    // the cell's text) and writes the chosen `keyField` into the line. The grid's own opener
    // (setLookupOpener) or else the default one must be installed.
    void setColumnLookup(const QString& fieldName, const QString& table, const QString& keyField,
                         const QString& filter = QString());
    // What a lookup column's button opens; installed by whoever gives the grid lookup columns.
    void setLookupOpener(ColumnLookupOpener opener) { m_lookupOpener = std::move(opener); }
    // Used by grids that install none; the framework's registration sets the lookup list.
    static void setDefaultLookupOpener(ColumnLookupOpener opener);
    const ColumnLookupOpener& lookupOpener() const { return m_lookupOpener; }
    // F6 in a line: the current column's button, or the calculator on a numeric column
    // without one (OK writes the result into the line, Cancel leaves it). False when
    // neither applies or the grid cannot be edited.
    bool cellButtonKey();
    // A pick list in the column's cell editor: a combo whose items `items` gives each time
    // the editor opens on a row; a value not in the list may still be typed.
    void setColumnChoices(const QString& fieldName, ChoiceList items);
    bool hasColumnChoices(int column) const;
    QStringList columnChoices(int row, int column) const;
    // A picture column: a value found in `images` is drawn as its picture, centred, or with
    // `withText` before its text; other values show their text. Editors are unchanged.
    // An empty map takes it off.
    void setColumnImages(const QString& fieldName, QHash<QString, ColumnImage> images, bool withText = false);
    // A picture column of a text: any value not blank is drawn as `image`, centred, a blank
    // one as an empty cell (a description's note icon).
    void setColumnImageWhenSet(const QString& fieldName, ColumnImage image);
    // The picture a value of the column shows; null when it shows none.
    QPixmap columnImage(int column, const QString& value) const;
    QString columnImageToolTip(int column, const QString& value) const;
    bool columnImageWithText(int column) const;
    // Colours of whole rows from their values, painted by the table's delegate (a selected
    // row keeps the selection's colours). A null hook takes it off.
    void setRowColorHook(RowColorHook hook);
    bool hasRowColorHook() const { return bool(m_rowColors); }
    // What the hook gives a row of the table (a row of the view, from 0); nullopt without one.
    std::optional<RowColors> rowColors(int row) const;

    // Sort: a re-query in the field's order (a memory dataset sorts its rows).
    // False when the field cannot give the order (a computed column of a windowed list).
    bool sortBy(const QString& fieldName, bool descending = false);
    QString sortField() const { return m_sortField; }
    bool sortDescending() const { return m_sortDesc; }

    // Several whole rows selected at once (click with Ctrl or Shift, or the calls below).
    // The selection is held by the value of `keyField`, so a re-sort keeps it; an empty
    // name goes back to one row.
    void setMultiSelect(const QString& keyField);
    bool multiSelect() const { return !m_multiKey.isEmpty(); }
    void selectAllRows();
    void clearRowSelection();
    void setRowSelected(int row, bool on); // row of the dataset, from 0
    // The key values of the selected rows, in the dataset's row order.
    QStringList selectedKeys() const;

    // Grouping by the field shown in a column; an empty name ends it.
    bool groupBy(const QString& fieldName);
    // Grouping by several fields, the first the outermost level; an empty list ends it.
    bool groupBy(const QStringList& fieldNames);
    // Adds a level under the ones there are (the first when there are none).
    bool addGroupLevel(const QString& fieldName);
    QString groupField() const { return m_groupField; }
    QStringList groupFields() const { return m_groupFields; }
    GroupModel* groupModel() const { return m_groups; }
    QTreeView* groupView() const { return m_tree; }
    QWidget* groupPanel() const;
    static QString groupPanelText();

    // Footer: the summaries of the totalled columns (sum, count or average by the column's
    // `summary`; null for the others), as shown.
    QVariantList footerTotals();
    QString footerText(int column);
    // The footer's record count ("12 kayıt"), the line being typed included; empty while the
    // count is still to come.
    QString countText() const;
    // The footer text of a group (a row of groupModel()) under a column; empty without one.
    QString groupFooterText(int group, int column) const;
    // The column's footer and group-footer texts come from the hook; a column without a
    // summary then has a footer cell too. A null hook takes it off.
    void setFooterTextHook(const QString& fieldName, FooterTextHook hook);
    bool hasFooterCell(int column) const;
    void setFooterVisible(bool on);
    bool footerVisible() const { return m_footerVisible; }
    QString totalText(int column, const QVariant& total) const;
    // The totals are not taken yet (the footer takes them once the rows are painted).
    bool footerPending() const { return m_footerDirty; }

    // Incremental search in the sort column through the store's counted position: the
    // cursor moves to the first record whose text starts with `text` (Turkish case rules).
    bool kayara(const QString& text);
    // What typing into the grid has searched for so far.
    QString searchText() const { return m_search; }
    void typeSearch(const QString& key); // one key typed; "\b" takes the last letter back

    // Filter row: conditions joined by AND, with bound values; a re-query.
    void setFilterConditions(const QList<FilterCondition>& conditions);
    const QList<FilterCondition>& filterConditions() const { return m_conditions; }
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const;
    // Shows the filter row with the column's field chosen and the value edit focused (Ctrl+F).
    void openFilterRow(int column);
    // The header's context menu for a column: the filter row, taking the filter off, grouping.
    // The caller owns it.
    QMenu* headerMenu(int column);
    QWidget* filterBar() const { return m_filterBar; }

    // A banded header: captions over runs of columns.
    struct Band {
        QString caption;
        int firstColumn = 0;
        int columnCount = 1;
    };
    void setBands(const QList<Band>& bands);
    const QList<Band>& bands() const { return m_bands; }

    static QString emptyText(); // "<Gösterilecek herhangi bir veri bulunmuyor>"

signals:
    void activated();               // double click or Enter on a record
    void currentRecordChanged(int); // the dataset's RecNo after the grid moved it

private:
    friend class GridView;
    friend class GroupModel;
    class Link;
    void rebuildColumns(bool modelColumns = true);
    void applyColumnLook();
    // The list colour of the theme (or of the layout) and the caption colours.
    void applyListColours();
    void followDataSet();
    void viewRowChanged(int row);
    void newLineShown();
    // Line entry's keys, in the table (editor false) or in an open cell editor.
    bool lineEntryKey(QKeyEvent* e, bool editor);
    void headerClicked(int section);
    void updateFooter();
    void buildFilterRow(QVBoxLayout& lay); // in filterrow.cpp
    void applyFilter();
    void filterRowApply();
    void filterOperatorsForField(); // text operators only on text columns
    void refreshGroups();
    QString conditionColumn(const Field& f) const;
    QString captionOf(const QString& fieldName) const;

    GridDef m_shape;
    DataSetModel* m_model;
    GroupModel* m_groups;
    GridView* m_view;
    QTreeView* m_tree;
    QStackedWidget* m_stack;
    QWidget* m_groupPanel;
    QLabel* m_groupLabel;
    QWidget* m_bandHeader;
    QWidget* m_filterRow;
    QComboBox* m_filterField;
    QComboBox* m_filterOp;
    QLineEdit* m_filterValue;
    QLabel* m_filterShown;
    QWidget* m_filterBar;
    int m_hScroll = 0;
    int m_lastColumn = 0;
    QWidget* m_footer;
    std::unique_ptr<Link> m_link;

    void selectionFromView();
    void selectionToView();
    QString rowKey(int row) const;

    QString m_sortField;
    bool m_sortDesc = false;
    QString m_multiKey;
    QSet<QString> m_selected;
    bool m_selecting = false;
    QString m_groupField;
    QStringList m_groupFields; // every level, the first is m_groupField
    bool m_following = false; // re-entrancy guard between view and cursor
    QString m_search;
    QTimer m_searchPause;
    QList<FilterCondition> m_conditions;
    bool m_baseKept = false;
    QString m_baseFilter;
    Params m_baseParams;
    std::function<bool(DataSet&)> m_baseRecordFilter;
    bool m_baseFiltered = false;
    bool m_footerVisible = false;
    bool m_footerDirty = true;
    QVariantList m_totals;
    QList<Band> m_bands;
    QHash<QString, std::function<void()>> m_buttons; // by upper-case field name
    QHash<int, int> m_widened;                        // columns widened for their captions, to that width
    QHash<QString, FooterTextHook> m_footerHooks;    // by upper-case field name
    QHash<QString, ChoiceList> m_choices;            // by upper-case field name
    struct ImageColumn {
        QHash<QString, ColumnImage> images{};
        bool withText = false;
        std::optional<ColumnImage> whenSet{}; // in place of `images`: any value not blank
    };
    QHash<QString, ImageColumn> m_images;            // by upper-case field name
    const ColumnImage* columnImageOf(int column, const QString& value) const;
    QString footerCellText(int column, int group, const QVariant& value, const QHash<QString, QVariant>& values) const;
    ColumnLookupOpener m_lookupOpener;
    RowColorHook m_rowColors;
    std::function<void()> m_append;
    QVariantList m_newLineValues; // the new line's values as it was added
};

// Incremental search over the grid as it shows its records (u4GridAra's rules).
bool u4GridAra(DataGrid& Grid, const QString& Text, const QString& FieldName, bool AllColumns, bool Next);

} // namespace vx
