/*
 * Asks for the target of a system card copy, a customer code and a system number, typed or picked
 * from a list. sor() fills a fresh dialog with the caller's two texts, runs it through the dialog
 * host and writes the trimmed entries back after "&Aktar". The buttons only close the dialog;
 * whether the entries are complete is decided in sor() afterwards, and the copying itself is left
 * to the caller.
 */
#include "service/teknikkopya.h"

#include "framework/plainform.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

TfTeknikKopya::TfTeknikKopya(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfTeknikKopya"));
    setWindowTitle(QStringLiteral("Teknik Kart Kopyalama"));
    edtKodu = new TaComboEdit(this);
    edtKodu->setObjectName(QStringLiteral("edtKodu"));
    edtKodu->XlTable = QStringLiteral("KART");
    edtKodu->XlOrder = QStringLiteral("KODU");
    edtKodu->XlKey = QStringLiteral("KODU");
    edtKodu->setMaxLength(20);
    edtSisNo = new QLineEdit(this);
    edtSisNo->setObjectName(QStringLiteral("edtSisNo"));
    edtSisNo->setMaxLength(30);
    btnSisNo = new QToolButton(this);
    btnSisNo->setObjectName(QStringLiteral("btnSisNo"));
    btnSisNo->setText(QStringLiteral("..."));
    btnAktar = new QPushButton(QStringLiteral("&Aktar"), this);
    btnAktar->setObjectName(QStringLiteral("btnAktar"));
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));

    auto* grid = new QGridLayout;
    int row = 0;
    addCaptionRow(grid, row, QStringLiteral("Müşteri Kodu"), edtKodu);
    // Edit and button share one wrapper widget, so they take a single cell of the caption row and
    // the edit gets all the spare width.
    auto* sis = new QWidget(this);
    auto* sl = new QHBoxLayout(sis);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(2);
    sl->addWidget(edtSisNo, 1);
    sl->addWidget(btnSisNo);
    addCaptionRow(grid, row, QStringLiteral("Sistem No"), sis);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAktar);
    buttons->addWidget(btnVazgec);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addStretch(1);
    l->addLayout(buttons);
    setMinimumWidth(360);

    connect(btnSisNo, &QToolButton::clicked, this, guarded([this] { btnSisNoClick(); }));
    connect(btnAktar, &QPushButton::clicked, this, guarded([this] { accept(); }));
    connect(btnVazgec, &QPushButton::clicked, this, guarded([this] {
                edtKodu->clear();
                edtSisNo->clear();
                reject();
            }));
}

void TfTeknikKopya::btnSisNoClick()
{
    QString sonuc;
    // The list holds the systems of the code standing in edtKodu at the moment of the click. An
    // empty result leaves the typed number as it was.
    u4listAc({.Table = QStringLiteral("TEKNIKT"),
              .Filter = QStringLiteral("KODU=:KODU"),
              .Order = QStringLiteral("SISNO"),
              .KeyField = QStringLiteral("SISNO"),
              .StartText = edtSisNo->text(),
              .FilterValues = {{QStringLiteral("KODU"), edtKodu->text()}}},
             sonuc);
    if (!sonuc.isEmpty()) edtSisNo->setText(sonuc);
}

bool TfTeknikKopya::sor(QString& kodu, QString& sisno, QWidget* parent)
{
    TfTeknikKopya dialog(parent);
    // The caller's strings are read here and written only after OK, so a cancelled dialog leaves
    // them untouched. After OK they are overwritten even when the answer is false: " A1 " with a
    // blank number gives "A1", an empty text and false.
    dialog.edtKodu->setText(kodu);
    dialog.edtSisNo->setText(sisno);
    const int r = dialogHost().modal(QStringLiteral("TfTeknikKopya"), [&dialog] {
        return dialog.exec() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    });
    if (r != mrOk) return false; // "&Vazgeç", or the window closed
    kodu = dialog.edtKodu->text().trimmed();
    sisno = dialog.edtSisNo->text().trimmed();
    return !kodu.isEmpty() && !sisno.isEmpty();
}

} // namespace vx
