// The order's conversions: waybill, invoice, service slip, copy and the given orders.
#include "orders/siparisgecis.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4belgeaktar.h"
#include "core/u4numara.h"
#include "core/u4servisfisi.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "orders/siparis.h"
#include "orders/siphtakip.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"
#include "stockdocs/irsaliye.h"
#include "stockdocs/uretimhar.h"
#include "stock/stokfistip.h"
#include "framework/formregistry.h"

#include <QScopeGuard>
#include <QTime>

#include <optional>

namespace vx {

namespace {

// Insert counts as well as Edit: in both states the form may show values that are not stored yet.
bool duzenlemede(const DataSet& d)
{
    return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert;
}

// Format 'f' without decimals keeps a long number in plain digits: 1234567 gives "1234567", where
// the default of six significant digits would give "1.23457e+06".
QString sayiMetni(double v)
{
    return QString::number(v, 'f', 0);
}

} // namespace

// The match is exact, letter case included. The pointer leads into a static list that does not
// change once built, so a caller may keep it and must not delete it. For "Alınan" it gives the
// waybill kind "Satış", the invoice code "04" and the key "NSFAT".
const SiparisGecisTuru* siparisGecisTuru(const QString& SiparisTuru)
{
    static const QList<SiparisGecisTuru> t{
        {QStringLiteral("Alınan"), QStringLiteral("Satış"), QStringLiteral("04"), QStringLiteral("NSFAT")},
        {QStringLiteral("Verilen"), QStringLiteral("Alış"), QStringLiteral("03"), QStringLiteral("NAFAT")},
        {QStringLiteral("Konsinye verilen"), QStringLiteral("Konsinye giriş"), QStringLiteral("09"),
         QStringLiteral("KGFAT")},
        {QStringLiteral("Konsinye alınan"), QStringLiteral("Konsinye çıkış"), QStringLiteral("10"),
         QStringLiteral("KCFAT")},
    };
    for (const SiparisGecisTuru& g : t)
        if (g.siparis == SiparisTuru) return &g;
    return nullptr;
}

namespace {

// An order's header as the header of its waybill (target column ← the order's column).
const FieldRules& irsaliyeBasligi()
{
    static const FieldRules t = [] {
        // The session's date is read when a header is mapped, not when this table is built. The
        // table is built once, so a date stored as a constant would stay that of the first
        // conversion.
        const auto bugun = [](const FieldReader&) { return QVariant(session().OturumTarihi); };
        // Names cross between the two documents: the target's TARIH is the session's date while
        // the order's own TARIH goes to SIPTARIH, and the target's EVRAKNO comes from SEVKNO.
        FieldRules r{FieldRule::compute(QStringLiteral("TARIH"), bugun),
                     FieldRule::from(QStringLiteral("SIPTARIH"), QStringLiteral("TARIH")),
                     FieldRule::from(QStringLiteral("FVADE")),
                     FieldRule::compute(QStringLiteral("FTARIH"), bugun),
                     FieldRule::from(QStringLiteral("SEVKTAR")),
                     FieldRule::from(QStringLiteral("EVRAKNO"), QStringLiteral("SEVKNO"))};
        r << sameColumns({"KODU", "ADRESKOD", "SIPVEREN", "TAKIPREFNO", "ACIKLAMA"});
        r << FieldRule::from(QStringLiteral("PKODU"), QStringLiteral("SIPALAN")) << FieldRule::from(QStringLiteral("ODEMESEKLI"))
          << FieldRule::from(QStringLiteral("FISACIK"), QStringLiteral("SIPACIK"));
        r << sameColumns({"FKDV", "KKDV", "FISKONTO", "SISKONTO", "FISKONTO2", "FISKONTO3", "FISKONTO4", "FISKONTO5",
                          "TAHKDVPAY", "TAHKDVPAYDA", "TEVKDVPAY", "TEVKDVPAYDA"});
        // The target's SIPNO takes the order's EVRAKNO, not the SIPNO by which the order is found
        // in SIPM and SIPH.
        r << FieldRule::from(QStringLiteral("SIPNO"), QStringLiteral("EVRAKNO"));
        return r;
    }();
    return t;
}

// The same as the header of its invoice, whose columns are named apart.
const FieldRules& faturaBasligi()
{
    static const FieldRules t = [] {
        // This works on a copy, so the waybill's rules stay as they are, and a column added to
        // them reaches the invoice too.
        FieldRules r = irsaliyeBasligi();
        // The tests look for the waybill's target names. If one is renamed in irsaliyeBasligi()
        // and not here, its branch stops matching without an error and the rule goes through
        // unchanged. EVRAKNO keeps its target and changes its source, FATNO in place of SEVKNO.
        for (FieldRule& k : r) {
            if (k.target == QLatin1String("SIPTARIH")) k.target = QStringLiteral("SIPTAR");
            else if (k.target == QLatin1String("FTARIH")) k.target = QStringLiteral("ITARIH");
            else if (k.target == QLatin1String("EVRAKNO")) k.source = CopySource::of(QStringLiteral("FATNO"));
        }
        return r;
    }();
    return t;
}

// An order line as the line of its invoice; the depot and the quantity are the caller's.
const FieldRules& faturaSatiri()
{
    static const FieldRules t = [] {
        // DEPOKOD and MIKTAR are absent because siparisSatiri() supplies them.
        FieldRules r = sameColumns({"STOKKOD", "RAFKODU", "STBARKOD", "BIRIM", "DOVKOD", "FIYAT", "DOVKUR", "KDV",
                                    "ISKONTO", "ISKONTO2", "ISKONTO3", "ACIKLAMA", "KDVDAH", "OZELKOD", "KULLANICI",
                                    "TALEPNO", "PRJNO", "SERINO", "GARANTI", "STOKACIK"});
        // BCARPAN is 1 whatever the order line holds, and SIPHNO crosses over as text in whole
        // digits.
        r << FieldRule::constant(QStringLiteral("BCARPAN"), 1.0)
          << FieldRule::compute(QStringLiteral("SIPHNO"),
                                [](const FieldReader& s) { return QVariant(sayiMetni(s(QStringLiteral("SIPHNO")).toDouble())); });
        return r;
    }();
    return t;
}

// The same as the line of its waybill, which carries the battery columns too.
const FieldRules& irsaliyeSatiri()
{
    static const FieldRules t = faturaSatiri() + sameColumns({"MODEL", "URUN", "BATARYA", "AKUGUC", "AKUADET"});
    return t;
}

// Joins the header shared by the run with one mapped line. The order's own MIKTAR is not among the
// mapped columns: for a line of 10 with 4 to deliver, the caller passes 4 and the target line gets
// MIKTAR 4.
ConvertedLine siparisSatiri(const FieldRules& Kurallar, const GecisBasligi& B, const SiparisSatiri& S,
                            const QString& Depo, double Miktar)
{
    return {B, mapFields(Kurallar, S, {{QStringLiteral("DEPOKOD"), Depo}, {QStringLiteral("MIKTAR"), Miktar}})};
}

} // namespace

void irsaliyeyeSatirEkle(Tfirsaliye& Irs, const QString& IrsTuru, const GecisBasligi& B, const SiparisSatiri& S,
                         const QString& Depo, double Miktar)
{
    ConvertedLine v = siparisSatiri(irsaliyeSatiri(), B, S, Depo, Miktar);
    // The kind goes into this line's own copy of the header; B is shared by the lines of a run and
    // stays without it.
    v.header.set(QStringLiteral("FISTURU"), IrsTuru);
    Irs.SatirEkleIrsaliye(v);
}

void faturayaSatirEkle(Turetimhar& Fat, const SiparisGecisTuru& T, const GecisBasligi& B, const SiparisSatiri& S,
                       const QString& Depo, double Miktar)
{
    // The invoice gets its kind as the conversion key beside the line, so its header carries no
    // FISTURU.
    Fat.SatirEkleFatura(T.anahtar, siparisSatiri(faturaSatiri(), B, S, Depo, Miktar));
}

// Returns 0 when SIPM has no row for SipNo. A second call for an order that already has its slip
// gives that slip's number and writes nothing.
double siparisServisFisi(double SipNo)
{
    Database& db = dbDeri().connection();
    const QString bag = QStringLiteral("SIPREFNO");
    if (const double var = u4ServisFisiBul(db, bag, SipNo); var > 0) return var;
    ServisFisiBasligi b;
    b.BagAlan = bag;
    b.BagNo = SipNo;
    b.EkipNo = u4ParamOku(QStringLiteral("SIPARISEKIPNO")).trimmed().toDouble();
    {
        Query q(db, QStringLiteral("SELECT KODU, EVRAKNO, SIPALAN, ACIKLAMA FROM SIPM WHERE SIPNO=:SIPNO"));
        q.bind(QStringLiteral("SIPNO"), SipNo);
        q.exec();
        if (!q.next()) return 0;
        b.Kodu = q.text(QStringLiteral("KODU"));
        // The header's texts, as the order stands.
        b.Bariz = QStringLiteral("Sipariş No: ") + q.text(QStringLiteral("EVRAKNO")) + u' ' + QStringLiteral("M.Temsilcisi: ")
                  + q.text(QStringLiteral("SIPALAN")) + u' ' + QStringLiteral("Açıklama: ") + q.text(QStringLiteral("ACIKLAMA"));
    }
    // The slip and its lines are one transaction: an error leaves neither.
    Transaction t(db);
    // Asked again inside the transaction, because another user may have made the slip since the
    // first look-up; without this the order could get two.
    if (const double var = u4ServisFisiBul(db, bag, SipNo); var > 0) return var;
    std::vector<ServisFisiSatiri> satirlar;
    {
        // The columns are read by position below, so their order must stay that of the fields of
        // ServisFisiSatiri. SIPHNO settles the order of lines with an equal SIRANO.
        Query q(db, QStringLiteral("SELECT TARIH, STOKKOD, BIRIM, DOVKOD, ACIKLAMA, VERILEN FROM SIPH WHERE SIPNO=:SIPNO "
                                   "ORDER BY SIRANO, SIPHNO"));
        q.bind(QStringLiteral("SIPNO"), SipNo);
        q.exec();
        while (q.next()) satirlar.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    }
    const double afis = u4ServisFisiYaz(db, b, satirlar);
    // The number is returned after the commit, so a caller does not get the number of a slip that
    // failed to be stored.
    t.commit();
    return afis;
}

// --- The order form's commands ------------------------------------------------------------

bool Tfsiparis::gecisOnKontrol()
{
    if (!sipm.Active() || sipm.IsEmpty()) return false;
    // The conversion reads the form's datasets, so values typed but not saved could otherwise
    // reach the target document and then be cancelled in the order.
    if (duzenlemede(sipm)) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return false;
    }
    if (!siponay_kont()) return false;
    // Something must be given to deliver.
    bool var = false;
    // rowValue() reads by row number, so the cursor stays where the user left it. The search ends
    // at the first quantity above 0.
    for (int r = 0; r < siph.RecordCount() && !var; ++r)
        var = siph.rowValue(r, siph.FieldByName(QStringLiteral("VERILEN"))).toDouble() > 0;
    if (!var) {
        u4Uyari(QStringLiteral("Teslim edilecek sipariş bulunamadı"));
        return false;
    }
    return true;
}

GecisBasligi Tfsiparis::gecisBasligi(bool Fatura) const
{
    // The header's columns as its own fields read them.
    const FieldReader oku = [this](const QString& a) -> QVariant {
        // The field's type picks the reader, so dates and numbers reach the rules as such and not
        // as text.
        const Field& f = sipm.FieldByName(a);
        if (f.DataType == u'D') return f.asDateTime();
        if (f.DataType == u'F') return f.asFloat();
        if (f.DataType == u'I') return f.asInteger();
        return f.asString();
    };
    return mapFields(Fatura ? faturaBasligi() : irsaliyeBasligi(), oku);
}

void Tfsiparis::gecisSonrasi(bool Kaydedildi)
{
    // The quantities to deliver go back to 0 only when the target holds them now.
    if (!Kaydedildi) return;
    // The conversion loop has left the cursor past the last line, so it is brought back before the
    // refresh.
    siph.First();
    detay_refresh();
}

// SilentAbort alone is turned into false; another exception passes on to the caller, and
// gecisSonrasi() is then not reached.
bool Tfsiparis::hedefiKaydet(TfBaseFormDBM& Hedef)
{
    // A refusal of the target's own checks leaves it open unsaved, as any other refusal does.
    try {
        Hedef.btnpostClick();
    } catch (const SilentAbort&) {
        return false;
    }
    // A normal return of btnpostClick() does not prove a save, so the recorded result decides.
    return Hedef.lastSave() == RecordCycle::Result::Done;
}

// The common path of both commands. The target's kind is settled once, in the functions ekle and
// toplamlar, and the loop over the lines is then the same for both. True means the target was
// saved; false covers a refusal before it opened as well as a target left open unsaved.
bool Tfsiparis::teslimGecisi(bool Fatura)
{
    if (!gecisOnKontrol()) return false;
    const SiparisGecisTuru* t = siparisGecisTuru(bas("FISTURU"));
    if (!t) return false;
    const StokFisTipi* fatura = stokFisTipiKod(t->faturaKodu);
    // The type looked up for the invoice may be null; the right is then asked with an empty module
    // code, without reading through the null pointer.
    if (!u4BelgeEklemeYetkisi(Fatura ? (fatura ? fatura->modulKodu : QString()) : QStringLiteral("M_IRSALIYE")))
        return false;
    // The parameters are read once for the lines and the target's save.
    const ParametreKapsami parametreler;
    const QString depo = u4ParamOku(QStringLiteral("STK_DEPO"));
    u4Uyari(Fatura ? QStringLiteral("Dikkat\r\n\r\nOluşan faturayı kaydetmeden çıkmayınız")
                   : QStringLiteral("Dikkat\r\n\r\nOluşan irsaliyeyi kaydetmeden çıkmayınız"));
    // The target document's header.
    const GecisBasligi b = gecisBasligi(Fatura);
    // The lines to deliver, their items and currencies.
    int adet = 0;
    // Both lists get one entry per line to deliver, repeats included; the waybill's batch scope
    // takes them.
    QStringList stoklar, dovizler;
    {
        const Field& verilenAlani = siph.FieldByName(QStringLiteral("VERILEN"));
        const Field& stokAlani = siph.FieldByName(QStringLiteral("STOKKOD"));
        const Field& dovAlani = siph.FieldByName(QStringLiteral("DOVKOD"));
        for (int r = 0; r < siph.RecordCount(); ++r) {
            // This must stay the counterpart of the verilen > 0 test in the loop that adds the
            // lines, because adet is the count of numbers drawn for them. Quantities 3, 0 and 5
            // make adet 2.
            if (siph.rowValue(r, verilenAlani).toDouble() <= 0) continue;
            ++adet;
            stoklar << siph.rowValue(r, stokAlani).toString();
            dovizler << siph.rowValue(r, dovAlani).toString();
        }
    }
    // Reads the row on which the cursor of siph stands at the moment of the call, so the loop
    // below has to move the cursor and cannot go by row number.
    const SiparisSatiri satir = [this](const QString& a) { return siph.FieldByName(a).value(); };
    TfBaseFormDBM* hedef = nullptr;
    // ekle captures locals of this function by reference and must not outlive the call.
    std::function<void(double)> ekle;
    std::function<void()> toplamlar;
    // The target reads its parameters and the lines' item names once for the whole run.
    std::optional<Turetimhar::TopluSatirKapsami> toplu;
    // Both scopes are optional because just one is filled, and that only after its target is open.
    std::optional<Tfirsaliye::TopluSatirKapsami> topluIrs;
    if (Fatura) {
        Turetimhar* fat = furetimharAc(t->faturaKodu, QStringLiteral("0050"), true, 0, QString(), false, this);
        if (!fat) return false;
        hedef = fat;
        toplu.emplace(*fat);
        ekle = [&, fat](double miktar) { faturayaSatirEkle(*fat, *t, b, satir, depo, miktar); };
        toplamlar = [fat] { BelgeToplamHesapla(fat->stkfis, fat->stokharu, fat->VarsayilanKdv, fat->FisTuruKodu); };
    } else {
        Tfirsaliye* irs = irsaliyeAc(t->irsaliye, true, false, QString(), QString(), this);
        if (!irs) return false;
        hedef = irs;
        topluIrs.emplace(*irs, stoklar, dovizler);
        ekle = [&, irs](double miktar) { irsaliyeyeSatirEkle(*irs, t->irsaliye, b, satir, depo, miktar); };
        toplamlar = [irs] { irs->faturaHesapla(); };
    }
    {
        // The lines' numbers in one draw; the order's grid follows the cursor once, at the end.
        const NumberBlock refnolar(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"), adet,
                                   dbDeri().connection());
        siph.DisableControls();
        // The guard enables the controls again even if adding a line throws; otherwise the order's
        // grid would stay frozen.
        const auto ac = qScopeGuard([this] { siph.EnableControls(); });
        for (siph.First(); !siph.Eof(); siph.Next()) {
            const double verilen = siph.FieldByName(QStringLiteral("VERILEN")).asFloat();
            if (verilen > 0) ekle(verilen);
        }
    }
    // The batch scope ends before the totals and the save, while parametreler stays in force until
    // the return. Resetting the one that was not filled does nothing.
    toplu.reset();
    topluIrs.reset();
    toplamlar();
    const bool kaydedildi = hedefiKaydet(*hedef);
    gecisSonrasi(kaydedildi);
    return kaydedildi;
}

bool Tfsiparis::IrsaliyeGecis1Click()
{
    return teslimGecisi(false);
}

bool Tfsiparis::FaturaGecis1Click()
{
    return teslimGecisi(true);
}

void Tfsiparis::ServisFisiGecis1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    // Only a slip that will be made needs the right; a found one just opens.
    if (u4ServisFisiBul(dbDeri().connection(), QStringLiteral("SIPREFNO"), sipm.FieldByName(QStringLiteral("SIPNO")).asFloat()) <= 0
        && !u4BelgeEklemeYetkisi(QLatin1String(kServisFisiModulu)))
        return;
    const double afis = siparisServisFisi(sipm.FieldByName(QStringLiteral("SIPNO")).asFloat());
    // 0 means that the order has no row in SIPM, so there is no slip to open.
    if (afis <= 0) return;
    openDeclaredForm(QStringLiteral("Tfarz_b"),
                     oneRecord(QStringLiteral("AFIS"), afis, {.owner = this}));
}

void Tfsiparis::KopyasiniOlustur1Click()
{
    if (!sipm.Active() || sipm.IsEmpty() || !u4BelgeEklemeYetkisi(ModulKodu)) return;
    if (duzenlemede(sipm)) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    if (u4Mesaj(QStringLiteral("Sipariş kopyasını oluşturmak istediğinize emin misiniz?"), QStringLiteral("Onay"), 1)
        != mrYes)
        return;
    const double yeni = u4BelgeAktar(8, sipm.FieldByName(QStringLiteral("SIPNO")).asFloat());
    u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
    // The list stays on its row.
    if (listTabVisible() && qry) {
        // The row number is taken before the refresh, which may move the cursor. The range test
        // covers a list that comes back shorter: row 12 is not restored when 10 rows are left.
        const int satir = qry->RecNo();
        qry->Refresh();
        if (satir > 0 && satir <= qry->RecordCount()) qry->setRecNo(satir);
    }
    // The copy opens.
    if (yeni > 0) siparisAc(false, false, false, yeni, QString(), this, VarsayilanPrjNo, SiparisTuru, false);
}

void Tfsiparis::VerilenSiparisOlustur1Click()
{
    if (!sipm.Active() || sipm.IsEmpty()) return;
    if (duzenlemede(sipm)) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    // The kind passed is "Alınan" whatever kind this form shows.
    siphtakipAc(this, QStringLiteral("Alınan"), sipm.FieldByName(QStringLiteral("SIPNO")).asFloat());
}

} // namespace vx
