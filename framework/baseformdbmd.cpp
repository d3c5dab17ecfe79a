/*
 * Adds a box of lines under the header pages of the single-table form and ties the lines to what
 * the header does. The lines are the dataset behind dSourceh; when they were declared, m_detail
 * prepares, links and shapes them in MasterShow, so declareDetail has to run before it. The
 * header's state opens and shuts the lines for typing, its post writes their cached changes, and a
 * cancel, a return to the list or a close drops them through detailCancel.
 */
#include "framework/baseformdbmd.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

TfBaseFormDBMD::TfBaseFormDBMD(QWidget* parent) : TfBaseFormDBM(parent)
{
    setWindowTitle(QStringLiteral("Master / Detay"));
    dSourceh.AutoEdit = false;

    // The list bar's report button is SpeedButton2 on this form.
    SpeedButton2 = TfBaseFormDBM::SpeedButton1;
    // Renamed because the strip's delete-line button below takes the name "SpeedButton1"; a lookup
    // by name would otherwise find two.
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    // Existing connections to this form are cut first: a click still wired to the virtual
    // SpeedButton1Click would delete a line here instead of opening the report.
    disconnect(SpeedButton2, nullptr, this, nullptr);
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));

    // The header pages above, the lines below.
    QLayout* entry = TabSheet1->layout();
    entry->removeWidget(pnlArzGirisZemin);
    Splitter1 = new QSplitter(Qt::Vertical, TabSheet1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(pnlArzGirisZemin);
    GroupBox3 = new QGroupBox(Splitter1);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* lines = new QHBoxLayout(GroupBox3);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    Panel2 = new QWidget(GroupBox3);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(31);
    auto* strip = new QVBoxLayout(Panel2);
    strip->setContentsMargins(2, 2, 2, 2);
    SatirIptal = new QToolButton(Panel2);
    SatirIptal->setObjectName(QStringLiteral("SpeedButton1"));
    SatirIptal->setToolTip(QStringLiteral("Satır iptal"));
    SatirIptal->setText(QStringLiteral("X"));
    SatirIptal->setEnabled(false);
    SpeedButton1 = SatirIptal;
    strip->addWidget(SatirIptal);
    strip->addStretch();
    lines->addWidget(Panel2);
    Splitter1->addWidget(GroupBox3);
    pnlArzGirisZemin->setMinimumHeight(177);
    Splitter1->setSizes({177, 260});
    // Height gained when the window grows goes to the lines; the header pages keep theirs.
    Splitter1->setStretchFactor(1, 1);
    entry->addWidget(Splitter1);
    connect(SatirIptal, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
}

TfBaseFormDBMD::~TfBaseFormDBMD() = default;

void TfBaseFormDBMD::declareDetail(TableDataSet& lines, DeclaredDetail::Link link)
{
    declareDetail(lines, DetailDeclaration{.table = lines.TableName, .link = std::move(link)});
}

void TfBaseFormDBMD::declareDetail(TableDataSet& lines, DetailDeclaration declaration)
{
    // master() is read at this point, so a form that edits a live table must have called
    // useLiveMaster earlier. The lines are held by reference and have to outlive their use here.
    m_detail = std::make_unique<DeclaredDetail>(master(), lines, std::move(declaration));
    lines.CachedUpdates = true;
    dSourceh.setDataSet(&lines);
}

void TfBaseFormDBMD::declareDetail(TableDataSet& lines)
{
    declareDetail(lines, dictionaryLink(lines.TableName));
}

void TfBaseFormDBMD::MasterShow()
{
    if (m_detail) {
        // The header's own connection comes first, then the form's, then the shared one, so the
        // lines are read where the header is.
        Database* db = master().Connection ? master().Connection : Baglanti;
        m_detail->prepare(db ? *db : dbDeri().connection());
        // Following before the header shows: a new record started at show finds its lines open.
        m_detail->follow();
    }
    TfBaseFormDBM::MasterShow();
    if (!m_detail) return;
    // The line grids of the variants sit in the lines' box.
    for (DataGrid* g : GroupBox3->findChildren<DataGrid*>()) {
        // A grid already on the lines is not set again, but each grid in the box gets the declared
        // shape.
        if (g->dataSet() != &m_detail->lines()) g->setDataSet(&m_detail->lines());
        m_detail->shapeGrid(*g);
    }
}

void TfBaseFormDBMD::dSetBeforeDelete()
{
    // The base hook runs first: an exception from it leaves the lines undeleted.
    TfBaseFormDBM::dSetBeforeDelete();
    // In the delete's transaction: a failure later keeps the lines with their header.
    if (m_detail && m_detail->declaration().deletedWithHeader) m_detail->deleteLines();
}

void TfBaseFormDBMD::adjustPolicy(RecordCyclePolicy& p)
{
    p.texts.deleteQuestion = QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?");
    p.texts.deleteFailedShowsError = true;
}

void TfBaseFormDBMD::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    const DataSetState st = dSource.State();
    const bool edit = st == DataSetState::Edit || st == DataSetState::Insert;
    // The button's enabled state is also the test in SpeedButton1Click and appendLine, so both do
    // nothing while the header is only being browsed.
    SatirIptal->setEnabled(edit);
    dSourceh.AutoEdit = edit;
}

void TfBaseFormDBMD::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
    writeDetail();
}

void TfBaseFormDBMD::writeDetail()
{
    // The lines kept in cached updates are written inside the header's transaction.
    DataSet* d = detail();
    // Lines without cached updates are passed over, as no batch is waiting to be applied.
    if (d && d->Active() && d->CachedUpdates) d->ApplyUpdates();
}

void TfBaseFormDBMD::detailWrittenOnCommit()
{
    Database* db = master().Connection ? master().Connection : Baglanti;
    if (!db || !m_detail) return;
    db->afterCommit([this] {
        // The cache still holds changes the document has written itself; dropping them before the
        // refresh keeps a later ApplyUpdates from writing them twice.
        m_detail->lines().CancelUpdates();
        m_detail->refresh();
    });
}

void TfBaseFormDBMD::detailCancel()
{
    DataSet* d = detail();
    if (!d || !d->Active()) return;
    // With cached updates the whole batch goes, posted lines included. Without them only the line
    // being typed is cancelled, and lines posted earlier stay.
    if (d->CachedUpdates) d->CancelUpdates();
    else if (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert) d->Cancel();
}

void TfBaseFormDBMD::btnyeniClick()
{
    YeniKayitGecisi = true;
    // The destructor clears the flag even when the base insert throws, so a failed insert cannot
    // leave it set.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{YeniKayitGecisi};
    TfBaseFormDBM::btnyeniClick();
}

void TfBaseFormDBMD::btncancelClick()
{
    detailCancel();
    TfBaseFormDBM::btncancelClick();
}

void TfBaseFormDBMD::TabSheet2Show()
{
    if (editing()) detailCancel();
    TfBaseFormDBM::TabSheet2Show();
}

void TfBaseFormDBMD::SpeedButton1Click()
{
    DataSet* d = detail();
    if (!SatirIptal->isEnabled() || !d || !d->Active()) return;
    // An empty dataset in Insert still goes on: the first line being typed can be dropped before
    // any row exists.
    if (d->IsEmpty() && d->State() != DataSetState::Insert) return;
    d->Delete(); // a line not yet posted is dropped
}

void TfBaseFormDBMD::appendLine()
{
    DataSet* d = detail();
    if (!SatirIptal->isEnabled() || !d || !d->Active()) return;
    // The header's typed values first: a new line takes the header's fields.
    master().UpdateRecord();
    // An exception from Post skips Append, so the refused line stays current for correction.
    if (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert) d->Post();
    d->Append();
}

void TfBaseFormDBMD::SpeedButton2Click()
{
    // Named with its class on purpose: a plain call would reach this form's override, which
    // deletes a line.
    TfBaseFormDBM::SpeedButton1Click();
}

bool TfBaseFormDBMD::unsavedChanges()
{
    DataSet* d = detail();
    if (d && d->Active()) {
        // Brings a value still in an editor into the line first, otherwise the last typed cell
        // would not count as a change.
        d->UpdateRecord();
        if (d->Modified() || d->UpdatesPending()) return true;
    }
    return TfBaseFormDBM::unsavedChanges();
}

bool TfBaseFormDBMD::FormClose()
{
    // The lines are dropped only once the base agrees to close; staying keeps them as typed.
    if (!TfBaseFormDBM::FormClose()) return false;
    detailCancel();
    return true;
}

} // namespace vx
