// The voucher form's whole-voucher entries at size: 1,000,000 voucher lines (100,000
// vouchers, every twentieth of type "55") over a chart of 10,000 accounts. Headless, each
// beside its bare form in the same run:
// - Closing: a closing voucher ("69") started, from the chooser to the grid filled with one
//   line per account balance and the totals ("limit" 2); anchor: the bare grouped sum it
//   reads (SUM per HESAPKODU over every line but "55"), every value read, by bare Qt SQL.
// - Import: 10,000 workbook rows imported by "1.Yöntem" from an .xlsx file, from the file
//   chooser to the log written and the grid refreshed ("limit_ms" 3000); anchor: the workbook
//   read alone.
// - Print: the print data of a 500-line voucher in the default shape, a summary row per side
//   and main account ("limit" 3); anchor: its bare lines query (the lines joined with the
//   chart view) by bare Qt SQL. `sorguac_ms` is the whole SorguAc, the chart view included.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/hesapplani.h"
#include "core/sistemtablolari.h"
#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhfisturusecimi.h"
#include "ledger/registerforms.h"
#include "reporting/exceldosyasec.h"
#include "reporting/workbookreader.h"
#include "testing/scripteddialoghost.h"

#include "chartfill.h"
#include "formbench.h"
#include "largefirm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

#include <xlsxwriter.h>

namespace {

constexpr int kLines = 1'000'000;
constexpr int kImportRows = 10'000;
constexpr int kPrintVoucher = 100'001; // the 500-line voucher
constexpr int kPrintLines = 500;

// The posting account number J (0 .. 7,999) as SQL: the 900 fourth-level ones, then the
// third-level ones without children.
QString postingAccount(const QString& j)
{
    return QStringLiteral("CASE WHEN (%1) < 900 THEN %2 ELSE %3 END")
        .arg(j, vx::bench::postingCode(j), vx::bench::thirdLevelCode(j));
}

void fill(vx::Database& db)
{
    for (const char* t : {"MHFISM", "MHFISH"})
        createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), t)));
    vx::testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '1252'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_MHFISM', 'L_MHFISH', 'F_MHFISM')");
    vx::u4ViewlariOlustur(db);
    vx::Transaction t(db);
    vx::bench::fillChart(db);
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('MUHASEBE', 'MHEVRCHRSAY', '6')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('MUHASEBE', 'MUH_FISAKTAR', '1.Yöntem')");
    const vx::Params day{{"D", QDateTime(QDate(2026, 6, 1), QTime(0, 0))}};
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    const int vouchers = kLines / 10;
    db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, EVRAKNO, KAYNAK, KAPALI, DOVKOD, DOVKUR) "
                + vx::bench::numbers(vouchers) + "SELECT I, CASE WHEN I % 20 = 0 THEN '55' ELSE '54' END, " + d
                + ", SUBSTR(CAST(1000000 + I AS VARCHAR(8)), 2, 6), 'M', 'H', 'TL', 1 FROM N",
            day);
    // Ten lines a voucher on accounts spread over the chart, debit and credit in turn.
    db.exec("INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, FISTURU, TARIH, HESAPKODU, DOVKOD, DOVKUR, BORC, ALACAK, BORCTL, "
            "ALACAKTL, BA) "
                + vx::bench::numbers(kLines) + "SELECT I, (I - 1) / 10 + 1, (I - 1) % 10 + 1, CASE WHEN ((I - 1) / 10 + 1) % 20 = 0 "
                + "THEN '55' ELSE '54' END, " + d + ", " + postingAccount("(I * 7) % 8000")
                + ", 'TL', 1, (I % 2) * (I % 97 + 1), (1 - I % 2) * (I % 89 + 1), (I % 2) * (I % 97 + 1), "
                  "(1 - I % 2) * (I % 89 + 1), 1 - I % 2 FROM N",
            day);
    // The printed voucher: 500 lines on 50 main accounts, both sides.
    db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, EVRAKNO, KAYNAK, KAPALI, DOVKOD, DOVKUR) VALUES (:F, '54', " + d
                + ", 'P00001', 'M', 'H', 'TL', 1)",
            {{"F", kPrintVoucher}, {"D", QDateTime(QDate(2026, 6, 1), QTime(0, 0))}});
    db.exec("INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, FISTURU, TARIH, HESAPKODU, DOVKOD, DOVKUR, BORC, ALACAK, BORCTL, "
            "ALACAKTL, BA) "
                + vx::bench::numbers(kPrintLines) + "SELECT " + QString::number(kLines) + " + I, "
                + QString::number(kPrintVoucher) + ", I, '54', " + d + ", " + postingAccount("(I * 163) % 4000")
                + ", 'TL', 1, (I % 2) * 10, (1 - I % 2) * 10, (I % 2) * 10, (1 - I % 2) * 10, 1 - I % 2 FROM N",
            day);
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('MHFISMFISNO', :N)", {{"N", kPrintVoucher}});
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('MHFISHREFNO', :N)", {{"N", kLines + kPrintLines}});
    t.commit();
    vx::mhKodSeviyeleriDoldur();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"MHFISM", "MHFISH", "YVIEW", "MHHESAPPLAN", "MHMASRAF", "BANKA", "KART", "KASAM", "MHENTEGRE", "MHMALIH", "STOK", "DOVIZ", "CARIHAR", "KASAH", "BANKAH", "CEKB", "SENB", "KKM", "STKFIS", "STKFISTIP", "SERVIS"}),
                           [](vx::Database& db) {
                               vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
                               fill(db);
                           });
}

// The voucher form on the firm; the type chooser answers with `type` (none: no voucher is started).
class Bench {
public:
    Bench(vx::testing::TempFirm& f, const char* type) : scope(f.db(), QStringLiteral("99"), QDate(2026, 12, 19))
    {
        vx::registerLedgerForms();
        vx::registerCodeTableForms();
        qputenv("VX5_HOME", home.path().toUtf8());
        form = vx::mhFisGirisiAc(false, false, {}, {}, nullptr);
        if (!type) return;
        const QString t = QString::fromLatin1(type);
        host.onModal("TfmhFisTuruSecimi", [t] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<vx::TfmhFisTuruSecimi*>(w))
                    for (QPushButton* b : d->Dugmeler)
                        if (b->toolTip() == t) b->click();
            return 1;
        });
    }
    ~Bench()
    {
        delete form;
        qunsetenv("VX5_HOME");
    }
    std::string shown() const { return host.texts().join(QStringLiteral(" | ")).toStdString(); }

    QTemporaryDir home;
    vx::testing::SessionScope scope;
    vx::testing::ScriptedDialogHost host;
    vx::TfmhFisGririsi* form = nullptr;
};

vx::testing::TempFirm* firmOrSkip(const char* engine, benchmark::State& state)
{
    try {
        return firmOf(engine);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return nullptr;
    }
}

void closing(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    Bench b(*f, "69");
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery sums(bareDb->handle());
    sums.prepare("SELECT SUM(BORCTL) AS BORC, SUM(ALACAKTL) AS ALACAK, HESAPKODU FROM MHFISH WHERE FISTURU <> '55' "
                 "GROUP BY HESAPKODU");
    std::vector<double> ours, anchors;
    int accounts = 0;
    for (auto _ : state) {
        b.host.clear();
        vx::bench::Stopwatch w;
        b.form->btnyeni->click();
        ours.push_back(w.ms());
        accounts = b.form->mhfish.RecordCount();
        if (b.form->mhfism.State() != vx::DataSetState::Insert || accounts < 1000) {
            state.SkipWithError(("no closing lines: " + b.shown()).c_str());
            return;
        }
        b.form->btncancel->click();
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(vx::bench::bareRead(sums));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["lines"] = accounts;
    state.counters["limit"] = 2;
}

// 10,000 rows on posting accounts, each with a debit or a credit.
QString importBook(const QString& path, vx::Database& db)
{
    QStringList codes;
    vx::Query q(db, QStringLiteral("SELECT HESAPKODU FROM MHHESAPPLANVIEW WHERE ALT='X' ORDER BY HESAPKODU"));
    q.exec();
    while (q.next()) codes << q.value(0).toString();
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Fiş");
    worksheet_write_string(ws, 0, 0, "Hesap Kodu", nullptr);
    worksheet_write_string(ws, 0, 1, "Borç", nullptr);
    worksheet_write_string(ws, 0, 2, "Alacak", nullptr);
    for (int r = 1; r <= kImportRows; ++r) {
        worksheet_write_string(ws, lxw_row_t(r), 0, codes.at(r % codes.size()).toUtf8().constData(), nullptr);
        worksheet_write_number(ws, lxw_row_t(r), r % 2 ? 1 : 2, 10 + r % 13, nullptr);
    }
    return workbook_close(wb) == LXW_NO_ERROR ? path : QString();
}

void import(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    Bench b(*f, "54");
    const QString book = importBook(b.home.filePath("fis.xlsx"), f->db());
    if (book.isEmpty()) {
        state.SkipWithError("the workbook was not written");
        return;
    }
    b.host.onModal("Tfexceldosyasec", [book] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<vx::Tfexceldosyasec*>(w)) {
                d->Edit1->setText(book);
                d->btnTamamClick();
                return 1;
            }
        return 2;
    });
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        b.host.clear();
        b.form->btnyeni->click();
        vx::bench::Stopwatch w;
        b.form->Exceldenfiaktarm1->trigger();
        ours.push_back(w.ms());
        if (b.form->mhfish.RecordCount() != kImportRows) {
            state.SkipWithError(("the rows were not imported: " + b.shown()).c_str());
            return;
        }
        b.form->btncancel->click();
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(vx::readWorkbook(book).size());
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 3000;
}

void print(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    Bench b(*f, nullptr);
    delete b.form;
    b.form = vx::mhFisGirisiAc(false, false, QStringLiteral("FISNO=%1").arg(kPrintVoucher), QStringLiteral("1"), nullptr);
    if (!b.form || b.form->mhfism.FieldByName("FISNO").asInteger() != kPrintVoucher) {
        state.SkipWithError("the voucher is not shown");
        return;
    }
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery lines(bareDb->handle());
    lines.prepare("SELECT H.*, M.HESAPADI FROM MHFISH H LEFT OUTER JOIN MHHESAPPLANVIEW M ON M.HESAPKODU = H.HESAPKODU "
                  "WHERE H.FISNO = ? ORDER BY H.SATIRNO");
    std::vector<double> ours, anchors, whole;
    int rows = 0;
    for (auto _ : state) {
        vx::bench::Stopwatch s;
        b.form->SorguAc();
        whole.push_back(s.ms());
        // The shape's own query, read to its last row.
        vx::QueryDataSet& q = b.form->qmhfish;
        q.Close();
        vx::bench::Stopwatch w;
        q.Open();
        q.Last();
        ours.push_back(w.ms());
        rows = q.RecordCount();
        if (rows <= kPrintLines) {
            state.SkipWithError("no summary rows");
            return;
        }
        vx::bench::Stopwatch a;
        lines.addBindValue(kPrintVoucher);
        benchmark::DoNotOptimize(vx::bench::bareRead(lines));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["rows"] = rows;
    state.counters["sorguac_ms"] = vx::bench::median(whole);
    state.counters["limit"] = 3;
}

void setup()
{
    vx::bench::registerForms(
        {{"MhFisIslem/Closing", closing}, {"MhFisIslem/Import", import}, {"MhFisIslem/Print", print}}, 5);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("mhfisislem", setup);

} // namespace
