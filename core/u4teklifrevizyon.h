#pragma once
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

// "Mevcut Teklifle Yer Değiştir": puts the revision LogRefNo of TEKLIF_LOG (lines in
// TEKHAR_LOG) in place of the form's quotation. Refuses while the form is closed or
// editing; asks the revision note first (no note: nothing is done). The revision copy of
// the present quotation, the overwrite, the lines, the package lines and the removal of
// the restored revision run in one transaction; an error rolls all back and is shown.
// Yes when the swap was made.
bool teklifRevizyonYerDegistir(Database& Db, TeklifRevizyonFormu* Form, double LogRefNo);

} // namespace vx
