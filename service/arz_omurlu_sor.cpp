#include "service/arz_omurlu_sor.h"

#include "framework/formregistry.h"
#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/dataset/keysetrows.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/scanrow.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4menu.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "service/arz_omurlu_list.h"
#include "service/omurluhesap.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vx {

namespace {

constexpr int kGenislik = 700, kYukseklik = 720;

// The columns of a table as the firm's database has them.
QStringList sutunlar(Database& db, const QString& tablo)
{
    Query q(db, QStringLiteral("SELECT * FROM ") + tablo + QStringLiteral(" WHERE 1=0"));
    q.exec();
    QStringList out;
    for (int i = 0; i < q.columnCount(); ++i) out << q.columnName(i).toUpper();
    return out;
}

QString okodFiltresi(const char* falan)
{
    return QStringLiteral("FALAN='%1'").arg(QLatin1String(falan));
}

QueryLookup tablodan(const char* tablo, const char* anahtar, const QString& filtre = QString())
{
    return QueryLookup{QString(), QLatin1String(tablo), QLatin1String(anahtar), filtre};
}

QueryLookup okoddan(const char* falan)
{
    return tablodan("OKOD", "OKOD", okodFiltresi(falan));
}

} // namespace

OmurluSorgu omurluSorgusu(Database& db, const OmurluSorguFiltre& f)
{
    const Dialect& d = db.dialect();
    // k: every condition; parca: those on the part's own columns, which its sales are read under.
    QueryFilter k, parca;
    if (f.Tur == QLatin1String("K")) {
        // Due by reading, or changed within the window of whole days.
        const QDate bas = f.BakTar1.isValid() ? f.BakTar1 : f.Oturum;
        const QDate son = f.BakTar2.isValid() ? f.BakTar2 : f.Oturum;
        for (QueryFilter* q : {&k, &parca})
            q->add(QStringLiteral("((O.DEGISIMNO>0 AND O.DEGISIMNO<O.NUMSON2) OR (O.DEGISIMTAR IS NOT NULL AND "
                                  "O.DEGISIMTAR>=:DEGISIMTAR1 AND O.DEGISIMTAR<:DEGISIMTAR2))"),
                   {{QStringLiteral("DEGISIMTAR1"), QDateTime(bas, QTime(0, 0))},
                    {QStringLiteral("DEGISIMTAR2"), QDateTime(son.addDays(1), QTime(0, 0))}});
    }
    k.dates(QStringLiteral("T.SGTARIH"), QStringLiteral("SGTARIH1"), QStringLiteral("SGTARIH2"), f.SonGidTar1,
            f.SonGidTar2);
    k.dates(QStringLiteral("T.MONTARIH"), QStringLiteral("MONTARIH1"), QStringLiteral("MONTARIH2"), f.MonTar1,
            f.MonTar2);
    if (!f.Kodu.bas.trimmed().isEmpty() || !f.Kodu.son.trimmed().isEmpty())
        k.add(QStringLiteral("O.KODU BETWEEN :KODU1 AND :KODU2"),
              {{QStringLiteral("KODU1"), f.Kodu.bas},
               {QStringLiteral("KODU2"), f.Kodu.son.trimmed().isEmpty() ? QString::fromLatin1(kOmurluUstKod) : f.Kodu.son}});
    const struct {
        const char *sutun, *ad;
        const OmurluAralik& aralik;
    } araliklar[] = {{"T.UKODU", "UKODU", f.UKodu},       {"T.MARKA", "MARKA", f.Marka},
                     {"T.MOD", "MOD", f.Mod},             {"T.SISTEM", "SISTEM", f.Sistem},
                     {"K.BOLGEKOD", "BOLGEKOD", f.BolgeKod},
                     {"K.SEMT", "SEMT", f.Semt},          {"K.SEHIR", "SEHIR", f.Sehir},
                     {"T.DURUM", "DURUM", f.Durum}};
    for (const auto& a : araliklar) {
        const QString ad = QLatin1String(a.ad);
        k.range(QLatin1String(a.sutun), ad + u'1', ad + u'2', a.aralik.bas, a.aralik.son);
    }
    // System cards carry no fault code: a system has the fault codes of its slips.
    if (!f.ArzKod.bas.trimmed().isEmpty() || !f.ArzKod.son.trimmed().isEmpty())
        k.add(QStringLiteral("EXISTS (SELECT 1 FROM ARZ Z WHERE Z.KODU=O.KODU AND Z.SISNO=O.SISNO AND Z.ARZKOD BETWEEN "
                             ":ARZKOD1 AND :ARZKOD2)"),
              {{QStringLiteral("ARZKOD1"), f.ArzKod.bas}, {QStringLiteral("ARZKOD2"), f.ArzKod.son}});
    k.equals(QStringLiteral("K.OZELKOD1"), QStringLiteral("OKOD1"), f.OzelKod1);
    k.equals(QStringLiteral("K.OZELKOD2"), QStringLiteral("OKOD2"), f.OzelKod2);
    k.equals(QStringLiteral("K.OZELKOD3"), QStringLiteral("OKOD3"), f.OzelKod3);
    for (QueryFilter* q : {&k, &parca}) q->equals(QStringLiteral("O.OMURKOD"), QStringLiteral("OMURKOD"), f.OmurKod);
    if (!f.EkipNo.trimmed().isEmpty()) {
        const std::optional<double> ekip = readTypedNumber(f.EkipNo.trimmed());
        if (!ekip) {
            u4Uyari(QStringLiteral("Ekip No için bir sayı giriniz"));
            Abort();
        }
        // A team without slips has no customers: the list is empty, never unfiltered.
        k.add(QStringLiteral("O.KODU IN (SELECT KODU FROM ARZ WHERE EKIPNO=:EKIPNO)"),
              {{QStringLiteral("EKIPNO"), *ekip}});
    }

    const QString kosul = QStringLiteral("O.KODU=K.KODU AND O.KODU=T.KODU AND O.SISNO=T.SISNO") + k.sql;
    const QString secim = QStringLiteral(" FROM OTAKIP O, KART K, TEKNIKT T WHERE ") + kosul;
    // The key's own index order on both engines (its columns are never NULL).
    const QString sirala = QStringLiteral(" ORDER BY ") + d.orderNotNull(QStringLiteral("O.KODU"), false) + u','
                           + d.orderNotNull(QStringLiteral("O.SISNO"), false) + u','
                           + d.orderNotNull(QStringLiteral("O.OMURKOD"), false);

    OmurluSorgu s;
    // Every column of the three tables once; NUMSON2 comes with the computed columns.
    QStringList kolonlar;
    QSet<QString> adlar{QStringLiteral("NUMSON2")};
    const std::pair<const char*, const char*> tablolar[] = {{"OTAKIP", "O"}, {"KART", "K"}, {"TEKNIKT", "T"}};
    for (const auto& [tablo, takma] : tablolar) {
        QHash<QString, const FieldDef*> sozluk;
        const QList<FieldDef> tanim = readFieldDefs(db, QLatin1String(tablo));
        for (const FieldDef& a : tanim) sozluk.insert(a.name.toUpper(), &a);
        for (const QString& ad : sutunlar(db, QLatin1String(tablo))) {
            if (adlar.contains(ad)) continue;
            adlar.insert(ad);
            kolonlar << QLatin1String(takma) + u'.' + d.quoteIdent(ad);
            if (const FieldDef* a = sozluk.value(ad); a && !a->type().isNull()) s.alanlar.push_back({ad, a->type(), a->width});
        }
    }
    // XOMURKODACIK: the life code's text, read once per code by the result set.
    OmurluSorgu::Alan aciklama{QStringLiteral("XOMURKODACIK"), u'V', 100};
    for (const FieldDef& a : readFieldDefs(db, QStringLiteral("OKOD")))
        if (a.name.compare(QLatin1String("ACIKLAMA"), Qt::CaseInsensitive) == 0 && !a.type().isNull())
            aciklama = {aciklama.ad, a.type(), a.width};
    s.alanlar.push_back(aciklama);
    kolonlar << QStringLiteral("T.DURUM AS TDURUM")
             << QStringLiteral("CASE WHEN T.GBITTAR IS NOT NULL AND T.GBITTAR<:GBITTAR THEN 'E' ELSE '' END AS FLG_GBITTAR")
             << QStringLiteral("COALESCE(O.NUMSON2,0) AS NUMSON2");

    s.params = k.params;
    s.params.emplace_back(QStringLiteral("GBITTAR"), QDateTime(f.Oturum, QTime(0, 0)));
    // The parts after a key, and the parts between two keys (both included), as the index orders them.
    const QString anahtar[] = {QStringLiteral("O.KODU"), QStringLiteral("O.SISNO"), QStringLiteral("O.OMURKOD")};
    const auto sonra = [&anahtar](const char* yon, const char* ad, bool esitDahil) {
        const QString y = QLatin1String(yon), a = QLatin1String(ad);
        QString kuyruk = QStringLiteral("%1 %2%3 :%4%5").arg(anahtar[2], y, esitDahil ? QStringLiteral("=") : QString(), a).arg(3);
        for (int j = 1; j >= 0; --j)
            kuyruk = QStringLiteral("(%1 %2 :%3%4 OR (%1 = :%3%4 AND %5))").arg(anahtar[j], y, a).arg(j + 1).arg(kuyruk);
        return QStringLiteral(" AND %1 %2= :%3 AND %4").arg(anahtar[0], y, a + u'1', kuyruk);
    };
    const QString satir = QStringLiteral("SELECT ") + kolonlar.join(u',') + secim;
    s.sql = satir + sirala + QStringLiteral(" LIMIT :VX_N OFFSET :VX_O");
    // The customer's bound also on the joined tables' keys (equal to the part's), so their index
    // reads start at the chunk rather than at the first customer.
    s.sonraki = satir + sonra(">", "VX_K", false) + QStringLiteral(" AND K.KODU >= :VX_K1 AND T.KODU >= :VX_K1") + sirala
                + QStringLiteral(" LIMIT :VX_N");
    // The sales of a life code's items to a part's system summed per part with the price of the
    // latest sale (KODU, SISNO, OMURKOD, MIKTAR, SATFIYAT), for the parts of a key range under
    // their own conditions; the rows of a chunk are found among them by their key. The part's
    // key is unique, so grouping on its own bytes gives one group a part. A sale's item card
    // is joined by the exact code (a cheap hash on PostgreSQL, a byte compare in the small
    // index SQLite builds for the statement); a code that found no card that way looks its card
    // up as the column compares (card codes are unique that way too, so both find the same card).
    // The keys compare as a grouped pass over a large table does: exact text on PostgreSQL, whose
    // hash joins would hash every value under the case-blind collation; the column's own
    // comparison on SQLite, whose index lookups use it, so nothing is left for a second pass.
    const auto ayni = [&d](const QString& a, const QString& b) { return d.bulkGroupKey(a) + u'=' + d.bulkGroupKey(b); };
    const auto kesin = [&d](const QString& a, const QString& b) { return d.exactText(a) + u'=' + d.exactText(b); };
    const QString kart = QStringLiteral("CASE WHEN B.STOKKOD IS NULL THEN (SELECT X.%1 FROM STOK X WHERE "
                                        "X.STOKKOD=A.STOKKOD) ELSE B.%1 END");
    const QString satisKaynak = QStringLiteral(" FROM OTAKIP O JOIN STOKHAR A ON A.KODU=O.KODU AND A.SISNO=O.SISNO "
                                               "LEFT JOIN STOK B ON %1 WHERE A.FISTURU='Satış' AND O.OMURKOD=%2")
                                    .arg(kesin(QStringLiteral("B.STOKKOD"), QStringLiteral("A.STOKKOD")),
                                         kart.arg(QLatin1String("OMURKOD")))
                                + parca.sql + sonra(">", "VX_A", true) + sonra("<", "VX_B", true);
    QStringList grup;
    for (const QString& a : anahtar) grup << d.bulkGroupKey(a);
    s.satislar = QStringLiteral("SELECT %1, SUM(A.MIKTAR), %2")
                     .arg(grup.join(u','),
                          d.latestInGroup(kart.arg(QLatin1String("SATFIYAT")), QStringLiteral("A.TARIH"), QStringLiteral("A.REFNO")))
                 + satisKaynak + QStringLiteral(" GROUP BY ") + grup.join(u',');
    // The count the same way: the parts whose account and system the large join's comparison
    // finds, and (where that compares exact text) those whose account or system is spelt
    // otherwise, joined as the columns compare.
    const auto kosulu = [](const QStringList& esitler) { return esitler.join(QLatin1String(" AND ")); };
    const QString say = QStringLiteral("(SELECT COUNT(*) FROM OTAKIP O, KART K, TEKNIKT T WHERE %1)");
    s.countSql = QStringLiteral("SELECT ")
                 + say.arg(kosulu({ayni(QStringLiteral("O.KODU"), QStringLiteral("K.KODU")),
                                   ayni(QStringLiteral("O.KODU"), QStringLiteral("T.KODU")),
                                   ayni(QStringLiteral("O.SISNO"), QStringLiteral("T.SISNO"))})
                           + k.sql);
    if (d.groupsExactFirst()) {
        const QString kartVar = QStringLiteral("EXISTS (SELECT 1 FROM KART X WHERE %1)")
                                    .arg(ayni(QStringLiteral("X.KODU"), QStringLiteral("O.KODU")));
        const QString sistemVar = QStringLiteral("EXISTS (SELECT 1 FROM TEKNIKT Y WHERE %1)")
                                      .arg(kosulu({ayni(QStringLiteral("Y.KODU"), QStringLiteral("O.KODU")),
                                                   ayni(QStringLiteral("Y.SISNO"), QStringLiteral("O.SISNO"))}));
        s.countSql += u'+' + say.arg(kosul + QStringLiteral(" AND NOT ") + kartVar) + u'+'
                      + say.arg(kosul + QStringLiteral(" AND ") + kartVar + QStringLiteral(" AND NOT ") + sistemVar);
    }
    return s;
}

OmurluHesap omurluHesap(qint64 NUMSON2, qint64 DEGISIMNO, qint64 DEVIRNO, qint64 ORTOMUR, double satilan)
{
    OmurluHesap h;
    h.SATADET = std::llround(satilan);
    h.FARKNUM = std::max(NUMSON2, DEGISIMNO) - h.SATADET * ORTOMUR - DEVIRNO;
    h.IHTIYAC = ORTOMUR == 0 ? 0.0 : std::ceil(double(NUMSON2 - DEVIRNO) / double(ORTOMUR));
    h.BAKIYE = double(h.SATADET) - h.IHTIYAC;
    return h;
}

namespace {

constexpr int kEnCokParca = 32; // chunks read at once at most, while reading on

QString parcaAnahtari(const QVariant& kodu, const QVariant& sisno, const QVariant& omurkod)
{
    return kodu.toString() + QChar(0x1f) + sisno.toString() + QChar(0x1f) + omurkod.toString();
}

// The rows of the selection read a chunk at a time: the chunk after the one before it from
// its last part's key, a far row by OFFSET; the sales columns worked out once per row from
// one read of the chunk's sales.
class OmurluRows : public RowStore {
public:
    OmurluRows(Database& db, DataSet& layout, const OmurluSonuc& s)
        : m_db(db), m_layout(layout), m_sql(s.SQL), m_sonraki(s.SonrakiSQL), m_satislar(s.SatisSQL),
          m_count_sql(s.CountSQL), m_params(s.Parameters), m_chunk(std::max(s.ChunkSize, 1)),
          m_runs(std::max(20000, m_chunk * kEnCokParca * 2))
    {
    }
    int count() override
    {
        if (m_count < 0) {
            Query q(m_db, m_count_sql);
            q.bind(m_params);
            q.exec();
            m_count = q.next() ? q.value(0).toInt() : 0;
        }
        return m_count;
    }
    int knownCount() override { return m_count; }
    int rowsAtHand() override
    {
        if (m_count < 0) load(0);
        return m_count >= 0 ? m_count : m_runs.runLength(0);
    }
    bool hasRow(int i) override { return m_runs.find(i) || load(i); }
    const Row& row(int i) override
    {
        if (const Row* r = m_runs.find(i)) return *r;
        return load(i) ? *m_runs.find(i) : m_empty;
    }
    bool writable() const override { return false; }
    int insertRow(int, const Row&) override { throw DbError(QStringLiteral("Veri kümesi salt okunur")); }
    int updateRow(int, const Row&) override { throw DbError(QStringLiteral("Veri kümesi salt okunur")); }
    void removeRow(int) override { throw DbError(QStringLiteral("Veri kümesi salt okunur")); }
    void clear() override
    {
        m_runs.clear();
        m_count = -1;
        m_aciklamalar.clear();
    }

    // Reads the first chunk and defines the fields its columns bring.
    void open()
    {
        m_tanimsiz = true;
        load(0);
    }

private:
    bool load(int i)
    {
        if (i < 0) return false;
        if (m_runs.find(i)) return true;
        if (m_count >= 0 && i >= m_count) return false;
        const bool devam = i > 0 && m_runs.endsAt(i);
        m_ahead = devam ? std::min(m_ahead * 2, kEnCokParca) : 1;
        const int n = m_chunk * m_ahead;
        QList<Row> rows;
        if (devam) {
            const Row onceki = *m_runs.find(i - 1);
            rows = tara(m_sonraki, {{QStringLiteral("VX_K1"), onceki.value(m_kodu)},
                                   {QStringLiteral("VX_K2"), onceki.value(m_sisno)},
                                   {QStringLiteral("VX_K3"), onceki.value(m_omurkod)},
                                   {QStringLiteral("VX_N"), n}});
        } else {
            rows = oku(m_sql, {{QStringLiteral("VX_N"), n}, {QStringLiteral("VX_O"), i}});
        }
        if (int(rows.size()) < n && (i == 0 || devam) && m_count < 0) m_count = i + int(rows.size());
        hesapla(rows);
        m_runs.put(i, std::move(rows));
        return m_runs.find(i) != nullptr;
    }

    QList<Row> oku(const QString& sql, const Params& ek)
    {
        Query q(m_db, sql);
        q.bind(m_params).bind(ek);
        q.exec();
        if (m_tanimsiz) {
            defineFieldsFromQuery(m_layout, q);
            m_tanimsiz = false;
            m_empty.resize(m_layout.fieldCount());
            const auto yer = [this](const char* ad) { return m_layout.FieldByName(QLatin1String(ad)).index(); };
            m_kodu = yer("KODU");
            m_sisno = yer("SISNO");
            m_omurkod = yer("OMURKOD");
            m_numson2 = yer("NUMSON2");
            m_degisimno = yer("DEGISIMNO");
            m_devirno = yer("DEVIRNO");
            m_ortomur = yer("ORTOMUR");
            m_satadet = yer("SATADET");
            m_farknum = yer("FARKNUM");
            m_ihtiyac = yer("IHTIYAC");
            m_bakiye = yer("BAKIYE");
            m_satfiyat2 = yer("SATFIYAT2");
            m_xomurkodacik = yer("XOMURKODACIK");
        }
        if (!m_reader.ready()) {
            m_reader = RowReader(m_layout, q);
            // What the engine's driver makes of a NULL in each column (SQLite's: a null text;
            // PostgreSQL's: a null of the column's type), so the rows a scan reads later hold
            // the same values.
            const QSqlRecord kayit = q.raw().record();
            const bool metin = m_db.engine() == Engine::SQLite;
            m_bos.clear();
            for (int c = 0; c < kayit.count(); ++c)
                m_bos.push_back(QVariant(metin ? QMetaType::fromType<QString>() : kayit.field(c).metaType()));
            m_sutunlar.clear();
            for (int i = 0; i < m_layout.fieldCount(); ++i) {
                const Field& f = m_layout.field(i);
                if (!f.isData()) continue;
                if (const int c = q.columnIndex(f.FieldName); c >= 0) m_sutunlar.push_back({i, c});
            }
        }
        return m_reader.readAll(q);
    }

    // The rows of a later chunk, read without the driver's row cache: each value once, as
    // the driver would give it.
    QList<Row> tara(const QString& sql, const Params& ek)
    {
        Params p = m_params;
        p.insert(p.end(), ek.begin(), ek.end());
        QList<Row> rows;
        const int genislik = m_layout.fieldCount();
        m_db.scan(sql, p, [&](const ScanRow& r) {
            Row row(genislik);
            for (const auto& [alan, sutun] : m_sutunlar)
                row[alan] = r.isNull(sutun) ? m_bos[size_t(sutun)] : r.value(sutun);
            rows.append(std::move(row));
        });
        return rows;
    }

    // The sales columns of the chunk's rows from one read of its parts' sales.
    void hesapla(QList<Row>& rows)
    {
        if (rows.isEmpty()) return;
        struct Satis {
            double miktar = 0;
            QVariant fiyat;
        };
        QHash<QString, Satis> satislar;
        {
            const Row& ilk = rows.first();
            const Row& son = rows.last();
            Query q(m_db, m_satislar);
            // Prepared anew for each chunk, so PostgreSQL plans it for the chunk's own key range.
            q.setStreaming(true);
            q.bind(m_params)
                .bind({{QStringLiteral("VX_A1"), ilk.value(m_kodu)},
                       {QStringLiteral("VX_A2"), ilk.value(m_sisno)},
                       {QStringLiteral("VX_A3"), ilk.value(m_omurkod)},
                       {QStringLiteral("VX_B1"), son.value(m_kodu)},
                       {QStringLiteral("VX_B2"), son.value(m_sisno)},
                       {QStringLiteral("VX_B3"), son.value(m_omurkod)}});
            q.exec();
            while (q.next()) satislar.insert(parcaAnahtari(q.value(0), q.value(1), q.value(2)), {q.value(3).toDouble(), q.value(4)});
        }
        for (Row& r : rows) {
            r[m_xomurkodacik] = omurKodAciklama(r.value(m_omurkod));
            const auto it = satislar.constFind(parcaAnahtari(r.value(m_kodu), r.value(m_sisno), r.value(m_omurkod)));
            const bool satildi = it != satislar.constEnd();
            const OmurluHesap h = omurluHesap(r.value(m_numson2).toLongLong(), r.value(m_degisimno).toLongLong(),
                                              r.value(m_devirno).toLongLong(), r.value(m_ortomur).toLongLong(),
                                              satildi ? it->miktar : 0.0);
            r[m_satadet] = h.SATADET;
            r[m_farknum] = h.FARKNUM;
            r[m_ihtiyac] = h.IHTIYAC;
            r[m_bakiye] = h.BAKIYE;
            r[m_satfiyat2] = satildi ? it->fiyat : QVariant();
        }
    }

    // The text of a life code as the database compares codes, once per code.
    QVariant omurKodAciklama(const QVariant& kod)
    {
        const QString k = kod.toString();
        if (const auto it = m_aciklamalar.constFind(k); it != m_aciklamalar.constEnd()) return *it;
        Query q(m_db, QStringLiteral("SELECT ACIKLAMA FROM OKOD WHERE FALAN='OMURKOD' AND OKOD=:OKOD"));
        q.bind(QStringLiteral("OKOD"), k);
        q.exec();
        const QVariant a = q.next() ? q.value(0) : QVariant();
        m_aciklamalar.insert(k, a);
        return a;
    }

    Database& m_db;
    DataSet& m_layout;
    QString m_sql, m_sonraki, m_satislar, m_count_sql;
    Params m_params;
    int m_chunk;
    int m_ahead = 1;
    RowRuns m_runs;
    RowReader m_reader;
    int m_count = -1;
    Row m_empty;
    bool m_tanimsiz = true;
    int m_kodu = -1, m_sisno = -1, m_omurkod = -1, m_numson2 = -1, m_degisimno = -1, m_devirno = -1, m_ortomur = -1,
        m_satadet = -1, m_farknum = -1, m_ihtiyac = -1, m_bakiye = -1, m_satfiyat2 = -1, m_xomurkodacik = -1;
    QHash<QString, QVariant> m_aciklamalar;
    std::vector<std::pair<int, int>> m_sutunlar; // field, column of the statement
    std::vector<QVariant> m_bos;                  // a column's NULL as the driver gives it
};

} // namespace

OmurluSonuc::OmurluSonuc(Database* db) : QueryDataSet(db)
{
    for (const char* a : {"NUMSON2", "SATADET", "FARKNUM"}) addField(QLatin1String(a), u'I');
    for (const char* a : {"IHTIYAC", "BAKIYE", "SATFIYAT2"}) addField(QLatin1String(a), u'F');
}

void OmurluSonuc::ac(const OmurluSorgu& s)
{
    Close();
    for (const OmurluSorgu::Alan& a : s.alanlar)
        if (!FindField(a.ad)) addField(a.ad, a.tip, a.boy);
    SQL = s.sql;
    SonrakiSQL = s.sonraki;
    SatisSQL = s.satislar;
    Parameters = s.params;
    CountSQL = s.countSql;
    Open();
}

void OmurluSonuc::doOpen()
{
    auto rows = std::make_unique<OmurluRows>(*Connection, *this, *this);
    rows->open();
    setStore(std::move(rows));
}

Tfarz_omurlu_sor::Tfarz_omurlu_sor(QWidget* parent)
    : ReportForm("farz_omurlu_sor", QStringLiteral("Ömürlü Malzeme Kontrol Listesi"), Shape::Body, parent)
{
    setListColour(*this);
    // "Tamam" opens the list; Enter does not.
    enterListe = false;
    setToolBar({ReportButton::liste("BitBtn1", QStringLiteral("Tamam"))
                    .withIcon(QStyle::SP_DialogOkButton)
                    .runs([this] { BitBtn1Click(); })
                    .into(&BitBtn1),
                ReportButton::cikis("BitBtn2").runs([this] { BitBtn2Click(); }).into(&BitBtn2)});

    QueryPanel* panel = queryPanel();
    panel->setObjectName(QStringLiteral("Panel1"));
    std::tie(Edit1, Edit2) = panel->addRange(QStringLiteral("Cari Kodu"), "Edit1", "Edit2", tablodan("KART", "KODU"));
    std::tie(eSonGidTar1, eSonGidTar2) = panel->addDates(QStringLiteral("Son Gidiş Tarih"), "eSonGidTar1", "eSonGidTar2");
    std::tie(eBakTar, eBakTar2) = panel->addDates(QStringLiteral("* Bakım Yap.(Değişim) Tarihi"), "eBakTar", "eBakTar2");
    Label35 = new QLabel(QStringLiteral("* Bakım Yap.Tarih sorgusu, sadece gün bazlı ömürlü malzemeler için kullanılır."),
                         panel);
    Label35->setObjectName(QStringLiteral("Label35"));
    panel->addRow(QString(), Label35);
    // The note runs under both date edits.
    if (auto* g = qobject_cast<QGridLayout*>(panel->layout())) {
        int r = 0, c = 0, rs = 0, cs = 0;
        g->getItemPosition(g->indexOf(Label35), &r, &c, &rs, &cs);
        g->removeWidget(Label35);
        Label35->setMinimumWidth(0);
        Label35->setMaximumWidth(QWIDGETSIZE_MAX);
        g->addWidget(Label35, r, 1, 1, 3);
    }
    std::tie(eMonTar1, eMonTar2) = panel->addDates(QStringLiteral("Montaj Tarihi"), "eMonTar1", "eMonTar2");
    std::tie(Edit15, Edit16) = panel->addRange(QStringLiteral("Ürün Kodu"), "Edit15", "Edit16", okoddan("BRULOR"));
    std::tie(Edit17, Edit18) = panel->addRange(QStringLiteral("Marka"), "Edit17", "Edit18", okoddan("PANEL"));
    std::tie(Edit19, Edit20) = panel->addRange(QStringLiteral("Model"), "Edit19", "Edit20", okoddan("BOYLER"));
    std::tie(Edit21, Edit22) = panel->addRange(QStringLiteral("Sistem"), "Edit21", "Edit22", okoddan("KAZAN"));
    std::tie(Edit23, Edit24) = panel->addRange(QStringLiteral("Arıza Kodu"), "Edit23", "Edit24", okoddan("ARZKOD"));
    std::tie(Edit25, Edit26) = panel->addRange(QStringLiteral("Bölge Kodu"), "Edit25", "Edit26", okoddan("CAR_BOLKOD"));
    std::tie(Edit27, Edit28) = panel->addRange(QStringLiteral("Semt"), "Edit27", "Edit28", tablodan("SEMT", "SEMT"));
    std::tie(Edit29, Edit30) = panel->addRange(QStringLiteral("Şehir"), "Edit29", "Edit30", tablodan("SEHIR", "SEHIR"));
    std::tie(Edit31, Edit32) = panel->addRange(QStringLiteral("Durum"), "Edit31", "Edit32", okoddan("SIS_DRM"));
    Edit3 = panel->addCode(QStringLiteral("Cari Öz.Kod 1"), "Edit3", tablodan("OKOD", "OKOD", "falan='MOZELKOD1'"));
    Edit4 = panel->addCode(QStringLiteral("Cari Öz.Kod 2"), "Edit4", tablodan("OKOD", "OKOD", "falan='MOZELKOD2'"));
    Edit5 = panel->addCode(QStringLiteral("Cari Öz.Kod 3"), "Edit5", tablodan("OKOD", "OKOD", "falan='MOZELKOD3'"));
    Edit6 = panel->addCode(QStringLiteral("Ömürlü Mlz.Kod"), "Edit6", tablodan("OKOD", "OKOD", "falan='OMURKOD'"));
    nekipNo = panel->addCode(QStringLiteral("Ekip No"), "nekipNo", tablodan("EKIPM", "EKIPNO"));

    GroupBox1 = new QGroupBox(QStringLiteral("Ömürlü Malz.Liste Kontrol "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    btnBasla = new QToolButton(GroupBox1);
    btnBasla->setObjectName(QStringLiteral("btnBasla"));
    btnBasla->setText(QStringLiteral("Başla"));
    btnBasla->setMinimumWidth(90);
    auto* grup = new QHBoxLayout(GroupBox1);
    grup->addWidget(btnBasla);
    grup->addStretch(1);

    addBelowPanel(GroupBox1);
    body()->addStretch(1);
    resize(kGenislik, kYukseklik);

    connect(btnBasla, &QToolButton::clicked, this, guarded([this] { btnBaslaClick(); }));
}

Tfarz_omurlu_sor::~Tfarz_omurlu_sor() = default;

void Tfarz_omurlu_sor::mastershow()
{
    setListColour(*this);
    if (Tur == QLatin1String("L")) setWindowTitle(QStringLiteral("Ömürlü Malzeme Listesi"));
    else if (Tur == QLatin1String("I")) setWindowTitle(QStringLiteral("Ömürlü Malzeme İhtiyaç Listesi"));
    else setWindowTitle(QStringLiteral("Ömürlü Malzeme Kontrol Listesi"));
    const bool kontrol = Tur != QLatin1String("L") && Tur != QLatin1String("I");
    const QDate bugun = session().OturumTarihi.date();
    for (TaDateEdit* e : {eBakTar, eBakTar2}) {
        e->setDate(bugun);
        e->setEnabled(kontrol);
    }
    if (!EkipNo.trimmed().isEmpty()) nekipNo->setText(EkipNo);
}

OmurluSorguFiltre Tfarz_omurlu_sor::filtre() const
{
    OmurluSorguFiltre f;
    f.Tur = Tur;
    f.Kodu = {Edit1->text(), Edit2->text()};
    f.SonGidTar1 = eSonGidTar1->date();
    f.SonGidTar2 = eSonGidTar2->date();
    f.BakTar1 = eBakTar->date();
    f.BakTar2 = eBakTar2->date();
    f.MonTar1 = eMonTar1->date();
    f.MonTar2 = eMonTar2->date();
    f.UKodu = {Edit15->text(), Edit16->text()};
    f.Marka = {Edit17->text(), Edit18->text()};
    f.Mod = {Edit19->text(), Edit20->text()};
    f.Sistem = {Edit21->text(), Edit22->text()};
    f.ArzKod = {Edit23->text(), Edit24->text()};
    f.BolgeKod = {Edit25->text(), Edit26->text()};
    f.Semt = {Edit27->text(), Edit28->text()};
    f.Sehir = {Edit29->text(), Edit30->text()};
    f.Durum = {Edit31->text(), Edit32->text()};
    f.OzelKod1 = Edit3->text();
    f.OzelKod2 = Edit4->text();
    f.OzelKod3 = Edit5->text();
    f.OmurKod = Edit6->text();
    f.EkipNo = nekipNo->text();
    f.Oturum = session().OturumTarihi.date();
    return f;
}

void Tfarz_omurlu_sor::SorguAc()
{
    Database& db = dbDeri().connection();
    const OmurluSorgu s = omurluSorgusu(db, filtre());
    // The change-date fields left empty show the date the selection took.
    if (Tur == QLatin1String("K"))
        for (TaDateEdit* e : {eBakTar, eBakTar2})
            if (!e->date().isValid()) e->setDate(session().OturumTarihi.date());
    if (!qOtakip) qOtakip = std::make_shared<OmurluSonuc>(&db);
    qOtakip->ac(s);
}

void Tfarz_omurlu_sor::BitBtn1Click()
{
    SorguAc();
    arz_omurlu_listAc(this, Tur, qOtakip);
}

void Tfarz_omurlu_sor::BitBtn2Click()
{
    closeForm(*this);
}

void Tfarz_omurlu_sor::btnBaslaClick()
{
    if (u4Mesaj(QStringLiteral("Ömürlü malzeme dosyası yeniden hesaplanacaktır\r\nDevam edecek misiniz?"),
                QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    arz_omurluHesapla(QString(), QString());
}

Tfarz_omurlu_sor* arz_omurlu_sorAc(const QString& EkipNo, const QString& Tur)
{
    auto* f = openMdiForm<Tfarz_omurlu_sor>(nullptr);
    f->EkipNo = EkipNo;
    f->Tur = Tur;
    f->mastershow();
    ortala(*f);
    return f;
}

void declareArzOmurluSor()
{
    // The kind ("tur") of the lifetime list: "K" unless the menu code names another.
    const auto kind = [](const char* code, const char* module, const char* tur) {
        return opening(QLatin1String(code), QLatin1String(module), {{QStringLiteral("tur"), QLatin1String(tur)}});
    };
    declareMenuForm(QStringLiteral("Tfarz_omurlu_sor"),
                    {kind("021612", "M_SRV_OMURLU_K", "K"), kind("021613", "M_SRV_OMURLU_L", "L"),
                     kind("021614", "M_SRV_OMURLU_I", "I")},
                    [](const FormOptions& o) -> QWidget* {
                        return arz_omurlu_sorAc(QString(), o.ek.value(QStringLiteral("tur"), QStringLiteral("K")).toString());
                    });
}

} // namespace vx
