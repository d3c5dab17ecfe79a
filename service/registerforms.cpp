/*
 * Announces the technical service forms and fills the seams through which other code reaches their
 * routines. registerServiceForms calls declareServiceForms itself, so one call to it covers both
 * sets.
 */
#include "service/registerforms.h"

#include "core/sistembakim.h"
#include "framework/openform.h"
#include "service/arz_b.h"
#include "service/arz_irsyap3.h"
#include "service/arz_omurkod.h"
#include "service/arz_omurlu_sor.h"
#include "service/arz_omurlu.h"
#include "service/arzguncelle.h"
#include "service/btakip.h"
#include "service/carikartser.h"
#include "service/numaratorgir.h"
#include "service/omurluhesap.h"
#include "service/serviceseams.h"
#include "service/servisprimkodlari.h"
#include "service/teknikt.h"
#include "service/arz_oh.h"
#include "service/arz_t.h"
#include "service/teknikaktar.h"
#include "service/kodaktar.h"
#include "service/arz_onerilen.h"

namespace vx {

void registerServiceForms()
{
    declareTeknikt();
    declareArzB();
    declareCarikartser();
    declareServiceForms();
    // The seam gets the variant on the firm connection; arz_omurluHesaplaBag is the one that takes
    // a database and can join a caller's transaction.
    arz_omurluHesaplaSeam() = arz_omurluHesapla;
    installArzGuncelle();
    // The lambda gives the routine the seam's exact signature: three strings in, nothing returned.
    arz_omurluAcSeam() = [](const QString& Kodu, const QString& SisNo, const QString& Model) {
        arz_omurluAc(Kodu, SisNo, Model);
    };
    declareTeknikaktar();
    declareKodaktar();
    declareArzOnerilen();
}

void declareServiceForms()
{
    declareForm<Tfnumaratorgir>();
    declareForm<Tfarz_omurkod>();
    declareBtakip();
    declareServisprimkodlari();
    declareArzIrsyap3();
    declareArzT();
    declareArzOh();
    declareArzOmurluSor();
}

} // namespace vx
