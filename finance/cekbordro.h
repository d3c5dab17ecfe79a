#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

namespace vx {

class Database;

// Who a cheque slip moves its cheques to or from.
enum class CekTaraf { Yok, Cari, Banka };

// One kind of cheque slip: the status its new movements write, its title and its party.
struct CekBordroTuru {
    const char* kind;
    const char* code;
    const char* title;
    CekTaraf party;
};
// The kind "51".."68"; nullptr for any other.
const CekBordroTuru* cekBordroTuru(const QString& kind);
// The party the print layout takes: the account also on "56" and "58", nothing on "63", "66"-"68".
CekTaraf cekBaskiTarafi(const QString& kind);

// +1 or -1: the side of the account and cash postings ("B" below 1, "A" otherwise).
int CariYonu(const QString& kind);
QString cariYonuBA(const QString& kind);

// "Bordro No: <n>, <title> <description>" cut to 255 characters; with `kasa` the prefix
// is "B.No: " and the cut 50.
QString cekHareketAciklamasi(double borefno, const QString& kind, const QString& aciklama, bool kasa);

// One line of a slip: the card's columns and its movement's.
struct CekSatiri {
    double EREFNO = 0;
    double EHREFNO = 0;
    QString DURUM;
    QString BORCLU, BKODU, BANKA, SUBE, HESAPNO, CEKNO;
    double TUTAR = 0;
    QString DOVKOD;
    double TUTARTL = 0;
    double DOVKUR = 0;
    QDateTime VADE;
    QString FIRCEK;
};

struct CekBordro {
    double BOREFNO = 0;
    QString ISLEMTUR;
    QDateTime TARIH;
    QString KODU, BKODU, DOVKOD;
    double TUTAR = 0, TUTARTL = 0;
    int ADET = 0;
    int VADEGUN = 0;
    QDateTime VADETAR;
    QString EVRAK, ACIKLAMA, OZELKOD, MASKOD;
    double PRJNO = 0;
    double CREFNO = 0, BREFNO = 0, KREFNO = 0;
    QVector<CekSatiri> satirlar;
};

// The local amount of a line: a foreign line with a rate takes amount x rate (rounded to
// the amount decimals), a local line its amount; a foreign line without a rate keeps the
// amount typed.
double cekSatirTL(const CekSatiri& s, const QString& yerelDoviz, int ondalik);

// Lines' local amounts and the slip's totals: count, sums, amount-weighted days to the due
// dates cut toward zero (the weighted sum itself on a zero-sum slip), average due date.
void bordroToplamla(CekBordro& b, const QString& yerelDoviz, int ondalik);

// Yes when the card has a movement after the given one (both numbers positive).
bool cekSonrakiHareketVarBag(Database& db, double EHREFNO, double EREFNO);
// Yes when the card has no movement but the given one.
bool cekBaskaHareketYokBag(Database& db, double EHREFNO, double EREFNO);

// The message of a picked cheque that another slip moved since: it is not where this kind
// takes cheques from any more.
QString cekYeriDegistiMesaji(double EREFNO);

// Each picked cheque (a line with a card and no movement yet) held for the transaction and
// its latest position on another slip read again; a cheque no longer where the kind takes
// cheques from is refused with SaveRefused naming it. An existing slip's own movements do
// not count (its save writes them again).
void cekSecilenleriTut(Database& db, const CekBordro& b, bool yeni);

// The writes of a save inside its transaction, before the slip row itself: each picked
// cheque held and its latest position read again (refused with SaveRefused when it is no
// longer one the kind takes), the revision copy of an existing slip, new movement numbers
// and statuses, totals, the slip's movements and cards rewritten, the postings (their
// numbers reused) and AKTAR2 cleared. The slip's numbers and totals come back in `b`.
void cekBordroYaz(Database& db, CekBordro& b, bool yeni, const QString& yerelDoviz, int ondalik);
// After the slip row is written: the insert copy of a new slip and the cards of this
// slip's old and new lines that no movement refers to any more.
void cekBordroYazildi(Database& db, const CekBordro& b, bool yeni, const QList<double>& eskiKartlar);
// The cards a slip holds now (read before a save rewrites its movements).
QList<double> cekBordroKartlari(Database& db, double borefno);

// The writes of a delete inside its transaction, before the slip row goes: a cheque moved
// since refuses (its message, then a silent abort), the revision copy, the postings, the
// cards this slip made, its movements (each other card falls back to its earlier position),
// cards left without a movement, and the operation log with `bilgi`.
void cekBordroSil(Database& db, const CekBordro& b, const QString& bilgi);

// One posting per slip and target: the row of the link number is replaced (the number
// kept) or a new number drawn; each gives back its number.
double CariHareketYaz(Database& db, const CekBordro& b, const QString& yerelDoviz);
double BankaHareketYaz(Database& db, const CekBordro& b, const QString& yerelDoviz);
double KasaHareketYaz(Database& db, const CekBordro& b, const QString& yerelDoviz);

// The cash box kind "56" posts into.
inline QString cekKasaKodu()
{
    return QStringLiteral("KASA");
}

} // namespace vx
