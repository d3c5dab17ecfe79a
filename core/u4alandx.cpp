/*
 * Passes the dataset on to u4AlanFormatla and adds nothing.
 */
#include "core/u4alandx.h"

#include "core/u4alan.h"

namespace vx {

void u4AlanFormatlaDx(DataSet& Data)
{
    u4AlanFormatla(Data);
}

} // namespace vx
