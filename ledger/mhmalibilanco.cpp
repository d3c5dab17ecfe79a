/*
 * Computes financial statements from template lines and ledger sums and prepares them for the
 * report engine. A run loads the template header, reads the template lines of each side, works out
 * which accounts and time windows they need and sums the ledger for both sides together. Each side
 * then passes through five steps that fill one shared row set: account amounts, group totals,
 * subtotals, grand totals, formulas. Later steps read what earlier ones wrote, so their order
 * matters. The finished rows are copied into data sets, which the print request hands over by
 * pointer.
 */
#include "ledger/mhmalibilanco.h"

#include "core/db/query.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "ledger/kodtoplam.h"

#include <QSet>
#include <QWidget>

#include <cmath>
#include <limits>

namespace vx {

namespace {

// These texts are compared both with the character of a line and with its amount kind, so both
// uses depend on the exact spelling stored in the template.
const QString kBorc = QStringLiteral("Borç");
const QString kAlacak = QStringLiteral("Alacak");

// Zero to the cent counts as no amount.
std::optional<double> tutar(double v)
{
    // Callers treat an empty result as "leave the row alone", so a zero never reaches a column or
    // BAKIYE.
    if (sifirTutar(v)) return std::nullopt;
    return v;
}

QString satirAdi(const MaliTabloSatiri& s)
{
    return QStringLiteral("%1. satır (%2)").arg(s.SIRA).arg(s.ACIKLAMA.trimmed());
}

// Does not return, which the callers rely on: after it they read an optional, or go on, as if the
// failing case were gone.
[[noreturn]] void durdur(const MaliTabloSatiri& s, const QString& neden)
{
    u4Uyari(satirAdi(s) + QStringLiteral(": ") + neden);
    Abort();
}

// Debit minus credit for "Borç", credit minus debit for "Alacak"; none for any other character.
std::optional<double> karakterle(const QString& karakter, double borc, double alacak)
{
    const QString k = karakter.trimmed();
    // With debit 800 and credit 500, "Borç" gives 300 and "Alacak" gives -300.
    if (k == kBorc) return borc - alacak;
    if (k == kAlacak) return alacak - borc;
    return std::nullopt;
}

// The amount goes into BAKIYE and the column GOSTERIM names, when it is not zero.
void tutarYaz(MaliSatir& r, const QString& gosterim, double v)
{
    // A zero leaves the row as it was; it does not clear an amount written before.
    const std::optional<double> t = tutar(v);
    if (!t) return;
    r.BAKIYE = t;
    // BAKIYE is already set here, so a line whose GOSTERIM names no column prints no amount in D1
    // to D3 but still counts in totals and can be referenced by formulas.
    const QString g = gosterim.trimmed();
    if (g == QStringLiteral("1.Sütun")) r.D1 = t;
    else if (g == QStringLiteral("2.Sütun")) r.D2 = t;
    else if (g == QStringLiteral("3.Sütun")) r.D3 = t;
}

// Finds the row of a template line by SIRA, the first one if several share it. The pointer goes
// into the vector, so it holds only until rows are added; the steps that use it add none.
MaliSatir* kayit(MaliSatirlar& set, int sira)
{
    for (MaliSatir& r : set)
        if (r.SIRA == sira) return &r;
    return nullptr;
}

// The signed amount of a line by its ISLEMTURU: "Çıkarılacak" subtracts, anything but
// "Eklenecek" counts nothing.
double isaretli(const MaliSatir& r)
{
    // BAKIYE is read without a check, so the caller must make sure it is set.
    const QString islem = r.ISLEMTURU.trimmed();
    if (islem == QLatin1String("Eklenecek")) return *r.BAKIYE;
    if (islem == QStringLiteral("Çıkarılacak")) return -*r.BAKIYE;
    return 0;
}

// The signed sum of the leaves strictly between `sonra` and `once` (open ends when not given).
double yapraklarinToplami(const MaliSatirlar& set, std::optional<int> sonra, std::optional<int> once)
{
    // Relies on the "X" marks in ALT, which mhMaliAraToplamlar sets. Counting leaves only keeps an
    // amount from being added again through the group row above it.
    double toplam = 0;
    for (const MaliSatir& r : set) {
        if (r.ALT != QLatin1String("X") || !r.BAKIYE) continue;
        // Both bounds are excluded, so a subtotal never counts its own row: with subtotals at SIRA
        // 4 and 8, the second one sums rows 5 to 7.
        if ((once && r.SIRA >= *once) || (sonra && r.SIRA <= *sonra)) continue;
        toplam += isaretli(r);
    }
    return toplam;
}

// The amount as the formula text holds it: "." for the fraction, no grouping, a negative one
// in parentheses; an amount without a fraction is written whole.
QString formulSayisi(double v)
{
    // Ten decimals are written and the trailing zeros cut: 1250.5 becomes "1250.5", 300 becomes
    // "300" and -300 becomes "(-300)". Since 300 loses its point, the formula reader takes it as a
    // whole number, which decides how it divides.
    QString s = QString::number(v, 'f', 10);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A tiny negative value rounds to "-0" after the cut; it is written as a plain zero without
    // parentheses.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return v < 0 && s != QLatin1String("0") ? QStringLiteral("(") + s + QStringLiteral(")") : s;
}

// A value of the formula: whole while every part of it is whole.
struct Deger {
    // Selects the member that holds the value: `i` when true, `d` when false. sayi() gives either
    // one as a double.
    bool tam = true;
    long long i = 0;
    double d = 0;
    double sayi() const { return tam ? double(i) : d; }
};

// Recursive descent reader for arithmetic: toplam() handles + and -, carpim() handles * and /,
// birim() handles signs, parentheses and numbers. Each level calls the next tighter one, which
// gives the usual precedence, and the loops make equal operators group from the left: 10-4-3 is 3.
// Errors leave as MaliFormulHatasi.
class FormulOkuyucu {
public:
    explicit FormulOkuyucu(const QString& s) : m_s(s) {}

    // Reads one whole expression. Text left over after it is an error, so "1 2" or "3)" fails
    // instead of giving the value of its first part.
    double hesapla()
    {
        bosluk();
        if (m_p >= m_s.size()) hata(QStringLiteral("formül boş"));
        const Deger v = toplam();
        bosluk();
        if (m_p < m_s.size()) hata(QStringLiteral("formül çözülemedi"));
        return v.sayi();
    }

private:
    [[noreturn]] static void hata(const QString& neden) { throw MaliFormulHatasi{neden}; }

    void bosluk()
    {
        while (m_p < m_s.size() && m_s.at(m_p) == u' ') ++m_p;
    }
    // Skips blanks and consumes the next character only if it is `c`; otherwise the position stays
    // on that character, so the caller can try another one.
    bool al(QChar c)
    {
        bosluk();
        if (m_p < m_s.size() && m_s.at(m_p) == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    // Works in whole numbers while both sides are whole, so 7/2 gives 3 but 7.0/2 gives 3.5. The
    // result of a whole division stays whole, which makes 7/2*2 equal 6.
    static Deger islem(QChar op, const Deger& a, const Deger& b)
    {
        // Checked before either branch, as a whole division by zero would be undefined behaviour.
        if (op == u'/' && b.sayi() == 0) hata(QStringLiteral("sıfıra bölme"));
        if (a.tam && b.tam) {
            long long r = 0;
            bool tasti = false;
            switch (op.unicode()) {
            case '+': tasti = __builtin_add_overflow(a.i, b.i, &r); break;
            case '-': tasti = __builtin_sub_overflow(a.i, b.i, &r); break;
            case '*': tasti = __builtin_mul_overflow(a.i, b.i, &r); break;
            default:
                // The one whole division whose result does not fit; it is flagged as an overflow
                // instead of being carried out.
                if (a.i == std::numeric_limits<long long>::min() && b.i == -1) tasti = true;
                else r = a.i / b.i; // truncates toward zero, as the server's whole numbers do
            }
            if (!tasti) return {true, r, 0};
        }
        // Reached when one side has a fraction or the whole result overflowed. The overflow case
        // is computed again as a double, so it loses precision rather than wrapping around.
        const double x = a.sayi(), y = b.sayi();
        double r = 0;
        switch (op.unicode()) {
        case '+': r = x + y; break;
        case '-': r = x - y; break;
        case '*': r = x * y; break;
        default: r = x / y;
        }
        return {false, 0, r};
    }

    Deger toplam()
    {
        Deger v = carpim();
        for (;;) {
            if (al(u'+')) v = islem(u'+', v, carpim());
            else if (al(u'-')) v = islem(u'-', v, carpim());
            else return v;
        }
    }
    Deger carpim()
    {
        Deger v = birim();
        for (;;) {
            if (al(u'*')) v = islem(u'*', v, birim());
            else if (al(u'/')) v = islem(u'/', v, birim());
            else return v;
        }
    }
    Deger birim()
    {
        // A leading minus is computed as zero minus the operand, so -3 stays whole. It binds to
        // the next unit only: in -2*3 the -2 is built first and then multiplied. Calling itself
        // allows repeated signs, as in 5--3.
        if (al(u'-')) return islem(u'-', Deger{}, birim());
        if (al(u'+')) return birim();
        if (al(u'(')) {
            const Deger v = toplam();
            if (!al(u')')) hata(QStringLiteral("kapanmayan parantez"));
            return v;
        }
        bosluk();
        // Takes digits with at most one point; a second point ends the number and the remaining
        // text then fails in the callers.
        const qsizetype bas = m_p;
        bool nokta = false;
        while (m_p < m_s.size() && (m_s.at(m_p).isDigit() || (m_s.at(m_p) == u'.' && !nokta))) {
            if (m_s.at(m_p) == u'.') nokta = true;
            ++m_p;
        }
        const QString sayi = m_s.mid(bas, m_p - bas);
        if (sayi.isEmpty() || sayi == QLatin1String(".")) hata(QStringLiteral("formül çözülemedi"));
        bool ok = false;
        if (!nokta) {
            // A whole number too long for 64 bits fails here and falls through to be read as a
            // double.
            const long long i = sayi.toLongLong(&ok);
            if (ok) return {true, i, 0};
        }
        const double d = sayi.toDouble(&ok);
        if (!ok) hata(QStringLiteral("formül çözülemedi"));
        return {false, 0, d};
    }

    // Held by reference, so the text must outlive the reader.
    const QString& m_s;
    qsizetype m_p = 0;
};

} // namespace

// Builds one select with a conditional sum for each window and side asked for, then adds the
// posting accounts up under their main account. Fields of windows not asked for stay zero, so the
// mask must cover whatever the amount routines will read.
MaliTutarlar MaliTutarlar::oku(Database& db, const QDate& bas, const QDate& bit, const QStringList* anaHesaplar,
                               unsigned pencereler)
{
    MaliTutarlar t;
    t.bas = bas;
    t.bit = bit;
    // Without a window there is nothing to sum; the result carries only its dates and no query
    // runs.
    if (!pencereler) return t;
    // The end is exclusive, so entries with a time of day on the last day still count if TARIH2 is
    // the day after.
    const QString donem = QStringLiteral("H.TARIH >= :TARIH1 and H.TARIH < :TARIH2");
    const QString once = QStringLiteral("H.TARIH < :TARIH1"), son = QStringLiteral("H.TARIH < :TARIH2");
    const QString acilis = QStringLiteral("H.FISTURU = :ACILIS");
    // Ties one sum to its window, its SQL condition, its ledger column and the field it fills. The
    // conditions are pointed to, so the strings above must live as long as the table.
    struct Toplam {
        unsigned pencere;
        const QString* kosul;
        const char* sutun;
        double MaliHesapToplami::*alan;
    };
    const Toplam toplamlar[] = {
        {Donem, &donem, "BORCTL", &MaliHesapToplami::donemBorc},   {Donem, &donem, "ALACAKTL", &MaliHesapToplami::donemAlacak},
        {Once, &once, "BORCTL", &MaliHesapToplami::onceBorc},      {Once, &once, "ALACAKTL", &MaliHesapToplami::onceAlacak},
        {Son, &son, "BORCTL", &MaliHesapToplami::sonBorc},         {Son, &son, "ALACAKTL", &MaliHesapToplami::sonAlacak},
        {Acilis, &acilis, "BORCTL", &MaliHesapToplami::acilisBorc}, {Acilis, &acilis, "ALACAKTL", &MaliHesapToplami::acilisAlacak},
    };
    // One pass over the lines of the windows asked for, from the chart
    // (whose ANAHESAPKODU the level view shows) to the lines of its posting accounts.
    QStringList sutunlar;
    // Filled in step with the select columns; the reading loop matches the two by position, so
    // both must be extended together.
    std::vector<double MaliHesapToplami::*> alanlar;
    for (const Toplam& x : toplamlar) {
        if (!(pencereler & x.pencere)) continue;
        // The period alone is the statement's condition already: a plain sum.
        sutunlar << (pencereler == Donem ? QStringLiteral("sum(COALESCE(H.%1,0))").arg(QLatin1String(x.sutun))
                                         : QStringLiteral("sum(case when %1 then COALESCE(H.%2,0) else 0 end)")
                                               .arg(*x.kosul, QLatin1String(x.sutun)));
        alanlar.push_back(x.alan);
    }
    // The lines read: up to the end covers the period and what lies before it.
    QStringList hangi;
    // The period and the lines before it join up without a gap, so the single condition "before
    // TARIH2" reads both. The case expressions in the sums then split them.
    const bool onceVeDonem = (pencereler & Once) && (pencereler & Donem);
    if ((pencereler & Son) || onceVeDonem) hangi << son;
    else if (pencereler & Once) hangi << once;
    else if (pencereler & Donem) hangi << QStringLiteral("(") + donem + u')';
    // Added with "or" because opening vouchers are picked by type and not by date, so they may lie
    // outside the dates read.
    if (pencereler & Acilis) hangi << acilis;
    const QString secim = QStringLiteral("select P.ANAHESAPKODU as ANA, ") + sutunlar.join(QStringLiteral(", ")) +
                          QStringLiteral(" from MHHESAPPLAN P join MHFISH H on H.HESAPKODU = P.HESAPKODU where (") +
                          hangi.join(QStringLiteral(" or ")) + u')';
    // Runs the select for one part of the account list, or for all accounts when no list was
    // given. Results are added into t.hesaplar, so calls build on each other.
    const auto oku = [&](const QStringList& hesaplar) {
        QString sql = secim;
        Params p = tarihAraligi(bas, bit);
        if (pencereler & Acilis) p.push_back({QStringLiteral("ACILIS"), QStringLiteral("51")});
        if (anaHesaplar) {
            QStringList adlar;
            // Each code gets its own numbered parameter, :A0, :A1 and so on, so codes are bound
            // and not pasted into the SQL text.
            for (int i = 0; i < hesaplar.size(); ++i) {
                adlar << QStringLiteral(":A%1").arg(i);
                p.push_back({QStringLiteral("A%1").arg(i), hesaplar[i]});
            }
            sql += QStringLiteral(" and P.ANAHESAPKODU in (%1)").arg(adlar.join(u','));
        }
        // By posting account, in the chart's key order that the join walks (no sort on SQLite);
        // the main accounts add up below.
        sql += QStringLiteral(" group by P.HESAPKODU, P.ANAHESAPKODU");
        Query q(db, sql);
        q.bind(p);
        q.exec();
        while (q.next()) {
            // Several posting accounts share a main account, hence the += below; a new key starts
            // from zeros. The key is trimmed and upper-cased just as hesap() and aralik() do
            // before they look it up.
            MaliHesapToplami& h = t.hesaplar[q.value(0).toString().trimmed().toUpper()];
            for (size_t i = 0; i < alanlar.size(); ++i) h.*alanlar[i] += q.value(int(i) + 1).toDouble();
        }
    };
    // A null list means every account, while an empty list runs no query at all and leaves all
    // sums at zero.
    if (!anaHesaplar) {
        oku({});
        return t;
    }
    // A template's accounts make one statement; a very long list goes in parts.
    constexpr int kParca = 500;
    // Each account should be in the list once: one that stood in two parts would be read twice and
    // its sums doubled.
    for (int i = 0; i < anaHesaplar->size(); i += kParca) oku(anaHesaplar->mid(i, kParca));
    return t;
}

MaliHesapToplami MaliTutarlar::aralik(const QString& ilk, const QString& son) const
{
    // Bounds are compared as text and not as numbers, so "12" lies between "100" and "200". A
    // first bound greater than the last gives zeros.
    const QString a = ilk.trimmed().toUpper(), b = son.trimmed().toUpper();
    if (b.isEmpty()) return hesap(a);
    MaliHesapToplami out;
    for (auto it = hesaplar.cbegin(); it != hesaplar.cend(); ++it) {
        if (it.key() < a || it.key() > b) continue;
        const MaliHesapToplami& h = it.value();
        out.donemBorc += h.donemBorc;
        out.donemAlacak += h.donemAlacak;
        out.onceBorc += h.onceBorc;
        out.onceAlacak += h.onceAlacak;
        out.sonBorc += h.sonBorc;
        out.sonAlacak += h.sonAlacak;
        out.acilisBorc += h.acilisBorc;
        out.acilisAlacak += h.acilisAlacak;
    }
    return out;
}

// Decides whether the ledger is read for all accounts: the codes inside a range are not known from
// the template, so no list can be built for them.
bool mhMaliAralikVar(const std::vector<MaliTabloSatiri>& Satirlar)
{
    for (const MaliTabloSatiri& s : Satirlar)
        if (s.SATIRTURU.trimmed() == QLatin1String("Hesap") && !s.HESAPKODU1.trimmed().isEmpty() &&
            !s.HESAPKODU2.trimmed().isEmpty())
            return true;
    return false;
}

// Must ask for the same windows that mhMaliSatirlariHesapla later reads; a window left out here
// would show up there as a zero amount and not as an error.
unsigned mhMaliPencereler(const std::vector<MaliTabloSatiri>& Satirlar, const QDate& bas)
{
    // The opening balance comes from opening vouchers in January and from the lines before the
    // start in other months. For a March start, lines with "Dönem Başı Bakiye" and "Bakiye"
    // together give Once and Donem, that is 3.
    const unsigned basi = bas.month() == 1 ? MaliTutarlar::Acilis : MaliTutarlar::Once;
    unsigned out = 0;
    for (const MaliTabloSatiri& s : Satirlar) {
        // Lines of other types take their amounts from the rows, so they need no window.
        if (s.SATIRTURU.trimmed() != QLatin1String("Hesap") || s.HESAPKODU1.trimmed().isEmpty()) continue;
        const QString tur = s.TUTARTURU.trimmed();
        if (tur == QStringLiteral("Dönem Başı Bakiye")) out |= basi;
        else if (tur == QStringLiteral("Dönem Sonu Bakiye")) out |= MaliTutarlar::Son;
        else if (tur == QStringLiteral("Dönem İçi Borç")) out |= basi | MaliTutarlar::Son;
        else out |= MaliTutarlar::Donem;
    }
    return out;
}

// Keeps the first spelling of each code and compares without regard to case. Only HESAPKODU1 is
// collected, so the list does not cover account ranges.
QStringList mhMaliAnaHesaplar(const std::vector<MaliTabloSatiri>& Satirlar)
{
    QStringList out;
    QSet<QString> gorulen;
    for (const MaliTabloSatiri& s : Satirlar) {
        const QString k = s.HESAPKODU1.trimmed();
        if (s.SATIRTURU.trimmed() != QLatin1String("Hesap") || k.isEmpty() || gorulen.contains(k.toUpper())) continue;
        gorulen.insert(k.toUpper());
        out << k;
    }
    return out;
}

std::optional<double> mhMaliTutarOku(const MaliTutarlar& t, const QString& AnaHesap, const QString& Karakter,
                                     const QString& TutarTuru,
                                     const QString& AnaHesap2)
{
    const MaliHesapToplami h = t.aralik(AnaHesap, AnaHesap2);
    const QString tur = TutarTuru.trimmed();
    // Only this kind depends on the character of the line, so only it can return no value. The two
    // fixed balances below may turn negative: debit 300 and credit 500 give -200 for "Borç
    // Bakiyesi".
    if (tur == QLatin1String("Bakiye")) return karakterle(Karakter, h.donemBorc, h.donemAlacak);
    if (tur == kBorc) return h.donemBorc;
    if (tur == kAlacak) return h.donemAlacak;
    if (tur == QStringLiteral("Borç Bakiyesi")) return h.donemBorc - h.donemAlacak;
    if (tur == QLatin1String("Alacak Bakiyesi")) return h.donemAlacak - h.donemBorc;
    // An unknown kind counts as zero, which does not stop the statement as a missing character
    // does.
    return 0.0;
}

std::optional<double> mhMaliDonemBasiBakiye(const MaliTutarlar& t, const QString& AnaHesap, const QString& Karakter,
                                     const QString& AnaHesap2)
{
    const MaliHesapToplami h = t.aralik(AnaHesap, AnaHesap2);
    // The choice by month must agree with mhMaliPencereler, which decides which of the two windows
    // was read.
    if (t.bas.month() == 1) return karakterle(Karakter, h.acilisBorc, h.acilisAlacak);
    return karakterle(Karakter, h.onceBorc, h.onceAlacak);
}

std::optional<double> mhMaliDonemSonuBakiye(const MaliTutarlar& t, const QString& AnaHesap, const QString& Karakter,
                                     const QString& AnaHesap2)
{
    const MaliHesapToplami h = t.aralik(AnaHesap, AnaHesap2);
    return karakterle(Karakter, h.sonBorc, h.sonAlacak);
}

// Appends one row for each template line, in template order, and fills the amounts of account
// lines. Group, total and formula lines get rows without an amount, which the later steps look up
// by SIRA.
void mhMaliSatirlariHesapla(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set, const MaliTutarlar& t,
                            int RaporSeviyesi)
{
    for (const MaliTabloSatiri& s : Satirlar) {
        MaliSatir r;
        r.ACIKLAMA = s.ACIKLAMA;
        r.RAPORKODU = s.RAPORKODU;
        r.SIRA = s.SIRA;
        r.ISLEMTURU = s.ISLEMTURU;
        // The report level only sets this flag; rows below the level are still calculated and
        // still count in the totals.
        r.RAPGOSTER = RaporSeviyesi >= u4NoktaSay(s.RAPORKODU) ? 1 : 0;
        const QString hesap = s.HESAPKODU1.trimmed(), hesap2 = s.HESAPKODU2.trimmed();
        if (s.SATIRTURU.trimmed() == QLatin1String("Hesap") && !hesap.isEmpty()) {
            const QString tur = s.TUTARTURU.trimmed();
            // Starts at zero, so an amount kind not listed below gives an empty amount; only a
            // missing value leads to the abort.
            std::optional<double> v = 0.0;
            if (tur == QLatin1String("Bakiye") || tur == kBorc || tur == kAlacak || tur == QStringLiteral("Borç Bakiyesi") ||
                tur == QLatin1String("Alacak Bakiyesi")) {
                v = mhMaliTutarOku(t, hesap, s.HESKARAKTER, tur, hesap2);
            } else if (tur == QStringLiteral("Dönem Başı Bakiye")) {
                v = mhMaliDonemBasiBakiye(t, hesap, s.HESKARAKTER, hesap2);
            } else if (tur == QStringLiteral("Dönem Sonu Bakiye")) {
                v = mhMaliDonemSonuBakiye(t, hesap, s.HESKARAKTER, hesap2);
            } else if (tur == QStringLiteral("Dönem İçi Borç")) {
                // The debits of the period: those up to its end less those of its opening balance
                // (a balance's growth would miss what went out, purchases of goods sold among them).
                if (karakterle(s.HESKARAKTER, 0, 0)) {
                    const MaliHesapToplami h = t.aralik(hesap, hesap2);
                    const double basi = t.bas.month() == 1 ? h.acilisBorc : h.onceBorc;
                    // For a March start with 900 debited up to the end and 250 before the period,
                    // the result is 650. A negative difference is raised to zero.
                    v = std::max(0.0, h.sonBorc - basi);
                } else {
                    v = std::nullopt;
                }
            }
            if (!v)
                durdur(s, QStringLiteral("\"%1\" tutarı için Hesap Karakteri \"Borç\" ya da \"Alacak\" olmalıdır.").arg(tur));
            tutarYaz(r, s.GOSTERIM, *v);
        }
        Set.push_back(std::move(r));
    }
}

// Gives each "Grup" line the signed sum of the rows whose code continues its own. Rows count with
// the amount they hold at that moment: when "1" comes before "1.1" and "1.1.1", group "1" finds
// "1.1" still empty and takes only "1.1.1".
void mhMaliGrupToplamlari(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set)
{
    for (const MaliTabloSatiri& s : Satirlar) {
        if (s.SATIRTURU.trimmed() != QLatin1String("Grup")) continue;
        // The closing dot keeps "1" from taking in "10" or "12.4".
        const QString onek = s.RAPORKODU.trimmed() + u'.';
        double toplam = 0;
        for (const MaliSatir& r : Set)
            if (r.SIRA != s.SIRA && r.BAKIYE && r.RAPORKODU.trimmed().startsWith(onek, Qt::CaseSensitive))
                toplam += isaretli(r);
        if (MaliSatir* g = kayit(Set, s.SIRA)) tutarYaz(*g, s.GOSTERIM, toplam);
    }
}

// Marks the leaves first and then sums them by section. The marks stay in ALT and
// mhMaliGenelToplamlar uses them, so this step has to run before that one, even for a template
// without subtotals.
void mhMaliAraToplamlar(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set)
{
    // A leaf is a coded line no other line's code continues ("1.3" continues "1", not "3").
    QStringList kodlar;
    // Codes come from the template lines and are trimmed like the row codes, so stray blanks
    // cannot hide a parent.
    for (const MaliTabloSatiri& s : Satirlar) kodlar << s.RAPORKODU.trimmed();
    for (MaliSatir& r : Set) {
        const QString kod = r.RAPORKODU.trimmed();
        bool yaprak = !kod.isEmpty();
        const QString onek = kod + u'.';
        for (const QString& diger : kodlar)
            if (yaprak && diger.startsWith(onek, Qt::CaseSensitive)) yaprak = false;
        r.ALT = yaprak ? QStringLiteral("X") : QString();
    }
    // Each subtotal sums its own section: the leaves since the subtotal before it.
    std::optional<int> onceki;
    for (const MaliTabloSatiri& s : Satirlar) {
        if (s.SATIRTURU.trimmed() != QLatin1String("Ara Toplam")) continue;
        const double toplam = yapraklarinToplami(Set, onceki, s.SIRA);
        if (MaliSatir* r = kayit(Set, s.SIRA)) tutarYaz(*r, s.GOSTERIM, toplam);
        // Moves on even when the subtotal was zero and wrote nothing, so the next section starts
        // after this line in any case. This needs the lines in SIRA order.
        onceki = s.SIRA;
    }
}

void mhMaliGenelToplamlar(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set)
{
    for (const MaliTabloSatiri& s : Satirlar) {
        if (s.SATIRTURU.trimmed() != QLatin1String("Genel Toplam")) continue;
        // Open at both ends: a grand total covers the leaves of the whole side, including those
        // placed after it.
        const double toplam = yapraklarinToplami(Set, std::nullopt, std::nullopt);
        if (MaliSatir* r = kayit(Set, s.SIRA)) tutarYaz(*r, s.GOSTERIM, toplam);
    }
}

// Replaces references by text before any arithmetic: with 500 on "1.1" and -300 on "2",
// "[1.1]-[2]" becomes "500-(-300)". Inserted text is not searched again.
QString mhMaliFormulYerlestir(const QString& Formul, const MaliSatirlar& Set)
{
    QString out;
    qsizetype i = 0;
    while (i < Formul.size()) {
        if (Formul.at(i) != u'[') {
            out += Formul.at(i++);
            continue;
        }
        const qsizetype kapa = Formul.indexOf(u']', i + 1);
        if (kapa < 0) throw MaliFormulHatasi{QStringLiteral("kapanmayan \"[\"")};
        const QString kod = Formul.mid(i + 1, kapa - i - 1).trimmed();
        // A code that matches no row, or a row without an amount, counts as zero. Used as a
        // divisor it therefore ends in the division error.
        QString deger = QStringLiteral("0");
        for (const MaliSatir& r : Set)
            if (r.RAPORKODU.trimmed() == kod) {
                if (r.BAKIYE) deger = formulSayisi(*r.BAKIYE);
                break;
            }
        out += deger;
        i = kapa + 1;
    }
    return out;
}

// Rejects foreign characters first so that the message can name the character; the reader itself
// could only say that the formula does not parse.
double mhMaliFormulDegeri(const QString& Ifade)
{
    for (const QChar c : Ifade)
        if (!c.isDigit() && !QStringView(u".+-*/() ").contains(c))
            throw MaliFormulHatasi{QStringLiteral("formülde geçersiz karakter \"%1\"").arg(c)};
    // Only ASCII digits: isDigit() takes other scripts' digits too.
    for (const QChar c : Ifade)
        if (c.isDigit() && (c < u'0' || c > u'9'))
            throw MaliFormulHatasi{QStringLiteral("formülde geçersiz karakter \"%1\"").arg(c)};
    return FormulOkuyucu(Ifade).hesapla();
}

// Formulas run in template order and write their result at once, so one may refer to a formula
// above it; a reference to one further down finds no amount yet and counts as zero.
void mhMaliFormulleriHesapla(const std::vector<MaliTabloSatiri>& Satirlar, MaliSatirlar& Set)
{
    for (const MaliTabloSatiri& s : Satirlar) {
        if (s.SATIRTURU.trimmed() != QStringLiteral("Formül")) continue;
        // A formula line without a formula has nothing to compute.
        if (s.FORMUL.trimmed().isEmpty()) continue;
        double v = 0;
        // Covers both the replacement and the evaluation, as both throw the same error. It ends
        // the whole statement with a message naming the line and the formula.
        try {
            v = mhMaliFormulDegeri(mhMaliFormulYerlestir(s.FORMUL, Set));
        } catch (const MaliFormulHatasi& e) {
            durdur(s, QStringLiteral("\"%1\": %2").arg(s.FORMUL.trimmed(), e.neden));
        }
        if (MaliSatir* r = kayit(Set, s.SIRA)) tutarYaz(*r, s.GOSTERIM, v);
    }
}

// Formulas come last because they may refer to any other row. Their rows are still empty while the
// totals are summed, so formula results do not enter group, subtotal or grand total amounts.
MaliSatirlar mhMaliTarafHesapla(const std::vector<MaliTabloSatiri>& Satirlar, const MaliTutarlar& t, int RaporSeviyesi)
{
    MaliSatirlar set;
    mhMaliSatirlariHesapla(Satirlar, set, t, RaporSeviyesi);
    mhMaliGrupToplamlari(Satirlar, set);
    mhMaliAraToplamlar(Satirlar, set);
    mhMaliGenelToplamlar(Satirlar, set);
    mhMaliFormulleriHesapla(Satirlar, set);
    return set;
}

std::vector<MaliTabloSatiri> mhMaliTabloSatirlariOku(Database& db, double FISNO, const QString& GRUPKODU)
{
    // The sort is needed by the later steps: subtotals depend on the order of the lines to find
    // their sections.
    Query q(db, QStringLiteral("select * from MHMALIH where FISNO=:FISNO and GRUPKODU=:GRUPKODU order by SIRA"));
    q.bind(QStringLiteral("FISNO"), FISNO);
    q.bind(QStringLiteral("GRUPKODU"), GRUPKODU);
    q.exec();
    std::vector<MaliTabloSatiri> out;
    while (q.next()) {
        MaliTabloSatiri s;
        s.SIRA = q.value(QStringLiteral("SIRA")).toInt();
        const auto t = [&q](const char* f) { return q.text(QLatin1String(f)); };
        s.SATIRTURU = t("SATIRTURU");
        s.RAPORKODU = t("RAPORKODU");
        s.ACIKLAMA = t("ACIKLAMA");
        s.HESAPKODU1 = t("HESAPKODU1");
        s.HESAPKODU2 = t("HESAPKODU2");
        s.ISLEMTURU = t("ISLEMTURU");
        s.HESKARAKTER = t("HESKARAKTER");
        s.TUTARTURU = t("TUTARTURU");
        s.GOSTERIM = t("GOSTERIM");
        s.FORMUL = t("FORMUL");
        s.GRUPKODU = t("GRUPKODU");
        out.push_back(std::move(s));
    }
    return out;
}

// --- a statement run ------------------------------------------------------------------

MaliTabloRaporu::MaliTabloRaporu(const QString& Tur_) : Tur(Tur_)
{
    // Both sides get the same layout. doldur() appends values by position, so a field added or
    // moved here must be changed there too.
    for (DataSet* d : {&tmpBlnA, &tmpBlnB}) {
        d->addField(QStringLiteral("ACIKLAMA"), u'V', 100);
        for (const char* f : {"O1", "O2", "O3", "D1", "D2", "D3", "BAKIYE"}) d->addField(QLatin1String(f), u'F');
        d->addField(QStringLiteral("SIRA"), u'I');
        d->addField(QStringLiteral("RAPORKODU"), u'V', 20);
        d->addField(QStringLiteral("ALT"), u'V', 20);
        d->addField(QStringLiteral("ISLEMTURU"), u'V', 20);
        d->addField(QStringLiteral("RAPGOSTER"), u'I');
        d->Open();
    }
    // Same order as the select list in baslikOku(), which copies its columns by position.
    mhmalim.addField(QStringLiteral("FISNO"), u'F');
    mhmalim.addField(QStringLiteral("FISTURU"), u'V', 2);
    mhmalim.addField(QStringLiteral("RAPORADI"), u'V', 100);
    mhmalim.addField(QStringLiteral("ACIKLAMA"), u'V', 100);
    mhmalim.addField(QStringLiteral("DIPNOT"), u'T');
    mhmalim.Open();
}

// Any type other than "GL" and "SM" is treated as the balance sheet; raporAdi() and dizaynKodu()
// fall back the same way.
QString MaliTabloRaporu::baslik(const QString& Tur)
{
    if (Tur == QLatin1String("GL")) return QStringLiteral("İşletme  Gelir Tablosu");
    if (Tur == QLatin1String("SM")) return QStringLiteral("Satışların Maliyeti Tablosu");
    return QStringLiteral("İşletme Bilanço Tablosu");
}

QString MaliTabloRaporu::raporAdi() const
{
    if (Tur == QLatin1String("GL")) return QStringLiteral("muh_gelir_tablosu");
    if (Tur == QLatin1String("SM")) return QStringLiteral("muh_satmal_tablosu");
    return QStringLiteral("muh_bilanco_tablosu");
}

QString MaliTabloRaporu::dizaynKodu() const
{
    if (Tur == QLatin1String("GL")) return QStringLiteral("R_MUH_GELIR_TABLOSU");
    if (Tur == QLatin1String("SM")) return QStringLiteral("R_MUH_SATMAL_TABLOSU");
    return QStringLiteral("R_MUH_BILANCO_TABLOSU");
}

// Must succeed before hesapla(), which takes the template number from this row.
bool MaliTabloRaporu::baslikOku(Database& db, double FISNO)
{
    // Cleared before the query, so a failed lookup does not leave the header of an earlier
    // template behind.
    mhmalim.clearRows();
    QString sql = QStringLiteral("select FISNO, FISTURU, RAPORADI, ACIKLAMA, DIPNOT from MHMALIM where FISNO=:FISNO");
    // Only the income statement checks the type of the template; the other two accept whatever
    // template has the number.
    if (Tur == QLatin1String("GL")) sql += QStringLiteral(" and FISTURU=:FISTURU");
    Query q(db, sql);
    q.bind(QStringLiteral("FISNO"), FISNO);
    if (Tur == QLatin1String("GL")) q.bind(QStringLiteral("FISTURU"), Tur);
    q.exec();
    if (!q.next()) return false;
    mhmalim.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    mhmalim.First();
    return true;
}

void MaliTabloRaporu::doldur(DataSet& set, const MaliSatirlar& satirlar)
{
    // A missing amount becomes a null value, so the report can leave the cell blank instead of
    // printing 0.
    const auto v = [](const std::optional<double>& d) { return d ? QVariant(*d) : QVariant(); };
    set.DisableControls();
    set.clearRows();
    for (const MaliSatir& r : satirlar)
        set.appendRow({r.ACIKLAMA, v(r.O1), v(r.O2), v(r.O3), v(r.D1), v(r.D2), v(r.D3), v(r.BAKIYE), r.SIRA, r.RAPORKODU,
                       r.ALT, r.ISLEMTURU, r.RAPGOSTER});
    set.EnableControls();
    set.First();
}

// Computes both sides from a single ledger read and refills the data sets and date texts, so it
// can be run again on the same object.
void MaliTabloRaporu::hesapla(Database& db, const QDate& bas_, const QDate& bit_, int RaporSeviyesi, double OncekiDonem)
{
    // The period is widened to whole months: 15 February to 10 March is computed as 1 February to
    // 31 March. The printed dates show the widened period.
    const QDate bas(bas_.year(), bas_.month(), 1);
    const QDate bit(bit_.year(), bit_.month(), bit_.daysInMonth());
    const double fisno = mhmalim.FieldByName(QStringLiteral("FISNO")).asFloat();
    const std::vector<MaliTabloSatiri> aktif = mhMaliTabloSatirlariOku(db, fisno, QStringLiteral("Aktif"));
    std::vector<MaliTabloSatiri> pasif;
    // Stays empty for the other statements, and the helpers below then add no accounts and no
    // windows for it.
    if (Tur == QLatin1String("BL")) pasif = mhMaliTabloSatirlariOku(db, fisno, QStringLiteral("Pasif"));
    // The accounts of both sides are merged without repeats, as MaliTutarlar::oku needs each one
    // once.
    QStringList hesaplar = mhMaliAnaHesaplar(aktif);
    for (const QString& k : mhMaliAnaHesaplar(pasif))
        if (!hesaplar.contains(k, Qt::CaseInsensitive)) hesaplar << k;
    // A line over a range of main accounts reads them all: the range is not a list to bind.
    const bool aralik = mhMaliAralikVar(aktif) || mhMaliAralikVar(pasif);
    const MaliTutarlar t = MaliTutarlar::oku(db, bas, bit, aralik ? nullptr : &hesaplar,
                                             mhMaliPencereler(aktif, bas) | mhMaliPencereler(pasif, bas));
    doldur(tmpBlnA, mhMaliTarafHesapla(aktif, t, RaporSeviyesi));
    // Cleared on every run, so no rows of an earlier run remain when this statement has only one
    // side.
    tmpBlnB.clearRows();
    if (Tur == QLatin1String("BL")) doldur(tmpBlnB, mhMaliTarafHesapla(pasif, t, RaporSeviyesi));
    const auto gun = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    // The same period in two forms: istek() passes memo10 to the balance sheet and `tarih` to the
    // income statement.
    memo10 = gun(bas) + QStringLiteral(" / ") + gun(bit);
    tarih = gun(bas) + QStringLiteral(" - ") + gun(bit);
    // Stays empty when no past period was chosen or its record is not found.
    memo9.clear();
    if (OncekiDonem != 0) {
        Query q(db, QStringLiteral("select BASTARIH, BITTARIH from MHGECMISM where FISNO=:FISNO"));
        q.bind(QStringLiteral("FISNO"), OncekiDonem);
        q.exec();
        if (q.next())
            memo9 = gun(q.value(0).toDateTime().date()) + QStringLiteral(" / ") + gun(q.value(1).toDateTime().date());
    }
}

RaporYazdirIstegi MaliTabloRaporu::istek(QWidget* Owner) const
{
    RaporYazdirIstegi r;
    r.RaporAdi = raporAdi();
    r.DizaynKodu = dizaynKodu();
    // The request takes non-const pointers, hence the casts in this const method. They point at
    // members of this object, so it must outlive the use of the request.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), const_cast<DataSet*>(&tmpBlnA)},
                 {QStringLiteral("frxDBDataset2"), const_cast<DataSet*>(&tmpBlnB)},
                 {QStringLiteral("frxDBDataset3"), const_cast<DataSet*>(&mhmalim)}};
    // Each design gets only its own parameters; "SM" gets none.
    if (Tur == QLatin1String("BL"))
        r.Parametreler = {{QStringLiteral("memo9"), memo9}, {QStringLiteral("memo10"), memo10}};
    else if (Tur == QLatin1String("GL"))
        r.Parametreler = {{QStringLiteral("tarih"), tarih}};
    r.Owner = Owner;
    return r;
}

} // namespace vx
