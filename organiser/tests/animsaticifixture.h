/*
 * Seeds a database for the reminder generator and reads back what the generator wrote. The
 * constructor passes table names to the base class and writes no rows, so a derived test calls
 * parametreler and veriler itself before it runs the generator. The two depend on each other: the
 * dates in veriler are placed just inside or just outside the day counts set in parametreler,
 * counted from 15 March 2024. Changing a date, a count or the run date therefore moves rows across
 * their limits. Afterwards uyarilar turns the UYARI rows into sorted text lines that a test can
 * compare as a list.
 */
#pragma once
// A small firm with something due, and something not, for every reminder source, as of
// 15 March 2024 for user "7" (personnel P7, user group SAT).
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/tests/businessfixture.h"

#include <QStringList>

#include <algorithm>

namespace vxtest_uyari {

using vx::testing::day;

// A time of day sits on 30 December 1899, the zero day of OLE dates. Only the time part has
// meaning, so saat(14, 30) must not be read as a real date.
inline QDateTime saat(int h, int m)
{
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

// A date read back from either engine (SQLite gives text, PostgreSQL a date-time).
inline QDateTime tarihOku(const QVariant& v)
{
    // A null becomes an invalid date-time; uyarilar then prints "-" for the time and an empty cell
    // for the date.
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    return vx::parseDateText(v.toString());
}

class AnimsaticiFirmasi : public vx::testing::BusinessTest {
protected:
    // Extra tables are appended to the fixed list, so a derived test can add its own without
    // repeating these.
    explicit AnimsaticiFirmasi(const QStringList& ekTablolar = {})
        : BusinessTest(QStringList{"NOLAR", "UYARI", "KULLAN", "PERS", "KART", "TEKNIKT", "CEKM", "CEKH", "TEKLIF",
                                   "STKFIS", "GORUSMELER", "ROOT_BOLGE", "SIKAYET", "KYSDOF", "ISTAKIP", "KRH",
                                   "EGITIMKH", "EGITIMK", "BTAKIPM", "BTAKIPH"}
                       + ekTablolar)
    {
    }

    // Every switch on, every group SAT, the day counts below.
    void parametreler()
    {
        for (const char* k : {"GARANTIMSG", "BAKIMMSG", "BAKIMSOZMSG", "PDOGHATIRLAT", "KISIDOGMSG", "ESDOGMSG",
                              "EVLILIKMSG", "COCUKDOGMSG", "CEKMSG", "FVADEMSG"})
            param(k, "E");
        // The group keys don't follow one pattern from the switch names (BAKIMSOZ_GRP,
        // FVADEGUN_GRP), so they are spelled out instead of being built from the list above.
        for (const char* k : {"GARANTIMSG_GRP", "BAKIMMSG_GRP", "BAKIMSOZ_GRP", "KISIMSG_GRP", "CEKMSG_GRP",
                              "TEKGECMSG_GRP", "FVADEGUN_GRP", "ROOT_GRP", "KREGECMSG_GRP", "EGTGECGUMSG_GRP"})
            param(k, "SAT");
        // Counted from 15 March, 5 days reach 20 March, 7 reach 22 March and 30 reach 14 April.
        // The rows in veriler are laid around these limits.
        const std::pair<const char*, const char*> gunler[] = {
            {"GARANTIGUN", "5"},   {"BAKIMGUN", "7"},   {"BAKIMSOZGUN", "30"}, {"CEKGUN", "5"},
            {"TEKGECGUN", "3"},    {"TEKTESGUN", "2"},  {"FVADEGUN", "5"},     {"KISIMSG_GUN", "1"},
            {"PKISIMSG_GUN", "2"}, {"ROOT_GUN", "5"},   {"KREGECGUN", "3"},    {"EGTGECGUN", "10"}};
        for (const auto& [k, v] : gunler) param(k, v);
        // Activity 24 in veriler carries the code X, which is none of these three.
        param("AKTYENIKOD", "Y");
        param("AKTBITKOD", "T");
        param("AKTBEKKOD", "B");
    }

    // Takes REFNO 1 and 2 in UYARI, so on an otherwise empty table sonRefNo gives 2 before the
    // generator has run.
    void veriler()
    {
        // Both users are in SAT, so a reminder addressed to that group can fall to either of them.
        insert("KULLAN", {{"KNO", "7"}, {"GRUPKOD", "SAT"}});
        insert("KULLAN", {{"KNO", "8"}, {"GRUPKOD", "SAT"}});
        // Only day and month can match in 2024: P7's birthday is three days after the run date,
        // P8's two, and PKISIMSG_GUN is 2.
        insert("PERS", {{"PKODU", "P7"}, {"KNO", "7"}, {"DTARIH", day(1985, 3, 18)}});
        insert("PERS", {{"PKODU", "P8"}, {"KNO", "8"}, {"DTARIH", day(1990, 3, 17)}});
        // Accounts, contacts and periodic card reminders.
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu Ltd"}, {"TELEFON", "0212 555"}});
        insert("KART", {{"KODU", "K1"}, {"USTKODU", "C1"}, {"DOGTAR", day(1970, 3, 16)}, {"COCUKDOGTAR2", day(2005, 3, 16)}});
        // The spouse's date is tomorrow, as KISIMSG_GUN 1 needs. The contact's own birthday has
        // the same day number in the wrong month, which catches a comparison by day alone.
        insert("KART", {{"KODU", "K2"}, {"USTKODU", "C1"}, {"ESDOGTAR", day(1972, 3, 16)}, {"DOGTAR", day(1972, 4, 16)}});
        insert("KART", {{"KODU", "K3"}, {"DOGTAR", day(1980, 3, 16)}}); // no account: not a contact
        // Ten days from 1 March were up on 11 March, so C5 is due. C6's week from 10 March runs to
        // 17 March and is not. C7's period is long over, but its group is SRV.
        insert("KART", {{"KODU", "C5"}, {"UYARI", "Ziyaret et"}, {"PERIYOD", "G"}, {"PERADET", 10},
                        {"PERBASTAR", day(2024, 3, 1)}, {"GRUPKOD", "SAT"}});
        insert("KART", {{"KODU", "C6"}, {"UYARI", "Hafta dolmadı"}, {"PERIYOD", "H"}, {"PERADET", 1},
                        {"PERBASTAR", day(2024, 3, 10)}, {"GRUPKOD", "SAT"}});
        insert("KART", {{"KODU", "C7"}, {"UYARI", "Başka grup"}, {"PERIYOD", "G"}, {"PERADET", 1},
                        {"PERBASTAR", day(2024, 1, 1)}, {"GRUPKOD", "SRV"}});
        // System cards: warranty ends and a monthly reminder started on 31 January.
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"GBITTAR", day(2024, 3, 18)}});
        // S2 ends six days ahead, one day past GARANTIGUN 5, while S1 ends three days ahead and S3
        // ended yesterday.
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"GBITTAR", day(2024, 3, 21)}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S3"}, {"GBITTAR", day(2024, 3, 14)}});
        // There is no 31 February, so the month step has to cope with a short month; 29 February
        // 2024 is the last day it could land on, still before the run date.
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S9"}, {"UYARI", "Filtre değişimi"}, {"PERIYOD", "A"},
                           {"PERADET", 1}, {"PERBASTAR", day(2024, 1, 31)}, {"GRUPKOD", "SAT"}});
        // Starts on the run date itself, so no full period has passed yet.
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S8"}, {"UYARI", "Bugün başladı"}, {"PERIYOD", "G"},
                           {"PERADET", 1}, {"PERBASTAR", day(2024, 3, 15)}, {"GRUPKOD", "SAT"}});
        // Route regions; B3's first slot is held by user 8.
        insert("ROOT_BOLGE", {{"BOLGEKODU", "B1"}, {"TARIH1", day(2024, 3, 17)}, {"ACIK1", "Kadıköy turu"},
                              {"TARIH2", day(2024, 6, 1)}, {"ACIK2", "Yaz turu"}});
        // 30 April is 46 days ahead, far beyond ROOT_GUN 5. The test with several instances
        // expects both slots of B1 and B3 and none of B2.
        insert("ROOT_BOLGE", {{"BOLGEKODU", "B2"}, {"TARIH1", day(2024, 4, 30)}, {"ACIK1", "Nisan"}});
        insert("ROOT_BOLGE", {{"BOLGEKODU", "B3"}, {"TARIH1", day(2024, 3, 10)}, {"ACIK1", "Eski"},
                              {"TARIH2", day(2024, 3, 12)}, {"ACIK2", "Ek"}});
        // REFFNO is the slot number within the region. The row is already read (OKUNDU E) and must
        // still keep slot 1 of B3 from being written again.
        insert("UYARI", {{"REFNO", 1}, {"KNO", "8"}, {"GRUP", "SAT"}, {"KODU", "B3"}, {"REFFTUR", "BOLGEKODU"},
                         {"REFFNO", 1}, {"OKUNDU", "E"}, {"TARIH", day(2024, 3, 10)}});
        // Maintenance: M1 plain, M2 postponing with a visit made 10 days late.
        insert("BTAKIPM", {{"BTAKIPMNO", 1}, {"KODU", "C3"}, {"OTELE", "H"}, {"BITTAR", day(2024, 4, 1)}});
        // M1 ends on 1 April, 17 days ahead and inside BAKIMSOZGUN 30; M2 ends next year, outside
        // it.
        insert("BTAKIPM", {{"BTAKIPMNO", 2}, {"KODU", "C4"}, {"OTELE", "E"}, {"OTELEBAS", "E"}, {"OTELESURE", "H"},
                           {"BITTAR", day(2025, 1, 1)}});
        // With BAKIMGUN 7 the limit is 22 March: visit 11 is inside, 12 is overdue, 13 lies beyond
        // the limit and also after M1's end, and 14 is closed.
        insert("BTAKIPH", {{"BTAKIPHNO", 11}, {"BTAKIPMNO", 1}, {"BAKTAR", day(2024, 3, 20)}});
        insert("BTAKIPH", {{"BTAKIPHNO", 12}, {"BTAKIPMNO", 1}, {"BAKTAR", day(2024, 2, 10)}});
        insert("BTAKIPH", {{"BTAKIPHNO", 13}, {"BTAKIPMNO", 1}, {"BAKTAR", day(2024, 4, 30)}});
        insert("BTAKIPH", {{"BTAKIPHNO", 14}, {"BTAKIPMNO", 1}, {"BAKTAR", day(2024, 3, 1)}, {"KAPALI", "E"}});
        insert("BTAKIPH", {{"BTAKIPHNO", 15}, {"BTAKIPMNO", 2}, {"BAKTAR", day(2024, 1, 10)}, {"KAPALI", "E"},
                           {"GITTAR", day(2024, 1, 20)}});
        // As planned, 18 March is inside the 22 March limit. Moved by the 10 days visit 15 was
        // late, it becomes 28 March and falls outside.
        insert("BTAKIPH", {{"BTAKIPHNO", 16}, {"BTAKIPMNO", 2}, {"BAKTAR", day(2024, 3, 18)}});
        // The reminder of the visit closed since: the maintenance source purges it.
        insert("UYARI", {{"REFNO", 2}, {"KNO", "7"}, {"GRUP", "Bakım"}, {"BTAKIPHNO", 14}, {"OKUNDU", "H"},
                         {"TARIH", day(2024, 3, 1)}});
        // Cheques with their latest movement.
        const auto cek = [&](int no, const QDateTime& vade, const char* fircek, double tutar, const char* durum) {
            insert("CEKM", {{"EREFNO", no}, {"VADE", vade}, {"FIRCEK", fircek}, {"TUTARTL", tutar}});
            // Movement numbers are ten times the cheque number, then one more: cheque 2 gets 20
            // and 21. The higher number marks the latest movement, so durum decides the state and
            // the first TA is history.
            insert("CEKH", {{"EHREFNO", no * 10}, {"EREFNO", no}, {"BOREFNO", 0}, {"DURUM", "TA"}});
            insert("CEKH", {{"EHREFNO", no * 10 + 1}, {"EREFNO", no}, {"BOREFNO", 0}, {"DURUM", durum}});
        };
        cek(1, day(2024, 3, 18), "H", 12500, "PO");
        cek(2, day(2024, 3, 19), "E", 3000, "CI");
        cek(3, day(2024, 6, 1), "E", 4000, "CI"); // endorsed, not yet due
        // Same due date as cheque 1, so only its last movement, TA, sets it apart.
        cek(4, day(2024, 3, 18), "H", 5000, "TA"); // collected
        // Quotations: dates under follow-up and a weekly reminder.
        insert("TEKLIF", {{"FISNO", 5}, {"KODU", "C1"}, {"EVRAKNO", "T-001"}, {"TAKIPTE", "E"},
                          {"GECERTAR", day(2024, 3, 17)}, {"TESLIMTAR", day(2024, 3, 30)}, {"UYARI", "Teklifi ara"},
                          {"PERIYOD", "H"}, {"PERADET", 1}, {"PERBASTAR", day(2024, 3, 1)}, {"UYARIGRKOD", "SAT"}});
        // Delivery is one day ahead, inside TEKTESGUN 2. T-001 instead has its validity date near
        // (two days, TEKGECGUN 3), its delivery far off, and a weekly period from 1 March that
        // completes exactly on 15 March.
        insert("TEKLIF", {{"FISNO", 6}, {"KODU", "C1"}, {"EVRAKNO", "T-002"}, {"TAKIPTE", "E"},
                          {"TESLIMTAR", day(2024, 3, 16)}});
        // The validity date is near, but TAKIPTE is H, so the quotation is not followed up.
        insert("TEKLIF", {{"FISNO", 7}, {"KODU", "C1"}, {"EVRAKNO", "T-003"}, {"TAKIPTE", "H"},
                          {"GECERTAR", day(2024, 3, 16)}});
        // Invoices.
        insert("STKFIS", {{"FISNO", 70}, {"FISTURU", "Satış Faturası"}, {"KODU", "C1"}, {"FVADE", day(2024, 3, 19)}});
        // Ten days ahead against FVADEGUN 5, and of another invoice type than 70.
        insert("STKFIS", {{"FISNO", 71}, {"FISTURU", "Alış Faturası"}, {"KODU", "C1"}, {"FVADE", day(2024, 3, 25)}});
        // Activities with appointments.
        const auto aktivite = [&](int no, const QDateTime& tarih, const char* gorusen, const char* islah) {
            insert("GORUSMELER", {{"GORUSNO", no}, {"KODU", "C1"}, {"RTARIH", tarih}, {"RSAAT", saat(14, 30)},
                                  {"RSAAT2", saat(15, 0)}, {"GORUSEN", gorusen}, {"ISLAH", islah},
                                  {"ACIKLAMA", "Sunum"}});
        };
        aktivite(21, day(2024, 3, 16), "P7", "Y");
        // Each of the next three differs from 21 in one thing: 22 in the person, 23 in a date
        // already past, 24 in the code.
        aktivite(22, day(2024, 3, 16), "P8", "Y");
        aktivite(23, day(2024, 3, 10), "P7", "Y");
        aktivite(24, day(2024, 3, 16), "P7", "X");
        // Complaints and corrective actions.
        insert("SIKAYET", {{"REFNO", 31}, {"KODU", "C1"}, {"SIKAYET", "Cihaz ses yapıyor"},
                           {"TERMINTAR", day(2024, 3, 15)}, {"ILGILIPKODU", "P7"}});
        insert("SIKAYET", {{"REFNO", 32}, {"KODU", "C1"}, {"SIKAYET", "Kapandı"}, {"KAPALI", "E"},
                           {"TERMINTAR", day(2024, 3, 1)}, {"ILGILIPKODU", "P7"}});
        // Due one day after the run date, next to 31, which is due on the day itself.
        insert("SIKAYET", {{"REFNO", 33}, {"KODU", "C1"}, {"SIKAYET", "Yarın"}, {"TERMINTAR", day(2024, 3, 16)},
                           {"ILGILIPKODU", "P7"}});
        insert("KYSDOF", {{"REFNO", 41}, {"KODU", "C1"}, {"TERMINTAR", day(2024, 3, 1)}});
        // Overdue like 41 but closed; 43 is open and not yet due.
        insert("KYSDOF", {{"REFNO", 42}, {"KODU", "C2"}, {"TERMINTAR", day(2024, 3, 1)}, {"DOFKAPATILDI", "E"}});
        insert("KYSDOF", {{"REFNO", 43}, {"KODU", "C3"}, {"TERMINTAR", day(2024, 4, 1)}});
        // Loan instalments and training repeats.
        insert("KRH", {{"REFNO", 51}, {"KREDIKODU", "KR1"}, {"VADE", day(2024, 3, 18)}, {"TAKSITTUTARI", 1250.5},
                       {"ODENDI", "H"}});
        // ODENDI is left unset here, the third case beside H and E on the same due date.
        insert("KRH", {{"REFNO", 52}, {"KREDIKODU", "KR1"}, {"VADE", day(2024, 3, 18)}, {"TAKSITTUTARI", 10}});
        insert("KRH", {{"REFNO", 53}, {"KREDIKODU", "KR1"}, {"VADE", day(2024, 3, 18)}, {"TAKSITTUTARI", 10},
                       {"ODENDI", "E"}});
        insert("EGITIMK", {{"FISNO", 1}, {"DERSKODU", "ISG"}, {"EGITIMGECTAR", day(2024, 3, 20)}});
        insert("EGITIMK", {{"FISNO", 2}, {"DERSKODU", "YANGIN"}, {"EGITIMGECTAR", day(2024, 12, 1)}});
        // The expiry date is on the training and the person on this row, so the two are joined by
        // FISNO. 20 March is within EGTGECGUN 10, 1 December is not.
        insert("EGITIMKH", {{"REFNO", 61}, {"FISNO", 1}, {"PKODU", "P7"}});
        insert("EGITIMKH", {{"REFNO", 62}, {"FISNO", 2}, {"PKODU", "P7"}});
        // Task alarms.
        const auto gorev = [&](int no, const char* galan, const char* gveren, const QDateTime& alarm, const char* per,
                               int adet, const char* islah, const char* metni) {
            insert("ISTAKIP", {{"REFNO", no}, {"KODU", "C1"}, {"GOREV", metni}, {"GALAN", galan}, {"GVEREN", gveren},
                               {"ALARMGALAN", "E"}, {"ALARMGVEREN", "E"}, {"ALARMATARIH", alarm}, {"PERIYOD", per},
                               {"PERADET", adet}, {"ISLAH", islah}});
        };
        // P7 is both receiver and giver, with both alarms on, so one task could remind the same
        // person twice.
        gorev(71, "P7", "P7", day(2024, 3, 13), "G", 1, "A", "Teklif hazırla");
        // Every two days from 14 March gives 14 and 16, so the run date is skipped.
        gorev(72, "P7", "P8", day(2024, 3, 14), "G", 2, "A", "İki günde bir");
        // One month from 15 February is exactly the run date, and P7 is here the giver.
        gorev(73, "P8", "P7", day(2024, 2, 15), "A", 1, "B", "Aylık rapor");
        // Dated like 71, so the code K is what marks it as finished.
        gorev(74, "P7", "P8", day(2024, 3, 13), "G", 1, "K", "Bitti");
    }

    // The reminders as "GRUP|ACIKLAMA|TARIH|SAAT|references" lines, references as
    // "COLUMN=value" for the filled ones, sorted in the program (the engines sort Turkish
    // letters differently).
    QStringList uyarilar(const QString& kosul = QStringLiteral("1=1"), const vx::Params& p = {})
    {
        // The condition goes into the SQL as it is and its values through p; 1=1 keeps the WHERE
        // valid when there is none. The code below reads columns by position, so a new column
        // shifts the indexes.
        vx::Query q(db(), QStringLiteral("SELECT GRUP, ACIKLAMA, TARIH, SAAT, OKUNDU, REFFTUR, REFFNO, BTAKIPHNO, KODU, "
                                         "SISNO, EREFNO, FISNO, KULKODU, PKODU, KNO FROM UYARI WHERE ")
                                  + kosul);
        q.bind(p);
        q.exec();
        QStringList out;
        while (q.next()) {
            const QDateTime t = tarihOku(q.value(2));
            const QDateTime s = tarihOku(q.value(3));
            QStringList cells{q.value(0).toString(), q.value(1).toString(), t.date().toString(Qt::ISODate),
                              s.isValid() ? s.time().toString(QStringLiteral("HH:mm")) : QStringLiteral("-")};
            // Unread (H) is the normal state and is left out, which keeps the expected lines
            // short.
            if (q.value(4).toString() != QLatin1String("H")) cells << QStringLiteral("OKUNDU=") + q.value(4).toString();
            for (int i = 5; i < 15; ++i) {
                const QVariant v = q.value(i);
                if (v.isNull() || v.toString().isEmpty()) continue;
                const QString ad = q.columnName(i);
                // REFFNO, BTAKIPHNO, EREFNO and FISNO are printed without decimals, so both
                // engines give the same text. A row for visit 14 with no text and no time reads
                // "Bakım||2024-03-01|-|BTAKIPHNO=14|KNO=7".
                const bool sayi = i == 6 || i == 7 || i == 10 || i == 11;
                cells << ad + u'=' + (sayi ? QString::number(v.toDouble(), 'f', 0) : v.toString());
            }
            out << cells.join(u'|');
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // COALESCE makes an empty table give 0 instead of null.
    double sonRefNo() { return value(QStringLiteral("SELECT COALESCE(MAX(REFNO), 0) FROM UYARI")).toDouble(); }
};

} // namespace vxtest_uyari
