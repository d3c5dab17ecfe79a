#pragma once
#include "framework/reportform.h"
// "Aylık Servis Analiz Raporu" and "Arıza Analiz Raporu": one query form over the service slips
// that have left the dispatch board, the monthly counts printed with a chart, the fault
// analysis handed to the pivot viewer.
#include "core/dataset/dataset.h"
#include "fieldteams/serbestkosul.h"
#include "fieldteams/arzanalizsorgu.h"

#include <QWidget>

class QCheckBox;
class QToolButton;

namespace vx {

class QueryPanel;
class TaComboEdit;
class TaDateEdit;
struct RaporYazdirIstegi;

// The chart of the monthly analysis: the slips of each state, as a PNG picture.
QByteArray arzAnalizGrafigi(DataSet& aylik);

class Tfrarzanalizsor : public ReportForm {
    Q_OBJECT
public:
    explicit Tfrarzanalizsor(QWidget* parent = nullptr);
    ~Tfrarzanalizsor() override;

    bool ArizaAnalizi = false; // set: the fault analysis

    QToolButton *tbListe, *tbCikis;
    QueryPanel* panel;
    TaComboEdit *edKodu1, *edKodu2;
    TaDateEdit *edBTarih1, *edBTarih2, *edGTarih1, *edGTarih2;
    TaComboEdit *edOzel1a, *edOzel1b, *edOzel2a, *edOzel2b, *edOzel3a, *edOzel3b;
    TaComboEdit *edTakip1, *edTakip2, *edArzKod1, *edArzKod2, *edDurum1, *edDurum2;
    TaComboEdit *edSistem1, *edSistem2, *edUrun1, *edUrun2, *edMarka1, *edMarka2, *edModel1, *edModel2;
    TaComboEdit* edAlanKod;
    QCheckBox* chkCihaz; // "&Cihaza Göre"
    SerbestKosul kart1, kart2, sistem, fis;

    DataSet qry;    // the last run's rows
    DataSet grafik; // the chart as one picture row

    void MasterShow();
    ArzAnalizKriter kriter() const;
    void tbListeClick();
    // The monthly report's request, for the rows of the last run.
    RaporYazdirIstegi raporIstegi();

protected:

private:
    QStringList m_cihazBasliklari;
};

Tfrarzanalizsor* rarzanalizsorAc(bool ArizaAnalizi);

} // namespace vx
