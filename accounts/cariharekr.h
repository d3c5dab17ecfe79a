#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

#include <QPointer>

class QAction;

namespace vx {

// Single movements of an account (CARIHAR): debits and credits, cash entries that post a
// cash movement, and transfers that keep a mirror movement on the counter account.
// Movements of other sources are shown but not changed here.
class Tfcariharekr : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfcariharekr(QWidget* parent = nullptr);
    ~Tfcariharekr() override;
    static const FormDeclaration& declaration();

    TableDataSet carihar;
    // The account names and project names the lookup fields read.
    std::unique_ptr<QueryDataSet> kart, tekproje;

    // Set by the open routine before MasterShow
    QPointer<QWidget> Sahip;
    QString Icinsi, BA, OzelKod;
    // Set when a new movement starts, cleared when a stored one is edited.
    bool YeniKayit = false;

    QAction *FatYazdr1, *CariKart1, *FatDizayn1;

    void MasterShow() override;
    void FatYazdr1Click();
    void CariKart1Click();
    void FatDizayn1Click();

    // The mirror of a transfer on the counter account, its number; 0 when the own number
    // is none.
    double KarsiHareketYaz(const QString& Kodu, double EskiKarsiNo, double CRefNo);
    void KarsiHareketSil(double RefNo);

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeEdit() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;

private:
    void TUTARChange();
    void DOVKODChange();
    QString text(const char* field) const;
    double number(const char* field) const;
    void set(const char* field, const QVariant& v);
};

// Opens the movements: query dialog first, the bound fixed condition (within the user's
// authority and cash-box restrictions), the calling form, and as `ek` the new movement's
// defaults "ICINSI" (given: the dialog's condition is not used), "BA" and "OZELKOD". None
// when the query dialog was cancelled.
Tfcariharekr* cariharAc(const FormOptions& o);

// The form in the form registry (menu "1603") and the open-routine seam.
void declareCariharekr();

} // namespace vx
