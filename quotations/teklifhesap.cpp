/*
 * Works out the money values of a quotation on two datasets, the header and its lines, and writes
 * them back into their fields. A line first gets its gross amount in its own and in local
 * currency; the header totals then add up the lines, take the discounts and compute VAT; the line
 * net values last spread the header's discount over the lines. The per-currency header figures
 * come from NETTUTARD as last written, so a new header discount reaches them once the net values
 * and then the totals have run again. Lines are posted on the way, while the header is left in
 * edit.
 */
#include "quotations/teklifhesap.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4kur.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/bellektablosu.h"

namespace vx {

namespace {

// A line's quantity times price above this is refused.
constexpr double kTutarSiniri = 9999999999999.0;

// A decimal comma becomes a dot first, so "18,5" reads as 18.5. Empty text or text that is no
// number gives 0.
double sayiParametre(const QString& kod)
{
    bool ok = false;
    const double v = u4ParamOku(kod).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? v : 0;
}

// The currency slot of a code: 0 to 3, -1 outside the four.
int dovizYeri(const QString& kod)
{
    const Session& s = session();
    // Empty slots are skipped, so a line without a currency code gives -1: it counts in the gross
    // total but in none of the per-currency ones.
    for (int i = 0; i < 4; ++i)
        if (!s.DovizKodlari[i].isEmpty() && s.DovizKodlari[i] == kod) return i;
    return -1;
}

} // namespace

TeklifHesapAyari TeklifHesapAyari::oku()
{
    TeklifHesapAyari a;
    a.kdv = int(sayiParametre(QStringLiteral("KDV")));
    a.iskKumulatif = u4ParamOku(QStringLiteral("ISKKUMULATIF")) == QLatin1String("E");
    // The field names are trimmed and upper-cased; an empty one switches its discount off in the
    // methods below.
    a.topSipIskFld = u4ParamOku(QStringLiteral("TOPSIPISKFLD")).trimmed().toUpper();
    a.topluSip = sayiParametre(QStringLiteral("TOPLUSIP"));
    a.kartIskFld = u4ParamOku(QStringLiteral("KARTISKFLD")).trimmed().toUpper();
    a.dtsIskFld = u4ParamOku(QStringLiteral("DTSISKFLD")).trimmed().toUpper();
    a.dtsOdeme = sayiParametre(QStringLiteral("DTSODEME"));
    a.vadeIskFld = u4ParamOku(QStringLiteral("VADEISKFLD")).trimmed().toUpper();
    return a;
}

TeklifHesap::TeklifHesap(DataSet& teklif, DataSet& tekhar, Database& db, TeklifHesapAyari ayar)
    : m_teklif(teklif), m_tekhar(tekhar), m_db(db), m_ayar(std::move(ayar))
{
}

double TeklifHesap::rnd(double x) const
{
    return u4Yuvarla(session().TutarOndalik, x);
}

double TeklifHesap::yereCevir(const QString& dovkod, double tutar) const
{
    const QString yerel = session().DovizKodlari[0];
    // A line without a currency code counts as local. Other codes are converted with the header's
    // own date and rates, so after a rate change the lines are stale until KurDegisti runs.
    if (dovkod.isEmpty() || dovkod == yerel) return tutar;
    const auto kur = [this](const char* alan) { return m_teklif.FieldByName(QLatin1String(alan)).asFloat(); };
    return u4DovizCevir(dovkod, yerel, false, m_teklif.FieldByName(QStringLiteral("TARIH")).asDateTime(), tutar,
                        kur("USDDOVKUR"), kur("EURODOVKUR"), kur("STERLINDOVKUR"), kur("YENDOVKUR"));
}

void TeklifHesap::baslikDuzenle()
{
    if (!duzenleniyor(m_teklif)) m_teklif.Edit();
}

void TeklifHesap::setBaslik(const QString& alan, const QVariant& v)
{
    // A header without this field is passed over, which also covers a field name from the settings
    // that the table lacks. The caller must have put the header in edit.
    if (Field* f = m_teklif.FindField(alan)) f->setValue(v);
}

void TeklifHesap::SatirTutarHesapla()
{
    DataSet& h = m_tekhar;
    const double miktar = h.FieldByName(QStringLiteral("MIKTAR")).asFloat();
    const double fiyat = h.FieldByName(QStringLiteral("FIYAT")).asFloat();
    // Checked before either amount is written, so a refused line keeps its old TUTAR and TUTARTL.
    if (miktar * fiyat > kTutarSiniri) Abort();
    // The line's amount, and in local currency.
    const double tutar = rnd(miktar * fiyat);
    h.FieldByName(QStringLiteral("TUTAR")).setValue(tutar);
    // Converts the rounded amount, not the raw product: with two decimals, 3 x 1.333 is stored as
    // 4.00, and 4.00 is what gets converted.
    h.FieldByName(QStringLiteral("TUTARTL"))
        .setValue(rnd(yereCevir(h.FieldByName(QStringLiteral("DOVKOD")).asString(), tutar)));
}

void TeklifHesap::SatirHesapla()
{
    // An empty set is worked on only while its first row is being entered.
    if (!m_tekhar.Active() || (m_tekhar.IsEmpty() && !duzenleniyor(m_tekhar))) return;
    if (!duzenleniyor(m_tekhar)) m_tekhar.Edit();
    SatirTutarHesapla();
    // Because of this post the method must not be called from the line's own before-post;
    // SatirTutarHesapla is the one to use there.
    m_tekhar.Post();
}

double TeklifHesap::FiyatTL() const
{
    const double fiyat = m_tekhar.FieldByName(QStringLiteral("FIYAT")).asFloat();
    return yereCevir(m_tekhar.FieldByName(QStringLiteral("DOVKOD")).asString(), fiyat);
}

QString TeklifHesap::kartTuru(QString* biskonto, double* ekIskonto, QString* dts, QString* temsilci) const
{
    const QString kodu = m_teklif.FieldByName(QStringLiteral("KODU")).asString();
    Query q(m_db, QStringLiteral("select CKP,BISKONTO,EKISKONTO,DTS,TEMSILCI from KART where KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), kodu);
    q.exec();
    // Without a card the outputs keep the caller's starting values and the type is empty, which
    // the callers treat as not a dealer ("B").
    if (!q.next()) return QString();
    if (biskonto) *biskonto = q.text(QStringLiteral("BISKONTO"));
    if (ekIskonto) *ekIskonto = q.value(QStringLiteral("EKISKONTO")).toDouble();
    if (dts) *dts = q.text(QStringLiteral("DTS"));
    if (temsilci) *temsilci = q.text(QStringLiteral("TEMSILCI"));
    return q.text(QStringLiteral("CKP"));
}

void TeklifHesap::TeklifToplamHesapla()
{
    DataSet& m = m_teklif;
    DataSet& h = m_tekhar;
    if (!m.Active() || !h.Active()) return;
    const auto bas = [&m](const char* alan) { return m.FieldByName(QLatin1String(alan)).asFloat(); };

    // The line's VAT rates, the slip's default and 18 when neither is set.
    int r1 = int(m.FieldByName(QStringLiteral("FKDV")).asInteger());
    // The rate chosen here is written back to FKDV at the end, so the next run starts from it and
    // no longer from the setting.
    if (r1 == 0) r1 = m_ayar.kdv;
    if (r1 == 0) r1 = 18;
    int r2 = 0;
    double toptutar = 0, l1 = 0, l2 = 0, v1 = 0, v2 = 0;
    double ara[4] = {0, 0, 0, 0}, top[4] = {0, 0, 0, 0}, kdv[4] = {0, 0, 0, 0};

    // The rows are read where they stand; the cursor does not move.
    const Field& fTutarTL = h.FieldByName(QStringLiteral("TUTARTL"));
    const Field& fTutar = h.FieldByName(QStringLiteral("TUTAR"));
    const Field& fNetD = h.FieldByName(QStringLiteral("NETTUTARD"));
    const Field& fKdv = h.FieldByName(QStringLiteral("KDV"));
    const Field& fIsk1 = h.FieldByName(QStringLiteral("ISKONTO"));
    const Field& fIsk2 = h.FieldByName(QStringLiteral("ISKONTO2"));
    const Field& fIsk3 = h.FieldByName(QStringLiteral("ISKONTO3"));
    const Field& fDov = h.FieldByName(QStringLiteral("DOVKOD"));
    const int n = h.RecordCount();
    for (int r = 0; r < n; ++r) {
        const double tutartl = h.rowValue(r, fTutarTL).toDouble();
        const double nettutard = h.rowValue(r, fNetD).toDouble();
        const int oran = int(h.rowValue(r, fKdv).toDouble());
        // The gross total, and per currency.
        toptutar += tutartl;
        const int yer = dovizYeri(h.rowValue(r, fDov).toString());
        if (yer >= 0) {
            ara[yer] += nettutard;
            top[yer] += h.rowValue(r, fTutar).toDouble();
        }
        // The line's three discounts, each on what the one before left.
        const double d1 = tutartl * h.rowValue(r, fIsk1).toDouble() / 100;
        // For 1000 with rates 10, 5 and 0 the steps are 100, then 45 on the remaining 900, then 0,
        // which leaves 855.
        const double d2 = (tutartl - d1) * h.rowValue(r, fIsk2).toDouble() / 100;
        const double d3 = (tutartl - d1 - d2) * h.rowValue(r, fIsk3).toDouble() / 100;
        const double net = tutartl - d1 - d2 - d3;
        double dovKdv = 0;
        // Lines at rate 0 belong to this group: they add their discounts to l1 but no VAT.
        if ((oran == 0 || oran == r1) && tutartl > 0) {
            // The first VAT rate.
            l1 += d1 + d2 + d3;
            v1 += net * oran / 100;
            dovKdv = nettutard * oran / 100;
        } else if (oran != 0 && oran != r1 && tutartl != 0) {
            // A second rate; a third is refused.
            if (v2 == 0) r2 = oran;
            if (oran != r2) {
                u4Uyari(QStringLiteral("İkiden fazla KDV uygulanamaz"));
                // Rows count from 0 here but RecNo from 1. The user is left on the refused line
                // with its rate cleared, and the header has not been touched yet, so its old
                // totals stay.
                h.setRecNo(r + 1);
                if (!duzenleniyor(h)) h.Edit();
                h.FieldByName(QStringLiteral("KDV")).setValue(0);
                h.Post();
                Abort();
            }
            l2 += d1 + d2 + d3;
            v2 += net * oran / 100;
            dovKdv = nettutard * oran / 100;
        }
        if (yer >= 0) kdv[yer] += dovKdv;
    }

    toptutar = rnd(toptutar);
    const double satisktut = rnd(l1 + l2);
    // Put in edit only now, after the lines have passed the VAT check. The account discount below
    // must be set before the header rates are read, as its field may be one of them.
    baslikDuzenle();

    // The account's discount into the header when the settings name its field.
    if (!m_ayar.topSipIskFld.isEmpty() || !m_ayar.kartIskFld.isEmpty()) {
        QString biskonto;
        const QString ckp = kartTuru(&biskonto);
        if (ckp != QLatin1String("B")) {
            if (!m_ayar.topSipIskFld.isEmpty()) setBaslik(m_ayar.topSipIskFld, 0);
            if (!m_ayar.kartIskFld.isEmpty()) {
                // The lower limit belongs to the band and the upper one does not, so a total
                // exactly on a border falls in the higher band. The rate found is only kept in
                // musteriBandi, not written to the header.
                const QVariant bant = m_db.scalar(QStringLiteral("select ISKORANMUS from KARTISK where ALTSINIRMUS<=:TOP "
                                                                 "and USTSINIRMUS>:TOP order by ALTSINIRMUS"),
                                                  {{QStringLiteral("TOP"), toptutar}});
                musteriBandi = bant.isValid() && !bant.isNull() ? std::optional<double>(bant.toDouble()) : std::nullopt;
            }
        } else if (!m_ayar.topSipIskFld.isEmpty()) {
            const QVariant alt = m_db.scalar(QStringLiteral("select ALTSINIR from KARTISK where BISKONTO=:BISKONTO"),
                                             {{QStringLiteral("BISKONTO"), biskonto}});
            // A dealer earns the volume rate once the gross total reaches the limit of its
            // discount group; below it, or with no limit on record, the field goes back to 0.
            const bool hakEdildi = alt.isValid() && !alt.isNull() && toptutar >= alt.toDouble();
            setBaslik(m_ayar.topSipIskFld, hakEdildi ? m_ayar.topluSip : 0.0);
        }
    }

    // Header discounts, one after the other or cumulative.
    double hIsk = rnd(bas("FISKONTO") * (toptutar - satisktut) / 100);
    // On a total of 1000 without line discounts, rates 10 and 5 give 100 + 50 = 150 when
    // cumulative, and 100 + 5% of 900 = 145 otherwise.
    for (const char* alan : {"FISKONTO2", "FISKONTO3", "FISKONTO4", "FISKONTO5"}) {
        const double oran = bas(alan);
        hIsk = m_ayar.iskKumulatif ? rnd(hIsk + oran * toptutar / 100)
                                   : rnd(hIsk + oran * (toptutar - satisktut - hIsk) / 100);
    }
    hIsk = rnd(hIsk);

    const double sisk = bas("SISKONTO");
    // SISKONTO is a plain amount, not a rate, and is added as it stands.
    const double isktutar = rnd(sisk + hIsk + satisktut);
    const double aratutar = rnd(toptutar - isktutar);

    // The VAT of each rate after the discounts, in proportion to the lines.
    if (toptutar > 0) {
        const double bolen = toptutar - (l1 + l2);
        // Dividing the VAT by its rate gives back the net base, and so the rate's share of the
        // lines. With 600 at 20 and 400 at 10, VAT is 120 and 40 and the shares 0.6 and 0.4; a
        // header discount of 100 lowers them to 108 and 36. The part of the discount that falls on
        // lines at rate 0 takes no VAT off. r1 cannot be 0 here because of the defaults above.
        const double pay1 = bolen != 0 ? (v1 * 100 / r1) / bolen : 0;
        const double pay2 = r2 > 0 && bolen != 0 ? (v2 * 100 / r2) / bolen : 0;
        if (v1 != 0) v1 = rnd(v1 - (sisk + hIsk) * r1 / 100 * pay1);
        if (v2 != 0) v2 = rnd(v2 - (sisk + hIsk) * r2 / 100 * pay2);
    }

    // The header discount is not taken off again here, because NETTUTARD already carries it.
    for (double& k : kdv) k = rnd(k);

    // VAT withholding; what is left of the VAT is charged.
    const double tahTutar = belgeKdvTevkifatYaz(m, v1);

    const double odenecek = tahTutar > 0 ? tahTutar : v1;
    // Withholding splits the main rate only; the second rate's VAT is charged in full. KDVTOP
    // below still holds both before withholding.
    const double gentop = rnd(aratutar + odenecek + v2);

    // The header rates' discount as a percentage of the gross total, without line discounts and
    // SISKONTO. ISKYUZDE, despite its name, gets the amount hIsk.
    const double iskyuzdetop = toptutar > 0 ? rnd(hIsk * 100 / toptutar) : 100;

    // The totals into the header.
    setBaslik(QStringLiteral("ISKYUZDE"), hIsk);
    setBaslik(QStringLiteral("ARATUTAR"), aratutar);
    setBaslik(QStringLiteral("ISKTUTAR"), isktutar);
    setBaslik(QStringLiteral("SATISKTUT"), satisktut);
    setBaslik(QStringLiteral("KDVTOP"), v1 + v2);
    setBaslik(QStringLiteral("TOPTUTAR"), toptutar);
    setBaslik(QStringLiteral("KKDV"), r2);
    setBaslik(QStringLiteral("FKDV"), r1);
    setBaslik(QStringLiteral("KDVTOP_1"), v1);
    setBaslik(QStringLiteral("KDVTOP_2"), v2);
    setBaslik(QStringLiteral("GENTOP"), gentop);
    setBaslik(QStringLiteral("ISKYUZDETOP"), iskyuzdetop);
    for (int i = 0; i < 4; ++i) {
        const QString no = QString::number(i + 1);
        // Slot i goes to the fields numbered i + 1; in each currency the net plus its VAT makes
        // GENTOP, and gross less net makes ISKTUTAR.
        setBaslik(QStringLiteral("GENTOP") + no, rnd(ara[i] + kdv[i]));
        setBaslik(QStringLiteral("ISKTUTAR") + no, top[i] - ara[i]);
        setBaslik(QStringLiteral("ARATUTAR") + no, ara[i]);
        setBaslik(QStringLiteral("KDV") + no, kdv[i]);
        setBaslik(QStringLiteral("TOPTUTAR") + no, top[i]);
    }
    if (m.FieldByName(QStringLiteral("DOVKOD")).asString() == session().DovizKodlari[0])
        setBaslik(QStringLiteral("GENTOPC"), gentop);

    // Has to come last, as it reads the GENTOP just written.
    DovKodDegisti();
}

void TeklifHesap::DovKodDegisti()
{
    DataSet& m = m_teklif;
    if (!m.Active() || (m.IsEmpty() && !duzenleniyor(m))) return;
    const QString dov = m.FieldByName(QStringLiteral("DOVKOD")).asString().toUpper();
    const double gentop = m.FieldByName(QStringLiteral("GENTOP")).asFloat();
    const char* kurAlani = dov == QLatin1String("E")   ? "EURODOVKUR"
                           : dov == QLatin1String("D") ? "USDDOVKUR"
                           : dov == QLatin1String("S") ? "STERLINDOVKUR"
                           : dov == QLatin1String("Y") ? "YENDOVKUR"
                                                       : nullptr;
    double gentopc;
    if (kurAlani) {
        const double kur = m.FieldByName(QLatin1String(kurAlani)).asFloat();
        // A GENTOP of 3500 at a rate of 35 gives 100. A missing rate would divide by zero, so the
        // local total is taken over unchanged.
        gentopc = kur != 0 ? rnd(gentop / kur) : gentop;
    } else if (dov == session().DovizKodlari[0].toUpper()) {
        gentopc = gentop;
    } else {
        // With a currency code outside the known ones GENTOPC keeps its value.
        return;
    }
    if (m.FieldByName(QStringLiteral("GENTOPC")).asFloat() == gentopc && duzenleniyor(m)) return;
    baslikDuzenle();
    setBaslik(QStringLiteral("GENTOPC"), gentopc);
}

void TeklifHesap::SatirNetHesapla()
{
    belgeSatirNetHesapla(m_teklif, m_tekhar);
}

void belgeSatirNetHesapla(const DataSet& m, DataSet& h)
{
    belgeSatirNetHesapla(BelgeSatirNetAlanlari(m, h));
}

BelgeSatirNetAlanlari::BelgeSatirNetAlanlari(const DataSet& m, DataSet& h)
    : baslik(m),
      satir(h),
      toptutar(m.FieldByName(QStringLiteral("TOPTUTAR"))),
      isktutar(m.FieldByName(QStringLiteral("ISKTUTAR"))),
      satisktut(m.FieldByName(QStringLiteral("SATISKTUT"))),
      tutartl(h.FieldByName(QStringLiteral("TUTARTL"))),
      tutar(h.FieldByName(QStringLiteral("TUTAR"))),
      miktar(h.FieldByName(QStringLiteral("MIKTAR"))),
      iskonto{&h.FieldByName(QStringLiteral("ISKONTO")), &h.FieldByName(QStringLiteral("ISKONTO2")),
              &h.FieldByName(QStringLiteral("ISKONTO3"))},
      indirim(h.FieldByName(QStringLiteral("INDIRIM"))),
      indirimd(h.FieldByName(QStringLiteral("INDIRIMD"))),
      netfiyat(h.FieldByName(QStringLiteral("NETFIYAT"))),
      netfiyatd(h.FieldByName(QStringLiteral("NETFIYATD"))),
      nettutar(h.FieldByName(QStringLiteral("NETTUTAR"))),
      nettutard(h.FieldByName(QStringLiteral("NETTUTARD")))
{
}

void belgeSatirNetHesapla(const BelgeSatirNetAlanlari& a)
{
    const auto rnd = [](double x) { return u4Yuvarla(session().TutarOndalik, x); };
    // The header's discount as a share of the total.
    const double toptutar = a.toptutar.asFloat();
    // ISKTUTAR includes the line discounts, so SATISKTUT comes off first: a TOPTUTAR of 1000,
    // ISKTUTAR of 145 and SATISKTUT of 45 make a share of 10 percent.
    const double pay = toptutar > 0 ? (a.isktutar.asFloat() - a.satisktut.asFloat()) * 100 / toptutar : 0;
    // The line's own discounts.
    const double tutartl = a.tutartl.asFloat(), tutar = a.tutar.asFloat(), miktar = a.miktar.asFloat();
    double mm = tutartl, t = tutar;
    for (const Field* alan : a.iskonto) {
        const double oran = alan->asFloat();
        if (oran > 0) {
            mm -= mm * oran / 100;
            t -= t * oran / 100;
        }
    }
    // The share is of the gross total, so it is taken on the line's gross amount and not on what
    // its own discounts left. At 10 percent, a line of 200 with a 10 percent discount goes to 180
    // and then to 160.
    mm -= tutartl * pay / 100;
    t -= tutar * pay / 100;
    // The line's discount amounts.
    DataSet& h = a.satir;
    if (!duzenleniyor(h)) h.Edit();
    a.indirim.setValue(rnd(tutartl - mm));
    a.indirimd.setValue(rnd(tutar - t));
    // With no quantity there is nothing to divide by, and the net unit prices keep their former
    // values.
    if (miktar > 0) {
        a.netfiyat.setValue(rnd(mm / miktar));
        a.netfiyatd.setValue(rnd(t / miktar));
    }
    a.nettutar.setValue(rnd(mm));
    a.nettutard.setValue(rnd(t));
}

double belgeKdvTevkifatYaz(DataSet& m, double v1)
{
    const auto yaz = [&m](const char* alan, const QVariant& v) {
        if (Field* f = m.FindField(QLatin1String(alan))) f->setValue(v);
    };
    const double tahPayda = m.FieldByName(QStringLiteral("TAHKDVPAYDA")).asFloat();
    if (tahPayda == 0) {
        // Zeroed so that an earlier split does not stay on the header. The caller must already
        // have it in edit.
        for (const char* alan : {"TEVKDVPAY", "TEVKDVPAYDA", "TEVKDVTUTAR", "TAHKDVTUTAR"}) yaz(alan, 0);
        return 0;
    }
    const double tahPay = m.FieldByName(QStringLiteral("TAHKDVPAY")).asFloat();
    const double tevPay = tahPayda - tahPay;
    // With 3 of 10 collected and a VAT of 200, 60 is collected and 140 withheld. Neither amount is
    // rounded here.
    const double tahTutar = tahPay * v1 / tahPayda;
    yaz("TEVKDVPAYDA", tahPayda);
    yaz("TEVKDVPAY", tevPay);
    yaz("TEVKDVTUTAR", tevPay * v1 / tahPayda);
    yaz("TAHKDVTUTAR", tahTutar);
    return tahTutar;
}

void TeklifHesap::KurDegisti()
{
    DataSet& h = m_tekhar;
    if (!h.Active()) return;
    // A pending line is posted before the loop moves the cursor, and its place is noted only after
    // that.
    if (duzenleniyor(h)) h.Post();
    const int geri = h.RecNo();
    h.DisableControls();
    // The destructor puts the cursor back and enables the controls again however the method ends,
    // also when a line or the totals refuse. The check covers an empty set.
    struct Geri {
        DataSet& h;
        int no;
        ~Geri()
        {
            if (no > 0 && no <= h.RecordCount()) h.setRecNo(no);
            h.EnableControls();
        }
    } geriAl{h, geri};
    for (int r = 1; r <= h.RecordCount(); ++r) {
        h.setRecNo(r);
        SatirHesapla();
    }
    // Runs after the loop because it adds up the TUTARTL values the loop has renewed.
    TeklifToplamHesapla();
}

void TeklifHesap::KoduDegisti()
{
    DataSet& m = m_teklif;
    // What the account card says: discount group, payment discount, representative.
    musteriBandi.reset();
    QString biskonto, dts, temsilci;
    double ekIskonto = 0;
    const bool kodVar = !m.FieldByName(QStringLiteral("KODU")).asString().trimmed().isEmpty();
    const QString ckp = kodVar ? kartTuru(&biskonto, &ekIskonto, &dts, &temsilci) : QString();
    // Filled only when blank, so a preparer already entered is kept.
    if (m.FieldByName(QStringLiteral("HAZIRLAYAN")).asString().trimmed().isEmpty() && kodVar && !temsilci.isEmpty()) {
        baslikDuzenle();
        setBaslik(QStringLiteral("HAZIRLAYAN"), temsilci);
    }
    // The account's discount rate.
    if (!m_ayar.kartIskFld.isEmpty()) {
        baslikDuzenle();
        if (ckp == QLatin1String("B")) {
            const double oran = m_db.scalar(QStringLiteral("select ISKORAN from KARTISK where BISKONTO=:BISKONTO"),
                                            {{QStringLiteral("BISKONTO"), biskonto}})
                                    .toDouble();
            // The group rate and the card's extra are added: 10 and 2.5 give 12.5. A group without
            // a rate counts as 0.
            setBaslik(m_ayar.kartIskFld, oran + ekIskonto);
        }
        TeklifToplamHesapla();
    }
    // The payment discount.
    if (!m_ayar.dtsIskFld.isEmpty()) {
        baslikDuzenle();
        // Also goes to 0 for an empty account or one without a card. The totals run again since
        // the field may be one of their rates.
        setBaslik(m_ayar.dtsIskFld, dts == QLatin1String("E") ? m_ayar.dtsOdeme : 0.0);
        TeklifToplamHesapla();
    }
    // An empty quotation gets its first line.
    if (m_tekhar.Active() && m_tekhar.IsEmpty() && m_tekhar.State() != DataSetState::Insert) m_tekhar.Append();
}

void TeklifHesap::VadeIskontoDegisti()
{
    if (m_ayar.vadeIskFld.isEmpty()) return;
    const QVariant oran = m_db.scalar(QStringLiteral("select VADEISKORAN from KARTISKV where VISKONTO=:VISKONTO"),
                                      {{QStringLiteral("VISKONTO"),
                                        m_teklif.FieldByName(QStringLiteral("VISKONTO")).asString()}});
    baslikDuzenle();
    // A VISKONTO not found in KARTISKV gives 0, which clears the former discount.
    setBaslik(m_ayar.vadeIskFld, oran.toDouble());
    TeklifToplamHesapla();
}

} // namespace vx
