/*
 * Checks the list of firms and users kept in firma.txt and users.txt, and how a firm's server
 * field becomes a connection. A firm line is name;database;server, and a leading "*" hides it from
 * the offered names. A successful search also changes the list: the line moves to the top under
 * the name as typed, so later checks depend on earlier searches.
 */
#include "admin/firmalist.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vx;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // In a helper ASSERT_TRUE leaves just the helper; the test itself goes on.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FirmaListesi, HiddenLinesAreNotOfferedButStillMatch)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("firma.txt"), "A;DBA;SQLITE\r\n*B;DBB;srv:5433\r\n\r\nC;DBC;SQLITE\r\n");
    FirmaListesi l;
    l.oku(dir.path());
    EXPECT_EQ(l.sunulanFirmalar(), (QStringList{"A", "C"}));
    QString db, server;
    // Matches the hidden "*B" and rewrites it as "b", so the star is lost and the firm is offered
    // again below. The blank line is gone after writing.
    ASSERT_TRUE(l.firmaBul("b", db, server));
    EXPECT_EQ(db, "DBB");
    EXPECT_EQ(server, "srv:5433");
    l.yaz(dir.path());
    EXPECT_EQ(readFile(dir.filePath("firma.txt")), "b;DBB;srv:5433\r\nA;DBA;SQLITE\r\nC;DBC;SQLITE\r\n");
    EXPECT_EQ(l.sunulanFirmalar(), (QStringList{"b", "A", "C"}));
    // Typing a name with "*" hides it from now on.
    ASSERT_TRUE(l.firmaBul("*a", db, server));
    EXPECT_EQ(l.Satirlar.first(), "*a;DBA;SQLITE");
    EXPECT_EQ(l.sunulanFirmalar(), (QStringList{"b", "C"}));
}

TEST(FirmaListesi, OnlyLatinLettersIgnoreCaseWhenMatching)
{
    FirmaListesi l;
    l.Satirlar = {"MERKEZ;DB1;SQLITE", "ŞUBE;DB2;SQLITE"};
    QString db, server;
    EXPECT_TRUE(l.firmaBul("Merkez", db, server));
    EXPECT_EQ(l.Satirlar.first(), "Merkez;DB1;SQLITE");
    EXPECT_FALSE(l.firmaBul("şube", db, server));
    // The first search had found DB1, so a failed one clears the output instead of leaving the old
    // value.
    EXPECT_TRUE(db.isEmpty());
    EXPECT_TRUE(l.firmaBul("ŞUBE", db, server));
    l.firmaEkle("Yeni", "DB3", "h");
    EXPECT_EQ(l.Satirlar.first(), "Yeni;DB3;h");
}

TEST(FirmaListesi, UserMovesToTheTopKeepingItsSpelling)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("users.txt"), "99\r\nAhmet\r\n");
    FirmaListesi l;
    l.oku(dir.path());
    // A known user keeps the stored spelling, while a firm takes the typed one.
    EXPECT_EQ(l.kullaniciyiBasaAl("ahmet"), "Ahmet");
    EXPECT_EQ(l.Kullanicilar, (QStringList{"Ahmet", "99"}));
    EXPECT_EQ(l.kullaniciyiBasaAl("yeni"), "yeni");
    EXPECT_EQ(l.Kullanicilar, (QStringList{"yeni", "Ahmet", "99"}));
}

TEST(FirmaListesi, LinesInTheOldCodePageAreRead)
{
    QTemporaryDir dir;
    // 0xDE followed by "U" is not valid UTF-8, so the reader has to fall back to the old code
    // page.
    writeFile(dir.filePath("firma.txt"), QByteArray("\xDE" "UBE;DB2;SQLITE\r\n")); // "Ş" in windows-1254
    FirmaListesi l;
    l.oku(dir.path());
    EXPECT_EQ(l.sunulanFirmalar(), QStringList{"ŞUBE"});
}

TEST(FirmaListesi, ServerFieldChoosesTheEngine)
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
        const ConnectionInfo ci = firmaBaglantisi("FIRMA01", c.server, "/data");
        EXPECT_EQ(ci.engine, c.engine) << c.server;
        if (c.engine == Engine::SQLite) {
            EXPECT_EQ(ci.database, "/data/FIRMA01.db");
        } else {
            EXPECT_EQ(ci.host, c.host);
            EXPECT_EQ(ci.port, c.port);
            // The server database name is lowered, while the SQLite file name keeps its case.
            EXPECT_EQ(ci.database, "firma01");
        }
    }
}
