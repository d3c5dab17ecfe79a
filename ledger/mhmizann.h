#pragma once
#include "framework/reportform.h"
#include "ledger/kodtoplam.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QStackedWidget;
class QToolButton;

namespace vx {

class DataGrid;
class DataSet;
class TaComboEdit;
class TaDateEdit;

// The trial balance's choices: the accounts and dates, the deepest level listed, and
// whether accounts without lines and accounts without balance are listed.
struct MizanSorgusu {
    KodSorgusu kodlar;
    int seviye = 1;
    bool hareketsizler = true;
    bool bakiyesizler = true;
};

struct MizanSatiri {
    QString hesapKodu; // level + 1 blanks before the code
    QString hesapAdi, alt;
    double borc = 0, alacak = 0, bborc = 0, balacak = 0;
};

// The listed rows and the grand totals of every posting account of the range, listed or not.
struct MizanSonucu {
    std::vector<MizanSatiri> satirlar;
    double btop = 0, atop = 0, bb = 0, ab = 0;
};

MizanSonucu mizanHesapla(Database& db, const MizanSorgusu& s);

// "Mizan Raporu": the query page, then the list of the trial balance, printed or exported.
class Tfmhmizann : public ReportForm {
    Q_OBJECT
public:
    explicit Tfmhmizann(QWidget* parent = nullptr);
    ~Tfmhmizann() override;

    QToolButton* tbListe;
    QToolButton* tbRapor1; // "Rapor"
    QToolButton* tbRapor2; // "Excel"
    QToolButton* tbDizayn; // "Liste Dizaynı"
    QToolButton* tbCikis;  // "Çıkış" / "Geri"
    QStackedWidget* PageControl1; // 0 "Sorgu", 1 "Liste"
    TaComboEdit* aComboEdit1;
    TaComboEdit* aComboEdit2;
    TaDateEdit* aDateEdit1;
    TaDateEdit* aDateEdit2;
    QComboBox* ComboBox1; // "Hesap Seviyesi"
    QComboBox* ComboBox2; // "Hareket Görmeyenler"
    QComboBox* ComboBox3; // "Bakiye Vermeyenler"
    DataGrid* cxGrid1;

    DataSet* mizanrapor() const { return m_rapor.get(); }
    const MizanSonucu& sonuc() const { return m_sonuc; }
    bool listeSayfasinda() const { return onListPage(); }
    MizanSorgusu sorgu() const;

    void MasterShow();
    void SorguAc();
    void tbListeClick() { listeClick(); }
    void tbRapor1Click();
    void tbRapor2Click() { excelGonder(); }
    void tbDizaynClick() { listeDizayni(); }
    void tbCikisClick() { cikis(); }

protected:
    void listele() override { SorguAc(); }

private:
    std::unique_ptr<DataSet> m_rapor;
    MizanSonucu m_sonuc;
};

inline constexpr auto kMizanListe = "L_MHMIZAN";
inline constexpr auto kMizanRapor = "R_MUH_MIZAN_RAPORU";

Tfmhmizann* mhMizannAc();

} // namespace vx
