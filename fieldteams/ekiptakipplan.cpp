/*
 * Shows the planned appointments of service slips or activities in a scheduler with one column per
 * ticked technician, and writes moved or stretched appointments back to the database. Tur picks
 * the tables, technician fields and parameter group, so it must be set before mastershow runs.
 * From there the ticks in tmpPers become scheduler columns, m_kolonlar maps technician codes to
 * them, and gecDoldur fills them with the records of the days shown. A change first passes
 * degisebilir, which takes the record lock, then StorageSaveEvent, which writes, unlocks and asks
 * for a reload through Timer1. Yukleniyor separates loading from the user's own edits.
 */
#include "fieldteams/ekiptakipplan.h"

#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4kilit.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/ekiptakip.h"
#include "fieldteams/ekiptakipplanlst.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/reportform.h"
#include "framework/scheduler.h"
#include "framework/u4pencere.h"
#include "service/arz_b.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

Database& db() { return dbDeri().connection(); }

// Event field that remembers which technician column of the record an appointment was read from;
// StorageSaveEvent writes the new technician back into that same column.
const QString kTeknFld = QStringLiteral("TEKNFLD");
const QString kMesaj = QStringLiteral("MESAJ");

// Fifteen significant digits keep a long key whole: 1234567 gives "1234567", where the default of
// six would give "1.23457e+06". Taking and releasing a lock must both use this text, or the
// release would name another record.
QString anahtarMetni(double no) { return QString::number(no, 'g', 15); }

// Accepts a date with time, a plain date (taken as midnight) or text. Null gives an invalid value,
// which gecDoldur uses to leave the record out.
QDateTime tarihDegeri(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return parseDateText(v.toString());
}

} // namespace

// Builds only widgets and connections. Reading data waits for mastershow, because Tur is assigned
// after construction.
TfEkipTakipPlan::TfEkipTakipPlan(QWidget* parent)
    : ReportForm("TfEkipTakipPlan", QStringLiteral("İş Planı"), Shape::Flush, parent)
{
    resize(1100, 680);
    setToolBar({ReportButton::liste("ToolButton1").runs([this] { ToolButton1Click(); }).into(&ToolButton1),
                ReportButton::cikis("ToolButton7").runs([this] { ToolButton7Click(); }).into(&ToolButton7)});

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* sol = new QWidget(split);
    auto* sl = new QVBoxLayout(sol);
    sl->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new QTableWidget(0, 2, sol);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("Personel Kodu")});
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    sl->addWidget(cxGrid1, 1);
    auto* sayfalar = new QTabWidget(sol);
    sayfalar->setObjectName(QStringLiteral("PageControl1"));
    auto* sorgu = new QWidget;
    auto* ql = new QVBoxLayout(sorgu);
    btnTumunuSec = new QToolButton(sorgu);
    btnTumunuSec->setObjectName(QStringLiteral("btnTumunuSec"));
    btnTumunuSec->setText(QStringLiteral("Tümünü Seç"));
    btnTumunuKaldir = new QToolButton(sorgu);
    btnTumunuKaldir->setObjectName(QStringLiteral("btnTumunuKaldir"));
    btnTumunuKaldir->setText(QStringLiteral("Tümünü Kaldır"));
    for (QToolButton* b : {btnTumunuSec, btnTumunuKaldir}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ql->addWidget(b);
    }
    ql->addStretch(1);
    sayfalar->addTab(sorgu, QStringLiteral("Sorgu"));
    sayfalar->setMaximumHeight(110);
    sl->addWidget(sayfalar);

    cxScheduler1 = new Scheduler(split);
    cxScheduler1->setObjectName(QStringLiteral("cxScheduler1"));
    cxScheduler1->setView(Scheduler::View::Day);
    cxScheduler1->setWorkingHours(QTime(9, 0), QTime(18, 0));
    split->setStretchFactor(1, 1);
    split->setSizes({200, 900});

    body()->addWidget(split, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Ac1 = PopupMenu1->addAction(QStringLiteral("Aç"));
    Ac1->setObjectName(QStringLiteral("Ac1"));
    PopupMenu1->setDefaultAction(Ac1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    YeniKayit1 = PopupMenu2->addAction(QStringLiteral("Yeni Kayıt"));
    YeniKayit1->setObjectName(QStringLiteral("YeniKayit1"));

    // A single shot of 50 ms merges refresh requests that come close together: each start on a
    // running timer begins the wait again, so one reload follows the last request. It also lets
    // the scheduler finish its own signal before its events are replaced.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(50);

    connect(Timer1, &QTimer::timeout, this, guarded([this] {
                Timer1->stop();
                gecDoldur();
            }));
    connect(btnTumunuSec, &QToolButton::clicked, this, guarded([this] { Resources_checkAll(true); }));
    connect(btnTumunuKaldir, &QToolButton::clicked, this, guarded([this] { Resources_checkAll(false); }));
    connect(Ac1, &QAction::triggered, this, guarded(this, &TfEkipTakipPlan::Ac1Click));
    connect(YeniKayit1, &QAction::triggered, this, guarded(this, &TfEkipTakipPlan::YeniKayit1Click));
    // Only column 0 carries the tick; a change in the code column must not rebuild the scheduler.
    connect(cxGrid1, &QTableWidget::itemChanged, this, guarded([this](QTableWidgetItem* it) {
                if (it->column() == 0) isaretDegisti(it->row());
            }));
    // Asked before a change is accepted; a yes for a user's edit means the record lock is already
    // held when eventChanged brings the save.
    cxScheduler1->allowChange = [this](const SchedulerEvent& a, const SchedulerEvent& b) { return degisebilir(a, b); };
    cxScheduler1->allowDelete = [](const SchedulerEvent&) { return false; };
    connect(cxScheduler1, &Scheduler::eventChanged, this, guarded([this](const SchedulerEvent& e) { StorageSaveEvent(e); }));
    // The query covers only the days on screen, so moving to another range needs a new read.
    connect(cxScheduler1, &Scheduler::rangeChanged, this, guarded([this] { gecDoldur(); }));
    // The menu is not shown here: randevuMenusu is called because it stores the record's key in
    // SecilenNo, which Ac1Click then opens.
    connect(cxScheduler1, &Scheduler::eventActivated, this, guarded([this](const SchedulerEvent& e) {
                randevuMenusu(e.id);
                Ac1Click();
            }));
    connect(cxScheduler1, &Scheduler::contextMenuRequested, this,
            guarded([this](int id, const QDateTime&, int, const QPoint& pos) {
                if (QMenu* m = randevuMenusu(id)) m->popup(pos);
            }));
}

// An exception leaving a destructor would end the program, so a failed unlock is swallowed.
TfEkipTakipPlan::~TfEkipTakipPlan()
{
    try {
        kilitBirak();
    } catch (...) {
    }
}

// Separate groups let the ticks of the slip planner and the activity planner be remembered
// independently.
QString TfEkipTakipPlan::chkbxGrubu() const
{
    return Tur == QLatin1String("E") ? QStringLiteral("ETP_CHKBX") : QStringLiteral("ATP_CHKBX");
}

QString TfEkipTakipPlan::listeKodu() const
{
    return Tur == QLatin1String("E") ? QStringLiteral("L_ARZISPLAN") : QStringLiteral("L_GORUS_ISPLAN");
}

// The record columns that may name a technician, in the order gecDoldur selects and reads them.
// Service slips use RTEKN alone when SERISPLAN is "E", otherwise sixteen columns: TEKN, TEKN2 and
// TEKN10 to TEKN23. StorageSaveEvent also uses the list to decide which column names it accepts.
QStringList TfEkipTakipPlan::teknisyenAlanlari() const
{
    if (Tur != QLatin1String("E")) return {QStringLiteral("GORUSEN"), QStringLiteral("GORUSEN2")};
    if (SERISPLAN == QLatin1String("E")) return {QStringLiteral("RTEKN")};
    QStringList r{QStringLiteral("TEKN"), QStringLiteral("TEKN2")};
    for (int i = 10; i <= 23; ++i) r << QStringLiteral("TEKN%1").arg(i);
    return r;
}

QStringList TfEkipTakipPlan::durumKodlari() const
{
    // The firm's own codes of the open, waiting and finished states; one left blank is none.
    QStringList r;
    for (const QString& ad : {m_tablolar.yeniKodu, m_tablolar.bekleyenKodu, m_tablolar.bitisKodu}) {
        const QString kod = u4ParamOku(ad).trimmed();
        if (!kod.isEmpty() && !r.contains(kod)) r << kod;
    }
    return r;
}

// --- Opening -----------------------------------------------------------------------------

void TfEkipTakipPlan::mastershow()
{
    // The order matters: the tables and SERISPLAN must be known before Resources_add, since its
    // reload builds the query from them, and persListesi must fill tmpPers before columns can be
    // made from it.
    m_tablolar = Tur == QLatin1String("E") ? IsDagitimTablolari::servis() : IsDagitimTablolari::aktivite();
    Yukleniyor = false;
    TopluIsaret = false;
    Timer1->stop();
    SERISPLAN = u4ParamOku(QStringLiteral("SERISPLAN")).trimmed();
    u4FormDiziEkle(&TfEkipTakipPlan::staticMetaObject);
    persListesi();
    Resources_add();
    if (cxGrid1->rowCount() > 0) cxGrid1->setCurrentCell(0, 1);
}

void TfEkipTakipPlan::persListesi()
{
    // Grid row i always stands for tmpPers[i]; isaretDegisti relies on this, so the grid must not
    // be sorted or filtered apart from the list.
    tmpPers.clear();
    const QString bayrak = Tur == QLatin1String("E") ? QStringLiteral("SELEMAN") : QStringLiteral("SATELEMAN");
    // Ordered by code so that the columns keep their places from one opening to the next.
    Query q(db(), QStringLiteral("SELECT PKODU FROM PERS WHERE COALESCE(%1,'')='E' ORDER BY PKODU")
                      .arg(db().dialect().quoteIdent(bayrak)));
    q.exec();
    QStringList kodlar;
    while (q.next()) kodlar << q.value(0).toString();
    // A non-empty user parameter under the technician's code means ticked; ToolButton7Click stores
    // the code itself as that value.
    const QString grup = chkbxGrubu();
    for (const QString& k : std::as_const(kodlar))
        tmpPers.append({!u4KulParamOku(grup, k).isEmpty(), k});
    // Without the blocker, filling the tick cells would call isaretDegisti and reload the
    // scheduler again and again while the rows are still incomplete.
    const QSignalBlocker b(cxGrid1);
    cxGrid1->setRowCount(int(tmpPers.size()));
    for (int i = 0; i < tmpPers.size(); ++i) {
        auto* tik = new QTableWidgetItem;
        tik->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        tik->setCheckState(tmpPers[i].CHKBX ? Qt::Checked : Qt::Unchecked);
        cxGrid1->setItem(i, 0, tik);
        auto* kod = new QTableWidgetItem(tmpPers[i].PKODU);
        kod->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cxGrid1->setItem(i, 1, kod);
    }
}

void TfEkipTakipPlan::isaretDegisti(int row)
{
    // Copies the tick into tmpPers and rebuilds the columns at once, except during a bulk change,
    // when Resources_checkAll rebuilds once at the end.
    if (row < 0 || row >= tmpPers.size()) return;
    tmpPers[row].CHKBX = cxGrid1->item(row, 0)->checkState() == Qt::Checked;
    if (TopluIsaret) return;
    const int simdiki = cxGrid1->currentRow();
    Resources_add();
    if (simdiki >= 0) cxGrid1->setCurrentCell(simdiki, 1);
}

void TfEkipTakipPlan::Resources_add()
{
    // Rebuilds the columns from the ticks in list order, then reloads the appointments, whose
    // column ids are now outdated. Codes are trimmed for the map so that padding in a record does
    // not hide its technician; if two codes are equal after trimming, the first column receives
    // the appointments.
    cxScheduler1->beginLoad();
    cxScheduler1->clearResources();
    m_kolonlar.clear();
    for (const PersSatiri& p : std::as_const(tmpPers))
        if (p.CHKBX) {
            const int id = cxScheduler1->addResource(p.PKODU);
            if (!m_kolonlar.contains(p.PKODU.trimmed())) m_kolonlar.insert(p.PKODU.trimmed(), id);
        }
    cxScheduler1->endLoad();
    gecDoldur();
}

void TfEkipTakipPlan::Resources_checkAll(bool Isaretle)
{
    // setCheckState reaches isaretDegisti through itemChanged, which updates tmpPers but stops at
    // the flag: ticking twenty technicians costs one reload instead of twenty. The flag is cleared
    // on an exception too, otherwise later single ticks would no longer rebuild the columns.
    TopluIsaret = true;
    try {
        for (int i = 0; i < cxGrid1->rowCount(); ++i)
            cxGrid1->item(i, 0)->setCheckState(Isaretle ? Qt::Checked : Qt::Unchecked);
    } catch (...) {
        TopluIsaret = false;
        throw;
    }
    TopluIsaret = false;
    Resources_add();
}

// --- Loading -------------------------------------------------------------------------------

void TfEkipTakipPlan::StorageCreateEvent(double No, const QDateTime& Bas, const QDateTime& Bit, const QString& Baslik,
                                         const QString& Mesaj, const QString& Alan, const QString& Teknisyen)
{
    // Zero means "no column", and the map also returns zero for an unknown code. With nothing
    // ticked the map is empty, so the appointments are added without a column instead of being
    // dropped.
    int kolon = 0;
    if (!m_kolonlar.isEmpty()) {
        kolon = m_kolonlar.value(Teknisyen.trimmed());
        // A technician without a column is not shown while columns are.
        if (kolon == 0) return;
    }
    SchedulerEvent e;
    e.start = Bas;
    e.end = Bit;
    e.caption = Baslik;
    e.resource = kolon;
    // The key and the source column travel with the event because StorageSaveEvent has nothing
    // else to find the record and the field to update.
    e.fields.insert(m_tablolar.isAnahtar, No);
    e.fields.insert(kTeknFld, Alan);
    e.fields.insert(kMesaj, Mesaj);
    cxScheduler1->addEvent(e);
}

void TfEkipTakipPlan::gecDoldur()
{
    // Marks the load for its whole duration, including the early return and exceptions. While
    // Yukleniyor is set, degisebilir takes no lock and StorageSaveEvent writes nothing. endLoad
    // comes before the flag is cleared, so signals it may send still count as loading.
    struct Yukleme {
        TfEkipTakipPlan* f;
        explicit Yukleme(TfEkipTakipPlan* p) : f(p)
        {
            f->Yukleniyor = true;
            f->cxScheduler1->beginLoad();
        }
        ~Yukleme()
        {
            f->cxScheduler1->endLoad();
            f->Yukleniyor = false;
        }
    } yukleme(this);
    cxScheduler1->clearEvents();
    const QStringList durumlar = durumKodlari();
    // Without state codes the planner stays empty; going on would build "IN ()", which is not
    // valid SQL in common databases.
    if (durumlar.isEmpty()) return;
    const bool servis = Tur == QLatin1String("E");
    const QStringList alanlar = teknisyenAlanlari();
    const QString tablo = m_tablolar.isTablo;
    // The read loop below depends on this column order: 0 key, 1 to 3 date, start and end, 4
    // customer code, 5 text, 6 company name, and the technician fields from 7 on. A new column
    // must go after them or the indexes must change too.
    QString sql = QStringLiteral("SELECT %1, RTARIH, RSAAT, RSAAT2, KODU, %2, (SELECT FIRMA FROM KART WHERE KART.KODU=%3.KODU) AS FIRMA, %4 FROM %3 WHERE ")
                      .arg(m_tablolar.isAnahtar, servis ? QStringLiteral("BARIZ") : QStringLiteral("ACIKLAMA"), tablo,
                           alanlar.join(QStringLiteral(", ")));
    // Only the days shown are read: a whole table of planned rows is never loaded.
    Params p{{QStringLiteral("D1"), QDateTime(cxScheduler1->firstDay(), QTime(0, 0))},
             {QStringLiteral("D2"), QDateTime(cxScheduler1->lastDay().addDays(1), QTime(0, 0))}};
    // The upper bound is the midnight after the last day and is excluded, so a record with a time
    // of day on the last day still counts: a Monday to Wednesday view binds Monday 00:00 and
    // Thursday 00:00.
    sql += QStringLiteral("RTARIH>=:D1 AND RTARIH<:D2 AND ISLAH IN (");
    for (int i = 0; i < durumlar.size(); ++i) {
        // Each state gets its own bound value; three codes give "IN (:S0,:S1,:S2)".
        sql += (i ? QStringLiteral(",:S") : QStringLiteral(":S")) + QString::number(i);
        p.push_back({QStringLiteral("S%1").arg(i), durumlar[i]});
    }
    sql += u')';
    // Slips too keep to the user's authority codes, as the dispatch board and the slip form do.
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    if (!yetki.isEmpty()) sql += QStringLiteral(" and ") + yetki;
    Query q(db(), sql);
    q.bind(p);
    q.exec();
    // A local date and time costs a time-zone look-up: the appointments of a week share few.
    QHash<qint64, QDateTime> anlar;
    // Caches by whole seconds: the day number times 86400 plus the seconds since midnight, so
    // 09:30 adds 34200. Equal starts and ends in different records then share one lookup.
    const auto an = [&anlar](const QDate& d, const QTime& t) {
        const qint64 k = d.toJulianDay() * 86400 + t.msecsSinceStartOfDay() / 1000;
        auto it = anlar.constFind(k);
        if (it == anlar.cend()) it = anlar.insert(k, QDateTime(d, t));
        return *it;
    };
    while (q.next()) {
        const double no = q.value(0).toDouble();
        const QDateTime tarih = tarihDegeri(q.value(1));
        if (!tarih.isValid()) continue;
        const QTime s1 = timeOfDay(q.value(2)), s2 = timeOfDay(q.value(3));
        // A missing start counts as midnight. A missing end, or one of 00:00, makes the
        // appointment end where it starts: 09:00 without an end becomes 09:00 to 09:00.
        const QDateTime bas = an(tarih.date(), s1.isValid() ? s1 : QTime(0, 0));
        const QDateTime bit = s2.isValid() && s2 != QTime(0, 0) ? an(tarih.date(), s2) : bas;
        const QString baslik = q.value(4).toString() + QStringLiteral(" // ") + q.value(6).toString();
        const QString mesaj = q.value(5).toString();
        // One record gives an event for each filled technician field: with A in TEKN and B in
        // TEKN2 it appears in both columns, under the same key but with different source fields.
        for (int i = 0; i < alanlar.size(); ++i) {
            const QString tekn = q.value(7 + i).toString();
            if (tekn.trimmed().isEmpty()) continue;
            StorageCreateEvent(no, bas, bit, baslik, mesaj, alanlar[i], tekn);
        }
    }
}

void TfEkipTakipPlan::plan_refresh()
{
    Timer1->start(50);
}

// --- Writing back ----------------------------------------------------------------------------

bool TfEkipTakipPlan::kilitAl(double No)
{
    // At most one record is locked at a time, and m_kilitli holds its key, zero meaning none.
    // Asking again for the held record succeeds at once, which lets the save follow degisebilir
    // without a second lock. For another record the old lock is given up first. A non-empty answer
    // from tryRecordLock is the refusal text shown to the user.
    if (m_kilitli == No) return true;
    kilitBirak();
    const Session& s = session();
    const QString red = tryRecordLock(db(), m_tablolar.isTablo, anahtarMetni(No), s.KullaniciKodu, s.OturumTarihi);
    if (!red.isEmpty()) {
        u4Uyari(red);
        return false;
    }
    m_kilitli = No;
    return true;
}

void TfEkipTakipPlan::kilitBirak()
{
    // The key is cleared before the release, so a release that throws is not tried again for the
    // same record on closing.
    if (m_kilitli == 0) return;
    const double no = m_kilitli;
    m_kilitli = 0;
    releaseRecordLock(m_tablolar.isTablo, anahtarMetni(no));
}

bool TfEkipTakipPlan::degisebilir(const SchedulerEvent& once, const SchedulerEvent& sonra)
{
    // Decides whether a change may happen and, for a user's edit, takes the record lock as its
    // last step. That lock stays held until the save, a lock on another record or the closing of
    // the form releases it.
    if (Yukleniyor) return true;
    // Appointments are only moved and stretched: never created or renamed here.
    if (once.id == 0 || cxScheduler1->resources().isEmpty() || once.caption != sonra.caption) return false;
    // Only the start's day is stored: an end on a later day would come back on the start day.
    if (sonra.end.date() != sonra.start.date()) return false;
    const double no = once.field(m_tablolar.isAnahtar).toDouble();
    if (no <= 0) return false;
    // The record another user holds open in its form is not rewritten under him.
    return kilitAl(no);
}

void TfEkipTakipPlan::StorageSaveEvent(const SchedulerEvent& e)
{
    if (Yukleniyor) return;
    const double no = e.field(m_tablolar.isAnahtar).toDouble();
    const QString alan = e.field(kTeknFld).toString();
    // The field name becomes part of the SQL text as a column, so only names from
    // teknisyenAlanlari go further.
    if (no <= 0 || !teknisyenAlanlari().contains(alan)) return;
    // Releases the lock on every way out, including a failed update; an error in the release
    // itself must not leave the destructor.
    struct Birak {
        TfEkipTakipPlan* f;
        ~Birak()
        {
            try {
                f->kilitBirak();
            } catch (...) {
            }
        }
    } birak{this};
    // The scheduler already shows the change, so a refused lock needs a reload to put the
    // appointment back where the database has it.
    if (!kilitAl(no)) {
        Timer1->start(50);
        return;
    }
    // The new technician is the name of the column the appointment now lies in; it stays empty
    // when no column has that id.
    QString tekn;
    for (const SchedulerResource& r : cxScheduler1->resources())
        if (r.id == e.resource) {
            tekn = r.name;
            break;
        }
    const Dialect& d = db().dialect();
    const QString ekip = m_tablolar.ekipTablo;
    // The lowest team listing the technician; a move onto no known column keeps no team.
    const QString ekipNo = tekn.trimmed().isEmpty()
                               ? QStringLiteral("0")
                               : QStringLiteral("COALESCE((SELECT MIN(EKIPNO) FROM %1 WHERE TEKN=:TEKN OR TEKN2=:TEKN),0)")
                                     .arg(d.quoteIdent(ekip));
    // Date and times belong to the whole record, but only the source technician field is replaced.
    // Dragging the TEKN2 appointment of a slip to another column changes TEKN2 and leaves TEKN
    // alone, yet the new time applies to both technicians.
    const QString sql = QStringLiteral("UPDATE %1 SET RSAAT=:RSAAT, RSAAT2=:RSAAT2, RTARIH=:RTARIH, %2=:TEKN, EKIPNO=%3 WHERE %4=:NO")
                            .arg(d.quoteIdent(m_tablolar.isTablo), d.quoteIdent(alan), ekipNo,
                                 d.quoteIdent(m_tablolar.isAnahtar));
    {
        Transaction t(db());
        db().exec(sql, {{QStringLiteral("RSAAT"), timeValue(e.start.time())},
                        {QStringLiteral("RSAAT2"), timeValue(e.end.time())},
                        {QStringLiteral("RTARIH"), QDateTime(e.start.date(), QTime(0, 0))},
                        {QStringLiteral("TEKN"), tekn},
                        {QStringLiteral("NO"), no}});
        t.commit();
    }
    // The reload also moves the record's appointments in other columns, which still show the old
    // time.
    Timer1->start(50);
}

// --- Menus and buttons ------------------------------------------------------------------------

QMenu* TfEkipTakipPlan::randevuMenusu(int eventId)
{
    // Returns the menu for an appointment, or the new-record menu for an id of zero, and nothing
    // when the event no longer exists. It keeps the record's key rather than the event id, so a
    // reload while the menu is open does not affect what Ac1Click opens.
    if (eventId > 0) {
        const SchedulerEvent* e = cxScheduler1->event(eventId);
        if (!e) return nullptr;
        SecilenNo = e->field(m_tablolar.isAnahtar).toDouble();
        return PopupMenu1;
    }
    return PopupMenu2;
}

void TfEkipTakipPlan::Ac1Click()
{
    // No record has been chosen yet while the key is zero.
    if (SecilenNo <= 0) return;
    const QString no = QString::number(SecilenNo, 'g', 15);
    if (Tur == QLatin1String("E"))
        arz_bAc(false, QStringLiteral("AFIS=") + no, false, QString(), QString(), this, 0, QString(), QStringLiteral("1"));
    else
        openDeclaredForm(QStringLiteral("Tfgorusmeler"),
                         oneRecord(QStringLiteral("GORUSNO"), SecilenNo, {.owner = this}));
}

void TfEkipTakipPlan::YeniKayit1Click()
{
    if (Tur == QLatin1String("E"))
        arz_bAc(true, QString(), false, QString(), QString(), this, 0, QString(), QString());
    else
        openDeclaredForm(QStringLiteral("Tfgorusmeler"), {.yeni = true, .owner = this});
}

void TfEkipTakipPlan::ToolButton1Click()
{
    EkipTakipPlanLstAc(*cxScheduler1, Tur);
}

void TfEkipTakipPlan::ToolButton7Click()
{
    // Remembers the ticked technicians for the next opening, then closes. Escape and the window's
    // own close go straight to close(), so changed ticks are kept only through this button. The
    // transaction keeps the clearing and the rewriting together, so that a failure midway does not
    // leave half a selection.
    const QString grup = chkbxGrubu();
    {
        Transaction t(db());
        u4KulParamSil(grup, QString());
        for (const PersSatiri& p : std::as_const(tmpPers))
            if (p.CHKBX) u4KulParamYaz(grup, p.PKODU, p.PKODU);
        t.commit();
    }
    close();
}

// --- Hand-backs and closing ---------------------------------------------------------------------

void TfEkipTakipPlan::arzKapandi(bool, const QString&, double)
{
    // The arguments are ignored because the reload reads the whole visible range again, whichever
    // record was saved.
    plan_refresh();
}

void TfEkipTakipPlan::gorusmeKapandi(bool, const QString&, double, double)
{
    plan_refresh();
}

void TfEkipTakipPlan::closeEvent(QCloseEvent* e)
{
    // The flag makes the clean-up and the board refresh run once even if a second close event
    // arrives. The timer is stopped first so that no pending reload runs after closing. The cast
    // gives null when the caller is gone or is not the dispatch board, and then nothing is
    // refreshed.
    if (!m_kapandi) {
        m_kapandi = true;
        Timer1->stop();
        try {
            kilitBirak();
        } catch (...) {
        }
        if (auto* pano = qobject_cast<TfEkipTakip*>(Cagiran.data())) {
            try {
                pano->EkipleriYenile();
            } catch (...) { // the board's refresh never keeps the planner open
            }
        }
    }
    QWidget::closeEvent(e);
}

void TfEkipTakipPlan::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        runGuarded([this] { close(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

TfEkipTakipPlan* EkipTakipPlanAc(QWidget* Sahip, const QString& Tur)
{
    auto* f = openMdiForm<TfEkipTakipPlan>(Sahip);
    f->Cagiran = Sahip;
    // Anything but "E" becomes "A", so the rest of the code needs to test only for "E". Both
    // assignments must come before mastershow, which reads Tur to choose its tables.
    f->Tur = Tur.trimmed() == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("A");
    f->mastershow();
    return f;
}

} // namespace vx
