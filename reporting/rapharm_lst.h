#pragma once
#include "core/dataset/dataset.h"

#include "reporting/layoutdesigner.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class QToolButton;

namespace vx {

class Database;
class DataGrid;

// One list layout of YRAPHAR (a header row "M" and its column rows), without a window:
// read, edited in memory, and written back whole.
class ListeDizayni {
public:
    explicit ListeDizayni(Database& db);

    QString RaporKodu, DizaynGrubu;
    DataSet header; // the "M" row
    DataSet rows;   // the column rows, in column order

    // The table whose dictionary names a code's fields ("L_FATDET" -> STOKHAR).
    static QString sahaTablosu(const QString& RaporKodu);
    // Copies the delivered layouts of the code when the firm has none yet.
    void hazirla();
    // Reads the layout of the number; an unknown number leaves the header empty.
    void oku(const QString& RaporNo);
    // A new header with its defaults, no rows.
    void yeni();
    // The checks, then the rows replaced and the header written in one transaction: a
    // failure keeps the stored layout as it was.
    void kaydet();
    // The layout's rows and header go, in one transaction.
    void sil();
    bool yeniBaslik() const { return m_new; }

private:
    void defineFields();
    Database& m_db;
    bool m_new = false;
};

// "Rapharm Liste Dizaynı": the list layout of a code and number, shown modally.
class Tfrapharm_lst : public LayoutDesigner {
    Q_OBJECT
public:
    explicit Tfrapharm_lst(QWidget* parent = nullptr);
    ~Tfrapharm_lst() override;

    QString Baslik;
    QPointer<QWidget> Acan;
    QString RaporKodu, RaporNo, DizaynGrubu = QStringLiteral("L");

    ListeDizayni dizayn;
    QToolButton *btnSatirEkle, *btnSatirIptal;
    QLineEdit *edtKodu, *edtBaslik, *edtNo;
    DataGrid* DBGrid1;

    void FormShow();
    void btnyeniClick();
    void btniptalClick();
    void btneditClick();
    void btnpostClick();
    void btncancelClick();
    void SatirEkleClick();
    void SatirIptalClick();
    void SahaSec();
    // Cancels the header, posts the open row.
    void FormClose();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showHeader();
    void headerIntoEdit();
    void states();
    bool m_loading = false;
};

// Opens the designer modally: its owner, caption, list code, number and design group.
void rapharm_lstAc(QWidget* Acan, const QString& Baslik, const QString& RaporKodu, const QString& RaporNo,
                   const QString& DizaynGrubu);

} // namespace vx
