/*
 * Builds the gateway's XML requests as strings, posts them and hands the replies back. Basket rows
 * are checked when they are added, and sendsms puts all of them into one document; sendtext works
 * from its own arguments, and the account and report methods share query(). A value that XML
 * cannot carry ends a request before anything is posted: BadValue is caught here and becomes "-1",
 * whereas a bad basket row reaches the caller as BasketError.
 */
#include "gateway.h"

#include "httppost.h"
#include "xmltext.h"

#include <optional>
#include <utility>

namespace vx {

namespace {

// Serves both as our own result and as the text isRefusal() looks for in a reply.
const std::string failed = "-1";
const std::string emptyBasket = "-2";

// Thrown while a document is built from a value it cannot carry.
struct BadValue {};

// The name is written as it is, so it has to be a valid element name. The test asks whether there
// is a count, not how large it is, so a count of 0 is accepted.
std::string element(const char* name, const std::string& value)
{
    if (!xmlCharacterCount(value))
        throw BadValue{};
    return std::string("<") + name + ">" + xmlEscape(value) + "</" + name + ">";
}

// The limit is in characters, not bytes: 160 times "ş" is 320 bytes of UTF-8 and still fits a size
// of 160.
void checkField(const std::string& value, std::size_t size, const char* field)
{
    const auto count = xmlCharacterCount(value);
    if (!count)
        throw BasketError(BasketError::Kind::BadText,
            std::string(field) + ": not UTF-8, or a character that cannot be sent");
    if (*count > size)
        throw BasketError(BasketError::Kind::TooLong,
            std::string(field) + ": longer than " + std::to_string(size) + " characters");
}

} // namespace

Gateway::Gateway() : Gateway(loadGatewaySettings()) {}

bool Gateway::isRefusal(const std::string& reply)
{
    // A reply of blanks alone has no first position and ends the test before e is used. For "
    // -1\r\n" b is 1 and e is 2, so two characters are compared; "-10" does not match.
    const auto b = reply.find_first_not_of(" \t\r\n");
    const auto e = reply.find_last_not_of(" \t\r\n");
    return b != std::string::npos && reply.compare(b, e - b + 1, failed) == 0;
}

Gateway::Gateway(GatewaySettings settings) : settings_(std::move(settings)) {}

std::string Gateway::getinfo(const std::string& UserName, const std::string& Password)
{
    return query(UserName, Password, "4", {});
}

void Gateway::clearsmsbasket()
{
    basket_.clear();
}

void Gateway::addtosmsbasket(const std::string& MsgBody, const std::string& GSMNo)
{
    // Both checks come before the row is added, so a throw leaves the basket as it was.
    checkField(MsgBody, MSGSize, "MSG");
    checkField(GSMNo, GSMSize, "GSM");
    basket_.push_back({MsgBody, GSMNo});
}

std::string Gateway::sendsms(
    const std::string& UserName, const std::string& Password, const std::string& Originator, const std::string& SDate)
{
    // Reset before the early returns, so that an answer to an earlier call is not reported for
    // this one.
    replied_ = false;
    if (basket_.empty())
        return emptyBasket;
    std::string document;
    try {
        std::string messages;
        for (const Row& row : basket_)
            messages += "<Message>" + element("Mesgbody", row.MSG) + element("Number", row.GSM) + "</Message>";
        document = "<MainmsgBody>" + element("UserName", UserName) + element("PassWord", Password)
            + "<Action>1</Action><Messages>" + messages + "</Messages>" + element("Originator", Originator)
            + element("SDate", SDate) + "</MainmsgBody>";
    } catch (const BadValue&) {
        // One bad value stops the whole send; the basket keeps its rows.
        return failed;
    }
    std::optional<std::string> reply = postToGateway(settings_, document);
    if (!reply)
        return failed;
    replied_ = true;
    if (!isRefusal(*reply))
        clearsmsbasket();
    return std::move(*reply);
}

std::string Gateway::sendtext(const std::string& UserName, const std::string& Password, const std::string& Text,
    const std::string& Numbers, const std::string& Originator, const std::string& SDate)
{
    replied_ = false;
    // Numbers made only of blanks and commas, such as " , ", count as none.
    if (Numbers.find_first_not_of(" ,") == std::string::npos)
        return emptyBasket;
    const auto count = xmlCharacterCount(Text);
    if (!count)
        return failed;
    std::string document;
    try {
        // The blanks between the elements are those the gateway's send document carries.
        document = "<MainmsgBody>  " + element("UserName", UserName) + "  " + element("PassWord", Password)
            + "  <Action>" + (*count > MSGSize ? "40" : "0") + "</Action>  " + element("Mesgbody", Text)
            + "  <Numbers>";
        // Checked and escaped by hand, because two blanks stand before the closing tag and
        // element() would not write them.
        if (!xmlCharacterCount(Numbers))
            throw BadValue{};
        document += xmlEscape(Numbers) + "  </Numbers>  " + element("Originator", Originator);
        // An empty date leaves the element out here, while sendsms writes it even when empty.
        if (!SDate.empty())
            document += "  " + element("SDate", SDate);
        document += "</MainmsgBody>";
    } catch (const BadValue&) {
        return failed;
    }
    std::optional<std::string> reply = postToGateway(settings_, document);
    replied_ = reply.has_value();
    return reply ? std::move(*reply) : failed;
}

std::string Gateway::getmsgstatus(const std::string& UserName, const std::string& Password, const std::string& MSGID)
{
    return query(UserName, Password, "3", {{"MsgID", &MSGID}});
}

std::string Gateway::getmsgstatusundelivered(
    const std::string& UserName, const std::string& Password, const std::string& MSGID)
{
    return query(UserName, Password, "9", {{"MsgID", &MSGID}});
}

std::string Gateway::getmsgstatustodate(
    const std::string& UserName, const std::string& Password, const std::string& FDate, const std::string& LDate)
{
    return query(UserName, Password, "2", {{"FDate", &FDate}, {"LDate", &LDate}});
}

std::string Gateway::about() const
{
    return "QuobitSMS.Gateway ver 2.0\n"
           "Copyright (C) Vorta. All rights reserved.\n"
           "Sends SMS through the Quobit HTTP gateway.\n";
}

// The extra elements follow the action in the order given. They are held as pointers to the
// caller's strings, which must live until the call returns. The action is not escaped; the callers
// pass fixed digits.
std::string Gateway::query(const std::string& UserName, const std::string& Password, const char* action,
    const std::vector<std::pair<const char*, const std::string*>>& own)
{
    replied_ = false;
    std::string document;
    try {
        document = "<MainReportRoot>" + element("UserName", UserName) + element("PassWord", Password) + "<Action>"
            + action + "</Action>";
        for (const auto& [name, value] : own)
            document += element(name, *value);
        document += "</MainReportRoot>";
    } catch (const BadValue&) {
        return failed;
    }
    std::optional<std::string> reply = postToGateway(settings_, document);
    replied_ = reply.has_value();
    return reply ? std::move(*reply) : failed;
}

} // namespace vx
