#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace vx {

class Database;

// The choice rule of the chart-of-accounts picker: mode "2" a posting account, "0" a
// posting cash account, "1" a posting account that is not a cash account, any other mode
// any account with a code. Empty when allowed, else the message.
QString hesapSecimHatasi(const QString& Mode, const QString& HesapKodu, bool Alt, const QString& KasaKodu);

// "Hesap Planı Listesi": the accounts as a tree by code or a flat list by name.
class TfmhHesapList : public QDialog {
    Q_OBJECT
public:
    TfmhHesapList(const QString& Mode, Database& db, QWidget* parent = nullptr);

    QString Mode;
    QString Sonuc; // HESAPKODU of an accepted choice
    QToolButton *Button_OK, *Button_Cancel;
    QStackedWidget* PageControl1;
    QTreeWidget* cxHesapList;
    QTableWidget* cxGrid1DBBandedTableView1;
    QComboBox* indfields;
    QLineEdit* aramatext;

    void indfieldsSelect();
    void aramatextChange();
    // The rule for the current account; false keeps the dialog open.
    bool Button_OKClick();

    static bool listele(const QString& Mode, Database& db, QString& Result);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void agacDoldur();
    void listeDoldur();
    Database& m_db;
};

} // namespace vx
