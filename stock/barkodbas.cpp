/*
 * Shows the form that prints labels for one stock card, built around the shared settings panel.
 * barkodbasAc() creates the form, puts the stock code in, loads the saved settings through
 * FormShow() and places the window. Printing then gathers the code, the optional barcode, the copy
 * count and the panel's settings, builds the label rows and hands them to the report.
 */
#include "stock/barkodbas.h"

#include "framework/reportform.h"
#include "framework/ortala.h"
#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "stock/barkodayarpaneli.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

TfBarKodBas::TfBarKodBas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fBarKodBas"));
    setWindowTitle(QStringLiteral("Barkod Etiket Basımı"));
    // The form deletes itself when closed, so the pointer barkodbasAc() returns must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { close(); })
                       .into(&btnCikis)});

    auto* panel = new QueryPanel(this);
    edtStokKodu = panel->addCode(QStringLiteral("Stok Kodu"), "edtStokKodu",
                                 {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    auto* barkod = new QGridLayout;
    edtBarKodu = new QLineEdit(this);
    edtBarKodu->setObjectName(QStringLiteral("edtBarKodu"));
    edtBarKodu->setMinimumWidth(200);
    barkod->addWidget(new QLabel(QStringLiteral("Bar Kodu"), this), 0, 0);
    barkod->addWidget(edtBarKodu, 0, 1);
    barkod->setColumnStretch(2, 1);
    ayarlar = new BarkodAyarPaneli(
        this, QStringLiteral("Not: Bar kodu alanı boş ise ilgili stok kartının kayıtlı bar kod bilgisi basılır. Dolu \n"
                             "ise girilen bar kodu bilgisi basılır\n"
                             "Düzeltme yaptığınız etiket dizaynlarınızı farklı isimlerle saklayınız"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(bar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 4);
    body->addWidget(panel);
    body->addLayout(barkod);
    body->addWidget(ayarlar, 1);
    root->addLayout(body, 1);

    // The panel leaves these two buttons to its owner, because what gets printed depends on the
    // form. Its save button is already connected, and connecting it here as well would save twice.
    connect(ayarlar->PngBitBtn3, &QToolButton::clicked, this, guarded(this, &TfBarKodBas::PngBitBtn3Click));
    connect(ayarlar->PngBitBtn4, &QToolButton::clicked, this, guarded([this] { ayarlar->dizaynAc(); }));
}

// An ordinary method, not a Qt event: whoever creates the form has to call it, otherwise the panel
// keeps showing the built-in defaults.
void TfBarKodBas::FormShow()
{
    setListColour(*this);
    ayarlar->oku();
}

void TfBarKodBas::PngBitBtn3Click()
{
    const QString kod = edtStokKodu->text().trimmed();
    if (kod.isEmpty()) {
        u4Uyari(QStringLiteral("Stok kodu seçiniz"));
        return;
    }
    Database& db = dbDeri().connection();
    DataSet etiketler;
    // The barcode goes on as typed, since a blank one selects the card's stored barcode. A copy
    // count that is no whole number of at least 1 counts as 1.
    tekStokEtiketVerisi(db, kod, edtBarKodu->text(), kopyaAdedi(ayarlar->edtKopyaAdedi->text()), etiketler);
    // The settings come from the fields, so changes print without being saved first. The report
    // request holds the address of etiketler, which lives until this method returns.
    barkodEtiketYazdir(db, ayarlar->ayarlar(), etiketler, this, windowTitle());
}

void TfBarKodBas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        guarded([this] { close(); })();
        return;
    }
    QWidget::keyPressEvent(e);
}

TfBarKodBas* barkodbasAc(const QString& StokKod)
{
    // The code and settings are filled in before the window appears. With a main menu the form
    // becomes its MDI child and the size is set on what addMdiChild() returns; without one it
    // opens as a window of its own.
    auto* f = new TfBarKodBas;
    f->edtStokKodu->setText(StokKod);
    f->FormShow();
    if (fmenu) {
        fmenu->addMdiChild(f)->resize(620, 640);
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
