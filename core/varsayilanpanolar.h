#pragma once

namespace vx {

// Default columns (step tables) and card fields (field tables) of the four planning
// boards. Each routine fills its table only while the table is empty, so a board that
// has any row keeps its own set; the rows of one table go in together or not at all.

void u4EkipMYap();     // field-team board: EKIPM
void u4EkipMHYap();    // EKIPMH
void u4SevkStepYap();  // shipment board: SEVKSTEP
void u4SevkStepHYap(); // SEVKSTEPH
void u4AktStepYap();   // activity board: AKTSTEP
void u4AktStepHYap();  // AKTSTEPH
void u4TekStepYap();   // quotation board: TEKSTEP2
void u4TekStepHYap();  // TEKSTEPH2

} // namespace vx
