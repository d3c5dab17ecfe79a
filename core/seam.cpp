/*
 * Keeps the list of living seams, which enter it on construction and leave it on destruction.
 */
#include "core/seam.h"

#include <algorithm>
#include <cstring>

namespace vx {

namespace {

std::vector<SeamBase*>& registry()
{
    // Created on first use, so a static seam can register at start-up and the list outlives it at
    // exit.
    static std::vector<SeamBase*> seams;
    return seams;
}

} // namespace

SeamBase::SeamBase(const char* name) : m_name(name)
{
    registry().push_back(this);
}

SeamBase::~SeamBase()
{
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<SeamBase*>& seamRegistry()
{
    return registry();
}

SeamBase* findSeam(const char* name)
{
    for (SeamBase* s : registry())
        if (std::strcmp(s->name(), name) == 0) return s;
    return nullptr;
}

void resetSeams()
{
    for (SeamBase* s : registry()) s->reset();
}

} // namespace vx
