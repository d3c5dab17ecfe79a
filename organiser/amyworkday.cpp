/*
 * Runs the daily work window, where one tree switches between reminders, tasks, phone notes and a
 * calendar. A selection change goes through uyari_refresh_m, which shows the node's page and calls
 * the matching refresh; the three lists build their SQL and hand it to listeAc. The lists share a
 * single data set, qry, so menu commands first check which grid is on show. The calendar keeps its
 * own events, loaded from UYARI rows of group Takvim and written back as they are edited. The
 * constructor only builds widgets; mastershow must follow it, and FormClose runs on closing. A
 * free function opens the record behind a reminder.
 */
#include "organiser/amyworkday.h"

#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "framework/reportform.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/menutimers.h"
#include "framework/scheduler.h"
#include "framework/u4pencere.h"
#include "organiser/kalite_dof.h"
#include "crm/rootbolge.h"
#include "reporting/ultimdbreport.h"
#include "organiser/animsatici.h"
#include "organiser/animsatici3.h"
#include "organiser/istakip.h"
#include "organiser/istakiptel.h"
#include "organiser/calendarstore.h"
#include "organiser/takvimsync.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {

const QString kAktif = QStringLiteral("Aktif uyarıları listele");
const QString kTumu = QStringLiteral("Tüm uyarıları listele");
const QString kModul = QStringLiteral("M_MYWORKDAY");
const QString kTakvim = QStringLiteral("Takvim");
// Upper bound on the name nodes agacYap puts under "Görevler". Names past the first 99 in sort
// order get no node.
constexpr int kEnCokAlici = 99;

Database& db() { return dbDeri().connection(); }

// Fixed notation without decimals: a record number such as 1234567 would otherwise print as
// 1.23457e+06, the default form for a double.
QString sayiMetni(double n) { return QString::number(n, 'f', 0); }

// Midnight at the start of a day, used as the bound of half-open ranges: TARIH>=start AND
// TARIH<next start also takes rows that carry a time of day.
QDateTime gunBasi(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// A time of day as the SAAT columns hold it.
QVariant saatDegeri(const QTime& t) { return QDateTime(QDate(1899, 12, 30), t); }

// Reads a database value as a date and time whatever type it arrives in. Null gives an invalid
// value, a bare date gets midnight, and other types are parsed from their text, so callers have to
// test isValid.
QDateTime tarihDegeri(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return gunBasi(v.toDate());
    return parseDateText(v.toString());
}

// A date as a mail line shows it: the day, and the time when it has one.
QString tarihMetni(const QVariant& v)
{
    const QDateTime t = tarihDegeri(v);
    if (!t.isValid()) return QString();
    // Midnight is taken as "no time": a value at 14:30 prints the day followed by 14:30:00, one at
    // 00:00 prints the day alone.
    return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("dd.MM.yyyy"))
                                   : t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// First column of the first row as text. A missing row and a null column both come back empty, so
// callers can't tell the two apart.
QString tekDeger(const QString& sql, const Params& p)
{
    Query q(db(), sql);
    q.bind(p);
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

// The open states of a task; an empty state counts as "A".
bool acikDurum(const QString& islah)
{
    // These states must match the IN lists in gorev_refresh, or the task menu and the "active"
    // filter would disagree on which tasks are open.
    const QString s = islah.trimmed().isEmpty() ? QStringLiteral("A") : islah.trimmed();
    return s == QLatin1String("A") || s == QLatin1String("B") || s == QLatin1String("*");
}

// SQL expression for the icon letter of a reminder; the query using it must alias UYARI as U. The
// first match wins, so a read invoice gives 'R' and an unread one 'F'. The letters are the keys
// given to setColumnImages in mastershow, and a group not named here gets an empty letter.
QString grupResmiSql()
{
    return QStringLiteral("CASE WHEN U.OKUNDU='E' THEN 'R' WHEN U.GRUP='Takvim' THEN 'T' "
                          "WHEN U.GRUP IN ('Çek','Fatura','Teklif') THEN 'F' "
                          "WHEN U.GRUP IN ('Bakım','BakımSöz') THEN 'B' "
                          "WHEN U.GRUP IN ('Pazarlama','Kalite','Görev') THEN 'P' "
                          "WHEN U.GRUP='Doğum Günü' THEN 'D' WHEN U.GRUP='Garanti' THEN 'G' ELSE '' END");
}

// The grid's columns from a list layout; `yerine` binds a column to another field.
void kolonlar(DataGrid* grid, const QString& rkodu, const QString& alan = {}, const QString& yerine = {})
{
    GridDef shape;
    QString baslik, saha;
    u4ListeSahaYap(&shape, rkodu, baslik, saha);
    for (GridColumnDef& c : shape.columns) {
        // Rebinding lets a layout column show a computed field: with ISLAH and XDURUMRESIM the
        // state column draws an icon letter instead of the raw code. Its other layout settings
        // stay as they were read.
        if (!alan.isEmpty() && c.fieldName.compare(alan, Qt::CaseInsensitive) == 0) c.fieldName = yerine;
    }
    const TemaRenk& t = session().TemaRenkleri;
    shape.color = t.LISTEZEMIN;
    grid->setGridDef(shape);
}

// Finds the tree item that carries a node id in its user data, or null. Node ids start at 1, so an
// item without data, which reads as 0, can't match one.
QTreeWidgetItem* dugumBul(QTreeWidget* tv, int id)
{
    for (QTreeWidgetItemIterator it(tv); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id) return *it;
    return nullptr;
}

} // namespace

// Builds widgets, menus and connections only. Rights, grid columns and the first data come from
// mastershow, which amyworkdayAc calls straight after. The calendar starts on the session's date,
// which need not be the computer's.
Tfamyworkday::Tfamyworkday(QWidget* parent) : QWidget(parent), TakvimTarihi(session().OturumTarihi.date())
{
    setObjectName(QStringLiteral("famyworkday"));
    setWindowTitle(QStringLiteral("Günlük İş Takibi"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnYenile", QStringLiteral("Yenile"), QStyle::SP_FileIcon, [this] { uyariYenile(); })
                       .textOnly(QSize(70, 40))
                       .into(&btnYenile),
                   ReportButton::own("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_FileIcon, [this] { close(); })
                       .textOnly(QSize(70, 40))
                       .into(&btnCikis)});
    root->addWidget(bar);
    auto* split = new QSplitter(this);
    root->addWidget(split, 1);

    auto* sol = new QWidget(split);
    sol->setObjectName(QStringLiteral("pnlSol"));
    auto* sl = new QVBoxLayout(sol);
    sl->setContentsMargins(2, 2, 2, 2);
    tvNav = new QTreeWidget(sol);
    tvNav->setObjectName(QStringLiteral("tvNav"));
    tvNav->setHeaderHidden(true);
    sl->addWidget(tvNav, 3);
    cbListe = new QComboBox(sol);
    cbListe->setObjectName(QStringLiteral("cbListe"));
    // The active filter must stay at index 0, because grupListesi resets the box to that index.
    // The refresh methods compare the text with kAktif. Filling the box before it is connected
    // avoids a refresh here.
    cbListe->addItems({kAktif, kTumu});
    sl->addWidget(cbListe);
    pcFiltre = new QStackedWidget(sol);
    pcFiltre->setObjectName(QStringLiteral("pcFiltre"));
    lbGruplar = new QListWidget(pcFiltre);
    lbGruplar->setObjectName(QStringLiteral("lbGruplar"));
    lbKullanicilar = new QListWidget(pcFiltre);
    lbKullanicilar->setObjectName(QStringLiteral("lbKullanicilar"));
    lbKullanicilar->setToolTip(QStringLiteral("Kullanıcı Kodu"));
    pcFiltre->addWidget(lbGruplar);
    pcFiltre->addWidget(lbKullanicilar);
    // Blank third page, which sayfaGoster selects by index 2 for tasks and phone notes. Another
    // page inserted before it would be shown in its place.
    pcFiltre->addWidget(new QWidget(pcFiltre));
    sl->addWidget(pcFiltre, 2);

    // The pages are made inside their stacks: moving a finished widget into one costs more.
    pcListe = new QStackedWidget(split);
    pcListe->setObjectName(QStringLiteral("pcListe"));
    gridUyari = new DataGrid(pcListe);
    gridUyari->setObjectName(QStringLiteral("gridUyari"));
    gridGorev = new DataGrid(pcListe);
    gridGorev->setObjectName(QStringLiteral("gridGorev"));
    gridTelefon = new DataGrid(pcListe);
    gridTelefon->setObjectName(QStringLiteral("gridTelefon"));
    takvim = new Scheduler(pcListe);
    takvim->setObjectName(QStringLiteral("takvim"));
    for (DataGrid* g : {gridUyari, gridGorev, gridTelefon}) {
        g->setEditable(false);
        // With this policy a grid pops up the actions added to the widget itself, which is why the
        // menus' actions are also added to the grids.
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
        pcListe->addWidget(g);
    }
    pcListe->addWidget(takvim);
    // A child of the calendar that belongs to no layout, so it floats over the events.
    // GnderAl1Click places it before showing it.
    pbTakvim = new QProgressBar(takvim);
    pbTakvim->setObjectName(QStringLiteral("pbTakvim"));
    pbTakvim->hide();
    split->setStretchFactor(1, 1);
    split->setSizes({230, 800});

    // Makes a menu action that runs a parameterless method of this window. The menu owns the
    // action, and the same action can sit on a grid too, so both places share one handler.
    auto komut = [this](QMenu* m, const QString& baslik, void (Tfamyworkday::*f)()) {
        QAction* a = m->addAction(baslik);
        connect(a, &QAction::triggered, this, guarded([this, f] { (this->*f)(); }));
        return a;
    };
    pmUyari = new QMenu(this);
    komut(pmUyari, QStringLiteral("Okundu"), &Tfamyworkday::uyariOkundu);
    komut(pmUyari, QStringLiteral("Uyarı Detay"), &Tfamyworkday::uyariDetay);
    komut(pmUyari, QStringLiteral("Yeni Uyarı"), &Tfamyworkday::yeniUyari);
    komut(pmUyari, QStringLiteral("Rapor"), &Tfamyworkday::uyariRapor);
    komut(pmUyari, QStringLiteral("Uyarı Yenile"), &Tfamyworkday::uyariYenile);
    gridUyari->addActions(pmUyari->actions());
    pmGorev = new QMenu(this);
    komut(pmGorev, QStringLiteral("Görev Detay"), &Tfamyworkday::gorevDetay);
    komut(pmGorev, QStringLiteral("Yeni Görev"), &Tfamyworkday::yeniGorev);
    komut(pmGorev, QStringLiteral("Rapor"), &Tfamyworkday::gorevRapor);
    komut(pmGorev, QStringLiteral("İlgiliye Mail Gönder"), &Tfamyworkday::gorevMail);
    pmTelefon = new QMenu(this);
    komut(pmTelefon, QStringLiteral("Okundu"), &Tfamyworkday::telefonOkundu);
    komut(pmTelefon, QStringLiteral("Telefon Not Detayı"), &Tfamyworkday::telefonDetay);
    komut(pmTelefon, QStringLiteral("Yeni Telefon Notu "), &Tfamyworkday::yeniTelefon);
    komut(pmTelefon, QStringLiteral("Rapor"), &Tfamyworkday::telefonRapor);
    komut(pmTelefon, QStringLiteral("İlgiliye Mail Gönder"), &Tfamyworkday::telefonMail);
    komut(pmTelefon, QStringLiteral("Telefon Notlarını Yenile"), &Tfamyworkday::telefonnot_refresh);
    gridTelefon->addActions(pmTelefon->actions());
    pmTakvim = new QMenu(this);
    komut(pmTakvim, QStringLiteral("Gönder / Al"), &Tfamyworkday::gonderAl);

    tmTakvim = new QTimer(this);
    // Each start restarts the 50 ms wait, so several calendar edits in quick succession end in one
    // reload.
    tmTakvim->setSingleShot(true);
    tmTakvim->setInterval(50);
    connect(tmTakvim, &QTimer::timeout, this, guarded([this] { takvimYukle(); }));

    connect(tvNav, &QTreeWidget::currentItemChanged, this, guarded([this] { uyari_refresh_m(); }));
    // The box shares the tree's handler, so a change of filter reloads whichever page the selected
    // node stands for.
    connect(cbListe, &QComboBox::currentIndexChanged, this, guarded([this] { uyari_refresh_m(); }));
    // itemChanged fires for changes made in code as well as for clicks, so grupListesi has to
    // block signals while it fills the list.
    connect(lbGruplar, &QListWidget::itemChanged, this, guarded([this] { uyari_refresh(m_aralik, false); }));
    connect(lbKullanicilar, &QListWidget::itemChanged, this, guarded([this](QListWidgetItem* it) {
                // takvimKullanicilari fills the list under this flag; without the test each
                // inserted row would rebuild the columns and reload the calendar.
                if (Yukleniyor) return;
                const int i = lbKullanicilar->row(it);
                // Row i of the list is entry i of TakvimKullanicilari, because both are filled in
                // the same order. FormClose later saves the CHKBX values set here.
                if (i >= 0 && i < TakvimKullanicilari.size()) TakvimKullanicilari[i].CHKBX = it->checkState() == Qt::Checked;
                // Columns come before events: takvimYukle asks only for the users that have a
                // column and places each note by the column's id.
                takvimKolonlari();
                takvimYukle();
            }));
    connect(gridUyari, &DataGrid::activated, this, guarded([this] { uyariKaydiAc(); }));
    connect(gridGorev, &DataGrid::activated, this, guarded([this] { gorevDetay(); }));
    connect(gridTelefon, &DataGrid::activated, this, guarded([this] { telefonDetay(); }));

    takvim->setDate(TakvimTarihi);
    // The two allow hooks answer from the rights flags and touch no data; the database writes
    // happen in the eventChanged and eventDeleted handlers.
    takvim->allowChange = [this](const SchedulerEvent& a, const SchedulerEvent& b) { return takvimDegisebilir(a, b); };
    takvim->allowDelete = [this](const SchedulerEvent& e) { return takvimSilinebilir(e); };
    connect(takvim, &Scheduler::eventChanged, this, guarded([this](const SchedulerEvent& e) { takvimYaz(e); }));
    connect(takvim, &Scheduler::eventDeleted, this, guarded([this](const SchedulerEvent& e) { takvimSil(e); }));
    connect(takvim, &Scheduler::rangeChanged, this, guarded([this] {
                TakvimTarihi = takvim->date();
                takvimYukle();
            }));
    connect(takvim, &Scheduler::contextMenuRequested, this,
            guarded([this](int id, const QDateTime& at, int res, const QPoint& pos) {
                QMenu m;
                // A command the user has no right to is left out of the menu, and its pointer
                // stays null.
                QAction* yeni = Ins ? m.addAction(QStringLiteral("Yeni Not")) : nullptr;
                QAction* sil = id > 0 && Del ? m.addAction(QStringLiteral("Sil")) : nullptr;
                m.addSeparator();
                // These actions remain owned by pmTakvim, so they outlive the temporary menu m.
                m.addActions(pmTakvim->actions());
                QAction* secilen = m.exec(pos);
                // The test of secilen must come first: a dismissed menu returns null, which would
                // equal the null pointer of a command left out. A new note lasts 1800 seconds, so
                // one made at 09:00 ends at 09:30 in the column that was clicked.
                if (secilen && secilen == yeni) takvim->createEvent(at, at.addSecs(1800), QStringLiteral("Yeni not"), res);
                else if (secilen && secilen == sil) takvim->deleteEvent(id);
            }));
}

// Asks for enough width to show the columns of the widest of the three lists, so that switching
// between lists needs no wider window. On the calendar page the cast gives null and the plain hint
// is returned.
QSize Tfamyworkday::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    const auto* shown = qobject_cast<const DataGrid*>(pcListe->currentWidget());
    if (!shown) return hint;
    int columns = 0;
    for (const DataGrid* g : {gridUyari, gridGorev, gridTelefon})
        columns = std::max(columns, g->view()->horizontalHeader()->length());
    // What the window holds beside the shown list's rows: the tree, the frames, a scroll bar.
    const GridView* v = shown->view();
    // Everything in the window that isn't list area. A window 1030 wide with a 780 viewport gives
    // 250; adding columns of 900 gives 1150, before any allowance for a scroll bar.
    int around = width() - v->viewport()->width();
    // A hidden scroll bar takes no room now but will once rows overflow, so its width is reserved
    // in advance.
    if (!v->verticalScrollBar()->isVisible()) around += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    return hint.expandedTo(QSize(around + columns, hint.height()));
}

// Members are destroyed before the QWidget base deletes the child widgets, so the grids outlive
// qry. They must let go of it here or they would keep a pointer to a freed data set.
Tfamyworkday::~Tfamyworkday()
{
    for (DataGrid* g : {gridUyari, gridGorev, gridTelefon}) g->setDataSet(nullptr);
}

// Second phase of construction, to be run once per window because it appends actions to pmGorev.
// Order matters: the rights are read before takvimKullanicilari tests KnoIzle, and the group list
// is filled before the first reminder query, which would otherwise select nothing.
void Tfamyworkday::mastershow()
{
    KnoIzle = u4AltYetkiKontrol(kModul, QStringLiteral("KNO_IZLE"), false);
    KnoUpd = u4AltYetkiKontrol(kModul, QStringLiteral("KNO_UPD"), false);
    Upd = u4AltYetkiKontrol(kModul, QStringLiteral("UPD"), false);
    Del = u4AltYetkiKontrol(kModul, QStringLiteral("DEL"), false);
    Ins = u4AltYetkiKontrol(kModul, QStringLiteral("INS"), false);
    MailYontem = u4ParamOku(QStringLiteral("MAILYONTEM"));
    tmTakvim->stop();
    u4FormKonumOku(this);
    agacYap(dUyari);
    // The Outlook session belongs to the calendar synchronisation; "Gönder / Al" starts it.
    // The task states of the task menu.
    pmGorev->addSeparator();
    {
        Query q(db(), QStringLiteral("SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN='ISISLAH' ORDER BY OKOD"));
        q.exec();
        while (q.next()) {
            const QString kod = q.value(0).toString().trimmed();
            // Open states are skipped, so the menu offers only the codes that take a task out of
            // the open set.
            if (kod.isEmpty() || kod == QLatin1String("*") || kod == QLatin1String("B") || kod == QLatin1String("A"))
                continue;
            QAction* a = pmGorev->addAction(kod + QLatin1Char('-') + q.value(1).toString());
            // The code is read back as the first character of the action's text: "K-..." passes
            // "K" to gorevDurumu. This relies on one-character codes in OKOD.
            connect(a, &QAction::triggered, this, guarded([this, a] { gorevDurumu(a->text().left(1)); }));
            durumKomutlari << a;
        }
    }
    // Done here and not in the constructor because addActions copies the list as it stands; the
    // state commands have to be in the menu first.
    gridGorev->addActions(pmGorev->actions());
    uyari_create();
    // The X fields are not table columns: the CASE expressions in the list queries compute them,
    // so a rename has to be made in both places.
    kolonlar(gridGorev, QStringLiteral("L_ISTAKIP"), QStringLiteral("ISLAH"), QStringLiteral("XDURUMRESIM"));
    kolonlar(gridUyari, QStringLiteral("L_UYARI"), QStringLiteral("GRUP"), QStringLiteral("XGRUPRESIM"));
    kolonlar(gridTelefon, QStringLiteral("L_ISTAKIPTEL"), QStringLiteral("ACIL"), QStringLiteral("XACILRESIM"));
    gridUyari->setColumnImages(QStringLiteral("XGRUPRESIM"),
                               {{QStringLiteral("R"), {2, QStyle::SP_DialogApplyButton}},
                                {QStringLiteral("T"), {30, QStyle::SP_FileDialogContentsView}},
                                {QStringLiteral("F"), {31, QStyle::SP_FileIcon}},
                                {QStringLiteral("B"), {32, QStyle::SP_DriveHDIcon}},
                                {QStringLiteral("P"), {33, QStyle::SP_MessageBoxInformation}},
                                {QStringLiteral("D"), {34, QStyle::SP_DialogYesButton}},
                                {QStringLiteral("G"), {35, QStyle::SP_MessageBoxWarning}}});
    gridGorev->setColumnImages(QStringLiteral("XDURUMRESIM"), {{QStringLiteral("A"), {36, QStyle::SP_MediaPlay}},
                                                               {QStringLiteral("K"), {2, QStyle::SP_DialogApplyButton}}});
    gridTelefon->setColumnImages(QStringLiteral("XACILRESIM"), {{QStringLiteral("E"), {37, QStyle::SP_MessageBoxCritical}}});
    setListColour(*this);
    takvimKullanicilari();
    takvimKolonlari();
    takvimYukle();
    // agacYap already made this node current with signals blocked, so selecting it again triggers
    // no load; the explicit refresh below fills the list. Both page stacks start on their first
    // page, which is the reminders.
    dugumSec(dUyari, Bugun);
    // Only this first load may raise the pop-up notes, and only when the parameter is "E"; the
    // other refreshes in this class pass false.
    uyari_refresh(Bugun, u4ParamOku(QStringLiteral("UYARI_GOSTER")) == QLatin1String("E"));
}

// The tree ------------------------------------------------------------------------------

void Tfamyworkday::agacYap(int secilecekTur, const QString& anahtar)
{
    const QString kno = session().KullaniciKodu;
    const QDate bugun = session().OturumTarihi.date();
    // Midnight today and midnight tomorrow cut the reminders into three parts, so a dated reminder
    // is counted in exactly one of them. uyari_refresh uses the same bounds, which keeps the
    // counts in step with the lists.
    const QVariant g1 = gunBasi(bugun), g2 = gunBasi(bugun.addDays(1));
    auto sayim = [&](const QString& kosul, const Params& p) {
        // COALESCE makes a null OKUNDU count as unread; a plain comparison with null would drop
        // those rows.
        Query q(db(), QStringLiteral("SELECT COUNT(*) FROM UYARI WHERE KNO=:KNO AND COALESCE(OKUNDU,'')<>'E' AND ") + kosul);
        q.bind(QStringLiteral("KNO"), kno).bind(p);
        q.exec();
        return q.next() ? q.value(0).toInt() : 0;
    };
    const int bugunSayi = sayim(QStringLiteral("TARIH>=:G1 AND TARIH<:G2"), {{QStringLiteral("G1"), g1}, {QStringLiteral("G2"), g2}});
    const int onceSayi = sayim(QStringLiteral("TARIH<:G1"), {{QStringLiteral("G1"), g1}});
    // No upper bound: the node "Yarın" covers everything from tomorrow on, not just one day.
    const int sonraSayi = sayim(QStringLiteral("TARIH>=:G2"), {{QStringLiteral("G2"), g2}});
    QString pkodu;
    // Phone notes are addressed by personnel code, while reminders go by the user code in KNO.
    u4PersKodu(pkodu);
    int telefonSayi = 0;
    {
        Query q(db(), QStringLiteral("SELECT COUNT(*) FROM ISTAKIPTEL WHERE PKODU=:P AND COALESCE(OKUNDU,'')<>'E'"));
        q.bind(QStringLiteral("P"), pkodu);
        q.exec();
        if (q.next()) telefonSayi = q.value(0).toInt();
    }
    Navigasyon.clear();
    int id = 0;
    // Appends a node and returns its id. Ids count up from 1, so parent 0 can mean top level, and
    // a parent is added before its children. A positive count goes into the name, as in "Bugün
    // (3)", and the result is cut to 50 characters.
    auto ekle = [&](int parent, const QString& ad, int tur, int aralik, int resim, int sayi = 0, const QString& key = {}) {
        NavSatiri n;
        n.id = ++id;
        n.parent = parent;
        n.name = (sayi > 0 ? ad + QStringLiteral(" (") + QString::number(sayi) + u')' : ad).left(50);
        n.imageindex = n.selectedindex = resim;
        n.tur = tur;
        // The meaning depends on tur: a GunAraligi for reminders, a Scheduler::View for the
        // calendar, and 0 for tasks and phone notes, which don't use it.
        n.aralik = aralik;
        n.anahtar = key;
        n.sayi = sayi;
        Navigasyon << n;
        return n.id;
    };
    const int u = ekle(0, QStringLiteral("Uyarılar"), dUyari, Bugun, 0);
    ekle(u, QStringLiteral("Bugün"), dUyari, Bugun, 1, bugunSayi);
    ekle(u, QStringLiteral("Bugüne kadar"), dUyari, BugunekKadar, 1, onceSayi);
    ekle(u, QStringLiteral("Yarın"), dUyari, Yarin, 1, sonraSayi);
    // The heading carries its own text as key, so selecting it makes gorev_refresh filter on GALAN
    // equal to that text, just as a name node does with its name.
    const int g = ekle(0, QStringLiteral("Görevler"), dGorev, 0, 2, 0, QStringLiteral("Görevler"));
    {
        Query q(db(), QStringLiteral("SELECT DISTINCT GALAN FROM ISTAKIP WHERE COALESCE(GALAN,'')<>'' ORDER BY GALAN"));
        q.exec();
        int n = 0;
        // n counts from 0 and is tested before it grows, so 99 names are let through.
        while (q.next() && n++ < kEnCokAlici) {
            const QString alici = q.value(0).toString();
            ekle(g, alici, dGorev, 0, 3, 0, alici);
        }
    }
    const int t = ekle(0, kTakvim, dTakvim, int(Scheduler::View::Day), 4);
    ekle(t, QStringLiteral("Günlük"), dTakvim, int(Scheduler::View::Day), 5);
    ekle(t, QStringLiteral("Haftalık"), dTakvim, int(Scheduler::View::Week), 5);
    ekle(t, QStringLiteral("Aylık"), dTakvim, int(Scheduler::View::Month), 5);
    ekle(0, QStringLiteral("Telefon Notları"), dTelefon, 0, 6, telefonSayi);

    // Clearing and reselecting would otherwise fire uyari_refresh_m while the tree is half built.
    // Callers therefore load the page themselves after a rebuild.
    const QSignalBlocker b(tvNav);
    tvNav->clear();
    QHash<int, QTreeWidgetItem*> items;
    for (const NavSatiri& n : std::as_const(Navigasyon)) {
        // Works in one pass because a parent precedes its children in Navigasyon and is already in
        // items.
        auto* it = n.parent ? new QTreeWidgetItem(items.value(n.parent)) : new QTreeWidgetItem(tvNav);
        it->setText(0, n.name);
        it->setData(0, Qt::UserRole, n.id);
        if (n.sayi > 0) {
            QFont f = it->font(0);
            f.setBold(true);
            it->setFont(0, f);
        }
        items.insert(n.id, it);
    }
    tvNav->expandAll();
    // Selects the first child node of the wanted kind, narrowed by key when one is given.
    // Top-level nodes are skipped, and if nothing fits no node is made current here.
    for (const NavSatiri& n : std::as_const(Navigasyon))
        if (n.tur == secilecekTur && n.parent != 0 && (anahtar.isEmpty() || n.anahtar == anahtar)) {
            tvNav->setCurrentItem(items.value(n.id));
            break;
        }
}

// The node behind the current tree item, or null when nothing is selected. The pointer leads into
// Navigasyon and is valid only until agacYap rebuilds that list.
const Tfamyworkday::NavSatiri* Tfamyworkday::seciliDugum() const
{
    const QTreeWidgetItem* it = tvNav->currentItem();
    if (!it) return nullptr;
    const int id = it->data(0, Qt::UserRole).toInt();
    for (const NavSatiri& n : Navigasyon)
        if (n.id == id) return &n;
    return nullptr;
}

// Makes a node current from outside the tree and returns false, leaving the selection alone, when
// none fits. If the node was not current already, the tree's signal loads its page.
bool Tfamyworkday::dugumSec(int tur, int aralik, const QString& anahtar)
{
    // Without a key the headings are passed over, except phone notes, which exist only as a
    // top-level node. With a key the match is on the key alone, headings included.
    for (const NavSatiri& n : std::as_const(Navigasyon))
        if (n.tur == tur && n.aralik == aralik && (anahtar.isEmpty() ? n.parent != 0 || tur == dTelefon : n.anahtar == anahtar)) {
            tvNav->setCurrentItem(dugumBul(tvNav, n.id)); // shows its page
            return true;
        }
    return false;
}

// Switches the page and its filter panel without loading any data. The filter page with index 2 is
// the blank one.
void Tfamyworkday::sayfaGoster(int tur)
{
    switch (tur) {
    case dUyari: pcListe->setCurrentWidget(gridUyari); pcFiltre->setCurrentWidget(lbGruplar); break;
    case dGorev: pcListe->setCurrentWidget(gridGorev); pcFiltre->setCurrentIndex(2); break;
    case dTakvim: pcListe->setCurrentWidget(takvim); pcFiltre->setCurrentWidget(lbKullanicilar); break;
    default: pcListe->setCurrentWidget(gridTelefon); pcFiltre->setCurrentIndex(2); break;
    }
}

// Central reload: brings up the page of the selected node and reads its data again. The tree, the
// filter box, uyariYenile and the end of a synchronisation all come through here. With no node
// selected it does nothing.
void Tfamyworkday::uyari_refresh_m()
{
    const NavSatiri* n = seciliDugum();
    if (!n) return;
    sayfaGoster(n->tur);
    switch (n->tur) {
    case dUyari: uyari_refresh(GunAraligi(n->aralik), false); break;
    case dGorev:
        // Kept as a member because later refreshes, after a state change or a new record, must
        // list the same name without asking the tree.
        m_alici = n->anahtar;
        gorev_refresh();
        break;
    case dTakvim:
        takvim->setView(Scheduler::View(n->aralik));
        // Only the day view is loaded explicitly here; a change of range in the scheduler loads
        // through the rangeChanged handler. GnderAl1Click makes up for this by reloading the other
        // views itself.
        if (n->aralik == int(Scheduler::View::Day)) takvimYukle();
        break;
    default: telefonnot_refresh(); break;
    }
}

// Follows a newly saved task; the argument isn't used. The tree is rebuilt because the task may
// bring in a new GALAN name, and since that happens with signals blocked, page and list are set by
// hand.
void Tfamyworkday::gorevYeniKayit_refresh(double)
{
    agacYap(dGorev, m_alici);
    sayfaGoster(dGorev);
    gorev_refresh();
}

// Lists ---------------------------------------------------------------------------------

void Tfamyworkday::listeAc(DataGrid* grid, const QString& tablo, const QString& sql, const Params& p)
{
    // The next line destroys the previous data set, so every grid that may still point to it is
    // detached first. As a result only one list holds data at a time.
    for (DataGrid* g : {gridUyari, gridGorev, gridTelefon}) g->setDataSet(nullptr);
    qry = std::make_unique<QueryDataSet>(&db(), sql);
    u4AlanlariYapBag(tablo, *qry, db()); // dates and numbers typed as the table holds them
    // The parameters have to be in place before Open runs the query, and the display formats are
    // applied once the fields are there.
    qry->Parameters = p;
    qry->Open();
    u4AlanFormatla(*qry);
    grid->setDataSet(qry.get());
}

// Key of the row below the current one, to be taken before a refresh replaces qry. An empty list
// or the last row gives a null value.
QVariant Tfamyworkday::sonrakiSatir() const
{
    if (!qry || qry->IsEmpty() || qry->RecNo() >= qry->RecordCount()) return {};
    // RecNo counts from 1 and the row index from 0, so RecNo itself is the index of the next row:
    // on row 3 of 5, index 3 is the fourth row.
    return qry->rowValue(qry->RecNo(), qry->FieldByName(QStringLiteral("REFNO")));
}

// Counterpart of sonrakiSatir, called after the refresh. With records 10, 11 and 12 and the cursor
// on 11, it lands on 12, so the user can work down the list even when the handled row drops out of
// the filter. If no next row was noted or it is gone, the last row is taken.
void Tfamyworkday::sonrakiSatiraDur(const QVariant& sonraki)
{
    if (!qry || qry->IsEmpty()) return;
    if (sonraki.isNull() || !qry->Locate(QStringLiteral("REFNO"), sonraki)) qry->setRecNo(qry->RecordCount());
}

// The body calls the free function of the same name in namespace vx; the qualification is needed,
// as an unqualified call would find this member and recurse. The groups are read afterwards, so
// they reflect UYARI as that call leaves it.
void Tfamyworkday::uyari_create()
{
    ::vx::uyari_create();
    grupListesi();
}

// Refills the group filter with everything ticked and puts the box back to the active filter, so
// earlier choices are dropped. Rows without a group have no entry here and therefore don't appear
// in the reminder list.
void Tfamyworkday::grupListesi()
{
    const QSignalBlocker b(lbGruplar);
    lbGruplar->clear();
    Query q(db(), QStringLiteral("SELECT DISTINCT GRUP FROM UYARI WHERE KNO=:KNO AND COALESCE(GRUP,'')<>'' ORDER BY GRUP"));
    q.bind(QStringLiteral("KNO"), session().KullaniciKodu);
    q.exec();
    while (q.next()) {
        auto* it = new QListWidgetItem(q.value(0).toString(), lbGruplar);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    // The caller decides when to reload; an unblocked index change would start a refresh from
    // here.
    const QSignalBlocker c(cbListe);
    cbListe->setCurrentIndex(0);
}

// Reloads the range last shown, without pop-ups.
void Tfamyworkday::uyari_refresh() { uyari_refresh(m_aralik, false); }

void Tfamyworkday::uyari_refresh(GunAraligi aralik, bool popup)
{
    // Remembered so that ticking a group or marking a row as read reloads the same range.
    m_aralik = aralik;
    const QDate bugun = session().OturumTarihi.date();
    Params p{{QStringLiteral("KNO"), session().KullaniciKodu}};
    QString sql = QStringLiteral("SELECT U.*, ") + grupResmiSql() + QStringLiteral(" AS XGRUPRESIM FROM UYARI U WHERE U.KNO=:KNO AND ");
    switch (aralik) {
    case Bugun:
        sql += QStringLiteral("U.TARIH>=:G1 AND U.TARIH<:G2");
        p.push_back({QStringLiteral("G1"), gunBasi(bugun)});
        p.push_back({QStringLiteral("G2"), gunBasi(bugun.addDays(1))});
        break;
    case BugunekKadar:
        sql += QStringLiteral("U.TARIH<:G1");
        p.push_back({QStringLiteral("G1"), gunBasi(bugun)});
        break;
    case Yarin:
        sql += QStringLiteral("U.TARIH>=:G2");
        p.push_back({QStringLiteral("G2"), gunBasi(bugun.addDays(1))});
        break;
    }
    QStringList gruplar;
    for (int i = 0; i < lbGruplar->count(); ++i)
        if (lbGruplar->item(i)->checkState() == Qt::Checked) {
            // The parameter is named after the row, so names stay unique with gaps: ticking rows 0
            // and 2 gives :GR0 and :GR2.
            const QString ad = QStringLiteral("GR") + QString::number(i);
            gruplar << u':' + ad;
            p.push_back({ad, lbGruplar->item(i)->text()});
        }
    // An empty IN list isn't valid SQL, so with nothing ticked a false condition opens an empty
    // list instead.
    sql += gruplar.isEmpty() ? QStringLiteral(" AND 1=0") : QStringLiteral(" AND U.GRUP IN (") + gruplar.join(u',') + u')';
    // Unread covers null, empty and 'H'; takvimYaz stores 'H' for new notes.
    if (cbListe->currentText() == kAktif) sql += QStringLiteral(" AND (COALESCE(U.OKUNDU,'')='' OR U.OKUNDU='H')");
    sql += QStringLiteral(" ORDER BY U.TARIH, U.SAAT");
    // From here on qry is the new data set, so the field formats below have to be set after this
    // call.
    listeAc(gridUyari, QStringLiteral("UYARI"), sql, p);
    for (const char* f : {"SAAT", "SAAT2"})
        if (Field* fl = qry->FindField(QLatin1String(f))) fl->DisplayFormat = QStringLiteral("hh:mm");
    if (!popup) return;
    int offset = 0;
    for (qry->First(); !qry->Eof(); qry->Next()) {
        // Each pop-up gets an offset 5 larger than the one before: 5, 10, 15 and so on.
        offset += 5;
        animsatici_msgAc(qry->FieldByName(QStringLiteral("ACIKLAMA")).asString(), offset,
                         qry->FieldByName(QStringLiteral("REFNO")).asFloat());
    }
    // The loop leaves the cursor past the end; menu commands work on the current row, so it goes
    // back to the first.
    qry->First();
}

// Lists the tasks of the name in m_alici. The computed letter is 'A' for open states and 'K' for
// the others, matching the icons set in mastershow.
void Tfamyworkday::gorev_refresh()
{
    QString sql = QStringLiteral("SELECT I.*, CASE WHEN COALESCE(I.ISLAH,'') IN ('','A','B','*') THEN 'A' ELSE 'K' END "
                                 "AS XDURUMRESIM FROM ISTAKIP I WHERE I.GALAN=:GALAN");
    if (cbListe->currentText() == kAktif) sql += QStringLiteral(" AND COALESCE(I.ISLAH,'') IN ('','A','B','*')");
    const QString yetki = u4YetkiFiltre(QStringLiteral("I"));
    // The extra condition is built for alias I, which the query must keep. An empty text adds
    // nothing.
    if (!yetki.isEmpty()) sql += QStringLiteral(" AND ") + yetki;
    sql += QStringLiteral(" ORDER BY I.BASTAR");
    listeAc(gridGorev, QStringLiteral("ISTAKIP"), sql, {{QStringLiteral("GALAN"), m_alici}});
}

void Tfamyworkday::telefonnot_refresh()
{
    QString pkodu;
    u4PersKodu(pkodu);
    // The left join keeps notes whose KODU has no card; they show without a company name.
    QString sql = QStringLiteral("SELECT T.*, K.FIRMA AS XFIRMA, CASE WHEN T.ACIL='E' THEN 'E' ELSE '' END AS XACILRESIM "
                                 "FROM ISTAKIPTEL T LEFT JOIN KART K ON K.KODU=T.KODU WHERE T.PKODU=:PKODU");
    if (cbListe->currentText() == kAktif) sql += QStringLiteral(" AND COALESCE(T.OKUNDU,'')<>'E'");
    sql += QStringLiteral(" ORDER BY T.TARIH DESC");
    listeAc(gridTelefon, QStringLiteral("ISTAKIPTEL"), sql, {{QStringLiteral("PKODU"), pkodu}});
}

// The reminder menu -----------------------------------------------------------------------

void Tfamyworkday::uyariOkundu()
{
    // qry is shared by the three lists, so the page is checked as well as the row. Otherwise the
    // REFNO of a task could be used to update a reminder.
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridUyari) return;
    // A row already read is left alone, which saves the write and the reload.
    if (qry->FieldByName(QStringLiteral("OKUNDU")).asString() == QLatin1String("E")) return;
    // Must come before the refresh, which frees the data set this reads from.
    const QVariant satir = sonrakiSatir();
    Query q(db(), QStringLiteral("UPDATE UYARI SET OKUNDU='E' WHERE REFNO=:R"));
    q.bind(QStringLiteral("R"), qry->FieldByName(QStringLiteral("REFNO")).asFloat());
    q.exec();
    uyari_refresh(m_aralik, false);
    sonrakiSatiraDur(satir);
}

void Tfamyworkday::uyariDetay()
{
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridUyari) return;
    // Notes of group Takvim don't open in the reminder form.
    if (qry->FieldByName(QStringLiteral("GRUP")).asString() == kTakvim) return;
    openDeclaredForm(QStringLiteral("Tfanimsatici_m"),
                     {.owner = this, .no = qry->FieldByName(QStringLiteral("REFNO")).asFloat()});
}

void Tfamyworkday::yeniUyari()
{
    openDeclaredForm(QStringLiteral("Tfanimsatici_m"), {.yeni = true, .owner = this});
}

void Tfamyworkday::uyariRapor() { formSeams().DBGridYazdir(gridUyari, QStringLiteral("Uyarı Liste"), QString()); }

// Full reload, which resets the group ticks and the filter box through grupListesi. The final call
// reloads the page of the selected node, which need not be the reminders.
void Tfamyworkday::uyariYenile()
{
    uyari_create();
    uyari_refresh_m();
}

// Copies the link fields of the current row into a plain structure, so uyariHedefiniAc works
// without access to qry.
void Tfamyworkday::uyariKaydiAc()
{
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridUyari) return;
    UyariHedefi h;
    auto metin = [&](const char* f) { return qry->FieldByName(QLatin1String(f)).asString(); };
    auto sayi = [&](const char* f) { return qry->FieldByName(QLatin1String(f)).asFloat(); };
    h.REFNO = sayi("REFNO");
    h.GRUP = metin("GRUP");
    h.REFFTUR = metin("REFFTUR");
    h.REFFNO = sayi("REFFNO");
    h.EREFNO = sayi("EREFNO");
    h.FISNO = sayi("FISNO");
    h.SKREFNO = sayi("SKREFNO");
    h.KODU = metin("KODU");
    h.SISNO = metin("SISNO");
    h.PKODU = metin("PKODU");
    uyariHedefiniAc(h, this);
}

// The task menu -----------------------------------------------------------------------------

void Tfamyworkday::gorevDetay()
{
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridGorev) return;
    const double no = qry->FieldByName(QStringLiteral("REFNO")).asFloat();
    // Record numbers are positive, so a missing one, read as zero, opens nothing.
    if (no <= 0) return;
    istakipAc(oneRecord(QStringLiteral("REFNO"), qRound64(no), {.owner = this}));
}

void Tfamyworkday::yeniGorev() { istakipAc({.yeni = true, .owner = this}); }

void Tfamyworkday::gorevRapor() { formSeams().DBGridYazdir(gridGorev, QStringLiteral("Görev Liste"), QString()); }

// Prepares a mail and opens the mail form with it; nothing is sent here. The recipient's address
// is looked up through the task's GALAN and the sender's through the session user; either is empty
// when no record is found.
void Tfamyworkday::gorevMail()
{
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridGorev) return;
    auto metin = [&](const char* f) { return qry->FieldByName(QLatin1String(f)).asString(); };
    const QString adres = tekDeger(QStringLiteral("SELECT EMAIL1 FROM PERS WHERE PKODU=:P"), {{QStringLiteral("P"), metin("GALAN")}});
    const QString gonderen = tekDeger(QStringLiteral("SELECT EMAIL FROM KULLAN WHERE KNO=:K"), {{QStringLiteral("K"), session().KullaniciKodu}});
    const QString gorev = metin("GOREV");
    // Task 1250 gives "(Görev No: 1250)", two spaces and the first 30 characters of the task text.
    const QString konu = QStringLiteral("(Görev No: ") + sayiMetni(qry->FieldByName(QStringLiteral("REFNO")).asFloat())
                         + QStringLiteral(") ") + u' ' + gorev.left(30);
    const QStringList govde{QStringLiteral(" Görev: ") + gorev, QStringLiteral(" Müşteri: ") + metin("KODU"),
                            QStringLiteral(" Başl.Tarihi: ") + tarihMetni(qry->FieldByName(QStringLiteral("BASTAR")).value()),
                            QStringLiteral(" Öncelik: ") + metin("ONCELIKKOD"), QStringLiteral(" İşin Sahibi: ") + metin("GALAN"),
                            QStringLiteral(" Yönlendiren: ") + metin("GVEREN")};
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{metin("KODU")}},
                             {QStringLiteral("Adlar"), QStringList{QString()}},
                             {QStringLiteral("Adresler"), QStringList{adres}},
                             {QStringLiteral("Gonderen"), gonderen},
                             {QStringLiteral("Konu"), konu},
                             {QStringLiteral("Govde"), govde.join(QStringLiteral("\r\n"))}}});
}

// Gives an open task the chosen code. A task already in another state is refused, so this menu
// can't reopen or recode it. Under the active filter the row then leaves the list and the cursor
// goes on to its successor.
void Tfamyworkday::gorevDurumu(const QString& Kod)
{
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridGorev) return;
    if (!acikDurum(qry->FieldByName(QStringLiteral("ISLAH")).asString())) return;
    const QVariant satir = sonrakiSatir();
    Query q(db(), QStringLiteral("UPDATE ISTAKIP SET ISLAH=:I WHERE REFNO=:R"));
    q.bind(QStringLiteral("I"), Kod).bind(QStringLiteral("R"), qry->FieldByName(QStringLiteral("REFNO")).asFloat());
    q.exec();
    gorev_refresh();
    sonrakiSatiraDur(satir);
}

// The phone-note menu ------------------------------------------------------------------------

void Tfamyworkday::telefonOkundu()
{
    // Same page check as for reminders, since the statement below trusts the REFNO to belong to
    // ISTAKIPTEL.
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridTelefon) return;
    if (qry->FieldByName(QStringLiteral("OKUNDU")).asString() == QLatin1String("E")) return;
    const QVariant satir = sonrakiSatir();
    Query q(db(), QStringLiteral("UPDATE ISTAKIPTEL SET OKUNDU='E' WHERE REFNO=:R"));
    q.bind(QStringLiteral("R"), qry->FieldByName(QStringLiteral("REFNO")).asFloat());
    q.exec();
    // The reload reads the personnel code again and drops the note when only unread ones are
    // listed.
    telefonnot_refresh();
    sonrakiSatiraDur(satir);
}

void Tfamyworkday::telefonDetay()
{
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridTelefon) return;
    istakiptelAc(oneRecord(QStringLiteral("REFNO"), qRound64(qry->FieldByName(QStringLiteral("REFNO")).asFloat()),
                           {.owner = this}));
}

void Tfamyworkday::yeniTelefon() { istakiptelAc({.yeni = true, .owner = this}); }

void Tfamyworkday::telefonRapor() { cxGridYazdir(gridTelefon, QStringLiteral("Telefon Notları"), QString()); }

// Same steps as gorevMail, but the recipient comes from the note's PKODU. The text is only handed
// to the mail form.
void Tfamyworkday::telefonMail()
{
    if (!qry || qry->IsEmpty() || pcListe->currentWidget() != gridTelefon) return;
    auto metin = [&](const char* f) { return qry->FieldByName(QLatin1String(f)).asString(); };
    const QString adres = tekDeger(QStringLiteral("SELECT EMAIL1 FROM PERS WHERE PKODU=:P"), {{QStringLiteral("P"), metin("PKODU")}});
    const QString gonderen = tekDeger(QStringLiteral("SELECT EMAIL FROM KULLAN WHERE KNO=:K"), {{QStringLiteral("K"), session().KullaniciKodu}});
    const QString not_ = metin("ACIKLAMA");
    QString konu = QStringLiteral("Telefon Notu:");
    // An urgent note about a printer gets a subject beginning "Telefon Notu:! ACİL !", followed by
    // a space and up to 30 characters of the note.
    if (metin("ACIL") == QLatin1String("E")) konu += QStringLiteral("! ACİL !");
    konu += u' ' + not_.left(30);
    const QStringList govde{QStringLiteral(" Not: ") + not_, QStringLiteral(" Arayan: ") + metin("ARAYAN"),
                            QStringLiteral(" C.H.Kodu: ") + metin("KODU"), QStringLiteral(" Arayan Tel: ") + metin("ARAYANTEL"),
                            QStringLiteral(" Tarih: ") + tarihMetni(qry->FieldByName(QStringLiteral("TARIH")).value())};
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{metin("KODU")}},
                             {QStringLiteral("Adlar"), QStringList{QString()}},
                             {QStringLiteral("Adresler"), QStringList{adres}},
                             {QStringLiteral("Gonderen"), gonderen},
                             {QStringLiteral("Konu"), konu},
                             {QStringLiteral("Govde"), govde.join(QStringLiteral("\r\n"))}}});
}

// Goes through the seam, not straight to the work: the handler installed by declareAmyworkday
// checks the form and calls GnderAl1Click on it.
void Tfamyworkday::gonderAl() { workdaySeams().takvimEsitle(this); }

// Synchronises the session user's calendar with the default calendar file, showing progress over
// the calendar page. It returns at once when synchronisation isn't switched on.
void Tfamyworkday::GnderAl1Click()
{
    if (!takvimEsitlemeAcik()) return;
    // Lies along the bottom with 8 pixels free on each side: an 800 by 600 calendar gives a bar at
    // 8, 570 that is 784 wide. The width doesn't go below 100.
    pbTakvim->setGeometry(8, takvim->height() - 30, std::max(takvim->width() - 16, 100), 22);
    pbTakvim->setRange(0, 1);
    pbTakvim->setValue(0);
    pbTakvim->show();
    pbTakvim->raise();
    TakvimKancalari k;
    k.ilerle = [this](int deger, int enCok) {
        // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1
        // even when there is nothing to do.
        pbTakvim->setMaximum(std::max(enCok, 1));
        pbTakvim->setValue(deger);
        // The synchronisation runs inside this call without going back to the event loop, so the
        // bar has to be painted at once to be seen moving.
        pbTakvim->repaint();
    };
    auto bitti = [this] {
        pbTakvim->hide();
        uyari_refresh_m();
        // uyari_refresh_m loads only the day view explicitly, so week and month are reloaded here
        // to show the notes just synchronised.
        if (pcListe->currentWidget() == takvim && takvim->view() != Scheduler::View::Day) takvimYukle();
    };
    try {
        takvimDosyasiEsitle(db(), IcalTakvim::varsayilanDosya(), session().KullaniciKodu, k);
    } catch (...) {
        // Hides the bar and reloads on failure too, since part of the notes may already have
        // changed; the error then goes on to the guarded caller.
        bitti();
        throw;
    }
    bitti();
}

// The calendar --------------------------------------------------------------------------------

void Tfamyworkday::takvimKullanicilari()
{
    TakvimKullanicilari.clear();
    const QString kno = session().KullaniciKodu;
    if (!KnoIzle) {
        TakvimKullanicilari << TakvimKullanicisi{true, kno};
    } else {
        Query q(db(), QStringLiteral("SELECT KNO FROM KULLAN ORDER BY KNO"));
        q.exec();
        QStringList kodlar;
        while (q.next()) kodlar << q.value(0).toString();
        Query p(db(), QStringLiteral("SELECT PARKOD FROM PARL2 WHERE KNO=:KNO AND PARGRP='GIT_CHKBX'"));
        p.bind(QStringLiteral("KNO"), kno);
        p.exec();
        QSet<QString> isaretli;
        while (p.next()) isaretli.insert(p.value(0).toString());
        for (const QString& k : kodlar) TakvimKullanicilari << TakvimKullanicisi{isaretli.contains(k), k};
    }
    // Silences the itemChanged handler, which would otherwise react to each flag and tick set
    // below.
    Yukleniyor = true;
    lbKullanicilar->clear();
    for (const TakvimKullanicisi& k : std::as_const(TakvimKullanicilari)) {
        auto* it = new QListWidgetItem(k.PKODU, lbKullanicilar);
        if (KnoIzle) it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        else it->setFlags(it->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
        it->setCheckState(k.CHKBX ? Qt::Checked : Qt::Unchecked);
    }
    Yukleniyor = false;
}

// Gives each ticked user a column, in list order. Column ids change with the ticks, so takvimYukle
// must follow to place the events again.
void Tfamyworkday::takvimKolonlari()
{
    takvim->beginLoad();
    takvim->clearResources();
    for (const TakvimKullanicisi& k : std::as_const(TakvimKullanicilari))
        if (k.CHKBX) takvim->addResource(k.PKODU);
    takvim->endLoad();
}

// Replaces the events with the notes of the visible days and the ticked users. The old events'
// field tables are set aside first, then the query results are turned into events one by one
// between beginLoad and endLoad.
void Tfamyworkday::takvimYukle()
{
    // This load makes a pending one needless.
    tmTakvim->stop();
    // While the flag is set, takvimDegisebilir lets everything pass and the write handlers do
    // nothing, so loading can't be mistaken for editing.
    Yukleniyor = true;
    takvim->beginLoad();
    // The field tables of the events shown are kept and filled again for the new ones, so a
    // move neither frees nor allocates them (a table still shared elsewhere is copied on write).
    QList<QHash<QString, QVariant>> alanTablolari;
    alanTablolari.reserve(takvim->events().size());
    for (const SchedulerEvent& e : takvim->events())
        if (!e.fields.isEmpty()) alanTablolari.append(e.fields);
    takvim->clearEvents();
    QHash<QString, int> kolon;
    QStringList adlar;
    // The upper bound is the day after the last visible one and is itself excluded, so notes at
    // any hour of the last day are included.
    Params p{{QStringLiteral("D1"), gunBasi(takvim->firstDay())}, {QStringLiteral("D2"), gunBasi(takvim->lastDay().addDays(1))}};
    for (const SchedulerResource& r : takvim->resources()) {
        kolon.insert(r.name, r.id);
        // Parameters are named after the column id, as in :K1 and :K2, which keeps them unique and
        // keeps user codes out of the SQL text.
        const QString ad = QStringLiteral("K") + QString::number(r.id);
        adlar << u':' + ad;
        p.push_back({ad, r.name});
    }
    // With no column there is nobody to ask for; the calendar simply stays empty.
    if (!adlar.isEmpty()) {
        Query q(db(), QStringLiteral("SELECT REFNO, KNO, TARIH, SAAT, SAAT2, ACIKLAMA FROM UYARI WHERE GRUP='Takvim' "
                                     "AND TARIH>=:D1 AND TARIH<:D2 AND KNO IN (")
                          + adlar.join(u',') + QStringLiteral(") ORDER BY TARIH, SAAT"));
        q.bind(p);
        q.exec();
        // The notes repeat few days and hours: each local time is built once per load.
        QHash<qint64, QDateTime> anlar;
        const auto an = [&anlar](const QDate& gun, const QTime& saat) {
            // Milliseconds since day zero: a day has 86,400,000 of them and the time of day stays
            // below that, so two different moments can't share a key. 09:30 adds 34,200,000 to its
            // day.
            const qint64 anahtar = gun.toJulianDay() * 86'400'000 + saat.msecsSinceStartOfDay();
            auto it = anlar.find(anahtar);
            if (it == anlar.end()) it = anlar.insert(anahtar, QDateTime(gun, saat));
            return *it;
        };
        // Rows come in date and hour order: a text equal to the row before's is not read again.
        struct Son {
            QString metin;
            QDateTime deger;
        } sonGun, sonSaat, sonSaat2;
        const auto tarih = [](const QVariant& v, Son& son) {
            // Only text is remembered, since parsing it is the costly case; typed values are
            // converted directly.
            if (v.metaType().id() != QMetaType::QString) return tarihDegeri(v);
            if (QString t = v.toString(); t != son.metin) {
                son.deger = tarihDegeri(v);
                // Stored after the conversion, so text and value stay a pair even if the
                // conversion throws.
                son.metin = std::move(t);
            }
            return son.deger;
        };
        const QString refnoAdi = QStringLiteral("REFNO"), knoAdi = QStringLiteral("KNO");
        while (q.next()) {
            const QString kno = q.value(1).toString();
            // A note without an owner belongs to no column.
            if (kno.trimmed().isEmpty()) continue;
            const QDate gun = tarih(q.value(2), sonGun).date();
            const QDateTime s1 = tarih(q.value(3), sonSaat), s2 = tarih(q.value(4), sonSaat2);
            SchedulerEvent e;
            e.start = an(gun, s1.isValid() ? s1.time() : QTime(0, 0));
            // A missing end or one at 00:00 means no end was given, so a note at 14:00 then also
            // ends at 14:00. The end is placed on the note's own day.
            e.end = s2.isValid() && s2.time() != QTime(0, 0) ? an(gun, s2.time()) : e.start;
            e.caption = q.value(5).toString();
            // Gives 0 when the stored code isn't spelt exactly like the column's name; column ids
            // start at 1, so 0 stands for no column.
            e.resource = kolon.value(kno);
            if (!alanTablolari.isEmpty()) e.fields = alanTablolari.takeLast();
            e.fields.insert(refnoAdi, q.value(0).toDouble());
            e.fields.insert(knoAdi, kno);
            // A reused table should hold just these two keys. If more are found it came from an
            // event with other fields, so a fresh one replaces it and no old value is carried
            // over.
            if (e.fields.size() > 2) e.fields = {{refnoAdi, q.value(0).toDouble()}, {knoAdi, kno}};
            takvim->addEvent(std::move(e));
        }
    }
    takvim->endLoad();
    Yukleniyor = false;
}

namespace {
// User code of a column. Ids count from 1 while the list counts from 0, so id 2 reads entry 1; an
// id outside the range gives an empty code.
QString kolonKullanicisi(const Scheduler* s, int resource)
{
    return resource >= 1 && resource <= s->resources().size() ? s->resources()[resource - 1].name : QString();
}
} // namespace

// Decides whether an edit may go ahead, from the event before and after it. Creating needs Ins and
// changing needs Upd; touching another user's calendar needs KnoUpd as well.
bool Tfamyworkday::takvimDegisebilir(const SchedulerEvent& once, const SchedulerEvent& sonra) const
{
    if (Yukleniyor) return true;
    const QString kno = session().KullaniciKodu;
    // An event counts as new when it has neither a record number nor an earlier id.
    if (sonra.field(QStringLiteral("REFNO")).toDouble() <= 0 && once.id == 0) {
        // A new event
        if (takvim->resources().isEmpty() || !Ins) return false;
        const QString kolon = kolonKullanicisi(takvim, sonra.resource);
        if (kolon.isEmpty()) return false;
        return kolon == kno || KnoUpd;
    }
    if (!Upd) return false;
    // The owner is taken from the state before the edit, because the edit may be the very move to
    // another column.
    const QString sahibi = once.field(QStringLiteral("KNO")).toString();
    if (sahibi != kno && !KnoUpd) return false;
    // Moved into another user's column
    const QString kolon = kolonKullanicisi(takvim, sonra.resource);
    // Both ends of a move are tested: handing one's own note to another user also needs KnoUpd. An
    // empty column is let through, as takvimYaz then leaves the owner unchanged.
    if (!kolon.isEmpty() && kolon != kno && !KnoUpd) return false;
    return true;
}

// An event that was never saved needs only Del; a saved one of another user also needs KnoUpd.
bool Tfamyworkday::takvimSilinebilir(const SchedulerEvent& e) const
{
    if (!Del) return false;
    if (e.field(QStringLiteral("REFNO")).toDouble() > 0 && e.field(QStringLiteral("KNO")).toString() != session().KullaniciKodu)
        return KnoUpd;
    return true;
}

// Saves an edited event: without a record number it becomes a new UYARI row, otherwise its row is
// updated. The column decides the owner.
void Tfamyworkday::takvimYaz(const SchedulerEvent& e)
{
    if (Yukleniyor) return;
    const double refno = e.field(QStringLiteral("REFNO")).toDouble();
    const QString kolon = kolonKullanicisi(takvim, e.resource);
    // Day and hours go into separate columns: TARIH gets the start day at midnight, SAAT and SAAT2
    // only the times. The day of the end isn't stored. The text is cut to 255 characters.
    Params p{{QStringLiteral("TARIH"), gunBasi(e.start.date())},
             {QStringLiteral("SAAT"), saatDegeri(e.start.time())},
             {QStringLiteral("SAAT2"), saatDegeri(e.end.time())},
             {QStringLiteral("ACIKLAMA"), e.caption.left(255)}};
    if (refno <= 0) {
        if (kolon.isEmpty()) return;
        // The number is drawn and the row inserted in one transaction, so they are committed
        // together.
        Transaction t(db());
        const double no = u4NumaraAl(QStringLiteral("REFNO_U"), QStringLiteral("UYARI"), QStringLiteral("REFNO"));
        // 'Takvim' is what makes takvimYukle find the row again, and 'H' marks it unread. The link
        // columns get zero or empty values, so uyariHedefiniAc finds no record behind such a note.
        Query q(db(), QStringLiteral("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, SAAT2, ACIKLAMA, GRUP, OKUNDU, BTAKIPHNO, "
                                     "EREFNO, REFFNO, KODU, SISNO, KULKODU, REFFTUR) VALUES (:REFNO, :KNO, :TARIH, :SAAT, "
                                     ":SAAT2, :ACIKLAMA, 'Takvim', 'H', 0, 0, 0, '', '', '', '')"));
        q.bind(p).bind(QStringLiteral("REFNO"), no).bind(QStringLiteral("KNO"), kolon);
        q.exec();
        t.commit();
    } else {
        QString sql = QStringLiteral("UPDATE UYARI SET ACIKLAMA=:ACIKLAMA, SAAT=:SAAT, SAAT2=:SAAT2, TARIH=:TARIH");
        // Without a valid column KNO is left out of the statement, so the note keeps its owner.
        if (!kolon.isEmpty()) {
            sql += QStringLiteral(", KNO=:KNO");
            p.push_back({QStringLiteral("KNO"), kolon});
        }
        Query q(db(), sql + QStringLiteral(" WHERE REFNO=:REFNO"));
        q.bind(p).bind(QStringLiteral("REFNO"), refno);
        q.exec();
    }
    // The reload gives a new event its REFNO; until then another edit would count as an insert. It
    // is delayed because this runs inside the scheduler's own signal, and the reload clears the
    // events.
    tmTakvim->start();
}

void Tfamyworkday::takvimSil(const SchedulerEvent& e)
{
    if (Yukleniyor) return;
    const double refno = e.field(QStringLiteral("REFNO")).toDouble();
    // An event without a record number has no row to delete.
    if (refno <= 0) return;
    Query q(db(), QStringLiteral("DELETE FROM UYARI WHERE REFNO=:R"));
    q.bind(QStringLiteral("R"), refno);
    q.exec();
}

// Closing ------------------------------------------------------------------------------------

void Tfamyworkday::FormClose()
{
    // Closing may be asked for more than once. The flag is set only at the very end, so an attempt
    // that failed while saving is carried out again the next time.
    if (m_kapandi) return;
    {
        // The saved ticks are deleted and written anew; in one transaction a failure halfway can't
        // leave the user with only part of them.
        Transaction t(db());
        u4KulParamSil(QStringLiteral("GIT_CHKBX"), QString());
        for (const TakvimKullanicisi& k : std::as_const(TakvimKullanicilari))
            if (k.CHKBX) u4KulParamYaz(QStringLiteral("GIT_CHKBX"), k.PKODU, k.PKODU);
        t.commit();
    }
    u4FormKonumKaydet(this);
    try {
        // An error while ending the synchronisation session is swallowed, so it can't keep the
        // window from closing.
        workdaySeams().oturumKapat(this);
    } catch (...) {
    }
    m_kapandi = true;
}

void Tfamyworkday::keyPressEvent(QKeyEvent* e)
{
    // Escape goes through close, so closeEvent and its saving run just as for the button.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tfamyworkday::closeEvent(QCloseEvent* e)
{
    // If saving the settings fails the event is refused and the window stays open.
    if (!runGuarded([this] { FormClose(); })) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

// Opening the record a reminder points to ------------------------------------------------------

void uyariHedefiniAc(const UyariHedefi& h, QWidget* Sahip)
{
    // The group name picks the form, and the other fields say which record to load in it. Most
    // links are tested first, and where one is missing the reminder itself is usually opened
    // instead. A group that matches no branch opens nothing.
    const QString g = h.GRUP;
    auto detay = [&] {
        openDeclaredForm(QStringLiteral("Tfanimsatici_m"), {.owner = Sahip, .no = h.REFNO});
    };
    // Opens the card named by KODU. The card type is looked up first because the form is given it
    // along with the filter.
    auto kartAc = [&] {
        if (h.KODU.trimmed().isEmpty()) return detay();
        const QString ckp = tekDeger(QStringLiteral("SELECT CKP FROM KART WHERE KODU=:K"), {{QStringLiteral("K"), h.KODU}});
        openDeclaredForm(QStringLiteral("Tfcarikart2"),
                         {.filtre = QStringLiteral("KODU=:KODU"),
                          .parametreler = {{QStringLiteral("KODU"), h.KODU}},
                          .owner = Sahip,
                          .ek = {{QStringLiteral("kartTipi"), ckp}}});
    };
    // Exact comparison, case and spaces included. The names contain Turkish letters in UTF-8,
    // which a Latin-1 comparison would misread.
    auto is = [&](std::initializer_list<const char*> adlar) {
        for (const char* a : adlar)
            if (g == QString::fromUtf8(a)) return true;
        return false;
    };
    // These groups open nothing, not even the reminder.
    if (is({"Araç", "Araç-Servis", "A.Servis Fişi", "A.Servis Fat"})) return;
    if (is({"Servis Fişi"})) {
        openDeclaredForm(QStringLiteral("Tfarz_b"),
                         {.filtre = QStringLiteral("AFIS=:AFIS"),
                          .parametreler = {{QStringLiteral("AFIS"), h.FISNO}},
                          .owner = Sahip});
        return;
    }
    if (is({"Bakım", "BakımSöz"})) {
        // REFFTUR names the key that REFFNO belongs to. The number is used only when the name
        // fits, or it could open an unrelated record.
        if (h.REFFTUR != QLatin1String("BTAKIPMNO") || h.REFFNO <= 0) return detay();
        // If the contract isn't found the text is empty and the form opens with kind "K"; a stored
        // "b " still counts as "B".
        const QString kb = tekDeger(QStringLiteral("SELECT KB FROM BTAKIPM WHERE BTAKIPMNO=:N"), {{QStringLiteral("N"), h.REFFNO}});
        // A contract not of kind "B" is a rental one.
        openDeclaredForm(QStringLiteral("Tfbtakip"),
                         {.filtre = QStringLiteral("BTAKIPMNO=:BTAKIPMNO"),
                          .parametreler = {{QStringLiteral("BTAKIPMNO"), h.REFFNO}},
                          .ek = {{QStringLiteral("Tur"), kb.trimmed().toUpper() == QLatin1String("B") ? QStringLiteral("B")
                                                                                                 : QStringLiteral("K")}}});
        return;
    }
    if (is({"Çek"})) {
        if (h.EREFNO <= 0) return detay();
        openDeclaredForm(QStringLiteral("Tfcekmkart"), {.no = h.EREFNO});
        return;
    }
    if (is({"Doğum Günü"})) {
        // Birthdays come in two kinds: one linked to personnel through PKODU, and the rest, which
        // are looked up as cards through KODU.
        if (h.REFFTUR != QLatin1String("PKODUDTARIH")) return kartAc();
        if (h.PKODU.trimmed().isEmpty()) return detay();
        const QString ckp = tekDeger(QStringLiteral("SELECT CKP FROM PERS WHERE PKODU=:P"), {{QStringLiteral("P"), h.PKODU}});
        openDeclaredForm(QStringLiteral("Tfpers"), {.filtre = QStringLiteral("PKODU=:PKODU"),
                                                   .parametreler = {{QStringLiteral("PKODU"), h.PKODU}},
                                                   .ek = {{QStringLiteral("KartTipi"), ckp}}});
        return;
    }
    if (is({"Fatura"})) {
        if (h.FISNO <= 0) return detay();
        const QString tur = tekDeger(QStringLiteral("SELECT FISTURU FROM STKFIS WHERE FISNO=:F"), {{QStringLiteral("F"), h.FISNO}});
        // Turns the voucher kind stored as text into the code the form expects: "Satış" becomes
        // "04". Kinds not in the table, and vouchers not found, leave the code empty and open
        // nothing.
        static const QHash<QString, QString> kodlar{{QStringLiteral("Alış"), QStringLiteral("03")},
                                                    {QStringLiteral("Satış"), QStringLiteral("04")},
                                                    {QStringLiteral("İade alınan"), QStringLiteral("07")},
                                                    {QStringLiteral("İade verilen"), QStringLiteral("08")},
                                                    {QStringLiteral("Konsinye giriş"), QStringLiteral("09")},
                                                    {QStringLiteral("Konsinye çıkış"), QStringLiteral("10")}};
        const QString kod = kodlar.value(tur.trimmed());
        if (kod.isEmpty()) return;
        openDeclaredForm(QStringLiteral("Turetimhar"),
                         {.owner = Sahip, .tur = kod, .ekran = QStringLiteral("0050"), .no = h.FISNO});
        return;
    }
    if (is({"Garanti", "Teknik"})) {
        // The filter needs both the card and the device, so either one missing falls back to the
        // reminder.
        if (h.KODU.trimmed().isEmpty() || h.SISNO.trimmed().isEmpty()) return detay();
        openDeclaredForm(QStringLiteral("Tfteknikt"),
                         {.filtre = QStringLiteral("KODU=:KODU AND SISNO=:SISNO"),
                          .parametreler = {{QStringLiteral("KODU"), h.KODU}, {QStringLiteral("SISNO"), h.SISNO}},
                          .owner = Sahip});
        return;
    }
    if (is({"Kalite"})) {
        double no = 0;
        // SKREFNO goes first. With SKREFNO 0, REFFTUR "SIKAYETREFNO" and REFFNO 57, record 57 is
        // opened.
        if (h.SKREFNO > 0) no = h.SKREFNO;
        else if (h.REFFTUR == QLatin1String("SIKAYETREFNO") && h.REFFNO > 0) no = h.REFFNO;
        if (no <= 0) return detay();
        openDeclaredForm(QStringLiteral("Tfsikayet"), {.filtre = QStringLiteral("REFNO=:REFNO"),
                                                      .parametreler = {{QStringLiteral("REFNO"), no}},
                                                      .owner = Sahip});
        return;
    }
    if (is({"Kalite-Döf"})) {
        if (h.REFFTUR != QLatin1String("DOFREFNO") || h.REFFNO <= 0) return detay();
        openDeclaredForm(QStringLiteral("Tfkalite_duzonleyicifaaliyet"),
                         {.filtre = QStringLiteral("REFNO=:REFNO"), .parametreler = {{QStringLiteral("REFNO"), h.REFFNO}}});
        return;
    }
    if (is({"Pazarlama"})) return kartAc();
    if (is({"Takvim"})) {
        // Only notes linked to a GORUSNO have a record to show. Notes written by takvimYaz carry
        // REFFNO 0 and end here.
        if (h.REFFTUR != QLatin1String("GORUSNO") || h.REFFNO <= 0) return;
        openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                         {.filtre = QStringLiteral("GORUSNO=:GORUSNO"),
                          .parametreler = {{QStringLiteral("GORUSNO"), h.REFFNO}},
                          .kod = h.KODU,
                          .owner = Sahip});
        return;
    }
    if (is({"Teklif", "Teklif Hat."})) {
        // Offers are linked through EREFNO, which is used here as the FISNO of the offer form.
        if (h.EREFNO <= 0) return detay();
        openDeclaredForm(QStringLiteral("Tfteklif"), {.filtre = QStringLiteral("FISNO=:FISNO"),
                                                      .parametreler = {{QStringLiteral("FISNO"), h.EREFNO}},
                                                      .owner = Sahip,
                                                      .ek = {{QStringLiteral("Tarih"), QDateTime()}}});
        return;
    }
    const QString rota = u4ParamOku(QStringLiteral("ROOT_GRP"));
    // This group's name is a setting, so it can't be in the fixed lists. The blank test keeps an
    // unset parameter from matching a reminder without a group.
    if (!rota.trimmed().isEmpty() && g == rota) {
        if (h.REFFTUR != QLatin1String("BOLGEKODU") || h.KODU.trimmed().isEmpty()) return detay();
        openDeclaredForm(QStringLiteral("Tfrootbolge"), {.filtre = QStringLiteral("BOLGEKODU=:BOLGEKODU"),
                                                         .parametreler = {{QStringLiteral("BOLGEKODU"), h.KODU}},
                                                         .owner = Sahip});
        return;
    }
    if (is({"Kredi"})) {
        // Only zero counts as missing here; the other links also turn away negative numbers.
        if (h.REFFTUR != QLatin1String("KRHREFNO") || h.REFFNO == 0) return detay();
        const QString kod = tekDeger(QStringLiteral("SELECT KREDIKODU FROM KRH WHERE REFNO=:R"), {{QStringLiteral("R"), h.REFFNO}});
        openDeclaredForm(QStringLiteral("TfKredi_OdmPln"), {.ek = {{QStringLiteral("KREDIKODU"), kod}}});
        return;
    }
    // The task generator's reminders carry the task number.
    if (is({"Görev"}) && h.REFFNO > 0) {
        istakipAc(oneRecord(QStringLiteral("REFNO"), qRound64(h.REFFNO), {.owner = Sahip}));
        return;
    }
}

// Opening --------------------------------------------------------------------------------------

WorkdaySeams& workdaySeams()
{
    // Created on the first call, so handlers can be installed during start-up whatever the order
    // of initialisation.
    static WorkdaySeams s;
    return s;
}

// Opens the window, or brings the existing one to the front without reloading it. Returns null
// when the user has no right to the module.
Tfamyworkday* amyworkdayAc()
{
    if (!u4ModulYetkiKontrol(kModul, false)) return nullptr;
    Tfamyworkday* acik = nullptr;
    if (fmenu) acik = qobject_cast<Tfamyworkday*>(fmenu->findForm(QStringLiteral("famyworkday")));
    // A window outside the main form's list is looked for among the top-level ones. Hidden ones
    // don't count, so a closed window that still exists isn't brought back.
    if (!acik)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tfamyworkday*>(w); f && !f->isHidden()) acik = f;
    if (acik) {
        if (fmenu) fmenu->activateForm(QStringLiteral("famyworkday"));
        acik->raise();
        acik->activateWindow();
        return acik;
    }
    auto* f = openMdiForm<Tfamyworkday>(nullptr);
    // Must follow the construction: it reads the rights and loads the first data.
    f->mastershow();
    return f;
}

// Connects this window to callers that know it only through the seams: the calendar command and
// the menu timers. It has to run before either is used.
void declareAmyworkday()
{
    workdaySeams().takvimEsitle.install([](QWidget* Form) {
        // A form of another type, or none, is ignored.
        if (auto* f = qobject_cast<Tfamyworkday*>(Form)) f->GnderAl1Click();
    });
    timerSeams().amyworkdayAc.install([] { amyworkdayAc(); });
}

} // namespace vx
