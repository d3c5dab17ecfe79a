/*
 * Builds a mail from the caller's texts, stores it as a draft in a local mail store and either
 * sends it at once or lets the user finish it in a small window. One static composition record is
 * shared by the entry function and the window, which finds its recipients, draft id and activity
 * data there. On a send from the window, the edits are written into the draft first, long
 * recipient lists are split into groups and the activities are filed; only then does the draft
 * move to the outbox, which is flushed a few seconds later. Closing the window without sending
 * deletes the draft.
 */
#include "messaging/mailsendyerel.h"

#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4dosya.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "messaging/mailhesap.h"
#include "messaging/mailtask.h"
#include "messaging/smtpgonder.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocumentFragment>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace vx {

YerelGonderim& yerelGonderim()
{
    // Created on the first call and alive until the program ends. Callers must hold it by
    // reference: changes to a copy would not reach the other steps of the send.
    static YerelGonderim g;
    return g;
}

namespace {

// All or nothing: one invalid entry warns the user and abandons the whole operation, so a caller
// never gets a list with the bad addresses left out.
QStringList adresListesi(const QString& text)
{
    QString hatali;
    QStringList out;
    for (const MailAdresi& a : mailAdresleri(text, &hatali)) out << a.metin();
    if (!hatali.isEmpty()) {
        u4Uyari(gecersizAdresMesaji(hatali));
        throw SilentAbort();
    }
    return out;
}

// A whole number parameter; anything else stops with the conversion error.
int tamSayi(const QString& kod)
{
    const QString v = u4ParamOku(kod).trimmed();
    // A blank parameter counts as 0, so callers can treat unset and 0 alike. " 12 " gives 12,
    // while "12,5" throws.
    if (v.isEmpty()) return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok) throw std::runtime_error(QStringLiteral("'%1' geçerli bir tam sayı değil").arg(v).toStdString());
    return n;
}

// The first mail account of the session's user. It throws when there is none, so callers can use
// the result unchecked.
MailHesap ilkHesap()
{
    MailHesap h;
    if (!mailIlkHesap(dbDeri().connection(), session().KullaniciKodu, h))
        throw std::runtime_error(QStringLiteral("E-Posta hesabı tanımlı değil").toStdString());
    return h;
}

// The signature of GenelKlasor (".html" before ".htm"), its pictures found in that folder.
QString imza()
{
    const QDir genel(session().GenelKlasor);
    QString path = genel.filePath(QStringLiteral("signature.html"));
    if (!QFileInfo::exists(path)) path = genel.filePath(QStringLiteral("signature.htm"));
    QFile f(path);
    // An empty result means no signature, whether the file is absent, unreadable or empty.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Turns the content into the raw message that the store keeps. Any non-zero code from mailOlustur
// throws, so a half-built message never reaches the drafts or the outbox.
QByteArray olustur(const MailIcerik& m)
{
    QByteArray raw;
    if (mailOlustur(m, raw) != 0) throw std::runtime_error(QStringLiteral("Mesaj hazırlanamadı").toStdString());
    return raw;
}

} // namespace

TfYerelMesaj::TfYerelMesaj(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fYerelMesaj"));
    setWindowTitle(QStringLiteral("Mesaj"));
    // Closing destroys the window and, with it, the store object it owns. That is why a send hides
    // the window first and closes it only after the flush.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    btnGonder = new QPushButton(QStringLiteral("Gönder"), this);
    btnGonder->setObjectName(QStringLiteral("btnGonder"));
    auto* form = new QFormLayout;
    edtKime = new QLineEdit(this);
    edtGizli = new QLineEdit(this);
    edtKonu = new QLineEdit(this);
    form->addRow(QStringLiteral("Kime:"), edtKime);
    form->addRow(QStringLiteral("Gizli:"), edtGizli);
    form->addRow(QStringLiteral("Konu:"), edtKonu);
    memoGovde = new QPlainTextEdit(this);
    lstEkler = new QListWidget(this);
    lstEkler->setMaximumHeight(60);
    auto* ust = new QHBoxLayout;
    ust->addWidget(btnGonder);
    ust->addStretch(1);
    lay->addLayout(ust);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("Ekler:"), this));
    lay->addWidget(lstEkler);
    lay->addWidget(memoGovde, 1);
    connect(btnGonder, &QPushButton::clicked, this, vx::guarded([this] { btnGonderClick(); }));
    resize(640, 480);
}

TfYerelMesaj::~TfYerelMesaj() = default;

// Fills the window from the shared composition, which must be complete by then. The address lists
// are joined with "; " and parsed back into lists on sending.
void TfYerelMesaj::goster()
{
    const YerelGonderim& g = yerelGonderim();
    edtKime->setText(g.icerik.kime.join(QStringLiteral("; ")));
    edtGizli->setText(g.icerik.gizli.join(QStringLiteral("; ")));
    edtKonu->setText(g.icerik.konu);
    setWindowTitle(g.icerik.konu.trimmed().isEmpty() ? QStringLiteral("Mesaj") : g.icerik.konu + QStringLiteral(" - Mesaj"));
    memoGovde->setPlainText(g.icerik.html.isEmpty() ? g.icerik.govde
                                                     : QTextDocumentFragment::fromHtml(g.icerik.html).toPlainText());
    // An HTML body is shown only as its plain text and is sent from the stored HTML, so typing
    // here would have no effect on the mail. Only a plain body can be edited.
    memoGovde->setReadOnly(!g.icerik.html.isEmpty());
    lstEkler->clear();
    // The list shows bare file names; the full paths stay in the composition, which is what the
    // message is built from.
    for (const QString& e : g.icerik.ekler) lstEkler->addItem(QFileInfo(e).fileName());
}

// The order matters: OutlookGonder saves the edits into the draft and may throw on a bad address
// or parameter, in which case the draft stays put and the window stays open.
void TfYerelMesaj::btnGonderClick()
{
    OutlookGonder();
    // What the window holds goes out as the first group.
    YerelGonderim& g = yerelGonderim();
    g.taslak = posta->gonder(YerelPosta::Tur::Taslak, g.taslak);
    // The window goes as the mail program's does; it closes once the outbox is flushed.
    hide();
    OutlookGonderildi();
}

void TfYerelMesaj::OutlookGonder()
{
    YerelGonderim& g = yerelGonderim();
    // A recipient that is no address stops the mail before anything is kept.
    const QStringList kime = adresListesi(edtKime->text()), gizli = adresListesi(edtGizli->text());
    const int grupParam = tamSayi(QStringLiteral("MAILRECIPCNT"));
    const int bekle = tamSayi(QStringLiteral("MAILDELAY"));
    // Set only after the addresses and both numbers have been accepted. From here on, closing the
    // window no longer deletes the draft; after an earlier failure it still does.
    g.gonderildi = true;
    // Unset or 0 means groups of 10. A negative value passes through and switches grouping off,
    // leaving everyone in one message.
    const int grup = grupParam == 0 ? 10 : grupParam;

    // The window's edits are saved into the message.
    g.icerik.kime = kime;
    g.icerik.gizli = gizli;
    g.icerik.konu = edtKonu->text();
    if (g.icerik.html.isEmpty()) g.icerik.govde = memoGovde->toPlainText();
    // The id returned by the store replaces the held one, since later steps find the draft by it.
    g.taslak = posta->degistir(YerelPosta::Tur::Taslak, g.taslak, olustur(g.icerik));

    if (grup > 0) {
        struct Alici {
            bool gizli;
            QString adres;
        };
        QList<Alici> hepsi;
        for (const QString& a : g.icerik.kime) hepsi << Alici{false, a};
        for (const QString& a : g.icerik.gizli) hepsi << Alici{true, a};
        QList<QList<Alici>> gruplar;
        // Visible recipients come first, then the hidden ones, cut into runs of the group size.
        // With 23 recipients and a size of 10, new groups open at i = 0, 10 and 20, giving 10, 10
        // and 3. Index 0 opens a group, so last() is valid throughout.
        for (qsizetype i = 0; i < hepsi.size(); ++i) {
            if (i % grup == 0) gruplar.append(QList<Alici>());
            gruplar.last() << hepsi[i];
        }
        const auto icerikOf = [&g](const QList<Alici>& grp) {
            // Each group gets the same subject, body and attachments; only the recipients differ,
            // and each keeps its visible or hidden role.
            MailIcerik m = g.icerik;
            m.kime.clear();
            m.gizli.clear();
            for (const Alici& a : grp) (a.gizli ? m.gizli : m.kime) << a.adres;
            return m;
        };
        if (!gruplar.isEmpty()) {
            const MailIcerik ilk = icerikOf(gruplar.first());
            // Starts at 1 because the first group remains the window's own draft. The others are
            // queued and flushed one by one, with the pause after each, so 23 recipients in tens
            // mean two sends and two pauses before the first group leaves.
            for (qsizetype k = 1; k < gruplar.size(); ++k) {
                posta->ekle(YerelPosta::Tur::Giden, olustur(icerikOf(gruplar[k])));
                QStringList hatalar;
                posta->bosalt(ilkHesap().smtp, &hatalar);
                for (const QString& h : hatalar) u4Uyari(h);
                if (bekle > 0) u4Bekle(bekle);
            }
            // The composition and the draft shrink to the first group, so those already served by
            // the loop are not mailed again when the draft goes out.
            g.icerik = ilk;
            g.taslak = posta->degistir(YerelPosta::Tur::Taslak, g.taslak, olustur(g.icerik));
        }
    }

    if (u4ParamOku(QStringLiteral("MAILAKTIVITE")) != QLatin1String("E") || g.aktivite.trimmed().isEmpty()) return;
    // The name starts with at most 40 characters of the subject, and the server time keeps mails
    // with the same subject apart.
    const QString ad = u4DosyaAdiDuzelt(g.icerik.konu.left(40).trimmed() + QStringLiteral("_") +
                                        u4SunucuTarihSaat().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                                        QStringLiteral(".eml"));
    const QString altKlasor = u4ParamOku(QStringLiteral("DOCFOLDMAIL")).trimmed();
    const QString klasor = QDir(u4ParamOku(QStringLiteral("DOCPATH")).trimmed()).filePath(altKlasor);
    QDir().mkpath(klasor);
    const QString dosya = QDir(klasor).filePath(ad);
    // The file is written before any row; the rows of the filing are one transaction.
    if (!posta->dosyayaKaydet(YerelPosta::Tur::Taslak, g.taslak, dosya))
        throw std::runtime_error(QStringLiteral("Dosya kaydedilemedi: %1").arg(dosya).toStdString());
    Database& db = dbDeri().connection();
    Transaction t(db);
    // Walks the codes and addresses handed over at opening, not the window's edited recipients, so
    // all groups are covered. value() yields an empty string when the address list is shorter, and
    // such rows are skipped.
    for (qsizetype i = 0; i < g.kodlar.size(); ++i) {
        const QString kod = g.kodlar[i].trimmed(), adres = g.adresler.value(i).trimmed();
        if (kod.isEmpty() || adres.isEmpty()) continue;
        const double no = MailAktiviteKaydet(kod, g.aktivite, g.icerik.konu, adres,
                                             g.icerik.html.isEmpty() ? g.icerik.govde : QString(), g.TEKLIFNO,
                                             g.PAZPRJMNO, 0, g.SIPNO);
        // Only a positive activity number gets the document attached. Each of these links points
        // to the one .eml file written above.
        if (no > 0) {
            const QVariantList link{no, kod};
            QString stored;
            DokBelgeEkle(dosya, ad, g.icerik.konu, QStringLiteral("GORUSNO;KODU"), QStringLiteral("GORUSNO;KODU"),
                         nullptr, &link, altKlasor, false, false, true, false, stored);
        }
    }
    t.commit();
}

void TfYerelMesaj::OutlookGonderildi()
{
    // The window is the timer's context object, so the callback is dropped if the window is
    // destroyed first. The signal is emitted before close(), which leads to the window's deletion.
    QTimer::singleShot(3000, this, vx::guarded([this] {
                           QStringList hatalar;
                           const int n = posta->bosalt(ilkHesap().smtp, &hatalar);
                           for (const QString& h : hatalar) u4Uyari(h);
                           emit bosaltildi(n);
                           close();
                       }));
}

void TfYerelMesaj::OutlookKapandi()
{
    YerelGonderim& g = yerelGonderim();
    // Nothing is deleted once a send has begun, or when there is no store or draft to delete from.
    if (g.gonderildi || !posta || g.taslak.isEmpty()) return;
    // Deleted for good: a draft never sent leaves nothing behind.
    posta->sil(YerelPosta::Tur::Taslak, g.taslak, true);
    g.taslak.clear();
}

void TfYerelMesaj::closeEvent(QCloseEvent* e)
{
    vx::guarded([this] { OutlookKapandi(); })();
    QWidget::closeEvent(e);
}

TfYerelMesaj* mailsendYerelAc(const QStringList& Kodlar, const QStringList& Adresler, const QString& Konu,
                              const QString& Govde, const QString& AktiviteKodu, double TEKLIFNO, double PAZPRJMNO,
                              double SIPNO, const QString& HtmlDosya, const QString& EkDosya, bool HemenGonder)
{
    YerelGonderim& g = yerelGonderim();
    // Resets everything, including the sent flag and draft id, so nothing from the previous mail
    // leaks into this one.
    g = YerelGonderim();
    g.TEKLIFNO = TEKLIFNO;
    g.PAZPRJMNO = PAZPRJMNO;
    g.SIPNO = SIPNO;
    g.kodlar = Kodlar;
    g.adresler = Adresler;
    bool kodVar = false;
    for (const QString& k : Kodlar) kodVar |= !k.trimmed().isEmpty();

    if (u4ParamOku(QStringLiteral("MAILAKTIVITE")) == QLatin1String("E")) {
        g.aktivite = AktiviteKodu;
        // The activity code is asked for only when at least one recipient has a code, because
        // recipients without one get no activity. Declining to go on returns before any draft
        // exists.
        if (g.aktivite.trimmed().isEmpty() && kodVar) {
            QString value, result;
            u4InputBoxTip(QStringLiteral("Aktivite Kodu"), QStringLiteral("Aktivite kodunu giriniz"), value,
                          QStringLiteral("L"), QStringLiteral("OKOD"), QStringLiteral("FALAN='AKTIVITE'"),
                          QStringLiteral("OKOD"), true, result);
            g.aktivite = result.trimmed();
            if (g.aktivite.isEmpty() &&
                u4Mesaj(QStringLiteral("Aktivite bilgilerinde eksik bilgi var\r\nEğer devam ederseniz aktivite kaydı "
                                       "oluşmayacaktır\r\nDevam etmek istiyor musunuz?"),
                        QStringLiteral("Uyarı"), 1) != mrYes)
                return nullptr;
        }
    }

    const MailHesap hesap = ilkHesap();
    MailIcerik& m = g.icerik;
    m.gonderen = hesap.hesap;
    m.konu = Konu;
    const QString sig = imza();
    if (!sig.isEmpty()) {
        // With a given body the signature is appended as plain text and the mail stays editable.
        // Without one the signature becomes an HTML body, and its folder is passed along so that
        // its pictures can be found.
        if (!Govde.isEmpty()) {
            m.govde = Govde + QTextDocumentFragment::fromHtml(sig).toPlainText();
        } else {
            m.html = QStringLiteral("<br/><br/>") + sig;
            m.htmlKlasor = session().GenelKlasor;
        }
    } else {
        m.govde = Govde;
    }
    for (const QString& f : {HtmlDosya, EkDosya})
        if (!f.trimmed().isEmpty()) m.ekler << f;
    if (m.govde.isEmpty() && m.html.isEmpty()) m.govde = QStringLiteral(" ");
    // Recipients are hidden from one another unless the parameter is exactly "H"; an unset value
    // therefore hides them too.
    const bool gizli = u4ParamOku(QStringLiteral("MAILGIZLI")) != QLatin1String("H");
    for (qsizetype i = 0; i < Kodlar.size(); ++i) {
        const QString a = Adresler.value(i).trimmed();
        if (!a.isEmpty()) (gizli ? m.gizli : m.kime) << a;
    }

    auto posta = std::make_unique<YerelPosta>();
    g.taslak = posta->ekle(YerelPosta::Tur::Taslak, olustur(m));
    if (HemenGonder) {
        // The draft goes straight to the outbox and is flushed here, without a window, recipient
        // groups or activity filing.
        posta->gonder(YerelPosta::Tur::Taslak, g.taslak);
        g.gonderildi = true;
        QStringList hatalar;
        posta->bosalt(hesap.smtp, &hatalar);
        for (const QString& h : hatalar) u4Uyari(h);
        return nullptr;
    }
    auto* w = new TfYerelMesaj;
    // The window takes over the store before it is shown, since both sending and closing work
    // through it.
    w->posta = std::move(posta);
    w->goster();
    // Opens inside the main menu window when there is one, otherwise as a window of its own.
    if (auto* menu = qobject_cast<Tfmenu*>(static_cast<QWidget*>(fmenu))) {
        if (QMdiSubWindow* sub = menu->addMdiChild(w)) sub->resize(660, 500);
    } else {
        w->show();
    }
    return w;
}

} // namespace vx
