#pragma once
#include "core/dataset/dataset.h"

#include <QWidget>

#include <memory>

class QToolButton;

namespace vx {

class DataGrid;
class QueryDataSet;

// "Ürün Grubu Arıza Kodları": the fault codes (OKOD "STARZKODGR") each product group
// (OKOD "STKUKODU") may report, edited group by group in memory and saved by replacing the
// group's rows of STOKARZGRKOD.
class Tfurungrubuarizakodlari : public QWidget {
    Q_OBJECT
public:
    explicit Tfurungrubuarizakodlari(QWidget* parent = nullptr);
    ~Tfurungrubuarizakodlari() override;

    QToolButton *btnKaydet, *btnCikis, *btnSatirIptal, *btnCokluEkle;
    DataGrid *cxGrid1, *cxGrid2; // groups; the group's fault codes
    std::unique_ptr<QueryDataSet> qGruplar;
    DataSet mdArizaKod; // UKODU, STOKARZGRKOD, ACIKLAMA of the current group

    void FormCreate();
    // Another group became current: the unsaved-changes question, then its rows.
    void GrupDegisti();
    void ArizaKodChange();
    void ArizaKodButtonClick();
    void SatirIptalClick();   // "Satır iptal"
    void CokluEkleClick();    // "Ürün Grubu Ekle(Çoklu)"
    // "Kaydet": false when a code is not in the family (nothing written then).
    bool KaydetClick();
    void CikisClick();        // "Çıkış"
    bool kaydedilmemis() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void yukle(const QString& grup);
    void degisti();
    QString grupKodu() const;
    bool m_yukleniyor = false;
    QString m_silinenGrup; // the group of the last deleted row
    QString m_grup;        // the group whose rows the list holds
};

} // namespace vx
