#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"
#include "organiser/gorevsahibi.h"

#include <QList>

#include <memory>

class QAction;
class QTabWidget;

namespace vx {

class LinkedTasks;
class TDokYonet;
struct RaporParametre;

// "Düzeltici ve Önleyici Faaliyet": a nonconformity (KYSDOF), its root cause and process,
// the tasks decided about it, its linked documents, a printed report and mails to the
// person it was opened for and the one who follows it up.
class Tfkalite_duzonleyicifaaliyet : public TfBaseFormDBM, public ActionTaskOwner {
    Q_OBJECT
public:
    explicit Tfkalite_duzonleyicifaaliyet(QWidget* parent = nullptr);
    ~Tfkalite_duzonleyicifaaliyet() override;
    static const FormDeclaration& declaration();

    QTabWidget* PageControl2;
    QWidget *tsDokYonet, *tsGorevler;
    TDokYonet* DokYonet1;
    std::unique_ptr<LinkedTasks> gorevler; // DBGrid2
    QAction *DofRaporu1, *AcilanPersonelMail1, *TakipEdenPersonelMail1;

    void MasterShow() override;
    void TabSheet1Show() override;
    void gorevrefresh() override;

    void btnGorevEkleClick();
    void btnGorevSilClick();
    void DBGrid2DblClick();
    void DofRaporu1Click();             // "DÖF Raporu"
    void AcilanPersonelMail1Click();    // "DÖF Açılan Personele Mail Gönder"
    void TakipEdenPersonelMail1Click(); // "DÖF Takip Eden Personele Mail Gönder"

protected:
    void dSetNewRecord() override;
    void dSetAfterCancel() override;

private:
    struct Lookup;
    void buildPages();
    void buildMenu();
    void lookupsRefresh();
    void belgeRefresh();
    void personeleMail(const char* field);
    double refno() const;
    QString text(const char* field) const;

    std::vector<std::unique_ptr<Lookup>> m_lookups;
    QueryDataSet m_firma;
    DataSet m_kayit; // the record as printed
    bool m_ready = false;
};

// The typed parameters of the action's report: the descriptions of its root cause,
// nonconformity and process codes (empty when a code is not in its list), its three flags,
// its kind and where the error was found.
QList<RaporParametre> dofRaporParametreleri(Database& db, const DataSet& dof);

// Opens the actions: the query screen first when asked (cancelled: none), new-record mode,
// the fixed condition ("REFNO=" + number for one action).
Tfkalite_duzonleyicifaaliyet* kalite_duzonleyicifaaliyetAc(const FormOptions& options = {});

void declareKaliteDof();

} // namespace vx
