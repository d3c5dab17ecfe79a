/*
 * Moves count records between text files and the lines in memory. Incoming records are already
 * split into named values; sayimKayitlariniEkle first turns barcodes into item codes, then has
 * SayimSatirlari load the cards and balances of those codes, and only then adds the lines one by
 * one through SayimSatirEkle. That order lets a long import query the database in blocks instead
 * of once per record. File errors are thrown as DbError, while a faulty record only raises a
 * warning.
 */
#include "stock/sayimdosya.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/ui/dialoghost.h"
#include "stock/sayimislem.h"
#include "stock/u4pdl.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <vector>

namespace vx {

QString sayimAlanTanimi()
{
    const QString t = u4ParamOku(QStringLiteral("PDL_CSVFLDSAYIM")).trimmed();
    return t.isEmpty() ? pdlSayimAlanTanimi() : t;
}

void sayimKayitlariniEkle(SayimSatirlari& sayim, const QList<QHash<QString, QString>>& kayitlar,
                          const QList<PdlAlan>& alanlar)
{
    const auto var = [&](const char* ad) {
        for (const PdlAlan& a : alanlar)
            if (a.Ad == QLatin1String(ad)) return true;
        return false;
    };
    const bool stokVar = var("STOKKOD"), barkodVar = var("STBARKOD");
    Database& db = dbDeri().connection();
    // The barcodes first, a few at a time.
    QHash<QString, QString> barkodlar;
    if (barkodVar) {
        QStringList hepsi;
        for (const QHash<QString, QString>& k : kayitlar)
            if (const QString b = k.value(QStringLiteral("STBARKOD")); !b.trimmed().isEmpty()) hepsi << b;
        hepsi.removeDuplicates();
        // Blocks of 500 bound the number of parameters in one statement: 1200 different barcodes
        // take three queries of 500, 500 and 200.
        for (qsizetype i = 0; i < hepsi.size(); i += 500) {
            const QStringList parca = hepsi.mid(i, 500);
            QStringList adlar;
            Params p;
            for (int j = 0; j < parca.size(); ++j) {
                adlar << QStringLiteral(":B%1").arg(j);
                p.push_back({QStringLiteral("B%1").arg(j), parca[j]});
            }
            Query q(db, QStringLiteral("select STBARKOD, STOKKOD from STOKBARKOD where STBARKOD in (%1)").arg(adlar.join(u',')));
            q.bind(p);
            q.exec();
            while (q.next()) barkodlar.insert(turkishUpper(q.value(0).toString()), q.value(1).toString());
        }
    }
    struct Kayit {
        QString stok, raf, seri;
        double miktar;
    };
    std::vector<Kayit> okunan;
    QStringList kodlar;
    for (const QHash<QString, QString>& k : kayitlar) {
        QString stok = stokVar ? k.value(QStringLiteral("STOKKOD")) : QString();
        const QString barkod = barkodVar ? k.value(QStringLiteral("STBARKOD")) : QString();
        // A barcode that was not found stands in as the item code itself, so unless a card has
        // that very code, the warning of SayimSatirEkle names the barcode.
        if (!barkod.trimmed().isEmpty()) stok = barkodlar.value(turkishUpper(barkod), barkod);
        QString m = k.value(QStringLiteral("MIKTAR")).trimmed();
        if (!m.contains(u'.')) m.replace(u',', u'.');
        const double miktar = m.toDouble();
        okunan.push_back({stok, k.value(QStringLiteral("RAFKODU")), k.value(QStringLiteral("SERINO")), miktar > 0 ? miktar : 1});
        if (!stok.trimmed().isEmpty()) kodlar << stok;
    }
    kodlar.removeDuplicates();
    // Needs the codes of all records, which is why they are collected in okunan first: while the
    // cache is on, a code missing from it counts as unknown.
    sayim.onbellekDoldur(kodlar);
    // Switches the cache off even when a line throws; otherwise later entries would go on using
    // the balances of this import.
    struct Bitti {
        SayimSatirlari& s;
        ~Bitti()
        {
            s.SatirYukleniyor = false;
            s.onbellekBosalt();
        }
    } bitti{sayim};
    for (const Kayit& k : okunan) {
        sayim.SatirYukleniyor = true;
        const double bakiye = sayim.SayimBakiyeFarkHesapla(k.stok, k.raf, k.miktar).first;
        sayim.SayimSatirEkle(k.stok, k.raf, k.seri, k.miktar, bakiye, false, true);
    }
    sayim.SatirYukleniyor = false;
    sayim.satirlar.First();
    sayim.SayimSeriTekrarKontrol();
}

void sayimPdlDosyasiYaz(const QString& dosya, const QStringList& satirlar)
{
    QDir().mkpath(QFileInfo(dosya).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the former file in place.
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("%1 yazılamadı: %2").arg(dosya, f.errorString()));
    for (const QString& s : satirlar) f.write(s.toUtf8() + "\r\n");
    if (!f.commit()) throw DbError(QStringLiteral("%1 yazılamadı: %2").arg(dosya, f.errorString()));
}

QStringList sayimDosyasiOku(const QString& dosya)
{
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("%1 okunamadı: %2").arg(dosya, f.errorString()));
    const QByteArray veri = f.readAll();
    // Files of other programs are often in the Turkish code page rather than UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding takes place in this conversion to QString, so hasError means something only
    // after it. Stateless makes a sequence cut off at the end of the data an error too.
    QString metin = utf8.decode(veri);
    if (utf8.hasError()) {
        QStringDecoder tr("windows-1254");
        // Where Qt has no windows-1254 codec, Latin-1 still gives a text, but with ð, ý and þ in
        // place of ğ, ı and ş.
        metin = tr.isValid() ? tr.decode(veri) : QString::fromLatin1(veri);
    }
    // Lines ending in CR LF keep their CR, and a final line break gives one empty last element.
    return metin.split(u'\n');
}

Seam<QString(QWidget* owner, const QString& klasor)>& sayimDosyaSecSeam()
{
    static Seam<QString(QWidget*, const QString&)> s{
        "SayimDosyaSec", [](QWidget* owner, const QString& klasor) {
            QFileDialog dlg(owner, QStringLiteral("Sayım Dosyası"), klasor.isEmpty() ? QDir::homePath() : klasor,
                            QStringLiteral("Metin dosyaları (*.txt *.csv);;Tüm dosyalar (*)"));
            dlg.setFileMode(QFileDialog::ExistingFile);
            if (dialogHost().modal(QStringLiteral("OpenDialog1"), [&dlg] { return dlg.exec(); }) != QDialog::Accepted)
                return QString();
            return dlg.selectedFiles().value(0);
        }};
    return s;
}

} // namespace vx
