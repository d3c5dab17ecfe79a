#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace vx {

// The routines the main window calls that other units provide, by their names. Each
// starts with a default that does nothing (LoginFrmAc opens the demo firm, u4fprg knows
// the main window's own codes); the units that build them install the real ones.
struct Seams {
    // The login sequence; leaves KullaniciKodu blank when nobody logged in.
    std::function<void(bool first)> LoginFrmAc;

    // Main menu and dispatch: builds the menu tree (and the main menu), runs a menu code,
    // opens a form class by name (modal: shown and freed; else shown as an MDI child).
    std::function<void(bool MainMenuToo)> u4menuyap;
    std::function<void(const QString& Code)> u4fprg;
    std::function<void(const QString& FormClass, bool Modal)> u4FormAc;

    // Quick-new menu and shortcut buttons.
    std::function<void()> ppYeniDoldur;
    std::function<void()> KisayolKaydet;

    // The main window's timers and the "Ticket" button.
    std::function<void()> Timer1Timer;
    std::function<void()> Timer_UyariTimer;
    std::function<void()> timerUniConnTimer;
    std::function<void()> timerTicketTimer;
    std::function<void()> timerTicketFlashTimer;
    std::function<void()> TimerSaatTimer;
    std::function<void()> tbTicketClick;

    // The SMS composer: owner, card type, recipients.
    std::function<void(QWidget* Owner, const QString& KartTipi, const QStringList& Alicilar)> sendsmsAc;
    // Creates the serial-number picker that lives until the program ends.
    std::function<void()> Tftopluserino3;
};

Seams& seams();
// Puts every default back.
void resetSeams();

// The default login: the demo firm on the embedded engine as the administrator. The firm
// file (folders.h) is made when missing, with PARL, SERVIS, KULLAN, DONEM, PARL2 and the
// field dictionary of those tables from the definition file beside the program.
void demoLoginFrmAc(bool first);
// The default dispatcher: exit ("3501", "Çıkış"), "3306" screen settings, "3401" help;
// any other code ends in a silent abort.
void defaultU4fprg(const QString& Code);

} // namespace vx
