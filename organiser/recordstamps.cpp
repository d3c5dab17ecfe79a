/*
 * Puts the user and the time on a record about to be saved; any state other than Insert counts as
 * a change, so call it before posting.
 */
#include "organiser/recordstamps.h"

#include "core/dataset/dataset.h"
#include "core/session.h"

#include <QDateTime>

namespace vx {

void stampRecord(DataSet& record)
{
    const bool inserting = record.State() == DataSetState::Insert;
    record.FieldByName(inserting ? QStringLiteral("RECINSUSER") : QStringLiteral("RECUPDUSER")).setValue(session().KullaniciKodu);
    record.FieldByName(inserting ? QStringLiteral("RECINSTAR") : QStringLiteral("RECUPDTAR")).setValue(QDateTime::currentDateTime());
}

} // namespace vx
