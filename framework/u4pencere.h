#pragma once
#include <QList>
#include <QString>

class QMetaObject;
class QPainter;
class QWidget;

namespace vx {

// Paints a two-colour gradient (COLORREF values) over the control's rectangle: Direction 1
// horizontally with Colour1 at the left from x = Offset, any other value vertically with
// Colour1 on top from y = Offset. False when the painter cannot paint.
bool u4GradyanBoya(QPainter& DC, const QWidget* Control, unsigned Colour1, unsigned Colour2, int Offset = 0,
                   int Direction = 1);

// Form classes whose MDI windows always fill the main window (a class at most once).
void u4FormDiziEkle(const QMetaObject* FormClass);
const QList<const QMetaObject*>& TFormDizi();
void u4FormDiziTemizle();
// Fits the MDI windows of the registered classes (and classes derived from them) to the
// main window; the menu tree window is left alone.
void u4FormDiziYerlestir();

// The per-user settings file: SistemKlasoru/<KullaniciKodu>VortaView.ini.
QString userSettingsPath();
// A window's Top, Left, Width and Height in the section named after the form
// (its object name); an MDI form's position is that of its MDI window.
void u4FormKonumKaydet(QWidget* Form);
void u4FormKonumOku(QWidget* Form);

} // namespace vx
