#pragma once
#include <QMainWindow>
#include <QPixmap>

class QAction;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace vx {

// The main window: an MDI frame with the tool bar, the status bar, the menu built after
// the login, the timers and the close path. One instance, `fmenu`.
class Tfmenu : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfmenu(QWidget* parent = nullptr);
    ~Tfmenu() override;

    // Components
    QMdiArea* mdiArea;    // the MDI client; paints the background and ImageLogo
    QStatusBar* StatusBar; // panels 0-4
    QToolBar* ToolBar1;
    QAction* tbsSMS; // separator shown and hidden together with tbSMS
    QToolButton *tbYeni, *tbTicket, *tBwww, *tBHesap, *tbSMS, *ToolButton20, *tlbhelp, *ToolButton21, *ToolButton22;
    QWidget* pnlResim;
    QLabel* MenuImage;
    QMenuBar* MainMenu1; // filled by u4menuyap
    QMenu* ppYeni;       // filled by ppYeniDoldur
    // Timer1, timerUniConn and timerTicket do not call their handlers once closing.
    QTimer *Timer1, *Timer_Uyari, *timerUniConn, *timerTicket, *timerTicketFlash, *TimerSaat;

    const QPixmap& ImageLogo() const { return m_logo; }
    QLabel* Panel(int i) const;
    // Set once the user has confirmed that the program closes.
    bool closing() const { return m_closing; }

    // The open MDI windows in the order they were opened.
    QList<QMdiSubWindow*> MDIChildren() const;
    // Shows a form as an MDI window of the frame.
    QMdiSubWindow* addMdiChild(QWidget* form);
    // A form is known by its form name (ftreemenu, fkisayolmenu, famyworkday ...), the
    // object name of the MDI window or of the widget it holds.
    static bool isForm(const QMdiSubWindow* child, const QString& formName);
    // The menu tree, the shortcut window and the daily work centre.
    static bool isToolWindow(const QMdiSubWindow* child);
    QWidget* findForm(const QString& formName) const;
    // Brings the open window of that form forward; false when none is open.
    bool activateForm(const QString& formName);
    // Check marks on "Araç Çubuğu" and "Durum Çubuğu", the open windows and the window
    // commands in "Pencere", and Alt letters on the top menus; after each menu build.
    void decorateMainMenu();
    // "Tümünü Kapat": the business forms, last first; false when one keeps its changes.
    bool closeAllForms();

    // Start-up at the first show; runs before the window appears, so that a program
    // ending for want of a user never shows it.
    void FormShow();
    void setVisible(bool visible) override;
    // Saves the screen settings in the per-user settings file.
    void EkrKaydet();
    void YardimAc();
    // Status panels 0-2 from the session: user, firm, date.
    void fillSessionPanels();
    // Shows or hides "SMS" together with its separator (a tool bar hides its widgets
    // through their actions only).
    void setSmsVisible(bool visible);

    // Handlers
    void u4menuclick(QObject* Sender);
    void tbYeniClick();
    void tBwwwClick();
    void tBHesapClick();
    void tbSMSClick();
    void ToolButton20Click();
    void tlbhelpClick();
    void ToolButton21Click();
    void bakimrpr();
    void gunluk_kasa_rap();
    void kasa_masrafbak_rap();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormClose();
    void FormResize();
    bool ApplicationEvents1Message(QObject* watched, QEvent* event);
    bool formMnemonic(QObject* watched, QKeyEvent* key);
    QToolButton* addButton(const char* name, const QString& caption, int icon);
    QPoint cascadePlace(int index, const QSize& size) const;
    void fillWindowMenu(QMenu* menu);

    void loadPictures();
    void readScreenSettings();

    QList<QLabel*> m_panels;
    QAction* m_pnlResimAction = nullptr;
    QAction* m_smsAction = nullptr;
    QPixmap m_logo;
    bool m_firstShow = true;
    bool m_closing = false;
    int m_mnemonicKey = 0; // the key whose press a form's mnemonic took
    bool m_terminated = false;
};

extern Tfmenu* fmenu;

} // namespace vx
