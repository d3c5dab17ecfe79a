#pragma once
// Report-query layout rows written into a test firm.
#include "core/db/database.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vx::testing {

// A layout row: header "M", criterion "S", column "" (or any other kind).
struct LayoutRow {
    const char* sectip;
    const char* sadi;
    const char* saha;
    const char* dosya = "";
    const char* toplam = "";
    int getdec = -1;
    int boy = 90;
};

// Writes the rows of one layout of a code into `table`, numbering them from `next`.
inline void writeLayout(Database& db, int& next, const QString& code, std::initializer_list<LayoutRow> rows,
                        const QString& rapno = QStringLiteral("01"), const QString& defrap = QStringLiteral("E"),
                        const QString& table = QStringLiteral("YRAPHAR"))
{
    for (const LayoutRow& r : rows) {
        const QString sectip = QString::fromUtf8(r.sectip);
        db.exec(QStringLiteral("INSERT INTO ") + table
                    + QStringLiteral(" (RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, DEFRAP, SADI, SAHA, DOSYA, BOY, TOPLAM, GETDEC)"
                                     " VALUES (:N,:K,:R,:T,'R',:D,:S,:A,:O,:B,:P,:G)"),
                {{"N", ++next}, {"K", code}, {"R", rapno}, {"T", sectip}, {"D", sectip == "M" ? defrap : QString()},
                 {"S", QString::fromUtf8(r.sadi)}, {"A", QString::fromUtf8(r.saha)}, {"O", QString::fromUtf8(r.dosya)},
                 {"B", r.boy}, {"P", QString::fromUtf8(r.toplam)}, {"G", r.getdec < 0 ? QVariant() : QVariant(r.getdec)}});
    }
}

} // namespace vx::testing
