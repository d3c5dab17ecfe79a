/*
 * Checks where the gateway settings come from and how they are read: the file Vorta/QuobitSMS.conf
 * under XDG_CONFIG_HOME, and the variable QUOBITSMS_GATEWAY, which wins over the file. Two local
 * servers give different replies, so the text that comes back tells which address was used. File
 * and variables have to be in place before a Gateway is built or loadGatewaySettings is called.
 */
#include "gateway.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx {
namespace {

using test::Answer;
using test::ScopedEnv;
using test::TempDir;
using test::TestServer;

// Placeholders in the cases: {file} the address of the server the settings
// file should name, {env} the one the environment should name.
struct AddressCase {
    const char* name;
    std::optional<std::string> fileText; // nothing: no settings file
    const char* env;                     // nullptr: variable unset
    // Nobody means that the call returns "-1" and neither server sees a request.
    enum Target { FileServer, EnvServer, Nobody } target;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

// Besides the two placeholders above, {fileport} gives just the port, for cases that spell the
// rest of the address themselves. The closing brace is part of each key, so {file} does not match
// inside {fileport}.
std::string filled(std::string text, const TestServer& fileServer, const TestServer& envServer)
{
    const auto replace = [&](const std::string& key, const std::string& value) {
        // The search starts from the front after each replacement, so a value must not contain its
        // own key or the loop would not end. Addresses and ports contain none.
        for (auto at = text.find(key); at != std::string::npos; at = text.find(key))
            text.replace(at, key.size(), value);
    };
    replace("{file}", fileServer.address());
    replace("{fileport}", std::to_string(fileServer.port()));
    replace("{env}", envServer.address());
    return text;
}

class GatewayAddressSetting : public testing::TestWithParam<AddressCase> {};

TEST_P(GatewayAddressSetting, DecidesWhereTheRequestGoes)
{
    // Both servers run in every case, so a request sent to the wrong one is recorded and not just
    // lost.
    TestServer fileServer({Answer::reply("from file")});
    TestServer envServer({Answer::reply("from env")});
    TempDir config;
    const ScopedEnv xdg("XDG_CONFIG_HOME", config.path().c_str());
    const AddressCase& c = GetParam();
    if (c.fileText) {
        std::filesystem::create_directories(config.path() / "Vorta");
        std::ofstream(config.path() / "Vorta" / "QuobitSMS.conf") << filled(*c.fileText, fileServer, envServer);
    }
    const std::string envValue = c.env ? filled(c.env, fileServer, envServer) : std::string();
    // nullptr keeps an unset variable apart from one set to an empty string.
    const ScopedEnv gatewayEnv("QUOBITSMS_GATEWAY", c.env ? envValue.c_str() : nullptr);

    // Built without arguments, so the object has to find its settings by itself.
    Gateway gateway;
    const std::string reply = gateway.getinfo("u", "p");

    switch (c.target) {
    case AddressCase::FileServer:
        EXPECT_EQ(reply, "from file");
        ASSERT_EQ(fileServer.requests().size(), 1u);
        // The request path is fixed, whatever path the configured address had.
        EXPECT_EQ(fileServer.requests()[0].target, "/com.quobit");
        break;
    case AddressCase::EnvServer:
        EXPECT_EQ(reply, "from env");
        EXPECT_TRUE(fileServer.requests().empty());
        break;
    case AddressCase::Nobody:
        EXPECT_EQ(reply, "-1");
        EXPECT_TRUE(fileServer.requests().empty());
        EXPECT_TRUE(envServer.requests().empty());
        break;
    }
}

// Section headers, lines starting with # or ; and blanks around key and value are ignored, as are
// a carriage return and a final slash. Of a full URL only host and port count: user, path and
// query are dropped. An address without a scheme is taken as http. The ftp case names a port where
// a server does listen, so its "-1" comes from the scheme and not from a failed connection.
INSTANTIATE_TEST_SUITE_P(Sources, GatewayAddressSetting,
    testing::Values(AddressCase{"FromFile", "gateway={file}\n", nullptr, AddressCase::FileServer},
        AddressCase{"EnvironmentOverridesFile", "gateway={file}\n", "{env}", AddressCase::EnvServer},
        AddressCase{"EnvironmentAlone", std::nullopt, "{env}", AddressCase::EnvServer},
        AddressCase{"NotConfigured", std::nullopt, nullptr, AddressCase::Nobody},
        AddressCase{"SectionsCommentsBlanks",
            "[General]\n# the vendor's gateway\n; old: gateway=http://old\r\n  gateway = {file}/  \r\n", nullptr,
            AddressCase::FileServer},
        AddressCase{"PathQueryAndUserReplaced", "gateway=http://me:pw@127.0.0.1:{fileport}/other/path?x=1\n",
            nullptr, AddressCase::FileServer},
        AddressCase{"BareHostMeansHttp", "gateway=127.0.0.1:{fileport}\n", nullptr, AddressCase::FileServer},
        AddressCase{"OtherSchemeRefused", "gateway=ftp://127.0.0.1:{fileport}\n", nullptr, AddressCase::Nobody}),
    [](const auto& info) { return std::string(info.param.name); });

// A user and password in the address must not turn into a basic authentication header. The table
// above cannot show this, since it looks only at the path and the reply.
TEST(GatewayAddressSetting, NoHttpCredentialsGoToTheGateway)
{
    TestServer server({Answer::reply("ok")});
    GatewaySettings settings;
    settings.address = "http://me:pw@127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(Gateway(settings).getinfo("u", "p"), "ok");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].headers.find("Authorization"), std::string::npos);
}

struct FileSettingsCase {
    const char* name;
    std::string fileText;
    long long timeoutMs;
    std::string caFile;
};

void PrintTo(const FileSettingsCase& c, std::ostream* os) { *os << c.name; }

class GatewaySettingsFile : public testing::TestWithParam<FileSettingsCase> {};

// Needs no server, because it looks at the loaded values and sends nothing.
TEST_P(GatewaySettingsFile, ReadsTimeOutAndTrustAnchors)
{
    TempDir config;
    const ScopedEnv xdg("XDG_CONFIG_HOME", config.path().c_str());
    std::filesystem::create_directories(config.path() / "Vorta");
    std::ofstream(config.path() / "Vorta" / "QuobitSMS.conf") << GetParam().fileText;
    const GatewaySettings settings = loadGatewaySettings();
    EXPECT_EQ(settings.timeout.count(), GetParam().timeoutMs);
    EXPECT_EQ(settings.caFile, GetParam().caFile);
}

// The file gives the timeout in seconds, fractions allowed, and the setting holds milliseconds:
// 0.3 becomes 300 and 12 becomes 12000. A missing, unreadable or negative value falls back to
// 30000 and raises no error.
INSTANTIATE_TEST_SUITE_P(Values, GatewaySettingsFile,
    testing::Values(FileSettingsCase{"Defaults", "", 30000, ""},
        FileSettingsCase{"FractionOfASecond", "timeout=0.3\n", 300, ""},
        FileSettingsCase{"WholeSeconds", "timeout = 12\ncafile = /etc/vorta/ca.pem\n", 12000, "/etc/vorta/ca.pem"},
        FileSettingsCase{"NotANumber", "timeout=soon\n", 30000, ""},
        FileSettingsCase{"Negative", "timeout=-5\n", 30000, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx
