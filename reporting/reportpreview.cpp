/*
 * Shows a report in a dialog while its pages are still being made. The constructor has the engine
 * lay out the first page, then a zero-interval timer lays out the rest in slices, so pages can be
 * turned, zoomed, printed or saved meanwhile. Page moves end in showPage(), which makes the engine
 * lay out as far as it must, and updateTexts() then brings the counter and buttons in line. The
 * dialog and its page widget share one engine by reference, so the engine has to outlive both.
 */
#include "reporting/reportpreview.h"

#include "reporting/reportengine.h"

#include "core/ui/dialoghost.h"
#include "framework/guarded.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

namespace {

// A slice of layout between two turns of the event loop: the preview stays responsive.
constexpr int kSliceMs = 40;

// Entry 0 must stay the fit-to-width one, because eventFilter() tests for index 0. The others need
// a leading % followed by a number, which setZoom() parses.
const char* const kZooms[] = {"Sayfa Genişliği", "%50", "%75", "%100", "%125", "%150", "%200"};

} // namespace

// One page drawn at the zoom, on white paper with a shadow.
class ReportPageView : public QWidget {
public:
    ReportPageView(ReportEngine& engine, QWidget* parent) : QWidget(parent), m_engine(engine)
    {
        // The full paper rather than the printable area, as items are placed from the paper's
        // corner. A4, 210 mm wide, gives about 793.7 units.
        const QSizeF mm = engine.pageLayout().fullRect(QPageLayout::Millimeter).size();
        m_paper = mm * kReportUnitsPerMm;
        setZoom(1.0);
    }
    void setZoom(double z)
    {
        m_zoom = z;
        // The margin is in pixels and does not scale. A4 at 0.5 is 396.9 wide, rounded up to 397,
        // plus 24 makes 421.
        setFixedSize(QSize(int(std::ceil(m_paper.width() * z)) + 2 * kMargin, int(std::ceil(m_paper.height() * z)) + 2 * kMargin));
        update();
    }
    void setPage(int page)
    {
        m_page = page;
        update();
    }
    QSizeF paper() const { return m_paper; }
    static constexpr int kMargin = 12;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const QRectF sheet(kMargin, kMargin, m_paper.width() * m_zoom, m_paper.height() * m_zoom);
        // The shadow goes down before the sheet, which covers all but its right and bottom edges.
        p.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 80));
        p.fillRect(sheet, Qt::white);
        // Until the layout is complete the last page may still change and is not counted as ready;
        // such a page stays a blank sheet.
        if (m_page < 0 || m_page >= m_engine.readyPages()) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Order matters: the shift is in pixels, so it comes before the scale. The clip after it
        // is in report units and keeps items from spilling off the paper.
        p.translate(sheet.topLeft());
        p.scale(m_zoom, m_zoom);
        p.setClipRect(QRectF(QPointF(0, 0), m_paper));
        m_engine.paintPage(p, m_page);
    }

private:
    ReportEngine& m_engine;
    QSizeF m_paper;
    double m_zoom = 1.0;
    int m_page = 0;
};

ReportPreview::ReportPreview(ReportEngine& engine, const QString& title, QWidget* parent)
    : QDialog(parent), m_engine(engine), m_title(title)
{
    setObjectName(QStringLiteral("RaporOnizleme"));
    setWindowTitle(title);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    box->addLayout(bar);
    const auto button = [&](const char* name, const QString& text, const QString& tip, auto click) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, guarded(click));
        bar->addWidget(b);
        return b;
    };
    btnIlk = button("btnIlk", QStringLiteral("|◀"), QStringLiteral("İlk Sayfa (Home)"), [this] { firstPage(); });
    btnOnceki = button("btnOnceki", QStringLiteral("◀"), QStringLiteral("Önceki Sayfa (PgUp)"), [this] { previousPage(); });
    edtSayfa = new QLineEdit(this);
    edtSayfa->setObjectName(QStringLiteral("edtSayfa"));
    edtSayfa->setValidator(new QIntValidator(1, 999999, edtSayfa));
    edtSayfa->setFixedWidth(60);
    edtSayfa->setAlignment(Qt::AlignRight);
    connect(edtSayfa, &QLineEdit::returnPressed, this, guarded([this] { showPage(edtSayfa->text().toInt() - 1); }));
    bar->addWidget(edtSayfa);
    lblSayfa = new QLabel(this);
    lblSayfa->setObjectName(QStringLiteral("lblSayfa"));
    bar->addWidget(lblSayfa);
    btnSonraki = button("btnSonraki", QStringLiteral("▶"), QStringLiteral("Sonraki Sayfa (PgDown)"), [this] { nextPage(); });
    btnSon = button("btnSon", QStringLiteral("▶|"), QStringLiteral("Son Sayfa (End)"), [this] { lastPage(); });
    bar->addSpacing(16);
    cmbOlcek = new QComboBox(this);
    cmbOlcek->setObjectName(QStringLiteral("cmbOlcek"));
    for (const char* z : kZooms) cmbOlcek->addItem(QString::fromUtf8(z));
    connect(cmbOlcek, &QComboBox::currentTextChanged, this, guarded([this](const QString& z) { setZoom(z); }));
    bar->addWidget(cmbOlcek);
    bar->addSpacing(16);
    btnYazdir = button("btnYazdir", QStringLiteral("&Yazdır"), QStringLiteral("Yazdır (Ctrl+P)"), [this] { printReport(); });
    btnYazdir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnPdf = button("btnPdf", QStringLiteral("&PDF Olarak Kaydet"), QStringLiteral("PDF dosyası olarak kaydet"), [this] { exportPdf(); });
    bar->addStretch();
    btnKapat = button("btnKapat", QStringLiteral("&Kapat"), QStringLiteral("Kapat (Esc)"), [this] { reject(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new ReportPageView(engine, m_scroll);
    m_scroll->setWidget(m_view);
    // The viewport is watched rather than the dialog, since its width is what remains once the
    // scroll bar is taken off.
    m_scroll->viewport()->installEventFilter(this); // "Sayfa Genişliği" follows the window's width
    box->addWidget(m_scroll, 1);
    // The entries were added before the signal was connected, so the first zoom has to be applied
    // by hand.
    setZoom(cmbOlcek->currentText());

    const auto key = [this](const QKeySequence& k, auto f) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, guarded(f));
    };
    key(QKeySequence(Qt::Key_Home), [this] { firstPage(); });
    key(QKeySequence(Qt::Key_End), [this] { lastPage(); });
    key(QKeySequence(Qt::Key_PageUp), [this] { previousPage(); });
    key(QKeySequence(Qt::Key_PageDown), [this] { nextPage(); });
    key(QKeySequence::Print, [this] { printReport(); });

    // The rest of the pages, a slice a turn; a failing slice closes the preview after its message.
    m_layout.setInterval(0);
    connect(&m_layout, &QTimer::timeout, this, guarded([this] {
                try {
                    layOutMore();
                } catch (...) {
                    // Stopped first, or the zero-interval timer would fire again and run into the
                    // failure once more. The rethrow passes the exception on to guarded().
                    m_layout.stop();
                    reject();
                    throw;
                }
            }));
    // start() is not called here, so the engine must come already started. The first page is laid
    // out at once, and a short report may be complete with it, leaving the timer no work.
    m_engine.layOutTo(0);
    if (!m_engine.complete()) m_layout.start();
    resize(1000, 760);
    updateTexts();
}

ReportPreview::~ReportPreview() = default;

bool ReportPreview::layOutMore()
{
    // Also ends the timer when something else, such as printing, has completed the layout since
    // the last slice.
    const bool more = !m_engine.complete() && !m_engine.layOutFor(kSliceMs);
    if (!more) {
        m_layout.stop();
        m_view->update(); // a total-pages mark on the page shown is known now
    }
    updateTexts();
    return more;
}

void ReportPreview::showPage(int page)
{
    page = std::max(0, page);
    // Past the end, the last page is shown: 50 typed for a 7-page report asks for index 49, gets
    // false, and falls back to index 6.
    if (!m_engine.layOutTo(page)) page = std::max(0, m_engine.readyPages() - 1);
    if (m_engine.complete()) m_layout.stop();
    m_page = page;
    m_view->setPage(page);
    m_scroll->verticalScrollBar()->setValue(0);
    updateTexts();
}

void ReportPreview::firstPage()
{
    showPage(0);
}

void ReportPreview::previousPage()
{
    showPage(m_page - 1);
}

void ReportPreview::nextPage()
{
    showPage(m_page + 1);
}

void ReportPreview::lastPage()
{
    // The last page is not known until everything is laid out, so this waits for the whole report.
    m_engine.finish();
    showPage(m_engine.readyPages() - 1);
}

QString ReportPreview::pageText() const
{
    const QString count = m_engine.complete() ? QString::number(m_engine.readyPages())
                                              : QStringLiteral("… (%1 sayfa hazır)").arg(m_engine.readyPages());
    return QStringLiteral("Sayfa %1 / %2").arg(m_page + 1).arg(count);
}

void ReportPreview::updateTexts()
{
    edtSayfa->setText(QString::number(m_page + 1));
    // Keeps what follows the first separator: "Sayfa 3 / 12" becomes "/ 12", as the page number is
    // already in the edit box.
    lblSayfa->setText(QStringLiteral("/ %1").arg(pageText().section(QStringLiteral(" / "), 1)));
    btnIlk->setEnabled(m_page > 0);
    btnOnceki->setEnabled(m_page > 0);
    // While the layout runs there may be more pages, so both buttons stay enabled even on the last
    // ready page.
    const bool more = !m_engine.complete() || m_page + 1 < m_engine.readyPages();
    btnSonraki->setEnabled(more);
    btnSon->setEnabled(more);
}

void ReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    // The engine places everything from the paper's edge, margins included, so the printer must
    // not add its own.
    printer.setFullPage(true);
    printer.setPageLayout(m_engine.pageLayout());
    printer.setDocName(m_title);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialogHost().modal(QStringLiteral("PrintDialog1"), [&] { return dialog.exec(); }) != QDialog::Accepted) return;
    // Completes the layout first if needed, hence the refreshed page count afterwards. The false
    // leaves out preview-only items.
    m_engine.render(printer, false);
    updateTexts();
}

void ReportPreview::exportPdf()
{
    QFileDialog dialog(this, QStringLiteral("PDF Olarak Kaydet"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF dosyaları (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialogHost().modal(QStringLiteral("SaveDialog"), [&] { return dialog.exec(); }) != QDialog::Accepted) return;
    // An empty selection yields an empty string, and nothing is written.
    const QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty()) return;
    m_engine.writePdf(file);
    updateTexts();
}

void ReportPreview::setZoom(const QString& zoom)
{
    // A text missing from the list leaves the combo box, and so the zoom, as it was.
    if (cmbOlcek->currentText() != zoom) {
        cmbOlcek->setCurrentText(zoom); // comes back here through the signal
        return;
    }
    const bool fit = !zoom.startsWith(u'%');
    // Fitted to the width, the page decides neither scroll bar: were the vertical one to come and
    // go with the page's height, each would change the width the page is fitted to, and again.
    m_scroll->setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    m_scroll->setHorizontalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // For "%75" the sign is dropped and 75 / 100 gives a scale of 0.75.
    if (fit) fitZoom();
    else m_view->setZoom(zoom.mid(1).toDouble() / 100.0);
}

bool ReportPreview::eventFilter(QObject* o, QEvent* e)
{
    // Only a change of width refits; a change of height alone does not affect the scale.
    if (o == m_scroll->viewport() && e->type() == QEvent::Resize && cmbOlcek->currentIndex() == 0
        && static_cast<QResizeEvent*>(e)->size().width() != static_cast<QResizeEvent*>(e)->oldSize().width())
        runGuarded([this] { fitZoom(); });
    return QDialog::eventFilter(o, e);
}

void ReportPreview::fitZoom()
{
    // Rounded down, so the page is never a pixel wider than the view.
    const double width = m_scroll->viewport()->width() - 2 * ReportPageView::kMargin - 1;
    // A viewport 980 wide leaves 955 for the paper, so A4 gets about 1.203. The lower limit keeps
    // the scale positive when the viewport is narrower than the margins.
    m_view->setZoom(std::max(0.2, width / m_view->paper().width()));
}

} // namespace vx
