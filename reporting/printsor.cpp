/*
 * Asks the user where a document goes and hands the answer back as one letter. printsorSor()
 * builds the form and runs it modally; a button calls Sec(), which stores its letter in Secim and
 * accepts, and the caller reads Secim once the modal run is over. Secim carries the outcome, not
 * the dialog result, so FormShow() and Escape both blank it.
 */
#include "reporting/printsor.h"

#include "core/ui/dialoghost.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "reporting/modalform.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace vx {

Tfprintsor* fprintsor = nullptr;

Tfprintsor::Tfprintsor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fprintsor"));
    setWindowTitle(QStringLiteral("Döküm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(14);
    Label1 = new QLabel(QStringLiteral("Döküm nereye gönderilecek?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    Label1->setFont(f);
    layout->addWidget(Label1);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    const auto button = [this, row](const char* name, const QString& caption, const QString& mode) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(110, 34);
        // Without this, Enter would press a button and send the document somewhere unasked.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, guarded([this, mode] { Sec(mode); }));
        row->addWidget(b);
        return b;
    };
    btnEkran = button("btnEkran", QStringLiteral("Ekran"), QStringLiteral("E"));
    btnYazici = button("btnYazici", QStringLiteral("Yazıcı"), QStringLiteral("Y"));
    btnMail = button("btnMail", QStringLiteral("Mail Gönder"), QStringLiteral("M"));
    layout->addLayout(row);
    setFixedSize(sizeHint());
}

void Tfprintsor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void Tfprintsor::FormShow()
{
    Secim.clear();
    setListColour(*this);
    // Centre minus half the form gives its top left corner: a 400x120 form on a free area of
    // 1920x1040 goes to 760,460.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfprintsor::Sec(const QString& Mode)
{
    Secim = Mode;
    accept();
}

void Tfprintsor::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Secim.clear();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

QString printsorSor()
{
    auto form = std::make_unique<Tfprintsor>();
    showModal(QStringLiteral("Tfprintsor"), *form, fprintsor);
    // The choice is copied out before form is destroyed at the end of the function.
    return form->Secim;
}

} // namespace vx
