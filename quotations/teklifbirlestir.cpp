/*
 * Collects quotation numbers in a list, marks one as the source of the header and passes both to
 * the creation of a merged quotation. SeciliTeklifler is the master copy: adding and removing
 * change it, and BirlestirListeYenile then rebuilds the query behind the grid from it. UstTeklifNo
 * is kept apart from the rows and read when the grid paints, so a change to it needs only a
 * repaint. FormShow prepares the grid once, before the first query. Keys pressed in the grid come
 * through the event filter, other keys through keyPressEvent.
 */
#include "quotations/teklifbirlestir.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4teklifpaket.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/reportform.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"
#include "framework/u4popup.h"
#include "quotations/teklif.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

TfTeklifBirlestir::TfTeklifBirlestir(QWidget* parent) : QWidget(parent), liste(&dbDeri().connection())
{
    setObjectName(QStringLiteral("fTeklifBirlestir"));
    setWindowTitle(QStringLiteral("Teklif Birleştir"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 500);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("ToolButton3", QStringLiteral("Birleştir"), QStyle::SP_DialogApplyButton,
                                     [this] { ToolButton3Click(); })
                       .into(&ToolButton3),
                   ReportButton::own("ToolButton4", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { close(); })
                       .into(&ToolButton4)});

    auto* yan = new QWidget(this);
    yan->setObjectName(QStringLiteral("pnlYan"));
    auto* yanKutu = new QVBoxLayout(yan);
    yanKutu->setContentsMargins(2, 2, 2, 2);
    const auto yanDugme = [&](const char* ad, const char* ipucu) {
        auto* b = new QToolButton(yan);
        b->setObjectName(QLatin1String(ad));
        b->setToolTip(QString::fromUtf8(ipucu));
        b->setAutoRaise(true);
        b->setIconSize(QSize(24, 24));
        b->setMinimumSize(32, 32);
        yanKutu->addWidget(b);
        return b;
    };
    sbTeklifEkle = yanDugme("sbTeklifEkle", "Teklif Ekle (F6)");
    sbTeklifCikar = yanDugme("sbTeklifCikar", "Teklif Çıkar (DEL)");
    sbDefMaster = yanDugme("sbDefMaster", "Üst bilgilerin alınacağı teklif (F5)");
    yanKutu->addStretch(1);

    grdBirlestir = new DataGrid(this);
    grdBirlestir->setObjectName(QStringLiteral("grdBirlestir"));
    // The filter sits on the inner table view, which receives the keys, so it sees them before the
    // table handles them itself.
    grdBirlestir->view()->installEventFilter(this);

    auto* orta = new QHBoxLayout;
    orta->addWidget(yan);
    orta->addWidget(grdBirlestir, 1);
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(0);
    ana->addWidget(bar);
    ana->addLayout(orta, 1);

    connect(sbTeklifEkle, &QToolButton::clicked, this, guarded([this] { sbTeklifEkleClick(); }));
    connect(sbTeklifCikar, &QToolButton::clicked, this, guarded([this] { sbTeklifCikarClick(); }));
    connect(sbDefMaster, &QToolButton::clicked, this, guarded([this] { sbDefMasterClick(); }));
    connect(grdBirlestir, &DataGrid::activated, this, guarded([this] { grdBirlestirDBTVDblClick(); }));
}

TfTeklifBirlestir::~TfTeklifBirlestir()
{
    // The grid is a child widget, deleted by the QWidget destructor after the member liste is
    // already gone. Detaching here keeps it from holding a destroyed dataset.
    grdBirlestir->setDataSet(nullptr);
}

void TfTeklifBirlestir::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event each time the window is shown again; without this test FormShow would
    // empty the collected list.
    if (m_gosterildi) return;
    m_gosterildi = true;
    runGuarded([this] { FormShow(); });
}

void TfTeklifBirlestir::FormShow()
{
    // Set here too, so that a direct call of FormShow before the window is shown is not repeated
    // by showEvent.
    m_gosterildi = true;
    UstTeklifNo = -1;
    // Without the shared pictures the buttons say what they do.
    const std::pair<QToolButton*, int> resimler[] = {{sbTeklifEkle, 17}, {sbTeklifCikar, 15}, {sbDefMaster, 53}};
    const char* const yazilar[] = {"Ekle (F6)", "Çıkar (Del)", "Üst Bilgi (F5)"};
    for (int i = 0; i < 3; ++i)
        if (!u4ResimYukle(resimler[i].second, resimler[i].first)) {
            resimler[i].first->setText(QString::fromUtf8(yazilar[i]));
            resimler[i].first->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    SeciliTeklifler.clear();
    GridDef shape;
    QString baslik, sahalar;
    u4cxListeSahaYapBag(&shape, nullptr, QStringLiteral("L_TEKLIF"), baslik, sahalar, dbDeri().connection());
    grdBirlestir->setGridDef(shape);
    grdBirlestir->setEditable(false);
    // No grouping and no filter row on this list.
    if (QWidget* p = grdBirlestir->groupPanel()) p->hide();
    grdBirlestir->setFilterRowVisible(false);
    // The header quotation's row in red.
    grdBirlestir->setRowColorHook([this](const RowValues& r) -> std::optional<RowColors> {
        // The hook reads UstTeklifNo at the time of painting. The value -1 means no header
        // quotation, so no row is coloured.
        if (UstTeklifNo < 0 || r.value(QStringLiteral("FISNO")).toDouble() != UstTeklifNo) return std::nullopt;
        return RowColors{QColor(Qt::red), QColor(Qt::white)};
    });
    BirlestirListeYenile();
}

void TfTeklifBirlestir::BirlestirListeYenile()
{
    // The numbers are bound; the list keeps the order they were added in.
    QStringList adlar, sira;
    Params p;
    // For the numbers 120 and 45 the text becomes "FISNO in (:N0,:N1) order by case FISNO when :S0
    // then 0 when :S1 then 1 end". Each number is bound twice, under an N and an S name, so that
    // every placeholder has its own parameter.
    for (int i = 0; i < SeciliTeklifler.size(); ++i) {
        adlar << QStringLiteral(":N%1").arg(i);
        sira << QStringLiteral("when :S%1 then %1").arg(i);
        p.emplace_back(QStringLiteral("N%1").arg(i), SeciliTeklifler[i].toDouble());
        p.emplace_back(QStringLiteral("S%1").arg(i), SeciliTeklifler[i].toDouble());
    }
    liste.Close();
    // With nothing collected the impossible condition still returns the columns, so the grid has
    // its fields but no rows.
    liste.SQL = adlar.isEmpty() ? QStringLiteral("select * from TEKLIF where 1=2")
                                : QStringLiteral("select * from TEKLIF where FISNO in (") + adlar.join(u',')
                                      + QStringLiteral(") order by case FISNO ") + sira.join(u' ') + QStringLiteral(" end");
    liste.Parameters = p;
    liste.Open();
    if (Field* f = liste.FindField(QStringLiteral("FISNO"))) f->DisplayFormat = QStringLiteral("0");
    // The grid is attached after the first opening and keeps the same dataset through later ones.
    if (grdBirlestir->dataSet() != &liste) grdBirlestir->setDataSet(&liste);
}

QString TfTeklifBirlestir::guncelNo() const
{
    if (!liste.Active() || liste.IsEmpty()) return QString();
    // Fixed notation without decimals gives the same text that sbTeklifEkleClick stores. The
    // default format would turn 1234567 into "1.23457e+06", and removeAll would not find it.
    return QString::number(liste.FieldByName(QStringLiteral("FISNO")).asFloat(), 'f', 0);
}

void TfTeklifBirlestir::noyaGit(const QString& No)
{
    if (!liste.Active() || No.isEmpty()) return;
    // A number that is not in the list puts the cursor on the first row.
    if (!liste.Locate(QStringLiteral("FISNO"), No.toDouble())) liste.First();
}

void TfTeklifBirlestir::sbTeklifEkleClick()
{
    QString secim;
    u4listAc(QStringLiteral("TEKLIF"), QString(), QStringLiteral("FISNO"), QStringLiteral("FISNO"),
             QStringLiteral("FISNO"), QString(), nullptr, QString(), QString(), QString(), secim);
    bool ok = false;
    const double n = secim.trimmed().toDouble(&ok);
    // An empty or non-numeric choice ends here with the list unchanged.
    if (!ok) return;
    // The number is written back in one fixed form, so "120" and "120.0" count as the same
    // quotation in the duplicate test.
    const QString no = QString::number(n, 'f', 0);
    if (SeciliTeklifler.contains(no)) {
        u4Uyari(QStringLiteral("Belirttiğiniz teklif zaten eklenmiş"));
    } else {
        SeciliTeklifler << no;
        BirlestirListeYenile();
        // The first quotation becomes the header source by itself; later ones leave the mark
        // alone.
        if (liste.RecordCount() == 1) UstTeklifNo = n;
    }
    // Reached for a duplicate as well, so the cursor goes to the row that is already there.
    noyaGit(no);
    grdBirlestir->view()->viewport()->update();
}

void TfTeklifBirlestir::sbTeklifCikarClick()
{
    if (!liste.Active() || liste.IsEmpty()) return;
    if (u4Mesaj(QStringLiteral("Seçili teklifi listeden çıkarmak istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    // The number has to be read before the refresh, which reopens the list and loses the current
    // row.
    const QString no = guncelNo();
    SeciliTeklifler.removeAll(no);
    BirlestirListeYenile();
    // When the header quotation itself is removed, the mark passes to the row the reopened list
    // stands on. An emptied list is handled first, as it has no row to read FISNO from.
    if (SeciliTeklifler.isEmpty()) UstTeklifNo = -1;
    else if (no.toDouble() == UstTeklifNo) UstTeklifNo = liste.FieldByName(QStringLiteral("FISNO")).asFloat();
    grdBirlestir->view()->viewport()->update();
}

void TfTeklifBirlestir::sbDefMasterClick()
{
    if (!liste.Active() || liste.IsEmpty()) return;
    UstTeklifNo = liste.FieldByName(QStringLiteral("FISNO")).asFloat();
    grdBirlestir->view()->viewport()->update();
}

void TfTeklifBirlestir::grdBirlestirDBTVDblClick()
{
    if (!liste.Active() || liste.IsEmpty()) return;
    const QString no = guncelNo();
    const QString tur = liste.FieldByName(QStringLiteral("FISTURU")).asString();
    // The row's own FISTURU is passed on, so the form opens for the kind of that quotation.
    teklifAc(false, false, QStringLiteral("FISNO=") + no, 0, QStringLiteral("1"), QString(), session().OturumTarihi, this,
             tur);
}

bool TfTeklifBirlestir::grdBirlestirDBTVKeyDown(int Key)
{
    switch (Key) {
    case Qt::Key_F5: sbDefMasterClick(); return true;
    case Qt::Key_Delete: sbTeklifCikarClick(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: grdBirlestirDBTVDblClick(); return true;
    default: return false;
    }
}

bool TfTeklifBirlestir::FormKeyDown(int Key)
{
    if (Key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (Key != Qt::Key_F6) return false;
    sbTeklifEkleClick();
    return true;
}

void TfTeklifBirlestir::keyPressEvent(QKeyEvent* e)
{
    bool kullanildi = false;
    // Only the form's keys are tried here. Delete, F5 and Enter act on a row and work only while
    // the grid's view has the focus.
    runGuarded([&] { kullanildi = FormKeyDown(e->key()); });
    if (!kullanildi) QWidget::keyPressEvent(e);
}

bool TfTeklifBirlestir::eventFilter(QObject* o, QEvent* e)
{
    if (o == grdBirlestir->view() && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        bool kullanildi = false;
        // The form's keys come first, and the grid's are tried only if those did not use the key.
        // Returning true then keeps the table from handling it as well.
        runGuarded([&] { kullanildi = FormKeyDown(k) || grdBirlestirDBTVKeyDown(k); });
        if (kullanildi) return true;
    }
    return QWidget::eventFilter(o, e);
}

void TfTeklifBirlestir::ToolButton3Click()
{
    // The list is read again so that the count comes from rows now in TEKLIF; a number that has no
    // row there does not count towards the two.
    BirlestirListeYenile();
    if (liste.RecordCount() < 2) {
        u4Uyari(QStringLiteral("En az 2 teklif belirtmelisiniz"));
        return;
    }
    u4YeniTeklifOlustur(SeciliTeklifler, QStringList(), this, true, UstTeklifNo);
}

} // namespace vx
