/*
 * Shows the training plan table as a form of the base class: the declaration gives table, module,
 * screen and menu code, MasterShow prepares the fields before the base shows the form, and
 * dSetNewRecord numbers a new row. The numbering dereferences Baglanti, which MasterShow fills
 * when it is still null.
 */
#include "organiser/egitim.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "framework/openform.h"

namespace vx {

const FormDeclaration& TfEgitim::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfEgitim"),
                                   .table = QStringLiteral("EGITIM"),
                                   .module = QStringLiteral("M_EGITIMPLAN"),
                                   .screen = QStringLiteral("1110"),
                                   .caption = QStringLiteral("Eğitim Planlama"),
                                   .menuCodes = {QStringLiteral("2601")}};
    return d;
}

TfEgitim::TfEgitim(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void TfEgitim::MasterShow()
{
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    // Only a data set without fields gets them here, so a second showing does not build them
    // twice. The REFNO line below needs them to exist.
    if (dSet.fieldCount() == 0 && Baglanti) u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    if (Field* r = dSet.FindField(QStringLiteral("REFNO"))) r->DisplayFormat = QStringLiteral("0");
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
}

void TfEgitim::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // The plan's key is a running number of its own.
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAlBag(QStringLiteral("EGITIMREFNO"), QStringLiteral("EGITIM"), QStringLiteral("REFNO"), *Baglanti));
}

TfEgitim* egitimAc()
{
    return openForm<TfEgitim>({});
}

void declareEgitim()
{
    declareForm<TfEgitim>();
}

} // namespace vx
