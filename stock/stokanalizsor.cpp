/*
 * Turns the filters typed into a query window into one SQL statement over stock movement lines and
 * opens its rows in an analysis cube. A run starts in ToolButton3Click: suzgec reads the editors
 * into a plain filter struct, stokAnalizSorgusu builds the text and bound values from it, and the
 * opened dataset goes to the cube. The field table ties the two ends together, since its names
 * must match the column names the statement produces. The form owns the dataset of its last run
 * and replaces it on the next one.
 */
#include "stock/stokanalizsor.h"

#include "core/cubeseam.h"
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "framework/dblookupedit.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"
#include "stock/stoksorguliste.h"

#include <tuple>

namespace vx {

// Each name must be a column of the statement in stokAnalizSorgusu. Role 2 also decides which
// fields ToolButton3Click declares as numbers, so a new amount needs its row here and its alias
// there.
const StokAnalizAlani kStokAnalizAlanlari[13] = {
    {"KODU", "M.Kodu", 1, 2, 0},           {"FIRMA", "Firma", 1, 2, 0},
    {"STOKKOD", "Stok Kod", 1, 0, 0},      {"GMIKTAR", "Gir.Miktar", 2, 0, 1},
    {"CMIKTAR", "Çık.Miktar", 2, 0, 1},    {"GTUTAR", "Gir.Tutar", 2, 0, 1},
    {"CTUTAR", "Çık.Tutar", 2, 0, 1},      {"GINDIRIM", "Top.Gir.İsk", 2, 0, 1},
    {"CINDIRIM", "Top.Çık.İsk", 2, 0, 1},  {"GKDV", "Kdvli Gir.Tut", 2, 0, 1},
    {"CKDV", "Kdvli Çık.Tut", 2, 0, 1},    {"FISTURU", "Fiş Türü", 1, 2, 0},
    {"FOZELKOD", "Fat.Ö.Kod", 1, 2, 0}};

namespace {

const QString kAcikUst = QStringLiteral("ZZZZZZZZZZZZZZZ");

bool dolu(const QString& s)
{
    return !s.trimmed().isEmpty();
}

// The condition is skipped when both ends are blank. With ad "SKOD", from "A100" and a blank end
// it becomes H.STOKKOD BETWEEN :SKODA AND :SKODB, bound to "A100" and kAcikUst. Each call needs
// its own ad, or two ranges would share parameter names.
void aralik(QueryFilter& f, const QString& kolon, const QString& ad, const QString& bas, const QString& bit)
{
    if (!dolu(bas) && !dolu(bit)) return;
    f.add(kolon + QStringLiteral(" BETWEEN :%1A AND :%1B").arg(ad),
          {{ad + u'A', bas}, {ad + u'B', dolu(bit) ? bit : kAcikUst}});
}

} // namespace

bool StokAnalizSuzgeci::cariSuzgeci() const
{
    return dolu(cari1) || dolu(cari2) || dolu(cariOzel1) || dolu(cariOzel2) || dolu(cariOzel3);
}

// Text and values grow side by side. The WHERE clause already holds the invoice type condition, so
// the collected filters are appended to it as further conditions.
StockReportSql stokAnalizSorgusu(const StokAnalizSuzgeci& s)
{
    // gc serves as the parameter name, and the list at the end binds the same letter to it. A line
    // with GC "G", MIKTAR 5 and BCARPAN 12 gives GMIKTAR 60 and CMIKTAR 0.
    const auto yon = [](const char* gc, const QString& deger) {
        return QStringLiteral("CASE WHEN H.GC = :%1 THEN %2 ELSE 0 END").arg(QLatin1String(gc), deger);
    };
    // An amount of 1000 with discount 100 and VAT 18 gives 900 * 1.18 = 1062. COALESCE keeps a
    // null discount or rate from turning the whole result null, and the decimal 100.00 keeps an
    // integer rate from being cut to 0 by integer division.
    const QString kdvli = QStringLiteral("(COALESCE(H.TUTARTL, 0) - COALESCE(H.INDIRIM, 0)) * (1 + COALESCE(H.KDV, 0) / 100.00)");
    QString sql = QStringLiteral("SELECT H.STOKKOD, H.TARIH, H.FISTURU, H.GC, H.KULLANICI, H.KDV, H.FOZELKOD, H.KODU, K.FIRMA");
    const struct {
        const char* ad;
        QString deger;
    } tutarlar[] = {{"MIKTAR", QStringLiteral("H.MIKTAR * H.BCARPAN")},
                    {"TUTAR", QStringLiteral("H.TUTARTL")},
                    {"INDIRIM", QStringLiteral("H.INDIRIM")},
                    {"KDV", kdvli}};
    // The aliases are the prefix G or C plus the name, such as GMIKTAR and CKDV, as
    // kStokAnalizAlanlari expects them.
    for (const auto& t : tutarlar) {
        sql += QStringLiteral(", ") + yon("G", t.deger) + QStringLiteral(" AS G") + QLatin1String(t.ad);
        sql += QStringLiteral(", ") + yon("C", t.deger) + QStringLiteral(" AS C") + QLatin1String(t.ad);
    }
    sql += QStringLiteral(" FROM STOKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD ");
    // With the left join a line whose KODU has no card stays in the result with a null FIRMA.
    sql += s.cariSuzgeci() ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN");
    sql += QStringLiteral(" KART K ON K.KODU = H.KODU WHERE H.FISTURU IN (:SATIS, :ALIS)");

    QueryFilter f;
    // Without a depot the lines are limited to those whose DEPOKODK is null or empty; a typed
    // depot replaces that condition with one on DEPOKOD.
    if (dolu(s.depo)) f.add(QStringLiteral("H.DEPOKOD = :DEPOKOD"), {{QStringLiteral("DEPOKOD"), s.depo}});
    else f.add(QStringLiteral("COALESCE(H.DEPOKODK, '') = ''"));
    f.equals(QStringLiteral("H.RAFKODU"), QStringLiteral("RAFKODU"), s.raf);
    aralik(f, QStringLiteral("H.STOKKOD"), QStringLiteral("SKOD"), s.stokKod1, s.stokKod2);
    if (s.tarih1.isValid() || s.tarih2.isValid()) {
        const QDate bos(1899, 12, 30);
        const QDate a = s.tarih1.isValid() ? s.tarih1 : bos, b = s.tarih2.isValid() ? s.tarih2 : bos;
        // The upper bound is the midnight after the to-date and is excluded, so a line at any hour
        // of the last day counts. 01.03.2024 to 31.03.2024 becomes TARIH >= 01.03.2024 00:00 and
        // TARIH < 01.04.2024 00:00.
        f.add(QStringLiteral("H.TARIH >= :TARIH1 AND H.TARIH < :TARIH2"),
              {{QStringLiteral("TARIH1"), QDateTime(a, QTime(0, 0))}, {QStringLiteral("TARIH2"), QDateTime(b.addDays(1), QTime(0, 0))}});
    }
    aralik(f, QStringLiteral("S.OK1"), QStringLiteral("OK1"), s.ok1a, s.ok1b);
    aralik(f, QStringLiteral("S.OK2"), QStringLiteral("OK2"), s.ok2a, s.ok2b);
    aralik(f, QStringLiteral("H.OZELKOD"), QStringLiteral("HOZ"), s.harOzel1, s.harOzel2);
    aralik(f, QStringLiteral("S.SGRUP1"), QStringLiteral("SGR"), s.grup1, s.grup2);
    aralik(f, QStringLiteral("H.ADRESKOD"), QStringLiteral("ADR"), s.sevk1, s.sevk2);
    f.equals(QStringLiteral("S.STOKTIPI"), QStringLiteral("STOKTIPI"), s.kartTipi);
    f.equals(QStringLiteral("H.DOVKOD"), QStringLiteral("DOVKOD"), s.doviz);
    aralik(f, QStringLiteral("H.KODU"), QStringLiteral("KOD"), s.cari1, s.cari2);
    f.equals(QStringLiteral("K.OZELKOD1"), QStringLiteral("COZ1"), s.cariOzel1);
    f.equals(QStringLiteral("K.OZELKOD2"), QStringLiteral("COZ2"), s.cariOzel2);
    f.equals(QStringLiteral("K.OZELKOD3"), QStringLiteral("COZ3"), s.cariOzel3);
    sql += f.sql + QStringLiteral(" ORDER BY H.STOKKOD");
    // These four names are taken by the fixed part of the statement; a filter must not reuse them,
    // because its values join the same list.
    Params p{{QStringLiteral("G"), QStringLiteral("G")},
             {QStringLiteral("C"), QStringLiteral("C")},
             {QStringLiteral("SATIS"), QStringLiteral("Satış")},
             {QStringLiteral("ALIS"), QStringLiteral("Alış")}};
    p.insert(p.end(), f.params.begin(), f.params.end());
    return {sql, p};
}

// The editor pointers have no value until this constructor sets them, and suzgec reads them all. A
// new filter needs an editor here, a member in StokAnalizSuzgeci, a line in suzgec and a condition
// in stokAnalizSorgusu.
TfstokAnalizSor::TfstokAnalizSor(QWidget* parent) : StockQueryForm("fstokAnalizSor", QStringLiteral("Stok Hareket Analiz"), parent)
{
    const auto okod = stokOzelKodArama;
    const QueryLookup stok{.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")};
    edDepo = panel->addCode(QStringLiteral("Depo Kodu"), "edDepo", {.table = QStringLiteral("DEPO"), .key = QStringLiteral("DEPOKOD")});
    edRaf = panel->addCode(QStringLiteral("Raf Kodu"), "edRaf", {.table = QStringLiteral("STOKRAF"), .key = QStringLiteral("RAFKODU")});
    std::tie(edStok1, edStok2) = panel->addRange(QStringLiteral("Stok Kodu"), "edStok1", "edStok2", stok);
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    std::tie(edOk1a, edOk1b) = panel->addRange(QStringLiteral("Stok Özel Kod 1"), "edOk1a", "edOk1b", okod("STOK"));
    std::tie(edOk2a, edOk2b) = panel->addRange(QStringLiteral("Stok Özel Kod 2"), "edOk2a", "edOk2b", okod("STOK2"));
    std::tie(edHar1, edHar2) = panel->addRange(QStringLiteral("Stok H. Özel Kod"), "edHar1", "edHar2", okod("STHAR"));
    std::tie(edGrup1, edGrup2) = panel->addRange(QStringLiteral("Stok Grup"), "edGrup1", "edGrup2", okod("SGRUP"));
    std::tie(edSevk1, edSevk2) = panel->addRange(QStringLiteral("Sevk Yeri"), "edSevk1", "edSevk2",
                                                 {.table = QStringLiteral("KARTADRES"), .key = QStringLiteral("ADRESKOD")});
    edKartTipi = panel->addCode(QStringLiteral("Kart Tipi"), "edKartTipi", okod("STK_KTIPI"));
    edDoviz = panel->addCode(QStringLiteral("Döv.Kodu"), "edDoviz", {.table = QStringLiteral("DOVIZ"), .key = QStringLiteral("DOVKOD")});
    std::tie(edCari1, edCari2) = panel->addRange(QStringLiteral("Cari Kodu"), "edCari1", "edCari2",
                                                 {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    edCariOz1 = panel->addCode(QStringLiteral("Cari Öz.Kod 1"), "edCariOz1", okod("MOZELKOD1"));
    edCariOz2 = panel->addCode(QStringLiteral("Cari Öz.Kod 2"), "edCariOz2", okod("MOZELKOD2"));
    edCariOz3 = panel->addCode(QStringLiteral("Cari Öz.Kod 3"), "edCariOz3", okod("MOZELKOD3"));
    resize(620, 600);
}

TfstokAnalizSor::~TfstokAnalizSor() = default;

void TfstokAnalizSor::MasterShow()
{
    setListColour(*this);
}

// Only the depot is trimmed; the other texts go on as typed.
StokAnalizSuzgeci TfstokAnalizSor::suzgec() const
{
    StokAnalizSuzgeci s;
    s.depo = edDepo->text().trimmed();
    s.raf = edRaf->text();
    s.stokKod1 = edStok1->text();
    s.stokKod2 = edStok2->text();
    s.ok1a = edOk1a->text();
    s.ok1b = edOk1b->text();
    s.ok2a = edOk2a->text();
    s.ok2b = edOk2b->text();
    s.harOzel1 = edHar1->text();
    s.harOzel2 = edHar2->text();
    s.grup1 = edGrup1->text();
    s.grup2 = edGrup2->text();
    s.sevk1 = edSevk1->text();
    s.sevk2 = edSevk2->text();
    s.kartTipi = edKartTipi->text();
    s.doviz = edDoviz->text();
    s.cari1 = edCari1->text();
    s.cari2 = edCari2->text();
    s.cariOzel1 = edCariOz1->text();
    s.cariOzel2 = edCariOz2->text();
    s.cariOzel3 = edCariOz3->text();
    s.tarih1 = edTarih1->date();
    s.tarih2 = edTarih2->date();
    return s;
}

void TfstokAnalizSor::ToolButton3Click()
{
    const StockReportSql q = stokAnalizSorgusu(suzgec());
    // The viewer of the last run keeps its own copy of the rows.
    auto sorgu = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    sorgu->Parameters = q.params;
    // The number fields are declared before Open, so the calculated columns don't depend on the
    // type the engine reports for them.
    for (const StokAnalizAlani& a : kStokAnalizAlanlari)
        if (a.rol == 2) sorgu->addField(QLatin1String(a.alan), u'F');
    sorgu->Open();
    // The earlier dataset is released only after the new one has opened; if Open throws, m_sorgu
    // still holds the earlier rows.
    m_sorgu = std::move(sorgu);
    QStringList alanlar, basliklar;
    QList<TDimSumType> roller;
    QList<TDimGroup> yerler;
    QList<TFunctionTipleri> ozetler;
    // The five lists run in parallel: position n in each describes the same field. The table's
    // plain integers are cast to the cube's enums here, so they must be valid values of them.
    for (const StokAnalizAlani& a : kStokAnalizAlanlari) {
        alanlar << QLatin1String(a.alan);
        basliklar << QString::fromUtf8(a.baslik);
        roller << TDimSumType(a.rol);
        yerler << TDimGroup(a.yer);
        ozetler << TFunctionTipleri(a.ozet);
    }
    cubeAnalizAcSeam()(m_sorgu.get(), windowTitle(), alanlar, basliklar, roller, yerler, ozetler, this);
}

TfstokAnalizSor* stokAnalizSorAc()
{
    auto* f = new TfstokAnalizSor;
    f->MasterShow();
    showStockQueryForm(*f);
    return f;
}

} // namespace vx
