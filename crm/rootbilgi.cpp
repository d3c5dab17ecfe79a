/*
 * Edits a route of ROOTM together with two detail pages: its activities, read from GORUSMELER, and
 * its promoted products. The products live in the in-memory dataset urunler; stokharrefresh fills
 * it from STOKHAR_PRM, and the user's edits stay there until the route itself is posted, when
 * rootUrunKaydet writes them. Meanwhile m_silinen collects the numbers of deleted rows and
 * m_urunDegisti marks unsaved work, while m_yukleniyor keeps the dataset's handlers quiet during
 * loading. rootNo links the parts: the detail reads and the product save go by the REFNO of the
 * current route.
 */
#include "crm/rootbilgi.h"

#include "accounts/sublist.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/rootbolge.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/ilksutun.h"
#include "framework/listcolour.h"
#include "framework/dbcontrols.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "framework/u4popup.h"
#include "framework/bellektablosu.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

const QString kROOTM = QStringLiteral("ROOTM");
const QString kSTOKHAR_PRM = QStringLiteral("STOKHAR_PRM");

GridColumnDef sutun(const char* field, const char* caption, int width)
{
    GridColumnDef c;
    c.fieldName = QString::fromLatin1(field);
    c.source = c.fieldName;
    // Captions hold Turkish letters and are read as UTF-8; field names are plain ASCII, for which
    // Latin-1 is enough.
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    return c;
}

} // namespace

// stokharrefresh copies query columns into these fields by name, so a field added here must also
// be added to its select, and to rootUrunKaydet if it is to be stored.
void rootUrunAlanlari(DataSet& urunler)
{
    urunler.addField(QStringLiteral("REFNO"), u'F').DisplayLabel = QStringLiteral("Ref.No");
    urunler.addField(QStringLiteral("PRMREFNO"), u'F').DisplayLabel = QStringLiteral("Görüşme No");
    urunler.addField(QStringLiteral("URUN"), u'V', 30).DisplayLabel = QStringLiteral("Ürün");
    urunler.addField(QStringLiteral("ADET"), u'F').DisplayLabel = QStringLiteral("Adet");
    urunler.addField(QStringLiteral("ROOTREFNO"), u'F').DisplayLabel = QStringLiteral("Rota No");
    urunler.FieldByName(QStringLiteral("ADET")).DisplayFormat = QStringLiteral("0.##");
}

// Brings the stored products of a route in line with the rows in memory. With 5, 6 and 7 stored, 6
// in silinen and rows 5, 7 and 8 in memory, it deletes 6, updates 5 and 7 and inserts 8. It opens
// no transaction itself; dSetAfterPost calls it inside the one that writes the route.
void rootUrunKaydet(Database& db, double RootRefNo, const DataSet& urunler, const QList<double>& silinen)
{
    const Params rota{{QStringLiteral("ROOTREFNO"), RootRefNo}};
    QSet<qint64> kayitli;
    {
        Query q(db, QStringLiteral("select REFNO from STOKHAR_PRM where ROOTREFNO=:ROOTREFNO"));
        q.bind(rota);
        q.exec();
        while (q.next()) kayitli.insert(qint64(q.value(0).toDouble()));
    }
    // remove is true just for a number that is stored, so a row added and deleted again before the
    // save, or a number listed twice, sends no extra delete.
    for (double no : silinen)
        if (kayitli.remove(qint64(no)))
            db.exec(QStringLiteral("delete from STOKHAR_PRM where REFNO=:REFNO and ROOTREFNO=:ROOTREFNO"),
                    {{QStringLiteral("REFNO"), no}, {QStringLiteral("ROOTREFNO"), RootRefNo}});
    const int refno = urunler.FieldByName(QStringLiteral("REFNO")).index();
    const int urun = urunler.FieldByName(QStringLiteral("URUN")).index();
    const int adet = urunler.FieldByName(QStringLiteral("ADET")).index();
    // Rows are read by index from a const dataset, so the cursor the user sees in the grid does
    // not move. A stored row is updated even if nothing in it changed.
    for (int r = 0; r < urunler.RecordCount(); ++r) {
        const QVariant no = urunler.rowValue(r, refno);
        if (kayitli.contains(qint64(no.toDouble())))
            db.exec(QStringLiteral("UPDATE STOKHAR_PRM SET URUN=:URUN,ADET=:ADET where REFNO=:REFNO"),
                    {{QStringLiteral("URUN"), urunler.rowValue(r, urun)},
                     {QStringLiteral("ADET"), urunler.rowValue(r, adet)},
                     {QStringLiteral("REFNO"), no}});
        else
            db.exec(QStringLiteral("insert into STOKHAR_PRM (REFNO,PRMREFNO,URUN,ADET,ROOTREFNO) VALUES "
                                   "(:REFNO,:PRMREFNO,:URUN,:ADET,:ROOTREFNO)"),
                    {{QStringLiteral("REFNO"), no},
                     {QStringLiteral("PRMREFNO"), 0},
                     {QStringLiteral("URUN"), urunler.rowValue(r, urun)},
                     {QStringLiteral("ADET"), urunler.rowValue(r, adet)},
                     {QStringLiteral("ROOTREFNO"), RootRefNo}});
    }
}

// Gives the page its vertical layout with the button bar on top, so the page must not have a
// layout yet. The returned button belongs to the page.
QToolButton* ekleButonu(QWidget* page, const char* name, const QString& hint)
{
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    auto* b = new QToolButton(page);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // When the program's own picture cannot be loaded, a standard icon stands in, so the button is
    // not left blank.
    if (!u4ResimYukle(3, b)) b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    bar->addWidget(b);
    bar->addStretch(1);
    l->addLayout(bar);
    return b;
}

// The declaration is built once, at the first call, and shared by the constructor, MasterShow and
// declareRootbilgi. It copies kROOTM, so it must not be called from another file's static
// initialisation, where that constant may not exist yet.
const FormDeclaration& Tfrootbilgi::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfrootbilgi"),
                                   .table = kROOTM,
                                   .module = QStringLiteral("M_ROOT"),
                                   .screen = QStringLiteral("1369"),
                                   .caption = QStringLiteral("Rota Bilgileri"),
                                   .returnField = QString(),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("1311")}};
    return d;
}

Tfrootbilgi::Tfrootbilgi(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());

    PageDetay = new QTabWidget(TabSheet1);
    PageDetay->setObjectName(QStringLiteral("PageDetay"));
    tsGorusmeler = new QWidget;
    tsGorusmeler->setObjectName(QStringLiteral("tsGorusmeler"));
    PageDetay->addTab(tsGorusmeler, QStringLiteral("Görüşmeler"));
    // ekleButonu creates the page's layout, so it runs before the list is built on the same page.
    btnAktivite = ekleButonu(tsGorusmeler, "btnAktivite", QStringLiteral("Yeni Aktivite"));
    gorusmeler = std::make_unique<SubList>(tsGorusmeler, "DBGrid2");
    GridDef g;
    g.columns = {sutun("TARIH", "Tarih", 80),        sutun("AKTIVITE", "Aktivite", 100),
                 sutun("HANGI_YOLLA", "İrtibat Şekli", 100), sutun("GORUSEN", "Görüşen", 90),
                 sutun("ACIKLAMA", "Açıklama", 220),  sutun("BASSAAT", "Baş.Saat", 70),
                 sutun("BITSAAT", "Bit.Saat", 70)};
    gorusmeler->setColumns(g);
    gorusmeler->onOpen([this] { GorusmeAc(); });

    tsUrunler = new QWidget;
    tsUrunler->setObjectName(QStringLiteral("tsUrunler"));
    PageDetay->addTab(tsUrunler, QStringLiteral("Tanıtılan Ürünler"));
    auto* ul = new QVBoxLayout(tsUrunler);
    ul->setContentsMargins(0, 0, 0, 0);
    DBGrid3 = new DataGrid(tsUrunler);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->groupPanel()->hide();
    ul->addWidget(DBGrid3, 1);
    PageDetay->setMinimumHeight(150);
    // The detail tabs take the spare height: they get stretch 1 and the first item of the layout
    // gets 0.
    if (auto* l = qobject_cast<QBoxLayout*>(TabSheet1->layout())) {
        l->addWidget(PageDetay, 1);
        l->setStretch(0, 0);
    }

    // The fields must exist before the dataset opens and before FieldByName hooks a handler to
    // URUN below.
    rootUrunAlanlari(urunler);
    urunler.Open();
    // A row draws its number as it starts: an abandoned row leaves a gap.
    urunler.OnNewRecord = [this](DataSet& d) {
        d.FieldByName(QStringLiteral("REFNO"))
            .setValue(u4NumaraAlBag(QStringLiteral("PRMREFNO"), kSTOKHAR_PRM, QStringLiteral("REFNO"), *Baglanti));
        d.FieldByName(QStringLiteral("PRMREFNO")).setValue(0);
        d.FieldByName(QStringLiteral("ROOTREFNO")).setValue(rootNo());
    };
    // Rows coming from the database are not checked against the stock cards again; the check is
    // for values the user enters.
    urunler.FieldByName(QStringLiteral("URUN")).OnValidate = [this](Field&) {
        if (!m_yukleniyor) urunKontrol();
    };
    urunler.BeforeInsert = [this](DataSet& d) { ilkSutunaGit(*DBGrid3, d); };
    urunler.BeforeDelete = [this](DataSet& d) {
        // The number is noted before the row goes, because afterwards it could no longer be read.
        // The stored row stays until the route is saved.
        if (!m_yukleniyor) m_silinen << d.FieldByName(QStringLiteral("REFNO")).asFloat();
    };
    const auto degisti = [this](DataSet&) {
        if (!m_yukleniyor) m_urunDegisti = true;
    };
    urunler.AfterPost = degisti;
    urunler.AfterDelete = degisti;

    connect(btnAktivite, &QToolButton::clicked, this, guarded([this] { btnAktiviteClick(); }));
    DBGrid3->view()->installEventFilter(this);
    // Ctrl+Delete needs two routes: eventFilter sees the key on the grid's view, this handler sees
    // it while a cell editor is open. The editor is committed first so that urunSil finds the
    // dataset in its true state.
    DBGrid3->OnEditKeyDown = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Delete || !(e->modifiers() & Qt::ControlModifier)) return false;
        DBGrid3->commitEditor();
        urunSil();
        return true;
    };
}

Tfrootbilgi::~Tfrootbilgi()
{
    // urunler is a member and dies before the base class deletes the child grid, so the grid lets
    // go of it here.
    DBGrid3->setDataSet(nullptr);
}

// Gives 0 when the dataset is closed, the field is missing or its value is null. btnAktiviteClick
// and stokharrefresh take 0 to mean that there is no route.
double Tfrootbilgi::rootNo() const
{
    const Field* f = dSet.Active() ? dSet.FindField(QStringLiteral("REFNO")) : nullptr;
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

void Tfrootbilgi::MasterShow()
{
    resize(720, 560);
    // An opener may have set another connection; the main one is the fallback.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    GridDef sekil;
    QString baslik, alanlar;
    u4ListeSahaYapBag(&sekil, QStringLiteral("L_STOKHAR_PRM"), baslik, alanlar, *Baglanti);
    DBGrid3->setGridDef(sekil);
    DBGrid3->setDataSet(&urunler);
    // Locked until the route itself is being edited; dSourceStateChange unlocks it. This stands
    // before the base MasterShow, since a later call would undo an unlocking that happened there.
    DBGrid3->setEditable(false);
    DBGrid3->setLookupOpener(listColumnLookup);
    DBGrid3->setColumnLookup(QStringLiteral("URUN"), QStringLiteral("STOK"), QStringLiteral("STOKKOD"));
    setListColour(*DBGrid3);
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    if (Field* f = dSet.FindField(QStringLiteral("REFNO"))) f->DisplayFormat = QStringLiteral("0");
    // The number is whole; the screen gives every number edit the amount decimals.
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("REFNO")))) e->setDecimals(0);
    pnlArzGirisZemin->setMinimumHeight(200);
    // A window opened with a route key goes to the entry page and puts the key into the record. A
    // new record still being typed counts as well, even when the dataset is otherwise empty, and
    // ROOTKODU is written just when it differs.
    if (!RootKodu.isEmpty()) {
        if (!onEntryPage()) SayfaDegistir(TabSheet1, true);
        if (dSet.Active() && (!dSet.IsEmpty() || duzenleniyor(dSet))) {
            if (!duzenleniyor(dSet)) dSet.Edit();
            Field& kod = dSet.FieldByName(QStringLiteral("ROOTKODU"));
            if (kod.asString() != RootKodu) kod.setValue(RootKodu);
        }
    }
    // While the list page is showing, the details wait until TabSheet1Show loads them.
    if (!listTabVisible()) detayYenile();
}

// Reads both detail pages again for the current route. Product changes not yet saved are dropped
// by stokharrefresh, so this must not run while they are still wanted.
void Tfrootbilgi::detayYenile()
{
    Aktivite_Refresh();
    stokharrefresh();
}

// A route opened from its list (double click, Enter) shows its activities first.
void Tfrootbilgi::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    // A new route had its details set up by dSetNewRecord; refreshing again would throw away
    // products already typed.
    if (YeniKayitModu || !dSet.Active() || dSet.State() == DataSetState::Insert) return;
    PageDetay->setCurrentWidget(tsGorusmeler);
    detayYenile();
}

void Tfrootbilgi::btnyeniClick()
{
    TfBaseFormDBM::btnyeniClick();
    PageDetay->setCurrentWidget(tsGorusmeler);
}

void Tfrootbilgi::btnCikisClick()
{
    // The caller and its name are copied before the base closes the window, because the form may
    // be gone afterwards; no member is used after that call. The QPointer turns null if the caller
    // has been destroyed, and the cast below then gives null and skips the refresh.
    QPointer<QWidget> cagiran = Cagiran;
    const bool bolgeden = CagiranAdi == QLatin1String("rootbolge");
    TfBaseFormDBM::btnCikisClick();
    if (!bolgeden) return;
    if (auto* b = qobject_cast<Tfrootbolge*>(cagiran.data())) b->rootrefresh();
}

// --- Activities -----------------------------------------------------------------------

void Tfrootbilgi::Aktivite_Refresh()
{
    // COALESCE keeps activities whose AKTTUR is null: a plain AKTTUR<>'S' is not true for null and
    // would drop them.
    QString sql = QStringLiteral("select * from GORUSMELER where COALESCE(AKTTUR,'')<>'S' and  ROOT_REFNO=:ROOT_REFNO ");
    // The user's permission condition is joined with and if there is one; a blank one would leave
    // broken SQL.
    if (const QString yetki = u4YetkiFiltre(QString()); !yetki.trimmed().isEmpty()) sql += QStringLiteral(" and ") + yetki;
    sql += QStringLiteral(" order by TARIH desc,GORUSNO desc");
    gorusmeler->load(*Baglanti, QStringLiteral("GORUSMELER"), sql, {{QStringLiteral("ROOT_REFNO"), rootNo()}});
    gorusmeler->showTimes();
}

void Tfrootbilgi::btnAktiviteClick()
{
    // A route still being inserted is not in the table yet, so no activity can be attached to it.
    if (dSet.State() == DataSetState::Insert) return;
    const double no = rootNo();
    if (no == 0) return;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                     {.yeni = true,
                      .owner = this,
                      .ek = {{QStringLiteral("RootNo"), no}}});
}

void Tfrootbilgi::GorusmeAc()
{
    if (!gorusmeler->hasRow()) return;
    FormOptions o = oneRecord(QStringLiteral("GORUSNO"), gorusmeler->value("GORUSNO").toDouble());
    o.kod = gorusmeler->text("KODU");
    o.owner = this;
    openDeclaredForm(QStringLiteral("Tfgorusmeler"), o);
}

// --- Promoted products --------------------------------------------------------------------

void Tfrootbilgi::stokharrefresh()
{
    // Set before anything touches urunler, so that the handlers neither validate, record deletions
    // nor mark changes while loading. Son puts the flag back on leaving the method, also when the
    // query throws.
    m_yukleniyor = true;
    struct Son {
        bool& b;
        ~Son() { b = false; }
    } son{m_yukleniyor};
    // A row still being typed is given up first, since the rows are about to be replaced.
    if (duzenleniyor(urunler)) urunler.Cancel();
    urunler.DisableControls();
    {
        auto sessiz = urunler.suspendEvents();
        urunler.clearRows();
        const double no = rootNo();
        if (no != 0) {
            Query q(*Baglanti, QStringLiteral("select REFNO,PRMREFNO,URUN,ADET,ROOTREFNO from STOKHAR_PRM where "
                                              "ROOTREFNO=:ROOTREFNO order by REFNO"));
            q.bind(QStringLiteral("ROOTREFNO"), no);
            q.exec();
            while (q.next()) {
                DataSet::Row r(urunler.fieldCount());
                for (int i = 0; i < urunler.fieldCount(); ++i) r[i] = q.value(urunler.field(i).FieldName);
                urunler.appendRow(r);
            }
        }
        urunler.First();
    }
    urunler.EnableControls();
    // Memory now equals the stored rows, so pending deletions and the change mark belong to
    // nothing any more.
    m_silinen.clear();
    m_urunDegisti = false;
}

void Tfrootbilgi::urunKontrol()
{
    const QString kod = urunler.FieldByName(QStringLiteral("URUN")).asString();
    // A blank product is let through; the answer "0" from the code check below ends the validation
    // with Abort.
    if (kod.trimmed().isEmpty()) return;
    QString sonuc;
    u4KodKontrol(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), QString(), QString(), QStringLiteral("0"),
                 kod, sonuc);
    if (sonuc == QLatin1String("0")) Abort();
}

void Tfrootbilgi::urunSil()
{
    // Works just while the route is being edited. An empty dataset still passes if its first row
    // is being typed, since that row can be cancelled.
    if (!duzenleniyor(dSet) || (urunler.IsEmpty() && !duzenleniyor(urunler))) return;
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // A row never posted is cancelled and leaves no trace; Delete goes through BeforeDelete, which
    // notes the number for the save.
    if (urunler.State() == DataSetState::Insert) urunler.Cancel();
    else urunler.Delete();
}

bool Tfrootbilgi::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid3->view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
            // The guard handles exceptions here, because Qt does not support letting them escape
            // from an event handler. Returning true keeps the key from the grid.
            runGuarded([this] { urunSil(); });
            return true;
        }
    }
    return TfBaseFormDBM::eventFilter(o, e);
}

// --- The record -------------------------------------------------------------------------

void Tfrootbilgi::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    if (CagiranAdi == QLatin1String("rootbolge")) dSet.FieldByName(QStringLiteral("BOLGEKODU")).setValue(BolgeKodu);
    // The number is set before detayYenile, which reads it through rootNo. With the fresh number
    // the product rows of the previous route are cleared away.
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAlBag(QStringLiteral("ROOTREFNO"), kROOTM, QStringLiteral("REFNO"), *Baglanti));
    detayYenile();
}

bool Tfrootbilgi::unsavedChanges()
{
    // Asking has a side effect: the open cell and row are posted first, because AfterPost sets
    // m_urunDegisti and a change still being typed would otherwise go unnoticed.
    DBGrid3->commitEditor();
    if (duzenleniyor(urunler)) urunler.Post();
    return TfBaseFormDBM::unsavedChanges() || m_urunDegisti;
}

void Tfrootbilgi::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    DBGrid3->setEditable(duzenleniyor(dSet));
}

void Tfrootbilgi::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    // A product row still being typed is part of the save.
    DBGrid3->commitEditor();
    // Must happen before the route is written, because dSetAfterPost saves the rows as they then
    // stand in urunler.
    if (duzenleniyor(urunler)) urunler.Post();
}

// The route's row is written by the base; its products follow in the same transaction.
void Tfrootbilgi::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
    // A post made while the form is loading is not a save by the user, so the products are left
    // alone.
    if (Yukleniyor || cycle().loading()) return;
    rootUrunKaydet(*Baglanti, rootNo(), urunler, m_silinen);
    // The marks are cleared after the commit and not here, so a rolled-back save still knows its
    // deletions and changes at the next try. The form may be closed by then, hence the QPointer.
    Baglanti->afterCommit([self = QPointer<Tfrootbilgi>(this)] {
        if (!self) return;
        self->m_silinen.clear();
        self->m_urunDegisti = false;
    });
}

void Tfrootbilgi::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    // Cancelling the route also drops the product edits, by reading the stored rows again.
    if (!Yukleniyor) stokharrefresh();
}

Tfrootbilgi* rootbilgiAc(const FormOptions& options)
{
    // The query flag lists every route: no condition and no row limit. The route key is the
    // form's own.
    FormOptions o = options;
    // openForm gets its copy without the query flag and the key, while the function below reads
    // both from the untouched options: a kod of R1 ends up in RootKodu. CagiranAdi and Cagiran are
    // what btnCikisClick needs to refresh the calling window.
    o.sorgu = false;
    o.kod.clear();
    return openForm<Tfrootbilgi>(o, [&](Tfrootbilgi& f) {
        f.SorguModu = options.sorgu;
        f.SorguFiltre.clear();
        f.SorguTop.clear();
        f.RootKodu = options.kod;
        f.BolgeKodu = options.ek.value(QStringLiteral("BolgeKodu")).toString();
        f.CagiranAdi = options.ek.value(QStringLiteral("CagiranAdi")).toString();
        f.Cagiran = options.owner;
    });
}

void declareRootbilgi()
{
    declareForm(DeclaredForm{Tfrootbilgi::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 // ek is not passed on, so a route opened by form name has no
                                 // BolgeKodu or CagiranAdi; a caller that needs them calls
                                 // rootbilgiAc directly.
                                 return rootbilgiAc(
                                     {.sorgu = o.sorgu, .yeni = o.yeni, .filtre = o.filtre, .kod = o.kod, .owner = o.owner});
                             },
                             {}});
}

} // namespace vx
