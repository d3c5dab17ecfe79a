#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

namespace vx {

class DataGrid;
class TDokYonet;

// A training given (EGITIMK) with its participants (EGITIMKH) and topics (EGITIMKN): the
// firm's own staff for kind "P", people named by an account for kind "K".
class Tfegitimk : public Tfmastdet2i {
    Q_OBJECT
public:
    explicit Tfegitimk(QWidget* parent = nullptr);
    ~Tfegitimk() override;
    static const FormDeclaration& declaration();

    TableDataSet egitimk, egitimkh;
    DataSet egitimkn; // the topics, held in memory while the training is edited
    QString EgitimTipi = QStringLiteral("P");
    bool KonuYukleniyor = false; // silences the topic events while topics are loaded or written

    QWidget *tsKonular, *tsDokYonet;
    DataGrid* cxGrid2; // the topics
    QToolButton* KonuSatirIptal;
    TDokYonet* DokYonet1;
    QAction* EgitimKatilimFormu1;

    void MasterShow() override;
    void TabSheet1Show() override;
    void egitimkonurefresh();
    void KonuSatirIptalClick();
    // "Eğitim Katılım  Formu": the attendance form of the training in the report preview.
    void EgitimKatilimFormu1Click();

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSourceStateChange() override;

private:
    // The participant's code `alan` checked against `tablo` (a refused code keeps the old
    // one), its name `ad` shown in ADSOYAD.
    void katilimciKodu(const QString& alan, const QString& tablo, const QString& ad);
    bool m_ready = false;
    const BellekSatirlari m_konular;
};

// The caption of a kind: "Personel Eğitimleri" for "P", else "Katılımcı Eğitimleri".
QString egitimkBaslik(const QString& EgitimTipi);

// Query flag, new-record flag, fixed condition, kind ("P" or "K"), a value not read.
Tfegitimk* egitimkAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& EgitimTipi,
                     const QString& Diger = QString());

void declareEgitimk();

} // namespace vx
