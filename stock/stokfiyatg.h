#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

#include <QPointer>

namespace vx {

// The dated purchase ("A") or sale ("S") prices of one item ("Stok Fiyat").
class Tfstokfiyatg : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfstokfiyatg(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet stokf;
    QString FiyatCinsi; // "A" or "S"
    QString StokKod;
    QPointer<QWidget> Sahip; // the stock card that opened the form
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    bool FormClose() override;
};

Tfstokfiyatg* stokfiyatgAc(const QString& FiyatCinsi, const QString& StokKod, QWidget* Sahip);

} // namespace vx
