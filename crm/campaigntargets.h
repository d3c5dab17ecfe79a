#pragma once
// Campaigns without a window: the header's checks, the target list built from account
// criteria, its adjustments, and the recipients of a sending.
#include "accounts/freecondition.h"
#include "core/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vx {

class Database;
class DataSet;
class QueryDataSet;

// The criteria page of a campaign.
struct CampaignCriteria {
    // Ranges (a blank upper end reaches up to "ZZZZZZZZZZZZZZZ").
    QString kodu1, kodu2, semt1, semt2, sehir1, sehir2;
    QString ozel11, ozel12, ozel21, ozel22, ozel31, ozel32;
    QString grkod21, grkod22, grkod31, grkod32, temsilci1, temsilci2, durum1, durum2;
    QString sektor, urun; // one code each
    // "Müş.Grubu": prospects, accounts, dealers, contact persons.
    bool aday = true, cari = false, bayi = false, kisiler = false;
    FreeCondition musteri1, musteri2;
    // A value here builds the list of the contact persons of the matching accounts.
    FreeCondition yetkili;
    // "Aktivite yapılmayan müşteriler": accounts that never had an activity.
    bool hicAktiviteYok = false;
    // Otherwise, with sure > 0: the latest activity (of the channel and code, when given)
    // older than sure "Gün", "Hafta", "Ay" or "Yıl" before the session date.
    int sure = 0;
    QString birim = QStringLiteral("Ay");
    QString irtibat, aktivite;
};

// Header of a campaign found by its name; zero number when there is none.
struct CampaignHeader {
    double no = 0;
    QString adi, aktivite, yetkiKodu, aktifKod;
};
CampaignHeader readCampaignByName(Database& db, const QString& name);

// The checks before a campaign header is saved, in order, each with its message and then
// the silent abort. `isNew`: the record is a new campaign.
void checkCampaignHeader(Database& db, const DataSet& header, bool isNew);

// The statement that builds the targets (account mode or contact mode) and its values.
struct TargetStatement {
    QString sql;
    Params params;
    bool contacts = false;
};
TargetStatement campaignTargetStatement(Database& db, double campaignNo, const CampaignCriteria& c,
                                        const QDate& sessionDate);

// Builds the target list: "Müşteri grubu seçiniz" without a group; else, under the
// campaign's lock, in one transaction, the optional delete of the list and one insert of the
// matching accounts (or their contacts) not listed yet. Returns the rows added.
int buildCampaignTargets(Database& db, double campaignNo, const CampaignCriteria& c, bool deleteList,
                         const QDate& sessionDate);

// Deletes the targets and the header in one transaction; activities stay.
void cancelCampaign(Database& db, double campaignNo);

// Ticks ("E") or unticks (empty) every target.
void setAllTargets(Database& db, double campaignNo, const QString& sec);

// Adds one account (its parent as USTKODU, itself without one); nothing for campaign 0 or
// an account that is listed already. True when a row was added.
bool addCampaignTarget(Database& db, double campaignNo, const QString& kodu);

// The account current on the targets page, kept on the campaign.
void storeActiveTarget(Database& db, double campaignNo, const QString& kodu);

// The ticked targets (with their contacts when `withContacts`), those restricted for the
// campaign's activity left out with their contacts: KART rows with XYETKILIFIRMA.
QString campaignRecipientsSql(bool withContacts);
Params campaignRecipientsParams(double campaignNo, const QString& aktivite);
// Opens them into `rows`, read in one go (a sending takes every row).
void openCampaignRecipients(QueryDataSet& rows, double campaignNo, const QString& aktivite, bool withContacts);

// Code, name and number or address per recipient, for the composers.
struct RecipientLists {
    QStringList kodlar, adlar, numaralar;
};
// kind "M" mail (EMAIL, then EMAIL2), "F" fax (FAX unless FAXMANUEL is "E"), "S" SMS (CEPTEL).
RecipientLists recipientLists(DataSet& rows, QChar kind);

} // namespace vx
