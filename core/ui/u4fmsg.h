#pragma once
#include <QString>

#include <source_location>

namespace vx {

// Modal message box: kind 1 "&Evet"/"&Hayır", 2 "&Tamam", 3 "&Evet"/"&Hayır"/"&Vazgeç",
// 4 "&Tamam"/"&Vazgeç". Returns 1 OK, 2 Cancel, 6 Yes or 7 No.
int u4Mesaj(const QString& text, const QString& caption, int kind,
            std::source_location where = std::source_location::current());

// The warning box: kind 2 with the caption "Uyarı".
void u4Uyari(const QString& text);

} // namespace vx
