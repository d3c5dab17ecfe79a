#pragma once
#include "core/dataset/datasource.h"
#include "core/dataset/dataset.h"
#include "crm/sikayet.h"
#include "framework/aktivitesahibi.h"
#include "framework/basefrm.h"

#include <memory>

class QGroupBox;
class QMenu;
class QToolButton;
class QLineEdit;

namespace vx {

class Database;
class SubList;

// "Çağrı Merkezi": the operator's screen while taking calls: find the caller, see his card,
// tickets, activities and answered surveys, and start a ticket or an activity; a caller not
// yet known gets a quick card here.
class Tfcallcenter : public TfBaseForm, public SikayetSahibi, public GorusmeSahibi {
    Q_OBJECT
public:
    explicit Tfcallcenter(QWidget* parent = nullptr);
    ~Tfcallcenter() override;

    DataSet dSet; // the caller's card
    DataSource dSource;
    QToolButton *tbArama, *tbBayi, *tbSistem, *tbYeni, *tbDuzelt, *tbKaydet, *tbVazgec, *tbCikis;
    QToolButton *btnYeniTicket, *btnTicketAc, *btnSatirSil, *btnYeniAktivite, *btnIslemler;
    QGroupBox* gbKisisel;
    QLineEdit* edYetServis;
    QToolButton* btnYetServisAra;
    QMenu* ppIslemler;
    std::unique_ptr<SubList> sikayet, gorusmeler, anket;

    void FormShow() override;
    // Loads the card of that code into dSet and reopens the lists.
    void kartYukle(const QString& Kodu);

    void tumu_refresh();
    void sikayet_refresh(double RefNo = 0) override;
    void gorusmeler_refresh(double GorusNo = 0);
    void anket_refresh();
    void gorusmeKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonGorusNo, double GorusNo) override;

    void tbAramaClick();
    void tbBayiClick();
    void tbSistemClick();
    void tbYeniClick();
    void tbDuzeltClick();
    void tbKaydetClick();
    void tbVazgecClick();
    void btnYeniTicketClick();
    void btnTicketAcClick();
    void btnSatirSilClick();
    void btnYeniAktiviteClick();
    void gorusmeDblClick();
    void anketDblClick();
    void EkranDizayni1Click();

    QString text(const char* field) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void durumlar();
    void kilitBirak();
    bool m_built = false;
    bool m_kilitli = false;
    bool m_yukleniyor = false;
    bool m_yeniKart = false;
};

// The card's save checks, in order, with their questions (before any transaction), and the
// stamps; a refusal has told the user and aborts.
void cagriKartKontrol(Database& db, DataSet& kart, bool yeni);
// The card written back: one transaction deleting the stored row and inserting the record
// with its non-null fields. An edited card another user deleted meanwhile is refused, and a
// new card whose code was taken meanwhile too.
void cagriKartYaz(Database& db, const DataSet& kart, bool yeni);

// The window in the class registry (menu "2501").
void declareCallcenter();

} // namespace vx
