#pragma once
// "Tfmrs": the window of the report-query engine. Page "Sorgu" holds one row per criterion of
// the chosen layout, page "Liste" the list its statement gives, with its outputs.
#include "framework/reportform.h"
#include "reporting/mrsmodel.h"
#include "reporting/pivotcube.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QAction;

namespace vx {

class DataGrid;
class DataSet;
class QueryDataSet;
class MasterDetailLink;
struct FooterCell;

class Tfmrs : public ReportForm, public ReportQuery {
    Q_OBJECT
public:
    explicit Tfmrs(QWidget* parent = nullptr);
    ~Tfmrs() override;

    QToolButton *tbListe, *tbRapor, *tbCube, *tbExcel, *tbTxt, *tbEtiket, *tbMailList, *tbSMS, *tbSMSAnket, *tbMail,
        *tbFax, *tbCikis;
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QToolButton* btnDropDown;
    QMenu* PopupRapor;
    QAction *RaporDizayn1, *SorguKaydet1, *SorguTemizle1;
    QPlainTextEdit* mTmp;
    QWidget* pnlTemp;
    DataGrid* cxGrid1;
    QSplitter* splDetay;
    DataGrid* cxGridDetay;
    QStatusBar* StatusBar1;
    QLabel* statusPanel;
    std::unique_ptr<QueryDataSet> qSorgu, qSorguDetay, qSorguCube;

    QString SatirSayaci;

    void MasterShow();
    void FormCreate();
    void TabSheet1Show();
    void TabSheet2Show();
    void SorguSayfasiYap();
    void SorguSatiriEkle(const MrsKriter& k, int top, const QString& op, const QString& v1, const QString& v2);
    void DegerleriSakla();
    void OprCBoxSelect(const QString& comboName);
    void EditChange(const QString& editName);
    void btnDropDownClick();
    void RaporDizayn1Click();
    void SorguKaydet1Click();
    void SorguTemizle1Click();
    void tbCikisClick();
    void FormKeyDown(QKeyEvent* e); // a key it does not take is left ignored
    void FormResize();

    // The list.
    void tbListeClick();
    void cxGrid_create();
    void KolonFormatla();
    void GridDblClick();
    void GridDetayDblClick();
    void cxGrid1DBTableView1DataControllerFilterChanged();
    static QString TimeFooterGetText(const QVariant& v);
    // The footer of XTARVEL_K: the sum of XTARVEL_KXKAR over the sum of XTARVEL_KAR of the
    // list, and of each group.
    static QString TeklifKFooterGetText(const FooterCell& c, const std::optional<int>& dec);
    static QString TeklifKGroupFooterGetText(const FooterCell& c, const std::optional<int>& dec);
    void tbRaporClick();
    void tbExcelClick();
    void tbTxtClick();
    void tbEtiketClick();
    void tbMailListClick();
    void tbSMSClick();
    void tbSMSAnketClick() {}
    void tbMailClick();
    void tbFaxClick();
    void tbCubeClick();

    // What the cube is handed: per list column that is no blob or date, in grid order.
    struct KupDizileri {
        QStringList names, captions;
        QList<TDimSumType> roles;
        QList<TDimGroup> groups;
        QList<TFunctionTipleri> functions;
    };
    KupDizileri kupDizileri() const;

    // The footer texts of the list, per grid column, as shown.
    QStringList altToplamMetinleri() const { return m_footerTexts; }
    // The criterion values of the page, as the list reads them.
    QList<MrsDeger> sorguDegerleri() const;
    // The editors of a criterion row: the control named name, or null.
    QWidget* kontrol(const QString& name) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void sayfaDurumu(bool liste);
    void altToplamlar();
    void detayAc();
    int kolon(const QString& field) const;
    QString hucre(const QString& field) const;
    // Rows of the list in order: calls row() on each with the cursor there, then puts it back.
    void satirlar(const std::function<void()>& row);
    QList<QWidget*> m_rows; // every control of the page's rows
    QStringList m_footerTexts;
    int m_count = -1; // rows of the list, from the footers' aggregate
    bool m_listing = false;
    std::unique_ptr<MasterDetailLink> m_detailLink;
};

// Opens the report-query window for a report code under a rights module; extraWhere is the
// fixed condition of the codes that take one.
Tfmrs* mrsshwAc(const QString& RaporKodu, const QString& ModulKodu, const QString& EkWhere = QString());

} // namespace vx
