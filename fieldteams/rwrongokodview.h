#pragma once
#include "framework/reportform.h"

#include <QString>
#include <QWidget>

#include <memory>

class QToolButton;

namespace vx {

class DataGrid;
class Database;
class QueryDataSet;

// The findings of a code check: how many were written, and whether the run stopped at the
// limit before it had seen every system.
struct KodKontrolSonucu {
    int Bulgu = 0;
    bool Durdu = false;
};

// A run stops after the system that brings the findings to this many or more.
constexpr int kKodKontrolSiniri = 750;

// Checks the system, product, brand and model codes of every installed system (TEKNIKT)
// against their code families and rewrites SISKONTH with one row a finding, in system
// order (KODU, SISNO) and family order; blank codes are findings when `bosKodlar`. One
// statement reads the findings of all four families; SISKONTH is emptied and refilled in
// one transaction.
KodKontrolSonucu teknikKodKontrol(Database& db, bool bosKodlar);
// The statement that reads the findings: KODU, SISNO, the family's place (0-3), the code;
// the families bound as FALAN0 .. FALAN3.
QString teknikKodKontrolCumlesi(bool bosKodlar);

// "Teknik Kart Kod Kontrol": runs the code check and lists its findings.
class Tfrwrongokodview : public ReportForm {
    Q_OBJECT
public:
    explicit Tfrwrongokodview(QWidget* parent = nullptr);
    ~Tfrwrongokodview() override;

    QToolButton *ToolButton3, *ToolButton6, *ToolButton7, *btnCikis;
    DataGrid* DBGrid2;
    std::unique_ptr<QueryDataSet> qSiskont;

    void FormShow();
    void ToolButton3Click(); // "&Sorgu Başlat"
    void ToolButton6Click(); // "&Rapor"
    void ToolButton7Click(); // "E&xcel"
    void DBGrid2DblClick();
    void btnCikisClick();
    // Reads the stored findings into the grid.
    void bulgulariGoster();

protected:
    void showEvent(QShowEvent* e) override;
};

// Opens the code check (the maintenance tools' "kodkont").
Tfrwrongokodview* rwrongokodviewAc(QWidget* Owner = nullptr);

} // namespace vx
