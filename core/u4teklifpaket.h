#pragma once
#include "core/fieldmap.h"
#include "core/seam.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace vx {

class DataSet;

// Adds the component lines of every package product (STOK.STOKTIPI "P") on the quotation:
// one TEKHAR line per STOKPAKET row, under the package line (REFNOK), with the package
// line's amounts split by the component's share ORAN; nothing is rounded. A component of
// quantity 0 gets unit prices 0. Runs in the caller's transaction or its own.
void u4TeklifPaketAc(double FisNo);

// Opens a new sales quotation on the quotation form with the header of UstTeklifNo and the
// lines of the quotations TeklifNolar, in list order; the user saves it on the form.
// Package components (REFNOK not 0) are left out: the save makes them again.
// Mahaller keeps only the lines of those locations (MAHAL; an empty one takes the lines
// without a location, empty or missing), none keeps every line; with
// KonuAl each line takes its quotation's subject (TEKLIFKONU) as its location.
void u4YeniTeklifOlustur(const QStringList& TeklifNolar, const QStringList& Mahaller, QWidget* Sahip, bool KonuAl,
                         double UstTeklifNo);

// The quotation form as the shared routines fill it: its header and line tables, both
// open for editing (null when the form did not open), the form itself, and its line adder
// and totals for callers below the quotations library (the request board).
struct QuotationForm {
    DataSet* teklif = nullptr;
    DataSet* tekhar = nullptr;
    QWidget* form = nullptr;
    // Tfteklif::SatirEkleTeklif: the header's FISTURU, EVRAKNO, TARIH, KODU, ADRESKOD,
    // GORUSNO and the line's STOKKOD, ACIKLAMA, BIRIM, MIKTAR, FIYAT.
    std::function<bool(const ConvertedLine&)> SatirEkleTeklif{};
    std::function<void()> faturaHesapla{}; // Tfteklif::faturaHesapla
};
// The quotation form's open routine: query dialog first, new record, fixed condition,
// project number of new lines, list option ("1" hides the list), account code, date,
// owner, kind ("Verilen" / "Alınan").
using TeklifAcFn = QuotationForm(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, double PrjNo,
                                 const QString& ListeSecenek, const QString& Kodu, const QDateTime& Tarih,
                                 QWidget* Sahip, const QString& FisTuru);
// Installed by the quotations module; while none is, no form opens.
Seam<TeklifAcFn>& teklifAcSeam();

// The project card's quotation list read again once a quotation form it opened has closed
// (Tftekproje.teklif_refresh), given the card; empty until the project card fills it.
using TekprojeTeklifRefreshFn = void(QWidget* ProjeKarti);
Seam<TekprojeTeklifRefreshFn>& tekproje_teklif_refreshSeam();

} // namespace vx
