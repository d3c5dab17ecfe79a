/*
 * Edits the module rights and sub-rights of one user, and exports who holds which right to Excel
 * in two layouts. MenuDoldur loads the user's YETKI and YETKIH rows into m_moduller and m_alt; the
 * tree and the sub-right table refer to these vectors by index. Edits change only the vectors and
 * set the changed state through durum, until btnKaydetClick writes them in one transaction.
 * Switching users and closing ask about unsaved changes, while the exports refuse to run because
 * they read the database. User "99" is not offered for editing and is treated as a holder of each
 * right in the exports.
 */
#include "admin/yetkihak.h"

#include "framework/toolwindow.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace vx {

namespace {

// These are the values stored in the YETKI columns, and comparisons with them are exact.
const QString kEvet = QStringLiteral("E");
const QString kHayir = QStringLiteral("H");
// Each tree item carries under this role its index in m_moduller.
constexpr int kSatirRol = Qt::UserRole + 1;

// The pictures of a granted and a refused right: a green tick, a red cross.
QPixmap yetkiResmi(bool verildi)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(verildi ? QColor(0x1E, 0x8C, 0x2F) : QColor(0xC8, 0x1E, 0x1E), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    if (verildi) {
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return pm;
}

const QPixmap& resim(bool verildi)
{
    // A QPixmap needs a running application object, so the pictures are made at the first call
    // instead of at program start. Later calls share them.
    static const QPixmap evet = yetkiResmi(true), hayir = yetkiResmi(false);
    return verildi ? evet : hayir;
}

// The "Yetki" column: the picture centred in the cell, nothing for other values.
class ResimDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class draws only background and selection from the emptied option; the picture
        // is laid over that.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        QStyledItemDelegate::paint(p, opt, QModelIndex());
        const QString v = index.data(Qt::UserRole).toString();
        if (v != kEvet && v != kHayir) return;
        const QPixmap& pm = resim(v == kEvet);
        const QRect r = option.rect;
        // In a cell 36 wide and 20 high the 16 by 16 picture starts 10 from the left and 2 from
        // the top.
        p->drawPixmap(r.x() + (r.width() - pm.width()) / 2, r.y() + (r.height() - pm.height()) / 2, pm);
    }
};

// Turns a column counted from 1 into the sheet's index counted from 0: 1 is "A" and gives 0, 5 is
// "E" and gives 4.
int kolon(int n)
{
    // Cells are addressed by letters: "A" below the first column, "ZZ" past the 702nd.
    return xlsxColumnNumber(xlsxColumnLetter(n)) - 1;
}

int seviye(const QString& menuSira)
{
    // MENU_SIRA uses two characters per level, so "0102" is level 2. An odd character at the end
    // is ignored by the integer division.
    return int(menuSira.trimmed().size() / 2);
}

// The two counts come with each item so that menuDolas asks for children or sub-rights only where
// there are some.
struct MenuKalemi {
    qlonglong ID = 0;
    QString MENU_ADI, MENU_DEFINE, MENU_SIRA;
    int CHILDCNT = 0, ALTYETCNT = 0;
};

struct AltKalem {
    QString YETKIKODU, ACIKLAMA;
};

struct Sahip {
    QString KNO, ADI;
};

std::vector<MenuKalemi> menuKalemleri(Database& db, qlonglong parent)
{
    // Separator lines are left out by both their name and their define, and MENU_SIRA decides the
    // order, with ID for ties.
    Query q(db, QStringLiteral(
                    "select M.ID, M.MENU_ADI, M.MENU_DEFINE, M.MENU_SIRA,"
                    " (select count(*) from YMENUSYS X where X.PARENT_ID=M.ID) as CHILDCNT,"
                    " (select count(*) from YETKIHM X where X.MODUL=M.MENU_DEFINE) as ALTYETCNT"
                    " from YMENUSYS M where M.PARENT_ID=:PARENT_ID and M.MENU_ADI<>:MENU_ADI and M.MENU_DEFINE<>:MENU_DEFINE"
                    " order by M.MENU_SIRA, M.ID"));
    q.bind({{QStringLiteral("PARENT_ID"), parent},
            {QStringLiteral("MENU_ADI"), QStringLiteral("-")},
            {QStringLiteral("MENU_DEFINE"), QStringLiteral("MENU_SEPARATOR")}});
    q.exec();
    std::vector<MenuKalemi> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.text(QStringLiteral("MENU_ADI")), q.text(QStringLiteral("MENU_DEFINE")),
                       q.text(QStringLiteral("MENU_SIRA")), q.value(QStringLiteral("CHILDCNT")).toInt(),
                       q.value(QStringLiteral("ALTYETCNT")).toInt()});
    return out;
}

std::vector<AltKalem> altKalemler(Database& db, const QString& modul)
{
    Query q(db, QStringLiteral("select YETKIKODU, ACIKLAMA from YETKIHM where MODUL=:MODUL order by YETKIKODU"));
    q.bind(QStringLiteral("MODUL"), modul);
    q.exec();
    std::vector<AltKalem> out;
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// The users but "99" holding a module (kod empty) or a sub-right.
std::vector<Sahip> sahipler(Database& db, const QString& modul, const QString& kod)
{
    const QString adi = QStringLiteral("select KNO,(select ADI from KULLAN X where X.KNO=Y.KNO) as ADI ");
    // The test is isNull, not isEmpty: a null kod asks for the holders of the module, while an
    // empty but non-null code still asks for a sub-right.
    Query q(db, kod.isNull()
                    ? adi + QStringLiteral("from YETKI Y where MODUL=:MODUL and YETKI=:YETKI and KNO<>:KNO order by KNO")
                    : adi + QStringLiteral("from YETKIH Y where MODUL=:MODUL and YETKIKODU=:YETKIKODU and YETKI=:YETKI and KNO<>:KNO order by KNO"));
    q.bind({{QStringLiteral("MODUL"), modul}, {QStringLiteral("YETKI"), kEvet}, {QStringLiteral("KNO"), QStringLiteral("99")}});
    // The placeholder exists only in the sub-right query, so binding it follows the same test.
    if (!kod.isNull()) q.bind(QStringLiteral("YETKIKODU"), kod);
    q.exec();
    std::vector<Sahip> out;
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Walks the menu from the top: each item, then its children, then its sub-rights.
void menuDolas(Database& db, qlonglong parent, const std::function<void(const MenuKalemi&, int)>& kalem,
               const std::function<void(const MenuKalemi&, const AltKalem&, int)>& alt)
{
    // The items of a level are read completely into a vector first, so no query is left open while
    // the recursion runs its own. Sub-rights follow the whole subtree of their item and get the
    // item's level.
    for (const MenuKalemi& m : menuKalemleri(db, parent)) {
        const int L = seviye(m.MENU_SIRA);
        kalem(m, L);
        if (m.CHILDCNT > 0) menuDolas(db, m.ID, kalem, alt);
        if (m.ALTYETCNT > 0)
            for (const AltKalem& a : altKalemler(db, m.MENU_DEFINE)) alt(m, a, L);
    }
}

QString sahipSatiri(const QString& kno, const QString& adi)
{
    return QStringLiteral("*** ") + kno + QStringLiteral(" (") + adi + QStringLiteral(") ***");
}

} // namespace

// Writes one indented list. For an item at level 2 the name goes in column B and its holders below
// it in column C; a sub-right of that item is also in C, with its holders in D. Each write takes
// the next row, so no two entries share one.
XlsxBook yetkiDokumu1(Database& db)
{
    XlsxBook book;
    XlsxSheet& s = book.addSheet(QStringLiteral("Sayfa1"));
    XlsxStyle kirmizi;
    kirmizi.red = true;
    int r = 0;
    const auto sahipleriYaz = [&](int col, const std::vector<Sahip>& list) {
        // sahipler leaves out user 99, so the line is written by hand at the head of each list,
        // even when nobody else holds the right.
        s.write(r++, col, QStringLiteral("*** 99 (Yönetici) ***"), kirmizi);
        for (const Sahip& h : list) s.write(r++, col, sahipSatiri(h.KNO, h.ADI), kirmizi);
    };
    menuDolas(
        db, 0,
        [&](const MenuKalemi& m, int L) {
            s.write(r++, kolon(L), m.MENU_ADI);
            sahipleriYaz(kolon(L + 1), sahipler(db, m.MENU_DEFINE, QString()));
        },
        [&](const MenuKalemi& m, const AltKalem& a, int L) {
            s.write(r++, kolon(L + 1), a.ACIKLAMA);
            sahipleriYaz(kolon(L + 2), sahipler(db, m.MENU_DEFINE, a.YETKIKODU));
        });
    return book;
}

// Writes a matrix with one row per module or sub-right and one column per user, with an X where
// the user holds the right.
XlsxBook yetkiDokumu2(Database& db)
{
    XlsxBook book;
    XlsxSheet& s = book.addSheet(QStringLiteral("Sayfa1"));
    std::vector<TRecUser> users;
    {
        // A null WEBKULL counts as 'H', so only users marked 'E' are left out.
        Query q(db, QStringLiteral("select KNO from KULLAN where COALESCE(WEBKULL,'H')<>'E' order by KNO"));
        q.exec();
        // The first user gets column E, the second F and so on; columns A to D are left to the
        // menu names, indented by level. The letter is kept with the user so that isaretle can
        // find the column again.
        for (int n = 5; q.next(); ++n) {
            const QString kno = q.value(0).toString();
            users.push_back({kno, xlsxColumnLetter(n)});
            s.write(0, kolon(n), kno);
        }
    }
    const auto isaretle = [&](int row, const std::vector<Sahip>& list) {
        // User 99 is added by hand because sahipler omits it. An X appears only if 99 has a column
        // of its own among the users read above.
        QStringList kimler{QStringLiteral("99")};
        for (const Sahip& h : list) kimler << h.KNO;
        // User numbers are compared trimmed and without regard to case, so padding in one of the
        // tables does not lose a mark.
        for (const QString& k : kimler)
            for (const TRecUser& u : users)
                if (u.KNO.trimmed().compare(k.trimmed(), Qt::CaseInsensitive) == 0)
                    s.write(row, xlsxColumnNumber(u.Kolon) - 1, QStringLiteral("X"));
    };
    // Row 0 holds the user numbers.
    int r = 1;
    menuDolas(
        db, 0,
        [&](const MenuKalemi& m, int L) {
            s.write(r, kolon(L), m.MENU_ADI);
            // The row advances only here, after its old value has been passed, so the name and its
            // marks stay on one line.
            isaretle(r++, sahipler(db, m.MENU_DEFINE, QString()));
        },
        [&](const MenuKalemi& m, const AltKalem& a, int L) {
            s.write(r, kolon(L + 1), a.ACIKLAMA);
            isaretle(r++, sahipler(db, m.MENU_DEFINE, a.YETKIKODU));
        });
    s.setColumnWidth(3, 30);
    const int lastCol = s.lastColumn();
    const int lastRow = s.lastRow();
    // Columns from index 4 on are formatted only if something was written there.
    if (lastCol >= 4 && lastRow >= 0) {
        s.fitColumns(4, lastCol);
        XlsxStyle blok;
        blok.border = true;
        blok.align = XlsxStyle::Center;
        s.styleRange(0, 4, lastRow, lastCol, blok);
        XlsxStyle baslik;
        baslik.bold = true;
        baslik.align = XlsxStyle::Left;
        s.styleRange(0, 4, 0, lastCol, baslik);
    }
    // Keeps the row of user numbers in view while scrolling.
    s.freezePanes(1, 0);
    return book;
}

// The sub-rights of the loaded user that the filter lets through.
class AltYetkiModel : public QAbstractTableModel {
public:
    AltYetkiModel(std::vector<YetkiAltSatiri>& rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows) {}

    // Shows the sub-rights of one module, or those of all modules when tumu is set; modul is then
    // ignored. Module names are compared trimmed.
    void filtrele(const QString& modul, bool tumu)
    {
        beginResetModel();
        m_gorunen.clear();
        for (int i = 0; i < int(m_rows.size()); ++i)
            if (tumu || m_rows[size_t(i)].MODUL.trimmed() == modul.trimmed()) m_gorunen.push_back(i);
        endResetModel();
    }
    void temizle()
    {
        beginResetModel();
        m_gorunen.clear();
        endResetModel();
    }
    // Translates a visible row into an index in m_rows. It gives -1 for a row out of range, such
    // as the -1 of an invalid index, and callers must test for that.
    int kaynak(int row) const { return row >= 0 && row < int(m_gorunen.size()) ? m_gorunen[size_t(row)] : -1; }
    void yenile()
    {
        // Only values have changed, so the rows and the selection stay. With no rows the last
        // index would be invalid, hence the test.
        if (!m_gorunen.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
    }

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_gorunen.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 2; }
    // The first column offers its value under UserRole, where ResimDelegate looks for it, and has
    // no display text.
    QVariant data(const QModelIndex& i, int role) const override
    {
        const int k = kaynak(i.row());
        if (k < 0) return {};
        const YetkiAltSatiri& a = m_rows[size_t(k)];
        if (i.column() == 0) {
            if (role == Qt::UserRole) return a.YETKI;
            if (role == Qt::ToolTipRole) return a.YETKI;
            return {};
        }
        if (role == Qt::DisplayRole) return a.ACIKLAMA;
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section == 0 ? QStringLiteral("Yetki") : QStringLiteral("Açıklama");
    }

private:
    // The vector belongs to the dialog and m_gorunen holds positions in it. After the vector is
    // emptied or refilled, temizle or filtrele must run before the table reads again, or old
    // positions would point past its end.
    std::vector<YetkiAltSatiri>& m_rows;
    std::vector<int> m_gorunen;
};

namespace {
const QString kDegisiklikSorusu = QStringLiteral("Kullanıcı yetkilerinde değişiklik yapılmış.\r\n\r\nKayıt etmek istiyor musunuz?");
} // namespace

// Builds widgets and connections only; the data is read by FormShow when the dialog first appears.
Tfyetkihak::Tfyetkihak(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fyetkihak"));
    setWindowTitle(QStringLiteral("Kullanıcı Yetki Tanımları"));
    setWindowState(windowState() | Qt::WindowMaximized);
    setListColour(*this);
    const TemaRenk& tema = session().TemaRenkleri;

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    QToolBar* bar = makeEntryToolBar(this);
    tbKopyala = addToolButton(bar, "tbKopyala", QStringLiteral("Yetki Kopyala"), 87);
    tbExcel1 = addToolButton(bar, "tbExcel1", QStringLiteral("Excel Dökümü 1"), 20);
    tbExcel2 = addToolButton(bar, "tbExcel2", QStringLiteral("Excel Dökümü 2"), 20);
    tbEvet = addToolButton(bar, "tbEvet", QStringLiteral("Tümüne Evet"), 85);
    tbHayir = addToolButton(bar, "tbHayir", QStringLiteral("Tümüne Hayır"), 86);
    btnKaydet = addToolButton(bar, "btnKaydet", QStringLiteral("&Kaydet"), 40);
    btnVazgec = addToolButton(bar, "btnVazgec", QStringLiteral("&Vazgeç"), 41);
    tbCikis = addToolButton(bar, "tbCikis", QStringLiteral("Çıkış"), 0);
    // Pictures of the style where the program's image list has none.
    const std::pair<QToolButton*, QIcon> yedek[] = {
        {tbKopyala, style()->standardIcon(QStyle::SP_FileLinkIcon)},
        {tbExcel1, style()->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {tbExcel2, style()->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {tbEvet, QIcon(resim(true))},
        {tbHayir, QIcon(resim(false))},
        {btnKaydet, style()->standardIcon(QStyle::SP_DialogSaveButton)},
        {btnVazgec, style()->standardIcon(QStyle::SP_DialogCancelButton)},
        {tbCikis, style()->standardIcon(QStyle::SP_DialogCloseButton)}};
    // addToolButton has already tried the program's own picture, so only buttons still without an
    // icon get a substitute.
    for (const auto& [b, icon] : yedek)
        if (b->icon().isNull()) b->setIcon(icon);
    lay->addWidget(bar);

    auto* govde = new QHBoxLayout;
    govde->setContentsMargins(4, 4, 4, 4);
    govde->setSpacing(4);
    DBGrid1 = makeListGrid(this, "DBGrid1");
    DBGrid1->setColumnCount(1);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Kullanıcı No")});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setFixedWidth(130);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    govde->addWidget(DBGrid1);

    auto* sag = new QVBoxLayout;
    sag->setSpacing(4);
    auto* ust = new QHBoxLayout;
    auto* l1 = new QLabel(QStringLiteral("Kullanıcı Kodu :"), this);
    DBText1 = new QLabel(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    auto* l2 = new QLabel(QStringLiteral("Adı :"), this);
    DBText2 = new QLabel(this);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    for (QLabel* t : {DBText1, DBText2}) {
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
    }
    DBText1->setMinimumWidth(90);
    ust->addWidget(l1);
    ust->addWidget(DBText1);
    ust->addSpacing(16);
    ust->addWidget(l2);
    ust->addWidget(DBText2, 1);
    sag->addLayout(ust);

    auto* alt = new QHBoxLayout;
    alt->setSpacing(4);
    auto* orta = new QVBoxLayout;
    psDBTreeView1 = new QTreeView(this);
    psDBTreeView1->setObjectName(QStringLiteral("psDBTreeView1"));
    psDBTreeView1->setHeaderHidden(true);
    psDBTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    psDBTreeView1->setMinimumWidth(250);
    m_agac = new QStandardItemModel(this);
    psDBTreeView1->setModel(m_agac);
    // The filter handles the keys of the tree and of DBGrid2, and further down the resizing of the
    // panel around DBGrid2.
    psDBTreeView1->installEventFilter(this);
    orta->addWidget(psDBTreeView1, 1);
    auto* ipucu = new QLabel(QStringLiteral("Space - Yetki Değiştir"), this);
    ipucu->setObjectName(QStringLiteral("Label3"));
    orta->addWidget(ipucu);
    alt->addLayout(orta, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    pnlBaslik = new QLabel(panel);
    pnlBaslik->setObjectName(QStringLiteral("pnlBaslik"));
    pnlBaslik->setFixedHeight(22);
    pnlBaslik->setAutoFillBackground(true);
    pnlBaslik->setContentsMargins(6, 0, 0, 0);
    {
        QPalette p = pnlBaslik->palette();
        p.setColor(QPalette::Window, colorOfRef(tema.LISTECAPZEMIN));
        p.setColor(QPalette::WindowText, colorOfRef(tema.LISTECAPTEXT));
        pnlBaslik->setPalette(p);
        QFont f = pnlBaslik->font();
        f.setBold(true);
        pnlBaslik->setFont(f);
    }
    pl->addWidget(pnlBaslik);
    DBGrid2 = new QTableView(panel);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->verticalHeader()->setDefaultSectionSize(20);
    // The model works directly on m_alt, so a change there needs only yenile to be seen.
    m_altModel = new AltYetkiModel(m_alt, this);
    DBGrid2->setModel(m_altModel);
    DBGrid2->setItemDelegateForColumn(0, new ResimDelegate(DBGrid2));
    DBGrid2->setColumnWidth(0, 36);
    DBGrid2->installEventFilter(this);
    pl->addWidget(DBGrid2, 1);
    panel->installEventFilter(this);
    alt->addWidget(panel, 2);
    sag->addLayout(alt, 1);
    govde->addLayout(sag, 1);
    lay->addLayout(govde, 1);

    // Moves that stay on the loaded user's row are ignored, so they neither reload nor ask about
    // changes.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, guarded([this](int row) {
        if (row != m_kullaniciSatiri) kullaniciSec(row);
    }));
    connect(psDBTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this, guarded([this] { dugumSecildi(); }));
    connect(DBGrid2, &QTableView::doubleClicked, this, guarded([this](const QModelIndex& i) { altYetkiDegistir(i.row()); }));
    connect(tbKopyala, &QToolButton::clicked, this, guarded([this] { tbKopyalaClick(); }));
    connect(tbExcel1, &QToolButton::clicked, this, guarded([this] { tbExcel1Click(); }));
    connect(tbExcel2, &QToolButton::clicked, this, guarded([this] { tbExcel2Click(); }));
    connect(tbEvet, &QToolButton::clicked, this, guarded([this] { yetkiver(kEvet); }));
    // yetkiver works on the loaded user only and saves nothing by itself.
    connect(tbHayir, &QToolButton::clicked, this, guarded([this] { yetkiver(kHayir); }));
    connect(btnKaydet, &QToolButton::clicked, this, guarded([this] { btnKaydetClick(); }));
    connect(btnVazgec, &QToolButton::clicked, this, guarded([this] { btnVazgecClick(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { reject(); }));
    resize(1100, 700);
}

Tfyetkihak::~Tfyetkihak() = default;

void Tfyetkihak::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later show events must not run FormShow, which would throw away unsaved rights.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

bool Tfyetkihak::eventFilter(QObject* o, QEvent* e)
{
    // Enter and Space switch the right at the current item. Returning true ends the event here, so
    // the views and the dialog do not act on the key as well.
    if (e->type() == QEvent::KeyPress && (o == psDBTreeView1 || o == DBGrid2)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (o == psDBTreeView1) runGuarded([this] { modulDegistir(); });
            else runGuarded([this] { altYetkiDegistir(DBGrid2->currentIndex().row()); });
            return true;
        }
    }
    // The text column takes the panel's width less 80, but at least 40: a panel of 600 gives 520,
    // one of 100 gives 40.
    if (e->type() == QEvent::Resize && o == DBGrid2->parentWidget())
        DBGrid2->setColumnWidth(1, std::max(40, DBGrid2->parentWidget()->width() - 80));
    return QDialog::eventFilter(o, e);
}

void Tfyetkihak::FormShow()
{
    // Set here too, so that a direct call before the first show is not repeated by showEvent.
    m_shown = true;
    durum(false);
    kullanicilariOku();
    // With no row and no user on record, the choice of row 0 counts as new. durum(false) above has
    // already made sure that it asks nothing.
    m_kullaniciSatiri = -1;
    m_kno.clear();
    if (DBGrid1->rowCount() > 0) kullaniciSec(0);
    else MenuDoldur();
}

void Tfyetkihak::kullanicilariOku()
{
    // Refilling moves the current cell, and an unblocked signal would load a user halfway through
    // the list.
    const QSignalBlocker block(DBGrid1);
    DBGrid1->setRowCount(0);
    Query q(dbDeri().connection(), QStringLiteral("select KNO, ADI from KULLAN where KNO<>:KNO order by KNO"));
    q.bind(QStringLiteral("KNO"), QStringLiteral("99"));
    q.exec();
    while (q.next()) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        auto* item = new QTableWidgetItem(q.value(0).toString());
        // The name travels with the item, and kullaniciSec reads it from there without another
        // query.
        item->setData(Qt::UserRole, q.value(1).toString());
        DBGrid1->setItem(r, 0, item);
    }
}

// Makes the given row the edited user and loads his rights. With unsaved changes it asks first:
// "yes" saves and goes on, any other answer goes on and loses the changes in the reload below.
void Tfyetkihak::kullaniciSec(int row)
{
    if (row < 0 || row >= DBGrid1->rowCount()) return;
    if (m_degisti && row != m_kullaniciSatiri) {
        const int a = u4Mesaj(kDegisiklikSorusu, QStringLiteral("Uyarı"), 1);
        bool kaydedildi = true;
        // Both a save that returns false and one that fails inside runGuarded count as not saved.
        if (a == mrYes && !runGuarded([this, &kaydedildi] { kaydedildi = btnKaydetClick(); })) kaydedildi = false;
        // A refused or failed save keeps the user and his changes.
        if (!kaydedildi) {
            // The grid has already moved to the new row, so it is put back without a signal that
            // would start the switch again.
            const QSignalBlocker block(DBGrid1);
            DBGrid1->setCurrentCell(m_kullaniciSatiri, 0);
            return;
        }
    }
    {
        // m_kullaniciSatiri still names the old row here, so an unblocked signal would pass the
        // test in the connected lambda and enter this method again.
        const QSignalBlocker block(DBGrid1);
        DBGrid1->setCurrentCell(row, 0);
    }
    m_kullaniciSatiri = row;
    m_kno = DBGrid1->item(row, 0)->text();
    DBText1->setText(m_kno);
    DBText2->setText(DBGrid1->item(row, 0)->data(Qt::UserRole).toString());
    MenuDoldur();
}

// Esc, "Çıkış" and the frame's close all end here: unsaved rights are not dropped unasked.
// "Evet" saves (a refused or failed save keeps the dialog), "Hayır" drops them, "Vazgeç" stays.
void Tfyetkihak::reject()
{
    if (m_degisti) {
        // Stays false if the save is refused or something fails inside the guard, so the dialog
        // then remains open with its changes.
        bool kapat = false;
        runGuarded([this, &kapat] {
            switch (u4Mesaj(kDegisiklikSorusu, QStringLiteral("Uyarı"), 3)) {
            case mrYes: kapat = btnKaydetClick(); break;
            case mrNo: kapat = true; break;
            default: break;
            }
        });
        if (!kapat) return;
    }
    QDialog::reject();
}

// Loads the current user's rights from the database and rebuilds both views, dropping whatever was
// not saved. With an empty m_kno everything is just emptied.
void Tfyetkihak::MenuDoldur()
{
    m_moduller.clear();
    m_alt.clear();
    m_altModel->temizle();
    if (!m_kno.isEmpty()) {
        Database& db = dbDeri().connection();
        // The inner join leaves out rights whose module has no menu entry; such rows are neither
        // shown nor saved by this dialog.
        Query q(db, QStringLiteral("SELECT B.ID,B.PARENT_ID,B.MENU_ADI,A.KNO,A.MODUL,B.MENU_SIRA,A.PRGADI,A.YETKI"
                                   " FROM YETKI A,YMENUSYS B WHERE A.MODUL=B.MENU_DEFINE AND A.KNO=:KNO ORDER BY B.MENU_SIRA"));
        q.bind(QStringLiteral("KNO"), m_kno);
        q.exec();
        while (q.next())
            m_moduller.push_back({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toString(), q.value(3).toString(),
                                  q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
        Query h(db, QStringLiteral("select MODUL,YETKIKODU,ACIKLAMA,YETKI from YETKIH where KNO=:KNO order by MODUL,YETKIKODU"));
        h.bind(QStringLiteral("KNO"), m_kno);
        h.exec();
        while (h.next()) {
            const QString v = h.value(3).toString();
            // The value goes in twice, as the current right and as the stored one, so a freshly
            // loaded row counts as unchanged.
            m_alt.push_back({h.value(0).toString(), h.value(1).toString(), h.value(2).toString(), v, v});
        }
    }
    agaciKur();
    psDBTreeView1->collapseAll();
    durum(false);
    // Comes last because it filters the sub-rights by the selected module and so needs both
    // vectors and the tree in place.
    ilkDugumuSec();
}

void Tfyetkihak::agaciKur()
{
    // Clearing and refilling the model would otherwise report current items while the tree and
    // m_moduller do not match yet.
    const QSignalBlocker block(psDBTreeView1->selectionModel());
    m_agac->clear();
    // m_dugumler runs parallel to m_moduller: the same index means the same module.
    m_dugumler.assign(m_moduller.size(), nullptr);
    QHash<double, QStandardItem*> byId;
    for (size_t i = 0; i < m_moduller.size(); ++i) {
        auto* item = new QStandardItem(m_moduller[i].MENU_ADI);
        item->setEditable(false);
        item->setData(int(i), kSatirRol);
        m_dugumler[i] = item;
        // If an ID occurs more than once, children go under its first row.
        if (!byId.contains(m_moduller[i].ID)) byId.insert(m_moduller[i].ID, item);
    }
    // Children under their parent in menu order; an item whose parent the user has no
    // row for stays on the top level, so that it can still be edited.
    for (size_t i = 0; i < m_moduller.size(); ++i) {
        QStandardItem* parent = m_moduller[i].PARENT_ID != 0 ? byId.value(m_moduller[i].PARENT_ID) : nullptr;
        // An item naming itself as parent also goes to the top level.
        if (parent && parent != m_dugumler[i]) parent->appendRow(m_dugumler[i]);
        else m_agac->appendRow(m_dugumler[i]);
    }
    agaciBoya();
}

void Tfyetkihak::agaciBoya()
{
    for (size_t i = 0; i < m_dugumler.size(); ++i)
        if (m_dugumler[i]) m_dugumler[i]->setIcon(QIcon(resim(m_moduller[i].YETKI == kEvet)));
}

QStandardItem* Tfyetkihak::dugum(int satir) const
{
    return satir >= 0 && satir < int(m_dugumler.size()) ? m_dugumler[size_t(satir)] : nullptr;
}

int Tfyetkihak::seciliSatir() const
{
    const QModelIndex i = psDBTreeView1->currentIndex();
    return i.isValid() ? i.data(kSatirRol).toInt() : -1;
}

// The call to dugumSecildi is needed even though selecting may already trigger it: an empty tree
// sends no signal, and the heading and sub-rights of the previous user would stay.
void Tfyetkihak::ilkDugumuSec()
{
    const QModelIndex first = m_agac->index(0, 0);
    if (first.isValid()) psDBTreeView1->setCurrentIndex(first);
    dugumSecildi();
}

// Brings the right side in line with the tree: sub-rights and heading of the current item, or
// nothing without one.
void Tfyetkihak::dugumSecildi()
{
    const int r = seciliSatir();
    if (r < 0) {
        m_altModel->temizle();
        pnlBaslik->clear();
        return;
    }
    altFiltre(m_moduller[size_t(r)].MODUL, false);
    pnlBaslik->setText(m_moduller[size_t(r)].MENU_ADI);
}

void Tfyetkihak::altFiltre(const QString& modul, bool tumu)
{
    m_altModel->filtrele(modul, tumu);
    DBGrid2->setColumnWidth(0, 36);
}

// The changed flag and the two buttons are set together here, so save and undo are enabled only
// while there is something to save.
void Tfyetkihak::durum(bool degisti)
{
    m_degisti = degisti;
    btnKaydet->setEnabled(degisti);
    btnVazgec->setEnabled(degisti);
}

// Gives the value to the selected item and everything below it: an item with two childless
// children changes three rows. Sub-rights in m_alt are not touched.
void Tfyetkihak::EkleCikar(const QString& Value)
{
    const int r = seciliSatir();
    if (r < 0) return;
    // A std::function is used because the lambda has to call itself for the children.
    const std::function<void(QStandardItem*)> ata = [&](QStandardItem* item) {
        m_moduller[size_t(item->data(kSatirRol).toInt())].YETKI = Value;
        for (int c = 0; c < item->rowCount(); ++c) ata(item->child(c));
    };
    ata(dugum(r));
    agaciBoya();
    durum(true);
}

void Tfyetkihak::modulDegistir()
{
    const int r = seciliSatir();
    if (r < 0) return;
    // A value other than "E" counts as refused, so the first switch grants it. The children take
    // the same new value, whatever they had before.
    EkleCikar(m_moduller[size_t(r)].YETKI == kEvet ? kHayir : kEvet);
}

void Tfyetkihak::altYetkiDegistir(int row)
{
    // The row is a position in the filtered table and has to be translated before m_alt is
    // touched.
    const int k = m_altModel->kaynak(row);
    if (k < 0) return;
    YetkiAltSatiri& a = m_alt[size_t(k)];
    // A value that is neither "E" nor "H" shows no picture in the table and cannot be switched
    // either.
    if (a.YETKI != kEvet && a.YETKI != kHayir) return;
    a.YETKI = a.YETKI == kEvet ? kHayir : kEvet;
    m_altModel->yenile();
    durum(true);
}

// Selects the first item whose module matches after trimming; the sub-rights follow through the
// selection signal. False means that the user has no row for the module.
bool Tfyetkihak::modulSec(const QString& modul)
{
    for (size_t i = 0; i < m_moduller.size(); ++i)
        if (m_moduller[i].MODUL.trimmed() == modul.trimmed()) {
            psDBTreeView1->setCurrentIndex(m_dugumler[i]->index());
            return true;
        }
    return false;
}

// Gives the value to all modules and all sub-rights of the user, including those the filter hides.
// Nothing is written until the user saves.
void Tfyetkihak::yetkiver(const QString& Value)
{
    if (m_moduller.empty()) return;
    for (YetkiModulSatiri& m : m_moduller) m.YETKI = Value;
    altFiltre(QString(), true);
    for (YetkiAltSatiri& a : m_alt) a.YETKI = Value;
    agaciBoya();
    // Collapsed, the selection goes to the top-level item above it.
    QModelIndex cur = psDBTreeView1->currentIndex();
    while (cur.parent().isValid()) cur = cur.parent();
    psDBTreeView1->collapseAll();
    // With no current item the first top-level one is taken.
    if (!cur.isValid()) cur = m_agac->index(0, 0);
    {
        // Blocked because dugumSecildi is called directly below. That call also takes the
        // sub-right table from all modules back to those of the selected item.
        const QSignalBlocker block(psDBTreeView1->selectionModel());
        psDBTreeView1->setCurrentIndex(cur);
    }
    dugumSecildi();
    durum(true);
}

// Checks the rights, writes them and returns true only after the commit. Without a user or with a
// conflict it returns false and the changes stay on screen; kullaniciSec and reject rely on this
// result.
bool Tfyetkihak::btnKaydetClick()
{
    if (m_kno.isEmpty()) return false;
    Database& db = dbDeri().connection();
    // Parent check: a granted module under a refused parent menu item.
    QHash<QString, qlonglong> ustId;
    // ustId leads from a module to the ID of its parent, modulu from an ID back to the module.
    // Together they give the parent's module name.
    QHash<qlonglong, QString> modulu;
    {
        Query q(db, QStringLiteral("select ID, PARENT_ID, MENU_DEFINE from YMENUSYS order by ID"));
        q.exec();
        while (q.next()) {
            const QString m = q.value(2).toString();
            if (!ustId.contains(m)) ustId.insert(m, q.value(1).toLongLong());
            modulu.insert(q.value(0).toLongLong(), m);
        }
    }
    // Holds the rights as they now stand on screen, so a parent granted in the same session
    // already counts as granted.
    QHash<QString, QString> kopya;
    for (const YetkiModulSatiri& m : m_moduller)
        if (!kopya.contains(m.MODUL)) kopya.insert(m.MODUL, m.YETKI);
    for (const YetkiModulSatiri& m : m_moduller) {
        if (m.YETKI != kEvet || !ustId.contains(m.MODUL)) continue;
        const QString ust = modulu.value(ustId.value(m.MODUL));
        // If B lies under A, with B at "E" and A at "H", the save stops with a message naming B. A
        // parent for which the user has no row gives an empty value and does not stop it. Only the
        // direct parent is looked at, but each granted module gets this test.
        if (!ust.isEmpty() && kopya.value(ust) == kHayir) {
            u4Uyari(QLatin1Char('\'') + m.PRGADI.trimmed() + QStringLiteral("' yetkilendirmesinde hata var. Kayıt Tamamlanamadı."));
            return false;
        }
    }
    // Module rows and pending sub-rights together; the form changes only after the commit.
    Transaction tr(db);
    // Module rows carry no stored value to compare with, so all of them are written; sub-rights
    // are written only where degisti() says so.
    for (const YetkiModulSatiri& m : m_moduller)
        db.exec(QStringLiteral("update YETKI set YETKI=:YETKI where KNO=:KNO and MODUL=:MODUL"),
                {{QStringLiteral("YETKI"), m.YETKI}, {QStringLiteral("KNO"), m_kno}, {QStringLiteral("MODUL"), m.MODUL}});
    for (const YetkiAltSatiri& a : m_alt)
        if (a.degisti())
            db.exec(QStringLiteral("update YETKIH set YETKI=:YETKI where KNO=:KNO and MODUL=:MODUL and YETKIKODU=:YETKIKODU"),
                    {{QStringLiteral("YETKI"), a.YETKI},
                     {QStringLiteral("KNO"), m_kno},
                     {QStringLiteral("MODUL"), a.MODUL},
                     {QStringLiteral("YETKIKODU"), a.YETKIKODU}});
    tr.commit();
    // The new values become the stored ones only now. Had the commit failed, the rows would still
    // count as changed and the next attempt would write them again.
    for (YetkiAltSatiri& a : m_alt) a.kayitli = a.YETKI;
    durum(false);
    return true;
}

void Tfyetkihak::btnVazgecClick()
{
    // Undo is a fresh load: the database still holds the last saved rights.
    MenuDoldur();
}

// Replaces the current user's rights with those of another user and saves at once. It works on the
// database, not on the loaded vectors.
void Tfyetkihak::tbKopyalaClick()
{
    if (m_kno.isEmpty() || m_moduller.empty()) return;
    if (u4Mesaj(QStringLiteral("Aktif kullanıcıya seçilecek kullanıcının yetkileri kopyalanır.\r\n"
                               "İşlem tamamlandığında otomatik kaydedilecek ve işlem geri alınamayacaktır.\r\n"
                               "Devam etmek istediğinize emin misiniz"),
                QStringLiteral("Uyarı"), 1) != mrYes)
        return;
    Database& db = dbDeri().connection();
    QString kaynak;
    // The list leaves out 99 and the current user himself. His number is quoted by the dialect
    // because this condition is passed as text, without parameters.
    u4listAcBaglanti(QStringLiteral("KULLAN"),
                     QStringLiteral("KNO not in ('99',") + db.dialect().quoteLiteral(m_kno) + QLatin1Char(')'),
                     QStringLiteral("KNO"), QStringLiteral("KNO"), QString(), QString(), nullptr, QString(), QString(),
                     QString(), db, kaynak);
    if (kaynak.isEmpty()) return;
    // Unsaved changes are dropped only once a source is chosen, so leaving the list empty-handed
    // keeps them.
    if (m_degisti) MenuDoldur();
    {
        const Params p{{QStringLiteral("KAYNAKKNO"), kaynak}, {QStringLiteral("HEDEFKNO"), m_kno}};
        Transaction tr(db);
        // Only rows the target already has are updated; none are added. If the source has "E" for
        // module A and no row for B, a target with both ends up with A at "E" and B at "H".
        db.exec(QStringLiteral("update YETKI set YETKI=COALESCE((select X.YETKI from YETKI X where X.KNO=:KAYNAKKNO"
                               " and X.MODUL=YETKI.MODUL),'H') where KNO=:HEDEFKNO"),
                p);
        // The same rule for sub-rights, where module and code together identify the row.
        db.exec(QStringLiteral("update YETKIH set YETKI=COALESCE((select X.YETKI from YETKIH X where X.KNO=:KAYNAKKNO"
                               " and X.MODUL=YETKIH.MODUL and X.YETKIKODU=YETKIH.YETKIKODU),'H') where KNO=:HEDEFKNO"),
                p);
        tr.commit();
    }
    // The copy changed only the database, so the vectors and both views are loaded again.
    MenuDoldur();
    u4Mesaj(QStringLiteral("Yetki kopyalama işlemi tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
}

void Tfyetkihak::tbExcel1Click()
{
    // The export reads the database, so unsaved rights would be missing from it.
    if (m_degisti) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    xlsxSaveAndOpen(yetkiDokumu1(dbDeri().connection()), QStringLiteral("Yetki Dökümü 1"));
}

void Tfyetkihak::tbExcel2Click()
{
    if (m_degisti) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    xlsxSaveAndOpen(yetkiDokumu2(dbDeri().connection()), QStringLiteral("Yetki Dökümü 2"));
}

// Reads the value on screen, saved or not. The name must match exactly, without the trimming that
// modulSec does; a null string means that there is no such row.
QString Tfyetkihak::modulYetki(const QString& modul) const
{
    for (const YetkiModulSatiri& m : m_moduller)
        if (m.MODUL == modul) return m.YETKI;
    return QString();
}

// Searches all loaded sub-rights, whether or not the table shows them at the moment.
QString Tfyetkihak::altYetki(const QString& modul, const QString& kod) const
{
    for (const YetkiAltSatiri& a : m_alt)
        if (a.MODUL == modul && a.YETKIKODU == kod) return a.YETKI;
    return QString();
}

// Lists the sub-rights the table currently shows, in its order, as code and value: a granted code
// K1 gives "K1=E".
QStringList Tfyetkihak::gorunenAltYetkiler() const
{
    QStringList out;
    for (int r = 0; r < m_altModel->rowCount(); ++r) {
        const YetkiAltSatiri& a = m_alt[size_t(m_altModel->kaynak(r))];
        out << a.YETKIKODU + QLatin1Char('=') + a.YETKI;
    }
    return out;
}

} // namespace vx
