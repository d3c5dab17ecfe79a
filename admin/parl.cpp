/*
 * Lists the rows of PARL on one tab per group and edits their values in place. FormShow builds the
 * tabs from the header rows, and pageShown reloads a group's rows whenever its tab becomes
 * current. duzenle puts an editor into the value cell, kaydet checks and stores its value, and
 * stopEditing removes it; m_editRow ties the three together. Closing the dialog saves an open edit
 * and then refreshes the session's values through parlDegerleriOku.
 */
#include "admin/parl.h"

#include "core/varsayilanveri.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QCollator>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

namespace {

// Kept on the item in column 0 of each row: the code, the type, the allowed values and the
// description. Editing and saving read them from there, without another query.
enum Role { rKod = Qt::UserRole + 1, rTip, rPar, rDet };

QColor fromColorRef(const QString& value)
{
    bool ok = false;
    const unsigned c = unsigned(value.trimmed().toLongLong(&ok));
    // Text that is not a number counts as colour 0, so an empty parameter still gives a swatch.
    return colorOfRef(ok ? c : 0);
}

int intParam(const QString& kod)
{
    bool ok = false;
    const int n = u4ParamOku(kod).trimmed().toInt(&ok);
    // A missing or non-numeric parameter gives 0 and not an error, so the session then works with
    // no decimals.
    return ok ? n : 0;
}

} // namespace

QStringList parlSecenekler(const QString& parpar)
{
    QStringList out;
    // No entries means that any value of the type will do. "E; H" gives "E" and "H", while a
    // semicolon at the end adds an empty entry, which makes an empty value allowed.
    if (parpar.trimmed().isEmpty()) return out;
    for (const QString& p : parpar.split(u';')) out << p.trimmed();
    return out;
}

// Returns an empty string when the value is accepted, else the message. `deger` is also an output:
// on acceptance it holds the form to be stored, so the caller must save that and not what was
// typed.
QString parlDegerKontrol(const QString& tip, const QStringList& secenekler, QString& deger)
{
    if (!secenekler.isEmpty()) {
        // A list of allowed values takes the place of the type check. Case is ignored, but the
        // listed spelling is kept: "e" against "E;H" is stored as "E".
        for (const QString& s : secenekler)
            if (s.toUpper() == deger.toUpper()) {
                deger = s;
                return QString();
            }
        return QStringLiteral("\r\n\r\nHatalı bilgi girdiniz");
    }
    const QString t = tip.trimmed().toUpper();
    if (t == QLatin1String("I") || t == QLatin1String("R")) {
        // Blank input is stored as 0, and the round trip through a number drops signs of typing: "
        // 007 " becomes "7".
        const QString v = deger.trimmed().isEmpty() ? QStringLiteral("0") : deger.trimmed();
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok) return QStringLiteral("\r\n\r\nLütfen tamsayı giriniz");
        deger = QString::number(n);
    } else if (t == QLatin1String("F")) {
        // Comma or point: stored with a point, which every machine reads alike.
        QString v = deger.trimmed().isEmpty() ? QStringLiteral("0") : deger.trimmed();
        // "1,50" is stored as "1.5". "1.234,5" becomes "1.234.5" and is refused, so thousands
        // separators cannot be entered.
        v.replace(u',', u'.');
        bool ok = false;
        const double d = QLocale::c().toDouble(v, &ok);
        if (!ok) return QStringLiteral("\r\n\r\nLütfen sayı giriniz");
        deger = QLocale::c().toString(d, 'g', QLocale::FloatingPointShortest);
        // The shortest form may use an exponent, which is written out here: 1e-07 becomes
        // "0.000000100000000" and, with its trailing zeros cut, "0.0000001".
        if (deger.contains(u'e')) deger = QString::number(d, 'f', 15).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    }
    return QString();
}

// Copies parameters from the database into the session. Since the session holds its own copy, this
// has to run again after an edit for the new values to take effect.
void parlDegerleriOku()
{
    Session& s = session();
    s.TutarOndalik = intParam(QStringLiteral("CAR_DEC"));
    s.FiyatOndalik = intParam(QStringLiteral("BFIYAT_DEC"));
    s.DovizTutarOndalik = intParam(QStringLiteral("CAR_DOVDEC"));
    s.MiktarOndalik = intParam(QStringLiteral("STK_MIKDEC"));
    u4DovizleriYap(); // the currencies of the session and the currency table
    s.TelefonFormati = u4ParamOku(QStringLiteral("TELFORMAT"));
}

Tfparl::Tfparl(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fparl"));
    setWindowTitle(QStringLiteral("Parametreler"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { height: 30px; }"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    lay->addWidget(PageControl1, 1);
    lay->addWidget(StatusBar1);
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int i) { pageShown(i); }));
    resize(520, 460);
}

void Tfparl::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show builds the tabs; later ones keep the page and row as they were.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

void Tfparl::FormShow()
{
    if (PageControl1->count() > 0) return;
    const Session& s = session();
    // Ordered by caption with "&" ignored; sorted here, as not every collation allows replace().
    struct Header {
        QString grp, adi, det;
    };
    QList<Header> headers;
    {
        // A row with PARSIRA "00" describes its group: its caption names the tab and its detail
        // text heads the page. pageShown leaves these rows out of the grid.
        Query q(dbDeri().connection(), QStringLiteral("select PARGRP,PARADI,PARDATADET from PARL where PARSIRA=:PARSIRAAL"));
        q.bind({{QStringLiteral("PARSIRAAL"), QStringLiteral("00")}});
        q.exec();
        while (q.next()) headers.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    QCollator coll(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::stable_sort(headers.begin(), headers.end(), [&](const Header& a, const Header& b) {
        return coll.compare(QString(a.adi).remove(u'&'), QString(b.adi).remove(u'&')) < 0;
    });
    // Adding the first tab would emit currentChanged and load a page before all tabs exist. The
    // blocker lasts to the end of the method, which is why pageShown(0) is called by hand below.
    const QSignalBlocker block(PageControl1);
    for (const Header& h : headers) {
        auto* page = new QWidget;
        // The object name carries the group's PARGRP. pageShown and kaydet use it as a key, so it
        // must not be changed for other purposes.
        page->setObjectName(h.grp.trimmed());
        auto* pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(0);
        auto* header = new QWidget(page);
        header->setFixedHeight(55);
        setListColour(*header);
        auto* pic = new QLabel(header);
        pic->setGeometry(16, 3, 48, 48);
        pic->setAlignment(Qt::AlignCenter);
        pic->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
        auto* text = new QLabel(h.det, header);
        text->setObjectName(QStringLiteral("lblAciklama"));
        text->setGeometry(104, 16, 400, 39);
        QFont f = text->font();
        f.setPointSize(12);
        f.setBold(true);
        text->setFont(f);
        QPalette tp = text->palette();
        tp.setColor(QPalette::WindowText, colorOfRef(s.TemaRenkleri.LISTECAPTEXT));
        text->setPalette(tp);
        pl->addWidget(header);
        auto* grid = new QTableWidget(0, 2, page);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setHorizontalHeaderLabels({QStringLiteral("Parametre Tanımı"), QStringLiteral("Parametre")});
        QFont hf = grid->horizontalHeader()->font();
        hf.setBold(true);
        grid->horizontalHeader()->setFont(hf);
        grid->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { color: maroon; background: %1; }").arg(colorOfRef(s.TemaRenkleri.LISTECAPZEMIN).name()));
        grid->setColumnWidth(0, 285);
        grid->setColumnWidth(1, 148);
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->verticalHeader()->setDefaultSectionSize(20);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        setListRowsColour(*grid);
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::currentCellChanged, this, guarded([this](int, int, int prev, int) {
            // Leaving the edited row saves it first. When the value is refused, rowChanged is
            // skipped, as it would remove the editor and lose the input.
            if (editing() && prev == m_editRow && !kaydet()) return;
            rowChanged();
        }));
        connect(grid, &QTableWidget::cellDoubleClicked, this, guarded([this] {
            if (!editing()) duzenle();
        }));
        pl->addWidget(grid, 1);
        PageControl1->addTab(page, h.adi);
    }
    if (PageControl1->count() > 0) {
        PageControl1->setCurrentIndex(0);
        pageShown(0);
    }
}

QTableWidget* Tfparl::gridbul() const
{
    QWidget* page = PageControl1->currentWidget();
    // The search goes one level deep, so the grid must stay a direct child of its page. The result
    // is null when there is no current page.
    return page ? page->findChild<QTableWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void Tfparl::pageShown(int index)
{
    stopEditing();
    QWidget* page = PageControl1->widget(index);
    QTableWidget* grid = gridbul();
    if (!page || !grid) return;
    Query q(dbDeri().connection(), QStringLiteral("select PARKOD,PARADI,PARDATA,PARDATADET,PARTIP,PARPAR from PARL "
                                                  "where PARGRP=:PARGRP and PARSIRA<>:SIRA order by PARSIRA"));
    q.bind({{QStringLiteral("PARGRP"), page->objectName()}, {QStringLiteral("SIRA"), QStringLiteral("00")}});
    q.exec();
    // Clearing and filling would otherwise emit currentCellChanged for half-built rows, whose
    // items rowChanged reads. It is called once at the end, when the rows are complete.
    const QSignalBlocker block(grid);
    grid->setRowCount(0);
    while (q.next()) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        auto* name = new QTableWidgetItem(q.value(1).toString());
        name->setForeground(QColor(0x80, 0, 0));
        name->setData(rKod, q.value(0).toString());
        name->setData(rDet, q.value(3).toString());
        // Trimmed and in upper case, so that the later comparisons with "R" and "S" can be exact.
        name->setData(rTip, q.value(4).toString().trimmed().toUpper());
        name->setData(rPar, q.value(5).toString());
        grid->setItem(r, 0, name);
        grid->setItem(r, 1, new QTableWidgetItem(q.value(2).toString()));
        fillRow(grid, r);
    }
    if (grid->rowCount() > 0) grid->setCurrentCell(0, 1);
    rowChanged();
}

void Tfparl::fillRow(QTableWidget* grid, int row)
{
    QTableWidgetItem* v = grid->item(row, 1);
    // Only type "R" is painted. The number stays in the cell as text, hidden because both colours
    // are the same, and is read back from there when editing starts.
    if (grid->item(row, 0)->data(rTip).toString() == QLatin1String("R")) {
        // A swatch: background and text in the colour.
        const QColor c = fromColorRef(v->text());
        v->setBackground(c);
        v->setForeground(c);
    }
}

void Tfparl::rowChanged()
{
    QTableWidget* grid = gridbul();
    if (!grid || grid->currentRow() < 0) {
        StatusBar1->clearMessage();
        return;
    }
    StatusBar1->showMessage(grid->item(grid->currentRow(), 0)->data(rDet).toString().trimmed());
    // Drops an open edit without saving. The grid's handler has called kaydet before it gets here.
    stopEditing();
}

QWidget* Tfparl::editor() const
{
    QTableWidget* grid = gridbul();
    return grid && editing() ? grid->cellWidget(m_editRow, 1) : nullptr;
}

void Tfparl::duzenle()
{
    QTableWidget* grid = gridbul();
    if (!grid || grid->currentRow() < 0 || editing()) return;
    const int row = grid->currentRow();
    const QTableWidgetItem* meta = grid->item(row, 0);
    const QString tip = meta->data(rTip).toString();
    // Rows of type "S" are shown but cannot be edited here.
    if (tip == QLatin1String("S")) return;
    const QString value = grid->item(row, 1)->text();
    // Any kind with allowed values gets their list, so that its check can be met.
    const QStringList items = parlSecenekler(meta->data(rPar).toString());
    QWidget* ed;
    // Allowed values come before the type: a colour row that has a list gets the combo box and not
    // the colour button. Everything else falls to a plain line edit.
    if (!items.isEmpty()) {
        auto* c = new QComboBox;
        c->setEditable(true);
        c->addItems(items);
        c->setCurrentText(value);
        ed = c;
    } else if (tip == QLatin1String("R")) {
        auto* b = new QPushButton(QStringLiteral("..."));
        // Starts as the stored value, so saving without choosing a colour writes the same value
        // back.
        m_pendingColour = value;
        connect(b, &QPushButton::clicked, this, guarded([this] {
            const QColor start = fromColorRef(m_pendingColour);
            QColor chosen;
            const int r = dialogHost().modal(QStringLiteral("TColorDialog"), [&] {
                QColorDialog d(start, this);
                d.setOption(QColorDialog::DontUseNativeDialog);
                if (d.exec() != QDialog::Accepted) return int(mrCancel);
                chosen = d.currentColor();
                return int(mrOk);
            });
            // A cancelled dialog leaves m_pendingColour and the swatch unchanged.
            if (r == mrOk && chosen.isValid()) renkSec(int(refOfColor(chosen)));
        }));
        ed = b;
    } else {
        auto* e = new QLineEdit(value);
        ed = e;
    }
    // The filter lets Enter inside the editor reach kaydet. The grid takes ownership of the editor
    // through setCellWidget, and removeCellWidget ends it.
    ed->installEventFilter(this);
    m_editRow = row;
    grid->setCellWidget(row, 1, ed);
    ed->setFocus();
}

void Tfparl::renkSec(int colorRef)
{
    if (!editing()) return;
    // Changes only the pending value and the swatch; the table is written when kaydet runs.
    m_pendingColour = QString::number(colorRef);
    QTableWidget* grid = gridbul();
    QTableWidgetItem* v = grid->item(m_editRow, 1);
    v->setText(m_pendingColour);
    fillRow(grid, m_editRow);
}

// True when nothing is being edited or the value was stored. False means the value was refused:
// the user has seen the message, the editor stays open, and the caller must not move on.
bool Tfparl::kaydet()
{
    if (!editing()) return true;
    QTableWidget* grid = gridbul();
    const int row = m_editRow;
    const QTableWidgetItem* meta = grid->item(row, 0);
    QWidget* ed = grid->cellWidget(row, 1);
    QString value;
    // The kind of editor tells where the value is. The colour button holds no text, so its value
    // comes from m_pendingColour.
    if (auto* c = qobject_cast<QComboBox*>(ed)) value = c->currentText();
    else if (auto* e = qobject_cast<QLineEdit*>(ed)) value = e->text();
    else value = m_pendingColour;
    const QString refusal =
        parlDegerKontrol(meta->data(rTip).toString(), parlSecenekler(meta->data(rPar).toString()), value);
    if (!refusal.isEmpty()) {
        u4Mesaj(refusal, QStringLiteral("Uyarı"), 2);
        return false;
    }
    dbDeri().connection().exec(QStringLiteral("update PARL set PARDATA=:PARDATA where PARGRP=:PARGRP and PARKOD=:PARKOD"),
                               {{QStringLiteral("PARDATA"), value},
                                {QStringLiteral("PARGRP"), PageControl1->currentWidget()->objectName()},
                                {QStringLiteral("PARKOD"), meta->data(rKod).toString()}});
    // The cell takes the checked form of the value, as stored, and not the typed one.
    grid->item(row, 1)->setText(value);
    fillRow(grid, row);
    stopEditing();
    return true;
}

void Tfparl::stopEditing()
{
    if (!editing()) return;
    QTableWidget* grid = gridbul();
    const int row = m_editRow;
    // Reset before the editor is removed, because removing it and moving the focus can run
    // handlers that ask whether an edit is open.
    m_editRow = -1;
    if (grid && row < grid->rowCount()) {
        grid->removeCellWidget(row, 1);
        grid->setFocus();
    }
}

bool Tfparl::eventFilter(QObject* o, QEvent* e)
{
    // Watches the grids and the open editor. Enter saves an open edit or else starts one, and it
    // is consumed here so that the dialog and the grid do not act on it too.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            runGuarded([this] {
                if (editing()) kaydet();
                else duzenle();
            });
            return true;
        }
        // Insert and Ctrl+Delete are swallowed; the rows of PARL are a fixed set here and only
        // their values change.
        if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void Tfparl::done(int r)
{
    bool saved = true;
    // accept() and reject() of QDialog both end in done(), so Escape saves an open edit as well. A
    // refused value returns before QDialog::done and the dialog stays open.
    runGuarded([&] { saved = kaydet(); });
    if (!saved) return;
    runGuarded([] { parlDegerleriOku(); });
    QDialog::done(r);
}

} // namespace vx
