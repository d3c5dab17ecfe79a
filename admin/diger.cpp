/*
 * Offers a short list of maintenance tools and runs the chosen one. Each grid row carries a
 * visible title and a hidden key, and Calistir picks the action by that key, whichever way the row
 * was chosen: the OK button, a double click or Enter. Two of the tools ask for confirmation first
 * and report when they are done, while the others open a window of their own.
 */
#include "admin/diger.h"

#include "admin/excel2vortaakt.h"
#include "core/sistembakim.h"
#include "framework/toolwindow.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace vx {

namespace {

// The key links a row to its branch in Calistir. A new tool needs both, as a key without a branch
// does nothing when run.
struct Tool {
    const char* title;
    const char* key;
};
const Tool kTools[] = {
    {"Excel -> Vorta Kayıt Aktarım", "excel2vortaakt"},
    {"Sistem Kod Kontrol", "kodkont"},
    {"Sistem Son Gidilen Tarih Düzenle", "sgtduzen"},
    {"Sistem Kartlarına Model Bazlı Ömürlü Kod Ekleme", "otakip_kontrol"},
};

bool devam()
{
    return u4Mesaj(QStringLiteral("Devam etmek istiyor musunuz?"), QStringLiteral("Uyarı"), 1) == mrYes;
}

} // namespace

Tfdiger::Tfdiger(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fdiger"));
    setWindowTitle(QStringLiteral("Diğer"));
    resize(420, 260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar* bar = makeEntryToolBar(this);
    btnTamam = addToolButton(bar, "btnTamam", QStringLiteral("     Tamam     "), 2);
    btnCikis = addToolButton(bar, "btnCikis", QStringLiteral("Çıkış"), 0);
    layout->addWidget(bar);
    StringGrid1 = makeListGrid(this, "StringGrid1");
    StringGrid1->setColumnCount(2);
    StringGrid1->setHorizontalHeaderLabels({QString(), QString()});
    StringGrid1->setColumnHidden(1, true);
    // Row 0 is the Part's empty fixed row, shown as the header; tools are rows 1 on.
    StringGrid1->setRowCount(int(std::size(kTools)) + 1);
    StringGrid1->setRowHidden(0, true);
    for (int r = 0; r < int(std::size(kTools)); ++r) {
        StringGrid1->setItem(r + 1, 0, new QTableWidgetItem(QString::fromUtf8(kTools[r].title)));
        StringGrid1->setItem(r + 1, 1, new QTableWidgetItem(QString::fromUtf8(kTools[r].key)));
    }
    // Selection starts at row 1 because row 0 is hidden.
    StringGrid1->setCurrentCell(1, 0);
    layout->addWidget(StringGrid1);
    connect(btnTamam, &QToolButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { reject(); }));
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, guarded([this](int row) { Calistir(row); }));
}

void Tfdiger::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs on each show event, which does no harm since it only applies the same colour and column
    // settings again.
    runGuarded([this] { FormShow(); });
}

void Tfdiger::FormShow()
{
    setListColour(*this);
    // The title column fills the grid whatever its size.
    StringGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void Tfdiger::Calistir(int row)
{
    // Row 0, or -1 when no cell is current, has no item. The key is then empty and no branch
    // matches.
    const QTableWidgetItem* item = StringGrid1->item(row, 1);
    const QString key = item ? item->text() : QString();
    if (key == QLatin1String("excel2vortaakt")) {
        excel2vortaaktAc(QString());
    } else if (key == QLatin1String("kodkont")) {
        // Other user codes get no message; the list simply stays as it is.
        if (session().KullaniciKodu != QLatin1String("99")) return;
        openDeclaredForm(QStringLiteral("Tfrwrongokodview"), {});
        reject();
    } else if (key == QLatin1String("sgtduzen")) {
        if (!devam()) return;
        sonGidilenTarihDuzenle();
        // Reached only when the work returns normally; an exception skips the completion message
        // and goes to the guarded caller.
        u4Uyari(QStringLiteral("İşlem tamamlandı"));
    } else if (key == QLatin1String("otakip_kontrol")) {
        if (!devam()) return;
        omurluKodEkle();
        u4Uyari(QStringLiteral("İşlem tamamlandı"));
    }
}

void Tfdiger::btnTamamClick()
{
    // The list closes once Calistir returns, even if the user declined the question. A double
    // click or Enter leaves it open unless the tool itself closes it.
    Calistir(StringGrid1->currentRow());
    accept();
}

void Tfdiger::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    // Enter is handled here and not passed to QDialog, which would look for a default button to
    // press.
    case Qt::Key_Enter: runGuarded([this] { Calistir(StringGrid1->currentRow()); }); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace vx
