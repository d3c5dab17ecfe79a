#pragma once
#include "framework/reportform.h"
#include "core/dataset/dbdataset.h"
#include "stock/barkodetiket.h"
#include "stock/barkodolustur.h"

#include <QSet>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace vx {

class BarkodAyarPaneli;
class DataGrid;
class TaComboEdit;

// The list of "Barkod Basımı": stock cards joined with their barcodes, and whether each
// row is picked (SEC "E"/"H", computed from the form's picks).
class BarkodListesi : public QueryDataSet {
public:
    using QueryDataSet::QueryDataSet;
    // The picks changed: row's SEC shows anew (all rows for -1).
    void secimDegisti(int row);
};

// "Barkod Basımı": lists stock cards with their barcodes, numbers barcodes for many cards
// at once, and prints the picked barcodes as labels.
class Tfstok_barkodbas : public ReportForm {
    Q_OBJECT
public:
    explicit Tfstok_barkodbas(QWidget* parent = nullptr);
    ~Tfstok_barkodbas() override;

    QToolButton *tbListe, *tbBarkodOlustur, *tbSec, *tbKaldir, *tbCikis;
    QStackedWidget* Sayfalar; // 0 "Sorgu", 1 "Liste", 2 "Barkod Ayarları"
    QWidget *tsSorgu, *tsListe, *tsAyarlar;
    TaComboEdit *edtStokKodu1, *edtStokKodu2, *edtGrupKod;
    QLineEdit* edtBarkodsuz; // "Barkodu olmayan stoklar" [E/H]
    QLineEdit* aramatext;
    QToolButton* btnSonrakiniBul;
    DataGrid* cxGrid1;
    QGroupBox* pnlOlustur; // "Barkod oluşturma parametreleri"
    QLineEdit *edtBaslangicNo, *edtArtisMiktari, *edtBasamakSayisi, *edtBasinaEkle, *edtSonunaEkle;
    QCheckBox* chkKontrolHanesi;
    QComboBox* cmbYontem;
    QToolButton *PngBitBtn1, *PngBitBtn2; // "Barkod Oluştur", "Vazgeç"
    BarkodAyarPaneli* ayarlar;

    BarkodListesi* qry() const { return m_qry.get(); }
    // The picks, in list order.
    QList<BarkodSecimi> secilenler() const;
    bool secili(const QString& stokKod, const QString& barkod) const;
    BarkodParametreleri parametreler() const;

    void mastershow();
    void tbListeClick();
    void tbCikisClick();
    void tbBarkodOlusturClick();
    void PngBitBtn1Click();
    void PngBitBtn2Click();
    void tbSecClick();
    void tbKaldirClick();
    void cxGrid1DBTableView1DblClick();
    void aramatextChange();
    void btnSonrakiniBulClick();
    void PngBitBtn3Click();
    void PngBitBtn4Click();
    void Sorguac();
    // Toggles the current row's pick.
    void TmpSec();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void sayfa(int index);
    QString anahtar(int row) const;
    std::unique_ptr<BarkodListesi> m_qry;
    QSet<QString> m_secim; // "STOKKOD\x1fSTBARKOD" of every pick
};

Tfstok_barkodbas* stok_barkodbasAc();

} // namespace vx
