/*
 * Lets the user give quantities to stock cards in a modal list and hands the cards with their
 * quantities back to the calling document. Goster runs FormShow, which builds the list over STOK
 * from the caller's layout, then runs the dialog. The list itself is never written: each quantity
 * goes into the in-memory set miktarlar, keyed by stock code, and the list shows it through a
 * lookup column. A key press passes from eventFilter to miktarDuzenle, whose editor writes by
 * MiktarYaz. Secilenler then reads the cards of the entered codes back from STOK and joins the
 * quantities to them.
 */
#include "orders/teklifstoksecim.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/listpage.h"
#include "orders/siparis.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTreeView>
#include <QVBoxLayout>

namespace vx {

// Set only while Goster is running its dialog and null otherwise, so code that reads it must allow
// for null.
TfTeklifStokSecim* fTeklifStokSecim = nullptr;

namespace {

// The numbers of the pickers open now: each picker's set has a name of its own.
QSet<int>& acikNumaralar()
{
    static QSet<int> s;
    return s;
}

// Reads a typed quantity in either notation. With a comma present the dots are thousands marks, so
// "1.250,5" becomes 1250.5; without one a dot is the decimal point, so "1.25" stays 1.25. Empty or
// unreadable text sets ok to false, and the caller must check it before using the result.
double miktarOku(const QString& metin, bool* ok)
{
    QString t = metin.trimmed();
    if (t.contains(u',')) t = t.remove(u'.').replace(u',', u'.');
    return t.toDouble(ok);
}

} // namespace

TfTeklifStokSecim::TfTeklifStokSecim(QWidget* parent) : QDialog(parent), stok(nullptr)
{
    setObjectName(QStringLiteral("fTeklifStokSecim"));
    setWindowTitle(QStringLiteral("Ürün Seçim Ekranı"));
    setListColour(*this);
    resize(900, 600);

    // The order of these two fields matters: Miktar and Secilenler read them by position, the code
    // as column 0 and the quantity as column 1.
    miktarlar.addField(QStringLiteral("TSTOKKOD"), u'V', 30);
    miktarlar.addField(QStringLiteral("TMIKTAR"), u'F');
    miktarlar.Open();

    auto* arac = new QWidget(this);
    arac->setObjectName(QStringLiteral("ToolBar1"));
    paintGradientUnder(*arac);
    auto* aracKutu = new QHBoxLayout(arac);
    aracKutu->setContentsMargins(2, 2, 2, 2);
    const auto dugme = [&](QPushButton*& b, const char* ad, const char* yazi) {
        b = new QPushButton(QString::fromUtf8(yazi), arac);
        b->setObjectName(QLatin1String(ad));
        aracKutu->addWidget(b);
    };
    dugme(btnAktar, "btnAktar", "Aktar");
    dugme(btnGruplariAc, "btnGruplariAc", "Grupları Aç");
    dugme(btnGruplariKapat, "btnGruplariKapat", " Grupları Kapat ");
    dugme(btnListeDizayni, "btnListeDizayni", "Liste Dizaynı");
    dugme(btnCikis, "btnCikis", "Çıkış");
    aracKutu->addSpacing(12);
    aracKutu->addWidget(new QLabel(QStringLiteral("Stok Kod ara"), arac));
    edtAra = new QLineEdit(arac);
    edtAra->setObjectName(QStringLiteral("edtAra"));
    aracKutu->addWidget(edtAra);
    aracKutu->addStretch(1);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    lblKayitSayisi = new QLabel(this);
    lblKayitSayisi->setObjectName(QStringLiteral("lblKayitSayisi"));

    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(2, 2, 2, 2);
    ana->addWidget(arac);
    ana->addWidget(cxGrid1, 1);
    ana->addWidget(lblKayitSayisi);

    auto* stokBilgi = new QAction(QStringLiteral("Stok Bilgi"), this);
    stokBilgi->setObjectName(QStringLiteral("StokBilgi1"));
    stokBilgi->setShortcut(QKeySequence(Qt::Key_F8));
    // With this context F8 works wherever the focus is inside the dialog, the search box and the
    // open quantity editor included.
    stokBilgi->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(stokBilgi);
    connect(stokBilgi, &QAction::triggered, this, guarded([this] { StokBilgi1Click(); }));
    // The flat and the grouped view are separate widgets, so the menu and the key filter have to
    // be put on both for the list to behave alike in either form.
    for (QWidget* v : {static_cast<QWidget*>(cxGrid1->view()), static_cast<QWidget*>(cxGrid1->groupView())}) {
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this, [v, stokBilgi](const QPoint& p) {
            QMenu m;
            m.addAction(stokBilgi);
            m.exec(v->mapToGlobal(p));
        });
        v->installEventFilter(this);
    }

    connect(btnAktar, &QPushButton::clicked, this, guarded([this] {
                // Finishes an editor that is still open, so that its text reaches miktarlar before
                // the dialog closes. If the editor has already finished, m_duzenleyici is null and
                // nothing is written twice.
                if (m_duzenleyici) m_duzenleyici->editingFinished();
                accept();
            }));
    connect(btnCikis, &QPushButton::clicked, this, guarded([this] {
                // Leaving by this button drops the entered quantities first, so Secilenler gives
                // an empty list afterwards.
                TmpDelete(CalismaTablosu);
                reject();
            }));
    connect(btnGruplariAc, &QPushButton::clicked, this, guarded([this] { GruplariAc(true); }));
    connect(btnGruplariKapat, &QPushButton::clicked, this, guarded([this] { GruplariAc(false); }));
    connect(btnListeDizayni, &QPushButton::clicked, this, guarded([this] { btnListeDizayniClick(); }));
    connect(edtAra, &QLineEdit::textEdited, this, guarded([this](const QString& t) { edtAraChange(t); }));
}

TfTeklifStokSecim::~TfTeklifStokSecim()
{
    // The grid is a child widget and is destroyed only after this class's members, stok among
    // them. Detaching it here keeps it from holding a dataset that is already gone.
    cxGrid1->setDataSet(nullptr);
    // Gives the number back, so that the next picker to open can take it.
    if (m_no > 0) acikNumaralar().remove(m_no);
}

// Prepares the list before the dialog is run, and can be run again on the same object: the fields
// are then kept, the quantities are cleared and the number stays. The order counts: the fields
// must exist before the sort columns are chosen, and the rows must be open before they are grouped
// and counted.
void TfTeklifStokSecim::FormShow()
{
    Database& db = dbDeri().connection();
    stok.Connection = &db;
    // The caller's layout.
    if (ListeKodu.isEmpty())
        ListeKodu = qobject_cast<Tfsiparis*>(BelgeFormu) ? QStringLiteral("L_STOKSIPARIS") : QStringLiteral("L_STOKTEKLIF");
    GridDef shape;
    QString baslik;
    u4cxListeSahaYapBag(&shape, nullptr, ListeKodu, baslik, ListeAlanlari, db);

    // The quantity is the picker's own column; the others are the card's.
    QStringList sahalar;
    // TMIKTAR is left out of the select because STOK does not supply it; it joins the set further
    // down as a lookup. STOKKOD is put in when the layout lacks it, since the lookup, the sort and
    // the quantity editor all depend on it.
    for (const QString& s : listpage::selectItems(ListeAlanlari)) {
        const QString ad = listpage::itemName(s).toUpper();
        if (ad == QLatin1String("TMIKTAR")) continue;
        sahalar << s.trimmed();
    }
    if (sahalar.isEmpty()) sahalar << QStringLiteral("*");
    else if (!sahalar.contains(QStringLiteral("STOKKOD"), Qt::CaseInsensitive)) sahalar.prepend(QStringLiteral("STOKKOD"));
    const QString secim = sahalar.join(u',');
    bool miktarSutunu = false;
    // The quantity is not the server's: no sum of it can come from the list's statement.
    for (GridColumnDef& c : shape.columns)
        if (c.fieldName.compare(QLatin1String("TMIKTAR"), Qt::CaseInsensitive) == 0) {
            miktarSutunu = true;
            c.totalled = false;
        }
    // A layout without a quantity column still gets one, placed first, as the user would otherwise
    // not see what was entered.
    if (!miktarSutunu) {
        GridColumnDef c;
        c.caption = QStringLiteral("Miktar");
        c.fieldName = QStringLiteral("TMIKTAR");
        c.typeCode = QStringLiteral("F");
        c.width = 70;
        shape.columns.prepend(c);
    }

    // The list, the quantity a lookup into the picker's own set.
    if (stok.Active()) stok.Close();
    // The fields are defined once, from a statement that returns no rows but does describe its
    // columns. They must be there before the lookup is added, which finds a row's TMIKTAR by
    // matching its STOKKOD to TSTOKKOD in miktarlar.
    if (stok.fieldCount() == 0) {
        Query q(db, QStringLiteral("select ") + secim + QStringLiteral(" from STOK where 1=2"));
        q.exec();
        defineFieldsFromQuery(stok, q);
        stok.addLookupField(QStringLiteral("TMIKTAR"), u'F', 0, QStringLiteral("STOKKOD"), &miktarlar,
                            QStringLiteral("TSTOKKOD"), QStringLiteral("TMIKTAR"))
            .DisplayLabel = QStringLiteral("Miktar");
    }
    // Sorts by the grouping columns the select really has, then by code. With SGRUP1 and OK2 but
    // no OK1 in the layout the order is SGRUP1,OK2,STOKKOD. A column that is not a field of the
    // set is left out.
    QStringList sira;
    for (const char* a : {"SGRUP1", "OK1", "OK2"})
        if (stok.FindField(QLatin1String(a))) sira << QLatin1String(a);
    sira << QStringLiteral("STOKKOD");
    stok.SQL = QStringLiteral("select ") + secim + QStringLiteral(" from STOK order by ") + sira.join(u',');
    // Rows are never added here.
    stok.BeforeInsert = [](DataSet&) { Abort(); };

    cxGrid1->setGridDef(shape);
    cxGrid1->setDataSet(&stok);
    // The grid's own editing stays off; quantities are entered only through the editor that
    // miktarDuzenle lays over the cell.
    cxGrid1->setEditable(false);

    move(x(), 10);

    // Work set: a left-over set under the old name goes first; then a name no open picker has.
    TmpDelete(CalismaTablosu);
    if (m_no == 0) {
        // Takes the lowest free number: with 1 and 3 in use this picker becomes 2 and its set
        // TMPTSSEC2. A picker shown again keeps the number it has.
        m_no = 1;
        while (acikNumaralar().contains(m_no)) ++m_no;
        acikNumaralar().insert(m_no);
    }
    CalismaTablosu = QStringLiteral("TMPTSSEC") + QString::number(m_no);
    stok.Open();
    // The grouping levels, those of the three the list shows; the groups start closed.
    QStringList seviyeler;
    for (const char* a : {"SGRUP1", "OK1", "OK2"})
        if (stok.FindField(QLatin1String(a)) && cxGrid1->columnOf(QLatin1String(a)) >= 0) seviyeler << QLatin1String(a);
    if (!seviyeler.isEmpty()) {
        cxGrid1->groupBy(seviyeler);
        GruplariAc(false);
    }
    // The count: known from the list, else the sum of the groups' counts, else counted.
    qint64 n = stok.knownRecordCount();
    if (n < 0 && !cxGrid1->groupField().isEmpty()) {
        n = 0;
        for (const GroupModel::Group& g : cxGrid1->groupModel()->groups()) {
            if (g.count < 0) {
                // One group with an unknown count makes the partial sum useless, so the sum is
                // given up and RecordCount is asked instead. Counts of 12, 30 and 8 give 50; if
                // one of them is negative, n ends as -1.
                n = -1;
                break;
            }
            n += g.count;
        }
    }
    lblKayitSayisi->setText(QStringLiteral("Kayıt Sayısı : ") + QString::number(n >= 0 ? n : stok.RecordCount()));
}

// Shows the picker modally and returns the dialog's result, accepted by Aktar and rejected by
// Çıkış. After acceptance the caller can still read Secilenler, as the quantities live in this
// object and not in the window.
int TfTeklifStokSecim::Goster()
{
    FormShow();
    // Clears the global pointer however the function is left, by return or by exception.
    struct Birak {
        ~Birak() { fTeklifStokSecim = nullptr; }
    } birak;
    fTeklifStokSecim = this;
    return dialogHost().modal(QStringLiteral("TfTeklifStokSecim"), [this] { return exec(); });
}

// Empties the quantities, but only when the name given is this picker's own current one. An empty
// name does nothing, which is the case on the first show, before a name has been assigned.
void TfTeklifStokSecim::TmpDelete(const QString& Tablo)
{
    if (Tablo.isEmpty() || Tablo != CalismaTablosu) return;
    // Holds the set's events back until the function returns, so the clearing raises none; the
    // view is therefore repainted by hand.
    auto sessiz = miktarlar.suspendEvents();
    miktarlar.clearRows();
    cxGrid1->view()->viewport()->update();
}

// Gives the quantity entered for a code, 0 when there is none. Locate moves the cursor of
// miktarlar, hence the cast in a const method, so do not call this between an Edit or Append on
// that set and its Post. RecNo counts from 1 and rowValue from 0: record 3 is read as row 2.
double TfTeklifStokSecim::Miktar(const QString& StokKod) const
{
    const int r = const_cast<DataSet&>(miktarlar).Locate(QStringLiteral("TSTOKKOD"), StokKod)
                      ? miktarlar.RecNo() - 1
                      : -1;
    return r < 0 ? 0 : miktarlar.rowValue(r, 1).toDouble();
}

// Keeps one row per code: a known code is edited, a new one appended, so entering 5 and then 8
// leaves a single row with 8. A zero is stored like any other value and its row stays. A blank
// code is ignored.
void TfTeklifStokSecim::MiktarYaz(const QString& StokKod, double Miktar)
{
    if (StokKod.trimmed().isEmpty()) return;
    DataSet& m = miktarlar;
    if (m.Locate(QStringLiteral("TSTOKKOD"), StokKod)) m.Edit();
    else {
        m.Append();
        m.FieldByName(QStringLiteral("TSTOKKOD")).setValue(StokKod);
    }
    m.FieldByName(QStringLiteral("TMIKTAR")).setValue(Miktar);
    m.Post();
    // The row shows its new quantity where it is; the list is not read again.
    cxGrid1->view()->viewport()->update();
    cxGrid1->groupView()->viewport()->update();
}

// Joins the entered quantities to their cards and returns them sorted by group and code. A code
// that STOK no longer has is missing from the result. With nothing entered no statement is sent
// and the list is empty.
QList<SecilenStok> TfTeklifStokSecim::Secilenler() const
{
    QList<SecilenStok> out;
    QHash<QString, double> miktar;
    QStringList kodlar;
    for (int r = 0; r < miktarlar.RecordCount(); ++r) {
        const QString kod = miktarlar.rowValue(r, 0).toString();
        miktar.insert(kod, miktarlar.rowValue(r, 1).toDouble());
        kodlar << kod;
    }
    Database& db = dbDeri().connection();
    // The cards in runs of bound codes.
    for (int i = 0; i < kodlar.size(); i += 200) {
        QStringList isaret;
        Params p;
        // Each run takes at most 200 codes, which bounds the parameters of one statement. 450
        // codes make three runs, 0 to 199, 200 to 399 and 400 to 449, with the parameters named
        // after the overall index, K400 to K449 in the last.
        for (int k = i; k < std::min<int>(kodlar.size(), i + 200); ++k) {
            isaret << QStringLiteral(":K%1").arg(k);
            p.emplace_back(QStringLiteral("K%1").arg(k), kodlar[k]);
        }
        Query q(db, QStringLiteral("select STOKKOD,BIRIM,SGRUP1,OK1,OK2,CINSI from STOK where STOKKOD in (")
                        + isaret.join(u',') + u')');
        q.bind(p);
        q.exec();
        while (q.next()) {
            SecilenStok s{q.text(QStringLiteral("STOKKOD")), q.text(QStringLiteral("BIRIM")),
                          q.text(QStringLiteral("SGRUP1")),  q.text(QStringLiteral("OK1")),
                          q.text(QStringLiteral("OK2")),     q.text(QStringLiteral("CINSI"))};
            s.TMIKTAR = miktar.value(s.STOKKOD);
            out << s;
        }
    }
    // The sort comes after all the runs because each run returns only its own cards. The first
    // differing key decides; equal keys return false, as std::sort requires.
    std::sort(out.begin(), out.end(), [](const SecilenStok& a, const SecilenStok& b) {
        const auto anahtar = [](const SecilenStok& s) { return QStringList{s.SGRUP1, s.OK1, s.OK2, s.STOKKOD}; };
        const QStringList x = anahtar(a), y = anahtar(b);
        for (int i = 0; i < 4; ++i)
            if (const int c = x[i].compare(y[i]); c != 0) return c < 0;
        return false;
    });
    return out;
}

// Moves the list to a code that begins with the typed text. findPrefix gives a row counted from 0
// and setRecNo wants one counted from 1; when nothing matches, the cursor stays where it was.
void TfTeklifStokSecim::edtAraChange(const QString& Text)
{
    if (!stok.Active() || Text.isEmpty()) return;
    const int r = stok.findPrefix(QStringLiteral("STOKKOD"), Text);
    if (r >= 0) stok.setRecNo(r + 1);
}

void TfTeklifStokSecim::btnListeDizayniClick()
{
    // The layout editor opens only for users with the right to the list design module; others get
    // the message and nothing opens.
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) {
        u4Uyari(QStringLiteral("Bu bölüm için yetkiniz yok"));
        return;
    }
    formSeams().Tfrapharm_lst(this, windowTitle() + QStringLiteral(" Liste Dizaynı"), ListeKodu, QStringLiteral("01"),
                              QStringLiteral("L"));
}

void TfTeklifStokSecim::StokBilgi1Click()
{
    if (!stok.Active() || stok.IsEmpty()) return;
    openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = stok.FieldByName(QStringLiteral("STOKKOD")).asString()});
}

// Opens or closes all groups at once, and does nothing while the list is not grouped.
void TfTeklifStokSecim::GruplariAc(bool Ac)
{
    if (cxGrid1->groupField().isEmpty()) return;
    if (Ac) cxGrid1->groupView()->expandAll();
    else cxGrid1->groupView()->collapseAll();
}

// Typing a number (or Enter, F2) on a row opens the quantity's editor over its cell.
bool TfTeklifStokSecim::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == cxGrid1->view() || o == cxGrid1->groupView())) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // A comma or a dot may also start a number, so typing ",5" opens the editor just as "5"
        // does.
        const bool sayi = !t.isEmpty() && (t[0].isDigit() || t[0] == u',' || t[0] == u'.');
        if (sayi || k->key() == Qt::Key_F2 || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            bool used = false;
            // The guard keeps an exception from passing through Qt's event delivery. If it throws,
            // or the list is closed or empty, used stays false and the key goes on to the view as
            // usual.
            runGuarded([&] {
                if (!stok.Active() || stok.IsEmpty()) return;
                used = miktarDuzenle(sayi ? t : QString());
            });
            if (used) return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Opens the editor over the current row's quantity cell and returns whether it did so. A typed
// character becomes the start of a new number, while an empty ilkMetin, from F2 or Enter, brings
// up the quantity already there.
bool TfTeklifStokSecim::miktarDuzenle(const QString& ilkMetin)
{
    auto* view = qobject_cast<QAbstractItemView*>(focusWidget() == cxGrid1->groupView()
                                                      ? static_cast<QWidget*>(cxGrid1->groupView())
                                                      : static_cast<QWidget*>(cxGrid1->view()));
    // On the grouped list the row under the cursor is a record of its group, not the list's cursor.
    const QString kod = view == cxGrid1->groupView()
                            ? cxGrid1->groupModel()->recordValue(view->currentIndex(), QStringLiteral("STOKKOD")).toString()
                            : stok.FieldByName(QStringLiteral("STOKKOD")).asString();
    // Without a code there is no row to write a quantity for, so the key is left to the view.
    if (kod.isEmpty()) return false;
    delete m_duzenleyici;
    m_duzenleyici = new QLineEdit(view->viewport());
    m_duzenleyici->setObjectName(QStringLiteral("edtMiktar"));
    // The editor is a child of the viewport, so visualRect's coordinates fit it directly. The
    // quantity column's cell is preferred, then the current cell; if the rectangle is not valid, a
    // box of 80 by 20 in the viewport's corner is used.
    QRect r = view->visualRect(view->currentIndex());
    const int c = cxGrid1->columnOf(QStringLiteral("TMIKTAR"));
    if (c >= 0) r = view->visualRect(view->model()->index(view->currentIndex().row(), c, view->currentIndex().parent()));
    m_duzenleyici->setGeometry(r.isValid() ? r : QRect(0, 0, 80, 20));
    const double eski = Miktar(kod);
    // An old quantity of 2.5 is shown as "2.5" for changing; an old quantity of 0 opens an empty
    // editor.
    m_duzenleyici->setText(ilkMetin.isEmpty() && eski != 0 ? QString::number(eski) : ilkMetin);
    m_duzenleyici->show();
    m_duzenleyici->setFocus();
    QLineEdit* ed = m_duzenleyici;
    // The code is captured by value, so the quantity goes to the row the editor was opened on even
    // if the cursor has moved since.
    connect(ed, &QLineEdit::editingFinished, this, guarded([this, ed, kod, view] {
                // The signal can come twice, on Enter and again when the focus leaves.
                // m_duzenleyici is cleared before the focus goes back to the view, so the second
                // call stops here.
                if (m_duzenleyici != ed) return;
                bool ok = false;
                const double v = miktarOku(ed->text(), &ok);
                m_duzenleyici = nullptr;
                // Deletion is deferred because this runs inside the editor's own signal.
                ed->deleteLater();
                // Empty or unreadable text writes nothing, so the earlier quantity stays.
                if (ok) MiktarYaz(kod, v);
                view->setFocus();
            }));
    return true;
}

} // namespace vx
