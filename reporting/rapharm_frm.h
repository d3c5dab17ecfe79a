#pragma once
// "Rapharm Form Dizaynı": one document print layout, its header with the page and printer
// settings and its cells.
#include "core/dataset/datasource.h"
#include "core/dataset/dbdataset.h"

#include "reporting/layoutdesigner.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QFontDialog;
class QLineEdit;
class QToolButton;

namespace vx {

class Database;
class DataGrid;
class DBComboBox;
class DBEdit;

// The layout on the table without a window: the header row and the cell rows of one code and
// number. Cells are written as the grid leaves them; the header only by kaydet().
class FormLayoutEditor {
public:
    explicit FormLayoutEditor(Database& db);

    QString RaporKodu, DizaynGrubu = QStringLiteral("F");
    TableDataSet rapharm; // the "M" row
    TableDataSet raphard; // the cells, by YATAY, DIKEY, RAPHARNO

    // Opens the header of the number in edit and its cells.
    void ac(const QString& RaporNo);
    // The cells again, for the header's code and number.
    void hucreleriAc();
    // A new header with its defaults; no cells.
    void yeni();
    // The header written in one transaction: a number, no layout of the code with it yet (new
    // header), a page height the printer can hold. The cells are reopened.
    void kaydet();
    // The header's changes dropped, the number's header and cells reopened.
    void vazgec(const QString& RaporNo);
    // The header, its cells and its criteria ("S"), in one transaction.
    void sil();
    QString formNo() const;

private:
    Database& m_db;
};

class Tfrapharm_frm : public LayoutDesigner {
    Q_OBJECT
public:
    explicit Tfrapharm_frm(QWidget* parent = nullptr);
    ~Tfrapharm_frm() override;

    // From the design list: its current row and its output data.
    QString RaporKodu, RaporNo, DizaynGrubu = QStringLiteral("F");
    DataSet *DetayVeri = nullptr, *MasterVeri = nullptr, *CariVeri = nullptr;
    QString AnahtarAlan, CariKod;
    QPointer<QWidget> SahipForm;

    FormLayoutEditor dizayn;
    DataSource dsHeader;
    QToolButton *btnExcel, *btnOnizleme;
    QToolButton *btnSatirEkle, *btnSatirIptal, *btnFont;
    QLineEdit* edtKodu;
    DBEdit *dbedtNo, *dbedtBaslik, *dbedtSol, *dbedtUst, *dbedtYukseklik, *dbedtKalem, *dbedtFont, *dbedtFontBoyu,
        *dbedtSatirAra;
    DBComboBox *cbYaziBoyutu, *cbYaziciKalite, *cbKagitBoyutu, *cbKagitKaynagi;
    QComboBox* cbYazici; // the installed printers; any path may be typed
    DataGrid* DBGrid1;
    QFontDialog* FontDialog1 = nullptr;

    void FormShow();
    void btnyeniClick();
    void btniptalClick();
    void btneditClick();
    void btnpostClick();
    void btncancelClick();
    void btnExcelClick();
    void btnOnizlemeClick();
    void SatirEkleClick();
    void SatirIptalClick();
    void FontSec();
    // "..." or F6 in the DOSYA or SAHA cell.
    void DosyaSec();
    void SahaSec();
    // The table whose fields a cell of the table Dosya names ("GECFAT": the owner's lines).
    QString sahaTablosu(const QString& Dosya) const;
    void FormClose();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void headerIntoEdit();
    void states();
    void showPrinter();
    bool m_showing = false;
};

extern Tfrapharm_frm* frapharm_frm;

} // namespace vx
