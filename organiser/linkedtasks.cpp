/*
 * Shows the ISTAKIP rows linked to one record on a page of that record's form, and gives such
 * forms a few layout and copying helpers. The link column fixed at construction is written into
 * the SQL of the load, delete and open conditions, while the record number travels as a parameter.
 * A deletion ends in a fresh load, so the list shows what the table then holds.
 */
#include "organiser/linkedtasks.h"

#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/icons.h"
#include "organiser/istakip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {

// The object is a child of `pages`, so it goes when `pages` goes, and Qt then drops the event
// filter by itself.
class UnderControls : public QObject {
public:
    UnderControls(QWidget* panel, QWidget* pages, QWidget* skip) : QObject(pages), m_panel(panel), m_pages(pages), m_skip(skip)
    {
        panel->installEventFilter(this);
        place();
    }
    void place()
    {
        int bottom = 0;
        // isHidden() is true only for a widget hidden explicitly, so controls count even before
        // the panel is first shown. With the lowest control ending at y=39 in a 600x400 panel, top
        // is 47 and `pages` gets 592x349. The minimum of 200x160 holds even when the panel is
        // smaller.
        for (QWidget* w : m_panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != m_pages && w != m_skip && !w->isHidden()) bottom = std::max(bottom, w->geometry().bottom());
        const int top = bottom + 8;
        m_pages->setGeometry(4, top, std::max(200, m_panel->width() - 8), std::max(160, m_panel->height() - top - 4));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_panel && e->type() == QEvent::Resize) place();
        // The event is passed on, so the panel still handles its own resize.
        return false;
    }

private:
    QWidget *m_panel, *m_pages, *m_skip;
};

} // namespace

QWidget* pageWithButtons(QWidget* page, const QString& prefix, QToolButton*& add, QToolButton*& del)
{
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto* bar = new QHBoxLayout;
    auto button = [page, bar](const QString& name, const char* caption) {
        auto* b = new QToolButton(page);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(caption));
        // The icon is looked up from the button's text, so the text has to be set first.
        b->setIcon(captionIcon(b->text()));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    add = button(prefix + QStringLiteral("Ekle"), "Ekle");
    del = button(prefix + QStringLiteral("Sil"), "Sil");
    bar->addStretch(1);
    l->addLayout(bar);
    auto* host = new QWidget(page);
    l->addWidget(host, 1);
    return host;
}

void keepUnderControls(QWidget* panel, QWidget* pages, QWidget* skip)
{
    new UnderControls(panel, pages, skip);
}

QString refnoText(double refno)
{
    // Format 'f' with no decimals avoids the exponent form: 12345678 stays "12345678", not
    // "1.23457e+07".
    return QString::number(refno, 'f', 0);
}

void copyCurrentRecord(const DataSet& from, DataSet& to)
{
    to.Close();
    to.clearFields();
    // Fields are rebuilt in the order of `from`, which lets the values below be copied by index.
    // An inactive or empty source leaves `to` open with its columns and no row.
    for (int i = 0; i < from.fieldCount(); ++i) {
        const Field& f = from.field(i);
        Field& c = to.addField(f.FieldName, f.DataType, f.Size);
        c.DisplayLabel = f.DisplayLabel;
        c.DisplayFormat = f.DisplayFormat;
    }
    to.Open();
    if (!from.Active() || from.IsEmpty()) return;
    to.Append();
    for (int i = 0; i < from.fieldCount(); ++i) to.field(i).setValue(from.field(i).value());
    to.Post();
}

// btnEkle and btnSil receive their values through reference parameters while `list` is being
// initialised. The grid name is also the prefix of the buttons' object names.
LinkedTasks::LinkedTasks(QWidget* page, QWidget* owner, const QString& linkColumn, const char* gridName)
    : list(pageWithButtons(page, QLatin1String(gridName), btnEkle, btnSil), gridName), m_owner(owner), m_link(linkColumn)
{
}

void LinkedTasks::prepare(Database& db)
{
    list.setLayout(QStringLiteral("L_ISTAKIP2"), db);
}

void LinkedTasks::load(Database& db, double refno)
{
    list.load(db, QStringLiteral("ISTAKIP"),
              QStringLiteral("select * from ISTAKIP where %1=:%1").arg(m_link), {{m_link, refno}});
    if (list.data)
        for (const char* f : {"REFNO", "TREFNO", "DOFREFNO"})
            if (Field* x = list.data->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
}

void LinkedTasks::add(double refno)
{
    istakipAc({.yeni = true, .owner = m_owner, .ek = {{QStringLiteral("SahipRefNo"), refno}}});
}

void LinkedTasks::remove(Database& db, double refno)
{
    if (u4Mesaj(QStringLiteral("Kayıt silinecek?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // The link column is part of the condition, so a task is deleted only while it still belongs
    // to this record.
    if (list.hasRow())
        db.exec(QStringLiteral("delete from ISTAKIP where REFNO=:REFNO AND %1=:%1").arg(m_link),
                {{QStringLiteral("REFNO"), list.value("REFNO")}, {m_link, refno}});
    load(db, refno);
}

void LinkedTasks::open(double refno)
{
    // A missing or non-numeric value converts to 0 and stops here.
    const double task = list.value("REFNO").toDouble();
    if (task <= 0) return;
    FormOptions o = oneRecord(QStringLiteral("REFNO"), qRound64(task), {.owner = m_owner});
    o.filtre += QStringLiteral(" AND %1=:%1").arg(m_link);
    o.parametreler.emplace_back(m_link, qRound64(refno));
    istakipAc(o);
}

} // namespace vx
