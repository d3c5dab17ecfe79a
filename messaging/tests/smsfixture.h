#pragma once
#include "core/db/schema.h"
#include "core/installsettings.h"
#include "core/tests/businessfixture.h"
#include "messaging/registerforms.h"
#include "reporting/registerforms.h"
#include "testserver.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vx::testing {

// A firm with the SMS tables, one gateway account "VORTA" (user "vorta", password "s&p"
// enciphered), the activity table with its revision copies, and the gateway library pointed
// at a loopback peer that answers from a script.
class SmsTest : public BusinessTest {
protected:
    SmsTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "SMS", "SMST", "SMSH", "GORUSMELER",
                        "KART", "PERS"})
    {
        createTable(db(), revisionSchema(readTableSchema(*openSysdef(), "GORUSMELER")));
        copyDeliveredRows(db(), "YITML", "XOBJ = '0911'");
        copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_SMS', 'L_KART_MAILMERGE', 'R_SMSRAP')");
        scope.user("99");
        registerMessagingForms();
        registerReportingForms();
        param("SMSSERVERTIP", "QUOBIT");
        param("SMSBAYIKODU", " BAYI ");
        param("SMSLOGBILGI", "E");
        param("AKTSMSKOD", "T");
        param("IRTSMSKOD", "SMS");
        // A peer that does not answer is given up after a second.
        std::filesystem::create_directories(config.path() / "Vorta");
        std::ofstream(config.path() / "Vorta" / "QuobitSMS.conf") << "timeout=1\n";
        insert("SMS", {{"SMSACCOUNT", "VORTA"}, {"SMSUSER", "vorta"}, {"SMSPASS", InstallSettings::encipher("s&p")}});
    }
    // The peer with its answers, in order; the last repeats.
    void peer(std::vector<vx::test::Answer> answers)
    {
        gateway.reset();
        server = std::make_unique<vx::test::TestServer>(std::move(answers));
        gateway = std::make_unique<vx::test::ScopedEnv>("QUOBITSMS_GATEWAY", server->address().c_str());
    }
    // A peer that nothing listens on.
    void peerDown()
    {
        gateway.reset();
        server.reset();
        const std::string at = "http://127.0.0.1:" + std::to_string(vx::test::closedPort());
        gateway = std::make_unique<vx::test::ScopedEnv>("QUOBITSMS_GATEWAY", at.c_str());
    }
    QStringList bodies() const
    {
        QStringList out;
        if (server)
            for (const auto& r : server->requests()) out << QString::fromStdString(r.body);
        return out;
    }
    static vx::test::Answer credit() { return vx::test::Answer::reply("1500\r\nVORTA BİLİŞİM\r\n"); }

    vx::test::TempDir config;
    vx::test::ScopedEnv xdg{"XDG_CONFIG_HOME", config.path().c_str()};
    std::unique_ptr<vx::test::TestServer> server;
    std::unique_ptr<vx::test::ScopedEnv> gateway;
};

} // namespace vx::testing
