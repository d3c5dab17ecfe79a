/*
 * Declares a form whose controls reach a shared table through one data source, with button states
 * that follow the table's state.
 */
#pragma once
#include "core/dataset/datasource.h"

#include <QWidget>

class QMenu;
class QTabWidget;
class QToolButton;

namespace vx {

class DBImage;
class TableDataSet;

// "Firma Bilgileri": the one firm record over the data module's servis, edited only
// after "Dü&zelt".
class Tffirma : public QWidget {
    Q_OBJECT
public:
    explicit Tffirma(QWidget* parent = nullptr);
    ~Tffirma() override;

    QToolButton *btnDuzelt, *btnKaydet, *btnVazgec, *btnCikis;
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    DBImage* FIRLOGO;
    QMenu* PopupMenu1;
    QAction *mKes, *mKopyala, *mYapistir, *mTemizle;
    // Connected in FormShow, cleared in closeEvent and in the destructor; the form does not own
    // the table behind it.
    DataSource dsServis;

    TableDataSet& table() const;

    void FormShow();
    void btnDuzeltClick();
    void btnKaydetClick();
    void btnVazgecClick();
    void mKesClick();
    void mKopyalaClick();
    void mYapistirClick();
    void mTemizleClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void stateChange();
    bool FormClose();
    // Makes FormShow run for the first show event only.
    bool m_shown = false;
};

} // namespace vx
