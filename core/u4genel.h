#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/db/paramlist.h"
#include "core/seam.h"

#include <functional>

namespace vx {

class Database;
class DataSet;
class Field;

// --- Database access --------------------------------------------------------------
// Where arguments are SQL conditions without "where"; values in them are quoted with
// sqlQuoted() and dates written with u4SqlTarih / u4SqlTarihSaat.

// The text of FieldExpr (a column, count(*), max(...)) of the first row of Table that
// satisfies Where; empty when there is no row or the value is NULL.
void u4DegerOku(const QString& Table, const QString& FieldExpr, const QString& Where, QVariant& Value);
QString u4DegerOku(const QString& Table, const QString& FieldExpr, const QString& Where);
void u4DegerOkuBag(const QString& Table, const QString& FieldExpr, const QString& Where, QVariant& Value,
                   Database& Connection, const Params& Values = {});
QString u4DegerOkuBag(const QString& Table, const QString& FieldExpr, const QString& Where, Database& Connection);
// The same with the condition's values bound (":KODU" in Where, {"KODU", kodu} in Values).
QString u4DegerOku(const QString& Table, const QString& FieldExpr, const QString& Where, const Params& Values);
QString u4DegerOkuBag(const QString& Table, const QString& FieldExpr, const QString& Where, const Params& Values,
                      Database& Connection);
// The session user's authority code (KULLANH), which a new record takes when YETKIKODUOTM
// is "E".
QString u4KullaniciYetkiKodu();
QString u4KullaniciYetkiKoduBag(Database& Connection);

// Runs one statement that returns no rows; errors reach the caller.
void u4SqlCalistir(const QString& Sql);
// Runs a statement whose failure is acceptable: no when it failed, never raises. Inside
// an open transaction a failure leaves the transaction usable.
bool u4SqlDene(const QString& Sql);
// Adds a code to OKOD; a code that exists already (or any other error) is ignored.
void u4OkodEkle(const QString& FALAN, const QString& OKOD, const QString& ACIKLAMA, const QString& USTOKOD);

// The query-filter dialog that u4SorguEkrani shows: the fields of Table under Caption.
// On OK it fills the condition (without "where") and the row limit and answers yes;
// on cancel it answers no. The framework installs it; it shows the dialog through the
// dialog host and frees it whatever happens. Without one, nothing is chosen.
Seam<bool(const QString& Table, const QString& Caption, QString& Where, QString& Top)>& queryScreenSeam();

// The query screen before a list opens: the dialog's condition, with the user's
// authority and cash-box filters appended where the table has those fields, and its
// row limit. No when cancelled (or while no dialog is installed); both outputs are then empty.
// With filters the condition is put in parentheses; a condition with a comment, a ';' or an
// open quote or parenthesis outside quotes is refused (message, then SilentAbort).
bool u4SorguEkrani(const QString& Table, const QString& Baslik, QString& Where, QString& Top);
void u4SorguDoldur(DataSet& Data, const QString& Sql); // has no effect

// --- SQL literals -----------------------------------------------------------------

// A text as an SQL string literal, its quotes doubled.
QString sqlQuoted(const QString& text);

// A date (time of day dropped) and a date-time (to the second) as SQL literals that
// compare with and are written into date columns on both engines. They are untyped, so
// not fit as the operand of a Dialect date expression. An invalid date is day 0,
// 30 December 1899.
void u4SqlTarih(const QDateTime& Tarih, QString& Sonuc);
QString u4SqlTarih(const QDateTime& Tarih);
QString u4SqlTarih(const QDate& Tarih);
void u4SqlTarihSaat(const QDateTime& Tarih, QString& Sonuc);
QString u4SqlTarihSaat(const QDateTime& Tarih);
// YYYYMMDD, without quotes.
void u4TarihMetin(const QDateTime& Tarih, QString& Sonuc);
QString u4TarihMetin(const QDateTime& Tarih);
// The SQL literal of a field's current value.
void u4AlanSqlDeger(const Field& Alan, QString& Sonuc);
QString u4AlanSqlDeger(const Field& Alan);

// --- Code checks (warn only where said) -------------------------------------------

bool u4ProjeNoKontrol(double PRJNO);
bool u4MasrafKodKontrol(const QString& MASKOD);
bool u4HesapKodKontrol(const QString& HESAPKODU, bool ShowMessage);
// Yes when CALGUN marks the day off (ISGUN "E"): despite its name, the callers read yes as
// a non-working day. No row or an empty mark answers no.
bool u4IsGunu(const QDateTime& Tarih);
bool u4IsGunu(const QDate& Tarih);
// The run-time screen of the service-slip entry: the same for every kind.
void u4ArzEkranNo(const QString& FisTuru, QString& EkranNo);
QString u4ArzEkranNo(const QString& FisTuru);

// --- Text helpers -----------------------------------------------------------------

// Turkish upper case whatever the workstation's language: ı→I, i→İ.
void u4BuyukHarf(const QString& Metin, QString& Sonuc);
QString u4BuyukHarf(const QString& Metin);
// Pads Text with whole copies of Pad up to Length (left or right); with Cut a longer
// text is first cut to Length.
void u4Tamamla(const QString& Text, const QString& Pad, int Length, bool PadLeft, bool Cut, QString& Result);
QString u4Tamamla(const QString& Text, const QString& Pad, int Length, bool PadLeft, bool Cut);
bool u4EmailKontrol(const QString& Adres);
int u4NoktaSay(const QString& Metin);
// Month name in capitals without Turkish letters; another number leaves Ad unchanged.
void u4AyAdi(int Ay, QString& Ad);
QString u4AyAdi(int Ay);
void u4TelefonDuzenle(const QString& Telefon, QString& Sonuc);
QString u4TelefonDuzenle(const QString& Telefon);

} // namespace vx
