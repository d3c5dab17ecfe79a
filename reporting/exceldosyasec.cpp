/*
 * Asks for the path of an existing Excel file in a small modal dialog. The path can be typed or
 * picked with the file dialog, and both end up in Edit1, which is the only place it is kept. The
 * OK button and Enter in the edit lead to the same check, and the dialog closes as accepted only
 * when that passes. exceldosyasecAc shows the dialog and hands the path to its caller.
 */
#include "reporting/exceldosyasec.h"

#include "framework/plainform.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dokyonet.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace vx {

Tfexceldosyasec::Tfexceldosyasec(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fexceldosyasec"));
    setWindowTitle(QStringLiteral("Dosya Seç"));

    // Sets the two button pointers that are connected further down, so it has to run first.
    auto* bar = tamamCikisBar(this, btnTamam, btnCikis);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 10, 12, 10);
    Label1 = new QLabel(panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: #840000;"));
    grid->addWidget(Label1, 0, 0, 1, 2);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(Edit1, 1, 0);
    btnSec = new QToolButton(panel);
    btnSec->setObjectName(QStringLiteral("btnSec"));
    btnSec->setText(QStringLiteral("Seç"));
    grid->addWidget(btnSec, 1, 1);
    grid->setRowStretch(2, 1);
    stackBarOverPanel(*this, bar, panel);
    resize(520, 230);

    // Lets the dialog see Enter and F6 before the edit does.
    Edit1->installEventFilter(this);
    connect(btnSec, &QToolButton::clicked, this, guarded([this] { btnSecClick(); }));
    connect(btnTamam, &QToolButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { btnCikisClick(); }));
}

void Tfexceldosyasec::btnSecClick()
{
    const QString file =
        openFileDialogSeam()(this, QStringLiteral("Excel Dosyaları (*.XLS,*.XLSX) (*.xls *.xlsx *.XLS *.XLSX)"));
    // An empty answer means nothing was picked, and the path already in the edit stays.
    if (!file.isEmpty()) Edit1->setText(file);
}

void Tfexceldosyasec::btnTamamClick()
{
    const QString path = Edit1->text().trimmed();
    if (path.isEmpty()) {
        u4Uyari(QStringLiteral("Dosya seçilmemiş"));
        return;
    }
    // A folder fails this test too. Both warnings leave the dialog open with the text unchanged,
    // so it can be corrected.
    if (!QFileInfo(path).isFile()) {
        u4Uyari(QStringLiteral("Dosya bulunamadı"));
        return;
    }
    accept();
}

void Tfexceldosyasec::btnCikisClick()
{
    reject();
}

bool Tfexceldosyasec::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { btnTamamClick(); });
            // The key counts as handled, so it does not travel on to the dialog's own Enter
            // handling and act twice.
            return true;
        }
        if (key == Qt::Key_F6) {
            runGuarded([this] { btnSecClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfexceldosyasec::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, {}, [this] { btnCikisClick(); })) QDialog::keyPressEvent(e);
}

void Tfexceldosyasec::showEvent(QShowEvent* e)
{
    setListColour(*this);
    QDialog::showEvent(e);
}

bool exceldosyasecAc(const QString& Aciklama, QString& Dosya, QWidget* Owner)
{
    Tfexceldosyasec dlg(Owner);
    dlg.Label1->setText(Aciklama);
    // The result of exec is translated into mrOk or mrCancel, the codes that are compared below.
    const int r = dialogHost().modal(QStringLiteral("Tfexceldosyasec"),
                                     [&dlg] { return dlg.exec() == QDialog::Accepted ? int(mrOk) : int(mrCancel); });
    // Dosya is not touched when the dialog is left without a choice.
    if (r != mrOk) return false;
    // Trimmed again, because the check works on a trimmed copy and the edit still holds the text
    // as typed.
    Dosya = dlg.Edit1->text().trimmed();
    return true;
}

} // namespace vx
