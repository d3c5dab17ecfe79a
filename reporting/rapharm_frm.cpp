/*
 * Edits one print layout stored in YRAPHAR: a header row with SECTIP "M" and cell rows with a
 * blank SECTIP, tied together by RKODU and RAPNO. FormLayoutEditor holds both as data sets and
 * does the checks and the writing; the window binds its controls to them and turns clicks and keys
 * into calls. ac() opens header and cells, yeni() starts a header whose cells stay closed until
 * kaydet() has stored it, and hucreleriAc() opens the cells for the header's current number. Cells
 * are posted one by one on the way, while a header not saved by kaydet() is cancelled.
 */
#include "reporting/rapharm_frm.h"

#include "core/db/database.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/baseformdbmd.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"
#include "framework/u4popup.h"
#include "reporting/formyazdir.h"
#include "reporting/layoutrows.h"
#include "reporting/u4export.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfrapharm_frm* frapharm_frm = nullptr;

namespace {

const QString kPrj = QStringLiteral("Vortanix5");
constexpr int kMaxPageLines = 255;

// A field the data set does not have is skipped without an error, so the same kind of default list
// works on a table lacking some of the columns.
void setValues(DataSet& d, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    for (const auto& [f, v] : values)
        if (Field* x = d.FindField(QLatin1String(f))) x->setValue(v);
}

double nextRapharno(Database& db)
{
    return u4NumaraAlBag(QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"), QStringLiteral("RAPHARNO"), db);
}

} // namespace

// Both data sets take the parameter db and not m_db: members are initialised in the order of their
// declaration, and m_db is declared last.
FormLayoutEditor::FormLayoutEditor(Database& db)
    : rapharm(&db, QStringLiteral("YRAPHAR")), raphard(&db, QStringLiteral("YRAPHAR")), m_db(db)
{
    // One filter serves both sets and the SECTIP parameter tells them apart: "M" for the header,
    // blank for the cells. COALESCE lets a cell stored with a NULL SECTIP match the blank too; a
    // plain comparison would lose it.
    rapharm.Filter = QStringLiteral("RKODU=:RKODU and RAPNO=:RAPNO and COALESCE(SECTIP,'')=:SECTIP");
    raphard.Filter = rapharm.Filter;
    raphard.OrderBy = QStringLiteral("YATAY, DIKEY, RAPHARNO");

    // Only the number: the checks come before the transaction opens (kaydet).
    rapharm.BeforePost = [this](DataSet& h) {
        // yeni() leaves 0 here, which marks a header still to be numbered. One read from the table
        // has its number already and keeps it.
        if (h.FieldByName(QStringLiteral("RAPHARNO")).asFloat() <= 0)
            h.FieldByName(QStringLiteral("RAPHARNO")).setValue(nextRapharno(m_db));
    };

    // A cell gets its code and number from the header, so without a usable header number the
    // insert is stopped before a row exists.
    raphard.BeforeInsert = [this](DataSet&) {
        if (formNo().isEmpty()) {
            u4Uyari(QStringLiteral("Lütfen Master bilgilerini boş geçmeyiniz"));
            Abort();
        }
    };
    // RKODU and RAPNO are copied from the header and SECTIP is blank, which is just what the cell
    // filter asks for. A cell with other values would be stored but be missing when hucreleriAc()
    // reads the cells again.
    raphard.OnNewRecord = [this](DataSet& c) {
        setValues(c, {{"PRJKOD", kPrj}, {"RKODU", rapharm.FieldByName(QStringLiteral("RKODU")).value()},
                      {"RAPNO", rapharm.FieldByName(QStringLiteral("RAPNO")).value()}, {"SECTIP", QString()},
                      {"SECDIZ", rapharm.FieldByName(QStringLiteral("SECDIZ")).value()}, {"DOKTIP", QString()},
                      {"DEFRAP", QString()}, {"SAHA", QString()}, {"SADI", QString()}, {"TIP", QString()},
                      {"DOSYA", QString()}, {"DEF2", QString()}});
    };
    raphard.BeforePost = [this](DataSet& c) {
        const QString saha = c.FieldByName(QStringLiteral("SAHA")).asString();
        // With DOSYA filled, "PARAYAZ(TUTAR)" passes, also with blanks after the bracket, while
        // "PARAYAZ(TUTAR" is refused. The same text with a blank DOSYA is refused as well. Abort()
        // comes before the numbering below, so a refused cell uses up no number.
        if (saha.startsWith(QLatin1String("PARAYAZ("))
            && (!saha.trimmed().endsWith(u')') || c.FieldByName(QStringLiteral("DOSYA")).asString().trimmed().isEmpty())) {
            u4Uyari(QStringLiteral("PARAYAZ kuralı : PARAYAZ( AlanAdı )  ve  DOSYA alanı dolu olmalıdır"));
            Abort();
        }
        // Numbered as it is written: a cell abandoned before its post takes no number.
        if (c.FieldByName(QStringLiteral("RAPHARNO")).asFloat() <= 0)
            c.FieldByName(QStringLiteral("RAPHARNO")).setValue(nextRapharno(m_db));
    };
}

// Blank means there is no usable header: either no record or a number of spaces alone. The insert
// check, kaydet() and SatirEkleClick() all rely on this one test.
QString FormLayoutEditor::formNo() const
{
    return hasRecord(rapharm) ? rapharm.FieldByName(QStringLiteral("RAPNO")).asString().trimmed()
                                                  : QString();
}

// An unsaved header is cancelled, not posted, before the set is closed for the new parameters. A
// header that is found goes straight into edit, so its controls can be typed into. If none is
// found, the set stays open and empty, formNo() is blank and the cells are opened for that blank
// number.
void FormLayoutEditor::ac(const QString& RaporNo)
{
    if (rapharm.Active() && isEditing(rapharm)) rapharm.Cancel();
    rapharm.Close();
    rapharm.FilterParams = {{QStringLiteral("RKODU"), RaporKodu}, {QStringLiteral("RAPNO"), RaporNo},
                            {QStringLiteral("SECTIP"), QStringLiteral("M")}};
    rapharm.Open();
    if (!rapharm.IsEmpty()) rapharm.Edit();
    hucreleriAc();
}

// Unlike the header, a cell still in edit is posted. If its BeforePost check refuses it, the
// function ends there with the set still open and the cell's text kept. The number comes from the
// header, so rapharm must stand on the right record before this is called.
void FormLayoutEditor::hucreleriAc()
{
    if (raphard.Active() && isEditing(raphard)) raphard.Post();
    raphard.Close();
    raphard.FilterParams = {{QStringLiteral("RKODU"), RaporKodu}, {QStringLiteral("RAPNO"), formNo()},
                            {QStringLiteral("SECTIP"), QString()}};
    raphard.Open();
    raphard.First();
}

void FormLayoutEditor::yeni()
{
    // The open cells belong to the old header, so they are posted and closed before the header set
    // moves on. They stay closed afterwards, and SatirEkleClick() reads that as a layout which may
    // not be saved yet.
    if (raphard.Active() && isEditing(raphard)) raphard.Post();
    raphard.Close();
    if (rapharm.Active() && isEditing(rapharm)) rapharm.Cancel();
    // After sil() the header set is closed, and Append() needs it open.
    if (!rapharm.Active()) rapharm.Open();
    rapharm.Append();
    setValues(rapharm, {{"RAPHARNO", 0}, {"PRJKOD", kPrj}, {"RKODU", RaporKodu}, {"RAPNO", QStringLiteral("01")},
                        {"SECTIP", QStringLiteral("M")}, {"SECDIZ", DizaynGrubu}, {"XLEFT", 5}, {"XTOP", 5},
                        {"XWIDTH", 0}, {"XHEIGHT", 0}, {"YCINS", QStringLiteral("D")}, {"YAZTIP", QStringLiteral("D")},
                        {"DOKTIP", QString()}, {"DEFRAP", QString()}, {"SAHA", QString()}, {"SADI", QString()},
                        {"TIP", QString()}, {"DOSYA", QString()}, {"DEF2", QString()}});
}

// The checks run in order and each Abort() leaves the header in edit with its values, so the user
// can correct them and save again. The transaction opens after the last check, so no message box
// waits while it is open.
void FormLayoutEditor::kaydet()
{
    if (formNo().isEmpty()) {
        u4Uyari(QStringLiteral("Master bilgileri boş geçilemez"));
        Abort();
    }
    // With the header not in edit there is nothing to write, and the cells are neither posted nor
    // reopened.
    if (!isEditing(rapharm)) return;
    // The duplicate and height checks below read the fields, so they need the values updated
    // first. The number check above runs earlier still, which is why btnpostClick() calls
    // UpdateRecord() itself before coming here.
    rapharm.UpdateRecord();
    if (isEditing(raphard)) raphard.Post();
    // Asked for a new header alone, since states() locks the number on a stored one. The count
    // ignores SECTIP, so leftover cells under the code and number block it too. yeni() proposes
    // "01": if the code already has an "01", the user must type another number, such as "02".
    if (rapharm.State() == DataSetState::Insert
        && m_db.scalar(QStringLiteral("select count(*) from YRAPHAR where RKODU=:RKODUAL and RAPNO=:RAPNOAL"),
                       {{QStringLiteral("RKODUAL"), rapharm.FieldByName(QStringLiteral("RKODU")).asString()},
                        {QStringLiteral("RAPNOAL"), formNo()}})
                   .toInt()
               > 0) {
        u4Uyari(QStringLiteral("Yazmış olduğunuz Master bilgiler mevcut"));
        Abort();
    }
    // A page of no lines (a new layout's 0) cannot be printed.
    const qlonglong height = rapharm.FieldByName(QStringLiteral("XHEIGHT")).asInteger();
    // Both ends are allowed: 1 and 255 pass, 0 and 256 do not. The edit box takes three digits, so
    // 999 can be typed and has to be caught here.
    if (height < 1 || height > kMaxPageLines) {
        u4Uyari(QStringLiteral("Yükseklik 1 ile 255 arasında olmalıdır"));
        Abort();
    }
    Transaction t(m_db);
    // BeforePost takes the number on the same connection, so numbering and writing both fall
    // inside the transaction. If either throws, commit() is not reached.
    rapharm.Post();
    t.commit();
    // From here on a new layout can take cells: the set is opened for the number just stored.
    hucreleriAc();
}

void FormLayoutEditor::vazgec(const QString& RaporNo)
{
    // The cell must be cancelled before ac(), because hucreleriAc() would otherwise post it and
    // save what the user wanted to drop.
    if (isEditing(raphard)) raphard.Cancel();
    if (isEditing(rapharm)) rapharm.Cancel();
    ac(RaporNo);
}

void FormLayoutEditor::sil()
{
    // Read before the cancels below: cancelling a header not yet stored takes its row away, and
    // the number with it.
    const QString no = hasRecord(rapharm) ? rapharm.FieldByName(QStringLiteral("RAPNO")).asString()
                                                              : QString();
    if (isEditing(raphard)) raphard.Cancel();
    if (isEditing(rapharm)) rapharm.Cancel();
    Transaction t(m_db);
    deleteLayoutRows(m_db, RaporKodu, no, {QString(), QStringLiteral("S"), QStringLiteral("M")});
    t.commit();
    raphard.Close();
    rapharm.Close();
}

// --- The window ---------------------------------------------------------------------

Tfrapharm_frm::Tfrapharm_frm(QWidget* parent) : LayoutDesigner(parent), dizayn(dbDeri().connection())
{
    setObjectName(QStringLiteral("Tfrapharm_frm"));
    setWindowTitle(QStringLiteral("Rapharm Form Dizaynı"));
    resize(900, 620);
    auto* l = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    addRecordBar(bar, [this] { btnyeniClick(); }, [this] { btniptalClick(); }, [this] { btneditClick(); },
                 [this] { btnpostClick(); }, [this] { btncancelClick(); }, [this](QBoxLayout* b) {
                     btnExcel = addButton(b, "btnExcel", "E&xcel", [this] { btnExcelClick(); });
                     btnOnizleme = addButton(b, "btnOnizleme", "Öni&zleme", [this] { btnOnizlemeClick(); });
                     btnExcel->setAutoRaise(true);
                     btnOnizleme->setAutoRaise(true);
                 });
    l->addLayout(bar);

    dsHeader.setDataSet(&dizayn.rapharm);
    auto* head = new QGridLayout;
    int cell = 0;
    const auto place = [&](const char* label, QWidget* w) {
        // Fields fill the grid in pairs, each taking a label column and an editor column. Cell 0
        // goes to row 0, columns 0 and 1; cell 3 to row 1, columns 2 and 3. The order of the
        // place() calls is therefore the order on screen.
        const int row = cell / 2, col = (cell % 2) * 2;
        head->addWidget(new QLabel(QString::fromUtf8(label), this), row, col);
        head->addWidget(w, row, col + 1);
        ++cell;
    };
    // The member pointer is passed by reference, so one call both sets the member and returns the
    // widget for place(). A maxLength of 0 leaves the length as it is.
    const auto edit = [this](DBEdit*& e, const char* name, const char* field, int maxLength = 0) {
        e = new DBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(&dsHeader);
        e->setDataField(QLatin1String(field));
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    const auto list = [this](DBComboBox*& c, const char* name, const char* field, const QStringList& items,
                             const QStringList& values) {
        c = new DBComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setDataSource(&dsHeader);
        c->setDataField(QLatin1String(field));
        c->setItems(items, values);
        return c;
    };
    edtKodu = new QLineEdit(this);
    edtKodu->setObjectName(QStringLiteral("edtKodu"));
    edtKodu->setReadOnly(true);
    place("Form Kodu", edtKodu);
    place("Form No", edit(dbedtNo, "dbedtNo", "RAPNO"));
    place("Form Başlığı", edit(dbedtBaslik, "dbedtBaslik", "SADI"));
    place("Sol Boşluk", edit(dbedtSol, "dbedtSol", "XLEFT", 3));
    place("Üst Boşluk", edit(dbedtUst, "dbedtUst", "XTOP", 3));
    place("Yükseklik", edit(dbedtYukseklik, "dbedtYukseklik", "XHEIGHT", 3));
    place("Kalem Sayısı", edit(dbedtKalem, "dbedtKalem", "XWIDTH", 3));
    place("Yazı Boyutu", list(cbYaziBoyutu, "cbYaziBoyutu", "YCINS", {"Dar", "Normal"}, {"D", "N"}));
    place("Yazıcı Kalite", list(cbYaziciKalite, "cbYaziciKalite", "YAZTIP", {"Dos", "Windows"}, {"D", "W"}));
    {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit(dbedtFont, "dbedtFont", "YAZFONTNAME"), 1);
        // The name is chosen in FontSec(), which writes name and size together.
        dbedtFont->setReadOnly(true);
        btnFont = addButton(h, "btnFont", "...", [this] { FontSec(); });
        place("Yazı Tipi", w);
    }
    place("Yazı Tipi Boyutu", edit(dbedtFontBoyu, "dbedtFontBoyu", "YAZFONTSIZE"));
    place("Satır Aralığı", edit(dbedtSatirAra, "dbedtSatirAra", "YAZSATIRARA"));
    cbYazici = new QComboBox(this);
    cbYazici->setObjectName(QStringLiteral("cbYazici"));
    cbYazici->setEditable(true);
    place("Yazıcı İsmi/Yolu", cbYazici);
    place("Kağıt Boyutu", list(cbKagitBoyutu, "cbKagitBoyutu", "KAGITBOYUT", {"", "A4", "66 Satır", "33 Satır"},
                               {"", "A4", "66", "33"}));
    place("Kağıt Kaynağı", list(cbKagitKaynagi, "cbKagitKaynagi", "KAGITKAYNAK",
                                {"", "Sürekli form", "Elle kağıt besleme"}, {"", "S", "E"}));
    l->addLayout(head);
    // This combo is not bound to dsHeader, so it is kept in step by hand: here from combo to
    // field, in showPrinter() from field to combo. m_showing stops text set by the program from
    // being written back, and the comparison keeps an unchanged name from putting the header into
    // edit.
    connect(cbYazici, &QComboBox::currentTextChanged, this, guarded([this](const QString& s) {
                if (m_showing || !hasRecord(dizayn.rapharm)) return;
                if (dizayn.rapharm.FieldByName(QStringLiteral("YAZPRNNAME")).asString() == s) return;
                headerIntoEdit();
                dizayn.rapharm.FieldByName(QStringLiteral("YAZPRNNAME")).setValue(s);
            }));
    dsHeader.OnStateChange = [this](DataSource&) { runGuarded([this] { states(); }); };
    dsHeader.OnDataChange = [this](DataSource&, const Field* f) {
        // A null field is taken as a change of the whole record, so the printer name is shown
        // again then as well.
        if (!f || f->FieldName.compare(QLatin1String("YAZPRNNAME"), Qt::CaseInsensitive) == 0)
            runGuarded([this] { showPrinter(); });
    };

    auto* gridBox = new QHBoxLayout;
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->groupPanel()->hide();
    gridBox->addWidget(DBGrid1, 1);
    auto* side = new QVBoxLayout;
    btnSatirEkle = addButton(side, "btnSatirEkle", "Satır Ekle", [this] { SatirEkleClick(); });
    btnSatirIptal = addButton(side, "btnSatirIptal", "Satır iptal", [this] { SatirIptalClick(); });
    u4ResimYukle(15, btnSatirIptal);
    btnSatirIptal->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    side->addStretch(1);
    gridBox->addLayout(side);
    l->addLayout(gridBox, 1);
}

Tfrapharm_frm::~Tfrapharm_frm()
{
    // The grid is a child widget, deleted by the QWidget base after the members of this class are
    // gone. Still attached, it would point at a destroyed dizayn.raphard.
    DBGrid1->setDataSet(nullptr);
    dsHeader.setDataSet(nullptr);
}

void Tfrapharm_frm::FormShow()
{
    setListColour(*this);
    m_showing = true;
    // Code and group go in before ac(), which puts the code into the filter parameters. yeni()
    // later takes both from here for a new header.
    dizayn.RaporKodu = RaporKodu;
    dizayn.DizaynGrubu = DizaynGrubu;
    dizayn.ac(RaporNo);
    edtKodu->setText(RaporKodu);
    DBGrid1->setGridDef(fixedColumns({{"DOSYA", "Dosya", 90}, {"SAHA", "Saha , Fonksiyon", 220}, {"SADI", "Saha Adı", 160},
                                      {"YATAY", "Yatay", 50}, {"DIKEY", "Dikey", 50}, {"BOY", "Boy", 45},
                                      {"DOKTIP", "Tip", 40}, {"GETDEC", "Dec", 40}}));
    DBGrid1->setEditable(true);
    DBGrid1->setColumnButton(QStringLiteral("DOSYA"), [this] { runGuarded([this] { DosyaSec(); }); });
    DBGrid1->setColumnButton(QStringLiteral("SAHA"), [this] { runGuarded([this] { SahaSec(); }); });
    DBGrid1->setDataSet(&dizayn.raphard);
    // Adding items to an empty combo selects the first one and reports a text change. With
    // m_showing off, that would write the first installed printer into the header. showPrinter()
    // puts the stored name back once the list is filled.
    cbYazici->clear();
    cbYazici->addItems(QPrinterInfo::availablePrinterNames());
    m_showing = false;
    showPrinter();
    states();
}

void Tfrapharm_frm::showPrinter()
{
    const DataSet& h = dizayn.rapharm;
    const QString name = hasRecord(h) ? h.FieldByName(QStringLiteral("YAZPRNNAME")).asString() : QString();
    if (cbYazici->currentText() == name) return;
    // The old value is restored instead of plain false: opening the header inside FormShow() can
    // lead here, and clearing the flag then would let the filling of the printer list write into
    // the header.
    const bool was = m_showing;
    m_showing = true;
    cbYazici->setCurrentText(name);
    m_showing = was;
}

// Does not start an edit on a closed or empty set, but the buttons are refreshed in each case.
// Callers that write a field must therefore check hasRecord() first, as FontSec() does.
void Tfrapharm_frm::headerIntoEdit()
{
    DataSet& h = dizayn.rapharm;
    if (h.Active() && !h.IsEmpty() && !isEditing(h)) h.Edit();
    states();
}

void Tfrapharm_frm::states()
{
    headerStates(dizayn.rapharm);
    // Cells are stored under the header's number. Changing it on a stored header would leave them
    // behind under the old one.
    dbedtNo->setReadOnly(dizayn.rapharm.State() != DataSetState::Insert);
}

void Tfrapharm_frm::btnyeniClick()
{
    // yeni() posts the current cell, so text still in the cell editor has to reach the row first.
    DBGrid1->commitEditor();
    dizayn.yeni();
    states();
}

void Tfrapharm_frm::btniptalClick()
{
    if (u4Mesaj(QStringLiteral("Bu dizaynı silmek istediğinizden emin misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes)
        return;
    if (u4Mesaj(QStringLiteral("Eğer bu dizaynı silerseniz bir daha form bastıramayabilirsiniz. Devam?"),
                QStringLiteral("Dikkat"), 1)
        != mrYes)
        return;
    dizayn.sil();
    // sil() has closed both sets. They are opened again for the old number, which now finds no
    // rows, before the buttons are set and the window closes.
    dizayn.ac(RaporNo);
    states();
    close();
}

void Tfrapharm_frm::btneditClick()
{
    headerIntoEdit();
}

void Tfrapharm_frm::btnpostClick()
{
    DBGrid1->commitEditor();
    dizayn.rapharm.UpdateRecord();
    dizayn.kaydet();
    states();
}

void Tfrapharm_frm::btncancelClick()
{
    dizayn.vazgec(RaporNo);
    states();
}

void Tfrapharm_frm::btnExcelClick()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    ExcelAktar(&dizayn.raphard, DBGrid1);
}

void Tfrapharm_frm::btnOnizlemeClick()
{
    DBGrid1->commitEditor();
    const DataSet& h = dizayn.rapharm;
    if (!hasRecord(h)) return;
    // owner is passed by address and lives for the length of this call. The layout goes by code
    // and number, the data to print as the caller's own data sets.
    const PrintOwner owner = printOwnerOf(SahipForm, {DetayVeri, MasterVeri, CariVeri});
    FormYazdir(h.FieldByName(QStringLiteral("RKODU")).asString(), h.FieldByName(QStringLiteral("RAPNO")).asString(),
               DetayVeri, MasterVeri, CariVeri, AnahtarAlan, CariKod, &owner, QString(), 0);
}

void Tfrapharm_frm::SatirEkleClick()
{
    DataSet& c = dizayn.raphard;
    // Cells are closed after yeni(). They may be opened here if the header has a number and is no
    // longer in edit; otherwise the row would hang on a header that is not in the table.
    if (!c.Active()) {
        // A header not saved yet has no cells to add to.
        if (dizayn.formNo().isEmpty() || isEditing(dizayn.rapharm)) {
            u4Uyari(QStringLiteral("Lütfen Master bilgilerini boş geçmeyiniz"));
            return;
        }
        dizayn.hucreleriAc();
    }
    // Editor text first, then the row, then the new one. If the post is refused by the PARAYAZ
    // check, Append() is not reached and the faulty cell stays current.
    DBGrid1->commitEditor();
    if (isEditing(c)) c.Post();
    c.Append();
}

void Tfrapharm_frm::SatirIptalClick()
{
    satirIptal(&dizayn.raphard);
}

void Tfrapharm_frm::FontSec()
{
    DataSet& h = dizayn.rapharm;
    if (!hasRecord(h)) return;
    if (!FontDialog1) {
        FontDialog1 = new QFontDialog(this);
        FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
        FontDialog1->setOption(QFontDialog::DontUseNativeDialog);
    }
    QFont start(h.FieldByName(QStringLiteral("YAZFONTNAME")).asString());
    const int size = int(h.FieldByName(QStringLiteral("YAZFONTSIZE")).asInteger());
    // QFont accepts sizes above 0, so a header with no size yet keeps the default of the font.
    if (size > 0) start.setPointSize(size);
    FontDialog1->setCurrentFont(start);
    const int r = dialogHost().modal(QStringLiteral("TFontDialog"),
                                     [this] { return FontDialog1->exec() == QDialog::Accepted ? int(mrOk) : int(mrCancel); });
    if (r != mrOk) return;
    const QFont chosen = FontDialog1->currentFont();
    headerIntoEdit();
    h.FieldByName(QStringLiteral("YAZFONTNAME")).setValue(chosen.family());
    h.FieldByName(QStringLiteral("YAZFONTSIZE")).setValue(chosen.pointSize());
}

// "GECFAT" stands for the lines of the form that opened the designer: if their data set is on
// STOKHAR, the answer is "STOKHAR". With no such form, or once it is destroyed and the QPointer is
// null, the name itself comes back. Other names are returned trimmed.
QString Tfrapharm_frm::sahaTablosu(const QString& Dosya) const
{
    if (Dosya.trimmed().compare(QLatin1String("GECFAT"), Qt::CaseInsensitive) != 0) return Dosya.trimmed();
    const auto* owner = qobject_cast<const TfBaseFormDBMD*>(SahipForm.data());
    if (const auto* t = owner ? dynamic_cast<const TableDataSet*>(owner->detail()) : nullptr) return t->TableName;
    return Dosya.trimmed();
}

void Tfrapharm_frm::DosyaSec()
{
    DataSet& c = dizayn.raphard;
    if (!hasRecord(c)) return;
    Field& f = c.FieldByName(QStringLiteral("DOSYA"));
    QString result;
    u4listAc(QStringLiteral("YDOSYAL"), QString(), QStringLiteral("DOSYA"), QStringLiteral("DOSYA"), QString(), QString(),
             &c, f.asString(), QString(), QString(), result);
    if (result.trimmed().isEmpty()) return;
    // A row being inserted is already in edit and must stay an insert, so Edit() is called just
    // for a row at rest.
    if (!isEditing(c)) c.Edit();
    f.setValue(result);
}

void Tfrapharm_frm::SahaSec()
{
    DataSet& c = dizayn.raphard;
    if (!hasRecord(c)) return;
    const QString table = sahaTablosu(c.FieldByName(QStringLiteral("DOSYA")).asString());
    Field& f = c.FieldByName(QStringLiteral("SAHA"));
    const QString result = sahaSec(table, &c, f.asString());
    if (result.trimmed().isEmpty()) return;
    if (!isEditing(c)) c.Edit();
    f.setValue(result);
}

void Tfrapharm_frm::FormClose()
{
    // The header is dropped but a cell in edit is saved, as elsewhere in this window. The grid is
    // detached before the cells close, so it does not follow a set that is going away.
    DataSet& h = dizayn.rapharm;
    if (h.Active() && isEditing(h)) h.Cancel();
    DataSet& c = dizayn.raphard;
    if (c.Active() && isEditing(c)) c.Post();
    DBGrid1->setDataSet(nullptr);
    c.Close();
}

void Tfrapharm_frm::keyPressEvent(QKeyEvent* e)
{
    runGuarded([&] {
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier) SatirIptalClick();
        else if (e->key() == Qt::Key_F6) DBGrid1->cellButtonKey();
        else if (e->key() == Qt::Key_Insert) SatirEkleClick();
        else if (e->key() == Qt::Key_Escape) close();
        else LayoutDesigner::keyPressEvent(e);
    });
}

void Tfrapharm_frm::closeEvent(QCloseEvent* e)
{
    runGuarded([this] { FormClose(); });
    e->accept();
}

} // namespace vx
