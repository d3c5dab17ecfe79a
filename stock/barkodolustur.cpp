/*
 * Generates barcodes for listed stock cards and stores them. The typed parameters are turned into
 * whole numbers and checked, then the cards to number are chosen, after deleting the listed
 * barcodes if asked. A running number is padded, given its prefix, suffix and check digit, and
 * tried against the stored codes until a free one is found. Deletes and inserts share one
 * transaction.
 */
#include "stock/barkodolustur.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

namespace vx {

namespace {

constexpr int kBarkodGenisligi = 50; // STOKBARKOD.STBARKOD
constexpr int kParca = 400;          // values bound in one statement

} // namespace

// For "123456789012" the weighted sum is 26 + 3 * 22 = 92, the remainder is 2 and the digit is 8.
// A remainder of 0 gives "0" rather than "10"; so does an empty text.
QString BarkodKontrolHanesi(const QString& Kod)
{
    int toplam = 0;
    for (int i = 0; i < Kod.size(); ++i) {
        const QChar c = Kod.at(i);
        if (c < u'0' || c > u'9')
            throw std::invalid_argument(QStringLiteral("'%1' bir rakam değil").arg(c).toStdString());
        toplam += (c.unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    const int kalan = toplam % 10;
    return QString::number(kalan == 0 ? 0 : 10 - kalan);
}

qlonglong tamSayi(const QString& text)
{
    QString t = text.trimmed();
    // Cuts at the first point or comma, whichever it is: "12,75" gives 12 and "1.000" gives 1.
    // Text that is no number gives 0, which barkodOlustur() refuses together with values below 1.
    const qsizetype sep = t.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    if (sep >= 0) t.truncate(sep);
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok ? v : 0;
}

int barkodOlustur(Database& db, const QList<BarkodListeSatiri>& Liste, const BarkodParametreleri& P)
{
    const qlonglong baslangic = tamSayi(P.BaslangicNo), artis = tamSayi(P.ArtisMiktari),
                    basamak = tamSayi(P.BasamakSayisi);
    if (baslangic < 1 || artis < 1 || basamak < 1) {
        u4Uyari(QStringLiteral("0 dan büyük değer giriniz"));
        Abort();
    }
    if (basamak > 13) {
        u4Uyari(QStringLiteral("13 den büyük değer girmeyiniz"));
        Abort();
    }

    // A failed row must not take the old barcodes of the others with it: deletes and
    // inserts commit together.
    Transaction t(db);
    QList<BarkodListeSatiri> hedef;
    // A card may be listed once per barcode. Rows A/x1, A/x2 and B without a barcode delete x1 and
    // x2 and leave two targets, A and B, with the unit of each card's first row. Barcodes of a
    // card that are not in the list stay stored.
    if (P.SilerekAktar) {
        QStringList barkodlar;
        QSet<QString> kartlar;
        for (const BarkodListeSatiri& s : Liste) {
            if (!s.Barkod.isEmpty()) barkodlar << s.Barkod;
            if (!kartlar.contains(s.StokKod)) {
                kartlar.insert(s.StokKod);
                hedef << BarkodListeSatiri{s.StokKod, s.Birim, QString()};
            }
        }
        for (qsizetype i = 0; i < barkodlar.size(); i += kParca) {
            QStringList marks;
            Params p;
            for (qsizetype j = i; j < std::min(barkodlar.size(), i + kParca); ++j) {
                const QString name = QStringLiteral("B%1").arg(j - i);
                marks << u':' + name;
                p.emplace_back(name, barkodlar.at(j));
            }
            db.exec(QStringLiteral("delete from STOKBARKOD where STBARKOD in (") + marks.join(u',') + u')', p);
        }
    } else {
        // Rows are not merged here: a card listed twice without a barcode gets two codes.
        for (const BarkodListeSatiri& s : Liste)
            if (s.Barkod.isEmpty()) hedef << s;
    }
    if (hedef.isEmpty()) {
        t.commit();
        return 0;
    }

    // The stored codes are read once; one stored meanwhile by another user makes the insert
    // change nothing.
    QSet<QString> mevcut;
    const auto oku = [&db, &mevcut] {
        mevcut.clear();
        Query q(db, QStringLiteral("select STBARKOD from STOKBARKOD"));
        q.exec();
        while (q.next()) mevcut.insert(q.value(0).toString().toUpper());
    };
    // Must come after the deletes, so that codes just freed can be given out again. Codes are
    // compared in upper case.
    oku();
    // The digits left for the number. With 13 digits, a check digit and the prefix "869", 9
    // remain: number 1 becomes "000000001" and the code 8690000000012. A number longer than this
    // is not cut, so the code grows instead.
    const qlonglong butce = basamak - (P.KontrolHanesi ? 1 : 0) - P.BasinaEkle.size() - P.SonunaEkle.size();
    const QString ekle = QStringLiteral("insert into STOKBARKOD (STBARKOD, STOKKOD, BIRIM) values (:STBARKOD, :STOKKOD, "
                                        ":BIRIM) on conflict (STBARKOD) do nothing");
    int olusan = 0;
    qlonglong n = baslangic;
    for (const BarkodListeSatiri& s : hedef) {
        // Only a code already taken goes round again with the next number; the other outcomes end
        // the loop for this card. n lives outside, so the next card carries on from where this one
        // stopped.
        for (;;) {
            QString govde = QString::number(n);
            if (govde.size() < butce) govde = QString(int(butce - govde.size()), u'0') + govde;
            QString kod = P.BasinaEkle + govde + P.SonunaEkle;
            if (P.KontrolHanesi) {
                try {
                    kod += BarkodKontrolHanesi(kod);
                } catch (const std::invalid_argument&) {
                    break;
                }
            }
            if (mevcut.contains(kod.toUpper())) {
                n += artis;
                continue;
            }
            if (kod.size() > kBarkodGenisligi) break;
            mevcut.insert(kod.toUpper());
            const int stored = db.exec(ekle, {{QStringLiteral("STBARKOD"), kod},
                                              {QStringLiteral("STOKKOD"), s.StokKod},
                                              {QStringLiteral("BIRIM"), s.Birim}});
            // The insert skips a conflicting code instead of failing, so the rows already written
            // in this transaction are kept. n stays as it is, and the next card tests the same
            // number against the codes read again.
            if (stored == 0) {
                // Taken meanwhile: this card waits for the next run, the others number past
                // what the other user stored.
                oku();
                break;
            }
            ++olusan;
            n += artis;
            break;
        }
    }
    t.commit();
    return olusan;
}

} // namespace vx
