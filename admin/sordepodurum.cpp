#include "admin/sordepodurum.h"

#include "admin/ortala.h"
#include "admin/plainform.h"
#include "admin/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/menu.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const char* const kMiktarlar[] = {"GMIKTAR", "CMIKTAR", "MIKTAR"};
constexpr int kGenislik = 780, kYukseklik = 600;

} // namespace

Seam<void(DataGrid& grid)>& cxGridExcelAc()
{
    // The grid's Excel export, as every list's.
    static Seam<void(DataGrid& grid)> seam{"cxGridExcelAc", [](DataGrid& grid) { formSeams().ExcelAktar(nullptr, &grid); }};
    return seam;
}

Tfsordepodurum::Tfsordepodurum(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fsordepodurum"));
    setWindowTitle(QStringLiteral("Depo Bakiye Listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);

    auto* bar = new GradientToolBar(this, QSize(76, 44));
    ToolButton4 = bar->addButton(QStringLiteral("&Liste"), "ToolButton4");
    ToolButton7 = bar->addButton(QStringLiteral("&Yazdır"), "ToolButton7");
    ToolButton5 = bar->addButton(QStringLiteral("Excel Dökümü"), "ToolButton5");
    bar->addSeparator();
    ToolButton6 = bar->addButton(QStringLiteral("Çı&kış"), "ToolButton6");

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setVerticalSpacing(4);
    int row = 0;
    const auto label = [&](const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
    };
    // The lookup's table, order and key (and filter); F6 or the button opens it.
    const auto edit = [&](const char* name, const char* table, const char* key, int column,
                          const QString& filter = QString()) {
        auto* e = new TaComboEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->XlTable = QLatin1String(table);
        e->XlOrder = QLatin1String(key);
        e->XlKey = QLatin1String(key);
        e->XlFilter = filter;
        e->setFixedWidth(150);
        grid->addWidget(e, row, column);
        return e;
    };
    label(QStringLiteral("Depo kod"));
    edit5 = edit("edit5", "DEPO", "DEPOKOD", 1);
    edit6 = edit("edit6", "DEPO", "DEPOKOD", 2);
    ++row;
    label(QStringLiteral("Stok Kodu"));
    Edit1 = edit("Edit1", "STOK", "STOKKOD", 1);
    ++row;
    label(QStringLiteral("Stok Gr.Kodu"));
    Edit7 = edit("Edit7", "OKOD", "OKOD", 1, QStringLiteral("falan='SGRUP'"));
    ++row;
    label(QStringLiteral("Sevk Yeri"));
    edSevkYer1 = edit("edSevkYer1", "KARTADRES", "ADRESKOD", 1);
    edSevkYer2 = edit("edSevkYer2", "KARTADRES", "ADRESKOD", 2);
    ++row;
    label(QStringLiteral("Cari Kodu"));
    edCari1 = edit("edCari1", "KART", "KODU", 1);
    edCari2 = edit("edCari2", "KART", "KODU", 2);
    ++row;
    label(QStringLiteral("Tarih"));
    aDateEdit3 = new BlankDateEdit(panel, "aDateEdit3");
    aDateEdit4 = new BlankDateEdit(panel, "aDateEdit4");
    aDateEdit3->setFixedWidth(150);
    aDateEdit4->setFixedWidth(150);
    grid->addWidget(aDateEdit3, row, 1);
    grid->addWidget(aDateEdit4, row, 2);
    grid->setColumnStretch(3, 1);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditable(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(panel);
    layout->addWidget(cxGrid1, 1);
    resize(kGenislik, kYukseklik);

    connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
    connect(ToolButton7, &QToolButton::clicked, this, guarded([this] { ToolButton7Click(); }));
    connect(ToolButton5, &QToolButton::clicked, this, guarded([this] { ToolButton5Click(); }));
    connect(ToolButton6, &QToolButton::clicked, this, guarded([this] { ToolButton6Click(); }));
}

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
    f.tarihFrom = aDateEdit3->value();
    f.tarihTo = aDateEdit4->value();
    return f;
}

void Tfsordepodurum::listele()
{
    Database& db = dbDeri().connection();
    const WarehouseStockQuery w = warehouseStockQuery(filter());
    cxGrid1->setDataSet(nullptr);
    m_link.reset();
    auto rapor = std::make_unique<QueryDataSet>(&db, w.sql);
    rapor->Parameters = w.params;
    // The sums are quantities on every engine, whatever type the driver reports.
    for (const char* name : kMiktarlar) rapor->addField(QLatin1String(name), u'F').DisplayFormat = QStringLiteral(",0.00");
    rapor->Open();
    auto detay = std::make_unique<QueryDataSet>(
        &db, QStringLiteral("SELECT * FROM STOKHAR WHERE STOKKOD= :STOKKOD AND DEPOKOD = :DEPOKOD"));
    m_link = std::make_unique<MasterDetailLink>(*rapor, *detay,
                                                MasterDetailLink::Binding{{"STOKKOD", "STOKKOD"}, {"DEPOKOD", "DEPOKOD"}});
    m_link->refresh();
    m_rapor = std::move(rapor);
    m_detay = std::move(detay);
    cxGrid1->setDataSet(m_rapor.get());
}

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
    cxGridExcelAc()(*cxGrid1);
}

void Tfsordepodurum::ToolButton6Click()
{
    closeForm(*this);
}

void Tfsordepodurum::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, [this] { ToolButton4Click(); }, [this] { ToolButton6Click(); })) QWidget::keyPressEvent(e);
}

Tfsordepodurum* sordepodurumAc(const QString& DepoKod, QWidget* Owner)
{
    auto* f = new Tfsordepodurum;
    f->DepoKod = DepoKod;
    f->MasterShow();
    if (!Owner) Owner = fmenu;
    if (auto* menu = qobject_cast<Tfmenu*>(Owner)) {
        menu->addMdiChild(f)->resize(kGenislik, kYukseklik);
    } else {
        f->setParent(Owner, Qt::Window);
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
