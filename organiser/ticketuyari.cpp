/*
 * Shows three lists of waiting complaint work and keeps their total for the main window's button.
 * FormShow gives each list its layout and then calls ticket_refresh, which asks ticketListQuery
 * for the table, condition and parameters of a list, has ticketListeSql turn them into a statement
 * and loads it. The menu's timer reaches the same ticket_refresh through the seam installed in
 * declareTicketuyari. The numbers 0, 1 and 2 stand for the lists in their order on screen and
 * decide which key opens a row.
 */
#include "organiser/ticketuyari.h"

#include "accounts/sublist.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "crm/sikayet.h"
#include "framework/reportform.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/menutimers.h"
#include "framework/u4menu.h"
#include "organiser/animsatici.h"
#include "service/servicewindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

constexpr int kTekOkuma = 2000;

// Puts a page with a bold caption into the window's layout and returns it as the parent for a
// list. Each page gets stretch 1, so the three lists share the height equally.
QWidget* heading(QWidget* parent, QVBoxLayout* l, const QString& caption)
{
    auto* page = new QWidget(parent);
    auto* pl = new QVBoxLayout(page);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(1);
    auto* label = new QLabel(caption, page);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    pl->addWidget(label);
    l->addWidget(page, 1);
    return page;
}

} // namespace

// The keys must be in the result whatever the layout selects, because a row is opened by REFNO or,
// for a reminder, by SKREFNO. A blank layout becomes "*", which brings them along; otherwise the
// missing ones are appended with the table's name, such as ",UYARI.SKREFNO".
QString ticketListeSql(Database& db, const TicketListQuery& q, const QString& layout)
{
    QString baslik, saha;
    u4ListeSahaYapBag(nullptr, layout, baslik, saha, db);
    QStringList keys{QStringLiteral("REFNO"), QStringLiteral("TARIH")};
    if (q.table == QLatin1String("UYARI")) keys << QStringLiteral("SKREFNO");
    if (saha.trimmed().isEmpty()) {
        saha = QStringLiteral("*");
    } else {
        QStringList names;
        for (const QString& item : saha.split(u',')) {
            const QString t = item.trimmed();
            // The name a column has in the result is what follows its last blank or dot:
            // "SIKAYET.REFNO" gives REFNO and "KONU as Baslik" gives BASLIK. With neither,
            // lastIndexOf returns -1 and the whole item is kept. Upper case makes it comparable
            // with the keys.
            names << t.mid(std::max(t.lastIndexOf(u' '), t.lastIndexOf(u'.')) + 1).toUpper();
        }
        for (const QString& k : keys)
            if (!names.contains(k)) saha += u',' + q.table + u'.' + k;
    }
    return QStringLiteral("select ") + saha + QStringLiteral(" from ") + q.table + QStringLiteral(" where ") + q.where
           + QStringLiteral(" order by TARIH desc, REFNO desc");
}

Tfticketuyari::Tfticketuyari(QWidget* parent) : TfBaseForm(parent)
{
    setObjectName(QStringLiteral("fticketuyari"));
    setWindowTitle(QStringLiteral("Ticket Uyarı"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(650, 570);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnUyariAc", QStringLiteral("Uyarı Aç"), QStyle::SP_FileIcon,
                                     [this] { btnUyariAcClick(); })
                       .textOnly(QSize(76, 30))
                       .into(&btnUyariAc),
                   ReportButton::own("btnCikis", QStringLiteral("     Çı&kış    "), QStyle::SP_FileIcon, [this] { close(); })
                       .textOnly(QSize(76, 30))
                       .into(&btnCikis)});
    l->addWidget(bar);
    lstBana = std::make_unique<SubList>(heading(this, l, QStringLiteral("SİZE YÖNLENDİRİLEN İŞLER")), "DBGrid1");
    lstBenim = std::make_unique<SubList>(
        heading(this, l, QStringLiteral("SİZİN YÖNLENDİRDİĞİNİZ FAKAT OKUNMAYAN İŞLER")), "DBGrid2");
    lstUyari = std::make_unique<SubList>(heading(this, l, QStringLiteral("TİCKET ANIMSATICI")), "DBGrid3");
    // What waits for a user fits one read, and the button's count comes with it.
    for (SubList* s : {lstBana.get(), lstBenim.get(), lstUyari.get()}) s->ChunkSize = kTekOkuma;
    lstBana->onOpen([this] { sikayetAcClick(0); });
    lstBenim->onOpen([this] { sikayetAcClick(1); });
    lstUyari->onOpen([this] { sikayetAcClick(2); });
}

// The body runs before the members and the child widgets are destroyed, so the lists are cleared
// while their pages still exist.
Tfticketuyari::~Tfticketuyari()
{
    for (SubList* s : {lstBana.get(), lstBenim.get(), lstUyari.get()})
        if (s) s->clear();
}

void Tfticketuyari::FormShow()
{
    TfBaseForm::FormShow();
    resize(650, 570);
    Database& db = dbDeri().connection();
    // The layouts have to be in place before ticket_refresh loads rows into the lists.
    lstBana->setLayout(QStringLiteral("L_SIKAYET"), db);
    lstBenim->setLayout(QStringLiteral("L_SIKAYET"), db);
    lstUyari->setLayout(QStringLiteral("L_UYARI"), db);
    ticket_refresh();
}

void Tfticketuyari::ticket_refresh()
{
    Database& db = dbDeri().connection();
    QString pers;
    u4PersKodu(pers);
    // The server's time is read once, so all three lists are judged against the same moment.
    const QDateTime simdi = u4SunucuTarihSaat();
    const struct {
        SubList* list;
        TicketList which;
        const char* layout;
    } lists[] = {{lstBana.get(), TicketList::EscalatedToMe, "L_SIKAYET"},
                 {lstBenim.get(), TicketList::OverdueByMe, "L_SIKAYET"},
                 {lstUyari.get(), TicketList::Reminders, "L_UYARI"}};
    m_toplam = 0;
    for (const auto& x : lists) {
        const TicketListQuery q = ticketListQuery(db, x.which, session().KullaniciKodu, pers, simdi);
        x.list->load(db, q.table, ticketListeSql(db, q, QLatin1String(x.layout)), q.params);
        // A list without data after loading is left out of the total and does not stop the others.
        if (!x.list->data) continue;
        m_toplam += x.list->data->RecordCount();
        wholeNumbers(x.list->data.get(), {"REFNO", "SKREFNO"});
        if (Field* f = x.list->data->FindField(QStringLiteral("SAAT"))) f->DisplayFormat = QStringLiteral("HH:mm");
    }
    // The total travels as the button's "Tag" property. The window can also run without a main
    // menu, in which case toplam() is the one place that holds it.
    if (fmenu && fmenu->tbTicket) fmenu->tbTicket->setProperty("Tag", m_toplam);
}

void Tfticketuyari::sikayetAcClick(int liste)
{
    SubList* l = liste == 0 ? lstBana.get() : liste == 1 ? lstBenim.get() : lstUyari.get();
    if (!l->hasRow()) return;
    // A reminder's REFNO is its own number and SKREFNO that of the complaint. The value is a
    // double and goes through qint64 because QString::number would write 1234567.0 as
    // "1.23457e+06", which would miss the record.
    const double refno = l->value(liste == 2 ? "SKREFNO" : "REFNO").toDouble();
    sikayetAc(false, QStringLiteral("REFNO=") + QString::number(qint64(refno)), false, 0, 0, QString(), QString(),
              QString(), this);
    // Opening a ticket from the first list is followed by a reload of all three lists, so the
    // total changes with it.
    if (liste == 0) ticket_refresh();
}

// Opens the reminder itself by its REFNO, whereas a double click on the same row opens the
// complaint behind it.
void Tfticketuyari::btnUyariAcClick()
{
    if (!lstUyari->hasRow()) return;
    animsatici_2Ac(false, QString(), this, 0, QString(), session().OturumTarihi, lstUyari->value("REFNO").toDouble());
}

void Tfticketuyari::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the window and ends here, so the base class does not handle the key a second
    // time.
    if (e->key() == Qt::Key_Escape) {
        guarded([this] { close(); })();
        return;
    }
    TfBaseForm::keyPressEvent(e);
}

void declareTicketuyari()
{
    declareForm({.formClass = QStringLiteral("Tfticketuyari")}, [] { return new Tfticketuyari; });
    // The seam hands over a plain widget. For a form of another class the cast gives null and
    // nothing is reloaded.
    timerSeams().ticket_refresh.install([](QWidget* form) {
        if (auto* t = qobject_cast<Tfticketuyari*>(form)) t->ticket_refresh();
    });
}

} // namespace vx
