#pragma once
#include "core/dataset/datalink.h"
#include "core/db/paramlist.h"

#include <QLineEdit>
#include <QPixmap>

#include <functional>

class QToolButton;

namespace vx {

class DataSet;
class DataSource;
class Field;

// A code edit with a "..." button inside its right edge; the button and F6 run the
// button's handler. Base of the two lookup edits.
class LookupEditBase : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString XlTable MEMBER XlTable)
    Q_PROPERTY(QString XlFilter MEMBER XlFilter)
    Q_PROPERTY(QString XlOrder MEMBER XlOrder)
    Q_PROPERTY(QString XlKey MEMBER XlKey)
public:
    explicit LookupEditBase(QWidget* parent = nullptr);

    QString XlTable;  // lookup table; "XCOLOR" (any case) = colour picker
    QString XlFilter; // condition on the lookup table, without "where"
    Params XlDegerler; // values of XlFilter's :NAME parameters (the others: the record's fields)
    QString XlOrder;
    QString XlKey;    // the field whose value the edit receives

    QToolButton* button() const { return m_button; }
    int ButtonWidth() const { return m_buttonWidth; }
    void setButtonWidth(int w);
    QString ButtonCaption() const;
    void setButtonCaption(const QString& c);
    void setButtonHint(const QString& h);
    void setButtonFlat(bool flat);
    void setButtonGlyph(const QPixmap& glyph);

    // The picture of the button by kind: the program carries no pictures of its own for the
    // kinds, so only gkCustom (a picture set through setButtonGlyph) shows one.
    enum GlyphKind { gkSearch, gkSave, gkFile, gkAdd, gkRemove, gkHome, gkOpen, gkCheck, gkEllipsis, gkMail, gkTime,
        gkDate, gkCustom, gkHelp, gkSilly, gkCancel };
    GlyphKind ButtonGlyphKind() const { return m_glyphKind; }
    void setButtonGlyphKind(GlyphKind k) { m_glyphKind = k; }
    enum Layout { boGlyphLeft, boGlyphRight };
    Layout ButtonLayout() const { return m_layout; }
    void setButtonLayout(Layout l);
    enum CursorKind { cuHandPoint, cuArrow };
    CursorKind ButtonCursor() const { return m_cursor; }
    void setButtonCursor(CursorKind c);

    // A colour dialog on `Colour` (COLORREF 0x00BBGGRR), dialog "RenkSec": the chosen
    // colour, or the given one when cancelled.
    int RenkSec(int Colour);
    // Shows the colour instead of the number: background and text in the colour.
    void renkGoster(int Colour);
    bool isColourEdit() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    // The lookup of XlTable from the edit's text; empty when cancelled.
    QString listeAc(DataSet* caller);
    // The button's click; F6 runs the same.
    virtual void buttonClicked() = 0;
    void placeButton();

    QToolButton* m_button;
    int m_buttonWidth = 20;
    GlyphKind m_glyphKind = gkCustom;
    Layout m_layout = boGlyphLeft;
    CursorKind m_cursor = cuArrow;
};

// The unbound code edit of query screens, report panels and entry forms.
class TaComboEdit : public LookupEditBase {
    Q_OBJECT
public:
    explicit TaComboEdit(QWidget* parent = nullptr);

    // The button's click: the lookup (the chosen code becomes the text) or the colour picker.
    void ListeButtonClick();
    // A form's own handler in place of ListeButtonClick; empty restores it.
    std::function<void()> OnButtonClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void buttonClicked() override;
};

// The data-aware code edit: bound to a field of the data source's dataset, it writes its
// text into the field when the record is saved and when the edit is left, and shows the
// field's value as the record moves or changes.
class TQDXDBComEdit5 : public LookupEditBase, private DataLink {
    Q_OBJECT
public:
    explicit TQDXDBComEdit5(QWidget* parent = nullptr);
    ~TQDXDBComEdit5() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    void setDataField(const QString& name);
    QString dataField() const { return m_fieldName; }
    DataSet* dataSet() const;
    Field* field() const;

    // What the screen builder wires: the button, the exit and the key-down handlers.
    std::function<void()> OnClickButton; // none by default: the button and F6 do nothing
    std::function<void()> OnExit;
    void wireLookup(); // OnClickButton = ListeButtonClick, OnExit = KodKontrolExit unless XCOLOR; the button shown
    // The lookup taken away: no button, F6 and leaving do nothing; wireLookup gives it back.
    void unwireLookup();
    bool lookupWired() const { return static_cast<bool>(OnClickButton); }

    // The lookup (the chosen code goes into the field) or the colour picker.
    void ListeButtonClick();
    // F6 runs OnClickButton; true when the key was taken.
    bool ListeKeyDown(int key);
    // The code check on leaving: a code missing from XlTable is offered as a new record.
    void KodKontrolExit();

    // Writes the text into the field when it differs (the dataset goes into Edit).
    void updateField();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void buttonClicked() override;

private:
    void dataEvent(DataSet& d, const DataChange& c) override;
    void showField();
    void storeValue(const QString& value);

    DataSource* m_source = nullptr;
    QString m_fieldName;
    bool m_writing = false;
    // The code last refused or handed to its new record's form: not asked about again until
    // the text is edited or the record moves (each later exit, another form taking the focus).
    QString m_sorulan;
    bool m_soruluyor = false; // the question or the form it opens is under way
};

} // namespace vx
