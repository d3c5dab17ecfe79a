/*
 * Gathers the gateway address, time-out and CA file from a per-user key=value file in the Vorta
 * configuration folder. Loading starts from the struct's defaults, lets recognised lines overwrite
 * them in file order, and applies the QUOBITSMS_GATEWAY variable last. The folder is worked out
 * afresh on each call, from the environment first and the password database after that.
 */
#include "gatewaysettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vx {

namespace {

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::filesystem::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, so found is checked as well; pw_dir
    // points into buffer and is copied into the path before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::filesystem::temp_directory_path();
}

// Seconds, fractions allowed; anything else keeps the default.
void applyTimeout(const std::string& value, GatewaySettings& settings)
{
    double seconds = 0;
    const auto* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, seconds);
    // ptr != end refuses trailing text such as "30s", and !(seconds > 0) catches NaN along with
    // zero and negatives.
    if (ec != std::errc() || ptr != end || !(seconds > 0) || seconds > 3600)
        return;
    // Rounds to the nearest millisecond: "2.5" gives 2500, while "0.0001" gives 0 and is lifted to
    // 1, because curl takes a time-out of 0 as no limit.
    settings.timeout = std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
    if (settings.timeout.count() < 1)
        settings.timeout = std::chrono::milliseconds(1);
}

} // namespace

std::filesystem::path vortaConfigFolder()
{
    // A relative XDG_CONFIG_HOME is not valid and is ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "Vorta";
    return homeFolder() / ".config" / "Vorta";
}

std::filesystem::path gatewaySettingsFile()
{
    return vortaConfigFolder() / "QuobitSMS.conf";
}

GatewaySettings loadGatewaySettings()
{
    GatewaySettings settings;
    std::ifstream file(gatewaySettingsFile());
    std::string line;
    while (file && std::getline(file, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[')
            continue;
        // Only the first "=" splits, so a value may contain more of them.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, eq));
        const std::string value = trimmed(line.substr(eq + 1));
        if (key == "gateway")
            settings.address = value;
        else if (key == "timeout")
            applyTimeout(value, settings);
        else if (key == "cafile")
            settings.caFile = value;
    }
    if (const char* address = std::getenv("QUOBITSMS_GATEWAY"); address && *address)
        settings.address = trimmed(address);
    return settings;
}

} // namespace vx
