#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/aktivitesahibi.h"
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace vx {

class SubList;
class TDokYonet;

// A form that lists tickets and reloads them, positioned on the ticket, when a complaint
// form it opened closes (the call centre).
class SikayetSahibi {
public:
    virtual ~SikayetSahibi() = default;
    virtual void sikayet_refresh(double RefNo) = 0;
};

// "Müşteri Şikayet Takibi": one customer complaint (a ticket; SIKAYET, key REFNO) with its
// escalations, activities, reminders and documents on the pages below the entry controls.
class Tfsikayet : public TfBaseFormDBM, public GorusmeSahibi {
    Q_OBJECT
public:
    explicit Tfsikayet(QWidget* parent = nullptr);
    ~Tfsikayet() override;
    static const FormDeclaration& declaration();

    // Set by sikayetAc before MasterShow
    QPointer<QWidget> CagiranForm;
    QString VarsayilanSikayet, VarsayilanKodu;
    int Sayi1 = 0, Sayi2 = 0; // kept for the opener, not read

    QueryDataSet kart;
    QTabWidget* PageControl2;
    QWidget *tsEskalasyon, *tsGorusmeler, *tsUyari, *tsDokYonet;
    QToolButton *btnYeniEsk, *btnYeniGorusme, *btnYeniUyari;
    std::unique_ptr<SubList> esk, gorusmeler, uyari;
    TDokYonet* DokYonet1;
    QLabel* imgNot;
    QToolButton* sbIslemler;
    QMenu* ppSikayet;
    QAction *Notlar1, *CariKart1, *Animsatici1, *ServisFisi1, *WordDokumu1;

    void MasterShow() override;
    void TabSheet1Show() override;

    void esk_refresh(double EskNo = 0);
    void gorusmeler_refresh(double GorusNo = 0);
    void uyari_refresh();
    void detay_refresh();
    void notIsareti();
    void gorusmeKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonGorusNo, double GorusNo) override;

    void Notlar1Click();
    void CariKart1Click();
    void Animsatici1Click();
    void ServisFisi1Click();
    void WordDokumu1Click();
    void btnYeniEskClick();
    void eskDblClick();
    void btnYeniGorusmeClick();
    void gorusmeDblClick();
    void uyariDblClick();

    double refNo() const;
    QString text(const char* field) const;

protected:
    void EkAlanlariYap() override;
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
    void dSetAfterCancel() override;
    bool FormClose() override;

private:
    void buildPages();
    void buildMenu();
    void kartRefresh();
    void sistemDegisti();
    bool m_ready = false;
};

// The open routine: new record, fixed condition, query dialog, two integers, a value not read,
// account of a new complaint, default complaint text, calling form; none when the query dialog
// was cancelled.
Tfsikayet* sikayetAc(bool YeniKayit, const QString& SabitFiltre, bool SorguModu, int Sayi1, int Sayi2,
                     const QString& Diger, const QString& CariKod, const QString& Sikayet, QWidget* Sahip);

// The form in the registry (menu "2502"): `kod` the account of a new complaint, `owner` the caller.
void declareSikayet();

} // namespace vx
