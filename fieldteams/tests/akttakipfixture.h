/*
 * Builds the database and the files that each board test starts from: parameters, steps and
 * states, one screen set, two customers and eight activities. A test first changes rows,
 * parameters or the choice file, then calls ac() to open the board. After that the short helpers
 * read columns, choose rows and drop them; these need the open board, while satir and kilitle work
 * on the database alone.
 */
#pragma once
// The activity board's test firm: steps with and without people, three states, a card, a set
// "Ana" and a few activities.
#include "core/db/query.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4kilit.h"
#include "core/ui/dialoghost.h"
#include "fieldteams/akttakip.h"
#include "fieldteams/registerforms.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "testing/boardtest.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

// GoogleTest finds this through the namespace of its argument, and QString is in the global one,
// so it must stay outside vx::testing. Failures then show the text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vx::testing {

class AktTakip : public BusinessTest {
public:
    AktTakip()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "PERS", "GORUSMELER", "AKTSTEP", "AKTSTEPEKR", "AKTSTEPH", "EKIPM", "EKIPT", "ARZ"})
    {
        // The user code also begins the name of the choice file, so this user and the 99DefEkr.txt
        // of secimYolu belong together.
        scope.user("99");
        session().SistemKlasoru = home.path();
        registerFieldteamsForms();
        param("AKTYENIKOD", "Y");
        param("AKTBEKKOD", "W");
        param("AKTBITKOD", "F");
        param("AKTEKIPSURE", "0");
        param("AEKIPCOLNAME1", "KODU");
        param("AEKIPCOLWIDTH1", "60");
        param("AEKIPCOLNAME2", "FIRMA");
        param("AEKIPCOLWIDTH2", "100");
        param("AEKIPCOLNAME3", "RSAAT");
        param("AEKIPCOLWIDTH3", "40");
        // Colours are numbers with red in the lowest byte: 255 is red, 65280 green and 16711680
        // blue.
        param("AKTACILRENK", "255");
        param("AKTBITISRENK", "65280");
        param("AKTCALISRENK", "16711680");
        param("AKTBTNFONTCOL", "0");
        // The dispatch board's own values must not reach this board.
        param("EKIPCOLNAME1", "AFIS");
        param("ACILRENK", "1");
        asama(1, "Ziyaret", "", "P1", "P2");
        asama(2, "Telefon", "", "", "");
        asama(10, "Yeni", "Y", "", "");
        asama(11, "Bekleyen", "W", "", "");
        asama(12, "Biten", "F", "", "");
        // The "E" makes step 20 the card of the board and not a column of activities.
        asama(20, "Detay", "", "", "", "E");
        ekran("Ana", 1, 10, 10, "X");
        ekran("Ana", 2, 170, 10, "X");
        ekran("Ana", 10, 330, 10, "X");
        ekran("Ana", 11, 490, 10, "X");
        // In the set but not active: the board opens five panels from these six rows.
        ekran("Ana", 12, 650, 10, "");
        ekran("Ana", 20, 10, 230, "X");
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"SEMT", "Konak"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Ege AŞ"}, {"SEMT", "Bornova"}});
        gorusme(500, "C1", 1, "Y", day(2024, 3, 20), 1);
        gorusme(501, "C2", 1, "F", QDateTime(), 2);
        gorusme(502, "C3", 0, "Y", day(2024, 3, 20), 0); // a state's, its date not on the menu
        // NULL as the step, where 502 has 0: both mean that the activity is on no step and belongs
        // to the column of its state.
        gorusme(503, "C4", QVariant(), "W", day(2024, 3, 21), 0);
        gorusme(504, "C5", 2, "W", day(2024, 3, 21), 0);
        gorusme(505, "C6", 2, "Z", day(2024, 3, 21), 0); // no state of the board
        gorusme(506, "C1", 2, "Y", day(1900, 1, 1), 0);  // the empty date
        gorusme(507, "C7", 3, "Y", day(2024, 3, 22), 0); // a step without a column
        // A time of day is stored as a date and time on 30.12.1899; the grid shows only 14:05.
        db().exec("UPDATE GORUSMELER SET RSAAT=:S WHERE GORUSNO=500", {{"S", QDateTime(QDate(1899, 12, 30), QTime(14, 5))}});
        insert("AKTSTEPH", {{"AKTSTEPHNO", 1}, {"DOSYA", "GORUSMELER"}, {"SAHA", "ACIKLAMA"}, {"ACIKLAMA", "Konu"}});
        insert("AKTSTEPH", {{"AKTSTEPHNO", 2}, {"DOSYA", "kart"}, {"SAHA", "firma"}, {"ACIKLAMA", "Firma"}});
        insert("AKTSTEPH", {{"AKTSTEPHNO", 3}, {"DOSYA", "GORUSMELER"}, {"SAHA", "ACIKLAMA FROM KART --"}, {"ACIKLAMA", "Kötü"}});
        // The first line of the choice file names the set and the order field; a second line may
        // hold the chosen day.
        secim(QStringLiteral("Ana;GORUSNO\n"));
    }
    // The board goes first, while the database and the folder it uses still exist. If the test has
    // deleted it already, the pointer is null and this does nothing.
    ~AktTakip() override { delete board.data(); }

    void asama(double no, const char* ad, const char* islah, const char* t1, const char* t2, const char* detay = "H")
    {
        // 16776957 is 0xFFFEFD; with red in the lowest byte that is QColor(0xFD, 0xFE, 0xFF), the
        // colour the paint tests expect of a plain cell.
        insert("AKTSTEP", {{"EKIPNO", no}, {"EKIPADI", QString::fromUtf8(ad)}, {"ISLAH", islah}, {"DETAY", detay},
                           {"EKIPRENK", 8404992}, {"BTNRENK", 16776957}, {"TEKN", t1}, {"TEKN2", t2}});
    }
    void ekran(const char* ad, double no, int sol, int ust, const char* aktif)
    {
        insert("AKTSTEPEKR", {{"EKRSETNAME", ad}, {"EKIPNO", no}, {"NWIDTH", 150}, {"NHEIGHT", 200}, {"NLEFT", sol},
                              {"NTOP", ust}, {"AKTIF", aktif}});
    }
    // `adim` is a QVariant so that a test can store NULL, and an invalid `rtarih` is stored as
    // NULL too. G1 and G2 differ from the people of the steps, which shows whether a move replaced
    // them.
    void gorusme(double no, const char* kodu, const QVariant& adim, const char* islah, const QDateTime& rtarih, int sira)
    {
        insert("GORUSMELER", {{"GORUSNO", no}, {"KODU", kodu}, {"EKIPNO", adim}, {"ISLAH", islah},
                              {"RTARIH", rtarih.isValid() ? QVariant(rtarih) : QVariant()}, {"ISSIRANO", sira},
                              {"ACIL", "H"}, {"GORUSEN", "G1"}, {"GORUSEN2", "G2"},
                              {"ACIKLAMA", QStringLiteral("Konu %1").arg(no)}});
    }
    QString secimYolu() const { return QDir(home.path()).filePath(QStringLiteral("99DefEkr.txt")); }
    void secim(const QString& metin) { writeChoiceFile(secimYolu(), metin); }
    // The set "Ana" chosen for another user.
    void writeChoiceFileFor(const char* kullanici)
    {
        writeChoiceFile(QDir(home.path()).filePath(QString::fromLatin1(kullanici) + QStringLiteral("DefEkr.txt")),
                        QStringLiteral("Ana;GORUSNO\n"));
    }
    void ac()
    {
        board = AktTakipAc();
        ASSERT_TRUE(board);
        board->resize(1000, 700);
    }
    TVortaEkip5* kol(double no) { return board->kolon(no); }
    QStringList kodlar(double no) { return columnValues(board, no, "KODU"); }
    void sec(double kolon, double no) { chooseRow(board, kolon, "GORUSNO", no); }
    void birak(double kaynak, double hedef, double no) { dropRow(board, kaynak, hedef, "GORUSNO", no); }
    // EKIPNO|ISLAH|ISSIRANO|GORUSEN|GORUSEN2|RTARIH (dd.MM.yyyy, "-" for none)
    QString satir(double no)
    {
        Query r(db(), QStringLiteral("SELECT EKIPNO, ISLAH, ISSIRANO, GORUSEN, GORUSEN2, RTARIH FROM GORUSMELER WHERE GORUSNO=:N"));
        r.bind(QStringLiteral("N"), no);
        r.exec();
        // An activity that does not exist gives an empty text.
        if (!r.next()) return QString();
        const QVariant t = r.value(5);
        // A NULL step reads as 0 here, so this text cannot tell the two apart.
        return QStringList{QString::number(r.value(0).toDouble()), r.value(1).toString().trimmed(),
                           QString::number(r.value(2).toInt()), r.value(3).toString(), r.value(4).toString(),
                           t.isNull() ? QStringLiteral("-") : t.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"))}
            .join(u'|');
    }
    // Holds the activity's record lock on a connection of another user.
    void kilitle(double no)
    {
        baska = firm.connect();
        // An empty answer means that the lock was taken.
        ASSERT_TRUE(tryRecordLock(*baska, "GORUSMELER", QString::number(no), "8", session().OturumTarihi).isEmpty());
    }

    QTemporaryDir home;
    QPointer<TfAktTakip> board;
    // Kept as a member so that the other user's connection stays open until the test ends.
    std::unique_ptr<Database> baska;
};

} // namespace vx::testing
