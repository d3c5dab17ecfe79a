// A mail written from a record on the real program: the record's "E-Mail" opens the composer,
// the user types the activity code and presses "Gönder", the mail task sends it to a loopback
// SMTP peer, and the record's activity list then holds the mail, which opens from there.
#include "core/mailsifre.h"
#include "app/tests/demofirm.h"
#include "accounts/carikart2.h"
#include "accounts/sublist.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "crm/gorusmeler.h"
#include "framework/datagrid.h"
#include "messaging/mailcenter.h"
#include "messaging/mailsend.h"
#include "messaging/mailtask.h"
#include "messaging/tests/mailpeers.h"
#include "orders/siparis.h"
#include "quotations/teklif.h"
#include "framework/dblookupedit.h"
#include "testing/linekeys.h"
#include "testing/shots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::describe;
using vx::testing::settle;

namespace {

const QString kHesap = QStringLiteral("satis@vorta.com.tr");

// Adds to the demo login a mail account on the loopback peer, one quotation and one order, both of
// the account C001. Its EMAIL is the recipient that compose() expects in each round.
class MailFromRecords : public vx::testing::DemoLogin {
protected:
    void SetUp() override
    {
        DemoLogin::SetUp();
        login();
        // The peer has to listen before the account row is written, because that row takes
        // smtp.port().
        ASSERT_TRUE(smtp.start());
        session().MailTempKlasoru = temp.filePath("mailtemp");
        for (auto [kod, deger] : {std::pair{"MAILYONTEM", "Vorta BYS"}, std::pair{"MAILAKTIVITE", "E"},
                                  std::pair{"AKTMAILKOD", "T"}, std::pair{"IRTMAILKOD", "MAIL"}}) {
            // Deleted first, so the code ends up with one row holding this value whatever the demo
            // firm brought along.
            db().exec("DELETE FROM PARL WHERE PARKOD = :K", {{"K", kod}});
            db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :D)",
                      {{"K", kod}, {"D", deger}});
        }
        // KNO '99' is the user that login() signs in with, which ties this account to the sender
        // of the test.
        db().exec("INSERT INTO MAILACCOUNT (REFNO, KNO, POP3ACCOUNT, POP3USER, POP3PASS, SMTPSERVER, SMTPPORT, SMTPLOGIN, "
                  "SMTPSECURITY) VALUES (1, '99', :A, 'satis', :P, '127.0.0.1', :PORT, 'H', 'YOK')",
                  {{"A", kHesap}, {"P", mailSifreSifrele("x")}, {"PORT", smtp.port()}});
        db().exec("INSERT INTO KART (KODU, CKP, FIRMA, EMAIL) VALUES ('C001', 'K', 'Ali Ltd', 'ali@ornek.com')");
        // The numbers 700 here and 500 for the order below are the ones the test opens and later
        // expects in TEKLIFNO and SIPNO of the stored mails.
        db().exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, DOVKOD, FKDV, TAKIPTE, GENTOP, TEKLIFKONU) "
                  "VALUES (700, 'Verilen', 'TK-1', 'C001', :T, 'TL', 18, 'E', 0, 'Kazan dairesi')",
                  {{"T", session().OturumTarihi}});
        db().exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, KODU, TARIH, KAPALI, DOVKOD, GENTOP) "
                  "VALUES (500, 'Alınan', 'SP-1', 'C001', :T, 'H', 'TL', 0)",
                  {{"T", session().OturumTarihi}});
    }
    void TearDown() override
    {
        // A send still running is waited for while the connection exists; the base TearDown drops
        // it.
        waitTask();
        session().MailTempKlasoru.clear();
        DemoLogin::TearDown();
    }
    Database& db() { return *dbDeri().DBConn; }
    QStringList rows(const QString& sql)
    {
        // Columns are joined with a bar, so an empty or null column leaves nothing between two
        // bars: a 0 followed by two empty columns and -3 reads "0|||-3".
        QStringList out;
        Query q(db(), sql);
        q.exec();
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.columnCount(); ++i) r << q.value(i).toString();
            out << r.join(u'|');
        }
        return out;
    }
    void waitTask()
    {
        // Waiting runs the event loop, which may free other windows of the list.
        QList<QPointer<QWidget>> windows;
        // A QPointer turns null when its widget is freed, and the cast of null is null, so a
        // window that vanished during an earlier wait is skipped.
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (auto* t = qobject_cast<Tfmailtask*>(w.data()); t && t->calisiyor()) {
                QSignalSpy done(t, &Tfmailtask::bitti);
                // Runs the event loop until the signal comes or 30 seconds have passed, so a send
                // that hangs fails the test instead of blocking the run.
                EXPECT_TRUE(done.wait(30000));
            }
        // Also delivers the deferred deletes, which compose() needs in order to see its composer
        // gone.
        settle();
    }
    // The composer the record opened: the activity code typed into "Aktivite", "Gönder"
    // pressed with the mouse, the send task run out. Answers the stored mail's number.
    QString compose()
    {
        QPointer<Tfmailsend> f = fmailsend;
        EXPECT_TRUE(f) << describe(*host).toStdString();
        // The helper returns a value, so ASSERT cannot be used here; the explicit return keeps the
        // lines below from using a null composer.
        if (!f) return {};
        EXPECT_EQ(f->tmpRecipient.FieldByName("EMAIL").asString(), "ali@ornek.com");
        QLineEdit* akt = f->edtAktivite;
        QTest::mouseClick(akt, Qt::LeftButton);
        vx::testing::typeText(akt, "TEKLIF");
        QTest::mouseClick(f->tbGonder, Qt::LeftButton);
        waitTask();
        EXPECT_FALSE(f) << "the composer closes once the mail is stored " << describe(*host).toStdString();
        // The highest MAILID is the mail just written, which holds because the mails are composed
        // one at a time. With no mail stored, MAX gives null and the answer is an empty string.
        return rows("SELECT MAX(MAILID) FROM MAILMESSAGE").value(0);
    }
    // The form's window maximised and active, with every page that holds `w` current.
    void showPageOf(QWidget* form, QWidget* w)
    {
        // A QTabWidget keeps its pages in an inner stacked widget, so it is the grandparent of a
        // page. Climbing from the widget to the form finds each such page and makes it current,
        // nested tab widgets included.
        for (QWidget* p = w; p && p != form; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(p);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
            window->mdiArea->setActiveSubWindow(sub);
            sub->showMaximized();
        }
        settle();
    }
    // A form's button pressed with the mouse on its page.
    void press(QWidget* form, QAbstractButton* b)
    {
        // A button on a page behind the current one is not visible and would fail the check below,
        // so its page comes to the front first.
        showPageOf(form, b);
        // A failed ASSERT leaves this helper but not the test, which goes on to compose().
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->text().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    static QStringList mailIds(DataSet* d)
    {
        QStringList out;
        if (!d || !d->Active()) return out;
        // Activities whose MAILID is not above zero are left out, so the result holds mails alone.
        // The walk leaves the data set at its end.
        for (d->First(); !d->Eof(); d->Next())
            if (d->FieldByName("MAILID").asFloat() > 0) out << QString::number(d->FieldByName("MAILID").asFloat());
        return out;
    }

    vx::test::SmtpPeer smtp;
    QTemporaryDir temp;
};

TEST_F(MailFromRecords, TheQuotationTheOrderAndTheAccountCardListTheMailWrittenFromThem)
{
    // The three records are handled strictly one after another, because compose() takes the
    // composer from the one variable fmailsend and the newest MAILID as its mail.
    QPointer<Tfteklif> teklif = teklifAc(false, false, "FISNO=700", 0, "1", QString(), session().OturumTarihi, nullptr,
                                         "Verilen");
    ASSERT_TRUE(teklif) << describe(*host).toStdString();
    press(teklif, teklif->btnAktiviteMail);
    const QString tekMail = compose();

    QPointer<Tfsiparis> siparis = siparisAc(false, false, false, 500, QString(), nullptr, 0, QString(), false);
    ASSERT_TRUE(siparis) << describe(*host).toStdString();
    press(siparis, siparis->btnAktiviteMail);
    const QString sipMail = compose();

    QPointer<Tfcarikart2> kart = carikart2Ac(oneRecord("KODU", "C001", {.ek = {{"kartTipi", "K"}}}));
    ASSERT_TRUE(kart) << describe(*host).toStdString();
    press(kart, kart->sbEMail);
    const QString kartMail = compose();

    // Each mail keeps the record it was written from; the back-reference stays empty.
    EXPECT_EQ(rows("SELECT MAILID, TEKLIFNO, SIPNO, PAZPRJMNO, COALESCE(XTABLE, ''), COALESCE(XWHERE, ''), FOLDERID "
                   "FROM MAILMESSAGE ORDER BY MAILID"),
              (QStringList{tekMail + "|700|0|0|||-3", sipMail + "|0|500|0|||-3", kartMail + "|0|0|0|||-3"}));
    // One transaction per mail, so none was sent twice and none was merely stored.
    EXPECT_EQ(smtp.transactions().size(), 3);

    // The record's activity list holds the mail it was written from.
    teklif->gorusmeler_refresh();
    EXPECT_EQ(mailIds(teklif->grdAktivite->dataSet()), QStringList{tekMail});
    siparis->gorusmeler_refresh();
    EXPECT_EQ(mailIds(siparis->grdAktivite->dataSet()), QStringList{sipMail});
    kart->gorusmeler_refresh();
    QStringList all = mailIds(kart->gorusmeler->data.get());
    // Both sides are sorted, which leaves the order of the card's list out of the check.
    all.sort();
    QStringList expected{tekMail, sipMail, kartMail};
    expected.sort();
    EXPECT_EQ(all, expected) << "the account card lists every mail to the account";

    // From the quotation's list the activity opens, and from it the mail.
    DataSet* akt = teklif->grdAktivite->dataSet();
    ASSERT_TRUE(akt && akt->Active() && !akt->IsEmpty());
    // mailIds() ran this data set to its end, so it has to go back to the first row before the
    // activity is opened from it.
    akt->First();
    emit teklif->grdAktivite->activated();
    settle();
    Tfgorusmeler* g = nullptr;
    // There is no break, so with several matching windows the last one in the list is taken.
    for (QMdiSubWindow* s : window->mdiArea->subWindowList())
        if (auto* f = qobject_cast<Tfgorusmeler*>(s->widget())) g = f;
    ASSERT_TRUE(g) << describe(*host).toStdString();
    g->EPostaGoruntule1->trigger();
    settle();
    Tfmailview* v = nullptr;
    for (QMdiSubWindow* s : window->mdiArea->subWindowList())
        if (auto* f = qobject_cast<Tfmailview*>(s->widget())) v = f;
    ASSERT_TRUE(v) << describe(*host).toStdString();
    EXPECT_EQ(QString::number(v->MailNo.toDouble()), tekMail);

    // Pictures are taken only when VX_SHOT_DIR is set. They come after the last check, so resizing
    // the window and switching pages cannot change a result.
    if (const QString dir = qEnvironmentVariable("VX_SHOT_DIR"); !dir.isEmpty()) {
        window->resize(1280, 900);
        vx::testing::shoot(window.get(), dir + "/mail_teklif_eposta.png");
        showPageOf(teklif, teklif->grdAktivite);
        vx::testing::shoot(window.get(), dir + "/mail_teklif_aktivite.png");
        showPageOf(siparis, siparis->grdAktivite);
        vx::testing::shoot(window.get(), dir + "/mail_siparis_aktivite.png");
        showPageOf(kart, kart->gorusmeler->grid);
        vx::testing::shoot(window.get(), dir + "/mail_kart_aktivite.png");
    }
}

} // namespace
