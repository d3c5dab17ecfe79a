#pragma once
#include <QDateTime>
#include <QString>

namespace vx {

class DataSet;

// One bank movement (a BANKAH row) as its source saves it.
struct BankMovement {
    double BREFNO = 0;
    QString BKODU;
    QDateTime TARIH;
    QString BA;
    double TUTAR = 0;
    double TUTARTL = 0;
    QString DOVKOD;
    QString ISLEMTUR;
    QString EVRAK;
    QString ACIKLAMA;
    QString KODU;
    QString KASAKOD;
    QString KHBKODU;
    double KHBREFNO = 0;
    double KHTUTAR = 0;
    QString MASKOD;
    QString OZELKOD;
    double PRJNO = 0;
    QString YETKIKODU;
    // The caller has already deleted the rows this movement mirrored (a voucher deletes
    // those of all its lines at once): they are not looked for again.
    bool mirrorsDeleted = false;
};
// The movement of the dataset's current record (a BANKAH row).
BankMovement bankMovementOf(const DataSet& row);

// Who saves the movement: the bank slip writes the second cash row of kind "41" and the
// counter row of a transfer; the bank voucher passes its expense code to the cash row.
enum class BankSource { Slip, Voucher };

// Kinds whose movement has a cash row ("31", "32", "41", "44").
bool bankKindPostsCash(const QString& islemTur);

// Writes the rows a saved bank movement mirrors into CARIHAR, KASAH and BANKAH, after
// deleting those of its earlier save, as part of the caller's transaction (outside one it
// raises). Answers the counter row's number for the movement's KHBREFNO (0 when the kind
// has none). Any failure raises and leaves none of these writes behind.
double mirrorBankMovement(const BankMovement& h, BankSource source);

// Deletes the rows a bank movement mirrors, as its delete does.
void removeBankMirrors(const BankMovement& h);

} // namespace vx
