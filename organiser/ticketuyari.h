#pragma once
#include "framework/basefrm.h"
#include "framework/menutimers.h"
#include "organiser/animsaticisahibi.h"

#include <memory>

class QLabel;
class QToolButton;

namespace vx {

class SubList;

// "Ticket Uyarı": what waits for the user around complaints: the tickets escalated to him,
// those he escalated whose answer time has run out, and his complaint reminders that are due.
// The main window's "Ticket" button opens it and its timer reloads it.
class Tfticketuyari : public TfBaseForm, public TicketReminderOwner {
    Q_OBJECT
public:
    explicit Tfticketuyari(QWidget* parent = nullptr);
    ~Tfticketuyari() override;

    QToolButton *btnUyariAc, *btnCikis;
    std::unique_ptr<SubList> lstBana, lstBenim, lstUyari;

    void FormShow() override;
    // Reloads the three lists and sets the "Ticket" button's count to their sum.
    void ticket_refresh() override;
    int toplam() const { return m_toplam; }
    // Double click or Enter on a row of a list (0, 1, 2): the complaint of the row.
    void sikayetAcClick(int liste);
    void btnUyariAcClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_toplam = 0;
};

// The statement of a list as the window reads it: the columns of its list layout (all of the
// table's when the layout has none) with the keys the window opens by, under the list's condition.
QString ticketListeSql(Database& db, const TicketListQuery& q, const QString& layout);

// The window in the class registry, and the main window's ticket timer reloading it.
void declareTicketuyari();

} // namespace vx
