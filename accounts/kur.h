#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastgrid.h"

namespace vx {

// "Günlük Kur Bilgi Girişi": one buying and one selling rate per currency and day, kept
// in one grid. Each posted or deleted row is written at once.
class Tfkur : public TFmastgrid {
    Q_OBJECT
public:
    explicit Tfkur(QWidget* parent = nullptr);
    ~Tfkur() override;
    static const FormDeclaration& declaration();

    TableDataSet KUR;
    void MasterShow() override;
    void btnpostClick() override;

protected:
    // Esc: a row being edited is given up, else the form closes.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The pair of the row against the stored rows; false (after the message) for a duplicate.
    bool duplicateFree(const QString& dovkod, const QDateTime& tarih);
    bool sameKeyAsStored(const QString& dovkod, const QDateTime& tarih) const;
    QString m_editKod;
    QDateTime m_editTarih;
};

Tfkur* kurAc();
void declareKur();

} // namespace vx
