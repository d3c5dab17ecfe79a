// Saved query screens (.flt): any file is read without a crash, and any four values written
// as a row line read back as they were.
#include "framework/filterfrm.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vx::fuzz::Input in(data, size);
    QStringList row;
    for (int i = 0; i < 4; ++i) row << in.text();
    // Field and operator come from the dictionary and the operator list: no separators in them.
    for (int i = 0; i < 2; ++i) row[i].remove(u';').remove(u'\\').remove(u'\n').remove(u'\r');
    const QString line = vx::savedFilterLine(row);
    if (line.contains(u'\n') || line.contains(u'\r')) __builtin_trap();
    if (vx::savedFilterParts(line) != row) __builtin_trap();
    const auto saved = vx::readSavedFilter(in.rest());
    if (saved)
        for (const QStringList& parts : saved->rows)
            if (parts.size() > 4) __builtin_trap();
    return 0;
}
