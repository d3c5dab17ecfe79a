/*
 * Edits one report layout held in YRAPHAR as a header row of kind M, report rows with a blank kind
 * and criteria rows of kind S. ReportLayoutEditor keeps the three sets in memory: oku loads them,
 * yeni starts an empty layout, kaydet checks and rewrites the stored one, and sil removes it.
 * Yukleniyor is raised while the sets are loaded or reset, so that the field and row handlers stay
 * quiet. Tfrapharm_rap binds the header to edit controls and the two row sets to grids, and any
 * row change puts the header into edit mode. RaporKodu must be set before anything is read or
 * written.
 */
#include "reporting/rapharm_rap.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"
#include "reporting/layoutrows.h"
#include "reporting/modalform.h"
#include "reporting/mrsmodel.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfrapharm_rap* frapharm_rap = nullptr;

namespace {

const QString kPrj = QStringLiteral("Vortanix5");

// Names that the dataset has no field for are skipped, so one list of defaults serves whatever
// columns the dictionary yields.
void setValues(DataSet& d, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    for (const auto& [f, v] : values)
        if (Field* x = d.FindField(QLatin1String(f))) x->setValue(v);
}

// Blank when there is no current record, so callers can test the header without checking first
// that one is loaded.
QString text(const DataSet& d, const char* field)
{
    return hasRecord(d) ? d.FieldByName(QLatin1String(field)).asString() : QString();
}

} // namespace

ReportLayoutEditor::ReportLayoutEditor(Database& db) : m_db(db) {}

// Runs its body once: after the first call the header has fields, and the handlers set below stay
// in place through later closes and opens.
void ReportLayoutEditor::defineFields()
{
    if (header.fieldCount() > 0) return;
    for (DataSet* d : {&header, &rapor, &sorgu}) {
        u4AlanlariYapBag(QStringLiteral("YRAPHAR"), *d, m_db);
        // Rows are numbered when they are written.
        if (Field* f = d->FindField(QStringLiteral("RAPHARNO"))) f->Required = false;
    }
    for (DataSet* d : {&rapor, &sorgu}) {
        const QString kind = d == &sorgu ? QStringLiteral("S") : QString();
        // The code, number and group are read when a row is created, not when the handler is set,
        // so a new row takes them from the header as it stands then. The kind is fixed for each
        // set.
        d->OnNewRecord = [this, kind](DataSet& r) {
            setValues(r, {{"RAPHARNO", 0}, {"PRJKOD", kPrj}, {"RKODU", RaporKodu}, {"RAPNO", text(header, "RAPNO")},
                          {"SECTIP", kind}, {"SECDIZ", text(header, "SECDIZ")}, {"BOY", 150}, {"DOKTIP", QString()},
                          {"DEFRAP", QString()}, {"SAHA", QString()}, {"SADI", QString()}, {"TIP", QString()},
                          {"DOSYA", QString()}, {"DEF2", QString()}});
        };
        // Tells the window that a row is about to change, which is how editing a row also brings
        // the header into edit mode.
        const auto changing = [this](DataSet&) {
            if (!Yukleniyor && OnRowChange) OnRowChange();
        };
        d->BeforeEdit = changing;
        d->BeforeDelete = changing;
        // A row needs a header number to belong to. Without one the user is warned and Abort stops
        // the insert before the header is touched.
        d->BeforeInsert = [this, changing](DataSet& r) {
            if (Yukleniyor) return;
            if (text(header, "RAPNO").trimmed().isEmpty()) {
                u4Uyari(QStringLiteral("Lütfen Master bilgilerini boş geçmeyiniz"));
                Abort();
            }
            changing(r);
        };
        d->FieldByName(QStringLiteral("SAHA")).OnChange = [this](Field& f) { sahaDegisti(f); };
    }
    rapor.FieldByName(QStringLiteral("TOPLAM")).OnChange = [this](Field& f) {
        if (Yukleniyor) return;
        // Writing the corrected value may fire this handler again; the second pass finds nothing
        // to correct and stops.
        const QString v = toplamKurali(f.asString());
        if (v != f.asString()) f.setValue(v);
    };
}

// Fills the row's title from the dictionary when its field name changes. The two tables use SADI
// differently: in YSAHA it is the field's name, compared with the row's SAHA, while in the row it
// is the title, taken from SACIK. When the dictionary has no match, the title stays as it is.
void ReportLayoutEditor::sahaDegisti(Field& f)
{
    if (Yukleniyor) return;
    DataSet& d = *f.dataSet();
    Query q(m_db, QStringLiteral("select SACIK from YSAHA where DOSYA=:DOSYA and SADI=:SADI"));
    q.bind(QStringLiteral("DOSYA"), d.FieldByName(QStringLiteral("DOSYA")).asString());
    q.bind(QStringLiteral("SADI"), f.asString());
    q.exec();
    if (q.next()) d.FieldByName(QStringLiteral("SADI")).setValue(q.value(0));
}

// Reduces what is typed to one of the known total marks: "a" becomes A, blank stays blank, and
// anything else, such as "5" or "sum", becomes T.
QString ReportLayoutEditor::toplamKurali(const QString& value)
{
    const QString v = value.trimmed().toUpper();
    if (v.isEmpty()) return QString();
    if (v == QLatin1String("T") || v == QLatin1String("A") || v == QLatin1String("O") || v == QLatin1String("X")) return v;
    return QStringLiteral("T");
}

// A header is new as long as it is in the insert state that yeni leaves it in. kaydet and the
// window's cancel both depend on this.
bool ReportLayoutEditor::yeniBaslik() const
{
    return header.State() == DataSetState::Insert;
}

// Replaces everything in memory with the stored layout of the number, so unsaved changes are lost.
// An unknown number yields no rows in the three sets.
void ReportLayoutEditor::oku(const QString& RaporNo)
{
    defineFields();
    Yukleniyor = true;
    // The guard lowers the flag even when a query throws; otherwise the handlers would stay silent
    // for the rest of the editor's life.
    const auto done = qScopeGuard([this] { Yukleniyor = false; });
    for (DataSet* d : {&header, &rapor, &sorgu}) {
        // An open edit is cancelled first, so that closing does not have to deal with a
        // half-entered record.
        if (d->Active() && isEditing(*d)) d->Cancel();
        d->Close();
        d->Open();
    }
    const Params p{{QStringLiteral("RKODU"), RaporKodu}, {QStringLiteral("RAPNO"), RaporNo}};
    Query h(m_db, QStringLiteral("select * from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and SECTIP=:SECTIP"));
    h.bind(p).bind(QStringLiteral("SECTIP"), QStringLiteral("M"));
    h.exec();
    loadLayoutRows(header, h);
    // A row with a null SECTIP is read as a report row. RAPHARNO gives the order in which the rows
    // were numbered when written.
    const std::pair<DataSet*, QString> kinds[] = {{&rapor, QString()}, {&sorgu, QStringLiteral("S")}};
    for (const auto& [d, kind] : kinds) {
        Query q(m_db, QStringLiteral("select * from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and "
                                     "COALESCE(SECTIP,'')=:SECTIP order by RAPHARNO"));
        q.bind(p).bind(QStringLiteral("SECTIP"), kind);
        q.exec();
        loadLayoutRows(*d, q);
        d->First();
    }
}

// Nothing is stored here; the layout exists only in memory until kaydet.
void ReportLayoutEditor::yeni()
{
    defineFields();
    Yukleniyor = true;
    const auto done = qScopeGuard([this] { Yukleniyor = false; });
    for (DataSet* d : {&rapor, &sorgu})
        if (d->Active() && isEditing(*d)) d->Post();
    for (DataSet* d : {&header, &rapor, &sorgu}) {
        if (d->Active() && isEditing(*d)) d->Cancel();
        d->Close();
        d->Open();
    }
    const QString yetki = u4KullaniciYetkiKoduBag(m_db);
    // Leaves the header in insert state with a blank RAPNO, so rows are refused until the user has
    // entered a number.
    header.Append();
    setValues(header, {{"YETKIKODU", yetki}, {"RAPHARNO", 0}, {"PRJKOD", kPrj}, {"RKODU", RaporKodu},
                       {"SECTIP", QStringLiteral("M")}, {"SECDIZ", QStringLiteral("R")}, {"DEFRAP", QStringLiteral("E")},
                       {"YAZFONTNAME", QStringLiteral("Courier New")}, {"YAZFONTSIZE", 10}, {"YAZSATIRARA", 12},
                       {"RAPNO", QString()}, {"DOKTIP", QString()}, {"SAHA", QString()}, {"SADI", QString()},
                       {"ALTBASLIK", QString()}, {"TIP", QString()}, {"DOSYA", QString()}, {"DEF2", QString()}});
}

// Reads the layout back after writing, so the sets hold the stored row numbers and the header is
// no longer new. If yaz throws, oku does not run and the user's entries stay in memory.
void ReportLayoutEditor::kaydet()
{
    oku(yaz());
}

// Returns the trimmed number it wrote under. All checks come before the transaction, so a refused
// layout has not touched the database.
QString ReportLayoutEditor::yaz()
{
    defineFields();
    for (DataSet* d : {&rapor, &sorgu})
        if (d->Active() && isEditing(*d)) d->Post();
    const QString rapno = text(header, "RAPNO").trimmed();
    if (rapno.isEmpty()) {
        u4Uyari(QStringLiteral("Master bilgileri boş geçilemez"));
        Abort();
    }
    if (!u4YetkiKontrol(text(header, "YETKIKODU"), true)) Abort();
    // Only a new header is checked for a number already in use; an existing one would find itself.
    const bool isNew = yeniBaslik();
    if (isNew
        && m_db.scalar(QStringLiteral("select count(*) from YRAPHAR where RKODU=:RKODUAL and RAPNO=:RAPNOAL"),
                       {{QStringLiteral("RKODUAL"), RaporKodu}, {QStringLiteral("RAPNOAL"), rapno}})
                   .toInt()
               > 0) {
        u4Uyari(QStringLiteral("Yazmış olduğunuz Master bilgileri zaten mevcut"));
        Abort();
    }

    // Every row is checked, and the criteria cut to 150, before anything is written.
    LayoutRowSet rows(rapor);
    const QString secdiz = text(header, "SECDIZ").isEmpty() ? QStringLiteral("R") : text(header, "SECDIZ");
    const QVariant code(RaporKodu), number(rapno), group(secdiz);
    const std::pair<DataSet*, QString> kinds[] = {{&rapor, QString()}, {&sorgu, QStringLiteral("S")}};
    for (const auto& [d, kind] : kinds) {
        const QVariant k(kind);
        // The row's own code, number, kind and group, by column.
        const std::pair<int, const QVariant*> own[] = {{rows.column(QStringLiteral("RKODU")), &code},
                                                       {rows.column(QStringLiteral("RAPNO")), &number},
                                                       {rows.column(QStringLiteral("SECTIP")), &k},
                                                       {rows.column(QStringLiteral("SECDIZ")), &group}};
        for (int r = 1; r <= d->RecordCount(); ++r) {
            // The check works on the current record, so the cursor is moved to each row in turn.
            // When a row is refused, the cursor stays on it.
            d->setRecNo(r);
            u4BosAlanKontrol(*d);
            const int row = rows.add(*d);
            // Applies to criteria rows only: a BOY of 200 becomes 150, both in the set on screen
            // and in the copy to be written.
            if (!kind.isEmpty() && rows.value(row, QStringLiteral("BOY")).toInt() > 150) {
                // With events on, this edit would count as a user change and call OnRowChange.
                const auto quiet = d->suspendEvents();
                d->Edit();
                d->FieldByName(QStringLiteral("BOY")).setValue(150);
                d->Post();
                rows.set(row, QStringLiteral("BOY"), 150);
            }
            // Overwrites what the row carried. The header's number may have been changed after the
            // row was added, and the row must be stored under the final one.
            for (const auto& [c, v] : own) rows.set(row, c, *v);
        }
    }
    if (header.FieldByName(QStringLiteral("RAPNO")).asString() != rapno) {
        const auto quiet = header.suspendEvents();
        header.FieldByName(QStringLiteral("RAPNO")).setValue(rapno);
    }
    // Read before the old header row is deleted, because an existing header is written back under
    // the same RAPHARNO.
    const double no = header.FieldByName(QStringLiteral("RAPHARNO")).asFloat();

    // The old rows go and the new ones come in together. commit is the last step, so an exception
    // on the way leaves before it.
    Transaction t(m_db);
    deleteLayoutRows(m_db, RaporKodu, rapno, {QString(), QStringLiteral("S")});
    insertLayoutRows(m_db, rows);
    if (!isNew && no > 0)
        m_db.exec(QStringLiteral("delete from YRAPHAR where RAPHARNO=:RAPHARNO"), {{QStringLiteral("RAPHARNO"), no}});
    // A fresh number is drawn only for a new header or one without a usable number; otherwise the
    // header keeps its own.
    insertLayoutRow(m_db, header,
                    isNew || no <= 0 ? u4NumaraAlBag(QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"),
                                                     QStringLiteral("RAPHARNO"), m_db)
                                     : no);
    t.commit();
    return rapno;
}

// The key values are read before the deletes, and the sets are emptied only after the commit, so a
// failed delete leaves the layout in memory.
void ReportLayoutEditor::sil()
{
    const QString rapno = text(header, "RAPNO");
    const double no = hasRecord(header) ? header.FieldByName(QStringLiteral("RAPHARNO")).asFloat() : 0;
    Transaction t(m_db);
    deleteLayoutRows(m_db, RaporKodu, rapno, {QString(), QStringLiteral("S")});
    // The header is removed by its own number, as the call above covers only the blank and S
    // kinds.
    m_db.exec(QStringLiteral("delete from YRAPHAR where RAPHARNO=:RAPHARNO"), {{QStringLiteral("RAPHARNO"), no}});
    t.commit();
    Yukleniyor = true;
    const auto done = qScopeGuard([this] { Yukleniyor = false; });
    for (DataSet* d : {&header, &rapor, &sorgu}) {
        if (isEditing(*d)) d->Cancel();
        d->Close();
    }
}

// Builds the list of tables that the report's query uses, as one select per table joined by union
// all. Blank when the code has no query configuration or names no table, and DosyaSec then opens
// nothing.
QString ReportLayoutEditor::tabloSecimSql() const
{
    ReportQuery q(m_db);
    if (!mrsYapilandir(q, RaporKodu, QString(), QString())) return QString();
    QStringList tables;
    // Trims names, drops blanks and ignores case when looking for duplicates, so "STOK, stok,"
    // adds a single table, spelled as it came first.
    const auto add = [&tables](const QString& t) {
        if (!t.trimmed().isEmpty() && !tables.contains(t.trimmed(), Qt::CaseInsensitive)) tables << t.trimmed();
    };
    add(q.AnaTablo);
    for (const TRelation& r : q.Iliskiler) add(r.Tablo);
    for (const QString& t : q.IkinciTablolar.split(u',')) add(t);
    QStringList lines;
    const Dialect& d = m_db.dialect();
    for (const QString& t : tables) {
        const QString name = d.quoteLiteral(t);
        // The caption comes from a subselect, so a table without a YDOSYAL entry is still listed,
        // with a null ADI.
        lines << QStringLiteral("select ") + name + QStringLiteral(" as DOSYA, (select ADI from YDOSYAL X where X.DOSYA=")
                     + name + QStringLiteral(") as ADI");
    }
    return lines.join(QStringLiteral(" union all "));
}

// --- The window ---------------------------------------------------------------------

Tfrapharm_rap::Tfrapharm_rap(QWidget* parent) : LayoutDesigner(parent), dizayn(dbDeri().connection())
{
    setObjectName(QStringLiteral("Tfrapharm_rap"));
    setWindowTitle(QStringLiteral("Rapor Dizaynı"));
    resize(860, 560);
    auto* l = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    addRecordBar(bar, [this] { btnyeniClick(); }, [this] { btniptalClick(); }, [this] { btneditClick(); },
                 [this] { btnpostClick(); }, [this] { btncancelClick(); });
    l->addLayout(bar);

    dsHeader.setDataSet(&dizayn.header);
    auto* form = new QFormLayout;
    edtKodu = new QLineEdit(this);
    edtKodu->setObjectName(QStringLiteral("edtKodu"));
    edtKodu->setReadOnly(true);
    // Takes the member pointer by reference, so it both creates the control and stores it.
    const auto bound = [this](DBEdit*& e, const char* name, const char* field) {
        e = new DBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(&dsHeader);
        e->setDataField(QLatin1String(field));
    };
    bound(dbedtBaslik, "dbedtBaslik", "SADI");
    bound(dbedtNo, "dbedtNo", "RAPNO");
    bound(dbedtAltBaslik, "dbedtAltBaslik", "ALTBASLIK");
    dbedtYetkiKodu = new TQDXDBComEdit5(this);
    dbedtYetkiKodu->setObjectName(QStringLiteral("dbedtYetkiKodu"));
    dbedtYetkiKodu->setDataSource(&dsHeader);
    dbedtYetkiKodu->setDataField(QStringLiteral("YETKIKODU"));
    u4YetkiLookupAyarla(*dbedtYetkiKodu);
    dbedtYetkiKodu->wireLookup();
    form->addRow(QStringLiteral("Rapor Kodu"), edtKodu);
    form->addRow(QStringLiteral("Rapor Başlığı"), dbedtBaslik);
    form->addRow(QStringLiteral("Rapor No"), dbedtNo);
    form->addRow(QStringLiteral("Rapor Alt Başlık"), dbedtAltBaslik);
    form->addRow(QStringLiteral("Yetki Kodu"), dbedtYetkiKodu);
    l->addLayout(form);
    dsHeader.OnStateChange = [this](DataSource&) { runGuarded([this] { states(); }); };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Builds one tab with its grid and row buttons. g refers to the member itself, so the grid
    // made here is what the rest of the class uses.
    const auto page = [this](DataGrid*& g, const char* name, const char* caption, bool withTotals) {
        auto* w = new QWidget(PageControl1);
        auto* v = new QVBoxLayout(w);
        g = new DataGrid(w);
        g->setObjectName(QLatin1String(name));
        g->groupPanel()->hide();
        v->addWidget(g, 1);
        auto* row = new QHBoxLayout;
        if (withTotals) {
            lblToplam = new QLabel(QStringLiteral("T = ( A: Adet , O : Ortalama, T : Toplam)"), w);
            lblToplam->setObjectName(QStringLiteral("lblToplam"));
            row->addWidget(lblToplam);
        }
        row->addStretch(1);
        auto* add = new QToolButton(w);
        add->setText(QStringLiteral("Satır Ekle"));
        add->setObjectName(QLatin1String(name) + QStringLiteral("SatirEkle"));
        auto* del = new QToolButton(w);
        del->setText(QStringLiteral("Satır iptal"));
        del->setObjectName(QLatin1String(name) + QStringLiteral("SatirIptal"));
        row->addWidget(add);
        row->addWidget(del);
        v->addLayout(row);
        // The lambda copies the grid pointer, which is already set by now. An open row is posted
        // before a new one is appended, so a row that cannot be posted stops the insert.
        connect(add, &QToolButton::clicked, this, guarded([g] {
                    DataSet* d = g->dataSet();
                    if (!d || !d->Active()) return;
                    if (isEditing(*d)) d->Post();
                    d->Append();
                }));
        connect(del, &QToolButton::clicked, this, guarded([this, g] { SatirIptal(g); }));
        PageControl1->addTab(w, QString::fromUtf8(caption));
    };
    // The order of the tabs matters: activeGrid and btnpostClick take index 1 to be the criteria
    // page.
    page(gridRapor, "gridRapor", "Rapor", true);
    page(gridSorgu, "gridSorgu", "Sorgu", false);
    l->addWidget(PageControl1, 1);

    dizayn.OnRowChange = [this] { headerIntoEdit(); };
}

// The grids are child widgets and outlive the dizayn member during destruction, so they are
// detached from its sets first.
Tfrapharm_rap::~Tfrapharm_rap()
{
    gridRapor->setDataSet(nullptr);
    gridSorgu->setDataSet(nullptr);
    dsHeader.setDataSet(nullptr);
}

void Tfrapharm_rap::FormShow()
{
    setListColour(*this);
    // oku queries by this code, so it has to be passed on first. oku also defines the fields that
    // the grids are attached to further down.
    dizayn.RaporKodu = RaporKodu;
    dizayn.oku(RaporNo);
    edtKodu->setText(RaporKodu);
    gridRapor->setGridDef(fixedColumns({{"DOSYA", "Dosya", 90}, {"SAHA", "Saha Adı", 130}, {"SADI", "Başlık", 200},
                                   {"BOY", "Boy", 50}, {"GETDEC", "Dec", 40}, {"TOPLAM", "T", 30},
                                   {"TOPLAMGRUP", "Grup Alan", 100}}));
    gridSorgu->setGridDef(fixedColumns({{"DOSYA", "Dosya", 90}, {"SAHA", "Saha Adı", 130}, {"SADI", "Başlık", 180},
                                   {"BOY", "Boy", 50}, {"GETDEC", "Dec", 40}, {"RDOSYA", "Rltn.Dosya", 90},
                                   {"RSAHA", "Rltn.Saha", 90}, {"RFILTRE", "Rltn.Filtre", 150}}));
    for (DataGrid* g : {gridRapor, gridSorgu}) {
        g->setEditable(true);
        g->setColumnButton(QStringLiteral("DOSYA"), [this, g] { runGuarded([&] { DosyaSec(g); }); });
        g->setColumnButton(QStringLiteral("SAHA"), [this, g] { runGuarded([&] { SahaSec(g); }); });
    }
    gridRapor->setDataSet(&dizayn.rapor);
    gridSorgu->setDataSet(&dizayn.sorgu);
    states();
}

// A header in insert state is left alone, so adding rows to a new layout does not make it look
// like an existing one.
void Tfrapharm_rap::headerIntoEdit()
{
    DataSet& h = dizayn.header;
    if (h.Active() && !isEditing(h)) h.Edit();
    states();
}

void Tfrapharm_rap::states()
{
    headerStates(dizayn.header);
    // The number can be typed only for a new layout. An existing one keeps it, because the save
    // deletes the old rows by that number.
    dbedtNo->setReadOnly(dizayn.header.State() != DataSetState::Insert);
}

DataGrid* Tfrapharm_rap::activeGrid() const
{
    return PageControl1->currentIndex() == 1 ? gridSorgu : gridRapor;
}

void Tfrapharm_rap::btnyeniClick()
{
    // The cell editors hand over their text before yeni closes the sets beneath them.
    gridRapor->commitEditor();
    gridSorgu->commitEditor();
    dizayn.yeni();
    states();
}

void Tfrapharm_rap::btniptalClick()
{
    // Nothing happens without a loaded header, and any answer but yes keeps the layout. After the
    // delete the window closes, since it has no layout left to show.
    if (!hasRecord(dizayn.header)) return;
    if (u4Mesaj(QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
        return;
    dizayn.sil();
    close();
}

void Tfrapharm_rap::btneditClick()
{
    headerIntoEdit();
}

void Tfrapharm_rap::btnpostClick()
{
    // Text still sitting in the header controls or in an open cell has to reach the datasets
    // first, or the save would miss the last entry.
    dizayn.header.UpdateRecord();
    gridRapor->commitEditor();
    gridSorgu->commitEditor();
    try {
        dizayn.kaydet();
    } catch (const SilentAbort&) {
        // A row refused by the required-field check is shown in its own grid.
        if (isEditing(dizayn.sorgu) || PageControl1->currentIndex() == 1) PageControl1->setCurrentIndex(1);
        throw;
    }
    // A layout saved for the first time becomes the one that a later cancel returns to.
    RaporNo = text(dizayn.header, "RAPNO");
    states();
}

// Goes back to the stored layout. With 03 open, New followed by Cancel reads 03 again, because a
// new header's own number is not stored yet.
void Tfrapharm_rap::btncancelClick()
{
    const QString no = dizayn.yeniBaslik() ? RaporNo : text(dizayn.header, "RAPNO");
    dizayn.oku(no.isEmpty() ? RaporNo : no);
    states();
}

// Offers only the tables of the report's query. An empty result leaves the row as it was, and the
// row enters edit mode only once there is a value to write.
void Tfrapharm_rap::DosyaSec(DataGrid* grid)
{
    DataSet* d = grid->dataSet();
    if (!d || !d->Active()) return;
    const QString sql = dizayn.tabloSecimSql();
    if (sql.isEmpty()) return;
    Field& f = d->FieldByName(QStringLiteral("DOSYA"));
    QString result;
    u4listAc(QStringLiteral("YDOSYAL"), QString(), QString(), QStringLiteral("DOSYA"), QString(), sql, d, f.asString(),
             QString(), QStringLiteral("Dosya Listesi"), result);
    if (result.isEmpty()) return;
    if (!isEditing(*d)) d->Edit();
    f.setValue(result);
}

// Needs the row's table first; without DOSYA there is no field list to show.
void Tfrapharm_rap::SahaSec(DataGrid* grid)
{
    DataSet* d = grid->dataSet();
    if (!d || !d->Active()) return;
    const QString table = d->FieldByName(QStringLiteral("DOSYA")).asString().trimmed();
    if (table.isEmpty()) return;
    // The table's columns as the dictionary has them.
    const QString result = sahaSec(table, d, d->FieldByName(QStringLiteral("SAHA")).asString());
    if (result.isEmpty()) return;
    if (!isEditing(*d)) d->Edit();
    // Setting the field fires its change handler, which also fills in the title from the
    // dictionary.
    d->FieldByName(QStringLiteral("SAHA")).setValue(result);
}

void Tfrapharm_rap::SatirIptal(DataGrid* grid)
{
    satirIptal(grid->dataSet());
}

// Runs from closeEvent and again from rapharm_rapAc. The second run finds the header cancelled and
// the rows posted, so it has nothing left to do. Posting here reaches the sets in memory, not the
// database.
void Tfrapharm_rap::FormClose()
{
    DataSet& h = dizayn.header;
    if (h.Active() && isEditing(h)) h.Cancel();
    for (DataSet* d : {&dizayn.rapor, &dizayn.sorgu})
        if (d->Active() && isEditing(*d)) d->Post();
    gridRapor->setDataSet(nullptr);
    gridSorgu->setDataSet(nullptr);
}

void Tfrapharm_rap::keyPressEvent(QKeyEvent* e)
{
    runGuarded([&] {
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) SatirIptal(activeGrid());
        else if (e->key() == Qt::Key_F6) activeGrid()->cellButtonKey();
        else if (e->key() == Qt::Key_Escape) close();
        else LayoutDesigner::keyPressEvent(e);
    });
}

void Tfrapharm_rap::closeEvent(QCloseEvent* e)
{
    runGuarded([this] { FormClose(); });
    e->accept();
}

// The code and number must be set before FormShow, which loads the layout from them. The window
// lives on the stack and ends with this call.
void rapharm_rapAc(QWidget* Owner, const QString& RaporKodu, const QString& RaporNo)
{
    Tfrapharm_rap f(Owner);
    f.RaporKodu = RaporKodu;
    f.RaporNo = RaporNo;
    f.FormShow();
    showModal(QStringLiteral("Tfrapharm_rap"), f, frapharm_rap);
    f.FormClose();
}

} // namespace vx
