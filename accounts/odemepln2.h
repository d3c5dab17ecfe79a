#pragma once
#include "accounts/odemeplan.h"
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QDateTime>
#include <QDialog>

class QAction;
class QPushButton;

namespace vx {

class TaCalcEdit;
class TaDateEdit;

// "Ödeme Planı Oluştur": total, down payment, count and interval of the instalments.
class Tfodemeplncrt : public QDialog {
    Q_OBJECT
public:
    explicit Tfodemeplncrt(QWidget* parent = nullptr);
    TaCalcEdit* aCalcEdit1; // "Toplam Tutar"
    TaCalcEdit* aCalcEdit2; // "Ödenen"
    TaCalcEdit* aCalcEdit3; // "Taksit Sayısı"
    TaCalcEdit* aCalcEdit4; // "Vade Aralığı"
    TaDateEdit* aDateEdit1; // "İlk Vade"
    TaDateEdit* aDateEdit2; // "Tahsilat Tarihi"
    QPushButton* btnTamam;
    QPushButton* btnCikis;

    PlanGeneratorInput input() const;
    // "Tamam": the checks in order, each a warning that keeps the dialog open.
    void btnTamamClick();
    std::vector<PlanInstalment> sonuc;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The generator while it is shown (tests fill it through the dialog host).
extern Tfodemeplncrt* fodemeplncrt;

// "Ödeme Planı": a plan ODEMEPLNM with its instalments ODEMEPLNH.
class Tfodemepln2 : public Tfmastdet2 {
    Q_OBJECT
public:
    explicit Tfodemepln2(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet ODEMEPLNM, odemeplnh;
    // The caller's link and defaults of a new plan.
    QString BagAlan;
    double BagNo = 0;
    double Tutar = 0;
    QString CariKod, FisTuru, EvrakNo;
    QDateTime Tarih;

    QAction* FormBas1 = nullptr;
    QAction* FormDizayn1 = nullptr;
    QAction* OdemePlaniOlustur1 = nullptr;

    void MasterShow() override;
    void FormBas1Click();
    void FormDizayn1Click();
    // Opens the generator and appends what it made after the rows in the grid.
    void OdemePlaniOlustur1Click();
    void odemeplnhAfterInsert(DataSet& d);

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void deleteQuestions() override; // a closed plan or one outside the period stays
    void dSetBeforeDelete() override;
    void adjustPolicy(RecordCyclePolicy& p) override;

private:
    void satirDovizSec();
    // Not before the plan is open.
    bool baslikAramalariOkunur() const override { return ODEMEPLNM.Active(); }
    // The plan's account, for the printed plan.
    std::unique_ptr<QueryDataSet> planKart() const;
    QueryDataSet kart{nullptr}, fat{nullptr}, sip{nullptr}, tek{nullptr}, bak{nullptr};
    SatirKaynagiBirakilir m_satirKaynagi{dSourceh}; // the last member
};

// The link columns a caller may name.
bool odemePlanBagAlani(const QString& column);

// Opens the plan form: a plan already linked to the document opens on its entry page
// instead of a new one.
Tfodemepln2* odemepln2Ac(bool YeniKayit, bool SorguModu, const QString& SabitFiltre, const QString& BagAlan,
                         double BagNo, double Tutar, const QString& CariKod, const QString& FisTuru,
                         const QString& EvrakNo, const QDateTime& Tarih);

void declareOdemepln2();

} // namespace vx
