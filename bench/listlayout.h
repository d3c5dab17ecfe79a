#pragma once
// A delivered list layout copied into a benchmark's firm.
#include "core/db/database.h"
#include "core/db/query.h"
#include "testing/testfirm.h"

#include <QString>

namespace vx::bench {

// Copies the delivered layout of list `code` (its YRAPHARM rows) from the system
// definitions into the firm, as an installed firm has it.
inline void copyDeliveredLayout(Database& db, const QString& code)
{
    auto sys = testing::openSysdef();
    Query l(*sys, QStringLiteral("SELECT RAPHARNO, PRJKOD, RKODU, RAPNO, SECTIP, SECDIZ, DEFRAP, SADI, TIP, SAHA, BOY, TOPLAM, "
                                 "GETDEC FROM YRAPHARM WHERE RKODU = :R"));
    l.bind(QStringLiteral("R"), code);
    l.exec();
    Query ins(db, QStringLiteral("INSERT INTO YRAPHARM (RAPHARNO, PRJKOD, RKODU, RAPNO, SECTIP, SECDIZ, DEFRAP, SADI, TIP, SAHA, "
                                 "BOY, TOPLAM, GETDEC) VALUES (:A, :B, :C, :D, :E, :F, :G, :H, :I, :J, :K, :L, :M)"));
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"};
    while (l.next()) {
        for (int i = 0; i < 13; ++i) ins.bind(QString::fromLatin1(names[i]), l.value(i));
        ins.exec();
    }
}

} // namespace vx::bench
