#include "framework/menutimers.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/menu.h"
#include "framework/seams.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

namespace vx {

namespace {

int count(Database& db, const QString& sql, const Params& params)
{
    bool ok = false;
    const int n = db.scalar(sql, params).toString().toInt(&ok);
    return ok ? n : 0;
}

// The open MDI window of a form, searched from the last opened.
QMdiSubWindow* openWindow(const QString& formName)
{
    if (!fmenu) return nullptr;
    const QList<QMdiSubWindow*> children = fmenu->MDIChildren();
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        if (Tfmenu::isForm(children[i], formName)) return children[i];
    return nullptr;
}

QWidget* formOf(QMdiSubWindow* s)
{
    return s->widget() ? s->widget() : s;
}

void bringToFront(QMdiSubWindow* s)
{
    s->showNormal();
    fmenu->mdiArea->setActiveSubWindow(s);
}

// The server's time as the text both engines compare dates with.
QString timeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

bool timersWait()
{
    // A run would ask or wait inside the user's save, or lock tables a dialog keeps open.
    Database* db = dbDeri().DBConn.get();
    return (db && db->inTransaction()) || dialogOpen() || QApplication::activeModalWidget();
}

TimerSeams& timerSeams()
{
    static TimerSeams s;
    return s;
}

// Each branch of the OR keeps to one index, (KIMEKNO, OKUNDU) or (KIME, KIMEKNO): a name
// alone would read every row of that name.
QString messageToUserCondition()
{
    return QStringLiteral("(KIMEKNO = :KNO OR (KIME = :KIME AND KIMEKNO IS NULL) OR (KIME = :KIME AND KIMEKNO = '')) "
                          "AND COALESCE(KIMESILDI, '') <> 'E'");
}

QString messageFromUserCondition()
{
    return QStringLiteral("(KIMDENKNO = :KNO OR (KIMDEN = :KIMDEN AND KIMDENKNO IS NULL) "
                          "OR (KIMDEN = :KIMDEN AND KIMDENKNO = '')) AND COALESCE(KIMDENSILDI, '') <> 'E'");
}

int unreadMessageCount(Database& db, const QString& userCode, const QString& userName)
{
    const Params p{{QStringLiteral("KNO"), userCode}, {QStringLiteral("KIME"), userName}};
    if (userCode.isEmpty())
        return count(db, QStringLiteral("SELECT COUNT(*) FROM YMSGSRV WHERE ") + messageToUserCondition()
                             + QStringLiteral(" AND OKUNDU <> 'E'"),
                     p);
    // Two counts, each read from its index alone; the timer runs this all day.
    return count(db,
                 QStringLiteral("SELECT COUNT(*) FROM YMSGSRV WHERE KIMEKNO = :KNO AND OKUNDU <> 'E' "
                                "AND COALESCE(KIMESILDI, '') <> 'E'"),
                 p)
           + count(db,
                   QStringLiteral("SELECT COUNT(*) FROM YMSGSRV WHERE KIME = :KIME AND (KIMEKNO IS NULL OR KIMEKNO = '') "
                                  "AND OKUNDU <> 'E' AND COALESCE(KIMESILDI, '') <> 'E'"),
                   {{QStringLiteral("KIME"), userName}});
}

TicketListQuery ticketListQuery(Database& db, TicketList list, const QString& userCode, const QString& persCode,
                                const QDateTime& now)
{
    const Dialect& d = db.dialect();
    // Without a personnel card nothing is escalated to or by the user: a blank code would
    // match the escalations that name nobody.
    if (list != TicketList::Reminders && persCode.trimmed().isEmpty())
        return {QStringLiteral("SIKAYET"), QStringLiteral("1 = 0"), {}};
    switch (list) {
    // The complaints with a step of the person's come first (its index), then their latest
    // step is tested: a full read of the steps is never cheaper.
    case TicketList::EscalatedToMe:
        return {QStringLiteral("SIKAYET"),
                QStringLiteral("REFNO IN (SELECT SKREFNO FROM SIKESKDURUMVIEW WHERE SONDURUM <> 'CLOSE' "
                               "AND SONESKEDILEN = :PKODU AND SKREFNO IN "
                               "(SELECT K.SKREFNO FROM SIKAYETESK K WHERE K.ESKEDILEN = :PKODU))"),
                {{QStringLiteral("PKODU"), persCode}}};
    case TicketList::OverdueByMe: {
        const QString due =
            d.dateTimeText(d.addDays(QStringLiteral("SONTARIH"), QStringLiteral("COALESCE(SONESKSURE, 0) / 24.0")));
        return {QStringLiteral("SIKAYET"),
                QStringLiteral("REFNO IN (SELECT SKREFNO FROM SIKESKDURUMVIEW WHERE SONDURUM <> 'CLOSE' "
                               "AND %1 <= :SIMDI AND SONESKYAPAN = :PKODU AND SKREFNO IN "
                               "(SELECT K.SKREFNO FROM SIKAYETESK K WHERE K.ESKYAPAN = :PKODU))")
                    .arg(due),
                {{QStringLiteral("SIMDI"), timeText(now)}, {QStringLiteral("PKODU"), persCode}}};
    }
    case TicketList::Reminders: {
        // The reminder's day from TARIH and its time of day from SAAT.
        const QString at = QStringLiteral("SUBSTR(%1, 1, 10) || ' ' || SUBSTR(%2, 12, 8)")
                               .arg(d.dateTimeText(QStringLiteral("TARIH")), d.dateTimeText(QStringLiteral("SAAT")));
        return {QStringLiteral("UYARI"),
                QStringLiteral("COALESCE(OKUNDU, '') <> 'E' AND COALESCE(SKREFNO, 0) > 0 AND %1 <= :SIMDI AND KNO = :KNO")
                    .arg(at),
                {{QStringLiteral("SIMDI"), timeText(now)}, {QStringLiteral("KNO"), userCode}}};
    }
    }
    return {};
}

TicketCounts ticketCounts(Database& db, const QString& userCode, const QString& persCode, const QDateTime& now)
{
    auto counted = [&](TicketList list) {
        const TicketListQuery q = ticketListQuery(db, list, userCode, persCode, now);
        return count(db, QStringLiteral("SELECT COUNT(*) FROM ") + q.table + QStringLiteral(" WHERE ") + q.where,
                     q.params);
    };
    TicketCounts c;
    c.escalatedToMe = counted(TicketList::EscalatedToMe);
    c.overdueByMe = counted(TicketList::OverdueByMe);
    c.reminders = counted(TicketList::Reminders);
    return c;
}

void Timer1Timer()
{
    if (!fmenu || fmenu->closing() || timersWait()) return;
    fmenu->Timer1->stop();
    const Session& s = session();
    if (unreadMessageCount(dbDeri().connection(), s.KullaniciKodu, s.KullaniciAdi) > 0) {
        if (QMdiSubWindow* w = openWindow(QStringLiteral("fmsgekr"))) {
            timerSeams().msg_refresh(formOf(w));
            // A message being read or written keeps its place in front.
            QMdiSubWindow* active = fmenu->mdiArea->activeSubWindow();
            if (!Tfmenu::isForm(active, QStringLiteral("fmsgoku")) && !Tfmenu::isForm(active, QStringLiteral("fmsgyaz")))
                bringToFront(w);
        } else {
            seams().u4FormAc(QStringLiteral("Tfmsgekr"), false);
        }
    }
    fmenu->Timer1->start();
}

QString sessionUserGroup()
{
    return dbDeri()
        .connection()
        .scalar(QStringLiteral("SELECT GRUPKOD FROM KULLAN WHERE KNO = :KNO"), {{QStringLiteral("KNO"), session().KullaniciKodu}})
        .toString()
        .trimmed();
}

void Timer_UyariTimer()
{
    if (timersWait()) return; // tried again at the next tick
    if (fmenu) fmenu->Timer_Uyari->stop();
    TimerSeams& t = timerSeams();
    t.amyworkdayAc();
    const QString grup = sessionUserGroup();
    if (!grup.isEmpty() && grup == u4ParamOku(QStringLiteral("KARALST_GRP")).trimmed()) t.arz_karaliste_kntAc();
    if (u4ParamOku(QStringLiteral("BAKIMPASIF")) == QLatin1String("E")) t.BakimSozlesmeKapat();
    if (u4ParamOku(QStringLiteral("SISDURUM")) == QLatin1String("E")) t.SistemDurumGuncelle();
}

// A broken connection is noticed by the next real query, not here.
void timerUniConnTimer()
{
    if ((fmenu && fmenu->closing()) || timersWait()) return;
    try {
        Database* db = dbDeri().DBConn.get();
        if (db && db->isOpen()) {
            Query q(*db, QStringLiteral("SELECT * FROM YDOSYAL WHERE 1 = 2"));
            q.exec();
        }
    } catch (...) {
    }
}

void timerTicketTimer()
{
    if (!fmenu || fmenu->closing() || timersWait()) return;
    fmenu->timerTicket->stop();
    QString pers;
    u4PersKodu(pers);
    const TicketCounts c = ticketCounts(dbDeri().connection(), session().KullaniciKodu, pers, u4SunucuTarihSaat());
    if (QMdiSubWindow* w = openWindow(QStringLiteral("fticketuyari"))) timerSeams().ticket_refresh(formOf(w));
    fmenu->tbTicket->setProperty("Tag", c.total());
    fmenu->timerTicket->start();
}

int ticketCount()
{
    return fmenu ? fmenu->tbTicket->property("Tag").toInt() : 0;
}

void timerTicketFlashTimer()
{
    if (fmenu) fmenu->tbTicket->setText(QStringLiteral("Ticket (") + QString::number(ticketCount()) + u')');
}

void tbTicketClick()
{
    if (QMdiSubWindow* w = openWindow(QStringLiteral("fticketuyari"))) {
        timerSeams().ticket_refresh(formOf(w));
        bringToFront(w);
        return;
    }
    seams().u4FormAc(QStringLiteral("Tfticketuyari"), false);
}

void TimerSaatTimer()
{
    if (timersWait()) return;
    session().OturumTarihi = u4SunucuTarih();
}

} // namespace vx
