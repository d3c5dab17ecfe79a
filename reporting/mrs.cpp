/*
 * Runs a report form with two pages, one for the criteria and one for the resulting list. mrsshwAc
 * opens and configures the form, then MasterShow picks the buttons and builds one line of widgets
 * for each usable entry of Kriterler. tbListeClick reads those widgets back through
 * sorguDegerleri, gets a statement from SorguYap, opens it as qSorgu and shows it in the main
 * grid, with an optional detail grid linked to the current row. The printing, export, cube and
 * message commands then work from that list. The widgets of a criterion are tied together by their
 * object names alone, and the grids and the link must release a dataset before it is replaced or
 * freed.
 */
#include "reporting/mrs.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/u4dosya.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4teklifpaket.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"
#include "reporting/cubeanaliz.h"
#include "reporting/mrsetiketsor.h"
#include "reporting/u4export.h"
#include "reporting/ultimdbreport.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kArasinda = QStringLiteral("ARASINDA");
const QString kArasindaDegil = QStringLiteral("ARASINDA DEĞİL");

// An invalid date gives an empty text, which is how a blank date editor is reported as having no
// value.
QString shortDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The first format that fits wins: 05.03.2024 is taken by the first and 2024-03-05 by the last.
// Anything else, an empty text included, gives an invalid date, and setEditorValue passes that on
// as a blank.
QDate fromShortDate(const QString& s)
{
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(s.trimmed(), QLatin1String(f));
        if (d.isValid()) return d;
    }
    return {};
}

// An editor's value as the list and "Sorgu Kaydet" read it: dates in the short date format,
// numbers with "." and 0 as blank, texts as typed.
QString editorValue(const QWidget* w)
{
    if (!w) return QString();
    // The date and number editors are tested before QLineEdit, because one that is also a line
    // edit would otherwise be read as plain text.
    if (auto* d = qobject_cast<const TaDateEdit*>(w)) return shortDate(d->date());
    if (auto* n = qobject_cast<const TaCalcEdit*>(w)) {
        const double v = n->value();
        return v == 0 ? QString() : QString::number(v, 'g', 15);
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return QString();
}

// A saved or kept value back into its editor; a text that is no date or number leaves it empty.
void setEditorValue(QWidget* w, const QString& v)
{
    if (auto* d = qobject_cast<TaDateEdit*>(w)) {
        d->setDate(fromShortDate(v));
    } else if (auto* n = qobject_cast<TaCalcEdit*>(w)) {
        bool ok = false;
        const double x = QString(v).replace(u',', u'.').toDouble(&ok);
        n->setValue(ok ? x : 0);
        if (!ok) n->clear();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(v);
    }
}

// A button of a tool bar is hidden through its action.
void showButton(QToolButton* b, bool on)
{
    // A button that is not on a tool bar has no action to switch, so for it only the last
    // statement counts.
    if (auto* bar = qobject_cast<QToolBar*>(b->parentWidget()))
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == b) a->setVisible(on);
    // The bar's layout follows the action later; the button at once.
    b->setVisible(on);
}

// The name alone decides. A match gives the column a time footer in cxGrid_create and, if its type
// is D, the hh:mm display in KolonFormatla.
bool isSaatField(const QString& name)
{
    return name.contains(QLatin1String("SAAT"), Qt::CaseInsensitive);
}

} // namespace

// The caption is the report's (`FormCreate`); the keys are the form's own (`FormKeyDown`).
Tfmrs::Tfmrs(QWidget* parent)
    : ReportForm("Tfmrs", QString(), Shape::Flush, parent), ReportQuery(dbDeri().connection())
{
    resize(860, 516);
    setMinimumSize(550, 250);

    // Binds a member function to this form, so the buttons that differ only in name, caption and
    // icon fit on one line each. The captions are UTF-8 literals with Turkish letters, hence
    // fromUtf8.
    const auto own = [this](const char* name, const char* caption, QStyle::StandardPixmap icon, void (Tfmrs::*f)()) {
        return ReportButton::own(name, QString::fromUtf8(caption), icon, [this, f] { (this->*f)(); });
    };
    setToolBar({ReportButton::liste("tbListe").runs([this] { tbListeClick(); }).into(&tbListe),
                ReportButton::rapor("tbRapor").withIcon(QStyle::SP_FileDialogContentsView).runs([this] { tbRaporClick(); })
                    .into(&tbRapor),
                own("tbCube", "Küp Rapor", QStyle::SP_FileDialogInfoView, &Tfmrs::tbCubeClick).into(&tbCube),
                ReportButton::excel("tbExcel", QStringLiteral("Excel")).withIcon(QStyle::SP_FileIcon).runs([this] { tbExcelClick(); })
                    .into(&tbExcel),
                own("tbTxt", "Txt", QStyle::SP_FileLinkIcon, &Tfmrs::tbTxtClick).into(&tbTxt),
                own("tbEtiket", "Etiket", QStyle::SP_FileDialogListView, &Tfmrs::tbEtiketClick).into(&tbEtiket),
                own("tbMailList", "Mail Listesi", QStyle::SP_DirHomeIcon, &Tfmrs::tbMailListClick).into(&tbMailList),
                own("tbSMS", "SMS Gönder", QStyle::SP_MessageBoxInformation, &Tfmrs::tbSMSClick).into(&tbSMS),
                own("tbSMSAnket", "SMS Anket", QStyle::SP_MessageBoxQuestion, &Tfmrs::tbSMSAnketClick)
                    .into(&tbSMSAnket),
                own("tbMail", "E-Posta", QStyle::SP_DialogYesButton, &Tfmrs::tbMailClick).into(&tbMail),
                own("tbFax", "Faks Gönder", QStyle::SP_DriveNetIcon, &Tfmrs::tbFaxClick).into(&tbFax),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { tbCikisClick(); }).into(&tbCikis)});

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Sorgu"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Liste"));

    btnDropDown = new QToolButton(TabSheet1);
    btnDropDown->setObjectName(QStringLiteral("btnDropDown"));
    btnDropDown->setArrowType(Qt::DownArrow);
    btnDropDown->setToolTip(QStringLiteral("İşlemler"));
    btnDropDown->setFixedSize(24, 22);
    PopupRapor = new QMenu(this);
    PopupRapor->setObjectName(QStringLiteral("PopupRapor"));
    RaporDizayn1 = PopupRapor->addAction(QStringLiteral("Rapor Dizaynı"));
    RaporDizayn1->setShortcut(Qt::Key_F3);
    SorguKaydet1 = PopupRapor->addAction(QStringLiteral("Sorgu Kaydet"));
    SorguKaydet1->setShortcut(Qt::Key_F2);
    SorguTemizle1 = PopupRapor->addAction(QStringLiteral("Sorgu Temizle"));
    SorguTemizle1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    // The actions are added to the form as well as to the menu. With this shortcut context a key
    // works while the focus is in a widget that owns the action or in one of its children, so F2,
    // F3 and Ctrl+F12 work from the criteria without the menu being open.
    for (QAction* a : {RaporDizayn1, SorguKaydet1, SorguTemizle1}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    // Never shown: it is the store in which DegerleriSakla leaves the typed criteria for
    // SorguSayfasiYap to pick up after the rows are rebuilt.
    mTmp = new QPlainTextEdit(TabSheet1);
    mTmp->setObjectName(QStringLiteral("mTmp"));
    mTmp->hide();
    pnlTemp = new QWidget(TabSheet1);
    pnlTemp->setObjectName(QStringLiteral("pnlTemp"));
    pnlTemp->hide();

    auto* l = new QVBoxLayout(TabSheet2);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    splDetay = new QSplitter(Qt::Vertical, TabSheet2);
    splDetay->setObjectName(QStringLiteral("splDetay"));
    auto* top = new QWidget;
    auto* tl = new QVBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    cxGrid1 = new DataGrid(top);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    tl->addWidget(cxGrid1, 1);
    cxGridDetay = new DataGrid;
    cxGridDetay->setObjectName(QStringLiteral("cxGridDetay"));
    splDetay->addWidget(top);
    splDetay->addWidget(cxGridDetay);
    cxGridDetay->hide();
    l->addWidget(splDetay, 1);
    StatusBar1 = new QStatusBar(TabSheet2);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusPanel = new QLabel(StatusBar1);
    statusPanel->setMinimumWidth(50);
    StatusBar1->addWidget(statusPanel);
    l->addWidget(StatusBar1);

    body()->addWidget(PageControl1, 1);

    connect(btnDropDown, &QToolButton::clicked, this, guarded([this] { btnDropDownClick(); }));
    connect(RaporDizayn1, &QAction::triggered, this, guarded([this] { RaporDizayn1Click(); }));
    connect(SorguKaydet1, &QAction::triggered, this, guarded([this] { SorguKaydet1Click(); }));
    connect(SorguTemizle1, &QAction::triggered, this, guarded([this] { SorguTemizle1Click(); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { GridDblClick(); }));
    connect(cxGridDetay, &DataGrid::activated, this, guarded([this] { GridDetayDblClick(); }));
    // The grid's filter row lists the rows again: the count follows it.
    connect(cxGrid1->model(), &QAbstractItemModel::modelReset, this, guarded([this] {
                // While tbListeClick swaps datasets the model resets too, and counting then would
                // query a half-prepared list; tbListeClick sets the count itself at its end. At
                // other times -1 drops the stored count, so the label asks the dataset again.
                if (m_listing || !qSorgu) return;
                m_count = -1;
                cxGrid1DBTableView1DataControllerFilterChanged();
            }));
    // Connected after the pages were added, so the index change caused by the first addTab does
    // not reach these slots.
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int i) {
                if (i == 0) TabSheet1Show();
                else TabSheet2Show();
            }));
    FormCreate();
}

// The grids are child widgets and outlive the form's members, which own the datasets. They are
// detached here so that they are not left pointing at freed datasets, and the link goes first
// because it refers to both.
Tfmrs::~Tfmrs()
{
    m_detailLink.reset();
    cxGrid1->setDataSet(nullptr);
    cxGridDetay->setDataSet(nullptr);
}

void Tfmrs::FormCreate()
{
    Iliskiler.clear();
    RaporNo.clear();
}

// Needs AnaTablo to be set, since the base table decides which buttons appear. The contact buttons
// are all hidden first and then shown case by case: KART gets labels and the mail list, KART,
// TEKNIKT and ARZ get fax, and those three and PERS get mail and, with the right for it, SMS.
void Tfmrs::MasterShow()
{
    setListColour(*this);
    u4FormDiziEkle(metaObject());
    for (QToolButton* b : {tbEtiket, tbMailList, tbSMS, tbSMSAnket, tbFax, tbMail}) showButton(b, false);
    const QString t = AnaTablo;
    const bool kart = t == QLatin1String("KART");
    const bool kta = kart || t == QLatin1String("TEKNIKT") || t == QLatin1String("ARZ");
    showButton(tbEtiket, kart);
    showButton(tbMailList, kart);
    if (kta || t == QLatin1String("PERS")) {
        // User code 99 has the SMS button without a look at YETKI. For others the stored value
        // must be E; a missing row reads as empty text, so the button stays hidden.
        bool sms = session().KullaniciKodu == QLatin1String("99");
        if (!sms)
            sms = db().scalar(QStringLiteral("select YETKI from YETKI where KNO=:KNO and MODUL=:MODUL"),
                              {{QStringLiteral("KNO"), session().KullaniciKodu}, {QStringLiteral("MODUL"), QStringLiteral("M_ILET_SMS")}})
                      .toString()
                  == QLatin1String("E");
        showButton(tbSMS, sms);
        showButton(tbMail, true);
    }
    showButton(tbFax, kta);
    sayfaDurumu(false);
    SorguSayfasiYap();
    FormResize();
}

// The one place that switches between criteria and list. It keeps the buttons, the caption of the
// exit button and the visible tab in step, and hides the other page's tab so that the user cannot
// change page without passing through here.
void Tfmrs::sayfaDurumu(bool liste)
{
    tbListe->setEnabled(!liste);
    for (QToolButton* b : {tbRapor, tbExcel, tbTxt, tbEtiket, tbMailList, tbSMS, tbSMSAnket, tbFax, tbMail, tbCube})
        b->setEnabled(liste);
    tbCikis->setText(liste ? QStringLiteral("Geri") : QStringLiteral("Çıkış"));
    PageControl1->setTabVisible(0, !liste);
    PageControl1->setTabVisible(1, liste);
    PageControl1->setCurrentIndex(liste ? 1 : 0);
}

// Searches m_rows and not the children of the page. Rows removed by SorguSayfasiYap remain
// children until their delayed deletion, and the new rows can carry the same names, so a search by
// child could return a dying widget.
QWidget* Tfmrs::kontrol(const QString& name) const
{
    for (QWidget* w : m_rows)
        if (w->objectName() == name) return w;
    return nullptr;
}

// Writes one line per criterion, made of the label's name, the operator and the two values, for
// example TARIH_02;ARASINDA;01.03.2024;31.03.2024. The second value is kept even while its editor
// is hidden, so it is still there when the operator changes back.
void Tfmrs::DegerleriSakla()
{
    QStringList lines;
    for (QWidget* w : m_rows) {
        auto* label = qobject_cast<QLabel*>(w);
        // The exact class is compared, so a widget merely derived from QLabel is not taken for the
        // head of a criterion.
        if (!label || label->metaObject() != &QLabel::staticMetaObject) continue;
        const QString n = label->objectName();
        auto* cmb = qobject_cast<QComboBox*>(kontrol(n + QStringLiteral("_cmb")));
        lines << n + u';' + (cmb ? cmb->currentText().trimmed() : QString()) + u';'
                     + editorValue(kontrol(n + QStringLiteral("_edt1"))) + u';' + editorValue(kontrol(n + QStringLiteral("_edt2")));
    }
    mTmp->setPlainText(lines.join(u'\n'));
}

// Rebuilds the criteria page without losing what was typed. The order matters: the values are
// saved while the old editors still exist, then the old rows go, DizaynSec runs, and only then is
// Kriterler walked to create the new rows.
void Tfmrs::SorguSayfasiYap()
{
    DegerleriSakla();
    // Deletion waits for the event loop, so the old widgets are hidden as well; otherwise they
    // would show beneath the new ones until then.
    for (QWidget* w : m_rows) w->deleteLater();
    for (QWidget* w : m_rows) w->hide();
    m_rows.clear();
    SatirSayaci = QStringLiteral("0");
    DizaynSec();
    if (!Baslik.isEmpty()) setWindowTitle(Baslik);
    QStringList kept = mTmp->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    int pos = 0;
    for (const MrsKriter& k : Kriterler) {
        ++pos;
        // The values stored with the criterion are the starting point; a kept line for the same
        // field replaces all three, even with blanks.
        QString op = k.SOROPR, v1 = k.SORDEGER1, v2 = k.SORDEGER2;
        for (int i = 0; i < kept.size(); ++i) {
            const QStringList parts = kept[i].split(u';');
            const QString name = parts.value(0);
            // Cuts the row number that SorguSatiriEkle appended, so KODU_01 is compared as KODU.
            // The number itself is ignored because a changed layout may move the field to another
            // row.
            if (name.left(name.size() - 3) != k.SAHA) continue;
            op = parts.value(1);
            v1 = parts.value(2);
            v2 = parts.value(3);
            // A kept line is used once. When the same field appears in two criteria, the first
            // takes the first line and the second the next one.
            kept.removeAt(i);
            break;
        }
        // The position counts every criterion, even one for which no row is made, so such a
        // criterion leaves a gap: the third always sits at 75.
        SorguSatiriEkle(k, 25 * pos, op, v1, v2);
    }
    mTmp->setPlainText(kept.join(u'\n'));
    // Saving updates YRAPHAR by RAPHARNO, so it is offered only when the definition comes from
    // that table.
    SorguKaydet1->setEnabled(TanimTablosu == QLatin1String("YRAPHAR"));
    TabSheet1Show();
}

// Adds label, operator box and two editors for one criterion. The label is named by field and row
// number, such as KODU_01, and the others add _cmb, _edt1 and _edt2 to it. The other methods find
// a row's parts by these suffixes, so a change here must be followed there.
void Tfmrs::SorguSatiriEkle(const MrsKriter& k, int top, const QString& op, const QString& v1, const QString& v2)
{
    const QString tip = kriterTipi(k);
    // A criterion without a type gets no row and does not use up a row number.
    if (tip.isEmpty()) return;
    const int n = SatirSayaci.toInt() + 1;
    // Padded to two digits so that the suffix, as in _01, is three characters long, which is the
    // length SorguSayfasiYap cuts off.
    SatirSayaci = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const QString base = k.SAHA + u'_' + SatirSayaci;

    auto* label = new QLabel(k.SADI, TabSheet1);
    label->setObjectName(base);
    label->setGeometry(10, top, 80, 17);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setToolTip(k.DOSYA);
    // The link back to the definition: sorguDegerleri finds the criterion by this number and
    // SorguKaydet1Click updates the row that has it.
    label->setProperty("tag", k.RAPHARNO);

    auto* cmb = new QComboBox(TabSheet1);
    cmb->setObjectName(base + QStringLiteral("_cmb"));
    cmb->setGeometry(100, top - 5, 115, 22);
    cmb->addItems(operatorler(tip, k.SAHA));
    const QString shown = op.trimmed().isEmpty() ? varsayilanOperator(tip, k.SAHA) : op.trimmed();
    // An operator that is not offered for this type is not found, and index -1 leaves the box
    // without a selection.
    cmb->setCurrentIndex(cmb->findText(shown));
    m_rows << label << cmb;

    const int width = k.BOY > 0 ? k.BOY : 150;
    // Numbers and dates have editors of their own, so a lookup is only sought for the remaining
    // types.
    const MrsLookup lookup = tip == QLatin1String("F") || tip == QLatin1String("I") || tip == QLatin1String("D")
                                 ? MrsLookup{} : kriterLookup(k);
    for (int i = 1; i <= 2; ++i) {
        QWidget* e = nullptr;
        if (tip == QLatin1String("F") || tip == QLatin1String("I")) {
            e = new TaCalcEdit(TabSheet1);
        } else if (tip == QLatin1String("D")) {
            e = new TaDateEdit(TabSheet1);
        } else if (lookup.valid()) {
            auto* c = new TaComboEdit(TabSheet1);
            c->XlTable = lookup.table;
            c->XlKey = lookup.key;
            c->XlOrder = lookup.key;
            c->XlFilter = lookup.filter;
            e = c;
        } else {
            e = new QLineEdit(TabSheet1);
        }
        e->setObjectName(base + QStringLiteral("_edt%1").arg(i));
        // With the default width of 150 the first editor ends at 380, which leaves 15 pixels
        // before the second at 395.
        e->setGeometry(i == 1 ? 230 : 395, top - 5, width, 22);
        setEditorValue(e, i == 1 ? v1 : v2);
        m_rows << e;
    }
    // Children added to a page that is already visible stay hidden until shown. This has to come
    // before the OprCBoxSelect call at the end, or it would bring back a second editor just hidden
    // there.
    for (QWidget* w : m_rows.mid(m_rows.indexOf(label))) w->show();
    // Connected after the box was filled, so setting the initial operator does not call the slot.
    // The slot keeps the name and not the pointer, and looks the widget up when it runs.
    connect(cmb, &QComboBox::currentIndexChanged, this, guarded([this, name = cmb->objectName()](int) { OprCBoxSelect(name); }));
    // Only text editors get the automatic upper bound, since its letters mean nothing in a date or
    // a number. textEdited fires for typing and not for setText, so restoring a saved value leaves
    // the second editor alone.
    if (auto* e1 = qobject_cast<QLineEdit*>(kontrol(base + QStringLiteral("_edt1")));
        e1 && !qobject_cast<TaCalcEdit*>(e1) && !qobject_cast<TaDateEdit*>(e1))
        connect(e1, &QLineEdit::textEdited, this, guarded([this, name = e1->objectName()](const QString&) { EditChange(name); }));
    OprCBoxSelect(cmb->objectName());
}

// Cuts the four characters of _cmb, so KODU_01_cmb leads to KODU_01_edt2. Showing or hiding that
// editor is more than display: sorguDegerleri and SorguKaydet1Click take the second value only
// while it is not hidden.
void Tfmrs::OprCBoxSelect(const QString& comboName)
{
    auto* cmb = qobject_cast<QComboBox*>(kontrol(comboName));
    QWidget* e2 = kontrol(comboName.left(comboName.size() - 4) + QStringLiteral("_edt2"));
    if (!cmb || !e2) return;
    const QString op = cmb->currentText();
    e2->setVisible(op == kArasinda || op == kArasindaDegil);
}

// Typing AB puts ABzzzzzzzzzz in the second editor, so a range from the first to the second takes
// in codes that begin with AB. Each keystroke replaces what the second editor held, whether or not
// it is showing.
void Tfmrs::EditChange(const QString& editName)
{
    auto* e1 = qobject_cast<QLineEdit*>(kontrol(editName));
    auto* e2 = qobject_cast<QLineEdit*>(kontrol(editName.left(editName.size() - 1) + u'2'));
    if (e1 && e2) e2->setText(e1->text() + QStringLiteral("zzzzzzzzzz"));
}

// Collects the criteria in the order of the rows on the page. Each label leads by its tag to the
// definition and by its name to the operator and editors; a label whose number is no longer in
// Kriterler is left out.
QList<MrsDeger> Tfmrs::sorguDegerleri() const
{
    QList<MrsDeger> out;
    int i = 0;
    for (QWidget* w : m_rows) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label) continue;
        const QString n = label->objectName();
        const int rapharno = label->property("tag").toInt();
        const MrsKriter* k = nullptr;
        for (const MrsKriter& c : Kriterler)
            if (c.RAPHARNO == rapharno) k = &c;
        if (!k) continue;
        MrsDeger d;
        d.SAHA = k->SAHA;
        d.SADI = k->SADI;
        d.DOSYA = k->DOSYA;
        auto* cmb = qobject_cast<QComboBox*>(kontrol(n + QStringLiteral("_cmb")));
        d.Operator = cmb ? cmb->currentText().trimmed() : QString();
        QWidget* e1 = kontrol(n + QStringLiteral("_edt1"));
        QWidget* e2 = kontrol(n + QStringLiteral("_edt2"));
        // isHidden tells whether the editor itself was hidden. isVisible would also be false
        // whenever the page around it is not showing, and the second value would then be lost.
        d.ikinciGorunur = e2 && !e2->isHidden();
        d.Deger1 = editorValue(e1);
        d.Deger2 = d.ikinciGorunur ? editorValue(e2) : QString();
        // Dates go to the statement as ISO days.
        if (qobject_cast<TaDateEdit*>(e1)) {
            // editorValue gives 05.03.2024, which becomes 2024-03-05. A blank editor gives an
            // invalid date, whose text is empty, so it stays blank.
            d.Deger1 = fromShortDate(d.Deger1).toString(Qt::ISODate);
            d.Deger2 = fromShortDate(d.Deger2).toString(Qt::ISODate);
        }
        out << d;
        ++i;
    }
    return out;
}

void Tfmrs::btnDropDownClick()
{
    PopupRapor->popup(btnDropDown->mapToGlobal(QPoint(0, btnDropDown->height())));
}

void Tfmrs::RaporDizayn1Click()
{
    rapharm_maslisAc(RaporKodu, QStringLiteral("R"), nullptr, nullptr, nullptr, QString(), QString(), this, 0, QString(),
                     QString(), 0, false);
    // Rebuilding carries the typed values over to the criteria as they stand now.
    SorguSayfasiYap();
}

// Saved criteria are every user's defaults of the layout: the design right, and all rows or none.
void Tfmrs::SorguKaydet1Click()
{
    if (TanimTablosu != QLatin1String("YRAPHAR")) return;
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_RAPORDIZAYN"), true)) return;
    Transaction t(db());
    for (QWidget* w : m_rows) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label) continue;
        const QString n = label->objectName();
        auto* cmb = qobject_cast<QComboBox*>(kontrol(n + QStringLiteral("_cmb")));
        QWidget* e2 = kontrol(n + QStringLiteral("_edt2"));
        // The values are stored in the text form of editorValue, dates as dd.MM.yyyy, which
        // setEditorValue can read back. A hidden second value is stored as empty so that it does
        // not return as a default.
        db().exec(QStringLiteral("update YRAPHAR set SOROPR=:SOROPR, SORDEGER1=:SORDEGER1, SORDEGER2=:SORDEGER2 "
                                 "where RAPHARNO=:RAPHARNO"),
                  {{QStringLiteral("SOROPR"), cmb ? cmb->currentText().trimmed() : QString()},
                   {QStringLiteral("SORDEGER1"), editorValue(kontrol(n + QStringLiteral("_edt1")))},
                   {QStringLiteral("SORDEGER2"), e2 && !e2->isHidden() ? editorValue(e2) : QString()},
                   {QStringLiteral("RAPHARNO"), label->property("tag").toInt()}});
    }
    t.commit();
    u4Mesaj(QStringLiteral("Sorgu kaydı tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
}

// Clears the editors and leaves the operators as chosen. As clear does not emit textEdited,
// EditChange is not called and the second editor stays empty.
void Tfmrs::SorguTemizle1Click()
{
    for (QWidget* w : m_rows) {
        if (auto* d = qobject_cast<TaDateEdit*>(w)) d->setDate(QDate());
        else if (auto* n = qobject_cast<TaCalcEdit*>(w)) n->setValue(0);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    }
}

// The same button and Escape mean two things: on the criteria page they close the form, on the
// list they go back to the criteria and leave the datasets open.
void Tfmrs::tbCikisClick()
{
    if (PageControl1->currentWidget() == TabSheet1) {
        // The link and the grids let go before the datasets they use are freed below.
        m_detailLink.reset();
        cxGrid1->setDataSet(nullptr);
        cxGridDetay->setDataSet(nullptr);
        qSorgu.reset();
        qSorguDetay.reset();
        qSorguCube.reset();
        close();
        return;
    }
    sayfaDurumu(false);
}

void Tfmrs::TabSheet1Show()
{
    for (QWidget* w : m_rows)
        if (qobject_cast<QComboBox*>(w)) {
            w->setFocus();
            return;
        }
}

void Tfmrs::TabSheet2Show()
{
    cxGrid1->view()->setFocus();
}

// Enter and Ctrl+M act on the criteria page only, Escape on both. A key without a use here is
// marked ignored, which is the sign for keyPressEvent to pass it on.
void Tfmrs::FormKeyDown(QKeyEvent* e)
{
    const bool sorgu = PageControl1->currentWidget() == TabSheet1;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && sorgu) tbListeClick();
    else if (e->key() == Qt::Key_Escape) tbCikisClick();
    else if (e->key() == Qt::Key_M && (e->modifiers() & Qt::ControlModifier) && sorgu) btnDropDownClick();
    else e->ignore();
}

void Tfmrs::FormResize()
{
    btnDropDown->move(TabSheet1->width() - btnDropDown->width() - 2, 2);
}

// The event is accepted up front, so only the ignore call in FormKeyDown sends it further, and a
// handler that is cut short does not cause the key to be handled twice.
void Tfmrs::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    runGuarded([&] { FormKeyDown(e); });
    if (!e->isAccepted()) QWidget::keyPressEvent(e); // the form's keys alone, not the base's
}

void Tfmrs::resizeEvent(QResizeEvent* e)
{
    ReportForm::resizeEvent(e);
    runGuarded([this] { FormResize(); });
}

// --- The list -------------------------------------------------------------------------------

void Tfmrs::tbListeClick()
{
    const QString sql = SorguYap(sorguDegerleri());
    // Tells the model reset slot to keep out while the grid is rebuilt. The scope guard clears the
    // flag on every way out, a failed Open included; otherwise the count would stop following the
    // filter row.
    m_listing = true;
    const auto done = qScopeGuard([this] { m_listing = false; });
    // The list runs one statement that only reads.
    if (!sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) Abort();
    cxGrid_create();
    // The link refers to both datasets and the grids point at them, so all three let go before the
    // assignment below destroys the old qSorgu.
    m_detailLink.reset();
    cxGridDetay->setDataSet(nullptr);
    cxGrid1->setDataSet(nullptr);
    qSorgu = std::make_unique<QueryDataSet>(&db(), sql);
    qSorgu->Open();
    // Needs the open dataset for its fields, and runs before the grid receives it so that the grid
    // starts with the right types and formats.
    KolonFormatla();
    cxGrid1->setDataSet(qSorgu.get());
    // cxGrid_create makes one grid column per entry of Kolonlar in the same order, so the index
    // fits both. A negative BOY hides the column but leaves it in the grid definition, where kolon
    // still finds it for the commands.
    for (int c = 0; c < Kolonlar.size(); ++c)
        cxGrid1->view()->horizontalHeader()->setSectionHidden(c, Kolonlar[c].BOY < 0);
    altToplamlar();
    cxGrid1DBTableView1DataControllerFilterChanged();
    detayAc();
    sayfaDurumu(true);
}

// Turns Kolonlar into the grid's definition and then sets the footer texts. It must run before the
// dataset is attached, and it can run many times on the same grid as the user lists again.
void Tfmrs::cxGrid_create()
{
    GridDef shape;
    for (const MrsKolon& k : Kolonlar) {
        GridColumnDef c;
        c.caption = k.SADI;
        c.fieldName = k.alan;
        c.source = k.SAHA;
        // Zero stands for no width given; a negative BOY also ends up here, and tbListeClick hides
        // that column later.
        c.width = k.BOY > 0 ? k.BOY : 0;
        // A memo column is edited as rich text.
        c.richText = !k.SAHA.contains(u'(') && SahaBilgisi(kriterTablosu(k.DOSYA), k.SAHA, QStringLiteral("TIP")) == QLatin1String("T");
        c.totalled = k.ozet() != MrsKolon::Ozet::Yok;
        // Anything but a count or an average falls to Sum, which has no effect on a column without
        // a summary because totalled is false.
        c.summary = k.ozet() == MrsKolon::Ozet::Sayi ? Aggregate::Count : k.ozet() == MrsKolon::Ozet::Ortalama ? Aggregate::Average : Aggregate::Sum;
        c.totalDecimals = k.GETDEC;
        shape.columns << c;
    }
    cxGrid1->setGridDef(shape);
    // Each column sets its hook, even if to null, because the grid is reused and a hook from an
    // earlier list could otherwise stay on a field of the same name.
    for (const MrsKolon& k : Kolonlar) {
        if (k.alan == QLatin1String("XTARVEL_K"))
            cxGrid1->setFooterTextHook(k.alan, [dec = k.GETDEC](const FooterCell& c) {
                // A negative group marks the footer of the whole list, other values the footer of
                // a group.
                return c.group < 0 ? TeklifKFooterGetText(c, dec) : TeklifKGroupFooterGetText(c, dec);
            });
        else if (isSaatField(k.SAHA))
            cxGrid1->setFooterTextHook(k.alan, [](const FooterCell& c) { return TimeFooterGetText(c.value); });
        else cxGrid1->setFooterTextHook(k.alan, nullptr);
    }
}

// Corrects types and sets display formats on the fields of qSorgu. kupDizileri later reads the
// same types to choose the columns of the cube, so a change here also changes what the cube
// offers.
void Tfmrs::KolonFormatla()
{
    if (!qSorgu) return;
    for (const MrsKolon& k : Kolonlar) {
        Field* f = qSorgu->FindField(k.alan);
        if (!f) continue;
        // SQLite hands dates back as text: the dictionary says what a plain column holds.
        if (!k.SAHA.contains(u'(')) {
            const QString tip = SahaBilgisi(kriterTablosu(k.DOSYA), k.SAHA, QStringLiteral("TIP"));
            if (tip == QLatin1String("D") || tip == QLatin1String("F") || tip == QLatin1String("I")) f->DataType = tip.at(0);
        }
        // A column without a number of decimals is shown with none.
        if (f->isNumeric()) f->DisplayFormat = mrsSayiFormati(k.GETDEC.value_or(0));
        else if (f->DataType == u'D' && isSaatField(f->FieldName)) f->DisplayFormat = QStringLiteral("hh:mm");
    }
}

void Tfmrs::altToplamlar()
{
    // The grid's footer takes every summary in one aggregate over the statement, and the
    // count of the status bar with it.
    m_footerTexts = QStringList(Kolonlar.size());
    for (int c = 0; c < Kolonlar.size(); ++c) m_footerTexts[c] = cxGrid1->footerText(c);
    m_count = qSorgu->RecordCount();
}

QString Tfmrs::TimeFooterGetText(const QVariant& v)
{
    return mrsSaatMetni(v);
}

// The margin-weighted coefficient: nothing unless both sums are above 0.
QString Tfmrs::TeklifKFooterGetText(const FooterCell& c, const std::optional<int>& dec)
{
    // The coefficient is worked out from two other sums, as adding up coefficients would mean
    // nothing: sums of 300 and 120 give 2.5. If either sum is missing it reads as 0 and the footer
    // stays blank.
    const double kxkar = c.values.value(QStringLiteral("XTARVEL_KXKAR")).toDouble();
    const double kar = c.values.value(QStringLiteral("XTARVEL_KAR")).toDouble();
    return kar > 0 && kxkar > 0 ? mrsSayiMetni(kxkar / kar, dec) : QString();
}

// The same ratio of a group, from the group's own sums.
QString Tfmrs::TeklifKGroupFooterGetText(const FooterCell& c, const std::optional<int>& dec)
{
    return TeklifKFooterGetText(c, dec);
}

// Opens the detail list when the report has one. DetaySQL is called twice: once with no fields,
// just to learn whether there is a detail, and again with the field list that u4cxListeSahaYapBag
// has put into alanlar.
void Tfmrs::detayAc()
{
    const QString sql = DetaySQL(QString());
    cxGridDetay->setVisible(!sql.isEmpty());
    if (sql.isEmpty()) return;
    GridDef shape;
    QString baslik, alanlar;
    u4cxListeSahaYapBag(&shape, nullptr, QStringLiteral("L_") + DetayTablo, baslik, alanlar, db());
    const QString detaySql = DetaySQL(alanlar);
    cxGridDetay->setGridDef(shape);
    qSorguDetay = std::make_unique<QueryDataSet>(&db(), detaySql);
    MasterDetailLink::Binding b;
    // Only key fields that the main list contains are bound, so a report without SISNO, for
    // example, is linked by the others.
    for (const char* f : {"SERINO", "SERINO2", "SERINO3", "KODU", "SISNO"})
        if (qSorgu->FindField(QLatin1String(f))) b.push_back({QLatin1String(f), QLatin1String(f)});
    // All five parameters get an empty value first, so those with no column in the main list still
    // have one when the statement runs.
    for (const char* f : {"SERINO", "SERINO2", "SERINO3", "KODU", "SISNO"}) qSorguDetay->setParam(QLatin1String(f), QString());
    m_detailLink = std::make_unique<MasterDetailLink>(*qSorgu, *qSorguDetay, b);
    m_detailLink->refresh();
    cxGridDetay->setDataSet(qSorguDetay.get());
}

void Tfmrs::cxGrid1DBTableView1DataControllerFilterChanged()
{
    // A count of 0 or more was already worked out by altToplamlar and is reused; a negative one
    // means it is stale and the dataset is asked. Without a dataset the label shows 0.
    const int n = m_count >= 0 ? m_count : qSorgu ? qSorgu->RecordCount() : 0;
    statusPanel->setText(QStringLiteral("Kayıt Sayısı : ") + QString::number(n));
}

int Tfmrs::kolon(const QString& field) const
{
    return u4cxKolonNo(cxGrid1->gridDef(), field);
}

// Reads the current record of qSorgu, so inside satirlar it gives the row being visited. A missing
// field and an empty one both come back as empty text.
QString Tfmrs::hucre(const QString& field) const
{
    Field* f = qSorgu ? qSorgu->FindField(field) : nullptr;
    return f ? f->asString() : QString();
}

// Opens the form that belongs to the clicked row. ServisKartiAc with a KODU column takes
// precedence over the report code; otherwise RaporKodu picks the form. Each branch first checks
// that the list has the column it needs, because the user can shape the list and FieldByName is
// called for it, and without that column the double click does nothing.
void Tfmrs::GridDblClick()
{
    if (!qSorgu || !qSorgu->Active() || qSorgu->IsEmpty()) return;
    const auto has = [this](const char* f) { return kolon(QLatin1String(f)) >= 0; };
    // Goes through a whole number because the text is joined into conditions: 1234567 as a double
    // would print as 1.23457e+06 in the default format.
    const auto num = [this](const char* f) { return QString::number(qlonglong(qSorgu->FieldByName(QLatin1String(f)).asFloat())); };
    const auto deger = [this](const char* f) { return qSorgu->FieldByName(QLatin1String(f)).value(); };
    // The complaint whose number the row's column holds.
    const auto sikayetAc = [&](const char* f) {
        openDeclaredForm(QStringLiteral("Tfsikayet"), {.filtre = QStringLiteral("REFNO=:REFNO"),
                                                      .parametreler = {{QStringLiteral("REFNO"), deger(f)}},
                                                      .owner = this});
    };
    if (ServisKartiAc && has("KODU")) {
        openDeclaredForm(QStringLiteral("Tfcarikartser"),
                         {.kod = hucre(QStringLiteral("KODU")),
                          .ek = {{QStringLiteral("SisNo"), has("SISNO") ? hucre(QStringLiteral("SISNO")) : QString()}}});
        return;
    }
    const QString r = RaporKodu;
    const auto is = [&r](std::initializer_list<const char*> codes) {
        for (const char* c : codes)
            if (r == QLatin1String(c)) return true;
        return false;
    };
    if (r == QLatin1String("R_ARIZALIS")) {
        if (has("AFIS"))
            openDeclaredForm(QStringLiteral("Tfarz_b"),
                             oneRecord(QStringLiteral("AFIS"), deger("AFIS"), {.owner = this}));
    } else if (r == QLatin1String("R_PERS_LISTESI")) {
        if (has("PKODU"))
            openDeclaredForm(QStringLiteral("Tfpers"),
                             oneRecord(QStringLiteral("PKODU"), hucre(QStringLiteral("PKODU")), {.ek = {{QStringLiteral("KartTipi"),
                                      has("CKP") ? hucre(QStringLiteral("CKP")) : QStringLiteral("K")}}}));
    } else if (is({"R_PZR_KARTLIS", "R_PZR_KARTLIS2", "R_CARI_KARTLIS", "R_YSER_SERL", "R_CARI_BAYILIS", "R_PZR_AKTRPR3"})) {
        if (has("KODU"))
            openDeclaredForm(QStringLiteral("Tfcarikart2"),
                             oneRecord(QStringLiteral("KODU"), hucre(QStringLiteral("KODU")),
                                       {.owner = this,
                                        .ek = {{QStringLiteral("kartTipi"),
                                                has("CKP") ? hucre(QStringLiteral("CKP")) : QStringLiteral("K")}}}));
    } else if (r == QLatin1String("R_SIPARIS_RAP")) {
        if (has("SIPHNO")) {
            // The list holds SIPHNO while the form is opened by SIPNO, so the number is looked up
            // in SIPH first.
            const double sipno = u4DegerOkuBag(QStringLiteral("SIPH"), QStringLiteral("SIPNO"),
                                               QStringLiteral("SIPHNO=") + num("SIPHNO"), db())
                                     .toDouble();
            openDeclaredForm(QStringLiteral("Tfsiparis"),
                             {.owner = this, .tur = hucre(QStringLiteral("FISTURU")), .no = sipno});
        }
    } else if (is({"R_TEKLIF_LISTE", "R_TEKLIF_ALISTE", "R_TEKHAR_LISTE", "R_TEKHAR_ALIST"})) {
        if (has("FISNO")) {
            const QString fisno = num("FISNO");
            const QString tur = u4DegerOkuBag(QStringLiteral("TEKLIF"), QStringLiteral("FISTURU"), QStringLiteral("FISNO=") + fisno, db());
            openDeclaredForm(QStringLiteral("Tfteklif"), oneRecord(QStringLiteral("FISNO"), deger("FISNO"), {.owner = this, .tur = tur}));
        }
    } else if (r == QLatin1String("R_KALITE_SIKLIST")) {
        if (has("REFNO")) sikayetAc("REFNO");
    } else if (r == QLatin1String("R_KALITE_SIKESKLIST")) {
        if (has("SKREFNO"))
            sikayetAc("SKREFNO");
    } else if (is({"R_TEKPRJ_OZETLST", "R_TEKPRJ_LISTE"})) {
        if (has("PRJNO"))
            openDeclaredForm(QStringLiteral("Tftekproje"), oneRecord(QStringLiteral("PRJNO"), deger("PRJNO"), {.owner = this}));
    } else if (r == QLatin1String("R_STOK_LISTE")) {
        if (has("STOKKOD")) {
            const QString kod = hucre(QStringLiteral("STOKKOD"));
            // The list need not contain the stock type, so it is read from STOK for the code of
            // the row.
            const QString tip = db().scalar(QStringLiteral("select STOKTIPI from STOK where STOKKOD=:STOKKOD"),
                                            {{QStringLiteral("STOKKOD"), kod}})
                                    .toString();
            openDeclaredForm(QStringLiteral("Tfstok"), oneRecord(QStringLiteral("STOKKOD"), kod, {.ek = {{QStringLiteral("StokTipi"), tip}}}));
        }
    } else if (r == QLatin1String("R_MALZEME_HAREKET_RAP")) {
        if (has("REFNO"))
            openDeclaredForm(QStringLiteral("Tfstokhar"), oneRecord(QStringLiteral("REFNO"), num("REFNO").toLongLong()));
    }
}

// The detail grid has one target, the service card, and so reacts only when ServisKartiAc is set
// and KODU is listed. Without a SISNO column the card is opened with an empty SisNo.
void Tfmrs::GridDetayDblClick()
{
    if (!qSorguDetay || !qSorguDetay->Active() || qSorguDetay->IsEmpty() || !ServisKartiAc) return;
    if (u4cxKolonNo(cxGridDetay->gridDef(), QStringLiteral("KODU")) < 0) return;
    const bool sis = u4cxKolonNo(cxGridDetay->gridDef(), QStringLiteral("SISNO")) >= 0;
    const QString sisNo = sis ? qSorguDetay->FieldByName(QStringLiteral("SISNO")).asString() : QString();
    openDeclaredForm(QStringLiteral("Tfcarikartser"), {.kod = qSorguDetay->FieldByName(QStringLiteral("KODU")).asString(),
                                                       .ek = {{QStringLiteral("SisNo"), sisNo}}});
}

void Tfmrs::tbRaporClick()
{
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("R_RAPOR"), true)) return;
    cxGridYazdir(cxGrid1, windowTitle(), AltBaslik);
}

void Tfmrs::tbExcelClick()
{
    // Two rights are needed, the general one for Excel and then the one of this report's module; a
    // refusal of either ends the command.
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("R_EXCEL"), true)) return;
    cxGridExcelAc(cxGrid1);
}

void Tfmrs::tbTxtClick()
{
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("R_TXT"), true)) return;
    cxGridTxtAc(cxGrid1);
}

void Tfmrs::tbEtiketClick()
{
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("R_RAPOR"), true)) return;
    mrsetiketsorAc(qSorgu.get(), AnaTablo);
}

void Tfmrs::tbMailListClick()
{
    if (AnaTablo != QLatin1String("KART")) return;
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("R_RAPOR"), true)) return;
    // The code column is required even though the whole dataset is handed over, so the user is
    // told to fix the list before anything is exported.
    if (kolon(QStringLiteral("KODU")) < 0) {
        u4Uyari(QStringLiteral("Listede \"KODU\" alanı olmadığı için bu işlem gerçekleştirilemiyor"));
        return;
    }
    if (qSorgu) u4OutlookKisiEkle(*qSorgu);
}

// Calls row once for each record of the list, with qSorgu itself standing on that record so that
// hucre can be used. The callback must not move the dataset. Afterwards the record the user was on
// is current again; with no open list or an empty one the callback is not called.
void Tfmrs::satirlar(const std::function<void()>& row)
{
    if (!qSorgu || !qSorgu->Active() || qSorgu->IsEmpty()) return;
    const int at = qSorgu->RecNo();
    qSorgu->First();
    while (!qSorgu->Eof()) {
        row();
        qSorgu->Next();
    }
    qSorgu->setRecNo(at);
}

// Collects the recipients from the list for the SMS form. For PERS the code and name are PKODU and
// ADSOYAD, for the other tables KODU and FIRMA, and all three columns must be listed.
void Tfmrs::tbSMSClick()
{
    const QString t = AnaTablo;
    const bool pers = t == QLatin1String("PERS");
    if (!pers && t != QLatin1String("KART") && t != QLatin1String("TEKNIKT") && t != QLatin1String("ARZ")) return;
    const QString kod = pers ? QStringLiteral("PKODU") : QStringLiteral("KODU");
    const QString ad = pers ? QStringLiteral("ADSOYAD") : QStringLiteral("FIRMA");
    const QString tel = QStringLiteral("CEPTEL");
    if (kolon(kod) < 0 || kolon(ad) < 0 || kolon(tel) < 0) {
        u4Uyari(QStringLiteral("Listeye \"%1\", \"%2\" veya \"%3\" alanlarını ekleyiniz").arg(kod, ad, tel));
        return;
    }
    QStringList kodlar, adlar, numaralar;
    satirlar([&] {
        // Leaving before the first append keeps the three lists in step: the same index in each
        // belongs to the same recipient.
        if (hucre(tel).trimmed().isEmpty()) return;
        kodlar << hucre(kod);
        adlar << hucre(ad);
        numaralar << hucre(tel);
    });
    openDeclaredForm(QStringLiteral("Tfsendsms"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), kodlar},
                             {QStringLiteral("Adlar"), adlar},
                             {QStringLiteral("Numaralar"), numaralar},
                             {QStringLiteral("KartTip"), pers ? QString() : QStringLiteral("K")}}});
}

void Tfmrs::tbMailClick()
{
    const QString t = AnaTablo;
    const bool pers = t == QLatin1String("PERS");
    if (!pers && t != QLatin1String("KART") && t != QLatin1String("TEKNIKT") && t != QLatin1String("ARZ")) return;
    const QString kod = pers ? QStringLiteral("PKODU") : QStringLiteral("KODU");
    const QString ad = pers ? QStringLiteral("ADSOYAD") : QStringLiteral("FIRMA");
    const QString m1 = pers ? QStringLiteral("EMAIL1") : QStringLiteral("EMAIL"), m2 = QStringLiteral("EMAIL2");
    // The code and at least one of the two address columns are enough; the name is optional here,
    // unlike for SMS.
    if (kolon(kod) < 0 || (kolon(m1) < 0 && kolon(m2) < 0)) {
        u4Uyari(QStringLiteral("Listeye %1,%2,%3 alanlarını ekleyiniz").arg(kod, m1, m2));
        return;
    }
    const bool hasAd = kolon(ad) >= 0;
    QStringList kodlar, adlar, adresler;
    satirlar([&] {
        // A row with both addresses gives two entries with the same code and name, one for each
        // address. Where the name column is missing an empty name is added, so the three lists
        // keep the same length.
        for (const QString& m : {m1, m2}) {
            if (kolon(m) < 0 || hucre(m).trimmed().isEmpty()) continue;
            kodlar << hucre(kod);
            adlar << (hasAd ? hucre(ad) : QString());
            adresler << hucre(m);
        }
    });
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), kodlar},
                             {QStringLiteral("Adlar"), adlar},
                             {QStringLiteral("Adresler"), adresler},
                             {QStringLiteral("KartTipi"), pers ? QString() : QStringLiteral("K")}}});
}

void Tfmrs::tbFaxClick()
{
    const QString t = AnaTablo;
    if (t != QLatin1String("KART") && t != QLatin1String("TEKNIKT") && t != QLatin1String("ARZ")) return;
    for (const char* c : {"KODU", "FIRMA", "FAX", "FAXMANUEL"})
        if (kolon(QLatin1String(c)) < 0) {
            u4Uyari(QStringLiteral("Listeye \"KODU\", \"FIRMA\", \"FAX\" ve \"FAXMANUEL\" alanlarını ekleyiniz"));
            return;
        }
    QStringList kodlar, adlar, numaralar;
    satirlar([&] {
        if (hucre(QStringLiteral("FAX")).trimmed().isEmpty()) return;
        // E in FAXMANUEL leaves the row out even when it has a fax number, which is why that
        // column must be in the list as well.
        if (hucre(QStringLiteral("FAXMANUEL")).trimmed() == QLatin1String("E")) return;
        kodlar << hucre(QStringLiteral("KODU"));
        adlar << hucre(QStringLiteral("FIRMA"));
        numaralar << hucre(QStringLiteral("FAX"));
    });
    openDeclaredForm(QStringLiteral("Tfsendfax"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), kodlar},
                             {QStringLiteral("Adlar"), adlar},
                             {QStringLiteral("Numaralar"), numaralar},
                             {QStringLiteral("KartTip"), QStringLiteral("K")}}});
}

// Describes the list's columns for the cube as five lists in which the same index means the same
// column, so each pass must append to all five or to none. Columns of type R or D and columns
// without a field are skipped.
Tfmrs::KupDizileri Tfmrs::kupDizileri() const
{
    KupDizileri k;
    if (!qSorgu) return k;
    for (const MrsKolon& c : Kolonlar) {
        const Field* f = qSorgu->FindField(c.alan);
        if (!f || f->DataType == u'R' || f->DataType == u'D') continue;
        k.names << f->FieldName;
        k.captions << c.SADI;
        // A numeric column, or one with a summary, becomes a measure and the rest become
        // dimensions. A text column followed by a number gives dsDimension, dsSummary.
        k.roles << (f->isNumeric() || c.ozet() != MrsKolon::Ozet::Yok ? dsSummary : dsDimension);
        // The first column kept goes to the rows whatever its role, the others to the page area.
        k.groups << (k.groups.isEmpty() ? dgRow : dgPage);
        k.functions << (c.ozet() == MrsKolon::Ozet::Sayi ? ftCount : c.ozet() == MrsKolon::Ozet::Ortalama ? ftAverage : ftSum);
    }
    return k;
}

void Tfmrs::tbCubeClick()
{
    if (!u4AltYetkiKontrol(ModulKodu, QStringLiteral("R_KUPRAPOR"), true)) return;
    if (!qSorgu) return;
    // The cube gets a dataset of its own, so working through it does not move the current row of
    // the list or its detail. It is a member and therefore lasts beyond this call.
    qSorguCube = std::make_unique<QueryDataSet>(&db(), SorguSQL);
    qSorguCube->Open();
    // The roles are read from qSorgu, whose types KolonFormatla has corrected, and not from the
    // newly opened cube dataset.
    const KupDizileri k = kupDizileri();
    cubeAnalizAc(qSorguCube.get(), windowTitle(), k.names, k.captions, k.roles, k.groups, k.functions, this);
}

Tfmrs* mrsshwAc(const QString& RaporKodu, const QString& ModulKodu, const QString& EkWhere)
{
    auto* f = openMdiForm<Tfmrs>(nullptr);
    // Comes before MasterShow, which chooses the buttons and builds the criteria page from the
    // settings it finds on the form.
    mrsYapilandir(*f, RaporKodu, ModulKodu, EkWhere);
    f->MasterShow();
    return f;
}

} // namespace vx
