#pragma once
#include "core/fieldmap.h"
#include "core/params.h"
#include "framework/belgecikti.h"
#include "framework/belgeformu.h"
#include "framework/mastdet2.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/belgeortak.h"

#include <QDateTime>
#include <QHash>
#include <QModelIndex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <span>
#include <utility>
#include <vector>

class QToolButton;

namespace vx {

class Database;
class DataSet;
class DBRichEdit;
class Field;
class Query;
using Params = std::vector<std::pair<QString, QVariant>>;

// A lookup of a line column: the table listed, its filter (":NAME" bound from the lines,
// or from the header for SISNO) and the code taken.
struct SatirArama {
    QString tablo;
    QString filtre;
    QString kod;
    bool baslikParametresi = false; // the filter's parameters come from the header
};
// The lookup of a line column; an empty table for a column without one.
SatirArama satirAramasi(const QString& alan);

// The direction of a waybill of kind `fisTuru`: "G" or "C" by the kind ("Üretim işlem"
// goes out), `gc` for any other text.
QString irsaliyeGc(const QString& fisTuru, const QString& gc);

// The average purchase cost of an item in `dovKod`: the invoiced purchase entries' amounts,
// each converted from its currency at its own date, over their base quantities; 0 when
// those quantities do not sum to more than 0.
double ortalamaAlisFiyati(Database& db, const QString& stokKod, const QString& dovKod);

// Runs `sorgu` (a select ending in "IN (", then `kuyruk` after the list) once per `parca` of
// `kodlar`, each code bound, and hands every row to `satir`.
constexpr int kTekParca = 30000; // as many codes as one statement binds on both engines
void kodlarlaOku(Database& db, const QString& sorgu, const QStringList& kodlar, const Params& ekler,
                 const std::function<void(const Query&)>& satir, const QString& kuyruk = QString(), int parca = 500);

// What a run of lines (an order turned into a waybill) reads of its items at once, so that no
// line reads them alone: the item and currency codes that exist, the items' unit factors and the
// units their last prices are kept in. Codes are taken as the server gave them back; a line
// spelling a code otherwise is read alone, as ever.
struct TopluSatirBilgisi {
    void oku(Database& db, const QStringList& stokKodlari, const QStringList& dovKodlari);

    QSet<QString> stoklar, dovizler;
    QHash<QString, QVariant> carpanlar; // carpanAnahtari(STOKKOD, BIRIM) -> BCARPAN
    bool okundu = false;
    // True when no last price of side `fcins` ("A", "S") of the item is kept in another
    // spelling of `birim`: the last price of the unit leaves the line's unit as it is.
    bool birimDegismez(const QString& fcins, const QString& stokKod, const QString& birim) const;
    static QString carpanAnahtari(const QString& stokKod, const QString& birim);

private:
    // Side and item, folded loosely (any spelling the server may take as equal) -> the units
    // of their prices, as stored.
    QHash<QString, QSet<QString>> m_fiyatBirimleri;
};

// A form's runs of lines added at once (an order turned into a document): inside a run the
// lines' item names are read once, at the outermost run's end.
class TopluSatirlar {
public:
    // Inside a run the read waits for its end: true then, and the read is noted as due.
    bool ertele();

private:
    friend class TopluKapsam;
    int m_derinlik = 0;
    bool m_okunacak = false;
};

// The form writes the lines itself for the scope: `bayrak` set (the line rules stand aside) and
// the lines' display updates held, both as they were again at its end.
class IcGuncellemeKapsami {
public:
    IcGuncellemeKapsami(bool& bayrak, DataSet& satirlar);
    ~IcGuncellemeKapsami();
    IcGuncellemeKapsami(const IcGuncellemeKapsami&) = delete;
    IcGuncellemeKapsami& operator=(const IcGuncellemeKapsami&) = delete;

private:
    bool& m_bayrak;
    DataSet& m_satirlar;
    bool m_eski;
};

// One run of lines: parameters are read once while it lives, and at the outermost run's end
// `stokOku` reads the item names when a line asked for them meanwhile.
class TopluKapsam {
public:
    TopluKapsam(TopluSatirlar& satirlar, std::function<void()> stokOku);
    ~TopluKapsam();
    TopluKapsam(const TopluKapsam&) = delete;
    TopluKapsam& operator=(const TopluKapsam&) = delete;

private:
    ParametreKapsami m_parametreler;
    TopluSatirlar& m_satirlar;
    std::function<void()> m_stokOku;
};

// The line rules of a stock document over its header and its cached lines: the defaults of
// a new line, the post rules, the checks of typed codes, the last price, the column exits
// and the header fields that react while typing. The waybill form uses them with its own
// screen and kind. Refusals are the message (or the code check's question) then Abort().
class StokSatirKurallari {
public:
    StokSatirKurallari(DataSet& baslik, DataSet& satirlar);

    DataSet& baslik;
    DataSet& satirlar;
    QString EkranKodu;
    QString FisTuruKodu;
    int VarsayilanKdv = 0;
    QString ServisSistemNo;
    // The waybill's lines: IFISNO carries the header, FISNO the invoice (0), the item name
    // goes into the description by IRSSTACIK, the balance warning only on "Satış", the
    // document numbers are those of IRSM.
    bool Irsaliye = false;
    // The form writes line values itself: field checks and post rules stand aside.
    bool* IcGuncelleme = nullptr;
    // The grid's cursor to the refused column.
    std::function<void(const QString& alan)> SutunaGit;
    // The item names of the lines read again (the form's stokqryupd).
    std::function<void()> StokSorgusuYenile;
    // The items' codes, units and prices read for a whole run of lines (none: each line reads).
    const TopluSatirBilgisi* Toplu = nullptr;
    // The line's writer sets price, currency, unit, description and VAT itself after the item
    // code: what the item's last price would put there is not looked up.
    bool FiyatYazilacak = false;

    // stokharuNewRecord
    void yeniSatir();
    // stokharuBeforePost
    void satirKaydet();
    // A line column changed (STOKKOD, BIRIM, DOVKOD ... ).
    void satirAlanDegisti(Field& alan);
    // A header column changed: FISTURU, KODU, EVRAKNO.
    void baslikAlanDegisti(Field& alan);
    // The item's last price for the line (on an item code typed).
    void sonFiyatYaz();
    // DBGrid2ColEnter / DBGrid2ColExit: `alan` is the column's field.
    void sutunaGirildi(const QString& alan);
    void sutundanCikildi(const QString& alan);
    // The totals of the document (BelgeToplamHesapla).
    void toplamlariHesapla();

    // The columns after whose exit the totals are recomputed.
    static const QStringList& toplamSutunlari();

private:
    bool icGuncelleme() const { return IcGuncelleme && *IcGuncelleme; }
    QString satir(const char* alan) const;
    QString bas(const char* alan) const;
    void reddet(const QString& alan);
    void kodKontrol(const QString& tablo, const QString& sutun, const QString& kosul, const QString& kosulDegeri,
                    const QString& kod);
    void gunlukKur();
    bool sarfOrtalama() const;
    // The factor of the item's unit (STOKBIRIM), 1 when the unit has none.
    double birimCarpani(const QString& stokKod, const QString& birim) const;
    void birimCarpaniYaz();
    // A unit typed: the item's last price in that unit.
    void birimSonFiyati(const QString& kod);
    QString m_kdvdahGiris; // KDVDAH as the column was entered
};

// The fixed filter of a stock document form: the caller's condition, the user's authority and
// cash-box filters and the kind's condition, joined by "and".
QString stokFisSabitFiltre(const QString& Where, const QString& KindCondition, const QString& Yetki,
                           const QString& Kasa);

// --- The stock document form -------------------------------------------------------------------

// What the waybill form and the stock-document form share over their header `baslik` (table
// `belge.tablo`) and its cached STOKHAR lines `satirlar`: the line rules and their events, the
// line grid and its lookups, the floating long-description editor, the record and delete
// locks, the save's last steps and the close. The datasets are the form's own members, used
// from the form's constructor on.
class StokBelgeFormu : public Tfmastdet2 {
    Q_OBJECT
public:
    // `tablo`: the header's table.
    StokBelgeFormu(QWidget* parent, TableDataSet& baslik, BelgeSatirlari& satirlar, const QString& tablo);

    // Set by the opener (or the service slip) before MasterShow; a waybill's kind code is the
    // totals' kind of documents outside STKFIS.
    QString FisTuruAdi;
    QString FisTuruKodu;
    QWidget* SahipForm = nullptr;
    double GosterFisNo = 0;
    double ServisFisNo = 0;
    QString ServisCariKodu;
    QDateTime ServisTarihi;
    // Set by the form.
    int VarsayilanKdv = 0;
    double KaydedilenFisNo = 0;
    bool SahipYenile = false;
    // A document was saved or deleted since the form opened.
    bool BelgeYazildi = false;
    bool YeniFis = false;
    bool IcGuncelleme = false;
    QStringList KilitAlanlari{QStringLiteral("FISNO")}; // the lock key list

    DataSet tmpTopSerino;
    QueryDataSet stok;
    // The header's account card, its address and the person delivering.
    QueryDataSet kart, kartadres, pers;
    StokSatirKurallari kurallar;
    // The outputs of the menu: the account query, the Excel file's name and mail the form's.
    BelgeCiktilari cikti;
    BelgeKomutlari komutlar;
    // The pages "İndirimler", "Sipariş Bilgileri" and "Açıklama" (the header's FISACIK and its
    // text list).
    QWidget *tsIndirimler, *tsSiparis, *tsAciklama;
    DBRichEdit* reFisAcik;
    QToolButton* btnAciklamaListesi;

    // The floating editor of a line's STOKACIK: shown over the focused cell while allowed,
    // closed by "Kapat" or by scrolling the grid, each posting the line.
    QWidget* pnlStokAcik;
    QTextEdit* reStokAcik;
    QPushButton* btnStokAcikKapat;
    bool StokAcikGoster = false;
    void stokAcikAc(const QModelIndex& hucre);
    void stokAcikKapat();

    virtual void detay_refresh() = 0;
    // The serial numbers of the current line (Ctrl+N on the grid; only Ctrl held when
    // `SeriNoYalnizCtrl`).
    virtual void btnSeriNoClick() = 0;
    bool SeriNoYalnizCtrl = false;
    bool eventFilter(QObject* o, QEvent* e) override;

    // A run of lines added at once (an order turned into a waybill or an invoice): parameters
    // are read once and the lines' item names once, at the run's end; given the run's item and
    // currency codes, their cards, units and prices are read at once too.
    class TopluSatirKapsami : public TopluKapsam {
    public:
        explicit TopluSatirKapsami(StokBelgeFormu& form, const QStringList& stokKodlari = {},
                                   const QStringList& dovKodlari = {});
        ~TopluSatirKapsami();

    private:
        StokBelgeFormu& f;
        TopluSatirBilgisi bilgi;
        const TopluSatirBilgisi* onceki = nullptr;
    };

    // The line in edit takes the direction `gc` and the header's date and depots, is posted,
    // and its serial numbers open.
    void seriNoSatiri(const QString& gc);
    // The lines read again under the filter's parameters `p`, with their serial numbers.
    void satirlariAc(Params p);
    // The lines' item names read again (not inside a run of lines).
    void stokqryupd();
    void DBGrid2EditButtonClick(const QString& alan);
    void DBGrid2ColEnter(const QString& alan);
    void DBGrid2ColExit(const QString& alan);
    void TabSheet1Show() override;

protected:
    TableDataSet& baslik;
    BelgeSatirlari& satirlar;
    TopluSatirlar TopluSatir;
    SilmeKilidi m_silmeKilidi;
    bool m_baslikYaziliyor = false; // between the save's steps and the header row written
    // The item columns the lines' item query reads.
    QString StokSutunlari;
    // The names the lines show beside their codes, made before the grid takes its columns:
    // by `stokAdlari` the item's name, `ek`, its brand, codes and product item, the project's
    // code of `proje` and `son`.
    QList<GosterilenAd> satirAdlari;
    QList<GosterilenAd> stokAdlari(QueryDataSet& proje, const QList<GosterilenAd>& ek, const QList<GosterilenAd>& son);
    // Leaving STOKACIK closes the floating editor (any other column hides it).
    bool AciklamaSutunundaKapanir = false;

    // The EMAIL of the account card in the header's `alan`, both trimmed when `kirp`.
    QString kartMaili(const char* alan, bool kirp) const;
    static bool bos(const QString& s) { return s.trimmed().isEmpty(); }
    QString bm(const char* alan) const;
    double bs(const char* alan) const;
    void bset(const char* alan, const QVariant& v);

    // From the form's constructor, its datasets made: the header live, the lines cached and
    // under the line rules.
    void satirlariBagla();
    // From the constructor, the document's own buttons made: the floating editor (its "Kapat"
    // named `kapatAdi`) and the grid's column moves.
    void stokAcikPaneli(const char* kapatAdi);
    // From the constructor, after the document's own first pages: the pages above.
    void belgeSayfalariniKur();
    // The first steps of MasterShow: the connection, the serial-number buffer, the lines'
    // names, the header's lookups, the lookups opened and the line grid in the list layout
    // `liste` (the lookup buttons of `aramaSutunlari`, `saltOkunur` not typed into).
    void belgeyiHazirla(const QString& liste, std::initializer_list<const char*> aramaSutunlari,
                        std::initializer_list<const char*> saltOkunur);
    // The grid's STOKACIK as a picture and the floating editor following the grid.
    void stokAcikSutunu();
    // The save's last steps inside the transaction: the note transferred again, the tracking
    // reference, the installed-system cards, `aramalar` and the item names read again; a
    // failure of the header row's write after it tells "Master fiş kaydınız işlenemedi".
    void kaydinSonu(std::initializer_list<QueryDataSet*> aramalar);
    // Installed-system cards of the sold serial numbers: "1.Yöntem", "2.Yöntem".
    void sistemKartlari(int Yontem);
    // Inside the save: the cumulative balance and the document number read again under the
    // item locks, without the stored lines whose `haricSutun` is the document's.
    void yarisKontrolu(const char* haricSutun, bool evrakKontrol, std::function<bool(int)> sayilmaz = {});

    // One line of another document onto this one. The header's column `alan` written with `v`
    // (of FieldMap type `tur`) when it differs: texts compare trimmed, other values as set;
    // `bosTarihKalir` leaves a date both lack. `baslikHizala` writes `alanlar` so in their
    // order, then the line's depot where the header has none.
    void baslikYaz(const char* alan, const QVariant& v, QChar tur, bool bosTarihKalir);
    void baslikHizala(const FieldMap& b, std::span<const std::pair<const char*, QChar>> alanlar, const FieldMap& l,
                      bool bosTarihKalir);
    // The line's values the two documents take alike, each through its column's rule, in
    // this order (the item code first, then the line in edit).
    void satirDegerleriniYaz(const FieldMap& l);

    // The save's first checks: the lines' edit posted, the document's own `kilit`, the account
    // barred from dispatch (a new sale), the period and the authority.
    void ilkDenetimler(const std::function<void()>& kilit);
    // The kind among the slip kinds; the document number not another's of `belge.tablo`.
    void turDenetimi();
    void evrakNoDenetimi();
    // The save's checks of the lines ("Hareket girilmemiş" without one), each as it stands from
    // the first: complete, its item there, the balance of the lines so far (`sayilmaz` leaves a
    // line out; `haricSutun` the movements' column of the document), the floor price, the lot,
    // `rafOncesi`, the shelves `raflar`, the project, `sonra`, the columns parameter
    // `bosGecilmez` keeps filled.
    struct SatirDenetimi {
        const char* bosGecilmez;
        const char* haricSutun = "FISNO";
        QList<const char*> raflar{"RAFKODU"};
        std::function<bool(int)> sayilmaz{};
        std::function<void(int)> rafOncesi{}, sonra{};
    };
    void satirlariDenetle(const SatirDenetimi& d);
    // Inside the save, each line in edit from the first: the header's `alanlar` into it, then
    // the document's `ek`, then the header's LOTNO where the line has none; posted.
    void satirlaraBaslikYaz(std::initializer_list<const char*> alanlar, const std::function<void()>& ek);
    // What the document `fisno` delivered of orders and requests, counted (`geri`: given back).
    void teslimleriGuncelle(bool geri, double fisno);
    // Column `alan` of line `r` as it stands.
    QVariant satirDegeri(int r, const char* alan) const;

    void dSetBeforeEdit() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void silmeReddedildi() override;
    void btniptalClick() override;
    bool FormClose() override;

private:
    void gridCurrentChanged(const QModelIndex& cur, const QModelIndex& prev);
};

} // namespace vx
