/*
 * Asks for one line, several lines or a table code through dialogHost(), repeating until the
 * answer is acceptable or the user cancels.
 */
#include "core/ui/u4inputbox.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

void u4InputBox(const QString& Caption, const QString& Prompt, QString& Value, bool MultiLine, bool Required,
                QString& Result, std::source_location where)
{
    // Passing on where keeps the original caller as the asker, not this wrapper.
    u4InputBoxTip(Caption, Prompt, Value, MultiLine ? QStringLiteral("M") : QStringLiteral("E"), QString(), QString(),
                  QString(), Required, Result, where);
}

void u4InputBoxTip(const QString& Caption, const QString& Prompt, QString& Value, const QString& Kind,
                   const QString& Table, const QString& Filter, const QString& KeyField, bool Required,
                   QString& Result, std::source_location where)
{
    AskerScope asker(where.function_name(), int(where.line()));
    // A blank caption or prompt returns at the next line, so Result then equals the unchanged
    // Value.
    Result = Value;
    if (Caption.trimmed().isEmpty() || Prompt.trimmed().isEmpty()) return;
    InputRequest r;
    r.caption = Caption;
    r.prompt = Prompt;
    r.kind = Kind.isEmpty() ? QChar(u'E') : Kind.at(0);
    r.table = Table;
    r.filter = Filter;
    r.keyField = KeyField;
    r.required = Required;
    for (;;) {
        // Every try starts from the original Value: blank input refused by Required is dropped,
        // and a cancel leaves Value as it was.
        QString v = Value;
        if (!dialogHost().inputBox(r, v)) {
            Result.clear();
            return;
        }
        // A required answer left blank is asked for again.
        if (Required && v.trimmed().isEmpty()) {
            u4Uyari(QStringLiteral("Lütfen bilgi giriniz"));
            continue;
        }
        Value = v;
        Result = Value;
        return;
    }
}

} // namespace vx
