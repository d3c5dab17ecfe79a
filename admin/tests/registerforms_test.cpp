/*
 * Checks that tool windows can be opened through the seam the menu codes use, with nothing but a
 * class name as input. The seams are reset, the framework's forms and then the admin ones are
 * registered, and each window that appears is cast to the type expected for its name.
 */
#include "admin/registerforms.h"
#include "admin/carikart_temdeg.h"
#include "admin/hakkinda.h"
#include "admin/ozlusoz.h"
#include "admin/sordepodurum.h"
#include "admin/vadehesap.h"
#include "core/seam.h"
#include "framework/registerforms.h"
#include "framework/seams.h"
#include "framework/u4menu.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QApplication>
#include <QTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// Every window the menu codes and the main window's start-up open by class name.
TEST(AdminForms, TheMenuOpensEachToolWindowByItsClass)
{
    vx::testing::TempFirm firm;
    firm.createTables({"OZLUSOZ", "YRAPHAR", "YRAPHARM"});
    firm.db().exec("INSERT INTO OZLUSOZ (REFNO, ACIKLAMA, SOZSAHIBI) VALUES (1, 'Az olsun, öz olsun.', 'Atasözü')");
    vx::testing::SessionScope scope(firm.db());
    resetSeams();
    registerFrameworkForms();
    registerAdminForms();
    // The result of the seam call is not used; the new window is found by comparing the visible
    // top-level windows with those from before the call. Null means that nothing appeared, which
    // fails the cast check that follows.
    const auto opened = [](const QString& cls) -> QWidget* {
        const QWidgetList before = QApplication::topLevelWidgets();
        seams().u4FormAc(cls, false);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible()) return w;
        return nullptr;
    };
    QWidget* w = opened("Tfsordepodurum");
    EXPECT_TRUE(qobject_cast<Tfsordepodurum*>(w));
    delete w;
    w = opened("Tfvadehesap");
    EXPECT_TRUE(qobject_cast<Tfvadehesap*>(w));
    delete w;
    w = opened("Tfcarikart_temdeg");
    EXPECT_TRUE(qobject_cast<Tfcarikart_temdeg*>(w));
    delete w;
    w = opened("TFhakkinda");
    EXPECT_TRUE(qobject_cast<TFhakkinda*>(w));
    delete w;
    // The guarded pointer turns null if the window deletes itself, as it does when there is no
    // saying to show. The single row inserted above keeps it open and makes its text predictable.
    QPointer<QWidget> saying = opened("Tfozlusoz");
    ASSERT_TRUE(qobject_cast<Tfozlusoz*>(saying));
    EXPECT_TRUE(saying->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(qobject_cast<Tfozlusoz*>(saying)->Memo1->toPlainText(), "Az olsun, öz olsun.");
    delete saying;
    resetSeams();
}

} // namespace
