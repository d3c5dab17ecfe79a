#pragma once
#include "core/db/database.h"

#include <QString>

namespace vx {

class DataSet;

// Approval states of an expense line (MASRAFH.MASONAYKOD).
namespace masrafdurum {
inline const QString YeniKayit = QStringLiteral("Yeni Kayıt");
inline const QString OnayBekliyor = QStringLiteral("Onay Bekliyor");
inline const QString Onaylandi = QStringLiteral("Onaylandı");
inline const QString Onaylanmadi = QStringLiteral("Onaylanmadı");
} // namespace masrafdurum

// Who looks at the board: an approver sees every line (or one person's when a person is
// chosen), anybody else his own lines only.
struct MasrafGorunum {
    bool onayci = false;
    QString persKodu;   // the user's own personnel code
    QString secilenPers; // the person box of an approver
};
// The condition of the lines the viewer may see on the table alias, with its bound value.
QString masrafGorunumKosulu(const MasrafGorunum& g, const QString& alias, Params& params);

// The figures of the totals panel, over what the viewer may see.
struct MasrafToplamlari {
    double verilenAvans = 0, iadeAvans = 0, girilenMasraf = 0, onayliMasraf = 0;
    int yeni = 0, bekleyen = 0, onaylanan = 0, reddedilen = 0, tum = 0;
    double netAvans() const { return verilenAvans - iadeAvans; }
    double acikHesap() const { return netAvans() - onayliMasraf; }
};
MasrafToplamlari masrafToplamlari(Database& db, const MasrafGorunum& g);
// A panel amount or count: whole units with thousands separators.
QString masrafPanelMetni(double v);
// Beside the net advances: "(" given "-" returned ")" when there are returns, else empty.
QString avansAyrintisi(const MasrafToplamlari& t);

// The board's list: every MASRAFH column with the person's and the expense code's names and
// the posting links, newest first; `durum` limits it to one state when given.
QString masrafListeSql(const MasrafGorunum& g, const QString& durum, Params& params);

// The workflow steps of the board.
enum class MasrafAdim { Onay, Red, Talep, GeriAl };
// The state a step leads to from `durum`, or the refusal's message in `mesaj`. A line
// posted to cash or to a card takes no step.
struct MasrafGecis {
    QString yeniDurum;
    QString mesaj;
};
MasrafGecis masrafGecisi(MasrafAdim adim, const QString& durum, bool onayci, bool postalanmis);
// One step on the line, in its own transaction with the line held: the state and the
// posting links are read again there. Shows the refusal and answers no; yes when changed.
bool MasrafOnay_Update(Database& db, double refNo, MasrafAdim adim, bool onayci);

// Postings of one approved line, each in its own transaction with the line held and checked
// again, so that two users posting at once make one row or one slip. Zero when the line no
// longer qualifies; database errors reach the caller with nothing of the line written.
// The cash movement through u4KasaHareketEkle on the session's connection; its KREFNO.
int masrafKasaSatiri(double refNo, const QString& kasaKod);
// The credit-card slip (KKM, its KKH instalments, the account's CARIHAR and the card's
// BANKAH rows); the slip's REFNO.
double masrafKKSatiri(Database& db, double refNo);

// What the entry forms check of an expense line, in the order the user meets it. `banka`
// accepts the payment way "Banka", `ozelKod` checks the special code. Shows the message
// and aborts silently on the first failure.
void masrafSatirKontrol(const DataSet& line, bool banka, bool ozelKod);
// A work advance's amount and currency.
void masrafAvansKontrol(const DataSet& avans);
// TUTARTL follows TUTAR in the local currency.
void masrafTutarDegisti(DataSet& d);
// The insert or change stamps of a record.
void masrafDamga(DataSet& d, bool yeni);

} // namespace vx
