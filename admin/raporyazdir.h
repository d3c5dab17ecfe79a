#pragma once
#include "core/seam.h"

#include <QList>
#include <QString>

class QWidget;

namespace vx {

class Database;
class DataSet;

// A dataset of a printed report under the name its design refers to ("frxDBDataset1").
struct RaporVeri {
    QString Ad;
    DataSet* Veri = nullptr;
};

// What the report engine is handed: the report's name, the code of its delivered layout
// (YRAPHARM rows), its datasets, open and positioned, and the window it belongs to.
struct RaporYazdirIstegi {
    QString RaporAdi;
    QString DizaynKodu;
    QList<RaporVeri> Veriler;
    QWidget* Owner = nullptr;
};

// Prints (previews) a report. Until a report engine is installed it says that printing is
// not available.
Seam<void(const RaporYazdirIstegi&)>& raporYazdirSeam();
QString raporYazdirYokMesaji();

// A printed report's layout as delivered: bands in print order and the objects on them.
// Each YRAPHARM row of the code (design group "R") is one element: SECTIP "M" the report
// (SADI its title), "B" a band, "O" an object; SADI names it, TIP is the type of a data
// field, GETDEC its decimals, and SAHA holds the rest as "name=value" pairs separated by
// "|": kind, band (an object's band), data (dataset), field, text, x, y, w, h, visible
// ("H" hides the element), shade (the colour of every other line, RRGGBB).
struct RaporNesne {
    QString Ad, Bant, Tip, Veri, Alan, Metin;
    int X = 0, Y = 0, W = 0, H = 0;
    int Ondalik = -1; // -1: not a number
    bool Gorunur = true;
};
struct RaporBant {
    QString Ad, Tur, Veri, Kosul;
    int H = 0;
    QString Golge; // alternate-line colour, empty for none
    bool Gorunur = true;
    QList<RaporNesne> Nesneler;
};
struct RaporDizayni {
    QString Kod, Baslik;
    QList<RaporBant> Bantlar;
    const RaporBant* bant(const QString& ad) const;
    const RaporNesne* nesne(const QString& ad) const;
};

// Reads the delivered layout of the code; empty (no bands) when there is none. An element
// of unknown shape (an object on no band, a pair without "=") is refused with an error.
RaporDizayni raporDizayniOku(Database& db, const QString& Kod);

} // namespace vx
