/*
 * Turns line quantities and prices into rounded amounts, sums them with discounts and VAT into the
 * header, and converts the grand total to the document currency. Data moves one way:
 * SatirTutarHesapla writes TUTARTL on a line, FirsatToplamHesapla reads it from the rows, and
 * DovKodDegisti derives GENTOPC from the GENTOP just written. KurDegisti runs that whole chain for
 * a changed rate. The methods share the two datasets, whose edit state decides whether a call
 * posts, starts an edit or returns early.
 */
#include "crm/firsathesap.h"

#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "quotations/teklifhesap.h"

namespace vx {

namespace {

// A line's quantity times price above this is refused.
constexpr double kTutarSiniri = 9999999999999.0;

// The guards below pair this with IsEmpty, so a dataset that reports empty is still processed
// while a row is being entered.
bool duzende(const DataSet& d)
{
    return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert;
}

} // namespace

FirsatHesap::FirsatHesap(DataSet& firsat, DataSet& firsath, int Kdv) : m_firsat(firsat), m_firsath(firsath), m_kdv(Kdv) {}

double FirsatHesap::rnd(double x) const
{
    return u4Yuvarla(session().TutarOndalik, x);
}

void FirsatHesap::SatirTutarHesapla()
{
    DataSet& h = m_firsath;
    const double miktar = h.FieldByName(QStringLiteral("MIKTAR")).asFloat();
    const double fiyat = h.FieldByName(QStringLiteral("FIYAT")).asFloat();
    // Checked before either amount is set, which is what leaves the old ones in place. A product
    // equal to the limit still passes.
    if (miktar * fiyat > kTutarSiniri) {
        u4Uyari(QStringLiteral("Miktar x fiyat çok büyük, satır tutarı hesaplanamadı"));
        Abort();
    }
    const double tutar = rnd(miktar * fiyat);
    // The local amount at the slip's rate for the second currency.
    const Session& s = session();
    const QString dov = h.FieldByName(QStringLiteral("DOVKOD")).asString();
    // 0 means no conversion: TUTARTL then takes TUTAR as it is. That covers a blank code, a code
    // that is neither the second nor the third currency, and a header rate of 0.
    double kur = 0;
    if (!dov.isEmpty() && dov == s.DovizKodlari[1]) kur = m_firsat.FieldByName(QStringLiteral("USDDOVKUR")).asFloat();
    else if (!dov.isEmpty() && dov == s.DovizKodlari[2]) kur = m_firsat.FieldByName(QStringLiteral("EURODOVKUR")).asFloat();
    h.FieldByName(QStringLiteral("TUTAR")).setValue(tutar);
    // The rounded amount is converted and rounded again. With two decimals, 3 x 0.333 gives 1.00,
    // and at a rate of 10 the local amount is 10.00, not 9.99.
    h.FieldByName(QStringLiteral("TUTARTL")).setValue(kur != 0 ? rnd(tutar * kur) : tutar);
}

void FirsatHesap::SatirHesapla()
{
    DataSet& h = m_firsath;
    if (!h.Active() || (h.IsEmpty() && !duzende(h))) return;
    // The amounts are written to fields, so the line must be in edit first.
    if (!duzende(h)) h.Edit();
    SatirTutarHesapla();
    h.Post();
}

void FirsatHesap::FirsatToplamHesapla()
{
    DataSet& m = m_firsat;
    DataSet& h = m_firsath;
    if (!m.Active() || !h.Active() || (m.IsEmpty() && !duzende(m))) return;
    if (duzende(h)) h.Post();
    const auto bas = [&m](const char* alan) { return m.FieldByName(QLatin1String(alan)).asFloat(); };
    // A total that stays as it was is not written again, so its editor is not redrawn.
    const auto yaz = [&m](const char* alan, const QVariant& v) {
        Field& f = m.FieldByName(QLatin1String(alan));
        if (f.value() != v) f.setValue(v);
    };

    // The line's VAT rates, the slip's default and 18 when neither is set.
    int b = int(m.FieldByName(QStringLiteral("FKDV")).asInteger());
    if (b == 0) b = m_kdv;
    if (b == 0) b = 18;
    int k = 0;
    // G sums the gross lines. D1 and V1 collect discount and VAT of the lines at rate b or 0, D2
    // and V2 those at the second rate k.
    double G = 0, D1 = 0, D2 = 0, V1 = 0, V2 = 0;

    // The rows are read where they stand; the cursor does not move.
    const Field& fTutarTL = h.FieldByName(QStringLiteral("TUTARTL"));
    const Field& fKdv = h.FieldByName(QStringLiteral("KDV"));
    const Field& fIsk1 = h.FieldByName(QStringLiteral("ISKONTO"));
    const Field& fIsk2 = h.FieldByName(QStringLiteral("ISKONTO2"));
    const Field& fIsk3 = h.FieldByName(QStringLiteral("ISKONTO3"));
    const int n = h.RecordCount();
    for (int r = 0; r < n; ++r) {
        const double T = h.rowValue(r, fTutarTL).toDouble();
        const int v = int(h.rowValue(r, fKdv).toDouble());
        G += T;
        // Each discount applies to what the previous one left. For T = 1000 with 10, 5 and 2
        // percent: d1 = 100, d2 = 45, d3 = 17.1 and N = 837.9.
        const double d1 = T * h.rowValue(r, fIsk1).toDouble() / 100;
        const double d2 = (T - d1) * h.rowValue(r, fIsk2).toDouble() / 100;
        const double d3 = (T - d1 - d2) * h.rowValue(r, fIsk3).toDouble() / 100;
        const double N = T - (d1 + d2 + d3);
        if ((v == 0 || v == b) && T > 0) {
            D1 += d1 + d2 + d3;
            V1 += N / 100 * v;
        } else if (v != 0 && T != 0 && v != b) {
            // The second rate is the first other rate met, even when its VAT nets to 0.
            if (k == 0) k = v;
            if (v != k) {
                u4Mesaj(QStringLiteral("ikiden fazla KDV uygulanamaz"), QStringLiteral("Uyarı"), 2);
                // Row r is record r + 1. The 0 is posted before the abort, so the next run counts
                // this line in the first group.
                h.setRecNo(r + 1);
                h.Edit();
                h.FieldByName(QStringLiteral("KDV")).setValue(0);
                h.Post();
                Abort();
            }
            D2 += d1 + d2 + d3;
            V2 += v * N / 100;
        }
    }

    // Discounts on the gross total.
    G = rnd(G);
    const double L = rnd(D1 + D2);
    const double fisk = bas("FISKONTO"), sisk = bas("SISKONTO");
    // FISKONTO is a percentage of the gross, not of what the line discounts leave. G = 1000, L =
    // 100, FISKONTO 5 and SISKONTO 20 give P = 50, A = 170 and S = 830.
    const double P = rnd(fisk * G / 100);
    const double A = rnd(sisk + P + L);
    const double S = rnd(G - A);

    // The VAT of each rate after the discounts, in proportion to the lines.
    if (G > 0) {
        const double bolen = G - (D1 + D2);
        // V1 * 100 / b is the net of the lines at rate b, so q1 is their share of the whole net.
        // Nets of 600 at 18 and 400 at 8 with a header discount of 100 give q1 = 0.6, and V1 falls
        // from 108 to 97.2; q2 = 0.4 takes V2 from 32 to 28.8.
        const double q1 = bolen != 0 ? (V1 * 100 / b) / bolen : 0;
        const double q2 = k > 0 && bolen != 0 ? (V2 * 100 / k) / bolen : 0;
        if (V1 != 0) V1 = rnd(V1 - b * (sisk + P) / 100 * q1);
        if (V2 != 0) V2 = rnd(V2 - k * (sisk + P) / 100 * q2);
    }

    // The header goes into edit only after the loop that can abort.
    if (!duzende(m)) m.Edit();

    // VAT withholding; what is left of the VAT is charged.
    const double tah = belgeKdvTevkifatYaz(m, V1);

    // A result of 0 or less leaves V1 charged in full. V2 is added whole in both cases.
    const double C = tah > 0 ? tah : V1;
    const double gentop = rnd(S + C + V2);

    // The totals into the header.
    yaz("ISKYUZDE", P);
    yaz("ARATUTAR", S);
    yaz("ISKTUTAR", A);
    yaz("SATISKTUT", L);
    yaz("KDVTOP", V1 + V2);
    yaz("TOPTUTAR", G);
    yaz("KKDV", k);
    yaz("FKDV", b);
    yaz("KDVTOP_1", V1);
    yaz("KDVTOP_2", V2);
    yaz("GENTOP", gentop);
    if (m.FieldByName(QStringLiteral("DOVKOD")).asString().trimmed() == session().DovizKodlari[0]) yaz("GENTOPC", gentop);
    // Must follow the write of GENTOP, which it reads.
    DovKodDegisti();
}

void FirsatHesap::DovKodDegisti()
{
    DataSet& m = m_firsat;
    if (!m.Active() || (m.IsEmpty() && !duzende(m))) return;
    const QString dov = m.FieldByName(QStringLiteral("DOVKOD")).asString().toUpper();
    const double gentop = m.FieldByName(QStringLiteral("GENTOP")).asFloat();
    double gentopc;
    if (dov == QLatin1String("E") || dov == QLatin1String("D")) {
        const double kur = m.FieldByName(dov == QLatin1String("E") ? QStringLiteral("EURODOVKUR") : QStringLiteral("USDDOVKUR"))
                               .asFloat();
        // GENTOP 3250 at a rate of 32.5 gives 100. Without a rate the total is copied unconverted.
        gentopc = kur != 0 ? rnd(gentop / kur) : gentop;
    } else if (dov == session().DovizKodlari[0].toUpper()) {
        gentopc = gentop;
    } else {
        return;
    }
    Field& f = m.FieldByName(QStringLiteral("GENTOPC"));
    if (duzende(m) && f.value() == QVariant(gentopc)) return;
    if (!duzende(m)) m.Edit();
    f.setValue(gentopc);
}

void FirsatHesap::SatirNetHesapla()
{
    belgeSatirNetHesapla(m_firsat, m_firsath);
}

void FirsatHesap::KurDegisti(const QString& KurAlani)
{
    DataSet& h = m_firsath;
    if (!h.Active()) return;
    if (duzende(h)) h.Post();
    const QString kod = session().DovizKodlari[KurAlani == QLatin1String("EURODOVKUR") ? 2 : 1];
    const int geri = h.RecNo();
    // The destructor puts the cursor back on every way out, also when a line or the totals abort.
    // The number is checked against the row count first.
    struct Geri {
        DataSet& h;
        int no;
        ~Geri()
        {
            if (no > 0 && no <= h.RecordCount()) h.setRecNo(no);
        }
    } geriAl{h, geri};
    const Field& fDov = h.FieldByName(QStringLiteral("DOVKOD"));
    for (int r = 0; r < h.RecordCount(); ++r)
        if (!kod.isEmpty() && h.rowValue(r, fDov).toString() == kod) {
            h.setRecNo(r + 1);
            SatirHesapla();
        }
    FirsatToplamHesapla();
}

} // namespace vx
