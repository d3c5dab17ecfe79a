#pragma once

#include <filesystem>

namespace vx {

// vortaConfigFolder()/components/QuobitSMS.Gateway.reg
std::filesystem::path registrationEntryFile();

// Writes the entry that makes the class findable by its ProgID, pointing at
// library; replaces an older entry whole.
bool writeRegistrationEntry(const std::filesystem::path& library);

// Removes the entry; true also when there was none.
bool removeRegistrationEntry();

} // namespace vx
