#pragma once
#include "core/seam.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace vx {

class DataSet;

// The document dialogs of the stock documents that orders, quotations, the service slip and
// opportunities open on their own header and lines; the stock documents install them.

// The barcode line entry on a document's cached lines and header: calling form, lines,
// header, the kind code for the totals ("99" for documents outside STKFIS). Modal.
using FatbarkodgirisiAcFn = void(QWidget* Owner, DataSet& Lines, DataSet& Header, const QString& KindCode);
Seam<FatbarkodgirisiAcFn>& fatbarkodgirisiAcSeam();

// The cost and margin window on a document's lines: caption, lines, rate lookup, document
// date, the document's USD, EUR, GBP and JPY rates (0 none), expense percent (0: the items'),
// divisor percent, caller name. Modal; the lines are only read.
using StokmaliyetAcFn = void(const QString& Caption, DataSet& Lines, bool KurBul, const QDateTime& Tarih,
                             double UsdKur, double EurKur, double GbpKur, double JpyKur, double MasrafYuzde,
                             double BolenYuzde, const QString& Cagiran);
Seam<StokmaliyetAcFn>& stokmaliyetAcSeam();

} // namespace vx
