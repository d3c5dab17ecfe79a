/*
 * Records what happened to business rows, either as one entry in LOGBILGI or as full copies in the
 * table's twin, named with _LOG. The revision entry points lead to copyRows, which copies the
 * matching rows and then calls itself for the line tables, handing down each new LOGREFNO as the
 * parent. The order matters: the mark is checked, then the note is asked for, and only then does
 * the transaction open.
 */
#include "core/u4log.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"

#include <QHash>
#include <QSet>

namespace vx {

namespace {


const QStringList& historyColumns()
{
    static const QStringList cols{QStringLiteral("LOGREFNO"), QStringLiteral("LOGREFNOUST"), QStringLiteral("LOGUSER"),
                                  QStringLiteral("LOGTARIH"),  QStringLiteral("LOGTIP"),      QStringLiteral("LOGACIK")};
    return cols;
}

// The time may come back as a date-time or as text, so both forms are accepted. A value that gives
// no valid date throws, which stops the copy before any of its rows is written.
QDateTime serverTime(Database& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT ") + db.dialect().currentTimestamp() + QStringLiteral(" AS BUGUN"));
    const QDateTime dt = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
    if (!dt.isValid()) throw DbError(QStringLiteral("Sunucu tarihi okunamadı"));
    return dt;
}

bool marked(Database& db, const QString& table)
{
    return readTableInfo(db, table).keepsRevisions;
}

bool copyRows(Database& db, const QString& table, const QString& where, const QString& relatedWhere,
              const QString& kind, double parentRefNo, const QString& note, QDateTime at = QDateTime())
{
    // A line table without the mark ends here too; the recursive caller ignores the answer, so the
    // parent's copy stands without those lines.
    if (!marked(db, table)) return false;
    // The recursive call passes no relatedWhere, so tables below the first level reuse the
    // condition of the lines above them.
    const QString linesWhere = relatedWhere.trimmed().isEmpty() ? where : relatedWhere;
    const QString twin = table + QStringLiteral("_LOG");

    // The twin's columns that the table also has, in the twin's order; the history
    // columns are always written by this routine, never taken from the row.
    QHash<QString, QChar> baseType;
    for (const Database::ColumnInfo& c : db.columnInfo(table)) baseType.insert(c.name.toUpper(), c.type);
    TableDef def;
    def.name = twin;
    const auto column = [&def](const QString& name, QChar type) {
        FieldDef f;
        f.name = name;
        f.typeCode = QString(type);
        def.fields << f;
    };
    // The header fields must be declared in the order in which the row loop pushes its values,
    // since the two are paired by position.
    for (const char* c : {"LOGREFNO", "LOGREFNOUST"}) column(QLatin1String(c), u'F');
    column(QStringLiteral("LOGUSER"), u'V');
    column(QStringLiteral("LOGTARIH"), u'D');
    for (const char* c : {"LOGTIP", "LOGACIK"}) column(QLatin1String(c), u'V');
    QStringList kept;
    // Growing kept and the definition in the same step keeps them aligned; a twin column the table
    // lacks gets no value from here.
    for (const QString& c : db.columnNames(twin)) {
        const QString name = c.toUpper();
        if (baseType.contains(name) && !historyColumns().contains(name)) {
            kept << name;
            column(name, baseType.value(name));
        }
    }

    // Rows are read whole before writing, so no cursor stays open on the connection.
    QList<QHash<QString, QVariant>> rows;
    {
        Query q(db, QStringLiteral("select * from ") + table + QStringLiteral(" where ") + where);
        q.exec();
        while (q.next()) {
            QHash<QString, QVariant> r;
            for (int i = 0; i < q.columnCount(); ++i) r.insert(q.columnName(i), q.value(i));
            rows << r;
        }
    }
    const QStringList lineTables = readDetailTables(db, table);

    const bool quotation = table.compare(QLatin1String("TEKLIF"), Qt::CaseInsensitive) == 0;
    const QString counter = twin + QStringLiteral("REFNO");
    // One copy, one moment: the rows and their lines share the server's time.
    if (!rows.isEmpty() && !at.isValid()) at = serverTime(db);
    // The numbers drawn in one step and the rows written in runs, not one statement a row.
    const NumberBlock numbers(counter, twin, QStringLiteral("LOGREFNO"), int(rows.size()), db);
    QVector<dml::RowValues> values;
    QList<double> refNos;
    for (const auto& row : rows) {
        // Takes from the live block above, whose flag and connection match. With three rows, a
        // counter at 40 and no higher number in the twin, the counter moves to 43 and the rows get
        // 41, 42 and 43.
        const double refNo = u4NumaraAlBag(counter, twin, QStringLiteral("LOGREFNO"), db);
        refNos << refNo;
        dml::RowValues v;
        v << refNo << parentRefNo << QVariant(session().KullaniciKodu) << QVariant(at) << QVariant(kind)
          // A quotation's copy keeps the note of the revision it was, not the new one.
          << QVariant(quotation ? row.value(QStringLiteral("REVACIK")).toString() : note);
        for (const QString& c : kept) v << typedValue(row.value(c), baseType.value(c));
        values << v;
    }
    if (!values.isEmpty())
        for (const dml::Statement& s : dml::insertRows(db.dialect(), def, values, 100, dml::maxBoundValues(db.dialect())))
            dml::run(db, s);
    // The parents are already written, and the time is valid by now, so the lines do not ask the
    // server again.
    for (const double refNo : refNos)
        for (const QString& lines : lineTables)
            copyRows(db, lines, linesWhere, QString(), kind, refNo, QString(), at);

    // This has to follow the copy, which reads the old REVACIK. If the row holds A and the new
    // note is B, the copy's LOGACIK gets A and TEKLIF is then set to B.
    if (quotation && kind == QLatin1String("R"))
        db.tryExec(QStringLiteral("update TEKLIF set REVACIK=:REVACIK,MALIYETREV='E' where ") + where,
                   {{QStringLiteral("REVACIK"), note}});
    // True says the table is marked, even if no row matched.
    return true;
}

} // namespace

void u4LogBilgiEkle(const QString& Dosya, const QString& Tip, const QString& XWhere, const QString& XSet,
                    const QString& Bilgi)
{
    if (Dosya.trimmed().isEmpty()) return;
    Database& db = dbDeri().connection();
    Transaction tx(db);
    const double id = u4NumaraAlBag(QStringLiteral("LOGID"), QStringLiteral("LOGBILGI"), QStringLiteral("LOGID"), db);
    // Read once, so date and time belong to the same instant; the fraction of a second is dropped
    // below, so 14:05:09.730 becomes 14:05:09.
    const QDateTime now = QDateTime::currentDateTime();
    db.exec(QStringLiteral("INSERT INTO LOGBILGI\n(LOGID,TARIH,DOSYA,KULNO,XWHERE,XSET,BILGI,TIP)\n VALUES \n"
                           "(:LOGID,:TARIH,:DOSYA,:KULNO,:XWHERE,:XSET,:BILGI,:TIP)"),
            {{QStringLiteral("LOGID"), id},
             {QStringLiteral("TARIH"), QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))},
             {QStringLiteral("DOSYA"), Dosya},
             {QStringLiteral("KULNO"), session().KullaniciKodu},
             {QStringLiteral("XWHERE"), XWhere},
             {QStringLiteral("XSET"), XSet},
             {QStringLiteral("BILGI"), Bilgi},
             {QStringLiteral("TIP"), Tip}});
    tx.commit();
}

// The caller's note changes only when the answer is yes. Blankness is tested on a trimmed copy, so
// the text keeps the spaces typed around it.
bool askRevisionNote(QString& note)
{
    QString value;
    if (!dialogHost().input(QStringLiteral("Revizyon Açıklaması"), QStringLiteral("Revizyon açıklaması giriniz"), value,
                            false))
        return false;
    if (value.trimmed().isEmpty()) return false;
    note = value;
    return true;
}

bool writeRevisionCopies(Database& db, const QString& Dosya, const QString& Where, const QString& IliskiWhere,
                         const QString& LogTip, double UstRefNo, const QString& note)
{
    Transaction tx(db);
    const bool written = copyRows(db, Dosya, Where, IliskiWhere, LogTip, UstRefNo, note);
    tx.commit();
    return written;
}

bool u4LogKaydetBag(const QString& Dosya, const QString& Where, const QString& IliskiWhere, const QString& LogTip,
                    double UstRefNo, bool RevizyonSor, Database& Connection)
{
    // copyRows checks the mark again, but testing it here spares the user a question whose answer
    // would not be used.
    if (!marked(Connection, Dosya)) return false;
    QString note;
    if (RevizyonSor && !askRevisionNote(note)) return false;
    return writeRevisionCopies(Connection, Dosya, Where, IliskiWhere, LogTip, UstRefNo, note);
}

bool u4LogKaydet(const QString& Dosya, const QString& Where, const QString& IliskiWhere, const QString& LogTip,
                 double UstRefNo, bool RevizyonSor)
{
    return u4LogKaydetBag(Dosya, Where, IliskiWhere, LogTip, UstRefNo, RevizyonSor, dbDeri().connection());
}

} // namespace vx
