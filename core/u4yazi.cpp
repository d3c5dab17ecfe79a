/*
 * Writes amounts and digit strings in Turkish words, and holds small helpers for rounding,
 * replacing and padding. Both word routes cut the number into groups of three digits, put each
 * group into words and append its group name, highest group first. Amounts arrive as a double and
 * are refused beyond the named groups; digit strings are read character by character and have no
 * such limit. Where an overload returns its text, it calls the one that fills a reference, so the
 * rule lives in one place.
 */
#include "core/u4yazi.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace vx {

namespace {

// Round to a whole number, an exact half to the even neighbour, whatever the FPU mode.
double roundHalfEven(double v)
{
    // Halving a tie leaves a fraction of .25 or .75, which std::round settles without a tie;
    // doubling then gives the even neighbour. 2.5 goes through 1.25 and 1 to 2, and 3.5 through
    // 1.75 and 2 to 4. std::round alone would take 2.5 to 3.
    if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
    return std::round(v);
}

// Trim as the program always did it: blanks and control characters at both ends.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20) ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20) --e;
    // For a text of blanks alone b has reached e, which gives an empty text. Spaces above code
    // 0x20, such as the no-break space, stay.
    return s.mid(b, e - b);
}

// The empty word at index 0 lets a zero digit add nothing without a test of its own; the tens
// below do the same.
const char16_t* const kBirler[10] = {u"", u"BİR", u"İKİ", u"ÜÇ", u"DÖRT", u"BEŞ", u"ALTI", u"YEDİ", u"SEKİZ", u"DOKUZ"};
const char16_t* const kOnlar[10] = {u"", u"ON", u"YİRMİ", u"OTUZ", u"KIRK", u"ELLİ", u"ALTMIŞ", u"YETMİŞ", u"SEKSEN", u"DOKSAN"};
// 10^18: the first amount without a group word.
constexpr double kTutarYaziSiniri = 1e18;

// Indexed by the power of a thousand. Six names cover the amounts below 10^18, so this table and
// kTutarYaziSiniri must change together.
const char16_t* const kGruplar[6] = {u"", u"BİN", u"MİLYON", u"MİLYAR", u"TRİLYON", u"KATRİLYON"};

QString grupAdi(int yer)
{
    // A place outside the table gets no name instead of a read past its end; u4SayiYaziyla can ask
    // for one, as its text may have any length.
    return yer >= 0 && yer < 6 ? QString::fromUtf16(kGruplar[yer]) : QString();
}

struct ParaAdi {
    const char16_t* kod;
    const char16_t* ad;
    // Carries the full stop that closes the text, so only an amount with a fraction ends in one.
    const char16_t* altBirim;
};
const ParaAdi kParalar[] = {
    {u"Tl", u"TÜRKLİRASI", u"KURUŞ."},   {u"Ytl", u"YENİTÜRKLİRASI", u"YENİKURUŞ."},
    {u"Euro", u"EURO", u"EURO CENT."},   {u"Dolar", u"US DOLAR", u"CENT."},
    {u"Manat", u"MANAT", u"QAPIK."},     {u"Sterlin", u"STERLIN", u"PENS."},
};

// Words of a whole amount, without currency; a thousands group of 1 is "BİN" alone.
QString tamKisimYazi(std::uint64_t w)
{
    // Needed because u4UcHaneYazi gives an empty text for 0.
    if (w == 0) return QStringLiteral("SIFIR");
    if (w <= 999) return u4UcHaneYazi(int(w));
    // Filled from the lowest group: 1250 becomes 250, 1, and the loop below reads it backwards. An
    // amount under 10^18 fills at most six places.
    int gruplar[7];
    int n = 0;
    for (; w > 0; w /= 1000) gruplar[n++] = int(w % 1000);
    QString s;
    for (int yer = n - 1; yer >= 0; --yer) {
        const int g = gruplar[yer];
        // A zero group is skipped with its name, so 1000000 is "BİRMİLYON" without a "BİN" behind
        // it.
        if (g == 0) continue;
        if (g == 1 && yer == 1) s += grupAdi(1);
        else s += u4UcHaneYazi(g) + grupAdi(yer);
    }
    return s;
}

} // namespace

void u4UcHaneYazi(int Sayi, QString& Sonuc)
{
    Sonuc.clear();
    // Also keeps the digits within the word tables.
    if (Sayi <= 0 || Sayi > 999) return;
    const int yuz = Sayi / 100, on = Sayi / 10 % 10, bir = Sayi % 10;
    // A leading one is not spoken: 100 is "YÜZ", while 250 is "İKİYÜZELLİ".
    if (yuz > 1) Sonuc += QString::fromUtf16(kBirler[yuz]);
    if (yuz > 0) Sonuc += QStringLiteral("YÜZ");
    Sonuc += QString::fromUtf16(kOnlar[on]);
    Sonuc += QString::fromUtf16(kBirler[bir]);
}

QString u4UcHaneYazi(int Sayi)
{
    QString s;
    u4UcHaneYazi(Sayi, s);
    return s;
}

void u4TutarYaziyla(QString& Sonuc, double Tutar, bool ParaAdiEkle, const QString& ParaKodu)
{
    // The group words end at "KATRİLYON": a larger amount, or no number at all, would print
    // a wrong amount on a document, so it is refused rather than written.
    const double t = std::fabs(Tutar);
    // Written as a negated "less than" because NaN fails every comparison and so is refused too.
    // The conversion to a 64-bit integer below relies on this limit.
    if (!(t < kTutarYaziSiniri))
        throw std::domain_error(QStringLiteral("Tutar yazıyla yazılamaz: %1 (en çok 18 basamaklı bir tutar olmalı)")
                                    .arg(Tutar, 0, 'g', 17)
                                    .toStdString());
    const double tam = std::trunc(t);
    auto w = std::uint64_t(tam);
    // 12.25 gives 25. 12.996 leaves 99.6, which rounds to 100 and is carried below to 13 with
    // nothing left over.
    auto k = std::uint64_t(roundHalfEven((t - tam) * 100.0));
    // A fraction that rounds to a whole lira is one more lira, never "YÜZ KURUŞ".
    if (k >= 100) {
        ++w;
        k -= 100;
    }

    QString ad, altBirim;
    for (const ParaAdi& p : kParalar) {
        if (ParaKodu == QString::fromUtf16(p.kod)) {
            ad = QString::fromUtf16(p.ad);
            altBirim = QString::fromUtf16(p.altBirim);
            break;
        }
    }

    Sonuc = tamKisimYazi(w);
    // 1250.50 with "Tl" gives "BİNİKİYÜZELLİ TÜRKLİRASI ELLİ KURUŞ.", and 0.50 starts with
    // "SIFIR".
    if (k > 0) Sonuc += u' ' + ad + u' ' + tamKisimYazi(k) + u' ' + altBirim;
    else if (ParaAdiEkle) Sonuc += u' ' + ad;
}

QString u4TutarYaziyla(double Tutar, bool ParaAdiEkle, const QString& ParaKodu)
{
    QString s;
    u4TutarYaziyla(s, Tutar, ParaAdiEkle, ParaKodu);
    return s;
}

void u4TutarYaziylaYtl(QString& Sonuc, double Tutar, bool ParaAdiEkle)
{
    // This and the fixed-currency forms below supply just the key, which must match a kod in
    // kParalar exactly or the names stay empty.
    u4TutarYaziyla(Sonuc, Tutar, ParaAdiEkle, QStringLiteral("Ytl"));
}
void u4TutarYaziylaTl(QString& Sonuc, double Tutar, bool ParaAdiEkle)
{
    u4TutarYaziyla(Sonuc, Tutar, ParaAdiEkle, QStringLiteral("Tl"));
}
void u4TutarYaziylaEuro(QString& Sonuc, double Tutar, bool ParaAdiEkle)
{
    u4TutarYaziyla(Sonuc, Tutar, ParaAdiEkle, QStringLiteral("Euro"));
}
void u4TutarYaziylaManat(QString& Sonuc, double Tutar, bool ParaAdiEkle)
{
    u4TutarYaziyla(Sonuc, Tutar, ParaAdiEkle, QStringLiteral("Manat"));
}
void u4TutarYaziylaDolar(QString& Sonuc, double Tutar, bool ParaAdiEkle)
{
    u4TutarYaziyla(Sonuc, Tutar, ParaAdiEkle, QStringLiteral("Dolar"));
}
void u4TutarYaziylaSterlin(QString& Sonuc, double Tutar, bool ParaAdiEkle)
{
    u4TutarYaziyla(Sonuc, Tutar, ParaAdiEkle, QStringLiteral("Sterlin"));
}

void u4SayiYaziyla(const QString& Rakamlar, QString& Sonuc)
{
    QString r = trimBlanks(Rakamlar);
    if (r.isEmpty() || r == QLatin1String("0")) {
        Sonuc = QStringLiteral("SIFIR");
        return;
    }
    Sonuc.clear();
    // The thousand is written here and its digit removed, so 1250 leaves 250 for the loop and 1000
    // leaves 000, which adds nothing.
    if (r.size() == 4 && r.at(0) == u'1') {
        Sonuc = grupAdi(1);
        r.remove(0, 1);
    }
    // Fills the first group from the left: 21000 lacks one digit and becomes 021000. The outer
    // remainder turns a shortfall of 3 into 0 when the length already fits.
    if (const qsizetype eksik = (3 - r.size() % 3) % 3) r.prepend(QString(eksik, u'0'));
    const qsizetype grupSayisi = r.size() / 3;
    for (qsizetype i = 0; i < grupSayisi; ++i) {
        int g = 0;
        // A character that is not a digit has the value -1 and is taken as 0, yet still fills a
        // place, so the result holds only for plain digit text.
        for (qsizetype j = 0; j < 3; ++j) g = g * 10 + qMax(0, r.at(i * 3 + j).digitValue());
        if (g == 0) continue;
        Sonuc += u4UcHaneYazi(g) + grupAdi(int(grupSayisi - 1 - i));
    }
}

QString u4SayiYaziyla(const QString& Rakamlar)
{
    QString s;
    u4SayiYaziyla(Rakamlar, s);
    return s;
}

double u4TamYuvarla(double X)
{
    const double tam = std::trunc(X);
    // Only the fraction is rounded, and the even neighbour of 0.5 is 0: 3.5 gives 3, where
    // rounding the whole value would give 4.
    return tam + roundHalfEven(X - tam);
}

double u4Yuvarla(int Basamak, double X)
{
    // Lifts values whose binary form lies just below a half. The shift is upward for negative
    // values too, so -1.005 at 2 places gives -1.00, not -1.01.
    const double x = X + 1e-12;
    if (Basamak < 0) Basamak = 0;
    const double carpan = std::pow(10.0, Basamak);
    const double olcekli = x * carpan;
    // Beyond 2^52 every double is whole already: rounding there changes nothing, and
    // dividing back would only add an error.
    if (!std::isfinite(olcekli) || std::fabs(olcekli) >= 4503599627370496.0) return x;
    return roundHalfEven(olcekli) / carpan;
}

void u4Degistir(const QString& S, const QString& Eski, const QString& Yeni, QString& Sonuc)
{
    // An empty search text would match at every position without moving on, and the loop below
    // would not end.
    if (S.isEmpty() || Eski.isEmpty()) {
        Sonuc = S;
        return;
    }
    // Built apart from Sonuc because S and Sonuc may be the same string, as in u4MemoDegistir.
    QString r;
    r.reserve(S.size());
    qsizetype from = 0;
    // The search position lies in S and jumps past each match: for "aa" in "aaa" there is one
    // match, and the last "a" stays.
    for (qsizetype at; (at = S.indexOf(Eski, from, Qt::CaseSensitive)) >= 0; from = at + Eski.size())
    {
        r += QStringView(S).mid(from, at - from);
        r += Yeni;
    }
    r += QStringView(S).mid(from);
    Sonuc = r;
}

QString u4Degistir(const QString& S, const QString& Eski, const QString& Yeni)
{
    QString s;
    u4Degistir(S, Eski, Yeni, s);
    return s;
}

void u4MemoDegistir(const QString& Eski, const QString& Yeni, QStringList& Memo)
{
    for (QString& line : Memo) u4Degistir(line, Eski, Yeni, line);
}

void u4MemoDegistir(const QString& Eski, const QString& Yeni, QString& MemoText)
{
    // A carriage return stays at the end of its line, so the join restores the line ends as they
    // were.
    QStringList lines = MemoText.split(u'\n');
    u4MemoDegistir(Eski, Yeni, lines);
    MemoText = lines.join(u'\n');
}

void u4IkiYanaYasla(int Genislik, const QString& Sol, const QString& Sag, QString& Sonuc)
{
    const QString sol = trimBlanks(Sol), sag = trimBlanks(Sag);
    // With width 10, "AB" and "12" leave 6 blanks. Texts that are too long make this zero or
    // negative, and the result is then empty rather than cut.
    const qsizetype bosluk = Genislik - sol.size() - sag.size();
    Sonuc = bosluk < 1 ? QString() : sol + QString(bosluk, u' ') + sag;
}

QString u4IkiYanaYasla(int Genislik, const QString& Sol, const QString& Sag)
{
    QString s;
    u4IkiYanaYasla(Genislik, Sol, Sag, s);
    return s;
}

void u4KarakterTekrar(QChar Ch, int Adet, QString& Sonuc)
{
    Sonuc = Adet > 0 ? QString(Adet, Ch) : QString();
}

QString u4KarakterTekrar(QChar Ch, int Adet)
{
    QString s;
    u4KarakterTekrar(Ch, Adet, s);
    return s;
}

} // namespace vx
