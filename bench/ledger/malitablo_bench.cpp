// Statement templates: the two standard balance sheets created (2 headers, 360 lines, two
// footnotes; "limit" 1.5 times the anchor), against the same rows written by bare Qt SQL
// inserts in one transaction; and the template editor's save of the detailed balance sheet
// (its 132 "Aktif" and 116 "Pasif" lines and the header; "limit_ms" 100), against the same
// deletes, inserts and update by bare Qt SQL in one transaction. On SQLite and (when
// VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "ledger/mhmalitablo.h"
#include "ledger/mhmalitabloform.h"

#include "formbench.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>

#include <string>

namespace {

// Both benchmarks time a template operation of the program and then write the same rows with
// prepared Qt SQL statements over a second connection, inside one transaction. They start from
// firmOrSkip, which returns null after marking the benchmark as skipped, so callers must leave at
// once. The bare rows live under negative numbers in the same tables, which keeps them apart from
// the program's own. Before a time counts, the row counts are checked, because the comparison
// means something only if both sides handle the same amount of work.
vx::testing::TempFirm* firmOrSkip(const char* engine, benchmark::State& state)
{
    try {
        return vx::bench::firm(engine, {"PARL", "NOLAR", "MHMALIM", "MHMALIH"}, [](vx::Database&) {});
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

// The stored rows of a table's statement, every column.
std::vector<QVariantList> read(QSqlDatabase& db, const QString& sql, double fisno)
{
    // Values come back in the order of the select list, and the callers pick them by position, so
    // a changed select list means changed indexes there.
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(fisno);
    q.exec();
    std::vector<QVariantList> rows;
    while (q.next()) {
        QVariantList r;
        for (int c = 0; c < q.record().count(); ++c) r << q.value(c);
        rows.push_back(r);
    }
    return rows;
}

// The order is a contract with both inserts, which bind 14 values by position: REFNO, FISNO and
// SIRA first, GRUPKODU last, and between them the ten columns of the editor's grid.
const QString kLineColumns = QStringLiteral("REFNO, FISNO, SIRA, SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, HESAPKODU2, "
                                            "ISLEMTURU, HESKARAKTER, TUTARTURU, GOSTERIM, FORMUL, GRUPKODU");

void createBalanceSheets(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    // The bare statements use their own connection, so they see the new templates only once the
    // program has committed them. bareDb is declared before the queries and so outlives them.
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlDatabase bare = bareDb->handle();
    QSqlQuery head(bare), line(bare), note(bare);
    head.prepare("INSERT INTO MHMALIM (FISNO, FISTURU, RAPORADI, ACIKLAMA) VALUES (?, ?, ?, ?)");
    line.prepare("INSERT INTO MHMALIH (" + kLineColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    note.prepare("UPDATE MHMALIM SET DIPNOT = ? WHERE FISNO = ?");
    // The anchor's rows take negative numbers, which the counters' MAX() does not see.
    double ours = 0, anchor = 0, bareKey = 0;
    int n = 0;
    for (auto _ : state) {
        // The highest number so far, 0 for an empty table; whatever lies above it after the call
        // is what the call created.
        const double before = f->db().scalar("SELECT COALESCE(MAX(FISNO), 0) FROM MHMALIM").toDouble();
        vx::bench::Stopwatch w;
        vx::mhStandartMaliTablolariYap(QStringLiteral("BL"));
        ours += w.ms();
        ++n;
        // The rows just made, written again by bare inserts under other numbers.
        std::vector<std::vector<QVariantList>> heads, lines;
        QStringList made;
        {
            vx::Query q(f->db(), "SELECT FISNO FROM MHMALIM WHERE FISNO > :N ORDER BY FISNO");
            q.bind(QStringLiteral("N"), before);
            q.exec();
            while (q.next()) made << q.text("FISNO");
        }
        for (const QString& madeNo : made) {
            const double no = madeNo.toDouble();
            heads.push_back(read(bare, "SELECT FISNO, FISTURU, RAPORADI, ACIKLAMA, DIPNOT FROM MHMALIM WHERE FISNO = ?", no));
            lines.push_back(read(bare, "SELECT " + kLineColumns + " FROM MHMALIH WHERE FISNO = ? ORDER BY REFNO", no));
        }
        // Two templates with 360 lines together are what the anchor is meant to copy; any other
        // count would make the ratio meaningless.
        if (lines.size() != 2 || lines[0].size() + lines[1].size() != 360) {
            state.SkipWithError("the balance sheets do not have 360 lines");
            return;
        }
        // Started only after the rows have been read back, so the anchor pays for writing alone.
        vx::bench::Stopwatch a;
        bare.transaction();
        for (size_t t = 0; t < heads.size(); ++t) {
            // Headers and lines draw from one falling counter. The first iteration uses 2 + 360 =
            // 362 numbers, -1 to -362, and the next begins at -363, so nothing collides between
            // iterations.
            const double no = --bareKey;
            const QVariantList& h = heads[t].front();
            head.addBindValue(no);
            // Skips h[0], the program's number, which the new one replaces. h[4], the footnote, is
            // left for the update after the lines.
            for (int c = 1; c < 4; ++c) head.addBindValue(h[c]);
            head.exec();
            for (const QVariantList& l : lines[t]) {
                line.addBindValue(--bareKey);
                line.addBindValue(no);
                // The first two columns, REFNO and FISNO, were bound with new numbers above; the
                // remaining 12 are copied as they are.
                for (int c = 2; c < l.size(); ++c) line.addBindValue(l[c]);
                if (!line.exec()) state.SkipWithError("the anchor's lines were refused");
            }
            note.addBindValue(h[4]);
            note.addBindValue(no);
            note.exec();
        }
        bare.commit();
        anchor += a.ms();
    }
    vx::bench::reportAnchor(state, ours / n, anchor / n);
    state.counters["limit"] = 1.5;
}

void saveEditor(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2026, 12, 19));
    const double no = vx::mhMaliTabloBaslikEkle(QStringLiteral("BL"), QStringLiteral("ÖLÇÜM"), QStringLiteral("ÖLÇÜM"));
    // The detailed balance sheet's lines under the measured number.
    if (f->db().scalar("SELECT COUNT(*) FROM MHMALIM WHERE RAPORADI = 'BİLANÇO TABLOSU'").toInt() == 0)
        vx::mhStandartMaliTablolariYap(QStringLiteral("BL"));
    {
        vx::Transaction t(f->db());
        // The name can occur more than once, since each run of mhStandartMaliTablolariYap adds
        // templates; MIN settles on a single one.
        const double source = f->db().scalar("SELECT MIN(FISNO) FROM MHMALIM WHERE RAPORADI = 'BİLANÇO TABLOSU'").toDouble();
        vx::Query q(f->db(), "SELECT * FROM MHMALIH WHERE FISNO = :F ORDER BY REFNO");
        q.bind(QStringLiteral("F"), source);
        q.exec();
        // The lines are collected first and inserted afterwards, so the select is not still
        // reading MHMALIH while rows are added to it.
        std::vector<QStringList> rows;
        // The insert call below picks these by index: SIRA, at 11, goes first, and the new
        // template number goes between RAPORKODU and ACIKLAMA.
        const QStringList columns{"SATIRTURU", "RAPORKODU", "ACIKLAMA", "HESAPKODU1", "HESAPKODU2", "ISLEMTURU",
                                  "HESKARAKTER", "TUTARTURU", "GOSTERIM", "FORMUL", "GRUPKODU", "SIRA"};
        while (q.next()) {
            QStringList r;
            for (const QString& c : columns) r << q.text(c);
            rows.push_back(r);
        }
        for (const QStringList& r : rows)
            vx::mhMaliTabloSatirEkle(r[11].toInt(), r[0], r[1], no, r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10]);
        t.commit();
    }
    vx::TfmhMaliTablo editor;
    // The type and number tell the editor which template to load, so both are set before Yukle.
    editor.FisTuru = QStringLiteral("BL");
    editor.FisNo = no;
    editor.Yukle();
    editor.turaUyarla();
    if (editor.aktifler->rowCount() != 132 || editor.pasifler->rowCount() != 116) {
        state.SkipWithError("the editor did not load 132 and 116 lines");
        return;
    }
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlDatabase bare = bareDb->handle();
    QSqlQuery remove(bare), line(bare), head(bare);
    remove.prepare("DELETE FROM MHMALIH WHERE FISNO = ? AND GRUPKODU = ?");
    line.prepare("INSERT INTO MHMALIH (" + kLineColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    head.prepare("UPDATE MHMALIM SET RAPORADI = ?, ACIKLAMA = ?, DIPNOT = ? WHERE FISNO = ?");
    bare.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('BARE', 0)");
    QSqlQuery draw(bare);
    // Raises the counter and returns the new value in a single statement, so no separate select is
    // needed.
    draw.prepare("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = 'BARE' RETURNING FLAGNO");
    const double bareNo = -1; // apart from the counters' MAX()
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        editor.Kaydet();
        ours.push_back(w.ms());
        if (editor.aktifler->rowCount() != 132) {
            state.SkipWithError("the editor lost lines");
            return;
        }
        // The anchor: the same rows under another template number, each line numbered from a counter.
        vx::bench::Stopwatch a;
        bare.transaction();
        // Each side is deleted and inserted anew, so from the second iteration on the delete
        // removes the lines the previous one wrote.
        for (const auto& [grid, side] : {std::pair{editor.aktifler, "Aktif"}, std::pair{editor.pasifler, "Pasif"}}) {
            remove.addBindValue(bareNo);
            remove.addBindValue(QString::fromLatin1(side));
            remove.exec();
            for (int r = 0; r < grid->rowCount(); ++r) {
                draw.exec();
                draw.next();
                // A drawn value of 1 becomes REFNO -1000001, far from the small negative numbers
                // createBalanceSheets uses. The counter is not reset between iterations, so a
                // REFNO does not come back.
                line.addBindValue(-1e6 - draw.value(0).toDouble());
                // Closes the RETURNING result before the insert runs on the same connection.
                draw.finish();
                line.addBindValue(bareNo);
                // SIRA starts again at 1 on each side: 1 to 132 for Aktif, 1 to 116 for Pasif.
                line.addBindValue(r + 1);
                for (int c = 0; c < grid->columnCount(); ++c) line.addBindValue(grid->item(r, c)->text());
                line.addBindValue(QString::fromLatin1(side));
                if (!line.exec()) state.SkipWithError("the anchor's lines were refused");
            }
        }
        head.addBindValue(QStringLiteral("ÖLÇÜM"));
        head.addBindValue(QStringLiteral("ÖLÇÜM"));
        head.addBindValue(QString());
        head.addBindValue(bareNo);
        head.exec();
        bare.commit();
        anchors.push_back(a.ms());
    }
    // Medians keep a single slow save from shifting the result.
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 100;
}

void setup()
{
    vx::bench::registerForms(
        {{"MaliTablo/BalanceSheetsCreated", createBalanceSheets}, {"MaliTablo/EditorSave", saveEditor}}, 20);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("malitablo", setup);

} // namespace
