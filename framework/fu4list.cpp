#include "framework/fu4list.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/db/turkish.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

Tfu4list* fu4list = nullptr;

namespace {

QColor colorOf(unsigned c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

// The rows of a list dataset in the columns of a layout; for a sub-system level only the
// rows of one master.
class LookupListModel : public QAbstractTableModel, public DataLink {
public:
    LookupListModel(DataSet& set, const GridSpec& spec, QObject* parent)
        : QAbstractTableModel(parent), m_set(set), m_spec(spec)
    {
        set.addLink(this);
        refresh();
    }

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_spec.columns.size()); }

    // The dataset row shown at a model row.
    int setRow(int row) const { return m_filtered ? m_map.value(row, -1) : row; }

    QVariant value(int row, const QString& fieldName) const
    {
        const Field* f = m_set.FindField(fieldName);
        const int r = setRow(row);
        if (!f || r < 0 || !m_set.Active()) return {};
        return m_set.rowValue(r, *f);
    }

    QString text(int row, int column) const
    {
        const GridColumnSpec& c = m_spec.columns[column];
        const Field* f = m_set.FindField(c.fieldName);
        const int r = setRow(row);
        if (!f || r < 0 || !m_set.Active()) return {};
        const QVariant v = m_set.rowValue(r, *f);
        if (v.isNull()) return {};
        if (f->DataType == u'F') return formatNumber(v.toDouble(), c.totalFormat.isEmpty() ? QStringLiteral(",0.00") : c.totalFormat);
        if (f->DataType == u'D') {
            const QDateTime d = v.toDateTime();
            return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd.MM.yyyy")) : d.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        return v.toString();
    }

    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid()) return {};
        if (role == Qt::DisplayRole) return text(i.row(), i.column());
        if (role == Qt::TextAlignmentRole) {
            const Field* f = m_set.FindField(m_spec.columns[i.column()].fieldName);
            return f && f->isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
        // The search column in the theme's index colour.
        if (role == Qt::BackgroundRole && i.column() == 0) return colorOf(session().TemaRenkleri.LISTEINDEX);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_spec.columns.size())
            return m_spec.columns[section].caption;
        return QAbstractTableModel::headerData(section, o, role);
    }

    // Shows only the rows whose detail values equal the master's (null: every row).
    void showOnly(const QStringList& fields, const QVariantList& values)
    {
        beginResetModel();
        m_filtered = true;
        m_map.clear();
        if (m_set.Active())
            for (int r = 0; r < m_set.RecordCount(); ++r) {
                bool same = !values.isEmpty();
                for (int k = 0; same && k < fields.size(); ++k)
                    same = m_set.rowValue(r, m_set.FieldByName(fields[k])).toString() == values[k].toString();
                if (same) m_map << r;
            }
        m_rows = int(m_map.size());
        endResetModel();
    }

    void refresh()
    {
        beginResetModel();
        m_filtered = false;
        m_rows = m_set.Active() ? m_set.RecordCount() : 0;
        endResetModel();
    }

    void dataEvent(DataSet&, const DataChange& c) override
    {
        switch (c.kind) {
        case DataEvent::Opened:
        case DataEvent::Closed:
        case DataEvent::Reset:
        case DataEvent::FieldsChanged:
            if (!m_filtered) refresh();
            break;
        default: break;
        }
    }

private:
    DataSet& m_set;
    const GridSpec& m_spec;
    int m_rows = 0;
    bool m_filtered = false;
    QList<int> m_map;
};

namespace {

// The incremental search over one view of the dialog.
class ViewSearch : public GridAraVeri {
public:
    ViewSearch(QTableView* view, LookupListModel* model, const GridSpec& spec) : m_view(view), m_model(model), m_spec(spec)
    {
    }
    int recordCount() const override { return m_model->rowCount(); }
    int columnOf(const QString& fieldName) const override { return u4cxBandKolonNo(m_spec, fieldName); }
    int columnCount() const override { return m_model->columnCount(); }
    QString value(int record, int column) const override { return m_model->text(record, column); }
    bool isFocused(int record) const override { return m_view->currentIndex().row() == record; }
    void focus(int record) override
    {
        const QModelIndex i = m_model->index(record, qMax(0, m_view->currentIndex().column()));
        m_view->setCurrentIndex(i);
        m_view->scrollTo(i, QAbstractItemView::PositionAtCenter);
    }

private:
    QTableView* m_view;
    LookupListModel* m_model;
    const GridSpec& m_spec;
};

// The entry toolbar in the theme's gradient.
class GradientToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        runGuarded([this] {
            QPainter p(this);
            u4GradyanBoya(p, this, session().TemaRenkleri.BILGIGIRIS1, session().TemaRenkleri.BILGIGIRIS2);
        });
    }
};

QTableView* makeGrid(QWidget* parent, const QString& name)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setWordWrap(false);
    g->setCornerButtonEnabled(false);
    return g;
}

void applyWidths(QTableView* g, const GridSpec& spec)
{
    for (int c = 0; c < spec.columns.size(); ++c)
        g->setColumnWidth(c, spec.columns[c].width > 0 ? spec.columns[c].width : 100);
}

} // namespace

Tfu4list::Tfu4list(Database& Connection, QWidget* parent) : QDialog(parent), m_db(Connection)
{
    setObjectName(QStringLiteral("fu4list"));
    resize(700, 465);
    setModal(true);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    ToolBar1 = new GradientToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setMovable(false);
    ToolBar1->addSeparator();
    ToolButton3 = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("      Tamam      "));
    ToolButton3->setObjectName(QStringLiteral("ToolButton3"));
    ToolBar1->addSeparator();
    ToolButton4 = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Çıkış"));
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    for (QAction* a : {ToolButton3, ToolButton4})
        if (QWidget* w = ToolBar1->widgetForAction(a)) w->setMinimumSize(78, 44);
    lay->addWidget(ToolBar1);

    TmpGrid = makeGrid(this, QStringLiteral("TmpGrid"));
    TmpGrid->installEventFilter(this);
    lay->addWidget(TmpGrid, 3);
    TmpGridAlt = makeGrid(this, QStringLiteral("TmpGridAlt"));
    TmpGridAlt->installEventFilter(this);
    TmpGridAlt->hide();
    lay->addWidget(TmpGridAlt, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* pl = new QHBoxLayout(Panel2);
    pl->setContentsMargins(8, 6, 8, 6);
    chkFindAll = new QCheckBox(QStringLiteral("&Tüm Alanlarda Ara"), Panel2);
    chkFindAll->setObjectName(QStringLiteral("chkFindAll"));
    QFont bold = chkFindAll->font();
    bold.setBold(true);
    chkFindAll->setFont(bold);
    indfields = new QComboBox(Panel2);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->setMinimumWidth(150);
    aramatext = new QLineEdit(Panel2);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    QPalette pal = aramatext->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    aramatext->setPalette(pal);
    aramatext->installEventFilter(this);
    btnSonrakiniBul = new QPushButton(QStringLiteral("Sonrakini Bul"), Panel2);
    btnSonrakiniBul->setObjectName(QStringLiteral("btnSonrakiniBul"));
    btnSonrakiniBul->setToolTip(QStringLiteral("Sonrakini Bul (F3)"));
    btnSonrakiniBul->setAutoDefault(false);
    indfields2 = new QComboBox(Panel2);
    indfields2->setObjectName(QStringLiteral("indfields2"));
    indfields2->hide();
    pl->addWidget(chkFindAll);
    pl->addWidget(indfields);
    pl->addWidget(aramatext, 1);
    pl->addWidget(btnSonrakiniBul);
    lay->addWidget(Panel2);

    aramaBekleme = new QTimer(this);
    aramaBekleme->setSingleShot(true);
    aramaBekleme->setInterval(400);

    m_qry = std::make_unique<QueryDataSet>(&m_db);

    connect(ToolButton3, &QAction::triggered, this, guarded(this, &Tfu4list::ToolButton3Click));
    connect(ToolButton4, &QAction::triggered, this, guarded(this, &Tfu4list::ToolButton4Click));
    connect(chkFindAll, &QCheckBox::clicked, this, guarded(this, &Tfu4list::chkFindAllClick));
    connect(btnSonrakiniBul, &QPushButton::clicked, this, guarded(this, &Tfu4list::btnSonrakiniBulClick));
    connect(indfields, &QComboBox::activated, this, guarded(this, &Tfu4list::indfieldsSelect));
    connect(aramatext, &QLineEdit::textChanged, this, guarded(this, &Tfu4list::aramatextChange));
    connect(aramaBekleme, &QTimer::timeout, this, guarded(this, &Tfu4list::sunucudaAra));
    connect(TmpGrid, &QTableView::doubleClicked, this, guarded([this] {
        m_altFocused = false;
        ToolButton3Click();
    }));
    connect(TmpGridAlt, &QTableView::doubleClicked, this, guarded([this] {
        m_altFocused = true;
        ToolButton3Click();
    }));
}

Tfu4list::~Tfu4list()
{
    // The models go before the datasets they listen to.
    delete m_altModel;
    delete m_model;
}

void Tfu4list::hazirla(const ListeAcIstegi& Istek)
{
    RKodu = Istek.LayoutCode.trimmed().isEmpty() ? QStringLiteral("L_") + Istek.Table : Istek.LayoutCode;
    QString baslik = Istek.Caption;
    u4cxListeSahaYapBag(nullptr, &m_view, RKodu, baslik, m_sahaListesi, m_db);
    setWindowTitle(baslik);
    if (Istek.Table.toUpper() == QLatin1String("OKOD")) {
        const QString aile = listac::okodBaslik(m_db, Istek.Filter);
        if (!aile.isEmpty()) setWindowTitle(aile);
    }
    XlTable = Istek.Table;
    XlFilter = Istek.SelectText.trimmed().isEmpty() ? listac::yetkiliFiltre(m_db, Istek.Table, Istek.Filter) : Istek.Filter;
    XlOrder = Istek.Order;
    XlKey = Istek.KeyField;
    XlSelect = Istek.SelectText;
    CallerDataSet = Istek.CallerDataSet;

    indfields->clear();
    indfields2->clear();
    for (const GridColumnSpec& c : m_view.columns) {
        indfields->addItem(c.caption);
        indfields2->addItem(c.fieldName);
    }
    indfields->setCurrentIndex(0);
    indfields2->setCurrentIndex(0);

    m_model = new LookupListModel(*m_qry, m_view, nullptr);
    TmpGrid->setModel(m_model);
    indfieldsSelect();

    aramatext->clear();
    if (!Istek.StartText.trimmed().isEmpty()) aramatext->setText(Istek.StartText);

    if (XlTable == QLatin1String("TEKNIKT")) {
        QVariant kodu;
        for (const auto& [name, value] : m_qry->Parameters)
            if (name.compare(QLatin1String("KODU"), Qt::CaseInsensitive) == 0) kodu = value;
        if (listac::tekniktHataliBaglanti(m_db, kodu) > 0) u4Uyari(QString::fromUtf16(listac::kHataliSistemMesaji));
    }
}

void Tfu4list::listeAc(const QString& aramaMetni)
{
    const int i = indfields->currentIndex();
    indfields2->setCurrentIndex(i);
    const QString alan = indfields2->currentText();
    if (!alan.trimmed().isEmpty() && i > 0 && i < m_view.columns.size()) {
        // The search column comes first; the choice lists follow the new order.
        m_view.columns.move(i, 0);
        const QSignalBlocker b1(indfields), b2(indfields2);
        indfields->clear();
        indfields2->clear();
        for (const GridColumnSpec& c : m_view.columns) {
            indfields->addItem(c.caption);
            indfields2->addItem(c.fieldName);
        }
        indfields->setCurrentIndex(0);
        indfields2->setCurrentIndex(0);
    }
    const listac::ListeSorgusu s = listac::listeSorgusu(
        m_db, {XlTable, XlFilter, XlSelect, m_sahaListesi, CallerDataSet}, alan.trimmed(), aramaMetni);
    m_qry->Close();
    m_qry->SQL = s.sql;
    m_qry->Parameters = s.params;
    m_qry->Open();
    m_qry->First();
    m_model->refresh();
    applyWidths(TmpGrid, m_view);
    if (m_model->rowCount() > 0) TmpGrid->setCurrentIndex(m_model->index(0, 0));
    m_altFocused = false;

    if (XlTable == QLatin1String("TEKNIKT")) {
        QString sql = QStringLiteral("select ") + (m_sahaListesi.trimmed().isEmpty() ? QStringLiteral("*") : m_sahaListesi)
                      + QStringLiteral(",USTSISNO from ") + XlTable + QStringLiteral("\nwhere COALESCE(USTSISNO,'')<>''");
        Params p;
        for (const auto& [name, value] : s.params)
            if (name.compare(QLatin1String("KODU"), Qt::CaseInsensitive) == 0) {
                sql += QStringLiteral("\nand KODU=:KODU");
                p.push_back({QStringLiteral("KODU"), value});
            }
        if (!XlOrder.trimmed().isEmpty()) sql += QStringLiteral("\norder by USTSISNO,") + XlOrder;
        if (!m_qAlt) m_qAlt = std::make_unique<QueryDataSet>(&m_db);
        m_qAlt->Close();
        m_qAlt->SQL = sql;
        m_qAlt->Parameters = p;
        m_qAlt->Open();
        if (!m_altModel) {
            m_altModel = new LookupListModel(*m_qAlt, m_view, nullptr);
            TmpGridAlt->setModel(m_altModel);
            connect(TmpGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                guarded([this](const QModelIndex& cur) {
                    m_altModel->showOnly({QStringLiteral("KODU"), QStringLiteral("USTSISNO")},
                        cur.isValid() ? QVariantList{m_model->value(cur.row(), QStringLiteral("KODU")),
                                            m_model->value(cur.row(), QStringLiteral("SISNO"))}
                                      : QVariantList{});
                    applyWidths(TmpGridAlt, m_view);
                }));
        }
        const QModelIndex cur = TmpGrid->currentIndex();
        m_altModel->showOnly({QStringLiteral("KODU"), QStringLiteral("USTSISNO")},
            cur.isValid() ? QVariantList{m_model->value(cur.row(), QStringLiteral("KODU")),
                                m_model->value(cur.row(), QStringLiteral("SISNO"))}
                          : QVariantList{});
        applyWidths(TmpGridAlt, m_view);
        TmpGridAlt->show();
    } else {
        TmpGridAlt->hide();
    }
}

void Tfu4list::indfieldsSelect()
{
    listeAc(QString());
    const QSignalBlocker b(aramatext);
    aramatext->clear();
}

void Tfu4list::sunucudaAra()
{
    aramaBekleme->stop();
    const QString metin = listac::sunucuAramasi(aramatext->text());
    if (metin.isEmpty()) return;
    listeAc(metin);
    const QSignalBlocker b(aramatext);
    aramatext->clear();
}

void Tfu4list::araSonraki(bool next)
{
    const QString text = aramatext->text();
    if (text.startsWith(u'*')) return;
    const bool all = chkFindAll->isChecked();
    const QString alan = indfields2->currentText();
    if (!m_qry->Active() || text.trimmed().isEmpty()) return;
    ViewSearch veri(TmpGrid, m_model, m_view);
    // The list is ordered by the search column: the server counts the rows before the
    // text, so a long list is not read row by row to reach it.
    if (!all && !next && XlSelect.trimmed().isEmpty() && !alan.isEmpty() && veri.columnOf(alan) >= 0) {
        const QString wanted = turkishUpper(text.trimmed());
        const int col = veri.columnOf(alan);
        auto matches = [&](int row) {
            return row >= 0 && row < veri.recordCount() && turkishUpper(veri.value(row, col).trimmed()).startsWith(wanted);
        };
        const int cur = TmpGrid->currentIndex().row();
        if (matches(cur)) return;
        const listac::ListeTanimi t{XlTable, XlFilter, XlSelect, m_sahaListesi, CallerDataSet};
        for (const QString& probe : {text.trimmed(), wanted, text.trimmed().toLower()}) {
            const int at = listac::onceGelenler(m_db, t, alan, probe);
            if (matches(at)) {
                veri.focus(at);
                return;
            }
        }
    }
    u4GridAra(veri, text, alan, all, next);
}

void Tfu4list::aramatextChange()
{
    const QString text = aramatext->text();
    if (text.startsWith(u'*')) {
        if (!listac::sunucuAramasi(text).isEmpty()) aramaBekleme->start();
        else aramaBekleme->stop();
        return;
    }
    aramaBekleme->stop();
    try {
        araSonraki(false);
    } catch (const std::exception&) {
        // A failed search leaves the list where it is.
    }
}

void Tfu4list::btnSonrakiniBulClick()
{
    try {
        araSonraki(true);
    } catch (const std::exception&) {
    }
}

void Tfu4list::chkFindAllClick()
{
    indfields->setEnabled(!chkFindAll->isChecked());
    aramatext->setFocus();
}

void Tfu4list::ToolButton3Click()
{
    accept();
}

void Tfu4list::ToolButton4Click()
{
    reject();
}

QString Tfu4list::sonucOku(const QString& DonusAlanlari) const
{
    const bool alt = m_altFocused && m_altModel && TmpGridAlt->currentIndex().isValid();
    const LookupListModel* model = alt ? m_altModel : m_model;
    const int row = (alt ? TmpGridAlt : TmpGrid)->currentIndex().row();
    if (!model || row < 0) return QString();
    const DataSet& set = alt ? static_cast<const DataSet&>(*m_qAlt) : *m_qry;
    return listac::sonucMetni(DonusAlanlari, [&](const QString& field) {
        if (!set.FindField(field))
            throw DbError(QStringLiteral("Listede %1 alanı yok; seçilen kaydın değeri okunamadı.").arg(field));
        const QVariant v = model->value(row, field);
        return v.isNull() ? QVariant(QString()) : v;
    });
}

bool Tfu4list::listele(const ListeAcIstegi& Istek, Database& Connection, QString& Result)
{
    Tfu4list f(Connection, QApplication::activeWindow());
    fu4list = &f;
    struct Clear {
        ~Clear() { fu4list = nullptr; }
    } clear;
    f.hazirla(Istek);
    if (QScreen* s = f.screen()) f.move(s->availableGeometry().center() - f.rect().center());
    const int r = dialogHost().modal(QStringLiteral("Tfu4list"), [&f] { return f.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    if (r != mrOk) return false;
    Result = f.sonucOku(Istek.ReturnFields.trimmed().isEmpty() ? Istek.KeyField : Istek.ReturnFields);
    return true;
}

bool Tfu4list::aramatextKeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown) return false;
    QTableView* grid = m_altFocused && TmpGridAlt->isVisible() ? TmpGridAlt : TmpGrid;
    grid->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    QApplication::sendEvent(grid, &release);
    QCoreApplication::processEvents();
    aramatext->setFocus();
    aramatext->end(false);
    return true;
}

void Tfu4list::keyPressEvent(QKeyEvent* e)
{
    bool handled = false;
    runGuarded([&] {
        const int key = e->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            handled = true;
            ToolButton3Click();
        } else if (key == Qt::Key_Escape) {
            handled = true;
            ToolButton4Click();
        } else if (key == Qt::Key_F3 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            handled = true;
            btnSonrakiniBulClick();
        }
    });
    if (!handled) QDialog::keyPressEvent(e);
}

bool Tfu4list::eventFilter(QObject* o, QEvent* e)
{
    bool consumed = false;
    runGuarded([&] {
        if (o == aramatext && e->type() == QEvent::KeyPress)
            consumed = aramatextKeyDown(static_cast<QKeyEvent*>(e)->key());
        else if (o == TmpGrid && e->type() == QEvent::FocusIn)
            m_altFocused = false;
        else if (o == TmpGridAlt && e->type() == QEvent::FocusIn)
            m_altFocused = true;
    });
    return consumed || QDialog::eventFilter(o, e);
}

void Tfu4list::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    runGuarded([this] {
        QPalette p = palette();
        p.setColor(QPalette::Window, colorOf(session().TemaRenkleri.LISTEZEMIN));
        setPalette(p);
        setAutoFillBackground(true);
        aramatext->setFocus();
    });
}

} // namespace vx
