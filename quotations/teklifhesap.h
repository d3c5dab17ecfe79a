#pragma once
#include <QString>

#include <optional>

namespace vx {

class Database;
class DataSet;
class Field;

// The parameters the quotation's totals read, once per form.
struct TeklifHesapAyari {
    int kdv = 0;                // KDV: the default VAT rate
    bool iskKumulatif = false;  // ISKKUMULATIF "E": header rates 2 to 5 each on the gross total
    QString topSipIskFld;       // TOPSIPISKFLD: header field of the dealer volume discount
    double topluSip = 0;        // TOPLUSIP: that discount's rate
    QString kartIskFld;         // KARTISKFLD: header field of a dealer's card discount
    QString dtsIskFld;          // DTSISKFLD: header field of the DTS discount
    double dtsOdeme = 0;        // DTSODEME: its rate
    QString vadeIskFld;         // VADEISKFLD: header field of the due-term discount
    // Reads them from PARL.
    static TeklifHesapAyari oku();
};

// A sales document line's net values (INDIRIM, INDIRIMD, NETFIYAT, NETFIYATD, NETTUTAR,
// NETTUTARD) from its amounts, its three cascaded discounts and the header's TOPTUTAR,
// ISKTUTAR and SATISKTUT as last computed; the line is put in edit, not posted.
void belgeSatirNetHesapla(const DataSet& baslik, DataSet& satir);

// The fields the line net values read and write, found once for all lines of a save; valid
// while the two sets keep their fields.
struct BelgeSatirNetAlanlari {
    BelgeSatirNetAlanlari(const DataSet& baslik, DataSet& satir);
    const DataSet& baslik;
    DataSet& satir;
    const Field &toptutar, &isktutar, &satisktut;
    const Field &tutartl, &tutar, &miktar;
    const Field* iskonto[3];
    Field &indirim, &indirimd, &netfiyat, &netfiyatd, &nettutar, &nettutard;
};
// The same for the line current in `alanlar.satir`.
void belgeSatirNetHesapla(const BelgeSatirNetAlanlari& alanlar);

// The withholding split of the main-rate VAT V1 into the header's TEVKDVPAY, TEVKDVPAYDA,
// TEVKDVTUTAR and TAHKDVTUTAR from TAHKDVPAY/TAHKDVPAYDA (all 0 without a denominator).
// Answers the collected part.
double belgeKdvTevkifatYaz(DataSet& baslik, double V1);

// The totals engine of a quotation: a header (TEKLIF) and its lines (TEKHAR), both
// datasets with the tables' fields, no widgets. Every rounding is u4Yuvarla to the money
// decimals. The form, the save and the conversions all call this one unit.
class TeklifHesap {
public:
    TeklifHesap(DataSet& teklif, DataSet& tekhar, Database& db, TeklifHesapAyari ayar);

    // The current line's TUTAR and TUTARTL, the line posted. A quantity times price above
    // the cap is refused silently.
    void SatirHesapla();
    // The same on the line being edited, without its post (the line's own before-post).
    void SatirTutarHesapla();
    // The header's totals from its lines ("İkiden fazla KDV uygulanamaz" on a third rate).
    void TeklifToplamHesapla();
    // The current line's net values from the header as last computed (the save's).
    void SatirNetHesapla();
    // GENTOPC from GENTOP by the document currency and its rate.
    void DovKodDegisti();
    // Every line's amount again, then the totals (a rate changed).
    void KurDegisti();
    // The account's defaults: preparer, card and DTS discounts, the totals; an empty line
    // when there is none.
    void KoduDegisti();
    // The due-term discount of VISKONTO into its field, then the totals.
    void VadeIskontoDegisti();
    // FIYATTL of the current line: the price in the local currency, not rounded.
    double FiyatTL() const;

    // The customer band the last totals found (KARTISKFLD set, a non-dealer account);
    // nothing when no band applies or it was cleared.
    std::optional<double> musteriBandi;

private:
    double rnd(double x) const;
    double yereCevir(const QString& dovkod, double tutar) const;
    void baslikDuzenle();
    void setBaslik(const QString& alan, const QVariant& v);
    QString kartTuru(QString* biskonto = nullptr, double* ekIskonto = nullptr, QString* dts = nullptr,
                     QString* temsilci = nullptr) const;

    DataSet& m_teklif;
    DataSet& m_tekhar;
    Database& m_db;
    TeklifHesapAyari m_ayar;
};

} // namespace vx
