/*
 * Shows the open jobs of the teams in a screen set and moves a job from one team to another. The
 * grids form a chain: the current set decides the teams, and the current team decides the jobs.
 * kur must run before the grids are used, because it stores the table names and state codes that
 * the queries are built from, then starts the first load. A cut is just two remembered numbers,
 * KesilenIs and KaynakEkip; the paste writes the move under a record lock, has the board refresh
 * the teams concerned and reloads the lists.
 */
#include "fieldteams/ekipgonder.h"

#include "core/db/plans.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4kilit.h"
#include "core/ui/u4fmsg.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const char* const kTamami = "< Tamamı >";

Database& db()
{
    return dbDeri().connection();
}

QString q(const QString& ad)
{
    return db().dialect().quoteIdent(ad);
}

QTableWidget* tablo(QWidget* p, const char* ad, const QStringList& basliklar, const QList<int>& genislik)
{
    auto* t = new QTableWidget(p);
    t->setObjectName(QString::fromLatin1(ad));
    t->setColumnCount(int(basliklar.size()));
    t->setHorizontalHeaderLabels(basliklar);
    for (int i = 0; i < genislik.size(); ++i) t->setColumnWidth(i, genislik[i]);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setDefaultSectionSize(18);
    return t;
}

// The grid shows the value as text, while the untouched value is kept under UserRole. The row has
// to be inserted before the call, because the table takes no item for a row it does not have.
void hucre(QTableWidget* t, int r, int c, const QVariant& v)
{
    auto* i = new QTableWidgetItem(v.toString());
    i->setData(Qt::UserRole, v);
    t->setItem(r, c, i);
}

} // namespace

// The values go in by position, in the order the struct declares them. They are all QString, so
// two swapped names still compile and end up in the wrong place of the SQL.
IsDagitimTablolari IsDagitimTablolari::servis()
{
    return {QStringLiteral("EKIPT"), QStringLiteral("EKIPM"), QStringLiteral("ARZ"), QStringLiteral("AFIS"),
            QStringLiteral("TEKN"), QStringLiteral("TEKN2"), QStringLiteral("ARTKOD"), QStringLiteral("BITKOD"),
            QStringLiteral("BEKKOD"), QStringLiteral("IX_ARZ_ISLAH")};
}

// Same order as in servis. The job table's key and person columns have other names here, such as
// GORUSNO instead of AFIS, so the queries must take them from m_t.
IsDagitimTablolari IsDagitimTablolari::aktivite()
{
    return {QStringLiteral("AKTSTEPEKR"), QStringLiteral("AKTSTEP"), QStringLiteral("GORUSMELER"),
            QStringLiteral("GORUSNO"), QStringLiteral("GORUSEN"), QStringLiteral("GORUSEN2"),
            QStringLiteral("AKTYENIKOD"), QStringLiteral("AKTBITKOD"), QStringLiteral("AKTBEKKOD"),
            QStringLiteral("IX_GORUSMELER_ISLAH_EKIPNO")};
}

Tfekipgonder::Tfekipgonder(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfekipgonder"));
    setWindowTitle(QStringLiteral("Ekiplere İş Dağıtımı"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    tbTamam = bar->addTextButton("tbTamam", QStringLiteral("Tamam"), QSize(60, 40));
    // A tool bar shows and hides its widgets through their actions, so the button is hidden by way
    // of its action.
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == tbTamam) a->setVisible(false);
    tbCikis = bar->addTextButton("tbCikis", QStringLiteral("Çıkış"), QSize(60, 40));
    connect(tbCikis, &QToolButton::clicked, this, &QWidget::close);
    l->addWidget(bar);
    auto* h = new QHBoxLayout;
    gridEkran = tablo(this, "gridEkran", {QStringLiteral("Ekip Ekran")}, {180});
    gridEkip = tablo(this, "gridEkip", {QStringLiteral("Ekip Adı"), QStringLiteral("İş Adet")}, {180, 30});
    gridIs = tablo(this, "gridIs", {QStringLiteral("Kodu")}, {180});
    gridEkip->verticalHeader()->hide();
    gridIs->verticalHeader()->hide();
    h->addWidget(gridEkran);
    h->addWidget(gridEkip);
    h->addWidget(gridIs);
    l->addLayout(h);
    PopupMenu1 = new QMenu(this);
    Kes1 = PopupMenu1->addAction(QStringLiteral("Kes"));
    Kes1->setObjectName(QStringLiteral("Kes1"));
    Yapistir1 = PopupMenu1->addAction(QStringLiteral("Yapıştır"));
    Yapistir1->setObjectName(QStringLiteral("Yapistir1"));
    connect(Kes1, &QAction::triggered, this, guarded(this, &Tfekipgonder::Kes1Click));
    connect(Yapistir1, &QAction::triggered, this, guarded(this, &Tfekipgonder::Yapistir1Click));
    connect(PopupMenu1, &QMenu::aboutToShow, this, guarded(this, &Tfekipgonder::PopupMenu1Popup));
    gridIs->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the point in viewport coordinates, hence the viewport's mapToGlobal;
    // the grid's own would be off by the headers.
    connect(gridIs, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& at) { PopupMenu1->popup(gridIs->viewport()->mapToGlobal(at)); }));
    connect(gridEkran, &QTableWidget::currentCellChanged, this, guarded([this] { ekranSecildi(); }));
    connect(gridEkip, &QTableWidget::currentCellChanged, this, guarded([this] { ekipSecildi(); }));
    resize(640, 380);
}

Tfekipgonder::~Tfekipgonder() = default;

// The caller is kept as a plain pointer, not owned, and is used again at each paste. Without a
// caller the service names apply. IsNo 0 opens the form with nothing cut.
void Tfekipgonder::kur(IsDagitimPanosu* cagiran, double IsNo, double kaynak)
{
    Cagiran = cagiran;
    KesilenIs = IsNo;
    KaynakEkip = kaynak;
    m_t = cagiran ? cagiran->dagitimTablolari() : IsDagitimTablolari::servis();
    const QString kodlar[3] = {m_t.yeniKodu, m_t.bitisKodu, m_t.bekleyenKodu};
    for (int i = 0; i < 3; ++i) m_k[i] = u4ParamOku(kodlar[i]).trimmed();
    ekranlariAc();
}

void Tfekipgonder::ekranlariAc()
{
    // Holds back currentCellChanged until the method ends, so the teams load once, through the
    // direct call at the end. That call also runs when no set was found and then empties the other
    // two grids.
    QSignalBlocker b(gridEkran);
    gridEkran->setRowCount(0);
    Query r(db(), QStringLiteral("SELECT DISTINCT EKRSETNAME FROM %1 ORDER BY EKRSETNAME").arg(q(m_t.ekranTablo)));
    r.exec();
    while (r.next()) {
        const int n = gridEkran->rowCount();
        gridEkran->insertRow(n);
        hucre(gridEkran, n, 0, r.value(0));
    }
    if (gridEkran->rowCount() > 0) gridEkran->setCurrentCell(0, 0);
    ekranSecildi();
}

void Tfekipgonder::ekranSecildi()
{
    ekipleriAc();
}

void Tfekipgonder::ekipleriAc()
{
    QSignalBlocker b(gridEkip);
    gridEkip->setRowCount(0);
    const int e = gridEkran->currentRow();
    // The state test belongs to the join, not to WHERE, so a team without open jobs keeps its row.
    // COUNT over the job key skips the join's nulls: a team with jobs 11 and 12 gives 2, a team
    // without any gives 0. TEKN and TEKN2 are the team table's columns for both boards; kisi1 and
    // kisi2 name those of the job table.
    if (e >= 0) {
        // One grouped statement gives every team its count of open jobs.
        Query r(db(), QStringLiteral("SELECT M.EKIPADI, M.EKIPNO, M.ISLAH, M.%1, M.%2, COUNT(J.%3) FROM %4 M "
                                     "LEFT JOIN %5 ON COALESCE(J.EKIPNO,0)=M.EKIPNO AND J.ISLAH IN (:K1, :K2, :K3) "
                                     "WHERE EXISTS (SELECT 1 FROM %6 E WHERE E.EKRSETNAME=:S AND E.EKIPNO=M.EKIPNO "
                                     "AND E.AKTIF='X') AND COALESCE(M.ISLAH,'')='' AND COALESCE(M.DETAY,'')<>'E' "
                                     "GROUP BY M.EKIPADI, M.EKIPNO, M.ISLAH, M.%1, M.%2 ORDER BY M.EKIPNO")
                          .arg(q(QStringLiteral("TEKN")), q(QStringLiteral("TEKN2")), q(m_t.isAnahtar),
                               q(m_t.ekipTablo), readThrough(db().dialect(), m_t.isTablo, m_t.isIndeksi, QStringLiteral("J")),
                               q(m_t.ekranTablo)));
        r.bind(QStringLiteral("K1"), m_k[0]);
        r.bind(QStringLiteral("K2"), m_k[1]);
        r.bind(QStringLiteral("K3"), m_k[2]);
        r.bind(QStringLiteral("S"), gridEkran->item(e, 0)->text());
        r.exec();
        while (r.next()) {
            const int n = gridEkip->rowCount();
            gridEkip->insertRow(n);
            hucre(gridEkip, n, 0, r.value(0));
            hucre(gridEkip, n, 1, r.value(5));
            // The name cell also carries EKIPNO, TEKN and TEKN2 under UserRole + 1 to + 3.
            // seciliEkip and Yapistir1Click read them by these numbers, so both sides have to
            // change together.
            gridEkip->item(n, 0)->setData(Qt::UserRole + 1, r.value(1));
            gridEkip->item(n, 0)->setData(Qt::UserRole + 2, r.value(3));
            gridEkip->item(n, 0)->setData(Qt::UserRole + 3, r.value(4));
        }
        if (gridEkip->rowCount() > 0) gridEkip->setCurrentCell(0, 0);
    }
    ekipSecildi();
}

double Tfekipgonder::seciliEkip() const
{
    const int r = gridEkip->currentRow();
    return r < 0 ? 0 : gridEkip->item(r, 0)->data(Qt::UserRole + 1).toDouble();
}

void Tfekipgonder::ekipSecildi()
{
    isleriAc();
}

// A job whose EKIPNO is null counts as a job of team 0. The key goes under UserRole + 1 of the
// code cell, where Kes1Click picks it up.
void Tfekipgonder::isleriAc()
{
    gridIs->setRowCount(0);
    if (gridEkip->currentRow() < 0) return;
    Query r(db(), QStringLiteral("SELECT %1, KODU FROM %2 WHERE COALESCE(EKIPNO,0)=:E AND ISLAH IN (:K1, :K2, :K3) "
                                 "ORDER BY %1")
                      .arg(q(m_t.isAnahtar), readThrough(db().dialect(), m_t.isTablo, m_t.isIndeksi)));
    r.bind(QStringLiteral("E"), seciliEkip());
    r.bind(QStringLiteral("K1"), m_k[0]);
    r.bind(QStringLiteral("K2"), m_k[1]);
    r.bind(QStringLiteral("K3"), m_k[2]);
    r.exec();
    while (r.next()) {
        const int n = gridIs->rowCount();
        gridIs->insertRow(n);
        hucre(gridIs, n, 0, r.value(1));
        gridIs->item(n, 0)->setData(Qt::UserRole + 1, r.value(0));
    }
    if (gridIs->rowCount() > 0) gridIs->setCurrentCell(0, 0);
}

// Nothing is written here: the job stays with its team until the paste, and a second cut replaces
// the first.
void Tfekipgonder::Kes1Click()
{
    const int r = gridIs->currentRow();
    if (r < 0) return;
    KesilenIs = gridIs->item(r, 0)->data(Qt::UserRole + 1).toDouble();
    KaynakEkip = seciliEkip();
}

void Tfekipgonder::PopupMenu1Popup()
{
    Yapistir1->setVisible(KesilenIs != 0);
}

void Tfekipgonder::Yapistir1Click()
{
    const int r = gridEkip->currentRow();
    if (KesilenIs == 0 || r < 0) return;
    QTableWidgetItem* ekip = gridEkip->item(r, 0);
    const double hedef = ekip->data(Qt::UserRole + 1).toDouble();
    Params p{{QStringLiteral("E"), hedef},
             {QStringLiteral("P1"), ekip->data(Qt::UserRole + 2).toString()},
             {QStringLiteral("P2"), ekip->data(Qt::UserRole + 3).toString()},
             {QStringLiteral("NO"), KesilenIs}};
    QString set = QStringLiteral("EKIPNO=:E, %1=:P1, %2=:P2").arg(q(m_t.kisi1), q(m_t.kisi2));
    const QString tarih = Cagiran ? Cagiran->randevuMetni() : QString();
    const QDate gun = QDate::fromString(tarih, QStringLiteral("dd.MM.yyyy"));
    // Only a shown date moves the appointment; "< Tamamı >" and the empty entry keep it.
    if (tarih != QLatin1String(kTamami) && gun.isValid()) {
        set += QStringLiteral(", RTARIH=:T");
        p.push_back({QStringLiteral("T"), QDateTime(gun, QTime(0, 0))});
    }
    const Session& s = session();
    // Fifteen digits keep a large whole number readable as a key; the default of six would turn
    // 1234567 into 1.23457e+06.
    const QString anahtar = QString::number(KesilenIs, 'g', 15);
    // A refused lock returns its reason as text. The cut is kept in that case, so the paste can be
    // tried again.
    if (const QString red = tryRecordLock(db(), m_t.isTablo, anahtar, s.KullaniciKodu, s.OturumTarihi); !red.isEmpty()) {
        u4Uyari(red);
        return;
    }
    try {
        Transaction t(db());
        db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3=:NO").arg(q(m_t.isTablo), set, q(m_t.isAnahtar)), p);
        t.commit();
    } catch (...) {
        // The lock is given back on the failing path too, before the error goes on to the caller;
        // otherwise the job would stay locked after a failed update.
        releaseRecordLock(m_t.isTablo, anahtar);
        throw;
    }
    releaseRecordLock(m_t.isTablo, anahtar);
    const double kaynak = KaynakEkip;
    // Cleared after the commit, so a failed paste leaves the job cut. The source team is copied
    // first because it is still needed for the refresh and the selection.
    KesilenIs = 0;
    if (Cagiran) {
        Cagiran->EkipYenile(hedef);
        if (kaynak != hedef) Cagiran->EkipYenile(kaynak);
    }
    ekipleriAc();
    // Goes back to the source team, so several of its jobs can be moved in a row. If it is already
    // on the first row no signal follows, but ekipleriAc has loaded its jobs by then; if it is not
    // in the current set, the first team stays selected.
    for (int i = 0; i < gridEkip->rowCount(); ++i)
        if (gridEkip->item(i, 0)->data(Qt::UserRole + 1).toDouble() == kaynak) gridEkip->setCurrentCell(i, 0);
}

Tfekipgonder* ekipgonderAc(IsDagitimPanosu* Cagiran, double IsNo, double KaynakEkip)
{
    auto* f = openMdiForm<Tfekipgonder>(Cagiran ? Cagiran->panoFormu() : nullptr);
    f->kur(Cagiran, IsNo, KaynakEkip);
    return f;
}

} // namespace vx
