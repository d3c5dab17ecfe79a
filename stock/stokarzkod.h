#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

namespace vx {

class Database;

// A fault code of an item's list must be a code of the "STARZKOD" family.
void stokArzKodKontrol(Database& db, const QString& arzKod);
// A fault code that any service slip carries stays in every item's list.
void stokArzKodSilmeKontrol(Database& db, const QString& arzKod);
// Adds the non-blank lines of `kodlar` (each as typed) to the item's list `falan` and the
// codes missing from the family to OKOD, in one transaction; rows that exist already are
// left as they are. Answers the rows added to the list.
int stokArzKodlariEkle(Database& db, const QString& stokKod, const QString& falan, const QString& kodlar);

// "Stok Arıza Kodları": the fault codes one of an item's three lists allows.
class Tfstokarzkod : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfstokarzkod(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QString StokKod; // the item and list of new rows
    QString Falan;
    QueryDataSet qryArzKod; // the code table's row of the current code
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeDelete() override;

private:
    void arzKodOku();
};

// The fault codes of one item's list `Falan` (a fault field of the service slip), new rows
// of that item and list.
Tfstokarzkod* stokarzkodAc(const QString& StokKod, const QString& Falan);

} // namespace vx
