#pragma once
#include "finance/masraf.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace vx {

class DataGrid;
class QueryDataSet;
class TaComboEdit;

// "Masraf ve İş Avansı Yönetimi": the expense lines with their approval state and postings,
// the totals of advances and expenses, the approval steps and the postings into cash and
// credit-card slips.
class TfMasrafYonetim : public QWidget {
    Q_OBJECT
public:
    explicit TfMasrafYonetim(QWidget* parent = nullptr);
    ~TfMasrafYonetim() override;

    const QString ModulKodu = QStringLiteral("M_MASRAFYONET");
    const QString OnayAlani = QStringLiteral("MASONAYKOD");
    QString PersKodu;
    bool Onayci = false;
    bool Acildi = false; // mastershow found the user's personnel record

    QToolButton *btnMasrafGirisi, *btnAvansGirisi, *btnKasa, *btnKK, *btnRapor, *btnExcel, *btnListDiz, *btnCikis;
    QToolButton *btnOnay, *btnRed, *btnTalep, *btnGeriAl;
    QAction *MasrafOnay1, *MasrafRed1, *OnayTalebi1, *IslemiGeriAl1, *sepPosting;
    QLabel *lblAvans, *lblAvansDetay, *lblGirilen, *lblOnayli, *lblAcik, *lblYeni, *lblBekleyen, *lblOnaylanan,
        *lblReddedilen, *lblTum;
    QToolButton *btnYeniGoster, *btnBekleyenGoster, *btnOnaylananGoster, *btnReddedilenGoster, *btnTumGoster,
        *btnPersGoster;
    QLabel* lblPers;
    TaComboEdit* edtPersKodu;
    DataGrid* cxGrid1;

    QueryDataSet* q() const { return m_q.get(); }
    MasrafGorunum gorunum() const;
    MasrafToplamlari Toplamlar;

    void mastershow();
    void SorguAc(const QString& Durum);
    void MasrafOnay_Update(MasrafAdim Adim);
    void masraf_kasa_ekle();
    void masraf_kk_ekle();
    void MasrafGirisiClick();
    void AvansGirisiClick();
    void RaporClick();
    void ExcelClick();
    void ListeDizayniClick();
    void cxGrid1DblClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<QueryDataSet> m_q;
    QString m_durum;
};

TfMasrafYonetim* MasrafYonetimAc();

} // namespace vx
