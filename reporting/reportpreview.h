#pragma once
// The report preview: shows the engine's pages as they are laid out. The first page shows as
// soon as it is complete; the rest is laid out in slices on the event loop. "Son Sayfa",
// printing and the PDF complete the layout first; the page count is shown once it is known.
#include <QDialog>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace vx {

class ReportEngine;
class ReportPageView;

class ReportPreview : public QDialog {
public:
    // `engine` is started (ReportEngine::start) and outlives the preview.
    ReportPreview(ReportEngine& engine, const QString& title, QWidget* parent = nullptr);
    ~ReportPreview() override;

    int currentPage() const { return m_page; } // from 0
    // Lays out up to the page if needed; a page past the last one shows the last.
    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // "Sayfa 3 / 12", "Sayfa 3 / …" while the count is not known.
    QString pageText() const;
    // The next slice of the layout; false when none is left.
    bool layOutMore();
    // The print dialog ("PrintDialog1"), then every page on the printer.
    void printReport();
    // The file asked for ("SaveDialog"), then every page into it as a PDF.
    void exportPdf();
    // "%100" and the like, or "Sayfa Genişliği".
    void setZoom(const QString& zoom);

    QToolButton *btnIlk, *btnOnceki, *btnSonraki, *btnSon, *btnYazdir, *btnPdf, *btnKapat;
    QLineEdit* edtSayfa;
    QLabel* lblSayfa;
    QComboBox* cmbOlcek;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void updateTexts();
    void fitZoom();

    ReportEngine& m_engine;
    QString m_title;
    int m_page = 0;
    ReportPageView* m_view;
    QScrollArea* m_scroll;
    QTimer m_layout;
};

} // namespace vx
