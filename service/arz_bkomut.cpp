// The slip's copy and its side commands: activity, statement, contracts, SMS.
#include "service/arz_b.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/u4belgeaktar.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "service/altsistemler.h"
#include "service/arz_oh.h"
#include "framework/formregistry.h"

namespace vx {

namespace {

// Commands that leave the slip for another form, carrying its data along. The handlers read the
// current record of dSet, some add the customer's contact columns through musteriKarti, and the
// result goes to the opened form as a code, a filter or named extra values. kayitliFis is the gate
// for copying and measurements, which work on a stored slip number; the other commands take what
// the form shows at the moment.
QString kirp(const QVariant& v)
{
    return v.toString().trimmed();
}

// Goes through an integer because QString::number on a double keeps six significant digits:
// 1234567 would become "1.23457e+06". Decimals are cut off, not rounded.
QString tam(double v)
{
    return QString::number(static_cast<qlonglong>(v));
}

} // namespace

// True means an open, non-empty data set in Browse state, so the fields read afterwards are not a
// pending edit. A changed edit or a new slip gets the warning and false, and the caller must stop
// there. The document conversions use the same gate.
bool Tfarz_b::kayitliFis()
{
    // The entry page edits the slip it shows: an edit without changes is given up first.
    if (dSet.State() == DataSetState::Edit && !unsavedChanges()) dSet.Cancel();
    if (dSet.Active() && !dSet.IsEmpty() && dSet.State() == DataSetState::Browse) return true;
    u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
    return false;
}

// Without a card for the code the map is empty; value() then gives null variants that turn into
// empty text, so callers need no check. A new column has to be added both to the select and to the
// list in the loop.
QVariantMap Tfarz_b::musteriKarti()
{
    const QString kodu = dSet.FieldByName(QStringLiteral("KODU")).asString();
    QVariantMap kart;
    Query q(*Baglanti, QStringLiteral("select TELEFON,CEPTEL,ADRES,SEMT,SEHIR from KART where KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), kodu);
    q.exec();
    if (q.next())
        for (const char* alan : {"TELEFON", "CEPTEL", "ADRES", "SEMT", "SEHIR"})
            kart.insert(QLatin1String(alan), q.value(QLatin1String(alan)));
    return kart;
}

void Tfarz_b::KopyasiniOlustur1Click()
{
    // The saved check comes first, since the copy is made from the slip number and not from the
    // form's fields; a refused slip never reaches the authority check.
    if (!kayitliFis() || !u4BelgeEklemeYetkisi(ModulKodu)) return;
    const double yeni = u4BelgeAktar(10, dSet.FieldByName(QStringLiteral("AFIS")).asFloat());
    // A result below 1 means that no copy was made, the same test as in gecisBelgesiYap.
    if (yeni < 1) {
        u4Uyari(QStringLiteral("İşlem yapılamadı"));
        return;
    }
    u4Uyari(QStringLiteral("İşlem tamamlanmıştır.Yeni fiş no: ") + tam(yeni));
    // Opens the copy by filter: new number 5012 gives "AFIS=5012".
    arz_bAc(false, QStringLiteral("AFIS=") + tam(yeni), false, QString(), QString(), this, 0, ModulKodu,
            QStringLiteral("1"));
}

void Tfarz_b::YeniAktivite1Click()
{
    // Two lines of text, the slip number and the service reason, offered as the description of the
    // new activity.
    const QString aciklama = QStringLiteral("Servis Fiş No:") + tam(dSet.FieldByName(QStringLiteral("AFIS")).asFloat())
                             + QStringLiteral("\r\nServis Nedeni:") + dSet.FieldByName(QStringLiteral("BARIZ")).asString();
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     {.yeni = true,
                      .kod = dSet.FieldByName(QStringLiteral("KODU")).asString(),
                      .owner = this,
                      .ek = {{QStringLiteral("Aciklama"), aciklama}}});
}

void Tfarz_b::Ekstre1Click()
{
    const QString kodu = dSet.FieldByName(QStringLiteral("KODU")).asString();
    // A blank customer code ends the command silently, before the authority is even asked.
    if (kodu.trimmed().isEmpty() || !u4ModulYetkiKontrol(QStringLiteral("M_CARI_EKSTRE"), false)) return;
    openDeclaredForm(QStringLiteral("Tfsorcekstre"), {.kod = kodu});
}

void Tfarz_b::BakimTakibi1Click()
{
    // The customer code travels as a parameter, not inside the filter text, so quotes in it do no
    // harm. The name in the filter and the one in the parameter list must match.
    openDeclaredForm(QStringLiteral("Tfbtakip"),
                     {.filtre = QStringLiteral("KODU=:KODU"),
                      .parametreler = {{QStringLiteral("KODU"), dSet.FieldByName(QStringLiteral("KODU")).asString()}},
                      .ek = {{QStringLiteral("Tur"), QStringLiteral("B")}}});
}

void Tfarz_b::TeknisyeneSms1Click()
{
    const QString tekn = dSet.FieldByName(QStringLiteral("TEKN")).asString();
    const QString cep = kirp(Baglanti->scalar(QStringLiteral("select  CEPTEL from PERS where PKODU=:PKODU"),
                                              {{QStringLiteral("PKODU"), tekn}}));
    const QVariantMap kart = musteriKarti();
    // Parts are joined by slashes. A blank phone is dropped with its slash, while address and
    // reason keep theirs: code C1, no TELEFON, CEPTEL 555, address "Main St", district "Center"
    // and reason "no power" give "/C1/555/Main St Center/no power".
    QString mesaj = QStringLiteral("/") + dSet.FieldByName(QStringLiteral("KODU")).asString().trimmed();
    for (const char* alan : {"TELEFON", "CEPTEL"})
        if (!kirp(kart.value(QLatin1String(alan))).isEmpty()) mesaj += QStringLiteral("/") + kirp(kart.value(QLatin1String(alan)));
    mesaj += QStringLiteral("/") + kirp(kart.value(QStringLiteral("ADRES"))) + QStringLiteral(" ") +
             kirp(kart.value(QStringLiteral("SEMT")));
    mesaj += QStringLiteral("/") + dSet.FieldByName(QStringLiteral("BARIZ")).asString().trimmed();
    // Codes, names and numbers are parallel lists of one entry; the name is sent empty so that the
    // lengths agree.
    openDeclaredForm(QStringLiteral("Tfsendsms"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{tekn}},
                             {QStringLiteral("Adlar"), QStringList{QString()}},
                             {QStringLiteral("Numaralar"), QStringList{cep}},
                             {QStringLiteral("Mesaj"), mesaj}}});
}

void Tfarz_b::MusteriyeSms1Click()
{
    // The number comes from the customer's card. If there is no card or no CEPTEL, the form opens
    // with an empty number.
    const QVariantMap kart = musteriKarti();
    openDeclaredForm(QStringLiteral("Tfsendsms"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{dSet.FieldByName(QStringLiteral("KODU")).asString()}},
                             {QStringLiteral("Adlar"), QStringList{QString()}},
                             {QStringLiteral("Numaralar"), QStringList{kirp(kart.value(QStringLiteral("CEPTEL")))}},
                             {QStringLiteral("KartTip"), QStringLiteral("K")},
                             {QStringLiteral("Mesaj"), dSet.FieldByName(QStringLiteral("BARIZ")).asString().trimmed()}}});
}

void Tfarz_b::Sistemler1Click()
{
    altsistemlerAc(dSet.FieldByName(QStringLiteral("KODU")).asString());
}

// --- Device measurements ---------------------------------------------------------------

void Tfarz_b::CihazOlcumleri1Click()
{
    // Slip number and customer code are handed on together, so the slip has to be stored first.
    if (!kayitliFis()) return;
    arz_ohAc(text("KODU"), number("AFIS"), this);
}

} // namespace vx
