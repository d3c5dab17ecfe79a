/*
 * Asks which material cards a new price list should take and hands the answer to the price-update
 * form. The four code boxes stay disabled until the check box is ticked, and unticking it empties
 * them again, so the filter read at the end always matches what the user could choose. The dialog
 * itself changes no data: closing it sets only the result, and the opening function passes filter
 * and result on to the owner.
 */
#include "stock/fguncelle_masraf_kar_gir.h"

#include "framework/plainform.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "stock/fiyatguncelleme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace vx {

Tffguncelle_masraf_kar_gir::Tffguncelle_masraf_kar_gir(const QString& Mode_, QWidget* parent)
    : QDialog(parent), Mode(Mode_)
{
    setObjectName(QStringLiteral("fguncelle_masraf_kar_gir"));
    setWindowTitle(QStringLiteral("Stok Listesi"));

    auto* bar = tamamCikisBar(this, btnTamam, btnCikis);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setVerticalSpacing(4);
    int row = 0;
    Label1 = new QLabel(panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    grid->addWidget(Label1, row++, 0, 1, 2);
    edtDeger = new QLineEdit(panel);
    edtDeger->setObjectName(QStringLiteral("edtDeger"));
    grid->addWidget(edtDeger, row++, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("Belirli Bir Ürün Grubu "), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(CheckBox1, row++, 0, 1, 2);
    // The four boxes read the same table OKOD and differ only in the FALAN value that picks their
    // codes. They start disabled to match the unticked check box.
    const auto add = [&](const QString& caption, const char* name, const char* falan) {
        auto* e = new TaComboEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->XlTable = QStringLiteral("OKOD");
        e->XlKey = QStringLiteral("OKOD");
        e->XlOrder = QStringLiteral("OKOD");
        e->XlFilter = QStringLiteral("FALAN='%1'").arg(QLatin1String(falan));
        e->setFixedWidth(180);
        e->setEnabled(false);
        addCaptionRow(grid, row, caption, e);
        return e;
    };
    edtOk1 = add(QStringLiteral("Ö.Kod 1"), "edtOk1", "STOK");
    edtOk2 = add(QStringLiteral("Ö.Kod 2"), "edtOk2", "STOK2");
    edtGrup = add(QStringLiteral("Grup Kodu"), "edtGrup", "SGRUP");
    edtMarka = add(QStringLiteral("Marka"), "edtMarka", "STKMARKA");
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    stackBarOverPanel(*this, bar, panel);
    resize(430, 300);

    // This mode needs no value, so its input box is hidden and the label explains the choice of
    // product group instead.
    if (Mode == QLatin1String("YENIKAYIT")) {
        Label1->setText(QStringLiteral(
            "Yeni fiyatlar belirli ürünlere uygulanacak ise \"Belirli ÜrünGrubu\" işaretlenir ve Özel Kod lar seçilir. "
            "Tüm stoklara uygulanacak ise \"Belirli Ürün Grubu\" işareti kaldırılır"));
        edtDeger->hide();
    }

    // The clicked signal comes from the user's action, not from setChecked, so code that sets the
    // box must call CheckBox1Click itself.
    connect(CheckBox1, &QCheckBox::clicked, this, guarded([this] { CheckBox1Click(); }));
    connect(btnTamam, &QToolButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { btnCikisClick(); }));
}

PriceListFilter Tffguncelle_masraf_kar_gir::filtre() const
{
    return {edtOk1->text(), edtOk2->text(), edtGrup->text(), edtMarka->text()};
}

// Clearing on untick matters because filtre reads the texts without looking at the check box; a
// leftover code would still narrow the list.
void Tffguncelle_masraf_kar_gir::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    for (TaComboEdit* e : {edtOk1, edtOk2, edtGrup, edtMarka}) {
        e->setEnabled(on);
        if (!on) e->clear();
    }
}

void Tffguncelle_masraf_kar_gir::btnTamamClick()
{
    accept();
}

void Tffguncelle_masraf_kar_gir::btnCikisClick()
{
    reject();
}

void Tffguncelle_masraf_kar_gir::keyPressEvent(QKeyEvent* e)
{
    // The key goes on to QDialog only when formKey has not taken it.
    if (!formKey(e, {}, [this] { btnCikisClick(); })) QDialog::keyPressEvent(e);
}

void Tffguncelle_masraf_kar_gir::showEvent(QShowEvent* e)
{
    setListColour(*this);
    QDialog::showEvent(e);
}

// The filters are read after the dialog closes but while dlg still exists. The owner is told of
// both outcomes; with a null Owner only the returned result remains.
bool fguncelle_masraf_kar_girAc(const QString& Mode, Tffiyatguncelleme* Owner)
{
    Tffguncelle_masraf_kar_gir dlg(Mode, Owner);
    const int r = dialogHost().modal(QStringLiteral("Tffguncelle_masraf_kar_gir"),
                                     [&dlg] { return dlg.exec() == QDialog::Accepted ? int(mrOk) : int(mrCancel); });
    const bool ok = r == mrOk;
    if (Owner) Owner->masraf_kar_ekle(ok ? dlg.filtre() : PriceListFilter{}, ok);
    return ok;
}

} // namespace vx
