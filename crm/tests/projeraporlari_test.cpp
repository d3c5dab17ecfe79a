// The delivered designs of the project summary and the project activity list, printed into a
// PDF through the windows' own commands and read back.
#include "crm/tests/projefirmasi.h"

#include "core/u4genel.h"
#include "crm/projeaktliste.h"
#include "crm/tekprjpln.h"
#include "crm/tekproje.h"
#include "reporting/tests/pdftext.h"

#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using namespace vxtest_proje;

namespace {

class ProjeRaporlari : public ProjeFirmasi {
public:
    ProjeRaporlari()
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('tekproje_ozet', 'projeaktivitelistesi')");
    }
    ~ProjeRaporlari() override
    {
        vx::testing::deleteWindows<TfTekprjpln>();
        vx::testing::deleteWindows<TfProjeAktListe>();
    }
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

// The list prints each project with its own activities under it, the typed title (a quote in
// it as typed) in the page header; an activity without a project is never printed.
TEST_F(ProjeRaporlari, TheActivityListPrintsEachProjectWithItsActivities)
{
    proje(1, "Birinci");
    proje(2, "İkinci");
    proje(3, "Üçüncü");
    const struct {
        double no, prj;
        const char* aciklama;
        QDateTime tarih;
    } akt[] = {{40, 1, "Açılış toplantısı", day(2024, 3, 1)},
               {41, 1, "Saha ziyareti", day(2024, 3, 5)},
               {42, 2, "Teklif sunumu", day(2024, 3, 2)},
               {43, 0, "Projesiz görüşme", day(2024, 3, 2)}};
    for (const auto& a : akt)
        insert("GORUSMELER", {{"GORUSNO", a.no}, {"PRJNO", a.prj}, {"KODU", "C1"}, {"GORUSEN", "P1"},
                              {"TARIH", a.tarih}, {"ACIKLAMA", a.aciklama}});
    auto ekran = queryScreenSeam().scoped([](const QString&, const QString&, QString& where, QString&) {
        where = QString();
        return true;
    });
    TfProjeAktListe* f = ProjeAktListeAc();
    ASSERT_TRUE(f);
    dialogs.answerInput(QStringLiteral("Ali'nin projeleri"));
    const QStringList lines = yazdir([&] { f->btnRapor->click(); });
    const QString all = lines.join(u'\n');
    for (const char* s : {"Ali'nin projeleri", "Sayfa No : 1", "Deneme Ltd", "Ayşe Yılmaz"})
        EXPECT_GE(satir(lines, QString::fromUtf8(s)), 0) << s << "\n" << all.toStdString();
    const int birinci = satir(lines, "Birinci"), ikinci = satir(lines, QString::fromUtf8("İkinci")),
              ucuncu = satir(lines, QString::fromUtf8("Üçüncü"));
    ASSERT_GE(birinci, 0) << all.toStdString();
    ASSERT_GT(ikinci, birinci) << all.toStdString();
    ASSERT_GT(ucuncu, ikinci) << all.toStdString();
    // Newest first under their own project.
    const struct {
        const char* text;
        int after, before;
    } cases[] = {{"41 05.03.2024 Ayşe Yılmaz", birinci, ikinci},
                 {"40 01.03.2024 Ayşe Yılmaz", birinci, ikinci},
                 {"Teklif sunumu", ikinci, ucuncu}};
    for (const auto& c : cases) {
        const int at = satir(lines, QString::fromUtf8(c.text));
        EXPECT_GT(at, c.after) << c.text << "\n" << all.toStdString();
        EXPECT_LT(at, c.before) << c.text << "\n" << all.toStdString();
    }
    EXPECT_LT(satir(lines, "41 05.03.2024"), satir(lines, "40 01.03.2024"));
    EXPECT_LT(satir(lines, "Projesiz"), 0) << all.toStdString();
}

} // namespace
