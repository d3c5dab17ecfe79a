/*
 * Lists campaigns from PAZPRJM on two pages, open and closed, and opens the windows that work on
 * the selected one. The current page picks the query and grid in use; button handlers take the
 * campaign number from that query's current row and do nothing when there is none. The first show
 * applies user rights and grid columns and then loads the list, and later page changes reload the
 * page being entered. Campaign windows receive this form as their caller.
 */
#include "crm/aktyonet2.h"

#include "core/dmderi.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/aktyonet.h"
#include "crm/aktyonetsorgu.h"
#include "crm/campaigntargets.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/openform.h"
#include "framework/reportform.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {
const QString kModul = QStringLiteral("M_PZR_AKTYONET");
const QString kNo = QStringLiteral("PAZPRJMNO");

// Fixed notation keeps the number usable inside a filter text: 1234567 gives "1234567", where
// QString::number's default format would give "1.23457e+06".
QString noMetni(double no)
{
    return QString::number(no, 'f', 0);
}
} // namespace

Tfaktyonet2::Tfaktyonet2(QWidget* parent)
    : QWidget(parent), qAcik(&dbDeri().connection()), qKapali(&dbDeri().connection())
{
    setObjectName(QStringLiteral("Tfaktyonet2"));
    setWindowTitle(QStringLiteral("Kampanya Yönetimi"));
    // Closing destroys the form, so no pointer to it may be used after close() unless it is
    // guarded, as QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new BilgiGirisBar(this);
    addBarButtons(bar, this,
                  {ReportButton::own("tbKampanya", QStringLiteral("Kampanya"), QStyle::SP_DirOpenIcon,
                                     [this] { KampanyaAc(); })
                       .into(&tbKampanya),
                   ReportButton::own("tbSorgu", QStringLiteral("Kampanya Sorgu"), QStyle::SP_FileDialogContentsView,
                                     [this] { tbSorguClick(); })
                       .into(&tbSorgu),
                   ReportButton::own("tbEkle", QStringLiteral("Kampanya Ekle"), QStyle::SP_FileIcon,
                                     [this] { tbEkleClick(); })
                       .into(&tbEkle),
                   ReportButton::own("tbDuzelt", QStringLiteral("Kampanya Düzelt"), QStyle::SP_FileDialogDetailedView,
                                     [this] { tbDuzeltClick(); })
                       .into(&tbDuzelt),
                   ReportButton::own("tbIptal", QStringLiteral("Kampanya İptal "), QStyle::SP_TrashIcon,
                                     [this] { tbIptalClick(); })
                       .into(&tbIptal),
                   ReportButton::own("tbCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { tbCikisClick(); })
                       .afterSeparator()
                       .into(&tbCikis)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab and grid are taken by reference to pointer, so each call fills the form's own
    // members.
    const auto sayfa = [this](QWidget*& tab, DataGrid*& grid, const char* tabName, const char* gridName,
                              const QString& caption) {
        tab = new QWidget;
        tab->setObjectName(QLatin1String(tabName));
        auto* l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
        grid = new DataGrid(tab);
        grid->setObjectName(QLatin1String(gridName));
        grid->setEditable(false);
        l->addWidget(grid);
        PageControl1->addTab(tab, caption);
    };
    // The order matters: acikSayfa() takes index 0 as the open campaigns, so this page must be
    // added first.
    sayfa(TabAcik, cxGridAcik, "TabAcik", "cxGridAcik", QStringLiteral("Açık Kampanyalar"));
    sayfa(TabKapali, cxGridKapali, "TabKapali", "cxGridKapali", QStringLiteral("Kapalı Kampanyalar"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(PageControl1, 1);
    resize(900, 560);

    for (DataGrid* g : {cxGridAcik, cxGridKapali})
        connect(g, &DataGrid::activated, this, guarded([this] { KampanyaAc(); }));
    // Page changes before the first show are ignored, because the grids get their columns only in
    // FormShow().
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int) {
                if (m_gosterildi) gridrefresh();
            }));
}

// The queries are members and are destroyed before QWidget deletes its child grids, so the grids
// must let go of them here.
Tfaktyonet2::~Tfaktyonet2()
{
    cxGridAcik->setDataSet(nullptr);
    cxGridKapali->setDataSet(nullptr);
}

// Qt sends this event at every show; the flag limits the setup to the first one.
void Tfaktyonet2::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_gosterildi) return;
    guarded([this] { FormShow(); })();
}

void Tfaktyonet2::FormShow()
{
    // Set before the work below, so a setup that fails partway is not repeated at the next show.
    m_gosterildi = true;
    u4FormDiziEkle(&Tfaktyonet2::staticMetaObject);
    setListColour(*this);
    tbEkle->setEnabled(u4AltYetkiKontrol(kModul, QStringLiteral("INS"), false));
    tbDuzelt->setEnabled(u4AltYetkiKontrol(kModul, QStringLiteral("UPD"), false));
    tbIptal->setEnabled(u4AltYetkiKontrol(kModul, QStringLiteral("DEL"), false));
    tbSorgu->setEnabled(u4AltYetkiKontrol(kModul, QStringLiteral("SORGU"), false));
    // Both grids take their columns from the same list definition, L_PAZPRJM; the two strings are
    // only there to receive the call's other results.
    for (DataGrid* g : {cxGridAcik, cxGridKapali}) {
        GridDef shape;
        QString baslik, saha;
        u4cxListeSahaYap(&shape, nullptr, QStringLiteral("L_PAZPRJM"), baslik, saha);
        g->setGridDef(shape);
    }
    PageControl1->setCurrentIndex(0);
    // Needed even after setCurrentIndex(0), which emits no signal when page 0 is already current.
    gridrefresh();
}

bool Tfaktyonet2::acikSayfa() const
{
    return PageControl1->currentIndex() == 0;
}

QueryDataSet& Tfaktyonet2::liste()
{
    return acikSayfa() ? qAcik : qKapali;
}

// Rebuilds and reopens the current page's query, then tries to return to the row that was
// selected. With no authority filter, the open page runs "select * from PAZPRJM where 1=1 AND
// AKTIF='E' ORDER BY PAZPRJMNO DESC"; the 1=1 lets every condition be appended with "and".
void Tfaktyonet2::gridrefresh()
{
    QueryDataSet& q = liste();
    DataGrid* grid = acikSayfa() ? cxGridAcik : cxGridKapali;
    // Read before Close(), while the row is still there. With fewer than two rows there is no
    // position worth keeping, and the invalid value skips the Locate below.
    const QVariant hatirla = q.Active() && q.RecordCount() >= 2 ? q.FieldByName(kNo).value() : QVariant();
    grid->setDataSet(nullptr);
    q.Close();
    QString sql = QStringLiteral("select * from PAZPRJM where 1=1");
    if (const QString yetki = u4YetkiFiltre(QString()); !yetki.isEmpty()) sql += QStringLiteral(" and ") + yetki;
    sql += acikSayfa() ? QStringLiteral(" AND AKTIF='E'") : QStringLiteral(" AND AKTIF='H'");
    sql += QStringLiteral(" ORDER BY PAZPRJMNO DESC");
    q.SQL = sql;
    q.Open();
    if (Field* f = q.FindField(kNo)) f->DisplayFormat = QStringLiteral("0");
    grid->setDataSet(&q);
    if (hatirla.isValid()) q.Locate(kNo, hatirla);
}

// Returns 0 when the query is closed or empty; callers treat that as no selection.
double Tfaktyonet2::seciliNo()
{
    QueryDataSet& q = liste();
    return q.Active() && !q.IsEmpty() ? q.FieldByName(kNo).asFloat() : 0;
}

void Tfaktyonet2::KampanyaAc()
{
    const double no = seciliNo();
    if (no == 0) return;
    QueryDataSet& q = liste();
    const QString ad = q.FieldByName(QStringLiteral("PROJEADI")).asString();
    const QString aktivite = q.FieldByName(QStringLiteral("AKTIVITE")).asString();
    const QString yetki = q.FieldByName(QStringLiteral("YETKIKODU")).asString();
    // One row is enough to prove that targets exist; a null result means none have been built yet.
    const bool hedefVar = !dbDeri()
                               .connection()
                               .scalar(QStringLiteral("SELECT PAZPRJMNO FROM PAZPRJH WHERE PAZPRJMNO=:NO LIMIT 1"),
                                       {{QStringLiteral("NO"), no}})
                               .isNull();
    // Existing targets open the targets page with an empty authority code; otherwise the criteria
    // page opens with the campaign's own code, ready to build the list.
    if (hedefVar) aktyonetAc(ad, aktivite, QString(), this, 0);
    else aktyonetAc(ad, aktivite, yetki, this, 1);
}

void Tfaktyonet2::tbSorguClick()
{
    const double no = seciliNo();
    if (no == 0) return;
    // A closed campaign never reaches the criteria page: it gets the same call as tbDuzeltClick(),
    // filtered for example by "PAZPRJMNO=12".
    if (!acikSayfa()) {
        aktyonetsorguAc(false, QStringLiteral("PAZPRJMNO=") + noMetni(no), this);
        return;
    }
    QueryDataSet& q = liste();
    aktyonetAc(q.FieldByName(QStringLiteral("PROJEADI")).asString(), q.FieldByName(QStringLiteral("AKTIVITE")).asString(),
               q.FieldByName(QStringLiteral("YETKIKODU")).asString(), this, 1);
}

void Tfaktyonet2::tbEkleClick()
{
    aktyonetsorguAc(true, QString(), this);
}

void Tfaktyonet2::tbDuzeltClick()
{
    const double no = seciliNo();
    if (no == 0) return;
    aktyonetsorguAc(false, QStringLiteral("PAZPRJMNO=") + noMetni(no), this);
}

void Tfaktyonet2::tbIptalClick()
{
    const double no = seciliNo();
    if (no == 0) return;
    // Any answer but yes, including dismissing the message, leaves the campaign untouched.
    if (u4Mesaj(QStringLiteral("Kampanya çalışmasını iptal etmek istiyormusunuz?\r\n\r\n(Aktiviteler iptal edilmeyecektir)"),
                QStringLiteral("Uyarı"), 1) != mrYes)
        return;
    cancelCampaign(dbDeri().connection(), no);
    // Rereads only the current page; the other one is queried again when the user switches to it.
    gridrefresh();
}

void Tfaktyonet2::tbCikisClick()
{
    close();
}

// Escape closes, and therefore destroys, the form; other keys keep their normal handling.
void Tfaktyonet2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void declareAktyonet()
{
    // The factory passes no parent, so the window relies on its delete-on-close attribute to be
    // freed.
    declareForm({.formClass = QStringLiteral("Tfaktyonet2")}, [] { return new Tfaktyonet2; });
    declareForm<Tfaktyonetsorgu>();
}

} // namespace vx
