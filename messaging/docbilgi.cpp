/*
 * Asks for an account code and a subject in a modal dialog. docbilgiAc puts the proposal into the
 * dialog's members, MasterShow copies it into the edits, and the buttons write the outcome back
 * for the returned DocBilgi. Tamam gives Kabul true, Vazgeç gives Iptal 2, and the close box gives
 * neither.
 */
#include "messaging/docbilgi.h"

#include "core/ui/dialoghost.h"
#include "framework/reportform.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

Tfdocbilgi* fdocbilgi = nullptr;

Tfdocbilgi::Tfdocbilgi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fdocbilgi"));
    setWindowTitle(QStringLiteral("Döküman Bilgi"));
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("tbGonderAl", QStringLiteral("    &Tamam    "), QStyle::SP_DialogOkButton,
                                     [this] { tbGonderAlClick(); })
                       .into(&tbGonderAl),
                   ReportButton::own("tbCikis", QStringLiteral("&Vazgeç"), QStyle::SP_DialogCancelButton,
                                     [this] { tbCikisClick(); })
                       .into(&tbCikis)});
    Edit1 = new TaComboEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->XlTable = QStringLiteral("KART");
    Edit1->XlOrder = QStringLiteral("KODU");
    Edit1->XlKey = QStringLiteral("KODU");
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // A longer proposed subject is cut to this length when MasterShow sets it.
    Edit3->setMaxLength(255);
    auto* form = new QFormLayout;
    form->setContentsMargins(12, 12, 12, 12);
    form->addRow(QStringLiteral("Cari Kodu"), Edit1);
    form->addRow(QStringLiteral("Belge Konusu"), Edit3);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bar);
    lay->addLayout(form);
    lay->addStretch();
    resize(460, 150);
}

void Tfdocbilgi::MasterShow()
{
    setListColour(*this);
    Edit1->setText(Kodu);
    Edit3->setText(Konu);
}

// With a blank code or subject the dialog stays open; spaces alone count as blank. The members
// take the texts before that check, so Kabul and not the texts tells whether the user confirmed.
void Tfdocbilgi::tbGonderAlClick()
{
    Kodu = Edit1->text();
    Konu = Edit3->text();
    if (!Kodu.trimmed().isEmpty() && !Konu.trimmed().isEmpty()) accept();
}

void Tfdocbilgi::tbCikisClick()
{
    Iptal = 2;
    reject();
}

// The base class rejects the dialog and Iptal stays as it was, which sets the close box apart from
// Vazgeç.
void Tfdocbilgi::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
}

DocBilgi docbilgiAc(const QString& Kodu, const QString& Konu, QWidget* Sahip)
{
    auto f = std::make_unique<Tfdocbilgi>();
    f->Kodu = Kodu;
    f->Konu = Konu;
    f->Sahip = Sahip;
    f->Iptal = 0;
    // Must follow the assignments above, since it copies Kodu and Konu into the edits.
    f->MasterShow();
    fdocbilgi = f.get();
    struct Temizle {
        // Declared after `f` and so destroyed before it: the global pointer is cleared while the
        // dialog still exists, also when the modal call throws.
        ~Temizle() { fdocbilgi = nullptr; }
    } temizle;
    const int r = dialogHost().modal(QStringLiteral("Tfdocbilgi"), [&f] { return f->exec(); });
    return DocBilgi{f->Kodu, f->Konu, f->Iptal, r == QDialog::Accepted};
}

} // namespace vx
