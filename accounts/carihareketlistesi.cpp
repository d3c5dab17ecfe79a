/*
 * Produces the data of the account movement report. The constructor does the whole job: it runs
 * one filtered query over CARIHAR, copies the rows into a data set while it adds up debits and
 * credits per currency, and passes the final sums to fillCurrencyTotals for the second data set.
 * The running balances depend on the query's sort order. The print request only points to the two
 * data sets, so the MovementList has to outlive its use.
 */
#include "accounts/carihareketlistesi.h"

#include "accounts/cariekstre.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/queryfilter.h"
#include "core/session.h"

namespace vx {

namespace {

const char* const kAmount = ",0.00";

} // namespace

MovementList::MovementList(Database& db, const MovementListOptions& o)
    : m_rows(std::make_unique<DataSet>()), m_totals(std::make_unique<DataSet>())
{
    // KART joins in only when a filter on the account's special code or group is filled; joining
    // the four texts tests them in one step. The conditions on K columns below need this join, and
    // with it a movement whose account has no card drops out.
    const bool kart = !(o.ozelFrom + o.ozelTo + o.grupFrom + o.grupTo).trimmed().isEmpty();
    QString sql = QStringLiteral("SELECT C.CREFNO,C.HTARIH,C.KODU,C.CEVRAK,C.ICINSI,C.CACIKLAMA,C.BA,C.TUTAR,C.DOVKOD,"
                                 "C.TUTARTL FROM CARIHAR C");
    if (kart) sql += QStringLiteral(",KART K");
    sql += QStringLiteral(" where 1=1");
    if (kart) sql += QStringLiteral(" and K.KODU=C.KODU");
    QueryFilter f;
    f.dates(QStringLiteral("C.HTARIH"), QStringLiteral("TARIH1"), QStringLiteral("TARIH2"), o.from, o.to);
    f.ends(QStringLiteral("C.KODU"), QStringLiteral("KODU1"), QStringLiteral("KODU2"), o.koduFrom, o.koduTo);
    f.ends(QStringLiteral("K.OZELKOD1"), QStringLiteral("OZELKOD11"), QStringLiteral("OZELKOD12"), o.ozelFrom, o.ozelTo);
    f.ends(QStringLiteral("C.OZELKOD"), QStringLiteral("CHOZELKOD1"), QStringLiteral("CHOZELKOD2"), o.chOzelFrom, o.chOzelTo);
    f.ends(QStringLiteral("K.GRKOD"), QStringLiteral("GRKOD1"), QStringLiteral("GRKOD2"), o.grupFrom, o.grupTo);
    f.equals(QStringLiteral("C.ICINSI"), QStringLiteral("ICINSI"), o.icinsi.trimmed());
    sql += f.sql;
    // The number breaks the ties of one day: the running balances are the same on every run.
    sql += QStringLiteral(" order by C.HTARIH, C.CREFNO");

    // appendRow further down passes its values by position, so a field added, removed or moved
    // here needs the same change there.
    DataSet& r = *m_rows;
    r.addField(QStringLiteral("CREFNO"), u'F');
    r.addField(QStringLiteral("HTARIH"), u'D');
    r.addField(QStringLiteral("KODU"), u'V', 20);
    r.addField(QStringLiteral("CEVRAK"), u'V', 30);
    r.addField(QStringLiteral("ICINSI"), u'V', 2);
    r.addField(QStringLiteral("CACIKLAMA"), u'V', 255);
    r.addField(QStringLiteral("BA"), u'V', 1);
    for (const char* n : {"TUTAR", "BORC", "ALACAK", "BAKIYE", "TUTARTL"})
        r.addField(QLatin1String(n), u'F').DisplayFormat = QLatin1String(kAmount);
    r.addField(QStringLiteral("DOVKOD"), u'V', 10);
    r.Open();

    const std::array<QString, 4> codes = statementCurrencies();
    std::array<double, 4> debit{}, credit{};
    double tl = 0;
    Query q(db, sql);
    q.bind(f.params);
    q.exec();
    while (q.next()) {
        const QString ba = q.text(QStringLiteral("BA"));
        const QString dovkod = q.text(QStringLiteral("DOVKOD"));
        const double tutar = q.value(QStringLiteral("TUTAR")).toDouble();
        const double tutartl = q.value(QStringLiteral("TUTARTL")).toDouble();
        const bool alacak = ba == QLatin1String("A");
        double bakiye = 0; // a currency outside the session's has none
        for (size_t i = 0; i < codes.size(); ++i) {
            // An unused session slot is skipped, or movements without a currency would be added up
            // in it. The codes must match exactly, and the break lets the first matching slot take
            // the amount alone.
            if (codes[i].isEmpty() || codes[i] != dovkod) continue;
            if (alacak) credit[i] += tutar;
            else if (ba == QLatin1String("B")) debit[i] += tutar;
            // The balance runs across accounts: a credit of 100 on one account followed by a debit
            // of 30 in the same currency on another shows 100 and then 70.
            bakiye = credit[i] - debit[i];
            break;
        }
        // The local total counts movements in currencies outside the four slots too, since it does
        // not depend on a match above.
        if (alacak) tl += tutartl;
        else if (ba == QLatin1String("B")) tl -= tutartl;
        r.appendRow({q.value(QStringLiteral("CREFNO")), q.value(QStringLiteral("HTARIH")), q.text(QStringLiteral("KODU")),
                     q.text(QStringLiteral("CEVRAK")), q.text(QStringLiteral("ICINSI")), q.text(QStringLiteral("CACIKLAMA")), ba,
                     tutar, ba == QLatin1String("B") ? tutar : 0.0, alacak ? tutar : 0.0, bakiye, tutartl, dovkod});
    }
    r.First();

    fillCurrencyTotals(*m_totals, codes, debit, credit, tl, QLatin1String(kAmount));
}

MovementList::~MovementList() = default;

// Fields and values are built in the same loop, so their positions agree: four per currency,
// numbered from 1, and the local total as the seventeenth. The fields must be complete before
// Open, so the data set has to arrive unopened and without fields of its own.
void fillCurrencyTotals(DataSet& t, const std::array<QString, 4>& codes, const std::array<double, 4>& debit,
                        const std::array<double, 4>& credit, double tl, const QString& format)
{
    QVariantList values;
    for (size_t i = 0; i < codes.size(); ++i) {
        const QString n = QString::number(i + 1);
        t.addField(QStringLiteral("XDOVKOD") + n, u'V', 10);
        for (const char* f : {"XBORC", "XALACAK", "XBAKIYE"}) t.addField(QLatin1String(f) + n, u'F').DisplayFormat = format;
        values << codes[i] << debit[i] << credit[i] << credit[i] - debit[i];
    }
    t.addField(QStringLiteral("XTUTARTL"), u'F').DisplayFormat = format;
    values << tl;
    t.Open();
    t.appendRow(values);
    t.First();
}

RaporYazdirIstegi MovementList::request() const
{
    RaporYazdirIstegi q;
    q.RaporAdi = QStringLiteral("Cari Hareket Listesi");
    q.DizaynKodu = QString::fromLatin1(kCariHareketDizayn);
    q.Veriler = {{QStringLiteral("frxDBDataset1"), m_rows.get()}, {QStringLiteral("frxDBToplam"), m_totals.get()}};
    // These parameters follow the session's own order, while the totals row follows
    // statementCurrencies: jdovkod3 is session index 2, XDOVKOD3 is session index 3.
    for (int i = 0; i < 4; ++i)
        q.Parametreler << RaporParametre{QStringLiteral("jdovkod%1").arg(i + 1), session().DovizKodlari[i]};
    return q;
}

} // namespace vx
