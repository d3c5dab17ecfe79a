#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace vx {

class Tfirsaliye;
class Turetimhar;

// What an order of a kind becomes: the waybill kind, the invoice's kind code and its
// conversion key.
struct SiparisGecisTuru {
    QString siparis, irsaliye, faturaKodu, anahtar;
};
// nullptr for a kind that is none of the four.
const SiparisGecisTuru* siparisGecisTuru(const QString& SiparisTuru);

// The header values a converted order line brings to its waybill or invoice.
struct GecisBasligi {
    QDateTime Tarih, SipTarih, FVade, FTarih, SevkTar;
    QString EvrakNo, Kodu, AdresKod, SipVeren, TakipRefNo, Aciklama, PKodu, OdemeSekli, FisAcik, SipNo;
    double FKdv = 0, KKdv = 0, FIskonto = 0, SIskonto = 0, FIskonto2 = 0, FIskonto3 = 0, FIskonto4 = 0, FIskonto5 = 0;
    int TahKdvPay = 0, TahKdvPayda = 0, TevKdvPay = 0, TevKdvPayda = 0;
};
// A column of the order line (SIPH) being converted.
using SiparisSatiri = std::function<QVariant(const char* alan)>;

// One order line onto the waybill or the invoice, Miktar of it from depot Depo.
void irsaliyeyeSatirEkle(Tfirsaliye& Irs, const QString& IrsTuru, const GecisBasligi& B, const SiparisSatiri& S,
                         const QString& Depo, double Miktar);
void faturayaSatirEkle(Turetimhar& Fat, const SiparisGecisTuru& T, const GecisBasligi& B, const SiparisSatiri& S,
                       const QString& Depo, double Miktar);

// The service slip of an order (ARZ with SIPREFNO = SipNo): the one there, or a new slip
// with one material line per order line, in one transaction. Its AFIS.
double siparisServisFisi(double SipNo);

} // namespace vx
