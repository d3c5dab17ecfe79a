#pragma once
#include "core/dataset/dbdataset.h"
#include "core/worddocument.h"
#include "core/u4teklifpaket.h"
#include "core/u4teklifrevizyon.h"
#include "framework/accountcardowner.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"
#include "orders/ortakbelge.h"
#include "quotations/teklifhesap.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace vx {

class DataGrid;
struct TeklifGecisSonucu;

// The quotation tracking board as the quotation form sees it: told which quotation was
// written when the form it opened closes.
class TeklifTakipSahibi {
public:
    virtual ~TeklifTakipSahibi() = default;
    // A new quotation opened from the board was saved as FisNo (0 when none was).
    virtual void YeniKayit_Refresh(double FisNo) = 0;
    // The quotation shown from the board under SabitFiltre closed; SonFisNo is the one saved last.
    virtual void Kayit_Refresh(const QString& SabitFiltre, double SonFisNo) = 0;
};

// The two kinds: the stored kind, the form's caption, its rights module and entry screen.
struct TeklifTuruBilgi {
    QString tur, baslik, modul, ekran;
};
// The kind's row; nullptr for a kind that is neither.
const TeklifTuruBilgi* teklifTuru(const QString& Tur);

// Sales and purchase quotations: the list of TEKLIF rows and the header above the line
// grid. The lines are held in memory (tekhar), loaded when a quotation is shown and
// written again as a whole by the header's save.
class Tfteklif : public Tfmastdet2i, public AccountCardOwner, public TeklifRevizyonFormu, public QuotationFormAccess {
    Q_OBJECT
public:
    explicit Tfteklif(QWidget* parent = nullptr);
    ~Tfteklif() override;
    static const FormDeclaration& declaration();
    QuotationForm quotationForm() override;

    // Set by the opener before MasterShow.
    QString TeklifTuru;
    QString VarsayilanKodu;
    QDateTime VarsayilanTarih;
    double VarsayilanPrjNo = 0;
    QWidget* CagiranForm = nullptr;

    // State
    double SonFisNo = 0;
    bool YeniKayitGirildi = false;
    bool OnayYetkisi = false;
    QString VarsayilanOnay;
    int VarsayilanKdv = 0;

    TableDataSet teklif;
    DataSet tekhar;
    QueryDataSet stok, kart, kartyetkili, kartiskv, kartadres, pers, teknikt, okod, doviz, proje, gorusmeler;
    std::unique_ptr<TeklifHesap> hesap;
    DataGrid* grdAktivite;
    QLabel* lblMusteriBandi = nullptr;

    QWidget *tsIndirimler, *tsSevkiyat, *tsAktivite, *tsDokuman, *tsSistem, *tsAciklama, *tsRevAciklama, *tsHatirlatma,
        *tsDiger;
    QToolButton *btnYukari, *btnAsagi;
    QAction *AraToplamDegisim1 = nullptr, *Maliyetler1 = nullptr, *SipariseGecis1 = nullptr, *KalemleriSil1 = nullptr,
            *StokFiyatBilgi1 = nullptr, *UrunSecimi1 = nullptr;
    // The approval buttons of the tool bar and the strip in front of them.
    QToolButton *tbOnayTalep = nullptr, *tbOnay2 = nullptr, *tbRed2 = nullptr;
    QWidget *OnayAyrac = nullptr, *OnayBosluk = nullptr;
    // The stock-text buttons beside the lines.
    QToolButton *btnAciklamaEkle = nullptr, *btnAciklama2Ekle = nullptr, *btnAciklamaEditor = nullptr;

    void MasterShow() override;
    void TabSheet1Show() override;
    void TabSheet2Show() override;
    bool cxGrid1DBTableView1EditKeyDown(QKeyEvent* e) override;

    // Totals (Sender unused): when the lines are open.
    void faturaHesapla(QObject* Sender = nullptr);
    // One line for another form (an activity ...): the header takes the values given where
    // they differ, the line is appended, posted and its amount computed; the given price
    // wins. The caller runs faturaHesapla after its last line. Always yes.
    bool SatirEkleTeklif(const ConvertedLine& Satir);
    // One step of the totals engine, the line rules quiet meanwhile.
    void hesapAdimi(void (TeklifHesap::*Adim)());
    void TeklifToplamHesapla();
    // The lines of the quotation from TEKHAR (package components left out).
    void SatirlariYukle();
    // The lines written again under fresh numbers, then the packages expanded.
    void SatirlariKaydet();
    // Moves the current line one up (-1) or down (+1).
    void SatirTasi(int Yon);
    // The lines sorted by a column for good: fresh numbers in the new order.
    void KaliciSirala(const QString& Alan);
    // Reloads the lines, the activities and the documents.
    void PanelleriYenile();
    void gorusmeler_refresh();
    // The stock cards of the lines' codes, bound.
    void stokqryupd();

    // Header field handlers
    void teklifKODUChange();
    // The account card opened from here closed.
    void accountCardClosed(const QString& kodu, const QString& firma) override;

    // Commands
    void KisimIskontolari1Click();
    void AraToplamDegisim1Click();
    void Maliyetler1Click();
    // "Uygula" of the section discounts: one rate per section onto the lines, saved.
    bool KisimIskontoUygula(const QHash<QString, double>& Oranlar);

    // The rights module the form's checks use (the record's kind on a kind-less form).
    QString yetkiModulu() const;

    // Numbering, revisions and approval
    // The document number typed: its mask filled in, not again for what it writes itself.
    void teklifEVRAKNOChange();
    // Archives the quotation as a revision and starts the next one; Sor asks first.
    bool RevizyonOlustur(bool Sor);
    void OnayDugmeleriAyarla();
    void tbOnayTalepClick();
    void tbOnay2Click();
    void tbRed2Click();
    // Tur 0: the request to the approvers, 1: the decision.
    void OnayMailiGonder(double FisNo, int Tur);
    // Outputs and conversions pass only a quotation that is not rejected.
    bool onay_kont();

    // The revision swap of the history viewer.
    bool acik() const override;
    bool duzenleniyor() const override;
    double fisNo() const override;
    void yenile() override;

    // Line entry
    // The grid's rule after a column's value changed (typed, chosen or picked).
    void edtcolumn_exit(const QString& Sutun, const QVariant& Deger);
    void tekharSTOKKODChange();
    void tekharBIRIMChange();
    void tekharFIRMAChange();
    // The lookup of a line column (the grid's button or F6); false when nothing was chosen.
    bool SatirAramaAc(const QString& Alan);
    // "..." of TEKACIK1..8.
    void BitBtnClick(int No);
    // A stock text into STOKACIK (Hedef 1) or STOKACIK2 (2): CINSI, ACIKLAMA, STOKDETAY,
    // CINSI2, ACIKLAMA2, STOKDETAY2 by Kaynak 0..5.
    void StokAciklamaEkle(int Hedef, int Kaynak);
    void AciklamaEditorClick();
    // The follow-up boxes; Tiklanan is the clicked box's field, empty when the page shows.
    void TakipDurumAyarla(const QString& Tiklanan = QString());
    void DBChkBoxBayiYonlClick();
    void DBChkBoxCokluAdresClick();
    void YetkiliOnExit();
    void StokFiyatBilgi1Click();
    void UrunSecimi1Click();
    void KalemleriSil1Click();

    // Conversions and builders
    QAction *IrsaliyeGecis1 = nullptr, *FaturaGecis1 = nullptr, *ServisFisiGecis1 = nullptr, *YeniServisFisi1 = nullptr,
            *KopyasiniOlustur1 = nullptr, *KonumaGoreAyir1 = nullptr, *OdemePlani1 = nullptr,
            *StokKarsilastirma1 = nullptr;
    // Outputs, messages, activities and notes
    QAction *TxtFormDokumu1 = nullptr, *TeklifFormDizayn1 = nullptr, *PdfDokumu1 = nullptr, *PdfDizayni1 = nullptr,
            *PdfAlternatif1 = nullptr, *WordDokumu1 = nullptr, *WordGrup1 = nullptr, *ExcelDokumu1 = nullptr,
            *ExcelFormDizayni1 = nullptr, *TxtDokumu1 = nullptr, *TxtFormDizayni1 = nullptr, *CariKart1 = nullptr,
            *StokKarti1 = nullptr, *Notlar1 = nullptr;
    QToolButton *btnYeniAktivite = nullptr, *btnAktiviteMail = nullptr, *btnAktiviteSms = nullptr,
                *btnAktiviteFaks = nullptr, *btnAciklamaListesi = nullptr;
    QLabel* imgNot = nullptr;
    // The outputs' handlers (print, Excel, Word, designs, the cards).
    BelgeCiktilari cikti;
    // The quotation's notes and their mark beside its number.
    static constexpr BelgeNotu kNot{"Teklif", "TEKLIF~", "FISNO"};
    // The Word output's datasets: the open packages' items and the lines by section.
    DataSet TekharAcikPaket, tekhargrp, tekhargrp2;
    // The output file's base name by TEKDOCFMT; the subject only for the Excel output.
    QString dosyaAdi(bool Excel) const;
    // The Word file's name: the base name, "_" and REVNO under TEKDOCFMTREV "E".
    QString wordDosyaAdi() const;
    // The recipient's address: the contact's, else the account's first, else its second.
    QString aliciAdresi() const;
    // The text output's file: number, "_", date (yyyyMMdd), "_", account code, ".txt".
    QString txtDosyaAdi() const;
    void TxtDokumu1Click();
    void TxtFormDizayni1Click();
    void tekharAcikPaketDoldur();
    void tekhargrpDoldur();
    void PdfDokumu1Click();
    void PdfDizayni1Click();
    void PdfAlternatif1Click();
    void btnAciklamaListesiClick();

    bool SipariseGecis1Click();
    bool IrsaliyeGecis1Click();
    bool FaturaGecis1Click();
    // "Servis Fişi Geçiş" (the slip there, else a new one) and "Yeni Servis Fişi" (Yeni).
    void ServisFisi(bool Yeni);
    void KopyasiniOlustur1Click();
    void KonumaGoreAyir1Click();
    void OdemePlani1Click();
    void StokKarsilastirma1Click();

protected:
    void dSetNewRecord() override; // teklifNewRecord
    void dSetBeforeEdit() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void belgeyiSil(Database& db, double fisno) override;
    QString silmeBilgisi() const override;
    void dSetAfterDelete() override;
    void belgeKontrolu() override;
    void adjustPolicy(RecordCyclePolicy& p) override;
    void dSourceStateChange() override;
    bool FormClose() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void gecisKomutlariniKur();
    void ciktiKomutlariniKur();
    void birakDegismeyen();
    // The conversions' preconditions: a saved header; a Verilen quotation's shipment block.
    bool kayitliOlmali();
    bool sevkEngeli();
    void adayMesaji(const TeklifGecisSonucu& s);
    bool belgeGecisi(bool Fatura);
    void tekharNewRecord();
    void tekharBeforePost();
    void aramaAlanlariniKur();
    void satirIzgarasiniKur();
    void sayfaKontrolleriniKur();
    void komutlariKur();
    void satirTutariDegisti(bool tutar);
    // Only while the quotation is open.
    bool baslikAramalariOkunur() const override { return teklif.Active(); }
    void yetkileriUygula();
    void satirlariSirala();
    void reddet(const QString& metin);
    QString bas(const char* alan) const;
    void onayDugmeleriniKur();
    bool kayitVarmi() const;
    // A repeated document number: refused, or asked under TEKEVRTEKRAR.
    void evrakTekrari(const QString& Metin);
    // The lines' stock codes that have a card under exactly that code.
    QSet<QString> kartiVarOlanlar() const;
    void satirKurallariniKur();
    void baslikKurallariniKur();
    // An approval step: from state Gerekli (else the refusal Hata) to Yeni, the mail, the message.
    void onayAdimi(const QString& Gerekli, const QString& Hata, const QString& Yeni, int Mail, const QString& Mesaj);
    // The quotation's row updated under its record lock in one transaction; no when refused or failed.
    bool kilitliGuncelle(const std::function<void()>& Yaz);
    void satirZenginlestir();
    void dipFiyatKontrol();
    QWidget* baslikKontrolu(const QString& Alan) const;
    bool m_hazir = false;
    bool m_evrakYaziliyor = false;
    bool m_baslikYaziliyor = false; // between the save's steps and the header row written
    // The lines read and deleted by the base; written by SatirlariKaydet.
    BellekSatirlari m_satirlar;
};

// Opens the quotation form through its declaration: tur the kind ("Verilen", "Alınan"),
// filtre the caller's condition, no one quotation shown alone (the list hidden), kod the
// account of a new quotation, owner the calling form, `ek` "PrjNo" the project of new lines;
// a new quotation is dated `ek` "Tarih", else the working day, unless Setup, run before
// MasterShow, says otherwise. nullptr when the query was cancelled.
Tfteklif* teklifAc(const FormOptions& Options, const std::function<void(Tfteklif&)>& Setup = {});

// Opens the quotation form (query dialog, new record, fixed condition, project number,
// list option, account code, date, owner, kind); nullptr when the query was cancelled.
Tfteklif* teklifAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, double PrjNo, const QString& ListeSecenek,
                   const QString& Kodu, const QDateTime& Tarih, QWidget* Sahip, const QString& FisTuru);

// Declares the quotation form.
void declareTeklif();

} // namespace vx
