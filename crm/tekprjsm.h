#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

namespace vx {

// "Proje Çalışma Süreleri": a time sheet (TEKPRJSM) with its lines of hours worked per person,
// project and operation (TEKPRJSH), a declared detail the base reads, keys, writes with the
// sheet and deletes with it.
class TfTekPrjsm : public Tfmastdet2i {
    Q_OBJECT
public:
    explicit TfTekPrjsm(QWidget* parent = nullptr);
    ~TfTekPrjsm() override;
    static const FormDeclaration& declaration();

    TableDataSet tekprjsm;
    TableDataSet tekprjsh;
    QueryDataSet projeler; // "Proje Adı" of the lines, read once
    bool Yukleniyor = false;

    void MasterShow() override;
    // The lines of the sheet on screen, read again.
    void satirYukle();
    void kodButonu(const QString& Alan);

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void belgeKontrolu() override; // the checks of the save, in their order
    void writeDetail() override;   // every line takes the sheet's date
    bool unsavedChanges() override;

private:
    bool m_satirDegisti = false;
};

// The menu opens it with every option off; the second flag is not read.
TfTekPrjsm* TekPrjsmAc(bool YeniKayitModu, bool Diger, const QString& SabitFiltre, QWidget* Sahip,
                       const QString& ListeGizle);

} // namespace vx
