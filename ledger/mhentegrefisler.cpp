#include "ledger/mhentegrefisler.h"

#include "accounts/cariharekr.h"
#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "finance/bnkh01.h"
#include "finance/caritopluhareket.h"
#include "finance/cek.h"
#include "finance/kredik.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "ledger/integrationrun.h"
#include "ledger/mhentegrasyon.h"
#include "reporting/ultimdbreport.h"
#include "stock/stokfistip.h"
#include "stockdocs/uretimhar.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

TfmhEntegreFisler::TfmhEntegreFisler(QWidget* parent) : QWidget(parent), qry(&dbDeri().connection())
{
    setObjectName(QStringLiteral("TfmhEntegreFisler"));
    setWindowTitle(QStringLiteral("Entegrasyon Fişleri"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(928, 480);

    // The bar paints the theme's gradient under its buttons (ToolBar1CustomDraw).
    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    tbRapor2 = ToolBar1->addBarButton("tbRapor2", QStringLiteral("Rapor"), QStyle::SP_FileDialogDetailedView);
    tbCikis = ToolBar1->addBarButton("tbCikis", QStringLiteral("     Çıkış     "), QStyle::SP_DialogCloseButton);
    cxGrid_Ent = new DataGrid(this);
    cxGrid_Ent->setObjectName(QStringLiteral("cxGrid_Ent"));
    cxGrid_Ent->groupPanel()->hide(); // no grouping by a dragged column
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(0);
    ana->addWidget(ToolBar1);
    ana->addWidget(cxGrid_Ent, 1);

    connect(cxGrid_Ent, &DataGrid::activated, this, guarded(this, &TfmhEntegreFisler::cxGrid_EntDBTableView1DblClick));
    connect(tbCikis, &QToolButton::clicked, this, guarded(this, &TfmhEntegreFisler::tbCikisClick));
    connect(tbRapor2, &QToolButton::clicked, this, guarded(this, &TfmhEntegreFisler::tbRapor2Click));
}

TfmhEntegreFisler::~TfmhEntegreFisler()
{
    cxGrid_Ent->setDataSet(nullptr);
}

void TfmhEntegreFisler::mastershow()
{
    setListColour(*this);
    if (const EntegrasyonKaynagi* k = entegrasyonKaynagiHarf(Kaynak)) {
        // Both invoice sources show as one.
        setWindowTitle(k->tablo == QLatin1String("STKFIS") ? QStringLiteral("Fatura Hareketleri") : k->baslik);
        SorguAc();
        entegrasyonListesiGoster(*cxGrid_Ent, qry, k->liste, k->tablo, GridDef());
    }
    cxGrid_Ent->setEditable(false);
}

void TfmhEntegreFisler::SorguAc()
{
    entegreFisleriAc(qry, Kaynak, FisNo);
}

void TfmhEntegreFisler::cxGrid_EntDBTableView1DblClick()
{
    if (!qry.Active() || qry.IsEmpty()) return;
    const auto sayi = [this](const char* alan) {
        return QString::number(qry.FieldByName(QLatin1String(alan)).asFloat(), 'f', 0);
    };
    const double refNo = qry.FieldByName(QStringLiteral("REFNO")).asFloat();
    if (Kaynak == QLatin1String("C")) {
        if (qry.FieldByName(QStringLiteral("CFISNO")).asFloat() > 0)
            caritopluhareketAc(false, false, QStringLiteral("CFISNO=") + sayi("CFISNO"), QString(), this);
        else
            cariharAc(false, QStringLiteral("CREFNO=") + sayi("REFNO"), QStringLiteral("0061"), QString(), QString(),
                      QString(), QStringLiteral("M_CARI_HAREKET"), this);
    } else if (Kaynak == QLatin1String("B")) {
        bnkh01Ac(QString(), 0, 0, QStringLiteral("BREFNO=") + sayi("REFNO"), QString());
    } else if (Kaynak == QLatin1String("E") || Kaynak == QLatin1String("S")) {
        // Notes are slips of the cheque and note slip form as cheques are.
        cekAc(false, QString(), QStringLiteral("BOREFNO=") + sayi("REFNO"));
    } else if (Kaynak == QLatin1String("R")) {
        kredikAc(false, false, QStringLiteral("REFNO=") + sayi("REFNO"), QString(), QString());
    } else if (Kaynak == QLatin1String("F") && refNo > 0) {
        Query q(dbDeri().connection(), QStringLiteral("select FISTURU from STKFIS\nwhere FISNO=:FISNO"));
        q.bind(QStringLiteral("FISNO"), refNo);
        q.exec();
        if (!q.next()) return;
        static const QStringList faturalar{"03", "04", "07", "08", "09", "10"};
        const StokFisTipi* tip = stokFisTipiHarfsiz(q.value(0).toString());
        if (tip && faturalar.contains(tip->kod))
            furetimharAc(tip->kod, QStringLiteral("0050"), false, refNo, QString(), false, this);
    }
}

// The list as it shows, under the form's caption.
void TfmhEntegreFisler::tbRapor2Click()
{
    cxGridYazdir(cxGrid_Ent, windowTitle(), QString());
}

void TfmhEntegreFisler::tbCikisClick()
{
    closeForm(*this);
}

void TfmhEntegreFisler::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, {}, [this] { tbCikisClick(); })) QWidget::keyPressEvent(e);
}

TfmhEntegreFisler* mhEntegreFislerAc(const QString& Kaynak, double FisNo)
{
    auto* f = new TfmhEntegreFisler;
    f->Kaynak = Kaynak;
    f->FisNo = FisNo;
    f->mastershow();
    if (fmenu) {
        fmenu->addMdiChild(f)->resize(928, 480);
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
