#pragma once
#include "core/dataset/dataset.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QPushButton;

namespace vx {

class DataGrid;

// The rates of the sections the user gave, by section (TEKGRUP).
using KisimOranlari = QHash<QString, double>;
// Writes the rates onto the quotation and saves it; true when it was saved.
using KisimIskontoUygulayici = std::function<bool(const KisimOranlari&)>;

// "Teklif Detay Kısım Bazlı İskonto": one row per section of the lines, in the order the
// sections first appear, each with a rate; "Uygula" hands the rates to the quotation.
class TfTeklif_iskonto : public QDialog {
    Q_OBJECT
public:
    TfTeklif_iskonto(DataSet& tekhar, KisimIskontoUygulayici uygula, QWidget* parent = nullptr);

    DataSet kisimlar; // TEKGRUP ("Kısım"), ISKYUZDE ("İskonto Oranı")
    DataGrid* cxGrid1;
    QPushButton* btnUygula;
    QPushButton* btnCikis;

    void FormShow();
    void btnUygulaClick();
    KisimOranlari oranlar();

private:
    DataSet& m_tekhar;
    KisimIskontoUygulayici m_uygula;
};

// Shows the dialog modally on the quotation's lines and frees it.
void Teklif_iskontoAc(DataSet& teklif, DataSet& tekhar, KisimIskontoUygulayici uygula);

// The dialog while it is shown (tests answer it through the dialog host).
extern TfTeklif_iskonto* fTeklif_iskonto;

} // namespace vx
