#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace vx {

class Database;

// Converts amounts between currencies at the selling rates of KUR, reading each currency's
// rates once per run; the stock reports convert every line of a pass through one.
// Codes are compared trimmed and in upper case, as the server compares them.
class CurrencyConverter {
public:
    explicit CurrencyConverter(Database& db);

    // The rules of the database function paracevir: each side's latest rate on or before
    // the date; a source rate of exactly 0 with no target rate takes both sides' newest
    // rates dated on or after the date; a rate of 0 or none counts 1. No amount, no result.
    std::optional<double> paracevir(const QString& kaynak, const QString& hedef, const QDateTime& tarih,
                                    std::optional<double> tutar);
    double paracevir(const QString& kaynak, const QString& hedef, const QDateTime& tarih, double tutar);

    // The rules of u4KurOku (the local currency is 1; the latest rate on or before the
    // day, when that is 0 the earliest after it, else 1) for u4DovizCevir with rate lookup.
    double kurOku(const QString& dovKod, const QDateTime& tarih);
    double dovizCevir(const QString& kaynak, const QString& hedef, const QDateTime& tarih, double tutar);

    // Reads every currency's rates in one statement, so that nothing more is read while the
    // caller streams a result on the same connection (a server connection serves one at a time).
    void tumKurlariOku();

    // Whether no rate of the code is known: an amount converted between two such codes comes
    // back as it is, at any date.
    bool kurYok(const QString& kod) { return series(kod).empty(); }

    // Rates read from the database so far (one read per currency, or one for all).
    int reads() const { return m_reads; }

private:
    struct Rate {
        QDateTime tarih;
        std::optional<double> satis;
    };
    const std::vector<Rate>& series(const QString& code);
    // The latest rate on or before the moment; none when there is no such row.
    std::optional<std::optional<double>> onOrBefore(const std::vector<Rate>& s, const QDateTime& t) const;

    Database& m_db;
    QString m_local;
    QHash<QString, std::vector<Rate>> m_series;
    QHash<QString, QString> m_keys; // a code as written -> its series key
    int m_reads = 0;
    bool m_hepsi = false;
};

// A date column as the engines return it (a timestamp or its text).
QDateTime dateOfValue(const QVariant& v);

} // namespace vx
