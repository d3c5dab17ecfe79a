#pragma once
#include "core/fieldmap.h"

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

// The header values a converted order line brings to its waybill or invoice, by the
// target's column names.
using GecisBasligi = FieldMap;
// A column of the order line (SIPH) being converted.
using SiparisSatiri = FieldReader;

// One order line onto the waybill or the invoice, Miktar of it from depot Depo.
void irsaliyeyeSatirEkle(Tfirsaliye& Irs, const QString& IrsTuru, const GecisBasligi& B, const SiparisSatiri& S,
                         const QString& Depo, double Miktar);
void faturayaSatirEkle(Turetimhar& Fat, const SiparisGecisTuru& T, const GecisBasligi& B, const SiparisSatiri& S,
                       const QString& Depo, double Miktar);

// The service slip of an order (ARZ with SIPREFNO = SipNo): the one there, or a new slip
// with one material line per order line, in one transaction. Its AFIS.
double siparisServisFisi(double SipNo);

} // namespace vx
