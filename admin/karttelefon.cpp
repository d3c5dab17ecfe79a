#include "admin/karttelefon.h"

#include "core/db/database.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QToolButton>

namespace vx {

Tfkarttelefon::Tfkarttelefon(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("Tfkarttelefon"));
    setWindowTitle(QStringLiteral("Cari Kart Telefon Bilgileri"));
    DonusAlani = QStringLiteral("TELEFON");
}

void Tfkarttelefon::MasterShow()
{
    DosyaAdi = QStringLiteral("KARTTELEFON");
    ModulKodu.clear();
    EkranKodu = QStringLiteral("1440");
    TfBaseFormDBM::MasterShow();
    // A new number comes only from the account card's new-record call.
    btnyeni->setVisible(false);
    btniptal->setVisible(false);
    if (GirisSayfasi == 1) showPage(TabSheet1);
}

void Tfkarttelefon::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName("REFNO").setValue(
        u4NumaraAl(QStringLiteral("KARTTELEFONREFNO"), QStringLiteral("KARTTELEFON"), QStringLiteral("REFNO")));
    dSet.FieldByName("KODU").setValue(CariKod);
}

void Tfkarttelefon::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    if (dSet.State() != DataSetState::Insert) return;
    const int n = vt().scalar(QStringLiteral("select count(*) as CNT from KARTTELEFON where KODU=:KODU AND TELEFON=:TELEFON"),
                              {{QStringLiteral("KODU"), dSet.FieldByName("KODU").asString()},
                               {QStringLiteral("TELEFON"), dSet.FieldByName("TELEFON").asString()}})
                      .toInt();
    if (n > 0) {
        u4Uyari(QStringLiteral("Kayıt Mevcut"));
        Abort();
    }
}

Tfkarttelefon* karttelefonAc(bool sorgu, bool yeni, const QString& filtre, const QString& cariKod, int girisSayfasi)
{
    auto* f = kodFormuOlustur<Tfkarttelefon>(sorgu, yeni, filtre, QString(), QString(), QStringLiteral("KARTTELEFON"),
                                            QStringLiteral("Cari Kart Telefon Bilgileri"));
    if (!f) return nullptr;
    f->CariKod = cariKod;
    f->GirisSayfasi = girisSayfasi;
    f->MasterShow();
    return f;
}

} // namespace vx
