#pragma once
#include <QString>

#include <vector>

namespace vx {

// The standard statement templates of one kind ("BL", "GL", "SM"), all in one transaction:
// a failure leaves none of them and reaches the caller. Any other kind does nothing.
void mhStandartMaliTablolariYap(const QString& Tur);
// One template header; returns its number (counter "MHMALIMFISNO").
double mhMaliTabloBaslikEkle(const QString& Tur, const QString& RaporAdi, const QString& Aciklama);
// One template line (counter "MHMALIHREFNO"), every value bound.
void mhMaliTabloSatirEkle(int SIRA, const QString& SATIRTURU, const QString& RAPORKODU, double FISNO,
                          const QString& ACIKLAMA, const QString& HESAPKODU1, const QString& HESAPKODU2,
                          const QString& ISLEMTURU, const QString& HESKARAKTER, const QString& TUTARTURU,
                          const QString& GOSTERIM, const QString& FORMUL, const QString& GRUPKODU);
void mhMaliTabloDipnotYaz(const QString& Dipnot, double FISNO);

// Lines of one template written in their order, numbered from one block of the counter so
// that REFNO rises with the order.
struct MaliTabloSatiri {
    int SIRA = 0;
    QString SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, HESAPKODU2, ISLEMTURU, HESKARAKTER, TUTARTURU, GOSTERIM,
        FORMUL, GRUPKODU;
};
void mhMaliTabloSatirlariEkle(double FISNO, const std::vector<MaliTabloSatiri>& Satirlar);

} // namespace vx
