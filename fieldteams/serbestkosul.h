#pragma once
// A free-condition row of the service analyses' query pages: field, comparison and value.
#include "fieldteams/freecondition.h"

#include <QList>
#include <QString>

#include <utility>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace vx {

class Database;

struct SerbestKosul {
    QComboBox* alan = nullptr;
    QComboBox* isaret = nullptr;
    QLineEdit* deger = nullptr;
    FreeCondition kosul() const;
    // The table's fields from the dictionary, `varsayilan` chosen, and "İÇİNDE".
    void doldur(Database& db, const QString& tablo, const QString& varsayilan);
    void setEnabled(bool on);
};

// The row under `baslik` ("C.Kart") at `satir` of `grid`; the controls named after `ad`
// ("fldname1", "fldsign1", "Edit1" with the suffix).
SerbestKosul serbestKosulEkle(QWidget* sahip, QGridLayout* grid, int satir, const QString& baslik, const QString& ad);
// The rows, one a condition under its caption, numbered from 1 in their names, in a grid of their own.
QGridLayout* serbestKosullar(QWidget* sahip, const QList<std::pair<QString, SerbestKosul*>>& satirlar);

} // namespace vx
