#pragma once
#include "core/db/database.h"
#include "framework/formregistry.h"
#include "orders/siphliste.h"
#include "stockdocs/belgesahibi.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QTabWidget;

namespace vx {

class QueryDataSet;
class SayfaliListe;

struct TalepListeSorgusu {
    QString sql;
    Params params;
};
// The rows of the request board, newest first: every TALEP column with the account's and
// the item's names, the remaining quantity and the state's caption (the fulfilment type by
// its caption, its letter in KARTURU). Acik: the open requests, else the completed ones;
// Kosul: further conditions on TALEP's columns, joined by "and" (blank ones left out);
// Top: the row limit (0 none); Sadece: only these numbers (none: no such limit).
TalepListeSorgusu talepListeSorgusu(bool Acik, const QStringList& Kosul, int Top, const QList<double>* Sadece = nullptr);
// The board's rows as TalepListeSorgusu gives them (no row list), a chunk at a time
// (:VX_N rows from :VX_O), each with the stock balance over all depots of its item
// (XSTOKBAKIYE) and the ordered and delivered quantities of the order lines made from it
// (SIPARISEDILEN, SIPARISTESLIM), read for the chunk's rows alone; sayim: the rows to count.
struct TalepPanoSorgusu {
    QString sql;
    Params params;
    QString sayim;
};
TalepPanoSorgusu talepPanoSorgusu(bool Acik, const QStringList& Kosul, int Top);
// The rows the board reads at a time, each chunk with its sums.
constexpr int kTalepParca = 40;

// The caption of a fulfilment type ("T" "Talep" ...), the letter itself when unknown.
QString karsilamaTuruAdi(const QString& Tur);

// "Talep Yönetim": the open or completed requests with their stock and order position;
// approvals, cancelled quantities, outputs and the conversions of the ticked requests.
class Tftalepyonetim : public SiphListeFormu, public BelgeSahibi {
    Q_OBJECT
public:
    explicit Tftalepyonetim(QWidget* parent = nullptr);
    ~Tftalepyonetim() override;

    // Set by the opener.
    QString SorguFiltre;
    QString SorguTop;
    QString CagiranFiltre;
    Params CagiranParametreler; // the values CagiranFiltre names (":NAME"), bound
    const QString ModulKodu = QStringLiteral("M_TALEPYONETIM");

    QToolButton *btnTalepGirisi, *btnYenile, *btnDokum, *btnGecis;
    QComboBox* cmbFiltre;
    QTabWidget* PageControl1;
    QLabel* lblDurum;
    QMenu *ppDokum, *ppGecis;
    QAction *YaziciDokumu1, *ExcelDokumu1, *WordDokumu1;
    QAction *TeklifOlustur1, *SiparisOlustur1, *DepoTransfer1, *DepoTeslimIrsaliye1, *DepoTeslimFatura1, *IsEmri1;
    QAction *TalepOnay1, *CariKart1, *StokBilgi1, *IptalEkle1, *IptalSifirla1;

    // The list dataset (taleplist) and the working copy of the ticked rows (talep).
    QueryDataSet* taleplist() const;
    QueryDataSet* talep() const { return m_talep.get(); }

    void mastershow();
    void liste_refresh();
    // Ticks or unticks the current row.
    void SecDegistir();
    bool secili(double RefNo) const { return m_secili.contains(RefNo); }
    // The ticked rows into `talep`; no when none is ticked or their fulfilment types differ.
    bool SeciliTalepler();

    void TalepGirisiClick();
    void TalepOnay1Click();
    // New state, cancelled and fulfilled quantities of one request; a closing asks for the
    // receiver first. No when the receiver was not given (nothing written).
    bool talepdurum(const QString& Kapali, double Iptal, double Karsilanan, double RefNo);
    void IptalEkle1Click();
    void IptalSifirla1Click();
    void YaziciDokumu1Click();
    void ExcelDokumu1Click();
    void WordDokumu1Click();
    void TeklifOlustur1Click();
    void SiparisOlustur1Click();
    void DepoTransfer1Click();
    void DepoTeslimFatura1Click();
    void DepoTeslimIrsaliye1Click();
    void satirAc(); // double click or Enter: the single-row edit

    void belgeKapandi(double ServisFisNo, bool Yazildi) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool satirVar() const;
    double satirNo() const;
    bool onayliSecim();
    // The revision copy and an update of one request in one transaction.
    void talepYaz(double RefNo, const QString& Set, const Params& P);
    void stokBelgesiDoldur(QWidget* Form, const QString& Tur);
    // A statement's values with the caller's.
    Params cagiranlaBirlikte(Params p) const;
    std::unique_ptr<SayfaliListe> m_liste;
    std::unique_ptr<QueryDataSet> m_talep;
    QSet<double> m_secili;
};

// With SorguModu the query dialog first (cancelled: no board); Filtre is the caller's.
Tftalepyonetim* talepyonetimAc(const QString& Filtre, bool SorguModu);
// The same by options: sorgu, and filtre with its parametreler the caller's condition.
Tftalepyonetim* talepyonetimAc(const FormOptions& Options);

} // namespace vx
