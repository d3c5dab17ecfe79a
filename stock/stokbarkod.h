#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

namespace vx {

class Database;

// A barcode's unit must be one of its item's units.
void stokBarkodBirimKontrol(Database& db, const QString& stokKod, const QString& birim);
// A barcode that a stock movement carries is not deleted.
void stokBarkodSilmeKontrol(Database& db, const QString& barkod);

// "Stok Barkod": the barcodes of an item, each standing for one of its units.
class Tfstokbarkod : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfstokbarkod(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QString StokKod; // the code of new rows
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
};

// The barcodes of the stock code (its rows only, and the code of new rows), else of the
// fixed filter.
Tfstokbarkod* stokbarkodAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& StokKod);

} // namespace vx
