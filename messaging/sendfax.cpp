/*
 * Collects fax recipients in a dataset shown in an editable grid, sends the chosen document to
 * them through the configured fax back end and logs the result in the database. sendfaxAc opens
 * the form, sets the card type and the linked numbers, calls MasterShow to read the settings and
 * open the dataset, then fills in the recipients. ToolButton1Click walks that dataset row by row,
 * and its current row is what the helpers read. A template, when given, is merged into a page of
 * its own for each recipient. Fax log, activity and document rows are committed one recipient at a
 * time.
 */
#include "messaging/sendfax.h"

#include "framework/reportform.h"
#include "framework/plainform.h"
#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/fixedcolumns.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/accountcardowner.h"
#include "framework/datagrid.h"
#include "framework/dokyonet.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"
#include "messaging/activityrow.h"
#include "messaging/composerparts.h"
#include "messaging/faxbackend.h"
#include "messaging/internalmessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

Database& db()
{
    return dbDeri().connection();
}

// The file dialogs of the composer, named for the dialog host.
QString chooseFile(QWidget* owner, const char* name, const QString& folder, const QString& filter)
{
    // A cancelled dialog gives an empty string, which the callers take as "leave the fields as
    // they are".
    QFileDialog dlg(owner, QStringLiteral("Seç"), folder, filter);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dialogHost().modal(QLatin1String(name), [&dlg] { return dlg.exec(); }) != QDialog::Accepted) return QString();
    return dlg.selectedFiles().value(0);
}

// Reads the current row, so the result changes as the dataset's cursor moves.
QString field(DataSet& d, const char* name)
{
    return d.FieldByName(QLatin1String(name)).asString();
}

} // namespace

// Builds the widgets and connections only. Settings are read and the recipient dataset is opened
// in MasterShow, which has to run before the form is used.
Tfsendfax::Tfsendfax(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fsendfax"));
    setWindowTitle(QStringLiteral("Yeni Faks"));
    // Closing destroys the form, so a pointer returned by sendfaxAc must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    aliciAlanlari(tmpRecipient, QStringLiteral("Müşteri Kodu"), "FAXNUMBER", 30, QStringLiteral("Faks Numarası"));

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("ToolButton1", QStringLiteral("Faks Gönder"), QStyle::SP_DialogApplyButton,
                                     [this] { ToolButton1Click(); })
                       .into(&ToolButton1),
                   ReportButton::own("ToolButton2", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { ToolButton2Click(); })
                       .afterSeparator()
                       .into(&ToolButton2)});

    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto withButton = [this](QLineEdit* e, QPushButton* b) {
        b->setFixedWidth(30);
        auto* l = new QHBoxLayout;
        l->addWidget(e, 1);
        l->addWidget(b);
        return l;
    };

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridDef(fixedColumns(
        {{"MUSKOD", "Müşteri Kodu", 150}, {"RECIPIENTNAME", "Alıcı Adı", 250}, {"FAXNUMBER", "Faks Numarası", 150}}));
    DBGrid1->setEditable(true);
    SpeedButton1 = button("SpeedButton1", QStringLiteral("Satır iptal"));
    sbKartEkle = button("sbKartEkle", QStringLiteral("Müşteri Ekle"));

    edtSendDoc = edit("edtSendDoc");
    edtCoverPageName = edit("edtCoverPageName");
    edtCoverPageSubject = edit("edtCoverPageSubject");
    edtCoverPageNote = edit("edtCoverPageNote");
    edtAktivite = edit("edtAktivite");
    edtBelge = edit("edtBelge");
    // Read-only because the number has to come from the document picker, which sets the matching
    // file path along with it.
    edtBelge->setReadOnly(true);
    edtSablon = edit("edtSablon");
    auto* belgeSec = button("btnSendDoc", QStringLiteral("..."));
    auto* kapakSec = button("btnCoverPage", QStringLiteral("..."));
    auto* aktiviteSec = button("btnAktivite", QStringLiteral("..."));
    auto* belgeNoSec = button("btnBelge", QStringLiteral("..."));
    auto* sablonSec = button("btnSablon", QStringLiteral("..."));
    chkCoverPage = new QCheckBox(QStringLiteral("Kapak Sayfası"), this);
    chkCoverPage->setObjectName(QStringLiteral("chkCoverPage"));
    rdbtnNow = new QRadioButton(QStringLiteral("Şimdi"), this);
    rdbtnNow->setObjectName(QStringLiteral("rdbtnNow"));
    rdbtnNow->setChecked(true);
    rdbtnIndTarife = new QRadioButton(QStringLiteral("İndirimli tarife uygulanırken"), this);
    rdbtnIndTarife->setObjectName(QStringLiteral("rdbtnIndTarife"));

    auto* liste = new QVBoxLayout;
    auto* listeDugmeler = new QHBoxLayout;
    listeDugmeler->addWidget(SpeedButton1);
    listeDugmeler->addWidget(sbKartEkle);
    listeDugmeler->addStretch();
    liste->addLayout(listeDugmeler);
    liste->addWidget(DBGrid1, 1);

    auto* sag = new QVBoxLayout;
    auto* belgeForm = new QFormLayout;
    belgeForm->addRow(QStringLiteral("Gönderilecek Dosya"), withButton(edtSendDoc, belgeSec));
    belgeForm->addRow(QString(), chkCoverPage);
    sag->addLayout(belgeForm);
    // The cover page fields share this box so that the tick box can switch them on and off
    // together.
    GroupBox1 = new QGroupBox(QStringLiteral("Kapak Sayfası"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* kapak = new QFormLayout(GroupBox1);
    kapak->addRow(QStringLiteral("Kapak Sayfası Şablonu"), withButton(edtCoverPageName, kapakSec));
    kapak->addRow(QStringLiteral("Konu Satırı"), edtCoverPageSubject);
    kapak->addRow(QStringLiteral("Not"), edtCoverPageNote);
    sag->addWidget(GroupBox1);
    auto* zaman = new QGroupBox(QStringLiteral("Faksı gönderme zamanı"), this);
    auto* zamanL = new QVBoxLayout(zaman);
    zamanL->addWidget(rdbtnNow);
    zamanL->addWidget(rdbtnIndTarife);
    sag->addWidget(zaman);
    auto* aktivite = new QGroupBox(QStringLiteral("Aktivite"), this);
    auto* aktiviteL = new QFormLayout(aktivite);
    aktiviteL->addRow(QStringLiteral("Aktivite"), withButton(edtAktivite, aktiviteSec));
    aktiviteL->addRow(QStringLiteral("Belge No"), withButton(edtBelge, belgeNoSec));
    aktiviteL->addRow(QStringLiteral("Şablon"), withButton(edtSablon, sablonSec));
    sag->addWidget(aktivite);
    sag->addStretch();

    auto* govde = new QHBoxLayout;
    govde->addLayout(liste, 3);
    govde->addLayout(sag, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addLayout(govde, 1);
    resize(1000, 520);

    connect(chkCoverPage, &QCheckBox::toggled, this, guarded([this] { chkCoverPageClick(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(sbKartEkle, &QPushButton::clicked, this, guarded([this] { sbKartEkleClick(); }));
    connect(belgeNoSec, &QPushButton::clicked, this, guarded([this] { edtBelgeButtonClick(); }));
    connect(belgeSec, &QPushButton::clicked, this, guarded([this] {
                const QString f = chooseFile(this, "OpenDialog1", u4ParamOku(QStringLiteral("DOCPATH")),
                                             QStringLiteral("Tüm Dosyalar (*)"));
                if (!f.isEmpty()) edtSendDocAfterDialog(f);
            }));
    connect(kapakSec, &QPushButton::clicked, this, guarded([this] {
                const QString f = chooseFile(this, "OpenDialog2", u4ParamOku(QStringLiteral("DOCPATH")),
                                             QStringLiteral("Kapak Sayfaları (*.cov)"));
                if (!f.isEmpty()) edtCoverPageNameAfterDialog(f);
            }));
    connect(sablonSec, &QPushButton::clicked, this, guarded([this] {
                const QString f = chooseFile(this, "OpenDialog3", u4ParamOku(QStringLiteral("SABLONPATH")),
                                             QStringLiteral("htm (*.htm);;html (*.html)"));
                if (!f.isEmpty()) edtSablonAfterDialog(f);
            }));
    // Follows a typed path when editing ends, not at every keystroke, so half-typed paths do not
    // reach the document field.
    connect(edtSablon, &QLineEdit::editingFinished, this, guarded([this] { edtSablonChange(); }));
    connect(aktiviteSec, &QPushButton::clicked, this, guarded([this] {
                // The present text goes in as the starting value and the same variable takes the
                // answer, so the field keeps its text if the list leaves the variable alone.
                QString r = edtAktivite->text();
                u4listAc(QStringLiteral("OKOD"), QStringLiteral("FALAN='AKTIVITE'"), QString(), QStringLiteral("OKOD"),
                         QString(), QString(), nullptr, r, QString(), QString(), r);
                edtAktivite->setText(r);
            }));
}

Tfsendfax::~Tfsendfax()
{
    // The dataset is a member and is destroyed before QWidget deletes its child widgets. Without
    // this the grid would outlive the dataset it points to.
    DBGrid1->setDataSet(nullptr);
}

// Brings the form to its starting state. KartTip must be set before the call, and recipients can
// be appended only after it, once the dataset is open.
void Tfsendfax::MasterShow()
{
    setListColour(*this);
    edtCoverPageName->setText(u4ParamOku(QStringLiteral("FAXCOVERPAGE")));
    chkCoverPage->setChecked(false);
    // Called directly because the box emits no toggled signal when it was already unticked, and
    // the cover page group would then stay enabled.
    chkCoverPageClick();
    tmpRecipient.Close();
    tmpRecipient.Open();
    DBGrid1->setDataSet(&tmpRecipient);
    // The server type and dialling settings are read once here, so a parameter changed later is
    // not seen by a form that is already open.
    m_tip = u4ParamOku(QStringLiteral("FAXSERVERTIP")).trimmed();
    m_bolge = u4ParamOku(QStringLiteral("TELBOLGEKOD")).trimmed();
    m_sehirIci = u4ParamOku(QStringLiteral("TELSEHIRICI")).trimmed();
    m_sehirDisi = u4ParamOku(QStringLiteral("TELSEHIRDISI")).trimmed();
    // Only the field list is used further on; the grid definition and heading are needed just for
    // the call. A blank list falls back to "*", so the merge can use every column of KART.
    GridDef birlesim;
    QString baslik, alanlar;
    u4ListeSahaYap(&birlesim, QStringLiteral("L_KART_MAILMERGE"), baslik, alanlar);
    m_birlesimAlanlari = alanlar.trimmed().isEmpty() ? QStringLiteral("*") : alanlar;
    // Merging looks values up in KART by code, so the template field is open only for card type
    // "K".
    edtSablon->setEnabled(KartTip == QLatin1String("K"));
    m_geciciSayac = 0;
}

QString Tfsendfax::dialString(const QString& number) const
{
    return faxDialString(number, m_bolge, m_sehirIci, m_sehirDisi);
}

// Adds and posts one row. The card type is kept per row because a form opened for another type can
// still receive "K" rows from the add button. Duplicates are not checked here; sendfaxAc filters
// its own list.
void Tfsendfax::appendRecipient(const QString& kod, const QString& ad, const QString& numara, const QString& tip)
{
    tmpRecipient.Append();
    tmpRecipient.FieldByName(QStringLiteral("MUSKOD")).setValue(kod);
    tmpRecipient.FieldByName(QStringLiteral("RECIPIENTNAME")).setValue(ad);
    tmpRecipient.FieldByName(QStringLiteral("FAXNUMBER")).setValue(numara);
    tmpRecipient.FieldByName(QStringLiteral("KARTTIP")).setValue(tip);
    tmpRecipient.Post();
}

void Tfsendfax::chkCoverPageClick()
{
    // Disabling the group keeps the texts in it, so ticking the box again brings them back as they
    // were.
    GroupBox1->setEnabled(chkCoverPage->isChecked());
}

// Writes the merged page for the dataset's current row and returns its path. The template text is
// read from edtSendDoc, not edtSablon; edtSablonChange is what copies the template path there.
QString Tfsendfax::mergeTemplate()
{
    // The file name is appended directly to this folder, so the value must end in a separator; the
    // fallback adds its own.
    QString dir = session().MailTempKlasoru;
    if (dir.isEmpty()) dir = QDir::tempPath() + u'/';
    QDir().mkpath(dir);
    // A name already in use is passed over, so one recipient's page does not overwrite another's.
    // In an empty folder the first recipient gets tmphtm.htm, the second finds it taken and gets
    // tmphtm1.htm, the third tmphtm2.htm. The counter is a member and carries on between calls.
    QString name = dir + QStringLiteral("tmphtm.htm");
    while (QFile::exists(name)) name = dir + QStringLiteral("tmphtm") + QString::number(++m_geciciSayac) + QStringLiteral(".htm");
    QString text;
    QFile in(edtSendDoc->text());
    if (in.open(QIODevice::ReadOnly)) text = QString::fromUtf8(in.readAll());
    // Each returned column replaces its own name between « and », whatever the case: «firma» takes
    // the value of column FIRMA. A null value leaves an empty text, and if the code has no card
    // the placeholders stay as written.
    Query q(db(), QStringLiteral("select ") + m_birlesimAlanlari + QStringLiteral(" from KART WHERE KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), field(tmpRecipient, "MUSKOD"));
    q.exec();
    // The values go into a page: they are written as text, never as markup.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            text.replace(QStringLiteral("«") + q.columnName(i) + QStringLiteral("»"), q.value(i).toString().toHtmlEscaped(), Qt::CaseInsensitive);
    QFile out(name);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(text.toUtf8());
    return name;
}

// Checks the file, the cover page and the server in turn before anything is numbered or written,
// so an early return leaves the form open with its entries kept.
void Tfsendfax::ToolButton1Click()
{
    const QString belge = edtSendDoc->text();
    // Covers the template too, since its path is also held in edtSendDoc.
    if (belge.trimmed().isEmpty() || !QFileInfo(belge).isFile()) {
        u4Uyari(QStringLiteral("Gönderilecek dosya bulunamadı"));
        return;
    }
    const bool kapak = chkCoverPage->isChecked();
    if (kapak && !QFileInfo(edtCoverPageName->text()).isFile()) {
        u4Uyari(QStringLiteral("Kapak sayfası bulunamadı"));
        return;
    }
    // A value of no known back end would log faxes that never leave.
    std::unique_ptr<FaxBackend> sunucu = faxBackend(m_tip);
    if (!sunucu) {
        u4Uyari(QStringLiteral("Faks sunucusuna bağlantı sağlanamadı"));
        return;
    }
    // The rate choice goes to the connection as well as to each job, so it is read once and stays
    // the same for the whole run.
    const bool indirimli = rdbtnIndTarife->isChecked();
    if (!sunucu->connect(indirimli)) return;
    const QString aktDurum = u4ParamOku(QStringLiteral("AKTFAXKOD"));
    const QString irtKod = u4ParamOku(QStringLiteral("IRTFAXKOD"));
    const QString aktivite = edtAktivite->text().trimmed();
    const bool sablon = !edtSablon->text().trimmed().isEmpty();
    QString pers;
    u4PersKodu(pers);
    Database& d = db();
    // Moves the dataset's own cursor; field and mergeTemplate below depend on it standing on the
    // recipient being sent.
    for (tmpRecipient.First(); !tmpRecipient.Eof(); tmpRecipient.Next()) {
        FaxJob job;
        job.document = sablon ? mergeTemplate() : belge;
        // Drawn before sending because the job carries the number to the server and the FAXSRV row
        // is stored under the same one.
        job.refNo = u4NumaraAl(QStringLiteral("FAXSRVREFNO"), QStringLiteral("FAXSRV"), QStringLiteral("REFNO"));
        job.dial = dialString(field(tmpRecipient, "FAXNUMBER"));
        job.recipient = field(tmpRecipient, "RECIPIENTNAME");
        job.cheapRate = indirimli;
        job.coverPage = kapak;
        job.coverFile = edtCoverPageName->text();
        job.coverSubject = edtCoverPageSubject->text();
        job.coverNote = edtCoverPageNote->text();
        // Sent before the transaction starts, so no transaction is held open while the server
        // works. A false result does not stop the loop; it is logged as FaxFailed and the next
        // recipient follows.
        const bool gitti = sunucu->send(job);

        // The fax's rows are written together once its drop is known.
        const QString kodu = field(tmpRecipient, "MUSKOD");
        // One transaction per recipient: an error at the third leaves the rows of the first two
        // committed, matching the faxes already handed over.
        Transaction t(d);
        // Drawn for failed faxes as well, since FAXSRV stores it. When an activity is written, the
        // same number ties the log, the activity and the document row together.
        const double gorusNo = u4NumaraAl(QStringLiteral("GORUSNO"), QStringLiteral("GORUSMELER"), QStringLiteral("GORUSNO"));
        const QDateTime simdi = serverNow(d);
        // Texts are cut to 255, 20 and 30 characters before the insert. DOCNAME is the chosen file
        // or template, not the merged page, and FAX is the number as entered, not the dial string.
        d.exec(QStringLiteral("INSERT INTO FAXSRV (REFNO, GORUSNO, KNO, DOCNAME, KODU, TARIH, FAX, DURUM) "
                              "VALUES (:REFNO, :GORUSNO, :KNO, :DOCNAME, :KODU, :TARIH, :FAX, :DURUM)"),
               {{QStringLiteral("REFNO"), job.refNo},
                {QStringLiteral("GORUSNO"), gorusNo},
                {QStringLiteral("KNO"), session().KullaniciKodu},
                {QStringLiteral("DOCNAME"), belge.left(255)},
                {QStringLiteral("KODU"), kodu.left(20)},
                {QStringLiteral("TARIH"), simdi},
                {QStringLiteral("FAX"), field(tmpRecipient, "FAXNUMBER").left(30)},
                {QStringLiteral("DURUM"), int(gitti ? FaxOutbox : FaxFailed)}});
        // A fax that did not leave is no activity.
        if (gitti && field(tmpRecipient, "KARTTIP") == QLatin1String("K") && !kodu.trimmed().isEmpty()
            && !aktivite.isEmpty()) {
            // Depends on the row's card type, not the form's, so a customer added by hand gets an
            // activity even when the form was opened for another type.
            MessageActivity a;
            a.gorusNo = gorusNo;
            a.kodu = kodu;
            a.islah = aktDurum;
            // The day is the session's date, while the start and end times both come from the
            // single server time read above.
            a.tarih = session().OturumTarihi;
            a.basSaat = a.bitSaat = simdi;
            a.aktivite = aktivite;
            a.hangiYolla = irtKod;
            a.gorusen = pers;
            a.aciklama = QStringLiteral("Konu: ") + edtCoverPageSubject->text();
            a.teklifNo = TeklifNo;
            a.sipNo = SipNo;
            a.pazPrjNo = PazPrjNo;
            insertMessageActivity(d, a);
            // The number in edtBelge only signals that a registered document was chosen. Each
            // recipient gets a new BELGE row with its own DOCNO, pointing to the same file and to
            // this activity. On Windows, C:/belge/a.pdf is stored as name a.pdf and path C:\belge.
            if (!edtBelge->text().trimmed().isEmpty()) {
                const QFileInfo fi(belge);
                d.exec(QStringLiteral("INSERT INTO BELGE (DOCNO, DOCNAME, DOCTITLE, DOCPATH, DOCPRG, KODU, GORUSNO) "
                                      "VALUES (:DOCNO, :DOCNAME, '', :DOCPATH, '', :KODU, :GORUSNO)"),
                       {{QStringLiteral("DOCNO"), u4NumaraAl(QStringLiteral("DOCNO"), QStringLiteral("BELGE"), QStringLiteral("DOCNO"))},
                        {QStringLiteral("DOCNAME"), fi.fileName()},
                        {QStringLiteral("DOCPATH"), QDir::toNativeSeparators(fi.absolutePath())},
                        {QStringLiteral("KODU"), kodu.left(20)},
                        {QStringLiteral("GORUSNO"), gorusNo}});
            }
        }
        t.commit();
    }
    sunucu->disconnect();
    // An owner of another kind, or none, gives null here and is skipped. Errors from the refresh
    // are swallowed because the faxes are already sent and logged, and the closing message must
    // still appear.
    if (auto* kart = dynamic_cast<AccountCardLists*>(Owner)) {
        try {
            kart->gorusmeler_refresh();
        } catch (...) {
        }
    }
    u4Uyari(QStringLiteral("İşlem tamamlanmıştır"));
    // Has to stay last, as closing destroys the form.
    closeForm(*this);
}

void Tfsendfax::edtSendDocAfterDialog(const QString& file)
{
    edtSendDoc->setText(file);
    // The registered number belonged to the previous file. Left in place, it would make sending
    // add a BELGE row for a file that was not picked from the register.
    edtBelge->clear();
}

void Tfsendfax::edtCoverPageNameAfterDialog(const QString& file)
{
    edtCoverPageName->setText(file);
}

void Tfsendfax::edtSablonAfterDialog(const QString& file)
{
    edtSablon->setText(file);
    edtSablonChange();
}

void Tfsendfax::edtSablonChange()
{
    // Keeps the document field equal to the template, because both the file check and the merge
    // read the path from there. Emptying the template empties the document too.
    if (edtSablon->text().trimmed().isEmpty()) edtSendDoc->clear();
    else edtSendDoc->setText(edtSablon->text());
}

// Changes both fields only after the file is found on disk, so a cancelled list or a missing file
// leaves the earlier choice intact.
void Tfsendfax::edtBelgeButtonClick()
{
    QString r;
    u4listAc(QStringLiteral("BELGE"), QString(), QString(), QStringLiteral("DOCNO"), QString(), QString(), nullptr,
             edtBelge->text(), QString(), QString(), r);
    if (r.trimmed().isEmpty()) return;
    QueryDataSet q(&db(), QStringLiteral("SELECT * FROM BELGE WHERE DOCNO = :DOCNO"));
    q.setParam(QStringLiteral("DOCNO"), r.toDouble());
    q.Open();
    // An unknown number gives an empty path and ends in the same warning as a file that is missing
    // from its folder.
    const QString path = q.IsEmpty() ? QString() : docFileIn(DokKlasorYolu(q), field(q, "DOCNAME"));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        u4Uyari(QStringLiteral("Dosya bulunamadı"));
        return;
    }
    // Set directly rather than through edtSendDocAfterDialog, which would clear the number again.
    edtBelge->setText(r);
    edtSendDoc->setText(path);
}

void Tfsendfax::SpeedButton1Click()
{
    // Without a row there is nothing to delete, so the question is not asked.
    if (tmpRecipient.RecordCount() == 0) return;
    if (u4Mesaj(QStringLiteral("Satırı iptal etmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    tmpRecipient.Delete();
}

// Reads the name and fax number afresh from KART by the chosen code. The row is marked "K"
// whatever type the form was opened with, since it comes from a customer card.
void Tfsendfax::sbKartEkleClick()
{
    QString kod;
    u4listAc(QStringLiteral("KART"), QString(), QString(), QStringLiteral("KODU"), QString(), QString(), nullptr, QString(),
             QString(), QString(), kod);
    if (kod.trimmed().isEmpty()) return;
    Query q(db(), QStringLiteral("SELECT KODU, FIRMA, FAX FROM KART WHERE KODU = :KODU"));
    q.bind(QStringLiteral("KODU"), kod);
    q.exec();
    if (q.next()) appendRecipient(q.text(QStringLiteral("KODU")), q.text(QStringLiteral("FIRMA")), q.text(QStringLiteral("FAX")),
                                  QStringLiteral("K"));
}

void Tfsendfax::ToolButton2Click()
{
    closeForm(*this);
}

void Tfsendfax::keyPressEvent(QKeyEvent* e)
{
    if (formKey(e, {}, [this] { ToolButton2Click(); })) return;
    QWidget::keyPressEvent(e);
}

// Kodlar sets the number of rounds; the other lists are matched by position, and a shorter one
// counts as blank from its end on.
Tfsendfax* sendfaxAc(const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                     const QString& KartTip, const QString& Belge, const QString& Aktivite, double TeklifNo,
                     double PazPrjNo, double SipNo, QWidget* Owner)
{
    auto* f = openMdiForm<Tfsendfax>(Owner);
    // These must be set before MasterShow, which uses KartTip to decide whether the template field
    // is enabled.
    f->Owner = Owner;
    f->KartTip = KartTip;
    f->TeklifNo = TeklifNo;
    f->PazPrjNo = PazPrjNo;
    f->SipNo = SipNo;
    f->edtSendDoc->setText(Belge);
    f->edtAktivite->setText(Aktivite);
    f->MasterShow();
    // MasterShow has just attached the grid. It is taken off while the rows are added, so it does
    // not follow every append, and put back once the cursor is on the first row.
    f->DBGrid1->setDataSet(nullptr);
    QStringList alinan;
    for (qsizetype i = 0; i < Kodlar.size(); ++i) {
        // Skips blank numbers and codes already taken. Codes A, B, A with numbers 111, blank, 222
        // leave only A with 111. A code skipped for its blank number is not remembered, so a later
        // entry with a number still gets in.
        if (Numaralar.value(i).trimmed().isEmpty() || alinan.contains(Kodlar.value(i))) continue;
        alinan << Kodlar.value(i);
        f->appendRecipient(Kodlar.value(i), Adlar.value(i), Numaralar.value(i), KartTip);
    }
    f->tmpRecipient.First();
    f->DBGrid1->setDataSet(&f->tmpRecipient);
    return f;
}

} // namespace vx
