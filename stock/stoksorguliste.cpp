#include "stock/stoksorguliste.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/openroutines.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "core/u4yetki.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/guarded.h"
#include "framework/querypanel.h"
#include "framework/u4pencere.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

StokSorguListeFormu::StokSorguListeFormu(const char* name, const QString& caption, const QString& excelCaption,
                                         bool dizayn, const QString& cikis, QWidget* parent)
    : QWidget(parent), m_cikis(cikis)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    tbListe = bar->addBarButton("tbListe", QStringLiteral("Liste"), QStyle::SP_FileDialogDetailedView);
    bar->addSeparator();
    tbRapor1 = bar->addBarButton("tbRapor1", QStringLiteral("Rapor"), QStyle::SP_FileIcon);
    if (!excelCaption.isEmpty()) tbExcel = bar->addBarButton("tbExcel", excelCaption, QStyle::SP_DialogSaveButton);
    m_bar = bar;
    m_cikisAyrac = bar->addSeparator();
    m_listeYeri = m_cikisAyrac;
    if (dizayn) {
        tbDizayn = bar->addBarButton("ToolButton1", QStringLiteral("Liste Dizaynı"), QStyle::SP_FileDialogListView);
        m_listeYeri = bar->actions().constLast();
        bar->removeAction(m_listeYeri);
        bar->insertAction(m_cikisAyrac, m_listeYeri);
    }
    tbCikis = bar->addBarButton("tbCikis", cikis, QStyle::SP_DialogCloseButton);

    auto* sorguSayfa = new QWidget(this);
    sorguSayfa->setObjectName(QStringLiteral("Sorgu"));
    panel = new QueryPanel(sorguSayfa);
    m_sorguYerlesim = new QVBoxLayout(sorguSayfa);
    m_sorguYerlesim->addWidget(panel);
    m_sorguYerlesim->addStretch();

    auto* listeSayfa = new QWidget(this);
    listeSayfa->setObjectName(QStringLiteral("Liste"));
    cxGrid1 = new DataGrid(listeSayfa);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    lblKayit = new QLabel(listeSayfa);
    lblKayit->setObjectName(QStringLiteral("lblKayit"));
    auto* ll = new QVBoxLayout(listeSayfa);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(cxGrid1, 1);
    ll->addWidget(lblKayit);

    PageControl1 = new QStackedWidget(this);
    PageControl1->addWidget(sorguSayfa);
    PageControl1->addWidget(listeSayfa);
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(0);
    ana->addWidget(bar);
    ana->addWidget(PageControl1, 1);

    connect(tbListe, &QToolButton::clicked, this, guarded([this] { tbListeClick(); }));
    connect(tbRapor1, &QToolButton::clicked, this, guarded([this] { tbRapor1Click(); }));
    if (tbExcel) connect(tbExcel, &QToolButton::clicked, this, guarded([this] { tbExcelClick(); }));
    if (tbDizayn) connect(tbDizayn, &QToolButton::clicked, this, guarded([this] { tbDizaynClick(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DblClick(); }));
}

StokSorguListeFormu::~StokSorguListeFormu()
{
    cxGrid1->setDataSet(nullptr);
}

bool StokSorguListeFormu::listeSayfasinda() const
{
    return PageControl1->currentIndex() == 1;
}

void StokSorguListeFormu::listeHazirla(const QString& listeKodu)
{
    m_listeKodu = listeKodu;
    setListColour(*this);
    if (!sonuc.Active()) sonuc.Open();
    GridDef sekil;
    QString baslik;
    u4cxListeSahaYap(&sekil, nullptr, listeKodu, baslik, m_saha);
    cxGrid1->setGridDef(sekil);
    cxGrid1->setEditable(false);
    cxGrid1->setDataSet(&sonuc);
    u4FormDiziEkle(metaObject());
    sorguDurumu();
}

void StokSorguListeFormu::sorguDurumu()
{
    PageControl1->setCurrentIndex(0);
    tbCikis->setText(m_cikis);
    tbCikis->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    tbRapor1->setEnabled(false);
    if (tbExcel) tbExcel->setEnabled(false);
    for (QToolButton* b : m_listeDugmeleri) b->setEnabled(false);
    if (tbDizayn) tbDizayn->setEnabled(!dizaynListede);
    tbListe->setEnabled(true);
}

void StokSorguListeFormu::kayitSayisiGoster()
{
    lblKayit->setText(QStringLiteral("Kayıt Sayısı : ")
                      + QLocale(QLocale::Turkish, QLocale::Turkey).toString(qlonglong(sonuc.RecordCount())));
}

QToolButton* StokSorguListeFormu::listeDugmesi(const char* name, const QString& caption, QStyle::StandardPixmap icon)
{
    // Made on the bar's end, then moved before "Liste Dizaynı" (or the exit button's separator).
    QToolButton* b = m_bar->addBarButton(name, caption, icon);
    QAction* eklenen = m_bar->actions().constLast();
    m_bar->removeAction(eklenen);
    m_bar->insertAction(m_listeYeri, eklenen);
    b->setEnabled(listeSayfasinda());
    m_listeDugmeleri << b;
    return b;
}

void StokSorguListeFormu::sorguyaEkle(QWidget* w)
{
    m_sorguYerlesim->insertWidget(m_sorguYerlesim->count() - 1, w);
}

void StokSorguListeFormu::tbListeClick()
{
    listeOncesi();
    tbCikis->setText(QStringLiteral("Geri"));
    tbCikis->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    PageControl1->setCurrentIndex(1);
    tbRapor1->setEnabled(true);
    if (tbExcel) tbExcel->setEnabled(true);
    for (QToolButton* b : m_listeDugmeleri) b->setEnabled(true);
    if (tbDizayn) tbDizayn->setEnabled(!dizaynSorguda);
    tbListe->setEnabled(false);
    SorguAc();
    cxGrid1->setFocus();
}

void StokSorguListeFormu::tbCikisClick()
{
    if (listeSayfasinda()) {
        sorguDurumu();
        return;
    }
    closeForm(*this);
}

void StokSorguListeFormu::tbExcelClick()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().cxGridExcelAc(cxGrid1);
}

void StokSorguListeFormu::tbDizaynClick()
{
    if (!u4ModulYetkiKontrol(QStringLiteral("M_TNM_LISTDIZ"), true)) return;
    formSeams().Tfrapharm_lst(this, dizaynBasligi.isEmpty() ? windowTitle() : dizaynBasligi, m_listeKodu, QStringLiteral("01"), QStringLiteral("L"));
}

void StokSorguListeFormu::keyPressEvent(QKeyEvent* e)
{
    const bool sorguda = !listeSayfasinda();
    if (!formKey(e, sorguda ? std::function<void()>([this] { tbListeClick(); }) : std::function<void()>(),
                 [this] { tbCikisClick(); }))
        QWidget::keyPressEvent(e);
}

void StokSorguListeFormu::tarihleriIste(const QDate& bas, const QDate& bit)
{
    if (bas.isValid() && bit.isValid()) return;
    u4Mesaj(QStringLiteral("Başlangıç ve bitiş tarihlerini giriniz"), QStringLiteral("Uyarı"), 2);
    throw SilentAbort();
}

void StokSorguListeFormu::baslikSorupYazdir()
{
    QString baslik = windowTitle(), girilen;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, girilen);
    if (girilen.trimmed().isEmpty()) return;
    formSeams().DBGridYazdir(cxGrid1, girilen, QString());
}

void StokSorguListeFormu::satirinStokKartiniAc()
{
    if (sonuc.RecordCount() == 0 || !sonuc.FindField(QStringLiteral("STOKKOD"))) return;
    Database& db = dbDeri().connection();
    const QString kod = sonuc.FieldByName(QStringLiteral("STOKKOD")).asString();
    const QString tip =
        db.scalar(QStringLiteral("SELECT STOKTIPI FROM STOK WHERE STOKKOD = :STOKKOD"), {{QStringLiteral("STOKKOD"), kod}})
            .toString();
    stokAcSeam()(false, 0, QStringLiteral("STOKKOD=") + db.dialect().quoteLiteral(kod), QStringLiteral("1"), QString(), tip);
}

QueryLookup stokOzelKodArama(const char* falan)
{
    return QueryLookup{.field = QString(), .table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                       .filter = QStringLiteral("FALAN='%1'").arg(QLatin1String(falan))};
}

void stokRaporuGoster(QWidget& f)
{
    if (auto* menu = qobject_cast<Tfmenu*>(fmenu)) {
        menu->addMdiChild(&f)->resize(f.size());
    } else {
        f.show();
    }
    ortala(f);
}

} // namespace vx
