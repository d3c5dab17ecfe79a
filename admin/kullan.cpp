#include "admin/kullan.h"

#include "admin/password.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/installsettings.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

QString kullanSabitFiltre(Database& db, const QString& kullanici)
{
    if (kullanici == QLatin1String("99")) return QString();
    return QStringLiteral("KNO=") + db.dialect().quoteLiteral(kullanici);
}

int kullanSifreBoyu(int sifreGenisligi)
{
    return sifreGenisligi / 2;
}

void kullanSifreYaz(DataSet& kullan, const QString& yeniSifre)
{
    if (yeniSifre.isEmpty()) {
        if (kullan.State() == DataSetState::Insert) {
            u4Uyari(QStringLiteral("Eksik bilgi girdiniz"));
            Abort();
        }
        return;
    }
    kullan.FieldByName(QStringLiteral("SIFRE")).setValue(passwordHash(yeniSifre));
}

QString mailSifreCoz(const QString& saklanan)
{
    if (saklanan.isEmpty()) return QString();
    return InstallSettings::decipher(saklanan);
}

QString mailSifreSifrele(const QString& acik)
{
    if (acik.isEmpty()) return QString();
    return InstallSettings::encipher(acik);
}

void kullanSilmeOncesi(Database& db, const QString& kno)
{
    if (kno == QLatin1String("99")) Abort();
    const Params p{{QStringLiteral("KNO"), kno}};
    for (const char* sql : {"DELETE FROM YETKI WHERE KNO=:KNO", "DELETE FROM YETKIH WHERE KNO=:KNO",
                            "DELETE FROM KULLANH WHERE KNO=:KNO", "DELETE FROM KULLANHK WHERE KNO=:KNO"})
        db.exec(QString::fromLatin1(sql), p);
}

void kullanYeniSonrasi(const QString& kno)
{
    u4YetkiOlustur(QStringLiteral("E"), kno, true);
}

} // namespace vx
