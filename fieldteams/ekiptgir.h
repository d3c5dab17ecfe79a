#pragma once
#include "framework/boardsteps.h"

namespace vx {

// "Ekip Giriş Ekranı": the columns of the dispatch board (teams, states, the detail card).
class Tfekiptgir : public BoardStepForm {
    Q_OBJECT
public:
    explicit Tfekiptgir(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet& ekipm;
};

Tfekiptgir* ekiptgirAc();

// "Ekip Takip Detay Bilgi": the fields of the dispatch board's detail card.
class Tfekiptgirh : public BoardCardFieldsForm {
    Q_OBJECT
public:
    explicit Tfekiptgirh(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
};

Tfekiptgirh* ekiptgirhAc();

} // namespace vx
