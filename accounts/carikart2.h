#pragma once
#include "accounts/sublist.h"
#include "core/formoptions.h"
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"
#include "framework/accountcardowner.h"

#include <QMap>
#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class TDokYonet;
class TQDXDBComEdit5;

// The account card: customers, prospects, dealers, service firms, contact persons and
// competitors, one KART row each, told apart by CKP.
class Tfcarikart2 : public TfKodTablosu, public AccountCardOwner, public AccountCardLists {
    Q_OBJECT
public:
    explicit Tfcarikart2(QWidget* parent = nullptr);
    ~Tfcarikart2() override;
    static const FormDeclaration& declaration();

    // Set by the open routine before MasterShow
    QString KartTipi = QStringLiteral("K");
    QString Kod;    // code of a new card
    QString UstKod; // account of a new contact person
    QPointer<QWidget> SahipForm;
    // Set when a new record starts, cleared when a stored one is edited.
    bool YeniKayit = false;

    // Pages of the entry area (TabGiris1 is "Bilgi") and the sub-list area under it.
    QWidget *tsAdres, *tsDiger, *tsPazOKod, *tsHatirlatma, *tsKayitBilgileri, *tsRisk, *tsMailWeb, *tsKontrol;
    QTabWidget* PageControl2;
    QToolButton *sbTeklifYeni, *sbFirsatYeni, *sbSiparisYeni, *sbIslemler;
    QMenu* ppCari;
    QAction *AdayCariGei1, *BayiCariGei1, *ServisCariGei1, *Ekstre1, *CariHareketler1, *IrsaliyeListesi1, *ServisRapor1,
        *YetServisPersoneli1, *Notlar1, *WordDkm1, *xtDkm1, *xtFormDizayn1;
    // Buttons beside the activity list.
    QToolButton *sbAktiviteRaporu, *sbSMS, *sbFaks, *sbEMail;
    // The activity report's datasets: the account, its activities, its notes.
    std::unique_ptr<QueryDataSet> frxDB1, frxDB2, frxDB3;
    // The read-only sub-lists, each on its page.
    std::unique_ptr<SubList> gorusmeler, kisiler, adresler, digertelefon, kisit, teknikt, teklif, firsat, siparis,
        sikayet, sozsistem;
    TDokYonet* belge;
    // Tables edited on the card and written with it.
    std::unique_ptr<EditedList> tmpKartSektor, tmpKartPazUrun, tmpKartSoru;
    // Buttons of the sub-list pages.
    QToolButton *sbAktiviteYeni, *sbKisiYeni, *sbAdresYeni, *sbTelefonEkle, *sbTelefonSil, *sbKisitYeni, *sbTeklifAc,
        *sbFirsatAc, *sbSiparisAc, *sbSikayetYeni, *sbSektorSil, *sbPurunSil, *sbSoruSil;
    // Shown beside the code when the card has notes.
    QLabel* imgNot;
    // Statements of the quotation, opportunity and order sub-lists.
    QString teklifSQL, firsatSQL, siparisSQL;

    void MasterShow() override;
    void FormCreate();
    // A sub-list page by its caption; none when the card has no such page.
    QWidget* altListe(const QString& caption) const;
    bool pageShown(QWidget* page) const;
    bool subListShown(const QString& caption) const;

    void kartKODUChange();
    void YetkiliOnExit(TQDXDBComEdit5& edit);
    void AdayCariGei1Click();
    void BayiCariGei1Click();
    void ServisCariGei1Click();
    void accountCardClosed(const QString& kodu, const QString& firma) override;

    // The card's actions.
    void Notlar1Click();
    void Ekstre1Click();
    void Hareketler1Click();
    void ServisRapor1Click();
    void irsaliyeListesi1Click();
    void ServisPersoneli1Click();
    void WordDkm1Click();
    void xtDkm1Click();
    void xtFormDizayn1Click();
    void AktiviteRaporuClick();
    void SMSClick();
    void FaksClick();
    void EMailClick();

    // Each reloads its list for the card's code.
    void gorusmeler_refresh() override;
    void kisiler_refresh();
    void adresler_refresh() override;
    void digertelefon_refresh() override;
    void kisit_refresh() override;
    void teknikt_refresh();
    void teklif_refresh() override;
    void firsat_refresh();
    void siparis_refresh() override;
    void sikayet_refresh() override;
    void sikayetGoster(double RefNo) override;
    void sozsistem_refresh();
    void belge_refresh();
    void sektorkod_refresh();
    void purunkod_refresh();
    void KartSoru_refresh();
    void tumu_refresh();
    // The notes mark beside the code.
    void dSourceDataChange();

    // What the sub-lists open.
    void gorusme_ac();
    void sbAktiviteYeniClick();
    void kisiAc();
    void sbKisiYeniClick();
    void adresAc();
    void sbAdresYeniClick();
    void telefonAc();
    void sbTelefonEkleClick();
    void sbTelefonSilClick();
    void kisitAc();
    void sbKisitYeniClick();
    void tekniktAc();
    void teklifAc();
    void sbTeklifYeniClick();
    void firsatAc();
    void sbFirsatYeniClick();
    void siparisAc();
    void sbSiparisYeniClick();
    void sikayetAc();
    void sbSikayetYeniClick();

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeEdit() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    void dSetAfterCancel() override;
    void dSourceStateChange() override;

public:
    void TabSheet1Show() override;

protected:
    bool FormClose() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildPages();
    void buildSubLists();
    // The card's code, "" when no record is open.
    QString currentCode() const;
    // A button on a sub-list page.
    QToolButton* pageButton(QWidget* page, const char* name, const char* caption);
    // Writers of the edited tables, inside the save's transaction.
    void sektorkod_kayit();
    void purunkod_kayit();
    void KartSoru_kayit();
    // The answers of the card questions, before the save's transaction.
    void kartSoruKontrol();
    // The question's text of a chosen question code.
    void soruMetni(const QString& soruKod);
    void buildMenu();
    void buildActionButtons();
    // The stored card for an output; none (after the message) while it has unsaved changes.
    std::unique_ptr<QueryDataSet> storedCard();
    void extraDesigns();
    void applyRights();
    void applyKind();
    void setPageShown(QWidget* page, bool shown);
    void setSubListShown(const QString& caption, bool shown);
    // A conversion: "K" becomes `fromK`, any other kind "K".
    void kindConversion(const QString& question, const QString& fromK);
    QString text(const char* field) const;
    void duplicateQuestion(const QString& sql, const Params& params, const QString& prefix);

    QMap<QString, QWidget*> m_subLists;
    bool m_listsReady = false;
    bool m_deleteActivities = false;
    bool m_deleteDocuments = false;
};

// Opens the account card of the kind "kartTipi" (ek; none: "K"): the query dialog first
// (sorgu), only a new card (yeni), the cards of the kind only ("ckpFiltre"), a fixed
// condition with its bound values (filtre, parametreler), the list hidden (liste "1": the
// one card the condition selects), the code of a new card (kod), the account of a new
// contact person ("ustKod"), the calling form (owner). None when the query dialog was
// cancelled or a hidden list selects no card.
Tfcarikart2* carikart2Ac(const FormOptions& options);

// The caption of a kind's query dialog ("Cari Kart" ...); empty for an unknown kind.
QString kartTipiBasligi(const QString& KartTipi);

// Recipients of a message to an account: codes, names and numbers (or addresses), parallel.
struct AccountRecipients {
    QStringList Kodlar, Adlar, Numaralar;
};
// The account (its code with its first usable number) with its first and second column,
// then each contact person's numbers of the same two columns ("CEPTEL", "CEPTEL2" or
// "EMAIL", "EMAIL2"), read from their own cards.
AccountRecipients accountRecipients(Database& db, const QString& Kodu, const QString& Firma, const QString& Birinci,
                            const QString& Ikinci, const QString& BirinciAlan, const QString& IkinciAlan);

// The delivered design of the activity report and the name of its report file.
inline constexpr auto kKartAktiviteRapor = "R_KARTAKTIVITE";
inline constexpr auto kKartAktiviteRaporAdi = "kart_aktivite1";

// The card in the form registry.
void declareCarikart2();

// A phone mask of the parameter (0 a digit, 9 a digit or blank, ";1;_" parts) as a
// line edit's input mask.
QString telefonMaskesi(const QString& mask);
// The session's telephone format on those phone fields of Kart and the mask on their edits
// in Panel.
void telefonMaskesiKoy(DataSet& Kart, const QWidget* Panel, const QStringList& Alanlar);

} // namespace vx
