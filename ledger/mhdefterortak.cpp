/*
 * Supplies what the ledger books share: range bounds for queries, code lookups held in memory,
 * printed amounts, a base query dialog and a page count made ahead of printing. A derived dialog
 * adds its rows with satir, aramaCifti and arama in its constructor, after the date row is in
 * place. The first show fills the dates through FormShow, and tarihler hands them over once they
 * form a valid range. The free functions keep no state of their own; the default range comes from
 * the session's working date.
 */
#include "ledger/mhdefterortak.h"

#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datasetmodel.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/u4listac.h"
#include "framework/u4popup.h"
#include "framework/unboundedits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <string_view>

namespace vx {

QDate defterYilBasi()
{
    return QDate(session().OturumTarihi.date().year(), 1, 1);
}

QDate defterYilSonu()
{
    return QDate(session().OturumTarihi.date().year(), 12, 31);
}

QDateTime defterBas(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// For 31.12.2024 this gives 01.01.2025 00:00, so a query has to compare with "less than". A
// voucher stamped 23:59 on the last day is then still inside, and one at the next midnight is not.
QDateTime defterBitis(const QDate& d)
{
    return QDateTime(d.addDays(1), QTime(0, 0));
}

DefterKodlari::DefterKodlari(Database& db)
{
    Query h(db, QStringLiteral("SELECT HESAPKODU, HESAPADI, ANAHESAPKODU, USTHESAPKODU FROM MHHESAPPLAN"));
    h.setStreaming(true);
    h.exec();
    while (h.next()) {
        const QString kod = h.value(0).toString();
        m_hesaplar.insert(kod, {h.value(1).toString(), h.value(2).toString(), h.value(3).toString()});
        // Where two codes differ only in case, the later row takes the folded entry; both stay
        // reachable by their exact spelling.
        m_katli.insert(turkishUpper(kod), kod);
    }
    Query t(db, QStringLiteral("SELECT FISNO, FISKOD FROM STKFISTIP"));
    t.exec();
    while (t.next()) m_fisTipleri.insert(turkishUpper(t.value(0).toString()), t.value(1).toString());
}

// The exact spelling is tried first and the folded one only when that fails. The pointer leads
// into m_hesaplar, which is filled in the constructor alone, so it holds as long as this object
// does.
const DefterKodlari::Hesap* DefterKodlari::hesap(const QString& kod) const
{
    if (auto it = m_hesaplar.constFind(kod); it != m_hesaplar.cend()) return &*it;
    const auto k = m_katli.constFind(turkishUpper(kod));
    // The inner lookup needs no check: each code in m_katli was put into m_hesaplar just before
    // it.
    return k == m_katli.cend() ? nullptr : &*m_hesaplar.constFind(*k);
}

QString DefterKodlari::fisKod(const QString& tur) const
{
    return m_fisTipleri.value(turkishUpper(tur));
}

QString defterTutarMetni(double v)
{
    // Far from a tie of the second decimal both round the exact value alike; ties and
    // very large amounts go through the locale.
    const double yuz = std::abs(v) * 100;
    // yuz counts hundredths, so the limit 1e15 means amounts from 1e13 up. 2.345 gives 234.5, a
    // tie, and goes to displayText, as do NaN and infinity.
    if (!std::isfinite(v) || yuz >= 1e15 || std::abs(yuz - std::floor(yuz) - 0.5) < 1e-6)
        return DataSetModel::displayText(v, u'F', QStringLiteral(",0.00"));
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::abs(v), std::chars_format::fixed, 2);
    if (ec != std::errc()) return DataSetModel::displayText(v, u'F', QStringLiteral(",0.00"));
    // "1234.50" is 7 characters long, so tam is 4; the point and two decimals are always the last
    // three.
    const int tam = int(end - buf) - 3; // digits before the point
    const bool eksi = v < 0;
    // A small negative such as -0.001 has rounded to zero here; displayText decides whether it
    // keeps a sign.
    if (eksi && std::string_view(buf, end) == "0.00") return DataSetModel::displayText(v, u'F', QStringLiteral(",0.00"));
    QString s;
    s.reserve(tam + tam / 3 + 4);
    if (eksi) s += u'-';
    for (int i = 0; i < tam; ++i) {
        // A dot goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one at i = 1 (6 left) and at i = 4 (3 left), giving 1.234.567.
        if (i > 0 && (tam - i) % 3 == 0) s += u'.';
        s += QLatin1Char(buf[i]);
    }
    s += u',';
    s += QLatin1Char(buf[tam + 1]);
    s += QLatin1Char(buf[tam + 2]);
    return s;
}

QString defterBakiyeMetni(double bakiye, const QString& borc, const QString& alacak)
{
    const auto text = [](double v) { return defterTutarMetni(v); };
    // Below half a kuruş the balance is zero (sums of decimals leave crumbs).
    if (bakiye > 0.005) return text(bakiye) + borc;
    // The suffix carries the sign, so the amount is printed positive: -1234.5 becomes "1.234,50"
    // followed by alacak.
    if (bakiye < -0.005) return text(-bakiye) + alacak;
    return QStringLiteral("0,00");
}

void defterHatAlanlari(DataSet& d)
{
    d.addField(QStringLiteral("HESAPKODU"), u'V', 20);
    d.addField(QStringLiteral("HESAPADI"), u'V', 100);
    d.addField(QStringLiteral("EVRAKNO"), u'V', 30);
    d.addField(QStringLiteral("TARIH"), u'D');
    d.addField(QStringLiteral("FISKOD"), u'V', 30);
    d.addField(QStringLiteral("ACIKLAMA"), u'V', 255);
    d.addField(QStringLiteral("DOVKOD"), u'V', 3);
    for (const char* n : {"BORC", "ALACAK", "BORCTL", "ALACAKTL"}) d.addField(QLatin1String(n), u'F').DisplayFormat = QStringLiteral(",0.00");
}

TfmhDefterSorgu::TfmhDefterSorgu(const QString& name, const QString& caption, QWidget* parent)
    : ReportDialog(name.toLatin1().constData(), caption, Shape::Flush, parent)
{
    ToolBar1 = toolBar();
    // The handlers run on a click, long after construction, so the pure virtual BitBtn1Click
    // reaches the derived dialog's version.
    setToolBar({ReportButton::liste("BitBtn1", QStringLiteral("Ta&mam"))
                    .withIcon(QStyle::SP_DialogOkButton)
                    .runs([this] { BitBtn1Click(); }).into(&BitBtn1),
                ReportButton::cikis("BitBtn2").runs([this] { BitBtn2Click(); }).into(&BitBtn2)});
    QVBoxLayout* layout = body();
    auto* panel = new QWidget(this);
    m_alanlar = new QGridLayout(panel);
    m_alanlar->setContentsMargins(12, 12, 12, 12);
    m_alanlar->setHorizontalSpacing(8);
    m_alanlar->setVerticalSpacing(6);
    layout->addWidget(panel);
    layout->addStretch();

    aDateEdit1 = new TaDateEdit(panel, "aDateEdit1");
    aDateEdit2 = new TaDateEdit(panel, "aDateEdit2");
    auto* tarih = new QWidget(panel);
    auto* h = new QHBoxLayout(tarih);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(aDateEdit1);
    h->addWidget(new QLabel(QStringLiteral("-"), tarih));
    h->addWidget(aDateEdit2);
    h->addStretch();
    satir(QStringLiteral("Tarih"), tarih);
}

// Rows fill downwards in the order of the calls; the constructor has taken row 0 for the dates.
// Adding w to the grid also moves it under the panel, whatever parent it was made with.
void TfmhDefterSorgu::satir(const QString& caption, QWidget* w)
{
    auto* l = new QLabel(caption, w->parentWidget());
    m_alanlar->addWidget(l, m_satir, 0);
    m_alanlar->addWidget(w, m_satir, 1);
    ++m_satir;
}

QWidget* TfmhDefterSorgu::aramaCifti(QLineEdit* a, const char* adA, std::function<void()> aramaA, QLineEdit* b,
                                     const char* adB, std::function<void()> aramaB)
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // Both ways into a lookup run the same action: the button holds one copy and m_aramalar
    // another, keyed by the edit for F6.
    const auto ekle = [&](QLineEdit* e, const char* ad, std::function<void()> ara) {
        e->setParent(w);
        e->setObjectName(QLatin1String(ad));
        e->setMinimumWidth(120);
        auto* btn = new QToolButton(w);
        btn->setObjectName(QLatin1String(ad) + QStringLiteral("Button"));
        btn->setText(QStringLiteral("..."));
        // Without focus the button stays out of the tab order, and a click leaves the cursor in
        // the edit.
        btn->setFocusPolicy(Qt::NoFocus);
        connect(btn, &QToolButton::clicked, this, guarded(ara));
        m_aramalar.insert(e, ara);
        e->installEventFilter(this);
        h->addWidget(e);
        h->addWidget(btn);
    };
    ekle(a, adA, std::move(aramaA));
    if (b) {
        h->addSpacing(8);
        ekle(b, adB, std::move(aramaB));
    }
    h->addStretch();
    return w;
}

void TfmhDefterSorgu::arama(QLineEdit* e, const QString& table, const QString& filter, const QString& key)
{
    QString result;
    u4listAc(table, filter, key, key, QString(), QString(), nullptr, e->text(), QString(), QString(), result);
    // A blank result leaves the typed text as it was.
    if (!result.trimmed().isEmpty()) e->setText(result);
}

bool TfmhDefterSorgu::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        // F6 is swallowed only for edits registered by aramaCifti; on other objects it goes on to
        // the base class.
        if (auto it = m_aramalar.constFind(o); it != m_aramalar.cend()) {
            runGuarded(*it);
            return true;
        }
    }
    return ReportDialog::eventFilter(o, e);
}

void TfmhDefterSorgu::showEvent(QShowEvent* e)
{
    ReportDialog::showEvent(e);
    // Later show events must not run FormShow again, or the dates the user has typed would go back
    // to the defaults.
    if (m_gosterildi) return;
    m_gosterildi = true;
    runGuarded([this] { FormShow(); });
}

void TfmhDefterSorgu::FormShow()
{
    aDateEdit1->setDate(defterYilBasi());
    aDateEdit2->setDate(defterYilSonu());
    u4ResimYukle(0, BitBtn1);
    u4ResimYukle(1, BitBtn2);
    setListColour(*this);
}

void TfmhDefterSorgu::BitBtn2Click()
{
    closeForm(*this);
}

void TfmhDefterSorgu::tarihler(QDate& bas, QDate& bit) const
{
    bas = aDateEdit1->date();
    bit = aDateEdit2->date();
    if (!bas.isValid() || !bit.isValid()) {
        u4Uyari(QStringLiteral("Lütfen tarih aralığını giriniz"));
        Abort();
    }
    // Equal dates pass, as a range of one day.
    if (bas > bit) {
        u4Uyari(QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz"));
        Abort();
    }
}

void defterPenceresiAc(TfmhDefterSorgu* f, QWidget* owner)
{
    detail::showMdiForm(f, owner);
}

} // namespace vx

namespace vx {

// Replays the layout with band heights alone. With a start at 70, a header of 30, records of 50
// and a limit of 700, twelve records fill page 1 exactly; the thirteenth starts page 2 at 100,
// below the repeated header.
std::vector<int> defterSayfalari(const RaporDizayni& dizayn, const std::vector<bool>& grupBasi)
{
    constexpr double birim = 96.0 / 25.4; // report units a millimetre
    const RaporSayfa& s = dizayn.Sayfa;
    // A landscape page may be stored with its upright measures; its height is then the shorter
    // side: 210 mm gives about 793.7 units.
    const double yukseklik = (s.Yatay && s.Genislik < s.Yukseklik ? s.Genislik : s.Yukseklik) * birim;
    double sayfaBasi = 0, baslik = 0, ust = 0, altlik = 0, grup = 0, kayit = 0;
    for (const RaporBant& b : dizayn.Bantlar) {
        if (!b.Gorunur) continue;
        const QString t = b.Tur.trimmed().toLower();
        // Bands of one kind add up, except master data, where the first visible band with a height
        // sets the record height.
        if (t == QLatin1String("pageheader") || t == QLatin1String("columnheader")) sayfaBasi += b.H;
        else if (t == QLatin1String("reporttitle")) baslik += b.H;
        else if (t == QLatin1String("header")) ust += b.H;
        else if (t == QLatin1String("pagefooter")) altlik += b.H;
        else if (t == QLatin1String("groupheader")) grup += b.H;
        else if (t == QLatin1String("masterdata") && kayit == 0) kayit = b.H;
    }
    const double limit = yukseklik - s.Alt * birim - altlik;
    int sayfa = 1;
    double y = s.Ust * birim + sayfaBasi;
    bool taze = true, veride = false;
    const auto bas = [&](double h) {
        if (h <= 0) return;
        if (y + h > limit && !taze) {
            ++sayfa;
            // veride is still false while the header itself is placed, so a header pushed to a new
            // page is not counted twice there.
            y = s.Ust * birim + sayfaBasi + (veride ? ust : 0);
        }
        y += h;
        taze = false;
    };
    bas(baslik);
    taze = false;
    bas(ust);
    veride = true;
    std::vector<int> out;
    out.reserve(grupBasi.size());
    for (bool g : grupBasi) {
        // A group header may end one page while its record opens the next; the page noted is the
        // record's.
        if (g) bas(grup);
        bas(kayit);
        out.push_back(sayfa);
    }
    return out;
}

} // namespace vx
