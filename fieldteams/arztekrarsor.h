#pragma once
#include "framework/reportform.h"
// "Tekrarlanan Servisler": customers or installed systems that needed service again and again
// within a window of months, worst first, with their slips below.
#include "core/dataset/dataset.h"
#include "fieldteams/serbestkosul.h"
#include "fieldteams/arzanalizsorgu.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace vx {

class DataGrid;
class QueryPanel;
class TaComboEdit;
class TaDateEdit;
struct RaporYazdirIstegi;

class Tfarztekrarsor : public ReportForm {
    Q_OBJECT
public:
    explicit Tfarztekrarsor(QWidget* parent = nullptr);
    ~Tfarztekrarsor() override;

    QToolButton *tbListe, *tbRapor, *tbDetayliRapor, *tbExcel, *tbDizayn, *tbCikis;
    QStackedWidget* PageControl1; // 0 "Sorgu", 1 "Liste"
    QueryPanel* panel;
    TaComboEdit *edKodu1, *edKodu2;
    TaDateEdit *edTarih1, *edTarih2;
    TaComboEdit *edUrun1, *edUrun2, *edMarka1, *edMarka2, *edModel1, *edModel2, *edTekn1, *edTekn2;
    TaComboEdit *edSistem1, *edSistem2, *edArzKod1, *edArzKod2, *edBolge1, *edBolge2, *edSemt1, *edSemt2;
    TaComboEdit *edSehir1, *edSehir2, *edDurum1, *edDurum2, *edTip, *edSerBolge;
    QLineEdit *edServisAdedi, *edPeriyod;
    QRadioButton *rbSistemKarti, *rbCariKart;
    QCheckBox* chkTakipKodlari;
    QListWidget* lstTakipKodlari;
    SerbestKosul kart1, kart2, sis, fis1, fis2;
    DataGrid *cxGrid1, *cxGrid2; // the groups, the slips of the current one
    DataSet qryMaster, qryDetay;

    void MasterShow();
    ArzTekrarKriter kriter() const;
    bool listeSayfasinda() const;
    QString listeKodu() const;

    void rdModClick();
    void chkTakipKodlariClick();
    void tbListeClick();
    void tbRaporClick();
    void tbDetayliRaporClick();
    void tbExcelClick();
    void tbDizaynClick();
    void tbCikisClick();
    void cxGrid1DblClick();
    void cxGrid2DblClick();
    void YeniTicketClick();
    void KayitliTicketlarClick();
    // The request of "Rapor" (false) or "Detaylı Rapor" (true).
    RaporYazdirIstegi raporIstegi(bool detayli);


private:
    void detayYukle();
    void sorguSayfasi();
    ArzTekrarKriter m_son; // the criteria of the list shown
    QString m_detayKolonlari;
    bool m_izle = false; // the lower list follows the upper one
};

Tfarztekrarsor* arztekrarsorAc();

} // namespace vx
