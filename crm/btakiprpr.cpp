/*
 * Lists the maintenance contracts that ended between two dates and were not followed by a new one.
 * MasterShow fills in the dates and the list layout, listeOncesi refuses a missing date, and
 * SorguAc passes both dates to btakipRprSorgusu and opens the result. The statement builder stands
 * apart from the window and needs nothing but the dates.
 */
#include "crm/btakiprpr.h"

#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/unboundedits.h"
#include "reporting/ultimdbreport.h"

#include <tuple>

namespace vx {

// For 1 January to 30 June, a contract ended on 15 March is listed unless its customer has any
// contract begun on or after 1 January. X has no KB condition, so a contract of another kind
// counts as a renewal too.
StockReportSql btakipRprSorgusu(const QDate& Tarih1, const QDate& Tarih2)
{
    // NOT EXISTS: a contract without a customer among the later ones cannot empty the list,
    // as it would under NOT IN.
    return {QStringLiteral("select B.*,(select K.FIRMA from KART K where K.KODU=B.KODU) as XFIRMA from BTAKIPM B"
                           " where B.KB=:KB and B.BITTAR>=:TARIH1 and B.BITTAR<=:TARIH2"
                           " and NOT EXISTS (select 1 from BTAKIPM X where X.KODU=B.KODU and X.BASTAR>=:TARIH1)"
                           " order by B.KODU"),
            {{QStringLiteral("KB"), QStringLiteral("B")},
             {QStringLiteral("TARIH1"), QDateTime(Tarih1, QTime(0, 0))},
             {QStringLiteral("TARIH2"), QDateTime(Tarih2, QTime(0, 0))}}};
}

Tfbtakiprpr::Tfbtakiprpr(QWidget* parent)
    : CrmRaporListesi("fbtakiprpr", QStringLiteral("Sözleşme Yenilemeyen Müşteriler "), QString(), true,
                          QStringLiteral("Çıkış"), parent)
{
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Sözleşme Bitiş Tarihi"), "aDateEdit1", "aDateEdit2");
    cxGrid1->setRowColorHook([this](const RowValues& v) -> std::optional<RowColors> {
        // The layout may lack KAPALI, so the column is looked for before its value is read.
        if (cxGrid1->columnOf(QStringLiteral("KAPALI")) < 0 || v.value(QStringLiteral("KAPALI")).toString() != u'H')
            return std::nullopt;
        return RowColors{Qt::red, Qt::white};
    });
    resize(900, 560);
}

void Tfbtakiprpr::MasterShow()
{
    const QDate gun = session().OturumTarihi.date();
    aDateEdit1->setDate(QDate(gun.year(), 1, 1));
    // A session date of 10 February 2024 gives 1 January to 29 February 2024.
    aDateEdit2->setDate(QDate(gun.year(), gun.month(), gun.daysInMonth()));
    listeHazirla(QStringLiteral("L_BTAKIPM2"));
}

void Tfbtakiprpr::listeOncesi()
{
    // One invalid date is enough to end in the exception, after the warning has been shown.
    if (aDateEdit1->date().isValid() && aDateEdit2->date().isValid()) return;
    u4Uyari(QStringLiteral("Tarih giriniz"));
    throw SilentAbort();
}

void Tfbtakiprpr::SorguAc()
{
    sonucuAc(btakipRprSorgusu(aDateEdit1->date(), aDateEdit2->date()), QStringLiteral("BTAKIPM"),
             QStringLiteral("BTAKIPMNO"));
}

void Tfbtakiprpr::tbRapor1Click()
{
    cxGridYazdir(cxGrid1, windowTitle(), QString());
}

void Tfbtakiprpr::cxGrid1DblClick()
{
    // An empty result has no current row to take the number from.
    if (sonuc.RecordCount() == 0 || cxGrid1->columnOf(QStringLiteral("BTAKIPMNO")) < 0) return;
    const double no = sonuc.FieldByName(QStringLiteral("BTAKIPMNO")).asFloat();
    openDeclaredForm(QStringLiteral("Tfbtakip"), oneRecord(QStringLiteral("BTAKIPMNO"), no, {.ek = {{QStringLiteral("Tur"), QStringLiteral("B")}}}));
}

Tfbtakiprpr* btakiprprAc()
{
    auto* f = new Tfbtakiprpr;
    f->MasterShow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
