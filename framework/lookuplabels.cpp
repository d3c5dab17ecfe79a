/*
 * Fires the change handler of each label under the form whose field holds no data of its own.
 */
#include "framework/lookuplabels.h"

#include "core/dataset/field.h"
#include "framework/dbcontrols.h"

namespace vx {

void lookupLabelsRefresh(QWidget* form)
{
    for (DBText* t : form->findChildren<DBText*>())
        if (const Field* f = t->field(); f && !f->isData() && t->link().OnDataChange) t->link().OnDataChange();
}

} // namespace vx
