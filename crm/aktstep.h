#pragma once
#include "framework/boardsteps.h"

namespace vx {

// "Aktivite Aşama Giriş Ekranı": the steps of the activity board.
class Tfaktstep : public BoardStepForm {
    Q_OBJECT
public:
    explicit Tfaktstep(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet& aktstep;
};

Tfaktstep* aktstepAc();

// "Aktivite Takip Detay Bilgi": the fields of the activity board's detail card.
class Tfaktsteph : public BoardCardFieldsForm {
    Q_OBJECT
public:
    explicit Tfaktsteph(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

Tfaktsteph* aktstephAc();

} // namespace vx
