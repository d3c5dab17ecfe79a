#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"
#include "orders/ortakbelge.h"

#include <QPointer>

#include <memory>

class QToolButton;

namespace vx {

// "Talep Giriş": one new request of several lines. The header's values go onto every line
// and each line is saved as its own TALEP row under one tracking reference; the form
// closes after the save and the request board that opened it reads its list again.
class Tftalepgiris : public TalepSatirFormu {
    Q_OBJECT
public:
    explicit Tftalepgiris(QWidget* parent = nullptr);
    ~Tftalepgiris() override;
    static const FormDeclaration& declaration();

    DataSet& talepm; // the request header (the form's record)
    DataSet talep;   // its lines
    QueryDataSet pers, kart;
    QPointer<QWidget> OwnerForm;
    QAction *TalepYazdir1, *WordDokumu1, *ExcelDokumu1, *CariKart1, *StokBilgi1, *ExcelFormDizayni1, *TalepFormDizayn1;
    BelgeCiktilari cikti;

    void MasterShow() override;
    // The line's column changed (a value typed, a code chosen).
    void edtcolumn_exit(const QString& Alan, const QVariant& Deger);
    void talepSTOKKODChange();
    void SatirlariKaydet();

protected:
    void dSetNewRecord() override;   // talepmNewRecord
    void saveQuestions() override;   // talepmBeforePost, the checks
    void dSetBeforePost() override;  // talepmBeforePost, the lines take the header's values
    void KayitYaz() override;        // talepmBeforePost, the lines written
    void dSetAfterPost() override;   // talepmAfterPost
    void adjustPolicy(RecordCyclePolicy& p) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void talepNewRecord();
    QString basDeger(const char* alan) const;
};

// "Talep Giriş" of one stored request: depots, fulfilment, quantities, state, project.
class Tftalepgiristek : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tftalepgiristek(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QPointer<QWidget> OwnerForm;
    void MasterShow() override;

protected:
    void saveQuestions() override;  // dSetBeforePost, the checks
    void dSetBeforePost() override; // dSetBeforePost, the copy and the state
    void closeEvent(QCloseEvent* e) override;
};

// New-record mode, the query dialog first, a fixed condition, list hidden, the owner form.
Tftalepgiris* talepgirisAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, const QString& ListeGizle,
                           QWidget* Owner);
// The one request of the condition ("REFNO=<number>").
Tftalepgiristek* talepgiristekAc(const QString& SabitFiltre, QWidget* Owner);
void declareTalepGiris();

} // namespace vx
