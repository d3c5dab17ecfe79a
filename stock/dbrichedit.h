#pragma once
#include "framework/dbcontrols.h"

#include <QTextEdit>

namespace vx {

// The description of a card: a long-text field shown with the formatting its RTF carries.
// A changed text is written back as plain text; an untouched one stays as it was stored.
class DBRichEdit : public QTextEdit, public DataAware {
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget* parent = nullptr);
    // The clipboard commands of the page, each a change of the field where it edits.
    void kes();
    void kopyala();
    void yapistir();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showField();
    bool m_showing = false;
};

} // namespace vx
