#pragma once
#include "core/u4liste.h"
#include "framework/u4listac.h"

#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolBar;

namespace vx {

class DataGrid;

// The generic lookup dialog: the list of a table after its layout, a search column, an
// incremental search, "*text*" searched on the server, and for TEKNIKT the sub-systems of
// the focused system below it. Opened only by u4listAcBaglanti (through listele).
class Tfu4list : public QDialog {
    Q_OBJECT
public:
    explicit Tfu4list(Database& Connection, QWidget* parent = nullptr);
    ~Tfu4list() override;

    // Prepares, shows modally (dialog "Tfu4list") and reads the result; false on cancel.
    static bool listele(const ListeAcIstegi& Istek, Database& Connection, QString& Result);

    // Everything before showing: layout, caption, filter, list, start text, TEKNIKT warning.
    void hazirla(const ListeAcIstegi& Istek);
    // The value(s) of the focused record of the focused view.
    QString sonucOku(const QString& DonusAlanlari) const;

    QString XlTable, XlFilter, XlOrder, XlKey, XlSelect, RKodu;
    Params XlDegerler; // the filter's bound values
    DataSet* CallerDataSet = nullptr;

    // Handlers
    void indfieldsSelect();
    void aramatextChange();
    bool aramatextKeyDown(int key);
    void chkFindAllClick();
    void btnSonrakiniBulClick();
    void ToolButton3Click(); // OK
    void ToolButton4Click(); // cancel
    // The server-side search of the text typed, once typing pauses.
    void sunucudaAra();

    // Widgets
    QToolBar* ToolBar1 = nullptr;
    QAction* ToolButton3 = nullptr;
    QAction* ToolButton4 = nullptr;
    DataGrid* TmpGrid = nullptr;    // the list
    DataGrid* TmpGridAlt = nullptr; // TEKNIKT: the sub-systems of the focused system
    QWidget* Panel2 = nullptr;
    QCheckBox* chkFindAll = nullptr;
    QComboBox* indfields = nullptr;
    QLineEdit* aramatext = nullptr;
    QPushButton* btnSonrakiniBul = nullptr;
    QComboBox* indfields2 = nullptr; // hidden: field names parallel to indfields
    QTimer* aramaBekleme = nullptr;  // the typing pause before a server-side search

    // The list: windowed over the table, or the select text read in chunks.
    DataSet& qry() const { return *m_qry; }
    DataSet* qAlt() const { return m_qAlt.get(); }
    const GridDef& view() const { return m_view; }
    // Yes when the sub-system view holds the focus of the grid.
    bool altOdakta() const { return m_altFocused; }
    void setAltOdakta(bool on) { m_altFocused = on; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void listeAc(const QString& aramaMetni);
    void altListeAc();
    void araSonraki(bool next);
    void kolonlariYaz();

    Database& m_db;
    GridDef m_view;
    QString m_sahaListesi;
    Params m_params; // of the list statement
    std::unique_ptr<DataSet> m_qry;
    std::unique_ptr<DataSet> m_qAlt;
    bool m_altFocused = false;
};

// The dialog while u4listAc shows it (tests act inside it); null otherwise.
extern Tfu4list* fu4list;

} // namespace vx
