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

#include "core/dmderi.h"
#include "core/session.h"
#include "framework/formopen.h"
#include "framework/u4ekranyap.h"

#include <QLineEdit>
#include <QToolButton>

namespace vx {

void Tfkullan::MasterShow()
{
    const QString user = session().KullaniciKodu;
    DosyaAdi = QStringLiteral("KULLAN");
    EkranKodu = QStringLiteral("0979");
    SabitFiltre = kullanSabitFiltre(dbDeri().connection(), user);
    if (user == QLatin1String("99")) ModulKodu = QStringLiteral("M_TNM_KULLANICI");
    TfBaseFormDBM::MasterShow();
    const bool admin = user == QLatin1String("99");
    if (!admin) {
        btnyeni->hide();
        btniptal->hide();
        for (const char* f : {"GRUPKOD", "AKTIF"})
            if (QWidget* w = u4EkranKontrolBul(GirisPaneli, QString::fromLatin1(f))) w->setEnabled(false);
    }
    edtPassword = new QLineEdit(GirisPaneli);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    const Field* sifre = dSet.FindField(QStringLiteral("SIFRE"));
    edtPassword->setMaxLength(kullanSifreBoyu(sifre && sifre->Size > 0 ? sifre->Size : 255));
    if (QWidget* adi = u4EkranKontrolBul(GirisPaneli, QStringLiteral("ADI")))
        edtPassword->setGeometry(adi->x(), adi->y() + 22, 160, adi->height());
    edtPassword->show();
}

void Tfkullan::KayitOku()
{
    TfBaseFormDBM::KayitOku();
    if (edtPassword) edtPassword->clear();
}

void Tfkullan::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    m_yeni = dSet.State() == DataSetState::Insert;
    kullanSifreYaz(dSet, edtPassword ? edtPassword->text() : QString());
}

void Tfkullan::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
    if (edtPassword) edtPassword->clear();
    if (m_yeni) kullanYeniSonrasi(dSet.FieldByName(QStringLiteral("KNO")).asString());
    m_yeni = false;
}

void Tfkullan::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    kullanSilmeOncesi(dbDeri().connection(), dSet.FieldByName(QStringLiteral("KNO")).asString());
}

Tfkullan* kullanAc()
{
    auto* f = openMdiForm<Tfkullan>(nullptr);
    f->MasterShow();
    return f;
}

} // namespace vx
