/*
 * Runs the period carry-over from the current firm's database into a new firm. The dialog fills
 * its defaults on the first show, gathers the entries into CarryOverOptions, has PeriodCarryOver
 * judge them, asks for confirmation and then runs the transfer under a wait cursor. Only after a
 * run without failure is the new firm added to the firm list and the follow-up notes shown.
 * Failures are turned into a message and a false result, and the dialog stays open.
 */
#include "admin/devir.h"

#include "core/firmlist.h"
#include "framework/plainform.h"
#include "framework/unboundedits.h"
#include "framework/gradientbar.h"
#include "core/db/databaseserver.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4takip.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// --- The window ----------------------------------------------------------------------

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QDoubleSpinBox* rateEdit(QWidget* parent, const char* name)
{
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    // The range has to be widened because a QDoubleSpinBox stops at 99.99 by default. The number
    // of decimals is set later, in FormShow.
    e->setRange(0, 1e9);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setAlignment(Qt::AlignRight);
    e->setGroupSeparatorShown(true);
    return e;
}

// The new firm joins the firm list on the server of the current one.
void addCarriedFirm(const QString& name)
{
    const QString folder = session().GenelKlasor;
    if (folder.isEmpty()) return;
    FirmList list;
    list.read(folder);
    QString server;
    for (const QString& line : list.Lines) {
        QString firm, database, srv;
        splitFirmLine(line, firm, database, srv);
        if (firm.trimmed().compare(name, Qt::CaseInsensitive) == 0) return;
        // The first matching line supplies the server, but the loop goes on to the end, since a
        // later line may already hold the new firm and must still stop the addition.
        if (server.isEmpty() && firm.trimmed().compare(session().FirmaAdi.trimmed(), Qt::CaseInsensitive) == 0) server = srv.trimmed();
    }
    if (server.isEmpty()) return;
    list.addFirm(name, name, server);
    list.write(folder);
}

} // namespace

Tfdevir::Tfdevir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fdevir"));
    setWindowTitle(QStringLiteral("Devir İşlemleri"));
    resize(460, 420);
    setListColour(*this);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    const QSize buttonSize(75, 44);
    ToolButton2 = bar->addTextButton("ToolButton2", QStringLiteral("      Çıkış      "), buttonSize);

    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    edtKaynak = lineEdit(panel, "edtKaynak");
    // The source is always the connected database, so it can be neither edited nor focused.
    edtKaynak->setReadOnly(true);
    edtKaynak->setFocusPolicy(Qt::NoFocus);
    edtHedef = lineEdit(panel, "edtHedef");
    edtDolar = rateEdit(panel, "edtDolar");
    edtEuro = rateEdit(panel, "edtEuro");
    edtYonetici = lineEdit(panel, "edtYonetici");
    edtSifre1 = lineEdit(panel, "edtSifre1");
    edtSifre1->setEchoMode(QLineEdit::Password);
    edtSifre2 = lineEdit(panel, "edtSifre2");
    edtSifre2->setEchoMode(QLineEdit::Password);
    edtDevirTar = new TaDateEdit(panel);
    edtDevirTar->setObjectName(QStringLiteral("edtDevirTar"));
    edtVade = new TaDateEdit(panel);
    edtVade->setObjectName(QStringLiteral("edtVade"));
    stkbak = new QCheckBox(QStringLiteral("Stok eksi bakiyeler aktarılsın mı?"), panel);
    stkbak->setObjectName(QStringLiteral("stkbak"));
    Button1 = new QPushButton(QStringLiteral("İşleme Başla"), panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    // As the default button it is also pressed by Enter in the dialog's edits.
    Button1->setDefault(true);

    int row = 0;
    const std::pair<const char*, QWidget*> rows[] = {
        {"Kaynak", edtKaynak},
        {"Hedef", edtHedef},
        {"Dolar Kur", edtDolar},
        {"Euro Kur", edtEuro},
        {"Yönetici", edtYonetici},
        {"\"sa\" Şifre", edtSifre1},
        {"\"sa\" Şifre (Tekrar)", edtSifre2},
        {"Devir Tarihi", edtDevirTar},
        {"Çek/Senet Vade Tarihi", edtVade},
    };
    // row is carried on by addCaptionRow, and the check box and button below continue from it.
    for (const auto& [caption, control] : rows) addCaptionRow(grid, row, QString::fromUtf8(caption), control);
    // The password captions name the administrator typed above, not a fixed "sa".
    const auto captionOf = [grid](QWidget* control) {
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(control), &r, &c, &rs, &cs);
        return qobject_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget());
    };
    lblSifre1 = captionOf(edtSifre1);
    lblSifre2 = captionOf(edtSifre2);
    lblSifre1->setObjectName(QStringLiteral("lblSifre1"));
    lblSifre2->setObjectName(QStringLiteral("lblSifre2"));
    connect(edtYonetici, &QLineEdit::textChanged, this, [this] { yoneticiBasliklari(); });
    // Called once by hand, because textChanged reports only later changes and the captions would
    // otherwise keep their "sa" text.
    yoneticiBasliklari();
    grid->addWidget(stkbak, row++, 1);
    grid->addWidget(Button1, row++, 1, Qt::AlignRight);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    stackBarOverPanel(*this, bar, panel);

    connect(ToolButton2, &QToolButton::clicked, this, guarded([this] { ToolButton2Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
}

// An empty or blank login gives the captions "Yönetici Şifre" and "Yönetici Şifre (Tekrar)"; the
// login postgres gives "postgres" in quotes followed by the same words.
void Tfdevir::yoneticiBasliklari()
{
    const QString name = edtYonetici->text().trimmed();
    const QString who = name.isEmpty() ? QStringLiteral("Yönetici") : QLatin1Char('"') + name + QLatin1Char('"');
    lblSifre1->setText(who + QStringLiteral(" Şifre"));
    lblSifre2->setText(who + QStringLiteral(" Şifre (Tekrar)"));
}

void Tfdevir::FormShow()
{
    const Session& s = session();
    Database* db = dbDeri().DBConn;
    edtKaynak->setText(db ? DatabaseServer::nameOf(db->info()) : QString());
    // A negative setting counts as no decimals: -1 becomes 0, while 2 stays 2.
    const int decimals = std::max(s.TutarOndalik, 0);
    for (QDoubleSpinBox* e : {edtDolar, edtEuro}) e->setDecimals(decimals);
    // Without a connection a default ConnectionInfo is used, so the form can still be shown;
    // Button1Click tests the connection again before it runs anything.
    const ConnectionInfo ci = db ? db->info() : ConnectionInfo{};
    const bool logins = DatabaseServer(DatabaseServer::serverOf(ci, QString(), QString())).hasLogins();
    // A file needs no administrator.
    for (QWidget* w : std::initializer_list<QWidget*>{edtYonetici, edtSifre1, edtSifre2}) w->setEnabled(logins);
    // Only an empty login is filled in. Setting the text fires textChanged, which also updates the
    // password captions.
    if (logins && edtYonetici->text().isEmpty()) edtYonetici->setText(QStringLiteral("postgres"));
    edtDevirTar->setDate(s.OturumTarihi.date());
    // The default due date is derived from the session date, not from the carry-over date, so
    // changing that date later does not move it.
    edtVade->setDate(PeriodCarryOver::defaultChequeDue(s.OturumTarihi.date()));
    stkbak->setChecked(false);
}

// Takes a snapshot of the entries. Target and login are trimmed, but the password is kept exactly
// as typed, since spaces may belong to it. The repeated password is not part of the options;
// Button1Click passes it to the refusal check separately.
CarryOverOptions Tfdevir::options() const
{
    CarryOverOptions o;
    o.target = edtHedef->text().trimmed();
    o.adminUser = edtYonetici->text().trimmed();
    o.adminPassword = edtSifre1->text();
    o.date = edtDevirTar->date();
    o.chequeDue = edtVade->date();
    o.dollarRate = edtDolar->value();
    o.euroRate = edtEuro->value();
    o.negativeStock = stkbak->isChecked();
    // The first entry of the session's currency codes is taken as the local currency.
    o.localCurrency = session().DovizKodlari[0];
    return o;
}

bool Tfdevir::Button1Click()
{
    // The options are read once, so the values that were checked are the very ones the run uses.
    // The refusal check comes before the question, and the user is not asked to confirm something
    // that cannot start.
    const CarryOverOptions o = options();
    const QString refused = PeriodCarryOver::refusal(edtKaynak->text(), o, edtSifre2->text());
    if (!refused.isEmpty()) {
        u4Uyari(refused);
        return false;
    }
    if (u4Mesaj(QStringLiteral("Devir işlemine devam etmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes)
        return false;
    Database* db = dbDeri().DBConn;
    if (!db) return false;
    PeriodCarryOver carry(*db, o);
    CarryOverResult r;
    QString failure;
    // Override cursors are stacked, so each set needs one restore. Both catch blocks only store a
    // text and let control reach the restore below; the messages come after it and appear with the
    // normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        r = carry.run();
    } catch (const CarryOverRefused& e) {
        failure = e.message();
    } catch (...) {
        failure = QStringLiteral("Devir işlemi tamamlanamadı; yeni firma silindi.\r\n") + exceptionMessage(std::current_exception());
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        u4Uyari(failure);
        return false;
    }
    // Done only after a successful run, so a failed carry-over leaves no entry in the firm list.
    addCarriedFirm(o.target);
    // These lists are notes on a finished carry-over; they do not change the result, which is
    // still true.
    if (!r.missingTables.isEmpty())
        u4Uyari(QStringLiteral("Firmada bulunmayan tablolar aktarılmadı:\r\n") + r.missingTables.join(QStringLiteral(", ")));
    if (!r.ordersToResave.isEmpty())
        u4Uyari(QStringLiteral("Yeni firmada ") + r.ordersToResave.join(u',') + QStringLiteral("\r\nno lu siparişleri yeniden kaydedin"));
    u4Uyari(QStringLiteral("Kısmi sevkiyat yapılmış siparişleri yeniden kaydediniz"));
    u4Uyari(QStringLiteral("İşlem tamamlanmıştır"));
    return true;
}

void Tfdevir::keyPressEvent(QKeyEvent* e)
{
    // Escape is taken here so that it goes through the same handler as the exit button.
    if (e->key() == Qt::Key_Escape) {
        runGuarded([this] { ToolButton2Click(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tfdevir::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can get more than one show event. Without this flag a later one would reset the
    // dates and the check box the user has set. The flag is raised before FormShow runs, so a
    // failed first fill is not repeated.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

} // namespace vx
