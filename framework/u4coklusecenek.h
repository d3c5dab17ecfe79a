#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;

namespace vx {

// Yes when the program's first argument is "/ADMIN" (trimmed, any case) or the process
// status names a tracer (a TracerPid other than 0).
bool parametreUyarisiAcik(const QStringList& arguments, const QString& processStatus);
// The same for this process (its arguments and /proc/self/status).
bool parametreUyarisiAcik();

class Tfu4CokluSecenek : public QDialog {
    Q_OBJECT
public:
    explicit Tfu4CokluSecenek(QWidget* owner = nullptr);

    QWidget* Sahip = nullptr;
    QString Secilen;
    QList<QPushButton*> Dugmeler;

    // A button below the last one, centred on the dialog's width.
    QPushButton* DugmeEkle(const QString& Caption, const QString& Key, int ImageIndex, int ButtonWidth);
    void FormShow();
    void BtnMouseMove(QPushButton* Btn);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// The key of the choice the user picks, or empty when cancelled. A single choice is
// answered at once; arrays of different lengths answer empty.
void u4CokluSecenekAc(QWidget* Owner, const QString& Caption, const QStringList& Captions, const QStringList& Keys,
                      const QList<int>& ImageIndexes, int ButtonWidth, int FormWidth, QString& Result);

} // namespace vx
