#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace vx {

struct GatewaySettings {
    // Scheme and host of the gateway, e.g. "https://sms.example.com:8443";
    // the request path is always "/com.quobit". Empty: not configured.
    std::string address;
    std::chrono::milliseconds timeout{30000};
    // Extra trust anchors (PEM) for an https gateway; empty: the system's.
    std::string caFile;
};

// $XDG_CONFIG_HOME/Vorta, or ~/.config/Vorta.
std::filesystem::path vortaConfigFolder();

// vortaConfigFolder()/QuobitSMS.conf
std::filesystem::path gatewaySettingsFile();

// The settings file, then QUOBITSMS_GATEWAY over its address. A missing or
// unreadable file leaves the defaults.
GatewaySettings loadGatewaySettings();

} // namespace vx
