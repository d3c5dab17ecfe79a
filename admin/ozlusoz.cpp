/*
 * Shows one saying in a small window and offers a form to edit them all. The first show event of
 * Tfozlusoz runs FormShow, which places the window, picks a saying and fills both memos.
 * Tfozlusozler works on the OZLUSOZ data set, which gets its connection only in MasterShow;
 * ozlusozlerAc makes that call after opening the form.
 */
#include "admin/ozlusoz.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "admin/sayings.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/menu.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace vx {

namespace {

QTextEdit* memo(QWidget* parent, const char* name, bool bold)
{
    auto* m = new QTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    // With no focus and no scroll bar the memo behaves like a label that wraps its text.
    m->setFocusPolicy(Qt::NoFocus);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setStyleSheet(QStringLiteral("QTextEdit { background: white; }"));
    QFont f = m->font();
    f.setBold(bold);
    m->setFont(f);
    return m;
}

void setCentred(QTextEdit* m, const QString& text)
{
    // The text goes in first, because the alignment is merged into the paragraphs that exist at
    // that moment. Selecting the whole document centres every line of a saying of several lines.
    m->setPlainText(text);
    QTextCursor all(m->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
}

} // namespace

Tfozlusoz::Tfozlusoz(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fozlusoz"));
    setWindowTitle(QStringLiteral("Sizin için günün sözü;"));
    setFixedSize(500, 130);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setFixedHeight(8);
    Memo1 = memo(this, "Memo1", false);
    Memo2 = memo(this, "Memo2", true);
    Memo2->setFixedHeight(28);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(strip);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Memo2);
}

void Tfozlusoz::FormShow()
{
    // With a main window 1920 by 1080 the 500 wide dialog goes to (1380, 830). Without a main
    // window the position is left as it is.
    if (fmenu) move(fmenu->width() - width() - 40, fmenu->height() - 250);
    setListColour(*this);
    Memo1->clear();
    const Saying s = pickSaying(dbDeri().connection());
    setCentred(Memo1, s.ACIKLAMA);
    setCentred(Memo2, s.SOZSAHIBI);
    // Closed once the window is up, as a posted request.
    if (Memo1->toPlainText().trimmed().isEmpty()) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void Tfozlusoz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog hidden and shown again gets another show event; the flag keeps the saying and the
    // position of the first one.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

Tfozlusozler::Tfozlusozler(QWidget* parent) : TForm1(parent), OZLUSOZ(nullptr, QStringLiteral("OZLUSOZ"))
{
    setObjectName(QStringLiteral("fozlusozler"));
    setWindowTitle(QStringLiteral("Özlü Sözler"));
    useLiveMaster(OZLUSOZ);
}

void Tfozlusozler::MasterShow()
{
    OZLUSOZ.Connection = dbDeri().DBConn.get();
    // The fields are built only while the data set is closed, so a repeated MasterShow does not
    // build them again.
    if (!OZLUSOZ.Active()) u4AlanlariYapBag(QStringLiteral("OZLUSOZ"), OZLUSOZ, *OZLUSOZ.Connection);
    EkranKodu = QStringLiteral("1360");
    TForm1::MasterShow();
}

void Tfozlusozler::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    // The base class prepares the record first, then ozlusozNewRecord completes it on the same
    // data set.
    ozlusozNewRecord(OZLUSOZ);
}

Tfozlusozler* ozlusozlerAc()
{
    auto* f = openMdiForm<Tfozlusozler>(nullptr);
    f->MasterShow();
    ortala(*f);
    return f;
}

} // namespace vx
