#pragma once
#include <QString>
#include <QStringList>

#include "core/seam.h"

class QWidget;

namespace vx {

// The default dispatcher: exit ("3501", "Çıkış"), "3306" screen settings, "3401" help;
// any other code ends in a silent abort.
void defaultU4fprg(const QString& Code);

// The routines the main window calls that other units provide, by their names. Each
// starts with a default that does nothing (u4fprg knows the main window's own codes; with
// no login nobody logs in and the program ends); registerFrameworkForms, registerAdminForms and
// registerAppForms install the real ones. resetSeams() (core/seam.h) restores the defaults.
struct Seams {
    // The login sequence; leaves KullaniciKodu blank when nobody logged in.
    Seam<void(bool first)> LoginFrmAc{"LoginFrmAc"};

    // Main menu and dispatch: builds the menu tree (and the main menu), runs a menu code,
    // opens a form class by name (modal: shown and freed; else shown as an MDI child).
    Seam<void(bool MainMenuToo)> u4menuyap{"u4menuyap"};
    Seam<void(const QString& Code)> u4fprg{"u4fprg", defaultU4fprg};
    // Whether a menu code opens something: entries whose form is not built yet show disabled.
    Seam<bool(const QString& Code)> menuCodeBuilt{"menuCodeBuilt", [](const QString&) { return true; }};
    Seam<void(const QString& FormClass, bool Modal)> u4FormAc{"u4FormAc"};

    // Quick-new menu, shortcut buttons and the menu tree window the login opens.
    Seam<void()> ppYeniDoldur{"ppYeniDoldur"};
    Seam<void()> KisayolKaydet{"KisayolKaydet"};
    Seam<void()> kisayolmenuAc{"kisayolmenuAc"};
    // The record history list (administration).
    Seam<void()> LogListAc{"LogListAc"};
    Seam<void()> treemenuAc{"treemenuAc"};

    // The main window's timers and the "Ticket" button.
    Seam<void()> Timer1Timer{"Timer1Timer"};
    Seam<void()> Timer_UyariTimer{"Timer_UyariTimer"};
    Seam<void()> timerUniConnTimer{"timerUniConnTimer"};
    Seam<void()> timerTicketTimer{"timerTicketTimer"};
    Seam<void()> timerTicketFlashTimer{"timerTicketFlashTimer"};
    Seam<void()> TimerSaatTimer{"TimerSaatTimer"};
    Seam<void()> tbTicketClick{"tbTicketClick"};
};

Seams& seams();

} // namespace vx
