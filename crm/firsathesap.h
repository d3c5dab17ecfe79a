#pragma once
#include <QString>

namespace vx {

class DataSet;

// The totals engine of a sales opportunity: a header (FIRSAT) and its lines (FIRSATH),
// both datasets with the tables' fields, no widgets. Every rounding is u4Yuvarla to the
// money decimals.
class FirsatHesap {
public:
    // Kdv: the parameter KDV, the main rate when the header has none.
    FirsatHesap(DataSet& firsat, DataSet& firsath, int Kdv);

    // The line being edited gets TUTAR and TUTARTL, not posted. A quantity times price above
    // the cap is refused with a message; the line keeps its amounts.
    void SatirTutarHesapla();
    // The same on the current line, then posted.
    void SatirHesapla();
    // The header's totals from its lines. A third VAT rate: its line's rate becomes 0, the
    // totals stay as they were ("ikiden fazla KDV uygulanamaz", then a silent abort).
    void FirsatToplamHesapla();
    // GENTOPC from GENTOP by the document currency and its rate.
    void DovKodDegisti();
    // The current line's net values from the header as it stands; in edit, not posted.
    void SatirNetHesapla();
    // A rate changed: the lines in the matching currency (DOVKOD2 for USDDOVKUR, DOVKOD3 for
    // EURODOVKUR) get their amounts again, then the totals; the current line is kept.
    void KurDegisti(const QString& KurAlani);

private:
    double rnd(double x) const;

    DataSet& m_firsat;
    DataSet& m_firsath;
    int m_kdv;
};

} // namespace vx
