/*
 * Stands in for the user: each dialog is recorded, then resolved from one first-in, first-out
 * queue. A message leaves an input answer at the head alone, and an input leaves a plain answer
 * alone; a modal dialog looks for an action under its name first and takes the head of the queue
 * otherwise. Leftovers turn into test failures on destruction.
 */
#include "testing/scripteddialoghost.h"

#include <gtest/gtest.h>

namespace vx::testing {

// m_installed is declared last, so the host is installed once its queues exist and removed before
// they are destroyed.
ScriptedDialogHost::ScriptedDialogHost()
    : m_installed(dialogHostSeam().scoped([this]() -> DialogHost& { return *this; }))
{
}

ScriptedDialogHost::~ScriptedDialogHost()
{
    if (!m_answers.isEmpty()) {
        QStringList left;
        for (const Answer& a : m_answers)
            left << (a.isInput ? (a.result == mrOk ? QStringLiteral("input \"%1\"").arg(a.value)
                                                   : QStringLiteral("cancelled input"))
                               : QStringLiteral("answer %1").arg(a.result));
        ADD_FAILURE() << "scripted answers left unused: " << left.join(QStringLiteral(", ")).toStdString()
                      << "; shown: " << texts().join(QStringLiteral(" | ")).toStdString();
    }
    QStringList neverShown;
    for (auto it = m_modalActions.constBegin(); it != m_modalActions.constEnd(); ++it)
        if (!m_modalsShown.contains(it.key())) neverShown << it.key();
    if (!neverShown.isEmpty()) {
        // A hash has no fixed order; sorting keeps the failure text stable.
        neverShown.sort();
        ADD_FAILURE() << "scripted dialogs never shown: " << neverShown.join(QStringLiteral(", ")).toStdString();
    }
}

void ScriptedDialogHost::questionInTransaction(const QString& what, const QString& asker)
{
    ADD_FAILURE() << "question asked inside the firm connection's transaction, by " << asker.toStdString() << ": "
                  << what.toStdString();
}

QStringList ScriptedDialogHost::texts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("message")) out << s.text;
    return out;
}

QString ScriptedDialogHost::lastText() const
{
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}

QString ScriptedDialogHost::lastCaption() const
{
    return m_shown.isEmpty() ? QString() : m_shown.last().caption;
}

int ScriptedDialogHost::next(int fallback)
{
    if (m_answers.isEmpty()) return fallback;
    return m_answers.takeFirst().result;
}

int ScriptedDialogHost::message(const QString& text, const QString& caption, int kind)
{
    m_shown << Shown{QStringLiteral("message"), text, caption, kind};
    // An unscripted box with one button is simply acknowledged.
    const int fallback = kind == 2 ? mrOk : mrCancel;
    // An input answer stays queued for the input it was meant for, and the box gets its fallback.
    if (!m_answers.isEmpty() && m_answers.first().isInput) return fallback;
    return next(fallback);
}

bool ScriptedDialogHost::input(const QString& caption, const QString& prompt, QString& value, bool)
{
    m_shown << Shown{QStringLiteral("input"), prompt, caption, 0};
    // Returning false here leaves both value and the queue as they were; a cancelled input below
    // is used up.
    if (m_answers.isEmpty() || !m_answers.first().isInput) return false;
    const Answer a = m_answers.takeFirst();
    if (a.result != mrOk) return false;
    value = a.value;
    return true;
}

int ScriptedDialogHost::modal(const QString& name, const std::function<int()>&)
{
    m_shown << Shown{QStringLiteral("modal"), name, QString(), 0};
    m_modalsShown << name;
    // The action replaces the dialog: the show callback is not run and no queued answer is used.
    if (auto it = m_modalActions.constFind(name); it != m_modalActions.constEnd()) return (*it)();
    return next(mrCancel);
}

} // namespace vx::testing
