/*
 * Lets the user book delivered quantities against an order's lines by barcode or stock code,
 * without writing to the order's dataset. siparis_teslimatAc() runs the dialog, mHesap() copies
 * the caller's lines into MemoryRows, and isle() changes VERILEN there. Accepting turns the rows
 * into Sonuc for the caller; leaving in another way returns no result. The rows are loaded once
 * per form. ONAY has to be worked out again whenever VERILEN changes, because acceptance is
 * decided on ONAY alone.
 */
#include "orders/siparisteslimat.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "framework/u4popup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vx {

// Points to the open form while siparis_teslimatAc() runs and is null otherwise. It does not own
// the form.
Tfsiparis_teslimat* fsiparis_teslimat = nullptr;

// Compares what was delivered before plus what is given now with the ordered quantity. For 10
// ordered and 4 delivered, giving 5 returns an empty string (incomplete), 6 returns "E" (complete)
// and 7 returns "H" (exceeded).
QString teslimatOnayi(double Miktar, double TeslimEdilen, double Verilen)
{
    const double toplam = TeslimEdilen + Verilen;
    if (toplam < Miktar) return QString();
    return toplam == Miktar ? QStringLiteral("E") : QStringLiteral("H");
}

namespace {

const QString kUyari = QStringLiteral("Barkod ve miktar giriniz");

// Captions hold Turkish letters and are decoded as UTF-8; object names are plain ASCII.
QToolButton* aracDugmesi(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// The tool bar of the dialog, painted with the program's gradient (ToolBar1CustomDraw).
class GradyanBar : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        // When the gradient is not painted, the ordinary frame painting takes its place, so the
        // bar is not left undrawn.
        if (!u4GradyanBoya(p, this, session().TemaRenkleri.LISTECAPZEMIN, 0xFFFFFF, 0, 2)) QFrame::paintEvent(e);
    }
};

} // namespace

// Keeps a reference to Kaynak, so the dataset must outlive the form. No row is read here;
// FormShow() does that.
Tfsiparis_teslimat::Tfsiparis_teslimat(DataSet& Kaynak, QWidget* parent) : QDialog(parent), m_kaynak(Kaynak)
{
    setObjectName(QStringLiteral("fsiparis_teslimat"));
    setWindowTitle(QStringLiteral("Barkodlu Sipariş Teslimat Formu"));
    setListColour(*this);
    resize(900, 520);

    // The fields are declared before mHesap() opens the dataset. The grid's columns, mHesap() and
    // isle() find them by these names, so a rename has to be made in each place.
    MemoryRows.addField(QStringLiteral("SIPHNO"), u'F').DisplayLabel = QStringLiteral("Satır No");
    MemoryRows.addField(QStringLiteral("STOKKOD"), u'V', 30).DisplayLabel = QStringLiteral("Stok Kod");
    MemoryRows.addField(QStringLiteral("STBARKOD"), u'V', 50).DisplayLabel = QStringLiteral("Barkod");
    MemoryRows.addField(QStringLiteral("CINSI"), u'V', 50).DisplayLabel = QStringLiteral("Cinsi");
    MemoryRows.addField(QStringLiteral("MIKTAR"), u'F').DisplayLabel = QStringLiteral("Miktar");
    MemoryRows.addField(QStringLiteral("BIRIM"), u'V', 15).DisplayLabel = QStringLiteral("Birim");
    MemoryRows.addField(QStringLiteral("TESLIMEDILEN"), u'F').DisplayLabel = QStringLiteral("Teslim Edilen");
    MemoryRows.addField(QStringLiteral("VERILEN"), u'F').DisplayLabel = QStringLiteral("Verilen");
    MemoryRows.addField(QStringLiteral("TUTAR"), u'F').DisplayLabel = QStringLiteral("Tutar");
    MemoryRows.addField(QStringLiteral("ONAY"), u'V', 1).DisplayLabel = QStringLiteral("Onay");
    // Builds one optional digit per decimal: a MiktarOndalik of 2 gives ",0.##".
    const QString miktarBicim = QStringLiteral(",0.") + QString(session().MiktarOndalik, u'#');
    for (const char* a : {"MIKTAR", "TESLIMEDILEN", "VERILEN"})
        MemoryRows.FieldByName(QLatin1String(a)).DisplayFormat = miktarBicim;
    MemoryRows.FieldByName(QStringLiteral("TUTAR")).DisplayFormat = QStringLiteral(",0.####");

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    ToolBar1 = new GradyanBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMinimumHeight(34);
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(4, 2, 4, 2);
    BitBtn2 = aracDugmesi(ToolBar1, "BitBtn2", "Sipariş Kabul");
    BitBtn1 = aracDugmesi(ToolBar1, "BitBtn1", "Çıkış");
    u4ResimYukle(2, BitBtn2);
    u4ResimYukle(10, BitBtn1);
    bar->addWidget(BitBtn2);
    bar->addWidget(BitBtn1);
    bar->addStretch(1);
    kok->addWidget(ToolBar1);

    auto* giris = new QWidget(this);
    auto* satir = new QHBoxLayout(giris);
    const auto etiket = [giris, satir](const char* metin) { satir->addWidget(new QLabel(QString::fromUtf8(metin), giris)); };
    etiket("Barkod");
    Edit1 = new QLineEdit(giris);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(180);
    satir->addWidget(Edit1);
    etiket("Miktar");
    // Starting at 1 lets a scan and two presses of Enter book one piece: the first goes to this
    // box, the second adds.
    aCalcEdit2 = new QLineEdit(QStringLiteral("1"), giris);
    aCalcEdit2->setObjectName(QStringLiteral("aCalcEdit2"));
    // The C locale makes the point the decimal sign while typing. The validator's range is wider
    // than what can be booked; isle() makes the final test of the quantity.
    auto* v = new QDoubleValidator(0, 1e12, 5, aCalcEdit2);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    aCalcEdit2->setValidator(v);
    aCalcEdit2->setAlignment(Qt::AlignRight);
    aCalcEdit2->setFixedWidth(90);
    satir->addWidget(aCalcEdit2);
    etiket("Stok Kod");
    Edit2 = new QLineEdit(giris);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMinimumWidth(140);
    satir->addWidget(Edit2);
    Button1 = new QPushButton(QStringLiteral("Ekle"), giris);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Çıkar"), giris);
    Button2->setObjectName(QStringLiteral("Button2"));
    satir->addWidget(Button1);
    satir->addWidget(Button2);
    satir->addStretch(1);
    kok->addWidget(giris);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    GridDef shape;
    const auto sutun = [&shape](const char* baslik, const char* alan, int boy, bool toplam = false) {
        GridColumnDef c;
        c.caption = QString::fromUtf8(baslik);
        c.fieldName = c.source = QLatin1String(alan);
        c.width = boy;
        c.totalled = toplam;
        shape.columns << c;
    };
    sutun("Barkod", "STBARKOD", 120);
    sutun("Stok Kod", "STOKKOD", 110);
    sutun("Cinsi", "CINSI", 220);
    sutun("Miktar", "MIKTAR", 70, true);
    sutun("Birim", "BIRIM", 55);
    sutun("Teslim Edilen", "TESLIMEDILEN", 85);
    sutun("Verilen", "VERILEN", 70);
    sutun("Tutar", "TUTAR", 90);
    sutun("Onay", "ONAY", 45);
    shape.footerVisible = true;
    cxGrid1->setGridDef(shape);
    cxGrid1->setDataSet(&MemoryRows);
    // With the grid read-only, VERILEN changes through isle() alone, which keeps ONAY in step with
    // it.
    cxGrid1->setEditable(false);
    // ONAY as its picture: complete, exceeded, none while incomplete.
    cxGrid1->setColumnImages(QStringLiteral("ONAY"), evetHayirResimleri());
    kok->addWidget(cxGrid1, 1);

    for (QLineEdit* e : {Edit1, aCalcEdit2, Edit2}) e->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(BitBtn2, &QToolButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QToolButton::clicked, this, guarded([this] { close(); }));
}

// Sends Enter in one of the three boxes to that box's own handler and then swallows it. A push
// button in a QDialog is auto-default, so an Enter let through could also click "Ekle" and book
// the quantity twice.
bool Tfsiparis_teslimat::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this, o, key] {
                if (o == Edit1) Edit1KeyDown(key);
                else if (o == Edit2) Edit2KeyDown(key);
                else if (o == aCalcEdit2) aCalcEdit2KeyDown(key);
            })();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Tfsiparis_teslimat::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    guarded([this] { FormShow(); })();
}

void Tfsiparis_teslimat::FormShow()
{
    // siparis_teslimatAc() calls this before exec(), and showEvent() calls it again when the form
    // appears. Without the flag the lines would be appended twice.
    if (m_dolu) return;
    // Set before the load, so that a load that fails halfway is not followed by a second one on
    // top of its rows.
    m_dolu = true;
    mHesap();
    Edit1->setFocus();
}

void Tfsiparis_teslimat::mHesap()
{
    if (!MemoryRows.Active()) MemoryRows.Open();
    Database& db = dbDeri().connection();
    // With a closed source the form still works on an open dataset, one without rows.
    if (!m_kaynak.Active()) return;
    // Every line of the order, in its order; the names read once the rows are copied.
    const DataSet::Bookmark yer = m_kaynak.GetBookmark();
    // The rows are held here first, so the caller's cursor is back in its place before the name
    // look-ups and the appends begin.
    struct Satir {
        double siphno, miktar, teslim, verilen, tutar;
        QString stokkod, barkod, birim;
    };
    QList<Satir> satirlar;
    for (m_kaynak.First(); !m_kaynak.Eof(); m_kaynak.Next()) {
        const auto s = [this](const char* a) { return m_kaynak.FieldByName(QLatin1String(a)).asString(); };
        const auto n = [this](const char* a) { return m_kaynak.FieldByName(QLatin1String(a)).asFloat(); };
        // The values stand in the order of Satir's members, numbers first and then texts. The
        // amount comes from TUTARTL.
        satirlar << Satir{n("SIPHNO"), n("MIKTAR"), n("TESLIMEDILEN"), n("VERILEN"), n("TUTARTL"),
                          s("STOKKOD"), s("STBARKOD"), s("BIRIM")};
    }
    // The walk has moved the caller's own cursor, so it is put back where a valid bookmark was
    // taken.
    if (yer.isValid()) m_kaynak.GotoBookmark(yer);
    for (const Satir& s : satirlar) {
        MemoryRows.Append();
        MemoryRows.FieldByName(QStringLiteral("SIPHNO")).setValue(s.siphno);
        MemoryRows.FieldByName(QStringLiteral("STOKKOD")).setValue(s.stokkod);
        MemoryRows.FieldByName(QStringLiteral("STBARKOD")).setValue(s.barkod);
        // One look-up per line. The name is cut to 50 characters, the size declared for CINSI.
        MemoryRows.FieldByName(QStringLiteral("CINSI"))
            .setValue(db.scalar(QStringLiteral("select CINSI from STOK where STOKKOD=:STOKKOD"),
                                {{QStringLiteral("STOKKOD"), s.stokkod}})
                          .toString()
                          .left(50));
        MemoryRows.FieldByName(QStringLiteral("MIKTAR")).setValue(s.miktar);
        MemoryRows.FieldByName(QStringLiteral("BIRIM")).setValue(s.birim);
        MemoryRows.FieldByName(QStringLiteral("TESLIMEDILEN")).setValue(s.teslim);
        MemoryRows.FieldByName(QStringLiteral("VERILEN")).setValue(s.verilen);
        MemoryRows.FieldByName(QStringLiteral("TUTAR")).setValue(s.tutar);
        // A quantity already given in the order counts from the start: 5 ordered with VERILEN 5
        // and nothing delivered before opens as "E".
        MemoryRows.FieldByName(QStringLiteral("ONAY")).setValue(teslimatOnayi(s.miktar, s.teslim, s.verilen));
        MemoryRows.Post();
    }
    MemoryRows.First();
}

// The barcode is trimmed for the test and for the query. Callers take an empty result as no item
// found.
QString Tfsiparis_teslimat::barkodStogu(const QString& Barkod)
{
    if (Barkod.trimmed().isEmpty()) return QString();
    return dbDeri()
        .connection()
        .scalar(QStringLiteral("select STOKKOD from STOKBARKOD where STBARKOD=:STBARKOD"),
                {{QStringLiteral("STBARKOD"), Barkod.trimmed()}})
        .toString();
}

bool Tfsiparis_teslimat::satiraGit(const QString& StokKod)
{
    // The first row of the stock: one ordered on two lines counts onto the first.
    return !StokKod.isEmpty() && MemoryRows.Locate(QStringLiteral("STOKKOD"), StokKod, loCaseInsensitive);
}

void Tfsiparis_teslimat::Edit1KeyDown(int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
    // The result is not used: this just shows the row to the user, and isle() looks the item up
    // again when the quantity is booked.
    satiraGit(barkodStogu(Edit1->text()));
    aCalcEdit2->setFocus();
    aCalcEdit2->selectAll();
}

void Tfsiparis_teslimat::Edit2KeyDown(int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
    satiraGit(Edit2->text().trimmed());
    aCalcEdit2->setFocus();
    aCalcEdit2->selectAll();
}

void Tfsiparis_teslimat::aCalcEdit2KeyDown(int Key)
{
    // Enter in the quantity box adds; taking away needs the "Çıkar" button.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) Button1Click();
}

void Tfsiparis_teslimat::Button1Click()
{
    isle(QStringLiteral("A"));
}

void Tfsiparis_teslimat::Button2Click()
{
    isle(QStringLiteral("E"));
}

// Books the typed quantity on one row: mode "A" adds it, another mode takes it away. The item is
// found first, then VERILEN, the barcode and ONAY are written in one edit, and the boxes are made
// ready for the next scan.
void Tfsiparis_teslimat::isle(const QString& Mode)
{
    bool sayi = false;
    // A comma is read as a decimal point, so "2,5" gives 2.5. sayi stays false for text that is
    // not a number.
    const double miktar = aCalcEdit2->text().trimmed().replace(u',', u'.').toDouble(&sayi);
    // This return stands before the clean-up object, so a quantity above 999999 leaves the boxes
    // as typed.
    if (sayi && miktar > 999999) return;
    // Empties the code box on each return from here on, warnings included, so that an old code
    // cannot join the next scan. The barcode box is emptied only after a booking.
    struct Temizle {
        QLineEdit* e;
        ~Temizle() { e->clear(); }
    } temizle{Edit2};
    const QString barkod = Edit1->text().trimmed();
    const QString kod = Edit2->text().trimmed();
    if ((barkod.isEmpty() && kod.isEmpty()) || !sayi || miktar <= 0) {
        u4Uyari(kUyari);
        return;
    }
    // A barcode names the item; else the code as typed.
    QString stok = kod;
    // A known barcode wins over a typed code; an unknown one leaves the typed code in force.
    if (!barkod.isEmpty()) {
        const QString b = barkodStogu(barkod);
        if (!b.isEmpty()) stok = b;
    }
    if (stok.isEmpty()) return;
    if (!satiraGit(stok)) {
        u4Uyari(QStringLiteral("Barkod ile ilgili stok kodu bulunamadı"));
        return;
    }
    // "Çıkar" never takes the quantity below 0.
    Field& verilen = MemoryRows.FieldByName(QStringLiteral("VERILEN"));
    // Taking away is all or nothing: from 3, removing 2 leaves 1, while removing 5 leaves 3 and
    // not 0.
    double yeni = verilen.asFloat();
    if (Mode == QLatin1String("A")) yeni += miktar;
    else if (yeni - miktar >= 0) yeni -= miktar;
    MemoryRows.Edit();
    verilen.setValue(yeni);
    // The scanned barcode replaces the one copied from the order, in this form's rows only; Sonuc
    // does not carry it.
    if (!barkod.isEmpty()) MemoryRows.FieldByName(QStringLiteral("STBARKOD")).setValue(barkod);
    // ONAY is worked out from the new quantity within the same edit, so the posted row does not
    // show an old state.
    MemoryRows.FieldByName(QStringLiteral("ONAY"))
        .setValue(teslimatOnayi(MemoryRows.FieldByName(QStringLiteral("MIKTAR")).asFloat(),
                                MemoryRows.FieldByName(QStringLiteral("TESLIMEDILEN")).asFloat(), yeni));
    MemoryRows.Post();
    Edit1->clear();
    aCalcEdit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void Tfsiparis_teslimat::BitBtn2Click()
{
    const Field& onay = MemoryRows.FieldByName(QStringLiteral("ONAY"));
    bool asan = false, eksik = false;
    // Reads by row number and leaves the cursor alone. A dataset that is not open counts as having
    // no rows.
    for (int r = 0, n = MemoryRows.Active() ? MemoryRows.RecordCount() : 0; r < n; ++r) {
        const QString v = MemoryRows.rowValue(r, onay).toString();
        asan = asan || v == QLatin1String("H");
        eksik = eksik || v.isEmpty();
    }
    if (asan) {
        u4Uyari(QStringLiteral("Onaylanmayan sipariş var. Devam edemezsiniz."));
        return;
    }
    // Reached when no line is exceeded: too little may be accepted after a question, too much may
    // not.
    if (eksik && u4Mesaj(QStringLiteral("Onaylanmayan sipariş var. Devam edecek misiniz"), QString(), 1) != mrYes) return;
    // The lines given, as the result.
    Sonuc.clear();
    // Rows with a VERILEN of 0 go into the result as well, so the caller also sees a line that was
    // brought back to 0.
    const Field& no = MemoryRows.FieldByName(QStringLiteral("SIPHNO"));
    const Field& verilen = MemoryRows.FieldByName(QStringLiteral("VERILEN"));
    for (int r = 0, n = MemoryRows.RecordCount(); r < n; ++r)
        Sonuc << TeslimatSatiri{MemoryRows.rowValue(r, no).toDouble(), MemoryRows.rowValue(r, verilen).toDouble()};
    // Set before accept(), so that FormClose() asks nothing if the accepted form is closed.
    m_kabul = true;
    accept();
}

bool Tfsiparis_teslimat::FormClose()
{
    if (m_kabul) return true;
    return u4Mesaj(QStringLiteral("Çıkmak istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) == mrYes;
}

void Tfsiparis_teslimat::closeEvent(QCloseEvent* e)
{
    bool kapat = true;
    guarded([this, &kapat] { kapat = FormClose(); })();
    if (!kapat) {
        e->ignore();
        return;
    }
    // QDialog::closeEvent() calls reject(), which would put the same question again without this
    // flag. It is cleared afterwards for the next attempt.
    m_soruldu = true; // the base close rejects: asked once
    QDialog::closeEvent(e);
    m_soruldu = false;
}

void Tfsiparis_teslimat::reject()
{
    // Escape asks as the close box does.
    bool kapat = true;
    // Escape comes here directly with m_soruldu false, so the question is asked at this point.
    if (!m_soruldu) guarded([this, &kapat] { kapat = FormClose(); })();
    if (kapat) QDialog::reject();
}

// No value means that the user left without accepting. That differs from an empty list, which
// accepting an order without lines gives.
std::optional<QList<TeslimatSatiri>> siparis_teslimatAc(DataSet& Satirlar, QWidget* Sahip)
{
    auto form = std::make_unique<Tfsiparis_teslimat>(Satirlar, Sahip);
    fsiparis_teslimat = form.get();
    // Declared after form and so destroyed before it: the global pointer is null before the form
    // is deleted, also when an exception ends the call.
    struct Sifirla {
        ~Sifirla() { fsiparis_teslimat = nullptr; }
    } sifirla;
    // Loads the rows before the form is shown; the call made by showEvent() then finds the work
    // done.
    form->FormShow();
    const int sonuc = dialogHost().modal(QStringLiteral("Tfsiparis_teslimat"), [&form] { return form->exec(); });
    if (sonuc != mrOk || form->result() != QDialog::Accepted) return std::nullopt;
    // The list is copied into the returned value, because the form and its Sonuc are destroyed on
    // return.
    return form->Sonuc;
}

} // namespace vx
