#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/aktivitesahibi.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <QList>
#include <QPointer>

#include <memory>

class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class SubList;

// The promoted products of a route as the route form holds them: REFNO, PRMREFNO, URUN,
// ADET, ROOTREFNO.
void rootUrunAlanlari(DataSet& urunler);

// Writes a route's product rows inside the open transaction: a row the table already holds
// for the route is updated in place, any other is inserted with PRMREFNO 0, and the rows
// removed from the grid (their REFNOs) are deleted.
void rootUrunKaydet(Database& db, double RootRefNo, const DataSet& urunler, const QList<double>& silinen);

// The add button of a list page under a form's entry controls ("Yeni Aktivite"), on a bar
// at the page's top; the page's list goes below it.
QToolButton* ekleButonu(QWidget* page, const char* name, const QString& hint);

// "Rota Bilgileri": one route record of a sales region (ROOTM, key REFNO), with the
// activities recorded on it and the products promoted on it (STOKHAR_PRM, held in memory
// while the form is open and written with the route).
class Tfrootbilgi : public TfBaseFormDBM, public RotaAktiviteSahibi {
    Q_OBJECT
public:
    explicit Tfrootbilgi(QWidget* parent = nullptr);
    ~Tfrootbilgi() override;
    static const FormDeclaration& declaration();

    // Set by rootbilgiAc before MasterShow
    QString RootKodu;   // written into ROOTKODU when the entry page opens
    QString BolgeKodu;  // a new route's region when the caller is the region form
    QString CagiranAdi; // "rootbolge" when opened by the region form
    QPointer<QWidget> Cagiran;

    std::unique_ptr<SubList> gorusmeler; // the route's activities, grid "DBGrid2"
    DataSet urunler;
    QTabWidget* PageDetay;
    QWidget *tsGorusmeler, *tsUrunler;
    DataGrid* DBGrid3; // products
    QToolButton* btnAktivite;    // "Yeni Aktivite"

    void MasterShow() override;
    void TabSheet1Show() override;
    void btnyeniClick() override;
    void btnCikisClick() override;

    void Aktivite_Refresh() override;
    void stokharrefresh();
    void GorusmeAc();
    void btnAktiviteClick();
    void urunSil();
    void urunKontrol();
    // The REFNOs of product rows removed since the rows were read.
    const QList<double>& silinenUrunler() const { return m_silinen; }

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void dSourceStateChange() override;
    bool unsavedChanges() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    double rootNo() const;
    void detayYenile();
    bool m_yukleniyor = false;
    bool m_urunDegisti = false;
    QList<double> m_silinen;
};

// The route form: the query flag shows every route; `kod` is the route key (into ROOTKODU),
// `owner` the caller, `ek` "BolgeKodu" the region of a new route and "CagiranAdi" the
// caller's name ("rootbolge").
Tfrootbilgi* rootbilgiAc(const FormOptions& options = {});
void declareRootbilgi();

} // namespace vx
