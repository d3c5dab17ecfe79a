#include "organiser/linkedtasks.h"

#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/icons.h"
#include "organiser/istakip.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

QWidget* withButtonBar(QWidget* page, QToolButton*& add, QToolButton*& del)
{
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto* bar = new QHBoxLayout;
    auto button = [page, bar](const char* name, const char* caption) {
        auto* b = new QToolButton(page);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setIcon(captionIcon(b->text()));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    add = button("btnEkle", "Ekle");
    del = button("btnSil", "Sil");
    bar->addStretch(1);
    l->addLayout(bar);
    auto* host = new QWidget(page);
    l->addWidget(host, 1);
    return host;
}

} // namespace

QString refnoText(double refno)
{
    return QString::number(refno, 'f', 0);
}

void copyCurrentRecord(const DataSet& from, DataSet& to)
{
    to.Close();
    to.clearFields();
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

LinkedTasks::LinkedTasks(QWidget* page, QWidget* owner, const QString& linkColumn, const char* gridName)
    : list(withButtonBar(page, btnEkle, btnSil), gridName), m_owner(owner), m_link(linkColumn)
{
    // The buttons' names are the form's: two pages of one form must not share them.
    btnEkle->setObjectName(QLatin1String(gridName) + QStringLiteral("Ekle"));
    btnSil->setObjectName(QLatin1String(gridName) + QStringLiteral("Sil"));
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
    istakipAc(true, QString(), QString(), refno, m_owner);
}

void LinkedTasks::remove(Database& db, double refno)
{
    if (u4Mesaj(QStringLiteral("Kayıt silinecek?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    if (list.hasRow())
        db.exec(QStringLiteral("delete from ISTAKIP where REFNO=:REFNO AND %1=:%1").arg(m_link),
                {{QStringLiteral("REFNO"), list.value("REFNO")}, {m_link, refno}});
    load(db, refno);
}

void LinkedTasks::open(double refno)
{
    const double task = list.value("REFNO").toDouble();
    if (task <= 0) return;
    istakipAc(false, QStringLiteral("REFNO=") + refnoText(task) + QStringLiteral(" AND ") + m_link + u'=' + refnoText(refno),
              QStringLiteral("1"), 0, m_owner);
}

} // namespace vx
