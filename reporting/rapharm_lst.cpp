/*
 * Edits the column layout of a list, stored in YRAPHAR as a header row with SECTIP "M" and one row
 * for each column. ListeDizayni loads both into the sets header and rows, and kaydet() checks
 * them, then deletes and reinserts the stored rows in one transaction. The order of the rows is
 * the order of their RAPHARNO, so it is renewed at each save. The window calls hazirla() first and
 * oku() next, hooks the row fields, and keeps m_loading set while sets are filled so that those
 * hooks stay quiet. rapharm_lstAc() runs it all for a caller.
 */
#include "reporting/rapharm_lst.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"
#include "reporting/layoutrows.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kPrj = QStringLiteral("Vortanix5");

} // namespace

ListeDizayni::ListeDizayni(Database& db) : m_db(db) {}

// The first two characters of the code are dropped and the rest names the listing. A code ending
// in "FATDET" after those two gives STOKHAR. A rest not listed here is taken as the table name
// itself, so "KART" stays "KART".
QString ListeDizayni::sahaTablosu(const QString& RaporKodu)
{
    const QString t = RaporKodu.mid(2);
    if (t == QLatin1String("FATDET") || t == QLatin1String("IRSDET")) return QStringLiteral("STOKHAR");
    if (t == QLatin1String("SIPDET")) return QStringLiteral("SIPH");
    // The movement list of one account and the card's contact persons list rows of these.
    if (t == QLatin1String("CARIHAR2")) return QStringLiteral("CARIHAR");
    if (t == QLatin1String("KARTYETKILI")) return QStringLiteral("KART");
    // The integration screen's listings by their source table; notes are stored with the cheques.
    static const QHash<QString, QString> entegrasyon{
        {QStringLiteral("MHENTCARI"), QStringLiteral("CARIHAR")}, {QStringLiteral("MHENTBANKA"), QStringLiteral("BANKAH")},
        {QStringLiteral("MHENTCEKB"), QStringLiteral("CEKB")},    {QStringLiteral("MHENTKKM"), QStringLiteral("KKM")},
        {QStringLiteral("MHENTFAT"), QStringLiteral("STKFIS")},   {QStringLiteral("MHENTSENB"), QStringLiteral("CEKB")}};
    return entegrasyon.value(t, t);
}

void ListeDizayni::defineFields()
{
    // oku() and yeni() both come here, and the fields may be created once: a second pass would add
    // them to the sets again.
    if (rows.fieldCount() > 0) return;
    u4AlanlariYapBag(QStringLiteral("YRAPHAR"), header, m_db);
    u4AlanlariYapBag(QStringLiteral("YRAPHAR"), rows, m_db);
    // Only the dictionary's required fields are checked on a row; the key is given at saving.
    for (DataSet* d : {&header, &rows})
        if (Field* f = d->FindField(QStringLiteral("RAPHARNO"))) f->Required = false;
    // A new column row: its number is given at saving; code, number and group of the header.
    rows.OnNewRecord = [this](DataSet& d) {
        // Without a header the number stays null and the group falls back to DizaynGrubu. This is
        // a first value: kaydet() stamps code and number on the rows again.
        const QVariant rapno = header.Active() && !header.IsEmpty() ? header.FieldByName(QStringLiteral("RAPNO")).value() : QVariant();
        const QVariant secdiz = header.Active() && !header.IsEmpty() ? header.FieldByName(QStringLiteral("SECDIZ")).value()
                                                                     : QVariant(DizaynGrubu);
        const std::pair<const char*, QVariant> defaults[] = {{"RAPHARNO", 0},         {"PRJKOD", kPrj},
                                                             {"RKODU", RaporKodu},    {"RAPNO", rapno},
                                                             {"SECTIP", QString()},   {"SECDIZ", secdiz}};
        for (const auto& [f, v] : defaults)
            if (Field* x = d.FindField(QLatin1String(f))) x->setValue(v);
    };
}

// Looks for headers of group "L", whatever DizaynGrubu is. If the code has one or more, nothing is
// copied and the existing layouts stay as they are; with none, a layout is copied in for the code
// so that oku() has something to read.
void ListeDizayni::hazirla()
{
    const int n = m_db.scalar(QStringLiteral("select count(*) from YRAPHAR where RKODU=:RKODUAL and "
                                             "COALESCE(SECTIP,'')=:SECTIPAL and SECDIZ=:SECDIZAL"),
                              {{QStringLiteral("RKODUAL"), RaporKodu},
                               {QStringLiteral("SECTIPAL"), QStringLiteral("M")},
                               {QStringLiteral("SECDIZAL"), QStringLiteral("L")}})
                      .toInt();
    if (n == 0) u4DizaynKopyalaBag(RaporKodu, QStringLiteral("L"), m_db);
}

void ListeDizayni::oku(const QString& RaporNo)
{
    defineFields();
    m_new = false;
    // Pending edits are cancelled, not posted, and both sets start again before the stored rows
    // are loaded. Calling oku() is therefore also the way to undo, as btncancelClick() does.
    for (DataSet* d : {&header, &rows}) {
        if (d->Active() && isEditing(*d)) d->Cancel();
        d->Close();
        d->Open();
    }
    Query h(m_db, QStringLiteral("select * from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and SECTIP=:SECTIP"));
    h.bind(QStringLiteral("RKODU"), RaporKodu);
    h.bind(QStringLiteral("RAPNO"), RaporNo);
    h.bind(QStringLiteral("SECTIP"), QStringLiteral("M"));
    h.exec();
    loadLayoutRows(header, h);
    // COALESCE matters here: in SQL a NULL SECTIP compared with <> is not true, so such column
    // rows would be left out and then lost at the next save. RAPHARNO gives the column order,
    // because kaydet() numbers the rows from first to last.
    Query q(m_db, QStringLiteral("select * from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and "
                                 "COALESCE(SECTIP,'')<>:SECTIP order by RAPHARNO"));
    q.bind(QStringLiteral("RKODU"), RaporKodu);
    q.bind(QStringLiteral("RAPNO"), RaporNo);
    q.bind(QStringLiteral("SECTIP"), QStringLiteral("M"));
    q.exec();
    loadLayoutRows(rows, q);
    rows.First();
}

void ListeDizayni::yeni()
{
    defineFields();
    for (DataSet* d : {&header, &rows}) {
        if (d->Active() && isEditing(*d)) d->Cancel();
        d->Close();
        d->Open();
    }
    // m_new tells kaydet() to check for a duplicate number and to give the header a new RAPHARNO.
    // It stays set until oku() has read a stored layout.
    m_new = true;
    header.Append();
    const std::pair<const char*, QVariant> defaults[] = {
        {"RAPHARNO", 0},        {"PRJKOD", kPrj},        {"RKODU", RaporKodu}, {"RAPNO", QStringLiteral("01")},
        {"SECTIP", QStringLiteral("M")}, {"SECDIZ", DizaynGrubu}, {"XLEFT", 5}, {"XTOP", 5},
        {"XWIDTH", 0},          {"XHEIGHT", 0},          {"YCINS", QStringLiteral("D")}};
    for (const auto& [f, v] : defaults)
        if (Field* x = header.FindField(QLatin1String(f))) x->setValue(v);
}

// Everything that can refuse the layout comes before the transaction: number, duplicate, required
// fields, then column names. A refused save leaves the stored rows untouched and the user's rows
// in the grid.
void ListeDizayni::kaydet()
{
    const QString rapno = header.FieldByName(QStringLiteral("RAPNO")).asString().trimmed();
    if (rapno.isEmpty()) {
        u4Uyari(QStringLiteral("Master bilgileri boş geçilemez"));
        Abort();
    }
    // Counts rows of any SECTIP under the code and number. A new layout starts with "01", so for a
    // code that already has an "01" the user has to change it, for example to "02".
    if (m_new
        && m_db.scalar(QStringLiteral("select count(*) from YRAPHAR where RKODU=:RKODUAL and RAPNO=:RAPNOAL"),
                       {{QStringLiteral("RKODUAL"), RaporKodu}, {QStringLiteral("RAPNOAL"), rapno}})
                   .toInt()
               > 0) {
        u4Uyari(QStringLiteral("Master bilgiler mevcut"));
        Abort();
    }
    // A row still being typed must be posted first, or the loops below would work without its
    // latest values.
    if (isEditing(rows)) rows.Post();
    QStringList sahalar;
    // Record numbers run from 1 to RecordCount(); an empty set skips the loop and saves a header
    // alone.
    for (int r = 1; r <= rows.RecordCount(); ++r) {
        rows.setRecNo(r);
        u4BosAlanKontrol(rows);
        sahalar << rows.FieldByName(QStringLiteral("SAHA")).asString();
    }
    // A column that is no field of the list's table cannot go into its statement.
    QStringList fields, unknown;
    {
        Query q(m_db, QStringLiteral("select SADI from YSAHA where DOSYA=:DOSYA"));
        q.bind(QStringLiteral("DOSYA"), sahaTablosu(RaporKodu));
        q.exec();
        while (q.next()) fields << q.value(0).toString().trimmed().toUpper();
    }
    // Both sides are trimmed and put in capitals, so "bkodu " matches a field BKODU. The message
    // list keeps the name as the user typed it.
    for (const QString& s : sahalar)
        if (!fields.contains(s.trimmed().toUpper())) unknown << s;
    ListColumnCheck(m_db, RaporKodu, sahaTablosu(RaporKodu)).refuseUnknown(unknown);
    // insertLayoutRow() reads the header further down, so its values are posted before the
    // transaction opens.
    if (isEditing(header)) header.Post();

    Transaction t(m_db);
    // Removes all but the header, rows with a NULL SECTIP included. It is the same condition oku()
    // loads by, so what is deleted here was read into rows before and is written back by the loop
    // below.
    m_db.exec(QStringLiteral("delete from YRAPHAR where RKODU=:RKODU and RAPNO=:RAPNO and COALESCE(SECTIP,'')<>:SECTIP"),
              {{QStringLiteral("RKODU"), RaporKodu}, {QStringLiteral("RAPNO"), rapno}, {QStringLiteral("SECTIP"), QStringLiteral("M")}});
    for (int r = 1; r <= rows.RecordCount(); ++r) {
        rows.setRecNo(r);
        {
            // FormShow() hooks BeforeEdit to put the header into edit, which must not happen again
            // now that it has been posted. The block ends the silence before the row is written.
            const auto quiet = rows.suspendEvents();
            rows.Edit();
            // Rows keep the number the header had when they were added. If they were entered under
            // "01" and the header was then changed to "02", this is what stores them under "02".
            rows.FieldByName(QStringLiteral("RKODU")).setValue(RaporKodu);
            rows.FieldByName(QStringLiteral("RAPNO")).setValue(rapno);
            rows.Post();
        }
        // A fresh number for each row, taken in grid order. oku() sorts by it, so a column moved
        // or inserted in the grid keeps its place.
        insertLayoutRow(m_db, rows, u4NumaraAlBag(QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"), QStringLiteral("RAPHARNO"), m_db));
    }
    // A stored header is deleted by its own number and inserted again with that same number. For
    // example, header 120 stays 120 while its columns get new ones. A new header, or one whose
    // number is 0 or less, deletes nothing and takes a new number.
    const double no = header.FieldByName(QStringLiteral("RAPHARNO")).asFloat();
    if (!m_new && no > 0)
        m_db.exec(QStringLiteral("delete from YRAPHAR where RAPHARNO=:RAPHARNO"), {{QStringLiteral("RAPHARNO"), no}});
    insertLayoutRow(m_db, header,
              m_new || no <= 0 ? u4NumaraAlBag(QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"), QStringLiteral("RAPHARNO"), m_db)
                               : no);
    t.commit();
    // Read again so that the sets hold the numbers just given, and m_new is off for the next save.
    oku(rapno);
}

void ListeDizayni::sil()
{
    // Copied before the header is closed below. The delete does not look at SECTIP, so header and
    // columns go together, and the sets are closed after the commit: if the delete throws, they
    // still show the layout.
    const QString rapno = header.FieldByName(QStringLiteral("RAPNO")).asString();
    Transaction t(m_db);
    m_db.exec(QStringLiteral("delete from YRAPHAR where RKODU=:RKODUAL and RAPNO=:RAPNOAL"),
              {{QStringLiteral("RKODUAL"), RaporKodu}, {QStringLiteral("RAPNOAL"), rapno}});
    t.commit();
    for (DataSet* d : {&header, &rows}) {
        if (isEditing(*d)) d->Cancel();
        d->Close();
    }
}

// --- The window ---------------------------------------------------------------------

Tfrapharm_lst::Tfrapharm_lst(QWidget* parent) : LayoutDesigner(parent), dizayn(dbDeri().connection())
{
    setObjectName(QStringLiteral("Tfrapharm_lst"));
    setWindowTitle(QStringLiteral("Rapharm Liste Dizaynı"));
    resize(760, 480);
    auto* l = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    addRecordBar(bar, [this] { btnyeniClick(); }, [this] { btniptalClick(); }, [this] { btneditClick(); },
                 [this] { btnpostClick(); }, [this] { btncancelClick(); });
    l->addLayout(bar);

    auto* form = new QFormLayout;
    edtKodu = new QLineEdit(this);
    edtKodu->setObjectName(QStringLiteral("edtKodu"));
    edtKodu->setReadOnly(true);
    edtBaslik = new QLineEdit(this);
    edtBaslik->setObjectName(QStringLiteral("edtBaslik"));
    edtNo = new QLineEdit(this);
    edtNo->setObjectName(QStringLiteral("edtNo"));
    edtNo->setMaxLength(10);
    form->addRow(QStringLiteral("Liste Kodu"), edtKodu);
    form->addRow(QStringLiteral("Liste Başlığı"), edtBaslik);
    form->addRow(QStringLiteral("Liste No"), edtNo);
    l->addLayout(form);
    // textEdited comes from the user's typing, not from setText(), so showHeader() can fill the
    // box without putting the header into edit.
    connect(edtBaslik, &QLineEdit::textEdited, this, guarded([this](const QString& s) {
                headerIntoEdit();
                dizayn.header.FieldByName(QStringLiteral("SADI")).setValue(s);
            }));
    connect(edtNo, &QLineEdit::textEdited, this, guarded([this](const QString& s) {
                // The number follows the box on a new header alone. On a stored one it is the key
                // its rows were saved under.
                if (dizayn.header.State() == DataSetState::Insert) dizayn.header.FieldByName(QStringLiteral("RAPNO")).setValue(s);
            }));

    auto* rowsBar = new QHBoxLayout;
    auto* gridBox = new QHBoxLayout;
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->groupPanel()->hide();
    gridBox->addWidget(DBGrid1, 1);
    auto* side = new QVBoxLayout;
    btnSatirEkle = addButton(side, "btnSatirEkle", "Satır Ekle", [this] { SatirEkleClick(); });
    btnSatirIptal = addButton(side, "btnSatirIptal", "Satır iptal", [this] { SatirIptalClick(); });
    side->addStretch(1);
    gridBox->addLayout(side);
    Q_UNUSED(rowsBar);
    delete rowsBar;
    l->addLayout(gridBox, 1);
}

Tfrapharm_lst::~Tfrapharm_lst()
{
    // DBGrid1 is a child widget and outlives the member dizayn, so it must let go of rows here.
    DBGrid1->setDataSet(nullptr);
}

void Tfrapharm_lst::FormShow()
{
    m_loading = true;
    // Cleared by a guard so that an exception from the database does not leave the hooks switched
    // off for good.
    const auto done = qScopeGuard([this] { m_loading = false; });
    dizayn.RaporKodu = RaporKodu;
    dizayn.DizaynGrubu = DizaynGrubu;
    // Must come before the search for the number: the copy it may make can bring in the very
    // header that is looked for.
    dizayn.hazirla();
    // No number given: the layout the lists use (the one marked default, else "01").
    if (RaporNo.trimmed().isEmpty()) {
        const QVariant marked = dbDeri().connection().scalar(
            QStringLiteral("select RAPNO from YRAPHAR where RKODU=:RKODU and SECTIP=:SECTIP and DEFRAP=:DEFRAP "
                           "order by RAPHARNO"),
            {{QStringLiteral("RKODU"), RaporKodu}, {QStringLiteral("SECTIP"), QStringLiteral("M")},
             {QStringLiteral("DEFRAP"), QStringLiteral("E")}});
        // If several headers are marked "E", the one with the lowest RAPHARNO is used. The result
        // is kept in RaporNo, so a later cancel reads the same layout.
        RaporNo = marked.isNull() || !marked.isValid() ? QStringLiteral("01") : marked.toString();
    }
    dizayn.oku(RaporNo);
    DataSet& rows = dizayn.rows;
    // The fields exist from oku() on, so the hooks cannot be set earlier. Note the two uses of
    // SADI: in YSAHA it is the field name to search for, in the row it is the caption, filled from
    // SACIK. A name not found leaves caption, type and width as they were.
    rows.FieldByName(QStringLiteral("SAHA")).OnChange = [this](Field& f) {
        if (m_loading) return;
        Query q(dbDeri().connection(), QStringLiteral("select SACIK,TIP,BOY from YSAHA where DOSYA=:DOSYA and SADI=:SADI"));
        q.bind(QStringLiteral("DOSYA"), ListeDizayni::sahaTablosu(RaporKodu));
        q.bind(QStringLiteral("SADI"), f.asString());
        q.exec();
        if (!q.next()) return;
        DataSet& d = *f.dataSet();
        d.FieldByName(QStringLiteral("SADI")).setValue(q.value(0));
        d.FieldByName(QStringLiteral("TIP")).setValue(q.value(1));
        d.FieldByName(QStringLiteral("BOY")).setValue(q.value(2));
    };
    rows.FieldByName(QStringLiteral("TOPLAM")).OnChange = [this](Field& f) {
        if (m_loading) return;
        const QString v = f.asString().trimmed();
        // The column is a mark: typing "e" becomes "X" and a blank stays blank. Setting the value
        // fires this hook again, and the test for "X" ends it there.
        if (!v.isEmpty() && v != QLatin1String("X")) f.setValue(QStringLiteral("X"));
    };
    // A change to the columns has to be saved through the header's buttons, so editing, adding or
    // deleting a row puts the header into edit as well.
    const auto headerEdit = [this](DataSet&) {
        if (!m_loading) headerIntoEdit();
    };
    rows.BeforeEdit = headerEdit;
    rows.BeforeInsert = headerEdit;
    rows.BeforeDelete = headerEdit;
    DBGrid1->setGridDef(fixedColumns(
        {{"SAHA", "Saha", 160}, {"SADI", "Açıklama", 240}, {"TIP", "Tip", 50}, {"BOY", "Boy", 60}, {"TOPLAM", "Toplam", 60}}));
    DBGrid1->setEditable(true);
    DBGrid1->setColumnButton(QStringLiteral("SAHA"), [this] { SahaSec(); });
    DBGrid1->setDataSet(&rows);
    setWindowTitle(Baslik.isEmpty() ? QStringLiteral("Rapharm Liste Dizaynı") : Baslik);
    showHeader();
}

void Tfrapharm_lst::showHeader()
{
    const DataSet& h = dizayn.header;
    const bool any = h.Active() && !h.IsEmpty();
    edtKodu->setText(RaporKodu);
    edtBaslik->setText(any ? h.FieldByName(QStringLiteral("SADI")).asString() : QString());
    edtNo->setText(any ? h.FieldByName(QStringLiteral("RAPNO")).asString() : QString());
    states();
}

void Tfrapharm_lst::headerIntoEdit()
{
    DataSet& h = dizayn.header;
    if (!h.Active()) h.Open();
    if (!isEditing(h)) h.Edit();
    states();
}

void Tfrapharm_lst::states()
{
    headerStates(dizayn.header);
    edtNo->setReadOnly(dizayn.header.State() != DataSetState::Insert);
}

void Tfrapharm_lst::SahaSec()
{
    DataSet& rows = dizayn.rows;
    if (!rows.Active()) return;
    Field& f = rows.FieldByName(QStringLiteral("SAHA"));
    const QString before = f.asString();
    QString result = before;
    const QString secilen = sahaSec(ListeDizayni::sahaTablosu(RaporKodu), &rows, before);
    if (!secilen.isEmpty()) result = secilen;
    // The same field chosen again changes nothing, so a caption the user has rewritten is not
    // replaced by the OnChange hook that setValue() sets off.
    if (result.isEmpty() || result == before) return;
    if (rows.State() == DataSetState::Browse) rows.Edit();
    f.setValue(result);
}

void Tfrapharm_lst::btnyeniClick()
{
    if (isEditing(dizayn.rows)) dizayn.rows.Post();
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    dizayn.yeni();
    showHeader();
}

void Tfrapharm_lst::btniptalClick()
{
    if (!dizayn.header.Active() || dizayn.header.IsEmpty()) return;
    if (u4Mesaj(QStringLiteral("Kayıt silinecek ?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    dizayn.sil();
    close();
}

void Tfrapharm_lst::btneditClick()
{
    headerIntoEdit();
}

void Tfrapharm_lst::btnpostClick()
{
    DataSet& h = dizayn.header;
    if (h.Active() && !h.IsEmpty()) {
        // Into edit even if untouched, because the title is taken from its box at each save and a
        // field needs the set in edit to be written.
        if (!isEditing(h)) h.Edit();
        h.FieldByName(QStringLiteral("SADI")).setValue(edtBaslik->text());
        if (h.State() == DataSetState::Insert) h.FieldByName(QStringLiteral("RAPNO")).setValue(edtNo->text());
    }
    // Before m_loading is set: if the cell left open is SAHA, its OnChange hook must still run to
    // fetch caption, type and width.
    DBGrid1->commitEditor();
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    dizayn.kaydet();
    // A new layout is now the current one, so cancelling later returns to it and not to the one
    // first opened.
    RaporNo = dizayn.header.FieldByName(QStringLiteral("RAPNO")).asString();
    showHeader();
}

void Tfrapharm_lst::btncancelClick()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    dizayn.oku(RaporNo);
    showHeader();
}

void Tfrapharm_lst::SatirEkleClick()
{
    DataSet& rows = dizayn.rows;
    // kaydet() numbers rows by position, hence Insert() and not Append(): where the new row stands
    // decides where its column comes in the list.
    if (!rows.Active() || rows.IsEmpty()) return; // the first row is typed into the empty grid
    if (edtNo->text().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Master bilgilerini boş geçmeyiniz"));
        return;
    }
    rows.Insert();
}

void Tfrapharm_lst::SatirIptalClick()
{
    satirIptal(&dizayn.rows);
}

void Tfrapharm_lst::FormClose()
{
    // The header is dropped while a row in edit is posted to the set. Nothing is written to
    // YRAPHAR by this function itself. It may run twice, from closeEvent() and at the end of
    // rapharm_lstAc(); the second time no row is left in edit.
    DataSet& h = dizayn.header;
    if (h.Active() && isEditing(h)) h.Cancel();
    DataSet& rows = dizayn.rows;
    if (rows.Active() && isEditing(rows)) rows.Post();
    DBGrid1->setDataSet(nullptr);
}

void Tfrapharm_lst::keyPressEvent(QKeyEvent* e)
{
    runGuarded([&] {
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) SatirIptalClick();
        else if (e->key() == Qt::Key_F6) DBGrid1->cellButtonKey();
        else if (e->key() == Qt::Key_Escape) close();
        else LayoutDesigner::keyPressEvent(e);
    });
}

void Tfrapharm_lst::closeEvent(QCloseEvent* e)
{
    runGuarded([this] { FormClose(); });
    e->accept();
}

void rapharm_lstAc(QWidget* Acan, const QString& Baslik, const QString& RaporKodu, const QString& RaporNo,
                   const QString& DizaynGrubu)
{
    Tfrapharm_lst f(Acan);
    f.Acan = Acan;
    f.Baslik = Baslik;
    f.RaporKodu = RaporKodu;
    f.RaporNo = RaporNo;
    // FormShow() reads these fields, so they are set before it is called. A blank group means "L",
    // the one hazirla() looks for.
    f.DizaynGrubu = DizaynGrubu.isEmpty() ? QStringLiteral("L") : DizaynGrubu;
    f.FormShow();
    dialogHost().modal(QStringLiteral("Tfrapharm_lst"), [&f] { return f.exec(); });
    // Covers a modal run that ended without a close event, and comes while f and its sets still
    // exist.
    f.FormClose();
}

} // namespace vx
