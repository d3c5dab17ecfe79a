/*
 * Lists one local-currency balance per account and lets the user keep a collection note and a
 * category on the account card. The form has a query page and a list page; "Liste" runs
 * loadBalanceList into m_rows, which the grid, the note box and the reports all share. Edits stay
 * in m_rows: markChanged flags the row and sets Degisti, and saveBalanceNotes later writes the
 * flagged rows to KART under record locks. The menu and the side buttons act on the current row's
 * account. After construction mastershow() has to run once, as sorcbakiyelstAc does.
 */
#include "accounts/sorcbakiyelst.h"

#include "accounts/carikart2_carihar2.h"
#include "accounts/caritahsilat.h"
#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alandx.h"
#include "core/u4kilit.h"
#include "core/u4log.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "framework/unboundedits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

namespace {

// The mark of an edited row: markChanged writes it into DEGISTI and saveBalanceNotes looks for it,
// so both must use this same value.
const QString kEvet = QStringLiteral("E");

// The dataset field name serves as the column's source as well, so `field` must be one of the
// names loadBalanceList adds.
GridColumnDef column(const QString& caption, const char* field, int width, bool totalled = false)
{
    GridColumnDef c;
    c.caption = caption;
    c.fieldName = QLatin1String(field);
    c.source = c.fieldName;
    c.width = width;
    c.totalled = totalled;
    if (totalled) c.totalFormat = QStringLiteral(",0.00");
    return c;
}

} // namespace

// Pairs each action's name with its default, the call that opens the real form. The menu handlers
// go through these members instead of calling the forms directly.
BalanceListActions::BalanceListActions()
    : carihar2("carikart2_carihar2Ac", [](const QString& Kodu) { carikart2_carihar2Ac(Kodu); }),
      cariTahSor("cari_tah_sorAc", [](const QString& Tip, const QString& Kodu) { cari_tah_sorAc(Tip, Kodu); })
{
}

BalanceListActions& balanceListActions()
{
    // One instance for the whole program, built on the first call. It is returned by reference, so
    // an action replaced here stays replaced for later callers.
    static BalanceListActions a;
    return a;
}

// Fills `rows` with one record per account. The balance conditions go into HAVING because they
// test sums, while the panel's other conditions stay in WHERE. The dataset's earlier fields and
// records are discarded, so unsaved edits in it are lost.
void loadBalanceList(Database& db, const BalanceQuery& in, BalanceListOrder order, DataSet& rows)
{
    BalanceQuery q = in;
    q.minimum = std::fabs(q.minimum);
    // The amounts here are local currency over all movements, so a currency left in the query must
    // not narrow them.
    q.dovkod.clear();
    QueryFilter f = balanceConditions(db, q);
    const QString credit = QStringLiteral("SUM(CASE WHEN A.BA='A' THEN A.TUTARTL ELSE 0 END)");
    const QString debit = QStringLiteral("SUM(CASE WHEN A.BA='B' THEN A.TUTARTL ELSE 0 END)");
    // The parentheses belong to the text: they turn "ABS%1" into a valid call and let "-%3" below
    // negate the whole difference, not just its first term.
    const QString balance = QStringLiteral("(%1-%2)").arg(credit, debit);
    QStringList having;
    Params params = f.params;
    if (q.bakiyesiz == QLatin1String("H")) {
        // One unit of the last decimal; a hair less, so the float noise of the sums keeps 0.01 in.
        const double unit = std::pow(10.0, -session().TutarOndalik);
        // With two decimals the unit is 0.01 and the bound 0.00999, so a balance of 0.01 stays and
        // one of 0.004 is dropped.
        having << QStringLiteral("ABS%1 >= :BIRIM").arg(balance);
        params.emplace_back(QStringLiteral("BIRIM"), unit * 0.999);
    }
    // A minimum of zero adds no condition. Together with the unit test above, the stricter of the
    // two bounds decides.
    if (q.minimum > 0) {
        having << QStringLiteral("ABS%1 >= :MINTUTAR").arg(balance);
        params.emplace_back(QStringLiteral("MINTUTAR"), q.minimum);
    }
    // The balance is credit minus debit, so debit accounts are the negative ones. A zero balance
    // satisfies either side and is removed only by the tests above.
    if (q.side == QLatin1String("B")) having << balance + QStringLiteral(" <= 0");
    else if (q.side == QLatin1String("A")) having << balance + QStringLiteral(" >= 0");
    // The signed balance is split into two columns that are never negative: credits of 100 and
    // debits of 250 give ABAKIYE 0 and BBAKIYE 150. The card columns stand in GROUP BY because
    // they are selected without an aggregate. In debit order the accounts without a debit balance
    // tie at 0, come last and follow by code.
    const QString sql =
        QStringLiteral("SELECT A.KODU,B.FIRMA,B.CEPTEL,B.TELEFON,B.TAHRENK,B.TAHACIKLAMA,' ' as DEGISTI,"
                       "%1 as ATUTARTL,%2 as BTUTARTL,"
                       "CASE WHEN %3>0 THEN %3 ELSE 0 END as ABAKIYE,CASE WHEN -%3>0 THEN -%3 ELSE 0 END as BBAKIYE "
                       "FROM CARIHAR A,KART B WHERE A.KODU=B.KODU%4 "
                       "GROUP BY A.KODU,B.FIRMA,B.TELEFON,B.CEPTEL,B.TAHRENK,B.TAHACIKLAMA%5 %6")
            .arg(credit, debit, balance, f.sql,
                 having.isEmpty() ? QString() : QStringLiteral(" HAVING ") + having.join(QStringLiteral(" AND ")),
                 order == BalanceListOrder::CariKodu ? QStringLiteral("ORDER BY A.KODU")
                                                     : QStringLiteral("ORDER BY BBAKIYE DESC,A.KODU"));

    // The form passes the same dataset on each listing, so the old fields go before they are added
    // again.
    rows.Close();
    rows.clearFields();
    for (const char* t : {"KODU", "FIRMA", "CEPTEL", "TELEFON", "TAHRENK"}) rows.addField(QLatin1String(t), u'V', 100);
    rows.addField(QStringLiteral("TAHACIKLAMA"), u'V', 4000);
    rows.addField(QStringLiteral("DEGISTI"), u'V', 1);
    for (const char* n : {"ATUTARTL", "BTUTARTL", "ABAKIYE", "BBAKIYE"}) rows.addField(QLatin1String(n), u'F');
    rows.Open();
    Query r(db, sql);
    r.bind(params);
    r.exec();
    while (r.next()) {
        // Values are fetched by field name, so the row follows the dataset's field order whatever
        // the order of the SELECT. An amount that is NULL becomes 0.
        DataSet::Row row(rows.fieldCount());
        for (int i = 0; i < rows.fieldCount(); ++i) {
            const QString name = rows.field(i).FieldName;
            const QVariant v = r.value(name);
            // A card without a note or category keeps it empty (NULL) when another row is saved.
            row[i] = rows.field(i).DataType == u'F' ? QVariant(v.toDouble()) : v.isNull() ? QVariant() : QVariant(r.text(name));
        }
        rows.appendRow(row);
    }
    u4AlanFormatlaDx(rows);
    rows.First();
}

// Writes the note and category of the rows marked in DEGISTI to their cards. It works in three
// steps: collect the changes, lock all the cards, then update them in one transaction. It returns
// false, with nothing written, when a card cannot be locked; a database error is passed on to the
// caller after the locks are released.
bool saveBalanceNotes(Database& db, DataSet& rows)
{
    struct Change {
        QString kodu, key;
        QVariant renk, aciklama;
    };
    std::vector<Change> changes;
    const Field& kodu = rows.FieldByName(QStringLiteral("KODU"));
    const Field& degisti = rows.FieldByName(QStringLiteral("DEGISTI"));
    const Field& renk = rows.FieldByName(QStringLiteral("TAHRENK"));
    const Field& aciklama = rows.FieldByName(QStringLiteral("TAHACIKLAMA"));
    for (int i = 0; i < rows.RecordCount(); ++i) {
        // Rows are read by index, so the user's current record does not have to move.
        if (rows.rowValue(i, degisti).toString() != kEvet) continue;
        // Two forms of the code are kept: the stored text for the WHERE clause, and one without
        // trailing spaces as the lock key. "C1  " is locked as "C1" but updated as "C1  ".
        QString key = rows.rowValue(i, kodu).toString();
        const QString k = key;
        while (!key.isEmpty() && key.back().isSpace()) key.chop(1);
        changes.push_back({k, key, rows.rowValue(i, renk), rows.rowValue(i, aciklama)});
    }
    // Nothing to write counts as success, so the caller clears its change flag.
    if (changes.empty()) return true;

    // Every card locked first, as its card form would lock it; a card in use stops the save.
    const Session& s = session();
    QStringList held;
    // Gives back just the locks taken by this call. It is used on all three ways out: refusal,
    // exception and success.
    const auto release = [&] {
        for (const QString& k : std::as_const(held)) releaseRecordLock(QStringLiteral("KART"), k);
        held.clear();
    };
    for (const Change& c : changes) {
        // Codes that differ only in trailing spaces share one key. Asking for it twice could meet
        // the lock this call already holds.
        if (held.contains(c.key)) continue;
        const QString refusal = tryRecordLock(db, QStringLiteral("KART"), c.key, s.KullaniciKodu, s.OturumTarihi);
        if (!refusal.isEmpty()) {
            // The locks go before the message is shown, so other users are not kept waiting while
            // it is open.
            release();
            u4Uyari(refusal);
            return false;
        }
        held << c.key;
    }
    // The transaction lives inside the try block, so it is destroyed before the handler runs. The
    // locks are therefore released only after the transaction has ended.
    try {
        Transaction t(db);
        for (const Change& c : changes) {
            // Called while the card still holds its old values, and on the same connection as the
            // update.
            u4LogKaydetBag(QStringLiteral("KART"), QStringLiteral("KODU=") + db.dialect().quoteLiteral(c.kodu), QString(),
                           QStringLiteral("U"), 0, false, db);
            // The values are bound as variants, so a note or category that was NULL when loaded is
            // written back as NULL and not as an empty text.
            db.exec(QStringLiteral("update KART set TAHACIKLAMA=:TAHACIKLAMA, TAHRENK=:TAHRENK where KODU=:KODU"),
                    {{QStringLiteral("TAHACIKLAMA"), c.aciklama}, {QStringLiteral("TAHRENK"), c.renk},
                     {QStringLiteral("KODU"), c.kodu}});
        }
        t.commit();
    } catch (...) {
        release();
        throw;
    }
    release();
    return true;
}

// Builds both pages up front and connects the handlers, but loads no data; m_rows stays closed
// until the first listing.
Tfsorcbakiyelst::Tfsorcbakiyelst(QWidget* parent)
    : ReportForm("fsorcbakiyelst", QStringLiteral("Cari Bakiye Listesi"), Shape::Flush, parent),
      m_rows(std::make_unique<DataSet>())
{
    setToolBar({ReportButton::liste("btnListe").runs([this] { btnListeClick(); }).into(&btnListe),
                ReportButton::rapor("btnRapor").runs([this] { btnRaporClick(false); }).into(&btnRapor),
                ReportButton::own("btnRapor2", QStringLiteral("Rapor 2"), QStyle::SP_FileIcon, [this] { btnRaporClick(true); })
                    .into(&btnRapor2),
                ReportButton::excel("btnExcel", QStringLiteral("Excel")).withIcon(QStyle::SP_DriveFDIcon).runs([this] {
                    btnExcelClick();
                }).into(&btnExcel),
                ReportButton::own("btnKaydet", QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton, [this] { btnKaydetClick(); })
                    .into(&btnKaydet),
                ReportButton::cikis("btnCikis").afterSeparator().runs([this] { btnCikisClick(); }).into(&btnCikis)});

    Pages = new QStackedWidget(this);
    tsSorgu = new QWidget(Pages);
    tsSorgu->setObjectName(QStringLiteral("Sorgu"));
    Panel = new BalanceQueryPanel(dbDeri().connection(), false, true, tsSorgu);
    auto* sira = new QGridLayout;
    int row = 0;
    ComboBox1 = new QComboBox(tsSorgu);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order of the entries matters: btnListeClick takes index 1 as sorting by account code and
    // anything else as sorting by debit balance.
    ComboBox1->addItems({QStringLiteral("Borç Bakiye"), QStringLiteral("Cari kodu")});
    ComboBox1->setFixedWidth(150);
    addCaptionRow(sira, row, QStringLiteral("Liste Sıralama"), ComboBox1);
    sira->setColumnStretch(2, 1);
    auto* sl = new QVBoxLayout(tsSorgu);
    sl->addWidget(Panel);
    sl->addLayout(sira);
    sl->addStretch(1);

    tsListe = new QWidget(Pages);
    tsListe->setObjectName(QStringLiteral("Liste"));
    aramatext = new QLineEdit(tsListe);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    aramatext->setPlaceholderText(QStringLiteral("Tüm alanlarda ara"));
    aramatext->setMinimumWidth(250);
    btnSonrakiniBul = new QToolButton(tsListe);
    btnSonrakiniBul->setObjectName(QStringLiteral("btnSonrakiniBul"));
    btnSonrakiniBul->setText(QStringLiteral("Sonrakini Bul"));
    btnSonrakiniBul->setToolTip(QStringLiteral("Sonrakini Bul (F3)"));
    lblKayitSayisi = new QLabel(QStringLiteral("Kayıt Sayısı :"), tsListe);
    lblKayitSayisi->setObjectName(QStringLiteral("lblKayitSayisi"));
    auto* ara = new QHBoxLayout;
    ara->addWidget(new QLabel(QStringLiteral("Tüm alanlarda ara"), tsListe));
    ara->addWidget(aramatext);
    ara->addWidget(btnSonrakiniBul);
    ara->addStretch(1);
    ara->addWidget(lblKayitSayisi);

    cxGrid1 = new DataGrid(tsListe);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->groupPanel()->hide();
    // The grid itself takes no input. Changes go through the menu and the note button, which lead
    // to markChanged, so an edited row cannot miss its mark.
    cxGrid1->setEditable(false);
    GridDef shape;
    shape.columns << column(QStringLiteral("Cari Hes.Kodu"), "KODU", 105) << column(QStringLiteral("Firma"), "FIRMA", 200)
                  << column(QStringLiteral("Telefon"), "TELEFON", 110) << column(QStringLiteral("Borç"), "BTUTARTL", 95, true)
                  << column(QStringLiteral("Alacak"), "ATUTARTL", 95, true)
                  << column(QStringLiteral("Bakiye Borç"), "BBAKIYE", 100, true)
                  << column(QStringLiteral("Bakiye Alacak"), "ABAKIYE", 105, true)
                  << column(QStringLiteral("Kategori"), "TAHRENK", 75) << column(QStringLiteral("Açıklama"), "TAHACIKLAMA", 220);
    cxGrid1->setGridDef(shape);
    // The keys are the values the category menu stores in TAHRENK. A new category needs an entry
    // in both places; a value without an entry here has no picture.
    cxGrid1->setColumnImages(QStringLiteral("TAHRENK"), {{QStringLiteral("1"), {85, QStyle::SP_DialogApplyButton}},
                                                          {QStringLiteral("2"), {86, QStyle::SP_MessageBoxCritical}},
                                                          {QStringLiteral("3"), {87, QStyle::SP_MessageBoxInformation}},
                                                          {QStringLiteral("4"), {88, QStyle::SP_MessageBoxQuestion}},
                                                          {QStringLiteral("6"), {90, QStyle::SP_MessageBoxWarning}}});
    // Lets eventFilter see F3 before the grid view handles the key itself.
    cxGrid1->view()->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](QMenu* m, const QString& text, std::function<void()> f) {
        QAction* a = m->addAction(text);
        connect(a, &QAction::triggered, this, guarded(std::move(f)));
        return a;
    };
    item(PopupMenu1, QStringLiteral("Cari Ekstre"), [this] { cariEkstre(); });
    item(PopupMenu1, QStringLiteral("Cari Kart"), [this] { cariKart(); });
    item(PopupMenu1, QStringLiteral("Cari Hareketler"), [this] { cariHareketler(); });
    item(PopupMenu1, QStringLiteral("Ayrıntılı Tahsilat Listesi"), [this] { ayrintiliListe(QStringLiteral("T")); });
    item(PopupMenu1, QStringLiteral("Ayrıntılı Ödeme Listesi"), [this] { ayrintiliListe(QStringLiteral("O")); });
    PopupMenu1->addSeparator();
    item(PopupMenu1, QStringLiteral("Tahsilat Görüşme Notu"), [this] { notGir(); });
    mnuKategori = PopupMenu1->addMenu(QStringLiteral("Kategori"));
    mnuKategori->setObjectName(QStringLiteral("mnuKategori"));
    // Menu text and stored value. The last entry removes a category by storing a single space,
    // which matches none of the grid's pictures.
    const std::pair<const char*, const char*> kategoriler[] = {
        {"Yeşil", "1"}, {"Kırmızı", "2"}, {"Mavi", "3"}, {"Gri", "4"}, {"Sarı", "6"}, {"", " "}};
    for (const auto& [text, value] : kategoriler) {
        // Copied into the lambda by value, because the handler runs long after this loop has
        // ended.
        const QString v = QLatin1String(value);
        item(mnuKategori, QString::fromUtf8(text), [this, v] { setKategori(v); });
    }
    cxGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the view's viewport, so it is mapped from there
    // and not from the form.
    connect(cxGrid1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(cxGrid1->view()->viewport()->mapToGlobal(p)); });

    btnEkstre = new QToolButton(tsListe);
    btnEkstre->setObjectName(QStringLiteral("btnEkstre"));
    btnEkstre->setText(QStringLiteral("Cari Ekstre"));
    btnNot = new QToolButton(tsListe);
    btnNot->setObjectName(QStringLiteral("btnNot"));
    btnNot->setText(QStringLiteral("Tahsilat Görüşme Notu"));
    auto* side = new QVBoxLayout;
    for (QToolButton* b : {btnEkstre, btnNot}) {
        b->setMinimumWidth(150);
        side->addWidget(b);
    }
    side->addStretch(1);

    auto* notKutusu = new QGroupBox(QStringLiteral("Tahsilat Görüşme Notu"), tsListe);
    memNot = new QPlainTextEdit(notKutusu);
    memNot->setObjectName(QStringLiteral("memNot"));
    memNot->setReadOnly(true);
    memNot->setMaximumHeight(70);
    auto* nl = new QVBoxLayout(notKutusu);
    nl->addWidget(memNot);

    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(cxGrid1, 1);
    gridRow->addLayout(side);
    auto* ll = new QVBoxLayout(tsListe);
    ll->addLayout(ara);
    ll->addLayout(gridRow, 1);
    ll->addWidget(notKutusu);
    Pages->addWidget(tsSorgu);
    Pages->addWidget(tsListe);

    body()->addWidget(Pages, 1);
    resize(1000, 620);

    connect(btnEkstre, &QToolButton::clicked, this, guarded([this] { cariEkstre(); }));
    connect(btnNot, &QToolButton::clicked, this, guarded([this] { notGir(); }));
    connect(btnSonrakiniBul, &QToolButton::clicked, this, guarded([this] { araClick(true); }));
    // Typing searches with `next` false; the button and F3 pass true to go on to the next match.
    connect(aramatext, &QLineEdit::textChanged, this, guarded([this] { araClick(false); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cariEkstre(); }));
    // Keeps the note box in step with the grid. The check is needed because the signal can also
    // come while the dataset is closed or empty, when there is no record to read.
    connect(cxGrid1, &DataGrid::currentRecordChanged, this, [this](int) {
        memNot->setPlainText(m_rows->Active() && !m_rows->IsEmpty() ? m_rows->FieldByName(QStringLiteral("TAHACIKLAMA")).asString()
                                                                    : QString());
    });
}

Tfsorcbakiyelst::~Tfsorcbakiyelst()
{
    // m_rows is a member and goes before the child widgets, which the base class deletes. Without
    // this the grid would still point at a destroyed dataset.
    cxGrid1->setDataSet(nullptr);
}

// Prepares the form after construction: starts on the query page and fills the panel's fields.
void Tfsorcbakiyelst::mastershow()
{
    setListColour(*this);
    showPage(false);
    Panel->fillFields();
    u4FormDiziEkle(metaObject());
}

// Switches the page together with the buttons that belong to it. Report, Excel and save need a
// loaded list, so they work on the list page only, and the exit button reads "Geri" there because
// it leads back to the query.
void Tfsorcbakiyelst::showPage(bool list)
{
    Pages->setCurrentWidget(list ? tsListe : tsSorgu);
    btnCikis->setText(list ? QStringLiteral("Geri") : QStringLiteral("Çıkış"));
    for (QToolButton* b : {btnRapor, btnRapor2, btnExcel, btnKaydet}) b->setEnabled(list);
    btnListe->setEnabled(!list);
}

void Tfsorcbakiyelst::btnListeClick()
{
    // Ignored on the list page, where loading again would throw away edits that are not saved yet.
    if (Pages->currentWidget() != tsSorgu) return;
    Panel->aCalcEdit1->setValue(std::fabs(Panel->aCalcEdit1->value()));
    showPage(true);
    // The grid is detached first, because the load closes the dataset and rebuilds its fields.
    cxGrid1->setDataSet(nullptr);
    loadBalanceList(dbDeri().connection(), Panel->query(),
                    ComboBox1->currentIndex() == 1 ? BalanceListOrder::CariKodu : BalanceListOrder::BorcBakiye, *m_rows);
    // Freshly loaded rows carry no marks, so the form starts without pending changes.
    Degisti = false;
    cxGrid1->setDataSet(m_rows.get());
    m_rows->First();
    // Set directly, so that the first record's note shows, and an empty result clears the box,
    // without waiting for a grid signal.
    memNot->setPlainText(m_rows->IsEmpty() ? QString() : m_rows->FieldByName(QStringLiteral("TAHACIKLAMA")).asString());
    lblKayitSayisi->setText(QStringLiteral("Kayıt Sayısı : %1").arg(m_rows->RecordCount()));
    cxGrid1->setFocus();
}

// Leaves in two steps: from the list back to the query, and from the query out of the form. Any
// answer other than yes to the question about unsaved changes keeps everything as it is.
void Tfsorcbakiyelst::btnCikisClick()
{
    if (Degisti && u4Mesaj(QStringLiteral("Kaydetmeden çıkmak istiyormusunuz"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    if (Pages->currentWidget() == tsSorgu) {
        closeForm(*this);
        return;
    }
    Degisti = false;
    // Detach before closing, so that the grid does not read a closed dataset.
    cxGrid1->setDataSet(nullptr);
    m_rows->Close();
    memNot->clear();
    showPage(false);
}

void Tfsorcbakiyelst::btnKaydetClick()
{
    if (!m_rows->Active()) return;
    // When a lock is refused the flag stays set, so leaving the list still asks about the unsaved
    // changes.
    if (saveBalanceNotes(dbDeri().connection(), *m_rows)) Degisti = false;
}

void Tfsorcbakiyelst::btnRaporClick(bool second)
{
    if (!m_rows->Active()) return;
    RaporYazdirIstegi q;
    q.RaporAdi = QStringLiteral("Cari Bakiye Listesi");
    q.DizaynKodu = QString::fromLatin1(second ? kCariBakiye3Dizayn : kCariBakiye2Dizayn);
    q.Veriler = {{QStringLiteral("frxDB1"), m_rows.get()}};
    q.Owner = this;
    // The report works on the same dataset as the grid and may move its current record, so the
    // user's row is restored afterwards.
    const DataSet::Bookmark b = m_rows->GetBookmark();
    raporYazdirSeam()(q);
    m_rows->GotoBookmark(b);
}

void Tfsorcbakiyelst::btnExcelClick()
{
    // Without the YTK_EXCEL right the export ends here.
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().cxGridExcelAc(cxGrid1);
}

QString Tfsorcbakiyelst::currentKodu() const
{
    // An empty code means there is no current row. The handlers that open other forms test for a
    // blank code and then do nothing.
    if (!m_rows->Active() || m_rows->IsEmpty()) return {};
    return m_rows->FieldByName(QStringLiteral("KODU")).asString();
}

// Changes one field of the current row in memory and marks the row in the same Edit and Post.
// Nothing reaches the database until btnKaydetClick; setting Degisti makes btnCikisClick ask
// before the change is dropped.
void Tfsorcbakiyelst::markChanged(const char* field, const QString& value)
{
    if (!m_rows->Active() || m_rows->IsEmpty()) return;
    m_rows->Edit();
    m_rows->FieldByName(QLatin1String(field)).setValue(value);
    m_rows->FieldByName(QStringLiteral("DEGISTI")).setValue(kEvet);
    m_rows->Post();
    Degisti = true;
}

void Tfsorcbakiyelst::setKategori(const QString& value)
{
    markChanged("TAHRENK", value);
}

void Tfsorcbakiyelst::notGir()
{
    if (!m_rows->Active() || m_rows->IsEmpty()) return;
    QString value = m_rows->FieldByName(QStringLiteral("TAHACIKLAMA")).asString();
    QString result;
    u4InputBox(QStringLiteral("Açıklama"), QStringLiteral("Tah.Açıklama"), value, true, false, result);
    // `value` goes in as the present note and is compared with it again afterwards. The row stays
    // unmarked only when the text is the same and `result` is empty, so such a call causes no
    // needless save.
    if (value == m_rows->FieldByName(QStringLiteral("TAHACIKLAMA")).asString() && result.isEmpty()) return;
    markChanged("TAHACIKLAMA", value);
    memNot->setPlainText(value);
}

void Tfsorcbakiyelst::cariEkstre()
{
    const QString kodu = currentKodu();
    if (kodu.trimmed().isEmpty()) return;
    // Opened through the registry by class name, so registerAccountsForms must have declared the
    // form.
    openDeclaredForm(QStringLiteral("Tfsorcekstre"), {.kod = kodu});
}

void Tfsorcbakiyelst::cariKart()
{
    const QString kodu = currentKodu();
    if (kodu.trimmed().isEmpty()) return;
    // Opens the card on the one record whose KODU is the current row's code, with this form as its
    // owner.
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), kodu,
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void Tfsorcbakiyelst::cariHareketler()
{
    const QString kodu = currentKodu();
    if (kodu.trimmed().isEmpty()) return;
    balanceListActions().carihar2(kodu);
}

void Tfsorcbakiyelst::ayrintiliListe(const QString& Tip)
{
    const QString kodu = currentKodu();
    if (kodu.trimmed().isEmpty()) return;
    // `Tip` is "T" for collections or "O" for payments, the same values the menu codes of that
    // form pass.
    balanceListActions().cariTahSor(Tip, kodu);
}

void Tfsorcbakiyelst::araClick(bool next)
{
    // An empty search text or a closed list is left alone, since typing also fires this on the
    // query page's empty dataset.
    if (!aramatext->text().isEmpty() && m_rows->Active())
        u4GridAra(*cxGrid1, aramatext->text(), QString(), true, next);
}

void Tfsorcbakiyelst::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        // Reached when the focus is outside the grid view; eventFilter deals with F3 inside it.
        guarded([this] { araClick(true); })();
        return;
    }
    const bool query = Pages->currentWidget() == tsSorgu;
    // The list action is handed over on the query page only; on the list page an empty function
    // takes its place, so a key cannot start a new listing.
    if (!formKey(e, query ? std::function<void()>([this] { btnListeClick(); }) : std::function<void()>(),
                 [this] { btnCikisClick(); }))
        QWidget::keyPressEvent(e);
}

bool Tfsorcbakiyelst::eventFilter(QObject* o, QEvent* e)
{
    if (o == cxGrid1->view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
            guarded([this] { araClick(true); })();
            // Reports the key as handled, so it does not travel on to keyPressEvent and search a
            // second time.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Entry point used by the menu registration. The form is created as an MDI child first, then
// prepared by mastershow.
void sorcbakiyelstAc()
{
    auto* f = openMdiForm<Tfsorcbakiyelst>(nullptr);
    f->mastershow();
}

} // namespace vx
