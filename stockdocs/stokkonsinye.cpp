/*
 * Lists goods on consignment: a query page takes account, item and item group codes, and two
 * result pages show the balance per item and account and the movement lines behind it. Both
 * statements are built from the same filter and from the consignment kinds read from STOKHAR just
 * before, so they select movements by the same rules. SorguAc runs them and hands the datasets to
 * the grids. sonucSayfalari switches between query and results, and the page in front decides what
 * Escape, Enter and the exit button do.
 */
#include "stockdocs/stokkonsinye.h"

#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"
#include "stock/stoksorguliste.h"
#include "framework/u4popup.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The consignment kinds stored in the movements, waybills and invoices alike, as the
// columns' case-insensitive LIKE finds them: one index seek per stored kind instead of a
// LIKE on every movement.
QStringList konsinyeTurleri(Database& db)
{
    // Walks the distinct kinds: it starts at the smallest FISTURU and each step takes the smallest
    // one greater than the last. Past the largest, MIN gives NULL, which ends the recursion and is
    // dropped by the LIKE. Stored kinds A, A, B give A, B, NULL; an empty table gives NULL alone
    // and so no kind.
    Query q(db, QStringLiteral("WITH RECURSIVE turler(t) AS (SELECT MIN(FISTURU) FROM STOKHAR UNION ALL "
                               "SELECT (SELECT MIN(S.FISTURU) FROM STOKHAR S WHERE S.FISTURU>turler.t) FROM turler "
                               "WHERE turler.t IS NOT NULL) SELECT t FROM turler WHERE t LIKE '%Konsinye%'"));
    q.exec();
    QStringList turler;
    while (q.next()) turler << q.value(0).toString();
    return turler;
}

// The filters but the kind; the kind is bound by the caller as :TUR<n>.
QString konsinyeKosulu(const KonsinyeFiltre& f, Params& p, bool& grupla)
{
    QString w;
    // Condition and parameter are added together, so a filter's name in the text has its value
    // bound. The value itself goes in only as a parameter, trimmed.
    const auto ekle = [&](const QString& deger, const char* kosul, const char* ad) {
        if (deger.trimmed().isEmpty()) return;
        w += QStringLiteral(" and ") + QLatin1String(kosul);
        p.push_back({QLatin1String(ad), deger.trimmed()});
    };
    ekle(f.stokKodu, "S.STOKKOD=:STOKKOD", "STOKKOD");
    ekle(f.cariKodu, "S.KODU=:KODU", "KODU");
    ekle(f.grupKodu, "M.SGRUP1=:SGRUP1", "SGRUP1");
    // Must follow the same test as the group condition above: M.SGRUP1 is valid only when kaynak
    // adds the join to STOK.
    grupla = !f.grupKodu.trimmed().isEmpty();
    return w;
}

// The kinds bound one by one; no kind at all finds no row.
QStringList turParametreleri(const QStringList& turler, Params& p)
{
    QStringList adlar;
    for (int i = 0; i < turler.size(); ++i) {
        // The text carries the colon, the parameter name does not: two kinds give ":TUR0" and
        // ":TUR1", bound as TUR0 and TUR1.
        adlar << QStringLiteral(":TUR%1").arg(i);
        p.push_back({QStringLiteral("TUR%1").arg(i), turler[i]});
    }
    return adlar;
}

// The item card is needed for its group only; a join on its key adds no row.
QString kaynak(bool grup)
{
    return grup ? QStringLiteral(" from STOKHAR S left join STOK M on M.STOKKOD=S.STOKKOD") : QStringLiteral(" from STOKHAR S");
}

GridColumnDef sutun(const char* baslik, const char* alan, int genislik, bool toplam = false)
{
    GridColumnDef c;
    c.caption = QString::fromUtf8(baslik);
    c.fieldName = QLatin1String(alan);
    c.width = genislik;
    c.totalled = toplam;
    return c;
}

DataGrid* konsinyeIzgarasi(QWidget* parent, const char* ad, const QList<GridColumnDef>& sutunlar)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(QLatin1String(ad));
    GridDef d;
    d.columns = sutunlar;
    d.viewOptions = true;
    for (const GridColumnDef& c : sutunlar) d.footerVisible = d.footerVisible || c.totalled;
    g->setGridDef(d);
    g->setEditable(false);
    g->groupPanel()->hide();
    return g;
}

} // namespace

QString konsinyeMiktarBicimi(int ondalik)
{
    // 3 gives ",0.###" and 0 gives ",0."; a negative number counts as 0.
    return QStringLiteral(",0.") + QString(qMax(0, ondalik), u'#');
}

KonsinyeSorgusu konsinyeBakiyeSorgusu(Database& db, const KonsinyeFiltre& f)
{
    Params p;
    bool grup = false;
    const QString kosul = konsinyeKosulu(f, p, grup);
    QStringList turler = turParametreleri(konsinyeTurleri(db), p);
    // A comparison with NULL is never true, so without kinds the statement stays valid and finds
    // nothing. konsinyeHareketSorgusu does the same inside its IN list.
    if (turler.isEmpty()) turler << QStringLiteral("NULL");
    // Each kind summed apart along the kind index, in item and account order; the sums of
    // the kinds added after.
    QStringList parcalar;
    // The parts repeat the filter text but share the same named parameters, so each value is
    // listed once in p. The CASE has no ELSE: a group with no row in that direction sums to NULL,
    // which COALESCE outside turns to 0. If one kind sends out 10 and another takes back 4, the
    // parts give C = 10 and G = 4, and the outer sums a BAKIYE of 6.
    for (const QString& tur : std::as_const(turler))
        parcalar << QStringLiteral("select S.STOKKOD AS STOKKOD,S.KODU AS KODU,"
                                   "SUM(CASE S.GC WHEN 'C' THEN S.MIKTAR*S.BCARPAN END) AS C,"
                                   "SUM(CASE S.GC WHEN 'G' THEN S.MIKTAR*S.BCARPAN END) AS G")
                        + kaynak(grup) + QStringLiteral(" where S.FISTURU=") + tur + kosul
                        + QStringLiteral(" group by S.STOKKOD,S.KODU");
    return {QStringLiteral("select X.STOKKOD,X.KODU,COALESCE(SUM(X.C),0) AS CMIKTAR,COALESCE(SUM(X.G),0) AS GMIKTAR,"
                           "COALESCE(SUM(X.C),0)-COALESCE(SUM(X.G),0) AS BAKIYE from (")
                + parcalar.join(QStringLiteral(" union all "))
                + QStringLiteral(") X group by X.STOKKOD,X.KODU order by X.STOKKOD,X.KODU"),
            p};
}

KonsinyeSorgusu konsinyeHareketSorgusu(Database& db, const KonsinyeFiltre& f)
{
    Params p;
    bool grup = false;
    const QString kosul = konsinyeKosulu(f, p, grup);
    QStringList turler = turParametreleri(konsinyeTurleri(db), p);
    if (turler.isEmpty()) turler << QStringLiteral("NULL");
    return {QStringLiteral("SELECT S.KODU,S.STOKKOD,S.TARIH,S.FISTURU,S.MIKTAR,S.BIRIM") + kaynak(grup)
                + QStringLiteral(" where S.FISTURU IN (") + turler.join(u',') + u')' + kosul
                + QStringLiteral(" order by S.KODU,S.STOKKOD,S.TARIH,S.FISTURU,S.REFNO"),
            p};
}

TfStokKonsinye::TfStokKonsinye(QWidget* parent)
    : ReportForm("fStokKonsinye", QStringLiteral("Konsinye Ürünler Listesi"), Shape::Flush, parent)
{
    setListColour(*this);
    setToolBar({ReportButton::liste("btnListe").runs([this] { btnListeClick(); }).into(&btnListe),
                ReportButton::rapor("btnRapor", QStringLiteral(" Konsinye Liste ")).runs([this] { btnRaporClick(); })
                    .into(&btnRapor),
                ReportButton::cikis("btnCikis").afterSeparator().runs([this] { btnCikisClick(); }).into(&btnCikis)});
    for (QAction* a : toolBar()->actions())
        if (a->isSeparator()) a->setObjectName(QStringLiteral("ToolButton2"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsSorgu = new QWidget;
    tsSorgu->setObjectName(QStringLiteral("tsSorgu"));
    auto* panel = new QueryPanel(tsSorgu);
    edtCariKodu = panel->addCode(QStringLiteral("C.H.Kodu"), "edtCariKodu",
                                 {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    edtStokKodu = panel->addCode(QStringLiteral("Stok Kodu"), "edtStokKodu",
                                 {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    edtGrupKodu = panel->addCode(QStringLiteral("Stok Grup Kodu"), "edtGrupKodu",
                                 {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                  .filter = QStringLiteral("FALAN='SGRUP'")});
    auto* sl = new QVBoxLayout(tsSorgu);
    sl->addWidget(panel);
    sl->addStretch();

    tsBakiye = new QWidget;
    tsBakiye->setObjectName(QStringLiteral("tsBakiye"));
    grdBakiye = konsinyeIzgarasi(tsBakiye, "grdBakiye",
                                 {sutun("Stok Kodu", "STOKKOD", 140), sutun("C.H.Kodu", "KODU", 120),
                                  sutun("Verilen", "CMIKTAR", 100, true), sutun("Alınan", "GMIKTAR", 100, true),
                                  sutun("Bakiye", "BAKIYE", 100, true)});
    (new QVBoxLayout(tsBakiye))->addWidget(grdBakiye);

    tsListe = new QWidget;
    tsListe->setObjectName(QStringLiteral("tsListe"));
    grdListe = konsinyeIzgarasi(tsListe, "grdListe",
                                {sutun("Stok Kodu", "STOKKOD", 140), sutun("C.H.Kodu", "KODU", 120),
                                 sutun("Tarih", "TARIH", 120), sutun("Fiş Türü", "FISTURU", 130),
                                 sutun("Miktar", "MIKTAR", 100), sutun("Birim", "BIRIM", 70)});
    (new QVBoxLayout(tsListe))->addWidget(grdListe);

    PageControl1->addTab(tsSorgu, QStringLiteral("Sorgu"));
    PageControl1->addTab(tsBakiye, QStringLiteral("Konsinye Bakiye"));
    PageControl1->addTab(tsListe, QStringLiteral("Konsinye Liste"));

    body()->addWidget(PageControl1, 1);
}

TfStokKonsinye::~TfStokKonsinye()
{
    // The datasets are members and are destroyed before the child grids, which the QWidget base
    // deletes later, so the grids let go of them first.
    grdBakiye->setDataSet(nullptr);
    grdListe->setDataSet(nullptr);
}

bool TfStokKonsinye::sorguSayfasinda() const
{
    return PageControl1->currentWidget() == tsSorgu;
}

// With goster the two result tabs replace the query tab, and the buttons follow: listing is
// possible only from the query page, printing only from the results. The current page is set after
// the visibility changes, because hiding a tab can move the current one by itself.
void TfStokKonsinye::sonucSayfalari(bool goster)
{
    PageControl1->setTabVisible(PageControl1->indexOf(tsSorgu), !goster);
    PageControl1->setTabVisible(PageControl1->indexOf(tsBakiye), goster);
    PageControl1->setTabVisible(PageControl1->indexOf(tsListe), goster);
    PageControl1->setCurrentWidget(goster ? tsBakiye : tsSorgu);
    btnRapor->setEnabled(goster);
    btnListe->setEnabled(!goster);
    btnCikis->setText(goster ? QStringLiteral("Geri") : QStringLiteral("Çıkış"));
    u4ResimYukle(goster ? 34 : 0, btnCikis);
}

// The quantity format is taken from the session before SorguAc, which applies it. The data is
// opened at once although the query page is in front, so both datasets exist from here on.
void TfStokKonsinye::MasterShow()
{
    u4FormDiziEkle(&TfStokKonsinye::staticMetaObject);
    sonucSayfalari(false);
    m_miktarBicimi = konsinyeMiktarBicimi(session().MiktarOndalik);
    SorguAc();
}

void TfStokKonsinye::SorguAc()
{
    const KonsinyeFiltre f{edtCariKodu->text(), edtStokKodu->text(), edtGrupKodu->text()};
    Database* db = &dbDeri().connection();
    // Serves both statements; only the movement one contains S.TARIH, so only its dataset gets the
    // date field.
    const auto ac = [db](std::unique_ptr<QueryDataSet>& d, DataGrid* g, const KonsinyeSorgusu& s) {
        // The grid is detached before the assignment below destroys the dataset it was showing.
        g->setDataSet(nullptr);
        d = std::make_unique<QueryDataSet>(db, s.sql);
        // SQLite hands dates back as text: the field is a date before the read.
        if (s.sql.contains(QLatin1String("S.TARIH"))) d->addField(QStringLiteral("TARIH"), u'D');
        d->Parameters = s.params;
        d->Open();
        d->First();
    };
    ac(m_bakiye, grdBakiye, konsinyeBakiyeSorgusu(*db, f));
    ac(m_hareket, grdListe, konsinyeHareketSorgusu(*db, f));
    for (const char* a : {"CMIKTAR", "GMIKTAR", "BAKIYE"})
        if (Field* alan = m_bakiye->FindField(QLatin1String(a))) alan->DisplayFormat = m_miktarBicimi;
    if (Field* alan = m_hareket->FindField(QStringLiteral("MIKTAR"))) alan->DisplayFormat = m_miktarBicimi;
    // The grids are attached only now, with the display formats already in place.
    grdBakiye->setDataSet(m_bakiye.get());
    grdListe->setDataSet(m_hareket.get());
}

void TfStokKonsinye::btnListeClick()
{
    // The statements are rebuilt on each press, so edited filters and newly stored kinds take
    // effect.
    SorguAc();
    sonucSayfalari(true);
    grdBakiye->setFocus();
}

void TfStokKonsinye::btnCikisClick()
{
    // Leaves in two steps: from the results back to the query page, and from there out of the
    // window.
    if (sorguSayfasinda()) {
        close();
        return;
    }
    sonucSayfalari(false);
}

void TfStokKonsinye::btnRaporClick()
{
    formSeams().DBGridYazdir(grdBakiye, windowTitle(), QString());
}

void TfStokKonsinye::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        guarded(this, &TfStokKonsinye::btnCikisClick)();
        return;
    }
    // On the result pages Enter is passed on to the base class, so it does not run the query
    // again.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && sorguSayfasinda()) {
        guarded(this, &TfStokKonsinye::btnListeClick)();
        return;
    }
    QWidget::keyPressEvent(e);
}

TfStokKonsinye* StokKonsinyeAc(const QString& AccountCode, const QString& ItemCode)
{
    auto* f = new TfStokKonsinye;
    f->edtCariKodu->setText(AccountCode);
    f->edtStokKodu->setText(ItemCode);
    // MasterShow runs the query, so the filters have to be set before it.
    f->MasterShow();
    f->resize(760, 520);
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
