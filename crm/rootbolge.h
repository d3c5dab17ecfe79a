#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <memory>

class QTabWidget;
class QToolButton;

namespace vx {

class SubList;

// "Bölge Rotaları": a sales region (ROOT_BOLGE, key BOLGEKODU) with its representative and
// the list of its route records ("Root Bilgileri", ROOTM).
class Tfrootbolge : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfrootbolge(QWidget* parent = nullptr);
    ~Tfrootbolge() override;
    static const FormDeclaration& declaration();

    QString BolgeKodu; // set by rootbolgeAc: the entry page opens with BOLGEKODU set to it

    QTabWidget* PageDetay;
    QWidget* tsRoot;
    QToolButton* btnEkle; // "Yeni Aktivite": a new route of the region
    std::unique_ptr<SubList> rootlar; // grid "DBGrid2"

    void MasterShow() override;
    void TabSheet1Show() override;
    // Reads the region's route list again.
    void rootrefresh();
    void DBGrid2DblClick();
    void btnEkleClick();
};

// The region form: the query flag lists every region; `kod` is the region key of a new
// region of a typed code.
Tfrootbolge* rootbolgeAc(const FormOptions& options = {});
void declareRootbolge();

} // namespace vx
