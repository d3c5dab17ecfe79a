#pragma once
#include <QString>

#include <vector>

namespace vx {

// How a kind sets a document's stock direction GC.
enum class GcKurali {
    Giris,   // always "G"
    Cikis,   // always "C"
    GcOld,   // "G" when the header's GCOLD is "G", else "C"
    Degismez // the document keeps the GC it has
};

// One stock-document kind. The form's columns (menu, screen, module, layout, print key)
// are empty for the kinds that other subsystems create.
struct StokFisTipi {
    QString kod;       // two characters: STKFISTIP.FISNO
    QString fisTuru;   // STKFIS.FISTURU / STOKHAR.FISTURU text: STKFISTIP.FISKOD
    QString menuKodu;  // menu code that opens the stock-document form on this kind
    QString ekranKodu; // screen design of the form
    QString modulKodu; // rights module
    QString satirListe; // line-grid layout
    QString baskiKodu; // print key
    GcKurali gc;
};

// Every stock kind (codes 01 to 15), in code order; the one table the forms, counts,
// production and reports read kinds from.
const std::vector<StokFisTipi>& stokFisTipleri();
// The kind with this code or FISTURU text; nullptr when there is none.
const StokFisTipi* stokFisTipiKod(const QString& kod);
const StokFisTipi* stokFisTipiAdi(const QString& fisTuru);
// The kind of a FISTURU text compared as the columns compare it, ignoring case under the
// Turkish rules ("İade Alınan" is "İade alınan"); nullptr when there is none.
const StokFisTipi* stokFisTipiHarfsiz(const QString& fisTuru);
// The kind texts every caller compares with.
namespace fisturu {
QString uretimIslem();
QString alis();
QString satis();
QString icSarf();
QString sayim();
QString depoTransfer();
QString rafTransfer();
} // namespace fisturu

// The direction of a document of kind `fisTuru`: the kind's rule, `gc` (the direction it
// has) for "Sayım" and for a text that is no stock kind.
QString gCal(const QString& fisTuru, const QString& gc, const QString& gcOld);

// Trade kinds: an account is required, the document number is unique in the kind, and the
// document posts to the current account.
bool ticariFisTuru(const QString& fisTuru);

} // namespace vx
