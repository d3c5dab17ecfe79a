/*
 * Fills the two lists of a free condition and reads the chosen field back, keeping the field name
 * as item data behind its caption.
 */
#include "crm/freeconditioncombos.h"

#include "accounts/freecondition.h"

#include <QComboBox>

#include <algorithm>

namespace vx {

void fillFreeConditionCombos(QComboBox* field, QComboBox* comparison, const FreeConditionBuilder& fields,
                             const QString& preset)
{
    field->clear();
    for (const QString& name : fields.fields()) field->addItem(fields.caption(name), name);
    // findData gives -1 for an unknown preset; max turns that into the first entry.
    field->setCurrentIndex(std::max(0, field->findData(preset)));
    comparison->clear();
    comparison->addItems(freeConditionOperators());
    comparison->setCurrentIndex(0);
}

QString freeConditionField(const QComboBox* field)
{
    const QVariant name = field->currentData();
    // An entry without item data answers with its text.
    return name.isValid() ? name.toString() : field->currentText();
}

} // namespace vx
