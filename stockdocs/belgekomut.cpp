/*
 * Carries out the commands of a stock document's screen: printing, Excel output, opening related
 * cards, and picking prices, shelves or texts for the current record. Commands work directly on
 * the form's header, line and account data sets, so what they change is part of the user's unsaved
 * editing. Those that alter prices or tax recalculate the totals afterwards. Output goes through
 * two replaceable function holders, shared by the command class and the general print engine, and
 * both add the account query under a fixed name.
 */
#include "stockdocs/belgekomut.h"

#include "core/formoptions.h"
#include "core/db/query.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "framework/mastdet2.h"
#include "framework/u4listac.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"
#include "stockdocs/kdvtevkifat.h"
#include "stockdocs/teklifTutar2.h"

namespace vx {

// The local static is built on first use and shared by all callers. Output code should call
// through it rather than ExcelDokumAl directly, or a replacement placed in it would be bypassed.
Seam<ExcelDokumAlFn>& belgeExcelDokumSeam()
{
    static Seam<ExcelDokumAlFn> seam("belgeExcelDokum", &ExcelDokumAl);
    return seam;
}

Seam<FormYazdirFn>& belgeFormYazdirSeam()
{
    static Seam<FormYazdirFn> seam("belgeFormYazdir", &FormYazdir);
    return seam;
}

PrintOwner kartliCiktiSahibi(QWidget* form, DataSet* satirlar, DataSet* baslik, DataSet* kart)
{
    PrintOwner o = printOwnerOf(form, {satirlar, baslik, kart});
    // The account query is no table: its cells name it "KART".
    bool var = false;
    for (const auto& [ad, d] : o.dataSets) var = var || ad == QLatin1String("KART");
    // Added only when the name is absent, so the owner does not list two sets called KART.
    if (!var) o.dataSets.append({QStringLiteral("KART"), kart});
    return o;
}

// Built once and kept for the program's life. Its functions capture nothing and take everything
// from the BelgeCiktisi passed in, so one engine serves several forms. The third slot is left
// empty.
const CiktiMotoru& stokCiktiMotoru()
{
    static const CiktiMotoru m{
        [](const BelgeCiktisi& c) {
            // The owner lives only until the lambda ends; the print function gets a pointer to it
            // that must not be kept.
            const PrintOwner o = kartliCiktiSahibi(c.form, c.satirlar, c.baslik, c.kart);
            belgeFormYazdirSeam()(c.tasarim, QString(), c.satirlar, c.baslik, c.kart, QStringLiteral("KODU"), c.kartKodu,
                                  &o, QString(), 0);
        },
        [](const BelgeCiktisi& c) {
            const PrintOwner o = kartliCiktiSahibi(c.form, c.satirlar, c.baslik, c.kart);
            belgeExcelDokumSeam()(c.tasarim, QString(), c.satirlar, c.baslik, c.kart, QStringLiteral("KODU"),
                                  c.kartKodu, c.dosyaAdi, c.no, 0, &o, c.mail);
        },
        {}};
    return m;
}

BelgeKomutlari::BelgeKomutlari(Tfmastdet2& form, DataSet& baslik, DataSet& satirlar, DataSet& kart,
                               const QString& turKodu, const int& kdv)
    : m_form(form), m_baslik(baslik), m_satirlar(satirlar), m_kart(kart), m_turKodu(turKodu), m_kdv(kdv)
{
}

// Trimmed, so that padded codes can be compared and used as keys.
QString BelgeKomutlari::baslikMetni(const char* alan) const
{
    return alanMetni(m_baslik, alan).trimmed();
}

bool BelgeKomutlari::satirVar() const
{
    // Active() is tested first, so a closed data set counts as having no lines and is not asked
    // whether it is empty.
    return m_satirlar.Active() && !m_satirlar.IsEmpty();
}

// To be called after each change to a line's price or to the header's tax data, since totals do
// not follow a setValue() made here by themselves.
void BelgeKomutlari::toplamlar()
{
    BelgeToplamHesapla(m_baslik, m_satirlar, m_kdv, m_turKodu);
}

PrintOwner BelgeKomutlari::sahip() const
{
    return kartliCiktiSahibi(&m_form, &m_satirlar, &m_baslik, &m_kart);
}

void BelgeKomutlari::excelDokumu(const QString& tasarim, const QString& dosyaAdi, const QString& mail)
{
    const PrintOwner sahip = this->sahip();
    belgeExcelDokumSeam()(tasarim, QString(), &m_satirlar, &m_baslik, &m_kart, QStringLiteral("KODU"),
                          baslikMetni("KODU"), dosyaAdi, m_baslik.FieldByName(NoAlani).asFloat(), 0,
                          &sahip, mail);
}

void BelgeKomutlari::tasarimListesi(const QString& tasarim, bool excel, const QString& dosyaAdi)
{
    // Format 'f' with 0 decimals keeps long numbers whole: 1234567 stays "1234567", where the
    // default format would give "1.23457e+06". The number is passed only for Excel.
    const QString belgeNo =
        excel ? QString::number(m_baslik.FieldByName(NoAlani).asFloat(), 'f', 0) : QString();
    rapharm_maslisAc(tasarim, QStringLiteral("F"), &m_satirlar, &m_baslik, &m_kart, QStringLiteral("KODU"),
                     baslikMetni("KODU"), &m_form, excel ? 1 : 0, excel ? dosyaAdi : QString(), belgeNo, 0, false);
}

void BelgeKomutlari::yazdir(const QString& tasarim)
{
    const PrintOwner sahip = this->sahip();
    belgeFormYazdirSeam()(tasarim, QString(), &m_satirlar, &m_baslik, &m_kart, QStringLiteral("KODU"),
                          baslikMetni("KODU"), &sahip, QString(), 0);
}

void BelgeKomutlari::cariKart()
{
    cariKart("KODU");
}

// The field name is a parameter so that a header column other than KODU can supply the account to
// open.
void BelgeKomutlari::cariKart(const char* alan)
{
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), baslikMetni(alan),
                               {.owner = &m_form, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void BelgeKomutlari::stokKart()
{
    const QString kod = satirVar() ? alanMetni(m_satirlar, "STOKKOD").trimmed() : QString();
    // No line, or a line without an item yet, opens nothing.
    if (kod.isEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = kod});
}

// Lets the user pick a stored price of the line's item and copies it with its currency into the
// line.
void BelgeKomutlari::stokFiyatBilgi()
{
    // A form may decide the price side through AlisFiyati; without it, a header GC of "G" means
    // purchase. The side selects both the right that is checked and the FCINS filter, so the two
    // cannot diverge.
    const bool giris = AlisFiyati ? AlisFiyati() : baslikMetni("GC") == QLatin1String("G");
    if (!u4AltYetkiKontrol(QStringLiteral("M_STOK_KARTLARI"), giris ? QStringLiteral("STOK_AFIYAT") : QStringLiteral("STOK_SFIYAT"),
                           false))
        return;
    if (!satirVar()) return;
    QString secilen;
    u4listAc(QStringLiteral("STOKF"),
             giris ? QStringLiteral("STOKKOD=:STOKKOD and FCINS='A'") : QStringLiteral("STOKKOD=:STOKKOD and FCINS='S'"),
             QStringLiteral("KODU"), QStringLiteral("STOKFNO"), QString(), QString(), &m_satirlar, QString(), QString(),
             QString(), secilen);
    // An empty choice means the list was left without a pick; the line is not even put into edit
    // mode.
    if (secilen.trimmed().isEmpty()) return;
    QVariant fiyat;
    QString dovkod;
    {
        Query q(*m_form.Baglanti, QStringLiteral("select FIYAT,DOVKOD from STOKF where STOKFNO=:STOKFNO"));
        q.bind(QStringLiteral("STOKFNO"), secilen.toDouble());
        q.exec();
        // If the price row has gone since the list was shown, the line stays as it is. The values
        // are read out before editing starts, so price and currency change together.
        if (!q.next()) return;
        fiyat = q.value(QStringLiteral("FIYAT"));
        dovkod = q.text(QStringLiteral("DOVKOD"));
    }
    duzenlemeyeAl(m_satirlar);
    m_satirlar.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
    m_satirlar.FieldByName(QStringLiteral("DOVKOD")).setValue(dovkod);
    toplamlar();
}

void BelgeKomutlari::kdvTevkifati()
{
    // Totals are recalculated only when the dialog reports true.
    if (kdvtevkifatAc(m_baslik)) toplamlar();
}

// The caller supplies the voucher types that count as sales; the type is tested before the right,
// so a wrong type gets its message whatever the user's rights.
void BelgeKomutlari::maliyetler(const QStringList& turler, const QString& baslik, const QString& cagiran)
{
    if (!turler.contains(baslikMetni("FISTURU"))) {
        u4Uyari(QStringLiteral("Satış işlemi değil"));
        return;
    }
    if (!u4AltYetkiKontrol(m_form.ModulKodu, QStringLiteral("STOK_MALIYETLST"), false)) return;
    openDeclaredForm(QStringLiteral("Tfstokmaliyet"),
                     {.ek = {{QStringLiteral("Caption"), baslik}, {QStringLiteral("Lines"), datasetOption(m_satirlar)},
                             {QStringLiteral("KurBul"), true},
                             {QStringLiteral("Tarih"), m_baslik.FieldByName(QStringLiteral("TARIH")).asDateTime()},
                             {QStringLiteral("Cagiran"), cagiran}}});
}

// The list is filtered by the item of the current line. A shelf code does not affect amounts, so
// no totals are recalculated.
void BelgeKomutlari::rafKoduBakiye()
{
    if (!satirVar()) return;
    QString secilen;
    u4listAc(QStringLiteral("DEPORAFVIEW"), QStringLiteral("STOKKOD=:STOKKOD"), QStringLiteral("RAFKODU"),
             QStringLiteral("RAFKODU"), QStringLiteral("RAFKODU"), QString(), &m_satirlar, QString(), QString(), QString(),
             secilen);
    if (secilen.trimmed().isEmpty()) return;
    duzenlemeyeAl(m_satirlar);
    m_satirlar.FieldByName(QStringLiteral("RAFKODU")).setValue(secilen);
}

void BelgeKomutlari::araToplamDegisim()
{
    araToplamDegistirAc(m_baslik, m_satirlar, m_kdv, m_turKodu);
}

// The dialog receives the live line and header sets, not copies, so it works on the document being
// edited.
void BelgeKomutlari::barkodGirisi()
{
    openDeclaredForm(QStringLiteral("Tffatbarkodgirisi"),
                     {.owner = &m_form, .tur = m_turKodu,
                      .ek = {{QStringLiteral("Lines"), datasetOption(m_satirlar)}, {QStringLiteral("Header"), datasetOption(m_baslik)}}});
}

// Replaces the header's description with the chosen standard text; what stood there before is
// overwritten, not extended. With no pick or no matching row, the header stays unchanged.
void BelgeKomutlari::aciklamaListesi()
{
    QString kod;
    u4listAc(QStringLiteral("TEKLIFNOT"), QString(), QString(), QStringLiteral("YAZIKODU"), QString(), QString(), nullptr,
             QString(), QString(), QString(), kod);
    if (kod.trimmed().isEmpty()) return;
    QString yazi;
    {
        Query q(*m_form.Baglanti, QStringLiteral("select * from TEKLIFNOT where YAZIKODU=:YAZIKODU"));
        q.bind(QStringLiteral("YAZIKODU"), kod);
        q.exec();
        if (!q.next()) return;
        yazi = q.text(QStringLiteral("YAZI"));
    }
    duzenlemeyeAl(m_baslik);
    m_baslik.FieldByName(AciklamaAlani).setValue(yazi);
}

} // namespace vx
