#pragma once
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"

#include <QDateTime>
#include <QString>

namespace vx {

class Database;

// The statements of the customer service card and of its serial window, all bound by KODU
// (the serial window's lists by SERINO). A list that follows one system is bound by FSISNO too.

// The account.
QString carikartserKartSQL();
// The customer's systems with the brand, product and sub-code of their stock card and GARANTI
// ("E" while GBITTAR is after JBUGUN, the working date; "H" otherwise), by system number.
QString carikartserTekniktSQL();
// The customer's slips with the account name, XGNUM1 (the first positive reading of the slip's
// system on its GTARIH) and XUKODUT (the product of its system), in the order given.
QString carikartserArzSQL(const QString& siralama, bool sistemFiltresi);
// The life-limited parts of the customer with their system card's other columns and DEGIS
// ("X" on a due part); only the due ones when `degisecek`.
QString carikartserOtakipSQL(Database& db, bool degisecek, bool sistemFiltresi);
QString carikartserSikayetSQL();

// The serial window: its system (KODU, SISNO), every account with a system of the serial (once
// per such system) and every slip of those systems.
QString seriNoTekniktSQL();
QString seriNoKartSQL();
QString seriNoArzSQL(const QString& siralama);

// The order of a slip list: a column of ARZ and its direction, "GTARIH desc" at the start.
struct ArzSiralama {
    QString Kolon = QStringLiteral("GTARIH");
    QString Yon = QStringLiteral("desc");

    // A click on a column's title: the same column turns round, another one starts ascending.
    // Only a column of the slip table orders (checked against the dictionary); false otherwise.
    bool baslikTikla(Database& db, const QString& kolon);
    // The ORDER BY items for the slip table under `alias` (may be empty): NULLs first when
    // ascending on both engines, then the slip number the same way round.
    QString orderBy(const QString& alias) const;
};

// A filter text of a list as the card keeps it: "SISNO=" + the quoted number, or empty.
QString sistemFiltresi(Database& db, bool isaretli, const QString& sisno);

// Copies the fields of `kaynak` into the empty memory set `hedef`, then its rows (all, or the
// one of `tekSatir`, from 0); the memory set is open on its first row.
void bellegeKopyala(const DataSet& kaynak, DataSet& hedef, int tekSatir = -1);
// The systems of the report: as bellegeKopyala with the warranty column GAR after them.
void raporSistemleri(const DataSet& teknikt, DataSet& tmpteknikt, int tekSatir, const QDateTime& bugun);
// The warranty column of the report: "H" for a system whose GBITTAR is before `bugun` (or
// empty), "E" otherwise.
QString raporGaranti(const QVariant& GBITTAR, const QDateTime& bugun);

// The datasets and parameters of the system and service report over its memory sets (made
// by the card), and the report's name and design.
inline const QString kSistemServisRaporu = QStringLiteral("R_SISTEMVESERVISRAPORU");
struct SistemServisRaporu {
    DataSet* kart = nullptr;
    DataSet* notyazcari = nullptr;
    DataSet* tmpteknikt = nullptr;
    DataSet* tmparz = nullptr;
    DataSet* notyazarz = nullptr;
    DataSet* numarator = nullptr;
    bool CariNotlari = true;
    bool ServisNotlari = true;

    RaporYazdirIstegi istek() const;
};
// The PDF's subject and the mail's: the firm name and the report's title.
QString sistemServisPdfKonusu(const QString& firmaAdi);
QString sistemServisMailKonusu(const QString& firmaAdi);

} // namespace vx
