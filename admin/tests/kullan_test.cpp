#include "admin/kullan.h"

#include "admin/password.h"
#include "core/dataset/dbdataset.h"
#include "core/db/transaction.h"
#include "core/installsettings.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"

#include "core/db/query.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

class KullanRules : public vx::testing::BusinessTest {
protected:
    KullanRules()
        : BusinessTest({"KULLAN", "YETKI", "YETKIH", "YETKIHM", "YMENUSYS", "KULLANH", "KULLANHK", "MAILACCOUNT"})
    {
        for (const char* k : {"99", "5", "8"}) {
            insert("KULLAN", {{"KNO", k}, {"ADI", k}, {"SIFRE", "eski"}, {"WEBKULL", "H"}});
            insert("YETKI", {{"KNO", k}, {"MODUL", "M_STOK"}, {"PRGADI", "Stok"}, {"YETKI", "E"}});
            insert("YETKIH", {{"KNO", k}, {"MODUL", "M_STOK"}, {"YETKIKODU", "INS"}, {"YETKI", "E"}});
            insert("KULLANH", {{"KNO", k}, {"YETKIKODU", "A"}});
            insert("KULLANHK", {{"KNO", k}, {"KASAKOD", "K1"}});
            insert("MAILACCOUNT", {{"REFNO", QString::fromLatin1(k).toInt()}, {"KNO", k}});
        }
        insert("YMENUSYS", {{"ID", 1}, {"PARENT_ID", 0}, {"MENU_SIRA", "01"}, {"MENU_ADI", "Stok"}, {"MENU_DEFINE", "M_STOK"}});
        insert("YMENUSYS", {{"ID", 2}, {"PARENT_ID", 0}, {"MENU_SIRA", "02"}, {"MENU_ADI", "Cari"}, {"MENU_DEFINE", "M_CARI"}});
        insert("YETKIHM", {{"MODUL", "M_STOK"}, {"YETKIKODU", "DEL"}, {"ACIKLAMA", "Silme"}});
    }
    QStringList perTable(const char* kno)
    {
        QStringList out;
        for (const char* t : {"YETKI", "YETKIH", "KULLANH", "KULLANHK", "MAILACCOUNT"})
            out << QStringLiteral("%1:%2").arg(QLatin1String(t)).arg(
                value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KNO=:K").arg(QLatin1String(t)), {{"K", kno}}).toInt());
        return out;
    }
};

TEST_F(KullanRules, TheListOfAnOrdinaryUserHoldsHisOwnRow)
{
    EXPECT_EQ(kullanSabitFiltre(db(), "99"), "");
    EXPECT_EQ(kullanSabitFiltre(db(), "O'B"), "KNO='O''B'");
    EXPECT_EQ(rows("SELECT KNO FROM KULLAN WHERE " + kullanSabitFiltre(db(), "5")), QStringList{"5"});
    EXPECT_EQ(kullanSifreBoyu(21), 10);
    EXPECT_EQ(kullanSifreBoyu(255), 127);
}

TEST_F(KullanRules, ThePasswordBox)
{
    TableDataSet k(&db(), "KULLAN");
    k.Filter = "KNO='5'";
    k.Open();
    // An existing user: an empty box keeps his password.
    k.Edit();
    kullanSifreYaz(k, "");
    k.Post();
    EXPECT_EQ(value("SELECT SIFRE FROM KULLAN WHERE KNO='5'").toString(), "eski");
    // A typed one is stored as its hash, never in the clear.
    k.Edit();
    kullanSifreYaz(k, "gizli1");
    k.Post();
    const QString hash = value("SELECT SIFRE FROM KULLAN WHERE KNO='5'").toString();
    EXPECT_NE(hash, "gizli1");
    EXPECT_TRUE(verifyPassword(hash, "gizli1"));
    EXPECT_FALSE(verifyPassword(hash, "gizli2"));
    // A new user must have one.
    k.Append();
    k.FieldByName("KNO").setValue("6");
    EXPECT_THROW(kullanSifreYaz(k, ""), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Eksik bilgi girdiniz"});
    k.Cancel();
}

TEST_F(KullanRules, TheMailPasswordIsRecoverable)
{
    const QString stored = mailSifreSifrele("pOp3şifre");
    EXPECT_NE(stored, "pOp3şifre");
    EXPECT_EQ(stored, InstallSettings::encipher("pOp3şifre")); // the login's cipher
    EXPECT_EQ(mailSifreCoz(stored), "pOp3şifre");
    EXPECT_EQ(mailSifreCoz(mailSifreSifrele(mailSifreCoz(stored))), "pOp3şifre"); // an unchanged save
    EXPECT_EQ(mailSifreSifrele(""), "");
}

TEST_F(KullanRules, DeletingAUserTakesExactlyHisRights)
{
    {
        Transaction tr(db());
        kullanSilmeOncesi(db(), "5");
        db().exec("DELETE FROM KULLAN WHERE KNO='5'");
        tr.commit();
    }
    EXPECT_EQ(perTable("5"), (QStringList{"YETKI:0", "YETKIH:0", "KULLANH:0", "KULLANHK:0", "MAILACCOUNT:1"}));
    EXPECT_EQ(perTable("8"), (QStringList{"YETKI:1", "YETKIH:1", "KULLANH:1", "KULLANHK:1", "MAILACCOUNT:1"}));
    // A failed delete takes nothing with it.
    {
        Transaction tr(db());
        kullanSilmeOncesi(db(), "8");
    }
    EXPECT_EQ(perTable("8"), (QStringList{"YETKI:1", "YETKIH:1", "KULLANH:1", "KULLANHK:1", "MAILACCOUNT:1"}));
    // The administrator is never deleted.
    EXPECT_THROW(kullanSilmeOncesi(db(), "99"), SilentAbort);
    EXPECT_EQ(perTable("99"), (QStringList{"YETKI:1", "YETKIH:1", "KULLANH:1", "KULLANHK:1", "MAILACCOUNT:1"}));
}

TEST_F(KullanRules, ANewUserGetsEveryRight)
{
    insert("KULLAN", {{"KNO", "6"}, {"ADI", "Yeni"}, {"WEBKULL", "H"}});
    kullanYeniSonrasi("6");
    EXPECT_EQ(rows("SELECT MODUL || ':' || YETKI FROM YETKI WHERE KNO='6' ORDER BY MODUL"),
              (QStringList{"M_CARI:E", "M_STOK:E"}));
    EXPECT_EQ(rows("SELECT MODUL || ':' || YETKIKODU || ':' || YETKI FROM YETKIH WHERE KNO='6' ORDER BY YETKIKODU"),
              (QStringList{"M_STOK:DEL:E"}));
    EXPECT_EQ(perTable("99").first(), "YETKI:1"); // "99" needs no rows
}


class KullanForm : public KullanRules {
protected:
    KullanForm()
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                           "YRAPHAR", "YRAPHARM"});
        firm.copyDictionary({"KULLAN"});
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0979'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_KULLAN'");
    }
    ~KullanForm() override { delete form.data(); }
    void open(const char* user)
    {
        scope.user(user);
        form = kullanAc();
    }
    void openRow(const QString& kno)
    {
        if (form->PageControl1->currentWidget() != form->TabSheet2) form->btnCikis->click();
        ASSERT_TRUE(form->qry->Locate("KNO", kno));
        form->DBGrid1DblClick();
        if (form->dSet.State() == DataSetState::Browse) form->btnedit->click();
        ASSERT_EQ(form->dSet.State(), DataSetState::Edit);
    }
    QPointer<Tfkullan> form;
};

TEST_F(KullanForm, TheAdministratorAddsAndDeletesUsers)
{
    open("99");
    EXPECT_EQ(form->qry->RecordCount(), 3);
    EXPECT_FALSE(form->btnyeni->isHidden());
    // A new user without a password is refused; with one he is saved with its hash and every right.
    form->btnyeni->click();
    form->dSet.FieldByName("KNO").setValue("6");
    form->dSet.FieldByName("ADI").setValue("Yeni");
    form->btnpost->click();
    EXPECT_EQ(dialogs.texts().value(0), "Eksik bilgi girdiniz");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KULLAN WHERE KNO='6'").toInt(), 0);
    dialogs.clear();
    form->edtPassword->setText("abc123");
    form->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_TRUE(verifyPassword(value("SELECT SIFRE FROM KULLAN WHERE KNO='6'").toString(), "abc123"));
    EXPECT_EQ(rows("SELECT MODUL || ':' || YETKI FROM YETKI WHERE KNO='6' ORDER BY MODUL"),
              (QStringList{"M_CARI:E", "M_STOK:E"}));
    EXPECT_TRUE(form->edtPassword->text().isEmpty());
    // Deleting "5": his rights go, his mail account stays.
    openRow("5");
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM KULLAN WHERE KNO='5'").toInt(), 0);
    EXPECT_EQ(perTable("5"), (QStringList{"YETKI:0", "YETKIH:0", "KULLANH:0", "KULLANHK:0", "MAILACCOUNT:1"}));
    // "8" keeps his, with the missing ones the new user's save added for every user.
    EXPECT_EQ(perTable("8"), (QStringList{"YETKI:2", "YETKIH:2", "KULLANH:1", "KULLANHK:1", "MAILACCOUNT:1"}));
    // "99" stays.
    openRow("99");
    dialogs.answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM KULLAN WHERE KNO='99'").toInt(), 1);
}

TEST_F(KullanForm, AnOrdinaryUserSeesHisOwnRow)
{
    open("8");
    EXPECT_EQ(form->qry->RecordCount(), 1);
    EXPECT_TRUE(form->btnyeni->isHidden());
    EXPECT_TRUE(form->btniptal->isHidden());
    openRow("8");
    EXPECT_TRUE(form->edtPassword->text().isEmpty()); // never filled from the row
    EXPECT_EQ(form->edtPassword->maxLength(), 127);
    // An empty box keeps his password.
    form->dSet.FieldByName("ADI").setValue("Mehmet");
    form->btnpost->click();
    EXPECT_EQ(value("SELECT SIFRE FROM KULLAN WHERE KNO='8'").toString(), "eski");
    EXPECT_EQ(value("SELECT ADI FROM KULLAN WHERE KNO='8'").toString(), "Mehmet");
}

} // namespace
