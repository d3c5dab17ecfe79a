/*
 * Seeds the database of a small firm for the dispatch board and gives tests short helpers to open
 * the board, read its columns and pick or drop rows. The constructor fills tables, parameters and
 * a choice file in a temporary folder but leaves the board closed. A test therefore calls ac()
 * before kol, kodlar, sec or birak, which work through the shared board pointer. Results are read
 * back from two sides: the columns of the open board and the ARZ row in the database.
 */
#pragma once
// The dispatch board's test firm: teams, states, a card, a set "Ana" and a few slips.
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4kilit.h"
#include "core/ui/dialoghost.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/registerforms.h"
#include "framework/baseformdbm.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "testing/boardtest.h"
#include "testing/formcleanup.h"
#include "testing/statementcounter.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

// Stands in the global namespace because googletest finds it through the namespace of QString.
// Without it a failed comparison would print the string as a container of elements instead of
// readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vx::testing {

class EkipTakip : public BusinessTest {
public:
    // Names the tables the seeding below and the board need. A derived fixture that needs one more
    // creates it itself, as PanoPlani does with PARL2.
    EkipTakip()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "PERS", "TEKNIKT", "ARZ", "STOKHAR_ARZO", "EKIPM", "EKIPT", "EKIPMH", "BTAKIPM", "BTAKIPH", "BTAKIPMGH"})
    {
        scope.user("99");
        // Points the system folder at the temporary directory, the same one secimYolu() builds its
        // path from, so the choice file of user 99 stays inside the test.
        session().SistemKlasoru = home.path();
        registerFieldteamsForms();
        // These three codes return as the ISLAH of teams 10, 11 and 12 and of the slips; changing
        // one alone would detach the state columns from their rows.
        param("ARTKOD", "A");
        param("BEKKOD", "B");
        param("BITKOD", "*");
        param("EKIPSURE", "0");
        param("TASIDUYAR", "10");
        param("EKIPCOLNAME1", "KODU");
        param("EKIPCOLWIDTH1", "60");
        param("EKIPCOLNAME2", "FIRMA");
        param("EKIPCOLWIDTH2", "100");
        param("EKIPCOLNAME3", "TOPLUSECIM");
        param("EKIPCOLWIDTH3", "15");
        param("ACILRENK", "255");
        param("BITISRENK", "65280");
        param("CALISRENK", "16711680");
        param("BTNFONTCOL", "0");
        param("EKIPTEKNAKT", "E");
        ekip(1, "Ekip 1", "", "T1", "T2");
        ekip(2, "Ekip 2", "", "T3", "");
        ekip(3, "Ekip 3", "", "", "");
        ekip(10, "Açık İşler", "A", "", "");
        ekip(11, "Bekleyenler", "B", "", "");
        ekip(12, "Bitenler", "*", "", "");
        ekip(20, "Detay Bilgi", "", "", "", "E");
        // Columns are 150 wide and set 160 apart, which leaves a gap of 10. Team 3 gets no row in
        // the set, and team 12 has one with a blank AKTIF.
        ekran("Ana", 1, 10, 10, "X");
        ekran("Ana", 2, 170, 10, "X");
        ekran("Ana", 10, 330, 10, "X");
        ekran("Ana", 11, 490, 10, "X");
        ekran("Ana", 12, 650, 10, "");
        ekran("Ana", 20, 10, 230, "X");
        ekran("Ana", 99, 10, 10, "X"); // a team that is gone
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"SEMT", "Konak"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Ege AŞ"}, {"SEMT", "Bornova"}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"MARKA", "Vortex"}});
        fis(100, "C1", 1, "A", day(2024, 3, 20).addSecs(10 * 3600), 1);
        fis(101, "C2", 1, "*", QDateTime(), 2);
        // Slips 102 and 103 cover the two forms of "no team": a stored 0 and a NULL.
        fis(102, "C3", 0, "A", day(2024, 3, 20), 0);
        fis(103, "C4", QVariant(), "B", QDateTime(), 0);
        fis(104, "C5", 3, "A", QDateTime(), 0); // a team without a column
        fis(105, "C6", 2, "X", QDateTime(), 0); // no state of the board
        fis(106, "C7", 2, "B", day(2024, 3, 21), 0);
        insert("EKIPMH", {{"EKIPMHNO", 1}, {"DOSYA", "ARZ"}, {"SAHA", "BARIZ"}, {"ACIKLAMA", "Arıza"}});
        // The rows differ in how they name table and field: this one in small letters, number 4
        // with SQL text in place of a field name, number 5 with a table that the constructor does
        // not list.
        insert("EKIPMH", {{"EKIPMHNO", 2}, {"DOSYA", "kart"}, {"SAHA", "firma"}, {"ACIKLAMA", "Firma"}});
        insert("EKIPMH", {{"EKIPMHNO", 3}, {"DOSYA", "TEKNIKT"}, {"SAHA", "MARKA"}, {"ACIKLAMA", "Marka"}});
        insert("EKIPMH", {{"EKIPMHNO", 4}, {"DOSYA", "ARZ"}, {"SAHA", "BARIZ FROM KART --"}, {"ACIKLAMA", "Kötü"}});
        insert("EKIPMH", {{"EKIPMHNO", 5}, {"DOSYA", "STOK"}, {"SAHA", "KODU"}, {"ACIKLAMA", "Başka"}});
        secim(QStringLiteral("Ana;AFIS\n"));
    }
    // The forms the test opened go while the firm is there.
    ~EkipTakip() override
    {
        // The board goes first, then the remaining forms; this body runs before the members and
        // the base class are destroyed. A board already closed leaves the pointer null, and
        // deleting null does nothing.
        delete board.data();
        windows.close<TfBaseFormDBM>();
    }

    void ekip(double no, const char* ad, const char* islah, const char* t1, const char* t2, const char* detay = "H")
    {
        insert("EKIPM", {{"EKIPNO", no}, {"EKIPADI", QString::fromUtf8(ad)}, {"ISLAH", QString::fromUtf8(islah)},
                         {"DETAY", detay}, {"EKIPRENK", 8404992}, {"BTNRENK", 16776957}, {"TEKN", t1}, {"TEKN2", t2}});
    }
    void ekran(const char* ad, double no, int sol, int ust, const char* aktif)
    {
        insert("EKIPT", {{"EKRSETNAME", ad}, {"EKIPNO", no}, {"NWIDTH", 150}, {"NHEIGHT", 200}, {"NLEFT", sol},
                         {"NTOP", ust}, {"AKTIF", aktif}});
    }
    // The team is a QVariant so that a caller can pass a number, 0 or NULL. An invalid rtarih is
    // stored as NULL.
    void fis(double no, const char* kodu, const QVariant& ekip, const char* islah, const QDateTime& rtarih, int sira)
    {
        insert("ARZ", {{"AFIS", no}, {"KODU", kodu}, {"SISNO", "S1"}, {"EKIPNO", ekip}, {"ISLAH", islah},
                       {"RTARIH", rtarih.isValid() ? QVariant(rtarih) : QVariant()}, {"ISSIRANO", sira}, {"ACIL", "H"},
                       {"BARIZ", QStringLiteral("Arıza %1").arg(no)}, {"AKTAR2", "X"}});
    }
    QString secimYolu() const { return QDir(home.path()).filePath(QStringLiteral("99DefEkrEkipt.txt")); }
    void secim(const QString& metin) { writeChoiceFile(secimYolu(), metin); }
    QString secimDosyasi() { return readChoiceFile(secimYolu()); }
    // The assertion leaves just this helper, not the calling test, so after a failed opening the
    // test would go on with a null board.
    void ac()
    {
        board = EkipTakipAc();
        ASSERT_TRUE(board);
        board->resize(1000, 700);
    }
    TVortaEkip5* kol(double no) { return board->kolon(no); }
    QStringList kodlar(double no) { return columnValues(board, no, "KODU"); }
    void sec(double kolon, double no) { chooseRow(board, kolon, "AFIS", no); }
    void birak(double kaynak, double hedef, double no) { dropRow(board, kaynak, hedef, "AFIS", no); }
    // NULL is made visible: -1 for the team and "-" for the technicians and AKTAR2, so slip 103
    // starts with -1 where slip 102 starts with 0. A missing slip gives an empty string.
    QString fisSatiri(double no)
    {
        const QStringList r = rows("SELECT COALESCE(EKIPNO,-1), ISLAH, ISSIRANO, COALESCE(TEKN,'-'), COALESCE(TEKN2,'-'), "
                                   "COALESCE(AKTAR2,'-') FROM ARZ WHERE AFIS=:N",
                                   {{"N", no}});
        return r.isEmpty() ? QString() : r.front();
    }
    // Sums the hits for the three writing verbs in both letter cases; tests can compare it with
    // zero to show that an action wrote nothing.
    int yazan(const StatementCounter& n)
    {
        int out = 0;
        for (const char* s : {"UPDATE", "INSERT", "DELETE", "update ", "insert ", "delete "}) out += n.count(s);
        return out;
    }

    // Declared first and therefore destroyed last, after the window members that may still refer
    // to the folder.
    QTemporaryDir home;
    OpenedWindows windows;
    QPointer<TfEkipTakip> board;
};

} // namespace vx::testing
