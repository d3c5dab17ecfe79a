/*
 * Shows two ways into the record histories: a report filtered by date, kind, operation and user,
 * and a fixed menu of history tables. Both end in the same seam, LogViewMAc, which opens the
 * viewer. In the report, mastershow has to run after construction to load the grid layout and
 * reset the filters; btnListeClick then checks the dates, sorguac opens the query and the list
 * page appears. The grid only borrows the dataset that qry owns, so it is detached before that
 * dataset is replaced or freed.
 */
#include "admin/loglist.h"

#include "framework/plainform.h"
#include "framework/reportform.h"
#include "framework/unboundedits.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "core/db/dialect.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4loglist.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/guarded.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Read by mastershow for the grid columns and passed to the designer by btnDizaynClick; sharing
// one name keeps both on the same layout.
const QString kLayout = QStringLiteral("L_LOGLIST");

} // namespace

TfLogList::TfLogList(QWidget* parent)
    : ReportForm("fLogList", QStringLiteral("Kayıt Geçmişleri Listesi"), Shape::Paged, parent)
{
    setListColour(*this);
    const QSize buttonSize(70, 40);
    setToolBar({ReportButton::liste("btnListe")
                    .textOnly(buttonSize)
                    .on(ButtonPage::Query)
                    .runs([this] { btnListeClick(); })
                    .into(&btnListe),
                ReportButton::rapor("btnRapor", QStringLiteral("    Rapor    "))
                    .textOnly(buttonSize)
                    .on(ButtonPage::List)
                    .into(&btnRapor),
                ReportButton::excel("btnExcel", QStringLiteral("Excel"))
                    .textOnly(buttonSize)
                    .on(ButtonPage::List)
                    .runs([this] { btnExcelClick(); })
                    .into(&btnExcel),
                ReportButton::listeDizayni("btnDizayn")
                    .textOnly(buttonSize)
                    .runs([this] { btnDizaynClick(); })
                    .into(&btnDizayn),
                ReportButton::cikis("btnCikis").textOnly(buttonSize).into(&btnCikis)});
    auto* sorgu = new QWidget(this);
    auto* g = new QGridLayout(sorgu);
    g->setContentsMargins(0, 0, 0, 0);
    Tarih1 = new TaDateEdit(sorgu);
    Tarih1->setObjectName(QStringLiteral("Tarih1"));
    Tarih2 = new TaDateEdit(sorgu);
    Tarih2->setObjectName(QStringLiteral("Tarih2"));
    cb = new QComboBox(sorgu);
    cb->setObjectName(QStringLiteral("cb"));
    cb2 = new QComboBox(sorgu);
    cb2->setObjectName(QStringLiteral("cb2"));
    edKullanici = new TaComboEdit(sorgu);
    edKullanici->setObjectName(QStringLiteral("edKullanici"));
    // The user box looks up KULLAN by KNO, and sorguac passes its text on as the user filter.
    edKullanici->XlTable = QStringLiteral("KULLAN");
    edKullanici->XlKey = QStringLiteral("KNO");
    edKullanici->XlOrder = QStringLiteral("KNO");
    g->addWidget(boldLabel(QStringLiteral("Rapor Tarihi"), sorgu), 0, 0);
    g->addWidget(Tarih1, 0, 1);
    g->addWidget(Tarih2, 0, 2);
    g->addWidget(boldLabel(QStringLiteral("Kayıt Tipi"), sorgu), 1, 0);
    g->addWidget(cb, 1, 1, 1, 2);
    g->addWidget(boldLabel(QStringLiteral("İşlem Tipi"), sorgu), 2, 0);
    g->addWidget(cb2, 2, 1, 1, 2);
    g->addWidget(boldLabel(QStringLiteral("Kullanıcı"), sorgu), 3, 0);
    g->addWidget(edKullanici, 3, 1, 1, 2);
    g->setColumnStretch(3, 1);
    addBelowPanel(sorgu);
    cxGrid1 = resultGrid();
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DblClick(); }));
}

TfLogList::~TfLogList()
{
    // qry is a member and is freed right after this body, while the grid comes from the base
    // class, which is torn down later. Without the detach the grid would for a while hold a
    // pointer to a freed dataset.
    cxGrid1->setDataSet(nullptr);
}

// Puts the form into its starting state: the stored columns, both dates on the session's day, and
// both combos on "Tamamı". Running it again discards those choices but leaves the text of the user
// box alone.
void TfLogList::mastershow()
{
    GridDef shape;
    QString baslik, alanlar;
    u4ListeSahaYap(&shape, kLayout, baslik, alanlar);
    cxGrid1->setGridDef(shape);
    Tarih1->setDate(session().OturumTarihi.date());
    Tarih2->setDate(session().OturumTarihi.date());
    cb->clear();
    // "Tamamı" takes index 0, so the kinds start at 1 in the order of logListeTurleri(). sorguac
    // relies on this when it subtracts 1; an extra item placed before the kinds would shift every
    // choice.
    cb->addItem(QStringLiteral("Tamamı"));
    for (const LogListeTuru& t : logListeTurleri()) cb->addItem(t.kalem);
    cb->setCurrentIndex(0);
    cb2->clear();
    // The order is tied to the tips array in sorguac: İptal is 1 and gives "D", Düzeltme is 2 and
    // gives "U", Yeni Kayıt is 3 and gives "I". Change both together.
    cb2->addItems({QStringLiteral("Tamamı"), QStringLiteral("İptal"), QStringLiteral("Düzeltme"), QStringLiteral("Yeni Kayıt")});
    cb2->setCurrentIndex(0);
    showQueryPage();
}

void TfLogList::btnListeClick()
{
    // A date box can be empty, and the query needs both ends of the range, so the form stays on
    // the query page until both are given.
    if (Tarih1->date().isNull() || Tarih2->date().isNull()) {
        u4Uyari(QStringLiteral("Rapor tarihi giriniz"));
        return;
    }
    sorguac();
    showListPage();
}

void TfLogList::sorguac()
{
    // Indexed by the current row of cb2; the empty first entry stands for no restriction on the
    // operation.
    static const char* tips[] = {"", "D", "U", "I"};
    Database& db = dbDeri().connection();
    Params p;
    // The kind goes in as a zero-based index, with -1 for "Tamamı": the third kind sits at combo
    // index 3 and is passed as 2. The max keeps a combo without a current item, index -1, from
    // reading before the start of tips. The values for the SQL come back in p.
    const QString sql = logListeSorgusu(db.dialect(), cb->currentIndex() - 1, Tarih1->date(), Tarih2->date(),
                                        QString::fromLatin1(tips[std::max(0, cb2->currentIndex())]), edKullanici->text(), p);
    // The order matters. The assignment to qry destroys the previous dataset, so the grid lets go
    // of it first; the parameters must be in place before Open; and the fields are formatted
    // before the grid sees them. If Open throws, the grid is left empty, not bound to a dead
    // dataset.
    cxGrid1->setDataSet(nullptr);
    qry = std::make_unique<QueryDataSet>(&db, sql);
    qry->Parameters = p;
    qry->Open();
    u4AlanFormatla(*qry);
    cxGrid1->setDataSet(qry.get());
}

void TfLogList::btnCikisClick()
{
    cikis();
}

void TfLogList::btnExcelClick()
{
    // Exporting needs the YTK_EXCEL right; without it the click ends here.
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().ExcelAktar(qry.get(), cxGrid1);
}

void TfLogList::btnDizaynClick()
{
    formSeams().Tfrapharm_lst(this, QStringLiteral("Kayıt Geçmişleri Listesi"), kLayout, QString(), QStringLiteral("L"));
}

void TfLogList::cxGrid1DblClick()
{
    // Covers a double click before the first listing, on a closed query and on an empty result;
    // FieldByName below needs a current row.
    if (!qry || !qry->Active() || qry->IsEmpty()) return;
    // Trimmed because the name is compared with "ARZ" and extended with "_LOG"; trailing blanks
    // would spoil both, giving "ARZ  _LOG" for example.
    const QString tablo = qry->FieldByName(QStringLiteral("TBLNAME")).asString().trimmed();
    LogAcilis a;
    // A table that logAcilisi does not know has no viewer settings, so the double click does
    // nothing.
    if (!logAcilisi(tablo, a)) return;
    // For ARZ the screen depends on the record itself, so the code in a is replaced by one worked
    // out from the row's GACIK value.
    if (tablo == QLatin1String("ARZ")) a.ekranKodu = u4ArzEkranNo(qry->FieldByName(QStringLiteral("GACIK")).asString());
    const Dialect& d = dbDeri().connection().dialect();
    // Limits the viewer to one record: a.alan is the column filtered in the history table,
    // a.anahtar the column of this list that holds the value. The condition travels as text, not
    // as parameters, so name and value are quoted by the dialect. A column KOD with value 120
    // gives LOGTIP<>'R' and KOD='120', give or take the quoting of the name.
    const QString where = QStringLiteral("LOGTIP<>'R' and ") + d.quoteIdent(a.alan) + u'='
                          + d.quoteLiteral(qry->FieldByName(a.anahtar).asString());
    formSeams().LogViewMAc(QStringLiteral("Kayıt Geçmişi (") + windowTitle() + u')', tablo + QStringLiteral("_LOG"),
                           a.detayTablo, this, where, a.ekranKodu);
}

TfLogList* LogListAc()
{
    auto* f = openMdiForm<TfLogList>(nullptr);
    f->mastershow();
    return f;
}

// --- The kinds menu ---------------------------------------------------------------------

namespace {

// One row of the menu. The caption is UTF-8 because of its Turkish letters, the other texts are
// plain ASCII; an empty detail means that there is no detail table.
struct Kind {
    const char *caption, *table, *screen, *detail;
};
// The menu shows the entries in this order, and the row count follows the array, so a new kind
// needs only a new line. The screen "*" is a marker that StringGrid1DblClick replaces with a real
// screen code.
const Kind kKinds[] = {
    {"Kart Geçmişleri", "KART_LOG", "0300", ""},
    {"Teklif Geçmişleri", "TEKLIF_LOG", "0157", "TEKHAR_LOG"},
    {"Sipariş Geçmişleri", "SIPM_LOG", "0100", "SIPH_LOG"},
    {"Fatura Geçmişleri", "STKFIS_LOG", "0050", "STOKHAR_LOG"},
    {"İrsaliye Geçmişleri", "IRSM_LOG", "0054", "STOKHAR_LOG"},
    {"Talep Geçmişleri", "TALEP_LOG", "1351", ""},
    {"Cari Hareketler", "CARIHAR_LOG", "0061", ""},
    {"Cari Har.Fişleri", "CARIHARM_LOG", "0356", "CARIHAR_LOG"},
    {"Banka Hareket", "BANKAH_LOG", "0075", "BANKAH_LOG"},
    {"Çek Bordro", "CEKB_LOG", "0550", "CEKB_LOG"},
    {"Muhasebe Hesap Planı", "MHHESAPPLAN_LOG", "1250", ""},
    {"Muhasebe Fişleri", "MHFISM_LOG", "1252", "MHFISH_LOG"},
    {"Servis Fişi Geçmişleri", "ARZ_LOG", "*", "ARZ_LOG"},
    {"Aktivite Bilgileri Geçmişleri", "GORUSMELER_LOG", "0082", "GORUSMELER_LOG"},
    {"Kargo Bilgileri Geçmişleri", "KARGO_LOG", "0986", ""},
    {"Mesaj Geçmişleri", "YMSGSRV_LOG", "0985", ""},
};

} // namespace

TfLogViewList::TfLogViewList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fLogViewList"));
    setWindowTitle(QStringLiteral("Kayıt Geçmişleri"));
    setListColour(*this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnCikis", QStringLiteral("     Çıkış     "), QStyle::SP_FileIcon,
                                     [this] { closeForm(*this); })
                       .textOnly(QSize(90, 40))
                       .into(&btnCikis)});
    root->addWidget(bar);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(17);
    // The empty first row is the header row.
    StringGrid1->setColumnCount(4);
    StringGrid1->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
    // The rows must exist before the loop, since setItem does not store a cell outside the table's
    // size.
    StringGrid1->setRowCount(int(std::size(kKinds)));
    int r = 0;
    for (const Kind& k : kKinds) {
        const QString cells[] = {QString::fromUtf8(k.caption), QString::fromLatin1(k.table), QString::fromLatin1(k.screen),
                                 QString::fromLatin1(k.detail)};
        for (int c = 0; c < 4; ++c) StringGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
        ++r;
    }
    // The hidden columns carry table, screen and detail for StringGrid1DblClick, which reads them
    // back by column number.
    for (int c = 1; c < 4; ++c) StringGrid1->setColumnHidden(c, true);
    StringGrid1->setCurrentCell(0, 0);
    root->addWidget(StringGrid1, 1);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, guarded([this] { StringGrid1DblClick(); }));
}

void TfLogViewList::StringGrid1DblClick()
{
    const int r = StringGrid1->currentRow();
    // currentRow is -1 when no cell is current.
    if (r < 0 || !StringGrid1->item(r, 1)) return;
    QString screen = StringGrid1->item(r, 2)->text();
    // The menu has no record to take a GACIK value from, so the screen is asked for with an empty
    // one.
    if (screen == QLatin1String("*")) screen = u4ArzEkranNo(QString());
    // The condition names no record, so the viewer gets the table's whole history except the 'R'
    // rows.
    formSeams().LogViewMAc(StringGrid1->item(r, 0)->text(), StringGrid1->item(r, 1)->text(), StringGrid1->item(r, 3)->text(),
                           this, QStringLiteral("LOGTIP<>'R'"), screen);
}

void TfLogViewList::keyPressEvent(QKeyEvent* e)
{
    // formKey receives the opening and the closing action and reports whether it used the key;
    // other keys go on to the base class.
    if (formKey(e, [this] { StringGrid1DblClick(); }, [this] { closeForm(*this); })) return;
    QWidget::keyPressEvent(e);
}

void TfLogViewList::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Caption is the only visible column, so it fills the grid less 25 pixels, but never drops
    // below 50: a width of 300 gives 275, a width of 60 gives 50.
    StringGrid1->setColumnWidth(0, std::max(50, StringGrid1->width() - 25));
}

} // namespace vx
