/*
 * Registers the code-table forms and fills the hooks through which other code reaches this
 * module's lists. Most forms are declared by type alone; those whose key or condition needs
 * preparing get an opener of their own. The seams are then given functions that forward to the
 * list classes, so this has to run before a form is opened by name or a seam is called.
 */
#include "admin/registerforms.h"

#include "admin/depo.h"
#include "admin/kartadres.h"
#include "admin/karttelefon.h"
#include "admin/koy.h"
#include "admin/mhhesaplist.h"
#include "admin/u4liststokagac.h"
#include "framework/u4listac.h"
#include "framework/u4listold.h"
#include "framework/yenikodkaydi.h"
#include "admin/odemesekli.h"
#include "admin/ozelkod.h"
#include "admin/sehir.h"
#include "admin/semt.h"
#include "admin/stokfiyatkod.h"
#include "admin/stokkoli.h"
#include "admin/stoklot.h"
#include "admin/stokraf.h"
#include "admin/yokodm.h"
#include "core/dmderi.h"


namespace vx {

namespace {

// The family of a condition FALAN='<family>': from its 8th character to the next "'".
QString familyOf(const QString& condition)
{
    // FALAN='STOK' loses its first 7 characters, leaving STOK', and the quote at index 4 cuts that
    // to STOK. Spaces around "=" would shift the cut.
    const QString rest = condition.mid(7);
    const int q = rest.indexOf(u'\'');
    return q < 0 ? rest : rest.left(q);
}

} // namespace

void registerCodeTableForms()
{
    declareForm<Tfozelkod>([](const QString& c, const QString& k, const QString&, QWidget*) -> QWidget* {
        // The family reaches the opener only inside the condition text, and a new record needs it
        // as Falan.
        return ozelkodAc({.yeni = true, .kod = k, .ek = {{QStringLiteral("Falan"), familyOf(c)}}});
    });
    declareForm<Tfsemt>();
    declareForm<TfSehir>();
    declareForm<Tfkoy>();
    declareKartadres();
    declareDepo();
    declareForm<Tfstokfiyatkod>();
    declareForm<TfStokKoli>();
    declareForm<TfStokRaf>();
    declareForm<TfStokLot>();
    declareForm<Tfodemesekli>();
    declareForm<Tfkarttelefon>();
    newCodeRecordSeam() = YeniKodKaydiAcKayit;
    hesapPlaniListeSeam() = [](const QString& mode, Database& db, QString& result) {
        return TfmhHesapList::listele(mode, db, result);
    };
    stokAgacListeSeam() = [](Database& db, QString& result) { return Tfu4liststokagac::listele(db, result); };
    klasikListeSeam() = [](const ListeAcIstegi& istek, Database& db, QString& result) {
        return Tfu4listold::listele(istek, db, result);
    };
    // Here the family comes directly, and no new record is asked for.
    ozelkodAcSeam() = [](const QString& falan) { ozelkodAc({.ek = {{QStringLiteral("Falan"), falan}}}); };
}

} // namespace vx
