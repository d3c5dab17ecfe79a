/*
 * Lists order or quotation lines together with the stock balance and reserved quantity of their
 * items, then sorts, prints or exports the list. A filter becomes one parameterised statement; its
 * rows are kept in m_satirlar, and sirala orders them and reloads temp, which the grid, the report
 * and the export share. The layout and the print design decide which columns are read, so the
 * layout must be loaded before a listing runs. Source, kind and document number must likewise be
 * set before mastershow, which may list at once.
 */
#include "quotations/stokteklist.h"

#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/rowstore.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"
#include "framework/u4popup.h"
#include "framework/unboundedits.h"
#include "stock/stoksorguliste.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace vx {

namespace {

// Upper bound bound for KOD2 when only the first customer code is filled: "120" and a blank become
// KODU>="120" and KODU<= this row of Zs.
const QString kUstKod = QStringLiteral("ZZZZZZZZZZZZZZZ");

// The line table, its header table and the column that joins the two. The names go into the SQL as
// plain text, so they must stay fixed literals and never come from input.
struct Kaynaklar {
    QString satir, baslik, anahtar;
};

Kaynaklar kaynaklar(const QString& Kaynak)
{
    // The test is exact: a lower-case "t" or a blank source also falls through to the orders.
    if (Kaynak == QLatin1String("T")) return {QStringLiteral("TEKHAR"), QStringLiteral("TEKLIF"), QStringLiteral("FISNO")};
    return {QStringLiteral("SIPH"), QStringLiteral("SIPM"), QStringLiteral("SIPNO")};
}

// The columns of the three tables, each name once, with their dictionary types.
struct Sutun {
    // The alias must be one the statement defines: H for the lines, M for their header, S for the
    // stock card.
    QString takma, ad;
    QChar tip;
};

// Only the names in `alanlar` (upper case) when it is given.
QList<Sutun> sutunlar(Database& db, const Kaynaklar& k, const QStringList& alanlar)
{
    // The order of the tables decides which one supplies a shared name: lines first, then header,
    // then card. STOKKOD is therefore read as H.STOKKOD and stays filled when the item has no row
    // in STOK.
    QList<Sutun> out;
    QSet<QString> adlar;
    const std::pair<QString, QString> tablolar[] = {{k.satir, QStringLiteral("H")}, {k.baslik, QStringLiteral("M")},
                                                    {QStringLiteral("STOK"), QStringLiteral("S")}};
    for (const auto& [tablo, takma] : tablolar)
        for (const FieldDef& f : readTableDef(db, tablo).fields) {
            const QString ad = f.name.toUpper();
            if (adlar.contains(ad)) continue;
            adlar.insert(ad);
            // Names are compared in upper case, but the dictionary's own spelling is kept for
            // quoting in the statement.
            if (alanlar.isEmpty() || alanlar.contains(ad)) out << Sutun{takma, f.name, f.type()};
        }
    return out;
}

// The line's key and its document's: they are read whatever the layout shows.
QStringList anahtarlar(const Kaynaklar& k)
{
    // STOKKOD has to be among these because Data2Temp sorts by it, and sirala leaves the order
    // alone when the field is not in temp.
    return {k.satir == QLatin1String("TEKHAR") ? QStringLiteral("REFNO") : QStringLiteral("SIPHNO"), k.anahtar,
            QStringLiteral("STOKKOD"), QStringLiteral("TARIH")};
}

} // namespace

// Builds the statement from named subqueries: stoklar finds the distinct codes of the filtered
// lines, bakiye and rezerve reduce their tables to one row per code, and the final select joins
// those to the lines. Grouping before joining keeps a line from being repeated by its item's
// movements. The same condition stands in stoklar and in the final select, so a named parameter
// occurs twice in the text but once in params.
StokTeklistSorgusu stokTeklistSorgusu(Database& db, const StokTeklistFiltre& f)
{
    const Dialect& d = db.dialect();
    const Kaynaklar k = kaynaklar(f.Kaynak);
    StokTeklistSorgusu s;
    QString kosul = QStringLiteral(" WHERE H.FISTURU=:TUR");
    s.params.push_back({QStringLiteral("TUR"), f.Tur});
    // Zero or a negative number means no particular document. The other conditions still apply
    // beside the number, they are not replaced by it.
    if (f.BelgeNo > 0) {
        kosul += QStringLiteral(" AND H.") + k.anahtar + QStringLiteral("=:BELGENO");
        s.params.push_back({QStringLiteral("BELGENO"), f.BelgeNo});
    }
    if (f.Tarih1.isValid()) {
        kosul += QStringLiteral(" AND H.TARIH>=:TARIH1");
        s.params.push_back({QStringLiteral("TARIH1"), QDateTime(f.Tarih1, QTime(0, 0))});
    }
    if (f.Tarih2.isValid()) {
        // The upper date takes its whole day.
        kosul += QStringLiteral(" AND H.TARIH<:TARIH2");
        // An end date of 31 March becomes "before 1 April 00:00", so a line stamped 31 March 17:30
        // is still listed.
        s.params.push_back({QStringLiteral("TARIH2"), QDateTime(f.Tarih2.addDays(1), QTime(0, 0))});
    }
    // One filled code is enough to switch the range on. Lines without a header then drop out
    // despite the LEFT JOIN, since a comparison with a null KODU is not true.
    if (!f.Kod1.trimmed().isEmpty() || !f.Kod2.trimmed().isEmpty()) {
        kosul += QStringLiteral(" AND M.KODU>=:KOD1 AND M.KODU<=:KOD2");
        s.params.push_back({QStringLiteral("KOD1"), f.Kod1.trimmed()});
        s.params.push_back({QStringLiteral("KOD2"), f.Kod2.trimmed().isEmpty() ? kUstKod : f.Kod2.trimmed()});
    }
    const QString kaynak = QStringLiteral(" FROM ") + k.satir + QStringLiteral(" H LEFT JOIN ") + k.baslik
                           + QStringLiteral(" M ON M.") + k.anahtar + QStringLiteral("=H.") + k.anahtar;
    QStringList secim;
    // SorguAc creates temp's fields from the same sutunlar call, so both lists agree in names and
    // order. The list must not be empty, because the balance follows it after a comma.
    for (const Sutun& c : sutunlar(db, k, f.Alanlar)) secim << c.takma + u'.' + d.quoteIdent(c.ad);
    // The balances and reservations of the listed lines' stocks, one grouped pass each.
    QString bakiye;
    if (d.groupsExactFirst() && f.BelgeNo <= 0) {
        // A range lists many items: every movement is summed once by its exact code (a
        // cheap hash), and only those few sums meet the listed codes under the caseless
        // collation, whose hashing would be paid for each movement otherwise.
        const QString kod = d.exactText(QStringLiteral("X.STOKKOD"));
        // The sums are added up again per listed code because several exact spellings can meet one
        // code. With 10 in and 4 out under "abc" and 5 in under "ABC", the item gets 15-4=11. An
        // item with no movement has no row here, and the final select turns that into 0.
        bakiye = QStringLiteral("hareket AS (SELECT ") + kod
                 + QStringLiteral(" AS STOKKOD, SUM(CASE WHEN X.GC='G' THEN X.MIKTAR*X.BCARPAN END) AS GIREN, "
                                  "SUM(CASE WHEN X.GC='C' THEN X.MIKTAR*X.BCARPAN END) AS CIKAN FROM STOKHAR X GROUP BY ")
                 + kod
                 + QStringLiteral("), bakiye AS (SELECT k.STOKKOD, COALESCE(SUM(z.GIREN),0)-COALESCE(SUM(z.CIKAN),0) "
                                  "AS XSTOKBAKIYE FROM stoklar k JOIN hareket z ON ")
                 + d.caselessText(QStringLiteral("z.STOKKOD"))
                 + QStringLiteral("=k.STOKKOD GROUP BY k.STOKKOD), ");
    } else {
        // One document's few items, or an engine reading the pass through the index.
        bakiye = QStringLiteral("bakiye AS (SELECT X.STOKKOD, "
                                "COALESCE(SUM(CASE WHEN X.GC='G' THEN X.MIKTAR*X.BCARPAN END),0)"
                                "-COALESCE(SUM(CASE WHEN X.GC='C' THEN X.MIKTAR*X.BCARPAN END),0) AS XSTOKBAKIYE "
                                "FROM STOKHAR X WHERE X.STOKKOD IN (SELECT STOKKOD FROM stoklar) GROUP BY X.STOKKOD), ");
    }
    // stoklar comes first since the later subqueries read it. Reservations are taken from the
    // order lines even when quotations are listed: the undelivered part of reserved lines not
    // closed. A quantity of 10 with 4 delivered counts 6, and with a null delivery it counts the
    // full 10.
    s.sql = QStringLiteral("WITH stoklar AS (SELECT DISTINCT H.STOKKOD") + kaynak + kosul + QStringLiteral("), ")
            + bakiye
            + QStringLiteral("rezerve AS (SELECT Y.STOKKOD, SUM(Y.MIKTAR-COALESCE(Y.TESLIMEDILEN,0)) AS XREZERVE "
                             "FROM SIPH Y WHERE Y.STOKKOD IN (SELECT STOKKOD FROM stoklar) AND Y.REZERVE='E' AND "
                             "Y.KAPALI<>'E' GROUP BY Y.STOKKOD) SELECT ")
            + secim.join(u',')
            + QStringLiteral(", COALESCE(b.XSTOKBAKIYE,0) AS XSTOKBAKIYE, COALESCE(r.XREZERVE,0) AS XREZERVE") + kaynak
            + QStringLiteral(" LEFT JOIN STOK S ON S.STOKKOD=H.STOKKOD LEFT JOIN bakiye b ON b.STOKKOD=H.STOKKOD "
                             "LEFT JOIN rezerve r ON r.STOKKOD=H.STOKKOD")
            + kosul + QStringLiteral(" ORDER BY H.STOKKOD, H.TARIH");
    return s;
}

// Only builds the pages and buttons. Layout and rows wait for mastershow, because the source, kind
// and document number are assigned after construction.
Tfstokteklist::Tfstokteklist(QWidget* parent)
    : ReportForm("fstokteklist", QStringLiteral("Stok Karşılaştırma Raporu"), Shape::Flush, parent)
{
    setListColour(*this);
    // The pages are tabs of the form's own, one shown at a time.
    setToolBar({ReportButton::liste("tbListe").runs([this] { tbListeClick(); }).into(&tbListe),
                ReportButton::rapor("tbRapor1").runs([this] { tbRapor1Click(); }).into(&tbRapor1),
                ReportButton::excel("tbRapor2", QStringLiteral("Excel")).runs([this] { tbRapor2Click(); })
                    .into(&tbRapor2),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { tbCikisClick(); }).into(&tbCikis)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsSorgu = new QWidget;
    tsSorgu->setObjectName(QStringLiteral("tsSorgu"));
    auto* panel = new QueryPanel(tsSorgu);
    const auto kodlar = panel->addRange(QStringLiteral("Müşteri Kodu"), "edtKod1", "edtKod2",
                                        {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    edtKod1 = kodlar.first;
    edtKod2 = kodlar.second;
    const auto tarihler = panel->addDates(QStringLiteral("Tarih"), "edtTarih1", "edtTarih2");
    edtTarih1 = tarihler.first;
    edtTarih2 = tarihler.second;
    auto* sl = new QVBoxLayout(tsSorgu);
    sl->addWidget(panel);
    sl->addStretch();

    tsListe = new QWidget;
    tsListe->setObjectName(QStringLiteral("tsListe"));
    cxGrid1 = new DataGrid(tsListe);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditable(false);
    lblKayitSayisi = new QLabel(tsListe);
    lblKayitSayisi->setObjectName(QStringLiteral("lblKayitSayisi"));
    indfields = new QComboBox(tsListe);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->setMinimumWidth(180);
    auto* ust = new QHBoxLayout;
    ust->addWidget(new QLabel(QStringLiteral("İndex"), tsListe));
    ust->addWidget(indfields);
    ust->addStretch();
    ust->addWidget(lblKayitSayisi);
    auto* ll = new QVBoxLayout(tsListe);
    ll->addLayout(ust);
    ll->addWidget(cxGrid1, 1);

    PageControl1->addTab(tsSorgu, QStringLiteral("Sorgu"));
    PageControl1->addTab(tsListe, QStringLiteral("Liste"));
    body()->addWidget(PageControl1, 1);

    // activated fires on the user's choice only, so refilling the box in indexkey_al does not
    // reorder the grid.
    connect(indfields, &QComboBox::activated, this, guarded([this](int i) { indfieldsSelect(i); }));
}

Tfstokteklist::~Tfstokteklist()
{
    // The grid is a child widget and is deleted by the base destructor, after temp is gone, so it
    // has to let go of the dataset here.
    cxGrid1->setDataSet(nullptr);
}

bool Tfstokteklist::listede() const
{
    return PageControl1->currentWidget() == tsListe;
}

// Keeps the page and the buttons in step: listing works from the query page, printing and
// exporting from the list. The caption of tbCikis follows the same state that tbCikisClick tests
// through listede().
void Tfstokteklist::sayfalar(bool liste)
{
    PageControl1->setTabVisible(PageControl1->indexOf(tsSorgu), !liste);
    PageControl1->setTabVisible(PageControl1->indexOf(tsListe), liste);
    PageControl1->setCurrentWidget(liste ? tsListe : tsSorgu);
    tbRapor1->setEnabled(liste);
    tbRapor2->setEnabled(liste);
    tbListe->setEnabled(!liste);
    tbCikis->setText(liste ? QStringLiteral("Geri") : QStringLiteral("Çıkış"));
    u4ResimYukle(liste ? 34 : 0, tbCikis);
}

// Expects Kaynak, Tur and BelgeNo to be set. The layout is loaded before the possible listing at
// the end, since okunanAlanlar takes the columns to read from m_sekil.
void Tfstokteklist::mastershow()
{
    u4FormDiziEkle(&Tfstokteklist::staticMetaObject);
    sayfalar(false);
    QString baslik, sahalar;
    m_sekil = GridDef{};
    u4cxListeSahaYapBag(&m_sekil, nullptr, QStringLiteral("L_STOKTEKLIST"), baslik, sahalar, dbDeri().connection());
    cxGrid1->setGridDef(m_sekil);
    if (BelgeNo > 0) tbListeClick();
}

// Runs the query with the current fields and rebuilds temp from nothing, because the set of
// columns can differ from one listing to the next.
void Tfstokteklist::SorguAc()
{
    Database& db = dbDeri().connection();
    StokTeklistFiltre f;
    f.Kaynak = Kaynak;
    f.Tur = Tur;
    f.BelgeNo = BelgeNo;
    f.Tarih1 = edtTarih1->date();
    f.Tarih2 = edtTarih2->date();
    f.Kod1 = edtKod1->text();
    f.Kod2 = edtKod2->text();
    f.Alanlar = okunanAlanlar();
    const StokTeklistSorgusu s = stokTeklistSorgusu(db, f);
    // The grid is detached while fields and rows are torn down beneath it; Data2Temp attaches it
    // again once the new rows are in.
    cxGrid1->setDataSet(nullptr);
    temp.Close();
    temp.clearRows();
    temp.clearFields();
    // The dictionary's types, so dates read as dates on every engine.
    for (const Sutun& c : sutunlar(db, kaynaklar(Kaynak), f.Alanlar))
        temp.addField(c.ad.toUpper(), c.tip.isNull() ? QChar(u'V') : c.tip);
    // The two computed columns are in no dictionary table, so they are added by hand, in the order
    // in which the select ends.
    temp.addField(QStringLiteral("XSTOKBAKIYE"), u'F');
    temp.addField(QStringLiteral("XREZERVE"), u'F');
    Query q(db, s.sql);
    q.setStreaming(true);
    q.bind(s.params);
    q.exec();
    Data2Temp(q);
}

// Collects the names worth reading, so that wide tables are not fetched whole. It may gather too
// many: sutunlar ignores names that are no column of the three tables. The keys keep the result
// from being empty, which sutunlar would take as a request for all columns.
QStringList Tfstokteklist::okunanAlanlar() const
{
    QSet<QString> adlar;
    for (const QString& a : anahtarlar(kaynaklar(Kaynak))) adlar.insert(a);
    for (const GridColumnDef& c : m_sekil.columns) adlar.insert(c.fieldName.toUpper());
    // Every name the print design mentions: its fields, texts and conditions.
    static const QRegularExpression ad(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    // Takes whatever looks like an identifier. A text such as [TARIH] - Toplam yields TARIH and
    // TOPLAM, and a word that is no column does no harm.
    const auto ekle = [&](const QString& metin) {
        for (auto it = ad.globalMatch(metin); it.hasNext();) adlar.insert(it.next().captured().toUpper());
    };
    const RaporDizayni dizayn = raporDizayniOku(dbDeri().connection(), QStringLiteral("R_STOKTEKLIF_KARSILASTIR"));
    for (const RaporBant& b : dizayn.Bantlar) {
        for (const QString& m : {b.Kosul, b.SatirKosulu, b.Suzgec}) ekle(m);
        for (const RaporNesne& n : b.Nesneler)
            for (const QString& m : {n.Alan, n.Metin, n.Kosul}) ekle(m);
    }
    return QStringList(adlar.begin(), adlar.end());
}

void Tfstokteklist::Data2Temp(Query& q)
{
    // The values as the engine gives them: temp brings them to their fields' types when
    // they are read.
    const QList<DataSet::Row> satirlar = RowReader(temp, q).readAll(q);
    // This list is the lasting copy of the rows; sirala reorders it and fills temp from it, so a
    // new sort needs no new query.
    m_satirlar.assign(satirlar.begin(), satirlar.end());
    // The statement orders by stock code already; the sort below only mends what the
    // engine's collation orders otherwise.
    sirala(QStringLiteral("STOKKOD"));
    cxGrid1->setDataSet(&temp);
}

// Sorts m_satirlar by one field and reloads temp. The reload runs even when the field is unknown
// or there are fewer than two rows, because Data2Temp relies on this method to fill temp.
void Tfstokteklist::sirala(const QString& Alan)
{
    const Field* f = temp.FindField(Alan);
    if (f && m_satirlar.size() > 1) {
        const int c = f->index();
        const bool metin = f->isText();
        // The sort keys in the field's type (SQLite gives dates as text).
        std::vector<QVariant> anahtar;
        anahtar.reserve(m_satirlar.size());
        // Keys are prepared once per row, so the comparisons need not convert values again and
        // again.
        for (const DataSet::Row& r : m_satirlar) anahtar.push_back(metin ? r[c] : f->normalize(r[c]));
        std::vector<int> sira(m_satirlar.size());
        // Row numbers are sorted instead of the rows. Keys c, a, b turn 0, 1, 2 into 1, 2, 0,
        // which is the order in which the rows are then picked.
        for (int i = 0; i < int(sira.size()); ++i) sira[i] = i;
        const auto once = [&anahtar, metin](int a, int b) {
            const QVariant &x = anahtar[a], &y = anahtar[b];
            // Nulls come first, and two nulls count as equal. Answering true for both would break
            // the strict ordering that the standard sort requires.
            if (x.isNull() || y.isNull()) return x.isNull() && !y.isNull();
            if (metin) return QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive) < 0;
            return QVariant::compare(x, y) == QPartialOrdering::Less;
        };
        if (!std::is_sorted(sira.begin(), sira.end(), once)) {
            // Stable, so rows with equal keys keep their former order: a sort by stock code leaves
            // the statement's date order within a code intact.
            std::stable_sort(sira.begin(), sira.end(), once);
            std::vector<DataSet::Row> sirali;
            sirali.reserve(sira.size());
            // A row number occurs once in sira, so no row is moved out twice. The emptied list is
            // replaced right after the loop.
            for (int i : sira) sirali.push_back(std::move(m_satirlar[i]));
            m_satirlar = std::move(sirali);
        }
    }
    // The rows share their values with the list kept here: nothing is copied.
    temp.DisableControls();
    temp.Close();
    temp.clearRows();
    for (const DataSet::Row& r : m_satirlar) temp.appendRow(r);
    temp.Open();
    temp.EnableControls();
    // The reload loses the former current row, so the cursor goes to the top.
    temp.First();
}

// The box shows captions but carries field names as item data, which indfieldsSelect uses for its
// lookup. It is refilled after a listing and not after a column move, so positions in the box and
// in the grid may differ.
void Tfstokteklist::indexkey_al()
{
    indfields->clear();
    for (const GridColumnDef& c : cxGrid1->gridDef().columns) indfields->addItem(c.caption, c.fieldName);
    indfields->setCurrentIndex(-1);
}

void Tfstokteklist::tbListeClick()
{
    sayfalar(true);
    SorguAc();
    indexkey_al();
    lblKayitSayisi->setText(QStringLiteral("Kayıt Sayısı: ") + QString::number(temp.RecordCount()));
    cxGrid1->setFocus();
}

// Leaves in two steps: from the list back to the query page, and from there out of the form.
// Source and kind stay as they were for the next listing.
void Tfstokteklist::tbCikisClick()
{
    if (!listede()) {
        close();
        return;
    }
    sayfalar(false);
    // The next listing takes the query fields alone.
    BelgeNo = 0;
}

// The first column is both the sort and the group of the report. With no columns the name is
// empty, and sirala then only reloads the rows.
QString Tfstokteklist::ilkAlan() const
{
    const QList<GridColumnDef>& c = cxGrid1->gridDef().columns;
    return c.isEmpty() ? QString() : c.first().fieldName;
}

// Brings the chosen column to the front and sorts by it: choosing C from A, B, C gives C, A, B.
// Only the grid's definition changes; m_sekil keeps the loaded order.
void Tfstokteklist::indfieldsSelect(int Index)
{
    const QString alan = indfields->itemData(Index).toString();
    GridDef sekil = cxGrid1->gridDef();
    int i = -1;
    for (int k = 0; k < sekil.columns.size(); ++k)
        if (sekil.columns[k].fieldName == alan) i = k;
    // Also ends here when the index has no item, as its empty field name matches no column.
    if (i < 0) return;
    sekil.columns.move(i, 0);
    cxGrid1->setGridDef(sekil);
    // The first column takes the theme's index colour.
    cxGrid1->model()->setSortColumn(0);
    sirala(alan);
}

void Tfstokteklist::tbRapor1Click()
{
    // Sorted by the first column.
    const QString alan = ilkAlan();
    // A fresh listing is ordered by stock code, whatever column stands first. Without this sort,
    // equal group values could lie apart and print as several groups. The grid shows the new order
    // too, since it reads the same temp.
    sirala(alan);
    Database& db = dbDeri().connection();
    RaporDizayni dizayn = raporDizayniOku(db, QStringLiteral("R_STOKTEKLIF_KARSILASTIR"));
    // Grouped by the first column.
    if (RaporBant* g = dizayn.bant(QStringLiteral("GroupHeader1"))) {
        // Changes only the copy read for this print. The band's condition and its "grup" object
        // must name the same field, or the heading would not match the group.
        g->Kosul = alan;
        for (RaporNesne& n : g->Nesneler)
            if (n.Ad == QLatin1String("grup")) n.Alan = alan;
    }
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("stokteklif_karsilastir");
    r.DizaynKodu = QStringLiteral("R_STOKTEKLIF_KARSILASTIR");
    // With no bands read, Dizayn stays unset and the request carries just the report name and
    // design code.
    if (!dizayn.Bantlar.isEmpty()) r.Dizayn = dizayn;
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &temp}};
    const auto tarih = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    // The field name serves as heading unless a grid column supplies its caption.
    QString grupBaslik = alan;
    for (const GridColumnDef& c : cxGrid1->gridDef().columns)
        if (c.fieldName == alan) grupBaslik = c.caption;
    r.Parametreler = {{QStringLiteral("BASTAR"), tarih(edtTarih1->date())},
                      {QStringLiteral("BITTAR"), tarih(edtTarih2->date())},
                      {QStringLiteral("FIRMAAD"), u4ServisAlanOku(QStringLiteral("FIRMAADI"))},
                      {QStringLiteral("GRUP"), grupBaslik}};
    r.Owner = this;
    temp.First();
    raporYazdirSeam()(r);
}

// Stops before the export when the permission check fails. The export gets temp itself, so its
// rows are in the order last set by sirala.
void Tfstokteklist::tbRapor2Click()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().ExcelAktar(&temp, cxGrid1);
}

// mastershow has to come last: with a document number above zero it lists immediately, using the
// three values assigned here.
Tfstokteklist* stokteklistAc(const QString& Kaynak, const QString& Tur, double BelgeNo)
{
    auto* f = new Tfstokteklist;
    f->Kaynak = Kaynak;
    f->Tur = Tur;
    f->BelgeNo = BelgeNo;
    f->resize(900, 560);
    stokRaporuGoster(*f);
    f->mastershow();
    return f;
}

// A menu entry without "Kaynak" yields an empty source, which kaynaklar resolves to the orders.
void declareStokteklist()
{
    // "Kaynak" the source ("T" quotations, any other orders), tur the document kind, no the one
    // document to list (0 opens the query page).
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfstokteklist")}, [](const FormOptions& o) -> QWidget* {
                                 return stokteklistAc(o.ek.value(QStringLiteral("Kaynak")).toString(), o.tur, o.no);
                             }});
}

} // namespace vx
