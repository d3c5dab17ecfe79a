#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/aktivitesahibi.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QString>

#include <memory>

class QAction;
class QToolButton;

namespace vx {

class DataGrid;
class SubList;
class TDokYonet;

// "Bakım Sözleşmeleri" / "Kiralık Sözleşmeleri": a service contract with a customer
// (BTAKIPM), the systems it covers (BTAKIPMGH, kept in memory while the contract is edited
// and written back whole with it) and its planned visits (BTAKIPH, the lines).
class Tfbtakip : public Tfmastdet2, public AktiviteSahibi {
    Q_OBJECT
public:
    explicit Tfbtakip(QWidget* parent = nullptr);
    ~Tfbtakip() override;
    static const FormDeclaration& declaration();

    TableDataSet btakipm, btakiph;
    DataSet tmpSistem;
    QString Tur = QStringLiteral("B"); // "B" maintenance, "K" rental
    QString SisNo;                     // SISNO of the covered system in hand
    bool SistemYukleniyor = false;     // silences the covered systems' rules while they load

    QWidget *TabKapsam = nullptr, *TabAktivite = nullptr, *TabDokYonet = nullptr, *TabKopya = nullptr,
            *TabAksesuar = nullptr;
    DataGrid* DBGrid3 = nullptr;
    std::unique_ptr<SubList> gorusmeler; // DBGrid4
    QToolButton* sbAktiviteEkle = nullptr;
    TDokYonet* DokYonet1 = nullptr;
    QAction *SozlYazdir1, *SozlDizayn1, *CariKart1, *Ekstre1, *OtomatikBakim1, *ServisFisi1, *BakimTakipRaporu1,
        *WordDokumu1, *OdemePlani1;

    void MasterShow() override;
    void TabSheet1Show() override;
    void Detay_Refresh();
    void Sistem_Refresh();
    void Aktivite_Refresh() override;

    // The menu
    void Ekstre1Click();
    void OtomatikBakim1Click();
    void ServisFisi1Click();
    void BakimTakipRaporu1Click();
    void OdemePlani1Click();
    void sbAktiviteEkleClick();
    void DBGrid4DblClick();

    // Ctrl+Del on the covered systems: the question, then the row goes.
    void SistemSil();

protected:
    void dSetNewRecord() override;
    void saveQuestions() override;    // checks and warnings of the save, before its transaction
    void dSetBeforePost() override;   // covered systems rewritten, marks cleared
    void dSetAfterPost() override;    // visits applied, the customer's systems refreshed
    void dSetAfterCancel() override;
    void deleteQuestions() override;  // the document links' question
    void dSetBeforeDelete() override; // reminders, visits, systems, links, payment plan, log
    void dSetAfterDelete() override;
    void dSourceStateChange() override;
    void qryAfterOpen() override;
    bool unsavedChanges() override; // the covered systems as well
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildPages();
    void buildMenu();
    void sistemTablosunuKur(Database& db);
    void sistemIzgarasiniKur(Database& db);
    // The contract as stored, for its outputs; none after the message while it has unsaved changes.
    DataSet* kayitliSozlesme(const QString& mesaj);
    QString kodu() const;
    double sozlesmeNo() const;

    QueryDataSet m_kart, m_doviz, m_cari, m_kayitli;
    QString m_silKodu;
    bool m_belgeSil = false;
    bool m_sistemDegisti = false; // the covered systems changed since they were read
    bool m_detayOkundu = false;   // the details were read since MasterShow began
    const BellekSatirlari m_sistemler;
    BelgeCiktilari cikti;
};

// Opens the contracts of a kind: query screen first when asked (cancelled: none), the fixed
// condition with the kind's and the user's authority condition added; list option "1"
// shows the one contract of the condition.
Tfbtakip* btakipAc(bool SorguModu, const QString& SabitFiltre, const QString& Tur,
                   const QString& ListeGizle = QString());

void declareBtakip();

} // namespace vx
