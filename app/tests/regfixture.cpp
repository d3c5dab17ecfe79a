// Registration entry points that record their calls in the file VX_REG_MARKER names;
// VX_REG_FAIL makes them report failure.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::int32_t result()
{
    return std::getenv("VX_REG_FAIL") ? std::int32_t(0x80004005u) : 0;
}

void mark(const char* text)
{
    const char* path = std::getenv("VX_REG_MARKER");
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fputs(text, f);
        std::fputs("\n", f);
        std::fclose(f);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer()
{
    mark("register");
    return result();
}

extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer()
{
    mark("unregister");
    return result();
}
