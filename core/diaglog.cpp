/*
 * Sends Qt's log messages to a rotating file. Once installDiagnosticLog has put handler in place,
 * a message goes through writeLine into the file and on to the handler that was there before. The
 * category filter decides which vx.* messages get that far, reading flags that install, uninstall
 * and traceStatements set, so a changed flag takes effect only through applyFilter. The remaining
 * functions turn statement parameters and exceptions into text for a log line.
 */
#include "core/diaglog.h"

#include "core/db/dberror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDb, "vx.db")
Q_LOGGING_CATEGORY(lcRecord, "vx.record")
Q_LOGGING_CATEGORY(lcUi, "vx.ui")

namespace vx {

namespace {

QtMessageHandler& previousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

QMutex& logMutex()
{
    static QMutex m;
    return m;
}

const char* levelName(QtMsgType t)
{
    switch (t) {
    case QtDebugMsg: return "DEBUG";
    case QtInfoMsg: return "INFO";
    case QtWarningMsg: return "WARN";
    case QtCriticalMsg: return "ERROR";
    case QtFatalMsg: return "FATAL";
    }
    return "?";
}

// vx5.log -> vx5.log.1 -> ... -> vx5.log.4; the oldest goes.
void rotate(const QString& path)
{
    // Works from the oldest file down, since QFile::rename does not overwrite: each name must be
    // free before the younger file takes it.
    QFile::remove(path + QStringLiteral(".%1").arg(kDiagnosticLogFiles - 1));
    for (int i = kDiagnosticLogFiles - 2; i >= 1; --i)
        QFile::rename(path + QStringLiteral(".%1").arg(i), path + QStringLiteral(".%1").arg(i + 1));
    QFile::rename(path, path + QStringLiteral(".1"));
}

void writeLine(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    const QString path = diagnosticLogPath();
    // The lock covers the size check, the rotation and the append, so two threads cannot rotate
    // the same file at once or mix their lines.
    QMutexLocker lock(&logMutex());
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFileInfo(path).size() >= kDiagnosticLogSize) rotate(path);
    QFile f(path);
    // When the file cannot be opened the line is lost in silence, but handler still passes the
    // message to the previous handler.
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    const QString line = QStringLiteral("%1 %2 %3: %4\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), QLatin1String(levelName(type)),
                                  QLatin1String(ctx.category ? ctx.category : "default"), msg);
    f.write(line.toUtf8());
}

void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    writeLine(type, ctx, msg);
    if (QtMessageHandler p = previousHandler()) p(type, ctx, msg);
}

bool g_logging = false;
bool g_tracing = false;
QLoggingCategory::CategoryFilter g_otherFilter = nullptr;

// The vx.* categories speak only into the log (and vx.db's debug lines only while traced).
void categoryFilter(QLoggingCategory* c)
{
    // The earlier filter goes first, so the vx.* settings below have the last word.
    if (g_otherFilter) g_otherFilter(c);
    if (qstrncmp(c->categoryName(), "vx.", 3) != 0) return;
    c->setEnabled(QtDebugMsg, g_tracing && qstrcmp(c->categoryName(), "vx.db") == 0);
    c->setEnabled(QtInfoMsg, g_logging);
    c->setEnabled(QtWarningMsg, g_logging);
    c->setEnabled(QtCriticalMsg, g_logging);
}

void applyFilter()
{
    // installFilter returns the filter it replaces and runs the new one over the known categories,
    // which is how changed flags take hold. On a repeat call it returns categoryFilter itself;
    // storing that would make the filter call itself without end.
    const QLoggingCategory::CategoryFilter before = QLoggingCategory::installFilter(categoryFilter);
    if (before != categoryFilter) g_otherFilter = before;
}

// Silent from the start: the categories are filtered before their first use.
const bool g_filtered = (applyFilter(), true);

} // namespace

QString diagnosticLogPath()
{
    const QString home = qEnvironmentVariable("VX5_HOME");
    const QString base = !home.isEmpty()
                             ? home
                             : QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(
                                   QStringLiteral("Vorta"));
    return QDir(base).filePath(QStringLiteral("logs/vx5.log"));
}

QtMessageHandler installDiagnosticLog()
{
    const QtMessageHandler before = qInstallMessageHandler(handler);
    // The same guard as in applyFilter: installing twice must not make handler its own
    // predecessor.
    if (before != handler) previousHandler() = before;
    g_logging = true;
    applyFilter();
    return before;
}

void uninstallDiagnosticLog(QtMessageHandler previous)
{
    qInstallMessageHandler(previous);
    g_logging = false;
    applyFilter();
}

void traceStatements(bool on)
{
    g_tracing = on;
    applyFilter();
}

bool isSecretName(const QString& name)
{
    static const QRegularExpression secret(QStringLiteral("SIFRE|ŞIFRE|PAROLA|PASS|PWD|CIPHER|SECRET|SIFRELI|GIZLI"),
                                           QRegularExpression::CaseInsensitiveOption);
    return secret.match(name).hasMatch();
}

QString loggableParams(const QStringList& names, const QVariantList& values)
{
    QStringList out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // A value without a name is shown under its index.
        const QString name = names.value(i, QString::number(i));
        const QVariant& v = values[i];
        const QString shown = isSecretName(name) ? QStringLiteral("****")
                              : v.isNull()       ? QStringLiteral("NULL")
                                                 : u'\'' + v.toString().left(200) + u'\'';
        out << name + u'=' + shown;
    }
    return out.join(QStringLiteral(", "));
}

QString loggableParams(const Params& params)
{
    QStringList names;
    QVariantList values;
    for (const auto& [n, v] : params) {
        names << n;
        values << v;
    }
    return loggableParams(names, values);
}

QString failureCause(std::exception_ptr e)
{
    try {
        // Rethrowing gives the catch clauses the real type behind the pointer. e must not be null,
        // as rethrow_exception requires.
        std::rethrow_exception(e);
    } catch (const DbError& d) {
        return d.sql().isEmpty() ? d.message() : d.message() + QStringLiteral(" | SQL: ") + d.sql().simplified();
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("bilinmeyen hata");
    }
}

} // namespace vx
