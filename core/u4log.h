#pragma once
#include <QString>

namespace vx {

class Database;

// One row of the operation log LOGBILGI (number from counter "LOGID", the workstation's
// clock, the current user). A blank Dosya writes nothing. Runs in the caller's
// transaction; database errors reach the caller.
void u4LogBilgiEkle(const QString& Dosya, const QString& Tip, const QString& XWhere, const QString& XSet,
                    const QString& Bilgi);

// Revision copies: the rows of Dosya that satisfy Where (SQL without "where") go into
// Dosya_LOG under a history header (LogTip "I", "U", "D" or "R"; UstRefNo the parent
// copy's LOGREFNO, 0 at the top), and so, for each copied row, do the rows of its line
// tables (YDOSYAL.RLTNDOSYA = Dosya) that satisfy IliskiWhere (Where when blank), with
// that row's LOGREFNO as their parent. No, writing nothing, when Dosya is not marked
// LOGDOSYA = "E" or the revision note asked for (RevizyonSor) is left blank. Runs in the
// caller's transaction; database errors reach the caller.
bool u4LogKaydet(const QString& Dosya, const QString& Where, const QString& IliskiWhere, const QString& LogTip,
                 double UstRefNo = 0, bool RevizyonSor = false);
bool u4LogKaydetBag(const QString& Dosya, const QString& Where, const QString& IliskiWhere, const QString& LogTip,
                    double UstRefNo, bool RevizyonSor, Database& Connection);

// The revision-note question ("Revizyon Açıklaması"); no when cancelled or blank. A form
// that keeps a transaction open while it saves asks this first and passes the note to
// writeRevisionCopies, so no question waits inside the transaction.
bool askRevisionNote(QString& note);
// u4LogKaydetBag with the note already known (empty when none was asked).
bool writeRevisionCopies(Database& db, const QString& Dosya, const QString& Where, const QString& IliskiWhere,
                         const QString& LogTip, double UstRefNo, const QString& note);

} // namespace vx
