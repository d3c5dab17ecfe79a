#pragma once
#include "framework/reportform.h"
#include "core/db/database.h"

#include <QWidget>

class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class QueryDataSet;
class TaComboEdit;

// The filters of the consignment list; a blank one is left out.
struct KonsinyeFiltre {
    QString cariKodu, stokKodu, grupKodu;
};
struct KonsinyeSorgusu {
    QString sql;
    Params params;
};
// Per item and account what went out (CMIKTAR) and came back (GMIKTAR) on the kinds holding
// "Konsinye", in base units, and the outstanding BAKIYE; by item and account. The kinds are
// those `db` holds when the statement is made.
KonsinyeSorgusu konsinyeBakiyeSorgusu(Database& db, const KonsinyeFiltre& f);
// The consignment lines behind them, by account, item, date and kind.
KonsinyeSorgusu konsinyeHareketSorgusu(Database& db, const KonsinyeFiltre& f);
// ",0." and a "#" for each decimal of quantities.
QString konsinyeMiktarBicimi(int ondalik);

// "Konsinye Ürünler Listesi": the consignment balances per item and account and their lines.
class TfStokKonsinye : public ReportForm {
    Q_OBJECT
public:
    explicit TfStokKonsinye(QWidget* parent = nullptr);
    ~TfStokKonsinye() override;

    QToolButton* btnListe;
    QToolButton* btnRapor; // " Konsinye Liste "
    QToolButton* btnCikis; // "Çıkış" / "Geri"
    QTabWidget* PageControl1; // "Sorgu", "Konsinye Bakiye", "Konsinye Liste"
    QWidget *tsSorgu, *tsBakiye, *tsListe;
    TaComboEdit* edtCariKodu;
    TaComboEdit* edtStokKodu;
    TaComboEdit* edtGrupKodu;
    DataGrid* grdBakiye;
    DataGrid* grdListe;

    QueryDataSet* bakiye() const { return m_bakiye.get(); }
    QueryDataSet* hareket() const { return m_hareket.get(); }
    bool sorguSayfasinda() const;

    void MasterShow();
    void SorguAc();
    void btnListeClick();
    void btnCikisClick();
    void btnRaporClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void sonucSayfalari(bool goster);
    std::unique_ptr<QueryDataSet> m_bakiye, m_hareket;
    QString m_miktarBicimi;
};

// Opens the list as an MDI child with the account and item filters set (either may be blank).
TfStokKonsinye* StokKonsinyeAc(const QString& AccountCode, const QString& ItemCode);

} // namespace vx
