/*
 * Checks the firm and user lists, the rules for what may be written into a firm line, and the
 * connection built from it. Lines are name;database;server, and a search that succeeds moves its
 * line to the top as typed. Case is folded in two ways: firm names match regardless of case for
 * Latin letters alone, while user names and PostgreSQL database names follow Turkish rules. For
 * SQLite the database name becomes a file path, so it has stricter limits than a server's database
 * name.
 */
#include "core/firmlist.h"
#include "core/db/dberror.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vx;

namespace {

// The anonymous namespace keeps this helper local, so another test file can define one of the same
// name in the same program.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so a failed write shows up as a content mismatch.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FirmList, HiddenLinesAreNotOfferedButStillMatch)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("firma.txt"), "A;DBA;SQLITE\r\n*B;DBB;srv:5433\r\n\r\nC;DBC;SQLITE\r\n");
    FirmList l;
    l.read(dir.path());
    EXPECT_EQ(l.offeredFirms(), (QStringList{"A", "C"}));
    QString db, server;
    // The search ignores both the star and the case of "*B", then stores the name as typed. That
    // makes the firm visible again and puts it first in the written file.
    ASSERT_TRUE(l.findFirm("b", db, server));
    EXPECT_EQ(db, "DBB");
    EXPECT_EQ(server, "srv:5433");
    l.write(dir.path());
    EXPECT_EQ(readFile(dir.filePath("firma.txt")), "b;DBB;srv:5433\r\nA;DBA;SQLITE\r\nC;DBC;SQLITE\r\n");
    EXPECT_EQ(l.offeredFirms(), (QStringList{"b", "A", "C"}));
    // Typing a name with "*" hides it from now on.
    ASSERT_TRUE(l.findFirm("*a", db, server));
    // The star typed here is kept in the line, so the same search that can reveal a firm can also
    // hide it.
    EXPECT_EQ(l.Lines.first(), "*a;DBA;SQLITE");
    EXPECT_EQ(l.offeredFirms(), (QStringList{"b", "C"}));
}

TEST(FirmList, OnlyLatinLettersIgnoreCaseWhenMatching)
{
    FirmList l;
    l.Lines = {"MERKEZ;DB1;SQLITE", "ŞUBE;DB2;SQLITE"};
    QString db, server;
    EXPECT_TRUE(l.findFirm("Merkez", db, server));
    EXPECT_EQ(l.Lines.first(), "Merkez;DB1;SQLITE");
    // Ş and ş count as different letters here, so the line is not found and db, which held DB1,
    // comes back empty.
    EXPECT_FALSE(l.findFirm("şube", db, server));
    EXPECT_TRUE(db.isEmpty());
    EXPECT_TRUE(l.findFirm("ŞUBE", db, server));
    l.addFirm("Yeni", "DB3", "h");
    EXPECT_EQ(l.Lines.first(), "Yeni;DB3;h");
}

TEST(FirmList, UserMovesToTheTopKeepingItsSpelling)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("users.txt"), "99\r\nAhmet\r\n");
    FirmList l;
    l.read(dir.path());
    // The stored "Ahmet" wins over the typed "ahmet". An unknown name is added at the top as
    // typed.
    EXPECT_EQ(l.moveUserToTop("ahmet"), "Ahmet");
    EXPECT_EQ(l.Users, (QStringList{"Ahmet", "99"}));
    EXPECT_EQ(l.moveUserToTop("yeni"), "yeni");
    EXPECT_EQ(l.Users, (QStringList{"yeni", "Ahmet", "99"}));
}

TEST(FirmList, LinesInTheOldCodePageAreRead)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("firma.txt"), QByteArray("\xDE" "UBE;DB2;SQLITE\r\n")); // "Ş" in windows-1254
    FirmList l;
    l.read(dir.path());
    EXPECT_EQ(l.offeredFirms(), QStringList{"ŞUBE"});
}

TEST(FirmList, ServerFieldChoosesTheEngine)
{
    struct Case {
        const char* server;
        Engine engine;
        const char* host;
        int port;
    } cases[] = {
        {"SQLITE", Engine::SQLite, "", 0},        {"sqlite", Engine::SQLite, "", 0},
        {"db.local", Engine::PostgreSQL, "db.local", 5432}, {"10.1.2.3:6543", Engine::PostgreSQL, "10.1.2.3", 6543},
    };
    for (const Case& c : cases) {
        const ConnectionInfo ci = firmConnection("FIRMA01", c.server, "/data");
        EXPECT_EQ(ci.engine, c.engine) << c.server;
        if (c.engine == Engine::SQLite) {
            EXPECT_EQ(ci.database, "/data/FIRMA01.db");
        } else {
            EXPECT_EQ(ci.host, c.host);
            EXPECT_EQ(ci.port, c.port);
            EXPECT_EQ(ci.database, "fırma01"); // Turkish rules: I folds to ı
        }
    }
}

TEST(FirmList, FieldsThatWouldBreakTheLineAreRefused)
{
    // A semicolon would shift the fields: "Merkez;X" reads back as firm Merkez with database X. A
    // line break would start a second line. For SQLite, path separators, ".." and a drive prefix
    // are refused too, because they could lead out of the data folder.
    struct Case {
        const char* name;
        const char* database;
        const char* server;
        bool refused;
    } cases[] = {
        {"Merkez", "FIRMA01", "db.local", false},
        {"Merkez;X", "FIRMA01", "db.local", true},
        {"Merkez", "FIRMA01;X", "db.local", true},
        {"Merkez\r\nB", "FIRMA01", "db.local", true},
        {"Merkez", "FIRMA\n01", "db.local", true},
        {"Merkez", "FIRMA01", "db.local\r\n", true},
        {"Merkez", "DEMO", "SQLITE", false},
        {"Merkez", "Şube 2", "SQLITE", false},
        {"Merkez", "../../x", "SQLITE", true},
        {"Merkez", "/abs/x", "SQLITE", true},
        {"Merkez", "a\\b", "SQLITE", true},
        {"Merkez", "..", "SQLITE", true},
        {"Merkez", "C:x", "sqlite", true},
        {"Merkez", "../x", "db.local", false}, // a server's name, not a path
    };
    for (const Case& c : cases) {
        const QString refusal = firmLineRefusal(QString::fromUtf8(c.name), QString::fromUtf8(c.database), c.server);
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.name << " / " << c.database << " / " << c.server;
        // Only a SQLite name turns into a file path, so the connection checks below do not apply
        // to servers.
        if (QString(c.server).compare("SQLITE", Qt::CaseInsensitive) != 0) continue;
        // firmConnection() is not given the firm's name, so a refusal caused by that name would
        // not make it throw.
        if (c.refused && !QString(c.name).contains(';')) {
            EXPECT_THROW(firmConnection(QString::fromUtf8(c.database), c.server, "/data"), DbError) << c.database;
        } else if (!c.refused) {
            EXPECT_EQ(firmConnection(QString::fromUtf8(c.database), c.server, "/data").database,
                      "/data/" + QString::fromUtf8(c.database) + ".db");
        }
    }
}

TEST(FirmList, NamesFoldWithTurkishRules)
{
    // The PostgreSQL database name.
    const std::pair<const char*, const char*> databases[] = {
        {"FİRMA", "firma"}, {"ŞUBE", "şube"}, {"FIRMA01", "fırma01"}, {" Merkez ", "merkez"}};
    for (const auto& [typed, name] : databases)
        EXPECT_EQ(firmConnection(QString::fromUtf8(typed), "db.local", "/data").database, QString::fromUtf8(name));
    // The user list: an entry found keeps its own spelling; one not found is added.
    struct Case {
        const char* stored;
        const char* typed;
        const char* result;
        // Each list starts with two users: 2 means the typed name was found and moved up, 3 that
        // it was added as a new one.
        int lines;
    } users[] = {
        {"İSMAİL", "ismail", "İSMAİL", 2}, {"İSMAİL", "İsmail", "İSMAİL", 2}, {"IŞIK", "ışık", "IŞIK", 2},
        {"İSMAİL", "ISMAIL", "ISMAIL", 3}, {"IŞIK", "işik", "işik", 3},
    };
    for (const Case& c : users) {
        FirmList l;
        l.Users = {"99", QString::fromUtf8(c.stored)};
        // "ISMAIL" folds to "ısmaıl" and the stored "İSMAİL" to "ismail", so they are different
        // users and the typed name is added.
        EXPECT_EQ(l.moveUserToTop(QString::fromUtf8(c.typed)), QString::fromUtf8(c.result)) << c.typed;
        EXPECT_EQ(l.Users.size(), c.lines) << c.typed;
    }
}
