// Ledger vouchers at size: 100,000 vouchers of origin "C" with two lines each and
// 1,000,000 CARIHAR rows posted to them (ten a voucher). Measured in the voucher form,
// headless, each beside its bare form in the same run:
// - Save50: the median save of a new 50-line voucher ("limit_ms": 30 SQLite, 60 PostgreSQL);
//   anchor: the header's number and one block of 50 line numbers drawn from the counters, the
//   header and the 50 lines inserted, by bare Qt SQL in one transaction.
// - Start: a new voucher started among the 100,000 (chooser, counter, u4MaskeliEvrakNo, the
//   first line; "limit_ms" 100); anchor: the counter's UPDATE and the read of every document
//   number by bare Qt SQL.
// - Delete: a voucher of origin "C" deleted through the form (revision copy, back-links reset,
//   lines and header deleted, the list read again); BackLinkReset: the reset alone. Anchor of
//   both: the bare indexed UPDATE CARIHAR SET MHFISNO=0 WHERE MHFISNO=? of another voucher
//   (the reset's "limit" 2).
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL; VX_BENCH_ROWS scales CARIHAR.
#include "core/hesapplani.h"
#include "core/sistemtablolari.h"
#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/recordcycle.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/mhfisturusecimi.h"
#include "ledger/registerforms.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QPushButton>
#include <QTabWidget>
#include <QSqlQuery>
#include <QToolButton>

#include <algorithm>
#include <string>

namespace {

constexpr int kVouchers = 100'000;
constexpr int kSaveLines = 50;

int cariRows()
{
    return vx::bench::benchRows();
}

void fill(vx::Database& db)
{
    for (const char* t : {"MHFISM", "MHFISH"})
        createTable(db, vx::revisionSchema(vx::readTableSchema(*vx::testing::openSysdef(), t)));
    vx::testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('MHHESAPPLANVIEW', 'MHMASRAFVIEW')");
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '1252'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_MHFISM', 'L_MHFISH')");
    vx::u4ViewlariOlustur(db);
    vx::Transaction t(db);
    for (const char* k : {"100", "100.01", "120", "120.01", "600", "600.01"})
        db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF) VALUES (:K, :A, 'E')",
                {{"K", k}, {"A", QString(k) + " hesabı"}});
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('MUHASEBE', 'MUH_KASAKODU', '100.01')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('MUHASEBE', 'MHEVRCHRSAY', '6')");
    const vx::Params day{{"D", QDateTime(QDate(2026, 6, 1), QTime(0, 0))}};
    const QString d = db.dialect().typedParam(QStringLiteral(":D"), u'D');
    db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, EVRAKNO, KAYNAK, KAPALI, DOVKOD, DOVKUR, TBORCTL, TALACAKTL) "
                + vx::bench::numbers(kVouchers) + "SELECT I, '54', " + d
                + ", SUBSTR(CAST(1000000 + I AS VARCHAR(8)), 2, 6), 'C', 'H', 'TL', 1, 100, 100 FROM N",
            day);
    db.exec("INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, FISTURU, TARIH, HESAPKODU, DOVKOD, DOVKUR, BORC, ALACAK, BORCTL, "
            "ALACAKTL, BA) "
                + vx::bench::numbers(2 * kVouchers) + "SELECT I, (I + 1) / 2, 2 - I % 2, '54', " + d
                + ", CASE WHEN I % 2 = 1 THEN '120.01' ELSE '600.01' END, 'TL', 1, 100 * (I % 2), 100 * (1 - I % 2), "
                  "100 * (I % 2), 100 * (1 - I % 2), 1 - I % 2 FROM N",
            day);
    db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, MHFISNO) " + vx::bench::numbers(cariRows())
                + "SELECT I, 'C' || CAST(I % 9000 AS VARCHAR(5)), " + d + ", 'B', 100, 100, 'TL', 1 + (I - 1) % "
                + QString::number(kVouchers) + " FROM N",
            day);
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('MHFISMFISNO', :N)", {{"N", kVouchers}});
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('MHFISHREFNO', :N)", {{"N", 2 * kVouchers}});
    db.exec("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES ('BARE', 0)");
    t.commit();
    vx::mhKodSeviyeleriDoldur();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::formTables({"MHFISM", "MHFISH", "YVIEW", "MHHESAPPLAN", "MHMASRAF", "BANKA", "KART", "KASAM", "MHENTEGRE", "MHMALIH", "STOK", "DOVIZ", "CARIHAR", "KASAH", "BANKAH", "CEKB", "SENB", "KKM", "STKFIS"}),
                           [](vx::Database& db) {
                               vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
                               fill(db);
                           });
}

// The voucher form on the firm, with the session and a scripted dialog host whose type
// chooser answers with the type's button.
class Bench {
public:
    explicit Bench(vx::testing::TempFirm& f) : firm(f), scope(f.db(), QStringLiteral("99"), QDate(2026, 12, 19))
    {
        vx::registerLedgerForms();
        vx::registerCodeTableForms();
        form = vx::mhFisGirisiAc(false, false, {}, {}, nullptr);
        host.onModal("TfmhFisTuruSecimi", [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<vx::TfmhFisTuruSecimi*>(w))
                    for (QPushButton* b : d->Dugmeler)
                        if (b->toolTip() == QLatin1String("54")) b->click();
            return 1;
        });
    }
    ~Bench() { delete form; }

    // Voucher `fisNo` on the entry page, reached through the list as the user does.
    bool show(int fisNo)
    {
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        form->qry->Refresh();
        if (!form->qry->Locate("FISNO", fisNo)) return false;
        form->DBGrid1DblClick();
        return form->mhfism.FieldByName("FISNO").asInteger() == fisNo;
    }
    // Voucher `fisNo` alone in a form of its own, as the copy opens one (list page hidden).
    bool showAlone(int fisNo)
    {
        delete form;
        form = vx::mhFisGirisiAc(false, false, QStringLiteral("FISNO=%1").arg(fisNo), QStringLiteral("1"), nullptr);
        return form && form->mhfism.FieldByName("FISNO").asInteger() == fisNo;
    }
    // A failure as the user would read it: the dialogs shown, joined.
    std::string shown() const { return host.texts().join(QStringLiteral(" | ")).toStdString(); }

    vx::testing::TempFirm& firm;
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

void typeLine(vx::DataSet& lines, const char* account, const char* field, double amount)
{
    if (lines.State() == vx::DataSetState::Browse) lines.Append();
    lines.FieldByName("HESAPKODU").setValue(QString::fromLatin1(account));
    lines.FieldByName(field).setValue(amount);
    if (lines.State() != vx::DataSetState::Browse) lines.Post();
}

void save50(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    Bench b(*f);
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlDatabase bare = bareDb->handle();
    QSqlQuery draw(bare), block(bare), head(bare), body(bare);
    draw.prepare("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = ? RETURNING FLAGNO");
    block.prepare(QStringLiteral("UPDATE NOLAR SET FLAGNO = FLAGNO + %1 WHERE FLAG = ? RETURNING FLAGNO").arg(kSaveLines));
    head.prepare("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, EVRAKNO, KAYNAK, DOVKOD, DOVKUR, TBORCTL, TALACAKTL) "
                 "VALUES (?, '54', ?, ?, 'M', 'TL', 1, 2500, 2500)");
    body.prepare("INSERT INTO MHFISH (REFNO, FISNO, SATIRNO, FISTURU, TARIH, HESAPKODU, DOVKOD, DOVKUR, BORC, ALACAK, "
                 "BORCTL, ALACAKTL, BA) VALUES (?, ?, ?, '54', ?, ?, 'TL', 1, ?, ?, ?, ?, ?)");
    const QDateTime when(QDate(2026, 12, 19), QTime(0, 0));
    std::vector<double> ours, anchors;
    int n = 0;
    for (auto _ : state) {
        ++n;
        b.host.clear();
        b.form->btnyeni->click();
        vx::DataSet& lines = b.form->mhfish;
        for (int i = 0; i < kSaveLines; ++i)
            typeLine(lines, i % 2 ? "600.01" : "120.01", i % 2 ? "ALACAK" : "BORC", 100);
        vx::bench::Stopwatch w;
        b.form->btnpost->click();
        ours.push_back(w.ms());
        if (b.form->lastSave() != vx::RecordCycle::Result::Done) {
            state.SkipWithError(("the voucher was not saved: " + b.shown()).c_str());
            return;
        }
        // The anchor: the same rows by bare Qt SQL.
        vx::bench::Stopwatch a;
        bare.transaction();
        draw.addBindValue(QStringLiteral("BARE"));
        draw.exec();
        draw.next();
        const double fisNo = -draw.value(0).toDouble(); // apart from the counters' MAX()
        draw.finish();
        head.addBindValue(fisNo);
        head.addBindValue(when);
        head.addBindValue(QStringLiteral("B%1").arg(n));
        head.exec();
        block.addBindValue(QStringLiteral("BARE"));
        block.exec();
        block.next();
        const double firstLine = block.value(0).toDouble() - kSaveLines + 1;
        block.finish();
        for (int i = 0; i < kSaveLines; ++i) {
            const double amount = 100, debit = i % 2 ? 0 : amount, credit = i % 2 ? amount : 0;
            body.addBindValue(-(firstLine + i));
            for (const QVariant& v : {QVariant(fisNo), QVariant(i + 1), QVariant(when),
                                      QVariant(QString::fromLatin1(i % 2 ? "600.01" : "120.01")), QVariant(debit),
                                      QVariant(credit), QVariant(debit), QVariant(credit), QVariant(i % 2)})
                body.addBindValue(v);
            if (!body.exec()) state.SkipWithError("the anchor's lines were refused");
        }
        bare.commit();
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = std::string(engine) == "pg" ? 60 : 30;
}

void start(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    Bench b(*f);
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery draw(bareDb->handle()), numbers(bareDb->handle());
    draw.prepare("UPDATE NOLAR SET FLAGNO = FLAGNO + 1 WHERE FLAG = ? RETURNING FLAGNO");
    numbers.prepare("SELECT EVRAKNO FROM MHFISM WHERE EVRAKNO IS NOT NULL");
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        b.host.clear();
        vx::bench::Stopwatch w;
        b.form->btnyeni->click();
        ours.push_back(w.ms());
        if (b.form->mhfism.State() != vx::DataSetState::Insert) {
            state.SkipWithError(("no voucher was started: " + b.shown()).c_str());
            return;
        }
        b.form->btncancel->click();
        vx::bench::Stopwatch a;
        draw.addBindValue(QStringLiteral("BARE"));
        draw.exec();
        draw.next();
        draw.finish();
        benchmark::DoNotOptimize(vx::bench::bareRead(numbers));
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["limit_ms"] = 100;
}

// A voucher of origin "C" deleted through the form (the whole delete), or its back-links
// reset alone (mhfisno_bosalt, "limit" 2), against the bare indexed UPDATE of another
// voucher's rows. The delete takes vouchers from the first up, the reset from the middle up;
// the anchor from the last and from the middle down.
void backLinkBench(benchmark::State& state, const char* engine, bool wholeDelete)
{
    vx::testing::TempFirm* f = firmOrSkip(engine, state);
    if (!f) return;
    Bench b(*f);
    std::unique_ptr<vx::Database> bareDb = f->connect();
    QSqlQuery reset(bareDb->handle());
    reset.prepare("UPDATE CARIHAR SET MHFISNO = 0 WHERE MHFISNO = ?");
    const QString links = QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE MHFISNO = :N");
    const int middle = std::min(kVouchers, cariRows()) / 2;
    int next = wholeDelete ? f->db().scalar("SELECT MIN(FISNO) FROM MHFISM WHERE KAYNAK = 'C'").toInt() - 1 : middle;
    int nextBare = wholeDelete ? f->db().scalar("SELECT MAX(MHFISNO) FROM CARIHAR").toInt() + 1 : middle;
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        const int fisNo = ++next;
        if (!(wholeDelete ? b.show(fisNo) : b.showAlone(fisNo)) || f->db().scalar(links, {{"N", fisNo}}).toInt() == 0) {
            state.SkipWithError("the voucher is not in the list or has no back-links");
            return;
        }
        b.host.clear();
        if (wholeDelete) {
            b.host.answer(vx::mrYes); // the delete's question
            b.host.answer(vx::mrOk);  // "!!! Kaynak farklı !!!"
            b.host.answer(vx::mrYes); // continue?
        }
        vx::bench::Stopwatch w;
        if (wholeDelete) b.form->btniptal->click();
        else b.form->mhfisno_bosalt();
        ours.push_back(w.ms());
        const bool gone = f->db().scalar("SELECT COUNT(*) FROM MHFISM WHERE FISNO = :N", {{"N", fisNo}}).toInt() == 0;
        if (f->db().scalar(links, {{"N", fisNo}}).toInt() != 0 || gone != wholeDelete) {
            state.SkipWithError(("the back-links were not reset: " + b.shown()).c_str());
            return;
        }
        vx::bench::Stopwatch a;
        reset.addBindValue(--nextBare);
        reset.exec();
        anchors.push_back(a.ms());
    }
    vx::bench::reportMedians(state, ours, anchors);
    if (!wholeDelete) state.counters["limit"] = 2;
    state.counters["cari_rows"] = f->db().scalar("SELECT COUNT(*) FROM CARIHAR").toDouble();
}

void remove(benchmark::State& state, const char* engine)
{
    backLinkBench(state, engine, true);
}

void backLinks(benchmark::State& state, const char* engine)
{
    backLinkBench(state, engine, false);
}

void setup()
{
    vx::bench::registerForms({{"MhFis/Save50", save50},
                              {"MhFis/Start", start},
                              {"MhFis/Delete", remove},
                              {"MhFis/BackLinkReset", backLinks}},
                             30);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("mhfis", setup);

} // namespace
