#pragma once
#include "framework/baseformdbmd.h"

#include <QColor>
#include <QKeySequence>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace vx {

class Database;
class DataGrid;
class Query;
class QueryDataSet;
struct ListeAcIstegi;

// The lines `satirlar` behind a document's lines source `kaynak` while this lives: a member
// declared after the lines, so that the source lets them go before they are destroyed.
class SatirKaynagi {
public:
    SatirKaynagi(DataSource& kaynak, DataSet& satirlar) : m_kaynak(kaynak) { kaynak.setDataSet(&satirlar); }
    ~SatirKaynagi() { m_kaynak.setDataSet(nullptr); }
    SatirKaynagi(const SatirKaynagi&) = delete;
    SatirKaynagi& operator=(const SatirKaynagi&) = delete;

private:
    DataSource& m_kaynak;
};

// A display lookup of the header: `veri` read by `sql`, whose parameters are the header's
// fields of their names, and read again when one of those codes changes.
struct BaslikAramasi {
    QueryDataSet* veri;
    QString sql;
    QString tablo{};      // read only while this table is there (empty: always)
    bool degerle = false; // the codes bound as the header holds them (false: as text)
};

// A name shown beside a header code: the header's lookup field `ad` (captioned `baslik`,
// `boy` wide) shows `sonuc` of the row of `kaynak` whose `kaynakAnahtar` is the header's
// `anahtar`. `kaynak` is one of the lookups, or a list the document reads itself.
struct GosterilenAd {
    const char* ad;
    const char* baslik;
    int boy;
    const char* anahtar;
    DataSet* kaynak;
    const char* kaynakAnahtar;
    const char* sonuc;
    QChar tur = u'V';
    const char* bicim = nullptr; // its display format
    bool saltOkunur = false;     // the name is not typed into
    DataSet* tablo = nullptr;    // the table that shows it (none: the header), e.g. the lines
};

// An entry of the operations menu: where the form keeps it (may be null), its object name,
// caption and shortcut, what it runs (none: another unit wires it) and the sub-right of the
// form's module without which it is hidden (empty: always shown). One without a caption is
// a separator.
struct Islem {
    QAction** hedef;
    const char* ad;
    const char* baslik;
    QKeySequence tus{};
    std::function<void()> calistir{};
    QString altYetki{};
};

// A table of the document: connected by verileriBagla (`baglanir` false: lines kept in
// memory, written by the document), given the dictionary's fields of `sozluk` when it has
// none; its fields `tamSayilar` show whole numbers.
struct BelgeTablosu {
    DataSet* veri;
    const char* sozluk = nullptr;
    QList<const char*> tamSayilar{};
    bool baglanir = true;
};

// A lookup of the document: connected and given `sql` by verileriBagla, opened by
// sorgulariAc when `acilir`.
struct BelgeSorgusu {
    QueryDataSet* veri;
    QString sql{};
    bool acilir = true;
};

// When a change of a header field reads the header's display lookups again.
enum class AramaOkuma { Yok, Once, Sonra };

// What a change of one of `alanlar` runs: `isle` (none: the lookups alone), the lookups read
// before or after it; `korunur`: not while the lines are processed or a record loads.
struct AlanDegisimi {
    QList<const char*> alanlar;
    std::function<void(Field&)> isle{};
    AramaOkuma arama = AramaOkuma::Yok;
    bool korunur = false;
};

// A list row whose `alan` holds `deger` (none: a number above 0) shows `zemin` behind `yazi`.
// The first rule that matches wins; one without a colour leaves the row as the grid shows it.
struct ListeRengi {
    const char* alan;
    QColor zemin;
    QColor yazi = Qt::white;
    const char* deger = "E";
};

// A lookup on a column of the lines' grid: `tablo`'s `anahtar`, within `filtre`.
struct SatirAramasi {
    const char* sutun;
    const char* tablo;
    const char* anahtar;
    const char* filtre = "";
};

// What the document base does for a document, declared in its constructor. A form that
// declares no table gets none of it.
struct BelgeTanimi {
    QString tablo{};   // the header table ("SIPM"); its revision copy "D" on a delete
    QString anahtar{}; // the document's number in it ("SIPNO")
    // The delete: BELGE's column of the document ("Döküman/Belge linkleri silinsin mi?"
    // asked, the links deleted on yes); empty: not asked.
    QString belgeSutunu{};
    QString silmeLogu{}; // LOGBILGI's table of the delete ("SERFATURA"); empty: none
    // The save's checks: a refusal is followed by "Kayıt işlemi tamamlanamadı".
    bool kontrolReddiBildirilir = true;
    // The header's display lookups, in the order they are read, and the names they show;
    // once read, the names beside the codes show them (`tumBaslikYenilenir`: every control
    // of the header shows the record again).
    QList<BaslikAramasi> aramalar{};
    QList<GosterilenAd> adlar{};
    bool tumBaslikYenilenir = false;
    // The document's tables and lookups, in order (see verileriBagla).
    QList<BelgeTablosu> tablolar{};
    QList<BelgeSorgusu> sorgular{};
    // Once the base has shown the form: the entry panel's number edits of these fields show
    // whole numbers, and the header is `baslikBoyu` high over `satirBoyu` of lines (0: as
    // the screen makes it).
    QList<const char*> tamSayiEditleri{};
    int baslikBoyu = 0;
    int satirBoyu = 300;
    // Then the change handlers of the header's and the lines' fields (see alanDegisimleri).
    QList<AlanDegisimi> baslikDegisimleri{};
    QList<AlanDegisimi> satirDegisimleri{};

    // --- Lines the document reads and writes itself --------------------------------------
    // Read again after a cancel and after a delete.
    std::function<void()> satirlariOku{};
    // Written in the header's save in place of the lines' own changes, which are forgotten
    // once the save commits.
    std::function<void()> satirlariYaz{};

    // --- What goes with the document on a delete, after belgeyiSil ---------------------------
    // Statements whose parameters are the header's fields of their names, in order.
    QStringList silinenler{};
    // Its notes: NOTYAZ's row of YAZIKODU `notOneki` and the number ("TEKLIF~7"); empty: none.
    QString notOneki{};
    // Its approval requests: KAYITONAY's rows of the header table for "<anahtar>=<number>".
    bool onayIstekleriSilinir = false;

    // False: the delete writes no revision copy "D" of the header (the document keeps none).
    bool silinenKopyalanir = true;
};

// The lines written afresh as a whole: the rows of the lines, in the order `once` gives them
// (none: as they stand), in place of the lines of `tablo` whose `anahtar` is `no`. Each row
// takes `no`, a `refAlan` from one block of the counter `sayac` rising with the order, and
// what `doldur` adds (its place from 0); `deger` gives what a field's value is written as
// (none: as it stands).
struct SatirYazimi {
    QString tablo;
    QString anahtar;
    QVariant no;
    QString sayac;
    QString refAlan;
    std::function<bool(const QVariantMap&, const QVariantMap&)> once{};
    std::function<void(QVariantMap&, int)> doldur{};
    std::function<QVariant(const Field&, const QVariant&)> deger{};
    // True: the lines written as they stand (`once`, `doldur` and `deger` unread, each row
    // keeping its own `anahtar`): the numbers drawn while the old lines still stand, so none
    // is one just deleted, the rows by multi-row inserts, then the lines in memory take their
    // numbers and need no read after the commit.
    bool topluYazilir = false;
};

// Declared as a document's last member, after its tables: the lines' source lets go of
// them before they are destroyed, in place of a destructor of the document's own.
class SatirKaynagiBirakilir {
public:
    explicit SatirKaynagiBirakilir(DataSource& kaynak) : m_kaynak(kaynak) {}
    ~SatirKaynagiBirakilir();
    SatirKaynagiBirakilir(const SatirKaynagiBirakilir&) = delete;
    SatirKaynagiBirakilir& operator=(const SatirKaynagiBirakilir&) = delete;

private:
    DataSource& m_kaynak;
};

// The header-and-lines document: the shell every document shares, its own steps as hooks.
//  - one document shown alone: tekBelgeSec before the base's MasterShow, tekBelgeYoksaUyar after;
//  - the save's checks: belgeKontrolu, a plain check that refuses with its message (u4Uyari,
//    then Abort); the line being edited is posted first;
//  - the delete: its own checks, the period check, the links question; inside the
//    transaction the revision copy, the links, the document's own deletes and the log row.
class TfBelgeFormu : public TfBaseFormDBMD {
    Q_OBJECT
public:
    explicit TfBelgeFormu(QWidget* parent = nullptr);

    BelgeTanimi belge;
    // Set while the lines are being worked on: a guarded field change waits (AlanDegisimi).
    bool SatirIsleniyor = false;

    void MasterShow() override;
    // The lines kept in memory read again (see satirlarYenilenir).
    void TabSheet1Show() override;
    void DBGrid1DblClick() override;

    // The document `no` of the header table alone, within the form's fixed filter (not on
    // a new record, nor for no number). When it is there, or `bulunmasaDa`, the filter holds
    // it only and the list is hidden. False when asked for and not there.
    bool tekBelgeSec(double no, bool bulunmasaDa = false);
    bool tekBelge() const { return m_tekBelge; }
    bool tekBelgeBulundu() const { return m_tekBelge && m_bulundu; }
    // "Kayıt bulunamadı" when the document asked for is not there; true then.
    bool tekBelgeYoksaUyar();

protected:
    // The save's checks, before the transaction (see kontrolEdilsin).
    virtual void belgeKontrolu() {}
    // False: the save runs without the checks this time.
    virtual bool kontrolEdilsin() { return true; }
    // A check refused, before the failure text.
    virtual void kontrolReddedildi() {}

    // The delete's own checks before the period check (a lock may be taken first); those
    // after it.
    virtual void silmeKontrolleri() {}
    virtual void silmeSorulari() {}
    // The delete's checks refused (a lock they took goes back).
    virtual void silmeReddedildi() {}
    // Inside the delete's transaction: before the revision copy; the document's own
    // deletes after the links; the text of the log row.
    virtual void silmeOncesi() {}
    virtual void belgeyiSil(Database&, double) {}
    virtual QString silmeBilgisi() const { return QString(); }

    double belgeNo() const;

    // The header's display lookups: their names as lookup fields of the header (a field it
    // has already is kept), their statements, and the first read. Before the header binds.
    void baslikAramalariniKur();
    // Reads the lookups again when a code they look up changed since the last read
    // (`yeniden`: in any case); then the names beside the codes show them.
    void baslikAramalariniYenile(bool yeniden = false);
    // Each lookup read again with the codes it was read for.
    void baslikAramalariniTekrarOku();
    // False: the lookups are not read now (the document is not ready for them).
    virtual bool baslikAramalariOkunur() const { return true; }

    // The form's connection on the declared tables and lookups, the lookups' statements and
    // the tables' fields from the dictionary; the connection is returned.
    Database& verileriBagla();
    // The declared lookups that open, in order.
    void sorgulariAc();
    // The change handlers of `tablo`'s fields, in place of those they had.
    void alanDegisimleri(DataSet& tablo, const QList<AlanDegisimi>& degisimler);
    // Runs `yap` each time the header shows another record (not on a field's change).
    void kayitDegisince(std::function<void()> yap);
    // The list's rows coloured by `kurallar`.
    void listeRenkleri(QList<ListeRengi> kurallar);
    // The document's activities on `liste`: `veri` reads GORUSMELER's rows of `kosul`
    // (`yetkili`: within the user's authority), newest first, in the activities' layout.
    void aktiviteListesi(DataGrid& liste, QueryDataSet& veri, const QString& kosul, bool yetkili = true);

    // The operations menu's entries, in order, after those already there.
    void islemleriEkle(const QList<Islem>& islemler);
    // The same on `menu` (a menu of the document's own), the button left where it is.
    void islemleriEkle(QMenu* menu, const QList<Islem>& islemler);

    // The entry pages' own screens.
    void sayfaEkranlari(std::initializer_list<std::pair<QWidget*, const char*>> sayfalar);
    // The entry panel's number edits of `alanlar` show whole numbers.
    void tamSayiAlanlari(const QList<const char*>& alanlar);
    // The header's discount and VAT rate edits (`alanlar`) on the entry panel and `sayfa` (may be
    // null): leaving one runs `hesapla`.
    void iskontoAlanlariniBagla(QWidget* sayfa, const std::function<void()>& hesapla,
                                const QList<const char*>& alanlar = {"FISKONTO", "FISKONTO2", "FISKONTO3", "FISKONTO4",
                                                                     "FISKONTO5", "SISKONTO", "FKDV"});
    // The lines' grid `liste` in the list layout `kod`, when there is one.
    void satirSekli(DataGrid& liste, const QString& kod);
    // The entry panel's authority code lists the user's codes (`kasaDa`: its cash box code the
    // user's cash boxes too).
    void yetkiKoduListesi(bool kasaDa = false);
    // The mark `isaret` beside the entry panel's edit of `alan`, `aralik` right of it.
    void isaretiYanina(QWidget* isaret, const char* alan, int aralik);

    // The operations menu's entries, in order, before all it holds already: the base's own
    // entries follow the document's.
    void islemleriOneEkle(const QList<Islem>& islemler);

    // --- Codes, lines and the saved record --------------------------------------------------
    // `d` is being edited or added to.
    static bool kayitDuzenleniyor(const DataSet& d);
    // A code of `tablo`'s `alan` that is there (the check offers a new record when it is not).
    static bool kodKayitli(const QString& tablo, const QString& alan, const QString& kod);
    // The same as a rule: a blank code passes; one that is not there aborts.
    static void koduDenetle(const QString& tablo, const QString& alan, const QString& kod);
    // The line's `alan` picked from the list of `tablo` (within `filtre`, in the list mode `mod`),
    // from what it holds; the line is taken into edit for it. False when nothing was picked.
    static bool satirKoduSec(DataSet& satirlar, const QString& alan, const QString& tablo, const QString& filtre = {},
                             const QString& mod = {});
    // True when the record is not being edited; "Önce kaydetmelisiniz" otherwise.
    bool kaydedilmis();
    // The lines written afresh (see SatirYazimi), on the form's connection.
    void satirlariYenidenYaz(DataSet& satirlar, const SatirYazimi& yazim);

    void saveQuestions() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    // The lines the document reads and writes itself (satirlariOku, satirlariYaz, and those
    // satirlarYenilenir reads again).
    void dSetAfterCancel() override;
    void dSetAfterDelete() override;
    void writeDetail() override;

    // --- Lines kept in memory (framework/bellektablosu.h) ---
    // Lines the document keeps in memory while the header edits and writes back whole (not a
    // declared detail): read by `okuma`, their stored rows deleted by `silme`, each row written
    // by `yaz`. The statements' parameters are the header's fields of their names, none while
    // it shows no record. `yukleniyor` is set while they are read or written: their rules wait.
    struct BellekSatirlari {
        DataSet& veri;
        QString okuma;
        QString silme;
        std::function<void(const QVariantMap&)> yaz;
        bool& yukleniyor;
    };
    void bellekSatirlariniOku(const BellekSatirlari& s);
    // The pending line posted, the stored rows deleted, then every row written.
    void bellekSatirlariniYaz(const BellekSatirlari& s);
    void bellekSatirlariniSil(const BellekSatirlari& s);
    // The values of `sql`'s parameters from the header's fields of their names.
    Params baslikParametreleri(const QString& sql) const;
    // The lines read again by `oku` after a cancel and a delete, when a list row is opened and
    // when the entry page shows a stored record; the entry page then shows the header
    // `baslikBoyu` high over the lines (0: as it is).
    void satirlarYenilenir(std::function<void()> oku, int baslikBoyu = 0);
    // The button of `alan`'s column of `liste` opens the list `istek` asks for, its search
    // the line's code; a code chosen other than the line's own goes into it. Only while the
    // grid is typed into.
    void satirKodListesi(DataGrid& liste, DataSet& satirlar, const QString& alan, const ListeAcIstegi& istek);

    // --- The header's values and the lines' grid lookups ---
    // The header's field `alan` as text and as a number (empty, 0 while it is closed); a new value.
    QString baslikMetni(const char* alan) const;
    double baslikSayisi(const char* alan) const;
    void baslikDegeri(const char* alan, const QVariant& deger);
    // The line being edited, posted.
    void satiriKaydet();
    // Every line of `satirlar` a row of `tablo` on the form's connection, each data column from
    // the line; `her` (none: the row is written) binds the line's own values and runs the statement.
    void satirlariEkle(const QString& tablo, const DataSet& satirlar,
                       const std::function<void(Query&, int satir)>& her = {});
    // The form closes once the save in progress commits.
    void kayitlaKapanir();
    // The lookups on those of the columns that the lines' grid `liste` shows.
    void satirAramalari(DataGrid& liste, std::initializer_list<SatirAramasi> aramalar);

    // --- A line code's column button ---
    // The button of `alan`'s column of `liste` picks the line's code from the list of `tablo`
    // (satirKoduSec), in the list mode `mod` gives at the click (none: the list's own); only
    // while the grid is typed into.
    void satirKoduDugmesi(DataGrid& liste, DataSet& satirlar, const QString& alan, const QString& tablo,
                          std::function<QString()> mod = {});

    // --- Lines kept in memory written as rows ---
    // What satirEkler writes of each line into `tablo`: the header's fields `baslikAlanlari`,
    // a number of the counter `sayac` in `refAlan` (no counter: none), the line's `alanlar` as
    // they stand, `metinler` as text and `tamSayilar` as whole numbers (tamSayi); `donustur`
    // changes the line's values first.
    struct SatirEklemesi {
        QString tablo;
        QList<const char*> baslikAlanlari;
        QList<const char*> alanlar{};
        QList<const char*> metinler{};
        QList<const char*> tamSayilar{};
        QString sayac{};
        QString refAlan{};
        std::function<void(QVariantMap&)> donustur{};
    };
    // The `yaz` of BellekSatirlari inserting each line as `e` declares, on the form's connection.
    std::function<void(const QVariantMap&)> satirEkler(SatirEklemesi e);
    // The lines of `s` as the save takes them, the pending one posted while its rules wait;
    // none refuses with "Hareket girilmemiş".
    std::vector<QVariantMap> girilenSatirlar(const BellekSatirlari& s);
    // The line layout `kod` on the table-view grid `liste` (`bosuDa`: one without columns as well).
    void cxSatirSekli(DataGrid& liste, const QString& kod, bool bosuDa = false);

public:
    // --- A code within a condition ---------------------------------------------------------
    // A code of `tablo`'s `alan` within `kosul` (its parameters bound to `kosulDegeri`) that is
    // there: a blank code passes unread, a missing one is offered as a new record.
    static bool kodVarMi(const QString& tablo, const QString& alan, const QString& kod, const QString& kosul = {},
                       const QString& kosulDegeri = {});

protected:
    // The current line's field `alan` (of the lines behind dSourceh) as text and as a number; a
    // new value, the line being edited.
    QString satirMetni(const char* alan) const;
    double satirSayiDegeri(const char* alan) const;
    void satirDegeri(const char* alan, const QVariant& deger);

private:
    bool tanimli() const { return !belge.tablo.isEmpty(); }
    bool m_tekBelge = false;
    bool m_bulundu = true;
    bool m_belgeLinkleriSilinsin = false;
    QStringList m_aramaAnahtari; // the codes the lookups were read for
    bool m_satirlarSayfadaOkunur = false; // see satirlarYenilenir
    int m_satirBaslikBoyu = 0;

protected:
    // "Hareket girilmemiş" (then the silent abort) when `satirlar` are closed or hold no line.
    static void hareketGirilmeli(const DataSet& satirlar);

private:
    // The lines written in bulk (SatirYazimi::topluYazilir).
    void satirlariTopluYaz(DataSet& satirlar, const SatirYazimi& yazim);
};

} // namespace vx
