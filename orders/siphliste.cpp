/*
 * Gives the order-line lists their shared window: a report tool bar, a read-only grid and a pop-up
 * menu. A derived form adds commands with menuOgesi, builds the columns with sutunlariKur and
 * gives the grid a dataset, since none is created here. The order, account and stock commands then
 * read the grid's current row through satirDegeri. ogeGoster relies on the shortcut that menuOgesi
 * keeps on the action.
 */
#include "orders/siphliste.h"

#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "reporting/u4export.h"
#include "reporting/ultimdbreport.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>

namespace vx {

// The caption is the list's (set by the form after the base).
SiphListeFormu::SiphListeFormu(QWidget* parent, const char* ad, const QString& Layout, const QString& DizaynBasligi)
    : ReportForm(ad, QString(), Shape::Flush, parent), m_layout(Layout), m_dizaynBasligi(DizaynBasligi)
{
    setListColour(*this);

    ToolBar1 = toolBar();
    setToolBar({ReportButton::rapor("tbtnrapor").runs([this] { tbtnraporClick(); }).into(&tbtnrapor),
                ReportButton::excel("ToolButton7", QStringLiteral("Excel")).runs([this] { ToolButton7Click(); })
                    .into(&ToolButton7),
                ReportButton::listeDizayni("ToolButton5").runs([this] { ToolButton5Click(); }).into(&ToolButton5),
                ReportButton::cikis("ToolButton8").afterSeparator().runs([this] { ToolButton8Click(); })
                    .into(&ToolButton8)});

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid"));
    grid->setEditable(false);
    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped through the viewport; mapping
    // through the view would shift the menu by the headers.
    connect(grid->view(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppMenu->popup(grid->view()->viewport()->mapToGlobal(p)); }));

    body()->setSpacing(2);
}

SiphListeFormu::~SiphListeFormu()
{
    // The grid is a child widget and outlives this body, so it lets go of its dataset first.
    grid->setDataSet(nullptr);
}

void SiphListeFormu::sutunlariKur()
{
    GridDef sekil;
    QString baslik, sahalar;
    u4cxListeSahaYap(&sekil, nullptr, m_layout, baslik, sahalar);
    // The derived form adjusts the definition before the grid takes it, so its changes come back
    // whenever the columns are rebuilt.
    sutunSekli(sekil);
    grid->setGridDef(sekil);
}

QAction* SiphListeFormu::menuOgesi(const char* ad, const QString& baslik, const QKeySequence& kisayol,
                                   std::function<void()> is)
{
    auto* a = new QAction(baslik, this);
    a->setObjectName(QLatin1String(ad));
    a->setShortcut(kisayol);
    // Keeps the shortcut apart from the action's live one, because ogeGoster clears the live one
    // and later restores it from here.
    a->setProperty("vx_kisayol", kisayol);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, guarded(std::move(is)));
    ppMenu->addAction(a);
    // The window needs the action as well as the menu: a WidgetWithChildrenShortcut works from the
    // widget the action was added to.
    addAction(a);
    return a;
}

void SiphListeFormu::tarihAlanlari(DataSet& d)
{
    for (const char* a : {"TARIH", "TERMINTAR"})
        if (!d.FindField(QLatin1String(a))) d.addField(QLatin1String(a), u'D').DisplayFormat = QStringLiteral("dd.MM.yyyy");
}

void SiphListeFormu::ogeGoster(QAction* a, bool goster)
{
    a->setVisible(goster);
    a->setShortcut(goster ? a->property("vx_kisayol").value<QKeySequence>() : QKeySequence());
}

DataSet* SiphListeFormu::liste() const
{
    return grid->model()->dataSet();
}

QString SiphListeFormu::satirDegeri(const char* alan) const
{
    DataSet* d = liste();
    if (!d || !d->Active() || d->IsEmpty()) return QString();
    const Field* f = d->FindField(QLatin1String(alan));
    return f ? f->asString() : QString();
}

void SiphListeFormu::tbtnraporClick()
{
    cxGridYazdir(grid, RaporBasligi.isEmpty() ? windowTitle() : RaporBasligi, QString());
}

void SiphListeFormu::ToolButton7Click()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    cxGridExcelAc(grid);
}

void SiphListeFormu::ToolButton5Click()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    formSeams().Tfrapharm_lst(this, m_dizaynBasligi, m_layout, QStringLiteral("01"), QStringLiteral("L"));
    // The designer works on the same m_layout, so the columns are read again after it returns.
    sutunlariKur();
}

void SiphListeFormu::ToolButton8Click()
{
    close();
}

void SiphListeFormu::siparisFisiAc(const QString& Tur)
{
    // This looks at the grid's columns, not the dataset's fields: a layout without SIPNO ends in
    // the message.
    if (grid->columnOf(QStringLiteral("SIPNO")) < 0) {
        u4Uyari(QStringLiteral("Liste dizaynından SIPNO alanını ekleyiniz"));
        return;
    }
    const double sipno = satirDegeri("SIPNO").toDouble();
    // An empty row gives 0 and stops here without a message.
    if (sipno <= 0) return;
    if (!u4AltYetkiKontrol(QStringLiteral("M_SIPARIS_TAK21"), QStringLiteral("SIPARIS_IZLE"), true)) return;
    openDeclaredForm(QStringLiteral("Tfsiparis"), {.owner = this, .tur = Tur, .no = sipno});
}

void SiphListeFormu::CariKart2Click()
{
    if (grid->columnOf(QStringLiteral("KODU")) < 0) {
        u4Uyari(QStringLiteral("Liste dizaynından KODU alanını ekleyiniz"));
        return;
    }
    const QString kodu = satirDegeri("KODU");
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), kodu,
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void SiphListeFormu::StokKart1Click()
{
    openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = satirDegeri("STOKKOD")});
}

void SiphListeFormu::closeEvent(QCloseEvent* e)
{
    // The hook runs before the base class handles the event, while the window is still open.
    guarded([this] { kapaniyor(); })();
    ReportForm::closeEvent(e);
}

void SiphListeFormu::pencereyeAl(int genislik)
{
    if (fmenu) {
        QMdiSubWindow* w = fmenu->addMdiChild(this);
        // In the main window the surrounding sub-window is sized, not the form; its x stays and
        // only y is set to 10.
        w->resize(genislik, 640);
        w->move(w->x(), 10);
    } else {
        resize(genislik, 640);
        show();
    }
}

} // namespace vx
