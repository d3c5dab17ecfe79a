// The delivered design of the project summary, printed into a PDF through the card's and the
// planning grid's command and read back.
#include "crm/tests/projefirmasi.h"

#include "core/u4genel.h"
#include "crm/tekprjpln.h"
#include "crm/tekproje.h"
#include "reporting/tests/pdftext.h"

#include <QTemporaryDir>

using namespace vx;
using namespace vxtest_proje;

namespace {

class ProjeRaporlari : public ProjeFirmasi {
public:
    ~ProjeRaporlari() override { vx::testing::deleteWindows<TfTekprjpln>(); }
    // The lines of the PDF that `print` writes, each with its blanks made one.
    QStringList yazdir(const std::function<void()>& print)
    {
        const QString pdf = dir.filePath(QStringLiteral("rapor%1.pdf").arg(++sayac));
        {
            const auto into = vx::testing::printIntoPdf(pdf);
            print();
        }
        EXPECT_TRUE(QFile::exists(pdf)) << texts().toStdString();
        return vx::testing::pdfLines(pdf);
    }
    static int satir(const QStringList& lines, const QString& text)
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text)) return i;
        return -1;
    }
    QTemporaryDir dir;
    int sayac = 0;
};

// The summary shows the project, its estimate against the hours worked and planned (a planned
// person-day is 9 hours) and its steps; the planning grid prints the same for its row.
TEST_F(ProjeRaporlari, TheSummaryPrintsTheProjectItsFiguresAndItsSteps)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='tekproje_ozet'");
    proje(1, "Depo otomasyonu", "H", 120);
    proje(2, "Boş proje", "H", 40);
    db().exec("UPDATE TEKPROJE SET PRJYONET='Ayşe Yılmaz', ISYUZDE=35, TAHBASTAR=:B WHERE PRJNO=1",
              {{"B", day(2024, 3, 1)}});
    saat(1, 1, 6);
    saat(2, 1, 2.5);
    plan(1, day(2024, 3, 15), 2);
    plan(1, day(2024, 3, 16), 3);
    adim(11, 1, "Keşif", day(2024, 3, 1), day(2024, 3, 4));
    adim(12, 1, "Montaj", day(2024, 3, 5), day(2024, 3, 20));

    const QStringList kart = yazdir([&] { projeOzetYazdir(db(), 1, nullptr); });
    for (const char* s : {"PROJE ÖZET", "Proje No : 1", "Depo otomasyonu", "Cari Kodu : C1", "Ayşe Yılmaz", "01.03.2024",
                          "Tamamlanma % : 35", "Sayfa No : 1"})
        EXPECT_GE(satir(kart, QString::fromUtf8(s)), 0) << s << "\n" << kart.join(u'\n').toStdString();
    // Row 1 the estimate twice, row 2 the hours worked beside the hours planned.
    for (const char* s : {"Tahmini Çal. Süresi 120,00 Tahmini Çal. Süresi 120,00",
                          "Toplam Çal. Süresi 8,50 Planlanan Süre 45,00", "Keşif 01.03.2024 04.03.2024",
                          "Montaj 05.03.2024 20.03.2024"})
        EXPECT_GE(satir(kart, QString::fromUtf8(s)), 0) << s << "\n" << kart.join(u'\n').toStdString();
    EXPECT_LT(satir(kart, "Keşif"), satir(kart, "Montaj"));

    // The grid's "Proje Özet" prints its current row's project: no hours, no plan, no steps.
    auto ekran = queryScreenSeam().scoped([](const QString&, const QString&, QString& where, QString&) {
        where = QStringLiteral("PRJNO=2");
        return true;
    });
    TfTekprjpln* grid = TekprjplnAc();
    ASSERT_TRUE(grid);
    const QStringList bos = yazdir([&] { grid->ProjeOzet1Click(); });
    for (const char* s : {"Boş proje", "Tahmini Çal. Süresi 40,00 Tahmini Çal. Süresi 40,00",
                          "Toplam Çal. Süresi 0,00 Planlanan Süre 0,00"})
        EXPECT_GE(satir(bos, QString::fromUtf8(s)), 0) << s << "\n" << bos.join(u'\n').toStdString();
    EXPECT_LT(satir(bos, "Depo otomasyonu"), 0);
    EXPECT_LT(satir(bos, "Montaj"), 0);
}

} // namespace
