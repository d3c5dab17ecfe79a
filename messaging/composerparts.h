#pragma once
#include "core/u4liste.h"

#include <initializer_list>

namespace vx {

class DataSet;

// A grid shape of fixed columns: caption, field and width each.
struct IzgaraSutun {
    const char* baslik;
    const char* alan;
    int genislik;
};

inline GridDef izgaraSekli(std::initializer_list<IzgaraSutun> sutunlar)
{
    GridDef shape;
    for (const IzgaraSutun& s : sutunlar) {
        GridColumnDef c;
        c.caption = QString::fromUtf8(s.baslik);
        c.fieldName = QLatin1String(s.alan);
        c.width = s.genislik;
        shape.columns << c;
    }
    return shape;
}

// The lookup of a card of `tablo` (KART or PERS) from `baslangic`; the chosen row appended to
// the recipients: MUSKOD the key, RECIPIENTNAME its `ad`, its `adres` into field `hedef`,
// KARTTIP `tip`. The address is taken as stored, also when empty.
void kartAliciEkle(DataSet& alicilar, const QString& tablo, const QString& anahtar, const QString& ad,
                   const QString& adres, const QString& hedef, const QString& tip, const QString& baslangic);

} // namespace vx
