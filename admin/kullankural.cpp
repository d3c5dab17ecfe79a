/*
 * Checks and database work behind the users form. For a save, kullanKaydetKontrol() tests the row
 * and kullanSifreYaz() puts the password hash into it; both refuse with a message followed by
 * Abort(). The side table declarations also steer deletion, where their deletedWithHeader flag
 * decides what kullanSilmeOncesi() removes.
 */
#include "admin/kullankural.h"

#include "core/password.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

QString kullanSabitFiltre(Database& db, const QString& kullanici)
{
    // An empty condition means no restriction.
    if (kullanYonetici(kullanici)) return QString();
    return QStringLiteral("KNO=") + db.dialect().quoteLiteral(kullanici);
}

bool kullanYonetici(const QString& kullanici)
{
    return kullanici == QLatin1String("99");
}

void kullanKaydetKontrol(DataSet& kullan, const QString& yeniSifre)
{
    const QString kno = kullan.FieldByName(QStringLiteral("KNO")).asString();
    if (kno.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Eksik bilgi girdiniz"));
        Abort();
    }
    // This also refuses a leading or trailing space, which the trimmed test above lets through: "
    // 12" stops here.
    if (kno.contains(u' ')) {
        u4Uyari(QStringLiteral("Boşluk kullanmayınız"));
        Abort();
    }
    if (yeniSifre.isEmpty() && kullan.State() == DataSetState::Insert) {
        u4Uyari(QStringLiteral("Eksik bilgi girdiniz"));
        Abort();
    }
}

int kullanSifreBoyu(int sifreGenisligi)
{
    // Integer division: a width of 25 gives 12.
    return sifreGenisligi / 2;
}

void kullanSifreYaz(DataSet& kullan, const QString& yeniSifre)
{
    // The insert test repeats the one in kullanKaydetKontrol(), so a new row cannot be written
    // without a password even if that check was not run first.
    if (yeniSifre.isEmpty()) {
        if (kullan.State() == DataSetState::Insert) {
            u4Uyari(QStringLiteral("Eksik bilgi girdiniz"));
            Abort();
        }
        return;
    }
    kullan.FieldByName(QStringLiteral("SIFRE")).setValue(passwordHash(yeniSifre));
}

namespace {

DetailDeclaration ofUser(const char* table, bool deletedWithUser, QStringList hidden = {})
{
    return {.table = QString::fromLatin1(table),
            .link = {{QStringLiteral("KNO"), QStringLiteral("KNO")}},
            .deletedWithHeader = deletedWithUser,
            .hiddenColumns = std::move(hidden)};
}

} // namespace

const DetailDeclaration& kullanYetkiKodlari()
{
    static const DetailDeclaration d = ofUser("KULLANH", true);
    return d;
}

const DetailDeclaration& kullanKasaKodlari()
{
    static const DetailDeclaration d = ofUser("KULLANHK", true);
    return d;
}

const DetailDeclaration& kullanMailHesaplari()
{
    static const DetailDeclaration d = ofUser("MAILACCOUNT", false, {QStringLiteral("POP3PASS")});
    return d;
}

void kullanSilmeOncesi(Database& db, const QString& kno)
{
    if (kno == QLatin1String("99")) Abort();
    const Params p{{QStringLiteral("KNO"), kno}};
    for (const char* sql : {"DELETE FROM YETKI WHERE KNO=:KNO", "DELETE FROM YETKIH WHERE KNO=:KNO"})
        db.exec(QString::fromLatin1(sql), p);
    // Mail accounts are in the list but their flag skips them. The lookup ignores the field name
    // because each link holds KNO alone; a second link field would need its own value here.
    for (const DetailDeclaration* side : {&kullanYetkiKodlari(), &kullanKasaKodlari(), &kullanMailHesaplari()})
        if (side->deletedWithHeader) deleteDetailRows(db, *side, [&](const QString&) { return QVariant(kno); });
}

void kullanYeniSonrasi(const QString& kno)
{
    u4YetkiOlustur(QStringLiteral("E"), kno, true);
}

} // namespace vx
