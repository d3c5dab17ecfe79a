#include "framework/guarded.h"

#include "core/ui/dialoghost.h"

namespace vx::detail {

void handlerFailed(std::exception_ptr e) noexcept
{
    try {
        ApplicationEvents1Exception(e);
    } catch (...) {
        // Showing the error failed as well; there is nobody left to tell.
    }
}

} // namespace vx::detail
