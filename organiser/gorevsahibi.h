#pragma once

namespace vx {

// The forms that open tasks: each reloads its own list when the task form closes. The
// task form also tells them apart by these, for the new task's receiver and its number.

// The daily work centre: the task saved last, 0 when none.
class WorkdayTaskOwner {
public:
    virtual ~WorkdayTaskOwner() = default;
    virtual void gorevYeniKayit_refresh(double RefNo) = 0;
};

// A meeting: its things to be done (ISTAKIP.TREFNO).
class MeetingTaskOwner {
public:
    virtual ~MeetingTaskOwner() = default;
    virtual void yapilmasigerekenlerrefresh() = 0;
};

// A corrective or preventive action: its tasks (ISTAKIP.DOFREFNO).
class ActionTaskOwner {
public:
    virtual ~ActionTaskOwner() = default;
    virtual void gorevrefresh() = 0;
};

} // namespace vx
