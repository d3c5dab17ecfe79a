#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

class QAction;
class QMenu;
class QToolButton;

namespace vx {

// "Servis Talep Formu": a customer's call for service (ARZ_T, key ATALEPNO), noted before a
// slip exists; any number of slips can be opened from it, each carrying its number. Nothing
// closes a request but the user's KAPALI.
class Tfarz_t : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfarz_t(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QMenu* PopupMenu1;
    QToolButton* sbIslemler;
    QAction* ServisFiiA1;

    void MasterShow() override;
    // "Servis Fişi Aç": a new slip prefilled from the saved request in hand.
    void ServisFiiA1Click();

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    void qryAfterOpen() override;
};

// Query screen first (cancelled: no form), fixed condition ("KAPALI<>'E'" from the board).
Tfarz_t* arz_tAc(const FormOptions& options = {});

void declareArzT();

} // namespace vx
