/*
 * Shows the TEKNIKT_AKS rows of one system as a card. The opener passes the account and system
 * number twice: as parameters of the fixed condition, which picks the rows, and as Kodu and SisNo,
 * which dSetNewRecord writes into a new row so that it meets the same condition. The constructor
 * hands the member dataset to the base form as its live master, and MasterShow gives it a
 * connection and fields before the base show runs.
 */
#include "service/teknikt_aks.h"

#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "framework/openform.h"
#include "service/teknikt.h"

namespace vx {

const FormDeclaration& Tfteknikt_aks::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfteknikt_aks"),
                                   .table = QStringLiteral("TEKNIKT_AKS"),
                                   .module = QStringLiteral("M_SRV_SISTEM"),
                                   .screen = QStringLiteral("0191"),
                                   .caption = QStringLiteral("Havuz Aksesuarları")};
    return d;
}

Tfteknikt_aks::Tfteknikt_aks(QWidget* parent) : TForm1(parent), teknikt_aks(nullptr, QStringLiteral("TEKNIKT_AKS"))
{
    takeDeclaration(declaration());
    useLiveMaster(teknikt_aks);
}

void Tfteknikt_aks::MasterShow()
{
    // The connection comes first because the field building below dereferences it. The form's own
    // one wins over the shared one.
    teknikt_aks.Connection = Baglanti ? Baglanti : &dbDeri().connection();
    // Fields are built only while there are none, so showing the card again does not build them
    // twice.
    if (teknikt_aks.fieldCount() == 0) u4AlanlariYapBag(teknikt_aks.TableName, teknikt_aks, *teknikt_aks.Connection);
    if (Field* f = teknikt_aks.FindField(QStringLiteral("REFNO"))) f->DisplayFormat = QStringLiteral("0");
    TForm1::MasterShow();
    setWindowTitle(declaration().caption);
}

// The reference is a counter's whole number.
void Tfteknikt_aks::qryAfterOpen()
{
    TForm1::qryAfterOpen();
    if (Field* f = qry ? qry->FindField(QStringLiteral("REFNO")) : nullptr) f->DisplayFormat = QStringLiteral("0");
}

void Tfteknikt_aks::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    teknikt_aks.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("AKSESUARREFNO"), QStringLiteral("TEKNIKT_AKS"), QStringLiteral("REFNO")));
    teknikt_aks.FieldByName(QStringLiteral("KODU")).setValue(Kodu);
    teknikt_aks.FieldByName(QStringLiteral("SISNO")).setValue(SisNo);
}

Tfteknikt_aks* teknikt_aksAc(const QString& Kodu, const QString& SisNo)
{
    const FormOptions bir{.filtre = QStringLiteral("KODU=:KODU AND SISNO=:SISNO"),
                          .parametreler = {{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), SisNo}}};
    return openForm<Tfteknikt_aks>(bir, [&](Tfteknikt_aks& f) {
        f.Kodu = Kodu;
        f.SisNo = SisNo;
    });
}

} // namespace vx
