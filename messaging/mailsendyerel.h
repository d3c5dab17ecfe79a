#pragma once
#include "messaging/smtpgonder.h"
#include "messaging/yerelposta.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vx {

// The composition the local-store route keeps between its calls: one at a time, a new
// call replaces it.
struct YerelGonderim {
    double TEKLIFNO = 0, PAZPRJMNO = 0, SIPNO = 0;
    QStringList kodlar, adresler;
    QString aktivite;
    bool gonderildi = false;
    QString taslak; // the message's id in the drafts
    MailIcerik icerik;
};

// The message window of the local store, standing in for the mail program's own: the
// prepared message with its recipients, subject, body and attachments, and "Gönder".
class TfYerelMesaj : public QWidget {
    Q_OBJECT
public:
    explicit TfYerelMesaj(QWidget* parent = nullptr);
    ~TfYerelMesaj() override;

    QLineEdit *edtKime, *edtGizli, *edtKonu;
    QPlainTextEdit* memoGovde;
    QListWidget* lstEkler;
    QPushButton* btnGonder;
    std::unique_ptr<YerelPosta> posta;

    void goster();
    void btnGonderClick();
    // Pressing "Gönder": recipient groups, the further groups sent at once, the activities.
    void OutlookGonder();
    // The message itself went to the outbox: flushed 3 s later.
    void OutlookGonderildi();
    // The window shut down: an unsent message leaves no draft.
    void OutlookKapandi();

signals:
    void bosaltildi(int gonderilen);

protected:
    void closeEvent(QCloseEvent* e) override;
};

YerelGonderim& yerelGonderim();

// mailsendAc's route when MAILYONTEM is "Outlook": the message goes into the local store's
// drafts and its window opens (nothing, when the activity question is declined or the mail
// is sent at once).
TfYerelMesaj* mailsendYerelAc(const QStringList& Kodlar, const QStringList& Adresler, const QString& Konu,
                              const QString& Govde, const QString& AktiviteKodu, double TEKLIFNO, double PAZPRJMNO,
                              double SIPNO, const QString& HtmlDosya, const QString& EkDosya, bool HemenGonder);

} // namespace vx
