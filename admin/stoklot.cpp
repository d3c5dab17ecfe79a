/*
 * Defines a form for the STOKLOT table: a fixed declaration feeds the base, and the constructor
 * adds the title and a delete guard. KodOnDegeri fills a record's lot and stock code from one
 * text.
 */
#include "admin/stoklot.h"

namespace vx {

const FormDeclaration& TfStokLot::declaration()
{
    // Holds no caption; the constructor sets the title instead.
    static const FormDeclaration d{.formClass = QStringLiteral("TfStokLot"),
                                   .table = QStringLiteral("STOKLOT"),
                                   .module = QStringLiteral("M_STOKLOT"),
                                   .screen = QStringLiteral("0418"),
                                   .returnField = QStringLiteral("LOTNO"),
                                   .menuCodes = {QStringLiteral("0906")},
                                   .newRecordTables = {QStringLiteral("STOKLOT")}};
    return d;
}

TfStokLot::TfStokLot(QWidget* parent) : TfKodTablosu(parent, declaration())
{
    setWindowTitle(QStringLiteral("Lot Numaraları"));
    deleteGuards = {
        {QStringLiteral("STOKHAR"), QStringLiteral("LOTNO"), QStringLiteral("Lot numarasına ait stok hareket var")}};
}

void TfStokLot::KodOnDegeri(const QString& kod)
{
    // The lot comes first: "L01;S100" gives LOTNO L01 and STOKKOD S100.
    const auto [lot, stok] = splitPair(kod);
    onDegerYaz(*this, {{QStringLiteral("LOTNO"), lot}, {QStringLiteral("STOKKOD"), stok}});
}

TfStokLot* StokLotAc(const FormOptions& options)
{
    return openForm<TfStokLot>(options);
}

} // namespace vx
