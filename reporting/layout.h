#pragma once
#include "reporting/layoutexpr.h"

#include <QList>
#include <QString>

#include <optional>

namespace vx {

class Database;

// The header row of a document layout (SECTIP "M") with its printer settings.
struct LayoutHeader {
    QString table; // YRAPHAR, or YRAPHARM when the shipped default was taken
    QString RKODU, RAPNO, SADI;
    int XTOP = 0, XLEFT = 0, XHEIGHT = 0, XWIDTH = 0;
    QString YCINS, YAZTIP, YAZPRNNAME, YAZFONTNAME;
    int YAZFONTSIZE = 0, YAZSATIRARA = 0;
    QString KAGITBOYUT, KAGITKAYNAK;
};

// A cell row (SECTIP blank), its expression parsed.
struct LayoutCell {
    double RAPHARNO = 0;
    QString DOSYA, SAHA, DOKTIP;
    int YATAY = 0, DIKEY = 0, BOY = 0, GETDEC = 0;
    CellKind kind = CellKind::Header;
    // A detail cell holds one expression; the others their parts between "+" signs.
    QList<LayoutExpr> parts;
};

struct Layout {
    LayoutHeader header;
    QList<LayoutCell> detail; // DOKTIP "H", by YATAY
    QList<LayoutCell> others; // the rest, by DOKTIP
    // Every detail cell shares one YATAY: a record takes one more line.
    bool detailOneLine() const;
};

// A layout by code and number, or without a number the code's default one (DEFRAP "E"):
// from YRAPHAR, else from the shipped YRAPHARM. The cells come from the table the header
// came from. None when no header row is found.
std::optional<Layout> readLayout(Database& db, const QString& code, const QString& number = QString());

// The header row of a layout in one table: by number, or without one the default (DEFRAP "E").
std::optional<LayoutHeader> readLayoutHeader(Database& db, const QString& table, const QString& code,
                                             const QString& number);
// The same in YRAPHAR, else in the shipped YRAPHARM.
std::optional<LayoutHeader> findLayoutHeader(Database& db, const QString& code, const QString& number);
// The cell rows of a layout from the table its header came from, in the given order
// (column names of the program); a null SECTIP counts as a cell row only with nullIsCell.
QList<LayoutCell> readLayoutCells(Database& db, const LayoutHeader& h, const QString& orderBy, bool nullIsCell);

} // namespace vx
