/*
 * Lists loan instalments month by month: the left grid holds the months that have instalments, the
 * right one the instalments of a single month with the paid and open totals of their loans.
 * mastershow has to run after construction; it sets up both grids and calls SorguAc, which reads
 * the months, sets BuAy to the month of the session's date and passes it to SorguAc2 for the
 * instalments. Double-clicking a month runs SorguAc2 again with that month. Months travel between
 * these steps as the text krediAyi builds, which firstOfMonth turns back into a date.
 */
#include "finance/kreditakibi.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/ui/u4fmsg.h"
#include "finance/kredi_odmpln.h"
#include "finance/listwindow.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "reporting/ultimdbreport.h"

#include <QSplitter>
#include <QToolButton>

namespace vx {

namespace {

const QString kAy = QStringLiteral("Ay");

// Reverses krediAyi: "2024 03" gives 1 March 2024. Text that does not split into two parts at the
// blank, or whose parts are not numbers, gives an invalid date.
QDate firstOfMonth(const QString& ay)
{
    const QStringList p = ay.split(u' ');
    if (p.size() != 2) return QDate();
    return QDate(p[0].toInt(), p[1].toInt(), 1);
}

} // namespace

// Zero padding keeps the text at seven characters, the width of the Ay field, and makes text order
// equal date order: "2024 09" sorts before "2024 10".
QString krediAyi(const QDate& d)
{
    return QStringLiteral("%1 %2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

QString krediTakipSql(const Dialect& d, const QString& ay, Params& params)
{
    const QDate bas = firstOfMonth(ay);
    params.push_back({QStringLiteral("AY"), ay});
    params.push_back({QStringLiteral("BAS"), QDateTime(bas, QTime(0, 0))});
    // The range is half open, so a due date with a time on the month's last day still counts: for
    // "2024 12" it runs from 1 December 2024 up to but not including 1 January 2025.
    params.push_back({QStringLiteral("SON"), QDateTime(bas.isValid() ? bas.addMonths(1) : bas, QTime(0, 0))});
    // A row whose ODENDI is null fails this test and lands in the ELSE branches, so it counts as
    // open: of 12 instalments with 5 marked 'E', XODENENTAKSIT is 5 and XKALANTAKSIT 7.
    const QString paid = QStringLiteral("ODENDI='E'");
    // The month limits only the outer rows; the subquery S sums over all instalments of the loan,
    // so each row of a loan repeats the same totals. COALESCE keeps a null KKDF or BSMV from
    // turning the whole tax sum null.
    return QStringLiteral(
               "SELECT H.*, K.KREDIADI, K.BKODU, K.BKODUTIC, K.KREDITUTARI, K.VADEAY, K.FAIZ, K.MASRAF, K.BASTAR, "
               "%1 AS AY, COALESCE(H.KKDF,0)+COALESCE(H.BSMV,0) AS XTAKSITVERGI, S.XODENENANAPARA, S.XODENENFAIZ, "
               "S.XODENENVERGI, S.XTAKSITSAYISI, S.XODENENTAKSIT, S.XKALANTAKSIT, S.XODENENTOPLAMPARA, "
               "S.XKALANFAIZLIBORC, S.XKALANFAIZSIZBORC FROM KRH H JOIN KRM K ON K.KREDIKODU=H.KREDIKODU "
               "JOIN (SELECT KREDIKODU, "
               "SUM(CASE WHEN %2 THEN TAKSITANAPARA ELSE 0 END) AS XODENENANAPARA, "
               "SUM(CASE WHEN %2 THEN TAKSITFAIZ ELSE 0 END) AS XODENENFAIZ, "
               "SUM(CASE WHEN %2 THEN COALESCE(KKDF,0)+COALESCE(BSMV,0) ELSE 0 END) AS XODENENVERGI, "
               "COUNT(*) AS XTAKSITSAYISI, "
               "SUM(CASE WHEN %2 THEN 1 ELSE 0 END) AS XODENENTAKSIT, "
               "SUM(CASE WHEN %2 THEN 0 ELSE 1 END) AS XKALANTAKSIT, "
               "SUM(CASE WHEN %2 THEN TAKSITTUTARI ELSE 0 END) AS XODENENTOPLAMPARA, "
               "SUM(CASE WHEN %2 THEN 0 ELSE TAKSITTUTARI END) AS XKALANFAIZLIBORC, "
               "SUM(CASE WHEN %2 THEN 0 ELSE TAKSITANAPARA END) AS XKALANFAIZSIZBORC "
               "FROM KRH GROUP BY KREDIKODU) S ON S.KREDIKODU=H.KREDIKODU "
               "WHERE H.VADE>=:BAS AND H.VADE<:SON ORDER BY H.VADE, H.KREDIKODU, H.TAKSITNO")
        .arg(d.typedParam(QStringLiteral(":AY"), u'V', 7), paid);
}

TfKrediTakibi::TfKrediTakibi(QWidget* parent)
    : ReportForm("fKrediTakibi", QStringLiteral("Kredi Takibi"), Shape::Flush, parent)
{
    setToolBar({ReportButton::rapor("btnRapor").withIcon(QStyle::SP_FileDialogDetailedView).runs([this] { RaporClick(); })
                    .into(&btnRapor),
                ReportButton::excel("btnExcel", QStringLiteral("Excel"))
                    .withIcon(QStyle::SP_DriveHDIcon)
                    .runs([this] { ExcelClick(); }).into(&btnExcel),
                ReportButton::listeDizayni("btnListDiz").runs([this] { ListeDizayniClick(); }).into(&btnListDiz),
                ReportButton::cikis("btnCikis").afterSeparator().runs([this] { close(); }).into(&btnCikis)});
    auto* split = new QSplitter(this);
    cxGrid1 = new DataGrid(split);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->groupPanel()->hide();
    cxGrid2 = new DataGrid(split);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    split->setSizes({110, 800});
    split->setStretchFactor(1, 1);
    body()->setSpacing(-1); // the style's gap under the bar
    body()->addWidget(split, 1);
    connect(cxGrid1, &DataGrid::activated, this, guarded(this, &TfKrediTakibi::AyDblClick));
    connect(cxGrid2, &DataGrid::activated, this, guarded(this, &TfKrediTakibi::TaksitDblClick));
}

// The data sets are members and are destroyed before the base class deletes the child grids, so
// the grids must let go of them first.
TfKrediTakibi::~TfKrediTakibi()
{
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
}

void TfKrediTakibi::mastershow()
{
    u4FormDiziEkle(&TfKrediTakibi::staticMetaObject);
    setListColour(*this);
    GridDef shape;
    QString title, columns;
    u4cxListeSahaYap(&shape, nullptr, QStringLiteral("L_KRH2"), title, columns);
    if (!shape.columns.isEmpty()) cxGrid2->setGridDef(shape);
    GridDef ay;
    GridColumnDef c;
    c.caption = kAy;
    c.fieldName = kAy;
    c.width = 80;
    ay.columns << c;
    cxGrid1->setGridDef(ay);
    // The hook reads BuAy at call time, so the marked row is the month of the session's date and
    // does not move when another month is opened.
    cxGrid1->setRowColorHook([this](const RowValues& r) -> std::optional<RowColors> {
        if (r.value(kAy).toString() != BuAy) return std::nullopt;
        return RowColors{QColor(Qt::red), QColor(Qt::white)};
    });
    SorguAc();
}

void TfKrediTakibi::SorguAc()
{
    Database& db = dbDeri().connection();
    // The grid is detached before the assignment below destroys the data set it may still be
    // showing.
    cxGrid1->setDataSet(nullptr);
    m_aylar = std::make_unique<DataSet>();
    m_aylar->addField(kAy, u'V', 7);
    m_aylar->Open();
    const Dialect& d = db.dialect();
    Query q(db, QStringLiteral("SELECT DISTINCT %1, %2 FROM KRH WHERE VADE IS NOT NULL ORDER BY 1, 2")
                    .arg(d.yearOf(QStringLiteral("VADE")), d.monthOf(QStringLiteral("VADE"))));
    q.exec();
    while (q.next()) {
        m_aylar->Append();
        m_aylar->FieldByName(kAy).setValue(krediAyi(QDate(q.value(0).toInt(), q.value(1).toInt(), 1)));
        m_aylar->Post();
    }
    // Set before the grid gets its data, because the row colour hook compares each month with it.
    BuAy = krediAyi(session().OturumTarihi.date());
    // When the session's month has no instalments the cursor goes to the first month, while the
    // right grid is still opened for BuAy and stays empty.
    if (!m_aylar->Locate(kAy, BuAy)) m_aylar->First();
    cxGrid1->setDataSet(m_aylar.get());
    SorguAc2(BuAy);
}

void TfKrediTakibi::SorguAc2(const QString& Ay)
{
    Database& db = dbDeri().connection();
    cxGrid2->setDataSet(nullptr);
    Params p;
    // Building the SQL also fills p, which is handed to the data set further down; fields and
    // parameters both have to be in place before Open.
    m_taksitler = std::make_unique<QueryDataSet>(&db, krediTakipSql(db.dialect(), Ay, p));
    // The instalment's fields from the dictionary, so dates and numbers show as such on both engines.
    u4AlanlariYapBag(QStringLiteral("KRH"), *m_taksitler, db);
    // BASTAR is selected from KRM, not KRH, so it is added by hand beside the KRH dictionary
    // fields.
    m_taksitler->addField(QStringLiteral("BASTAR"), u'D');
    m_taksitler->Parameters = p;
    m_taksitler->Open();
    u4AlanFormatla(*m_taksitler);
    cxGrid2->setDataSet(m_taksitler.get());
}

void TfKrediTakibi::AyDblClick()
{
    if (!m_aylar || m_aylar->IsEmpty()) return;
    SorguAc2(m_aylar->FieldByName(kAy).asString());
}

void TfKrediTakibi::TaksitDblClick()
{
    if (!m_taksitler || m_taksitler->IsEmpty()) return;
    // This tests the grid's layout, not the data: the query returns KREDIKODU even when the user's
    // list design leaves the column out.
    if (cxGrid2->columnOf(QStringLiteral("KREDIKODU")) < 0) {
        u4Uyari(QStringLiteral("Liste dizaynına kredi kodu alanını ekleyiniz"));
        return;
    }
    Kredi_OdmPlnAc(m_taksitler->FieldByName(QStringLiteral("KREDIKODU")).asString());
}

void TfKrediTakibi::RaporClick()
{
    cxGridYazdir(cxGrid2, BuAy + u' ' + windowTitle(), QString());
}

void TfKrediTakibi::ExcelClick()
{
    exportGridWithRight(cxGrid2);
}

void TfKrediTakibi::ListeDizayniClick()
{
    designListWithRight(this, windowTitle(), QStringLiteral("L_KRH2"));
}

// The caller gets a pointer it does not own; the window frees itself on close, so the pointer
// holds only while the window is open.
TfKrediTakibi* KrediTakibiAc()
{
    auto* f = new TfKrediTakibi;
    f->mastershow();
    showListWindow(f, QSize(1100, 600));
    return f;
}

} // namespace vx
