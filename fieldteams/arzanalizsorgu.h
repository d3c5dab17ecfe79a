#pragma once
// The statements of the monthly service analysis, the fault analysis and the repeated service
// calls: each result one set-based statement over the slips that have left the dispatch board,
// every value bound.
#include "core/db/database.h"
#include "core/queryfilter.h"
#include "fieldteams/freecondition.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vx {

class DataSet;

// A statement and its values.
struct AnalizSorgusu {
    QString sql;
    Params params;
};

// The filters of the monthly and the fault analysis. A code range is used when either end is
// filled, a blank upper end up to "ZZZZZZZZZZZZZZZ"; a date range from its first day to the end
// of its last, an empty end open.
struct ArzAnalizKriter {
    bool ariza = false;      // the fault analysis; else the monthly one
    bool cihazaGore = false; // "Cihaza Göre": the system's columns too (fault analysis)
    QString kodu1, kodu2;
    QDate btarih1, btarih2, gtarih1, gtarih2;
    QString ozel1a, ozel1b, ozel2a, ozel2b, ozel3a, ozel3b;
    QString takip1, takip2, arzkod1, arzkod2;
    QString durum1, durum2, sistem1, sistem2, urun1, urun2, marka1, marka2, model1, model2;
    QString alankod; // "Cih.Bölge Kodu", one value
    FreeCondition kart1{QStringLiteral("ADRES"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition kart2{QStringLiteral("TELEFON"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition sistem{QStringLiteral("SERINO"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition fis{QStringLiteral("KODU"), QStringLiteral("İÇİNDE"), {}};

    bool kartGerekir() const;
    bool sistemGerekir() const;
};

// The month columns of the monthly analysis, January first.
const QStringList& arzAnalizAyKolonlari();

// The fault analysis (one row a slip) or the monthly counts (one row a state); the board's
// three states (ARTKOD, BEKKOD, BITKOD) never count. A free field outside its list is refused.
AnalizSorgusu arzAnalizSorgusu(Database& db, const ArzAnalizKriter& k);
// Runs it into `d` (fields typed); the number of rows.
int arzAnalizOku(DataSet& d, Database& db, const ArzAnalizKriter& k);

// The filters of the repeated service calls. A range is used when either end is filled, a
// blank end left open.
struct ArzTekrarKriter {
    bool sistemKarti = false; // per installed system; else per customer
    QString kodu1, kodu2;
    QDate gtarih1, gtarih2;
    QString urun1, urun2, marka1, marka2, model1, model2, tekn1, tekn2, sistem1, sistem2, arzkod1, arzkod2;
    QString bolge1, bolge2, semt1, semt2, sehir1, sehir2, durum1, durum2;
    int servisAdedi = 3; // listed when the largest count is above it
    int periyod = 1;     // the window in months
    bool takipKodlari = false;
    QStringList durumlar; // the ticked states (their codes)
    FreeCondition kart1{QStringLiteral("ADRES"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition kart2{QStringLiteral("TELEFON"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition sis{QStringLiteral("SERINO"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition fis1{QStringLiteral("KODU"), QStringLiteral("İÇİNDE"), {}};
    FreeCondition fis2{QStringLiteral("ISLAH"), QStringLiteral("İÇİNDE"), {}};

    bool kartGerekir() const;
    bool sistemGerekir() const;
};

// The checks before a run, in order, each refused with its message: the period (a whole
// number above 0, answered in its plain form), the minimum count (a whole number, 0 or more),
// and with "Takip Kodları" at least one state.
struct ArzTekrarSayilari {
    int periyod = 0;
    int servisAdedi = 0;
};
ArzTekrarSayilari arzTekrarKontrol(const QString& periyod, const QString& servisAdedi, bool takipKodlari,
                                   const QStringList& durumlar);

// The conditions of the slips counted, over the aliases of the slip, its account and its system.
QueryFilter arzTekrarKosulYap(Database& db, const ArzTekrarKriter& k, const QString& arz, const QString& kart,
                              const QString& sistem);

// The customers (or systems) whose largest count of slips within the window from a slip's
// service date (both ends included) is above the minimum, worst first, with the latest
// complaint date. One statement: the window functions find the groups that pass, their counts
// come from a self-join of those groups' slips alone.
AnalizSorgusu arzTekrarSorgusu(Database& db, const ArzTekrarKriter& k);
int arzTekrarOku(DataSet& d, Database& db, const ArzTekrarKriter& k);

// The slips of one customer (and system) for the lower list: `kolonlar` as the layout gives
// them ("*" for all), with the customer's name as XFIRMA, the service-date, technician and
// fault-code ranges and the two slip conditions.
AnalizSorgusu arzTekrarFisleri(Database& db, const ArzTekrarKriter& k, const QString& kolonlar, const QString& kodu,
                               const QString& sisno);
int arzTekrarFisleriOku(DataSet& d, Database& db, const ArzTekrarKriter& k, const QString& kolonlar,
                        const QString& kodu, const QString& sisno);

} // namespace vx
