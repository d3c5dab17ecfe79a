#pragma once
#include "core/db/database.h"
#include "orders/siphliste.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vx {

class TaComboEdit;
class TaDateEdit;
class SayfaliListe;

// The filters of the order operations list; a blank one is left out.
struct SiphTakipFiltre {
    QString Tur;         // the kind of the listed lines
    double SipNo = 0;    // > 0: that order's lines only
    int Secim = 0;       // the choice, 0 to 4
    QString Kodu, StokKod, DepoKod, EvrakNo, SipDurum;
    QDate Tarih1, Tarih2;
};
struct SiphTakipSorgusu {
    QString sql{};
    Params params{};
    // With a count statement, sql reads one chunk (LIMIT :VX_N OFFSET :VX_O) and countSql
    // gives the same rows with the lines' own columns only.
    QString countSql{};
};
// The rows of the list: every column of the lines with their order's, item's and account's
// values, the stock balance (of the depot when one is given), the reservations of received
// orders, the counter-order quantities and the operation steps, each read by one grouped
// pass over the items and lines of the chunk read.
SiphTakipSorgusu siphTakipSorgusu(const SiphTakipFiltre& f);
// Order lines chosen by Kosul (on SIPH as H) for the transfer window and the counter-order
// list: every column of the line with its order's values, the item's name and balance over
// all depots, the open quantity and the quantity on counter orders of another kind.
SiphTakipSorgusu siphSatirlariSorgusu(const QString& Kosul, const Params& P);
// The five choices and the list tab's caption of each.
const QStringList& siphTakipSecenekleri();
QString siphTakipSekmeBasligi(int Secim);

// "Sipariş İşlemleri": the lines of the orders of one kind, with their stock position,
// approval, delivery and operation progress; approvals, marks for the transfer window and
// the openers of the order, account card, stock status, steps and counter orders.
class Tfsiphtakip : public SiphListeFormu {
    Q_OBJECT
public:
    explicit Tfsiphtakip(QWidget* parent = nullptr);
    ~Tfsiphtakip() override;

    QString Tur;
    double SipNo = 0;

    TaComboEdit *edtKodu, *edtStokKod, *edtDepoKod, *edtSipDurum;
    TaDateEdit *edtTarih1, *edtTarih2;
    QLineEdit* edtEvrakNo;
    QComboBox* cmbOnay;
    QPushButton* BitBtn3; // "Sipariş &Listele"
    QLabel* lblKayitSayisi;
    QTabWidget* PageControl1;
    QAction *SipariOnay1, *SipariRed1, *VerilenSiparis1, *SatisIrsaliyesi1, *AlisIrsaliyesi1, *KarsilananSip1,
        *SipariBilgileri1, *CariKart2, *StokKart1, *Sipari1;

    void mastershow();
    void SorguAc();
    // Marks or unmarks the current line (approved orders only), in the loaded list.
    void TmpSec();
    // The marked lines' SIPHNO, in the list's order.
    QList<double> isaretliSatirlar() const;
    bool isaretli(int Satir) const;

    void BitBtn3Click();
    void cxGrid_SiphDBTableView1DblClick();
    bool cxGrid_SiphDBTableView1KeyDown(int Tus);
    void SipariOnay1Click();
    void SipariRed1Click();
    void SipariBilgileri1Click(); // Sipariş Fişi
    void Sipari1Click();          // Sipariş İşlem Takibi
    void VerilenSiparisClick();
    void SatisIrsaliyesiClick();
    void AlisIrsaliyesiClick();
    void KarsilananSipClick();

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    SiphTakipFiltre filtre() const;
    // Approve or reject: the order's lock, the state written, the notice after the commit.
    void onayDegistir(const QString& YeniDurum, bool Bildir);
    void gecisAc(QAction* Oge, int Mod);
    std::unique_ptr<SayfaliListe> m_liste;
    QMap<int, double> m_isaretler; // row -> SIPHNO, in the list's order
    QSet<double> m_isaretliNolar;
};

// Opens the list of the kind's lines (of order SipNo alone when > 0). The owner is not used.
Tfsiphtakip* siphtakipAc(QWidget* Sahip, const QString& Tur, double SipNo);

} // namespace vx
