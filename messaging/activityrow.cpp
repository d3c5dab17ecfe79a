/*
 * Inserts one activity row into GORUSMELER and then logs the insert, handing the caller's database
 * object to both steps; there is no commit here.
 */
#include "messaging/activityrow.h"

#include "core/db/database.h"
#include "core/u4log.h"

namespace vx {

// Texts over their limit are cut, not refused: of an aciklama with 300 characters the first 255
// are stored. The caller must supply gorusNo, as no number is generated here.
void insertMessageActivity(Database& db, const MessageActivity& a)
{
    // Turns an invalid time into a null value; TARIH does not pass through this.
    auto time = [](const QDateTime& t) { return t.isValid() ? QVariant(t) : QVariant(); };
    db.exec(QStringLiteral("INSERT INTO GORUSMELER (GORUSNO, KODU, ISLAH, TARIH, BASSAAT, BITSAAT, AKTIVITE, HANGI_YOLLA, "
                           "GORUSEN, ACIKLAMA, TEKLIFNO, SIPNO, PAZPRJMNO) VALUES (:GORUSNO, :KODU, :ISLAH, :TARIH, "
                           ":BASSAAT, :BITSAAT, :AKTIVITE, :HANGI_YOLLA, :GORUSEN, :ACIKLAMA, :TEKLIFNO, :SIPNO, :PAZPRJMNO)"),
            {{QStringLiteral("GORUSNO"), a.gorusNo},
             {QStringLiteral("KODU"), a.kodu.left(20)},
             {QStringLiteral("ISLAH"), a.islah.left(1)},
             {QStringLiteral("TARIH"), a.tarih},
             {QStringLiteral("BASSAAT"), time(a.basSaat)},
             {QStringLiteral("BITSAAT"), time(a.bitSaat)},
             {QStringLiteral("AKTIVITE"), a.aktivite.left(15)},
             {QStringLiteral("HANGI_YOLLA"), a.hangiYolla.left(15)},
             {QStringLiteral("GORUSEN"), a.gorusen.left(15)},
             {QStringLiteral("ACIKLAMA"), a.aciklama.left(255)},
             {QStringLiteral("TEKLIFNO"), a.teklifNo},
             {QStringLiteral("SIPNO"), a.sipNo},
             {QStringLiteral("PAZPRJMNO"), a.pazPrjNo}});
    // Format f without decimals keeps a large key in plain digits, 1234567 and not an exponent
    // form.
    u4LogKaydetBag(QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO='%1'").arg(a.gorusNo, 0, 'f', 0), QString(),
                   QStringLiteral("I"), 0, false, db);
}

} // namespace vx
