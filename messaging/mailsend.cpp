/*
 * Composes an outgoing mail and stores it in the database. mailsendAc reads the mail method
 * parameter, fills the form from the caller's data and shows it. The body is either the text of
 * Memo1 or the HTML file named by HtmlGovde; an empty HtmlGovde means text. The HTML file, the
 * document and the template replace one another as its source, with m_bos held false while code
 * fills their edits. Sending runs through tbGonderClick, which checks the input, and MailKaydet,
 * which writes one or several mails in a single transaction before the form closes.
 */
#include "messaging/mailsend.h"
#include "messaging/smtpgonder.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/dataset/field.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/reportform.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/u4dosyaui.h"
#include "framework/u4listac.h"
#include "messaging/mailsendyerel.h"
#include "core/fixedcolumns.h"
#include "messaging/composerparts.h"
#include "messaging/mailstore.h"
#include "messaging/mailtask.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

// The form opened last. mailsendAc overwrites it at each opening, and the destructor resets it
// when that same form goes, so it may be null at other times.
Tfmailsend* fmailsend = nullptr;

namespace {

const QString kHtmlFiltre = QStringLiteral("Html Dosyalari (*.html *.htm)");

Database& db()
{
    return dbDeri().connection();
}

// Reads the whole file as UTF-8. A file that cannot be opened gives the same empty string as an
// empty file, so callers that must tell the two apart check isFile() first.
QString dosyaOku(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Inside the folder, after links are followed; a missing file is not.
bool klasorIcinde(const QString& dosya, const QString& klasor)
{
    const QString d = QFileInfo(dosya).canonicalFilePath();
    const QString k = QFileInfo(klasor).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, hence the two tests. The slash
    // added to the folder keeps a neighbour with the same beginning out: with /a/mail as folder,
    // /a/mail/x.png matches and /a/mail2/x.png does not.
    return !d.isEmpty() && !k.isEmpty() && d.startsWith(k + u'/');
}

} // namespace

// Lists the local pictures an HTML body refers to, each src once and in order of first appearance.
// A result pairs src as written in the body, which MailKaydet needs to find and rewrite it, with
// the path of an existing file inside klasor. Both the preview and the sending use it, so they
// follow the same rules.
QList<GovdeResmi> govdeResimleri(const QString& html, const QString& klasor)
{
    QList<GovdeResmi> out;
    // The \1 demands the same quote that opened the value, so a src holding the other kind of
    // quote is read whole. An unquoted src is not matched.
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*([\"'])(.*?)\\1"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    QStringList gorulen;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString src = it.next().captured(2).trimmed();
        // A src is noted as seen before it is judged, so a refused one is not examined a second
        // time either.
        if (src.isEmpty() || gorulen.contains(src)) continue;
        gorulen << src;
        // Addresses (http:, cid:, data:, file:) and absolute paths are never read.
        if (src.contains(u':') || src.startsWith(u'/') || src.startsWith(u'\\')) continue;
        // The body may use Windows separators: img\logo.png is looked up as img/logo.png, while
        // src itself keeps its backslash for the later replacement.
        const QString rel = QString(src).replace(u'\\', u'/');
        // Refuses a step to the parent folder as a whole path part: ../x.png is dropped, but a
        // file named a..b.png passes.
        if (rel.split(u'/').contains(QStringLiteral(".."))) continue;
        const QString dosya = QDir(klasor).filePath(rel);
        if (QFileInfo(dosya).isFile() && klasorIcinde(dosya, klasor)) out << GovdeResmi{src, dosya};
    }
    return out;
}

MailOnizleme::MailOnizleme(QWidget* parent) : QTextBrowser(parent)
{
    // With both switched off, a click on a link in the previewed mail neither replaces the preview
    // nor opens a browser.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void MailOnizleme::dosyaGoster(const QString& path)
{
    m_dosya = path;
    // The folder has to be known before setHtml, because laying out the document asks loadResource
    // for the pictures, and that refuses them while m_klasor is empty.
    m_klasor = QFileInfo(path).absolutePath();
    setToolTip(path);
    setHtml(dosyaOku(path));
}

void MailOnizleme::bosalt()
{
    m_dosya.clear();
    m_klasor.clear();
    setToolTip(QString());
    clear();
}

// Hands the preview its pictures and answers everything else with an invalid QVariant. The base
// class is not called, so its own file lookup stays out of play and style sheets or other
// resources are not loaded.
QVariant MailOnizleme::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource || m_klasor.isEmpty()) return QVariant();
    if (!name.scheme().isEmpty() && name.scheme() != QLatin1String("file")) return QVariant();
    // The name is wrapped in an img tag so that it passes through the very checks of
    // govdeResimleri. The list holds at most one entry here; an absolute path is refused there,
    // and so shows no picture.
    for (const GovdeResmi& r :
         govdeResimleri(QStringLiteral("<img src=\"%1\">").arg(name.toString(QUrl::PreferLocalFile)), m_klasor)) {
        QFile f(r.dosya);
        if (f.open(QIODevice::ReadOnly)) return f.readAll();
    }
    return QVariant();
}

// Builds the whole form in code: fields, the two tabs, the layouts and the signal connections. It
// loads no data; mailsendAc fills the fields afterwards and MasterShow sets the starting state.
Tfmailsend::Tfmailsend(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmailsend"));
    setWindowTitle(QStringLiteral("Yeni ileti"));
    setAttribute(Qt::WA_DeleteOnClose);

    aliciAlanlari(tmpRecipient, QStringLiteral("Alıcı Kodu"), "EMAIL", 50, QStringLiteral("E-Posta Adresi"));

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("tbGonder", QStringLiteral("     &Gönder     "), QStyle::SP_DialogApplyButton,
                                     [this] { tbGonderClick(); })
                       .into(&tbGonder),
                   ReportButton::own("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { btnCikisClick(); })
                       .afterSeparator()
                       .into(&btnCikis)});

    // Makes a lookup edit on one table, with the same column as its key and its sort order. An
    // empty filter is the default.
    auto lookup = [this](const char* name, const QString& table, const QString& key, const QString& filter = {}) {
        auto* e = new TaComboEdit(this);
        e->setObjectName(QLatin1String(name));
        e->XlTable = table;
        e->XlOrder = key;
        e->XlKey = key;
        e->XlFilter = filter;
        return e;
    };
    auto edit = [this](const char* name, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        return e;
    };
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    edtFrom = lookup("edtFrom", QStringLiteral("MAILACCOUNT"), QStringLiteral("POP3ACCOUNT"));
    // guarded returns a wrapper, which is called at once by the trailing parentheses. The connect
    // calls below pass such a wrapper on instead and let the signal call it.
    edtFrom->OnButtonClick = [this] { guarded([this] { edtFromButtonClick(); })(); };
    edtTo = lookup("edtTo", QStringLiteral("KART"), QStringLiteral("EMAIL"));
    edtCC = lookup("edtCC", QStringLiteral("KART"), QStringLiteral("EMAIL"));
    edtBCC = lookup("edtBCC", QStringLiteral("KART"), QStringLiteral("EMAIL"));
    edtAktivite = lookup("edtAktivite", QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("FALAN='AKTIVITE'"));
    edtBelge = lookup("edtBelge", QStringLiteral("BELGE"), QStringLiteral("DOCNO"));
    edtBelge->OnButtonClick = [this] { guarded([this] { edtBelgeButtonClick(); })(); };
    edtSubject = edit("edtSubject");
    edtSendDoc = edit("edtSendDoc");
    edtSablon = edit("edtSablon");
    btnSendDoc = button("btnSendDoc", QStringLiteral("..."));
    btnSablon = button("btnSablon", QStringLiteral("..."));
    btnIncele = button("btnIncele", QStringLiteral("İncele"));
    btnAttachment = button("btnAttachment", QStringLiteral("&Dosya Ekle"));
    // These three name the source of the body. Their keys go through eventFilter, which keeps
    // typed characters out, and the context menu is off so that its paste entry cannot bring in
    // text that no dialog has checked.
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtBelge), edtSendDoc, edtSablon}) {
        e->installEventFilter(this);
        e->setContextMenuPolicy(Qt::NoContextMenu);
    }
    lvFiles = new QListWidget(this);
    lvFiles->setObjectName(QStringLiteral("lvFiles"));
    lvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFiles->setMaximumHeight(70);
    lvFiles->installEventFilter(this);
    // The menu is built from the actions added to the list itself, in the order they are added:
    // acAc first, then acSil.
    lvFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* acSil = new QAction(QStringLiteral("Sil"), lvFiles);
    acSil->setObjectName(QStringLiteral("Sil1"));
    auto* acAc = new QAction(QStringLiteral("Aç"), lvFiles);
    acAc->setObjectName(QStringLiteral("Ac1"));
    lvFiles->addAction(acAc);
    lvFiles->addAction(acSil);
    chkOneByOne = new QCheckBox(QStringLiteral("Ayrı ayrı gönder"), this);
    chkOneByOne->setObjectName(QStringLiteral("chkOneByOne"));
    chkReturnReciept = new QCheckBox(QStringLiteral("&Teslim Bilgisi"), this);
    chkReturnReciept->setObjectName(QStringLiteral("chkReturnReciept"));
    cboPriority = new QComboBox(this);
    cboPriority->setObjectName(QStringLiteral("cboPriority"));
    // The order matters: MailKaydet uses the index of the chosen entry to pick the stored
    // priority, so a new or moved entry needs the same change in its table.
    cboPriority->addItems({QStringLiteral("Yüksek"), QStringLiteral("Normal"), QStringLiteral("Düsük")});
    cboPriority->setCurrentIndex(1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Hidden store for the template with its marks still unfilled. Each merge starts from this
    // text, so one recipient's values do not end up in the next one's mail.
    Memoydk = new QPlainTextEdit(this);
    Memoydk->setObjectName(QStringLiteral("Memoydk"));
    Memoydk->hide();
    WebBrowser1 = new MailOnizleme(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsMessage = new QWidget(PageControl1);
    tsRecipients = new QWidget(PageControl1);
    PageControl1->addTab(tsMessage, QStringLiteral("İleti"));
    PageControl1->addTab(tsRecipients, QStringLiteral("Alıcılar"));

    auto* ust = new QGridLayout;
    // Puts a caption in column 0 and its widget in column 1 of the grid row.
    const auto satir = [ust](int r, const QString& caption, QWidget* w, int span = 1) {
        ust->addWidget(new QLabel(caption), r, 0);
        ust->addWidget(w, r, 1, 1, span);
    };
    satir(0, QStringLiteral("&Kimden (Adres)"), edtFrom, 3);
    satir(1, QStringLiteral("&Kime (Adres)"), edtTo, 3);
    satir(2, QStringLiteral("Kime (&Bilgi)"), edtCC, 3);
    satir(3, QStringLiteral("Kime (&Gizli)"), edtBCC, 3);
    satir(4, QStringLiteral("Ko&nu"), edtSubject, 3);
    auto* secenek = new QHBoxLayout;
    secenek->addWidget(new QLabel(QStringLiteral("&Öncelik:")));
    secenek->addWidget(cboPriority);
    secenek->addWidget(chkReturnReciept);
    secenek->addWidget(chkOneByOne);
    secenek->addStretch();
    secenek->addWidget(new QLabel(QStringLiteral("Aktivite")));
    secenek->addWidget(edtAktivite);
    ust->addLayout(secenek, 5, 1, 1, 3);
    auto* dosyaSatiri = new QHBoxLayout;
    dosyaSatiri->addWidget(edtSendDoc, 2);
    dosyaSatiri->addWidget(btnSendDoc);
    dosyaSatiri->addWidget(new QLabel(QStringLiteral("Belge")));
    dosyaSatiri->addWidget(edtBelge, 1);
    // satir wants a widget, so an empty one stands in for it; the real controls are a layout,
    // added to the same row just after. The template row below does likewise.
    satir(6, QStringLiteral("Html Dosya"), new QWidget);
    ust->addLayout(dosyaSatiri, 6, 1, 1, 3);
    auto* sablonSatiri = new QHBoxLayout;
    sablonSatiri->addWidget(edtSablon, 2);
    sablonSatiri->addWidget(btnSablon);
    sablonSatiri->addWidget(btnIncele);
    sablonSatiri->addStretch(1);
    satir(7, QStringLiteral("Sablon"), new QWidget);
    ust->addLayout(sablonSatiri, 7, 1, 1, 3);
    auto* ekSatiri = new QHBoxLayout;
    ekSatiri->addWidget(btnAttachment, 0, Qt::AlignTop);
    ekSatiri->addWidget(lvFiles, 1);
    ust->addLayout(ekSatiri, 8, 0, 1, 4);
    ust->setColumnStretch(1, 1);

    auto* ileti = new QVBoxLayout(tsMessage);
    ileti->addLayout(ust);
    // Memo1 and WebBrowser1 share this place. govdeGoster and metneDon show the one and hide the
    // other.
    ileti->addWidget(Memo1, 1);
    ileti->addWidget(WebBrowser1, 1);

    DBGrid1 = new DataGrid(tsRecipients);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // KARTTIP is a field of the recipient rows too but gets no column, although MailKaydet relies
    // on it to tell account recipients from others.
    DBGrid1->setGridDef(fixedColumns({{"MUSKOD", "Alıcı Kodu", 150},
                                                 {"RECIPIENTNAME", "Alıcı Adı", 250},
                                                 {"EMAIL", "E-Posta Adresi", 150}}));
    DBGrid1->setEditable(true);
    sbSil = button("sbSil", QStringLiteral("Satir iptal"));
    sbKartEkle = button("sbKartEkle", QStringLiteral("Müsteri Ekle"));
    sbPersEkle = button("sbPersEkle", QStringLiteral("Personel Ekle"));
    auto* alicilar = new QVBoxLayout(tsRecipients);
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {sbSil, sbKartEkle, sbPersEkle}) dugmeler->addWidget(b);
    dugmeler->addStretch();
    alicilar->addLayout(dugmeler);
    alicilar->addWidget(DBGrid1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Memoydk);
    resize(820, 640);

    connect(btnAttachment, &QPushButton::clicked, this, guarded([this] { btnAttachmentClick(); }));
    connect(acSil, &QAction::triggered, this, guarded([this] { Sil1Click(); }));
    connect(acAc, &QAction::triggered, this, guarded([this] { Ac1Click(); }));
    connect(lvFiles, &QListWidget::itemDoubleClicked, this, guarded([this] { lvFilesDblClick(); }));
    connect(sbSil, &QPushButton::clicked, this, guarded([this] { sbSilClick(); }));
    connect(sbKartEkle, &QPushButton::clicked, this, guarded([this] { sbKartEkleClick(); }));
    connect(sbPersEkle, &QPushButton::clicked, this, guarded([this] { sbPersEkleClick(); }));
    connect(btnIncele, &QPushButton::clicked, this, guarded([this] { btnInceleClick(); }));
    connect(edtSendDoc, &QLineEdit::textChanged, this, guarded([this] { edtSendDocChange(); }));
    connect(edtBelge, &QLineEdit::textChanged, this, guarded([this] { edtBelgeChange(); }));
    connect(edtSablon, &QLineEdit::textChanged, this, guarded([this] { edtSablonChange(); }));
    // Serves both file buttons. The template dialog starts in the folder held by the SABLONPATH
    // parameter, the other with no folder given. A cancelled dialog returns an empty name and
    // leaves the present body alone.
    const auto htmlSec = [this](bool sablon) {
        const QString start = sablon ? u4ParamOku(QStringLiteral("SABLONPATH")) : QString();
        QString f;
        dialogHost().modal(QStringLiteral("OpenDialog"), [&] {
            f = QFileDialog::getOpenFileName(this, QStringLiteral("Seç"), start, kHtmlFiltre);
            return f.isEmpty() ? int(mrCancel) : int(mrOk);
        });
        if (f.isEmpty()) return;
        if (sablon) edtSablonAfterDialog(f);
        else edtSendDocAfterDialog(f);
    };
    connect(btnSendDoc, &QPushButton::clicked, this, guarded([htmlSec] { htmlSec(false); }));
    connect(btnSablon, &QPushButton::clicked, this, guarded([htmlSec] { htmlSec(true); }));
}

Tfmailsend::~Tfmailsend()
{
    // tmpRecipient is a member and dies before the child widgets, which the QWidget destructor
    // deletes later. The grid has to let go of it first, or it would point to a destroyed data
    // set.
    DBGrid1->setDataSet(nullptr);
    // A newer form may have taken over the pointer in the meantime; then it must stay.
    if (fmailsend == this) fmailsend = nullptr;
}

// One fixed name in the temporary mail folder, so each preview overwrites the last. MailKaydet
// compares HtmlGovde with this path to recognise a merged preview.
QString Tfmailsend::onizlemeDosyasi() const
{
    return QDir(session().MailTempKlasoru).filePath(QStringLiteral("tmphtm.htm"));
}

void Tfmailsend::FormShow()
{
    btnAttachment->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    sbSil->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    sbKartEkle->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    sbPersEkle->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
}

// Brings the filled form to its starting state; mailsendAc calls it after the fields are set,
// since KartTip, HtmlGovde and HemenGonder are read here. With HemenGonder it also sends straight
// away, which can close the form before this returns.
void Tfmailsend::MasterShow()
{
    setListColour(*this);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    Memo1->setFont(courier);
    Memo1->show();
    WebBrowser1->hide();
    if (!HtmlGovde.isEmpty()) govdeGoster(HtmlGovde);
    // The SMTP component needs no registration here: the mail library is linked in.
    m_bos = true;
    GridDef birlesim;
    QString baslik, alanlar;
    u4ListeSahaYap(&birlesim, QStringLiteral("L_KART_MAILMERGE"), baslik, alanlar);
    // The columns a merge may use come from the list definition. When it yields none, birlestir
    // selects every column of KART.
    m_birlesimAlanlari = alanlar.trimmed().isEmpty() ? QStringLiteral("*") : alanlar;
    // Templates are filled from KART rows, so their controls work only when the form was opened
    // for card type K.
    const bool kart = KartTip == QLatin1String("K");
    edtSablon->setEnabled(kart);
    btnSablon->setEnabled(kart);
    btnIncele->setEnabled(kart);
    FormShow();
    if (HemenGonder && u4ParamOku(QStringLiteral("MAILYONTEM")) == QLatin1String("Vorta BYS")) {
        // The form closes once the mail is stored; after a refusal it stays, the mail kept.
        tbGonderClick();
    }
}

// Switches the form to an HTML body. HtmlGovde is what counts when the mail is stored; the browser
// is just its view.
void Tfmailsend::govdeGoster(const QString& path)
{
    Memo1->hide();
    WebBrowser1->show();
    WebBrowser1->dosyaGoster(path);
    HtmlGovde = path;
}

// Goes back to the plain text body. Emptying HtmlGovde is the step that makes MailKaydet store the
// text of Memo1 again.
void Tfmailsend::metneDon()
{
    WebBrowser1->hide();
    WebBrowser1->bosalt();
    Memo1->show();
    HtmlGovde.clear();
}

void Tfmailsend::edtFromButtonClick()
{
    QString r = edtFrom->text();
    // Offers the accounts of the current user. The filter is put together as text, so a quote in
    // the user code is doubled: A'B goes in as 'A''B'.
    u4listAc(QStringLiteral("MAILACCOUNT"), QStringLiteral("KNO='%1'").arg(QString(session().KullaniciKodu).replace(u'\'', QStringLiteral("''"))),
             QStringLiteral("REFNO"), QStringLiteral("POP3ACCOUNT"), QString(), QString(), nullptr, edtFrom->text(),
             QString(), QString(), r);
    // A blank result leaves the sender that was there.
    if (!r.trimmed().isEmpty()) edtFrom->setText(r);
}

void Tfmailsend::btnAttachmentClick()
{
    QStringList files;
    dialogHost().modal(QStringLiteral("OpenDialog1"), [&] {
        files = QFileDialog::getOpenFileNames(this, QStringLiteral("Dosya Ekle"), QString(),
                                              QStringLiteral("Tüm Dosyalar (*.*)"));
        return files.isEmpty() ? int(mrCancel) : int(mrOk);
    });
    lvFiles->addItems(files);
}

void Tfmailsend::Sil1Click()
{
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a separate
    // list, so the deletions do not disturb the loop. The files on disk are untouched.
    qDeleteAll(lvFiles->selectedItems());
}

void Tfmailsend::Ac1Click()
{
    for (QListWidgetItem* i : lvFiles->selectedItems()) {
        const QFileInfo f(i->text());
        u4DosyaAc(f.absolutePath(), f.fileName(), this);
    }
}

void Tfmailsend::sbSilClick()
{
    // Deletes the row the cursor stands on; the count check skips the call when there is none.
    if (tmpRecipient.RecordCount() > 0) tmpRecipient.Delete();
}

// The code of the current recipient, or an empty string without rows; both add buttons hand it to
// kartAliciEkle.
QString Tfmailsend::baslangic() const
{
    return tmpRecipient.IsEmpty() ? QString() : tmpRecipient.FieldByName(QStringLiteral("MUSKOD")).asString();
}

void Tfmailsend::sbKartEkleClick()
{
    // The card type K passed here, against P for the staff below, is the value that MailKaydet
    // looks for in KARTTIP when it decides who gets a merged mail of their own.
    kartAliciEkle(tmpRecipient, QStringLiteral("KART"), QStringLiteral("KODU"), QStringLiteral("FIRMA"),
                  QStringLiteral("EMAIL"), QStringLiteral("EMAIL"), QStringLiteral("K"), baslangic());
}

void Tfmailsend::sbPersEkleClick()
{
    kartAliciEkle(tmpRecipient, QStringLiteral("PERS"), QStringLiteral("PKODU"), QStringLiteral("ADSOYAD"),
                  QStringLiteral("EMAIL1"), QStringLiteral("EMAIL"), QStringLiteral("P"), baslangic());
}

void Tfmailsend::edtSendDocAfterDialog(const QString& Dosya)
{
    DocAfterDialog(Dosya, QStringLiteral("ED"));
}

void Tfmailsend::edtSablonAfterDialog(const QString& Dosya)
{
    DocAfterDialog(Dosya, QStringLiteral("ES"));
}

// Takes over a chosen HTML file as the body: ES treats it as a template, any other Tur as a
// finished file. The fields of the other sources are emptied, so one source is left. A path that
// is no file changes nothing.
void Tfmailsend::DocAfterDialog(const QString& Dosya, const QString& Tur)
{
    if (!m_bos || !QFileInfo(Dosya).isFile()) return;
    // clear() and setText() below fire textChanged at once. With m_bos false the handlers return
    // early; otherwise emptying an edit would call metneDon and throw away the body just shown.
    m_bos = false;
    govdeGoster(Dosya);
    if (Tur == QLatin1String("ES")) {
        edtSendDoc->clear();
        edtBelge->clear();
        edtSablon->setText(Dosya);
        m_sablon = Dosya;
        const QString metin = dosyaOku(Dosya);
        Memo1->setPlainText(metin);
        // Memoydk feeds every later merge, both the preview and the sending.
        Memoydk->setPlainText(metin);
    } else {
        edtSendDoc->setText(Dosya);
        edtBelge->clear();
        edtSablon->clear();
        m_sablon.clear();
    }
    m_bos = true;
}

// Lets the user pick an HTML document from BELGE and makes its file the body. The number is looked
// up again to get folder and name, and the form changes only once the file is known to exist.
void Tfmailsend::edtBelgeButtonClick()
{
    QString r = edtBelge->text();
    u4listAc(QStringLiteral("BELGE"),
             QStringLiteral("COALESCE(DOCNAME,'') like '%.htm' or COALESCE(DOCNAME,'') like '%.html'"),
             QStringLiteral("DOCNO"), QStringLiteral("DOCNO"), QString(), QString(), nullptr, edtBelge->text(), QString(),
             QString(), r);
    bool ok = false;
    const double no = r.trimmed().toDouble(&ok);
    Query q(db(), QStringLiteral("select DOCNAME,DOCPATH from BELGE where DOCNO=:DOCNO"));
    // A choice that is not a number is searched as 0 instead of stopping with an error.
    q.bind(QStringLiteral("DOCNO"), ok ? no : 0.0);
    q.exec();
    QString path;
    if (q.next()) {
        path = q.text(QStringLiteral("DOCPATH"));
        if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\')) path += u'/';
        path = QString(path).replace(u'\\', u'/') + q.text(QStringLiteral("DOCNAME"));
    }
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        u4Uyari(QStringLiteral("Dosya bulunamadı"));
        return;
    }
    // As in DocAfterDialog, the handlers must stay quiet while the edits are set.
    m_bos = false;
    govdeGoster(path);
    edtBelge->setText(r.trimmed());
    edtSendDoc->clear();
    edtSablon->clear();
    m_sablon.clear();
    m_bos = true;
}

// Runs for the HTML file and, through edtBelgeChange, for the document. The text body returns only
// when both edits are empty and the change came from the user, not from code that is filling them.
void Tfmailsend::edtSendDocChange()
{
    if (!m_bos || !edtSendDoc->text().isEmpty() || !edtBelge->text().isEmpty()) return;
    metneDon();
}

void Tfmailsend::edtBelgeChange()
{
    edtSendDocChange();
}

// Emptying the template drops all that came from it: the text in Memo1, the copy in Memoydk and
// the path in m_sablon, which otherwise would still cause a merge on sending.
void Tfmailsend::edtSablonChange()
{
    if (!m_bos || !edtSablon->text().isEmpty()) return;
    Memo1->clear();
    Memoydk->clear();
    m_sablon.clear();
    metneDon();
}

void Tfmailsend::btnInceleClick()
{
    mailmerge();
}

// Fills a template for one KART row: each column name between « and » is replaced by its value,
// regardless of case. For a column FIRMA holding A & B, the mark «FIRMA» becomes A &amp; B,
// escaped because the result is HTML. A code without a row returns the template as it was.
QString Tfmailsend::birlestir(const QString& sablon, const QString& kodu)
{
    QString metin = sablon;
    Query q(db(), QStringLiteral("select ") + m_birlesimAlanlari + QStringLiteral(" from KART WHERE KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), kodu);
    q.exec();
    if (!q.next()) return metin;
    for (int i = 0; i < q.columnCount(); ++i)
        metin.replace(QStringLiteral("«") + q.columnName(i) + QStringLiteral("»"), q.value(i).toString().toHtmlEscaped(),
                      Qt::CaseInsensitive);
    return metin;
}

// Previews the template for the recipient the cursor stands on. It needs both a template and a
// recipient. The result goes to a file, as the preview and MailKaydet read their HTML from there;
// m_sablon stays set, so the form still counts as working from a template.
void Tfmailsend::mailmerge()
{
    if (m_sablon.isEmpty() || tmpRecipient.IsEmpty()) return;
    const QString metin = birlestir(Memoydk->toPlainText(), tmpRecipient.FieldByName(QStringLiteral("MUSKOD")).asString());
    QDir().mkpath(session().MailTempKlasoru);
    // QSaveFile writes beside the target and replaces it at commit(), so the file must be
    // committed before govdeGoster reads it.
    QSaveFile f(onizlemeDosyasi());
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error(("Dosya yazılamadı: " + f.fileName()).toStdString());
    f.write(metin.toUtf8());
    f.commit();
    govdeGoster(onizlemeDosyasi());
}

void Tfmailsend::btnCikisClick()
{
    close();
}

// Checks everything, stores the mail and closes the form. False means a refusal: nothing was
// stored and the form stays open with its contents.
bool Tfmailsend::tbGonderClick()
{
    const QString gonderen = edtFrom->text().trimmed();
    if (gonderen.isEmpty()) {
        u4Uyari(QStringLiteral("Kimden bilgisi belirtilmemiş"));
        return false;
    }
    // The order counts: the open cell editor hands its text to the data set first, then the row is
    // posted. Otherwise an address still being typed would be missing from the checks and the
    // mail.
    DBGrid1->commitEditor();
    if (tmpRecipient.State() == DataSetState::Edit || tmpRecipient.State() == DataSetState::Insert) tmpRecipient.Post();
    const QString kime = edtTo->text().trimmed();
    // An address in edtTo becomes a recipient row unless one has it already. This matters when
    // mailsendAc puts a single address both in the field and in the rows.
    if (!kime.isEmpty() && !tmpRecipient.Locate(QStringLiteral("EMAIL"), kime)) {
        tmpRecipient.Append();
        tmpRecipient.FieldByName(QStringLiteral("EMAIL")).setValue(kime);
        tmpRecipient.Post();
    }
    if (tmpRecipient.IsEmpty()) {
        u4Uyari(QStringLiteral("Alıcı belirtilmemiş"));
        return false;
    }
    // Every recipient text is an address list; one that is not stops the mail before it is stored.
    QStringList alanlar{edtCC->text(), edtBCC->text()};
    // Each row is put in front, so for rows A and B the list is B, A, copy, blind copy, and the
    // first bad one in that order is reported.
    for (tmpRecipient.First(); !tmpRecipient.Eof(); tmpRecipient.Next())
        alanlar.prepend(tmpRecipient.FieldByName(QStringLiteral("EMAIL")).asString());
    tmpRecipient.First();
    for (const QString& alan : alanlar) {
        QString hatali;
        mailAdresleri(alan, &hatali);
        if (!hatali.isEmpty()) {
            u4Uyari(gecersizAdresMesaji(hatali));
            return false;
        }
    }
    // The question appears only when the parameter asks for an activity and none is given. Any
    // answer but yes stops the sending.
    if (u4ParamOku(QStringLiteral("MAILAKTIVITE")) == QLatin1String("E") && edtAktivite->text().trimmed().isEmpty() &&
        u4Mesaj(QStringLiteral("Aktivite bilgilerinde eksik bilgi var\r\nEğer devam ederseniz aktivite kaydı "
                               "oluşmayacaktır\r\nEmin misiniz?"),
                QStringLiteral("Uyarı"), 1) != mrYes)
        return false;
    // The sender must be one of the current user's own accounts, since the field can also hold a
    // typed or passed name.
    const int hesap = db().scalar(QStringLiteral("select COUNT(*) from MAILACCOUNT where KNO=:KNO and POP3ACCOUNT=:POP3ACCOUNT"),
                                  {{QStringLiteral("KNO"), session().KullaniciKodu},
                                   {QStringLiteral("POP3ACCOUNT"), gonderen}})
                          .toInt();
    if (hesap == 0) {
        u4Uyari(QStringLiteral("Belirtilen kimden bilgisi hesap ayarlarında mevcut değil"));
        return false;
    }
    if (!MailKaydet()) return false;
    // The mail is committed by now, so a refreshed list can show it. Each callback is tested
    // because it may be unset; the list is reloaded only if some account is selected and its
    // outgoing folder is the one on view.
    const MailMerkezi m = mailCenterAcSeam()();
    if (m.seciliHesap && !m.seciliHesap().trimmed().isEmpty() && m.seciliKlasor &&
        m.seciliKlasor() == MailKlasor::Giden && m.listeYenile)
        m.listeYenile();
    if (m.dugumYenile) m.dugumYenile(gonderen, MailKlasor::Giden);
    mailtaskAc(true, false);
    close();
    return true;
}

// Stores the mail with body, attachments, pictures and recipients. It first makes sure that all
// files exist, then splits the recipients into mails, then writes them all in one transaction. A
// missing file warns and returns false; an attachment that cannot be opened later throws.
bool Tfmailsend::MailKaydet()
{
    if (!HtmlGovde.isEmpty() && !QFileInfo(HtmlGovde).isFile()) {
        u4Uyari(QStringLiteral("Mesaj gövdesini oluşturan dosya bulunamadı"));
        return false;
    }
    QStringList ekler;
    for (int i = 0; i < lvFiles->count(); ++i) {
        const QString f = lvFiles->item(i)->text();
        if (!QFileInfo(f).isFile()) {
            u4Uyari(u'"' + f + QStringLiteral("\" dosyası bulunamadı"));
            return false;
        }
        ekler << f;
    }
    const QString gonderen = edtFrom->text().trimmed();
    // Stored priority by index of cboPriority: 0 gives 1, 1 gives 3, 2 gives 4. The qBound below
    // turns -1, no selection, into 0.
    static const int oncelikler[] = {1, 3, 4};
    const QDateTime simdi = QDateTime::currentDateTime();

    struct Alici {
        QString email, kodu, tip;
    };
    QList<Alici> alicilar;
    // The rows are copied out once, so that the grouping below can pass over them several times
    // without moving the cursor, which ends on the first row.
    tmpRecipient.First();
    for (; !tmpRecipient.Eof(); tmpRecipient.Next())
        alicilar << Alici{tmpRecipient.FieldByName(QStringLiteral("EMAIL")).asString(),
                          tmpRecipient.FieldByName(QStringLiteral("MUSKOD")).asString(),
                          tmpRecipient.FieldByName(QStringLiteral("KARTTIP")).asString()};
    tmpRecipient.First();

    // One mail, or with a template and several account recipients one merged for each
    // account; the rows without an account share one mail with the body shown.
    struct Posta {
        QList<Alici> kime;
        QString html;       // empty: the text of Memo1
        QString resimKlasor; // where its pictures lie
    };
    QList<Posta> postalar;
    const QString htmlMetin = HtmlGovde.isEmpty() ? QString() : dosyaOku(HtmlGovde);
    const QString htmlKlasor = HtmlGovde.isEmpty() ? QString() : QFileInfo(HtmlGovde).absolutePath();
    int hesapli = 0;
    // Counts recipients with a code and card type K; the comparison adds 1 or 0. Staff rows with a
    // code do not count, as their codes are not from KART.
    for (const Alici& a : alicilar) hesapli += !a.kodu.trimmed().isEmpty() && a.tip == QLatin1String("K");
    if (!m_sablon.isEmpty() && !HtmlGovde.isEmpty() && hesapli > 1) {
        // For template recipients A and B with accounts and C without, this gives three mails:
        // first the shared one to C, then one merged for A and one for B. Pictures are sought
        // beside the template.
        Posta ortak{{}, htmlMetin, QFileInfo(m_sablon).absolutePath()};
        const QString sablon = Memoydk->toPlainText();
        for (const Alici& a : alicilar) {
            if (!a.kodu.trimmed().isEmpty() && a.tip == QLatin1String("K"))
                postalar << Posta{{a}, birlestir(sablon, a.kodu), QFileInfo(m_sablon).absolutePath()};
            else
                ortak.kime << a;
        }
        // The shared mail goes to the front, which makes it the one that carries the copies.
        // Without such recipients the first merged mail carries them.
        if (!ortak.kime.isEmpty()) postalar.prepend(ortak);
    } else {
        // A merged preview finds its pictures beside the template it came from.
        const bool onizleme = !m_sablon.isEmpty() && HtmlGovde == onizlemeDosyasi();
        postalar << Posta{alicilar, htmlMetin, onizleme ? QFileInfo(m_sablon).absolutePath() : htmlKlasor};
    }

    Database& d = db();
    // One transaction spans all mails. A throw inside the loop skips the commit at the end.
    Transaction t(d);
    for (qsizetype n = 0; n < postalar.size(); ++n) {
        const Posta& p = postalar[n];
        MailMesajBilgi m;
        m.MAILACCOUNT = gonderen;
        m.CHARSET = QStringLiteral("Windows-1254");
        m.FOLDERID = MailKlasor::Giden;
        m.PRIORITY = oncelikler[qBound(0, cboPriority->currentIndex(), 2)];
        m.MSGDATE = m.CREATEDATE = simdi;
        // Builds the readable list, each address followed by a semicolon and a space, the last one
        // too. The separate recipient records are written further down.
        for (const Alici& a : p.kime) m.RECIPIENTS += a.email + QStringLiteral("; ");
        m.SUBJECT = edtSubject->text();
        m.FROMADDRESS = m.FROMNAME = gonderen;
        m.BODYFORMAT = 1;
        m.RECEIPTREQUEST = m.READINGCONFIRMATION = chkReturnReciept->isChecked() ? QStringLiteral("E") : QStringLiteral("H");
        m.ISYOURMAIL = QStringLiteral("E");
        m.ISONEBYONE = chkOneByOne->isChecked() ? QStringLiteral("E") : QStringLiteral("H");
        m.AKTIVITE = edtAktivite->text().trimmed();
        m.TEKLIFNO = TEKLIFNO;
        m.PAZPRJMNO = PAZPRJMNO;
        m.SIPNO = SIPNO;
        // The returned id ties the parts and recipients below to this mail, so the message row has
        // to come first.
        const double id = MailMesajEkle(d, m);
        QList<GovdeResmi> resimler;
        // HtmlGovde decides the kind of body for all mails: empty stores the text of Memo1 without
        // a part, otherwise the HTML goes in as a text/html part.
        if (HtmlGovde.isEmpty()) {
            MailParcaEkle(d, std::nullopt, Memo1->toPlainText(), false, id);
        } else {
            QString html = p.html;
            resimler = govdeResimleri(html, p.resimKlasor);
            // The picture travels under its bare name, so the body names it so.
            for (const GovdeResmi& r : resimler) {
                const QString ad = QFileInfo(r.dosya).fileName();
                if (ad != r.src)
                    html.replace(QRegularExpression(QStringLiteral("(src\\s*=\\s*[\"'])") +
                                                        QRegularExpression::escape(r.src) + QStringLiteral("([\"'])"),
                                                    QRegularExpression::CaseInsensitiveOption),
                                 QStringLiteral("\\1") + ad + QStringLiteral("\\2"));
            }
            MailParca govde;
            govde.mediaType = QStringLiteral("text/html");
            govde.metin = html;
            MailParcaEkle(d, govde, QString(), false, id);
        }
        for (const QString& f : ekler) {
            QFile file(f);
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(("Dosya okunamadı: " + f).toStdString());
            MailParca ek;
            ek.ek = true;
            ek.dosyaAdi = QFileInfo(f).fileName();
            ek.icerik = file.readAll();
            MailParcaEkle(d, ek, QString(), false, id);
        }
        for (const GovdeResmi& r : resimler) {
            QFile file(r.dosya);
            // A picture that cannot be opened is left out and the mail still goes, unlike an
            // attachment, which ends the whole storing.
            if (!file.open(QIODevice::ReadOnly)) continue;
            MailParca resim;
            resim.ek = true;
            resim.dosyaAdi = QFileInfo(r.dosya).fileName();
            resim.icerik = file.readAll();
            MailParcaEkle(d, resim, QString(), true, id);
        }
        // Kind 1 is a direct recipient, 2 a copy and 3 a blind copy. The direct ones keep their
        // account code; the copies come from plain fields and have none.
        for (const Alici& a : p.kime) MailAliciEkle(d, 1, a.email, a.kodu, id);
        // The copies go with the first mail only, so that they arrive once.
        if (n == 0) {
            MailAliciEkle(d, 2, edtCC->text(), QString(), id);
            MailAliciEkle(d, 3, edtBCC->text(), QString(), id);
        }
    }
    t.commit();
    return true;
}

bool Tfmailsend::FormKeyDown(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) return false;
    btnCikisClick();
    return true;
}

// Returns true when the key is used up, which makes eventFilter keep it from the list. FormKeyDown
// reports to keyPressEvent in the same way.
bool Tfmailsend::lvFilesKeyDown(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Delete) return false;
    Sil1Click();
    return true;
}

void Tfmailsend::lvFilesDblClick()
{
    Ac1Click();
}

bool Tfmailsend::edtSendDocKeyPress(QLineEdit* edit, QKeyEvent* e)
{
    // The body-source edits are filled by their dialogs: Backspace or "." empties one.
    if (e->key() == Qt::Key_Backspace || e->text() == QLatin1String(".")) edit->clear();
    // True swallows the key. Only Tab, Backtab and F6 go on to the edit, so the focus can still
    // move, while a typed letter has no effect. Clearing fires textChanged, and that brings back
    // the text body.
    return !(e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_F6);
}

bool Tfmailsend::edtBelgeKeyPress(QKeyEvent* e)
{
    return edtSendDocKeyPress(edtBelge, e);
}

void Tfmailsend::keyPressEvent(QKeyEvent* e)
{
    bool taken = false;
    // If the handler throws, taken keeps its false and the key takes its normal way. eventFilter
    // below follows the same pattern.
    guarded([this, e, &taken] { taken = FormKeyDown(e); })();
    if (!taken) QWidget::keyPressEvent(e);
}

// Sends key presses of the watched widgets to their handlers. edtBelge is tested before the
// general case, because it is a QLineEdit as well and the cast would catch it.
bool Tfmailsend::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    bool taken = false;
    if (o == lvFiles) guarded([this, k, &taken] { taken = lvFilesKeyDown(k); })();
    else if (o == edtBelge) guarded([this, k, &taken] { taken = edtBelgeKeyPress(k); })();
    else if (auto* edit = qobject_cast<QLineEdit*>(o))
        guarded([this, edit, k, &taken] { taken = edtSendDocKeyPress(edit, k); })();
    else return QWidget::eventFilter(o, e);
    return taken;
}

void Tfmailsend::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
}

// Opens a new mail by the method in MAILYONTEM. Outlook is passed on to mailsendYerelAc, Vorta BYS
// opens this form, and any other value does nothing. The caller must expect null: it comes back
// for every method but the form, and also if the form is gone by the end.
Tfmailsend* mailsendAc(const QStringList& KodlarVerilen, const QStringList& AdlarVerilen, const QStringList& AdreslerVerilen,
                       const QString& GonderenHesap, const QString& Konu, const QString& KartTipi, const QString& Govde,
                       const QString& AktiviteKodu, Field* GovdeAlani, double TEKLIFNO, double PAZPRJMNO, double SIPNO,
                       QWidget* Sahip, const QString& HtmlDosya, const QString& EkDosya, bool HemenGonder)
{
    // A recipient without an address is no recipient: one address left goes into "Kime".
    QStringList Kodlar, Adlar, Adresler;
    for (qsizetype i = 0; i < AdreslerVerilen.size(); ++i) {
        if (AdreslerVerilen[i].trimmed().isEmpty()) continue;
        // Rows without an address are dropped from all three lists together, so they stay in step.
        // Codes may be fewer than addresses: codes A, B with addresses blank, x, y leave code B
        // beside x, and y has none.
        if (i < KodlarVerilen.size()) Kodlar << KodlarVerilen[i];
        Adlar << AdlarVerilen.value(i);
        Adresler << AdreslerVerilen[i];
    }
    const QString yontem = u4ParamOku(QStringLiteral("MAILYONTEM"));
    if (yontem == QLatin1String("Outlook")) {
        mailsendYerelAc(Kodlar, Adresler, Konu, Govde, AktiviteKodu, TEKLIFNO, PAZPRJMNO, SIPNO, HtmlDosya, EkDosya,
                        HemenGonder);
        return nullptr;
    }
    if (yontem != QLatin1String("Vorta BYS")) return nullptr;
    auto* f = new Tfmailsend;
    fmailsend = f;
    QString gonderen = GonderenHesap.trimmed();
    // Without a given account, one belonging to the current user is looked up.
    if (gonderen.isEmpty())
        gonderen = u4DegerOku(QStringLiteral("MAILACCOUNT"), QStringLiteral("POP3ACCOUNT"),
                              QStringLiteral("KNO='%1'").arg(QString(session().KullaniciKodu).replace(u'\'', QStringLiteral("''"))));
    f->edtFrom->setText(gonderen);
    f->edtSubject->setText(Konu);
    f->Sahip = Sahip;
    f->TEKLIFNO = TEKLIFNO;
    f->PAZPRJMNO = PAZPRJMNO;
    f->SIPNO = SIPNO;
    f->KartTip = KartTipi;
    f->HemenGonder = HemenGonder;
    if (!Govde.trimmed().isEmpty()) f->Memo1->setPlainText(Govde);
    f->edtAktivite->setText(AktiviteKodu);
    // Only noted here; MasterShow displays it.
    if (!HtmlDosya.trimmed().isEmpty()) f->HtmlGovde = HtmlDosya;
    if (!EkDosya.trimmed().isEmpty()) f->lvFiles->addItem(EkDosya);
    // A body field takes precedence over Govde: each row of its data set becomes one line of the
    // text. This moves the caller's cursor, which is left on the first row.
    if (GovdeAlani && GovdeAlani->dataSet()) {
        DataSet& d = *GovdeAlani->dataSet();
        QStringList satirlar;
        for (d.First(); !d.Eof(); d.Next()) satirlar << GovdeAlani->asString();
        d.First();
        f->Memo1->setPlainText(satirlar.join(u'\n'));
        f->Memo1->moveCursor(QTextCursor::Start);
    }
    f->PageControl1->setCurrentWidget(f->tsMessage);
    f->tmpRecipient.Open();
    // One address alone also goes into the visible field. The rows below are made per code, so an
    // address without a code reaches the mail through this field.
    if (Adresler.size() == 1) f->edtTo->setText(Adresler.first());
    for (qsizetype i = 0; i < Kodlar.size(); ++i) {
        if (Adresler.value(i).trimmed().isEmpty()) continue;
        // Lives until the end of each pass, covering the row from Append to Post.
        auto s = f->tmpRecipient.suspendEvents();
        f->tmpRecipient.Append();
        f->tmpRecipient.FieldByName(QStringLiteral("MUSKOD")).setValue(Kodlar.value(i));
        f->tmpRecipient.FieldByName(QStringLiteral("RECIPIENTNAME")).setValue(Adlar.value(i));
        f->tmpRecipient.FieldByName(QStringLiteral("EMAIL")).setValue(Adresler.value(i));
        f->tmpRecipient.FieldByName(QStringLiteral("KARTTIP")).setValue(KartTipi);
        f->tmpRecipient.Post();
    }
    f->tmpRecipient.First();
    // The grid is attached after the rows are filled and the cursor is back on the first one.
    f->DBGrid1->setDataSet(&f->tmpRecipient);
    // MasterShow may send at once and close the form, which deletes itself on closing. The
    // QPointer turns null when that happens, where f would be left dangling.
    QPointer<Tfmailsend> guard(f);
    // With the main menu present the form becomes one of its child windows, otherwise a window of
    // its own.
    if (auto* menu = qobject_cast<Tfmenu*>(static_cast<QWidget*>(fmenu))) {
        if (QMdiSubWindow* sub = menu->addMdiChild(f)) sub->resize(840, 660);
    } else {
        f->show();
    }
    guarded([f] { f->MasterShow(); })();
    return guard.data();
}

} // namespace vx
