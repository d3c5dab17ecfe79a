#pragma once
#include "framework/reportform.h"
#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class QStackedWidget;
class QToolButton;

#include "core/db/database.h"

namespace vx {

class DataGrid;

// The list's filters; a blank one is left out.
struct SeriNoTakipFiltre {
    QString cariKodu, irsaliyeNo, seriNo;
    bool stokta = false; // entries outnumber exits of the line's item, over all depots
};
struct SeriNoTakipSorgusu {
    QString sql;
    Params params;
};
// Every stored serial row with its line (kept when the line is gone), documents, account and
// item, ordered by SERINO and the line's date.
SeriNoTakipSorgusu seriNoTakipSorgusu(const SeriNoTakipFiltre& f);
class QueryDataSet;
class TaComboEdit;

// "Seri No Takip": the stored serial numbers with their line, document, item and account;
// for the serial under the cursor its entries (who sold it) and exits (who bought it).
class Tfserinotakip : public ReportForm {
    Q_OBJECT
public:
    explicit Tfserinotakip(QWidget* parent = nullptr);
    ~Tfserinotakip() override;

    QToolButton* btnListe;
    QToolButton* btnRapor;   // "     Rapor     "
    QToolButton* btnDizayn;  // "Liste Dizaynı"
    QToolButton* btnCikis;   // "Çıkış" / "Geri"
    QStackedWidget* Sayfalar; // 0 "Sorgu", 1 "Liste"
    TaComboEdit* edtCariKodu;
    QLineEdit* edtIrsaliyeNo;
    QLineEdit* edtSeriNo;
    QCheckBox* chkStokta;
    QLineEdit* edtSeriNoAra;
    DataGrid* cxGrid1; // the list
    DataGrid* grdGiris;
    DataGrid* grdCikis;

    QueryDataSet* liste() const { return m_liste.get(); }
    QueryDataSet* giris() const { return m_giris.get(); }
    QueryDataSet* cikis() const { return m_cikis.get(); }
    bool listeSayfasinda() const;

    void MasterShow();
    void Listele();
    void ListeClick();
    void CikisClick();
    void RaporClick();
    void DizaynClick();
    void SeriNoAra(const QString& text);

protected:
    void escape() override { CikisClick(); }

private:
    void hareketleriAc();
    std::unique_ptr<QueryDataSet> m_liste, m_giris, m_cikis;
    bool m_izle = false;
};

Tfserinotakip* serinotakipAc(const QString& CariKodu, const QString& EvrakNo);

} // namespace vx
