#pragma once
#include "core/dataset/dbdataset.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;

namespace vx {

class DataGrid;

// "Kalite Dökümanları Listesi": the kind "H" documents of one state group, their approval
// steps, messages, history and files, and new revisions.
class Tfkalite_dokumanlist : public QWidget {
    Q_OBJECT
public:
    explicit Tfkalite_dokumanlist(QWidget* parent = nullptr);
    ~Tfkalite_dokumanlist() override;

    QString ListeTuru;
    QPointer<QWidget> Pano;
    // The sub-rights of M_KALITE_DOKTAKIP, read when the list opens.
    bool A0ONAYTALEP = true, A1DOKONAY = true, A2REVONAY = true, A3ARSONAY = true, B2REVIZE = true, B3_ONAY = true;
    double SeciliDizin = 0; // 0: every folder

    QToolButton *btnKlasor, *btnCikis;
    QLabel* lblKayitSay;
    QTreeWidget* cxDizin;
    DataGrid* cxGrid1;
    std::unique_ptr<QueryDataSet> qry;
    QMenu* pmMenu;
    QAction *OnayTalebi1, *Onayla1, *Reddet1, *RevOnayla1, *RevReddet1, *Revizyon1, *ArsivOnayla1, *ArsivReddet1,
        *ArsiveAl1, *GeriAl1, *RevizyonTalep1, *ArsivTalep1, *IslemGecmisi1, *MesajGonder1, *DokumanDetay1,
        *BelgeAc1, *ExcelDokumu1, *Rapor1, *sepAdim, *sepGeriAl, *sepExcel;

    void MasterShow();
    void ListeYenile();
    void DizinYenile();
    void btnKlasorClick();
    void pmMenuPopup(); // the items of the current row's state
    void OnayIslemi(const QString& OnayKod);
    void YeniRevizyon(double yeni);
    void IslemGecmisiClick();
    void DokumanDetayClick();
    void BelgeAcClick();
    void ExcelDokumuClick();
    void RaporClick();

    double currentRefNo() const;
    QString currentState() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

Tfkalite_dokumanlist* kalite_dokumanlistAc(const QString& ListeTuru, const QString& Baslik, QWidget* Pano);

} // namespace vx
