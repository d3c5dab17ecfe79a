#pragma once
#include "framework/reportform.h"

#include <QWidget>

#include <memory>

class QToolButton;

namespace vx {

class DataGrid;
class Database;
class QueryDataSet;

// The installed systems whose serial number (SERINO or SERINO2) is on the black list, one
// row a match: a system matching on both serials through two rows is there twice.
QString karaListeKontrolCumlesi();

// "Kara Liste Kontrol": the black-listed systems, printed with "      Liste      ".
class Tfarz_karaliste_knt : public ReportForm {
    Q_OBJECT
public:
    explicit Tfarz_karaliste_knt(QWidget* parent = nullptr);
    ~Tfarz_karaliste_knt() override;

    QToolButton *ToolButton1, *ToolButton2;
    DataGrid* DBGrid1;
    std::unique_ptr<QueryDataSet> qKaraListe;

    void MasterShow();
    void ToolButton1Click(); // "      Liste      "
    void ToolButton2Click(); // "Çıkış"
    void DBGrid1DblClick();
};

Tfarz_karaliste_knt* arz_karaliste_kntAc();

} // namespace vx
