#pragma once
#include "core/dataset/datalink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QVariant>

#include <functional>

class QToolButton;

namespace vx {

class DataSet;
class DataSource;
class Field;

// --- Formats ----------------------------------------------------------------------

// ",0." followed by n zeros (",0" for none): thousands point, decimal comma.
QString numberPattern(int decimals);
// The decimals of a calculator edit bound to the field: quantity, currency-rate or amount.
int fieldDecimals(const QString& fieldName);

// --- The field link ---------------------------------------------------------------

// A control's tie to one field of a data source's dataset. It shows the field's value
// when the record moves or changes (OnDataChange), and writes the control's value
// (OnUpdateData) into the field when the record is saved or left, and when the control
// loses the focus. A value the field refuses (not a number, a validate or change
// handler raising) puts the field's value back into the control, which keeps the focus.
class FieldLink : public DataLink {
public:
    explicit FieldLink(QWidget* control);
    ~FieldLink() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const; // null once the source has gone
    void setFieldName(const QString& name);
    QString fieldName() const { return m_fieldName; }
    DataSet* dataSet() const;
    // Null while the set is closed or lacks the field.
    Field* field() const;

    bool ReadOnly = false;
    // Bound, not read-only, the field writable and the set active.
    bool canModify() const;
    // Before the user changes the control: the set goes into Edit when AutoEdit allows.
    // False: the change must be refused.
    bool edit();
    // The user changed the control's value (not heard while the field is being shown).
    void modified()
    {
        if (!m_showing) m_modified = true;
    }
    bool isModified() const { return m_modified; }
    // Shows the field's value again and forgets the change.
    void reset();
    // Writes the control's value when it was changed. Raises what the field raised.
    void updateRecord();

    std::function<void()> OnDataChange;      // show the field (or nothing)
    std::function<QVariant()> OnUpdateData;  // the value to write

private:
    void dataEvent(DataSet& d, const DataChange& c) override;

    QWidget* m_control;
    DataSource* m_source = nullptr;
    QString m_fieldName;
    bool m_modified = false;
    bool m_showing = false;
};

// What every data-aware control offers; the control owns its link.
class DataAware {
public:
    FieldLink& link() { return m_link; }
    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    Field* field() const { return m_link.field(); }

protected:
    explicit DataAware(QWidget* self) : m_link(self) {}
    ~DataAware() = default;
    // Focus left: write, the refusal shown by the handler boundary.
    void leave();
    // Before a change by the user: the set into Edit, a refusal shown; false: refuse the change.
    bool tryEdit();
    FieldLink m_link;
};

// --- Controls ---------------------------------------------------------------------

// TDBEdit: the field's text; a password edit shows every character as "*".
class DBEdit : public QLineEdit, public DataAware {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void setReadOnly(bool on);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    // The text shown for the field; a subclass may format it.
    virtual QString fieldText() const;
    virtual QVariant editValue() const;
    bool beginChange();

private:
    void showField();
};

// TcxDBHyperLinkEdit: a mail ("EEE") or web ("WWW") address; Ctrl+click or a double
// click opens it, without a link prefix added to the stored text.
class DBHyperLinkEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBHyperLinkEdit(const QString& linkKind, QWidget* parent = nullptr);
    QString linkKind() const { return m_kind; }
    // mailto: for a mail address, http:// when a web address has no scheme.
    QUrl url() const;
    void openLink();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QString m_kind;
};

// TaDBDateEdit: dd.MM.yyyy; F6 and the button open the calendar; read-only hides the button.
class DBDateEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    void setReadOnly(bool on);
    QToolButton* button() const { return m_button; }
    void openCalendar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    QString fieldText() const override;
    QVariant editValue() const override;

private:
    QToolButton* m_button;
};

// TaDBCalcEdit: right aligned, a fixed number of decimals shown also while editing
// (",0.00"), zero shown as a number; F6 opens the calculator.
class DBNumberEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBNumberEdit(QWidget* parent = nullptr);
    int decimals() const { return m_decimals; }
    void setDecimals(int n);
    void openCalculator();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    QString fieldText() const override;
    QVariant editValue() const override;

private:
    int m_decimals = 2;
};

// TcxDBTimeEdit: hours and minutes. A date field keeps its day (day 0 when it has none),
// a text field stores "HH:mm".
class DBTimeEdit : public QTimeEdit, public DataAware {
    Q_OBJECT
public:
    explicit DBTimeEdit(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

// TDBCheckBox: the field holds ValueChecked or ValueUnchecked.
class DBCheckBox : public QCheckBox, public DataAware {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    QString ValueChecked = QStringLiteral("E");
    QString ValueUnchecked = QStringLiteral("H");
    void setReadOnly(bool on) { m_link.ReadOnly = on; }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void nextCheckState() override;
};

// TaDBComboBox: Items shown, Values stored (the item text when there are no values).
class DBComboBox : public QComboBox, public DataAware {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void setItems(const QStringList& items, const QStringList& values);
    QStringList values() const { return m_values; }
    void setReadOnly(bool on) { m_link.ReadOnly = on; }
    bool isReadOnly() const { return m_link.ReadOnly; }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    QString valueAt(int i) const;
    void showField();
    QStringList m_values;
};

// TDBMemo: several lines; at most the field's size when it has one.
class DBMemo : public QPlainTextEdit, public DataAware {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    int maxLength() const { return m_maxLength; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showField();
    int m_maxLength = 0;
    bool m_showing = false;
};

// TDBText: the field's text, never edited.
class DBText : public QLabel, public DataAware {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
};

// TDBImage: the picture stored in the field, centred; Ctrl+V pastes one, Del clears it.
class DBImage : public QLabel, public DataAware {
    Q_OBJECT
public:
    explicit DBImage(QWidget* parent = nullptr);
    void setReadOnly(bool on) { m_link.ReadOnly = on; }
    // Stores the picture (PNG) in the field; a null image clears it.
    void setPicture(const QImage& image);
    QImage picture() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showField();
    QImage m_image;
};

// TcxDBTrackBar: 0 to 8 with a numbered tick at every step.
class DBTrackBar : public QSlider, public DataAware {
    Q_OBJECT
public:
    explicit DBTrackBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

} // namespace vx
