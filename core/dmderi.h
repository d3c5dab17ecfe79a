#pragma once
#include "core/db/database.h"
#include "core/seam.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vx {

class DataSet;
class TableDataSet;
class Field;

// The session's connection as every routine reads it (a pointer that may be null). Only
// the data module and a ConnectionSwap point it elsewhere.
class SessionConnection {
public:
    SessionConnection() = default;
    SessionConnection(const SessionConnection&) = delete;
    SessionConnection& operator=(const SessionConnection&) = delete;

    operator Database*() const { return m_db; }
    Database* operator->() const { return m_db; }
    Database& operator*() const { return *m_db; }
    Database* get() const { return m_db; }

private:
    friend class TdbDeri;
    friend class ConnectionSwap;
    Database* m_db = nullptr;
};

// The data module: the one firm connection of the session and the firm and user tables.
class TdbDeri {
public:
    TdbDeri();
    ~TdbDeri();

    // The shared connection every query uses; set by the login.
    SessionConnection DBConn;
    // DBConn, or an error when no firm is connected.
    Database& connection() const;
    void setConnection(std::unique_ptr<Database> db);
    std::unique_ptr<Database> releaseConnection();

    // The firm record (SERVIS) and the user table (KULLAN), opened where needed.
    TableDataSet& servis();
    TableDataSet& kullan();
    // The invoice customer's address for one print, in memory: FIRMA, ADRES, SEMT, SEHIR,
    // VDAIRE, VNUMARA (text fields; the print engine sizes them from KART's dictionary).
    DataSet& kartAdr();

    // Change handler of kullan's KNO: a user code may not become one another user has.
    void kullanKNOChange(Field& field);

private:
    std::unique_ptr<Database> m_owned;
    std::unique_ptr<TableDataSet> m_servis;
    std::unique_ptr<TableDataSet> m_kullan;
    std::unique_ptr<DataSet> m_kartAdr;
};

TdbDeri& dbDeri();

// Points the session's connection at another database (or none) for a scope; the
// previous one comes back when the scope ends, unless the swap is kept.
class ConnectionSwap {
public:
    explicit ConnectionSwap(Database* db);
    ~ConnectionSwap();
    ConnectionSwap(const ConnectionSwap&) = delete;
    ConnectionSwap& operator=(const ConnectionSwap&) = delete;

    // The new connection stays after the scope.
    void keep() { m_kept = true; }
    // Back to the previous connection now (the scope then changes nothing more).
    void restore();
    Database* previous() const { return m_previous; }

private:
    Database* m_previous;
    bool m_kept = false;
};

// Today's date on the database server (midnight), and the server's date and time.
QDateTime u4SunucuTarih();
QDateTime u4SunucuTarihSaat();
// A column of the firm record, as text; the column name comes from the program.
void u4ServisAlanOku(const QString& column, QString& value);
QString u4ServisAlanOku(const QString& column);
// Yes when the date's day lies within the active period; else warns and answers no.
bool u4DonemKontrol(const QDateTime& date);
// Loads the active period's bounds from DONEM; warns when there is none.
void u4AktifDonemOku();

// Checks a typed code against its table: mode "0" it must exist (else offers a new
// record), any other mode it must be new. Result "0" = missing, "1" = taken.
void u4KodKontrol(const QString& Table, const QString& Field, const QString& Condition, const QString& ConditionValue,
                  const QString& Extra, const QString& Mode, const QString& Code, QString& Result);

// Opens the definition form of a table in new-record mode with the code filled in;
// installed by the module that owns the forms.
// OwnerForm: the form the user works in, or none; handed to the openers that take one.
Seam<void(const QString& Table, const QString& Condition, const QString& Codes, const QString& Extra, QWidget* OwnerForm)>&
newCodeRecordSeam();
void YeniKodKaydiAc(const QString& Table, const QString& Condition, const QString& Codes, const QString& Extra,
                    QWidget* OwnerForm = nullptr);
// Who wants the saved code back (a lookup edit), set by it for the one call of
// YeniKodKaydiAc; the opener takes it and hands it to the form it opens.
std::function<void(const QString& code)>& newCodeReturn();

} // namespace vx
