/*
 * Builds one SELECT for the printable plan list from the days and technician codes a planner
 * shows, and puts the result in a read-only grid. The planner is read once into a condition of
 * days and codes, the statement text and its bound values are made from that together, and the
 * form opens its query with both. The kind has to be set before the query is built, because it
 * picks the table, the technician columns and the grid layout alike.
 */
#include "fieldteams/ekiptakipplanlst.h"

#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/scheduler.h"
#include "reporting/ultimdbreport.h"

#include <QToolButton>

namespace vx {

// The text and p grow together: each placeholder written into the statement gets its value
// appended to p in the same pass. Any kind other than "E" is treated as activities.
QString planListeSql(const QString& Tur, const QString& SERISPLAN, const PlanListeKosulu& k, Params& p)
{
    const bool servis = Tur == QLatin1String("E");
    QString sql = servis ? QStringLiteral("select * from ARZ where (") : QStringLiteral("select * from GORUSMELER where (");
    // Each day as a whole day, so that a date kept with a time of day still lists.
    QStringList gunler;
    for (int i = 0; i < k.gunler.size(); ++i) {
        // Both ends carry the index i, so several days can stand in one statement. For 5 March as
        // day 0, RTARIH0 is 5 March 00:00 and RTARIHS0 is 6 March 00:00; a row at 5 March 14:30 is
        // in, one at 6 March 00:00 is not.
        gunler << QStringLiteral("(RTARIH>=:RTARIH%1 AND RTARIH<:RTARIHS%1)").arg(i);
        p.push_back({QStringLiteral("RTARIH%1").arg(i), QDateTime(k.gunler[i], QTime(0, 0))});
        p.push_back({QStringLiteral("RTARIHS%1").arg(i), QDateTime(k.gunler[i].addDays(1), QTime(0, 0))});
    }
    // With no days the condition is false, which keeps the statement valid and the list empty
    // instead of listing the whole table.
    sql += gunler.isEmpty() ? QStringLiteral("1=0") : gunler.join(QStringLiteral(" or "));
    // The day tests are joined with "or", so this bracket must close before the "and" conditions
    // below; otherwise those would bind to the last day only.
    sql += u')';
    if (!k.teknisyenler.isEmpty()) {
        QStringList kolonlar;
        for (int j = 0; j < k.teknisyenler.size(); ++j) {
            const QString ad = QStringLiteral(":XTEKN%1").arg(j);
            // The value is kept under the name without its colon, while the SQL text uses ad with
            // it.
            p.push_back({ad.mid(1), k.teknisyenler[j]});
            if (!servis) {
                kolonlar << QStringLiteral("GORUSEN=") + ad;
            } else if (SERISPLAN == QLatin1String("E")) {
                kolonlar << QStringLiteral("RTEKN=") + ad;
            } else {
                // Here a slip belongs to a technician who stands in TEKN, TEKN2 or one of TEKN10
                // to TEKN23, sixteen columns in all.
                QStringList alanlar{QStringLiteral("TEKN"), QStringLiteral("TEKN2")};
                for (int i = 10; i <= 23; ++i) alanlar << QStringLiteral("TEKN%1").arg(i);
                QStringList testler;
                // The sixteen tests share one placeholder, so one value per technician is enough.
                // A null column counts as blank and so matches a blank code.
                for (const QString& a : std::as_const(alanlar)) testler << QStringLiteral("COALESCE(ARZ.%1,'')=%2").arg(a, ad);
                kolonlar << u'(' + testler.join(QStringLiteral(" OR ")) + u')';
            }
        }
        sql += QStringLiteral(" and (") + kolonlar.join(QStringLiteral(" OR ")) + u')';
    }
    // Slips too keep to the user's authority codes, as the dispatch board and the slip form do.
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    if (!yetki.isEmpty()) sql += QStringLiteral(" and ") + yetki;
    // A blank technician first on both engines.
    sql += servis ? QStringLiteral(" order by RTARIH,COALESCE(RTEKN,''),RSAAT")
                  : QStringLiteral(" order by RTARIH,COALESCE(GORUSEN,''),RSAAT");
    return sql;
}

// The last day is included: a planner showing 3 to 9 March gives seven days. The resource names
// are taken as the technician codes, so they must stay codes and not display names.
PlanListeKosulu planListeKosulu(const Scheduler& s)
{
    PlanListeKosulu k;
    for (QDate d = s.firstDay(); d <= s.lastDay(); d = d.addDays(1)) k.gunler << d;
    for (const SchedulerResource& r : s.resources()) k.teknisyenler << r.name;
    return k;
}

TfEkipTakipPlanLst::TfEkipTakipPlanLst(QWidget* parent)
    : ReportForm("TfEkipTakipPlanLst", QStringLiteral("İş Planı"), Shape::Flush, parent), qArz(&dbDeri().connection())
{
    resize(900, 560);
    setToolBar({ReportButton::rapor("ToolButton1")
                    .withIcon(QStyle::SP_FileDialogContentsView)
                    .runs([this] { ToolButton1Click(); }).into(&ToolButton1),
                ReportButton::cikis("ToolButton7").runs([this] { close(); }).into(&ToolButton7)});
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditable(false);
    body()->addWidget(cxGrid1, 1);
}

// The grid is a child widget and outlives the member qArz, since members are destroyed before the
// base class deletes the children. It therefore has to let go of the data set first.
TfEkipTakipPlanLst::~TfEkipTakipPlanLst()
{
    cxGrid1->setDataSet(nullptr);
}

// Can run again on the same form: the grid is detached and the query closed before the new
// statement is set, and the field definitions are made only the first time.
void TfEkipTakipPlanLst::mastershow()
{
    const QString seri = u4ParamOku(QStringLiteral("SERISPLAN")).trimmed();
    GridDef shape;
    QString baslik, sahalar;
    u4cxListeSahaYap(&shape, nullptr, Tur == QLatin1String("E") ? QStringLiteral("L_ARZISPLAN") : QStringLiteral("L_GORUS_ISPLAN"),
                     baslik, sahalar);
    cxGrid1->setDataSet(nullptr);
    qArz.Close();
    // The fields of the dictionary, so that dates and times show as such on every engine.
    if (qArz.fieldCount() == 0)
        u4AlanlariYap(Tur == QLatin1String("E") ? QStringLiteral("ARZ") : QStringLiteral("GORUSMELER"), qArz);
    Params p;
    qArz.SQL = planListeSql(Tur, seri, Kosul, p);
    qArz.Parameters = p;
    qArz.Open();
    u4AlanFormatla(qArz);
    // FindField is used because either table may lack one of these fields; a missing one is
    // skipped.
    for (const char* f : {"RSAAT", "RSAAT2"})
        if (Field* alan = qArz.FindField(QLatin1String(f))) alan->DisplayFormat = QStringLiteral("hh:mm");
    for (const char* f : {"AFIS", "GORUSNO"})
        if (Field* alan = qArz.FindField(QLatin1String(f))) alan->DisplayFormat = QStringLiteral("0");
    if (!shape.columns.isEmpty()) cxGrid1->setGridDef(shape);
    cxGrid1->setDataSet(&qArz);
    qArz.First();
}

void TfEkipTakipPlanLst::ToolButton1Click()
{
    cxGridYazdir(cxGrid1, windowTitle(), QString());
}

// Tur and Kosul must be filled before mastershow, which reads both to build the statement.
TfEkipTakipPlanLst* EkipTakipPlanLstAc(const Scheduler& Plan, const QString& Tur)
{
    auto* f = openMdiForm<TfEkipTakipPlanLst>(nullptr);
    f->Tur = Tur;
    f->Kosul = planListeKosulu(Plan);
    f->mastershow();
    return f;
}

} // namespace vx
