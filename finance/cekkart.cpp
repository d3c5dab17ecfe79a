/*
 * Shows a list of cheques and, in a second window, the read-only card of one cheque with its
 * movements. In mode "S" the list is a picker for a cheque slip: ticks are gathered in Isaretler,
 * summed up below the grid and turned into slip lines on transfer, and closing the list makes the
 * slip work out its totals again. In other modes a row opens its card. The slip may be closed
 * while the picker is open, so it is reached through sahip(), which can give null. The opening
 * functions set the mode, owner, date or cheque number first and call MasterShow after that.
 */
#include "finance/cekkart.h"

#include "framework/plainform.h"
#include "core/dmderi.h"
#include "core/db/query.h"
#include "framework/formregistry.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4takip.h"
#include "core/ui/u4fmsg.h"
#include "finance/cek.h"
#include "finance/cek_siraliolustur.h"
#include "finance/cekportfoy.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/u4ekranyap.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The ampersand marks the shortcut letter, and the blanks around the word are part of the button
// text. MasterShow chooses between the two by KartModu.
const QString kAktar = QStringLiteral("     &Aktar     ");
const QString kDetay = QStringLiteral("   &Detay   ");

// The tick column: a check for a ticked row, a stop sign for a cheque already on the slip.
class SecimSutunu : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Swaps the letter stored in the cell for an icon, leaving the data as it is. Both the text
    // and the icon are set on the style option, so selection and background are still drawn in the
    // usual way.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        const QString v = o->text.trimmed();
        // Cleared before the test, so a value other than "E" or "X" shows an empty cell and not
        // its letter.
        o->text.clear();
        if (v != QLatin1String("E") && v != QLatin1String("X")) return;
        const QStyle* s = o->widget ? o->widget->style() : nullptr;
        if (!s) return;
        o->icon = s->standardIcon(v == QLatin1String("E") ? QStyle::SP_DialogApplyButton : QStyle::SP_BrowserStop);
        // Without this flag the style does not draw the icon, even though one is set.
        o->features |= QStyleOptionViewItem::HasDecoration;
        o->decorationSize = QSize(14, 14);
        o->decorationAlignment = Qt::AlignCenter;
        o->displayAlignment = Qt::AlignCenter;
    }
};

// The box takes no focus, so Tab passes over it; the parent owns and deletes it.
QLineEdit* ozetKutusu(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(width);
    return e;
}

// The Turkish format groups with dots and has a decimal comma: 1234.5 with two decimals gives
// "1.234,50".
QString sayi(double v, int ondalik)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', ondalik);
}

} // namespace

// --- Picker -------------------------------------------------------------------------------

Tfcekkart::Tfcekkart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fcekkart"));
    setWindowTitle(QStringLiteral("Çek Kart Bilgileri"));
    // The window deletes itself once closed, so a pointer to it must not be kept past that point.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton3 = bar->addBarButton("ToolButton3", kAktar, QStyle::SP_ArrowDown);
    bar->addSeparator();
    ToolButton4 = bar->addBarButton("ToolButton4", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));

    auto* ozet = new QWidget(this);
    ozet->setObjectName(QStringLiteral("Panel1"));
    auto* ol = new QHBoxLayout(ozet);
    ol->setContentsMargins(8, 4, 8, 4);
    const auto kutu = [&](const char* caption, QLineEdit* e) {
        ol->addWidget(boldLabel(QString::fromUtf8(caption), ozet));
        ol->addWidget(e);
        ol->addSpacing(12);
    };
    edAdet = ozetKutusu(ozet, "edAdet", 50);
    edGun = ozetKutusu(ozet, "edGun", 50);
    edOrtVade = ozetKutusu(ozet, "edOrtVade", 80);
    // The mask expects two digits each for day, month and year, which is why ckchoihes writes the
    // date as dd/MM/yy.
    edOrtVade->setInputMask(QStringLiteral("99/99/00;_"));
    edTutar = ozetKutusu(ozet, "edTutar", 120);
    kutu("Adet", edAdet);
    kutu("Gün", edGun);
    kutu("Ort.Vade", edOrtVade);
    kutu("Tutar", edTutar);
    ol->addStretch();

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(bar);
    l->addWidget(cxGrid1, 1);
    l->addWidget(ozet);
    resize(900, 480);

    connect(ToolButton3, &QToolButton::clicked, this, guarded([this] { ToolButton3Click(); }));
    connect(ToolButton4, &QToolButton::clicked, this, guarded([this] { ToolButton4Click(); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DBTableView1DblClick(); }));
    // Lets eventFilter see Enter before the grid's view uses it.
    cxGrid1->view()->installEventFilter(this);
}

// The grid is a child widget and is deleted only by the QWidget destructor, after cekkart is gone.
// Detaching it here keeps it from pointing at a destroyed data set.
Tfcekkart::~Tfcekkart()
{
    cxGrid1->setDataSet(nullptr);
}

// Gives null once the slip has been destroyed, and also when the owner is not a Tfcek, so callers
// test the result each time.
Tfcek* Tfcekkart::sahip() const
{
    return qobject_cast<Tfcek*>(SahipForm.data());
}

void Tfcekkart::MasterShow()
{
    setListColour(*this);
    // Which cheques the picker lists: by the slip's kind and party.
    QString tur, kodu, bkodu;
    // Outside the picker the three values stay empty and the reader gets no slip to narrow the
    // list by.
    if (KartModu == QLatin1String("S")) {
        if (Tfcek* s = sahip()) {
            tur = s->BordroTuru;
            if (s->cekb.Active()) {
                kodu = s->cekb.FieldByName(QStringLiteral("KODU")).asString();
                bkodu = s->cekb.FieldByName(QStringLiteral("BKODU")).asString();
            }
        }
    }
    // The grid is detached while the rows and the column layout are replaced, and attached again
    // once both are ready.
    cxGrid1->setDataSet(nullptr);
    // A card on the slip already is marked and stays out of the ticks.
    Isaretler = {};
    if (Tfcek* s = sahip(); KartModu == QLatin1String("S") && s && s->cekh.Active()) {
        // Rows are read by index, so the slip's own cursor does not move. A line whose number is 0
        // has no card yet and is left out.
        const Field& e = s->cekh.FieldByName(QStringLiteral("EREFNO"));
        for (int r = 0; r < s->cekh.rowsAtHand(); ++r)
            if (const qint64 n = qint64(s->cekh.rowValue(r, e).toDouble()); n > 0) Isaretler.Slipte.insert(n);
    }
    cekKartlariOku(dbDeri().connection(), cekkart, KartModu, tur, kodu, bkodu);
    GridDef sekil;
    QString baslik, saha;
    u4cxListeSahaYap(&sekil, nullptr, QStringLiteral("L_CEKKART"), baslik, saha);
    cxGrid1->setGridDef(sekil);
    cxGrid1->setEditable(false);
    cxGrid1->setDataSet(&cekkart);
    // The column layout may come without OKUNDU; columnOf then gives a negative index and the tick
    // icons are left off.
    if (const int c = cxGrid1->columnOf(QStringLiteral("OKUNDU")); c >= 0)
        cxGrid1->view()->setItemDelegateForColumn(c, new SecimSutunu(cxGrid1));
    if (KartModu != QLatin1String("S")) {
        ToolButton3->setText(kDetay);
        // The four boxes share one parent panel, so hiding it takes the captions away as well.
        for (QLineEdit* e : {edAdet, edGun, edOrtVade, edTutar}) e->parentWidget()->setVisible(false);
        return;
    }
    ToolButton3->setText(kAktar);
    // Nothing is ticked yet, so this fills the boxes for an empty selection.
    ckchoihes();
    cekkart.First();
}

// Turns the tick of the current row on or off. A cheque already on the slip cannot be ticked,
// which keeps it from being added twice.
void Tfcekkart::cksecim()
{
    if (cekkart.IsEmpty()) return;
    const qint64 e = qint64(cekkart.FieldByName(QStringLiteral("EREFNO")).asFloat());
    if (Isaretler.Slipte.contains(e)) return;
    // remove() does the test as well: it succeeds only if the cheque was ticked. A cheque moves
    // between Secilen and Birakilan, so it is never in both.
    if (Isaretler.Secilen.remove(e)) {
        Isaretler.Birakilan.insert(e);
    } else {
        Isaretler.Birakilan.remove(e);
        // The due date and amount are stored with the tick, which lets ckchoihes sum up without
        // going back to the rows.
        Isaretler.Secilen.insert(e, {cekkart.RecNo(), cekkart.FieldByName(QStringLiteral("VADE")).asDateTime(),
                                     cekkart.FieldByName(QStringLiteral("TUTAR")).asFloat()});
    }
    // RecNo counts from 1 and rowChanged from 0, so record 5 is row 4. Only that row is announced
    // as changed.
    cekkart.rowChanged(cekkart.RecNo() - 1);
    ckchoihes();
}

void Tfcekkart::ckchoihes()
{
    // From the marks: the cursor stays where it is and no row is read.
    const CekSecimOzeti o = cekSecimOzeti(Isaretler, BordroTarihi);
    edAdet->setText(sayi(o.Adet, 0));
    edGun->setText(sayi(o.Gun, 0));
    // Without a valid average date the box is emptied, so no date from an earlier selection stays
    // behind.
    edOrtVade->setText(o.OrtVade.isValid() ? o.OrtVade.date().toString(QStringLiteral("dd/MM/yy")) : QString());
    // Shown without decimals, so 1250.75 appears as "1.251"; the stored amounts are not rounded.
    edTutar->setText(sayi(o.Tutar, 0));
}

void Tfcekkart::cekkart_aktar()
{
    Tfcek* s = sahip();
    // The picker has no parent and can outlive the slip. Without an open slip there is nothing to
    // add to, so it reports this and stays open.
    if (!s || !s->cekb.Active()) {
        u4Mesaj(QStringLiteral("Çek giriş ekranı kapatılmış"), QStringLiteral("Uyarı"), 2);
        return;
    }
    // A slip shown in browse mode takes the lines once it is put into edit (its lock).
    if (!cekBordroDuzenlemeyeAl(*s)) return;
    // The ticked cheques become lines of the slip.
    const QList<qint64> secilen = Isaretler.secilenler();
    {
        // Set while the lines are added, so the slip can tell this loading from a user's own
        // entry.
        s->SatirYukleniyor = true;
        // Resets the flag on leaving the block, even when addCardLine throws. The QPointer covers
        // a slip destroyed in the meantime.
        struct Birak {
            QPointer<Tfcek> f;
            ~Birak()
            {
                if (f) f->SatirYukleniyor = false;
            }
        } birak{s};
        for (const qint64 n : secilen) s->addCardLine(double(n));
    }
    // Closing leads to FormClose, which runs the slip's totals once for all lines added here.
    closeForm(*this);
}

// Also serves plain Enter and, outside the picker, the first toolbar button. On an empty list it
// does nothing.
void Tfcekkart::cxGrid1DBTableView1DblClick()
{
    if (cekkart.IsEmpty()) return;
    if (KartModu == QLatin1String("S")) {
        cksecim();
        return;
    }
    cekmkartAc(cekkart.FieldByName(QStringLiteral("EREFNO")).asFloat());
}

// Only Enter without a modifier is used up. The keypad key carries Qt's keypad modifier, so it is
// left to the view.
bool Tfcekkart::cxGrid1DBTableView1KeyDown(QKeyEvent* e)
{
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || e->modifiers() != Qt::NoModifier) return false;
    cxGrid1DBTableView1DblClick();
    return true;
}

void Tfcekkart::ToolButton3Click()
{
    if (KartModu == QLatin1String("S")) cekkart_aktar();
    else cxGrid1DBTableView1DblClick();
}

void Tfcekkart::ToolButton4Click()
{
    closeForm(*this);
}

bool Tfcekkart::FormKeyDown(QKeyEvent* e)
{
    return formKey(e, {}, [this] { ToolButton4Click(); });
}

void Tfcekkart::keyPressEvent(QKeyEvent* e)
{
    // A key the form does not use goes on to the base class, so it can still reach a parent.
    if (!FormKeyDown(e)) QWidget::keyPressEvent(e);
}

bool Tfcekkart::eventFilter(QObject* o, QEvent* e)
{
    if (o == cxGrid1->view() && e->type() == QEvent::KeyPress) {
        // Stays false unless the handler reports the key as used, and the key then goes on to the
        // view.
        bool used = false;
        runGuarded([&] { used = cxGrid1DBTableView1KeyDown(static_cast<QKeyEvent*>(e)); });
        if (used) return true;
    }
    return QWidget::eventFilter(o, e);
}

// Closes the list once. The totals of the slip are run again even if no cheque was transferred.
void Tfcekkart::FormClose()
{
    // A second call does nothing, so the slip is not totalled twice and the data set is not closed
    // twice.
    if (m_kapandi) return;
    m_kapandi = true;
    cxGrid1->setDataSet(nullptr);
    cekkart.Close();
    if (KartModu != QLatin1String("S")) return;
    if (Tfcek* s = sahip()) {
        // An error in the slip's totals must not keep the picker from closing, so it is dropped
        // here.
        try {
            s->BordroToplam();
        } catch (...) {
            // The totals follow at the slip's next total run or save.
        }
    }
}

void Tfcekkart::closeEvent(QCloseEvent* e)
{
    runGuarded([this] { FormClose(); });
    QWidget::closeEvent(e);
}

// The three fields have to be set before MasterShow, which reads the mode and the slip to choose
// the cheques. BordroTarihi is the base for the days in the summary.
Tfcekkart* cekkartAc(const QString& KartModu, QWidget* Sahip, const QDateTime& BordroTarihi)
{
    auto* f = openMdiForm<Tfcekkart>(nullptr); // the slip may close first
    f->KartModu = KartModu;
    f->BordroTarihi = BordroTarihi;
    f->SahipForm = Sahip;
    f->MasterShow();
    return f;
}

// --- Card ---------------------------------------------------------------------------------

Tfcekmkart::Tfcekmkart(QWidget* parent) : TForm1(parent), cekm(nullptr, QStringLiteral("CEKM"))
{
    setObjectName(QStringLiteral("fcekmkart"));
    setWindowTitle(QStringLiteral("Çek Kart"));
    useLiveMaster(cekm);
    // The grid is put on the tab without a layout, so resizeEvent gives it its place and size.
    cxGrid1 = new DataGrid(TabGiris1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
}

// As with the picker, the grid outlives the data set member and has to let go of it first.
Tfcekmkart::~Tfcekmkart()
{
    cxGrid1->setDataSet(nullptr);
}

void Tfcekmkart::MasterShow()
{
    Database& db = dbDeri().connection();
    cekm.Connection = &db;
    // The fields are built on the first show only; a later one finds them and would otherwise add
    // them twice.
    if (cekm.fieldCount() == 0) u4AlanlariYapBag(QStringLiteral("CEKM"), cekm, db);
    if (Field* f = cekm.FindField(QStringLiteral("EREFNO"))) f->DisplayFormat = QStringLiteral("0");
    EkranKodu = QStringLiteral("0551");
    // The fixed filter and its parameter limit the screen to this one cheque. They are set before
    // the base MasterShow runs, so that it works with them.
    SabitFiltre = QStringLiteral("EREFNO = :EREFNO");
    SabitParametreler = {{QStringLiteral("EREFNO"), PortfoyNo}};
    ListeGizle = QStringLiteral("1");
    TForm1::MasterShow();
    // The portfolio number is a whole number; the screen gives number edits the amount decimals.
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("EREFNO")))) e->setDecimals(0);
    setListColour(*cxGrid1);
    // With AutoEdit off, typing in a bound control does not put the card into edit.
    dSource.AutoEdit = false;
    saltOkunur();
    cekm.openByKey({PortfoyNo});
    // The cheque's movements.
    cxGrid1->setDataSet(nullptr);
    hareket.Close();
    if (hareket.fieldCount() == 0) {
        // The first six fields stand in the order of the SELECT columns below, because the rows
        // are filled by index. DURUM is seventh and is worked out afterwards.
        const std::tuple<const char*, QChar, int> alanlar[] = {{"EREFNO", u'F', 0}, {"BOREFNO", u'F', 0},
                                                               {"TARIH", u'D', 0},  {"KODU", u'V', 20},
                                                               {"BKODU", u'V', 15}, {"ISLEMTUR", u'V', 2},
                                                               {"DURUM", u'V', 30}};
        for (const auto& [ad, tip, boy] : alanlar) hareket.addField(QLatin1String(ad), tip, boy);
        hareket.FieldByName(QStringLiteral("EREFNO")).DisplayFormat = QStringLiteral("0");
        hareket.FieldByName(QStringLiteral("BOREFNO")).DisplayFormat = QStringLiteral("0");
    }
    hareket.Open();
    if (cekm.IsEmpty()) {
        u4Uyari(QStringLiteral("Kayıt bulunamadı"));
    } else {
        // The inner join leaves out a movement whose slip row does not exist. Rows come in slip
        // number order, and movements of one slip in the order of their own numbers.
        Query q(db, QStringLiteral("SELECT H.EREFNO, B.BOREFNO, B.TARIH, B.KODU, B.BKODU, B.ISLEMTUR FROM CEKH H "
                                   "JOIN CEKB B ON B.BOREFNO = H.BOREFNO WHERE H.EREFNO = :EREFNO "
                                   "ORDER BY B.BOREFNO, H.EHREFNO"));
        q.bind(QStringLiteral("EREFNO"), PortfoyNo);
        q.exec();
        // One row buffer serves the whole loop; all seven values are overwritten on each pass, so
        // nothing carries over.
        DataSet::Row r(hareket.fieldCount());
        while (q.next()) {
            for (int i = 0; i < 6; ++i) r[i] = hareket.field(i).normalize(q.value(i));
            // The status text is derived from the slip's kind in column 5, not from the movement's
            // own DURUM.
            r[6] = u4CekDurumAdi(q.value(5).toString().trimmed()).trimmed();
            hareket.appendRow(r);
        }
        hareket.First();
    }
    GridDef sekil;
    // EREFNO and ISLEMTUR are loaded but get no column; the number would be the same in each row,
    // and the kind already shows as its status text.
    const std::tuple<const char*, const char*, int> sutunlar[] = {
        {"BOREFNO", "Bordro No", 80}, {"TARIH", "Tarih", 90}, {"KODU", "C.Kodu", 110},
        {"BKODU", "B.Kod", 90},      {"DURUM", "Durum", 160}};
    for (const auto& [alan, baslik, en] : sutunlar) {
        GridColumnDef c;
        c.caption = QString::fromUtf8(baslik);
        c.fieldName = c.source = QLatin1String(alan);
        c.width = en;
        sekil.columns << c;
    }
    cxGrid1->setGridDef(sekil);
    cxGrid1->setEditable(false);
    cxGrid1->setDataSet(&hareket);
    cxGrid1->show();
    // Repeated at the end, since opening the card may have enabled the buttons again.
    saltOkunur();
    resize(760, 520);
}

// The card is read only, whatever state the base would offer.
void Tfcekmkart::saltOkunur()
{
    for (QToolButton* b : {btnpost, btnedit, btncancel, btniptal, btnyeni}) b->setEnabled(false);
}

void Tfcekmkart::dSourceStateChange()
{
    // The base call comes first because it sets the buttons for the new state; the other way round
    // they would end up enabled.
    TForm1::dSourceStateChange();
    saltOkunur();
}

void Tfcekmkart::resizeEvent(QResizeEvent* e)
{
    TForm1::resizeEvent(e);
    // Leaves 180 pixels above for the card's fields and a margin of 8 on the other sides. A tab of
    // 760 by 500 gives a grid of 744 by 312, and it never gets smaller than 200 by 100.
    if (cxGrid1 && TabGiris1) cxGrid1->setGeometry(8, 180, std::max(200, TabGiris1->width() - 16),
                                                   std::max(100, TabGiris1->height() - 188));
}

bool Tfcekmkart::FormClose()
{
    // The base may refuse to close. The grid then keeps its movements, since the window stays
    // open.
    if (!TForm1::FormClose()) return false;
    cxGrid1->setDataSet(nullptr);
    hareket.Close();
    return true;
}

// PortfoyNo must be set before MasterShow, which uses it for the filter, the card and the
// movements.
Tfcekmkart* cekmkartAc(double PortfoyNo)
{
    auto* f = openMdiForm<Tfcekmkart>(nullptr);
    f->PortfoyNo = PortfoyNo;
    f->MasterShow();
    return f;
}

// Hands the functions that open the picker and the cheque series to the slip screen through seams,
// so that screen need not include these forms. The card is declared by its form class name and
// opened with the number given in the options.
void declareCekKart()
{
    cekkartAcSeam().install([](Tfcek& Sahip, const QString& Mod, const QDateTime& Tarih) { cekkartAc(Mod, &Sahip, Tarih); });
    cekSiraliOlusturSeam().install([](Tfcek& Sahip, DataSet& Satirlar) { cekSiraliOlusturGoster(Sahip, Satirlar); });
    // One cheque by its portfolio number.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfcekmkart")},
                             [](const FormOptions& o) -> QWidget* { return cekmkartAc(o.no); }});
}

} // namespace vx
