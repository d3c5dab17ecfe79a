#include "admin/depo.h"

#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {
void setIfField(DataSet& d, const char* name, const QVariant& v)
{
    if (Field* f = d.FindField(QString::fromLatin1(name))) f->setValue(v);
}
} // namespace

TfDepo::TfDepo(QWidget* parent) : TfKodTablosu(parent)
{
    setObjectName(QStringLiteral("TfDepo"));
    setWindowTitle(QStringLiteral("Depo Kart Bilgileri"));
    DonusAlani = QStringLiteral("DEPOKOD");
}

void TfDepo::MasterShow()
{
    DosyaAdi = QStringLiteral("DEPO");
    ModulKodu = QStringLiteral("M_DEPO_KARTLARI");
    EkranKodu = QStringLiteral("0405");
    TfBaseFormDBM::MasterShow();
    if (Kod.trimmed().isEmpty()) return;
    QList<QPair<QString, QString>> fields{{QStringLiteral("DEPOKOD"), Kod}};
    if (!Yer.isEmpty()) fields << qMakePair(QStringLiteral("YER"), Yer);
    onDegerYaz(fields);
}

void TfDepo::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    setIfField(dSet, "YER", QStringLiteral("D"));
    setIfField(dSet, "STOKTIPI", QStringLiteral("M"));
    setIfField(dSet, "DEPOSIRA", u4NumaraAl(QStringLiteral("DEPOSIRA"), QStringLiteral("DEPO"), QStringLiteral("DEPOSIRA")));
    setIfField(dSet, "DETAY", QStringLiteral("H"));
    setIfField(dSet, "EKIPRENK", 0x804000);
    setIfField(dSet, "BTNRENK", 0xFFFEFD);
}

void TfDepo::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // A new warehouse code must not be taken; the check shows its own message.
    if (dSet.State() != DataSetState::Insert) return;
    QString sonuc;
    u4KodKontrol(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), QString(), QString(), QString(), QStringLiteral("1"),
                 dSet.FieldByName("DEPOKOD").asString(), sonuc);
    if (sonuc == QLatin1String("1")) Abort();
}

void TfDepo::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    if (hareketVar(vt(), QStringLiteral("STOKHAR"), QStringLiteral("DEPOKOD"), dSet.FieldByName("DEPOKOD").asString())) {
        u4Uyari(QStringLiteral("Depo kodu ile ilgili stok kayıtları var!"));
        Abort();
    }
}

TfDepo* depoAc(bool yeni, const QString& kod, const QString& yer)
{
    auto* f = kodFormuOlustur<TfDepo>(false, yeni, QString(), QString(), kod, QStringLiteral("DEPO"), QString());
    f->Yer = yer;
    f->MasterShow();
    return f;
}

} // namespace vx
