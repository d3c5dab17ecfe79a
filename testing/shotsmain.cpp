// The main of every screenshot program.
//   <folder>_shots <page> <arguments>  one page, with the arguments of its own program before
//                                      (mostly the folder the pictures go to)
//   <folder>_shots [folder]            every page, each in a process of its own, into the
//                                      folder (the current one without it)
//   <folder>_shots --list              the pages
#include "testing/shotpages.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs one page in a child process of this program; its exit code (-1 when it did not end).
int runChild(const std::string& page, const std::string& out)
{
    std::vector<std::string> args{"shots", page, out};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

int main(int argc, char** argv)
{
    const auto& pages = vx::testing::shotPages();
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& [name, page] : pages) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc > 1) {
        const auto it = pages.find(argv[1]);
        if (it != pages.end()) return it->second(argc - 1, argv + 1);
    }
    const std::string out = argc > 1 ? argv[1] : ".";
    int failed = 0;
    for (const auto& [name, page] : pages) {
        const int rc = runChild(name, out);
        std::printf("%s: %s\n", name.c_str(), rc == 0 ? "done" : ("exit " + std::to_string(rc)).c_str());
        if (rc != 0) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
