// Rich-text memos as the stock descriptions and templates hold them: bytes and text.
#include "core/rtfreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::RtfText t = vx::readRtf(bytes);
    qsizetype inRuns = 0;
    for (const vx::RtfRun& r : t.runs) inRuns += r.text.size();
    // The runs hold exactly the plain text.
    if (inRuns != t.plain.size()) __builtin_trap();
    // The same bytes as the text of a memo field.
    (void)vx::rtfPlainText(QString::fromUtf8(bytes));
    return 0;
}
