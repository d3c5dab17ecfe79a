/*
 * Turns stored report-design rows into a RaporDizayni and holds the seam that print requests go
 * through. ogeler reads the rows and pairs splits their SAHA text into names and values;
 * raporDizayniOgelerden then walks the elements once, filling the page from M, adding a band for B
 * and hanging each O on a band already read. Row order therefore matters: a band must come before
 * its objects. Between reading and building, elements can be changed with ata and turned back into
 * text with saha.
 */
#include "core/raporyazdir.h"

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

// The static is built on the first call and shared by later ones, so callers and whoever replaces
// the handler work on the same object. The default handler only shows the warning.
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

RaporBant* RaporDizayni::bant(const QString& ad)
{
    for (RaporBant& b : Bantlar)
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

// Splits "x=10|text=a=b" into x with "10" and text with "a=b", as only the first "=" separates.
// Names are trimmed and lower-cased, while values keep their spaces because they may be printed
// text. Empty parts are skipped; a part without "=" or starting with it throws.
QList<std::pair<QString, QString>> pairs(const QString& kod, const QString& ad, const QString& saha)
{
    QList<std::pair<QString, QString>> out;
    for (const QString& part : saha.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0) throw DbError(QStringLiteral("%1 rapor dizaynında %2: '%3' anlaşılmadı").arg(kod, ad, part));
        out.append({part.left(eq).trimmed().toLower(), part.mid(eq + 1)});
    }
    return out;
}

// A missing or unreadable value gives the fallback, but a readable zero counts: "left=0" is a
// margin of 0, not the default.
double millimetres(const QHash<QString, QString>& p, const char* key, double fallback)
{
    bool ok = false;
    const double v = p.value(QLatin1String(key)).toDouble(&ok);
    return ok ? v : fallback;
}

bool no(const QString& v)
{
    return v.trimmed().toUpper() == QLatin1String("H");
}

// The table name goes into the SQL as text, since a name cannot be bound, so it must be a constant
// of the program. The sort by RAPHARNO fixes the element order that building the layout depends
// on.
QList<RaporDizaynOgesi> ogeler(Database& db, const char* table, const QString& Kod)
{
    QList<RaporDizaynOgesi> out;
    Query q(db, QStringLiteral("SELECT SECTIP, SADI, TIP, SAHA, GETDEC FROM %1 WHERE RKODU=:K AND SECDIZ='R' "
                               "AND SECTIP IN ('M','B','O') ORDER BY RAPHARNO")
                    .arg(QLatin1String(table)));
    q.bind(QStringLiteral("K"), Kod);
    q.exec();
    while (q.next()) {
        RaporDizaynOgesi o;
        o.Tur = q.text(QStringLiteral("SECTIP")).trimmed();
        o.Ad = q.text(QStringLiteral("SADI"));
        o.Tip = q.text(QStringLiteral("TIP")).trimmed();
        o.Ondalik = q.value(QStringLiteral("GETDEC"));
        o.Ozellikler = pairs(Kod, o.Ad, q.text(QStringLiteral("SAHA")));
        out << o;
    }
    return out;
}

} // namespace

QString RaporDizaynOgesi::deger(const QString& ad) const
{
    for (const auto& [k, v] : Ozellikler)
        if (k == ad) return v;
    return {};
}

// A changed pair keeps its place, so the others stay in stored order. With x=1|y=2, setting x to 5
// gives x=5|y=2, and setting x to an empty text gives y=2.
void RaporDizaynOgesi::ata(const QString& ad, const QString& deger)
{
    for (qsizetype i = 0; i < Ozellikler.size(); ++i)
        if (Ozellikler[i].first == ad) {
            if (deger.isEmpty()) Ozellikler.removeAt(i);
            else Ozellikler[i].second = deger;
            return;
        }
    if (!deger.isEmpty()) Ozellikler.append({ad, deger});
}

QString RaporDizaynOgesi::saha() const
{
    QStringList parts;
    for (const auto& [k, v] : Ozellikler) parts << k + u'=' + v;
    return parts.join(u'|');
}

QList<RaporDizaynOgesi> raporDizaynOgeleriOku(Database& db, const QString& Kod, bool* firmanin)
{
    QList<RaporDizaynOgesi> own = ogeler(db, "YRAPHAR", Kod);
    if (firmanin) *firmanin = !own.isEmpty();
    // The two tables are not merged: a single row of the firm's own replaces the whole delivered
    // layout.
    return own.isEmpty() ? ogeler(db, "YRAPHARM", Kod) : own;
}

RaporDizayni raporDizayniOgelerden(const QString& Kod, const QList<RaporDizaynOgesi>& Ogeler)
{
    RaporDizayni d;
    d.Kod = Kod;
    for (const RaporDizaynOgesi& o : Ogeler) {
        QHash<QString, QString> p;
        for (const auto& [k, v] : o.Ozellikler) {
            // Elements may have been changed through ata since pairs checked them. A "|" inside a
            // value would become a separator once saha joins the pairs.
            if (k.isEmpty() || v.contains(u'|'))
                throw DbError(QStringLiteral("%1 rapor dizaynında %2: '%3=%4' anlaşılmadı").arg(Kod, o.Ad, k, v));
            p.insert(k.toLower(), v);
        }
        const QString& tip = o.Tur;
        const QString& ad = o.Ad;
        const bool gorunur = !no(p.value(QStringLiteral("visible")));
        if (tip == QLatin1String("M")) {
            d.Baslik = ad;
            RaporSayfa& s = d.Sayfa;
            // The current value is passed as the fallback, so a property left out keeps the
            // RaporSayfa default, such as 210 by 297.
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
            b.Sutun = std::max(1, p.value(QStringLiteral("columns"), QStringLiteral("1")).toInt());
            b.SutunGenislik = p.value(QStringLiteral("colw")).toInt();
            b.SutunArasi = p.value(QStringLiteral("colgap")).toInt();
            b.Parametre = p.value(QStringLiteral("if")).trimmed();
            const QString yeni = p.value(QStringLiteral("newpage")).trimmed();
            // Blank or H means no new page, E sets YeniSayfa alone, and another text such as KOPYA
            // sets YeniSayfa and is also kept as the parameter's name.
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
            n.Tip = o.Tip;
            n.Veri = p.value(QStringLiteral("data"));
            n.Alan = p.value(QStringLiteral("field"));
            n.Metin = p.value(QStringLiteral("text"));
            n.X = p.value(QStringLiteral("x")).toInt();
            n.Y = p.value(QStringLiteral("y")).toInt();
            n.W = p.value(QStringLiteral("w")).toInt();
            n.H = p.value(QStringLiteral("h")).toInt();
            if (!o.Ondalik.isNull()) n.Ondalik = o.Ondalik.toInt();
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
            // Only the bands read so far are searched, so an object placed before its band is
            // refused. The pointer is used at once, before another append to Bantlar can move the
            // bands.
            RaporBant* sahip = nullptr;
            for (RaporBant& b : d.Bantlar)
                if (b.Ad == n.Bant) sahip = &b;
            if (!sahip) throw DbError(QStringLiteral("%1 rapor dizaynında %2: '%3' bandı yok").arg(Kod, ad, n.Bant));
            sahip->Nesneler << n;
        }
    }
    return d;
}

RaporDizayni raporDizayniOku(Database& db, const QString& Kod)
{
    return raporDizayniOgelerden(Kod, raporDizaynOgeleriOku(db, Kod));
}

} // namespace vx
