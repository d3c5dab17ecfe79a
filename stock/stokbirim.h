#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

#include <QPointer>

namespace vx {

// The units of one item ("Stok Birimleri"), each with its factor to the base unit.
class Tfstokbirim : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfstokbirim(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet stokbirim;
    QString StokKod;          // the item; the code of new rows
    QPointer<QWidget> Sahip;  // the stock card that opened the form
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    bool FormClose() override;

private:
    void stokbirimBeforePost();
    void stokbirimBeforeDelete();
};

// Opens the unit form of an item; the owner card reloads its unit page when it closes.
Tfstokbirim* stokbirimAc(const QString& StokKod, QWidget* Sahip = nullptr);

} // namespace vx
