#pragma once
#include "core/dataset/dataset.h"
#include "orders/siphliste.h"

#include <QPointer>

class QPushButton;

namespace vx {

class TaComboEdit;
class TaDateEdit;
class Tfsiphtakip;
class Tfsiparis;
class Tfirsaliye;

// The quantity of an open line still to order from a supplier: what neither the counter
// orders nor the stock on hand (a negative balance counts as 0) cover.
double siparisKarsilanmayan(double Miktar2, double StokBakiye, double KsMiktar);

// The transfer window: the lines marked in the operations list into a new given order
// (mode 0), a sales waybill (1) or a purchase waybill (2), MIKTAR2 of each.
class Tfsiphtakip2 : public SiphListeFormu {
    Q_OBJECT
public:
    explicit Tfsiphtakip2(QWidget* parent = nullptr);
    ~Tfsiphtakip2() override;

    int Mod = 0;
    QPointer<Tfsiphtakip> Liste; // the list whose marks are taken, reloaded on close
    TaComboEdit* edtKodu;
    TaDateEdit* edtTarih;
    QPushButton* PngBitBtn1; // "Kaydet"
    DataSet satirlar;        // the transfer rows
    // The documents the last "Kaydet" opened.
    QPointer<Tfsiparis> OlusanSiparis;
    QPointer<Tfirsaliye> OlusanIrsaliye;

    void mastershow();
    void SorguAc();
    void PngBitBtn1Click();
    void Siparis_Ekle(const QString& Tur);
    void Irsaliye_Ekle(const QString& Tur);

protected:
    void kapaniyor() override;
    void sutunSekli(GridDef& Sekil) override;
};

// Opens the transfer window in mode Mod, captioned Baslik, on the marks of Liste.
Tfsiphtakip2* siphtakip2Ac(Tfsiphtakip* Liste, int Mod, const QString& Baslik);

} // namespace vx
