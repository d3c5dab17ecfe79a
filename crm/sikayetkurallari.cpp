/*
 * Builds ticket numbers, reads a complaint's latest state, deletes complaints and composes the
 * mail for an escalation, all with SQL on the database the caller passes in. deleteComplaint is
 * the complete path: it reads the row, takes the record lock, checks the period and only then
 * opens the transaction in which deleteComplaintParts and the last delete run.
 * deleteComplaintParts opens no transaction itself, so a caller that uses it directly must already
 * have one.
 */
#include "crm/sikayetkurallari.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4kilit.h"
#include "core/u4log.h"

#include <QScopeGuard>

namespace vx {

namespace {

// Keys travel as doubles. The detour through qint64 drops the fraction and avoids exponent form:
// 1234567.0 gives "1234567", where QString::number on the double would give "1.23457e+06".
QString numberText(double v)
{
    return QString::number(qint64(v));
}

} // namespace

// For 5 March 2024, 14:07:09 and the code " A1 " the result is "05032024-14:07:09-A1".
QString ticketNumber(const QDateTime& at, const QString& persCode)
{
    return at.toString(QStringLiteral("ddMMyyyy-HH:mm:ss")) + u'-' + persCode.trimmed();
}

QString uniqueTicketNumber(Database& db, const QString& table, const QString& keyField, const QString& number,
                           double key)
{
    const QString suffix = u'-' + numberText(key);
    // A number that already ends in its own key comes back unchanged, so a second call does not
    // lengthen it: with key 57, "X-57" stays "X-57".
    if (number.endsWith(suffix)) return number;
    // The row's own key is left out of the count, so saving a row again does not find itself and
    // take a suffix.
    const int taken = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EVRAKNO = :EVRAKNO AND %2 <> :KEY")
                                    .arg(table, keyField),
                                {{QStringLiteral("EVRAKNO"), number}, {QStringLiteral("KEY"), key}})
                          .toInt();
    return taken > 0 ? number + suffix : number;
}

TicketState latestTicketState(Database& db, double refno)
{
    Query q(db, QStringLiteral("SELECT SONDURUM, SONDURUMDET FROM SIKESKDURUMVIEW WHERE SKREFNO = :SKREFNO"));
    q.bind(QStringLiteral("SKREFNO"), refno);
    q.exec();
    if (!q.next()) return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

void deleteComplaintParts(Database& db, double refno, const QString& kodu, const QVariant& tarih,
                          const QString& sikayet)
{
    // The notes table is optional, so it is looked for first. Notes hang on a text key: complaint
    // 57 has its notes under "SK~57".
    if (db.tableExists(QStringLiteral("NOTYAZ")))
        db.exec(QStringLiteral("delete from NOTYAZ where YAZIKODU=:YAZIKODU"),
                {{QStringLiteral("YAZIKODU"), QStringLiteral("SK~") + numberText(refno)}});
    db.exec(QStringLiteral("delete from SIKAYETESK where SKREFNO=:SKREFNO"), {{QStringLiteral("SKREFNO"), refno}});
    const QString when = tarih.isNull() ? QString()
                                        : tarih.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    u4LogBilgiEkle(QStringLiteral("SIKAYET"), QStringLiteral("D"), QStringLiteral("OLDREFNO=") + numberText(refno),
                   QString(),
                   QStringLiteral("M.Kodu: ") + kodu + QStringLiteral(",Tarih: ") + when + QStringLiteral(",Şikayet: ")
                       + sikayet);
}

bool deleteComplaint(Database& db, double refno)
{
    QString kodu, sikayet;
    QVariant tarih;
    {
        // Account, date and text are read before anything is deleted, because the audit row needs
        // them afterwards.
        Query q(db, QStringLiteral("SELECT KODU, TARIH, SIKAYET FROM SIKAYET WHERE REFNO = :REFNO"));
        q.bind(QStringLiteral("REFNO"), refno);
        q.exec();
        if (!q.next()) return true; // gone already
        kodu = q.value(0).toString();
        sikayet = q.value(2).toString();
        if (!q.value(1).isNull()) {
            const QVariant v = q.value(1);
            // The date may arrive as a date value or as text; both end up as a date here, and a
            // null leaves tarih null.
            tarih = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
        }
    }

    // The lock functions take a data set and its key fields, so a one-row set in memory carries
    // the REFNO.
    DataSet key;
    key.addField(QStringLiteral("REFNO"), u'F');
    key.Open();
    key.Append();
    key.FieldByName(QStringLiteral("REFNO")).setValue(refno);
    key.Post();
    const QStringList keyFields{QStringLiteral("REFNO")};
    if (!u4KayitKilitle(QStringLiteral("SIKAYET"), key, keyFields)) return false;
    // Created only once the lock is held, so it releases the lock on a refused period, an
    // exception or success. The transaction is declared later and destroyed earlier, so it has
    // ended before the lock opens.
    const auto unlock = qScopeGuard([&] { u4KilitAc(QStringLiteral("SIKAYET"), key, keyFields); });
    if (!tarih.isNull() && !u4DonemKontrol(tarih.toDateTime())) return false;

    Transaction t(db);
    deleteComplaintParts(db, refno, kodu, tarih, sikayet);
    db.exec(QStringLiteral("delete from SIKAYET where REFNO=:REFNO"), {{QStringLiteral("REFNO"), refno}});
    t.commit();
    return true;
}

EscalationMail escalationMail(Database& db, const QString& userCode, const QString& eskEdilen, const QString& mailCc,
                              const QString& eskEvrakNo, const QString& kodu, const QString& aciklama, double skRefNo)
{
    EscalationMail m;
    m.gonderen = db.scalar(QStringLiteral("select EMAIL from KULLAN where KNO=:KNO"), {{QStringLiteral("KNO"), userCode}})
                     .toString();
    const QString firma =
        db.scalar(QStringLiteral("select FIRMA from KART where KODU=:KODU"), {{QStringLiteral("KODU"), kodu}}).toString();
    const QString email = db.scalar(QStringLiteral("select EMAIL1 from PERS where PKODU=:PKODU"),
                                    {{QStringLiteral("PKODU"), eskEdilen}})
                              .toString();
    // The three lists run in parallel: index i is one recipient's account, firm name and address.
    // Blank addresses are skipped, so with neither address filled in the lists stay empty.
    for (const QString& adres : {email, mailCc}) {
        if (adres.trimmed().isEmpty()) continue;
        m.kodlar << kodu;
        m.adlar << firma;
        m.adresler << adres;
    }
    const QString ticket = db.scalar(QStringLiteral("select EVRAKNO from SIKAYET where REFNO=:REFNO"),
                                     {{QStringLiteral("REFNO"), skRefNo}})
                               .toString();
    // The subject takes only the first 30 characters of the description; the body carries it
    // whole.
    m.konu = QStringLiteral("(Eskalasyon No: ") + eskEvrakNo + QStringLiteral(") ") + kodu.trimmed() + u' '
             + aciklama.left(30);
    m.govde = QStringLiteral("Ticket No: ") + ticket + QStringLiteral("\r\nEskalasyon No: ") + eskEvrakNo
              + QStringLiteral("\r\n\r\n") + aciklama;
    return m;
}

} // namespace vx
