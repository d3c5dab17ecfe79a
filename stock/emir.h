#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"
#include "stock/siph2uret.h"
#include "stock/uretimfis.h"

#include <memory>

class QAction;

namespace vx {

// The recipe lines of a work order for its prints: every RECH column of RREFNOM, the
// component's name STOKADI, XEMIRADET (ADET × BCARPAN × EMIRADET) and the component's
// balance over all depots XBAKIYE.
QString emirReceteSatirlariSql();

// "İş Emri": one work order EMIR; its save rebuilds the production vouchers.
class Tfemir : public TfBaseFormDBM, public SiparisSatiriAlici {
    Q_OBJECT
public:
    explicit Tfemir(QWidget* parent = nullptr);
    ~Tfemir() override;
    static const FormDeclaration& declaration();

    QString OnStokKod, OnReceteKod; // presets of a new work order
    QueryDataSet qryRecete;         // the recipe lines of the prints
    QueryDataSet kart, kartadres, stok;
    DataSet tmpTopSerino;           // the product's serial numbers

    QAction *IsEmriYazdir1, *UretimIsEmriRaporu1, *WordDokumu1, *Kopyasinolustur1, *StokBilgi1, *SiparisTakip1,
        *SatinalmaSiparisi1, *SeriNoGirisi1, *IsEmriDizayni1, *Fisler1;

    void MasterShow() override;
    void TabSheet1Show() override;

    void IsEmriYazdirClick();
    void IsEmriDizayniClick();
    void WordDokumuClick();
    void UretimIsEmriRaporuClick();
    void KopyasiniOlustur();
    void StokBilgiClick();
    void SeriNoGirisiClick();
    void SiparisTakipClick();      // the order tracking as a picker
    void SatinalmaSiparisiClick(); // the purchase list of the recipe
    void FislerClick();            // the vouchers the work order posted: one chosen opens
    // "Aktar" of the order tracking: the line into this work order.
    void siparisSatiriAktar(double SIPHNO, const QString& STOKKOD, const QString& BIRIM, const QString& KODU,
                            double MIKTAR) override;
    // Recipe lines of the work order; with the quantity (the prints) or without (the design).
    void receteSatirlariAc(bool miktarli);
    void seriNolariOku();
    // The sub-work-order control and its label, when the screen has them.
    QWidget* altEmirKontrolu() const;

protected:
    void dSetNewRecord() override;
    void dSetBeforeEdit() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterCancel() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;

private:
    void kontroller();
    void altEmirKontroluEtkin(bool on);
    void lookupsRefresh();
    QString str(const char* alan) const;
    std::unique_ptr<UretimFisleri> m_fisler;
};

// Opens the work-order form: query dialog first, new record, preset product and recipe,
// fixed condition, list hidden ("1"), a text not read, the values the condition names (bound).
Tfemir* emirAc(bool SorguModu, bool YeniKayit, const QString& StokKod, const QString& ReceteKod,
               const QString& SabitFiltre, const QString& ListeGizle, const QString& Diger,
               const Params& Parametreler = {});

void declareEmir();

} // namespace vx
