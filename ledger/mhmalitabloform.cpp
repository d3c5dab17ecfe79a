/*
 * Two modal dialogs maintain financial statement templates: a list of the templates of one kind,
 * and an editor for one of them. Headers are rows of MHMALIM, their lines rows of MHMALIH, joined
 * by FISNO and split into sides by GRUPKODU. The list hands the chosen FISNO and its FisTuru to
 * the editor, which loads both tables into widgets and, on saving, writes them back in one
 * transaction and reloads. FisTuru must be set before either form is shown, because it decides
 * which rows are read and which pages exist. The column table in kolonlar ties grid positions to
 * database fields for loading, editing and saving.
 */
#include "ledger/mhmalitabloform.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4popup.h"
#include "ledger/mhmalitablo.h"
#include "reporting/modalform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Both pointers are handed to showModal by the openers at the end and read back by
// shownMalitabloListesi and shownMaliTablo. They start as null.
TfmhMalitabloListesi* g_liste = nullptr;
TfmhMaliTablo* g_tablo = nullptr;

// One column of a lines grid: its MHMALIH field, its caption in UTF-8, its width and its fixed
// choices. An empty choice list means free text.
struct Kolon {
    const char* saha;
    const char* baslik;
    int genislik;
    QStringList secenekler;
};

// The position in this table is the grid's column number, and other code relies on it: yanYaz
// passes columns 0 to 9 to MaliTabloSatiri by position, and yeniSatir writes its defaults to 0, 5,
// 7 and 8. Moving an entry means changing both of them as well.
const std::vector<Kolon>& kolonlar()
{
    // Built once, on the first call, so the references handed out stay valid. The choices are
    // stored in the database as these very words, so rewording one stops it from matching the
    // lines already saved.
    static const std::vector<Kolon> k{
        {"SATIRTURU", "Satır Türü", 90,
         {"Açıklama", "Grup", "Hesap", "Ara Toplam", "Genel Toplam", "Formül"}},
        {"RAPORKODU", "Rapor Kodu", 70, {}},
        {"ACIKLAMA", "Acıklama", 300, {}},
        {"HESAPKODU1", "Hesap Kodu 1", 95, {}},
        {"HESAPKODU2", "Hesap Kodu 2", 95, {}},
        {"ISLEMTURU", "İşlem Türü", 85, {"Eklenecek", "Çıkarılacak", "İşlem Yok"}},
        {"HESKARAKTER", "Hesap Karakter", 105, {"Borç", "Alacak"}},
        {"TUTARTURU", "Tutar Türü", 100, {"Bakiye", "Borç", "Alacak", "Borç Bakiyesi", "Alacak Bakiyesi"}},
        {"GOSTERIM", "Gösterim", 90, {"1.Sütun", "2.Sütun", "3.Sütun", "Gösterilmesin"}},
        {"FORMUL", "Formül", 160, {}},
    };
    return k;
}

// A cell of a coded column edits in a drop-down list of its fixed values.
class SecimDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const QStringList& s = kolonlar()[size_t(i.column())].secenekler;
        // Free text columns such as ACIKLAMA keep the standard line editor. The two methods below
        // tell the cases apart by the editor's type.
        if (s.isEmpty()) return QStyledItemDelegate::createEditor(parent, o, i);
        auto* c = new QComboBox(parent);
        c->addItems(s);
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        // The list is not editable, so setCurrentText only selects an entry with the same text. An
        // empty cell matches none and the box stays on its first entry, which addItems had made
        // current.
        if (auto* c = qobject_cast<QComboBox*>(e)) c->setCurrentText(i.data().toString());
        else QStyledItemDelegate::setEditorData(e, i);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        // Writes the chosen words and not their index, since the cell text is what yanYaz stores.
        if (auto* c = qobject_cast<QComboBox*>(e)) m->setData(i, c->currentText());
        else QStyledItemDelegate::setModelData(e, m, i);
    }
};

// Builds the grid for one side. The object name is the only difference between the two sides.
QTableWidget* satirGridi(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumnCount(int(kolonlar().size()));
    QStringList basliklar;
    for (const Kolon& k : kolonlar()) basliklar << QString::fromUtf8(k.baslik);
    g->setHorizontalHeaderLabels(basliklar);
    for (int c = 0; c < g->columnCount(); ++c) g->setColumnWidth(c, kolonlar()[size_t(c)].genislik);
    // A view does not take ownership of its delegate, so the grid is made its parent and deletes
    // it.
    g->setItemDelegate(new SecimDelegate(g));
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::AllEditTriggers);
    QPalette p = g->palette();
    p.setColor(QPalette::Base, listColour());
    g->setPalette(p);
    return g;
}

// A cell without an item reads as empty text, so callers need no null check.
QString hucre(const QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text() : QString();
}

// setItem takes ownership of the new item and deletes the one it replaces. It also raises
// itemChanged, which unlocks the grid unless a load is running.
void hucreYaz(QTableWidget* g, int r, int c, const QString& v) { g->setItem(r, c, new QTableWidgetItem(v)); }

// Replaces the grid's contents with the stored lines of one side, named by `yan` ("Aktif" or
// "Pasif"). REFNO settles the order of lines with an equal SIRA.
void yanYukle(Database& db, QTableWidget* g, double fisno, const QString& yan)
{
    g->setRowCount(0);
    Query q(db, QStringLiteral("select * from MHMALIH where FISNO=:FISNO and GRUPKODU=:GRUPKODU order by SIRA, REFNO"));
    q.bind({{QStringLiteral("FISNO"), fisno}, {QStringLiteral("GRUPKODU"), yan}});
    q.exec();
    while (q.next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        // Values are fetched by field name, so the column order of the table behind `select *`
        // does not matter.
        for (int c = 0; c < g->columnCount(); ++c)
            hucreYaz(g, r, c, q.value(QString::fromLatin1(kolonlar()[size_t(c)].saha)).toString());
    }
    // Gives the add and delete buttons a current row to work on straight after loading.
    if (g->rowCount() > 0) g->setCurrentCell(0, 0);
}

// Saves a side by deleting its stored lines and inserting the grid's rows afresh. Between the two
// steps the side has no lines in the table, so call it inside a transaction, as Kaydet does.
void yanYaz(Database& db, const QTableWidget* g, double fisno, const QString& yan)
{
    db.exec(QStringLiteral("delete from MHMALIH where FISNO=:FISNO and GRUPKODU=:GRUPKODU"),
            {{QStringLiteral("FISNO"), fisno}, {QStringLiteral("GRUPKODU"), yan}});
    std::vector<MaliTabloSatiri> satirlar;
    for (int r = 0; r < g->rowCount(); ++r)
        satirlar.push_back({r + 1, hucre(g, r, 0), hucre(g, r, 1), hucre(g, r, 2), hucre(g, r, 3), hucre(g, r, 4),
                            hucre(g, r, 5), hucre(g, r, 6), hucre(g, r, 7), hucre(g, r, 8), hucre(g, r, 9), yan});
    mhMaliTabloSatirlariEkle(fisno, satirlar);
}

// The footnote as stored: CR LF between lines, as the standard forms have it (the edit
// gives bare line feeds).
QString dipnotMetni(QString t)
{
    // Pairs are reduced to a single line feed first. If the lone CR step ran before this, each CR
    // LF would become two line feeds and end up as an extra blank line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.replace(u'\n', QStringLiteral("\r\n"));
}

QToolButton* cubukDugmesi(BilgiGirisBar* bar, const char* name, const QString& caption, QStyle::StandardPixmap icon)
{
    return bar->addBarButton(name, caption, icon);
}

// The name of a new template; empty when the question was cancelled.
QString raporAdiSor(const QString& baslangic)
{
    QString deger = baslangic, sonuc;
    u4InputBox(QStringLiteral("Rapor Kod"), QStringLiteral("Yeni rapor kodu"), deger, false, true, sonuc);
    return sonuc;
}

} // namespace

// ---- the list -------------------------------------------------------------------------------

TfmhMalitabloListesi::TfmhMalitabloListesi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfmhMalitabloListesi"));
    setWindowTitle(QStringLiteral("Mali Tablo Listesi"));
    resize(720, 420);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* bar = new BilgiGirisBar(this);
    btnDuzenle = cubukDugmesi(bar, "btnDuzenle", QStringLiteral("Rapor Düzenle"), QStyle::SP_FileDialogDetailedView);
    btnEkle = cubukDugmesi(bar, "btnEkle", QStringLiteral("Rapor Ekle"), QStyle::SP_FileIcon);
    btnKopyala = cubukDugmesi(bar, "btnKopyala", QStringLiteral("Rapor Kopyala"), QStyle::SP_FileDialogNewFolder);
    btnIptal = cubukDugmesi(bar, "btnIptal", QStringLiteral("Rapor İptal  "), QStyle::SP_TrashIcon);
    btnCikis = cubukDugmesi(bar, "btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    lay->addWidget(bar);
    cxGrid1 = new QTableWidget(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    QPalette p = cxGrid1->palette();
    p.setColor(QPalette::Base, listColour());
    cxGrid1->setPalette(p);
    lay->addWidget(cxGrid1, 1);

    // The columns are not fixed here but come from the list layout L_MHMALIM. m_fields keeps their
    // field names in grid order, so that sorguac can fill column i from m_fields[i].
    GridDef shape;
    QString baslik, sahalar;
    u4cxListeSahaYap(&shape, nullptr, QStringLiteral("L_MHMALIM"), baslik, sahalar);
    QStringList captions;
    for (const GridColumnDef& c : shape.columns) {
        m_fields << c.fieldName;
        captions << c.caption;
    }
    cxGrid1->setColumnCount(int(m_fields.size()));
    cxGrid1->setHorizontalHeaderLabels(captions);
    // A column whose layout gives no positive width keeps the grid's default.
    for (int i = 0; i < shape.columns.size(); ++i)
        if (shape.columns[i].width > 0) cxGrid1->setColumnWidth(i, shape.columns[i].width);

    connect(btnDuzenle, &QToolButton::clicked, this, guarded([this] { RaporDuzenle(); }));
    connect(cxGrid1, &QTableWidget::cellDoubleClicked, this, guarded([this] { RaporDuzenle(); }));
    connect(btnEkle, &QToolButton::clicked, this, guarded([this] { RaporEkle(); }));
    connect(btnKopyala, &QToolButton::clicked, this, guarded([this] { RaporKopyala(); }));
    connect(btnIptal, &QToolButton::clicked, this, guarded([this] { RaporIptal(); }));
    connect(btnCikis, &QToolButton::clicked, this, &QDialog::accept);
}

void TfmhMalitabloListesi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Loading waits for the first show because the opener sets FisTuru only after construction. A
    // window can get further show events, and the flag keeps those from reading again.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { sorguac(); });
}

// Reads the templates of this kind into the grid. When there are none it has the standard ones
// made and reads a second time, so deleting the last template brings the standard set back on the
// next refresh.
void TfmhMalitabloListesi::sorguac()
{
    Database& db = dbDeri().connection();
    const QString sql = QStringLiteral("select * from MHMALIM where FISTURU=:FISTURU order by FISNO");
    auto oku = [&] {
        cxGrid1->setRowCount(0);
        Query q(db, sql);
        q.bind(QStringLiteral("FISTURU"), FisTuru);
        q.exec();
        while (q.next()) {
            const int r = cxGrid1->rowCount();
            cxGrid1->insertRow(r);
            auto* ilk = new QTableWidgetItem;
            // The first item of a row carries FISNO as hidden data. currentFisno reads it from
            // there, so the number need not be a visible column.
            ilk->setData(Qt::UserRole, q.value(QStringLiteral("FISNO")));
            for (int c = 0; c < m_fields.size(); ++c) {
                auto* i = c == 0 ? ilk : new QTableWidgetItem;
                i->setText(q.value(m_fields[c]).toString());
                cxGrid1->setItem(r, c, i);
            }
            // With no columns the item was not placed in any cell. As a header item it still gets
            // an owner that deletes it.
            if (m_fields.isEmpty()) cxGrid1->setVerticalHeaderItem(r, ilk);
        }
    };
    oku();
    if (cxGrid1->rowCount() == 0) {
        mhStandartMaliTablolariYap(FisTuru);
        oku();
    }
    // The current row returns to the top after each refresh, also after a copy or a deletion.
    if (cxGrid1->rowCount() > 0) cxGrid1->selectRow(0);
}

// Returns 0 when no row is current or the grid has no columns, so callers get 0 for "nothing
// chosen".
double TfmhMalitabloListesi::currentFisno() const
{
    const int r = cxGrid1->currentRow();
    if (r < 0 || cxGrid1->columnCount() == 0) return 0;
    const QTableWidgetItem* i = cxGrid1->item(r, 0);
    return i ? i->data(Qt::UserRole).toDouble() : 0;
}

void TfmhMalitabloListesi::RaporDuzenle() { mhMaliTabloAc(FisTuru, this, currentFisno()); }

void TfmhMalitabloListesi::RaporEkle()
{
    const QString ad = raporAdiSor(QString());
    // An empty name ends the action before anything is written.
    if (ad.isEmpty()) return;
    double fisno = 0;
    {
        // The inner block ends the transaction before the editor opens, so none stays open while
        // the user works in it. The new name serves as both header texts until the user changes
        // them.
        Transaction tr(dbDeri().connection());
        fisno = mhMaliTabloBaslikEkle(FisTuru, ad, ad);
        tr.commit();
    }
    mhMaliTabloAc(FisTuru, this, fisno);
}

void TfmhMalitabloListesi::RaporKopyala()
{
    const double kaynak = currentFisno();
    Database& db = dbDeri().connection();
    const QString eski =
        db.scalar(QStringLiteral("select RAPORADI from MHMALIM where FISNO=:FISNO"), {{QStringLiteral("FISNO"), kaynak}})
            .toString();
    // The source's name is offered as the starting text for the copy's name.
    const QString ad = raporAdiSor(eski);
    if (ad.isEmpty()) return;
    {
        Transaction tr(db);
        const double yeni = mhMaliTabloBaslikEkle(FisTuru, ad, ad);
        Query q(db, QStringLiteral("select * from MHMALIH where FISNO=:FISNO order by REFNO"));
        q.bind(QStringLiteral("FISNO"), kaynak);
        q.exec();
        // All source lines are collected before the first insert. Each keeps its own SIRA and
        // GRUPKODU, so one pass copies both sides in their order.
        std::vector<MaliTabloSatiri> satirlar;
        const auto t = [&q](const char* f) { return q.value(QLatin1String(f)).toString(); };
        while (q.next())
            satirlar.push_back({q.value(QStringLiteral("SIRA")).toInt(), t("SATIRTURU"), t("RAPORKODU"), t("ACIKLAMA"),
                                t("HESAPKODU1"), t("HESAPKODU2"), t("ISLEMTURU"), t("HESKARAKTER"), t("TUTARTURU"),
                                t("GOSTERIM"), t("FORMUL"), t("GRUPKODU")});
        mhMaliTabloSatirlariEkle(yeni, satirlar);
        tr.commit();
    }
    u4Uyari(QStringLiteral("Kopyalama işlemi tamamlandı"));
    sorguac();
}

void TfmhMalitabloListesi::RaporIptal()
{
    const double fisno = currentFisno();
    if (u4Mesaj(QStringLiteral("Rapor iptal edilsin mi?"), QStringLiteral("Uyarı"), 1) == mrYes) {
        Database& db = dbDeri().connection();
        Transaction tr(db);
        // Lines and header go in one transaction, so a failure between the two deletes leaves no
        // header without its lines.
        db.exec(QStringLiteral("delete from MHMALIH where FISNO=:FISNO"), {{QStringLiteral("FISNO"), fisno}});
        db.exec(QStringLiteral("delete from MHMALIM where FISNO=:FISNO"), {{QStringLiteral("FISNO"), fisno}});
        tr.commit();
    }
    // Runs after a refusal too, which merely reloads the list.
    sorguac();
}

// ---- the editor -----------------------------------------------------------------------------

TfmhMaliTablo::TfmhMaliTablo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfmhMaliTablo"));
    resize(1180, 680);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* bar = new BilgiGirisBar(this);
    btnVazgec = cubukDugmesi(bar, "btnVazgec", QStringLiteral("     Vazgeç     "), QStyle::SP_DialogCancelButton);
    btnKaydet = cubukDugmesi(bar, "btnKaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    btnCikis = cubukDugmesi(bar, "btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    lay->addWidget(bar);

    auto* baslik = new QGroupBox(QStringLiteral("Tablo Başlığı"), this);
    auto* bl = new QHBoxLayout(baslik);
    RaporAdi = new QLineEdit(baslik);
    RaporAdi->setObjectName(QStringLiteral("RaporAdi"));
    Aciklama = new QLineEdit(baslik);
    Aciklama->setObjectName(QStringLiteral("Aciklama"));
    bl->addWidget(new QLabel(QStringLiteral("Rapor Adı"), baslik));
    bl->addWidget(RaporAdi, 1);
    bl->addWidget(new QLabel(QStringLiteral("Açıklama"), baslik));
    bl->addWidget(Aciklama, 2);
    auto* orta = new QWidget(this);
    auto* ol = new QVBoxLayout(orta);
    ol->setContentsMargins(6, 6, 6, 6);
    ol->addWidget(baslik);

    auto* govde = new QHBoxLayout;
    sayfalar = new QTabWidget(orta);
    // Builds one lines page and fills the caller's box and grid members through the references.
    // The page is only returned here; turaUyarla decides whether it becomes a tab.
    auto sayfa = [&](QGroupBox*& kutu, QTableWidget*& grid, const char* gridAdi) {
        auto* s = new QWidget(sayfalar);
        auto* sl = new QVBoxLayout(s);
        kutu = new QGroupBox(s);
        auto* kl = new QVBoxLayout(kutu);
        grid = satirGridi(kutu, gridAdi);
        grid->installEventFilter(this);
        // Any change of the side's data makes its grid editable.
        QTableWidget* g = grid;
        // The grid pointer is captured by value because the lambda outlives this call. Changes
        // made while Yukle fills the grid are ignored, otherwise loading alone would count as an
        // edit.
        const auto degisti = [this, g] {
            if (!m_yukleniyor) duzenlemeAc(g, true);
        };
        connect(g, &QTableWidget::itemChanged, this, degisti);
        connect(g->model(), &QAbstractItemModel::rowsInserted, this, degisti);
        // Removing rows counts as a change as well, so a side emptied by hand stays editable until
        // the next load.
        connect(g->model(), &QAbstractItemModel::rowsRemoved, this, degisti);
        kl->addWidget(grid);
        sl->addWidget(kutu);
        return s;
    };
    sayfaAktif = sayfa(kutuAktif, aktifler, "aktifler");
    sayfaPasif = sayfa(kutuPasif, pasifler, "pasifler");
    // satirGridi leaves editing on, so both sides are locked here until Yukle decides by their
    // contents.
    duzenlemeAc(aktifler, false);
    duzenlemeAc(pasifler, false);
    sayfaDipnot = new QWidget(sayfalar);
    auto* dl = new QVBoxLayout(sayfaDipnot);
    Dipnot = new QPlainTextEdit(sayfaDipnot);
    Dipnot->setObjectName(QStringLiteral("Dipnot"));
    // A fixed-width font keeps footnote text that is aligned with spaces in line.
    Dipnot->setFont(QFont(QStringLiteral("Courier New"), 9));
    dl->addWidget(Dipnot);
    govde->addWidget(sayfalar, 1);
    auto* yan = new QVBoxLayout;
    btnSatirEkle = new QToolButton(orta);
    btnSatirEkle->setObjectName(QStringLiteral("btnSatirEkle"));
    btnSatirEkle->setToolTip(QStringLiteral("Satır Ekle"));
    btnSatirEkle->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    btnSatirSil = new QToolButton(orta);
    btnSatirSil->setObjectName(QStringLiteral("btnSatirSil"));
    btnSatirSil->setToolTip(QStringLiteral("Satır Sil"));
    btnSatirSil->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    yan->addSpacing(24);
    yan->addWidget(btnSatirEkle);
    yan->addWidget(btnSatirSil);
    yan->addStretch(1);
    govde->addLayout(yan);
    ol->addLayout(govde, 1);
    lay->addWidget(orta, 1);

    // Cancel reads the template again from the database. Unsaved changes are dropped and the
    // dialog stays open.
    connect(btnVazgec, &QToolButton::clicked, this, guarded([this] { Yukle(); }));
    connect(btnKaydet, &QToolButton::clicked, this, guarded([this] { Kaydet(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { Cikis(); }));
    connect(btnSatirEkle, &QToolButton::clicked, this, guarded([this] { SatirEkle(); }));
    connect(btnSatirSil, &QToolButton::clicked, this, guarded([this] { SatirSil(); }));
}

void TfmhMaliTablo::turaUyarla()
{
    // clear() takes the tabs off without deleting their pages, so the same pages can be added
    // again below. "BL" gets both sides and the footnote, "GL" one side and the footnote, any
    // other kind one side alone.
    sayfalar->clear();
    if (FisTuru == QLatin1String("BL")) {
        setWindowTitle(QStringLiteral("Bilanço Tablosu Raporu"));
        kutuAktif->setTitle(QStringLiteral("Aktif Varlıklar"));
        kutuPasif->setTitle(QStringLiteral("Pasif Varlıklar"));
        sayfalar->addTab(sayfaAktif, QStringLiteral("Aktif"));
        sayfalar->addTab(sayfaPasif, QStringLiteral("Pasif"));
        sayfalar->addTab(sayfaDipnot, QStringLiteral("Dipnot"));
    } else {
        const bool gelir = FisTuru == QLatin1String("GL");
        setWindowTitle(gelir ? QStringLiteral("Gelir Tablosu Raporu") : QStringLiteral("Satışların Maliyeti Tablosu Raporu"));
        kutuAktif->setTitle(QString());
        sayfalar->addTab(sayfaAktif, gelir ? QStringLiteral("Gelir") : QStringLiteral("Satışların Maliyeti"));
        // A page without a tab is still a child of the tab widget, so it is hidden to keep it from
        // showing there.
        sayfaPasif->hide();
        if (gelir) sayfalar->addTab(sayfaDipnot, QStringLiteral("Dipnot"));
        else sayfaDipnot->hide();
    }
    sayfalar->setCurrentIndex(0);
}

// Fills the editor from the database and sets the edit state of both sides anew. FisNo and FisTuru
// must be set before.
void TfmhMaliTablo::Yukle()
{
    Database& db = dbDeri().connection();
    {
        m_yukleniyor = true;
        // The destructor clears the flag on every way out of the block. If a query throws, later
        // edits are still noticed.
        struct Bitti {
            bool& f;
            ~Bitti() { f = false; }
        } bitti{m_yukleniyor};
        yanYukle(db, aktifler, FisNo, QStringLiteral("Aktif"));
        if (FisTuru == QLatin1String("BL")) yanYukle(db, pasifler, FisNo, QStringLiteral("Pasif"));
        else pasifler->setRowCount(0);
    }
    // The first line of a side is put in edit state: a side with lines can be edited.
    duzenlemeAc(aktifler, aktifler->rowCount() > 0);
    // This must follow the block above, as changes during loading do not touch the edit state. For
    // kinds other than "BL" this grid was just emptied, so it stays locked.
    duzenlemeAc(pasifler, pasifler->rowCount() > 0);
    Query q(db, QStringLiteral("select RAPORADI, ACIKLAMA, DIPNOT from MHMALIM where FISNO=:FISNO"));
    q.bind(QStringLiteral("FISNO"), FisNo);
    q.exec();
    // Without a header row for FisNo the three texts are shown empty.
    const bool var = q.next();
    RaporAdi->setText(var ? q.text(QStringLiteral("RAPORADI")) : QString());
    Aciklama->setText(var ? q.text(QStringLiteral("ACIKLAMA")) : QString());
    Dipnot->setPlainText(var ? q.text(QStringLiteral("DIPNOT")) : QString());
}

// Null on the footnote page makes SatirEkle and SatirSil do nothing there.
QTableWidget* TfmhMaliTablo::gosterilenSatirlar() const
{
    QWidget* s = sayfalar->currentWidget();
    if (s == sayfaAktif) return aktifler;
    if (s == sayfaPasif) return pasifler;
    return nullptr;
}

void TfmhMaliTablo::yeniSatir(QTableWidget* grid, int at)
{
    // With a row number the new line goes in front of that row, which moves down with all those
    // after it.
    const int r = at < 0 ? grid->rowCount() : at;
    grid->insertRow(r);
    // Every cell gets an item first, then the defaults replace four of them. Those words must be
    // the same as the entries in kolonlar, or the drop-down lists will not find them.
    for (int c = 0; c < grid->columnCount(); ++c) hucreYaz(grid, r, c, QString());
    hucreYaz(grid, r, 0, QStringLiteral("Açıklama"));
    hucreYaz(grid, r, 5, QStringLiteral("Eklenecek"));
    hucreYaz(grid, r, 7, QStringLiteral("Bakiye"));
    hucreYaz(grid, r, 8, QStringLiteral("1.Sütun"));
    grid->setCurrentCell(r, 0);
}

void TfmhMaliTablo::SatirEkle()
{
    QTableWidget* g = gosterilenSatirlar();
    if (!g) return;
    // The new line goes before the current one: with row 2 current, it becomes row 2 and the old
    // one row 3. Without a current row it goes to the top. The insertion also unlocks the grid,
    // which is how an empty side gets its first line.
    yeniSatir(g, g->rowCount() == 0 ? -1 : std::max(0, g->currentRow()));
}

void TfmhMaliTablo::SatirSil()
{
    QTableWidget* g = gosterilenSatirlar();
    if (!g || g->rowCount() == 0) return;
    if (u4Mesaj(QStringLiteral("Satır iptal edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // If no cell is current, currentRow is -1 and the first line is the one removed.
    g->removeRow(std::max(0, g->currentRow()));
}

void TfmhMaliTablo::Kaydet()
{
    // A cell still being edited goes into its line first.
    for (QTableWidget* g : {aktifler, pasifler})
        g->setCurrentIndex(QModelIndex());
    Database& db = dbDeri().connection();
    {
        // Both sides and the header are saved together. An error before the commit keeps Yukle
        // below from running, so the user's entries stay on the screen.
        Transaction tr(db);
        yanYaz(db, aktifler, FisNo, QStringLiteral("Aktif"));
        if (FisTuru == QLatin1String("BL")) yanYaz(db, pasifler, FisNo, QStringLiteral("Pasif"));
        // This kind has no footnote page, so its DIPNOT is left as it is in the database.
        if (FisTuru == QLatin1String("SM"))
            db.exec(QStringLiteral("update MHMALIM set RAPORADI=:RAPORADI, ACIKLAMA=:ACIKLAMA where FISNO=:FISNO"),
                    {{QStringLiteral("RAPORADI"), RaporAdi->text()},
                     {QStringLiteral("ACIKLAMA"), Aciklama->text()},
                     {QStringLiteral("FISNO"), FisNo}});
        else
            db.exec(QStringLiteral("update MHMALIM set RAPORADI=:RAPORADI, ACIKLAMA=:ACIKLAMA, DIPNOT=:DIPNOT where FISNO=:FISNO"),
                    {{QStringLiteral("RAPORADI"), RaporAdi->text()},
                     {QStringLiteral("ACIKLAMA"), Aciklama->text()},
                     {QStringLiteral("DIPNOT"), dipnotMetni(Dipnot->toPlainText())},
                     {QStringLiteral("FISNO"), FisNo}});
        tr.commit();
    }
    // Shows what was stored and resets the edit state: a side saved without lines is locked again.
    Yukle();
}

void TfmhMaliTablo::Cikis()
{
    // The question comes whether or not something changed. Accepting closes the editor without
    // saving.
    if (u4Mesaj(QStringLiteral("Çıkmak İstediğinize Emin misiniz?"), QStringLiteral("Dikkat"), 1) == mrYes) accept();
}

void TfmhMaliTablo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    sayfalar->setCurrentIndex(0);
    // The program's images where it has them; the standard icons stay otherwise.
    u4ResimYukle(18, btnSatirEkle);
    u4ResimYukle(16, btnSatirSil);
}

// A grid that is neither of the two sides is reported as not editable.
bool TfmhMaliTablo::duzenlenebilir(const QTableWidget* grid) const
{
    return grid == aktifler ? m_aktifAcik : grid == pasifler && m_pasifAcik;
}

// The flag and the edit triggers must change together: the flag stops keys in eventFilter, the
// triggers stop editing by mouse.
void TfmhMaliTablo::duzenlemeAc(QTableWidget* grid, bool acik)
{
    (grid == aktifler ? m_aktifAcik : m_pasifAcik) = acik;
    grid->setEditTriggers(acik ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

bool TfmhMaliTablo::eventFilter(QObject* o, QEvent* e)
{
    if ((o == aktifler || o == pasifler) && e->type() == QEvent::KeyPress) {
        auto* g = static_cast<QTableWidget*>(o);
        if (!duzenlenebilir(g)) return true; // not editable: keys go nowhere
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves to the next column, from the last one back to the first.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter stays on the same row. With ten columns, column 3 leads to 4, while 9 gives
            // 10, which is past the end and becomes 0.
            const int c = g->currentColumn() + 1;
            g->setCurrentCell(std::max(0, g->currentRow()), c >= g->columnCount() ? 0 : c);
            return true;
        }
        // Down on the last line appends a new one.
        if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && g->currentRow() == g->rowCount() - 1) {
            // The column is kept because yeniSatir moves to column 0; the cursor then lands in the
            // same column of the new line. An unlocked empty grid passes the test above too, since
            // both sides of it are -1.
            const int c = std::max(0, g->currentColumn());
            yeniSatir(g, -1);
            g->setCurrentCell(g->rowCount() - 1, c);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- openers --------------------------------------------------------------------------------

void mhMalitabloListesiAc(const QString& Tur)
{
    TfmhMalitabloListesi f;
    // Has to be set before showModal, as the first show event runs the query with it.
    f.FisTuru = Tur;
    showModal(QStringLiteral("TfmhMalitabloListesi"), f, g_liste);
}

void mhMaliTabloAc(const QString& Tur, TfmhMalitabloListesi* Liste, double FisNo)
{
    // The editor lives on the stack, so it is gone when this call returns, and the calling list
    // continues only after that.
    TfmhMaliTablo f(Liste);
    f.FisTuru = Tur;
    f.FisNo = FisNo;
    // Loading and page setup both depend on the fields set above, so those assignments come first.
    // Unlike the list, the editor is filled before it is shown.
    f.Yukle();
    f.turaUyarla();
    showModal(QStringLiteral("TfmhMaliTablo"), f, g_tablo);
}

TfmhMalitabloListesi* shownMalitabloListesi() { return g_liste; }
TfmhMaliTablo* shownMaliTablo() { return g_tablo; }

} // namespace vx
