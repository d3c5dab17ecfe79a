/*
 * Lists the kinds of code found for the session user and opens the code-change form for the one
 * chosen. FormShow loads them into a four-column grid that shows only the title; the Tamam button
 * and a double click both lead to Sec, which reads the row back and passes it on. The grid is the
 * only store between the two, so the column order FormShow writes must match the indexes Sec
 * reads.
 */
#include "admin/kodaktarm.h"

#include "framework/toolwindow.h"
#include "framework/formregistry.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfkodaktarm::Tfkodaktarm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fkodaktarm"));
    setWindowTitle(QStringLiteral("Kod Değiştirme"));
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar* bar = makeEntryToolBar(this);
    btnTamam = addToolButton(bar, "btnTamam", QStringLiteral("     &Tamam    "), 2);
    btnCikis = addToolButton(bar, "btnCikis", QStringLiteral("Çıkış"), 0);
    layout->addWidget(bar);
    StringGrid1 = makeListGrid(this, "StringGrid1");
    StringGrid1->verticalHeader()->setDefaultSectionSize(17);
    StringGrid1->horizontalHeader()->setFixedHeight(17);
    layout->addWidget(StringGrid1);
    // With no row selected currentRow is -1, which Sec ignores.
    connect(btnTamam, &QToolButton::clicked, this, guarded([this] { Sec(StringGrid1->currentRow()); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { reject(); }));
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, guarded([this](int row) { Sec(row); }));
}

void Tfkodaktarm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs at each show event, so a dialog shown again reloads its list; FormShow must therefore
    // stand being repeated.
    runGuarded([this] { FormShow(); });
}

void Tfkodaktarm::FormShow()
{
    setListColour(*this);
    const QList<KodTuru> list = kodDegistirmeListesi(dbDeri().connection(), session().KullaniciKodu);
    // clear() drops the items and header texts but keeps the row and column counts, so these are
    // set again; a shorter list leaves no old rows behind.
    StringGrid1->clear();
    StringGrid1->setColumnCount(4);
    StringGrid1->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
    StringGrid1->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        const KodTuru& k = list.at(r);
        // Columns 0 to 3 hold baslik, dosya, alan and kosul in that order.
        const QString cells[] = {k.baslik, k.dosya, k.alan, k.kosul};
        for (int c = 0; c < 4; ++c) StringGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The title column fills the grid whatever its size.
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Hidden columns keep their items, so Sec can still read them.
    for (int c = 1; c < 4; ++c) StringGrid1->setColumnHidden(c, true);
}

void Tfkodaktarm::Sec(int row)
{
    if (row < 0 || row >= StringGrid1->rowCount()) return;
    const auto cell = [this, row](int c) {
        // item() is null for a cell that was never filled; it reads as empty text.
        const QTableWidgetItem* item = StringGrid1->item(row, c);
        return item ? item->text() : QString();
    };
    const QString dosya = cell(1);
    if (dosya.trimmed().isEmpty()) return;
    // The form is opened by its registered name. Each flag compares dosya with one table: SEMT
    // sets SehirKodlu alone, and a table other than these three leaves them all false.
    openDeclaredForm(QStringLiteral("Tfkodaktar"),
                     {.ek = {{QStringLiteral("FormBaslik"), cell(0)},
                             {QStringLiteral("KodDosya"), dosya},
                             {QStringLiteral("KodSaha"), cell(2)},
                             {QStringLiteral("KodFiltre"), cell(3)},
                             {QStringLiteral("SehirKodlu"), dosya == QLatin1String("SEMT")},
                             {QStringLiteral("YetkiliKodlu"), dosya == QLatin1String("KARTYETKILI")},
                             {QStringLiteral("AdresKodlu"), dosya == QLatin1String("KARTADRES")},
                             {QStringLiteral("YetkiliServis"), false}}});
}

void Tfkodaktarm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace vx
