#pragma once

#include "gatewaysettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The gateway's endpoint for an address (scheme "http" when it names none):
// its scheme, host and port with the path "/com.quobit"; nothing for an
// address that is not http or https.
std::optional<std::string> gatewayEndpoint(const std::string& address);

// Posts body to the gateway and returns the reply body unchanged. Nothing
// when the request fails: no address, no connection, time-out, a
// certificate that does not check out, or a status other than 2xx.
std::optional<std::string> postToGateway(const GatewaySettings& settings, std::string_view body);

} // namespace vx
