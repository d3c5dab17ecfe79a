#pragma once
#include <QDialog>

#include <memory>

class QToolButton;

namespace vx {

class DataGrid;
class QueryDataSet;

// One step of a line's operation type recorded as done (SIPTAKIPH), in its own transaction.
void siparisIslemiKaydet(double SipNo, double SipHNo, int IslemSira, const QString& IslemAdi, int IslemYzd);
// The done step REFNO taken back.
void siparisIslemiSil(double RefNo);

// "Sipariş İşlem Takibi": the steps of a line's operation type still to do on the left, the
// done ones on the right; ">" records the chosen step, "<" takes a done one back.
class Tfsiphtakip3 : public QDialog {
    Q_OBJECT
public:
    Tfsiphtakip3(const QString& IslemTipi, const QString& StokKod, double SipHNo, double SipNo,
                 QWidget* parent = nullptr);
    ~Tfsiphtakip3() override;

    QString IslemTipi;
    double SipHNo, SipNo;
    DataGrid *grdYapilacak, *grdYapilan;
    QToolButton *btnEkle, *btnCikar;
    QueryDataSet* yapilacak() const { return m_yapilacak.get(); }
    QueryDataSet* yapilan() const { return m_yapilan.get(); }

    void listeleriAc();
    void btnEkleClick();
    void btnCikarClick();

private:
    std::unique_ptr<QueryDataSet> m_yapilacak, m_yapilan;
};

// Shows the steps dialog of the line modally.
void siphtakip3Ac(const QString& IslemTipi, const QString& StokKod, double SipHNo, double SipNo);

} // namespace vx
