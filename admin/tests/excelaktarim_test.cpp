/*
 * Tests the import of pasted spreadsheet rows into database tables, from the paste up to the form
 * that guides the user. An AktarimTablosu holds field names and cells; excelAktar() checks it
 * against the dictionary and the user's rights, asks for confirmation, and then writes by one of
 * three methods. A refused check shows its message and throws SilentAbort before writing, while a
 * failure during the writing undoes the whole transfer. Answers to dialogs are queued before the
 * call that asks for them. The templates tested here store a table name and its column names for
 * reuse.
 */
#include "admin/excel2vortaakt.h"
#include "admin/excelaktarim.h"
#include "admin/registerforms.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <ostream>

// Gives GoogleTest a readable form of a QString for its failure messages.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

// Holds the target tables together with the dictionary, rights and template tables that the import
// reads or writes.
const QStringList kTables = {"YDOSYAL", "YSAHA",  "YIND", "YINDFIELD", "NOLAR",  "KART",     "STOK",  "STOKBIRIM",
                             "STOKHAR", "EXIMPM", "EXIMPD", "KUR",     "KULLAN", "KULLANH", "YETKI", "YETKIH",
                             "SEMT",    "BACKUPJOB"};

// The tables of this program without a form are the administrator's to import.
class ImportTest : public vx::testing::BusinessTest {
protected:
    ImportTest() : BusinessTest(kTables) { scope.user(QStringLiteral("99")); }

    // The rows as a clipboard holds them: tab-separated cells, one line a row.
    static AktarimTablosu grid(const QStringList& fields, const QList<QStringList>& rows)
    {
        // The rows go through the same parser as a real paste. Names are set only afterwards, by
        // index, because the paste decides how many columns there are; fields must not be longer
        // than the widest row.
        AktarimTablosu t;
        QStringList lines;
        for (const QStringList& r : rows) lines << r.join(u'\t');
        EXPECT_TRUE(t.yapistir(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        for (int i = 0; i < fields.size(); ++i) t.alanlar[i] = fields.at(i);
        return t;
    }
    // NULL cells come back as the text "NULL" and cells are joined with "|", so a row reads like
    // "C1|Yeni Bir|NULL".
    QStringList kart() { return rows(QStringLiteral("SELECT KODU, FIRMA, TELEFON FROM KART ORDER BY KODU")); }
    void seedKart()
    {
        // Both rows carry a phone number, which shows whether a method that was not given that
        // column keeps it or loses it.
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Eski Bir"}, {"TELEFON", "111"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Eski İki"}, {"TELEFON", "222"}});
    }
    // Runs a transfer that the user confirms; the messages shown, in order.
    QStringList run(const QString& table, AktarimTablosu& t, AktarimYontemi y, bool confirm = true)
    {
        dialogs.clear();
        // Queued after the clear and before the transfer, which asks its question while it runs.
        dialogs.answer(confirm ? mrYes : mrNo);
        try {
            excelAktar(db(), table, t, y);
        } catch (const SilentAbort&) {
        }
        return dialogs.texts();
    }
};

const QString kConfirmSil = QStringLiteral(
    "Kullanılacak Yöntem :\r\n   Silerek Aktar\r\n\r\nAktarım işlemini başlatmak istediğinize emin misiniz?");

QString result(int total, int written)
{
    // The first number is the rows pasted, the second those written; they differ when a method
    // skips rows.
    return QStringLiteral("Aktarım işlemi tamamlandı\r\n\r\nToplam   : %1\r\nAktarılan : %2").arg(total).arg(written);
}

TEST(ImportGrid, PasteAndColumns)
{
    AktarimTablosu t;
    // Empty text is no paste at all.
    EXPECT_FALSE(t.yapistir(QString()));
    t.alanlar = {"KODU", "FIRMA", "TELEFON"};
    ASSERT_TRUE(t.yapistir(QStringLiteral("C1\tBir\r\n\t \t\r\nC2\tİki\r\n")));
    // The blank middle line is dropped before the width is measured, so its third cell does not
    // count: two columns remain and the name "TELEFON" goes with the third.
    EXPECT_EQ(t.alanlar, (QStringList{"KODU", "FIRMA"}));
    ASSERT_EQ(t.satirlar.size(), 2);
    EXPECT_EQ(t.satirlar.at(1), (QStringList{"C2", "İki"}));
    ASSERT_TRUE(t.yapistir(QStringLiteral("a\tb\tc\nd")));
    // A wider paste keeps the names by position and leaves the new column unnamed. The one-cell
    // row is filled up with empty cells to the common width.
    EXPECT_EQ(t.alanlar, (QStringList{"KODU", "FIRMA", ""}));
    EXPECT_EQ(t.satirlar.at(1), (QStringList{"d", "", ""}));
    ASSERT_TRUE(t.yapistir(QStringLiteral("\t\n")));
    // Even a paste of blank cells alone leaves one row, so the grid never ends up without any
    // here.
    EXPECT_EQ(t.satirlar.size(), 1);
    t.sutunEkle();
    EXPECT_EQ(t.sutunSayisi(), 3);
    t.sutunSil(0);
    t.sutunSil(0);
    t.sutunSil(0);
    // Three removals from three columns leave one: the last column stays.
    EXPECT_EQ(t.sutunSayisi(), 1);
    const QString v = QStringLiteral("X");
    // The name is always replaced; a value is passed by pointer, and here it also overwrites the
    // column's cell.
    t.sutunDuzelt(0, QStringLiteral("FIRMA"), &v);
    EXPECT_EQ(t.alanlar, QStringList{"FIRMA"});
    EXPECT_EQ(t.satirlar.first(), QStringList{"X"});
}

// Each method over existing and new codes.
TEST_F(ImportTest, TheThreeMethods)
{
    // The paste holds C1, which exists, and C3, which does not, while C2 is stored but not pasted.
    // Silerek replaces C1, so its phone is lost, and adds C3. Duzelterek changes only the pasted
    // field of C1 and skips C3. Yenileri leaves C1 alone and adds C3. C2 survives all three, so
    // Silerek deletes only the pasted keys.
    struct Case {
        AktarimYontemi method;
        QStringList kart;
        int written;
    } cases[] = {
        {AktarimYontemi::Silerek, {"C1|Yeni Bir|NULL", "C2|Eski İki|222", "C3|Yeni Üç|NULL"}, 2},
        {AktarimYontemi::Duzelterek, {"C1|Yeni Bir|111", "C2|Eski İki|222"}, 1},
        {AktarimYontemi::Yenileri, {"C1|Eski Bir|111", "C2|Eski İki|222", "C3|Yeni Üç|NULL"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(yontemAdi(c.method).toStdString());
        // Each method starts from the same two rows, whatever the one before it wrote.
        db().exec(QStringLiteral("DELETE FROM KART"));
        seedKart();
        AktarimTablosu t = grid({"KODU", "FIRMA"}, {{"C1", "Yeni Bir"}, {"C3", "Yeni Üç"}});
        const QStringList shown = run(QStringLiteral("KART"), t, c.method);
        // Two messages: the question, which names the method, and the result.
        ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown.first().contains(yontemAdi(c.method)));
        EXPECT_EQ(shown.last(), result(2, c.written));
        EXPECT_EQ(kart(), c.kart);
    }
}

// The checks, in their order, each stopping before anything is written.
TEST_F(ImportTest, ChecksRefuseBeforeWriting)
{
    seedKart();
    // Each case breaks one rule and expects that rule's message. Row numbers in messages count
    // from 1: "12,5" in the first row is a valid number, so "12x" is reported for row 2. "1.5" is
    // refused because VALOR takes whole numbers, and "1e20" because it does not fit the column.
    struct Case {
        const char* name;
        const char* table;
        QStringList fields;
        QList<QStringList> rows;
        AktarimYontemi method;
        QString message;
    } cases[] = {
        {"blank field name", "KART", {"KODU", " "}, {{"C5", "x"}}, AktarimYontemi::Yenileri, "Alan adı girilmemiş sütun var"},
        {"table not listed", "TABLOYOK", {"KODU"}, {{"C5"}}, AktarimYontemi::Yenileri, "\"TABLOYOK\" dosyası tanımlı değil."},
        {"unknown column", "KART", {"KODU", "FIRMA); DROP TABLE KART; --"}, {{"C5", "x"}}, AktarimYontemi::Yenileri,
         "\"FIRMA); DROP TABLE KART; --\" alanı \"KART\" dosyasında tanımlı değil."},
        {"no key column", "KART", {"FIRMA"}, {{"x"}}, AktarimYontemi::Yenileri,
         "\"KODU\" anahtar alanı bulunamadı. Lütfen Excel'den bu alanla birlikte kopyalayınız"},
        {"keys only for update", "KART", {"KODU"}, {{"C1"}}, AktarimYontemi::Duzelterek,
         "Düzelterek aktarma işleminde anahtar alanlar haricinde en az 1 sütun daha olmalı"},
        {"bad number", "KART", {"KODU", "RISKLIMITI"}, {{"C5", "12,5"}, {"C6", "12x"}}, AktarimYontemi::Yenileri,
         "2. satırdaki \"RISKLIMITI\" alanının değeri (12x) geçerli bir sayı değil."},
        {"bad integer", "KART", {"KODU", "VALOR"}, {{"C5", "1.5"}}, AktarimYontemi::Yenileri,
         "1. satırdaki \"VALOR\" alanının değeri (1.5) geçerli bir sayı değil."},
        {"bad date", "KART", {"KODU", "DOGTAR"}, {{"C5", "abc"}}, AktarimYontemi::Silerek,
         "1. satırdaki \"DOGTAR\" alanının değeri (abc) geçerli bir tarih değil."},
        {"integer beyond its column", "KART", {"KODU", "VALOR"}, {{"C5", "1e20"}}, AktarimYontemi::Yenileri,
         "1. satırdaki \"VALOR\" alanının değeri (1e20) geçerli bir sayı değil."},
        {"dots that are no groups", "KART", {"KODU", "RISKLIMITI"}, {{"C5", "12.34.56"}}, AktarimYontemi::Yenileri,
         "1. satırdaki \"RISKLIMITI\" alanının değeri (12.34.56) geçerli bir sayı değil."},
        {"not finite", "KART", {"KODU", "RISKLIMITI"}, {{"C5", "inf"}}, AktarimYontemi::Yenileri,
         "1. satırdaki \"RISKLIMITI\" alanının değeri (inf) geçerli bir sayı değil."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AktarimTablosu t = grid(c.fields, c.rows);
        dialogs.clear();
        EXPECT_THROW(excelAktar(db(), QString::fromLatin1(c.table), t, c.method), SilentAbort);
        // The refusal is the only text, so the user has not even been asked to confirm.
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        // Compared after every case; the date case uses Silerek, so this also shows that values
        // are checked before the old rows are deleted.
        EXPECT_EQ(kart(), (QStringList{"C1|Eski Bir|111", "C2|Eski İki|222"}));
    }
    // No key list for the table.
    db().exec(QStringLiteral("DELETE FROM YIND WHERE DOSYA='KART'"));
    // Done after the loop, as the cases above need KART's key list. Without it even a paste
    // holding just the key column is refused.
    AktarimTablosu t = grid({"KODU"}, {{"C5"}});
    dialogs.clear();
    EXPECT_THROW(excelAktar(db(), QStringLiteral("KART"), t, AktarimYontemi::Yenileri), SilentAbort);
    EXPECT_EQ(dialogs.lastText(),
              "\"KART\" dosyasına ait anahtar alan listesi bulunamadı. Lütfen satıcınızla görüşünüz.");
}

// The system tables are closed to everyone; another table needs its form's module and
// "INS" rights, and one without a known form is only the administrator's.
TEST_F(ImportTest, SystemTablesAndRightsRefused)
{
    // Links the code tables to their forms, so SEMT is governed by the rights of its module. KART
    // stays without such a link here and is left to the administrator.
    registerCodeTableForms();
    insert("KULLAN", {{"KNO", "99"}, {"ADI", "Yönetici"}, {"SIFRE", "AA"}});
    // Empties both rights tables first, so nothing carries over from the previous case. An empty
    // string means no row is written at all, which differs from a row that says "H".
    const auto semtRight = [this](const char* module, const char* sub) {
        db().exec(QStringLiteral("DELETE FROM YETKI"));
        db().exec(QStringLiteral("DELETE FROM YETKIH"));
        if (*module) insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_TNM_SEMT"}, {"YETKI", module}});
        if (*sub) insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_TNM_SEMT"}, {"YETKIKODU", "INS"}, {"YETKI", sub}});
    };
    const QString closed = QStringLiteral("\" dosyasına Excel'den aktarım yapılamaz.");
    const QString noRight = QStringLiteral("\" dosyasına kayıt ekleme yetkiniz yok.");
    // Being the administrator, user 99, does not open the system tables. "yetki" in small letters
    // is recognised too, and the message repeats it as typed. For SEMT, user 7 needs the module
    // right; a missing INS row does not stand in the way, but one with "H" does.
    struct Case {
        const char* user;
        const char* table;
        QStringList fields;
        QStringList row;
        const char* module; // the user's YETKI and INS rows for M_TNM_SEMT
        const char* sub;
        QString message; // empty: written
    } cases[] = {
        {"99", "KULLAN", {"KNO", "SIFRE"}, {"99", "BB"}, "", "", "\"KULLAN" + closed},
        {"99", "KULLANH", {"KNO", "YETKIKODU"}, {"7", "Y1"}, "", "", "\"KULLANH" + closed},
        {"7", "yetki", {"KNO", "MODUL", "YETKI"}, {"7", "M_X", "E"}, "", "", "\"yetki" + closed},
        {"99", "BACKUPJOB", {"BCKNAME"}, {"X"}, "", "", "\"BACKUPJOB" + closed},
        {"99", "YDOSYAL", {"DOSYA"}, {"X"}, "", "", "\"YDOSYAL" + closed},
        {"7", "KART", {"KODU", "FIRMA"}, {"C9", "Yeni"}, "E", "", "\"KART" + noRight},
        {"7", "SEMT", {"SEMT", "SEHIR"}, {"S1", "Merkez"}, "", "", "\"SEMT" + noRight},
        {"7", "SEMT", {"SEMT", "SEHIR"}, {"S1", "Merkez"}, "E", "H", "\"SEMT" + noRight},
        {"7", "SEMT", {"SEMT", "SEHIR"}, {"S1", "Merkez"}, "E", "", QString()},
        {"99", "KART", {"KODU", "FIRMA"}, {"C9", "Yeni"}, "", "", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.table);
        scope.user(QString::fromLatin1(c.user));
        semtRight(c.module, c.sub);
        // A copy of the user rows from before the transfer. Silerek is the harshest method to try,
        // since it would delete as well as insert.
        const QStringList before = rows(QStringLiteral("SELECT KNO, SIFRE FROM KULLAN"));
        AktarimTablosu t = grid(c.fields, {c.row});
        const QStringList shown = run(QString::fromLatin1(c.table), t, AktarimYontemi::Silerek);
        if (c.message.isEmpty()) {
            // Only the last text is compared, because the confirmation question comes before the
            // result.
            EXPECT_EQ(shown.last(), result(1, 1));
        } else {
            // The whole list is compared, so a refused import must not have asked for confirmation
            // either.
            EXPECT_EQ(shown, QStringList{c.message});
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT KNO, SIFRE FROM KULLAN")), before);
    }
    EXPECT_EQ(count(QStringLiteral("KULLANH")), 0);
    // The last case cleared this table and granted nothing, so a row found here could only come
    // from an import.
    EXPECT_EQ(count(QStringLiteral("YETKIH")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT SEMT, SEHIR FROM SEMT")), QStringList{"S1|Merkez"});

    // The form offers only the tables the user may import into.
    semtRight("E", "");
    scope.user(QStringLiteral("7"));
    // KART is absent for user 7 although it can be imported, because it is open to the
    // administrator alone.
    EXPECT_EQ(aktarimTablolari(db()), QStringList{"SEMT"});
    scope.user(QStringLiteral("99"));
    const QStringList all = aktarimTablolari(db());
    EXPECT_TRUE(all.contains("KART") && all.contains("SEMT"));
    // The system tables are missing from the administrator's list as well, in line with their
    // refusal above.
    for (const char* t : {"KULLAN", "KULLANH", "YETKI", "YETKIH", "BACKUPJOB", "YDOSYAL", "YSAHA", "NOLAR"})
        EXPECT_FALSE(all.contains(QString::fromLatin1(t))) << t;
}

TEST_F(ImportTest, ValuesAreCutNormalisedAndDefaulted)
{
    // One row passes through each kind of conversion: a text longer than its column, a phone
    // number with separators, a grouped decimal number, a whole number, a date and an empty date.
    AktarimTablosu t = grid({"KODU", "FIRMA", "TELEFON", "RISKLIMITI", "VALOR", "DOGTAR", "RECINSTAR"},
                            {{"C7", QString(120, u'A'), "0212/555-12-34", "1.234,5", "30", "19.12.2026", ""}});
    const QStringList shown = run(QStringLiteral("KART"), t, AktarimYontemi::Yenileri);
    EXPECT_EQ(shown.last(), result(1, 1));
    // The 120 letters are cut to the 100 that fit, slashes and dashes in the phone number become
    // spaces, and "1.234,5" is stored as 1234.5.
    EXPECT_EQ(rows(QStringLiteral("SELECT FIRMA, TELEFON, RISKLIMITI, VALOR FROM KART")),
              QStringList{QString(100, u'A') + "|0212 555 12 34|1234.5|30"});
    const QDateTime birth = db().scalar(QStringLiteral("SELECT DOGTAR FROM KART")).toDateTime();
    EXPECT_EQ(birth.date(), QDate(2026, 12, 19));
    // An empty date cell takes today's date, as before.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT RECINSTAR FROM KART")).toDateTime().date(), QDate::currentDate());
}

TEST_F(ImportTest, NumbersAndDatesAreReadAsTheUserMeansThem)
{
    // The dot is read by what surrounds it: "36.75" has two digits after it and is a decimal,
    // while "1.234" in a whole number column is a thousands group and gives 1234. The year 75 is
    // taken as 1975.
    AktarimTablosu t = grid({"KODU", "RISKLIMITI", "VALOR", "DOGTAR"}, {{"C8", "36.75", "1.234", "01.01.75"}});
    run(QStringLiteral("KART"), t, AktarimYontemi::Yenileri);
    EXPECT_EQ(rows(QStringLiteral("SELECT RISKLIMITI, VALOR FROM KART WHERE KODU='C8'")), QStringList{"36.75|1234"});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DOGTAR FROM KART WHERE KODU='C8'")).toDateTime().date(), QDate(1975, 1, 1));
}

// A row the database refuses undoes the rows before it.
TEST_F(ImportTest, AFailureMidwayLeavesNoRow)
{
    seedKart();
    // The zero character makes the third row fail. By then C1 has been replaced and C3 added, so
    // there is work to undo.
    AktarimTablosu t = grid({"KODU", "FIRMA"}, {{"C1", "Yeni Bir"}, {"C3", "Üç"}, {"C4", QStringLiteral("Dört") + QChar(0)}});
    dialogs.answer(mrYes);
    int started = 0, finished = 0;
    // Of the observer's three callbacks the middle one is left empty, so a caller need not supply
    // them all.
    AktarimIzleyici izleyici{[&](int) { ++started; }, {}, [&] { ++finished; }};
    EXPECT_THROW(excelAktar(db(), QStringLiteral("KART"), t, AktarimYontemi::Silerek, izleyici), std::exception);
    EXPECT_EQ(started, 1);
    // The closing callback runs on failure too; a form that opened its progress panel at the start
    // relies on that to hide it.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(db().inTransaction());
    // Back to the old names and phones, so the deletion was undone together with the inserts.
    EXPECT_EQ(kart(), (QStringList{"C1|Eski Bir|111", "C2|Eski İki|222"}));
    // The question is the only message from the transfer itself: no result is announced, and the
    // error goes to the caller.
    EXPECT_EQ(dialogs.texts(), QStringList{kConfirmSil});
}

TEST_F(ImportTest, NoAnswerNoTransfer)
{
    AktarimTablosu t = grid({"KODU"}, {{"C9"}});
    // The question is the one message; after a "no" there is neither a result nor an error.
    EXPECT_EQ(run(QStringLiteral("KART"), t, AktarimYontemi::Yenileri, false).size(), 1);
    EXPECT_TRUE(kart().isEmpty());
}

// Required columns: appended with the stock defaults, then the transfer goes on; units and
// opening movements for the items.
TEST_F(ImportTest, StockRequiredColumnsUnitsAndOpeningMovements)
{
    // Marks three STOK fields as required in the dictionary. The column name is quoted through the
    // dialect, since NOTNULL is an operator in some SQL dialects.
    db().exec(QStringLiteral("UPDATE YSAHA SET %1='E' WHERE DOSYA='STOK' AND SADI IN ('BIRIM','GIRPCNS','CINSI')")
                  .arg(db().dialect().quoteIdent(QStringLiteral("NOTNULL"))));
    // This depot has to turn up in the opening movements below.
    param(QStringLiteral("STK_DEPO"), QStringLiteral("D01"));
    // Buying and selling rates differ, so the amounts below show which of them is used.
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", vx::testing::day(2024, 3, 15)}, {"ALIS", 30.0}, {"SATIS", 32.0}});
    // CINSI is pasted, but BIRIM and GIRPCNS are required and absent. S2 has a zero balance on
    // purpose.
    AktarimTablosu t = grid({"STOKKOD", "CINSI", "GIRFIYAT", "STOKBAKIYE"},
                            {{"S1", "Vida", "2", "10"}, {"S2", "Somun", "3", "0"}, {"S3", "Pul", "5", "4"}});
    dialogs.clear();
    // The transfer stops, yet the grid passed in has been changed: the added columns stay in it
    // for the user to fill before trying again.
    EXPECT_THROW(excelAktar(db(), QStringLiteral("STOK"), t, AktarimYontemi::Yenileri), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bazı zorunlu alanlar eklendi, lütfen değer atayınız"});
    ASSERT_EQ(t.alanlar, (QStringList{"STOKKOD", "CINSI", "GIRFIYAT", "STOKBAKIYE", "BIRIM", "GIRPCNS"}));
    // Every row gets the defaults, here checked on the last one.
    EXPECT_EQ(t.satirlar.at(2).mid(4), (QStringList{"ADET", "L"}));
    EXPECT_EQ(count(QStringLiteral("STOK")), 0);
    // Stands for the user's corrections between the two attempts: S1 is priced in TL, S3 in D and
    // by the KUTU.
    t.satirlar[0][5] = QStringLiteral("TL");
    t.satirlar[2][5] = QStringLiteral("D");
    t.satirlar[2][4] = QStringLiteral("KUTU");

    const QStringList shown = run(QStringLiteral("STOK"), t, AktarimYontemi::Yenileri);
    EXPECT_EQ(shown.last(), result(3, 3));
    // Each new item gets its own unit with factor 1, S2 included, even though it has no opening
    // balance.
    EXPECT_EQ(rows(QStringLiteral("SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM ORDER BY STOKKOD")),
              (QStringList{"S1|ADET|1", "S2|ADET|1", "S3|KUTU|1"}));
    // Only items with a balance get a movement, so S2 is missing. S1 is 10 x 2 = 20 at rate 1. S3
    // is 4 x 5 = 20 in D, and at the selling rate of 32 that makes 640 in TL.
    EXPECT_EQ(rows(QStringLiteral("SELECT STOKKOD, MD, FISNO, FISTURU, GC, KAYNAK, DEPOKOD, BIRIM, BCARPAN, MIKTAR, FIYAT,"
                                  " TUTAR, TUTARTL, DOVKUR, DOVKOD, ACIKLAMA, REFNOK FROM STOKHAR ORDER BY STOKKOD")),
              (QStringList{"S1|M|0|Alış|G|S|D01|ADET|1|10|2|20|20|1|TL|Data Aktarım|0",
                           "S3|M|0|Alış|G|S|D01|KUTU|1|4|5|20|640|32|D|Data Aktarım|0"}));
    // The two movements must not share a reference number.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR")).toInt(), 2);
    // The movement carries the same day as the rate stored above.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TARIH FROM STOKHAR WHERE STOKKOD='S1'")).toDateTime().date(),
              QDate(2024, 3, 15));

    // A required column left blank in the first row.
    AktarimTablosu blank = grid({"STOKKOD", "CINSI", "BIRIM", "GIRPCNS"}, {{"S9", "", "ADET", "TL"}});
    // Here the required column is present, so nothing is added; CINSI is empty in the row, and
    // that alone stops the transfer.
    dialogs.clear();
    EXPECT_THROW(excelAktar(db(), QStringLiteral("STOK"), blank, AktarimYontemi::Yenileri), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bazı zorunlu alanlar için değer atanmamış"});

    // The balance column has no place in an update.
    AktarimTablosu update = grid({"STOKKOD", "CINSI", "STOKBAKIYE"}, {{"S1", "Vida 2", "5"}});
    dialogs.clear();
    dialogs.answer(mrYes);
    EXPECT_THROW(excelAktar(db(), QStringLiteral("STOK"), update, AktarimYontemi::Duzelterek), SilentAbort);
    // An answer is queued and only the last text compared, so this holds whether or not the
    // question came first.
    EXPECT_EQ(dialogs.lastText(), "STOKBAKIYE alanını kaldırınız.");
    // The update was refused as a whole: the new CINSI in the same row was not written either.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CINSI FROM STOK WHERE STOKKOD='S1'")).toString(), "Vida");
}

TEST_F(ImportTest, TemplatesSavedReplacedLoadedDeleted)
{
    AktarimTablosu t = grid({"KODU", "FIRMA", "TELEFON"}, {{"C1", "x", "y"}});
    QString name;
    dialogs.answerInput(QStringLiteral("Cariler"));
    // The name typed in the input dialog comes back through the last argument and is used for the
    // lookups below.
    ASSERT_TRUE(sablonKaydet(db(), QStringLiteral("KART"), t, name));
    EXPECT_EQ(name, "Cariler");
    EXPECT_EQ(dialogs.lastText(), "Şablon Kaydedildi");
    // The columns come back in the order in which they were saved.
    EXPECT_EQ(sablonAlanlari(db(), name), (QStringList{"KODU", "FIRMA", "TELEFON"}));
    EXPECT_EQ(sablonDosyasi(db(), name), "KART");

    // Same name: replaced when the user agrees, kept when not.
    t.alanlar = {"TELEFON", "KODU"};
    // Fewer columns in another order, so a replacement can be told from a merge.
    t.satirlar = {{"1", "2"}};
    dialogs.answerInput(QStringLiteral("Cariler"));
    dialogs.answer(mrNo);
    EXPECT_FALSE(sablonKaydet(db(), QStringLiteral("KART"), t, name));
    EXPECT_EQ(dialogs.lastText(), "Şablon kaydedilemedi.");
    // After "no" the three stored columns are untouched.
    EXPECT_EQ(sablonAlanlari(db(), name).size(), 3);
    dialogs.answerInput(QStringLiteral("Cariler"));
    dialogs.answer(mrYes);
    ASSERT_TRUE(sablonKaydet(db(), QStringLiteral("KART"), t, name));
    EXPECT_EQ(sablonAlanlari(db(), name), (QStringList{"TELEFON", "KODU"}));
    // The header was reused or replaced, not doubled, and no column of the former three is left
    // over.
    EXPECT_EQ(count(QStringLiteral("EXIMPM")), 1);
    EXPECT_EQ(count(QStringLiteral("EXIMPD")), 2);

    // A blank name, a column without a field, and a write that fails.
    dialogs.answerInput(QStringLiteral("  "));
    // Spaces alone count as no name; the function reports that by its result and a message, not by
    // an exception.
    EXPECT_FALSE(sablonKaydet(db(), QStringLiteral("KART"), t, name));
    EXPECT_EQ(dialogs.lastText(), "Şablon kaydedilemedi.");
    AktarimTablosu unnamed;
    dialogs.clear();
    // A fresh grid has a column without a name. That is refused by the same check as in the
    // transfer, so it throws instead of returning false.
    EXPECT_THROW(sablonKaydet(db(), QStringLiteral("KART"), unnamed, name), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Alan adı girilmemiş sütun var"});
    // The zero character in the second field name makes the write fail after the template has been
    // begun.
    AktarimTablosu bad = grid({"KODU", QStringLiteral("FI") + QChar(0)}, {{"a", "b"}});
    dialogs.answerInput(QStringLiteral("Bozuk"));
    EXPECT_FALSE(sablonKaydet(db(), QStringLiteral("KART"), bad, name));
    EXPECT_EQ(dialogs.lastText(), "Şablon kaydedilemedi.");
    // Neither a header nor a column of the failed template remains.
    EXPECT_EQ(sablonAdlari(db()), QStringList{"Cariler"});
    EXPECT_EQ(count(QStringLiteral("EXIMPD")), 2);

    // Deleted after the question; a name that is not there.
    dialogs.answer(mrYes);
    EXPECT_FALSE(sablonSil(db(), QStringLiteral("Yok")));
    EXPECT_EQ(dialogs.lastText(), "Şablon silinemedi.");
    dialogs.answer(mrNo);
    // Refusing the question counts as not deleted, so the result is false here too.
    EXPECT_FALSE(sablonSil(db(), QStringLiteral("Cariler")));
    dialogs.answer(mrYes);
    EXPECT_TRUE(sablonSil(db(), QStringLiteral("Cariler")));
    EXPECT_EQ(count(QStringLiteral("EXIMPM")), 0);
    // The columns are deleted with their header, leaving none without a template.
    EXPECT_EQ(count(QStringLiteral("EXIMPD")), 0);
}

// The form: "Devam" with a template, the paste, the transfer with its progress panel.
TEST_F(ImportTest, TheFormPagesPasteAndTransfer)
{
    Tfexcel2vortaakt form;
    // The handler is called directly, as the form is never actually shown in this test.
    form.FormShow();
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabGiris);
    dialogs.clear();
    form.ToolButton3Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Şablon boş geçilemez."});

    // These rows are written after the first FormShow(), so it is called again below to load the
    // new template into the list.
    db().exec(QStringLiteral("INSERT INTO EXIMPM (MREFNO, DOSYA, BASLIK) VALUES (1, 'KART', 'Cari')"));
    db().exec(QStringLiteral("INSERT INTO EXIMPD (REFNO, MREFNO, SADI) VALUES (5, 1, 'KODU')"));
    db().exec(QStringLiteral("INSERT INTO EXIMPD (REFNO, MREFNO, SADI) VALUES (7, 1, 'FIRMA')"));
    form.FormShow();
    form.MevcutSablon->setCurrentText(QStringLiteral("Cari"));
    // Choosing a template also sets the target table, taken from the template's stored row.
    EXPECT_EQ(form.Dosya, "KART");
    form.ToolButton3Click();
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabAktarim);
    EXPECT_EQ(form.SablonAdi, "Cari");
    // The template's two fields become the columns, in the order of their numbers 5 and 7.
    ASSERT_EQ(form.sg1->columnCount(), 2);
    EXPECT_EQ(form.sg1->horizontalHeaderItem(1)->text(), "FIRMA");

    dialogs.clear();
    // The text is handed over as an argument, so the test does not depend on the system clipboard.
    form.Yapistir(QString());
    EXPECT_EQ(dialogs.texts(), QStringList{"Panoda veri yok"});
    form.Yapistir(QStringLiteral("C1\tBir\nC2\tİki\n"));
    ASSERT_EQ(form.sg1->rowCount(), 2);
    // Edited in the grid widget, not in the data behind it; the row read from KART below shows
    // that the change reaches the transfer.
    form.sg1->item(1, 1)->setText(QStringLiteral("İki Düzeltildi"));
    form.rbYeniler->setChecked(true);
    dialogs.clear();
    dialogs.answer(mrYes);
    form.btnAktarClick();
    // isVisibleTo() asks whether the panel would show if the form did. isVisible() would be false
    // anyway, since the form is not on screen.
    EXPECT_FALSE(form.pnlIlerleme->isVisibleTo(&form));
    // With two rows the bar's range ends at 3 and its value stops at 2.
    EXPECT_EQ(form.ProgressBar1->maximum(), 3);
    EXPECT_EQ(form.ProgressBar1->value(), 2);
    EXPECT_EQ(dialogs.lastText(), result(2, 2));
    EXPECT_EQ(kart(), (QStringList{"C1|Bir|NULL", "C2|İki Düzeltildi|NULL"}));

    // Columns: renamed with new values through "Sütun Düzelt", removed after the question.
    dialogs.onModal(QStringLiteral("Tfexcel2vortaColEdit"), [] {
        // This runs in place of the modal dialog and its return value becomes the dialog's result.
        // The dialog is not passed in, so it is looked up among all widgets; if it is not found,
        // the edit counts as cancelled.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<Tfexcel2vortaColEdit*>(w)) {
                // The dialog opens with the name of the current column, and the value field stays
                // disabled until its check box is set.
                EXPECT_EQ(d->edtFldName->currentText(), "FIRMA");
                EXPECT_FALSE(d->edtNewValue->isEnabled());
                EXPECT_GE(d->edtFldName->findText(QStringLiteral("TELEFON")), 0);
                d->edtFldName->setEditText(QStringLiteral("TELEFON"));
                d->cbDegistir->setChecked(true);
                EXPECT_TRUE(d->edtNewValue->isEnabled());
                d->edtNewValue->setEditText(QStringLiteral("0212 000 00 00"));
                return int(QDialog::Accepted);
            }
        return int(QDialog::Rejected);
    });
    // The column actions work on the current cell, so it has to be set before each of them.
    form.sg1->setCurrentCell(0, 1);
    form.btnSutunDuzeltClick();
    EXPECT_EQ(form.Tablo.alanlar, (QStringList{"KODU", "TELEFON"}));
    // The new value fills the column, shown here by the second row.
    EXPECT_EQ(form.sg1->item(1, 1)->text(), "0212 000 00 00");
    form.sg1->setCurrentCell(0, 0);
    dialogs.answer(mrNo);
    form.btnSutunSilClick();
    // After "no" both columns are still there.
    EXPECT_EQ(form.sg1->columnCount(), 2);
    dialogs.answer(mrYes);
    form.btnSutunSilClick();
    EXPECT_EQ(form.Tablo.alanlar, QStringList{"TELEFON"});
    EXPECT_EQ(dialogs.lastText(), "Seçili sütunu silmek istediğinize emin misiniz?");

    // "Yeni Şablon" takes the table of its edit; "Şablon Sil" only for existing ones.
    form.rbYeni->setChecked(true);
    // Choosing a new template switches off the controls that belong to stored ones.
    EXPECT_FALSE(form.MevcutSablon->isEnabled());
    EXPECT_FALSE(form.btnSablonSil->isEnabled());
    form.YeniSablon->setCurrentText(QStringLiteral("STOK"));
    form.ToolButton3Click();
    EXPECT_EQ(form.Dosya, "STOK");
    // A new template has no name yet, and the name of the one used before must not stay behind.
    EXPECT_TRUE(form.SablonAdi.isEmpty());
    EXPECT_EQ(form.sg1->columnCount(), 1);
}

} // namespace
