/*
 * Lets the user rearrange an entry form whose real data controls are built on a surface, picked
 * with a frame and changed through a property list. The widgets themselves are the model:
 * ElemanOku reads geometry, dynamic properties and control members back from them, both for the
 * list and for saving. The selection lives in StretchHandle1; OzellikleriYenile rebuilds the list
 * from it, and an edit goes back through SatirUygula to the selected items. EkranKodu must be set
 * before FormShow, which loads the design through Yukle; a successful save reloads it the same
 * way.
 */
#include "framework/formdizayn.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/secimcercevesi.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "framework/u4popup.h"
#include "framework/datasetmodel.h"
#include "framework/listcolour.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace vx {

namespace {

constexpr int kOzellikGenislik = 185;
// Width of the caption column; eventFilter gives the rest of the viewport to the editors.
constexpr int kRowCaption = 104;
const char* const kRowRole = "row";

// Decides which widget a row gets. Integer and Text both get a plain line edit; the number check
// is made in SatirUygula, which goes by the row name.
enum class Editor { Integer, Text, Button, Choice };

struct RowDef {
    const char* name;
    const char* caption;
    Editor editor;
};

// Listed in display order. The names tie this table to rowShown, OzellikleriYenile and
// SatirUygula, which compare them as strings: a row added only here would show up for each item,
// stay empty and change nothing.
const RowDef kRows[] = {
    {"XLEFT", "Sol", Editor::Integer},
    {"XTOP", "Üst", Editor::Integer},
    {"XWIDTH", "Genişlik", Editor::Integer},
    {"XHEIGHT", "Yükseklik", Editor::Integer},
    {"XFLDNAME", "Alan Adı", Editor::Button},
    {"XCAPTION", "Başlık", Editor::Text},
    {"XLTABLE", "Sorgu Dosya", Editor::Button},
    {"XLFILTER", "Sorgu Filtre", Editor::Text},
    {"XLORDER", "Sorgu Sıralama", Editor::Button},
    {"XLKEY", "Sorgu Anahtar Alan", Editor::Button},
    {"XINDEX", "Index Alan", Editor::Choice},
    {"XREADONLY", "Salt Okunur", Editor::Choice},
    {"XNULL", "Boş Geçilemez", Editor::Choice},
    {"XITEMLIST", "Liste Elemeanları", Editor::Text},
    {"XITEMVALUE", "Liste Değerleri", Editor::Text},
    {"XVISUSERS", "Görebilecek Kullanıcılar", Editor::Text},
    {"XUPDUSERS", "Düzeltebilecek Kullanıcılar", Editor::Text},
    {"XTAB", "Nesne Sırası", Editor::Integer},
};

// Whether an item of kind `t` lets row `row` show; `single`: it is the only one selected.
bool rowShown(const QString& row, DizaynTuru t, bool single)
{
    using T = DizaynTuru;
    const bool label = t == T::Etiket, text = t == T::VeriEtiket;
    if (row == QLatin1String("XFLDNAME")) return single && !label;
    if (row == QLatin1String("XCAPTION")) return label;
    if (row == QLatin1String("XLTABLE") || row == QLatin1String("XLFILTER") || row == QLatin1String("XLORDER")
        || row == QLatin1String("XLKEY"))
        return t == T::Secimli;
    if (row == QLatin1String("XINDEX")) return !label && !text && t != T::Resim;
    if (row == QLatin1String("XREADONLY") || row == QLatin1String("XNULL")) return !label && !text;
    if (row.startsWith(QLatin1String("XITEM"))) return t == T::Liste;
    if (row == QLatin1String("XTAB")) return single && !label && !text;
    // What is left, position, size and the two user lists, applies to all kinds, also with several
    // items selected.
    return true;
}

int tag(const QWidget* w)
{
    return u4KontrolTag(w);
}

// Changes one flag and leaves the others: with a tag of 5, switching bit 4 off gives 1, and
// switching it on again gives 5.
void setTagBit(QWidget* w, int bit, bool on)
{
    const int t = tag(w);
    w->setProperty("Tag", on ? (t | bit) : (t & ~bit));
}

// Surrounding blanks are accepted; empty text is not a number and throws as well.
int toInteger(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) throw std::runtime_error(("'" + text + "' geçerli bir tamsayı değil").toStdString());
    return v;
}

QStringList splitList(const QString& text)
{
    // Empty parts are dropped: "A;;B" gives the two entries A and B.
    return text.split(u';', Qt::SkipEmptyParts);
}

} // namespace

Tfformdizayn::Tfformdizayn(QWidget* parent)
    : QDialog(parent)
    , m_solGenislik(kOzellikGenislik)
{
    setObjectName(QStringLiteral("fformdizayn"));
    setWindowTitle(QStringLiteral("Form Dizaynı"));
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    root->addWidget(Splitter1);

    cxVerticalGrid1 = new QTreeWidget(Splitter1);
    cxVerticalGrid1->setObjectName(QStringLiteral("cxVerticalGrid1"));
    cxVerticalGrid1->setColumnCount(2);
    cxVerticalGrid1->setHeaderHidden(true);
    cxVerticalGrid1->setRootIsDecorated(false);
    cxVerticalGrid1->setIndentation(0);
    cxVerticalGrid1->setColumnWidth(0, kRowCaption);
    cxVerticalGrid1->header()->setStretchLastSection(true);
    cxVerticalGrid1->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    cxVerticalGrid1->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    cxVerticalGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cxVerticalGrid1->viewport()->installEventFilter(this); // the editors fill the rest of the width
    cxVerticalGrid1->setMinimumWidth(60);

    auto* right = new QWidget(Splitter1);
    right->setObjectName(QStringLiteral("pnlSag"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    pnlGiris = new QLabel(QStringLiteral("  Giriş"), right);
    pnlGiris->setObjectName(QStringLiteral("pnlGiris"));
    pnlGiris->setFixedHeight(20);
    static_cast<QLabel*>(pnlGiris)->setFont([this] {
        QFont f = font();
        f.setBold(true);
        return f;
    }());
    rl->addWidget(pnlGiris);
    auto* bar = new BilgiGirisBar(right);
    btnKaydet = bar->addBarButton("btnKaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    btnStandart = bar->addBarButton("btnStandart", QStringLiteral("Standart Ekran"), QStyle::SP_BrowserReload);
    btnEkle = bar->addBarButton("btnEkle", QStringLiteral("Eleman Ekle"), QStyle::SP_FileDialogNewFolder);
    btnBaslik = bar->addBarButton("btnBaslik", QStringLiteral("Başlık Değiştir"), QStyle::SP_FileDialogDetailedView);
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    rl->addWidget(bar);
    GirisPaneli = new QWidget(right);
    GirisPaneli->setObjectName(QStringLiteral("GirisPaneli"));
    GirisPaneli->setFocusPolicy(Qt::ClickFocus);
    GirisPaneli->installEventFilter(this);
    rl->addWidget(GirisPaneli, 1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kOzellikGenislik, 600});
    // Remembers a dragged width, so that Yukle can restore it and SolGenislik stays right.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this](int pos, int) { m_solGenislik = pos; });

    // The frame is a child of the surface, just like the items, which is why Elemanlar has to
    // leave it out.
    StretchHandle1 = new SecimCercevesi(GirisPaneli);
    pmSil = new QMenu(this);
    pmSil->setObjectName(QStringLiteral("pmSil"));
    connect(pmSil->addAction(QStringLiteral("Sil")), &QAction::triggered, this, guarded([this] { SecimSil(); }));
    connect(StretchHandle1, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { pmSil->popup(StretchHandle1->mapToGlobal(p)); }));
    connect(StretchHandle1, &SecimCercevesi::mouseDown, this,
            guarded([this](Qt::MouseButton b, Qt::KeyboardModifiers m, const QPoint& at) {
                // Ctrl+click within the frame adds the item under the mouse.
                if (b == Qt::LeftButton && (m & Qt::ControlModifier))
                    if (QWidget* w = ElemanAt(at)) Sec(w, true);
            }));
    // Run when a mouse or arrow-key move ends, not during it, because OzellikleriYenile rebuilds
    // the whole list.
    auto moved = [this] {
        IpucuYenile();
        OzellikleriYenile();
    };
    connect(StretchHandle1, &SecimCercevesi::mouseUp, this, guarded([moved](Qt::MouseButton b) {
                if (b == Qt::LeftButton) moved();
            }));
    connect(StretchHandle1, &SecimCercevesi::keyDown, this,
            guarded([this](int key, Qt::KeyboardModifiers m) { TusIsle(key, m); }));
    connect(StretchHandle1, &SecimCercevesi::keyUp, this, guarded([moved](int key, Qt::KeyboardModifiers) {
                if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) moved();
            }));

    pmEkle = new QMenu(this);
    pmEkle->setObjectName(QStringLiteral("pmEkle"));
    // The number is the kind that ElemanEkle switches on, so the order here is free; an entry
    // without a caption makes a separator.
    const std::pair<int, const char*> kinds[] = {
        {1, "Etiket, Bilgi (Label)"},
        {2, "Metin Kutusu, Normal (DBEdit)"},
        {0, nullptr},
        {3, "Etiket, Veri (DBText)"},
        {5, "Metin Kutusu, Sayı (DBCalcEdit)"},
        {4, "Metin Kutusu, Tarih (DBDateEdit)"},
        {8, "Metin Kutusu, Saat (DbTimeEdit)"},
        {6, "Metin Kutusu, Seçimli (DBComEdit)"},
        {10, "Metin Kutusu, Geniş (DBMemo)"},
        {7, "Liste Kutusu (DBComboBox)"},
        {9, "İşaret Kutusu (DBCheckBox)"},
        {11, "Resim Kutusu (DBImage)"},
        {12, "Bölümlü Giriş Kutusu (DBTrackBar)"},
    };
    for (const auto& [t, caption] : kinds) {
        if (!caption) {
            pmEkle->addSeparator();
            continue;
        }
        QAction* a = pmEkle->addAction(QString::fromUtf8(caption));
        a->setData(t);
        const int kind = t; // clang before 16 cannot capture a structured binding
        connect(a, &QAction::triggered, this, guarded([this, kind] { ElemanEkle(kind); }));
    }
    connect(btnKaydet, &QToolButton::clicked, this, guarded([this] { btnKaydetClick(); }));
    connect(btnStandart, &QToolButton::clicked, this, guarded([this] { btnStandartClick(); }));
    connect(btnEkle, &QToolButton::clicked, this, guarded([this] { u4PopupGoster(this, btnEkle, pmEkle); }));
    connect(btnBaslik, &QToolButton::clicked, this, guarded([this] { btnBaslikClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, [this] { close(); });
}

Tfformdizayn::~Tfformdizayn() = default;

// What the property side adds to the width of the form, handle included: a list of 185 with a
// handle of 5 makes 190. Yukle adds it to the stored width and btnKaydetClick takes it off again,
// so both must use the same figure.
int Tfformdizayn::SolGenislik() const
{
    return m_solGenislik + Splitter1->handleWidth();
}

void Tfformdizayn::FormShow()
{
    setListColour(*this);
    cxVerticalGrid1->clear();
    m_editors.clear();
    Yukle(false);
    // Tablo names the table whose fields SatirButonClick offers for XFLDNAME, and it is saved
    // along with the form.
    Tablo = u4DegerOku(QStringLiteral("YITML"), QStringLiteral("XTABLE"),
                       QStringLiteral("XITM='0000' and XOBJ=") + dbDeri().connection().dialect().quoteLiteral(EkranKodu));
}

// Throws away the items on the surface and builds them again, so changes not yet saved are lost.
// `standart` is handed on to u4EkranYap.
void Tfformdizayn::Yukle(bool standart)
{
    // Must come before the deletion, as the frame holds pointers to the selected items.
    SecimTemizle();
    GirisPaneli->hide();
    // Elemanlar returns a list of its own, so deleting children does not disturb the loop; the
    // frame is not in it and survives.
    for (QWidget* w : Elemanlar()) delete w;
    QString keys, required;
    // Compared after the build to find out whether u4EkranYap gave the form a geometry.
    const QRect before = geometry();
    u4EkranYap(this, EkranKodu, nullptr, GirisPaneli, keys, required, true, standart);
    // The stored size is the form's: the property list comes on top of it (once, when the design
    // gave no size of its own).
    if (geometry() != before) {
        resize(width() + SolGenislik(), height());
    } else if (!m_yuklendi) {
        // No stored size: room for the items and a margin.
        QRect box(0, 0, 560, 360);
        // An item at x 500 with width 100 ends at 599; with the margin the box ends at 639, so the
        // surface gets 640 pixels. The starting box keeps a nearly empty form from becoming tiny.
        for (QWidget* w : Elemanlar()) box |= w->geometry().adjusted(0, 0, 40, 40);
        const int strip = pnlGiris->sizeHint().height() + btnKaydet->parentWidget()->sizeHint().height();
        resize(box.right() + 1 + SolGenislik(), box.bottom() + 1 + strip);
    }
    // From now on a reload without a stored size keeps the size the window has.
    m_yuklendi = true;
    Splitter1->setSizes({m_solGenislik, std::max(1, width() - SolGenislik())});
    // The items are new widgets after each load, so each has to be prepared again.
    for (QWidget* w : Elemanlar()) Hazirla(w);
    OzellikleriYenile();
    GirisPaneli->show();
}

QList<QWidget*> Tfformdizayn::Elemanlar() const
{
    QList<QWidget*> out;
    // Direct children only, so the inner parts of a composite control do not count as items. The
    // order is the stacking order, lowest first, which ElemanAt relies on.
    for (QWidget* w : GirisPaneli->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != StretchHandle1) out << w;
    return out;
}

// The order of the tests matters, because qobject_cast also accepts derived classes and a class
// must be asked for before its base. DBImage, for one, is a QLabel and would come out as Etiket if
// QLabel were tested first. A DBHyperLinkEdit counts as Metin; ElemanOku tells it apart through
// altTur.
DizaynTuru Tfformdizayn::ElemanTuru(const QWidget* w)
{
    using T = DizaynTuru;
    if (qobject_cast<const TQDXDBComEdit5*>(w)) return T::Secimli;
    if (qobject_cast<const DBDateEdit*>(w)) return T::Tarih;
    if (qobject_cast<const DBNumberEdit*>(w)) return T::Sayi;
    if (qobject_cast<const DBEdit*>(w)) return T::Metin;
    if (qobject_cast<const DBText*>(w)) return T::VeriEtiket;
    if (qobject_cast<const DBImage*>(w)) return T::Resim;
    if (qobject_cast<const QLabel*>(w)) return T::Etiket;
    if (qobject_cast<const DBComboBox*>(w)) return T::Liste;
    if (qobject_cast<const DBTimeEdit*>(w)) return T::Saat;
    if (qobject_cast<const DBCheckBox*>(w)) return T::Isaret;
    if (qobject_cast<const DBMemo*>(w)) return T::Genis;
    if (qobject_cast<const DBTrackBar*>(w)) return T::Bolumlu;
    return T::Diger;
}

DizaynElemani Tfformdizayn::ElemanOku(const QWidget* w)
{
    DizaynElemani e;
    e.tur = ElemanTuru(w);
    e.left = w->x();
    e.top = w->y();
    e.width = w->width();
    e.height = w->height();
    // Only the three flags that the property list can edit are read; other bits of the tag stay on
    // the widget.
    e.etiket = tag(w) & (etAnahtar | etSaltOkunur | etZorunlu);
    e.yardim = w->property("HelpKeyword").toString();
    e.sira = w->property("TabOrder").toInt();
    if (auto* d = dynamic_cast<const DataAware*>(w)) e.alan = d->dataField();
    if (e.tur == DizaynTuru::Etiket) e.baslik = static_cast<const QLabel*>(w)->text();
    // The lookup edit has a dataField of its own, so alan is filled from it whether or not the
    // DataAware cast succeeded. SatirUygula writes the field by the same two ways.
    if (auto* l = qobject_cast<const TQDXDBComEdit5*>(w)) {
        e.alan = l->dataField();
        e.sorguDosya = l->XlTable;
        e.sorguFiltre = l->XlFilter;
        e.sorguSiralama = l->XlOrder;
        e.sorguAnahtar = l->XlKey;
    }
    if (auto* c = qobject_cast<const DBComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) e.listeElemanlari << c->itemText(i);
        e.listeDegerleri = c->values();
    }
    if (e.tur == DizaynTuru::Metin) {
        // Keep what the plain edit was built as: a password or a link edit stays one.
        if (auto* h = qobject_cast<const DBHyperLinkEdit*>(w)) e.altTur = h->linkKind();
        else if (static_cast<const DBEdit*>(w)->echoMode() == QLineEdit::Password) e.altTur = QStringLiteral("P");
        else e.altTur = QStringLiteral("V");
    }
    return e;
}

// Turns a working data control into a passive item that can be selected and moved but not used.
// Needed once for each new widget, both after a load and in ElemanEkle.
void Tfformdizayn::Hazirla(QWidget* w)
{
    w->setToolTip(QStringLiteral("Üst: %1\nSol: %2").arg(w->y()).arg(w->x()));
    w->setFocusPolicy(Qt::NoFocus);
    w->setContextMenuPolicy(Qt::NoContextMenu);
    w->installEventFilter(this);
    // Inner widgets let the mouse through, so a press lands on the item itself, where the event
    // filter sits. Without this, a click into the edit part of a composite control would not
    // select it.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        c->setFocusPolicy(Qt::NoFocus);
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    switch (ElemanTuru(w)) {
    case DizaynTuru::Etiket: {
        auto* l = static_cast<QLabel*>(w);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        u4KontrolBoya(l, QColor(0xA6, 0xCA, 0xF0)); // sky blue
        break;
    }
    case DizaynTuru::VeriEtiket: {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
        u4KontrolBoya(w, colorOfRef(session().SaltOkunurRenk));
        break;
    }
    case DizaynTuru::Genis:
        static_cast<DBMemo*>(w)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        break;
    case DizaynTuru::Resim: static_cast<QLabel*>(w)->setAlignment(Qt::AlignCenter); break;
    case DizaynTuru::Bolumlu: {
        auto* t = static_cast<DBTrackBar*>(w);
        t->setRange(0, 100);
        t->setTickInterval(5);
        break;
    }
    default: break;
    }
}

// The tooltips hold fixed text made in Hazirla, so they have to be written again after a move.
void Tfformdizayn::IpucuYenile()
{
    for (QWidget* w : StretchHandle1->secilenler())
        w->setToolTip(QStringLiteral("Üst: %1\nSol: %2").arg(w->y()).arg(w->x()));
}

// Serves three sources: the viewport of the list, the empty surface and the items. Returning true
// keeps an event from the item; false lets it run its normal course.
bool Tfformdizayn::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    if (w == cxVerticalGrid1->viewport()) {
        // A viewport of 185 leaves 81 for the editors; they never get less than 20.
        if (e->type() == QEvent::Resize) cxVerticalGrid1->setColumnWidth(1, std::max(20, w->width() - kRowCaption));
        return false;
    }
    if (w == GirisPaneli) {
        if (e->type() == QEvent::MouseButtonPress)
            runGuarded([this] {
                SecimTemizle();
                OzellikleriYenile();
            });
        // Passed on, so that the click also gives the surface the focus.
        return false;
    }
    if (w->parentWidget() != GirisPaneli) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // A widget of kind Diger swallows the click too but cannot be selected.
        if (m->button() == Qt::LeftButton && ElemanTuru(w) != DizaynTuru::Diger)
            runGuarded([this, w, m] { Sec(w, m->modifiers() & Qt::ControlModifier); });
        // The control never sees the press, so a check box does not toggle and a list does not
        // open while designing.
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

// Selects an item; with `ekle` the earlier selection stays. Widgets that are not on the surface,
// or have no known kind, are ignored.
void Tfformdizayn::Sec(QWidget* item, bool ekle)
{
    if (!item || item->parentWidget() != GirisPaneli || ElemanTuru(item) == DizaynTuru::Diger) return;
    if (!ekle) StretchHandle1->temizle();
    StretchHandle1->ekle(item);
    // With the focus on the frame, its keyDown and keyUp signals bring the keys to TusIsle and the
    // refresh.
    StretchHandle1->setFocus();
    OzellikleriYenile();
}

void Tfformdizayn::SecimTemizle()
{
    StretchHandle1->temizle();
}

QWidget* Tfformdizayn::ElemanAt(const QPoint& surfacePos) const
{
    QWidget* found = nullptr;
    // Later children lie above earlier ones, so the last hit is the one the user sees on top.
    for (QWidget* w : Elemanlar())
        if (w->isVisible() && w->geometry().contains(surfacePos) && ElemanTuru(w) != DizaynTuru::Diger) found = w;
    return found;
}

void Tfformdizayn::SonrakiSec(bool ileri)
{
    QList<QWidget*> items;
    for (QWidget* w : Elemanlar())
        if (ElemanTuru(w) != DizaynTuru::Diger) items << w;
    if (items.isEmpty()) return;
    const QList<QWidget*> selected = StretchHandle1->secilenler();
    QWidget* next = nullptr;
    if (selected.isEmpty()) {
        // The item first in tab order; surface order breaks ties.
        next = *std::min_element(items.cbegin(), items.cend(), [](QWidget* a, QWidget* b) {
            return a->property("TabOrder").toInt() < b->property("TabOrder").toInt();
        });
    } else {
        // Steps start from the item selected last and follow the order on the surface, not the tab
        // order.
        const int at = int(items.indexOf(selected.last()));
        const int n = int(items.size());
        // Wraps round at both ends. In C++ -1 % 3 is -1, so n is added first: going back from item
        // 0 of 3 gives (-1 + 3) % 3 = 2.
        next = items[((at + (ileri ? 1 : -1)) % n + n) % n];
    }
    Sec(next, false);
}

void Tfformdizayn::SecimSil()
{
    // Copied before the frame is cleared, and cleared before the deletion, so that the frame is
    // not left with dangling pointers. Only widgets go here; the stored design changes with
    // btnKaydetClick.
    const QList<QWidget*> selected = StretchHandle1->secilenler();
    StretchHandle1->temizle();
    qDeleteAll(selected);
    OzellikleriYenile();
}

// Makes an item of the given menu kind near the top left corner and returns it without selecting
// it. An unknown number returns null and creates nothing.
QWidget* Tfformdizayn::ElemanEkle(int t)
{
    QWidget* w = nullptr;
    QSize size(121, 21);
    switch (t) {
    case 1: w = new QLabel(QStringLiteral("Etiket"), GirisPaneli); size = {100, 17}; break;
    case 2: w = new DBEdit(GirisPaneli); break;
    case 3: w = new DBText(GirisPaneli); size = {121, 16}; break;
    case 4: w = new DBDateEdit(GirisPaneli); break;
    case 5: {
        auto* n = new DBNumberEdit(GirisPaneli);
        n->setDecimals(session().TutarOndalik);
        w = n;
        break;
    }
    case 6: w = new TQDXDBComEdit5(GirisPaneli); break;
    case 7: w = new DBComboBox(GirisPaneli); break;
    case 8: w = new DBTimeEdit(GirisPaneli); break;
    case 9: {
        auto* c = new DBCheckBox(GirisPaneli);
        c->ValueChecked = QStringLiteral("E");
        c->ValueUnchecked = QStringLiteral("H");
        w = c;
        size = {97, 17};
        break;
    }
    case 10: w = new DBMemo(GirisPaneli); size = {185, 89}; break;
    case 11: w = new DBImage(GirisPaneli); size = {105, 105}; break;
    case 12: w = new DBTrackBar(GirisPaneli); size = {150, 44}; break;
    default: return nullptr;
    }
    // The new widget is already a child of the surface and is counted: with four items present its
    // name ends in "_Yeni_5".
    w->setObjectName(GirisPaneli->objectName() + QStringLiteral("_Yeni_") + QString::number(Elemanlar().size()));
    w->setGeometry(QRect(QPoint(5, 5), size));
    w->setProperty("Tag", int(etYapilan));
    // The separator between two empty user lists, in the form SatirUygula writes.
    w->setProperty("HelpKeyword", QStringLiteral("~"));
    w->setProperty("TabOrder", 0);
    // A child created under a visible parent stays hidden until it is shown.
    w->show();
    Hazirla(w);
    // The new child lies on top of the frame, so the frame is raised again.
    StretchHandle1->raise();
    return w;
}

// Handles the designer keys, both from the frame and from keyPressEvent. The result tells whether
// the key was used; a false lets the dialog deal with it.
bool Tfformdizayn::TusIsle(int key, Qt::KeyboardModifiers m)
{
    const bool plain = !(m & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    switch (key) {
    case Qt::Key_Tab:
        if (m & (Qt::ControlModifier | Qt::AltModifier)) return false;
        SonrakiSec(!(m & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab: SonrakiSec(false); return true;
    case Qt::Key_Escape:
        SecimTemizle();
        OzellikleriYenile();
        GirisPaneli->setFocus();
        return true;
    case Qt::Key_F4: cxVerticalGrid1->setFocus(); return true;
    case Qt::Key_Delete:
        // With Ctrl, Alt or Shift held, Delete removes nothing.
        if (!plain) return false;
        SecimSil();
        return true;
    default: return false;
    }
}

void Tfformdizayn::keyPressEvent(QKeyEvent* e)
{
    // Stays false if TusIsle throws, so the key then counts as not handled.
    bool handled = false;
    runGuarded([&] { handled = TusIsle(e->key(), e->modifiers()); });
    if (handled) e->accept();
    else if (e->key() != Qt::Key_Escape) QDialog::keyPressEvent(e); // Esc never closes the designer
}

// Qt asks here where Tab should go. Inside the property list it moves between the editors as
// usual; elsewhere it steps through the items, which cannot take the focus themselves after
// Hazirla.
bool Tfformdizayn::focusNextPrevChild(bool next)
{
    QWidget* f = focusWidget();
    if (f && cxVerticalGrid1->isAncestorOf(f)) return QDialog::focusNextPrevChild(next);
    runGuarded([&] { SonrakiSec(next); });
    return true;
}

// --- The property list ------------------------------------------------------------------------

void Tfformdizayn::OzellikleriYenile()
{
    // Kept by name, because clear() destroys the row items and the current row can only be found
    // again that way.
    QString focused;
    if (QTreeWidgetItem* c = cxVerticalGrid1->currentItem()) focused = c->data(0, Qt::UserRole).toString();
    // An editor that loses the focus while being destroyed could emit editingFinished and write
    // its old text into the new selection. Blocking signals covers the editors held in m_editors,
    // but not the line edit inside a button row, whose box is what the map holds; the flag covers
    // that one.
    m_yenileniyor = true;
    for (QWidget* e : std::as_const(m_editors)) e->blockSignals(true);
    cxVerticalGrid1->clear();
    m_editors.clear();
    m_yenileniyor = false;
    const QList<QWidget*> selected = StretchHandle1->secilenler();
    if (selected.isEmpty()) return;
    const bool single = selected.size() == 1;
    // With several items selected, the list shows the values of the first one.
    QWidget* first = selected.first();
    const DizaynElemani e = ElemanOku(first);
    QString vis, upd;
    dizaynKullanicilari(e.yardim, vis, upd);
    const QColor silver(0xC0, 0xC0, 0xC0);
    for (const RowDef& r : kRows) {
        const QString name = QString::fromLatin1(r.name);
        auto* item = new QTreeWidgetItem(cxVerticalGrid1, {QString::fromUtf8(r.caption)});
        item->setData(0, Qt::UserRole, name);
        item->setBackground(0, silver);
        item->setToolTip(0, item->text(0));
        bool shown = true;
        // A row shows only if each selected item allows it: a label together with an edit hides
        // XCAPTION.
        for (QWidget* w : selected) shown = shown && rowShown(name, ElemanTuru(w), single);
        // Hidden rather than left out, so EditorAyarla and SatirDegeri find an editor for each row
        // name.
        item->setHidden(!shown);

        QWidget* editor = nullptr;
        QLineEdit* line = nullptr;
        if (r.editor == Editor::Choice) {
            auto* c = new QComboBox;
            c->addItems({QString(), QStringLiteral("E")});
            // `activated` fires only when the user picks an entry, so filling the list through
            // EditorAyarla applies nothing.
            connect(c, &QComboBox::activated, this, guarded([this, name, c] { SatirUygula(name, c->currentText()); }));
            editor = c;
        } else if (r.editor == Editor::Button) {
            auto* box = new QWidget;
            auto* hl = new QHBoxLayout(box);
            hl->setContentsMargins(0, 0, 0, 0);
            hl->setSpacing(0);
            line = new QLineEdit(box);
            auto* b = new QToolButton(box);
            b->setText(QStringLiteral("..."));
            b->setFixedWidth(20);
            line->setMinimumWidth(10);
            b->setObjectName(QStringLiteral("btn_") + name);
            hl->addWidget(line, 1);
            hl->addWidget(b);
            connect(b, &QToolButton::clicked, this, guarded([this, name] { SatirButonClick(name); }));
            editor = box;
        } else {
            line = new QLineEdit;
            editor = line;
        }
        if (line) {
            line->setObjectName(QStringLiteral("edt_") + name);
            connect(line, &QLineEdit::editingFinished, this, guarded([this, name, line] {
                        // setText clears the modified mark, so only typed text gets through. Just
                        // passing through a field with several items selected therefore does not
                        // force the first item's value on the others.
                        if (m_yenileniyor || !line->isModified()) return;
                        // Cleared before applying, because SatirUygula moves the focus away and
                        // that makes the line edit report the end of editing once more.
                        line->setModified(false);
                        SatirUygula(name, line->text());
                    }));
        }
        editor->setProperty(kRowRole, name);
        cxVerticalGrid1->setItemWidget(item, 1, editor);
        m_editors.insert(name, editor);
    }

    const auto yes = [](bool b) { return b ? QStringLiteral("E") : QString(); };
    EditorAyarla(QStringLiteral("XLEFT"), QString::number(e.left));
    EditorAyarla(QStringLiteral("XTOP"), QString::number(e.top));
    EditorAyarla(QStringLiteral("XWIDTH"), QString::number(e.width));
    EditorAyarla(QStringLiteral("XHEIGHT"), QString::number(e.height));
    EditorAyarla(QStringLiteral("XFLDNAME"), e.alan);
    EditorAyarla(QStringLiteral("XCAPTION"), e.baslik);
    EditorAyarla(QStringLiteral("XLTABLE"), e.sorguDosya);
    EditorAyarla(QStringLiteral("XLFILTER"), e.sorguFiltre);
    EditorAyarla(QStringLiteral("XLORDER"), e.sorguSiralama);
    EditorAyarla(QStringLiteral("XLKEY"), e.sorguAnahtar);
    EditorAyarla(QStringLiteral("XINDEX"), yes(e.etiket & etAnahtar));
    EditorAyarla(QStringLiteral("XREADONLY"), yes(e.etiket & etSaltOkunur));
    EditorAyarla(QStringLiteral("XNULL"), yes(e.etiket & etZorunlu));
    EditorAyarla(QStringLiteral("XITEMLIST"), e.listeElemanlari.join(u';'));
    EditorAyarla(QStringLiteral("XITEMVALUE"), e.listeDegerleri.join(u';'));
    EditorAyarla(QStringLiteral("XVISUSERS"), vis);
    EditorAyarla(QStringLiteral("XUPDUSERS"), upd);
    EditorAyarla(QStringLiteral("XTAB"), QString::number(e.sira));

    for (int i = 0; i < cxVerticalGrid1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = cxVerticalGrid1->topLevelItem(i);
        // The earlier row becomes current again only if the new selection still shows it.
        if (item->data(0, Qt::UserRole).toString() == focused && !item->isHidden())
            cxVerticalGrid1->setCurrentItem(item);
    }
}

// Writes into whichever editor the row has: the combo box, the line edit, or the line edit inside
// a button box. An unknown row name finds no editor and does nothing.
void Tfformdizayn::EditorAyarla(const QString& row, const QString& text)
{
    QWidget* e = m_editors.value(row);
    if (auto* c = qobject_cast<QComboBox*>(e)) c->setCurrentIndex(text == QLatin1String("E") ? 1 : 0);
    QLineEdit* l = qobject_cast<QLineEdit*>(e);
    if (!l && e && !qobject_cast<QComboBox*>(e)) l = e->findChild<QLineEdit*>();
    if (l) {
        l->setText(text);
        // Shows the start of a text longer than the field.
        l->setCursorPosition(0);
    }
}

// Tells whether the row is offered for the present selection. With nothing selected the list is
// empty, so the answer is false.
bool Tfformdizayn::SatirVar(const QString& row) const
{
    for (int i = 0; i < cxVerticalGrid1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = cxVerticalGrid1->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == row) return !item->isHidden();
    }
    return false;
}

QString Tfformdizayn::SatirDegeri(const QString& row) const
{
    QWidget* e = m_editors.value(row);
    if (auto* c = qobject_cast<QComboBox*>(e)) return c->currentText();
    if (auto* l = qobject_cast<QLineEdit*>(e)) return l->text();
    if (e)
        if (auto* l = e->findChild<QLineEdit*>()) return l->text();
    return QString();
}

// Setting the text by program does not count as an edit, so the value has to be applied
// explicitly.
void Tfformdizayn::SatirDegistir(const QString& row, const QString& text)
{
    EditorAyarla(row, text);
    SatirUygula(row, text);
}

void Tfformdizayn::SatirButonClick(const QString& row)
{
    const Dialect& d = dbDeri().connection().dialect();
    QString table, filter, field;
    if (row == QLatin1String("XFLDNAME")) {
        table = QStringLiteral("YSAHA");
        filter = QStringLiteral("DOSYA=") + d.quoteLiteral(Tablo);
        field = QStringLiteral("SADI");
    } else if (row == QLatin1String("XLTABLE")) {
        table = QStringLiteral("YDOSYAL");
        field = QStringLiteral("DOSYA");
    } else {
        table = QStringLiteral("YSAHA");
        // The order and key rows offer the fields of the table named in the XLTABLE row, not those
        // of the form's own table.
        filter = QStringLiteral("DOSYA=") + d.quoteLiteral(SatirDegeri(QStringLiteral("XLTABLE")));
        field = QStringLiteral("SADI");
    }
    QString result = SatirDegeri(row);
    const QString before = result;
    u4listAc(table, filter, field, field, field, QString(), nullptr, SatirDegeri(row), QString(), QString(), result);
    // An unchanged result applies nothing, so the selected items are not rewritten.
    if (result != before) SatirDegistir(row, result);
}

// Writes one row's value into all selected items; those without such a property are passed over.
// It does not update the editor, which is why SatirDegistir does so first.
void Tfformdizayn::SatirUygula(const QString& row, const QString& text)
{
    const QList<QWidget*> selected = StretchHandle1->secilenler();
    if (selected.isEmpty()) return;
    const bool integer = row == QLatin1String("XLEFT") || row == QLatin1String("XTOP") || row == QLatin1String("XWIDTH")
        || row == QLatin1String("XHEIGHT") || row == QLatin1String("XTAB");
    const int v = integer ? toInteger(text) : 0; // a bad number applies nothing
    for (QWidget* w : selected) {
        const DizaynTuru t = ElemanTuru(w);
        if (row == QLatin1String("XLEFT")) w->move(v, w->y());
        else if (row == QLatin1String("XTOP")) w->move(w->x(), v);
        else if (row == QLatin1String("XWIDTH")) w->resize(v, w->height());
        else if (row == QLatin1String("XHEIGHT")) w->resize(w->width(), v);
        else if (row == QLatin1String("XFLDNAME")) {
            if (auto* d = dynamic_cast<DataAware*>(w)) d->setDataField(text);
            else if (auto* l = qobject_cast<TQDXDBComEdit5*>(w)) l->setDataField(text);
        } else if (row == QLatin1String("XCAPTION")) {
            if (t == DizaynTuru::Etiket) static_cast<QLabel*>(w)->setText(text);
        } else if (row == QLatin1String("XLTABLE") || row == QLatin1String("XLFILTER") || row == QLatin1String("XLORDER")
                   || row == QLatin1String("XLKEY")) {
            if (auto* l = qobject_cast<TQDXDBComEdit5*>(w)) {
                if (row == QLatin1String("XLTABLE")) l->XlTable = text;
                else if (row == QLatin1String("XLFILTER")) l->XlFilter = text;
                else if (row == QLatin1String("XLORDER")) l->XlOrder = text;
                else if (row == QLatin1String("XLKEY")) l->XlKey = text;
            }
        } else if (row == QLatin1String("XINDEX")) setTagBit(w, etAnahtar, text == QLatin1String("E"));
        else if (row == QLatin1String("XREADONLY")) setTagBit(w, etSaltOkunur, text == QLatin1String("E"));
        else if (row == QLatin1String("XNULL")) {
            const bool on = text == QLatin1String("E");
            setTagBit(w, etZorunlu, on);
            // Switching the flag off returns to the default base colour, not to a colour the
            // control had before.
            u4KontrolBoya(w, on ? colorOfRef(session().TemaRenkleri.NOTNULLFIELD) : QPalette().color(QPalette::Base));
        } else if (row.startsWith(QLatin1String("XITEM"))) {
            if (auto* c = qobject_cast<DBComboBox*>(w)) {
                // setItems wants both lists, so the one not being edited is read back from the
                // control.
                const DizaynElemani e = ElemanOku(c);
                if (row == QLatin1String("XITEMLIST")) c->setItems(splitList(text), e.listeDegerleri);
                else c->setItems(e.listeElemanlari, splitList(text));
            }
        } else if (row == QLatin1String("XVISUSERS")) {
            // Both user lists share one property, split by "~": "A" and "B" are kept as "A~B". The
            // half not edited comes from its editor, so with several items selected each gets the
            // list shown there.
            w->setProperty("HelpKeyword", text + u'~' + SatirDegeri(QStringLiteral("XUPDUSERS")));
        } else if (row == QLatin1String("XUPDUSERS")) {
            w->setProperty("HelpKeyword", SatirDegeri(QStringLiteral("XVISUSERS")) + u'~' + text);
        } else if (row == QLatin1String("XTAB")) {
            w->setProperty("TabOrder", v);
        }
    }
    // Needed after a change of position or size, as the frame and the tooltips do not follow the
    // items on their own here.
    StretchHandle1->uydur();
    IpucuYenile();
    cxVerticalGrid1->setFocus();
}

// --- The tool bar ----------------------------------------------------------------------------

void Tfformdizayn::btnKaydetClick()
{
    if (u4Mesaj(QStringLiteral("Kaydetmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    DizaynFormu form;
    form.baslik = windowTitle();
    form.tablo = Tablo;
    form.left = geometry().x();
    form.top = geometry().y();
    // Stored without the property side, which Yukle adds again: a window of 790 with 190 for the
    // list is saved as 600. Saving the full width would make the form grow with each save.
    form.width = width() - SolGenislik();
    form.height = height();
    QList<DizaynElemani> items;
    for (QWidget* w : Elemanlar()) items << ElemanOku(w);
    GirisPaneli->hide();
    // Brings the surface back on each way out, also when the save returns false or throws.
    struct Show {
        QWidget* w;
        ~Show() { w->show(); }
    } showAgain{GirisPaneli};
    if (!ekranDizaynKaydet(dbDeri().connection(), EkranKodu, form, items)) return;
    Yukle(false);
    u4Mesaj(QStringLiteral("Kayıt işlemi tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
}

void Tfformdizayn::btnStandartClick()
{
    // After a yes, the items on the surface are replaced at once; this handler does not call the
    // save.
    if (u4Mesaj(QStringLiteral("Standart ekranı yüklemek istediğinize emin misiniz?"), QString(), 1) != mrYes) return;
    Yukle(true);
}

void Tfformdizayn::btnBaslikClick()
{
    QString value = windowTitle(), result;
    u4InputBox(QStringLiteral("Ekran Başlığı"), QStringLiteral("Ekran başlığını giriniz"), value, false, false, result);
    // A blank answer keeps the present title. The title reaches the stored design only through
    // btnKaydetClick, which reads windowTitle.
    if (!result.trimmed().isEmpty()) setWindowTitle(result);
}

// Opens the designer for one screen, provided the user has the right to it and the code is not
// blank.
void formdizaynAc(const QString& EkranKodu)
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EKRDIZAYN"), true)) return;
    if (EkranKodu.trimmed().isEmpty()) return;
    Tfformdizayn f(QApplication::activeWindow());
    // Must be set before FormShow, which loads the design and the table name by it.
    f.EkranKodu = EkranKodu;
    f.FormShow();
    // The dialog lives on the stack and the lambda holds it by reference, so it may only run while
    // this function has not returned.
    dialogHost().modal(QStringLiteral("Tfformdizayn"), [&f] { return f.exec(); });
}

} // namespace vx
