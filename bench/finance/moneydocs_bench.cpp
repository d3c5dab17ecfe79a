// The money documents at scale, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
// VoucherSave: a 100-line bank voucher and a 100-line current-account voucher, every line a
// cash line, saved through their forms, against 60 ms (SQLite) and 150 ms (PostgreSQL)
// ("limit_ms"); the anchor is the same rows written through bare Qt SQL in one transaction.
// Statement: the statement of one bank account over 1,000,000 BANKAH rows (10,000 of them
// its own) up to its first page drawn, against 1 s; the anchor is its statement read
// through bare Qt SQL. VX_BENCH_ROWS scales the movement table.
#include "finance/banka_haraketfisi.h"
#include "finance/bankaekstre.h"
#include "finance/cariharfisturusecimi.h"
#include "finance/caritopluhareket.h"
#include "finance/registerforms.h"
#include "core/dataset/dataset.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "largefirm.h"
#include "benchsupport.h"
#include "formbench.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// Lines per voucher. bareSave also uses it as the distance between its two runs of cash row
// numbers, so those cannot overlap.
constexpr int kLines = 100;

// The size of BANKAH. The two inserts in fill split this many numbers between two dates, so
// together they write one row per number.
int rows()
{
    return vx::bench::benchRows();
}

// Prepares what both benchmarks need: the delivered layouts and report, the revision tables, one
// bank account, one cash box, one current account and the bulk of bank movements. The tables are
// made before the transaction that loads the rows.
void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0071', '0306')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_BANKAHARM', 'L_BANKAHFIS', 'L_CARIHARM', 'L_CARIHARTOPLU', 'R_BANKAEKSTRE')");
    // The revision tables the upgrade makes for the documents' tables.
    for (const char* table : {"BANKAH", "CARIHAR", "BANKAHARM", "CARIHARM"})
        vx::createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), QLatin1String(table))));
    const int n = rows();
    vx::Transaction t(db);
    // B1, K1 and C1 are the codes used further down by the vouchers, by the bare inserts and by
    // the statement; renaming one here means renaming it there.
    db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('B1', 'Ziraat', 'B', 'TL')");
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('K1', 'Merkez')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Anadolu', 'K')");
    // Every hundredth movement is B1's; half of those fall in the statement's year, the rest is carried.
    for (const auto& [where, day] : {std::pair{"<>", QDate(2023, 6, 1)}, std::pair{"=", QDate(2024, 5, 1)}})
        db.exec("INSERT INTO BANKAH (BREFNO, BKODU, TARIH, BA, TUTAR, TUTARTL, DOVKOD, HESTUR, ISLEMTUR, KA, ACIKLAMA, EVRAK) "
                    + vx::bench::numbers(n)
                    + "SELECT I, CASE WHEN I % 100 = 0 THEN 'B1' ELSE 'BX' || (I % 700) END, :D, "
                      "CASE WHEN I % 3 = 0 THEN 'A' ELSE 'B' END, I % 1000, I % 1000, 'TL', 'BCHS', '31', 'B', "
                      "'Hareket ' || I, 'E-' || I FROM N WHERE I % 200 " + QString::fromLatin1(where) + " 0",
                {{"D", QDateTime(day, QTime(0, 0))}});
    // The bulk rows took BREFNO values up to n, so the counter starts beyond them: 1,000,001 after
    // 1,000,000 rows. With a lower value, numbers drawn from it would meet rows already there.
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('BREFNO', :N)", {{"N", n + 1}});
    t.commit();
    // Follows the commit, so the statistics describe the loaded table when the statement is
    // planned.
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"KASAH", "KASAM", "TEKPROJE", "KASAMASRAF", "BANKA", "BANKAH", "CARIHAR", "BANKAHARM", "CARIHARM", "STKFISTIP", "MHFISM", "KART", "DOVIZ", "KUR", "SERVIS"}),
                           fill);
}

// Scripts the answer to the voucher type dialog. It has to be called before the click that opens
// the dialog, because the handler runs only once the dialog is up: it looks for it among the
// top-level widgets and clicks the button whose tooltip is the wanted type.
void choose(vx::testing::ScriptedDialogHost& host, const QString& type)
{
    // The type is captured by value, since the handler runs after choose has returned.
    host.onModal("TfcariharFisTuruSecimi", [type] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<vx::TfcariharFisTuruSecimi*>(w))
                for (QPushButton* b : d->Dugmeler)
                    if (b->toolTip() == type) b->click();
        // The modal result handed back to the caller; 1 is the value of QDialog::Accepted.
        return 1;
    });
}

// The rows both saves write, through bare Qt SQL in one transaction: the bank rows with their
// cash rows and the account rows with theirs.
double bareSave(vx::Database& db, double base)
{
    vx::bench::Stopwatch w;
    vx::Transaction t(db);
    // The three statements are prepared once and executed again for each line, with the values
    // bound by position.
    QSqlQuery bank(db.handle()), cash(db.handle()), account(db.handle());
    bank.prepare("INSERT INTO BANKAH (BREFNO, BKODU, TARIH, BA, TUTAR, TUTARTL, DOVKOD, HESTUR, ISLEMTUR, KA, BFISNO, KASAKOD) "
                 "VALUES (?, 'B1', ?, 'B', ?, ?, 'TL', 'BCHS', '31', 'B', ?, 'K1')");
    cash.prepare("INSERT INTO KASAH (KREFNO, KASAKOD, KA, KODU, BREFNO, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI) "
                 "VALUES (?, 'K1', 'B', 'B1', ?, ?, 'B', ?, ?, 'TL', 'N')");
    account.prepare("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, CFISNO, KASAKOD) "
                    "VALUES (?, ?, 'C1', 'A', ?, ?, 'TL', 'N', 'C', ?, 'K1')");
    const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
    // Each turn writes four rows: a bank row with its cash row and an account row with its cash
    // row. That makes 400 rows per call, with amounts from 10 to 109 as in the forms.
    for (int i = 0; i < kLines; ++i) {
        const double no = base + i;
        bank.addBindValue(no);
        bank.addBindValue(day);
        bank.addBindValue(10.0 + i);
        bank.addBindValue(10.0 + i);
        // The base doubles as the voucher number, which ties the hundred bank rows together as one
        // voucher.
        bank.addBindValue(base);
        bank.exec();
        cash.addBindValue(no);
        // The cash row carries the number of the bank row it belongs to.
        cash.addBindValue(no);
        cash.addBindValue(day);
        cash.addBindValue(10.0 + i);
        cash.addBindValue(10.0 + i);
        cash.exec();
        account.addBindValue(no);
        account.addBindValue(day);
        account.addBindValue(10.0 + i);
        account.addBindValue(10.0 + i);
        account.addBindValue(base);
        account.exec();
        // The second run of cash rows is numbered from base + 100 to base + 199, clear of the
        // first run from base to base + 99.
        cash.addBindValue(no + kLines);
        cash.addBindValue(no);
        cash.addBindValue(day);
        cash.addBindValue(10.0 + i);
        cash.addBindValue(10.0 + i);
        cash.exec();
    }
    // Read while the transaction is still open, so the rollback at the end of the scope is not in
    // the anchor.
    const double ms = w.ms();
    return ms; // the scope rolls the rows back

}

// Both forms are opened once and reused. Each iteration fills a new voucher in each form untimed,
// times the two saves together, checks that they went through and then times the anchor.
void voucherSave(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine);
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 5));
    scope.period(QDate(2024, 1, 1), QDate(2024, 12, 31));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().TutarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    vx::registerFinanceForms();
    auto* bank = vx::banka_haraketfisiAc(false, false, QString(), QString(), nullptr);
    auto* account = vx::caritopluhareketAc(false, false, QString(), QString(), nullptr);
    std::vector<double> ours, anchor;
    for (auto _ : state) {
        // The type must be scripted before btnyeni is clicked; the account form below needs its
        // own type in the same way.
        choose(host, QStringLiteral("80"));
        bank->btnyeni->click();
        for (int i = 0; i < kLines; ++i) {
            // The first line goes into the row that is current after btnyeni; only the other 99
            // are appended.
            if (i > 0) bank->bankah.Append();
            bank->bankah.FieldByName("BKODU").setValue("B1");
            // The bank line is a BORC and the account line below an ALACAK, matching the BA values
            // B and A that bareSave writes.
            bank->bankah.FieldByName("BORC").setValue(10.0 + i);
            bank->bankah.Post();
        }
        choose(host, QStringLiteral("71"));
        account->btnyeni->click();
        for (int i = 0; i < kLines; ++i) {
            if (i > 0) account->carihar.Append();
            account->carihar.FieldByName("KODU").setValue("C1");
            account->carihar.FieldByName("ALACAK").setValue(10.0 + i);
            account->carihar.Post();
        }
        // Only the two clicks on save are timed; choosing the type and entering 200 lines stay
        // outside.
        vx::bench::Stopwatch w;
        bank->btnpost->click();
        account->btnpost->click();
        const double ms = w.ms();
        // A form whose voucher was not saved does not return to Browse. The run then stops with
        // the texts of the dialogs shown, since the time of a refused save means nothing.
        if (bank->bankaharm.State() != vx::DataSetState::Browse || account->cariharm.State() != vx::DataSetState::Browse) {
            state.SkipWithError(("a voucher was not saved: " + host.texts().join(" / ")).toStdString().c_str());
            break;
        }
        ours.push_back(ms);
        // The size already includes this iteration, so the bases run 50,001,000, 50,002,000 and so
        // on. Steps of 1,000 leave room for the 200 numbers a call uses, far above the seeded
        // rows.
        anchor.push_back(bareSave(db, 50'000'000 + double(ours.size()) * 1000));
        state.SetIterationTime(ms / 1000.0);
    }
    // The forms are deleted by hand while the dialog host, the session scope and the database
    // still exist.
    delete bank;
    delete account;
    vx::bench::reportMedians(state, ours, anchor);
    state.counters["limit_ms"] = std::string(engine) == "pg" ? 150 : 60;
    // The anchor's cash rows were rolled back and fill writes none, so this counts what the forms
    // saved.
    state.counters["cash_rows"] = db.scalar("SELECT COUNT(*) FROM KASAH").toDouble();
}

void statement(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOf(engine);
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 5));
    vx::session().TutarOndalik = 2;
    // At full scale B1 has 10,000 movements. The 5,000 dated 1 May 2024 fall in this range; the
    // other 5,000, dated 2023, lie before it.
    vx::BankaEkstreSorgu s;
    s.BKodu = QStringLiteral("B1");
    s.Ilk = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    // The end is the last second of the day, because the dates are compared as timestamps and
    // midnight would cut off later entries of 31 December.
    s.Son = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    std::vector<double> ours, anchor;
    int listed = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        const vx::BankaEkstresi e = vx::bankaEkstresiHazirla(db, s);
        const vx::RaporYazdirIstegi r = vx::bankaEkstreIstegi(e, QStringLiteral("Vorta"));
        vx::ReportEngine engineOf(vx::raporDizayniOku(db, r.DizaynKodu), r.Veriler, r.Parametreler);
        // Lays out the report before the first page can be taken, so the time covers the whole
        // statement and not only the page drawn.
        engineOf.build();
        QImage page(794, 1123, QImage::Format_RGB32);
        {
            // The painter has its own block so that painting has ended before the clock is read.
            QPainter p(&page);
            // Only the first page's text items are drawn; items of other kinds are passed over.
            for (const vx::ReportItem& item : engineOf.pages().front().items)
                if (item.kind == vx::ReportItem::Text) p.drawText(item.rect, engineOf.itemText(item));
        }
        const double ms = w.ms();
        // Taken after the clock has stopped, and reported so that the time can be related to the
        // length of the statement.
        listed = e.Satirlar->RecordCount();
        vx::bench::Stopwatch a;
        QSqlQuery q(db.handle());
        q.prepare("SELECT H.TARIH, H.BKODU, H.BA, B.BADI, H.EVRAK, H.ACIKLAMA, K.FIRMA, H.TUTAR, H.TUTARTL, H.DOVKOD, "
                  "H.ISLEMTUR FROM BANKAH H LEFT JOIN BANKA B ON B.BKODU = H.BKODU LEFT JOIN KART K ON K.KODU = H.KODU "
                  "WHERE H.TARIH >= ? AND H.TARIH <= ? AND H.BKODU = ? ORDER BY H.BKODU, H.TARIH, H.BREFNO");
        // Bound in the order of the placeholders: from, to, account.
        q.addBindValue(s.Ilk);
        q.addBindValue(s.Son);
        q.addBindValue(s.BKodu);
        benchmark::DoNotOptimize(vx::bench::bareRead(q));
        anchor.push_back(a.ms());
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    vx::bench::reportMedians(state, ours, anchor);
    state.counters["limit_ms"] = 1000;
    state.counters["statement_rows"] = listed;
    state.counters["table_rows"] = db.scalar("SELECT COUNT(*) FROM BANKAH").toDouble();
}

void setup()
{
    vx::bench::registerRuns({{"VoucherSave", voucherSave, 10}, {"Statement", statement, 5}});
}

// Runs during static initialisation and registers both benchmarks under this name; the value
// itself is not used.
[[maybe_unused]] const bool registered = vx::bench::addFile("moneydocs", setup);

} // namespace
