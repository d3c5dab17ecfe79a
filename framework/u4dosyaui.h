#pragma once
#include <QString>

class QWidget;

namespace vx {

// Opens a file with the desktop's handler for its kind, else, on a screen, with LibreOffice
// when it is installed (a desktop without a handler still has the office suite); false
// when neither.
bool openWithDesktop(const QString& path);
// Starts LibreOffice on the file when it is on the program path.
bool openWithOffice(const QString& path);

// Opens Klasor/DosyaAdi (both trimmed) with the program the desktop associates with its
// kind. When the desktop has none, the user may name a program to open it with (the
// stand-in for the system's open-with dialog); "Dosya açılamıyor" when the file is missing
// or that program cannot start.
void u4DosyaAc(const QString& Klasor, const QString& DosyaAdi, QWidget* Sahip = nullptr);

} // namespace vx
