#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace vx {

class Dialect;

// One kind of the record history list: its item, business table, kind text and the
// columns that give the row's number, code and short description (empty: none).
struct LogListeTuru {
    QString kalem, tablo, islem, fisno, kodu, gacik;
};
// The sixteen kinds, in the list's order.
const QVector<LogListeTuru>& logListeTurleri();

// How a history row's record opens in the viewer.
struct LogAcilis {
    QString ekranKodu, detayTablo, anahtar; // anahtar: "FISNO" or "KODU" of the list row
    QString alan;                           // the key field of the history table
};
// The opening of a business table; no when the table has none. ARZ takes its screen from
// ArzEkranKodu.
bool logAcilisi(const QString& Tablo, LogAcilis& Acilis);

// The list statement: a union of one select per chosen kind (Tur -1: all sixteen), each
// reading its history table between the two days inclusive; revisions left out; LogTip
// ("D", "U", "I" or blank) and Kullanici narrow it. Values go into Params.
QString logListeSorgusu(const Dialect& D, int Tur, const QDate& Bas, const QDate& Bit, const QString& LogTip,
                        const QString& Kullanici, Params& P);

} // namespace vx
