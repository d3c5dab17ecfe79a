#pragma once
// "Servis Cevap Verme Süresi": the slips that have a service date, counted per state,
// authorised service, month and response bucket in working days, for the pivot viewer.
#include "core/queryfilter.h"
#include "fieldteams/servisanaliz.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <memory>

class QRadioButton;

namespace vx {

class Database;
class DataSet;
class TaComboEdit;
class TaDateEdit;

struct CevapSureKriter {
    QDate Tarih1{}, Tarih2{}; // on the start date; an empty end leaves the range open there
    QString YetkiliServis{}, TakipKodu{}, BolgeKodu{};
    bool RandevuTarihi = false; // start at the appointment date (the reported one when it has none)
};

// The slips of the analysis with the filters bound: state, service, start date S and service
// date, read once in one pass.
QueryFilter cevapSureSorgusu(const CevapSureKriter& k);

// The response rows (ISLAH, YSKODU, YIL, AY, FARK, ADET) into `out`: working days = calendar
// days from the start to the service date (both counted) less the marked days of CALGUN after
// the start up to the service date; 0..5 become "0.Gün" … "5.Gün", the rest "Diğer". The slips
// are counted as they are read, against the marked days held in order, so a million slips take
// one pass and no sort; codes that differ only in letter case are one group.
void cevapSureOku(Database& db, const CevapSureKriter& k, DataSet& out);

class TfArz_CevapSure : public ServisSorguFormu {
    Q_OBJECT
public:
    explicit TfArz_CevapSure(QWidget* parent = nullptr);
    ~TfArz_CevapSure() override;

    TaDateEdit *edtTarih1, *edtTarih2;
    TaComboEdit *edtYetSer, *edtTakipKodu, *edtBolge;
    QRadioButton *rdBildirilen, *rdRandevu;

    void MasterShow();
    CevapSureKriter kriter() const;
    void btnListeClick() override;

private:
    std::unique_ptr<DataSet> m_sorgu; // what the last pivot shows
};

TfArz_CevapSure* Arz_CevapSureAc();

} // namespace vx
