#pragma once
#include "core/dataset/dataset.h"
#include "framework/reportform.h"
#include "stock/malzemeihtiyac.h"

#include <QWidget>

class QAction;
class QMenu;
class QRadioButton;
class QKeyEvent;
class QToolButton;

namespace vx {

class DataGrid;
class TaComboEdit;

inline constexpr auto kMalzemeSiparisDizayn = "malzemeihtiyac";
inline constexpr auto kMalzemeIhtiyacDizayn = "malzemeihtiyac2";

// The result of a planning run as the need lists print it: the result fields, and XIHTIYAC,
// the need as a positive quantity (−IHTIYAC, 0 when none).
void ihtiyacSonucunuYukle(DataSet& hedef, const std::vector<IhtiyacSatiri>& sonuc);

// "Malzeme İhtiyaç Planlama": open work orders on the left, the ones to plan on the right,
// the options above; "Liste" runs the planning and prints the need or order list.
class Tfmalzihtlist : public ReportForm {
    Q_OBJECT
public:
    explicit Tfmalzihtlist(QWidget* parent = nullptr);
    ~Tfmalzihtlist() override;

    QToolButton *tbListe, *tbCikis;
    QToolButton *btnAktar, *btnGeriAl, *btnTumunuAktar, *btnTumunuSil;
    QRadioButton *rbSifirEvet, *rbSifirHayir;       // "0 ihtiyaç miktarı malzemeler listelensin mi?"
    QRadioButton *rbSiparisEvet, *rbSiparisHayir;   // "Açık siparişler depoya eklensin mi?"
    QRadioButton *rbListeEvet, *rbListeHayir;       // "Malzeme sipariş listesi"
    TaComboEdit* edDonem;                           // "Verilen sipariş üretim dönem bilgisi"
    DataGrid *cxGrid1, *cxGrid2;                    // left, right
    DataSet emirler, secilenler, sonucSet;
    QMenu *ppSol, *ppSag;
    QAction *IsEmriAc1, *ReceteAc1, *IsEmriAc2, *ReceteAc2;

    void FormShow();
    void IsEmriAktar();
    void IsEmriGeriAl();
    void TumunuAktarClick();
    void TumunuSilClick();
    void ListeClick();
    void IsEmriAcClick(DataSet& liste);
    void ReceteAcClick(DataSet& liste);
    IhtiyacSecenekleri secenekler() const;
    std::vector<IhtiyacIsEmri> secilenIsEmirleri() const;
    const std::vector<IhtiyacSatiri>& sonuc() const { return m_sonuc; }

private:
    void listeKur(DataSet& d);
    void tasi(DataSet& kaynak, DataSet& hedef);
    void butonlar();
    std::vector<IhtiyacSatiri> m_sonuc;
};

} // namespace vx
