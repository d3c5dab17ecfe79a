#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace vx {

class Database;

// NOTNO of line i: three digits up to 999, then the plain number.
QString notSatirNo(int i);
// The memo's lines as the note stores them: an empty text has none, a final line break
// adds no empty line.
QStringList notSatirlari(const QString& text);
// The note of a code (in NOTYAZ) or of a code and system (in NOTYAZT), one line a row.
QStringList notOku(Database& db, const QString& YaziKodu, const QString& SisNo);
// Replaces the note by `lines` in one transaction: a failure leaves the old note whole.
void notKaydet(Database& db, const QString& YaziKodu, const QString& SisNo, const QStringList& lines);
// Prints the lines in FontName at 9 pt from (250, 250 + one line height), one line height
// apart, starting a new page when a line would pass the page's end (kept 250 from the
// bottom as from the top). Returns the number of pages; raises when the printer refuses.
int notYazdir(QPrinter& printer, const QString& FontName, const QStringList& lines);

class Tfu4not : public QDialog {
    Q_OBJECT
public:
    explicit Tfu4not(QWidget* parent = nullptr);

    QString Baslik, Soru, NotKodu, SisNo;

    QToolBar* ToolBar1;
    QToolButton* Button_Print;
    QToolButton* Button_OK;
    QToolButton* Button_Cancel;
    QLabel* Prompt;
    QPlainTextEdit* Memo1;
    QStatusBar* StatusBar1;

    void FormShow();
    void Button_OKClick();
    void Button_PrintClick();
    void Button_CancelClick();
    // "Satır %d : Sütun %d" of the caret.
    QString DurumMetni() const;
    void DurumGuncelle();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* m_status;
};

// Shows the note of NotKodu (and SisNo when not empty) for editing; nothing for an empty code.
void u4notAc(const QString& Caption, const QString& Prompt, const QString& NotKodu, const QString& SisNo);

} // namespace vx
