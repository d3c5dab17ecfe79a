#pragma once

class QWidget;

namespace vx {

// The labels of lookup fields on `form` show what their lookups read now (a lookup's value
// changes with its key field and its lookup set, which announce nothing to the label).
void lookupLabelsRefresh(QWidget* form);

} // namespace vx
