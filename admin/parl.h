#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QStatusBar;
class QTabWidget;
class QTableWidget;

namespace vx {

// The allowed values of a parameter: the parts of PARPAR between ";", trimmed.
QStringList parlSecenekler(const QString& parpar);
// The check of a parameter's value before it is saved, by kind and allowed values; the
// value is put in its stored form. Returns the refusal text, empty when accepted.
QString parlDegerKontrol(const QString& tip, const QStringList& secenekler, QString& deger);
// The parameters the program keeps in memory, read again: decimals, currencies (and the
// currency table), the telephone format.
void parlDegerleriOku();

// "Parametreler": one page per parameter group, values changed in place.
class Tfparl : public QDialog {
    Q_OBJECT
public:
    explicit Tfparl(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QStatusBar* StatusBar1;

    void FormShow();
    // The grid on the active page, or nothing.
    QTableWidget* gridbul() const;
    // Starts editing the current row of the active grid (Enter in browse mode).
    void duzenle();
    // Saves the row being edited through the checks; false when refused.
    bool kaydet();
    bool editing() const { return m_editRow >= 0; }
    // The editor of the row being edited (a combo box, a line edit or the colour button).
    QWidget* editor() const;
    // The colour chosen for the row being edited (the colour dialog's confirmation).
    void renkSec(int colorRef);

protected:
    void done(int r) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pageShown(int index);
    void rowChanged();
    void fillRow(QTableWidget* grid, int row);
    void stopEditing();
    bool m_shown = false;
    int m_editRow = -1;
    QString m_pendingColour;
};

} // namespace vx
