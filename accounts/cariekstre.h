#pragma once
#include "core/db/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace vx {

// What the account statement is asked for (the statement dialog's fields).
struct StatementOptions {
    QString kodFrom, kodTo;         // account code range
    QString ozelFrom, ozelTo;       // special-code range of the movements
    QString currency;               // movement currency filter
    bool singleCurrency = false;    // convert every amount into reportCurrency
    QString reportCurrency;
    bool rateToday = false;         // the session date's rates, else each movement's date
    QDateTime from, to;             // movement dates, both ends inclusive
    bool invoiceDetail = false;
    bool fullDescriptions = false;
};

// The four session currencies in the order the account reports show them:
// DOVKOD1, DOVKOD2, DOVKOD4, DOVKOD3.
std::array<QString, 4> statementCurrencies();

// One movement as the statement prints it.
struct StatementMovement {
    double crefno = 0;
    QDateTime tarih, vade;
    QString kodu, ba, firma, cevrak, icinsi, aciklama, dovkod, ozelkod, email;
    double tutarTL = 0, tutar = 0, fisno = 0;
    double iskTop = 0, kdvTop = 0, topTutar = 0;
    QString rowCurrency;  // the report currency in the single-currency case, else dovkod
    double borc = 0, alacak = 0;
    double bakiye = 0;    // the row currency's balance (single currency) or the local one
    bool invoice = false; // an invoice whose stock lines print under it
};

struct StatementStockLine {
    QString stokKod, cinsi, aciklama;
    double miktar = 0, fiyat = 0, tutarTL = 0;
};

// One account of the statement: its openings, movements and closing totals.
struct StatementAccount {
    QString kodu, firma;
    std::array<double, 4> devir{};  // openings DEVL, DEVD, DEVM, DEVE
    double devTL = 0;               // DEVTL
    std::vector<StatementMovement> movements;
    std::vector<std::vector<StatementStockLine>> stockLines; // per movement, with invoice detail
    std::array<double, 4> alacak{}, borc{}; // the currencies' totals, openings included
    double bakiyeTL = 0;                    // the local-currency closing balance
    double balance(int i) const { return alacak[size_t(i)] - borc[size_t(i)]; }
};

struct StatementResult {
    StatementOptions options;
    std::array<QString, 4> currencies;
    QString reportCurrencyName; // DOVADI of the report currency
    std::vector<StatementAccount> accounts;
};

// Checks the report currency; warns and aborts ("Rapor para cinsi belirtilmemiş",
// "Belirtilen döviz kodu bulunamadı"). Answers its DOVADI (empty without single currency).
QString statementCheckCurrency(Database& db, StatementOptions& o);

// The statement's rows (accounts, movements, invoice lines) and its arithmetic: the
// openings start the currency totals, each movement moves the running balances.
StatementResult runStatement(Database& db, StatementOptions o);

// The account rows, the movements of one account and an invoice's lines, as statements
// with their bound values (the dialog's queries rapord, sqlcekstre, sqlstokhar).
struct BoundSql {
    QString sql;
    Params params;
};
BoundSql statementAccountsSql(const StatementOptions& o, const std::array<QString, 4>& currencies);
BoundSql statementMovementsSql(const StatementOptions& o, const QString& kodu);
BoundSql statementStockLinesSql(double fisno);

// A balance as the subsystem shows it: the absolute value with "(A)" at zero or more, "(B)"
// below; decimals as given.
QString balanceText(double v, int decimals);
// A number with thousands separators and the given decimals ("1.234,50").
QString amountText(double v, int decimals);

// One reconciliation letter (a row of qrfx).
struct ReconciliationLetter {
    QString kodu, firma, faxno;
    QDateTime btarih1, btarih2;
    QString xbakiye, borcAlacak;
    QString gonderen, firTel, firFax, firEmail;
};
// The letters of the account range: each account's local-currency balance up to the end
// date, within the special-code range and currency filter.
std::vector<ReconciliationLetter> reconciliationLetters(Database& db, const StatementOptions& o);

} // namespace vx
