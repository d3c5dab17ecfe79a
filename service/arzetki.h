#pragma once
#include <QDateTime>
#include <QString>

class QWidget;

namespace vx {

// What a saved or deleted service slip changes in system cards, contracts and meter readings.
// The default does nothing; the unit of those effects installs its own.
class ArzEtkileri {
public:
    virtual ~ArzEtkileri() = default;
    // The meter reading of the visit (NUM1 > 0); a refusal throws and stops the save.
    virtual void arz_numaratorKaydet(double /*Afis*/, const QString& /*Kodu*/, const QString& /*SisNo*/,
                                     const QDateTime& /*GTarih*/, int /*Num1*/) {}
    virtual void arz_numaratorSil(double /*Afis*/) {}
    virtual void arz_bTekniktGuncelle(const QString& /*Kodu*/, const QString& /*SisNo*/, const QString& /*Islah*/,
                                      const QDateTime& /*GTarih*/) {}
    virtual void arz_bPeriyotGuncelle(const QString& /*Kodu*/, const QString& /*SisNo*/) {}
    virtual void arz_bBakimKapat(double /*Afis*/) {}
    virtual void arz_bTekniktTarihGuncelle(const QString& /*Kodu*/, const QString& /*SisNo*/) {}
    virtual void arz_omur_isle(double /*Afis*/) {}
    virtual void arz_omur_sil(double /*Afis*/) {}
};

// The installed effects (the default when none); install returns the one it replaces.
ArzEtkileri& arzEtkileri();
ArzEtkileri* installArzEtkileri(ArzEtkileri* e);

// A form that opens service slips and takes their changes when a slip closes (the dispatch
// board, the technician planner). Mode: the slip was opened to enter one new slip.
class ArzKapanisSahibi {
public:
    virtual ~ArzKapanisSahibi() = default;
    virtual void arzKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonKayitAfis) = 0;
};

} // namespace vx
