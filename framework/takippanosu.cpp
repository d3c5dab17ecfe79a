/*
 * Runs a board of document columns, one for each shown step, laid out from a stored screen and
 * refreshed by a timer. EkranAc() reads the steps with asamalar() and builds them with
 * AsamaPaneliYap(); EkipYenile() fills a column from the query made by kolonSorgusu(). Moving a
 * document goes through kilitleYaz() and asamalariYaz(), which set the fields that query filters
 * by. The toolbar buttons hold the chosen screen, sort field and date, so they must be set before
 * a refresh. Mesgul holds off the timer and the detail panel meanwhile.
 */
#include "framework/takippanosu.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "core/u4kilit.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/takipasamalistesi.h"
#include "framework/u4pencere.h"
#include "framework/u4popup.h"

#include <algorithm>
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx {

namespace {

// The sort number a column keeps as 1, 2, 3 and so on; moving up and down and renumbering work
// only while the board is sorted by it.
const QString kSiraNo = QStringLiteral("ISSIRANO");
// The selection file and the date button use different date forms; secimDosyasiOku() and
// FormClose() convert between them.
const QString kDosyaTarihi = QStringLiteral("yyyy-MM-dd");
const QString kGosterimTarihi = QStringLiteral("dd.MM.yyyy");

QString ampersandsiz(QString s)
{
    return s.remove(u'&');
}

QString ampersandli(QString s)
{
    // Menus and buttons take a single & as a shortcut mark, so "A&B" has to be set as "A&&B" to
    // show as it is.
    return s.replace(u'&', QStringLiteral("&&"));
}

QString sayiMetni(double n)
{
    // Gives 12 as "12" and 2.5 as "2.5". Panel names such as "N_12" and the keys of record locks
    // are built from this text, so changing the format breaks both lookups.
    return QString::number(n, 'g', 15);
}

std::optional<unsigned> renkOku(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty()) return std::nullopt;
    // Through a 64-bit integer, because converting a negative double straight to unsigned is
    // undefined.
    if (const auto n = readTypedNumber(v.toString())) return unsigned(qint64(*n));
    return std::nullopt;
}

// Sets the busy flag for a scope and puts it back however the scope ends, so that a
// database error cannot leave the timer skipping for good.
class MesgulKapsami {
public:
    // The former value is kept, so scopes can be nested: an inner one ending inside an outer one
    // leaves the flag set.
    explicit MesgulKapsami(bool& flag) : m_flag(flag), m_eski(flag) { flag = true; }
    ~MesgulKapsami() { m_flag = m_eski; }
    MesgulKapsami(const MesgulKapsami&) = delete;
    MesgulKapsami& operator=(const MesgulKapsami&) = delete;

private:
    bool& m_flag;
    bool m_eski;
};

// The surface paints nothing for a scope and once at its end (in place of hiding the
// panels, which would take the focus from the user's column).
class CizimKapali {
public:
    // The former state is not kept, so two of these scopes on one widget must not be nested: the
    // inner one's end would turn painting on for the rest of the outer one.
    explicit CizimKapali(QWidget* w) : m_w(w) { w->setUpdatesEnabled(false); }
    ~CizimKapali() { m_w->setUpdatesEnabled(true); }
    CizimKapali(const CizimKapali&) = delete;
    CizimKapali& operator=(const CizimKapali&) = delete;

private:
    QWidget* m_w;
};

// A column's list read again is shown once, at the scope's end (one Reset for its grid, whose
// rows then change in place while the shape is the same).
class ListeSessiz {
public:
    // Pairs the two calls even when opening the list throws.
    explicit ListeSessiz(DataSet& d) : m_d(d) { d.DisableControls(); }
    ~ListeSessiz() { m_d.EnableControls(); }
    ListeSessiz(const ListeSessiz&) = delete;
    ListeSessiz& operator=(const ListeSessiz&) = delete;

private:
    DataSet& m_d;
};

// Refreshes inside the scope leave the date menu to its end, where it is read once.
class TarihMenusuErtele {
public:
    // Code that refreshes columns tests the flag again after the scope: if an outer scope is still
    // open, the menu is left to that one.
    explicit TarihMenusuErtele(bool& flag) : m_flag(flag), m_eski(flag) { flag = true; }
    ~TarihMenusuErtele() { m_flag = m_eski; }
    TarihMenusuErtele(const TarihMenusuErtele&) = delete;
    TarihMenusuErtele& operator=(const TarihMenusuErtele&) = delete;

private:
    bool& m_flag;
    bool m_eski;
};

// Sunday comes first because QDate::dayOfWeek() counts Monday as 1 and Sunday as 7, and 7 % 7 is
// 0.
const char* const kGunler[] = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};

} // namespace

// Builds the toolbar, the menus and an empty surface. Nothing is read from the database here and
// the timer is not started; FormShow() does both.
TakipPanosu::TakipPanosu(QWidget* parent, PanoAyari ayar) : TfBaseForm(parent), m_ayar(std::move(ayar))
{
    resize(1000, 700);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    ToolBar2 = new BilgiGirisBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    lay->addWidget(ToolBar2);
    EkipZemin = new QWidget(this);
    EkipZemin->setObjectName(QStringLiteral("EkipZemin"));
    lay->addWidget(EkipZemin, 1);

    auto menu = [this](const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    PopupDiger = menu("PopupDiger");
    PopupOrder = menu("PopupOrder");
    PopupRandevu = menu("PopupRandevu");
    PopupEkran = menu("PopupEkran");
    EkipMenu = menu("EkipMenu");

    // Creates a toolbar button, stores it in the given member and connects its click. With a menu
    // the button gets a separate arrow part, so the click handler still runs for the main part.
    const QSize boy(70, 40);
    auto dugme = [&](QToolButton*& b, const char* name, const QString& caption, QMenu* m,
                     void (TakipPanosu::*click)()) {
        b = ToolBar2->addTextButton(name, caption, boy);
        if (m) {
            b->setMenu(m);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        connect(b, &QToolButton::clicked, this, guarded(this, click));
    };
    dugme(tbEkipList, "tbEkipList", QStringLiteral("Sevk.Aşamaları"), nullptr, &TakipPanosu::AsamaSec);
    dugme(tbDiger, "tbDiger", QStringLiteral("Diğer"), PopupDiger, &TakipPanosu::tbDigerClick);
    dugme(tbOrder, "tbOrder", QString(), PopupOrder, &TakipPanosu::tbOrderClick);
    dugme(tbRandevuList, "tbRandevuList", QString(), PopupRandevu, &TakipPanosu::tbRandevuListClick);
    dugme(ToolButton5, "ToolButton5", QStringLiteral("Aşağı"), nullptr, &TakipPanosu::ToolButton5Click);
    dugme(ToolButton6, "ToolButton6", QStringLiteral("Yukarı"), nullptr, &TakipPanosu::ToolButton6Click);
    dugme(tbEkran, "tbEkran", QString(), PopupEkran, &TakipPanosu::tbEkranClick);
    dugme(tbKaydet, "tbKaydet", QStringLiteral("Ekr.Kaydet"), nullptr, &TakipPanosu::tbKaydetClick);
    dugme(ToolButton7, "ToolButton7", QStringLiteral("Ekr.İptal"), nullptr, &TakipPanosu::ToolButton7Click);
    dugme(tbCikis, "tbCikis", QStringLiteral("Çıkış"), nullptr, &TakipPanosu::tbCikisClick);
    // A bar's widget hides through its action: the bar shows it again otherwise.
    if (m_ayar.tarihAlani.isEmpty())
        for (QAction* a : ToolBar2->actions())
            if (ToolBar2->widgetForAction(a) == tbRandevuList) a->setVisible(false);

    auto eylem = [this](QMenu* m, const char* name, const QString& caption, void (TakipPanosu::*click)(),
                        const QKeySequence& kisa = {}) {
        auto* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // A closed menu never holds the focus, so the action is also added to the board; with this
        // context the key then works while the board or a child of it has the focus.
        if (!kisa.isEmpty()) {
            a->setShortcut(kisa);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, guarded(this, click));
        return a;
    };
    HesapMakinas1 = eylem(PopupDiger, "HesapMakinas1", QStringLiteral("Hesap Makinası"), &TakipPanosu::HesapMakinas1Click);
    EkranDose1 = eylem(PopupDiger, "EkranDose1", QStringLiteral("Ekran Döşe"), &TakipPanosu::EkranDose1Click);
    StdEkran1 = eylem(PopupDiger, "StdEkran1", QStringLiteral("Std.Ekran"), &TakipPanosu::StdEkran1Click);
    // Stays in the menu but hidden; FormShow() counts only visible entries when it decides whether
    // "Diğer" is offered.
    StdEkran1->setVisible(false);
    Acil1 = eylem(EkipMenu, "Acil1", QStringLiteral("Acil"), &TakipPanosu::Acil1Click, QKeySequence(Qt::Key_Space));
    Acil1->setCheckable(true);
    YeniKayit1 = eylem(EkipMenu, "YeniKayit1", QStringLiteral("Yeni Kayıt"), &TakipPanosu::YeniKayit1Click,
                       QKeySequence(Qt::Key_F2));
    AsamaSec1 = eylem(EkipMenu, "AsamaSec1", QStringLiteral("Aşama Seç"), &TakipPanosu::AsamaSec, QKeySequence(Qt::Key_F4));
    // Takes the first word of the search title: one such as "Servis Fişi" gives "Servis Ara".
    ServisFiiAra1 = eylem(EkipMenu, "ServisFiiAra1", m_ayar.aramaBaslik.section(u' ', 0, 0) + QStringLiteral(" Ara"),
                          &TakipPanosu::ServisFiiAra1Click, QKeySequence(Qt::Key_F5));
    AracCubugu1 = eylem(EkipMenu, "AracCubugu1", QStringLiteral("Araç Çubuğu"), &TakipPanosu::AracCubugu1Click);
    AracCubugu1->setCheckable(true);
    AracCubugu1->setChecked(true);
    connect(EkipMenu, &QMenu::aboutToShow, this, guarded(this, &TakipPanosu::EkipMenuPopup));
    connect(PopupRandevu, &QMenu::aboutToShow, this, guarded(this, &TakipPanosu::PopupRandevuPopup));

    for (const auto& [baslik, alan] : m_ayar.siralama) {
        auto* a = PopupOrder->addAction(baslik);
        // The field name travels as data and the caption as text; secimDosyasiOku() finds the
        // entry again by its data.
        a->setData(alan);
        a->setToolTip(alan);
        // Plain copies, because C++17 does not let a lambda capture structured bindings.
        const QString b = baslik, c = alan;
        connect(a, &QAction::triggered, this, guarded([this, b, c] { OrderSelect(b, c); }));
    }
    connect(&EkipTakipTimer, &QTimer::timeout, this, guarded(this, &TakipPanosu::EkipTakipTimerTimer));
}

TakipPanosu::~TakipPanosu()
{
    // Stopped first, so that no refresh can start on panels that are being deleted.
    EkipTakipTimer.stop();
    // The panels' queries go before the surface's children are torn down.
    PanelleriSil();
}

Database& TakipPanosu::db() const
{
    // A connection set in Baglanti takes the place of the common one for all the board's
    // statements that go through db().
    return Baglanti ? *Baglanti : dbDeri().connection();
}

QString TakipPanosu::q(const QString& ident) const
{
    return db().dialect().quoteIdent(ident);
}

QString TakipPanosu::secimDosyasiYolu() const
{
    const Session& s = session();
    // One file for each user: the user code is put in front of the configured file name.
    return QDir(s.SistemKlasoru).filePath(s.KullaniciKodu + m_ayar.secimDosyasi);
}

QString TakipPanosu::ekranAdi() const
{
    // Undoes ampersandli(): a double & is parked as \x01, single ones (shortcut marks) are
    // dropped, and the parked ones come back as one &. "A&&B" on the button gives "A&B".
    return ampersandsiz(tbEkran->text().replace(QStringLiteral("&&"), QStringLiteral("\x01"))).replace(u'\x01', u'&');
}

QString TakipPanosu::siraAlani() const
{
    // The button's text shows the caption of the sort order, its tooltip holds the field name that
    // goes into ORDER BY.
    return tbOrder->toolTip();
}

QString TakipPanosu::tarihSecimi() const
{
    // The button text is the filter itself: a date as dd.MM.yyyy, or text that does not parse as a
    // date and so means no filter.
    return tbRandevuList->text();
}

QList<TVortaEkip5*> TakipPanosu::kolonlar() const
{
    QList<TVortaEkip5*> out;
    for (QObject* o : EkipZemin->children())
        if (auto* p = qobject_cast<TVortaEkip5*>(o)) out << p;
    return out;
}

QList<EkipPaneli*> TakipPanosu::paneller() const
{
    // Columns and the detail panel alike, in the child order of the surface; the Left and Right
    // keys and the tiling follow this order.
    QList<EkipPaneli*> out;
    for (QObject* o : EkipZemin->children())
        if (auto* p = qobject_cast<EkipPaneli*>(o)) out << p;
    return out;
}

TVortaEkip5* TakipPanosu::kolon(double no) const
{
    // Looks among direct children only, so that a widget inside a panel cannot match the name.
    return EkipZemin->findChild<TVortaEkip5*>(QStringLiteral("N_") + sayiMetni(no), Qt::FindDirectChildrenOnly);
}

TVortaEkip5* TakipPanosu::aktifKolon() const
{
    // The column with the focus comes first. While the focus is elsewhere, on the toolbar for
    // instance, the column last focused through odakla() stands in; the result can be null.
    for (TVortaEkip5* p : kolonlar())
        if (p->odakta()) return p;
    return m_aktif;
}

void TakipPanosu::odakla(TVortaEkip5* p)
{
    if (!p) return;
    m_aktif = p;
    if (!p->odakta()) p->EkipGrid->view()->setFocus(Qt::OtherFocusReason);
}

// --- Showing and building ------------------------------------------------------------

void TakipPanosu::FormShow()
{
    // The board is built on the first showing only; a later show event must not rebuild it.
    if (m_gosterildi) return;
    m_gosterildi = true;
    TfBaseForm::FormShow();
    u4FormDiziEkle(metaObject());
    tbRandevuList->setText(QString());
    acilis();
    // Read before EkranAc(), because the column queries bind the three status codes set here.
    parametreleriOku();
    HesapMakinas1->setVisible(!InstallSettings::calculatorProgram().trimmed().isEmpty());
    // "Diğer" only with something to offer.
    bool digerDolu = false;
    for (QAction* a : PopupDiger->actions()) digerDolu = digerDolu || (a->isVisible() && !a->isSeparator());
    tbDiger->setVisible(digerDolu);
    EkranListesiDoldur();
    // Sets screen, sort order and date on the buttons, from which EkranAc() and the column queries
    // read them, so it has to come first.
    secimDosyasiOku();
    EkranAc();
    EkipTakipTimer.stop();
    // The parameter counts seconds and the timer milliseconds; at 0 or below the board does not
    // refresh by itself.
    if (EkipSure > 0) {
        EkipTakipTimer.setInterval(EkipSure * 1000);
        EkipTakipTimer.start();
    }
}

void TakipPanosu::parametreleriOku()
{
    const QString on = m_ayar.parametreOnEki;
    cArtKod = u4ParamOku(on + m_ayar.yeniKodAdi);
    cBekKod = u4ParamOku(on + QStringLiteral("BEKKOD"));
    cBitKod = u4ParamOku(on + QStringLiteral("BITKOD"));
    // A colour that is missing or unreadable stays without a value, and the column's own colour is
    // then used.
    BtnFontCol = renkOku(u4ParamOku(on + QStringLiteral("BTNFONTCOL")));
    BitisRenk = renkOku(u4ParamOku(on + QStringLiteral("BITISRENK")));
    AcilRenk = renkOku(u4ParamOku(on + QStringLiteral("ACILRENK")));
    const auto adim = readTypedNumber(u4ParamOku(on + QStringLiteral("TASIDUYAR")));
    // Step in pixels for moving and sizing panels with the arrow keys, 10 when the parameter is no
    // number.
    TasiDuyar = adim ? int(*adim) : 10;
    const auto sure = readTypedNumber(u4ParamOku(on + QStringLiteral("EKIPSURE")));
    EkipSure = sure ? int(*sure) : 0;
}

void TakipPanosu::secimDosyasiOku()
{
    QString ekran, sira, tarih;
    QFile f(secimDosyasiYolu());
    // The first line is "screen;sort field", the second the date. A file that is missing or cannot
    // be opened leaves all three empty and the defaults below apply.
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        const QString ilk = in.readLine();
        // Only the first semicolon divides; a line without one is a screen name as a whole.
        const qsizetype i = ilk.indexOf(u';');
        ekran = i < 0 ? ilk : ilk.left(i);
        if (i >= 0) sira = ilk.mid(i + 1).trimmed();
        if (!in.atEnd()) tarih = in.readLine().trimmed();
    }
    tbEkran->setText(ampersandli(ekran));
    // The file keeps the date as yyyy-MM-dd; the button shows it as the date menu does.
    if (const QDate d = QDate::fromString(tarih, kDosyaTarihi); d.isValid()) tarih = d.toString(kGosterimTarihi);
    else if (!QDate::fromString(tarih, kGosterimTarihi).isValid()) tarih.clear();
    // A date in neither of the two known forms was cleared above and falls back to showing all
    // dates.
    tbRandevuList->setText(tarih.isEmpty() ? QString::fromUtf8(kTamami) : tarih);
    bool bilinen = false;
    for (const auto& s : m_ayar.siralama) bilinen = bilinen || s.second.compare(sira, Qt::CaseInsensitive) == 0;
    // An unknown field is replaced by the first configured one. As the button is set from a menu
    // entry below, text from the file cannot get into the ORDER BY.
    if (!bilinen && !m_ayar.siralama.isEmpty()) sira = m_ayar.siralama.front().second;
    for (QAction* a : PopupOrder->actions())
        if (a->data().toString().compare(sira, Qt::CaseInsensitive) == 0) {
            tbOrder->setText(ampersandsiz(a->text()));
            tbOrder->setToolTip(a->data().toString());
            break; // two items may sort alike: the first names it
        }
}

QStringList TakipPanosu::ekranlar() const
{
    Query r(db(), QStringLiteral("SELECT DISTINCT EKRSETNAME FROM %1 ORDER BY EKRSETNAME").arg(q(m_ayar.ekranTablo)));
    r.exec();
    QStringList out;
    while (r.next()) out << r.value(0).toString();
    return out;
}

void TakipPanosu::EkranListesiDoldur()
{
    PopupEkran->clear();
    for (const QString& ad : ekranlar()) {
        auto* a = PopupEkran->addAction(ampersandli(ad));
        // The entry's text has its & doubled; the plain name is kept as data and in the lambda.
        a->setData(ad);
        connect(a, &QAction::triggered, this, guarded([this, ad] { EkranSelect(ad); }));
    }
}

void TakipPanosu::EkranSelect(const QString& ad)
{
    tbEkran->setText(ampersandli(ad));
    cmbEkipAyarSelect();
}

void TakipPanosu::cmbEkipAyarSelect()
{
    EkranAc();
}

void TakipPanosu::PanelleriSil()
{
    // Both pointers refer to panels about to be deleted, so they are cleared before the loop.
    Detay = nullptr;
    m_aktif = nullptr;
    for (EkipPaneli* p : paneller()) {
        // Off the surface at once: the lists below must not see it again.
        p->setParent(nullptr);
        delete p;
    }
}

// Rebuilds the board for the screen named on the button: delete the panels, bring the layout in
// step with the step table, then build the steps that are active and visible to the user. The
// first panel built gets the focus at the end.
void TakipPanosu::EkranAc()
{
    EkipPaneli* ilk = nullptr;
    {
        // While the flag is set, cursor moves in the opening queries do not load the detail panel
        // and the timer skips its turn.
        MesgulKapsami m(Mesgul);
        PanelleriSil();
        const QString ekran = ekranAdi();
        if (ekran.isEmpty()) {
            bosPanoIpucu();
            return;
        }
        // Has to run before the read below: asamalar() joins steps with layout rows, so a step
        // without a row would not appear.
        EkranAsamaEsle(ekran);
        const QList<AsamaSatiri> satirlar = asamalar(ekran, true);
        CizimKapali c(EkipZemin);
        {
            TarihMenusuErtele t(m_tarihMenusuErtele);
            for (const AsamaSatiri& s : satirlar) {
                if (!s.izle) continue;
                // false: the documents are shown but their step is not rewritten.
                EkipPaneli* p = AsamaPaneliYap(s, false);
                if (!ilk) ilk = p;
            }
        }
        // Once for the whole build, with or without columns.
        if (!m_tarihMenusuErtele) SevkTarihListesiDoldur();
        // Shown once all are built; a widget added to a parent that is already visible stays
        // hidden until it is shown itself.
        for (EkipPaneli* p : paneller()) p->show();
    }
    bosPanoIpucu();
    if (auto* k = qobject_cast<TVortaEkip5*>(ilk)) odakla(k);
    else if (auto* d = qobject_cast<TVortaEkipDetay5*>(ilk)) d->EkipGrid->view()->setFocus();
}

void TakipPanosu::bosPanoIpucu()
{
    QString metin;
    // The step count is queried only for an empty board with at least one hint text configured.
    if (paneller().isEmpty() && !(m_ayar.bosAsamaIpucu.isEmpty() && m_ayar.bosEkranIpucu.isEmpty())) {
        // Tells two empty boards apart: no steps defined at all, or steps that this screen does
        // not show.
        const bool asamaYok = db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + q(m_ayar.asamaTablo)).toInt() == 0;
        metin = asamaYok ? m_ayar.bosAsamaIpucu : m_ayar.bosEkranIpucu;
    }
    // The label is created the first time there is something to say, and afterwards kept and
    // hidden when not needed.
    if (!lblBosPano && metin.isEmpty()) return;
    if (!lblBosPano) {
        lblBosPano = new QLabel(EkipZemin);
        lblBosPano->setObjectName(QStringLiteral("lblBosPano"));
        lblBosPano->setWordWrap(true);
        lblBosPano->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblBosPano->setTextFormat(Qt::PlainText);
        lblBosPano->setMargin(12);
        lblBosPano->setFrameShape(QFrame::StyledPanel);
        QFont f = lblBosPano->font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        lblBosPano->setFont(f);
        lblBosPano->setGeometry(24, 24, 640, 150);
    }
    lblBosPano->setText(metin);
    lblBosPano->setVisible(!metin.isEmpty());
}

// Makes the layout hold one row for each step. With steps 1, 2, 3 and layout rows 2, 3, 9 the
// count is 2 (9 has no step, 1 has no row); row 9 is then deleted and row 1 inserted.
void TakipPanosu::EkranAsamaEsle(const QString& ekran)
{
    const QString e = q(m_ayar.ekranTablo), s = q(m_ayar.asamaTablo);
    // Most builds find the layout in step: one read, no write.
    const int eksik = db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 WHERE EKRSETNAME=:E1 AND NOT EXISTS "
                                                 "(SELECT 1 FROM %2 WHERE %2.EKIPNO=%1.EKIPNO)) + (SELECT COUNT(*) FROM %2 "
                                                 "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %1.EKRSETNAME=:E2 AND "
                                                 "%1.EKIPNO=%2.EKIPNO))")
                                      .arg(e, s),
                                  {{QStringLiteral("E1"), ekran}, {QStringLiteral("E2"), ekran}})
                          .toInt();
    if (eksik == 0) return;
    // EkranKaydet() calls this inside a Transaction of its own, so the two are nested there.
    Transaction t(db());
    db().exec(QStringLiteral("DELETE FROM %1 WHERE EKRSETNAME=:E AND NOT EXISTS (SELECT 1 FROM %2 WHERE %2.EKIPNO=%1.EKIPNO)")
                  .arg(e, s),
              {{QStringLiteral("E"), ekran}});
    // New rows get a default place and size and an empty AKTIF, so the step stays off the screen
    // until it is chosen and saved.
    db().exec(QStringLiteral("INSERT INTO %1 (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) SELECT :E1, EKIPNO, "
                             "150, 200, 200, 200, '' FROM %2 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %1.EKRSETNAME=:E2 "
                             "AND %1.EKIPNO=%2.EKIPNO)")
                  .arg(e, s),
              {{QStringLiteral("E1"), ekran}, {QStringLiteral("E2"), ekran}});
    t.commit();
}

// Returns the steps of a screen with their layout values, ordered by step number. With yalnizAktif
// only the rows marked 'X' come back; the step dialog asks for all of them, so that a newly marked
// step has a place and a size.
QList<AsamaSatiri> TakipPanosu::asamalar(const QString& ekran, bool yalnizAktif) const
{
    // A step table with technicians may have no rights lists (the quotation groups).
    const bool haklar = m_ayar.ekipAlanlari
                        && readTableDef(db(), m_ayar.asamaTablo).field(QStringLiteral("EKIPISAL")) != nullptr;
    // The values are read by position below, so the column order is fixed: 0 to 9 for step and
    // layout, 10 and 11 for the technicians, 12 to 14 for the rights lists.
    Query r(db(), QStringLiteral("SELECT S.EKIPNO, S.EKIPADI, S.ISLAH, S.DETAY, S.BTNRENK, S.EKIPRENK, E.NWIDTH, E.NHEIGHT, "
                                 "E.NLEFT, E.NTOP%4 FROM %1 S JOIN %2 E ON E.EKIPNO=S.EKIPNO AND E.EKRSETNAME=:E%3 "
                                 "ORDER BY S.EKIPNO")
                      .arg(q(m_ayar.asamaTablo), q(m_ayar.ekranTablo),
                           yalnizAktif ? QStringLiteral(" WHERE E.AKTIF='X'") : QString(),
                           !m_ayar.ekipAlanlari ? QString()
                           : haklar             ? QStringLiteral(", S.TEKN, S.TEKN2, S.EKIPISAL, S.EKIPISVER, S.EKIPIZLE")
                                                : QStringLiteral(", S.TEKN, S.TEKN2")));
    r.bind(QStringLiteral("E"), ekran);
    r.exec();
    QList<AsamaSatiri> out;
    while (r.next()) {
        AsamaSatiri s;
        s.no = r.value(0).toDouble();
        s.baslik = r.value(1).toString();
        s.islah = r.value(2).toString();
        s.detay = r.value(3).toString();
        s.btnRenk = renkOku(r.value(4));
        s.ekipRenk = renkOku(r.value(5));
        s.genislik = r.value(6).toInt();
        s.yukseklik = r.value(7).toInt();
        s.sol = r.value(8).toInt();
        s.ust = r.value(9).toInt();
        if (m_ayar.ekipAlanlari) {
            s.tekn1 = r.value(10).toString();
            s.tekn2 = r.value(11).toString();
            if (haklar) {
                s.isAlListe = r.value(12).toString();
                s.isVerListe = r.value(13).toString();
                s.izleListe = r.value(14).toString();
            }
        }
        // Called after the fields are filled, since an override can judge the rights lists. It
        // gets the row by reference and may change it as well.
        s.izle = asamaHaklari(s);
        out << s;
    }
    return out;
}

// Finds the step's panel by name or creates it, then sets caption and colours again. DETAY "E"
// makes the detail panel, anything else a column. With yeniden, the documents shown in the column
// are also written again with the step's present values.
EkipPaneli* TakipPanosu::AsamaPaneliYap(const AsamaSatiri& s, bool yeniden)
{
    const QString ad = QStringLiteral("N_") + sayiMetni(s.no);
    auto baglaMenu = [this](QWidget* w) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position comes in the coordinates of the widget that was clicked, so that widget has
        // to map it.
        connect(w, &QWidget::customContextMenuRequested, this,
                guarded([this, w](const QPoint& at) { EkipMenu->popup(w->mapToGlobal(at)); }));
    };
    if (s.detay.trimmed() != QLatin1String("E")) {
        auto* p = EkipZemin->findChild<TVortaEkip5*>(ad, Qt::FindDirectChildrenOnly);
        if (!p) {
            p = new TVortaEkip5(EkipZemin);
            p->setObjectName(ad);
            // Place and size are set at creation only, so a panel the user has moved stays where
            // it is when the step dialog runs this again.
            p->setGeometry(s.sol, s.ust, s.genislik, s.yukseklik);
            p->EkipIslah = s.islah;
            p->setEkipCompNo(s.no);
            p->EkipIsAl = s.isAl;
            p->EkipIsVer = s.isVer;
            p->EkipAnahtarAlan = m_ayar.anahtar;
            p->EkipQuery.Connection = &db();
            p->EkipGrid->setGridDef(kolonTanimi());
            p->sutunlariSigdir();
            // The column reports grid events through these handlers; the board decides on drops,
            // colours and what a double click does.
            p->OnEkipGridDblClick = [this](QObject* g) { VortaEkipDblClick(g); };
            p->OnEkipGridDragOver = [this](QObject* g, QObject* src) { return VortaEkipDragOver(g, src); };
            p->OnEkipGridDragDrop = [this](QObject* g, QObject* src, const QString& k) { VortaEkipDragDrop(g, src, k); };
            p->setOnEkipGridDrawColumnCell([this, p](const RowValues& r) { return VortaEkipDrawColumnCell(p, r); });
            p->EkipQuery.AfterScroll = [this](DataSet& d) { VortaEkipDataSetAfterScroll(d); };
            // The keys go to the inner view of the grid, so the board's key handling has to listen
            // there.
            p->EkipGrid->view()->installEventFilter(this);
            baglaMenu(p);
            baglaMenu(p->EkipGrid->view());
        }
        p->setEkipCaption(s.baslik);
        // A step without a colour leaves the one the panel already has.
        if (s.ekipRenk) p->setEkipRenk(*s.ekipRenk);
        if (s.btnRenk) p->EkipBtnRenk = *s.btnRenk;
        p->setEkipTekn1(s.tekn1);
        p->setEkipTekn2(s.tekn2);
        EkipYenile(p);
        if (yeniden && p->EkipQuery.Active()) {
            p->EkipQuery.DisableControls();
            // The keys are collected before anything is written, by row number and without moving
            // the cursor.
            const QVariantList nolar = [&] {
                QVariantList out;
                const Field& k = p->EkipQuery.FieldByName(m_ayar.anahtar);
                for (int i = 0; i < p->EkipQuery.RecordCount(); ++i) out << p->EkipQuery.rowValue(i, k);
                return out;
            }();
            // Orders another user is editing keep their step for a later rewrite.
            Query kilit(db(), QStringLiteral("SELECT XWHERE FROM YKILIT WHERE DOSYA=:D"));
            kilit.bind(QStringLiteral("D"), m_ayar.tablo);
            kilit.exec();
            // The lock table holds document keys as text, so they are compared in the form that
            // anahtarMetni() gives.
            QSet<QString> kilitli;
            while (kilit.next()) kilitli << kilit.value(0).toString();
            QVariantList yazilacak;
            for (const QVariant& no : nolar)
                if (!kilitli.contains(anahtarMetni(no))) yazilacak << no;
            Transaction t(db());
            // No extra fields: step, status and, where they apply, the date and other step fields
            // are written, while the sort number stays.
            asamalariYaz(p, yazilacak, {});
            t.commit();
            p->EkipQuery.EnableControls();
            p->EkipQuery.First();
        }
        return p;
    }
    auto* d = EkipZemin->findChild<TVortaEkipDetay5*>(ad, Qt::FindDirectChildrenOnly);
    if (!d) {
        d = new TVortaEkipDetay5(EkipZemin);
        d->setObjectName(ad);
        d->setGeometry(s.sol, s.ust, s.genislik, s.yukseklik);
        d->EkipCompNo = s.no;
        d->EkipQuery.Connection = &db();
        d->EkipListQuery.Connection = &db();
        d->EkipGrid->view()->installEventFilter(this);
        baglaMenu(d);
        // Fields and statement are set up once, when the panel is created; afterwards detayAc()
        // only changes the document number.
        detayKur(d);
    }
    Detay = d;
    d->setEkipCaption(s.baslik);
    if (s.ekipRenk) d->setEkipRenk(*s.ekipRenk);
    // In the detail panel this colour is used for the text, not for the rows as in a column.
    if (s.btnRenk) d->setEkipYaziRenk(*s.btnRenk);
    return d;
}

GridDef TakipPanosu::kolonTanimi() const
{
    GridDef d;
    GridColumnDef c;
    c.caption = QStringLiteral("1"); // the column's share of the width
    // One column only, whose field the board's settings name.
    c.fieldName = m_ayar.gosterilenAlan;
    d.columns << c;
    return d;
}

bool TakipPanosu::asamaHaklari(AsamaSatiri&) const
{
    // By default each step is shown and the row's other rights are left as they are.
    return true;
}

QString TakipPanosu::bosalanEki() const
{
    // Returns a piece such as ", FIELD=''" to append to the SET list of an UPDATE, with its own
    // leading comma, or nothing when no such field is configured.
    return m_ayar.yazimdaBosalan.isEmpty() ? QString() : QStringLiteral(", %1=''").arg(q(m_ayar.yazimdaBosalan));
}

// Builds the detail panel's labels and its SELECT from the rows of a definition table that names
// table, field and caption. Fields of the document table are taken directly and those of KART
// through a subselect; other tables and unknown fields are skipped.
void TakipPanosu::detayKur(TVortaEkipDetay5* d)
{
    const QString t = m_ayar.tablo, tq = q(t);
    const TableDef belge = readTableDef(db(), t), kart = readTableDef(db(), QStringLiteral("KART"));
    QStringList kolonlar;
    int top = d->parkTop() + 2;
    const QStringList anahtar = readKeyFields(db(), m_ayar.detayTablo);
    Query r(db(), QStringLiteral("SELECT DOSYA, SAHA, ACIKLAMA FROM %1%2")
                      .arg(q(m_ayar.detayTablo),
                           anahtar.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + q(anahtar.front())));
    r.exec();
    while (r.next()) {
        const QString dosya = r.value(0).toString().trimmed(), saha = r.value(1).toString().trimmed();
        // Only fields the dictionary knows reach the statement, quoted.
        const bool kendi = dosya.compare(t, Qt::CaseInsensitive) == 0;
        const bool kartta = dosya.compare(QLatin1String("KART"), Qt::CaseInsensitive) == 0;
        const FieldDef* f = kendi ? belge.field(saha) : kartta ? kart.field(saha) : nullptr;
        if (!f) continue;
        const QString ad = q(f->name);
        // A subselect leaves the document in the result when it has no card: the field is then
        // null.
        kolonlar << (kendi ? tq + u'.' + ad
                           : QStringLiteral("(SELECT %1 FROM KART WHERE KART.KODU=%2.KODU) AS %1").arg(ad, tq));
        // Typed as the dictionary has it, so that dates show as dates.
        if (!d->EkipQuery.FindField(f->name) && !f->type().isNull()) d->EkipQuery.addField(f->name, f->type(), f->width);
        d->SahaEkle(top, f->name, r.value(2).toString() + QStringLiteral(" :"));
        // The labels stand 18 pixels apart; a skipped field leaves no gap because it never gets
        // here.
        top += 18;
    }
    // With no usable field the statement still needs a column, so the key is selected.
    if (kolonlar.isEmpty()) kolonlar << tq + u'.' + q(m_ayar.anahtar);
    d->EkipQuery.SQL = QStringLiteral("SELECT %1 FROM %2 WHERE %2.%3=:NO").arg(kolonlar.join(QStringLiteral(", ")), tq,
                                                                            q(m_ayar.anahtar));
}

void TakipPanosu::detayAc(TVortaEkipDetay5* d, const QVariant& no)
{
    // The query is closed before its parameter changes, and reopened to read the new document.
    d->EkipQuery.Close();
    d->EkipQuery.Parameters = {{QStringLiteral("NO"), no}};
    d->EkipQuery.Open();
    d->update();
}

// --- Columns -----------------------------------------------------------------------------

QString TakipPanosu::anahtarMetni(const QVariant& no) const
{
    // Lock keys are written and compared in this form: kilitleYaz() passes it on, and the lock
    // checks look it up among the XWHERE values.
    return sayiMetni(no.toDouble());
}

QVariant TakipPanosu::gecerliNo(TVortaEkip5* p) const
{
    // Returns an empty QVariant when the column is missing, closed or has no rows. Callers
    // therefore test the result before they use the column.
    if (!p || !p->EkipQuery.Active() || p->EkipQuery.IsEmpty()) return {};
    return p->EkipQuery.FieldByName(m_ayar.anahtar).value();
}

// Sets the query for one of two kinds of column. One with a status of its own shows documents of
// that status that have no step number; the others show documents carrying their number. Both are
// limited to the three status codes from the parameters. asamalariYaz() writes by the same rule,
// so a change here has to be made there too.
void TakipPanosu::kolonSorgusu(TVortaEkip5* p)
{
    const bool durum = !p->EkipIslah.trimmed().isEmpty();
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE ISLAH IN (:K1, :K2, :K3)").arg(q(m_ayar.tablo));
    Params params{{QStringLiteral("K1"), cArtKod}, {QStringLiteral("K2"), cBekKod}, {QStringLiteral("K3"), cBitKod}};
    if (durum) {
        sql += m_ayar.ekipNoMetin ? QStringLiteral(" AND (EKIPNO IS NULL OR EKIPNO='') AND ISLAH=:ISLAH")
                                  : QStringLiteral(" AND (EKIPNO IS NULL OR EKIPNO=0) AND ISLAH=:ISLAH");
        params.push_back({QStringLiteral("ISLAH"), p->EkipIslah});
    } else {
        sql += QStringLiteral(" AND EKIPNO=:EKIPNO");
        // The step number is a text field in some tables, so it is bound in the type the settings
        // ask for.
        params.push_back({QStringLiteral("EKIPNO"),
                          m_ayar.ekipNoMetin ? QVariant(sayiMetni(p->EkipNo())) : QVariant(p->EkipNo())});
        const QDate gun = QDate::fromString(tarihSecimi(), kGosterimTarihi);
        if (!m_ayar.tarihAlani.isEmpty() && gun.isValid()) {
            // From midnight up to but not including the next midnight, so documents with a time of
            // day are found as well. Columns with a status are not filtered by date.
            sql += QStringLiteral(" AND %1>=:T1 AND %1<:T2").arg(q(m_ayar.tarihAlani));
            params.push_back({QStringLiteral("T1"), QDateTime(gun, QTime(0, 0))});
            params.push_back({QStringLiteral("T2"), QDateTime(gun.addDays(1), QTime(0, 0))});
        }
    }
    // The key as second field gives documents with equal sort values a fixed order, so that
    // renumbering and refreshes do not shuffle them.
    sql += QStringLiteral(" ORDER BY %1, %2").arg(q(siraAlani().isEmpty() ? m_ayar.anahtar : siraAlani()), q(m_ayar.anahtar));
    p->EkipQuery.SQL = sql;
    p->EkipQuery.Parameters = params;
}

// Reads a column again and returns to the document the cursor was on. The steps depend on each
// other: the query takes sort and date from the buttons, renumbering needs the open list, and the
// cursor is set last.
void TakipPanosu::EkipYenile(TVortaEkip5* p)
{
    if (!p) return;
    const QVariant no = gecerliNo(p);
    {
        MesgulKapsami m(Mesgul);
        ListeSessiz sessiz(p->EkipQuery);
        p->EkipQuery.Close();
        kolonSorgusu(p);
        p->EkipQuery.Open();
        if (!m_tarihMenusuErtele) SevkTarihListesiDoldur();
        kolonAcildi(p);
        SiraNoYenile(p);
        p->EkipQuery.First();
    }
    // Placed after the scope, so the grid is live again and, unless an outer scope keeps the flag,
    // the cursor move loads the detail panel. An empty column gave no number and is skipped.
    if (no.toDouble() > 0) p->EkipQuery.Locate(m_ayar.anahtar, no);
}

// Numbers the documents of a column 1, 2, 3 in the order shown, while the board is sorted by that
// number. Rows with 1, 3, 4 get two updates: the second becomes 2 and the third 3.
void TakipPanosu::SiraNoYenile(TVortaEkip5* p)
{
    DataSet& d = p->EkipQuery;
    if (!d.Active() || d.IsEmpty() || siraAlani().compare(kSiraNo, Qt::CaseInsensitive) != 0) return;
    // The rows to change are gathered first and written later, so the list is not touched while it
    // is being walked.
    const Field& k = d.FieldByName(m_ayar.anahtar);
    const Field& s = d.FieldByName(kSiraNo);
    QList<std::pair<QVariant, int>> degisen;
    for (int i = 0; i < d.RecordCount(); ++i) {
        const QVariant v = d.rowValue(i, s);
        if (v.isNull() || v.toInt() != i + 1) degisen.push_back({d.rowValue(i, k), i + 1});
    }
    // A refresh that changes nothing writes nothing.
    if (degisen.isEmpty()) return;
    MesgulKapsami m(Mesgul);
    Query kilit(db(), QStringLiteral("SELECT XWHERE FROM YKILIT WHERE DOSYA=:D"));
    kilit.bind(QStringLiteral("D"), m_ayar.tablo);
    kilit.exec();
    QSet<QString> kilitli;
    while (kilit.next()) kilitli << kilit.value(0).toString();
    const QString sql =
        QStringLiteral("UPDATE %1 SET ISSIRANO=:N%3 WHERE %2=:K").arg(q(m_ayar.tablo), q(m_ayar.anahtar), bosalanEki());
    int yazilan = 0;
    {
        Transaction t(db());
        for (const auto& [no, sira] : degisen) {
            // An order another user is editing keeps its number for a later refresh.
            if (kilitli.contains(anahtarMetni(no))) continue;
            db().exec(sql, {{QStringLiteral("N"), sira}, {QStringLiteral("K"), no}});
            ++yazilan;
        }
        t.commit();
    }
    // Read again so that the list carries the new numbers; the caller puts the cursor back
    // afterwards.
    if (yazilan > 0) {
        d.Close();
        d.Open();
    }
}

// Rebuilds the date menu: first the entry for all dates, then one for each day that has documents
// with a step number and one of the three status codes, with their count.
void TakipPanosu::SevkTarihListesiDoldur()
{
    if (m_ayar.tarihAlani.isEmpty()) return;
    PopupRandevu->clear();
    const QString tumu = QString::fromUtf8(kTamami);
    auto* a = PopupRandevu->addAction(tumu);
    a->setData(tumu);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, guarded([this, tumu] { PopupRandevuClick(tumu); }));
    PopupRandevu->addSeparator();
    const QString alan = q(m_ayar.tarihAlani);
    Query r(db(), QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %1 IS NOT NULL AND %1<>:BOS AND EKIPNO IS NOT NULL "
                                 "AND EKIPNO%3 AND ISLAH IN (:K1, :K2, :K3) GROUP BY %1 ORDER BY %1")
                      .arg(alan, q(m_ayar.tablo), m_ayar.ekipNoMetin ? QStringLiteral("<>''") : QStringLiteral("<>0")));
    // 1 January 1900 stands for an empty date in the data and is left out here and again below.
    r.bind(QStringLiteral("BOS"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    r.bind(QStringLiteral("K1"), cArtKod);
    r.bind(QStringLiteral("K2"), cBekKod);
    r.bind(QStringLiteral("K3"), cBitKod);
    r.exec();
    // Times of day are not the menu's business: one item a day.
    QList<std::pair<QDate, int>> gunler;
    while (r.next()) {
        const QDate g = r.value(0).toDateTime().date();
        if (!g.isValid() || g == QDate(1900, 1, 1)) continue;
        // The query groups by exact time and sorts by it, so the times of one day follow each
        // other and comparing with the last entry is enough. Counts of 2 in the morning and 3 in
        // the afternoon become one entry of 5.
        if (!gunler.isEmpty() && gunler.back().first == g) gunler.back().second += r.value(1).toInt();
        else gunler.push_back({g, r.value(1).toInt()});
    }
    for (const auto& [g, n] : gunler) {
        const QString metin = g.toString(kGosterimTarihi);
        auto* i = PopupRandevu->addAction(QStringLiteral("( %1 )  %2 %3")
                                              .arg(n, 4)
                                              .arg(metin, QString::fromUtf8(kGunler[g.dayOfWeek() % 7])));
        // The text also shows count and weekday, so the bare date is kept as data for the check
        // mark and for the button.
        i->setData(metin);
        i->setCheckable(true);
        connect(i, &QAction::triggered, this, guarded([this, metin] { PopupRandevuClick(metin); }));
    }
}

void TakipPanosu::PopupRandevuClick(const QString& tarih)
{
    // The button is set before the refresh because the column queries read the date from it.
    tbRandevuList->setText(tarih);
    MesgulKapsami m(Mesgul);
    CizimKapali c(EkipZemin);
    {
        TarihMenusuErtele t(m_tarihMenusuErtele);
        // Columns with a status are not filtered by date, so they are left alone unless the
        // settings ask for all.
        for (TVortaEkip5* p : kolonlar())
            if (m_ayar.tarihHerKolonda || p->EkipIslah.trimmed().isEmpty()) EkipYenile(p);
    }
    if (!m_tarihMenusuErtele) SevkTarihListesiDoldur();
}

void TakipPanosu::PopupRandevuPopup()
{
    // The marks are set when the menu opens, by comparing with the button, so a click on an entry
    // cannot leave a wrong one behind.
    for (QAction* a : PopupRandevu->actions())
        if (!a->isSeparator()) a->setChecked(a->data().toString() == tarihSecimi());
}

std::optional<RowColors> TakipPanosu::VortaEkipDrawColumnCell(TVortaEkip5* p, const RowValues& r) const
{
    RowColors c;
    std::optional<unsigned> zemin;
    // Urgent goes before finished: a document that is both gets the urgent colour.
    if (r.value(QStringLiteral("ACIL")).toString().trimmed() == QLatin1String("E")) zemin = AcilRenk;
    else if (r.value(QStringLiteral("ISLAH")).toString() == cBitKod) zemin = BitisRenk;
    // A colour parameter that is missing or no number leaves the column's own.
    c.background = colorOfRef(zemin.value_or(p->EkipBtnRenk));
    if (BtnFontCol) c.text = colorOfRef(*BtnFontCol);
    return c;
}

bool TakipPanosu::VortaEkipDragOver(QObject* Sender, QObject* Source) const
{
    // Accepts a drop only from the grid of another column and only where the target may be given
    // work. VortaEkipDragDrop() does not test this right again.
    TVortaEkip5* hedef = TVortaEkip5::ofGrid(Sender);
    return Source && Sender != Source && TVortaEkip5::ofGrid(Source) && hedef && hedef->EkipIsVer;
}

void TakipPanosu::asamaYaz(TVortaEkip5* hedef, const QVariant& no, Params alanlar)
{
    asamalariYaz(hedef, {no}, std::move(alanlar));
}

// Puts documents into a column by writing the fields its query filters on. A column with a status
// clears the step number (0 or empty text) and writes the status; column 12 writes 12, as text
// where the field is text, and the filter date if one is set. The caller provides the transaction.
void TakipPanosu::asamalariYaz(TVortaEkip5* hedef, const QVariantList& nolar, Params alanlar)
{
    if (nolar.isEmpty()) return;
    const bool durum = !hedef->EkipIslah.trimmed().isEmpty();
    alanlar.push_back({QStringLiteral("EKIPNO"), m_ayar.ekipNoMetin
                                                     ? QVariant(durum ? QString() : sayiMetni(hedef->EkipNo()))
                                                     : QVariant(durum ? 0.0 : hedef->EkipNo())});
    if (durum) alanlar.push_back({QStringLiteral("ISLAH"), hedef->EkipIslah});
    const QDate gun = QDate::fromString(tarihSecimi(), kGosterimTarihi);
    if (!durum && !m_ayar.tarihAlani.isEmpty() && gun.isValid())
        alanlar.push_back({m_ayar.tarihAlani, QDateTime(gun, QTime(0, 0))});
    // Called before the statement is built, so that further fields can go into the same UPDATE.
    asamaAlanlari(hedef, alanlar);
    QStringList set;
    // Field names serve as parameter names too, so a field may stand in the list only once.
    for (const auto& [ad, deger] : alanlar) set << q(ad) + QStringLiteral("=:") + ad;
    // One statement for a run of documents; runs of at most 500 keys keep under every
    // engine's limit of bound values.
    constexpr qsizetype kParca = 500;
    // 1201 keys make three statements of 500, 500 and 201; the parameter names start again at
    // ANAHTAR0 in each.
    for (qsizetype bas = 0; bas < nolar.size(); bas += kParca) {
        Params p = alanlar;
        QStringList anahtarlar;
        for (qsizetype i = bas; i < std::min(nolar.size(), bas + kParca); ++i) {
            const QString ad = QStringLiteral("ANAHTAR%1").arg(i - bas);
            anahtarlar << QLatin1Char(':') + ad;
            p.push_back({ad, nolar[i]});
        }
        db().exec(QStringLiteral("UPDATE %1 SET %2%4 WHERE %3 IN (%5)")
                      .arg(q(m_ayar.tablo), set.join(QStringLiteral(", ")), q(m_ayar.anahtar), bosalanEki(),
                           anahtarlar.join(QStringLiteral(", "))),
                  p);
    }
}

// Locks all the documents, runs yaz in one transaction and releases the locks. If one lock is
// refused, those already taken are released, the reason is shown, nothing is written and the
// result is false. An error in yaz also releases the locks before it goes on to the caller.
bool TakipPanosu::kilitleYaz(const QVariantList& nolar, const std::function<void()>& yaz)
{
    const Session& s = session();
    QStringList alinan;
    auto birak = [&] {
        for (const QString& k : std::as_const(alinan)) releaseRecordLock(m_ayar.tablo, k);
    };
    for (const QVariant& no : nolar) {
        const QString k = anahtarMetni(no);
        // A document listed twice is locked once.
        if (alinan.contains(k)) continue;
        const QString red = tryRecordLock(db(), m_ayar.tablo, k, s.KullaniciKodu, s.OturumTarihi);
        if (!red.isEmpty()) {
            birak();
            u4Uyari(red);
            return false;
        }
        alinan << k;
    }
    try {
        Transaction t(db());
        yaz();
        t.commit();
    } catch (...) {
        birak();
        throw;
    }
    // Released only after the commit, so another user who gets the lock finds the finished change.
    birak();
    return true;
}

void TakipPanosu::VortaEkipDragDrop(QObject* Sender, QObject* Source, const QString& Key)
{
    TVortaEkip5* kaynak = TVortaEkip5::ofGrid(Source);
    TVortaEkip5* hedef = TVortaEkip5::ofGrid(Sender);
    if (!kaynak || !hedef || !kaynak->EkipQuery.Active() || kaynak->EkipQuery.IsEmpty()) return;
    // The key dragged along wins; without one, the document under the source column's cursor is
    // taken.
    const QVariant no = Key.trimmed().isEmpty() ? gecerliNo(kaynak) : QVariant(Key.toDouble());
    bool yazildi = false;
    {
        MesgulKapsami m(Mesgul);
        // Sort number 0 puts the document ahead of those numbered from 1. When the target is
        // refreshed under that sort order, SiraNoYenile() makes it 1 and moves the others down.
        yazildi = kilitleYaz({no}, [&] { asamaYaz(hedef, no, {{kSiraNo, 0}}); });
        if (yazildi) {
            EkipYenile(kaynak);
            if (hedef != kaynak) EkipYenile(hedef);
        }
    }
    // The refreshes ran with the busy flag set, so the detail panel ignored them and is brought up
    // to date here, with the source column's current document.
    if (yazildi) VortaEkipDataSetAfterScroll(kaynak->EkipQuery);
}

// Swaps the sort numbers of the current document and its neighbour; yon is the distance to that
// neighbour, -1 for the row above and 1 for the row below.
void TakipPanosu::SiraDegistir(int yon)
{
    if (siraAlani().compare(kSiraNo, Qt::CaseInsensitive) != 0) {
        u4Uyari(QStringLiteral("Sıralama iş sıra no'ya göre olmalı"));
        return;
    }
    TVortaEkip5* p = aktifKolon();
    if (!p || !p->EkipQuery.Active() || p->EkipQuery.RecordCount() < 2) return;
    DataSet& d = p->EkipQuery;
    // RecNo counts from 1 and rowValue from 0: on the third record, with yon -1, rows 2 and 1 are
    // swapped. At either end of the list nothing happens.
    const int satir = d.RecNo() - 1, komsu = satir + yon;
    if (komsu < 0 || komsu >= d.RecordCount()) return;
    MesgulKapsami m(Mesgul);
    const Field& k = d.FieldByName(m_ayar.anahtar);
    const Field& s = d.FieldByName(kSiraNo);
    // Copied before the refresh reopens the list, because the row numbers need not fit afterwards.
    const QVariant no1 = d.rowValue(satir, k), no2 = d.rowValue(komsu, k);
    const int s1 = d.rowValue(satir, s).toInt(), s2 = d.rowValue(komsu, s).toInt();
    // Equal numbers would leave the order as it is, so nothing is written.
    if (s1 != s2) {
        const QString sql =
            QStringLiteral("UPDATE %1 SET ISSIRANO=:N%3 WHERE %2=:K").arg(q(m_ayar.tablo), q(m_ayar.anahtar), bosalanEki());
        // Both documents are locked and both updates share a transaction, so one number cannot be
        // written without the other.
        const bool yazildi = kilitleYaz({no1, no2}, [&] {
            db().exec(sql, {{QStringLiteral("N"), s2}, {QStringLiteral("K"), no1}});
            db().exec(sql, {{QStringLiteral("N"), s1}, {QStringLiteral("K"), no2}});
        });
        if (yazildi) EkipYenile(p);
    }
    // The cursor stays with the order that moved.
    d.Locate(m_ayar.anahtar, no1);
}

void TakipPanosu::Acil1Click()
{
    TVortaEkip5* p = aktifKolon();
    const QVariant no = gecerliNo(p);
    if (no.isNull()) return;
    // "E" becomes "H"; any other value, an empty one included, becomes "E".
    const QString yeni =
        p->EkipQuery.FieldByName(QStringLiteral("ACIL")).asString().trimmed() == QLatin1String("E") ? QStringLiteral("H")
                                                                                                     : QStringLiteral("E");
    if (kilitleYaz({no}, [&] {
            db().exec(QStringLiteral("UPDATE %1 SET ACIL=:A%3 WHERE %2=:K").arg(q(m_ayar.tablo), q(m_ayar.anahtar), bosalanEki()),
                      {{QStringLiteral("A"), yeni}, {QStringLiteral("K"), no}});
        }))
        EkipYenile(p);
}

void TakipPanosu::EkipMenuPopup()
{
    TVortaEkip5* p = aktifKolon();
    Acil1->setVisible(p != nullptr);
    // The mark comes from the current document each time the menu opens, since the click on the
    // checkable entry toggles it by itself.
    Acil1->setChecked(!gecerliNo(p).isNull()
                      && p->EkipQuery.FieldByName(QStringLiteral("ACIL")).asString().trimmed() == QLatin1String("E"));
}

void TakipPanosu::ServisFiiAra1Click()
{
    // Offers the last search text again, so repeating a search takes one key. An empty answer ends
    // without a message and keeps that text.
    QString deger = AramaMetni, sonuc;
    u4InputBox(m_ayar.aramaBaslik, m_ayar.aramaSoru, deger, false, false, sonuc);
    if (sonuc.trimmed().isEmpty()) return;
    AramaMetni = sonuc;
    if (!KayitBul(m_ayar.gosterilenAlan, sonuc)) u4Uyari(QStringLiteral("Aradığınız kod bulunamadı"));
}

TVortaEkip5* TakipPanosu::KayitBul(const QString& alan, const QVariant& deger)
{
    // A key must match exactly; other fields match by their beginning and without regard to case.
    const bool anahtar = alan.compare(m_ayar.anahtar, Qt::CaseInsensitive) == 0;
    TVortaEkip5* bulunan = nullptr;
    {
        // Keeps the cursor moves of the search from loading the detail panel.
        MesgulKapsami m(Mesgul);
        for (TVortaEkip5* p : kolonlar()) {
            if (!p->EkipQuery.Active() || p->EkipQuery.IsEmpty()) continue;
            if (anahtar ? p->EkipQuery.Locate(alan, deger)
                        : p->EkipQuery.Locate(alan, deger, loCaseInsensitive | loPartialKey)) {
                // The first column with a match wins and the search ends there, leaving the cursor
                // on the document found.
                bulunan = p;
                break;
            }
        }
    }
    if (bulunan && !bulunan->odakta()) odakla(bulunan);
    return bulunan;
}

void TakipPanosu::OrderSelect(const QString& baslik, const QString& alan)
{
    tbOrder->setText(ampersandsiz(baslik));
    // siraAlani() reads the field from this tooltip, so it has to be set before the refresh.
    tbOrder->setToolTip(ampersandsiz(alan));
    EkipAc2();
}

void TakipPanosu::EkipAc2()
{
    MesgulKapsami m(Mesgul);
    CizimKapali c(EkipZemin);
    // The date menu once for the whole refresh, not once a column.
    {
        TarihMenusuErtele t(m_tarihMenusuErtele);
        for (TVortaEkip5* p : kolonlar()) EkipYenile(p);
    }
    if (!m_tarihMenusuErtele) SevkTarihListesiDoldur();
}

void TakipPanosu::EkipTakipTimerTimer()
{
    // The timer keeps running when a turn is skipped, so the next attempt comes one interval
    // later.
    if (Mesgul) return;
    // Stopped during the refresh and started after it, so the interval counts from the end and a
    // slow refresh is not followed at once by another.
    EkipTakipTimer.stop();
    EkipAc2();
    if (EkipSure > 0) EkipTakipTimer.start();
}

// Shows the step dialog with the present panels marked and carries out the result: marked steps
// get a panel or have theirs rewritten, the panels of unmarked ones go. The stored layout does not
// change until the screen is saved.
void TakipPanosu::asamaSecimi(TakipAsamaListesi& d)
{
    d.cArtKod = cArtKod;
    d.cBekKod = cBekKod;
    d.cBitKod = cBitKod;
    d.doldur([this](double no) { return EkipZemin->findChild<EkipPaneli*>(QStringLiteral("N_") + sayiMetni(no),
                                                                         Qt::FindDirectChildrenOnly) != nullptr; });
    const int r = dialogHost().modal(d.objectName(), [&d] { return d.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    if (r != mrOk) {
        // The dialog holds its edits as cached updates, which are dropped when it is cancelled.
        d.Asamalar.CancelUpdates();
        return;
    }
    MesgulKapsami m(Mesgul);
    // The team edits and the columns' rewrites with them stand or fall together.
    Transaction t(d.Asamalar.Connection ? *d.Asamalar.Connection : db());
    if (d.Asamalar.UpdatesUncommitted()) d.Asamalar.ApplyUpdates();
    CizimKapali c(EkipZemin);
    // Read after the updates are applied, so that the panels get the new captions and colours.
    // Inactive rows are included, because a newly marked step is still inactive in the layout.
    const QList<AsamaSatiri> satirlar = asamalar(ekranAdi(), false);
    {
        TarihMenusuErtele t(m_tarihMenusuErtele);
        for (int i = 0; i < d.satirSayisi(); ++i) {
            const double no = d.asamaNo(i);
            if (d.isaretli(i)) {
                for (const AsamaSatiri& s : satirlar)
                    if (s.no == no && s.izle) AsamaPaneliYap(s, true);
            } else if (auto* p = EkipZemin->findChild<EkipPaneli*>(QStringLiteral("N_") + sayiMetni(no),
                                                                   Qt::FindDirectChildrenOnly)) {
                // Cleared before the panel is deleted, since scrolling in a column would otherwise
                // use the pointer.
                if (p == Detay) Detay = nullptr;
                p->setParent(nullptr);
                delete p;
            }
        }
    }
    t.commit();
    // Panels created above are still hidden, as the surface was already visible when they were
    // added.
    for (EkipPaneli* p : paneller()) p->show();
    if (!m_tarihMenusuErtele) SevkTarihListesiDoldur();
}

// --- Keyboard --------------------------------------------------------------------------

bool TakipPanosu::FormKeyDown(QWidget* odak, int key, Qt::KeyboardModifiers mod)
{
    EkipPaneli* p = nullptr;
    // Climbs from the focused widget to the panel that lies directly on the surface; a focus
    // outside the panels leaves the key unused.
    for (QWidget* w = odak; w && !p; w = w->parentWidget())
        if (w->parentWidget() == EkipZemin) p = qobject_cast<EkipPaneli*>(w);
    if (!p) return false;
    const bool ok = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    if (!ok) return false;
    const int s = TasiDuyar;
    const bool ctrl = mod & Qt::ControlModifier, shift = mod & Qt::ShiftModifier;
    if (!ctrl && !shift) {
        // Up and Down without a modifier stay with the grid for moving through its rows.
        if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
        const QList<EkipPaneli*> hepsi = paneller();
        const int i = int(hepsi.indexOf(p));
        // Goes round at both ends: with 3 panels, Left from the first gives (0 + 2) % 3 = 2, the
        // last one.
        EkipPaneli* sonraki = hepsi[(i + (key == Qt::Key_Right ? 1 : int(hepsi.size()) - 1)) % hepsi.size()];
        if (auto* k = qobject_cast<TVortaEkip5*>(sonraki)) odakla(k);
        else if (auto* d = qobject_cast<TVortaEkipDetay5*>(sonraki)) d->EkipGrid->view()->setFocus();
        return true;
    }
    QRect g = p->geometry();
    const int dx = key == Qt::Key_Left ? -s : key == Qt::Key_Right ? s : 0;
    const int dy = key == Qt::Key_Up ? -s : key == Qt::Key_Down ? s : 0;
    // Ctrl moves the panel and Shift sizes it; with both held, Ctrl wins.
    if (ctrl) g.translate(dx, dy);
    else {
        g.setWidth(std::max(p->minimumWidth(), g.width() + dx));
        g.setHeight(std::max(p->minimumHeight(), g.height() + dy));
    }
    p->setGeometry(zemineSigdir(g, EkipZemin->size()));
    return true;
}

// Keeps a panel inside the surface with a margin of 3 pixels. Right and bottom are corrected
// first, then left and top, so the upper left corner wins when it does not fit. On a surface 800
// wide, a panel of 300 at 600 moves to 497; one of 900 goes to 3 and is cut to 794.
QRect zemineSigdir(QRect g, const QSize& zemin)
{
    const int W = zemin.width(), H = zemin.height();
    if (g.top() + g.height() > H - 3) g.moveTop(H - g.height() - 3);
    if (g.left() + g.width() > W - 3) g.moveLeft(W - g.width() - 3);
    if (g.top() < 3) g.moveTop(3);
    if (g.left() < 3) g.moveLeft(3);
    if (g.width() > W - 6) g.setWidth(W - 6);
    if (g.height() > H - 6) g.setHeight(H - 6);
    return g;
}

void TakipPanosu::FormKeyPress(const QString& ch)
{
    // One printable character at a time, so a column can be reached this way only if its number or
    // status code is a single character.
    if (ch.size() != 1 || !ch.at(0).isPrint()) return;
    for (TVortaEkip5* p : kolonlar()) {
        if (sayiMetni(p->EkipNo()) == ch || p->EkipIslah.compare(ch, Qt::CaseInsensitive) == 0) {
            if (!p->odakta()) odakla(p);
            return;
        }
    }
}

bool TakipPanosu::eventFilter(QObject* o, QEvent* e)
{
    // Handles key presses of the panels' views. A result of true keeps the key from the grid,
    // which happens when FormKeyDown() has used it; a character that jumps to a column is still
    // passed on.
    if (e->type() != QEvent::KeyPress) return TfBaseForm::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    bool used = false;
    runGuarded([&] {
        used = FormKeyDown(qobject_cast<QWidget*>(o), k->key(), k->modifiers());
        // The space bar is left out because it is the shortcut for the urgent mark.
        if (!used && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && k->text() != QLatin1String(" "))
            FormKeyPress(k->text());
    });
    return used;
}

// --- Layouts ---------------------------------------------------------------------------

void TakipPanosu::EkranKaydet()
{
    // Saves the present panels under a name, suggesting the current one; an empty answer ends
    // without saving.
    QString ad = ekranAdi(), sonuc;
    u4InputBox(QStringLiteral("Ekran düzeni kayıt"), QStringLiteral("Ekran düzeni adı"), ad, false, false, sonuc);
    sonuc = sonuc.trimmed();
    if (sonuc.isEmpty()) return;
    const TableDef e = readTableDef(db(), m_ayar.ekranTablo);
    // Checked against the width the dictionary gives for the name field; a width of 0 sets no
    // limit.
    if (const FieldDef* f = e.field(QStringLiteral("EKRSETNAME")); f && f->width > 0 && sonuc.size() > f->width) {
        u4Uyari(m_ayar.uzunAdMetni.contains(QLatin1String("%1")) ? m_ayar.uzunAdMetni.arg(f->width) : m_ayar.uzunAdMetni);
        return;
    }
    {
        Transaction t(db());
        // Saving under an existing name replaces that layout. Deleting and inserting share a
        // transaction, so the old one is not lost if an insert fails.
        db().exec(QStringLiteral("DELETE FROM %1 WHERE EKRSETNAME=:E").arg(q(m_ayar.ekranTablo)), {{QStringLiteral("E"), sonuc}});
        const QString ekle = QStringLiteral("INSERT INTO %1 (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) VALUES "
                                            "(:E, :N, :W, :H, :L, :T, 'X')")
                                 .arg(q(m_ayar.ekranTablo));
        for (EkipPaneli* p : paneller()) {
            auto* k = qobject_cast<TVortaEkip5*>(p);
            auto* d = qobject_cast<TVortaEkipDetay5*>(p);
            // Panels are created as one of two kinds, so when it is not a column the number comes
            // from the detail panel.
            db().exec(ekle, {{QStringLiteral("E"), sonuc},
                             {QStringLiteral("N"), k ? k->EkipCompNo() : d->EkipCompNo},
                             {QStringLiteral("W"), p->width()},
                             {QStringLiteral("H"), p->height()},
                             {QStringLiteral("L"), p->x()},
                             {QStringLiteral("T"), p->y()}});
        }
        // Adds the steps not on the board as inactive rows, within the same transaction.
        EkranAsamaEsle(sonuc);
        t.commit();
    }
    EkranListesiDoldur();
    tbEkran->setText(ampersandli(sonuc));
    u4Mesaj(QStringLiteral("Kayıt tamam"), QStringLiteral("Bilgi"), 2);
}

void TakipPanosu::ToolButton7Click()
{
    const QString ad = ekranAdi();
    if (ad.isEmpty()) return;
    if (u4Mesaj(QStringLiteral("Seçili ekran ayarı silinecektir emin misiniz?"), QStringLiteral("Ekran Sil"), 1) != mrYes) return;
    EkranSil(ad);
    // Clears the name before the panels go, so that no button refers to the deleted screen any
    // more.
    tbEkran->setText(QString());
    PanelleriSil();
}

void TakipPanosu::EkranSil(const QString& ad)
{
    db().exec(QStringLiteral("DELETE FROM %1 WHERE EKRSETNAME=:E").arg(q(m_ayar.ekranTablo)), {{QStringLiteral("E"), ad}});
    EkranListesiDoldur();
}

void TakipPanosu::EkranDose1Click()
{
    const QList<EkipPaneli*> hepsi = paneller();
    if (ekranAdi().isEmpty() || hepsi.isEmpty()) return;
    const QList<QRect> yerler = ekranDoseYerleri(int(hepsi.size()), EkipZemin->size());
    // Moves the panels on the board only; their new places are stored when the screen is saved.
    CizimKapali c(EkipZemin);
    for (int i = 0; i < hepsi.size(); ++i) hepsi[i]->setGeometry(yerler[i]);
}

// Divides the surface into a nearly square grid with a border of 5 pixels. For 5 panels on
// 1000x700, a is 3 and b is 2: the first row holds three of 330x345, and the second, from index 3
// on, two of 495x345.
QList<QRect> ekranDoseYerleri(int n, const QSize& zemin)
{
    QList<QRect> out;
    if (n <= 0) return out;
    const int a = int(std::ceil(std::sqrt(double(n))));
    // Whole-number division rounded up: (5 + 3 - 1) / 3 gives 2 rows.
    const int b = (n + a - 1) / a;
    const int W = zemin.width(), H = zemin.height();
    int w = (W - 10) / a;
    const int h = (H - 10) / b;
    int sol = 5, ust = 5;
    const int sonSatir = (b - 1) * a;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && i % a == 0) {
            sol = 5;
            ust += h;
        }
        // The last row shares the whole width among its own panels.
        if (i == sonSatir) w = (W - 10) / (n - i);
        out << QRect(sol, ust, w, h);
        sol += w;
    }
    return out;
}

// --- Toolbar ---------------------------------------------------------------------------

void TakipPanosu::HesapMakinas1Click()
{
    // Splits the configured command as a command line, so a program path with spaces needs quotes;
    // the first part is the program, the rest its arguments.
    QStringList komut = QProcess::splitCommand(InstallSettings::calculatorProgram());
    if (komut.isEmpty()) return;
    const QString program = komut.takeFirst();
    if (!QProcess::startDetached(program, komut)) u4Uyari(QStringLiteral("Hesap makinası başlatılamadı: ") + program);
}

void TakipPanosu::AracCubugu1Click()
{
    ToolBar2->setVisible(!ToolBar2->isVisible());
    // Set from the toolbar itself, so that the check mark cannot differ from what is shown.
    AracCubugu1->setChecked(ToolBar2->isVisible());
}

void TakipPanosu::tbEkranClick()
{
    u4PopupGoster(this, tbEkran, PopupEkran);
}

void TakipPanosu::tbOrderClick()
{
    u4PopupGoster(this, tbOrder, PopupOrder);
}

void TakipPanosu::tbDigerClick()
{
    u4PopupGoster(this, tbDiger, PopupDiger);
}

void TakipPanosu::tbRandevuListClick()
{
    u4PopupGoster(this, tbRandevuList, PopupRandevu);
}

void TakipPanosu::tbCikisClick()
{
    close();
}

void TakipPanosu::VortaEkipDataSetAfterScroll(DataSet& d)
{
    // Ignored while columns are being refreshed, when there is no detail panel, and for an empty
    // column; the panel then keeps the document it shows.
    if (Mesgul || !Detay || !d.Active() || d.IsEmpty()) return;
    detayAc(Detay, d.FieldByName(m_ayar.anahtar).value());
}

// --- Closing and hand-backs ------------------------------------------------------------

void TakipPanosu::FormClose()
{
    // Saves the selection once, however often the board is closed.
    if (m_kapandi) return;
    m_kapandi = true;
    EkipTakipTimer.stop();
    QString tarih = tarihSecimi();
    // The text for all dates does not parse and is written as it is; on reading it is no date
    // either and leads back to showing all.
    if (const QDate d = QDate::fromString(tarih, kGosterimTarihi); d.isValid()) tarih = d.toString(kDosyaTarihi);
    QDir().mkpath(QFileInfo(secimDosyasiYolu()).absolutePath());
    QFile f(secimDosyasiYolu());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&f);
        // The same line that secimDosyasiOku() takes apart at the first semicolon.
        out << ekranAdi() << ';' << siraAlani() << '\n';
        // A board without a date filter keeps one line.
        if (!m_ayar.tarihAlani.isEmpty()) out << tarih << '\n';
    }
    kapanis();
}

void TakipPanosu::keyPressEvent(QKeyEvent* e)
{
    // Escape leaves the board as "Çıkış" does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        runGuarded([this] { close(); });
        return;
    }
    TfBaseForm::keyPressEvent(e);
}

void TakipPanosu::closeEvent(QCloseEvent* e)
{
    runGuarded([this] { FormClose(); });
    // Accepted even if saving the selection failed, so an error there cannot keep the board open.
    e->accept();
}

QString TakipPanosu::durumOku(double no) const
{
    // Read from the table rather than from a column, because the columns may still show the status
    // from before the change.
    return db().scalar(QStringLiteral("SELECT ISLAH FROM %1 WHERE %2=:K").arg(q(m_ayar.tablo), q(m_ayar.anahtar)),
                       {{QStringLiteral("K"), no}})
        .toString();
}

void TakipPanosu::yeniKayitYenile(double no)
{
    // 0 means that no document was created, so nothing is refreshed.
    if (no == 0) return;
    const QString durum = durumOku(no);
    // Refreshes the first column whose status is that of the new document and stops there.
    for (TVortaEkip5* p : kolonlar())
        if (p->EkipIslah == durum) {
            EkipYenile(p);
            return;
        }
}

// Brings the board up to date after a document was opened from it: first the column that shows the
// document, then, if its status now belongs to another column, that one too.
void TakipPanosu::kayitYenile(double gosterilen, double son)
{
    const QString durum = durumOku(gosterilen);
    TVortaEkip5* bulunan = KayitBul(m_ayar.anahtar, gosterilen);
    // Tested again because the refresh has to concern the very document that was shown.
    if (bulunan && gecerliNo(bulunan).toDouble() == gosterilen) EkipYenile(bulunan);
    const bool bilinen = durum == cArtKod || durum == cBekKod || durum == cBitKod;
    // Stops for a status that is not one of the three, and for a document found in a column
    // without a status, which is filled by step number and not by status.
    if (!bilinen || son <= 0 || !bulunan || bulunan->EkipIslah.trimmed().isEmpty()) return;
    for (TVortaEkip5* p : kolonlar())
        if (p != bulunan && p->EkipIslah == durum) {
            EkipYenile(p);
            return;
        }
}

} // namespace vx
