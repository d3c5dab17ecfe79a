/*
 * Reads and writes printed designs as tab-separated text and turns them into a report design.
 * tasarimDosyasiOku builds on tasarimDosyasiOgeleri, which parses the rows into elements, and then
 * converts those into bands. tasarimDosyasiYaz produces the same layout, so its output can be read
 * back. Failures come back as false with a message in Hata.
 */
#include "quotations/teklifpdf.h"

#include "core/raporyazdir.h"
#include "core/db/dberror.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QHash>
#include <QStringDecoder>

namespace vx {

namespace {

QString bos(const QString& v)
{
    return v == QLatin1String("\\N") ? QString() : v;
}

} // namespace

bool tasarimDosyasiOgeleri(const QString& Yol, QList<RaporDizaynOgesi>& Ogeler, QString& Hata)
{
    QFile f(Yol);
    if (!f.open(QIODevice::ReadOnly)) {
        Hata = Yol + QStringLiteral(" dosyası okunamadı");
        return false;
    }
    const QString metin = QString::fromUtf8(f.readAll());
    // An empty map also means that the header has not been seen: the first line that is neither
    // blank nor a comment fills it.
    QHash<QString, int> sutun;
    // Elements gather in a local list, so a failure halfway leaves the caller's Ogeler untouched.
    QList<RaporDizaynOgesi> ogeler;
    int satirNo = 0;
    for (QString satir : metin.split(u'\n')) {
        ++satirNo;
        // Without this, the last cell of a file with CRLF line ends would keep the carriage
        // return.
        if (satir.endsWith(u'\r')) satir.chop(1);
        if (satir.trimmed().isEmpty() || satir.startsWith(u'#')) continue;
        const QStringList d = satir.split(u'\t');
        if (sutun.isEmpty()) {
            for (int i = 0; i < d.size(); ++i) sutun.insert(d[i].trimmed().toUpper(), i);
            for (const char* a : {"SECTIP", "SADI", "SAHA"})
                if (!sutun.contains(QLatin1String(a))) {
                    Hata = Yol + QStringLiteral(": başlık satırında %1 yok").arg(QLatin1String(a));
                    return false;
                }
            continue;
        }
        // A column absent from the header and a row too short both read as empty, which is why TIP
        // and GETDEC may be left out.
        const auto deger = [&](const char* a) {
            const int i = sutun.value(QLatin1String(a), -1);
            return i >= 0 && i < d.size() ? bos(d[i]) : QString();
        };
        RaporDizaynOgesi o;
        o.Tur = deger("SECTIP").trimmed();
        if (o.Tur != QLatin1String("M") && o.Tur != QLatin1String("B") && o.Tur != QLatin1String("O")) continue;
        o.Ad = deger("SADI");
        o.Tip = deger("TIP").trimmed();
        const QString ondalik = deger("GETDEC").trimmed();
        if (!ondalik.isEmpty()) o.Ondalik = ondalik.toInt();
        // Splitting at the first "=" lets values contain one: "A=1|B=x=y" gives A with "1" and B
        // with "x=y". A pair without a name is refused.
        for (const QString& cift : deger("SAHA").split(u'|', Qt::SkipEmptyParts)) {
            const int e = cift.indexOf(u'=');
            if (e <= 0) {
                Hata = Yol + QStringLiteral(": %1. satırda '%2' anlaşılmadı").arg(satirNo).arg(cift);
                return false;
            }
            o.Ozellikler.append({cift.left(e).trimmed(), cift.mid(e + 1)});
        }
        ogeler << o;
    }
    Ogeler = ogeler;
    return true;
}

bool tasarimDosyasiYaz(const QString& Yol, const QList<RaporDizaynOgesi>& Ogeler, QString& Hata)
{
    const auto hucre = [](QString v) {
        // A tab or line break inside a value would break the row when read back, so each becomes a
        // space.
        v.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        return v.isEmpty() ? QStringLiteral("\\N") : v;
    };
    QString metin = QStringLiteral("SECTIP\tSADI\tTIP\tSAHA\tGETDEC\n");
    for (const RaporDizaynOgesi& o : Ogeler)
        metin += QStringList{hucre(o.Tur), hucre(o.Ad), hucre(o.Tip), hucre(o.saha()),
                             hucre(o.Ondalik.isValid() && !o.Ondalik.isNull() ? o.Ondalik.toString() : QString())}
                     .join(u'\t')
                 + u'\n';
    // Written whole or not at all: the PDF output reads the same file.
    QSaveFile f(Yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(metin.toUtf8()) < 0 || !f.commit()) {
        Hata = Yol + QStringLiteral(" dosyası yazılamadı");
        return false;
    }
    return true;
}

bool tasarimDosyasiOku(const QString& Yol, const QString& Kod, RaporDizayni& Dizayn, QString& Hata)
{
    QList<RaporDizaynOgesi> ogeler;
    if (!tasarimDosyasiOgeleri(Yol, ogeler, Hata)) return false;
    try {
        Dizayn = raporDizayniOgelerden(Kod, ogeler);
    } catch (const std::exception& e) {
        Hata = QString::fromUtf8(e.what());
        return false;
    }
    // Dizayn has already been overwritten by this point, so callers must not use it after false.
    if (Dizayn.Bantlar.isEmpty()) {
        Hata = Yol + QStringLiteral(" dosyasında rapor dizaynı yok");
        return false;
    }
    return true;
}

Seam<QString()>& raporKlasoruSeam()
{
    static Seam<QString()> seam("raporKlasoru", [] { return QCoreApplication::applicationDirPath() + QStringLiteral("/report"); });
    return seam;
}

} // namespace vx
