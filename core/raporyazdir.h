#pragma once
#include "core/seam.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class QWidget;

namespace vx {

class Database;
class DataSet;

// A dataset of a printed report under the name its design refers to ("frxDBDataset1").
struct RaporVeri {
    QString Ad;
    DataSet* Veri = nullptr;
};

// A printed report's layout: bands in print order and the objects on them. Delivered
// layouts are YRAPHARM rows (design group "R"), one element a row: SECTIP "M" the report
// (SADI its title), "B" a band, "O" an object; SADI names it, TIP is the type of a data
// field, GETDEC its decimals, and SAHA holds the rest as "name=value" pairs separated by
// "|". Lengths are in report units (96 a inch) unless said otherwise.
//   report: paperw, paperh, left, top, right, bottom (millimetres), orientation (P/L)
//   band:   kind (a DetailData prints under each record of the MasterData before it),
//           data (dataset; a Header with data prints before that dataset's
//           master or detail records), field (a group's field), h, shade (the colour of every
//           other line, RRGGBB), columns, colw, colgap (labels across), if, visible,
//           newpage (E: starts on a new page; a parameter's name: only when it is set),
//           filter (a field of the band's records: a record prints only when it is set and
//           not zero or "H"), lineif (a field: the band's line prints only when it is set,
//           while the record still opens and closes its groups), style (a field whose value
//           sets the font of the record's line: "B" bold, "I" italic, "BI" both),
//           noheader (header bands, by name and separated by ",", that no page prints from
//           this band on)
//   object: band, kind ("Shape": a frame; "RichText": the field's rich text as plain
//           paragraphs, wrapped over as many lines and pages as it needs; "Barcode": the
//           field's value as a barcode of bartype, a name of the label settings' list),
//           data, field,
//           text, x, y, w, h, align (L/R/C), format (numbers; "%w.dn" as well),
//           font (points), bold (E), color (RRGGBB), frame (letters of T, B, L, R),
//           printable ("H": shown in the preview only), if, visible ("H" hides it)
// "if" names a parameter: the element prints only when it is set and not zero, "H", "F" or
// "FALSE".
struct RaporNesne {
    QString Ad, Bant, Tip, Veri, Alan, Metin;
    int X = 0, Y = 0, W = 0, H = 0;
    int Ondalik = -1; // -1: not a number
    bool Gorunur = true;
    QString Tur;              // "Shape" for a frame, else a text
    QChar Hiza;               // L, R or C; none: numbers right, the rest left
    QString Bicim;            // number format (",0.00"); empty: the field's, else GETDEC
    int FontBoyu = 0;         // points; 0: the report's
    bool Kalin = false;
    QString Renk;             // RRGGBB; empty: black
    QString Cerceve;          // frame lines: T, B, L, R
    bool Yazdirilir = true;   // false: the preview shows it, paper and PDF do not
    QString Kosul;            // parameter that must be set
    QString BarTipi;          // "Barcode": the bar-type name ("bcCode39")
};
struct RaporBant {
    QString Ad, Tur, Veri, Kosul;
    int H = 0;
    QString Golge; // alternate-line colour, empty for none
    bool Gorunur = true;
    int Sutun = 1;      // records across (labels)
    int SutunGenislik = 0;
    int SutunArasi = 0;
    QString Parametre;  // "if"
    bool YeniSayfa = false;  // "newpage"
    QString YeniSayfaParametre; // "newpage" naming a parameter
    QString SatirKosulu;     // "lineif"
    QString Stil;            // "style"
    QString Suzgec;          // "filter"
    QStringList Gizlenenler; // "noheader"
    QList<RaporNesne> Nesneler;
};
// Paper and margins in millimetres.
struct RaporSayfa {
    double Genislik = 210, Yukseklik = 297;
    double Sol = 10, Ust = 10, Sag = 10, Alt = 10;
    bool Yatay = false;
};
struct RaporDizayni {
    QString Kod, Baslik;
    RaporSayfa Sayfa;
    QList<RaporBant> Bantlar;
    const RaporBant* bant(const QString& ad) const;
    RaporBant* bant(const QString& ad);
    const RaporNesne* nesne(const QString& ad) const;
};

// A named parameter of a report ([NAME] in its texts) with a typed value: a number, a
// date, a text or a flag.
struct RaporParametre {
    QString Ad;
    QVariant Deger;
};

// Where a report goes: the preview, a printer (Dosya names it; blank: the default one) or
// a PDF file written without a dialog (Dosya).
enum class RaporCikti { Onizleme, Yazici, Pdf };

// What the report engine is handed: the report's name, the code of its delivered layout
// (YRAPHARM rows) or the layout itself, its datasets, open and positioned, its parameters,
// the output and the window it belongs to.
struct RaporYazdirIstegi {
    QString RaporAdi;
    QString DizaynKodu;
    std::optional<RaporDizayni> Dizayn; // a layout made at run time, used before DizaynKodu
    QList<RaporVeri> Veriler;
    QList<RaporParametre> Parametreler;
    RaporCikti Cikti = RaporCikti::Onizleme;
    QString Dosya;
    QWidget* Owner = nullptr;
    // The subject of a PDF, written as its document title; a PDF with one names no creator.
    QString PdfKonu;
};

// Prints (previews) a report. Until a report engine is installed it says that printing is
// not available.
Seam<void(const RaporYazdirIstegi&)>& raporYazdirSeam();
QString raporYazdirYokMesaji();

// One stored element of a layout, as its row holds it: Tur "M" (the report), "B" (a band) or
// "O" (an object), its name (SADI), the data type (TIP), the decimals (GETDEC; null for none)
// and the "name=value" pairs of SAHA in their stored order.
struct RaporDizaynOgesi {
    QString Tur, Ad, Tip;
    QVariant Ondalik;
    QList<std::pair<QString, QString>> Ozellikler;

    QString deger(const QString& ad) const;
    // Sets (or adds at the end) a pair; an empty value removes it.
    void ata(const QString& ad, const QString& deger);
    // SAHA: the pairs joined with "|".
    QString saha() const;
};

// The elements of the code's layout: the firm's own (YRAPHAR) when it has one, else the
// delivered one (YRAPHARM); empty when there is none. `firmanin` tells which was read.
QList<RaporDizaynOgesi> raporDizaynOgeleriOku(Database& db, const QString& Kod, bool* firmanin = nullptr);
// The layout the elements describe. An element of unknown shape (an object on no band, a
// pair without "=") is refused with an error.
RaporDizayni raporDizayniOgelerden(const QString& Kod, const QList<RaporDizaynOgesi>& Ogeler);
// Reads the layout of the code (the firm's own before the delivered one); empty (no bands)
// when there is none.
RaporDizayni raporDizayniOku(Database& db, const QString& Kod);

} // namespace vx
