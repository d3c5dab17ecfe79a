#pragma once
#include "core/dataset/dataset.h"
#include "finance/nakitakis.h"
#include "framework/reportform.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class TaDateEdit;

// "Nakit Akış Listesi": the options page, then the daily, weekly and monthly flow with
// running balances.
class TfNakitAkisLst : public ReportForm {
    Q_OBJECT
public:
    explicit TfNakitAkisLst(QWidget* parent = nullptr);
    ~TfNakitAkisLst() override;

    QTabWidget* PageControl1; // "Seçenekler", "Günlük", "Haftalık", "Aylık"
    TaDateEdit* RaporTarihi;
    QCheckBox* kutular[NakitAkisSecenek::SakliKutuSayisi];
    QCheckBox* cbKredi; // "Alınan Banka Kredileri", not stored
    QPushButton* BitBtn1;
    DataGrid *cxGrid_N, *cxGrid_H, *cxGrid_A;
    QToolButton *tbListe, *tbRapor1, *tbRapor2, *tbRapor3, *tbListeDizayn, *tbCikis;
    DataSet gunluk, haftalik, aylik;

    NakitAkisSecenek secenekler() const;
    bool sonucta() const;
    DataGrid* gorunenGrid() const;

    void mastershow();
    void tbListeClick();
    void sorguac();
    void TmpDelete();
    void BitBtn1Click();
    void tbRapor1Click();
    void tbRapor2Click();
    void tbRapor3Click();
    void tbListeDizaynClick();
    void tbCikisClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void secenekSayfasi();
};

TfNakitAkisLst* NakitAkisLstAc();

} // namespace vx
