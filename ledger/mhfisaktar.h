#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

class Database;
struct WorkbookSheet;

// MUH_FISAKTAR: "1.Yöntem" one line per row with its debit or its credit; "2.Yöntem" a debit
// line and a credit line from one row; anything else imports nothing.
enum class FisAktarimYontemi { Yok, Birinci, Ikinci };
FisAktarimYontemi fisAktarimYontemi();

// The import's explanation in the file chooser.
QString fisAktarimAciklamasi();

// The log of the voucher imports: Log/muhasebefisaktar.txt in the user's data folder.
QString fisAktarimLogDosyasi();

// Rows 2 to the last of the sheet: column A the account, B the debit, C the credit. Each row
// is checked against the chart and added through `ekle` (account, debit, credit) by the
// method; what happened to it goes into `log`, the cell text of A first. Yok reads nothing.
void fisSatirlariniAktar(Database& db, const WorkbookSheet& sheet, FisAktarimYontemi yontem,
                         const std::function<void(const QString& HesapKodu, double Borc, double Alacak)>& ekle,
                         QStringList& log);

// Appends the lines to the log file, under a line with the date and time; creates the folder.
// False when the file cannot be written.
bool fisAktarimLogYaz(const QStringList& log);

} // namespace vx
