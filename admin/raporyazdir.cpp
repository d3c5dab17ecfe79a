#include "admin/raporyazdir.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/ui/u4fmsg.h"

#include <QHash>

namespace vx {

QString raporYazdirYokMesaji()
{
    return QStringLiteral("Rapor motoru kurulu değil: yazdırma şu an kullanılamıyor.");
}

Seam<void(const RaporYazdirIstegi&)>& raporYazdirSeam()
{
    static Seam<void(const RaporYazdirIstegi&)> seam{"raporYazdir", [](const RaporYazdirIstegi&) {
                                                          u4Uyari(raporYazdirYokMesaji());
                                                      }};
    return seam;
}

const RaporBant* RaporDizayni::bant(const QString& ad) const
{
    for (const RaporBant& b : Bantlar)
        if (b.Ad == ad) return &b;
    return nullptr;
}

const RaporNesne* RaporDizayni::nesne(const QString& ad) const
{
    for (const RaporBant& b : Bantlar)
        for (const RaporNesne& n : b.Nesneler)
            if (n.Ad == ad) return &n;
    return nullptr;
}

namespace {

QHash<QString, QString> pairs(const QString& kod, const QString& ad, const QString& saha)
{
    QHash<QString, QString> out;
    for (const QString& part : saha.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0) throw DbError(QStringLiteral("%1 rapor dizaynında %2: '%3' anlaşılmadı").arg(kod, ad, part));
        out.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1));
    }
    return out;
}

} // namespace

RaporDizayni raporDizayniOku(Database& db, const QString& Kod)
{
    RaporDizayni d;
    d.Kod = Kod;
    Query q(db, QStringLiteral("SELECT SECTIP, SADI, TIP, SAHA, GETDEC FROM YRAPHARM WHERE RKODU=:K AND SECDIZ='R' "
                               "ORDER BY RAPHARNO"));
    q.bind(QStringLiteral("K"), Kod);
    q.exec();
    while (q.next()) {
        const QString tip = q.text(QStringLiteral("SECTIP")).trimmed();
        const QString ad = q.text(QStringLiteral("SADI"));
        const QHash<QString, QString> p = pairs(Kod, ad, q.text(QStringLiteral("SAHA")));
        const bool gorunur = p.value(QStringLiteral("visible")).trimmed().toUpper() != QLatin1String("H");
        if (tip == QLatin1String("M")) {
            d.Baslik = ad;
        } else if (tip == QLatin1String("B")) {
            RaporBant b;
            b.Ad = ad;
            b.Tur = p.value(QStringLiteral("kind"));
            b.Veri = p.value(QStringLiteral("data"));
            b.Kosul = p.value(QStringLiteral("field"));
            b.H = p.value(QStringLiteral("h")).toInt();
            b.Golge = p.value(QStringLiteral("shade"));
            b.Gorunur = gorunur;
            d.Bantlar << b;
        } else if (tip == QLatin1String("O")) {
            RaporNesne n;
            n.Ad = ad;
            n.Bant = p.value(QStringLiteral("band"));
            n.Tip = q.text(QStringLiteral("TIP")).trimmed();
            n.Veri = p.value(QStringLiteral("data"));
            n.Alan = p.value(QStringLiteral("field"));
            n.Metin = p.value(QStringLiteral("text"));
            n.X = p.value(QStringLiteral("x")).toInt();
            n.Y = p.value(QStringLiteral("y")).toInt();
            n.W = p.value(QStringLiteral("w")).toInt();
            n.H = p.value(QStringLiteral("h")).toInt();
            const QVariant dec = q.value(QStringLiteral("GETDEC"));
            if (!dec.isNull()) n.Ondalik = dec.toInt();
            n.Gorunur = gorunur;
            RaporBant* sahip = nullptr;
            for (RaporBant& b : d.Bantlar)
                if (b.Ad == n.Bant) sahip = &b;
            if (!sahip) throw DbError(QStringLiteral("%1 rapor dizaynında %2: '%3' bandı yok").arg(Kod, ad, n.Bant));
            sahip->Nesneler << n;
        }
    }
    return d;
}

} // namespace vx
