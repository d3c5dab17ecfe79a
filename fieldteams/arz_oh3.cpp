/*
 * Declares the form for the unit codes in ARZ_OK and leaves the record handling to TfBaseFormDBM.
 * The constructor hands the base the declaration and the delete guard, so both are in place before
 * MasterShow runs.
 */
#include "fieldteams/arz_oh3.h"

#include "framework/openform.h"

namespace vx {

namespace {

const QString kARZ_OK = QStringLiteral("ARZ_OK");

} // namespace

const FormDeclaration& Tfarz_oh3::declaration()
{
    // Built on the first call and shared after that, so the reference handed out stays valid.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfarz_oh3"),
                                   .table = kARZ_OK,
                                   .module = QStringLiteral("M_CIHAZBIRIM"),
                                   .screen = QStringLiteral("0243"),
                                   .caption = QStringLiteral("Cihaz Ölçüm Birim Kodları"),
                                   .returnField = QStringLiteral("BIRIMKOD"),
                                   .menuCodes = {QStringLiteral("021002")},
                                   .newRecordTables = {kARZ_OK},
                                   .newRecordRight = QStringLiteral("M_CIHAZBIRIM")};
    return d;
}

Tfarz_oh3::Tfarz_oh3(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
    deleteGuards = {{QStringLiteral("ARZ_OH"), QStringLiteral("BIRIMKOD"), QStringLiteral("Birim kod ölçümlerde kulanılmış")}};
}

void Tfarz_oh3::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    // Set after the base's MasterShow, so that the declared caption is the one that stays.
    setWindowTitle(declaration().caption);
}

Tfarz_oh3* arz_oh3Ac(bool YeniKayit, const QString& SabitFiltre, const QString& ListeGizle)
{
    return openForm<Tfarz_oh3>({.yeni = YeniKayit, .filtre = SabitFiltre, .liste = ListeGizle});
}

} // namespace vx
