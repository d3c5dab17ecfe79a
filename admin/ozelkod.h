#pragma once
#include "framework/kodtablosu.h"

class QLabel;

namespace vx {

class DBEdit;
class DBMemo;
class TQDXDBComEdit5;

// The OKOD codes of one code list (FALAN) of OKOD.
class Tfozelkod : public TfKodTablosu {
    Q_OBJECT
public:
    explicit Tfozelkod(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    QString Falan;
    QString UstFalan; // parent list, from YOKOD
    int Boy = 0;      // code length, from YOKOD
    QLabel *Label1, *Label2, *lblUstKod;
    DBEdit* DBEdit1;
    DBMemo* DBEdit2;
    TQDXDBComEdit5* DBEdtUstOKod;
    void MasterShow() override;
    void KodOnDegeri(const QString& kod);

protected:
    void dSetNewRecord() override;
    void dSourceStateChange() override;
    void dSetBeforePost() override;

private:
    // The parent code's lookup lists the parent list's codes.
    void ustKodListesi();
};

// `ek` "Falan": the family of codes shown.
Tfozelkod* ozelkodAc(const FormOptions& options);

} // namespace vx
