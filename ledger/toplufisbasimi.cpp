/*
 * Lists vouchers by date or document number, lets the user tick them and prints the ticked ones
 * one by one. FormShow builds the fields and the grid of mhfism and has to run before the buttons
 * have anything to work on. JvImgBtn1Click packs the inputs into a TopluFisSecimi, has
 * topluFisSecimiReddi check it and topluFisListele refill mhfism. The tick field SEC ties the
 * parts together: the grid, tumunuIsaretle and ToolButton13Click share its values E and H.
 */
#include "ledger/toplufisbasimi.h"

#include "framework/plainform.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"
#include "ledger/mhfisbasim.h"
#include "ledger/mhfisgirisi.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Name of the tick field. E means ticked and H not ticked; the query, the grid's check field, the
// two select buttons and the print loop must keep agreeing on these letters.
const QString kSec = QStringLiteral("SEC");

} // namespace

// Checks only the bounds of the chosen mode, so the other pair may be empty. The first missing
// bound gives the message. A start after the end is not refused: for 10 May to 5 May the query
// simply finds no row.
QString topluFisSecimiReddi(const TopluFisSecimi& s)
{
    if (s.fisNoIle) {
        if (s.evrak1.isEmpty()) return QStringLiteral("Başlangıç Fiş Numarasını Belirtiniz");
        if (s.evrak2.isEmpty()) return QStringLiteral("Bitiş Fiş Numarasını Belirtiniz");
        return QString();
    }
    if (!s.tarih1.isValid()) return QStringLiteral("Başlangıç Tarihini Belirtiniz");
    if (!s.tarih2.isValid()) return QStringLiteral("Bitiş Tarihini Belirtiniz");
    return QString();
}

// Runs the query before emptying the list, so an exception from the query leaves the former rows
// in place. `liste` must already have its fields, SEC among them, because result columns are
// matched to fields by name.
void topluFisListele(Database& db, const TopluFisSecimi& s, DataSet& liste)
{
    // The condition that is true for any row lets each later filter start with AND, whichever of
    // them are used.
    QString sql = QStringLiteral("select M.*, 'H' as SEC from MHFISM M where 1=1");
    Params p;
    if (s.fisNoIle) {
        sql += QStringLiteral(" AND M.EVRAKNO>=:EVRAKNO AND M.EVRAKNO<=:EVRAKNO2");
        // The bounds go in as typed and are compared as strings: between 1 and 3 also lies 20,
        // while 9 comes after 10.
        p = {{QStringLiteral("EVRAKNO"), s.evrak1}, {QStringLiteral("EVRAKNO2"), s.evrak2}};
    } else {
        // The end date counts with all of its day: a voucher stamped with a time is in.
        sql += QStringLiteral(" AND M.TARIH>=:TAR1 AND M.TARIH<:TAR2");
        // For 1 to 31 March the bounds are 1 March 00:00 and 1 April 00:00, the latter excluded: a
        // voucher of 31 March 17:45 is listed, one of 1 April 00:00 is not.
        p = {{QStringLiteral("TAR1"), QDateTime(s.tarih1, QTime(0, 0))},
             {QStringLiteral("TAR2"), QDateTime(s.tarih2.addDays(1), QTime(0, 0))}};
    }
    // Blanks around the code are dropped for the test and for the bound value alike, so a code
    // typed with a trailing blank still matches.
    if (!s.ozelKod.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND M.OZELKOD=:OZELKOD");
        p.emplace_back(QStringLiteral("OZELKOD"), s.ozelKod.trimmed());
    }
    // This is also the printing order, as ToolButton13Click walks the rows from top to bottom.
    sql += QStringLiteral(" order by M.FISNO");
    Query q(db, sql);
    // Read once from start to end, nothing else running meanwhile.
    q.setStreaming(true);
    q.bind(p);
    q.exec();
    // Column positions are looked up once instead of for each row. A field without a column in the
    // result has a negative position, and its cell stays empty.
    std::vector<int> sutun(liste.fieldCount());
    for (int i = 0; i < liste.fieldCount(); ++i) sutun[i] = q.columnIndex(liste.field(i).FieldName);
    const int sec = liste.FieldByName(kSec).index();
    // Bound controls are held still while the rows are replaced, so the grid need not follow each
    // append.
    liste.DisableControls();
    liste.clearRows();
    while (q.next()) {
        DataSet::Row row(liste.fieldCount());
        for (int i = 0; i < liste.fieldCount(); ++i)
            if (sutun[i] >= 0) row[i] = liste.field(i).normalize(q.value(sutun[i]));
        // Set after the copy loop, so the tick starts as H whatever the copy put there.
        row[sec] = QStringLiteral("H");
        liste.appendRow(row);
    }
    liste.EnableControls();
    liste.First();
}

// Steps back from the first of the month, so the day itself does not matter: 31 March 2024 becomes
// 1 March, then 1 February, and daysInMonth gives 29 February as the end. January falls into the
// year before: 15 January 2024 gives 1 to 31 December 2023.
std::pair<QDate, QDate> oncekiAy(const QDate& d)
{
    const QDate ilk = QDate(d.year(), d.month(), 1).addMonths(-1);
    return {ilk, QDate(ilk.year(), ilk.month(), ilk.daysInMonth())};
}

// Builds the widgets and connects the signals; the fields, the grid columns and the proposed dates
// wait for FormShow. The three print datasets use the same connection and are not opened here.
Tftoplufisbasimi::Tftoplufisbasimi(QWidget* parent)
    : ReportForm("ftoplufisbasimi", QStringLiteral("Toplu Fiş Basımı"), Shape::Flush, parent),
      qmhhesapplanview(&dbDeri().connection()), qmhfism(&dbDeri().connection()), qmhfish(&dbDeri().connection())
{
    resize(1000, 600);
    qmhfish.ChunkSize = 10000;

    // The bar paints the theme's gradient under its buttons (ToolBar1CustomDraw).
    setToolBar({ReportButton::own("ToolButton9", QStringLiteral("Tümünü Seç"), QStyle::SP_DialogApplyButton,
                                  [this] { ToolButton9Click(); })
                    .into(&ToolButton9),
                ReportButton::own("ToolButton11", QStringLiteral("Tümünü Kaldır"), QStyle::SP_DialogResetButton,
                                  [this] { ToolButton11Click(); })
                    .into(&ToolButton11),
                ReportButton::own("ToolButton13", QStringLiteral("Fiş Basımı"), QStyle::SP_FileDialogDetailedView,
                                  [this] { ToolButton13Click(); })
                    .into(&ToolButton13),
                ReportButton::cikis("ToolButton3", QStringLiteral("         Çıkış        "))
                    .afterSeparator()
                    .runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3)});
    ToolBar1 = toolBar();

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(10, 8, 10, 8);
    auto* RadioGroup1 = new QGroupBox(panel);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* rl = new QVBoxLayout(RadioGroup1);
    RadioTarih = new QRadioButton(QStringLiteral("Tarih"), RadioGroup1);
    RadioFisNo = new QRadioButton(QStringLiteral("Fiş. No"), RadioGroup1);
    rl->addWidget(RadioTarih);
    rl->addWidget(RadioFisNo);
    auto* grup = new QButtonGroup(this);
    grup->addButton(RadioTarih, 0);
    grup->addButton(RadioFisNo, 1);
    // Happens before the handler is connected, and idClicked answers clicks only, so FormShow has
    // to call RadioGroup1Click itself to enable the right boxes.
    RadioTarih->setChecked(true);
    g->addWidget(RadioGroup1, 0, 0, 3, 1);

    const auto etiket = [panel, g](const QString& t, int row, int col) { g->addWidget(new QLabel(t, panel), row, col); };
    aDateEdit1 = new TaDateEdit(panel, "aDateEdit1");
    aDateEdit2 = new TaDateEdit(panel, "aDateEdit2");
    Edit2 = new QLineEdit(panel);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(panel);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit1 = new TaComboEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->XlTable = QStringLiteral("OKOD");
    Edit1->XlFilter = QStringLiteral("FALAN='MHFISMOZELKOD'");
    Edit1->XlKey = QStringLiteral("OKOD");
    for (QWidget* w : {static_cast<QWidget*>(aDateEdit1), static_cast<QWidget*>(aDateEdit2), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit1)})
        w->setFixedWidth(130);
    etiket(QStringLiteral("Başlangıç Tarihi"), 0, 1);
    g->addWidget(aDateEdit1, 0, 2);
    etiket(QStringLiteral("Bitiş Tarihi"), 0, 3);
    g->addWidget(aDateEdit2, 0, 4);
    etiket(QStringLiteral("Başlangıç Fiş No"), 1, 1);
    g->addWidget(Edit2, 1, 2);
    etiket(QStringLiteral("Bitiş Fiş No"), 1, 3);
    g->addWidget(Edit3, 1, 4);
    etiket(QStringLiteral("Özel Kod"), 2, 1);
    g->addWidget(Edit1, 2, 2);
    JvImgBtn1 = new QPushButton(QStringLiteral("Listele"), panel);
    JvImgBtn1->setObjectName(QStringLiteral("JvImgBtn1"));
    JvImgBtn1->setMinimumWidth(110);
    g->addWidget(JvImgBtn1, 2, 4);
    lblkayitsay = new QLabel(panel);
    lblkayitsay->setObjectName(QStringLiteral("lblkayitsay"));
    lblkayitsay->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    g->addWidget(lblkayitsay, 0, 5, 3, 1, Qt::AlignRight | Qt::AlignBottom);
    g->setColumnStretch(5, 1);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->groupPanel()->hide(); // no grouping by a dragged column
    body()->addWidget(panel);
    body()->addWidget(cxGrid1, 1);

    // The id is dropped because RadioGroup1Click reads the state of RadioTarih directly.
    connect(grup, &QButtonGroup::idClicked, this, guarded([this](int) { RadioGroup1Click(); }));
    connect(JvImgBtn1, &QPushButton::clicked, this, guarded([this] { JvImgBtn1Click(); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DBTableView1DblClick(); }));
}

// The grid is a child widget, deleted by the base class destructor after the member mhfism is
// already gone. Detaching it here keeps it from reaching a destroyed dataset.
Tftoplufisbasimi::~Tftoplufisbasimi()
{
    cxGrid1->setDataSet(nullptr);
}

// The flag is raised first, so a failure further down is not repeated at the next show. The order
// matters: the fields are defined before mhfism opens, and the read-only loop needs the complete
// set of fields. A second call would add the SEC field again.
void Tftoplufisbasimi::FormShow()
{
    m_gosterildi = true;
    u4AlanlariYap(QStringLiteral("MHFISM"), mhfism);
    Field& sec = mhfism.addField(kSec, u'V', 1);
    sec.DisplayLabel = QStringLiteral("Seç");
    mhfism.Open();
    u4AlanFormatla(mhfism);
    for (const char* f : {"FISNO", "YEVMIYENO"}) mhfism.FieldByName(QLatin1String(f)).DisplayFormat = QStringLiteral("0");
    // Only the tick can be changed.
    for (int i = 0; i < mhfism.fieldCount(); ++i) mhfism.field(i).ReadOnly = mhfism.field(i).FieldName != kSec;
    GridDef d;
    // The tick column goes in front; the columns after it come from the list definition L_MHFISM.
    d.columns << GridColumnDef{QStringLiteral("Seç"), kSec};
    d.columns.back().width = 40;
    GridDef liste;
    QString baslik, saha;
    u4cxListeSahaYap(&liste, nullptr, QStringLiteral("L_MHFISM"), baslik, saha);
    d.columns += liste.columns;
    cxGrid1->setGridDef(d);
    cxGrid1->setDataSet(&mhfism);
    // E is the value that counts as ticked, the same one tumunuIsaretle is given by
    // ToolButton9Click and the print loop looks for.
    cxGrid1->model()->setCheckField(kSec, QStringLiteral("E"));
    cxGrid1->setEditable(true);
    setListColour(*this);
    // Proposes the whole month before the session's date: on 15 April the boxes show 1 to 31
    // March.
    const auto [ilk, son] = oncekiAy(session().OturumTarihi.date());
    aDateEdit1->setDate(ilk);
    aDateEdit2->setDate(son);
    RadioGroup1Click();
    u4FormDiziEkle(&Tftoplufisbasimi::staticMetaObject);
}

// Disabling a box does not clear it, so switching the mode back brings its former bounds into use
// again.
void Tftoplufisbasimi::RadioGroup1Click()
{
    const bool tarih = RadioTarih->isChecked();
    aDateEdit1->setEnabled(tarih);
    aDateEdit2->setEnabled(tarih);
    Edit2->setEnabled(!tarih);
    Edit3->setEnabled(!tarih);
}

// Reads the boxes of both modes and lets fisNoIle decide which pair counts. When a bound is
// missing only the warning appears, and the former list, its ticks and the count stay. A
// successful listing replaces the rows, so ticks set before are lost.
void Tftoplufisbasimi::JvImgBtn1Click()
{
    TopluFisSecimi s;
    s.fisNoIle = RadioFisNo->isChecked();
    s.tarih1 = aDateEdit1->date();
    s.tarih2 = aDateEdit2->date();
    s.evrak1 = Edit2->text();
    s.evrak2 = Edit3->text();
    s.ozelKod = Edit1->text();
    if (const QString red = topluFisSecimiReddi(s); !red.isEmpty()) return u4Uyari(red);
    topluFisListele(dbDeri().connection(), s, mhfism);
    lblkayitsay->setText(QStringLiteral("Listelenen Kayıt Sayısı: ") + QString::number(mhfism.RecordCount()));
}

// Writes `sec` into each listed row through Edit and Post, then returns to the row the user was
// on. Does nothing while the dataset is closed or empty.
void Tftoplufisbasimi::tumunuIsaretle(const QString& sec)
{
    if (!mhfism.Active() || mhfism.IsEmpty()) return;
    // An edit still open is posted first, so the walk does not move the cursor away from a
    // half-finished row.
    if (mhfism.State() != DataSetState::Browse) mhfism.Post();
    const DataSet::Bookmark yer = mhfism.GetBookmark();
    mhfism.DisableControls();
    for (mhfism.First(); !mhfism.Eof(); mhfism.Next()) {
        mhfism.Edit();
        mhfism.FieldByName(kSec).setValue(sec);
        mhfism.Post();
    }
    // The cursor goes back before the controls wake up, so the grid does not first show the end of
    // the walk.
    mhfism.GotoBookmark(yer);
    mhfism.EnableControls();
}

void Tftoplufisbasimi::ToolButton9Click()
{
    tumunuIsaretle(QStringLiteral("E"));
}

void Tftoplufisbasimi::ToolButton11Click()
{
    tumunuIsaretle(QStringLiteral("H"));
}

// Prints the ticked rows in list order after one confirmation. For each, fisBasimVerisiAc gets the
// three print datasets and the voucher's FISNO, then FormYazdir gets qmhfish and the list itself.
// With the ticks H, E, E the first row is skipped and two vouchers are printed.
void Tftoplufisbasimi::ToolButton13Click()
{
    if (!mhfism.Active() || mhfism.IsEmpty()) return u4Uyari(QStringLiteral("Bastırılacak Kayıt Yok"));
    // A tick just set may still be in an open edit; posting it makes it part of the rows read
    // below.
    if (mhfism.State() != DataSetState::Browse) mhfism.Post();
    if (u4Mesaj(QStringLiteral("Seçilen fişler yazdırılacaktır. Emin misiniz?"), QStringLiteral("Yazdır"), 1) != mrYes) return;
    const int sec = mhfism.FieldByName(kSec).index();
    // Built once and passed by address to each FormYazdir call, so it has to live as long as the
    // loop.
    const PrintOwner sahip = printOwnerOf(this, {&mhfism, &qmhfish});
    for (int r = 0; r < mhfism.RecordCount(); ++r) {
        if (mhfism.rowValue(r, sec).toString() != QLatin1String("E")) continue;
        // Row indexes count from 0 and record numbers from 1, so index 4 is record 5. The row must
        // become current because FieldByName reads the current row.
        mhfism.setRecNo(r + 1);
        fisBasimVerisiAc(qmhhesapplanview, qmhfism, qmhfish, mhfism.FieldByName(QStringLiteral("FISNO")).value());
        const QString soru = mhfism.FieldByName(QStringLiteral("EVRAKNO")).asString() + QStringLiteral(" nolu fatura bastırıldımı ?");
        // The same voucher again until the user says it came out.
        do {
            FormYazdir(QStringLiteral("F_MHFISM"), QString(), &qmhfish, &mhfism, nullptr, QString(), QString(), &sahip,
                       QStringLiteral("Y"), 0);
        } while (u4Mesaj(soru, QStringLiteral("Yazdır"), 1) != mrYes);
    }
}

void Tftoplufisbasimi::ToolButton3Click()
{
    closeForm(*this);
}

// Opens the current voucher in the entry form. FISNO is written with format f and no decimals,
// because the default number format would turn 1234567 into 1.23457e+06 inside the condition.
void Tftoplufisbasimi::cxGrid1DBTableView1DblClick()
{
    if (!mhfism.Active() || mhfism.IsEmpty()) return;
    mhFisGirisiAc(false, false,
                  QStringLiteral("FISNO=") + QString::number(mhfism.FieldByName(QStringLiteral("FISNO")).asFloat(), 'f', 0),
                  QStringLiteral("1"), this);
}

// Pairs names with pointers to this form's own members. The pointers are valid only while the form
// lives, and a changed name breaks whatever looks the dataset up by it.
QList<std::pair<QString, DataSet*>> Tftoplufisbasimi::printDataSets()
{
    return {{QStringLiteral("qmhfism"), &qmhfism},
            {QStringLiteral("qmhfish"), &qmhfish},
            {QStringLiteral("qmhhesapplanview"), &qmhhesapplanview},
            {QStringLiteral("mhfism"), &mhfism}};
}

// Showing the window again after hiding it does not run FormShow, so the list, the ticks and the
// chosen dates are kept.
void Tftoplufisbasimi::showEvent(QShowEvent* e)
{
    ReportForm::showEvent(e);
    if (!m_gosterildi) runGuarded([this] { FormShow(); });
}

} // namespace vx
