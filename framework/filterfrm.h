#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

#include <optional>

namespace vx {

class Dialect;

// The operators of a condition row, in the order offered.
const QStringList& filtreOperatorleri();
// Yes when the operator may stand on a field of that type ("İÇİNDE" only on text).
bool filtreOperatorGecerli(const QString& op, QChar type);

// One term of the query screen's condition for a field of dictionary type `type` ("F"/"I"
// numbers, "D" dates, else text), without a leading " and"; empty when both values are
// blank. Values are SQL literals (quotes doubled), numbers with a point, dates the
// canonical date literal; "ARASINDA" on a date takes in the whole last day. `field` must be
// a field of the dictionary.
QString filtreTerimi(const Dialect& d, const QString& field, QChar type, const QString& op, const QString& v1,
                     const QString& v2);

// A saved query screen (.flt): the row limit, then one line per row "field;operator;value 1;value 2",
// the values escaped so that any text comes back as typed.
struct SavedFilter {
    int limit = 0;
    QList<QStringList> rows; // field, operator, value 1, value 2
};
QString savedFilterLine(const QStringList& row);
// The four parts of a row line (a bare ";" of an older file's first value kept in it); fewer for a short line.
QStringList savedFilterParts(const QString& line);
// Nothing when the limit line is no whole number.
std::optional<SavedFilter> readSavedFilter(const QByteArray& content);

// The query screen (" Sorgu Ekranı"): up to nine fields of DosyaAdi, each with an operator
// and one or two values, and the row limit; the choices may be kept as the user's default
// for the table (<SistemKlasoru>/<user><table>.flt). On OK FiltreSonuc holds the condition
// (without "where") and TopSonuc the row limit.
class TfmFilterFrm : public QDialog {
    Q_OBJECT
public:
    explicit TfmFilterFrm(QWidget* parent = nullptr);
    ~TfmFilterFrm() override;

    QString DosyaAdi;
    QString FiltreSonuc;
    QString TopSonuc;

    QWidget* ToolBar1;
    QToolButton* ToolButton3; // "Ta&mam"
    QToolButton* ToolButton4; // "     &Vazgeç     "
    QWidget* pnlMain;
    QWidget* pnlResim;
    QLabel* Image3;
    QWidget* Panel2; // the condition rows
    QWidget* Panel1; // the field list, hidden at first
    QListWidget* CheckListBox2; // captions, ticked for the fields with a row
    QListWidget* CheckListBox1; // field names, parallel to the captions (hidden)
    QPlainTextEdit* Memo1;      // the rows as text (hidden)
    QWidget* ToolBar2;
    QWidget* Panel3;
    QSpinBox* SpinEdit1;
    QPushButton* BitBtn3; // "&Saha Seç"
    QPushButton* BitBtn4; // "&Kaydet"

    // Fills the field list and loads the saved default; the opener runs it before showing.
    void FormShow();
    // After the tick of a field changed: at most nine, then the rows again in list order.
    void CheckListBox2ClickCheck(QListWidgetItem* item);
    void BitBtn3Click();
    void BitBtn4Click();
    void OprCBoxSelect(QComboBox* box);
    void ToolButton3Click();
    void ToolButton4Click();

    // The user's default file for the table; empty when the names cannot make a file name.
    QString filtreDosyasi() const;
    // The condition rows on screen, in order: field names.
    QStringList satirAlanlari() const;
    // A row's controls by field name (nullptr when the field has no row).
    QComboBox* operatorKutusu(const QString& field) const;
    QWidget* degerKutusu(const QString& field, int which) const; // 1 or 2
    // Ticks or unticks a field as a click would.
    void alanSec(const QString& field, bool on);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Row;
    struct FieldInfo {
        QString name, caption;
        QChar type; // 'N' number, 'D' date, 'V' text
        QString lookupTable, lookupKey, lookupFilter;
    };
    const FieldInfo* fieldInfo(const QString& name) const;
    void addRow(const FieldInfo& f, const QString& op, const QString& v1, const QString& v2);
    void clearRows();
    QStringList rowLines() const;
    QString valueText(const Row& r, int which) const;
    QString shownText(QWidget* w) const;
    void setShownText(QWidget* w, const QString& text) const;
    void togglePanel(bool show);

    QList<FieldInfo> m_fields;
    QList<Row*> m_rows;
    bool m_filling = false;
};

// The query screen as u4SorguEkrani shows it: the dialog for Table under Caption, shown as
// modal "TfmFilterFrm"; yes with the condition and the limit on OK.
bool filtreEkrani(const QString& Table, const QString& Caption, QString& Where, QString& Top);

} // namespace vx
