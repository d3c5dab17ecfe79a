/*
 * Lets the user change the name, address and tax details of a document's account before they are
 * used. The constructor copies the fields of the KartAdr record into the edits, and the OK handler
 * copies them back without posting. fbasadrsorAc owns the dialog and finishes the record: Post
 * after OK, Cancel after any other end. Nothing here starts the edit, so the caller must pass a
 * dataset that is already being edited or inserted.
 */
#include "reporting/fbasadrsor.h"

#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "framework/reportform.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

// Points to the dialog only while it is shown modally and is null otherwise. It does not own the
// dialog.
Tffbasadrsor* ffbasadrsor = nullptr;

// Keeps a reference to the dataset, which must stay alive and on the same record until the dialog
// has closed.
Tffbasadrsor::Tffbasadrsor(DataSet& KartAdr, QWidget* parent) : QDialog(parent), m_kartAdr(KartAdr)
{
    setObjectName(QStringLiteral("ffbasadrsor"));
    setWindowTitle(QStringLiteral("Adres Değişikliği"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(ToolBar1, this,
                  {ReportButton::own("btnTamam", QStringLiteral("    &Tamam     "), QStyle::SP_DialogOkButton,
                                     [this] { btnTamamClick(); })
                       .into(&btnTamam),
                   ReportButton::own("btnVazgec", QStringLiteral("&Vazgeç"), QStyle::SP_DialogCancelButton,
                                     [this] { btnVazgecClick(); })
                       .into(&btnVazgec)});
    layout->addWidget(ToolBar1);

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const auto edit = [panel](const char* name, int width) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(width);
        return e;
    };
    const auto lookupButton = [panel](const char* name) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("..."));
        // The button takes no focus: Tab goes from edit to edit, and a click leaves the cursor
        // where it was.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    edtFIRMA = edit("edtFIRMA", 360);
    edtADRES = new QPlainTextEdit(panel);
    edtADRES->setObjectName(QStringLiteral("edtADRES"));
    edtADRES->setFixedHeight(64);
    edtSEMT = edit("edtSEMT", 140);
    btnSEMT = lookupButton("btnSEMT");
    edtSEHIR = edit("edtSEHIR", 140);
    btnSEHIR = lookupButton("btnSEHIR");
    edtVDAIRE = edit("edtVDAIRE", 140);
    edtVNUMARA = edit("edtVNUMARA", 140);

    grid->addWidget(new QLabel(QStringLiteral("Firma Ünvanı"), panel), 0, 0);
    grid->addWidget(edtFIRMA, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Adres"), panel), 1, 0, Qt::AlignTop);
    grid->addWidget(edtADRES, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Semt/Şehir"), panel), 2, 0);
    auto* semt = new QHBoxLayout;
    semt->setSpacing(2);
    semt->addWidget(edtSEMT);
    semt->addWidget(btnSEMT);
    grid->addLayout(semt, 2, 1, 1, 2);
    auto* sehir = new QHBoxLayout;
    sehir->setSpacing(2);
    sehir->addWidget(edtSEHIR);
    sehir->addWidget(btnSEHIR);
    grid->addLayout(sehir, 2, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Vergi Daire/No"), panel), 3, 0);
    grid->addWidget(edtVDAIRE, 3, 1, 1, 2);
    grid->addWidget(edtVNUMARA, 3, 3, 1, 2);
    layout->addWidget(panel);

    // Enter in the memo closes the dialog; F6 in the two edits opens their lookups.
    edtADRES->installEventFilter(this);
    edtSEMT->installEventFilter(this);
    edtSEHIR->installEventFilter(this);
    connect(btnSEMT, &QToolButton::clicked, this, guarded([this] { btnSEMTClick(); }));
    connect(btnSEHIR, &QToolButton::clicked, this, guarded([this] { btnSEHIRClick(); }));

    const auto text = [this](const char* f) { return m_kartAdr.FieldByName(QLatin1String(f)).asString(); };
    edtFIRMA->setText(text("FIRMA"));
    edtADRES->setPlainText(text("ADRES"));
    edtSEMT->setText(text("SEMT"));
    edtSEHIR->setText(text("SEHIR"));
    edtVDAIRE->setText(text("VDAIRE"));
    edtVNUMARA->setText(text("VNUMARA"));
    // Limits the input to the size of the field, so that a longer text cannot be typed; a size of
    // 0 means no limit. The address is left out, as a QPlainTextEdit has no maximum length.
    const auto limit = [this](QLineEdit* e, const char* f) {
        if (const int n = m_kartAdr.FieldByName(QLatin1String(f)).Size; n > 0) e->setMaxLength(n);
    };
    limit(edtFIRMA, "FIRMA");
    limit(edtSEMT, "SEMT");
    limit(edtSEHIR, "SEHIR");
    limit(edtVDAIRE, "VDAIRE");
    limit(edtVNUMARA, "VNUMARA");
    // Comes last, since the size hint depends on the widgets added above.
    setFixedSize(sizeHint());
}

void Tffbasadrsor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void Tffbasadrsor::FormShow()
{
    setListColour(*this);
    // Centres the dialog in the area left free by the taskbar. With 1920 x 1040 available, a
    // dialog of 500 x 300 goes to 959 - 249 = 710 and 519 - 149 = 370. Without a screen it stays
    // where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    edtFIRMA->setFocus();
}

// Writes the edits into the record and closes the dialog. If a field refuses its value with an
// exception, accept is not reached and the dialog stays open. Posting is left to fbasadrsorAc.
void Tffbasadrsor::btnTamamClick()
{
    const auto put = [this](const char* f, const QString& v) { m_kartAdr.FieldByName(QLatin1String(f)).setValue(v); };
    put("FIRMA", edtFIRMA->text());
    put("ADRES", edtADRES->toPlainText());
    put("SEMT", edtSEMT->text());
    put("SEHIR", edtSEHIR->text());
    put("VDAIRE", edtVDAIRE->text());
    put("VNUMARA", edtVNUMARA->text());
    accept();
}

void Tffbasadrsor::btnVazgecClick()
{
    reject();
}

// Offers the districts of the city now in the edit, which may differ from the one stored in the
// record. The condition is sent even when the city is empty.
void Tffbasadrsor::btnSEMTClick()
{
    // The city as the dialog shows it now, quoted by the dialect.
    const QString city = dbDeri().connection().dialect().quoteLiteral(edtSEHIR->text());
    QString result;
    u4listAc(QStringLiteral("SEMT"), QStringLiteral("SEHIR=") + city, QStringLiteral("SEMT"), QStringLiteral("SEMT"),
             QString(), QString(), nullptr, edtSEMT->text(), QString(), QString(), result);
    // A blank result leaves the district as it was, so closing the list without a choice loses
    // nothing.
    if (!result.trimmed().isEmpty()) edtSEMT->setText(result);
}

// Offers all cities without a condition. A new city does not clear or check the district already
// entered.
void Tffbasadrsor::btnSEHIRClick()
{
    QString result;
    u4listAc(QStringLiteral("SEHIR"), QString(), QStringLiteral("SEHIR"), QStringLiteral("SEHIR"), QString(), QString(),
             nullptr, edtSEHIR->text(), QString(), QString(), result);
    if (!result.trimmed().isEmpty()) edtSEHIR->setText(result);
}

// Sees the keys of the address memo and of the district and city edits before they do. Without it
// the memo would take Enter as a new line. The test looks at the key alone, so Enter with Shift
// also confirms.
bool Tffbasadrsor::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F6 && (o == edtSEMT || o == edtSEHIR)) {
            // Only the two lookup edits get this far, so anything that is not the district is the
            // city.
            runGuarded([this, o] { o == edtSEMT ? btnSEMTClick() : btnSEHIRClick(); });
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { btnTamamClick(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            runGuarded([this] { btnVazgecClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Handles Enter and Escape for the widgets without the filter, such as the company and tax edits,
// whose unused keys reach the dialog. Both go through the same handlers as the buttons, so Enter
// cannot close the dialog without the fields being written.
void Tffbasadrsor::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        runGuarded([this] { btnTamamClick(); });
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        runGuarded([this] { btnVazgecClick(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void fbasadrsorAc(DataSet& KartAdr)
{
    auto form = std::make_unique<Tffbasadrsor>(KartAdr);
    ffbasadrsor = form.get();
    // Stands for a dialog that was not confirmed until modal returns its result.
    int result = mrCancel;
    try {
        result = dialogHost().modal(QStringLiteral("Tffbasadrsor"), [&form] { return form->exec(); });
    } catch (...) {
        ffbasadrsor = nullptr;
        // The edit is dropped before the error goes on, so the record is not left half changed.
        // The global pointer is cleared first, because the dialog is destroyed on the way out.
        KartAdr.Cancel();
        throw;
    }
    ffbasadrsor = nullptr;
    // Runs outside the try block: an error from Post goes straight to the caller, and no Cancel
    // follows it here. Closing the window by its frame counts as a rejection and cancels the edit.
    if (result == QDialog::Accepted) KartAdr.Post();
    else KartAdr.Cancel();
}

} // namespace vx
