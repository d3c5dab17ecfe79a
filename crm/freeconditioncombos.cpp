#include "crm/freeconditioncombos.h"

#include "accounts/freecondition.h"

#include <QComboBox>

#include <algorithm>

namespace vx {

void fillFreeConditionCombos(QComboBox* field, QComboBox* comparison, const QStringList& fields, const QString& preset)
{
    field->clear();
    field->addItems(fields);
    field->setCurrentIndex(std::max(0, int(fields.indexOf(preset))));
    comparison->clear();
    comparison->addItems(freeConditionOperators());
    comparison->setCurrentIndex(0);
}

} // namespace vx
