/*
 * Shows the history rows of a table read-only, with their detail lines under the entry page.
 * LogViewMAc opens the form with the caller's tables, screen and filter; MasterShow then fits
 * pages, buttons and menu to them, and EkAlanlariYap adds the fields the live screens expect but
 * the history table lacks. Each time the entry page is shown, TabSheet1Show loads the detail lines
 * and decides whether the revision actions are offered. These exist for quotation history only and
 * either swap the revision with the current quotation or copy it into a new one.
 */
#include "framework/logview.h"

#include "framework/datasetmodel.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/openform.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/dict/screendesign.h"
#include "core/dmderi.h"
#include "core/u4genel.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/u4belgeaktar.h"
#include "core/u4teklifpaket.h"
#include "core/u4teklifrevizyon.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// A form on this table gets two extra pages, a narrower detail query and the revision entries of
// the menu.
const QString kTeklifLog = QStringLiteral("TEKLIF_LOG");

} // namespace

TfLogViewM::TfLogViewM(QWidget* parent)
    : TfBaseFormDBM(parent)
{
    setObjectName(QStringLiteral("fLogViewM"));
    // The entry pages over the detail grid, split.
    auto* entry = static_cast<QVBoxLayout*>(TabSheet1->layout());
    Splitter1 = new QSplitter(Qt::Vertical, TabSheet1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // The panel leaves the page's layout before the splitter takes it over; the splitter then
    // fills the place in that layout.
    entry->removeWidget(pnlArzGirisZemin);
    Splitter1->addWidget(pnlArzGirisZemin);
    pnlDetay = new QWidget;
    pnlDetay->setObjectName(QStringLiteral("pnlDetay"));
    auto* dl = new QVBoxLayout(pnlDetay);
    dl->setContentsMargins(0, 0, 0, 0);
    DBGridH = new DataGrid(pnlDetay);
    DBGridH->setObjectName(QStringLiteral("DBGridH"));
    DBGridH->setEditable(false);
    dl->addWidget(DBGridH);
    Splitter1->addWidget(pnlDetay);
    entry->addWidget(Splitter1);

    // "Geçmiş Bilgisi": who, when, what and the note of the history row.
    TabGecmis = new QWidget;
    TabGecmis->setObjectName(QStringLiteral("TabGecmis"));
    auto* g = new QGridLayout(TabGecmis);
    // The menu button sits at the page's top right: the edits end left of it.
    QMargins m = g->contentsMargins();
    // With a margin of 9 and a button 30 wide the right margin becomes 43.
    m.setRight(m.right() + btnDropDown->width() + 4);
    g->setContentsMargins(m);
    const std::pair<const char*, const char*> rows[] = {
        {"Log Ref.No", "LOGREFNO"}, {"İşlemi Yapan", "LOGUSER"}, {"İşlem Tarihi", "LOGTARIH"}, {"İşlem Tipi", "LOGTIP"}};
    int r = 0;
    for (const auto& [caption, field] : rows) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), TabGecmis), r, 0);
        auto* e = new DBEdit(TabGecmis);
        // MasterShow finds these edits by the "edt_" prefix to colour them, so the memo below
        // carries it too.
        e->setObjectName(QStringLiteral("edt_") + QString::fromLatin1(field));
        e->setDataSource(&dSource);
        e->setDataField(QString::fromLatin1(field));
        e->setReadOnly(true);
        g->addWidget(e, r++, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Log Açıklama"), TabGecmis), r, 0, Qt::AlignTop);
    auto* memo = new DBMemo(TabGecmis);
    memo->setObjectName(QStringLiteral("edt_LOGACIK"));
    memo->setDataSource(&dSource);
    memo->setDataField(QStringLiteral("LOGACIK"));
    memo->setReadOnly(true);
    g->addWidget(memo, r, 1);
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    // For a quotation MasterShow later inserts two pages at 1 and 2, which moves this one to 3.
    PageGiris->insertTab(1, TabGecmis, QStringLiteral("Geçmiş Bilgisi"));
}

TfLogViewM::~TfLogViewM() = default;

void TfLogViewM::AnahtarAlanlariAyarla()
{
    AnahtarAlanlar = QStringList{QStringLiteral("LOGREFNO")};
}

void TfLogViewM::MasterShow()
{
    // Worked out again from the table name, so a name made only of spaces counts as no detail.
    DetayVar = !DetayDosyaAdi.trimmed().isEmpty();
    Splitter1->setVisible(true);
    pnlDetay->setVisible(DetayVar);
    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), QStringLiteral("Genel"));
    TfBaseFormDBM::MasterShow();
    // Hidden after the base call, so that nothing it does to their visibility outlasts this.
    for (QToolButton* b : {btnyeni, btniptal, btnedit, btnpost, btncancel}) b->setVisible(false);
    const QColor ro = colorOfRef(session().SaltOkunurRenk);
    for (QWidget* w : TabGecmis->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^edt_"))))
        w->setStyleSheet(QStringLiteral("background-color:%1").arg(ro.name()));
    if (DosyaAdi.compare(kTeklifLog, Qt::CaseInsensitive) != 0) removeMissingLabels();
    if (DosyaAdi.compare(kTeklifLog, Qt::CaseInsensitive) == 0) {
        // The discounts and the shipping of the quotation, on their own screens.
        TabIndirim = new QWidget;
        TabIndirim->setObjectName(QStringLiteral("TabIndirim"));
        TabSevkiyat = new QWidget;
        TabSevkiyat->setObjectName(QStringLiteral("TabSevkiyat"));
        PageGiris->insertTab(1, TabIndirim, QStringLiteral("İndirimler"));
        PageGiris->insertTab(2, TabSevkiyat, QStringLiteral("Sevkiyat"));
        // u4EkranYap needs both as arguments; their contents are not used here.
        QString ekle, zorunlu;
        u4EkranYap(this, QStringLiteral("0156"), &dSource, TabIndirim, ekle, zorunlu, false);
        u4EkranYap(this, QStringLiteral("0158"), &dSource, TabSevkiyat, ekle, zorunlu, false);
    }
    PageGiris->tabBar()->setVisible(PageGiris->count() > 1);
    mYerDegistir = ppMenu->addAction(QStringLiteral("Mevcut Teklifle Yer Değiştir"));
    mKopyala = ppMenu->addAction(QStringLiteral("Kopyasını Oluştur"));
    // Both entries start hidden; TabSheet1Show reveals them when the record shown is a revision.
    mYerDegistir->setVisible(false);
    mKopyala->setVisible(false);
    connect(mYerDegistir, &QAction::triggered, this, guarded([this] { mYerDegistirClick(); }));
    connect(mKopyala, &QAction::triggered, this, guarded([this] { RevizyonKopyala(true); }));
    if (DetayVar) {
        GridDef shape;
        QString baslik, alanlar;
        QString kod = DetayDosyaAdi;
        // The layout code is the detail table's name without "_LOG": ABC_LOG reads layout "L_ABC".
        kod.replace(QStringLiteral("_LOG"), QString(), Qt::CaseInsensitive);
        u4ListeSahaYapBag(&shape, QStringLiteral("L_") + kod, baslik, alanlar, *Baglanti);
        DBGridH->setGridDef(shape);
        // The entry pages as high as their lowest control, plus 50.
        int bottom = 0;
        for (QWidget* w : GirisPaneli->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            bottom = std::max(bottom, w->y());
        // With the lowest control at 300 in a form 700 high the parts get 350 and 350. At 500 in a
        // form 600 high the grid would get 50 and is raised to 100.
        Splitter1->setSizes({bottom + 50, std::max(100, height() - bottom - 50)});
    }
}

// The order matters: both steps skip names that already exist, so the looked-up fields must come
// first or blank ones would take their place.
void TfLogViewM::EkAlanlariYap()
{
    lookupFields();
    blankScreenFields();
}

// The screens are the live form's: a control whose field the history row lacks (a name the
// live form looks up) shows blank here.
void TfLogViewM::blankScreenFields()
{
    QStringList screens{EkranKodu};
    // The same two screens that MasterShow builds for a quotation.
    if (DosyaAdi.compare(kTeklifLog, Qt::CaseInsensitive) == 0) screens << QStringLiteral("0156") << QStringLiteral("0158");
    for (const QString& code : screens) {
        if (code.trimmed().isEmpty()) continue;
        for (const ScreenItem& item : readScreenDesign(dbDeri().connection(), code, false).items) {
            const QString field = item.field.trimmed();
            if (item.kind == QLatin1String("LABEL") || item.kind == QLatin1String("BUTTON") || field.isEmpty()
                || dSet.FindField(field))
                continue;
            // No calculation fills these fields, since OnCalcFields writes only the targets in
            // m_lookups. They exist so that the controls have something to bind to.
            dSet.addCalcField(field, u'V', 255).DisplayLabel = item.caption.isEmpty() ? field : item.caption;
        }
    }
}

void TfLogViewM::lookupFields()
{
    // Upper case, so the comparisons below do not depend on how the caller wrote the table name.
    const QString t = DosyaAdi.toUpper();
    // Notes one lookup and adds its calculated field. In the lookup table, the row whose key
    // column equals this record's source field supplies the result column.
    auto add = [this](const char* field, const char* caption, int width, const char* table, const char* result,
                      const char* key, const char* source, const char* where = "") {
        // A column the history table has itself wins over the lookup.
        if (dSet.FindField(QString::fromLatin1(field))) return;
        m_lookups.push_back({QString::fromLatin1(field), QString::fromLatin1(table), QString::fromLatin1(result),
                             QString::fromLatin1(key), QString::fromLatin1(source), QString::fromLatin1(where)});
        // The width also picks the type: 150 gives F, as for VISKONTOGUN, and any other width
        // gives V. A text lookup must therefore not be 150 wide.
        Field& f = dSet.addCalcField(QString::fromLatin1(field), width == 150 ? QChar(u'F') : QChar(u'V'), width);
        f.DisplayLabel = QString::fromUtf8(caption);
    };
    if (t == QLatin1String("CARIHAR_LOG")) {
        add("FIRMA", "Firma", 100, "KART", "FIRMA", "KODU", "KODU");
        // Reads the same table and column as FIRMA, but by the code in KHKODU.
        add("KHFIRMA", "Kar.H.Firma", 50, "KART", "FIRMA", "KODU", "KHKODU");
    }
    if (t == QLatin1String("CARIHAR_LOG") || t == QLatin1String("BANKAH_LOG"))
        add("PRJKOD", "Proje Adı", 100, "TEKPROJE", "PRJKOD", "PRJNO", "PRJNO");
    if (t == kTeklifLog) {
        add("HADSOYAD", "Hazırlayan Adı Soyadı", 30, "PERS", "ADSOYAD", "PKODU", "HAZIRLAYAN");
        add("FIRMA", "Firma", 100, "KART", "FIRMA", "KODU", "KODU");
        // This lookup and the next read the same table OKOD by code; the extra condition keeps
        // each to its own list.
        add("TESLIMYERADI", "Teslim Yer Adı", 255, "OKOD", "ACIKLAMA", "OKOD", "TESLIMYER", "FALAN='TESLIMYER'");
        add("SEVKSEKLIADI", "Teslimat Şekli Adı", 255, "OKOD", "ACIKLAMA", "OKOD", "SEVKSEKLI", "FALAN='SEVKSEKLI'");
        add("VISKONTOGUN", "Vade Gün", 150, "KARTISKV", "VADEGUN", "VISKONTO", "VISKONTO");
    }
    if (m_lookups.empty()) return;
    // Each reads its own row, by the record's code.
    dSet.OnCalcFields = [this](DataSet& d) {
        Database& db = *Baglanti;
        for (const Lookup& l : m_lookups) {
            Field* target = d.FindField(l.field);
            Field* src = d.FindField(l.source);
            // A lookup is passed over when the data set lacks its target or its source field.
            if (!target || !src) continue;
            // For KHFIRMA this reads, identifier quoting aside, "select FIRMA from KART where
            // KODU=:K", with K bound to KHKODU. Names cannot be bound as parameters, so they go
            // through the dialect's quoting.
            QString sql = QStringLiteral("select %1 from %2 where %3=:K")
                              .arg(db.dialect().quoteIdent(l.result), db.dialect().quoteIdent(l.table),
                                   db.dialect().quoteIdent(l.key));
            if (!l.where.isEmpty()) sql += QStringLiteral(" and ") + l.where;
            // An empty source gives an empty result without a query. Otherwise each lookup costs
            // one query every time the record is calculated, which counts when lookups are added.
            target->setValue(src->isNull() ? QVariant() : db.scalar(sql, {{QStringLiteral("K"), src->value()}}));
        }
    };
}

void TfLogViewM::removeMissingLabels()
{
    const ScreenDesign design = readScreenDesign(dbDeri().connection(), EkranKodu, false);
    // Labels are found by object name: the panel's name, "_N_" and the item's code.
    const QString prefix = GirisPaneli->objectName() + QStringLiteral("_N_");
    for (const ScreenItem& item : design.items) {
        if (item.kind != QLatin1String("LABEL") || item.field.trimmed().isEmpty()) continue;
        // Counts the dictionary rows for this table and field; a label stays when there is at
        // least one.
        const int n = dbDeri().connection()
                          .scalar(QStringLiteral("select count(*) from YSAHA where DOSYA=:D and SADI=:S"),
                                  {{QStringLiteral("D"), DosyaAdi.toUpper()}, {QStringLiteral("S"), item.field.trimmed()}})
                          .toInt();
        if (n > 0) continue;
        // Only direct children of the panel are searched, and an item without such a label is
        // passed over.
        if (auto* l = GirisPaneli->findChild<QLabel*>(prefix + item.code, Qt::FindDirectChildrenOnly)) delete l;
    }
}

// Gate for the revision actions. The tests run from left to right, so LOGTIP is read only from an
// open quotation history that has a record.
bool TfLogViewM::RevizyonSatiri() const
{
    return DosyaAdi.compare(kTeklifLog, Qt::CaseInsensitive) == 0 && dSet.Active() && !dSet.IsEmpty()
           && dSet.FieldByName(QStringLiteral("LOGTIP")).asString() == QLatin1String("R");
}

void TfLogViewM::TabSheet1Show()
{
    // Lets dSetBeforeEdit pass while the base class loads the record. The guard object clears it
    // on every way out, exceptions included, so editing does not stay open.
    KayitGosteriliyor = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{KayitGosteriliyor};
    PageGiris->setCurrentWidget(TabGiris1);
    TfBaseFormDBM::TabSheet1Show();
    // Follows the base call, because the detail query takes LOGREFNO from the current record.
    if (DetayVar) DetayYukle();
    // An edit or insert state left by the loading is dropped, so the page ends up browsing.
    if (dSet.State() == DataSetState::Edit || dSet.State() == DataSetState::Insert) dSet.Cancel();
    const bool rev = RevizyonSatiri();
    mYerDegistir->setVisible(rev);
    mKopyala->setVisible(rev);
}

void TfLogViewM::DetayYukle()
{
    // The grid lets go of the old data set first, since the assignment to dSetH below destroys it.
    DBGridH->setDataSet(nullptr);
    QString sql = QStringLiteral("select * from ") + Baglanti->dialect().quoteIdent(DetayDosyaAdi.toUpper())
                  + QStringLiteral(" where LOGREFNOUST=:LOGREFNO");
    // The component lines of product packages stay out.
    if (DosyaAdi.compare(kTeklifLog, Qt::CaseInsensitive) == 0) sql += QStringLiteral("\nAND COALESCE(REFNOK,0)=0");
    dSetH = std::make_unique<QueryDataSet>(Baglanti, sql);
    // Detail rows point to their history row through LOGREFNOUST; the current record's number is
    // bound here.
    dSetH->Parameters = {{QStringLiteral("LOGREFNO"), dSet.FieldByName(QStringLiteral("LOGREFNO")).value()}};
    dSetH->Open();
    DBGridH->setDataSet(dSetH.get());
}

void TfLogViewM::mYerDegistirClick()
{
    if (!RevizyonSatiri()) return;
    // Only the quotation form that opened the revisions takes one back.
    auto* teklif = dynamic_cast<TeklifRevizyonFormu*>(CagiranForm.data());
    if (CagiranForm && !teklif) return; // a closed form is reported by the swap
    // The viewer closes only when the swap reports success; otherwise it stays on the revision.
    if (teklifRevizyonYerDegistir(*Baglanti, teklif, dSet.FieldByName(QStringLiteral("LOGREFNO")).asFloat())) close();
}

void TfLogViewM::RevizyonKopyala(bool Sor)
{
    if (!RevizyonSatiri()) return;
    // The copy is a new quotation of the revision's kind: it needs that kind's insert right.
    if (!teklifYetkisi(dSet.FieldByName(QStringLiteral("FISTURU")).asString(), QStringLiteral("INS"))) return;
    // The question is asked only when Sor is true, as the menu entry does; any answer but yes ends
    // here.
    if (Sor && u4Mesaj(QStringLiteral("Kopyasını oluşturmak istediğinize emin misiniz?"), QString(), 1) != mrYes) return;
    const double fisNo = u4BelgeAktar(3, dSet.FieldByName(QStringLiteral("LOGREFNO")).asFloat());
    u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
    // Only a positive number is taken as a new quotation to open.
    if (fisNo <= 0) return;
    // Format 'f' with no decimals writes 1234567 as "1234567"; the default format would give
    // "1.23457e+06", which is no usable key.
    const QString where = QStringLiteral("FISNO=") + QString::number(fisNo, 'f', 0);
    // The kind is read from the new quotation itself and passed to the form that opens it.
    const QString tur = u4DegerOku(QStringLiteral("TEKLIF"), QStringLiteral("FISTURU"), where);
    openDeclaredForm(QStringLiteral("Tfteklif"), oneRecord(QStringLiteral("FISNO"), fisNo, {.owner = this, .tur = tur}));
}

void TfLogViewM::dSetBeforeEdit()
{
    // History is not edited: only the viewer's own loading may open the record, and takes no lock.
    if (!KayitGosteriliyor) Abort();
}

TfLogViewM* LogViewMAc(const QString& Baslik, const QString& Tablo, const QString& DetayTablo,
                       const QString& EkranKodu, const QString& SabitFiltre, QWidget* CagiranForm)
{
    // The history table is the caller's: a declaration made for this call.
    auto* f = openForm<TfLogViewM>({.table = Tablo, .screen = EkranKodu, .caption = Baslik},
                                   {.sorgu = true, .filtre = SabitFiltre}, [&](TfLogViewM& v) {
        v.DetayDosyaAdi = DetayTablo;
        v.DetayVar = !DetayTablo.trimmed().isEmpty();
        v.CagiranForm = CagiranForm;
    });
    if (!f) return nullptr;
    f->setWindowTitle(Baslik);
    return f;
}

void installLogView()
{
    formSeams().LogViewMAc = [](const QString& Caption, const QString& Table, const QString& DetailTable,
                                QWidget* Owner, const QString& Where, const QString& EkranKodu) {
        // The order of arguments differs: the seam has the filter before the screen code,
        // LogViewMAc the other way round. Both are strings, so the compiler would not notice a
        // mix-up.
        LogViewMAc(Caption, Table, DetailTable, EkranKodu, Where, Owner);
    };
}

} // namespace vx
