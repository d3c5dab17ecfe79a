// An SMS basket read as text, built into the send document, and the gateway's reply.
#include "basketlines.h"
#include "fuzz/fuzzinput.h"
#include "gateway.h"
#include "xmltext.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vx::fuzz::Input in(data, size);
    const QByteArray reply = in.part();
    std::istringstream lines(in.rest().toStdString());
    std::vector<vx::BasketLine> rows;
    std::string error;
    vx::readBasketLines(lines, rows, error);

    vx::Gateway gateway{vx::GatewaySettings{}}; // no address: nothing leaves the machine
    for (const vx::BasketLine& row : rows) {
        try {
            gateway.addtosmsbasket(row.msg, row.gsm);
        } catch (const vx::BasketError&) {
        }
        const std::string escaped = vx::xmlEscape(row.msg);
        if (escaped.find_first_of("<>\r") != std::string::npos) __builtin_trap();
    }
    const std::string sent = gateway.sendsms(rows.empty() ? std::string("u") : rows.front().gsm, "p", "O", "");
    if (sent != "-1" && sent != "-2") __builtin_trap();
    vx::Gateway::isRefusal(reply.toStdString());
    return 0;
}
