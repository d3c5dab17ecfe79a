/*
 * Decides what the session's user may open, do, see in lists and stamp on records. Module rights
 * need an explicit grant, sub-rights an explicit refusal, so a missing row means no for the first
 * and yes for the second. User "99" is let past the rights and the filters, though a code he
 * stamps must still exist. Sub-rights go through a short-lived store on the connection, while the
 * other checks query each time. The last function creates the missing rights rows that these
 * checks read.
 */
#include "core/u4yetki.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dict/dictstore.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/ui/u4fmsg.h"

#include <chrono>

namespace vx {

namespace {

const QString kAdmin = QStringLiteral("99");

bool isAdmin()
{
    return session().KullaniciKodu == kAdmin;
}


void refuseModule()
{
    u4Mesaj(QStringLiteral("Bu bölüm için yetkiniz yok"), QStringLiteral("Uyarı"), 2);
}

QString prefix(const QString& alias)
{
    // Adds the dot itself, so one filter text serves both a join ("T.KASAKOD") and a plain query
    // ("KASAKOD").
    return alias.trimmed().isEmpty() ? QString() : alias + u'.';
}

bool exists(const QString& table, const QString& where)
{
    // The condition goes into the statement as text, so callers must pass their values through
    // sqlQuoted first.
    return u4DegerOku(table, QStringLiteral("count(*)"), where).toInt() > 0;
}

} // namespace

bool u4ModulYetkiKontrol(const QString& Modul, bool ShowMessage)
{
    if (isAdmin()) return true;
    Query q(dbDeri().connection(), QStringLiteral("SELECT YETKI FROM YETKI WHERE KNO=:KNO AND MODUL=:MODUL"));
    q.bind(QStringLiteral("KNO"), session().KullaniciKodu);
    q.bind(QStringLiteral("MODUL"), Modul);
    q.exec();
    // No row, or any value other than "E", is a refusal.
    if (q.next() && q.value(0).toString() == QLatin1String("E")) return true;
    if (ShowMessage) refuseModule();
    return false;
}

namespace {

// How long a user's sub-rights read for a module are used again: the checks of one opening
// share one read, and a right the administrator changes from another session counts within
// this time.
constexpr qint64 kSubRightsKeptMs = 2000;

qint64 steadyMs()
{
    // The steady clock does not jump when the system time is set, so the age of a stored list
    // cannot turn negative.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The user's YETKIH rows of a module, read once for all its codes and kept by the connection
// for a short while.
QList<detail::SubRight> subRights(Database& db, const QString& user, const QString& module)
{
    // The user is part of the key, so after a change of user the rights of the former one are not
    // picked up.
    const QString key = detail::storeKey(user, module);
    detail::DictionaryStore& store = db.dictionaryStore();
    const qint64 now = steadyMs();
    // A list read at 5000 ms is used again at 6999 and read anew at 7000. An empty list is kept as
    // well, so a module without rows is not queried at every check.
    if (const auto it = store.subRights.constFind(key);
        it != store.subRights.cend() && now - store.subRightsReadAt.value(key) < kSubRightsKeptMs)
        return *it;
    QList<detail::SubRight> rows;
    Query q(db, QStringLiteral("SELECT YETKIKODU, YETKI FROM YETKIH WHERE KNO=:KNO AND MODUL=:MODUL"));
    q.bind(QStringLiteral("KNO"), user);
    q.bind(QStringLiteral("MODUL"), module);
    q.exec();
    while (q.next()) rows << detail::SubRight{q.value(0).toString(), q.value(1).toString()};
    // The list and its time share one key and must be written together. The time was taken before
    // the query, so the query's own duration counts towards the two seconds.
    store.subRights.insert(key, rows);
    store.subRightsReadAt.insert(key, now);
    return rows;
}

} // namespace

bool u4AltYetkiKontrol(const QString& Modul, const QString& YetkiKodu, bool ShowMessage)
{
    if (isAdmin()) return true;
    // The code compares as its column does: Turkish, without regard to case.
    bool refused = false;
    for (const detail::SubRight& r : subRights(dbDeri().connection(), session().KullaniciKodu, Modul)) {
        // The first row with the code settles the answer; further rows with the same code are not
        // looked at.
        if (turkishCompare(r.code, YetkiKodu) != 0) continue;
        refused = r.value == QLatin1String("H");
        break;
    }
    if (!refused) return true;
    if (ShowMessage) refuseModule();
    return false;
}

bool u4BelgeEklemeYetkisi(const QString& Modul)
{
    return u4AltYetkiKontrol(Modul, QStringLiteral("INS"), true);
}

QString u4YetkiFiltre(const QString& Alias)
{
    // An empty text means no restriction, so a caller must not join it to other conditions with a
    // bare "and".
    if (isAdmin()) return QString();
    const QString p = prefix(Alias);
    // The outer brackets keep the OR together when a caller adds conditions with "and"; without
    // them it would loosen those conditions.
    return QStringLiteral("( (COALESCE(") + p + QStringLiteral("YETKIKODU,'')='') OR (COALESCE(") + p
           + QStringLiteral("YETKIKODU,'') IN (SELECT YETKIKODU FROM KULLANH WHERE KNO=")
           + sqlQuoted(session().KullaniciKodu) + QStringLiteral("))  )");
}

QString u4KasaFiltre(const QString& Alias)
{
    if (isAdmin()) return QString();
    const QString p = prefix(Alias);
    // COALESCE turns a missing cash box into an empty one. A null would make both comparisons
    // unknown and drop the record from the list.
    return QStringLiteral("( (COALESCE(") + p
           + QStringLiteral("KASAKOD,'') IN (SELECT KASAKOD FROM KULLANHK WHERE KNO=") + sqlQuoted(session().KullaniciKodu)
           + QStringLiteral(")) OR (COALESCE(") + p + QStringLiteral("KASAKOD,'')='') )");
}

namespace {

// A user may use a code he holds in his own list; "99" any code that exists.
bool kodYetkiKontrol(const QString& kod, bool ShowMessage, const QString& kullaniciTablosu, const QString& alan,
                     const QString& yetkisizMesaj, const QString& anaTablo, const QString& anaSart,
                     const QString& bulunamadiMesaj)
{
    // A blank code passes for every user, which agrees with the filters above: they show records
    // without a code to everyone.
    if (kod.trimmed().isEmpty()) return true;
    const QString code = sqlQuoted(kod);
    if (!isAdmin()) {
        // For an ordinary user his own list decides; whether the code still exists in the main
        // table is not asked.
        if (exists(kullaniciTablosu,
                   QStringLiteral("KNO=") + sqlQuoted(session().KullaniciKodu) + QStringLiteral(" and ") + alan + u'=' + code))
            return true;
        if (ShowMessage) u4Uyari(yetkisizMesaj);
        return false;
    }
    // anaSart ends in "=", and the quoted code completes it, as in FALAN='YETKIKODU' and OKOD=
    // followed by the code.
    if (exists(anaTablo, anaSart + code)) return true;
    if (ShowMessage) u4Uyari(bulunamadiMesaj);
    return false;
}

} // namespace

bool u4YetkiKontrol(const QString& YetkiKodu, bool ShowMessage)
{
    return kodYetkiKontrol(YetkiKodu, ShowMessage, QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"),
                           QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur"), QStringLiteral("OKOD"),
                           QStringLiteral("FALAN='YETKIKODU' and OKOD="), QStringLiteral("Yetki kodu bulunamadı"));
}

bool u4KasaYetkiKontrol(const QString& KasaKod, bool ShowMessage)
{
    return kodYetkiKontrol(KasaKod, ShowMessage, QStringLiteral("KULLANHK"), QStringLiteral("KASAKOD"),
                           QStringLiteral("Bu kasa kodu için yetkiniz yoktur"), QStringLiteral("KASAM"),
                           QStringLiteral("KASAKOD="), QStringLiteral("Kasa kodu bulunamadı"));
}

LookupTarget yetkiLookupTarget()
{
    // Draws on the same tables as u4YetkiKontrol, so the lookup offers the codes that the check
    // accepts: all existing ones for "99", his own list for another user.
    if (isAdmin())
        return {QStringLiteral("OKOD"), QStringLiteral("FALAN='YETKIKODU'"), QStringLiteral("OKOD"), QStringLiteral("OKOD")};
    return {QStringLiteral("KULLANH"), QStringLiteral("KNO=") + sqlQuoted(session().KullaniciKodu),
            QStringLiteral("YETKIKODU"), QStringLiteral("YETKIKODU")};
}

LookupTarget kasaLookupTarget()
{
    // The empty filter offers every cash box in KASAM.
    if (isAdmin()) return {QStringLiteral("KASAM"), QString(), QStringLiteral("KASAKOD"), QStringLiteral("KASAKOD")};
    return {QStringLiteral("KULLANHK"), QStringLiteral("KNO=") + sqlQuoted(session().KullaniciKodu),
            QStringLiteral("KASAKOD"), QStringLiteral("KASAKOD")};
}

void u4YetkiOlustur(const QString& Varsayilan, const QString& KullaniciKodu, bool AltYetkiSil)
{
    // Must run before the second insert below, which adds only missing rows and so brings the
    // deleted ones back as "E". A blank user code deletes nothing.
    if (AltYetkiSil && !KullaniciKodu.trimmed().isEmpty())
        u4SqlDene(QStringLiteral("delete from YETKIH where KNO=") + sqlQuoted(KullaniciKodu));

    // Pairs every eligible user with every menu entry except separators. The count of 0 leaves
    // existing rows alone, so rights already set survive and a repeated run adds nothing. A null
    // WEBKULL counts as an ordinary user.
    u4SqlCalistir(QStringLiteral("insert into YETKI (KNO,MODUL,PRGADI,YETKI)\n"
                                 "select K.KNO,M.MENU_DEFINE,M.MENU_ADI,")
                  + sqlQuoted(Varsayilan)
                  + QStringLiteral("\nfrom KULLAN K, YMENUSYS M\n"
                                   "where K.KNO<>'99' and COALESCE(K.WEBKULL,'')<>'E' and M.MENU_DEFINE<>'MENU_SEPARATOR'\n"
                                   "  and (select count(*) from YETKI Y where Y.KNO=K.KNO and Y.MODUL=M.MENU_DEFINE)=0"));

    // Covers all eligible users, not only KullaniciKodu, from the list in YETKIHM. Varsayilan
    // plays no part here: "E" is what u4AltYetkiKontrol already assumes for a missing row, so the
    // new rows change no answer.
    u4SqlCalistir(QStringLiteral("insert into YETKIH (KNO,MODUL,YETKIKODU,ACIKLAMA,YETKI)\n"
                                 "select K.KNO,M.MODUL,M.YETKIKODU,M.ACIKLAMA,'E'\n"
                                 "from KULLAN K, YETKIHM M\n"
                                 "where K.KNO<>'99' and COALESCE(K.WEBKULL,'')<>'E'\n"
                                 "  and (select count(*) from YETKIH Y where Y.KNO=K.KNO and Y.MODUL=M.MODUL "
                                 "and Y.YETKIKODU=M.YETKIKODU)=0"));
}

} // namespace vx
