/*
 * Lets the user pick stock barcodes from a filtered list and print their labels, or generate
 * barcodes for the listed cards first. Control moves through three stacked pages, query, list and
 * label settings: tbListeClick goes forward, tbCikisClick goes back, and both set the tool bar to
 * match the page reached. Sorguac loads the list into m_qry, while the picks live apart from it in
 * m_secim, as keys that anahtar builds. Because of that split, picks survive a reload, and
 * secilenler matches them against the rows now loaded before anything is printed. stok_barkodbasAc
 * builds the form and must run mastershow before showing it.
 */
#include "stock/stok_barkodbas.h"

#include "framework/ortala.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"
#include "stock/barkodayarpaneli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The ASCII unit separator between stock code and barcode in a pick key. Without it, code "A1"
// with barcode "23" and code "A" with barcode "123" would both give "A123" and count as one pick.
constexpr QChar kAyrac = u'\x1f';

// One entry per line of the note beside the generation fields; an empty entry gives a blank line.
const char* const kAciklama[] = {"Barkod Oluşturma Yöntemi",
                                 "",
                                 "1. Yenileri Aktar: ",
                                 "Listede barkod u olmayan stok kartları için otomatik barkod ",
                                 "oluşturulur. ",
                                 "",
                                 "2.Silerek Aktar:",
                                 "Listede bulunan stok kartlarına ait kayıtlı barkodların tamamı silinerek ",
                                 "yeniden barkod oluşturulur.",
                                 "",
                                 "Oluşan barkod'lar stok kartlarına işlenir. Hatalı barkod oluşturma ",
                                 "durumunda stok kartlarından tek tek silinmesi gerekecektir.",
                                 "",
                                 "Barkodlar EAN13 formatına göre oluşturulur."};

// The caption goes through fromUtf8 because it holds Turkish letters; field names are plain ASCII,
// so Latin-1 is enough for them.
GridColumnDef kolon(const char* caption, const char* field, int width)
{
    GridColumnDef c;
    c.caption = QString::fromUtf8(caption);
    c.fieldName = QLatin1String(field);
    c.source = c.fieldName;
    c.width = width;
    return c;
}

} // namespace

// The marks come from the form's pick set and not from stored data, so a changed pick has to be
// announced for the grid to follow. A negative row stands for the whole list, otherwise row is the
// zero-based row that changed.
void BarkodListesi::secimDegisti(int row)
{
    if (row < 0) announce({DataEvent::Reset});
    else rowChanged(row);
}

Tfstok_barkodbas::Tfstok_barkodbas(QWidget* parent)
    : ReportForm("fstok_barkodbas", QStringLiteral("Barkod Basımı"), Shape::Flush, parent)
{
    // Enter runs nothing; Esc the exit button.
    enterListe = false;
    // Each button is stored in its member through into(), since the page changes later rewrite
    // captions and enable or disable these buttons one by one.
    setToolBar({ReportButton::liste("tbListe").runs([this] { tbListeClick(); }).into(&tbListe),
                ReportButton::own("tbBarkodOlustur", QStringLiteral("  Barkod Oluştur  "), QStyle::SP_FileDialogNewFolder,
                                  [this] { tbBarkodOlusturClick(); }).into(&tbBarkodOlustur),
                ReportButton::own("tbSec", QStringLiteral("Tümünü Seç"), QStyle::SP_DialogYesButton, [this] { tbSecClick(); })
                    .into(&tbSec),
                ReportButton::own("tbKaldir", QStringLiteral("Tümünü Kaldır"), QStyle::SP_DialogNoButton,
                                  [this] { tbKaldirClick(); }).into(&tbKaldir),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { tbCikisClick(); }).into(&tbCikis)});

    // "Sorgu"
    tsSorgu = new QWidget(this);
    tsSorgu->setObjectName(QStringLiteral("Sorgu"));
    auto* panel = new QueryPanel(tsSorgu);
    const auto kodlar = panel->addRange(QStringLiteral("Stok Kodu"), "edtStokKodu1", "edtStokKodu2",
                                        {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    edtStokKodu1 = kodlar.first;
    edtStokKodu2 = kodlar.second;
    // The filter limits the lookup to the OKOD rows of the stock group list.
    edtGrupKod = panel->addCode(QStringLiteral("Stok Grup Kod"), "edtGrupKod",
                                {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                 .filter = QStringLiteral("FALAN='SGRUP'")});
    auto* alt = new QHBoxLayout;
    // Starts as "H", so the list is not narrowed to cards without a barcode until the user types
    // E.
    edtBarkodsuz = new QLineEdit(QStringLiteral("H"), tsSorgu);
    edtBarkodsuz->setObjectName(QStringLiteral("edtBarkodsuz"));
    edtBarkodsuz->setMaximumWidth(40);
    edtBarkodsuz->setToolTip(QStringLiteral("[E/H]"));
    alt->addWidget(new QLabel(QStringLiteral("Barkodu olmayan stoklar"), tsSorgu));
    alt->addWidget(edtBarkodsuz);
    alt->addWidget(new QLabel(QStringLiteral("[E/H]"), tsSorgu));
    alt->addStretch(1);
    auto* sl = new QVBoxLayout(tsSorgu);
    sl->addWidget(panel);
    sl->addLayout(alt);
    sl->addStretch(1);

    // "Liste": the search, the generation panel and the grid.
    tsListe = new QWidget(this);
    tsListe->setObjectName(QStringLiteral("Liste"));
    auto* ara = new QHBoxLayout;
    aramatext = new QLineEdit(tsListe);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    aramatext->setPlaceholderText(QStringLiteral("Tüm alanlarda ara"));
    aramatext->setMinimumWidth(250);
    btnSonrakiniBul = new QToolButton(tsListe);
    btnSonrakiniBul->setObjectName(QStringLiteral("btnSonrakiniBul"));
    btnSonrakiniBul->setText(QStringLiteral("Sonrakini Bul"));
    btnSonrakiniBul->setToolTip(QStringLiteral("Sonrakini Bul (F3)"));
    btnSonrakiniBul->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ara->addWidget(new QLabel(QStringLiteral("Tüm alanlarda ara"), tsListe));
    ara->addWidget(aramatext);
    ara->addWidget(btnSonrakiniBul);
    ara->addStretch(1);

    pnlOlustur = new QGroupBox(QStringLiteral("Barkod oluşturma parametreleri"), tsListe);
    pnlOlustur->setObjectName(QStringLiteral("pnlOlustur"));
    pnlOlustur->setFixedHeight(215);
    auto* form = new QFormLayout;
    // The numeric parameters stay plain text here; parametreler() hands them on as typed, without
    // converting or checking them.
    auto edit = [this](const char* name, const char* value) {
        auto* e = new QLineEdit(QString::fromUtf8(value), pnlOlustur);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(160);
        return e;
    };
    edtBaslangicNo = edit("edtBaslangicNo", "1");
    edtArtisMiktari = edit("edtArtisMiktari", "1");
    edtBasamakSayisi = edit("edtBasamakSayisi", "13");
    edtBasinaEkle = edit("edtBasinaEkle", "");
    edtSonunaEkle = edit("edtSonunaEkle", "");
    chkKontrolHanesi = new QCheckBox(QStringLiteral("Kontrol Sahası Ekle"), pnlOlustur);
    chkKontrolHanesi->setObjectName(QStringLiteral("chkKontrolHanesi"));
    chkKontrolHanesi->setChecked(true);
    cmbYontem = new QComboBox(pnlOlustur);
    cmbYontem->setObjectName(QStringLiteral("cmbYontem"));
    // The order matters: parametreler() reads index 1 as the method that deletes the existing
    // barcodes first.
    cmbYontem->addItems({QStringLiteral("1.Yenileri Aktar"), QStringLiteral("2.Silerek Aktar")});
    form->addRow(QStringLiteral("Başlangıç No"), edtBaslangicNo);
    form->addRow(QStringLiteral("Artış Miktarı"), edtArtisMiktari);
    form->addRow(QStringLiteral("Basamak Sayısı"), edtBasamakSayisi);
    form->addRow(QStringLiteral("Barkod Başına Ekle"), edtBasinaEkle);
    form->addRow(QStringLiteral("Barkod Sonuna Ekle"), edtSonunaEkle);
    form->addRow(QString(), chkKontrolHanesi);
    form->addRow(QStringLiteral("Barkod Oluşturma Yöntemi"), cmbYontem);
    QStringList satirlar;
    for (const char* s : kAciklama) satirlar << QString::fromUtf8(s);
    // Taller than the panel: it scrolls.
    auto* aciklama = new QPlainTextEdit(satirlar.join(u'\n'), pnlOlustur);
    aciklama->setObjectName(QStringLiteral("memAciklama"));
    aciklama->setReadOnly(true);
    aciklama->setFrameShape(QFrame::NoFrame);
    // Lets the group box show through, so the read-only note looks like a label and not like an
    // input field.
    aciklama->viewport()->setAutoFillBackground(false);
    auto* dugmeler = new QVBoxLayout;
    PngBitBtn1 = new QToolButton(pnlOlustur);
    PngBitBtn1->setObjectName(QStringLiteral("PngBitBtn1"));
    PngBitBtn1->setText(QStringLiteral("Barkod Oluştur"));
    PngBitBtn2 = new QToolButton(pnlOlustur);
    PngBitBtn2->setObjectName(QStringLiteral("PngBitBtn2"));
    PngBitBtn2->setText(QStringLiteral("Vazgeç"));
    for (QToolButton* b : {PngBitBtn1, PngBitBtn2}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMinimumWidth(110);
        dugmeler->addWidget(b);
    }
    dugmeler->addStretch(1);
    auto* pl = new QHBoxLayout(pnlOlustur);
    pl->addLayout(form);
    pl->addSpacing(20);
    pl->addWidget(aciklama, 1);
    pl->addLayout(dugmeler);

    cxGrid1 = new DataGrid(tsListe);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->groupPanel()->hide();
    GridDef sekil;
    // XSEC is no column of the query; Sorguac adds it as a calculated field before it hands the
    // data set to the grid.
    sekil.columns << kolon("Seçim", "XSEC", 60) << kolon("Stok Kodu", "STOKKOD", 150) << kolon("Stok Adı", "CINSI", 250)
                  << kolon("Birim", "BIRIM", 75) << kolon("Barkod", "STBARKOD", 150);
    cxGrid1->setGridDef(sekil);
    // Keys go to the view while it has the focus, so Space and F3 have to be caught there, in
    // eventFilter.
    cxGrid1->view()->installEventFilter(this);
    auto* ll = new QVBoxLayout(tsListe);
    ll->addLayout(ara);
    ll->addWidget(pnlOlustur);
    ll->addWidget(cxGrid1, 1);

    // "Barkod Ayarları"
    tsAyarlar = new QWidget(this);
    tsAyarlar->setObjectName(QStringLiteral("BarkodAyarlari"));
    ayarlar = new BarkodAyarPaneli(tsAyarlar, QStringLiteral("Not: Düzeltme yaptığınız etiket dizaynlarınızı sürüm "
                                                            "değişimlerinden \netkilenmemesi için farklı isimlerle saklayınız."));
    ayarlar->PngBitBtn3->setText(QStringLiteral("Barkod Yazdır"));
    (new QVBoxLayout(tsAyarlar))->addWidget(ayarlar);

    // The order of adding fixes the page numbers 0 query, 1 list and 2 settings, on which sayfa()
    // and the switches in tbListeClick and tbCikisClick rely.
    Sayfalar = new QStackedWidget(this);
    Sayfalar->addWidget(tsSorgu);
    Sayfalar->addWidget(tsListe);
    Sayfalar->addWidget(tsAyarlar);
    body()->addWidget(Sayfalar, 1);

    connect(PngBitBtn1, &QToolButton::clicked, this, guarded(this, &Tfstok_barkodbas::PngBitBtn1Click));
    connect(PngBitBtn2, &QToolButton::clicked, this, guarded(this, &Tfstok_barkodbas::PngBitBtn2Click));
    // The settings panel owns its two buttons, but their work needs this form's picks and title,
    // so they are wired here.
    connect(ayarlar->PngBitBtn3, &QToolButton::clicked, this, guarded(this, &Tfstok_barkodbas::PngBitBtn3Click));
    connect(ayarlar->PngBitBtn4, &QToolButton::clicked, this, guarded(this, &Tfstok_barkodbas::PngBitBtn4Click));
    connect(aramatext, &QLineEdit::textChanged, this, guarded([this] { aramatextChange(); }));
    connect(btnSonrakiniBul, &QToolButton::clicked, this, guarded(this, &Tfstok_barkodbas::btnSonrakiniBulClick));
    // The clicked index is dropped: the toggle works on the current record of the data set.
    connect(cxGrid1->view(), &QAbstractItemView::doubleClicked, this,
            guarded([this](const QModelIndex&) { cxGrid1DBTableView1DblClick(); }));
}

Tfstok_barkodbas::~Tfstok_barkodbas()
{
    // Members are destroyed before QWidget deletes its child widgets, so without this the grid
    // would outlive m_qry and still point at it.
    cxGrid1->setDataSet(nullptr);
}

// Puts the form into its starting state: query page in front, generation panel hidden and the
// three list buttons off, the same button state to which tbCikisClick returns from the list.
void Tfstok_barkodbas::mastershow()
{
    setListColour(*this);
    u4FormDiziEkle(&Tfstok_barkodbas::staticMetaObject);
    sayfa(0);
    pnlOlustur->hide();
    for (QToolButton* b : {tbSec, tbKaldir, tbBarkodOlustur}) b->setEnabled(false);
    ayarlar->oku();
}

void Tfstok_barkodbas::sayfa(int index)
{
    Sayfalar->setCurrentIndex(index);
}

// The forward step, whose meaning depends on the page in front: from the query it runs the search,
// from the list it goes on to the label settings. On the settings page it does nothing, and the
// button is disabled there anyway.
void Tfstok_barkodbas::tbListeClick()
{
    switch (Sayfalar->currentIndex()) {
    case 0:
        // A new search starts with no picks. The clearing is done here and not in Sorguac, because
        // Sorguac also reloads the list after barcode generation, where the picks should stay.
        m_secim.clear();
        // Runs before the page and captions change, so if the query throws, the form stays on the
        // query page with matching buttons.
        Sorguac();
        sayfa(1);
        tbCikis->setText(QStringLiteral("Geri"));
        tbListe->setText(QStringLiteral("Seçilenleri Yazdır"));
        for (QToolButton* b : {tbSec, tbKaldir, tbBarkodOlustur}) b->setEnabled(true);
        cxGrid1->setFocus();
        break;
    case 1:
        // The return leaves the page, the buttons and an open generation panel as they are.
        if (secilenler().isEmpty()) {
            u4Uyari(QStringLiteral("Stok seçiniz"));
            return;
        }
        sayfa(2);
        for (QToolButton* b : {tbSec, tbKaldir, tbBarkodOlustur, tbListe}) b->setEnabled(false);
        break;
    default: return;
    }
    pnlOlustur->hide();
}

// The backward step: settings to list, list to query, and from the query it closes the form. Each
// step restores the captions and button states that tbListeClick had set for the page it returns
// to. Going back from the settings runs no new search, so list and picks are kept.
void Tfstok_barkodbas::tbCikisClick()
{
    switch (Sayfalar->currentIndex()) {
    case 0: close(); return;
    case 1:
        sayfa(0);
        tbCikis->setText(QStringLiteral("Çıkış"));
        tbListe->setText(QStringLiteral("Liste"));
        for (QToolButton* b : {tbSec, tbKaldir, tbBarkodOlustur}) b->setEnabled(false);
        // On the query page this button starts the search, so it has to be enabled whatever state
        // the list page left it in.
        tbListe->setEnabled(true);
        break;
    default:
        sayfa(1);
        tbCikis->setText(QStringLiteral("Geri"));
        tbListe->setText(QStringLiteral("Seçilenleri Yazdır"));
        for (QToolButton* b : {tbSec, tbKaldir, tbBarkodOlustur, tbListe}) b->setEnabled(true);
        break;
    }
    pnlOlustur->hide();
}

// Builds and opens the list from the query page. The left join gives one row per barcode and also
// keeps cards without one: a card with three barcodes fills three rows, a card with none fills one
// row with an empty STBARKOD. Values typed by the user are bound as parameters and not written
// into the SQL text.
void Tfstok_barkodbas::Sorguac()
{
    QString sql = QStringLiteral("select B.STBARKOD as STBARKOD, S.* from STOK S "
                                 "left join STOKBARKOD B on B.STOKKOD=S.STOKKOD where 1=1");
    Params p;
    const QString k1 = edtStokKodu1->text(), k2 = edtStokKodu2->text();
    if (!k1.trimmed().isEmpty() || !k2.trimmed().isEmpty()) {
        sql += QStringLiteral(" and S.STOKKOD between :STOKKOD1 and :STOKKOD2");
        p.emplace_back(QStringLiteral("STOKKOD1"), k1);
        p.emplace_back(QStringLiteral("STOKKOD2"), k2);
    }
    if (!edtGrupKod->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and S.SGRUP1=:SGRUP1");
        p.emplace_back(QStringLiteral("SGRUP1"), edtGrupKod->text());
    }
    // Case and surrounding blanks do not matter, so " e " works like "E"; other input adds no
    // condition.
    if (edtBarkodsuz->text().trimmed().toUpper() == QLatin1String("E"))
        sql += QStringLiteral(" and not exists (select 1 from STOKBARKOD X where X.STOKKOD=S.STOKKOD)");
    // A fixed order keeps the barcodes of a card together and makes the row number restored below
    // meaningful after a reload.
    sql += QStringLiteral(" order by S.STOKKOD, B.STBARKOD");

    // Taken before the old data set is replaced; 0 means there was no open list and so no position
    // to restore.
    const int satir = m_qry && m_qry->Active() ? m_qry->RecNo() : 0;
    // The assignment below destroys the old data set, so the grid must let go of it first.
    cxGrid1->setDataSet(nullptr);
    m_qry = std::make_unique<BarkodListesi>(&dbDeri().connection(), sql);
    m_qry->Parameters = p;
    m_qry->Open();
    m_qry->Close();
    // The calculated fields and their handler are set up while the data set is closed, so that the
    // second Open already delivers rows with their marks.
    m_qry->addCalcField(QStringLiteral("SEC"), u'V', 1);
    m_qry->addCalcField(QStringLiteral("XSEC"), u'V', 2);
    m_qry->OnCalcFields = [this](DataSet& d) {
        // Builds the same key as anahtar(). A row without a barcode gives the code plus a bare
        // separator, which the picking methods do not store, so such a row shows as not picked.
        const bool on = m_secim.contains(d.FieldByName(QStringLiteral("STOKKOD")).asString() + kAyrac
                                         + d.FieldByName(QStringLiteral("STBARKOD")).asString());
        d.FieldByName(QStringLiteral("SEC")).setValue(on ? QStringLiteral("E") : QStringLiteral("H"));
        d.FieldByName(QStringLiteral("XSEC")).setValue(on ? QStringLiteral("☑") : QStringLiteral("☐"));
    };
    m_qry->Open();
    m_qry->First();
    // Returns to the earlier row, cut to the new length: from row 40 in a list that now has 25
    // rows it goes to row 25. Row 1 needs no move, as First() is already there.
    if (satir > 1 && m_qry->RecordCount() >= 2) m_qry->setRecNo(std::min(satir, m_qry->RecordCount()));
    // The grid is attached last, once the calculated fields exist and the row is set.
    cxGrid1->setDataSet(m_qry.get());
}

// The pick key of a zero-based row: stock code, separator, barcode. An empty result means the row
// has no barcode and cannot be picked. m_qry must be open; the callers check that first.
QString Tfstok_barkodbas::anahtar(int row) const
{
    const QString kod = m_qry->rowValue(row, m_qry->FieldByName(QStringLiteral("STOKKOD"))).toString();
    const QString barkod = m_qry->rowValue(row, m_qry->FieldByName(QStringLiteral("STBARKOD"))).toString();
    return barkod.isEmpty() ? QString() : kod + kAyrac + barkod;
}

bool Tfstok_barkodbas::secili(const QString& stokKod, const QString& barkod) const
{
    return m_secim.contains(stokKod + kAyrac + barkod);
}

// Walks the loaded rows and not the pick set, so the result follows the order of the list, by
// stock code and then barcode. Without an open list it is empty.
QList<BarkodSecimi> Tfstok_barkodbas::secilenler() const
{
    QList<BarkodSecimi> out;
    if (!m_qry || !m_qry->Active()) return out;
    // Only what the list shows now: a barcode gone since a pick is not printed.
    for (int r = 0; r < m_qry->RecordCount(); ++r) {
        const QString k = anahtar(r);
        if (k.isEmpty() || !m_secim.contains(k)) continue;
        // Splits at the first separator, which undoes the joining in anahtar().
        const qsizetype at = k.indexOf(kAyrac);
        out << BarkodSecimi{k.left(at), k.mid(at + 1)};
    }
    return out;
}

// Flips the pick of the current record, for a double click in the grid and for Space. A row
// without a barcode is refused with a message, since there is nothing to print for it.
void Tfstok_barkodbas::TmpSec()
{
    if (!m_qry || !m_qry->Active() || m_qry->IsEmpty()) return;
    // RecNo counts from 1, while rowValue and secimDegisti take rows from 0.
    const int row = m_qry->RecNo() - 1;
    const QString k = anahtar(row);
    if (k.isEmpty()) {
        u4Uyari(QStringLiteral("Barkod tanımlı değil"));
        return;
    }
    // remove() returns false when the key was not there, so a single lookup decides between taking
    // the pick away and adding it.
    if (!m_secim.remove(k)) m_secim.insert(k);
    m_qry->secimDegisti(row);
}

void Tfstok_barkodbas::cxGrid1DBTableView1DblClick()
{
    TmpSec();
}

// Replaces the picks with every loaded row that has both a stock code and a barcode. Rows without
// a barcode are passed over silently here, unlike the message in TmpSec, and the grid is told once
// at the end instead of once per row.
void Tfstok_barkodbas::tbSecClick()
{
    if (!m_qry || !m_qry->Active()) return;
    m_secim.clear();
    // A key that starts with the separator belongs to a row with an empty stock code.
    for (int r = 0; r < m_qry->RecordCount(); ++r)
        if (const QString k = anahtar(r); !k.isEmpty() && !k.startsWith(kAyrac)) m_secim.insert(k);
    m_qry->secimDegisti(-1);
}

// The pick set is emptied even without an open list; the announcement needs a data set, hence the
// check.
void Tfstok_barkodbas::tbKaldirClick()
{
    m_secim.clear();
    if (m_qry && m_qry->Active()) m_qry->secimDegisti(-1);
}

// Searches while the user types. The last argument is all that differs from btnSonrakiniBulClick,
// which passes true to go on to the next match. An emptied box starts no search.
void Tfstok_barkodbas::aramatextChange()
{
    if (!aramatext->text().isEmpty()) u4GridAra(*cxGrid1, aramatext->text(), QString(), true, false);
}

void Tfstok_barkodbas::btnSonrakiniBulClick()
{
    if (!aramatext->text().isEmpty()) u4GridAra(*cxGrid1, aramatext->text(), QString(), true, true);
}

void Tfstok_barkodbas::tbBarkodOlusturClick()
{
    pnlOlustur->show();
}

void Tfstok_barkodbas::PngBitBtn2Click()
{
    pnlOlustur->hide();
}

// Collects the panel's fields unchecked, so whatever the user typed, blanks included, reaches
// barkodOlustur.
BarkodParametreleri Tfstok_barkodbas::parametreler() const
{
    BarkodParametreleri p;
    p.BaslangicNo = edtBaslangicNo->text();
    p.ArtisMiktari = edtArtisMiktari->text();
    p.BasamakSayisi = edtBasamakSayisi->text();
    p.BasinaEkle = edtBasinaEkle->text();
    p.SonunaEkle = edtSonunaEkle->text();
    p.KontrolHanesi = chkKontrolHanesi->isChecked();
    p.SilerekAktar = cmbYontem->currentIndex() == 1;
    return p;
}

// Generates barcodes for the whole loaded list and not just for the picked rows, after the user
// has answered yes. Any other answer leaves the panel open with its values.
void Tfstok_barkodbas::PngBitBtn1Click()
{
    if (u4Mesaj(QStringLiteral("Barkod oluşturulacak, devam?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    QList<BarkodListeSatiri> liste;
    if (m_qry && m_qry->Active()) {
        // These references point into the current data set; they are used up before Sorguac
        // replaces it.
        const Field& kod = m_qry->FieldByName(QStringLiteral("STOKKOD"));
        const Field& birim = m_qry->FieldByName(QStringLiteral("BIRIM"));
        const Field& barkod = m_qry->FieldByName(QStringLiteral("STBARKOD"));
        // One entry per list row, so a card with several barcodes is handed over several times,
        // each time with another barcode.
        for (int r = 0; r < m_qry->RecordCount(); ++r)
            liste << BarkodListeSatiri{m_qry->rowValue(r, kod).toString(), m_qry->rowValue(r, birim).toString(),
                                       m_qry->rowValue(r, barkod).toString()};
    }
    const int olusan = barkodOlustur(dbDeri().connection(), liste, parametreler());
    // Reloads so that the new barcodes appear and can be picked. Earlier picks are kept, but one
    // whose barcode was deleted by the second method no longer matches a row and drops out in
    // secilenler().
    Sorguac();
    u4Uyari(QString::number(olusan) + QStringLiteral(" adet barkod oluşturuldu"));
    pnlOlustur->hide();
}

// Prints labels for the current picks. The label rows are built in a local data set from the picks
// and the copy count, then passed on with the panel's settings; the picks stay, so the same labels
// can be printed again.
void Tfstok_barkodbas::PngBitBtn3Click()
{
    Database& db = dbDeri().connection();
    DataSet etiketler;
    barkodEtiketVerisi(db, secilenler(), kopyaAdedi(ayarlar->edtKopyaAdedi->text()), etiketler);
    barkodEtiketYazdir(db, ayarlar->ayarlar(), etiketler, this, windowTitle());
}

void Tfstok_barkodbas::PngBitBtn4Click()
{
    ayarlar->dizaynAc();
}

// Serves F3 when the focus is outside the grid, for instance in the search box. The handler goes
// through guarded() like the button clicks do.
void Tfstok_barkodbas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        guarded(this, &Tfstok_barkodbas::btnSonrakiniBulClick)();
        return;
    }
    ReportForm::keyPressEvent(e);
}

// Takes Space and F3 from the grid before the view can use them itself. Returning true ends the
// event, so F3 does not travel on to keyPressEvent and search a second time. Keys with a modifier
// pass through untouched.
bool Tfstok_barkodbas::eventFilter(QObject* o, QEvent* e)
{
    if (o == cxGrid1->view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier) {
            guarded(this, &Tfstok_barkodbas::TmpSec)();
            return true;
        }
        if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
            guarded(this, &Tfstok_barkodbas::btnSonrakiniBulClick)();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Creates the form and shows it inside the main window when there is one, otherwise as a window of
// its own. mastershow comes first, so the form never appears with the generation panel open or the
// list buttons enabled.
Tfstok_barkodbas* stok_barkodbasAc()
{
    auto* f = new Tfstok_barkodbas;
    f->mastershow();
    if (fmenu) {
        fmenu->addMdiChild(f)->resize(900, 640);
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
