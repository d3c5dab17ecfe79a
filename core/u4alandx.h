#pragma once

namespace vx {

class DataSet;

// The display formats of u4AlanFormatla for the rows a grid keeps in memory.
void u4AlanFormatlaDx(DataSet& Data);

} // namespace vx
