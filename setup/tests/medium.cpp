/*
 * Builds the installation medium the setup tests run from and starts the setup program on it. A
 * Medium begins with the smallest usable set of files; tests then add or remove files before
 * calling runSetup(), which returns the exit code and both output streams. The remaining helpers
 * write a response file and read back results.
 */
#include "medium.h"

#include "core/version.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "testing/testfirm.h"

#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace vx::setuptest {

Medium::Medium()
{
    // This write also creates Setup/Prg, which the QFile::copy() below needs because it makes no
    // folders.
    write(QStringLiteral("Setup/Prg/vx5"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(file(QStringLiteral("Setup/Prg/vx5")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::copy(vx::testing::sysdefPath(), file(QStringLiteral("Setup/Prg/VXSys.db")));
    write(QStringLiteral("Setup/Prg/report/fatura.vxr"), "rapor 1");
    write(QStringLiteral("Setup/Vorta/S_GENEL/MailTemp/oku.txt"), "destek");
    QDir().mkpath(file(QStringLiteral("Setup/Data")));
    write(QStringLiteral("Sozlesme.rtf"), "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0 Arial;}}\\f0 Lisans S\\'f6zle\\'femesi\\par Madde 1}");
}

// Creates missing parent folders and replaces an existing file.
void Medium::write(const QString& rel, const QByteArray& content) const
{
    const QString p = file(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

// The file gets just the SERVIS table with one row. Its version is the program's own, so the firm
// counts as current.
void Medium::shipSqliteFirm(const QString& database, const QString& firmName) const
{
    ConnectionInfo ci;
    ci.database = file(QStringLiteral("Setup/Data/") + database + QStringLiteral(".db"));
    Database db(ci);
    db.open();
    const auto sys = vx::testing::openSysdef();
    createTable(db, readTableSchema(*sys, QStringLiteral("SERVIS")));
    db.exec(QStringLiteral("INSERT INTO SERVIS (FIRMAADI, VERSNO) VALUES (:F, :V)"),
            {{QStringLiteral("F"), firmName}, {QStringLiteral("V"), QString::fromLatin1(kProgramVersion)}});
}

// The process id keeps test programs running side by side apart, while runs within one program
// share the folder.
QString setupConfigHome()
{
    return QDir::temp().filePath(QStringLiteral("vx5-setup-config-%1").arg(QCoreApplication::applicationPid()));
}

SetupRun runSetup(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A VX5_HOME set on the developer's machine must not reach the setup.
    env.remove(QStringLiteral("VX5_HOME"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), setupConfigHome());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VX_SETUP_PROGRAM), args);
    p.waitForFinished(600000);
    // A crash is reported as -1, so it cannot pass for a normal exit with 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString writeResponse(const QString& folder, const QStringList& lines)
{
    const QString path = QDir(folder).filePath(QStringLiteral("cevap.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write((lines.join(u'\n') + u'\n').toUtf8());
    return path;
}

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// without further checks.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace vx::setuptest
