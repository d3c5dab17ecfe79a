// The main of every benchmark program: one application for all its files (offscreen unless a
// platform is set), each file's benchmarks registered, then Google Benchmark's run; between two
// files the firms are dropped and the session emptied.
#include "benchmain.h"

#include "core/session.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each file starts from an empty session, as in a program of its own.
    vx::bench::afterEveryFile().push_back([] { vx::session() = vx::Session(); });
    vx::bench::setUpFiles();
    return vx::bench::run(argc, argv);
}
