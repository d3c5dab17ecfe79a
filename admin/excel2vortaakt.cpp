/*
 * Runs a two-page import dialog: the first page picks a target table or saved template and a
 * method, the second holds the pasted cells. Tablo is the working data and sg1 its view, so
 * handlers that work on the cells call GridiOku first to keep edits made in the grid, and
 * TabloyuGoster after changing the table. Checks, template storage and the import itself are left
 * to the engine functions, which get Dosya, Tablo and the chosen method. A second small dialog
 * renames a column and can fill it with one value.
 */
#include "admin/excel2vortaakt.h"

#include "framework/toolwindow.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

namespace {

QStringList column0(const QString& sql, const Params& p = {})
{
    Query q(dbDeri().connection(), sql);
    q.bind(p);
    q.exec();
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

// Replaces the list but keeps the text in the box. Signals are blocked because the
// currentTextChanged handlers write Dosya, and clearing the box would otherwise change the target
// table.
void fillCombo(QComboBox* box, const QStringList& items)
{
    const QString text = box->currentText();
    box->blockSignals(true);
    box->clear();
    box->addItems(items);
    // Adding items to an empty combo selects the first one. The selection is removed before the
    // saved text goes back, since index -1 also empties the edit field.
    box->setCurrentIndex(-1);
    box->setEditText(text);
    box->blockSignals(false);
}

// NoInsert keeps typed text from being added to the list on Enter. The text may therefore be
// something the list doesn't hold.
QComboBox* lookupCombo(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

const char* const kExplanation =
    "<b>Aktarım Yöntemleri</b><br><br>"
    "<b>1. Silerek Aktar</b><br>Excel'den alınmak istenen kayıt programda varsa önce programdaki kayıt silinir sonra "
    "Excel'den alınır.<br><br>"
    "<b>2. Düzelterek Aktar</b><br>Excel'den alınmak istenen kayıt programda varsa programdaki kayıt Excel'deki kayıta "
    "göre düzeltilir. Bu şekilde o kayıtta girmiş olduğunuz ve Excel'den alınmayan sütun bilgileri korunmuş olur.<br><br>"
    "Dikkat: Bu işlemde; programda olmayan yeni kayıtlar aktarılmayacaktır. Bunun için \"Düzelterek Aktar\" işleminden "
    "sonra ayrıca \"Yenileri Aktar\" yöntemini kullanmanız gerekmektedir.<br><br>"
    "<b>3.Yenileri Aktar</b><br>Excel'den alınmak istenen kayıt programda varsa programdaki bu kayıtlara dokunulmadan "
    "sadece yeni kayıtlarını aktarabilirsiniz.<br><br>"
    "<b>Not: </b>Aktarılan stokların bakiyeleri de aktarılmak isteniyorsa; Bakiye miktarının olduğunu sütunun  adı "
    "STOKBAKIYE yapılmalıdır. Stok hareketi oluşturularak bakiye miktarı kadar stok hareket giriş yapılır. Bu işlem "
    "Düzelterek Aktar seçeneği ile kullanılamaz. Bakiye miktarı 0'dan büyük olanlar aktarılır.";

} // namespace

// Builds both pages without loading the template and table lists; FormShow does that each time the
// dialog is shown. The last two calls bring the enabled states and the grid in line with the
// starting values.
Tfexcel2vortaakt::Tfexcel2vortaakt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fexcel2vortaakt"));
    setWindowTitle(QStringLiteral("Excel -> Vorta Kayıt Aktarım"));
    resize(760, 540);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QStackedWidget(this);
    root->addWidget(PageControl1);

    const auto toolButton = addToolButton;

    // Page "Giriş"
    TabGiris = new QWidget(PageControl1);
    TabGiris->setObjectName(QStringLiteral("TabGiris"));
    auto* giris = new QVBoxLayout(TabGiris);
    QToolBar* bar1 = makeEntryToolBar(TabGiris);
    btnDevam = toolButton(bar1, "ToolButton3", QStringLiteral("        Devam        "), 2);
    btnCikis = toolButton(bar1, "btnCikis", QStringLiteral("Çıkış"), 0);
    giris->addWidget(bar1);
    auto* body = new QHBoxLayout;
    auto* explanation = new QLabel(QString::fromUtf8(kExplanation), TabGiris);
    explanation->setObjectName(QStringLiteral("lblAciklama"));
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    explanation->setFrameShape(QFrame::StyledPanel);
    explanation->setMargin(8);
    body->addWidget(explanation, 3);
    auto* right = new QVBoxLayout;
    auto* sablon = new QGroupBox(QStringLiteral(" Şablon Seç "), TabGiris);
    auto* sl = new QFormLayout(sablon);
    rbMevcut = new QRadioButton(QStringLiteral("Mevcut Şablon"), sablon);
    rbYeni = new QRadioButton(QStringLiteral("Yeni Şablon"), sablon);
    MevcutSablon = lookupCombo(sablon, "MevcutSablon");
    YeniSablon = lookupCombo(sablon, "YeniSablon");
    sl->addRow(rbMevcut, MevcutSablon);
    sl->addRow(rbYeni, YeniSablon);
    // Checked before toggled is connected, so no handler runs here and SablonSecimChange has to be
    // called at the end of the constructor.
    rbMevcut->setChecked(true);
    right->addWidget(sablon);
    auto* yontem = new QGroupBox(QStringLiteral(" Aktarım Seçimi "), TabGiris);
    auto* yl = new QVBoxLayout(yontem);
    rbSilerek = new QRadioButton(QStringLiteral("Silerek Aktar"), yontem);
    rbDuzelterek = new QRadioButton(QStringLiteral("Düzelterek Aktar"), yontem);
    rbYeniler = new QRadioButton(QStringLiteral("Yenileri Aktar"), yontem);
    rbSilerek->setObjectName(QStringLiteral("rbSilerek"));
    rbDuzelterek->setObjectName(QStringLiteral("rbDuzelterek"));
    rbYeniler->setObjectName(QStringLiteral("rbYeniler"));
    // The same method is the fallback in Yontem(), so the two should be changed together.
    rbDuzelterek->setChecked(true);
    yl->addWidget(rbSilerek);
    yl->addWidget(rbDuzelterek);
    yl->addWidget(rbYeniler);
    right->addWidget(yontem);
    right->addStretch();
    body->addLayout(right, 2);
    giris->addLayout(body);
    PageControl1->addWidget(TabGiris);

    // Page "Aktarım"
    TabAktarim = new QWidget(PageControl1);
    TabAktarim->setObjectName(QStringLiteral("TabAktarim"));
    auto* aktarim = new QVBoxLayout(TabAktarim);
    QToolBar* bar2 = makeEntryToolBar(TabAktarim);
    btnYapistir = toolButton(bar2, "btnYapistir", QStringLiteral("Sıfırla ve &Yapıştır"), 2);
    btnSutunEkle = toolButton(bar2, "btnSutunEkle", QStringLiteral("Sütun &Ekle"), -1);
    btnSutunSil = toolButton(bar2, "btnSutunSil", QStringLiteral("Sütun &Sil"), -1);
    btnSutunDuzelt = toolButton(bar2, "btnSutunDuzelt", QStringLiteral("Sütun &Düzelt"), -1);
    btnSablonKaydet = toolButton(bar2, "btnSablonKaydet", QStringLiteral("Şablonu &Kaydet"), -1);
    btnSablonSil = toolButton(bar2, "btnSablonSil", QStringLiteral("Şablon Sil"), -1);
    btnAktar = toolButton(bar2, "btnAktar", QStringLiteral("Aktar"), -1);
    btnGeri = toolButton(bar2, "btnGeri", QStringLiteral("&Geri"), 34);
    aktarim->addWidget(bar2);
    sg1 = new QTableWidget(TabAktarim);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sg1->verticalHeader()->setDefaultSectionSize(20);
    sg1->verticalHeader()->setSectionsClickable(false);
    aktarim->addWidget(sg1, 1);
    pnlIlerleme = new QWidget(TabAktarim);
    pnlIlerleme->setObjectName(QStringLiteral("pnlIlerleme"));
    auto* pl = new QVBoxLayout(pnlIlerleme);
    pl->addWidget(new QLabel(QStringLiteral("Aktarım yapılyor. Lütfen bekleyiniz."), pnlIlerleme));
    ProgressBar1 = new QProgressBar(pnlIlerleme);
    pl->addWidget(ProgressBar1);
    pnlIlerleme->hide();
    aktarim->addWidget(pnlIlerleme);
    PageControl1->addWidget(TabAktarim);

    auto* group = new QButtonGroup(this);
    group->addButton(rbMevcut);
    group->addButton(rbYeni);
    // One connection is enough: the two buttons exclude each other, so rbMevcut toggles whichever
    // of them is picked.
    connect(rbMevcut, &QRadioButton::toggled, this, guarded([this] { SablonSecimChange(); }));
    // A template name is turned into its table at once. Blank text empties Dosya without a query.
    connect(MevcutSablon, &QComboBox::currentTextChanged, this, guarded([this](const QString& text) {
                Dosya = text.trimmed().isEmpty() ? QString() : sablonDosyasi(dbDeri().connection(), text);
            }));
    connect(YeniSablon, &QComboBox::currentTextChanged, this, guarded([this](const QString& text) { Dosya = text; }));
    connect(btnDevam, &QToolButton::clicked, this, guarded([this] { ToolButton3Click(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { reject(); }));
    connect(btnYapistir, &QToolButton::clicked, this, guarded([this] { btnYapistirClick(); }));
    connect(btnSutunEkle, &QToolButton::clicked, this, guarded([this] { btnSutunEkleClick(); }));
    connect(btnSutunSil, &QToolButton::clicked, this, guarded([this] { btnSutunSilClick(); }));
    connect(btnSutunDuzelt, &QToolButton::clicked, this, guarded([this] { btnSutunDuzeltClick(); }));
    connect(btnSablonKaydet, &QToolButton::clicked, this, guarded([this] { btnSablonKaydetClick(); }));
    connect(btnSablonSil, &QToolButton::clicked, this, guarded([this] { btnSablonSilClick(); }));
    connect(btnAktar, &QToolButton::clicked, this, guarded([this] { btnAktarClick(); }));
    // Going back leaves Tablo and the grid as they are; they are reset only when the user
    // continues from the first page again.
    connect(btnGeri, &QToolButton::clicked, this, guarded([this] { PageControl1->setCurrentWidget(TabGiris); }));
    SablonSecimChange();
    TabloyuGoster();
}

// FormShow runs queries that may throw, and exceptions must not escape from a Qt event handler,
// hence runGuarded.
void Tfexcel2vortaakt::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void Tfexcel2vortaakt::FormShow()
{
    // Screen centre minus dialog centre gives the top left corner. With a free area of 1920x1040
    // at the origin and a 760x540 dialog that is (959,519) - (379,269) = (580,250).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setListColour(*this);
    // Both boxes keep their text while their lists are reloaded, so templates saved or deleted
    // since the last show are taken into account.
    fillCombo(MevcutSablon, sablonAdlari(dbDeri().connection()));
    fillCombo(YeniSablon, aktarimTablolari(dbDeri().connection()));
    PageControl1->setCurrentWidget(TabGiris);
}

// Enables only the box that belongs to the chosen option. A template can be deleted only when an
// existing one is in use, or after one has been saved on the second page.
void Tfexcel2vortaakt::SablonSecimChange()
{
    const bool mevcut = rbMevcut->isChecked();
    MevcutSablon->setEnabled(mevcut);
    YeniSablon->setEnabled(!mevcut);
    btnSablonSil->setEnabled(mevcut);
}

AktarimYontemi Tfexcel2vortaakt::Yontem() const
{
    if (rbSilerek->isChecked()) return AktarimYontemi::Silerek;
    if (rbYeniler->isChecked()) return AktarimYontemi::Yenileri;
    return AktarimYontemi::Duzelterek;
}

// Settles the target table, checks the right to import into it, and only then opens the second
// page with a fresh working table.
void Tfexcel2vortaakt::ToolButton3Click()
{
    Database& db = dbDeri().connection();
    const bool mevcut = rbMevcut->isChecked();
    const QString name = MevcutSablon->currentText();
    // Read again from the active box, because switching the radio buttons doesn't touch Dosya and
    // it may still hold the value of the other box.
    if (mevcut) Dosya = name.trimmed().isEmpty() ? QString() : sablonDosyasi(db, name);
    else Dosya = YeniSablon->currentText();
    if (Dosya.trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Şablon boş geçilemez."));
        return;
    }
    // A refusal leaves this method by an abort, so the user stays on the first page and the
    // earlier Tablo is untouched.
    aktarimYetkiKontrol(Dosya);
    PageControl1->setCurrentWidget(TabAktarim);
    // Without this, a new template would start with the name of the previous one, which saving
    // offers as its default and deleting uses as its target.
    SablonAdi.clear();
    Tablo.sifirla();
    // A template supplies only column names; the table then has those columns and one empty row. A
    // new template keeps the single unnamed column left by sifirla().
    if (mevcut) {
        SablonAdi = name;
        Tablo.sablondan(sablonAlanlari(db, name));
    }
    TabloyuGoster();
}

// Rebuilds the whole grid from Tablo. Edits not yet read by GridiOku are lost here, so callers
// that want them must read them first.
void Tfexcel2vortaakt::TabloyuGoster()
{
    sg1->blockSignals(true);
    sg1->clear();
    sg1->setColumnCount(Tablo.sutunSayisi());
    sg1->setRowCount(int(Tablo.satirlar.size()));
    sg1->setHorizontalHeaderLabels(Tablo.alanlar);
    for (int r = 0; r < Tablo.satirlar.size(); ++r)
        for (int c = 0; c < Tablo.sutunSayisi(); ++c) sg1->setItem(r, c, new QTableWidgetItem(Tablo.hucre(r, c)));
    sg1->resizeColumnsToContents();
    // Each width gets 8 pixels of slack and is held between 80 and 300: a measured 40 becomes 48
    // and then 80, while 350 becomes 358 and then 300.
    for (int c = 0; c < sg1->columnCount(); ++c) sg1->setColumnWidth(c, qBound(80, sg1->columnWidth(c) + 8, 300));
    sg1->blockSignals(false);
}

// Copies the cell texts back into Tablo. Both sizes are tested, so a grid that doesn't match the
// table can't index past its rows or columns. Column names aren't read, because they change only
// through Tablo.
void Tfexcel2vortaakt::GridiOku()
{
    for (int r = 0; r < sg1->rowCount() && r < Tablo.satirlar.size(); ++r)
        for (int c = 0; c < sg1->columnCount() && c < Tablo.sutunSayisi(); ++c)
            if (const QTableWidgetItem* item = sg1->item(r, c)) Tablo.satirlar[r][c] = item->text();
}

void Tfexcel2vortaakt::btnYapistirClick()
{
    Yapistir(QApplication::clipboard()->text());
}

// A text without lines is turned down before Tablo changes, so the current rows and names stay.
// Otherwise the pasted rows replace the old ones.
void Tfexcel2vortaakt::Yapistir(const QString& text)
{
    GridiOku();
    if (!Tablo.yapistir(text)) {
        u4Uyari(QStringLiteral("Panoda veri yok"));
        return;
    }
    TabloyuGoster();
}

void Tfexcel2vortaakt::btnSutunEkleClick()
{
    GridiOku();
    Tablo.sutunEkle();
    TabloyuGoster();
    // Makes the new last column current, so that the edit and delete buttons act on it next.
    sg1->setCurrentCell(0, Tablo.sutunSayisi() - 1);
    sg1->setFocus();
}

void Tfexcel2vortaakt::btnSutunSilClick()
{
    if (u4Mesaj(QStringLiteral("Seçili sütunu silmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes)
        return;
    GridiOku();
    Tablo.sutunSil(qMax(0, sg1->currentColumn()));
    TabloyuGoster();
}

void Tfexcel2vortaakt::btnSutunDuzeltClick()
{
    GridiOku();
    // With no current cell currentColumn() is -1, and the first column is edited instead.
    const int column = qMax(0, sg1->currentColumn());
    // The pointer deletes the dialog on leaving the method; with the parent alone, one would pile
    // up per click until the form closes.
    auto dialog = std::make_unique<Tfexcel2vortaColEdit>(Dosya, this);
    dialog->edtFldName->setEditText(Tablo.alanlar.value(column));
    const int result = dialogHost().modal(QStringLiteral("Tfexcel2vortaColEdit"), [&dialog] { return dialog->exec(); });
    if (result != QDialog::Accepted) return;
    const QString value = dialog->edtNewValue->currentText();
    // A null pointer means rename only. With the box ticked the value goes into every cell of the
    // column, so an empty value clears them all.
    Tablo.sutunDuzelt(column, dialog->edtFldName->currentText(), dialog->cbDegistir->isChecked() ? &value : nullptr);
    TabloyuGoster();
}

void Tfexcel2vortaakt::btnSablonKaydetClick()
{
    GridiOku();
    // SablonAdi is passed by reference and takes the saved name. From then on there is a template
    // to delete, even when the user started with a new one.
    if (sablonKaydet(dbDeri().connection(), Dosya, Tablo, SablonAdi)) btnSablonSil->setEnabled(true);
}

void Tfexcel2vortaakt::btnSablonSilClick()
{
    if (!sablonSil(dbDeri().connection(), SablonAdi)) return;
    // Emptied before the refill because fillCombo would put the deleted name back. Signals are
    // live here, so clearing a name also empties Dosya.
    MevcutSablon->setEditText(QString());
    fillCombo(MevcutSablon, sablonAdlari(dbDeri().connection()));
    PageControl1->setCurrentWidget(TabGiris);
}

// Hands the engine three callbacks that drive the progress panel, then redraws the grid whether
// the import succeeds or not.
void Tfexcel2vortaakt::btnAktarClick()
{
    GridiOku();
    AktarimIzleyici izleyici;
    izleyici.basla = [this](int maximum) {
        ProgressBar1->setRange(0, maximum);
        ProgressBar1->setValue(0);
        pnlIlerleme->show();
        // Lets the panel paint during the import. User input is held back, so a second click or a
        // close can't reach the form while the transaction is open.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    izleyici.ilerle = [this] {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    izleyici.bitir = [this] { pnlIlerleme->hide(); };
    // The engine may have added columns to Tablo before it stopped, so the grid is redrawn on
    // failure too. The exception is then passed on to the guarded slot.
    try {
        excelAktar(dbDeri().connection(), Dosya, Tablo, Yontem(), izleyici);
    } catch (...) {
        TabloyuGoster(); // appended required columns
        throw;
    }
    TabloyuGoster();
}

void Tfexcel2vortaakt::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Offers the field names the dictionary holds for Dosya. When DBConn isn't set the query is
// skipped and the name has to be typed.
Tfexcel2vortaColEdit::Tfexcel2vortaColEdit(const QString& Dosya, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fexcel2vortaColEdit"));
    setWindowTitle(QStringLiteral("Sütun Düzelt"));
    auto* layout = new QFormLayout(this);
    edtFldName = lookupCombo(this, "edtFldName");
    if (dbDeri().DBConn)
        edtFldName->addItems(column0(QStringLiteral("select SADI from YSAHA where DOSYA=:DOSYA order by SADI"),
                                     {{QStringLiteral("DOSYA"), Dosya}}));
    edtFldName->setCurrentIndex(-1);
    edtFldName->installEventFilter(this);
    cbDegistir = new QCheckBox(QStringLiteral("Değerleri Değiştir"), this);
    cbDegistir->setObjectName(QStringLiteral("cbDegistir"));
    edtNewValue = lookupCombo(this, "edtNewValue");
    edtNewValue->setEnabled(false);
    layout->addRow(QStringLiteral("Alan Adı"), edtFldName);
    layout->addRow(QString(), cbDegistir);
    layout->addRow(QStringLiteral("Yeni Değer"), edtNewValue);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Çıkış"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addRow(buttons);
    // The value box follows the tick, so a value can be entered only when it will be used.
    connect(cbDegistir, &QCheckBox::toggled, edtNewValue, &QWidget::setEnabled);
    connect(buttons, &QDialogButtonBox::accepted, this, guarded([this] { accept(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, guarded([this] { reject(); }));
}

// F6 in the field name box opens its list. Returning true stops the key there; other events take
// the normal path.
bool Tfexcel2vortaColEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtFldName && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        edtFldName->showPopup();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void excel2vortaaktAc(const QString& Dosya)
{
    // The form has no parent, so the pointer is what frees it once the modal call returns.
    auto form = std::make_unique<Tfexcel2vortaakt>();
    form->Dosya = Dosya;
    dialogHost().modal(QStringLiteral("Tfexcel2vortaakt"), [&form] { return form->exec(); });
}

} // namespace vx
