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
    islemleriEkle({{&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::CTRL | Qt::Key_F11),
                    [this] { ExcelDokumu1Click(); }},
                   {&IrsaliyeYazdir1, "IrsaliyeYazdir1", "İrsaliye Yazdır", QKeySequence(Qt::Key_F4),
                    [this] { IrsaliyeYazdir1Click(); }},
                   {&FaturaGecis1, "FaturaGecis1", "Fatura Geçiş", QKeySequence(Qt::Key_F7),
                    [this] { FaturaGecis1Click(); }, QStringLiteral("IRSALIYE_FATURA_GECIS")},
                   {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); }},
                   {&StokKart1, "StokKart1", "Stok Kart", QKeySequence(Qt::Key_F8), [this] { StokKart1Click(); }},
                   {&StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
                    [this] { StokFiyatBilgi1Click(); }},
                   {&KdvTevkifati1, "KdvTevkifati1", "KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F12),
                    [this] { KdvTevkifati1Click(); }},
                   {&Maliyetler1, "Maliyetler1", "Maliyetler", {}, [this] { Maliyetler1Click(); }},
                   {&KonsinyeListe1, "KonsinyeListe1", "Konsinye Liste", {}, [this] { KonsinyeListe1Click(); }},
                   {&SeriNoTakip1, "SeriNoTakip1", "Seri No Takip", {}, [this] { SeriNoTakip1Click(); }},
                   {&RafKoduBakiye1, "RafKoduBakiye1", "Raf Kodu Bakiye", QKeySequence(Qt::ALT | Qt::Key_R),
                    [this] { RafKoduBakiye1Click(); }},
                   {&AraToplamDegisim1, "AraToplamDegisim1", "Ara Toplam Değişim", {},
                    [this] { AraToplamDegisim1Click(); }, QStringLiteral("ARATUTAR_DEG")},
                   {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı", {},
                    [this] { ExcelFormDizayni1Click(); }},
                   {&IrsDizayn1, "IrsDizayn1", "İrs.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    [this] { IrsDizayn1Click(); }},
                   {&BarkodGirisi1, "BarkodGirisi1", "Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B),
                    [this] { BarkodGirisi1Click(); }}});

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
