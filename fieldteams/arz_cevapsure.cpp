/*
 * Counts service slips by how many working days passed from their start date to their service
 * date, and shows the counts in a pivot. The form gathers its criteria into a plain struct, from
 * which the query is built. The reading step loads the marked days first, then scans the slips
 * once, folding each into a counted group, and writes the groups as rows of an in-memory set. The
 * form owns that set while the pivot works on it, and the field names written there are the ones
 * the pivot columns name.
 */
#include "fieldteams/arz_cevapsure.h"

#include "core/cubeseam.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/scanrow.h"
#include "core/dmderi.h"
#include "fieldteams/boundrange.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/servisanaliz.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <QLocale>

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace vx {

namespace {

// The day of a stored date text ("yyyy-MM-dd ..."), as a Julian day; 0 for none.
qint64 gunNo(std::string_view t)
{
    // Only the first ten characters count, so a time after the date is ignored. Text that is too
    // short, such as an empty or null column, ends here as 0, which the callers treat as no date.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return 0;
    const auto sayi = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const QDate d(sayi(0, 4), sayi(5, 2), sayi(8, 2));
    return d.isValid() ? d.toJulianDay() : 0;
}

// Codes told apart without their letter case, each spelled as it came first.
class Kodlar {
public:
    // Two maps keep the scan cheap: the exact bytes are looked up first, and only a spelling not
    // met before is decoded and upper-cased. Turkish rules matter for the dotted i: "ist"
    // upper-cases to "İST", so both get the same number, and the group shows whichever of them was
    // read first. Numbers run from 0 without gaps, as they index the spellings.
    int id(std::string_view raw)
    {
        std::string key(raw);
        if (const auto it = m_ham.find(key); it != m_ham.end()) return it->second;
        const QString metin = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
        const QString katlanmis = QLocale(QLocale::Turkish).toUpper(metin);
        int no = m_katlanmis.value(katlanmis, -1);
        if (no < 0) {
            no = int(m_yazilis.size());
            m_katlanmis.insert(katlanmis, no);
            m_yazilis << metin;
        }
        m_ham.emplace(std::move(key), no);
        return no;
    }
    const QString& yazilis(int no) const { return m_yazilis[no]; }

private:
    std::unordered_map<std::string, int> m_ham;
    QHash<QString, int> m_katlanmis;
    QStringList m_yazilis;
};

} // namespace

QueryFilter cevapSureSorgusu(const CevapSureKriter& k)
{
    // The same expression serves the date range and the column S, so the slips are filtered on the
    // very date their response time is counted from.
    const QString bas = k.RandevuTarihi ? QStringLiteral("COALESCE(A.RTARIH,A.BTARIH)") : QStringLiteral("A.BTARIH");
    QueryFilter f;
    // A null service date is replaced by this empty date and then fails the "greater than" test,
    // so null and empty dates both drop out. The conditions gather in the filter's text first; the
    // SELECT is put in front of them at the end.
    f.params = {{QStringLiteral("GTARIH0"), bosTarih()}};
    boundRange(f, bas, QStringLiteral("BTARIH"), k.Tarih1, k.Tarih2);
    f.equals(QStringLiteral("A.ISLAH"), QStringLiteral("ISLAH"), k.TakipKodu.trimmed());
    f.equals(QStringLiteral("A.YSKODU"), QStringLiteral("YSKODU"), k.YetkiliServis.trimmed());
    if (!k.BolgeKodu.trimmed().isEmpty())
        f.add(QStringLiteral("A.YSKODU IN (SELECT KART.KODU FROM KART WHERE KART.BOLGEKOD=:BOLGEKOD)"),
              {{QStringLiteral("BOLGEKOD"), k.BolgeKodu.trimmed()}});
    // Nearly every slip has a service date: the test is kept off the date's index, which would
    // visit the whole table out of its order.
    f.sql = QStringLiteral("SELECT A.ISLAH, A.YSKODU, %1 AS S, A.GTARIH FROM ARZ A WHERE COALESCE(A.GTARIH, :GTARIH0) > :GTARIH0")
                .arg(bas) +
            f.sql;
    return f;
}

void cevapSureOku(Database& db, const CevapSureKriter& k, DataSet& out)
{
    // The marked days in order; the days of one slip are two binary searches in them.
    std::vector<qint64> tatil;
    db.scan(QStringLiteral("SELECT TARIH FROM CALGUN WHERE ISGUN='E'"), {}, [&](const ScanRow& r) {
        if (const qint64 g = gunNo(r.utf8(0))) tatil.push_back(g);
    });
    std::sort(tatil.begin(), tatil.end());
    // A day marked twice must count once, or it would be taken off the working days twice.
    tatil.erase(std::unique(tatil.begin(), tatil.end()), tatil.end());
    // Counts the marked days up to and including a day. The difference of two such counts is the
    // marked days after the first date up to the second; it needs the list sorted.
    const auto kadar = [&](qint64 gun) { return std::upper_bound(tatil.begin(), tatil.end(), gun) - tatil.begin(); };

    struct Satir {
        int islah, ys, yil, ay, fark; // fark: 0..5 the working days, 6 "Diğer"
        int adet;
    };
    Kodlar islahlar, servisler;
    std::vector<Satir> satirlar;
    std::unordered_map<quint64, size_t> yer;
    const QueryFilter q = cevapSureSorgusu(k);
    db.scan(q.sql, q.params, [&](const ScanRow& r) {
        const std::string_view s = r.utf8(2);
        const qint64 bas = gunNo(s), son = gunNo(r.utf8(3));
        // These values hold for a slip with an unreadable date: it is still counted, under
        // "Diğer", with year and month left null.
        int fark = 6, yil = 0, ay = 0;
        if (bas && son) {
            // A marked start day is not taken off, so a service date on or after the start gives
            // at least 1. From Friday 1 March 2024 to Monday 4 March with the weekend marked: 4 -
            // 1 + 1 - 2 = 2, "2.Gün". The same day gives 1, the day before the start gives 0, and
            // anything earlier is negative and falls to "Diğer".
            const qint64 isaretli = son > bas ? kadar(son) - kadar(bas) : 0;
            const qint64 gun = son - bas + 1 - isaretli;
            if (gun >= 0 && gun <= 5) fark = int(gun);
            const QDate d = QDate::fromJulianDay(bas);
            yil = d.year();
            ay = d.month();
        }
        // Null gets -1 and so a group apart from an empty code. The key below adds 1 to keep it
        // from going negative.
        const int islah = r.isNull(0) ? -1 : islahlar.id(r.utf8(0));
        const int ys = r.isNull(1) ? -1 : servisler.id(r.utf8(1));
        // Bits: the bucket 0-2, the month 3-6, the year 7-20, the service 21-41, the state 42 on.
        const quint64 anahtar = (quint64(quint32(islah + 1)) << 42) | (quint64(quint32(ys + 1)) << 21) |
                                (quint64(yil & 0x3FFF) << 7) | (quint64(ay) << 3) | quint64(fark);
        // The map holds a position in the vector, not a pointer, because the vector may move its
        // rows as it grows. A new key takes the position the next row is about to fill.
        const auto [it, yeni] = yer.try_emplace(anahtar, satirlar.size());
        if (yeni) satirlar.push_back({islah, ys, yil, ay, fark, 0});
        ++satirlar[it->second].adet;
    });

    // The fields are declared afresh, so a set that was used before can be passed in. The values
    // appended below must keep the order of these fields.
    out.Close();
    out.clearFields();
    out.addField(QStringLiteral("ISLAH"), u'V', 20);
    out.addField(QStringLiteral("YSKODU"), u'V', 20);
    out.addField(QStringLiteral("YIL"), u'I');
    out.addField(QStringLiteral("AY"), u'V', 20);
    out.addField(QStringLiteral("FARK"), u'V', 10);
    out.addField(QStringLiteral("ADET"), u'I').DisplayFormat = QStringLiteral(",0");
    out.Open();
    const auto metin = [](const Kodlar& kodlar, int no) { return no < 0 ? QVariant() : QVariant(kodlar.yazilis(no)); };
    for (const Satir& x : satirlar)
        out.appendRow({metin(islahlar, x.islah), metin(servisler, x.ys), x.yil ? QVariant(x.yil) : QVariant(),
                       x.ay ? QVariant(monthLabel(x.ay)) : QVariant(),
                       x.fark < 6 ? QString::number(x.fark) + QStringLiteral(".Gün") : QStringLiteral("Diğer"), x.adet});
    out.First();
}

TfArz_CevapSure::TfArz_CevapSure(QWidget* parent)
    : ServisSorguFormu(parent, "fArz_CevapSure", QStringLiteral("Servis Cevap Verme Süresi"), QStringLiteral("Çı&kış"))
{
    // Closing the form destroys it, and the rows behind its last pivot go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    std::tie(edtTarih1, edtTarih2) = panel->addDates(QStringLiteral("Servis Tarihi"), "edtTarih1", "edtTarih2");
    edtYetSer = panel->addCode(QStringLiteral("Yetkili Servis"), "edtYetSer",
                               {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU"),
                                .filter = QStringLiteral("CKP='S'")});
    edtTakipKodu = panel->addCode(QStringLiteral("Takip Kodu"), "edtTakipKodu",
                                  {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                                   .filter = QStringLiteral("FALAN='ISLAH'")});
    edtBolge = panel->addCode(QStringLiteral("Ser.Bölge Kodu"), "edtBolge",
                              {.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                               .filter = QStringLiteral("FALAN='BOLGE'")});
    auto* secim = new QWidget(panel);
    auto* sl = new QVBoxLayout(secim);
    sl->setContentsMargins(0, 0, 0, 0);
    rdBildirilen = new QRadioButton(QStringLiteral("Bildirilen Tarih"), secim);
    rdBildirilen->setObjectName(QStringLiteral("rdBildirilen"));
    rdRandevu = new QRadioButton(QStringLiteral("Randevu Tarihi"), secim);
    rdRandevu->setObjectName(QStringLiteral("rdRandevu"));
    auto* grup = new QButtonGroup(this);
    grup->addButton(rdBildirilen);
    grup->addButton(rdRandevu);
    // The reported date is the default. Only the other button is read for the criteria, as the two
    // exclude each other.
    rdBildirilen->setChecked(true);
    sl->addWidget(rdBildirilen);
    sl->addWidget(rdRandevu);
    panel->addRow(QString(), secim);

    resize(520, 280);
}

TfArz_CevapSure::~TfArz_CevapSure() = default;

void TfArz_CevapSure::MasterShow()
{
    setListColour(*this);
}

CevapSureKriter TfArz_CevapSure::kriter() const
{
    CevapSureKriter k;
    k.Tarih1 = edtTarih1->date();
    k.Tarih2 = edtTarih2->date();
    k.YetkiliServis = edtYetSer->text();
    k.TakipKodu = edtTakipKodu->text();
    k.BolgeKodu = edtBolge->text();
    k.RandevuTarihi = rdRandevu->isChecked();
    return k;
}

void TfArz_CevapSure::btnListeClick()
{
    auto sorgu = std::make_unique<DataSet>();
    cevapSureOku(dbDeri().connection(), kriter(), *sorgu);
    // The new rows are complete before they replace the old ones, and the pivot is then given the
    // set the form now owns.
    m_sorgu = std::move(sorgu);
    pivotAc(m_sorgu.get(), windowTitle(),
            {{"ISLAH", "Takip Kodu", dgPage},
             {"YSKODU", "Yet.Servis", dgPage},
             {"YIL", "Yıl", dgPage},
             {"AY", "Ay", dgPage},
             {"FARK", "Cevap Süresi", dgRow},
             {"ADET", "Adet", dgRow, dsSummary, ftSum}},
            this);
}

TfArz_CevapSure* Arz_CevapSureAc()
{
    auto* f = openMdiForm<TfArz_CevapSure>(nullptr);
    f->MasterShow();
    return f;
}

} // namespace vx
