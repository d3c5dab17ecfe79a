#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QString>

namespace vx {

// "Geçmiş Dönem": a past period's dates on MHGECMISM and its account balances MHGECMISH, a
// declared detail (read, keyed and deleted by the base) written back as a whole with the header.
class TfGecmisDonem1 : public Tfmastdet2i {
    Q_OBJECT
public:
    explicit TfGecmisDonem1(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet MHGECMISM;
    TableDataSet mhgecmish;
    QueryDataSet qmhhesapplanview; // the account names of the lines
    bool Yukleniyor = false;       // silences the line rules while lines are loaded or written

    void MasterShow() override;
    // The lines of the record on screen read again, with the account names.
    void Data2Temp();
    void Temp2Data();
    void mhgecmishNewRecord();
    void dSourcehDataChange(const QString& FieldName, const QVariant& Value);

protected:
    void dSetNewRecord() override;    // MHGECMISMNewRecord
    void saveQuestions() override;    // the checks of MHGECMISMBeforePost, before the transaction
    SatirKaynagiBirakilir m_satirKaynagi{dSourceh}; // the last member
};

// New-record mode, the query dialog first, a fixed condition, the list option, the owner.
TfGecmisDonem1* mhGecmisDonem1Ac(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre,
                                 const QString& ListeGizle, QWidget* Sahip);

} // namespace vx
