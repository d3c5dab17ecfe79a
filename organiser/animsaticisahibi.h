#pragma once

namespace vx {

// The daily work centre as the reminder windows call it back: `uyari_refresh` reloads its
// list of today's reminders (a pop-up marked one read), `uyari_refresh_m` its reminder
// pages after the reminder entry card it opened has closed.
class WorkdayReminderOwner {
public:
    virtual ~WorkdayReminderOwner() = default;
    virtual void uyari_refresh() = 0;
    virtual void uyari_refresh_m() = 0;
};

// The ticket warning window: reloads its three lists.
class TicketReminderOwner {
public:
    virtual ~TicketReminderOwner() = default;
    virtual void ticket_refresh() = 0;
};

} // namespace vx
