#pragma once
#include <QApplication>

namespace vx {

// The application: an exception that escapes an event handler ends in
// ApplicationEvents1Exception (a silent abort is ignored, any other shown with its
// message) and the program goes on.
class VxApplication : public QApplication {
    Q_OBJECT
public:
    VxApplication(int& argc, char** argv);
    // Closes the firm's connection while Qt's SQL drivers still exist.
    ~VxApplication() override;
    static VxApplication* instance() { return qobject_cast<VxApplication*>(QCoreApplication::instance()); }

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the event loop unless the program was terminated before it started.
    int Run();
    // Ends the program: at once when the loop runs, else Run returns without starting it.
    void Terminate();
    bool Terminated() const { return m_terminated; }

private:
    bool m_terminated = false;
    bool m_running = false;
};

// While TZ is unset the C library checks the zone file again at every local-time
// conversion (one file-system call for each QDateTime of local time built or compared by
// seconds); naming the system's own zone file once keeps the same zone and makes them
// cheap. A TZ already set, even empty, is left as it is. The application does it at its
// start; benchmarks of its forms do the same.
void pinLocalTimeZone();

} // namespace vx
