/*
 * Creates, lists, copies, edits and saves financial statement templates, and checks the result in
 * the database. A template is one MHMALIM row plus its MHMALIH lines, joined by FISNO; the kind
 * codes BL, GL and SM in FISTURU keep the sets apart. Tests seed a kind directly or by opening the
 * list window, act on the window inside a modal handler, then read the tables back as strings
 * joined with "|". Handlers and dialog answers have to be queued before the call that opens the
 * dialog. The database and the `dialogs` object are the state shared between the helpers and the
 * tests.
 */
#include "ledger/mhmalitablo.h"
#include "ledger/mhmalitablodipnot.h"
#include "core/db/query.h"
#include "ledger/mhmalitabloform.h"
#include "framework/guarded.h"
#include "framework/u4popup.h"
#include "ledger/tests/ledgerfixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

// Base fixture with the seeding, failure and read-back helpers. googletest builds a new object for
// each test, and the tests count on that fresh start: the first template they create is expected
// to get FISNO 1.
class StatementTemplates : public vx::testing::LedgerTest {
protected:
    StatementTemplates()
    {
        firm.createTables({"MHMALIM"});
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_MHMALIM'");
    }
    // The list of a kind as the user opens it, with `action` run while it is shown.
    void withList(const QString& kind, std::function<void(TfmhMalitabloListesi&)> action)
    {
        // Registered before the window is opened, because mhMalitabloListesiAc returns only after
        // the modal handler has run. That also keeps the references captured here valid.
        dialogs.onModal("TfmhMalitabloListesi", [&] {
            TfmhMalitabloListesi* l = shownMalitabloListesi();
            // An exception from the query is caught here and ends in the error box, so `action`
            // still runs, on an empty grid. The test with a failing insert relies on this.
            runGuarded([&] { l->sorguac(); }); // as the list's first show does
            action(*l);
            return int(mrOk);
        });
        mhMalitabloListesiAc(kind);
    }
    // Every insert of a template line at position `sira` (of template `fisno` when given)
    // fails from now on.
    void failLineAt(int sira, int fisno = 0)
    {
        // The leading blank lets this be glued straight behind the line number: failLineAt(50, 3)
        // gives "NEW.SIRA=50 AND NEW.FISNO=3". With fisno 0 the condition stays empty and the line
        // number alone decides, in whichever template it turns up.
        const QString also = fisno ? QStringLiteral(" AND NEW.FISNO=%1").arg(fisno) : QString();
        // A trigger body holds several statements: sent past the one-statement rule.
        auto raw = [&](const QString& sql) { ASSERT_TRUE(QSqlQuery(db().handle()).exec(sql)) << sql.toStdString(); };
        if (db().engine() == Engine::SQLite) {
            // RAISE(ABORT) undoes just the failing insert and leaves an open transaction open.
            // Rows written before it disappear only if the code under test rolls back, which is
            // what the failure tests look for.
            raw(QStringLiteral("CREATE TRIGGER engel BEFORE INSERT ON MHMALIH WHEN NEW.SIRA=%1%2 "
                                     "BEGIN SELECT RAISE(ABORT, 'engel'); END").arg(sira).arg(also));
        } else {
            // PostgreSQL keeps the body in a function, which must exist before the trigger names
            // it. RETURN NEW lets the other rows through; a BEFORE trigger that returned NULL
            // would silently drop them.
            raw(QStringLiteral("CREATE FUNCTION engel() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "IF NEW.sira = %1%2 THEN RAISE EXCEPTION 'engel'; END IF; RETURN NEW; END $$")
                          .arg(sira)
                          .arg(also));
            raw("CREATE TRIGGER engel BEFORE INSERT ON mhmalih FOR EACH ROW EXECUTE FUNCTION engel()");
        }
    }
    // Call it only after failLineAt, since DROP TRIGGER without IF EXISTS fails when there is no
    // trigger. PostgreSQL trigger names belong to a table, hence the ON clause there. The function
    // engel stays behind on PostgreSQL and does nothing without its trigger.
    void noFailure()
    {
        if (db().engine() == Engine::SQLite) db().exec("DROP TRIGGER engel");
        else db().exec("DROP TRIGGER engel ON mhmalih");
    }
    // One string per template in number order, such as "1|name|description"; a database NULL reads
    // as the word NULL.
    QStringList templates(const QString& kind)
    {
        return rows("SELECT FISNO, RAPORADI, ACIKLAMA FROM MHMALIM WHERE FISTURU=:K ORDER BY FISNO", {{"K", kind}});
    }
    // Finds the number by report name, so the name has to be unique in the test's data. The
    // summary templates differ from the detailed ones by the ending "-2".
    double fisno(const QString& name)
    {
        return value("SELECT FISNO FROM MHMALIM WHERE RAPORADI=:A", {{"A", name}}).toDouble();
    }
    // The side defaults to "Aktif" because income and cost-of-sales templates store their lines
    // under that side alone; only balance sheets have "Pasif" lines too. REFNO and FISNO are left
    // out, so the lines of two templates can be compared directly.
    QStringList lines(double no, const QString& side = "Aktif")
    {
        return rows("SELECT SIRA, SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, ISLEMTURU, HESKARAKTER, TUTARTURU, "
                    "GOSTERIM, FORMUL FROM MHMALIH WHERE FISNO=:F AND GRUPKODU=:G ORDER BY SIRA",
                    {{"F", no}, {"G", side}});
    }
    // A line as "SIRA|SATIRTURU|RAPORKODU|ACIKLAMA|HESAPKODU1|ISLEMTURU|HESKARAKTER|TUTARTURU|GOSTERIM|FORMUL".
    QString lineAt(double no, int sira)
    {
        // There is no filter on the side. Both sides of a balance sheet number their lines from 1,
        // so this lookup is unambiguous only for the income and cost-of-sales templates. value(0)
        // gives an empty string when no line matches.
        return rows("SELECT SIRA, SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, ISLEMTURU, HESKARAKTER, TUTARTURU, "
                    "GOSTERIM, FORMUL FROM MHMALIH WHERE FISNO=:F AND SIRA=:S",
                    {{"F", no}, {"S", sira}})
            .value(0);
    }
};

// Seeding happens when the query finds no template of the kind, so the test runs the query
// repeatedly and watches both the row counts and the numbers handed out.
TEST_F(StatementTemplates, OpeningAKindWithoutTemplatesCreatesItsStandardOnesOnce)
{
    withList("SM", [&](TfmhMalitabloListesi& l) {
        EXPECT_EQ(l.windowTitle(), "Mali Tablo Listesi");
        ASSERT_EQ(l.cxGrid1->rowCount(), 1);
        EXPECT_EQ(l.cxGrid1->item(0, 1)->text(), "SATIŞLARIN MALİYETİ TABLOSU");
        // Second query on the same window: it now finds a template, so nothing may be created
        // again.
        l.sorguac();
        EXPECT_EQ(l.cxGrid1->rowCount(), 1);
    });
    EXPECT_EQ(templates("SM"), QStringList{"1|SATIŞLARIN MALİYETİ TABLOSU|SATIŞLARIN MALİYETİ TABLOSU"});
    EXPECT_TRUE(templates("GL").isEmpty());
    EXPECT_TRUE(templates("BL").isEmpty());
    // All lines in the table belong to the one cost-of-sales template, so no other kind was seeded
    // along with it.
    EXPECT_EQ(count("MHMALIH"), 29);

    withList("GL", [&](TfmhMalitabloListesi& l) { EXPECT_EQ(l.cxGrid1->rowCount(), 2); });
    // The numbers go on from 1 to 2 and 3: FISNO is one sequence over all kinds, not one per kind.
    EXPECT_EQ(templates("GL"), (QStringList{"2|GELİR TABLOSU|AYRINTILI GELİR TABLOSU RAPORU",
                                            "3|GELİR TABLOSU-2|ÖZET GELİR TABLOSU RAPORU"}));
    EXPECT_EQ(templates("SM").size(), 1);

    // All of a kind deleted: the next opening creates them again with new numbers.
    withList("SM", [&](TfmhMalitabloListesi& l) {
        // Queued before the click, because the confirmation box opens and is answered inside
        // click().
        dialogs.answer(mrYes);
        l.btnIptal->click();
        EXPECT_EQ(dialogs.lastText(), "Rapor iptal edilsin mi?");
        EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
        // One row, not none: deleting queries the list again, which finds the kind empty and seeds
        // it at once.
        EXPECT_EQ(l.cxGrid1->rowCount(), 1);
    });
    // Number 4 follows the highest number in use, 3; the freed number 1 is not given out again.
    EXPECT_EQ(templates("SM"), QStringList{"4|SATIŞLARIN MALİYETİ TABLOSU|SATIŞLARIN MALİYETİ TABLOSU"});
    // Deleting the header must take its lines along, otherwise 29 rows without a template would
    // stay behind.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE FISNO=1").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE FISNO=4").toInt(), 29);
    EXPECT_EQ(templates("GL").size(), 2);
}

// The kind is matched exactly, with no trimming and no change of case, so "bl" and "BL " count as
// unknown. Such a kind is ignored without an exception.
TEST_F(StatementTemplates, AnUnknownKindCreatesNothing)
{
    for (const char* kind : {"XX", "", "bl", "BL "}) mhStandartMaliTablolariYap(kind);
    EXPECT_EQ(count("MHMALIM"), 0);
    EXPECT_EQ(count("MHMALIH"), 0);
}

// Checks the two balance sheets by totals, by sample lines and by rules that hold over all lines.
// The detailed template has one account per line; the summary can cover a range from HESAPKODU1 to
// HESAPKODU2.
TEST_F(StatementTemplates, TheBalanceSheetsCarryTheirGroupsAccountsAndRanges)
{
    withList("BL", [&](TfmhMalitabloListesi& l) { EXPECT_EQ(l.cxGrid1->rowCount(), 2); });
    EXPECT_EQ(templates("BL"), (QStringList{"1|BİLANÇO TABLOSU|AYRINTILI BİLANÇO TABLOSU RAPORU",
                                            "2|BİLANÇO TABLOSU-2|ÖZET BİLANÇO TABLOSU RAPORU"}));
    EXPECT_TRUE(templates("GL").isEmpty());
    const double ayrintili = fisno("BİLANÇO TABLOSU"), ozet = fisno("BİLANÇO TABLOSU-2");
    // The four sizes add up to 132 + 116 + 55 + 57 = 360, the total that other tests expect for
    // this kind.
    EXPECT_EQ(lines(ayrintili).size(), 132);
    EXPECT_EQ(lines(ayrintili, "Pasif").size(), 116);
    EXPECT_EQ(lines(ozet).size(), 55);
    EXPECT_EQ(lines(ozet, "Pasif").size(), 57);
    const QString rule(34, u'=');
    // "SIRA|SATIRTURU|RAPORKODU|ACIKLAMA|HESAPKODU1|HESAPKODU2|GOSTERIM" of one line.
    const auto at = [&](double no, const char* side, int sira) {
        return rows("SELECT SIRA, SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, HESAPKODU2, GOSTERIM FROM MHMALIH "
                    "WHERE FISNO=:F AND GRUPKODU=:G AND SIRA=:S",
                    {{"F", no}, {"G", side}, {"S", sira}})
            .value(0);
    };
    const struct Case {
        bool summary;
        const char* side;
        int sira;
        QString line;
    } cases[] = {
        {false, "Aktif", 1, "1|Açıklama||A K T İ F L E R|||1.Sütun"},
        {false, "Aktif", 2, "2|Grup|1|I- DÖNEN VARLIKLAR|||3.Sütun"},
        {false, "Aktif", 3, "3|Grup|1.1| A HAZIR DEĞERLER|||2.Sütun"},
        {false, "Aktif", 4, "4|Hesap|1.1.01|   01. KASA|100||1.Sütun"},
        {false, "Aktif", 31, "31|Hesap|1.4.08|   08. ŞÜPHELİ DİĞER ALACAKLAR KARŞILIĞI (-)|139||1.Sütun"},
        {false, "Aktif", 32, "32|Grup|1.6| E STOKLAR|||2.Sütun"},
        {false, "Aktif", 50, "50|Hesap|1.7.10|   10. YILLARA YAYGIN İNŞAAT VE ONARIM MALİYETLERİ|179||1.Sütun"},
        {false, "Aktif", 64, "64|Ara Toplam||DÖNEN VARLIKLAR TOPLAMI|||2.Sütun"},
        {false, "Aktif", 102, "102|Grup|2.5| E MADDİ OLMAYAN DURAN VARLIKLAR|||2.Sütun"},
        {false, "Aktif", 128, "128|Hesap|2.8.08|   08. BİRİKMİŞ AMORTİSMANLAR (-)|299||1.Sütun"},
        {false, "Aktif", 130, "130|Açıklama||" + rule + "|||1.Sütun"},
        {false, "Aktif", 131, "131|Genel Toplam||AKTİFLER TOPLAMI|||3.Sütun"},
        {false, "Aktif", 132, "132|Açıklama||" + rule + "|||1.Sütun"},
        {false, "Pasif", 1, "1|Açıklama|||||1.Sütun"},
        {false, "Pasif", 2, "2|Açıklama||P A S İ F L E R|||1.Sütun"},
        {false, "Pasif", 39, "39|Hesap|1.6.01|   01. ÖDENECEK VEGİ VE FONLAR|360||1.Sütun"},
        {false, "Pasif", 78, "78|Hesap|2.3.06|   06. KAMUYA OLAN ERTELENMİŞ VEYA TAKSİTLENDİRİLMİŞ BORÇLAR|438||1.Sütun"},
        {false, "Pasif", 108, "108|Grup|3.4| D GEÇMİŞ YILLAR KARLARI|||2.Sütun"},
        {false, "Pasif", 109, "109|Grup|3.5| E GEÇMİŞ YILLAR ZARARLARI (-)|||2.Sütun"},
        {false, "Pasif", 112, "112|Hesap|3.6.02|   02. DÖNEM NET ZARARI (-)|591||1.Sütun"},
        {false, "Pasif", 115, "115|Genel Toplam||PASİFLER TOPLAMI|||3.Sütun"},
        {true, "Aktif", 4, "4|Hesap|1.1.01|   01. HAZIR DEĞERLER TOPLAMI|100|109|Gösterilmesin"},
        {true, "Aktif", 10, "10|Hesap|1.2.01|   01. MENKUL KIYMETLER (BRÜT)|110|118|1.Sütun"},
        {true, "Aktif", 11, "11|Hesap|1.2.02|   02. MENKUL KIYMETLER DEĞER DÜŞÜKLÜĞÜ KARŞILIĞI (-)|119||1.Sütun"},
        {true, "Aktif", 25, "25|Hesap|1.4.02|   02. ŞÜPHELİ DİĞER ALACAKLAR KARŞILIĞI (-)|139|139|1.Sütun"},
        {true, "Aktif", 101, "101|Grup|2.5| E MADDİ OLMAYAN DURAN VARLIKLAR|||2.Sütun"},
        {true, "Aktif", 104, "104|Hesap|2.5.03|   03. VERİLEN AVANSLAR|269||1.Sütun"},
        {true, "Aktif", 121, "121|Hesap|2.8.01|   01. DİĞER DURAN VARLIKLAR TOPLAMI|290|299|1.Sütun"},
        {true, "Pasif", 80, "80|Hesap|2.4.01|   01. ALINAN AVANSLAR (BRÜT)|||Gösterilmesin"},
        {true, "Pasif", 111, "111|Hesap|3.6.01|   01. DÖNEM NET KARI|590||Gösterilmesin"},
        {true, "Pasif", 115, "115|Genel Toplam||PASİFLER TOPLAMI|||3.Sütun"},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT, so the trace names the template, side and line that failed.
        SCOPED_TRACE(std::string(c.summary ? "summary " : "detailed ") + c.side + " " + std::to_string(c.sira));
        EXPECT_EQ(at(c.summary ? ozet : ayrintili, c.side, c.sira), c.line);
    }
    const auto siras = [&](double no, const char* side) {
        return rows("SELECT SIRA FROM MHMALIH WHERE FISNO=:F AND GRUPKODU=:G ORDER BY SIRA", {{"F", no}, {"G", side}})
            .join(u' ');
    };
    // The summary keeps the detailed template's numbers, with gaps.
    EXPECT_EQ(siras(ozet, "Aktif"), "1 2 3 4 9 10 11 15 16 23 24 25 32 33 34 35 40 41 51 52 53 54 55 64 65 66 67 68 69 "
                                    "72 73 74 75 80 81 91 92 93 94 95 101 102 103 104 111 112 113 117 118 120 121 129 "
                                    "130 131 132");
    EXPECT_EQ(siras(ozet, "Pasif"), "1 2 3 4 5 12 13 14 15 18 19 25 26 28 29 38 39 43 44 49 50 52 53 58 59 60 61 66 67 "
                                    "72 73 79 80 81 82 84 85 87 88 91 92 93 94 95 96 97 102 103 108 109 110 111 112 113 "
                                    "114 115 116");
    // Hidden summary lines: the whole list, by side and code.
    EXPECT_EQ(rows("SELECT GRUPKODU, RAPORKODU FROM MHMALIH WHERE FISNO=:F AND GOSTERIM='Gösterilmesin' "
                   "ORDER BY GRUPKODU, SIRA", {{"F", ozet}})
                  .join(u' '),
              "Aktif|1.1.01 Aktif|1.3.01 Aktif|1.7.01 Aktif|1.8.01 Aktif|1.8.02 Aktif|1.9.01 Aktif|2.3.01 Aktif|2.7.01 "
              "Pasif|1.1.01 Pasif|1.3.01 Pasif|1.4.01 Pasif|1.5.01 Pasif|1.6.01 Pasif|1.7.01 Pasif|1.8.01 Pasif|1.9.01 "
              "Pasif|2.1.01 Pasif|2.2.01 Pasif|2.3.01 Pasif|2.4.01 Pasif|2.5.01 Pasif|2.6.01 Pasif|2.7.01 Pasif|3.2.01 "
              "Pasif|3.6.01 "
              "Pasif|3.6.02");
    // The comparison with '' is not true for NULL either, so only lines with a real second account
    // are counted: 32 ranges in the summary and none in the detailed template.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE FISNO=:F AND HESAPKODU2<>''", {{"F", ozet}}).toInt(), 32);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE FISNO=:F AND HESAPKODU2<>''", {{"F", ayrintili}}).toInt(), 0);
    // The accounts of the detailed template, each once, in the order of the groups.
    const QStringList accounts = rows("SELECT HESAPKODU1 FROM MHMALIH WHERE FISNO=:F AND SATIRTURU='Hesap' "
                                      "ORDER BY GRUPKODU, SIRA", {{"F", ayrintili}});
    EXPECT_EQ(accounts.size(), 191);
    // The set drops duplicates; the same size as the list means that no account is used twice and
    // so none would be added up twice.
    EXPECT_EQ(QSet<QString>(accounts.begin(), accounts.end()).size(), 191);
    EXPECT_EQ(accounts.filter(QRegularExpression("^5[78]")), QStringList{});
    // Every line "Eklenecek", "Bakiye", no formula; the assets side "Borç", the liabilities "Alacak".
    EXPECT_EQ(rows("SELECT DISTINCT GRUPKODU, HESKARAKTER, ISLEMTURU, TUTARTURU, FORMUL FROM MHMALIH ORDER BY GRUPKODU"),
              (QStringList{"Aktif|Borç|Eklenecek|Bakiye|", "Pasif|Alacak|Eklenecek|Bakiye|"}));
    // REFNO has to rise in the order template, side, line. Lines must therefore be inserted in
    // that order, with Aktif ahead of Pasif.
    EXPECT_EQ(rows("SELECT SIRA FROM MHMALIH ORDER BY REFNO"),
              rows("SELECT SIRA FROM MHMALIH ORDER BY FISNO, GRUPKODU, SIRA"));
}

// The texts follow the layout rules; their wording is not checked.
TEST_F(StatementTemplates, TheBalanceSheetTextsFollowTheLayout)
{
    // Seeds directly, without the list window, since only the stored texts matter here.
    mhStandartMaliTablolariYap("BL");
    Query q(db(), "SELECT SATIRTURU, RAPORKODU, ACIKLAMA FROM MHMALIH");
    q.exec();
    // An account line starts with three blanks and a two-digit number, a top group with a Roman
    // numeral and a lower group with one blank and a letter. \p{Ll} matches lower-case letters of
    // any alphabet, which covers the Turkish ones that a-z would miss.
    const QRegularExpression account("^   (\\d\\d)\\. \\S"), first("^[IV]+- \\S"), second("^ [A-J] \\S"),
        lower("\\p{Ll}");
    int n = 0;
    while (q.next()) {
        ++n;
        const QString kind = q.value(0).toString(), code = q.value(1).toString(), text = q.value(2).toString();
        SCOPED_TRACE(text.toStdString());
        // Applies to every kind of line, including headings and totals, which have no layout check
        // of their own below.
        EXPECT_FALSE(lower.match(text).hasMatch());
        if (kind == "Hesap") {
            const auto m = account.match(text);
            // Must stop the test here, because captured(1) is meaningless without a match.
            ASSERT_TRUE(m.hasMatch());
            // The item number is the last segment of the code, which starts with its group's.
            EXPECT_EQ(m.captured(1), code.section(u'.', -1));
            // Two points mean three segments. Code 1.4.08 gives the last segment "08", which must
            // be the number in "   08. ŞÜPHELİ ...".
            EXPECT_EQ(code.count(u'.'), 2);
        } else if (kind == "Grup") {
            // The point in the code tells the level: "1" belongs to "I- DÖNEN VARLIKLAR", "1.1" to
            // " A HAZIR DEĞERLER".
            EXPECT_TRUE((code.contains(u'.') ? second : first).match(text).hasMatch());
        }
    }
    // Guards against a loop that passes because it read too few rows.
    EXPECT_EQ(n, 360);
}

// Checks the footnote text stored with the templates: line ends, numbering of the items and some
// fixed passages.
TEST_F(StatementTemplates, TheFootnoteFormsHaveTheirShape)
{
    // The order of these three calls matters: it gives the balance sheets numbers 1 and 2 and the
    // income statements 3 and 4, and the queries further down ask for numbers 1 and 3.
    mhStandartMaliTablolariYap("BL");
    mhStandartMaliTablolariYap("GL");
    mhStandartMaliTablolariYap("SM");
    const struct {
        const char* kind;
        int items, lines;
    } cases[] = {{"BL", 30, 131}, {"GL", 13, 51}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QStringList notes =
            rows("SELECT DIPNOT FROM MHMALIM WHERE FISTURU=:K ORDER BY FISNO", {{"K", c.kind}});
        ASSERT_EQ(notes.size(), 2);
        // The detailed and the summary template of a kind carry the same footnote, so checking the
        // first is enough.
        EXPECT_EQ(notes[0], notes[1]);
        const QString& t = notes[0];
        EXPECT_TRUE(t.endsWith("\r\n"));
        // Equal counts of CR LF, LF and CR mean that each CR and each LF is part of a pair.
        EXPECT_EQ(t.count("\r\n"), c.lines);
        EXPECT_EQ(t.count(u'\n'), c.lines); // no bare line feed
        EXPECT_EQ(t.count(u'\r'), c.lines);
        // Cuts off the closing CR LF first; otherwise split() would return an empty element at the
        // end.
        const QStringList l = t.chopped(2).split("\r\n");
        // Items numbered 1 .. n in order, from 10 on without a blank after the point.
        QList<int> items;
        for (const QString& s : l) {
            const auto m = QRegularExpression("^(\\d+)\\.").match(s);
            if (!m.hasMatch()) continue;
            items << m.captured(1).toInt();
            // capturedLength() is the index of the character behind the point. In "1. Kayıtlı"
            // that is a blank and 1 < 10 holds; in "10.Tedavüldeki" it is "T" and 10 < 10 does
            // not, so both sides agree in either case.
            EXPECT_EQ(s.at(m.capturedLength()) == u' ', items.last() < 10) << s.toStdString();
        }
        QList<int> expected;
        for (int i = 1; i <= c.items; ++i) expected << i;
        // Comparing whole lists catches a gap, a duplicate, a wrong order and a wrong last number
        // at once.
        EXPECT_EQ(items, expected);
    }
    const QString bl = value("SELECT DIPNOT FROM MHMALIM WHERE FISTURU='BL' AND FISNO=1").toString();
    EXPECT_TRUE(bl.startsWith("1. Kayıtlı sermaye sistemini kabul etmiş bulunan ortaklıklarda kayıtlı\r\n"));
    EXPECT_TRUE(bl.endsWith("\r\n30.Bilançonun onaylanarak kesinleştiği tarih : ... / ... / ...\r\n"));
    EXPECT_TRUE(bl.contains("\r\n10.Tedavüldeki tahvil ve finansman bonolarından banka garantili"));
    EXPECT_EQ(bl.count("\r\n   Döviz Cinsi        Miktarı         TL Kuru          Toplam Tutar\r\n"), 3);
    const QString gl = value("SELECT DIPNOT FROM MHMALIM WHERE FISTURU='GL' AND FISNO=3").toString();
    EXPECT_TRUE(gl.startsWith("1. Dönemin bütün amortisman giderleri ile itfa ve tükenme payları"));
    EXPECT_TRUE(gl.contains("\r\n13.Adi ve imtiyazlı hisse senetleri için ayrı ayrı gösterilmek koşuluyla,"));
    // 13 items have 12 spaces between them.
    EXPECT_EQ(gl.count("\r\n\r\n"), 12); // items apart by an empty line
    // The cost-of-sales template has none.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIM WHERE FISTURU='SM' AND DIPNOT IS NULL").toInt(), 1);
}

// Quick look at the totals and at the less ordinary lines; the next test compares all 29.
TEST_F(StatementTemplates, TheCostOfSalesTemplateIsSeededInFull)
{
    mhStandartMaliTablolariYap("SM");
    const double no = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    const QStringList l = lines(no);
    ASSERT_EQ(l.size(), 29);
    EXPECT_TRUE(lines(no, "Pasif").isEmpty());
    const QStringList expected{
        "1|Açıklama|1|ÜRETİM MALİYETİ||Eklenecek|Borç|Bakiye|2.Sütun|",
        "3|Hesap|1.1.01|    1. DİREKT İLK MADDE VE MALZEME GİDERLERİ|710|Eklenecek|Borç|Bakiye|1.Sütun|",
        "17|Hesap|1.4.02|    2. DÖNEM SONU STOK (-)|151|Çıkarılacak|Borç|Dönem Sonu Bakiye|1.Sütun|",
        "18|Formül||    ÜRETİLEN MAMÜL MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|[1.1]+[1.2]+[1.3]+[1.4]",
        "22|Ara Toplam|| I - SATILAN MAMÜL MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|",
        "25|Hesap|2.2|    2. DÖNEM İÇİ ALIŞLAR (+)|153|Eklenecek|Borç|Dönem İçi Borç|1.Sütun|",
        "27|Formül|| II  - SATILAN TİCARİ MALLAR MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|[2]",
        "28|Hesap|3| III - SATILAN HİZMET MALİYETİ|622|Eklenecek|Borç|Bakiye|1.Sütun|",
        "29|Genel Toplam||SATIŞLARI MALİYETİ (I+II+III)||Eklenecek|Borç|Bakiye|2.Sütun|",
    };
    for (const QString& e : expected) EXPECT_TRUE(l.contains(e)) << e.toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE ISLEMTURU='Çıkarılacak'").toInt(), 3);
    // REFNO rises with SIRA.
    EXPECT_EQ(rows("SELECT SIRA FROM MHMALIH ORDER BY REFNO"), rows("SELECT SIRA FROM MHMALIH ORDER BY SIRA"));
}

// Every line of the cost-of-sales template, as the communiqué's format gives it.
TEST_F(StatementTemplates, TheCostOfSalesTemplateLineByLine)
{
    mhStandartMaliTablolariYap("SM");
    // An account does not identify a line here: 151 and 152 appear twice and 153 three times, told
    // apart by TUTARTURU (opening balance, purchases or closing balance) and by ISLEMTURU.
    const QStringList expected{
        "1|Açıklama|1|ÜRETİM MALİYETİ||Eklenecek|Borç|Bakiye|2.Sütun|",
        "2|Grup|1.1|A- DİREKT İLK MADDE VE MALZEME GİDERLERİ||Eklenecek|Borç|Bakiye|2.Sütun|",
        "3|Hesap|1.1.01|    1. DİREKT İLK MADDE VE MALZEME GİDERLERİ|710|Eklenecek|Borç|Bakiye|1.Sütun|",
        "4|Hesap|1.1.02|    2. DİREKT İLK MADDE VE MALZEME FİYAT FARKI|712|Eklenecek|Borç|Bakiye|1.Sütun|",
        "5|Hesap|1.1.03|    3. DİREKT İLK MADDE VE MALZEME MİKTAR FARKI|713|Eklenecek|Borç|Bakiye|1.Sütun|",
        "6|Grup|1.2|B- DİREKT İŞÇİLİK GİDERLERİ||Eklenecek|Borç|Bakiye|2.Sütun|",
        "7|Hesap|1.2.01|    1. DİREKT İŞÇİLİK GİDERLERİ|720|Eklenecek|Borç|Bakiye|1.Sütun|",
        "8|Hesap|1.2.02|    2. DİREKT İŞÇİLİK ÜCRET FARKLARI|722|Eklenecek|Borç|Bakiye|1.Sütun|",
        "9|Hesap|1.2.03|    3. DİREKT İŞÇİLİK SÜRE (ZAMAN) FARKLARI|723|Eklenecek|Borç|Bakiye|1.Sütun|",
        "10|Grup|1.3|C- GENEL ÜRETİM GİDERLERİ||Eklenecek|Borç|Bakiye|2.Sütun|",
        "11|Hesap|1.3.01|    1. GENEL ÜRETİM GİDERLERİ|730|Eklenecek|Borç|Bakiye|1.Sütun|",
        "12|Hesap|1.3.02|    2. GENEL ÜRETİM GİDERLERİ BÜTÇE FARKLARI|732|Eklenecek|Borç|Bakiye|1.Sütun|",
        "13|Hesap|1.3.03|    3. GENEL ÜRETİM GİDERLERİ VERİMLİLİK FARKLARI|733|Eklenecek|Borç|Bakiye|1.Sütun|",
        "14|Hesap|1.3.04|    4. GENEL ÜRETİM GİDERLERİ KAPASİTE FARKLARI|734|Eklenecek|Borç|Bakiye|1.Sütun|",
        "15|Grup|1.4|D- YARI MAMUL KULLANIMI||Eklenecek|Borç|Bakiye|2.Sütun|",
        "16|Hesap|1.4.01|    1. DÖNEM BAŞI STOK (+)|151|Eklenecek|Borç|Dönem Başı Bakiye|1.Sütun|",
        "17|Hesap|1.4.02|    2. DÖNEM SONU STOK (-)|151|Çıkarılacak|Borç|Dönem Sonu Bakiye|1.Sütun|",
        "18|Formül||    ÜRETİLEN MAMÜL MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|[1.1]+[1.2]+[1.3]+[1.4]",
        "19|Grup|1.5|E- MAMÜL STOKLARINDA DEĞİŞİM||Eklenecek|Borç|Bakiye|2.Sütun|",
        "20|Hesap|1.5.01|    1. DÖNEM BAŞI STOK (+)|152|Eklenecek|Borç|Dönem Başı Bakiye|1.Sütun|",
        "21|Hesap|1.5.02|    2. DÖNEM SONU STOK (-)|152|Çıkarılacak|Borç|Dönem Sonu Bakiye|1.Sütun|",
        "22|Ara Toplam|| I - SATILAN MAMÜL MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|",
        "23|Grup|2|TİCARİ FAALİYET||Eklenecek|Borç|Bakiye|2.Sütun|",
        "24|Hesap|2.1|    1. DÖNEM BAŞI TİCARİ MALLAR STOĞU (+)|153|Eklenecek|Borç|Dönem Başı Bakiye|1.Sütun|",
        "25|Hesap|2.2|    2. DÖNEM İÇİ ALIŞLAR (+)|153|Eklenecek|Borç|Dönem İçi Borç|1.Sütun|",
        "26|Hesap|2.3|    3. DÖNEM SONU TİCARİ MALLAR (-)|153|Çıkarılacak|Borç|Dönem Sonu Bakiye|1.Sütun|",
        "27|Formül|| II  - SATILAN TİCARİ MALLAR MALİYETİ||Eklenecek|Borç|Bakiye|1.Sütun|[2]",
        "28|Hesap|3| III - SATILAN HİZMET MALİYETİ|622|Eklenecek|Borç|Bakiye|1.Sütun|",
        "29|Genel Toplam||SATIŞLARI MALİYETİ (I+II+III)||Eklenecek|Borç|Bakiye|2.Sütun|",
    };
    // Compares the whole list, so an extra, missing or moved line fails as well as a changed one.
    EXPECT_EQ(lines(fisno("SATIŞLARIN MALİYETİ TABLOSU")), expected);
}

// Unlike the balance sheets, both income statements have the same 51 lines; the summary hides
// lines through GOSTERIM instead of leaving them out.
TEST_F(StatementTemplates, TheIncomeStatementsCarryTheirGroupsAccountsAndFormulas)
{
    mhStandartMaliTablolariYap("GL");
    const double ayrintili = fisno("GELİR TABLOSU"), ozet = fisno("GELİR TABLOSU-2");
    ASSERT_EQ(lines(ayrintili).size(), 51);
    ASSERT_EQ(lines(ozet).size(), 51);
    // An empty `summary` means that the expected summary line is derived from `detailed` by the
    // loop below.
    struct Case {
        int sira;
        QString detailed, summary;
    };
    const Case cases[] = {
        {1, "1|Grup|1|A- BRÜT SATIŞLAR||Eklenecek|Borç|Bakiye|2.Sütun|", ""},
        {2, "2|Hesap|1.01|    1. YURTİÇİ SATIŞLAR|600|Eklenecek|Borç|Alacak|1.Sütun|",
         "2|Hesap|1.01|    1. YURTİÇİ SATIŞLAR|600|Eklenecek|Borç|Alacak|Gösterilmesin|"},
        {9, "9|Formül||NET SATIŞLAR||Eklenecek|Borç|Bakiye|2.Sütun|[1]-[2]", ""},
        {15, "15|Formül||BRÜT SATIŞ KARI VEYA ZARARI||Eklenecek|Borç|Bakiye|2.Sütun|[1]-[2]-[3]",
         "15|Formül||BRÜT SATIŞ KARI VEYA ZARARI||Eklenecek|Borç|Bakiye|Gösterilmesin|[1]-[2]-[3]"},
        {30, "30|Hesap|5.09|    9. DİĞER OLAĞAN GELİR VE KARLAR|649|Eklenecek|Borç|Alacak|1.Sütun|", ""},
        {48, "48|Hesap|9.03|    3. DİĞER OLAĞANDIŞI GİDER VE ZARARLAR (-)|689|Eklenecek|Borç|Bakiye|1.Sütun|", ""},
        {50, "50|Hesap|10|K- DÖNEM KARI, VERGİ VE DİĞER YASAL YÜKÜMLÜLÜK KARŞILIKLARI (-)|691|Eklenecek|Borç|Bakiye|2.Sütun|",
         ""},
        {51, "51|Formül||DÖNEM NET KARI VEYA ZARARI||Eklenecek|Borç|Bakiye|2.Sütun|[1]-[2]-[3]-[4]+[5]-[6]-[7]+[8]-[9]-[10]",
         ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineAt(ayrintili, c.sira), c.detailed);
        QString summary = c.summary.isEmpty() ? c.detailed : c.summary;
        EXPECT_EQ(lineAt(ozet, c.sira), summary.replace("|1.Sütun|", "|Gösterilmesin|"));
    }
    // Account lines: four blanks and a one-digit item number.
    for (const QString& a : rows("SELECT ACIKLAMA FROM MHMALIH WHERE SATIRTURU='Hesap' AND RAPORKODU LIKE '%.%'"))
        EXPECT_TRUE(QRegularExpression("^    [1-9]\\. \\S").match(a).hasMatch()) << a.toStdString();
}

// Seeding a kind is all or nothing: headers and lines written before the failure must go too. A
// header left alone would make the next opening believe that the kind already exists.
TEST_F(StatementTemplates, AFailureHalfWayLeavesNoTemplateOfTheKind)
{
    // Another kind is seeded first, to show that the rollback leaves earlier data alone.
    mhStandartMaliTablolariYap("SM");
    // The summary's line 40 fails after the detailed template and 39 lines were written.
    failLineAt(40);
    EXPECT_ANY_THROW(mhStandartMaliTablolariYap("GL"));
    EXPECT_TRUE(templates("GL").isEmpty());
    EXPECT_EQ(count("MHMALIH"), 29);
    // Through the list the failure reaches the error box; the next opening tries again.
    withList("GL", [&](TfmhMalitabloListesi& l) { EXPECT_EQ(l.cxGrid1->rowCount(), 0); });
    // The window swallowed the exception, so a text in the dialogs is the evidence that the user
    // was told.
    EXPECT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(templates("GL").isEmpty());
    noFailure();
    withList("GL", [&](TfmhMalitabloListesi& l) { EXPECT_EQ(l.cxGrid1->rowCount(), 2); });
    EXPECT_EQ(templates("GL").size(), 2);
    // The cost-of-sales lines plus two income statements of 51 lines each.
    EXPECT_EQ(count("MHMALIH"), 29 + 102);
}

// The summary balance sheet's Pasif line 50 fails after the detailed template, its footnote
// and the summary's assets were written: no balance sheet is left, the other kinds stay.
TEST_F(StatementTemplates, AFailureHalfWayThroughTheBalanceSheetsLeavesNone)
{
    // Takes number 1, which makes the detailed balance sheet number 2 and the summary number 3.
    mhStandartMaliTablolariYap("SM");
    failLineAt(50, 3);
    EXPECT_ANY_THROW(mhStandartMaliTablolariYap("BL"));
    EXPECT_TRUE(templates("BL").isEmpty());
    EXPECT_EQ(count("MHMALIH"), 29);
    noFailure();
    withList("BL", [&](TfmhMalitabloListesi& l) { EXPECT_EQ(l.cxGrid1->rowCount(), 2); });
    // Once the trigger is gone a new opening writes all 360 lines, so the failed attempt left
    // nothing that blocks it.
    EXPECT_EQ(count("MHMALIH"), 29 + 360);
}

// Copies the template through the list window and compares the result with its source.
TEST_F(StatementTemplates, ACopyHasTheSameLinesWithNewNumbersAndNoFootnote)
{
    mhStandartMaliTablolariYap("SM");
    // Gives the source a footnote, as the seeded one has none; otherwise a NULL in the copy would
    // prove nothing.
    db().exec("UPDATE MHMALIM SET DIPNOT='not'");
    const double kaynak = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    withList("SM", [&](TfmhMalitabloListesi& l) {
        // Two answers are queued for one click: the name for the input box, then OK for the
        // closing message.
        dialogs.answerInput("KOPYA");
        dialogs.answer(mrOk);
        l.btnKopyala->click();
        EXPECT_EQ(dialogs.lastText(), "Kopyalama işlemi tamamlandı");
        EXPECT_EQ(l.cxGrid1->rowCount(), 2);
        // Cancelled at the name: nothing is created.
        dialogs.cancelInput();
        l.btnKopyala->click();
        dialogs.cancelInput();
        // Adding a template asks for a name as well, and cancelling there must leave the list
        // unchanged.
        l.btnEkle->click();
        EXPECT_EQ(l.cxGrid1->rowCount(), 2);
    });
    const double kopya = fisno("KOPYA");
    // The entered name fills both the report name and the description.
    EXPECT_EQ(rows("SELECT RAPORADI, ACIKLAMA, DIPNOT FROM MHMALIM WHERE FISNO=:F", {{"F", kopya}}),
              QStringList{"KOPYA|KOPYA|NULL"});
    EXPECT_EQ(lines(kopya), lines(kaynak));
    // 58 is twice 29: the copied lines got REFNO values of their own instead of sharing those of
    // the source.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM MHMALIH").toInt(), 58);
    EXPECT_EQ(count("MHMALIM"), 2);
}

// Adds access to the editor window. It inherits the helpers, while the tests of the base fixture
// are not run again for it.
class TemplateEditor : public StatementTemplates {
protected:
    // The editor of template `no` with `action` run while it is shown.
    void edit(const QString& kind, double no, std::function<void(TfmhMaliTablo&)> action)
    {
        // The handler runs while the editor is open, which is what makes dereferencing
        // shownMaliTablo() valid. After it returns, a test can look only at the database.
        dialogs.onModal("TfmhMaliTablo", [&] {
            action(*shownMaliTablo());
            return int(mrOk);
        });
        mhMaliTabloAc(kind, nullptr, no);
    }
};

// The grid does not hold line numbers; saving derives SIRA from the position of the row. Inserting
// one row therefore shifts all the lines after it.
TEST_F(TemplateEditor, ALineAddedBetweenThreeAndFourIsSavedAsFour)
{
    mhStandartMaliTablolariYap("SM");
    const double no = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    // Cuts off the leading number, since the same line is expected again under number 5.
    const QString eskiDort = lineAt(no, 4).section('|', 1);
    edit("SM", no, [&](TfmhMaliTablo& f) {
        EXPECT_EQ(f.windowTitle(), "Satışların Maliyeti Tablosu Raporu");
        EXPECT_EQ(f.sayfalar->count(), 1);
        EXPECT_EQ(f.sayfalar->tabText(0), "Satışların Maliyeti");
        EXPECT_EQ(f.aktifler->rowCount(), 29);
        f.aktifler->setCurrentCell(3, 2);
        f.btnSatirEkle->click();
        f.aktifler->item(3, 2)->setText("YENİ SATIR");
        f.RaporAdi->setText("SM YENİ");
        f.btnKaydet->click();
        EXPECT_EQ(f.aktifler->rowCount(), 30);
    });
    // The defaults of a new line; HESKARAKTER stays empty, unlike in the seeded lines.
    EXPECT_EQ(lineAt(no, 4), "4|Açıklama||YENİ SATIR||Eklenecek||Bakiye|1.Sütun|");
    EXPECT_EQ(lineAt(no, 5).section('|', 1), eskiDort);
    EXPECT_EQ(lines(no).size(), 30);
    EXPECT_EQ(rows("SELECT SIRA FROM MHMALIH ORDER BY REFNO"), rows("SELECT SIRA FROM MHMALIH ORDER BY SIRA"));
    // Saving deletes the 29 old lines and inserts all 30 anew, so the numbers start at 30. A REFNO
    // does not survive a save and must not be kept as a reference to a line.
    EXPECT_EQ(value("SELECT MIN(REFNO) FROM MHMALIH").toInt(), 30);
    // The cost-of-sales template keeps its stored footnote.
    EXPECT_EQ(rows("SELECT RAPORADI, DIPNOT FROM MHMALIM"), QStringList{"SM YENİ|NULL"});
}

// An income statement has one page of lines and a footnote page, and whatever is done there must
// be stored under "Aktif".
TEST_F(TemplateEditor, AnIncomeStatementNeverGetsPasifLines)
{
    mhStandartMaliTablolariYap("GL");
    const double no = fisno("GELİR TABLOSU");
    edit("GL", no, [&](TfmhMaliTablo& f) {
        EXPECT_EQ(f.windowTitle(), "Gelir Tablosu Raporu");
        ASSERT_EQ(f.sayfalar->count(), 2);
        EXPECT_EQ(f.sayfalar->tabText(0), "Gelir");
        EXPECT_EQ(f.sayfalar->tabText(1), "Dipnot");
        f.sayfalar->setCurrentIndex(1);
        f.btnSatirEkle->click(); // the footnote page: nothing
        f.Dipnot->setPlainText("1. not\r\n");
        f.sayfalar->setCurrentIndex(0);
        f.aktifler->setCurrentCell(0, 0);
        // The delete button asks first; without a queued yes the row would not be removed.
        dialogs.answer(mrYes);
        f.btnSatirSil->click();
        EXPECT_EQ(dialogs.lastText(), "Satır iptal edecek misiniz?");
        EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
        f.btnKaydet->click();
    });
    EXPECT_EQ(lines(no).size(), 50);
    // The group line that came first is gone, and the account line behind it moved up from 2 to 1.
    EXPECT_EQ(lineAt(no, 1).section('|', 1, 2), "Hesap|1.01");
    EXPECT_EQ(value("SELECT COUNT(*) FROM MHMALIH WHERE GRUPKODU<>'Aktif'").toInt(), 0);
    // QPlainTextEdit hands its text back with bare line feeds, so the CR LF found here has to be
    // restored on saving.
    EXPECT_EQ(value("SELECT DIPNOT FROM MHMALIM WHERE FISNO=:F", {{"F", no}}).toString(), "1. not\r\n");
    // The other template of the same kind keeps its 51 lines: a save touches only the number being
    // edited.
    EXPECT_EQ(lines(fisno("GELİR TABLOSU-2")).size(), 51);
}

// Starts from a header without lines, so both sides are filled entirely through the buttons.
TEST_F(TemplateEditor, ABalanceSheetSavesBothSidesInOrder)
{
    const double no = mhMaliTabloBaslikEkle("BL", "B", "B");
    edit("BL", no, [&](TfmhMaliTablo& f) {
        EXPECT_EQ(f.windowTitle(), "Bilanço Tablosu Raporu");
        EXPECT_EQ(f.kutuAktif->title(), "Aktif Varlıklar");
        EXPECT_EQ(f.kutuPasif->title(), "Pasif Varlıklar");
        ASSERT_EQ(f.sayfalar->count(), 3);
        // The add button works on the page being shown: two rows for the first side here, one for
        // the second after the page change.
        f.btnSatirEkle->click();
        f.btnSatirEkle->click();
        f.aktifler->item(0, 1)->setText("A1");
        f.sayfalar->setCurrentIndex(1);
        f.btnSatirEkle->click();
        f.pasifler->item(0, 1)->setText("P1");
        f.btnKaydet->click();
    });
    // Each side is numbered from 1 on its own. The second Aktif row was left without a code and is
    // saved all the same.
    EXPECT_EQ(rows("SELECT GRUPKODU, SIRA, RAPORKODU FROM MHMALIH ORDER BY GRUPKODU, SIRA"),
              (QStringList{"Aktif|1|A1", "Aktif|2|", "Pasif|1|P1"}));
}

// A side without lines takes no keys until a line is added; Down on the last line appends one
// with the new-line defaults.
TEST_F(TemplateEditor, AnEmptySideTakesNoKeysUntilItHasALine)
{
    mhStandartMaliTablolariYap("BL");
    const double no = fisno("BİLANÇO TABLOSU");
    // Empties one side behind the editor's back, leaving the header and the other 132 lines in
    // place.
    db().exec("DELETE FROM MHMALIH WHERE FISNO=:F AND GRUPKODU='Pasif'", {{"F", no}});
    edit("BL", no, [&](TfmhMaliTablo& f) {
        EXPECT_EQ(f.aktifler->rowCount(), 132);
        EXPECT_TRUE(f.duzenlenebilir(f.aktifler));
        EXPECT_FALSE(f.duzenlenebilir(f.pasifler));
        // The grid is locked by taking away its edit triggers, since there is no row that could be
        // edited.
        EXPECT_EQ(f.pasifler->editTriggers(), QAbstractItemView::NoEditTriggers);
        f.sayfalar->setCurrentIndex(1);
        QTest::keyClick(f.pasifler, Qt::Key_Down);
        EXPECT_EQ(f.pasifler->rowCount(), 0);
        f.btnSatirEkle->click();
        EXPECT_TRUE(f.duzenlenebilir(f.pasifler));
        // The row just added is both the current and the last one, so Down appends. Before, with
        // no rows at all, the same key did nothing.
        QTest::keyClick(f.pasifler, Qt::Key_Down);
        ASSERT_EQ(f.pasifler->rowCount(), 2);
        EXPECT_EQ(f.pasifler->currentRow(), 1);
        QStringList yeni;
        for (int c = 0; c < f.pasifler->columnCount(); ++c) yeni << f.pasifler->item(1, c)->text();
        // Ten columns in grid order: line type, code, description, two accounts, operation,
        // character, amount type, display and formula.
        EXPECT_EQ(yeni.join(u'|'), "Açıklama|||||Eklenecek||Bakiye|1.Sütun|");
        // Down inside the lines only moves.
        f.aktifler->setCurrentCell(0, 0);
        QTest::keyClick(f.aktifler, Qt::Key_Down);
        EXPECT_EQ(f.aktifler->rowCount(), 132);
        EXPECT_EQ(f.aktifler->currentRow(), 1);
        f.btnKaydet->click();
    });
    EXPECT_EQ(lines(no, "Pasif").size(), 2);
    EXPECT_EQ(lines(no).size(), 132);
    // The footnote, saved untouched, keeps its CR LF line ends.
    EXPECT_EQ(value("SELECT DIPNOT FROM MHMALIM WHERE FISNO=:F", {{"F", no}}).toString(), mhBilancoDipnotu());
}

// On show: the first page, and the side buttons with images 18 and 16 of the program's list.
TEST_F(TemplateEditor, TheSideButtonsTakeTheProgramsImages)
{
    QList<QPixmap> was = imgResim16();
    // imgResim16() returns the program's shared list by reference. The destructor puts the saved
    // images back on any way out of the test, including a failed ASSERT, so later tests do not see
    // the coloured ones.
    struct Restore {
        QList<QPixmap> images;
        ~Restore() { imgResim16() = images; }
    } restore{was};
    imgResim16().clear();
    // Twenty images make index 18 valid. The hue grows by 18 per image, from 0 to 342, so no two
    // are alike and a wrong index shows as a different picture.
    for (int i = 0; i < 20; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor::fromHsv(i * 18, 255, 255));
        imgResim16() << p;
    }
    mhStandartMaliTablolariYap("GL");
    dialogs.onModal("TfmhMaliTablo", [&] {
        TfmhMaliTablo& f = *shownMaliTablo();
        // Leaves the first page on purpose; only then does index 0 after show() prove that showing
        // the window resets it.
        f.sayfalar->setCurrentIndex(1);
        f.show();
        EXPECT_EQ(f.sayfalar->currentIndex(), 0);
        EXPECT_EQ(f.btnSatirEkle->icon().pixmap(16).toImage(), imgResim16()[18].toImage());
        EXPECT_EQ(f.btnSatirSil->icon().pixmap(16).toImage(), imgResim16()[16].toImage());
        f.hide();
        return int(mrOk);
    });
    mhMaliTabloAc("GL", nullptr, fisno("GELİR TABLOSU"));
}

// A save deletes and rewrites the lines and also updates the header, and all of that has to
// succeed or fail together.
TEST_F(TemplateEditor, ASaveFailingHalfWayLeavesTheTemplateAsItWas)
{
    mhStandartMaliTablolariYap("SM");
    const double no = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    // Reads all columns including REFNO. Equal rows afterwards mean that the old lines came back
    // by rollback and were not written a second time under new numbers.
    const QStringList before = rows("SELECT * FROM MHMALIH ORDER BY REFNO");
    // Line 20 fails after the delete and 19 inserts.
    failLineAt(20);
    edit("SM", no, [&](TfmhMaliTablo& f) {
        f.RaporAdi->setText("DEĞİŞTİ");
        f.aktifler->item(0, 2)->setText("DEĞİŞTİ");
        f.btnKaydet->click();
        EXPECT_EQ(f.aktifler->item(0, 2)->text(), "DEĞİŞTİ"); // the screen keeps the user's work
    });
    // Nothing is thrown out of the click; the error reaches the user as a dialog text.
    EXPECT_FALSE(dialogs.texts().isEmpty());
    EXPECT_EQ(rows("SELECT * FROM MHMALIH ORDER BY REFNO"), before);
    // The new report name was part of the same save, so it must be undone along with the lines.
    EXPECT_EQ(value("SELECT RAPORADI FROM MHMALIM").toString(), "SATIŞLARIN MALİYETİ TABLOSU");
}

// The cancel button drops unsaved work by loading the template again, and leaving the window needs
// a confirmation.
TEST_F(TemplateEditor, CancelReloadsAndExitAsks)
{
    mhStandartMaliTablolariYap("SM");
    const double no = fisno("SATIŞLARIN MALİYETİ TABLOSU");
    edit("SM", no, [&](TfmhMaliTablo& f) {
        f.btnSatirEkle->click();
        f.btnVazgec->click();
        // The added row had made it 30; the stored 29 are back.
        EXPECT_EQ(f.aktifler->rowCount(), 29);
        dialogs.answer(mrNo);
        f.btnCikis->click();
        EXPECT_EQ(dialogs.lastText(), "Çıkmak İstediğinize Emin misiniz?");
        // After a no the editor must not have been closed: it is still visible, or it has no
        // result other than zero.
        EXPECT_TRUE(f.isVisible() || !f.result());
    });
}

} // namespace
