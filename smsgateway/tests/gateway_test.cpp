/*
 * Drives a Gateway object against a local scripted HTTP server and checks the strings it returns
 * and the requests the server recorded. Rows gather in the object through addtosmsbasket and leave
 * together in one sendsms call. The rule behind many of the tests is when the basket empties: an
 * accepted send clears it, while a failed or refused one keeps it for a repeat. A further sendsms
 * reveals which happened, because an empty basket gives "-2" without any request. The queries do
 * not use the basket and are checked from a table, as are the limits on a single row.
 */
#include "gateway.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <functional>

namespace vx {
namespace {

using test::Answer;
using test::TestServer;
using namespace std::chrono_literals;

// The timeout is an upper bound, not a delay. A server that stays silent uses it up in full, which
// is why the failure tests pass 300ms.
Gateway gatewayAt(const std::string& address, std::chrono::milliseconds timeout = 5s)
{
    GatewaySettings settings;
    settings.address = address;
    settings.timeout = timeout;
    return Gateway(settings);
}

// Compared byte for byte, so element order, the lack of white space between elements and the plain
// UTF-8 letters are all part of the expectation. It has to be kept in step with addTwoRows and
// sendTwoRowSend, which supply the values.
const std::string twoRowDocument =
    "<MainmsgBody><UserName>vorta-BAYI</UserName><PassWord>s3cret</PassWord><Action>1</Action><Messages>"
    "<Message><Mesgbody>Merhaba dünya</Mesgbody><Number>5321234567</Number></Message>"
    "<Message><Mesgbody>İkinci mesaj</Mesgbody><Number>5337654321</Number></Message>"
    "</Messages><Originator>VORTA</Originator><SDate>050320240907</SDate></MainmsgBody>";

void addTwoRows(Gateway& gateway)
{
    gateway.addtosmsbasket("Merhaba dünya", "5321234567");
    gateway.addtosmsbasket("İkinci mesaj", "5337654321");
}

std::string sendTwoRowSend(Gateway& gateway)
{
    return gateway.sendsms("vorta-BAYI", "s3cret", "VORTA", "050320240907");
}

TEST(GatewaySend, TwoRowsGoInOneRequestInOrderAndEmptyTheBasket)
{
    // The inner and trailing blanks and the line break are there to show that the reply comes back
    // untrimmed.
    const std::string reply = "ID: 12345 \r\n";
    TestServer server({Answer::reply(reply)});
    Gateway gateway = gatewayAt(server.address());
    addTwoRows(gateway);

    EXPECT_EQ(sendTwoRowSend(gateway), reply);
    // The first send emptied the basket, so this one must stop before the network; the count of
    // one request below confirms it.
    EXPECT_EQ(sendTwoRowSend(gateway), "-2");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/com.quobit");
    EXPECT_NE(requests[0].headers.find("Content-Type: text/xml; charset=utf-8"), std::string::npos);
    EXPECT_EQ(requests[0].body, twoRowDocument);
}

TEST(GatewaySend, EmptyBasketReturnsMinusTwoWithoutARequest)
{
    TestServer server({Answer::reply("ID:1")});
    Gateway gateway = gatewayAt(server.address());
    EXPECT_EQ(sendTwoRowSend(gateway), "-2");
    // Covers the other way to an empty basket: rows that were added and then cleared must be as
    // absent as rows never added.
    addTwoRows(gateway);
    gateway.clearsmsbasket();
    EXPECT_EQ(sendTwoRowSend(gateway), "-2");
    EXPECT_TRUE(server.requests().empty());
}

TEST(GatewaySend, ClearingAnEmptyBasketLeavesItUsable)
{
    TestServer server({Answer::reply("ID:1")});
    Gateway gateway = gatewayAt(server.address());
    gateway.clearsmsbasket();
    gateway.clearsmsbasket();
    gateway.addtosmsbasket("Tek", "5320000000");
    // An empty date still produces an SDate element with no text, as the expected body shows; the
    // element is not dropped.
    EXPECT_EQ(gateway.sendsms("u", "p", "O", ""), "ID:1");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body,
        "<MainmsgBody><UserName>u</UserName><PassWord>p</PassWord><Action>1</Action><Messages>"
        "<Message><Mesgbody>Tek</Mesgbody><Number>5320000000</Number></Message>"
        "</Messages><Originator>O</Originator><SDate></SDate></MainmsgBody>");
}

// The first attempt fails in one way; the gateway then answers on the same
// address, and the repeated send must post the very same rows.
struct FailedSendCase {
    const char* name;
    std::vector<Answer> firstAttempt; // empty: nothing listens
};

void PrintTo(const FailedSendCase& c, std::ostream* os) { *os << c.name; }

class GatewayFailedSend : public testing::TestWithParam<FailedSendCase> {};

TEST_P(GatewayFailedSend, ReturnsMinusOneAndKeepsTheRowsForARepeat)
{
    // The port is chosen before any server exists, because the Gateway takes its address when it
    // is built and the same object, with its basket, must live through both attempts.
    const std::uint16_t port = test::closedPort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    Gateway gateway = gatewayAt(address, 300ms);
    addTwoRows(gateway);
    {
        // The inner block ends the failing server before the next one is started on the same port.
        // When firstAttempt is empty the optional stays empty too, and the connection finds no
        // listener.
        std::optional<TestServer> failing;
        if (!GetParam().firstAttempt.empty())
            failing.emplace(GetParam().firstAttempt, port);
        EXPECT_EQ(sendTwoRowSend(gateway), "-1");
    }

    TestServer answering({Answer::reply("ID:777")}, port);
    EXPECT_EQ(sendTwoRowSend(gateway), "ID:777");
    const auto requests = answering.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, twoRowDocument);
    // The repeat succeeded, so only now are the rows gone.
    EXPECT_EQ(sendTwoRowSend(gateway), "-2");
}

// The three cases fail at different stages: no connection, a connection without an answer until
// the timeout, and a complete answer with status 500. In the last one the caller gets "-1" and not
// the text of the error page.
INSTANTIATE_TEST_SUITE_P(Failures, GatewayFailedSend,
    testing::Values(FailedSendCase{"ServerDown", {}}, FailedSendCase{"NoAnswer", {Answer::silent()}},
        FailedSendCase{"HttpError", {Answer::reply("Internal error", 500)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GatewaySend, AValueTheDocumentCannotCarryFailsAndKeepsTheRows)
{
    TestServer server({Answer::reply("ID:5")});
    Gateway gateway = gatewayAt(server.address());
    addTwoRows(gateway);
    // The byte FF cannot occur in UTF-8, so no valid document can be made from this user name. The
    // call fails before anything is sent, and the fault lies in an argument of the call, so the
    // rows must still be there for the corrected send.
    EXPECT_EQ(gateway.sendsms("vorta\xFF", "s3cret", "VORTA", "050320240907"), "-1");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(sendTwoRowSend(gateway), "ID:5");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, twoRowDocument);
}

TEST(GatewaySend, MarkupInValuesArrivesWellFormedAndIntact)
{
    TestServer server({Answer::reply("ID:9")});
    Gateway gateway = gatewayAt(server.address());
    const std::string plain = "Tom & Jerry <3 > all";
    // Written out raw, this text would close its own message and open another one with a number of
    // its own. Escaped, it has to stay the body of the second message.
    const std::string forged = "x</Mesgbody><Number>5559999999</Number></Message><Message><Mesgbody>y";
    gateway.addtosmsbasket(plain, "5321234567");
    gateway.addtosmsbasket(forged, "5337654321");
    ASSERT_EQ(gateway.sendsms("a&b", "p<w>d&", "X&Y", "<now>"), "ID:9");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body,
        "<MainmsgBody><UserName>a&amp;b</UserName><PassWord>p&lt;w&gt;d&amp;</PassWord><Action>1</Action>"
        "<Messages><Message><Mesgbody>Tom &amp; Jerry &lt;3 &gt; all</Mesgbody><Number>5321234567</Number>"
        "</Message><Message><Mesgbody>x&lt;/Mesgbody&gt;&lt;Number&gt;5559999999&lt;/Number&gt;&lt;/Message&gt;"
        "&lt;Message&gt;&lt;Mesgbody&gt;y</Mesgbody><Number>5337654321</Number></Message></Messages>"
        "<Originator>X&amp;Y</Originator><SDate>&lt;now&gt;</SDate></MainmsgBody>");

    // The byte comparison above fixes the spelling; reading the document back shows that a parser
    // recovers the original values and finds two messages, not three.
    const auto elements = test::xmlElements(requests[0].body);
    ASSERT_TRUE(elements.has_value()) << "not well-formed";
    // A vector of pairs keeps document order and the repeated paths of the two messages, which a
    // map would merge.
    std::vector<std::pair<std::string, std::string>> leaves;
    for (const auto& [path, text] : *elements)
        if (path.ends_with("Mesgbody") || path.ends_with("Number") || path.ends_with("UserName")
            || path.ends_with("PassWord") || path.ends_with("Originator") || path.ends_with("SDate"))
            leaves.emplace_back(path, text);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"MainmsgBody/UserName", "a&b"},
        {"MainmsgBody/PassWord", "p<w>d&"},
        {"MainmsgBody/Messages/Message/Mesgbody", plain},
        {"MainmsgBody/Messages/Message/Number", "5321234567"},
        {"MainmsgBody/Messages/Message/Mesgbody", forged},
        {"MainmsgBody/Messages/Message/Number", "5337654321"},
        {"MainmsgBody/Originator", "X&Y"},
        {"MainmsgBody/SDate", "<now>"},
    };
    EXPECT_EQ(leaves, expected);
}

// An XML reader turns a raw carriage return, alone or before a line feed, into a line feed, so the
// character would be lost on the way. Written as &#13; it survives: "1\r\nSatır 2\rson" becomes
// "1&#13;", a plain line feed, then "Satır 2&#13;son". Line feeds need no escape.
TEST(GatewaySend, CarriageReturnIsEscapedAndSurvivesTheXmlReader)
{
    TestServer server({Answer::reply("ID:10")});
    Gateway gateway = gatewayAt(server.address());
    gateway.addtosmsbasket("Satır 1\r\nSatır 2\rson\n", "5321234567");
    ASSERT_EQ(gateway.sendsms("u", "p", "O", ""), "ID:10");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find("<Mesgbody>Satır 1&#13;\nSatır 2&#13;son\n</Mesgbody>"), std::string::npos)
        << requests[0].body;
    EXPECT_EQ(requests[0].body.find('\r'), std::string::npos);
}

// The gateway answers, but with its own "-1": the rows stay for a repeat.
TEST(GatewaySend, RefusalOfTheGatewayKeepsTheRows)
{
    // A refusal is a reply that is exactly "-1" once surrounding white space is ignored. "-10" and
    // "ID:-1" merely contain those characters and count as accepted, so their rows are gone.
    const struct {
        const char* reply;
        bool kept;
    } cases[] = {{"-1", true}, {"-1\r\n", true}, {" -1 ", true}, {"-10", false}, {"ID:-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The second answer is used only when the rows were kept; otherwise the second send ends
        // with "-2" and never reaches the server.
        TestServer server({Answer::reply(c.reply), Answer::reply("ID:8")});
        Gateway gateway = gatewayAt(server.address());
        addTwoRows(gateway);
        EXPECT_EQ(sendTwoRowSend(gateway), c.reply);
        // Both a refusal and a failed connection can return "-1"; replied() is what tells them
        // apart, true here and false for the unreachable gateway below.
        EXPECT_TRUE(gateway.replied());
        EXPECT_EQ(sendTwoRowSend(gateway), c.kept ? "ID:8" : "-2");
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), c.kept ? 2u : 1u);
        // With two requests this is the repeat, with one it is the only send. Either way it must
        // carry both rows.
        EXPECT_EQ(requests.back().body, twoRowDocument);
    }
    Gateway down = gatewayAt("http://127.0.0.1:" + std::to_string(test::closedPort()), 300ms);
    addTwoRows(down);
    EXPECT_EQ(sendTwoRowSend(down), "-1");
    EXPECT_FALSE(down.replied());
    EXPECT_EQ(down.getinfo("u", "p"), "-1");
    EXPECT_FALSE(down.replied());
}

struct QueryCase {
    const char* name;
    // Wrapping each call hides the different argument lists of the query methods, so one test body
    // serves them all.
    std::function<std::string(Gateway&)> call;
    std::string document;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class GatewayQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(GatewayQuery, PostsItsDocumentAndReturnsTheReplyUnchanged)
{
    // Leading blank, line breaks and non-ASCII letters would each expose trimming or re-encoding
    // of the reply.
    const std::string reply = " 1500\r\nVORTA İletişim\r\n";
    TestServer server({Answer::reply(reply)});
    Gateway gateway = gatewayAt(server.address());
    EXPECT_EQ(GetParam().call(gateway), reply);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/com.quobit");
    EXPECT_EQ(requests[0].body, GetParam().document);
}

// Runs over the same table as the test above, so a case added there is checked for success and for
// an unreachable gateway.
TEST_P(GatewayQuery, ReturnsMinusOneWhenTheGatewayIsDown)
{
    Gateway gateway = gatewayAt("http://127.0.0.1:" + std::to_string(test::closedPort()));
    EXPECT_EQ(GetParam().call(gateway), "-1");
}

// The Action number selects the query. getmsgstatus and getmsgstatusundelivered send the same
// fields and differ only in 3 against 9, so a mix-up would show nowhere else. The last case checks
// that queries escape their values just as a send does.
INSTANTIATE_TEST_SUITE_P(Methods, GatewayQuery,
    testing::Values(
        QueryCase{"getinfo", [](Gateway& g) { return g.getinfo("vorta-BAYI", "s3cret"); },
            "<MainReportRoot><UserName>vorta-BAYI</UserName><PassWord>s3cret</PassWord>"
            "<Action>4</Action></MainReportRoot>"},
        QueryCase{"getmsgstatus", [](Gateway& g) { return g.getmsgstatus("vorta-BAYI", "s3cret", "12345"); },
            "<MainReportRoot><UserName>vorta-BAYI</UserName><PassWord>s3cret</PassWord>"
            "<Action>3</Action><MsgID>12345</MsgID></MainReportRoot>"},
        QueryCase{"getmsgstatusundelivered",
            [](Gateway& g) { return g.getmsgstatusundelivered("vorta-BAYI", "s3cret", "12345"); },
            "<MainReportRoot><UserName>vorta-BAYI</UserName><PassWord>s3cret</PassWord>"
            "<Action>9</Action><MsgID>12345</MsgID></MainReportRoot>"},
        QueryCase{"getmsgstatustodate",
            [](Gateway& g) { return g.getmsgstatustodate("vorta-BAYI", "s3cret", "2024-03-01", "2024-03-09"); },
            "<MainReportRoot><UserName>vorta-BAYI</UserName><PassWord>s3cret</PassWord>"
            "<Action>2</Action><FDate>2024-03-01</FDate><LDate>2024-03-09</LDate></MainReportRoot>"},
        QueryCase{"escapedValues", [](Gateway& g) { return g.getmsgstatus("a<b", "&&", "1</MsgID><x>"); },
            "<MainReportRoot><UserName>a&lt;b</UserName><PassWord>&amp;&amp;</PassWord>"
            "<Action>3</Action><MsgID>1&lt;/MsgID&gt;&lt;x&gt;</MsgID></MainReportRoot>"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RowCase {
    const char* name;
    std::string msg;
    std::string gsm;
    // Holds the expected kind of error; nothing means the row must be accepted.
    std::optional<BasketError::Kind> refused;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class GatewayBasketRow : public testing::TestWithParam<RowCase> {};

TEST_P(GatewayBasketRow, IsTakenWholeOrRefused)
{
    TestServer server({Answer::reply("ID:1")});
    Gateway gateway = gatewayAt(server.address());
    const RowCase& row = GetParam();
    if (row.refused) {
        // A plain try block is used because the kind inside the exception is checked as well as
        // its type. FAIL leaves the test at once if the row was accepted.
        try {
            gateway.addtosmsbasket(row.msg, row.gsm);
            FAIL() << "row taken";
        } catch (const BasketError& e) {
            EXPECT_EQ(e.kind(), *row.refused);
        }
        // A refused row must leave no trace: the basket is still empty, so the send gives "-2".
        EXPECT_EQ(gateway.sendsms("u", "p", "O", ""), "-2");
        return;
    }
    gateway.addtosmsbasket(row.msg, row.gsm);
    ASSERT_EQ(gateway.sendsms("u", "p", "O", ""), "ID:1");
    ASSERT_EQ(server.requests().size(), 1u);
    const auto elements = test::xmlElements(server.requests()[0].body);
    ASSERT_TRUE(elements.has_value());
    std::vector<std::string> values;
    for (const auto& [path, text] : *elements)
        if (path.ends_with("/Mesgbody") || path.ends_with("/Number"))
            values.push_back(text);
    // The text must come through whole, not cut at the limit, and in the order message, then
    // number.
    EXPECT_EQ(values, (std::vector<std::string>{row.msg, row.gsm}));
}

// The unit is a string and not a char because letters such as "ş" take two bytes in UTF-8.
std::string repeated(const std::string& unit, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

// The limits are 160 for the message and 20 for the number, counted in characters: 160 times "ş"
// is 320 bytes and is still accepted, while 161 is refused in either alphabet. "caf\xC3" ends in
// the middle of a character, and "\xC0\xBC" is a forbidden two-byte spelling of "<" that must not
// slip past the escaping. Tab and line feed are allowed, but XML 1.0 has no place for controls
// such as 07 and 01, in the message or in the number.
INSTANTIATE_TEST_SUITE_P(Limits, GatewayBasketRow,
    testing::Values(RowCase{"Msg160", repeated("a", 160), "5321234567", std::nullopt},
        RowCase{"Msg160Turkish", repeated("ş", 160), "5321234567", std::nullopt},
        RowCase{"Msg161", repeated("a", 161), "5321234567", BasketError::Kind::TooLong},
        RowCase{"Msg161Turkish", repeated("ğ", 161), "5321234567", BasketError::Kind::TooLong},
        RowCase{"Gsm20", "x", repeated("5", 20), std::nullopt},
        RowCase{"Gsm21", "x", repeated("5", 21), BasketError::Kind::TooLong},
        RowCase{"LineBreaksAndTab", "a\tb\nc", "5321234567", std::nullopt},
        RowCase{"BrokenUtf8", "caf\xC3", "5321234567", BasketError::Kind::BadText},
        RowCase{"Overlong", "\xC0\xBC", "5321234567", BasketError::Kind::BadText},
        RowCase{"ControlCharacter", "bell\x07", "5321234567", BasketError::Kind::BadText},
        RowCase{"BadNumber", "x", "532\x01", BasketError::Kind::BadText}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vx
