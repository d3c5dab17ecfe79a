/*
 * Turns barcode picks or a single stock card into label rows and prints them through a report
 * design. The settings come from a text file with one value a line, laid over built-in defaults.
 * Both row builders prepare the same fields, map query columns onto them by name and append a row
 * once per copy. Printing then checks the design name, loads the design, applies the page geometry
 * and bar type, and passes design and rows on together.
 */
#include "stock/barkodetiket.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "reporting/mrsetiketsor.h"

#include <QHash>

#include <algorithm>

namespace vx {

namespace {

const QString kVarsayilanDizayn = QStringLiteral("stok_barkod.fr3");
constexpr int kParca = 400; // values bound in one statement

// The label rows' fields: the card's, then the barcode and the currency name.
void alanlar(Database& db, DataSet& Veri)
{
    Veri.Close();
    // STOKKOD stands for the whole set of card fields: if it is there, the set is not built again.
    // With the two checks below, a data set can be passed in again without getting its fields
    // twice.
    if (!Veri.FindField(QStringLiteral("STOKKOD"))) u4AlanlariYapBag(QStringLiteral("STOK"), Veri, db);
    if (!Veri.FindField(QStringLiteral("STBARKOD"))) Veri.addField(QStringLiteral("STBARKOD"), u'V', 50);
    if (!Veri.FindField(QStringLiteral("DOVADI"))) Veri.addField(QStringLiteral("DOVADI"), u'V', 30);
    Veri.Open();
}

// The query's columns onto the fields; the barcode comes in as XBARKOD.
DataRow satir(const Query& q, const QList<int>& hedef, int alanSayisi)
{
    // hedef runs parallel to the query's columns. An entry of -1 marks a column without a data
    // field in the rows, and its value is dropped.
    DataRow r(alanSayisi);
    for (int i = 0; i < hedef.size(); ++i)
        if (hedef[i] >= 0) r[hedef[i]] = q.value(i);
    return r;
}

// Works out once per query where each column goes, so satir() need not look up names for each row.
// Names are upper-cased first, so the case in which the database reports them does not matter.
QList<int> hedefler(const Query& q, const DataSet& Veri)
{
    QList<int> out;
    for (int i = 0; i < q.columnCount(); ++i) {
        QString name = q.columnName(i).toUpper();
        if (name == QLatin1String("XBARKOD")) name = QStringLiteral("STBARKOD");
        const Field* f = Veri.FindField(name);
        out << (f && f->isData() ? f->index() : -1);
    }
    return out;
}

void cogalt(DataSet& Veri, const DataRow& r, int Kopya)
{
    for (int k = 0; k < Kopya; ++k) Veri.appendRow(r);
}

} // namespace

const std::array<QString, BarkodEtiketAyarlari::kSatir>& BarkodEtiketAyarlari::Etiketler()
{
    static const std::array<QString, kSatir> labels = [] {
        std::array<QString, kSatir> a;
        const auto& cari = EtiketAyarlari::Etiketler();
        // The first eleven captions are borrowed from the account label settings, so both lists
        // must agree on the meaning of positions 0 to 10.
        for (int i = 0; i < 11; ++i) a[size_t(i)] = cari[size_t(i)];
        a[BarTipi] = QStringLiteral("Bar Tipi");
        a[RaporDosyaAdi] = QStringLiteral("Rapor Dosya Adı");
        return a;
    }();
    return labels;
}

QString barkodEtiketAyarDosyasi()
{
    return session().SistemKlasoru + QStringLiteral("/Etiket_Barkod.txt");
}

BarkodEtiketAyarlari barkodEtiketAyarlariOku()
{
    BarkodEtiketAyarlari a;
    const QStringList lines = ayarSatirlariOku(barkodEtiketAyarDosyasi(), BarkodEtiketAyarlari::kSatir);
    // A short file leaves the remaining defaults in place: with eleven lines the bar type stays
    // "bcCode39". The loop relies on ayarSatirlariOku() returning no more than kSatir lines, since
    // the index is not checked here.
    for (int i = 0; i < lines.size(); ++i) a.Degerler[size_t(i)] = lines[i];
    if (a.Degerler[BarkodEtiketAyarlari::RaporDosyaAdi].trimmed().isEmpty())
        a.Degerler[BarkodEtiketAyarlari::RaporDosyaAdi] = kVarsayilanDizayn;
    return a;
}

void barkodEtiketAyarlariYaz(const BarkodEtiketAyarlari& Ayarlar)
{
    ayarSatirlariYaz(barkodEtiketAyarDosyasi(), QStringList(Ayarlar.Degerler.begin(), Ayarlar.Degerler.end()));
}

QString barkodDizaynKodu(const QString& RaporDosyaAdi)
{
    const QString ad = RaporDosyaAdi.trimmed();
    // The test is on the text alone, so "alt/etiket.fr3", "C:etiket.fr3" and even "a..b.fr3" are
    // refused. It runs before the name is used to look up a design.
    if (ad.contains(u'/') || ad.contains(u'\\') || ad.contains(QLatin1String("..")) || ad.contains(u':')) {
        u4Uyari(QStringLiteral("\"%1\" geçerli bir rapor dosya adı değil: rapor klasöründeki bir dosyanın adını "
                               "yazınız (klasör ve \"..\" yazılamaz).")
                    .arg(ad));
        Abort();
    }
    return etiketDizaynKodu(ad);
}

int kopyaAdedi(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // "3" gives 3, while "", "0", "-4" and "2,5" give 1.
    return ok && v >= 1 ? v : 1;
}

// Works in two passes: the picks are sorted and their rows read into a hash, then the sorted list
// is walked again to append the copies. The order of the labels thus comes from the sort and not
// from the order in which the database answers.
void barkodEtiketVerisi(Database& db, const QList<BarkodSecimi>& Secim, int Kopya, DataSet& Veri)
{
    alanlar(db, Veri);
    QList<BarkodSecimi> sirali = Secim;
    std::stable_sort(sirali.begin(), sirali.end(), [](const BarkodSecimi& a, const BarkodSecimi& b) {
        return a.StokKod != b.StokKod ? a.StokKod < b.StokKod : a.Barkod < b.Barkod;
    });
    // The stored pairs by barcode, read in chunks.
    QHash<QString, DataRow> okunan;
    const int n = Veri.fieldCount();
    // 850 picks are read in three statements of 400, 400 and 50. Parameter names start again at B0
    // in each of them.
    for (qsizetype i = 0; i < sirali.size(); i += kParca) {
        QStringList marks;
        Params p;
        for (qsizetype j = i; j < std::min(sirali.size(), i + kParca); ++j) {
            const QString name = QStringLiteral("B%1").arg(j - i);
            marks << u':' + name;
            p.emplace_back(name, sirali.at(j).Barkod);
        }
        // The barcode must stay the first column, because the hash key below reads it by position.
        // The left join keeps cards whose currency code has no match in DOVIZ.
        Query q(db, QStringLiteral("select B.STBARKOD as XBARKOD, S.*, D.DOVADI from STOKBARKOD B "
                                   "join STOK S on S.STOKKOD=B.STOKKOD "
                                   "left join DOVIZ D on D.DOVKOD=S.SATPCNS where B.STBARKOD in (")
                        + marks.join(u',') + u')');
        q.bind(p);
        q.exec();
        const QList<int> hedef = hedefler(q, Veri);
        const int kod = Veri.FieldByName(QStringLiteral("STOKKOD")).index();
        while (q.next()) {
            DataRow r = satir(q, hedef, n);
            // The separator keeps pairs apart that would join to the same text, such as "1" with
            // "23" and "12" with "3". As the stock code is part of the key, a barcode that has
            // moved to another card no longer matches its pick.
            okunan.insert(q.value(0).toString() + u'\x1f' + r[kod].toString(), r);
        }
    }
    Veri.DisableControls();
    for (const BarkodSecimi& s : sirali) {
        auto it = okunan.constFind(s.Barkod + u'\x1f' + s.StokKod);
        if (it != okunan.cend()) cogalt(Veri, *it, Kopya);
    }
    Veri.EnableControls();
    Veri.First();
}

void tekStokEtiketVerisi(Database& db, const QString& StokKod, const QString& Barkod, int Kopya, DataSet& Veri)
{
    alanlar(db, Veri);
    // Trimming only decides whether something was typed; the barcode itself is used with its
    // blanks. The stored barcode is looked up only when the field is blank.
    const QString barkod = !Barkod.trimmed().isEmpty()
                               ? Barkod
                               : db.scalar(QStringLiteral("select STBARKOD from STOKBARKOD where STOKKOD=:STOKKOD "
                                                          "order by STBARKOD limit 1"),
                                           {{QStringLiteral("STOKKOD"), StokKod}})
                                     .toString();
    // The barcode travels as a bound value under the same alias as in the list query, so
    // hedefler() sends it to STBARKOD here too. An unknown stock code gives no row, and Veri stays
    // without labels.
    Query q(db, QStringLiteral("select CAST(:XBARKOD AS VARCHAR(50)) as XBARKOD, S.*, D.DOVADI from STOK S "
                               "left join DOVIZ D on D.DOVKOD=S.SATPCNS where S.STOKKOD=:STOKKOD"));
    q.bind({{QStringLiteral("XBARKOD"), barkod}, {QStringLiteral("STOKKOD"), StokKod}});
    q.exec();
    const QList<int> hedef = hedefler(q, Veri);
    Veri.DisableControls();
    if (q.next()) cogalt(Veri, satir(q, hedef, Veri.fieldCount()), Kopya);
    Veri.EnableControls();
    Veri.First();
}

RaporDizayni barkodEtiketDizayni(Database& db, const BarkodEtiketAyarlari& Ayarlar, const DataSet& Veri)
{
    const QString dosya = Ayarlar.Degerler[BarkodEtiketAyarlari::RaporDosyaAdi].trimmed();
    const QString kod = barkodDizaynKodu(dosya);
    const RaporDizayni base = raporDizayniOku(db, kod);
    if (base.Bantlar.isEmpty()) {
        u4Uyari(QStringLiteral("\"%1\" etiket dizaynı bulunamadı: %2 adlı rapor dizaynı yok.").arg(dosya, kod));
        Abort();
    }
    // The page and label grid are those of the account labels; the bar type goes on BarCode1.
    EtiketAyarlari geometri;
    // The settings cannot be copied over whole: position 11 is the report file name in the account
    // labels but the bar type here. The eleven sizes are copied and the name is then set
    // separately.
    for (int i = 0; i < 11; ++i) geometri.Degerler[size_t(i)] = Ayarlar.Degerler[size_t(i)];
    geometri.Degerler[11] = dosya;
    RaporDizayni d = etiketDizayni(base, geometri, Veri);
    // Each object named BarCode1, in whatever case, gets the chosen type. A design without one
    // keeps its own bar types.
    for (RaporBant& b : d.Bantlar)
        for (RaporNesne& o : b.Nesneler)
            if (o.Ad.compare(QLatin1String("BarCode1"), Qt::CaseInsensitive) == 0)
                o.BarTipi = Ayarlar.Degerler[BarkodEtiketAyarlari::BarTipi].trimmed();
    return d;
}

void barkodEtiketYazdir(Database& db, const BarkodEtiketAyarlari& Ayarlar, DataSet& Veri, QWidget* Owner,
                        const QString& Baslik, RaporCikti Cikti, const QString& Dosya)
{
    RaporYazdirIstegi r;
    r.RaporAdi = Baslik;
    // The design is built before the print call, so a refused name or a missing design stops the
    // job before anything is printed. The rows are handed over by address under the name "frxDB1"
    // and must outlive the call.
    r.Dizayn = barkodEtiketDizayni(db, Ayarlar, Veri);
    r.Veriler = {{QStringLiteral("frxDB1"), &Veri}};
    r.Cikti = Cikti;
    r.Dosya = Dosya;
    r.Owner = Owner;
    raporYazdirSeam()(r);
}

} // namespace vx
