#pragma once
#include "organiser/istakip.h"
#include "organiser/registerforms.h"

#include "core/dataset/dataset.h"
#include "core/tests/businessfixture.h"
#include "framework/baseformdbm.h"
#include "framework/guarded.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QWidget>

namespace vx::testing {

// A firm with the tables of the actions and meetings, their tasks and documents, the
// delivered screens, layouts and designs, and the organiser's forms declared; every form
// opened while a test runs is freed after it.
class LinkedTasksTest : public BusinessTest {
protected:
    LinkedTasksTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "STOK", "PERS",
                        "ISTAKIP", "KYSDOF", "TOPLANTIM", "TOPLANTIK", "TOPLANTIG", "TOPLANTIA", "BELGE", "SERVIS", "YMSGSRV"})
    {
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('0650','1410','1435')");
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('L_ISTAKIP','L_ISTAKIP2','L_KYSDOF','L_TOPLANTIM','L_TOPLANTIG','L_TOPLANTIK',"
                          "'DOFraporu','toplantitutanaği','R_KYSDOF','R_TOP_GOREVLISTE')");
        scope.user("99").period(QDate(2000, 1, 1), QDate(2099, 12, 31));
        registerOrganiserForms();
        param("ISYENIKOD", "A");
        for (const QWidget* w : QApplication::allWidgets()) before << w;
    }
    ~LinkedTasksTest() override
    {
        for (const QPointer<QWidget>& w : openedWindows())
            if (w) delete w.data();
    }
    // The windows opened since the test began, newest last.
    QList<QPointer<QWidget>> openedWindows() const
    {
        QList<QPointer<QWidget>> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w)) out << w;
        return out;
    }
    template <class F> QList<F*> opened() const
    {
        QList<F*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<F*>(w); f && !before.contains(w)) out << f;
        return out;
    }
    static QString text(const DataSet& d, const char* f) { return d.FieldByName(QLatin1String(f)).asString(); }
    QStringList post(TfBaseFormDBM& f)
    {
        dialogs.clear();
        runGuarded([&] { f.btnpost->click(); });
        return dialogs.texts();
    }
    // A saved task of the task form opened last, then the form closed (its hand-back).
    void saveNewTask(const QString& gorev)
    {
        ASSERT_FALSE(opened<Tfistakip>().isEmpty());
        Tfistakip* t = opened<Tfistakip>().last();
        ASSERT_EQ(t->istakip.State(), DataSetState::Insert);
        t->istakip.FieldByName("GOREV").setValue(gorev);
        EXPECT_EQ(post(*t), QStringList());
        t->close();
        delete t;
    }
    QSet<const QWidget*> before;
};

} // namespace vx::testing
