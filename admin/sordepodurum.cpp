/*
 * Lists stock balances per warehouse, with the movements behind the current row as a linked detail
 * set. The criteria edits are gathered into a filter, which becomes the query of the master set;
 * the grid shows that set, and printing receives both. Listing has to come first, so the print and
 * export buttons list anew before they go on. The opener sets the warehouse code before
 * MasterShow(), which copies it into the criteria.
 */
#include "admin/sordepodurum.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "framework/gradientbar.h"
#include "framework/querypanel.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/menu.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

const char* const kMiktarlar[] = {"GMIKTAR", "CMIKTAR", "MIKTAR"};
constexpr int kGenislik = 780, kYukseklik = 600;

} // namespace

Tfsordepodurum::Tfsordepodurum(QWidget* parent)
    : ReportForm("fsordepodurum", QStringLiteral("Depo Bakiye Listesi"), Shape::Flush, parent)
{
    setListColour(*this);
    setToolBar({ReportButton::liste("ToolButton4", QStringLiteral("&Liste")).runs([this] { ToolButton4Click(); })
                    .into(&ToolButton4),
                ReportButton::rapor("ToolButton7", QStringLiteral("&Yazdır")).runs([this] { ToolButton7Click(); })
                    .into(&ToolButton7),
                // The export lists anew first and asks for no right.
                ReportButton::excel("ToolButton5", QStringLiteral("Excel Dökümü")).runs([this] { ToolButton5Click(); })
                    .into(&ToolButton5),
                ReportButton::cikis("ToolButton6", QStringLiteral("Çı&kış")).afterSeparator().runs([this] {
                    ToolButton6Click();
                }).into(&ToolButton6)});

    // Warehouse, item and account look up as the movement table's dictionary says.
    QueryPanel* panel = queryPanel();
    // Criteria given as a STOKHAR field rely on the dictionary; the item group and delivery
    // address name their table and key themselves.
    std::tie(edit5, edit6) =
        panel->addRange(QStringLiteral("Depo kod"), "edit5", "edit6", {.field = QStringLiteral("STOKHAR.DEPOKOD")});
    Edit1 = panel->addCode(QStringLiteral("Stok Kodu"), "Edit1", {.field = QStringLiteral("STOKHAR.STOKKOD")});
    Edit7 = panel->addCode(QStringLiteral("Stok Gr.Kodu"), "Edit7",
                           {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                            .filter = QStringLiteral("falan='SGRUP'")});
    std::tie(edSevkYer1, edSevkYer2) =
        panel->addRange(QStringLiteral("Sevk Yeri"), "edSevkYer1", "edSevkYer2",
                        {.table = QStringLiteral("KARTADRES"), .key = QStringLiteral("ADRESKOD")});
    std::tie(edCari1, edCari2) =
        panel->addRange(QStringLiteral("Cari Kodu"), "edCari1", "edCari2", {.field = QStringLiteral("STOKHAR.KODU")});
    std::tie(aDateEdit3, aDateEdit4) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit3", "aDateEdit4");

    cxGrid1 = resultGrid();
    resize(kGenislik, kYukseklik);
}

// Child widgets are deleted only after the form's members, so the grid has to let go of its data
// set here, and the link goes while both sets still exist.
Tfsordepodurum::~Tfsordepodurum()
{
    cxGrid1->setDataSet(nullptr);
    m_link.reset();
}

void Tfsordepodurum::MasterShow()
{
    setListColour(*this);
    GridDef shape;
    QString baslik, alanlar;
    u4ListeSahaYap(&shape, QString::fromLatin1(kSordepodurumListe), baslik, alanlar);
    cxGrid1->setGridDef(shape);
    cxGrid1->setFooterVisible(true); // the balance total under "Bakiye"
    // The same code at both ends narrows the list to one warehouse; an empty code leaves the range
    // blank.
    edit5->setText(DepoKod);
    edit6->setText(DepoKod);
}

WarehouseStockFilter Tfsordepodurum::filter() const
{
    WarehouseStockFilter f;
    f.depoFrom = edit5->text();
    f.depoTo = edit6->text();
    f.stokKod = Edit1->text();
    f.stokGrup = Edit7->text();
    f.adresFrom = edSevkYer1->text();
    f.adresTo = edSevkYer2->text();
    f.cariFrom = edCari1->text();
    f.cariTo = edCari2->text();
    f.tarihFrom = aDateEdit3->date();
    f.tarihTo = aDateEdit4->date();
    return f;
}

void Tfsordepodurum::listele()
{
    Database& db = dbDeri().connection();
    const WarehouseStockQuery w = warehouseStockQuery(filter());
    // The grid and the link let go of the previous sets before anything else. If the new query
    // fails, the grid stays empty and the old sets are still owned by the form.
    cxGrid1->setDataSet(nullptr);
    m_link.reset();
    auto rapor = std::make_unique<QueryDataSet>(&db, w.sql);
    rapor->Parameters = w.params;
    // The sums are quantities on every engine, whatever type the driver reports.
    for (const char* name : kMiktarlar) rapor->addField(QLatin1String(name), u'F').DisplayFormat = QStringLiteral(",0.00");
    rapor->Open();
    // The movements in the order they were entered, whichever index the engine reads.
    auto detay = std::make_unique<QueryDataSet>(
        &db, QStringLiteral("SELECT * FROM STOKHAR WHERE STOKKOD= :STOKKOD AND DEPOKOD = :DEPOKOD ORDER BY REFNO"));
    // The link supplies the detail's STOKKOD and DEPOKOD from the master's current row; the
    // refresh then loads the movements for the row the master stands on after opening.
    m_link = std::make_unique<MasterDetailLink>(*rapor, *detay,
                                                MasterDetailLink::Binding{{"STOKKOD", "STOKKOD"}, {"DEPOKOD", "DEPOKOD"}});
    m_link->refresh();
    // Moving the owners does not move the data sets, so the references the link was given stay
    // valid. The previous sets are destroyed here, with no grid or link using them.
    m_rapor = std::move(rapor);
    m_detay = std::move(detay);
    cxGrid1->setDataSet(m_rapor.get());
}

// Expects listele() to have run, since the request holds plain pointers to the two sets, which the
// form goes on owning. The names are those the layout refers to.
void Tfsordepodurum::yazdir()
{
    RaporYazdirIstegi r;
    r.RaporAdi = QString::fromLatin1(kSordepodurumRaporAdi);
    r.DizaynKodu = QString::fromLatin1(kSordepodurumRapor);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_rapor.get()}, {QStringLiteral("frxDBDataset2"), m_detay.get()}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void Tfsordepodurum::ToolButton4Click()
{
    listele();
    // Without an engine this button just lists. The print button calls yazdir() regardless, so
    // there the user gets the message.
    if (raporYazdirSeam().installed()) yazdir();
}

void Tfsordepodurum::ToolButton7Click()
{
    listele();
    yazdir();
}

void Tfsordepodurum::ToolButton5Click()
{
    listele();
    formSeams().cxGridExcelAc(cxGrid1);
}

void Tfsordepodurum::ToolButton6Click()
{
    closeForm(*this);
}

Tfsordepodurum* sordepodurumAc(const QString& DepoKod, QWidget* Owner)
{
    auto* f = new Tfsordepodurum;
    // Set before MasterShow(), which reads it.
    f->DepoKod = DepoKod;
    f->MasterShow();
    // With no owner given, the main window takes the form as an MDI child; any other owner gets it
    // as a separate window.
    if (!Owner) Owner = fmenu;
    if (auto* menu = qobject_cast<Tfmenu*>(Owner)) {
        // The size is given to the subwindow, whose frame surrounds the form.
        menu->addMdiChild(f)->resize(kGenislik, kYukseklik);
    } else {
        // Qt hides a widget when its parent changes, so it is shown afterwards.
        f->setParent(Owner, Qt::Window);
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
