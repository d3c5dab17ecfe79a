#pragma once

namespace vx {

class DataSet;

// The quality and office registers' stamps of the record being saved: RECINSUSER and
// RECINSTAR on an insert, RECUPDUSER and RECUPDTAR on a change (user code, PC date-time).
void stampRecord(DataSet& record);

} // namespace vx
