#pragma once
// Typing a document's lines into its line grid as a person does: Insert, then per cell Tab
// to the column, the text typed (the first key opens the cell's editor) and Enter.
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QString>
#include <QTest>

#include <utility>
#include <vector>

namespace vx::testing {

using LineCells = std::vector<std::pair<const char*, QString>>;

// Typed key by key; a letter outside ASCII (ç, ş, ı …) goes as the key event of its text.
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClick(w, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A button pressed by its Alt+letter, as a person does, on the widget that has the focus.
inline void pressAlt(QWidget* w, Qt::Key letter)
{
    QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(w, letter, Qt::AltModifier);
    QTest::keyRelease(w, Qt::Key_Alt);
}

// Tab until the cell of the field is the current one; false when Tab never gets there
// (the column is not shown or cannot be edited).
inline bool tabToCell(DataGrid& grid, const char* field)
{
    QAbstractItemView* v = grid.view();
    const int want = grid.columnOf(QString::fromLatin1(field));
    if (want < 0) return false;
    for (int i = 0; i < 2 * grid.model()->columnCount() + 2 && v->currentIndex().column() != want; ++i) {
        QWidget* at = grid.cellEditor() ? grid.cellEditor() : v;
        QTest::keyClick(at->focusProxy() ? at->focusProxy() : at, Qt::Key_Tab);
    }
    return v->currentIndex().column() == want;
}

// Types the text into the current cell and presses Enter; false when no editor opened.
inline bool typeIntoCell(DataGrid& grid, const QString& text)
{
    QAbstractItemView* v = grid.view();
    if (text.isEmpty()) return false;
    // The first key replaces the cell's value as it opens the editor.
    typeText(v, text.left(1));
    QWidget* editor = grid.cellEditor();
    if (!editor) return false;
    QWidget* input = editor->focusProxy() ? editor->focusProxy() : editor;
    typeText(input, text.mid(1));
    if (grid.cellEditor()) QTest::keyClick(input, Qt::Key_Return);
    return true;
}

// A new line by Insert with the cells typed in their order; the failures name the cell.
// The line stays the current one (still to be posted by the next line or the save).
inline ::testing::AssertionResult typeLine(DataGrid& grid, const LineCells& cells)
{
    QAbstractItemView* v = grid.view();
    v->setFocus();
    const int before = grid.model()->rowCount();
    QTest::keyClick(v, Qt::Key_Insert);
    if (grid.model()->newRow() < 0 && grid.model()->rowCount() == before)
        return ::testing::AssertionFailure() << "Insert added no line";
    for (const auto& [field, text] : cells) {
        if (!tabToCell(grid, field)) return ::testing::AssertionFailure() << "no editable cell " << field;
        if (!typeIntoCell(grid, text)) return ::testing::AssertionFailure() << "no editor in " << field;
        QApplication::processEvents();
    }
    return ::testing::AssertionSuccess();
}

// With VX_SHOT_DIR set, the window as it stands is saved there as <name>.png.
inline void shotWhenAsked(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    w.grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

} // namespace vx::testing
