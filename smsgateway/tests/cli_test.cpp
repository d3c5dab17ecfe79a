/*
 * Starts the command line program as a child process and compares its exit code, its standard
 * output and the XML it posts to a local scripted server with a table of cases. runCli passes
 * arguments and input in and brings the result back through files in a temporary directory, while
 * environment variables carry the password, the configuration directory and the gateway address.
 * Those variables have to be set before runCli is called, because the child gets its copy of the
 * environment when it is spawned.
 */
#include "testserver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace vx {
namespace {

using test::Answer;
using test::ScopedEnv;
using test::TempDir;
using test::TestServer;

// An exitCode of -1 means the program could not be started or did not end by a normal exit. A real
// exit status lies between 0 and 255, so the two cannot be confused.
struct CliRun {
    int exitCode = -1;
    std::string out;
};

// Input and output are plain files, not pipes, so the parent can wait for the child first and read
// afterwards without either side blocking on a full pipe.
CliRun runCli(const std::vector<std::string>& args, const std::string& input, const TempDir& dir)
{
    const auto inFile = dir.path() / "stdin.txt";
    const auto outFile = dir.path() / "stdout.txt";
    std::ofstream(inFile, std::ios::binary) << input;

    std::vector<std::string> argv{QUOBITSMS_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv, so argv must not be changed between this loop
    // and the spawn.
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    // Only descriptors 0 and 1 are redirected. Standard error stays that of the test run, so
    // diagnostics never mix into CliRun::out.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    CliRun run;
    if (posix_spawn(&pid, QUOBITSMS_CLI, &actions, nullptr, raw.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outFile, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    run.out = out.str();
    return run;
}

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    bool gatewayUp;
    std::optional<std::string> posted; // nothing: no request expected
    std::string out;
    int exitCode;
    // Last and with a default, so that a row of the table can leave it out when the usual answer
    // will do.
    std::string reply = "ID:31";
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class Cli : public testing::TestWithParam<CliCase> {};

TEST_P(Cli, PostsAndPrintsTheReply)
{
    TempDir dir;
    // The child looks for its settings in an empty place, so the configuration of the user running
    // the tests cannot supply a gateway.
    const ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
    const ScopedEnv password("QUOBITSMS_PASSWORD", "çok gizli");
    // The server runs even when gatewayUp is false. The child is then pointed at a closed port,
    // and the server must have seen nothing.
    TestServer server({Answer::reply(GetParam().reply)});
    const std::string address =
        GetParam().gatewayUp ? server.address() : "http://127.0.0.1:" + std::to_string(test::closedPort());
    const ScopedEnv gateway("QUOBITSMS_GATEWAY", address.c_str());

    const CliRun run = runCli(GetParam().args, GetParam().input, dir);

    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.out, GetParam().out);
    const auto requests = server.requests();
    if (GetParam().posted) {
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].body, *GetParam().posted);
    } else {
        EXPECT_TRUE(requests.empty());
    }
}

// Shared by both basket cases, which must give the same bytes whether rows and password come from
// standard input and the environment or from the arguments.
const std::string twoFromAnywhere =
    "<MainmsgBody><UserName>vorta-</UserName><PassWord>çok gizli</PassWord><Action>1</Action><Messages>"
    "<Message><Mesgbody>Merhaba dünya</Mesgbody><Number>5321234567</Number></Message>"
    "<Message><Mesgbody>Yarın 09:00 &amp; sonra</Mesgbody><Number>5337654321</Number></Message>"
    "</Messages><Originator>VORTA</Originator><SDate>050320240907</SDate></MainmsgBody>";

// The first case shows the row syntax: a tab or blank parts number from text, empty lines are
// skipped, and leading blanks and the final carriage return are dropped. One row of 161 characters
// stops the whole send, including the good row before it. Exit codes tell the failures apart: 1 no
// connection, 2 empty basket, 3 the gateway's own "-1", 64 wrong argument count, 65 refused row. A
// reply ending in a line break is printed as it is, others get one added.
INSTANTIATE_TEST_SUITE_P(Commands, Cli,
    testing::Values(
        CliCase{"BasketFromStandardInput", {"send", "vorta-", "-", "VORTA", "050320240907"},
            "5321234567\tMerhaba dünya\n\n  5337654321 Yarın 09:00 & sonra\r\n", true, twoFromAnywhere, "ID:31\n",
            0},
        CliCase{"BasketFromArguments",
            {"send", "vorta-", "çok gizli", "VORTA", "050320240907", "5321234567", "Merhaba dünya", "5337654321",
                "Yarın 09:00 & sonra"},
            "", true, twoFromAnywhere, "ID:31\n", 0},
        CliCase{"RefusedRowSendsNothing", {"send", "u", "p", "O", ""},
            "5321234567 kısa\n5337654321 " + std::string(161, 'a') + "\n", true, std::nullopt, "", 65},
        CliCase{"EmptyBasket", {"send", "u", "p", "O", ""}, "\n", true, std::nullopt, "-2\n", 2},
        CliCase{"GatewayDown", {"send", "u", "p", "O", "", "5321234567", "x"}, "", false, std::nullopt, "-1\n", 1},
        CliCase{"Query", {"getmsgstatustodate", "vorta-", "-", "2024-03-01", "2024-03-09"}, "", true,
            "<MainReportRoot><UserName>vorta-</UserName><PassWord>çok gizli</PassWord><Action>2</Action>"
            "<FDate>2024-03-01</FDate><LDate>2024-03-09</LDate></MainReportRoot>",
            "ID:31\n", 0},
        CliCase{"WrongArgumentCount", {"getmsgstatus", "u", "p"}, "", true, std::nullopt, "", 64, "ID:31"},
        CliCase{"GatewayRefusesTheSend", {"send", "u", "p", "O", "", "5321234567", "x"}, "", true,
            "<MainmsgBody><UserName>u</UserName><PassWord>p</PassWord><Action>1</Action><Messages>"
            "<Message><Mesgbody>x</Mesgbody><Number>5321234567</Number></Message>"
            "</Messages><Originator>O</Originator><SDate></SDate></MainmsgBody>",
            "-1\n", 3, "-1"},
        CliCase{"GatewayRefusesAQuery", {"getinfo", "u", "p"}, "", true,
            "<MainReportRoot><UserName>u</UserName><PassWord>p</PassWord><Action>4</Action></MainReportRoot>", "-1\r\n",
            3, "-1\r\n"},
        CliCase{"QueryGatewayDown", {"getinfo", "u", "p"}, "", false, std::nullopt, "-1\n", 1, "ID:31"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliAbout, PrintsTheClassAndVersionFirst)
{
    TempDir dir;
    const CliRun run = runCli({"about"}, "", dir);
    EXPECT_EQ(run.exitCode, 0);
    // Without a line break find gives npos, and substr then compares the whole output.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "QuobitSMS.Gateway ver 2.0");
}

} // namespace
} // namespace vx
