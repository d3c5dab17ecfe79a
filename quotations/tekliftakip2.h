#pragma once
// "Teklif Takip Ekranı": the open quotations in the columns of their follow-up groups and
// states, and a detail card; the quotation form hands back what it wrote when it closes.
#include "framework/takipasamalistesi.h"
#include "framework/takippanosu.h"
#include "quotations/teklif.h"

#include <memory>

namespace vx {

class DataSource;
class TQDXDBComEdit5;

// "Standart Ekran": the place of one panel in the fixed grid of six columns and two rows
// (groups 1 to 9, the states "A", "*" and "B", the card under groups 6 to 8); a column the
// grid has no place for keeps its left.
QRect teklifStandartYeri(double EkipNo, const QString& EkipIslah, bool kart, const QRect& simdiki, const QSize& zemin);

// The quotation column a group column shows for the parameter's text: a column of TEKLIF
// as the dictionary names it, "FIRMA" for the account name, else KODU.
QString teklifKolonAdi(Database& db, const QString& parametre);

class TfTeklifTakip2 : public TakipPanosu, public TeklifTakipSahibi {
    Q_OBJECT
public:
    explicit TfTeklifTakip2(QWidget* parent = nullptr);
    // `kolon` the column the group columns show (and the "C.H.Kodu" sort).
    static PanoAyari teklifAyari(const QString& kolon);

    QToolButton* tbDefEkr;
    QAction *IsDokumu1, *StandartEkran1;
    // The column the group columns show, checked against the dictionary.
    QString EkipColName;

    void VortaEkipDblClick(QObject* Sender) override;
    void YeniKayit1Click() override;
    void AsamaSec() override;
    void tbEkipListClick() { AsamaSec(); }
    void StdEkran1Click() override { StandartEkranYap(); }
    void StandartEkranYap();
    void tbDefEkrClick();

    // One column of a quotation (a column the dictionary knows); null when there is none.
    QVariant TeklifAlanOku(double FisNo, const QString& Alan) const;
    // The group of a column written into a quotation under its lock; no when refused.
    bool TeklifAsamaYaz(TVortaEkip5* Hedef, double FisNo);
    // "Teklif Listesi": the group's quotations in the board's order, in preview.
    void TeklifListesi(double EkipNo);

    void YeniKayit_Refresh(double FisNo) override;
    void Kayit_Refresh(const QString& SabitFiltre, double SonFisNo) override;

protected:
    GridDef kolonTanimi() const override;
    void kolonSorgusu(TVortaEkip5* p) override;
    void asamaAlanlari(TVortaEkip5* hedef, Params& alanlar) const override;
};

// "Teklif Grubu İşlemleri": the stage dialog, with the group's two preparers.
class Tfteksteplisth2 : public TakipAsamaListesi {
    Q_OBJECT
public:
    explicit Tfteksteplisth2(TfTeklifTakip2* pano);
    ~Tfteksteplisth2() override;

    TQDXDBComEdit5 *edTekn1, *edTekn2;
    // After a row is selected: a group that is no plain group loses its preparers, and its
    // preparer edits and the list are closed.
    void hazirlayanlariAyarla();

private:
    std::unique_ptr<DataSource> m_kaynak;
};

TfTeklifTakip2* TeklifTakip2Ac();

} // namespace vx
