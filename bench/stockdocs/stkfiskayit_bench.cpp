// The save and delete of a stock document through the form, headless, over 1,000,000
// STOKHAR, 150,000 CARIHAR and 300,000 SIPH rows: a new 50-line sales invoice (10 lines with
// a serial number, every line on an order line, paid in cash) saved (median limit 200 ms
// SQLite, 400 ms PostgreSQL), then deleted (limit 100 ms). Anchors: the same header, lines,
// serials, account rows and cash row written by bare Qt SQL in one transaction; their
// deletes by bare Qt SQL in one transaction.
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "stock/stokfistip.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "testing/scripteddialoghost.h"

#include "formbench.h"
#include "largefirm.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

namespace {

using vx::bench::numbers;

// The line keys are doc * 100 + i, so this must stay at or below 100 or the keys of two documents
// would overlap.
constexpr int kLines = 50;
// The first kSerials lines of an invoice carry one serial number; this must not exceed kLines.
constexpr int kSerials = 10;
// Item codes run from S0 to S1999 through I % kProducts; the invoice lines take S0 to S49, so this
// must not drop below kLines.
constexpr int kProducts = 2000;

// Handed to vx::bench::firm as the step that fills the tables. The bulk rows go in under one
// transaction, and the revision tables, the delivered rows and the statistics follow its commit.
void fill(vx::Database& db)
{
    const int rows = vx::bench::benchRows();
    const QDateTime tarih(QDate(2024, 1, 1), QTime(0, 0));
    vx::Transaction t(db);
    // The integer division puts ten lines on a document: rows 20 to 29 all get FISNO 3. Every
    // third row is an exit (C) and the others are entries (G), so the items have stock to sell.
    db.exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, BIRIM, "
            "FIYAT, DOVKOD, DOVKUR, KDV, TUTAR, TUTARTL, TARIH, KODU, SIPHNO) "
                + numbers(rows)
                + QStringLiteral("SELECT I, I, 1 + I / 10, 0, 'Satış', 'S' || CAST(I % %1 AS VARCHAR(10)), 'D1',"
                                 " CASE WHEN I % 3 = 0 THEN 'C' ELSE 'G' END, 1, 1, 'ADET', 10, 'TL', 1, 18, 10, 10,"
                                 " :TARIH, 'C1', I % 300000 FROM N")
                      .arg(kProducts),
            {{"TARIH", tarih}});
    db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, FISNO, KA) " + numbers(150000)
                + "SELECT I, :TARIH, 'C' || CAST(I % 500 AS VARCHAR(10)), 'B', 10, 10, 'TL', 'F', I, 'F' FROM N",
            {{"TARIH", tarih}});
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, KODU, TARIH) " + numbers(30000)
                + "SELECT I, 'Satış', 'C1', :TARIH FROM N",
            {{"TARIH", tarih}});
    // An order line has 100 ordered and 0 delivered, which leaves room for the quantity of 1 that
    // an invoice line takes from it.
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, TESLIMEDILEN, FISTURU) " + numbers(300000)
            + QStringLiteral("SELECT I, 1 + I / 10, 'S' || CAST(I % %1 AS VARCHAR(10)), 100, 0, 'Satış' FROM N").arg(kProducts));
    vx::bench::fillItems(db, kProducts);
    vx::bench::fillDocumentBasics(db);
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('K1', 'Merkez Kasa')");
    // The table of document types takes its rows from the program's own list, so the two agree on
    // code and kind.
    for (const vx::StokFisTipi& k : vx::stokFisTipleri())
        db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES (:K, :F)", {{"K", k.kod}, {"F", k.fisTuru}});
    t.commit();
    vx::bench::addRevisionTables(db, {"STKFIS", "STOKHAR"});
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0046','0047','0050','0057')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STKFIS','L_FATDET')");
    // Statistics come last, so that they describe the filled tables and not the empty ones.
    db.refreshStatistics();
}

// Both benchmarks of this program get their firm here, with the tables a save needs and the fill
// above.
vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine,
                           vx::bench::stockSaveTables(),
                           fill);
}

// The rows a save of the invoice writes, by bare Qt SQL in one transaction; then deleted.
double bareSave(vx::Database& db, int doc)
{
    // The bare statements use the same connection as the form, looked up by name, so both sides
    // are timed against the same database and settings.
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    // The clock covers the transaction, the preparing of the statements and the commit.
    vx::bench::Stopwatch w;
    q.transaction();
    QSqlQuery h(q);
    // The total of 590 is 50 lines of 10, which is 500, plus 18 percent KDV, which is 90.
    h.prepare("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, TARIH, KODU, DEPOKOD, GC, MD, KAPALI, KAPALIFAT, KASAKOD, "
              "GENTOP, GENTOPC) VALUES (?, 'Satış', ?, ?, 'C1', 'D1', 'C', 'M', 'H', 'E', 'K1', 590, 590)");
    h.addBindValue(double(doc));
    h.addBindValue(QStringLiteral("B-%1").arg(doc));
    h.addBindValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    h.exec();
    QSqlQuery l(q);
    l.prepare("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, REFNOK, FISTURU, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, "
              "BIRIM, FIYAT, DOVKOD, DOVKUR, KDV, TUTAR, TUTARTL, TARIH, KODU, SIPHNO, KAYNAK) VALUES "
              "(?, ?, ?, 0, 'Satış', ?, 'D1', 'C', 1, 1, 'ADET', 10, 'TL', 1, 18, 10, 10, ?, 'C1', ?, 'F')");
    QSqlQuery s(q);
    s.prepare("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO) VALUES (?, ?)");
    for (int i = 0; i < kLines; ++i) {
        const double refno = 9e8 + doc * 100.0 + i;
        // The values are bound by position, so their order must follow the question marks of the
        // statement above.
        for (const QVariant& v : {QVariant(refno), QVariant(i + 1), QVariant(double(doc)), QVariant(QStringLiteral("S%1").arg(i)),
                                  QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0))), QVariant(double(i + 1))})
            l.addBindValue(v);
        l.exec();
        if (i < kSerials) {
            s.addBindValue(refno);
            s.addBindValue(QStringLiteral("SN-%1-%2").arg(doc).arg(i));
            s.exec();
        }
    }
    QSqlQuery c(q);
    c.prepare("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, FISNO, KA) VALUES "
              "(?, ?, 'C1', ?, 590, 590, 'TL', ?, ?, 'F')");
    // Two account rows: the invoice itself (B, F) and its cash payment (A, N). Document 3 gets the
    // keys 900000006 and 900000007.
    for (int k = 0; k < 2; ++k) {
        for (const QVariant& v : {QVariant(9e8 + doc * 2.0 + k), QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0))),
                                  QVariant(k ? "A" : "B"), QVariant(k ? "N" : "F"), QVariant(double(doc))})
            c.addBindValue(v);
        c.exec();
    }
    QSqlQuery k(q);
    k.prepare("INSERT INTO KASAH (KREFNO, CREFNO, KASAKOD, KA, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI) VALUES "
              "(?, ?, 'K1', 'C', ?, 'C1', 'A', 590, 590, 'TL', 'N')");
    k.addBindValue(9e8 + doc);
    // The cash row points to the second account row, the payment, so this must stay the same
    // formula as above with k = 1.
    k.addBindValue(9e8 + doc * 2.0 + 1);
    k.addBindValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    k.exec();
    q.commit();
    return w.ms();
}

// Takes back what bareSave wrote for the same doc and returns the milliseconds, commit included.
double bareDelete(vx::Database& db, int doc)
{
    QSqlDatabase q = QSqlDatabase::database(db.connectionName());
    vx::bench::Stopwatch w;
    q.transaction();
    // The serials go first, because their statement finds them through the STOKHAR rows that the
    // next one deletes.
    for (const char* sql : {"DELETE FROM STOKHAR_SNO WHERE STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE FISNO=?)",
                            "DELETE FROM STOKHAR WHERE FISNO=?", "DELETE FROM CARIHAR WHERE FISNO=?",
                            "DELETE FROM KASAH WHERE KREFNO=?", "DELETE FROM STKFIS WHERE FISNO=?"}) {
        QSqlQuery d(q);
        d.prepare(QString::fromLatin1(sql));
        // The cash row is found by its own key, 9e8 + doc, while the other statements take the
        // document number.
        d.addBindValue(QString::fromLatin1(sql).contains("KASAH") ? 9e8 + doc : double(doc));
        d.exec();
    }
    q.commit();
    return w.ms();
}

// A new invoice on the form with its 50 lines, 10 serials and order links, paid in cash.
vx::Turetimhar* newInvoice(int doc)
{
    vx::Turetimhar* form = vx::furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    vx::DataSet& b = form->stkfis;
    // Held true while the fields are filled and set back to false at the end, before btnpost is
    // clicked.
    form->IcGuncelleme = true;
    // The header must already be in Edit or Insert here, since setting a field of a set in Browse
    // raises an error.
    b.FieldByName("KODU").setValue("C1");
    b.FieldByName("DEPOKOD").setValue("D1");
    b.FieldByName("EVRAKNO").setValue(QStringLiteral("F-%1").arg(doc));
    b.FieldByName("TARIH").setValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    b.FieldByName("KAPALIFAT").setValue("E");
    b.FieldByName("KASAKOD").setValue("K1");
    vx::DataSet& s = form->stokharu;
    for (int i = 0; i < kLines; ++i) {
        s.Append();
        const double refno = 5e8 + doc * 100.0 + i;
        // SIPHNO gives a document order lines of its own: document 1 takes 51 to 100 and document
        // 2 takes 101 to 150.
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"REFNO", refno}, {"SIRANO", i + 1}, {"STOKKOD", QStringLiteral("S%1").arg(i)}, {"MIKTAR", 1},
                 {"BIRIM", "ADET"}, {"BCARPAN", 1}, {"FIYAT", 10}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18},
                 {"TUTAR", 10}, {"TUTARTL", 10}, {"SIPHNO", double(doc * kLines + i + 1)}})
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
    // The caller owns the form and deletes it.
    return form;
}

// Both benchmarks run the full round of form save, form delete, bare save and bare delete;
// `deleting` chooses which pair of times is reported. The tables so stay close to the same size
// from one round to the next.
void saveAndDelete(benchmark::State& state, const char* engine, bool deleting)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    vx::session().DovizKodlari[0] = QStringLiteral("TL");
    // The period spans the whole of 2024, so the invoice date of 15 March falls inside it.
    vx::session().DonemBaslangic = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    vx::session().DonemBitis = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
    vx::testing::ScriptedDialogHost host;
    std::vector<double> ours, anchors;
    // Static, so that the count runs on across both benchmarks and engines and no document number
    // or line key is used twice.
    static int doc = 0;
    for (auto _ : state) {
        ++doc;
        vx::Turetimhar* form = newInvoice(doc);
        // The clock starts after the form is filled, so the save time holds the click alone.
        vx::bench::Stopwatch w;
        form->btnpost->click();
        const double save = w.ms();
        if (form->lastSave() != vx::RecordCycle::Result::Done) {
            state.SkipWithError(("not saved: " + host.texts().join(" | ")).toStdString().c_str());
            delete form;
            return;
        }
        // The Yes is given after the save, so that it is there for the question the delete asks.
        host.answer(vx::mrYes);
        vx::bench::Stopwatch d;
        form->btniptal->click();
        const double del = d.ms();
        // Checked outside the timed part: a delete that leaves account rows behind must not count
        // as a fast one.
        if (f->db().scalar("SELECT COUNT(*) FROM CARIHAR WHERE FISNO=:F", {{"F", form->KaydedilenFisNo}}).toInt() != 0)
            state.SkipWithError("not deleted");
        delete form;
        ours.push_back(deleting ? del : save);
        const double as = bareSave(f->db(), doc);
        const double ad = bareDelete(f->db(), doc);
        anchors.push_back(deleting ? ad : as);
    }
    vx::bench::reportMedians(state, ours, anchors);
}

void save50(benchmark::State& state, const char* engine)
{
    saveAndDelete(state, engine, false);
}

void delete50(benchmark::State& state, const char* engine)
{
    saveAndDelete(state, engine, true);
}

void setup()
{
    // The forms must be registered before a benchmark opens one by its codes.
    vx::registerStockDocsForms();
    vx::bench::registerForms({{"save50", save50}, {"delete50", delete50}}, 20);
}

// Initialising this constant registers the file at program start; nothing reads the value
// afterwards.
[[maybe_unused]] const bool registered = vx::bench::addFile("stkfiskayit", setup);

} // namespace
