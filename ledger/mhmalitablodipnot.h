#pragma once
#include <QString>

namespace vx {

// The footnote forms of the standard templates: plain text, CR LF after every line.
QString mhBilancoDipnotu();
QString mhGelirTablosuDipnotu();
// Write them into a template's DIPNOT.
void mhBilancoDipnotuYaz(double FISNO);
void mhGelirTablosuDipnotuYaz(double FISNO);

} // namespace vx
