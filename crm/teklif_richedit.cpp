/*
 * Opens a larger editor on one text field of a dataset that belongs to another form.
 * teklif_RichEditAc takes the dataset, the field name and the mode from the options, then
 * mastershow binds the editor and puts the record in edit. The dataset may be gone before the
 * editor closes, so m_watch is linked to it and callerAlive is asked before Veri is used again.
 * Text reaches the field through updateRecord, on save and on each close.
 */
#include "crm/teklif_richedit.h"

#include "framework/ortala.h"
#include "core/dataset/dataset.h"
#include "framework/dbrichedit.h"
#include "framework/dokyonet.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"

#include <QCloseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {
// One name shared by all the editors, created at the first call. The reference lets tbBelgeAcClick
// assign to it.
QString& lastFile()
{
    static QString name;
    return name;
}
} // namespace

QString teklif_RichEditSonDosya()
{
    return lastFile();
}

Tfteklif_RichEdit::Tfteklif_RichEdit(QWidget* parent) : TfBaseForm(parent)
{
    setObjectName(QStringLiteral("fteklif_RichEdit"));
    setWindowTitle(QStringLiteral("Açıklama"));
    resize(720, 480);
    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Each entry holds a reference to the member pointer, so the loop's assignment to b.button
    // fills tbBelgeAc and the others.
    const struct {
        QToolButton*& button;
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (Tfteklif_RichEdit::*click)();
    } buttons[] = {
        {tbBelgeAc, "tbBelgeAc", "Belge aç", QStyle::SP_DialogOpenButton, &Tfteklif_RichEdit::tbBelgeAcClick},
        {tbSil, "tbSil", "Sil", QStyle::SP_TrashIcon, &Tfteklif_RichEdit::tbSilClick},
        {tbKaydet, "tbKaydet", "Kaydet", QStyle::SP_DialogSaveButton, &Tfteklif_RichEdit::tbKaydetClick},
        {tbVazgec, "tbVazgec", "Vazgeç", QStyle::SP_DialogCancelButton, &Tfteklif_RichEdit::tbVazgecClick},
    };
    for (const auto& b : buttons) {
        b.button = ToolBar1->addBarButton(b.name, QString::fromUtf8(b.hint), b.icon);
        b.button->setToolTip(QString::fromUtf8(b.hint));
        b.button->setFocusPolicy(Qt::NoFocus); // the text keeps the focus, as typed
        connect(b.button, &QToolButton::clicked, this, guarded(this, b.click));
    }
    DBRichEdit1 = new DBRichEdit(this);
    DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(DBRichEdit1, 1);
}

Tfteklif_RichEdit::~Tfteklif_RichEdit()
{
    // The editor lets go of the caller's set (when it still exists) before its own parts go.
    if (callerAlive()) Veri->removeLink(&m_watch);
    DBRichEdit1->setDataSource(nullptr);
    DataSource1.setDataSet(nullptr);
}

// Veri, AlanAdi and MemoModu must be set before this call. A record already in Edit or Insert is
// carried on with, and only another state gets Edit().
void Tfteklif_RichEdit::mastershow()
{
    if (!Veri) return;
    Veri->addLink(&m_watch);
    DataSource1.setDataSet(Veri);
    DBRichEdit1->setPlainTextMode(MemoModu);
    DBRichEdit1->setDataSource(&DataSource1);
    DBRichEdit1->setDataField(AlanAdi);
    const DataSetState s = Veri->State();
    if (s != DataSetState::Edit && s != DataSetState::Insert) Veri->Edit();
}

// When the set is gone, the editor is unbound and Veri becomes null, so later calls stop at the
// null test in alive().
bool Tfteklif_RichEdit::callerAlive()
{
    if (m_watch.alive(Veri)) return true;
    DBRichEdit1->setDataSource(nullptr);
    DataSource1.setDataSet(nullptr);
    Veri = nullptr;
    return false;
}

void Tfteklif_RichEdit::tbBelgeAcClick()
{
    if (!callerAlive()) return;
    const QString path = openFileDialogSeam()(this, QStringLiteral("Tüm Dosyalar (*)"));
    if (path.isEmpty()) return;
    DBRichEdit1->LoadFromFile(path);
    // Noted only after the load has returned; a cancelled dialog keeps the earlier name.
    lastFile() = path;
}

void Tfteklif_RichEdit::tbSilClick()
{
    DBRichEdit1->clear();
}

void Tfteklif_RichEdit::tbKaydetClick()
{
    if (!callerAlive()) {
        close();
        return;
    }
    // The typed text has to be in the field before Post, or the record would be stored without it.
    DBRichEdit1->updateRecord();
    Veri->Post();
    close();
}

void Tfteklif_RichEdit::tbVazgecClick()
{
    close();
}

void Tfteklif_RichEdit::closeEvent(QCloseEvent* e)
{
    // What was typed stays in the caller's field; its own save or cancel decides.
    runGuarded([this] {
        if (callerAlive()) DBRichEdit1->updateRecord();
    });
    TfBaseForm::closeEvent(e);
}

Tfteklif_RichEdit* teklif_RichEditAc(const FormOptions& Options)
{
    DataSet* const veri = optionDataset(Options, QStringLiteral("Veri"));
    if (!veri) return nullptr;
    auto* f = openMdiForm<Tfteklif_RichEdit>(nullptr);
    f->Veri = veri;
    f->AlanAdi = Options.ek.value(QStringLiteral("AlanAdi")).toString();
    f->MemoModu = Options.ek.value(QStringLiteral("MemoModu")).toBool();
    // Reads the three values set just above, so it comes after them.
    f->mastershow();
    ortala(*f);
    return f;
}

} // namespace vx
