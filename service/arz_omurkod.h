#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QString>

namespace vx {

// "Model Ömürlü Kodları": the life-limited parts a device model contains (OTAKIPM), its
// rules kept in memory while the model is edited and written back whole with it.
class Tfarz_omurkod : public Tfmastdet2i {
    Q_OBJECT
public:
    explicit Tfarz_omurkod(QWidget* parent = nullptr);
    ~Tfarz_omurkod() override;
    static const FormDeclaration& declaration();

    TableDataSet otakipm;
    DataSet otakiph;
    bool SatirYukleniyor = false; // silences the rule events while rules are loaded or written

    void MasterShow() override;
    void Data2Temp() { bellekSatirlariniOku(m_kurallar); }

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;    // the checks of the model's save, before its transaction
    void dSetBeforePost() override;   // the rules written
    void dSetBeforeDelete() override; // the rules deleted

private:
    const BellekSatirlari m_kurallar;
};

// Query flag, new-record flag, fixed condition, list option.
Tfarz_omurkod* arz_omurkodAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre,
                             const QString& ListeGizle);

} // namespace vx
