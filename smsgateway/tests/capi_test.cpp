// Drives the shared library the way a foreign caller does: dlopen and dlsym only.
#include "quobitsms.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <sstream>

namespace vx {
namespace {

using test::Answer;
using test::ScopedEnv;
using test::TempDir;
using test::TestServer;

// The library's entry points as function pointers. decltype takes the signatures from the header
// without referring to the symbols, so the test need not link against the library.
struct Library {
    void* handle = nullptr;
    decltype(&Gateway_create) create = nullptr;
    decltype(&Gateway_destroy) destroy = nullptr;
    decltype(&Gateway_getinfo) getinfo = nullptr;
    decltype(&Gateway_clearsmsbasket) clearsmsbasket = nullptr;
    decltype(&Gateway_addtosmsbasket) addtosmsbasket = nullptr;
    decltype(&Gateway_sendsms) sendsms = nullptr;
    decltype(&Gateway_sendtext) sendtext = nullptr;
    decltype(&Gateway_getmsgstatus) getmsgstatus = nullptr;
    decltype(&Gateway_getmsgstatusundelivered) getmsgstatusundelivered = nullptr;
    decltype(&Gateway_getmsgstatustodate) getmsgstatustodate = nullptr;
    decltype(&Gateway_about) about = nullptr;
    decltype(&Gateway_replied) replied = nullptr;
    decltype(&QuobitSMS_free) free = nullptr;
    decltype(&DllRegisterServer) registerServer = nullptr;
    decltype(&DllUnregisterServer) unregisterServer = nullptr;
    decltype(&DllGetClassObject) getClassObject = nullptr;
    decltype(&DllCanUnloadNow) canUnloadNow = nullptr;

    // Looks up one export by its unmangled C name. A missing one is recorded as a test failure and
    // leaves the pointer null, so the remaining lookups still run.
    template <typename F>
    void bind(F& target, const char* name)
    {
        target = reinterpret_cast<F>(dlsym(handle, name));
        if (!target)
            ADD_FAILURE() << "missing export " << name;
    }

    // Takes a result string back into a std::string and frees it.
    std::string take(char* result) const
    {
        // A NULL result becomes a visible marker, so comparisons fail with readable text instead
        // of building a string from NULL.
        if (!result)
            return "<null>";
        std::string value(result);
        // This is the member pointer to QuobitSMS_free, not the C library's free; using the latter
        // would leave the library's live count up.
        free(result);
        return value;
    }
};

// Loads the library once for the test process and hands out the same instance, without closing it.
// Its live counters therefore carry over from test to test, and a leak in one shows up in
// another's unload check.
const Library& library()
{
    static const Library lib = [] {
        Library l;
        // RTLD_NOW makes an unresolved function fail here, not at a later call; RTLD_LOCAL keeps
        // the library's symbols from serving other lookups.
        l.handle = dlopen(QUOBITSMS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle)
            throw std::runtime_error(std::string("dlopen: ") + dlerror());
        l.bind(l.create, "Gateway_create");
        l.bind(l.destroy, "Gateway_destroy");
        l.bind(l.getinfo, "Gateway_getinfo");
        l.bind(l.clearsmsbasket, "Gateway_clearsmsbasket");
        l.bind(l.addtosmsbasket, "Gateway_addtosmsbasket");
        l.bind(l.sendsms, "Gateway_sendsms");
        l.bind(l.sendtext, "Gateway_sendtext");
        l.bind(l.getmsgstatus, "Gateway_getmsgstatus");
        l.bind(l.getmsgstatusundelivered, "Gateway_getmsgstatusundelivered");
        l.bind(l.getmsgstatustodate, "Gateway_getmsgstatustodate");
        l.bind(l.about, "Gateway_about");
        l.bind(l.replied, "Gateway_replied");
        l.bind(l.free, "QuobitSMS_free");
        l.bind(l.registerServer, "DllRegisterServer");
        l.bind(l.unregisterServer, "DllUnregisterServer");
        l.bind(l.getClassObject, "DllGetClassObject");
        l.bind(l.canUnloadNow, "DllCanUnloadNow");
        return l;
    }();
    return lib;
}

// Gives a test its own configuration folder and local gateway, with the environment pointing the
// library at both. Members are built in declaration order and torn down in reverse, so config must
// precede xdg, and server must precede gatewayEnv.
class CInterface : public testing::Test {
protected:
    TempDir config;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.path().c_str()};
    // The single answer serves as many requests as a test makes; the first test expects it five
    // times.
    TestServer server{{Answer::reply("ID: 4711")}};
    ScopedEnv gatewayEnv{"QUOBITSMS_GATEWAY", server.address().c_str()};
    const Library& lib = library();
};

TEST_F(CInterface, SendsABasketAndQueriesThroughTheLoadedLibrary)
{
    // Starts from nothing alive; otherwise the later unload checks would prove nothing.
    ASSERT_EQ(lib.canUnloadNow(), QUOBITSMS_S_OK);
    QuobitSMSGateway* gateway = lib.create();
    ASSERT_NE(gateway, nullptr);
    EXPECT_EQ(lib.canUnloadNow(), QUOBITSMS_S_FALSE);

    EXPECT_EQ(lib.addtosmsbasket(gateway, "Sayın müşterimiz & <ortak>", "5321234567"), QUOBITSMS_OK);
    EXPECT_EQ(lib.addtosmsbasket(gateway, "İkinci", "5337654321"), QUOBITSMS_OK);
    EXPECT_EQ(lib.replied(gateway), 0);
    EXPECT_EQ(lib.take(lib.sendsms(gateway, "vorta-", "şifre", "VORTA", "")), "ID: 4711");
    EXPECT_EQ(lib.replied(gateway), 1);
    // The answered send emptied the basket, so this one returns "-2" without posting, and replied
    // falls back to 0: it speaks of the latest call only.
    EXPECT_EQ(lib.take(lib.sendsms(gateway, "vorta-", "şifre", "VORTA", "")), "-2");
    EXPECT_EQ(lib.replied(gateway), 0);
    EXPECT_EQ(lib.replied(nullptr), 0);
    EXPECT_EQ(lib.take(lib.getmsgstatustodate(gateway, "vorta-", "şifre", "2024-03-01", "2024-03-09")), "ID: 4711");
    EXPECT_EQ(lib.take(lib.getinfo(gateway, "vorta-", "şifre")), "ID: 4711");
    EXPECT_EQ(lib.take(lib.getmsgstatus(gateway, "vorta-", "şifre", "4711")), "ID: 4711");
    EXPECT_EQ(lib.take(lib.getmsgstatusundelivered(gateway, "vorta-", "şifre", "4711")), "ID: 4711");

    // The string is held past the object's end, to show that a result alone still keeps the
    // library from being unloaded.
    char* pending = lib.about(gateway);
    lib.destroy(gateway);
    EXPECT_EQ(lib.canUnloadNow(), QUOBITSMS_S_FALSE) << "a result string is still out";
    lib.free(pending);
    EXPECT_EQ(lib.canUnloadNow(), QUOBITSMS_S_OK);

    const auto requests = server.requests();
    // One send and four queries; the "-2" send left no request.
    ASSERT_EQ(requests.size(), 5u);
    // Markup characters are escaped, Turkish letters go out as plain UTF-8, rows keep the order
    // they were added in, and an empty SDate still has its element.
    EXPECT_EQ(requests[0].body,
        "<MainmsgBody><UserName>vorta-</UserName><PassWord>şifre</PassWord><Action>1</Action><Messages>"
        "<Message><Mesgbody>Sayın müşterimiz &amp; &lt;ortak&gt;</Mesgbody><Number>5321234567</Number></Message>"
        "<Message><Mesgbody>İkinci</Mesgbody><Number>5337654321</Number></Message>"
        "</Messages><Originator>VORTA</Originator><SDate></SDate></MainmsgBody>");
    // The queries share one root element and differ in Action: 2 for the date range, 4 for
    // getinfo, 3 for message status and 9 for undelivered.
    EXPECT_EQ(requests[1].body,
        "<MainReportRoot><UserName>vorta-</UserName><PassWord>şifre</PassWord><Action>2</Action>"
        "<FDate>2024-03-01</FDate><LDate>2024-03-09</LDate></MainReportRoot>");
    EXPECT_EQ(requests[2].body,
        "<MainReportRoot><UserName>vorta-</UserName><PassWord>şifre</PassWord><Action>4</Action></MainReportRoot>");
    EXPECT_EQ(requests[3].body,
        "<MainReportRoot><UserName>vorta-</UserName><PassWord>şifre</PassWord><Action>3</Action>"
        "<MsgID>4711</MsgID></MainReportRoot>");
    EXPECT_EQ(requests[4].body,
        "<MainReportRoot><UserName>vorta-</UserName><PassWord>şifre</PassWord><Action>9</Action>"
        "<MsgID>4711</MsgID></MainReportRoot>");
}

TEST_F(CInterface, RefusedRowsAndNullArguments)
{
    QuobitSMSGateway* gateway = lib.create();
    ASSERT_NE(gateway, nullptr);
    // One past each limit: 161 characters of text here, 21 in the number next.
    EXPECT_EQ(lib.addtosmsbasket(gateway, std::string(161, 'a').c_str(), "5321234567"), QUOBITSMS_E_TOOLONG);
    EXPECT_EQ(lib.addtosmsbasket(gateway, "x", std::string(21, '5').c_str()), QUOBITSMS_E_TOOLONG);
    // 0xC3 opens a two-byte UTF-8 sequence that the string's end cuts short.
    EXPECT_EQ(lib.addtosmsbasket(gateway, "caf\xC3", "5321234567"), QUOBITSMS_E_BADTEXT);
    EXPECT_EQ(lib.addtosmsbasket(nullptr, "x", "5321234567"), QUOBITSMS_E_NOOBJECT);
    // "-2" proves that the refused rows added nothing; a basket with even one row would have been
    // posted.
    EXPECT_EQ(lib.take(lib.sendsms(gateway, "u", "p", "O", "")), "-2") << "a refused row stayed in the basket";
    EXPECT_EQ(lib.take(lib.sendsms(nullptr, "u", "p", "O", "")), "-1");

    // A NULL string is an empty one, as an empty automation string would be.
    EXPECT_EQ(lib.addtosmsbasket(gateway, "Merhaba", nullptr), QUOBITSMS_OK);
    EXPECT_EQ(lib.take(lib.sendsms(gateway, nullptr, nullptr, nullptr, nullptr)), "ID: 4711");
    // The calls on a NULL object must neither crash nor shift the live count; a destroy that
    // lowered it for NULL would break the final unload check.
    lib.clearsmsbasket(nullptr);
    lib.destroy(gateway);
    lib.destroy(nullptr);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body,
        "<MainmsgBody><UserName></UserName><PassWord></PassWord><Action>1</Action><Messages>"
        "<Message><Mesgbody>Merhaba</Mesgbody><Number></Number></Message>"
        "</Messages><Originator></Originator><SDate></SDate></MainmsgBody>");
    EXPECT_EQ(lib.canUnloadNow(), QUOBITSMS_S_OK);
}

// One text for many numbers: the send document byte for byte.
TEST_F(CInterface, SendTextPostsOneDocumentForAllNumbers)
{
    // A case holds the input, the expected return and the expected document. An empty body stands
    // for nothing posted and also decides what replied must report.
    struct Case {
        const char* name;
        std::string text, numbers, sdate;
        std::string reply; // what the call returns
        std::string body;  // what the gateway got; empty: nothing posted
    };
    // Either side of the switch from Action 0 to Action 40.
    const std::string t160(160, 'a'), t161(161, 'a');
    // The single-text document differs from the basket's: two blanks between elements, two more
    // before Numbers closes, and no SDate element when the date is empty. A carriage return must
    // become a character reference, because an XML parser would turn a raw one into a line feed.
    const std::vector<Case> cases = {
        {"up to 160 is Action 0", t160, "5321234567", "", "ID: 4711",
         "<MainmsgBody>  <UserName>vorta-BAYI</UserName>  <PassWord>ş&amp;p</PassWord>  <Action>0</Action>  <Mesgbody>" + t160
             + "</Mesgbody>  <Numbers>5321234567  </Numbers>  <Originator>VORTA</Originator></MainmsgBody>"},
        {"161 is Action 40, numbers joined", t161, "5321234567,5337654321", "", "ID: 4711",
         "<MainmsgBody>  <UserName>vorta-BAYI</UserName>  <PassWord>ş&amp;p</PassWord>  <Action>40</Action>  <Mesgbody>"
             + t161 + "</Mesgbody>  <Numbers>5321234567,5337654321  </Numbers>  <Originator>VORTA</Originator></MainmsgBody>"},
        {"scheduled carries SDate, text escaped", "A & B <i>\r", "5321234567", "050320240907", "ID: 4711",
         "<MainmsgBody>  <UserName>vorta-BAYI</UserName>  <PassWord>ş&amp;p</PassWord>  <Action>0</Action>  "
         "<Mesgbody>A &amp; B &lt;i&gt;&#13;</Mesgbody>  <Numbers>5321234567  </Numbers>  "
         "<Originator>VORTA</Originator>  <SDate>050320240907</SDate></MainmsgBody>"},
        {"a number cannot add elements", "x", "5321234567</Numbers><Numbers>1", "", "ID: 4711",
         "<MainmsgBody>  <UserName>vorta-BAYI</UserName>  <PassWord>ş&amp;p</PassWord>  <Action>0</Action>  "
         "<Mesgbody>x</Mesgbody>  <Numbers>5321234567&lt;/Numbers&gt;&lt;Numbers&gt;1  </Numbers>  "
         "<Originator>VORTA</Originator></MainmsgBody>"},
        {"no number sends nothing", "x", "", "", "-2", ""},
        {"text not UTF-8 sends nothing", "caf\xC3", "5321234567", "", "-1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server per case, so its request list holds this case's traffic alone; the inner
        // variable overrides the fixture's for the iteration.
        TestServer peer{{Answer::reply("ID: 4711")}};
        ScopedEnv at{"QUOBITSMS_GATEWAY", peer.address().c_str()};
        QuobitSMSGateway* gateway = lib.create();
        ASSERT_NE(gateway, nullptr);
        EXPECT_EQ(lib.take(lib.sendtext(gateway, "vorta-BAYI", "ş&p", c.text.c_str(), c.numbers.c_str(), "VORTA",
                      c.sdate.c_str())),
            c.reply);
        EXPECT_EQ(lib.replied(gateway), c.body.empty() ? 0 : 1);
        lib.destroy(gateway);
        const auto requests = peer.requests();
        if (c.body.empty()) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].body, c.body);
    }
    // No peer: not answered.
    ScopedEnv down{"QUOBITSMS_GATEWAY", ("http://127.0.0.1:" + std::to_string(test::closedPort())).c_str()};
    QuobitSMSGateway* gateway = lib.create();
    // The same "-1" as for text that is not UTF-8, but here the connection failed; replied is 0 in
    // both.
    EXPECT_EQ(lib.take(lib.sendtext(gateway, "u", "p", "x", "5321234567", "O", "")), "-1");
    EXPECT_EQ(lib.replied(gateway), 0);
    lib.destroy(gateway);
    EXPECT_EQ(lib.canUnloadNow(), QUOBITSMS_S_OK);
}

TEST_F(CInterface, AboutNamesTheClassAndItsVersionFirst)
{
    const std::string about = lib.take(lib.about(nullptr));
    // Without a line break find gives npos and the whole text would be compared, so the next check
    // asks for one.
    EXPECT_EQ(about.substr(0, about.find('\n')), "QuobitSMS.Gateway ver 2.0");
    EXPECT_NE(about.find('\n'), std::string::npos) << "no lines after the first";
}

TEST_F(CInterface, ClassObjectComesByProgIdOrClassIdOnly)
{
    for (const char* id : {QUOBITSMS_PROGID, QUOBITSMS_CLSID}) {
        void* object = nullptr;
        ASSERT_EQ(lib.getClassObject(id, &object), QUOBITSMS_S_OK) << id;
        ASSERT_NE(object, nullptr);
        // The object comes back as void* but is the same type that Gateway_create returns, so it
        // is used and destroyed in the same way.
        auto* gateway = static_cast<QuobitSMSGateway*>(object);
        EXPECT_EQ(lib.addtosmsbasket(gateway, "x", "5321234567"), QUOBITSMS_OK);
        EXPECT_EQ(lib.take(lib.sendsms(gateway, "u", "p", "O", "")), "ID: 4711");
        lib.destroy(gateway);
    }
    // Starts as a non-null value, so the NULL check below shows that the failed call cleared it.
    void* object = reinterpret_cast<void*>(&object);
    EXPECT_EQ(lib.getClassObject("QuobitSMS.Other", &object), QUOBITSMS_CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(lib.canUnloadNow(), QUOBITSMS_S_OK);
}

TEST_F(CInterface, RegisterWritesTheEntryAndUnregisterRemovesIt)
{
    const auto entry = config.path() / "Vorta" / "components" / "QuobitSMS.Gateway.reg";
    ASSERT_EQ(lib.registerServer(), QUOBITSMS_S_OK);
    // The second run has to replace the entry already there, not fail on it or add to it.
    ASSERT_EQ(lib.registerServer(), QUOBITSMS_S_OK) << "registering twice";
    std::ifstream in(entry);
    std::stringstream text;
    text << in.rdbuf();
    // The Library line holds the canonical path, so the expected text resolves the build's path
    // likewise.
    EXPECT_EQ(text.str(),
        "[QuobitSMS.Gateway]\nProgID=QuobitSMS.Gateway\nVersion=2.0\nCLSID=" QUOBITSMS_CLSID "\nClass=Gateway\n"
        "Library=" + std::filesystem::canonical(QUOBITSMS_LIBRARY).string() + "\n");
    // A count of 1 means that the temporary file used while writing is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(entry.parent_path()), {}), 1)
        << "a stray file beside the entry";

    EXPECT_EQ(lib.unregisterServer(), QUOBITSMS_S_OK);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(lib.unregisterServer(), QUOBITSMS_S_OK) << "unregistering what is not registered";
}

} // namespace
} // namespace vx
