/*
 * Puts the global session into a known state for a test: construction empties it, fills in fixed
 * defaults, then sets user and period, and destruction empties it again. The setters return the
 * scope so that calls chain. They write to the one shared session, so a second scope overwrites
 * the first one's values.
 */
#include "testing/sessionscope.h"

#include "core/dmderi.h"

namespace vx::testing {

SessionScope::SessionScope(Database& db, const QString& userCode, const QDate& today) : m_swap(&db)
{
    Session& s = vx::session();
    s = Session();
    s.FirmaAdi = QStringLiteral("TEST");
    s.OturumTarihi = QDateTime(today, QTime(0, 0));
    s.DovizKodlari[0] = QStringLiteral("TL");
    s.TutarOndalik = 2;
    s.FiyatOndalik = 4;
    s.DovizTutarOndalik = 4;
    s.MiktarOndalik = 2;
    user(userCode);
    // The calendar year of today: 2026-12-19 gives 2026-01-01 to 2026-12-31.
    period(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
}

SessionScope::~SessionScope()
{
    vx::session() = Session();
}

SessionScope& SessionScope::user(const QString& code, const QString& name)
{
    vx::session().KullaniciKodu = code;
    vx::session().KullaniciAdi = name.isEmpty() ? code : name;
    return *this;
}

SessionScope& SessionScope::period(const QDate& from, const QDate& to)
{
    vx::session().DonemBaslangic = QDateTime(from, QTime(0, 0));
    vx::session().DonemBitis = QDateTime(to, QTime(0, 0));
    return *this;
}

SessionScope& SessionScope::noPeriod()
{
    vx::session().DonemBaslangic = QDateTime();
    vx::session().DonemBitis = QDateTime();
    return *this;
}

} // namespace vx::testing
