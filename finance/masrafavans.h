#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <QPointer>

namespace vx {

// "İş Avansı": advances given to a person and returned by him.
class TfMasrafAvans : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit TfMasrafAvans(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QPointer<QWidget> OwnerForm;
    bool YeniKayit = false; // the record on the entry page has not been written yet
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeEdit() override;
    void closeEvent(QCloseEvent* e) override;
};

// New-record mode, the query dialog first, a fixed condition, the owner form, list hidden.
TfMasrafAvans* MasrafAvansAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, QWidget* Owner,
                             const QString& ListeGizle);
void declareMasrafAvans();

} // namespace vx
