#pragma once
// "Aktivite Takip Ekranı": the customer activities (GORUSMELER) in the columns of the activity
// steps and states (AKTSTEP), the dispatch board's twin without rights, selections or bulk
// commands; the activity form hands its changes back when it closes.
#include "fieldteams/ekipgonder.h"
#include "framework/aktivitesahibi.h"
#include "framework/takippanosu.h"

#include <optional>

namespace vx {

class TfAktTakip : public TakipPanosu, public IsDagitimPanosu, public GorusmeSahibi {
    Q_OBJECT
public:
    explicit TfAktTakip(QWidget* parent = nullptr);
    ~TfAktTakip() override;
    static PanoAyari aktAyari();
    // The order menu's hint as an ORDER BY list (columns after `alias` and "."); an unknown
    // hint orders by activity number.
    QString siraIfadesi(const QString& ipucu, const QString& alias = QString()) const;
    Database& baglanti() const { return db(); }

    QToolButton *tbIsPlani, *tbEkipler, *tbEkipIslem;
    QAction *IsDokumu1, *AktiviteAra1, *IslemBasladi1, *IslemBitti1, *StandartEkran1, *KodDegistir1, *Gonder1;

    // Board state beyond the base's
    QString EkipColName[3];
    int EkipColWidth[3] = {0, 0, 0};
    std::optional<unsigned> CalisRenk;

    void VortaEkipDblClick(QObject* Sender) override;
    void YeniKayit1Click() override;
    // "Ekip İşlem" and "İş Dökümü": the steps' list dialog.
    void AsamaSec() override;
    void EkipListesiAc() { AsamaSec(); }
    void StdEkran1Click() override;
    void tbIsPlaniClick();
    // "Ekr.İptal": the set deleted and the board emptied; its name stays on the button.
    void EkrIptalClick();
    // Every column read again.
    void EkipleriYenile() { EkipAc2(); }
    void SevkTarihListesiDoldur() override;
    std::optional<RowColors> VortaEkipDrawColumnCell(TVortaEkip5* p, const RowValues& r) const override;
    void EkipSemtBul(TVortaEkip5* p);

    // "İşlem Başladı" and "İşlem Bitti": the start and end stamps of the current activity.
    void IslemBasladi1Click();
    void IslemBitti1Click();
    void KodDegistir1Click();
    void Gonder1Click();

    void YeniKayit_Refresh(double GorusNo);
    void Kayit_Refresh(const QString& SabitFiltre, double GorusNo);
    void gorusmeKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonGorusNo, double GorusNo) override;

    // IsDagitimPanosu
    using TakipPanosu::EkipYenile;
    void EkipYenile(double EkipNo) override;
    IsDagitimTablolari dagitimTablolari() const override { return IsDagitimTablolari::aktivite(); }
    QString randevuMetni() const override { return tarihSecimi(); }
    QWidget* panoFormu() override { return this; }

protected:
    // Enter in a column's grid opens its activity, as a double click does.
    bool eventFilter(QObject* o, QEvent* e) override;
    GridDef kolonTanimi() const override;
    void parametreleriOku() override;
    void kolonSorgusu(TVortaEkip5* p) override;
    void kolonAcildi(TVortaEkip5* p) override;
    void asamaAlanlari(TVortaEkip5* hedef, Params& alanlar) const override;

private:
    // One stamp of the current activity under its lock, then its column read again.
    void damgala(const QString& set, Params degerler);
};

TfAktTakip* AktTakipAc();

} // namespace vx
