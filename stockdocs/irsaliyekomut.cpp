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

// Both the format and the parts are trimmed, and the format is compared case-sensitively. With
// "KODU+EVRAKNO", account "120 " and number "A15" are joined without a separator to "120A15"
// before safeBaseName.
QString irsaliyeDosyaAdi(const QString& Bicim, const QString& Kodu, const QString& EvrakNo)
{
    const QString bicim = Bicim.trimmed();
    if (bicim == QLatin1String("EVRAKNO")) return safeBaseName(EvrakNo.trimmed());
    if (bicim == QLatin1String("KODU+EVRAKNO")) return safeBaseName(Kodu.trimmed() + EvrakNo.trimmed());
    // An empty or unknown format also ends here, so an unset parameter still gives a name from the
    // account code.
    return safeBaseName(Kodu.trimmed());
}

// Called from MasterShow once the base has shown the form. The output definitions are set before
// the handlers that cikti creates for the menu.
void Tfirsaliye::komutlariKur()
{
    // The Excel output's mail goes to the ordering card.
    cikti.tanim.dosyaAdi = [this] { return excelDosyaAdi(); };
    // Like the file name above, this is worked out when the output asks for it, not when the menu
    // is built, so it follows the waybill current at that moment.
    cikti.tanim.mail = [this] { return kartMaili("SIPVEREN", true); };
    // Each row gives the address of the action pointer to fill, its object name, caption, shortcut
    // and handler; some add a code as the last value. The constructor leaves these pointers unset,
    // so nothing may use them before this call. An empty {} means no shortcut. The lambdas read
    // KODU and EVRAKNO when triggered, so they act on the current header. FaturaGecis1Click's
    // result is dropped here.
    islemleriEkle({{&ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::CTRL | Qt::Key_F11),
                    cikti.excel(QStringLiteral("F_IRSXLS"))},
                   {&IrsaliyeYazdir1, "IrsaliyeYazdir1", "İrsaliye Yazdır", QKeySequence(Qt::Key_F4),
                    cikti.yazdir(QStringLiteral("F_IRS1"))},
                   {&FaturaGecis1, "FaturaGecis1", "Fatura Geçiş", QKeySequence(Qt::Key_F7),
                    [this] { FaturaGecis1Click(); }, QStringLiteral("IRSALIYE_FATURA_GECIS")},
                   {&CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5), cikti.cariKart(QStringLiteral("K"))},
                   {&StokKart1, "StokKart1", "Stok Kart", QKeySequence(Qt::Key_F8), cikti.stokBilgi()},
                   {&StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8),
                    [this] { komutlar.stokFiyatBilgi(); }},
                   {&KdvTevkifati1, "KdvTevkifati1", "KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F12),
                    [this] { komutlar.kdvTevkifati(); }},
                   {&Maliyetler1, "Maliyetler1", "Maliyetler", {},
                    [this] { komutlar.maliyetler({fisturu::satis()}, QStringLiteral("Stok Maliyet"), QStringLiteral("irsaliye")); }},
                   {&KonsinyeListe1, "KonsinyeListe1", "Konsinye Liste", {},
                    [this] { StokKonsinyeAc(bm("KODU").trimmed(), QString()); }},
                   {&SeriNoTakip1, "SeriNoTakip1", "Seri No Takip", {},
                    [this] { serinotakipAc(bm("KODU").trimmed(), bm("EVRAKNO").trimmed()); }},
                   {&RafKoduBakiye1, "RafKoduBakiye1", "Raf Kodu Bakiye", QKeySequence(Qt::ALT | Qt::Key_R),
                    [this] { komutlar.rafKoduBakiye(); }},
                   {&AraToplamDegisim1, "AraToplamDegisim1", "Ara Toplam Değişim", {},
                    [this] { komutlar.araToplamDegisim(); }, QStringLiteral("ARATUTAR_DEG")},
                   {&ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı", {},
                    cikti.formDizayn(QStringLiteral("F_IRSXLS"), true)},
                   {&IrsDizayn1, "IrsDizayn1", "İrs.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4),
                    cikti.formDizayn(QStringLiteral("F_IRS1"))},
                   {&BarkodGirisi1, "BarkodGirisi1", "Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B),
                    [this] { komutlar.barkodGirisi(); }}});

    // The button runs the same command as the BarkodGirisi1 action, so a change to one handler
    // must be made in the other too.
    connect(btnBarkodGirisi, &QToolButton::clicked, this, guarded([this] { komutlar.barkodGirisi(); }));
    connect(btnAciklamaListesi, &QToolButton::clicked, this, guarded([this] { komutlar.aciklamaListesi(); }));
    // Enabled only after its click handler is connected.
    btnAciklamaListesi->setEnabled(true);
}

QString Tfirsaliye::excelDosyaAdi() const
{
    // The format is asked for on each call, together with the current header's values, so nothing
    // is kept between two outputs.
    return irsaliyeDosyaAdi(u4ParamOku(QStringLiteral("IRSDOCFMT")), bm("KODU"), bm("EVRAKNO"));
}

} // namespace vx
