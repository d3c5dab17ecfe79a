#pragma once
#include "service/servisirsaliye.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vx {

class SubList;
class TaComboEdit;
class TaDateEdit;

// "Servis Fişi İrsaliye Aktarım": the closed slips of a customer that no waybill holds yet,
// turned into one sales waybill of their materials; and the sales waybills with the slips
// each one holds. An MDI child freed on close.
class Tfarz_irsyap3 : public QWidget {
    Q_OBJECT
public:
    explicit Tfarz_irsyap3(QWidget* parent = nullptr);
    ~Tfarz_irsyap3() override;

    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    // "Onaylanan Servis Fişlerinden İrsaliye Oluştur"
    TaComboEdit *edtBayi, *edtDepo;
    TaDateEdit *aDateEdit1, *aDateEdit2, *aIrsTar;
    QPushButton *BitBtn3, *BitBtn2, *BitBtn1;
    std::unique_ptr<SubList> TV4, TV5;
    QLabel* Label13;
    QPlainTextEdit* Memo1;
    // "Servis İrsaliyeleri ve Bağlı Servis Fişleri"
    TaComboEdit* edtCariKod;
    TaDateEdit *aDateEdit5, *aDateEdit6;
    QPushButton* BitBtn4;
    std::unique_ptr<SubList> TV8, TV9;

    // "Servis Fişlerini Listele"
    void BitBtn3Click();
    // "Satış İrsaliyesi oluştur"
    void BitBtn2Click();
    // "İrsaliyeleri Listele"
    void BitBtn4Click();
    void TV4DblClick();
    void TV8DblClick();
    void TV9DblClick();

private:
    void fisleriListele();
    void malzemeleriListele();
    void fisleriniListele();
    // The slip of the list's current row, alone.
    void fisiAc(const SubList& liste);
};

// Registers the form class that the dispatch board opens by name.
void declareArzIrsyap3();

} // namespace vx
