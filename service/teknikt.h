#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace vx {

class SubList;
class TDokYonet;

// The system card: one device or installation at a customer (TEKNIKT, key KODU + SISNO),
// with its life-limited parts, maintenance visits and changed parts below the entry page.
class Tfteknikt : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tfteknikt(QWidget* parent = nullptr);
    ~Tfteknikt() override;
    static const FormDeclaration& declaration();

    // Set by the open routine before MasterShow
    QPointer<QWidget> CagiranForm;
    bool Kaydir = false;    // the window opens 60 pixels right and 40 down
    QStringList OnDegerler; // the eight prefill values (tekniktOnDegerleri)

    QWidget *tsHatirlatma, *tsDokYonet;
    QTabWidget* PageControl2;
    QWidget *tsOmurlu, *tsBakim, *tsParca, *tsAltSistem;
    std::unique_ptr<SubList> otakip, btakip, dstok;
    TDokYonet* DokYonet1;
    QToolButton *sbOmurluListe, *sbListDiz2, *sbOmurHelp, *sbParcaListe, *sbIslemler;
    // Beside KODU: notes and contract; beside SISNO: under warranty or not.
    QLabel *imgNot, *imgSozlesme, *imgGarantili, *imgGarantisiz;
    QMenu* ppTeknikt;
    QAction *CariKart1, *mrlMalzeme1, *Notlar1, *Aksesuarlar1, *Kopyasnolutur1, *onerilenmalzeme, *ServisFisiAc1,
        *AltSistemler1, *HavuzSistemleri1, *NumaratorBilgileri1;

    void MasterShow() override;
    // The bottom pages, the contract icon and the documents of the current record.
    void detay_refresh();
    void TabSheet1Show() override;

    void otakipAfterOpen();
    void dstokAfterOpen();
    void DBGrid2DblClick();
    void sbOmurluListeClick();
    void sbParcaListeClick();
    void sbListDiz2Click();
    void sbOmurHelpClick();
    void CariKart1Click();
    void mrlMalzeme1Click();
    void Notlar1Click();
    void Aksesuarlar1Click();
    void Kopyasnolutur1Click();
    void onerilenmalzemeClick();
    // The icons a change of the field sets (null: the whole record).
    void dSourceDataChange(const Field* field);
    void notIkonu();
    void garantiIkonu();
    void sozlesmeIkonu();
    bool bottomPagesShown() const;

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
    void dSetAfterCancel() override;
    void dSourceStateChange() override;
    bool FormClose() override;

private:
    void buildPages();
    void buildMenu();
    void placeIcons();
    void lookupsRefresh();
    void fitWindow();
    QString text(const char* field) const;

    QueryDataSet m_firma, m_stok;
    QWidget* m_bottom = nullptr;
    bool m_ready = false;
    bool m_bakimSil = false;
};

// Opens the system card: query dialog first, new record, offset window, fixed condition
// (the user's authority filter is added), prefill text, list option ("1" hides the list),
// the calling form. None when the query dialog was cancelled.
Tfteknikt* tekniktAc(bool SorguModu, bool YeniKayit, bool Offset, const QString& SabitFiltre, const QString& OnDeger,
                     const QString& ListeSecenek, QWidget* Sahip);

// The one card of an account's system, the list hidden; `Sahip` the calling form.
Tfteknikt* tekniktKaydiAc(const QString& Kodu, const QString& SisNo, QWidget* Sahip);

// The condition of one card, as its delete's log row names it.
QString tekniktKosulu(const QString& kodu, const QString& sisno);

// The card in the form registry.
void declareTeknikt();

} // namespace vx
