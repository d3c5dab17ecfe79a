/*
 * Lists the planned maintenance visits of a date window and opens service slips for the ticked
 * ones. BakimIsListesi holds the work list: SorguAc fills it from the visits, the postponed due
 * dates and the open slips, cksecim and tumunuSec tick rows, and arzfisac writes one slip per
 * ticked row. Tfarz_bakimli is the screen around it, passing the criteria in and showing the same
 * list in its grid. The parameters and the window must be set before the first query, which
 * FormCreate does. Ticks live in the list alone, so a new query loses them.
 */
#include "fieldteams/arz_bakimli.h"

#include "core/db/database.h"
#include "core/db/plans.h"
#include "core/db/scanrow.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/maintenancedue.h"
#include "fieldteams/numericparameter.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "reporting/ultimdbreport.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <deque>

namespace vx {

namespace {

// The list's columns: the work list's own, then what the statement reads.
const std::pair<const char*, QChar> kAlanlar[] = {
    {"BTAKIPMNO", u'F'}, {"BTAKIPHNO", u'F'}, {"SEC", u'V'},       {"BAKTAR", u'D'},    {"NAFIS", u'F'},
    {"FIS", u'V'},       {"KODU", u'V'},      {"KB", u'V'},        {"BASTAR", u'D'},    {"BITTAR", u'D'},
    {"OTELE", u'V'},     {"OTELEBAS", u'V'},  {"OTELESURE", u'V'}, {"DURUM", u'V'},     {"KAPALI", u'V'},
    {"YETKIKODU", u'V'}, {"ACIKLAMA_1", u'V'}, {"GITTAR", u'D'},   {"SISNO", u'V'},     {"GTARIH", u'D'},
    {"TADRES", u'V'},    {"TSEMT", u'V'},     {"TSEHIR", u'V'},    {"TALANKOD", u'V'},  {"TSGTARIH", u'D'},
    {"UKODU", u'V'},     {"MODEL", u'V'},     {"SERINO", u'V'},    {"FIRMA", u'V'},     {"SEMT", u'V'},
    {"ADRES", u'V'},     {"SEHIR", u'V'},     {"BOLGEKOD", u'V'}};
// Positions in kAlanlar, counted from 0: SISNO is the nineteenth entry, hence 18. Moving a column
// there means changing these too.
constexpr int kSec = 2, kBaktar = 3, kNafis = 4, kFis = 5, kKodu = 6, kYetki = 15, kAciklama = 16, kSisno = 18;
constexpr int kOkunan = 6; // the statement's columns start here

// Slips of one customer and system number: blank equals blank, codes compare without case.
QString slipKey(const QString& kodu, const QString& sisno)
{
    // The separator keeps the two parts apart: customer A1 with system 2 and customer A with
    // system 12 would otherwise share the key A12.
    return kodu.trimmed().toUpper() + QChar(0x1f) + sisno.trimmed().toUpper();
}

// The day of a stored date, read from the engine's text without a local date and time
// (which asks the system for its zone each time): the list shows days.
QDate dayOf(const ScanRow& r, int c)
{
    const std::string_view t = r.utf8(c);
    // Expects yyyy-MM-dd at the front: "2024-03-15 00:00:00" gives 2024, 3 and 15. Text of another
    // shape, or one that yields no valid date, goes to the slower r.dateTime below.
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-') {
        const auto n = [&t](size_t at, size_t len) {
            int v = 0;
            for (size_t i = at; i < at + len; ++i) v = v * 10 + (t[i] - '0');
            return v;
        };
        const QDate d(n(0, 4), n(5, 2), n(8, 2));
        if (d.isValid()) return d;
    }
    return r.dateTime(c).date();
}

// Every row of the work list while it lives, whatever the grid's filter shows: selecting all
// and opening the slips act on the whole list, as the filter only narrows what is seen.
class AllRows {
public:
    // Remembers whether the filter was on, so that a list that was not filtered stays that way.
    explicit AllRows(DataSet& d) : m_d(d), m_was(d.Filtered())
    {
        if (m_was) m_d.setFiltered(false);
    }
    // Being in the destructor, this puts the filter back on every way out of the caller, early
    // returns and exceptions included.
    ~AllRows()
    {
        if (m_was) m_d.setFiltered(true);
    }
    // A copy would switch the filter on when it ends, while the first object still needs it off.
    AllRows(const AllRows&) = delete;
    AllRows& operator=(const AllRows&) = delete;

private:
    DataSet& m_d;
    bool m_was;
};

QString sel(const DataSet::Row& r)
{
    return r[kSec].toString();
}

} // namespace

BakimIsListesi::BakimIsListesi(Database& db) : m_db(db)
{
    for (const auto& [ad, tip] : kAlanlar) liste.addField(QLatin1String(ad), tip, tip == u'V' ? 255 : 0);
    liste.FieldByName(QStringLiteral("BTAKIPMNO")).DisplayFormat = QStringLiteral("0");
    liste.FieldByName(QStringLiteral("BTAKIPHNO")).DisplayFormat = QStringLiteral("0");
    liste.FieldByName(QStringLiteral("NAFIS")).DisplayFormat = QStringLiteral("0");
    // Opened once, empty; each query then only replaces the rows, so the grid can stay attached to
    // the same list.
    liste.Open();
}

void BakimIsListesi::parametreleriOku()
{
    // These values are kept for the later queries, ticks and slips, so a parameter changed
    // meanwhile is not seen until this runs again. They are trimmed because the code compares
    // BAKIMISAC with exact letters such as E and H.
    ARTKOD = parameterOn(m_db, QStringLiteral("ARTKOD")).trimmed();
    BEKKOD = parameterOn(m_db, QStringLiteral("BEKKOD")).trimmed();
    BITKOD = parameterOn(m_db, QStringLiteral("BITKOD")).trimmed();
    BAKIMISAC = parameterOn(m_db, QStringLiteral("BAKIMISAC")).trimmed();
}

void BakimIsListesi::pencereAyarla(const QDate& Ilk, const QDate& Son)
{
    Bas = QDateTime(Ilk, QTime(0, 0));
    // The end is the last millisecond of the day, so that a visit stored with a time on that day
    // still passes the BETWEEN in SorguAc.
    Bit = QDateTime(Son, QTime(23, 59, 59, 999));
}

void BakimIsListesi::varsayilanPencere(const QDate& Tarih)
{
    // Kept apart from the window: SorguAc takes its month and year tests from this day and
    // arzfisac dates the slips with it, even after another window is chosen.
    OturumTarihi = Tarih;
    // From 1 January to the end of the session's month: 15 March 2024 gives 1 January to 31 March
    // 2024.
    pencereAyarla(QDate(Tarih.year(), 1, 1), QDate(Tarih.year(), Tarih.month(), Tarih.daysInMonth()));
}

void BakimIsListesi::SorguAc(const BakimKriterleri& k)
{
    const Dialect& d = m_db.dialect();
    Params p{{QStringLiteral("BAS"), Bas},
             {QStringLiteral("BIT"), Bit},
             {QStringLiteral("AY"), OturumTarihi.month()},
             {QStringLiteral("YIL"), OturumTarihi.year()}};
    QString kosul;
    // A blank criterion adds neither a condition nor a parameter, so it narrows nothing. A
    // criterion on T also drops the visits without a device record, because the left join gives
    // them null there.
    const auto esit = [&](const char* alan, const char* ad, const QString& deger) {
        if (deger.trimmed().isEmpty()) return;
        kosul += QStringLiteral(" AND %1=:%2").arg(QLatin1String(alan), QLatin1String(ad));
        p.push_back({QLatin1String(ad), deger.trimmed()});
    };
    esit("C.BOLGEKOD", "CARIBOLGE", k.CariBolge);
    esit("T.ALANKOD", "CIHAZBOLGE", k.CihazBolge);
    esit("T.UKODU", "UKODU", k.UrunKodu);
    esit("C.SEMT", "SEMT", k.Semt);
    esit("C.SEHIR", "SEHIR", k.Sehir);
    esit("A.GRUPKODU", "GRUPKODU", k.GrupKodu);
    // This text is written for the alias A, the contract, and is used again for the due dates
    // below, so the contract has to keep that alias in both places.
    const QString yetki = u4YetkiFiltre(QStringLiteral("A")).trimmed();
    if (!yetki.isEmpty()) kosul += QStringLiteral(" AND ") + yetki;
    // The dates fall into three cases. With OTELE H the planned day must lie in the window. With
    // OTELE E and OTELEBAS H it must also lie in the session's year, in its month or later: for a
    // session in March, a visit planned for 5 February is left out even if the window starts in
    // January. With both E, any planned day up to the end is read, because the due date that
    // decides may be later than the planned one; the scan below tests it.
    const QString sql =
        QStringLiteral("SELECT A.BTAKIPMNO, B.BTAKIPHNO, B.BAKTAR, A.KODU, A.KB, A.BASTAR, A.BITTAR, A.OTELE, A.OTELEBAS, "
                       "A.OTELESURE, A.DURUM, A.KAPALI, A.YETKIKODU, B.ACIKLAMA AS ACIKLAMA_1, B.GITTAR, B.SISNO, "
                       "G.GTARIH, "
                       "T.ADRES1 AS TADRES, T.SEMT AS TSEMT, T.SEHIR AS TSEHIR, T.ALANKOD AS TALANKOD, T.SGTARIH AS TSGTARIH, "
                       "T.UKODU, T.MOD AS MODEL, T.SERINO, C.FIRMA, C.SEMT, C.ADRES, C.SEHIR, C.BOLGEKOD "
                       "FROM BTAKIPH B JOIN BTAKIPM A ON A.BTAKIPMNO=B.BTAKIPMNO JOIN KART C ON C.KODU=A.KODU "
                       "LEFT JOIN TEKNIKT T ON T.KODU=A.KODU AND T.SISNO=B.SISNO "
                       // The latest visit of each system, grouped once rather than asked per visit.
                       "LEFT JOIN (SELECT R.KODU, R.SISNO, MAX(R.GTARIH) AS GTARIH FROM ARZ R WHERE R.ISLAH='K' "
                       "GROUP BY R.KODU, R.SISNO) G ON G.KODU=A.KODU AND G.SISNO=B.SISNO "
                       "WHERE COALESCE(A.KAPALI,'')<>'E' AND COALESCE(B.KAPALI,'')<>'E'")
        + kosul
        + QStringLiteral(" AND ((A.OTELE='H' AND B.BAKTAR BETWEEN :BAS AND :BIT)"
                         " OR (A.OTELE='E' AND A.OTELEBAS='H' AND B.BAKTAR BETWEEN :BAS AND :BIT AND ")
        + d.monthOf(QStringLiteral("B.BAKTAR")) + QStringLiteral(">=:AY AND ") + d.yearOf(QStringLiteral("B.BAKTAR"))
        + QStringLiteral("=:YIL) OR (A.OTELE='E' AND A.OTELEBAS='E' AND B.BAKTAR<=:BIT))")
        // The customer's district, then the contract's visits in planned order.
        + QStringLiteral(" ORDER BY ") + d.ascNullsFirst(QStringLiteral("C.SEMT"))
        + QStringLiteral(", A.BTAKIPMNO, B.BAKTAR, B.BTAKIPHNO");

    // The due dates of the contracts that postpone, read in one pass over their visits.
    QString sozlesme = QStringLiteral("COALESCE(A.KAPALI,'')<>'E' AND A.OTELE='E'");
    if (!yetki.isEmpty()) sozlesme += QStringLiteral(" AND ") + yetki;
    const QHash<double, QDate> vade = maintenanceDueDates(m_db, sozlesme);

    // The open slips by customer and system, lowest number first.
    QHash<QString, std::deque<double>> fisler;
    m_db.scan(QStringLiteral("SELECT R.AFIS, R.KODU, R.SISNO FROM ") + readThrough(d, QStringLiteral("ARZ"), QStringLiteral("IX_ARZ_ISLAH"), QStringLiteral("R"))
                  + QStringLiteral(" WHERE R.ISLAH IN (:ARTKOD, :BEKKOD, :BITKOD) ORDER BY R.AFIS"),
              {{QStringLiteral("ARTKOD"), ARTKOD}, {QStringLiteral("BEKKOD"), BEKKOD}, {QStringLiteral("BITKOD"), BITKOD}},
              [&](const ScanRow& r) { fisler[slipKey(r.text(1), r.text(2))].push_back(r.toDouble(0)); });


    const QDate ilk = Bas.date(), son = Bit.date();
    liste.DisableControls();
    liste.clearRows();
    const int okunan = int(std::size(kAlanlar)) - kOkunan;
    m_db.scan(sql, p, [&](const ScanRow& r) {
        const double hno = r.toDouble(1);
        QDate b = dayOf(r, 2);
        // For a contract that postpones, the due date takes the place of the planned day, looked
        // up by visit number; a visit without an entry keeps its planned day. The window is then
        // tested on the result: a visit planned for 10 December and due on 10 February enters a
        // window that starts on 1 January, and one moved past the end drops out.
        if (r.text(7).trimmed() == QLatin1String("E")) b = vade.value(hno, b);
        if (!b.isValid() || b < ilk || b > son) return;
        DataSet::Row row;
        row.reserve(int(std::size(kAlanlar)));
        // These are the six columns ahead of kOkunan. SEC starts as a blank, meaning not ticked,
        // and NAFIS as 0, which the other methods read as no open slip.
        row << r.toDouble(0) << hno << QStringLiteral(" ") << b << 0.0 << QString();
        // KODU .. BOLGEKOD in the statement's order after BAKTAR.
        for (int i = 0; i < okunan; ++i) {
            // The first three columns of the statement are used already, so reading goes on at 3:
            // KODU is entry 6 of kAlanlar and column 3 here, BOLGEKOD 32 and 29. A column added to
            // the statement needs its entry in kAlanlar at the matching place.
            const int c = i + 3;
            const QChar tip = kAlanlar[kOkunan + i].second;
            if (r.isNull(c)) row << QVariant();
            else if (tip == u'D') row << dayOf(r, c);
            else row << r.text(c);
        }
        if (!fisler.isEmpty()) {
            // An open slip is given to one visit only, in list order. With slips 101 and 104 for a
            // system and three visits in the window, the first row gets 101, the second 104 and
            // the third none. Visits outside the window have already returned above and use up no
            // slip.
            const auto q = fisler.find(slipKey(row[kKodu].toString(), row[kSisno].toString()));
            if (q != fisler.end() && !q->empty()) {
                row[kNafis] = q->front();
                row[kFis] = QStringLiteral("*");
                q->pop_front();
            }
        }
        liste.appendRow(row);
    });
    liste.EnableControls();
    liste.First();
}

bool BakimIsListesi::cksecim(int row)
{
    if (row < 0 || row >= liste.RecordCount()) return false;
    // The argument counts rows from 0 while the record number counts from 1. The row has to be
    // current before refreshCurrentRow can replace it.
    liste.setRecNo(row + 1);
    DataSet::Row r;
    for (int i = 0; i < liste.fieldCount(); ++i) r.push_back(liste.rowValue(row, i));
    // Only the value H lets a visit with an open slip through; a blank parameter refuses it like
    // any other value.
    if (r[kNafis].toDouble() != 0 && BAKIMISAC != QLatin1String("H")) {
        u4Uyari(QStringLiteral("Açık servis fişi var"));
        return false;
    }
    // The whole row was copied because refreshCurrentRow takes a full one; SEC is the only value
    // that changes.
    r[kSec] = sel(r) == QLatin1String("*") ? QStringLiteral(" ") : QStringLiteral("*");
    liste.refreshCurrentRow(r);
    return true;
}

void BakimIsListesi::tumunuSec()
{
    // With E, the visits that already have an open slip are passed over below, without the warning
    // cksecim gives.
    const bool fissiz = BAKIMISAC == QLatin1String("E");
    const int cur = liste.RecNo();
    const AllRows all(liste);
    liste.DisableControls();
    for (int row = 0; row < liste.RecordCount(); ++row) {
        if (fissiz && liste.rowValue(row, kNafis).toDouble() != 0) continue;
        // Rows already ticked are left alone, so a second press unticks nothing; this is no toggle
        // as in cksecim.
        if (liste.rowValue(row, kSec).toString() == QLatin1String("*")) continue;
        liste.setRecNo(row + 1);
        DataSet::Row r;
        for (int i = 0; i < liste.fieldCount(); ++i) r.push_back(liste.rowValue(row, i));
        r[kSec] = QStringLiteral("*");
        liste.refreshCurrentRow(r);
    }
    if (cur > 0) liste.setRecNo(cur);
    liste.EnableControls();
}

QList<double> BakimIsListesi::arzfisac(bool aciklamaYaz)
{
    const AllRows all(liste);
    // The row numbers are gathered with the filter off, and `all` keeps it off until the slips are
    // written, so they go on pointing at the same rows. With nothing ticked the method ends before
    // it reads a parameter or starts a transaction.
    QList<int> secilen;
    for (int row = 0; row < liste.RecordCount(); ++row)
        if (liste.rowValue(row, kSec).toString() == QLatin1String("*")) secilen << row;
    if (secilen.isEmpty()) return {};
    // Every refusal before the transaction: nothing is written when one fails.
    const int ekip = std::max(0, wholeNumberParameter(m_db, QStringLiteral("BAKIMEKIPNO"), 0));
    const int kdv = wholeNumberParameter(m_db, QStringLiteral("KDV"), 0);
    const QString mesaj = parameterOn(m_db, QStringLiteral("BAKIMSERMSG"));
    // Stays empty unless YETKIKODUOTM is E. Then the lowest code the user has in KULLANH stands in
    // for contracts that carry none.
    QString kullaniciYetki;
    if (parameterOn(m_db, QStringLiteral("YETKIKODUOTM")).trimmed() == QLatin1String("E"))
        kullaniciYetki = m_db.scalar(QStringLiteral("SELECT MIN(YETKIKODU) FROM KULLANH WHERE KNO=:KNO"),
                                     {{QStringLiteral("KNO"), session().KullaniciKodu}})
                             .toString();
    // Taken once before the loop, so the slips of one run share the same time and day.
    const QDateTime saat = timeValue(QTime::currentTime());
    const QDateTime btarih(OturumTarihi, QTime(0, 0));

    QList<double> yazilan;
    // The slips of a run belong together: the commit comes after the last insert, and an exception
    // in the loop leaves without reaching it.
    Transaction t(m_db);
    for (int row : std::as_const(secilen)) {
        const double afis = u4NumaraAlBag(QStringLiteral("AFIS"), QStringLiteral("ARZ"), QStringLiteral("AFIS"), m_db);
        // The contract's own code comes first, then the user's; with neither, the column is
        // written as NULL, not as empty text.
        QString yetkiKodu = liste.rowValue(row, kYetki).toString().trimmed();
        if (yetkiKodu.isEmpty()) yetkiKodu = kullaniciYetki;
        const QString aciklama = aciklamaYaz ? liste.rowValue(row, kAciklama).toString() : QString();
        // The slip starts in the state ARTKOD, one of the three that SorguAc counts as open, so a
        // later query can show it beside a visit of the same customer and system. RTARIH takes the
        // day from the list, which for a postponed visit is the due date. BARIZ is cut to 255
        // characters with the general message in front, so a long message leaves less room for the
        // visit's description.
        m_db.exec(QStringLiteral("INSERT INTO ARZ (AFIS, KODU, SISNO, EKIPNO, ISLAH, SAAT, BTARIH, RTARIH, BARIZ, BAKIMFISI, "
                                 "YETKIKODU, TOPTUTAR, FISKONTO, SISKONTO, KDVTOP, GENTOP, GENTOPC, FKDV) VALUES (:AFIS, :KODU, "
                                 ":SISNO, :EKIPNO, :ISLAH, :SAAT, :BTARIH, :RTARIH, :BARIZ, 'E', :YETKIKODU, 0, 0, 0, 0, 0, 0, :FKDV)"),
                  {{QStringLiteral("AFIS"), afis},
                   {QStringLiteral("KODU"), liste.rowValue(row, kKodu)},
                   {QStringLiteral("SISNO"), liste.rowValue(row, kSisno)},
                   {QStringLiteral("EKIPNO"), double(ekip)},
                   {QStringLiteral("ISLAH"), ARTKOD},
                   {QStringLiteral("SAAT"), saat},
                   {QStringLiteral("BTARIH"), btarih},
                   {QStringLiteral("RTARIH"), QDateTime(liste.rowValue(row, kBaktar).toDate(), QTime(0, 0))},
                   {QStringLiteral("BARIZ"), (mesaj + u' ' + aciklama).left(255)},
                   {QStringLiteral("YETKIKODU"), yetkiKodu.isEmpty() ? QVariant() : QVariant(yetkiKodu)},
                   {QStringLiteral("FKDV"), kdv}});
        yazilan << afis;
    }
    t.commit();
    return yazilan;
}

// The keys are the form's own (`FormKeyDown`).
Tfarz_bakimli::Tfarz_bakimli(QWidget* parent)
    : ReportDialog("farz_bakimli", QStringLiteral("Gidilmemiş Bakımlı Müşteriler"), Shape::Flush, parent),
      Liste(dbDeri().connection())
{
    setToolBar({ReportButton::own("tbtnfisac", QStringLiteral("      Fiş &Aç      "), QStyle::SP_FileIcon,
                                  [this] { tbtnfisacClick(); }).into(&tbtnfisac),
                ReportButton::own("ToolButton2", QStringLiteral("&T.Seç"), QStyle::SP_DialogApplyButton,
                                  [this] { ToolButton2Click(); }).into(&ToolButton2),
                ReportButton::rapor("tbtnrapor", QStringLiteral("     &Rapor     "))
                    .withIcon(QStyle::SP_FileDialogDetailedView)
                    .runs([this] { tbtnraporClick(); }).into(&tbtnrapor),
                ReportButton::cikis("ToolButton8", QStringLiteral("Çı&kış")).afterSeparator().runs([this] { ToolButton8Click(); })
                    .into(&ToolButton8)});

    Panel1 = new QueryPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    std::tie(edtTarih1, edtTarih2) = Panel1->addDates(QStringLiteral("Bakım Tarihi"), "edtTarih1", "edtTarih2");
    const auto kod = [this](const QString& baslik, const char* ad, const char* aile) {
        return Panel1->addCode(baslik, ad,
                               {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                .filter = QStringLiteral("FALAN='%1'").arg(QLatin1String(aile))});
    };
    // The two region boxes offer the same family of codes but narrow different columns: the
    // customer's BOLGEKOD and the device's ALANKOD.
    edtCariBolge = kod(QStringLiteral("Cari Bölge Kodu"), "edtCariBolge", "CAR_BOLKOD");
    edtCihazBolge = kod(QStringLiteral("Cihaz Bölge Kodu"), "edtCihazBolge", "CAR_BOLKOD");
    edtUrunKodu = kod(QStringLiteral("Ürün Kodu"), "edtUrunKodu", "BRULOR");
    edtSemt = Panel1->addCode(QStringLiteral("Semt"), "edtSemt", {.table = QStringLiteral("SEMT"), .key = QStringLiteral("SEMT")});
    edtSehir = Panel1->addCode(QStringLiteral("Şehir"), "edtSehir", {.table = QStringLiteral("SEHIR"), .key = QStringLiteral("SEHIR")});
    edtGrupKodu = kod(QStringLiteral("Sözleşme Grup Kodu"), "edtGrupKodu", "BTGRUPKODU");
    Button1 = new QPushButton(QStringLiteral("&Sorgu"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Push buttons in a Qt dialog are auto-default, so Enter could press this one; FormKeyDown
    // wants Enter to do nothing.
    Button1->setAutoDefault(false);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The cells cannot be typed into; SEC changes through cksecim and tumunuSec, which look at
    // BAKIMISAC and the open slips first.
    cxGrid1->setEditable(false);
    cxGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setContentsMargins(6, 2, 6, 2);

    auto* ust = new QHBoxLayout;
    ust->setContentsMargins(8, 6, 8, 6);
    ust->addWidget(Panel1);
    ust->addWidget(Button1, 0, Qt::AlignBottom);
    ust->addStretch(1);
    QVBoxLayout* lay = body();
    lay->addLayout(ust);
    lay->addWidget(cxGrid1, 1);
    lay->addWidget(StatusBar1);
    resize(1000, 620);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(cxGrid1, &DataGrid::activated, this, guarded([this] { cxGrid1DBTableView1DblClick(); }));
    // The grid's filter lists the rows again: the count follows it.
    connect(cxGrid1->model(), &QAbstractItemModel::modelReset, this,
            guarded([this] { cxGrid1DBTableView1DataControllerFilterChanged(); }));
}

Tfarz_bakimli::~Tfarz_bakimli()
{
    // Liste is a member and is destroyed before the base class deletes the child widgets, so the
    // grid has to let go of the list here.
    cxGrid1->setDataSet(nullptr);
}

void Tfarz_bakimli::FormCreate()
{
    // The order matters: the window is worked out first and then shown in the date boxes, and the
    // grid gets its columns before its data. If L_BAKIMSEC yields no columns, the grid's
    // definition is left as it is.
    Liste.parametreleriOku();
    Liste.varsayilanPencere(session().OturumTarihi.date());
    edtTarih1->setDate(Liste.Bas.date());
    edtTarih2->setDate(Liste.Bit.date());
    GridDef shape;
    QString baslik, sahalar;
    u4cxListeSahaYap(&shape, nullptr, QStringLiteral("L_BAKIMSEC"), baslik, sahalar);
    if (!shape.columns.isEmpty()) cxGrid1->setGridDef(shape);
    cxGrid1->setDataSet(&Liste.liste);
}

void Tfarz_bakimli::FormShow()
{
    SorguAc();
}

BakimKriterleri Tfarz_bakimli::kriterler() const
{
    // Filled by position, so the order has to follow the fields of BakimKriterleri. All six are
    // text, and a swapped pair would still compile.
    return {edtCariBolge->text(), edtCihazBolge->text(), edtUrunKodu->text(), edtSemt->text(), edtSehir->text(),
            edtGrupKodu->text()};
}

void Tfarz_bakimli::SorguAc()
{
    Liste.SorguAc(kriterler());
    cxGrid1DBTableView1DataControllerFilterChanged();
}

void Tfarz_bakimli::Button1Click()
{
    // Both ends are required. When one is missing, the list and its window stay as they were.
    if (!edtTarih1->date().isValid() || !edtTarih2->date().isValid()) {
        u4Uyari(QStringLiteral("Bakım tarihi başlangıç ve bitiş değerleri belirtilmelidir"));
        return;
    }
    // Only the window changes, not the session day: contracts with OTELE E and OTELEBAS H are
    // still held to the session's month and year.
    Liste.pencereAyarla(edtTarih1->date(), edtTarih2->date());
    try {
        SorguAc();
    } catch (const SilentAbort&) {
        // Caught ahead of the general handler and passed on to guarded(), so that a silent stop is
        // not reported as a query error.
        throw;
    } catch (const std::exception& e) {
        u4Uyari(QStringLiteral("Sorguda bir hata oluştu") + QStringLiteral("\r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

void Tfarz_bakimli::yenile(int row)
{
    // Goes back to the row the user was on, since selecting all moves the current record. A number
    // outside the list is ignored.
    if (row >= 0 && row < Liste.liste.RecordCount()) Liste.liste.setRecNo(row + 1);
    cxGrid1DBTableView1DataControllerFilterChanged();
}

void Tfarz_bakimli::cksecim()
{
    const int row = Liste.liste.RecNo() - 1;
    Liste.cksecim(row);
    yenile(row);
}

void Tfarz_bakimli::ToolButton2Click()
{
    const int row = Liste.liste.RecNo() - 1;
    Liste.tumunuSec();
    yenile(row);
}

void Tfarz_bakimli::tbtnfisacClick()
{
    // The visit's description goes into the slip only when the grid's definition has the
    // ACIKLAMA_1 column. If arzfisac throws, close() is not reached and the ticks are still there.
    Liste.arzfisac(u4cxKolonNo(cxGrid1->gridDef(), QStringLiteral("ACIKLAMA_1")) >= 0);
    close();
}

void Tfarz_bakimli::tbtnraporClick()
{
    QString baslik = windowTitle(), sonuc;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, sonuc);
    // An empty sonuc stops the report; it is used for nothing else, as the heading printed is
    // baslik.
    if (sonuc.isEmpty()) return;
    cxGridYazdir(cxGrid1, baslik, QString());
}

void Tfarz_bakimli::ToolButton8Click()
{
    close();
}

void Tfarz_bakimli::cxGrid1DBTableView1DblClick()
{
    cksecim();
}

void Tfarz_bakimli::cxGrid1DBTableView1DataControllerFilterChanged()
{
    StatusBar1->setText(QStringLiteral("Kayıt Sayısı : ") + QString::number(Liste.liste.RecordCount()));
}

void Tfarz_bakimli::FormClose()
{
    // The work list goes with the screen; nothing is left in the database.
    cxGrid1->setDataSet(nullptr);
    // Comes after the grid is detached, so that the grid does not follow the rows being removed.
    Liste.liste.clearRows();
}

// Returns whether the key is used up. Escape alone goes through close(), and so through closeEvent
// and FormClose; with a modifier it is passed on.
bool Tfarz_bakimli::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return true;
    }
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; // no default button
}

void Tfarz_bakimli::keyPressEvent(QKeyEvent* e)
{
    bool taken = false;
    // Qt does not support exceptions leaving an event handler, hence the guard here and in the two
    // handlers below.
    runGuarded([&] { taken = FormKeyDown(e); });
    if (!taken) QDialog::keyPressEvent(e); // the form's keys alone, not the base's
}

void Tfarz_bakimli::showEvent(QShowEvent* e)
{
    ReportDialog::showEvent(e);
    // Show events can come again, for example when a minimized window is restored. Querying on the
    // first one only keeps the user's ticks.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

void Tfarz_bakimli::closeEvent(QCloseEvent* e)
{
    runGuarded([this] { FormClose(); });
    // As in keyPressEvent, QDialog's handler is called directly and not the one of ReportDialog.
    QDialog::closeEvent(e);
}

} // namespace vx
