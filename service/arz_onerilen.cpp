/*
 * Shows a customer's suggested and used materials in one grid and turns the ticked suggestions
 * into a quotation. The opener sets Kodu and SisNo and then calls mastershow, which builds the
 * columns, empties the ticks and reads the list. Reading runs one UNION statement for the lines,
 * then lookups keyed by the codes found in them, and joins the results in memory. The ticks live
 * in the form's Secilenler set and not in the database; SEC is their picture, written anew each
 * time the list is read, so a tick changes the set and reloads. The quotation step then picks the
 * rows whose SEC is "E".
 */
#include "service/arz_onerilen.h"

#include "core/dataset/rowstore.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4teklifpaket.h"
#include "framework/formregistry.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "reporting/u4export.h"
#include "reporting/ultimdbreport.h"
#include "service/serviceseams.h"
#include "service/servicewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vx {

namespace {

const QString kREFNO = QStringLiteral("REFNO");
const QString kSEC = QStringLiteral("SEC");
const QString kHTIP = QStringLiteral("HTIP");
// Must stay spelled exactly like the HTIP literal in the SELECT below: both the ticking and the
// SEC column compare the row's text with it.
const QString kOneri = QStringLiteral("Öneri");
// Key of the stored column layout; the grid setup and the list designer must use the same one, or
// edits in the designer would not reach this grid.
const QString kListe = QStringLiteral("L_STOKHAR_ARZO2");
const QString kBaslik = QStringLiteral("Önerilen Malzemeler");

} // namespace

OnerilenSorgu arz_onerilenSorgusu(const QString& Kodu, const QString& SisNo)
{
    // The trim serves only the blank test. A SisNo of two spaces gives a condition on KODU alone
    // and binds no SISNO; any other value is bound as it was passed.
    const bool sistemli = !SisNo.trimmed().isEmpty();
    const QString kosul = QStringLiteral(" WHERE KODU=:KODU") + (sistemli ? QStringLiteral(" AND SISNO=:SISNO") : QString());
    // Both halves of the UNION share this column list, so their columns line up by position; a
    // column added here must exist in both tables and be given a field in arz_onerilenListesi.
    const QString satir = QStringLiteral(" REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR FROM ");
    const QString sql = QStringLiteral("SELECT 'Öneri' AS HTIP,") + satir + QStringLiteral("STOKHAR_ARZO") + kosul
                        + QStringLiteral(" UNION ALL SELECT 'Kullanım' AS HTIP,") + satir + QStringLiteral("STOKHAR_ARZ") + kosul
                        + QStringLiteral(" ORDER BY TARIH DESC, HTIP, REFNO DESC");
    Params p{{QStringLiteral("KODU"), Kodu}};
    if (sistemli) p.emplace_back(QStringLiteral("SISNO"), SisNo);
    return {sql, p};
}

TfArz_OnerilenLst::TfArz_OnerilenLst(QWidget* parent)
    : ReportForm("TfArz_OnerilenLst", kBaslik, Shape::Flush, parent)
{
    resize(1000, 520);
    escapeCikis = false;
    body()->setSpacing(2);
    setToolBar({ReportButton::rapor("btnRapor", QStringLiteral("    Rapor    "))
                    .withIcon(QStyle::SP_FileDialogDetailedView)
                    .runs([this] { btnRaporClick(); })
                    .into(&btnRapor),
                ReportButton::excel("btnExcel", QStringLiteral("Excel")).runs([this] { btnExcelClick(); }).into(&btnExcel),
                ReportButton::listeDizayni("btnListDiz").runs([this] { btnListDizClick(); }).into(&btnListDiz),
                ReportButton::cikis("btnCikis").runs([this] { close(); }).into(&btnCikis)});
    ToolBar1 = toolBar();
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    body()->addWidget(cxGrid1, 1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    TeklifOlustur1 = PopupMenu1->addAction(QStringLiteral("Teklif Oluştur"));
    TeklifOlustur1->setObjectName(QStringLiteral("TeklifOlustur1"));
    // The action is added to the form as well as to the menu, so F9 works while the menu is
    // closed; the context limits it to focus inside this form.
    TeklifOlustur1->setShortcut(QKeySequence(Qt::Key_F9));
    TeklifOlustur1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(TeklifOlustur1);
    connect(TeklifOlustur1, &QAction::triggered, this, guarded([this] { TeklifOlusturClick(); }));
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { PopupMenu1->popup(cxGrid1->mapToGlobal(p)); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { TmpSec(); }));
    // Key presses go to whichever inner widget has the focus, so the filter sits on the grid and
    // on each child widget that exists at this point; eventFilter relies on it to see Space.
    cxGrid1->installEventFilter(this);
    for (QObject* o : cxGrid1->findChildren<QWidget*>()) o->installEventFilter(this);
}

TfArz_OnerilenLst::~TfArz_OnerilenLst()
{
    // The qry member is destroyed right after this body, while the grid, a child widget, lives
    // until the base class destructor. Detaching it here keeps it from pointing at a dead data
    // set.
    cxGrid1->setDataSet(nullptr);
}

// Needs Kodu and SisNo set beforehand. It is meant to run once per form, as the code is appended
// to the current title. The ticks are cleared before SorguAc because the read copies them into
// SEC.
void TfArz_OnerilenLst::mastershow()
{
    setWindowTitle(windowTitle() + QStringLiteral(" (") + Kodu + QStringLiteral(")"));
    kolonlariKur();
    TmpCreate();
    SorguAc();
}

void TfArz_OnerilenLst::kolonlariKur()
{
    GridDef kolonlar;
    QString baslik, alanlar;
    u4cxListeSahaYapBag(&kolonlar, nullptr, kListe, baslik, alanlar, dbDeri().connection());
    cxGrid1->setGridDef(kolonlar);
    cxGrid1->setEditable(false);
}

namespace {

constexpr int kEnCokDeger = 500; // values of one IN list

// A code as the columns' collation compares it: case aside.
QString katla(const QVariant& v)
{
    return turkishUpper(v.toString());
}

// A date as a key: SQLite gives its date text, PostgreSQL dates.
QString tarihAnahtari(const QVariant& v)
{
    // Slip visit dates and reading dates both pass through here so that they can be matched as
    // text. A text date is taken as it stands, so two of them match only when stored in the same
    // form.
    return v.typeId() == QMetaType::QString ? v.toString() : v.toDateTime().toString(Qt::ISODateWithMs);
}

// Runs `bas` + "(...)" + `son` with the values bound in the list, a bounded number a statement.
void listeyle(Database& db, const QString& bas, const QString& son, const QVariantList& degerler, const Params& ek,
              const std::function<void(const Query&)>& satir)
{
    // With 1200 values this runs three statements, of 500, 500 and 200. An empty list runs none,
    // which also avoids an invalid "IN ()". Aggregates are per statement, so a caller that groups
    // must pass values that do not recur in a later chunk or add the parts up itself.
    for (qsizetype i = 0; i < degerler.size(); i += kEnCokDeger) {
        const qsizetype n = std::min<qsizetype>(kEnCokDeger, degerler.size() - i);
        QStringList adlar;
        Params p = ek;
        // The parameter names restart at VX_L0 in each statement; `ek` must not use names of this
        // pattern.
        for (qsizetype j = 0; j < n; ++j) {
            adlar << QStringLiteral(":VX_L%1").arg(j);
            p.emplace_back(QStringLiteral("VX_L%1").arg(j), degerler[i + j]);
        }
        Query q(db, bas + u'(' + adlar.join(u',') + u')' + son);
        q.bind(p);
        q.exec();
        while (q.next()) satir(q);
    }
}

// The lines read in one statement; the customer, its systems, the items' names and balances,
// the slips and the day's readings each read once for the list and set on its rows; SEC set
// on each row as it is read.
class OnerilenListe : public QueryDataSet {
public:
    OnerilenListe(Database* db, const QString& Kodu, const QSet<double>* Secilenler)
        : QueryDataSet(db), m_kodu(Kodu), m_secilenler(Secilenler)
    {
    }

protected:
    // Works in three steps: read the lines, collect their distinct item codes and slip numbers for
    // the lookups, then fill the added fields of each row and hand the rows to a memory store. The
    // fields filled here must already have been added by arz_onerilenListesi, since the statement
    // does not deliver them.
    void doOpen() override
    {
        Database& db = *Connection;
        QList<Row> rows;
        {
            Query q(db, SQL);
            q.bind(Parameters);
            q.exec();
            defineFieldsFromQuery(*this, q);
            rows = RowReader(*this, q).readAll(q);
        }
        const auto yer = [this](const char* ad) { return FieldByName(QLatin1String(ad)).index(); };
        const int htip = yer("HTIP"), refno = yer("REFNO"), sec = yer("SEC"), stokkod = yer("STOKKOD"), afis = yer("AFIS"),
                  sisno = yer("SISNO");
        // The codes of the lines repeat: each spelling folded once.
        QHash<QString, QString> katlanmis;
        // Returns a copy because a later insert may rehash the table and invalidate a reference
        // into it. A null code folds to the empty text.
        const auto katlaBir = [&katlanmis](const QVariant& v) {
            const QString k = v.toString();
            auto it = katlanmis.find(k);
            if (it == katlanmis.end()) it = katlanmis.insert(k, katla(k));
            return QString(*it);
        };
        // Distinct codes are judged by their folded form but bound in the first spelling met:
        // "ab1" and "AB1" leave one entry, "ab1". Null codes and null slip numbers are left out.
        QVariantList kalemler, fisler;
        QSet<QString> gorulen;
        QSet<double> gorulenFis;
        for (const Row& r : rows) {
            const QVariant& k = r.at(stokkod);
            if (!k.isNull()) {
                const QString kat = katlaBir(k);
                if (!gorulen.contains(kat)) {
                    gorulen.insert(kat);
                    kalemler << k;
                }
            }
            const QVariant& a = r.at(afis);
            if (!a.isNull() && !gorulenFis.contains(a.toDouble())) {
                gorulenFis.insert(a.toDouble());
                fisler << a;
            }
        }
        const Params kodu{{QStringLiteral("KODU"), m_kodu}};

        QVariant firma;
        {
            Query q(db, QStringLiteral("SELECT FIRMA FROM KART WHERE KODU=:KODU"));
            q.bind(kodu);
            q.exec();
            if (q.next()) firma = q.value(0);
        }
        QHash<QString, QVariantList> sistemler;
        {
            // The order of the four values after SISNO must match sistemAlanlari below, because
            // they are copied by position.
            Query q(db, QStringLiteral("SELECT SISNO, SISTEM, UKODU, MARKA, MOD FROM TEKNIKT WHERE KODU=:KODU"));
            q.bind(kodu);
            q.exec();
            while (q.next()) sistemler.insert(katla(q.value(0)), {q.value(1), q.value(2), q.value(3), q.value(4)});
        }
        QHash<QString, QVariant> adlar;
        listeyle(db, QStringLiteral("SELECT STOKKOD, CINSI FROM STOK WHERE STOKKOD IN "), QString(), kalemler, {},
                 [&](const Query& q) { adlar.insert(katla(q.value(0)), q.value(1)); });
        // The balances in one grouped pass over the movements of the items listed, added up here
        // case aside; PostgreSQL groups on the codes' own bytes, where its collation would hash
        // every movement, SQLite in its index order.
        QHash<QString, double> bakiyeler;
        // Receipts (GC 'G') add and issues ('C') subtract, each in base units through BCARPAN: 10
        // in at factor 12 and 3 out at factor 1 leave 117. The callback adds instead of assigning
        // because spellings of one code may come as separate groups: 5 for "ab1" and -2 for "AB1"
        // make 3.
        listeyle(db,
                 QStringLiteral("SELECT ")
                     + db.dialect().bulkGroupKey(QStringLiteral("STOKKOD"))
                     + QStringLiteral(", SUM(CASE WHEN GC='G' THEN MIKTAR*BCARPAN WHEN GC='C' THEN -(MIKTAR*BCARPAN) "
                                      "ELSE 0 END) FROM STOKHAR WHERE STOKKOD IN "),
                 QStringLiteral(" GROUP BY 1"), kalemler, {},
                 [&](const Query& q) { bakiyeler[katla(q.value(0))] += q.value(1).toDouble(); });
        // A slip with the key of its visit day among the readings (empty: no visit date).
        struct Fis {
            QVariant btarih, num1;
            QString gun;
        };
        QHash<double, Fis> fisBilgi;
        listeyle(db, QStringLiteral("SELECT AFIS, BTARIH, NUM1, GTARIH FROM ARZ WHERE AFIS IN "), QString(), fisler, {},
                 [&](const Query& q) {
                     // The key of a visit day ends with the separator 0x1f, so the fill loop only
                     // has to append the folded system code. The separator keeps day and code from
                     // running together, and it makes the key non-empty whenever there is a visit
                     // date.
                     fisBilgi.insert(q.value(0).toDouble(),
                                     {q.value(1), q.value(2),
                                      q.value(3).isNull() ? QString() : tarihAnahtari(q.value(3)) + QChar(0x1f)});
                 });
        // The highest reading of each system on each day under a reading of the customer.
        QHash<QString, QVariant> okumalar;
        {
            Query q(db, QStringLiteral("SELECT M.TARIH, H.SISNO, MAX(H.NUM1) FROM NUMARATORM M JOIN NUMARATORH H ON "
                                       "H.FISNO=M.FISNO WHERE M.KODU=:KODU AND H.NUM1>0 GROUP BY M.TARIH, H.SISNO"));
            q.bind(kodu);
            q.exec();
            while (q.next()) {
                // The maximum is taken again here because two groups may fold to one key: 1200
                // under "s1" and 1350 under "S1" must give 1350. A new key starts as a null value,
                // which the first reading replaces.
                QVariant& en = okumalar[tarihAnahtari(q.value(0)) + QChar(0x1f) + katla(q.value(1))];
                if (en.isNull() || q.value(2).toDouble() > en.toDouble()) en = q.value(2);
            }
        }

        const int xfirma = yer("XFIRMA"), xstokadi = yer("XSTOKADI"), xbakiye = yer("XSTOKBAKIYE"), btarih = yer("BTARIH"),
                  num1 = yer("NUM1"), numson2 = yer("NUMSON2");
        const int sistemAlanlari[] = {yer("SISTEM"), yer("UKODU"), yer("MARKA"), yer("MOD")};
        const QVariant evet(QStringLiteral("E")), hayir(QStringLiteral("H"));
        for (Row& r : rows) {
            r[xfirma] = firma;
            const QString kalem = katlaBir(r.at(stokkod));
            r[xstokadi] = adlar.value(kalem);
            // An item without movements shows a balance of 0, while an item missing from STOK
            // keeps an empty name.
            r[xbakiye] = bakiyeler.value(kalem, 0.0);
            const QString sistem = katlaBir(r.at(sisno));
            // A line whose system has no card leaves these four fields unfilled.
            if (const auto s = sistemler.constFind(sistem); s != sistemler.constEnd())
                for (int i = 0; i < 4; ++i) r[sistemAlanlari[i]] = s->at(i);
            // A null AFIS is sent straight to the "not found" case; converted to a number it would
            // become 0 and could match a slip numbered 0.
            if (const auto f = r.at(afis).isNull() ? fisBilgi.constEnd() : fisBilgi.constFind(r.at(afis).toDouble());
                f != fisBilgi.constEnd()) {
                r[btarih] = f->btarih;
                r[num1] = f->num1;
                // The reading must be from the same day as the visit and from the line's own
                // system; without one NUMSON2 stays null.
                if (!f->gun.isEmpty()) r[numson2] = okumalar.value(f->gun + sistem);
            }
            // HTIP is tested as well as REFNO because the lines come from two tables: a used
            // material whose REFNO equals that of a ticked suggestion must stay "H".
            r[sec] = m_secilenler && !m_secilenler->isEmpty() && r.at(htip).toString() == kOneri
                             && m_secilenler->contains(r.at(refno).toDouble())
                         ? evet
                         : hayir;
        }
        auto hafiza = std::make_unique<MemoryRows>();
        hafiza->assign(rows);
        setStore(std::move(hafiza));
    }

private:
    QString m_kodu;
    // Not owned. The set must outlive this data set, since each open reads it again; null means
    // nothing is ticked.
    const QSet<double>* m_secilenler;
};

} // namespace

std::unique_ptr<QueryDataSet> arz_onerilenListesi(Database& db, const QString& Kodu, const QString& SisNo,
                                                 const QSet<double>* Secilenler)
{
    const OnerilenSorgu q = arz_onerilenSorgusu(Kodu, SisNo);
    // The fields have to be added before Open, because doOpen looks them up by name while filling
    // the rows.
    auto liste = std::make_unique<OnerilenListe>(&db, Kodu, Secilenler);
    liste->SQL = q.sql;
    liste->Parameters = q.params;
    // The fields of the statement's columns alone.
    const TableDef satir = readTableDef(db, QStringLiteral("STOKHAR_ARZO"));
    for (const char* a : {"REFNO", "AFIS", "KODU", "SISNO", "TARIH", "STOKKOD", "MIKTAR", "BIRIM", "FIYAT", "TUTAR"})
        if (const FieldDef* f = satir.field(QLatin1String(a))) liste->addField(f->name, f->type(), f->width).DisplayLabel = f->label();
    for (const char* a : {"XFIRMA", "XSTOKADI", "SISTEM", "UKODU", "MARKA", "MOD"}) liste->addField(QLatin1String(a), u'V', 100);
    liste->addField(kHTIP, u'V', 10);
    liste->addField(QStringLiteral("XSTOKBAKIYE"), u'F');
    liste->addField(QStringLiteral("BTARIH"), u'D');
    for (const char* a : {"NUM1", "NUMSON2"}) liste->addField(QLatin1String(a), u'I');
    liste->addField(kSEC, u'V', 1).DisplayLabel = QStringLiteral("Seçim");
    liste->Open();
    u4AlanFormatla(*liste);
    wholeNumbers(liste.get(), {"REFNO", "AFIS"});
    return liste;
}

void TfArz_OnerilenLst::SorguAc()
{
    // The place is kept by row number, not by key, and only when there were at least two rows. If
    // row 7 was current and the new list has 5 rows, the position is not restored.
    const int hatirla = qry && qry->Active() && qry->RecordCount() >= 2 ? qry->RecNo() : 0;
    // The grid lets go of the old set first, because the assignment to qry on the next line
    // destroys it.
    cxGrid1->setDataSet(nullptr);
    qry = arz_onerilenListesi(dbDeri().connection(), Kodu, SisNo, &Secilenler);
    cxGrid1->setDataSet(qry.get());
    // "E" has to match the value doOpen writes into SEC for a ticked row.
    cxGrid1->model()->setCheckField(kSEC, QStringLiteral("E"));
    if (hatirla > 0 && hatirla <= qry->RecordCount()) qry->setRecNo(hatirla);
}

void TfArz_OnerilenLst::TmpCreate()
{
    Secilenler.clear();
}

void TfArz_OnerilenLst::TmpDelete()
{
    Secilenler.clear();
}

// Toggles the current row's REFNO in Secilenler. Used materials are refused with a message, and an
// empty or closed list is ignored.
void TfArz_OnerilenLst::TmpSec()
{
    if (!qry || !qry->Active() || qry->IsEmpty()) return;
    if (qry->FieldByName(kHTIP).asString() != kOneri) {
        u4Uyari(QStringLiteral("Önerilen seçiniz"));
        return;
    }
    // Ticking a proposal again unticks it.
    const double refno = qry->FieldByName(kREFNO).asFloat();
    if (Secilenler.contains(refno)) Secilenler.remove(refno);
    else Secilenler.insert(refno);
    // SEC is worked out only while the list is read, so the change becomes visible through a full
    // reload, which also refreshes balances and readings.
    SorguAc();
}

// Opens a new quotation form and feeds it one line per ticked suggestion through the form's
// SatirEkleTeklif hook. It needs the list to have been read, as it walks qry. When the form does
// not open or offers no such hook, nothing is done.
void TfArz_OnerilenLst::TeklifOlusturClick()
{
    const QDateTime tarih = session().OturumTarihi;
    const QuotationForm teklif =
        quotationFormOf(openDeclaredForm(QStringLiteral("Tfteklif"), {.yeni = true,
                                                                      .owner = this,
                                                                      .tur = QStringLiteral("Verilen"),
                                                                      .ek = {{QStringLiteral("Tarih"), tarih}}}));
    if (!teklif.form || !teklif.SatirEkleTeklif) return;
    // What was added stays in the open quotation; an error on the way is shown.
    try {
        Database& db = dbDeri().connection();
        Query oneri(db, QStringLiteral("select * from STOKHAR_ARZO where REFNO=:REFNO"));
        const DataSet& d = *qry;
        const FieldMap baslik{{QStringLiteral("FISTURU"), QStringLiteral("Verilen")}, {QStringLiteral("TARIH"), tarih},
                              {QStringLiteral("KODU"), Kodu}};
        const Field &sec = d.FieldByName(kSEC), &miktar = d.FieldByName(QStringLiteral("MIKTAR")),
                    &refno = d.FieldByName(kREFNO), &ad = d.FieldByName(QStringLiteral("XSTOKADI"));
        for (int r = 0; r < d.RecordCount(); ++r) {
            // Rows are read by index, so the current record of the grid does not move. Ticked
            // lines with a quantity of zero or less are passed over.
            if (d.rowValue(r, sec).toString() != QLatin1String("E") || d.rowValue(r, miktar).toDouble() <= 0) continue;
            // The suggestion is fetched again by REFNO, so item, quantity and price are those
            // stored now and only the name comes from the list. One that has been deleted since
            // the list was read is skipped.
            oneri.bind(kREFNO, d.rowValue(r, refno));
            oneri.exec();
            if (!oneri.next()) continue;
            const FieldMap satir{{QStringLiteral("STOKKOD"), oneri.text(QStringLiteral("STOKKOD"))},
                                 {QStringLiteral("ACIKLAMA"), d.rowValue(r, ad).toString()},
                                 {QStringLiteral("MIKTAR"), oneri.value(QStringLiteral("MIKTAR")).toDouble()},
                                 {QStringLiteral("FIYAT"), oneri.value(QStringLiteral("FIYAT")).toDouble()}};
            // A false answer stops the loop; the lines already added remain and the totals below
            // are still worked out. An exception skips the totals.
            if (!teklif.SatirEkleTeklif({baslik, satir})) break;
        }
        if (teklif.faturaHesapla) teklif.faturaHesapla();
    } catch (const SilentAbort&) {
        // its message was shown
    } catch (...) {
        u4Uyari(exceptionMessage(std::current_exception()));
    }
}

void TfArz_OnerilenLst::btnRaporClick()
{
    cxGridYazdir(cxGrid1, windowTitle(), QString());
}

void TfArz_OnerilenLst::btnExcelClick()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    cxGridExcelAc(cxGrid1);
}

void TfArz_OnerilenLst::btnListDizClick()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    // The columns are rebuilt once the designer call returns; the rows are not read again.
    formSeams().Tfrapharm_lst(this, kBaslik, kListe, QStringLiteral("01"), QStringLiteral("L"));
    kolonlariKur();
}

void TfArz_OnerilenLst::closeEvent(QCloseEvent* e)
{
    TmpDelete();
    ReportForm::closeEvent(e);
}

// Space without a modifier ticks the current row, and returning true keeps the grid from handling
// the key as well. Other events go on to the base class.
bool TfArz_OnerilenLst::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space
        && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        guarded([this] { TmpSec(); })();
        return true;
    }
    return ReportForm::eventFilter(o, e);
}

// The codes must be set before mastershow, which uses them for the title and the query.
TfArz_OnerilenLst* Arz_OnerilenLstAc(const QString& Kodu, const QString& SisNo, QWidget* Sahip)
{
    auto* f = openMdiForm<TfArz_OnerilenLst>(Sahip);
    f->Kodu = Kodu;
    f->SisNo = SisNo;
    f->mastershow();
    return f;
}

void declareArzOnerilen()
{
    // Callers reach the list through this seam without depending on the form class; the list opens
    // with no owner, and the returned form pointer is dropped.
    Arz_OnerilenLstAcSeam() = [](const QString& Kodu, const QString& SisNo) { Arz_OnerilenLstAc(Kodu, SisNo); };
}

} // namespace vx
