#pragma once
#include "framework/dbcontrols.h"

#include <QTextEdit>

namespace vx {

// A long text field in a text editor. Rich, the field holds RTF: it is read with readRtf
// and written back with writeRtf when the user changed it. Plain (memo mode), the field
// holds the text itself.
class DBRichEdit : public QTextEdit, public DataAware {
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget* parent = nullptr);

    bool PlainText() const { return m_plain; }
    void setPlainTextMode(bool plain);
    // A file's text in place of the editor's: RTF, HTML and text keep their formatting in
    // rich mode; in plain mode the file shows as it is. Raises when it cannot be read.
    void LoadFromFile(const QString& path);
    // Writes a change into the field now.
    void updateRecord() { m_link.updateRecord(); }
    // What the field gets for the editor's text.
    QString fieldText() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showField();
    bool m_plain = false;
    bool m_showing = false;
};

} // namespace vx
