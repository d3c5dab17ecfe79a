#pragma once
#include "core/dataset/dbdataset.h"
#include "service/carikartserliste.h"
#include "service/systemcardowner.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class QSplitter;
class QToolButton;

namespace vx {

class SubList;

// The customer service card: one customer's account, systems, due and all life-limited parts,
// complaints and slips on one screen, each opening its record.
class Tfcarikartser : public QWidget, public SystemCardOwner {
    Q_OBJECT
public:
    explicit Tfcarikartser(QWidget* parent = nullptr);
    ~Tfcarikartser() override;

    // Set by the open routine before MasterShow
    QString Kodu;
    QString SisNo;     // the system to focus (its number's beginning)
    QString ModulKodu; // handed on to the slips opened from the card
    Database* Baglanti = nullptr;

    ArzSiralama Siralama;

    QToolButton *btnRapor, *btnMail, *btnWord, *btnSeriNo, *btnCariKart, *btnCariNotlar, *btnCikis;
    QCheckBox *cbCariNotlari, *cbServisNotlari, *cbSisFiltre;
    QToolButton* btnYeniSikayet;
    QSplitter* pnlListeler;
    // The header's read-only edits by field name.
    QHash<QString, QLineEdit*> KartAlanlari;

    QueryDataSet kart, notyazcari, notyazarz;
    std::unique_ptr<SubList> teknikt, otakip, otakipt, qSikayet, arz;
    // The report's memory sets and its empty meter set.
    DataSet tmpteknikt, tmparz, numarator;

    void MasterShow();
    // The account, the slips and the systems read again, each on the row it was on.
    void kart_refresh();
    // The slips and both life-limited lists follow the current system while the box is checked.
    void sisfilter();
    // The filter text each list is read with now.
    QString arzFiltre, otakipFiltre, otakiptFiltre;

    void tekniktDblClick();
    void arzDblClick();
    void arzTitleClick(const QString& fieldName);
    void sikayetDblClick();
    void btnYeniSikayetClick();
    void btnRaporClick();
    void btnMailClick();
    void btnWordClick();
    void btnSeriNoClick();
    void btnCariKartClick();
    void btnCariNotlarClick();
    void btnCikisClick();
    // Step 1-3 of the report: the memory sets and the notes; the request over them.
    RaporYazdirIstegi raporHazirla();
    // The PDF of "Mail".
    QString mailDosyasi() const;

    void systemCardClosed() override { kart_refresh(); }
    bool customerServiceCard() const override { return true; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildHeader(QWidget* parent);
    void kartGoster();
    void arzAc();
    void otakipAc(SubList& liste, bool degisecek, const QString& filtre);
    void tekniktAc();
    void tekniktBagla();
    void notyazarzOku();
    QString tekniktText(const char* field) const;
    Database& db() const { return *Baglanti; }
};

// Opens the customer service card of an account (none for a blank code), the system whose
// number begins with `SisNo` current; the rights module goes to the slips it opens.
Tfcarikartser* carikartserAc(const QString& Kodu, const QString& SisNo, const QString& ModulKodu);

// The card's open routine in its seam.
void declareCarikartser();

} // namespace vx
