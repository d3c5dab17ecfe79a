#pragma once
#include "core/dataset/dbdataset.h"

#include "framework/reportform.h"

#include <functional>
#include <initializer_list>

class QTabWidget;
class QKeyEvent;
class QToolButton;

namespace vx {

class DataGrid;

// The lines of a recipe code whose mark SEC (empty when null) is one of :SEC1 and :SEC2,
// with the component's name STOKADI2, URETICIKOD and SATICIKOD, its balance over all
// depots XBAKIYE, the work order's need in base units XMIKTAR (ADET × BCARPAN × :EMIRADET)
// and the quantity to order XSIPADET (XMIKTAR − XBAKIYE, not below 0).
QString emirReceteSiparisSql();
// The open order lines (KAPALI not "E") of one item, of every kind, with STOKADI and XFIRMA.
QString emirAcikSiparisSql();

// Record numbers of the fields shown without decimals.
void numaraBicimi(DataSet& d, std::initializer_list<const char*> alanlar);

// Marks every shown line of the recipe code (mark "E" or empty) at once: one statement in
// one transaction.
void receteSatirlariniIsaretle(Database& db, const QString& receteKod, const QString& isaret);

// "Reçeteden Satınalma Siparişi Oluşturma": the lines of a work order's recipe with what to
// buy, the open orders of the current component, marks kept on the recipe lines.
class Tfemirsiparis : public ReportForm {
    Q_OBJECT
public:
    explicit Tfemirsiparis(QWidget* parent = nullptr);
    ~Tfemirsiparis() override;

    QString ReceteKod;
    double UrefNo = 0, EmirAdet = 0;

    QToolButton *tbTumunuSec, *tbTumunuKaldir, *tbRapor, *tbSiparisListe, *tbFormBasim, *tbFormDizayn, *tbCikis;
    DataGrid *cxGrid1, *cxGrid2;
    QTabWidget* PageControl1;
    QueryDataSet rech, siparis, emir, kart, stok;

    void mastershow();
    void rech_refresh();
    void siparis_refresh();
    void TumunuSec(const QString& isaret);
    void satirIsaretDegistir();
    void RaporClick();
    void SiparisListeClick();
    void FormBasimClick();
    void FormDizaynClick();

private:
    // The marked lines only while the output runs, then all lines again.
    void isaretlilerle(const std::function<void()>& cikti);
    void satirlariAc(const QString& sec2);
    bool m_yenileniyor = false;
};

Tfemirsiparis* emirsiparisAc(const QString& ReceteKod, double UrefNo, double EmirAdet);

} // namespace vx
