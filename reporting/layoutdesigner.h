#pragma once
// What the layout designers and the design list share: the record toolbar that follows the
// header's state, and grids of fixed columns.
#include "core/u4liste.h"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <tuple>

class QBoxLayout;
class QToolButton;

namespace vx {

class DataSet;

class LayoutDesigner : public QDialog {
    Q_OBJECT
public:
    // "Ye&ni Kayıt", "İp&tal", "Dü&zelt", "&Kaydet", "&Vazgeç" and, at the right, "Çıkış".
    QToolButton *btnyeni = nullptr, *btniptal = nullptr, *btnedit = nullptr, *btnpost = nullptr,
                *btncancel = nullptr, *btnCikis = nullptr;

protected:
    explicit LayoutDesigner(QWidget* parent);

    // A text button into the layout, its click through the guard.
    QToolButton* addButton(QBoxLayout* into, const char* name, const char* caption, std::function<void()> onClick);
    // The record buttons with their handlers, then `extra` (further buttons), then "Çıkış",
    // which closes the window.
    void addRecordBar(QBoxLayout* into, std::function<void()> yeni, std::function<void()> iptal,
                      std::function<void()> duzelt, std::function<void()> kaydet, std::function<void()> vazgec,
                      const std::function<void(QBoxLayout*)>& extra = {});
    // "&Kaydet" and "&Vazgeç" while the header edits, "Dü&zelt" while not.
    void headerStates(const DataSet& header);
    // "Satır iptal edecek misiniz?"; yes deletes the current row, when there is one.
    static void satirIptal(DataSet* rows);
};

bool isEditing(const DataSet& d);
// Grid columns of (field, caption, width).
GridDef fixedColumns(std::initializer_list<std::tuple<const char*, const char*, int>> columns);

} // namespace vx
