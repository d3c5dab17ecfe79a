#pragma once
#include <QString>

class QComboBox;

namespace vx {

class FreeConditionBuilder;

// The field and comparison lists of one free condition on a screen: the builder's fields
// shown by their captions with `preset` chosen (the first when it is not offered), the
// comparisons with the first chosen.
void fillFreeConditionCombos(QComboBox* field, QComboBox* comparison, const FreeConditionBuilder& fields,
                             const QString& preset);
// The field name behind the chosen caption of a list filled above.
QString freeConditionField(const QComboBox* field);

} // namespace vx
