/*
 * Runs the dialog in which a form's user names a document and picks its template. A table keyed by
 * the owner form's class gives the default templates and the BELGE column that links documents to
 * the owner's record. The first show reads the owner, the keys and Uzanti to fill the list and the
 * template, so they must be set before it. OK leaves the outcome in DosyaYolu, and a later Kaydet
 * makes the second DokBelgeEkle call for a name not yet listed. The template path is read from
 * SablonYolu.
 */
#include "reporting/belgesec.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4dosya.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/reportform.h"
#include "framework/dokyonet.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "reporting/dokumrun.h"
#include "reporting/modalform.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace vx {

Tfbelgesec* fbelgesec = nullptr;

namespace {

// A local static exists from its first use, so rows can be registered even during static
// initialisation. belgesecKaydet may append and move the rows, so keep no pointer to one;
// belgesecForm hands out copies.
std::vector<BelgeSecForm>& registry()
{
    static std::vector<BelgeSecForm> rows = {
        {"Tfteklif", "TEKDOCSABLON", "TEKXLSSABLON", "TEKLIFPDFSABLON", "TEKLIFNO"},
        {"Tfsiparis", "SIPDOCSABLON", "SIPXLSSABLON", "", "SIPNO"},
        {"Tfarz_b", "ARZDOCSABLON", "ARZXLSSABLON", "", "AFIS", true},
        {"Tfcarikartser", "raparz.docx", "", "", ""},
        {"Tfemir", "EMRDOCSABLON", "EMRXLSSABLON", "", "EMIRNO"},
        {"Tfemirsiparis", "", "EMRXLSSABLON", "", ""},
        {"Tfrecete", "", "RECXLSSABLON", "", ""},
        {"Tfbtakip", "BAKDOCSABLON", "", "", "BTAKIPMNO"},
        {"Tffirsat", "TEKDOCSABLON", "TEKXLSSABLON", "", "FIRSATNO"},
        {"Tfirsaliye", "", "IRSXLSSABLON", "", "IRSNO"},
        {"Tffiyattalep", "FTADOCSABLON", "FTAXLSSABLON", "", "FIYATTALEPNO"},
        {"Tfgorusmeler", "SantiyeMaster.docx", "", "", "GORUSNO"},
        {"Tfpers", "PERSDOCSABLON", "PERSXLSSABLON", "", ""},
        {"Tftalepgiris", "TALEPDOCSABLON", "TALEPXLSSABLON", "", "TALEPNO"},
        {"Tftalepyonetim", "TALEPDOCSABLON", "TALEPXLSSABLON", "", "TALEPNO"},
        {"Tfegitimk", "", "", "", "EGITIMNO"},
        {"Tfcarikart2", "KARTDOCSABLON", "", "", "KODU"},
        {"Tfkysbelge", "KYSBELGEDOCSABL", "", "", ""},
        {"Turetimhar", "", "FATXLSSABLON", "", ""},
        {"Tfsikayet", "SIKAYTDOCSABLON", "", "", ""},
    };
    return rows;
}

// A template entry: a file name as it stands, else the parameter that holds one.
QString sablonAdi(const QString& entry)
{
    if (entry.isEmpty()) return QString();
    // The dot decides: "raparz.docx" is returned unchanged, while "TEKDOCSABLON" is looked up. A
    // parameter name with a dot would be taken for a file.
    return entry.contains(u'.') ? entry : u4ParamOku(entry).trimmed();
}

// The position in this list is also the grid column number, which listeYukle uses to set the
// widths.
const QList<DocColumn>& listColumns()
{
    static const QList<DocColumn> cols = {{QStringLiteral("Dosya Adı"), QStringLiteral("DOCNAME"), 150},
                                          {QStringLiteral("Açıklama"), QStringLiteral("DOCTITLE"), 250},
                                          {QStringLiteral("Konumu"), QStringLiteral("DOCPATH"), 150}};
    return cols;
}

} // namespace

void belgesecKaydet(const BelgeSecForm& form)
{
    // Replacing in place keeps one row per class, ignoring case; belgesecForm stops at the first
    // match, so an appended duplicate would never be found.
    for (BelgeSecForm& f : registry())
        if (f.sinif.compare(form.sinif, Qt::CaseInsensitive) == 0) {
            f = form;
            return;
        }
    registry().push_back(form);
}

BelgeSecForm belgesecForm(const QString& sinif)
{
    for (const BelgeSecForm& f : registry())
        if (f.sinif.compare(sinif, Qt::CaseInsensitive) == 0) return f;
    // An unknown class gets no templates and no link field, so its list stays closed and its
    // documents are tied by PRJNO and PKODU only.
    return BelgeSecForm{sinif, {}, {}, {}, {}};
}

QString belgesecSinif(const QWidget* form)
{
    if (!form) return QString();
    // Qt gives the name with its namespace: "vx::Tfsiparis" becomes "Tfsiparis". A class without
    // Q_OBJECT reports its nearest base that has it, and would miss its row.
    const QString name = QString::fromLatin1(form->metaObject()->className());
    const qsizetype i = name.lastIndexOf(QLatin1String("::"));
    return i < 0 ? name : name.mid(i + 2);
}

QStringList belgesecSablonlar()
{
    static const char* const names[] = {
        "TEKDOCSABLON",   "TEKXLSSABLON",    "SIPDOCSABLON",    "SIPXLSSABLON",    "ARZDOCSABLON",  "ARZXLSSABLON",
        "raparz.docx",    "EMRDOCSABLON",    "EMRXLSSABLON",    "RECXLSSABLON",    "BAKDOCSABLON",  "KOBASDOCSABLON",
        "POLDOCSABLON",   "FLMDOCSABLON",    "IRSXLSSABLON",    "TEKMALDOCSABLON", "FTADOCSABLON",  "FTAXLSSABLON",
        "EKSPXLSSABLON",  "PERSDOCSABLON",   "PERSXLSSABLON",   "TALEPDOCSABLON",  "TALEPXLSSABLON", "OTODOCSABLON",
        "TEKLIFPDFSABLON", "OTODOCSABLON2",  "OKIRASABLON",     "PKIRASABLON",     "OTASIMASABLON", "PTASIMASABLON",
        "ARACKARTSABLON", "KARTDOCSABLON",   "KYSBELGEDOCSABL", "KYSORGANDOCSABL", "FATXLSSABLON",  "SIKAYTDOCSABLON"};
    QStringList out;
    // A parameter without a value can leave an empty entry here, which ToolButton3Click skips when
    // it compares names.
    for (const char* n : names) out << sablonAdi(QLatin1String(n));
    return out;
}

// SpeedButton1Click reaches the file dialog through this object. An empty result means that
// nothing was chosen, and the caller then keeps the current template.
Seam<QString(QWidget*, const QString&, const QString&)>& sablonSecSeam()
{
    static Seam<QString(QWidget*, const QString&, const QString&)> s{
        "OpenDialog1", [](QWidget* owner, const QString& start, const QString& filter) {
            QFileDialog dlg(owner, QStringLiteral("Şablon Seç"), start, filter);
            dlg.setFileMode(QFileDialog::ExistingFile);
            if (dialogHost().modal(QStringLiteral("OpenDialog1"), [&dlg] { return dlg.exec(); }) != QDialog::Accepted)
                return QString();
            return dlg.selectedFiles().value(0);
        }};
    return s;
}

Tfbelgesec::Tfbelgesec(QWidget* parent) : QDialog(parent), m_list(std::make_unique<QueryDataSet>(dbDeri().DBConn.get()))
{
    setObjectName(QStringLiteral("fbelgesec"));
    setWindowTitle(QStringLiteral("Belge Seçim"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("ToolButton3", QStringLiteral("    &Tamam     "), QStyle::SP_DialogOkButton,
                                     [this] { ToolButton3Click(); })
                       .into(&ToolButton3),
                   ReportButton::own("ToolButton4", QStringLiteral("&Vazgeç"), QStyle::SP_DialogCancelButton,
                                     [this] { ToolButton4Click(); })
                       .into(&ToolButton4)});
    layout->addWidget(bar);

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(380);
    lblSablon = new QLabel(QStringLiteral("Şablon Adı :"), panel);
    lblSablon->setObjectName(QStringLiteral("lblSablon"));
    SpeedButton1 = new QToolButton(panel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Şablon Seç"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    grid->addWidget(new QLabel(QStringLiteral("Dosya Adı"), panel), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(lblSablon, 1, 0, 1, 2);
    grid->addWidget(SpeedButton1, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    layout->addWidget(panel);

    gridModel = new QStandardItemModel(this);
    DBGrid1 = docGrid(this, gridModel);
    // Without this policy the view does not emit customContextMenuRequested and the menu would not
    // open.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->setMinimumHeight(180);
    layout->addWidget(DBGrid1, 1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    DosyaSec1 = PopupMenu1->addAction(QStringLiteral("Dosya Seç"));
    DosyayiAc1 = PopupMenu1->addAction(QStringLiteral("Dosya Aç"));
    DosyaSil1 = PopupMenu1->addAction(QStringLiteral("Dosya Sil"));
    DosyaSec1->setObjectName(QStringLiteral("DosyaSec1"));
    DosyayiAc1->setObjectName(QStringLiteral("DosyayiAc1"));
    DosyaSil1->setObjectName(QStringLiteral("DosyaSil1"));

    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(DosyaSec1, &QAction::triggered, this, guarded([this] { DosyaSec1Click(); }));
    connect(DosyayiAc1, &QAction::triggered, this, guarded([this] { DosyayiAc1Click(); }));
    connect(DosyaSil1, &QAction::triggered, this, guarded([this] { DosyaSil1Click(); }));
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this] { DBGrid1DblClick(); }));
    // A scroll area reports the position in viewport coordinates, so the viewport has to map it;
    // the view itself would be off by its header.
    connect(DBGrid1, &QTableView::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); }));
    resize(600, 380);
}

// Defined here, where dbdataset.h is included, because unique_ptr needs the complete QueryDataSet
// to delete it.
Tfbelgesec::~Tfbelgesec() = default;

// The label's tooltip is the only store of the full template path. FormShow and SpeedButton1Click
// write it, so changing the tooltip for display would also change the template in use.
QString Tfbelgesec::SablonYolu() const
{
    return lblSablon->toolTip();
}

void Tfbelgesec::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events can come more than once. Running FormShow again would put the default back over
    // a template the user has picked.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

// SahipSinif, when set, wins over the class of the Sahip widget. TeklifMalzeme bypasses the table,
// so rows changed through belgesecKaydet have no effect on it.
BelgeSecForm Tfbelgesec::form() const
{
    const QString sinif = SahipSinif.isEmpty() ? belgesecSinif(Sahip) : SahipSinif;
    if (TeklifMalzeme) return BelgeSecForm{sinif, QStringLiteral("TEKDOCSABLON"), QStringLiteral("TEKXLSSABLON"), QString(), QStringLiteral("TEKLIFMALNO")};
    return belgesecForm(sinif);
}

void Tfbelgesec::listeYukle()
{
    // When neither branch below applies, the dataset stays closed, which ToolButton3Click reads as
    // "no list to compare with".
    m_list->Close();
    const BelgeSecForm f = form();
    Database& db = dbDeri().connection();
    // f.sinif carries the table's spelling, so this exact comparison works even if SahipSinif
    // differs in case. A row registered again for this class must keep the spelling. The class has
    // no link field in the table, hence its own query by PKODU.
    if (!TeklifMalzeme && f.sinif == QLatin1String("Tfpers")) {
        m_list->SQL = QStringLiteral("select * from BELGE where PKODU=:PARAM");
        m_list->Parameters = {{QStringLiteral("PARAM"), PersonelKodu}};
        m_list->Open();
    } else if (!f.bagAlan.isEmpty() && !f.listeYok) {
        // A column name cannot be a bound parameter, so it is quoted into the text, while the
        // value is bound.
        m_list->SQL = QStringLiteral("select * from BELGE where %1=:PARAM").arg(db.dialect().quoteIdent(f.bagAlan));
        m_list->Parameters = {{QStringLiteral("PARAM"), BelgeNo}};
        m_list->Open();
    }
    fillDocModel(*gridModel, *m_list, listColumns());
    for (int c = 0; c < listColumns().size(); ++c) DBGrid1->setColumnWidth(c, listColumns()[c].width);
}

void Tfbelgesec::FormShow()
{
    setListColour(*this);
    setListRowsColour(*DBGrid1);
    listeYukle();

    Sablonlar = belgesecSablonlar();
    const QString malzeme = u4ParamOku(QStringLiteral("SABLONPATHMAL")).trimmed();
    // SABLONPATHMAL counts only for TeklifMalzeme and only when filled; otherwise the folder comes
    // from SABLONPATH.
    const QString klasor = dokumFolder(TeklifMalzeme && !malzeme.isEmpty() ? malzeme : u4ParamOku(QStringLiteral("SABLONPATH")));
    const BelgeSecForm f = form();
    const QString kind = Uzanti.toLower();
    // "fr3" takes the fr3 entry, a kind starting with x the xls entry, and everything else, an
    // empty Uzanti included, the doc entry. For Tfsiparis with "xlsx" that is the value of
    // parameter SIPXLSSABLON.
    const QString varsayilan = sablonAdi(kind == QLatin1String("fr3") ? f.fr3 : kind.startsWith(u'x') ? f.xls : f.doc);
    if (!varsayilan.isEmpty() && !klasor.isEmpty()) {
        lblSablon->setText(QStringLiteral("Şablon Adı : ") + varsayilan);
        // The two parts are joined with no separator added, so klasor must already end with one.
        lblSablon->setToolTip(klasor + varsayilan);
    } else {
        // Without a name or a folder SablonYolu() returns an empty string until the user picks a
        // file.
        lblSablon->setToolTip(QString());
    }
    if (kind.startsWith(QLatin1String("xls")))
        Filtre = QStringLiteral("Excel Dosyaları (*.xlsx)");
    else if (kind.startsWith(QLatin1String("doc")))
        Filtre = QStringLiteral("Word Dosyaları (*.docx)");
    else if (kind == QLatin1String("fr3"))
        Filtre = QStringLiteral("PDF Dosyaları (*.fr3)");
    else
        Filtre.clear();
    Edit1->setFocus();
}

// Names the fields whose values bagDegerleri returns; both must keep the same count and order. For
// Tfsiparis "SIPNO;PRJNO;PKODU" pairs with BelgeNo, ProjeNo, PersonelKodu.
QString Tfbelgesec::bagAlanlari() const
{
    const QString link = form().bagAlan;
    return link.isEmpty() ? QStringLiteral("PRJNO;PKODU") : link + QStringLiteral(";PRJNO;PKODU");
}

QVariantList Tfbelgesec::bagDegerleri() const
{
    // Without a link field the values start at the project number.
    if (form().bagAlan.isEmpty()) return {ProjeNo, PersonelKodu};
    return {BelgeNo, ProjeNo, PersonelKodu};
}

void Tfbelgesec::ToolButton3Click()
{
    // Cleared first, so that a refused or empty name leaves no result from an earlier press.
    DosyaYolu.clear();
    m_ad.clear();
    m_yeni = false;
    QString name = u4DosyaAdiDuzelt(Edit1->text()).trimmed();
    // An empty name still closes the dialog as accepted, but with DosyaYolu empty, so a caller has
    // to look at the path as well as the dialog result.
    if (name.isEmpty()) {
        accept();
        return;
    }
    // An fr3 template yields a pdf document: "Teklif1" becomes "Teklif1.pdf". An extension already
    // present in any case is not added twice.
    const QString kind = Uzanti.toLower() == QLatin1String("fr3") ? QStringLiteral("pdf") : Uzanti.toLower();
    if (!kind.isEmpty() && !name.toLower().endsWith(u'.' + kind)) name += u'.' + kind;
    // Compared after the extension is added, so "raparz" typed for a docx is caught as
    // "raparz.docx". Returning without accept() keeps the dialog open for another name.
    for (const QString& s : Sablonlar)
        if (!s.isEmpty() && s.compare(name, Qt::CaseInsensitive) == 0) {
            u4Uyari(QStringLiteral("Dosya adı olarak bir şablon adı belirtilmiş"));
            return;
        }
    // A closed list makes the name new. With an open one it is new unless a DOCNAME matches,
    // ignoring case and outer spaces.
    bool yeni = !m_list->Active();
    if (!yeni) {
        yeni = true;
        const Field& f = m_list->FieldByName(QStringLiteral("DOCNAME"));
        for (int r = 0; r < m_list->RecordCount(); ++r)
            if (m_list->rowValue(r, f).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0) yeni = false;
    }
    const QString fields = bagAlanlari();
    const QVariantList values = bagDegerleri();
    QString path;
    // Differs from the call in Kaydet only in the eleventh argument, false here and true there.
    // The path comes back through the last one.
    DokBelgeEkle(name, QString(), QString(), fields, fields, nullptr, &values, QString(), false, false, false, true, path);
    DosyaYolu = path;
    m_ad = name;
    m_yeni = yeni;
    accept();
}

// Returns false when OK gave no path, and true at once when the name was already listed. The link
// values are read again here, so keys set after the dialog closed are the ones used.
bool Tfbelgesec::Kaydet()
{
    if (DosyaYolu.isEmpty()) return false;
    if (!m_yeni) return true;
    const QString fields = bagAlanlari();
    const QVariantList values = bagDegerleri();
    QString path;
    DokBelgeEkle(m_ad, QString(), QString(), fields, fields, nullptr, &values, QString(), false, false, true, true, path);
    if (path.isEmpty()) return false;
    // Cleared only after success: a repeated call adds nothing more, while a failed one can be
    // tried again.
    m_yeni = false;
    return true;
}

void Tfbelgesec::ToolButton4Click()
{
    reject();
}

void Tfbelgesec::SpeedButton1Click()
{
    // The dialog starts from the current template path; cancelling leaves label and path as they
    // were.
    const QString file = sablonSecSeam()(this, SablonYolu(), Filtre);
    if (file.isEmpty()) return;
    lblSablon->setText(QStringLiteral("Şablon Adı : ") + QFileInfo(file).fileName());
    lblSablon->setToolTip(file);
}

// Moves the dataset to the grid's current row, and must succeed before a handler reads a field.
// False means a closed or empty list.
bool Tfbelgesec::listeSatiri()
{
    if (!m_list->Active() || m_list->IsEmpty()) return false;
    const QModelIndex i = DBGrid1->currentIndex();
    // Grid rows count from 0 and records from 1, so row 2 is record 3; without a current row the
    // first record is taken. This holds only while the grid shows the rows in dataset order.
    m_list->setRecNo((i.isValid() ? i.row() : 0) + 1);
    return true;
}

void Tfbelgesec::DosyaSec1Click()
{
    // Only fills in the name; the user still confirms with OK, where the name counts as already
    // listed.
    if (listeSatiri()) Edit1->setText(m_list->FieldByName(QStringLiteral("DOCNAME")).asString());
}

void Tfbelgesec::DBGrid1DblClick()
{
    DosyaSec1Click();
}

void Tfbelgesec::DosyayiAc1Click()
{
    if (listeSatiri()) DokBelgeAc(*m_list);
}

void Tfbelgesec::DosyaSil1Click()
{
    if (!listeSatiri()) return;
    if (u4Mesaj(QStringLiteral("Dosyayı listeden silmek istediğinize emin misiniz"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    // Removes the BELGE row only; this handler does not touch the document file itself.
    dbDeri().connection().exec(QStringLiteral("delete from BELGE where DOCNO=:DOCNO"),
                               {{QStringLiteral("DOCNO"), m_list->FieldByName(QStringLiteral("DOCNO")).asFloat()}});
    // Reloading brings the grid rows and record numbers back in step after the delete.
    listeYukle();
}

void Tfbelgesec::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ToolButton3Click();
    else if (e->key() == Qt::Key_Escape) ToolButton4Click();
}

void Tfbelgesec::keyPressEvent(QKeyEvent* e)
{
    // These keys are not passed on, because QDialog would itself press a default button on Return
    // and reject on Escape, passing by the button handlers.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        runGuarded([this, e] { FormKeyDown(e); });
        return;
    }
    QDialog::keyPressEvent(e);
}

bool belgesecGoster(Tfbelgesec& dialog)
{
    // True means accepted, which includes an empty name; DosyaYolu tells whether there is a
    // document.
    return showModal(QStringLiteral("Tfbelgesec"), dialog, fbelgesec) == QDialog::Accepted;
}

} // namespace vx
