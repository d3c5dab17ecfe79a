#pragma once
#include "core/seam.h"

#include <QString>

namespace vx {

class Database;

// What the revision swap needs of the quotation form that owns the quotation; the
// quotation form implements it.
class TeklifRevizyonFormu {
public:
    virtual ~TeklifRevizyonFormu() = default;
    virtual bool acik() const = 0;         // the form is still open
    virtual bool duzenleniyor() const = 0; // its record is being edited or inserted
    virtual double fisNo() const = 0;      // the quotation's number
    // Re-reads the quotation so that its pages show the new content.
    virtual void yenile() = 0;
};

// The rights module of a quotation kind ("Verilen" / "Alınan"); installed by the quotations
// module, empty for another kind.
using TeklifYetkiModuluFn = QString(const QString& FisTuru);
Seam<TeklifYetkiModuluFn>& teklifYetkiModuluSeam();
// The sub-right Hak ("INS", "UPD") of the quotation kind FisTuru, refused with "Bu bölüm için
// yetkiniz yok".
bool teklifYetkisi(const QString& FisTuru, const QString& Hak);

// "Mevcut Teklifle Yer Değiştir": puts the revision LogRefNo of TEKLIF_LOG (lines in
// TEKHAR_LOG) in place of the form's quotation. Refuses while the form is closed or
// editing, and without the update right of the quotation's kind; asks the revision note
// first (no note: nothing is done). The revision copy of the present quotation, the
// overwrite, the lines, the package lines and the removal of the restored revision run in
// one transaction; an error rolls all back and is shown.
// Yes when the swap was made.
bool teklifRevizyonYerDegistir(Database& Db, TeklifRevizyonFormu* Form, double LogRefNo);

// Yes when the data dictionary keeps revision copies of TEKLIF (YDOSYAL.LOGDOSYA "E").
bool teklifRevizyonTutulur(Database& Db);
// The revision number after RevNo: "1" after an empty one, n+1 after a number n, empty
// after any other text.
QString sonrakiRevizyonNo(const QString& RevNo);
// A new revision of quotation FisNo: its header and lines archived (LOGTIP "R") with the
// note, then its live row dated on the working date, handed to this user (HAZIRLAYA2;
// HAZIRLAYAN and KONTROLEDEN emptied), REVIZYON "E", REVNO the next number and ONAYKODU
// back to parameter TEKONAY. No, writing nothing, when no history is kept. Runs in the
// caller's transaction; database errors reach the caller.
bool teklifRevizyonYaz(Database& Db, double FisNo, const QString& Not);

} // namespace vx
