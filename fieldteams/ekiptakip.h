#pragma once
// "Ekip Takip Ekranı": the open service slips in the columns of the field teams and of the
// job states, and a detail card; the slip form hands its changes back when it closes.
#include "framework/takippanosu.h"
#include "service/arzetki.h"

#include <QSet>

namespace vx {

// "Standart Ekran": the place of one panel in the fixed grid of six columns and two rows
// (teams 1 to 9, the states "A", "*" and "B", the card under teams 6 to 8); a column panel
// the grid has no place for keeps its left.
QRect standartEkranYeri(double EkipNo, const QString& EkipIslah, bool kart, const QRect& simdiki, const QSize& zemin);

class TfEkipTakip : public TakipPanosu, public ArzKapanisSahibi {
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

    void YeniKayit_Refresh(double Afis);
    void Kayit_Refresh(const QString& SabitFiltre, double Afis);
    void arzKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonKayitAfis) override;

protected:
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
    // The authority condition of the user with its value bound, or empty.
    QString yetkiKosulu(Params& p) const;
    bool kolonAdiVar(const QString& ad) const;
    QSet<QString> m_arzAlanlari; // upper-case field names of ARZ in the dictionary
};

TfEkipTakip* EkipTakipAc();

} // namespace vx
