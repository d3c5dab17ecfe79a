#pragma once
#include <QString>
#include <QStringList>

namespace vx {

// The answer options (or scores) of a question: the text split at ";", each element trimmed.
// An empty text gives one empty element.
QStringList anketSecenekleri(const QString& liste);

// The greatest score of a question's score list, read as whole numbers (a non-number counts
// 0, never below 0). The percentage of a sheet and the survey statistics both use it.
int anketSoruMaksimum(const QString& puanListesi);

} // namespace vx
