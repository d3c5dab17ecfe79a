/*
 * Collects an old and a new representative code plus ten optional-looking code fields, and passes
 * them to changeRepresentative in one RepresentativeChange. The constructor builds the rows from
 * lookup edits on the PERS and OKOD tables, each narrowed by its own filter. The buttons and the
 * keyboard lead to the same two handlers, one that runs the change and one that closes the window.
 * No SQL for the change is built here; the window only carries the typed texts over.
 */
#include "admin/carikart_temdeg.h"

#include "framework/plainform.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "admin/representativechange.h"
#include "core/dmderi.h"
#include "framework/guarded.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfcarikart_temdeg::Tfcarikart_temdeg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fcarikart_temdeg"));
    setWindowTitle(QStringLiteral("Müşteri Temsilci Değişimi"));
    // Closing the window also deletes it, so it must be created with new, and a pointer kept by a
    // caller is dangling after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);

    auto* bar = tamamCikisBar(this, ToolButton1, ToolButton2, "ToolButton1", "ToolButton2", QStringLiteral("     &Tamam     "));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Adds one label and lookup edit in the next grid row and returns the edit. The lambda holds
    // row by reference and advances it, so the order of the calls below is the order on the
    // screen. The key column also serves as the sort order.
    const auto add = [&](const QString& label, const char* name, const QString& table, const QString& filter,
                         const QString& key) {
        QLabel* l = boldLabel(label, panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* e = new TaComboEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->XlTable = table;
        e->XlKey = key;
        e->XlOrder = key;
        e->XlFilter = filter;
        e->setFixedWidth(160);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        ++row;
        return e;
    };
    const QString pers = QStringLiteral("PERS"), okod = QStringLiteral("OKOD");
    // Builds the condition that picks one code family out of OKOD: family("falan", "MOZELKOD1")
    // gives falan='MOZELKOD1'. The values are placed in the text without escaping, so pass only
    // fixed names without quotes.
    const auto family = [&](const char* name, const char* falan) {
        return QStringLiteral("%1='%2'").arg(QLatin1String(name), QLatin1String(falan));
    };
    // Both representative edits use the same condition on PERS, so the old and the new code are
    // offered from the same set of people.
    Edit1 = add(QStringLiteral("Eski Müşteri Temsilcisi"), "Edit1", pers, QStringLiteral("SATELEMAN='E'"),
                QStringLiteral("PKODU"));
    Edit2 = add(QStringLiteral("Yeni Müşteri Temsilcisi"), "Edit2", pers, QStringLiteral("SATELEMAN='E'"),
                QStringLiteral("PKODU"));
    const QString key = QStringLiteral("OKOD");
    Edit3 = add(QStringLiteral("Cari Öz.Kod 1"), "Edit3", okod, family("falan", "MOZELKOD1"), key);
    Edit4 = add(QStringLiteral("Cari Öz.Kod 2"), "Edit4", okod, family("falan", "MOZELKOD2"), key);
    Edit5 = add(QStringLiteral("Cari Öz.Kod 3"), "Edit5", okod, family("falan", "MOZELKOD3"), key);
    edtGrupKod = add(QStringLiteral("Cari Grup Kod"), "edtGrupKod", okod, family("FALAN", "CKARTGRUP"), key);
    edtBolgeKod = add(QStringLiteral("Bölge Kodu"), "edtBolgeKod", okod, family("falan", "CAR_BOLKOD"), key);
    edtpOkod1 = add(QStringLiteral("Paz.Özel Kod 1"), "edtpOkod1", okod, family("falan", "POKOD1"), key);
    edtpOkod2 = add(QStringLiteral("Paz.Özel Kod 2"), "edtpOkod2", okod, family("falan", "POKOD2"), key);
    edtpOkod3 = add(QStringLiteral("Paz.Özel Kod 3"), "edtpOkod3", okod, family("falan", "POKOD3"), key);
    // The numbers shift between lookup and target: family POKOD4 fills GRKOD2 and POKOD5 fills
    // GRKOD3 in ToolButton1Click.
    edtPgrKod2 = add(QStringLiteral("Paz.Grup Kod"), "edtPgrKod2", okod, family("falan", "POKOD4"), key);
    edtPgrKod3 = add(QStringLiteral("Paz.Grup Kod"), "edtPgrKod3", okod, family("falan", "POKOD5"), key);

    lblNot = new QLabel(QStringLiteral("Not : Temsilci değişim işlemi; müşteri aday ve cari kartları üzeinde uygulanır. "
                                       "Fatura, teklif gibi hareketler etkilenmez"),
                        panel);
    lblNot->setObjectName(QStringLiteral("lblNot"));
    lblNot->setWordWrap(true);
    lblNot->setStyleSheet(QStringLiteral("color: #840000;"));
    // The twelve edits take rows 0 to 11, so the note lands in row 12 across both columns and row
    // becomes 13. The stretch on row 13 and on the unused column 2 takes up the spare space and
    // keeps the edits at the top left.
    grid->addWidget(lblNot, row++, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    stackBarOverPanel(*this, bar, panel);
    resize(430, 430);

    connect(ToolButton1, &QToolButton::clicked, this, guarded([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, guarded([this] { ToolButton2Click(); }));
}

void Tfcarikart_temdeg::ToolButton1Click()
{
    RepresentativeChange c;
    // The texts go over as typed, neither trimmed nor checked here; an edit left blank arrives as
    // an empty string.
    c.oldCode = Edit1->text();
    c.newCode = Edit2->text();
    c.OKOD1 = Edit3->text();
    c.OKOD2 = Edit4->text();
    c.OKOD3 = Edit5->text();
    c.GRKOD = edtGrupKod->text();
    c.BOLGEKOD = edtBolgeKod->text();
    c.OZELKODP1 = edtpOkod1->text();
    c.OZELKODP2 = edtpOkod2->text();
    c.OZELKODP3 = edtpOkod3->text();
    c.GRKOD2 = edtPgrKod2->text();
    c.GRKOD3 = edtPgrKod3->text();
    // When the change returns false, every entry stays so the user can correct it. After a success
    // only the two representatives are cleared, and the other codes remain for a further change.
    if (!changeRepresentative(dbDeri().connection(), c)) return;
    Edit1->clear();
    Edit2->clear();
}

void Tfcarikart_temdeg::ToolButton2Click()
{
    closeForm(*this);
}

void Tfcarikart_temdeg::keyPressEvent(QKeyEvent* e)
{
    // formKey is given both button handlers; a key for which it returns false goes on to QWidget.
    if (!formKey(e, [this] { ToolButton1Click(); }, [this] { ToolButton2Click(); })) QWidget::keyPressEvent(e);
}

} // namespace vx
