/*
 * Builds the data an integration run needs and turns its results into strings that tests can
 * compare whole. The constructor lays down tables, settings and cards; a test then adds movements
 * with car, bank or card, gets a run from listed, and reads back the listed keys or the written
 * vouchers and lines. All of these work on the fixture's database, except that listed can be given
 * another one.
 */
#pragma once
// A firm with the movement tables the integration lists, the cards and link rules it reads
// and the voucher tables with their revision tables.
#include "core/db/schema.h"
#include "ledger/integrationrun.h"
#include "ledger/tests/ledgerfixture.h"

#include <QDateTime>

#include <algorithm>

namespace vx::testing {

class IntegrationTest : public LedgerTest {
protected:
    IntegrationTest()
    {
        firm.createTables({"MHFISM", "CARIHAR", "BANKAH", "KKM", "CEKB", "CEKH", "CEKM", "STKFIS", "STOKHAR",
                           "DOVIZ"});
        // The revision tables are derived from the delivered table definitions, so they follow any
        // change to those columns.
        for (const char* t : {"MHFISM", "MHFISH"})
            createTable(db(), revisionSchema(readTableSchema(*openSysdef(), t)));
        copyDeliveredRows(db(), "YRAPHARM", "RKODU LIKE 'L_MHENT%' OR RKODU IN ('L_MHFISM', 'L_MHFISH')");
        param("MUH_FISSIRA", "");
        param("MUHENT_ACIK1", "REFNO");
        param("MUHENT_ACIK2", "ACIKLAMA");
        // The cards differ in what they can supply: C001 has an account and a cost centre, C002 an
        // account alone, C009 neither. Likewise B1 carries extra accounts beside its main one, and
        // B2 does not.
        insert("KART", {{"KODU", "C001"}, {"MUHKODU", "120.01"}, {"MASMERKOD", "M1"}});
        insert("KART", {{"KODU", "C002"}, {"MUHKODU", "120.02"}});
        insert("KART", {{"KODU", "C009"}}); // no account and no rule
        insert("KASAM", {{"KASAKOD", "K1"}, {"MUHKODU", "100.01"}, {"MASMERKOD", "MK"}});
        insert("BANKA", {{"BKODU", "B1"}, {"MUHKODU", "102.01"}, {"MASMERKOD", "MB"}, {"MUHKODU55", "780.01"},
                         {"MUHKODU56", "649.01"}, {"MUHKODU41", "102.41"}});
        insert("BANKA", {{"BKODU", "B2"}, {"MUHKODU", "102.02"}});
    }

public:
    // A current-account movement; the time of day shows that the range takes whole days.
    void car(double refno, const QDateTime& at, const char* kodu, const char* icinsi, const char* ba, double tutar,
             const Params& more = {})
    {
        // The defaults describe a TL movement, so both amounts are equal. For another currency
        // pass DOVKOD and TUTARTL in more: an amount of 100 with TUTARTL 3000 stores 100 and 3000.
        Params p{{"CREFNO", refno}, {"HTARIH", at}, {"KODU", kodu}, {"ICINSI", icinsi}, {"BA", ba}, {"KA", "C"},
                 {"TUTAR", tutar}, {"TUTARTL", tutar}, {"DOVKOD", "TL"}, {"CACIKLAMA", QStringLiteral("Hareket %1").arg(refno)}};
        merge(p, more);
        insert("CARIHAR", p);
    }
    void bank(double refno, const QDateTime& at, const char* tur, double tutar, const Params& more = {})
    {
        // Rows go to bank B1 unless more names another BKODU.
        Params p{{"BREFNO", refno}, {"TARIH", at}, {"BKODU", "B1"}, {"ISLEMTUR", tur}, {"KA", "B"}, {"TUTAR", tutar},
                 {"TUTARTL", tutar}, {"DOVKOD", "TL"}, {"ACIKLAMA", QStringLiteral("Banka %1").arg(refno)}};
        merge(p, more);
        insert("BANKAH", p);
    }
    void card(double refno, const QDateTime& at, const char* tur, double tutar, const Params& more = {})
    {
        // A slip ties a bank and a customer together, so both codes have defaults here.
        Params p{{"REFNO", refno}, {"TARIH", at}, {"BKODU", "B1"}, {"KODU", "C001"}, {"ISLEMTUR", tur},
                 {"TUTAR", tutar}, {"TUTARTL", tutar}, {"DOVKOD", "TL"}, {"ACIKLAMA", QStringLiteral("Slip %1").arg(refno)}};
        merge(p, more);
        insert("KKM", p);
    }
    static void merge(Params& p, const Params& more)
    {
        // A key already present is overwritten in place and a new one appended, so no column
        // reaches the insert twice; if more repeats a key, its last value wins.
        for (const auto& [k, v] : more) {
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& e) { return e.first == k; });
            if (it != p.end()) it->second = v;
            else p.push_back({k, v});
        }
    }

    // A run of the source listed over the range with the choices.
    std::unique_ptr<IntegrationRun> listed(int source, const QDate& from, const QDate& to, int period = OnGunluk,
                                           Database* on = nullptr)
    {
        // The range and grouping are set before the refresh because the list is built from them;
        // changing them later needs another refresh.
        auto r = std::make_unique<IntegrationRun>(on ? *on : db(), source);
        r->Tarih1 = from;
        r->Tarih2 = to;
        r->Grup = period;
        r->mhListe_Refresh();
        return r;
    }
    QStringList listedKeys(IntegrationRun& r)
    {
        QStringList out;
        // A run without an open list yields no keys rather than an error.
        if (!r.qchM.Active()) return out;
        // The number format keeps six significant digits: 12.0 reads "12", but 1234567 would read
        // "1.23457e+06", so keep test keys short.
        for (int i = 0; i < r.qchM.RecordCount(); ++i)
            out << QString::number(r.qchM.rowValue(i, r.qchM.FieldByName("REFNO")).toDouble());
        return out;
    }
    // Vouchers as "kind|date|origin|debit total|credit total", by number.
    QStringList vouchers()
    {
        QStringList out;
        // The date is cut to its first ten characters, which drops the time of day.
        Query q(db(), "SELECT FISTURU, TARIH, KAYNAK, TBORCTL, TALACAKTL, EVRAKNO FROM MHFISM ORDER BY FISNO");
        q.exec();
        while (q.next())
            out << QStringList{q.text("FISTURU"), q.value("TARIH").toString().left(10),
                               q.text("KAYNAK"), QString::number(q.value("TBORCTL").toDouble()),
                               QString::number(q.value("TALACAKTL").toDouble())}
                       .join(u'|');
        return out;
    }
    // Lines as "kind|account|side|line no|debit|credit|debit TL|credit TL|currency|rate", by number.
    QStringList lines(const QString& where = QStringLiteral("1=1"))
    {
        QStringList out;
        // The condition is pasted in as SQL, and the default 1=1 keeps the clause valid when all
        // lines are wanted.
        Query q(db(), "SELECT FISTURU, HESAPKODU, BA, SATIRNO, BORC, ALACAK, BORCTL, ALACAKTL, DOVKOD, DOVKUR FROM MHFISH "
                      "WHERE " + where + " ORDER BY REFNO");
        q.exec();
        while (q.next()) {
            QStringList c;
            // Text columns stay as they are, so an account like 120.10 keeps its final zero; other
            // columns pass through a double, where 100.50 becomes "100.5" and NULL becomes "0".
            for (int i = 0; i < q.columnCount(); ++i)
                c << (q.value(i).typeId() == QMetaType::QString ? q.value(i).toString()
                                                                 : QString::number(q.value(i).toDouble()));
            out << c.join(u'|');
        }
        return out;
    }
};

} // namespace vx::testing
