/*
 * Works out the money figures of a trade document from its lines and header. A first pass rounds
 * each line and gets its amount and own discounts; the expenses and document discounts are then
 * taken from the sums, and a second pass spreads the document discount over the lines and gathers
 * net amounts and VAT per currency. The passes are tied by satirIndirimleri, which is read by
 * position, so both must meet the lines in the same order. The header is written last, after the
 * steps on the lines that can abort.
 */
#include "stockdocs/fathesap.h"

#include "core/dataset/dataset.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/u4yazi.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vx {

namespace {

// Compared with the line amount in the line's own currency, before the exchange rate is applied.
constexpr double kTutarSiniri = 9999999999999.0;

// The line display stays frozen until the call ends, whichever way it ends.
class EkranDondur {
public:
    explicit EkranDondur(DataSet& d) : m_d(d) { m_d.DisableControls(); }
    ~EkranDondur() { m_d.EnableControls(); }
    // A copy would call EnableControls a second time for one DisableControls.
    EkranDondur(const EkranDondur&) = delete;
    EkranDondur& operator=(const EkranDondur&) = delete;

private:
    DataSet& m_d;
};

// A missing column counts as 0, which lets oku serve headers with different sets of columns.
double deger(const Field* f) { return f ? f->asFloat() : 0.0; }

void yaz(DataSet& d, const char* ad, double v)
{
    if (Field* f = d.FindField(QString::fromLatin1(ad))) f->setValue(v);
}

double oku(DataSet& d, const char* ad) { return deger(d.FindField(QString::fromLatin1(ad))); }

// A line value that changes puts the line into edit mode; an equal one leaves it alone, so a
// line whose figures stay is not posted again.
void degistir(DataSet& d, Field& f, double v)
{
    // A null is written even when v is 0, so a computed column does not stay empty.
    if (!f.isNull() && f.asFloat() == v) return;
    if (d.State() != DataSetState::Edit && d.State() != DataSetState::Insert) d.Edit();
    f.setValue(v);
}

// Closes what degistir may have opened; a line with no changed figure is not in edit and is left
// unposted.
void degistiyseKaydet(DataSet& d)
{
    if (d.State() == DataSetState::Edit || d.State() == DataSetState::Insert) d.Post();
}

bool sadeceSatirlar(const QString& kod)
{
    return kod == QLatin1String("01") || kod == QLatin1String("02") || kod == QLatin1String("05");
}

} // namespace

void duzenlemeyeAl(DataSet& d)
{
    if (d.State() != DataSetState::Edit && d.State() != DataSetState::Insert) d.Edit();
}

void BelgeToplamHesapla(DataSet& Header, DataSet& Lines, int VatRate, const QString& KindCode)
{
    const Session& s = session();
    const int td = s.TutarOndalik;
    // Rounds to the session's decimals for amounts; quantities and prices have decimals of their
    // own.
    auto R = [td](double x) { return u4Yuvarla(td, x); };

    // A line still being typed is posted first, so that the bookmark finds it.
    if (Lines.State() == DataSetState::Edit || Lines.State() == DataSetState::Insert) {
        // The record is brought up to date before Modified is asked. A line opened but not changed
        // is cancelled, so it is not posted for nothing.
        Lines.UpdateRecord();
        if (Lines.Modified()) Lines.Post();
        else Lines.Cancel();
    }
    // Taken after the open line is settled and before the passes move the cursor.
    const DataSet::Bookmark yer = Lines.GetBookmark();
    EkranDondur dondur(Lines);
    const bool masrafKdvli = u4ParamOku(QStringLiteral("MASRAFKDV")) == QLatin1String("E");

    // These references are fetched once and follow the cursor: in both loops they give the values
    // of the current line.
    Field& MIKTAR = Lines.FieldByName(QStringLiteral("MIKTAR"));
    Field& FIYAT = Lines.FieldByName(QStringLiteral("FIYAT"));
    Field* FIYATYEDPAR = Lines.FindField(QStringLiteral("FIYATYEDPAR"));
    Field& DOVKUR = Lines.FieldByName(QStringLiteral("DOVKUR"));
    Field& DOVKOD = Lines.FieldByName(QStringLiteral("DOVKOD"));
    Field& ISKONTO = Lines.FieldByName(QStringLiteral("ISKONTO"));
    Field& ISKONTO2 = Lines.FieldByName(QStringLiteral("ISKONTO2"));
    Field& ISKONTO3 = Lines.FieldByName(QStringLiteral("ISKONTO3"));
    Field& KDV = Lines.FieldByName(QStringLiteral("KDV"));
    Field& TUTAR = Lines.FieldByName(QStringLiteral("TUTAR"));
    Field& TUTARTL = Lines.FieldByName(QStringLiteral("TUTARTL"));
    Field& INDIRIM = Lines.FieldByName(QStringLiteral("INDIRIM"));
    Field& NETTUTAR = Lines.FieldByName(QStringLiteral("NETTUTAR"));
    Field& NETFIYAT = Lines.FieldByName(QStringLiteral("NETFIYAT"));
    Field& NETTUTARD = Lines.FieldByName(QStringLiteral("NETTUTARD"));
    Field& NETFIYATD = Lines.FieldByName(QStringLiteral("NETFIYATD"));
    Field& INDIRIMD = Lines.FieldByName(QStringLiteral("INDIRIMD"));

    // Pass 1: amounts and line discounts (kept apart until pass 2 adds the document's share).
    double brutTL = 0, satirIndirim = 0;
    std::vector<double> satirIndirimleri;
    // A negative record count would turn into a huge size_t, hence the lower bound of 0.
    satirIndirimleri.reserve(size_t(std::max(0, Lines.RecordCount())));
    for (Lines.First(); !Lines.Eof(); Lines.Next()) {
        // Quantity and price are rounded and written back before they are multiplied, so the
        // stored figures multiply out to the stored amount.
        const double miktar = u4Yuvarla(s.MiktarOndalik, MIKTAR.asFloat());
        degistir(Lines, MIKTAR, miktar);
        const double fiyat = u4Yuvarla(s.FiyatOndalik, FIYAT.asFloat());
        degistir(Lines, FIYAT, fiyat);
        double tutar = R(miktar * fiyat);
        if (FIYATYEDPAR) {
            const double yedpar = u4Yuvarla(s.FiyatOndalik, FIYATYEDPAR->asFloat());
            degistir(Lines, *FIYATYEDPAR, yedpar);
            // The second price is multiplied by the same quantity and added: quantity 2, FIYAT 10
            // and FIYATYEDPAR 1.5 give 20 + 3 = 23.
            tutar = R(tutar + R(miktar * yedpar));
        }
        if (tutar > kTutarSiniri) {
            duzenlemeyeAl(Lines);
            Abort(); // the line stays in edit
        }
        degistir(Lines, TUTAR, tutar);
        const double kur = DOVKUR.asFloat();
        // A rate of 0 means no conversion; without this case such a line would come to nothing in
        // local currency.
        const double tutarTL = kur != 0 ? R(tutar * kur) : R(tutar);
        degistir(Lines, TUTARTL, tutarTL);
        // Each discount applies to what the ones before it left: 1000 with 10, 5 and 2 percent
        // gives 100, 45 and 17.10, together 162.10.
        const double d1 = R(tutarTL * ISKONTO.asFloat() / 100);
        const double d2 = R(ISKONTO2.asFloat() * (tutarTL - d1) / 100);
        const double d3 = R(ISKONTO3.asFloat() * (tutarTL - d1 - d2) / 100);
        degistiyseKaydet(Lines);
        satirIndirimleri.push_back(d1 + d2 + d3);
        brutTL += tutarTL;
        satirIndirim += d1 + d2 + d3;
    }

    // Expenses and document discounts.
    std::array<double, 4> dovNet{}, dovBrut{}, dovKdv{};
    const double masraf = R(oku(Header, "MASRAF1") + oku(Header, "MASRAF2"));
    // Splits the expenses into net and VAT. With VatRate 20 and expenses of 120, MASRAFKDV "E"
    // gives 100 net and 20 VAT; otherwise the net is 120 and the VAT 24.
    double masrafNet, kdv1TL;
    if (masrafKdvli) {
        masrafNet = R(masraf / (VatRate / 100.0 + 1));
        kdv1TL = masraf - masrafNet;
    } else {
        masrafNet = masraf;
        kdv1TL = R(VatRate * masraf / 100);
    }
    // The expenses' VAT goes to slot 0, the local currency; in kdv1TL it joins the first VAT rate
    // met on the lines, whatever that rate is.
    dovKdv[0] = kdv1TL;
    // From here the gross includes the net expenses, so the document's percentage discounts apply
    // to them too.
    brutTL += masrafNet;
    const double matrah = brutTL - satirIndirim;
    // yuzde is an amount that grows step by step: on a base of 1000, FISKONTO 10 makes it 100 and
    // FISKONTO2 5 adds 5 percent of the remaining 900, giving 145.
    double yuzde = R(oku(Header, "FISKONTO") * matrah / 100);
    for (const char* ad : {"FISKONTO2", "FISKONTO3", "FISKONTO4", "FISKONTO5"})
        yuzde = R(yuzde + oku(Header, ad) * (matrah - yuzde) / 100);
    // The fixed discount comes after the percentages and does not change them, so it moves the
    // sub-total one for one.
    const double sabit = R(oku(Header, "SISKONTO"));
    const double fisIndirim = yuzde + sabit;
    const double toplamIndirim = satirIndirim + yuzde + sabit;
    const double araToplam = brutTL - toplamIndirim;

    // Pass 2: the document discount spread over the lines, net amounts, VAT.
    const int satirSayisi = Lines.RecordCount();
    double dagitilan = 0, kdv2TL = 0, oran1 = 0, oran2 = 0;
    int sira = 0;
    for (Lines.First(); !Lines.Eof(); Lines.Next()) {
        ++sira;
        double a = 0, b = 0;
        const double tutarTL = TUTARTL.asFloat();
        const double satirInd = size_t(sira - 1) < satirIndirimleri.size() ? satirIndirimleri[size_t(sira - 1)] : 0.0;
        // The line's share follows its amount after its own discounts. A base of 0 gives no share,
        // which also avoids the division.
        const double pay = matrah != 0 ? R(fisIndirim * (tutarTL - satirInd) / matrah) : 0;
        dagitilan += pay;
        double indirim = satirInd + pay;
        // The last line takes what the shares left over. A discount of 10 on three lines of 100
        // gives 3.33 each, and the last becomes 3.34. The part of the discount that falls on the
        // expenses ends up here as well.
        if (sira == satirSayisi) indirim += fisIndirim - dagitilan;
        degistir(Lines, INDIRIM, indirim);
        const double miktar = MIKTAR.asFloat();
        const double net = tutarTL - indirim;
        degistir(Lines, NETTUTAR, net);
        // With quantity 0 the net amount itself serves as unit price, here and in the currency
        // figures below.
        const double netFiyat = miktar != 0 ? R(net / miktar) : R(net);
        degistir(Lines, NETFIYAT, netFiyat);
        const double kur = DOVKUR.asFloat();
        double netD;
        if (kur != 0 && kur != 1) {
            const double tutar = TUTAR.asFloat();
            // The local discount is carried into the line's currency as a percentage. TUTAR 100 at
            // rate 30 is 3000; a discount of 300 is 10 percent, so netD is 90 and INDIRIMD 10. A
            // local amount of 0 counts as fully discounted.
            const double oran = tutarTL != 0 ? indirim * 100 / tutarTL : 100;
            netD = R(tutar * (100 - oran) / 100);
            degistir(Lines, NETTUTARD, netD);
            degistir(Lines, NETFIYATD, miktar != 0 ? R(netD / miktar) : R(netD));
            degistir(Lines, INDIRIMD, R(tutar - netD));
        } else {
            netD = net;
            degistir(Lines, NETFIYATD, netFiyat);
            degistir(Lines, NETTUTARD, net);
            degistir(Lines, INDIRIMD, indirim);
        }
        // Slot of the line's currency among the session's four codes. With -1 the line still
        // counts in the local totals but in none of the per-currency ones.
        int yuva = -1;
        const QString dovkod = DOVKOD.asString();
        for (int i = 0; i < 4 && yuva < 0; ++i)
            if (s.DovizKodlari[i] == dovkod) yuva = i;
        if (yuva >= 0) {
            dovNet[yuva] += netD;
            dovBrut[yuva] += TUTAR.asFloat();
        }
        const double oran = KDV.asFloat();
        if (oran != 0) {
            // The two rates take their places in the order met, and 0 marks a free place. Lines at
            // 20, 10 and 20 set oran1 to 20 and oran2 to 10, and the third adds to the first; a
            // line at 0 takes no place.
            if (oran == oran1 || (oran1 == 0 && oran != oran2)) {
                oran1 = oran;
                kdv1TL += net * oran / 100;
                a = netD * oran / 100;
            } else if (oran == oran2 || oran2 == 0) {
                oran2 = oran;
                kdv2TL += net * oran / 100;
                b = netD * oran / 100;
            } else {
                u4Uyari(QStringLiteral("İkiden fazla KDV uygulanamaz"));
                duzenlemeyeAl(Lines);
                // The line is posted with its rate cleared, so the next calculation no longer
                // meets a third rate on it. Lines already passed keep their new figures.
                KDV.setValue(0);
                Lines.Post();
                Abort(); // the cursor stays on this line
            }
        }
        if (yuva >= 0) dovKdv[yuva] += a + b;
        degistiyseKaydet(Lines);
    }

    if (!sadeceSatirlar(KindCode)) {
        duzenlemeyeAl(Header);
        const double kdvFark = oku(Header, "KDVFARK");
        // KDVFARK corrects the first rate's VAT and, below, the local currency's slot by the same
        // amount, so the two stay in step.
        kdv1TL = R(kdvFark + kdv1TL);
        kdv2TL = R(kdv2TL);
        double kdvToplam = R(kdv1TL + kdv2TL);
        dovKdv[0] = R(kdvFark + dovKdv[0]);
        for (int i = 1; i < 4; ++i) dovKdv[i] = R(dovKdv[i]);

        const double payda = oku(Header, "TAHKDVPAYDA");
        double tevPay = 0, tevPayda = 0, tevTutar = 0, tahTutar = 0;
        if (payda != 0) {
            tevPayda = payda;
            // Splits the VAT by the header's fraction: with VAT 200, TAHKDVPAY 3 and TAHKDVPAYDA
            // 10, tevPay is 7, tevTutar 140 and tahTutar 60.
            tevPay = payda - oku(Header, "TAHKDVPAY");
            tevTutar = R(tevPay / tevPayda * kdvToplam);
            tahTutar = R(kdvToplam - tevTutar);
        }
        // In that example KDVTOP and GENTOP go on with 60, while KDVTOP_1 and KDVTOP_2 keep the
        // VAT from before the split. With no fraction given the total stays whole.
        if (tahTutar > 0) kdvToplam = tahTutar;
        yaz(Header, "TEVKDVPAY", tevPay);
        yaz(Header, "TEVKDVPAYDA", tevPayda);
        yaz(Header, "TEVKDVTUTAR", tevTutar);
        yaz(Header, "TAHKDVTUTAR", tahTutar);

        const double genTop = R(araToplam + kdvToplam);
        std::array<double, 4> dovGenTop{};
        for (int i = 0; i < 4; ++i) dovGenTop[i] = R(dovNet[i] + dovKdv[i]);

        static const char* const kTopTutar[] = {"TOPTUTAR1", "TOPTUTAR2", "TOPTUTAR3", "TOPTUTAR4"};
        static const char* const kIskTutar[] = {"ISKTUTAR1", "ISKTUTAR2", "ISKTUTAR3", "ISKTUTAR4"};
        static const char* const kAraTutar[] = {"ARATUTAR1", "ARATUTAR2", "ARATUTAR3", "ARATUTAR4"};
        static const char* const kKdv[] = {"KDV1", "KDV2", "KDV3", "KDV4"};
        static const char* const kGenTop[] = {"GENTOP1", "GENTOP2", "GENTOP3", "GENTOP4"};
        yaz(Header, "TOPTUTAR", brutTL);
        yaz(Header, "SATISKTUT", satirIndirim);
        yaz(Header, "ISKYUZDE", yuzde);
        yaz(Header, "ISKTUTAR", toplamIndirim);
        yaz(Header, "ARATUTAR", araToplam);
        for (int i = 0; i < 4; ++i) {
            yaz(Header, kTopTutar[i], dovBrut[i]);
            // The discount per currency is not summed on its own; it is gross less net of the
            // slot.
            yaz(Header, kIskTutar[i], dovBrut[i] - dovNet[i]);
            yaz(Header, kAraTutar[i], dovNet[i]);
            yaz(Header, kKdv[i], dovKdv[i]);
            yaz(Header, kGenTop[i], dovGenTop[i]);
        }
        yaz(Header, "FKDV", oran1);
        yaz(Header, "KKDV", oran2);
        yaz(Header, "KDVTOP", kdvToplam);
        yaz(Header, "KDVTOP_1", kdv1TL);
        yaz(Header, "KDVTOP_2", kdv2TL);
        yaz(Header, "GENTOP", genTop);
        // The document's own currency: the local one takes GENTOP, a foreign one of the
        // four its own slot; any other currency keeps what GENTOPC held.
        if (Field* f = Header.FindField(QStringLiteral("DOVKOD"))) {
            const QString dov = f->asString().trimmed();
            if (dov == s.DovizKodlari[0]) {
                yaz(Header, "GENTOPC", genTop);
            } else {
                for (int i = 1; i < 4; ++i)
                    if (!dov.isEmpty() && dov == s.DovizKodlari[i].trimmed()) {
                        yaz(Header, "GENTOPC", dovGenTop[i]);
                        break;
                    }
            }
        }
    }

    // A row that cannot be found again leaves the cursor where it is.
    if (yer.isValid()) Lines.GotoBookmark(yer);
}

void AraToplamDegistir(DataSet& Header, DataSet& Lines, double Fark, int VatRate, const QString& KindCode)
{
    duzenlemeyeAl(Header);
    Field& sis = Header.FieldByName(QStringLiteral("SISKONTO"));
    // A sub-total of 1000 that should be 950 comes with Fark 50, so a SISKONTO of 20 becomes 70; a
    // negative Fark raises the sub-total.
    sis.setValue(sis.asFloat() + Fark);
    BelgeToplamHesapla(Header, Lines, VatRate, KindCode);
}

} // namespace vx
