/*
 * Sets up a composer's recipient list and adds chosen cards to it. aliciAlanlari defines the
 * fields and has to run first, because kartAliciEkle fills them by name.
 */
#include "messaging/composerparts.h"

#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/u4listac.h"

namespace vx {

// Adds no row when the lookup returns a blank key or the key is not found in the table. Choosing
// the same card twice gives two rows.
void kartAliciEkle(DataSet& alicilar, const QString& tablo, const QString& anahtar, const QString& ad,
                   const QString& adres, const QString& hedef, const QString& tip, const QString& baslangic)
{
    QString kod;
    u4listAc(tablo, QString(), anahtar, anahtar, QString(), QString(), nullptr, baslangic, QString(), QString(), kod);
    if (kod.trimmed().isEmpty()) return;
    // Table and column names cannot be bound as parameters, so they are set into the text; the key
    // is bound.
    Query q(dbDeri().connection(), QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4=:K").arg(ad, adres, tablo, anahtar));
    q.bind(QStringLiteral("K"), kod);
    q.exec();
    if (!q.next()) return;
    alicilar.Append();
    alicilar.FieldByName(QStringLiteral("MUSKOD")).setValue(kod);
    alicilar.FieldByName(QStringLiteral("RECIPIENTNAME")).setValue(q.value(0).toString());
    // `hedef` must be the field name that aliciAlanlari received as `adres`.
    alicilar.FieldByName(hedef).setValue(q.value(1).toString());
    alicilar.FieldByName(QStringLiteral("KARTTIP")).setValue(tip);
    alicilar.Post();
}

void aliciAlanlari(DataSet& d, const QString& kodBaslik, const char* adres, int boy, const QString& adresBaslik)
{
    d.addField(QStringLiteral("MUSKOD"), u'V', 20).DisplayLabel = kodBaslik;
    d.addField(QStringLiteral("RECIPIENTNAME"), u'V', 100).DisplayLabel = QStringLiteral("Alıcı Adı");
    d.addField(QLatin1String(adres), u'V', boy).DisplayLabel = adresBaslik;
    d.addField(QStringLiteral("KARTTIP"), u'V', 1).Visible = false;
}

} // namespace vx
