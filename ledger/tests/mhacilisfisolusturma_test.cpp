/*
 * Drives the dialog that fills a new opening voucher from a voucher of another firm, with debit
 * and credit exchanged. The fixture builds that second firm, holds a connection to it in source
 * and sends Qt's messages to g_logged. A test opens the voucher form, starts a voucher of type 51
 * and calls mirror(), which types into the modal dialog and reports whether it was accepted.
 * Results are then read from the form's data sets, the recorded dialog texts and the database.
 * Several steps branch on the engine, because the second firm is a file on SQLite and a server
 * database on PostgreSQL.
 */
#include "core/db/schema.h"
#include "core/installsettings.h"
#include "framework/unboundedits.h"
#include "ledger/mhacilisfisolusturma.h"
#include "ledger/tests/voucherform.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <QKeyEvent>

#include <cmath>
#include <memory>

using namespace vx;

namespace {

// Global because a Qt message handler is a plain function without a user pointer. The constructor
// clears it, so a test sees only what was logged after its setup.
QStringList g_logged;

// Passes nothing on to the earlier handler, so Qt's messages are kept here instead of being
// printed while a test of this fixture runs.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_logged << text;
}

// A new opening voucher in the voucher form, and a second firm database of the same server
// (a file beside this firm's on SQLite, a database of the cluster on PostgreSQL) holding
// vouchers to mirror.
class OpeningVoucher : public vx::testing::VoucherForm {
protected:
    OpeningVoucher()
    {
        // The settings file lies in the temporary folder, which keeps the logins of a test apart
        // from those of the machine. The path comes first because the login on the next line
        // belongs to these settings.
        InstallSettings::setPath(home.filePath("vx5.conf"));
        InstallSettings::setDatabaseLogin(DatabaseLogin{qEnvironmentVariable("VX_TEST_PG_USER", "vx"), QString()});
        ConnectionInfo ci;
        if (vx::testing::testEngine() == Engine::PostgreSQL) {
            other = std::make_unique<vx::testing::TempDatabase>();
            ci = other->info();
            otherName = other->name();
            // Host and port together name the server for the three-argument setDatabaseLogin,
            // which gives a single database its own login.
            server = QStringLiteral("%1:%2").arg(firm.info().host).arg(firm.info().port);
        } else {
            // The dialog is given the bare name. The file behind it is this name with .db added,
            // in the folder of the firm's own file.
            otherName = QStringLiteral("eskifirma");
            ci.database = folder() + QStringLiteral("/eskifirma.db");
            server = QStringLiteral("SQLITE");
        }
        // Held by pointer so that a test can close the connection and open another one during its
        // run.
        source = std::make_unique<Database>(ci);
        source->open();
        const auto sys = vx::testing::openSysdef();
        for (const char* t : {"MHFISM", "MHFISH"}) createTable(*source, readTableSchema(*sys, t));
        // The closing voucher: cash 1,000 and a dollar account on the credit side against the
        // capital; totals as stored, the balances of a closing voucher.
        sourceRow("MHFISM", {{"FISNO", 9}, {"FISTURU", "69"}, {"TARIH", vx::testing::day(2023, 12, 31)}, {"DOVKOD", "USD"},
                             {"DOVKUR", 30}, {"TBORCTL", 2400}, {"TALACAKTL", 2500}, {"TBORCTLBAKIYE", 0},
                             {"TALACAKTLBAKIYE", -5}, {"KAYNAK", "M"}});
        // The lines give a credit of 1,000 + 50 × 30 = 2,500 and a debit of 2,500, while the
        // stored head says 2,400 for the debit. That difference shows whether the mirrored head
        // was copied or summed.
        sourceLine(901, 1, "100.01", "TL", 1, 0, 1000, "Kasa devri", "");
        sourceLine(902, 2, "120.01", "USD", 30, 0, 50, "Dolar alacağı", "M1.01");
        sourceLine(903, 3, "320.01", "TL", 1, 2500, 0, "", "");
        // A journal voucher of the old firm, mirrored all the same.
        sourceRow("MHFISM", {{"FISNO", 4}, {"FISTURU", "54"}, {"TARIH", vx::testing::day(2023, 6, 1)}, {"DOVKOD", "TL"},
                             {"DOVKUR", 1}, {"KAYNAK", "M"}});
        sourceLine(401, 1, "600.01", "TL", 1, 40, 0, "", "");
        sourceLine(402, 2, "120.01", "TL", 1, 0, 40, "", "");
        g_logged.clear();
        // Installed last, so messages of the setup stay out of the list. The call returns the
        // handler that was in force, and the destructor puts it back.
        previous = qInstallMessageHandler(keepMessage);
    }
    ~OpeningVoucher() override
    {
        // The body runs before the members are destroyed: the connection closes while the second
        // database still exists, and the settings path is cleared while its folder is still there.
        qInstallMessageHandler(previous);
        source.reset();
        InstallSettings::setPath(QString());
    }
    QString folder() const { return QFileInfo(firm.info().database).absolutePath(); }
    // One pass over the values builds both lists, so columns and placeholders keep the same order:
    // FISNO yields the column FISNO and the placeholder :FISNO. Values are bound, but table and
    // column names go into the statement as text.
    void sourceRow(const QString& table, const Params& values)
    {
        QStringList cols, names;
        for (const auto& [n, v] : values) {
            cols << n;
            names << u':' + n;
        }
        source->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), names.join(u',')), values);
    }
    // The voucher number is derived from the line reference: 901 / 100 rounded down is voucher 9,
    // which leaves room for 99 lines a voucher. TL amounts are amount times rate, so 50 dollars at
    // 30 become 1,500. The quantity repeats the line number, and the date is fixed whatever the
    // date of the head.
    void sourceLine(double ref, int satir, const char* hesap, const char* doviz, double kur, double borc, double alacak,
                    const char* aciklama, const char* masraf)
    {
        sourceRow("MHFISH", {{"REFNO", ref}, {"FISNO", std::floor(ref / 100)}, {"SATIRNO", satir}, {"HESAPKODU", hesap},
                             {"DOVKOD", doviz}, {"DOVKUR", kur}, {"BORC", borc}, {"ALACAK", alacak},
                             {"BORCTL", borc * kur}, {"ALACAKTL", alacak * kur}, {"ACIKLAMA", aciklama},
                             {"MASMERKOD", masraf}, {"MIKTAR", satir}, {"TARIH", vx::testing::day(2023, 12, 31)}});
    }
    // "Açılış Fişi Oluştur" with the firm and the number typed; "Tamam" by Enter in the
    // number field. True when the dialog closed with OK.
    bool mirror(const QString& name, const QString& number)
    {
        // Reset first, because the handler below sets it only when the dialog is found. A dialog
        // that does not appear therefore counts as not accepted.
        accepted = false;
        // Registered before the trigger, since the modal dialog has to be served while trigger()
        // is still running.
        dialogs.onModal("Tfmhacilisfisolusturma", [this, name, number] {
            // The action creates the dialog itself, so the test holds no pointer to it and looks
            // it up among the top-level widgets.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<Tfmhacilisfisolusturma*>(w)) {
                    d->Edit1->setText(name);
                    d->aCalcEdit2->setText(number);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    // sendEvent delivers the key synchronously, so result() already tells on the
                    // next line whether the dialog accepted.
                    QApplication::sendEvent(d->aCalcEdit2, &enter);
                    accepted = d->result() == QDialog::Accepted;
                    return d->result();
                }
            return 0;
        });
        // After this, texts() holds only what the coming run says.
        dialogs.clear();
        form->AlFiiOlutur1->trigger();
        return accepted;
    }
    bool accepted = false;
    QStringList mirrored()
    {
        return screenLines({"SATIRNO", "HESAPKODU", "DOVKOD", "DOVKUR", "BORC", "ALACAK", "BORCTL", "ALACAKTL", "MASMERKOD",
                            "ACIKLAMA", "MIKTAR", "TARIH"});
    }

    QTemporaryDir home;
    std::unique_ptr<vx::testing::TempDatabase> other;
    QString otherName, server;
    std::unique_ptr<Database> source;
    QtMessageHandler previous = nullptr;
};

TEST_F(OpeningVoucher, TheClosingVoucherOfTheOtherFirmComesInWithItsSidesSwapped)
{
    ASSERT_TRUE(open());
    start("51");
    ASSERT_TRUE(form->AlFiiOlutur1->isVisible());
    // Nobody works in the old firm: its file is read as it lies.
    const ConnectionInfo sourceInfo = source->info();
    source.reset();
    EXPECT_TRUE(mirror(otherName, "9"));
    // Opened again for the last check, which reads the source lines after the voucher was saved.
    source = std::make_unique<Database>(sourceInfo);
    source->open();
    EXPECT_EQ(dialogs.texts(), QStringList{"Açılış Fişi Oluşturuldu."});
    const DataSet& h = form->mhfism;
    // The dialog only fills the form. The head is still an unsaved insert, and save() further down
    // stores it.
    EXPECT_EQ(h.State(), DataSetState::Insert);
    EXPECT_EQ(h.FieldByName("TARIH").asDateTime().date(), QDate(2024, 3, 15)); // the working date
    EXPECT_EQ(h.FieldByName("DOVKOD").asString(), "USD");
    EXPECT_EQ(h.FieldByName("DOVKUR").asFloat(), 30);
    // A balance changes sides but keeps its sign: -5 on the credit side of the source is -5 on the
    // debit side here.
    EXPECT_EQ(h.FieldByName("TBORCTLBAKIYE").asFloat(), -5);
    EXPECT_EQ(h.FieldByName("TALACAKTLBAKIYE").asFloat(), 0);
    const QString fisNo = h.FieldByName("FISNO").asString();
    // The stored head totals arrive exchanged. Summing the lines would have given 2,500 on both
    // sides.
    EXPECT_EQ(h.FieldByName("TBORCTL").asFloat(), 2500);
    EXPECT_EQ(h.FieldByName("TALACAKTL").asFloat(), 2400);
    EXPECT_EQ(mirrored(), (QStringList{"1|100.01|TL|1|1000|0|1000|0||Kasa devri|1|2024-03-15",
                                          "2|120.01|USD|30|50|0|1500|0|M1.01|Dolar alacağı|2|2024-03-15",
                                          "3|320.01|TL|1|0|2500|0|2500|||3|2024-03-15"}));
    // Record numbers start at 1. The lines must belong to the new voucher, so they carry the
    // number of its head.
    for (int r = 1; r <= lines().RecordCount(); ++r) {
        lines().setRecNo(r);
        EXPECT_EQ(lines().FieldByName("FISNO").asString(), fisNo);
    }
    save();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The third value marks the side: 0 on the two debit lines, 1 on the credit line. The last is
    // the type the voucher was started with.
    EXPECT_EQ(stored(), (QStringList{"1|100.01|0|1000|0|51", "2|120.01|0|1500|0|51", "3|320.01|1|0|2500|51"}));
    // The old firm was only read.
    EXPECT_EQ(source->scalar("SELECT SUM(ALACAKTL) FROM MHFISH WHERE FISNO=9").toDouble(), 2500);
}

TEST_F(OpeningVoucher, AnyVoucherOfTheOtherFirmIsMirrored)
{
    ASSERT_TRUE(open());
    start("51");
    EXPECT_TRUE(mirror(otherName, "4"));
    // The source voucher is of type 54, so the dialog does not insist on a closing voucher. The
    // debit of 40 on 600.01 comes in as a credit of 40.
    EXPECT_EQ(mirrored(), (QStringList{"1|600.01|TL|1|0|40|0|40|||1|2024-03-15", "2|120.01|TL|1|40|0|40|0|||2|2024-03-15"}));
}

// Each refusal in its order leaves the dialog open and the voucher as it was.
TEST_F(OpeningVoucher, EachRefusalLeavesTheVoucherAsItWas)
{
    const QString connection = QStringLiteral("SQL server'a bağlanılamadı. Lütfen şifrenizi kontrol ediniz\r\n");
    // The cases share one open voucher, so a refusal that changed it would also spoil the cases
    // after it. With startsOnly the text after the fixed head is the server's and is not compared
    // word for word.
    const struct {
        QString name;
        const char* number;
        QString says;
        bool startsOnly;
    } cases[] = {
        {"  ", "9", "Kapanış Fişinin alınacağı firmanın adı boş geçilemez.", false},
        {otherName, "0", "Kapanış Fişinin numarası boş geçilemez.", false},
        {otherName, "", "Kapanış Fişinin numarası boş geçilemez.", false},
        {"../" + otherName, "9", connection, true},
        {"yokfirma", "9", connection, true},
        {otherName, "77", "Belirtilen kapalı fiş numarası bulunamadı.", false},
    };
    ASSERT_TRUE(open());
    start("51");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.number);
        EXPECT_FALSE(mirror(c.name, c.number));
        // An assertion rather than an expectation, because first() on an empty list is not
        // allowed.
        ASSERT_EQ(dialogs.texts().size(), 1);
        const QString said = dialogs.texts().first();
        if (c.startsOnly) {
            EXPECT_TRUE(said.startsWith(c.says)) << said.toStdString();
            EXPECT_GT(said.size(), c.says.size()) << "the server's error follows";
        } else {
            EXPECT_EQ(said, c.says);
        }
        EXPECT_EQ(lines().RecordCount(), 0);
        EXPECT_EQ(lines().State(), DataSetState::Insert);
        // The head of source voucher 9 is in USD, so TL here shows that its currency was not
        // copied over.
        EXPECT_EQ(form->mhfism.FieldByName("DOVKOD").asString(), "TL");
    }
    // Nothing beside this firm's file was made for a mistyped name.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/yokfirma.db"));
    // A firm database without vouchers.
    if (vx::testing::testEngine() != Engine::PostgreSQL) {
        // This firm can be opened but has no voucher tables. Creating a table matters, since
        // SQLite writes nothing into a new file before the first change. The connection closes at
        // the end of the block, before the dialog runs.
        ConnectionInfo ci;
        ci.database = folder() + "/bosfirma.db";
        Database bos(ci);
        bos.open();
        bos.exec("CREATE TABLE X (A INTEGER)");
    } else {
        // Must stay after the loop, whose cases need the second firm intact.
        source->exec("DROP TABLE MHFISH");
    }
    // The connection succeeds here and reading the vouchers fails, which has a message of its own.
    EXPECT_FALSE(mirror(vx::testing::testEngine() == Engine::PostgreSQL ? otherName : QStringLiteral("bosfirma"), "9"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Devir Firma bilgilerini kontrol ediniz."});
    EXPECT_EQ(lines().RecordCount(), 0);
}

// A login the server refuses (PostgreSQL) or a file that is no database (SQLite): the
// connection message with the server's own error; the password is shown and logged nowhere.
TEST_F(OpeningVoucher, ARefusedConnectionShowsTheServersErrorAndNoCredential)
{
    const QString secret = QStringLiteral("Gizli-Parola-4711");
    QString name = otherName;
    if (vx::testing::testEngine() == Engine::PostgreSQL) {
        // Bound to the one database, so the firm's own connection keeps its working login.
        InstallSettings::setDatabaseLogin(server, otherName, DatabaseLogin{"yanlis_kullanici", secret});
    } else {
        InstallSettings::setDatabaseLogin(DatabaseLogin{"yanlis_kullanici", secret});
        QFile bozuk(folder() + "/bozukfirma.db");
        ASSERT_TRUE(bozuk.open(QIODevice::WriteOnly));
        // SQLite files begin with a fixed header. A file filled with one letter lacks it and is
        // refused when it is read.
        bozuk.write(QByteArray(4096, 'x'));
        bozuk.close();
        name = QStringLiteral("bozukfirma");
    }
    ASSERT_TRUE(open());
    start("51");
    EXPECT_FALSE(mirror(name, "9"));
    ASSERT_EQ(dialogs.texts().size(), 1);
    const QString said = dialogs.texts().first();
    const QString head = QStringLiteral("SQL server'a bağlanılamadı. Lütfen şifrenizi kontrol ediniz\r\n");
    EXPECT_TRUE(said.startsWith(head)) << said.toStdString();
    // Something other than white space must follow the fixed head, so an empty server error would
    // fail the test.
    EXPECT_FALSE(said.mid(head.size()).trimmed().isEmpty());
    if (vx::testing::testEngine() == Engine::PostgreSQL) {
        EXPECT_TRUE(said.contains("yanlis_kullanici")) << said.toStdString();
    }
    EXPECT_FALSE(said.contains(secret));
    // Covers the messages Qt passed on since the end of the fixture's constructor, including those
    // of opening the form.
    for (const QString& m : g_logged) EXPECT_FALSE(m.contains(secret)) << m.toStdString();
    // The refused attempt leaves no row in the log table either.
    EXPECT_EQ(value("SELECT COUNT(*) FROM LOGBILGI").toInt(), 0);
    EXPECT_EQ(lines().RecordCount(), 0);
}

} // namespace
