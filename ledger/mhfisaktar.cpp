/*
 * Turns the rows of a workbook sheet into voucher lines by one of two methods, chosen with the
 * parameter MUH_FISAKTAR. fisSatirlariniAktar loads the chart of accounts once, checks each row's
 * code against it and passes accepted lines to the caller's ekle, so storing them is up to the
 * caller. A refused row is logged and skipped without stopping the import. The log lines collect
 * in the caller's list and reach the disk only through fisAktarimLogYaz.
 */
#include "ledger/mhfisaktar.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/params.h"
#include "core/typedvalue.h"
#include "framework/folders.h"
#include "reporting/workbookreader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>

namespace vx {

namespace {

// A number cell as it is; a text cell read as a user types a number; anything else is 0.
double tutar(const WorkbookSheet& sheet, int row, int col, QStringList& log)
{
    const WorkbookCell* c = sheet.cell(row, col);
    if (!c) return 0;
    if (c->isNumber) return c->number;
    const QString t = c->text.trimmed();
    if (t.isEmpty()) return 0;
    if (const std::optional<double> v = readTypedNumber(t)) return *v;
    // The message names the cell, so the text "abc" in row 5 of the debit column is reported as
    // B5. The row itself goes on with 0 for that amount.
    log << QStringLiteral("%1%2: \"%3\" sayı değil, 0 sayıldı.").arg(workbookColumnName(col)).arg(row).arg(c->text);
    return 0;
}

} // namespace

FisAktarimYontemi fisAktarimYontemi()
{
    const QString y = u4ParamOku(QStringLiteral("MUH_FISAKTAR"));
    if (y == QStringLiteral("1.Yöntem")) return FisAktarimYontemi::Birinci;
    if (y == QStringLiteral("2.Yöntem")) return FisAktarimYontemi::Ikinci;
    return FisAktarimYontemi::Yok;
}

QString fisAktarimAciklamasi()
{
    return QStringLiteral(" - Aktarılacak Excel dosyasında ilk satırda başlık olmalıdır.\r   Aktarım 2. satırdan başlar.\r"
                          " - 1.Sutunda Hesapkodu, 2.Sutunda Borç, 3. Sutunda Alacak olmalıdır.");
}

QString fisAktarimLogDosyasi()
{
    return QDir(userDataFolder()).filePath(QStringLiteral("Log/muhasebefisaktar.txt"));
}

void fisSatirlariniAktar(Database& db, const WorkbookSheet& sheet, FisAktarimYontemi yontem,
                         const std::function<void(const QString&, double, double)>& ekle, QStringList& log)
{
    // Another method takes nothing in and says nothing of any row.
    if (yontem == FisAktarimYontemi::Yok) return;
    // The chart once, as the server compares codes (Turkish, without case): the posting flag by code.
    QHash<QString, bool> altSeviye;
    {
        Query q(db, QStringLiteral("SELECT HESAPKODU, ALT FROM MHHESAPPLANVIEW"));
        q.exec();
        while (q.next()) altSeviye.insert(turkishUpper(q.value(0).toString()), q.value(1).toString() == QLatin1String("X"));
    }
    const int son = sheet.lastRow();
    for (int row = 2; row <= son; ++row) {
        const QString hucre = sheet.text(row, 1);
        const QString kod = hucre.trimmed();
        // A blank code skips the lookup and is treated as not found, so an empty row inside the
        // sheet still leaves a line in the log.
        const auto it = kod.isEmpty() ? altSeviye.cend() : altSeviye.constFind(turkishUpper(kod));
        if (it == altSeviye.cend()) {
            log << hucre + QStringLiteral(": Hesapkodu bulunamadı ve aktarılamadı.");
            continue;
        }
        if (!it.value()) {
            log << hucre + QStringLiteral(": Üst hesap aktarılamadı.");
            continue;
        }
        const double borc = tutar(sheet, row, 2, log);
        const double alacak = tutar(sheet, row, 3, log);
        if (yontem == FisAktarimYontemi::Birinci) {
            // The first method allows one side per row: 100 and 50 is refused, while 100 and 0
            // becomes a debit line of 100. A negative amount is passed on as 0, and a row with
            // neither side above 0 still adds a line.
            if (borc > 0 && alacak > 0) {
                log << hucre + QStringLiteral(": Aktarılamadı. Borç ya da Alacak birisi dolu olmalıdır.");
                continue;
            }
            ekle(kod, borc > 0 ? borc : 0, alacak > 0 ? alacak : 0);
            log << hucre + QStringLiteral(": Aktarıldı.");
            continue;
        }
        // The second method handles each side separately, so 100 and 50 gives two lines and two
        // log entries. A row with neither side above 0 adds no line and no entry of its own here.
        if (borc > 0) {
            ekle(kod, borc, 0);
            log << hucre + QStringLiteral(": Aktarıldı.");
        }
        if (alacak > 0) {
            ekle(kod, 0, alacak);
            log << hucre + QStringLiteral(": Aktarıldı.");
        }
    }
}

bool fisAktarimLogYaz(const QStringList& log)
{
    const QString yol = fisAktarimLogDosyasi();
    if (!QDir().mkpath(QFileInfo(yol).absolutePath())) return false;
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    QByteArray metin = QStringLiteral("------ Tarih :%1 ------\n")
                           .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
                           .toUtf8();
    for (const QString& l : log) metin += l.toUtf8() + '\n';
    // The text is built first and written in one call, so a short write shows up as a smaller
    // count and returns false.
    return f.write(metin) == metin.size();
}

} // namespace vx
