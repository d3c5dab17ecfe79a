/*
 * Shows a ready result set of life-limited parts in a grid and passes it on to printing, Excel,
 * SMS, e-mail, fax and the customer card. The opener hands over the kind of list and the data set,
 * and mastershow then picks the title and grid layout by that kind. The three sending actions
 * first check the visible columns, then gather their recipients through one shared function and
 * open the sending form with them. The data set is shared by the grid and the actions and may be
 * absent, so the actions test it before reading.
 */
#include "service/arz_omurlu_list.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formopen.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "reporting/ultimdbreport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

constexpr int kGenislik = 900, kYukseklik = 560;

// One kind of list: the key compared with Tur, the window title and the name of the grid layout.
struct Liste {
    const char *tur, *baslik, *sekil;
};
const Liste kListeler[] = {{"K", "Ömürlü Malzeme Kontrol Listesi", "L_OTAKIP5"},
                           {"L", "Ömürlü Malzeme Listesi", "L_OTAKIP6"},
                           {"I", "Ömürlü Malzeme İhtiyaç Listesi", "L_OTAKIP7"}};

// An unknown or empty kind falls back to the first entry, "K", so a caller always gets a usable
// layout.
const Liste& listeOf(const QString& tur)
{
    for (const Liste& l : kListeler)
        if (tur == QLatin1String(l.tur)) return l;
    return kListeler[0];
}

// A field the result lacks gives empty text instead of a null access, which lets callers append
// one entry per list regardless.
QString metin(const DataSet& d, int row, const Field* f)
{
    return f ? d.rowValue(row, *f).toString() : QString();
}

} // namespace

// Builds three parallel lists in which the same index means the same recipient. Each filled
// address field of a row adds one entry: a row with both CEPTEL and CEPTEL2 gives two, with its
// code and name repeated. Equal addresses in different rows are not merged.
OmurluAlicilar omurluAlicilari(const DataSet& d, const QStringList& adresler, bool firma)
{
    OmurluAlicilar out;
    if (!d.Active()) return out;
    const Field* kodu = d.FindField(QStringLiteral("KODU"));
    // Without the company wanted or present, Adlar still gets an empty text per recipient, so the
    // three lists keep the same length.
    const Field* ad = firma ? d.FindField(QStringLiteral("FIRMA")) : nullptr;
    QList<const Field*> alanlar;
    // An address field the result lacks is kept as a null pointer; metin reads it as empty and the
    // loop below passes over it.
    for (const QString& a : adresler) alanlar << d.FindField(a);
    // Read row by row without moving the cursor: the grid keeps its current row.
    const int n = d.RecordCount();
    for (int r = 0; r < n; ++r)
        for (const Field* f : alanlar) {
            const QString adres = metin(d, r, f);
            if (adres.trimmed().isEmpty()) continue;
            out.Kodlar << metin(d, r, kodu);
            out.Adlar << metin(d, r, ad);
            out.Adresler << adres;
        }
    return out;
}

// The caption comes with the kind of list (`mastershow`).
Tfarz_omurlu_list::Tfarz_omurlu_list(QWidget* parent)
    : ReportForm("farz_omurlu_list", QString(), Shape::Flush, parent)
{
    setListColour(*this);

    setToolBar({ReportButton::rapor("tbRapor").runs([this] { tbRaporClick(); }).into(&tbRapor),
                ReportButton::own("tbSMS", QStringLiteral("SMS Gönder"), QStyle::SP_MessageBoxInformation,
                                  [this] { tbSMSClick(); }).into(&tbSMS),
                ReportButton::own("tbEPosta", QStringLiteral("E-Posta"), QStyle::SP_DirLinkIcon, [this] { tbEPostaClick(); })
                    .into(&tbEPosta),
                ReportButton::own("tbFaks", QStringLiteral("Faks Gönder"), QStyle::SP_DriveNetIcon, [this] { tbFaksClick(); })
                    .into(&tbFaks),
                ReportButton::excel("tbExcel").runs([this] { tbExcelClick(); }).into(&tbExcel),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { tbCikisClick(); }).into(&tbCikis)});

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(false);
    // The mark of a system whose warranty has ended.
    DBGrid1->setColumnImages(QStringLiteral("FLG_GBITTAR"), {{QStringLiteral("E"), {-1, QStyle::SP_BrowserReload}}});
    lblKayitSayisi = new QLabel(this);
    lblKayitSayisi->setObjectName(QStringLiteral("lblKayitSayisi"));

    auto* alt = new QHBoxLayout;
    alt->setContentsMargins(8, 2, 8, 2);
    alt->addWidget(lblKayitSayisi);
    alt->addStretch(1);
    body()->addWidget(DBGrid1, 1);
    body()->addLayout(alt);
    resize(kGenislik, kYukseklik);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CariKart1 = PopupMenu1->addAction(QStringLiteral("Cari Kart"));
    CariKart1->setObjectName(QStringLiteral("CariKart1"));
    CariKart1->setShortcut(QKeySequence(Qt::Key_F5));
    // The shortcut works while the focus is on the form or one of its children, and for that the
    // action must also be added to the form, not just to the popup menu.
    CariKart1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(CariKart1);
    DBGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view reports the click in viewport coordinates, so the position is mapped from the
    // viewport; mapping from the view itself would shift the menu by the header's size.
    connect(DBGrid1->view(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { PopupMenu1->popup(DBGrid1->view()->viewport()->mapToGlobal(p)); }));
    connect(CariKart1, &QAction::triggered, this, guarded([this] { CariKart1Click(); }));
}

Tfarz_omurlu_list::~Tfarz_omurlu_list()
{
    // The grid, a child widget, outlives the form's own members, so it is detached before the
    // form's share of the data set is released.
    DBGrid1->setDataSet(nullptr);
}

// Needs Tur and qOtakip set beforehand. The layout is applied before the data set is attached, and
// the record count reads 0 without an open data set.
void Tfarz_omurlu_list::mastershow()
{
    setListColour(*this);
    const Liste& l = listeOf(Tur);
    setWindowTitle(QString::fromUtf8(l.baslik));
    GridDef sekil;
    QString baslik, alanlar;
    // Only the grid definition is used from this call; the window title comes from kListeler.
    u4ListeSahaYap(&sekil, QString::fromLatin1(l.sekil), baslik, alanlar);
    DBGrid1->setGridDef(sekil);
    DBGrid1->setDataSet(qOtakip.get());
    lblKayitSayisi->setText(QStringLiteral("Kayıt Sayısı: ")
                            + QString::number(qOtakip && qOtakip->Active() ? qOtakip->RecordCount() : 0));
}

// Tells whether the grid layout has the column, not whether the data set has the field: the
// sending actions go by what the list shows.
bool Tfarz_omurlu_list::gosterilen(const char* alan) const
{
    return u4cxKolonNo(DBGrid1->gridDef(), QLatin1String(alan)) >= 0;
}

// The day comes from the session and the time from the computer's clock, so after midnight in a
// running session the two can belong to different days.
QString Tfarz_omurlu_list::raporBasligi() const
{
    // The control list's title for every kind, as the lists have always printed.
    return QStringLiteral("Ömürlü Malzeme Kontrol Listesi") + QStringLiteral("     ")
           + session().OturumTarihi.date().toString(QStringLiteral("dd.MM.yyyy")) + u' '
           + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

void Tfarz_omurlu_list::tbRaporClick()
{
    DBGridYazdir(DBGrid1, raporBasligi(), QString());
}

// Code, company and CEPTEL must be columns of the list. CEPTEL2 is not checked: its numbers are
// added whenever the result has that field, even if the list does not show it.
void Tfarz_omurlu_list::tbSMSClick()
{
    if (!gosterilen("KODU") || !gosterilen("FIRMA") || !gosterilen("CEPTEL")) {
        u4Uyari(QStringLiteral(
            "Listede \"KODU\", \"FIRMA\" veya \"CEPTEL\" alanı olmadığı için bu işlem gerçekleştirilemiyor"));
        return;
    }
    if (!qOtakip) return;
    const OmurluAlicilar a = omurluAlicilari(*qOtakip, {QStringLiteral("CEPTEL"), QStringLiteral("CEPTEL2")}, true);
    openDeclaredForm(QStringLiteral("Tfsendsms"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), a.Kodlar},
                             {QStringLiteral("Adlar"), a.Adlar},
                             {QStringLiteral("Numaralar"), a.Adresler},
                             {QStringLiteral("KartTip"), QStringLiteral("K")}}});
}

// One of the two address columns is enough, and only those in the layout are used: with EMAIL
// shown and EMAIL2 not, nobody is written to at EMAIL2. The company is optional here, and without
// it the names go out empty.
void Tfarz_omurlu_list::tbEPostaClick()
{
    const bool email = gosterilen("EMAIL"), email2 = gosterilen("EMAIL2");
    if (!gosterilen("KODU") || (!email && !email2)) {
        u4Uyari(QStringLiteral(
            "Listede \"KODU\", \"EMAIL\" veya \"EMAIL2\" alanı olmadığı için bu işlem gerçekleştirilemiyor"));
        return;
    }
    if (!qOtakip) return;
    QStringList alanlar;
    if (email) alanlar << QStringLiteral("EMAIL");
    if (email2) alanlar << QStringLiteral("EMAIL2");
    const OmurluAlicilar a = omurluAlicilari(*qOtakip, alanlar, gosterilen("FIRMA"));
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), a.Kodlar},
                             {QStringLiteral("Adlar"), a.Adlar},
                             {QStringLiteral("Adresler"), a.Adresler},
                             {QStringLiteral("KartTipi"), QStringLiteral("K")}}});
}

// All three columns are required, and each row gives at most one recipient because there is a
// single fax field.
void Tfarz_omurlu_list::tbFaksClick()
{
    if (!gosterilen("KODU") || !gosterilen("FAX") || !gosterilen("FIRMA")) {
        u4Uyari(QStringLiteral(
            "Listede \"KODU\", \"FIRMA\" veya \"FAX\" alanı olmadığı için bu işlem gerçekleştirilemiyor"));
        return;
    }
    if (!qOtakip) return;
    const OmurluAlicilar a = omurluAlicilari(*qOtakip, {QStringLiteral("FAX")}, true);
    openDeclaredForm(QStringLiteral("Tfsendfax"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), a.Kodlar},
                             {QStringLiteral("Adlar"), a.Adlar},
                             {QStringLiteral("Numaralar"), a.Adresler},
                             {QStringLiteral("KartTip"), QStringLiteral("K")}}});
}

void Tfarz_omurlu_list::tbExcelClick()
{
    // Without the YTK_EXCEL right nothing is exported.
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().ExcelAktar(qOtakip.get(), DBGrid1);
}

void Tfarz_omurlu_list::tbCikisClick()
{
    closeForm(*this);
}

// Works on the data set's current row, from the menu as well as from F5. Without a row, or without
// either key field in the result, it does nothing.
void Tfarz_omurlu_list::CariKart1Click()
{
    if (!qOtakip || !qOtakip->Active() || qOtakip->IsEmpty()) return;
    const Field* kodu = qOtakip->FindField(QStringLiteral("KODU"));
    const Field* sisno = qOtakip->FindField(QStringLiteral("SISNO"));
    if (!kodu || !sisno) return;
    openDeclaredForm(QStringLiteral("Tfcarikartser"),
                     {.kod = kodu->asString(), .ek = {{QStringLiteral("SisNo"), sisno->asString()}}});
}

// The kind and the data must be in place before mastershow, which reads both. The form keeps a
// share of the result, so the data lives on when the caller drops its own pointer.
Tfarz_omurlu_list* arz_omurlu_listAc(QWidget* Sender, const QString& Tur, std::shared_ptr<DataSet> Sonuc)
{
    auto* f = openMdiForm<Tfarz_omurlu_list>(Sender);
    f->Tur = Tur;
    f->qOtakip = std::move(Sonuc);
    f->mastershow();
    return f;
}

} // namespace vx
