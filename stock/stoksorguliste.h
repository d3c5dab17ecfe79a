#pragma once
#include "core/dataset/dataset.h"
#include "framework/querypanel.h"
#include "framework/reportform.h"

#include <QDate>
#include <QStyle>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace vx {

class DataGrid;

// A stock report window: its query page, then the result in a read-only grid with
// "Liste", "Rapor", "Excel" and the exit button that becomes "Geri" on the list page.
// Enter on the query page runs "Liste", Esc the exit button.
class StokSorguListeFormu : public ReportForm {
    Q_OBJECT
public:
    // `dizayn`: the bar has "Liste Dizaynı" for the list's layout; `cikis` is the exit
    // button's caption on the query page; an empty `excelCaption`: no Excel button.
    StokSorguListeFormu(const char* name, const QString& caption, const QString& excelCaption, bool dizayn,
                        const QString& cikis, QWidget* parent = nullptr);

    QToolButton* tbListe;
    QToolButton* tbRapor1;
    QToolButton* tbExcel = nullptr;
    QToolButton* tbDizayn = nullptr; // "Liste Dizaynı"
    QToolButton* tbCikis;
    QStackedWidget* PageControl1; // 0 "Sorgu", 1 "Liste"
    QueryPanel* panel;
    DataGrid* cxGrid1;
    QLabel* lblKayit; // "Kayıt Sayısı : n" under the grid
    DataSet sonuc;    // the rows of the last run

    // "Liste Dizaynı" only on the list page, as "Rapor" and "Excel".
    bool dizaynListede = false;
    // "Liste Dizaynı" only on the query page, as "Liste".
    bool dizaynSorguda = false;

    bool listeSayfasinda() const { return onListPage(); }
    // The select list of the layout the grid was last built from.
    const QString& sahaListesi() const { return m_saha; }
    void tbListeClick() { listeClick(); }
    void tbCikisClick() { cikis(); }
    void tbExcelClick() { excelGonder(); }
    void tbDizaynClick() { listeDizayni(); }
    virtual void tbRapor1Click() = 0;

protected:
    // The query; a refusal shows its message and leaves the list page as it is.
    virtual void SorguAc() = 0;
    virtual void cxGrid1DblClick() {}
    void listele() override { SorguAc(); }
    // Grid columns of the layout, the grid read-only, the form in the window list, the
    // query page shown; call from MasterShow once the result's fields exist.
    void listeHazirla(const QString& listeKodu);
    void kayitSayisiGoster();
    // A button of the form's own before "Liste Dizaynı" and the exit button, enabled on the
    // list page only.
    QToolButton* listeDugmesi(const char* name, const QString& caption, QStyle::StandardPixmap icon);
    // A widget under the query panel (check boxes).
    void sorguyaEkle(QWidget* w) { addBelowPanel(w); }
    // Both dates set, else "Başlangıç ve bitiş tarihlerini giriniz" and the silent abort.
    static void tarihleriIste(const QDate& bas, const QDate& bit);
    // Asks for the title (the form caption offered) and prints the list under it.
    void baslikSorupYazdir();
    // The stock card of the current row's STOKKOD, its list page hidden.
    void satirinStokKartiniAc();

private:
    QString m_saha;
};

// The lookup of a special-code edit: OKOD codes of the family `falan`.
QueryLookup stokOzelKodArama(const char* falan);

// Shows a stock report window as an MDI child of the main window (alone without one), centred.
void stokRaporuGoster(QWidget& f);

} // namespace vx
