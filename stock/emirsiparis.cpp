/*
 * Shows what a work order still has to buy: the lines of its recipe code with the quantity to
 * order, and below them the open orders of the current component. The opener sets the recipe code,
 * the work order number and its quantity, then mastershow binds the queries and fills both grids.
 * A move in the upper grid reloads the lower one, unless m_yenileniyor says that the lines
 * themselves are being reloaded. Marks live in RECH.SEC, so a change is written to the table and
 * read back. Printing and export narrow the upper grid to the marked lines while they run.
 */
#include "stock/emirsiparis.h"

#include "core/db/database.h"
#include "core/db/transaction.h"
#include "framework/plainform.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/reportform.h"
#include "reporting/exceldokum.h"
#include "reporting/formyazdir.h"

#include <QSplitter>
#include <QTabWidget>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// Changes only the display format, not the value, and skips a name the data set lacks. Callers
// here run it after u4AlanFormatla, so this format is the last one set.
void numaraBicimi(DataSet& d, std::initializer_list<const char*> alanlar)
{
    for (const char* a : alanlar)
        if (Field* f = d.FindField(QLatin1String(a))) f->DisplayFormat = QStringLiteral("0");
}

// With ADET 2, BCARPAN 3 and :EMIRADET 10 the need XMIKTAR is 60; a balance of 45 gives XSIPADET
// 15, a balance of 80 gives 0. A null BCARPAN counts as 1, and a component without movements has
// balance 0. The outer select is needed because XMIKTAR and XBAKIYE are aliases, which the select
// that defines them cannot reuse in an expression.
QString emirReceteSiparisSql()
{
    // The balance of the recipe's components is summed once per component.
    return QStringLiteral(
        "select T.*, case when T.XMIKTAR-T.XBAKIYE>=0 then T.XMIKTAR-T.XBAKIYE else 0 end as XSIPADET from"
        " (select H.*, S.CINSI as STOKADI2, S.URETICIKOD, S.SATICIKOD, coalesce(B.BAKIYE,0) as XBAKIYE,"
        " H.ADET*coalesce(H.BCARPAN,1)*:EMIRADET as XMIKTAR"
        " from RECH H left join STOK S on S.STOKKOD=H.RSTOKKOD"
        " left join (select X.STOKKOD, sum(case when X.GC='G' then X.MIKTAR*X.BCARPAN when X.GC='C'"
        " then -X.MIKTAR*X.BCARPAN else 0 end) as BAKIYE from STOKHAR X"
        " where X.STOKKOD in (select RSTOKKOD from RECH where RECETEKOD=:RECETEKOD) group by X.STOKKOD) B"
        " on B.STOKKOD=H.RSTOKKOD"
        " where H.RECETEKOD=:RECETEKOD and coalesce(H.SEC,'') in (:SEC1,:SEC2)) T order by T.RREFNO");
}

// A null KAPALI counts as open, and the left joins keep an order line whose item or account card
// is missing.
QString emirAcikSiparisSql()
{
    return QStringLiteral("select H.*, S.CINSI as STOKADI, K.FIRMA as XFIRMA from SIPH H"
                          " left join STOK S on S.STOKKOD=H.STOKKOD left join KART K on K.KODU=H.KODU"
                          " where coalesce(H.KAPALI,'H')<>'E' and H.STOKKOD=:STOKKOD order by H.SIPHNO");
}

// The where clause reaches the same lines the grid can show; a line with some other SEC value
// keeps it.
void receteSatirlariniIsaretle(Database& db, const QString& receteKod, const QString& isaret)
{
    Transaction t(db);
    db.exec(QStringLiteral("update RECH set SEC=:SEC where RECETEKOD=:RECETEKOD and coalesce(SEC,'') in ('E','')"),
            {{QStringLiteral("SEC"), isaret}, {QStringLiteral("RECETEKOD"), receteKod}});
    t.commit();
}

Tfemirsiparis::Tfemirsiparis(QWidget* parent)
    : ReportForm("femirsiparis", QStringLiteral("Reçeteden Satınalma Siparişi Oluşturma"), Shape::Flush, parent),
      rech(nullptr), siparis(nullptr), emir(nullptr), kart(nullptr), stok(nullptr)
{
    setToolBar({ReportButton::own("tbTumunuSec", QStringLiteral("T.Seç"), QStyle::SP_DialogApplyButton,
                                  [this] { TumunuSec(QStringLiteral("E")); })
                    .into(&tbTumunuSec),
                ReportButton::own("tbTumunuKaldir", QStringLiteral("T.Kaldır"), QStyle::SP_DialogResetButton,
                                  [this] { TumunuSec(QString()); })
                    .into(&tbTumunuKaldir),
                ReportButton::rapor("tbRapor").afterSeparator().runs([this] { RaporClick(); }).into(&tbRapor),
                ReportButton::own("tbSiparisListe", QStringLiteral(" Sipariş Liste "), QStyle::SP_FileDialogDetailedView,
                                  [this] { SiparisListeClick(); })
                    .into(&tbSiparisListe),
                ReportButton::own("tbFormBasim", QStringLiteral("Sipariş Form Basımı"), QStyle::SP_DriveFDIcon,
                                  [this] { FormBasimClick(); })
                    .into(&tbFormBasim),
                ReportButton::own("tbFormDizayn", QStringLiteral("Sipariş Form Dizaynı"), QStyle::SP_FileDialogListView,
                                  [this] { FormDizaynClick(); })
                    .into(&tbFormDizayn),
                ReportButton::cikis("tbCikis").afterSeparator().into(&tbCikis)});

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    cxGrid2 = new DataGrid(PageControl1);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    PageControl1->addTab(cxGrid2, QStringLiteral("Açık Siparişler"));
    auto* bolme = new QSplitter(Qt::Vertical, this);
    bolme->addWidget(cxGrid1);
    bolme->addWidget(PageControl1);
    bolme->setStretchFactor(0, 3);
    bolme->setStretchFactor(1, 2);
    body()->addWidget(bolme, 1);

    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { satirIsaretDegistir(); }));
    // Reloading and repositioning rech can scroll it too, which is why siparis_refresh looks at
    // m_yenileniyor before it queries.
    rech.AfterScroll = [this](DataSet&) { siparis_refresh(); };
    resize(1100, 640);
}

Tfemirsiparis::~Tfemirsiparis()
{
    // The data sets are members and are destroyed before the QWidget base deletes its child grids,
    // so the grids must let go of them here or they would hold dangling pointers.
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
}

// Binds ReceteKod, UrefNo and EmirAdet, so they must be set before the call. The stok query only
// gets its text here; the form print and the form design open it when they first need it.
void Tfemirsiparis::mastershow()
{
    setListColour(*this);
    Database* db = dbDeri().DBConn.get();
    for (QueryDataSet* q : {&rech, &siparis, &emir, &kart, &stok}) q->Connection = db;
    rech.SQL = emirReceteSiparisSql();
    siparis.SQL = emirAcikSiparisSql();
    emir.SQL = QStringLiteral("select * from EMIR where UREFNO=:UREFNO");
    kart.SQL = QStringLiteral("select * from KART where KODU=:KODU");
    stok.SQL = QStringLiteral("select STOKKOD,CINSI from STOK");
    // Typed from the dictionary, so dates show as dates on every engine.
    if (rech.fieldCount() == 0) u4AlanlariYapBag(QStringLiteral("RECH"), rech, *db);
    if (siparis.fieldCount() == 0) u4AlanlariYapBag(QStringLiteral("SIPH"), siparis, *db);
    GridDef satirlar, siparisler;
    QString baslik, saha;
    u4cxListeSahaYap(&satirlar, nullptr, QStringLiteral("L_EMIRRECH"), baslik, saha);
    u4cxListeSahaYap(&siparisler, nullptr, QStringLiteral("L_EMIRRECH2"), baslik, saha);
    cxGrid1->setGridDef(satirlar);
    cxGrid2->setGridDef(siparisler);
    cxGrid1->setEditable(false);
    cxGrid2->setEditable(false);
    // rech_refresh holds back the scroll handler, so the orders of the first line need the
    // separate siparis_refresh further down.
    rech_refresh();
    cxGrid1->setDataSet(&rech);
    cxGrid2->setDataSet(&siparis);
    siparis_refresh();
    emir.Parameters = {{QStringLiteral("UREFNO"), UrefNo}};
    emir.Open();
    // Without an EMIR row a null KODU is bound; in SQL null equals nothing, so kart opens empty.
    kart.Parameters = {{QStringLiteral("KODU"), emir.IsEmpty() ? QVariant() : emir.FieldByName(QStringLiteral("KODU")).value()}};
    kart.Open();
}

// SEC1 is fixed to "E". When sec2 is "E" as well, both values are the same and only marked lines
// pass; rech_refresh passes an empty sec2 to bring in the unmarked lines too.
void Tfemirsiparis::satirlariAc(const QString& sec2)
{
    rech.Close();
    rech.Parameters = {{QStringLiteral("RECETEKOD"), ReceteKod},
                       {QStringLiteral("EMIRADET"), EmirAdet},
                       {QStringLiteral("SEC1"), QStringLiteral("E")},
                       {QStringLiteral("SEC2"), sec2}};
    rech.Open();
    u4AlanFormatla(rech);
    numaraBicimi(rech, {"RREFNO", "RREFNOM"});
}

void Tfemirsiparis::rech_refresh()
{
    // The line's key is taken before the reload closes the set, so that the cursor can return to
    // the same line afterwards.
    const QVariant yer = rech.Active() && !rech.IsEmpty() ? rech.FieldByName(QStringLiteral("RREFNO")).value() : QVariant();
    m_yenileniyor = true;
    try {
        satirlariAc(QString());
        if (!yer.isNull()) rech.Locate(QStringLiteral("RREFNO"), yer);
    } catch (...) {
        // The flag has to fall on failure too, or the lower grid would stop following the recipe
        // lines.
        m_yenileniyor = false;
        throw;
    }
    m_yenileniyor = false;
}

void Tfemirsiparis::siparis_refresh()
{
    // Until mastershow has set the connection there is nothing to query. During a reload the
    // caller refreshes the orders once at the end, instead of once per cursor move.
    if (m_yenileniyor || !siparis.Connection) return;
    siparis.Close();
    siparis.Parameters = {
        {QStringLiteral("STOKKOD"), rech.Active() && !rech.IsEmpty() ? rech.FieldByName(QStringLiteral("RSTOKKOD")).asString() : QString()}};
    siparis.Open();
    u4AlanFormatla(siparis);
    numaraBicimi(siparis, {"SIPHNO", "SIPNO", "SIRANO"});
}

// Works on the connection of rech, so mastershow must have run. The table is updated first and
// both grids are then read again from it.
void Tfemirsiparis::TumunuSec(const QString& isaret)
{
    receteSatirlariniIsaretle(*rech.Connection, ReceteKod, isaret);
    rech_refresh();
    siparis_refresh();
}

void Tfemirsiparis::satirIsaretDegistir()
{
    if (!rech.Active() || rech.IsEmpty()) return;
    // The new mark is the opposite of the one shown, and the update goes by RREFNO, so just the
    // current line changes.
    const bool isaretli = rech.FieldByName(QStringLiteral("SEC")).asString().trimmed() == QLatin1String("E");
    rech.Connection->exec(QStringLiteral("update RECH set SEC=:SEC where RREFNO=:RREFNO"),
                          {{QStringLiteral("SEC"), isaretli ? QString() : QStringLiteral("E")},
                           {QStringLiteral("RREFNO"), rech.FieldByName(QStringLiteral("RREFNO")).value()}});
    rech_refresh();
    siparis_refresh();
}

void Tfemirsiparis::isaretlilerle(const std::function<void()>& cikti)
{
    // Brings all lines back when the scope ends, whether the output returned or threw. Exceptions
    // are swallowed because one leaving a destructor during unwinding would end the program.
    struct Geri {
        Tfemirsiparis* f;
        ~Geri()
        {
            try {
                f->rech_refresh();
                f->siparis_refresh();
            } catch (...) {
            }
        }
    };
    // Keeps the orders query from running for each row while the output moves through rech. It is
    // not reset here because rech_refresh, called by Geri, clears it on success and on failure.
    m_yenileniyor = true;
    Geri geri{this};
    satirlariAc(QStringLiteral("E"));
    cikti();
}

void Tfemirsiparis::SiparisListeClick()
{
    // The right is checked before the grid is narrowed, so a refusal leaves the screen untouched.
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    isaretlilerle([this] { formSeams().cxGridExcelAc(cxGrid1); });
}

void Tfemirsiparis::RaporClick()
{
    QString baslik = windowTitle(), sonuc;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, sonuc);
    // An empty title ends the command with nothing printed.
    if (sonuc.isEmpty()) return;
    isaretlilerle([this, &baslik] {
        cxGrid1->setFilterConditions({});
        formSeams().DBGridYazdir(cxGrid1, baslik, QString());
    });
}

void Tfemirsiparis::FormBasimClick()
{
    // The recipe number is read before isaretlilerle, because the reload to marked lines moves the
    // cursor and may leave rech empty. Without a current line it is 0.
    const double no = rech.Active() && !rech.IsEmpty() ? rech.FieldByName(QStringLiteral("RREFNOM")).asFloat() : 0;
    if (!stok.Active()) stok.Open();
    const QString urun = emir.Active() && !emir.IsEmpty() ? emir.FieldByName(QStringLiteral("STOKKOD")).asString() : QString();
    isaretlilerle([&] {
        PrintOwner owner{this, {{QStringLiteral("EMIR"), &emir}, {QStringLiteral("KART"), &kart}, {QStringLiteral("STOK"), &stok}}};
        ExcelDokumAl(QStringLiteral("F_EMIRXLS"), QString(), &rech, &emir, &stok, QStringLiteral("STOKKOD"), urun, ReceteKod, no,
                     0, &owner, QString());
    });
}

// Uses the same form name F_EMIRXLS as the print, but passes rech as it stands, without narrowing
// it to the marked lines.
void Tfemirsiparis::FormDizaynClick()
{
    if (!stok.Active()) stok.Open();
    const QString urun = emir.Active() && !emir.IsEmpty() ? emir.FieldByName(QStringLiteral("STOKKOD")).asString() : QString();
    rapharm_maslisAc(QStringLiteral("F_EMIRXLS"), QStringLiteral("F"), &rech, &emir, &stok, QStringLiteral("STOKKOD"), urun,
                     this, 1, QString(), QString(), 0, false);
}

Tfemirsiparis* emirsiparisAc(const QString& ReceteKod, double UrefNo, double EmirAdet)
{
    // The three values go in between creating the form and mastershow, which binds them as query
    // parameters.
    auto* f = openMdiForm<Tfemirsiparis>(nullptr);
    f->ReceteKod = ReceteKod;
    f->UrefNo = UrefNo;
    f->EmirAdet = EmirAdet;
    f->mastershow();
    return f;
}

} // namespace vx
