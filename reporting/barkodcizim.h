#pragma once
// Barcodes of the printed designs, drawn with zint: the bar-type names the label designs and
// settings use, and their drawing into a rectangle of a page.
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

namespace vx {

// The bar-type names in the order the label settings offer them ("bcCode39" ...).
const QStringList& barTipleri();
// The zint symbology of a bar-type name; 0 for a name not in the list.
int barTipiSembolu(const QString& BarTipi);
// Draws `data` as a barcode of the type filling `rect`, with its text below when the type
// has one. Data the type cannot hold is written as a short message in its place; an empty
// value draws nothing.
void barkodCiz(QPainter& p, const QRectF& rect, const QString& BarTipi, const QString& data);
// The message of a value the type cannot hold; empty when it can.
QString barkodHatasi(const QString& BarTipi, const QString& data);

} // namespace vx
