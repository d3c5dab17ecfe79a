#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QDateTime>
#include <QPointer>

class QAction;

namespace vx {

// The survey-project screen as the sheets it opens see it: a closing sheet has it re-read its
// customers and show this sheet in the customer's sheet list.
class SurveySheetOwner {
public:
    virtual ~SurveySheetOwner() = default;
    virtual void anketFormuKapandi(double AnketNo) = 0;
};

// "Denetleme Formu": one filled questionnaire SORUFORMM with an answer line SORUFORMH per
// question of its form, scored line by line. Survey sheets (AnketMi) and inspection sheets.
class TfSoruformM : public Tfmastdet2 {
    Q_OBJECT
public:
    explicit TfSoruformM(QWidget* parent = nullptr);
    ~TfSoruformM() override;
    static const FormDeclaration& declaration();

    TableDataSet soruformm, soruformh;
    bool AnketMi = false;
    bool SatirYapiliyor = false; // set only while the form builds the lines
    // Handed over by the caller.
    double OnAfis = 0, OnProjeNo = 0;
    QString OnFormNo, OnKodu, OnYetSer;
    QPointer<QWidget> Sahip; // may close before the sheet
    // The last criteria of the service-survey query.
    QDateTime SorguTarih1, SorguTarih2;
    QString SorguYsKodu, SorguKodu;

    QAction *Sorgu1 = nullptr, *CariKart1 = nullptr;
    // "Servis Fişi": the sheet's slip, read-only through the slip's run-time screen.
    QWidget* TabServisFisi = nullptr;
    QueryDataSet arz;
    DataSource arzSource;

    QAction* AnketDkm1 = nullptr;
    DataSet anketBaski; // the blank form's print buffer, one row per question
    QueryDataSet firmaBilgisi; // SERVIS: the firm's logo on the blank form

    void soruformmAFISChange();
    void AnketDkm1Click();
    void TabSheet1Show() override;

    void MasterShow() override;
    void SoruFormMFORMNOChange();
    void SoruFormhNewRecord();
    void soruformhBeforePost();
    void soruformhAfterPost();
    // The current line's options: the pick list of the answer columns.
    QStringList SecimListesi;
    void soruformhAfterScroll();
    void DBGrid2ColExit(const QString& FieldName);
    bool DBGrid2KeyDown(QKeyEvent* e) override;
    void CariKart1Click();
    void SpeedButton1Click() override {} // lines are never deleted by hand

protected:
    void dSetNewRecord() override;   // soruformmNewRecord
    void dSetBeforeEdit() override;
    // The freeze of a completed project's sheets.
    void soruformmAfterEdit();
    void dSetBeforePost() override;  // soruformmBeforePost
    bool FormClose() override;

private:
    void soruAlanlariniKur(Database& db);
    void formNoKurali();
    void puanla(const char* cevapAlani, const char* puanAlani);
    bool projeTamamlandi();
};

// Query screen, new-record mode, fixed condition, owner, survey flag, "1" hides the list,
// the presets: slip, survey project, form code, customer, authorised service, and the values
// the fixed condition names, bound.
TfSoruformM* SoruformMAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, QWidget* Sahip, bool AnketMi,
                         const QString& ListeGizle, double Afis, double ProjeNo, const QString& FormNo,
                         const QString& Kodu, const QString& YetSer, const Params& Parametreler = {});

// The fixed conditions of the menu's two variants.
QString anketFiltresi(bool AnketMi);

} // namespace vx
