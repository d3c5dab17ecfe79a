/*
 * Turns a survey answer into an option and its score, adds up the scores of a whole sheet, and
 * lays out the options of the blank form. A typed number is first replaced by the option it points
 * to, so scoring only has to compare texts. The functions keep no state, and option lists are
 * split by the shared anketSecenekleri, except for the blank form, which splits on ";" itself.
 */
#include "crm/anketpuan.h"

#include "core/u4yazi.h"

#include <algorithm>

namespace vx {

namespace {

// Letters a-z without case; every other character (Turkish letters too) as it is.
bool esitHarf(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = QChar(x.unicode() + 32);
        if (y >= u'A' && y <= u'Z') y = QChar(y.unicode() + 32);
        if (x != y) return false;
    }
    return true;
}

// Gives 0 for text that is not a whole number or lies outside 1..adet, so 0 means "not a number
// choice".
int secenekNumarasi(const QString& cevap, int adet)
{
    bool ok = false;
    const int n = cevap.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= adet ? n : 0;
}

} // namespace

QString anketSecenekNumarasi(const QString& cevap, const QString& secenekler)
{
    const QStringList s = anketSecenekleri(secenekler);
    const int n = secenekNumarasi(cevap, int(s.size()));
    return n ? s[n - 1] : cevap;
}

AnketCevap anketCevapPuanla(const QString& cevap, const QString& secenekler, const QString& puanlar)
{
    AnketCevap r;
    if (cevap.trimmed().isEmpty()) {
        r.gecerli = true;
        return r;
    }
    const QStringList s = secenekler.trimmed().isEmpty() ? QStringList() : anketSecenekleri(secenekler);
    const QString aranan = anketSecenekNumarasi(cevap, secenekler).trimmed();
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isEmpty() || !esitHarf(s[i], aranan)) continue;
        r.gecerli = true;
        r.metin = s[i];
        const QStringList p = puanlar.trimmed().isEmpty() ? QStringList() : anketSecenekleri(puanlar);
        // A short score list repeats its last value: with three options and two scores, the third
        // option has i = 2 and takes min(2, 1) = 1, the second score.
        if (!p.isEmpty()) r.puan = p[std::min(i, p.size() - 1)].toDouble();
        return r;
    }
    return r;
}

AnketToplam anketToplamlari(const std::vector<AnketSatiri>& satirlar)
{
    AnketToplam t;
    for (const AnketSatiri& s : satirlar) {
        t.puanTopM += s.puanM;
        t.puanTopS += s.puanS;
        // Unanswered lines add nothing to the maximum, so they do not lower the percentage: 7
        // points of a maximum of 9 give 77.78.
        if (!s.acikM.trimmed().isEmpty()) t.maksimum += anketSoruMaksimum(s.puanListesi);
    }
    t.yuzde = t.maksimum > 0 ? u4Yuvarla(2, t.puanTopM * 100.0 / t.maksimum) : 0;
    return t;
}

QStringList anketFormuSiklari(const QString& secenekler)
{
    const QStringList parts = secenekler.split(u';');
    QStringList out;
    // The texts before each ";" in turn, then the rest after the last one when not blank.
    for (qsizetype i = 0; i + 1 < parts.size() && out.size() < 5; ++i) out << parts[i].trimmed();
    // split returns at least one part even for empty text, so last() has an element to read.
    if (out.size() < 5 && !parts.last().trimmed().isEmpty()) out << parts.last().trimmed();
    while (out.size() < 5) out << QString();
    return out;
}

} // namespace vx
