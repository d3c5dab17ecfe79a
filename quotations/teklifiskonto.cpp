/*
 * Lets the user give one discount rate per section of a quotation's lines and hands the rates to a
 * callback. The sections are gathered from the lines into a dataset of the dialog's own, shown in
 * an editable grid. The quotation's lines are only read here; writing the rates and saving is the
 * callback's work. The dialog closes as accepted only when the callback reports success.
 */
#include "quotations/teklifiskonto.h"

#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "stockdocs/belgeortak.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace vx {

TfTeklif_iskonto* fTeklif_iskonto = nullptr;

TfTeklif_iskonto::TfTeklif_iskonto(DataSet& tekhar, KisimIskontoUygulayici uygula, QWidget* parent)
    : QDialog(parent), m_tekhar(tekhar), m_uygula(std::move(uygula))
{
    setObjectName(QStringLiteral("fTeklif_iskonto"));
    setWindowTitle(QStringLiteral("Teklif Detay Kısım Bazlı İskonto"));
    setListColour(*this);
    resize(420, 320);
    auto* arac = new QToolBar(this);
    btnUygula = new QPushButton(QStringLiteral("Uygula"), arac);
    btnUygula->setObjectName(QStringLiteral("btnUygula"));
    btnCikis = new QPushButton(QStringLiteral("Çıkış"), arac);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));
    arac->addWidget(btnUygula);
    arac->addWidget(btnCikis);

    // The order of the two fields matters: FormShow fills the rows and oranlar reads them by
    // position.
    kisimlar.addField(QStringLiteral("TEKGRUP"), u'V', 20).DisplayLabel = QStringLiteral("Kısım");
    Field& oran = kisimlar.addField(QStringLiteral("ISKYUZDE"), u'F');
    oran.DisplayLabel = QStringLiteral("İskonto Oranı");
    kisimlar.FieldByName(QStringLiteral("TEKGRUP")).ReadOnly = true;
    // Rows are neither added nor deleted here.
    kisimlar.BeforeInsert = [](DataSet&) { Abort(); };
    kisimlar.BeforeDelete = [](DataSet&) { Abort(); };
    kisimlar.Open();

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSet(&kisimlar);
    cxGrid1->setEditable(true);
    if (const int c = cxGrid1->columnOf(QStringLiteral("TEKGRUP")); c >= 0)
        cxGrid1->view()->setItemDelegateForColumn(c, new SaltOkunurSutun(cxGrid1));

    auto* ana = new QVBoxLayout(this);
    ana->setMenuBar(arac);
    ana->addWidget(cxGrid1);
    connect(btnUygula, &QPushButton::clicked, this, guarded(this, &TfTeklif_iskonto::btnUygulaClick));
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void TfTeklif_iskonto::FormShow()
{
    // Holds back the dataset's events while it is refilled, among them the handlers that abort an
    // insert or a delete.
    auto sessiz = kisimlar.suspendEvents();
    kisimlar.clearRows();
    QStringList gorulen;
    const Field& grup = m_tekhar.FieldByName(QStringLiteral("TEKGRUP"));
    for (int r = 0; r < m_tekhar.RecordCount(); ++r) {
        const QString k = m_tekhar.rowValue(r, grup).toString();
        // Lines in A, B, A and one without a section give the rows A, B and an empty one. A second
        // call starts again with all rates at 0.
        if (gorulen.contains(k)) continue;
        gorulen << k;
        kisimlar.appendRow(DataSet::Row{k, 0.0});
    }
    kisimlar.First();
}

KisimOranlari TfTeklif_iskonto::oranlar()
{
    // A row still in edit is posted first, so the rate just typed is in the answer. Sections left
    // at 0 are in it too.
    if (kisimlar.State() != DataSetState::Browse) kisimlar.Post();
    KisimOranlari o;
    for (int r = 0; r < kisimlar.RecordCount(); ++r)
        o.insert(kisimlar.rowValue(r, 0).toString(), kisimlar.rowValue(r, 1).toDouble());
    return o;
}

void TfTeklif_iskonto::btnUygulaClick()
{
    // The open cell editor must be committed before the rates are read, or the last typed value
    // would be missed.
    cxGrid1->commitEditor();
    const KisimOranlari o = oranlar();
    if (u4Mesaj(QStringLiteral("Iskonto uygulamasına devam edecek misiniz?"), QStringLiteral("Soru"), 1) != mrYes) return;
    // On failure the dialog stays open with the rates as typed, and no success message appears.
    if (!m_uygula || !m_uygula(o)) return;
    u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
    accept();
}

void Teklif_iskontoAc(DataSet&, DataSet& tekhar, KisimIskontoUygulayici uygula)
{
    TfTeklif_iskonto dlg(tekhar, std::move(uygula));
    belgeDiyaloguGoster(QStringLiteral("TfTeklif_iskonto"), dlg, fTeklif_iskonto);
}

} // namespace vx
