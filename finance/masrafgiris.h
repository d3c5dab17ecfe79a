#pragma once
#include "core/dataset/dbdataset.h"
#include "finance/financeshared.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QPointer>

#include <memory>

namespace vx {

// The board's list is read again when an entry form it opened closes.
void masrafSahibiniYenile(QWidget* owner);

// "Masraf Girişi": a new expense document of several lines; each line is saved as its own
// MASRAFH row under the document's tracking reference, and the form closes after the save.
class TfMasrafGiris : public Tfmastdet2i {
    Q_OBJECT
public:
    explicit TfMasrafGiris(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    DataSet& masraf; // the document header (the form's record)
    DataSet masrafh; // its lines
    SatirKaynagi satirKaynagi{dSourceh, masrafh};
    std::unique_ptr<QueryDataSet> kasamasraf;
    QPointer<QWidget> OwnerForm;

    void MasterShow() override;
    void SatirlariKaydet();

protected:
    void dSetNewRecord() override; // masrafNewRecord
    void saveQuestions() override; // masrafBeforePost, its checks
    void dSetBeforePost() override; // masrafBeforePost, the lines take the header's values
    void KayitYaz() override;       // masrafBeforePost, the lines written
    void dSetAfterPost() override; // masrafAfterPost
    void adjustPolicy(RecordCyclePolicy& p) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void masrafhNewRecord();
    bool m_yeni = false;
};

// "Masraf": one expense line that is still new.
class TfMasrafGirisTek : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit TfMasrafGirisTek(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QPointer<QWidget> OwnerForm;
    void MasterShow() override;

protected:
    void saveQuestions() override;
    void dSetBeforePost() override;
    void deleteQuestions() override;
    void closeEvent(QCloseEvent* e) override;
};

// New-record mode, the query dialog first, a fixed condition, the owner form, list hidden.
TfMasrafGiris* MasrafGirsAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Owner,
                            const QString& ListeGizle);
TfMasrafGirisTek* MasrafGirisTekAc(const QString& SabitFiltre, QWidget* Owner);
void declareMasrafGiris();

} // namespace vx
