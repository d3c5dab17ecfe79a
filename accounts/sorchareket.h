#pragma once
#include "accounts/carihareketlistesi.h"

#include "framework/reportform.h"

class QToolButton;

namespace vx {

class TaComboEdit;
class TaDateEdit;

// "Cari Hareket": the account movements of the ranges in date order, with one running
// balance per currency, previewed as "Cari Hareket Listesi".
class Tfsorchareket : public ReportForm {
    Q_OBJECT
public:
    explicit Tfsorchareket(QWidget* parent = nullptr);

    TaDateEdit *aDateEdit1, *aDateEdit2;
    TaComboEdit *Edit1, *Edit2; // account code
    TaComboEdit *Edit3, *Edit4; // the account's special code
    TaComboEdit *Edit8, *Edit9; // the movement's special code
    TaComboEdit *Edit5, *Edit6; // the account's group code
    TaComboEdit* Edit7;         // movement kind [N/F/D]
    QToolButton* btnListe;
    QToolButton* btnCikis;

    void FormShow();

    // "..." of "İşlem": the kinds N, F and D to choose from.

    void IslemSecClick();
    MovementListOptions options() const;
    // "&Liste": the movements previewed.
    void btnListeClick();
    void btnCikisClick();
};

} // namespace vx
