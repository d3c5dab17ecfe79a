#pragma once
// The quotation's printed designs kept as files: the PDF template under SABLONPATH and the
// alternative designs in the program's report folder. A file holds the element rows of a
// printed design as the delivered designs do (tab-separated, a header row naming at least
// SECTIP, SADI, TIP, SAHA and GETDEC; "\N" for an empty value; "#" starts a comment line).
#include "core/seam.h"

#include <QList>
#include <QString>

namespace vx {

struct RaporDizayni;
struct RaporDizaynOgesi;

// Reads the design file into Dizayn (its code Kod); false with the reason in Hata when the
// file cannot be read or a row is not understood.
bool tasarimDosyasiOku(const QString& Yol, const QString& Kod, RaporDizayni& Dizayn, QString& Hata);
// The design file's element rows as they stand (what the designer edits); false with the reason.
bool tasarimDosyasiOgeleri(const QString& Yol, QList<RaporDizaynOgesi>& Ogeler, QString& Hata);
// Writes the elements back as a design file (comment lines of the old file are not kept).
bool tasarimDosyasiYaz(const QString& Yol, const QList<RaporDizaynOgesi>& Ogeler, QString& Hata);

// The program's report folder ("report" beside the executable).
Seam<QString()>& raporKlasoruSeam();

} // namespace vx
