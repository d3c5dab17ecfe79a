/*
 * Runs a board on top of TakipPanosu whose panels list ARZ slips, either those given to one team
 * or those in one state that have no team yet. ekipAyari gives the base its tables and texts, and
 * parametreleriOku loads the column names, colours and field names that the queries, the drawing
 * and the writes rely on, so it has to run before them. For a panel, kolonSorgusu builds the SQL,
 * kolonAcildi then works on the rows read, and the row colour and cell pictures are derived from
 * the same rows. Changes to a single slip go through kilitleYaz, while the user's selection marks
 * are cleared on opening and closing. Several helpers are free functions that take the board or
 * plain values, so they do not depend on this class.
 */
#include "fieldteams/ekiptakip.h"

#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "fieldteams/ekiptakipplan.h"
#include "fieldteams/numericparameter.h"
#include "fieldteams/teamrights.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/seams.h"
#include "framework/takipasamalistesi.h"
#include "service/arz_b.h"
#include "service/arz_omurlu_sor.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <cmath>

namespace vx {

namespace {

const QString kModul = QStringLiteral("M_SRV_EKIP");
const QString kTarihBicimi = QStringLiteral("dd.MM.yyyy");
// Starts with Sunday because the lookup uses dayOfWeek() % 7: Qt counts Monday as 1 and Sunday as
// 7, so Sunday lands on index 0.
const char* const kGunler[] = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};

// A time of day that is not set: none, or the zero of the date type.
bool saatYok(const QVariant& v)
{
    if (v.isNull()) return true;
    const QDateTime t = v.toDateTime();
    // Text that does not parse as a date counts as unset only when it is blank; any other text is
    // taken as a time that was entered.
    if (!t.isValid()) return v.toString().trimmed().isEmpty();
    // Both parts are tested, since a bare time may be stored on the zero day: 30.12.1899 08:15 is
    // a set time, 30.12.1899 00:00 is not. Midnight on a later day also counts as set.
    return t.date() <= QDate(1899, 12, 30) && t.time() == QTime(0, 0);
}

// Returns no value instead of 0 when the parameter gives no colour, because 0 is itself a usable
// colour number. Callers can then fall back to another colour.
std::optional<unsigned> renkParametresi(const QString& kod)
{
    if (u4ParamOku(kod).trimmed().isEmpty()) return std::nullopt;
    // The fallback of -1 lies outside the colour range, so it is caught by the same test as a
    // negative entry.
    const double n = boardParameter(kod, -1);
    if (n < 0) return std::nullopt;
    // Goes through qint64 so that the fraction is cut off first and numbers above the range of
    // int, up to 4294967295, keep their value.
    return unsigned(qint64(n));
}

// The pictures of the picture columns: a small disc in a colour with a letter.
QPixmap disk(const QColor& renk, const QString& harf)
{
    // The half-pixel offset puts the one-pixel outline on pixel centres, and a diameter of 13
    // keeps the whole ring inside the 14 by 14 picture.
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(renk.darker(150));
    g.setBrush(renk);
    g.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    QFont f = g.font();
    f.setPixelSize(9);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, harf);
    return p;
}

// Looks up a picture by name and hands out a reference into static storage, so the result stays
// valid after the call. An unknown name gives the shared null pixmap, which draws nothing.
const QPixmap& resim(const QString& ad)
{
    // Built on the first call rather than at program start, because a QPixmap needs the running
    // GUI application. The table is not changed afterwards.
    static const QHash<QString, QPixmap> resimler = [] {
        QHash<QString, QPixmap> r;
        r.insert(QStringLiteral("KENDI"), disk(QColor(0, 140, 0), QStringLiteral("✓")));
        r.insert(QStringLiteral("BASKA"), disk(QColor(160, 160, 160), QStringLiteral("✓")));
        r.insert(QStringLiteral("Y"), disk(QColor(30, 110, 220), QStringLiteral("Y")));
        r.insert(QStringLiteral("K"), disk(QColor(0, 150, 80), QStringLiteral("K")));
        r.insert(QStringLiteral("R"), disk(QColor(200, 40, 40), QStringLiteral("R")));
        r.insert(QStringLiteral("B"), disk(QColor(230, 150, 0), QStringLiteral("B")));
        r.insert(QStringLiteral("E"), disk(QColor(110, 60, 170), QStringLiteral("E")));
        r.insert(QStringLiteral("ONERI"), disk(QColor(120, 80, 40), QStringLiteral("M")));
        return r;
    }();
    static const QPixmap bos;
    const auto it = resimler.find(ad);
    return it == resimler.end() ? bos : *it;
}

// Moves a button that is already on the bar in front of the given action and returns it. Repeated
// calls with the same action keep their call order, as each button lands directly before it. With
// a null action the button goes to the end.
QToolButton* oneAl(BilgiGirisBar* bar, QToolButton* b, QAction* once)
{
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == b) {
            // The loop runs over the list that actions() returned by value, so changing the bar
            // here does not disturb it; the break is there because the button has one action.
            bar->removeAction(a);
            bar->insertAction(once, a);
            break;
        }
    return b;
}

} // namespace

// Called while the base class is still being constructed, so it must not depend on any member of
// this form.
PanoAyari TfEkipTakip::ekipAyari()
{
    PanoAyari a;
    a.tablo = QStringLiteral("ARZ");
    a.durumIndeksi = QStringLiteral("IX_ARZ_ISLAH");
    a.anahtar = QStringLiteral("AFIS");
    a.asamaTablo = QStringLiteral("EKIPM");
    a.ekranTablo = QStringLiteral("EKIPT");
    a.detayTablo = QStringLiteral("EKIPMH");
    a.parametreOnEki = QString();
    a.yeniKodAdi = QStringLiteral("ARTKOD");
    a.secimDosyasi = QStringLiteral("DefEkrEkipt.txt");
    a.tarihAlani = QStringLiteral("RTARIH");
    a.ekipNoMetin = false;
    a.gosterilenAlan = QStringLiteral("KODU");
    a.ekipAlanlari = true;
    a.yazimdaBosalan = QStringLiteral("AKTAR2");
    a.tarihHerKolonda = true;
    a.uzunAdMetni = QStringLiteral("12 karakter giriniz");
    a.bosAsamaIpucu = QStringLiteral("Henüz saha ekibi tanımlanmamış.\n\n"
                                     "Önce ekipleri \"Sistem > Tanımlar > Ekip Giriş Ekranı\" menüsünden tanımlayın; "
                                     "sonra \"Ekip İşlem\" ile ekipleri panoya alın ve \"Ekr.Kaydet\" ile ekran "
                                     "düzeni olarak kaydedin.");
    a.bosEkranIpucu = QStringLiteral("Panoda gösterilecek ekip yok.\n\n"
                                     "\"Ekip İşlem\" ile ekipleri panoya alın ve \"Ekr.Kaydet\" ile ekran düzeni "
                                     "olarak kaydedin; kayıtlı bir düzeni araç çubuğundaki ekran düğmesinden seçin.");
    // Each pair is a caption and a sort hint. siraIfadesi compares the hints as whole texts, so a
    // new or changed hint needs a matching branch there; otherwise the list is sorted by AFIS
    // alone.
    a.siralama = {{QStringLiteral("A.Fiş No"), QStringLiteral("AFIS")},
                  {QStringLiteral("C.H.Kodu"), QStringLiteral("KODU")},
                  {QStringLiteral("Bil.Tarihi"), QStringLiteral("BTARIH,SAAT")},
                  {QStringLiteral("Ran.Tarihi"), QStringLiteral("RTARIH,RSAAT")},
                  {QStringLiteral("İş Sıra No"), QStringLiteral("ISSIRANO")},
                  {QStringLiteral("Firma"), QStringLiteral("FIRMA")},
                  {QStringLiteral("Acil İş"), QStringLiteral("ISNULL(ACIL,'H'),BTARIH")}};
    a.aramaBaslik = QStringLiteral("Servis Fişi Arama");
    a.aramaSoru = QStringLiteral("Aranacak kodu giriniz");
    return a;
}

TfEkipTakip::TfEkipTakip(QWidget* parent) : TakipPanosu(parent, ekipAyari())
{
    setObjectName(QStringLiteral("TfEkipTakip"));
    setWindowTitle(QStringLiteral("Ekip Takip Ekranı"));
    const QSize boy(70, 40);
    // The same button as the base's tbEkipList under a second name, so enabling or renaming one
    // affects both. IsDokumu1 below shares AsamaSec1 in the same way.
    tbEkipIslem = tbEkipList;
    tbEkipIslem->setText(QStringLiteral("Ekip İşlem"));
    // Taken before new buttons are added, so that it stays the first of the base's own buttons.
    // The new ones end up before it in the order B.Takibi, İş Planı, Ekipler.
    QAction* ilk = ToolBar2->actions().value(0);
    auto dugme = [&](const char* ad, const QString& baslik, void (TfEkipTakip::*click)()) {
        QToolButton* b = oneAl(ToolBar2, ToolBar2->addTextButton(ad, baslik, boy), ilk);
        // A null handler leaves the button unconnected, as for tbEkipler, which is hidden below.
        if (click) connect(b, &QToolButton::clicked, this, guarded(this, click));
        return b;
    };
    tbBTakibi = dugme("tbBTakibi", QStringLiteral("B.Takibi"), &TfEkipTakip::tbBTakibiClick);
    tbIsPlani = dugme("tbIsPlani", QStringLiteral("İş Planı"), &TfEkipTakip::tbIsPlaniClick);
    tbEkipler = dugme("tbEkipler", QStringLiteral("Ekipler"), nullptr);
    // Hidden through its action, because a toolbar shows and hides its widgets by the visibility
    // of their actions; hiding the button itself would not last.
    for (QAction* a : ToolBar2->actions())
        if (ToolBar2->widgetForAction(a) == tbEkipler) a->setVisible(false);
    tbCikis->setToolTip(QStringLiteral("Kaydetmeden çık"));
    tbCikis->setStatusTip(QStringLiteral("Kaydetmeden çık"));

    IsDokumu1 = AsamaSec1;
    IsDokumu1->setText(QStringLiteral("İş Dökümü"));
    ServisFiiAra1->setText(QStringLiteral("Servis Fişi Ara"));
    StdEkran1->setVisible(true);
    StandartEkran1 = EkipMenu->addAction(QStringLiteral("Standart Ekran"));
    StandartEkran1->setObjectName(QStringLiteral("StandartEkran1"));
    connect(StandartEkran1, &QAction::triggered, this, guarded(this, &TfEkipTakip::StdEkran1Click));
    // The mobile side is not in use: its entries stay hidden.
    TelefonaGonder1 = EkipMenu->addAction(QStringLiteral("Telefona gönder"));
    TelefonaGonder1->setObjectName(QStringLiteral("TelefonaGonder1"));
    TelefonaGonder1->setVisible(false);
    MobilServisYenile1 = EkipMenu->addAction(QStringLiteral("Mobil Servis Yenile"));
    MobilServisYenile1->setObjectName(QStringLiteral("MobilServisYenile1"));
    MobilServisYenile1->setVisible(false);
    komutlariKur();
}

TfEkipTakip::~TfEkipTakip() = default;

// --- Opening and closing --------------------------------------------------------------

void TfEkipTakip::acilis()
{
    // Clears marks this user left behind earlier, for instance when the clearing at the last
    // closing failed.
    Secim_Delete();
    const auto hak = [](const char* kod) { return u4AltYetkiKontrol(kModul, QString::fromLatin1(kod), false); };
    ToolButton7->setEnabled(hak("EKIP_ADEL"));
    tbKaydet->setEnabled(hak("EKIP_AKAYDET"));
    // One right covers both the button and the menu entry that open the team selection, so they
    // must be switched together.
    const bool islem = hak("EKIP_ISLEM");
    tbEkipIslem->setEnabled(islem);
    IsDokumu1->setEnabled(islem);
    tbIsPlani->setEnabled(hak("EKIP_ISPLAN"));
    tbOrder->setEnabled(hak("EKIP_ISSIRA"));
    tbRandevuList->setEnabled(hak("EKIP_RANDEVU"));
    const bool sira = hak("EKIP_SIRA");
    ToolButton5->setEnabled(sira);
    ToolButton6->setEnabled(sira);
    // This button opens a different form and therefore follows that module's own right, not a
    // sub-right of kModul.
    tbBTakibi->setEnabled(u4ModulYetkiKontrol(QStringLiteral("M_SRV_BAKIMLIST"), false));
}

void TfEkipTakip::kapanis()
{
    Secim_Delete();
}

// Reads the board's parameters after the base has read its own. Later steps compare column names
// in upper case, so the names are normalised here once.
void TfEkipTakip::parametreleriOku()
{
    TakipPanosu::parametreleriOku();
    cEkipTeknAkt = u4ParamOku(QStringLiteral("EKIPTEKNAKT")).trimmed();
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        EkipColName[i] = u4ParamOku(QStringLiteral("EKIPCOLNAME") + n).trimmed().toUpper();
        // The first column defaults to a share of 100 and the others to 0. A width of 0 drops the
        // second or third column, so these need both a name and a positive width to appear.
        EkipColWidth[i] = int(boardParameter(QStringLiteral("EKIPCOLWIDTH") + n, i == 0 ? 100 : 0));
    }
    // A first column is always there.
    if (EkipColName[0].isEmpty()) EkipColName[0] = QStringLiteral("KODU");
    CalisRenk = renkParametresi(QStringLiteral("CALISRENK"));
    // Read from the dictionary once and kept when the parameters are read again. While the list is
    // empty, ArzAlanYaz refuses every field, and the next call tries to read it again.
    if (m_arzAlanlari.isEmpty())
        for (const FieldDef& f : readTableDef(db(), QStringLiteral("ARZ")).fields) m_arzAlanlari << f.name.toUpper();
}

// Fills the give and take rights of the row as a side effect and returns the separate right to see
// the team at all.
bool TfEkipTakip::asamaHaklari(AsamaSatiri& s) const
{
    const QString kullanici = session().KullaniciKodu;
    s.isAl = teamListAllows(s.isAlListe, kullanici);
    s.isVer = teamListAllows(s.isVerListe, kullanici);
    return teamListAllows(s.izleListe, kullanici);
}

GridDef TfEkipTakip::kolonTanimi() const
{
    return ekipKolonTanimi(EkipColName, EkipColWidth);
}

// Turns the three name and width pairs into grid columns. The names KODU, FIRMA and XONERILEN with
// widths 100, 60 and 0 give two columns, captioned "100" and "60". The first column is kept even
// at width 0, provided it has a name.
GridDef ekipKolonTanimi(const QString (&ad)[3], const int (&genislik)[3])
{
    GridDef d;
    for (int i = 0; i < 3; ++i) {
        if (ad[i].isEmpty() || (i > 0 && genislik[i] <= 0)) continue;
        GridColumnDef c;
        c.fieldName = ad[i];
        c.caption = QString::number(genislik[i]); // the share of the width
        d.columns << c;
    }
    return d;
}

// --- Columns ---------------------------------------------------------------------------

bool TfEkipTakip::kolonAdiVar(const QString& ad) const
{
    for (const QString& n : EkipColName)
        if (n == ad) return true;
    return false;
}

// Translates a sort hint into the ORDER BY list. The hint is only compared and never copied into
// the SQL: "BTARIH,SAAT" becomes the quoted fields BTARIH, SAAT, AFIS, and an unknown hint becomes
// AFIS alone.
QString TfEkipTakip::siraIfadesi(const QString& ipucu) const
{
    const QString h = ipucu.trimmed().toUpper();
    QStringList alanlar;
    // A missing ACIL is treated as 'H'. Since 'E' sorts before 'H', the urgent slips come first,
    // and within each group the older BTARIH leads.
    if (h == QLatin1String("ISNULL(ACIL,'H'),BTARIH"))
        return QStringLiteral("COALESCE(%1,'H'), %2, %3").arg(q(QStringLiteral("ACIL")), q(QStringLiteral("BTARIH")),
                                                             q(QStringLiteral("AFIS")));
    if (h == QLatin1String("KODU") || h == QLatin1String("ISSIRANO") || h == QLatin1String("FIRMA")) alanlar << h;
    else if (h == QLatin1String("BTARIH,SAAT")) alanlar << QStringLiteral("BTARIH") << QStringLiteral("SAAT");
    else if (h == QLatin1String("RTARIH,RSAAT")) alanlar << QStringLiteral("RTARIH") << QStringLiteral("RSAAT");
    // The slip number goes last as a tie-breaker, so that slips with equal dates or names keep the
    // same order from one refresh to the next.
    alanlar << QStringLiteral("AFIS");
    QStringList out;
    for (const QString& a : alanlar) out << q(a);
    return out.join(QStringLiteral(", "));
}

// Limits rows to the authority codes of the user; rows with a blank code are open to everybody.
// The parameter is added only when a condition is returned, so callers must use the text and the
// parameter list together. User 99 gets neither.
QString TfEkipTakip::yetkiKosulu(Params& p, const QString& takma) const
{
    if (session().KullaniciKodu == QLatin1String("99")) return QString();
    p.push_back({QStringLiteral("YETKIKNO"), session().KullaniciKodu});
    const QString y = takma.isEmpty() ? QStringLiteral("YETKIKODU") : takma + QStringLiteral(".YETKIKODU");
    return QStringLiteral("(COALESCE(%1,'')='' OR %1 IN (SELECT YETKIKODU FROM KULLANH WHERE KNO=:YETKIKNO))").arg(y);
}

// Builds the SQL and parameters of one panel without opening it. The parts are joined with AND:
// state, team, date and authority.
void TfEkipTakip::kolonSorgusu(TVortaEkip5* p)
{
    const QString arz = q(QStringLiteral("ARZ"));
    QStringList secim{arz + QStringLiteral(".*"),
                      QStringLiteral("(SELECT K.FIRMA FROM KART K WHERE K.KODU=%1.KODU) AS FIRMA").arg(arz),
                      // The district of the team at work comes from the rows read.
                      QStringLiteral("(SELECT K.SEMT FROM KART K WHERE K.KODU=%1.KODU) AS SEMT").arg(arz)};
    // The count is a subquery run for each row, so it is asked for only when one of the three
    // columns shows it.
    if (kolonAdiVar(QStringLiteral("XONERILEN")))
        secim << QStringLiteral("(SELECT COUNT(*) FROM STOKHAR_ARZO O WHERE O.AFIS=%1.AFIS) AS XONERILEN").arg(arz);
    Params params{{QStringLiteral("K1"), cArtKod}, {QStringLiteral("K2"), cBekKod}, {QStringLiteral("K3"), cBitKod}};
    QStringList kosul{QStringLiteral("ISLAH IN (:K1, :K2, :K3)")};
    // A panel with a state code collects slips of that state that have no team, where both null
    // and 0 mean none. A panel without one shows its team's slips in all three open states.
    const bool durum = !p->EkipIslah.trimmed().isEmpty();
    if (durum) {
        kosul << QStringLiteral("ISLAH=:ISLAH") << QStringLiteral("(EKIPNO IS NULL OR EKIPNO=0)");
        params.push_back({QStringLiteral("ISLAH"), p->EkipIslah});
    } else {
        kosul << QStringLiteral("EKIPNO=:EKIPNO");
        params.push_back({QStringLiteral("EKIPNO"), p->EkipNo()});
    }
    // There are three cases: empty text asks for slips without a date, a readable date for that
    // day, and any other text, such as the "all" entry, adds no date condition.
    const QString tarih = tarihSecimi();
    if (tarih.isEmpty()) kosul << QStringLiteral("RTARIH IS NULL");
    else if (const QDate gun = QDate::fromString(tarih, kTarihBicimi); gun.isValid()) {
        // The range is half open so that the time part of RTARIH does not matter: for the 12th it
        // runs from the 12th 00:00 up to, but not including, the 13th 00:00.
        kosul << QStringLiteral("RTARIH>=:T1 AND RTARIH<:T2");
        params.push_back({QStringLiteral("T1"), QDateTime(gun, QTime(0, 0))});
        params.push_back({QStringLiteral("T2"), QDateTime(gun.addDays(1), QTime(0, 0))});
    }
    if (const QString y = yetkiKosulu(params); !y.isEmpty()) kosul << y;
    // The select list is qualified with ARZ, so the source given by acikBelgeler must be
    // addressable by that name. The four texts are filled in by one arg call, so a percent sign
    // within one of them is not replaced again.
    p->EkipQuery.SQL = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                           .arg(secim.join(QStringLiteral(", ")), acikBelgeler(), kosul.join(QStringLiteral(" AND ")),
                                siraIfadesi(siraAlani()));
    p->EkipQuery.Parameters = params;
}

void TfEkipTakip::kolonAcildi(TVortaEkip5* p)
{
    // Set only once per panel. The callback holds a pointer to this form, so the panel must not
    // draw after the form is gone.
    if (!p->EkipHucreResmi) p->EkipHucreResmi = [this](const RowValues& r, const QString& alan) { return hucreResmi(r, alan); };
    EkipSemtBul(p);
}

// Shows where the team is now: the district of the first slip, in the panel's sort order, that has
// been started but not finished and has a district.
void TfEkipTakip::EkipSemtBul(TVortaEkip5* p)
{
    // Cleared first, so that each early return below leaves it blank instead of keeping the
    // district of the previous read.
    p->setEkipSemt(QString());
    DataSet& d = p->EkipQuery;
    if (!d.Active() || d.IsEmpty()) return;
    const Field* vsaat = d.FindField(QStringLiteral("VSAAT"));
    const Field* asaat = d.FindField(QStringLiteral("ASAAT"));
    const Field* semt = d.FindField(QStringLiteral("SEMT"));
    if (!vsaat || !asaat || !semt) return;
    for (int i = 0; i < d.RecordCount(); ++i) {
        if (saatYok(d.rowValue(i, *vsaat)) || !saatYok(d.rowValue(i, *asaat))) continue;
        const QString s = d.rowValue(i, *semt).toString().trimmed();
        if (!s.isEmpty()) {
            p->setEkipSemt(s);
            return;
        }
    }
}

void TfEkipTakip::RandevuMenuDoldur()
{
    Params params;
    QStringList kosul;
    if (const QString y = yetkiKosulu(params); !y.isEmpty()) kosul << y;
    randevuMenusuDoldur(*this, db(), kosul, params, QDate(1899, 12, 30), true);
}

// Rebuilds the date menu with one entry per day and the number of open slips on it. The caller's
// conditions and params must match each other, and the names K1, K2 and K3 are taken by the state
// filter added here. Dates up to and including bosGun count as no date.
void randevuMenusuDoldur(TakipPanosu& pano, Database& db, const QStringList& kosullar, Params params,
                         const QDate& bosGun, bool tarihsizler)
{
    QMenu* menu = pano.PopupRandevu;
    menu->clear();
    const QString tumu = QString::fromUtf8(TakipPanosu::kTamami);
    auto ekle = [&pano, menu](const QString& baslik, const QString& ipucu) {
        auto* a = menu->addAction(baslik);
        a->setData(ipucu);
        a->setToolTip(ipucu);
        a->setCheckable(true);
        // The hint is captured by value because the menu entry outlives this call; the same text
        // is passed on when the entry is picked.
        QObject::connect(a, &QAction::triggered, &pano, guarded([p = &pano, ipucu] { p->PopupRandevuClick(ipucu); }));
    };
    ekle(tumu, tumu);
    menu->addSeparator();
    params.push_back({QStringLiteral("K1"), pano.cArtKod});
    params.push_back({QStringLiteral("K2"), pano.cBekKod});
    params.push_back({QStringLiteral("K3"), pano.cBitKod});
    QStringList kosul{QStringLiteral("ISLAH IN (:K1, :K2, :K3)")};
    kosul << kosullar;
    // Grouping is by the full value of RTARIH, so a day with several times returns several rows.
    // They are added up per day below: 2 slips at 09:00 and 1 at 14:00 become 3.
    Query r(db, QStringLiteral("SELECT RTARIH, COUNT(*) FROM %1 WHERE %2 GROUP BY RTARIH")
                    .arg(pano.acikBelgeler(), kosul.join(QStringLiteral(" AND "))));
    for (const auto& [ad, deger] : params) r.bind(ad, deger);
    r.exec();
    // One item a day, newest first; the jobs without a date last.
    QMap<QDate, int> gunler;
    int tarihsiz = 0;
    while (r.next()) {
        const QDate g = r.value(0).toDateTime().date();
        if (r.value(0).isNull() || !g.isValid() || g <= bosGun) tarihsiz += r.value(1).toInt();
        else gunler[g] += r.value(1).toInt();
    }
    // The map is sorted by ascending date. Walking back from the end gives the newest first, and
    // the iterator has to be decremented before it is read because the end holds no entry.
    for (auto it = gunler.constEnd(); it != gunler.constBegin();) {
        --it;
        const QString metin = it.key().toString(kTarihBicimi);
        // The count is padded to four places so the entries line up: 3 slips appear as "(    3 )".
        ekle(QStringLiteral("( %1 )  %2 %3").arg(it.value(), 4).arg(metin, QString::fromUtf8(kGunler[it.key().dayOfWeek() % 7])),
             metin);
    }
    // The hint is empty text, the form that kolonSorgusu turns into RTARIH IS NULL.
    if (tarihsizler && tarihsiz > 0) ekle(QStringLiteral("( %1 )  Diğer").arg(tarihsiz, 4), QString());
}

std::optional<RowColors> TfEkipTakip::VortaEkipDrawColumnCell(TVortaEkip5* p, const RowValues& r) const
{
    // A slip is being worked on when VSAAT is set and ASAAT is not, the same rule that EkipSemtBul
    // uses; the two should change together.
    const bool calisiyor = !saatYok(r.value(QStringLiteral("VSAAT"))) && saatYok(r.value(QStringLiteral("ASAAT")));
    return ekipSatirRengi(*this, p, calisiyor, CalisRenk, r);
}

// Picks one background by priority: work in progress, then urgent, then the finished state. A slip
// in progress without a configured colour goes straight to the panel's own colour, even if it is
// urgent.
RowColors ekipSatirRengi(const TakipPanosu& pano, const TVortaEkip5* p, bool calisiyor,
                         const std::optional<unsigned>& calisRenk, const RowValues& r)
{
    std::optional<unsigned> zemin;
    if (calisiyor) zemin = calisRenk;
    else if (r.value(QStringLiteral("ACIL")).toString().trimmed() == QLatin1String("E")) zemin = pano.AcilRenk;
    else if (r.value(QStringLiteral("ISLAH")).toString() == pano.cBitKod) zemin = pano.BitisRenk;
    RowColors c;
    // A colour parameter that is missing or no number leaves the column's own.
    c.background = colorOfRef(zemin.value_or(p->EkipBtnRenk));
    // The text colour is touched only when one is configured; otherwise the default of RowColors
    // stays.
    if (pano.BtnFontCol) c.text = colorOfRef(*pano.BtnFontCol);
    return c;
}

QPixmap TfEkipTakip::hucreResmi(const RowValues& r, const QString& alan) const
{
    const QString a = alan.toUpper();
    if (a == QLatin1String("TOPLUSECIM")) {
        if (r.value(a).toString().trimmed() != QLatin1String("E")) return {};
        // Compares the owner in KNO with the current user, so a mark set by somebody else shows as
        // the grey tick and one's own as the green one.
        const bool kendi = r.value(QStringLiteral("KNO")).toString().trimmed() == session().KullaniciKodu;
        return resim(kendi ? QStringLiteral("KENDI") : QStringLiteral("BASKA"));
    }
    // The cell value itself is the picture name; Y, K, R, B and E have a disc, and an unknown
    // value leaves the cell without a picture.
    if (a == QLatin1String("YONLDURUM")) return resim(r.value(a).toString().trimmed().toUpper());
    if (a == QLatin1String("XONERILEN")) return r.value(a).toInt() > 0 ? resim(QStringLiteral("ONERI")) : QPixmap();
    return {};
}

// --- Writes ----------------------------------------------------------------------------

void TfEkipTakip::asamaAlanlari(TVortaEkip5* hedef, Params& alanlar) const
{
    if (cEkipTeknAkt != QLatin1String("E")) return;
    const bool durum = !hedef->EkipIslah.trimmed().isEmpty();
    // A blank name becomes a typed null, so the parameter still carries the text type when it is
    // bound.
    auto bosNull = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); };
    if (!durum) {
        alanlar.push_back({QStringLiteral("TEKN"), bosNull(hedef->EkipTekn1())});
        alanlar.push_back({QStringLiteral("TEKN2"), bosNull(hedef->EkipTekn2())});
    } else if (hedef->EkipIslah == cArtKod) {
        alanlar.push_back({QStringLiteral("TEKN"), QString(QLatin1String(""))});
        alanlar.push_back({QStringLiteral("TEKN2"), QString(QLatin1String(""))});
    }
}

// Writes one field of one slip and returns false if the field is refused. A field name cannot be
// bound as a parameter, hence the check against the dictionary list. AKTAR2 is refused as a target
// because it is the field named in yazimdaBosalan, which the board handles itself.
bool TfEkipTakip::ArzAlanYaz(const QString& Alan, const QVariant& Deger, double Afis)
{
    const QString alan = Alan.trimmed().toUpper();
    // Only a field of the slip reaches the statement.
    if (!m_arzAlanlari.contains(alan) || alan == QLatin1String("AKTAR2")) return false;
    return kilitleYaz({Afis}, [&] {
        db().exec(QStringLiteral("UPDATE %1 SET %2=:V%3 WHERE AFIS=:A").arg(q(QStringLiteral("ARZ")), q(alan), bosalanEki()),
                  {{QStringLiteral("V"), Deger}, {QStringLiteral("A"), Afis}});
    });
}

bool TfEkipTakip::IsiEkibeAta(TVortaEkip5* Hedef, double Afis)
{
    if (!Hedef) return false;
    // The move runs as a callback of kilitleYaz, like the write in ArzAlanYaz, so the result is
    // whatever kilitleYaz reports. Calling asamaYaz directly would bypass that step.
    return kilitleYaz({Afis}, [&] { asamaYaz(Hedef, Afis, {}); });
}

// Clears the marks by user code, not by session, so a second window of the same user loses its
// marks too. Errors are swallowed because this runs while opening and closing, which must go on
// regardless.
void TfEkipTakip::Secim_Delete()
{
    try {
        // The owner goes with the mark, so that other users can select the slip again.
        db().exec(QStringLiteral("UPDATE %1 SET TOPLUSECIM='', KNO='' WHERE KNO=:K AND TOPLUSECIM<>''")
                      .arg(q(QStringLiteral("ARZ"))),
                  {{QStringLiteral("K"), session().KullaniciKodu}});
    } catch (...) { // the marks stay for the next opening
    }
}

// --- Commands --------------------------------------------------------------------------

void TfEkipTakip::VortaEkipDblClick(QObject* Sender)
{
    TVortaEkip5* p = TVortaEkip5::ofGrid(Sender);
    const QVariant no = gecerliNo(p);
    if (no.isNull()) return;
    // Fifteen digits keep the number whole: 1234567 stays "1234567", while the default of six
    // would give "1.23457e+06". sabitFiltreNo reads this kind of filter back once the form closes.
    arz_bAc(false, QStringLiteral("AFIS=") + QString::number(no.toDouble(), 'g', 15), false, QString(), QString(), this, 0,
            QString(), QStringLiteral("1"));
}

void TfEkipTakip::YeniKayit1Click()
{
    arz_bAc(true, QString(), false, QString(), QString(), this, 0, QString(), QString());
}

// Prepares the selection dialog and then hands it to asamaSecimi, so buttons and callbacks must be
// in place before that last call. The dialog lives on the stack, and the callbacks that refer to
// it are valid only within this method.
void TfEkipTakip::AsamaSec()
{
    if (ekranAdi().isEmpty()) return;
    TakipAsamaListesi d(this, QStringLiteral("EKIPM"), QStringLiteral("Ekip İşlemleri"),
                        QStringLiteral("Ekip Takip ekranında görmek istediğiniz ekipleri çift tıklayarak seçiniz"));
    d.setObjectName(QStringLiteral("Tfekiplist"));
    ekipKisileriEkle(d, QStringLiteral("Teknisyen 1"), QStringLiteral("Teknisyen 2"), QStringLiteral("SELEMAN='E'"));
    // "Ömürlü Kontrol": the life-limited parts of the selected team, the dialog closed as cancel.
    isDokumuDugmesiEkle(d, [this, &d] { IsDokumuClick(d); });
    d.btnListe->setText(QStringLiteral("Ömürlü Kontrol"));
    d.btnListe->show();
    rapDizayniDugmesiEkle(d);
    d.OnListe = [&d] {
        // The team number is read before the dialog is rejected, while the selected row is still
        // current, and the parts form opens only after that.
        const double no = d.Asamalar.FieldByName(QStringLiteral("EKIPNO")).asFloat();
        d.reject();
        arz_omurlu_sorAc(QString::number(no, 'g', 15), QStringLiteral("K"));
    };
    asamaSecimi(d);
}

void TfEkipTakip::tbBTakibiClick()
{
    seams().u4FormAc(QStringLiteral("Tfarz_bakimli"), true);
    EkipleriYenile();
}

void TfEkipTakip::tbIsPlaniClick()
{
    EkipTakipPlanAc(this, QStringLiteral("E"));
}

// Computes the place of a panel on a grid of six columns and two rows. Ground of 1206 by 806 gives
// w = 200 and h = 400: team 2 gets left 200, top 3, width 197, height 400. The card (kart) sits at
// the bottom left under teams 6 to 8.
QRect standartEkranYeri(double N, const QString& S, bool kart, const QRect& simdiki, const QSize& zemin)
{
    const int w = (zemin.width() - 6) / 6, h = (zemin.height() - 6) / 2;
    if (kart) return QRect(3, 3 * (h / 2) + 37, 3 * w - 9, h - h / 2 - 33);
    const int n = int(N);
    // These three are shortened to leave room for the card: with h = 400 they start at 403 and are
    // 233 high, ending just above the card's top at 637.
    const bool alt = N == 6 || N == 7 || N == 8;
    const int yukseklik = alt ? h / 2 + 33 : h;
    const int ust = (S == QLatin1String("A") || (N >= 1 && N <= 5 && n == N)) ? 3 : h + 3;
    // Kept for a panel that has no fixed column, such as team 12, which moves to the lower row but
    // stays where it was horizontally.
    int sol = simdiki.left();
    // A number with a fraction must not take the place of its whole part: 2.5 is sent to the
    // default branch as -1.
    switch (n == N ? n : -1) {
    case 1: sol = 3; break;
    case 2: sol = w; break;
    case 3: sol = 2 * w - 3; break;
    case 4: sol = 3 * w - 6; break;
    case 5: sol = 4 * w - 9; break;
    default:
        if (S != QLatin1String("A")) {
            if (N == 6) sol = 3;
            else if (N == 7) sol = w;
            else if (N == 8) sol = 2 * w - 3;
            else if (N == 9) sol = 3 * w - 6;
            else if (S == QLatin1String("*")) sol = 4 * w + 11;
            else if (S == QLatin1String("B")) sol = 5 * w + 8;
        } else sol = 5 * w + 8;
    }
    return QRect(sol, ust, w - 3, yukseklik);
}

void TfEkipTakip::StdEkran1Click()
{
    standartEkranDiz(*this);
}

// Arranges the panels only when a screen is loaded. Painting is off during the moves so that the
// ground is redrawn once instead of after each panel.
void standartEkranDiz(TakipPanosu& pano)
{
    if (pano.ekranAdi().isEmpty()) return;
    const QSize zemin = pano.EkipZemin->size();
    pano.EkipZemin->setUpdatesEnabled(false);
    for (EkipPaneli* p : pano.paneller()) {
        // A panel that is not a TVortaEkip5 is taken as the card, so the null pointer decides the
        // kart argument and stands for team 0 with no state.
        auto* k = qobject_cast<TVortaEkip5*>(p);
        p->setGeometry(standartEkranYeri(k ? k->EkipNo() : 0, k ? k->EkipIslah : QString(), !k, p->geometry(), zemin));
    }
    pano.EkipZemin->setUpdatesEnabled(true);
}

// --- The card --------------------------------------------------------------------------

void TfEkipTakip::detayKur(TVortaEkipDetay5* d)
{
    const QString arz = q(QStringLiteral("ARZ"));
    const TableDef tablolar[] = {readTableDef(db(), QStringLiteral("ARZ")), readTableDef(db(), QStringLiteral("KART")),
                                 readTableDef(db(), QStringLiteral("TEKNIKT"))};
    QStringList secim;
    int top = d->parkTop() + 2;
    int bilinmeyen = 0;
    // The rows are ordered by the first key field, which fixes the order of the labels on the
    // card. Without a key the database's own order applies.
    const QStringList anahtar = readKeyFields(db(), QStringLiteral("EKIPMH"));
    Query r(db(), QStringLiteral("SELECT DOSYA, SAHA, ACIKLAMA FROM %1%2")
                      .arg(q(QStringLiteral("EKIPMH")),
                           anahtar.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + q(anahtar.front())));
    r.exec();
    while (r.next()) {
        const QString dosya = r.value(0).toString().trimmed().toUpper(), saha = r.value(1).toString().trimmed().toUpper();
        const int t = dosya == QLatin1String("ARZ") ? 0 : dosya == QLatin1String("KART") ? 1 : dosya == QLatin1String("TEKNIKT") ? 2 : -1;
        // Only fields the dictionary knows reach the statement, quoted; any other row shows its
        // label with an empty value.
        const FieldDef* f = t >= 0 ? tablolar[t].field(saha) : nullptr;
        const QString caption = r.value(2).toString() + QStringLiteral(" :");
        if (!f) {
            // The running number gives each unknown row a name of its own, such as _1 and _2, that
            // is not used in the query.
            d->SahaEkle(top, QStringLiteral("_%1").arg(++bilinmeyen), caption);
            top += 18;
            continue;
        }
        const QString ad = q(f->name);
        // Fields of the other two tables come from subqueries rather than joins, so a slip without
        // a matching KART or TEKNIKT row still appears, with empty values. TEKNIKT is matched on
        // both KODU and SISNO.
        if (t == 0) secim << arz + u'.' + ad;
        else if (t == 1) secim << QStringLiteral("(SELECT %1 FROM KART WHERE KART.KODU=%2.KODU) AS %1").arg(ad, arz);
        else
            secim << QStringLiteral("(SELECT %1 FROM TEKNIKT WHERE TEKNIKT.KODU=%2.KODU AND TEKNIKT.SISNO=%2.SISNO) AS %1")
                         .arg(ad, arz);
        // The field is declared before the query runs, and once only, even if several rows name
        // it. A field with no known type is left out.
        if (!d->EkipQuery.FindField(f->name) && !f->type().isNull()) d->EkipQuery.addField(f->name, f->type(), f->width);
        d->SahaEkle(top, f->name, caption);
        top += 18;
    }
    // An empty select list would be invalid SQL, so the key is read when no row named a known
    // field.
    if (secim.isEmpty()) secim << arz + QStringLiteral(".AFIS");
    d->EkipQuery.SQL = QStringLiteral("SELECT %1 FROM %2 WHERE %2.AFIS=:NO").arg(secim.join(QStringLiteral(", ")), arz);
}

// --- Hand-backs ------------------------------------------------------------------------

void TfEkipTakip::YeniKayit_Refresh(double Afis)
{
    yeniKayitYenile(Afis);
}

// Takes the slip that was shown from the form's filter and passes it on together with the last one
// saved. If the filter holds no number, nothing is refreshed.
void TfEkipTakip::Kayit_Refresh(const QString& SabitFiltre, double Afis)
{
    if (const std::optional<double> gosterilen = sabitFiltreNo(SabitFiltre, QStringLiteral("AFIS")))
        kayitYenile(*gosterilen, Afis);
}

// Extracts the number behind a key from a filter text. For "AFIS=123 AND X=1" the text after
// "AFIS=" is cut at the word AND, leaving 123. The key must be followed directly by the equals
// sign; a missing key or text that is no number gives no value.
std::optional<double> sabitFiltreNo(const QString& filtre, const QString& anahtar)
{
    QString no = filtre.trimmed();
    const QString bas = anahtar + u'=';
    const qsizetype i = no.indexOf(bas, 0, Qt::CaseInsensitive);
    if (i < 0) return std::nullopt;
    no = no.mid(i + bas.size());
    // The word boundaries keep letters inside a longer word from being taken for the AND.
    static const QRegularExpression ve(QStringLiteral("\\band\\b"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = ve.match(no); m.hasMatch()) no = no.left(m.capturedStart());
    bool ok = false;
    const double n = no.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// Called with the outcome of the slip form: a new slip is identified by its number alone, while an
// edited one also needs the filter the form was opened with.
void TfEkipTakip::arzKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonKayitAfis)
{
    if (YeniKayitModu) YeniKayit_Refresh(SonKayitAfis);
    else Kayit_Refresh(SabitFiltre, SonKayitAfis);
}

TfEkipTakip* EkipTakipAc()
{
    return openMdiForm<TfEkipTakip>(nullptr);
}

} // namespace vx
