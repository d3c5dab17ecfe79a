#pragma once
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vx {

class DataSet;

// --- Portfolio picker ---------------------------------------------------------------------

// The cards of the portfolio, one row each with the slip that holds its position: "T" every
// card, "S" the cards a slip of the kind may move (`kodu` and `bkodu` the slip's party).
// The statement and its bound values; each card's latest movement is looked up by its key,
// so the rows come in due-date order without reading the movements of every card first.
QString cekKartSorgusu(const QString& KartModu, const QString& tur, const QString& kodu, const QString& bkodu,
                       Params& p);

// The picker's marks, held by the form, not by the rows: the cards on the slip ("X"), the
// ticked ones ("E", with their place in the list, due date and amount) and those ticked and
// then unticked ("H"); any other card is blank.
struct CekSecimi {
    int Sira = 0;
    QDateTime VADE;
    double TUTAR = 0;
};
struct CekIsaretleri {
    QSet<qint64> Slipte;
    QHash<qint64, CekSecimi> Secilen;
    QSet<qint64> Birakilan;
    QString isaret(qint64 erefno) const;
    // The ticked cards in list order.
    QList<qint64> secilenler() const;
};

// The picker's rows, read from the database a chunk at a time as they are shown: the
// statement's columns, OKUNDU the card's mark and CEKDURUM the list name of the position
// slip's kind (both calculated as a row is shown).
class CekKartListesi : public QueryDataSet {
public:
    explicit CekKartListesi(const CekIsaretleri* isaretler = nullptr);

protected:
    void doOpen() override;

private:
    const CekIsaretleri* m_isaretler;
};
// Opens `out` on the cards of the mode and kind (see cekKartSorgusu).
void cekKartlariOku(Database& db, CekKartListesi& out, const QString& KartModu, const QString& tur, const QString& kodu,
                    const QString& bkodu);

// The ticked cards against the slip date.
struct CekSecimOzeti {
    int Adet = 0;
    double Gun = 0; // amount-weighted days, not cut
    double Tutar = 0;
    QDateTime OrtVade; // slip date + days
};
CekSecimOzeti cekSecimOzeti(const CekIsaretleri& i, const QDateTime& BordroTarihi);

// --- Series of cheques --------------------------------------------------------------------

struct CekSeriSatiri {
    QDate VADE;
    QString CEKNO;
};
// The first due date plus 1, 2, ... months (each cut to the month's end, never stepped
// from a cut date); from the second on a whole-number cheque number becomes its value + 1,
// any other text stays.
QList<CekSeriSatiri> cekSerisi(const QDate& IlkVade, int Adet, const QString& CekNo);
// The refusal of the series inputs in the dialog's order; empty when they pass.
QString cekSeriKontrol(double Tutar, int Adet, const QDate& IlkVade);

// --- Lists --------------------------------------------------------------------------------

// "Pozisyonu": the eighteen entries and their status codes (the movement list adds
// "Tamamı", no filter).
struct CekPozisyonu {
    const char* entry;
    QStringList codes;
};
const QList<CekPozisyonu>& cekPozisyonlari();
QStringList cekPozisyonAdlari(bool tamami);
// The codes of an entry by its index; empty for none, "Tamamı" or out of range.
QStringList cekPozisyonKodlari(int index);

// The movement list's text of a slip kind; empty for a kind without one.
QString cekIslemAdi(const QString& tur);

// The conversion error of a "Pörtföy No" that is not a whole number; empty when it is one.
QString cekPortfoyNoHatasi(const QString& text);
// "Pörtföy No" as its whole value; a text that is not a number raises the conversion error.
double cekPortfoyNo(const QString& text);

struct CekListesiSorgu {
    QDate Vade1, Vade2;
    bool FirmaCeki = false; // origin: false "Müşteri çeki" (FIRCEK "H"), true "Firma çeki"
    int Pozisyon = -1;      // index of the entry; -1 none
    QString PortfoyNo;
    QString CekiVeren, CiroEdilen, TakasBanka;
};

// The rows of the cheque list and the totals of the four currencies.
struct CekListesi {
    QStringList Dovizler;          // the four currency codes
    double Toplamlar[4] = {0, 0, 0, 0};
};

// Every card in the due-date range with its latest endorsement, entry and collection slips'
// codes and its latest slip kind, read in one statement; the account and bank filters and
// the totals in memory. `rows` gets the work-table columns.
CekListesi cekListesiHazirla(Database& db, const CekListesiSorgu& s, DataSet& rows);

struct CekHareketSorgu {
    QDate Vade1, Vade2; // both set, else no due-date condition
    bool FirmaCeki = false;
    int Pozisyon = -1; // index; -1 or 18 ("Tamamı") none
    QString PortfoyNo, CariKod, BankaKod;
};
// The movement list's statement: every movement with its card, slip, account and bank.
QString cekHareketSorgusu(const CekHareketSorgu& s, Params& p);

} // namespace vx
