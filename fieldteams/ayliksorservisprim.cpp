/*
 * Asks for two months and optionally one person, then prints the service bonuses of both months
 * side by side in one report. The constructor builds the entry form and fills it from the
 * session's working date. On confirming, the bonus rows of each month go into a table of their own
 * and into a bar chart. The two chart pictures go into a third dataset, and all three are handed
 * to the report seam by pointer, which is why they are members of the form and not locals.
 */
#include "fieldteams/ayliksorservisprim.h"

#include "core/dmderi.h"
#include "core/raporyazdir.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/numericparameter.h"
#include "fieldteams/servisanaliz.h"
#include "fieldteams/servisprimhesap.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/plainform.h"
#include "framework/unboundedits.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QToolButton>

namespace vx {

namespace {

QString baslik(const QDate& ay)
{
    return ayAdiTr(ay.month()) + u' ' + QString::number(ay.year()) + QStringLiteral(" Servis Prim Analizi");
}

} // namespace

Tfayliksorservisprim::Tfayliksorservisprim(QWidget* parent)
    : ReportForm("fayliksorservisprim", QStringLiteral("Aylık Servis Prim Analizi"), Shape::Flush, parent)
{
    // Shown modally and kept by whoever showed it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setListColour(*this);
    setToolBar({ReportButton::tamam().runs([this] { btnTamamClick(); }).into(&btnTamam),
                ReportButton::tamamCikis().runs([this] { btnCikisClick(); }).into(&btnCikis)});
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    int row = 0;
    edtAy1 = new TaDateEdit(panel, "edtAy1");
    edtAy2 = new TaDateEdit(panel, "edtAy2");
    chkGenel = new QCheckBox(QStringLiteral("Genel"), panel);
    chkGenel->setObjectName(QStringLiteral("chkGenel"));
    edtPersonel = new TaComboEdit(panel);
    edtPersonel->setObjectName(QStringLiteral("edtPersonel"));
    edtPersonel->XlTable = QStringLiteral("PERS");
    edtPersonel->XlKey = edtPersonel->XlOrder = QStringLiteral("PKODU");
    addCaptionRow(grid, row, QStringLiteral("1. Ay"), edtAy1);
    addCaptionRow(grid, row, QStringLiteral("2. Ay"), edtAy2);
    addCaptionRow(grid, row, QString(), chkGenel);
    addCaptionRow(grid, row, QStringLiteral("Personel Kodu"), edtPersonel);
    body()->addWidget(panel, 1);
    resize(340, 200);

    // The working date and the same day a month before (its last day when that month is shorter).
    const QDate bugun = session().OturumTarihi.date();
    edtAy1->setDate(bugun);
    edtAy2->setDate(bugun.addMonths(-1));
    chkGenel->setChecked(true);
    // Called by hand because setChecked does not emit clicked, the signal connected below; without
    // it the person field would start enabled although the box is ticked.
    chkGenelClick();

    connect(chkGenel, &QCheckBox::clicked, this, guarded([this] { chkGenelClick(); }));
}

void Tfayliksorservisprim::chkGenelClick()
{
    // Disabling the field leaves its text in place, so btnTamamClick looks at the box first and
    // ignores that text while it is ticked.
    edtPersonel->setEnabled(!chkGenel->isChecked());
}

void Tfayliksorservisprim::btnTamamClick()
{
    // Past the check below, kisi is empty only when the box is ticked, so an empty code reaches
    // the calculation solely as "no single person chosen".
    const QString kisi = chkGenel->isChecked() ? QString() : edtPersonel->text().trimmed();
    if (!chkGenel->isChecked() && kisi.isEmpty()) {
        u4Uyari(QStringLiteral("Personel Kodunu Giriniz."));
        return;
    }
    const double primTutar = requiredNumericParameter(QStringLiteral("PRIMTUTAR"));
    Database& db = dbDeri().connection();
    const QDate ay1 = edtAy1->date(), ay2 = edtAy2->date();
    QList<QByteArray> resim;
    // The pairs hold pointers so that the member tables themselves are filled. The order matters:
    // the first month's picture lands in resim at 0 and the second's at 1, matching GRAFIK1 and
    // GRAFIK2 below.
    for (auto [ay, tablo] : {std::pair{ay1, &grafik1}, std::pair{ay2, &grafik2}}) {
        primGrafikTablosu(*tablo);
        QStringList etiket;
        QList<double> deger;
        for (const AylikPrim& p : aylikPrimHesapla(db, ay, kisi, primTutar)) {
            primGrafikSatiri(*tablo, p.PRIMALAN, p.TUTAR);
            etiket << p.PRIMALAN.left(3);
            deger << p.TUTAR;
        }
        tablo->First();
        resim << cubukGrafik(etiket, deger, baslik(ay));
    }
    // The fields are dropped and declared anew on each run, so a second click does not add GRAFIK1
    // and GRAFIK2 to a dataset that already has them.
    resimler.Close();
    resimler.clearFields();
    resimler.addField(QStringLiteral("GRAFIK1"), u'B');
    resimler.addField(QStringLiteral("GRAFIK2"), u'B');
    resimler.Open();
    resimler.appendRow({resim.value(0), resim.value(1)});
    resimler.First();

    RaporYazdirIstegi r;
    r.RaporAdi = windowTitle();
    r.DizaynKodu = QStringLiteral("aylikservisprim");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &grafik1},
                 {QStringLiteral("frxDBDataset2"), &grafik2},
                 {QStringLiteral("frxDBGrafik"), &resimler}};
    // These parameters share their names with the picture fields of resimler but carry the month
    // titles as text.
    r.Parametreler = {{QStringLiteral("GRAFIK1"), baslik(ay1)}, {QStringLiteral("GRAFIK2"), baslik(ay2)}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void Tfayliksorservisprim::btnCikisClick()
{
    close();
}

} // namespace vx
