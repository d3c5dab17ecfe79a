/*
 * Looks up the theme row that the user's KULLAN.TEMAKOD points to, lays its colours over the
 * built-in ones and stores the result in the session.
 */
#include "core/u4tema.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"

namespace vx {

void u4TemaOku()
{
    Session& s = session();
    TemaRenk t; // built-in colours
    Query q(dbDeri().connection(), QStringLiteral("select T.* from PARTEMA T, KULLAN K where\nK.TEMAKOD=T.TEMAKOD and K.KNO=:KNO"));
    q.bind(QStringLiteral("KNO"), s.KullaniciKodu);
    q.exec();
    if (q.next()) {
        const auto read = [&](const char* col, unsigned& into) {
            const QVariant v = q.value(QString::fromLatin1(col));
            // A null column keeps the built-in colour, so a theme may set just some of them.
            // Reading 64 bits first lets a negative number keep its low bits: -1 becomes
            // 4294967295.
            if (!v.isNull()) into = unsigned(v.toLongLong());
        };
        read("MENUTBAR1", t.MENUTBAR1);
        read("MENUTBAR2", t.MENUTBAR2);
        read("MENUZEMIN1", t.MENUZEMIN1);
        read("MENUZEMIN2", t.MENUZEMIN2);
        read("BILGIGIRIS1", t.BILGIGIRIS1);
        read("BILGIGIRIS2", t.BILGIGIRIS2);
        read("MAINMENU", t.MAINMENU);
        read("LISTEZEMIN", t.LISTEZEMIN);
        read("LISTEINDEX", t.LISTEINDEX);
        read("LISTECAPTEXT", t.LISTECAPTEXT);
        read("LISTECAPZEMIN", t.LISTECAPZEMIN);
        read("NOTNULLFIELD", t.NOTNULLFIELD);
    }
    // Assigned even when no row was found, so colours from an earlier load do not linger.
    s.TemaRenkleri = t;
}

} // namespace vx
