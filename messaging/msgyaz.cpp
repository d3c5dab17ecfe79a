/*
 * Writes an internal message to the ticked users and can hand the same text on as SMS and e-mail.
 * msgyazAc opens the form, and MasterShow loads the users and takes a document number before the
 * given codes are ticked and the text is set. Kodlar runs parallel to CheckListBox1: entry i is
 * the code of the user in row i, and both must change together. ToolButton3Click checks the input,
 * stores the message, gathers phone numbers and addresses, opens the SMS and mail forms, refreshes
 * the message window that opened the composer and closes.
 */
#include "messaging/msgyaz.h"

#include "framework/reportform.h"
#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4numara.h"
#include "core/ui/u4fmsg.h"
#include "framework/dokyonet.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "messaging/internalmessages.h"
#include "messaging/msgekr.h"
#include "messaging/msgoku.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Counted in QString units of UTF-16, so a character outside the basic plane, such as most emoji,
// uses two of them.
constexpr int kEnUzun = 500;

QListWidgetItem* checkItem(QListWidget* list, const QString& text)
{
    // The explicit Unchecked matters: an item without any check state is drawn without a box, even
    // with the checkable flag.
    auto* i = new QListWidgetItem(text, list);
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    i->setCheckState(Qt::Unchecked);
    return i;
}

// A row that does not exist gives a null item and counts as not ticked.
bool ticked(QListWidget* list, int row)
{
    return list->item(row) && list->item(row)->checkState() == Qt::Checked;
}

} // namespace

Tfmsgyaz::Tfmsgyaz(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmsgyaz"));
    setWindowTitle(QStringLiteral("Yeni mesaj"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("ToolButton3", QStringLiteral("     &Gönder     "), QStyle::SP_DialogApplyButton,
                                     [this] { ToolButton3Click(); })
                       .into(&ToolButton3),
                   ReportButton::own("ToolButton4", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { ToolButton4Click(); })
                       .afterSeparator()
                       .into(&ToolButton4)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* mesaj = new QWidget(PageControl1);
    auto button = [mesaj](const char* name, const QString& text) {
        auto* b = new QPushButton(text, mesaj);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    CheckListBox1 = new QListWidget(mesaj);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    BitBtn4 = button("BitBtn4", QStringLiteral("Tümünü Seç"));
    BitBtn5 = button("BitBtn5", QStringLiteral("Tümünü Kaldır"));
    BitBtn1 = button("BitBtn1", QStringLiteral("&Gönder"));
    Memo1 = new QPlainTextEdit(mesaj);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    CheckListBox2 = new QListWidget(mesaj);
    CheckListBox2->setObjectName(QStringLiteral("CheckListBox2"));
    CheckListBox2->setFlow(QListView::LeftToRight);
    CheckListBox2->setMaximumHeight(30);
    // The order is fixed: ToolButton3Click reads row 0 as SMS and row 1 as e-mail.
    checkItem(CheckListBox2, QStringLiteral("Sms"));
    checkItem(CheckListBox2, QStringLiteral("e-Posta"));

    auto* kime = new QVBoxLayout;
    kime->addWidget(boldLabel(QStringLiteral("Kime"), mesaj));
    kime->addWidget(CheckListBox1, 1);
    auto* secim = new QHBoxLayout;
    secim->addWidget(BitBtn4);
    secim->addWidget(BitBtn5);
    kime->addLayout(secim);
    auto* metin = new QVBoxLayout;
    metin->addWidget(boldLabel(QStringLiteral("Mesaj"), mesaj));
    metin->addWidget(Memo1, 1);
    auto* ile = new QGroupBox(QStringLiteral("Mesaj ile birlikte"), mesaj);
    auto* ileL = new QHBoxLayout(ile);
    ileL->addWidget(CheckListBox2);
    metin->addWidget(ile);
    auto* gonder = new QHBoxLayout;
    gonder->addStretch();
    gonder->addWidget(BitBtn1);
    metin->addLayout(gonder);
    auto* govde = new QHBoxLayout(mesaj);
    govde->addLayout(kime, 2);
    govde->addLayout(metin, 3);
    PageControl1->addTab(mesaj, QStringLiteral("Mesaj"));
    DokYonet1 = new TDokYonet(PageControl1);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    PageControl1->addTab(DokYonet1, QStringLiteral("Döküman Yönetimi"));
    stackBarOverPanel(*this, bar, PageControl1);
    resize(720, 460);

    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, guarded([this] { BitBtn4Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, guarded([this] { BitBtn5Click(); }));
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        // The memo takes at most 500 characters.
        if (Memo1->toPlainText().size() <= kEnUzun) return;
        // Without the blocker setPlainText would raise textChanged and enter this handler again.
        // The cut is made at the end of the text: pasting 20 characters into the middle of 490
        // gives 510, and the last 10 of the old text are lost. Replacing the whole text also
        // clears the undo history and moves the cursor, which is then put at the end.
        QSignalBlocker b(Memo1);
        Memo1->setPlainText(Memo1->toPlainText().left(kEnUzun));
        Memo1->moveCursor(QTextCursor::End);
    });
}

// The panel is a child widget and outlives the members of this class for a moment, so it must let
// go of dokMaster here.
Tfmsgyaz::~Tfmsgyaz()
{
    DokYonet1->DokMasterDataSet = nullptr;
}

void Tfmsgyaz::MasterShow()
{
    setListColour(*this);
    // List and codes are emptied together and filled in the same loop, which keeps their rows
    // aligned. Sorting or filtering only one of them would send messages to the wrong users.
    CheckListBox1->clear();
    Kodlar.clear();
    // KNO as second sort key gives users with the same name a fixed order.
    Query q(dbDeri().connection(), QStringLiteral("SELECT KNO, ADI FROM KULLAN ORDER BY ADI, KNO"));
    q.exec();
    while (q.next()) {
        checkItem(CheckListBox1, q.text(QStringLiteral("ADI")));
        Kodlar << q.text(QStringLiteral("KNO"));
    }
    // The number is taken when the form opens, not when it sends, so the document panel has a
    // number to work with while the message is still being written. The same BelgeNo is later
    // stored with the message.
    BelgeNo = u4NumaraAl(QStringLiteral("MESAJBELGENO"), QStringLiteral("YMSGSRV"), QStringLiteral("BELGENO"));
    messageDocumentMaster(dokMaster, BelgeNo);
    DokYonet1->DokMasterDataSet = &dokMaster;
    DokYonet1->DokMasterDataSetFields = QStringLiteral("BELGENO");
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("MSGID");
    DokYonet1->Yenile();
}

// Needs the list that MasterShow fills. An empty code, which callers pass for "no recipient", and
// a code that is not in the list are both ignored.
void Tfmsgyaz::tickUser(const QString& kno)
{
    const qsizetype i = Kodlar.indexOf(kno);
    if (!kno.isEmpty() && i >= 0) CheckListBox1->item(int(i))->setCheckState(Qt::Checked);
}

void Tfmsgyaz::Sec(bool on)
{
    for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Gives the path of one document, the row selected in the panel's grid or else the first, and an
// empty string when the panel has no documents. It moves the panel's query to that row.
QString Tfmsgyaz::attachment()
{
    QueryDataSet& d = DokYonet1->query();
    if (!d.Active() || d.IsEmpty()) return QString();
    const int row = DokYonet1->DBGrid1->currentIndex().isValid() ? DokYonet1->DBGrid1->currentIndex().row() : 0;
    // View rows count from 0 and record numbers from 1, so grid row 2 is record 3.
    d.setRecNo(row + 1);
    return docFileIn(DokKlasorYolu(d), d.FieldByName(QStringLiteral("DOCNAME")).asString());
}

void Tfmsgyaz::ToolButton3Click()
{
    const QString text = Memo1->toPlainText();
    // Only the test is trimmed. The text is stored and passed on with its leading and trailing
    // blanks.
    if (text.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Mesaj giriniz"));
        return;
    }
    QList<MessageRecipient> to;
    // The name comes from the list row and the code from the same position in Kodlar.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (ticked(CheckListBox1, i)) to << MessageRecipient{Kodlar.value(i), CheckListBox1->item(i)->text()};
    if (to.isEmpty()) {
        u4Uyari(QStringLiteral("Kime bilgisi belirtilmemiş"));
        return;
    }
    Database& db = dbDeri().connection();
    // If this throws, nothing below runs: no SMS or mail form opens, and this window is not closed
    // by this method.
    sendInternalMessage(db, text, to, sessionMessageUser(), BelgeNo);

    // The copies start once the rows are in.
    const bool sms = ticked(CheckListBox2, 0), mail = ticked(CheckListBox2, 1);
    QStringList numaralar, adresler;
    // The internal message goes to all ticked users, the copies only to those with contact data. A
    // user without a PERS row or with a blank field is passed over silently: three ticked users of
    // whom one has no CEPTEL give two numbers.
    if (sms || mail)
        for (const MessageRecipient& r : to) {
            Query q(db, QStringLiteral("SELECT CEPTEL, EMAIL1 FROM PERS WHERE KNO = :KNO"));
            q.bind(QStringLiteral("KNO"), r.code);
            q.exec();
            if (!q.next()) continue;
            if (sms && !q.text(QStringLiteral("CEPTEL")).trimmed().isEmpty()) numaralar << q.text(QStringLiteral("CEPTEL"));
            if (mail && !q.text(QStringLiteral("EMAIL1")).trimmed().isEmpty()) adresler << q.text(QStringLiteral("EMAIL1"));
        }
    u4Uyari(QStringLiteral("Mesaj gönderilmiştir"));
    const QString aktivite = u4ParamOku(QStringLiteral("DEFAKTKOD"));
    if (!numaralar.isEmpty()) {
        // One blank code and one blank name per number keep the three lists equal in length: two
        // numbers travel with two empty codes and two empty names.
        const QStringList bos(numaralar.size(), QString());
        openDeclaredForm(QStringLiteral("Tfsendsms"),
                         {.owner = this,
                          .ek = {{QStringLiteral("Kodlar"), bos},
                                 {QStringLiteral("Adlar"), bos},
                                 {QStringLiteral("Numaralar"), numaralar},
                                 {QStringLiteral("Aktivite"), aktivite},
                                 {QStringLiteral("Mesaj"), text},
                                 {QStringLiteral("Hemen"), true}}});
    }
    if (!adresler.isEmpty()) {
        // The subject is the first 60 characters of the text. attachment is called while the
        // document panel still exists, and only that one document goes along.
        const QStringList bos(adresler.size(), QString());
        // The composer outlives this window: it is handed no owner.
        openDeclaredForm(QStringLiteral("Tfmailsend"),
                         {.ek = {{QStringLiteral("Kodlar"), bos},
                                 {QStringLiteral("Adlar"), bos},
                                 {QStringLiteral("Adresler"), adresler},
                                 {QStringLiteral("Konu"), text.left(60)},
                                 {QStringLiteral("Govde"), text},
                                 {QStringLiteral("AktiviteKodu"), aktivite},
                                 {QStringLiteral("EkDosya"), attachment()}}});
    }
    // Sahip may be null or another kind of window, in which case nothing is refreshed.
    if (auto* w = qobject_cast<Tfmsgekr*>(Sahip.data())) {
        // The message is already stored, so a failed refresh is swallowed; otherwise it would skip
        // closeForm and leave a sent message open for a second sending.
        try {
            w->msg_refresh();
        } catch (...) {
        }
    }
    closeForm(*this);
}

void Tfmsgyaz::ToolButton4Click()
{
    closeForm(*this);
}

void Tfmsgyaz::keyPressEvent(QKeyEvent* e)
{
    if (formKey(e, {}, [this] { ToolButton4Click(); })) return;
    QWidget::keyPressEvent(e);
}

// MasterShow comes first because ticks need the filled list. The text is set through the memo, so
// the 500-character limit cuts a longer forwarded message too.
Tfmsgyaz* msgyazAc(const QStringList& Kodlar, const QString& Mesaj, QWidget* Sahip)
{
    auto* f = openMdiForm<Tfmsgyaz>(Sahip);
    f->Sahip = Sahip;
    f->MasterShow();
    for (const QString& k : Kodlar) f->tickUser(k);
    f->Memo1->setPlainText(Mesaj);
    return f;
}

} // namespace vx
