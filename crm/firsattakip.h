#pragma once
#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"

#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace vx {

class DataGrid;

// The opportunities of the condition (FIRSAT's own columns; the first `Top` rows when above
// 0) with the account's name FIRMA_ISMI, in the order `Sira` (an ORDER BY clause or empty).
QString firsatTakipSorgusu(const QString& Kosul, int Top, const QString& Sira = QString());

// The four currency sums of the follow-up report: GENTOP of the rows whose DOVKOD is the
// session's first (nbakl), second (nbakd), fourth (nbakm) and third (nbake) currency code.
struct FirsatDovizToplamlari {
    double nbakl = 0, nbakd = 0, nbakm = 0, nbake = 0;
};
FirsatDovizToplamlari firsatDovizToplamlari(const DataSet& Firsatlar);

// "Satış Fırsatları/Aktivite Takip": opportunities, the current one's lines and activities.
// Reads only.
class TfFirsatTakip : public QWidget {
    Q_OBJECT
public:
    explicit TfFirsatTakip(QWidget* parent = nullptr);
    ~TfFirsatTakip() override;

    QString Kosul;
    int Top = 0;
    QToolButton *tbRapor, *tbSorgula, *tbCikis;
    QLabel* lblKayit;
    DataGrid *grdFirsat, *grdAktivite, *grdSatir;
    DataSet qry, qryFirsath, qryGorusme;
    // What the report printed: the opportunities in the grid's order and their activities.
    DataSet qryRapor;
    QueryDataSet qryRaporAkt;

    void MasterShow();
    void ListeSorgula();
    void qryAfterScroll();
    void tbSorgulaClick();
    void tbRaporClick();
    void tbCikisClick();
    void grdFirsatDblClick();
    void grdAktiviteDblClick();
    // " order by " and every column of the opportunity grid, in column order, with " ASC"
    // when the column is sorted ascending and " DESC" otherwise; only FIRSAT's own columns.
    QString siralama() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_yuklendi = false;
    std::unique_ptr<MasterDetailLink> m_raporLink;
};

// The query screen for "FIRSAT" first; nothing opens when it is cancelled.
TfFirsatTakip* FirsatTakipAc();

} // namespace vx
