#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/reportform.h"

#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace vx {

class DataGrid;
class MasterDetailLink;

// The project list's statement for the query screen's condition and row limit.
QString projeAktListeSorgusu(const QString& Kosul, const QString& Top);
// The activities of a project; number 0 carries none.
QString projeAktiviteSorgusu();

// "Proje Aktivite Listesi": projects above, the activities of the project under the cursor
// below, printed together.
class TfProjeAktListe : public ReportForm {
    Q_OBJECT
public:
    explicit TfProjeAktListe(QWidget* parent = nullptr);
    ~TfProjeAktListe() override;

    QString SorguFiltre, SorguTop;
    QueryDataSet projeler, aktiviteler;
    DataGrid *cxGrid1, *cxGrid2;
    QToolButton *btnRapor, *btnSorgula, *btnCikis;
    QLabel* lblKayitSay;

    void MasterShow();
    void sorgula();
    void btnRaporClick();
    void btnSorgulaClick();
    void projeAc();
    void aktiviteAc();

private:
    std::unique_ptr<MasterDetailLink> m_link;
};

// Asks the query-filter screen first; none when it was cancelled.
TfProjeAktListe* ProjeAktListeAc();

} // namespace vx
