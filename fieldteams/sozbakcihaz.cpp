/*
 * Lists the devices attached to open contracts and sends them to a report. The window gathers four
 * optional criteria, a separate function turns them into a statement with parameters, and the
 * confirm button runs that statement and passes the rows to the report routine.
 */
#include "fieldteams/sozbakcihaz.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/raporyazdir.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/plainform.h"
#include "framework/querypanel.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// Starts from the contract's device lines in BTAKIPMGH, so a contract with several devices gives
// several rows. The condition on M.KAPALI also drops lines whose contract is not found, despite
// the left join.
QueryFilter sozbakcihazSorgusu(const SozBakCihazKriter& k)
{
    QueryFilter f;
    // An amount not above 0 prints as 0,00.
    f.sql = QStringLiteral(
        "select M.BTAKIPMNO, M.KODU, M.BASTAR, M.BITTAR, "
        "case when M.TUTAR > 0 then M.TUTAR else 0 end as TUTAR, M.DOVKOD as DOVKOD_1, "
        "M.EKMADDE1, M.EKMADDE2, M.EKMADDE3, M.EKMADDE4, M.EKMADDE5, "
        "G.SISNO, T.SISTEM, T.UKODU, T.MARKA, T.MOD, T.STOKKOD, T.SERINO "
        "from BTAKIPMGH G left join BTAKIPM M on M.BTAKIPMNO=G.BTAKIPMNO "
        "left join TEKNIKT T on T.SISNO=G.SISNO and T.KODU=M.KODU "
        "where M.KAPALI='H'");
    // These conditions test TEKNIKT columns, so once one is in use, lines without a matching
    // device row fall out; with all criteria blank they stay, with empty device columns.
    f.equals(QStringLiteral("T.KODU"), QStringLiteral("KODU"), k.Kodu);
    f.equals(QStringLiteral("T.SISTEM"), QStringLiteral("SISTEM"), k.Sistem);
    f.equals(QStringLiteral("T.MARKA"), QStringLiteral("MARKA"), k.Marka);
    f.equals(QStringLiteral("T.MOD"), QStringLiteral("MOD"), k.Model);
    // Added last because the conditions above extend the where clause. Sorting by contract first
    // keeps the devices of one contract next to each other.
    f.sql += QStringLiteral(" order by M.BTAKIPMNO, G.SISNO");
    return f;
}

// Closing frees the window (the base's): a later call opens a new one rather than piling up
// hidden ones.
Tfsozbakcihaz::Tfsozbakcihaz(QWidget* parent)
    : ReportForm("Tfsozbakcihaz", QStringLiteral("Sözleşme Kapsamındaki Cihazlar"), Shape::Body, parent)
{
    // "Tamam" lists.
    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("    Tamam    "))
                    .withIcon(QStyle::SP_DialogOkButton)
                    .runs([this] { ToolButton3Click(); }).into(&ToolButton3),
                ReportButton::cikis("ToolButton4").afterSeparator().runs([this] { ToolButton4Click(); })
                    .into(&ToolButton4)});
    QueryPanel* panel = queryPanel();
    edKodu = panel->addCode(QStringLiteral("C.H.Kodu"), "edKodu", {.field = QStringLiteral("TEKNIKT.KODU")});
    edSistem = panel->addCode(QStringLiteral("Sistem"), "edSistem", {.field = QStringLiteral("TEKNIKT.SISTEM")});
    edMarka = panel->addCode(QStringLiteral("Marka"), "edMarka", {.field = QStringLiteral("TEKNIKT.MARKA")});
    edModel = panel->addCode(QStringLiteral("Model"), "edModel", {.field = QStringLiteral("TEKNIKT.MOD")});
    body()->addStretch(1);
    resize(420, 240);
}

void Tfsozbakcihaz::MasterShow()
{
    setListColour(*this);
}

SozBakCihazKriter Tfsozbakcihaz::kriter() const
{
    // The order must match the members of SozBakCihazKriter; all four are strings, so a swap would
    // compile unnoticed. Trimming makes a criterion of spaces count as blank.
    return {edKodu->text().trimmed(), edSistem->text().trimmed(), edMarka->text().trimmed(), edModel->text().trimmed()};
}

void Tfsozbakcihaz::ToolButton3Click()
{
    const QueryFilter q = sozbakcihazSorgusu(kriter());
    QueryDataSet rapor(&dbDeri().connection(), q.sql);
    rapor.Parameters = q.params;
    // The types of the dates, the amount and the contract number are declared before Open, and the
    // number is given a format without decimals.
    rapor.addField(QStringLiteral("BASTAR"), u'D');
    rapor.addField(QStringLiteral("BITTAR"), u'D');
    rapor.addField(QStringLiteral("TUTAR"), u'F');
    rapor.addField(QStringLiteral("BTAKIPMNO"), u'F').DisplayFormat = QStringLiteral("0");
    rapor.Open();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("sozbakcihaz");
    r.DizaynKodu = QStringLiteral("sozbakcihaz");
    // The request holds a pointer to a dataset local to this method, so it can be used only until
    // the method returns.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &rapor}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void Tfsozbakcihaz::ToolButton4Click()
{
    closeForm(*this);
}

Tfsozbakcihaz* sozbakcihazAc()
{
    auto* f = openMdiForm<Tfsozbakcihaz>(nullptr);
    // The constructor does not apply the list colour; MasterShow does, so it has to follow the
    // opening.
    f->MasterShow();
    return f;
}

} // namespace vx
