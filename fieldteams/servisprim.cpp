/*
 * Entry form for the rows of SERPRIM, resting on the general database form. One static declaration
 * supplies table, rights, menu code and caption; the constructor hands it to the base, and showing
 * the form and starting a record add only what is particular to this table.
 */
#include "fieldteams/servisprim.h"

#include "core/session.h"
#include "core/u4numara.h"
#include "framework/openform.h"

namespace vx {

const FormDeclaration& Tfservisprim::declaration()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfservisprim"),
                                   .table = QStringLiteral("SERPRIM"),
                                   .module = QStringLiteral("M_SRV_SERVISPRIM"),
                                   .screen = QStringLiteral("1365"),
                                   .caption = QStringLiteral("Servis Prim Girişleri"),
                                   .menuCodes = {QStringLiteral("0205")},
                                   .newRecordTables = {QStringLiteral("SERPRIM")},
                                   .newRecordRight = QStringLiteral("M_SRV_SERVISPRIM")};
    return d;
}

Tfservisprim::Tfservisprim(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void Tfservisprim::MasterShow()
{
    // Set before the base's MasterShow, so the list code is already in place when that runs.
    ListeKodu = QStringLiteral("L_SERVISPRIM");
    TfBaseFormDBM::MasterShow();
    if (Field* no = dSet.FindField(QStringLiteral("REFNO"))) no->DisplayFormat = QStringLiteral("0");
    setWindowTitle(declaration().caption);
}

void Tfservisprim::dSetNewRecord()
{
    // The base goes first, so the number drawn for REFNO is written last and stands.
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("SERPRIMREFNO"), QStringLiteral("SERPRIM"), QStringLiteral("REFNO")));
}

Tfservisprim* servisprimAc(const FormOptions& options)
{
    return openForm<Tfservisprim>(options);
}

} // namespace vx
