#pragma once
#include "core/dataset/dbdataset.h"

#include <QStringList>
#include <QWidget>

class QToolButton;

namespace vx {

class DataGrid;

// "Teklif Birleştir": quotations collected in a list, one of them marked for the header,
// merged into a new sales quotation on the quotation form.
class TfTeklifBirlestir : public QWidget {
    Q_OBJECT
public:
    explicit TfTeklifBirlestir(QWidget* parent = nullptr);
    ~TfTeklifBirlestir() override;

    // The collected quotation numbers, in the order they were added.
    QStringList SeciliTeklifler;
    // The quotation whose header the merge takes; -1 for none.
    double UstTeklifNo = -1;

    DataGrid* grdBirlestir;
    QToolButton *sbTeklifEkle, *sbTeklifCikar, *sbDefMaster, *ToolButton3, *ToolButton4;
    QueryDataSet liste;

    void FormShow();
    void BirlestirListeYenile();
    void sbTeklifEkleClick();
    void sbTeklifCikarClick();
    void sbDefMasterClick();
    void grdBirlestirDBTVDblClick();
    // F5, Delete and Enter in the grid; true when the key was used.
    bool grdBirlestirDBTVKeyDown(int Key);
    // F6 anywhere on the form adds, Esc closes; true when used.
    bool FormKeyDown(int Key);
    void ToolButton3Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The grid's current quotation number; empty when none.
    QString guncelNo() const;
    void noyaGit(const QString& No);
    bool m_gosterildi = false;
};

} // namespace vx
