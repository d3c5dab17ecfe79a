#pragma once
#include "core/dataset/dbdataset.h"
#include "core/u4carihareket.h"
#include "framework/mastdet2.h"
#include "stockdocs/satirkurallari.h"

#include <QDateTime>
#include <QModelIndex>
#include <QStringList>

class QAction;
class QLabel;
class QTextEdit;
class QToolButton;
class QPushButton;

namespace vx {

// The one entry form of every stock document (invoices, receipts, issues, transfers,
// production, counts): the list of STKFIS rows of one kind and the header above the lines
// grid on STOKHAR. furetimharAc opens it; the service slip may create it itself and set the
// public fields before MasterShow.
class Turetimhar : public Tfmastdet2 {
    Q_OBJECT
public:
    explicit Turetimhar(QWidget* parent = nullptr);
    ~Turetimhar() override;

    // Set by the opener (or the service slip) before MasterShow.
    QString FisTuruKodu;
    QString FisTuruAdi;
    double GosterFisNo = 0;
    QWidget* SahipForm = nullptr;
    int VarsayilanKdv = 0;
    QString YaziciKodu;
    bool IcGuncelleme = false;
    bool YeniFis = false;
    double ServisFisNo = 0;
    QDateTime ServisTarihi;
    QString ServisCariKodu;
    QString ServisSistemNo;
    double KaydedilenFisNo = 0;
    bool SahipYenile = false;
    QString SilinenCariKodu;
    QStringList KilitAlanlari; // the lock key list: "FISNO"

    TableDataSet stkfis;
    TableDataSet stokharu;
    DataSet tmpTopSerino;
    QueryDataSet kart, kartadres, pers, depo, doviz, stok, proje;
    StokSatirKurallari kurallar;

    QWidget *tsDiger, *tsIndirimler, *tsSiparis;
    QToolButton *btnSeriNo, *btnAlternatifStok, *btnBarkodGirisi, *btnKdvTevkifati, *btnOdemePlani,
        *btnIrsaliyeAktar;
    QAction *CariKart1, *FaturaYazdir1, *FatDizayn1, *AraToplamDegisim1;
    QLabel* imgKapali;
    QWidget* pnlStokAcik;
    QTextEdit* reStokAcik;
    QPushButton* btnStokAcikTamam;

    void MasterShow() override;
    void TabSheet1Show() override;
    void dSourceDataChange();
    void fisalanaktif(bool Enabled);
    void stkfisuISKONTOExit();

    // The lines
    void detay_refresh();
    void stokqryupd();
    void stokharuNewRecord();
    void stokharuBeforePost();
    void stokharuAfterDelete();
    void DBGrid2EditButtonClick(const QString& alan);
    void DBGrid2ColEnter(const QString& alan);
    void DBGrid2ColExit(const QString& alan);

    // The share of MASRAF1 ("1") or MASRAF2 ("2") the current line carries.
    double masrafhesap(const QString& Hangi);
    // The bank payment of a paid invoice; the new BREFNO, 0 without a bank.
    double bankaharupd();
    // Reload, totals, save.
    void shesap();

    // The save's postings: counter lines, then the account, cash and bank rows.
    void hareketupd();
    void karsiharupd();
    void cariharupd();
    // Installed-system cards of the sold serial numbers: "1.Yöntem", "2.Yöntem".
    void fat2teknikt();
    void fat2teknikt2();
    void stkfisPostError();
    void btniptalClick() override;

    // Menu commands
    void CariKart1Click();
    void FaturaYazdir1Click();
    void FatDizayn1Click();

protected:
    void dSetBeforeEdit() override;    // stkfisBeforeEdit
    void dSetAfterPost() override;     // stkfisAfterPost
    void dSetAfterCancel() override;   // stkfisAfterCancel
    void dSetBeforeDelete() override;
    void dSetNewRecord() override;     // stkfisNewRecord
    void dSetBeforePost() override;    // stkfisBeforePost, steps 18-30
    void saveQuestions() override;     // stkfisBeforePost, checks 1-17
    void deleteQuestions() override;   // stkfisBeforeDelete, the lock and the waybill question
    void dSetAfterDelete() override;   // stkfisAfterDelete
    void dSourceStateChange() override;
    bool FormClose() override;

private:
    // The form writes the lines itself for the scope: IcGuncelleme set and the lines'
    // display updates held, both as they were again at its end.
    class IcGuncellemeKapsami {
    public:
        explicit IcGuncellemeKapsami(Turetimhar& form);
        ~IcGuncellemeKapsami();

    private:
        Turetimhar& f;
        bool eski;
    };
    QString baslikMetni(const char* alan) const;
    void baslikAramalariniAc();
    void satirIzgarasiniKur();
    void sutunaGit(const QString& alan);
    void gridCurrentChanged(const QModelIndex& cur, const QModelIndex& prev);
    QString bm(const char* alan) const;
    double bs(const char* alan) const;
    void bset(const char* alan, const QVariant& v);
    void stkfisKontrol();
    QStringList bosGecilmezSutunlar();
    void yarisKontrolu();
    void uretimMaliyeti();
    BelgeCariBasligi cariBasligi() const;
    void sistemKartlari(int Yontem);
    void silmeKilidiniBirak();
    bool m_satirlarHazir = false;
    bool m_baslikYaziliyor = false; // between the save's steps and the header row written
    QString m_silmeKilidi; // the lock a delete took for a document not being edited
    QStringList m_aramaAnahtari; // the codes the header's lookups were read for
};

// Opens the form for one document kind. Kind "" is "04". With SorguEkrani the query dialog
// runs first and its cancel opens nothing (nullptr).
Turetimhar* furetimharAc(const QString& Kind, const QString& EkranKodu, bool YeniKayit, double FisNo,
                         const QString& Where, bool SorguEkrani, QWidget* Owner);

// The fixed filter of the form: the caller's condition, the user's authority and cash-box
// filters and the kind's condition, joined by "and".
QString stokFisSabitFiltre(const QString& Where, const QString& KindCondition, const QString& Yetki,
                           const QString& Kasa);

// Installs furetimharAc behind its open-routine seam.
void declareUretimhar();

} // namespace vx
