// The record copier's source list: split into items and each read as a copy source; anything
// else is refused with a database error, never a crash.
#include "core/db/dberror.h"
#include "core/u4kayitaktar.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString list = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        for (const QString& item : vx::detail::splitSelectList(list)) {
            try {
                const vx::CopySource s = vx::detail::parseCopySource(item);
                // A text item reads back to the text between its quotes.
                if (s.kind == vx::CopySource::Text) {
                    QString quoted = s.value.toString();
                    quoted.replace(QStringLiteral("'"), QStringLiteral("''"));
                    if (vx::detail::parseCopySource(u'\'' + quoted + u'\'').value != s.value) __builtin_trap();
                }
            } catch (const vx::DbError&) {
            }
        }
    } catch (const vx::DbError&) {
    }
    return 0;
}
