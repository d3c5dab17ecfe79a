/*
 * Works out and checks instalment plans without any window of its own. The generator's input goes
 * through planGeneratorCheck first and then planInstalments, which splits what is left after the
 * down payment into dated amounts; planTermDefaults supplies the count and interval the dialog
 * starts with. planInstalmentCheck belongs to the save and judges the lines in the data set,
 * whether generated or typed.
 */
#include "accounts/odemeplan.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/u4genel.h"

#include <cmath>

namespace vx {

QString planGeneratorCheck(const PlanGeneratorInput& in)
{
    // Written as a negated >= so that a NaN, which fails the comparison, is refused too.
    if (!(in.toplam >= 1)) return QStringLiteral("Toplam tutar girilmemiş");
    if (!(in.odenen >= 0)) return QStringLiteral("Ödenen tutar 0(Sıfır)'dan küçük girilemez");
    if (in.taksit < 1 || in.taksit > 99) return QStringLiteral("Lütfen taksit sayısını 1 ile 99 arasında giriniz");
    if (in.aralik < 1) return QStringLiteral("Vade aralığı girilmemiş");
    if (!in.ilkVade.isValid()) return QStringLiteral("İlk vade girilmemiş");
    return {};
}

std::vector<PlanInstalment> planInstalments(const PlanGeneratorInput& in, int decimals)
{
    std::vector<PlanInstalment> out;
    if (in.taksit < 1) return out;
    const double kalan = in.toplam - in.odenen;
    const double scale = std::pow(10.0, std::max(0, decimals));
    // 1000 in 3 parts at 2 decimals: each is 333.33, sum reaches 666.66 and the last becomes
    // 333.34.
    const double each = std::round(kalan / in.taksit * scale) / scale;
    double sum = 0;
    for (int i = 0; i < in.taksit; ++i) {
        PlanInstalment p;
        p.vade = in.ilkVade.addDays(qint64(i) * in.aralik);
        p.tahsilat = in.tahsilat;
        // The last one takes what rounding left, so the plan adds up.
        p.tutar = i + 1 < in.taksit ? each : std::round((kalan - sum) * scale) / scale;
        sum += p.tutar;
        out.push_back(p);
    }
    return out;
}

std::pair<int, int> planTermDefaults(Database& db, const QString& odemeSekli)
{
    const QString where = QStringLiteral("ODEMESEKLI=:ODEMESEKLI");
    const Params p{{QStringLiteral("ODEMESEKLI"), odemeSekli}};
    const QString taksit = u4DegerOkuBag(QStringLiteral("ODEMESEKLI"), QStringLiteral("TAKSIT"), where, p, db);
    const QString aralik = u4DegerOkuBag(QStringLiteral("ODEMESEKLI"), QStringLiteral("VADEARALIK"), where, p, db);
    bool ok1 = false, ok2 = false;
    const int t = int(taksit.toDouble(&ok1));
    const int a = int(aralik.toDouble(&ok2));
    return {ok1 ? t : 0, ok2 ? a : 30};
}

std::pair<int, QString> planInstalmentCheck(DataSet& lines)
{
    const QString ways = QString::fromLatin1(kOdemeSekilleri);
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const auto value = [&](const char* f) { return lines.rowValue(r, lines.FieldByName(QLatin1String(f))); };
        QString message;
        // The length test on OTURU is needed beside contains, which would also accept an empty
        // text or a run such as NC.
        const QString oturu = value("OTURU").toString().trimmed().toUpper();
        const QString kapali = value("KAPALI").toString().trimmed().toUpper();
        if (value("TUTAR").toDouble() == 0) message = QStringLiteral("Tutar girilmemiş");
        else if (value("DOVKOD").toString().trimmed().isEmpty()) message = QStringLiteral("Para cinsi girilmemiş");
        else if (value("VADE").isNull() || value("VADE").toString().trimmed().isEmpty())
            message = QStringLiteral("Vade tarihi girilmemiş");
        else if (oturu.size() != 1 || !ways.contains(oturu))
            message = QStringLiteral("Ödeme şekli N(Nakit) / C(Çek) / S(Senet) / H(Havale) / B(Bartır) olmalı");
        else if (kapali != QLatin1String("E") && kapali != QLatin1String("H"))
            message = QStringLiteral("Ödendi/Ödenmedi, E(Evet) / H(Hayır) olmalı");
        // r counts from 0 and RecNo from 1, which leaves 0 free to mean that no row failed.
        if (!message.isEmpty()) return {r + 1, message};
    }
    return {0, QString()};
}

} // namespace vx
