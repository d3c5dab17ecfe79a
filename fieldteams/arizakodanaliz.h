#pragma once
// "Arıza Kod Analizi": the slips that have left the dispatch board, one row each with its
// fault code, service month, customer and device, for the pivot viewer.
#include "core/queryfilter.h"
#include "fieldteams/servisanaliz.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <memory>


namespace vx {

class DataSet;
class Dialect;
class TaComboEdit;
class TaDateEdit;

struct ArizaKodKriter {
    QDate Tarih1, Tarih2; // the service date; an empty end leaves the range open there
    // Ranges of the installed system's codes; a blank end is open.
    QString Sistem1, Sistem2, Urun1, Urun2, Marka1, Marka2, Model1, Model2;
};

// The statement; the board's three states (ARTKOD, BEKKOD, BITKOD) are read from the parameters.
QueryFilter arizaKodSorgusu(const Dialect& dialect, const ArizaKodKriter& k);

class TfArizaKodAnaliz : public ServisSorguFormu {
    Q_OBJECT
public:
    explicit TfArizaKodAnaliz(QWidget* parent = nullptr);
    ~TfArizaKodAnaliz() override;

    TaDateEdit *edtTarih1, *edtTarih2;
    TaComboEdit *edtSistem1, *edtSistem2, *edtUrun1, *edtUrun2, *edtMarka1, *edtMarka2, *edtModel1, *edtModel2;

    void MasterShow();
    ArizaKodKriter kriter() const;
    void btnListeClick() override;

private:
    std::unique_ptr<DataSet> m_sorgu;
};

TfArizaKodAnaliz* ArizaKodAnalizAc();

} // namespace vx
