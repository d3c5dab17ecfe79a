#pragma once
// The pivot cube: rows of a dataset read once, dimensions placed in the row, column, page
// and unused areas, summaries computed per cell with subtotals and grand totals.
#include "core/cubeseam.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

namespace vx {

class DataSet;

// The eleven functions of a summary, in the order the grid offers them.
enum class PivotFunction { Topla, Adet, Ortalama, Min, Max, Karsit, StanSapma, OrtaSapma, Carpiklik, Basiklik, Orta };
inline constexpr int kPivotFunctionCount = 11;
// The nine ways a computed value is shown.
enum class PivotSubFunction {
    HesDeger, SatirSayisi, SutunSayisi, YuzdeSatir, YuzdeSutun, OncekiSatir, OncekiSutun, KumulatifSatir, KumulatifSutun
};
inline constexpr int kPivotSubFunctionCount = 9;

const QStringList& pivotFunctionNames();    // "Topla" … "Orta"
const QStringList& pivotSubFunctionNames(); // "Hes.değer" … "Kümülatif sütun toplamı"

// One function over a list of values (nulls already left out); null when it is undefined
// for so few values (a variance of one value, a skewness of two).
QVariant pivotFunctionValue(PivotFunction f, std::vector<double> values);

struct PivotDimension {
    QString field;
    QString caption;
    TDimGroup area = dgNone;
    QString pageValue; // page area: the one member shown; empty for all
};

struct PivotSummary {
    QString field;
    QString caption;
    QList<PivotFunction> functions{PivotFunction::Topla}; // the ones shown, in function order
    PivotSubFunction sub = PivotSubFunction::HesDeger;
    int decimals = 2; // amounts: ",0." and as many "0"
};

// One member of an axis: the values of its dimensions from the first one down to `level`;
// a total member covers everything below its path (level 0 is the grand total).
struct PivotMember {
    QStringList path;
    bool total = false;
    QString text() const; // its label: the last value, "<value> Toplam" or "Genel Toplam"
};

// One column of values per member of the column axis: a summary under one function.
struct PivotMeasure {
    int summary;
    PivotFunction function;
    QString caption() const;
};

class PivotCube {
public:
    // Reads the dataset's rows (every row, through rowValue): dimensions by their shown
    // text, summaries as numbers. Fields the dataset lacks are left out.
    void load(const DataSet& data, const QList<PivotDimension>& dimensions, const QList<PivotSummary>& summaries);
    int recordCount() const { return int(m_records); }

    const QList<PivotDimension>& dimensions() const { return m_dims; }
    const QList<PivotSummary>& summaries() const { return m_sums; }
    QList<PivotSummary>& summaries() { return m_sums; }
    // The dimensions of an area in their order.
    QStringList area(TDimGroup g) const;
    // Puts the dimension into the area at the position (-1: at the end).
    void moveDimension(const QString& field, TDimGroup to, int position = -1);
    void setAreas(const QStringList& rows, const QStringList& columns, const QStringList& pages, const QStringList& unused);
    void setPageValue(const QString& field, const QString& value);
    // The members a dimension takes, sorted (numbers by value, dates by date, texts in Turkish order).
    QStringList values(const QString& field) const;

    // Computes the axes and cells for the arrangement.
    void build();
    const QList<PivotMember>& rows() const { return m_rowMembers; }
    const QList<PivotMember>& columns() const { return m_colMembers; }
    const QList<PivotMeasure>& measures() const { return m_measures; }
    // The value shown in a cell: the measure's function under its summary's sub-function.
    QVariant value(int row, int column, int measure) const;
    // The function's value before the sub-function.
    QVariant computed(int row, int column, int measure) const;
    // The text shown: amounts with thousands and the summary's decimals, counts and ranks whole.
    QString text(int row, int column, int measure) const;

    // The arrangement as our own JSON (".hc" files): areas, page members, functions shown.
    QJsonObject arrangement() const;
    // Takes an arrangement; fields this cube lacks are skipped. False for a foreign file.
    bool setArrangement(const QJsonObject& o);

private:
    struct Cell {
        double sum = 0, min = 0, max = 0;
        qint64 count = 0;
        std::vector<double> values; // only when a function needs every value
    };
    int dimIndex(const QString& field) const;
    bool needsValues(int summary) const;
    const Cell* cellOf(int row, int column, int summary) const;
    QVariant computedAt(int row, int column, const PivotMeasure& m) const;

    QList<PivotDimension> m_dims;
    QList<PivotSummary> m_sums;
    std::vector<std::vector<int>> m_rank; // per dimension, per record: its member's place
    QList<QVector<QVariant>> m_sumValue;  // per summary, per record
    QList<QStringList> m_sorted;          // per dimension, its members sorted
    std::array<QList<int>, 4> m_areas;    // dimensions per area, in order
    qint64 m_records = 0;
    // Members of the same parent and level: a member's group, and each group's members.
    std::vector<int> m_rowGroup, m_colGroup;
    std::vector<std::vector<int>> m_rowGroups, m_colGroups;

    QList<PivotMember> m_rowMembers, m_colMembers;
    QList<PivotMeasure> m_measures;
    int m_rowDims = 0, m_colDims = 0;
    // cells by "row member index, column member index" then summary
    QHash<quint64, std::vector<Cell>> m_cells;
};

} // namespace vx
