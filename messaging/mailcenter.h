#pragma once
#include "core/dataset/dataset.h"
#include "core/seam.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace vx {

class DataGrid;
class MailOnizleme;
class TableDataSet;
class YerelPosta;

// The controls a mail is shown in: the centre's reading pane or a viewer window.
struct MailGosterim {
    QLineEdit *edtFrom = nullptr, *edtTo = nullptr, *edtCC = nullptr, *edtBCC = nullptr, *edtSubject = nullptr;
    QLabel *lblCC = nullptr, *lblBCC = nullptr, *lblSubject = nullptr;
    QWidget* pnlHeader = nullptr;
    QWidget* pnlAttach = nullptr;
    QTreeWidget* lstAttach = nullptr; // "File Name", "Content Type"
    MailOnizleme* browser = nullptr;
};
// Builds the reading pane into `parent`: the header rows, the body and "Ekler" with "Ekleri Kaydet".
QWidget* mailGosterimKur(QWidget* parent, MailGosterim& g, QToolButton*& btnSaveAttach);

class TfMailCenter;

// "E-Posta Görüntüleme": one mail in a window of its own.
class Tfmailview : public QWidget {
    Q_OBJECT
public:
    explicit Tfmailview(QWidget* parent = nullptr);
    QPointer<TfMailCenter> Merkez;
    MailGosterim g;
    QToolButton *btnCikis, *btnSaveAttach;
    // The mail of the centre's list it shows (its MAILID, or its store id in Outlook mode).
    QVariant MailNo;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// "Mail": the user's mail client over the mail store ("Vorta BYS") or the local store that
// stands in for Outlook ("Outlook").
class TfMailCenter : public QWidget {
    Q_OBJECT
public:
    explicit TfMailCenter(QWidget* parent = nullptr);
    ~TfMailCenter() override;

    // id, parent, name, imageindex, selectedindex, mailfolderid, mailaccount, specialfolder, entryid, storeid
    DataSet dbtreedata;
    QTreeWidget* dbtree;
    DataGrid* gridHeaders;
    MailGosterim g;
    QTimer* tmrRead;
    QToolButton *tbGonderAl, *tbTumunuSec, *tbSil, *tbYeni, *tbOutlook, *tbCikis, *btnSaveAttach;
    QAction *menuOkundu, *menuOkunmadi, *menuMsgKaydet, *AktiviteKaydet1, *ServiAveBelgeOlarakKaydet1, *siparisac,
        *menuKlasorEkle, *menuKlasorSil;
    QMenu *pmList, *pmTree;

    // The header list of the selected folder (MAILID, MAILMSGID, SUBJECT, WASREAD, ...).
    DataSet& tmpMail();
    QString Mod;       // MAILYONTEM as read at the start
    int ReadTime = 0;  // MAILREADTIME, seconds
    bool AutoCheck = false;

    void mastershow();
    void dbtreedata_create(int secilecek);
    void KlasorDalEkle(const QString& hesap, double ustKlasor, int ustDugum);
    void dbtreedata_KayitEkleDuzenle(int id, int parent, const QString& name, int image, int selImage,
                                     const QString& account, double folder, const QString& special,
                                     const QString& entryid, const QString& storeid);
    // The caption of (account, folder) with its unread count.
    void dugumYenile(const QString& account, double folder);
    void dbtreeChange();
    void uyari_refresh_m();
    void mail_refresh();
    void gridHeadersDBTableView1DblClick();
    void u4OkunduDegistir(const QString& deger, bool tumSecili);
    // Moves the selected mail to the folder (-5 deletes); Shift or the trash itself deletes for good.
    void u4MailTasi(const QString& entryid, const QString& storeid, double hedef, bool shift = false);
    void u4KlasorveIcerikSil(double folder);
    void u4SaveAttach(const QString& ad);
    void KlasorEkle();
    void KlasorSil();
    void SecilenleriSil();
    // The drop of the selected rows on a node; false when the node refuses it.
    bool dugumeBirak(int id);
    bool birakilabilir(int id) const;
    void MailGoster(MailGosterim& hedef, bool okumaZamanlayici);
    void okumaZamaniDoldu();

    // Filing the current mail of the Outlook mode.
    void menuMsgKaydetClick();
    void AktiviteKaydet1Click();
    void ServiAveBelgeOlarakKaydet1Click();
    void siparisacClick();
    void email2kod(const QString& adres, QString& kod);
    void OutlookKlasorEkle(int ustDugum);

    // A row of the list selected or not (besides the current one).
    void satirSec(int row, bool on);
    // The selected node's fields; -1 when none.
    int seciliId() const;
    QVariant dugum(int id, const QString& alan) const;
    bool outlook() const { return Mod == QLatin1String("Outlook"); }
    YerelPosta* posta() const { return m_posta.get(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Dosyalama;
    bool dosyala(const QStringList& altKlasorler, bool kodGerekli, Dosyalama& d);
    void treeItemsBuild();
    void bosGoster(MailGosterim& hedef);
    QStringList seciliMailler();
    std::unique_ptr<TableDataSet> m_ownMail;
    DataSet m_outlookMail;
    std::unique_ptr<YerelPosta> m_posta;
    QHash<int, QTreeWidgetItem*> m_items;
    QHash<int, QString> m_adlar; // node captions without their counts
    QAction *m_outlookAyrac = nullptr, *m_listeAyrac = nullptr;
    QToolBar* m_bar = nullptr;
    QPoint m_suruklemeBasi;
    bool m_listeSuspended = false;
    bool m_sayilarTaze = false;
    bool m_changeSuspended = false;
    bool m_ilkGosterim = true;
    int m_nextId = 1000;
};

extern TfMailCenter* fMailCenter;

// The save dialog of an attachment: the chosen file for the proposed name, empty when cancelled.
Seam<QString(QWidget* Owner, const QString& Oneri)>& ekKaydetDiyalogSeam();

// The one "Mail" window: the open one, else a new one started.
TfMailCenter* MailCenterAc();

} // namespace vx
