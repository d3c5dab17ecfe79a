#pragma once
#include "core/u4liste.h"

#include <initializer_list>

namespace vx {

class DataSet;

// The recipient list of a composer: MUSKOD (captioned `kodBaslik`), RECIPIENTNAME, the
// address column `adres` of `boy` characters captioned `adresBaslik`, and the hidden KARTTIP.
void aliciAlanlari(DataSet& alicilar, const QString& kodBaslik, const char* adres, int boy, const QString& adresBaslik);

// The lookup of a card of `tablo` (KART or PERS) from `baslangic`; the chosen row appended to
// the recipients: MUSKOD the key, RECIPIENTNAME its `ad`, its `adres` into field `hedef`,
// KARTTIP `tip`. The address is taken as stored, also when empty.
void kartAliciEkle(DataSet& alicilar, const QString& tablo, const QString& anahtar, const QString& ad,
                   const QString& adres, const QString& hedef, const QString& tip, const QString& baslangic);

} // namespace vx
