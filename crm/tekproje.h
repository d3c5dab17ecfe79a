#pragma once
#include "core/dataset/dbdataset.h"
#include "core/u4teklifpaket.h"
#include "framework/aktivitesahibi.h"
#include "framework/form1.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"

#include <QPointer>

#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class DBRichEdit;
class DeclaredDetail;
class TDokYonet;
class TfGanttGrafik;

// The project summary's figures: estimated hours, hours worked and planned hours (one
// planned person-day counts 9 hours); a sum over no rows is 0.
struct ProjeOzet {
    double TAHSAAT = 0;
    double TOPLAM = 0;
    double MIKTAR = 0;
};
ProjeOzet projeOzetOku(Database& db, double PrjNo);
// The summary's two-row table (TAHSURE, ACIKLAMA, PLANSURE, ACIKLAMA2).
void projeOzetTablosu(const ProjeOzet& o, DataSet& tablo);
// Prints the summary of a project with the design "tekproje_ozet" in the preview.
void projeOzetYazdir(Database& db, double PrjNo, QWidget* Sahip);
// The date columns of a table defined on a query's dataset before it opens, so its dates
// print as dates on an engine that hands them back as text.
void projeTarihAlanlari(const QString& Tablo, DataSet& Veri, Database& db);

// "Proje": one customer project (TEKPROJE) with its steps (TEKPROJEH, held in the cache and
// written with the project), and on its detail tabs the quotations, open orders and
// activities that carry its number, and its documents.
class Tftekproje : public TForm1, public AktiviteSahibi, public QuotationListOwner {
    Q_OBJECT
public:
    explicit Tftekproje(QWidget* parent = nullptr);
    ~Tftekproje() override;
    static const FormDeclaration& declaration();

    TableDataSet tekproje, adimlar;
    QueryDataSet kart, calsaat, teklifler, alinanSip, verilenSip, aktiviteler;

    QTabWidget* PageDetay;
    QWidget *tsAdimlar, *tsTeklif, *tsAlinanSip, *tsVerilenSip, *tsAktivite, *tsDokYonet;
    QWidget *TabDiger, *TabAciklama;
    DataGrid *DBGrid2, *grdTeklif, *grdAlinan, *grdVerilen, *grdAktivite;
    QToolButton *btnSatirIptal, *btnAciklamaEditor, *btnGantt, *btnTeklifAc, *btnYeniTeklif, *btnSipAcA,
        *btnYeniSipA, *btnSipAcV, *btnYeniSipV, *btnYeniAktivite;
    QWidget* pnlAdim;
    TDokYonet* DokYonet1;
    DBRichEdit* reProjeAcik;
    QLabel* imgNot;
    QToolButton* sbIslemler;
    QMenu* ppProje;
    QAction *CariKart1, *PrjCariHar1, *PrjServis1, *PrjAlinan1, *PrjVerilen1, *PrjCalisma1, *PrjOzet1;

    void MasterShow() override;
    void TabSheet1Show() override;

    void detay_refresh();
    void teklif_refresh() override;
    void Aktivite_Refresh() override;
    void siparis_refresh();
    void notIsareti();

    // Step grid
    void btnSatirIptalClick();
    void DurumKodButton();
    void IlgiliButton();
    void btnAciklamaEditorClick();
    void btnGanttClick();

    // Detail tabs
    void btnTeklifAcClick();
    void btnYeniTeklifClick();
    void sipAc(bool Alinan);
    void yeniSip(bool Alinan);
    void btnYeniAktiviteClick();
    void aktiviteAc();

    // Pop-up
    void CariKart1Click();
    void PrjCariHar1Click();
    void projeRaporu(const QString& Rapor, const QString& Modul, const QString& Tablo, const QString& Ek);
    void PrjCalisma1Click();
    void PrjOzet1Click();

    // The extra condition of the project reports, from the stored number: PRJNO='n'.
    QString projeKosulu(const QString& Alan = QStringLiteral("PRJNO")) const;
    double prjNo() const;
    QPointer<TfGanttGrafik> gantt;
    QPointer<QWidget> CagiranForm;

protected:
    void AnahtarAlanlariAyarla() override;
    void EkAlanlariYap() override;
    void dSetNewRecord() override;
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSetAfterDelete() override;
    void dSourceStateChange() override;
    bool unsavedChanges() override;
    bool FormClose() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildPages();
    void buildMenu();
    void listeAc(QueryDataSet& q);
    void gunHesapla();
    QString text(const char* field) const;
    std::unique_ptr<DeclaredDetail> m_adim;
    bool m_ready = false;
    bool m_yukleniyor = false;
};

// Opens the project card: query screen first, new record, fixed condition, list option
// ("1": the one project, list hidden), owner. None when the query screen was cancelled.
Tftekproje* tekprojeAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, QWidget* Sahip,
                       const QString& ListeSecenek);

// The step checks of the card, without a window: percentage 0..100; the done mark "X" or
// blank (trimmed, upper-cased into the field). A refusal warns and aborts.
void yuzdeKontrol(const QVariant& Deger);
void bittiKontrol(Field& Bitti);

void declareTekproje();

// The plain project windows (planning grid, activity list): Esc closes them as "Çıkış" does.
bool projePenceresiTusu(QWidget* Pencere, QKeyEvent* e);
// The query-filter screen on TEKPROJE under `Baslik`, then the window with its condition and
// row limit; none when the screen was cancelled.
bool projeSorgusu(const QString& Baslik, QString& Kosul, QString& Top);
template <class F>
F* projePenceresiAc(const QString& Baslik)
{
    QString where, top;
    if (!projeSorgusu(Baslik, where, top)) return nullptr;
    auto* f = openMdiForm<F>(nullptr);
    f->SorguFiltre = where;
    f->SorguTop = top;
    return f;
}

} // namespace vx
