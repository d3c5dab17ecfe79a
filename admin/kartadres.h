#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

#include <QPointer>

namespace vx {

// Addresses of an account.
class Tfkartadres : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfkartadres(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet kartadres;
    QString CariKod;
    QPointer<QWidget> Sahip;
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    // The owning account card reloads its addresses.
    bool FormClose() override;
};

// The addresses (of the account `cariKod` when given, bound); `kod` a new record's address code,
// `owner` the card told on close.
Tfkartadres* kartadresAc(FormOptions o, const QString& cariKod);
// The address card in the form registry.
void declareKartadres();

} // namespace vx
