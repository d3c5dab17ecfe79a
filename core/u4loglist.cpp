/*
 * Builds the statement behind the history list and tells how a listed record opens.
 * logListeSorgusu joins one select per chosen entry of logListeTurleri into a single statement
 * with the same columns for every kind, and fills the parameters in step with the text. Each
 * result row carries its business table in TBLNAME, the kind of name logAcilisi looks up.
 */
#include "core/u4loglist.h"

#include "core/db/dialect.h"

namespace vx {

// An entry's position is the Tur that logListeSorgusu takes, so 2 means SIPM; moving an entry
// changes what a number selects.
const QVector<LogListeTuru>& logListeTurleri()
{
    static const QVector<LogListeTuru> turler = {
        {"Cari Kartlar", "KART", "Kart", "", "KODU", ""},
        {"Teklifler", "TEKLIF", "Teklif", "FISNO", "KODU", "FISTURU"},
        {"Siparişler", "SIPM", "Sipariş", "SIPNO", "KODU", "FISTURU"},
        {"Faturalar", "STKFIS", "Fatura", "FISNO", "KODU", "FISTURU"},
        {"Talepler", "TALEP", "Talep", "REFNO", "KODU", "ACIKLAMA"},
        {"Cari Hareketler", "CARIHAR", "Cari Hareket", "CREFNO", "KODU", "CACIKLAMA"},
        {"Cari Har.Fişleri", "CARIHARM", "Cari Har.Fiş", "CFISNO", "", ""},
        {"Banka Hareketler", "BANKAH", "Banka Har.", "BREFNO", "", ""},
        {"Kredi Kartı Har.", "KKM", "Kredi Kartı Har.", "REFNO", "KODU", ""},
        {"Çek Bordro", "CEKB", "Çek Bordro", "BOREFNO", "", ""},
        {"Muh.Hes.Plan", "MHHESAPPLAN", "Muh.Hes.Plan", "", "HESAPKODU", ""},
        {"Muh.Fişleri", "MHFISM", "Muh.Fişleri", "FISNO", "", ""},
        {"Servis Fişleri", "ARZ", "Servis Fişi", "AFIS", "KODU", ""},
        {"Aktivite", "GORUSMELER", "Aktivite", "GORUSNO", "KODU", ""},
        {"Kargo Bilgileri", "KARGO", "Kargo", "REFNO", "KODU", ""},
        {"Mesajlar", "YMSGSRV", "Mesaj", "MSGID", "", "MSGTXT"},
    };
    return turler;
}

bool logAcilisi(const QString& Tablo, LogAcilis& A)
{
    struct Row {
        const char *tablo, *ekran, *detay, *alan, *anahtar;
    };
    // The key is KODU just for KART and MHHESAPPLAN, which have no number column in the list and
    // show 0 as FISNO there. IRSM and SENB have an opening here but no kind in the list.
    static const Row rows[] = {
        {"KART", "0300", "", "KODU", "KODU"},           {"TEKLIF", "0157", "TEKHAR_LOG", "FISNO", "FISNO"},
        {"SIPM", "0100", "SIPH_LOG", "SIPNO", "FISNO"},   {"STKFIS", "0050", "STOKHAR_LOG", "FISNO", "FISNO"},
        {"IRSM", "0054", "STOKHAR_LOG", "FISNO", "FISNO"}, {"TALEP", "1351", "", "REFNO", "FISNO"},
        {"CARIHAR", "0061", "", "CREFNO", "FISNO"},      {"CARIHARM", "0356", "CARIHAR_LOG", "CFISNO", "FISNO"},
        {"BANKAH", "0075", "", "BREFNO", "FISNO"},       {"KKM", "0070", "", "REFNO", "FISNO"},
        {"CEKB", "0550", "", "BOREFNO", "FISNO"},        {"SENB", "0551", "", "BOREFNO", "FISNO"},
        {"MHHESAPPLAN", "1250", "", "HESAPKODU", "KODU"}, {"MHFISM", "1252", "MHFISH_LOG", "FISNO", "FISNO"},
        {"ARZ", "", "", "AFIS", "FISNO"},                {"GORUSMELER", "0082", "", "GORUSNO", "FISNO"},
        {"KARGO", "0986", "", "REFNO", "FISNO"},         {"YMSGSRV", "0985", "", "MSGID", "FISNO"},
    };
    for (const Row& r : rows) {
        if (Tablo.compare(QLatin1String(r.tablo), Qt::CaseInsensitive) != 0) continue;
        // The braces fill LogAcilis in its declared order, anahtar before alan, the reverse of
        // Row. Without a match A stays as it was.
        A = {QString::fromLatin1(r.ekran), QString::fromLatin1(r.detay), QString::fromLatin1(r.anahtar),
             QString::fromLatin1(r.alan)};
        // ARZ also gets here, with an empty screen code.
        return true;
    }
    return false;
}

QString logListeSorgusu(const Dialect& D, int Tur, const QDate& Bas, const QDate& Bit, const QString& LogTip,
                        const QString& Kullanici, Params& P)
{
    const QVector<LogListeTuru>& turler = logListeTurleri();
    // The cast gives every branch of the union the same text type, whatever the column's own; a
    // kind without the column gives an empty text.
    auto text = [&D](const QString& column) {
        return column.isEmpty() ? QStringLiteral("''") : QStringLiteral("CAST(%1 AS VARCHAR(255))").arg(D.quoteIdent(column));
    };
    QStringList branches;
    for (int i = 0; i < turler.size(); ++i) {
        // A negative Tur takes every kind; otherwise it must be a valid position, since the
        // brackets below need at least one select.
        if (Tur >= 0 && Tur != i) continue;
        const LogListeTuru& t = turler[i];
        // Each history table is read by date: the day range is in every branch.
        branches << QStringLiteral("select %1 as TBLNAME,%2 as ISLEM,LOGREFNO,LOGUSER,LOGTARIH,LOGTIP,%3 as FISNO,%4 as KODU,"
                                   "%5 as GACIK from %6 where LOGTARIH>=:BAS and LOGTARIH<:BITSONRA")
                        .arg(D.quoteLiteral(t.tablo), D.quoteLiteral(t.islem),
                             t.fisno.isEmpty() ? QStringLiteral("0") : D.quoteIdent(t.fisno), text(t.kodu), text(t.gacik),
                             D.quoteIdent(t.tablo + QStringLiteral("_LOG")));
    }
    // Whole days at both ends: from the first day's midnight to before the day after the last.
    P.emplace_back(QStringLiteral("BAS"), QDateTime(Bas, QTime(0, 0)));
    // With Bas and Bit both on the 5th, a row from 23:59:59 that day is in and one from midnight
    // on the 6th is out.
    P.emplace_back(QStringLiteral("BITSONRA"), QDateTime(Bit.addDays(1), QTime(0, 0)));
    // The LOGTIP test also drops rows where it is null, as SQL's comparison is then not true.
    QString sql = QStringLiteral("SELECT * FROM (\n") + branches.join(QStringLiteral("\nUNION ALL\n"))
                  + QStringLiteral("\n) L\nwhere LOGTIP<>'R' ");
    // Condition and value are added together, so the text and the parameters stay in step. A
    // LogTip of R finds nothing, because the test above still holds.
    if (!LogTip.isEmpty()) {
        sql += QStringLiteral("\nand LOGTIP=:LOGTIP");
        P.emplace_back(QStringLiteral("LOGTIP"), LogTip);
    }
    if (!Kullanici.trimmed().isEmpty()) {
        sql += QStringLiteral("\nand LOGUSER=:LOGUSER");
        P.emplace_back(QStringLiteral("LOGUSER"), Kullanici.trimmed());
    }
    return sql + QStringLiteral("\norder by ISLEM,LOGTARIH");
}

} // namespace vx
