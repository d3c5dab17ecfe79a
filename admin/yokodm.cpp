/*
 * Shows the YOKOD table as a two-level picker in one grid: first the groups, then the lists of the
 * group that was opened. Satirlar holds the rows on display and Grup the opened group, and both
 * levels reuse the same grid, title and exit button. Opening a row either goes down a level or
 * hands the row's FALAN to ozelkodAc, which calls through a replaceable seam. The exit button goes
 * back up from the lists and closes the window from the groups.
 */
#include "admin/yokodm.h"

#include "framework/toolwindow.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4popup.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The statement must return GRUP, FALAN and ACIKLAMA; rows keep the query's order, and no match
// gives an empty list.
QList<OzelKodSatiri> readRows(Database& db, const QString& sql, const Params& p)
{
    Query q(db, sql);
    q.bind(p);
    q.exec();
    QList<OzelKodSatiri> rows;
    while (q.next())
        rows << OzelKodSatiri{q.text(QStringLiteral("GRUP")), q.text(QStringLiteral("FALAN")),
                              q.text(QStringLiteral("ACIKLAMA"))};
    return rows;
}

const QString kTitle = QStringLiteral("Özel Kod Grupları");

} // namespace

Seam<void(const QString& Falan)>& ozelkodAcSeam()
{
    // Built on the first call and shared from then on, so every caller reaches the same seam.
    static Seam<void(const QString& Falan)> seam("ozelkodAc");
    return seam;
}

void ozelkodAc(const QString& Falan)
{
    ozelkodAcSeam()(Falan);
}

// SIRA "00" marks a group's own row. With GRUP "A", the "00" row is listed here and an "01" row by
// ozelKodListeleri.
QList<OzelKodSatiri> ozelKodGruplari(Database& db)
{
    return readRows(db, QStringLiteral("select * from YOKOD where SIRA=:SIRA order by ACIKLAMA"),
                    {{QStringLiteral("SIRA"), QStringLiteral("00")}});
}

QList<OzelKodSatiri> ozelKodListeleri(Database& db, const QString& grup)
{
    return readRows(db, QStringLiteral("select * from YOKOD where SIRA<>:SIRA and GRUP=:GRUP order by ACIKLAMA"),
                    {{QStringLiteral("SIRA"), QStringLiteral("00")}, {QStringLiteral("GRUP"), grup}});
}

Tfyokodm::Tfyokodm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fyokodm"));
    setWindowTitle(kTitle);
    resize(340, 460);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    btnAc = addToolButton(bar, "btnAc", QStringLiteral("        &Aç        "), 2);
    btnCikis = addToolButton(bar, "btnCikis", QStringLiteral("Çıkış "), 0);
    layout->addWidget(bar);
    DBGrid1 = makeListGrid(this, "DBGrid1");
    DBGrid1->setColumnCount(1);
    DBGrid1->setColumnWidth(0, 285);
    layout->addWidget(DBGrid1);
    connect(btnAc, &QToolButton::clicked, this, guarded([this] { btnAcClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { btnCikisClick(); }));
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, guarded([this] { btnAcClick(); }));
}

void Tfyokodm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    runGuarded([this] { FormShow(); });
}

// Runs on each show event, so a window hidden while inside a group comes back at the group list.
void Tfyokodm::FormShow()
{
    setListColour(*this);
    Grup.clear();
    GrupBaslik.clear();
    GruplariListele();
}

void Tfyokodm::goster(const QString& title)
{
    // Grid row r must stay Satirlar index r, because btnAcClick looks up the chosen record by row
    // number.
    DBGrid1->setRowCount(int(Satirlar.size()));
    DBGrid1->setHorizontalHeaderLabels({title});
    for (int r = 0; r < Satirlar.size(); ++r) DBGrid1->setItem(r, 0, new QTableWidgetItem(Satirlar.at(r).aciklama));
    DBGrid1->setColumnWidth(0, 285);
    setWindowTitle(title);
    if (parentWidget() && parentWidget()->inherits("QMdiSubWindow")) parentWidget()->setWindowTitle(title);
}

void Tfyokodm::GruplariListele()
{
    Satirlar = ozelKodGruplari(dbDeri().connection());
    goster(kTitle);
    // Undoes the "Geri" text and icon that opening a group puts on this button.
    btnCikis->setText(QStringLiteral("Çıkış "));
    u4ResimYukle(0, btnCikis);
    if (!Satirlar.isEmpty()) DBGrid1->setCurrentCell(0, 0);
}

void Tfyokodm::btnAcClick()
{
    const int row = DBGrid1->currentRow();
    // The current row is -1 when nothing is selected, as in an empty list.
    if (row < 0 || row >= Satirlar.size()) return;
    // A copy, so it stays valid if Satirlar is replaced.
    const OzelKodSatiri chosen = Satirlar.at(row);
    if (!GrupSeviyesi()) {
        ozelkodAc(chosen.falan);
        return;
    }
    Grup = chosen.grup;
    GrupBaslik = chosen.aciklama;
    Satirlar = ozelKodListeleri(dbDeri().connection(), Grup);
    goster(QStringLiteral("Özel Kodlar [ ") + GrupBaslik + QStringLiteral(" ]"));
    btnCikis->setText(QStringLiteral("Geri"));
    u4ResimYukle(34, btnCikis);
    if (!Satirlar.isEmpty()) DBGrid1->setCurrentCell(0, 0);
}

void Tfyokodm::btnCikisClick()
{
    if (GrupSeviyesi()) {
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow")) parentWidget()->close();
        else close();
        return;
    }
    const QString back = Grup;
    GruplariListele();
    // Puts the cursor back on the group just left. Without a match it stays on the first row,
    // already selected by GruplariListele.
    for (int r = 0; r < Satirlar.size(); ++r)
        if (Satirlar.at(r).grup.startsWith(back, Qt::CaseInsensitive)) {
            DBGrid1->setCurrentCell(r, 0);
            break;
        }
    Grup.clear();
    GrupBaslik.clear();
}

void Tfyokodm::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: runGuarded([this] { btnCikisClick(); }); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: runGuarded([this] { btnAcClick(); }); return;
    default: QWidget::keyPressEvent(e);
    }
}

} // namespace vx
