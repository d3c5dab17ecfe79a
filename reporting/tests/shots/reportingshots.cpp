// Saves pictures of "Döküm", of the preview of a 66-line invoice page and of "Adres Değişikliği":
// reporting_shots reporting <folder>. Needs no database.
#include "framework/vxapplication.h"
#include "core/dataset/dataset.h"
#include "reporting/ekryaz.h"
#include "reporting/fbasadrsor.h"
#include "reporting/formyazici.h"
#include "reporting/printsor.h"
#include "core/ui/dialoghost.h"
#include "testing/shotpages.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QTimer>

namespace {

using namespace vx;

namespace {

// Shows each dialog and grabs it instead of waiting for the user.
class ShotHost : public DialogHost {
public:
    explicit ShotHost(QString folder) : m_folder(std::move(folder)) {}
    int message(const QString&, const QString&, int) override { return mrOk; }
    bool input(const QString&, const QString&, QString&, bool) override { return false; }
    // Picks the window from the global form pointers by the dialog's name; a name other than the
    // first two means fekryaz. The callback is never run, and the caller always gets mrCancel, so
    // nothing is confirmed from here.
    int modal(const QString& name, const std::function<int()>&) override
    {
        QWidget* w = name == QLatin1String("Tfprintsor")   ? static_cast<QWidget*>(fprintsor)
                     : name == QLatin1String("Tffbasadrsor") ? static_cast<QWidget*>(ffbasadrsor)
                                                             : fekryaz;
        if (name == QLatin1String("Tfekryaz")) {
            // Leaves any maximized or full-screen state first, so that the size set next is the
            // one that is pictured.
            w->setWindowState(Qt::WindowNoState);
            w->resize(1280, 820);
        }
        w->show();
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        if (name == QLatin1String("Tfekryaz")) {
            QTextCursor c = fekryaz->Memo1->textCursor();
            // Moves the text cursor seven lines down and eleven characters right without
            // selecting, so the picture shows it inside the page. The second round of events lets
            // the change be painted before the grab.
            c.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 7);
            c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 11);
            fekryaz->Memo1->setTextCursor(c);
            fekryaz->Memo1->ensureCursorVisible();
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        }
        // The dialog's name is the file name, as in Tfprintsor.png.
        w->grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png")));
        w->hide();
        return mrCancel;
    }

private:
    QString m_folder;
};

// Builds the sample invoice by placing text at row and column positions on a 66-line page, then
// returns the page as lines. Item rows start at 11 and the totals sit at fixed rows from 56, so up
// to 45 items would fit before the two met.
QStringList invoicePage()
{
    TFormYazici p;
    p.SayfaBoyu = 66;
    p.Yaz(2, 50, QStringLiteral("FATURA"));
    p.Yaz(4, 5, QStringLiteral("Sayın  : ÖZGÜR İNŞAAT TİC. LTD. ŞTİ."));
    p.Yaz(5, 5, QStringLiteral("Adres  : Çamlıca Mah. Güneş Sok. No:12"));
    p.Yaz(6, 5, QStringLiteral("         Üsküdar / İSTANBUL"));
    p.Yaz(4, 90, QStringLiteral("Fatura No : A-000017"));
    p.Yaz(5, 90, QStringLiteral("Tarih     : 19.12.2026"));
    p.Yaz(9, 5, QStringLiteral("Sıra Stok Kodu   Açıklama                      Miktar      Birim Fiyat          Tutar"));
    // 86 dashes from column 5 end at column 90, the same column where the line totals end: 77 + 14
    // - 1.
    p.Yaz(10, 5, QString(86, u'-'));
    const char* items[][5] = {{"VD-100", "Vida M6 x 20 galvaniz", "1.200,00", "2,50", "3.000,00"},
                              {"SM-200", "Somun M6", "1.200,00", "1,10", "1.320,00"},
                              {"PL-300", "Pul 6 mm", "2.400,00", "0,35", "840,00"},
                              {"CV-400", "Civata M8 x 40 paslanmaz çelik", "300,00", "6,75", "2.025,00"}};
    int row = 11;
    for (const auto& it : items) {
        // The item number comes from the row: row 11 gives 1, padded to four characters.
        p.Yaz(row, 5, QStringLiteral("%1").arg(row - 10, 4));
        p.Yaz(row, 10, QString::fromUtf8(it[0]));
        p.Yaz(row, 23, QString::fromUtf8(it[1]));
        // Padding on the left lines the figures up at their right edge. Quantities fill columns 51
        // to 60, prices 63 to 76 and totals 77 to 90.
        p.Yaz(row, 51, QString::fromUtf8(it[2]).rightJustified(10));
        p.Yaz(row, 63, QString::fromUtf8(it[3]).rightJustified(14));
        p.Yaz(row, 77, QString::fromUtf8(it[4]).rightJustified(14));
        ++row;
    }
    // The sums are typed text, not calculated. The four items add up to 3000 + 1320 + 840 + 2025 =
    // 7185, 20 % of that is 1437, and together they make 8622. Changing an item means changing
    // these lines and the amount in words.
    p.Yaz(56, 60, QStringLiteral("Ara Toplam  :       7.185,00"));
    p.Yaz(57, 60, QStringLiteral("KDV % 20    :       1.437,00"));
    p.Yaz(58, 60, QStringLiteral("Genel Toplam:       8.622,00"));
    p.Yaz(60, 5, QStringLiteral("Yalnız: SEKİZBİNALTIYÜZYİRMİİKİ TL"));
    QStringList lines;
    p.SatirlariAl(lines, false);
    return lines;
}

} // namespace

// Opens the three dialogs one after another. The host answers each without waiting for a user, so
// every call returns before the next dialog is opened.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    ShotHost host(folder);
    setDialogHost(&host);
    printsorSor();
    ekryazGoster(invoicePage());
    MemDataSet adr;
    for (const char* f : {"FIRMA", "ADRES", "SEMT", "SEHIR", "VDAIRE", "VNUMARA"}) adr.addField(QLatin1String(f), u'V', 60);
    adr.Open();
    // Puts the set into edit state before the field values are written below; no row is appended
    // first.
    adr.Edit();
    const QVariantList v{QStringLiteral("ÖZGÜR İNŞAAT TİC. LTD. ŞTİ."), QStringLiteral("Çamlıca Mah. Güneş Sok. No:12\nKat 3"),
                         QStringLiteral("Üsküdar"), QStringLiteral("İSTANBUL"), QStringLiteral("Üsküdar"), QStringLiteral("7350012345")};
    // Values are matched to fields by position, so the list must keep the order of the names
    // above: index 4 is VDAIRE and index 5 is VNUMARA.
    for (int i = 0; i < v.size(); ++i) adr.field(i).setValue(v[i]);
    fbasadrsorAc(adr);
    // Clears the global pointer while the local host still exists, so it is not left pointing at a
    // destroyed object.
    setDialogHost(nullptr);
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("reporting", shotPage);

} // namespace
