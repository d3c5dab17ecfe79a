/*
 * Keeps the document log on top of OfficeRegisterForm, which supplies the preparation, binding,
 * checks, stamp and audit used here. MasterShow prepares the register before the base shows the
 * form and binds it afterwards. New records get a running number and the current time, posting
 * validates before it stamps, and deleting leaves an audit entry.
 */
#include "organiser/evrakt.h"

#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "framework/openform.h"

#include <QMdiSubWindow>

namespace vx {

const FormDeclaration& Tfevrakt::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfevrakt"),
                                   .table = QStringLiteral("EVRAKT"),
                                   .module = QStringLiteral("M_EVRAK_TAKIBI"),
                                   .screen = QStringLiteral("0958"),
                                   .caption = QStringLiteral("Evrak Takibi"),
                                   .menuCodes = {QStringLiteral("2510")}};
    return d;
}

Tfevrakt::Tfevrakt(QWidget* parent) : OfficeRegisterForm(parent, QStringLiteral("0959"))
{
    takeDeclaration(declaration());
}

void Tfevrakt::MasterShow()
{
    prepareRegister();
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    // An MDI window is placed by its frame.
    QWidget* w = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    w->setGeometry(190, 30, 600, 460);
    bindRegister();
}

void Tfevrakt::dSetNewRecord()
{
    OfficeRegisterForm::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAlBag(QStringLiteral("EVRAKTREFNO"), QStringLiteral("EVRAKT"), QStringLiteral("REFNO"), *Baglanti));
    // 30 December 1899 is day zero of the OLE and Delphi date count, so the value carries a time
    // of day only: 18:00 is 0.75.
    dSet.FieldByName(QStringLiteral("SAAT")).setValue(QDateTime(QDate(1899, 12, 30), QTime::currentTime()));
}

void Tfevrakt::dSetBeforePost()
{
    OfficeRegisterForm::dSetBeforePost();
    u4BosAlanKontrol(dSet);
    checkCompletedNumber();
    // Stamped last, so that a record refused by a check above is not marked.
    stampRecord();
}

void Tfevrakt::dSetBeforeDelete()
{
    OfficeRegisterForm::dSetBeforeDelete();
    // The text is put together before the deletion, while the record's fields can still be read.
    auditDelete(QStringLiteral("Kodu: ") + text("KODU") + QStringLiteral(",Tarih: ")
                + dateText(dSet.FieldByName(QStringLiteral("TARIH"))) + QStringLiteral(",Konu: ") + text("KONU")
                + QStringLiteral(",EvrakNo: ") + text("EVRAKNO"));
}

Tfevrakt* evraktAc()
{
    return openForm<Tfevrakt>({});
}

void declareEvrakt()
{
    declareForm<Tfevrakt>();
}

} // namespace vx
