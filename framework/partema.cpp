/*
 * Edits a colour theme one screen element at a time through two colour edits that are shared by
 * all the elements. Picking a row in the list binds the edits to that element's columns, and a
 * change of their text repaints the gradient strip. The strip has no paint code of its own: the
 * form filters its events and draws it from the numbers in the edits. A new record starts with a
 * full set of default colours.
 */
#include "framework/partema.h"

#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

namespace vx {

namespace {

struct Eleman {
    const char* text;
    const char* col1;
    const char* col2; // null: one colour
};

// The list is filled in this order and lstElemanClick uses its row as the index here, so the list
// must not be sorted or filtered on its own.
const Eleman kElemanlar[] = {
    {"Hızlı Erişim Çubuğu", "MENUTBAR1", "MENUTBAR2"},
    {"Ana Menü Zemin", "MENUZEMIN1", "MENUZEMIN2"},
    {"Bilgi Giriş İşlem Çubuğu", "BILGIGIRIS1", "BILGIGIRIS2"},
    {"Üst Menü", "MAINMENU", nullptr},
    {"Liste Ekranı Zemin", "LISTEZEMIN", nullptr},
    {"Liste Ekranı Sıralanan Kolon", "LISTEINDEX", nullptr},
    {"Liste Ekranı Başlık Yazı", "LISTECAPTEXT", nullptr},
    {"Liste Ekranı Başlık Zemin", "LISTECAPZEMIN", nullptr},
    {"Zorunlu Alan Rengi", "NOTNULLFIELD", nullptr},
};

// Dots are taken as digit grouping, so "1.234.567" reads as 1234567. An empty text or one that is
// no number gives 0, which previews as black.
unsigned editColour(const QLineEdit* e)
{
    QString t = e->text();
    t.remove(u'.');
    bool ok = false;
    const unsigned v = t.toUInt(&ok);
    return ok ? v : 0;
}

// Packs the palette colour with red in the lowest byte: red 0x11, green 0x22 and blue 0x33 give
// 0x332211.
unsigned buttonFaceRef()
{
    const QColor c = QApplication::palette().color(QPalette::Button);
    return unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16;
}

} // namespace

Tfpartema::Tfpartema(QWidget* parent) : TfBaseFormDBM(parent)
{
    setObjectName(QStringLiteral("fpartema"));
    setWindowTitle(QStringLiteral("Temalar"));
    setGeometry(190, 30, 600, 460);
    auto* page = new QVBoxLayout(TabGiris1);
    auto* kodLabel = new QLabel(QStringLiteral("Tema Kodu"), TabGiris1);
    page->addWidget(kodLabel);
    edtTemaKod = new DBEdit(TabGiris1);
    edtTemaKod->setObjectName(QStringLiteral("edtTemaKod"));
    edtTemaKod->setDataSource(&dSource);
    edtTemaKod->setDataField(QStringLiteral("TEMAKOD"));
    page->addWidget(edtTemaKod);
    lstEleman = new QListWidget(TabGiris1);
    lstEleman->setObjectName(QStringLiteral("lstEleman"));
    for (const Eleman& e : kElemanlar) lstEleman->addItem(QString::fromUtf8(e.text));
    page->addWidget(lstEleman, 1);
    grpRenk = new QGroupBox(TabGiris1);
    grpRenk->setObjectName(QStringLiteral("grpRenk"));
    auto* g = new QVBoxLayout(grpRenk);
    edtRenk1 = new TQDXDBComEdit5(grpRenk);
    edtRenk1->setObjectName(QStringLiteral("edtRenk1"));
    edtRenk2 = new TQDXDBComEdit5(grpRenk);
    edtRenk2->setObjectName(QStringLiteral("edtRenk2"));
    for (TQDXDBComEdit5* e : {edtRenk1, edtRenk2}) {
        e->XlTable = QStringLiteral("XCOLOR");
        e->setDataSource(&dSource);
        g->addWidget(e);
        connect(e, &QLineEdit::textChanged, this, guarded([this] { refreshPreview(); }));
    }
    tbGradient = new QWidget(grpRenk);
    tbGradient->setObjectName(QStringLiteral("tbGradient"));
    tbGradient->setMinimumHeight(28);
    tbGradient->installEventFilter(this);
    g->addWidget(tbGradient);
    page->addWidget(grpRenk);
    connect(lstEleman, &QListWidget::currentRowChanged, this, guarded([this] { lstElemanClick(); }));
}

void Tfpartema::MasterShow()
{
    // Set before the base MasterShow, because partemaAc gives the form no table name.
    DosyaAdi = QStringLiteral("PARTEMA");
    TfBaseFormDBM::MasterShow();
    for (TQDXDBComEdit5* e : {edtRenk1, edtRenk2}) e->wireLookup();
    lstEleman->setCurrentRow(0);
    // Called directly because setCurrentRow emits nothing when row 0 is already current, and the
    // edits must be bound in that case too.
    lstElemanClick();
}

void Tfpartema::lstElemanClick()
{
    // The current row is -1 while nothing is selected; the bound turns that into the first
    // element.
    const int i = qBound(0, lstEleman->currentRow(), int(std::size(kElemanlar)) - 1);
    const Eleman& e = kElemanlar[i];
    grpRenk->setTitle(QString::fromUtf8(e.text));
    edtRenk1->setDataField(QString::fromLatin1(e.col1));
    // For a one-colour element the second edit is only hidden and stays bound to its former
    // column, which is why the preview code tests isHidden before reading it.
    edtRenk2->setVisible(e.col2 != nullptr);
    if (e.col2) edtRenk2->setDataField(QString::fromLatin1(e.col2));
    refreshPreview();
}

unsigned Tfpartema::previewColour1() const
{
    return editColour(edtRenk1);
}

unsigned Tfpartema::previewColour2() const
{
    // With one colour both ends of the gradient are the same. isHidden tells an edit hidden on
    // purpose from one whose page is not on screen yet, which isVisible would not.
    return edtRenk2->isHidden() ? previewColour1() : editColour(edtRenk2);
}

void Tfpartema::refreshPreview()
{
    edtRenk1->renkGoster(int(previewColour1()));
    if (!edtRenk2->isHidden()) edtRenk2->renkGoster(int(previewColour2()));
    tbGradient->update();
}

void Tfpartema::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // The numbers have red in the lowest byte, as in buttonFaceRef: 0x9E3A05 is red 05, green 3A,
    // blue 9E. Each column named in kElemanlar has its default here.
    const std::pair<const char*, unsigned> defaults[] = {
        {"MENUTBAR1", 0xFFFFFF},   {"MENUZEMIN1", 0xFFFFFF}, {"BILGIGIRIS1", 0xFFFFFF},
        {"MENUTBAR2", 0x9E3A05},   {"MENUZEMIN2", 0x9E3A05}, {"BILGIGIRIS2", 0x9E3A05},
        {"MAINMENU", 0x9E3A05},    {"LISTEZEMIN", 0xFFEBE7}, {"LISTEINDEX", 0xEFD3C6},
        {"LISTECAPTEXT", 0x840000}, {"LISTECAPZEMIN", buttonFaceRef()}, {"NOTNULLFIELD", 0xE0E2E2}};
    for (const auto& [name, value] : defaults) dSet.FieldByName(QString::fromLatin1(name)).setValue(qint64(value));
}

bool Tfpartema::eventFilter(QObject* o, QEvent* e)
{
    if (o == tbGradient && e->type() == QEvent::Paint) {
        QPainter p(tbGradient);
        u4GradyanBoya(p, tbGradient, previewColour1(), previewColour2());
        // True ends the event here, so the widget's own painting does not follow.
        return true;
    }
    return TfBaseFormDBM::eventFilter(o, e);
}

void partemaAc()
{
    auto* f = openMdiForm<Tfpartema>(nullptr);
    f->YeniKayitModu = false;
    f->SorguModu = false;
    f->ModulKodu = QStringLiteral("M_TNM_TEMA");
    f->SabitFiltre.clear();
    f->ListeGizle.clear();
    f->MasterShow();
}

} // namespace vx
