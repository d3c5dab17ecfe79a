#pragma once
#include "core/dataset/dataset.h"
#include "framework/reportform.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

namespace vx {

class Database;
class DataGrid;
class QueryPanel;
class TaComboEdit;
class TaDateEdit;

// The panel's criteria; a blank one does not filter.
struct BakimKriterleri {
    QString CariBolge{}, CihazBolge{}, UrunKodu{}, Semt{}, Sehir{}, GrupKodu{};
};

// The unvisited maintenance visits of one screen. The work list lives in memory on this
// object, so two screens (or two users) never see or remove each other's rows.
class BakimIsListesi {
public:
    explicit BakimIsListesi(Database& db);

    // ARTKOD, BEKKOD, BITKOD and BAKIMISAC, read on the list's connection.
    void parametreleriOku();
    // The window from the first day at 00:00 to the end of the last day.
    void pencereAyarla(const QDate& Ilk, const QDate& Son);
    // The window of a session date: 1 January to the last day of its month.
    void varsayilanPencere(const QDate& OturumTarihi);

    // The candidate visits with their due dates and existing slips, in one pass over the
    // candidates: the list is built again, every row unselected.
    void SorguAc(const BakimKriterleri& k);

    // Flips the selection of a row; a row with a slip only when BAKIMISAC is "H", else
    // "Açık servis fişi var" and false.
    bool cksecim(int row);
    // "T.Seç": every row, only those without a slip when BAKIMISAC is "E".
    void tumunuSec();

    // "Fiş Aç": one maintenance slip per selected row, in list order, all in one
    // transaction; BAKIMEKIPNO and KDV are checked before it opens. Returns the new AFIS
    // numbers. `aciklamaYaz`: the visit's note follows BAKIMSERMSG.
    QList<double> arzfisac(bool aciklamaYaz);

    DataSet liste; // the rows, in list order
    QString ARTKOD, BEKKOD, BITKOD, BAKIMISAC;
    QDateTime Bas, Bit;
    QDate OturumTarihi;

private:
    Database& m_db;
};

// "Gidilmemiş Bakımlı Müşteriler".
class Tfarz_bakimli : public ReportDialog {
    Q_OBJECT
public:
    explicit Tfarz_bakimli(QWidget* parent = nullptr);
    ~Tfarz_bakimli() override;

    QueryPanel* Panel1;
    TaDateEdit *edtTarih1, *edtTarih2;
    TaComboEdit *edtCariBolge, *edtCihazBolge, *edtUrunKodu, *edtSemt, *edtSehir, *edtGrupKodu;
    QPushButton* Button1; // "Sorgu"
    QToolButton *tbtnfisac, *ToolButton2, *tbtnrapor, *ToolButton8; // "Fiş Aç", "T.Seç", "Rapor", "Çıkış"
    DataGrid* cxGrid1;
    QLabel* StatusBar1;
    BakimIsListesi Liste;

    void FormCreate();
    void FormShow();
    void FormClose();
    // Esc closes; Enter outside the grid does nothing. True when the key was taken.
    bool FormKeyDown(QKeyEvent* e);
    void Button1Click();
    void SorguAc();
    void cksecim();
    void ToolButton2Click();
    void tbtnfisacClick();
    void tbtnraporClick();
    void ToolButton8Click();
    void cxGrid1DBTableView1DblClick();
    void cxGrid1DBTableView1DataControllerFilterChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    BakimKriterleri kriterler() const;
    // The list read again with the cursor on `row`.
    void yenile(int row);
    bool m_shown = false;
};

} // namespace vx
