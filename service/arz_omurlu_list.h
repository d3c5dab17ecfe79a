#pragma once
#include "framework/reportform.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace vx {

class DataGrid;
class DataSet;

// The recipients a send button hands to its composer, parallel lists.
struct OmurluAlicilar {
    QStringList Kodlar, Adlar, Adresler;
};

// Every row's recipients from the first, in row order: each non-blank field of `adresler`
// gives one (KODU, FIRMA or empty without `firma`, the address). Not de-duplicated.
OmurluAlicilar omurluAlicilari(const DataSet& d, const QStringList& adresler, bool firma);

// The list of life-limited parts the query form selected: print, Excel, and SMS, e-mail or
// fax to the customers of every row.
class Tfarz_omurlu_list : public ReportForm {
    Q_OBJECT
public:
    explicit Tfarz_omurlu_list(QWidget* parent = nullptr);
    ~Tfarz_omurlu_list() override;

    QString Tur;
    // The query form's result set, shared with it and with the other lists it opened.
    std::shared_ptr<DataSet> qOtakip;

    QToolButton *tbRapor, *tbSMS, *tbEPosta, *tbFaks, *tbExcel, *tbCikis;
    DataGrid* DBGrid1;
    QLabel* lblKayitSayisi;
    QMenu* PopupMenu1;
    QAction* CariKart1; // "Cari Kart" (F5)

    void mastershow();
    // The title of the printed list.
    QString raporBasligi() const;
    void tbRaporClick();
    void tbSMSClick();
    void tbEPostaClick();
    void tbFaksClick();
    void tbExcelClick();
    void tbCikisClick();
    void CariKart1Click();

private:
    bool gosterilen(const char* alan) const;
};

// Opens a list of the kind on the query form's result set.
Tfarz_omurlu_list* arz_omurlu_listAc(QWidget* Sender, const QString& Tur, std::shared_ptr<DataSet> Sonuc);

} // namespace vx
