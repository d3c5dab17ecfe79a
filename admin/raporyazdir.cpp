/*
 * Passes print requests to a report engine through one shared seam, and reads report layouts from
 * YRAPHARM. A layout is read row by row: SAHA is split into pairs, then SECTIP decides whether the
 * row sets up the page, appends a band or adds an object to a band already read. A malformed pair
 * or an unknown band raises DbError, so the caller never gets a half-read layout.
 */
#include "admin/raporyazdir.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/ui/u4fmsg.h"

#include <QHash>

#include <algorithm>

namespace vx {

QString raporYazdirYokMesaji()
{
    return QStringLiteral("Rapor motoru kurulu değil: yazdırma şu an kullanılamıyor.");
}

Seam<void(const RaporYazdirIstegi&)>& raporYazdirSeam()
{
    // A function-local static is built at first use and shared by all callers, so a handler
    // installed through the returned reference serves every later request. The lambda here only
    // shows the message.
    static Seam<void(const RaporYazdirIstegi&)> seam{"raporYazdir", [](const RaporYazdirIstegi&) {
                                                          u4Uyari(raporYazdirYokMesaji());
                                                      }};
    return seam;
}

// The first band with exactly this name, case included, or null. The pointer goes into Bantlar and
// holds only while that list is unchanged.
const RaporBant* RaporDizayni::bant(const QString& ad) const
{
    for (const RaporBant& b : Bantlar)
        if (b.Ad == ad) return &b;
    return nullptr;
}

// The writable variant: walking a non-const QList detaches it from its copies, so a change made
// through the pointer stays in this layout.
RaporBant* RaporDizayni::bant(const QString& ad)
{
    for (RaporBant& b : Bantlar)
        if (b.Ad == ad) return &b;
    return nullptr;
}

// Bands are searched in order, so a name used on two bands gives the object on the earlier one.
const RaporNesne* RaporDizayni::nesne(const QString& ad) const
{
    for (const RaporBant& b : Bantlar)
        for (const RaporNesne& n : b.Nesneler)
            if (n.Ad == ad) return &n;
    return nullptr;
}

namespace {

// Splits "Kind=X| h =20|text=A=B" into kind "X", h "20" and text "A=B": only the first "="
// divides. Names are trimmed and lower-cased, values keep their spaces, empty parts are skipped
// and a repeated name keeps its last value.
QHash<QString, QString> pairs(const QString& kod, const QString& ad, const QString& saha)
{
    QHash<QString, QString> out;
    for (const QString& part : saha.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        // Catches both a part without "=" (-1) and one with nothing before it (0), such as "=5".
        if (eq <= 0) throw DbError(QStringLiteral("%1 rapor dizaynında %2: '%3' anlaşılmadı").arg(kod, ad, part));
        out.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1));
    }
    return out;
}

// A missing or unreadable number gives the fallback, while "0" counts as a value. The decimal sign
// is a point in any locale: "12.5" is read, "12,5" is not.
double millimetres(const QHash<QString, QString>& p, const char* key, double fallback)
{
    bool ok = false;
    const double v = p.value(QLatin1String(key)).toDouble(&ok);
    return ok ? v : fallback;
}

// Only "H", in either case, means no; an absent key therefore leaves an element visible and
// printable.
bool no(const QString& v)
{
    return v.trimmed().toUpper() == QLatin1String("H");
}

} // namespace

RaporDizayni raporDizayniOku(Database& db, const QString& Kod)
{
    RaporDizayni d;
    d.Kod = Kod;
    // The order matters twice: bands are kept in the order read, and a band's row has to come
    // before its objects.
    Query q(db, QStringLiteral("SELECT SECTIP, SADI, TIP, SAHA, GETDEC FROM YRAPHARM WHERE RKODU=:K AND SECDIZ='R' "
                               "ORDER BY RAPHARNO"));
    q.bind(QStringLiteral("K"), Kod);
    q.exec();
    while (q.next()) {
        const QString tip = q.text(QStringLiteral("SECTIP")).trimmed();
        const QString ad = q.text(QStringLiteral("SADI"));
        const QHash<QString, QString> p = pairs(Kod, ad, q.text(QStringLiteral("SAHA")));
        const bool gorunur = !no(p.value(QStringLiteral("visible")));
        // A row of any other SECTIP matches no branch and is skipped, though its pairs have been
        // checked by then.
        if (tip == QLatin1String("M")) {
            d.Baslik = ad;
            RaporSayfa& s = d.Sayfa;
            // The present value is the fallback, so a measure the row leaves out keeps its
            // default.
            s.Genislik = millimetres(p, "paperw", s.Genislik);
            s.Yukseklik = millimetres(p, "paperh", s.Yukseklik);
            s.Sol = millimetres(p, "left", s.Sol);
            s.Ust = millimetres(p, "top", s.Ust);
            s.Sag = millimetres(p, "right", s.Sag);
            s.Alt = millimetres(p, "bottom", s.Alt);
            s.Yatay = p.value(QStringLiteral("orientation")).trimmed().toUpper() == QLatin1String("L");
        } else if (tip == QLatin1String("B")) {
            RaporBant b;
            b.Ad = ad;
            b.Tur = p.value(QStringLiteral("kind"));
            b.Veri = p.value(QStringLiteral("data"));
            b.Kosul = p.value(QStringLiteral("field"));
            b.H = p.value(QStringLiteral("h")).toInt();
            b.Golge = p.value(QStringLiteral("shade"));
            b.Gorunur = gorunur;
            // At least one column: a missing, unreadable or zero count becomes 1.
            b.Sutun = std::max(1, p.value(QStringLiteral("columns"), QStringLiteral("1")).toInt());
            b.SutunGenislik = p.value(QStringLiteral("colw")).toInt();
            b.SutunArasi = p.value(QStringLiteral("colgap")).toInt();
            b.Parametre = p.value(QStringLiteral("if")).trimmed();
            // Three cases: blank or "H" is no new page, "E" is a new page without a condition, and
            // other text is a new page whose parameter name is kept.
            const QString yeni = p.value(QStringLiteral("newpage")).trimmed();
            b.YeniSayfa = !yeni.isEmpty() && yeni.toUpper() != QLatin1String("H");
            if (b.YeniSayfa && yeni.toUpper() != QLatin1String("E")) b.YeniSayfaParametre = yeni;
            b.Suzgec = p.value(QStringLiteral("filter")).trimmed();
            b.SatirKosulu = p.value(QStringLiteral("lineif")).trimmed();
            b.Stil = p.value(QStringLiteral("style")).trimmed();
            for (const QString& g : p.value(QStringLiteral("noheader")).split(u',', Qt::SkipEmptyParts))
                b.Gizlenenler << g.trimmed();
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
            // Null keeps the field's default, which is distinct from 0, a number without decimals.
            if (!dec.isNull()) n.Ondalik = dec.toInt();
            n.Gorunur = gorunur;
            n.Tur = p.value(QStringLiteral("kind"));
            const QString hiza = p.value(QStringLiteral("align")).trimmed().toUpper();
            if (hiza == QLatin1String("L") || hiza == QLatin1String("R") || hiza == QLatin1String("C")) n.Hiza = hiza.at(0);
            n.Bicim = p.value(QStringLiteral("format"));
            n.BarTipi = p.value(QStringLiteral("bartype")).trimmed();
            n.FontBoyu = p.value(QStringLiteral("font")).toInt();
            n.Kalin = p.value(QStringLiteral("bold")).trimmed().toUpper() == QLatin1String("E");
            n.Renk = p.value(QStringLiteral("color")).trimmed();
            n.Cerceve = p.value(QStringLiteral("frame")).trimmed().toUpper();
            n.Yazdirilir = !no(p.value(QStringLiteral("printable")));
            n.Kosul = p.value(QStringLiteral("if")).trimmed();
            RaporBant* sahip = nullptr;
            for (RaporBant& b : d.Bantlar)
                if (b.Ad == n.Bant) sahip = &b;
            // Only bands read so far are known here. The pointer is used at once, before another
            // band is appended and the list may move its elements.
            if (!sahip) throw DbError(QStringLiteral("%1 rapor dizaynında %2: '%3' bandı yok").arg(Kod, ad, n.Bant));
            sahip->Nesneler << n;
        }
    }
    return d;
}

} // namespace vx
