#pragma once
#include <QString>

#include <source_location>

namespace vx {

// The input box: Result is the entered text, or empty when cancelled; Value takes the
// text only on OK. Nothing is shown when the caption or the prompt is blank.
void u4InputBox(const QString& Caption, const QString& Prompt, QString& Value, bool MultiLine, bool Required,
                QString& Result, std::source_location where = std::source_location::current());
// Kind "E" one line, "M" several lines, "L" a code from Table (Filter, KeyField).
void u4InputBoxTip(const QString& Caption, const QString& Prompt, QString& Value, const QString& Kind,
                   const QString& Table, const QString& Filter, const QString& KeyField, bool Required,
                   QString& Result, std::source_location where = std::source_location::current());

} // namespace vx
