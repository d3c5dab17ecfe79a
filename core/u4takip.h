#pragma once
#include <QString>

namespace vx {

// Follow-up columns kept right after a document changes, the tracking reference and the
// names of cheque states. The updates run inside the caller's transaction (outside one
// they raise) and never commit.

// Delivered quantities and closing states of the order lines (SIPH) and orders (SIPM)
// the document serves. Alan is "FISNO" for a stock document or "IFISNO" for a waybill;
// Haric leaves the document out (before it is deleted).
void u4SiparisTeslimGuncelle(const QString& Alan, bool Haric, double FisNo);
// Met quantities and closing states of the requests (TALEP) the document serves.
void u4TalepKarsilamaGuncelle(const QString& Alan, bool Haric, double FisNo);
// Contract dates and state of the account's installed systems from their open contracts.
void u4SistemSozlesmeGuncelle(const QString& Kodu);

// Account code + "_" + the server's date and time as YYMMDDHHNNSS.
void u4TakipRefNo(const QString& Kodu, QString& RefNo);
QString u4TakipRefNo(const QString& Kodu);

// Name of a cheque or note movement state; empty for a code without one.
void u4CekDurumAdi(const QString& Kod, QString& Ad);
QString u4CekDurumAdi(const QString& Kod);

// A sub-select giving Alan of the latest CEKH movement of the cheque of the row Takma.EREFNO.
// Alan and Takma must be plain names; anything else raises.
void u4CekSonHareketSql(const QString& Alan, const QString& Takma, QString& Sql);
QString u4CekSonHareketSql(const QString& Alan, const QString& Takma);

} // namespace vx
