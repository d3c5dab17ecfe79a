#pragma once
// The barcode labels of "Barkod Basımı" and "Barkod Etiket Basımı": their settings file, the
// label rows and the print through the label design.
#include "core/raporyazdir.h"

#include <QList>
#include <QString>

#include <array>

class QWidget;

namespace vx {

class Database;
class DataSet;

// The thirteen settings of "Etiket_Barkod.txt" as typed, in the file's order: paper width
// and height, top, bottom, left and right margins, labels across, gap between label
// columns, label width and height, gap between label rows, bar type and report file name.
struct BarkodEtiketAyarlari {
    static constexpr int kSatir = 13;
    enum { BarTipi = 11, RaporDosyaAdi = 12 };
    std::array<QString, kSatir> Degerler{QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("20"),
                                         QStringLiteral("10"),  QStringLiteral("10"),  QStringLiteral("20"),
                                         QStringLiteral("2"),   QStringLiteral("10"),  QStringLiteral("90"),
                                         QStringLiteral("40"),  QStringLiteral("0"),   QStringLiteral("bcCode39"),
                                         QStringLiteral("stok_barkod.fr3")};
    // The captions of the settings, in the same order.
    static const std::array<QString, kSatir>& Etiketler();
};

// SistemKlasoru/Etiket_Barkod.txt
QString barkodEtiketAyarDosyasi();
// The file's lines over the defaults: reading stops at the first missing line, and a blank
// report file name is "stok_barkod.fr3".
BarkodEtiketAyarlari barkodEtiketAyarlariOku();
// One value a line, replacing the file.
void barkodEtiketAyarlariYaz(const BarkodEtiketAyarlari& Ayarlar);

// The label design a report file name names: the bare name without ".fr3". The name is
// typed into a file by hand: a folder part or ".." is refused with a message.
QString barkodDizaynKodu(const QString& RaporDosyaAdi);

// "Kopya Adedi" as a whole number, at least 1.
int kopyaAdedi(const QString& text);

// A picked barcode of the list.
struct BarkodSecimi {
    QString StokKod;
    QString Barkod;
};
// The label rows of the picks, each `Kopya` times in a row, ordered by stock code: every
// column of the card, its barcode as STBARKOD and the name of its sale-price currency as
// DOVADI. A pick whose barcode is gone from the card is left out.
void barkodEtiketVerisi(Database& db, const QList<BarkodSecimi>& Secim, int Kopya, DataSet& Veri);
// The rows of one card: the typed barcode, else its first barcode by code (empty when it
// has none), `Kopya` times.
void tekStokEtiketVerisi(Database& db, const QString& StokKod, const QString& Barkod, int Kopya, DataSet& Veri);

// The label design of the settings with their page, label grid and bar type; refuses a
// bad name, a missing design and a field the rows lack.
RaporDizayni barkodEtiketDizayni(Database& db, const BarkodEtiketAyarlari& Ayarlar, const DataSet& Veri);
// Prints the rows through the design: the preview, or a PDF file.
void barkodEtiketYazdir(Database& db, const BarkodEtiketAyarlari& Ayarlar, DataSet& Veri, QWidget* Owner,
                        const QString& Baslik, RaporCikti Cikti = RaporCikti::Onizleme, const QString& Dosya = {});

} // namespace vx
