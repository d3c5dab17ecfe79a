#pragma once
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QCloseEvent>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

class QMdiSubWindow;

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vxtest {

// Every test: a VX5_HOME of its own, seams at their defaults, an empty session and
// connection, a scripted dialog host.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString home() const { return m_home.path(); }

    QTemporaryDir m_home;
    std::unique_ptr<vx::testing::ScriptedDialogHost> host;
    QStringList calls; // seam calls, as the tests record them
};

// A temporary firm with the given tables, logged in as user "99".
class FirmFormTest : public FrameworkTest {
protected:
    void openFirm(const QStringList& tables);
    void TearDown() override;
    vx::Database& db() { return firm->db(); }
    void exec(const QString& sql, const vx::Params& p = {});
    int count(const QString& table, const QString& where = QStringLiteral("1=1"));
    // A control of screen design `screen`; `rest` holds XOBJNAME, XTABLE, XLEFT, XTOP, XWIDTH, XHEIGHT.
    void screenItem(const char* screen, const char* xitm, const char* xtyp, int xtab, const char* field, const char* key,
                    const char* rest);

    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
};

// A main window whose login connects to a temporary firm (PARL, KULLAN and their
// dictionary) as user "99".
class MainWindowTest : public FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Installs the login seam; `after` runs at its end (to open the login's windows).
    void loginAsAdmin(std::function<void()> after = {});
    // Opens an MDI window holding a form of that name.
    static QMdiSubWindow* openForm(const QString& name, QWidget* form = nullptr);

    std::unique_ptr<vx::testing::TempFirm> firm;
};

// What a handler throws and what the user then sees: a refusal shows its own message and
// aborts silently, a bare abort shows nothing, any other error its text.
struct HandlerFailure {
    const char* name;
    std::function<void()> raise;
    QStringList shown;
};
const QList<HandlerFailure>& handlerFailures();

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& u) { urls << u; }
};

class WideForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class WiderForm : public WideForm {
    Q_OBJECT
public:
    using WideForm::WideForm;
};

// Refuses to close, as a form with unsaved changes does when the user says "Vazgeç".
class StubbornForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse) e->ignore();
        else e->accept();
    }
};

} // namespace vxtest
