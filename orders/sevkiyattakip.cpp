/*
 * Sets up a tracking board over the order table SIPM and gives it the shipment actions: opening or
 * adding orders, moving an order to another step, and printing a step's shipment list. The
 * constructor hands the settings of sevkiyatAyari to the base board, which does the general work.
 * Orders opened from here get the board as owner; when such a form closes, it calls back
 * YeniKayit_Refresh or Kayit_Refresh. Writes to an order go through kilitleYaz, under that order's
 * lock.
 */
#include "orders/sevkiyattakip.h"

#include "core/raporyazdir.h"
#include "core/dmderi.h"
#include "core/u4yetki.h"
#include "framework/formopen.h"
#include "framework/guarded.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace vx {

namespace {

const QString kSiparisYetki = QStringLiteral("M_SIP_ESKI");

} // namespace

// Static, because the constructor passes the result to the base class before this object's own
// part exists. It names the tables and columns the base board works with; siralama pairs each
// caption with its column.
PanoAyari TfSevkiyatTakip::sevkiyatAyari()
{
    PanoAyari a;
    a.tablo = QStringLiteral("SIPM");
    a.durumIndeksi = QStringLiteral("IX_SIPM_ISLAH");
    a.anahtar = QStringLiteral("SIPNO");
    a.asamaTablo = QStringLiteral("SEVKSTEP");
    a.ekranTablo = QStringLiteral("SEVKSTEPEKR");
    a.detayTablo = QStringLiteral("SEVKSTEPH");
    a.parametreOnEki = QStringLiteral("SEVK");
    a.secimDosyasi = QStringLiteral("DefEkrSevkT.txt");
    a.tarihAlani = QStringLiteral("SEVKTAR");
    a.ekipNoMetin = true;
    a.gosterilenAlan = QStringLiteral("KODU");
    a.siralama = {{QStringLiteral("Sip.No"), QStringLiteral("SIPNO")},
                  {QStringLiteral("C.H.Kodu"), QStringLiteral("KODU")},
                  {QStringLiteral("Tarihi"), QStringLiteral("TARIH")},
                  {QStringLiteral("Sevk.Tarihi"), QStringLiteral("SEVKTAR")},
                  {QStringLiteral("İş Sıra No"), QStringLiteral("ISSIRANO")}};
    a.aramaBaslik = QStringLiteral("Sipariş Arama");
    a.aramaSoru = QStringLiteral("Aranacak kodu giriniz");
    return a;
}

TfSevkiyatTakip::TfSevkiyatTakip(QWidget* parent) : TakipPanosu(parent, sevkiyatAyari())
{
    setObjectName(QStringLiteral("TfSevkiyatTakip"));
    setWindowTitle(QStringLiteral("Sevkiyat Takip Ekranı"));
}

void TfSevkiyatTakip::VortaEkipDblClick(QObject* Sender)
{
    // The right is asked for only once there is a row to open. The order then opens under its own
    // FISTURU, read from the row, and with this board as owner, so closing it refreshes the board.
    TVortaEkip5* p = TVortaEkip5::ofGrid(Sender);
    if (!p || !p->EkipQuery.Active() || p->EkipQuery.IsEmpty()) return;
    if (!u4ModulYetkiKontrol(kSiparisYetki, true)) return;
    const double no = p->EkipQuery.FieldByName(QStringLiteral("SIPNO")).asFloat();
    siparisAc(false, false, false, no, QString(), this, 0, p->EkipQuery.FieldByName(QStringLiteral("FISTURU")).asString(),
              false);
}

void TfSevkiyatTakip::YeniKayit1Click()
{
    if (!u4AltYetkiKontrol(kSiparisYetki, QStringLiteral("INS"), true)) return;
    // Number 0 with the new-record switch on starts an empty order of the Alınan kind.
    siparisAc(true, false, false, 0, QString(), this, 0, QStringLiteral("Alınan"), false);
}

void TfSevkiyatTakip::AsamaSec()
{
    if (ekranAdi().isEmpty()) return;
    TfSevkStepList d(this);
    asamaSecimi(d);
}

bool TfSevkiyatTakip::SiparisAlanYaz(double SipNo, const QString& Alan, const QVariant& Deger)
{
    // A column name cannot be a bound parameter, so Alan goes into the statement text through q();
    // the value and the key are bound.
    return kilitleYaz({SipNo}, [&] {
        db().exec(QStringLiteral("UPDATE SIPM SET %1=:V WHERE SIPNO=:K").arg(q(Alan)),
                  {{QStringLiteral("V"), Deger}, {QStringLiteral("K"), SipNo}});
    });
}

bool TfSevkiyatTakip::SiparisAsamaYaz(TVortaEkip5* Hedef, double SipNo)
{
    return kilitleYaz({SipNo}, [&] { asamaYaz(Hedef, SipNo, {}); });
}

void TfSevkiyatTakip::IsDokumu1Click(double EkipNo, const QString& EkipAdi)
{
    // The inner join leaves out an order without lines and repeats the header columns for each
    // line; the left joins keep a line whose item or carrier card is missing. Only the three
    // states K1 to K3 are listed.
    QueryDataSet veri(&db(), QStringLiteral(
        "SELECT M.SIPNO, M.KODU, M.EVRAKNO, M.GERIALCIH, M.SEVKSEKLI, M.NAKLFIRMA, K.ADRES AS NAKLADRES, "
        "K.SEMT AS NAKLSEMT, K.SEHIR AS NAKLSEHIR, K.TELEFON AS NAKLTEL, H.STOKKOD, H.MIKTAR, H.MODEL, H.URUN, "
        "H.BATARYA, H.SERINO, H.ACIKLAMA, S.CINSI, S.ACIKLAMA AS ACIKLAMA2 FROM %1 JOIN SIPH H ON H.SIPNO=M.SIPNO "
        "LEFT JOIN STOK S ON S.STOKKOD=H.STOKKOD LEFT JOIN KART K ON K.KODU=M.NAKLFIRMA WHERE M.EKIPNO=:EKIPNO AND "
        "M.ISLAH IN (:K1, :K2, :K3) ORDER BY M.SIPNO, H.SIPHNO").arg(acikBelgeler(QStringLiteral("M"))));
    // EKIPNO is passed as text: 12.0 becomes "12", without a decimal part.
    veri.Parameters = {{QStringLiteral("EKIPNO"), QString::number(EkipNo, 'g', 15)},
                       {QStringLiteral("K1"), cArtKod},
                       {QStringLiteral("K2"), cBekKod},
                       {QStringLiteral("K3"), cBitKod}};
    veri.Open();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("sevkiyatlistesi");
    r.DizaynKodu = QStringLiteral("R_SEVKIYATLISTESI");
    // The request only points at veri, a local dataset, so its rows must be read before this
    // method returns.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &veri}};
    r.Parametreler = {{QStringLiteral("BASLIK"), EkipAdi + QStringLiteral(" Sevkiyat Listesi")}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void TfSevkiyatTakip::detayKur(TVortaEkipDetay5* d)
{
    TakipPanosu::detayKur(d);
    d->setEkipMasDet(true);
    // A NULL delivered quantity counts as 0: 10 ordered with NULL delivered leaves KALAN 10, where
    // plain subtraction would give NULL.
    d->EkipListQuery.SQL = QStringLiteral(
        "SELECT CAST(STOKKOD AS VARCHAR(30)) AS STOKKOD, MIKTAR, COALESCE(TESLIMEDILEN, 0) AS TESLIMEDILEN, "
        "MIKTAR - COALESCE(TESLIMEDILEN, 0) AS KALAN FROM SIPH WHERE SIPNO=:SIPNO ORDER BY SIPHNO");
    GridDef g;
    // A caption wider than its column widens it, so that every title can be read.
    QFont kalin = d->EkipGrid->view()->horizontalHeader()->font();
    kalin.setBold(true);
    const QFontMetrics olcu(kalin);
    auto kolon = [&](const QString& baslik, const char* alan, int genislik) {
        GridColumnDef c;
        c.caption = baslik;
        c.fieldName = QString::fromLatin1(alan);
        // A caption 60 pixels wide over a 35 pixel column gives 74, the 14 being room beside the
        // text.
        c.width = std::max(genislik, olcu.horizontalAdvance(baslik) + 14);
        g.columns << c;
    };
    kolon(QStringLiteral("Stok Kodu"), "STOKKOD", 100);
    kolon(QStringLiteral("Miktar"), "MIKTAR", 35);
    kolon(QStringLiteral("Tes.Edilen"), "TESLIMEDILEN", 35);
    kolon(QStringLiteral("Kalan"), "KALAN", 35);
    d->EkipGrid->setGridDef(g);
}

void TfSevkiyatTakip::detayAc(TVortaEkipDetay5* d, const QVariant& no)
{
    TakipPanosu::detayAc(d, no);
    d->EkipListQuery.Close();
    // The query is reopened for the new order number; the formats are set after Open, on the
    // fields of the result, and a missing field is skipped.
    d->EkipListQuery.Parameters = {{QStringLiteral("SIPNO"), no}};
    d->EkipListQuery.Open();
    for (const char* alan : {"MIKTAR", "TESLIMEDILEN", "KALAN"})
        if (Field* f = d->EkipListQuery.FindField(QString::fromLatin1(alan))) {
            f->DisplayFormat = QStringLiteral(",0.#####");
            f->EditFormat = QStringLiteral("#.#####");
        }
}

void TfSevkiyatTakip::YeniKayit_Refresh(double SipNo)
{
    yeniKayitYenile(SipNo);
}

void TfSevkiyatTakip::Kayit_Refresh(double GosterilecekSipNo, double SonSipNo)
{
    kayitYenile(GosterilecekSipNo, SonSipNo);
}

TfSevkStepList::TfSevkStepList(TfSevkiyatTakip* pano)
    : TakipAsamaListesi(pano, QStringLiteral("SEVKSTEP"), QStringLiteral("Sevkiyat Aşamaları"),
                        QStringLiteral("Sevkiyat Takip ekranında görmek istediğiniz aşamaları çift tıklayarak seçiniz"))
{
    setObjectName(QStringLiteral("TfSevkStepList"));
    btnListe->setText(QStringLiteral("İş Dökümü"));
    btnListe->show();
    OnListe = [this, pano] {
        if (!asamaKolonu()) return;
        pano->IsDokumu1Click(Asamalar.FieldByName(QStringLiteral("EKIPNO")).asFloat(),
                             Asamalar.FieldByName(QStringLiteral("EKIPADI")).asString());
    };
}

TfSevkiyatTakip* SevkiyatTakipAc()
{
    return openMdiForm<TfSevkiyatTakip>(nullptr);
}

} // namespace vx
