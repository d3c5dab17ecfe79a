#pragma once
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "framework/reportform.h"

#include <QDate>
#include <QWidget>

class QToolButton;

namespace vx {

class TaDateEdit;

// One week of the cash-flow list laid out by weekday: 19 lines a day, Monday to Friday, then
// Saturday and Sunday together; collections (inflows) and payments apart.
struct HaftalikDetay {
    static constexpr int kSatir = 19;
    static constexpr int kGun = 6;
    QDate ilk, son; // Monday and Sunday of the week
    DataSet tahsilat, odeme;
    double tahsilatToplam[kGun] = {}, odemeToplam[kGun] = {};
    int disaridaKalan = 0; // entries of a full day left out

    HaftalikDetay();
    // Empties both tables, then places every row of the daily result (TARIH, KODU,
    // ACIKLAMA, ATUTAR, BTUTAR) that falls in the week of `tarih`.
    void doldur(const DataSet& gunluk, const QDate& tarih);
    // The print of report "odemepln_haftalik" with the week's dates as named parameters.
    RaporYazdirIstegi istek(QWidget* owner);
};

// "Haftalık Detay Nakit Akış Raporu" over the daily result of a cash-flow list.
class Tfodemepln_haftalik : public ReportForm {
    Q_OBJECT
public:
    explicit Tfodemepln_haftalik(QWidget* parent = nullptr);

    DataSet gunluk; // the list's daily result as it was handed over
    TaDateEdit* Tarih;
    QToolButton *ToolButton3, *ToolButton4;
    HaftalikDetay detay;

    void mastershow();
    void ToolButton3Click(); // "Listele": fills the week and shows the print
    void ToolButton4Click();
};

Tfodemepln_haftalik* odemepln_haftalikAc(const DataSet& gunluk);

} // namespace vx
