#pragma once
#include "framework/querypanel.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vx {

class BilgiGirisBar;
class DataGrid;

// The standard buttons of a report's tool bar; Own for a button of the form's own.
enum class ReportAction { Own, Liste, Rapor, Excel, ListeDizayni, Cikis };

// Where a button of a paged report is enabled: on both pages, on the query page only,
// on the list page only.
enum class ButtonPage { Both, Query, List };

// One button of a report's tool bar as the form declares it. Its caption carries its &
// letter (Alt+letter presses it).
struct ReportButton {
    ReportAction action = ReportAction::Own;
    const char* name = nullptr; // the object name
    QString caption{};
    QStyle::StandardPixmap icon = QStyle::SP_FileIcon;
    // What a press runs; a standard button without one runs the form's standard handler.
    std::function<void()> onClick{};
    ButtonPage page = ButtonPage::Both;
    bool separatorBefore = false;
    // The right the button needs, else it stays greyed: a module right, or with
    // `rightCode` a sub-right of that module.
    QString rightModule{};
    QString rightCode{};
    // A key that presses the button besides its & letter.
    QKeySequence shortcut{};
    // A flat button of its caption alone, at least this size (no picture).
    QSize textSize{};
    // Where the made button is handed (the form's member for it).
    QToolButton** out = nullptr;

    // The standard buttons with the captions most reports give them.
    static ReportButton liste(const char* name = "tbListe", const QString& caption = QStringLiteral("Liste"));
    static ReportButton rapor(const char* name = "tbRapor", const QString& caption = QStringLiteral("Rapor"));
    static ReportButton excel(const char* name = "tbExcel", const QString& caption = QStringLiteral("Excel'e Gönder"));
    static ReportButton listeDizayni(const char* name = "tbDizayn",
                                     const QString& caption = QStringLiteral("Liste Dizaynı"));
    static ReportButton cikis(const char* name = "tbCikis", const QString& caption = QStringLiteral("Çıkış"));
    // The text buttons of a small query window, 76×44: "&Tamam" runs as "Liste" (Enter
    // presses it), "Çı&kış" as the exit.
    static ReportButton tamam(const char* name = "btnTamam", const QString& caption = QStringLiteral("&Tamam"));
    static ReportButton tamamCikis(const char* name = "btnCikis");
    // A button of the form's own.
    static ReportButton own(const char* name, const QString& caption, QStyle::StandardPixmap icon,
                            std::function<void()> onClick);

    // Chained changes of a declared button.
    ReportButton& on(ButtonPage p) { page = p; return *this; }
    ReportButton& afterSeparator() { separatorBefore = true; return *this; }
    ReportButton& runs(std::function<void()> f) { onClick = std::move(f); return *this; }
    ReportButton& needs(const QString& module, const QString& code = QString())
    {
        rightModule = module;
        rightCode = code;
        return *this;
    }
    ReportButton& withIcon(QStyle::StandardPixmap i) { icon = i; return *this; }
    ReportButton& key(const QKeySequence& k) { shortcut = k; return *this; }
    ReportButton& textOnly(QSize size) { textSize = size; return *this; }
    ReportButton& into(QToolButton** p) { out = p; return *this; }
};

// The declared buttons on the tool bar of a form that is no report window: each runs what
// it declares (a standard button has no handler here), stays greyed without its right and
// is pressed by its key while the form has the focus.
void addBarButtons(BilgiGirisBar* bar, QWidget* form, const QList<ReportButton>& buttons);

enum class ReportShape { Body, Flush, Paged };

// A report window: its tool bar from a declaration, the query panel, the result grid and
// the standard handlers (the list, the grid printed, the grid to the spreadsheet file, the
// list layout designer, the exit). `Base` is the kind of window: a form (`ReportForm`) or a
// dialog that may also be shown modally (`ReportDialog`).
//
// Body: the bar, then the panel and what the form adds, with the usual margins.
// Flush: the bar, the panel and the grid edge to edge.
// Paged: a query page ("Sorgu", the panel) and a list page ("Liste", the grid); "Liste"
// shows the list page, where the exit button becomes "Geri" and goes back.
// Enter runs "Liste" (on the query page of a paged report), Esc the exit button.
template <class Base>
class ReportWindow : public Base {
public:
    using Shape = ReportShape;

    ReportWindow(const char* name, const QString& caption, Shape shape, QWidget* parent = nullptr);
    ~ReportWindow() override;

    BilgiGirisBar* toolBar() const { return m_bar; }
    // The declared buttons, in their order, on the bar.
    void setToolBar(const QList<ReportButton>& buttons);
    // A button inserted before a declared one (before its separator when it has one), after
    // a separator of its own when it declares one.
    QToolButton* insertButton(const char* before, const ReportButton& button);
    // A widget of the bar (a choice, a label) inserted there too.
    void insertWidget(const char* before, QWidget* w);
    QToolButton* button(const char* name) const;
    // Moves a declared button to another page (a descendant's choice made after the bar).
    void setButtonPage(const char* name, ButtonPage page);
    QToolButton* button(ReportAction action) const;

    // Made on first use: the panel on the query page (or the body), the read-only grid
    // "cxGrid1" on the list page (or under the panel).
    QueryPanel* queryPanel();
    DataGrid* resultGrid();
    // Where the form puts what follows the panel: the body, or the query page.
    QVBoxLayout* body() const { return m_body; }
    // A widget under the panel (on a paged report above the query page's free space).
    void addBelowPanel(QWidget* w);
    // The list page's layout (the grid and what goes under it); null unless paged.
    QVBoxLayout* listBody() const { return m_listBody; }
    QStackedWidget* pages() const { return m_pages; }

    bool onListPage() const;
    void showQueryPage();
    void showListPage();

    // The list layout the grid is built from and "Liste Dizaynı" designs.
    QString layoutCode;
    // The designer's caption; empty: the window caption.
    QString dizaynBasligi;

    // The standard handlers, as the buttons run them.
    void listeClick();
    virtual void raporla();
    void excelGonder();
    void listeDizayni();
    void cikis();

protected:
    // "Liste": the rows of the criteria into the grid (on a paged report, after the list page
    // is shown).
    virtual void listele() {}
    // Checks before the list page is shown; a refusal shows its message and aborts.
    virtual void listeOncesi() {}
    // Esc; the exit button's handler unless overridden.
    virtual void escape();
    // Enter runs "Liste" (a report whose Enter does nothing clears it).
    bool enterListe = true;
    // Esc runs `escape()` (a report whose Esc does nothing clears it; a dialog's Esc then
    // cancels it as a plain dialog's does).
    bool escapeCikis = true;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Entry {
        ReportButton decl;
        QToolButton* button;
        bool granted;
    };
    QToolButton* make(const ReportButton& b);
    QAction* placeBefore(const char* name) const;
    void applyPage();
    const Entry* entry(ReportAction a) const;
    void run(const Entry& e);
    std::function<void()> standardHandler(ReportAction a);

    Shape m_shape;
    BilgiGirisBar* m_bar;
    QVBoxLayout* m_body = nullptr;
    QVBoxLayout* m_listBody = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_queryHost;
    QWidget* m_listHost;
    QueryPanel* m_panel = nullptr;
    DataGrid* m_grid = nullptr;
    QList<Entry> m_entries;
};

extern template class ReportWindow<QWidget>;
extern template class ReportWindow<QDialog>;

// A report form: freed when it closes.
class ReportForm : public ReportWindow<QWidget> {
    Q_OBJECT
public:
    ReportForm(const char* name, const QString& caption, Shape shape, QWidget* parent = nullptr);
};

// A report shown modally (or as a child window): kept when it closes, so that a caller
// holding it reads its result.
class ReportDialog : public ReportWindow<QDialog> {
    Q_OBJECT
public:
    ReportDialog(const char* name, const QString& caption, Shape shape, QWidget* parent = nullptr);
};

} // namespace vx
