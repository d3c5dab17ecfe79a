// The quality documents at size: 50,000 kind "H" documents with 500,000 approval rows (ten
// steps and messages each), a tenth of the documents under another authority code.
// - Recount: every tile of the tracking board recounted (one grouped statement); "limit_ms"
//   300; anchor: fifteen counts, one per tile, each over the documents joined with the state
//   view, through bare Qt SQL; "limit_vs_anchor" 0.3. They join by the record's number: joined
//   by the text "REFNO=" + number, one such count alone took a minute on SQLite.
// - ListOpen: the document list of every document opened; "limit_ms" 300.
// On SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
#include "core/sistemtablolari.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/u4yetki.h"
#include "framework/vxapplication.h"
#include "organiser/kalite_dokumanlist.h"
#include "organiser/kalite_dokumantakibi.h"
#include "organiser/kysonay.h"
#include "organiser/registerforms.h"
#include "testing/testfirm.h"

#include "formbench.h"

#include <QLabel>

namespace {

const QDate kBugun(2024, 8, 15);
constexpr int kBelge = 50'000;
constexpr int kAdim = 10; // rows per document

void fill(vx::Database& db)
{
    vx::testing::copyDeliveredRows(db, "YVIEW", "VIEWADI IN ('KAYITONAYKYSSD','KAYITONAYKYSALL')");
    vx::u4ViewlariOlustur(db);
    vx::Transaction t(db);
    db.exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')");
    db.exec("INSERT INTO KYSBELGE (REFNO, DOKNO, DOKADI, DKD, REVNO, MREFNO, YETKIKODU) " + vx::bench::numbers(kBelge)
            + "SELECT I, 'D-' || CAST(I AS VARCHAR(10)), 'Belge' || CAST(I AS VARCHAR(10)) || '.doc', 'H', '1', I % 20, "
              "CASE WHEN I % 10 = 0 THEN 'Y2' ELSE 'Y1' END FROM N");
    // Each document walks the steps as far as its number says, with messages between.
    const char* yol = "CASE S WHEN 0 THEN 'DY' WHEN 1 THEN 'DFB' WHEN 2 THEN 'MS' WHEN 3 THEN 'DFO' WHEN 4 THEN 'MS' "
                      "WHEN 5 THEN 'DRI' WHEN 6 THEN 'DRO' WHEN 7 THEN 'MS' WHEN 8 THEN 'DAI' ELSE 'DAO' END";
    db.exec(QStringLiteral("INSERT INTO KAYITONAY (REFNO, ONCEKIREFNO, DOSYA, XWHERE, DOKREFNO, KNO, ONAYKOD, OKUNDU) ")
            + vx::bench::numbers(kBelge * kAdim)
            + "SELECT I, 0, 'KYSBELGE', 'REFNO=' || CAST(B AS VARCHAR(10)), B, '7', " + yol
            + ", CASE WHEN S = 7 THEN '' ELSE 'X' END FROM (SELECT I, (I - 1) / " + QString::number(kAdim)
            + " + 1 AS B, CASE WHEN (I - 1) % " + QString::number(kAdim) + " <= ((I - 1) / " + QString::number(kAdim)
            + ") % " + QString::number(kAdim) + " THEN (I - 1) % " + QString::number(kAdim)
            + " ELSE 2 END AS S FROM N) X");
    t.commit();
    db.refreshStatistics();
}

vx::testing::TempFirm* firmOf(const char* engine)
{
    return vx::bench::firm(engine,
                           {"PARL", "NOLAR", "KULLAN", "KULLANH", "YETKI", "YETKIH", "YVIEW", "KYSBELGE", "BELGEBLOB",
                            "KAYITONAY", "KYSDIZIN", "YKILIT", "YRAPHAR", "YRAPHARM", "YSAHA", "YDOSYAL"},
                           fill);
}

// The board's fifteen counts as one statement each.
QStringList onbesSayim(vx::Database& db)
{
    const QString yetki = vx::u4YetkiFiltre(QStringLiteral("A")).trimmed();
    QStringList r;
    for (const char* tur : {"DYN", "GUN", "DAA", "GEN", "DFB", "DFO", "DFR", "DRI", "DRO", "DRR", "DRE", "DAI", "DAO",
                            "DAR", "DAA"}) {
        QString sql = QStringLiteral("SELECT COUNT(*) AS CNT FROM (SELECT A.REFNO FROM KYSBELGE A LEFT OUTER JOIN "
                                     "KAYITONAYKYSSD O ON O.DOSYA='KYSBELGE' AND O.DOKREFNO=A.REFNO WHERE A.DKD='H'");
        const QString durum = vx::kysDurumFiltresi(QLatin1String(tur));
        if (!durum.isEmpty()) sql += " AND " + durum;
        if (!yetki.isEmpty()) sql += " AND " + yetki;
        r << db.prepared(sql + ") X").sql;
    }
    return r;
}

void recount(benchmark::State& state, const char* engine)
{
    std::vector<double> ours, anchors;
    int gun = 0;
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kBugun, [&](benchmark::State& st, vx::Database& db) {
        vx::registerOrganiserForms();
        vx::session().KullaniciKodu = QStringLiteral("7");
        auto* pano = new vx::Tfkalite_dokumantakibi;
        const QStringList bare = onbesSayim(db);
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            pano->EkranYenile();
            const double ms = w.ms();
            st.SetIterationTime(ms / 1000);
            ours.push_back(ms);
            gun = pano->adetEtiketi(QStringLiteral("GUN"))->text().toInt();
            vx::bench::Stopwatch a;
            for (const QString& sql : bare) {
                QSqlQuery& q = vx::bench::bare(db, sql);
                benchmark::DoNotOptimize(vx::bench::bareRead(q));
                q.finish();
            }
            anchors.push_back(a.ms());
        }
        delete pano;
    });
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["GUN"] = gun;
    state.counters["limit_ms"] = 300;
    state.counters["limit_vs_anchor"] = 0.3;
}

void listOpen(benchmark::State& state, const char* engine)
{
    std::vector<double> ours;
    int listed = 0;
    vx::bench::onFirm(state, [engine] { return firmOf(engine); }, kBugun, [&](benchmark::State& st, vx::Database&) {
        vx::registerOrganiserForms();
        vx::session().KullaniciKodu = QStringLiteral("7");
        for (auto _ : st) {
            vx::bench::Stopwatch w;
            vx::Tfkalite_dokumanlist* l = vx::kalite_dokumanlistAc(QStringLiteral("GEN"), QString(), nullptr);
            const double ms = w.ms();
            st.SetIterationTime(ms / 1000);
            ours.push_back(ms);
            listed = l->qry->RecordCount();
            delete l;
        }
    });
    vx::bench::reportMedians(state, ours, ours);
    state.counters["listed"] = listed;
    state.counters["limit_ms"] = 300;
}

void setup()
{
    vx::bench::registerRuns({{"Kalite/Recount", recount, 5}, {"Kalite/ListOpen", listOpen, 5}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("kalite", setup);

} // namespace
