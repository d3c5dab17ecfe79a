/*
 * Gathers what belongs to one customer on one screen and prints or mails it. carikartserAc sets
 * the codes and calls MasterShow, which picks the connection, reads the account and fills the five
 * lists. From then on a move in the systems list runs sisfilter, which reads the slips and both
 * part lists again when the filter text has changed. Report and mail both start from raporHazirla,
 * which copies the rows into memory sets and returns a request over them. Baglanti must be set
 * before anything calls db(), which dereferences it.
 */
#include "service/carikartser.h"

#include "accounts/sublist.h"
#include "core/sistembakim.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/datasetmodel.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/u4not.h"
#include "framework/reportform.h"
#include "service/arz_b.h"
#include "service/carikartserserino.h"
#include "service/servicewindow.h"
#include "service/statusicon.h"
#include "service/teknikt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// A mark column: the picture of the cell's text, centred; nothing for a text without one.
class MarkDelegate : public QStyledItemDelegate {
public:
    // The pictures are looked up by the trimmed cell text, so the keys must be given without
    // blanks.
    MarkDelegate(QObject* parent, QHash<QString, QPixmap> marks) : QStyledItemDelegate(parent), m_marks(std::move(marks)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const QString key = o.text.trimmed();
        // The text is taken out before the style draws, so background and selection appear as
        // usual but the letter behind the picture does not.
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const auto it = m_marks.constFind(key);
        if (it == m_marks.constEnd()) return;
        // In a cell 30 wide starting at x = 0 the centre is 14, so the picture covers 7 to 22 and
        // 7 stay free on either side. A picture of another size is scaled to 16 x 16.
        painter->drawPixmap(QRect(option.rect.center() - QPoint(7, 7), QSize(16, 16)), *it);
    }

private:
    QHash<QString, QPixmap> m_marks;
};

GridColumnDef markColumn(const char* field, const QString& caption, int width)
{
    GridColumnDef c;
    c.caption = caption;
    c.fieldName = c.source = QLatin1String(field);
    c.width = width;
    return c;
}

// The optional column goes in before u4ListeSahaYapBag gets the definition, which puts it at index
// 0, where the constructor has set the MarkDelegate. The two texts are needed for the call and
// dropped afterwards.
GridDef layoutAfter(Database& db, const QString& rkodu, std::optional<GridColumnDef> first = std::nullopt)
{
    GridDef def;
    if (first) def.columns << *first;
    QString baslik, alanlar;
    u4ListeSahaYapBag(&def, rkodu, baslik, alanlar, db);
    return def;
}

// Cuts the decimals off instead of rounding: 1024.0 gives "1024", with no decimal point or
// exponent. A null value gives "0".
QString numberText(const QVariant& v)
{
    return QString::number(qint64(v.toDouble()));
}

} // namespace

// Builds the widgets and connections and reads nothing; the query sets start without a connection,
// which MasterShow gives them. The two note sets share one SQL text and differ in the key bound to
// it: the account code or a key made from the slip number.
Tfcarikartser::Tfcarikartser(QWidget* parent)
    : QWidget(parent), kart(nullptr, carikartserKartSQL()),
      notyazcari(nullptr, QStringLiteral("select * from NOTYAZ where YAZIKODU=:YAZIKODU order by NOTNO")),
      notyazarz(nullptr, QStringLiteral("select * from NOTYAZ where YAZIKODU=:YAZIKODU order by NOTNO"))
{
    QVBoxLayout* main = nullptr;
    BilgiGirisBar* bar = serviceWindowBar(this, "Tfcarikartser", QSize(1000, 760), main);
    addBarButtons(bar, this,
                  {ReportButton::own("btnRapor", QStringLiteral("Rapor"), QStyle::SP_FileDialogDetailedView,
                                     [this] { btnRaporClick(); })
                       .into(&btnRapor),
                   ReportButton::own("btnMail", QStringLiteral("Mail"), QStyle::SP_DirLinkIcon, [this] { btnMailClick(); })
                       .into(&btnMail),
                   ReportButton::own("btnWord", QStringLiteral("Word"), QStyle::SP_FileIcon, [this] { btnWordClick(); })
                       .into(&btnWord),
                   ReportButton::own("btnSeriNo", QStringLiteral("Seri No"), QStyle::SP_FileDialogContentsView,
                                     [this] { btnSeriNoClick(); })
                       .into(&btnSeriNo),
                   ReportButton::own("btnCariKart", QStringLiteral("Cari Kart"), QStyle::SP_FileDialogInfoView,
                                     [this] { btnCariKartClick(); })
                       .into(&btnCariKart),
                   ReportButton::own("btnCariNotlar", QStringLiteral("Cari Notlar"), QStyle::SP_FileDialogListView,
                                     [this] { btnCariNotlarClick(); })
                       .into(&btnCariNotlar),
                   ReportButton::own("btnCikis", QStringLiteral("Çı&kış"), QStyle::SP_DialogCloseButton,
                                     [this] { btnCikisClick(); })
                       .afterSeparator()
                       .into(&btnCikis)});
    btnSeriNo->setToolTip(QStringLiteral("F5 - Seri No kontrolü"));
    bar->addSeparator();
    auto* boxes = new QWidget(bar);
    auto* bl = new QVBoxLayout(boxes);
    bl->setContentsMargins(6, 2, 6, 2);
    bl->setSpacing(2);
    cbCariNotlari = new QCheckBox(QStringLiteral("Cari Kart Notları"), boxes);
    cbCariNotlari->setObjectName(QStringLiteral("cbCariNotlari"));
    cbServisNotlari = new QCheckBox(QStringLiteral("Serviş Fişi Notları"), boxes);
    cbServisNotlari->setObjectName(QStringLiteral("cbServisNotlari"));
    // Both kinds of notes are on at the start; the boxes are read in raporHazirla, so a change
    // counts from the next report or mail.
    cbCariNotlari->setChecked(true);
    cbServisNotlari->setChecked(true);
    bl->addWidget(cbCariNotlari);
    bl->addWidget(cbServisNotlari);
    bar->addWidget(boxes);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlKart"));
    // Also creates cbSisFiltre, so it has to run before that box is connected further down.
    buildHeader(header);
    main->addWidget(header);

    pnlListeler = new QSplitter(Qt::Vertical, this);
    pnlListeler->setObjectName(QStringLiteral("pnlListeler"));
    pnlListeler->setChildrenCollapsible(false);
    main->addWidget(pnlListeler, 1);

    QWidget* sistemler = titledPage(pnlListeler, "tsSistemler", QStringLiteral("Sistem Kartları"));
    teknikt = std::make_unique<SubList>(sistemler, "DBGrid1");
    auto* omurlu = new QTabWidget(pnlListeler);
    omurlu->setObjectName(QStringLiteral("PageControl1"));
    // The pages get no title of their own because the tabs carry the captions.
    QWidget* degisecek = titledPage(omurlu, "tsDegisecek", QString());
    QWidget* tumu = titledPage(omurlu, "tsOmurlu", QString());
    omurlu->addTab(degisecek, QStringLiteral("Değişecek Ömürlü Malzeme"));
    omurlu->addTab(tumu, QStringLiteral("Ömürlü Malzeme"));
    otakip = std::make_unique<SubList>(degisecek, "DBGrid2");
    otakipt = std::make_unique<SubList>(tumu, "DBGrid3");
    QWidget* takip = titledPage(pnlListeler, "tsSikayet", QStringLiteral("Müşteri Takibi"), &btnYeniSikayet, "btnYeniSikayet",
                              QStringLiteral("Yeni Şikayet"));
    qSikayet = std::make_unique<SubList>(takip, "DBGrid4");
    QWidget* servisler = titledPage(pnlListeler, "tsServisler", QStringLiteral("Servisler"));
    arz = std::make_unique<SubList>(servisler, "DBGrid5");
    // This order gives the indexes 0 to 3 that the stretch factors and sizes below rely on.
    pnlListeler->addWidget(sistemler);
    pnlListeler->addWidget(omurlu);
    pnlListeler->addWidget(takip);
    pnlListeler->addWidget(servisler);
    for (int i = 0; i < 3; ++i) pnlListeler->setStretchFactor(i, 2);
    pnlListeler->setStretchFactor(3, 4);
    // The numbers act as weights, not as fixed heights: they add up to 670, so the slips start
    // with about 39% of the room (260 / 670), minimum heights permitting.
    pnlListeler->setSizes({170, 130, 110, 260});

    const QPixmap garantili = serviceStatusPixmap(77, QColor(0x2e, 0x8b, 0x3e), QStringLiteral("Garantili"));
    const QPixmap garantisiz = serviceStatusPixmap(76, QColor(0x9a, 0x9a, 0x9a), QStringLiteral("Garanti dışı"));
    const QPixmap degis = serviceStatusPixmap(9, QColor(0x80, 0, 0), QStringLiteral("Değişecek"));
    // Column 0 is the mark column because MasterShow puts markColumn first in the layout; the two
    // places have to be changed together. The view does not take ownership of a delegate, so the
    // grid is made its parent.
    teknikt->grid->view()->setItemDelegateForColumn(
        0, new MarkDelegate(teknikt->grid, {{QStringLiteral("E"), garantili}, {QStringLiteral("H"), garantisiz}}));
    for (SubList* l : {otakip.get(), otakipt.get()})
        l->grid->view()->setItemDelegateForColumn(0, new MarkDelegate(l->grid, {{QStringLiteral("X"), degis}}));

    // Connects a tool button to a member function without arguments, run through guarded like the
    // other handlers.
    auto click = [this](QToolButton* b, void (Tfcarikartser::*handler)()) {
        connect(b, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
    };
    click(btnYeniSikayet, &Tfcarikartser::btnYeniSikayetClick);
    connect(cbSisFiltre, &QCheckBox::toggled, this, guarded([this](bool) { sisfilter(); }));
    teknikt->onOpen([this] { tekniktDblClick(); });
    // A part opens the system that is current in the systems list, since tekniktDblClick takes its
    // keys from there and not from the part's row.
    otakip->onOpen([this] { tekniktDblClick(); });
    arz->onOpen([this] { arzDblClick(); });
    qSikayet->onOpen([this] { sikayetDblClick(); });
    connect(arz->grid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
                // A column without a field behind it gives null, and the click is ignored.
                if (const Field* f = arz->grid->model()->fieldOf(section)) arzTitleClick(f->FieldName);
            }));
}

// The lists are members and are destroyed before the QWidget base deletes the grids, so a grid
// still bound to its rows would outlive them.
Tfcarikartser::~Tfcarikartser()
{
    // The grids let go of their rows before the lists go.
    for (SubList* l : {teknikt.get(), otakip.get(), otakipt.get(), qSikayet.get(), arz.get()})
        if (l) l->clear();
}

// The edits are registered in KartAlanlari, from which kartGoster fills them later.
void Tfcarikartser::buildHeader(QWidget* parent)
{
    QGridLayout* g = headerGrid(parent);
    auto row = [&](int r, int c, const QString& caption, std::initializer_list<std::pair<const char*, int>> fields) {
        readOnlyFieldRow(g, r, c, caption, QStringLiteral("kart"), fields, KartAlanlari);
    };
    row(0, 0, QStringLiteral("Kod"), {{"KODU", 110}});
    row(0, 1, QStringLiteral("Kay.Tar."), {{"RECINSTAR", 0}});
    row(1, 0, QStringLiteral("Firma"), {{"FIRMA", 0}});
    row(1, 1, QStringLiteral("Yetkili"), {{"YETKILI", 0}, {"YETKILIA", 0}});
    row(2, 0, QStringLiteral("Adres"), {{"ADRES", 0}});
    row(2, 1, QStringLiteral("Telefon"), {{"TELEFON", 0}, {"CEPTEL", 0}});
    row(3, 0, QStringLiteral("Semt/Ş."), {{"SEMT", 0}, {"SEHIR", 0}});
    row(3, 1, QStringLiteral("Faks"), {{"FAX", 0}});
    row(4, 0, QStringLiteral("Not"), {{"ACIKLAMA", 0}});
    row(4, 1, QStringLiteral("Ö.Kod"), {{"OZELKOD1", 0}, {"OZELKOD2", 0}, {"OZELKOD3", 0}});
    cbSisFiltre = new QCheckBox(QStringLiteral("Servisleri sistem no suna göre göster"), parent);
    cbSisFiltre->setObjectName(QStringLiteral("cbSisFiltre"));
    g->addWidget(cbSisFiltre, 5, 1, 1, 3);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
}

QString Tfcarikartser::tekniktText(const char* field) const
{
    return teknikt->text(field);
}

// Has to follow each opening of kart, as the header edits are filled from here and not bound to
// the set.
void Tfcarikartser::kartGoster()
{
    showFields(kart, KartAlanlari);
}

// --- Lists -----------------------------------------------------------------------------

void Tfcarikartser::arzAc()
{
    // The filter text serves as a switch here; the value bound is the number of the current
    // system. The parameter FSISNO and the flag passed to the SQL depend on the same test and must
    // stay together.
    const bool filtre = !arzFiltre.isEmpty();
    Params p{{QStringLiteral("KODU"), Kodu}};
    if (filtre) p.emplace_back(QStringLiteral("FSISNO"), tekniktText("SISNO"));
    arz->load(db(), QStringLiteral("ARZ"), carikartserArzSQL(Siralama.orderBy(QString()), filtre), p);
    if (arz->data) u4AlanFormatla(*arz->data);
    wholeNumbers(arz->data.get(), {"AFIS", "FATREFNO", "IFISNO", "XGNUM1"});
}

// Reads either part list: degisecek chooses between the parts due and all of them. "Today" is the
// session's date and not the computer's clock. As in arzAc, the filter text decides whether the
// current system's number is bound.
void Tfcarikartser::otakipAc(SubList& liste, bool degisecek, const QString& filtre)
{
    Params p{{QStringLiteral("KODU"), Kodu}, {QStringLiteral("JBUGUN"), session().OturumTarihi}};
    if (!filtre.isEmpty()) p.emplace_back(QStringLiteral("FSISNO"), tekniktText("SISNO"));
    liste.load(db(), QStringLiteral("OTAKIP"), carikartserOtakipSQL(db(), degisecek, !filtre.isEmpty()), p);
    if (liste.data) u4AlanFormatla(*liste.data);
}

// Leaves the scroll handler unset, so the callers can put the list on the right row first and call
// tekniktBagla afterwards.
void Tfcarikartser::tekniktAc()
{
    teknikt->load(db(), QStringLiteral("TEKNIKT"), carikartserTekniktSQL(),
                  {{QStringLiteral("KODU"), Kodu}, {QStringLiteral("JBUGUN"), session().OturumTarihi}});
    if (teknikt->data) u4AlanFormatla(*teknikt->data);
}

// Has to be called again after every tekniktAc; without the handler the other lists would no
// longer follow the current system.
void Tfcarikartser::tekniktBagla()
{
    if (teknikt->data) teknikt->data->AfterScroll = [this](DataSet&) { sisfilter(); };
}

void Tfcarikartser::MasterShow()
{
    // A connection set by the caller is kept, otherwise the shared one is taken. This comes first
    // because the calls below go through db().
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    for (QueryDataSet* q : {&kart, &notyazcari, &notyazarz}) q->Connection = Baglanti;
    // A handler left by an earlier raporHazirla would go on reading slip notes whenever tmparz
    // moves.
    tmparz.AfterScroll = nullptr;
    arz->setLayout(QStringLiteral("L_ARZ"), db());
    for (QueryDataSet* q : {&kart, &notyazcari, &notyazarz})
        if (q->fieldCount() == 0) u4AlanlariYapBag(q == &kart ? QStringLiteral("KART") : QStringLiteral("NOTYAZ"), *q, db());
    kart.Parameters = {{QStringLiteral("KODU"), Kodu}};
    kart.Open();
    kartGoster();
    // Can run before the systems are read: on the first show arzFiltre is empty, so no system
    // number is needed.
    arzAc();
    teknikt->setColumns(layoutAfter(db(), QStringLiteral("L_TEKNIKT"), markColumn("GARANTI", QStringLiteral("Gar."), 30)));
    tekniktAc();
    if (teknikt->data && !SisNo.trimmed().isEmpty()) {
        const int r = teknikt->data->findPrefix(QStringLiteral("SISNO"), SisNo.trimmed());
        // findPrefix counts from 0 and the record number from 1, so row 4 becomes record 5.
        // Without a match the current row stays.
        if (r >= 0) teknikt->data->setRecNo(r + 1);
    }
    // Hooked up after the positioning above, which would otherwise start sisfilter while the part
    // lists are still unread.
    tekniktBagla();
    teknikt->grid->view()->setFocus();
    // Kept ahead of the two otakipAc calls, so that the part lists are read after this
    // calculation.
    arz_omurluHesaplaSeam()(Kodu, QString());
    otakipAc(*otakip, true, otakipFiltre);
    // One layout for both part lists, with DEGIS in front for the delegates on column 0.
    const GridDef omurlu = layoutAfter(db(), QStringLiteral("L_OTAKIP2"), markColumn("DEGIS", QStringLiteral("."), 45));
    otakip->setColumns(omurlu);
    otakipAc(*otakipt, false, otakiptFiltre);
    otakipt->setColumns(omurlu);
    qSikayet->load(db(), QStringLiteral("SIKAYET"), carikartserSikayetSQL(), {{QStringLiteral("KODU"), Kodu}});
    wholeNumbers(qSikayet->data.get(), {"REFNO"});
    qSikayet->setLayout(QStringLiteral("L_SIKAYET"), db());
    const QString firma = kart.Active() && !kart.IsEmpty() ? kart.FieldByName(QStringLiteral("FIRMA")).asString() : QString();
    // Code "120" with the name " ABC " gives "120 - ABC"; without an account row or a name the
    // code stands alone.
    setWindowTitle(firma.trimmed().isEmpty() ? Kodu : Kodu + QStringLiteral(" - ") + firma.trimmed());
}

// Runs when a system card opened from here reports that it was closed, through systemCardClosed.
void Tfcarikartser::kart_refresh()
{
    kart.Close();
    kart.Open();
    kartGoster();
    // The keys of the current slip and system are noted before their lists are read again, because
    // loading loses the position.
    const QVariant afis = arz->value("AFIS");
    arzAc();
    if (!afis.isNull() && arz->data) arz->data->Locate(QStringLiteral("AFIS"), afis);
    const QString sisno = tekniktText("SISNO");
    const bool hadSystem = teknikt->hasRow();
    tekniktAc();
    // If the system is gone, the search finds nothing and another row is current; sisfilter below
    // then works with that one.
    if (hadSystem && teknikt->data) teknikt->data->Locate(QStringLiteral("SISNO"), sisno);
    tekniktBagla();
    // Called directly because the scroll handler was not yet hooked up while the row was being
    // located.
    sisfilter();
}

// Runs on every move in the systems list, so the texts are compared first: a move that leaves the
// filter as it was costs no query. Each list has its own text, the one it was last read with.
void Tfcarikartser::sisfilter()
{
    const QString filtre = sistemFiltresi(db(), cbSisFiltre->isChecked(), tekniktText("SISNO"));
    if (arzFiltre != filtre) {
        // Stored before the read, since arzAc looks at arzFiltre and not at an argument.
        arzFiltre = filtre;
        arzAc();
    }
    if (otakipFiltre != filtre) {
        otakipFiltre = filtre;
        otakipAc(*otakip, true, filtre);
    }
    if (otakiptFiltre != filtre) {
        otakiptFiltre = filtre;
        otakipAc(*otakipt, false, filtre);
    }
}

// --- Handlers --------------------------------------------------------------------------

void Tfcarikartser::tekniktDblClick()
{
    if (!teknikt->hasRow()) return;
    // The card passes itself along as owner, so that it can read its lists again once the system
    // card is closed.
    tekniktKaydiAc(tekniktText("KODU"), tekniktText("SISNO"), this);
}

void Tfcarikartser::arzDblClick()
{
    if (!arz->hasRow()) return;
    arz_bAc(false, arzKosulu(arz->value("AFIS").toDouble()), false, QString(), QString(), this, 0, ModulKodu,
            QStringLiteral("1"));
}

void Tfcarikartser::arzTitleClick(const QString& fieldName)
{
    // Siralama keeps the new order and arzAc asks it for the ORDER BY text; when the click changes
    // nothing there, the list is not read again.
    if (!Siralama.baslikTikla(db(), fieldName)) return;
    arzAc();
}

void Tfcarikartser::sikayetDblClick()
{
    if (!qSikayet->hasRow()) return;
    // The number is bound as a parameter and not written into the condition.
    openDeclaredForm(QStringLiteral("Tfsikayet"),
                     {.filtre = QStringLiteral("REFNO=:REFNO"),
                      .parametreler = {{QStringLiteral("REFNO"), qSikayet->value("REFNO").toDouble()}},
                      .owner = this});
}

void Tfcarikartser::btnYeniSikayetClick()
{
    openDeclaredForm(QStringLiteral("Tfsikayet"), {.yeni = true, .kod = Kodu, .owner = this});
}

// Slip notes are stored under "AF~" and the slip number: AFIS 1024 is looked up as "AF~1024". An
// empty tmparz leaves the bare prefix. The set is closed first so that the new key takes effect on
// opening.
void Tfcarikartser::notyazarzOku()
{
    notyazarz.Close();
    const QString afis = tmparz.Active() && !tmparz.IsEmpty() ? numberText(tmparz.FieldByName(QStringLiteral("AFIS")).value())
                                                               : QString();
    notyazarz.Parameters = {{QStringLiteral("YAZIKODU"), QStringLiteral("AF~") + afis}};
    notyazarz.Open();
}

RaporYazdirIstegi Tfcarikartser::raporHazirla()
{
    // As the report goes from slip to slip in tmparz, this handler brings the notes along.
    tmparz.AfterScroll = [this](DataSet&) { notyazarzOku(); };
    {
        // Without this each copied row could start a query for its notes. The inner block ends the
        // suspension before the report uses the set.
        auto quiet = tmparz.suspendEvents();
        if (arz->data) bellegeKopyala(*arz->data, tmparz);
        else bellegeKopyala(DataSet(), tmparz);
    }
    // The record number counts from 1 and the row index from 0, so record 3 becomes 2; -1 names no
    // single system, as when the box is clear.
    const int sistem = cbSisFiltre->isChecked() && teknikt->hasRow() ? teknikt->data->RecNo() - 1 : -1;
    if (teknikt->data) raporSistemleri(*teknikt->data, tmpteknikt, sistem, session().OturumTarihi);
    else raporSistemleri(DataSet(), tmpteknikt, -1, session().OturumTarihi);
    notyazcari.Close();
    notyazcari.Parameters = {{QStringLiteral("YAZIKODU"), Kodu}};
    notyazcari.Open();
    // Needed once by hand, because events were suspended during the copy and the first slip's
    // notes have not been read.
    notyazarzOku();
    // The set stays open between reports; without this test NUM1 would be added a second time.
    if (!numarator.Active()) {
        numarator.addField(QStringLiteral("NUM1"), u'I');
        numarator.Open();
    }
    SistemServisRaporu r;
    // The report gets the addresses of this window's own sets, so the window must live until the
    // request has been carried out.
    r.kart = &kart;
    r.notyazcari = &notyazcari;
    r.tmpteknikt = &tmpteknikt;
    r.tmparz = &tmparz;
    r.notyazarz = &notyazarz;
    r.numarator = &numarator;
    r.CariNotlari = cbCariNotlari->isChecked();
    r.ServisNotlari = cbServisNotlari->isChecked();
    RaporYazdirIstegi istek = r.istek();
    istek.Owner = this;
    return istek;
}

void Tfcarikartser::btnRaporClick()
{
    raporYazdirSeam()(raporHazirla());
}

// The path is the same on each call, also from another card in the same session, so one PDF takes
// the place of the one before.
QString Tfcarikartser::mailDosyasi() const
{
    return QDir(session().MailTempKlasoru).filePath(QStringLiteral("ar-1") + QStringLiteral(".pdf"));
}

// The order matters: the folder must exist before the PDF is written, and the PDF must be written
// before the mail form opens with it as an attachment.
void Tfcarikartser::btnMailClick()
{
    RaporYazdirIstegi r = raporHazirla();
    QDir().mkpath(session().MailTempKlasoru);
    const QString firma = u4ServisAlanOku(QStringLiteral("FIRMAADI"));
    r.Cikti = RaporCikti::Pdf;
    r.Dosya = mailDosyasi();
    r.PdfKonu = sistemServisPdfKonusu(firma);
    raporYazdirSeam()(r);
    const QString email = kart.Active() && !kart.IsEmpty() ? kart.FieldByName(QStringLiteral("EMAIL")).asString() : QString();
    // Kodlar, Adlar and Adresler run in parallel, with one entry each for this customer. The
    // address is empty when the account has no row.
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{Kodu}},
                             {QStringLiteral("Adlar"), QStringList{Kodu}},
                             {QStringLiteral("Adresler"), QStringList{email}},
                             {QStringLiteral("Konu"), sistemServisMailKonusu(firma)},
                             {QStringLiteral("KartTipi"), QStringLiteral("K")},
                             {QStringLiteral("EkDosya"), r.Dosya}}});
}

void Tfcarikartser::btnWordClick()
{
    const QString email = kart.Active() && !kart.IsEmpty() ? kart.FieldByName(QStringLiteral("EMAIL")).asString() : QString();
    WordDokumAlSeam()(&kart, teknikt->data.get(), &kart, QStringLiteral("KODU"), Kodu, Kodu, QVariant(), 0, this,
                      nullptr, QString(), false, email);
}

// Serves the button and F5 alike. Without a current system it does nothing; a blank serial number
// gives a message.
void Tfcarikartser::btnSeriNoClick()
{
    if (!teknikt->hasRow()) return;
    if (tekniktText("SERINO").trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Serino boş"));
        return;
    }
    carikartserSeriNoAc(tekniktText("KODU"), tekniktText("SISNO"));
}

void Tfcarikartser::btnCariKartClick()
{
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), Kodu,
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void Tfcarikartser::btnCariNotlarClick()
{
    u4notAc(QStringLiteral("Cari Kart"), Kodu, Kodu, QString());
}

void Tfcarikartser::btnCikisClick()
{
    close();
}

// The keys count without modifiers alone, so Ctrl+F5 goes on to the base class. A handled key is
// accepted and does not travel on to the parent.
void Tfcarikartser::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape)) {
        const bool seriNo = e->key() == Qt::Key_F5;
        runGuarded([this, seriNo] { seriNo ? btnSeriNoClick() : btnCikisClick(); });
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Lets go of the systems, the slips and the account as soon as the window closes; the part and
// complaint lists are cleared in the destructor.
void Tfcarikartser::closeEvent(QCloseEvent* e)
{
    runGuarded([this] {
        for (SubList* l : {teknikt.get(), arz.get()}) l->clear();
        kart.Close();
    });
    QWidget::closeEvent(e);
}

// --- Open routine ----------------------------------------------------------------------

Tfcarikartser* carikartserAc(const QString& Kodu, const QString& SisNo, const QString& ModulKodu)
{
    // Tested before a window is made, so a blank code leaves nothing behind; callers have to
    // expect null.
    if (Kodu.trimmed().isEmpty()) return nullptr;
    auto* f = openMdiForm<Tfcarikartser>(nullptr);
    centreMdiChild(f);
    f->Kodu = Kodu;
    f->SisNo = SisNo;
    f->ModulKodu = ModulKodu;
    // Comes last because it reads with Kodu and looks for SisNo; setting them afterwards would
    // have no effect on the lists.
    f->MasterShow();
    return f;
}

// By name: `kod` the account, in `ek` "SisNo" its system and "ModulKodu" the rights module.
void declareCarikartser()
{
    // A missing "SisNo" arrives as an empty text, so MasterShow does not search for a system. A
    // null result for a blank code is handed on to the caller.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfcarikartser")}, [](const FormOptions& o) -> QWidget* {
                                 return carikartserAc(o.kod, o.ek.value(QStringLiteral("SisNo")).toString(),
                                                      o.ek.value(QStringLiteral("ModulKodu")).toString());
                             }});
}

} // namespace vx
