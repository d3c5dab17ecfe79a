#pragma once
#include <QString>

class QColor;
class QWidget;

namespace vx {

class DataSource;

// Tag marks of a control the screen builder made (the control's "Tag" property).
enum EkranEtiket { etAnahtar = 1, etSaltOkunur = 2, etZorunlu = 4, etYapilan = 8 };

// Paints a control's background, opaque, in a colour (the read-only and required colours).
void u4KontrolBoya(QWidget* Control, const QColor& Color);

// Marks an entry as required with a red strip (child "ZorunluIsaret") at its left edge; a
// second call adds nothing. The screen builder marks its required items; a form whose own
// entry is required marks it the same way.
inline constexpr const char* kZorunluIsaret = "ZorunluIsaret";
void u4ZorunluIsaretle(QWidget* Control);

// A control's integer tag (0 when it has none).
int u4KontrolTag(const QWidget* Control);

// "YITMLKD" when the firm has changed the screen, else "YITML".
void u4EkranTablosu(const QString& EkranKodu, QString& Tablo);

// Builds the screen design EkranKodu into Konteyner: one control per item, named
// <container>_N_<XITM>_<XITMGET> (labels and buttons <container>_N_<XITM>), bound to
// Kaynak's dataset, with the user's visibility and change rights, the read-only and
// required colours and the tag marks. Controls of an earlier build (tag bit 8) go first;
// the container's "Hint" property keeps the screen code. Appends the key controls
// ("name;") to EklemeAlanlari and the required fields ("FIELD;") to ZorunluAlanlar.
// FormBoyutu applies the form row's bounds and caption to Form; SadeceStandart reads the
// delivered design whatever the firm changed. Without a data source (the screen designer)
// every item is visible and enabled and carries its marks as tag bits only.
// A field the dataset lacks, and database errors, raise.
void u4EkranYap(QWidget* Form, const QString& EkranKodu, DataSource* Kaynak, QWidget* Konteyner,
                QString& EklemeAlanlari, QString& ZorunluAlanlar, bool FormBoyutu = true, bool SadeceStandart = false);

// The last direct child of Konteyner built for field Alan (names compared past
// "<container>_N_NNNN_"); none for a blank name.
QWidget* u4EkranKontrolBul(const QWidget* Konteyner, const QString& Alan);

} // namespace vx
