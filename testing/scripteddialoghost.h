#pragma once
#include "core/ui/dialoghost.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx::testing {

// Answers dialogs from a queue and records every text and caption shown.
// Installs itself on construction and restores the previous host when it goes; a test
// that leaves a queued answer or a scripted dialog unused fails then.
class ScriptedDialogHost : public DialogHost {
public:
    struct Shown {
        QString kind; // "message", "input", "modal"
        QString text; // message text, input prompt or dialog name
        QString caption;
        int buttons = 0;
    };

    ScriptedDialogHost();
    ~ScriptedDialogHost() override;

    // Queue the next answers: a message result (mrYes, mrNo, mrOk, mrCancel), an input
    // value (or a cancelled input), a modal dialog's result.
    void answer(int result) { m_answers << Answer{result, QString(), false}; }
    void answerInput(const QString& value) { m_answers << Answer{mrOk, value, true}; }
    void cancelInput() { m_answers << Answer{mrCancel, QString(), true}; }

    // Runs `action` in place of the modal dialog `name` (to fill its fields); its return
    // value is the dialog's result. Without one, queued answers are used.
    void onModal(const QString& name, std::function<int()> action) { m_modalActions[name] = std::move(action); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;       // every message text, in order
    QString lastText() const;
    QString lastCaption() const;
    void clear() { m_shown.clear(); }
    int pendingAnswers() const { return int(m_answers.size()); }
    void dropAnswers() { m_answers.clear(); }

    int message(const QString& text, const QString& caption, int kind) override;
    bool input(const QString& caption, const QString& prompt, QString& value, bool password) override;
    int modal(const QString& name, const std::function<int()>& show) override;
    // A question while the firm connection's transaction is open fails the test.
    void questionInTransaction(const QString& what, const QString& asker) override;

private:
    struct Answer {
        int result;
        QString value;
        bool isInput;
    };
    int next(int fallback);
    QList<Answer> m_answers;
    QList<Shown> m_shown;
    QHash<QString, std::function<int()>> m_modalActions;
    QStringList m_modalsShown;
    Seam<DialogHost&()>::Scoped m_installed;
};

} // namespace vx::testing
