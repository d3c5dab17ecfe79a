/*
 * Runs the rules of a stock document's lines and header as they are typed, and takes the document
 * form through preparing, checking, saving and closing. A changed line field goes to
 * satirAlanDegisti and a column left in the grid goes to sutundanCikildi; both fill dependent
 * values while IcGuncelleme is raised, so those writes start no further rules. Leaving a column
 * that feeds the totals ends in toplamlariHesapla, which works while the header is being edited.
 * The form holds the rules as kurallar, ties them to the line dataset's events in satirlariBagla
 * and shares one IcGuncelleme flag with them. For runs over many lines, TopluSatirKapsami reads
 * codes and unit factors ahead and holds the item read back until the outermost scope ends.
 */
#include "stockdocs/satirkurallari.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4fiyat.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4numara.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "stock/stokfistip.h"
#include "stockdocs/fathesap.h"
#include "core/u4kilit.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4takip.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"
#include "stock/topluserino.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/belgesahibi.h"
#include "stockdocs/belgeyaris.h"
#include "stockdocs/sistemkarti.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <map>

namespace vx {

namespace {

const QString kEvetHayir = QStringLiteral("Lütfen E(Evet) veya H(Hayır) giriniz");
// On this screen sarfOrtalama can price lines from the average purchase price, and
// satirAlanDegisti does not copy the item's name into the description.
const QString kSarfEkrani = QStringLiteral("0052");

// Sets a field unless it already holds the value (each change runs the field's rule).
void yaz(DataSet& d, const char* alan, const QVariant& v)
{
    // The null state is compared apart from the value, so a change between null and an empty or
    // zero value is still written.
    Field& f = d.FieldByName(QLatin1String(alan));
    if (f.value() != v || f.isNull() != v.isNull()) f.setValue(v);
}

// A text cut to the width of its column.
QString sigdir(const Field& f, const QString& s)
{
    // A Size of 0 means no width is known and the text stays whole; with Size 30 a text of 45
    // characters keeps its first 30.
    return f.Size > 0 && s.size() > f.Size ? s.left(f.Size) : s;
}

// Raises a flag for one scope and then puts back the value it found, not false. An inner scope
// that ends inside an outer one therefore leaves the flag raised, and the destructor restores it
// on an exception too. A null pointer makes the whole object do nothing.
struct Bayrak {
    bool* b;
    bool eski;
    explicit Bayrak(bool* p) : b(p), eski(p ? *p : false)
    {
        if (b) *b = true;
    }
    ~Bayrak()
    {
        if (b) *b = eski;
    }
};

// A code folded more loosely than the server compares: letter case, the Turkish dotted and
// dotless i, accents and outer blanks do not count.
QString gevsek(const QString& s)
{
    // Compatibility decomposition splits an accented letter into its base letter and a mark, and
    // the loop drops the marks: "ŞİŞE" becomes "sise" and "M²" becomes "m2".
    const QString n = s.trimmed().normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(n.size());
    for (const QChar c : n) {
        const QChar::Category k = c.category();
        if (k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing) continue;
        // The dotless ı has no decomposition, so it is mapped to i by hand; İ has already lost its
        // dot as a mark and folds to i by case.
        out += c == QChar(0x0131) ? QChar(u'i') : c.toCaseFolded();
    }
    return out;
}

// The price side of a kind, as u4SonFiyat takes it.
QString fiyatYonu(const QString& fisTuru)
{
    // Goods returned to a supplier count on the purchase side; a kind not listed here, an empty
    // one included, falls to the sales side. The letter also serves as the FCINS part of the key
    // in birimDegismez, so it has to agree with the price kind u4SonFiyat looks at.
    const bool alis = fisTuru == QStringLiteral("Alış") || fisTuru == QStringLiteral("İade verilen")
                      || fisTuru == QStringLiteral("Verilen");
    return alis ? QStringLiteral("A") : QStringLiteral("S");
}

} // namespace

// Runs a query that ends in an open "IN (" once per batch of codes, adding the placeholders, the
// closing parenthesis and kuyruk. With parca 200, 450 codes make three queries of 200, 200 and 50;
// an empty list makes none. parca must be above 0 or the loop would not advance. An ordering in
// kuyruk holds within one batch, not across them.
void kodlarlaOku(Database& db, const QString& sorgu, const QStringList& kodlar, const Params& ekler,
                 const std::function<void(const Query&)>& satir, const QString& kuyruk, int parca)
{
    for (qsizetype bas = 0; bas < kodlar.size(); bas += parca) {
        const qsizetype son = std::min<qsizetype>(kodlar.size(), bas + parca);
        QStringList adlar;
        Params p = ekler;
        for (qsizetype i = bas; i < son; ++i) {
            // The names start again at K0 in each batch, so ekler must not hold parameters named
            // K0, K1 and so on.
            adlar << QStringLiteral(":K%1").arg(i - bas);
            p.emplace_back(QStringLiteral("K%1").arg(i - bas), kodlar[i]);
        }
        // The query is still open while satir handles its rows, so the callback should collect
        // values and not run statements of its own on this connection.
        Query q(db, sorgu + adlar.join(u',') + u')' + kuyruk);
        q.bind(p);
        q.exec();
        while (q.next()) satir(q);
    }
}

QString TopluSatirBilgisi::carpanAnahtari(const QString& stokKod, const QString& birim)
{
    // The control character between the parts keeps pairs apart that would otherwise join to the
    // same text, such as "AB" with "C" and "A" with "BC".
    return stokKod + QChar(0x1f) + birim;
}

// Fills the sets with the spelling the database returns, not the one asked for. Lookups in them
// are exact, so a code typed in another letter case is not found here and the callers fall back to
// their single check, which keeps a miss harmless to the result.
void TopluSatirBilgisi::oku(Database& db, const QStringList& stokKodlari, const QStringList& dovKodlari)
{
    // Trims the codes, drops blank ones and keeps the first of each: " A1", "A1" and "" give just
    // "A1".
    const auto tekler = [](const QStringList& kodlar) {
        QStringList out;
        QSet<QString> gorulen;
        for (const QString& k : kodlar)
            if (!k.trimmed().isEmpty() && !gorulen.contains(k.trimmed())) {
                gorulen.insert(k.trimmed());
                out << k.trimmed();
            }
        return out;
    };
    const QStringList stok = tekler(stokKodlari);
    const QStringList dov = tekler(dovKodlari);
    kodlarlaOku(db, QStringLiteral("SELECT STOKKOD FROM STOK WHERE STOKKOD IN ("), stok, {},
                [this](const Query& q) { stoklar.insert(q.value(0).toString()); });
    // The factor is kept as the raw value, null included, so that birimCarpani converts it by the
    // same rule as one it reads from the database itself.
    kodlarlaOku(db, QStringLiteral("SELECT STOKKOD, BIRIM, BCARPAN FROM STOKBIRIM WHERE STOKKOD IN ("), stok, {},
                [this](const Query& q) { carpanlar.insert(carpanAnahtari(q.value(0).toString(), q.value(1).toString()), q.value(2)); });
    // Units told apart by their exact spelling, which the columns' own comparison would merge.
    kodlarlaOku(db,
                QStringLiteral("SELECT DISTINCT FCINS, STOKKOD, ") + db.dialect().exactText(QStringLiteral("COALESCE(BIRIM,'')"))
                    + QStringLiteral(" FROM STOKF WHERE STOKKOD IN ("),
                stok, {}, [this](const Query& q) {
                    // The key is folded loosely while the unit keeps its exact spelling;
                    // birimDegismez needs the spelling to tell "ADET" from "Adet".
                    m_fiyatBirimleri[gevsek(q.value(0).toString()) + QChar(0x1f) + gevsek(q.value(1).toString())].insert(
                        q.value(2).toString());
                });
    kodlarlaOku(db, QStringLiteral("SELECT DOVKOD FROM DOVIZ WHERE DOVKOD IN ("), dov, {},
                [this](const Query& q) { dovizler.insert(q.value(0).toString()); });
    // Set last: if one of the reads throws, birimDegismez keeps answering false and the price
    // lookup is not skipped on half-read data.
    okundu = true;
}

// Tells whether a last-price lookup could leave the typed unit in another spelling. With "Adet"
// typed, a stored price in "ADET" gives false, while stored prices in "Adet" and "Kutu" give true.
// An item without prices gives true, and an item that was not read gives false, so doubt leads to
// the lookup.
bool TopluSatirBilgisi::birimDegismez(const QString& fcins, const QString& stokKod, const QString& birim) const
{
    if (!okundu || !stoklar.contains(stokKod)) return false;
    const auto it = m_fiyatBirimleri.constFind(gevsek(fcins) + QChar(0x1f) + gevsek(stokKod));
    if (it == m_fiyatBirimleri.constEnd()) return true;
    const QString aranan = gevsek(birim);
    for (const QString& b : *it)
        if (b != birim && gevsek(b) == aranan) return false;
    return true;
}

IcGuncellemeKapsami::IcGuncellemeKapsami(bool& bayrak, DataSet& satirlar)
    : m_bayrak(bayrak), m_satirlar(satirlar), m_eski(bayrak)
{
    // m_eski took the flag's earlier value in the initialiser list, before it is raised here; that
    // is what lets these scopes nest.
    m_bayrak = true;
    m_satirlar.DisableControls();
}

IcGuncellemeKapsami::~IcGuncellemeKapsami()
{
    // The controls come back while the flag is still raised, so whatever their refresh sets off
    // still counts as the form's own change.
    m_satirlar.EnableControls();
    m_bayrak = m_eski;
}

// Inside a batch it notes that an item read is due and answers true, which tells the caller to
// skip its own read. Any number of calls leaves a single note; outside a batch it answers false
// and changes nothing.
bool TopluSatirlar::ertele()
{
    if (m_derinlik == 0) return false;
    m_okunacak = true;
    return true;
}

TopluKapsam::TopluKapsam(TopluSatirlar& satirlar, std::function<void()> stokOku)
    : m_satirlar(satirlar), m_stokOku(std::move(stokOku))
{
    ++m_satirlar.m_derinlik;
}

// The scope that brings the depth back to 0 does the read that was held back, and with its own
// stokOku; inner scopes just count down. A run over 200 lines that asks 200 times thus reads once,
// and a run that never asked reads nothing.
TopluKapsam::~TopluKapsam()
{
    if (--m_satirlar.m_derinlik > 0 || !m_satirlar.m_okunacak) return;
    // Cleared before the read, so a read that fails is not left pending for the next batch. The
    // depth is 0 by now, so ertele answers false inside stokOku and the read really takes place.
    m_satirlar.m_okunacak = false;
    // A destructor is noexcept by default: an exception leaving it would end the program, and it
    // may already be running because of another exception.
    try {
        m_stokOku();
    } catch (...) {
        // The names show again at the next read; a failed read must not leave the run.
    }
}

// Maps a line column to the table, the filter and the column its picker works with; a column
// without a picker gets an empty result. The filters with ":STOKKOD" or ":KODU" hold parameters
// that must be bound when the lookup is run.
SatirArama satirAramasi(const QString& alan)
{
    const QString a = alan.toUpper();
    if (a == QLatin1String("STOKKOD")) return {QStringLiteral("STOK"), QString(), QStringLiteral("STOKKOD")};
    if (a == QLatin1String("DOVKOD")) return {QStringLiteral("DOVIZ"), QString(), QStringLiteral("DOVKOD")};
    if (a == QLatin1String("KULLANICI")) return {QStringLiteral("KART"), QString(), QStringLiteral("KODU")};
    if (a == QLatin1String("BIRIM"))
        return {QStringLiteral("STOKBIRIM"), QStringLiteral("STOKKOD=:STOKKOD"), QStringLiteral("BIRIM")};
    // OZELKOD, KALITEKOD, MODEL and URUN share the table OKOD and are told apart by FALAN. The
    // same group names stand in satirAlanDegisti; if the two drifted apart, the picker would offer
    // codes that the check refuses.
    if (a == QLatin1String("OZELKOD"))
        return {QStringLiteral("OKOD"), QStringLiteral("falan='STHAR'"), QStringLiteral("OKOD")};
    if (a == QLatin1String("MASKOD")) return {QStringLiteral("KASAMASRAF"), QString(), QStringLiteral("MASKOD")};
    if (a == QLatin1String("PKODU")) return {QStringLiteral("PERS"), QString(), QStringLiteral("PKODU")};
    if (a == QLatin1String("LOTNO"))
        return {QStringLiteral("STOKLOT"), QStringLiteral("STOKKOD=:STOKKOD"), QStringLiteral("LOTNO")};
    if (a == QLatin1String("SISNO"))
        return {QStringLiteral("TEKNIKT"), QStringLiteral("KODU=:KODU"), QStringLiteral("SISNO"), true};
    if (a == QLatin1String("RAFKODU") || a == QLatin1String("RAFKODUK"))
        return {QStringLiteral("STOKRAF"), QString(), QStringLiteral("RAFKODU")};
    if (a == QLatin1String("PRJNO")) return {QStringLiteral("TEKPROJE"), QString(), QStringLiteral("PRJNO")};
    if (a == QLatin1String("KALITEKOD"))
        return {QStringLiteral("OKOD"), QStringLiteral("falan='KALITE'"), QStringLiteral("OKOD")};
    if (a == QLatin1String("MODEL"))
        return {QStringLiteral("OKOD"), QStringLiteral("falan='BOYLER'"), QStringLiteral("OKOD")};
    if (a == QLatin1String("URUN"))
        return {QStringLiteral("OKOD"), QStringLiteral("falan='BRULOR'"), QStringLiteral("OKOD")};
    return {};
}

// Gives the direction of a waybill kind: "G" for entries, "C" for exits, with both transfers
// counted as exits. A listed kind overrides the gc passed in, so "Satış" with "G" gives "C"; an
// unlisted kind keeps gc. The names are matched exactly, letter case included.
QString irsaliyeGc(const QString& fisTuru, const QString& gc)
{
    static const QStringList giris{QStringLiteral("Alış"), QStringLiteral("İade alınan"), QStringLiteral("Konsinye giriş"),
                                   QStringLiteral("Numune giriş")};
    static const QStringList cikis{QStringLiteral("Satış"),         QStringLiteral("Üretim işlem"),
                                   QStringLiteral("Üretime çıkış"), QStringLiteral("İç sarf"),
                                   QStringLiteral("Fire"),          QStringLiteral("İade verilen"),
                                   QStringLiteral("Konsinye çıkış"), QStringLiteral("Numune çıkış"),
                                   QStringLiteral("Depo Transfer"), QStringLiteral("Raf Transfer")};
    if (giris.contains(fisTuru)) return QStringLiteral("G");
    if (cikis.contains(fisTuru)) return QStringLiteral("C");
    return gc;
}

// The average is weighted by quantity and stands for one base unit, because each quantity is
// multiplied by its unit factor. Purchases of 10 for 100 and of 30 for 600 give 700 / 40 = 17.5.
double ortalamaAlisFiyati(Database& db, const QString& stokKod, const QString& dovKod)
{
    struct Giris {
        QDateTime tarih;
        double miktar, tutar;
        QString dovkod;
    };
    std::vector<Giris> girisler;
    {
        // Lines entered on a waybill carry FISNO 0 until they are invoiced (see yeniSatir), so
        // FISNO > 0 keeps them out of the average.
        Query q(db, QStringLiteral("SELECT TARIH,(MIKTAR*BCARPAN) as MIKTAR,TUTAR,DOVKOD FROM STOKHAR "
                                   "WHERE STOKKOD=:STOKKOD AND GC='G' AND FISTURU=:FISTURU AND FISNO > 0"));
        q.bind(QStringLiteral("STOKKOD"), stokKod);
        q.bind(QStringLiteral("FISTURU"), fisturu::alis());
        q.exec();
        while (q.next())
            girisler.push_back({q.value(QStringLiteral("TARIH")).toDateTime(), q.value(QStringLiteral("MIKTAR")).toDouble(),
                                q.value(QStringLiteral("TUTAR")).toDouble(), q.text(QStringLiteral("DOVKOD"))});
    }
    // The rates are read once the result is closed: one statement at a time on the connection.
    double tutar = 0, miktar = 0;
    for (const Giris& g : girisler) {
        // An amount in another currency is converted with the date of its own purchase, not with
        // today's.
        tutar += g.dovkod == dovKod ? g.tutar : u4DovizCevir(g.dovkod, dovKod, true, g.tarih, g.tutar, 0, 0, 0, 0);
        miktar += g.miktar;
    }
    // Without purchases, or when the quantities do not add up to more than 0, the result is 0 and
    // nothing is divided.
    return miktar > 0 ? tutar / miktar : 0;
}

StokSatirKurallari::StokSatirKurallari(DataSet& b, DataSet& s) : baslik(b), satirlar(s) {}

// Leaving one of these columns recalculates the totals. sutundanCikildi compares with the
// upper-cased column name, so entries must be in capitals. Some, such as FIYAT and KDV, have no
// rule of their own there and do nothing but start the totals.
const QStringList& StokSatirKurallari::toplamSutunlari()
{
    static const QStringList s{"STOKKOD", "STOKADI", "MIKTAR", "BIRIM", "FIYAT", "KDV", "DOVKUR", "DOVKOD",
                               "ISKONTO", "ISKONTO2", "ISKONTO3", "KDVDAH", "TUTAR"};
    return s;
}

QString StokSatirKurallari::satir(const char* alan) const
{
    return satirlar.FieldByName(QLatin1String(alan)).asString();
}

// A closed header or a missing column reads as an empty text, so callers must let an empty value
// fall through: an empty GC, for example, matches neither "G" nor "C".
QString StokSatirKurallari::bas(const char* alan) const
{
    const Field* f = baslik.Active() ? baslik.FindField(QLatin1String(alan)) : nullptr;
    return f ? f->asString() : QString();
}

// Callers rely on Abort not returning: satirKaydet carries on after a call without an else or a
// return. The cursor is moved first so that the user lands on the refused column.
void StokSatirKurallari::reddet(const QString& alan)
{
    if (SutunaGit) SutunaGit(alan);
    Abort();
}

// Both the screen and the parameter must agree. When they do, the last-price lookups are skipped
// and sutundanCikildi fills an empty price with the average instead.
bool StokSatirKurallari::sarfOrtalama() const
{
    return EkranKodu == kSarfEkrani && u4ParamOku(QStringLiteral("SARFORTFIYAT")) == QLatin1String("E");
}

void StokSatirKurallari::yeniSatir()
{
    // The defaults go in without the column rules: they are the form's own values.
    Bayrak ic(IcGuncelleme);
    DataSet& s = satirlar;
    // One number serves twice: as the line's REFNO and, rounded to a whole number, as its SIRANO.
    const double refno = u4NumaraAl(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"));
    s.FieldByName(QStringLiteral("REFNO")).setValue(refno);
    s.FieldByName(QStringLiteral("SIRANO")).setValue(qlonglong(std::llround(refno)));
    // Header columns that do not exist in this document are skipped, so the same list serves each
    // kind of document.
    for (const char* a : {"FISNO", "TARIH", "FISTURU", "GC", "DEPOKOD", "PKODU", "MD", "LOTNO"})
        if (const Field* h = baslik.Active() ? baslik.FindField(QLatin1String(a)) : nullptr)
            s.FieldByName(QLatin1String(a)).setValue(h->value());
    s.FieldByName(QStringLiteral("IFISNO")).setValue(0);
    // Has to come after the loop above, which has just copied the header's FISNO into the line;
    // for a waybill that value belongs in IFISNO and FISNO goes back to 0.
    if (Irsaliye) {
        // The waybill's number is the line's IFISNO; FISNO waits for the invoice.
        s.FieldByName(QStringLiteral("IFISNO")).setValue(baslik.Active() ? baslik.FieldByName(QStringLiteral("FISNO")).value()
                                                                         : QVariant(0));
        s.FieldByName(QStringLiteral("FISNO")).setValue(0);
        s.FieldByName(QStringLiteral("MD")).setValue(QStringLiteral("M"));
    }
    s.FieldByName(QStringLiteral("KDVDAH")).setValue(u4ParamOku(QStringLiteral("KDVDAHEH")));
    for (const char* a : {"RAFKODU", "RAFKODUK", "BIRIM"}) s.FieldByName(QLatin1String(a)).setValue(QString());
    for (const char* a : {"HASARLI", "GARANTI"}) s.FieldByName(QLatin1String(a)).setValue(QStringLiteral("H"));
    s.FieldByName(QStringLiteral("SISNO")).setValue(ServisSistemNo);
    for (const char* a : {"PRIMORAN", "REFNOK", "ISKONTO", "ISKONTO2", "ISKONTO3", "INDIRIM", "MASRAF1", "MASRAF2",
                          "CREFNO", "FIYAT", "DOVKUR", "TUTAR", "TUTARTL"})
        s.FieldByName(QLatin1String(a)).setValue(0);
    s.FieldByName(QStringLiteral("KDV")).setValue(VarsayilanKdv);
    // Both are 1, not 0: satirKaydet refuses a zero quantity, and a factor of 0 would make the
    // base quantity 0.
    for (const char* a : {"MIKTAR", "BCARPAN"}) s.FieldByName(QLatin1String(a)).setValue(1);
    // The new line takes the first currency of the session, so that list must hold at least one
    // code.
    s.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
}

// Checks a line before it is posted: item code, quantity and unit in that order, each failure
// moving to its column and aborting. Posts made while the flag is raised pass without checks; that
// is how the form's own passes over the lines avoid being refused halfway.
void StokSatirKurallari::satirKaydet()
{
    if (icGuncelleme()) return;
    DataSet& s = satirlar;
    const QString stokKod = satir("STOKKOD").trimmed();
    if (stokKod.isEmpty()) reddet(QStringLiteral("STOKKOD"));
    if (s.FieldByName(QStringLiteral("MIKTAR")).asFloat() == 0) reddet(QStringLiteral("MIKTAR"));
    const QString birim = satir("BIRIM");
    if (birim.trimmed().isEmpty()) reddet(QStringLiteral("BIRIM"));
    // A unit found in the batch data is known to belong to the item, so the query is spared. A
    // miss proves nothing and goes to the normal check.
    const bool bilinen = Toplu && Toplu->carpanlar.contains(TopluSatirBilgisi::carpanAnahtari(stokKod, birim));
    if (!bilinen) {
        QString sonuc;
        u4KodKontrol(QStringLiteral("STOKBIRIM"), QStringLiteral("BIRIM"), QStringLiteral("STOKKOD=:STOKKOD"), stokKod,
                     QString(), QStringLiteral("0"), birim, sonuc);
        // "0" is the result handed in as the refusal value; it is treated as a unit the item does
        // not have.
        if (sonuc == QLatin1String("0")) reddet(QStringLiteral("BIRIM"));
    }
    // Set again at each checked post, so the factor fits the unit even if the unit was last
    // written with the flag raised. BCARPAN has no rule in satirAlanDegisti, so this write starts
    // nothing.
    s.FieldByName(QStringLiteral("BCARPAN")).setValue(birimCarpani(stokKod, birim));
    u4BosAlanKontrol(s);
}

double StokSatirKurallari::birimCarpani(const QString& stokKod, const QString& birim) const
{
    QVariant carpan;
    // Without batch data this iterator is a mere default; the test of Toplu in the next condition
    // must come first, so that it is not compared with anything.
    const auto bilinen = Toplu ? Toplu->carpanlar.constFind(TopluSatirBilgisi::carpanAnahtari(stokKod, birim))
                               : QHash<QString, QVariant>::const_iterator();
    if (Toplu && bilinen != Toplu->carpanlar.constEnd())
        carpan = *bilinen;
    else
        carpan = dbDeri().connection().scalar(
            QStringLiteral("select BCARPAN from STOKBIRIM where STOKKOD=:STOKKOD and BIRIM=:BIRIM"),
            {{QStringLiteral("STOKKOD"), stokKod}, {QStringLiteral("BIRIM"), birim}});
    bool ok = false;
    // ok stays false for a null factor and becomes false for a text that is no number, and both
    // then count as 1. A stored "12" gives 12, and a stored 0 stays 0.
    const double c = carpan.isNull() ? 0 : carpan.toString().toDouble(&ok);
    return ok ? c : 1.0;
}

void StokSatirKurallari::birimCarpaniYaz()
{
    // Set as the unit is typed, asking nothing (the line's post asks about an unknown unit):
    // a line the totals post before its checks counts in its unit too.
    const QString stokKod = satir("STOKKOD").trimmed();
    const QString birim = satir("BIRIM");
    // With the item or the unit missing the factor keeps its value, which is 1 on a new line.
    if (stokKod.isEmpty() || birim.trimmed().isEmpty()) return;
    Bayrak ic(IcGuncelleme);
    satirlar.FieldByName(QStringLiteral("BCARPAN")).setValue(birimCarpani(stokKod, birim));
}

// Lets a code pass or aborts the change. Batch data can spare the query for unconditional checks
// of items and currencies; a code missing there, perhaps just for its letter case, still gets the
// full check.
void StokSatirKurallari::kodKontrol(const QString& tablo, const QString& sutun, const QString& kosul,
                                    const QString& kosulDegeri, const QString& kod)
{
    if (Toplu && kosul.isEmpty()
        && ((tablo == QLatin1String("STOK") && Toplu->stoklar.contains(kod))
            || (tablo == QLatin1String("DOVIZ") && Toplu->dovizler.contains(kod))))
        return;
    QString sonuc;
    u4KodKontrol(tablo, sutun, kosul, kosulDegeri, QString(), QStringLiteral("0"), kod, sonuc);
    if (sonuc == QLatin1String("0")) Abort();
}

// Runs the rule of the line column that has just changed: codes are checked against their tables,
// and an item or a unit also brings its price and factor. A refused code aborts here, before
// anything that depends on it is filled.
void StokSatirKurallari::satirAlanDegisti(Field& alan)
{
    // Without this return, the writes made by the rules below would call the rules again.
    if (icGuncelleme()) return;
    const QString a = alan.FieldName.toUpper();
    const QString kod = alan.asString();
    if (a == QLatin1String("STOKKOD")) {
        kodKontrol(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), QString(), kod);
        // FiyatYazilacak marks a caller that writes its own price and description next, so neither
        // is looked up here. Otherwise the last price goes in first, and the item's name, if the
        // parameter asks for it, then replaces the description that came with the price.
        if (!FiyatYazilacak) sonFiyatYaz();
        const QString adParametresi = Irsaliye ? QStringLiteral("IRSSTACIK") : QStringLiteral("FATSTACIK");
        if (!FiyatYazilacak && EkranKodu != kSarfEkrani && u4ParamOku(adParametresi) == QLatin1String("E")) {
            const QString cinsi =
                dbDeri()
                    .connection()
                    .scalar(QStringLiteral("select CINSI from STOK where STOKKOD=:STOKKOD"), {{QStringLiteral("STOKKOD"), kod}})
                    .toString();
            Bayrak ic(IcGuncelleme);
            Field& aciklama = satirlar.FieldByName(QStringLiteral("ACIKLAMA"));
            aciklama.setValue(sigdir(aciklama, cinsi));
        }
        if (StokSorgusuYenile) StokSorgusuYenile();
        // Comes after the last price, which may have changed the unit; the factor must belong to
        // the unit that finally stands on the line.
        birimCarpaniYaz();
    } else if (a == QLatin1String("BIRIM")) {
        // The lookup may rewrite BIRIM, so the factor is set afterwards, from the field and not
        // from the typed text.
        birimSonFiyati(kod);
        birimCarpaniYaz();
    } else if (a == QLatin1String("DOVKOD")) {
        kodKontrol(QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), QString(), QString(), kod);
    } else if (a == QLatin1String("OZELKOD") || a == QLatin1String("KALITEKOD")) {
        kodKontrol(QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN=:FALAN"),
                   a == QLatin1String("OZELKOD") ? QStringLiteral("STHAR") : QStringLiteral("KALITE"), kod);
    } else if (a == QLatin1String("PKODU")) {
        kodKontrol(QStringLiteral("PERS"), QStringLiteral("PKODU"), QString(), QString(), kod);
    } else if (a == QLatin1String("MASKOD")) {
        kodKontrol(QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), QString(), QString(), kod);
    } else if (a == QLatin1String("RAFKODU") || a == QLatin1String("RAFKODUK")) {
        kodKontrol(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), QString(), QString(), kod);
    } else if (a == QLatin1String("PRJNO")) {
        // Null and 0 both mean that the line has no project, so there is nothing to check.
        if (alan.isNull() || alan.asFloat() == 0) return;
        kodKontrol(QStringLiteral("TEKPROJE"), QStringLiteral("PRJNO"), QString(), QString(), kod);
    } else if (a == QLatin1String("LOTNO")) {
        // A lot is looked for among the lots of the line's own item, so the item code has to be on
        // the line before the lot.
        kodKontrol(QStringLiteral("STOKLOT"), QStringLiteral("LOTNO"), QStringLiteral("STOKKOD=:STOKKOD"),
                   satir("STOKKOD"), kod);
    } else if (a == QLatin1String("MODEL") || a == QLatin1String("URUN")) {
        kodKontrol(QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN=:FALAN"),
                   a == QLatin1String("MODEL") ? QStringLiteral("BOYLER") : QStringLiteral("BRULOR"), kod);
    }
}

// Looks up the last price for the line's item in the unit just typed and writes price, currency,
// unit and description together. In a batch the lookup is left out when birimDegismez shows that
// the unit would keep its spelling.
void StokSatirKurallari::birimSonFiyati(const QString& kod)
{
    if (sarfOrtalama()) return;
    // Of the last price only the unit's spelling would stay (the writer puts its own price,
    // currency and description over the rest): none to look up when no price spells it otherwise.
    if (FiyatYazilacak && Toplu && !kod.trimmed().isEmpty()
        && Toplu->birimDegismez(fiyatYonu(satir("FISTURU")), satir("STOKKOD"), kod))
        return;
    double fiyat = -1;
    QString dov, birim, aciklama;
    u4SonFiyat(bas("KODU"), satir("STOKKOD"), kod, satir("FISTURU"), fiyat, dov, birim, aciklama);
    // The price starts at -1, so a value still at -1 means that none was found and the line stays
    // as it is; a found price of 0 is written.
    if (fiyat == -1) return;
    // Writing BIRIM with the flag down would come back through satirAlanDegisti into this same
    // lookup.
    Bayrak ic(IcGuncelleme);
    satirlar.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
    satirlar.FieldByName(QStringLiteral("DOVKOD")).setValue(dov);
    satirlar.FieldByName(QStringLiteral("BIRIM")).setValue(birim);
    Field& acik = satirlar.FieldByName(QStringLiteral("ACIKLAMA"));
    acik.setValue(sigdir(acik, aciklama));
}

// Fills a line from the last price of its item, then adds the item's VAT rate and, outside
// waybills, its AKUGUC, AKUADET and BATARYA values. With KDVDAH "E" the price is taken as
// including VAT and is written net.
void StokSatirKurallari::sonFiyatYaz()
{
    if (sarfOrtalama()) return;
    const QString stokKod = satir("STOKKOD");
    double fiyat = -1;
    QString dov, birim, aciklama;
    u4SonFiyat(bas("KODU"), stokKod, satir("BIRIM"), satir("FISTURU"), fiyat, dov, birim, aciklama);
    // Without a last price the method ends here, so the line also keeps its default VAT rate.
    if (fiyat == -1) return;
    Bayrak ic(IcGuncelleme);
    DataSet& s = satirlar;
    s.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
    s.FieldByName(QStringLiteral("DOVKOD")).setValue(dov);
    s.FieldByName(QStringLiteral("BIRIM")).setValue(birim);
    Field& acik = s.FieldByName(QStringLiteral("ACIKLAMA"));
    acik.setValue(sigdir(acik, aciklama));
    // The item's values in one read.
    int kdv = 0;
    QString akuGuc, akuAdet, kapasite;
    {
        Query q(dbDeri().connection(), QStringLiteral("select KDV,AKUGUC,AKUADET,KAPASITE from STOK where STOKKOD=:STOKKOD"));
        q.bind(QStringLiteral("STOKKOD"), stokKod);
        q.exec();
        if (q.next()) {
            kdv = q.value(QStringLiteral("KDV")).toInt();
            akuGuc = q.text(QStringLiteral("AKUGUC"));
            akuAdet = q.text(QStringLiteral("AKUADET")).trimmed();
            kapasite = q.text(QStringLiteral("KAPASITE"));
        }
    }
    s.FieldByName(QStringLiteral("KDV")).setValue(kdv);
    if (Irsaliye) {
        // The VAT rate is taken out of the price: 118 at 18 percent becomes 118 / 1.18 = 100. The
        // division starts from the price found and not from the field, so it cannot be applied
        // twice.
        if (satir("KDVDAH") == QLatin1String("E")) s.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat / (kdv / 100.0 + 1));
        return;
    }
    Field& guc = s.FieldByName(QStringLiteral("AKUGUC"));
    guc.setValue(sigdir(guc, akuGuc));
    bool sayi = false;
    // AKUADET is a text on the item but a number on the line; a text that is no number goes in as
    // 0.
    const double adet = akuAdet.toDouble(&sayi);
    s.FieldByName(QStringLiteral("AKUADET")).setValue(sayi ? adet : 0.0);
    Field& batarya = s.FieldByName(QStringLiteral("BATARYA"));
    batarya.setValue(sigdir(batarya, kapasite));
    if (satir("KDVDAH") == QLatin1String("E")) s.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat / (kdv / 100.0 + 1));
}

// Sets the rate for the line's own date and currency, so both must be on the line first. The
// callers in sutundanCikildi ask for it when DOVKUR is 0, which keeps a typed rate, and call it
// with the flag raised.
void StokSatirKurallari::gunlukKur()
{
    const QString dov = satir("DOVKOD");
    const QDateTime tarih = satirlar.FieldByName(QStringLiteral("TARIH")).asDateTime();
    double kur = u4GunlukKurOku(dov, tarih);
    // No rate entered for exactly that day: the nearest one, never 0 (which would count 1:1).
    if (kur == 0) kur = u4KurOku(dov, tarih);
    satirlar.FieldByName(QStringLiteral("DOVKUR")).setValue(kur);
}

// Remembers the KDVDAH value found on entry. sutundanCikildi needs it to tell a switch to "E" from
// an "E" that was already there; without it, each pass through the column would take VAT off the
// price again.
void StokSatirKurallari::sutunaGirildi(const QString& alan)
{
    if (alan.compare(QLatin1String("KDVDAH"), Qt::CaseInsensitive) == 0 && satirlar.Active() && !satirlar.IsEmpty())
        m_kdvdahGiris = satir("KDVDAH");
}

// Runs the rule of the column just left: defaults from the item and account cards, the rate,
// warnings, or a price worked back from the amount. Where a branch changes the line, it posts it
// before the totals are calculated. An Abort in a branch skips both the post and the totals.
void StokSatirKurallari::sutundanCikildi(const QString& alanAdi)
{
    DataSet& s = satirlar;
    if (!s.Active()) return;
    const QString a = alanAdi.toUpper();
    const bool duzenleniyor = s.State() == DataSetState::Edit || s.State() == DataSetState::Insert;
    // Nothing typed into an empty grid: no line is started by leaving a column.
    if (s.IsEmpty() && !duzenleniyor) return;
    Database& db = dbDeri().connection();
    if (a == QLatin1String("STOKKOD") || a == QLatin1String("STOKADI") || a == QLatin1String("KDVDAH")) {
        duzenlemeyeAl(s);
        {
            // This scope closes before the Post further down on purpose. With the flag still
            // raised, satirKaydet would return at once and the line would be posted unchecked.
            Bayrak ic(IcGuncelleme);
            const QString kdvdah = satir("KDVDAH");
            // Stored in capitals, because the later comparisons, here and in sonFiyatYaz, look for
            // an exact "E".
            yaz(s, "KDVDAH", kdvdah.toUpper());
            // The answer is demanded when KDVDAH itself is left; leaving the item code with KDVDAH
            // still blank is not refused.
            if (a == QLatin1String("KDVDAH") && kdvdah.toUpper() != QLatin1String("E")
                && kdvdah.toUpper() != QLatin1String("H")) {
                u4Uyari(kEvetHayir);
                Abort();
            }
            QString birim, satPcns, girPcns, malPcns;
            {
                Query q(db, QStringLiteral("SELECT STOKKOD,BIRIM,SATPCNS,GIRPCNS,MALPCNS,KDV from STOK where stokkod = :stokkod"));
                q.bind(QStringLiteral("stokkod"), satir("STOKKOD"));
                q.exec();
                if (q.next()) {
                    birim = q.text(QStringLiteral("BIRIM"));
                    satPcns = q.text(QStringLiteral("SATPCNS"));
                    girPcns = q.text(QStringLiteral("GIRPCNS"));
                    malPcns = q.text(QStringLiteral("MALPCNS"));
                }
            }
            // The card's unit fills a blank one and does not replace a unit that was typed or came
            // with the last price.
            if (satir("BIRIM").trimmed().isEmpty()) yaz(s, "BIRIM", birim);
            Field& fiyat = s.FieldByName(QStringLiteral("FIYAT"));
            if (sarfOrtalama()) {
                // The currency must be settled before the price, because the average on the next
                // line is worked out in that currency. A price other than 0 stays.
                if (satir("DOVKOD").trimmed().isEmpty()) yaz(s, "DOVKOD", malPcns);
                if (fiyat.asFloat() == 0) fiyat.setValue(ortalamaAlisFiyati(db, satir("STOKKOD"), satir("DOVKOD")));
            } else if (satir("DOVKOD").trimmed().isEmpty()) {
                // Entries take the item's GIRPCNS and exits its SATPCNS; with any other direction
                // the currency stays blank.
                const QString gc = bas("GC");
                if (gc == QLatin1String("G")) yaz(s, "DOVKOD", girPcns);
                else if (gc == QLatin1String("C")) yaz(s, "DOVKOD", satPcns);
            }
            // Takes VAT out of the price when the column has turned to "E" during this visit: 240
            // at 20 percent becomes 240 / 1.2 = 200.
            if (fiyat.asFloat() != 0 && a == QLatin1String("KDVDAH") && satir("KDVDAH") == QLatin1String("E")
                && m_kdvdahGiris != QLatin1String("E")) {
                const double kdv = s.FieldByName(QStringLiteral("KDV")).asFloat();
                fiyat.setValue(fiyat.asFloat() / (kdv / 100 + 1));
            }
            // The value left behind becomes the remembered one, so leaving the column again
            // without a new entry does not divide the price a second time.
            if (a == QLatin1String("KDVDAH")) m_kdvdahGiris = satir("KDVDAH");
            double isk[3] = {0, 0, 0};
            bool kartVar = false;
            {
                Query k(db, QStringLiteral("SELECT COALESCE(CISK,0) AS CISK,COALESCE(CISK2,0) AS CISK2,COALESCE(CISK3,0) AS CISK3 "
                                           "from KART where KODU = :KODU"));
                k.bind(QStringLiteral("KODU"), bas("KODU"));
                k.exec();
                if ((kartVar = k.next()))
                    for (int i = 0; i < 3; ++i) isk[i] = k.value(i).toDouble();
            }
            // The account card's discounts fill the line's discounts that are 0, each on its own;
            // a discount other than 0 is kept. On a line, 0 therefore means "not given", and a
            // discount cleared by hand comes back if the card has one.
            if (kartVar) {
                const char* alanlar[3] = {"ISKONTO", "ISKONTO2", "ISKONTO3"};
                for (int i = 0; i < 3; ++i)
                    if (s.FieldByName(QLatin1String(alanlar[i])).asFloat() == 0 && isk[i] != 0)
                        s.FieldByName(QLatin1String(alanlar[i])).setValue(isk[i]);
            }
            // Done after the currency defaults above, since the rate depends on DOVKOD.
            if (s.FieldByName(QStringLiteral("DOVKUR")).asFloat() == 0) gunlukKur();
        }
        s.Post();
    } else if (a == QLatin1String("DOVKOD")) {
        // A line that already has a rate is neither edited nor posted here; it goes straight on to
        // the totals.
        if (s.FieldByName(QStringLiteral("DOVKUR")).asFloat() == 0) {
            duzenlemeyeAl(s);
            {
                Bayrak ic(IcGuncelleme);
                gunlukKur();
            }
            s.Post();
        }
    } else if (a == QLatin1String("MIKTAR")) {
        // Only its messages matter: the line is not refused here. A waybill warns on sales only.
        if (!Irsaliye || bas("FISTURU") == fisturu::satis())
            u4StokBakiyeKontrol(satir("STOKKOD"), bas("DEPOKOD"), satir("RAFKODU"),
                                s.FieldByName(QStringLiteral("REFNO")).asFloat(),
                                s.FieldByName(QStringLiteral("MIKTAR")).asFloat(),
                                s.FieldByName(QStringLiteral("BCARPAN")).asFloat(),
                                Irsaliye ? QStringLiteral("C") : satir("GC"), true);
    } else if (a == QLatin1String("GARANTI")) {
        duzenlemeyeAl(s);
        const QString g = satir("GARANTI").trimmed().toUpper();
        // Blank counts as "H", so passing through the column without typing is accepted.
        const QString yeni = g.isEmpty() ? QStringLiteral("H") : g;
        // Checked before the post: a refused value does not go into the lines.
        if (yeni != QLatin1String("E") && yeni != QLatin1String("H")) {
            u4Uyari(kEvetHayir);
            Abort();
        }
        yaz(s, "GARANTI", yeni);
        s.Post();
    } else if (a == QLatin1String("SISNO")) {
        const QString sisno = satir("SISNO");
        if (!sisno.isEmpty()) {
            const QString bulunan =
                db.scalar(QStringLiteral("select SISNO from TEKNIKT where KODU=:KODU and SISNO=:SISNO"),
                          {{QStringLiteral("KODU"), bas("KODU")}, {QStringLiteral("SISNO"), sisno}})
                    .toString();
            // An unknown number reads back as an empty text and fails this comparison. The
            // comparison is exact, so a number that the server matched in a different spelling is
            // refused as well.
            if (bulunan != sisno) {
                u4Uyari(QStringLiteral("Belirtilen sistem mevcut değil"));
                Abort();
            }
        }
    } else if (a == QLatin1String("TUTAR")) {
        const double miktar = s.FieldByName(QStringLiteral("MIKTAR")).asFloat();
        // An amount typed by hand is turned back into a unit price. With no positive quantity
        // there is nothing to divide by, and price and local amount stay.
        if (miktar > 0) {
            duzenlemeyeAl(s);
            {
                Bayrak ic(IcGuncelleme);
                // With MIKTAR 4, TUTAR 100 and DOVKUR 30, FIYAT becomes 25 and TUTARTL 3000. A
                // rate of 0 takes the amount as already being in local currency.
                const double tutar = s.FieldByName(QStringLiteral("TUTAR")).asFloat();
                const double kur = s.FieldByName(QStringLiteral("DOVKUR")).asFloat();
                s.FieldByName(QStringLiteral("FIYAT")).setValue(tutar / miktar);
                s.FieldByName(QStringLiteral("TUTARTL"))
                    .setValue(u4Yuvarla(session().TutarOndalik, kur != 0 ? tutar * kur : tutar));
            }
            s.Post();
        }
    }
    // Stands after the branches so that the totals count the line with the values just posted.
    if (toplamSutunlari().contains(a)) toplamlariHesapla();
}

void StokSatirKurallari::toplamlariHesapla()
{
    if (!baslik.Active() || !satirlar.Active()) return;
    // The totals are written into the header as well, so a document that is merely being viewed is
    // left untouched.
    if (baslik.State() != DataSetState::Edit && baslik.State() != DataSetState::Insert) return;
    // The totals write every line: the form's own values, no line rules.
    Bayrak ic(IcGuncelleme);
    BelgeToplamHesapla(baslik, satirlar, VarsayilanKdv, FisTuruKodu);
}

// Runs the rules of the header: the kind sets the direction, the account sets the due date, and a
// document number ending in "-" is completed. The flag is not looked at here.
void StokSatirKurallari::baslikAlanDegisti(Field& alan)
{
    const QString a = alan.FieldName.toUpper();
    DataSet& b = baslik;
    if (a == QLatin1String("FISTURU")) {
        yaz(b, "GC", Irsaliye ? irsaliyeGc(bas("FISTURU"), bas("GC")) : gCal(bas("FISTURU"), bas("GC"), bas("GCOLD")));
    } else if (a == QLatin1String("KODU")) {
        const QString valor = dbDeri()
                                  .connection()
                                  .scalar(QStringLiteral("select VALOR from KART where KODU=:KODU"),
                                          {{QStringLiteral("KODU"), alan.asString()}})
                                  .toString()
                                  .trimmed();
        Field& vade = b.FieldByName(QStringLiteral("FVADE"));
        // Fractions of a day are cut off, and a blank, non-numeric or negative term gives 0 days.
        const int gun = valor.toDouble() > 0 ? int(valor.toDouble()) : 0;
        const QDateTime tarih = b.FieldByName(QStringLiteral("TARIH")).asDateTime();
        // A due date already present is kept. Otherwise the term is added to the document's date:
        // 30 days from 1 March gives 31 March.
        if (vade.isNull() && gun > 0 && tarih.isValid()) vade.setValue(tarih.addDays(gun));
        // A negative payment term leaves a waybill's due date unset.
        const bool eksi = Irsaliye && valor.toDouble() < 0;
        // Reached with a term of 0: the due date becomes the session's date. This includes a
        // negative term on documents other than waybills.
        if (vade.isNull() && gun == 0 && !eksi) vade.setValue(session().OturumTarihi);
    } else if (a == QLatin1String("EVRAKNO")) {
        const QString evrak = alan.asString().trimmed();
        if (evrak != alan.asString()) {
            alan.setValue(evrak);
            return; // the trimmed text runs this rule again
        }
        // A trailing "-" asks for the next number. A number without it is left alone, as is one
        // that already fills its column, where no digit would fit.
        if (!evrak.endsWith(u'-') || (alan.Size > 0 && evrak.size() >= alan.Size)) return;
        // A lone "-" asks for a number without a prefix; "A-" keeps "A-" in front, so a serial of
        // 15 would give "A-15".
        const QString onek = evrak == QLatin1String("-") ? QString() : evrak;
        Database& db = dbDeri().connection();
        // Waybills count in IRSM and the other documents in STKFIS, each within its own FISTURU.
        const QString sira = u4EvrakSiraNo(onek, Irsaliye ? QStringLiteral("IRSM") : QStringLiteral("STKFIS"),
                                           QStringLiteral("FISTURU=") + db.dialect().quoteLiteral(bas("FISTURU")));
        alan.setValue(onek + sira);
    }
}

} // namespace vx

// --- The stock document form -------------------------------------------------------------------

namespace vx {

// Builds the form's fixed filter; blank parts leave no stray "and". "A=1", Yetki "B=2" and the
// kind "C=3 or C=4" give "A=1 and B=2 and (C=3 or C=4)". The other parts are joined as they are,
// so one that contains an "or" must bring its own parentheses.
QString stokFisSabitFiltre(const QString& Where, const QString& KindCondition, const QString& Yetki,
                           const QString& Kasa)
{
    // Each part joins what precedes it with "and"; the kind condition goes in parentheses.
    QString s = Where.trimmed();
    for (const QString& p : {Yetki, Kasa}) {
        if (p.trimmed().isEmpty()) continue;
        if (!s.isEmpty()) s += QStringLiteral(" and ");
        s += p;
    }
    // The parentheses keep an "or" within the kind from loosening the conditions before it.
    // Standing alone, the kind condition needs none.
    if (!KindCondition.isEmpty()) s += s.isEmpty() ? KindCondition : QStringLiteral(" and (") + KindCondition + u')';
    return s;
}

// Hands the same header and line datasets to the rules, the output and the commands, so all three
// work on one document. The number for the output is a function and not a value, because FISNO is
// not yet known when the form is built.
StokBelgeFormu::StokBelgeFormu(QWidget* parent, TableDataSet& b, BelgeSatirlari& s, const QString& tablo)
    : Tfmastdet2(parent), stok(nullptr), kart(nullptr), kartadres(nullptr), pers(nullptr), kurallar(b, s),
      cikti(*this, {.motor = &stokCiktiMotoru(),
                    .baslik = &b,
                    .satirlar = &s,
                    .kart = &kart,
                    .kartOkunur = false,
                    .no = [this] { return QVariant(bs("FISNO")); },
                    .excelTasarimModu = 1,
                    .stokKoduKirpilir = true,
                    .koduKirpilir = true,
                    .bosKodKartAcar = true,
                    .adlarExceldeOkunur = true}),
      komutlar(*this, b, s, kart, FisTuruKodu, VarsayilanKdv), baslik(b), satirlar(s), m_silmeKilidi(tablo)
{
    // The rules get a pointer to the form's flag, not one of their own. Raised by either side, it
    // silences the line rules for both.
    kurallar.IcGuncelleme = &IcGuncelleme;
    kurallar.SutunaGit = [this](const QString& alan) { satirSutununaGit(*DBGrid2, satirlar, alan); };
    kurallar.StokSorgusuYenile = [this] { stokqryupd(); };
}

// Creates the panel that stokAcikSutunu later dereferences, so it has to run first.
void StokBelgeFormu::stokAcikPaneli(const char* kapatAdi)
{
    pnlStokAcik = stokAcikPaneliKur(*GroupBox3, reStokAcik, btnStokAcikKapat, kapatAdi);
    connect(btnStokAcikKapat, &QPushButton::clicked, this, guarded([this] { stokAcikKapat(); }));
    // The connection belongs to the view's present selection model. The grid must have its model
    // by now, and setting another model on the view later would bring a new selection model
    // without this connection.
    connect(DBGrid2->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this](const QModelIndex& cur, const QModelIndex& prev) { gridCurrentChanged(cur, prev); }));
}

// Builds the lookup columns in display order: the item's name, the form's own ek, the common item
// and project columns, then son. The entries keep the addresses of stok and proje, so proje must
// live as long as the list is in use.
QList<GosterilenAd> StokBelgeFormu::stokAdlari(QueryDataSet& proje, const QList<GosterilenAd>& ek,
                                              const QList<GosterilenAd>& son)
{
    QList<GosterilenAd> a{{"STOKADI", "Cinsi", 255, "STOKKOD", &stok, "STOKKOD", "CINSI"}};
    a << ek;
    a << QList<GosterilenAd>{{"SMARKA", "Marka", 150, "STOKKOD", &stok, "STOKKOD", "MARKA"},
                             {"SUKODU", "UKodu", 150, "STOKKOD", &stok, "STOKKOD", "UKODU"},
                             {"SUALTKODU", "UAltKodu", 150, "STOKKOD", &stok, "STOKKOD", "UALTKODU"},
                             {"USTOKKOD", "Ür.St.Kod", 30, "STOKKOD", &stok, "STOKKOD", "USTOKKOD"},
                             {"PRJKOD", "Proje Kodu", 100, "PRJNO", &proje, "PRJNO", "PRJKOD"}};
    return a << son;
}

void StokBelgeFormu::belgeSayfalariniKur()
{
    tsIndirimler = addEntryPage("tsIndirimler", "İndirimler");
    tsSiparis = addEntryPage("tsSiparis", "Sipariş Bilgileri");
    tsAciklama = addEntryPage("tsAciklama", "Açıklama");
    aciklamaSayfasiKur(*tsAciklama, dSource, reFisAcik, btnAciklamaListesi);
}

// kirp trims the code before the query and the address after it. An account without a card gives
// an empty address.
QString StokBelgeFormu::kartMaili(const char* alan, bool kirp) const
{
    const QString kod = kirp ? bm(alan).trimmed() : bm(alan);
    const QString mail =
        Baglanti->scalar(QStringLiteral("select EMAIL from KART where KODU=:KODU"), {{QStringLiteral("KODU"), kod}}).toString();
    return kirp ? mail.trimmed() : mail;
}

QString StokBelgeFormu::bm(const char* alan) const
{
    return alanMetni(baslik, alan);
}

// A closed header or a missing column gives 0, so a caller cannot tell these from a stored 0.
double StokBelgeFormu::bs(const char* alan) const
{
    const Field* f = baslik.Active() ? baslik.FindField(QLatin1String(alan)) : nullptr;
    return f ? f->asFloat() : 0;
}

void StokBelgeFormu::bset(const char* alan, const QVariant& v)
{
    baslik.FieldByName(QLatin1String(alan)).setValue(v);
}

// Ties the line dataset to the rules. From here on each post passes through satirKaydet, whoever
// starts it, unless the flag is raised.
void StokBelgeFormu::satirlariBagla()
{
    useLiveMaster(baslik);
    satirlar.CachedUpdates = true;
    dSourceh.setDataSet(&satirlar);
    satirlar.BeforeInsert = [this](DataSet&) { ilkSutunaGit(*DBGrid2, satirlar); };
    satirlar.OnNewRecord = [this](DataSet&) { kurallar.yeniSatir(); };
    satirlar.BeforePost = [this](DataSet&) { kurallar.satirKaydet(); };
    // Deleting a line leaves no column, so sutundanCikildi does not run and the totals must be
    // started here.
    satirlar.AfterDelete = [this](DataSet&) { kurallar.toplamlariHesapla(); };
}

// Prepares the document in an order that matters: lookup fields are added before the queries open,
// and the grid gets its shape before buttons and read-only columns are set, since those are found
// by their place in the grid.
void StokBelgeFormu::belgeyiHazirla(const QString& liste, std::initializer_list<const char*> aramaSutunlari,
                                    std::initializer_list<const char*> saltOkunur)
{
    verileriBagla();
    // The buffer's fields are created once; a second call finds them and leaves them alone.
    if (tmpTopSerino.fieldCount() == 0) topluserinoTamponYap(tmpTopSerino);
    for (const GosterilenAd& a : satirAdlari)
        belgeAramaAlani(satirlar, a.ad, a.baslik, a.boy, a.anahtar, a.kaynak, a.kaynakAnahtar, a.sonuc);
    baslikAramalariniKur();
    sorgulariAc();
    GridDef shape;
    QString b, sahalar;
    u4ListeSahaYapBag(&shape, liste, b, sahalar, *Baglanti);
    DBGrid2->setGridDef(shape);
    // The grid's shape comes from a stored list that may leave a column out, so a name that is not
    // found is passed over here and in the loop below.
    for (const char* a : aramaSutunlari)
        if (DBGrid2->columnOf(QLatin1String(a)) >= 0)
            DBGrid2->setColumnButton(QLatin1String(a), [this, alan = QString::fromLatin1(a)] { DBGrid2EditButtonClick(alan); });
    // The view does not take ownership of a column delegate; giving it the grid as parent is what
    // frees it.
    for (const char* a : saltOkunur)
        if (const int c = DBGrid2->columnOf(QLatin1String(a)); c >= 0)
            DBGrid2->view()->setItemDelegateForColumn(c, new SaltOkunurSutun(DBGrid2));
}

// Needs the panel from stokAcikPaneli and the columns from belgeyiHazirla. Without the columns the
// delegate would not be set. The filter installed here is what brings the grid's keys to
// eventFilter.
void StokBelgeFormu::stokAcikSutunu()
{
    if (const int c = DBGrid2->columnOf(QStringLiteral("STOKACIK")); c >= 0)
        DBGrid2->view()->setItemDelegateForColumn(c, new StokAcikHucresi(DBGrid2));
    DBGrid2->view()->installEventFilter(this);
    stokAcikIzgarayaBagla(this, *DBGrid2, *pnlStokAcik, StokAcikGoster, [this](const QModelIndex& i) { stokAcikAc(i); },
                          [this] { stokAcikKapat(); });
}

StokBelgeFormu::TopluSatirKapsami::TopluSatirKapsami(StokBelgeFormu& form, const QStringList& stokKodlari,
                                                     const QStringList& dovKodlari)
    : TopluKapsam(form.TopluSatir, [&form] { form.stokqryupd(); }), f(form), onceki(form.kurallar.Toplu)
{
    // With both lists empty nothing is read and the rules keep the data of the scope around this
    // one.
    if (!stokKodlari.isEmpty() || !dovKodlari.isEmpty()) {
        bilgi.oku(*f.Baglanti, stokKodlari, dovKodlari);
        // Set after the read has succeeded, so a read that throws leaves the rules on their
        // previous data. The pointer leads into this object and holds until the destructor puts
        // the old one back.
        f.kurallar.Toplu = &bilgi;
    }
}

StokBelgeFormu::TopluSatirKapsami::~TopluSatirKapsami()
{
    // This runs before the base destructor, so the rules have let go of bilgi, which is about to
    // be destroyed, by the time the item read that was held back takes place.
    f.kurallar.Toplu = onceki;
}

// Gives the line the direction passed in and the header's date and depots, and posts it, before
// the serial numbers open on it; otherwise they would open on a line still in edit.
void StokBelgeFormu::seriNoSatiri(const QString& gc)
{
    duzenlemeyeAl(satirlar);
    satirlar.FieldByName(QStringLiteral("GC")).setValue(gc);
    for (const char* a : {"TARIH", "DEPOKOD", "DEPOKODK"})
        satirlar.FieldByName(QLatin1String(a)).setValue(baslik.FieldByName(QLatin1String(a)).value());
    satirlar.Post();
    topluserinoAc(QStringLiteral("REFNO"), tmpTopSerino, satirlar);
}

bool StokBelgeFormu::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid2->view() && e->type() == QEvent::KeyPress && DBGrid2->model()->Editable) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // With SeriNoYalnizCtrl the modifiers must be exactly Ctrl, so Ctrl+Shift+N does nothing;
        // without it, any combination that includes Ctrl will do.
        const bool ctrl = SeriNoYalnizCtrl ? k->modifiers() == Qt::ControlModifier
                                           : bool(k->modifiers() & Qt::ControlModifier);
        if (k->key() == Qt::Key_N && ctrl) {
            guarded([this] { btnSeriNoClick(); })();
            return true;
        }
    }
    return Tfmastdet2::eventFilter(o, e);
}

// The parameters are changed while the lines are closed, and the serial numbers are read last
// because they are fetched for the lines just opened.
void StokBelgeFormu::satirlariAc(Params p)
{
    satirlar.Close();
    satirlar.FilterParams = std::move(p);
    satirlar.Open();
    topluserinoOku(QStringLiteral("REFNO"), tmpTopSerino, satirlar, true);
}

void StokBelgeFormu::stokqryupd()
{
    // In a batch the read is put off to the end of the outermost scope, which calls this method
    // again with the depth at 0.
    if (TopluSatir.ertele()) return;
    // Declared after the early return, so a read that is put off does not touch the flag or the
    // controls.
    const IcGuncellemeKapsami kapsam(IcGuncelleme, satirlar);
    satirStoklariniOku(stok, satirlar, StokSutunlari);
}

void StokBelgeFormu::TabSheet1Show()
{
    // A document another user is editing still shows, in browse mode.
    try {
        Tfmastdet2::TabSheet1Show();
    } catch (const SilentAbort&) {
        // The abort cut the base call short, so the page is brought to the front here.
        PageGiris->setCurrentWidget(TabGiris1);
    }
    if (!YeniKayitModu && baslik.Active()) detay_refresh();
}

// --- The lines grid ------------------------------------------------------------------------------

void StokBelgeFormu::gridCurrentChanged(const QModelIndex& cur, const QModelIndex& prev)
{
    // A column left within its line; moving to another line posts the line instead.
    const SutunGecisi g = satirSutunGecisi(
        *DBGrid2, cur, prev, [this](const QString& a) { DBGrid2ColExit(a); },
        [this](const QString& a) { DBGrid2ColEnter(a); });
    if (g == SutunGecisi::Aciklama && StokAcikGoster) stokAcikAc(cur);
    else if (g == SutunGecisi::Diger && AciklamaSutunundaKapanir) pnlStokAcik->hide();
}

void StokBelgeFormu::DBGrid2ColEnter(const QString& alan)
{
    kurallar.sutunaGirildi(alan);
}

void StokBelgeFormu::DBGrid2ColExit(const QString& alan)
{
    const int c = DBGrid2->columnOf(alan);
    // In a grid that cannot be edited, or for a hidden column, the rule must not run: it would put
    // the line into edit and post it.
    if (c < 0 || DBGrid2->view()->isColumnHidden(c) || !DBGrid2->model()->Editable) return;
    if (AciklamaSutunundaKapanir && alan.compare(QLatin1String("STOKACIK"), Qt::CaseInsensitive) == 0) {
        stokAcikKapat();
        return;
    }
    kurallar.sutundanCikildi(alan);
}

void StokBelgeFormu::DBGrid2EditButtonClick(const QString& alan)
{
    satirAramasiniAc(baslik, satirlar, alan);
}

void StokBelgeFormu::stokAcikAc(const QModelIndex& hucre)
{
    stokAcikPaneliniAc(*DBGrid2, satirlar, hucre, *pnlStokAcik, *reStokAcik, *btnStokAcikKapat);
}

void StokBelgeFormu::stokAcikKapat()
{
    stokAcikPaneliniKapat(*DBGrid2, satirlar, *pnlStokAcik, *reStokAcik);
}

// --- The record's events -------------------------------------------------------------------------

void StokBelgeFormu::dSetBeforeEdit()
{
    Tfmastdet2::dSetBeforeEdit();
    // If the lock is not granted, the abort keeps the header from going into edit.
    if (!u4KayitKilitle(belge.tablo, baslik, KilitAlanlari)) Abort();
    // Marks the save as a change to an existing document: ilkDenetimler then skips the shipping
    // block check and dSetAfterPost writes no insert entry to the log.
    YeniFis = false;
}

void StokBelgeFormu::kaydinSonu(std::initializer_list<QueryDataSet*> aramalar)
{
    // A changed document is transferred again; the account's tracking reference.
    bset("AKTAR", QString());
    bset("AKTAR2", QString());
    // A reference that is already there is kept, so later saves do not take a new one.
    if (bm("TAKIPREFNO").trimmed().isEmpty()) bset("TAKIPREFNO", u4TakipRefNo(bm("KODU")));
    // The systems of the lines into the customer's systems, by the parameter's method.
    if (const int yontem = sistemAktarimYontemi(); yontem == 1 || yontem == 2) sistemKartlari(yontem);
    // The lookups read again.
    for (QueryDataSet* q : aramalar) {
        // Closed and opened again so that the lookups show what this save may have changed;
        // stokqryupd follows for the same reason.
        q->Close();
        q->Open();
    }
    stokqryupd();
    // The header row is written next; a failure there rolls the save back before its after-post.
    m_baslikYaziliyor = true;
    // dSetAfterPost lowers m_baslikYaziliyor, so a rollback after the header has gone through
    // gives no message. The handler lowers it before warning, so the message comes once.
    Baglanti->onRollback([this] {
        if (!m_baslikYaziliyor) return;
        m_baslikYaziliyor = false;
        u4Uyari(QStringLiteral("Master fiş kaydınız işlenemedi"));
    });
}

// Writes a header value if it differs and puts the header into edit just then, so aligning equal
// values leaves the document unchanged. tur "V" compares as text, "D" as a date and anything else
// as a number. A null number differs even from 0, and the 0 is written.
void StokBelgeFormu::baslikYaz(const char* alan, const QVariant& v, QChar tur, bool bosTarihKalir)
{
    Field& f = baslik.FieldByName(QLatin1String(alan));
    const bool tarih = tur == u'D';
    // Texts compare as the header's trimmed value against the argument unchanged.
    const bool ayni = tur == u'V' ? f.asString().trimmed() == v.toString()
                      : f.isNull()  ? tarih && bosTarihKalir && !v.toDateTime().isValid()
                      : tarih       ? f.asDateTime() == v.toDateTime()
                                    : f.asFloat() == v.toDouble();
    if (ayni) return;
    duzenlemeyeAl(baslik);
    // With bosTarihKalir an invalid date is stored as null; without it the value goes in as given.
    f.setValue(tarih && bosTarihKalir && !v.toDateTime().isValid() ? QVariant() : v);
}

void StokBelgeFormu::baslikHizala(const FieldMap& b, std::span<const std::pair<const char*, QChar>> alanlar,
                                  const FieldMap& l, bool bosTarihKalir)
{
    for (const auto& [alan, tur] : alanlar) baslikYaz(alan, b.typed(QLatin1String(alan), tur), tur, bosTarihKalir);
    // Looked at after the loop, which may itself have filled DEPOKOD. The line's depot steps in
    // when the header still has none.
    const QString depo = l.text(QStringLiteral("DEPOKOD"));
    if (bm("DEPOKOD").trimmed().isEmpty() && !depo.trimmed().isEmpty()) baslikYaz("DEPOKOD", depo, u'V', bosTarihKalir);
}

// Writes the given values over those the rules fill in, so the order matters. STOKKOD comes first
// because its rule may set price, unit, currency and description. BIRIM comes before BCARPAN,
// DOVKOD and FIYAT for the same reason: its rule would otherwise replace them.
void StokBelgeFormu::satirDegerleriniYaz(const FieldMap& l)
{
    const auto yaz = [this](const char* a, const QVariant& v) { satirlar.FieldByName(QLatin1String(a)).setValue(v); };
    const auto m = [&l](const char* a) { return l.text(QLatin1String(a)); };
    const auto n = [&l](const char* a) { return l.number(QLatin1String(a)); };
    yaz("STOKKOD", m("STOKKOD"));
    duzenlemeyeAl(satirlar);
    for (const char* a : {"STBARKOD", "RAFKODU", "DEPOKOD", "BIRIM", "DOVKOD"}) yaz(a, m(a));
    for (const char* a : {"BCARPAN", "MIKTAR", "FIYAT", "DOVKUR"}) yaz(a, n(a));
    yaz("KDV", l.integer(QStringLiteral("KDV")));
    for (const char* a : {"ISKONTO", "ISKONTO2", "ISKONTO3"}) yaz(a, n(a));
    for (const char* a : {"ACIKLAMA", "KDVDAH", "OZELKOD", "KULLANICI"}) yaz(a, m(a));
    yaz("TALEPNO", n("TALEPNO"));
    // A project of 0 is not written, so the field stays as the new line left it.
    if (n("PRJNO") > 0) yaz("PRJNO", n("PRJNO"));
    for (const char* a : {"SERINO", "GARANTI", "STOKACIK"}) yaz(a, m(a));
}

// The checks at the start of a save. A line still in edit is posted first, so that it passes
// satirKaydet and later checks see its values; then the lock, the shipping block, the period and
// the authority follow, each able to stop the save.
void StokBelgeFormu::ilkDenetimler(const std::function<void()>& kilit)
{
    if (satirlar.Active() && (satirlar.State() == DataSetState::Edit || satirlar.State() == DataSetState::Insert))
        satirlar.Post();
    kilit();
    // The account's shipping block matters for new sales; an existing document can still be
    // corrected.
    if (YeniFis && bm("FISTURU") == fisturu::satis() && u4SevkEngelKontrol(bm("KODU"))) Abort();
    if (!u4DonemKontrol(baslik.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (!u4YetkiKontrol(bm("YETKIKODU"), true)) Abort();
}

// Stops the save unless the kind is listed in STKFISTIP. The kind goes into the condition as text,
// so the dialect has to quote it.
void StokBelgeFormu::turDenetimi()
{
    Database& db = *Baglanti;
    if (u4DegerOkuBag(QStringLiteral("STKFISTIP"), QStringLiteral("FISKOD"),
                      QStringLiteral("FISKOD=") + db.dialect().quoteLiteral(bm("FISTURU")), db)
            .trimmed()
            .isEmpty())
        uyarVeDur(QStringLiteral("Fiş türünü düzeltiniz"));
}

void StokBelgeFormu::evrakNoDenetimi()
{
    if (u4EvrakNoKontrol(*Baglanti, bm("EVRAKNO"), bm("FISTURU"), belge.tablo, QStringLiteral("FISNO"), bs("FISNO")))
        uyarVeDur(QStringLiteral("Aynı evrak no mevcut"));
}

// Copies header columns into each line and ends on the first one. ek runs after the copies and
// before the lot, so it can override a copied value or set a lot of its own.
void StokBelgeFormu::satirlaraBaslikYaz(std::initializer_list<const char*> alanlar, const std::function<void()>& ek)
{
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        satirlar.Edit();
        for (const char* a : alanlar)
            satirlar.FieldByName(QLatin1String(a)).setValue(baslik.FieldByName(QLatin1String(a)).value());
        ek();
        // The header's lot fills lines that have none; a lot given on the line stays.
        Field& lot = satirlar.FieldByName(QStringLiteral("LOTNO"));
        if (lot.asString().trimmed().isEmpty() && !bm("LOTNO").trimmed().isEmpty()) lot.setValue(bm("LOTNO"));
        satirlar.Post();
    }
    satirlar.First();
}

// Waybill lines carry the document's number in IFISNO, other lines in FISNO, and the updates of
// orders and requests find the lines by that column.
void StokBelgeFormu::teslimleriGuncelle(bool geri, double fisno)
{
    const QString anahtar = kurallar.Irsaliye ? QStringLiteral("IFISNO") : QStringLiteral("FISNO");
    u4SiparisTeslimGuncelle(anahtar, geri, fisno);
    u4TalepKarsilamaGuncelle(anahtar, geri, fisno);
}

// Reads row r without moving the dataset's cursor, so a check over all rows leaves the user's
// current line where it is.
QVariant StokBelgeFormu::satirDegeri(int r, const char* alan) const
{
    return satirlar.rowValue(r, satirlar.FieldByName(QLatin1String(alan)));
}

// Checks the lines row by row and stops at the first failure. The hooks in d adapt it to the
// document: sayilmaz leaves a line out of the balance, rafOncesi runs before the shelf codes are
// checked, and sonra runs after the project check.
void StokBelgeFormu::satirlariDenetle(const SatirDenetimi& d)
{
    if (!satirlar.Active() || satirlar.rowsAtHand() == 0) uyarVeDur(QStringLiteral("Hareket girilmemiş"));
    Database& db = *Baglanti;
    const QStringList bosGecilmez = bosGecilmezSatirSutunlari(db, QLatin1String(d.bosGecilmez), satirlar);
    const QString fisturu = bm("FISTURU");
    const QString gc = bm("GC");
    const QString depo = bm("DEPOKOD");
    const double fisno = bs("FISNO");
    const QDateTime tarih = baslik.FieldByName(QStringLiteral("TARIH")).asDateTime();
    // The exit lines of one item and shelf count together against the balance stored
    // without this document.
    std::map<std::pair<QString, QString>, double> toplam;
    // The lines' item codes looked up at once; a code not found so is checked alone.
    QSet<QString> stoklar;
    {
        QStringList kodlar;
        QSet<QString> gorulen;
        for (int r = 0; r < satirlar.rowsAtHand(); ++r) {
            const QString k = satirDegeri(r, "STOKKOD").toString();
            if (!bos(k) && !gorulen.contains(k)) {
                gorulen.insert(k);
                kodlar << k;
            }
        }
        kodlarlaOku(db, QStringLiteral("SELECT STOKKOD FROM STOK WHERE STOKKOD IN ("), kodlar, {},
                    [&stoklar](const Query& q) { stoklar.insert(q.value(0).toString()); });
    }
    for (int r = 0; r < satirlar.rowsAtHand(); ++r) {
        const auto t = [&](const char* a) { return satirDegeri(r, a).toString(); };
        const auto n = [&](const char* a) { return satirDegeri(r, a).toDouble(); };
        const QString stokKod = t("STOKKOD");
        if (bos(stokKod) || n("MIKTAR") == 0 || bos(t("DOVKOD")))
            uyarVeDur(QStringLiteral("Stok hareket bilgilerinde eksik var"));
        if (!stoklar.contains(stokKod)) kodVarOlmali(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), stokKod);
        // The quantity in base units: 3 boxes of 12 count as 36.
        const double taban = n("MIKTAR") * n("BCARPAN");
        // A reference into the map, so the sum carries over to later rows. Lines of 36 and 10 for
        // one item and shelf are checked at 36 and then at 46. The item code is trimmed and put in
        // capitals so that different spellings of it count together.
        double& birikim = toplam[{stokKod.trimmed().toUpper(), t("RAFKODU")}];
        // A line left out adds nothing, but the balance check still runs on the sum reached so
        // far.
        if (!d.sayilmaz || !d.sayilmaz(r)) birikim += taban;
        if (!u4StokBakiyeKontrolFis(stokKod, depo, t("RAFKODU"), fisno, birikim, gc, true, d.haricSutun)) Abort();
        if (!u4DipFiyatKontrol(stokKod, t("DOVKOD"), gc, n("NETFIYAT"), n("NETFIYATD"), n("DOVKUR"), tarih)) Abort();
        kodVarOlmali(QStringLiteral("STOKLOT"), QStringLiteral("LOTNO"), t("LOTNO"), QStringLiteral("STOKKOD=:STOKKOD"),
                     stokKod);
        if (!u4LotKontrol(fisturu, t("LOTNO"), stokKod, tarih, taban, n("REFNO"))) Abort();
        if (d.rafOncesi) d.rafOncesi(r);
        for (const char* raf : d.raflar) kodVarOlmali(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), t(raf));
        if (!u4ProjeNoKontrol(n("PRJNO"))) Abort();
        if (d.sonra) d.sonra(r);
        // The columns that may not be blank come from bosGecilmezSatirSutunlari, and the message
        // names the one at fault by its display label.
        for (const QString& ad : bosGecilmez)
            if (bos(satirlar.rowValue(r, satirlar.FieldByName(ad)).toString()))
                uyarVeDur(u'"' + satirlar.FieldByName(ad).DisplayLabel + u'"' + QStringLiteral(" alanı boş geçilemez.")
                          + QStringLiteral("\r\n") + QStringLiteral("İşleme devam edemezsiniz."));
    }
}

// Gathers the header values for the system cards. A waybill with method 1 uses FTARIH and
// FATURANO; with method 2, and for the other documents, TARIH and EVRAKNO are used. Null dates are
// passed on as invalid ones.
void StokBelgeFormu::sistemKartlari(int Yontem)
{
    SistemKartiBelgesi b;
    b.KODU = bm("KODU");
    b.FISTURU = bm("FISTURU");
    const Field& sevk = baslik.FieldByName(QStringLiteral("SEVKTAR"));
    b.SEVKTAR = sevk.isNull() ? QDateTime() : sevk.asDateTime();
    // A waybill's "1.Yöntem" takes its invoice's date and number (empty before invoicing).
    const bool fatura = kurallar.Irsaliye && Yontem == 1;
    const Field& tarih = baslik.FieldByName(fatura ? QStringLiteral("FTARIH") : QStringLiteral("TARIH"));
    b.FATTAR = tarih.isNull() ? QDateTime() : tarih.asDateTime();
    b.FATNO = bm(fatura ? "FATURANO" : "EVRAKNO");
    sistemKartlariYap(*Baglanti, b, satirlar, Yontem);
    if (satirlar.Active()) satirlar.First();
}

// Copies the header's values as they stand at the call, so it belongs after the steps that may
// still change them. sayilmaz should be the rule given to satirlariDenetle, or the two checks
// would count different lines.
void StokBelgeFormu::yarisKontrolu(const char* haricSutun, bool evrakKontrol, std::function<bool(int)> sayilmaz)
{
    BelgeYarisi y;
    y.tablo = belge.tablo;
    y.haricSutun = QLatin1String(haricSutun);
    y.fisno = bs("FISNO");
    y.fisturu = bm("FISTURU");
    y.evrakno = bm("EVRAKNO");
    y.gc = bm("GC");
    y.depokod = bm("DEPOKOD");
    y.evrakKontrol = evrakKontrol;
    y.sayilmaz = std::move(sayilmaz);
    belgeYarisKontrolu(*Baglanti, satirlar, y);
}

void StokBelgeFormu::dSetAfterPost()
{
    // Lowered before anything else, so an error in the steps below is not reported as a failed
    // header row.
    m_baslikYaziliyor = false;
    Tfmastdet2::dSetAfterPost();
    const double fisno = bs("FISNO");
    KaydedilenFisNo = fisno;
    // Lets FormClose write the saved number into the service slip.
    if (kurallar.Irsaliye || ServisFisNo != 0) SahipYenile = true;
    BelgeYazildi = true;
    // What the document delivered of orders and requests; its lock goes.
    teslimleriGuncelle(false, fisno);
    // Released after the deliveries are updated, so no other user can start editing the document
    // while its orders are still being counted.
    u4KilitAc(belge.tablo, baslik, KilitAlanlari);
    if (YeniFis)
        u4LogKaydetBag(belge.tablo, QStringLiteral("FISNO=") + fisNoMetni(fisno), QString(), QStringLiteral("I"), 0, false,
                       *Baglanti);
}

void StokBelgeFormu::dSetAfterCancel()
{
    Tfmastdet2::dSetAfterCancel();
    // Reads the lines again, so that those changed during the cancelled edit show their stored
    // values, before the lock goes.
    detay_refresh();
    u4KilitAc(belge.tablo, baslik, KilitAlanlari);
}

// A refused delete leaves the document in place, so the lock taken for it must not stay behind.
void StokBelgeFormu::silmeReddedildi()
{
    m_silmeKilidi.birak();
}

void StokBelgeFormu::btniptalClick()
{
    // A delete that did not go through gives back the lock it took.
    const SilmeKilidi::SonundaBirak birak{m_silmeKilidi};
    Tfmastdet2::btniptalClick();
}

// --- Closing -------------------------------------------------------------------------------------

bool StokBelgeFormu::FormClose()
{
    // What the close needs of the header, read before the base close gives it up.
    const bool acik = baslik.Active() && !baslik.IsEmpty();
    const bool duzenleniyor = baslik.State() == DataSetState::Edit || baslik.State() == DataSetState::Insert;
    // The key is kept as text, because after the base close the header can no longer supply it.
    const QString kilit = acik ? lockKey(baslik, KilitAlanlari) : QString();
    // The service slip knows its waybill (by the form's slip) or its invoice (by the header's).
    const double afis = kurallar.Irsaliye ? ServisFisNo : acik ? bs("AFIS") : 0;
    if (!Tfmastdet2::FormClose()) return false;
    // A lock is released if the form was closed in the middle of an edit; a form that was just
    // browsing took none. A close refused by the base has already returned above and keeps its
    // lock.
    if (duzenleniyor && !kilit.isEmpty()) releaseRecordLock(belge.tablo, kilit);
    // Nothing is written unless a save in this form set SahipYenile and a service slip is known;
    // an invoice also needs its saved number to be above 0.
    if (SahipYenile && afis > 0 && (kurallar.Irsaliye || KaydedilenFisNo > 0)) {
        const QString sutun = kurallar.Irsaliye ? QStringLiteral("IREFNO") : QStringLiteral("FATREFNO");
        // The column name fills both places of %1, giving "update ARZ set IREFNO=:IREFNO where
        // AFIS=:AFIS" for a waybill.
        Baglanti->exec(QStringLiteral("update ARZ set %1=:%1 where AFIS=:AFIS").arg(sutun),
                       {{sutun, KaydedilenFisNo}, {QStringLiteral("AFIS"), afis}});
    }
    // The owner's refresh never keeps this form open.
    if (auto* sahip = dynamic_cast<BelgeSahibi*>(SahipForm)) {
        try {
            sahip->belgeKapandi(ServisFisNo, BelgeYazildi);
        } catch (...) {
        }
    }
    // The lines follow the header as their master, so they are closed before it.
    satirlar.Close();
    baslik.Filter.clear();
    baslik.Close();
    return true;
}

} // namespace vx
