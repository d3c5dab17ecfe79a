#pragma once
#include "core/db/database.h"

#include <QString>
#include <QStringList>

namespace vx {

// The firm list firma.txt ("[*]name;database;server", most recent first; "*" hides a
// line from the list) and the user list users.txt, both in the shared folder.
//
// The server names the engine: "SQLITE" (any letter case) is the embedded engine, whose
// firm databases are the files <database>.db in the firm data folder; anything else is a
// PostgreSQL server, "host" or "host:port" (port 5432 when none is given).
class FirmList {
public:
    QStringList Lines;   // every line of firma.txt, hidden ones included
    QStringList Users; // users.txt

    // Reads both files from the folder; missing files give empty lists. Blank lines
    // without ";" are dropped.
    void read(const QString& klasor);
    // Writes both files whole (UTF-8, CR LF), replacing the old ones.
    void write(const QString& klasor) const;

    // Firm names offered in the firm box, in file order (hidden lines left out).
    QStringList offeredFirms() const;
    // Moves the typed user code to the top (an entry found ignoring case keeps its own
    // spelling) and returns the code as the list now spells it.
    QString moveUserToTop(const QString& yazilan);
    // Finds the typed firm (one leading "*" dropped, A-Z case ignored); on a match the
    // line moves to the top, rewritten with the typed name, and database and server are
    // returned. False when no line matches.
    bool findFirm(const QString& yazilan, QString& database, QString& server);
    // Puts a new firm line at the top.
    void addFirm(const QString& yazilan, const QString& database, const QString& server);
};

// Adds the embedded demo firm "DEMO;DEMO;SQLITE" to the folder's firm list when no line
// names DEMO, and the administrator "99" to an empty user list.
void addDemoFirm(const QString& klasor);

// The line's parts: name (without "*"), database, server.
void splitFirmLine(const QString& satir, QString& ad, QString& database, QString& server);

// Connection settings for a firm line's database and server (login name and password from
// the installation settings; the embedded engine needs none).
// An embedded database name that is not a plain file name (a folder, "..", a hidden
// name) raises DbError: it must stay inside the data folder. A PostgreSQL database name
// folds to lower case with Turkish rules.
ConnectionInfo firmConnection(const QString& database, const QString& server, const QString& dataFolder);
bool isEmbeddedServer(const QString& server);

// Why a firm line cannot be made of these fields, or empty when it can: ";" in the name or
// the database, a line break in any of them, an embedded database that is not a plain name.
QString firmLineRefusal(const QString& name, const QString& database, const QString& server);

} // namespace vx
