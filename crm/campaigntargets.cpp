/*
 * Builds and maintains a campaign's target list in PAZPRJH and reads from it whom to contact.
 * buildCampaignTargets turns the criteria into one INSERT ... SELECT over KART, with
 * accountConditions supplying the WHERE part, and runs it under a lock and in a transaction. Later
 * steps mark rows through SEC, and openCampaignRecipients loads the cards of those marked "E".
 * recipientLists then splits the loaded rows into codes, names and numbers or addresses for one
 * channel. The campaign's own record in PAZPRJM is checked, read and deleted here too.
 */
#include "crm/campaigntargets.h"

#include "core/dataset/dbdataset.h"
#include "core/db/databaselock.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/queryfilter.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/anketproje.h"
#include "fieldteams/boundrange.h"

#include <QDateTime>

namespace vx {

namespace {

// Shows the message and throws, so the code after a call never runs. SilentAbort stands for a
// refusal the user has already been told about.
[[noreturn]] void refuse(const QString& text)
{
    u4Uyari(text);
    throw SilentAbort();
}

// The statement must name its parameter :V and select the column it compares. A row found then
// cannot yield NULL, so NULL means that there is no such row.
bool exists(Database& db, const QString& sql, const QString& value)
{
    return !db.scalar(sql, {{QStringLiteral("V"), value}}).isNull();
}

QString text(const DataSet& d, const char* field)
{
    // A field the data set lacks reads as blank, so the checks that skip blanks skip it too.
    const Field* f = d.FindField(QLatin1String(field));
    return f ? f->asString().trimmed() : QString();
}

// The account's conditions on KART (unaliased, so they hold inside a sub-select too).
QueryFilter accountConditions(Database& db, const CampaignCriteria& c, const QDate& sessionDate)
{
    QueryFilter f;
    const auto range = [&](const char* column, const char* param, const QString& from, const QString& to) {
        boundRange(f, QLatin1String(column), QLatin1String(param), from, to, BlankUpper::Highest);
    };
    range("KODU", "KODU", c.kodu1, c.kodu2);
    range("SEMT", "SEMT", c.semt1, c.semt2);
    range("SEHIR", "SEHIR", c.sehir1, c.sehir2);
    // KODU alone means the sub-select's own table, so the account has to be written KART.KODU. An
    // account without a sector row yields NULL and drops out.
    if (!c.sektor.trimmed().isEmpty())
        f.add(QStringLiteral(":SEKTORTIP11 = (SELECT SEKTORKOD FROM KARTSEKTOR WHERE KODU=KART.KODU LIMIT 1)"),
              {{QStringLiteral("SEKTORTIP11"), c.sektor.trimmed()}});
    if (!c.urun.trimmed().isEmpty())
        f.add(QStringLiteral(":PURUNKOD = (SELECT PURUNKOD FROM KARTPAZURUN WHERE KODU=KART.KODU LIMIT 1)"),
              {{QStringLiteral("PURUNKOD"), c.urun.trimmed()}});
    range("OZELKODP1", "OZELKODP1", c.ozel11, c.ozel12);
    range("OZELKODP2", "OZELKODP2", c.ozel21, c.ozel22);
    range("OZELKODP3", "OZELKODP3", c.ozel31, c.ozel32);
    range("GRKOD2", "GRKOD2", c.grkod21, c.grkod22);
    range("GRKOD3", "GRKOD3", c.grkod31, c.grkod32);
    range("TEMSILCI", "TEMSILCI", c.temsilci1, c.temsilci2);
    range("DURUM", "DURUM", c.durum1, c.durum2);
    // At least one kind must be chosen, otherwise the condition becomes "CKP IN ()", which is not
    // valid SQL. buildCampaignTargets refuses that case first; a direct caller of
    // campaignTargetStatement has to see to it.
    QStringList kinds;
    if (c.aday) kinds << QStringLiteral("'P'");
    if (c.cari) kinds << QStringLiteral("'K'");
    if (c.bayi) kinds << QStringLiteral("'B'");
    if (c.kisiler) kinds << QStringLiteral("'Y'");
    f.add(QStringLiteral("CKP IN (%1)").arg(kinds.join(u',')));
    // The three free conditions get parameter names of their own, so the same field may be used in
    // more than one.
    const FreeConditionBuilder free(db, QStringLiteral("KART"));
    free.add(f, c.musteri1, QStringLiteral("SERBEST1"));
    free.add(f, c.musteri2, QStringLiteral("SERBEST2"));
    free.add(f, c.yetkili, QStringLiteral("SERBEST3"));
    // "No activity at all" takes precedence: the age limit is then not looked at. A sure of 0 or
    // less adds no age condition either.
    if (c.hicAktiviteYok) {
        f.add(QStringLiteral("NOT EXISTS (SELECT 1 FROM GORUSMELER WHERE KODU=KART.KODU)"));
    } else if (c.sure > 0) {
        // Finds the account's latest activity and keeps the account if that lies before the limit.
        // Without any activity the date counts as 1 January 1900, so an account never contacted is
        // included.
        QString sub = QStringLiteral("COALESCE((SELECT MAX(TARIH) FROM GORUSMELER WHERE KODU=KART.KODU");
        Params p{{QStringLiteral("XILK"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))}};
        // The contact channel and the activity narrow which activities count. An account phoned
        // yesterday still qualifies for a given channel if its last activity through that channel
        // is old enough.
        if (!c.irtibat.trimmed().isEmpty()) {
            sub += QStringLiteral(" AND HANGI_YOLLA=:XHANGI_YOLLA");
            p.emplace_back(QStringLiteral("XHANGI_YOLLA"), c.irtibat.trimmed());
        }
        if (!c.aktivite.trimmed().isEmpty()) {
            sub += QStringLiteral(" AND AKTIVITE=:XAKTIVITE");
            p.emplace_back(QStringLiteral("XAKTIVITE"), c.aktivite.trimmed());
        }
        sub += QStringLiteral("), :XILK) < :XTARIH");
        // The limit is midnight at the start of the day and the comparison is strict: with a limit
        // of 1 April, a last activity on 31 March qualifies and one on 1 April does not.
        p.emplace_back(QStringLiteral("XTARIH"), QDateTime(anketYasSiniri(sessionDate, c.sure, c.birim), QTime(0, 0)));
        f.add(sub, p);
    }
    return f;
}

} // namespace

CampaignHeader readCampaignByName(Database& db, const QString& name)
{
    CampaignHeader h;
    Query q(db, QStringLiteral("SELECT PAZPRJMNO, PROJEADI, AKTIVITE, YETKIKODU, AKTIFKOD FROM PAZPRJM WHERE PROJEADI=:PROJEADI"));
    q.bind(QStringLiteral("PROJEADI"), name);
    q.exec();
    // No campaign of that name returns the header as constructed. The value indexes below follow
    // the order of the SELECT list.
    if (!q.next()) return h;
    h.no = q.value(0).toDouble();
    h.adi = q.value(1).toString();
    h.aktivite = q.value(2).toString();
    h.yetkiKodu = q.value(3).toString();
    h.aktifKod = q.value(4).toString();
    return h;
}

// Stops at the first failed check by throwing; returning normally means the header passed. Blank
// codes are accepted, as only filled ones are looked up.
void checkCampaignHeader(Database& db, const DataSet& header, bool isNew)
{
    const QString ad = text(header, "PROJEADI");
    // Only a new campaign is checked for its name, since a stored one would find itself.
    if (isNew && exists(db, QStringLiteral("SELECT PROJEADI FROM PAZPRJM WHERE PROJEADI=:V"), ad))
        refuse(ad + QStringLiteral(" Kampanya kayıtlıdır."));
    // The user's right to the code is tested first; whether the code is registered at all follows
    // at the end.
    const QString yetki = text(header, "YETKIKODU");
    if (!yetki.isEmpty() && !u4YetkiKontrol(yetki, true)) throw SilentAbort();
    // The family is a constant from the calls below and goes into the SQL text, while the typed
    // value is bound.
    const auto code = [&](const char* field, const char* family, const char* message) {
        const QString v = text(header, field);
        if (v.isEmpty()) return;
        if (!exists(db, QStringLiteral("SELECT OKOD FROM OKOD WHERE FALAN='%1' AND OKOD=:V").arg(QLatin1String(family)), v))
            refuse(QString::fromUtf8(message));
    };
    code("KTIPI", "KAMPANYATIP", "Kampanya Tipi Bulunamadı");
    code("AKTIVITE", "AKTIVITE", "Aktivite Bulunamadı");
    if (const QString p = text(header, "KSORUMLU");
        !p.isEmpty() && !exists(db, QStringLiteral("SELECT PKODU FROM PERS WHERE PKODU=:V"), p))
        refuse(QStringLiteral("Kampanya Sorumlusu Bulunamadı"));
    if (const QString k = text(header, "AKTIFKOD");
        !k.isEmpty() && !exists(db, QStringLiteral("SELECT KODU FROM KART WHERE KODU=:V"), k))
        refuse(QStringLiteral("Aktif Kod Bulunamadı"));
    code("YETKIKODU", "YETKIKODU", "Yetki Kodu Kayıtlı Değil");
}

// Composes the INSERT without running it. Without a contact condition the matching accounts
// themselves are added. With one, their contact persons are: the outer KART is aliased Y, so
// KART.KODU in the conditions still means the account in the inner select.
TargetStatement campaignTargetStatement(Database& db, double campaignNo, const CampaignCriteria& c,
                                        const QDate& sessionDate)
{
    TargetStatement t;
    const QueryFilter f = accountConditions(db, c, sessionDate);
    t.contacts = !c.yetkili.value.trimmed().isEmpty();
    t.params = f.params;
    t.params.emplace_back(QStringLiteral("PAZPRJMNO"), campaignNo);
    // The number stands alone in the SELECT list, where no column gives the parameter a type, so
    // typedParam writes it. The same parameter is used again in the NOT EXISTS.
    const QString no = db.dialect().typedParam(QStringLiteral(":PAZPRJMNO"), u'F');
    // USTKODU holds the parent's code, or the card's own when it has none: C2 under C1 is stored
    // as (C2, C1), and C1 as (C1, C1). campaignRecipientsSql sorts by it to keep a firm's cards
    // together. The number is filled in before f.sql is appended, so arg does not scan the
    // conditions for markers.
    if (!t.contacts) {
        // Accounts listed already are not added again (the list's key is campaign and code).
        t.sql = QStringLiteral("INSERT INTO PAZPRJH (PAZPRJMNO,KODU,USTKODU) "
                               "SELECT %1,KODU,(CASE WHEN COALESCE(USTKODU,'')<>'' THEN USTKODU ELSE KODU END) "
                               "FROM KART WHERE NOT EXISTS (SELECT 1 FROM PAZPRJH H WHERE H.PAZPRJMNO=:PAZPRJMNO "
                               "AND H.KODU=KART.KODU)")
                    .arg(no) +
                f.sql;
        return t;
    }
    // The contact persons of the matching accounts; those listed already are skipped too.
    t.sql = QStringLiteral("INSERT INTO PAZPRJH (PAZPRJMNO,KODU,USTKODU) "
                           "SELECT %1,Y.KODU,Y.USTKODU FROM KART Y "
                           "WHERE Y.USTKODU IN (SELECT KODU FROM KART WHERE 1=1")
                .arg(no) +
            f.sql +
            QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM PAZPRJH H WHERE H.PAZPRJMNO=:PAZPRJMNO AND H.KODU=Y.KODU)");
    return t;
}

int buildCampaignTargets(Database& db, double campaignNo, const CampaignCriteria& c, bool deleteList,
                         const QDate& sessionDate)
{
    if (!c.aday && !c.cari && !c.bayi && !c.kisiler) refuse(QStringLiteral("Müşteri grubu seçiniz"));
    // Composed before the lock is taken, which keeps the time others wait short.
    const TargetStatement t = campaignTargetStatement(db, campaignNo, c, sessionDate);
    // Two builds of one campaign take turns: the later one sees the rows the first added.
    DatabaseLock lock(db, QStringLiteral("PAZPRJM.") + QString::number(campaignNo, 'f', 0));
    // The lock's name needs the number in plain digits. QString::number's default format would
    // turn 1234567 into 1.23457e+06, a name that neighbouring campaigns would share.
    if (!lock.acquire())
        refuse(QStringLiteral("Kampanya listesi başka bir kullanıcı tarafından oluşturuluyor, tekrar deneyiniz."));
    // Declared after the lock and therefore ended before it: the next build starts only once these
    // rows are committed.
    Transaction tr(db);
    // Clearing and filling share the transaction, so a failed insert does not cost the old list.
    // The SEC marks go with the deleted rows.
    if (deleteList)
        db.exec(QStringLiteral("DELETE FROM PAZPRJH WHERE PAZPRJMNO=:PAZPRJMNO"), {{QStringLiteral("PAZPRJMNO"), campaignNo}});
    // Counts only rows really inserted: if 100 accounts match and 30 are listed already, the
    // result is 70, or 100 when the list was cleared first.
    const int added = db.exec(t.sql, t.params);
    tr.commit();
    return added;
}

void cancelCampaign(Database& db, double campaignNo)
{
    const Params p{{QStringLiteral("PAZPRJMNO"), campaignNo}};
    // The list and its campaign go together or not at all, so no target rows stay behind without
    // their campaign.
    Transaction tr(db);
    db.exec(QStringLiteral("DELETE FROM PAZPRJH WHERE PAZPRJMNO=:PAZPRJMNO"), p);
    db.exec(QStringLiteral("DELETE FROM PAZPRJM WHERE PAZPRJMNO=:PAZPRJMNO"), p);
    tr.commit();
}

// Sets the mark on the campaign's whole list at once. Only "E" makes a row a recipient, see
// campaignRecipientsParams.
void setAllTargets(Database& db, double campaignNo, const QString& sec)
{
    db.exec(QStringLiteral("UPDATE PAZPRJH SET SEC=:SEC WHERE PAZPRJMNO=:PAZPRJMNO"),
            {{QStringLiteral("SEC"), sec}, {QStringLiteral("PAZPRJMNO"), campaignNo}});
}

// Adds one card by its code, without applying the campaign's criteria. The result is false for a
// missing number or code, for a code not in KART and for a card already listed.
bool addCampaignTarget(Database& db, double campaignNo, const QString& kodu)
{
    if (campaignNo == 0 || kodu.trimmed().isEmpty()) return false;
    return db.exec(QStringLiteral("INSERT INTO PAZPRJH (PAZPRJMNO,KODU,USTKODU) "
                                  "SELECT %1,KODU,(CASE WHEN COALESCE(USTKODU,'')<>'' THEN USTKODU ELSE KODU END) "
                                  "FROM KART WHERE KODU=:KODU AND NOT EXISTS (SELECT 1 FROM PAZPRJH H "
                                  "WHERE H.PAZPRJMNO=:PAZPRJMNO AND H.KODU=KART.KODU)")
                       .arg(db.dialect().typedParam(QStringLiteral(":PAZPRJMNO"), u'F')),
                   {{QStringLiteral("PAZPRJMNO"), campaignNo}, {QStringLiteral("KODU"), kodu}}) > 0;
}

// Writes this one column and leaves the rest of the campaign's record alone; readCampaignByName
// returns it as aktifKod.
void storeActiveTarget(Database& db, double campaignNo, const QString& kodu)
{
    db.exec(QStringLiteral("UPDATE PAZPRJM SET AKTIFKOD=:AKTIFKOD WHERE PAZPRJMNO=:PAZPRJMNO"),
            {{QStringLiteral("AKTIFKOD"), kodu}, {QStringLiteral("PAZPRJMNO"), campaignNo}});
}

// Returns the cards of the marked targets. With contacts, a card whose USTKODU is a target comes
// too: target C1 brings C1 itself and contact Y1 filed under it. XYETKILIFIRMA is the parent's
// name and NULL for a card without a parent.
QString campaignRecipientsSql(bool withContacts)
{
    // A card with a restriction for the campaign's activity is never contacted: the target
    // (and with it its contacts) and a contact restricted on its own.
    return QStringLiteral("SELECT K.*, (SELECT FIRMA FROM KART X WHERE X.KODU=K.USTKODU) AS XYETKILIFIRMA "
                          "FROM PAZPRJH P, KART K WHERE P.PAZPRJMNO=:PAZPRJMNO AND P.SEC=:SEC AND ") +
           (withContacts ? QStringLiteral("(P.KODU=K.KODU OR P.KODU=K.USTKODU)") : QStringLiteral("P.KODU=K.KODU")) +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM GORUSMEKISIT G WHERE G.KODU=P.KODU AND G.AKTIVITE=:AKTIVITE)"
                          " AND NOT EXISTS (SELECT 1 FROM GORUSMEKISIT G WHERE G.KODU=K.KODU AND G.AKTIVITE=:AKTIVITE)"
                          " ORDER BY P.USTKODU, K.KODU");
}

Params campaignRecipientsParams(double campaignNo, const QString& aktivite)
{
    // The names must match those in campaignRecipientsSql; a parameter added there has to be
    // supplied here.
    return {{QStringLiteral("PAZPRJMNO"), campaignNo}, {QStringLiteral("SEC"), QStringLiteral("E")},
            {QStringLiteral("AKTIVITE"), aktivite}};
}

void openCampaignRecipients(QueryDataSet& rows, double campaignNo, const QString& aktivite, bool withContacts)
{
    // The data set may still be open from an earlier campaign, so it is closed before its
    // statement and parameters change. ChunkSize too is set before Open.
    rows.Close();
    rows.SQL = campaignRecipientsSql(withContacts);
    rows.Parameters = campaignRecipientsParams(campaignNo, aktivite);
    rows.ChunkSize = 50000;
    rows.Open();
}

// Fills three parallel lists: the same index in each is one recipient. Kind F takes the fax, S the
// mobile number and M the e-mail addresses; any other letter gives empty lists.
RecipientLists recipientLists(DataSet& rows, QChar kind)
{
    RecipientLists out;
    const auto value = [&](int row, const char* field) {
        const Field* f = rows.FindField(QLatin1String(field));
        return f ? rows.rowValue(row, f->index()).toString().trimmed() : QString();
    };
    // The lists grow only here and by one entry each, which keeps their indexes aligned.
    const auto add = [&](int row, const QString& to) {
        out.kodlar << value(row, "KODU");
        out.adlar << value(row, "FIRMA");
        out.numaralar << to;
    };
    const int n = rows.RecordCount();
    for (int r = 0; r < n; ++r) {
        // Cards without a number are left out, and so are those whose FAXMANUEL is "E".
        if (kind == u'F') {
            if (const QString fax = value(r, "FAX"); !fax.isEmpty() && value(r, "FAXMANUEL") != QStringLiteral("E"))
                add(r, fax);
        } else if (kind == u'S') {
            if (const QString tel = value(r, "CEPTEL"); !tel.isEmpty()) add(r, tel);
        } else if (kind == u'M') {
            // A card with both addresses filled gives two entries, its code and name repeated for
            // the second.
            for (const char* m : {"EMAIL", "EMAIL2"})
                if (const QString a = value(r, m); !a.isEmpty()) add(r, a);
        }
    }
    return out;
}

} // namespace vx
