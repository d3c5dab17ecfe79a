#pragma once
// The tracking board: documents as rows of movable, resizable step and state columns
// (TVortaEkip5) and a detail card (TVortaEkipDetay5) on one surface, layouts stored in the
// database, the user's last choice in a small file. The shipment and the quotation boards
// differ only in what PanoAyari names and in the hooks they override.
#include "framework/basefrm.h"
#include "framework/vortaekip5.h"

#include <QPointer>
#include <QTimer>

#include <optional>

class QMenu;
class QAction;
class QToolButton;

class QLabel;

namespace vx {

class BilgiGirisBar;
class TakipAsamaListesi;

struct PanoAyari {
    QString tablo;          // the documents, e.g. SIPM
    QString anahtar;        // their numeric key, e.g. SIPNO
    QString asamaTablo;     // steps, e.g. SEVKSTEP
    QString ekranTablo;     // layouts, e.g. SEVKSTEPEKR
    QString detayTablo;     // detail-card fields, e.g. SEVKSTEPH
    QString parametreOnEki; // SEVK: SEVKYENIKOD, SEVKBEKKOD ...
    QString secimDosyasi;   // the choice file after the user code, e.g. DefEkrSevkT.txt
    QString tarihAlani;     // the date filter's column; empty: no date filter
    bool ekipNoMetin = true; // the document's EKIPNO holds the step number as text (else a number)
    QString gosterilenAlan = QStringLiteral("KODU"); // the column a board column shows
    // The sort menu: caption and column; the first is the fallback sort.
    QList<std::pair<QString, QString>> siralama;
    QString aramaBaslik, aramaSoru; // the search's input box
    QString yeniKodAdi = QStringLiteral("YENIKOD"); // the new state's parameter after the prefix
    // The step table carries the technicians (TEKN, TEKN2) and the rights lists (EKIPISAL,
    // EKIPISVER, EKIPIZLE).
    bool ekipAlanlari = false;
    // A column every write of the board empties (a transfer mark); empty: none.
    QString yazimdaBosalan;
    // The date filter holds for the state columns too (else for the step columns only).
    bool tarihHerKolonda = false;
    // The refusal of a layout name longer than its column (%1: the width).
    QString uzunAdMetni = QStringLiteral("Ekran düzeni adı en çok %1 karakter olabilir");
    // What an empty board says: when the step table has no row yet, and when it has rows but
    // no column stands on the board. Empty: nothing is said.
    QString bosAsamaIpucu, bosEkranIpucu;
};

// One step as the layout shows it.
struct AsamaSatiri {
    double no = 0;
    QString baslik, islah, detay;
    std::optional<unsigned> btnRenk, ekipRenk;
    int genislik = 150, yukseklik = 200, sol = 200, ust = 200;
    QString tekn1, tekn2;
    QString isAlListe, isVerListe, izleListe; // the rights lists as stored
    bool izle = true, isAl = true, isVer = true; // what the board made of them
};

// "Ekran Döşe": the places of n panels tiled on a surface, in child order.
QList<QRect> ekranDoseYerleri(int n, const QSize& zemin);
// A panel moved or sized with the keyboard, pulled back inside the surface.
QRect zemineSigdir(QRect g, const QSize& zemin);

class TakipPanosu : public TfBaseForm {
    Q_OBJECT
public:
    TakipPanosu(QWidget* parent, PanoAyari ayar);
    ~TakipPanosu() override;

    const PanoAyari& ayar() const { return m_ayar; }
    static constexpr const char* kTamami = "< Tamamı >";

    // Controls (the names the boards and their tests find them by)
    QWidget* EkipZemin;
    QLabel* lblBosPano = nullptr; // the hint of an empty board
    BilgiGirisBar* ToolBar2;
    QToolButton *tbEkipList, *tbDiger, *tbOrder, *tbRandevuList, *ToolButton5, *ToolButton6, *tbEkran, *tbKaydet,
        *ToolButton7, *tbCikis;
    QMenu *PopupDiger, *PopupOrder, *PopupRandevu, *PopupEkran, *EkipMenu;
    QAction *HesapMakinas1, *EkranDose1, *StdEkran1, *Acil1, *YeniKayit1, *AsamaSec1, *ServisFiiAra1, *AracCubugu1;
    QTimer EkipTakipTimer;

    // The connection the board reads and writes through; none: the firm's.
    Database* Baglanti = nullptr;

    // State
    QString cArtKod, cBekKod, cBitKod;
    std::optional<unsigned> BtnFontCol, BitisRenk, AcilRenk; // none: the column's own colours
    int TasiDuyar = 10;
    int EkipSure = 0; // seconds; 0: no automatic refresh
    bool Mesgul = false;
    QPointer<TVortaEkipDetay5> Detay;
    QString AramaMetni;

    QString secimDosyasiYolu() const;
    QString ekranAdi() const;
    QString siraAlani() const;
    QString tarihSecimi() const;
    // The columns and the card on the surface, in surface order.
    QList<TVortaEkip5*> kolonlar() const;
    QList<EkipPaneli*> paneller() const;
    TVortaEkip5* kolon(double EkipCompNo) const;
    // The column holding the focus (or focused last by the board).
    TVortaEkip5* aktifKolon() const;
    void odakla(TVortaEkip5* p);

    void FormShow() override;
    void EkranListesiDoldur();
    void EkranSelect(const QString& ad);
    void cmbEkipAyarSelect();
    void EkranAc();
    void PanelleriSil();
    void EkranAsamaEsle(const QString& ekran);
    EkipPaneli* AsamaPaneliYap(const AsamaSatiri& s, bool yeniden);
    void EkipYenile(TVortaEkip5* p);
    void SiraNoYenile(TVortaEkip5* p);
    virtual void SevkTarihListesiDoldur();
    void PopupRandevuClick(const QString& tarih);
    void PopupRandevuPopup();
    virtual std::optional<RowColors> VortaEkipDrawColumnCell(TVortaEkip5* p, const RowValues& r) const;
    bool VortaEkipDragOver(QObject* Sender, QObject* Source) const;
    void VortaEkipDragDrop(QObject* Sender, QObject* Source, const QString& Key);
    void SiraDegistir(int yon); // +1 down, -1 up
    void ToolButton5Click() { SiraDegistir(+1); }
    void ToolButton6Click() { SiraDegistir(-1); }
    void Acil1Click();
    void EkipMenuPopup();
    void ServisFiiAra1Click();
    TVortaEkip5* KayitBul(const QString& alan, const QVariant& deger);
    virtual void VortaEkipDblClick(QObject* Sender) = 0;
    virtual void YeniKayit1Click() = 0;
    virtual void AsamaSec() = 0;
    void OrderSelect(const QString& baslik, const QString& alan);
    void EkipAc2();
    void EkipTakipTimerTimer();
    // The keys the form sees before its controls; yes when one was used.
    bool FormKeyDown(QWidget* odak, int key, Qt::KeyboardModifiers mod);
    void FormKeyPress(const QString& ch);
    void EkranKaydet();
    void tbKaydetClick() { EkranKaydet(); }
    void ToolButton7Click();
    void EkranSil(const QString& ad);
    void EkranDose1Click();
    virtual void StdEkran1Click() {}
    void HesapMakinas1Click();
    void AracCubugu1Click();
    void tbEkranClick();
    void tbOrderClick();
    void tbDigerClick();
    void tbRandevuListClick();
    void tbCikisClick();
    virtual void VortaEkipDataSetAfterScroll(DataSet& d);
    void FormClose();

    // The document's state code (ISLAH), empty when it is gone.
    QString durumOku(double no) const;
    // The hand-backs of the document form.
    void yeniKayitYenile(double no);
    void kayitYenile(double gosterilen, double son);

    // The stage dialog shown and, on OK, its steps applied to the surface.
    void asamaSecimi(TakipAsamaListesi& d);

    // The steps with this layout's rows for them (only shown ones with `aktif`).
    QList<AsamaSatiri> asamalar(const QString& ekran, bool yalnizAktif) const;
    // The stored layouts' names.
    QStringList ekranlar() const;

protected:
    // Hooks of a board: after the form is registered and before the parameters are read;
    // after the choice file is written on close; the grid columns of a new column panel;
    // the rights of a layout row (false: the row is not shown); after a column's query
    // opened and before its job order is renumbered.
    virtual void acilis() {}
    virtual void kapanis() {}
    virtual GridDef kolonTanimi() const;
    virtual bool asamaHaklari(AsamaSatiri& s) const;
    virtual void kolonAcildi(TVortaEkip5* p) { Q_UNUSED(p) }
    virtual void parametreleriOku();
    // The column's statement and parameters.
    virtual void kolonSorgusu(TVortaEkip5* p);
    // The column emptied on every write (PanoAyari::yazimdaBosalan), as ", X=''"; or empty.
    QString bosalanEki() const;
    // The columns the step write sets besides EKIPNO, ISLAH and the date.
    virtual void asamaAlanlari(TVortaEkip5* hedef, Params& alanlar) const { Q_UNUSED(hedef) Q_UNUSED(alanlar) }
    // The detail card's lines (top-down) and its record query; the shipment board adds a list.
    virtual void detayKur(TVortaEkipDetay5* d);
    virtual void detayAc(TVortaEkipDetay5* d, const QVariant& no);
    // The step write of one document, in the caller's transaction.
    void asamaYaz(TVortaEkip5* hedef, const QVariant& no, Params alanlar);
    // The same write of many documents, one statement for each run of keys.
    void asamalariYaz(TVortaEkip5* hedef, const QVariantList& nolar, Params alanlar);
    // Locks the documents, runs the write in one transaction and lets them go; no when
    // another user holds one (after the lock's message), with nothing written.
    bool kilitleYaz(const QVariantList& nolar, const std::function<void()>& yaz);
    Database& db() const;
    QString q(const QString& ident) const;

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    QString anahtarMetni(const QVariant& no) const;
    // The key of the column's current row; null without one.
    QVariant gecerliNo(TVortaEkip5* p) const;

private:
    void secimDosyasiOku();
    void bosPanoIpucu();
    PanoAyari m_ayar;
    QPointer<TVortaEkip5> m_aktif;
    bool m_gosterildi = false;
    bool m_tarihMenusuErtele = false;
    bool m_kapandi = false;
};

} // namespace vx
