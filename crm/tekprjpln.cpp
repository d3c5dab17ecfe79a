/*
 * Plans person-days per project and day in two grids over one in-memory dataset: the left shows
 * the project's columns, the right one column per day of the chosen window. sorgula reads the open
 * projects and their plan, and keeps in m_okunan what the database holds for each cell. kaydet
 * compares the grid with that copy through degisenHucreler and hands only the differing cells to
 * planKaydet. Applying new dates or closing first passes through kaydetSor, which asks about
 * unsaved changes when Degisti is set. Yukleniyor keeps the window's own cursor moves from setting
 * that flag.
 */
#include "crm/tekprjpln.h"

#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "crm/tekproje.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "reporting/u4export.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSet>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace vx {

namespace {

const QString kPRJNO = QStringLiteral("PRJNO");
const char* const kGunAdlari[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
constexpr int kEnFazlaGun = 120;

// COALESCE makes a project with a null KAPALI count as open. The caller's condition stands in
// parentheses, so an "or" inside it cannot bring closed projects back. Both plan queries use this
// text and so select by the same rule.
QString projeKosulu(const QString& Kosul)
{
    QString w = QStringLiteral(" where COALESCE(KAPALI,'')<>'E'");
    if (!Kosul.trimmed().isEmpty()) w += QStringLiteral(" and (") + Kosul + u')';
    return w;
}

// A non-working day's cells: painted in the highlight colour under their text.
class TatilGunu : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // A selected cell is left out, so that the selection colour stays visible on a non-working
        // day.
        if (!(o.state & QStyle::State_Selected)) p->fillRect(o.rect, QColor(255, 224, 224));
        QStyledItemDelegate::paint(p, o, i);
    }
};

} // namespace

// The field name is the key between a day and its column: sorgula creates the field, gunKolonlari
// binds the grid column and degisenHucreler finds the value by it. All three must get it from
// here.
QString planGunAlani(const QDate& Gun)
{
    return QStringLiteral("D") + Gun.toString(QStringLiteral("yyyyMMdd"));
}

// dayOfWeek() runs from 1 for Monday to 7 for Sunday, hence the minus 1 into kGunAdlari. The date
// must be valid, as an invalid one gives 0.
QString planGunBasligi(const QDate& Gun)
{
    return Gun.toString(QStringLiteral("dd.MM.yyyy")) + u' ' + QString::fromUtf8(kGunAdlari[Gun.dayOfWeek() - 1]);
}

// The caller binds :BAS, the first day, and :SON, the day after the last. Sums before :BAS and
// from :SON on leave the window itself out, so sorgula can add its cells without counting them
// twice.
QString planProjeSorgusu(const QString& Kosul, const QString& Top)
{
    // The plan inside the window is read with the day columns; here only what lies before
    // and after it is summed, along the (PRJNO, TARIH) key.
    QString sql = QStringLiteral(
        "select TEKPROJE.*,"
        "(select SUM(SURE) from TEKPRJSH where TEKPRJSH.PRJNO=TEKPROJE.PRJNO) as XPRJCALSURE,"
        "(select SUM(MIKTAR) from TEKPRJPLN where TEKPRJPLN.PRJNO=TEKPROJE.PRJNO and TEKPRJPLN.TARIH<:BAS) as XPLNONCE,"
        "(select SUM(MIKTAR) from TEKPRJPLN where TEKPRJPLN.PRJNO=TEKPROJE.PRJNO and TEKPRJPLN.TARIH>=:SON) as XPLNSONRA "
        "from TEKPROJE");
    sql += projeKosulu(Kosul) + QStringLiteral(" order by PRJNO");
    // Empty or non-numeric text converts to 0, which means no limit.
    const int top = Top.trimmed().toInt();
    if (top > 0) sql += QStringLiteral(" LIMIT ") + QString::number(top);
    return sql;
}

// GUN is the offset from Bas, 0 for the first day, and sorgula uses it directly as the day's
// index. Bas goes in as a literal for the day difference, while the range itself uses the bound
// :BAS and :SON.
QString planSatirSorgusu(const Dialect& d, const QString& Kosul, const QDate& Bas)
{
    // The day's column comes from the server as a whole number: no date is parsed per row.
    const QString bas = d.quoteLiteral(Bas.toString(Qt::ISODate));
    return QStringLiteral("select PRJNO,") + d.daysBetween(bas, QStringLiteral("TARIH")) +
           QStringLiteral(" as GUN,MIKTAR from TEKPRJPLN where TARIH>=:BAS and TARIH<:SON and PRJNO in "
                          "(select PRJNO from TEKPROJE") +
           projeKosulu(Kosul) + u')';
}

// Writes all the cells in one transaction, with the commit after the last one. A quantity above 0
// is inserted or replaces the stored one, which relies on a unique key over PRJNO and TARIH.
// Otherwise an existing row is set to 0, and where there is no row the update touches nothing, so
// no empty plan rows arise.
void planKaydet(Database& db, const QList<PlanHucresi>& Hucreler)
{
    if (Hucreler.isEmpty()) return;
    Transaction t(db);
    Query yaz(db, QStringLiteral("insert into TEKPRJPLN (TARIH,PRJNO,MIKTAR) values (:TARIH,:PRJNO,:MIKTAR) "
                                 "on conflict (PRJNO,TARIH) do update set MIKTAR=excluded.MIKTAR"));
    Query sifir(db, QStringLiteral("update TEKPRJPLN set MIKTAR=0 where TARIH=:TARIH and PRJNO=:PRJNO"));
    for (const PlanHucresi& h : Hucreler) {
        const QDateTime gun(h.Tarih, QTime(0, 0));
        Query& q = h.Miktar > 0 ? yaz : sifir;
        q.bind(QStringLiteral("TARIH"), gun);
        q.bind(kPRJNO, h.PrjNo);
        // Only the insert statement has a :MIKTAR parameter; the other writes a fixed 0.
        if (h.Miktar > 0) q.bind(QStringLiteral("MIKTAR"), h.Miktar);
        q.exec();
    }
    t.commit();
}

// --- The window -------------------------------------------------------------------------------

TfTekprjpln::TfTekprjpln(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfTekprjpln"));
    setWindowTitle(QStringLiteral("Proje İşgücü Planlama"));
    // The window deletes itself on closing, so a pointer from TekprjplnAc is good only while it is
    // open.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 600);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addWidget(new QLabel(QStringLiteral("İzleme Aralığı "), this));
    aDateEdit1 = new TaDateEdit(this, "aDateEdit1");
    aDateEdit2 = new TaDateEdit(this, "aDateEdit2");
    bar->addWidget(aDateEdit1);
    bar->addWidget(aDateEdit2);
    const auto dugme = [this, bar](const char* name, const char* caption, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
        return b;
    };
    btnUygula = dugme("btnUygula", "&Uygula", QStyle::SP_BrowserReload);
    btnKaydet = dugme("btnKaydet", "    &Kaydet    ", QStyle::SP_DialogSaveButton);
    btnExcel = dugme("btnExcel", "Excel", QStyle::SP_FileDialogDetailedView);
    bar->addStretch(1);
    btnCikis = dugme("btnCikis", "Çıkış", QStyle::SP_DialogCloseButton);
    l->addLayout(bar);
    auto* split = new QSplitter(Qt::Horizontal, this);
    cxGrid1 = new DataGrid(split);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid2 = new DataGrid(split);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    split->addWidget(cxGrid1);
    split->addWidget(cxGrid2);
    split->setSizes({380, 620});
    // The day captions wrap: the date above the weekday. Both headers are as high, so the
    // rows of the two grids stay side by side.
    cxGrid2->model()->HeaderLines = 2;
    const int baslikYuksekligi = QFontMetrics(QGuiApplication::font()).lineSpacing() * 2 + 8;
    for (DataGrid* g : {cxGrid1, cxGrid2}) g->view()->horizontalHeader()->setMinimumHeight(baslikYuksekligi);
    l->addWidget(split, 1);
    auto* alt = new QGridLayout;
    alt->setContentsMargins(4, 2, 4, 4);
    // The label and bar pointers come in by reference, so that the call fills the members
    // ilerlemeGoster later uses.
    const auto cubuk = [this, alt](int sutun, QLabel*& etiket, QProgressBar*& p, const char* baslik, const char* name) {
        etiket = new QLabel(QString::fromUtf8(baslik), this);
        p = new QProgressBar(this);
        p->setObjectName(QLatin1String(name));
        p->setRange(0, 100);
        p->setValue(0);
        alt->addWidget(etiket, 0, sutun);
        alt->addWidget(p, 1, sutun);
    };
    cubuk(0, lblTamamlanma, pbTamamlanma, "P.Tamamlanma%", "pbTamamlanma");
    cubuk(1, lblCalisma, pbCalisma, "Çalışma Süresi/Tah.Çal.Süre", "pbCalisma");
    cubuk(2, lblPlan, pbPlan, "Planlanan.Süre/Tah.Çal.Süre", "pbPlan");
    l->addLayout(alt);

    auto* menu = new QMenu(this);
    // Each action is added to the window as well as to the menu. That makes its shortcut work
    // while the focus is in a child such as a grid, without the menu being open.
    const auto madde = [this, menu](const char* caption, const QKeySequence& key, std::function<void()> f) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, guarded(std::move(f)));
    };
    madde("Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); });
    madde("Proje Bilgileri", QKeySequence(Qt::Key_F7), [this] { ProjeBilgileri1Click(); });
    madde("Proje Özet", QKeySequence(), [this] { ProjeOzet1Click(); });
    for (DataGrid* g : {cxGrid1, cxGrid2}) {
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g->view(), &QWidget::customContextMenuRequested, this,
                guarded([g, menu](const QPoint& p) { menu->popup(g->view()->viewport()->mapToGlobal(p)); }));
    }
    connect(btnUygula, &QToolButton::clicked, this, guarded([this] { btnUygulaClick(); }));
    connect(btnKaydet, &QToolButton::clicked, this, guarded([this] { kaydet(); }));
    connect(btnExcel, &QToolButton::clicked, this, guarded([this] { btnExcelClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { close(); }));
}

// The grids are child widgets and are destroyed after this class's members, so they must let go of
// m_veri while it still exists.
TfTekprjpln::~TfTekprjpln()
{
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
}

// The starting window is 16 days: the session's date, not the computer's clock, and the 15 days
// after it. The left grid takes its columns from the list definition and is read-only, since
// planning is typed in the right one.
void TfTekprjpln::mastershow()
{
    Degisti = false;
    Yukleniyor = false;
    const QDate bugun = session().OturumTarihi.date();
    aDateEdit1->setDate(bugun);
    aDateEdit2->setDate(bugun.addDays(15));
    GridDef sol;
    QString baslik, alanlar;
    u4cxListeSahaYapBag(&sol, nullptr, QStringLiteral("L_TEKPROJEPLN"), baslik, alanlar, dbDeri().connection());
    cxGrid1->setGridDef(sol);
    cxGrid1->setEditable(false);
    sorgula();
}

// The zeros stand in for any date when measuring. The 14 pixels are added to the widest text, so a
// date of 70 pixels and a longest weekday of 66 give 84.
int TfTekprjpln::gunGenisligi() const
{
    // The header's captions are bold: the widest of the date and the weekday names, and a margin.
    QFont f = cxGrid2->view()->horizontalHeader()->font();
    f.setBold(true);
    const QFontMetrics fm(f);
    int w = fm.horizontalAdvance(QStringLiteral("00.00.0000"));
    for (const char* ad : kGunAdlari) w = std::max(w, fm.horizontalAdvance(QString::fromUtf8(ad)));
    return w + 14;
}

// Column i always belongs to m_gunler[i]; sorgula relies on that when it sets the delegates by
// column number. The Excel export calls this too, on a grid of its own, to get the same day
// columns.
void TfTekprjpln::gunKolonlari(DataGrid& Grid) const
{
    GridDef gunler;
    for (const QDate& d : m_gunler) {
        GridColumnDef c;
        c.caption = planGunBasligi(d);
        c.fieldName = planGunAlani(d);
        c.source = c.fieldName;
        c.typeCode = QStringLiteral("I");
        c.width = gunGenisligi(); // the date above the weekday
        c.totalled = true;
        gunler.columns << c;
    }
    gunler.footerVisible = true;
    Grid.setGridDef(gunler);
}

// Loads the window anew and returns false, with the grids left as they were, when the dates are
// missing, reversed or too far apart. The new dataset is filled completely before it replaces
// m_veri. The order of its fields matters: the project's fields, the computed ones, then the days.
bool TfTekprjpln::sorgula()
{
    const QDate bas = aDateEdit1->date(), bit = aDateEdit2->date();
    if (!bas.isValid() || !bit.isValid() || bit < bas) {
        u4Uyari(QStringLiteral("İzleme aralığı giriniz"));
        return false;
    }
    if (bas.daysTo(bit) > kEnFazlaGun) {
        u4Uyari(QStringLiteral("İzleme aralığı gün sayısı en fazla 120 olabilir"));
        return false;
    }
    Database& db = dbDeri().connection();
    Yukleniyor = true;
    // Clears Yukleniyor on every way out, an exception included; otherwise later edits would no
    // longer set Degisti.
    struct Son {
        bool& b;
        ~Son() { b = false; }
    } son{Yukleniyor};
    m_gunler.clear();
    for (QDate d = bas; d <= bit; d = d.addDays(1)) m_gunler << d;

    auto veri = std::make_unique<DataSet>();
    u4AlanlariYapBag(QStringLiteral("TEKPROJE"), *veri, db);
    veri->FieldByName(kPRJNO).DisplayFormat = QStringLiteral("0");
    for (const char* x : {"XPRJTCORAN", "XPRJPCORAN", "XPRJCALSURE"}) {
        Field& f = veri->addField(QLatin1String(x), u'F');
        f.DisplayFormat = QStringLiteral("0.##");
    }
    for (const QDate& d : m_gunler) veri->addField(planGunAlani(d), u'I').DisplayLabel = planGunBasligi(d);
    veri->Open();
    // Index of the first day field, right because the days were added last. With 56 fields and 16
    // days it is 40, and day 3 is field 43.
    const int gunBas = veri->fieldCount() - int(m_gunler.size());
    QHash<double, int> satirlar;
    std::vector<DataSet::Row> rows;
    std::vector<double> planToplam; // person-days planned outside the window, then in all
    // The end is exclusive, midnight after the last day: a window from the 1st to the 3rd binds
    // the 4th at 00:00, so rows of the 3rd count whatever their time.
    const QDateTime basZaman(bas, QTime(0, 0)), sonZaman(bit.addDays(1), QTime(0, 0));
    const int prj = veri->FieldByName(kPRJNO).index();
    {
        Query q(db, planProjeSorgusu(SorguFiltre, SorguTop));
        q.bind(QStringLiteral("BAS"), basZaman);
        q.bind(QStringLiteral("SON"), sonZaman);
        q.exec();
        // The statement's column of each field, found once.
        std::vector<int> kolon(gunBas);
        for (int i = 0; i < gunBas; ++i) {
            const QString& ad = veri->field(i).FieldName;
            if (ad == QLatin1String("XPRJTCORAN") || ad == QLatin1String("XPRJPCORAN")) kolon[i] = -1;
            else if ((kolon[i] = q.columnIndex(ad)) < 0) q.value(ad); // raises
        }
        const int once = q.columnIndex(QStringLiteral("XPLNONCE")), sonra = q.columnIndex(QStringLiteral("XPLNSONRA"));
        const QVariant sifir(0);
        while (q.next()) {
            // Cells start at 0, so a day without a plan row shows 0. Only m_okunan tells that from
            // a stored 0.
            DataSet::Row r(veri->fieldCount(), sifir);
            for (int i = 0; i < gunBas; ++i)
                if (kolon[i] >= 0) r[i] = q.value(kolon[i]);
            satirlar.insert(r[prj].toDouble(), int(rows.size()));
            rows.push_back(std::move(r));
            planToplam.push_back(q.value(once).toDouble() + q.value(sonra).toDouble());
        }
    }
    const int gunSayisi = int(m_gunler.size());
    // One flat array, a row's days side by side: with 16 days, row 2 and day 3 are at 2 * 16 + 3 =
    // 35. -1 means the database has no row for the cell.
    m_okunan.assign(rows.size() * gunSayisi, -1);
    {
        Query q(db, planSatirSorgusu(db.dialect(), SorguFiltre, bas));
        q.setStreaming(true); // read once from start to end, nothing else runs meanwhile
        q.bind(QStringLiteral("BAS"), basZaman);
        q.bind(QStringLiteral("SON"), sonZaman);
        q.exec();
        while (q.next()) {
            const auto s = satirlar.constFind(q.value(0).toDouble());
            // The row limit applies only to the project query, so plan rows may come for projects
            // that were not loaded; they are passed over.
            if (s == satirlar.cend()) continue;
            const int gun = q.value(1).toInt();
            if (gun < 0 || gun >= gunSayisi) continue;
            const int miktar = q.value(2).toInt();
            rows[*s][gunBas + gun] = miktar;
            m_okunan[size_t(*s) * gunSayisi + gun] = miktar;
            planToplam[*s] += miktar;
        }
    }
    // The ratios against the estimate: 0 without one. A planned person-day counts 9 hours.
    {
        const int tah = veri->FieldByName(QStringLiteral("TAHSAAT")).index();
        const int sure = veri->FieldByName(QStringLiteral("XPRJCALSURE")).index();
        const int tc = veri->FieldByName(QStringLiteral("XPRJTCORAN")).index();
        const int pc = veri->FieldByName(QStringLiteral("XPRJPCORAN")).index();
        // With an estimate of 180 hours, 63 hours worked give 63 * 100 / 180 = 35, and 5 planned
        // days give 5 * 9 * 100 / 180 = 25. The planned days are those of all time, not only of
        // the window.
        for (size_t i = 0; i < rows.size(); ++i) {
            DataSet::Row& r = rows[i];
            const double tahmin = r[tah].toDouble();
            r[tc] = tahmin != 0 ? r[sure].toDouble() * 100 / tahmin : 0.0;
            r[pc] = tahmin != 0 ? planToplam[i] * 9 * 100 / tahmin : 0.0;
        }
    }
    {
        // Events are held back while the rows go in, and the block ends before the grids are
        // attached.
        auto sessiz = veri->suspendEvents();
        for (const DataSet::Row& r : rows) veri->appendRow(r);
    }
    // The table read before stays until both grids have let it go: each grid is reset once.
    std::unique_ptr<DataSet> alt = std::move(m_veri);
    m_veri = std::move(veri);
    // The bars follow the current row even during loading; only the change flag is held back then.
    m_veri->AfterScroll = [this](DataSet&) {
        if (!Yukleniyor) Degisti = true;
        ilerlemeGoster();
    };
    m_veri->AfterPost = [this](DataSet&) {
        if (!Yukleniyor) Degisti = true;
    };
    // m_okunan is addressed by row number, so a row added or removed would set every later row
    // against the wrong stored values.
    m_veri->BeforeInsert = [](DataSet&) { Abort(); };
    m_veri->BeforeDelete = [](DataSet&) { Abort(); };
    gunKolonlari(*cxGrid2);
    cxGrid1->setDataSet(m_veri.get());
    cxGrid2->setDataSet(m_veri.get());
    alt.reset();
    cxGrid2->setEditable(true);
    // The non-working days of the window (CALGUN.ISGUN "E", as u4IsGunu reads them), in one statement.
    QSet<QDate> tatil;
    {
        Query q(db, QStringLiteral("select TARIH from CALGUN where TARIH>=:BAS and TARIH<:SON and ISGUN='E'"));
        q.bind(QStringLiteral("BAS"), QDateTime(bas, QTime(0, 0)));
        q.bind(QStringLiteral("SON"), QDateTime(bit.addDays(1), QTime(0, 0)));
        q.exec();
        while (q.next()) tatil.insert(q.value(0).toDateTime().date());
    }
    // Created once and owned by the view, then reused for each window. The other columns get
    // nullptr in the loop, which clears a delegate left from the window before.
    if (!m_tatil) m_tatil = new TatilGunu(cxGrid2->view());
    for (int i = 0; i < m_gunler.size(); ++i)
        cxGrid2->view()->setItemDelegateForColumn(i, tatil.contains(m_gunler[i]) ? m_tatil : nullptr);
    m_veri->First();
    ilerlemeGoster();
    return true;
}

// Shows the current project's three percentages, 0 when there is no row or the field is null. The
// bar stops at its ends but the text keeps the real value: 135 gives a full bar with "135 %".
void TfTekprjpln::ilerlemeGoster()
{
    const auto goster = [this](QProgressBar* p, const char* alan) {
        const Field* f = m_veri && m_veri->Active() && !m_veri->IsEmpty() ? m_veri->FindField(QLatin1String(alan)) : nullptr;
        const double v = f && !f->isNull() ? f->asFloat() : 0;
        p->setValue(int(std::clamp(v, 0.0, 100.0)));
        p->setFormat(QString::number(v, 'f', 0) + QStringLiteral(" %"));
    };
    goster(pbTamamlanma, "ISYUZDE");
    goster(pbCalisma, "XPRJTCORAN");
    goster(pbPlan, "XPRJPCORAN");
}

// Finds the edits by comparing every cell with what was read, so a value changed and then typed
// back is not written. Row numbers must still be those of sorgula.
QList<PlanHucresi> TfTekprjpln::degisenHucreler() const
{
    QList<PlanHucresi> out;
    if (!m_veri) return out;
    const QDate bas = aDateEdit1->date(), bit = aDateEdit2->date();
    const Field& prj = m_veri->FieldByName(kPRJNO);
    for (int gun = 0; gun < m_gunler.size(); ++gun) {
        const QDate d = m_gunler[gun];
        // Only the days of the dates as they stand now, and only those with a column.
        if (!bas.isValid() || !bit.isValid() || d < bas || d > bit) continue;
        const Field& f = m_veri->FieldByName(planGunAlani(d));
        for (int r = 0; r < m_veri->RecordCount(); ++r) {
            const int deger = m_veri->rowValue(r, f).toInt();
            const int okunan = m_okunan[size_t(r) * m_gunler.size() + gun];
            // Without a stored row, 0 is no change but 4 is. With a stored 3, a 3 is skipped and a
            // 0 is returned, so that planKaydet clears the stored quantity.
            if (okunan < 0 ? deger == 0 : okunan == deger) continue;
            out << PlanHucresi{m_veri->rowValue(r, prj).toDouble(), d, deger};
        }
    }
    return out;
}

// The open cell editor and the edited record are posted first, or the last typed value would be
// missing from the comparison. m_okunan is brought up to date only after planKaydet has returned,
// so if the write raises, the cells still count as changed and the next save takes them again.
void TfTekprjpln::kaydet()
{
    if (!m_veri) return;
    cxGrid2->commitEditor();
    if (m_veri->State() == DataSetState::Edit) m_veri->Post();
    const QList<PlanHucresi> hucreler = degisenHucreler();
    planKaydet(dbDeri().connection(), hucreler);
    for (const PlanHucresi& h : hucreler) {
        // The days in m_gunler are consecutive, so the distance from the first one is the index of
        // the day.
        const int gun = int(m_gunler.first().daysTo(h.Tarih));
        for (int r = 0; r < m_veri->RecordCount(); ++r)
            if (m_veri->rowValue(r, m_veri->FieldByName(kPRJNO)).toDouble() == h.PrjNo) {
                // Where no row was stored and the value is not above 0, -1 stays, because
                // planKaydet inserted nothing for it.
                if (int& okunan = m_okunan[size_t(r) * m_gunler.size() + gun]; h.Miktar > 0 || okunan >= 0)
                    okunan = h.Miktar;
            }
    }
    // First() triggers AfterScroll, which would otherwise set Degisti right after the save.
    Yukleniyor = true;
    m_veri->First();
    Yukleniyor = false;
    Degisti = false;
}

// Posting a record still in edit runs AfterPost, which sets Degisti, so a value just typed is also
// asked about.
bool TfTekprjpln::kaydetSor()
{
    if (m_veri && m_veri->State() == DataSetState::Edit) {
        cxGrid2->commitEditor();
        m_veri->Post();
    }
    if (!Degisti) return true;
    if (u4Mesaj(QStringLiteral("Değişiklikleri kaydedecekmisiniz"), QStringLiteral("Dikkat"), 1) == mrYes) kaydet();
    return true;
}

void TfTekprjpln::btnUygulaClick()
{
    // Must come before sorgula, which replaces both m_veri and m_okunan and with them the edits.
    kaydetSor();
    sorgula();
}

// Needs the Excel permission. A hidden grid joins the left grid's columns and the day columns, so
// that both halves come out as one table. It reads m_veri itself, so posted but unsaved quantities
// are exported too.
void TfTekprjpln::btnExcelClick()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    if (!m_veri) return;
    DataGrid disa(this);
    disa.hide();
    GridDef kolonlar;
    QString baslik, alanlar;
    u4cxListeSahaYapBag(&kolonlar, nullptr, QStringLiteral("L_TEKPROJEPLN"), baslik, alanlar, dbDeri().connection());
    // Serves only to have its column definitions built; it never gets a dataset.
    DataGrid gunler;
    gunKolonlari(gunler);
    kolonlar.columns << gunler.gridDef().columns;
    disa.setGridDef(kolonlar);
    disa.setDataSet(m_veri.get());
    cxGridExcelAc(&disa);
    // The dataset outlives this temporary grid and is released before the grid is destroyed.
    disa.setDataSet(nullptr);
}

void TfTekprjpln::CariKart1Click()
{
    if (!m_veri || m_veri->IsEmpty()) return;
    const QString kodu = m_veri->FieldByName(QStringLiteral("KODU")).asString();
    openDeclaredForm(
        QStringLiteral("Tfcarikart2"),
        oneRecord(QStringLiteral("KODU"), kodu,
                  {.kod = kodu, .owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

// Does nothing unless the left grid has a PRJNO column, which depends on its list definition.
void TfTekprjpln::ProjeBilgileri1Click()
{
    if (!m_veri || m_veri->IsEmpty() || cxGrid1->columnOf(kPRJNO) < 0) return;
    const double no = m_veri->FieldByName(kPRJNO).asFloat();
    // Format 'f' with no decimals writes the number in full; the default would turn 1234567 into
    // 1.23457e+06 and the condition would not find the project.
    tekprojeAc(false, false, QStringLiteral("PRJNO='") + QString::number(no, 'f', 0) + u'\'', this, QStringLiteral("1"));
}

void TfTekprjpln::ProjeOzet1Click()
{
    if (!m_veri || m_veri->IsEmpty()) return;
    projeOzetYazdir(dbDeri().connection(), m_veri->FieldByName(kPRJNO).asFloat(), this);
}

// The question comes before the base class accepts the close, since the window and its unsaved
// cells are deleted after that.
void TfTekprjpln::closeEvent(QCloseEvent* e)
{
    bool kal = false;
    runGuarded([&] { kal = !kaydetSor(); });
    if (kal) e->ignore();
    else QWidget::closeEvent(e);
}

void TfTekprjpln::keyPressEvent(QKeyEvent* e)
{
    if (!projePenceresiTusu(this, e)) QWidget::keyPressEvent(e);
}

TfTekprjpln* TekprjplnAc()
{
    auto* f = projePenceresiAc<TfTekprjpln>(QStringLiteral("Proje İşgücü Planlama"));
    // No window means null is returned; otherwise it is already loaded when the caller gets it.
    if (f) f->mastershow();
    return f;
}

} // namespace vx
