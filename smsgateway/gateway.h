#pragma once

#include "gatewaysettings.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx {

// A row that the basket cannot take.
class BasketError : public std::runtime_error {
public:
    enum class Kind { TooLong, BadText };
    BasketError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Sends SMS baskets through the gateway and asks it for account information
// and delivery reports. Every method that contacts the gateway returns its
// reply text unchanged, or "-1" when the request could not be built or posted.
// One object is used from one thread at a time; objects share nothing.
class Gateway {
public:
    static constexpr std::size_t MSGSize = 160;
    static constexpr std::size_t GSMSize = 20;

    Gateway();
    explicit Gateway(GatewaySettings settings);

    std::string getinfo(const std::string& UserName, const std::string& Password);
    void clearsmsbasket();
    // Throws BasketError for a text longer than its field, not UTF-8, or
    // holding a character an XML document cannot carry.
    void addtosmsbasket(const std::string& MsgBody, const std::string& GSMNo);
    // "-2" when the basket is empty. The basket is emptied once the gateway
    // has replied and keeps its rows after "-1" (ours, or the gateway's own
    // refusal), so a failed send can be repeated.
    std::string sendsms(const std::string& UserName, const std::string& Password, const std::string& Originator,
        const std::string& SDate);
    // One text to many numbers in one request: Action "0" up to 160 characters, "40" above;
    // Numbers joined by ","; SDate (ddMMyyyyHHmm) only when scheduled. The basket is not
    // touched. "-2" when no number is given.
    std::string sendtext(const std::string& UserName, const std::string& Password, const std::string& Text,
        const std::string& Numbers, const std::string& Originator, const std::string& SDate);
    std::string getmsgstatus(const std::string& UserName, const std::string& Password, const std::string& MSGID);
    std::string getmsgstatusundelivered(
        const std::string& UserName, const std::string& Password, const std::string& MSGID);
    std::string getmsgstatustodate(
        const std::string& UserName, const std::string& Password, const std::string& FDate, const std::string& LDate);
    std::string about() const;
    // Whether the last method that contacts the gateway got a reply from it:
    // tells the gateway's own "-1" from a request that was never answered.
    bool replied() const { return replied_; }
    // The gateway's own refusal: "-1" as its whole reply, blanks and line ends aside.
    static bool isRefusal(const std::string& reply);

private:
    struct Row {
        std::string MSG;
        std::string GSM;
    };

    std::string query(const std::string& UserName, const std::string& Password, const char* action,
        const std::vector<std::pair<const char*, const std::string*>>& own);

    GatewaySettings settings_;
    std::vector<Row> basket_;
    bool replied_ = false;
};

} // namespace vx
