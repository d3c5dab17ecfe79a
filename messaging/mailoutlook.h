#pragma once
#include "core/dataset/dataset.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QToolButton;

namespace vx {

class Database;
class DataGrid;
class TfMailCenter;
class YerelPosta;

// The account code of a sender: the exact address on a card or contact first, then the first
// card (and, with Yetkililer, contact) whose EMAIL or EMAIL2 holds the address's domain.
QString epostaHesapKodu(Database& db, const QString& Adres, bool Yetkililer);

// Where a filed mail goes: DOCPATH and the sub-folders (made when missing), and the name
// from the title's first 40 characters made safe, the session date, the number and ".eml".
// A name that exists gets " (2)", " (3)" ... before its extension.
struct PostaDosyasi {
    QString klasor, ad, yol;
};
PostaDosyasi postaDosyasiHazirla(const QString& Baslik, const QString& No, const QStringList& AltKlasorler);

// The connection to the local mail store that stands in for Outlook's automation server.
class TOutlookConnect : public QObject {
    Q_OBJECT
public:
    explicit TOutlookConnect(QObject* parent = nullptr);
    ~TOutlookConnect() override;

    QString OLEObject = QStringLiteral("Outlook.Application");
    QString OLENameSpace = QStringLiteral("MAPI");
    std::function<void(QObject*)> OnConnect, OnDisConnect;

    bool Connected() const { return m_posta != nullptr; }
    // On: opens the store ("Outlook registration failed" when it cannot be opened).
    void SetConnected(bool value);
    // The inbox; "No connection to outlook" when not connected.
    YerelPosta& GetInbox();

private:
    std::unique_ptr<YerelPosta> m_posta;
};

// "Outlook Mail": the inbox of the local store, each mail with the account its sender's
// domain proposes, filed as a document of that account.
class Tfmailoutlook : public QWidget {
    Q_OBJECT
public:
    explicit Tfmailoutlook(QWidget* parent = nullptr);
    ~Tfmailoutlook() override;

    // MAILNO, SIL, KODU, KONU, KIMDEN, TARIH, BOYUT and the store's id of the mail (MAILKEY).
    DataSet tmpHeaders;
    DataGrid* DBGrid1;
    QToolButton *btnYenile, *btnCikis;
    QString CariKod;
    QPointer<TfMailCenter> Merkez;
    std::unique_ptr<TOutlookConnect> OutlookConnect1;

    void MasterShow();
    void Outlook_Refresh();
    QString AdresKodu(const QString& Adres);
    void mailkaydetClick();
    void mailAc();

protected:
    void closeEvent(QCloseEvent* e) override;
};

void mailoutlookAc(const QString& CariKod, TfMailCenter* Merkez);

} // namespace vx
