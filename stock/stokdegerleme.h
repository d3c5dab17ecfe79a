#pragma once
#include "core/db/database.h"
#include "stock/fifovaluator.h"

#include <QString>

#include <functional>
#include <vector>

class QComboBox;

namespace vx {

class CurrencyConverter;
class QueryPanel;
class TaComboEdit;

// The card and line filters of the stock valuation reports; a blank text is no filter.
// Ranges bound each end when it is filled.
struct StokSuzgeci {
    QString stokKod1, stokKod2;
    QString ozelKod1[2], ozelKod2[2], ozelKod3[2], ozelKod4[2]; // A.OK1 .. A.OK4 from / to
    QString hOzelKod1, hOzelKod2;                                // B.OZELKOD from / to
    QString grup, kartTipi, tedarikci;                          // A.SGRUP1, A.STOKTIPI, A.SATICIKOD
    QString depo, raf;                                          // B.DEPOKOD, B.RAFKODU
    // Ranges as "between": set when either end is filled, an empty to-end as
    // "ZZZZZZZZZZZZZZZ"; the group is then the range grup .. grup2.
    bool arasinda = false;
    QString grup2;
};

// The filter rows the valuation reports share on their query panel, in their order: stock
// code, special codes 1 to 4, movement special code, group, card type, supplier, depot, shelf.
struct StokSuzgecAlanlari {
    TaComboEdit *stokKod1 = nullptr, *stokKod2 = nullptr, *ok[4][2] = {}, *hOzel1 = nullptr, *hOzel2 = nullptr;
    TaComboEdit *grup1 = nullptr, *grup2 = nullptr, *tedarikci = nullptr, *depo = nullptr, *raf = nullptr;
    QComboBox* kartTipi = nullptr;
    // `grupAraligi`: the group as a from / to range, else one code.
    void kur(QueryPanel* panel, bool grupAraligi);
    StokSuzgeci oku(bool arasinda) const;
};

// " AND …" conditions on the card (alias A), their values added to `params`.
QString stokKartKosullari(const StokSuzgeci& s, Params& params);
// The conditions on a movement line (alias B) other than its depot and shelf: the movement
// special code and, without a depot, only lines that are no transfer (DEPOKODK empty).
// Empty when there is none.
QString stokSatirKosulu(const StokSuzgeci& s, Params& params);
// " AND …" on the line's depot and shelf, when given.
QString stokDepoRafKosulu(const StokSuzgeci& s, Params& params);

// A stock card as the valuation reports show it.
struct StokKarti {
    QString stokKod, cinsi, birim, sgrup1, saticiKod, girPcns, satPcns;
    double girFiyat = 0, satFiyat = 0, krtStok = 0, kdv = 0;
};

// A movement line of the pass: what the FIFO layers take, whether it matches every line
// filter (else it only feeds the layers), its TUTAR and KDV, its base units (MIKTAR ×
// BCARPAN, 0 without either) and its value (NETTUTARD when above 0, else TUTAR).
struct StokTaramaSatiri {
    FifoHareket h;
    bool eslesti = false;
    double tutar = 0, kdv = 0, adet = 0, deger = 0;
};

// One pass over the movements of the cards the filter selects, at its depot and shelf, in
// (STOKKOD, TARIH, REFNO) order: `satir` for each line, `kartSonu` once a card's lines are all
// in, with its FIFO valuator in the currency. `ekKosul` (alias B, values in `ekParams`) is
// added to the line filters. The cards come back in the list's order (CINSI or STOKKOD).
// Without `kartSonu` no FIFO layers are kept and a line is read without what only they take
// (h.refno, h.fisNo, h.miktar, h.bcarpan, h.netFiyatD, h.netTutarD, tutar), and without its
// kind (h.fisTuru) and KDV unless `turVeKdv`. `yalniz` (alias B, values in `ekParams`) leaves
// out every other line, the layers' too.
std::vector<StokKarti> stokKartlariniTara(Database& db, const StokSuzgeci& s, const QString& ekKosul,
                                          const Params& ekParams, bool adSirali, CurrencyConverter& kur,
                                          const QString& doviz,
                                          const std::function<void(size_t, const StokKarti&, const StokTaramaSatiri&)>& satir,
                                          const std::function<void(size_t, const FifoValuator&)>& kartSonu,
                                          bool turVeKdv = true, const QString& yalniz = QString());

// The lines of the cards the filter selects that match every line filter and `ekKosul`,
// summed per card, direction and currency as written (G/Ç and DOVKOD; spellings that differ
// only in case may come as several sums): base units and value as the pass computes them.
struct StokSatirToplami {
    QString gc, dovKod;
    double adet = 0, deger = 0;
};
std::vector<StokKarti> stokSatirlariniTopla(Database& db, const StokSuzgeci& s, const QString& ekKosul, const Params& ekParams,
                                            bool adSirali,
                                            const std::function<void(size_t, const StokKarti&, const StokSatirToplami&)>& grup);

} // namespace vx
