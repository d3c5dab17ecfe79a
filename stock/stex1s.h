#pragma once
#include "framework/reportform.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

// What a stock statement is asked for; a blank text and an invalid date are no filter.
struct StokEkstreIstegi {
    QString stokKod1, stokKod2, grup1, grup2, depo, raf;
    QDate tarih1, tarih2; // the to-date counts with its whole day
    QString doviz;        // the report currency
    bool finansal = false;
    bool fifo = false; // financial: FIFO costs, else running averages
};

// The statement's rows: one per movement of a selected card in the date range, ordered by
// STOKKOD, TARIH, REFNO, with the opening of the card (MIKG, MIKC: what the same filters
// count before the from-date; DEVIR their difference), the running balance (BAKIYE), the
// amount in the report currency (TUTARD) and, in the financial variant, the cost figures
// (MALIYET, BAKIYETUT) and the valued columns built from them. All from one ordered query
// and one pass; costs in base units (MIKTAR × BCARPAN).
void stokEkstreSatirlari(Database& db, const StokEkstreIstegi& istek, DataSet& satirlar);

// The report's condition on the depot and shelf of a sub-select over STOKHAR (columns
// qualified with the alias when one is given), with their values as bound parameters.
QString deporaffiltre(const QString& alias, const QString& depo, const QString& raf, Params& params);

// The delivered designs of the three variants and the report's title.
QString stokEkstreDizaynKodu(const StokEkstreIstegi& istek);
QString stokEkstreBaslik(const StokEkstreIstegi& istek);

// "Stok Ekstre" and "Stok Ekstre (Finansal)": the query panel and its report preview.
class Tfstex1s : public ReportForm {
    Q_OBJECT
public:
    explicit Tfstex1s(QWidget* parent = nullptr);
    ~Tfstex1s() override;

    QString StokKod;
    bool Finansal = false;

    TaComboEdit *edStokKod1, *edStokKod2, *edGrup1, *edGrup2, *edDepo, *edRaf, *edDoviz;
    TaDateEdit *edTarih1, *edTarih2;
    QLabel* lblMaliyet;          // "Maliyet Türü"
    QGroupBox* rgMaliyet;        // the radio group
    QRadioButton *rbOrtalama, *rbFifo;
    QToolButton* ToolButton3;    // "     &Liste    "
    QToolButton* ToolButton4;    // "Çı&kış"
    DataSet ekstre;              // the rows of the last run

    void MasterShow();
    StokEkstreIstegi istek() const;
    void ekstrehazirla();
    void ToolButton3Click();
    void ToolButton4Click();

};

Tfstex1s* stex1sAc(const QString& StokKod, bool Finansal);

void declareStex1s();

} // namespace vx
