#pragma once
#include "core/dataset/dataset.h"

#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class Field;
class TaComboEdit;

// The preview of an HTML body: it runs no script and reads only local files of the body's
// own folder; nothing is fetched from the network.
class MailOnizleme : public QTextBrowser {
    Q_OBJECT
public:
    explicit MailOnizleme(QWidget* parent = nullptr);
    // Shows the file; its pictures are looked for in its folder only.
    void dosyaGoster(const QString& path);
    void bosalt();
    QString dosya() const { return m_dosya; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString m_dosya, m_klasor;
};

// "Yeni ileti": the program's own composer. The mail goes into the sender account's outbox
// and the mail task sends it.
class Tfmailsend : public QWidget {
    Q_OBJECT
public:
    explicit Tfmailsend(QWidget* parent = nullptr);
    ~Tfmailsend() override;

    DataSet tmpRecipient; // MUSKOD, RECIPIENTNAME, EMAIL, KARTTIP
    QTabWidget* PageControl1;
    QWidget *tsMessage, *tsRecipients;
    TaComboEdit *edtFrom, *edtTo, *edtCC, *edtBCC, *edtAktivite, *edtBelge;
    QLineEdit *edtSubject, *edtSendDoc, *edtSablon;
    QPushButton *btnSendDoc, *btnSablon, *btnIncele, *btnAttachment, *sbSil, *sbKartEkle, *sbPersEkle;
    QListWidget* lvFiles;
    QCheckBox *chkOneByOne, *chkReturnReciept;
    QComboBox* cboPriority;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memoydk; // the template as loaded
    MailOnizleme* WebBrowser1;
    DataGrid* DBGrid1;
    QToolButton *tbGonder, *btnCikis;

    // Handed over by the opener.
    QWidget* Sahip = nullptr;
    double TEKLIFNO = 0, PAZPRJMNO = 0, SIPNO = 0;
    QString KartTip;
    bool HemenGonder = false;
    // The file whose text is the body; empty: the text of Memo1.
    QString HtmlGovde;

    void MasterShow();
    void FormShow();
    // Answers whether the mail was stored.
    bool tbGonderClick();
    void btnCikisClick();
    // Esc closes. Del removes the chosen attachments. The body-source edits take Backspace and
    // "." (they empty the edit) and swallow other keys; they offer no context menu.
    bool FormKeyDown(QKeyEvent* e);
    bool lvFilesKeyDown(QKeyEvent* e);
    void lvFilesDblClick();
    bool edtSendDocKeyPress(QLineEdit* edit, QKeyEvent* e);
    bool edtBelgeKeyPress(QKeyEvent* e);
    void edtFromButtonClick();
    void btnAttachmentClick();
    void Sil1Click();
    void Ac1Click();
    void sbSilClick();
    void sbKartEkleClick();
    void sbPersEkleClick();
    void edtSendDocAfterDialog(const QString& Dosya);
    void edtSablonAfterDialog(const QString& Dosya);
    void DocAfterDialog(const QString& Dosya, const QString& Tur);
    void edtBelgeButtonClick();
    void edtSendDocChange();
    void edtBelgeChange();
    void edtSablonChange();
    void btnInceleClick();
    // The template filled for the recipient row's account, shown and made the body.
    void mailmerge();
    bool MailKaydet();

    // The template's text with the account's values (HTML-escaped) in its «column» fields.
    QString birlestir(const QString& sablon, const QString& kodu);
    QString sablonYolu() const { return m_sablon; }
    QString onizlemeDosyasi() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void govdeGoster(const QString& path);
    void metneDon();
    QString baslangic() const; // the current recipient's code, where a lookup starts
    bool m_bos = false; // the guard: off while a body source sets the other edits
    QString m_sablon, m_birlesimAlanlari = QStringLiteral("*");
};

extern Tfmailsend* fmailsend;

// mailsendAc: with MAILYONTEM "Vorta BYS" the composer (answered), "Outlook" the local
// store's message window, any other value nothing.
Tfmailsend* mailsendAc(const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Adresler,
                       const QString& GonderenHesap, const QString& Konu, const QString& KartTipi, const QString& Govde,
                       const QString& AktiviteKodu, Field* GovdeAlani, double TEKLIFNO, double PAZPRJMNO, double SIPNO,
                       QWidget* Sahip, const QString& HtmlDosya, const QString& EkDosya, bool HemenGonder);

// The pictures an HTML body names with a relative src that lie inside its folder: the src as
// written and the file found. Absolute paths, addresses and names that climb out are left.
struct GovdeResmi {
    QString src, dosya;
};
QList<GovdeResmi> govdeResimleri(const QString& html, const QString& klasor);

} // namespace vx
