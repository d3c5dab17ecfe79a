#pragma once
#include "core/db/database.h"

#include <QLoggingCategory>
#include <QString>

#include <exception>

// The diagnostic log: Qt logging categories, one per layer, and a message handler that
// writes them to a rotated file under the user's data folder. Nobody is shown it; it keeps
// the causes that the user-facing texts ("Kayıt işlemi tamamlanamadı" ...) leave out.
Q_DECLARE_LOGGING_CATEGORY(lcDb)     // vx.db: statements that failed
Q_DECLARE_LOGGING_CATEGORY(lcRecord) // vx.record: saves and deletes that failed or were refused
Q_DECLARE_LOGGING_CATEGORY(lcUi)     // vx.ui: dialogs, timers, forms

namespace vx {

// logs/vx5.log under $VX5_HOME when set, else under <data>/Vorta.
QString diagnosticLogPath();
// The file keeps at most this much before it is rotated; this many files are kept.
constexpr qint64 kDiagnosticLogSize = 1024 * 1024;
constexpr int kDiagnosticLogFiles = 5;

// Installs the handler that appends every message to the log (and hands it on to the one
// installed before) and turns the vx.* warnings on; without it they stay silent. Returns
// that previous handler, which uninstallDiagnosticLog puts back.
QtMessageHandler installDiagnosticLog();
void uninstallDiagnosticLog(QtMessageHandler previous);
// Every statement run, as a vx.db debug line (for counting them).
void traceStatements(bool on);

// Bound values as the log shows them: those of password and cipher fields masked.
QString loggableParams(const QStringList& names, const QVariantList& values);
QString loggableParams(const Params& params);
// True for a parameter or field name that holds a password or a ciphered value.
bool isSecretName(const QString& name);

// The cause of a failure: the exception's text and, for a database error, its statement.
QString failureCause(std::exception_ptr e);

} // namespace vx
