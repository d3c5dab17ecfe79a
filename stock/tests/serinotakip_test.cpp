/*
 * Checks the serial number list, its filters, the entry and exit grids that follow its cursor, and
 * the right needed to open the layout designer. SetUp writes a fixed set of movements, and the
 * tests compare whole result lists with them, so a changed or added line there shifts the
 * expectations of several tests. The filter test opens a fresh form for each case through a
 * helper; the other two keep one form open and drive it step by step. After each test the table
 * names must equal those noted in SetUp, so a form may not leave a work table behind.
 */
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "stock/serinotakip.h"
#include "testing/formcleanup.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "stock/tests/printers.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

// The hour is fixed, so lines given the same day carry exactly the same time, as both halves of
// the transfer do.
QDateTime gun(int d)
{
    return QDateTime(QDate(2026, 4, d), QTime(10, 0));
}

// A purchase, a sale, a transfer, one serial on two items, a line deleted, a line
// without an account card.
class SeriNoTakip : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"STOKHAR", "STOKHAR_SNO", "KART", "STOK", "STKFIS", "IRSM", "YETKI", "YRAPHAR", "YRAPHARM", "YSAHA", "YDOSYAL"});
        vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "RKODU='L_STOKHAR_SER'");
        // Noted after the fixture's own tables are made and before a form opens, so the later
        // comparison shows just what the forms add.
        tablesBefore = firm.db().tableNames();
        Database& db = firm.db();
        db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('SAT', 'Satıcı AŞ')");
        db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('ALI', 'Alıcı Ltd')");
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1) VALUES ('S1', 'Modem', 'G1')");
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, SGRUP1) VALUES ('S2', 'Yazıcı', 'G2')");
        db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Alış Faturası', 'F-1')");
        db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (2, 'Satış Faturası', 'F-2')");
        db.exec("INSERT INTO IRSM (FISNO, EVRAKNO) VALUES (7, 'I-7')");
        // refno, stock, depot, counter depot, gc, date, account, document, waybill, serials
        line(1, "S1", "D1", "", "G", gun(1), "SAT", 1, 0, {"M1", "M2"});
        line(2, "S1", "D1", "", "C", gun(3), "ALI", 2, 7, {"M1"});
        line(3, "S1", "D1", "D2", "C", gun(4), "", 0, 0, {"M2"}); // transfer out
        line(4, "S1", "D2", "D1", "G", gun(4), "", 0, 0, {"M2"}); // and in
        line(5, "S2", "D1", "", "G", gun(2), "SAT", 1, 0, {"M1"}); // the same serial, another item
        line(6, "S2", "D1", "", "G", gun(2), "YOK", 1, 0, {"K9"}); // no such account card
        // No STOKHAR row has REFNO 99, so this serial has neither item, date nor account and
        // appears in the list as "Z1/".
        db.exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, ACIKLAMA, UREFNO) VALUES (99, 'Z1', 'silinen', 0)");
    }
    // Runs before the destructor closes the windows: a form that is closed but still hidden in
    // memory must already have dropped its tables.
    void TearDown() override { EXPECT_EQ(firm.db().tableNames(), tablesBefore); }
    // A closed list stays as a hidden window: it goes while the firm is there.
    ~SeriNoTakip() override { windows.close<Tfserinotakip>(); }

    void line(double refno, const char* stok, const char* depo, const char* depok, const char* gc, const QDateTime& t,
        const char* kodu, double fisno, double ifisno, const QStringList& seri)
    {
        firm.db().exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, DEPOKODK, GC, TARIH, KODU, FISNO, IFISNO, MIKTAR)"
                       " VALUES (:R, :S, :D, :DK, :G, :T, :K, :F, :I, :M)",
            {{"R", refno}, {"S", stok}, {"D", depo}, {"DK", depok}, {"G", gc}, {"T", t}, {"K", kodu}, {"F", fisno},
             {"I", ifisno}, {"M", double(seri.size())}});
        for (const QString& s : seri)
            firm.db().exec("INSERT INTO STOKHAR_SNO (STHARREFNO, SERINO, UREFNO) VALUES (:R, :S, 0)",
                {{"R", refno}, {"S", s}});
    }

    // "<SERINO>/<REFNO>" of the list, in its order.
    static QStringList rows(DataSet* d, const char* a = "SERINO", const char* b = "REFNO")
    {
        QStringList out;
        // A null number would turn into "0" as text; the check keeps it empty, so the deleted line
        // reads "Z1/" and not "Z1/0".
        auto text = [d](int r, const char* f) {
            const QVariant v = d->rowValue(r, d->FieldByName(QLatin1String(f)));
            return v.isNull() ? QString() : v.toString();
        };
        for (int r = 0; r < d->RecordCount(); ++r) out << text(r, a) + u'/' + text(r, b);
        return out;
    }
    // Account code and document number for the movement grids, such as "SAT/F-1".
    static QStringList moves(DataSet* d) { return rows(d, "KODU", "FATNO"); }

    QStringList listed(const QString& kodu, const QString& evrak, const QString& seri, bool stokta)
    {
        // A new form for each call keeps the filters of one case from leaking into the next.
        QPointer<Tfserinotakip> f = serinotakipAc(kodu, evrak);
        f->edtSeriNo->setText(seri);
        f->chkStokta->setChecked(stokta);
        f->btnListe->click();
        // Copied into plain strings before close(), so the result does not depend on the form's
        // data set afterwards.
        const QStringList out = rows(f->liste());
        f->close();
        return out;
    }

    // Members are destroyed in reverse order: firm stands first because scope is built on its
    // database and must be gone before it.
    TempFirm firm;
    SessionScope scope{firm.db()};
    QStringList tablesBefore;
    vx::testing::OpenedWindows windows;
};

} // namespace

TEST_F(SeriNoTakip, Filters)
{
    // The whole list is compared, order included: by serial, then by date. M1 therefore gives
    // REFNO 1, 5, 2, for 1, 2 and 3 April.
    struct Case {
        const char *kodu, *evrak, *seri;
        bool stokta;
        QStringList want;
    } cases[] = {
        {"", "", "", false, {"K9/6", "M1/1", "M1/5", "M1/2", "M2/1", "M2/3", "M2/4", "Z1/"}},
        {"ALI", "", "", false, {"M1/2"}},
        {"", "I-7", "", false, {"M1/2"}},
        {"", "", "m", false, {"M1/1", "M1/5", "M1/2", "M2/1", "M2/3", "M2/4"}},
        // M1 of S1 came in and went out; M2 came in at D1 and went out at D1 into D2's entry.
        {"", "", "", true, {"K9/6", "M1/5", "M2/1", "M2/3", "M2/4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kodu << "|" << c.evrak << "|" << c.seri << "|" << c.stokta);
        // In the last case stock is netted per item and serial over all depots: M2 is 1 - 1 + 1 =
        // 1, so its three lines stay, while M1 of S1 is 1 - 1 = 0 and only M1 of S2 remains. Z1
        // has no movement and drops out.
        EXPECT_EQ(listed(c.kodu, c.evrak, c.seri, c.stokta), c.want);
    }
}

// The movement grids follow the cursor: transfers and lines without a card left out, the
// serial matched on every item.
TEST_F(SeriNoTakip, MovementGridsFollowTheList)
{
    ScriptedDialogHost dialogs;
    QPointer<Tfserinotakip> f = serinotakipAc(QString(), QString());
    EXPECT_EQ(f->Sayfalar->currentIndex(), 0);
    EXPECT_FALSE(f->btnRapor->isEnabled());
    f->btnListe->click();
    EXPECT_TRUE(f->listeSayfasinda());
    // One button serves both pages: it goes back from the list and closes from the query page, and
    // its text tells which.
    EXPECT_EQ(f->btnCikis->text(), QStringLiteral("Geri"));
    EXPECT_TRUE(f->btnRapor->isEnabled());
    EXPECT_FALSE(f->btnListe->isEnabled());
    // The cursor starts on the first row, and K9 sorts before the M serials.
    EXPECT_EQ(f->liste()->FieldByName("SERINO").asString(), QStringLiteral("K9"));
    EXPECT_EQ(moves(f->giris()), QStringList()); // its account has no card
    QTest::keyClicks(f->edtSeriNoAra, "m2");
    EXPECT_EQ(f->liste()->FieldByName("SERINO").asString(), QStringLiteral("M2"));
    EXPECT_EQ(moves(f->giris()), QStringList{"SAT/F-1"});
    EXPECT_EQ(moves(f->cikis()), QStringList());
    f->edtSeriNoAra->clear();
    // keyClicks adds to the text already there, so the box had to be cleared first or the search
    // would be for "m2M1".
    QTest::keyClicks(f->edtSeriNoAra, "M1");
    EXPECT_EQ(moves(f->giris()), (QStringList{"SAT/F-1", "SAT/F-1"})); // S1 and S2
    EXPECT_EQ(moves(f->cikis()), QStringList{"ALI/F-2"});
    EXPECT_EQ(f->cikis()->FieldByName("IRSNO").asString(), QStringLiteral("I-7"));
    QTest::keyClicks(f->edtSeriNoAra, "X"); // "M1X": no row, the cursor stays
    EXPECT_EQ(f->liste()->FieldByName("SERINO").asString(), QStringLiteral("M1"));

    // The deleted line is still listed, with empty line columns.
    f->liste()->Last();
    EXPECT_EQ(f->liste()->FieldByName("SERINO").asString(), QStringLiteral("Z1"));
    EXPECT_TRUE(f->liste()->FieldByName("STOKKOD").asString().isEmpty());
    EXPECT_TRUE(f->liste()->FieldByName("XFIRMA").asString().isEmpty());

    QStringList printed;
    // The replacement is tied to the variable, which must live until the button is clicked. The
    // suffix " list" proves that the main grid was handed over and not one of the movement grids.
    auto print = formSeams().DBGridYazdir.scoped(
        [&](DataGrid* g, const QString& t, const QString&) { printed << t + (g == f->cxGrid1 ? " list" : ""); });
    f->btnRapor->click();
    EXPECT_EQ(printed, QStringList{"Seri No Takip list"});

    // Esc goes back to the query page, then closes.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and straight to the form, so focus does not matter and the next
    // line already sees the query page.
    QCoreApplication::sendEvent(f, &esc);
    EXPECT_FALSE(f->listeSayfasinda());
    EXPECT_EQ(f->btnCikis->text(), QStringLiteral("Çıkış"));
    EXPECT_FALSE(f->btnRapor->isEnabled());
    EXPECT_TRUE(f->btnListe->isEnabled());
    f->btnCikis->click();
    // The closed form is freed by a deferred delete, which has to be flushed here before the
    // QPointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

// The opener's values go into the query page; the designer needs its right.
TEST_F(SeriNoTakip, OpenerValuesAndTheDesignerRight)
{
    ScriptedDialogHost dialogs;
    // The same number is the KNO of the YETKI row added further down; until then this user has no
    // right.
    scope.user(QStringLiteral("17"));
    QPointer<Tfserinotakip> f = serinotakipAc(QStringLiteral("ALI"), QStringLiteral("I-7"));
    EXPECT_EQ(f->edtCariKodu->text(), QStringLiteral("ALI"));
    EXPECT_EQ(f->edtIrsaliyeNo->text(), QStringLiteral("I-7"));
    QStringList designed;
    auto design = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget*, const QString& c, const QString& k, const QString& n, const QString& g) {
            designed << QStringList{c, k, n, g}.join(u'|');
        });
    // The answer must be waiting before the click, because the refusal opens a message box.
    dialogs.answer(mrOk);
    f->btnDizayn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    EXPECT_TRUE(designed.isEmpty());
    // Granted while the form is open: the next click succeeds, so the right is looked up at each
    // click and not kept from the opening.
    firm.db().exec("INSERT INTO YETKI (KNO, MODUL, PRGADI, YETKI) VALUES ('17', 'M_TNM_LISTDIZ', 'M_TNM_LISTDIZ', 'E')");
    f->btnDizayn->click();
    // A single entry also shows that the refused click did not reach the designer.
    EXPECT_EQ(designed, QStringList{"Seri No Listesi|L_STOKHAR_SER|01|L"});
    f->close();
}
