#pragma once
#include "core/dataset/dataset.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vx {

class TDokYonet;

// "Yeni mesaj": a text to the ticked users, with documents and, on request, an SMS and an
// e-mail copy to their personnel records.
class Tfmsgyaz : public QWidget {
    Q_OBJECT
public:
    explicit Tfmsgyaz(QWidget* parent = nullptr);
    ~Tfmsgyaz() override;

    QToolButton *ToolButton3, *ToolButton4; // "Gönder", "Çıkış"
    QPushButton *BitBtn1, *BitBtn4, *BitBtn5; // "&Gönder", "Tümünü Seç", "Tümünü Kaldır"
    QListWidget* CheckListBox1; // user names
    QStringList Kodlar;         // their codes, parallel
    QListWidget* CheckListBox2; // "Sms", "e-Posta"
    QPlainTextEdit* Memo1;
    QTabWidget* PageControl1;
    TDokYonet* DokYonet1;
    DataSet dokMaster;
    double BelgeNo = 0;
    QPointer<QWidget> Sahip;

    void MasterShow();
    void ToolButton3Click();
    void BitBtn1Click() { ToolButton3Click(); }
    void BitBtn4Click() { Sec(true); }
    void BitBtn5Click() { Sec(false); }
    void Sec(bool on);
    void ToolButton4Click();
    // Ticks the user of that code when listed.
    void tickUser(const QString& kno);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString attachment();
};

// Opens the composer with the listed users ticked and the text; the owner, when it is the
// message window, is refreshed after sending.
Tfmsgyaz* msgyazAc(const QStringList& Kodlar, const QString& Mesaj, QWidget* Sahip);

} // namespace vx
