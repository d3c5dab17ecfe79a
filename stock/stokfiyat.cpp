/*
 * Looks up one stock item by code or barcode and shows its price, exchange rate, local price,
 * balance and picture. stokFiyatBilgisiOku does all the reading and returns a plain record, while
 * the widget's StokAra formats that record into read-only boxes. Both search buttons, and Enter in
 * either input, end in StokAra with "S" for a code or "B" for a barcode. stokfiyatAc builds the
 * window and calls mastershow before it is shown.
 */
#include "stock/stokfiyat.h"

#include "framework/ortala.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4kur.h"
#include "core/u4yazi.h"
#include "framework/dblookupedit.h"
#include "framework/dokyonet.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "stock/stok.h"

#include <QAction>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace vx {

namespace {

// Formats by Turkish rules whatever the system locale is: 1234.5 with 2 decimals becomes
// "1.234,50".
QString sayi(double v, int ondalik)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', ondalik);
}

} // namespace

// A barcode is first turned into a stock code, and everything after that works from the code
// alone. Any kind other than "B" takes the text as the code. An unknown barcode gives an empty
// code, with which the later queries still run.
StokFiyatBilgisi stokFiyatBilgisiOku(Database& db, const QString& Tur, const QString& Metin)
{
    StokFiyatBilgisi b;
    b.StokKod = Tur == QLatin1String("B")
                    ? db.scalar(QStringLiteral("select STOKKOD from STOKBARKOD where STBARKOD=:STBARKOD"),
                                {{QStringLiteral("STBARKOD"), Metin}})
                          .toString()
                    : Metin;
    QueryDataSet kart(&db, QStringLiteral("select CINSI, SATFIYAT, SATPCNS, KDV from STOK where STOKKOD=:STOKKOD"));
    kart.Parameters = {{QStringLiteral("STOKKOD"), b.StokKod}};
    kart.Open();
    // Without a card the record keeps its default name, price, currency and KDV, and the steps
    // below go on with those.
    if (!kart.IsEmpty()) {
        b.Cinsi = kart.FieldByName(QStringLiteral("CINSI")).asString();
        b.SatFiyat = kart.FieldByName(QStringLiteral("SATFIYAT")).asFloat();
        b.SatPcns = kart.FieldByName(QStringLiteral("SATPCNS")).asString();
        b.Kdv = kart.FieldByName(QStringLiteral("KDV")).asInteger();
    }
    const QString yerel = session().DovizKodlari[0];
    // The local currency takes rate 1 without a lookup; the two codes are compared trimmed and in
    // upper case. Another currency's rate is rounded before it is used, so the local price agrees
    // with the rate shown on the screen.
    b.Kur = b.SatPcns.trimmed().toUpper() == yerel.trimmed().toUpper()
                ? 1
                : u4Yuvarla(session().TutarOndalik, u4KurOku(b.SatPcns, session().OturumTarihi));
    b.YerelFiyat = b.SatFiyat * b.Kur;
    // Kdv is an int, so dividing by 100.0 rather than 100 keeps the fraction. A price of 100 at
    // rate 1.5 with KDV 20 gives 100 × 1.5 × 1.2 = 180. The product is not rounded here, only when
    // it is formatted.
    b.KdvliFiyat = b.SatFiyat * b.Kur * (b.Kdv / 100.0 + 1);
    // Receipts add and issues subtract, each in base units; a line with another GC counts as 0,
    // and an item with no lines gives 0 through COALESCE. 10 in with BCARPAN 12 and 5 out with
    // BCARPAN 1 leave 120 - 5 = 115.
    b.Bakiye = db.scalar(QStringLiteral("select COALESCE(SUM(CASE WHEN GC='G' THEN MIKTAR*BCARPAN WHEN GC='C' THEN "
                                        "-MIKTAR*BCARPAN ELSE 0 END),0) from STOKHAR where STOKKOD=:STOKKOD"),
                         {{QStringLiteral("STOKKOD"), b.StokKod}})
                   .toDouble();
    // An empty code is skipped here, so documents stored without a stock code cannot supply a
    // picture.
    if (!b.StokKod.isEmpty()) {
        QueryDataSet belge(&db, QStringLiteral("select * from BELGE where STOKKOD=:STOKKOD order by DOCNO"));
        belge.Parameters = {{QStringLiteral("STOKKOD"), b.StokKod}};
        belge.Open();
        for (belge.First(); !belge.Eof(); belge.Next()) {
            const QString ad = belge.FieldByName(QStringLiteral("DOCNAME")).asString();
            // The ending is compared without regard to case, so "A.JPG" counts. The loop stops at
            // the first match in DOCNO order.
            if (!ad.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) continue;
            b.ResimDosya = docFileIn(DokKlasorYolu(belge), ad);
            break;
        }
    }
    return b;
}

TfStokFiyat::TfStokFiyat(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fStokFiyat"));
    setWindowTitle(QStringLiteral("Stok Fiyat Bilgisi"));
    // Closing the window also deletes it, so a pointer from stokfiyatAc must not be used after the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton8 = bar->addBarButton("ToolButton8", QStringLiteral("       Çıkış        "), QStyle::SP_DialogCloseButton);

    auto* sol = new QWidget(this);
    auto* panel = new QueryPanel(sol);
    Edit1 = panel->addCode(QStringLiteral("Stok Kodu"), "Edit1", {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    auto* grid = new QGridLayout;
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return b;
    };
    Button1 = button("Button1", "Ara");
    Button2 = button("Button2", "Stok Kart (F8)");
    Button3 = button("Button3", "Ara");
    auto* kodSatiri = new QHBoxLayout;
    kodSatiri->addWidget(panel);
    kodSatiri->addWidget(Button1);
    kodSatiri->addWidget(Button2);
    kodSatiri->addStretch(1);
    Edit10 = new QLineEdit(sol);
    Edit10->setObjectName(QStringLiteral("Edit10"));
    auto salt = [sol](const char* name) {
        auto* e = new QLineEdit(sol);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setMinimumWidth(160);
        return e;
    };
    edtCinsi = salt("edtCinsi");
    edtSatFiyat = salt("edtSatFiyat");
    edtSatPcns = salt("edtSatPcns");
    edtSatPcns->setMinimumWidth(50);
    edtSatPcns->setMaximumWidth(60);
    edtKur = salt("edtKur");
    edtYerelFiyat = salt("edtYerelFiyat");
    edtKdv = salt("edtKdv");
    edtKdvliFiyat = salt("edtKdvliFiyat");
    edtBakiye = salt("edtBakiye");
    for (QLineEdit* e : {edtSatFiyat, edtKur, edtYerelFiyat, edtKdv, edtKdvliFiyat, edtBakiye})
        e->setAlignment(Qt::AlignRight);
    lblYerelFiyat = new QLabel(QStringLiteral("Fiyatı"), sol);
    lblYerelFiyat->setObjectName(QStringLiteral("lblYerelFiyat"));
    int row = 0;
    // Adds one line to the grid and moves on, as row is captured by reference; the order of the
    // calls below is the order on the screen. The optional third widget stands to the right of the
    // box.
    auto satir = [&](QWidget* caption, QWidget* w, QWidget* after = nullptr) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(w, row, 1);
        if (after) grid->addWidget(after, row, 2);
        ++row;
    };
    auto etiket = [sol](const char* t) { return new QLabel(QString::fromUtf8(t), sol); };
    satir(etiket("Stok Barkod"), Edit10, Button3);
    satir(etiket("Stok Adı"), edtCinsi);
    satir(etiket("Satış Fiyatı"), edtSatFiyat, edtSatPcns);
    satir(etiket("Kur"), edtKur);
    satir(lblYerelFiyat, edtYerelFiyat);
    satir(etiket("Kdv"), edtKdv);
    satir(etiket("Kdv'li Fiyatı"), edtKdvliFiyat);
    satir(etiket("Stok Bakiye"), edtBakiye);
    // Column 3 holds no widget; it takes the spare width so that the boxes are not stretched.
    grid->setColumnStretch(3, 1);
    auto* sl = new QVBoxLayout(sol);
    sl->addLayout(kodSatiri);
    sl->addLayout(grid);
    sl->addStretch(1);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(200, 200);
    // The picture pane stays hidden until StokAra has an image, and the splitter leaves its room
    // to the left side meanwhile.
    Image1->hide();
    Splitter1 = new QSplitter(this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(sol);
    Splitter1->addWidget(Image1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(bar);
    root->addWidget(Splitter1, 1);

    auto* StokKart1 = new QAction(QStringLiteral("Stok Kartı"), this);
    StokKart1->setObjectName(QStringLiteral("StokKart1"));
    StokKart1->setShortcut(QKeySequence(Qt::Key_F8));
    // F8 works only while the focus is in this window or one of its children, so it does not clash
    // with the same key in other open windows.
    StokKart1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(StokKart1);
    // Shows the widget's own actions, here the stock card one, as the right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(StokKart1, &QAction::triggered, this, guarded(this, &TfStokFiyat::StokKart1Click));
    connect(Button1, &QToolButton::clicked, this, guarded(this, &TfStokFiyat::Button1Click));
    connect(Button2, &QToolButton::clicked, this, guarded(this, &TfStokFiyat::StokKart1Click));
    connect(Button3, &QToolButton::clicked, this, guarded(this, &TfStokFiyat::Button3Click));
    connect(ToolButton8, &QToolButton::clicked, this, guarded(this, &TfStokFiyat::ToolButton8Click));
    // Enter has to be caught before the edits handle it themselves, so both send their events
    // through eventFilter.
    Edit1->installEventFilter(this);
    Edit10->installEventFilter(this);
}

void TfStokFiyat::mastershow()
{
    setListColour(*this);
    lblYerelFiyat->setText(session().DovizKodlari[0] + QStringLiteral(" Fiyatı"));
}

void TfStokFiyat::StokAra(const QString& Tur, const QString& Metin)
{
    Bilgi = stokFiyatBilgisiOku(dbDeri().connection(), Tur, Metin);
    const int tutar = session().TutarOndalik;
    edtCinsi->setText(Bilgi.Cinsi);
    edtSatFiyat->setText(sayi(Bilgi.SatFiyat, tutar));
    edtSatPcns->setText(Bilgi.SatPcns);
    edtKur->setText(sayi(Bilgi.Kur, tutar));
    edtYerelFiyat->setText(sayi(Bilgi.YerelFiyat, tutar));
    edtKdv->setText(QString::number(Bilgi.Kdv));
    edtKdvliFiyat->setText(sayi(Bilgi.KdvliFiyat, tutar));
    edtBakiye->setText(sayi(Bilgi.Bakiye, session().MiktarOndalik));
    // The previous item's picture goes first, or it would stay beside the new figures when the new
    // item has none.
    Image1->clear();
    Image1->hide();
    if (Bilgi.ResimDosya.isEmpty()) return;
    QImageReader reader(Bilgi.ResimDosya);
    const QImage img = reader.read();
    // By now the boxes are filled, so a picture that cannot be read raises an error but leaves the
    // figures on the screen.
    if (img.isNull())
        throw std::runtime_error(QStringLiteral("%1 resmi yüklenemedi: %2").arg(Bilgi.ResimDosya, reader.errorString()).toStdString());
    // Fits the picture into 400 × 400 with its proportions kept: 1600 × 800 becomes 400 × 200. A
    // smaller picture is enlarged the same way.
    Image1->setPixmap(QPixmap::fromImage(img.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    Image1->show();
}

void TfStokFiyat::Button1Click()
{
    StokAra(QStringLiteral("S"), Edit1->text());
}

void TfStokFiyat::Button3Click()
{
    StokAra(QStringLiteral("B"), Edit10->text());
}

void TfStokFiyat::StokKart1Click()
{
    const QString kod = Edit1->text();
    if (kod.trimmed().isEmpty()) return;
    stokKartiAc(kod);
}

void TfStokFiyat::ToolButton8Click()
{
    close();
}

// Handles both the main Enter key and the one on the keypad. guarded returns a callable, which the
// second pair of parentheses runs at once, so Enter takes the same route as the button. Returning
// true consumes the key; other events go on to the base class.
bool TfStokFiyat::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == Edit1) { // Edit1KeyDown
                guarded(this, &TfStokFiyat::Button1Click)();
                return true;
            }
            if (o == Edit10) { // Edit10KeyDown
                guarded(this, &TfStokFiyat::Button3Click)();
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// Gets Escape when the focused child has not consumed it, and closes as the exit button does.
void TfStokFiyat::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        guarded(this, &TfStokFiyat::ToolButton8Click)();
        return;
    }
    QWidget::keyPressEvent(e);
}

TfStokFiyat* stokfiyatAc()
{
    auto* f = new TfStokFiyat;
    f->mastershow();
    if (fmenu) {
        // With a main window the form becomes an MDI child, and the size is set on what
        // addMdiChild returns, not on the form. Without one it opens as a window of its own.
        fmenu->addMdiChild(f)->resize(820, 420);
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
