/*
 * Sends message boxes through dialogHost() after recording the calling function and line, which
 * name the asker in transaction reports.
 */
#include "core/ui/u4fmsg.h"

#include "core/ui/dialoghost.h"

namespace vx {

int u4Mesaj(const QString& text, const QString& caption, int kind, std::source_location where)
{
    AskerScope asker(where.function_name(), int(where.line()));
    return dialogHost().message(text, caption, kind);
}

void u4Uyari(const QString& text)
{
    u4Mesaj(text, QStringLiteral("Uyarı"), 2);
}

} // namespace vx
