/*
 * Shows one message read-only together with its documents, and starts a reply or a forward from
 * it. msgokuAc opens the form, copies the message into its fields and then calls MasterShow, which
 * carries them to the labels, the memo and the document panel, so the fields have to be set first.
 * The panel hangs on dokMaster, a one-row dataset that messageDocumentMaster fills; the composer
 * uses the same function for its own panel.
 */
#include "messaging/msgoku.h"

#include "framework/reportform.h"
#include "framework/plainform.h"
#include "framework/dokyonet.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "messaging/msgekr.h"
#include "messaging/msgyaz.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// Keeps the dataset at one row holding the same number in BELGENO and MSGID. The first call with
// 17 opens it and appends the row; a later call with 18 edits that row, so both fields then hold
// 18 and no second row appears.
void messageDocumentMaster(DataSet& master, double belgeNo)
{
    if (!master.Active()) {
        // The fields are defined before Open, and only if they are absent, so a dataset that was
        // closed and comes back here does not get them twice.
        if (!master.FindField(QStringLiteral("BELGENO"))) {
            master.addField(QStringLiteral("BELGENO"), u'F');
            master.addField(QStringLiteral("MSGID"), u'F');
        }
        master.Open();
    }
    if (master.IsEmpty()) master.Append();
    else master.Edit();
    master.FieldByName(QStringLiteral("BELGENO")).setValue(belgeNo);
    master.FieldByName(QStringLiteral("MSGID")).setValue(belgeNo);
    master.Post();
}

Tfmsgoku::Tfmsgoku(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmsgoku"));
    setWindowTitle(QStringLiteral("Mesaj"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("ToolButton3", QStringLiteral("&Cevap "), QStyle::SP_ArrowBack,
                                     [this] { ToolButton3Click(); })
                       .into(&ToolButton3),
                   ReportButton::own("ToolButton4", QStringLiteral("        Çıkış        "), QStyle::SP_DialogCloseButton,
                                     [this] { ToolButton4Click(); })
                       .afterSeparator()
                       .into(&ToolButton4)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* mesaj = new QWidget(PageControl1);
    auto* g = new QGridLayout(mesaj);
    auto label = [&](const char* name) {
        auto* l = new QLabel(mesaj);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblKimden = label("lblKimden");
    lblTarih = label("lblTarih");
    lblKime = label("lblKime");
    int row = 0;
    for (const auto& [caption, l] : {std::pair{"Kimden", lblKimden}, std::pair{"Tarih", lblTarih}, std::pair{"Kime", lblKime}})
        addCaptionRow(g, row, QString::fromUtf8(caption), l);
    Memo1 = new QPlainTextEdit(mesaj);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    g->addWidget(Memo1, row, 0, 1, 2);
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
    PageControl1->addTab(mesaj, QStringLiteral("Mesaj"));
    DokYonet1 = new TDokYonet(PageControl1);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    PageControl1->addTab(DokYonet1, QStringLiteral("Döküman Yönetimi"));
    stackBarOverPanel(*this, bar, PageControl1);
    resize(620, 420);
}

// dokMaster is destroyed before the base class deletes the child panel, so the panel's pointer to
// it is cleared first.
Tfmsgoku::~Tfmsgoku()
{
    DokYonet1->DokMasterDataSet = nullptr;
}

void Tfmsgoku::MasterShow()
{
    setListColour(*this);
    // The constructor gives the button its reply caption; only a message that is not answered
    // needs the other one.
    if (!Cevap) ToolButton3->setText(QStringLiteral("İlet"));
    lblKimden->setText(Kimden);
    lblTarih->setText(Tarih.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    lblKime->setText(Kime);
    Memo1->setPlainText(Mesaj);
    messageDocumentMaster(dokMaster, BelgeNo);
    // The master's BELGENO is paired with MSGID on the document side. Dataset and both field names
    // are in place before Yenile is called.
    DokYonet1->DokMasterDataSet = &dokMaster;
    DokYonet1->DokMasterDataSetFields = QStringLiteral("BELGENO");
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("MSGID");
    DokYonet1->Yenile();
}

void Tfmsgoku::ToolButton3Click()
{
    // Sahip becomes null when the window that opened the reader is gone, and the cast also gives
    // null for another kind of window. The composer then has no message window to refresh after
    // sending.
    QWidget* pencere = qobject_cast<Tfmsgekr*>(Sahip.data());
    // A reply ticks the sender and starts with an empty text. A forward ticks nobody and takes the
    // message text along.
    if (Cevap) msgyazAc({KimdenKno}, QString(), pencere);
    else msgyazAc({QString()}, Mesaj, pencere);
}

void Tfmsgoku::ToolButton4Click()
{
    closeForm(*this);
}

void Tfmsgoku::keyPressEvent(QKeyEvent* e)
{
    if (formKey(e, {}, [this] { ToolButton4Click(); })) return;
    QWidget::keyPressEvent(e);
}

Tfmsgoku* msgokuAc(bool Cevap, const QString& KimdenKno, const QString& Kimden, const QString& KimeKno,
                   const QString& Kime, const QString& Mesaj, const QDateTime& Tarih, QWidget* Sahip, double BelgeNo)
{
    // The form deletes itself on close, so a caller that keeps the returned pointer must expect it
    // to become invalid.
    auto* f = openMdiForm<Tfmsgoku>(Sahip);
    f->Cevap = Cevap;
    f->KimdenKno = KimdenKno;
    f->Kimden = Kimden;
    f->KimeKno = KimeKno;
    f->Kime = Kime;
    f->Mesaj = Mesaj;
    f->Tarih = Tarih;
    f->Sahip = Sahip;
    f->BelgeNo = BelgeNo;
    f->MasterShow();
    return f;
}

} // namespace vx
