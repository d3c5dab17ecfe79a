// Saves pictures of the withholding and the sub-total dialogs:
// stockdocs_shots stockdocs <folder>; run under Xvfb.
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "stockdocs/kdvtevkifat.h"
#include "stockdocs/teklifTutar2.h"
#include "testing/shotpages.h"

#include <QLineEdit>
#include <QPixmap>
#include <QTest>

namespace {

using namespace vx;

// Drives two dialogs as a user would and saves a picture of each. The first works on one posted
// in-memory record, the second on a bare amount. Both get real key events and time to handle them
// before the grab, so the pictures show what the dialogs make of the keys. The registration at the
// end offers the page as "stockdocs".
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    session().TutarOndalik = 2;

    DataSet h;
    for (const char* ad : {"TAHKDVPAY", "TAHKDVPAYDA", "TEVKDVPAY", "TEVKDVPAYDA", "FKDV"}) h.addField(QLatin1String(ad), u'I');
    for (const char* ad : {"TAHKDVTUTAR", "TEVKDVTUTAR", "KDVTOP_1"}) h.addField(QLatin1String(ad), u'F');
    h.Open();
    h.Append();
    h.FieldByName("FKDV").setValue(18);
    h.FieldByName("KDVTOP_1").setValue(12345.6);
    h.Post();

    Tfkdvtevkifat t(h);
    t.show();
    // Emptied first, so that the typed digits do not join a text the dialog has already put there.
    t.edtTahPay->setText(QString());
    QTest::keyClicks(t.edtTahPay, "3");
    t.edtTahPayda->setText(QString());
    QTest::keyClicks(t.edtTahPayda, "10");
    QTest::qWait(300);
    t.grab().save(folder + QStringLiteral("/kdvtevkifat.png"));

    TfTeklifTutar2 a(1234.56);
    a.show();
    QTest::keyClicks(a.edtTutar, "1200,00");
    QTest::qWait(300);
    a.grab().save(folder + QStringLiteral("/teklifTutar2.png"));
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("stockdocs", shotPage);

} // namespace
