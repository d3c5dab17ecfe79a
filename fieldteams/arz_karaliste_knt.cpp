/*
 * Shows the installed systems whose serial number is on the black list in a read-only grid, prints
 * that grid and opens the system behind a row. arz_karaliste_kntAc opens the form and calls
 * MasterShow, which sets the grid's layout, runs the statement of karaListeKontrolCumlesi and only
 * then binds the grid. The dataset belongs to the form; the double click reads its current row.
 */
#include "fieldteams/arz_karaliste_knt.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/plainform.h"
#include "reporting/ultimdbreport.h"
#include "service/teknikt.h"

#include <QToolButton>

namespace vx {

// A system with the same black-listed number in SERINO and SERINO2 comes from the first select
// alone, as SERINO<>K.SERINO is false in the second. The null test is needed beside it: with
// SERINO null that comparison is not true, and a match on SERINO2 would be lost.
QString karaListeKontrolCumlesi()
{
    // Two joins rather than one on an OR, so each reads through its serial's index; the
    // second leaves out the pair the first has already listed.
    return QStringLiteral(
        "select T.*, K.ACIKLAMA, K.TARIH from TEKNIKT T inner join TEKNIKT_KLST K on T.SERINO=K.SERINO "
        "union all "
        "select T.*, K.ACIKLAMA, K.TARIH from TEKNIKT T inner join TEKNIKT_KLST K on T.SERINO2=K.SERINO "
        "where T.SERINO is null or T.SERINO<>K.SERINO "
        "order by KODU, SISNO");
}

Tfarz_karaliste_knt::Tfarz_karaliste_knt(QWidget* parent)
    : ReportForm("Tfarz_karaliste_knt", QStringLiteral("Kara Liste Kontrol"), Shape::Flush, parent)
{
    // "Liste" prints the grid.
    setToolBar({ReportButton::rapor("ToolButton1", QStringLiteral("      Liste      ")).runs([this] { ToolButton1Click(); })
                    .into(&ToolButton1),
                ReportButton::cikis("ToolButton2").afterSeparator().runs([this] { ToolButton2Click(); })
                    .into(&ToolButton2)});
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    body()->addWidget(DBGrid1, 1);
    resize(820, 480);
    connect(DBGrid1, &DataGrid::activated, this, guarded([this] { DBGrid1DblClick(); }));
}

Tfarz_karaliste_knt::~Tfarz_karaliste_knt()
{
    // The grid is a child widget and outlives qKaraListe, which goes with the form's members
    // before the base class deletes its children.
    DBGrid1->setDataSet(nullptr);
}

void Tfarz_karaliste_knt::MasterShow()
{
    setListColour(*this);
    GridDef sekil;
    QString baslik, alanlar;
    u4ListeSahaYap(&sekil, QStringLiteral("L_TEKNIKT_KLST2"), baslik, alanlar);
    DBGrid1->setGridDef(sekil);
    qKaraListe = std::make_unique<QueryDataSet>(&dbDeri().connection(), karaListeKontrolCumlesi());
    // A date on either engine, whatever type the driver reports for the joined column.
    qKaraListe->addField(QStringLiteral("TARIH"), u'D');
    qKaraListe->Open();
    DBGrid1->setDataSet(qKaraListe.get());
}

void Tfarz_karaliste_knt::ToolButton1Click()
{
    DBGridYazdir(DBGrid1, QStringLiteral("Kara Liste Kontrol"), QString());
}

void Tfarz_karaliste_knt::ToolButton2Click()
{
    closeForm(*this);
}

void Tfarz_karaliste_knt::DBGrid1DblClick()
{
    // Nothing to open before MasterShow has created the dataset or when no system matched.
    if (!qKaraListe || !qKaraListe->Active() || qKaraListe->IsEmpty()) return;
    // KODU and SISNO together pick the system, and both go as bound values beside the filter text.
    openDeclaredForm(QStringLiteral("Tfteknikt"),
                     {.filtre = QStringLiteral("KODU=:KODU AND SISNO=:SISNO"),
                      .parametreler = {{QStringLiteral("KODU"), qKaraListe->FieldByName(QStringLiteral("KODU")).asString()},
                                       {QStringLiteral("SISNO"), qKaraListe->FieldByName(QStringLiteral("SISNO")).asString()}},
                      .liste = QStringLiteral("1"),
                      .owner = this});
}

Tfarz_karaliste_knt* arz_karaliste_kntAc()
{
    auto* f = openMdiForm<Tfarz_karaliste_knt>(nullptr);
    f->MasterShow();
    return f;
}

} // namespace vx
