/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "framework/formseams.h"

namespace vx {

FormSeams& formSeams()
{
    static FormSeams s;
    return s;
}

} // namespace vx
