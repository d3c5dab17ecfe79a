/*
 * Looks for inconsistencies between voucher headers (MHFISM) and voucher lines (MHFISH) and lists
 * the offending rows. Showing the window or pressing the query button leads to SorguAc, which has
 * fisKontroluCalistir run the checks in order and leave the first non-empty result open in fism.
 * The returned index then selects the grid layout for those rows. A later check is reached only
 * once the earlier ones find nothing, so the user corrects the listed vouchers and queries again.
 * Double-clicking a row opens its voucher.
 */
#include "ledger/hesapkodbosliste.h"

#include "framework/plainform.h"
#include "core/db/database.h"
#include "core/db/rounding.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4menu.h"
#include "ledger/mhfisgirisi.h"

#include <QToolButton>

namespace vx {

// The position in this list is the index that fisKontroluCalistir returns and SorguAc uses to find
// the layout, so a layout must fit the columns of its own statement.
std::vector<FisKontrolu> fisKontrolleri(const Dialect& d)
{
    // Amounts are compared at two decimals, so that binary fractions such as 0.1 + 0.2 against 0.3
    // do not report a balanced voucher.
    const auto r2 = [&d](const QString& e) { return roundTo(d, e, 2); };
    // The first check applies this difference only to headers that have lines; a header without
    // any is left to the fifth check.
    const QString fark = r2(QStringLiteral("M.TBORCTL")) + QStringLiteral(" - ") + r2(QStringLiteral("M.TALACAKTL"));
    // Each line is rounded before summing: two lines of 0.004 give 0.00, not 0.01. The HAVING
    // clause rounds the sum again, since ten floating-point lines of 0.10 can add up to
    // 0.9999999999999999 and would differ from one line of 1.00.
    const QString borc = QStringLiteral("SUM(") + r2(QStringLiteral("BORCTL")) + QStringLiteral(")");
    const QString alacak = QStringLiteral("SUM(") + r2(QStringLiteral("ALACAKTL")) + QStringLiteral(")");
    // Each check reads the lines once: the headers through their key, a line's account or
    // header only for the distinct values the lines hold. A NULL never hides a fault.
    return {
        {QStringLiteral("Hesap kodu boş satırı olan ya da toplamları tutmayan fişler"),
         QStringLiteral("select M.FISNO, M.TARIH, M.EVRAKNO, M.TBORCTL, M.TALACAKTL, M.ACIKLAMA, M.OZELKOD, M.KAYNAK "
                        "from MHFISM M where (")
             + fark
             + QStringLiteral(" <> 0 and exists (select 1 from MHFISH H where H.FISNO = M.FISNO)) "
                              "or M.FISNO in (select H.FISNO from MHFISH H where H.HESAPKODU is null or H.HESAPKODU = '') "
                              "order by M.FISNO"),
         QStringLiteral("L_MHFISM")},
        {QStringLiteral("Satırları tutmayan fişler"),
         QStringLiteral("select FISNO, CAST(%1 AS DOUBLE PRECISION) as TBORCTL, CAST(%2 AS DOUBLE PRECISION) as TALACAKTL "
                        "from MHFISH group by FISNO having %3 <> %4 order by FISNO")
             .arg(borc, alacak, r2(borc), r2(alacak)),
         QStringLiteral("L_MHFISH_TOPLAM")},
        {QStringLiteral("Hesap planında olmayan hesaplı satırlar"),
         QStringLiteral("select H.*, M.TBORCTL, M.TALACAKTL from MHFISH H inner join MHFISM M on H.FISNO = M.FISNO "
                        "where H.HESAPKODU is null or H.HESAPKODU in (select K.HESAPKODU from (select distinct HESAPKODU "
                        "from MHFISH where HESAPKODU is not null) K where not exists (select 1 from MHHESAPPLANVIEW P "
                        "where P.HESAPKODU = K.HESAPKODU)) order by H.FISNO, H.REFNO"),
         QStringLiteral("L_MHFISH_TOPLAM")},
        {QStringLiteral("Fişi olmayan satırlar"),
         QStringLiteral("select * from MHFISH H where H.FISNO in (select K.FISNO from (select distinct FISNO from MHFISH) K "
                        "where not exists (select 1 from MHFISM M where M.FISNO = K.FISNO)) order by H.FISNO, H.REFNO"),
         QStringLiteral("L_MHFISH")},
        {QStringLiteral("Satırı olmayan fişler"),
         QStringLiteral("select * from MHFISM M where not exists (select 1 from MHFISH H where H.FISNO = M.FISNO) "
                        "order by M.FISNO"),
         QStringLiteral("L_MHFISM")},
        {QStringLiteral("Tarihi hiçbir satırının tarihi olmayan fişler"),
         QStringLiteral("select * from MHFISM M where not exists (select 1 from MHFISH H where H.FISNO = M.FISNO "
                        "and H.TARIH = M.TARIH) order by M.FISNO"),
         QStringLiteral("L_MHFISM")},
    };
}

int fisKontroluCalistir(QueryDataSet& fism)
{
    const std::vector<FisKontrolu> kontroller = fisKontrolleri(fism.Connection->dialect());
    for (int i = 0; i < int(kontroller.size()); ++i) {
        fism.Close();
        // The statements return different columns, so the fields of the previous check must go
        // before the next one opens.
        fism.clearFields();
        fism.SQL = kontroller[i].sql;
        fism.Open();
        // Returns with the result still open, ready for the caller to show.
        if (!fism.IsEmpty()) return i;
    }
    return -1;
}

Tfhesapkodbosliste::Tfhesapkodbosliste(QWidget* parent)
    : ReportForm("fhesapkodbosliste", QStringLiteral("Fiş Kontrol"), Shape::Flush, parent), fism(&dbDeri().connection())
{
    resize(900, 520);
    // The bar paints the theme's gradient under its buttons (ToolBar1CustomDraw).
    ToolBar1 = toolBar();
    setToolBar({ReportButton::liste("ToolButton4", QStringLiteral("Sorgula"))
                    .withIcon(QStyle::SP_BrowserReload)
                    .runs([this] { ToolButton4Click(); }).into(&ToolButton4),
                ReportButton::cikis("ToolButton2", QStringLiteral("     Çıkış     ")).runs([this] { ToolButton2Click(); })
                    .into(&ToolButton2)});
    enterListe = false;
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->groupPanel()->hide(); // no grouping by a dragged column
    body()->addWidget(cxGrid1, 1);
    // Large ledgers: the whole result, not a window of it.
    fism.ChunkSize = 100000;
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DBTableView1CellDblClick(); }));
}

Tfhesapkodbosliste::~Tfhesapkodbosliste()
{
    // The grid is a child widget, destroyed by the base class after the member fism is already
    // gone, so it must let go of the dataset first.
    cxGrid1->setDataSet(nullptr);
}

void Tfhesapkodbosliste::FormShow()
{
    // Set before the query, so a further show event does not start the checks again even if this
    // run raises.
    m_gosterildi = true;
    setListColour(*this);
    SorguAc();
}

void Tfhesapkodbosliste::ToolButton4Click()
{
    // Starts again from the first check, not from the one last shown, so a correction that upset
    // an earlier rule is noticed.
    SorguAc();
}

void Tfhesapkodbosliste::SorguAc()
{
    // The grid is detached while fism is closed, loses its fields and is reopened with other
    // columns.
    cxGrid1->setDataSet(nullptr);
    Kontrol = fisKontroluCalistir(fism);
    // The same dialect gives the same list, so Kontrol is a valid index into it.
    const std::vector<FisKontrolu> kontroller = fisKontrolleri(fism.Connection->dialect());
    GridDef d;
    QString baslik, saha;
    // With no finding (-1) the last layout is taken, index 5, because fism then holds the empty
    // result of that check.
    u4cxListeSahaYap(&d, nullptr, kontroller[Kontrol < 0 ? kontroller.size() - 1 : Kontrol].liste, baslik, saha);
    u4AlanFormatla(fism);
    // Runs after the general formatting so that these numbers show without decimals. Not every
    // check returns all three: the grouped one has only FISNO, hence the test for a missing field.
    for (const char* f : {"FISNO", "REFNO", "YEVMIYENO"})
        if (Field* k = fism.FindField(QLatin1String(f))) k->DisplayFormat = QStringLiteral("0");
    cxGrid1->setGridDef(d);
    cxGrid1->setDataSet(&fism);
    cxGrid1->setEditable(false);
    fism.First();
    u4Uyari(Kontrol >= 0
                ? QStringLiteral("Kontrol tamamlanmadı. Listelenen kayıtları inceleyip, sorgulamaya devam ediniz")
                : QStringLiteral("Kontrol tamamlandı"));
}

void Tfhesapkodbosliste::cxGrid1DBTableView1CellDblClick()
{
    if (!fism.Active() || fism.IsEmpty()) return;
    const Field* no = fism.FindField(QStringLiteral("FISNO"));
    if (!no) return;
    // The number is read as a double and written in fixed notation; the default format would turn
    // 1234567 into 1.23457e+06 and the filter would miss the voucher.
    mhFisGirisiAc(false, false, QStringLiteral("FISNO=") + QString::number(no->asFloat(), 'f', 0), QStringLiteral("1"), this);
}

void Tfhesapkodbosliste::ToolButton2Click()
{
    closeForm(*this);
}

void Tfhesapkodbosliste::showEvent(QShowEvent* e)
{
    ReportForm::showEvent(e);
    // Show events also arrive when a hidden or minimised window returns; the flag keeps those from
    // repeating the queries and the message.
    if (!m_gosterildi) runGuarded([this] { FormShow(); });
}

} // namespace vx
