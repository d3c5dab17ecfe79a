#pragma once
#include "core/fieldmap.h"
#include "core/formoptions.h"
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
// What the quotation form gives a routine that opened it by name ("Tfteklif": `tur` the kind
// "Verilen" / "Alınan", `kod` a new quotation's account, `ek` "PrjNo" the project of new
// lines and "Tarih" the date of a new quotation, the working day without it); the quotations
// module's form implements it.
class QuotationFormAccess {
public:
    virtual ~QuotationFormAccess() = default;
    virtual QuotationForm quotationForm() = 0;
};
// The quotation form of an opening; empty when none opened.
QuotationForm quotationFormOf(QWidget* opened);

// A form whose quotation list reads again once a quotation form it opened has closed (the
// project card).
class QuotationListOwner {
public:
    virtual ~QuotationListOwner() = default;
    virtual void teklif_refresh() = 0;
};

} // namespace vx
