#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/form1.h"
#include "framework/formregistry.h"

namespace vx {

// "Kontrollü Döküman Dağıtımı": which controlled document went to whom (KYSBELGED).
class Tfkysbelgedagitim : public TForm1 {
    Q_OBJECT
public:
    explicit Tfkysbelgedagitim(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet KYSBELGED;
    bool YeniKayit = false;
    void MasterShow() override;
    void TabSheet1Show() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforeEdit() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeDelete() override;

private:
    void kopyala(const QString& tur); // the revision copy of the row
};

Tfkysbelgedagitim* kysbelgedagitimAc(const FormOptions& options = {});

void declareKysbelgedagitim();

} // namespace vx
