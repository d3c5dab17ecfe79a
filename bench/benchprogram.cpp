// The main of every benchmark program: one application for all its files (offscreen unless a
// platform is set), each file's benchmarks registered, then Google Benchmark's run.
#include "benchmain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vx::bench::setUpFiles();
    return vx::bench::run(argc, argv);
}
