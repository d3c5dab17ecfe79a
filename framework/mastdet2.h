#pragma once
#include "framework/belgeformu.h"

namespace vx {

class DataGrid;

// The header/lines form with a plain data grid for the lines.
class Tfmastdet2 : public TfBelgeFormu {
    Q_OBJECT
public:
    explicit Tfmastdet2(QWidget* parent = nullptr);
    DataGrid* DBGrid2;
    // Keys of the line grid; true when the key was used.
    virtual bool DBGrid2KeyDown(QKeyEvent* e);

protected:
    void dSourceStateChange() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The header/lines form with a table-view line grid: Del deletes nothing, Ctrl+Del
// deletes the line without a question, Enter goes to the next editable column.
class Tfmastdet2i : public TfBelgeFormu {
    Q_OBJECT
public:
    explicit Tfmastdet2i(QWidget* parent = nullptr);
    DataGrid* cxGrid1;
    virtual bool cxGrid1DBTableView1KeyDown(QKeyEvent* e);
    virtual bool cxGrid1DBTableView1EditKeyDown(QKeyEvent* e);

protected:
    void dSourceStateChange() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace vx
