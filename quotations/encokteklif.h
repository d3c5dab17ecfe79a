#pragma once
#include "core/dataset/dataset.h"
#include "stock/stokanalizformu.h"

#include <QDate>

class QLabel;
class QLineEdit;

namespace vx {

class TaComboEdit;
class TaDateEdit;

// The product rankings: "ENCOKTEKLIF", "ENCOKSATILAN" or "HICSATILMAYAN".
struct EnCokTeklifIstegi {
    QString Tur;
    QDate Tarih1, Tarih2;     // line dates, each end when set
    QString StokGrup, Temsilci;
    QString Sayi;             // n of the two rankings; a whole number
};

// The ranking's statement: the first n products by summed line quantity (MIKTAR, STOKKOD,
// CINSI, ACIKLAMA, SGRUP1, BIRIM), or the stock cards quoted in no line of the range.
// Refused when a ranking's count is not a whole number.
StockReportSql enCokTeklifSorgusu(const EnCokTeklifIstegi& r);
// The layout of the kind ("R_ENCOKTEKLIFVERILEN" ...).
QString enCokTeklifDizayni(const QString& Tur);

// The three product rankings, printed directly; shown modally.
class Tfencokteklif : public StockQueryForm {
    Q_OBJECT
public:
    explicit Tfencokteklif(QWidget* parent = nullptr);

    TaDateEdit *edTarih1, *edTarih2;
    TaComboEdit *edStokGrup, *edTemsilci;
    QLineEdit* edSayi;
    QLabel* lblNot;
    DataSet sonuc;

    EnCokTeklifIstegi istek() const;
    void FormShow();
    void ToolButton3Click() override;
};

// The form while encokteklifAc shows it, and the kind it was opened for.
extern Tfencokteklif* fencokteklif;
extern QString encokteklifTuru;
void encokteklifAc(const QString& Tur);

} // namespace vx
