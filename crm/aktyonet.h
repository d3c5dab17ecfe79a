#pragma once
#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/u4alan.h"
#include "crm/campaigntargets.h"
#include "framework/accountcardowner.h"
#include "framework/aktivitesahibi.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class Tfaktyonet2;

// "Kampanya Yönetimi": the criteria that build a campaign's target list ("Sorgu") and the
// targets with their contacts and activities, ticked and sent mail, fax, SMS or labels
// ("İşlemler").
class Tfaktyonet : public QWidget, public AccountCardOwner, public GorusmeSahibi {
    Q_OBJECT
public:
    explicit Tfaktyonet(QWidget* parent = nullptr);
    ~Tfaktyonet() override;

    QString KampanyaAdi, Aktivite, YetkiKodu;
    QString AdSoyad; // the user's full name from PERS
    QPointer<Tfaktyonet2> Cagiran;
    int Mod = 0; // 0 the targets, 1 the criteria

    QTabWidget* PageControl1;
    QWidget *TabSorgu, *TabIslemler;
    // Criteria
    QToolButton *btnOlustur, *btnVazgec;
    QLineEdit *edtKodu1, *edtKodu2, *edtSemt1, *edtSemt2, *edtSehir1, *edtSehir2, *edtSektor, *edtUrun;
    QLineEdit *edtOzel11, *edtOzel12, *edtOzel21, *edtOzel22, *edtOzel31, *edtOzel32;
    QLineEdit *edtGrup11, *edtGrup12, *edtGrup21, *edtGrup22, *edtTemsilci1, *edtTemsilci2, *edtDurum1, *edtDurum2;
    QCheckBox *chkAday, *chkCari, *chkBayi, *chkKisiler;
    QComboBox *cmbAlan1, *cmbIsaret1, *cmbAlan2, *cmbIsaret2, *cmbAlan3, *cmbIsaret3;
    QLineEdit *edtDeger1, *edtDeger2, *edtDeger3;
    QCheckBox* chkAktiviteYok;
    QSpinBox* edtSure;
    QComboBox* cmbBirim;
    QLineEdit *edtIrtibat, *edtAktivite;
    QLabel *lblKampanya, *lblAktivite, *lblYetki;
    QCheckBox* chkListeSil;
    // Targets
    QLabel *lblBaslik, *lblKayitSay;
    DataGrid *cxGrid, *grdKisiler, *grdAktivite;
    QTabWidget* PageDetay;
    QToolButton *btnMail, *btnFaks, *btnSms, *btnEtiket, *btnCikar, *btnEkle, *btnTSec, *btnTKaldir, *btnMailKontrol;
    QToolButton* btnCikis;
    DataSet hedefler; // the targets, written back to PAZPRJH row by row
    QueryDataSet kisiler, gorusmeler, alicilar;

    void MasterShow();
    CampaignHeader KampanyaAlanOku();
    CampaignCriteria kriter() const;
    void baslikYaz();
    void btnOlusturClick();
    void btnVazgecClick();
    void grid_refresh();
    void AktifKodKaydet();
    void detay_refresh();
    void kisiler_refresh();
    void gorusmeler_refresh();
    void SecimAyarla(const QString& Sec);
    // Ticks or unticks the current target, written at once.
    void SecDegistir();
    void CikarClick();
    void EkleClick();
    void MailKontrolClick();
    // "M" mail, "F" fax, "S" SMS, "E" labels.
    void HedeflereGonder(QChar Tur);
    void cxGridDblClick();
    void grdKisilerDblClick();
    void grdAktiviteDblClick();
    void btnCikisClick();

    void accountCardClosed(const QString& kodu, const QString& firma) override;
    void gorusmeKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonGorusNo, double GorusNo) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString hedefKodu() const;
    void sayfaGoster(bool hedefSayfasi);
    TUpdateSQL m_yazim;
    QString m_hesaplanan; // computed columns of L_KART read with the targets
    bool m_kapandi = false;
};

// The target screen of a campaign: its name, activity code, authority code, the calling
// list and the mode (0 the targets page, 1 the criteria page).
Tfaktyonet* aktyonetAc(const QString& KampanyaAdi, const QString& Aktivite, const QString& YetkiKodu,
                       Tfaktyonet2* Cagiran, int Mod);

} // namespace vx
