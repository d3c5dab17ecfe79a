#include "admin/sordepodurum.h"

#include "admin/plainform.h"
#include "core/dmderi.h"
#include "framework/guarded.h"
#include "framework/menu.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

QString amount(double v)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2);
}

QStandardItem* cell(const QString& text, bool number = false)
{
    auto* i = new QStandardItem(text);
    i->setEditable(false);
    if (number) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

Seam<void(QTableView& grid)>& cxGridExcelAc()
{
    static Seam<void(QTableView& grid)> seam{"cxGridExcelAc"};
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
    const auto edit = [&](const char* name, const char* table, const char* key, int column,
                          const QString& filter = QString()) {
        auto* e = new LookupLineEdit(panel, name, QLatin1String(table), QLatin1String(key), filter);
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

    dsdeporapor = new QStandardItemModel(this);
    dsdeporapor->setObjectName(QStringLiteral("dsdeporapor"));
    dsdeporapor->setHorizontalHeaderLabels({QStringLiteral("Depo Kod"), QStringLiteral("Stokkod"),
                                            QStringLiteral("Stok Adı"), QStringLiteral("Gir. Miktar"),
                                            QStringLiteral("Çık. Miktar"), QStringLiteral("Bakiye")});
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(dsdeporapor);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->setColumnWidth(2, 220);
    lblToplam = new QLabel(this);
    lblToplam->setObjectName(QStringLiteral("lblToplam"));
    lblToplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblToplam->setContentsMargins(0, 2, 12, 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(panel);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(lblToplam);
    resize(760, 560);

    connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
    connect(ToolButton5, &QToolButton::clicked, this, guarded([this] { ToolButton5Click(); }));
    connect(ToolButton6, &QToolButton::clicked, this, guarded([this] { ToolButton6Click(); }));
}

void Tfsordepodurum::MasterShow()
{
    setListColour(*this);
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
    const std::vector<WarehouseStockRow> rows = warehouseStockRows(dbDeri().connection(), filter());
    dsdeporapor->removeRows(0, dsdeporapor->rowCount());
    double total = 0;
    for (const WarehouseStockRow& r : rows) {
        dsdeporapor->appendRow({cell(r.DEPOKOD), cell(r.STOKKOD), cell(r.CINSI), cell(amount(r.GMIKTAR), true),
                                cell(amount(r.CMIKTAR), true), cell(amount(r.MIKTAR), true)});
        total += r.MIKTAR;
    }
    lblToplam->setText(QStringLiteral("Listelenen Kayıt : %1      Bakiye : %2").arg(rows.size()).arg(amount(total)));
}

void Tfsordepodurum::ToolButton4Click()
{
    listele();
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
        menu->addMdiChild(f);
    } else {
        f->setParent(Owner, Qt::Window);
        f->show();
    }
    return f;
}

} // namespace vx
