#pragma once
#include "core/dataset/dataset.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace vx {

class TDokYonet;

// "Mesaj": one message with its documents; replies to a received one, forwards any other.
class Tfmsgoku : public QWidget {
    Q_OBJECT
public:
    explicit Tfmsgoku(QWidget* parent = nullptr);
    ~Tfmsgoku() override;

    QToolButton *ToolButton3, *ToolButton4; // "&Cevap " or "İlet", "Çıkış"
    QLabel *lblKimden, *lblTarih, *lblKime;
    QPlainTextEdit* Memo1;
    QTabWidget* PageControl1;
    TDokYonet* DokYonet1;
    DataSet dokMaster; // BELGENO, MSGID: the message's document number

    bool Cevap = false;
    QString KimdenKno, Kimden, KimeKno, Kime, Mesaj;
    QDateTime Tarih;
    double BelgeNo = 0;
    QPointer<QWidget> Sahip;

    void MasterShow();
    void ToolButton3Click();
    void ToolButton4Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Opens the reader: reply flag (a received message), sender, recipient, text, date, the
// message window that opened it, the message's document number.
Tfmsgoku* msgokuAc(bool Cevap, const QString& KimdenKno, const QString& Kimden, const QString& KimeKno,
                   const QString& Kime, const QString& Mesaj, const QDateTime& Tarih, QWidget* Sahip, double BelgeNo);

// The one-row master of a message's document panel.
void messageDocumentMaster(DataSet& master, double belgeNo);

} // namespace vx
