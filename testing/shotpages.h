#pragma once
// The pages of a folder's screenshot program (<folder>_shots): each shot source adds its page
// by name at static initialisation; testing/shotsmain.cpp runs one or every page.
#include <map>
#include <string>

namespace vx::testing {

using ShotPage = int (*)(int argc, char** argv);

// The pages by name.
inline std::map<std::string, ShotPage>& shotPages()
{
    static std::map<std::string, ShotPage> pages;
    return pages;
}

// Adds a page; true, for a namespace-scope flag.
inline bool addShotPage(const char* name, ShotPage page)
{
    shotPages()[name] = page;
    return true;
}

} // namespace vx::testing
