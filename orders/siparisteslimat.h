#pragma once
#include "core/dataset/dataset.h"

#include <QDialog>
#include <QList>

#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vx {

class DataGrid;

// What the delivery hands back for one order line.
struct TeslimatSatiri {
    double SIPHNO = 0;
    double VERILEN = 0;
};

// "E" when delivered before + given now equals the ordered quantity, "H" when it is more,
// empty while it is less.
QString teslimatOnayi(double Miktar, double TeslimEdilen, double Verilen);

// "Barkodlu Sipariş Teslimat Formu": counts the goods handed over against one order by
// barcode or stock code on a copy of its lines in memory; writes nothing to the database.
class Tfsiparis_teslimat : public QDialog {
    Q_OBJECT
public:
    explicit Tfsiparis_teslimat(DataSet& Kaynak, QWidget* parent = nullptr);

    QFrame* ToolBar1;
    QToolButton *BitBtn2, *BitBtn1; // "Sipariş Kabul", "Çıkış"
    QLineEdit* Edit1;      // Barkod
    QLineEdit* aCalcEdit2; // Miktar
    QLineEdit* Edit2;      // Stok Kod
    QPushButton *Button1, *Button2; // "Ekle", "Çıkar"
    DataGrid* cxGrid1;

    // The delivery table, one row per order line.
    DataSet MemoryRows;
    // The table handed over on acceptance.
    QList<TeslimatSatiri> Sonuc;

    void FormShow();
    void mHesap();
    void Edit1KeyDown(int Key);
    void Edit2KeyDown(int Key);
    void aCalcEdit2KeyDown(int Key);
    void Button1Click();
    void Button2Click();
    // The common step of "Ekle" (Mode "A") and "Çıkar" (Mode "E").
    void isle(const QString& Mode);
    void BitBtn2Click();
    // The close question unless accepted: false keeps the dialog open.
    bool FormClose();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool satiraGit(const QString& StokKod);
    QString barkodStogu(const QString& Barkod);
    DataSet& m_kaynak;
    bool m_dolu = false;
    bool m_kabul = false;
    bool m_soruldu = false;
};

// Shows the dialog modally over the order's lines; the rows when "Sipariş Kabul" closed it,
// nothing otherwise.
std::optional<QList<TeslimatSatiri>> siparis_teslimatAc(DataSet& Satirlar, QWidget* Sahip);

// The dialog while it is shown (tests drive it through the dialog host).
extern Tfsiparis_teslimat* fsiparis_teslimat;

} // namespace vx
