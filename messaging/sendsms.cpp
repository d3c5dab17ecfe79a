/*
 * Sends one SMS text, or a template merged per recipient, to a list of mobile numbers and records
 * what was accepted. sendsmsAc builds the form, fills tmpRecipient and calls MasterShow, which
 * picks the back end and loads the first account. tbGonderClick then walks tmpRecipient, asks for
 * the credit before each number and queues entries, which gonder sends and writes to the database.
 * The editor edtMsg is shared state: birlestir overwrites it for each recipient and the send loop
 * reads the text back from it. Edit1Change must have loaded a user before sending, because
 * tbGonderClick refuses a blank one.
 */
#include "messaging/sendsms.h"

#include "framework/reportform.h"
#include "framework/plainform.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/u4listac.h"
#include "core/fixedcolumns.h"
#include "messaging/composerparts.h"
#include "messaging/activityrow.h"
#include "messaging/smsprotokol.h"
#include "messaging/smssaglayici.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <memory>
#include <tuple>
#include <utility>

namespace vx {

namespace {

constexpr int kGenislik = 1060, kYukseklik = 620;
constexpr int kEnUzun = 459;

Database& db()
{
    return dbDeri().connection();
}

// An empty value stays empty without being deciphered, so the callers' isEmpty tests on the
// password still detect an account that has none stored.
QString decipher(const QString& s)
{
    return s.isEmpty() ? QString() : InstallSettings::decipher(s);
}

// A blank or missing parameter counts as QUOBIT, so m_tip is never empty once MasterShow has run.
QString tipOku()
{
    const QString t = u4ParamOku(QStringLiteral("SMSSERVERTIP")).trimmed();
    return t.isEmpty() ? QStringLiteral("QUOBIT") : t;
}

} // namespace

Tfsendsms::Tfsendsms(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fsendsms"));
    setWindowTitle(QStringLiteral("SMS Gönder"));
    setAttribute(Qt::WA_DeleteOnClose);

    aliciAlanlari(tmpRecipient, QStringLiteral("Müşteri Kodu"), "CEPTEL", 30, QStringLiteral("Gsm No"));
    // Both events only refresh the total. They may capture this because tmpRecipient is a member
    // and cannot outlive the form.
    tmpRecipient.AfterPost = [this](DataSet&) { tmpRecipientAfterPost(); };
    tmpRecipient.AfterDelete = [this](DataSet&) { tmpRecipientAfterDelete(); };

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("tbGonder", QStringLiteral("Sms Gönder"), QStyle::SP_DialogApplyButton,
                                     [this] { tbGonderClick(); })
                       .into(&tbGonder),
                   ReportButton::own("ToolButton4", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { ToolButton4Click(); })
                       .afterSeparator()
                       .into(&ToolButton4)});

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto edit = [this](const char* name, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        return e;
    };

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridDef(fixedColumns({{"MUSKOD", "Müşteri Kodu", 150},
                                                 {"RECIPIENTNAME", "Alıcı Adı", 250},
                                                 {"CEPTEL", "Gsm No", 150}}));
    sbSil = button("sbSil", QStringLiteral("Satır iptal"));
    sbKartEkle = button("sbKartEkle", QStringLiteral("Müşteri Ekle"));
    sbPersEkle = button("sbPersEkle", QStringLiteral("Personel Ekle"));

    edtMsg = new QPlainTextEdit(this);
    edtMsg->setObjectName(QStringLiteral("edtMsg"));
    MemoYdk = new QPlainTextEdit(this);
    MemoYdk->setObjectName(QStringLiteral("MemoYdk"));
    MemoYdk->hide();
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label8 = new QLabel(QStringLiteral("..."), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    SpeedButton2 = button("SpeedButton2", QStringLiteral("Hazır mesaj seç"));
    SpeedButton3 = button("SpeedButton3", QStringLiteral("Hazır mesaj ekle"));
    SpeedButton4 = button("SpeedButton4", QStringLiteral("Hazır mesaj sil"));
    edtMsgCnt = edit("edtMsgCnt", true);
    edtKredi = edit("edtKredi", true);
    Edit1 = edit("Edit1");
    edtGonderen2 = edit("edtGonderen2", true);
    edtAktivite = edit("edtAktivite");
    edtSablon = edit("edtSablon");
    Button1 = button("Button1", QStringLiteral("İncele"));
    auto* sablonSec = button("btnSablon", QStringLiteral("Şablon"));
    auto* hesapSec = button("btnHesap", QStringLiteral("..."));
    auto* aktiviteSec = button("btnAktivite", QStringLiteral("..."));
    rdbtnNow = new QRadioButton(QStringLiteral("Şimdi"), this);
    rdbtnNow->setObjectName(QStringLiteral("rdbtnNow"));
    rdbtnNow->setChecked(true);
    rdbtnIndTarife = new QRadioButton(QStringLiteral("İleri tarihte"), this);
    rdbtnIndTarife->setObjectName(QStringLiteral("rdbtnIndTarife"));
    edtGDate = new QDateEdit(this);
    edtGDate->setObjectName(QStringLiteral("edtGDate"));
    edtGDate->setCalendarPopup(true);
    edtGDate->setDate(QDate::currentDate()); // also when the set-up ends before it sets the date
    edtGTime = new QTimeEdit(this);
    edtGTime->setObjectName(QStringLiteral("edtGTime"));
    edtGTime->setDisplayFormat(QStringLiteral("HH:mm"));
    edtGTime->setTime(QTime::currentTime());

    // Left: the recipients; right: the text, the account and the time.
    auto* liste = new QVBoxLayout;
    auto* listeDugmeler = new QHBoxLayout;
    for (QPushButton* b : {sbSil, sbKartEkle, sbPersEkle}) listeDugmeler->addWidget(b);
    listeDugmeler->addStretch();
    liste->addLayout(listeDugmeler);
    liste->addWidget(DBGrid1, 1);

    auto* sag = new QFormLayout;
    auto* mesajKutu = new QVBoxLayout;
    mesajKutu->addWidget(edtMsg, 1);
    auto* hazir = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4}) hazir->addWidget(b);
    mesajKutu->addLayout(hazir);
    mesajKutu->addWidget(Label5);
    sag->addRow(QStringLiteral("Mesaj"), mesajKutu);
    sag->addRow(QStringLiteral("Toplam Mesaj"), edtMsgCnt);
    sag->addRow(QStringLiteral("Kalan Kredi"), edtKredi);
    auto* gonderen = new QHBoxLayout;
    gonderen->addWidget(Edit1, 1);
    gonderen->addWidget(hesapSec);
    gonderen->addWidget(edtGonderen2, 1);
    sag->addRow(QStringLiteral("Gönderen"), gonderen);
    sag->addRow(QString(), Label8);
    auto* aktivite = new QHBoxLayout;
    aktivite->addWidget(edtAktivite, 1);
    aktivite->addWidget(aktiviteSec);
    sag->addRow(QStringLiteral("Aktivite"), aktivite);
    auto* sablon = new QHBoxLayout;
    sablon->addWidget(edtSablon, 1);
    sablon->addWidget(sablonSec);
    sablon->addWidget(Button1);
    sag->addRow(QStringLiteral("Şablon Dosyası"), sablon);
    auto* zaman = new QGroupBox(QStringLiteral("Sms gönderme zamanı"), this);
    auto* zamanL = new QHBoxLayout(zaman);
    // Adding the radio buttons to this layout makes the group box their parent. Both must move
    // together: Qt makes radio buttons exclusive among siblings, and gonder decides on a send time
    // from rdbtnIndTarife alone.
    zamanL->addWidget(rdbtnNow);
    zamanL->addWidget(rdbtnIndTarife);
    zamanL->addWidget(new QLabel(QStringLiteral("Tarih"), zaman));
    zamanL->addWidget(edtGDate);
    zamanL->addWidget(edtGTime);
    sag->addRow(zaman);

    auto* govde = new QHBoxLayout;
    govde->addLayout(liste, 3);
    govde->addLayout(sag, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addLayout(govde, 1);
    resize(kGenislik, kYukseklik);

    // Connected after all the widgets exist, because edtMsgChange touches edtSablon, Label5 and
    // edtMsgCnt as soon as the text changes. sendsmsAc sets the text right after construction and
    // so already runs through here.
    connect(edtMsg, &QPlainTextEdit::textChanged, this, guarded([this] { edtMsgChange(); }));
    // editingFinished also comes when the field merely loses focus. The modified flag limits the
    // account reload, and the credit query behind it, to text the user has really typed.
    connect(Edit1, &QLineEdit::editingFinished, this, guarded([this] {
                if (Edit1->isModified()) Edit1Change();
                Edit1->setModified(false);
            }));
    connect(hesapSec, &QPushButton::clicked, this, guarded([this] {
                QString r = Edit1->text();
                u4listAc(QStringLiteral("SMS"), QString(), QString(), QStringLiteral("SMSACCOUNT"), QString(), QString(),
                         nullptr, Edit1->text(), QString(), QString(), r);
                // setText emits no editingFinished and clears the modified flag, so a picked
                // account has to be loaded by an explicit call. An unchanged choice costs no
                // query.
                if (r != Edit1->text()) {
                    Edit1->setText(r);
                    Edit1Change();
                }
            }));
    connect(aktiviteSec, &QPushButton::clicked, this, guarded([this] {
                QString r = edtAktivite->text();
                u4listAc(QStringLiteral("OKOD"), QStringLiteral("FALAN='AKTIVITE'"), QString(), QStringLiteral("OKOD"),
                         QString(), QString(), nullptr, r, QString(), QString(), r);
                edtAktivite->setText(r);
            }));
    connect(SpeedButton2, &QPushButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, guarded([this] { SpeedButton4Click(); }));
    connect(sbSil, &QPushButton::clicked, this, guarded([this] { sbSilClick(); }));
    connect(sbKartEkle, &QPushButton::clicked, this, guarded([this] { sbKartEkleClick(); }));
    connect(sbPersEkle, &QPushButton::clicked, this, guarded([this] { sbPersEkleClick(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(edtSablon, &QLineEdit::editingFinished, this, guarded([this] { edtSablonChange(); }));
    connect(sablonSec, &QPushButton::clicked, this, guarded([this] {
                const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Seç"),
                                                               u4ParamOku(QStringLiteral("SABLONPATH")),
                                                               QStringLiteral("txt (*.txt)"));
                if (!f.isEmpty()) edtSablonAfterDialog(f);
            }));
}

// The grid is a child widget, deleted by the QWidget base destructor, which runs after the members
// are destroyed. Without detaching it here the grid would still point to a tmpRecipient that no
// longer exists.
Tfsendsms::~Tfsendsms()
{
    DBGrid1->setDataSet(nullptr);
}

// Second half of the set-up, run by sendsmsAc once the recipients and the handed-over values are
// in place. It ends early, after a warning, when no provider can be created or the first account
// has no user or password; in those cases no account is loaded and nothing is sent.
void Tfsendsms::MasterShow()
{
    setListColour(*this);
    Label5->clear();
    DBGrid1->setDataSet(&tmpRecipient);
    m_tip = tipOku();
    if (m_tip == QLatin1String("QUOBIT")) Label8->hide();
    // m_tip has to be read before this point, since the choice of back end and the later QUOBIT
    // tests depend on it.
    if (saglayici()) {
        // Its only back end cannot be created on this platform: none unless one is installed.
        m_saglayici = smsSaglayiciSeam()();
        if (!m_saglayici) {
            u4Uyari(QStringLiteral("Sms sunucusuna bağlantı sağlanamadı"));
            return;
        }
    }
    Query q(db(), QStringLiteral("SELECT SMSACCOUNT, SMSUSER, SMSPASS FROM SMS ORDER BY SMSACCOUNT"));
    q.exec();
    QString hesap, kullanici, sifre;
    if (q.next()) {
        hesap = q.text(QStringLiteral("SMSACCOUNT"));
        kullanici = q.text(QStringLiteral("SMSUSER"));
        sifre = decipher(q.text(QStringLiteral("SMSPASS")));
    }
    // The first account by name is tested before Edit1Change, which would read it again and give
    // the same warning.
    if (kullanici.trimmed().isEmpty() || sifre.isEmpty()) {
        u4Uyari(QStringLiteral("Kullanıcı kodu ve şifre giriniz"));
        return;
    }
    // setText does not trigger the editingFinished handler, so Edit1Change is called by hand to
    // load the user and password and query the credit.
    Edit1->setText(hesap);
    Edit1Change();
    edtGDate->setDate(QDate::currentDate());
    edtGTime->setTime(QTime::currentTime());
    GridDef birlesim;
    QString baslik, alanlar;
    u4ListeSahaYap(&birlesim, QStringLiteral("L_KART_MAILMERGE"), baslik, alanlar);
    // The field list goes into the SELECT of birlestir as it stands, and the columns it yields are
    // the placeholders a template can use. A blank list falls back to all columns of KART.
    m_birlesimAlanlari = alanlar.trimmed().isEmpty() ? QStringLiteral("*") : alanlar;
    // birlestir looks recipients up in KART by KODU, so template and preview are offered only when
    // the form was opened for card type K.
    const bool kart = KartTip == QLatin1String("K");
    edtSablon->setEnabled(kart);
    Button1->setEnabled(kart);
    // The rows were posted by sendsmsAc with events suspended, so the part count and the total are
    // brought up to date here.
    edtMsgChange();
    // Immediate mode sends without waiting for the user and then closes the form. WA_DeleteOnClose
    // makes that close delete it, so nothing may touch members after close().
    if (Hemen) {
        tbGonderClick();
        close();
    }
}

// Loads the user and password of an account. Both are cleared first, so an account name not found
// in SMS leaves them empty instead of keeping those of the previous account, and Edit1Change then
// warns.
void Tfsendsms::hesapOku(const QString& hesap)
{
    m_hesap = hesap;
    Query q(db(), QStringLiteral("SELECT SMSUSER, SMSPASS FROM SMS WHERE SMSACCOUNT=:SMSACCOUNT"));
    q.bind(QStringLiteral("SMSACCOUNT"), hesap);
    q.exec();
    m_kullanici.clear();
    m_sifre.clear();
    if (q.next()) {
        m_kullanici = q.text(QStringLiteral("SMSUSER"));
        m_sifre = decipher(q.text(QStringLiteral("SMSPASS")));
    }
}

void Tfsendsms::Edit1Change()
{
    hesapOku(Edit1->text());
    if (m_kullanici.trimmed().isEmpty() || m_sifre.isEmpty()) {
        // Needed when the user is present but the password is missing: m_hesap is already set, and
        // the blank user is what makes tbGonderClick refuse to send.
        m_kullanici.clear();
        u4Uyari(QStringLiteral("Kullanıcı kodu ve şifre giriniz"));
        return;
    }
    // Runs after the blank test, so that test sees the user as stored in SMS and not the name
    // built with SMSBAYIKODU. From here on m_kullanici is the name used for both the credit query
    // and the sending.
    if (m_tip == QLatin1String("QUOBIT"))
        m_kullanici = smsKullaniciAdi(m_kullanici, u4ParamOku(QStringLiteral("SMSBAYIKODU")));
    krediSorgula();
}

// Refreshes the credit and sender fields and returns false when the back end reports an error or
// gives no usable answer. It also switches the send button: enabled at the start, disabled again
// on failure, so a good account chosen after a bad one makes sending possible again. The result is
// left in edtKredi, which tbGonderClick reads back.
bool Tfsendsms::krediSorgula()
{
    tbGonder->setEnabled(true);
    edtKredi->clear();
    if (saglayici() && m_saglayici) {
        // Balance and identity are two separate exchanges, each with its own Start and End. The
        // error is tested after each one, before its result is read.
        m_saglayici->Start(m_kullanici, m_sifre);
        m_saglayici->CreditBalance();
        m_saglayici->End();
        if (saglayiciHatasi(true)) return false;
        edtKredi->setText(QString::number(m_saglayici->ResultOfBalance()));
        m_saglayici->Start(m_kullanici, m_sifre);
        m_saglayici->IdentityCheck();
        m_saglayici->End();
        if (saglayiciHatasi(true)) return false;
        Label8->setText(m_saglayici->ResultOfIdentity());
        return true;
    }
    // With neither a provider nor the QUOBIT type there is nothing to ask. The result is true but
    // edtKredi stays blank, and tbGonderClick stops on a blank credit.
    if (m_tip != QLatin1String("QUOBIT")) return true;
    const SmsCevap c = smsKrediSorgula(m_kullanici, m_sifre);
    // The answer is read by lines: the first is the credit, the second the sender name. For
    // example "120\r\nFIRMA" becomes "120" and "FIRMA" once the carriage returns are dropped.
    // Fewer than two non-empty lines count as a failed query.
    QStringList satirlar = QString(c.Metin).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!c.Cevaplandi || satirlar.size() < 2) {
        tbGonder->setEnabled(false);
        u4Uyari(QStringLiteral("Lütfen internet bağlantısını ve kullanıcı bilgilerinizi kontrol ediniz"));
        return false;
    }
    edtKredi->setText(satirlar.at(0).trimmed());
    edtGonderen2->setText(satirlar.at(1).trimmed());
    return true;
}

// Recounts the message after each change and stores the number of parts in m_parca for the total.
// Typed or pasted text over the limit is cut, but a merged or template text is not: the cut is
// skipped while the editor is read-only or a template is named.
void Tfsendsms::edtMsgChange()
{
    const SmsSayac s = smsSayac(int(edtMsg->toPlainText().size()));
    // The editor takes at most 459 characters typed.
    if (!edtMsg->isReadOnly() && s.Uzunluk > kEnUzun && edtSablon->text().isEmpty()) {
        // Signals are blocked so that replacing the text does not re-enter this method through
        // textChanged. The explicit call afterwards does the recount once: a text of 500
        // characters is cut to 459, the cursor goes to the end, and the second pass writes the
        // label and total.
        QSignalBlocker b(edtMsg);
        edtMsg->setPlainText(edtMsg->toPlainText().left(kEnUzun));
        edtMsg->moveCursor(QTextCursor::End);
        return edtMsgChange();
    }
    Label5->setText(s.metin());
    m_parca = s.Parca;
    toplamYaz();
}

void Tfsendsms::toplamYaz()
{
    // Rows times parts, so 12 recipients with a text of 2 parts give 24. The data set may still be
    // closed, because sendsmsAc sets the message before opening it; the total is then 0.
    edtMsgCnt->setText(QString::number(tmpRecipient.Active() ? tmpRecipient.RecordCount() * m_parca : 0));
}

void Tfsendsms::tmpRecipientAfterPost()
{
    toplamYaz();
}

void Tfsendsms::tmpRecipientAfterDelete()
{
    toplamYaz();
}

// Checks the account, text and activity, then walks the recipients and hands them to gonder,
// either one at a time or in batches. A cancel, a failed credit query or an exhausted credit ends
// the loop early.
void Tfsendsms::tbGonderClick()
{
    if (m_hesap.trimmed().isEmpty() || m_kullanici.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("SMS hesap bilgilerinde eksik bilgi var"));
        return;
    }
    if (edtMsg->toPlainText().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Mesaj giriniz"));
        return;
    }
    // The user gets a chance to pick an activity. Going on without one is allowed after a
    // question, and gonder then writes no activity rows.
    if (edtAktivite->text().trimmed().isEmpty()) {
        QString r;
        u4listAc(QStringLiteral("OKOD"), QStringLiteral("FALAN='AKTIVITE'"), QString(), QStringLiteral("OKOD"),
                 QString(), QString(), nullptr, QString(), QString(), QString(), r);
        edtAktivite->setText(r);
        if (r.trimmed().isEmpty()
            && u4Mesaj(QStringLiteral("Aktivite belirtilmemiş, aktivite kaydı oluşturulmayacaktır\r\nDevam edecek misiniz?"),
                       QStringLiteral("Uyarı"), 1)
                   != mrYes)
            return;
    }
    // Read once per run; gonder puts both codes into each activity row it writes.
    m_aktDurum = u4ParamOku(QStringLiteral("AKTSMSKOD"));
    m_irtKod = u4ParamOku(QStringLiteral("IRTSMSKOD"));
    // Starts true and is set to false by gonder for any rejected batch. A rejection does not stop
    // the loop, but it suppresses the completion message at the end.
    m_tumuKabul = true;
    // The row count is fixed at the start. It sets the range of the progress dialog, bounds the
    // loop and marks the last position, at which the waiting entries must be sent.
    const int maks = tmpRecipient.RecordCount();
    const bool sablon = !edtSablon->text().trimmed().isEmpty();
    QList<Bekleyen> bekleyen;
    int pozisyon = 0, kesilen = -1;
    bool durdu = false;
    std::unique_ptr<QProgressDialog> ilerleme;
    std::function<bool()> iptal = IptalEdildi;
    // A caller that sets IptalEdildi decides on cancelling itself and gets no progress dialog.
    // Otherwise the lambda refers to the local dialog, so it must not be called after the reset
    // below the loop.
    if (!iptal) {
        ilerleme = std::make_unique<QProgressDialog>(QString(), QStringLiteral("İptal"), 0, maks, this);
        ilerleme->setWindowTitle(QStringLiteral("Sms Gönderiliyor"));
        ilerleme->setWindowModality(Qt::WindowModal);
        ilerleme->setMinimumDuration(0);
        iptal = [&] { return ilerleme->wasCanceled(); };
    }
    tmpRecipient.First();
    while (!tmpRecipient.Eof() && pozisyon < maks) {
        if (iptal()) {
            // pozisyon still counts the rows already passed, while the cursor stands on the next
            // one. Cancelling before the third recipient gives 2, and the message below shows the
            // number of the third.
            kesilen = pozisyon;
            break;
        }
        ++pozisyon;
        if (ilerleme) {
            ilerleme->setLabelText(QStringLiteral("Lütfen bekleyiniz... (%1/%2)").arg(pozisyon).arg(maks));
            ilerleme->setValue(pozisyon);
        }
        const QString cep = tmpRecipient.FieldByName(QStringLiteral("CEPTEL")).asString();
        if (cep.trimmed().isEmpty()) {
            // A blank number on the last row must still release what is waiting. With three rows
            // and the third one blank, the first two are sent here, because the normal call at the
            // end of the loop body is skipped.
            if (pozisyon == maks) gonder(bekleyen);
            tmpRecipient.Next();
            continue;
        }
        // The credit is asked again before each recipient, so every number costs an exchange with
        // the back end before any message goes out.
        if (!krediSorgula()) {
            durdu = true;
            break;
        }
        if (edtKredi->text().trimmed().isEmpty() || edtKredi->text().trimmed() == QLatin1String("0")) {
            u4Uyari(QStringLiteral("Hesabınızda kredi kalmamıştır"));
            durdu = true;
            break;
        }
        // Must come before the entry is built, because the merged text is passed through edtMsg
        // and read from there just below.
        if (sablon) birlestir();
        // The editor's line break is one blank, as CR LF is.
        bekleyen << Bekleyen{smsNumaraTemizle(cep), tmpRecipient.FieldByName(QStringLiteral("MUSKOD")).asString(),
                             tmpRecipient.FieldByName(QStringLiteral("KARTTIP")).asString(),
                             smsMetin(QString(edtMsg->toPlainText()).replace(QLatin1Char('\n'), QLatin1Char(' ')))};
        // With a template every text differs: one request per recipient. The provider takes
        // batches of 800, or one number an exchange when every message is logged.
        const bool tekTek = sablon || (saglayici() && SmsLogBilgi == QLatin1String("E"));
        if (tekTek || pozisyon == maks || (saglayici() && pozisyon % 800 == 0)) gonder(bekleyen);
        tmpRecipient.Next();
    }
    // Closes the progress dialog before any of the closing messages appear.
    ilerleme.reset();
    if (kesilen >= 0) {
        u4Uyari(QStringLiteral("Kesilen pozisyon ") + QString::number(kesilen) + QStringLiteral("  ")
                + (tmpRecipient.Eof() ? QString() : tmpRecipient.FieldByName(QStringLiteral("CEPTEL")).asString()));
    } else if (!Hemen && !durdu && m_tumuKabul) {
        const QString k = edtKredi->text().trimmed();
        if (!k.isEmpty() && k != QLatin1String("0")) u4Uyari(QStringLiteral("Mesaj gönderimi tamamlanmıştır"));
    }
    tmpRecipient.First();
    // Shows the balance left after the last batch. After an early stop it is skipped, so a failed
    // query does not warn a second time.
    if (!durdu) krediSorgula();
}

// Sends the waiting entries and, if they are accepted, writes their log and activity rows. The
// list is emptied whether or not the back end accepts it, so a rejected batch is not tried again
// with the next one. An empty list is ignored, which lets the loop call this without checking.
void Tfsendsms::gonder(QList<Bekleyen>& bekleyen)
{
    if (bekleyen.isEmpty()) return;
    QStringList numaralar;
    for (const Bekleyen& b : bekleyen) numaralar << b.numara;
    // Seconds are dropped: a field holding 14:37:52 gives 14:37:00. The value is used only when
    // rdbtnIndTarife is checked.
    const QDateTime ileri(edtGDate->date(), QTime(edtGTime->time().hour(), edtGTime->time().minute()));
    const bool zamanli = rdbtnIndTarife->isChecked();
    // The gateway is asked with no transaction open; the rows of its answer go in one.
    SmsGonderimSonucu s;
    if (saglayici()) {
        m_saglayici->Start(m_kullanici, m_sifre);
        for (const Bekleyen& b : bekleyen) m_saglayici->SMSInsert(b.numara, b.metin, zamanli ? ileri : QDateTime());
        m_saglayici->End();
        if (const int e = m_saglayici->ErrorOccurred()) {
            s.Uyari = QStringLiteral("Hata : ") + m_saglayici->ErrorString(e);
        } else {
            s.Kabul = true;
            // Only a batch of one can tie a message number to its recipient. For larger batches
            // MesajNo keeps its initial value and goes into the log rows as such.
            if (bekleyen.size() == 1) s.MesajNo = m_saglayici->ResultOfInsert(0).trimmed();
        }
    } else {
        // One request carries a single text for all the numbers, taken from the first entry. That
        // holds because tbGonderClick sends one entry at a time as soon as a template makes the
        // texts differ.
        s = smsGonderimCevabi(smsMetinGonder(m_kullanici, m_sifre, bekleyen.first().metin, numaralar, m_hesap,
                                             zamanli ? smsGonderimZamani(ileri) : QString()));
    }
    // Taken over before the result is examined, so the caller's list is empty on both the rejected
    // and the accepted path.
    const QList<Bekleyen> giden = std::exchange(bekleyen, {});
    if (!s.Kabul) {
        m_tumuKabul = false;
        u4Uyari(s.Uyari);
        return;
    }
    const QString aktivite = edtAktivite->text().trimmed();
    QString pers;
    u4PersKodu(pers);
    Database& d = db();
    // By now the messages have been accepted, so nothing that happens in this transaction can call
    // them back. All rows of one batch are committed together.
    Transaction t(d);
    for (const Bekleyen& b : giden) {
        if (SmsLogBilgi == QLatin1String("E")) {
            d.exec(QStringLiteral("INSERT INTO SMSH (REFNO, SMSNO, TARIH, KNO, CEPTEL, SMSTEXT) "
                                  "VALUES (:REFNO, :SMSNO, :TARIH, :KNO, :CEPTEL, :SMSTEXT)"),
                   {{QStringLiteral("REFNO"), u4NumaraAl(QStringLiteral("SMSHNO"), QStringLiteral("SMSH"), QStringLiteral("REFNO"))},
                    {QStringLiteral("SMSNO"), s.MesajNo},
                    {QStringLiteral("TARIH"), zamanli ? ileri : session().OturumTarihi},
                    {QStringLiteral("KNO"), session().KullaniciKodu},
                    {QStringLiteral("CEPTEL"), b.numara},
                    {QStringLiteral("SMSTEXT"), b.metin}});
        }
        // An activity belongs to a customer card: staff rows, added with type P, and rows without
        // an account code are sent and may be logged, but get no activity. Neither does any row
        // when the activity field is blank.
        if (b.karttip == QLatin1String("K") && !b.muskod.trimmed().isEmpty() && !aktivite.isEmpty()) {
            MessageActivity a;
            a.gorusNo = u4NumaraAl(QStringLiteral("GORUSNO"), QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO"));
            a.kodu = b.muskod;
            a.islah = m_aktDurum;
            a.tarih = session().OturumTarihi;
            a.aktivite = aktivite;
            a.hangiYolla = m_irtKod;
            a.gorusen = pers;
            a.aciklama = b.metin;
            a.teklifNo = TeklifNo;
            a.sipNo = SipNo;
            a.pazPrjNo = PazPrjNo;
            insertMessageActivity(d, a);
        }
    }
    t.commit();
}

// Error code 0 means success. Otherwise the provider's text is shown and, if asked for, the send
// button is disabled. m_saglayici must exist; krediSorgula checks that before calling.
bool Tfsendsms::saglayiciHatasi(bool gonderimKapat)
{
    const int e = m_saglayici->ErrorOccurred();
    if (!e) return false;
    if (gonderimKapat) tbGonder->setEnabled(false);
    u4Uyari(QStringLiteral("Hata : ") + m_saglayici->ErrorString(e));
    return true;
}

// Merges the template for the current row of tmpRecipient into the editor. It starts from MemoYdk,
// which keeps the raw template, because the editor may already hold the previous recipient's text
// with its placeholders gone.
void Tfsendsms::birlestir()
{
    const QString kod = tmpRecipient.FieldByName(QStringLiteral("MUSKOD")).asString();
    QString metin = MemoYdk->toPlainText();
    Query q(db(), QStringLiteral("select ") + m_birlesimAlanlari + QStringLiteral(" from KART WHERE KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), kod);
    q.exec();
    // Each column replaces its own name in angle brackets, ignoring case: with FIRMA holding
    // "ABC", both <FIRMA> and <firma> become ABC. A code not found in KART leaves the placeholders
    // in the text.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            metin.replace(QLatin1Char('<') + q.columnName(i) + QLatin1Char('>'), q.value(i).toString(),
                          Qt::CaseInsensitive);
    {
        QSignalBlocker b(edtMsg);
        edtMsg->setPlainText(metin);
    }
    // Read-only keeps the merged text from being edited and, in edtMsgChange, from being cut. The
    // recount is called by hand because the signals were blocked while the text was set.
    edtMsg->setReadOnly(true);
    edtMsgChange();
}

void Tfsendsms::SpeedButton2Click()
{
    QString r = edtMsg->toPlainText();
    const QString once = r;
    u4listAc(QStringLiteral("SMST"), QString(), QStringLiteral("SMSTEXT"), QStringLiteral("SMSTEXT"), QString(), QString(),
             nullptr, r, QString(), QString(), r);
    // An unchanged text is not set again, which would reset the cursor and trigger a needless
    // recount.
    if (r != once) edtMsg->setPlainText(r);
}

void Tfsendsms::SpeedButton3Click()
{
    const QString metin = edtMsg->toPlainText();
    if (metin.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Hazır mesaj için mesaj metni girilmemiş"));
        return;
    }
    if (u4Mesaj(QStringLiteral("Bu mesaj metni hazır mesajlara eklensin mi?"), QStringLiteral("Soru"), 1) != mrYes) return;
    db().exec(QStringLiteral("INSERT INTO SMST (SMSTNO, SMSTEXT) VALUES (:SMSTNO, :SMSTEXT)"),
              {{QStringLiteral("SMSTNO"), u4NumaraAl(QStringLiteral("SMSTNO"), QStringLiteral("SMST"), QStringLiteral("SMSTNO"))},
               {QStringLiteral("SMSTEXT"), metin}});
    u4Uyari(QStringLiteral("Mesaj metni hazır mesajlara eklenmiştir"));
}

void Tfsendsms::SpeedButton4Click()
{
    QString r;
    u4listAc(QStringLiteral("SMST"), QString(), QString(), QStringLiteral("SMSTNO"), QString(), QString(), nullptr,
             QString(), QString(), QString(), r);
    // A blank result means that no prepared message was chosen, and nothing is deleted.
    if (r.trimmed().isEmpty()) return;
    if (u4Mesaj(QStringLiteral("Bu hazır mesaj silinsin mi?"), QStringLiteral("Soru"), 1) != mrYes) return;
    db().exec(QStringLiteral("delete from SMST where SMSTNO=:SMSTNO"), {{QStringLiteral("SMSTNO"), r.toDouble()}});
}

void Tfsendsms::sbSilClick()
{
    if (tmpRecipient.RecordCount() > 0) tmpRecipient.Delete();
}

void Tfsendsms::sbKartEkleClick()
{
    // The type K given here is what later lets gonder write an activity for the added rows.
    kartAliciEkle(tmpRecipient, QStringLiteral("KART"), QStringLiteral("KODU"), QStringLiteral("FIRMA"),
                  QStringLiteral("CEPTEL"), QStringLiteral("CEPTEL"), QStringLiteral("K"), QString());
}

void Tfsendsms::sbPersEkleClick()
{
    // Type P marks staff; gonder sends to these rows but writes no activity for them.
    kartAliciEkle(tmpRecipient, QStringLiteral("PERS"), QStringLiteral("PKODU"), QStringLiteral("ADSOYAD"),
                  QStringLiteral("CEPTEL"), QStringLiteral("CEPTEL"), QStringLiteral("P"), QString());
}

// Previews the merge for the recipient selected in the grid. It needs at least one row and a
// loaded template.
void Tfsendsms::Button1Click()
{
    if (tmpRecipient.RecordCount() > 0 && !MemoYdk->toPlainText().isEmpty()) birlestir();
}

void Tfsendsms::edtSablonAfterDialog(const QString& Dosya)
{
    // Setting the text from code does not emit editingFinished, so the template is loaded by the
    // explicit call.
    edtSablon->setText(Dosya);
    edtSablonChange();
}

// Loads the template as UTF-8 into both MemoYdk, the source of every later merge, and the visible
// editor. Editing is allowed again, since an earlier merge may have locked it. A blank path or a
// file that cannot be opened gives an empty text in both.
void Tfsendsms::edtSablonChange()
{
    QString metin;
    if (!edtSablon->text().trimmed().isEmpty()) {
        QFile f(edtSablon->text());
        if (f.open(QIODevice::ReadOnly)) metin = QString::fromUtf8(f.readAll());
    }
    MemoYdk->setPlainText(metin);
    edtMsg->setReadOnly(false);
    edtMsg->setPlainText(metin);
}

void Tfsendsms::ToolButton4Click()
{
    closeForm(*this);
}

void Tfsendsms::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        ToolButton4Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Tfsendsms::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
}

// Opens the composer and fills its recipients, one per distinct number. The three lists are
// matched by index and Kodlar sets the length; value(i) gives an empty string where another list
// is shorter, so a missing number skips its row. With Hemen the form is not shown here and
// MasterShow may already have closed it, so the returned pointer must not be kept beyond the
// return to the event loop.
Tfsendsms* sendsmsAc(const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                     const QString& KartTip, const QString& Aktivite, const QString& Mesaj, double TeklifNo,
                     double PazPrjNo, double SipNo, QWidget* Owner, bool Hemen)
{
    auto* f = new Tfsendsms;
    f->Sahip = Owner;
    f->TeklifNo = TeklifNo;
    f->PazPrjNo = PazPrjNo;
    f->SipNo = SipNo;
    f->KartTip = KartTip;
    f->Hemen = Hemen;
    f->edtAktivite->setText(Aktivite);
    f->edtMsg->setPlainText(Mesaj);
    // Must be set before MasterShow, because with Hemen the sending takes place inside it and both
    // the batch size and the log rows depend on this value.
    f->SmsLogBilgi = u4ParamOku(QStringLiteral("SMSLOGBILGI"));
    f->tmpRecipient.Open();
    QStringList alinan;
    for (qsizetype i = 0; i < Kodlar.size(); ++i) {
        const QString ham = Numaralar.value(i);
        if (ham.trimmed().isEmpty()) continue;
        // Comparison is done on the normalised number, so two spellings that normalise alike count
        // as duplicates. If codes A and B share a number, only A gets a row, and only A gets an
        // activity.
        const QString n = smsNumaraTemizle(ham);
        // Ten characters: a number written with its country code is dropped.
        if (n.size() != 10 || alinan.contains(n)) continue;
        alinan << n;
        // The guard lives to the end of the iteration and so covers Append and Post. The total is
        // written later by MasterShow.
        auto s = f->tmpRecipient.suspendEvents();
        f->tmpRecipient.Append();
        f->tmpRecipient.FieldByName(QStringLiteral("MUSKOD")).setValue(Kodlar.value(i));
        f->tmpRecipient.FieldByName(QStringLiteral("RECIPIENTNAME")).setValue(Adlar.value(i));
        f->tmpRecipient.FieldByName(QStringLiteral("CEPTEL")).setValue(n);
        f->tmpRecipient.FieldByName(QStringLiteral("KARTTIP")).setValue(KartTip);
        f->tmpRecipient.Post();
    }
    f->tmpRecipient.First();
    if (!Hemen) {
        // A given Owner is used only if it is itself the menu window; the global fmenu is tried
        // only when there is no Owner. If the cast fails, the form opens as a window of its own.
        if (auto* menu = qobject_cast<Tfmenu*>(Owner ? Owner : static_cast<QWidget*>(fmenu))) menu->addMdiChild(f)->resize(kGenislik, kYukseklik);
        else f->show();
    }
    f->MasterShow();
    return f;
}

} // namespace vx
