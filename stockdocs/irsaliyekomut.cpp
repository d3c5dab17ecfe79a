// The waybill form's "İşlemler" commands and the buttons beside its lines.
#include "stockdocs/irsaliye.h"

#include "core/params.h"
#include "framework/guarded.h"
#include "stock/serinotakip.h"
#include "stock/stokfistip.h"
#include "stockdocs/stokkonsinye.h"

#include <QAction>
#include <QToolButton>

namespace vx {

QString irsaliyeDosyaAdi(const QString& Bicim, const QString& Kodu, const QString& EvrakNo)
{
    const QString bicim = Bicim.trimmed();
    if (bicim == QLatin1String("EVRAKNO")) return safeBaseName(EvrakNo.trimmed());
    if (bicim == QLatin1String("KODU+EVRAKNO")) return safeBaseName(Kodu.trimmed() + EvrakNo.trimmed());
    return safeBaseName(Kodu.trimmed());
}

void Tfirsaliye::komutlariKur()
{
    const auto komut = [this](const char* ad, const char* baslik, const QKeySequence& tus, void (Tfirsaliye::*f)()) {
        QAction* a = addOperation(ppMenu, baslik, tus, [this, f] { (this->*f)(); });
        a->setObjectName(QLatin1String(ad));
        return a;
    };
    ExcelDokumu1 = komut("ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::CTRL | Qt::Key_F11), &Tfirsaliye::ExcelDokumu1Click);
    IrsaliyeYazdir1 = komut("IrsaliyeYazdir1", "İrsaliye Yazdır", QKeySequence(Qt::Key_F4), &Tfirsaliye::IrsaliyeYazdir1Click);
    FaturaGecis1 = addOperation(ppMenu, "Fatura Geçiş", QKeySequence(Qt::Key_F7), [this] { FaturaGecis1Click(); });
    FaturaGecis1->setObjectName(QStringLiteral("FaturaGecis1"));
    CariKart1 = komut("CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), &Tfirsaliye::CariKart1Click);
    StokKart1 = komut("StokKart1", "Stok Kart", QKeySequence(Qt::Key_F8), &Tfirsaliye::StokKart1Click);
    StokFiyatBilgi1 = komut("StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
                            &Tfirsaliye::StokFiyatBilgi1Click);
    KdvTevkifati1 = komut("KdvTevkifati1", "KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F12),
                          &Tfirsaliye::KdvTevkifati1Click);
    Maliyetler1 = komut("Maliyetler1", "Maliyetler", QKeySequence(), &Tfirsaliye::Maliyetler1Click);
    KonsinyeListe1 = komut("KonsinyeListe1", "Konsinye Liste", QKeySequence(), &Tfirsaliye::KonsinyeListe1Click);
    SeriNoTakip1 = komut("SeriNoTakip1", "Seri No Takip", QKeySequence(), &Tfirsaliye::SeriNoTakip1Click);
    RafKoduBakiye1 = komut("RafKoduBakiye1", "Raf Kodu Bakiye", QKeySequence(Qt::ALT | Qt::Key_R),
                           &Tfirsaliye::RafKoduBakiye1Click);
    AraToplamDegisim1 = komut("AraToplamDegisim1", "Ara Toplam Değişim", QKeySequence(), &Tfirsaliye::AraToplamDegisim1Click);
    ExcelFormDizayni1 = komut("ExcelFormDizayni1", "Excel Form Dizaynı", QKeySequence(), &Tfirsaliye::ExcelFormDizayni1Click);
    IrsDizayn1 = komut("IrsDizayn1", "İrs.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4), &Tfirsaliye::IrsDizayn1Click);
    BarkodGirisi1 = komut("BarkodGirisi1", "Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B), &Tfirsaliye::BarkodGirisi1Click);

    connect(btnBarkodGirisi, &QToolButton::clicked, this, guarded([this] { BarkodGirisi1Click(); }));
    connect(btnAciklamaListesi, &QToolButton::clicked, this, guarded([this] { btnAciklamaListesiClick(); }));
    btnAciklamaListesi->setEnabled(true);
}

QString Tfirsaliye::excelDosyaAdi() const
{
    return irsaliyeDosyaAdi(u4ParamOku(QStringLiteral("IRSDOCFMT")), bm("KODU"), bm("EVRAKNO"));
}

QString Tfirsaliye::excelMailAdresi() const
{
    return Baglanti->scalar(QStringLiteral("select EMAIL from KART where KODU=:KODU"),
                            {{QStringLiteral("KODU"), bm("SIPVEREN").trimmed()}})
        .toString()
        .trimmed();
}

void Tfirsaliye::ExcelDokumu1Click()
{
    komutlar.excelDokumu(QStringLiteral("F_IRSXLS"), excelDosyaAdi(), excelMailAdresi());
}

void Tfirsaliye::ExcelFormDizayni1Click()
{
    komutlar.tasarimListesi(QStringLiteral("F_IRSXLS"), true, excelDosyaAdi());
}

void Tfirsaliye::IrsaliyeYazdir1Click()
{
    komutlar.yazdir(QStringLiteral("F_IRS1"));
}

void Tfirsaliye::IrsDizayn1Click()
{
    komutlar.tasarimListesi(QStringLiteral("F_IRS1"), false, QString());
}

void Tfirsaliye::CariKart1Click()
{
    komutlar.cariKart();
}

void Tfirsaliye::StokKart1Click()
{
    komutlar.stokKart();
}

void Tfirsaliye::StokFiyatBilgi1Click()
{
    komutlar.stokFiyatBilgi();
}

void Tfirsaliye::KdvTevkifati1Click()
{
    komutlar.kdvTevkifati();
}

void Tfirsaliye::Maliyetler1Click()
{
    komutlar.maliyetler({fisturu::satis()}, QStringLiteral("Stok Maliyet"), QStringLiteral("irsaliye"));
}

void Tfirsaliye::KonsinyeListe1Click()
{
    StokKonsinyeAc(bm("KODU").trimmed(), QString());
}

void Tfirsaliye::SeriNoTakip1Click()
{
    serinotakipAc(bm("KODU").trimmed(), bm("EVRAKNO").trimmed());
}

void Tfirsaliye::RafKoduBakiye1Click()
{
    komutlar.rafKoduBakiye();
}

void Tfirsaliye::AraToplamDegisim1Click()
{
    komutlar.araToplamDegisim();
}

void Tfirsaliye::BarkodGirisi1Click()
{
    komutlar.barkodGirisi();
}

void Tfirsaliye::btnAciklamaListesiClick()
{
    komutlar.aciklamaListesi();
}

} // namespace vx
