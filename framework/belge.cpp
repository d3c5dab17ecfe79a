/*
 * Lists the general documents of the BELGE table, adds, opens, edits and deletes them, and has a
 * form that edits one row. Tfbelge fills its grid from a query row for row, so a handler that acts
 * on the chosen document first calls syncCurrent to move the query to the grid's row. After an add
 * or a delete, Yenile reads the table again. The edit form is opened through BelgeFAc, which hands
 * it the list to refresh after a save.
 */
#include "framework/belge.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dokyonet.h"
#include "framework/openform.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/u4dosyaui.h"
#include "framework/u4popup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kTitle = QStringLiteral("Döküman Yönetimi");
const QString kConfirmList = QStringLiteral("Bu dosyayı listeden silmek istediğinize emin misiniz");

// The order here is the grid's column order, and Yenile uses the same index to set each width.
QList<DocColumn> listColumns()
{
    return {{QStringLiteral("Dosya Adı"), QStringLiteral("DOCNAME"), 139},
            {QStringLiteral("Konumu"), QStringLiteral("DOCPATH"), 200},
            {QStringLiteral("Özel Konum"), QStringLiteral("DOCSPECFOLD"), 75},
            {QStringLiteral("Açıklama"), QStringLiteral("DOCTITLE"), 268},
            {QStringLiteral("Özel Kod"), QStringLiteral("BELGEOKOD1"), 72}};
}

// The MDI window holding a form, else the form.
void closeForm(QWidget* w)
{
    if (auto* s = qobject_cast<QMdiSubWindow*>(w->parentWidget())) s->close();
    else w->close();
}

} // namespace

QString belgeSablonu(const QString& Uzanti)
{
    // Backslashes become slashes, the separator QDir works with on every platform.
    const QString folder = QString(u4ParamOku(QStringLiteral("SABLONPATH")).trimmed()).replace(u'\\', u'/');
    const bool excel = Uzanti.compare(QLatin1String(".XLS"), Qt::CaseInsensitive) == 0;
    const QStringList kinds = excel ? QStringList{QStringLiteral(".xls"), QStringLiteral(".xlsx"), QStringLiteral(".ods")}
                                    : QStringList{QStringLiteral(".doc"), QStringLiteral(".docx"), QStringLiteral(".odt")};
    const QDir dir(folder);
    // An empty path would make QDir list the working directory, so a MASTER file lying there could
    // be taken for the template.
    const QStringList files = folder.isEmpty() ? QStringList() : dir.entryList(QDir::Files);
    for (const QString& kind : kinds)
        for (const QString& f : files)
            if (f.compare(QStringLiteral("MASTER") + kind, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    // With no match a path is returned all the same, such as MASTER.XLS in that folder; the caller
    // must not take it as proof that the file exists.
    return QDir(folder).filePath(QStringLiteral("MASTER") + Uzanti.toUpper());
}

// --- Tfbelge -------------------------------------------------------------------------

Tfbelge::Tfbelge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fbelge"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(870, 593);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = bar->addBarButton("ToolButton1", QStringLiteral("     Çıkış     "), QStyle::SP_DialogCloseButton);
    btnTamam = bar->addBarButton("btnTamam", QStringLiteral("     Tamam     "), QStyle::SP_DialogOkButton);
    // Tamam is hidden through the bar's last action, so it must stay the last button added, or
    // another would vanish in its place.
    bar->actions().last()->setVisible(false);
    lay->addWidget(bar);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setFixedWidth(30);
    const auto button = [strip](const char* name, int top, int glyph, QStyle::StandardPixmap fallback,
                                const QString& hint) { return docStripButton(strip, name, top, glyph, fallback, hint); };
    btnEkle = button("btnEkle", 4, 83, QStyle::SP_FileDialogNewFolder, QStringLiteral("Varolan dosyayı listeye ekle"));
    btnSatirIptal = button("btnSatirIptal", 30, 15, QStyle::SP_TrashIcon, QStringLiteral("Satır iptal"));
    btnExcel = button("btnExcel", 56, 20, QStyle::SP_FileDialogListView, QStringLiteral("Yeni excel belgesi"));
    btnWord = button("btnWord", 82, 19, QStyle::SP_FileIcon, QStringLiteral("Yeni word belgesi"));
    body->addWidget(strip);

    gridModel = new QStandardItemModel(this);
    DBGrid1 = docGrid(this, gridModel);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    body->addWidget(DBGrid1);
    lay->addLayout(body);

    PopupMenu1 = new QMenu(this);
    QAction* ac = PopupMenu1->addAction(QStringLiteral("Birlikte aç"));
    QAction* duzelt = PopupMenu1->addAction(QStringLiteral("Düzelt"));
    QAction* iptal = PopupMenu1->addAction(QStringLiteral("İptal"));
    connect(ac, &QAction::triggered, this, guarded(this, &Tfbelge::AcClick));
    connect(duzelt, &QAction::triggered, this, guarded(this, &Tfbelge::DuzeltClick));
    connect(iptal, &QAction::triggered, this, guarded(this, &Tfbelge::SilClick));
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); }));
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this] { AcClick(); }));
    connect(ToolButton1, &QToolButton::clicked, this, guarded([this] { closeForm(this); }));
    connect(btnTamam, &QToolButton::clicked, this, guarded(this, &Tfbelge::TamamClick));
    connect(btnEkle, &QToolButton::clicked, this, guarded(this, &Tfbelge::EkleClick));
    connect(btnSatirIptal, &QToolButton::clicked, this, guarded(this, &Tfbelge::SilClick));
    connect(btnExcel, &QToolButton::clicked, this, guarded([this] { YeniBelgeClick(QStringLiteral(".XLS")); }));
    connect(btnWord, &QToolButton::clicked, this, guarded([this] { YeniBelgeClick(QStringLiteral(".DOC")); }));

    // A TEKLIFMALNO of null and one of 0 both count as belonging here; rows with another value are
    // left out. The order by DOCNO puts the highest number last, which is where Yenile(true) looks
    // for a document just added.
    m_query = std::make_unique<QueryDataSet>(dbDeri().DBConn.get(),
                                             QStringLiteral("SELECT * FROM BELGE WHERE COALESCE(TEKLIFMALNO, 0) = 0 "
                                                            "ORDER BY DOCNO"));
    // Without a connection the window still opens, with an empty grid.
    if (dbDeri().DBConn.get()) runGuarded([this] { Yenile(); });
}

Tfbelge::~Tfbelge() = default;

// Runs the query again, refills the grid and selects a row. The earlier selection is not kept: of
// five rows, toLast selects index 4, otherwise index 0.
void Tfbelge::Yenile(bool toLast)
{
    const QList<DocColumn> cols = listColumns();
    // An open query is closed first so that Open reads the table again and shows rows changed
    // since.
    if (m_query->Active()) m_query->Close();
    m_query->Open();
    fillDocModel(*gridModel, *m_query, cols);
    for (int c = 0; c < cols.size(); ++c) DBGrid1->setColumnWidth(c, cols[c].width);
    if (gridModel->rowCount() > 0)
        DBGrid1->setCurrentIndex(gridModel->index(toLast ? gridModel->rowCount() - 1 : 0, 0));
}

bool Tfbelge::syncCurrent()
{
    if (!m_query->Active() || m_query->IsEmpty()) return false;
    const QModelIndex i = DBGrid1->currentIndex();
    // Grid rows count from 0 and records from 1, so grid row 4 is record 5; with nothing selected
    // the first record is taken. This holds only while the grid shows the rows in the query's
    // order, so sorting the grid alone would make the handlers act on the wrong document.
    m_query->setRecNo((i.isValid() ? i.row() : 0) + 1);
    return true;
}

void Tfbelge::EkleClick()
{
    const QString file = openFileDialogSeam()(
        this, QStringLiteral("Tüm Dosyalar (*);;Word Dosyaları (*.doc *.docx *.odt);;Excel Dosyaları (*.xls *.xlsx *.ods)"));
    if (file.isEmpty()) return;
    QString stored;
    DokBelgeEkle(file, QString(), QString(), QString(), QString(), nullptr, nullptr, QString(), true, true, true, true,
                 stored);
    // An empty stored name is taken as nothing added, so the list and its selection are left
    // alone.
    if (!stored.isEmpty()) Yenile(true);
}

void Tfbelge::YeniBelgeClick(const QString& Uzanti)
{
    const QString sablon = belgeSablonu(Uzanti);
    // The extension is that of the template found, not the one asked for: ".DOC" answered by
    // MASTER.odt with number 1250 gives "1250.odt".
    const QString ext = u'.' + QFileInfo(sablon).suffix();
    const double no = u4NumaraAl(QStringLiteral("DOCNO"), QStringLiteral("BELGE"), QStringLiteral("DOCNO"));
    // Fixed format with no decimals: the default format would turn 1234567 into "1.23457e+06".
    const QString name = QString::number(no, 'f', 0) + ext;
    QString stored;
    DokBelgeEkle(sablon, name, QString(), QString(), QString(), nullptr, nullptr, QString(), false, true, true, true,
                 stored);
    if (stored.isEmpty()) return;
    Yenile(true);
    const QFileInfo fi(stored);
    u4DosyaAc(fi.absolutePath(), fi.fileName(), this);
}

// Deletes the document's row and then, after a second question, its file. Answering no to that
// question leaves the file on disk without a row.
void Tfbelge::SilClick()
{
    if (!syncCurrent()) return;
    if (u4Mesaj(kConfirmList, QStringLiteral("Uyarı"), 1) != mrYes) return;
    const QString folder = DokKlasorYolu(*m_query);
    // A document with no folder ends here, before its row or file is touched.
    if (folder.trimmed().isEmpty()) return;
    // The number and the file path are copied now, because Yenile below reads the query again and
    // moves it to another record.
    const QVariant docno = m_query->FindField(QStringLiteral("DOCNO"))->value();
    const QString file = docFileIn(folder, m_query->FindField(QStringLiteral("DOCNAME"))->asString());
    // The file goes only after its row: a row that cannot be deleted keeps its file.
    Database& db = dbDeri().connection();
    {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM BELGE WHERE DOCNO = :DOCNO"), {{QStringLiteral("DOCNO"), docno}});
        tx.commit();
    }
    Yenile();
    if (u4Mesaj(QStringLiteral("Dosyayı bilgisayarınızdan kaldırmak istediğinize emin misiniz"), QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    // By now the row is gone for good; a path that came back empty and a file that cannot be
    // removed give the same message.
    if (file.isEmpty() || !QFile::remove(file))
        u4Uyari(QStringLiteral("Dosya bulunamadı veya dosya şu an kullanımda") + QStringLiteral("\r\n\r\n")
                + QStringLiteral("Silme işlemi başarısız"));
}

void Tfbelge::AcClick()
{
    if (syncCurrent()) DokBelgeAc(*m_query);
}

void Tfbelge::DuzeltClick()
{
    if (!syncCurrent()) return;
    // The edit form opens on this one DOCNO, with neither the query dialog nor a new record, and
    // gets this list as its owner.
    BelgeFAc(false, false,
             QStringLiteral("DOCNO=") + sqlQuoted(m_query->FindField(QStringLiteral("DOCNO"))->asString()),
             QStringLiteral("1"), this);
}

void Tfbelge::TamamClick()
{
    // With no row to choose, SecilenDOCNO keeps the value it had, and the window closes all the
    // same.
    if (syncCurrent()) SecilenDOCNO = m_query->FindField(QStringLiteral("DOCNO"))->asFloat();
    closeForm(this);
}

void Tfbelge::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        runGuarded([this] { closeForm(this); });
        // Returning here keeps the key from QWidget's handler, which would pass it on to the
        // parent.
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        runGuarded([this] { AcClick(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

// --- TfBelgeF ------------------------------------------------------------------------

void TfBelgeF::MasterShow()
{
    // The table and screen code have to be set before the base call, which builds the form from
    // them.
    DosyaAdi = QStringLiteral("BELGE");
    EkranKodu = QStringLiteral("0981");
    setWindowTitle(kTitle);
    TfBaseFormDBM::MasterShow();
}

// Cleans the file name and subfolder and numbers a new record. Both checks come before the first
// setValue, so a refusal leaves the fields as typed.
void TfBelgeF::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    Field& name = dSet.FieldByName(QStringLiteral("DOCNAME"));
    Field& shape = dSet.FieldByName(QStringLiteral("DOCSPECFOLD"));
    QString cleanName, cleanShape;
    // A blank name skips the check and cleanName stays empty, so a name of spaces alone is stored
    // as an empty one.
    if (!name.asString().trimmed().isEmpty() && !cleanDocName(name.asString(), cleanName)) {
        u4Uyari(QStringLiteral("Dosya adı geçersiz: ") + name.asString());
        Abort();
    }
    if (!cleanSubfolder(shape.asString(), cleanShape)) {
        u4Uyari(QStringLiteral("Döküman yolu belgelerin saklanacağı alanın dışında: ") + shape.asString());
        Abort();
    }
    // Written only when cleaning changed something, so a value already in order is not set again.
    if (name.asString() != cleanName) name.setValue(cleanName);
    if (shape.asString() != cleanShape) shape.setValue(cleanShape);
    Field& docno = dSet.FieldByName(QStringLiteral("DOCNO"));
    // Only a new record without a positive number gets one; an edited record keeps its own. It
    // comes after the checks, so a refused record uses up no number.
    if (dSet.State() == DataSetState::Insert && docno.asFloat() <= 0)
        docno.setValue(u4NumaraAl(QStringLiteral("DOCNO"), QStringLiteral("BELGE"), QStringLiteral("DOCNO")));
}

void TfBelgeF::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
    // SahipListe is null when no list opened the form. The refreshed list stands on its first row,
    // as Yenile is called without toLast.
    if (SahipListe) SahipListe->Yenile();
}

void BelgeFAc(bool QueryDialog, bool NewRecord, const QString& Filter, const QString& ListeGizle, Tfbelge* OwnerList)
{
    openForm<TfBelgeF>({.table = QStringLiteral("BELGE"), .caption = kTitle},
                        {.sorgu = QueryDialog, .yeni = NewRecord, .filtre = Filter, .liste = ListeGizle},
                        [&](TfBelgeF& f) { f.SahipListe = OwnerList; });
}

} // namespace vx
