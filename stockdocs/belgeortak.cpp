/*
 * Builds and drives what surrounds a trade document's line grid: the floating STOKACIK editor, the
 * side pages, the button strip, the lookups of line columns and the starting values of a new
 * header. The free functions keep no state of their own; they work on the grid, datasets and
 * widgets handed in, so what they share is the line dataset's cursor and its edit state. The
 * floating editor runs as a cycle: the panel is built hidden, tied to the grid's clicks and
 * scrollbars, loaded from the current line when opened, and written back to the current line when
 * closed. The delete lock is the one piece that remembers something between calls, the key it has
 * to release.
 */
#include "stockdocs/belgeortak.h"

#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/dict/tabledef.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4kilit.h"
#include "core/u4genel.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"
#include "stockdocs/satirkurallari.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbrichedit.h"
#include "framework/dokyonet.h"
#include "framework/mastdet2.h"
#include "stockdocs/fathesap.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

// The style draws the cell first, with text and icon cleared, so background, selection and focus
// look like those of the other cells; the picture then goes on top. Text of blanks only counts as
// no description and gets the plain file icon, drawn disabled. The picture is centred by hand: in
// a cell starting at 0 and 40 wide the centre is 19, so the 16 wide icon starts at 11.
void StokAcikHucresi::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    o.text.clear();
    o.icon = QIcon();
    QStyle* st = o.widget ? o.widget->style() : QApplication::style();
    st->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    const bool var = !index.data(Qt::DisplayRole).toString().trimmed().isEmpty();
    const QIcon ikon = st->standardIcon(var ? QStyle::SP_FileDialogContentsView : QStyle::SP_FileIcon);
    const QSize boy(16, 16);
    const QRect r(QPoint(o.rect.center().x() - boy.width() / 2, o.rect.center().y() - boy.height() / 2), boy);
    ikon.paint(p, r, Qt::AlignCenter, var ? QIcon::Normal : QIcon::Disabled);
}

void stokAcikPaneliniAc(DataGrid& grid, DataSet& satirlar, const QModelIndex& hucre, QWidget& panel, QTextEdit& editor,
                        QPushButton& kapat)
{
    if (!satirlar.Active() || satirlar.IsEmpty() || !hucre.isValid()) return;
    // Entering the column posts the line first.
    if (satirlar.State() == DataSetState::Edit || satirlar.State() == DataSetState::Insert) satirlar.Post();
    // RecNo counts from 1 and model rows from 0, so a cell in row 4 belongs to record 5. The
    // cursor has to be on that record before STOKACIK is read below, and closing the panel writes
    // to the current record again.
    if (satirlar.RecNo() != hucre.row() + 1) satirlar.setRecNo(hucre.row() + 1);
    const QRect r = grid.view()->visualRect(hucre);
    // visualRect answers in viewport coordinates while setGeometry wants those of the panel's
    // parent, hence the mapping. mapTo needs that parent to be an ancestor of the viewport.
    const QPoint p = grid.view()->viewport()->mapTo(panel.parentWidget(), r.topLeft());
    // At the cell's corner, moved in far enough to stay inside the lines' box.
    const int x = std::max(0, std::min(p.x(), panel.parentWidget()->width() - 230));
    // A cell at x 450 in a parent 600 wide puts the panel at 370, so that its 230 end at the right
    // edge; a parent narrower than 230 gives 0. A row 20 high makes the panel 120 and the editor
    // 95 high.
    panel.setGeometry(x, p.y(), 230, r.height() + 100);
    editor.setFixedHeight(r.height() + 75);
    kapat.setFixedHeight(20);
    editor.setPlainText(satirlar.FieldByName(QStringLiteral("STOKACIK")).asString());
    // Cleared after loading, so that the flag stands for the user's typing alone;
    // stokAcikPaneliniKapat writes the text back only when it is set.
    editor.document()->setModified(false);
    editor.setReadOnly(!grid.model()->Editable);
    panel.show();
    panel.raise();
    editor.setFocus();
}

void stokAcikPaneliniKapat(DataGrid& grid, DataSet& satirlar, QWidget& panel, QTextEdit& editor)
{
    // Read before hide(), since the panel is not visible afterwards. It makes a second close
    // harmless to the line: nothing is written, posted or focused when the panel was not showing.
    const bool acikti = panel.isVisible();
    panel.hide();
    if (!acikti || !satirlar.Active() || satirlar.IsEmpty()) return;
    if (editor.document()->isModified()) {
        // The text goes into the current record, so the cursor must still be on the line the panel
        // was opened for when this runs.
        duzenlemeyeAl(satirlar);
        satirlar.FieldByName(QStringLiteral("STOKACIK")).setValue(editor.toPlainText());
        editor.document()->setModified(false);
    }
    // Also reached with an unchanged text: a line that was in edit for another reason is posted
    // too.
    if (satirlar.State() == DataSetState::Edit || satirlar.State() == DataSetState::Insert) satirlar.Post();
    grid.view()->setFocus();
}

// The editor and the button come back through the reference parameters and belong to the panel,
// which belongs to `ust`. Nothing is connected here; the caller ties the button to the closing.
QWidget* stokAcikPaneliKur(QWidget& ust, QTextEdit*& editor, QPushButton*& kapat, const char* kapatAdi)
{
    auto* panel = new QWidget(&ust);
    panel->setObjectName(QStringLiteral("pnlStokAcik"));
    auto* l = new QVBoxLayout(panel);
    editor = new QTextEdit(panel);
    editor->setObjectName(QStringLiteral("reStokAcik"));
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    kapat = new QPushButton(QStringLiteral("Kapat"), panel);
    kapat->setObjectName(QLatin1String(kapatAdi));
    l->addWidget(editor, 1);
    l->addWidget(kapat);
    panel->hide();
    return panel;
}

// The page must not have a layout yet, as one is installed on it. The button's row is added to the
// layout before the editor, which is what puts it on top; its click is left to the caller.
void aciklamaSayfasiKur(QWidget& sayfa, DataSource& kaynak, DBRichEdit*& editor, QToolButton*& liste)
{
    auto* l = new QVBoxLayout(&sayfa);
    editor = new DBRichEdit(&sayfa);
    editor->setObjectName(QStringLiteral("FISACIK"));
    editor->setDataSource(&kaynak);
    editor->setDataField(QStringLiteral("FISACIK"));
    liste = new QToolButton(&sayfa);
    liste->setObjectName(QStringLiteral("btnAciklamaListesi"));
    liste->setText(QStringLiteral("..."));
    liste->setToolTip(QStringLiteral("Açıklama Listesi"));
    auto* ust = new QHBoxLayout;
    ust->addStretch(1);
    ust->addWidget(liste);
    l->addLayout(ust);
    l->addWidget(editor, 1);
}

// Works on a copy of the row list and gives it back in the new order. Copying a row shares its
// data instead of duplicating it, so a row's data address stays the same through the sort and
// serves as its identity. Anything that detached a row here would lose the cursor's row and the
// link of the pending changes.
void BelgeSatirlari::sortRows(const QString& fieldName)
{
    MemoryRows* m = memoryRows();
    if (!Active() || !m || State() == DataSetState::Edit || State() == DataSetState::Insert) return;
    const int i = FieldByName(fieldName).index();
    // Without a current row this is null, no row matches it in the loop below, and the cursor ends
    // on the first row.
    const void* current = store().hasRow(m_cur) ? static_cast<const void*>(store().row(m_cur).constData()) : nullptr;
    QList<Row> rows = m->all();
    // Nulls come first. Two values that both read as numbers compare as numbers, so 9 stands
    // before 10; otherwise they compare as text. The sort is stable, so lines with equal values
    // keep their order.
    std::stable_sort(rows.begin(), rows.end(), [i](const Row& a, const Row& b) {
        const QVariant &x = a.value(i), &y = b.value(i);
        if (x.isNull() || y.isNull()) return x.isNull() && !y.isNull();
        bool nx = false, ny = false;
        const double dx = x.toDouble(&nx), dy = y.toDouble(&ny);
        if (nx && ny) return dx < dy;
        return x.toString() < y.toString();
    });
    m->assign(rows);
    int at = 0;
    for (int r = 0; r < store().count(); ++r)
        if (static_cast<const void*>(store().row(r).constData()) == current) at = r;
    // Set before the events go out, so a listener that reads the current record during Reset
    // already finds the right row.
    m_cur = at;
    announce({DataEvent::Reset});
    announce({DataEvent::Scrolled, m_cur});
}

Field& belgeAramaAlani(DataSet& d, const char* ad, const char* baslik, int boy, const char* anahtar, DataSet* kaynak,
                       const char* kaynakAnahtar, const char* sonuc)
{
    // A field that exists already is returned as it stands: the label, size and lookup source of a
    // later call have no effect.
    if (Field* f = d.FindField(QLatin1String(ad))) return *f;
    Field& f = d.addLookupField(QLatin1String(ad), u'V', boy, QLatin1String(anahtar), kaynak,
                                QLatin1String(kaynakAnahtar), QLatin1String(sonuc));
    f.DisplayLabel = QString::fromUtf8(baslik);
    return f;
}

QToolButton* belgeAracDugmesi(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// Needs the form's GroupBox3 to have a layout with DBGrid2 in it. Call it once per form: another
// call would build a second strip and take the grid out of the first.
QBoxLayout* satirDugmeSeridi(Tfmastdet2& form)
{
    QGroupBox* kutu = form.GroupBox3;
    auto* bar = new QWidget(kutu);
    bar->setObjectName(QStringLiteral("pnlSatirDugmeleri"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    // The bar above the grid: the lines' box lays out the strip and the grid side by side.
    auto* lines = new QWidget(kutu);
    lines->setObjectName(QStringLiteral("pnlSatirlar"));
    auto* col = new QVBoxLayout(lines);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The grid leaves the box's layout before it changes parent, and the new wrapper, holding
    // strip and grid, takes its place in the box.
    kutu->layout()->removeWidget(form.DBGrid2);
    form.DBGrid2->setParent(lines);
    col->addWidget(bar);
    col->addWidget(form.DBGrid2, 1);
    kutu->layout()->addWidget(lines);
    return row;
}

void satirStoklariniOku(QueryDataSet& stok, DataSet& satirlar, const QString& sutunlar, QStringList* okunan)
{
    satirStoklariniOku(stok, {&satirlar}, sutunlar, okunan);
}

// Gathers the codes, leaves early if they are the ones read last, and otherwise reopens the query
// with one parameter per code. `sutunlar` goes into the statement as text; only the codes are
// bound.
void satirStoklariniOku(QueryDataSet& stok, std::initializer_list<DataSet*> tablolar, const QString& sutunlar,
                        QStringList* okunan)
{
    // Each code once, bound; rows of the lines are read where they are, the cursor stays.
    QStringList kodlar;
    for (DataSet* t : tablolar) {
        DataSet& satirlar = *t;
        if (!satirlar.Active()) continue;
        const Field& f = satirlar.FieldByName(QStringLiteral("STOKKOD"));
        for (int r = 0, n = satirlar.rowsAtHand(); r < n; ++r) {
            const QString kod = satirlar.rowValue(r, f).toString();
            if (!kod.isEmpty() && !kodlar.contains(kod)) kodlar << kod;
        }
        // The code being typed may not be among the stored rows yet, so the field's own value is
        // added for a line in edit or insert.
        const DataSetState st = satirlar.State();
        if ((st == DataSetState::Edit || st == DataSetState::Insert) && !f.asString().isEmpty()
            && !kodlar.contains(f.asString()))
            kodlar << f.asString();
    }
    // The comparison minds the order: the same codes in another order are read again. It does not
    // look at `sutunlar`, so one `okunan` list belongs to one set of columns. A closed query is
    // read even if the codes match.
    if (okunan) {
        if (stok.Active() && *okunan == kodlar) return;
        *okunan = kodlar;
    }
    // One list of bound codes: the same rows as one "STOKKOD = code" per line joined by "or",
    // planned at once by the server however many lines there are.
    QStringList adlar;
    Params p;
    for (int i = 0; i < kodlar.size(); ++i) {
        adlar << QStringLiteral(":S%1").arg(i);
        p.emplace_back(QStringLiteral("S%1").arg(i), kodlar[i]);
    }
    stok.Close();
    // Codes A and B give "STOKKOD in (:S0,:S1)" with S0 = A and S1 = B. With no codes, "1=2" still
    // opens the query with its columns, so its fields can be used although it has no rows.
    stok.SQL = QStringLiteral("select ") + sutunlar + QStringLiteral(" from STOK where ")
               + (adlar.isEmpty() ? QStringLiteral("1=2") : QStringLiteral("STOKKOD in (") + adlar.join(u',') + u')');
    stok.Parameters = p;
    stok.Open();
}

QString alanMetni(const DataSet& d, const char* alan)
{
    const Field* f = d.Active() ? d.FindField(QLatin1String(alan)) : nullptr;
    return f ? f->asString() : QString();
}

void satirSutununaGit(DataGrid& grid, const DataSet& satirlar, const QString& alan)
{
    const int c = grid.columnOf(alan);
    if (c < 0) return;
    // A grid showing these lines knows its record's row itself; for another dataset RecNo 5 means
    // row 4. A RecNo of 0 would give -1 and is raised to 0, which the rowCount test below then
    // rejects in an empty grid.
    const int row = std::max(0, grid.dataSet() == &satirlar ? grid.recordRow() : satirlar.RecNo() - 1);
    QAbstractItemModel* m = grid.view()->model();
    if (m && row < m->rowCount()) grid.view()->setCurrentIndex(m->index(row, c));
}

SutunGecisi satirSutunGecisi(DataGrid& grid, const QModelIndex& cur, const QModelIndex& prev,
                             const std::function<void(const QString&)>& cikis,
                             const std::function<void(const QString&)>& giris)
{
    // Moving up or down within one column ends here too, so neither callback runs for a mere
    // change of line.
    if (!cur.isValid() || !prev.isValid() || cur.column() == prev.column()) return SutunGecisi::Yok;
    const Field* eski = grid.model()->fieldOf(prev.column());
    const Field* yeni = grid.model()->fieldOf(cur.column());
    // The exit is reported only within one line, because after a change of line the current record
    // is no longer the one the column was left on. From STOKKOD to MIKTAR in the same row, cikis
    // gets STOKKOD and then giris gets MIKTAR; into another row, only giris runs.
    if (eski && cur.row() == prev.row()) cikis(eski->FieldName);
    if (yeni) giris(yeni->FieldName);
    return yeni && yeni->FieldName.compare(QLatin1String("STOKACIK"), Qt::CaseInsensitive) == 0 ? SutunGecisi::Aciklama
                                                                                                : SutunGecisi::Diger;
}

// Only a browsed document is locked here. In any other state the answer is true with an empty key,
// so birak will not release the lock the edit holds. The key is stored now so that releasing does
// not need the document again.
bool SilmeKilidi::al(const DataSet& belge, const QStringList& alanlar)
{
    const bool gozden = belge.State() == DataSetState::Browse;
    if (gozden && !u4KayitKilitle(m_tablo, belge, alanlar)) return false;
    m_anahtar = gozden ? lockKey(belge, alanlar) : QString();
    return true;
}

void SilmeKilidi::birak()
{
    if (!m_anahtar.isEmpty()) releaseRecordLock(m_tablo, m_anahtar);
    // Cleared after the release, so a second call does nothing, while a release that throws leaves
    // the key in place for another try.
    m_anahtar.clear();
}

// Replaces first and strips afterwards: " ..a/b: c. " becomes "a_b_ c", and "..." leaves nothing
// and becomes "belge". A tab is a control character, so it turns into an underscore rather than
// being trimmed.
QString safeBaseName(const QString& name)
{
    QString s;
    for (const QChar c : name) {
        const bool yasak = c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c);
        s += yasak ? u'_' : c;
    }
    s = s.trimmed();
    while (s.startsWith(u'.') || s.startsWith(u' ')) s.remove(0, 1);
    while (s.endsWith(u'.') || s.endsWith(u' ')) s.chop(1);
    return s.isEmpty() ? QStringLiteral("belge") : s;
}

BelgeYanSayfalari belgeYanSayfalari(DataSource& kaynak, DataSet& baslik, QWidget* aciklama, const char* notAdi,
                                    const char* notAlani, QWidget* aktivite, QWidget* dokuman,
                                    const QString& belgeAlanlari, const QString& baslikAlanlari)
{
    // Installs a layout on the page, so each of the three pages must come without one.
    const auto yerlestir = [](QWidget* sayfa, QWidget* w, int kenar) {
        auto* kutu = new QVBoxLayout(sayfa);
        kutu->setContentsMargins(kenar, kenar, kenar, kenar);
        kutu->addWidget(w);
    };
    auto* not1 = new DBRichEdit(aciklama);
    not1->setObjectName(QLatin1String(notAdi));
    not1->setDataSource(&kaynak);
    not1->setDataField(QLatin1String(notAlani));
    yerlestir(aciklama, not1, 2);

    auto* grid = new DataGrid(aktivite);
    grid->setObjectName(QStringLiteral("grdAktivite"));
    yerlestir(aktivite, grid, 0);

    auto* dok = new TDokYonet(dokuman);
    dok->setObjectName(QStringLiteral("DokYonet1"));
    // Kept as a pointer, so the header dataset has to outlive the document panel.
    dok->DokMasterDataSet = &baslik;
    dok->DokBelgeDataSetFields = belgeAlanlari;
    dok->DokMasterDataSetFields = baslikAlanlari;
    yerlestir(dokuman, dok, 0);
    return {grid, dok};
}

void satirAramasiniAc(DataSet& baslik, DataSet& satirlar, const QString& alan)
{
    const SatirArama a = satirAramasi(alan);
    if (a.tablo.isEmpty() || !satirlar.Active()) return;
    QString secilen;
    u4listAc(a.tablo, a.filtre, QString(), a.kod, QString(), QString(), a.baslikParametresi ? &baslik : &satirlar,
             satirlar.FieldByName(alan).asString(), QString(), QString(), secilen);
    // No choice leaves here, before the line is put into edit, so a cancelled lookup does not make
    // the line count as changed.
    if (secilen.isEmpty()) return;
    duzenlemeyeAl(satirlar);
    satirlar.FieldByName(alan).setValue(secilen);
}

// "MIKTAR; RAFKODU;;XYZ" gives MIKTAR and RAFKODU if the STOKHAR dictionary and the lines both
// have them; blanks are trimmed, and the empty part and an unknown XYZ drop out. The names
// returned are in the dictionary's spelling, not the parameter's.
QStringList bosGecilmezSatirSutunlari(Database& db, const QString& parametre, const DataSet& satirlar)
{
    const TableDef def = readTableDef(db, QStringLiteral("STOKHAR"));
    QStringList out;
    for (const QString& ad : u4ParamOku(parametre).split(u';', Qt::SkipEmptyParts)) {
        const FieldDef* f = def.field(ad.trimmed());
        if (f && satirlar.FindField(f->name)) out << f->name;
    }
    return out;
}

// Sets the fields directly without starting an edit, so the header must already be in insert or
// edit.
void yeniBelgeVarsayilanlari(DataSet& baslik, int kdv, Database& db)
{
    const auto yaz = [&baslik](const char* alan, const QVariant& v) { baslik.FieldByName(QLatin1String(alan)).setValue(v); };
    for (const char* a : {"TOPTUTAR", "FISKONTO", "FISKONTO2", "FISKONTO3", "FISKONTO4", "FISKONTO5", "SISKONTO",
                          "KDVFARK", "KDVTOP", "GENTOP", "GENTOPC"})
        yaz(a, 0);
    yaz("FKDV", kdv);
    yaz("DOVKOD", session().DovizKodlari[0]);
    yaz("DEPOKOD", u4ParamOku(QStringLiteral("STK_DEPO")));
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) == QLatin1String("E"))
        yaz("YETKIKODU", u4DegerOkuBag(QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"),
                                       QStringLiteral("KNO=") + db.dialect().quoteLiteral(session().KullaniciKodu), db));
}

// `grid`, `panel` and `izin` are captured by reference and must live as long as the connections,
// which end with `sahip`; the two callbacks are copied.
void stokAcikIzgarayaBagla(QObject* sahip, DataGrid& grid, QWidget& panel, bool& izin,
                           std::function<void(const QModelIndex&)> ac, std::function<void()> kapat)
{
    QObject::connect(grid.view(), &QAbstractItemView::clicked, sahip, guarded([&grid, &izin, ac](const QModelIndex& i) {
                         const Field* f = grid.model()->fieldOf(i.column());
                         if (!f || f->FieldName.compare(QLatin1String("STOKACIK"), Qt::CaseInsensitive) != 0) return;
                         // Set before `ac` runs, so that opening code which asks for the allowance
                         // finds it given.
                         izin = true;
                         ac(i);
                     }));
    // Any scrolling closes the editor: it would stand over another cell.
    const auto kaydirma = guarded([&panel, &izin, kapat] {
        // Scrolling with the panel hidden changes nothing, so the allowance survives it. When the
        // panel is showing, the allowance is cleared before `kapat`, and code reached from there
        // already sees it cleared.
        if (!panel.isVisible()) return;
        izin = false;
        kapat();
    });
    QObject::connect(grid.view()->verticalScrollBar(), &QScrollBar::valueChanged, sahip, kaydirma);
    QObject::connect(grid.view()->horizontalScrollBar(), &QScrollBar::valueChanged, sahip, kaydirma);
    izin = true;
}

} // namespace vx
