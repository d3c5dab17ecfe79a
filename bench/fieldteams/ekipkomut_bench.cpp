// The dispatch board's job commands: a drop between two team columns of 100 slips each (the
// lock, the update and the refresh of both columns; limit 100 ms) and a bulk close of 200
// selected slips with their system-card and contract-visit updates (limit 3 s), each beside the
// same statements through bare Qt SQL (limit 2x the anchor).
#include "core/db/transaction.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/ekiptopluis.h"
#include "fieldteams/registerforms.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"

#include "boardbench.h"

#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using vx::bench::numbers;

// Size of the columns of teams 1 and 2. The SQL in fill repeats it as the literal bounds 100 and
// 200, so both change together; drop expects this number plus one in the target column.
constexpr int kColumn = 100;
// Slips 201 to 400, team 3's. The bounds stand as literals in fill and in reopen, and bareClose
// throws when its selection has another size.
constexpr int kClose = 200;

void fill(vx::Database& db)
{
    vx::Transaction t(db);
    // Teams 1 and 2 hold 100 open slips each, team 3 the 200 to close; closed history besides.
    db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, EKIPNO, ISSIRANO, ACIL, BTARIH, YETKIKODU) " + numbers(20'000)
            + "SELECT I, 'C' || CAST(I % 400 AS VARCHAR(10)), 'S1', CASE WHEN I <= 400 THEN 'A' ELSE 'K' END, "
              "CASE WHEN I <= 100 THEN 1 WHEN I <= 200 THEN 2 WHEN I <= 400 THEN 3 ELSE 0 END, I, 'H', :B, '' FROM N",
            {{"B", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    // Slips carry customer I % 400, that is C0 to C399, so the cards are numbered from I - 1.
    // Slips 201 to 400 fall on 200 different customers: C201 to C399, then C0 for slip 400.
    db.exec("INSERT INTO KART (KODU, FIRMA, SEMT) " + numbers(400)
            + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'Firma ' || CAST(I AS VARCHAR(10)), 'Semt' FROM N");
    // One system S1 per customer, the SISNO of all slips, so the system-card updates of a close
    // find exactly one row.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO) " + numbers(400) + "SELECT 'C' || CAST(I - 1 AS VARCHAR(10)), 'S1' FROM N");
    // All three teams have the same two technicians, which lets the bare drop write T1 and T2 as
    // literals whichever team it moves to.
    for (int i = 1; i <= 3; ++i)
        db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY, TEKN, TEKN2) VALUES (:N, :A, '', 'H', 'T1', 'T2')",
                {{"N", i}, {"A", QStringLiteral("Ekip %1").arg(i)}});
    // This row has a state in ISLAH and no technicians, unlike the three teams above.
    db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY) VALUES (10, 'Açık İşler', 'A', 'H')");
    // Cards are 150 wide at a step of 160, so they do not overlap: team 1 starts at 170, team 2 at
    // 330, number 10 at 1610. The set name 'Ana' is the one env passes to the board.
    for (int n : {1, 2, 3, 10})
        db.exec("INSERT INTO EKIPT (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES ('Ana', :N, 150, 200, "
                ":L, 10, 'X')",
                {{"N", n}, {"L", 10 + 160 * n}});
    // Each entry is split at '=', so neither key nor value may contain one: "BITKOD=*" becomes key
    // BITKOD with value *. The three codes A, B and * are the states that kKolon reads as open; a
    // slip set to K drops out of the columns.
    for (const char* p : {"ARTKOD=A", "BEKKOD=B", "BITKOD=*", "EKIPSURE=0", "EKIPCOLNAME1=KODU", "EKIPCOLWIDTH1=60",
                          "EKIPCOLNAME2=FIRMA", "EKIPCOLWIDTH2=100", "EKIPTEKNAKT=E"}) {
        const QStringList kv = QString::fromLatin1(p).split(u'=');
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('EKIP', :K, :V)", {{"K", kv[0]}, {"V", kv[1]}});
    }
    t.commit();
    // Runs after the commit, so that the statistics describe the filled tables.
    db.refreshStatistics();
}

// BTAKIPM and BTAKIPH are in the list because the bare close updates and reads them, although fill
// puts no rows there: those statements cost their execution and find nothing.
vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YKILIT", "YETKI", "YETKIH", "KULLANH", "KART",
                            "TEKNIKT", "ARZ", "STOKHAR_ARZO", "EKIPM", "EKIPT", "EKIPMH", "BTAKIPM", "BTAKIPH", "BTAKIPMGH"},
                           fill);
}

// Reads one team's open slips with the customer's name and district. The single placeholder is the
// team number, so the same text serves the drop (teams 1 and 2) and the close (team 3).
const QString kKolon = QStringLiteral("SELECT ARZ.*, (SELECT K.FIRMA FROM KART K WHERE K.KODU=ARZ.KODU) AS FIRMA, "
                                      "(SELECT K.SEMT FROM KART K WHERE K.KODU=ARZ.KODU) AS SEMT FROM ARZ WHERE "
                                      "ISLAH IN ('A', 'B', '*') AND EKIPNO=? ORDER BY AFIS");

// Takes or releases the record lock of one slip as a row in YKILIT. The delete finds the row by
// the slip number as text, so both branches must format the number alike. Callers run it outside
// their transaction, so the insert and the delete are each committed on their own.
void bareLock(vx::Database& db, double no, bool take)
{
    if (take) {
        QSqlQuery& l = vx::bench::bare(db, "INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH) VALUES ('ARZ', ?, '99', ?)");
        l.addBindValue(QString::number(no));
        l.addBindValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        vx::bench::bareExec(l);
    } else {
        QSqlQuery& u = vx::bench::bare(db, "DELETE FROM YKILIT WHERE DOSYA='ARZ' AND XWHERE=?");
        u.addBindValue(QString::number(no));
        vx::bench::bareExec(u);
    }
}

// The bare drop: lock, one update in a transaction, unlock, both columns read.
int bareDrop(vx::Database& db, double no, double to)
{
    // The lock is in place before the transaction opens and goes only after its commit, so it
    // covers the whole update.
    bareLock(db, no, true);
    db.handle().transaction();
    // Placeholders are bound in the order of the text: the target team first, the slip number
    // last.
    QSqlQuery& w = vx::bench::bare(db, "UPDATE ARZ SET ISSIRANO=0, EKIPNO=?, TEKN='T1', TEKN2='T2', AKTAR2='' WHERE AFIS=?");
    w.addBindValue(to);
    w.addBindValue(no);
    vx::bench::bareExec(w);
    db.handle().commit();
    bareLock(db, no, false);
    int n = 0;
    // One statement is run for both teams with a new value bound each time. With the slip back in
    // its column the sum is 200.
    QSqlQuery& r = vx::bench::bare(db, kKolon);
    for (double k : {1.0, 2.0}) {
        r.addBindValue(k);
        n += vx::bench::bareRead(r);
    }
    return n;
}

vx::bench::BoardEnv env(const char* engine)
{
    return vx::bench::BoardEnv(firm(engine), QStringLiteral("DefEkrEkipt.txt"), "Ana;AFIS\n");
}

void drop(benchmark::State& state, const char* engine)
{
    auto e = env(engine);
    vx::TfEkipTakip* b = vx::EkipTakipAc();
    std::vector<double> ours, anchors;
    bool geri = false;
    for (auto _ : state) {
        // Back and forth, so both columns keep their 100 slips.
        const double from = geri ? 2 : 1, to = geri ? 1 : 2;
        // The slip and its number are picked before the stopwatch starts; the number is kept
        // because the bare drop needs it after the board has moved the slip.
        vx::TVortaEkip5* k = b->kolon(from);
        k->EkipQuery.First();
        const double no = k->EkipQuery.FieldByName("AFIS").asFloat();
        b->odakla(k);
        vx::bench::Stopwatch w;
        // The target grid comes first, the source grid second, and the slip is passed as text.
        b->VortaEkipDragDrop(b->kolon(to)->EkipGrid, k->EkipGrid, QString::number(no));
        ours.push_back(w.ms());
        // 100 slips plus the one dropped. Checked after the time is taken, so the count costs
        // nothing in the result.
        if (b->kolon(to)->EkipQuery.RecordCount() != kColumn + 1) state.SkipWithError("the slip did not move");
        vx::bench::Stopwatch a;
        // The same slip goes back to the column it came from, so the anchor does a move of equal
        // size and also restores the 100 and 100 that the next round starts from.
        benchmark::DoNotOptimize(bareDrop(e.f->db(), no, from));
        anchors.push_back(a.ms());
        // The bare drop took it back: the board sees that at its next refresh.
        b->EkipYenile(b->kolon(from));
        b->EkipYenile(b->kolon(to));
    }
    // The board goes before the environment e, which holds its database and is destroyed only on
    // return.
    delete b;
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 100;
    state.counters["limit_x"] = 2;
}

// Puts slips 201 to 400 back into team 3 as open and selected. A close clears TOPLUSECIM and KNO,
// the marks it selects by, so this must run before each close, ours and the bare one.
void reopen(vx::Database& db)
{
    db.exec("UPDATE ARZ SET ISLAH='A', EKIPNO=3, TOPLUSECIM='E', KNO='99' WHERE AFIS>200 AND AFIS<=400");
}

// The bare close: per slip lock, update, the system card's two dates, the visit given back and
// read, unlock.
void bareClose(vx::Database& db)
{
    QSqlQuery& s = vx::bench::bare(db, "SELECT AFIS, KODU, SISNO FROM ARZ WHERE TOPLUSECIM='E' AND KNO='99' ORDER BY AFIS");
    if (!s.exec()) throw vx::DbError(QStringLiteral("bare: ") + s.lastError().text());
    // The slips are collected before the first write, because the loop clears the very marks this
    // query selects on.
    QList<std::tuple<double, QString, QString>> fisler;
    while (s.next()) fisler.push_back({s.value(0).toDouble(), s.value(1).toString(), s.value(2).toString()});
    s.finish();
    // A smaller selection would make the anchor cheaper and the ratio meaningless, so the run
    // stops with an error instead.
    if (fisler.size() != kClose) throw vx::DbError(QStringLiteral("bare: not the 200 slips"));
    const QDateTime g(QDate(2024, 3, 14), QTime(0, 0));
    for (const auto& [no, kodu, sisno] : fisler) {
        bareLock(db, no, true);
        // One transaction per slip, with the lock's insert and delete committed outside it: three
        // commits a slip, 600 for the whole close.
        db.handle().transaction();
        // The selection marks are repeated in the condition, so a slip no longer selected would
        // not be closed. EKIPNO=0 takes it off team 3.
        QSqlQuery& u = vx::bench::bare(db, "UPDATE ARZ SET AKTAR='', AKTAR2='', TOPLUSECIM='', KNO='', TEKN=?, ISLAH=?, "
                                           "GTARIH=?, NETICE=?, EKIPNO=0 WHERE AFIS=? AND TOPLUSECIM='E' AND KNO='99'");
        for (const QVariant& v : {QVariant("P1"), QVariant("K"), QVariant(g), QVariant("Bitti"), QVariant(no)}) u.addBindValue(v);
        vx::bench::bareExec(u);
        // Must follow the slip's update, as the maximum has to include the date just written.
        // Customer C201 has slips 201, 601, 1001 and so on, filled without a GTARIH, so the first
        // close yields 14 March 2024.
        QSqlQuery& t = vx::bench::bare(db, "UPDATE TEKNIKT SET SGTARIH=(select max(GTARIH) from ARZ where KODU=? and SISNO=?) "
                                           "WHERE KODU=? AND SISNO=?");
        for (const QString& v : {kodu, sisno, kodu, sisno}) t.addBindValue(v);
        vx::bench::bareExec(t);
        // Counts finished slips only; COALESCE keeps the old date when the system has none with a
        // date.
        QSqlQuery& p = vx::bench::bare(db, "UPDATE TEKNIKT SET PERBASTAR=COALESCE((select max(GTARIH) from ARZ where KODU=? "
                                           "and SISNO=? and ISLAH='K'), PERBASTAR) WHERE KODU=? AND SISNO=?");
        for (const QString& v : {kodu, sisno, kodu, sisno}) p.addBindValue(v);
        vx::bench::bareExec(p);
        QSqlQuery& a = vx::bench::bare(db, "select AFIS,KODU,SISNO,ISLAH,BAKIMFISI,GTARIH from ARZ where AFIS=?");
        a.addBindValue(no);
        vx::bench::bareRead(a);
        QSqlQuery& z = vx::bench::bare(db, "UPDATE BTAKIPH SET AFIS=0, GITTAR=NULL, KAPALI='H' WHERE AFIS=?");
        z.addBindValue(no);
        vx::bench::bareExec(z);
        QSqlQuery& h = vx::bench::bare(db, "select H.BTAKIPHNO from BTAKIPH H, BTAKIPM M where H.BTAKIPMNO=M.BTAKIPMNO and M.KODU=?");
        h.addBindValue(kodu);
        vx::bench::bareRead(h);
        db.handle().commit();
        bareLock(db, no, false);
    }
    // Team 3's column is read once, after the last slip, and is empty by then.
    QSqlQuery& r = vx::bench::bare(db, kKolon);
    r.addBindValue(3.0);
    vx::bench::bareRead(r);
}

void close200(benchmark::State& state, const char* engine)
{
    auto e = env(engine);
    vx::TfEkipTakip* b = vx::EkipTakipAc();
    // Answers the modal dialog that the close command opens, with the code, result and technician
    // that bareClose binds. The dialog's work therefore counts in our time. Returning 0 when
    // TamamClick refuses ends it without acceptance.
    e.host.onModal("TfEkipTopluIsKapat", [] {
        vx::fEkipTopluIsKapat->edTakipKodu->setText("K");
        vx::fEkipTopluIsKapat->edSonuc->setPlainText("Bitti");
        vx::fEkipTopluIsKapat->edTeknisyen->setText("P1");
        return vx::fEkipTopluIsKapat->TamamClick() ? 1 : 0;
    });
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        reopen(e.f->db());
        // The reopening went straight to the database, so the column is read again before the
        // command; this stays outside the timing.
        b->EkipYenile(b->kolon(3));
        b->odakla(b->kolon(3));
        vx::bench::Stopwatch w;
        b->SecilenleriKapat1Click();
        ours.push_back(w.ms());
        if (!b->kolon(3)->EkipQuery.IsEmpty()) state.SkipWithError("slips were left open");
        // Our close cleared the marks; without this the bare close would find no slips and throw.
        reopen(e.f->db());
        vx::bench::Stopwatch a;
        bareClose(e.f->db());
        anchors.push_back(a.ms());
    }
    delete b;
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 3000;
    state.counters["limit_x"] = 2;
}

void setup()
{
    vx::registerFieldteamsForms();
    vx::bench::registerForms({{"drop", drop}, {"close200", close200}}, 10);
}

// Initialised at program start, which is what hands setup to the bench program; nothing reads the
// value.
[[maybe_unused]] const bool registered = vx::bench::addFile("ekipkomut", setup);

} // namespace
