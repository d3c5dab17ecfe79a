/*
 * Lists the source rows behind one integrated voucher and opens the form belonging to the row that
 * is double-clicked. The origin letter in Kaynak steers the window: it decides the title and list
 * layout in mastershow, the rows SorguAc loads and the form a double click opens. The grid and the
 * double click share qry, and the double click reads its current record. Kaynak and FisNo must be
 * set before mastershow runs, which is the order mhEntegreFislerAc follows.
 */
#include "ledger/mhentegrefisler.h"

#include "accounts/cariharekr.h"
#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "finance/bnkh01.h"
#include "framework/formregistry.h"
#include "finance/cek.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "ledger/integrationrun.h"
#include "ledger/mhentegrasyon.h"
#include "reporting/ultimdbreport.h"
#include "stock/stokfistip.h"
#include "stockdocs/uretimhar.h"

#include <QMdiSubWindow>
#include <QToolButton>

namespace vx {

TfmhEntegreFisler::TfmhEntegreFisler(QWidget* parent)
    : ReportForm("TfmhEntegreFisler", QStringLiteral("Entegrasyon Fişleri"), Shape::Flush, parent),
      qry(&dbDeri().connection())
{
    resize(928, 480);

    // The bar paints the theme's gradient under its buttons (ToolBar1CustomDraw).
    ToolBar1 = toolBar();
    setToolBar({ReportButton::rapor("tbRapor2")
                    .withIcon(QStyle::SP_FileDialogDetailedView)
                    .runs([this] { tbRapor2Click(); }).into(&tbRapor2),
                ReportButton::cikis("tbCikis", QStringLiteral("     Çıkış     ")).runs([this] { tbCikisClick(); })
                    .into(&tbCikis)});
    cxGrid_Ent = new DataGrid(this);
    cxGrid_Ent->setObjectName(QStringLiteral("cxGrid_Ent"));
    cxGrid_Ent->groupPanel()->hide(); // no grouping by a dragged column
    body()->addWidget(cxGrid_Ent, 1);

    connect(cxGrid_Ent, &DataGrid::activated, this, guarded(this, &TfmhEntegreFisler::cxGrid_EntDBTableView1DblClick));
}

TfmhEntegreFisler::~TfmhEntegreFisler()
{
    // qry is a member and is destroyed before the base class deletes the child widgets. Without
    // this detach the grid would outlive the data set it points to.
    cxGrid_Ent->setDataSet(nullptr);
}

void TfmhEntegreFisler::mastershow()
{
    setListColour(*this);
    // A letter without a known source gives null here. The constructor's title then stays, no
    // query is opened, and only the read-only setting below is applied.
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
    // A source document's number, bound as the whole number it is.
    const auto sayi = [this](const char* alan) { return qRound64(qry.FieldByName(QLatin1String(alan)).asFloat()); };
    const double refNo = qry.FieldByName(QStringLiteral("REFNO")).asFloat();
    // Each origin letter leads to its own form and key field, and a letter not named in this chain
    // opens nothing. For C, a row with CFISNO above 0 opens the collective form by that number;
    // otherwise a row with CFISNO 0 and REFNO 812 opens the single record with CREFNO 812.
    if (Kaynak == QLatin1String("C")) {
        if (qry.FieldByName(QStringLiteral("CFISNO")).asFloat() > 0)
            openDeclaredForm(QStringLiteral("Tfcaritopluhareket"), byField(QStringLiteral("CFISNO"), sayi("CFISNO"), {.owner = this}));
        else
            cariharAc(byField(QStringLiteral("CREFNO"), sayi("REFNO"), {.owner = this}));
    } else if (Kaynak == QLatin1String("B")) {
        bnkh01Ac(byField(QStringLiteral("BREFNO"), sayi("REFNO")));
    } else if (Kaynak == QLatin1String("E") || Kaynak == QLatin1String("S")) {
        // Notes are slips of the cheque and note slip form as cheques are.
        cekAc(byField(QStringLiteral("BOREFNO"), sayi("REFNO")));
    } else if (Kaynak == QLatin1String("R")) {
        openDeclaredForm(QStringLiteral("Tfkredik"), byField(QStringLiteral("REFNO"), sayi("REFNO")));
    } else if (Kaynak == QLatin1String("F") && refNo > 0) {
        // The form for a stock slip needs the slip's type code, so it is read from STKFIS first,
        // using REFNO as the slip number. If the slip is not there, nothing opens.
        Query q(dbDeri().connection(), QStringLiteral("select FISTURU from STKFIS\nwhere FISNO=:FISNO"));
        q.bind(QStringLiteral("FISNO"), refNo);
        q.exec();
        if (!q.next()) return;
        static const QStringList faturalar{"03", "04", "07", "08", "09", "10"};
        const StokFisTipi* tip = stokFisTipiHarfsiz(q.value(0).toString());
        // tip is null when the type text is not recognised, so it is tested before its code is
        // compared. A recognised type outside the list opens nothing either.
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

TfmhEntegreFisler* mhEntegreFislerAc(const QString& Kaynak, double FisNo)
{
    auto* f = new TfmhEntegreFisler;
    f->Kaynak = Kaynak;
    f->FisNo = FisNo;
    f->mastershow();
    // With a main menu the window becomes an MDI child, and the size is set again on what
    // addMdiChild returns. Without one the form is shown as a window of its own at the size from
    // its constructor.
    if (fmenu) {
        fmenu->addMdiChild(f)->resize(928, 480);
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
