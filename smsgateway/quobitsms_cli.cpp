// quobitsms: the Gateway class for shell scripts, over the library's C interface.
#include "basketlines.h"
#include "quobitsms.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace vx {
namespace {

// Process exit codes, matching the list in usageText; 64 and 65 follow the sysexits convention for
// bad usage and bad data.
enum Exit { Replied = 0, Failed = 1, EmptyBasket = 2, Refused = 3, BadRow = 65, Usage = 64 };

const char* usageText =
    "Usage: quobitsms COMMAND [ARGUMENTS]\n"
    "  send USER PASSWORD ORIGINATOR SDATE [GSM MESSAGE]...\n"
    "      Sends the messages given as number and text pairs; with none, reads\n"
    "      them from standard input, one a line: the number, a tab or blank, the text.\n"
    "  getinfo USER PASSWORD\n"
    "  getmsgstatus USER PASSWORD MSGID\n"
    "  getmsgstatusundelivered USER PASSWORD MSGID\n"
    "  getmsgstatustodate USER PASSWORD FDATE LDATE\n"
    "  about\n"
    "  register | unregister\n"
    "A PASSWORD of \"-\" is taken from the environment variable QUOBITSMS_PASSWORD.\n"
    "Prints the gateway's reply. Exit status: 0 replied, 1 \"-1\" (not posted,\n"
    "or no reply), 2 \"-2\" (empty basket), 3 the gateway replied \"-1\" (refused;\n"
    "a basket is kept), 64 usage, 65 a message the basket refuses.\n";

// Deleting through the library keeps its live counts right and frees strings with the allocator
// that made them.
struct GatewayCloser {
    void operator()(QuobitSMSGateway* g) const { Gateway_destroy(g); }
};
struct ResultFree {
    void operator()(char* s) const { QuobitSMS_free(s); }
};
using GatewayPtr = std::unique_ptr<QuobitSMSGateway, GatewayCloser>;
using ResultPtr = std::unique_ptr<char, ResultFree>;

int usage()
{
    std::cerr << usageText;
    return Usage;
}

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// `gateway` tells a "-1" of the gateway's own from one of a request that was never answered.
int printReply(char* raw, QuobitSMSGateway* gateway = nullptr)
{
    // Owns the string from the start, so it is freed on the early returns too.
    const ResultPtr reply(raw);
    if (!reply) {
        std::cerr << "quobitsms: out of memory\n";
        return Failed;
    }
    const std::string text(reply.get());
    std::cout << text;
    // Adds a line end only when the reply lacks one, so the output is a full line without doubling
    // the reply's own.
    if (text.empty() || text.back() != '\n')
        std::cout << '\n';
    // Surrounding blanks are ignored, so "-1\n" counts too. An answered "-1" exits with 3; one the
    // library gave because nothing came back exits with 1, as does a "-1" with no gateway passed.
    if (trimmed(text) == "-1")
        return gateway && Gateway_replied(gateway) ? Refused : Failed;
    if (text == "-2")
        return EmptyBasket;
    return Replied;
}

// Taking it from the environment keeps the password off the command line, where process listings
// can show it; an unset variable gives "".
std::string password(const std::string& argument)
{
    if (argument != "-")
        return argument;
    const char* fromEnv = std::getenv("QUOBITSMS_PASSWORD");
    return fromEnv ? fromEnv : "";
}

int send(QuobitSMSGateway* gateway, const std::vector<std::string>& args)
{
    // Four fixed arguments, then pairs: 4 or 6 arguments pass, 5 is a number without its text.
    if (args.size() < 4 || (args.size() - 4) % 2 != 0)
        return usage();
    std::vector<BasketLine> rows;
    // The origin counts pairs from 1 for error messages: i = 6 gives "message 2".
    for (std::size_t i = 4; i < args.size(); i += 2)
        rows.push_back({args[i], args[i + 1], "message " + std::to_string((i - 4) / 2 + 1)});
    // Without pairs the rows come from standard input, and a failed read ends the command before
    // the basket is touched.
    if (rows.empty()) {
        std::string error;
        if (!readBasketLines(std::cin, rows, error)) {
            std::cerr << "quobitsms: " << error << '\n';
            return BadRow;
        }
    }
    // All rows or none: a refused row stops the send before anything is posted.
    for (const BasketLine& row : rows) {
        const int rc = Gateway_addtosmsbasket(gateway, row.msg.c_str(), row.gsm.c_str());
        if (rc == QUOBITSMS_OK)
            continue;
        std::cerr << "quobitsms: " << row.origin << ": "
                  << (rc == QUOBITSMS_E_TOOLONG ? "the text is over 160 or the number over 20 characters"
                                                : "not UTF-8, or a character that cannot be sent")
                  << '\n';
        return BadRow;
    }
    // Kept in a local because Gateway_sendsms gets a pointer into it.
    const std::string pass = password(args[1]);
    return printReply(Gateway_sendsms(gateway, args[0].c_str(), pass.c_str(), args[2].c_str(), args[3].c_str()), gateway);
}

int run(const std::string& command, const std::vector<std::string>& args)
{
    // The commands up to "unregister" need no Gateway object, so they are handled before one is
    // created; Gateway_about accepts NULL. With extra arguments they miss these tests and fall
    // through to usage().
    if (command == "about" && args.empty())
        return printReply(Gateway_about(nullptr));
    if (command == "register" && args.empty()) {
        if (DllRegisterServer() == QUOBITSMS_S_OK)
            return Replied;
        std::cerr << "quobitsms: the registration entry could not be written\n";
        return Failed;
    }
    if (command == "unregister" && args.empty()) {
        if (DllUnregisterServer() == QUOBITSMS_S_OK)
            return Replied;
        std::cerr << "quobitsms: the registration entry could not be removed\n";
        return Failed;
    }

    const GatewayPtr gateway(Gateway_create());
    if (!gateway) {
        std::cerr << "quobitsms: out of memory\n";
        return Failed;
    }
    QuobitSMSGateway* g = gateway.get();
    // send does its own argument check, since it takes at least four.
    if (command == "send")
        return send(g, args);
    // The remaining commands start with USER and PASSWORD, so args[0] and args[1] are sure to
    // exist below.
    if (args.size() < 2)
        return usage();
    const std::string& user = args[0];
    const std::string pass = password(args[1]);
    if (command == "getinfo" && args.size() == 2)
        return printReply(Gateway_getinfo(g, user.c_str(), pass.c_str()), g);
    if (command == "getmsgstatus" && args.size() == 3)
        return printReply(Gateway_getmsgstatus(g, user.c_str(), pass.c_str(), args[2].c_str()), g);
    if (command == "getmsgstatusundelivered" && args.size() == 3)
        return printReply(Gateway_getmsgstatusundelivered(g, user.c_str(), pass.c_str(), args[2].c_str()), g);
    if (command == "getmsgstatustodate" && args.size() == 4)
        return printReply(Gateway_getmsgstatustodate(g, user.c_str(), pass.c_str(), args[2].c_str(), args[3].c_str()), g);
    // Reached by an unknown command and by a known one with the wrong number of arguments.
    return usage();
}

} // namespace
} // namespace vx

int main(int argc, char** argv)
{
    if (argc < 2)
        return vx::usage();
    const std::string command = argv[1];
    if (command == "-h" || command == "--help") {
        std::cout << vx::usageText;
        return vx::Replied;
    }
    // With only a command given, argv + 2 equals argv + argc and the vector is empty.
    return vx::run(command, std::vector<std::string>(argv + 2, argv + argc));
}
