/*
 * Defines a form for the STOKRAF table: the declaration tells the base which table and return
 * field to use, and the constructor adds a title and a delete guard.
 */
#include "admin/stokraf.h"

namespace vx {

const FormDeclaration& TfStokRaf::declaration()
{
    // A function-local static is initialised once, on the first call, and outlives the forms that
    // refer to it.
    static const FormDeclaration d{.formClass = QStringLiteral("TfStokRaf"),
                                   .table = QStringLiteral("STOKRAF"),
                                   .module = QStringLiteral("M_STOKRAF"),
                                   .screen = QStringLiteral("0411"),
                                   .caption = QStringLiteral("Stok Raf Kodları"),
                                   .returnField = QStringLiteral("RAFKODU"),
                                   .menuCodes = {QStringLiteral("0907")},
                                   // A typed code opens the ordinary form on a new record with the code.
                                   .newRecordTables = {QStringLiteral("STOKRAF")},
                                   .newRecordMode = false};
    return d;
}

TfStokRaf::TfStokRaf(QWidget* parent) : TfKodTablosu(parent, declaration())
{
    setWindowTitle(QStringLiteral("Stok Raf"));
    // Names the table and field that refer to a shelf code, with the message for a code that stock
    // movements still use.
    deleteGuards = {
        {QStringLiteral("STOKHAR"), QStringLiteral("RAFKODU"), QStringLiteral("Stok hareket kayıtları var!")}};
}

TfStokRaf* StokRafAc(const FormOptions& options)
{
    return openForm<TfStokRaf>(options);
}

} // namespace vx
