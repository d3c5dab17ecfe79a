/*
 * Loads, edits, saves and prints a note held as one database row per line of text. u4notAc fills
 * the public fields of a Tfu4not and runs it modally; showing it calls FormShow, which reads the
 * rows through notOku into the memo. OK splits the memo's text with notSatirlari and hands the
 * lines to notKaydet, while printing splits it the same way for notYazdir, so edits not yet saved
 * are printed too. An empty SisNo selects table NOTYAZ and a filled one NOTYAZT, and reading and
 * saving must make that choice alike.
 */
#include "framework/u4not.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/caretstatus.h"
#include "framework/guarded.h"
#include "framework/u4popup.h"
#include "framework/listcolour.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace vx {

namespace {

const QString kYaziKodu = QStringLiteral("YAZIKODUAL");

// Adds SISNO only when there is one, on the same test that decides whether the select and delete
// statements name :SISNO. Change the two together.
Params noteKey(const QString& YaziKodu, const QString& SisNo)
{
    Params p{{kYaziKodu, YaziKodu}};
    if (!SisNo.isEmpty()) p.emplace_back(QStringLiteral("SISNO"), SisNo);
    return p;
}

// Cuts white space at the end only, so indentation survives: "  ab  " becomes "  ab". Printing
// alone uses it; saved lines keep their trailing blanks.
QString rightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

} // namespace

QString notSatirNo(int i)
{
    return i < 1000 ? QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) : QString::number(i);
}

QStringList notSatirlari(const QString& text)
{
    if (text.isEmpty()) return {};
    QString t = text;
    // Folded before the split, or each line of a CR LF text would keep a carriage return at its
    // end.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = t.split(u'\n');
    // "a\nb\n" splits into "a", "b" and an empty string, which is dropped here. Only one goes:
    // "a\n\n" still yields "a" and one blank line.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList notOku(Database& db, const QString& YaziKodu, const QString& SisNo)
{
    Query q(db, SisNo.isEmpty()
                    ? QStringLiteral("select * from NOTYAZ where YAZIKODU=:YAZIKODUAL")
                    : QStringLiteral("select * from NOTYAZT where YAZIKODU=:YAZIKODUAL AND SISNO=:SISNO"));
    q.bind(noteKey(YaziKodu, SisNo));
    q.exec();
    QStringList lines;
    while (q.next()) lines << q.text(QStringLiteral("YAZI"));
    return lines;
}

void notKaydet(Database& db, const QString& YaziKodu, const QString& SisNo, const QStringList& lines)
{
    const bool system = !SisNo.isEmpty();
    Transaction tr(db);
    db.exec(system ? QStringLiteral("delete from NOTYAZT where YAZIKODU=:YAZIKODUAL AND SISNO=:SISNO")
                   : QStringLiteral("delete from NOTYAZ where YAZIKODU=:YAZIKODUAL"),
            noteKey(YaziKodu, SisNo));
    // The insert names its key :YAZIKODU, not :YAZIKODUAL as the where clauses do, so noteKey
    // cannot supply its parameters and the loop builds its own.
    const QString insert =
        system ? QStringLiteral("insert into NOTYAZT (YAZIKODU,NOTNO,YAZI,AKTAR,AKTAR2,SISNO) values "
                                "(:YAZIKODU,:NOTNO,:YAZI,:AKTAR,:AKTAR2,:SISNO)")
               : QStringLiteral("insert into NOTYAZ (YAZIKODU,NOTNO,YAZI,AKTAR,AKTAR2) values "
                                "(:YAZIKODU,:NOTNO,:YAZI,:AKTAR,:AKTAR2)");
    // With no lines the loop adds nothing and the delete alone is committed, so saving an emptied
    // memo removes the note.
    for (int i = 0; i < lines.size(); ++i) {
        Params p{{QStringLiteral("YAZIKODU"), YaziKodu},
                 {QStringLiteral("NOTNO"), notSatirNo(i)},
                 {QStringLiteral("YAZI"), lines.at(i)},
                 {QStringLiteral("AKTAR"), QStringLiteral("")},
                 {QStringLiteral("AKTAR2"), QStringLiteral("")}};
        if (system) p.emplace_back(QStringLiteral("SISNO"), SisNo);
        db.exec(insert, p);
    }
    tr.commit();
}

int notYazdir(QPrinter& printer, const QString& FontName, const QStringList& lines)
{
    constexpr int kMargin = 250;
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Yazıcıya yazdırılamadı.");
    QFont font(FontName);
    font.setPointSize(9);
    painter.setFont(font);
    // Measured against the printer, not the screen, so the line height is in the same units as y
    // and the page height.
    const int h = QFontMetrics(font, &printer).height();
    const int pageEnd = printer.height() - kMargin;
    int pages = 1;
    // drawText takes y as the baseline, so the first line starts one line height below the margin
    // to keep its letters out of it.
    int y = kMargin + h;
    for (const QString& line : lines) {
        // With a height of 1000 and h = 200, pageEnd is 750: lines go at 450 and 650, and the
        // third, due at 850, moves to a new page at 450. The second test lets a page too short for
        // even one line still take one, instead of ejecting a blank page first.
        if (y > pageEnd && y > kMargin + h) {
            printer.newPage();
            ++pages;
            y = kMargin + h;
        }
        painter.drawText(kMargin, y, rightTrimmed(line));
        y += h;
    }
    painter.end();
    return pages;
}

Tfu4not::Tfu4not(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fu4not"));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(500, 550);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto button = [this](const char* name, const QString& text, int image) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // When the image list has no such picture this returns false and the button shows its text
        // alone.
        u4ResimYukle(image, b);
        ToolBar1->addWidget(b);
        return b;
    };
    Button_Print = button("Button_Print", QStringLiteral("Yazdır"), 29);
    Button_OK = button("Button_OK", QStringLiteral("    Tamam    "), 2);
    Button_Cancel = button("Button_Cancel", QStringLiteral("Vazgeç"), 0);
    layout->addWidget(ToolBar1);

    auto* basePanel = new QWidget(this);
    basePanel->setObjectName(QStringLiteral("Base_Panel"));
    auto* base = new QVBoxLayout(basePanel);
    base->setContentsMargins(10, 10, 10, 10);
    base->setSpacing(0);
    Prompt = new QLabel(basePanel);
    Prompt->setObjectName(QStringLiteral("Prompt"));
    Prompt->setFixedHeight(25);
    base->addWidget(Prompt);
    Memo1 = new QPlainTextEdit(basePanel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Without wrapping, a line on screen is a line of the text, and so one stored row.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    base->addWidget(Memo1);
    StatusBar1 = new QStatusBar(basePanel);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(StatusBar1);
    m_status->setMinimumWidth(50);
    StatusBar1->addWidget(m_status);
    base->addWidget(StatusBar1);
    layout->addWidget(basePanel, 1);

    // Key releases and clicks move the caret; its every move refreshes the status.
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, guarded([this] { DurumGuncelle(); }));
    connect(Button_OK, &QToolButton::clicked, this, guarded([this] { Button_OKClick(); }));
    connect(Button_Print, &QToolButton::clicked, this, guarded([this] { Button_PrintClick(); }));
    connect(Button_Cancel, &QToolButton::clicked, this, guarded([this] { Button_CancelClick(); }));
}

void Tfu4not::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs at each show event and reads the public fields, so caption, prompt and keys must be set
    // before the dialog is shown.
    runGuarded([this] { FormShow(); });
}

void Tfu4not::FormShow()
{
    setListColour(*this);
    // Puts the window's middle on the screen's: a free area of 1920 x 1040 at the origin has its
    // centre at (959, 519), a 500 x 550 window at (249, 274), so it moves to (710, 245).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowTitle(Baslik);
    Prompt->setText(Soru);
    Memo1->clear();
    const QStringList lines = notOku(dbDeri().connection(), NotKodu, SisNo);
    if (!lines.isEmpty()) Memo1->setPlainText(lines.join(u'\n'));
    Memo1->setFocus();
    Memo1->moveCursor(QTextCursor::Start);
    // Called directly because a caret already at the start does not move, and then no
    // cursorPositionChanged would refresh the label.
    DurumGuncelle();
}

QString Tfu4not::DurumMetni() const
{
    return caretStatusText(*Memo1);
}

void Tfu4not::DurumGuncelle()
{
    m_status->setText(DurumMetni());
}

void Tfu4not::Button_OKClick()
{
    // Saving comes before accept: an exception from notKaydet skips the accept, and the dialog
    // stays open with the typed text.
    notKaydet(dbDeri().connection(), NotKodu, SisNo, notSatirlari(Memo1->toPlainText()));
    accept();
}

void Tfu4not::Button_PrintClick()
{
    if (u4Mesaj(QStringLiteral("Yazıcı hazır mı?"), QString(), 1) != mrYes) return;
    QPrinter printer(QPrinter::HighResolution);
    notYazdir(printer, Memo1->font().family(), notSatirlari(Memo1->toPlainText()));
}

void Tfu4not::Button_CancelClick()
{
    reject();
}

void Tfu4not::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        runGuarded([this] { Button_CancelClick(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void u4notAc(const QString& Caption, const QString& Prompt, const QString& NotKodu, const QString& SisNo)
{
    if (NotKodu.isEmpty()) return;
    auto form = std::make_unique<Tfu4not>();
    form->Baslik = Caption;
    form->Soru = Prompt;
    form->NotKodu = NotKodu;
    form->SisNo = SisNo;
    // The lambda borrows the form by reference, so it has to run before this function returns and
    // the unique_ptr deletes the dialog.
    dialogHost().modal(QStringLiteral("Tfu4not"), [&form] { return form->exec(); });
}

} // namespace vx
