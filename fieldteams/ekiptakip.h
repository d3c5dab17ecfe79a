#pragma once
// "Ekip Takip Ekranı": the open service slips in the columns of the field teams and of the
// job states, and a detail card; the slip form hands its changes back when it closes.
#include "framework/takippanosu.h"
#include "fieldteams/ekipgonder.h"
#include "service/arzetki.h"

#include <QSet>

namespace vx {

// "Standart Ekran": the place of one panel in the fixed grid of six columns and two rows
// (teams 1 to 9, the states "A", "*" and "B", the card under teams 6 to 8); a column panel
// the grid has no place for keeps its left.
QRect standartEkranYeri(double EkipNo, const QString& EkipIslah, bool kart, const QRect& simdiki, const QSize& zemin);

struct IsListesiSorgusu {
    QString sql;
    Params params;
};
// The design a job print uses: EKIPRAPOR when such a design exists (a ".fr3" ending left
// out), else "arz_islistesi" after the name and " dosya bulunamadı".
QString isListesiDizayni(Database& db, const QString& EkipRapor);

class TfEkipTakip : public TakipPanosu, public ArzKapanisSahibi, public IsDagitimPanosu {
    Q_OBJECT
public:
    explicit TfEkipTakip(QWidget* parent = nullptr);
    ~TfEkipTakip() override;
    static PanoAyari ekipAyari();
    // The order menu's hint as an ORDER BY list; an unknown hint orders by slip number.
    QString siraIfadesi(const QString& ipucu) const;

    QToolButton *tbBTakibi, *tbIsPlani, *tbEkipler, *tbEkipIslem;
    QAction *IsDokumu1, *StandartEkran1, *TelefonaGonder1, *MobilServisYenile1;

    // Board state beyond the base's
    QString cEkipTeknAkt;
    QString EkipColName[3];
    int EkipColWidth[3] = {0, 0, 0};
    std::optional<unsigned> CalisRenk;

    void VortaEkipDblClick(QObject* Sender) override;
    void YeniKayit1Click() override;
    void AsamaSec() override;
    void tbEkipIslemClick() { AsamaSec(); }
    void StdEkran1Click() override;
    void tbBTakibiClick();
    void tbIsPlaniClick();

    void EkranMenuDoldur() { EkranListesiDoldur(); }
    void EkranYukle() { EkranAc(); }
    void EkranTamamla(const QString& ad) { EkranAsamaEsle(ad); }
    void EkipleriYenile() { EkipAc2(); }
    // A team's column or the card added or updated; with yenidenKaydet every slip in the
    // column is written again with the team's present people.
    EkipPaneli* EkipPaneliEkle(const AsamaSatiri& s, bool yenidenKaydet) { return AsamaPaneliYap(s, yenidenKaydet); }
    // The column's job order ISSIRANO written 1, 2, 3 … in display order under the "ISSIRANO" order.
    void IsSiraNumarala(TVortaEkip5* p) { SiraNoYenile(p); }
    void SevkTarihListesiDoldur() override { RandevuMenuDoldur(); }
    void RandevuMenuDoldur();
    std::optional<RowColors> VortaEkipDrawColumnCell(TVortaEkip5* p, const RowValues& r) const override;
    // The picture of a picture column's cell; null for a plain cell.
    QPixmap hucreResmi(const RowValues& r, const QString& alan) const;
    void EkipSemtBul(TVortaEkip5* p);

    // One field of a slip, with the transfer mark emptied; false when another user edits it.
    bool ArzAlanYaz(const QString& Alan, const QVariant& Deger, double Afis);
    // The slip's assignment to a column, as a drop writes it.
    bool IsiEkibeAta(TVortaEkip5* Hedef, double Afis);
    TVortaEkip5* FisBul(const QString& Alan, const QVariant& Deger) { return KayitBul(Alan, Deger); }
    // This user's bulk selections cleared (errors ignored).
    void Secim_Delete();

    // The job commands of the popup menu, the tool bar and the grids.
    QAction *CariKartAra1, *ServisFisiAraFirma1, *ServisFisiAraEvrak1, *Girdi1, *Cikti1, *KodDeitir1,
        *EkiplereIsDagitimi1, *TalepGirisi1, *Sec1, *TopluSecim1, *AktifMusteriTopluSecim1, *SecilenleriAktar1,
        *SecilenleriKapat1, *SatrsaliyesiOlutur1, *SistemKartAktarm1;
    // The slip selected ("E") or unselected for this user; only while its KNO is empty or his.
    // Yes when the slip was written.
    bool Fis_Sec(const QString& Flag, double Afis);
    void Sec1Click();
    void TopluSecim1Click() { TopluSecim(false); }
    void AktifMusteriTopluSecim1Click() { TopluSecim(true); }
    void SecilenleriAktar1Click();
    void SecilenleriKapat1Click();
    void Girdi1Click();
    void Cikti1Click();
    void IsSiraDegistir(int yon) { SiraDegistir(yon); }
    // The three searches: 0 customer code, 1 company name, 2 document number.
    void FisAra(int tur);
    void KodDeitir1Click();
    void EkiplereIsDagitimi1Click();
    void talepgirisiClick();
    void SatrsaliyesiOlutur1Click();
    void SistemKartAktarm1Click();

    // IsDagitimPanosu
    using TakipPanosu::EkipYenile;
    void EkipYenile(double EkipNo) override;
    IsDagitimTablolari dagitimTablolari() const override;
    QString randevuMetni() const override { return tarihSecimi(); }
    QWidget* panoFormu() override { return this; }

    // The team list's "İş Dökümü": the open slips of the selected team in the design of
    // EKIPRAPOR (default "arz_islistesi"); "Belirtilen ekibe görev verilmemiş" without any.
    void IsDokumuClick(TakipAsamaListesi& d);
    // Its statement: the slips of the team in the board's states (a team also on the board's
    // appointment day, or without an appointment under the empty choice) in the board's order.
    IsListesiSorgusu isListesiSorgusu(double EkipNo, bool ekip) const;

    void YeniKayit_Refresh(double Afis);
    void Kayit_Refresh(const QString& SabitFiltre, double Afis);
    void arzKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonKayitAfis) override;

protected:
    // Enter in a column's grid opens its slip, as a double click does.
    bool eventFilter(QObject* o, QEvent* e) override;
    void acilis() override;
    void kapanis() override;
    GridDef kolonTanimi() const override;
    bool asamaHaklari(AsamaSatiri& s) const override;
    void kolonAcildi(TVortaEkip5* p) override;
    void parametreleriOku() override;
    void kolonSorgusu(TVortaEkip5* p) override;
    void asamaAlanlari(TVortaEkip5* hedef, Params& alanlar) const override;
    void detayKur(TVortaEkipDetay5* d) override;

private:
    void komutlariKur();
    void komutMenusuAciliyor();
    void TopluSecim(bool musteri);
    // The slips of the column this user has selected, as the database holds them now.
    QList<double> secilenler(TVortaEkip5* p) const;
    // The record lock of a slip taken without a message; empty when taken, else the refusal.
    QString kilitAl(double Afis);
    void kilitBirak(double Afis);
    // The authority condition of the user with its value bound, or empty.
    QString yetkiKosulu(Params& p, const QString& takma = QString()) const;
    bool kolonAdiVar(const QString& ad) const;
    QSet<QString> m_arzAlanlari; // upper-case field names of ARZ in the dictionary
};

// The team list's people edits (TEKN, TEKN2, lookup on PERS with `filtre`), following the
// selected row: a state row or the card gets its people emptied in the cache and the edits
// disabled.
void ekipKisileriEkle(TakipAsamaListesi& d, const QString& etiket1, const QString& etiket2, const QString& filtre);
// The team list's "İş Dökümü" button, enabled on team rows.
void isDokumuDugmesiEkle(TakipAsamaListesi& d, const std::function<void()>& yazdir);
// Its "Rap.Dizaynı" button: the designer on the job print's design (EKIPRAPOR, else the default).
void rapDizayniDugmesiEkle(TakipAsamaListesi& d);

// What the dispatch board and the activity board share.

// The appointment menu: "< Tamamı >", then one entry a day of the board's jobs in its three
// states that pass `kosullar` (bound by `params`), newest first, with the count and the day
// name; a day on or before `bosGun` counts as no date, and the jobs without one get the entry
// "Diğer" (an empty hint) only when `tarihsizler`.
void randevuMenusuDoldur(TakipPanosu& pano, Database& db, const QStringList& kosullar, Params params,
                         const QDate& bosGun, bool tarihsizler);
// A row of a column: working, then urgent, then finished, else the column's colour; a colour
// parameter that is missing leaves the column's own.
RowColors ekipSatirRengi(const TakipPanosu& pano, const TVortaEkip5* p, bool calisiyor,
                         const std::optional<unsigned>& calisRenk, const RowValues& r);
// The grid columns of every column panel: the first always, the second and third when named
// with a width above 0; the width is the column's share.
GridDef ekipKolonTanimi(const QString (&ad)[3], const int (&genislik)[3]);
// "Standart Ekran": every panel in its place (only with a current set).
void standartEkranDiz(TakipPanosu& pano);
// The number of a fixed filter "<key>=<number>", a tail from the first "and" on ignored;
// none without a number.
std::optional<double> sabitFiltreNo(const QString& filtre, const QString& anahtar);
// "Kod Değiştir" of both boards: under "M_GNL_KODDEG", the account of the focused record `no`
// of column `p` gets a new code, then the column is read again.
void panoKodDegistir(TakipPanosu& pano, TVortaEkip5* p, const QVariant& no);

TfEkipTakip* EkipTakipAc();

} // namespace vx
