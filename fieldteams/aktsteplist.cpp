/*
 * Sets up the step dialog of the activity board and prints the jobs behind its selected row. The
 * constructor gives the base its table and captions, then points the base's list button at
 * IsDokumu. IsDokumu combines the dialog's current row with values read from the board at that
 * moment: the three state codes, the appointment day and the sort order. A change on the board
 * therefore shows in the next print without being copied into the dialog.
 */
#include "fieldteams/aktsteplist.h"

#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/dict/tabledef.h"
#include "core/u4yetki.h"
#include "fieldteams/akttakip.h"
#include "fieldteams/ekiptakip.h"

#include <QPushButton>

namespace vx {

Tfaktsteplist::Tfaktsteplist(TfAktTakip* pano)
    : TakipAsamaListesi(pano, QStringLiteral("AKTSTEP"), QStringLiteral("Ekip İşlemleri"),
                        QStringLiteral("Ekip Takip ekranında görmek istediğiniz ekipleri çift tıklayarak seçiniz")),
      m_pano(pano)
{
    setObjectName(QStringLiteral("Tfaktsteplist"));
    ekipKisileriEkle(*this, QStringLiteral("Görüşen 1"), QStringLiteral("Görüşen 2"), QStringLiteral("SATELEMAN='E'"));
    // The base enables the list button on a step row only.
    btnListe->setText(QStringLiteral("İş Dökümü"));
    btnListe->show();
    OnListe = [this] { IsDokumu(); };
}

Tfaktsteplist::~Tfaktsteplist() = default;

void Tfaktsteplist::IsDokumu()
{
    if (!Asamalar.Active() || Asamalar.IsEmpty()) return;
    Database& db = m_pano->baglanti();
    const double no = Asamalar.FieldByName(QStringLiteral("EKIPNO")).asFloat();
    // A row with a blank ISLAH is a step and one with a value is a state; the appointment day
    // narrows the print for steps only.
    const bool asama = Asamalar.FieldByName(QStringLiteral("ISLAH")).asString().trimmed().isEmpty();
    Params params{{QStringLiteral("EKIPNO"), no},
                  {QStringLiteral("K1"), m_pano->cArtKod},
                  {QStringLiteral("K2"), m_pano->cBekKod},
                  {QStringLiteral("K3"), m_pano->cBitKod}};
    // COALESCE makes an activity without a step number count as step 0, so a row numbered 0 finds
    // both the empty and the zero ones.
    QStringList kosul{QStringLiteral("COALESCE(G.EKIPNO,0)=:EKIPNO"), QStringLiteral("G.ISLAH IN (:K1, :K2, :K3)")};
    // The day is a half-open range: 05.03.2024 takes RTARIH from midnight on the 5th up to, but
    // not including, midnight on the 6th, so a time stored in the column does not matter. Text
    // that does not parse as a date leaves the filter out.
    if (const QDate gun = QDate::fromString(m_pano->tarihSecimi(), QStringLiteral("dd.MM.yyyy")); asama && gun.isValid()) {
        kosul << QStringLiteral("G.RTARIH>=:T1 AND G.RTARIH<:T2");
        params.push_back({QStringLiteral("T1"), QDateTime(gun, QTime(0, 0))});
        params.push_back({QStringLiteral("T2"), QDateTime(gun.addDays(1), QTime(0, 0))});
    }
    if (const QString y = u4YetkiFiltre(QStringLiteral("G")).trimmed(); !y.isEmpty()) kosul << y;
    // The left joins keep activities that have no matching customer or step; an inner join would
    // drop them from the print.
    QueryDataSet veri(&db, QStringLiteral("SELECT G.KODU, G.GORUSULEN, G.TARIH, G.BASSAAT, G.ACIKLAMA, G.RTARIH, G.RSAAT, "
                                          "G.RSAAT2, G.ADRESKOD, G.EKIPNO, K.FIRMA, K.SEMT, K.SEHIR, K.ADRES, K.TELEFON, "
                                          "S.EKIPADI AS EKIP FROM %3 LEFT OUTER JOIN KART K ON K.KODU=G.KODU "
                                          "LEFT OUTER JOIN AKTSTEP S ON S.EKIPNO=G.EKIPNO WHERE %1 ORDER BY %2")
                               .arg(kosul.join(QStringLiteral(" AND ")),
                                    m_pano->siraIfadesi(m_pano->siraAlani(), QStringLiteral("G")),
                                    m_pano->acikBelgeler(QStringLiteral("G"))));
    // The activity's columns typed from the dictionary, so that dates and times print as such
    // on every engine.
    const TableDef t = readTableDef(db, QStringLiteral("GORUSMELER"));
    for (const char* ad : {"KODU", "GORUSULEN", "TARIH", "BASSAAT", "ACIKLAMA", "RTARIH", "RSAAT", "RSAAT2", "ADRESKOD", "EKIPNO"})
        if (const FieldDef* f = t.field(QString::fromLatin1(ad)); f && !f->type().isNull()) veri.addField(f->name, f->type(), f->width);
    veri.Parameters = params;
    veri.Open();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("aktisdokum");
    r.DizaynKodu = QStringLiteral("R_AKTISDOKUM");
    // The request holds the address of a local dataset, which is valid only until this method
    // returns.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &veri}};
    r.Parametreler = {{QStringLiteral("EKIP"), Asamalar.FieldByName(QStringLiteral("EKIPADI")).asString()}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

} // namespace vx
