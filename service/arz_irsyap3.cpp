/*
 * Shows a window that turns a customer's service slips into a sales waybill, and on a second page
 * lists sales waybills with the slips each one holds. Both pages work as a master list with a
 * detail list: TV4 drives TV5, and TV8 drives TV9, through the AfterScroll hook set after the
 * master is loaded. The SQL and the transfer itself come from the functions and the class of
 * servisirsaliye.h; the code here gathers the criteria, checks them and shows the outcome. A
 * detail list is cleared before its master is loaded again, and is then filled by a direct call
 * for the row the master stands on.
 */
#include "service/arz_irsyap3.h"

#include "accounts/sublist.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4menu.h"
#include "framework/unboundedits.h"
#include "service/arz_b.h"
#include "service/servicewindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kSoru = QStringLiteral("Satış irsaliye oluşturulacak devam etmek istediğinize emin misiniz?");
const QString kDikkat = QStringLiteral(
    "DİKKAT! Ekrana gelecek irsaliyede, her satıra ayrı konumlanıp miktar ve fiyat üzerinden geçerek hesaplama "
    "işlemini yeniden yaptırıp kaydediniz");

// The key column also serves as the sort order. With no filtre given, XlFilter is set to an empty
// text.
TaComboEdit* kodEdit(QWidget* parent, const char* name, const QString& tablo, const QString& anahtar,
                     const QString& filtre = QString())
{
    auto* e = new TaComboEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->XlTable = tablo;
    e->XlKey = anahtar;
    e->XlOrder = anahtar;
    e->XlFilter = filtre;
    e->setFixedWidth(140);
    return e;
}

QPushButton* dugme(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(150);
    return b;
}

// A row of the entry panel: its caption, then the edits side by side.
void satir(QGridLayout* g, int row, const QString& caption, std::initializer_list<QWidget*> edits)
{
    // The constructor adds g to the panel's layout only after its rows are filled, so
    // parentWidget() is still null here. Qt gives the caption its parent at that later step.
    g->addWidget(new QLabel(caption, g->parentWidget()), row, 0);
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    for (QWidget* w : edits) h->addWidget(w);
    h->addStretch(1);
    g->addLayout(h, row, 1);
}

// A page of the form: its entry panel on top, painted in the bar's gradient, and room for the
// lists under it.
struct Sayfa {
    // Qt owns all four through the tab widget, so a Sayfa is only a set of handles and may be
    // dropped once the constructor has used it.
    QWidget* sayfa;
    QVBoxLayout* duzen;
    QWidget* panel;
    QHBoxLayout* ust;
};

// Builds the page with an empty row layout, ust, inside the panel. The panel is not yet in duzen:
// the caller fills it and adds it there first, so that it stands above the lists.
Sayfa sayfa(QTabWidget* sekmeler, const char* ad, const char* panelAdi, const QString& baslik)
{
    Sayfa p;
    p.sayfa = new QWidget(sekmeler);
    p.sayfa->setObjectName(QLatin1String(ad));
    sekmeler->addTab(p.sayfa, baslik);
    p.duzen = new QVBoxLayout(p.sayfa);
    p.duzen->setContentsMargins(0, 0, 0, 0);
    p.duzen->setSpacing(2);
    p.panel = new QWidget(p.sayfa);
    p.panel->setObjectName(QLatin1String(panelAdi));
    paintGradientUnder(*p.panel);
    p.ust = new QHBoxLayout(p.panel);
    p.ust->setContentsMargins(8, 6, 8, 6);
    return p;
}

// Field name and source are the same here, so alan has to be a column name that the list's
// statement returns.
GridColumnDef sutun(const char* alan, const QString& baslik, int genislik)
{
    GridColumnDef c;
    c.fieldName = c.source = QLatin1String(alan);
    c.caption = baslik;
    c.width = genislik;
    return c;
}

// Writes a number as plain digits for use in a filter. 1234567 gives "1234567", where
// QString::number's default format would give "1.23457e+06"; a null value gives "0".
QString sayi(const QVariant& v)
{
    return QString::number(v.toDouble(), 'f', 0);
}

// The row test comes first, so data is followed only when the list reports a row.
bool sutunuVar(const SubList& l, const char* alan)
{
    return l.hasRow() && l.data->FindField(QLatin1String(alan));
}

} // namespace

// Builds both pages and loads no rows: the lists get only their columns here and are filled by the
// buttons. The defaults for the date and the depot are set before the signals are connected.
Tfarz_irsyap3::Tfarz_irsyap3(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfarz_irsyap3"));
    setWindowTitle(QStringLiteral("Servis Fişi İrsaliye Aktarım"));
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);
    resize(930, 600);
    // The connection is needed already while building, because the layouts of TV5, TV8 and TV9 are
    // read through it.
    Database& db = dbDeri().connection();

    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ana->addWidget(PageControl1);

    // --- The slips to bill ---
    const Sayfa p1 = sayfa(PageControl1, "TabSheet1", "Panel1", QStringLiteral("Onaylanan Servis Fişlerinden İrsaliye Oluştur"));
    TabSheet1 = p1.sayfa;
    QVBoxLayout* s1 = p1.duzen;
    QWidget* panel1 = p1.panel;
    QHBoxLayout* ust = p1.ust;
    auto* g1 = new QGridLayout;
    g1->setVerticalSpacing(3);
    edtBayi = kodEdit(panel1, "edtBayi", QStringLiteral("KART"), QStringLiteral("KODU"),
                      QStringLiteral("(CKP<>'Y' and CKP<>'P')"));
    aDateEdit1 = new TaDateEdit(panel1, "aDateEdit1");
    aDateEdit2 = new TaDateEdit(panel1, "aDateEdit2");
    aIrsTar = new TaDateEdit(panel1, "aIrsTar");
    edtDepo = kodEdit(panel1, "edtDepo", QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"));
    satir(g1, 0, QStringLiteral("Cari Kodu"), {edtBayi});
    satir(g1, 1, QStringLiteral("Servis Tarihi"), {aDateEdit1, new QLabel(QStringLiteral("-"), panel1), aDateEdit2});
    satir(g1, 2, QStringLiteral("Oluşturulacak İrsaliye Tarihi"), {aIrsTar});
    satir(g1, 3, QStringLiteral("Oluşturulacak İrsaliye Depo Kodu"), {edtDepo});
    ust->addLayout(g1);
    auto* dugmeler = new QVBoxLayout;
    BitBtn3 = dugme(panel1, "BitBtn3", QStringLiteral("Servis Fişlerini Listele"));
    BitBtn2 = dugme(panel1, "BitBtn2", QStringLiteral("Satış İrsaliyesi oluştur"));
    BitBtn2->setDefault(true);
    BitBtn1 = dugme(panel1, "BitBtn1", QStringLiteral("Çı&kış"));
    for (QPushButton* b : {BitBtn3, BitBtn2, BitBtn1}) dugmeler->addWidget(b);
    dugmeler->addStretch(1);
    ust->addLayout(dugmeler);
    Memo1 = new QPlainTextEdit(panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(110);
    ust->addWidget(Memo1, 1);
    s1->addWidget(panel1);

    auto* bol1 = new QSplitter(Qt::Vertical, TabSheet1);
    bol1->setObjectName(QStringLiteral("Splitter1"));
    auto* fisler = new QWidget(bol1);
    auto* malzemeler = new QWidget(bol1);
    TV4 = std::make_unique<SubList>(fisler, "TV4");
    TV5 = std::make_unique<SubList>(malzemeler, "TV5");
    Label13 = new QLabel(QStringLiteral("Servis Fiş Sayısı: "), fisler);
    Label13->setObjectName(QStringLiteral("Label13"));
    // SubList's constructor is what gives fisler a layout, so the count label can be added only
    // after TV4 exists, and then stands below the grid.
    fisler->layout()->addWidget(Label13);
    bol1->addWidget(fisler);
    bol1->addWidget(malzemeler);
    // Extra height is shared three to two: of 100 more pixels the slips get about 60 and the
    // materials 40.
    bol1->setStretchFactor(0, 3);
    bol1->setStretchFactor(1, 2);
    s1->addWidget(bol1, 1);
    GridDef fisSutunlari;
    fisSutunlari.columns << sutun("AFIS", QStringLiteral("Fiş.No"), 60) << sutun("SISNO", QStringLiteral("Sis.No"), 60)
                         << sutun("EVRAK", QStringLiteral("Evrak No"), 80) << sutun("KODU", QStringLiteral("Kodu"), 80)
                         << sutun("IREFNO", QStringLiteral("İrs.Ref.No"), 80)
                         << sutun("BTARIH", QStringLiteral("Bild.Tarih"), 85)
                         << sutun("GTARIH", QStringLiteral("Gid.Tarih"), 85)
                         << sutun("ISLAH", QStringLiteral("Takip Kodu"), 80)
                         << sutun("BARIZ", QStringLiteral("Bildirilen Arıza"), 180)
                         << sutun("NETICE", QStringLiteral("Sonuç"), 180) << sutun("ADRES", QStringLiteral("Adres"), 180)
                         << sutun("SEMT", QStringLiteral("Semt"), 80) << sutun("SEHIR", QStringLiteral("Şehir"), 80)
                         << sutun("TELEFON", QStringLiteral("Telefon"), 90) << sutun("MARKA", QStringLiteral("Marka"), 80)
                         << sutun("UKODU", QStringLiteral("Ürün Cinsi"), 80);
    TV4->setColumns(fisSutunlari);
    // malzemeleriListele builds its SQL from the layout of this same name. The two names have to
    // change together, or the grid would show other columns than the statement is built for.
    TV5->setLayout(QStringLiteral("L_STOKHAR_ARZ"), db);

    // --- The waybills and their slips ---
    const Sayfa p2 = sayfa(PageControl1, "TabSheet2", "Panel2", QStringLiteral("Servis İrsaliyeleri ve Bağlı Servis Fişleri"));
    TabSheet2 = p2.sayfa;
    QVBoxLayout* s2 = p2.duzen;
    QWidget* panel2 = p2.panel;
    QHBoxLayout* ust2 = p2.ust;
    auto* g2 = new QGridLayout;
    edtCariKod = kodEdit(panel2, "edtCariKod", QStringLiteral("KART"), QStringLiteral("KODU"),
                         QStringLiteral("(CKP<>'Y' and CKP<>'P')"));
    aDateEdit5 = new TaDateEdit(panel2, "aDateEdit5");
    aDateEdit6 = new TaDateEdit(panel2, "aDateEdit6");
    satir(g2, 0, QStringLiteral("Bayi Kodu"), {edtCariKod});
    satir(g2, 1, QStringLiteral("İrsaliye Tarihi"), {aDateEdit5, new QLabel(QStringLiteral("-"), panel2), aDateEdit6});
    ust2->addLayout(g2);
    BitBtn4 = dugme(panel2, "BitBtn4", QStringLiteral("İrsaliyeleri Listele"));
    ust2->addWidget(BitBtn4, 0, Qt::AlignTop);
    ust2->addStretch(1);
    s2->addWidget(panel2);
    auto* bol2 = new QSplitter(Qt::Vertical, TabSheet2);
    bol2->setObjectName(QStringLiteral("Splitter2"));
    auto* irsaliyeler = new QWidget(bol2);
    auto* bagliFisler = new QWidget(bol2);
    TV8 = std::make_unique<SubList>(irsaliyeler, "TV8");
    TV9 = std::make_unique<SubList>(bagliFisler, "TV9");
    bol2->addWidget(irsaliyeler);
    bol2->addWidget(bagliFisler);
    s2->addWidget(bol2, 1);
    TV8->setLayout(QStringLiteral("L_IRSM"), db);
    {
        GridDef sekil;
        QString baslik, alanlar;
        // The stored layout fills sekil first and two more columns follow it. That is why TV9 gets
        // a finished definition through setColumns, where TV8 takes its layout by name.
        u4ListeSahaYapBag(&sekil, QStringLiteral("L_ARZ"), baslik, alanlar, db);
        sekil.columns << sutun("XFIRMA", QStringLiteral("Firma"), 160)
                      << sutun("XARZTUTARTL", QStringLiteral("Liste Fiyatı Tutarı"), 100);
        TV9->setColumns(sekil);
    }

    aIrsTar->setDate(session().OturumTarihi.date());
    // Only a proposal: the user may change it, and BitBtn2Click reads the same parameter again
    // when the box is left blank.
    edtDepo->setText(u4ParamOku(QStringLiteral("STK_DEPO")));
    PageControl1->setCurrentIndex(0);

    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { close(); }));
    connect(BitBtn4, &QPushButton::clicked, this, guarded([this] { BitBtn4Click(); }));
    TV4->onOpen([this] { TV4DblClick(); });
    TV8->onOpen([this] { TV8DblClick(); });
    TV9->onOpen([this] { TV9DblClick(); });
}

// The body runs before the unique_ptr members are destroyed and before QWidget deletes the child
// widgets, so the lists are emptied while everything they refer to still exists.
Tfarz_irsyap3::~Tfarz_irsyap3()
{
    // The detail grids let go of their rows before the lists they follow.
    for (SubList* l : {TV5.get(), TV4.get(), TV9.get(), TV8.get()}) l->clear();
}

// The account is checked here and not in fisleriListele, because BitBtn2Click calls that one too,
// after a check of its own.
void Tfarz_irsyap3::BitBtn3Click()
{
    if (edtBayi->text().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Cari kod giriniz"));
        return;
    }
    fisleriListele();
}

// Loads the slips that match the account and the two dates as they stand in the edits now.
// uygunServisFisleriSQL returns the statement and fills p with its parameters, so both have to go
// to the same load.
void Tfarz_irsyap3::fisleriListele()
{
    const ServisFisSecimi secim{edtBayi->text().trimmed(), aDateEdit1->date(), aDateEdit2->date()};
    Params p;
    const QString sql = uygunServisFisleriSQL(secim, p);
    // The materials belong to a row of the old list, so they go before that list is replaced.
    TV5->clear();
    TV4->load(dbDeri().connection(), QStringLiteral("ARZ"), sql, p);
    if (TV4->data) {
        u4AlanFormatla(*TV4->data);
        wholeNumbers(TV4->data.get(), {"AFIS", "IREFNO"});
        // From here on each move in the slips reloads the materials. The hook is set again after
        // each load, and the direct call at the end fills TV5 for the first row without waiting
        // for a move.
        TV4->data->AfterScroll = [this](DataSet&) { malzemeleriListele(); };
        Label13->setText(QStringLiteral("Servis Fiş Sayısı: ") + QString::number(TV4->data->RecordCount()));
    }
    malzemeleriListele();
}

// Also the way to an empty detail: when the slip list has no current row, TV5 is cleared, so it
// does not keep the materials of an earlier slip.
void Tfarz_irsyap3::malzemeleriListele()
{
    if (!TV4->hasRow()) {
        TV5->clear();
        return;
    }
    Database& db = dbDeri().connection();
    GridDef sekil;
    QString baslik, alanlar;
    // The layout is read again on each call because the statement is built from it; baslik and
    // alanlar are filled by the call but not used here.
    u4ListeSahaYapBag(&sekil, QStringLiteral("L_STOKHAR_ARZ"), baslik, alanlar, db);
    TV5->load(db, QStringLiteral("STOKHAR_ARZ"), servisFisiMalzemeleriSQL(sekil),
              {{QStringLiteral("AFIS"), TV4->value("AFIS")}});
}

// Runs question, date, period, account and depot in that order, and the first one that fails ends
// the click with nothing written. Only then is the transfer run, its outcome shown, the slip list
// reloaded and the last waybill opened.
void Tfarz_irsyap3::BitBtn2Click()
{
    // Every question and check before anything is written.
    if (u4Mesaj(kSoru, QStringLiteral("Uyarı"), 1) != mrYes) return;
    const QDate tarih = aIrsTar->date();
    if (!tarih.isValid()) {
        u4Uyari(QStringLiteral("İrsaliye tarihi giriniz"));
        return;
    }
    // The period check takes a date with a time, so the waybill date is passed as midnight of that
    // day.
    if (!u4DonemKontrol(QDateTime(tarih, QTime(0, 0)))) return;
    const QString kodu = edtBayi->text().trimmed();
    if (kodu.isEmpty()) {
        u4Uyari(QStringLiteral("Cari kod giriniz"));
        return;
    }
    QString sonuc;
    // The answer comes back in sonuc, where "0" ends the click. The account is checked here
    // because the user may have typed a code by hand.
    u4KodKontrol(QStringLiteral("KART"), QStringLiteral("KODU"), QString(), QString(), QString(), QStringLiteral("0"), kodu,
                 sonuc);
    if (sonuc == QLatin1String("0")) return;
    QString depo = edtDepo->text().trimmed();
    // A blank box falls back to the parameter. If that is blank as well, the depot check is
    // skipped and the transfer gets an empty depot code.
    if (depo.isEmpty()) depo = u4ParamOku(QStringLiteral("STK_DEPO")).trimmed();
    if (!depo.isEmpty()) {
        // Cleared so that the account's answer cannot be taken for the depot's.
        sonuc.clear();
        u4KodKontrol(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), QString(), QString(), QString(),
                     QStringLiteral("0"), depo, sonuc);
        if (sonuc == QLatin1String("0")) return;
    }
    Memo1->clear();

    ServisIrsaliyeAktarimi aktarim(dbDeri().connection());
    // The transfer gets the account and the dates, not the rows of TV4. It therefore works from
    // the edits as they are now, even if the list on screen was made with other dates or not at
    // all.
    const ServisIrsaliyeSonucu r =
        aktarim.calistir({{kodu, aDateEdit1->date(), aDateEdit2->date()}, tarih, depo});
    // The log goes to the memo, where it stays until the next run; errors and stock warnings are
    // shown one message at a time.
    for (const QString& satir : r.Gunluk) Memo1->appendPlainText(satir);
    for (const QString& hata : r.Hatalar) u4Uyari(hata);
    for (const QString& uyari : r.StokUyarilari) u4Uyari(uyari);
    // Stands before the early return below, so the list is read again even when no waybill was
    // made.
    fisleriListele();
    // Without a waybill there is no SonFisNo to open.
    if (r.Adet == 0) return;
    u4Uyari(kDikkat);
    openDeclaredForm(QStringLiteral("Tfirsaliye"), oneRecord(QStringLiteral("FISNO"), r.SonFisNo, {.owner = this,
                                                    .tur = QStringLiteral("Satış")}));
}

// Unlike the slip list, this one does not ask for an account: an empty edtCariKod goes to
// satisIrsaliyeleriSQL as it is.
void Tfarz_irsyap3::BitBtn4Click()
{
    Params p;
    const QString sql = satisIrsaliyeleriSQL(edtCariKod->text(), aDateEdit5->date(), aDateEdit6->date(), p);
    TV9->clear();
    Database& db = dbDeri().connection();
    TV8->load(db, QStringLiteral("IRSM"), sql, p);
    if (TV8->data) {
        u4AlanFormatla(*TV8->data);
        wholeNumbers(TV8->data.get(), {"FISNO", "FATFISNO"});
        // The same pairing as on the first page: the hook serves later moves, the call below
        // serves the first row.
        TV8->data->AfterScroll = [this](DataSet&) { fisleriniListele(); };
    }
    fisleriniListele();
}

// Loads the slips held by the current waybill, found by its FISNO, or clears TV9 when no waybill
// is current.
void Tfarz_irsyap3::fisleriniListele()
{
    if (!TV8->hasRow()) {
        TV9->clear();
        return;
    }
    TV9->load(dbDeri().connection(), QStringLiteral("ARZ"), irsaliyeServisFisleriSQL(),
              {{QStringLiteral("FISNO"), TV8->value("FISNO")}});
    if (!TV9->data) return;
    u4AlanFormatla(*TV9->data);
    wholeNumbers(TV9->data.get(), {"AFIS", "IREFNO", "FATREFNO"});
    // FindField gives null for a column the set does not have, so the format is set only where the
    // amount was loaded.
    if (Field* f = TV9->data->FindField(QStringLiteral("XARZTUTARTL"))) f->DisplayFormat = QStringLiteral(",0.00");
}

// Opens the slip through a filter text, so the number has to be plain digits: slip 1500 gives
// "AFIS=1500". An empty list, or one without an AFIS column, makes the double click do nothing.
void Tfarz_irsyap3::fisiAc(const SubList& liste)
{
    if (!sutunuVar(liste, "AFIS")) return;
    arz_bAc(false, QStringLiteral("AFIS=") + sayi(liste.value("AFIS")), false, QString(), QString(), this, 0, QString(),
            QStringLiteral("1"));
}

void Tfarz_irsyap3::TV4DblClick()
{
    fisiAc(*TV4);
}

void Tfarz_irsyap3::TV9DblClick()
{
    fisiAc(*TV9);
}

// Opens the waybill as the end of BitBtn2Click does, with the same form, key and tur, but for the
// row the user chose.
void Tfarz_irsyap3::TV8DblClick()
{
    if (!sutunuVar(*TV8, "FISNO")) return;
    openDeclaredForm(QStringLiteral("Tfirsaliye"), oneRecord(QStringLiteral("FISNO"), TV8->value("FISNO").toDouble(), {.owner = this,
                                                    .tur = QStringLiteral("Satış")}));
}

// The window is made without a parent and frees itself on close through WA_DeleteOnClose, so
// nobody has to keep the pointer.
void declareArzIrsyap3()
{
    declareForm({.formClass = QStringLiteral("Tfarz_irsyap3")}, [] { return new Tfarz_irsyap3; });
}

} // namespace vx
