#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

class QAction;
class QLabel;

namespace vx {

class TDokYonet;

// The personnel card (PERS): the firm's own staff (kind "K") and the staff of authorised
// service firms (kind "S") in one table, with documents, mail and SMS, the identity card,
// Word and Excel output and the move between the two kinds.
class Tfpers : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfpers(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet pers;

    // Set by the open routine before MasterShow
    QString KartTipi = QStringLiteral("K");
    QString PKodu; // the code of a new card

    QWidget *tsDiger, *tsDokYonet;
    TDokYonet* DokYonet1;
    QAction *MailGonder1, *SmsGonder1, *KimlikOn1, *KimlikArka1, *WordDokum1, *ExcelDokum1, *ExcelDizayn1,
        *ServisPersGecis1, *AktifPasif1;

    void MasterShow() override;
    void PageGirisChange() override;
    void TabSheet1Show() override;

    void MailGonder1Click();
    void SmsGonder1Click();
    void KimlikOn1Click();   // "Kimlik bas (ön yüz)"
    void KimlikArka1Click(); // "Kimlik bas (arka yüz)"
    void WordDokum1Click();
    void ExcelDokum1Click();
    void ExcelDizayn1Click();
    void ServisPersGecis1Click();

    QString text(const char* field) const;

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    void dSourceStateChange() override;

private:
    void buildPages();
    void buildMenu();
    void servisTipleri();
    void kayitKontrol();
    void belge_refresh();
    // The entry page keeps the record open for editing: an edit without changes is given up,
    // so the stored person goes out to Word and Excel.
    void degismeyenDuzenlemeyiBirak();
    bool m_ready = false;
};

// The list condition of the card: the fixed condition, the kind and the user's authority
// filter, the empty ones left out.
QString persListeKosulu(const QString& SabitFiltre, const QString& KartTipi, const QString& YetkiFiltre);

// Opens the personnel card: kind ("K" staff, "S" authorised-service staff), the query dialog
// first, new-record mode, list option ("1" hides the list), the code of a new card and the
// fixed condition.
Tfpers* persAc(const QString& KartTipi, bool SorguModu, bool YeniKayit, const QString& ListeGizle,
               const QString& PKodu, const QString& SabitFiltre);

// The card in the form registry, its seam and the new record of a typed code.
void declarePers();

} // namespace vx
