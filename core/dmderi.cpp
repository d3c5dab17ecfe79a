/*
 * Keeps the session's database connection and the helpers that query through it: server time, firm
 * record columns, the active period and the check of typed codes. TdbDeri owns the connection in
 * m_owned, while DBConn is the plain pointer that routines read and that a ConnectionSwap can
 * point elsewhere for a time. The query helpers need a connection to be set first, since
 * connection() raises DbError without one. u4AktifDonemOku loads the period that u4DonemKontrol
 * later tests dates against.
 */
#include "core/dmderi.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/prefill.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <cmath>

namespace vx {

// Defined here because the header only forward-declares the data set classes, and unique_ptr needs
// the complete type to destroy its object.
TdbDeri::TdbDeri() = default;
TdbDeri::~TdbDeri() = default;

Database& TdbDeri::connection() const
{
    if (!DBConn) throw DbError(QStringLiteral("Veritabanı bağlantısı yok"));
    return *DBConn;
}

TdbDeri& dbDeri()
{
    static TdbDeri d;
    return d;
}

// m_previous is taken before the body points DBConn elsewhere. Ownership does not move, so `db`
// must outlive its use here, and nested swaps have to end in reverse order.
ConnectionSwap::ConnectionSwap(Database* db) : m_previous(dbDeri().DBConn)
{
    dbDeri().DBConn.m_db = db;
}

ConnectionSwap::~ConnectionSwap()
{
    if (!m_kept) restore();
}

void ConnectionSwap::restore()
{
    // Works after keep() as well, since m_kept is not tested; setting the flag then stops the
    // destructor from restoring a second time.
    dbDeri().DBConn.m_db = m_previous;
    m_kept = true;
}

void TdbDeri::setConnection(std::unique_ptr<Database> db)
{
    // The table data sets were made for the old connection, so they go before the assignment to
    // m_owned destroys it. A null `db` leaves DBConn null.
    m_servis.reset();
    m_kullan.reset();
    m_owned = std::move(db);
    DBConn.m_db = m_owned.get();
}

std::unique_ptr<Database> TdbDeri::releaseConnection()
{
    m_servis.reset();
    m_kullan.reset();
    DBConn.m_db = nullptr;
    return std::move(m_owned);
}

TableDataSet& TdbDeri::servis()
{
    if (!m_servis) m_servis = std::make_unique<TableDataSet>(DBConn, QStringLiteral("SERVIS"));
    // Set on each call, not just at creation: a ConnectionSwap may have changed DBConn since the
    // data set was made.
    m_servis->Connection = DBConn;
    return *m_servis;
}

DataSet& TdbDeri::kartAdr()
{
    if (!m_kartAdr) {
        m_kartAdr = std::make_unique<DataSet>();
        for (const char* name : {"FIRMA", "ADRES", "SEMT", "SEHIR", "VDAIRE", "VNUMARA"})
            m_kartAdr->addField(QLatin1String(name), u'V');
    }
    return *m_kartAdr;
}

TableDataSet& TdbDeri::kullan()
{
    if (!m_kullan) m_kullan = std::make_unique<TableDataSet>(DBConn, QStringLiteral("KULLAN"));
    m_kullan->Connection = DBConn;
    return *m_kullan;
}

void TdbDeri::kullanKNOChange(Field& field)
{
    QString result;
    u4KodKontrol(QStringLiteral("KULLAN"), QStringLiteral("KNO"), QString(), QString(), QString(), QStringLiteral("1"),
                 field.asString(), result);
    if (result == QLatin1String("1")) Abort();
}

QDateTime u4SunucuTarihSaat()
{
    Database& db = dbDeri().connection();
    const QVariant v = db.scalar(QStringLiteral("SELECT ") + db.dialect().currentTimestamp() + QStringLiteral(" AS BUGUN"));
    const QDateTime dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
    // An unreadable server time raises an error instead of falling back to this computer's clock.
    if (!dt.isValid()) throw DbError(QStringLiteral("Sunucu tarihi okunamadı"));
    return dt;
}

QDateTime u4SunucuTarih()
{
    return QDateTime(u4SunucuTarihSaat().date(), QTime(0, 0));
}

void u4ServisAlanOku(const QString& column, QString& value)
{
    value.clear();
    Query q(dbDeri().connection(), QStringLiteral("SELECT ") + column + QStringLiteral(" FROM SERVIS"));
    q.exec();
    if (q.next()) value = q.value(0).toString();
}

QString u4ServisAlanOku(const QString& column)
{
    QString v;
    u4ServisAlanOku(column, v);
    return v;
}

bool u4DonemKontrol(const QDateTime& date)
{
    const Session& s = session();
    const QDate day = date.date();
    // Whole days are compared, both bounds included: with an end on the 31st, 23:59 that day still
    // passes. A missing bound or an invalid date counts as outside.
    if (s.DonemBaslangic.isValid() && s.DonemBitis.isValid() && date.isValid() && day >= s.DonemBaslangic.date()
        && day <= s.DonemBitis.date())
        return true;
    u4Uyari(QStringLiteral("Dönem dışı, işlem yapamazsınız"));
    return false;
}

void u4AktifDonemOku()
{
    Session& s = session();
    // Reset before the query: without an active row the bounds stay invalid and u4DonemKontrol
    // refuses every date.
    s.DonemBaslangic = QDateTime();
    s.DonemBitis = QDateTime();
    Query q(dbDeri().connection(), QStringLiteral("select * from DONEM where AKTIF='E' "));
    q.exec();
    if (!q.next()) {
        u4Uyari(QStringLiteral("Aktif dönem belirtilmemiş"));
        return;
    }
    const auto read = [&](const char* col) {
        const QVariant v = q.value(QString::fromLatin1(col));
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
    };
    s.DonemBaslangic = read("DBASTAR");
    s.DonemBitis = read("DBITTAR");
}

Seam<void(const QString&, const QString&, const QString&, const QString&, QWidget*)>& newCodeRecordSeam()
{
    static Seam<void(const QString&, const QString&, const QString&, const QString&, QWidget*)> seam("newCodeRecord");
    return seam;
}

std::function<void(const QString&)>& newCodeReturn()
{
    static std::function<void(const QString&)> back;
    return back;
}

void YeniKodKaydiAc(const QString& Table, const QString& Condition, const QString& Codes, const QString& Extra,
                    QWidget* OwnerForm)
{
    newCodeRecordSeam()(Table, Condition, Codes, Extra, OwnerForm);
}

void u4KodKontrol(const QString& Table, const QString& Field, const QString& Condition, const QString& ConditionValue,
                  const QString& Extra, const QString& Mode, const QString& Code, QString& Result)
{
    // Result is left as it was here, and also when the code is unused in "new" mode or found in
    // mode "0", so callers should pass it in empty.
    if (Code.isEmpty()) return;
    Database& db = dbDeri().connection();
    QString sql = QStringLiteral("SELECT count(*) cnt from ") + Table + QStringLiteral(" where ") + Field
                  + QStringLiteral("=:XPARAM");
    // The parentheses keep an OR inside Condition from bypassing the code test.
    if (!Condition.trimmed().isEmpty()) sql += QStringLiteral(" AND (") + Condition + u')';
    Query q(db, sql);
    q.bind(QStringLiteral("XPARAM"), Code);
    // Every other parameter that Condition names gets the same ConditionValue, so a condition can
    // carry only one distinct value.
    for (const QString& name : db.prepared(sql).names)
        if (name.compare(QLatin1String("XPARAM"), Qt::CaseInsensitive) != 0) q.bind(name, ConditionValue);
    q.exec();
    const int count = q.next() ? q.value(0).toInt() : 0;
    if (Mode != QLatin1String("0")) {
        if (count > 0) {
            Result = QStringLiteral("1");
            u4Mesaj(Code + QStringLiteral("\r\n\r\n Kod mevcut"), QString(), 2);
        }
        return;
    }
    if (count > 0) return;
    // Stays "0" whatever the user answers, even when the new record form is opened afterwards.
    Result = QStringLiteral("0");
    if (u4Mesaj(Code + QStringLiteral("\r\n\r\n Kod bulunamadı. Yeni Kayıt?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    QString codes = Code;
    if (Table == QLatin1String("TEKNIKT")) {
        if (ConditionValue.trimmed().isEmpty()) {
            u4Mesaj(QStringLiteral("Cari kodu girilmemiş"), QStringLiteral("Uyarı"), 2);
            return;
        }
        Query k(db, QStringLiteral("select * from KART where KODU=:KODU"));
        k.bind(QStringLiteral("KODU"), ConditionValue);
        k.exec();
        // The six parts keep their positions: account code, new code, then four address columns,
        // each empty when KART has no such row or column.
        QStringList parts{ConditionValue, Code};
        const bool found = k.next();
        for (const char* c : {"ADRES", "SEMT", "SEHIR", "TELEFON"}) {
            const int i = found ? k.columnIndex(QString::fromLatin1(c)) : -1;
            parts << (i >= 0 ? k.value(i).toString() : QString());
        }
        codes = joinPrefill(parts);
    } else if (Table == QLatin1String("SEMT") && Condition.contains(QLatin1String("SEHIR"))) {
        if (ConditionValue.trimmed().isEmpty()) {
            u4Mesaj(QStringLiteral("Şehir girilmemiş"), QStringLiteral("Uyarı"), 2);
            return;
        }
        // Code "A1" with condition value "34" opens the form with "A1;34". Tables outside these
        // branches get the code alone.
        codes = Code + u';' + ConditionValue;
    } else if (Table == QLatin1String("KARTADRES") && Condition.contains(QLatin1String("KODU"))) {
        if (ConditionValue.trimmed().isEmpty()) {
            u4Mesaj(QStringLiteral("Cari Kodu girilmemiş"), QStringLiteral("Uyarı"), 2);
            return;
        }
        codes = Code + u';' + ConditionValue;
    } else if (Table == QLatin1String("STOKLOT") && Condition.contains(QLatin1String("STOKKOD"))) {
        if (ConditionValue.trimmed().isEmpty()) {
            u4Mesaj(QStringLiteral("Stok kodu girilmemiş"), QStringLiteral("Uyarı"), 2);
            return;
        }
        codes = Code + u';' + ConditionValue;
    }
    YeniKodKaydiAc(Table, Condition, codes, Extra);
}

} // namespace vx
