/*
 * Runs the entry form for price-update lists, each a header record in `dSet` with its lines in the
 * in-memory table `lines`. A new list needs a filter and a permission left by `masraf_kar_ekle`,
 * which `dSetNewRecord` uses to number the record and fill the lines from the stock cards. Typed
 * factors and workbook imports change the lines in memory, and posting the header writes them to
 * FGUNCELLEH. Applying passes the lines to `applyPriceList` and then reloads record, list and
 * lines. `m_linesChanged` carries unsaved line changes between these steps, and UYGULANDI at "E"
 * blocks editing, importing, deleting and applying again.
 */
#include "stock/fiyatguncelleme.h"

#include "core/dataset/field.h"
#include "core/db/query.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4popup.h"
#include "reporting/exceldosyasec.h"
#include "reporting/workbookreader.h"
#include "stock/fguncelle_masraf_kar_gir.h"
#include "stock/fiyatguncellemeyardim.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace vx {

namespace {
// Shown wherever an applied list refuses a change: on editing, on importing and on applying it
// again.
const QString kDuzeltmeYapilamaz = QStringLiteral("Düzeltme işlemi yapılamaz.");
const QString kSilmeYapilamaz = QStringLiteral("Silme işlemi yapılamaz.");
} // namespace

const FormDeclaration& Tffiyatguncelleme::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tffiyatguncelleme"),
                                   .table = QStringLiteral("FGUNCELLEM"),
                                   .module = QStringLiteral("M_STOK_FIYATGUNCELLE"),
                                   .screen = QStringLiteral("1385"),
                                   .caption = QStringLiteral("Fiyat güncelleme"),
                                   .menuCodes = {QStringLiteral("3206")}};
    return d;
}

Tffiyatguncelleme::Tffiyatguncelleme(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
    resize(900, 600);
    // The header's screen on top, the lines below it.
    pnlArzGirisZemin->setFixedHeight(140);
    cxGrid1 = new DataGrid(TabSheet1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    if (auto* l = qobject_cast<QVBoxLayout*>(TabSheet1->layout())) l->addWidget(cxGrid1, 1);
    dSet.AfterEdit = [this](DataSet&) { dSetAfterEdit(); };
    lines.AfterPost = [this](DataSet&) { m_linesChanged = true; };
}

// At "E" the sale prices arrive finished from the workbook: the factor columns are locked and
// hidden, `satfiyathesapla` returns at once, and lines are loaded without computing. With another
// value the sale prices come from the factors.
bool Tffiyatguncelleme::satisFiyatiExcelden() const
{
    return u4ParamOku(QStringLiteral("SATISFIYATI")) == QLatin1String("E");
}

// Judges by the record as loaded, so it can lag behind the table; `deleteQuestions` therefore also
// asks the database.
bool Tffiyatguncelleme::uygulandi() const
{
    return dSet.Active() && dSet.FieldByName(QStringLiteral("UYGULANDI")).asString() == QLatin1String("E");
}

void Tffiyatguncelleme::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    Database& db = *Baglanti;
    // List numbers are whole numbers kept in a float column.
    for (DataSet* d : {static_cast<DataSet*>(&dSet), qry})
        if (Field* f = d ? d->FindField(QStringLiteral("REFNO")) : nullptr) f->DisplayFormat = QStringLiteral("0");
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("REFNO")))) e->setDecimals(0);
    // The fields are built once only. The OnChange handlers sit on the field objects, so they can
    // be attached only after the fields exist.
    if (lines.fieldCount() == 0) {
        u4AlanlariYapBag(QStringLiteral("FGUNCELLEH"), lines, db);
        lines.FieldByName(QStringLiteral("MONTAJ")).OnChange = [this](Field&) { MONTAJChange(); };
        lines.FieldByName(QStringLiteral("MASRAF")).OnChange = [this](Field&) { MASRAFChange(); };
        lines.FieldByName(QStringLiteral("KAR")).OnChange = [this](Field&) { KARChange(); };
    }
    if (!lines.Active()) lines.Open();

    QString baslik, alanlar;
    GridDef satirlar;
    u4cxListeSahaYapBag(&satirlar, nullptr, QStringLiteral("L_FGUNCELLEH"), baslik, alanlar, db);
    cxGrid1->setGridDef(satirlar);
    GridDef liste;
    u4ListeSahaYapBag(&liste, QStringLiteral("L_LGUNCELLEM"), baslik, alanlar, db);
    // Without columns in the definition the list grid keeps the ones it has.
    if (!liste.columns.isEmpty()) DBGrid1->setGridDef(liste);
    cxGrid1->setDataSet(&lines);

    // The screen may lack this label, so its users test the pointer first.
    lblSonraki = u4EtiketBul(GirisPaneli, QStringLiteral("XXX"));
    if (lblSonraki) lblSonraki->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ppIslemler = addOperationsMenu("ppIslemler", sbIslemler);
    Excelmport1 = addOperation(ppIslemler, "Excel'den Fiyat Aktar", QKeySequence(), [this] { Excelmport1Click(); });
    Excelmport1->setObjectName(QStringLiteral("Excelmport1"));
    StoklaraUygula1 = addOperation(ppIslemler, "Stoklara Uygula", QKeySequence(), [this] { StoklaraUygula1Click(); });
    StoklaraUygula1->setObjectName(QStringLiteral("StoklaraUygula1"));
    Yardm1 = addOperation(ppIslemler, "Yardım", QKeySequence(), [this] { Yardm1Click(); });
    Yardm1->setObjectName(QStringLiteral("Yardm1"));
    // Must follow `setGridDef` and the building of the fields, because it looks up grid columns
    // and fields by name.
    applyColumnRules();
    // Called by hand so that the line grid starts with the editability of the current state
    // instead of waiting for the next change.
    dSourceStateChange();
}

void Tffiyatguncelleme::applyColumnRules()
{
    const bool excel = satisFiyatiExcelden();
    // Locks every field first, then opens only the three inputs, and those only while prices are
    // computed. HAMSAT thus stays visible but locked in that mode.
    for (int i = 0; i < lines.fieldCount(); ++i) lines.field(i).ReadOnly = true;
    for (const char* f : {"MONTAJ", "MASRAF", "KAR"}) lines.FieldByName(QLatin1String(f)).ReadOnly = excel;
    for (const char* f : {"MONTAJ", "MASRAF", "KAR", "HAMSAT"}) {
        const int c = cxGrid1->columnOf(QLatin1String(f));
        if (c >= 0) cxGrid1->view()->setColumnHidden(c, excel);
    }
}

// Recomputes the current line with the same `priceLinePrices` used on loading, so typed, imported
// and loaded lines follow one rule. With two decimals, ESKIALIS 10, no YENIALIS, MASRAF 1.1, KAR
// 1.2 and MONTAJ 0.5 give HAMSAT 13.20, and the sum 13.70 rises to SATFIYAT 15.
void Tffiyatguncelleme::satfiyathesapla()
{
    if (satisFiyatiExcelden() || !lines.Active() || lines.IsEmpty()) return;
    const auto value = [this](const char* f) { return lines.FieldByName(QLatin1String(f)).asFloat(); };
    const PriceLinePrices p = priceLinePrices(value("YENIALIS"), value("ESKIALIS"), value("MASRAF"), value("KAR"),
                                              value("MONTAJ"), session().TutarOndalik);
    // The import calls this with the line already in edit, hence the test. The line is not posted
    // here; that is left to whoever is editing it.
    if (lines.State() == DataSetState::Browse) lines.Edit();
    // Computed columns are read-only to the user.
    const auto quiet = lines.suspendEvents();
    lines.FieldByName(QStringLiteral("HAMSAT")).setValue(p.hamsat);
    lines.FieldByName(QStringLiteral("SATFIYAT")).setValue(p.satfiyat);
}

void Tffiyatguncelleme::MONTAJChange()
{
    satfiyathesapla();
}

void Tffiyatguncelleme::MASRAFChange()
{
    satfiyathesapla();
}

void Tffiyatguncelleme::KARChange()
{
    satfiyathesapla();
}

void Tffiyatguncelleme::griddoldur()
{
    sonrakiuygulamagoster();
    // Without a record the lines are read for REFNO 0. The refill discards line changes held in
    // memory, which is why the changed flag can be cleared afterwards.
    const double refno = dSet.Active() && !dSet.IsEmpty() ? dSet.FieldByName(QStringLiteral("REFNO")).asFloat() : 0;
    readPriceListLines(*Baglanti, refno, lines, !satisFiyatiExcelden());
    m_linesChanged = false;
}

void Tffiyatguncelleme::sonrakiuygulamagoster()
{
    if (!lblSonraki) return;
    QString text = QStringLiteral("---");
    if (dSet.Active() && !dSet.IsEmpty()) {
        // "Next" follows TARIH, then REFNO: with equal dates, list 8 comes after list 7. The date
        // is bound under two names because it occurs twice in the condition, and only the first
        // row is read.
        Query q(*Baglanti, QStringLiteral("select TARIH from FGUNCELLEM where UYGULANDI='E' and "
                                          "(TARIH>:TARIH or (TARIH=:TARIH2 and REFNO>:REFNO)) order by TARIH, REFNO"));
        const QVariant tarih = dSet.FieldByName(QStringLiteral("TARIH")).value();
        q.bind(QStringLiteral("TARIH"), tarih);
        q.bind(QStringLiteral("TARIH2"), tarih);
        q.bind(QStringLiteral("REFNO"), dSet.FieldByName(QStringLiteral("REFNO")).value());
        q.exec();
        if (q.next()) {
            const QDateTime d = q.value(0).toDateTime();
            // 30.12.1899 is day zero of OLE dates, so a value up to that day counts as no date and
            // the label keeps "---".
            if (d.isValid() && d.date() > QDate(1899, 12, 30)) text = QLocale(QLocale::Turkish).toString(d, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
    }
    lblSonraki->setText(text);
}

// Must run before the new record is made: it leaves the filter and the permission that
// `dSetNewRecord` checks. `yenikayitekle` alone sets the filter without granting anything.
void Tffiyatguncelleme::masraf_kar_ekle(const PriceListFilter& filtre, bool yeniKayit)
{
    yenikayitekle(filtre);
    m_yeniKayitIzni = yeniKayit;
}

void Tffiyatguncelleme::yenikayitekle(const PriceListFilter& filtre)
{
    Filtre = filtre;
}

void Tffiyatguncelleme::btnyeniClick()
{
    if (!fguncelle_masraf_kar_girAc(QStringLiteral("YENIKAYIT"), this)) return;
    m_yeniBasliyor = true;
    // Clears the flag on every way out, exceptions included. While it is set, `TabSheet1Show` does
    // not refill the lines and `dSetAfterEdit` does not reject the applied list that may still be
    // the current row.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_yeniBasliyor};
    TfBaseFormDBM::btnyeniClick();
}

void Tffiyatguncelleme::btncancelClick()
{
    TfBaseFormDBM::btncancelClick();
    // Cancelling the header does not bring back the separate in-memory lines, so they are read
    // again from the table.
    if (onEntryPage()) griddoldur();
}

void Tffiyatguncelleme::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    // A new list fills its own lines once the record is made.
    if (!m_yeniBasliyor) griddoldur();
}

void Tffiyatguncelleme::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    if (cxGrid1) cxGrid1->setEditable(editing());
}

void Tffiyatguncelleme::dSetNewRecord()
{
    // The permission serves for one record: it is used up here, and the next new record needs
    // another `masraf_kar_ekle`.
    if (!m_yeniKayitIzni) Abort();
    m_yeniKayitIzni = false;
    TfBaseFormDBM::dSetNewRecord();
    // The number is drawn before the cards are loaded because every line carries it.
    const double refno = u4NumaraAlBag(QStringLiteral("FGUNCELLEMREFNO"), QStringLiteral("FGUNCELLEM"),
                                       QStringLiteral("REFNO"), *Baglanti);
    dSet.FieldByName(QStringLiteral("REFNO")).setValue(refno);
    loadPriceListCards(*Baglanti, refno, Filtre, lines, !satisFiyatiExcelden());
    // The lines exist only in memory until the header is posted, so they count as unsaved from the
    // start.
    m_linesChanged = true;
    if (lblSonraki) lblSonraki->setText(QStringLiteral("---"));
}

void Tffiyatguncelleme::dSetAfterEdit()
{
    // Edit mode has already begun at this point, so refusing an applied list means cancelling it
    // straight away.
    if (m_yeniBasliyor || !uygulandi()) return;
    u4Uyari(kDuzeltmeYapilamaz);
    dSet.Cancel();
}

void Tffiyatguncelleme::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // The order matters: the value still in the cell editor goes into the line, the line is
    // posted, and only then are the rows written. Otherwise the last typed value could be left out
    // of the save.
    if (cxGrid1) cxGrid1->commitEditor();
    if (lines.State() != DataSetState::Browse && lines.Active()) lines.Post();
    writePriceListLines(*Baglanti, dSet.FieldByName(QStringLiteral("REFNO")).asFloat(), lines);
    // Cleared only once the commit has happened, so after a failed save the lines still count as
    // changed.
    Baglanti->afterCommit([this] { m_linesChanged = false; });
}

void Tffiyatguncelleme::deleteQuestions()
{
    // As it stands in the table: another user may have applied it meanwhile.
    const QString applied =
        Baglanti->scalar(QStringLiteral("select UYGULANDI from FGUNCELLEM where REFNO=:REFNO"),
                         {{QStringLiteral("REFNO"), dSet.FieldByName(QStringLiteral("REFNO")).value()}})
            .toString();
    if (applied == QLatin1String("E") || uygulandi()) {
        u4Uyari(kSilmeYapilamaz);
        Abort();
    }
}

void Tffiyatguncelleme::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    // The lines go before their header, so no rows of FGUNCELLEH stay behind without a list.
    Baglanti->exec(QStringLiteral("delete from FGUNCELLEH where REFNO=:REFNO"),
                   {{QStringLiteral("REFNO"), dSet.FieldByName(QStringLiteral("REFNO")).value()}});
}

bool Tffiyatguncelleme::unsavedChanges()
{
    // A line still being edited counts too, since `m_linesChanged` is set only when it is posted.
    return TfBaseFormDBM::unsavedChanges() || (editing() && (m_linesChanged || lines.State() != DataSetState::Browse));
}

void Tffiyatguncelleme::StoklaraUygula1Click()
{
    // Applying writes the lines from memory, so an unfinished edit has to be saved or cancelled
    // first.
    if (editing()) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    if (!dSet.Active() || dSet.IsEmpty()) return;
    if (uygulandi()) {
        u4Uyari(kDuzeltmeYapilamaz);
        return;
    }
    if (u4Mesaj(QStringLiteral("Stok kartlarının fiyatları güncellenecektir.\r\nDevam etmek istediğinize emin misiniz?"),
                QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    const double refno = dSet.FieldByName(QStringLiteral("REFNO")).asFloat();
    const bool applied = applyPriceList(*Baglanti, refno, lines, session().OturumTarihi);
    // Reloads even when the list was refused, so the user sees the state that another user's
    // application left behind.
    cycle().load({refno});
    requeryList(false);
    griddoldur();
    if (!applied) {
        u4Uyari(kDuzeltmeYapilamaz);
        return;
    }
    u4Uyari(QStringLiteral("Yeni fiyatlar stok kartına aktarılmıştır."));
    lines.First();
}

void Tffiyatguncelleme::Excelmport1Click()
{
    if (uygulandi()) {
        u4Uyari(kDuzeltmeYapilamaz);
        return;
    }
    // Any value other than this exact text matches by stock code.
    const bool bySap = u4ParamOku(QStringLiteral("FIYATESLEME")) == QStringLiteral("SAP Koduna Göre");
    const QString word = bySap ? QStringLiteral("SAP") : QStringLiteral("Stok");
    const bool finishedSale = satisFiyatiExcelden();
    const QString aciklama =
        finishedSale ? QStringLiteral("Seçilen excel belgesinde bulunan A sutunundaki ") + word +
                           QStringLiteral(" kodunu stok kartı ile eşleştirir. B sutunundaki alış ve C sutunundaki satış "
                                          "fiyatını fiyat güncelleme listesine aktarır. A, B ve C sutunun ilk satırı "
                                          "başlıktır. Aktarım 2. satırdan başlar.")
                     : QStringLiteral("Seçilen excel belgesinde bulunan A sutunundaki ") + word +
                           QStringLiteral(" kodunu stok kartı ile eşleştirir. B sutununda alış fiyatı, C sutununda "
                                          "Montaj,D sutununda Kar, E sutununda Masraf olmalıdır. İlk satır başlıktır. "
                                          "Aktarım 2. satırdan başlar.");
    QString dosya;
    if (!exceldosyasecAc(aciklama, dosya, this)) return;
    // `dSetAfterEdit` can cancel the edit at once, so the state is tested again before anything is
    // imported.
    if (!editing()) dSet.Edit();
    if (!editing()) return;
    // The workbook is read completely before a line is touched; a file that cannot be opened
    // leaves the lines as they were.
    QList<WorkbookSheet> sheets;
    try {
        sheets = readWorkbook(dosya);
    } catch (const WorkbookError&) {
        u4Uyari(QStringLiteral("Excel dosyası açılamadı: ") + dosya);
        Abort();
    }
    // Runs after success and after an error alike. Lines imported before an error stay, so they
    // must count as changed, while a line left in edit is cancelled.
    struct Done {
        Tffiyatguncelleme& f;
        ~Done()
        {
            f.m_linesChanged = true;
            if (f.lines.State() != DataSetState::Browse) f.lines.Cancel();
            f.lines.First();
        }
    } done{*this};
    try {
        // The callback works on the current line, which the import has positioned and put into
        // edit before calling it.
        importPriceWorkbook(*Baglanti, sheets, lines, finishedSale, bySap, [this] { satfiyathesapla(); });
    } catch (const PriceImportError& e) {
        u4Uyari(e.message());
        Abort();
    }
}

void Tffiyatguncelleme::Yardm1Click()
{
    fiyatguncellemeyardimAc(this);
}

Tffiyatguncelleme* fiyatguncellemeAc(bool OzelListe, bool YeniKayitModu, const QString& SabitFiltre, const QString&)
{
    return openForm<Tffiyatguncelleme>({.yeni = YeniKayitModu, .filtre = SabitFiltre},
                                       [&](Tffiyatguncelleme& f) { f.SorguModu = OzelListe; });
}

void declareFiyatguncelleme()
{
    declareForm<Tffiyatguncelleme>();
}

} // namespace vx
