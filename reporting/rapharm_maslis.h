#pragma once
// "Rapor Listesi": the layouts of one code and design group; the default mark, copies,
// the designers, and the output with the chosen layout.
#include "core/dataset/dbdataset.h"

#include "reporting/layoutdesigner.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QToolButton;

namespace vx {

class DataGrid;
struct RaporListesiArgs;

class Tfrapharm_maslis : public LayoutDesigner {
    Q_OBJECT
public:
    explicit Tfrapharm_maslis(QWidget* parent = nullptr);
    ~Tfrapharm_maslis() override;

    // Set by the opener before FormShow.
    QString Baslik;
    QString RaporKodu;
    QString DizaynGrubu; // "F" documents, "R" report-query layouts, "L" list layouts
    DataSet *DetayVeri = nullptr, *MasterVeri = nullptr, *CariVeri = nullptr;
    QString AnahtarAlan, CariKod;
    QPointer<QWidget> SahipForm;
    int CiktiTuru = 0; // group "F": 0 print, 1 Excel, 3 text
    QString BelgeAdi;
    double BelgeNo = 0, ProjeNo = 0;
    bool DetaySatirlari = false;

    std::unique_ptr<QueryDataSet> raphar_mlist;
    QToolButton *btnDuzelt, *btnFarkliKaydet; // and btnCikis
    DataGrid* cxGrid1;
    QLabel* StatusBar1;

    void FormShow();
    // Double click or Enter on a layout.
    void cxGrid1DblClick();
    void btnDuzeltClick();
    void btnFarkliKaydetClick();
    void DefRaporYap(); // F5
    // The list query again, on the layout of the number when it is still there.
    void ListeAc(const QString& RapNo = QString());
    QString secili(const char* field) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void yazdir(const QString& RapNo);
};

extern Tfrapharm_maslis* frapharm_maslis;

// Shows the design list for the opener's arguments, modally, and frees it.
void rapharm_maslisGoster(const RaporListesiArgs& a);

} // namespace vx
