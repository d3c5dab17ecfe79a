/*
 * Asks the user to pick one of several choices, shown as a column of buttons in a modal dialog.
 * u4CokluSecenekAc checks the lists, answers trivial cases without a dialog, and otherwise adds
 * the buttons, fits the size with FormShow and runs the dialog. A click stores the button's key in
 * Secilen and accepts, and the caller's Result is filled only then. The event filter lets the
 * focus follow the mouse and marks the focused button, so mouse and keyboard share one highlight.
 */
#include "framework/u4coklusecenek.h"

#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/u4popup.h"
#include "framework/listcolour.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace vx {

namespace {

void setLook(QPushButton* b, bool focused)
{
    QFont f = b->font();
    f.setBold(focused);
    b->setFont(f);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, focused ? QColor(Qt::black) : QColor(Qt::gray));
    b->setPalette(pal);
}

} // namespace

bool parametreUyarisiAcik(const QStringList& arguments, const QString& processStatus)
{
    // Argument 0 is the program itself, so the first real one is at index 1.
    if (arguments.size() > 1 && arguments.at(1).trimmed().toUpper() == QLatin1String("/ADMIN")) return true;
    // The multiline option lets ^ match at the start of each line, as the entry stands in the
    // middle of the status text. "TracerPid: 0" gives false, "TracerPid: 4312" true.
    static const QRegularExpression tracer(QStringLiteral("^TracerPid:\\s*(\\d+)"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = tracer.match(processStatus);
    return m.hasMatch() && m.captured(1).toLongLong() != 0;
}

bool parametreUyarisiAcik()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Stays empty when the file cannot be opened; then only the arguments decide.
    QString text;
    if (status.open(QIODevice::ReadOnly)) text = QString::fromLatin1(status.readAll());
    return parametreUyarisiAcik(QCoreApplication::arguments(), text);
}

Tfu4CokluSecenek::Tfu4CokluSecenek(QWidget* owner) : QDialog(owner), Sahip(owner)
{
    setObjectName(QStringLiteral("fu4CokluSecenek"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setListColour(*this);
}

QPushButton* Tfu4CokluSecenek::DugmeEkle(const QString& Caption, const QString& Key, int ImageIndex, int ButtonWidth)
{
    // With a height of 40 and a gap of 2, the buttons start at 10, 52, 94 and so on.
    const int top = Dugmeler.isEmpty() ? 10 : Dugmeler.last()->y() + Dugmeler.last()->height() + 2;
    auto* b = new QPushButton(Caption, this);
    b->setGeometry((width() - ButtonWidth) / 2, top, ButtonWidth, 40);
    // The tool tip is also the store of the key: the click handler reads the answer from it, so
    // changing it changes the result.
    b->setToolTip(Key);
    // Push buttons in a QDialog are auto-default unless told otherwise, and the dialog would make
    // one of them its default button.
    b->setAutoDefault(false);
    // Without tracking, move events would arrive only while a mouse button is held.
    b->setMouseTracking(true);
    setLook(b, false);
    u4ResimYukle(ImageIndex, b);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, guarded([this, b] {
                Secilen = b->toolTip();
                accept();
            }));
    Dugmeler << b;
    return b;
}

void Tfu4CokluSecenek::FormShow()
{
    // Leaves 40 pixels below the last button: with three buttons, 94 + 40 + 40 = 174.
    if (!Dugmeler.isEmpty()) setFixedHeight(Dugmeler.last()->y() + Dugmeler.last()->height() + 40);
    if (Sahip) {
        const QRect o = Sahip->frameGeometry();
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
}

void Tfu4CokluSecenek::BtnMouseMove(QPushButton* Btn)
{
    // Move events come in quick succession; the focus is set only when it really changes.
    if (!Btn->hasFocus()) Btn->setFocus(Qt::MouseFocusReason);
}

void Tfu4CokluSecenek::showEvent(QShowEvent* e)
{
    runGuarded([this] { FormShow(); });
    QDialog::showEvent(e);
}

void Tfu4CokluSecenek::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool Tfu4CokluSecenek::eventFilter(QObject* watched, QEvent* e)
{
    if (auto* b = qobject_cast<QPushButton*>(watched); b && Dugmeler.contains(b)) {
        switch (e->type()) {
        case QEvent::FocusIn: setLook(b, true); break;
        case QEvent::FocusOut: setLook(b, false); break;
        case QEvent::MouseMove:
        case QEvent::Enter: runGuarded([this, b] { BtnMouseMove(b); }); break;
        default: break;
        }
    }
    // The button still gets its event, as the filter only watches.
    return QDialog::eventFilter(watched, e);
}

void u4CokluSecenekAc(QWidget* Owner, const QString& Caption, const QStringList& Captions, const QStringList& Keys,
                      const QList<int>& ImageIndexes, int ButtonWidth, int FormWidth, QString& Result)
{
    Result.clear();
    if (Captions.size() != Keys.size() || Keys.size() != ImageIndexes.size()) {
        if (parametreUyarisiAcik()) u4Uyari(QStringLiteral("Hatalı parametre girişi"));
        return;
    }
    if (Keys.isEmpty()) return;
    // A single key is the answer even if its caption is blank.
    Result = Keys.first();
    if (Keys.size() == 1) return;
    Result.clear();
    auto dialog = std::make_unique<Tfu4CokluSecenek>(Owner);
    dialog->setWindowTitle(Caption);
    // Must come before the buttons are added, since DugmeEkle centres them on the current width.
    dialog->setFixedWidth(FormWidth);
    // Choices with a blank caption get no button, though they counted in the test for a single
    // key.
    for (qsizetype i = 0; i < Captions.size(); ++i)
        if (!Captions.at(i).trimmed().isEmpty()) dialog->DugmeEkle(Captions.at(i), Keys.at(i), ImageIndexes.at(i), ButtonWidth);
    dialog->FormShow();
    const int result = dialogHost().modal(QStringLiteral("Tfu4CokluSecenek"), [&dialog] { return dialog->exec(); });
    if (result == QDialog::Accepted) Result = dialog->Secilen;
}

} // namespace vx
