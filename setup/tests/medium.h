#pragma once
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vx::setuptest {

// A setup medium in a temporary folder: Setup/Prg (a stand-in vx5, the definition file,
// one report), Setup/Vorta (one support file), Setup/Data (empty), the agreement.
class Medium {
public:
    Medium();
    QString path() const { return m_dir.path(); }
    QString file(const QString& rel) const { return QDir(m_dir.path()).filePath(rel); }
    void write(const QString& rel, const QByteArray& content) const;
    // An embedded firm file shipped in Setup/Data, at the program's version.
    void shipSqliteFirm(const QString& database, const QString& firmName) const;

private:
    QTemporaryDir m_dir;
};

struct SetupRun {
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs the built vxsetup with the arguments.
SetupRun runSetup(const QStringList& args);
// The configuration folder vxsetup runs with in the tests (the SMS component's registration lands there).
QString setupConfigHome();
// Writes an INI response file with the lines.
QString writeResponse(const QString& folder, const QStringList& lines);
QString readText(const QString& path);

} // namespace vx::setuptest
