#pragma once
#include "ledger/kodtoplam.h"
#include "ledger/ledgerrapordiyalog.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QPushButton;
class QToolButton;

namespace vx {

class DataGrid;
class DataSet;
class QueryDataSet;
class TaComboEdit;
class TaDateEdit;

// One row of a monthly summary: "Açılış", the twelve months, "Kapanış", "TOPLAM".
struct OzetSatiri {
    QString aylar;
    double borc = 0, alacak = 0;
};

// The fifteen rows of a code of the tree for a year: a main code over the codes whose main
// code it is, an intermediate code over its direct children, a posting code its own lines;
// special vouchers only in a posting code's months. A code without a level mark has its
// rows at 0.
std::vector<OzetSatiri> aylikOzet(Database& db, const CodeTree& tree, const QString& kod, int yil);

// Fills a summary table (AYLAR, BORC, ALACAK, BAKIYE, BA1, KBAKIYE, BA2) with the rows;
// no cumulative balance on "TOPLAM".
void ozetDoldur(DataSet& hedef, const std::vector<OzetSatiri>& satirlar);
// "B" above zero, "A" below, empty at zero.
QString borcAlacakIsareti(double bakiye);

// The summaries' common window: the grid of the fifteen rows under a tool bar.
class OzetFormu : public QDialog {
    Q_OBJECT
public:
    OzetFormu(const QString& kumulatifBaslik, QWidget* parent);
    ~OzetFormu() override;
    DataGrid* cxGrid1;
    QToolButton* btnCikis;

protected:
    std::unique_ptr<DataSet> m_ozet;
};

// "Hesap Özeti" of an account, computed as it shows.
class TfmhHesapOzeti : public OzetFormu {
    Q_OBJECT
public:
    explicit TfmhHesapOzeti(const QString& HesapKodu, QWidget* parent = nullptr);
    QToolButton* ToolButton1; // "Tamam"
    QToolButton* ToolButton3; // "      Çıkış      "
    QString HesapKodu;
    DataSet* hozet() const { return m_ozet.get(); }
    void FormShow();
    void ToolButton3Click();
    // The summary's number formats, once it is open.
    void hozetAfterOpen();

protected:
    void showEvent(QShowEvent* e) override;
};

// "Hesap Özeti" of a cost centre, computed by its open routine.
class TfMasrafHesapOzeti : public OzetFormu {
    Q_OBJECT
public:
    explicit TfMasrafHesapOzeti(QWidget* parent = nullptr);
    QToolButton* BitBtn2; // "Çıkış"
    DataSet* hesapozet() const { return m_ozet.get(); }
    void Hesapla(const QString& MasMerKod);
    void BitBtn2Click();
    void hesapozetAfterOpen();
};

void mhHesapOzetiAc(const QString& HesapKodu, QWidget* Sahip = nullptr);
void mhMasrafHesapOzetiAc(const QString& MasMerKod, QWidget* Sahip = nullptr);

// The voucher type's name ("Mahsup Fişi" for "54"); empty for another code.
QString fisTuruAdi(const QString& tur);
// A running balance as the statement shows it: its absolute value with " (B)" or " (A)", "0,00" at zero.
QString yuruyenBakiye(double bakiye);

// "Masraf Merkezi Ekstresi": the lines of the cost centre on screen, printed.
class TfMasrafEkstresi : public LedgerRaporDiyalogu {
    Q_OBJECT
public:
    explicit TfMasrafEkstresi(const QString& MasMerKod, QWidget* parent = nullptr);
    ~TfMasrafEkstresi() override;
    TaComboEdit* Edit1;
    TaComboEdit* Edit2;
    QCheckBox* ozelfis;
    QString MasMerKod;
    DataSet* satirlar() const { return m_satirlar.get(); }

    void ToolButton1Click() override;
    // The lines as printed, with their type names and running balance.
    void Hesapla();

private:
    std::unique_ptr<DataSet> m_satirlar;
    std::unique_ptr<QueryDataSet> m_merkez;
};

void masrafEkstresiAc(const QString& MasMerKod, QWidget* Sahip = nullptr);

} // namespace vx
