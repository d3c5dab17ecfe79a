/*
 * Builds and runs the fax window: a tree of boxes, a toolbar, and two grids of which one shows at
 * a time. Choosing a box leads to showBox, which loads the user's FAXSRV rows into a local dataset
 * or asks the back end for received faxes. Deletion marks live in that dataset alone; the delete
 * run reads them, changes the database and then tells the back end. mastershow has to run after
 * construction, because it creates the back end and fills the tree.
 */
#include "messaging/faxcenter.h"

#include "framework/plainform.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/fixedcolumns.h"
#include "core/params.h"
#include "framework/u4dosyaui.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "framework/dokyonet.h"
#include "messaging/docbilgi.h"
#include "messaging/faxbackend.h"
#include "messaging/sendfax.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

// Item data role holding the Box value of a tree node. Nodes are found and told apart by this
// value, not by their captions.
constexpr int kBox = Qt::UserRole;

Database& db()
{
    return dbDeri().connection();
}

} // namespace

TfFaxCenter::TfFaxCenter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fFaxCenter"));
    // The form deletes itself on closing, so a pointer returned by FaxCenterAc is not valid after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    tbGonderAl = bar->addBarButton("tbGonderAl", QStringLiteral("&Yenile"), QStyle::SP_BrowserReload);
    tbDeleteSignAll = bar->addBarButton("tbDeleteSignAll", QStringLiteral("Tüm.İşaretle"), QStyle::SP_DialogYesButton);
    tbDeleteAll = bar->addBarButton("tbDeleteAll", QStringLiteral("İşaretlileri Sil"), QStyle::SP_TrashIcon);
    tbSendMail = bar->addBarButton("tbSendMail", QStringLiteral("Ye&ni faks"), QStyle::SP_FileIcon);
    faxkaydet = bar->addBarButton("faxkaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton);
    // There is no received fax to save until showBox switches to the inbox, which enables the
    // button.
    faxkaydet->setEnabled(false);
    bar->addSeparator();
    tbCikis = bar->addBarButton("tbCikis", QStringLiteral("Çı&kış"), QStyle::SP_DialogCloseButton);

    dbtree = new QTreeWidget(this);
    dbtree->setObjectName(QStringLiteral("dbtree"));
    dbtree->setHeaderHidden(true);

    // The order matters: showBox fills these fields by position, result column 0 into field 1
    // (REFNO) up to column 7 into field 8 (DURUM). Field 0, IPTAL, is the local mark and has no
    // column in the query. A field added or moved here needs the same change in that SELECT.
    for (const auto& [name, type, size] : {std::tuple{"IPTAL", u'C', 1}, std::tuple{"REFNO", u'F', 0},
                                           std::tuple{"GORUSNO", u'F', 0}, std::tuple{"KNO", u'V', 10},
                                           std::tuple{"DOCNAME", u'V', 255}, std::tuple{"KODU", u'V', 20},
                                           std::tuple{"TARIH", u'D', 0}, std::tuple{"FAX", u'V', 30},
                                           std::tuple{"DURUM", u'I', 0}})
        qry.addField(QLatin1String(name), type, size);
    qry.FieldByName(QStringLiteral("REFNO")).DisplayFormat = QStringLiteral("0");
    // Added after the nine stored fields, so the calculated ones do not shift the positions
    // showBox relies on.
    qry.addCalcField(QStringLiteral("ISARET"), u'V', 2);
    qry.addCalcField(QStringLiteral("DURUMADI"), u'V', 20);
    // Derives the tick box from IPTAL and the state text from DURUM, so marking a row needs no
    // write to ISARET. The state text is filled for failed faxes and stays empty for waiting and
    // sent ones.
    qry.OnCalcFields = [](DataSet& d) {
        d.FieldByName(QStringLiteral("ISARET"))
            .setValue(d.FieldByName(QStringLiteral("IPTAL")).asString() == QLatin1String("E") ? QStringLiteral("☑")
                                                                                              : QStringLiteral("☐"));
        d.FieldByName(QStringLiteral("DURUMADI"))
            .setValue(d.FieldByName(QStringLiteral("DURUM")).asInteger() == FaxFailed ? QStringLiteral("Gönderilemedi")
                                                                                       : QString());
    };
    gridHeaders = new DataGrid(this);
    gridHeaders->setObjectName(QStringLiteral("gridHeaders"));
    gridHeaders->setGridDef(fixedColumns({{"ISARET", "", 28},
                                          {"REFNO", "Ref.No", 70},
                                          {"DOCNAME", "Belge Adı", 260},
                                          {"TARIH", "Tarih", 130},
                                          {"FAX", "Faks No", 120},
                                          {"KODU", "Müşt.Kodu", 90},
                                          {"DURUMADI", "Durum", 100}}));

    // REFNO is text here, unlike the numeric field of the same name in qry, because it holds the
    // id the fax server gave. The double click and save handlers pass it back to the back end to
    // name the fax.
    for (const auto& [name, type, size] : {std::tuple{"REFNO", u'V', 40}, std::tuple{"TSID", u'V', 40},
                                           std::tuple{"TARIH", u'D', 0}, std::tuple{"SAYFA", u'I', 0},
                                           std::tuple{"BOYUT", u'F', 0}})
        tmpHeaders.addField(QLatin1String(name), type, size);
    tmpHeaders.AfterOpen = [this](DataSet&) { tmpHeadersAfterOpen(); };
    gridInbox = new DataGrid(this);
    gridInbox->setObjectName(QStringLiteral("gridInbox"));
    gridInbox->setGridDef(fixedColumns(
        {{"REFNO", "Ref.No", 90}, {"TSID", "TSID", 140}, {"TARIH", "Tarih", 130}, {"SAYFA", "Sayfa", 60}, {"BOYUT", "Boyut", 90}}));
    // Both grids sit in the same layout; showBox makes one visible and hides the other.
    gridInbox->hide();

    auto* sag = new QWidget(this);
    auto* sagL = new QVBoxLayout(sag);
    sagL->setContentsMargins(0, 0, 0, 0);
    sagL->addWidget(gridHeaders);
    sagL->addWidget(gridInbox);
    auto* split = new QSplitter(this);
    split->addWidget(dbtree);
    split->addWidget(sag);
    // Extra width goes to the grid side, while the tree keeps its size.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    layout->addWidget(StatusBar1);
    resize(1000, 520);

    connect(tbGonderAl, &QToolButton::clicked, this, guarded([this] { tbGonderAlClick(); }));
    connect(tbDeleteSignAll, &QToolButton::clicked, this, guarded([this] { tbDeleteSignAllClick(); }));
    connect(tbDeleteAll, &QToolButton::clicked, this, guarded([this] { tbDeleteAllClick(); }));
    connect(tbSendMail, &QToolButton::clicked, this, guarded([this] { tbSendMailClick(); }));
    connect(faxkaydet, &QToolButton::clicked, this, guarded([this] { faxkaydetClick(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));
    // Reacts to a change of the current node rather than to a click, so moving with the keyboard
    // and calling selectBox load the box as well.
    connect(dbtree, &QTreeWidget::currentItemChanged, this, guarded([this] { dbtreeClick(); }));
    connect(gridHeaders, &DataGrid::activated, this, guarded([this] { toggleMark(); }));
    connect(gridInbox, &DataGrid::activated, this, guarded([this] { cxGridDBTableView1DblClick(); }));
}

// The datasets are members and are destroyed before the QWidget base deletes the child grids.
// Detaching them here keeps the grids from holding pointers to datasets that are already gone.
TfFaxCenter::~TfFaxCenter()
{
    gridHeaders->setDataSet(nullptr);
    gridInbox->setDataSet(nullptr);
}

void TfFaxCenter::mastershow()
{
    setListColour(*this);
    m_tip = u4ParamOku(QStringLiteral("FAXSERVERTIP"));
    setWindowTitle(QStringLiteral("Faks [ ") + m_tip + QStringLiteral(" ]"));
    // Null for an unknown kind. The window still lists and deletes log rows then, since those come
    // from the database; the back end calls are skipped by the null tests. It must exist before
    // the tree is built, because hasInbox decides on the inbox node.
    m_backend = faxBackend(m_tip.trimmed());
    u4FormKonumOku(this);
    // Blocks the tree's signals while it is rebuilt; otherwise selecting the outbox below would
    // load the list before the states are refreshed. The explicit calls at the end do both in the
    // right order.
    QSignalBlocker b(dbtree);
    dbtree->clear();
    auto node = [this](QTreeWidgetItem* parent, int box, const QString& name) {
        auto* i = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(dbtree);
        i->setText(0, name);
        i->setData(0, kBox, box);
        i->setIcon(0, style()->standardIcon(box == BoxFax ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon));
        return i;
    };
    QTreeWidgetItem* root = node(nullptr, BoxFax, QStringLiteral("Faks"));
    QTreeWidgetItem* giden = node(root, BoxOutbox, QStringLiteral("Giden Kutusu"));
    node(root, BoxSent, QStringLiteral("Gönderilen Öğeler"));
    if (m_backend && m_backend->hasInbox()) node(root, BoxInbox, QStringLiteral("Gelen Kutusu"));
    dbtree->expandAll();
    dbtree->setCurrentItem(giden);
    b.unblock();
    refreshStates();
    showBox();
}

// Walks the whole tree and answers null for a box without a node, such as the inbox when the back
// end has none.
QTreeWidgetItem* TfFaxCenter::boxItem(int box) const
{
    for (QTreeWidgetItemIterator it(dbtree); *it; ++it)
        if ((*it)->data(0, kBox).toInt() == box) return *it;
    return nullptr;
}

// No current node counts as the root, which has no list of its own.
int TfFaxCenter::selectedBox() const
{
    const QTreeWidgetItem* i = dbtree->currentItem();
    return i ? i->data(0, kBox).toInt() : BoxFax;
}

// The list is loaded by the tree's change signal, not here, so selecting the box that is already
// current reloads nothing. A box missing from the tree is ignored.
void TfFaxCenter::selectBox(int box)
{
    if (QTreeWidgetItem* i = boxItem(box)) dbtree->setCurrentItem(i);
}

void TfFaxCenter::dbtreeClick()
{
    if (selectedBox() != BoxFax) showBox();
}

void TfFaxCenter::refreshStates()
{
    if (m_backend) m_backend->refreshStates(db(), session().KullaniciKodu);
}

void TfFaxCenter::showBox()
{
    const int box = selectedBox();
    // On the root node the grid, the record count and the save button stay as the previous box
    // left them.
    if (box == BoxFax) return;
    const bool gelen = box == BoxInbox;
    gridHeaders->setVisible(!gelen);
    gridInbox->setVisible(gelen);
    faxkaydet->setEnabled(gelen);
    if (gelen) {
        loadInbox();
        return;
    }
    // The grid is detached during the refill and attached again once the rows are complete.
    // Closing and reopening the dataset drops the previous box's rows together with their marks.
    gridHeaders->setDataSet(nullptr);
    qry.Close();
    qry.Open();
    // Failed faxes stay in the outbox, shown with their mark.
    Query q(db(), QStringLiteral("SELECT REFNO, GORUSNO, KNO, DOCNAME, KODU, TARIH, FAX, DURUM FROM FAXSRV WHERE KNO = :KNO AND ")
                      + (box == BoxSent ? QStringLiteral("DURUM = :DURUM") : QStringLiteral("DURUM <> :DURUM"))
                      + QStringLiteral(" ORDER BY TARIH, REFNO"));
    q.bind(QStringLiteral("KNO"), session().KullaniciKodu);
    // Both boxes bind the same value and differ in the operator: "=" lists state 1 as sent, "<>"
    // lists states 0 and 2 as the outbox. A null DURUM matches neither.
    q.bind(QStringLiteral("DURUM"), int(FaxSent));
    q.exec();
    {
        // The inner block limits the suspension to the fill loop, so it has ended before the
        // cursor moves to the first row.
        auto s = qry.suspendEvents();
        while (q.next()) {
            qry.Append();
            // "H" is unmarked and "E" is marked; a freshly loaded row starts unmarked.
            qry.FieldByName(QStringLiteral("IPTAL")).setValue(QStringLiteral("H"));
            for (int i = 0; i < q.columnCount(); ++i) qry.field(i + 1).setValue(q.value(i));
            qry.Post();
        }
    }
    qry.First();
    gridHeaders->setDataSet(&qry);
    // The marks were just reset, so the next press of the mark-all button has to mark rather than
    // unmark.
    m_allMarked = false;
    StatusBar1->showMessage(QStringLiteral("Kayıt Sayısı : ") + QString::number(qry.RecordCount()));
}

void TfFaxCenter::loadInbox()
{
    gridInbox->setDataSet(nullptr);
    tmpHeaders.Close();
    tmpHeaders.Open();
    QList<ReceivedFax> faxes;
    // When the read fails the back end has shown its message, and the window continues with an
    // empty list and a count of 0.
    if (m_backend && m_backend->hasInbox() && m_backend->receivedFaxes(faxes)) {
        auto s = tmpHeaders.suspendEvents();
        for (const ReceivedFax& r : faxes) {
            tmpHeaders.Append();
            tmpHeaders.FieldByName(QStringLiteral("REFNO")).setValue(r.id);
            tmpHeaders.FieldByName(QStringLiteral("TSID")).setValue(r.tsid);
            tmpHeaders.FieldByName(QStringLiteral("TARIH")).setValue(r.end);
            tmpHeaders.FieldByName(QStringLiteral("SAYFA")).setValue(r.pages);
            tmpHeaders.FieldByName(QStringLiteral("BOYUT")).setValue(r.sizeKb);
            tmpHeaders.Post();
        }
    }
    tmpHeaders.First();
    gridInbox->setDataSet(&tmpHeaders);
    StatusBar1->showMessage(QStringLiteral("Kayıt Sayısı : ") + QString::number(tmpHeaders.RecordCount()));
}

void TfFaxCenter::tmpHeadersAfterOpen()
{
    tmpHeaders.FieldByName(QStringLiteral("BOYUT")).DisplayFormat = QStringLiteral(",0.0 KB");
}

// Opens a received fax by way of a copy in the mail temp folder: id 12 becomes "tmp_12.tiff". The
// viewer starts after the back end reports that the copy succeeded.
void TfFaxCenter::cxGridDBTableView1DblClick()
{
    if (!m_backend || !tmpHeaders.Active() || tmpHeaders.IsEmpty()) return;
    const QString id = tmpHeaders.FieldByName(QStringLiteral("REFNO")).asString();
    QString folder = session().MailTempKlasoru;
    QDir().mkpath(folder);
    const QString name = QStringLiteral("tmp_") + id + QStringLiteral(".tiff");
    if (m_backend->copyReceived(id, QDir(folder).filePath(name))) u4DosyaAc(folder, name, this);
}

void TfFaxCenter::faxkaydetClick()
{
    if (!m_backend || selectedBox() != BoxInbox || !tmpHeaders.Active() || tmpHeaders.IsEmpty()) return;
    // The dialog comes before any file work, so cancelling it leaves nothing in the document
    // folder.
    const DocBilgi bilgi = docbilgiAc(QString(), QString(), this);
    if (!bilgi.Kabul || bilgi.iptal()) return;
    const QString id = tmpHeaders.FieldByName(QStringLiteral("REFNO")).asString();
    const QString altKlasor = u4ParamOku(QStringLiteral("DOCFOLDFAX")).trimmed();
    // An empty DOCFOLDFAX files straight into DOCPATH. The subfolder is also kept apart in
    // altKlasor, because DokBelgeEkle receives it separately from the full path.
    const QString klasor = QDir(u4ParamOku(QStringLiteral("DOCPATH")).trimmed()).filePath(altKlasor);
    if (!QDir().mkpath(klasor)) {
        u4Uyari(QStringLiteral("\"") + klasor + QStringLiteral("\" klasörü oluşturulamadı"));
        return;
    }
    // The name combines the session's date with the clock's time, not the transmission end: id 12
    // with session date 5 March 2024, saved at 14:07:09, becomes "12_20240305_140709.tiff".
    const QString yol = QDir(klasor).filePath(receivedFaxFileName(id, QDateTime(session().OturumTarihi.date(), QTime::currentTime())));
    // Stopping here keeps a failed copy from getting a BELGE row that points to no file.
    if (!m_backend->copyReceived(id, yol)) return;
    // The copy is already in the document folder: only its BELGE row is added.
    const QVariantList degerler{bilgi.Kodu};
    QString stored;
    DokBelgeEkle(yol, QString(), bilgi.Konu, QStringLiteral("KODU"), QStringLiteral("KODU"), nullptr, &degerler, altKlasor,
                 false, false, true, true, stored);
}

// States are refreshed first, so a fax the server has just answered for appears in its new box at
// once.
void TfFaxCenter::tbGonderAlClick()
{
    refreshStates();
    showBox();
}

// Changes the local row and nothing in FAXSRV, so a mark is lost when the box is reloaded.
void TfFaxCenter::toggleMark()
{
    if (!qry.Active() || qry.IsEmpty()) return;
    const bool on = qry.FieldByName(QStringLiteral("IPTAL")).asString() != QLatin1String("E");
    qry.Edit();
    qry.FieldByName(QStringLiteral("IPTAL")).setValue(on ? QStringLiteral("E") : QStringLiteral("H"));
    qry.Post();
}

void TfFaxCenter::tbDeleteSignAllClick()
{
    if (!qry.Active() || qry.IsEmpty()) return;
    // The button flips one flag for the whole list instead of inverting each mark. With one of
    // three rows marked by hand, the first press marks all three and the second unmarks all three.
    m_allMarked = !m_allMarked;
    // The loop runs the cursor past the last row, so the user's position is remembered and
    // restored.
    const int at = qry.RecNo();
    for (qry.First(); !qry.Eof(); qry.Next()) {
        qry.Edit();
        qry.FieldByName(QStringLiteral("IPTAL")).setValue(m_allMarked ? QStringLiteral("E") : QStringLiteral("H"));
        qry.Post();
    }
    qry.setRecNo(at);
}

void TfFaxCenter::tbDeleteAllClick()
{
    if (u4Mesaj(QStringLiteral("Seçili fakslar silinecektir emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    Database& d = db();
    struct Isaretli {
        double refNo, gorusNo;
        int durum;
    };
    // The marked rows are copied out by row index, which leaves the cursor where it is and makes
    // the delete loop independent of the dataset.
    QList<Isaretli> silinecek;
    if (qry.Active())
        for (int r = 0; r < qry.RecordCount(); ++r)
            if (qry.rowValue(r, qry.FieldByName(QStringLiteral("IPTAL"))).toString() == QLatin1String("E"))
                silinecek << Isaretli{qry.rowValue(r, qry.FieldByName(QStringLiteral("REFNO"))).toDouble(),
                                      qry.rowValue(r, qry.FieldByName(QStringLiteral("GORUSNO"))).toDouble(),
                                      qry.rowValue(r, qry.FieldByName(QStringLiteral("DURUM"))).toInt()};
    for (const Isaretli& f : silinecek) {
        const bool gitmedi = f.durum != FaxSent;
        try {
            // Each fax has its own transaction, so one failure does not undo the others. The
            // commit comes after the last delete, and the scope ends before the handler runs, so
            // no transaction stays open while the message is shown.
            Transaction t(d);
            d.exec(QStringLiteral("DELETE FROM FAXSRV WHERE REFNO = :REFNO"), {{QStringLiteral("REFNO"), f.refNo}});
            // A fax that did not go out takes its activity and documents with it.
            if (f.gorusNo > 0 && gitmedi) {
                // A null GORUSNO reads as 0 and fails the test above, so faxes without an activity
                // skip both deletes.
                d.exec(QStringLiteral("DELETE FROM GORUSMELER WHERE GORUSNO = :GORUSNO"), {{QStringLiteral("GORUSNO"), f.gorusNo}});
                d.exec(QStringLiteral("DELETE FROM BELGE WHERE GORUSNO = :GORUSNO"), {{QStringLiteral("GORUSNO"), f.gorusNo}});
            }
            t.commit();
        } catch (const DbError&) {
            u4Uyari(QStringLiteral("İptal işlemi tamamlanamadı (Ref.No: ") + faxRefText(f.refNo) + u')');
            continue;
        }
        // Runs after the commit: if the database delete failed, the loop has already moved on and
        // the server's files stay with the row. Sent faxes are not taken back.
        if (gitmedi && m_backend) m_backend->remove(f.refNo);
    }
    // The reload removes deleted rows from the grid and also clears the mark of a fax whose
    // deletion failed.
    refreshStates();
    showBox();
}

void TfFaxCenter::tbSendMailClick()
{
    sendfaxAc({QString()}, {QString()}, {QString()}, QString(), QString(), QString(), 0, 0, 0, this);
}

void TfFaxCenter::tbCikisClick()
{
    closeForm(*this);
}

void TfFaxCenter::keyPressEvent(QKeyEvent* e)
{
    // formKey answers true when it has dealt with the key, for instance by running the exit
    // callback; other keys get the default handling.
    if (formKey(e, {}, [this] { tbCikisClick(); })) return;
    QWidget::keyPressEvent(e);
}

void TfFaxCenter::closeEvent(QCloseEvent* e)
{
    // The position is stored while the form still exists; mastershow reads it at the next opening.
    u4FormKonumKaydet(this);
    QWidget::closeEvent(e);
}

TfFaxCenter* FaxCenterAc()
{
    auto* f = openMdiForm<TfFaxCenter>(nullptr);
    f->mastershow();
    return f;
}

} // namespace vx
