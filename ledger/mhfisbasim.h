#pragma once
#include <QString>
#include <QVariant>

namespace vx {

class QueryDataSet;

// The three shapes of a printed voucher's lines.
enum class FisBasimSekli {
    Satirlar, // MUH_FISBAS_UST "Evet": the lines alone
    Grup,     // MUH_FISBAS_GRP "Grup olarak": every line under its main account and under its own code
    Ozet,     // otherwise: a summary row per side and main account before its first line
};

// The shape the parameters ask for, read at each print.
FisBasimSekli fisBasimSekli();

// qmhfism: the voucher :FISNO with its type's name XFISTURU.
QString fisBasimBaslikSql();
// qmhfish: the lines of voucher :FISNO in the shape, with XHESAPKODU (credit codes after two
// blanks) and HESAPADI, ordered by SATIRNO, XHESAPKODU; XANA is 1 on a main-account row.
QString fisBasimSatirSql(FisBasimSekli sekil);
// qmhhesapplanview.
QString fisBasimHesapPlaniSql();

// Opens the three print queries of voucher `FisNo`: the chart, the voucher, its lines in the
// shape the parameters ask for (the voucher form and the batch print name them alike).
void fisBasimVerisiAc(QueryDataSet& qmhhesapplanview, QueryDataSet& qmhfism, QueryDataSet& qmhfish, const QVariant& FisNo);

} // namespace vx
