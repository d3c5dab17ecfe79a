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

Tfkarttelefon* karttelefonAc(bool sorgu, bool yeni, const QString& filtre, const QString& cariKod, int girisSayfasi);

} // namespace vx
