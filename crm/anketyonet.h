#pragma once
#include "core/dataset/dbdataset.h"
#include "crm/anketproje.h"
#include "crm/soruformm.h"
#include "framework/datagrid.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QCheckBox;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class TaDateEdit;

// "Anket Yönetimi": the criteria of a new survey project ("Sorgu") and the active project's
// customers with their sheets ("İşlemler").
class Tfanketyonet : public QWidget, public SurveySheetOwner {
    Q_OBJECT
public:
    explicit Tfanketyonet(QWidget* parent = nullptr);
    ~Tfanketyonet() override;

    bool YetkiliServisModu = false;
    bool Yonetici = false;

    QTabWidget* PageControl1;
    QWidget *TabSorgu, *TabIslemler;
    QToolButton *tbYeni, *tbIptal, *tbGeriAl, *tbProjeSec, *tbCikis;
    QToolButton *PrjListe, *ToolButton3;
    QToolButton *YeniAnket, *Degistir, *ListeAnaliz, *KaraListe, *Tamamlandi;
    QLabel *lblProjeNo, *lblProjeAdi, *lblForm, *lblAnketor;
    QString aktifFormNo, aktifKno;
    QString kartHesaplanan; // the computed columns of the account layout, on the list's KART row K
    QLabel *lblListelenen, *lblToplam, *lblYapilan;
    QLineEdit *edtFormNo, *edtKno, *edtYsKodu, *edtYil;
    QLabel* lblYsKodu;
    QComboBox* cmbDonem;
    TaDateEdit *edtTarih1, *edtTarih2;
    QListWidget* lstDurum;
    QLineEdit *edtKodu1, *edtKodu2, *edtSemt1, *edtSemt2, *edtSehir1, *edtSehir2;
    QLineEdit *edtOzel11, *edtOzel12, *edtOzel21, *edtOzel22, *edtOzel31, *edtOzel32;
    QLineEdit *edtSistem1, *edtSistem2, *edtUrun1, *edtUrun2, *edtMarka1, *edtMarka2, *edtModel1, *edtModel2;
    QComboBox *cmbAlan1, *cmbIsaret1, *cmbAlan2, *cmbIsaret2;
    QLineEdit *edtDeger1, *edtDeger2, *edtAnketForm;
    QCheckBox* chkHicAnket;
    QSpinBox* edtPeriyot;
    QComboBox* cmbPeriyot;
    DataGrid *cxGrid, *DBGridAnket;
    QueryDataSet qSorgu, qAnket;
    std::unique_ptr<QueryDataSet> qSorguCube; // the list's copy the cube viewer reads

    static QString dosyaYolu(); // <SistemKlasoru>/<user>DefEkrAnketYonet.txt

    void MasterShow();
    void aktifProje(double no);
    double aktifProjeNo() const;
    void grid_refresh(bool bos = false);
    // A sheet opened from here has closed: the list re-read, the sheet current in its list.
    void anketFormuKapandi(double AnketNo) override;
    void detay_refresh();
    void qSorguAfterOpen();
    void dsSorguDataChange();
    // Background and text of a customer row: red and white once it has a sheet in the project.
    static std::optional<RowColors> cxGridcvPeopleCustomDrawCell(const RowValues& satir);
    void tbYeniClick();
    void cmbDonemSelect();
    void edtYilChange();
    void PrjListeClick();
    void ToolButton3Click();
    void tbIptalClick();
    void tbProjeSecClick();
    void tbGeriAlClick();
    void dxNavBar1TamamlandiClick();
    void dxNavBar1YeniAnketClick();
    void dxNavBar1DegistirClick();
    void dxNavBar1ListeAnalizClick();
    void dxNavBar1KaraListeClick();
    void DBGridAnketDblClick();
    void cxGridDBTableView1DblClick();
    void FormClose();
    void tbCikisClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    AnketKriter kriter() const;
    QString seciliKodu() const;
    bool m_kapandi = false;
};

Tfanketyonet* anketyonetAc(bool YetkiliServisModu);

// "Kara Liste": the customers not to be surveyed.
class Tfanketkaraliste;
void anketkaralisteAc();

} // namespace vx
