/*
 * Shows one tile per state group of the quality documents, each with a count and a button that
 * opens the matching list. The constructor builds the tiles from the kKutular table and keeps
 * their labels in kutular, and MasterShow then fills them through EkranYenile, which reads the
 * counts in a single call. The list form and the document form are given this panel as their
 * caller. The document form calls EkranYenile again when it closes, so the counts follow what was
 * done there.
 */
#include "organiser/kalite_dokumantakibi.h"

#include "core/dmderi.h"
#include "core/u4yetki.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4pencere.h"
#include "organiser/kalite_dokumanlist.h"
#include "organiser/kysonay.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// One tile: the group box it stands in, its caption, its list kind, and whether a count above zero
// is shown in red.
struct KutuTanimi {
    const char *panel, *baslik, *tur;
    bool kirmizi;
};
// The order here is the order of the tiles inside each group box. Each panel text must match an
// entry of panelSirasi exactly, because the constructor finds the group box by that text and uses
// the result without a null test. "DAA" stands in two panels on purpose of the layout, so a kind
// is not a unique key.
const KutuTanimi kKutular[] = {
    {"Dökümanlar", "Yeni Dökümanlar", "DYN", true},
    {"Dökümanlar", "Güncel Dökümanlar", "GUN", true},
    {"Dökümanlar", "Arşiv Dökümanlar", "DAA", true},
    {"Dökümanlar", "Tüm Dökümanlar", "GEN", false},
    {"Döküman Onayı", "Onay Bekleyenler", "DFB", true},
    {"Döküman Onayı", "Onaylananlar", "DFO", true},
    {"Döküman Onayı", "Reddedilenler", "DFR", true},
    {"Döküman Revizyon", "Revizyon İstek", "DRI", true},
    {"Döküman Revizyon", "Revizyon Onaylananlar", "DRO", true},
    {"Döküman Revizyon", "Revizyon Reddedilenler", "DRR", true},
    {"Döküman Revizyon", "Revize Edilenler", "DRE", true},
    {"Döküman Arşiv", "Arşiv İstek", "DAI", true},
    {"Döküman Arşiv", "Arşiv Onaylananlar", "DAO", true},
    {"Döküman Arşiv", "Arşiv Reddedilenler", "DAR", true},
    {"Döküman Arşiv", "Arşiv Dökümanlar", "DAA", true},
};

} // namespace

Tfkalite_dokumantakibi::Tfkalite_dokumantakibi(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fkalite_dokumantakibi"));
    setWindowTitle(QStringLiteral("Kalite Döküman Takibi"));
    resize(900, 560);
    setListColour(*this);
    auto* bar = new BilgiGirisBar(this);
    btnDokumanEkle = bar->addBarButton("btnDokumanEkle", QStringLiteral("Döküman &Ekle"), QStyle::SP_FileDialogNewFolder);
    btnYenile = bar->addBarButton("btnYenile", QStringLiteral("&Yenile"), QStyle::SP_BrowserReload);
    btnCikis = bar->addBarButton("btnCikis", QStringLiteral("       Çıkış       "), QStyle::SP_DialogCloseButton);
    bar->setGeometry(0, 0, width(), bar->sizeHint().height());
    bar->setObjectName(QStringLiteral("ToolBar1"));

    pnlKutular = new QFrame(this);
    pnlKutular->setObjectName(QStringLiteral("pnlKutular"));
    auto* grid = new QGridLayout(pnlKutular);
    QMap<QString, QGroupBox*> paneller;
    // Counts how often each kind has been used so far, which keeps the object names of repeated
    // kinds apart.
    QMap<QString, int> sira;
    const QStringList panelSirasi{QStringLiteral("Dökümanlar"), QStringLiteral("Döküman Onayı"),
                                  QStringLiteral("Döküman Revizyon"), QStringLiteral("Döküman Arşiv")};
    for (int i = 0; i < panelSirasi.size(); ++i) {
        auto* g = new QGroupBox(panelSirasi[i], pnlKutular);
        g->setObjectName(QStringLiteral("pnl%1").arg(i + 1));
        g->setAutoFillBackground(true);
        new QVBoxLayout(g);
        // Two columns, filled row by row: the third panel (i = 2) lands in row 1, column 0.
        grid->addWidget(g, i / 2, i % 2);
        paneller.insert(panelSirasi[i], g);
    }
    for (const KutuTanimi& k : kKutular) {
        QGroupBox* g = paneller.value(QString::fromUtf8(k.panel));
        auto* satir = new QFrame(g);
        satir->setFrameShape(QFrame::StyledPanel);
        auto* l = new QHBoxLayout(satir);
        auto* baslik = new QLabel(QString::fromUtf8(k.baslik), satir);
        baslik->setMinimumWidth(170);
        Kutu kutu;
        kutu.tur = QLatin1String(k.tur);
        kutu.baslik = QString::fromUtf8(k.baslik);
        kutu.kirmizi = k.kirmizi;
        // The first tile of a kind gets n = 0 and no suffix, later ones get n + 1. The two "DAA"
        // tiles therefore become lblDAA and btnDAA, then lblDAA2 and btnDAA2.
        const int n = sira[kutu.tur]++;
        kutu.adet = new QLabel(QStringLiteral("0"), satir);
        kutu.adet->setObjectName(QStringLiteral("lbl") + kutu.tur + (n ? QString::number(n + 1) : QString()));
        kutu.adet->setMinimumWidth(60);
        kutu.adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = kutu.adet->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        kutu.adet->setFont(f);
        kutu.goster = new QPushButton(QStringLiteral("Göster"), satir);
        kutu.goster->setObjectName(QStringLiteral("btn") + kutu.tur + (n ? QString::number(n + 1) : QString()));
        l->addWidget(baslik);
        l->addWidget(kutu.adet);
        l->addWidget(kutu.goster);
        g->layout()->addWidget(satir);
        // The click handler outlives this loop pass, so it captures its own copies of the kind and
        // caption instead of referring to the local kutu.
        const QString tur = kutu.tur, bas = kutu.baslik;
        connect(kutu.goster, &QPushButton::clicked, this, guarded([this, tur, bas] { kalite_dokumanlistAc(tur, bas, this); }));
        kutular << kutu;
    }
    // The stretch below the last tile keeps the tiles packed at the top when a neighbouring panel
    // in the same row is taller.
    for (QGroupBox* g : paneller) static_cast<QVBoxLayout*>(g->layout())->addStretch(1);
    pnlKutular->adjustSize();
    // The fixed size lets resizeEvent centre the block by moving it, without laying it out again.
    pnlKutular->setFixedSize(pnlKutular->sizeHint());

    connect(btnDokumanEkle, &QToolButton::clicked, this, guarded([this] { btnDokumanEkleClick(); }));
    connect(btnYenile, &QToolButton::clicked, this, guarded([this] { EkranYenile(); }));
    // Inside an MDI area the subwindow must be closed, since closing only the inner widget would
    // leave its frame behind.
    connect(btnCikis, &QToolButton::clicked, this, [this] {
        if (auto* w = qobject_cast<QMdiSubWindow*>(parentWidget())) w->close();
        else close();
    });
}

// Runs after the form has been opened. The add button follows the user's "INS" right on
// M_KALITE_BELGE, and the counts are read last.
void Tfkalite_dokumantakibi::MasterShow()
{
    u4FormDiziEkle(&staticMetaObject);
    btnDokumanEkle->setEnabled(u4AltYetkiKontrol(QStringLiteral("M_KALITE_BELGE"), QStringLiteral("INS"), false));
    EkranYenile();
}

void Tfkalite_dokumantakibi::etiketYaz(QLabel* etiket, int adet, bool kirmizi)
{
    etiket->setText(QString::number(adet));
    QPalette p = etiket->palette();
    // Black is set explicitly as well, so a label that was red goes back to black when its count
    // falls to zero.
    p.setColor(QPalette::WindowText, kirmizi && adet > 0 ? Qt::red : Qt::black);
    etiket->setPalette(p);
}

// Reads the counts once under the user's rights filter, and kysTurSayisi picks each tile's figure
// from that one map. Both tiles of a repeated kind therefore show the same number.
void Tfkalite_dokumantakibi::EkranYenile()
{
    // One grouped statement for every tile.
    const QMap<QString, int> sayilar = kysDurumSayilari(dbDeri().connection(), u4YetkiFiltre(QStringLiteral("A")));
    for (const Kutu& k : std::as_const(kutular)) etiketYaz(k.adet, kysTurSayisi(sayilar, k.tur), k.kirmizi);
}

// Recounts a single label with its own query. The state condition of the kind is added to the
// rights filter, so the rows are already narrowed and the "GEN" figure of that result is used.
// With a rights filter R and a state condition S the text is "R AND S"; if one of them is empty,
// the other stands alone.
void Tfkalite_dokumantakibi::ServisAdetAl(const QString& tur, QLabel* etiket, bool kirmizi)
{
    QString yetki = u4YetkiFiltre(QStringLiteral("A")).trimmed();
    const QString durum = kysDurumFiltresi(tur);
    if (!durum.isEmpty()) yetki = yetki.isEmpty() ? durum : yetki + QStringLiteral(" AND ") + durum;
    etiketYaz(etiket, kysTurSayisi(kysDurumSayilari(dbDeri().connection(), yetki), QStringLiteral("GEN")), kirmizi);
}

QLabel* Tfkalite_dokumantakibi::adetEtiketi(const QString& tur) const
{
    for (const Kutu& k : kutular)
        if (k.tur == tur) return k.adet;
    return nullptr;
}

void Tfkalite_dokumantakibi::btnDokumanEkleClick()
{
    // "H" becomes the new document's DKD value and selects the module in Tfkysbelge::MasterShow.
    // Passing this form as the caller is what gets the tiles recounted when the document form
    // closes.
    kysbelgeAc({.yeni = true, .liste = QStringLiteral("1"), .ek = {{QStringLiteral("deger"), QStringLiteral("H")}}}, this);
}

void Tfkalite_dokumantakibi::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (auto* bar = findChild<QWidget*>(QStringLiteral("ToolBar1"))) bar->setGeometry(0, 0, width(), bar->height());
    // Centres the fixed block: a 900 wide form with a 600 wide block puts it at x = 150. In a form
    // smaller than the block the position turns negative and both edges are cut evenly.
    pnlKutular->move((width() - pnlKutular->width()) / 2, (height() - pnlKutular->height()) / 2);
}

void Tfkalite_dokumantakibi::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Going through the button keeps the MDI handling of its click handler in one place.
        btnCikis->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

Tfkalite_dokumantakibi* kalite_dokumantakibiAc()
{
    auto* f = openMdiForm<Tfkalite_dokumantakibi>(nullptr);
    // Called on each opening, so the rights and the counts are read anew every time.
    f->MasterShow();
    return f;
}

} // namespace vx
