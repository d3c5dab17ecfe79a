#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

class Database;

// One row of a screen design: an item, or the form row (XITM "0000").
struct ScreenItem {
    QString code;      // XITM
    QString kind;      // XTYP trimmed and upper-cased: LABEL, DBEDIT, DBLEDIT ...
    int left = 0, top = 0, width = 0, height = 0;
    QString field;     // XITMGET
    QString subKind;   // XITMTIP: "D" date, "F" number, "P" password, "EEE" mail, "WWW" web
    QString caption;   // XITMSAY
    QString lookupTable, lookupFilter, lookupOrder, lookupKey; // XLTABLE, XLFILTER, XLORDER, XLKEY
    bool key = false;      // XINDEX = "E"
    bool required = false; // XNULL = "E"
    bool readOnly = false; // XREADONLY = "E"
    int tabOrder = 0;      // XTAB
    QStringList listItems;  // ITEMLIST split at ";", empty parts left out
    QStringList listValues; // ITEMVALUE, the same way
    QString visibleUsers;   // VISUSERS as stored
    QString changingUsers;  // UPDUSERS as stored
    // Form row only.
    QString formCaption; // XOBJNAME
    QString formTable;   // XTABLE

    // Blank lists allow every user; otherwise the user must be listed (Turkish upper case on both sides).
    bool visibleTo(const QString& user) const;
    bool changeableBy(const QString& user) const;
};

// A screen's design: the firm's rows in YITMLKD replace the delivered ones in YITML as a
// whole. Kept by the connection until it writes a design (Database::dictionaryStore).
struct ScreenDesign {
    QString code;        // XOBJ
    QString sourceTable; // "YITMLKD" or "YITML"
    QList<ScreenItem> items; // in XTAB order, the form row included

    bool isEmpty() const { return items.isEmpty(); }
    // The form row: XITM "0000" of no item kind; null when the design has none.
    const ScreenItem* formRow() const;
};

// "YITMLKD" when the firm has changed the screen (any row there), else "YITML".
QString screenDesignTable(Database& db, const QString& screenCode);

// The design of a screen; `deliveredOnly` reads YITML whatever the firm changed.
ScreenDesign readScreenDesign(Database& db, const QString& screenCode, bool deliveredOnly = false);

} // namespace vx
