#pragma once
// "Rapor Dizaynı": one layout of a report code of the report-query engine, its header, list
// columns ("Rapor") and query criteria ("Sorgu").
#include "core/dataset/datasource.h"
#include "core/dataset/dataset.h"

#include "reporting/layoutdesigner.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace vx {

class Database;
class DataGrid;
class DBEdit;
class TQDXDBComEdit5;

// The layout without a window: read, edited in memory, written back whole.
class ReportLayoutEditor {
public:
    explicit ReportLayoutEditor(Database& db);

    QString RaporKodu;
    DataSet header; // the "M" row
    DataSet rapor;  // list columns (SECTIP empty; NULL counts as empty)
    DataSet sorgu;  // query criteria (SECTIP "S")
    // Set while rows are loaded: no change handler, no header edit.
    bool Yukleniyor = false;
    // Called when a row is about to change while not loading (the window puts the header
    // into edit).
    std::function<void()> OnRowChange;

    void oku(const QString& RaporNo);
    // A new header with its defaults; the grids emptied.
    void yeni();
    // The checks, then the column and criterion rows replaced and the header written in one
    // transaction; rows of a printed design ("B", "O") stay. A refusal writes nothing. The
    // grids are read again from the table (yaz() alone leaves them as they were).
    void kaydet();
    // kaydet() without the read: answers the number written.
    QString yaz();
    // The layout's column and criterion rows and its header, in one transaction.
    void sil();
    bool yeniBaslik() const;

    // The tables a column may come from: the report code's main, joined and further tables,
    // as one statement for the lookup; blank for a code without configuration.
    QString tabloSecimSql() const;
    // TOPLAM as stored: blank, one of T, A, O, X upper-cased, anything else "T".
    static QString toplamKurali(const QString& value);

private:
    void defineFields();
    void sahaDegisti(Field& f);
    Database& m_db;
};

class Tfrapharm_rap : public LayoutDesigner {
    Q_OBJECT
public:
    explicit Tfrapharm_rap(QWidget* parent = nullptr);
    ~Tfrapharm_rap() override;

    // The design list's current row.
    QString RaporKodu, RaporNo;

    ReportLayoutEditor dizayn;
    DataSource dsHeader;
    QLineEdit* edtKodu;
    DBEdit *dbedtBaslik, *dbedtNo, *dbedtAltBaslik;
    TQDXDBComEdit5* dbedtYetkiKodu;
    QTabWidget* PageControl1;
    DataGrid *gridRapor, *gridSorgu;
    QLabel* lblToplam;

    void FormShow();
    void btnyeniClick();
    void btniptalClick();
    void btneditClick();
    void btnpostClick();
    void btncancelClick();
    // "..." or F6 in a DOSYA or SAHA cell of the grid.
    void DosyaSec(DataGrid* grid);
    void SahaSec(DataGrid* grid);
    void SatirIptal(DataGrid* grid);
    void FormClose();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void headerIntoEdit();
    void states();
    DataGrid* activeGrid() const;
};

// The designer while it is shown modally (tests reach it through this).
extern Tfrapharm_rap* frapharm_rap;

// Shows the designer modally on the layout of the code and number.
void rapharm_rapAc(QWidget* Owner, const QString& RaporKodu, const QString& RaporNo);

} // namespace vx
