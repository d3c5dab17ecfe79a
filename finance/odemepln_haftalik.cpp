/*
 * Spreads one week of a daily cash-flow result over two tables, collections and payments, with a
 * pair of columns for each day and a fixed number of lines, and prints them as a report. The form
 * works on its own copy of the daily rows, taken when it is opened. Each press of the list button
 * refills both tables and the day totals through doldur(), and istek() then describes the print
 * with pointers to those tables.
 */
#include "finance/odemepln_haftalik.h"

#include "framework/plainform.h"
#include "core/session.h"
#include "finance/financeshared.h"
#include "finance/listwindow.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace vx {

namespace {

// Creates the pairs KODU1, TUTAR1 up to KODU6, TUTAR6 in that order. The rest of the code relies
// on it: for a day g counted from 0, the text is at index g*2 and the amount at g*2+1.
void tabloKur(DataSet& d)
{
    for (int g = 1; g <= HaftalikDetay::kGun; ++g) {
        d.addField(QStringLiteral("KODU%1").arg(g), u'V', 150);
        d.addField(QStringLiteral("TUTAR%1").arg(g), u'F');
    }
    d.Open();
}

// Replaces the rows by kSatir lines with null texts and amounts of 0.0.
void bosSatirlar(DataSet& d)
{
    d.clearRows();
    DataRow bos(HaftalikDetay::kGun * 2);
    for (int g = 0; g < HaftalikDetay::kGun; ++g) bos[g * 2 + 1] = 0.0;
    for (int i = 0; i < HaftalikDetay::kSatir; ++i) d.appendRow(bos);
}

QString kisaTarih(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

HaftalikDetay::HaftalikDetay()
{
    // The fields are built once here; doldur() changes rows only and can be called again and
    // again.
    tabloKur(tahsilat);
    tabloKur(odeme);
}

void HaftalikDetay::doldur(const DataSet& gunluk, const QDate& tarih)
{
    bosSatirlar(tahsilat);
    bosSatirlar(odeme);
    for (int g = 0; g < kGun; ++g) tahsilatToplam[g] = odemeToplam[g] = 0;
    disaridaKalan = 0;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. Wednesday the 14th moves by 1 - 3 = -2
    // days to Monday the 12th, and a Sunday goes back six days, so it belongs to the week it ends.
    ilk = tarih.addDays(1 - tarih.dayOfWeek());
    son = ilk.addDays(6);
    // Filled cells in memory first: the tables take them at the end.
    QString metin[2][kSatir][kGun];
    // An amount of 0 marks a free cell. The search for a free line and the blank printing below
    // both depend on this.
    double tutar[2][kSatir][kGun] = {};
    const Field& fTarih = gunluk.FieldByName(QStringLiteral("TARIH"));
    const Field& fKodu = gunluk.FieldByName(QStringLiteral("KODU"));
    const Field& fAciklama = gunluk.FieldByName(QStringLiteral("ACIKLAMA"));
    const Field& fA = gunluk.FieldByName(QStringLiteral("ATUTAR"));
    const Field& fB = gunluk.FieldByName(QStringLiteral("BTUTAR"));
    // A closed source counts as having no rows and yields an empty week, but its five fields must
    // exist because they are looked up first.
    const int n = gunluk.Active() ? gunluk.RecordCount() : 0;
    for (int i = 0; i < n; ++i) {
        const QDate t = tarihDegeri(gunluk.rowValue(i, fTarih));
        if (!t.isValid() || t < ilk || t > son) continue;
        const QString kodu = gunluk.rowValue(i, fKodu).toString(), aciklama = gunluk.rowValue(i, fAciklama).toString();
        const QString yazi = kodu.trimmed().isEmpty() ? aciklama : kodu + u' ' + aciklama;
        const double a = gunluk.rowValue(i, fA).toDouble();
        // A row goes to the collections only if ATUTAR is above zero, otherwise to the payments
        // with its BTUTAR. It never lands in both tables.
        const int tablo = a > 0 ? 0 : 1;
        const double deger = a > 0 ? a : gunluk.rowValue(i, fB).toDouble();
        // Saturday (6) and Sunday (7) both give column 5, while Tuesday (2) gives column 1.
        const int gun = std::min(t.dayOfWeek(), kGun) - 1;
        int satir = 0;
        while (satir < kSatir && tutar[tablo][satir][gun] != 0) ++satir;
        // Each table has its own limit per day. With 21 payments on a Monday, 19 are placed and 2
        // are counted here; those two also stay out of the day total, which therefore equals the
        // sum of the printed lines.
        if (satir == kSatir) {
            ++disaridaKalan;
            continue;
        }
        metin[tablo][satir][gun] = yazi;
        tutar[tablo][satir][gun] = deger;
        (tablo == 0 ? tahsilatToplam : odemeToplam)[gun] += deger;
    }
    for (int tablo = 0; tablo < 2; ++tablo) {
        DataSet& d = tablo == 0 ? tahsilat : odeme;
        d.clearRows();
        // All lines are written, filled or not, so the report has the same number of rows every
        // week.
        for (int s = 0; s < kSatir; ++s) {
            DataRow r(kGun * 2);
            for (int g = 0; g < kGun; ++g) {
                r[g * 2] = metin[tablo][s][g];
                // A free cell prints blank, not as a zero.
                r[g * 2 + 1] = tutar[tablo][s][g] != 0 ? QVariant(tutar[tablo][s][g]) : QVariant();
            }
            d.appendRow(r);
        }
        d.First();
    }
}

RaporYazdirIstegi HaftalikDetay::istek(QWidget* owner)
{
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("odemepln_haftalik");
    r.DizaynKodu = QStringLiteral("R_ODEMEPLN_HAFTALIK");
    // The request holds pointers to the member tables, so this object must outlive its use and
    // must not be refilled meanwhile.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &tahsilat}, {QStringLiteral("frxDBDataset2"), &odeme}};
    r.Parametreler = {{QStringLiteral("Memo1"), kisaTarih(ilk) + QStringLiteral(" - ") + kisaTarih(son)},
                      {QStringLiteral("Baslik"), QStringLiteral(" HAFTALIK DETAY NAKİT AKIŞ RAPORU ")}};
    for (int g = 0; g < kGun; ++g) {
        // Parameter names count from 1 like the table fields, so TTOP6 and OTOP6 are the weekend
        // totals.
        r.Parametreler.append({QStringLiteral("TTOP%1").arg(g + 1), tahsilatToplam[g]});
        r.Parametreler.append({QStringLiteral("OTOP%1").arg(g + 1), odemeToplam[g]});
    }
    r.Owner = owner;
    return r;
}

Tfodemepln_haftalik::Tfodemepln_haftalik(QWidget* parent)
    : ReportForm("fodemepln_haftalik", QStringLiteral("Haftalık Detay Nakit Akış Raporu"), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("Listele")).runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::cikis("ToolButton4").afterSeparator().runs([this] { ToolButton4Click(); })
                    .into(&ToolButton4)});
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    Tarih = new TaDateEdit(panel, "Tarih");
    int row = 0;
    addCaptionRow(grid, row, QStringLiteral("Tarih"), Tarih);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    body()->addWidget(panel, 1);
}

void Tfodemepln_haftalik::mastershow()
{
    setListColour(*this);
    Tarih->setDate(session().OturumTarihi.date());
}

void Tfodemepln_haftalik::ToolButton3Click()
{
    // A blank or invalid date falls back to the session's date, so doldur() gets a real day to
    // find the week from.
    const QDate t = Tarih->date().isValid() ? Tarih->date() : session().OturumTarihi.date();
    detay.doldur(gunluk, t);
    raporYazdirSeam()(detay.istek(this));
}

void Tfodemepln_haftalik::ToolButton4Click()
{
    closeForm(*this);
}

Tfodemepln_haftalik* odemepln_haftalikAc(const DataSet& gunluk)
{
    auto* f = new Tfodemepln_haftalik;
    // A copy: the list may run again or close while the report stays open.
    for (int i = 0; i < gunluk.fieldCount(); ++i)
        f->gunluk.addField(gunluk.field(i).FieldName, gunluk.field(i).DataType, gunluk.field(i).Size);
    // The fields must be complete before the data set is opened and takes rows. A closed source
    // still passes on its fields and leaves the copy empty.
    f->gunluk.Open();
    for (int r = 0; r < (gunluk.Active() ? gunluk.RecordCount() : 0); ++r) {
        DataRow row(gunluk.fieldCount());
        for (int i = 0; i < gunluk.fieldCount(); ++i) row[i] = gunluk.rowValue(r, i);
        f->gunluk.appendRow(row);
    }
    // Runs before the window is shown, so the date is already set to the session's day.
    f->mastershow();
    showListWindow(f, QSize(360, 140));
    return f;
}

} // namespace vx
