#pragma once
#include "core/seam.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vx {

class SayimSatirlari;
struct PdlAlan;

// The field definition of count records: PDL_CSVFLDSAYIM, or the form's own when it is empty.
QString sayimAlanTanimi();

// The records into the count, each a counted quantity of its item and shelf: the barcode
// decides the item when it is declared and filled, a quantity that is not above 0 counts 1.
// Errors do not stop the loop; the repeated serial numbers are warned about at the end.
void sayimKayitlariniEkle(SayimSatirlari& sayim, const QList<QHash<QString, QString>>& kayitlar,
                          const QList<PdlAlan>& alanlar);

// The terminal's records into the file (replacing it), one line each, and read back.
void sayimPdlDosyasiYaz(const QString& dosya, const QStringList& satirlar);
QStringList sayimDosyasiOku(const QString& dosya);

// The file dialog of the text import, starting in the folder; empty when cancelled.
Seam<QString(QWidget* owner, const QString& klasor)>& sayimDosyaSecSeam();

} // namespace vx
