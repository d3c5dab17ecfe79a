/*
 * Moves customer cards from one representative to another with a single UPDATE. Equal codes are
 * refused first, then the user is asked, then one condition per filled filter is added and the
 * statement runs in a transaction. A refusal or a reported failure returns false.
 */
#include "admin/representativechange.h"

#include "core/db/database.h"
#include "core/db/transaction.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {

const QString kUyari = QStringLiteral("Uyarı");

} // namespace

bool changeRepresentative(Database& db, const RepresentativeChange& c)
{
    if (c.oldCode.trimmed() == c.newCode.trimmed()) {
        u4Mesaj(QStringLiteral("Farklı temsilci giriniz"), kUyari, 2);
        return false;
    }
    // Asked before the statement, so no lock is held while the user thinks.
    if (u4Mesaj(QStringLiteral("Temsilci kodu  ") + c.oldCode + QStringLiteral("  olan müşteri kartlarının temsilci kodu  ")
                    + c.newCode + QStringLiteral("  olarak değiştirilecektir. Devam?"),
                kUyari, 1)
        != mrYes)
        return false;

    QString sql = QStringLiteral("UPDATE KART SET TEMSILCI=:NEWTEM WHERE TEMSILCI=:OLDTEM");
    Params params{{QStringLiteral("NEWTEM"), c.newCode}, {QStringLiteral("OLDTEM"), c.oldCode}};
    // The parameter name is cut from the text after the colon, so nothing may follow it in a term.
    const std::pair<const char*, const QString*> terms[] = {
        {"OZELKOD1 = :OKOD1", &c.OKOD1},         {"OZELKOD2 = :OKOD2", &c.OKOD2},
        {"OZELKOD3 = :OKOD3", &c.OKOD3},         {"GRKOD = :GRKOD", &c.GRKOD},
        {"BOLGEKOD = :BOLGEKOD", &c.BOLGEKOD},   {"OZELKODP1 = :OZELKODP1", &c.OZELKODP1},
        {"OZELKODP2 = :OZELKODP2", &c.OZELKODP2}, {"OZELKODP3 = :OZELKODP3", &c.OZELKODP3},
        {"GRKOD2 = :GRKOD2", &c.GRKOD2},         {"GRKOD3 = :GRKOD3", &c.GRKOD3},
    };
    for (const auto& [term, value] : terms) {
        // A blank filter adds no condition. A filled OKOD1 adds " AND OZELKOD1 = :OKOD1" and binds
        // its value as "OKOD1".
        if (value->trimmed().isEmpty()) continue;
        const QString t = QString::fromLatin1(term);
        sql += QStringLiteral(" AND ") + t;
        params.emplace_back(t.mid(t.indexOf(u':') + 1), *value);
    }
    try {
        Transaction t(db);
        db.exec(sql, params);
        t.commit();
    } catch (const SilentAbort&) {
        // Passed on without a message; the handler below would otherwise report it as a failure.
        throw;
    } catch (...) {
        u4Mesaj(QStringLiteral("!!! İşlem tamamlanamadı !!!"), kUyari, 2);
        return false;
    }
    u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), kUyari, 2);
    return true;
}

} // namespace vx
