// The waybill form headless over 1,000,000 STOKHAR rows: a new 50-line depot-transfer
// waybill with 10 serial numbers saved (its 50 counterparts and their serials written;
// median limit 200 ms SQLite, 400 ms PostgreSQL), and a stored 200-line sales waybill
// invoiced through "Fatura Geçiş" (conversion, account row, lines adopted, link saved; the
// invoice form opening on it; limit 300 ms). Anchors: the same rows written by bare Qt
// SQL in one transaction.
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "stock/stokfistip.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

namespace {

using vx::bench::numbers;

// Times two actions of the waybill form, the save of a depot transfer and the conversion of a
// sales waybill into an invoice. Preparation stays outside the stopwatch: newTransfer fills an
// unsaved form, storedWaybill commits a document for the form to open. After each action the rows
// in STOKHAR are counted, and only a complete result is recorded beside its bare SQL anchor, which
// is rolled back. Document and line numbers start from separate high bases, so the prepared,
// anchor and filled rows do not collide.
constexpr int kLines = 50;
// Serials are added inside the loops over the lines, one per line, so a value above kLines would
// still give only kLines of them.
constexpr int kSerials = 10;
constexpr int kInvoiceLines = 200;
constexpr int kProducts = 2000;

const QDateTime kTarih(QDate(2024, 3, 15), QTime(0, 0));

// Each movement belongs to waybill 1 + I / 10, which for 1,000,000 rows reaches 100,001; that is
// why rows / 10 + 1 headers are written. FISNO and FATFISNO are 0 throughout, so no waybill starts
// out linked to an invoice. The second depot, D2, is there for the transfers.
void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows();
    const QDateTime tarih(QDate(2024, 1, 1), QTime(0, 0));
    vx::Transaction t(db);
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, IFISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, "
            "FIYAT, DOVKOD, DOVKUR, KDV, TUTAR, TUTARTL, TARIH, KODU, KAYNAK) "
                + numbers(rows)
                + QStringLiteral("SELECT I, 0, 1 + I / 10, 0, 'Satış', 'S' || CAST(I % %1 AS VARCHAR(10)), 'D1',"
                                 " CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, 1, 1, 'ADET', 10, 'TL', 1, 18, 10, 10,"
                                 " :TARIH, 'C1', 'I' FROM N")
                      .arg(kProducts),
            {{"TARIH", tarih}});
    db.exec("INSERT INTO IRSM (FISNO, FISTURU, GC, KODU, TARIH, DEPOKOD, FATFISNO, DOVKOD) " + numbers(rows / 10 + 1)
                + "SELECT I, 'Satış', 'C', 'C1', :TARIH, 'D1', 0, 'TL' FROM N",
            {{"TARIH", tarih}});
    vx::bench::fillItems(db, kProducts);
    vx::bench::fillDocumentBasics(db);
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D2', 'Şube')");
    for (const vx::StokFisTipi& k : vx::stokFisTipleri())
        db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES (:K, :F)", {{"K", k.kod}, {"F", k.fisTuru}});
    // The data is committed before the revision tables and delivered rows are added, and the
    // statistics are refreshed last, when the tables have their full size.
    t.commit();
    vx::bench::addRevisionTables(db, {"STKFIS", "STOKHAR", "IRSM"});
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0046','0047','0050','0057','0054','0055','0056')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STKFIS','L_FATDET','L_IRSM','L_IRSDET')");
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::stockSaveTables(),
                           fill);
}

// Run after the SessionScope is built. The period has to include kTarih, the date on the
// documents.
void session()
{
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    vx::session().DonemBaslangic = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    vx::session().DonemBitis = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
}

// What the save of the transfer writes, by bare Qt SQL in one transaction.
double bareTransfer(vx::Database& db, int doc)
{
    // The stopwatch also covers the preparing of the statements and the rollback. Nothing stays in
    // the tables, so the row counts of later rounds are not affected.
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    vx::bench::Stopwatch w;
    q.transaction();
    QSqlQuery h(q);
    h.prepare("INSERT INTO IRSM (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DEPOKOD, DEPOKODK, GC, FATFISNO) "
              "VALUES (?, 'Depo Transfer', ?, ?, 'C1', 'D1', 'D2', 'C', 0)");
    h.addBindValue(9e8 + doc);
    h.addBindValue(QStringLiteral("B-%1").arg(doc));
    h.addBindValue(kTarih);
    h.exec();
    QSqlQuery l(q);
    l.prepare("INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, DEPOKODK, GC, MIKTAR, "
              "BCARPAN, BIRIM, FIYAT, DOVKOD, DOVKUR, KDV, TUTAR, TUTARTL, TARIH, KODU, KAYNAK) VALUES "
              "(?, ?, 0, ?, 'Depo Transfer', ?, ?, ?, ?, 1, 1, 'ADET', 10, 'TL', 1, 18, 10, 10, ?, 'C1', 'I')");
    QSqlQuery s(q);
    s.prepare("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (?, ?)");
    // The first pass writes the lines leaving D1, the second their counterparts entering D2, with
    // the depots and GC exchanged.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kLines; ++i) {
            const double refno = 9e8 + doc * 1000.0 + k * 100 + i;
            for (const QVariant& v : {QVariant(refno), QVariant(9e8 + doc), QVariant(k ? refno - 100 : 0.0),
                                      QVariant(QStringLiteral("S%1").arg(i)), QVariant(k ? "D2" : "D1"),
                                      QVariant(k ? "D1" : "D2"), QVariant(k ? "G" : "C"), QVariant(kTarih)})
                l.addBindValue(v);
            l.exec();
            // Both passes write the same serial for a line, so 10 serials make 20 rows.
            if (i < kSerials) {
                s.addBindValue(refno);
                s.addBindValue(QStringLiteral("SN-%1-%2").arg(doc).arg(i));
                s.exec();
            }
        }
    q.rollback();
    return w.ms();
}

// A new transfer waybill on the form with its 50 lines and 10 serials.
vx::Tfirsaliye* newTransfer(int doc)
{
    vx::Tfirsaliye* form = vx::irsaliyeAc(QStringLiteral("Depo Transfer"), true, false, QString(), QString(), nullptr);
    vx::DataSet& b = form->irsm;
    // Raised while header and lines are filled in, lowered before the form is handed back, so the
    // save runs with it off.
    form->IcGuncelleme = true;
    b.FieldByName("KODU").setValue("C1");
    b.FieldByName("DEPOKOD").setValue("D1");
    b.FieldByName("DEPOKODK").setValue("D2");
    b.FieldByName("EVRAKNO").setValue(QStringLiteral("DT-%1").arg(doc));
    b.FieldByName("TARIH").setValue(kTarih);
    vx::DataSet& s = form->stokhar;
    for (int i = 0; i < kLines; ++i) {
        s.Append();
        const double refno = 5e8 + doc * 100.0 + i;
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"REFNO", refno}, {"STOKKOD", QStringLiteral("S%1").arg(i)}, {"MIKTAR", 1}, {"BIRIM", "ADET"},
                 {"BCARPAN", 1}, {"FIYAT", 10}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18}})
            s.FieldByName(f).setValue(v);
        s.Post();
        if (i < kSerials) {
            form->tmpTopSerino.Append();
            form->tmpTopSerino.FieldByName("STHARREFNO").setValue(refno);
            form->tmpTopSerino.FieldByName("SERINO").setValue(QStringLiteral("SN-%1-%2").arg(doc).arg(i));
            form->tmpTopSerino.Post();
        }
    }
    form->IcGuncelleme = false;
    return form;
}

// The form is filled before the stopwatch starts, so the time is that of the post button's click
// alone.
void transfer50(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors;
    // Static, so document and line numbers go on rising if the function is entered again and do
    // not meet rows saved earlier.
    static int doc = 0;
    for (auto _ : state) {
        ++doc;
        vx::Tfirsaliye* form = newTransfer(doc);
        // Read while the form still holds the new waybill; the check after the save counts the
        // rows under this number.
        const double fisno = form->irsm.FieldByName("FISNO").asFloat();
        vx::bench::Stopwatch w;
        form->btnpost->click();
        const double ms = w.ms();
        // A Done result is not enough: the 50 lines and their 50 counterparts must all be stored,
        // 100 rows under the same IFISNO.
        if (form->lastSave() != vx::RecordCycle::Result::Done
            || f->db().scalar("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=:F", {{"F", fisno}}).toInt() != 2 * kLines) {
            state.SkipWithError(QStringLiteral("not saved (%1, %2 rows): %3")
                                    .arg(int(form->lastSave()))
                                    .arg(f->db().scalar("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=:F", {{"F", fisno}}).toInt())
                                    .arg(host.texts().join(" | "))
                                    .toStdString()
                                    .c_str());
            delete form;
            return;
        }
        delete form;
        ours.push_back(ms);
        anchors.push_back(bareTransfer(f->db(), doc));
        // The benchmark library expects seconds, while the stopwatch gives milliseconds.
        state.SetIterationTime(ms / 1000);
    }
    vx::bench::reportMedians(state, ours, anchors);
}

// A stored 200-line sales waybill, written by bare SQL.
double storedWaybill(vx::Database& db, int doc)
{
    const double fisno = 8e8 + doc;
    // Committed, unlike the anchors, since the form has to find the waybill and the conversion has
    // to change it.
    vx::Transaction t(db);
    db.exec("INSERT INTO IRSM (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DEPOKOD, GC, FATFISNO, DOVKOD, TOPTUTAR, GENTOP, "
            "GENTOPC, FVADE) VALUES (:F, 'Satış', :E, :T, 'C1', 'D1', 'C', 0, 'TL', 2000, 2360, 2360, :T)",
            {{"F", fisno}, {"E", QStringLiteral("IRS-%1").arg(doc)}, {"T", kTarih}});
    // The lines carry FISNO 0, which is how invoice200 later tells adopted lines from untouched
    // ones. 200 lines at 10 make the header's 2000, and 2360 with 18 % VAT.
    db.exec("INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, "
            "FIYAT, DOVKOD, DOVKUR, KDV, TUTAR, TUTARTL, NETFIYAT, NETFIYATD, TARIH, KODU, KAYNAK) "
                + numbers(kInvoiceLines)
                + QStringLiteral("SELECT :B + I, :F, 0, 0, 'Satış', 'S' || CAST(I % %1 AS VARCHAR(10)), 'D1', 'C', 1, 1,"
                                 " 'ADET', 10, 'TL', 1, 18, 10, 10, 10, 10, :T, 'C1', 'I' FROM N")
                      .arg(kProducts),
            {{"B", 7e8 + doc * 1000.0}, {"F", fisno}, {"T", kTarih}});
    t.commit();
    return fisno;
}

// What the invoicing writes, by bare Qt SQL in one transaction.
double bareInvoice(vx::Database& db, double fisno, int doc)
{
    // Four writes in the order header, account row, lines, link. It runs after the form has
    // invoiced the same waybill, so the two updates meet the same 200 lines and one header; the
    // rollback leaves the form's own links in place.
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    vx::bench::Stopwatch w;
    q.transaction();
    QSqlQuery h(q);
    h.prepare("INSERT INTO STKFIS (FISNO, FISTURU, KODU, TARIH, GC, MD, KAPALI, KAPALIFAT, KAPCREFNO, IRSNO, ITARIH, "
              "GENTOP, GENTOPC, DOVKOD, DEPOKOD) VALUES (?, 'Satış', 'C1', ?, 'C', 'M', 'H', 'H', 0, ?, ?, 2360, 2360, "
              "'TL', 'D1')");
    h.addBindValue(6e8 + doc);
    h.addBindValue(kTarih);
    h.addBindValue(QStringLiteral("IRS-%1").arg(doc));
    h.addBindValue(kTarih);
    h.exec();
    QSqlQuery c(q);
    c.prepare("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, FISNO, KA) VALUES "
              "(?, ?, 'C1', 'B', 2360, 2360, 'TL', 'F', ?, 'F')");
    c.addBindValue(6e8 + doc);
    c.addBindValue(kTarih);
    c.addBindValue(6e8 + doc);
    c.exec();
    QSqlQuery l(q);
    l.prepare("UPDATE STOKHAR SET FISNO=? WHERE IFISNO=?");
    l.addBindValue(6e8 + doc);
    l.addBindValue(fisno);
    l.exec();
    QSqlQuery i(q);
    i.prepare("UPDATE IRSM SET FATFISNO=?, FTARIH=? WHERE FISNO=?");
    i.addBindValue(6e8 + doc);
    i.addBindValue(kTarih);
    i.addBindValue(fisno);
    i.exec();
    q.rollback();
    return w.ms();
}

// Each round needs a waybill not yet invoiced, so a new one is stored and opened before the
// stopwatch starts.
void invoice200(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    session();
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors;
    static int doc = 0;
    for (auto _ : state) {
        ++doc;
        const double fisno = storedWaybill(f->db(), doc);
        vx::Tfirsaliye* form = vx::irsaliyeAc(QStringLiteral("Satış"), false, false,
                                              QStringLiteral("FISNO=%1").arg(qlonglong(fisno)), QStringLiteral("1"), nullptr);
        form->btncancel->click();
        // The yes is laid ready before the call, because the conversion runs to its end inside
        // FaturaGecis1Click and leaves no moment to answer in between.
        host.answer(vx::mrYes);
        vx::bench::Stopwatch w;
        const bool ok = form->FaturaGecis1Click();
        const double ms = w.ms();
        // Success needs both the return value and all 200 lines carrying an invoice number above
        // 0.
        if (!ok
            || f->db().scalar("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=:F AND FISNO>0", {{"F", fisno}}).toInt()
                   != kInvoiceLines) {
            state.SkipWithError(("not invoiced: " + host.texts().join(" | ")).toStdString().c_str());
            delete form;
            return;
        }
        // The conversion does not return the invoice form it opens, so it is looked up among the
        // application's widgets. deleteLater keeps the list valid during the loop; an immediate
        // delete would also destroy child widgets whose pointers are still to be visited.
        for (QWidget* wdg : QApplication::allWidgets())
            if (auto* inv = qobject_cast<vx::Turetimhar*>(wdg)) inv->deleteLater();
        delete form;
        // No event loop runs between rounds, so the deferred deletions are carried out here;
        // otherwise the invoice forms would pile up and weigh on later rounds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ours.push_back(ms);
        anchors.push_back(bareInvoice(f->db(), fisno, doc));
        state.SetIterationTime(ms / 1000);
    }
    vx::bench::reportMedians(state, ours, anchors);
}

// The forms are registered before the benchmarks that open them.
void setup()
{
    vx::registerStockDocsForms();
    vx::bench::registerRuns({{"transfer50", transfer50, 20}, {"invoice200", invoice200, 20}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("irsaliye", setup);

} // namespace
