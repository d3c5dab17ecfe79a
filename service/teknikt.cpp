/*
 * Runs the card form of one TEKNIKT record, found by KODU and SISNO, with its part and maintenance
 * lists, documents and status icons. sistemKartiAc() passes the options to the form; MasterShow()
 * then connects the data, builds fields and columns and sets m_ready, before which the refresh and
 * change handlers return at once. After that, a new record or a changed key field leads to
 * lookupsRefresh(), detay_refresh() or an icon method. Saving and deleting come in two halves: the
 * question methods talk to the user before the transaction, the before-post and before-delete
 * methods write inside it.
 */
#include "service/teknikt.h"

#include "accounts/fixedcolumns.h"
#include "accounts/sublist.h"
#include "core/sistembakim.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4kontrol.h"
#include "core/u4log.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/dokyonet.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4not.h"
#include "framework/u4popup.h"
#include "service/serviceseams.h"
#include "service/statusicon.h"
#include "service/systemcardowner.h"
#include "service/teknikkopya.h"
#include "service/tekniktkural.h"
#include "service/teknikt_aks.h"
#include "service/teknikt_omurhelp.h"
#include "service/teknikt_ostok.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

namespace vx {

namespace {

// kHeight is the form without the bottom pages; fitWindow() adds kBottomGrowth while they show, so
// the form is 560 or 560 + 135 = 695 high.
constexpr int kWidth = 680;
constexpr int kHeight = 560;
constexpr int kBottomGrowth = 135;
constexpr int kBottomHeight = 125; // the pages, below their tabs

// The "Değiş" column: the change picture, centred, on a due part; nothing otherwise.
class ChangeMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style first draws the cell with its text removed, which keeps the background and
        // selection as in other cells. The picture goes on top only when the text was "X".
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool due = o.text.trimmed() == QLatin1String("X");
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        if (!due) return;
        const QPixmap& mark = picture();
        // The 15 by 15 target starts 7 pixels left of and above the centre, leaving 7 pixels on
        // either side of the middle one. A picture of another size is scaled into it.
        painter->drawPixmap(QRect(option.rect.center() - QPoint(7, 7), QSize(15, 15)), mark);
    }

private:
    static const QPixmap& picture()
    {
        // The picture is chosen once, at the first due cell painted, and kept for the life of the
        // program. Without a usable image at index 9, which needs a list of at least 10, a white
        // cross on a rounded dark red square is drawn instead.
        static const QPixmap p = [] {
            const QList<QPixmap>& images = imgResim16();
            if (images.size() > 9 && !images[9].isNull()) return images[9];
            QPixmap x(15, 15);
            x.fill(Qt::transparent);
            QPainter painter(&x);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(0x80, 0, 0));
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 3, 3);
            painter.setPen(QPen(Qt::white, 2));
            painter.drawLine(QPointF(4, 4), QPointF(11, 11));
            painter.drawLine(QPointF(11, 4), QPointF(4, 11));
            return x;
        }();
        return p;
    }
};

// A button of a bottom page, in the tab bar's corner, shown while its page is.
QToolButton* pageButton(QTabWidget* tabs, QWidget* page, const char* name, const char* caption)
{
    // The tab widget must already have its corner widget with a QHBoxLayout, since both are used
    // here without a check. The "page" property ties the button to its page and is what
    // buildPages() compares when it shows or hides the buttons.
    QWidget* corner = tabs->cornerWidget(Qt::TopRightCorner);
    auto* b = new QToolButton(corner);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setProperty("page", QVariant::fromValue(static_cast<QObject*>(page)));
    qobject_cast<QHBoxLayout*>(corner->layout())->addWidget(b);
    return b;
}

QWidget* bottomPage(QTabWidget* tabs, const char* name, const char* caption)
{
    // No parent is needed: addTab() puts the widget under the tab widget, which owns it from then
    // on.
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    tabs->addTab(w, QString::fromUtf8(caption));
    return w;
}

} // namespace

const FormDeclaration& Tfteknikt::declaration()
{
    // Built at the first call and shared afterwards: the constructor applies it to the form and
    // declareTeknikt() registers the same instance, so the two cannot differ.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfteknikt"),
                                   .table = QStringLiteral("TEKNIKT"),
                                   .module = QStringLiteral("M_SRV_SISTEM"),
                                   .screen = QStringLiteral("0009"),
                                   .caption = QStringLiteral("Sistem Kartı"),
                                   .returnField = QStringLiteral("SISNO"),
                                   .queryFirst = true,
                                   // The menu's list: top-level systems only.
                                   .menuOpenings = {MenuOpening{QStringLiteral("0206"), QStringLiteral("M_SRV_SISTEM"),
                                                                {.sorgu = true,
                                                                 .filtre = QStringLiteral("COALESCE(USTSISNO,'')=''")}}},
                                   .newRecordTables = {QStringLiteral("TEKNIKT")}};
    return d;
}

QString tekniktKosulu(const QString& kodu, const QString& sisno)
{
    // The values go in as quoted literals instead of parameters because the condition is passed on
    // as plain text, as dSetBeforeDelete() does for the log. The dialect of the open connection
    // does the quoting.
    const Dialect& d = dbDeri().connection().dialect();
    return QStringLiteral("KODU=") + d.quoteLiteral(kodu) + QStringLiteral(" AND SISNO=") + d.quoteLiteral(sisno);
}

Tfteknikt::Tfteknikt(QWidget* parent)
    : TfBaseFormDBM(parent), m_firma(nullptr, QStringLiteral("select KODU,FIRMA from KART where KODU=:KODU")),
      m_stok(nullptr, QStringLiteral("select STOKKOD,CINSI,MARKA,UKODU,UALTKODU from STOK where STOKKOD=:STOKKOD"))
{
    // Only widgets and menus are made here. The two lookup queries start with a null connection,
    // which MasterShow() replaces before they are opened.
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("Sistem Kartları"));
    buildPages();
    buildMenu();
}

Tfteknikt::~Tfteknikt()
{
    // The grids let go of their rows before the lists go.
    for (SubList* l : {otakip.get(), btakip.get(), dstok.get()})
        if (l) l->clear();
}

QString Tfteknikt::text(const char* field) const
{
    // A closed data set and an absent field both give an empty string, so callers can ask at any
    // time. They cannot tell these cases from a field that is really blank.
    const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

void Tfteknikt::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Bilgi"));
    tsHatirlatma = addEntryPage("tsHatirlatma", "Hatırlatma");
    tsDokYonet = addEntryPage("tsDokYonet", "Döküman Yönetimi");
    auto* dl = new QVBoxLayout(tsDokYonet);
    dl->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    DokYonet1->DokMasterDataSet = &dSet;
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("SISNO;KODU");
    DokYonet1->DokMasterDataSetFields = QStringLiteral("SISNO;KODU");
    dl->addWidget(DokYonet1);

    // The bottom pages under "Bilgi".
    m_bottom = new QWidget(pnlArzGirisZemin);
    m_bottom->setObjectName(QStringLiteral("pnlAltSayfalar"));
    auto* bl = new QVBoxLayout(m_bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    PageControl2 = new QTabWidget(m_bottom);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    bl->addWidget(PageControl2);
    if (auto* zemin = qobject_cast<QBoxLayout*>(pnlArzGirisZemin->layout())) zemin->addWidget(m_bottom);
    // The corner has to be in place before the first pageButton() call below, which fetches it
    // from the tab widget and adds to its layout.
    auto* corner = new QWidget(PageControl2);
    auto* cl = new QHBoxLayout(corner);
    cl->setContentsMargins(0, 0, 2, 0);
    cl->setSpacing(2);
    PageControl2->setCornerWidget(corner, Qt::TopRightCorner);
    tsOmurlu = bottomPage(PageControl2, "tsOmurlu", "Ömürlü Malzeme");
    tsBakim = bottomPage(PageControl2, "tsBakim", "Bakım Takibi");
    tsParca = bottomPage(PageControl2, "tsParca", "Değiştirilen Parçalar");
    tsAltSistem = bottomPage(PageControl2, "tsAltSistem", "Alt Sistemler");
    // The page is created but its tab stays out of sight, so the user sees three bottom tabs.
    PageControl2->setTabVisible(PageControl2->indexOf(tsAltSistem), false);
    otakip = std::make_unique<SubList>(tsOmurlu, "DBGrid2");
    btakip = std::make_unique<SubList>(tsBakim, "DBGrid3");
    dstok = std::make_unique<SubList>(tsParca, "DBGrid4");
    sbOmurluListe = pageButton(PageControl2, tsOmurlu, "sbOmurluListe", "Rapor");
    sbListDiz2 = pageButton(PageControl2, tsOmurlu, "sbListDiz2", "Liste Dizaynı");
    sbOmurHelp = pageButton(PageControl2, tsOmurlu, "sbOmurHelp", "Liste Dizayn Yardımı");
    sbParcaListe = pageButton(PageControl2, tsParca, "sbParcaListe", "Rapor");
    // Each button is visible only while the page stored in its "page" property is the current one.
    // The direct call below sets the first state, because the first tab became current before the
    // signal was connected.
    auto pageButtons = [this] {
        for (QToolButton* b : {sbOmurluListe, sbListDiz2, sbOmurHelp, sbParcaListe})
            b->setVisible(b->property("page").value<QObject*>() == PageControl2->currentWidget());
    };
    connect(PageControl2, &QTabWidget::currentChanged, this, guarded([pageButtons](int) { pageButtons(); }));
    pageButtons();
    auto click = [this](QToolButton* b, void (Tfteknikt::*handler)()) {
        connect(b, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    click(sbOmurluListe, &Tfteknikt::sbOmurluListeClick);
    click(sbListDiz2, &Tfteknikt::sbListDiz2Click);
    click(sbOmurHelp, &Tfteknikt::sbOmurHelpClick);
    click(sbParcaListe, &Tfteknikt::sbParcaListeClick);
    otakip->onOpen([this] { DBGrid2DblClick(); });
    // The delegate is bound to column 0 by position. MasterShow() therefore has to put DEGIS into
    // the column definition ahead of the columns of the stored layout.
    otakip->grid->view()->setItemDelegateForColumn(0, new ChangeMarkDelegate(otakip->grid));
    connect(PageGiris, &QTabWidget::currentChanged, this, guarded([this](int) { fitWindow(); }));

    imgNot = serviceStatusIcon(this, "imgNot", 24, QColor(0xd4, 0xa0, 0x17), QStringLiteral("Notlar"));
    imgSozlesme = serviceStatusIcon(this, "imgSozlesme", 3, QColor(0x1f, 0x6f, 0xb2), QStringLiteral("Sözleşme"));
    imgGarantili = serviceStatusIcon(this, "imgGarantili", 77, QColor(0x2e, 0x8b, 0x3e), QStringLiteral("Garantili"));
    imgGarantisiz = serviceStatusIcon(this, "imgGarantisiz", 76, QColor(0x9a, 0x9a, 0x9a), QStringLiteral("Garanti dışı"));
}

void Tfteknikt::buildMenu()
{
    ppTeknikt = addOperationsMenu("ppTeknikt", sbIslemler);
    auto entry = [this](const char* caption, const QKeySequence& key, void (Tfteknikt::*handler)()) {
        // A null handler leaves `run` empty, so the entry exists without an action; the four
        // entries hidden below are made this way.
        std::function<void()> run;
        if (handler) run = [this, handler] { (this->*handler)(); };
        return addOperation(ppTeknikt, caption, key, std::move(run));
    };
    CariKart1 = entry("Cari Kart", QKeySequence(Qt::Key_F5), &Tfteknikt::CariKart1Click);
    mrlMalzeme1 = entry("Ömürlü Malzeme", QKeySequence(Qt::Key_F8), &Tfteknikt::mrlMalzeme1Click);
    Notlar1 = entry("Notlar", QKeySequence(Qt::ALT | Qt::Key_F1), &Tfteknikt::Notlar1Click);
    Aksesuarlar1 = entry("Aksesuar/Opsiyon", QKeySequence(Qt::Key_F11), &Tfteknikt::Aksesuarlar1Click);
    Kopyasnolutur1 = entry("Kopyasını oluştur", QKeySequence(Qt::Key_F3), &Tfteknikt::Kopyasnolutur1Click);
    onerilenmalzeme = entry("Önerilen Malzemeler", QKeySequence(), &Tfteknikt::onerilenmalzemeClick);
    // Kept hidden: they do nothing.
    ServisFisiAc1 = entry("Servis Fişi Aç", QKeySequence(), nullptr);
    AltSistemler1 = entry("Alt Sistemler", QKeySequence(), nullptr);
    HavuzSistemleri1 = entry("Havuz Sistemleri", QKeySequence(), nullptr);
    NumaratorBilgileri1 = entry("Numaratör Bilgileri", QKeySequence(), nullptr);
    for (QAction* a : {ServisFisiAc1, AltSistemler1, HavuzSistemleri1, NumaratorBilgileri1}) a->setVisible(false);
    // The operations menu also opens by right click on the entry panel. The signal gives a
    // position inside the panel, while popup() expects screen coordinates, hence the mapping.
    GirisPaneli->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GirisPaneli, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { ppTeknikt->popup(GirisPaneli->mapToGlobal(p)); }));
}

// --- Set-up -------------------------------------------------------------------------

void Tfteknikt::MasterShow()
{
    resize(kWidth, kHeight + kBottomGrowth);
    // A connection set earlier is kept; the shared one is only the default. The lookup queries get
    // the same one, so card and names come from one database.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    if (Baglanti) {
        m_firma.Connection = Baglanti;
        m_stok.Connection = Baglanti;
    }
    QString ekleme, zorunlu; // the reminder page adds no required field
    // Fields are created only for a data set that has none, and the test for FIRMA below keeps the
    // two lookup fields from being added twice. Both steps come before the screens are built, so
    // the fields exist by then.
    if (dSet.fieldCount() == 0 && Baglanti) u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    if (!dSet.FindField(QStringLiteral("FIRMA"))) {
        Field& firma = dSet.addLookupField(QStringLiteral("FIRMA"), u'V', 50, QStringLiteral("KODU"), &m_firma,
                                           QStringLiteral("KODU"), QStringLiteral("FIRMA"));
        firma.DisplayLabel = QStringLiteral("Firma");
        firma.ReadOnly = true;
        Field& stok = dSet.addLookupField(QStringLiteral("STOKADI"), u'V', 30, QStringLiteral("STOKKOD"), &m_stok,
                                          QStringLiteral("STOKKOD"), QStringLiteral("CINSI"));
        stok.ComponentName = QStringLiteral("tekniktSTOKADI");
        stok.DisplayLabel = QStringLiteral("Stok Adı");
        stok.ReadOnly = true;
    }
    u4EkranYap(this, QStringLiteral("0240"), &dSource, tsHatirlatma, ekleme, zorunlu, false);
    TfBaseFormDBM::MasterShow();
    setWindowTitle(QStringLiteral("Sistem Kartları"));
    // Title and size are set again so that they hold whatever the base method left behind. The
    // offset for `Kaydir` is added to the position the form has at this point.
    resize(kWidth, kHeight + kBottomGrowth);
    if (Kaydir) move(pos() + QPoint(60, 40));
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);

    if (Field* f = dSet.FindField(QStringLiteral("KODU"))) f->OnChange = [this](Field& k) { dSourceDataChange(&k); };
    for (const char* name : {"SISNO", "GBITTAR", "STOKKOD"})
        if (Field* f = dSet.FindField(QLatin1String(name))) f->OnChange = [this](Field& k) { dSourceDataChange(&k); };
    // A null field means the record as a whole changed, not one value. Single values come through
    // the OnChange handlers above, and dSourceDataChange() ignores a null field.
    dSource.OnDataChange = [this](DataSource&, const Field* f) {
        if (!f) lookupsRefresh();
    };
    // From here on the change handlers work. The flag must be set before the prefill below, as
    // writing KODU, SISNO or STOKKOD there is meant to refresh names and icons; it must not be set
    // earlier, while fields and connection are still being prepared.
    m_ready = true;

    // A blank first value means no prefill. Otherwise the form goes to the entry page and starts a
    // new record, unless one is already being inserted.
    if (!OnDegerler.value(0).trimmed().isEmpty()) {
        showPage(TabSheet1);
        if (dSet.State() != DataSetState::Insert) {
            if (!dSet.Active()) dSet.Open();
            btnyeniClick();
        }
        if (dSet.State() == DataSetState::Insert) {
            const QStringList& fields = tekniktOnDegerAlanlari();
            // Values and fields are matched by position, and value() gives an empty string past
            // the end. With one value and three fields, the first field gets the value and the
            // other two get empty text.
            for (int i = 0; i < fields.size(); ++i) dSet.FieldByName(fields[i]).setValue(OnDegerler.value(i));
        }
    }

    PageControl2->setCurrentWidget(tsOmurlu);
    // Fixed to the page height plus the tab bar as the current style draws it: a bar of 24 pixels
    // gives 125 + 24 = 149.
    m_bottom->setFixedHeight(kBottomHeight + PageControl2->tabBar()->sizeHint().height());
    GridDef omurlu;
    GridColumnDef degis;
    degis.caption = QStringLiteral("Değiş");
    degis.fieldName = degis.source = QStringLiteral("DEGIS");
    degis.width = 35;
    degis.titleBold = true;
    // Red sits in the lowest byte of this value: 0x80 red, no green, no blue.
    degis.titleColor = 0x000080u; // maroon
    omurlu.columns << degis;
    QString baslik, alanlar;
    // L_OTAKIP4 is the layout that sbListDiz2Click() opens in the designer; the two names have to
    // stay the same. The DEGIS column is already in the definition, which keeps it first.
    u4ListeSahaYapBag(&omurlu, QStringLiteral("L_OTAKIP4"), baslik, alanlar, *Baglanti);
    otakip->setColumns(omurlu);
    btakip->setLayout(QStringLiteral("L_BTAKIPH"), *Baglanti);
    dstok->setColumns(fixedColumns({{"TARIH", "Tarih", 70},
                                    {"STOKKOD", "Stok Kod", 120},
                                    {"XSTOKADI", "Stok Adı", 240},
                                    {"OMURADET", "Stok Ömür", 75},
                                    {"NUM1", "Num.", 75}}));

    if (ListeGizle == QLatin1String("1")) {
        garantiIkonu();
        detay_refresh();
    }
    // The icons are placed relative to the KODU and SISNO edits, so this has to wait until the
    // entry panel has been built.
    placeIcons();
    notIkonu();
    fitWindow();
}

bool Tfteknikt::bottomPagesShown() const
{
    // Asks for the current page, as fitWindow() does, and not whether the widget is visible, which
    // would also depend on the form itself being on screen.
    return m_bottom && PageGiris->currentWidget() == TabGiris1;
}

void Tfteknikt::fitWindow()
{
    if (!m_bottom) return;
    const bool shown = PageGiris->currentWidget() == TabGiris1;
    m_bottom->setVisible(shown);
    // Inside an MDI area the subwindow is what must be resized, and its title and borders come on
    // top of the form. If the frame is 725 high around a form of 695, `extra` is 30: the first
    // page gives 560 + 135 + 30 = 725, another page 590.
    QWidget* frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
    const int extra = frame == this ? 0 : frame->height() - height();
    frame->resize(frame->width(), kHeight + (shown ? kBottomGrowth : 0) + extra);
}

void Tfteknikt::placeIcons()
{
    // move() counts from the parent, so an icon must share the parent of its edit before the
    // edit's geometry means anything to it. isHidden() is used because it tells the icon's own
    // state even while the form is not on screen yet; that state is restored after the change of
    // parent.
    auto beside = [](QLabel* icon, QWidget* edit, int dx, int dy) {
        if (!edit) return;
        if (icon->parentWidget() != edit->parentWidget()) {
            const bool shown = !icon->isHidden();
            icon->setParent(edit->parentWidget()); // hides it
            icon->setVisible(shown);
        }
        // QRect::right() is the last pixel inside the edit, hence the + 1. For an edit at x 100
        // with width 80, right() is 179: the note icon lands at 180 and the contract icon, with dx
        // 18, at 198.
        icon->move(edit->geometry().right() + 1 + dx, edit->geometry().top() - 2 + dy);
    };
    QWidget* kodu = u4EkranKontrolBul(GirisPaneli, QStringLiteral("KODU"));
    QWidget* sisno = u4EkranKontrolBul(GirisPaneli, QStringLiteral("SISNO"));
    beside(imgNot, kodu, 0, 0);
    beside(imgSozlesme, kodu, 18, 0);
    beside(imgGarantili, sisno, 0, 0);
    // Both guarantee icons take the same spot, which works because garantiIkonu() shows exactly
    // one of them.
    beside(imgGarantisiz, sisno, 0, 0);
}

void Tfteknikt::lookupsRefresh()
{
    // Each lookup query is bound to the code of the current card, so it has to be closed and run
    // again whenever KODU, STOKKOD or the record changes; otherwise the names of the former code
    // would stay.
    if (!m_ready || !Baglanti) return;
    m_firma.Close();
    m_firma.Parameters = {{QStringLiteral("KODU"), text("KODU")}};
    m_firma.Open();
    m_stok.Close();
    m_stok.Parameters = {{QStringLiteral("STOKKOD"), text("STOKKOD")}};
    // Without a STOK table the query stays closed, while the customer name is still read.
    if (Baglanti->tableExists(QStringLiteral("STOK"))) m_stok.Open();
    // The two edits show the names read now.
    for (const char* name : {"FIRMA", "STOKADI"})
        if (auto* a = dynamic_cast<DataAware*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name)))) a->link().reset();
}

// --- Bottom pages -------------------------------------------------------------------

void Tfteknikt::detay_refresh()
{
    if (!m_ready) return;
    lookupsRefresh();
    // All three lists are emptied first, so a closed data set, a missing table or an incomplete
    // key leaves an empty list and not the rows of the previous card.
    for (SubList* l : {otakip.get(), btakip.get(), dstok.get()}) l->clear();
    if (dSet.Active()) {
        Database& db = *Baglanti;
        const QString kodu = text("KODU"), sisno = text("SISNO");
        const bool key = !kodu.trimmed().isEmpty() && !sisno.trimmed().isEmpty();
        // This has to run before OTAKIP is loaded, so the list below reads the rows as the call
        // leaves them. It needs both parts of the key and is skipped for a card that lacks one.
        if (key) arz_omurluHesaplaSeam()(kodu, sisno);
        const Params p{{QStringLiteral("KODU"), kodu}, {QStringLiteral("SISNO"), sisno}};
        if (db.tableExists(QStringLiteral("OTAKIP"))) {
            // The session date is needed by the OTAKIP query alone, so it is added to a copy and
            // `p` stays as the other two queries expect it.
            Params o = p;
            o.emplace_back(QStringLiteral("JBUGUN"), session().OturumTarihi);
            otakip->load(db, QStringLiteral("OTAKIP"), otakipSQL(db), o);
            otakipAfterOpen();
        }
        if (db.tableExists(QStringLiteral("BTAKIPMGH"))) btakip->load(db, QStringLiteral("BTAKIPH"), btakipSQL(), p);
        if (btakip->data) {
            u4AlanFormatla(*btakip->data);
            for (const char* f : {"BTAKIPMNO", "BTAKIPHNO", "AFIS"})
                if (Field* x = btakip->data->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
        }
        // The replaced parts are read only for a complete key, while the two lists above are also
        // queried with a blank one.
        if (key) {
            dstok->load(db, QStringLiteral("STOKHAR"), dstokSQL(), p);
            dstokAfterOpen();
        }
    }
    // Runs for a closed data set too: the count then stays 0 and the contract icon goes off.
    sozlesmeIkonu();
    DokYonet1->Yenile();
}

void Tfteknikt::otakipAfterOpen()
{
    if (!otakip->data) return;
    // The general formatting comes first and the whole-number format of the three columns after
    // it, so the special format is the one that remains. FindField() lets a column be absent from
    // the query.
    u4AlanFormatla(*otakip->data);
    for (const char* f : {"KALANKOPYA", "SATADET", "FARKNUM"})
        if (Field* x = otakip->data->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
}

void Tfteknikt::dstokAfterOpen()
{
    if (!dstok->data) return;
    u4AlanFormatla(*dstok->data);
    for (const char* f : {"OMURADET", "NUM1"})
        if (Field* x = dstok->data->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    // The date format is set after u4AlanFormatla() for the same reason as the number formats.
    if (Field* t = dstok->data->FindField(QStringLiteral("TARIH"))) t->DisplayFormat = QStringLiteral("dd.MM.yyyy");
}

void Tfteknikt::DBGrid2DblClick()
{
    teknikt_ostokAc(text("KODU"), text("SISNO"), otakip->text("OMURKOD"));
}

void Tfteknikt::sbOmurluListeClick()
{
    // The key, MARKA and MOD are trimmed and joined into the report title, for example "C1 S7 M2
    // K3  Ömürlü Malzemeler". A blank field leaves its separating space behind.
    formSeams().DBGridYazdir(otakip->grid,
                             text("KODU").trimmed() + u' ' + text("SISNO").trimmed() + u' ' + text("MARKA").trimmed()
                                 + u' ' + text("MOD").trimmed() + QStringLiteral("  Ömürlü Malzemeler"),
                             QString());
}

void Tfteknikt::sbParcaListeClick()
{
    formSeams().DBGridYazdir(dstok->grid,
                             text("KODU").trimmed() + u' ' + text("SISNO").trimmed()
                                 + QStringLiteral("  Değiştirilen Parçalar"),
                             QString());
}

void Tfteknikt::sbListDiz2Click()
{
    // The layout designer opens only for users with the right to M_TNM_LISTDIZ.
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    formSeams().Tfrapharm_lst(this, QStringLiteral("Ömürlü Malzeme Liste Dizaynı"), QStringLiteral("L_OTAKIP4"),
                              QStringLiteral("01"), QStringLiteral("L"));
}

void Tfteknikt::sbOmurHelpClick()
{
    teknikt_omurhelpAc();
}

// --- Icons --------------------------------------------------------------------------

void Tfteknikt::dSourceDataChange(const Field* field)
{
    // Does nothing during set-up, nor for a change of the whole record, which the OnDataChange
    // handler takes care of. Each branch redoes only what hangs on that field: KODU the note count
    // and the names, SISNO and GBITTAR the guarantee icon, STOKKOD the names.
    if (!m_ready || !field) return;
    const QString name = field->FieldName.toUpper();
    if (name == QLatin1String("KODU")) {
        notIkonu();
        lookupsRefresh();
    } else if (name == QLatin1String("SISNO") || name == QLatin1String("GBITTAR")) {
        garantiIkonu();
    } else if (name == QLatin1String("STOKKOD")) {
        lookupsRefresh();
    }
}

void Tfteknikt::notIkonu()
{
    const QString kodu = text("KODU");
    // A blank code or a missing NOTYAZT table counts as no notes, and the query is not run at all.
    const int cnt = kodu.isEmpty() || !Baglanti->tableExists(QStringLiteral("NOTYAZT"))
                        ? 0
                        : Baglanti
                              ->scalar(notSayisiSQL(),
                                       {{QStringLiteral("YAZIKODU"), kodu}, {QStringLiteral("SISNO"), text("SISNO")}})
                              .toInt();
    imgNot->setVisible(cnt >= 1);
}

void Tfteknikt::garantiIkonu()
{
    const Field* f = dSet.Active() ? dSet.FindField(QStringLiteral("GBITTAR")) : nullptr;
    // The end date must lie after the session date: an end equal to OturumTarihi already counts as
    // out of guarantee. A closed data set or an empty date gives the same answer.
    const bool garantili = f && !f->isNull() && f->asDateTime() > session().OturumTarihi;
    imgGarantili->setVisible(garantili);
    imgGarantisiz->setVisible(!garantili);
}

void Tfteknikt::sozlesmeIkonu()
{
    // The count stays 0 without an open data set or without the BTAKIPM table. The date in the
    // query is that of the session, not the computer's clock.
    int cnt = 0;
    if (dSet.Active() && Baglanti->tableExists(QStringLiteral("BTAKIPM")))
        cnt = Baglanti
                  ->scalar(sozlesmeSayisiSQL(), {{QStringLiteral("KODU"), text("KODU")},
                                                 {QStringLiteral("SISNO"), text("SISNO")},
                                                 {QStringLiteral("TARIH"), session().OturumTarihi}})
                  .toInt();
    imgSozlesme->setVisible(cnt > 0);
}

// --- Record rules -------------------------------------------------------------------

void Tfteknikt::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    // For a new record the lists are left alone here, since dSetNewRecord() refreshes them itself.
    // The icons and the window height are brought up to date in both cases.
    if (!YeniKayitModu) detay_refresh();
    notIkonu();
    garantiIkonu();
    fitWindow();
}

void Tfteknikt::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) { dSet.FieldByName(QLatin1String(field)).setValue(v); };
    // The user's own authority code is filled in only when the parameter is "E"; with another
    // setting the field stays as the base method left it.
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) == QLatin1String("E"))
        set("YETKIKODU", u4KullaniciYetkiKodu());
    // Takes the lists of the previously shown card off the screen.
    detay_refresh();
}

// Every check of the save that may speak, before its transaction opens.
void Tfteknikt::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    // Abort() ends the save at this point, so a refused authority code stops it before the serial
    // and code checks.
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();
    lookupsRefresh();

    const SeriNoKarti kart{text("KODU"), text("SISNO"), text("UKODU"), text("MARKA"), text("MOD"), text("SERINO")};
    // The two parameters decide how serial numbers are compared. A result means another card
    // conflicts with this one: its message is shown and the save ends.
    if (const auto c = seriNoCakisan(*Baglanti, kart, u4ParamOku(QStringLiteral("CIFTSERI")),
                                     u4ParamOku(QStringLiteral("CIFTSERI2")))) {
        u4Mesaj(seriNoMesaji(*c), QStringLiteral("Uyarı"), 2);
        Abort();
    }

    // One code check: `field` is the card field whose text is looked up in `column` of `table`.
    // `conditionValue` names the card field that fills the parameter of `condition`, and is null
    // when the condition has none.
    struct Code {
        const char *table, *field, *column, *condition, *conditionValue;
    };
    // The last row, for example, looks the card's MOD up in OKOD among the rows with FALAN
    // 'BOYLER', and accepts those whose USTOKOD is the card's MARKA or blank. The checks run in
    // this order, and the first that answers "0" ends the save.
    const Code codes[] = {
        {"SEMT", "SEMT", "SEMT", "SEHIR=:SEHIR", "SEHIR"},
        {"SEHIR", "SEHIR", "SEHIR", "", nullptr},
        {"OKOD", "SISTEM", "OKOD", "FALAN='KAZAN'", nullptr},
        {"OKOD", "UKODU", "OKOD", "FALAN='BRULOR'", nullptr},
        {"OKOD", "MARKA", "OKOD", "FALAN='PANEL'", nullptr},
        {"OKOD", "MOD", "OKOD", "FALAN='BOYLER' and (USTOKOD=:MARKA or COALESCE(USTOKOD,'')='')", "MARKA"},
    };
    for (const Code& c : codes) {
        QString sonuc;
        u4KodKontrol(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.condition),
                     c.conditionValue ? text(c.conditionValue) : QString(), QString(), QStringLiteral("0"),
                     text(c.field), sonuc);
        if (sonuc == QLatin1String("0")) Abort();
    }
    // A listed serial only warns.
    u4KaraListeKontrol(text("SERINO"));
    u4KaraListeKontrol(text("SERINO2"));
}

// The writes of the save, inside its transaction.
void Tfteknikt::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    Field& gbittar = dSet.FieldByName(QStringLiteral("GBITTAR"));
    // A date already present is never replaced; only an empty one is worked out from FATTAR,
    // MONTARIH and the SISGARSURE parameter. Null dates are passed as invalid ones, and an invalid
    // result leaves the field empty.
    if (gbittar.isNull()) {
        const Field& fattar = dSet.FieldByName(QStringLiteral("FATTAR"));
        const Field& montarih = dSet.FieldByName(QStringLiteral("MONTARIH"));
        const QDateTime end = garantiBitisi(fattar.isNull() ? QDateTime() : fattar.asDateTime(),
                                            montarih.isNull() ? QDateTime() : montarih.asDateTime(),
                                            u4ParamOku(QStringLiteral("SISGARSURE")));
        if (end.isValid()) gbittar.setValue(end);
    }
    // Both fields are emptied at every save, for new and changed cards alike.
    dSet.FieldByName(QStringLiteral("AKTAR")).setValue(QString());
    dSet.FieldByName(QStringLiteral("AKTAR2")).setValue(QString());
}

void Tfteknikt::deleteQuestions()
{
    TfBaseFormDBM::deleteQuestions();
    // The answer is kept for dSetBeforeDelete(), which runs inside the transaction and must not
    // wait for the user there. Anything but yes keeps the BTAKIPMGH rows.
    m_bakimSil = u4Mesaj(QStringLiteral("Bakım kapsam bilgileri silinsin mi?"), QString(), 1) == mrYes;
}

// Inside the delete's transaction: what hangs on the card and goes with it, then the log row.
void Tfteknikt::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    Database& db = *Baglanti;
    // The key is read while the record is still there; the deletes and the log row below all use
    // these copies.
    const QString kodu = text("KODU"), sisno = text("SISNO");
    const Params p{{QStringLiteral("KODU"), kodu}, {QStringLiteral("SISNO"), sisno}};
    if (m_bakimSil && db.tableExists(QStringLiteral("BTAKIPMGH"))) {
        db.exec(QStringLiteral("delete from BTAKIPMGH where KODU=:KODU AND SISNO=:SISNO"), p);
        // Told once the delete has gone through.
        db.afterCommit([] {
            u4Mesaj(QStringLiteral("Gerekiyorsa sözleşme bilgilerini bakım bölümünden iptal ediniz"), QString(), 2);
        });
    }
    // These rows go with the card without a question, unlike BTAKIPMGH. In NOTYAZT the customer
    // code is held in YAZIKODU, so that delete needs parameters of its own.
    if (db.tableExists(QStringLiteral("OTAKIP")))
        db.exec(QStringLiteral("delete from OTAKIP where KODU=:KODU AND SISNO=:SISNO"), p);
    if (db.tableExists(QStringLiteral("NOTYAZT")))
        db.exec(QStringLiteral("delete from NOTYAZT where YAZIKODU=:YAZIKODU AND SISNO=:SISNO"),
                {{QStringLiteral("YAZIKODU"), kodu}, {QStringLiteral("SISNO"), sisno}});
    u4LogBilgiEkle(QStringLiteral("TEKNIKT"), QStringLiteral("D"), tekniktKosulu(kodu, sisno), QString(),
                   QStringLiteral(",Müş.K: ") + kodu + QStringLiteral(",Sis.No: ") + sisno);
}

void Tfteknikt::dSetAfterDelete()
{
    TfBaseFormDBM::dSetAfterDelete();
    detay_refresh();
}

void Tfteknikt::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    // A cancel can bring back another record or the former key, so the lists are read again for
    // what the form now shows.
    detay_refresh();
}

void Tfteknikt::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    if (!m_ready) return;
    // A new card has nothing to print yet.
    const bool inserting = dSource.State() == DataSetState::Insert;
    sbOmurluListe->setEnabled(!inserting);
    sbParcaListe->setEnabled(!inserting);
}

// --- Popup --------------------------------------------------------------------------

void Tfteknikt::CariKart1Click()
{
    const QString kodu = text("KODU");
    // The card that opens depends on who opened this form: an owner that implements
    // SystemCardOwner and answers yes gets Tfcarikart2 on the one customer. Without an owner, or
    // with another kind of form, the cast gives null and Tfcarikartser opens with the system
    // number added.
    auto* owner = dynamic_cast<SystemCardOwner*>(CagiranForm.data());
    if (owner && owner->customerServiceCard()) {
        openDeclaredForm(QStringLiteral("Tfcarikart2"),
                         oneRecord(QStringLiteral("KODU"), kodu,
                                   {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
        return;
    }
    openDeclaredForm(QStringLiteral("Tfcarikartser"), {.kod = kodu, .ek = {{QStringLiteral("SisNo"), text("SISNO")}}});
}

void Tfteknikt::mrlMalzeme1Click()
{
    arz_omurluAcSeam()(text("KODU"), text("SISNO"), text("MOD"));
}

void Tfteknikt::Notlar1Click()
{
    // Notes are stored under both parts of the key, so an unsaved card or a blank part opens
    // nothing. The count is taken again afterwards, as the first note turns the icon on and the
    // last one removed turns it off.
    if (dSet.State() == DataSetState::Insert) return;
    const QString kodu = text("KODU"), sisno = text("SISNO");
    if (kodu.trimmed().isEmpty() || sisno.trimmed().isEmpty()) return;
    u4notAc(QStringLiteral("Sistem Kartı"), kodu + u' ' + sisno, kodu, sisno);
    notIkonu();
}

void Tfteknikt::Aksesuarlar1Click()
{
    if (dSet.State() == DataSetState::Insert) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    teknikt_aksAc(text("KODU"), text("SISNO"));
}

void Tfteknikt::Kopyasnolutur1Click()
{
    // The entry page edits the card it shows: a new card or unsaved changes stop the copy.
    if (dSet.State() == DataSetState::Insert || (dSet.State() == DataSetState::Edit && unsavedChanges())) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    if (!dSet.Active() || dSet.IsEmpty()) return;
    const QString kodu = text("KODU"), sisno = text("SISNO");
    // The dialog starts with the card's own key and writes only into these two copies, so `kodu`
    // and `sisno` still name the source when the copy is made.
    QString hedefKodu = kodu, hedefSisno = sisno;
    if (!TfTeknikKopya::sor(hedefKodu, hedefSisno, this)) return;
    const KopyaSonucu s = tekniktKopyala(*Baglanti, kodu, sisno, hedefKodu, hedefSisno);
    // The message is shown for success and failure alike. Only `Tamam` goes on to open the new
    // card, with this form as its owner.
    u4Mesaj(kopyaMesaji(s), QString(), 2);
    if (s != KopyaSonucu::Tamam) return;
    tekniktKaydiAc(hedefKodu, hedefSisno, this);
}

void Tfteknikt::onerilenmalzemeClick()
{
    Arz_OnerilenLstAcSeam()(text("KODU"), text("SISNO"));
}

// --- Closing ------------------------------------------------------------------------

bool Tfteknikt::FormClose()
{
    if (!TfBaseFormDBM::FormClose()) return false;
    // The owner is told only after the base method has agreed to close; a refused close returns
    // above without a call. Owners that do not implement SystemCardOwner are passed over.
    if (auto* owner = dynamic_cast<SystemCardOwner*>(CagiranForm.data())) {
        try {
            owner->systemCardClosed();
        } catch (...) { // the caller's refresh does not stop the close
        }
    }
    return true;
}

// --- Open routine -------------------------------------------------------------------

namespace {

// The user's authority filter joins the caller's; `owner` is the form told on close, in `ek`
// "OnDeger" the prefill text and "Kaydir" the offset flag.
Tfteknikt* sistemKartiAc(const FormOptions& o)
{
    // Either filter may be blank, and "and" is added only between two that are not. They are
    // joined as they stand, without brackets, so a filter with an "or" at its top level has to
    // bring its own.
    QString filtre = o.filtre.trimmed();
    const QString yetki = u4YetkiFiltre(QString()).trimmed();
    if (!yetki.isEmpty()) filtre = filtre.isEmpty() ? yetki : filtre + QStringLiteral(" and ") + yetki;
    const QString onDeger = o.ek.value(QStringLiteral("OnDeger")).toString();
    return openForm<Tfteknikt>(
        {.sorgu = o.sorgu, .yeni = o.yeni, .filtre = filtre, .parametreler = o.parametreler, .liste = o.liste},
        [&](Tfteknikt& f) {
            // MasterShow() reads `Kaydir` and `OnDegerler`, which is why they are handed over in
            // this callback and not set on the returned form.
            f.CagiranForm = o.owner;
            f.Kaydir = o.ek.value(QStringLiteral("Kaydir")).toBool();
            if (!onDeger.isEmpty()) f.OnDegerler = tekniktOnDegerleri(onDeger);
        });
}

} // namespace

Tfteknikt* tekniktAc(bool SorguModu, bool YeniKayit, bool Offset, const QString& SabitFiltre, const QString& OnDeger,
                     const QString& ListeSecenek, QWidget* Sahip)
{
    // The prefill text and the offset flag travel in `ek` under the names that sistemKartiAc()
    // looks up, so a key renamed on one side must be renamed on the other.
    return sistemKartiAc({.sorgu = SorguModu,
                          .yeni = YeniKayit,
                          .filtre = SabitFiltre,
                          .liste = ListeSecenek,
                          .owner = Sahip,
                          .ek = {{QStringLiteral("OnDeger"), OnDeger}, {QStringLiteral("Kaydir"), Offset}}});
}

Tfteknikt* tekniktKaydiAc(const QString& Kodu, const QString& SisNo, QWidget* Sahip)
{
    // The key travels as parameters beside the filter, so codes with quotes need no escaping. The
    // authority filter is still added, so a card outside the user's rights is not found.
    return sistemKartiAc({.filtre = QStringLiteral("KODU=:KODU AND SISNO=:SISNO"),
                          .parametreler = {{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), SisNo}},
                          .liste = QStringLiteral("1"),
                          .owner = Sahip});
}

void declareTeknikt()
{
    // A typed system: the prefill text is the code.
    declareForm(DeclaredForm{Tfteknikt::declaration(), sistemKartiAc,
                             [](const QString&, const QString& code, const QString&, QWidget* owner) -> QWidget* {
                                 // Opens on a new record and not on a query. The code becomes
                                 // `OnDeger`, from which MasterShow() fills the fields of the new
                                 // card.
                                 return tekniktAc(false, true, false, QString(), code, QString(), owner);
                             }});
}

} // namespace vx
