#pragma once
#include <QString>
#include <QStringList>

namespace vx {

class Database;

// The next internal record number of counter Flag, which numbers Table.Field: the greater
// of the table's greatest value (as a whole number) + 1 and the counter's last number + 1,
// written back in the same atomic step, so two sessions never draw the same number. Runs in
// the caller's transaction when one is open (a rolled-back save gives its number back).
// Raises DbError ("Otomatik numara artırım hatası" and the reason) rather than answer 0.
double u4NumaraAl(const QString& Flag, const QString& Table, const QString& Field);
double u4NumaraAlBag(const QString& Flag, const QString& Table, const QString& Field, Database& Connection);
// Count numbers in one step, as Count draws of u4NumaraAlBag one after the other would
// give them: returns the first; the counter then holds the last.
double drawNumbers(const QString& flag, const QString& table, const QString& field, int count, Database& db);

// Count numbers of counter `flag` drawn in one step ahead of a run of writes: while the
// block lives, u4NumaraAl and u4NumaraAlBag of that counter on `db` hand out its numbers,
// in order, before they draw again. Made inside the save's transaction, so a rollback gives
// the numbers back with the rows.
class NumberBlock {
public:
    NumberBlock(const QString& flag, const QString& table, const QString& field, int count, Database& db);
    ~NumberBlock();
    NumberBlock(const NumberBlock&) = delete;
    NumberBlock& operator=(const NumberBlock&) = delete;

    // The block's next number for the counter, or 0 when no live block has one left.
    static double take(const QString& flag, Database& db);

private:
    QString m_flag;
    Database* m_db;
    double m_next = 0;
    int m_left = 0;
};

// The next document number of Table.Field: the prefix that the mask in parameter
// MaskParKod makes of the session date (and the user's region), then the greatest
// all-digit tail (text after the first "-") over the whole table + 1, zero-padded to the
// width parameter of TEKLIF, FIYATTALEP or MHFISM. Database errors reach the caller.
void u4MaskeliEvrakNo(const QString& MaskParKod, const QString& Table, const QString& Field, QString& Result);
QString u4MaskeliEvrakNo(const QString& MaskParKod, const QString& Table, const QString& Field);
// Count document numbers in a row on Connection: the first as u4MaskeliEvrakNo gives it,
// the others counting on from it in memory (one read of the table for a run of documents).
QStringList maskedDocumentNumbers(const QString& MaskParKod, const QString& Table, const QString& Field, int Count,
                                  Database& Connection);

// The next running number (without the prefix) of the documents of Table whose EVRAKNO
// starts with Prefix (taken literally: % and _ are no wildcards) and that satisfy Kosul
// (SQL without "where", may be blank): "1" when
// there are none. Numbers whose tail is not all digits are passed over; database errors
// reach the caller.
void u4EvrakSiraNo(const QString& Prefix, const QString& Table, const QString& Kosul, QString& Result);
QString u4EvrakSiraNo(const QString& Prefix, const QString& Table, const QString& Kosul);

// Yes when another document of Table (KeyField <> KeyValue) of kind FisTuru has the
// number EvrakNo. Blank numbers and placeholders beginning "XXXXXXXXXX" never clash.
bool u4EvrakNoKontrol(Database& Connection, const QString& EvrakNo, const QString& FisTuru, const QString& Table,
                      const QString& KeyField, double KeyValue);

namespace detail {
// The tail of a document number that counts: the text after the first "-" (the whole
// text without one), trailing blanks dropped; false unless it is all digits.
bool documentNumberTail(const QString& value, qlonglong& tail);
} // namespace detail

} // namespace vx
