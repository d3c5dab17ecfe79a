#include "fieldteams/arizakodanaliz.h"
#include "fieldteams/arz_cevapsure.h"
#include "fieldteams/servisanaliz.h"
#include "framework/u4menu.h"

namespace vx {

void declareServisAnalizForms()
{
    registerFormClass(QStringLiteral("TfArz_CevapSure"), [] {
        auto* f = new TfArz_CevapSure;
        f->MasterShow();
        return f;
    });
    registerFormClass(QStringLiteral("TfArizaKodAnaliz"), [] {
        auto* f = new TfArizaKodAnaliz;
        f->MasterShow();
        return f;
    });
}

} // namespace vx
