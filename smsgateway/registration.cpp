/*
 * Keeps the one text entry that lets the library be found by its ProgID, under the "components"
 * folder of the Vorta configuration. Writing goes to a temporary file that is then renamed over
 * the old entry, and a failed write or rename removes that temporary.
 */
#include "registration.h"

#include "gatewaysettings.h"
#include "quobitsms.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

namespace vx {

std::filesystem::path registrationEntryFile()
{
    return vortaConfigFolder() / "components" / "QuobitSMS.Gateway.reg";
}

bool writeRegistrationEntry(const std::filesystem::path& library)
{
    const auto entry = registrationEntryFile();
    std::error_code ec;
    std::filesystem::create_directories(entry.parent_path(), ec);
    if (ec)
        return false;
    // Written aside and renamed, so a reader never sees half an entry.
    auto temporary = entry;
    // Same folder, so the rename stays on one file system; the process id keeps two processes'
    // temporaries apart.
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "[" QUOBITSMS_PROGID "]\n"
               "ProgID=" QUOBITSMS_PROGID "\n"
               "Version=2.0\n"
               "CLSID=" QUOBITSMS_CLSID "\n"
               "Class=Gateway\n"
               "Library="
            << library.string() << "\n";
        // Closing flushes, so a full disk shows in the stream state before the rename.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, entry, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool removeRegistrationEntry()
{
    std::error_code ec;
    // Removing a missing file returns false but sets no error.
    std::filesystem::remove(registrationEntryFile(), ec);
    return !ec;
}

} // namespace vx
