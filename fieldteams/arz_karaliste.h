#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

class QAction;

namespace vx {

// "Kara Liste": the black-listed device serial numbers (TEKNIKT_KLST).
class Tfarz_karaliste : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfarz_karaliste(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QAction* KaraListeKontrol1 = nullptr; // "Kara Liste Kontrol"

    void MasterShow() override;
    void KaraListeKontrol1Click();
};

// True when the user's group (KULLAN.GRUPKOD) is the black-list group KARALST_GRP; both
// blank count as equal.
bool karaListeGrubunda();

// A serial number handed over opens the entry page on a new row of that SERINO.
// `kod` is a new record's serial number.
Tfarz_karaliste* arz_karalisteAc(const FormOptions& options = {});

} // namespace vx
