#pragma once
// The floor of a list's first screen: a bare QTableView over a ready in-memory model of the
// texts a screen shows, of the same size and font, painted with no database behind it. What
// Qt itself needs to put such a screen up.
#include "benchmain.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QTableView>
#include <QVector>

#include <algorithm>
#include <memory>

namespace vx::bench {

// The texts of a screen: the column captions and the first rows, as the list shows them.
struct ScreenTexts {
    QStringList captions;
    QVector<QStringList> rows;
    QSize size;
    QFont font;
};

// The texts of the first `rows` rows of a view's model, with the view's size and font.
inline ScreenTexts screenTexts(const QAbstractItemView& view, QSize size, int rows = 200)
{
    ScreenTexts s;
    const QAbstractItemModel* m = view.model();
    for (int c = 0; c < m->columnCount(); ++c) s.captions << m->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < std::min(rows, m->rowCount()); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data().toString();
        s.rows << row;
    }
    s.size = size;
    s.font = view.font();
    return s;
}

// Hands out the texts already read, nothing else.
class TextsModel : public QAbstractTableModel {
public:
    explicit TextsModel(const ScreenTexts& s) : m_s(s) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_s.rows.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_s.captions.size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_s.rows[i.row()][i.column()]) : QVariant();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(m_s.captions[s]) : QVariant();
    }

private:
    const ScreenTexts& m_s;
};

// The mean milliseconds of `runs` bare views made, sized, given the model and painted (shown
// first when `shown`, as a window is); the view goes after the clock stops.
inline double floorMs(const ScreenTexts& s, bool shown, int runs = 10)
{
    if (s.rows.isEmpty()) return 0;
    TextsModel model(s);
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        Stopwatch w;
        auto view = std::make_unique<QTableView>();
        view->setFont(s.font);
        view->resize(s.size);
        view->verticalHeader()->hide();
        view->setModel(&model);
        if (shown) {
            view->show();
            benchmark::DoNotOptimize(view->viewport()->grab());
        } else {
            benchmark::DoNotOptimize(view->grab());
        }
        total += w.ms();
    }
    return total / runs;
}

// Reports floor_ms and floor_vs_anchor (the floor ÷ the anchor) beside the anchor.
inline void reportFloor(benchmark::State& state, double floor, double anchorMs)
{
    state.counters["floor_ms"] = floor;
    state.counters["floor_vs_anchor"] = anchorMs > 0 ? floor / anchorMs : 0.0;
}

} // namespace vx::bench
