/*
 * Checks and saves working periods on top of the base form. Before a post, the base step runs
 * first, then date order, the single active period and overlap with other periods are tested in
 * turn; a failed test warns and aborts, so the record isn't posted. After a post or a delete the
 * active period is read again, because either may have changed it.
 */
#include "admin/donem.h"

#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/formopen.h"

namespace vx {

void Tfdonem::MasterShow()
{
    DosyaAdi = QStringLiteral("DONEM");
    EkranKodu = QStringLiteral("0920");
    TfBaseFormDBM::MasterShow();
}

void Tfdonem::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    const QDateTime bas = dSet.FieldByName("DBASTAR").asDateTime();
    const QDateTime bit = dSet.FieldByName("DBITTAR").asDateTime();
    const QString kod = dSet.FieldByName("DONEMKOD").asString();
    Database& db = dbDeri().connection();
    if (bit.isValid() && bas.isValid() && bit < bas) {
        u4Uyari(QStringLiteral("Dönem bitiş tarihi, başlangıç tarihinden büyük olmalı"));
        Abort();
    }
    // The record's own code is left out of the count, so saving the active period again isn't
    // refused.
    if (dSet.FieldByName("AKTIF").asString() == QLatin1String("E")
        && db.scalar(QStringLiteral("select count(*) as CNT from DONEM where AKTIF='E' and DONEMKOD<>:DONEMKOD"),
                     {{"DONEMKOD", kod}})
                   .toInt()
               > 0) {
        u4Uyari(QStringLiteral("Aktif çalışma dönemi var"));
        Abort();
    }
    // Bounds are inclusive: a stored period of 1-31 January collides with a new one starting on 31
    // January.
    const int cakisan =
        db.scalar(QStringLiteral("select count(*) as CNT from DONEM where (((DBASTAR<=:DBASTAR and DBITTAR>=:DBASTAR) or "
                                 "(DBASTAR<=:DBITTAR and DBITTAR>=:DBITTAR)) or ((DBASTAR>=:DBASTAR and "
                                 "DBASTAR<=:DBITTAR) or (DBITTAR>=:DBASTAR and DBITTAR<=:DBITTAR))) AND "
                                 "(DONEMKOD<>:DONEMKOD)"),
                  {{"DBASTAR", bas}, {"DBITTAR", bit}, {"DONEMKOD", kod}})
            .toInt();
    if (cakisan > 0) {
        u4Uyari(QStringLiteral("Çalışma dönemleri çakışıyor"));
        Abort();
    }
}

void Tfdonem::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
    u4AktifDonemOku();
}

void Tfdonem::dSetAfterDelete()
{
    TfBaseFormDBM::dSetAfterDelete();
    u4AktifDonemOku();
}

Tfdonem* donem1Ac()
{
    auto* f = openMdiForm<Tfdonem>(nullptr);
    f->MasterShow();
    return f;
}

} // namespace vx
