/*
 * Does the database work, the arithmetic and the XML for the BA and BS statements, without any
 * screen code. Documents in STKFIS are picked by one shared condition, belgeKosulu, then summed
 * per counterparty by babsVeriAl or for a single one by mutabakatHesapla. Lines move between
 * EBEYANNAMEH and a DataSet through babsSatirlariOku and babsSatirlariYaz. For export,
 * babsBeyanOku copies the records into plain values, babsXml turns these into bytes and babsXmlYaz
 * stores them. An unreadable limit, an oversized amount or an unwritable file ends in an exception
 * from fail.
 */
#include "ledger/babsislem.h"

#include "core/dataset/dataset.h"
#include "core/dataset/field.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/params.h"
#include "stock/stokfistip.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>
#include <stdexcept>

namespace vx {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

QString iadeAlinan()
{
    return QStringLiteral("İade Alınan");
}

QString iadeVerilen()
{
    return QStringLiteral("İade Verilen");
}

// The condition on STKFIS (alias S) of the documents that count, with its values.
QString belgeKosulu(const BabsBelgeSecimi& s, Params& p)
{
    // Values travel as named parameters, so a caller may add its own before or after these. An
    // empty series leaves just "%", which matches every document number that is not empty.
    QString sql = QStringLiteral("S.EVRAKNO <> '' and S.EVRAKNO like :SERI") + QString::fromUtf16(detail::kLikeEscape)
                  + QStringLiteral(" and S.TARIH >= :BASTAR and S.TARIH < :BITSONRA and S.FISTURU in (");
    p.push_back({QStringLiteral("SERI"), detail::likeLiteral(s.seriKodu) + u'%'});
    p.push_back({QStringLiteral("BASTAR"), QDateTime(s.bas, QTime(0, 0))});
    // The last day counts whole, whatever time of day a document carries.
    p.push_back({QStringLiteral("BITSONRA"), QDateTime(s.bit.addDays(1), QTime(0, 0))});
    // Two types give ":TUR0, :TUR1", each name paired with its value. The list must not be empty,
    // or the SQL would end in "in ()".
    for (int i = 0; i < s.fisTurleri.size(); ++i) {
        const QString name = QStringLiteral("TUR%1").arg(i);
        sql += (i ? QStringLiteral(", :") : QStringLiteral(":")) + name;
        p.push_back({name, s.fisTurleri[i]});
    }
    return sql + u')';
}

// Sums carry float noise (3 x 4000.60 is 12001.800000000001): compared and cut at a millionth.
double temiz(double v)
{
    return std::round(v * 1e6) / 1e6;
}

// The character range of XML 1.0: tab, line feed and carriage return are the only control
// characters below 0x20, and surrogates, 0xFFFE and 0xFFFF are excluded.
bool gecerliXmlKarakteri(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters XML cannot hold at all (control characters) are left out of a value.
QString xmlMetni(const QString& s)
{
    QString out;
    out.reserve(s.size());
    // Works on whole code points, so a character stored as a surrogate pair is judged once and
    // kept, not rejected as two halves.
    for (char32_t c : s.toUcs4())
        if (gecerliXmlKarakteri(c)) out += QString::fromUcs4(&c, 1);
    return out;
}

// A whole amount beyond a 64-bit integer (or no number at all) is refused, not written wrapped.
QString tamSayiMetni(double v, const QString& alan)
{
    const double t = babsTamKisim(v);
    // The bound is 2 to the power 63, which a double holds exactly. The test is negated because
    // every comparison with NaN is false, so NaN is refused too.
    if (!(std::fabs(t) < 9223372036854775808.0))
        fail(QStringLiteral("%1 tutarı XML dosyasına yazılamayacak kadar büyük: %2").arg(alan, QString::number(v, 'f', 0)));
    return QString::number(static_cast<qlonglong>(t));
}

// The element itself is written even if the person has no data; blank fields inside it are left
// out. With sifatli set, the attribute appears even when its text is empty.
void kisiYaz(QXmlStreamWriter& w, const QString& ad, const BabsKisi& k, const QString& sifat = QString(),
             bool sifatli = false)
{
    w.writeStartElement(ad);
    if (sifatli) w.writeAttribute(QStringLiteral("sifat"), xmlMetni(sifat));
    const auto dolu = [&w](const char* eleman, const QString& deger) {
        if (!deger.trimmed().isEmpty()) w.writeTextElement(QLatin1String(eleman), xmlMetni(deger.trimmed()));
    };
    dolu("vergiNo", k.vergiNo);
    dolu("soyadi", k.soyadi);
    dolu("adi", k.adi);
    dolu("tcKimlikNo", k.tcKimlikNo);
    dolu("ticSicilno", k.ticSicilNo);
    dolu("eposta", k.eposta);
    if (!k.tel.trimmed().isEmpty()) {
        // The digits as typed: an edit mask's "(", ")" and blanks are no part of the number.
        QString rakam;
        for (QChar c : k.tel)
            if (c.isDigit()) rakam += c;
        // The first three digits are the area code and the next seven the number: "(212) 555 01
        // 23" gives 212 and 5550123. Digits after the tenth are dropped.
        w.writeTextElement(QStringLiteral("alanKodu"), rakam.left(3));
        w.writeTextElement(QStringLiteral("telNo"), rakam.mid(3, 7));
    }
    w.writeEndElement();
}

} // namespace

// The position in this list is the month number, so the order must stay. The names are matched
// exactly as spelled here, without Turkish letters.
const QStringList& babsAylar()
{
    static const QStringList aylar{
        QStringLiteral("Ocak"),    QStringLiteral("Subat"),   QStringLiteral("Mart"),  QStringLiteral("Nisan"),
        QStringLiteral("Mayis"),   QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Agustos"),
        QStringLiteral("Eylul"),   QStringLiteral("Ekim"),    QStringLiteral("Kasim"), QStringLiteral("Aralik")};
    return aylar;
}

int babsAyNo(const QString& ay)
{
    // indexOf gives -1 for an unknown name, so the result is 0 for no month and 1 to 12 otherwise;
    // "Mart" is at index 2 and gives 3.
    return int(babsAylar().indexOf(ay.trimmed())) + 1;
}

// On false both outputs keep their old values, which tarihyaz relies on. A type other than "aylik"
// is treated as the whole year, and the month is then ignored.
bool babsDonemTarihleri(int yil, const QString& ay, const QString& donemTipi, QDateTime& bastar, QDateTime& bittar)
{
    if (yil < 1 || yil > 9999) return false;
    if (donemTipi == QLatin1String("aylik")) {
        const int n = babsAyNo(ay);
        if (n < 1) return false;
        const QDate ilk(yil, n, 1);
        bastar = QDateTime(ilk, QTime(0, 0));
        // Going to the next month's first day and one day back finds the length of the month:
        // 01.02.2024 becomes 01.03.2024, then 29.02.2024.
        bittar = QDateTime(ilk.addMonths(1).addDays(-1), QTime(23, 59, 59));
        return true;
    }
    bastar = QDateTime(QDate(yil, 1, 1), QTime(0, 0));
    bittar = QDateTime(QDate(yil, 12, 31), QTime(0, 0));
    return true;
}

// Purchases are paired with one kind of return and sales with the other. Any kind other than "BA"
// is read as BS.
QStringList babsFisTurleri(const QString& tur)
{
    if (tur == QLatin1String("BA")) return {fisturu::alis(), iadeAlinan()};
    return {fisturu::satis(), iadeVerilen()};
}

double babsLimit()
{
    const QString text = u4ParamOku(QStringLiteral("FORMBALIMIT")).trimmed();
    bool ok = false;
    // The C form is tried first, so a text that both can read takes the dot as decimal point;
    // "5.000,50" fails there and is read as Turkish, 5000.5. An empty parameter fails both and is
    // reported.
    double v = QLocale::c().toDouble(text, &ok);
    if (!ok) v = QLocale(QLocale::Turkish).toDouble(text, &ok);
    if (!ok) fail(QStringLiteral("FORMBALIMIT parametresi bir sayı değil: '%1'").arg(text));
    return v;
}

double babsTamKisim(double tutar)
{
    // Rounding comes before cutting: 12000.9999999999 is noise around 12001 and would otherwise
    // lose a whole unit. The cut is towards zero, so -12.7 gives -12.
    return std::trunc(temiz(tutar));
}

// Each counterparty above the limit becomes a line, the rest are added into one figure. With limit
// 5000, sums of 12001.80, 5000 and 750.90 give one line of 12001, 5750 for the rest and 17751 in
// total. The inner join leaves out documents whose KODU has no row in KART.
BabsSonuc babsVeriAl(Database& db, const BabsBelgeSecimi& secim, const QString& ozelKod1, double limit)
{
    Params p;
    QString sql = QStringLiteral("select S.KODU, K.FIRMA, K.ULKE, K.VNUMARA, count(*) as ADET, "
                                 "COALESCE(sum(S.ARATUTAR), 0) as TUTAR from STKFIS S inner join KART K on K.KODU = S.KODU "
                                 "where ")
                  + belgeKosulu(secim, p);
    // A blank code means no restriction. A given one is compared untrimmed, just as it was passed.
    if (!ozelKod1.trimmed().isEmpty()) {
        sql += QStringLiteral(" and K.OZELKOD1 = :OZELKOD1");
        p.push_back({QStringLiteral("OZELKOD1"), ozelKod1});
    }
    sql += QStringLiteral(" group by S.KODU, K.FIRMA, K.ULKE, K.VNUMARA order by S.KODU");
    Query q(db, sql);
    q.bind(p);
    q.exec();
    BabsSonuc r;
    while (q.next()) {
        const double tutar = temiz(q.value(5).toDouble());
        // Strictly greater: a sum equal to the limit goes to the rest. Both sides are rounded, so
        // float noise cannot push an equal sum over.
        if (tutar > temiz(limit)) {
            BabsSatiri s;
            // Numbered from the lines kept so far, so counterparties below the limit leave no
            // gaps.
            s.siraNo = int(r.satirlar.size()) + 1;
            s.kodu = q.value(0).toString();
            s.unvan = q.value(1).toString();
            s.ulke = q.value(2).toString();
            s.vergiNo = q.value(3).toString().remove(u' ');
            s.belgeSayisi = q.value(4).toInt();
            s.toplamBedel = babsTamKisim(tutar);
            r.toplamSatisBedeli += s.toplamBedel;
            r.satirlar << s;
        } else {
            // Each sum is cut before it is added, so the grand total is the exact sum of the whole
            // amounts shown.
            r.digerMalVeHizTop += babsTamKisim(tutar);
        }
    }
    r.genelToplam = r.toplamSatisBedeli + r.digerMalVeHizTop;
    return r;
}

void babsSatirlariOku(Database& db, double refno, DataSet& satirlar)
{
    Query q(db, QStringLiteral("select * from EBEYANNAMEH where BEYANMREFNO=:BEYANMREFNO order by SIRANO"));
    q.bind(QStringLiteral("BEYANMREFNO"), refno);
    q.exec();
    if (!satirlar.Active()) satirlar.Open();
    // Keeps the set's handlers from running for loaded rows until the function returns.
    const auto quiet = satirlar.suspendEvents();
    satirlar.DisableControls();
    satirlar.clearRows();
    QList<int> kolon;
    // Columns are matched by name, since the set and the table may order them differently. A field
    // the query does not return gets -1 and stays empty in each row.
    for (int i = 0; i < satirlar.fieldCount(); ++i) kolon << q.columnIndex(satirlar.field(i).FieldName);
    while (q.next()) {
        DataSet::Row row(satirlar.fieldCount());
        for (int i = 0; i < satirlar.fieldCount(); ++i)
            if (kolon[i] >= 0) row[i] = satirlar.field(i).normalize(q.value(kolon[i]));
        satirlar.appendRow(row);
    }
    satirlar.EnableControls();
    satirlar.First();
}

// Deletes the stored lines and inserts those in memory, so removed and renumbered lines need no
// tracking. It opens no transaction itself: the caller's must cover both steps, or a failed insert
// would lose the old lines.
void babsSatirlariYaz(Database& db, double refno, const DataSet& satirlar)
{
    db.exec(QStringLiteral("delete from EBEYANNAMEH where BEYANMREFNO=:BEYANMREFNO"),
            {{QStringLiteral("BEYANMREFNO"), refno}});
    static const char* const kolonlar[] = {"BEYANMREFNO", "SIRANO", "UNVAN", "ULKE", "VERGIKNO", "BELGESAYISI",
                                           "TOPLAMBEDEL"};
    // A table definition with only the columns written here; its fields, alanlar and the row
    // values share the order of kolonlar.
    TableDef t;
    t.name = QStringLiteral("EBEYANNAMEH");
    QList<const Field*> alanlar;
    for (const char* k : kolonlar) {
        FieldDef f;
        f.name = QLatin1String(k);
        t.fields << f;
        alanlar << &satirlar.FieldByName(f.name);
    }
    QVector<dml::RowValues> rows;
    for (int r = 0; r < satirlar.RecordCount(); ++r) {
        dml::RowValues v;
        for (const Field* f : alanlar) v << satirlar.rowValue(r, *f);
        // Index 0 is BEYANMREFNO, the first entry of kolonlar. The number passed in wins over
        // whatever the row holds, so every line belongs to the form being saved.
        v[0] = refno;
        rows << v;
    }
    for (const dml::Statement& s : dml::insertRows(db.dialect(), t, rows)) dml::run(db, s);
}

MutabakatRakamlari mutabakatHesapla(Database& db, const QString& kodu, const QDate& bas, const QDate& bit,
                                    const QString& seriKodu, double limit)
{
    // Computes one side for a single counterparty. Two separate queries are needed because each
    // kind has its own document types.
    const auto taraf = [&](const QString& tur) {
        Params p;
        const QString sql = QStringLiteral("select count(*), COALESCE(sum(S.ARATUTAR), 0), COALESCE(sum(S.GENTOP), 0) "
                                           "from STKFIS S where S.KODU = :KODU and ")
                            + belgeKosulu({babsFisTurleri(tur), bas, bit, seriKodu}, p);
        p.push_back({QStringLiteral("KODU"), kodu});
        Query q(db, sql);
        q.bind(p);
        q.exec();
        MutabakatTarafi t;
        // Without a group by, the query gives one row even for no documents, with sums of 0. The
        // limit is tested on the GENTOP sum, unlike babsVeriAl, which tests ARATUTAR. A side not
        // above the limit is returned as constructed.
        if (q.next() && temiz(q.value(2).toDouble()) > temiz(limit)) {
            t.adet = q.value(0).toInt();
            t.kdvHaric = temiz(q.value(1).toDouble());
            t.kdvDahil = temiz(q.value(2).toDouble());
        }
        return t;
    };
    MutabakatRakamlari r;
    r.satis = taraf(QStringLiteral("BS"));
    r.alis = taraf(QStringLiteral("BA"));
    return r;
}

BabsBeyan babsBeyanOku(const DataSet& baslik, const DataSet& satirlar)
{
    const auto t = [&baslik](const QString& f) { return baslik.FieldByName(f).asString(); };
    // Field names are built from a prefix: "BS" reads BSVERGIKNO and BSSOYAD, an empty prefix
    // reads VERGIKNO and SOYAD. The mail field is passed in full because EMAIL and BSMAIL do not
    // share one ending.
    const auto kisi = [&t](const QString& on, const QString& mail) {
        return BabsKisi{t(on + QStringLiteral("VERGIKNO")), t(on + QStringLiteral("SOYAD")), t(on + QStringLiteral("AD")),
                        t(on + QStringLiteral("TCKIMLIKNO")), t(on + QStringLiteral("TICSICILNO")), t(mail),
                        t(on + QStringLiteral("TEL"))};
    };
    BabsBeyan b;
    b.vdkodu = t(QStringLiteral("VDAIRE"));
    b.donemTipi = t(QStringLiteral("DONEMTIPI"));
    b.yil = int(baslik.FieldByName(QStringLiteral("YIL")).asInteger());
    b.ay = t(QStringLiteral("AY"));
    b.sifat = t(QStringLiteral("SIFATTURU"));
    b.mukellef = kisi(QString(), QStringLiteral("EMAIL"));
    b.hsv = kisi(QStringLiteral("BS"), QStringLiteral("BSMAIL"));
    b.duzenleyen = kisi(QStringLiteral("BD"), QStringLiteral("BDMAIL"));
    b.gonderen = kisi(QStringLiteral("BG"), QStringLiteral("BGMAIL"));
    b.ymm = kisi(QStringLiteral("YMM"), QStringLiteral("YMMMAIL"));
    b.beyanimYok = t(QStringLiteral("BEYANIMYOK")).trimmed() == QLatin1String("E");
    b.toplamSatisBedeli = baslik.FieldByName(QStringLiteral("TOPLAMSATISBEDELI")).asFloat();
    b.digerMalHizBedelTop = baslik.FieldByName(QStringLiteral("DIGERMALVEHIZTOP")).asFloat();
    b.genelToplam = baslik.FieldByName(QStringLiteral("GENELTOPLAM")).asFloat();
    // A closed line set gives a statement with the header alone.
    if (!satirlar.Active()) return b;
    // FindField lets a column be absent: deger then returns an empty QVariant, which becomes 0 or
    // an empty text. Header fields are read with FieldByName instead.
    const auto alan = [&satirlar](const char* ad) { return satirlar.FindField(QLatin1String(ad)); };
    const Field *sira = alan("SIRANO"), *unvan = alan("UNVAN"), *ulke = alan("ULKE"), *vkno = alan("VERGIKNO"),
                *tc = alan("TCKIMLIKNO"), *adet = alan("BELGESAYISI"), *bedel = alan("TOPLAMBEDEL");
    const auto deger = [&satirlar](int r, const Field* f) { return f ? satirlar.rowValue(r, *f) : QVariant(); };
    for (int r = 0; r < satirlar.RecordCount(); ++r)
        b.satirlar << BabsXmlSatiri{deger(r, sira).toInt(),       deger(r, unvan).toString(), deger(r, ulke).toString(),
                                    deger(r, vkno).toString(),    deger(r, tc).toString(),    deger(r, adet).toInt(),
                                    deger(r, bedel).toDouble()};
    return b;
}

// Writes into a QString first, so that the encoding is left to iso88599. The XML declaration is
// added by hand at the end and must name that same encoding.
QByteArray babsXml(const BabsBeyan& b)
{
    QString body;
    QXmlStreamWriter w(&body);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartElement(QStringLiteral("Beyanname"));
    w.writeAttribute(QStringLiteral("kodVer"), QStringLiteral("FORMBS_3"));
    w.writeAttribute(QStringLiteral("paraBirimi"), QStringLiteral("YTL"));
    w.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    w.writeAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"), QStringLiteral("FORMBS_3.xsd"));

    w.writeStartElement(QStringLiteral("genel"));
    w.writeStartElement(QStringLiteral("idari"));
    w.writeTextElement(QStringLiteral("vdkodu"), xmlMetni(b.vdkodu.trimmed()));
    w.writeStartElement(QStringLiteral("donem"));
    w.writeTextElement(QStringLiteral("tip"), xmlMetni(b.donemTipi.trimmed()));
    w.writeTextElement(QStringLiteral("yil"), QString::number(b.yil));
    // The month is written as a number and only for a monthly form; a yearly one has no such
    // element.
    if (b.donemTipi == QLatin1String("aylik")) w.writeTextElement(QStringLiteral("ay"), QString::number(babsAyNo(b.ay)));
    w.writeEndElement(); // donem
    w.writeEndElement(); // idari
    kisiYaz(w, QStringLiteral("mukellef"), b.mukellef);
    kisiYaz(w, QStringLiteral("hsv"), b.hsv, b.sifat, true);
    kisiYaz(w, QStringLiteral("duzenleyen"), b.duzenleyen);
    kisiYaz(w, QStringLiteral("gonderen"), b.gonderen);
    kisiYaz(w, QStringLiteral("ymm"), b.ymm);
    w.writeEndElement(); // genel

    // A form declared as having nothing to report gets this empty element in place of lines and
    // totals, even if lines exist.
    if (b.beyanimYok) {
        w.writeEmptyElement(QStringLiteral("beyanimYok"));
    } else {
        w.writeStartElement(QStringLiteral("ozel"));
        w.writeStartElement(QStringLiteral("satisBildirimi"));
        for (const BabsXmlSatiri& s : b.satirlar) {
            w.writeStartElement(QStringLiteral("bs"));
            w.writeTextElement(QStringLiteral("siraNo"), QString::number(s.siraNo));
            w.writeTextElement(QStringLiteral("unvan"), xmlMetni(s.unvan.trimmed()));
            w.writeTextElement(QStringLiteral("ulke"), xmlMetni(s.ulke.trimmed()));
            w.writeTextElement(QStringLiteral("vkno"), xmlMetni(s.vkno.trimmed()));
            w.writeTextElement(QStringLiteral("tckimlikno"), xmlMetni(s.tckimlikno.trimmed()));
            w.writeTextElement(QStringLiteral("belgeSayisi"), QString::number(s.belgeSayisi));
            w.writeTextElement(QStringLiteral("malHizmetBedeli"), tamSayiMetni(s.malHizmetBedeli, QStringLiteral("TOPLAMBEDEL")));
            w.writeEndElement();
        }
        w.writeEndElement(); // satisBildirimi
        w.writeTextElement(QStringLiteral("toplamSatisBedeli"), tamSayiMetni(b.toplamSatisBedeli, QStringLiteral("TOPLAMSATISBEDELI")));
        w.writeTextElement(QStringLiteral("digerMalHizBedelTop"), tamSayiMetni(b.digerMalHizBedelTop, QStringLiteral("DIGERMALVEHIZTOP")));
        w.writeTextElement(QStringLiteral("genelToplam"), tamSayiMetni(b.genelToplam, QStringLiteral("GENELTOPLAM")));
        w.writeEndElement(); // ozel
    }
    w.writeEndElement(); // Beyanname
    while (body.startsWith(u'\n')) body.remove(0, 1);
    while (body.endsWith(u'\n')) body.chop(1);
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n") + iso88599(body) + '\n';
}

// Converts to Latin-5, which is Latin-1 with six places given to Turkish letters. What has no byte
// there becomes a numeric reference, so the euro sign is written as 8364 in decimal. This suits
// texts and attribute values; element names must stay ASCII, since XML allows no references in
// them.
QByteArray iso88599(const QString& xml)
{
    QByteArray out;
    out.reserve(xml.size());
    for (char32_t c : xml.toUcs4()) {
        switch (c) {
        case 0x011E: out += char(0xD0); continue; // Ğ
        case 0x0130: out += char(0xDD); continue; // İ
        case 0x015E: out += char(0xDE); continue; // Ş
        case 0x011F: out += char(0xF0); continue; // ğ
        case 0x0131: out += char(0xFD); continue; // ı
        case 0x015F: out += char(0xFE); continue; // ş
        // As Unicode these six are other letters, so copying the byte would turn them into Turkish
        // ones. The break leads to the reference below, while continue goes on to the next
        // character.
        case 0xD0: case 0xDD: case 0xDE: case 0xF0: case 0xFD: case 0xFE: break; // their places are taken
        default:
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
                out += char(c);
                continue;
            }
        }
        out += "&#" + QByteArray::number(uint(c)) + ';';
    }
    return out;
}

QString babsXmlDosyasi(const QString& klasor, const QDate& tarih, const QString& tur)
{
    // For 31.01.2024 and "BS" the name is 31.01.2024BS.xml, so a second export with the same date
    // and kind replaces the first.
    return QDir(klasor).filePath(tarih.toString(QStringLiteral("dd.MM.yyyy")) + tur + QStringLiteral(".xml"));
}

void babsXmlYaz(const QString& klasor, const QString& dosya, const QByteArray& xml)
{
    if (klasor.trimmed().isEmpty()) fail(QStringLiteral("XML dosyalarının klasörü tanımlı değil (BEYANPATH)."));
    if (!QFileInfo(klasor).isDir()) fail(QStringLiteral("XML dosyalarının klasörü bulunamadı: ") + klasor);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write keeps the earlier export.
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
        fail(QStringLiteral("XML dosyası yazılamadı: ") + dosya);
}

} // namespace vx
