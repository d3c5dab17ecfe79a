// The service slip's lines: used materials, suggested materials and operations, kept in
// memory tables while the slip is on screen and written as a whole inside the slip's save.
#include "service/arz_b.h"

#include "core/formoptions.h"
#include "core/db/database.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/satiryaz.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4fiyat.h"
#include "core/u4kur.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"
#include "framework/ilksutun.h"
#include "framework/u4listac.h"
#include "service/bellektablosu.h"
#include "service/serviceseams.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

namespace vx {

namespace {

constexpr int kAltYukseklik = 210; // the material pages under "Bilgi"

const QString kSTOKKOD = QStringLiteral("STOKKOD");
const QString kKDVDAH = QStringLiteral("KDVDAH");
const QString kFIYAT = QStringLiteral("FIYAT");
const QString kDOVKOD = QStringLiteral("DOVKOD");
const QString kDOVKUR = QStringLiteral("DOVKUR");

// Columns whose exit recomputes the slip's totals.
const QStringList& toplamSutunlari()
{
    // Kept in capitals, because grdColExit looks the column up after toUpper.
    static const QStringList s{"MIKTAR", "FIYAT", "KDV", "DOVKUR", "DOVKOD", "ISKONTO", "ISKONTO2", "ISKONTO3"};
    return s;
}

// What the totals routine writes into a line besides the table's own columns; in memory only.
const char* const kHesapAlanlari[] = {"NETTUTAR", "NETFIYAT", "NETTUTARD", "NETFIYATD", "INDIRIMD"};

QString metin(const DataSet& d, const QString& alan)
{
    const Field* f = d.Active() ? d.FindField(alan) : nullptr;
    return f ? f->asString() : QString();
}

double sayi(const DataSet& d, const QString& alan)
{
    // A closed table, an unknown field and a null value read as 0, so the price rules can ask for
    // a column without testing for it first.
    const Field* f = d.Active() ? d.FindField(alan) : nullptr;
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// Start and end times typed as "hh:mm".
class SaatSutunu : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        // The mask fixes the colon and takes digits in the four places; a place not yet filled
        // shows as an underscore.
        e->setInputMask(QStringLiteral("99:99;_"));
        return e;
    }
};

// The rows of a memory table as they stand, every field, to put back after a failed save.
std::vector<DataSet::Row> satirKopyasi(const DataSet& d)
{
    // Fields that are not data, such as the lookups, are skipped. Their cells stay empty in the
    // copy, and stokqryupd is run after the rows are put back.
    std::vector<DataSet::Row> out;
    out.reserve(size_t(d.RecordCount()));
    for (int r = 0; r < d.RecordCount(); ++r) {
        DataSet::Row row(d.fieldCount());
        for (int i = 0; i < d.fieldCount(); ++i)
            if (d.field(i).isData()) row[i] = d.rowValue(r, i);
        out.push_back(std::move(row));
    }
    return out;
}

// Puts back the rows satirKopyasi took. A line still in edit is cancelled first, since the rows
// under it are about to be cleared.
void satirlariGeriKoy(DataSet& d, const std::vector<DataSet::Row>& rows, int recNo)
{
    KontrollerKapali kapali(d);
    if (duzenleniyor(d)) d.Cancel();
    d.clearRows();
    for (const DataSet::Row& r : rows) d.appendRow(r);
    d.First();
    // The table may hold fewer rows than the old position asks for: position 5 with 3 rows goes to
    // row 3. Position 1 needs no move after First.
    if (recNo > 1) d.setRecNo(std::min(recNo, d.RecordCount()));
}

} // namespace

// --- Pages and tables -------------------------------------------------------------------

static QString tabloAdi(const Tfarz_b& f, const DataSet& d)
{
    // The table is told by the address of the data set, so callers must pass the form's own
    // members and not copies. Whatever is not one of the two material tables counts as ARZ_ISLEM.
    if (&d == &f.stokhar) return QStringLiteral("STOKHAR_ARZ");
    if (&d == &f.stokhararzo) return QStringLiteral("STOKHAR_ARZO");
    return QStringLiteral("ARZ_ISLEM");
}

// Builds the three line grids and their wiring without data; satirTablolariniKur binds the tables
// to them, so it has to run after this. The two material grids share a new tab control in a panel
// of its own, while the operations grid goes onto the tsIslemler page, which must already exist.
void Tfarz_b::satirSayfalariniKur()
{
    // A grid with its "Satır iptal" button on the right.
    auto sayfa = [this](QWidget* page, const char* gridName, const char* buttonName, DataGrid*& grid,
                        QToolButton*& button) {
        auto* l = new QHBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
        grid = new DataGrid(page);
        grid->setObjectName(QLatin1String(gridName));
        l->addWidget(grid, 1);
        auto* col = new QVBoxLayout;
        button = new QToolButton(page);
        button->setObjectName(QLatin1String(buttonName));
        button->setText(QStringLiteral("Satır iptal"));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // At the foot: the entry panel's menu button stands in the top right corner.
        col->addStretch(1);
        col->addWidget(button);
        l->addLayout(col);
        // Key presses in the view go through eventFilter, which is where Ctrl+Delete is caught.
        grid->view()->installEventFilter(this);
    };
    auto* alt = new QWidget(pnlArzGirisZemin);
    alt->setObjectName(QStringLiteral("pnlMalzemeler"));
    auto* al = new QVBoxLayout(alt);
    al->setContentsMargins(0, 0, 0, 0);
    PageControl2 = new QTabWidget(alt);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    al->addWidget(PageControl2);
    if (auto* zemin = qobject_cast<QBoxLayout*>(pnlArzGirisZemin->layout())) zemin->addWidget(alt);
    alt->setFixedHeight(kAltYukseklik);
    tsKullanilan = new QWidget;
    tsKullanilan->setObjectName(QStringLiteral("tsKullanilan"));
    PageControl2->addTab(tsKullanilan, QStringLiteral("Kull.Malzemeler"));
    tsOnerilen = new QWidget;
    tsOnerilen->setObjectName(QStringLiteral("tsOnerilen"));
    PageControl2->addTab(tsOnerilen, QStringLiteral("Önerilen Malzeme"));
    sayfa(tsKullanilan, "grdStokhar", "btnStokharIptal", grdStokhar, btnStokharIptal);
    sayfa(tsOnerilen, "grdStokhararzo", "btnOnerilenIptal", grdStokhararzo, btnOnerilenIptal);
    sayfa(tsIslemler, "grdIslemler", "btnIslemIptal", grdIslemler, btnIslemIptal);

    const std::pair<DataGrid*, DataSet*> grids[] = {{grdStokhar, &stokhar}, {grdStokhararzo, &stokhararzo},
                                                    {grdIslemler, &islemler}};
    for (const auto& [grid, lines] : grids) {
        DataGrid* g = grid;
        DataSet* d = lines;
        connect(g->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                guarded([this, g, d](const QModelIndex& cur, const QModelIndex& prev) {
                    // Moves within one column are ignored. From FIYAT to KDV in one row runs the
                    // exit of FIYAT and the entry of KDV; from FIYAT to KDV one row down runs the
                    // entry alone, as grdColExit works on the table's current record.
                    if (!cur.isValid() || !prev.isValid() || cur.column() == prev.column() || !g->model()) return;
                    const Field* eski = g->model()->fieldOf(prev.column());
                    const Field* yeni = g->model()->fieldOf(cur.column());
                    if (eski && cur.row() == prev.row()) grdColExit(*d, eski->FieldName);
                    if (yeni) grdColEnter(*d, yeni->FieldName);
                }));
    }
    connect(btnStokharIptal, &QToolButton::clicked, this, guarded([this] { SatirIptal(stokhar); }));
    connect(btnOnerilenIptal, &QToolButton::clicked, this, guarded([this] { SatirIptal(stokhararzo); }));
    connect(btnIslemIptal, &QToolButton::clicked, this, guarded([this] { SatirIptal(islemler); }));
    connect(PageGiris, &QTabWidget::currentChanged, this, guarded([this](int) { altSayfalariGoster(); }));
}

void Tfarz_b::altSayfalariGoster()
{
    // The material panel is not part of a PageGiris page, so changing the page does not hide it by
    // itself. PageControl2 is tested so that a call before the panel is built does nothing.
    if (QWidget* alt = PageControl2 ? PageControl2->parentWidget() : nullptr)
        alt->setVisible(PageGiris->currentWidget() == TabGiris1);
}

DataGrid* Tfarz_b::satirIzgarasi(const DataSet& lines) const
{
    if (&lines == &stokhar) return grdStokhar;
    if (&lines == &stokhararzo) return grdStokhararzo;
    return grdIslemler;
}

void Tfarz_b::satirTablolariniKur(Database& db)
{
    // The connection doubles as the mark that the tables are built: a second call does nothing,
    // and no field is added twice.
    if (stok.Connection) return;
    stok.Connection = &db;
    // The condition 1=2 brings the columns without a row. The lookups below need the fields, while
    // the cards are left to stokqryupd.
    stok.SQL = QStringLiteral("select STOKKOD,CINSI,OK1 from STOK where 1=2");
    for (DataSet* d : {&stokhar, &stokhararzo, &islemler}) {
        const QString tablo = tabloAdi(*this, *d);
        u4AlanlariYapBag(tablo, *d, db);
        // A firm whose dictionary lacks the table keeps that grid empty and closed.
        if (!d->FindField(QStringLiteral("AFIS")) || !d->FindField(QStringLiteral("REFNO"))) continue;
        if (d == &islemler) {
            // The change handlers are silent while DetayYukleniyor is set. Loading and default
            // values change fields too, and without the test they would start the code checks
            // meant for what the user enters.
            Field& t = d->FieldByName(QStringLiteral("TEKN"));
            t.OnChange = [this](Field& f) {
                if (!DetayYukleniyor && !f.asString().trimmed().isEmpty())
                    satirKodKontrol(QStringLiteral("PERS"), QStringLiteral("PKODU"), QString(), QString(), f.asString());
            };
            d->FieldByName(QStringLiteral("DURUM")).OnChange = [this](Field& f) {
                if (!DetayYukleniyor && !f.asString().trimmed().isEmpty())
                    satirKodKontrol(QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN=:FALAN"),
                                    QStringLiteral("ISLEMDURUM"), f.asString());
            };
        } else {
            for (const char* a : kHesapAlanlari) d->addField(QLatin1String(a), u'F');
            // STOKADI shows CINSI of the card whose STOKKOD equals the line's. STOKOK1 and DOVADI
            // work the same way, from the card's OK1 and the currency's DOVADI. They are read-only
            // because the values belong to other tables.
            belgeAramaAlani(*d, "STOKADI", "Cinsi", 100, "STOKKOD", &stok, "STOKKOD", "CINSI").ReadOnly = true;
            if (d == &stokhar)
                belgeAramaAlani(*d, "STOKOK1", "Ok1", 50, "STOKKOD", &stok, "STOKKOD", "OK1").ReadOnly = true;
            belgeAramaAlani(*d, "DOVADI", "P.B.", 20, "DOVKOD", &m_doviz, "DOVKOD", "DOVADI").ReadOnly = true;
            d->FieldByName(kSTOKKOD).OnChange = [this, d](Field&) {
                if (!DetayYukleniyor) stokKodDegisti(*d);
            };
            d->FieldByName(kDOVKOD).OnChange = [this](Field& f) {
                if (!DetayYukleniyor && !f.asString().trimmed().isEmpty())
                    satirKodKontrol(QStringLiteral("DOVIZ"), kDOVKOD, QString(), QString(), f.asString());
            };
        }
        for (const char* a : {"REFNO", "AFIS"})
            if (Field* f = d->FindField(QLatin1String(a))) f->DisplayFormat = QStringLiteral("0");
        DataGrid* g = satirIzgarasi(*d);
        d->BeforeInsert = [g, d](DataSet&) { ilkSutunaGit(*g, *d); };
        // A line the user adds gets its defaults here; rows inserted while DetayYukleniyor is set
        // bring their own values and must not have them overwritten.
        d->OnNewRecord = [this, d](DataSet&) {
            if (!DetayYukleniyor) satirYeni(*d);
        };
        d->BeforePost = [this, d](DataSet&) {
            if (!DetayYukleniyor) u4BosAlanKontrol(*d);
        };
        // This mark is what unsavedChanges reads: a line the user posts or deletes counts as a
        // change of the slip, one posted by the loading or saving code does not.
        d->AfterPost = [this](DataSet&) {
            if (!DetayYukleniyor) m_satirlarDegisti = true;
        };
        d->AfterDelete = [this](DataSet&) {
            if (!DetayYukleniyor) m_satirlarDegisti = true;
        };
        d->Open();

        GridDef def;
        QString baslik, alanlar;
        u4ListeSahaYapBag(&def, QStringLiteral("L_") + tablo, baslik, alanlar, db);
        g->setDataSet(d);
        g->setGridDef(def);
        // Closed until satirSaltOkunur opens the grids along with the slip's edit state.
        g->setEditable(false);
        const QStringList butonlar = d == &islemler ? QStringList{"TEKN", "DURUM"}
                                                    : QStringList{"STOKKOD", "BIRIM", "DOVKOD", "KALITEKOD", "OZELKOD",
                                                                  "SISNO", "RAFKODU"};
        for (const QString& a : butonlar) g->setColumnButton(a, [this, d, a] { grdEditButtonClick(*d, a); });
        const QStringList salt = d == &islemler ? QStringList{"REFNO", "AFIS"}
                                                : QStringList{"TUTAR", "TUTARTL", "STOKADI", "STOKOK1", "DOVADI"};
        // A column the grid does not show gives a negative index and is passed over, so a layout
        // may leave it out.
        for (const QString& a : salt)
            if (const int c = g->columnOf(a); c >= 0) g->view()->setItemDelegateForColumn(c, new SaltOkunurSutun(g));
        if (d == &islemler)
            for (const char* a : {"SAAT1", "SAAT2"})
                if (const int c = g->columnOf(QLatin1String(a)); c >= 0)
                    g->view()->setItemDelegateForColumn(c, new SaatSutunu(g));
    }
    try {
        stok.Open();
    } catch (...) { // a firm without stock cards shows no names
    }
    // The form grows by the height of the material panel, so the pages above it keep their room.
    resize(width(), height() + kAltYukseklik);
}

// --- Loading ----------------------------------------------------------------------------

void Tfarz_b::Data2Temp2()
{
    // A table without fields has not been built yet, so there is nothing to load into.
    if (stokhar.fieldCount() == 0 || !Baglanti) return;
    Database& db = *Baglanti;
    // Holds the change handlers back for the whole load and restores the earlier value on leaving,
    // also when a query throws.
    QScopedValueRollback yukleniyor(DetayYukleniyor, true);
    const double afis = number("AFIS");
    for (DataSet* d : {&stokhar, &stokhararzo, &islemler}) {
        if (!d->Active()) continue;
        KontrollerKapali kapali(*d);
        if (duzenleniyor(*d)) d->Cancel();
        // Emptied before the test for the table, so that lines of the slip shown before do not
        // remain.
        d->clearRows();
        // A firm without the table has no lines of that kind.
        if (!db.tableExists(tabloAdi(*this, *d))) continue;
        Query q(db, QStringLiteral("select * from ") + tabloAdi(*this, *d) + QStringLiteral(" where AFIS=:AFIS"));
        q.bind(QStringLiteral("AFIS"), afis);
        q.exec();
        // Each column of the table into its field, by name.
        std::vector<std::pair<int, int>> eslesme;
        // The pairs of query column and field index are worked out once per table and not for
        // every row. A column without a data field of its name is left out.
        for (int c = 0; c < q.columnCount(); ++c)
            if (Field* f = d->FindField(q.columnName(c)); f && f->isData()) eslesme.emplace_back(c, f->index());
        while (q.next()) {
            DataSet::Row row(d->fieldCount());
            for (const auto& [c, i] : eslesme) row[i] = d->field(i).normalize(q.value(c));
            d->appendRow(row);
        }
        d->First();
        if (d != &islemler) stokqryupd();
    }
    // Reset at the end of the load: what stands in the tables is now what is stored.
    m_satirlarDegisti = false;
    satirSaltOkunur();
}

// Serves the lookups STOKADI and STOKOK1: stok opens without rows, so an item code that is loaded
// or typed has no name until this has run. Both material tables are handed over together because
// they share the one set of cards.
void Tfarz_b::stokqryupd()
{
    if (!stok.Connection) return;
    QScopedValueRollback yukleniyor(DetayYukleniyor, true);
    KontrollerKapali k1(stokhar), k2(stokhararzo);
    satirStoklariniOku(stok, {&stokhar, &stokhararzo}, QStringLiteral("STOKKOD,CINSI,OK1"), &m_okunanStoklar);
}

// --- Line rules -------------------------------------------------------------------------

void Tfarz_b::satirYeni(DataSet& d)
{
    // The defaults are set with the handlers held back: DOVKOD would otherwise start its code
    // check for a value the user did not type.
    QScopedValueRollback yukleniyor(DetayYukleniyor, true);
    const Session& s = session();
    const QString tablo = tabloAdi(*this, d);
    auto set = [&d](const char* alan, const QVariant& v) {
        // A field the dictionary lacks is skipped, so a firm with fewer columns can still add
        // lines.
        if (Field* f = d.FindField(QLatin1String(alan))) f->setValue(v);
    };
    // Gives the slip's date, or an empty value when it has none. Used materials take the visit
    // date GTARIH, suggested ones and operations BTARIH; satirlariKaydet sets the material dates
    // again at the save.
    auto tarih = [this](const char* alan) {
        const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(alan)) : nullptr;
        return f && !f->isNull() ? QVariant(f->asDateTime()) : QVariant();
    };
    set("REFNO", u4NumaraAlBag(tablo, tablo, QStringLiteral("REFNO"), *Baglanti));
    set("AFIS", number("AFIS"));
    // An operation line is complete with its number, its slip and BTARIH; the defaults that follow
    // are for materials.
    if (!malzeme(d)) {
        set("TARIH", tarih("BTARIH"));
        return;
    }
    set("SISNO", text("SISNO"));
    set("TARIH", &d == &stokhar ? tarih("GTARIH") : tarih("BTARIH"));
    set("MIKTAR", 1);
    set("BIRIM", QString());
    set("BCARPAN", 1);
    set("FIYAT", 0);
    set("KDVDAH", QStringLiteral("H"));
    set("KDV", VarsayilanKdv);
    for (const char* a : {"ISKONTO", "ISKONTO2", "ISKONTO3", "INDIRIM", "DOVKUR", "TUTAR", "TUTARTL", "REFNOK"}) set(a, 0);
    set("DOVKOD", s.DovizKodlari[0]);
    set("DEPOKOD", u4ParamOku(QStringLiteral("STK_DEPO")));
    set("RAFKODU", QString());
    set("GARANTI", QStringLiteral("H"));
}

void Tfarz_b::satirKodKontrol(const QString& table, const QString& field, const QString& condition,
                              const QString& conditionValue, const QString& code)
{
    // The result is dropped, since while typing the check is a notice to the user. For item codes
    // satirlariDogrula runs it again and stops the save when the answer is "0".
    QString sonuc;
    u4KodKontrol(table, field, condition, conditionValue, QString(), QStringLiteral("0"), code, sonuc);
}

// Runs when the item code of a line changes: checks the code, takes the VAT rate from the card,
// then the price u4SonFiyat finds for the slip's customer. A unit or price still missing after
// that is filled from the card by grdColExit when the column is left.
void Tfarz_b::stokKodDegisti(DataSet& d)
{
    Database& db = *Baglanti;
    const QString kod = metin(d, kSTOKKOD);
    // A missing code gets its question; the line keeps it.
    if (!kod.trimmed().isEmpty()) satirKodKontrol(QStringLiteral("STOK"), kSTOKKOD, QString(), QString(), kod);
    // The VAT rate from the item card.
    auto kartKdv = [&db, &kod] {
        // A code without a card gives no value, which toInt turns into a rate of 0.
        return db.scalar(QStringLiteral("select KDV from STOK where STOKKOD=:STOKKOD"), {{kSTOKKOD, kod}}).toInt();
    };
    {
        QScopedValueRollback yukleniyor(DetayYukleniyor, true);
        d.FieldByName(QStringLiteral("KDV")).setValue(kartKdv());
    }
    // Sales prices of the slip's customer
    double fiyat = -1;
    QString dov, birim, aciklama;
    u4SonFiyat(text("KODU"), kod, metin(d, QStringLiteral("BIRIM")), QString(), fiyat, dov, birim, aciklama);
    // The -1 set before the call stands for no price found; the line then keeps its price,
    // currency, unit and description.
    if (fiyat != -1) {
        QScopedValueRollback yukleniyor(DetayYukleniyor, true);
        d.FieldByName(kFIYAT).setValue(fiyat);
        d.FieldByName(kDOVKOD).setValue(dov);
        d.FieldByName(QStringLiteral("BIRIM")).setValue(birim);
        Field& acik = d.FieldByName(QStringLiteral("ACIKLAMA"));
        // Cut to the field's length so that a long text still fits the column; a Size of 0 is
        // taken as no limit.
        acik.setValue(acik.Size > 0 ? aciklama.left(acik.Size) : aciklama);
        const int kdv = kartKdv();
        d.FieldByName(QStringLiteral("KDV")).setValue(kdv);
        // On a used line with KDVDAH "E" the price found is taken as including VAT and stored
        // without it: 120 at a rate of 20 becomes 120 / 1.2 = 100.
        if (&d == &stokhar && metin(d, kKDVDAH) == QLatin1String("E"))
            d.FieldByName(kFIYAT).setValue(fiyat / (1 + kdv / 100.0));
    }
    stokqryupd();
}

void Tfarz_b::satirToplamlari(DataSet& d)
{
    // The totals routine is given the slip's own record beside the lines, so it runs only while
    // that record is in edit.
    if (!dSet.Active() || !editing()) return;
    QScopedValueRollback yukleniyor(DetayYukleniyor, true);
    BelgeToplamHesapla(dSet, d, VarsayilanKdv, QStringLiteral("99"));
}

// --- The grids --------------------------------------------------------------------------

void Tfarz_b::satirSaltOkunur()
{
    const bool duzen = editing();
    // The null tests allow for a state change that comes before the grids and buttons are built.
    for (DataGrid* g : {grdStokhar, grdStokhararzo, grdIslemler})
        if (g) g->setEditable(duzen);
    for (QToolButton* b : {btnStokharIptal, btnOnerilenIptal, btnIslemIptal})
        if (b) b->setEnabled(duzen);
}

void Tfarz_b::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    satirSaltOkunur();
}

bool Tfarz_b::unsavedChanges()
{
    // A line still open in a grid counts at once, before its post has set m_satirlarDegisti.
    for (DataSet* d : {&stokhar, &stokhararzo, &islemler})
        if (duzenleniyor(*d)) return true;
    return (m_satirlarDegisti && editing()) || TfBaseFormDBM::unsavedChanges();
}

void Tfarz_b::grdColEnter(DataSet& d, const QString& field)
{
    // Remembers the answer before the user touches it. grdColExit compares with it to tell a fresh
    // "E" from one that was already there.
    if (&d == &stokhar && field.compare(kKDVDAH, Qt::CaseInsensitive) == 0 && d.Active() && !d.IsEmpty())
        m_eskiKdvDah = metin(d, kKDVDAH);
}

void Tfarz_b::grdColExit(DataSet& d, const QString& field)
{
    if (!malzeme(d)) return;
    DataGrid* g = satirIzgarasi(d);
    const int c = g->columnOf(field);
    if (c < 0 || g->view()->isColumnHidden(c) || !g->model()->Editable || !d.Active()) return;
    // An empty table still goes on when a line is being entered, so the first line gets the same
    // rules as later ones.
    if (d.IsEmpty() && !duzenleniyor(d)) return;
    const QString a = field.toUpper();
    Database& db = *Baglanti;
    auto gunlukKur = [&d] {
        const Field& t = d.FieldByName(QStringLiteral("TARIH"));
        return u4GunlukKurOku(metin(d, kDOVKOD), t.isNull() ? QDateTime() : t.asDateTime());
    };
    if (a == kSTOKKOD || a == QLatin1String("STOKADI")) {
        Query q(db, QStringLiteral("SELECT STOKKOD,BIRIM,SATFIYAT,SATPCNS,GIRFIYAT,GIRPCNS,KDV,STOKTIPI from STOK where "
                                   "stokkod = :stokkod"));
        q.bind(QStringLiteral("stokkod"), metin(d, kSTOKKOD));
        q.exec();
        duzenlemeyeAl(d);
        {
            QScopedValueRollback yukleniyor(DetayYukleniyor, true);
            // A code without a card changes nothing.
            if (q.next()) {
                // The card only fills gaps: a unit already there stays, and so does a price
                // u4SonFiyat has given. The card's currency comes in together with its price, as
                // the one means nothing without the other.
                if (metin(d, QStringLiteral("BIRIM")).trimmed().isEmpty())
                    d.FieldByName(QStringLiteral("BIRIM")).setValue(q.value(QStringLiteral("BIRIM")));
                if (sayi(d, kFIYAT) == 0) {
                    d.FieldByName(kFIYAT).setValue(q.value(QStringLiteral("SATFIYAT")).toDouble());
                    const QString pcns = q.text(QStringLiteral("SATPCNS"));
                    if (!pcns.trimmed().isEmpty()) d.FieldByName(kDOVKOD).setValue(pcns);
                }
            }
            // Comes after the card's currency is set, so the rate belongs to the currency the line
            // ends up with. It stands outside the card test because a line without a card needs a
            // rate as well.
            if (sayi(d, kDOVKUR) == 0) d.FieldByName(kDOVKUR).setValue(gunlukKur());
        }
        d.Post();
    } else if (a == kKDVDAH && &d == &stokhar) {
        duzenlemeyeAl(d);
        // A small "e" or "h" is accepted and stored as a capital, since the tests here and in
        // stokKodDegisti compare with capitals.
        const QString k = metin(d, kKDVDAH).toUpper();
        {
            QScopedValueRollback yukleniyor(DetayYukleniyor, true);
            if (k != metin(d, kKDVDAH)) d.FieldByName(kKDVDAH).setValue(k);
        }
        if (k != QLatin1String("E") && k != QLatin1String("H")) {
            // The cursor goes back to the cell before the message appears, and Abort comes before
            // the Post below, so the wrong answer is not posted.
            satirSutununaGit(*g, d, kKDVDAH);
            u4Uyari(QStringLiteral("Lütfen E(Evet) veya H(Hayır) giriniz"));
            Abort();
        }
        Field& fiyat = d.FieldByName(kFIYAT);
        // Only the change to "E" divides: 120 at a VAT of 20 becomes 100. A price under an "E"
        // that was already there has been through this, and dividing again would make it 83.33.
        if (fiyat.asFloat() != 0 && k == QLatin1String("E") && m_eskiKdvDah != QLatin1String("E")) {
            QScopedValueRollback yukleniyor(DetayYukleniyor, true);
            fiyat.setValue(fiyat.asFloat() / (1 + sayi(d, QStringLiteral("KDV")) / 100));
        }
        // Without this a second exit from the column would still see the old answer and divide the
        // price again.
        m_eskiKdvDah = k;
        d.Post();
    } else if (a == kDOVKOD) {
        duzenlemeyeAl(d);
        // The day's rate goes in only where none stands, so a rate typed by hand is kept.
        if (sayi(d, kDOVKUR) == 0) {
            QScopedValueRollback yukleniyor(DetayYukleniyor, true);
            d.FieldByName(kDOVKUR).setValue(gunlukKur());
        }
        d.Post();
    }
    // Comes after the branches, so that the totals are made from the converted price and the rate
    // just filled in.
    if (toplamSutunlari().contains(a)) satirToplamlari(d);
}

void Tfarz_b::grdEditButtonClick(DataSet& d, const QString& field)
{
    // Lines change only while the slip does.
    if (!editing() || !d.Active()) return;
    const QString a = field.toUpper();
    QString tablo, kosul, donus = a;
    // The list takes the values of its condition from this data set: the line for :STOKKOD, but
    // the slip itself for SISNO, where :KODU has to be the slip's customer.
    DataSet* cagiran = &d;
    // The column decides the table, the condition and the field whose value comes back. That field
    // differs from the column where the codes are kept under another name: OZELKOD searches OKOD
    // under falan='STHAR' and takes its OKOD, TEKN takes PKODU from PERS. A column not named here
    // opens no list.
    if (a == kSTOKKOD) tablo = QStringLiteral("STOK");
    else if (a == kDOVKOD) tablo = QStringLiteral("DOVIZ");
    else if (a == QLatin1String("BIRIM")) tablo = QStringLiteral("STOKBIRIM"), kosul = QStringLiteral("STOKKOD=:STOKKOD");
    else if (a == QLatin1String("OZELKOD"))
        tablo = QStringLiteral("OKOD"), kosul = QStringLiteral("falan='STHAR'"), donus = QStringLiteral("OKOD");
    else if (a == QLatin1String("KALITEKOD"))
        tablo = QStringLiteral("OKOD"), kosul = QStringLiteral("falan='KALITE'"), donus = QStringLiteral("OKOD");
    else if (a == QLatin1String("RAFKODU")) tablo = QStringLiteral("STOKRAF");
    else if (a == QLatin1String("SISNO")) tablo = QStringLiteral("TEKNIKT"), kosul = QStringLiteral("KODU=:KODU"), cagiran = &dSet;
    else if (a == QLatin1String("TEKN")) tablo = QStringLiteral("PERS"), donus = QStringLiteral("PKODU");
    else if (a == QLatin1String("DURUM"))
        tablo = QStringLiteral("OKOD"), kosul = QStringLiteral("falan='ISLEMDURUM'"), donus = QStringLiteral("OKOD");
    if (tablo.isEmpty()) return;
    QString secilen;
    u4listAc(tablo, kosul, QString(), donus, QString(), QString(), cagiran, d.FieldByName(field).asString(), QString(),
             QString(), secilen);
    if (secilen.isEmpty()) return;
    duzenlemeyeAl(d);
    // Set with the handlers active, so a code chosen from the list goes through the same OnChange
    // as a typed one.
    d.FieldByName(field).setValue(secilen);
}

void Tfarz_b::SatirIptal(DataSet& d)
{
    if (!editing() || !d.Active()) return;
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    if (d.IsEmpty()) return;
    // The line leaves the memory table alone and AfterDelete marks the change. The stored row goes
    // at the save, when Temp2Data2 writes the table again, so giving up the edit can still bring
    // it back.
    d.Delete();
}

bool Tfarz_b::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            for (DataSet* d : {&stokhar, &stokhararzo}) {
                DataGrid* g = satirIzgarasi(*d);
                if (g && o == g->view()) {
                    // Called on the spot through guarded, just as the button's slot is. Returning
                    // true afterwards keeps the key press from the grid itself.
                    guarded([this, d] { SatirIptal(*d); })();
                    return true;
                }
            }
        }
    }
    return TfBaseFormDBM::eventFilter(o, e);
}

// --- Commands ---------------------------------------------------------------------------

void Tfarz_b::BarkodGirisi1Click()
{
    if (!editing() || !stokhar.Active()) return;
    openDeclaredForm(QStringLiteral("Tffatbarkodgirisi"),
                     {.owner = this, .tur = QStringLiteral("99"),
                      .ek = {{QStringLiteral("Lines"), datasetOption(stokhar)}, {QStringLiteral("Header"), datasetOption(dSet)}}});
}

void Tfarz_b::StokKart1Click()
{
    if (!stokhar.Active() || stokhar.IsEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = metin(stokhar, kSTOKKOD)});
}

void Tfarz_b::OnerilenMalzemeler1Click()
{
    Arz_OnerilenLstAcSeam()(text("KODU"), text("SISNO"));
}

void Tfarz_b::belgeKapandi(double, bool)
{
    FaturaAcik = false;
    // The document form wrote its number into the slip: the list and the slip are read again
    // (an edited slip goes back into edit), so that its save neither clears the number nor
    // is refused as changed by another.
    const bool stored = dSet.Active() && !dSet.IsEmpty() && dSet.State() != DataSetState::Insert;
    // A record in insert state has no stored row to read again, so it is left as it is and just
    // the details are refreshed.
    if (stored && onEntryPage() && qry && qry->Active() && !qry->IsEmpty()) {
        const bool duzen = editing();
        if (duzen) dSet.Cancel();
        requeryList(false);
        KayitOku();
        if (duzen) dSet.Edit();
    }
    detay_refresh();
}

// --- Save -------------------------------------------------------------------------------

// Step 13: before the save's transaction, with its questions.
void Tfarz_b::satirlariDogrula()
{
    // A line still being typed is posted first, because the checks below go through the rows of
    // the table.
    for (DataSet* d : {&stokhar, &stokhararzo, &islemler}) bekleyenSatiriKaydet(*d);
    for (DataSet* d : {&stokhar, &stokhararzo}) {
        if (!d->Active()) continue;
        const QString eksik = d == &stokhar ? QStringLiteral("Stok hareket bilgilerinde eksik var")
                                            : QStringLiteral("Önerilen malzeme bilgilerinde eksik var");
        const Field& kod = d->FieldByName(kSTOKKOD);
        const Field& miktar = d->FieldByName(QStringLiteral("MIKTAR"));
        const Field& dov = d->FieldByName(kDOVKOD);
        const Field& raf = d->FieldByName(QStringLiteral("RAFKODU"));
        for (int r = 0; r < d->RecordCount(); ++r) {
            // The first incomplete line is shown to the user. Rows count from 0 in rowValue and
            // from 1 in setRecNo, hence r + 1: the third line is r = 2 and record 3.
            if (d->rowValue(r, kod).toString().trimmed().isEmpty() || d->rowValue(r, miktar).toDouble() == 0
                || d->rowValue(r, dov).toString().trimmed().isEmpty()) {
                d->setRecNo(r + 1);
                reddet(eksik);
            }
        }
        // Each code once: a missing one gets the code check's question and stops the save.
        QStringList kodlar, raflar;
        // Ten lines with two item codes make two checks and not ten questions. A shelf code may
        // stay blank, while a blank item code has already been refused above.
        for (int r = 0; r < d->RecordCount(); ++r) {
            const QString k = d->rowValue(r, kod).toString();
            if (!kodlar.contains(k)) kodlar << k;
            const QString rf = d->rowValue(r, raf).toString();
            if (!rf.trimmed().isEmpty() && !raflar.contains(rf)) raflar << rf;
        }
        auto mevcut = [](const QString& table, const QString& field, const QString& code) {
            QString sonuc;
            u4KodKontrol(table, field, QString(), QString(), QString(), QStringLiteral("0"), code, sonuc);
            if (sonuc == QLatin1String("0")) Abort();
        };
        for (const QString& k : kodlar) mevcut(QStringLiteral("STOK"), kSTOKKOD, k);
        for (const QString& rf : raflar) mevcut(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), rf);
    }
}

// Step 20, inside the save's transaction: the lines prepared, the totals, the write; a failed
// save puts the memory tables back as they were entered.
void Tfarz_b::satirlariKaydet()
{
    Database& db = *Baglanti;
    struct Kopya {
        DataSet* d;
        std::vector<DataSet::Row> rows;
        int recNo;
    };
    // Shared, because the rollback handler can run after this function has returned and needs the
    // copies to be alive.
    auto kopyalar = std::make_shared<std::vector<Kopya>>();
    for (DataSet* d : {&stokhar, &stokhararzo, &islemler}) {
        if (!d->Active()) continue;
        bekleyenSatiriKaydet(*d);
        // Copied after the pending line is posted and before hazirla changes the rows, so a
        // rollback brings back what the user entered.
        kopyalar->push_back({d, satirKopyasi(*d), d->RecNo()});
    }
    db.onRollback([this, kopyalar] {
        // Putting rows back must not fire the change handlers. The copies leave the names out, so
        // stokqryupd follows.
        QScopedValueRollback yukleniyor(DetayYukleniyor, true);
        for (const Kopya& k : *kopyalar) satirlariGeriKoy(*k.d, k.rows, k.recNo);
        stokqryupd();
    });
    {
        // While this holds, the posts below skip the blank field check and do not mark the lines
        // as changed.
        QScopedValueRollback yukleniyor(DetayYukleniyor, true);
        const QVariant afis = dSet.FieldByName(QStringLiteral("AFIS")).value();
        const QVariant kodu = dSet.FieldByName(QStringLiteral("KODU")).value();
        const QVariant depo = u4ParamOku(QStringLiteral("STK_DEPO"));
        const QVariant model = db.scalar(QStringLiteral("select MOD from TEKNIKT where KODU=:KODU and SISNO=:SISNO"),
                                         {{QStringLiteral("KODU"), text("KODU")}, {QStringLiteral("SISNO"), text("SISNO")}});
        // Stamps the slip's values on the lines, since its date or customer may have been altered
        // after a line was entered. Used lines take the model of the system's card, suggested ones
        // the slip's system, so a SISNO chosen on a used line is kept.
        auto hazirla = [&](DataSet& d, const char* tarih, bool kullanilan) {
            if (!d.Active()) return;
            const QVariant t = dSet.FieldByName(QLatin1String(tarih)).value();
            const DataSet::Bookmark yer = d.GetBookmark();
            for (d.First(); !d.Eof(); d.Next()) {
                d.Edit();
                d.FieldByName(QStringLiteral("TARIH")).setValue(t);
                d.FieldByName(QStringLiteral("AFIS")).setValue(afis);
                d.FieldByName(QStringLiteral("KODU")).setValue(kodu);
                if (kullanilan) d.FieldByName(QStringLiteral("MODEL")).setValue(model);
                else d.FieldByName(QStringLiteral("SISNO")).setValue(text("SISNO"));
                d.FieldByName(QStringLiteral("KAYNAK")).setValue(QStringLiteral("A"));
                d.FieldByName(QStringLiteral("DEPOKOD")).setValue(depo);
                d.Post();
            }
            // Back to the line the user stood on, as the loop ends behind the last one.
            if (yer.isValid()) d.GotoBookmark(yer);
        };
        // The suggested lines give the totals only when no used line does.
        hazirla(stokhararzo, "BTARIH", false);
        if (stokhararzo.Active()) BelgeToplamHesapla(dSet, stokhararzo, VarsayilanKdv, QStringLiteral("99"));
        hazirla(stokhar, "GTARIH", true);
        // The order carries the rule: with three suggested and two used lines, the second call
        // makes the totals from the two. When no used line exists it is skipped and the first
        // result stands.
        if (stokhar.Active() && !stokhar.IsEmpty()) BelgeToplamHesapla(dSet, stokhar, VarsayilanKdv, QStringLiteral("99"));
        if (islemler.Active())
            for (islemler.First(); !islemler.Eof(); islemler.Next())
            if (islemler.FieldByName(QStringLiteral("AFIS")).value() != afis) {
                islemler.Edit();
                islemler.FieldByName(QStringLiteral("AFIS")).setValue(afis);
                islemler.Post();
            }
        if (islemler.Active()) islemler.First();
    }
    // Runs after the lines are stamped and the totals made, as it writes the rows just as they
    // stand in memory.
    Temp2Data2();
    // The stored lines have new numbers, so the memory tables are read again, but not before the
    // commit: after a rollback the copies are put back instead.
    db.afterCommit([this] { detay_refresh(); });
}

void Tfarz_b::Temp2Data2()
{
    Database& db = *Baglanti;
    const double afis = number("AFIS");
    for (DataSet* d : {&stokhar, &stokhararzo, &islemler}) {
        const QString tablo = tabloAdi(*this, *d);
        {
            QScopedValueRollback yukleniyor(DetayYukleniyor, true);
            bekleyenSatiriKaydet(*d);
        }
        if (!db.tableExists(tablo)) continue;
        // The numbers are drawn while the old lines still stand: a new line never takes the
        // number of a line just deleted.
        const bool satirVar = d->Active() && !d->IsEmpty();
        // Asks for as many numbers as there are lines, three for three. The 0 for a table without
        // lines is not used, as the loop leaves before writing.
        const double ilk = satirVar ? drawNumbers(tablo, tablo, QStringLiteral("REFNO"), d->RecordCount(), db) : 0;
        // The slip's lines written again.
        db.exec(QStringLiteral("delete from ") + tablo + QStringLiteral(" where AFIS=:AFIS"), {{QStringLiteral("AFIS"), afis}});
        // Placed after the delete and not before it: a slip whose last line was removed must lose
        // its stored rows too.
        if (!satirVar) continue;
        // A fresh number for every line
        satirlariYaz(db, readTableDef(db, tablo), *d, QStringLiteral("REFNO"), ilk);
        // The memory tables are read again once the save has committed (detay_refresh).
    }
}

} // namespace vx
