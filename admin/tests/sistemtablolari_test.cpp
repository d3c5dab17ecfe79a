/*
 * Copies the system tables of a definition database into a scratch firm and checks which firm rows
 * are replaced, kept or merged, and that a failed copy changes nothing. The fixture opens a
 * writable copy of the definition as sys and creates empty system tables in the firm. Only sys is
 * passed to the copy routine, so the target is the firm that SessionScope makes current. The last
 * test goes on to build the views from the YVIEW rows that the copy has brought over.
 */
#include "core/sistemtablolari.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/version.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QFile>
#include <QTemporaryDir>

// Readable failures: gtest finds this through the argument's (global) namespace.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

const QString kVersion = QString::fromLatin1(kProgramVersion);

// The rights table is YETKIHM in the firm but YETKIH in the definition, so the clean-up in SetUp
// and the INSERT into sys use the shorter name.
const QStringList kSystemTables = {"YRAPHARM", "YMSG", "YIND", "YINDFIELD", "YDOSYAL", "YSAHA",
                                      "YITML",    "PARL", "YMENUSYS", "YETKIHM", "YOKOD", "YVIEW"};

// The firm's system tables and a scratch copy of the definition file to copy from.
class SistemTablolariTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("VXSys.db");
        // A failure here ends SetUp, and gtest then skips the test body, so no test reaches a null
        // sys.
        ASSERT_TRUE(QFile::copy(vx::testing::sysdefPath(), path));
        // QFile::copy carries the permissions of the source over. A read-only definition would
        // give a read-only copy, and the DELETE statements below would fail.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ConnectionInfo ci;
        ci.database = path;
        sys = std::make_unique<Database>(ci);
        sys->open();
        // The shipped rows of the data tables are not what these tests look at.
        for (const char* t : {"PARL", "YMENUSYS", "YITML", "YRAPHARM", "YOKOD", "YVIEW", "YMSG", "YETKIH"})
            sys->exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        firm.createTables(kSystemTables);
    }
    // Gives one string per row with the cells joined by a bar. NULL is written out as the word
    // NULL, so it can't pass for empty text: the cells NULL, 7 and '' become "NULL|7|".
    QStringList rows(Database& db, const QString& sql)
    {
        QStringList out;
        Query q(db, sql);
        q.exec();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }

    // The order of the members matters, since they are destroyed from the last to the first: sys
    // goes before the folder that holds its file, and scope before the firm it refers to.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> sys;
    TempFirm firm;
    SessionScope scope{firm.db()};
};

// NULL text has to arrive as '' and a NULL number as 0. In the YMENUSYS row PARENT_ID is NULL and
// SEKTOR and IMAGEINDEX are not given, which makes "5|0|0101||0".
TEST_F(SistemTablolariTest, RowsArriveWithNullsAsEmptyTextAndZero)
{
    sys->exec("INSERT INTO YMSG (PRJKOD, MSGID, MSGDIL, MSG) VALUES (NULL, 7, 'TR', NULL)");
    sys->exec("INSERT INTO YETKIH (MODUL, YETKIKODU, ACIKLAMA) VALUES ('M_CARI', 'UPD', 'Düzeltme')");
    sys->exec("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, VERSNO) VALUES (5, NULL, '0101', 'Cari', :V)", {{"V", kVersion}});
    // YMSG has a row in the definition, so this old row must be gone afterwards, while the YOKOD
    // row below survives because the definition has none.
    firm.db().exec("INSERT INTO YMSG (PRJKOD, MSGID, MSGDIL, MSG) VALUES ('VX', 1, 'TR', 'eski')");
    firm.db().exec("INSERT INTO YOKOD (FALAN, ACIKLAMA) VALUES ('KENDI', 'firmanın')");
    sys->exec("UPDATE YSAHA SET DSART = NULL, PDOSYA = NULL WHERE DOSYA = 'KART'");

    u4SistemTablolariAktar(*sys);

    EXPECT_EQ(rows(firm.db(), "SELECT PRJKOD, MSGID, MSGDIL, MSG FROM YMSG"), QStringList{"|7|TR|"});
    EXPECT_EQ(rows(firm.db(), "SELECT MODUL, YETKIKODU, ACIKLAMA FROM YETKIHM"), QStringList{"M_CARI|UPD|Düzeltme"});
    EXPECT_EQ(rows(firm.db(), "SELECT ID, PARENT_ID, MENU_SIRA, SEKTOR, IMAGEINDEX FROM YMENUSYS"),
              QStringList{"5|0|0101||0"});
    // The definition's YOKOD is empty: the firm's rows stay.
    EXPECT_EQ(rows(firm.db(), "SELECT FALAN, ACIKLAMA FROM YOKOD"), QStringList{"KENDI|firmanın"});
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM YDOSYAL WHERE DOSYA = 'KART'").toInt(), 1);
    const QString nulls = "SELECT COUNT(*) FROM YSAHA WHERE DSART IS NULL OR PDOSYA IS NULL OR PSAHA IS NULL";
    // Without a NULL in the definition, the zero expected from the firm would prove nothing.
    ASSERT_GT(sys->scalar(nulls).toInt(), 0);
    EXPECT_EQ(firm.db().scalar(nulls).toInt(), 0);
}

TEST_F(SistemTablolariTest, RevisionTablesGetTheirDictionaryRows)
{
    u4SistemTablolariAktar(*sys);

    const int logged = sys->scalar("SELECT COUNT(*) FROM YDOSYAL WHERE LOGDOSYA = 'E'").toInt();
    ASSERT_GT(logged, 0);
    // An underscore in LIKE matches any character. Escaped with the bar it stands for itself, so
    // the names counted are those that really end in _LOG.
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM YDOSYAL WHERE DOSYA LIKE '%|_LOG' ESCAPE '|'").toInt(), logged);
    // The revision table takes over the title of its base table, but its own LOGDOSYA is H, so it
    // doesn't ask for a revision table in turn.
    EXPECT_EQ(rows(firm.db(), "SELECT ADI, LOGDOSYA, RLTNDOSYA FROM YDOSYAL WHERE DOSYA = 'KART_LOG'"),
              QStringList{"Cari Kartlar|H|"});

    const QStringList fixed = {
        "1|LOGREFNO|Log Ref.No|F|8|E",           "2|LOGREFNOUST|Log Üst.Ref.No|F|8|E",
        "3|LOGUSER|Kullanıcı Adı|V|10|E",        "4|LOGTARIH|İşlem Tarihi|D|8|E",
        "5|LOGTIP|İşlem Kodu|V|1|E",             "6|LOGACIK|İşlem Açıklaması|T|16|H",
    };
    // NOTNULL is a keyword in SQLite and PostgreSQL, so as a column name it has to be quoted.
    const QString cols = QStringLiteral("SIRA, SADI, SACIK, TIP, BOY, %1").arg(firm.db().dialect().quoteIdent("NOTNULL"));
    const QStringList log = rows(firm.db(), "SELECT " + cols + " FROM YSAHA WHERE DOSYA = 'KART_LOG' ORDER BY SIRA");
    ASSERT_GT(log.size(), 6);
    EXPECT_EQ(log.mid(0, 6), fixed);
    EXPECT_EQ(rows(firm.db(), "SELECT DSART, PDOSYA, PSAHA, AUTOINC, RAPOR, FORM, LISTE FROM YSAHA "
                              "WHERE DOSYA = 'KART_LOG' AND SIRA <= 6"),
              QStringList(6, "|||H|E|E|E"));
    QStringList base;
    // The six fixed fields come first, so the fields of KART follow with SIRA raised by 6: field 1
    // of KART is field 7 of KART_LOG. The other cells must be equal.
    for (const QString& r : rows(firm.db(), "SELECT " + cols + " FROM YSAHA WHERE DOSYA = 'KART' ORDER BY SIRA")) {
        QStringList cells = r.split(u'|');
        cells[0] = QString::number(cells[0].toInt() + 6);
        base << cells.join(u'|');
    }
    EXPECT_EQ(log.mid(6), base);
}

// The rows are matched by PARKOD. MESAJ takes its new title from the definition but keeps the
// firm's H, YENI arrives with its default X, and ESKI disappears because the definition no longer
// has it. G_GENEL, with PARSIRA 00, is replaced together with its PARDATA.
TEST_F(SistemTablolariTest, ParametersKeepTheFirmsValues)
{
    const QString ins = "INSERT INTO PARL (PRJKOD, PARGRP, PARSIRA, PARADI, PARKOD, PARDATA, VERSNO) "
                        "VALUES ('VX', 'GENEL', :S, :A, :K, :D, '" + kVersion + "')";
    sys->exec(ins, {{"S", "00"}, {"A", "Genel"}, {"K", "G_GENEL"}, {"D", "Genel"}});
    sys->exec(ins, {{"S", "01"}, {"A", "Mesajları denetle"}, {"K", "MESAJ"}, {"D", "E"}});
    sys->exec(ins, {{"S", "02"}, {"A", "Yeni"}, {"K", "YENI"}, {"D", "X"}});
    const QString firmIns = "INSERT INTO PARL (PARGRP, PARSIRA, PARADI, PARKOD, PARDATA) VALUES ('GENEL', :S, :A, :K, :D)";
    firm.db().exec(firmIns, {{"S", "00"}, {"A", "Eski"}, {"K", "G_GENEL"}, {"D", "Başlık"}});
    firm.db().exec(firmIns, {{"S", "01"}, {"A", "Mesaj"}, {"K", "MESAJ"}, {"D", "H"}});
    firm.db().exec(firmIns, {{"S", "03"}, {"A", "Eski"}, {"K", "ESKI"}, {"D", "Y"}});

    u4SistemTablolariAktar(*sys);
    const QString sql = "SELECT PARKOD, PARADI, PARDATA FROM PARL ORDER BY PARSIRA";
    const QStringList after = {"G_GENEL|Genel|Genel", "MESAJ|Mesajları denetle|H", "YENI|Yeni|X"};
    EXPECT_EQ(rows(firm.db(), sql), after);
    EXPECT_FALSE(firm.db().tableExists("TEMPPARL"));

    // An empty PARL in the definition leaves the firm's parameters alone.
    firm.db().exec("UPDATE PARL SET PARDATA = 'Z' WHERE PARKOD = 'YENI'");
    sys->exec("DELETE FROM PARL");
    u4SistemTablolariAktar(*sys);
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    EXPECT_EQ(rows(firm.db(), sql), (QStringList{"G_GENEL|Genel|Genel", "MESAJ|Mesajları denetle|H", "YENI|Yeni|Z"}));
}

TEST_F(SistemTablolariTest, FailureLeavesTheSystemTablesAsTheyWere)
{
    firm.db().exec("INSERT INTO YMSG (PRJKOD, MSGID, MSGDIL, MSG) VALUES ('VX', 1, 'TR', 'eski')");
    sys->exec("INSERT INTO YMSG (PRJKOD, MSGID, MSGDIL, MSG) VALUES ('VX', 2, 'TR', 'yeni')");
    // The definition needs a row here: an empty YOKOD would leave the firm's table alone, and its
    // absence would not have to cause an error.
    sys->exec("INSERT INTO YOKOD (FALAN, ACIKLAMA, VERSNO) VALUES ('CGRUP', 'Cari grupları', :V)", {{"V", kVersion}});
    firm.db().exec("DROP TABLE YOKOD");
    const QStringList dictionary = rows(firm.db(), "SELECT DOSYA FROM YDOSYAL ORDER BY DOSYA");

    EXPECT_THROW(u4SistemTablolariAktar(*sys), DbError);
    // The YMSG row is the old one again or still, so no part of the copy outlives the error.
    EXPECT_EQ(rows(firm.db(), "SELECT MSGID, MSG FROM YMSG"), QStringList{"1|eski"});
    EXPECT_EQ(rows(firm.db(), "SELECT DOSYA FROM YDOSYAL ORDER BY DOSYA"), dictionary);
}

TEST_F(SistemTablolariTest, ViewsAreRecreatedInTheirOrder)
{
    const QString ins = "INSERT INTO YVIEW (VIEWNO, VIEWADI, VIEWKOMUT, VERSNO) VALUES (:N, :A, :K, '" + kVersion + "')";
    // V_IKI reads from V_BIR, so creating the views in any order other than that of VIEWNO would
    // fail.
    sys->exec(ins, {{"N", 1}, {"A", "V_BIR"}, {"K", "select MSGID from YMSG"}});
    sys->exec(ins, {{"N", 2}, {"A", "V_IKI"}, {"K", "select MSGID from V_BIR"}});
    sys->exec("INSERT INTO YMSG (PRJKOD, MSGID, MSGDIL, MSG) VALUES ('VX', 3, 'TR', 'üç')");
    u4SistemTablolariAktar(*sys);
    u4ViewlariOlustur();
    EXPECT_EQ(firm.db().scalar("SELECT MSGID FROM V_IKI").toInt(), 3);
    u4ViewlariOlustur(); // the second time over views that exist
    EXPECT_EQ(firm.db().scalar("SELECT MSGID FROM V_IKI").toInt(), 3);

    // A view whose new text fails stops the routine; the views stay as they were.
    dropViews(firm.db());
    EXPECT_FALSE(firm.db().tableExists("V_BIR"));
    firm.db().exec("CREATE VIEW V_BOZUK AS SELECT MSG FROM YMSG");
    // VIEWNO 0 puts this broken statement ahead of the two good ones. The copy below has to run
    // again first, because the view routine is not given sys and depends on what the firm's YVIEW
    // holds.
    sys->exec(ins, {{"N", 0}, {"A", "V_BOZUK"}, {"K", "select MSG from YMSG where"}});
    u4SistemTablolariAktar(*sys);
    EXPECT_THROW(u4ViewlariOlustur(), DbError);
    // The hand-made view still answers, so dropping it was undone or did not happen. V_BIR is
    // missing although its own text is fine.
    EXPECT_EQ(firm.db().scalar("SELECT MSG FROM V_BOZUK").toString(), "üç");
    EXPECT_FALSE(firm.db().tableExists("V_BIR"));
}

} // namespace
