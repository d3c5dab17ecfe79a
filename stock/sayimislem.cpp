/*
 * Takes a stock count from entry to acceptance. SayimSatirlari holds the lines in memory, fetches
 * its header through the baslik callback, and reads or rewrites the SAYIM rows of that header;
 * alanlariYap has to run before the lines are used. sayimSifirSatirlariEkle adds zero-count lines
 * directly in the database, and sayimKabulYaz turns the stored count into a stock document with
 * its movements and then deletes the count. Book balances are incoming minus outgoing
 * MIKTAR*BCARPAN throughout, and items are matched in memory by their Turkish upper case form.
 */
#include "stock/sayimislem.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4kur.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "stock/stokfistip.h"
#include "stock/topluserino2.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace vx {

namespace {

const QString kStokKod = QStringLiteral("STOKKOD");
const QString kRafKodu = QStringLiteral("RAFKODU");
const QString kRefNo = QStringLiteral("REFNO");
const QString kStokAdi = QStringLiteral("STOKADI");

// Block of line numbers drawn at once: an import of thousands of records would otherwise
// spend a counter step on each line.
constexpr int kRefNoBlok = 100;


// The first currency code of the session is taken as the local one. It is trimmed because
// satirHesapla compares it with a trimmed DOVKOD; it is also the currency of a card that names
// none.
QString yerelDoviz()
{
    return session().DovizKodlari[0].trimmed();
}

double num(const DataSet& d, const QString& f)
{
    return d.FieldByName(f).asFloat();
}

QString text(const DataSet& d, const QString& f)
{
    return d.FieldByName(f).asString();
}

// True while a row has changes that are neither posted nor cancelled; such a row has to be settled
// before the lines are reloaded or another one is opened.
bool duzenlemede(const DataSet& d)
{
    return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert;
}

// Clears the two flags however the routine ends.
struct BayrakTemizle {
    SayimSatirlari& s;
    // Runs on an exception as well. SatirEklemeIzni left on would let the grid insert rows, and
    // SatirYukleniyor left on would keep yeniSatir from filling a new line.
    ~BayrakTemizle()
    {
        s.SatirEklemeIzni = false;
        s.SatirYukleniyor = false;
    }
};

} // namespace

// Balance of one item up to and including Tarih. Ten boxes in with BCARPAN 12 and 30 pieces out
// with BCARPAN 1 give 120 - 30 = 90. The two filters treat an empty value differently: an empty
// DepoKod takes in all depots, while an empty RafKodu takes only the movements without a shelf.
double sayimBakiyeBul(Database& db, const QString& StokKod, const QString& DepoKod, const QString& RafKodu,
                      const QDateTime& Tarih)
{
    // The sums are the same as in onbellekDoldur and have to stay so, or an import would show
    // other balances than a single entry. COALESCE turns the NULL that sum gives over no rows into
    // 0.
    QString sql = QStringLiteral(
        "select COALESCE(sum(case when GC='G' then MIKTAR*BCARPAN else 0 end),0)"
        "-COALESCE(sum(case when GC='C' then MIKTAR*BCARPAN else 0 end),0)"
        " from STOKHAR where STOKKOD=:STOKKOD and TARIH<=:TARIH and ")
        + db.dialect().caselessText(QStringLiteral("COALESCE(RAFKODU,'')")) + QStringLiteral("=:RAFKODU");
    Params p{{QStringLiteral("STOKKOD"), StokKod},
             {QStringLiteral("TARIH"), Tarih},
             {QStringLiteral("RAFKODU"), RafKodu.trimmed()}};
    if (!DepoKod.trimmed().isEmpty()) {
        sql += QStringLiteral(" and DEPOKOD=:DEPOKOD");
        p.push_back({QStringLiteral("DEPOKOD"), DepoKod});
    }
    return db.scalar(sql, p).toDouble();
}

double SayimBakiyeBul(const QString& StokKod, const QString& DepoKod, const QString& RafKodu, const QDateTime& Tarih)
{
    return sayimBakiyeBul(dbDeri().connection(), StokKod, DepoKod, RafKodu, Tarih);
}

// True when no other count exists for the depot; otherwise warns and gives false. The count's own
// FISNO is left out so that it does not block itself: with count 7 stored for the depot, FisNo 7
// passes and FisNo 8 is refused.
bool sayimDepoBos(Database& db, double FisNo, const QString& DepoKod)
{
    const QVariant v = db.scalar(QStringLiteral("select count(*) from SAYIMM where DEPOKOD=:D and FISNO<>:F"),
                                 {{QStringLiteral("D"), DepoKod}, {QStringLiteral("F"), FisNo}});
    if (v.toInt() == 0) return true;
    u4Uyari(QStringLiteral("Bir depo için aynı anda birden fazla sayım kaydı olamaz."));
    return false;
}

// --- The lines in memory ----------------------------------------------------------------

SayimSatirlari::SayimSatirlari()
{
    // The handlers capture this, so the object has to stay where it was constructed. This one runs
    // inside Append, before SayimSatirEkle sets its own values.
    satirlar.OnNewRecord = [this](DataSet&) { yeniSatir(); };
    // Lines are appended by the program only; the grid's own insert is refused silently.
    satirlar.BeforeInsert = [this](DataSet&) {
        if (!SatirEklemeIzni) Abort();
    };
    // A line changed or removed in the grid may change its item or shelf: find anew.
    satirlar.AfterPost = [this](DataSet&) {
        // SayimSatirEkle enters the position of its line itself; clearing the index on its posts
        // would mean a new pass over all lines for each record of an import.
        if (!SatirEklemeIzni) m_indeks.clear();
    };
    // A deletion moves up the rows behind it, so the stored positions no longer hold.
    satirlar.AfterDelete = [this](DataSet&) { m_indeks.clear(); };
}

// May be called again: fields are made only when there are none, and datasets opened only when
// closed. Only the address of db is kept, so the connection has to outlive this object or be
// replaced by another call. Without it the methods fall back on the connection of dbDeri().
void SayimSatirlari::alanlariYap(Database& db)
{
    m_db = &db;
    if (satirlar.fieldCount() == 0) {
        u4AlanlariYapBag(QStringLiteral("SAYIM"), satirlar, db);
        // Not taken from SAYIM: SayimSatirlariOku and SayimSatirEkle fill it from the card's
        // CINSI, and it serves display only.
        Field& adi = satirlar.addField(kStokAdi, u'V', 50);
        adi.DisplayLabel = QStringLiteral("Stok Adı");
    }
    if (tmpTopSerino.fieldCount() == 0) topluserino2TamponYap(tmpTopSerino, db);
    if (!satirlar.Active()) satirlar.Open();
    if (!tmpTopSerino.Active()) tmpTopSerino.Open();
}

// Key of a line: item and shelf without outer spaces and in Turkish upper case, so " a1" and "A1"
// are one shelf. The control character between them keeps item "AB" on shelf "C" apart from item
// "A" on shelf "BC".
QString SayimSatirlari::anahtar(const QString& stokKod, const QString& rafKodu)
{
    return turkishUpper(stokKod.trimmed()) + QChar(0x1f) + turkishUpper(rafKodu.trimmed());
}

// Maps each item and shelf to its zero-based row. When several rows share a key the first one
// wins, so further quantities go to the earliest line.
void SayimSatirlari::indeksYap()
{
    m_indeks.clear();
    const Field& s = satirlar.FieldByName(kStokKod);
    const Field& r = satirlar.FieldByName(kRafKodu);
    for (int i = 0; i < satirlar.RecordCount(); ++i) {
        const QString k = anahtar(satirlar.rowValue(i, s).toString(), satirlar.rowValue(i, r).toString());
        if (!m_indeks.contains(k)) m_indeks.insert(k, i);
    }
}

// Gives the zero-based row or -1. An empty index although there are lines means it was cleared by
// a change, and it is built again here on demand rather than at each edit.
int SayimSatirlari::satirBul(const QString& StokKod, const QString& RafKodu)
{
    if (m_indeks.isEmpty() && !satirlar.IsEmpty()) indeksYap();
    return m_indeks.value(anahtar(StokKod, RafKodu), -1);
}

// Fills what a fresh line takes from the header and gives it its REFNO, which also ties the serial
// numbers in tmpTopSerino to it. Numbers come from a block: if 501 is drawn, the lines get 501 to
// 600 and the next one draws again. Numbers of a block that are not used remain gaps.
void SayimSatirlari::yeniSatir()
{
    if (SatirYukleniyor) return;
    const SayimBasligi h = baslik ? baslik() : SayimBasligi{};
    Database& db = m_db ? *m_db : dbDeri().connection();
    if (m_refNo > m_refNoSon) {
        m_refNo = drawNumbers(QStringLiteral("SAYIMREFNO"), QStringLiteral("SAYIM"), kRefNo, kRefNoBlok, db);
        m_refNoSon = m_refNo + kRefNoBlok - 1;
    }
    satirlar.FieldByName(QStringLiteral("FISNO")).setValue(h.fisno);
    satirlar.FieldByName(QStringLiteral("DEPOKOD")).setValue(h.depoKod);
    satirlar.FieldByName(QStringLiteral("TARIH")).setValue(h.tarih);
    satirlar.FieldByName(kRefNo).setValue(m_refNo++);
    for (const char* f : {"FIYAT", "TUTARTL", "TUTAR", "DEPOFARK"}) satirlar.FieldByName(QLatin1String(f)).setValue(0.0);
}

// Replaces the lines in memory with the stored ones of the header's FISNO; a row still being
// edited is cancelled and unsaved changes are lost. The select list is built from the dataset's
// own fields, so a new column of SAYIM comes along without a change here.
void SayimSatirlari::SayimSatirlariOku()
{
    Database& db = m_db ? *m_db : dbDeri().connection();
    const SayimBasligi h = baslik ? baslik() : SayimBasligi{};
    if (duzenlemede(satirlar)) satirlar.Cancel();
    satirlar.clearRows();
    m_indeks.clear();
    QStringList cols;
    // idx[c] is the dataset field that column c of the query belongs to. The two numberings drift
    // apart because STOKADI and fields without data are left out of the select list.
    QList<int> idx;
    for (int i = 0; i < satirlar.fieldCount(); ++i) {
        const Field& f = satirlar.field(i);
        if (!f.isData() || f.FieldName == kStokAdi) continue;
        cols << QStringLiteral("Y.") + f.FieldName;
        idx << i;
    }
    const int adi = satirlar.FieldByName(kStokAdi).index();
    // The left join keeps lines whose card no longer exists; they only lack a name.
    Query q(db, QStringLiteral("select %1, S.CINSI from SAYIM Y left join STOK S on S.STOKKOD=Y.STOKKOD"
                               " where Y.FISNO=:F order by Y.REFNO")
                    .arg(cols.join(u',')));
    q.bind(QStringLiteral("F"), h.fisno);
    q.exec();
    while (q.next()) {
        DataSet::Row r(satirlar.fieldCount());
        for (int c = 0; c < idx.size(); ++c) r[idx[c]] = satirlar.field(idx[c]).normalize(q.value(c));
        // CINSI is selected after the listed columns, so its position equals their number. It is
        // cut to the 50 characters STOKADI was created with.
        r[adi] = q.value(int(idx.size())).toString().left(50);
        satirlar.appendRow(r);
    }
    satirlar.First();
}

// Deletes the stored lines of this FISNO and inserts those in memory, which covers changed, added
// and removed lines alike. No transaction is opened here. The serial numbers in tmpTopSerino are
// not written.
void SayimSatirlari::SayimSatirlariKaydet()
{
    Database& db = m_db ? *m_db : dbDeri().connection();
    const SayimBasligi h = baslik ? baslik() : SayimBasligi{};
    db.exec(QStringLiteral("delete from SAYIM where FISNO=:F"), {{QStringLiteral("F"), h.fisno}});
    Query ins(db);
    u4InsertSQLYapBag(QStringLiteral("SAYIM"), ins, db);
    // The parameter names of the generated insert decide what is bound. Their fields are looked up
    // once for all rows; a parameter without a field of that name gets a null value.
    const QStringList names = db.prepared(ins.sql()).names;
    QList<const Field*> fields;
    for (const QString& n : names) fields << satirlar.FindField(n);
    for (int r = 0; r < satirlar.RecordCount(); ++r) {
        for (int i = 0; i < names.size(); ++i)
            ins.bind(names[i], fields[i] ? satirlar.rowValue(r, *fields[i]) : QVariant());
        ins.exec();
    }
}

// Gives the balance and the counted quantity minus the balance: 8 counted against 10 gives {10,
// -2}. An empty or unknown item gives {0, 0}, so a zero difference alone does not prove that the
// count agrees.
std::pair<double, double> SayimSatirlari::SayimBakiyeFarkHesapla(const QString& StokKod, const QString& RafKodu,
                                                                  double Sayilan)
{
    if (StokKod.trimmed().isEmpty() || !kartOku(StokKod).var) return {0, 0};
    const SayimBasligi h = baslik ? baslik() : SayimBasligi{};
    // With the cache on, a missing key means no movements for that shelf and hence a balance of 0.
    const double bakiye = m_onbellek ? m_bakiyeler.value(anahtar(StokKod, RafKodu), 0.0)
                                     : sayimBakiyeBul(m_db ? *m_db : dbDeri().connection(), StokKod, h.depoKod,
                                                      RafKodu, h.tarih);
    return {bakiye, Sayilan - bakiye};
}

// Gives the card's values, with var false when there is no card. While the cache is on the
// database is not asked, so a code that was not handed to onbellekDoldur counts as unknown.
SayimSatirlari::Kart SayimSatirlari::kartOku(const QString& StokKod)
{
    if (m_onbellek) return m_kartlar.value(turkishUpper(StokKod));
    Database& db = m_db ? *m_db : dbDeri().connection();
    Kart k;
    Query q(db, QStringLiteral("select CINSI, BIRIM, GIRFIYAT, GIRPCNS from STOK where STOKKOD=:K"));
    q.bind(QStringLiteral("K"), StokKod);
    q.exec();
    // The values follow the member order of Kart, where the currency comes before the price; hence
    // column 3 before column 2.
    if (q.next()) k = {true, q.value(0).toString(), q.value(1).toString(), q.value(3).toString(), q.value(2).toDouble()};
    return k;
}

// Loads cards and shelf balances of the given codes for a run of SayimSatirEkle calls. The
// header's date and depot are taken at this moment, so a later change of either is not reflected
// until the cache is filled again. onbellekBosalt has to follow when the run is over.
void SayimSatirlari::onbellekDoldur(const QStringList& StokKodlari)
{
    Database& db = m_db ? *m_db : dbDeri().connection();
    const SayimBasligi h = baslik ? baslik() : SayimBasligi{};
    m_kartlar.clear();
    m_bakiyeler.clear();
    // Limits the parameters per statement: 1200 codes make three rounds of two queries, each with
    // at most 500 codes plus date and depot.
    constexpr int kParca = 500;
    for (qsizetype i = 0; i < StokKodlari.size(); i += kParca) {
        const QStringList parca = StokKodlari.mid(i, kParca);
        QStringList adlar;
        Params p;
        for (int j = 0; j < parca.size(); ++j) {
            adlar << QStringLiteral(":K%1").arg(j);
            p.push_back({QStringLiteral("K%1").arg(j), parca[j]});
        }
        const QString liste = adlar.join(u',');
        Query k(db, QStringLiteral("select STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS from STOK where STOKKOD in (%1)").arg(liste));
        k.bind(p);
        k.exec();
        while (k.next())
            m_kartlar.insert(turkishUpper(k.value(0).toString()),
                             {true, k.value(1).toString(), k.value(2).toString(), k.value(4).toString(), k.value(3).toDouble()});
        QString sql = QStringLiteral(
            "select STOKKOD, COALESCE(RAFKODU,''),"
            " COALESCE(sum(case when GC='G' then MIKTAR*BCARPAN else 0 end),0)"
            "-COALESCE(sum(case when GC='C' then MIKTAR*BCARPAN else 0 end),0)"
            " from STOKHAR where TARIH<=:TARIH and STOKKOD in (%1)").arg(liste);
        // The code list with its :K parameters is used again in this query, so their values are
        // copied before the date and depot are added.
        Params b = p;
        b.push_back({QStringLiteral("TARIH"), h.tarih});
        if (!h.depoKod.trimmed().isEmpty()) {
            sql += QStringLiteral(" and DEPOKOD=:DEPOKOD");
            b.push_back({QStringLiteral("DEPOKOD"), h.depoKod});
        }
        sql += QStringLiteral(" group by STOKKOD, COALESCE(RAFKODU,'')");
        Query q(db, sql);
        q.bind(b);
        q.exec();
        while (q.next()) {
            const QString a = anahtar(q.value(0).toString(), q.value(1).toString());
            // Added up, not assigned: the database may return shelves apart that share one key
            // here. "a1" with 5 and "A1 " with 3 make a balance of 8.
            m_bakiyeler[a] += q.value(2).toDouble();
        }
    }
    // Set only after the last query, so a failure on the way does not switch lookups over to a
    // half-filled cache.
    m_onbellek = true;
}

// The exchange rates go too: they were read for the header's date, and the next run may have
// another one.
void SayimSatirlari::onbellekBosalt()
{
    m_onbellek = false;
    m_kartlar.clear();
    m_bakiyeler.clear();
    m_kurlar.clear();
}

// Works out the current row, which must be open for editing. Counted 8, book 10, price 5 and rate
// 30 in a foreign currency give DEPOFARK -2, TUTAR -10 and TUTARTL -300. In the local currency the
// rate is left out.
void SayimSatirlari::satirHesapla()
{
    const double fark = num(satirlar, QStringLiteral("DEPOSAY")) - num(satirlar, QStringLiteral("DEPOMIK"));
    satirlar.FieldByName(QStringLiteral("DEPOFARK")).setValue(fark);
    const double fiyat = num(satirlar, QStringLiteral("FIYAT"));
    satirlar.FieldByName(QStringLiteral("TUTAR")).setValue(fark * fiyat);
    const QString dov = text(satirlar, QStringLiteral("DOVKOD")).trimmed();
    const double kur = num(satirlar, QStringLiteral("DOVKUR"));
    // A foreign currency without a rate above 0 meets neither condition, and TUTARTL keeps its
    // value, which is 0 on a new line.
    if (dov != yerelDoviz() && kur > 0) satirlar.FieldByName(QStringLiteral("TUTARTL")).setValue(fiyat * fark * kur);
    else if (dov == yerelDoviz()) satirlar.FieldByName(QStringLiteral("TUTARTL")).setValue(fiyat * fark);
}

// Adds a counted quantity to the line of the item and shelf, or appends a line when there is none.
// An empty code is passed over and counts as success. With HatadaDur an unknown item or a negative
// quantity ends the call before any line is touched; without it the line is still written and only
// the result is false. MevcutUyar merely warns that the shelf was counted already.
bool SayimSatirlari::SayimSatirEkle(const QString& StokKod, const QString& RafKodu, const QString& SeriNo,
                                    double Miktar, double Bakiye, bool HatadaDur, bool MevcutUyar)
{
    if (StokKod.trimmed().isEmpty()) return true;
    bool sonuc = true;
    const Kart kart = kartOku(StokKod);
    if (!kart.var) {
        u4Uyari(u'"' + StokKod + QStringLiteral("\" stok kodu bulunamadı"));
        sonuc = false;
        if (HatadaDur) return false;
    }
    const int satir = satirBul(StokKod, RafKodu);
    if (satir >= 0 && MevcutUyar)
        u4Uyari(u'"' + StokKod + QStringLiteral("\" Belirtilen stok kodunun \"") + RafKodu +
                QStringLiteral("\" rafında sayım girişi yapılmış"));
    if (Miktar < 0) {
        u4Uyari(u'"' + StokKod + QStringLiteral("\" Sayılan adet \"0\" (Sıfır)'dan küçük girilemez"));
        sonuc = false;
        if (HatadaDur) return false;
    }

    // Placed after the early returns, so a refused call leaves the caller's SatirYukleniyor as it
    // was.
    BayrakTemizle temizle{*this};
    if (baslikDuzenle) baslikDuzenle();
    if (duzenlemede(satirlar)) satirlar.Post();
    // Both flags matter to Append: without the permission BeforeInsert aborts it, and with
    // SatirYukleniyor on yeniSatir would return before setting FISNO, REFNO and the other header
    // values.
    SatirEklemeIzni = true;
    SatirYukleniyor = false;
    if (satir >= 0) {
        // satirBul counts from 0, record numbers from 1.
        satirlar.setRecNo(satir + 1);
        satirlar.Edit();
    } else {
        satirlar.Append();
    }
    SatirYukleniyor = true;

    satirlar.FieldByName(kStokKod).setValue(StokKod);
    satirlar.FieldByName(kRafKodu).setValue(RafKodu);
    // The counted quantity accumulates while the balance is replaced: a line with 5 that receives
    // 3 more becomes 8, and against a balance of 10 its difference goes to -2.
    const double sayilan = num(satirlar, QStringLiteral("DEPOSAY")) + Miktar;
    satirlar.FieldByName(QStringLiteral("DEPOSAY")).setValue(sayilan);
    satirlar.FieldByName(QStringLiteral("DEPOMIK")).setValue(Bakiye);
    satirlar.FieldByName(QStringLiteral("DEPOFARK")).setValue(sayilan - Bakiye);
    if (kart.var) {
        const SayimBasligi h = baslik ? baslik() : SayimBasligi{};
        satirlar.FieldByName(kStokAdi).setValue(kart.cinsi);
        satirlar.FieldByName(QStringLiteral("BIRIM")).setValue(kart.birim);
        satirlar.FieldByName(QStringLiteral("FIYAT")).setValue(kart.girfiyat);
        const QString dov = kart.girpcns.trimmed().isEmpty() ? yerelDoviz() : kart.girpcns;
        satirlar.FieldByName(QStringLiteral("DOVKOD")).setValue(dov);
        double kur;
        // During an import each currency's rate is read once and kept in m_kurlar; a single entry
        // reads it afresh for the header's date.
        if (!m_onbellek) kur = u4KurOku(dov, h.tarih);
        else if (auto it = m_kurlar.constFind(dov); it != m_kurlar.constEnd()) kur = *it;
        else kur = *m_kurlar.insert(dov, u4KurOku(dov, h.tarih));
        satirlar.FieldByName(QStringLiteral("DOVKUR")).setValue(kur);
    }
    satirHesapla();
    satirlar.Post();
    m_indeks.insert(anahtar(StokKod, RafKodu), satirlar.RecNo() - 1);
    // The posted row is still the current one, so its REFNO can be read here to tie the serial
    // number to the line.
    if (!SeriNo.trimmed().isEmpty())
        topluserino2TamponaEkle(tmpTopSerino, num(satirlar, kRefNo), SeriNo, QString());
    return sonuc;
}

// Warns at the first serial number that occurs twice for one item and gives false; true when there
// is none. The shelf plays no part: S1 on two shelves of the same item is a repeat, S1 under two
// different items is not. Item codes are compared in upper case, serial numbers exactly as
// entered.
bool SayimSatirlari::SayimSeriTekrarKontrol()
{
    QHash<double, QStringList> seriler;
    const Field& sthar = tmpTopSerino.FieldByName(QStringLiteral("STHARREFNO"));
    const Field& serino = tmpTopSerino.FieldByName(QStringLiteral("SERINO"));
    for (int r = 0; r < tmpTopSerino.RecordCount(); ++r)
        seriler[tmpTopSerino.rowValue(r, sthar).toDouble()] << tmpTopSerino.rowValue(r, serino).toString();
    QSet<QString> gorulen;
    const Field& stok = satirlar.FieldByName(kStokKod);
    const Field& ref = satirlar.FieldByName(kRefNo);
    for (int i = 0; i < satirlar.RecordCount(); ++i) {
        const QString kod = satirlar.rowValue(i, stok).toString();
        for (const QString& s : seriler.value(satirlar.rowValue(i, ref).toDouble())) {
            const QString k = turkishUpper(kod.trimmed()) + QChar(0x1f) + s;
            if (gorulen.contains(k)) {
                u4Uyari(u'"' + kod + QStringLiteral("\" kodlu ürün için \"") + s +
                        QStringLiteral("\" seri numarası tekrarlanmış"));
                return false;
            }
            gorulen.insert(k);
        }
    }
    return true;
}

// --- Zero lines -----------------------------------------------------------------------------

int sayimSifirSatirlariEkle(Database& db, const SayimBasligi& sayim)
{
    // The item and shelf pairs of the depot with a balance and no count line at the depot:
    // the movements summed per pair first, in the order of the depot's index (no sort), a
    // shelf left empty and one left NULL joined after; the cards and count lines met per
    // pair then.
    const QString kaynak = QStringLiteral(
        "select A.STOKKOD as STOKKOD, A.RAF as RAF, S.BIRIM as BIRIM, S.GIRFIYAT as FIYAT,"
        " S.GIRPCNS as DOVKOD, A.BAKIYE as BAKIYE from ("
        "select R.STOKKOD as STOKKOD, COALESCE(R.RAFKODU,'') as RAF, sum(R.G)-sum(R.C) as BAKIYE from ("
        "select H.STOKKOD as STOKKOD, H.RAFKODU as RAFKODU,"
        " sum(case when H.GC='G' then H.MIKTAR*H.BCARPAN else 0 end) as G,"
        " sum(case when H.GC='C' then H.MIKTAR*H.BCARPAN else 0 end) as C"
        " from STOKHAR H where H.DEPOKOD=:D and H.TARIH<=:T and H.GC in ('G','C')"
        " group by H.STOKKOD, H.RAFKODU) R group by R.STOKKOD, COALESCE(R.RAFKODU,'')) A"
        " join STOK S on S.STOKKOD=A.STOKKOD"
        " where abs(A.BAKIYE)>0.000000001"
        " and not exists (select 1 from SAYIM Y where Y.STOKKOD=A.STOKKOD and Y.DEPOKOD=:D"
        " and COALESCE(Y.RAFKODU,'')=A.RAF)");
    // D and T serve the source query and the inserted DEPOKOD and TARIH alike. The source passes
    // over balances within 0.000000001 of zero, which are remainders of floating point sums.
    const Params p{{QStringLiteral("D"), sayim.depoKod}, {QStringLiteral("T"), sayim.tarih}};
    const Dialect& d = db.dialect();
    Transaction t(db);
    // The rate of every currency the cards are bought in (a few rows; only the lines' own
    // currencies are used).
    QStringList kurlar;
    Params ip = p;
    {
        // COALESCE merges cards with a NULL currency and those with an empty one into a single
        // branch, matching the COALESCE in the case expression below.
        Query q(db, QStringLiteral("select distinct COALESCE(GIRPCNS,'') from STOK"));
        q.exec();
        while (q.next()) {
            const QString dov = q.value(0).toString();
            const int i = int(kurlar.size());
            // Two currencies give " when :C0 then :R0 when :C1 then :R1". The types are stated
            // because a parameter in such a place has no column to take its type from.
            kurlar << QStringLiteral(" when %1 then %2")
                          .arg(d.typedParam(QStringLiteral(":C%1").arg(i), u'V', 3),
                               d.typedParam(QStringLiteral(":R%1").arg(i), u'F'));
            // The code is bound as stored, since it has to equal the card's value in SQL; only the
            // rate lookup gets it trimmed.
            ip.push_back({QStringLiteral("C%1").arg(i), dov});
            ip.push_back({QStringLiteral("R%1").arg(i), u4KurOku(dov.trimmed(), sayim.tarih)});
        }
    }
    // The first number holds the counter until the commit; the lines take it and the numbers
    // after it, which the counter passes by itself (it never gives a number below the
    // table's highest). With no line the one number is lost.
    const double ilk = drawNumbers(QStringLiteral("SAYIMREFNO"), QStringLiteral("SAYIM"), kRefNo, 1, db);
    const QString kur = QStringLiteral("(case COALESCE(X.DOVKOD,'')") + kurlar.join(QString()) + QStringLiteral(" else 1 end)");
    ip.push_back({QStringLiteral("FISNO"), sayim.fisno});
    // row_number starts at 1, hence the -1 in the statement: with ILK 501 the first three lines
    // get 501, 502 and 503. A balance of 12 at price 5 and rate 30 is stored as counted 0,
    // DEPOFARK -12, TUTAR -60 and TUTARTL -1800.
    ip.push_back({QStringLiteral("ILK"), ilk});
    // One statement, one pass: the numbers follow the order of item and shelf.
    const int n = db.exec(QStringLiteral("insert into SAYIM (FISNO, REFNO, STOKKOD, RAFKODU, DEPOKOD, TARIH, DEPOMIK, DEPOSAY,"
                                         " DEPOFARK, BIRIM, FIYAT, DOVKOD, DOVKUR, TUTAR, TUTARTL)"
                                         " select %2, %3 + row_number() over (order by X.STOKKOD, X.RAF) - 1,"
                                         " X.STOKKOD, X.RAF, %4, %5, X.BAKIYE, 0, -X.BAKIYE,"
                                         " X.BIRIM, X.FIYAT, X.DOVKOD, %1, X.FIYAT*(-X.BAKIYE), X.FIYAT*(-X.BAKIYE)*%1"
                                         " from (")
                                  .arg(kur, d.typedParam(QStringLiteral(":FISNO"), u'F'),
                                       d.typedParam(QStringLiteral(":ILK"), u'F'), d.typedParam(QStringLiteral(":D"), u'V', 15),
                                       d.typedParam(QStringLiteral(":T"), u'D')) +
                              kaynak + QStringLiteral(") X"),
                          ip);
    t.commit();
    // A negative row count is reported as no lines.
    return std::max(n, 0);
}

// --- Acceptance ---------------------------------------------------------------------------

namespace {

// One stored count line as acceptance needs it. kart is the code found in STOK and stays empty
// when the card is missing; refno leads to the line's counted serial numbers.
struct KabulSatiri {
    double refno = 0;
    QString stokKod, kart, rafKodu, birim, dovKod, aciklama, konteyno, kaliteKod, renkKod, lotNo, ozelKod;
    double fark = 0, fiyat = 0, tutar = 0, tutarTl = 0, dovKur = 0, bcarpan = 1;
};

struct SeriSatiri {
    QString serino, aciklama;
};

// One movement line of the document: a count line's values with a direction and quantity.
struct Hareket {
    // Points into the vector of count lines in sayimKabulYaz, which must not grow or go away while
    // movements refer to it.
    const KabulSatiri* satir;
    QString gc;
    // Keeps its sign until it is written; 0 on lines that only carry serial numbers.
    double miktar;
    std::vector<SeriSatiri> seriler;
};

// The movement line Hareket of the count's document (with its serial rows), written by the
// prepared statements Ins and Seri under the number Ref; all amounts as absolute values.
double SayimHareketEkle(Query& Ins, Query& Seri, const Hareket& h, double Ref, double FisNo, const QString& Turu,
                        const QDateTime& Tarih, const QString& Depo)
{
    // The direction lies in GC alone, so signs are dropped: a difference of -2 is written as GC
    // 'C' with MIKTAR 2.
    const KabulSatiri& s = *h.satir;
    Ins.bind({{QStringLiteral("REFNO"), Ref},
              {QStringLiteral("FISNO"), FisNo},
              {QStringLiteral("FISTURU"), Turu},
              {QStringLiteral("TARIH"), Tarih},
              {QStringLiteral("GC"), h.gc},
              {QStringLiteral("STOKKOD"), s.stokKod},
              {QStringLiteral("MIKTAR"), std::abs(h.miktar)},
              {QStringLiteral("FIYAT"), s.fiyat},
              {QStringLiteral("TUTAR"), std::abs(s.tutar)},
              {QStringLiteral("TUTARTL"), std::abs(s.tutarTl)},
              {QStringLiteral("BIRIM"), s.birim},
              {QStringLiteral("BCARPAN"), s.bcarpan},
              {QStringLiteral("ACIKLAMA"), (QStringLiteral("Sayım ") + s.aciklama).left(100)},
              {QStringLiteral("DOVKOD"), s.dovKod},
              {QStringLiteral("DOVKUR"), s.dovKur},
              {QStringLiteral("DEPOKOD"), Depo},
              {QStringLiteral("RAFKODU"), s.rafKodu},
              {QStringLiteral("KONTEYNO"), s.konteyno},
              {QStringLiteral("KALITEKOD"), s.kaliteKod},
              {QStringLiteral("RENKKOD"), s.renkKod},
              {QStringLiteral("LOTNO"), s.lotNo},
              {QStringLiteral("OZELKOD"), s.ozelKod}});
    Ins.exec();
    // The serial rows refer to the movement by Ref, so the movement is inserted first.
    for (const SeriSatiri& n : h.seriler) {
        Seri.bind({{QStringLiteral("STHARREFNO"), Ref},
                   {QStringLiteral("SERINO"), n.serino},
                   {QStringLiteral("ACIKLAMA"), n.aciklama}});
        Seri.exec();
    }
    return Ref;
}

} // namespace

// The order matters: the serial numbers are found through the lines in SAYIM, so deleting those
// first would leave the serial rows behind. The header goes last.
void sayimSil(Database& db, double SayimFisNo)
{
    const Params p{{QStringLiteral("F"), SayimFisNo}};
    db.exec(QStringLiteral("delete from SAYIM_SNO where STHARREFNO in (select REFNO from SAYIM where FISNO=:F)"), p);
    db.exec(QStringLiteral("delete from SAYIM where FISNO=:F"), p);
    db.exec(QStringLiteral("delete from SAYIMM where FISNO=:F"), p);
}

// Books the count as a stock document and gives its FISNO, or 0 when it was not accepted. Header,
// lines and cards are read and checked first; then, in one transaction, the movements are worked
// out, the document is written, the shelves on the cards are updated and the count is deleted.
double sayimKabulYaz(Database& db, double SayimFisNo)
{
    QDateTime tarih;
    QString depo;
    {
        Query h(db, QStringLiteral("select TARIH, DEPOKOD from SAYIMM where FISNO=:F"));
        h.bind(QStringLiteral("F"), SayimFisNo);
        h.exec();
        if (h.next()) {
            tarih = h.value(0).toDateTime();
            depo = h.value(1).toString();
        }
    }
    // Covers a missing header too, since depo is then still empty.
    if (depo.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("İşlem yapılmadı"));
        return 0;
    }

    std::vector<KabulSatiri> satirlar;
    {
        // Both joins are left joins so that no count line drops out unnoticed: a missing card
        // shows as an empty kart, a missing unit row as a NULL factor.
        Query q(db, QStringLiteral(
                        "select Y.REFNO, Y.STOKKOD, S.STOKKOD, Y.RAFKODU, Y.BIRIM, Y.DOVKOD, Y.ACIKLAMA, Y.KONTEYNO,"
                        " Y.KALITEKOD, Y.RENKKOD, Y.LOTNO, Y.OZELKOD, Y.DEPOFARK, Y.FIYAT, Y.TUTAR, Y.TUTARTL,"
                        " Y.DOVKUR, B.BCARPAN"
                        " from SAYIM Y left join STOK S on S.STOKKOD=Y.STOKKOD"
                        " left join STOKBIRIM B on B.STOKKOD=Y.STOKKOD and B.BIRIM=Y.BIRIM"
                        " where Y.FISNO=:F order by Y.REFNO"));
        q.bind(QStringLiteral("F"), SayimFisNo);
        q.exec();
        while (q.next()) {
            KabulSatiri s;
            s.refno = q.value(0).toDouble();
            s.stokKod = q.value(1).toString();
            s.kart = q.value(2).toString();
            s.rafKodu = q.value(3).toString();
            s.birim = q.value(4).toString();
            s.dovKod = q.value(5).toString();
            s.aciklama = q.value(6).toString();
            s.konteyno = q.value(7).toString();
            s.kaliteKod = q.value(8).toString();
            s.renkKod = q.value(9).toString();
            s.lotNo = q.value(10).toString();
            s.ozelKod = q.value(11).toString();
            s.fark = q.value(12).toDouble();
            s.fiyat = q.value(13).toDouble();
            s.tutar = q.value(14).toDouble();
            s.tutarTl = q.value(15).toDouble();
            s.dovKur = q.value(16).toDouble();
            // A unit without its row counts as the base unit: a factor 0 would lose the difference.
            s.bcarpan = q.value(17).isNull() ? 1.0 : q.value(17).toDouble();
            satirlar.push_back(std::move(s));
        }
    }
    // One missing card stops the whole acceptance before anything is written. A line with an empty
    // code passes, because both sides are empty, and is left out when the items are grouped.
    for (const KabulSatiri& s : satirlar)
        if (s.kart != s.stokKod) {
            u4Uyari(u'"' + s.stokKod + QStringLiteral("\" Belirtilen stok kodu bulunamadı"));
            return 0;
        }

    // The counted serial numbers per line.
    QHash<double, std::vector<SeriSatiri>> sayilan;
    {
        Query q(db, QStringLiteral("select N.STHARREFNO, N.SERINO, N.ACIKLAMA from SAYIM_SNO N"
                                   " join SAYIM Y on Y.REFNO=N.STHARREFNO where Y.FISNO=:F"
                                   " order by N.STHARREFNO, N.SERINO"));
        q.bind(QStringLiteral("F"), SayimFisNo);
        q.exec();
        while (q.next()) sayilan[q.value(0).toDouble()].push_back({q.value(1).toString(), q.value(2).toString()});
    }

    // The lines of each item, in the order the items first appear.
    std::vector<std::vector<const KabulSatiri*>> urunler;
    {
        // Holds positions in urunler rather than pointers, as that vector still grows. The
        // pointers to the lines themselves stay valid because satirlar is complete by now.
        QHash<QString, size_t> yer;
        for (const KabulSatiri& s : satirlar) {
            if (s.stokKod.isEmpty()) continue;
            const QString k = turkishUpper(s.stokKod);
            auto it = yer.find(k);
            if (it == yer.end()) {
                it = yer.insert(k, urunler.size());
                urunler.emplace_back();
            }
            urunler[*it].push_back(&s);
        }
    }

    // What follows is written together or not at all; the returns with 0 below leave before the
    // commit.
    Transaction t(db);
    // The serial numbers in hand at the depot of every item of the count, in one statement.
    QHash<QString, QStringList> eldeki;
    {
        // A serial number is in hand when it came in more often than it went out: twice in and
        // once out leaves 1. Only items with a difference on some line are looked up, as the
        // others get no movements.
        Query q(db, QStringLiteral(
                        "select H.STOKKOD, S.SERINO from STOKHAR_SNO S join STOKHAR H on H.REFNO=S.STHARREFNO"
                        " where H.DEPOKOD=:DEPOKOD and H.STOKKOD in (select Y.STOKKOD from SAYIM Y where Y.FISNO=:F"
                        " and Y.DEPOFARK<>0)"
                        " group by H.STOKKOD, S.SERINO"
                        " having sum(case when H.GC='G' then 1 else 0 end)-sum(case when H.GC='C' then 1 else 0 end)>0"
                        " order by H.STOKKOD, S.SERINO"));
        q.bind({{QStringLiteral("DEPOKOD"), depo}, {QStringLiteral("F"), SayimFisNo}});
        q.exec();
        while (q.next()) eldeki[turkishUpper(q.value(0).toString())] << q.value(1).toString();
    }
    // An item with a difference on any shelf has its serial numbers in hand taken out once,
    // then those counted on all its shelves brought in: a line per shelf would take out
    // what the one before brought in.
    std::vector<Hareket> hareketler;
    // The lines with a difference, whose shelves are written to the cards at the end.
    std::vector<const KabulSatiri*> raflar;
    for (const auto& urun : urunler) {
        // The first line with a difference lends its values to the movement that takes the serial
        // numbers out. An item without any difference is passed over entirely, its counted serial
        // numbers included.
        const KabulSatiri* ilkFark = nullptr;
        for (const KabulSatiri* s : urun)
            if (s->fark != 0) {
                ilkFark = s;
                break;
            }
        if (!ilkFark) continue;
        // Quantity 0: the movement takes out serial numbers without changing the stock quantity.
        Hareket cikis{ilkFark, QStringLiteral("C"), 0, {}};
        for (const QString& n : eldeki.value(turkishUpper(ilkFark->stokKod))) cikis.seriler.push_back({n, QString()});
        if (!cikis.seriler.empty()) hareketler.push_back(std::move(cikis));
        // Example: shelf A differs by +3, shelf B by 0, S1 is in hand and S2 was counted on B. The
        // movements are C with quantity 0 and S1, G with 3 for A, then G with quantity 0 and S2
        // for B. Serial numbers and quantities thus travel on separate movements.
        for (const KabulSatiri* s : urun) {
            const auto it = sayilan.constFind(s->refno);
            if (it != sayilan.constEnd() && !it->empty()) hareketler.push_back({s, QStringLiteral("G"), 0, *it});
            if (s->fark == 0) continue;
            hareketler.push_back({s, s->fark > 0 ? QStringLiteral("G") : QStringLiteral("C"), s->fark, {}});
            raflar.push_back(s);
        }
    }

    const QString turu = fisturu::sayim();
    const double fisno = u4NumaraAlBag(QStringLiteral("STOKFIS"), QStringLiteral("STKFIS"), QStringLiteral("FISNO"), db);
    // A negative number means none could be drawn, and the acceptance ends with nothing committed.
    if (fisno < 0) {
        u4Uyari(QStringLiteral("İşlem yapılmadı"));
        return 0;
    }
    // The header carries a fixed GC and totals of 0; the direction and amounts of the count are
    // found in its STOKHAR lines.
    db.exec(QStringLiteral("insert into STKFIS (FISNO, FISTURU, TARIH, DEPOKOD, GC, MD, ACIKLAMA, KAPALI, FKDV, TOPTUTAR,"
                           " SISKONTO, FISKONTO, KDVTOP, GENTOP, GENTOPC) values (:FISNO, :FISTURU, :TARIH, :DEPOKOD,"
                           " 'C', 'M', :ACIKLAMA, 'E', 0, 0, 0, 0, 0, 0, 0)"),
            {{QStringLiteral("FISNO"), fisno},
             {QStringLiteral("FISTURU"), turu},
             {QStringLiteral("TARIH"), tarih},
             {QStringLiteral("DEPOKOD"), depo},
             {QStringLiteral("ACIKLAMA"), turu}});
    // Makes sure the header is there before movements refer to it.
    if (db.scalar(QStringLiteral("select count(*) from STKFIS where FISNO=:F"), {{QStringLiteral("F"), fisno}}).toInt() == 0)
        return 0;

    // A count without differences has no movements; its document is then a header alone, and the
    // count is still deleted.
    if (!hareketler.empty()) {
        // The whole block is drawn at once and used up one by one: 900 drawn for three movements
        // gives 900, 901 and 902.
        double refno = drawNumbers(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), kRefNo, int(hareketler.size()), db);
        // Net values repeat the gross ones because a count has no discounts or costs: NETTUTAR
        // takes TUTARTL, and NETTUTARD takes TUTAR.
        Query ins(db, QStringLiteral(
                          "insert into STOKHAR (REFNO, REFNOK, MD, FISNO, IFISNO, FISTURU, TARIH, GC, STOKKOD, MIKTAR,"
                          " FIYAT, TUTAR, TUTARTL, BIRIM, BCARPAN, INDIRIM, INDIRIMD, NETFIYAT, NETFIYATD, NETTUTAR,"
                          " NETTUTARD, MASRAF1, MASRAF2, ACIKLAMA, DOVKOD, DOVKUR, KDV, ISKONTO, ISKONTO2, ISKONTO3,"
                          " DEPOKOD, RAFKODU, KONTEYNO, KALITEKOD, RENKKOD, LOTNO, OZELKOD, HASARLI)"
                          " values (:REFNO, 0, 'M', :FISNO, 0, :FISTURU, :TARIH, :GC, :STOKKOD, :MIKTAR, :FIYAT, :TUTAR,"
                          " :TUTARTL, :BIRIM, :BCARPAN, 0, 0, :FIYAT, :FIYAT, :TUTARTL, :TUTAR, 0, 0, :ACIKLAMA,"
                          " :DOVKOD, :DOVKUR, 0, 0, 0, 0, :DEPOKOD, :RAFKODU, :KONTEYNO, :KALITEKOD, :RENKKOD,"
                          " :LOTNO, :OZELKOD, 'H')"));
        Query seri(db, QStringLiteral("insert into STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO)"
                                      " values (:STHARREFNO, :SERINO, :ACIKLAMA, 0)"));
        for (const Hareket& h : hareketler) SayimHareketEkle(ins, seri, h, refno++, fisno, turu, tarih, depo);
    }
    // Each card gets the shelf of its counted line. When several shelves of an item differ, they
    // are written in line order and the last one stays.
    Query raf(db, QStringLiteral("update STOK set RAFKODU=:R where STOKKOD=:K"));
    for (const KabulSatiri* s : raflar) {
        raf.bind({{QStringLiteral("R"), s->rafKodu}, {QStringLiteral("K"), s->stokKod}});
        raf.exec();
    }
    // Part of the same transaction, so the document and the count never exist side by side after
    // the commit; a second acceptance of the same FISNO finds no header and gives 0.
    sayimSil(db, SayimFisNo);
    t.commit();
    return fisno;
}

// Items without a line in any stored count, whatever the depot; takes no parameters.
QString sayilmayanlarSql()
{
    return QStringLiteral("select S.STOKKOD, S.CINSI from STOK S"
                          " where not exists (select 1 from SAYIM Y where Y.STOKKOD=S.STOKKOD) order by S.STOKKOD");
}

// Items with stock at the depot that its count does not contain; needs DEPOKOD. The balance is
// summed over all shelves, and a line on one shelf is enough to leave the item out. Balances that
// are negative or mere rounding remainders do not appear.
QString bakiyeliSayilmayanlarSql()
{
    return QStringLiteral(
        "select H.STOKKOD, S.CINSI,"
        " sum(case when H.GC='G' then H.MIKTAR*H.BCARPAN else 0 end)"
        "-sum(case when H.GC='C' then H.MIKTAR*H.BCARPAN else 0 end) as MIKTAR"
        " from STOKHAR H join STOK S on S.STOKKOD=H.STOKKOD"
        " where H.DEPOKOD=:DEPOKOD"
        " and not exists (select 1 from SAYIM Y where Y.STOKKOD=H.STOKKOD and Y.DEPOKOD=:DEPOKOD)"
        " group by H.STOKKOD, S.CINSI"
        " having sum(case when H.GC='G' then H.MIKTAR*H.BCARPAN else 0 end)"
        "-sum(case when H.GC='C' then H.MIKTAR*H.BCARPAN else 0 end)>0.000000001"
        " order by H.STOKKOD");
}

} // namespace vx
