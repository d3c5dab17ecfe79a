#pragma once
// "Sevkiyat Takip Ekranı": open orders in their shipment steps; the order form hands the
// orders it wrote back through SevkiyatSahibi.
#include "framework/takipasamalistesi.h"
#include "framework/takippanosu.h"
#include "orders/siparis.h"

namespace vx {

class TfSevkiyatTakip : public TakipPanosu, public SevkiyatSahibi {
    Q_OBJECT
public:
    explicit TfSevkiyatTakip(QWidget* parent = nullptr);
    static PanoAyari sevkiyatAyari();

    void VortaEkipDblClick(QObject* Sender) override;
    void YeniKayit1Click() override;
    void AsamaSec() override;
    void tbEkipListClick() { AsamaSec(); }
    // The shipment list of a step column, in preview.
    void IsDokumu1Click(double EkipNo, const QString& EkipAdi);
    // One column of an order, and its step, each under the order's lock.
    bool SiparisAlanYaz(double SipNo, const QString& Alan, const QVariant& Deger);
    bool SiparisAsamaYaz(TVortaEkip5* Hedef, double SipNo);

    void YeniKayit_Refresh(double SipNo) override;
    void Kayit_Refresh(double GosterilecekSipNo, double SonSipNo) override;

protected:
    void detayKur(TVortaEkipDetay5* d) override;
    void detayAc(TVortaEkipDetay5* d, const QVariant& no) override;
};

// "Sevkiyat Aşamaları": the steps the board shows, their captions and colours.
class TfSevkStepList : public TakipAsamaListesi {
    Q_OBJECT
public:
    explicit TfSevkStepList(TfSevkiyatTakip* pano);
};

TfSevkiyatTakip* SevkiyatTakipAc();

} // namespace vx
