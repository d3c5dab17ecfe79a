/*
 * Keeps card lists that can carry a password: a window shows the codes in KULL, and from it open
 * the cards of one code (KARTX) or the definition of the list. Both paths pass the password dialog
 * first when the code has a password; a new definition needs none. Passwords set here are stored
 * as hashes, and one still kept as text is replaced at the first correct entry. An opened form
 * points back to the list window, which stays disabled until that form reports its closing through
 * kapandi.
 */
#include "crm/kartoteks.h"

#include "core/password.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/openform.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kKUL = QStringLiteral("KUL");
const QString kSIFRE = QStringLiteral("SIFRE");
// Stands in the masked edit for a stored password: the hash itself is never shown.
const QString kSakliSifre = QStringLiteral("********");

// Encoded Argon2 hashes begin with their variant, such as $argon2id$, so the prefix tells a hash
// from a password kept as text.
bool ozetMi(const QString& s)
{
    return s.startsWith(QLatin1String("$argon2"));
}

// A code that is not in KULL and an empty field both give an empty string.
QString saklananSifre(Database& db, const QString& Kul)
{
    return db.scalar(QStringLiteral("select SIFRE from KULL where KUL=:KUL"), {{kKUL, Kul}}).toString();
}

} // namespace

// --- Passwords ---------------------------------------------------------------------------

QString kartoteksSifreOzeti(const QString& Sifre)
{
    // The trimming must match the one in kartoteksSifreDogru, or a password set with a space at
    // its end could not be entered again. An empty text is stored as empty and not hashed, because
    // kartoteksSifreli takes anything but blanks as a password.
    const QString s = Sifre.trimmed();
    return s.isEmpty() ? QString() : passwordHash(s);
}

bool kartoteksSifreli(Database& db, const QString& Kul)
{
    return !saklananSifre(db, Kul).trimmed().isEmpty();
}

bool kartoteksSifreDogru(Database& db, const QString& Kul, const QString& Yazilan)
{
    const QString saklanan = saklananSifre(db, Kul);
    const QString yazilan = Yazilan.trimmed();
    // A hash is verified as it stands. Anything else is compared as text with both sides trimmed,
    // so a stored "abc " accepts "abc"; with nothing stored, an empty entry is accepted and
    // nothing is written.
    if (ozetMi(saklanan)) return verifyPassword(saklanan, yazilan);
    if (saklanan.trimmed() != yazilan) return false;
    // A password kept as its text from before is stored as a hash from now on.
    if (!yazilan.isEmpty())
        db.exec(QStringLiteral("update KULL set SIFRE=:SIFRE where KUL=:KUL"),
                {{kSIFRE, passwordHash(yazilan)}, {kKUL, Kul}});
    return true;
}

// Points to the password dialog while it is open and is null otherwise; kartosifreAc sets and
// clears it.
Tfkartosifre* fkartosifre = nullptr;

Tfkartosifre::Tfkartosifre(const QString& Kul_, QWidget* parent) : QDialog(parent), Kul(Kul_)
{
    setObjectName(QStringLiteral("fkartosifre"));
    setWindowTitle(QStringLiteral("Kartoteks sifre"));
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Kullanıcı kodu"), this), 0, 0);
    // Upper case is for display only: the password is looked up with Kul as it was passed in.
    edtKul = new QLineEdit(Kul.toUpper(), this);
    edtKul->setObjectName(QStringLiteral("edtKul"));
    edtKul->setReadOnly(true);
    edtKul->setFocusPolicy(Qt::NoFocus);
    l->addWidget(edtKul, 0, 1, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Şifre"), this), 1, 0);
    edtSifre = new QLineEdit(this);
    edtSifre->setObjectName(QStringLiteral("edtSifre"));
    edtSifre->setEchoMode(QLineEdit::Password);
    l->addWidget(edtSifre, 1, 1, 1, 2);
    btnTamam = new QToolButton(this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setText(QStringLiteral("Tamam"));
    btnVazgec = new QToolButton(this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setText(QStringLiteral("Vazgeç"));
    for (QToolButton* b : {btnTamam, btnVazgec}) b->setMinimumSize(76, 26);
    l->addWidget(btnTamam, 2, 1);
    l->addWidget(btnVazgec, 2, 2);
    connect(btnTamam, &QToolButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnVazgec, &QToolButton::clicked, this, [this] { reject(); });
    connect(edtSifre, &QLineEdit::returnPressed, this, guarded([this] { btnTamamClick(); }));
}

// One try for each opening: a wrong password closes the dialog as well, after the message. The
// typed text is wiped from the edit before that message appears.
void Tfkartosifre::btnTamamClick()
{
    Erisim = kartoteksSifreDogru(dbDeri().connection(), Kul, edtSifre->text());
    edtSifre->clear();
    if (!Erisim) u4Uyari(QStringLiteral("Şifre kabul edilmedi"));
    done(Erisim ? QDialog::Accepted : QDialog::Rejected);
}

bool kartosifreAc(const QString& Kul)
{
    Tfkartosifre d(Kul);
    fkartosifre = &d;
    // Clears the global pointer on each way out, an exception included. Being declared after the
    // dialog, it is destroyed before it, so the pointer does not outlive what it points to.
    struct Son {
        ~Son() { fkartosifre = nullptr; }
    } son;
    dialogHost().modal(QStringLiteral("Tfkartosifre"), [&d] { return d.exec(); });
    return d.Erisim;
}

void KartoteksCocugu::kapandi(QWidget* self)
{
    if (Liste) Liste->cocukKapandi(self);
}

// --- The cards of a list ------------------------------------------------------------------

const FormDeclaration& Tfkartomast::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkartomast"),
                                   .table = QStringLiteral("KARTX"),
                                   .module = QStringLiteral("M_GNL_KARTOTEKS"),
                                   .screen = QStringLiteral("0970"),
                                   .caption = QStringLiteral("Kartoteks")};
    return d;
}

Tfkartomast::Tfkartomast(QWidget* parent) : TForm1(parent), KARTX(nullptr, QStringLiteral("KARTX"))
{
    takeDeclaration(declaration());
    useLiveMaster(KARTX);
}

void Tfkartomast::MasterShow()
{
    ModulKodu = QStringLiteral("M_GNL_KARTOTEKS");
    // The constructor builds KARTX with a null connection, so one must be set before the base
    // MasterShow works with the dataset.
    KARTX.Connection = Baglanti ? Baglanti : &dbDeri().connection();
    TForm1::MasterShow();
    setWindowTitle(declaration().caption);
}

void Tfkartomast::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    // Ties the new card to the code whose list is open; kartomastAc selects the cards by this
    // field.
    KARTX.FieldByName(kKUL).setValue(Kul);
}

bool Tfkartomast::FormClose()
{
    // When the base class refuses to close, the list window must stay disabled, so kapandi comes
    // only after its consent.
    if (!TForm1::FormClose()) return false;
    kapandi(this);
    return true;
}

Tfkartomast* kartomastAc(const QString& Kul, Tfkartoteks* Liste)
{
    // Owned by the main window, not by the list window, which is disabled while it is open.
    return openForm<Tfkartomast>(byField(QStringLiteral("KUL"), Kul), [&](Tfkartomast& f) {
        f.Kul = Kul;
        f.Liste = Liste;
    });
}

// --- The list definition ------------------------------------------------------------------

const FormDeclaration& Tfkartogir::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkartogir"),
                                   .table = QStringLiteral("KULL"),
                                   .module = QStringLiteral("M_GNL_KARTOTEKS"),
                                   .caption = QStringLiteral("Kartoteks Liste Tanımı")};
    return d;
}

Tfkartogir::Tfkartogir(QWidget* parent) : TForm1(parent), KULL(nullptr, QStringLiteral("KULL"))
{
    takeDeclaration(declaration());
    useLiveMaster(KULL);
    auto* l = new QGridLayout(GirisPaneli);
    l->setContentsMargins(8, 10, 8, 8);
    l->addWidget(new QLabel(QStringLiteral("Kullanıcı kodu"), GirisPaneli), 0, 0);
    auto* kod = new DBEdit(GirisPaneli);
    kod->setObjectName(kKUL);
    kod->setDataSource(&dSource);
    kod->setDataField(kKUL);
    kod->setFixedWidth(150);
    edtKul = kod;
    l->addWidget(edtKul, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Şifre"), GirisPaneli), 1, 0);
    // A plain edit, not bound to the dataset: the field holds a hash, and what is typed here has
    // to pass through kartoteksSifreOzeti on its way there.
    edtSifre = new QLineEdit(GirisPaneli);
    edtSifre->setObjectName(kSIFRE);
    edtSifre->setEchoMode(QLineEdit::Password);
    edtSifre->setFixedWidth(150);
    l->addWidget(edtSifre, 1, 1);
    l->setColumnStretch(2, 1);
    l->setRowStretch(2, 1);
    // textEdited fires for the user's typing but not for setText, so filling in the mask does not
    // count as a change. Typing on a stored row puts it into Edit, which gives the save a record
    // to post.
    connect(edtSifre, &QLineEdit::textEdited, this, guarded([this] {
                m_sifreDegisti = true;
                if (KULL.State() == DataSetState::Browse && !KULL.IsEmpty()) KULL.Edit();
            }));
    KULL.AfterOpen = [this](DataSet&) { sifreGoster(); };
    KULL.AfterScroll = [this](DataSet&) { sifreGoster(); };
}

void Tfkartogir::MasterShow()
{
    ModulKodu = QStringLiteral("M_GNL_KARTOTEKS");
    KULL.Connection = Baglanti ? Baglanti : &dbDeri().connection();
    TForm1::MasterShow();
    resize(530, 250);
    setWindowTitle(declaration().caption);
    edtKul->setEnabled(!KodKapali);
}

// The mask has eight stars whatever the length of the password, and an empty edit means none is
// stored. The change flag is cleared here, so a call also drops a typed password that was not
// saved.
void Tfkartogir::sifreGoster()
{
    const bool var = KULL.Active() && !KULL.IsEmpty() && KULL.State() != DataSetState::Insert
                     && !KULL.FieldByName(kSIFRE).asString().trimmed().isEmpty();
    edtSifre->setText(var ? kSakliSifre : QString());
    m_sifreDegisti = false;
}

void Tfkartogir::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    sifreGoster();
}

void Tfkartogir::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    // Set after the base handler, so that KodKapali has the last word on the code field at each
    // change of state.
    edtKul->setEnabled(!KodKapali);
}

// Without a screen design the code is still required and must be new.
void Tfkartogir::adjustPolicy(RecordCyclePolicy& p)
{
    TForm1::adjustPolicy(p);
    p.fieldChecks = true;
    p.requiredFields = {kKUL};
}

// The password edit lies outside the dataset, so its change has to be added to what the base class
// sees.
bool Tfkartogir::unsavedChanges()
{
    return TForm1::unsavedChanges() || m_sifreDegisti;
}

// The hash takes a moment: it is made before the save's transaction opens.
void Tfkartogir::saveQuestions()
{
    TForm1::saveQuestions();
    // An edit emptied by the user also gives an empty string, which the post then writes, and the
    // list has no password any more.
    m_ozet = m_sifreDegisti ? kartoteksSifreOzeti(edtSifre->text()) : QString();
}

void Tfkartogir::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    if (cycle().loading()) return;
    // An untouched password on an edited row skips both branches, so the stored hash stays.
    if (m_sifreDegisti) KULL.FieldByName(kSIFRE).setValue(m_ozet);
    // Written this way since the hash was made from it: a text typed into the field
    // elsewhere is never kept as it stands.
    else if (KULL.State() == DataSetState::Insert) KULL.FieldByName(kSIFRE).setValue(QString());
    // Only a commit brings the mask back. After a rollback the typed text and its flag remain for
    // the next try.
    Baglanti->afterCommit([self = QPointer<Tfkartogir>(this)] {
        if (self) self->sifreGoster();
    });
}

void Tfkartogir::deleteQuestions()
{
    // The answer is kept in m_kartlariSil for dSetBeforeDelete, which does the deleting without
    // asking.
    TForm1::deleteQuestions();
    m_kartlariSil = u4Mesaj(QStringLiteral("Kullanıcı kartoteks bilgileride silinsin mi?"), QStringLiteral("Dikkat"), 1)
                    == mrYes;
}

void Tfkartogir::dSetBeforeDelete()
{
    TForm1::dSetBeforeDelete();
    // The cards go while KULL still stands on the row that supplies their code. Without a yes they
    // stay in KARTX.
    if (m_kartlariSil)
        Baglanti->exec(QStringLiteral("DELETE FROM KARTX WHERE KUL=:KUL"), {{kKUL, KULL.FieldByName(kKUL).value()}});
}

bool Tfkartogir::FormClose()
{
    if (!TForm1::FormClose()) return false;
    kapandi(this);
    return true;
}

Tfkartogir* kartogirAc(const FormOptions& o, Tfkartoteks* Liste)
{
    return openForm<Tfkartogir>(o, [&](Tfkartogir& f) {
        f.Liste = Liste;
        // The code can be typed only for a new list. The cards refer to their list by KUL alone,
        // so a changed code would cut them off from it.
        f.KodKapali = !o.yeni;
    });
}

// --- The list window ----------------------------------------------------------------------

Tfkartoteks::Tfkartoteks(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fkartoteks"));
    setWindowTitle(QStringLiteral("Kartoteks Listesi"));
    resize(330, 420);
    setListColour(*this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new BilgiGirisBar(this);
    btnYeni = bar->addBarButton("btnYeni", QStringLiteral("Ye&ni Kayıt"), QStyle::SP_FileDialogNewFolder);
    btnDuzelt = bar->addBarButton("btnDuzelt", QStringLiteral("Dü&zelt"), QStyle::SP_FileDialogDetailedView);
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    root->addWidget(bar);
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditable(false);
    cxGrid1->groupPanel()->hide();
    root->addWidget(cxGrid1, 1);
    GridDef shape;
    GridColumnDef c;
    // The query selects all of KULL, but this is the one column defined, so SIFRE is not
    // displayed.
    c.fieldName = kKUL;
    c.source = kKUL;
    c.caption = QStringLiteral("Kullanıcı kodu");
    c.width = 200;
    shape.columns.append(c);
    cxGrid1->setGridDef(shape);
    connect(btnYeni, &QToolButton::clicked, this, guarded([this] { btnYeniClick(); }));
    connect(btnDuzelt, &QToolButton::clicked, this, guarded([this] { btnDuzeltClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, [this] {
        if (auto* w = qobject_cast<QMdiSubWindow*>(parentWidget())) w->close();
        else close();
    });
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { ListeAc(); }));
    FormShow();
}

Tfkartoteks::~Tfkartoteks()
{
    // The query is a member and is destroyed before the child widgets are, so the grid must let go
    // of it first.
    cxGrid1->setDataSet(nullptr);
}

void Tfkartoteks::FormShow()
{
    // Read before the old query is replaced, so that the reload can return to the same code. The
    // grid is detached next, because the assignment frees the dataset it was showing.
    const QString onceki = currentKul();
    cxGrid1->setDataSet(nullptr);
    qry = std::make_unique<QueryDataSet>(&dbDeri().connection(), QStringLiteral("select * from KULL order by KUL"));
    qry->Open();
    if (!onceki.isEmpty()) qry->Locate(kKUL, onceki);
    cxGrid1->setDataSet(qry.get());
}

QString Tfkartoteks::currentKul() const
{
    if (!qry || !qry->Active() || qry->IsEmpty()) return {};
    return qry->FieldByName(kKUL).asString();
}

void Tfkartoteks::ListeAc()
{
    const QString kul = currentKul();
    if (kul.trimmed().isEmpty()) return;
    // Asked at each opening; an earlier correct entry is not remembered.
    if (kartoteksSifreli(dbDeri().connection(), kul) && !kartosifreAc(kul)) return;
    cocukAcildi(kartomastAc(kul, this));
}

void Tfkartoteks::btnYeniClick()
{
    cocukAcildi(kartogirAc({.yeni = true}, this));
}

void Tfkartoteks::btnDuzeltClick()
{
    const QString kul = currentKul();
    // With no current row there is nothing to correct, so the button starts a new list definition
    // instead.
    if (kul.isEmpty()) return btnYeniClick();
    if (kartoteksSifreli(dbDeri().connection(), kul) && !kartosifreAc(kul)) return;
    cocukAcildi(kartogirAc(oneRecord(QStringLiteral("KUL"), kul), this));
}

void Tfkartoteks::cocukAcildi(QWidget* cocuk)
{
    // A null form was not opened and will not report back, so the list must stay enabled then.
    if (cocuk) setEnabled(false);
}

void Tfkartoteks::cocukKapandi(QWidget* cocuk)
{
    setEnabled(true);
    // A closed card form changes nothing in KULL; only the definition form can add, change or
    // delete a list, so only it needs the reload.
    if (qobject_cast<Tfkartogir*>(cocuk)) FormShow();
}

void Tfkartoteks::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Inside an MDI area the frame around the window is closed, otherwise the window itself,
        // as with the btnCikis button.
        if (auto* w = qobject_cast<QMdiSubWindow*>(parentWidget())) w->close();
        else close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace vx
