#pragma once
#include "framework/boardsteps.h"

namespace vx {

// "Aktivite Aşama Giriş Ekranı": the groups of the quotation board.
class Tftekstep2 : public BoardStepForm {
    Q_OBJECT
public:
    explicit Tftekstep2(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

Tftekstep2* tekstep2Ac();

// "Teklif Takip Detay Bilgi": the fields of the quotation board's detail card.
class Tfteksteph2 : public BoardCardFieldsForm {
    Q_OBJECT
public:
    explicit Tfteksteph2(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

Tfteksteph2* teksteph2Ac();

// Declares both forms (the group card answers menu code 311307).
void declareTekstep2();

} // namespace vx
