#include "core/u4yetki.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {

const QString kAdmin = QStringLiteral("99");

bool isAdmin()
{
    return session().KullaniciKodu == kAdmin;
}

Database& conn()
{
    if (!dbDeri().DBConn) throw DbError(QStringLiteral("Veritabanı bağlantısı yok"));
    return *dbDeri().DBConn;
}

void refuseModule()
{
    u4Mesaj(QStringLiteral("Bu bölüm için yetkiniz yok"), QStringLiteral("Uyarı"), 2);
}

QString prefix(const QString& alias)
{
    return alias.trimmed().isEmpty() ? QString() : alias + u'.';
}

bool exists(const QString& table, const QString& where)
{
    return u4DegerOku(table, QStringLiteral("count(*)"), where).toInt() > 0;
}

} // namespace

bool u4ModulYetkiKontrol(const QString& Modul, bool ShowMessage)
{
    if (isAdmin()) return true;
    Query q(conn(), QStringLiteral("SELECT YETKI FROM YETKI WHERE KNO=:KNO AND MODUL=:MODUL"));
    q.bind(QStringLiteral("KNO"), session().KullaniciKodu);
    q.bind(QStringLiteral("MODUL"), Modul);
    q.exec();
    if (q.next() && q.value(0).toString() == QLatin1String("E")) return true;
    if (ShowMessage) refuseModule();
    return false;
}

bool u4AltYetkiKontrol(const QString& Modul, const QString& YetkiKodu, bool ShowMessage)
{
    if (isAdmin()) return true;
    Query q(conn(), QStringLiteral("SELECT YETKI FROM YETKIH WHERE KNO=:KNO AND MODUL=:MODUL AND YETKIKODU=:YETKIKODU"));
    q.bind(QStringLiteral("KNO"), session().KullaniciKodu);
    q.bind(QStringLiteral("MODUL"), Modul);
    q.bind(QStringLiteral("YETKIKODU"), YetkiKodu);
    q.exec();
    if (!q.next() || q.value(0).toString() != QLatin1String("H")) return true;
    if (ShowMessage) refuseModule();
    return false;
}

QString u4YetkiFiltre(const QString& Alias)
{
    if (isAdmin()) return QString();
    const QString p = prefix(Alias);
    return QStringLiteral("( (COALESCE(") + p + QStringLiteral("YETKIKODU,'')='') OR (COALESCE(") + p
           + QStringLiteral("YETKIKODU,'') IN (SELECT YETKIKODU FROM KULLANH WHERE KNO=")
           + sqlQuoted(session().KullaniciKodu) + QStringLiteral("))  )");
}

QString u4KasaFiltre(const QString& Alias)
{
    if (isAdmin()) return QString();
    const QString p = prefix(Alias);
    return QStringLiteral("( (COALESCE(") + p
           + QStringLiteral("KASAKOD,'') IN (SELECT KASAKOD FROM KULLANHK WHERE KNO=") + sqlQuoted(session().KullaniciKodu)
           + QStringLiteral(")) OR (COALESCE(") + p + QStringLiteral("KASAKOD,'')='') )");
}

bool u4YetkiKontrol(const QString& YetkiKodu, bool ShowMessage)
{
    if (YetkiKodu.trimmed().isEmpty()) return true;
    const QString code = sqlQuoted(YetkiKodu);
    if (!isAdmin()) {
        if (exists(QStringLiteral("KULLANH"),
                   QStringLiteral("KNO=") + sqlQuoted(session().KullaniciKodu) + QStringLiteral(" and YETKIKODU=") + code))
            return true;
        if (ShowMessage) u4Uyari(QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur"));
        return false;
    }
    if (exists(QStringLiteral("OKOD"), QStringLiteral("FALAN='YETKIKODU' and OKOD=") + code)) return true;
    if (ShowMessage) u4Uyari(QStringLiteral("Yetki kodu bulunamadı"));
    return false;
}

bool u4KasaYetkiKontrol(const QString& KasaKod, bool ShowMessage)
{
    if (KasaKod.trimmed().isEmpty()) return true;
    const QString code = sqlQuoted(KasaKod);
    if (!isAdmin()) {
        if (exists(QStringLiteral("KULLANHK"),
                   QStringLiteral("KNO=") + sqlQuoted(session().KullaniciKodu) + QStringLiteral(" and KASAKOD=") + code))
            return true;
        if (ShowMessage) u4Uyari(QStringLiteral("Bu kasa kodu için yetkiniz yoktur"));
        return false;
    }
    if (exists(QStringLiteral("KASAM"), QStringLiteral("KASAKOD=") + code)) return true;
    if (ShowMessage) u4Uyari(QStringLiteral("Kasa kodu bulunamadı"));
    return false;
}

LookupTarget yetkiLookupTarget()
{
    if (isAdmin())
        return {QStringLiteral("OKOD"), QStringLiteral("FALAN='YETKIKODU'"), QStringLiteral("OKOD"), QStringLiteral("OKOD")};
    return {QStringLiteral("KULLANH"), QStringLiteral("KNO=") + sqlQuoted(session().KullaniciKodu),
            QStringLiteral("YETKIKODU"), QStringLiteral("YETKIKODU")};
}

LookupTarget kasaLookupTarget()
{
    if (isAdmin()) return {QStringLiteral("KASAM"), QString(), QStringLiteral("KASAKOD"), QStringLiteral("KASAKOD")};
    return {QStringLiteral("KULLANHK"), QStringLiteral("KNO=") + sqlQuoted(session().KullaniciKodu),
            QStringLiteral("KASAKOD"), QStringLiteral("KASAKOD")};
}

void u4YetkiOlustur(const QString& Varsayilan, const QString& KullaniciKodu, bool AltYetkiSil)
{
    if (AltYetkiSil && !KullaniciKodu.trimmed().isEmpty())
        u4SqlDene(QStringLiteral("delete from YETKIH where KNO=") + sqlQuoted(KullaniciKodu));

    u4SqlCalistir(QStringLiteral("insert into YETKI (KNO,MODUL,PRGADI,YETKI)\n"
                                 "select K.KNO,M.MENU_DEFINE,M.MENU_ADI,")
                  + sqlQuoted(Varsayilan)
                  + QStringLiteral("\nfrom KULLAN K, YMENUSYS M\n"
                                   "where K.KNO<>'99' and COALESCE(K.WEBKULL,'')<>'E' and M.MENU_DEFINE<>'MENU_SEPARATOR'\n"
                                   "  and (select count(*) from YETKI Y where Y.KNO=K.KNO and Y.MODUL=M.MENU_DEFINE)=0"));

    u4SqlCalistir(QStringLiteral("insert into YETKIH (KNO,MODUL,YETKIKODU,ACIKLAMA,YETKI)\n"
                                 "select K.KNO,M.MODUL,M.YETKIKODU,M.ACIKLAMA,'E'\n"
                                 "from KULLAN K, YETKIHM M\n"
                                 "where K.KNO<>'99' and COALESCE(K.WEBKULL,'')<>'E'\n"
                                 "  and (select count(*) from YETKIH Y where Y.KNO=K.KNO and Y.MODUL=M.MODUL "
                                 "and Y.YETKIKODU=M.YETKIKODU)=0"));
}

} // namespace vx
