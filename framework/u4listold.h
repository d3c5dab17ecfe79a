#pragma once
#include "core/u4liste.h"
#include "framework/u4listac.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;

// The classic lookup list: a plain grid after the table's layout, ordered by the chosen
// search column, and a locate-as-you-type on it. u4listAc shows it instead of the generic
// dialog when the parameter U4LISTTIP (U4LISTTIP_TEKN for TEKNIKT) is "Standart".
class Tfu4listold : public QDialog {
    Q_OBJECT
public:
    explicit Tfu4listold(Database& Connection, QWidget* parent = nullptr);
    ~Tfu4listold() override;

    // Prepares, shows modally (dialog "Tfu4listold") and reads the result; false on cancel.
    static bool listele(const ListeAcIstegi& Istek, Database& Connection, QString& Result);

    // Everything before showing: layout, caption, filter, list, start text.
    void hazirla(const ListeAcIstegi& Istek);
    // The value(s) of the current row of the list.
    QString sonucOku(const QString& DonusAlanlari) const;

    QString XlTable, XlFilter, XlOrder, XlKey, XlSelect;
    Params XlDegerler; // the filter's bound values
    DataSet* CallerDataSet = nullptr;

    // Handlers
    void indfieldsSelect();
    void aramatextChange();
    bool aramatextKeyDown(int key);
    void tbTamamClick();
    void tbCikisClick();
    void tmpgridDblClick();

    // Widgets
    BilgiGirisBar* ToolBar1 = nullptr;
    QToolButton* tbTamam = nullptr;
    QToolButton* tbCikis = nullptr;
    DataGrid* tmpgrid = nullptr;
    QWidget* Panel2 = nullptr;
    QComboBox* indfields = nullptr;
    QComboBox* indfields2 = nullptr; // hidden: field names parallel to indfields
    QLineEdit* aramatext = nullptr;

    // The list query; null before the first column choice.
    DataSet* qry() const { return m_qry.get(); }
    // The statement and parameters the list was last opened with.
    const QString& listeSql() const { return m_sql; }
    const Params& listeParametreleri() const { return m_params; }
    const GridDef& view() const { return m_view; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Database& m_db;
    GridDef m_view;
    QString m_sahaListesi;
    QString m_sql;
    Params m_params;
    std::unique_ptr<DataSet> m_qry;
};

// The dialog while u4listAc shows it (tests act inside it); null otherwise.
extern Tfu4listold* fu4listold;

namespace listac {

// The classic list's statement: the select text as it is, or the layout's columns (key
// fields in front) from the table, "where" the filter, ordered by the search column (quoted).
// The filter's parameters take the caller's fields of the same name, bound as text.
QString klasikListeSorgusu(Database& db, const QString& Table, const QString& Filter, const QString& Select,
    const QString& SahaListesi, const QString& AramaAlani, DataSet* Caller, Params& params,
    const Params& Degerler = {});

} // namespace listac

} // namespace vx
