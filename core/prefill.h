#pragma once
#include <QString>
#include <QStringList>

namespace vx {

// The prefill values a new record's form is opened with, in one ";"-separated text: a ";" or a
// backslash inside a value is escaped with a backslash, so a value holding one never shifts the others.
QString joinPrefill(const QStringList& values);
QStringList splitPrefill(const QString& text);

} // namespace vx
