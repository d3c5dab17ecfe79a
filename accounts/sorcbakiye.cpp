/*
 * Builds the account balances per currency and sends them to the report preview. CurrencyBalances
 * does all its work in the constructor: it sums the movements in SQL, gathers them per account,
 * filters whole accounts on their local-currency balance and fills two datasets. request() then
 * only points a report at those datasets. The form supplies the criteria from its panel and keeps
 * the CurrencyBalances object alive while the report call runs.
 */
#include "accounts/sorcbakiye.h"

#include "accounts/carihareketlistesi.h"
#include "accounts/cariekstre.h"
#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4yazi.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

namespace {

// ",0." followed by one zero per amount decimal.
QString amountMask()
{
    const int d = session().TutarOndalik;
    // Two decimals give ",0.00"; zero decimals give ",0" without a decimal point.
    return d > 0 ? QStringLiteral(",0.") + QString(d, u'0') : QStringLiteral(",0");
}

// `xtutar` is in the row's own currency, `xtutartl` in local currency. Both are credit minus
// debit, so a debit balance is negative here.
struct CurrencyRow {
    QString dovkod;
    double xtutar = 0, xtutartl = 0;
};

struct AccountRows {
    QString kodu{}, firma{}, tel{};
    double debits = 0, credits = 0; // local currency
    std::vector<CurrencyRow> rows{};
};

} // namespace

CurrencyBalances::CurrencyBalances(Database& db, const BalanceQuery& in)
    : m_rows(std::make_unique<DataSet>()), m_totals(std::make_unique<DataSet>())
{
    // Works on a copy, so the caller's query keeps its sign: a minimum of -100 is applied as 100.
    BalanceQuery q = in;
    q.minimum = std::fabs(q.minimum);
    const QueryFilter f = balanceConditions(db, q);
    const auto sum = [](const char* ba, const char* col) {
        return QStringLiteral("SUM(CASE WHEN A.BA='%1' THEN A.%2 ELSE 0 END)").arg(QLatin1String(ba), QLatin1String(col));
    };
    // The sums grouped by account and currency alone, the card joined to them afterwards (the
    // card's key is KODU, so the rows are those of grouping by its columns too); one missing
    // number leaves the other one shown.
    const bool card = balanceNeedsCard(q);
    // KART joins the inner query only when a condition refers to the card. Otherwise "1=1" stands
    // in as the first condition, so that the filter text can follow it directly.
    const QString sql =
        QStringLiteral("SELECT S.KODU,B.FIRMA,S.DOVKOD,(COALESCE(B.TELEFON,'')||'/'||COALESCE(B.CEPTEL,'')) as TEL,"
                       "S.XTUTAR,S.ATUTARTL,S.BTUTARTL FROM (SELECT A.KODU,A.DOVKOD,%1-%2 as XTUTAR,%3 as ATUTARTL,"
                       "%4 as BTUTARTL FROM CARIHAR A%5 WHERE %6%7 GROUP BY A.KODU,A.DOVKOD) S, KART B "
                       "WHERE S.KODU=B.KODU ORDER BY S.KODU,S.DOVKOD")
            .arg(sum("A", "TUTAR"), sum("B", "TUTAR"), sum("A", "TUTARTL"), sum("B", "TUTARTL"),
                 card ? QStringLiteral(",KART B") : QString(), card ? QStringLiteral("A.KODU=B.KODU") : QStringLiteral("1=1"),
                 f.sql);
    // The accounts are gathered in full before a row is written, because the filters and the first
    // row of an account need the sums over all its currencies.
    std::vector<AccountRows> accounts;
    {
        Query r(db, sql);
        r.bind(f.params);
        r.exec();
        while (r.next()) {
            const QString kodu = r.text(QStringLiteral("KODU"));
            // Compares with the last account only, which relies on the ORDER BY S.KODU above.
            // Without that order one account would split into several.
            if (accounts.empty() || accounts.back().kodu != kodu)
                accounts.push_back({kodu, r.text(QStringLiteral("FIRMA")), r.text(QStringLiteral("TEL"))});
            AccountRows& a = accounts.back();
            const double at = r.value(QStringLiteral("ATUTARTL")).toDouble(), bt = r.value(QStringLiteral("BTUTARTL")).toDouble();
            a.credits += at;
            a.debits += bt;
            a.rows.push_back({r.text(QStringLiteral("DOVKOD")), r.value(QStringLiteral("XTUTAR")).toDouble(), at - bt});
        }
    }

    const QString mask = amountMask();
    DataSet& d = *m_rows;
    for (const char* t : {"KODU", "XKODU", "FIRMA", "XFIRMA", "TEL", "XTEL", "DOVKOD"}) d.addField(QLatin1String(t), u'V', 255);
    for (const char* n : {"XTUTAR", "BORC", "ALACAK", "XTUTARTL", "TLBAKIYE", "TOPBORC", "TOPALACAK"})
        d.addField(QLatin1String(n), u'F').DisplayFormat = mask;
    d.Open();

    const std::array<QString, 4> codes = statementCurrencies();
    std::array<double, 4> debit{}, credit{};
    double tl = 0;
    const int decimals = session().TutarOndalik;
    for (const AccountRows& a : accounts) {
        // Debit minus credit, the opposite sign of XTUTAR and XTUTARTL. Debits of 250 and credits
        // of 100 give 150 here, while the currency rows add up to -150.
        const double balance = a.debits - a.credits;
        // One decision for all the account's currency rows.
        if (q.side == QLatin1String("B") && a.credits > a.debits) continue;
        // An account whose debits equal its credits passes both side tests; only the minimum or
        // "H" can still drop it.
        if (q.side == QLatin1String("A") && a.debits > a.credits) continue;
        if (std::fabs(balance) < q.minimum) continue;
        if (q.bakiyesiz == QLatin1String("H") && u4Yuvarla(decimals, balance) == 0) continue;
        bool first = true;
        for (const CurrencyRow& c : a.rows) {
            const QVariant none;
            // KODU, FIRMA and TEL repeat on every currency row. The X columns, TLBAKIYE, TOPBORC
            // and TOPALACAK are filled on the account's first row only, so adding up a column
            // counts the account once. The values must stay in the order of the addField calls.
            d.appendRow({a.kodu, first ? QVariant(a.kodu) : none, a.firma, first ? QVariant(a.firma) : none, a.tel,
                         first ? QVariant(a.tel) : none, c.dovkod, c.xtutar, c.xtutar < 0 ? -c.xtutar : 0.0,
                         c.xtutar > 0 ? c.xtutar : 0.0, c.xtutartl, first ? QVariant(balance) : none,
                         first ? QVariant(a.debits) : none, first ? QVariant(a.credits) : none});
            first = false;
            for (size_t i = 0; i < codes.size(); ++i) {
                // An empty currency slot is skipped, or it would match rows without a currency
                // code. A currency outside the four slots reaches no currency total but still
                // counts in `tl`.
                if (codes[i].isEmpty() || codes[i] != c.dovkod) continue;
                // Totals are kept as positive amounts: -50 adds 50 to the debit side.
                if (c.xtutar > 0) credit[i] += c.xtutar;
                else debit[i] -= c.xtutar;
                break;
            }
            tl += c.xtutartl;
        }
    }
    d.First();

    fillCurrencyTotals(*m_totals, codes, debit, credit, tl, mask);
}

CurrencyBalances::~CurrencyBalances() = default;

RaporYazdirIstegi CurrencyBalances::request() const
{
    RaporYazdirIstegi q;
    q.RaporAdi = QStringLiteral("Cari Bakiye Listesi");
    q.DizaynKodu = QString::fromLatin1(kCariBakiyeDizayn);
    // The request carries bare pointers to datasets this object owns, so it must be used before
    // the object is destroyed.
    q.Veriler = {{QStringLiteral("frxDBDataset1"), m_rows.get()}, {QStringLiteral("frxDBToplam"), m_totals.get()}};
    const QString tl = session().DovizKodlari[0];
    q.Parametreler = {{QStringLiteral("TUTARBASLIK"), tl + QStringLiteral(" Tutar")},
                      {QStringLiteral("BAKIYEBASLIK"), tl + QStringLiteral(" Bakiye")}};
    return q;
}

Tfsorcbakiye::Tfsorcbakiye(QWidget* parent)
    : ReportForm("fsorcbakiye", QStringLiteral("Cari Bakiye (Dövizli)"), Shape::Body, parent)
{
    setToolBar({ReportButton::liste("btnListe", QStringLiteral("&Liste")).runs([this] { btnListeClick(); })
                    .into(&btnListe),
                ReportButton::cikis("btnCikis", QStringLiteral("Çı&kış")).afterSeparator().runs([this] {
                    btnCikisClick();
                }).into(&btnCikis)});
    Panel = new BalanceQueryPanel(dbDeri().connection(), true, false, this);
    body()->addWidget(Panel);
    body()->addStretch(1);
    resize(620, 520);
    // Sets the panel's dates, so it has to come after the panel is created.
    FormShow();
}

void Tfsorcbakiye::FormShow()
{
    setListColour(*this);
    const int year = session().OturumTarihi.date().year();
    // The period starts as the whole calendar year of the session date.
    Panel->aDateEdit1->setDate(QDate(year, 1, 1));
    Panel->aDateEdit2->setDate(QDate(year, 12, 31));
}

void Tfsorcbakiye::btnListeClick()
{
    // Writes the positive value back into the field, so the user sees the minimum that is applied.
    Panel->aCalcEdit1->setValue(std::fabs(Panel->aCalcEdit1->value()));
    const CurrencyBalances list(dbDeri().connection(), Panel->query());
    RaporYazdirIstegi q = list.request();
    q.Owner = this;
    raporYazdirSeam()(q);
}

void Tfsorcbakiye::btnCikisClick()
{
    closeForm(*this);
}

} // namespace vx
