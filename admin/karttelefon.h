#pragma once
#include "framework/kodtablosu.h"

namespace vx {

// Further phone numbers of an account.
class Tfkarttelefon : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfkarttelefon(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QString CariKod;
    int GirisSayfasi = 0;
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    // The account card made last reloads its phones.
    bool FormClose() override;
};

// The phones within the bound fixed condition; `cariKod` the account of new rows.
Tfkarttelefon* karttelefonAc(const FormOptions& o, const QString& cariKod, int girisSayfasi);

} // namespace vx
