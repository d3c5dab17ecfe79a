#pragma once
#include <QString>
#include <QStringList>

class QComboBox;

namespace vx {

// The field and comparison lists of one free condition on a screen: the fields offered with
// `preset` chosen (the first when it is not offered), the comparisons with the first chosen.
void fillFreeConditionCombos(QComboBox* field, QComboBox* comparison, const QStringList& fields, const QString& preset);

} // namespace vx
