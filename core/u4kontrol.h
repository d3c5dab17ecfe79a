#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace vx {
class Database;
}

namespace vx {

// Checks the document and card forms make before they save or delete. Each reads the
// system parameters and rows it needs at the call, shows its own message and returns the
// verdict; none writes anything or opens a transaction, and a database error reaches the
// caller. A warning never turns a verdict negative; only the blocking modes do.

// Risk limit of the account for a document of kind "T" quotation, "S" order, "I" waybill,
// "D" other stock document or invoice, "A" service slip: yes = go on.
bool u4RiskKontrol(const QString& Tur, const QString& Kodu, double Tutar);
// Balance of the account in local currency: credit minus debit; 0 for a blank code.
double u4CariBakiye(const QString& Kodu);
// Stock of an outgoing line in its depot and shelf, without the line HaricRefNo (> 0) the
// form is editing: yes = go on. Modes from STK_BAKIYE_KONT, STK_BAKIYE_UYAR, STK_ASGARI.
bool u4StokBakiyeKontrol(const QString& StokKod, const QString& DepoKod, const QString& RafKodu, double HaricRefNo,
                         double Miktar, double Carpan, const QString& GC, bool IslemDurdu);
// The same check for a line of document HaricFisNo: against the balance without any row of
// that document, Miktar in base units (the caller sums the document's lines of the item,
// depot and shelf up to and including the line). HaricSutun names the movements' column
// that holds the document (a waybill's lines: "IFISNO").
bool u4StokBakiyeKontrolFis(const QString& StokKod, const QString& DepoKod, const QString& RafKodu, double HaricFisNo,
                            double Miktar, const QString& GC, bool IslemDurdu, const char* HaricSutun = "FISNO");
// The same check for a voucher line of a work order: against the balance without the rows
// of work order HaricUrefNo (> 0), the vouchers its save replaces.
bool u4StokBakiyeKontrolUretim(const QString& StokKod, const QString& DepoKod, const QString& RafKodu,
                               double HaricUrefNo, double Miktar, double Carpan, bool IslemDurdu);
// Without a message, on that connection: yes when the blocking mode is on and Miktar (base
// units) leaves the balance without document HaricFisNo below 0.
bool stokBakiyeEksiyeDuser(Database& Connection, const QString& StokKod, const QString& DepoKod,
                           const QString& RafKodu, double HaricFisNo, double Miktar, const char* HaricSutun = "FISNO");
// The warning the check above would show without stopping (under the critical stock, or
// below 0 when the mode only warns), on that connection and without showing it; empty
// when there is none or when the blocking mode refuses instead.
QString stokBakiyeUyarisi(Database& Connection, const QString& StokKod, const QString& DepoKod, const QString& RafKodu,
                          double HaricFisNo, double Miktar, const char* HaricSutun = "FISNO");
// Floor sale price of the product against the line's price (parameter STK_DIPFIYAT_KO).
// Kur is not read.
bool u4DipFiyatKontrol(const QString& StokKod, const QString& DovKod, const QString& GC, double FiyatTL,
                       double FiyatDoviz, double Kur, const QDateTime& Tarih);
// A document already posted to a ledger voucher (parameter MUH_ENT_KONT). Kaynak is not read.
bool u4MuhFisKontrol(const QString& Kaynak, double FisNo);
// Batch number of a line (parameter STK_LOTKNT); Miktar in base units; RefNo > 0 is the
// line being edited, which does not count against itself.
bool u4LotKontrol(const QString& FisTuru, const QString& LotNo, const QString& StokKod, const QDateTime& Tarih,
                  double Miktar, double RefNo);
// Yes = the serial number is black-listed (after the warning).
bool u4KaraListeKontrol(const QString& SeriNo);
// Yes = stop: the customer's shipments are blocked and the user may not, or did not,
// override it. It may ask a question, so call it before the save's transaction opens.
bool u4SevkEngelKontrol(const QString& Kodu);
// Yes = the bank account keeps that currency; else "Banka kartı para birimi farklı".
bool u4BankaDovizKontrol(const QString& BKodu, const QString& DovKod);

// What the contact-code check reads of a contact-person lookup edit.
struct YetkiliKodEdit {
    QString XlTable;
    QString XlFilter;  // condition on KART; may name :KODU, the owning record's code
    QString Text;      // the typed code
    QString SahipKodu; // KODU of the record the edit belongs to
    std::function<void()> setFocus;
};

// Exit check of a contact-person edit: an unknown typed code offers a new contact card
// (carikart2Ac through the open-routine registry; nothing opens while no unit registered
// it). It asks questions, so call it before any transaction opens. EkranKodu is not read.
void u4YetkiliKodKontrol(const YetkiliKodEdit& Edit, const QString& EkranKodu, QWidget* Sahip);

// The same for any lookup edit with XlTable, XlFilter, text() and setFocus(), on the
// record whose KODU is SahipKodu.
template <class Edit>
void u4YetkiliKodKontrol(Edit& edit, const QString& SahipKodu, const QString& EkranKodu, QWidget* Sahip)
{
    u4YetkiliKodKontrol(YetkiliKodEdit{edit.XlTable, edit.XlFilter, edit.text(), SahipKodu, [&edit] { edit.setFocus(); }},
                        EkranKodu, Sahip);
}

} // namespace vx
