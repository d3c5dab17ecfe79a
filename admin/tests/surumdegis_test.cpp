/*
 * Runs the database upgrade on throwaway firms with a scratch definition file, and checks what it
 * leaves in the tables, the firm record, the log and the message boxes. Most tests bring a firm up
 * to date, change the definition or the firm, and run again, so that the second run has to find
 * and rebuild what differs. A run that finds its definition file marks SURUMDEG with E, calls the
 * default data hook around the rebuild, and on success writes VERSNO and clears the mark. The last
 * tests drive the two windows over the same routine.
 */
#include "admin/surumdegis.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/version.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

// Readable failures: gtest finds this through the argument's (global) namespace.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

// Definition rows must carry this version, or the run is refused; a finished run writes it into
// the firm's VERSNO.
const QString kSurum = QString::fromLatin1(kProgramVersion);
// Start of the box shown for an error during the rebuild. The text of the error follows directly,
// so a test can cut it out by the length of this prefix.
const QString kHataOnEki = QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\n");

// The tables a small definition keeps: the system tables, the firm record and two others.
const QStringList kKucukTanim = {"YDOSYAL", "YSAHA", "YIND",  "YINDFIELD", "YITML",  "PARL",
                                 "YMENUSYS", "YRAPHARM", "YOKOD", "YVIEW", "YMSG",   "YETKIHM",
                                 "SERVIS",  "KART",  "DOVIZ"};

// A scratch copy of the compiled definition file.
class Tanim {
public:
    // With kucuk set, the dictionary is cut down to kKucukTanim plus the tables in ek, which keeps
    // a run short. Otherwise the definition stays complete.
    Tanim(const QString& folder, bool kucuk, const QStringList& ek = {}) : path(folder + QStringLiteral("/VXSys.db"))
    {
        // QFile::copy doesn't overwrite, and some tests build a second Tanim in the same folder
        // while the first still exists. That works because a Tanim keeps just the path and no open
        // connection.
        QFile::remove(path);
        if (!QFile::copy(vx::testing::sysdefPath(), path)) throw DbError(QStringLiteral("kopyalanamadı: ") + path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (!kucuk) return;
        // Without the shipped rows the small definition stays the same whatever they become.
        for (const char* t : {"PARL", "YMENUSYS", "YITML", "YRAPHARM", "YOKOD", "YVIEW", "YMSG", "YETKIH"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        QStringList quoted;
        // The names become a quoted list such as 'SERVIS','KART','DOVIZ' for the NOT IN below.
        for (const QString& t : kKucukTanim + ek) quoted << u'\'' + t + u'\'';
        // The rows about other tables are removed from the four dictionary tables alone. The
        // upgrade takes its tables from these rows, so the rest counts as not defined.
        for (const char* t : {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD"})
            exec(QStringLiteral("DELETE FROM %1 WHERE DOSYA NOT IN (%2)").arg(QLatin1String(t), quoted.join(u',')));
    }
    // Opens a connection for this one statement, so no connection of the test is left on the file
    // when an upgrade opens it.
    void exec(const QString& sql, const Params& p = {})
    {
        Database db(info());
        db.open();
        db.exec(sql, p);
    }
    // A column added to a table of the definition, after its last one.
    void alanEkle(const QString& table, const QString& name, const QString& tip, int boy, bool notNull)
    {
        // SIRA 999 sorts behind the existing fields, and the rebuild failure test finds the added
        // field again by that number. VERSNO must be the current version, as for the shipped rows.
        exec(QStringLiteral("INSERT INTO YSAHA (PRJKOD,DOSYA,SIRA,AUTOINC,\"NOTNULL\",RAPOR,FORM,LISTE,SADI,SACIK,TIP,BOY,"
                            "VERSNO) VALUES ('VX',:D,999,'H',:N,'E','E','E',:S,:S,:T,:B,:V)"),
             {{"D", table}, {"N", notNull ? "E" : "H"}, {"S", name}, {"T", tip}, {"B", boy}, {"V", kSurum}});
    }
    void kartaAlanEkle(const QString& name, const QString& tip, int boy, bool notNull)
    {
        alanEkle(QStringLiteral("KART"), name, tip, boy, notNull);
    }
    ConnectionInfo info() const
    {
        ConnectionInfo ci;
        ci.database = path;
        return ci;
    }
    QString path;
};

QStringList mesajlar(const QStringList& logLines)
{
    // Drops what stands before the first " : " and keeps later separators: "x : a : b" becomes "a
    // : b". A line without a separator becomes empty.
    QStringList out;
    for (const QString& l : logLines) out << l.section(QStringLiteral(" : "), 1, -1);
    return out;
}

class DatabaseUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tanim = std::make_unique<Tanim>(dir.path(), true);
        // The hook is shared by the whole program. It records the stages and the version the firm
        // had before the run.
        defaultDataSeam().install([this](DefaultDataStage a, const QString& surum) {
            asamalar << a;
            oncekiSurum = surum;
        });
    }
    // The installed function captures this fixture, so it must not outlive the test.
    void TearDown() override { defaultDataSeam().reset(); }

    // No test creates the folder durum, so finding the log there also shows that a run makes the
    // folder it needs.
    QString logPath() const { return dir.filePath(QStringLiteral("durum/SurumLog.txt")); }
    // A definition copy of its own, and the session's firm brought to its version.
    std::unique_ptr<Tanim> guncelFirma(Database& db, const QString& name)
    {
        EXPECT_TRUE(QDir().mkpath(dir.filePath(name)));
        auto def = std::make_unique<Tanim>(dir.filePath(name), true);
        sd = std::make_unique<DatabaseUpgrade>(db, def->path, logPath(), "99");
        EXPECT_TRUE(sd->Baslat());
        return def;
    }
    // Clears what the previous run recorded and puts a new upgrade into sd. log() and
    // DegisenTablolar therefore speak of the latest run.
    bool calistir()
    {
        asamalar.clear();
        host.clear();
        sd = std::make_unique<DatabaseUpgrade>(firm.db(), tanim->path, logPath(), QStringLiteral("99"));
        return sd->Baslat();
    }
    // A finished first run with two account cards in the firm.
    void hazirla()
    {
        ASSERT_TRUE(calistir());
        firm.db().exec("INSERT INTO KART (KODU, FIRMA, SEMT) VALUES ('C1', 'Alfa', 'Kadıköy')");
        firm.db().exec("INSERT INTO KART (KODU, FIRMA, SEMT) VALUES ('C2', 'Beta', 'Üsküdar')");
    }
    QStringList log() const { return mesajlar(sd->logLines()); }
    // SERVIS holds one row, so no condition is needed. Trailing blanks are cut off, so a padded
    // column compares equal to its plain text.
    QString servis(const char* column)
    {
        return firm.db().scalar(QStringLiteral("SELECT %1 FROM SERVIS").arg(QLatin1String(column))).toString().trimmed();
    }
    QVariantList kolon(const QString& column)
    {
        QVariantList out;
        Query q(firm.db(), QStringLiteral("SELECT %1 FROM KART ORDER BY KODU").arg(firm.db().dialect().quoteIdent(column)));
        q.exec();
        while (q.next()) out << q.value(0);
        return out;
    }
    // A firm that has its record and nothing else.
    void servisKaydi(const QString& versno)
    {
        // The rest of the definition is still missing here, so a test can tell by the absence of
        // KART that the run stopped before building tables.
        firm.createTables({"SERVIS"});
        firm.db().exec("INSERT INTO SERVIS (FIRMAADI, VERSNO, SURUMDEG) VALUES ('TEST', :V, '')", {{"V", versno}});
    }

    // The order matters: scope refers to firm, and sd works on the firm's database, so firm must
    // be destroyed after both.
    TempFirm firm;
    SessionScope scope{firm.db()};
    ScriptedDialogHost host;
    QTemporaryDir dir;
    std::unique_ptr<Tanim> tanim;
    std::unique_ptr<DatabaseUpgrade> sd;
    QList<DefaultDataStage> asamalar;
    // The dash means that the hook was not called. An empty string is a real answer, given for a
    // firm without a record.
    QString oncekiSurum = QStringLiteral("-");
};

using Asama = DefaultDataStage;

// Compares the new database with the dictionary table by table: the columns in the order of SIRA,
// the key in the order of INDFLDNO, and the revision table where one is asked for.
TEST_F(DatabaseUpgradeTest, EmptyDatabaseGetsTheWholeDefinition)
{
    // The complete definition replaces the small one from SetUp.
    tanim = std::make_unique<Tanim>(dir.path(), false);
    // Where the report functions live in the database, the upgrade brings them.
    firm.db().tryExec("DROP FUNCTION FIFO_OrtFiyat");
    firm.db().tryExec("DROP FUNCTION paracevir");
    ASSERT_TRUE(calistir());
    EXPECT_EQ(firm.db().scalar("SELECT paracevir('TL', 'TL', NULL, 7)").toDouble(), 7);
    // Nothing to value counts 0.
    const QVariant fifo = firm.db().scalar("SELECT FIFO_OrtFiyat('S', NULL, 'F', '', 0, 'D', NULL, NULL, '', '', 'TL')");
    EXPECT_FALSE(fifo.isNull());
    EXPECT_EQ(fifo.toDouble(), 0);

    Database sys(tanim->info());
    sys.open();
    // The fields of a view are no table.
    Query t(sys, "SELECT DOSYA, LOGDOSYA FROM YDOSYAL WHERE COALESCE(DPAR,'')<>'VIEW' ORDER BY DOSYA");
    t.exec();
    // Guards against a loop that finds nothing, and gives the number of changed tables to expect
    // further down.
    int tables = 0;
    while (t.next()) {
        ++tables;
        const QString name = t.value(0).toString();
        SCOPED_TRACE(name.toStdString());
        QStringList columns, key;
        Query c(sys, "SELECT SADI FROM YSAHA WHERE DOSYA = :D ORDER BY SIRA");
        c.bind("D", name).exec();
        while (c.next()) columns << c.value(0).toString().toUpper();
        Query k(sys, "SELECT ALANADI FROM YINDFIELD WHERE IKOD = :I ORDER BY INDFLDNO");
        // The primary key is listed under the table's name with PK_ in front, PK_KART for KART.
        k.bind("I", "PK_" + name).exec();
        while (k.next()) key << k.value(0).toString().toUpper();
        ASSERT_TRUE(firm.db().tableExists(name));
        EXPECT_EQ(firm.db().columnNames(name), columns);
        EXPECT_EQ(firm.db().primaryKey(name), key);
        // The revision table has six columns of its own, then those of the base table in the same
        // order. Its key is LOGREFNO, not the key of the base table.
        if (t.value(1).toString() == "E") {
            const QStringList logColumns = firm.db().columnNames(name + "_LOG");
            EXPECT_EQ(logColumns.mid(0, 6), (QStringList{"LOGREFNO", "LOGREFNOUST", "LOGUSER", "LOGTARIH", "LOGTIP", "LOGACIK"}));
            EXPECT_EQ(logColumns.mid(6), columns);
            EXPECT_EQ(firm.db().primaryKey(name + "_LOG"), QStringList{"LOGREFNO"});
        }
    }
    EXPECT_GT(tables, 100);
    // A revision table is rebuilt as part of its base table and isn't listed by itself, so the two
    // numbers agree.
    EXPECT_EQ(sd->DegisenTablolar.size(), tables);
    // Plain indexes come after the create statement, under their own names.
    Query ix(sys, "SELECT DOSYA, IKOD FROM YIND WHERE PK = 'F' AND FK = 'T' AND IUNIQUE = 'F'");
    ix.exec();
    while (ix.next()) {
        QStringList names;
        for (const auto& i : firm.db().indexes(ix.value(0).toString())) names << i.name;
        EXPECT_TRUE(names.contains(ix.value(1).toString().toUpper())) << ix.value(1).toString().toStdString();
    }

    EXPECT_FALSE(firm.db().tableExists("TEMPTABLE"));
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM SERVIS").toInt(), 1);
    EXPECT_EQ(servis("VERSNO"), kSurum);
    EXPECT_EQ(servis("FIRMAADI"), "TEST");
    EXPECT_EQ(servis("SURUMDEG"), "");
    EXPECT_EQ(host.texts(), QStringList{"Sürüm değişikliği işlemi tamamlandı."});
    EXPECT_EQ(asamalar, (QList<Asama>{Asama::BeforeRebuild, Asama::AfterRebuild}));
    // The hook was called, since the dash is gone, and it was given an empty version because the
    // firm had no record yet.
    EXPECT_EQ(oncekiSurum, "");

    QFile f(logPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList saved = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The file has to hold the closing message too, so it must be complete after the last line is
    // logged.
    EXPECT_EQ(saved, sd->logLines());
    EXPECT_EQ(log().first(), "Sürüm değişikliği öncesi işlemleri uygulanıyor...");
    EXPECT_EQ(log().last(), "Sürüm değişikliği işlemi tamamlandı.");
    EXPECT_TRUE(log().contains("\"KART_LOG\" dosyası oluşturuldu"));
}

TEST_F(DatabaseUpgradeTest, FirmRecordAppendedWithoutAFirmNameGetsOne)
{
    // The name in a new firm record comes from the session. With nothing there, the fixed text
    // Firma is expected.
    session().FirmaAdi.clear();
    ASSERT_TRUE(calistir());
    EXPECT_EQ(servis("FIRMAADI"), "Firma");
    EXPECT_EQ(servis("VERSNO"), kSurum);
}

TEST_F(DatabaseUpgradeTest, UnchangedDefinitionRebuildsNothing)
{
    // The direction of an index column is not a difference that counts: changing IORDER to D must
    // leave the list of changed tables empty.
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"same definition", nullptr},
        {"only the order of an index column", "UPDATE YINDFIELD SET IORDER = 'D' WHERE IKOD = 'IX_KART_FIRMA'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first run of each case has to build everything, so each case starts with an empty
        // firm, which also becomes the session's firm.
        TempFirm other;
        SessionScope s(other.db());
        sd = std::make_unique<DatabaseUpgrade>(other.db(), tanim->path, logPath(), "99");
        ASSERT_TRUE(sd->Baslat());
        if (c.change) tanim->exec(c.change);
        sd = std::make_unique<DatabaseUpgrade>(other.db(), tanim->path, logPath(), "99");
        ASSERT_TRUE(sd->Baslat());
        EXPECT_TRUE(sd->DegisenTablolar.isEmpty()) << sd->DegisenTablolar.join(',').toStdString();
        EXPECT_FALSE(log().join('\n').contains("dosyası oluşturuldu"));
        // The cases share one definition, so the change is taken back before the next.
        if (c.change) tanim->exec("UPDATE YINDFIELD SET IORDER = 'A' WHERE IKOD = 'IX_KART_FIRMA'");
    }
}

TEST_F(DatabaseUpgradeTest, ChangedTableIsRebuiltWithItsRows)
{
    // Values are carried over by column name, without regard to letter case. FIRMA renamed to
    // Firma keeps Alfa and Beta, while SEMT renamed to SEMTADI counts as one column removed and
    // another added, so its two values come back as NULL.
    const QVariantList kept{"Alfa", "Beta"};
    const QVariantList lost{QVariant(), QVariant()};
    const struct {
        const char* name;
        std::function<void(Tanim&)> change;
        QString column; // read after the rebuild
        QVariantList expected;
        QString gone; // a column the table no longer has
    } cases[] = {
        {"column added", [](Tanim& t) { t.kartaAlanEkle("NOTLAR", "V", 40, false); }, "NOTLAR", lost, ""},
        {"column removed", [](Tanim& t) { t.exec("DELETE FROM YSAHA WHERE DOSYA = 'KART' AND SADI = 'SEMT'"); },
         "FIRMA", kept, "SEMT"},
        {"column renamed in letter case only",
         [](Tanim& t) { t.exec("UPDATE YSAHA SET SADI = 'Firma' WHERE DOSYA = 'KART' AND SADI = 'FIRMA'"); }, "Firma",
         kept, ""},
        {"column renamed", [](Tanim& t) { t.exec("UPDATE YSAHA SET SADI = 'SEMTADI' WHERE DOSYA = 'KART' AND SADI = 'SEMT'"); },
         "SEMTADI", lost, "SEMT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFirm other;
        SessionScope s(other.db());
        const auto def = guncelFirma(other.db(), c.name);
        other.db().exec("INSERT INTO KART (KODU, FIRMA, SEMT) VALUES ('C1', 'Alfa', 'Kadıköy')");
        other.db().exec("INSERT INTO KART (KODU, FIRMA, SEMT) VALUES ('C2', 'Beta', 'Üsküdar')");
        c.change(*def);

        sd = std::make_unique<DatabaseUpgrade>(other.db(), def->path, logPath(), "99");
        ASSERT_TRUE(sd->Baslat());
        EXPECT_EQ(sd->DegisenTablolar, QStringList{"KART"});
        const QStringList l = log();
        // The rows travel through TEMPTABLE while the table is created anew. Both cards must be
        // counted on the way out and on the way back.
        EXPECT_TRUE(l.contains("KART -> TEMPTABLE (Kayıt Sayısı: 2)"));
        EXPECT_TRUE(l.contains("TEMPTABLE -> KART (Kayıt Sayısı: 2)"));
        EXPECT_TRUE(l.contains("\"KART\" dosyası oluşturuldu"));
        EXPECT_TRUE(l.contains("\"KART_LOG\" dosyası oluşturuldu"));

        QVariantList codes, read, firmNames;
        Query q(other.db(), QStringLiteral("SELECT KODU, FIRMA, %1 FROM KART ORDER BY KODU")
                                .arg(other.db().dialect().quoteIdent(c.column)));
        q.exec();
        while (q.next()) {
            codes << q.value(0);
            firmNames << q.value(1);
            // Drivers may return different variant types. NULL becomes an invalid QVariant, as in
            // lost, and anything else a string, so the comparison is about the value.
            read << (q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toString()));
        }
        EXPECT_EQ(codes, (QVariantList{"C1", "C2"}));
        EXPECT_EQ(firmNames, kept);
        EXPECT_EQ(read, c.expected);
        const QStringList columns = other.db().columnNames("KART");
        EXPECT_TRUE(columns.contains(c.column.toUpper()));
        if (!c.gone.isEmpty()) {
            EXPECT_FALSE(columns.contains(c.gone));
        }
        // The revision table must follow the change, or its columns would no longer match those of
        // the base table.
        EXPECT_EQ(other.db().columnNames("KART_LOG").mid(6), columns);
        EXPECT_EQ(other.db().primaryKey("KART"), QStringList{"KODU"});
        EXPECT_FALSE(other.db().tableExists("TEMPTABLE"));
    }
}

// A firm whose movements kept the special code 20 wide gets the documents' 30 everywhere the
// documents post it, with its rows; a 25-character code then fits on either engine.
TEST_F(DatabaseUpgradeTest, TheSpecialCodeOfTheDocumentsFitsEveryTableTheyPostTo)
{
    // These four are not part of the small definition and have to be named for the dictionary rows
    // to stay.
    const QStringList tablolar{"CARIHAR", "BANKAH", "KASAH", "STKFIS"};
    tanim = std::make_unique<Tanim>(dir.path(), true, tablolar);
    // The first definition is made to look like an older one: three tables have width 20, and
    // STKFIS keeps the width it was shipped with.
    tanim->exec("UPDATE YSAHA SET BOY=20 WHERE SADI='OZELKOD' AND DOSYA IN ('CARIHAR','BANKAH','KASAH')");
    ASSERT_TRUE(calistir());
    firm.db().exec("INSERT INTO CARIHAR (CREFNO, KODU, OZELKOD) VALUES (1, 'C1', 'KISA')");
    // Today's program over the same firm.
    tanim = std::make_unique<Tanim>(dir.path(), true, tablolar);
    // The firm record goes back to an older version, as if the earlier program had written it.
    firm.db().exec("UPDATE SERVIS SET VERSNO='5.1240.01'");
    ASSERT_TRUE(calistir()) << host.texts().join(" | ").toStdString();
    QStringList genislikler;
    // SQLite doesn't enforce the length of a VARCHAR, so the long inserts below would prove little
    // there. The widths are therefore read from the firm's dictionary as well.
    Query q(firm.db(), "SELECT DOSYA, BOY FROM YSAHA WHERE SADI='OZELKOD' AND DOSYA IN ('CARIHAR','BANKAH','KASAH','STKFIS') "
                       "ORDER BY DOSYA");
    q.exec();
    while (q.next()) genislikler << q.text("DOSYA").trimmed() + "|" + q.value(1).toString();
    EXPECT_EQ(genislikler, (QStringList{"BANKAH|30", "CARIHAR|30", "KASAH|30", "STKFIS|30"}));
    EXPECT_EQ(firm.db().scalar("SELECT OZELKOD FROM CARIHAR WHERE CREFNO=1").toString(), "KISA");
    // 25 characters lie between the old width of 20 and the new one of 30.
    const QString kod(25, u'K');
    firm.db().exec("INSERT INTO CARIHAR (CREFNO, KODU, OZELKOD) VALUES (2, 'C1', :K)", {{"K", kod}});
    firm.db().exec("INSERT INTO BANKAH (BREFNO, OZELKOD) VALUES (1, :K)", {{"K", kod}});
    firm.db().exec("INSERT INTO KASAH (KREFNO, OZELKOD) VALUES (1, :K)", {{"K", kod}});
    firm.db().exec("INSERT INTO STKFIS (FISNO, FISTURU, OZELKOD) VALUES (1, 'Satış', :K)", {{"K", kod}});
    for (const char* t : {"CARIHAR", "BANKAH", "KASAH", "STKFIS"})
        EXPECT_EQ(firm.db().scalar(QStringLiteral("SELECT MAX(OZELKOD) FROM %1").arg(QLatin1String(t))).toString(), kod)
            << t;
}

TEST_F(DatabaseUpgradeTest, TheRunLeavesThePlannersStatisticsOfTheTableItRebuilt)
{
    hazirla();
    tanim->kartaAlanEkle("NOTLAR", "V", 40, false);
    ASSERT_TRUE(calistir());
    ASSERT_EQ(sd->DegisenTablolar, QStringList{"KART"});
    // The rebuilt table with its two cards is known to the planner, not taken for empty.
    const char* sql = firm.db().engine() == Engine::SQLite ? "SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'KART'"
                                                           : "SELECT COUNT(*) FROM pg_stats WHERE tablename = 'kart'";
    // ANALYZE fills both of these catalogs. PostgreSQL stores an unquoted table name in lower
    // case, which is why it is asked for kart.
    EXPECT_GT(firm.db().scalar(QString::fromLatin1(sql)).toInt(), 0);
}

TEST_F(DatabaseUpgradeTest, ColumnWhoseTypeChangedKeepsItsValues)
{
    TempFirm other;
    SessionScope s(other.db());
    const auto def = guncelFirma(other.db(), "type");
    other.db().exec("INSERT INTO KART (KODU, FIRMA, SEMT) VALUES ('C1', 'Alfa', '34')");
    other.db().exec("INSERT INTO KART (KODU, FIRMA, SEMT) VALUES ('C2', 'Beta', '06')");
    // The text column becomes an integer one, so '34' must arrive as 34 and '06' as 6. PostgreSQL
    // doesn't turn text into a number by itself when rows are inserted from another table, so the
    // copy has to convert.
    def->exec("UPDATE YSAHA SET TIP = 'I', BOY = 4 WHERE DOSYA = 'KART' AND SADI = 'SEMT'");

    sd = std::make_unique<DatabaseUpgrade>(other.db(), def->path, logPath(), "99");
    ASSERT_TRUE(sd->Baslat()) << qPrintable(log().join('\n'));
    QStringList read;
    Query q(other.db(), "SELECT KODU, SEMT FROM KART ORDER BY KODU");
    q.exec();
    while (q.next()) read << q.value(0).toString() + "=" + QString::number(q.value(1).toInt());
    EXPECT_EQ(read, (QStringList{"C1=34", "C2=6"}));
}

TEST_F(DatabaseUpgradeTest, FailureInARebuildLeavesTheTableAsItWas)
{
    // The two cases fail at different points. A required column lets the table be created but
    // refuses the two rows on their way back, since they have no value for it; an unknown type
    // fails without that refused copy in the log.
    const struct {
        const char* name;
        std::function<void(Tanim&)> change;
        bool copyRefused;
    } cases[] = {
        {"required column added to a table with rows", [](Tanim& t) { t.kartaAlanEkle("ZORUNLU", "V", 10, true); }, true},
        {"column of an unknown type", [](Tanim& t) { t.kartaAlanEkle("BOZUK", "X", 10, false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFirm other;
        SessionScope s(other.db());
        const auto def = guncelFirma(other.db(), c.name);
        other.db().exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Alfa')");
        other.db().exec("INSERT INTO KART (KODU, FIRMA) VALUES ('C2', 'Beta')");
        // An older version makes it visible whether the failed run has touched VERSNO.
        other.db().exec("UPDATE SERVIS SET VERSNO = '5.1240.01'");
        const QStringList columns = other.db().columnNames("KART");
        c.change(*def);
        // The preparing run has left its own stages and closing message, which would spoil the
        // counts below.
        asamalar.clear();
        host.clear();

        sd = std::make_unique<DatabaseUpgrade>(other.db(), def->path, logPath(), "99");
        EXPECT_FALSE(sd->Baslat());
        ASSERT_EQ(host.texts().size(), 1);
        EXPECT_TRUE(host.texts().first().startsWith(kHataOnEki)) << host.texts().first().toStdString();
        EXPECT_EQ(host.lastCaption(), "Uyarı");
        // What remains after the prefix is the error itself, and the log must hold the same text
        // in its own wording.
        const QString error = host.texts().first().mid(kHataOnEki.size());
        EXPECT_TRUE(log().contains("Bir hata oluştu. Lütfen satıcınızla görüşün. ( " + error + " )"));
        EXPECT_EQ(log().join('\n').contains("TEMPTABLE -> KART /// "), c.copyRefused);

        EXPECT_EQ(other.db().columnNames("KART"), columns);
        EXPECT_EQ(other.db().primaryKey("KART"), QStringList{"KODU"});
        // The rows had already left for TEMPTABLE when the error came, so finding both cards here
        // means that the rebuild was undone as a whole.
        EXPECT_EQ(other.db().scalar("SELECT COUNT(*) FROM KART WHERE FIRMA IN ('Alfa', 'Beta')").toInt(), 2);
        EXPECT_FALSE(other.db().tableExists("TEMPTABLE"));
        // The mark E stays behind as the sign of an unfinished run, next to the old version.
        EXPECT_EQ(other.db().scalar("SELECT SURUMDEG FROM SERVIS").toString().trimmed(), "E");
        EXPECT_EQ(other.db().scalar("SELECT VERSNO FROM SERVIS").toString().trimmed(), "5.1240.01");
        EXPECT_EQ(asamalar, QList<Asama>{Asama::BeforeRebuild});
        EXPECT_TRUE(QFile::exists(logPath()));

        // Nothing is left behind that blocks the next run once the definition is right.
        def->exec("DELETE FROM YSAHA WHERE DOSYA = 'KART' AND SIRA = 999");
        // The E from the failed run doesn't stop this one. What would stop it is a leftover
        // TEMPTABLE, and the check above has shown there is none.
        sd = std::make_unique<DatabaseUpgrade>(other.db(), def->path, logPath(), "99");
        EXPECT_TRUE(sd->Baslat());
    }
}

TEST_F(DatabaseUpgradeTest, MissingDefinitionFileChangesNothing)
{
    servisKaydi("5.1240.01");
    // Removed after SetUp has copied it, so the path is valid but leads to no file.
    QFile::remove(tanim->path);
    EXPECT_FALSE(calistir());
    EXPECT_EQ(host.texts(), QStringList{"\"VXSys.db\" dosyası bulunamadı!!!"});
    EXPECT_EQ(host.lastCaption(), "Uyarı");
    // The run ends before it counts as started, and so there is no mark in SURUMDEG, no log and no
    // stage. The refusals in the next two tests come later and do leave E behind.
    EXPECT_FALSE(sd->started());
    EXPECT_EQ(servis("SURUMDEG"), "");
    EXPECT_TRUE(sd->logLines().isEmpty());
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(asamalar.isEmpty());
}

TEST_F(DatabaseUpgradeTest, DefinitionTablesMissingOrOfAnotherVersionInOneBox)
{
    servisKaydi("5.1240.01");
    // Three faults of two kinds in one run: YDOSYAL has rows of another version, YSAHA and YOKOD
    // are missing. They are collected and shown together, one line for each, instead of stopping
    // at the first.
    tanim->exec("UPDATE YDOSYAL SET VERSNO = '5.1240.01'");
    tanim->exec("DROP TABLE YSAHA");
    tanim->exec("DROP TABLE YOKOD");
    EXPECT_FALSE(calistir());
    EXPECT_EQ(host.texts(), QStringList{"YDOSYAL dosyası farklı üretimden\r\nYSAHA dosyası bulunamadı\r\n"
                                        "YOKOD dosyası bulunamadı\r\n"});
    EXPECT_EQ(host.lastCaption(), "Uyarı");
    EXPECT_TRUE(log().contains("YSAHA dosyası bulunamadı"));
    EXPECT_FALSE(firm.db().tableExists("KART"));
    EXPECT_EQ(servis("SURUMDEG"), "E");
    EXPECT_TRUE(QFile::exists(logPath()));
}

TEST_F(DatabaseUpgradeTest, LeftoverHoldingTableRefusesTheRun)
{
    servisKaydi("5.1240.01");
    // A holding table left from an earlier run may contain the rows of a table that was being
    // rebuilt. The new run must refuse to go on and must leave its row alone.
    firm.db().exec("CREATE TABLE TEMPTABLE (KODU VARCHAR(20))");
    firm.db().exec("INSERT INTO TEMPTABLE (KODU) VALUES ('C1')");
    EXPECT_FALSE(calistir());
    EXPECT_EQ(host.texts(), QStringList{"Önceki sürüm yenileme işleminde bir hata oluşmuş, işleme devam edemezsiniz."});
    EXPECT_FALSE(firm.db().tableExists("KART"));
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM TEMPTABLE").toInt(), 1);
    EXPECT_EQ(servis("SURUMDEG"), "E");
    EXPECT_EQ(servis("VERSNO"), "5.1240.01");
    // The first stage has already run when the refusal comes, and it was told the version found in
    // the firm record.
    EXPECT_EQ(asamalar, QList<Asama>{Asama::BeforeRebuild});
    EXPECT_EQ(oncekiSurum, "5.1240.01");
}

TEST_F(DatabaseUpgradeTest, ErrorAfterTheRebuildLeavesTheVersionOld)
{
    servisKaydi("5.1240.01");
    // Takes the place of the recording hook from SetUp and throws in the second stage, when the
    // tables are already built.
    defaultDataSeam().install([](Asama a, const QString&) {
        if (a == Asama::AfterRebuild) throw DbError("KULLAN yazılamadı");
    });
    // Unlike an error in the rebuild, this one leaves Baslat as an exception. calistir has stored
    // the upgrade in sd by then, so log() still shows the run that failed.
    EXPECT_THROW(calistir(), DbError);
    EXPECT_EQ(servis("VERSNO"), "5.1240.01");
    EXPECT_EQ(servis("SURUMDEG"), "E");
    // The rebuilt tables stay. The old VERSNO together with the E in SURUMDEG shows that the
    // upgrade is not finished.
    EXPECT_TRUE(firm.db().tableExists("KART"));
    EXPECT_EQ(log().last(), "KULLAN yazılamadı");
    EXPECT_TRUE(QFile::exists(logPath()));
}

TEST_F(DatabaseUpgradeTest, RevisionTableMissingRebuildsTheTableWithIt)
{
    hazirla();
    // KART itself is unchanged, but a missing revision table is enough to put KART on the list.
    // Both are then created again and the cards are kept.
    firm.db().exec("DROP TABLE KART_LOG");
    ASSERT_TRUE(calistir());
    EXPECT_EQ(sd->DegisenTablolar, QStringList{"KART"});
    EXPECT_TRUE(firm.db().tableExists("KART_LOG"));
    EXPECT_EQ(kolon("FIRMA"), (QVariantList{"Alfa", "Beta"}));
}

TEST_F(DatabaseUpgradeTest, ParametersKeepTheirValuesAcrossAnUpgrade)
{
    const QString ins = "INSERT INTO PARL (PRJKOD, PARGRP, PARSIRA, PARADI, PARKOD, PARDATA, PARTIP, PARBOY, VERSNO) "
                        "VALUES ('VX', 'GENEL', :S, :A, :K, :D, 'C', 10, '" + kSurum + "')";
    tanim->exec(ins, {{"S", "00"}, {"A", "Genel"}, {"K", "G_GENEL"}, {"D", "Genel"}});
    tanim->exec(ins, {{"S", "01"}, {"A", "Mesaj kontrolü"}, {"K", "MESAJ"}, {"D", "E"}});
    ASSERT_TRUE(calistir());
    // The firm changes two values. The one of MESAJ must survive, while the one of G_GENEL must
    // give way to the definition's text.
    firm.db().exec("UPDATE PARL SET PARDATA = 'H' WHERE PARKOD = 'MESAJ'");
    firm.db().exec("UPDATE PARL SET PARDATA = 'Başlık' WHERE PARKOD = 'G_GENEL'");
    tanim->exec("UPDATE PARL SET PARADI = 'Mesajları denetle' WHERE PARKOD = 'MESAJ'");
    tanim->exec(ins, {{"S", "02"}, {"A", "Yeni"}, {"K", "YENI"}, {"D", "X"}});
    // The firm's values have to come through two steps of one run: the rebuild of PARL through the
    // holding table, and the merge with the definition's parameters.
    tanim->alanEkle("PARL", "NOTLAR", "V", 40, false); // PARL itself is rebuilt too

    ASSERT_TRUE(calistir());
    EXPECT_EQ(sd->DegisenTablolar, QStringList{"PARL"});
    QStringList rows;
    Query q(firm.db(), "SELECT PARKOD, PARADI, PARDATA FROM PARL ORDER BY PARSIRA");
    q.exec();
    while (q.next()) rows << QStringList{q.text("PARKOD"), q.text("PARADI"), q.text("PARDATA")}.join('|');
    EXPECT_EQ(rows, (QStringList{"G_GENEL|Genel|Genel", "MESAJ|Mesajları denetle|H", "YENI|Yeni|X"}));
    EXPECT_FALSE(firm.db().tableExists("TEMPPARL"));
}

TEST_F(DatabaseUpgradeTest, ViewsOverARebuiltTableAreRecreated)
{
    // PostgreSQL refuses to drop a table while a view reads from it, so the run has to remove
    // V_KART before it rebuilds KART and create it again afterwards.
    tanim->exec("INSERT INTO YVIEW (VIEWNO, VIEWADI, VIEWKOMUT, VERSNO) VALUES "
                "(1, 'V_KART', 'select KODU, FIRMA from KART', :V)", {{"V", kSurum}});
    hazirla();
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM V_KART").toInt(), 2);
    tanim->kartaAlanEkle("NOTLAR", "V", 40, false);
    ASSERT_TRUE(calistir());
    EXPECT_EQ(sd->DegisenTablolar, QStringList{"KART"});
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM V_KART").toInt(), 2);
}

TEST_F(DatabaseUpgradeTest, ListOfChangedTablesAsTheUserLeavesIt)
{
    // The list of changed tables can be edited before the rebuild. Blanks around a name and empty
    // lines are ignored, a line that is no table name is refused before any table is created, and
    // a table unknown to the definition ends in an error. Cancelling ends the run without a
    // message.
    const struct {
        const char* name;
        bool confirmed;
        QStringList edited;
        bool finished;
        QString box; // beginning of the one message, empty when the run finishes quietly
        QStringList created, notCreated;
    } cases[] = {
        {"edited list", true, {" DOVIZ ", ""}, true, "Sürüm değişikliği işlemi tamamlandı.", {"DOVIZ"}, {"KART"}},
        {"cancelled", false, {}, false, "", {}, {"DOVIZ", "KART"}},
        {"a line that is no table name", true, {"DOVIZ; DROP TABLE SERVIS"}, false,
         kHataOnEki + "Geçersiz tablo adı: \"DOVIZ; DROP TABLE SERVIS\"", {}, {"DOVIZ"}},
        {"a table the definition does not have", true, {"YOKBOYLE"}, false, kHataOnEki, {}, {"YOKBOYLE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFirm other;
        SessionScope s(other.db());
        sd = std::make_unique<DatabaseUpgrade>(other.db(), tanim->path, logPath(), "99");
        ASSERT_TRUE(sd->Baslat());
        // With these tables gone the next run has two entries to offer, DOVIZ and KART. KART_LOG
        // doesn't appear by itself.
        other.db().exec("DROP TABLE DOVIZ");
        other.db().exec("DROP TABLE KART_LOG");
        other.db().exec("DROP TABLE KART");
        host.clear();
        asamalar.clear();

        QStringList shown;
        sd = std::make_unique<DatabaseUpgrade>(other.db(), tanim->path, logPath(), "99");
        // The upgrade passes its list by reference. It is noted first and then replaced by the
        // edited one, and the return value says whether to go on.
        sd->editChangedTables = [&](QStringList& l) {
            shown = l;
            l = c.edited;
            return c.confirmed;
        };
        EXPECT_EQ(sd->Baslat(), c.finished);
        EXPECT_EQ(shown, (QStringList{"DOVIZ", "KART"}));
        EXPECT_EQ(sd->listCancelled(), !c.confirmed);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(host.texts().isEmpty());
        } else {
            ASSERT_EQ(host.texts().size(), 1);
            EXPECT_TRUE(host.texts().first().startsWith(c.box)) << host.texts().first().toStdString();
        }
        for (const QString& t : c.created) EXPECT_TRUE(other.db().tableExists(t)) << t.toStdString();
        for (const QString& t : c.notCreated) EXPECT_FALSE(other.db().tableExists(t)) << t.toStdString();
        // The line with the second statement in it must not have been executed.
        EXPECT_TRUE(other.db().tableExists("SERVIS"));
        // Cancelling counts as an unfinished run too: the mark E stays, and the second stage isn't
        // reached.
        EXPECT_EQ(other.db().scalar("SELECT SURUMDEG FROM SERVIS").toString().trimmed(), c.finished ? "" : "E");
        EXPECT_EQ(asamalar.size(), c.finished ? 2 : 1);
    }
}

// --- The windows ----------------------------------------------------------------

TEST_F(DatabaseUpgradeTest, UpgradeWindowFollowsTheRun)
{
    enum Setup { MissingFile, Refused, Finishes };
    // After a missing file the start button stays usable, so the run can be tried again. After a
    // refusal only leaving is possible. After success the start button turns into Devam and the
    // exit button is disabled.
    const struct {
        const char* name;
        Setup setup;
        QString caption;
        bool startEnabled, exitEnabled;
        int result;
    } cases[] = {
        {"definition file missing", MissingFile, "     &Başlat     ", true, true, mrCancel},
        {"run refused", Refused, "     &Başlat     ", false, true, mrCancel},
        {"run finished", Finishes, "     &Devam     ", true, false, mrOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFirm other;
        SessionScope s(other.db());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(c.name)));
        Tanim def(dir.filePath(c.name), true);
        if (c.setup == MissingFile) QFile::remove(def.path);
        // Any table of this name makes the upgrade refuse, even an empty one.
        if (c.setup == Refused) other.db().exec("CREATE TABLE TEMPTABLE (A INTEGER)");
        host.clear();

        Tfsurumdegis f(other.db(), def.path, logPath(), "99");
        f.show();
        EXPECT_EQ(f.windowTitle(), "Sürüm Güncelleme");
        EXPECT_EQ(f.lblTableName->text(), "Lütfen işlemi başlatınız...");
        f.tbBaslat->click();
        EXPECT_EQ(host.texts().size(), 1);
        EXPECT_EQ(f.tbBaslat->text(), c.caption);
        EXPECT_EQ(f.tbBaslat->isEnabled(), c.startEnabled);
        EXPECT_EQ(f.tbCikis->isEnabled(), c.exitEnabled);
        // The window shows the same lines the upgrade has logged. With the definition file missing
        // both are empty.
        EXPECT_EQ(f.memoLog->toPlainText().split('\n', Qt::SkipEmptyParts), f.upgrade().logLines());
        if (c.setup == Finishes) {
            EXPECT_EQ(f.lblTableName->text(), "Sürüm değişikliği işlemi tamamlandı.");
            EXPECT_EQ(f.prGenelBar->value(), f.prGenelBar->maximum());
        }
        // Escape closes the window in all three cases, but the result depends on the run: mrOk
        // after success, otherwise mrCancel. sendEvent returns after the key has been handled, so
        // the checks can follow at once.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &esc);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), c.result);
    }
}

TEST(VerstableTest, ListIsEditedConfirmedOrAbandoned)
{
    ScriptedDialogHost host;
    Tfverstable f;
    // Memo2 holds the list as it was found and Memo1 the one being edited. Showing the window
    // fills Memo1 from Memo2, and tbDefault does so again, which discards the edit to KART.
    f.Memo2->setPlainText("DOVIZ\nKART");
    f.show();
    EXPECT_EQ(f.windowTitle(), "Versiyon değişikliğine uğrayan tablolar");
    EXPECT_EQ(f.Memo1->toPlainText(), "DOVIZ\nKART");
    f.Memo1->setPlainText("KART");
    f.tbDefault->click();
    EXPECT_EQ(f.Memo1->toPlainText(), "DOVIZ\nKART");

    // The reply has to be set before the click, because the question is asked and answered inside
    // it. With No the window stays open for either button.
    host.answer(mrNo);
    f.tbCikis->click();
    EXPECT_TRUE(f.isVisible());
    host.answer(mrNo);
    f.tbDevam->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(host.texts(), (QStringList{"Versiyon değişikliği işlemini kesmek istediğinize emin misiniz?",
                                         "Devam etmek istediğinize emin misiniz?"}));
    host.answer(mrYes);
    f.tbDevam->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrOk);

    // The same window is shown again to take the other way out, which ends with mrCancel.
    f.show();
    host.answer(mrYes);
    f.tbCikis->click();
    EXPECT_EQ(f.result(), mrCancel);

    QStringList list{"DOVIZ", "KART"};
    // Here the scripted reply is the result of the list window itself: mrOk makes the function
    // return true with the list unchanged, mrCancel makes it return false.
    host.answer(mrOk);
    EXPECT_TRUE(showChangedTablesList(list));
    EXPECT_EQ(list, (QStringList{"DOVIZ", "KART"}));
    host.answer(mrCancel);
    EXPECT_FALSE(showChangedTablesList(list));
}

} // namespace
