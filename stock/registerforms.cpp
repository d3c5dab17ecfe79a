#include "stock/registerforms.h"

#include "framework/formregistry.h"
#include "stock/fiyatguncelleme.h"
#include "stock/stok.h"
#include "stock/stokarzkod.h"
#include "stock/stokbarkod.h"
#include "stock/stokagac.h"
#include "stock/stokbilgi.h"
#include "stock/sayim.h"
#include "stock/emir.h"
#include "stock/recete.h"
#include "stock/malzihtlist.h"
#include "stock/stex1s.h"
#include "stock/stokhar.h"
#include "stock/rapstokortsatsure.h"
#include "stock/sorgugenelderidurum.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"

namespace vx {

void registerStockForms()
{
    declareStok();
    declareFiyatguncelleme();
    declareForm<Tfstokbarkod>();
    declareForm<Tfstokarzkod>();
    declareStokagac();
    declareStokbilgi();
    declareStokhar();
    declareStex1s();
    declareSayim();
    declareRecete();
    declareEmir();
    declareForm({.formClass = QStringLiteral("Tfsdepodurum")}, [] {
        auto* f = new Tfsdepodurum;
        f->FormShow();
        return f;
    });
    declareForm({.formClass = QStringLiteral("Tfmalzihtlist")}, [] {
        auto* f = new Tfmalzihtlist;
        f->FormShow();
        return f;
    });
    u4FormDiziEkle(&Tfmalzihtlist::staticMetaObject);
    declareForm({.formClass = QStringLiteral("Tfrapstokortsatsure")}, [] {
        auto* f = new Tfrapstokortsatsure;
        f->FormShow();
        return f;
    });
}

} // namespace vx
