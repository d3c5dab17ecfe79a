#include "reporting/reportpreview.h"

#include "core/dataset/dataset.h"
#include "reporting/reportengine.h"
#include "reporting/tests/designparts.h"
#include "reporting/tests/pdftext.h"
#include "testing/scripteddialoghost.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace vx;
using vx::testing::band;
using vx::testing::field;
using vx::testing::pdfInfo;
using vx::testing::pdfText;
using vx::testing::text;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// 1,000 numbered lines in groups of 100 with their totals: about 25 pages.
class ReportPreviewTest : public ::testing::Test {
protected:
    static constexpr int kRows = 1000;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        rows.addField(QStringLiteral("GRUP"), u'V', 10);
        rows.addField(QStringLiteral("KODU"), u'V', 20);
        rows.addField(QStringLiteral("TUTAR"), u'F').DisplayFormat = QStringLiteral(",0.00");
        rows.Open();
        for (int i = 1; i <= kRows; ++i)
            rows.appendRow({QStringLiteral("G%1").arg((i - 1) / 100 + 1), QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')), i * 1.5});
        rows.setRecNo(7);
    }

    static RaporDizayni design()
    {
        RaporDizayni d;
        d.Baslik = QStringLiteral("Satırlar");
        RaporBant head = band("PageHeader1", "PageHeader", 24);
        head.Nesneler << text("PageHeader1", "Satır listesi, Sayfa [PAGE#] / [TOTALPAGES#]", 0, 500);
        RaporBant group = band("GroupHeader1", "GroupHeader", 20, "frxDBDataset1");
        group.Kosul = QStringLiteral("GRUP");
        group.Nesneler << text("GroupHeader1", "Grup [frxDBDataset1.\"GRUP\"]", 0);
        RaporBant data = band("MasterData1", "MasterData", 18, "frxDBDataset1");
        data.Nesneler << field("MasterData1", "KODU", 0)
                      << field("MasterData1", "TUTAR", 200);
        RaporBant gfoot = band("GroupFooter1", "GroupFooter", 20);
        gfoot.Nesneler << text("GroupFooter1", "Grup toplamı [SUM(<frxDBDataset1.\"TUTAR\">,MasterData1)]", 0, 500);
        RaporBant summary = band("ReportSummary1", "ReportSummary", 24);
        summary.Nesneler << text("ReportSummary1", "Genel kayıt [COUNT(MasterData1)] toplam [SUM(<frxDBDataset1.\"TUTAR\">,MasterData1)]", 0, 600);
        RaporBant foot = band("PageFooter1", "PageFooter", 20);
        foot.Nesneler << text("PageFooter1", "Sayfa kayıt [COUNT(MasterData1)]", 0);
        d.Bantlar << head << group << data << gfoot << summary << foot;
        return d;
    }

    RaporYazdirIstegi request(RaporCikti out, const QString& file = QString(), const RaporDizayni& d = design())
    {
        RaporYazdirIstegi r;
        r.RaporAdi = QStringLiteral("Satır Listesi");
        r.Dizayn = d;
        r.Veriler = {{QStringLiteral("frxDBDataset1"), &rows}};
        r.Cikti = out;
        r.Dosya = file;
        return r;
    }

    // The whole report printed straight into a PDF, as before the preview laid out in steps.
    QString direct()
    {
        const QString file = dir.filePath(QStringLiteral("dogrudan.pdf"));
        raporYazdir(request(RaporCikti::Pdf, file));
        return file;
    }

    static ReportPreview* preview()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<ReportPreview*>(w)) return p;
        return nullptr;
    }

    // Opens the preview of the request and runs `look` on it in place of the user.
    void inPreview(const std::function<void(ReportPreview&)>& look, const RaporDizayni& d = design())
    {
        bool shown = false;
        host.onModal("RaporOnizleme", [&] {
            ReportPreview* p = preview();
            EXPECT_NE(p, nullptr);
            if (p) {
                shown = true;
                look(*p);
            }
            return int(mrCancel);
        });
        raporYazdir(request(RaporCikti::Onizleme, QString(), d));
        EXPECT_TRUE(shown);
    }

    QTemporaryDir dir;
    MemDataSet rows;
    vx::testing::ScriptedDialogHost host;
};

} // namespace

// The preview opens on page 1 with only it laid out; the slices of the event loop lay out the
// rest, after which the count is known and the same as the printed report's.
TEST_F(ReportPreviewTest, PageOneShowsBeforeTheRestIsLaidOut)
{
    const QString pages = pdfInfo(direct(), "Pages");
    ASSERT_GT(pages.toInt(), 10);
    inPreview([&](ReportPreview& p) {
        EXPECT_EQ(p.windowTitle(), "Satır Listesi");
        EXPECT_EQ(p.currentPage(), 0);
        EXPECT_EQ(p.pageText(), "Sayfa 1 / … (1 sayfa hazır)") << "nothing past page 1 is laid out before it shows";
        EXPECT_EQ(p.edtSayfa->text(), "1");
        EXPECT_FALSE(p.btnOnceki->isEnabled());
        EXPECT_TRUE(p.btnSon->isEnabled());
        int slices = 0;
        while (p.layOutMore()) ++slices;
        EXPECT_EQ(p.pageText(), "Sayfa 1 / " + pages);
        EXPECT_EQ(p.lblSayfa->text(), "/ " + pages);
        EXPECT_EQ(p.currentPage(), 0) << "laying out the rest does not move the page shown";
        EXPECT_TRUE(p.btnSon->isEnabled());
    });
    EXPECT_EQ(rows.RecNo(), 7);
}

// Moving through the pages lays out only as far as the page asked for; "Son Sayfa" and a
// number past the end complete the layout and show the last page.
TEST_F(ReportPreviewTest, NavigationLaysOutUpToThePageAskedFor)
{
    const QString pages = pdfInfo(direct(), "Pages");
    inPreview([&](ReportPreview& p) {
        p.btnSonraki->click();
        EXPECT_EQ(p.currentPage(), 1);
        EXPECT_EQ(p.pageText(), "Sayfa 2 / … (2 sayfa hazır)");
        p.btnOnceki->click();
        p.btnOnceki->click();
        EXPECT_EQ(p.currentPage(), 0);
        p.edtSayfa->setText("5");
        emit p.edtSayfa->returnPressed();
        EXPECT_EQ(p.pageText(), "Sayfa 5 / … (5 sayfa hazır)");
        p.btnSon->click();
        EXPECT_EQ(p.pageText(), "Sayfa " + pages + " / " + pages);
        EXPECT_FALSE(p.btnSonraki->isEnabled());
        EXPECT_FALSE(p.btnSon->isEnabled());
        p.btnIlk->click();
        EXPECT_EQ(p.pageText(), "Sayfa 1 / " + pages);
        p.edtSayfa->setText("9999");
        emit p.edtSayfa->returnPressed();
        EXPECT_EQ(p.currentPage() + 1, pages.toInt()) << "a page past the end shows the last";
        EXPECT_EQ(p.edtSayfa->text(), pages);
    });
}

// Printing and the PDF from the preview, asked for while only page 1 is laid out, hold every
// page, the same as the report printed straight (the total pages filled in).
TEST_F(ReportPreviewTest, PrintAndPdfFromThePreviewCompleteTheLayout)
{
    const QString expected = pdfText(direct());
    ASSERT_TRUE(expected.contains("Genel kayıt 1000 toplam 750.750,00"));
    const QString printed = dir.filePath(QStringLiteral("yazici.pdf"));
    const QString saved = dir.filePath(QStringLiteral("kaydedilen.pdf"));
    inPreview([&](ReportPreview& p) {
        host.onModal("PrintDialog1", [&] {
            auto* d = p.findChild<QPrintDialog*>("PrintDialog1");
            EXPECT_NE(d, nullptr);
            if (!d) return int(QDialog::Rejected);
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            d->printer()->setOutputFileName(printed);
            return int(QDialog::Accepted);
        });
        p.btnYazdir->click();
        EXPECT_EQ(p.currentPage(), 0);
        EXPECT_FALSE(p.pageText().contains("…")) << p.pageText().toStdString();
    });
    EXPECT_EQ(pdfText(printed), expected);
    inPreview([&](ReportPreview& p) {
        host.onModal("SaveDialog", [&] {
            auto* d = p.findChild<QFileDialog*>("SaveDialog");
            EXPECT_NE(d, nullptr);
            if (!d) return int(QDialog::Rejected);
            d->selectFile(saved);
            return int(QDialog::Accepted);
        });
        p.btnPdf->click();
    });
    EXPECT_EQ(pdfText(saved), expected);
    EXPECT_EQ(rows.RecNo(), 7);
}

// The engine in steps: the pages are those of one build, item for item; the total-pages mark
// reads "…" until the last page is laid out.
TEST_F(ReportPreviewTest, TheLayoutInStepsMakesTheSamePages)
{
    const RaporDizayni d = design();
    const QList<RaporVeri> veri = {{QStringLiteral("frxDBDataset1"), &rows}};
    ReportEngine whole(d, veri);
    whole.build();
    ReportEngine steps(d, veri);
    steps.start();
    EXPECT_EQ(steps.readyPages(), 0);
    ASSERT_TRUE(steps.layOutTo(0));
    EXPECT_EQ(steps.readyPages(), 1);
    EXPECT_FALSE(steps.complete());
    const ReportItem& title = steps.pages()[0].items.front();
    EXPECT_EQ(steps.itemText(title), "Satır listesi, Sayfa 1 / …");
    ASSERT_TRUE(steps.layOutTo(3));
    EXPECT_EQ(steps.readyPages(), 4);
    while (!steps.layOutFor(1)) {
    }
    ASSERT_TRUE(steps.complete());
    ASSERT_EQ(steps.pages().size(), whole.pages().size());
    EXPECT_FALSE(steps.layOutTo(int(whole.pages().size()))) << "no page past the last";
    for (size_t i = 0; i < whole.pages().size(); ++i) {
        const auto& a = whole.pages()[i].items;
        const auto& b = steps.pages()[i].items;
        ASSERT_EQ(a.size(), b.size()) << "page " << i + 1;
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(steps.itemText(b[k]), whole.itemText(a[k])) << "page " << i + 1;
            EXPECT_EQ(b[k].rect, a[k].rect) << "page " << i + 1;
        }
    }
    EXPECT_EQ(steps.itemText(title), QStringLiteral("Satır listesi, Sayfa 1 / %1").arg(whole.pages().size()));
}

// A sub-detail moves its master's cursor while the layout runs; a preview closed before the end
// puts it back all the same.
TEST_F(ReportPreviewTest, APreviewClosedBeforeTheEndPutsTheCursorBack)
{
    MemDataSet notes;
    notes.addField(QStringLiteral("NOT"), u'V', 20);
    notes.Open();
    notes.appendRow({QStringLiteral("not")});
    RaporDizayni d = design();
    RaporBant sub = band("DetailData1", "SubDetailData", 18, "frxDBDataset2");
    sub.Nesneler << field("DetailData1", "NOT", 20, 150, "frxDBDataset2");
    d.Bantlar.insert(3, sub);
    {
        ReportEngine e(d, {{QStringLiteral("frxDBDataset1"), &rows}, {QStringLiteral("frxDBDataset2"), &notes}});
        e.start();
        ASSERT_TRUE(e.layOutTo(1));
        EXPECT_NE(rows.RecNo(), 7) << "the master follows the records laid out";
    }
    EXPECT_EQ(rows.RecNo(), 7);
}

namespace {

// Counts the resizes of one widget.
class ResizeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) ++count;
        return false;
    }
};

// Ends the test program when a step hangs instead of letting it spin until the suite's time-out.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              const auto end = std::chrono::steady_clock::now() + limit;
              while (!m_done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
              if (!m_done) {
                  std::fputs("the preview hangs\n", stderr);
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Runs the event loop for a while.
void runEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// A 700-page report shown on screen in portrait and landscape at many window heights: "Sayfa
// Genişliği" settles on one zoom instead of refitting as its scroll bar comes and goes, every
// zoom can be chosen by the keyboard, and Esc closes the preview.
TEST_F(ReportPreviewTest, FittingThePageWidthSettlesAtEveryWindowSize)
{
    for (int i = kRows + 1; i <= 38 * kRows; ++i)
        rows.appendRow({QStringLiteral("G%1").arg((i - 1) / 100 + 1), QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')), i * 1.5});
    Watchdog dog(std::chrono::seconds(240));
    for (const bool landscape : {false, true}) {
        RaporDizayni d = design();
        d.Sayfa.Yatay = landscape;
        inPreview(
            [&](ReportPreview& p) {
                auto* scroll = p.findChild<QScrollArea*>();
                ASSERT_NE(scroll, nullptr);
                ResizeCounter resizes;
                scroll->viewport()->installEventFilter(&resizes);
                p.show();
                runEvents(200);
                EXPECT_EQ(p.cmbOlcek->currentText(), "Sayfa Genişliği");
                for (int height = 420; height <= 1000; height += 9) {
                    p.resize(1000, height);
                    resizes.count = 0;
                    runEvents(25);
                    EXPECT_LE(resizes.count, 3) << (landscape ? "landscape" : "portrait") << " at height " << height;
                    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << "the page fits the width";
                }
                for (int width = 500; width <= 1400; width += 13) {
                    p.resize(width, 760);
                    resizes.count = 0;
                    runEvents(25);
                    EXPECT_LE(resizes.count, 3) << (landscape ? "landscape" : "portrait") << " at width " << width;
                }
                p.cmbOlcek->setFocus();
                for (int k = 1; k < p.cmbOlcek->count(); ++k) {
                    QTest::keyClick(p.cmbOlcek, Qt::Key_Down);
                    runEvents(60);
                }
                EXPECT_EQ(p.cmbOlcek->currentText(), "%200");
                for (int k = 1; k < p.cmbOlcek->count(); ++k) QTest::keyClick(p.cmbOlcek, Qt::Key_Up);
                runEvents(60);
                EXPECT_EQ(p.cmbOlcek->currentText(), "Sayfa Genişliği");
                p.lastPage();
                EXPECT_GE(p.pageText().section(QStringLiteral(" / "), 1).toInt(), 700) << p.pageText().toStdString();
                QTest::keyClick(&p, Qt::Key_Escape);
                EXPECT_FALSE(p.isVisible());
            },
            d);
    }
}
