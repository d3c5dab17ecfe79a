#pragma once
#include "admin/kodtablosu.h"
#include "core/dataset/dbdataset.h"
#include "framework/accountcardowner.h"

#include <QMap>
#include <QPointer>

#include <memory>

class QAction;
class QMenu;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class TQDXDBComEdit5;

// The account card: customers, prospects, dealers, service firms, contact persons and
// competitors, one KART row each, told apart by CKP.
class Tfcarikart2 : public TfKodTablosu, public AccountCardOwner {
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
        *YetServisPersoneli1;
    // The contact persons of the card.
    std::unique_ptr<QueryDataSet> kisiler;
    DataGrid* grdKisiler;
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
    void kisiler_refresh();
    void accountCardClosed(const QString& kodu, const QString& firma) override;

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
    bool FormClose() override;

private:
    void buildPages();
    void buildMenu();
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
    bool m_deleteActivities = false;
    bool m_deleteDocuments = false;
};

// Opens the account card: kind, the query dialog first, 1 = only a new card, the kind
// condition, a fixed condition, the list hidden (the one card the condition selects),
// the code of a new card, the account of a new contact person, the calling form.
// None when the query dialog was cancelled or a hidden list selects no card.
Tfcarikart2* carikart2Ac(const QString& KartTipi, bool SorguModu, int YeniKayitModu, bool CKPFiltre,
                         const QString& SabitFiltre, bool ListeGizle, const QString& Kod, const QString& UstKod,
                         QWidget* Sahip);

// The caption of a kind's query dialog ("Cari Kart" ...); empty for an unknown kind.
QString kartTipiBasligi(const QString& KartTipi);

// The card in the form registry, and the open-routine seam.
void declareCarikart2();

// A phone mask of the parameter (0 a digit, 9 a digit or blank, ";1;_" parts) as a
// line edit's input mask.
QString telefonMaskesi(const QString& mask);

} // namespace vx
