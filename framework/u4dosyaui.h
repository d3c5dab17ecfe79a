#pragma once
#include <QString>

class QWidget;

namespace vx {

// Opens Klasor/DosyaAdi (both trimmed) with the program the desktop associates with its
// kind. When the desktop has none, the user may name a program to open it with (the
// stand-in for the system's open-with dialog); "Dosya açılamıyor" when the file is missing
// or that program cannot start.
void u4DosyaAc(const QString& Klasor, const QString& DosyaAdi, QWidget* Sahip = nullptr);

} // namespace vx
